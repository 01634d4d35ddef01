// The four roaming creatures: made by a script, each on one map at a time,
// moving on at every map change, mostly to a neighbouring location.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct RoamerSave;
struct SaveData;

enum : u32 { ROAMER_LOCATIONS = 41, ROAMER_NEIGHBOURS = 6, ROAMER_NONE = 4 };

struct RoamerNeighbours {
  u16 count;
  u16 locations[ROAMER_NEIGHBOURS];
};
static_assert(sizeof(RoamerNeighbours) == 14);

// Each location's map, and its neighbours: from the ROM.
extern u32 sRoamerLocations[ROAMER_LOCATIONS];
extern RoamerNeighbours sRoamerAdjacencyTable[ROAMER_LOCATIONS];

void Save_CreateRoamerByID(SaveData *save, u32 slot);
void Save_UpdateRoamersLocation(RoamerSave *roamers);
void Save_RandomizeRoamersLocation(RoamerSave *roamers);
void RoamerLocationUpdateRand(RoamerSave *roamers, u32 slot);
void UpdatePlayerLocationHistoryIfAnyRoamersActive(RoamerSave *roamers, u32 map);
u32 GetRoamMapByLocationIdx(u32 location);
u32 SpeciesToRoamerIdx(u32 species);

} // namespace QZ_NS
