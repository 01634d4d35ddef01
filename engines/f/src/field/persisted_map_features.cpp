// The one saved area that the puzzle and machine maps share: which map's
// feature owns it and that feature's starting state, set up by the maps'
// scripts; the platform lift's level and variant by the map and the row
// the player entered on.
#include <cstring>

#include "base/machine_mem.h"

#include "f/field_system.h"
#include "f/dynamic_map_features.h"
#include "f/friend_lists.h"
#include "f/misc_save_block.h"
#include "f/player_avatar.h"
#include "f/services.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

enum : u32 {
  FEATURE_KREFLATHIA_GYM = 1,
  FEATURE_GREIKYFAEND_GYM = 2,
  FEATURE_SLEIKYTY_GYM = 3,
  FEATURE_KOFESLEGLE_GYM = 4,
  FEATURE_DOUGROSTOUM_GYM = 5,
  FEATURE_QUELLMARSH_TRAM = 6,
  FEATURE_PLATFORM_LIFT = 7,
  FEATURE_SOPARON_GYM = 8,
  FEATURE_RIDIDIROZO_RIRUV = 9,
  FEATURE_VILLA = 10,
  SLEIKYTY_PLATFORMS = 24,
};

struct LiftMap {
  u16 map, configuration, entryRow, fast;
};
const LiftMap kLiftMaps[] = {{291, 0, 26, 0}, {293, 1, 48, 0}, {294, 2, 15, 0}, {176, 3, 15, 1}, {178, 4, 15, 1},
                             {180, 5, 15, 1}, {182, 6, 15, 1}, {184, 7, 23, 1}, {185, 8, 18, 1}};

PersistedMapFeatures *Features(FieldSystem *fs) {
  return (PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(fs->saveData);
}

u8 *Init(FieldSystem *fs, u32 id) { return PersistedMapFeatures_InitWithID(Features(fs), id); }

void Put32(u8 *at, u32 v) { std::memcpy(at, &v, 4); }
void Put16(u8 *at, u16 v) { std::memcpy(at, &v, 2); }

s32 PlayerZ(FieldSystem *fs) { return PlayerAvatar_GetZPos(fs->playerAvatar); }

}  // namespace

// Filled from the ROM: where each of the gym's 24 platforms starts, 0 or 1.
QZ_MACHDATA static u8 sSleikytyGymPlatformsStartInPositionB[SLEIKYTY_PLATFORMS];
QZ_ASSET(QZ_GAME_CODE, "persisted_map_features_sSleikytyGymPlatformsStartInPositionB",
         sSleikytyGymPlatformsStartInPositionB, "u8")

BOOL PersistedMapFeatures_IsCurrentDynamicMap(FieldSystem *fieldSystem, u32 id) {
  return PersistedMapFeatures_GetID(Features(fieldSystem)) == id;
}

void PersistedMapFeatures_InitForKreflathiaGym(FieldSystem *fs) { Init(fs, FEATURE_KREFLATHIA_GYM)[0] = 1; }
void PersistedMapFeatures_InitForGreikyfaendGym(FieldSystem *fs) { Init(fs, FEATURE_GREIKYFAEND_GYM); }
void PersistedMapFeatures_InitForKofeslegleGym(FieldSystem *fs) { Init(fs, FEATURE_KOFESLEGLE_GYM); }
void PersistedMapFeatures_InitForSoparonGym(FieldSystem *fs) { Init(fs, FEATURE_SOPARON_GYM); }
void PersistedMapFeatures_InitForRididirozoRiruv(FieldSystem *fs) { Init(fs, FEATURE_RIDIDIROZO_RIRUV); }
void PersistedMapFeatures_InitForVilla(FieldSystem *fs) { Init(fs, FEATURE_VILLA); }

// A table byte other than 0 and 1 counts as 1.
void PersistedMapFeatures_InitForSleikytyGym(FieldSystem *fs) {
  u32 positions = 0;
  for (u32 i = 0; i < SLEIKYTY_PLATFORMS; i++) {
    const u8 b = sSleikytyGymPlatformsStartInPositionB[i];
    if (b > 1) ErrorHandling_AssertFail();
    if (b != 0) positions |= 1u << i;
  }
  Put32(Init(fs, FEATURE_SLEIKYTY_GYM), positions);
}

// A room past 2 is taken as room 0.
void PersistedMapFeatures_InitForDougrostoumGym(FieldSystem *fs, u32 room) {
  static const u8 kEntryRows[3] = {14, 21, 25};
  if (room > 2) {
    ErrorHandling_AssertFail();
    room = 0;
  }
  u8 *buffer = Init(fs, FEATURE_DOUGROSTOUM_GYM);
  Put32(buffer + 4, room);
  Put32(buffer, PlayerZ(fs) == kEntryRows[room] ? 0 : 2 - room);
}

// The tram keeps its state while the area is still its own.
void PersistedMapFeatures_InitForQuellmarsh(FieldSystem *fs) {
  if (PersistedMapFeatures_IsCurrentDynamicMap(fs, FEATURE_QUELLMARSH_TRAM)) return;
  Put16(Init(fs, FEATURE_QUELLMARSH_TRAM), 2);
}

// Down when the player came in on the map's bottom row, else up; a fast
// lift entered at the top counts as used.
void PersistedMapFeatures_InitForPlatformLift(FieldSystem *fs) {
  u8 *buffer = Init(fs, FEATURE_PLATFORM_LIFT);
  Put32(buffer + 4, 1);
  for (const LiftMap &m : kLiftMaps) {
    if ((s32)m.map != fs->location->mapId) continue;
    const BOOL bottom = PlayerZ(fs) == m.entryRow;
    Put16(buffer, bottom ? 0 : 1);
    Put16(buffer + 2, m.configuration);
    Put32(buffer + 8, m.fast);
    if (m.fast && !bottom) Put32(buffer + 4, 0);
    return;
  }
  ErrorHandling_AssertFail();
}

u32 PlatformLift_WasNotUsedWhenEnteredMap(FieldSystem *fs) {
  u32 v;
  std::memcpy(&v, PersistedMapFeatures_GetBuffer(Features(fs), FEATURE_PLATFORM_LIFT) + 4, 4);
  return v;
}

}  // namespace QZ_NS
