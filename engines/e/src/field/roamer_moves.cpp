// The roamers' moves. A roamer never stays where the player just came from:
// a draw takes only the locations that qualify, and when none does the
// roamer stays (drawing until one qualified never ended). A roamer whose
// saved location lies past the table is left alone, with one line.
#include "e/roamer_moves.h"

#include <cstdio>

#include "base/machine_mem.h"

#include "e/heap.h"
#include "e/math_util.h"
#include "e/player_data.h"
#include "e/roamers.h"
#include "e/rom_table.h"
#include "e/save_data.h"
#include "e/system.h"
#include "e/voskel.h"
#include "e/voskel_create.h"

namespace QZ_NS {

// Moves the roaming creatures around a table of locations and creates them in the save. A location
// is an index into this table, which gives its map, and into the adjacency table, which lists its
// neighbours. Updates either step to a neighbour or jump at random, both avoiding the map at the
// back of the player's location history. Both moves index the tables unchecked, so LocationKnown
// has to pass first.
QZ_MACHDATA u32 sRoamerLocations[ROAMER_LOCATIONS];
VAZ_ROM_TABLE("roamer_moves_sRoamerLocations", sRoamerLocations, "u32")
QZ_MACHDATA RoamerNeighbours sRoamerAdjacencyTable[ROAMER_LOCATIONS];
VAZ_ROM_TABLE("roamer_moves_sRoamerAdjacencyTable", sRoamerAdjacencyTable, "u16")

namespace {
enum : u32 {
  ROAMER_IV_ARG = 32,
  OT_ID_VISIBLE = 1,
  HEAP_ROAMER = 11,
  LAST_LOCATION = ROAMER_LOCATIONS - 1,
  NEAR_RANGE_END = 16,
};

struct RoamerKind {
  u16 species;
  u8 level;
};
// Ordered by slot, which also decides where a roamer may jump: slots 0 and 1 within locations 0 to
// 15, slots 2 and 3 from 16 to the end.
constexpr RoamerKind kKinds[ROAMER_SLOTS] = {{243, 40}, {244, 40}, {380, 35}, {381, 35}};

// A saved location past the table: the roamer is not moved.
bool LocationKnown(const RoamerSave *roamers, u32 slot) {
  const u32 at = Roamer_GetLocation(roamers, slot);
  if (at <= LAST_LOCATION) return true;
  std::fprintf(stderr, "qzport: vaz: roamer %u saved at location %u, past the %u locations; it stays\n", slot, at,
               ROAMER_LOCATIONS);
  return false;
}

// Writes the location index and its map together, so the two stay in step. The index is stored in
// a byte.
void MoveTo(RoamerSave *roamers, u32 slot, u32 location) {
  Roamer_SetLocation(roamers, slot, (u8)location);
  SetRoamerData(Roamers_GetRoamVrenStats(roamers, slot), ROAMER_MAP, sRoamerLocations[location]);
}

// One of `n` qualifying choices, drawn once.
u32 Draw(u32 n) { return LCRandom() % n; }

// Compares maps, not indexes, so every location sharing the avoided or the current map is ruled
// out.
void PlaceAtRandom(RoamerSave *roamers, u32 slot, u32 avoid) {
  const u32 current = sRoamerLocations[Roamer_GetLocation(roamers, slot)];
  const u32 first = slot < 2 ? 0u : (u32)NEAR_RANGE_END;
  const u32 last = slot < 2 ? (u32)NEAR_RANGE_END - 1 : (u32)LAST_LOCATION;
  u32 choices[ROAMER_LOCATIONS], n = 0;
  for (u32 l = first; l <= last; l++)
    if (sRoamerLocations[l] != avoid && sRoamerLocations[l] != current) choices[n++] = l;
  // Also protects Draw, which divides by n.
  if (n == 0) return;
  MoveTo(roamers, slot, choices[Draw(n)]);
}

void MoveToNeighbour(RoamerSave *roamers, u32 slot, u32 avoid) {
  const RoamerNeighbours &row = sRoamerAdjacencyTable[Roamer_GetLocation(roamers, slot)];
  // Holds the count to the size of both the row and choices.
  const u32 count = row.count < ROAMER_NEIGHBOURS ? (u32)row.count : (u32)ROAMER_NEIGHBOURS;
  u32 choices[ROAMER_NEIGHBOURS], n = 0;
  for (u32 i = 0; i < count; i++)
    if (row.locations[i] <= LAST_LOCATION && sRoamerLocations[row.locations[i]] != avoid)
      choices[n++] = row.locations[i];
  // The only way out leads where the player came from: a jump instead.
  if (row.count == 1) {
    if (n == 1) MoveTo(roamers, slot, choices[0]);
    else PlaceAtRandom(roamers, slot, avoid);
    return;
  }
  // Several neighbours that all fail, or an empty row, leave the roamer where it is. If one of
  // three is avoided, n is 2 and the draw is between the other two.
  if (n == 0) return;
  MoveTo(roamers, slot, choices[Draw(n)]);
}
} // namespace

void Save_CreateRoamerByID(SaveData *save, u32 slot) {
  if (slot >= ROAMER_SLOTS) {
    QJX_AssertFail();
    return;
  }
  RoamerSave *roamers = Save_Roamers_Get(save);
  RoamerVren *data = Roamers_GetRoamVrenStats(roamers, slot);
  const RoamerKind kind = kKinds[slot];
  SetRoamerData(data, ROAMER_SPECIES, kind.species);
  SetRoamerData(data, ROAMER_LEVEL, kind.level);
  // A temporary creature, made to roll the values copied below and then freed; the save keeps just
  // those. HP is taken from its maximum, so the roamer starts unhurt.
  Vren *vren = AllocVrenZeroed(HEAP_ROAMER);
  CreateVren(vren, kind.species, kind.level, ROAMER_IV_ARG, FALSE, 0, OT_ID_VISIBLE,
             PlayerProfile_GetTrainerID_VisibleHalf(Save_PlayerData_GetProfile(save)));
  SetRoamerData(data, ROAMER_STATUS, 0);
  SetRoamerData(data, ROAMER_ACTIVE, 1);
  SetRoamerData(data, ROAMER_IVS, GetVrenData(vren, VREN_ALL_IVS, nullptr));
  SetRoamerData(data, ROAMER_PERSONALITY, GetVrenData(vren, VREN_PERSONALITY, nullptr));
  SetRoamerData(data, ROAMER_HP, GetVrenData(vren, VREN_MAX_HP, nullptr));
  Heap_Free(vren);
  if (LocationKnown(roamers, slot)) PlaceAtRandom(roamers, slot, PlayerLocationHistoryGetBack(roamers));
}

void Save_UpdateRoamersLocation(RoamerSave *roamers) {
  const u32 avoid = PlayerLocationHistoryGetBack(roamers);
  for (u32 slot = 0; slot < ROAMER_SLOTS; slot++) {
    if (!GetRoamerIsActiveByIndex(roamers, slot) || !LocationKnown(roamers, slot)) continue;
    // Fifteen of the sixteen values step to a neighbour; 0 jumps. Inactive roamers are skipped
    // before this, so they use up no random number.
    if (LCRandom() & 0xF) MoveToNeighbour(roamers, slot, avoid);
    else PlaceAtRandom(roamers, slot, avoid);
  }
}

void Save_RandomizeRoamersLocation(RoamerSave *roamers) {
  const u32 avoid = PlayerLocationHistoryGetBack(roamers);
  for (u32 slot = 0; slot < ROAMER_SLOTS; slot++)
    if (GetRoamerIsActiveByIndex(roamers, slot) && LocationKnown(roamers, slot)) PlaceAtRandom(roamers, slot, avoid);
}

// Moves the slot whether or not its roamer is active, unlike the two functions above.
void RoamerLocationUpdateRand(RoamerSave *roamers, u32 slot) {
  if (slot >= ROAMER_SLOTS) {
    QJX_AssertFail();
    return;
  }
  if (LocationKnown(roamers, slot)) PlaceAtRandom(roamers, slot, PlayerLocationHistoryGetBack(roamers));
}

void UpdatePlayerLocationHistoryIfAnyRoamersActive(RoamerSave *roamers, u32 map) {
  for (u32 slot = 0; slot < ROAMER_SLOTS; slot++)
    if (GetRoamerIsActiveByIndex(roamers, slot)) {
      // One active roamer is enough. Returning here keeps the map from being pushed once per
      // active roamer.
      PlayerLocationHistoryPush(roamers, map);
      return;
    }
}

u32 GetRoamMapByLocationIdx(u32 location) {
  if (location > LAST_LOCATION) {
    QJX_AssertFail();
    return 0;
  }
  return sRoamerLocations[location];
}

// The reverse lookup of kKinds. An unknown species asserts and gives ROAMER_NONE, which must not
// be used as a slot.
u32 SpeciesToRoamerIdx(u32 species) {
  for (u32 slot = 0; slot < ROAMER_SLOTS; slot++)
    if (kKinds[slot].species == species) return slot;
  QJX_AssertFail();
  return ROAMER_NONE;
}

} // namespace QZ_NS
