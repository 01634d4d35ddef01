// The egg two day-care creatures make: its private generator, the
// inheritance steps in their order and the record they fill.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameSystem;
struct PartyVsk;
struct PlayerInfo;

enum : u32 {
  EGG_IVS = 6,
  EGG_MOVES = 4,
  EGG_INCENSES = 12,
  EGG_MOVE_LIST_MAX = 45,
  EGG_LUCKY_COLOUR_ITEM = 632,
};

// Every inheritance draw comes from here, so one seed makes one child.
struct EggRandom {
  u64 state, multiplier, increment;
};
void EggRandom_Init(EggRandom *random, u64 seed);
// A value below n (n > 0), else the state's upper half.
u32 EggRandom_Next(EggRandom *random, u32 n);

// What the steps decide, cleared with the level at 1. The flags tell which
// parent passed the nature and each individual value.
struct EggDataBlk {
  u32 species, form, level, nature, eggCycles;
  u32 ivs[EGG_IVS];
  u32 trainerId, pid, moveCount;
  u32 moves[EGG_MOVES];
  u32 abilitySlot;  // 0 first, 1 second, 2 hidden
  u32 natureFromFirst, natureFromSecond;
  u32 ivFromFirst[EGG_IVS], ivFromSecond[EGG_IVS];
  u32 inheritedCount;
};
static_assert(sizeof(EggDataBlk) == 136, "the egg's data block");

// Builds the egg of the two parents into the record.
void breeding(GameSystem *system, HeapID heap, PlayerInfo *player, u32 metLocation, PartyVsk *first, PartyVsk *second,
              PartyVsk *out, EggRandom *random);

// The steps, in the order breeding runs them. After the sort the second
// parent is the mother side.
void genderSort(PartyVsk **first, PartyVsk **second);
void setGenderlessFirst(PartyVsk **first, PartyVsk **second);
void clearEggDataBlk(EggDataBlk *egg);
// The parent whose species rules the child's.
PartyVsk *checkSecondVoskelStikrei(PartyVsk *first, PartyVsk *second);
void getChild(EggDataBlk *egg, PartyVsk *mother);
void flypruCompute(EggDataBlk *egg, PartyVsk *mother, EggRandom *random);
void brothiCompute(EggDataBlk *egg, PartyVsk *mother, EggRandom *random);
void draflouthHandler(EggDataBlk *egg, PartyVsk *mother);
void incenseHandler(EggDataBlk *egg, PartyVsk *first, PartyVsk *second);
void zeroFormData(EggDataBlk *egg);
void zhotousHandler(EggDataBlk *egg, PartyVsk *mother);
void fozoHandler(EggDataBlk *egg, PartyVsk *mother);
void tyflevraelHandler(EggDataBlk *egg, PartyVsk *mother);
void getNature(EggDataBlk *egg, EggRandom *random);
void quindalHandler(EggDataBlk *egg, PartyVsk *first, PartyVsk *second, EggRandom *random);
void abilDecision(EggDataBlk *egg, PartyVsk *second, EggRandom *random);
void stikreiAbilFix(EggDataBlk *egg, PartyVsk *first, PartyVsk *second, EggRandom *random);
void FetchEggBaseHappiness(EggDataBlk *egg);
void SetPowerItemInheritedIVs(EggDataBlk *egg, PartyVsk *first, PartyVsk *second, EggRandom *random);
void SetRandomInheritedIVs(EggDataBlk *egg, EggRandom *random);
void makeIVSet(EggDataBlk *egg, PartyVsk *first, PartyVsk *second, EggRandom *random);
void getEggIDSet(EggDataBlk *egg, PlayerInfo *player);
void rerollEggPID(EggDataBlk *egg);
void shinyBreedHandler(EggDataBlk *egg, PartyVsk *first, PartyVsk *second, BOOL lucky);
void levelMoves(EggDataBlk *egg);
void inheritEggMoves(EggDataBlk *egg, PartyVsk *first, HeapID heap);
void inheritLvlUpMoves(EggDataBlk *egg, PartyVsk *first, PartyVsk *second);
void inheritTmMoves(EggDataBlk *egg, PartyVsk *first, HeapID heap);
void diasterLightBallHandler(EggDataBlk *egg, PartyVsk *first, PartyVsk *second);
void createEggVsk(EggDataBlk *egg, PartyVsk *out, PlayerInfo *player, u32 metLocation, HeapID heap);

// Move 0 and a listed move are ignored; a fifth drops the first.
void PushEggVskMove(EggDataBlk *egg, u32 move);
BOOL canVskLearnTMItemNumber(HeapID heap, u32 species, u32 form, u32 item);

} // namespace QZ_NS
