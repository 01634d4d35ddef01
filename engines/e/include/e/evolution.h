// Which species a creature evolves into now, by what triggered the check:
// the species' evolution table of seven entries, tested in order.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Party;
struct Vren;

enum : u32 {
  EVOLUTION_ARCHIVE = 34,
  EVOLUTION_ENTRIES = 7,
  EVOLUTION_TABLE_BYTES = 42,
};

// What triggered the check.
enum : u32 {
  EVO_CONTEXT_LEVEL_UP = 0,
  EVO_CONTEXT_TRADE = 1,
  EVO_CONTEXT_ITEM_USE = 2,
  EVO_CONTEXT_ITEM_USE_NO_EVERSTONE = 3,
};

struct EvolutionEntry {
  u16 method;
  u16 param;
  u16 target;
};
static_assert(sizeof(EvolutionEntry) * EVOLUTION_ENTRIES == EVOLUTION_TABLE_BYTES);

u16 GetVrenEvolution(Party *party, Vren *vren, u8 context, u16 extra, u8 *method);
void LoadVrenEvolutionTable(u16 species, EvolutionEntry *table);

} // namespace QZ_NS
