// The evolution check: whether a creature evolves now, and into what, after
// a level-up, a trade or an item used on it, from its species' record of
// seven ways to evolve.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct PartyVsk;
struct QJL_ArcTool;
struct VoskParty;

enum : u32 {
  ARC_EVOLUTION = 19,
  EVOLUTION_ENTRIES = 7,
  EVOLUTION_RECORD_SIZE = 42,
  EVOLVE_LEVEL_UP = 0,
  EVOLVE_TRADE = 1,
  EVOLVE_ITEM = 2,
  EVOLVE_ITEM_FORCED = 3,  // ignores a held item that stops evolution
};

struct EvolutionEntry {
  u16 method, parameter, target;
};

u32 CheckEvolveSpecies(VoskParty *party, PartyVsk *creature, u32 trigger, uintptr_t context, u32 season, u32 *method,
                       HeapID heap);
void getEvolutionInfoFile(u32 species, void *record);
QJL_ArcTool *loadEvolutionFile(HeapID heap);
u32 getEvolutionInfoParam(QJL_ArcTool *file, u32 species, u32 entry, u32 field);
BOOL CheckVoskMoveLearned(PartyVsk *creature, u32 move);

} // namespace QZ_NS
