// Fuzz entry of the zone gimmick table: the input is archive 101's member 0;
// the gimmick is chosen for a run of zones, and every choice must be none
// or a row of the table, with the lasting values untouched.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "m1_fuzz.h"
#include "m1_save_card.h"
#include "m1/field_gimmick.h"
#include "m1/field_map_control.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/hall_of_fame.h"

using namespace QZ_NS;

namespace {

constexpr ARCID kZoneTable = 101;
constexpr u16 kZones = 700;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x4000) size = 0x4000;
  m1fuzz::ScratchArchive();
  m1fuzz::Heaps(0x200000, 0x40000);
  static const char *paths[kZoneTable + 1];
  paths[kZoneTable] = "gimmicks.varc";
  romfix::Bytes member;
  if (size) member.assign(data, data + size);
  if (!romfix::WriteFile(paths[kZoneTable], romfix::Varc({member}))) return 0;
  GameData *gd = m1fuzz::StartGameOnErasedCard();
  if (!gd) return 0;
  QJL_ArcSysInit(paths, kZoneTable + 1);
  m1fuzz::UntilStopped([&] {
    u8 *state = GameData_GetGimmickState(gd);
    GimmickState_GetFlags(state)[0] = 0x5A;
    for (u16 zone = 0; zone < kZones; zone++) {
      GameData_SetGimmickByZone(gd, zone);
      const s32 id = GimmickState_GetID(state);
      if (id < -1 || id >= (s32)GIMMICK_COUNT || GimmickState_GetFlags(state)[0] != 0x5A) {
        std::fprintf(stderr, "gimmick_data_fuzz: zone %u chose gimmick %d\n", zone, (int)id);
        std::abort();
      }
    }
  });
  GameData_Free(gd);
  SaveControl_Free();
  return 0;
}
