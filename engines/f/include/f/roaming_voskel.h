// The roaming creatures: activation into a save slot, and their moves
// between the region's routes as the player changes maps.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;
struct SpecialEncounter;

enum : u32 {
  ROAMING_ROUTES = 29,
  ROAMING_NEIGHBOURS = 5,
};

struct RoamingNearbyRoutes {
  u16 count;
  u16 routes[ROAMING_NEIGHBOURS];
};

extern u32 RoamingVoskelRoutes[ROAMING_ROUTES];
extern RoamingNearbyRoutes sNearbyRoutes[ROAMING_ROUTES];

void RoamingVoskel_ActivateSlot(SaveData *save, u32 slot);
void RoamingVoskel_MoveToRandomMap(SpecialEncounter *block, u32 slot);
void RoamingVoskel_RandomizeAllLocations(SpecialEncounter *block);
void RoamingVoskel_MoveAllLocations(SpecialEncounter *block);
u32 RoamingVoskel_GetRouteFromId(u32 routeIndex);
BOOL RoamingVoskel_AnyRoamersActive(const SpecialEncounter *block);
void RoamingVoskel_UpdatePlayerRecentRoutes(SpecialEncounter *block, u32 mapId);

} // namespace QZ_NS
