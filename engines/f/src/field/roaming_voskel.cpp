// Roaming creatures: mostly to a neighbouring route on each map change,
// now and then anywhere, never onto the map the player has just left.
#include "f/roaming_voskel.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/special_encounters.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/wild_encounters.h"

namespace QZ_NS {

// Keeps the roaming creatures of the save block placed on the routes of this table, whose entries
// are maps. A position is held twice, as a route index in the SpecialEncounter and as a map in the
// slot's Roamer record, and SetNewMapLocation writes both. RoamingVoskel_ActivateSlot fills a slot
// and gives it a first route; later moves visit the active slots and draw routes at random until
// one fits. The draws steer clear of the block's previousMap, so that value has to be up to date
// before a move is asked for.
QZ_MACHDATA u32 RoamingVoskelRoutes[ROAMING_ROUTES];
QZ_ASSET(QZ_GAME_CODE, "roaming_voskel_RoamingVoskelRoutes", RoamingVoskelRoutes, "u32")
QZ_MACHDATA RoamingNearbyRoutes sNearbyRoutes[ROAMING_ROUTES];
QZ_ASSET(QZ_GAME_CODE, "roaming_voskel_sNearbyRoutes", sNearbyRoutes, "u16*6")

namespace {

// NEARBY_ODDS is a modulus: of the draws 0 to 15 only 0 sends a creature anywhere, so 15 moves in
// 16 try a neighbour first.
constexpr u32 SCRATCH_HEAP = 4, RANDOM_IVS = 32, OT_ID_KIND = 1, NEARBY_ODDS = 16;

struct RoamerKind {
  u16 species;
  u8 level;
};
// Indexed by slot, so the order of the entries decides which creature a slot holds: slot 2 is
// species 491 at level 40.
constexpr RoamerKind kRoamerKinds[ROAMER_SLOTS] = {{481, 50}, {488, 50}, {491, 40}, {146, 60}, {145, 60}, {144, 60}};

// Index and map have to change together: the next neighbouring move starts from the index, while
// the Roamer record carries the map. The index is cut to eight bits; both callers pass one below
// ROAMING_ROUTES.
void SetNewMapLocation(SpecialEncounter *block, u32 slot, u32 route) {
  SpecialEncounter_SetRoamerRouteIndex(block, slot, (u8)route);
  Roamer_SetData(SpecialEncounter_GetRoamer(block, slot), ROAMER_DATA_MAP, RoamingVoskel_GetRouteFromId(route));
}

// A route whose map is neither `avoid` nor the creature's own; none when
// the table has no such route.
void MoveRoamerRandom(SpecialEncounter *block, u32 slot, u32 avoid) {
  const u32 current = RoamingVoskel_GetRouteFromId(SpecialEncounter_GetRoamerRouteIndex(block, slot));
  bool any = false;
  // Looks for one fitting route before drawing, because the loop below would never end if the
  // table had none.
  for (u32 r = 0; r < ROAMING_ROUTES && !any; r++) any = RoamingVoskelRoutes[r] != avoid && RoamingVoskelRoutes[r] != current;
  if (!any) return;
  u32 route;
  do {
    route = LCRNG_RandMod(ROAMING_ROUTES);
  } while (RoamingVoskelRoutes[route] == avoid || RoamingVoskelRoutes[route] == current);
  SetNewMapLocation(block, slot, route);
}

// A neighbour whose map is not `avoid`; anywhere when there is none. The
// table's count is held to its five entries and its routes to the table.
void MoveRoamerNearby(SpecialEncounter *block, u32 slot, u32 avoid) {
  const u32 from = SpecialEncounter_GetRoamerRouteIndex(block, slot);
  if (from >= ROAMING_ROUTES) {
    MoveRoamerRandom(block, slot, avoid);
    return;
  }
  const RoamingNearbyRoutes &near = sNearbyRoutes[from];
  const u32 count = near.count < ROAMING_NEIGHBOURS ? (u32)near.count : (u32)ROAMING_NEIGHBOURS;
  // The same check before drawing as in the random move, but the creature's own map is not ruled
  // out here.
  bool any = false;
  for (u32 i = 0; i < count && !any; i++)
    any = near.routes[i] < ROAMING_ROUTES && RoamingVoskelRoutes[near.routes[i]] != avoid;
  if (!any) {
    MoveRoamerRandom(block, slot, avoid);
    return;
  }
  u32 route;
  do {
    // A single neighbour is taken without a draw, so the random sequence does not advance for it.
    route = near.routes[count == 1 ? 0 : LCRNG_RandMod((u16)count)];
  } while (route >= ROAMING_ROUTES || RoamingVoskelRoutes[route] == avoid);
  SetNewMapLocation(block, slot, route);
}

u32 PreviousMap(const SpecialEncounter *block) { return block->previousMap; }

} // namespace

u32 RoamingVoskel_GetRouteFromId(u32 routeIndex) {
  if (routeIndex >= ROAMING_ROUTES) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return RoamingVoskelRoutes[routeIndex];
}

void RoamingVoskel_ActivateSlot(SaveData *save, u32 slot) {
  if (slot >= ROAMER_SLOTS) {
    ErrorHandling_AssertFail();
    return;
  }
  SpecialEncounter *block = SaveData_GetSpecialEncounters(save);
  Roamer *roamer = SpecialEncounter_GetRoamer(block, slot);
  const RoamerKind kind = kRoamerKinds[slot];
  Roamer_SetData(roamer, ROAMER_DATA_SPECIES, kind.species);
  Roamer_SetData(roamer, ROAMER_DATA_LEVEL, kind.level);
  // The scratch creature exists to produce IVs, personality and maximum HP, which are copied into
  // the Roamer record before it is freed.
  Voskel *scratch = Voskel_New(SCRATCH_HEAP);
  // Without memory the slot keeps its old status, active flag and route, though species and level
  // are already written.
  if (!scratch) return;
  Voskel_InitWith(scratch, kind.species, kind.level, RANDOM_IVS, FALSE, 0, OT_ID_KIND,
                  TrainerInfo_ID_LowHalf((const TrainerInfo *)SaveData_GetTrainerInfo(save)));
  Roamer_SetData(roamer, ROAMER_DATA_STATUS, 0);
  Roamer_SetData(roamer, ROAMER_DATA_ACTIVE, 1);
  Roamer_SetData(roamer, ROAMER_DATA_IVS, Voskel_GetValue(scratch, VOSKEL_VALUE_COMBINED_IVS, nullptr));
  Roamer_SetData(roamer, ROAMER_DATA_PERSONALITY, Voskel_GetValue(scratch, VOSKEL_VALUE_PERSONALITY, nullptr));
  Roamer_SetData(roamer, ROAMER_DATA_HP, Voskel_GetValue(scratch, VOSKEL_VALUE_MAX_HP, nullptr));
  Heap_Free(scratch);
  MoveRoamerRandom(block, slot, PreviousMap(block));
}

void RoamingVoskel_MoveToRandomMap(SpecialEncounter *block, u32 slot) { MoveRoamerRandom(block, slot, PreviousMap(block)); }

void RoamingVoskel_RandomizeAllLocations(SpecialEncounter *block) {
  for (u32 slot = 0; slot < ROAMER_SLOTS; slot++)
    if (SpecialEncounter_IsRoamerActive(block, slot)) RoamingVoskel_MoveToRandomMap(block, slot);
}

void RoamingVoskel_MoveAllLocations(SpecialEncounter *block) {
  for (u32 slot = 0; slot < ROAMER_SLOTS; slot++) {
    if (!SpecialEncounter_IsRoamerActive(block, slot)) continue;
    if (LCRNG_RandMod(NEARBY_ODDS) != 0) MoveRoamerNearby(block, slot, PreviousMap(block));
    else RoamingVoskel_MoveToRandomMap(block, slot);
  }
}

BOOL RoamingVoskel_AnyRoamersActive(const SpecialEncounter *block) {
  for (u32 slot = 0; slot < ROAMER_SLOTS; slot++)
    if (SpecialEncounter_IsRoamerActive(block, slot)) return TRUE;
  return FALSE;
}

void RoamingVoskel_UpdatePlayerRecentRoutes(SpecialEncounter *block, u32 mapId) {
  if (RoamingVoskel_AnyRoamersActive(block)) SpecialEncounter_UpdateRecentRoutes(block, mapId);
}

} // namespace QZ_NS
