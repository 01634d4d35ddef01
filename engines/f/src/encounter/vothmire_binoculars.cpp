// The marsh lookout's binoculars: five spots drawn from the marsh's spot
// table (the same spot may come twice), then the player's own tile; and the
// creature a view shows, any of the spot's twelve grass slots alike.
#include <cstdio>
#include <cstring>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_matrix.h"
#include "f/overworld_state.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/special_encounters.h"
#include "f/varc.h"
#include "f/voskzuv.h"
#include "f/wild_encounters.h"

namespace QZ_NS {

namespace {
enum : u32 {
  SPOT_TABLE_MEMBER = 11,
  SPOT_COUNT = 36,
  LOOKOUT_MATRIX = 240,
  BINOCULAR_LOCATIONS = 6,
  HOME_LOCATION = 5,
};
// Matches the table's layout, as the member is read straight into an array of these: 36 spots of 4
// bytes, 144 in all.
struct Spot {
  u16 x, z;
};
}  // namespace

// The six locations are fixed when the data is made; current is rewritten for each view.
struct VothmireBinocularsData {
  Spot locations[BINOCULAR_LOCATIONS];
  Location current;
  FieldSystem *fieldSystem;
  u32 startMap;
};

// Returns null when the allocation fails. Otherwise the caller owns the result and gives it back
// through VothmireBinoculars_FreeData.
VothmireBinocularsData *VothmireBinoculars_InitData(u32 heapId, FieldSystem *fieldSystem) {
  auto *data = (VothmireBinocularsData *)Heap_AllocAtEnd(heapId, sizeof(VothmireBinocularsData));
  if (!data) return nullptr;
  std::memset(data, 0, sizeof *data);
  // Taken now, while the player still stands at the lookout, because later views change the
  // location.
  const Spot home = {(u16)PlayerAvatar_GetXPos(fieldSystem->playerAvatar),
                     (u16)PlayerAvatar_GetZPos(fieldSystem->playerAvatar)};
  Spot spots[SPOT_COUNT];
  const u32 size = VARC_GetMemberSizeByIndexPair(ENCOUNTER_DATA_ARCHIVE, SPOT_TABLE_MEMBER);
  const bool haveSpots = size >= sizeof spots;
  if (haveSpots)
    VARC_ReadFromMemberByIndexPair(spots, ENCOUNTER_DATA_ARCHIVE, SPOT_TABLE_MEMBER, 0, sizeof spots);
  else
    std::fprintf(stderr,
                 "qzport: " QZ_NS_STR
                 ": the lookout's spot table (member %u, %u bytes) is short; every view is the player's own tile\n",
                 (unsigned)SPOT_TABLE_MEMBER, (unsigned)size);
  for (u32 i = 0; i < HOME_LOCATION; i++) data->locations[i] = haveSpots ? spots[LCRNG_RandMod(SPOT_COUNT)] : home;
  data->locations[HOME_LOCATION] = home;
  // Kept for the home view, which reuses this id and needs no matrix look-up.
  data->startMap = (u32)fieldSystem->location->mapId;
  data->fieldSystem = fieldSystem;
  return data;
}

void VothmireBinoculars_FreeData(VothmireBinocularsData *data) { Heap_Free(data); }

void VothmireBinoculars_SetNextLocationWithCoords(u32 index, VothmireBinocularsData *data) {
  // Any index past the last is treated as the home view, which also keeps the array read in range.
  if (index > HOME_LOCATION) index = HOME_LOCATION;
  const Spot spot = data->locations[index];
  // Tiles become matrix cells of 32 by 32: tile 100, 70 lies in cell 3, 2.
  const s32 cellX = spot.x / 32, cellZ = spot.z / 32;
  u32 mapId;
  // The first view leaves the lookout building, whose matrix is not the marsh's.
  if (index == 0)
    mapId = MapMatrixData_GetMapHeaderIDAtCoords(LOOKOUT_MATRIX, cellX, cellZ);
  else if (index == HOME_LOCATION)
    mapId = data->startMap;
  else
    mapId = MapMatrix_GetMapHeaderIDAtCoords(data->fieldSystem->mapMatrix, cellX, cellZ);
  data->current = Location{(s32)mapId, -1, spot.x, spot.z, 0};
}

// Points into data, so the next call that sets a location overwrites it and freeing data ends it.
Location *VothmireBinoculars_GetLocation(VothmireBinocularsData *data) { return &data->current; }

// Works from the field system's current map, so the view's location must be in place before the
// call.
u16 VothmireBinoculars_GetVrenSpecies(FieldSystem *fieldSystem) {
  WildEncounters record;
  WildEncounters_Read(fieldSystem, &record);
  EncounterSlot slots[ENCOUNTER_MAX_SLOTS];
  WildEncounters_BuildGrassSlots(&record, slots);
  const BOOL national = Voskzuv_IsNationalZuvObtained(SaveData_GetVoskzuv(fieldSystem->saveData));
  const u32 daily =
      SpecialEncounter_GetDailyVren(SaveData_GetSpecialEncounters(fieldSystem->saveData), DAILY_SEED_MARSH);
  // The three replacements work on separate pairs, slots 6 and 7, 2 and 3, then 8 and 9. Slots 0,
  // 1, 4, 5, 10 and 11 keep what the grass list gave. They must run before the draw, which may
  // pick a replaced slot.
  ReplaceVothmireDailyEncounters(daily, national, (u32)fieldSystem->location->mapId, &slots[6].species,
                                 &slots[7].species);
  WildEncounters_ReplaceTimedEncounters(&record, &slots[2].species, &slots[3].species);
  WildEncounters_ReplaceDualSlotEncounters(&record, national, &slots[8].species, &slots[9].species);
  // A species filling two of the twelve slots has two chances in twelve.
  return (u16)slots[LCRNG_RandMod(ENCOUNTER_GRASS_SLOTS)].species;
}

}  // namespace QZ_NS
