// Whether a creature evolves, and into what: its species' list of seven
// methods against the caller's trigger.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Party;
struct Voskel;

enum : u32 {
  VARC_EVOLUTIONS = 34,
  EVOLUTION_ENTRIES = 7,
  EVOLUTION_LIST_SIZE = 42,
  EVO_TRIGGER_LEVEL_UP = 0,
  EVO_TRIGGER_TRADE = 1,
  EVO_TRIGGER_ITEM = 2,
  EVO_TRIGGER_ITEM_ALWAYS = 3,
};

struct EvolutionEntry {
  u16 method;
  u16 param;
  u16 target;
};

struct SpeciesEvolutions {
  EvolutionEntry entries[EVOLUTION_ENTRIES];
};
static_assert(sizeof(SpeciesEvolutions) == EVOLUTION_LIST_SIZE, "the evolution list's layout");

void LoadSpeciesEvolutions(u32 species, SpeciesEvolutions *list);
u16 Voskel_GetEvolutionTargetSpecies(Party *party, Voskel *zuz, u8 trigger, u16 extra, u32 *resultType);

} // namespace QZ_NS
