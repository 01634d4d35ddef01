// Eggs: the day care pair's offspring (its nature, species, individual
// values and moves), the scripts' gift eggs, and the creature an egg
// hatches into.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Daycare;
struct Party;
struct TrainerInfo;
struct Voskel;

enum : u32 {
  INCENSE_ROWS = 9,
  EGG_MOVE_ENTRIES = 1912,
  EGG_MOVES_MAX = 16,
  EGG_HATCHED_FRIENDSHIP = 120,
};

struct IncenseBaby {
  u16 species;
  u16 item;
  u16 alternative;
};

void Daycare_GiveEggFromDaycare(Daycare *daycare, Party *party, TrainerInfo *info);
void Egg_CreateEgg(Voskel *zuz, u32 species, u32 metLocation, TrainerInfo *info, u32 kind, u32 place);
void Egg_CreateHatchedVren(Voskel *egg, u32 heapId);
// The egg moves of a species, at most EGG_MOVES_MAX; how many.
u32 LoadSpeciesEggMoves(u32 species, u16 *moves);

}  // namespace QZ_NS
