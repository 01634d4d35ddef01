// Fuzz entry of the encounter tables: after a 16-byte head (the generator's
// seed, type, kind, the lead's species, ability and item, the swarm flag and
// row, the reference level) the input is the zone's member of archive 126;
// the table is loaded for every season, the rate worked out and the wild
// records made, which must name creatures at levels 1-100.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "m1_fuzz.h"
#include "m1_save_card.h"
#include "m1/day_care.h"
#include "m1/event_data.h"
#include "m1/event_work.h"
#include "m1/field_encount.h"
#include "m1/vsk.h"

using namespace QZ_NS;

namespace {

constexpr size_t kHead = 16;

u16 U16(const uint8_t *p) { return (u16)(p[0] | p[1] << 8); }

void Check(const WildVskParam *wild, u32 count) {
  for (u32 i = 0; i < count; i++)
    if (wild[i].species == 0 || wild[i].species > ENC_SPECIES_LAST || wild[i].level < 1 || wild[i].level > 100) {
      std::fprintf(stderr, "encount_fuzz: wild %u is species %u level %u\n", i, wild[i].species, wild[i].level);
      std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < kHead) return 0;
  const uint8_t *head = data;
  data += kHead, size -= kHead;
  if (size > 0x1000) size = 0x1000;
  m1fuzz::ScratchArchive();
  m1fuzz::Heaps(0x200000, 0x40000);
  static const char *paths[EVENT_DATA_ARC_ENCOUNTERS + 1];
  paths[EVENT_DATA_ARC_ENCOUNTERS] = "encounters.varc";
  if (!romfix::WriteFile(paths[EVENT_DATA_ARC_ENCOUNTERS], romfix::Varc({romfix::Bytes(data, data + size)}))) return 0;
  GameData *gd = m1fuzz::StartGameOnErasedCard();
  if (!gd) return 0;
  QJL_ArcSysInit(paths, EVENT_DATA_ARC_ENCOUNTERS + 1);
  m1fuzz::UntilStopped([&] {
    if (head[13] & 1) EventWork_FlagSet(GameData_GetEventWork(gd), 2400);
    ((u8 *)SaveControl_GetEncountSave(GameData_GetSaveControl(gd)))[0] = 0;
    PartyVsk lead;
    VoskParty_CreateVsk(&lead, 1 + U16(head + 8) % ENC_SPECIES_LAST, 1 + head[15] % 100, 0x12345678, 0, 0x100);
    VoskParty_SetParam(&lead, 10, head[10]);
    VoskParty_SetParam(&lead, 6, head[11] | (head[12] & 1) << 8);
    VoskParty_AddVsk((VoskParty *)GameData_GetParty(gd), &lead);
    QJL_ArcTool *archive = QJL_ArcSysCreateFileHandle(EVENT_DATA_ARC_ENCOUNTERS, 0);
    EncountTable table;
    for (u32 season = 0; season < 4; season++) {
      sWork->lc.x = (u64)head[0] | (u64)head[1] << 8 | (u64)head[2] << 16 | (u64)head[3] << 24 | (u64)season << 32;
      if (!EncData_Load(&table, archive, 0, season)) continue;
      EncountManager m;
      CreateEncountManager(&m, gd, head[4] % 8 == 7 ? (u32)ENC_TYPE_NONE : head[4] % 8u, head[5] % 6, head[6]);
      m.flags |= (u16)(U16(head + 6) & ~ENC_MGR_DOUBLE);
      if (head[14] & 1) m.flags |= ENC_MGR_DOUBLE, m.wildCount = 2;
      m.firstAbleLevel = head[15];
      (void)FieldEncount_CalcEncountRate(&m, gd, table.rates[(u32)m.type < ENC_TYPES ? m.type : 0]);
      WildVskParam wild[2];
      const u32 n = FieldEncount_GenWilds(&table, &m, 0, wild);
      Check(wild, n);
      (void)FieldEncount_RndCheckRoaming(&table, &m, 0);
    }
    QJL_ArcToolFree(archive);
  });
  GameData_Free(gd);
  SaveControl_Free();
  return 0;
}
