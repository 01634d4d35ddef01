// The egg two day-care creatures make: the inheritance steps in a fixed
// order (which is also the order of their draws) over one parameter record,
// and the egg creature made from it.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct PlayerInfo;
struct PartyVsk;

// The first stage of each species and each species' egg moves.
enum : u32 { EGG_ARC_FIRST_STAGE = 20, EGG_ARC_MOVES = 123 };
enum : u32 { EGG_MOVES = 4, EGG_IVS = 6 };

// The creature parameters the day care and the egg read.
enum : u32 {
  DAYCARE_V_SPECIES = 5,
  DAYCARE_V_ITEM = 6,
  DAYCARE_V_TRAINER_ID = 7,
  DAYCARE_V_EXPERIENCE = 8,
  DAYCARE_V_EGG_CYCLES = 9,
  DAYCARE_V_ABILITY = 10,
  DAYCARE_V_ORIGIN_MARK = 12,
  DAYCARE_V_MOVE_FIRST = 54,
  DAYCARE_V_IV_FIRST = 70,
  DAYCARE_V_IV_LAST = 75,
  DAYCARE_V_IS_EGG = 76,
  DAYCARE_V_GENDER = 110,
  DAYCARE_V_FORM = 111,
  DAYCARE_V_NATURE = 112,
  DAYCARE_V_NICKNAME = 116,
  DAYCARE_V_TRAINER_NAME = 142,
  DAYCARE_V_LEVEL = 158,
};

// What the steps decide, cleared with the level at 1. The flags tell which
// parent passed the nature and each individual value.
struct EggParams {
  u32 species, form, level, nature, eggCycles;
  u32 ivs[EGG_IVS];
  u32 trainerId, pid;
  u32 moveCount;
  u32 moves[EGG_MOVES];
  u32 abilitySlot;  // 0, 1 or 2 (hidden)
  u32 natureFromFirst, natureFromSecond;
  u32 ivFromFirst[EGG_IVS], ivFromSecond[EGG_IVS];
  u32 inheritedCount;
};

// Makes the egg of the two parents into `out`.
void breeding(HeapID heap, PlayerInfo *player, u32 metLocation, PartyVsk *first, PartyVsk *second, PartyVsk *out);
// A move not yet listed goes last; with four listed the first one leaves.
void PushEggVskMove(EggParams *egg, u32 move);
BOOL canVskLearnTMItemNumber(HeapID heap, u32 species, u32 form, u32 item);

}  // namespace QZ_NS
