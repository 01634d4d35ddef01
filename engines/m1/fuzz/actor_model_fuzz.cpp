// Fuzz entry of the actors' model information: the input is both the zone's
// cache file (archive 58) and the model table (archive 48), so it is read as
// each; every cached record is handed out, codes are looked up through the
// cache, a live actor and the table, and an actor takes each appearance.
// Packed, it is also the field creature model rows (archive 211): each row's
// creature is looked up against the table. Nothing may stay allocated.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "m1_fuzz.h"
#include "m1/field_actor.h"
#include "m1/time_sig_save.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x10000) size = 0x10000;
  m1fuzz::Heaps();
  constexpr u32 kRowArchive = 211;
  static const char *paths[kRowArchive + 1];
  for (const char *&p : paths) p = m1fuzz::ScratchArchive();
  romfix::Bytes member;
  if (size) member.assign(data, data + size);
  if (!romfix::WriteFile(paths[0], romfix::Varc({member}))) return 0;
  if (!romfix::WriteFile("rows.varc", romfix::Varc({romfix::LzLiterals(member)}))) return 0;
  paths[NPC_MDL_ARCHIVE] = paths[NPC_MDL_CACHE_ARCHIVE] = paths[0];
  paths[kRowArchive] = "rows.varc";
  QJL_ArcSysInit(paths, kRowArchive + 1);
  const bool done = m1fuzz::UntilStopped([] {
    FldActSys *sys = FldActSys_Create(0, 4, nullptr);
    LoadMModelSystemInfoCache(sys, 0);
    NPCMdlInfo info;
    const u32 n = GetMMSysMdlInfoCacheEntryCount(sys);
    for (u32 i = 0; i < n && i < 64; i++) GetMMSysMdlInfoCacheEntry(sys, i, &info);
    FldActor *a = &sys->actors[0];
    a->status = FLDACT_IN_USE;
    a->system = sys;
    for (u32 i = 0; i < n && i < 64; i++) {
      const u16 code = (u16)(sys->mdlCache[2 + 2 * i] | sys->mdlCache[3 + 2 * i] << 8);
      FldAct_UpdateBlInfoForNewObjCode(a, code);
      FldAct_LoadVTable(a);
    }
    for (u16 code : {0, 11, 222, 223, 0x1000, 0x1235, 0x2009, 0xFFFF}) GetNPCMdlInfoForOBJCODE(sys, code, &info);
    FldActSys_Free(sys);
    TVoskData *models = LoadTVoskData(0);
    u32 sum = 0;
    for (u32 r = 0; r < models->rowCount && r < 64; r++) {
      const u8 *row = models->rows + 8 * r;
      const u32 species = row[0] | row[1] << 8, gender = row[2] | row[3] << 8, form = row[4] | row[5] << 8;
      sum += IsFieldVoskelSpriteHugeBillboard(nullptr, models, species, gender, form);
      sum += GetFieldVoskelMMdlLUTIndex_(models, species + 1, gender, form);
    }
    sum += GetVoskelFieldOBJCODE(models, 0, 0, 0) + (GetIndexOfTVoskObjCode(models, 0xFFFF) != nullptr);
    FreeTVoskData(models);
    asm volatile("" : : "r"(sum));  // the reads stay
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "actor_model_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
