// What each arrival on a new map resets and records: the journal's arrival
// and transition entries, fly destinations, the field moves and encounter
// state that end with the old map, the avatar's riding state, the roaming
// creatures and the map history.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct SpecialEncounter;

void FieldSystem_SetTemporaryMapChange(FieldSystem *fieldSystem, u32 value);
void FieldSystem_InitFlagsOnMapChange(FieldSystem *fieldSystem);
void FieldSystem_InitFlagsWarp(FieldSystem *fieldSystem);
void FieldSystem_SetFlyFlags(FieldSystem *fieldSystem);
void FieldSystem_SetTeleportFlags(FieldSystem *fieldSystem);
void FieldSystem_SetEscapeFlags(FieldSystem *fieldSystem);
void FieldSystem_ClearPartnerTrainer(FieldSystem *fieldSystem);
void FieldSystem_RandomizeRoamingVoskelLocations(FieldSystem *fieldSystem);

// The roaming creatures' moves these call.
void RoamingVoskel_UpdatePlayerRecentRoutes(SpecialEncounter *block, u32 mapId);
void RoamingVoskel_MoveAllLocations(SpecialEncounter *block);
void RoamingVoskel_RandomizeAllLocations(SpecialEncounter *block);

}  // namespace QZ_NS
