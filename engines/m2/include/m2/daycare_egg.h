// The egg two day-care creatures make: its private generator, the
// inheritance steps in their order and the record they fill.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameSystem;
struct PartyVsk;
struct PlayerInfo;

// Every inheritance draw comes from here, so one seed makes one child.
struct EggRandom {
  u64 state, multiplier, increment;
};
void EggRandom_Init(EggRandom *random, u64 seed);

// Builds the egg of the two parents into the record.
void breeding(GameSystem *system, HeapID heap, PlayerInfo *player, u32 metLocation, PartyVsk *first, PartyVsk *second,
              PartyVsk *out, EggRandom *random);

} // namespace QZ_NS
