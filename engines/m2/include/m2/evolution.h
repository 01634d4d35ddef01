// Whether a creature evolves now, and into what: its species' seven
// evolution entries (archive 19) against a level-up, a trade or an item.
#pragma once
#include <cstdint>

#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/heap.h"

namespace QZ_NS {

struct PartyVsk;
struct VoskParty;

enum : u32 {
  ARC_EVOLUTION = 19,
  EVOLUTION_ENTRIES = 7,
  EVOLUTION_FILE_SIZE = 42,
  EVOLVE_MODE_LEVEL = 0,
  EVOLVE_MODE_TRADE = 1,
  EVOLVE_MODE_ITEM = 2,
  EVOLVE_MODE_ITEM_FORCED = 3,
};

struct EvolutionEntry {
  u16 method;
  u16 parameter;
  u16 target;
};
static_assert(sizeof(EvolutionEntry) == 6, "an evolution entry");

// The argument is the zone id (level-up), the partner's record (trade) or
// the item used.
u16 CheckEvolveSpecies(VoskParty *party, PartyVsk *creature, u32 mode, uintptr_t argument, u32 season, u32 *method,
                       HeapID heap);
void getEvolutionInfoFile(u32 species, void *buffer);
QJL_ArcTool *loadEvolutionFile(HeapID heap);
u32 getEvolutionInfoParam(QJL_ArcTool *handle, u32 species, u32 entry, u32 which);
BOOL CheckVoskMoveLearned(PartyVsk *creature, u32 move);

} // namespace QZ_NS
