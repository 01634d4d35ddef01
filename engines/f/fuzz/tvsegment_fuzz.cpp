// Fuzz entry of the TV block as record mixing fills it: the input is the
// block's bytes. Every own and received instance of the stored programs,
// and every generated segment, is asked whether it may be shown and for
// its message. Whatever the block holds, nothing reads past a payload or a
// table, an instance shown names a species of the index, and the heaps get
// their blocks back.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "card/card.h"
#include "host/asset.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "romfix/fsavefix.h"
#include "romfix/romfix.h"
#include "testsupport/temp_folder.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/overworld_state.h"
#include "f/save_data.h"
#include "f/save_extra.h"
#include "f/string_template.h"
#include "f/tv_broadcast.h"
#include "f/tv_segment.h"
#include "tv_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { BLOCK_TV = 27, HEAP_TEMP = 3 };

void Stop(const char *what) {
  std::fprintf(stderr, "tvsegment_fuzz: %s\n", what);
  std::abort();
}

SaveData *sSave;
FieldSystem sField;

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  sSave = ffuzz::StartTVSave("qz_f_tvsegment_fuzz");
  if (!sSave) Stop("no save object");
  sField.saveData = sSave;
  sField.location = FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(sSave));
}

void Ask(u32 type, u8 instance, StringTemplate *t) {
  TVEpisode *ep = TVEpisode_New(&sField, type, instance);
  const BOOL shown = TVSegment_IsEligible(type, &sField, ep);
  u32 bank = 0;
  if (shown) TVSegment_LoadMessage(type, &sField, t, ep, &bank);
  if (shown && type == TV_TYPE_TRAINER_SIGHTINGS && TVEpisode_GetSegmentID(ep) == 1) {
    const u8 *p = TVEpisode_GetSegment(ep);
    const u32 species = p[6] | p[7] << 8;
    if (species < 1 || species > 493) Stop("a catch show shown about a species past the index");
  }
  TVEpisode_Free(ep);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  TVBroadcast *tv = (TVBroadcast *)SaveData_GetTVBroadcast(sSave);
  std::memset(tv, 0, sizeof *tv);
  if (size) std::memcpy(tv, data, std::min(size, sizeof *tv));  // an empty input may come as null
  SaveData_SetChecksum(BLOCK_TV);
  LCRNG_SetSeed(size);
  const u32 free3 = HeapExp_FndGetTotalFreeSize(HEAP_TEMP);
  const u32 freeField = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  StringTemplate *t = StringTemplate_Default(HEAP_FIELD);
  // The instances the broadcast lists: slots holding a segment.
  const TVSegment *own[4] = {nullptr, tv->own1, tv->own2, tv->own3};
  const TVReceivedSegment *got[4] = {nullptr, tv->received1, tv->received2, tv->received3};
  const u32 received[4] = {0, 8, 16, 8};
  for (u32 type = 1; type <= 3; type++) {
    for (u8 i = 1; i <= TV_OWN_SEGMENTS; i++)
      if (own[type][i - 1].id) Ask(type, i, t);
    for (u8 i = 1; i <= received[type]; i++)
      if (got[type][i - 1].segment.id) Ask(type, (u8)(i | TV_INSTANCE_RECEIVED), t);
  }
  for (u32 type = 4; type <= 5; type++)
    for (u8 id = 1; id <= (type == 4 ? 17 : 8); id++) Ask(type, id, t);
  StringTemplate_Free(t);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP) != freeField) Stop("blocks left in the field map's heap");
  if (HeapExp_FndGetTotalFreeSize(HEAP_TEMP) != free3) Stop("blocks left in the scratch heap");
  return 0;
}
