// The egg of two day-care creatures, step by step: species and form,
// nature, ability, egg cycles, individual values, personality value, moves
// and the record. Each step may overwrite what an earlier one chose.
#include "m2/daycare_egg.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bag_save.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"

namespace QZ_NS {

namespace {

// Builds an egg from two parent creatures in one pass. breeding sorts the parents, picks the one
// that decides the species, runs the steps over a shared EggDataBlk and writes the result into the
// output record at the end. The order matters: species and form must be settled before egg cycles,
// personality value and moves read them, and the trainer id must be set before the personality
// value is tested. The EggRandom passed in supplies the steps' draws, so adding, dropping or
// moving a draw changes what later steps get from the same seed.
enum : u32 {
  P_SPECIES = 5,
  P_ITEM = 6,
  P_FRIENDSHIP = 9,
  P_LANGUAGE = 12,
  P_EGG = 76,
  P_GENDER = 110,
  P_FORM = 111,
  P_NATURE = 112,
  P_NICKNAME = 116,
  P_TRAINER_NAME = 142,
  GENDER_MALE = 0,
  GENDER_FEMALE = 1,
  GENDER_NONE = 2,
  SPECIES_STIKREI = 132,
  SPECIES_LAST_DATA = 648,
  ARC_BASE_SPECIES = 20,
  ARC_EGG_MOVES = 124,
  PERSONAL_EGG_CYCLES = 21,
  PERSONAL_MACHINES = 39,
  ITEM_NATURE_PASS = 229,
  ITEM_LIGHT_BALL = 236,
  MOVE_LIGHT_BALL = 344,
  MACHINE_ITEM_FIRST = 328,
  MACHINE_ITEM_LAST = 638,
  EGG_MET_KIND = 5,
  NATURES = 25,
  LUCKY_TRIES = 2,
  LANGUAGE_TRIES = 5,
};

constexpr u64 EGG_RANDOM_MULTIPLIER = 0x5D588B656C078965ull, EGG_RANDOM_INCREMENT = 0x269EC3ull;

// Three u32 fields in this order, the same shape as the "u32*3" layout given with sEggIncenses; a
// change here needs the same change there.
struct IncenseRecord {
  u32 child, item, replacement;
};

// The record's individual-value parameters in one fixed order, the power
// item that passes each, the record's four move parameters and the
// incense rows.
QZ_MACHDATA static u32 sEggIvParams[EGG_IVS];
// Index k means the same value here as in sEggIvParams, ivFromFirst, ivFromSecond and ivs, so the
// two tables must keep the same order.
QZ_MACHDATA static u32 sEggPowerItems[EGG_IVS];
QZ_MACHDATA static u32 sEggMoveParams[EGG_MOVES];
QZ_MACHDATA static IncenseRecord sEggIncenses[EGG_INCENSES];
QZ_ASSET(QZ_GAME_CODE, "daycare_egg_sEggIvParams", sEggIvParams, "u32")
QZ_ASSET(QZ_GAME_CODE, "daycare_egg_sEggPowerItems", sEggPowerItems, "u32")
QZ_ASSET(QZ_GAME_CODE, "daycare_egg_sEggMoveParams", sEggMoveParams, "u32")
QZ_ASSET(QZ_GAME_CODE, "daycare_egg_sEggIncenses", sEggIncenses, "u32*3")

u32 Get(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
// The parameter goes in by address, so this serves the plain number fields. Names are text and go
// straight to VoskParty_SetParam with their own buffers.
void Set(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }

bool IsStikrei(PartyVsk *c) { return Get(c, P_SPECIES) == SPECIES_STIKREI; }

void Swap(PartyVsk **a, PartyVsk **b) {
  PartyVsk *t = *a;
  *a = *b;
  *b = t;
}

// The mother's form passes for these species.
void FormOfMother(EggDataBlk *egg, PartyVsk *mother, u32 a, u32 b) {
  // The test is on the mother's species, not the egg's, because getChild may already have changed
  // the egg's number.
  const u32 species = Get(mother, P_SPECIES);
  if (species == a || species == b) egg->form = Get(mother, P_FORM);
}

s32 PowerItemIndex(u32 item) {
  // A parent holding nothing has item 0. Rejecting it first keeps it from matching a table entry
  // that is zero.
  if (item == 0) return -1;
  for (u32 k = 0; k < EGG_IVS; k++)
    if (sEggPowerItems[k] == item) return (s32)k;
  return -1;
}

// The table comes with the ROM: only the six value parameters are written,
// never a name or another field through a number's address.
bool IsIvParam(u32 parameter) { return parameter >= 70 && parameter <= 75; }

// The answer depends on trainer id and personality value together, so both must be filled before
// the first call.
bool Rare(EggDataBlk *egg) { return QVL_UtilPIDIsRare(egg->trainerId, egg->pid); }

} // namespace

// The seed goes in as the raw state. EggRandom_Next steps the state before reading it, so the
// first draw already comes from the state after the seed.
void EggRandom_Init(EggRandom *random, u64 seed) { *random = {seed, EGG_RANDOM_MULTIPLIER, EGG_RANDOM_INCREMENT}; }

// Steps a 64-bit linear congruential generator, with overflow wrapping modulo 2^64, and uses the
// upper 32 bits. They are scaled by multiplication, not remainder: n 100 with high 0x80000000
// gives 50. The result runs from 0 to n - 1; n 0 returns the 32 bits unscaled.
u32 EggRandom_Next(EggRandom *random, u32 n) {
  random->state = random->state * random->multiplier + random->increment;
  const u32 high = (u32)(random->state >> 32);
  return n ? (u32)(((u64)n * high) >> 32) : high;
}

// ---------------------------------------------------------------- the parents

void genderSort(PartyVsk **first, PartyVsk **second) {
  // For a male and a female, the male ends up first whichever way they came in. A female first
  // with a genderless second is swapped by this line, a genderless first with a male second by the
  // next.
  if (Get(*first, P_GENDER) == GENDER_FEMALE) Swap(first, second);
  if (Get(*second, P_GENDER) == GENDER_MALE) Swap(first, second);
}

// genderSort leaves two genderless parents as they came. Here a Stikrei standing first gives way
// to a genderless partner, so checkSecondVoskelStikrei finds the Stikrei second and picks the
// partner.
void setGenderlessFirst(PartyVsk **first, PartyVsk **second) {
  if (IsStikrei(*first) && Get(*second, P_GENDER) == GENDER_NONE) Swap(first, second);
}

void clearEggDataBlk(EggDataBlk *egg) {
  std::memset(egg, 0, sizeof *egg);
  // levelMoves compares against this level, so the egg starts with moves learned at level 1 or
  // below. The zeroed moves count as empty slots and the zeroed flags as nothing inherited yet.
  egg->level = 1;
}

// Returns the parent that decides the species. With a male first and a Stikrei second it is the
// male; with a Stikrei first and a female second it is the female. It relies on the order left by
// the two sorting steps.
PartyVsk *checkSecondVoskelStikrei(PartyVsk *first, PartyVsk *second) { return IsStikrei(second) ? first : second; }

// ---------------------------------------------------------------- species and form

void getChild(EggDataBlk *egg, PartyVsk *mother) {
  // Starts from the mother's own number, which stays when it is above 648 or its archive member is
  // too short to hold a u16.
  egg->species = Get(mother, P_SPECIES);
  if (egg->species > SPECIES_LAST_DATA) return;
  if (QJL_ArcSysGetDataLength(ARC_BASE_SPECIES, egg->species) < 2) return;
  u16 base;
  QJL_ArcSysReadRange(&base, ARC_BASE_SPECIES, egg->species, 0, sizeof base);
  egg->species = base;
}

// The coin is drawn only for these mothers, so other pairs leave the random sequence untouched. A
// draw of 1 gives 32 and 0 gives 29, replacing what getChild chose.
void flypruCompute(EggDataBlk *egg, PartyVsk *mother, EggRandom *random) {
  const u32 species = Get(mother, P_SPECIES);
  if (species == 29 || species == 32 || species == 33 || species == 34) egg->species = EggRandom_Next(random, 2) ? 32 : 29;
}

void brothiCompute(EggDataBlk *egg, PartyVsk *mother, EggRandom *random) {
  const u32 species = Get(mother, P_SPECIES);
  if (species == 313 || species == 314) egg->species = EggRandom_Next(random, 2) ? 314 : 313;
}

void draflouthHandler(EggDataBlk *egg, PartyVsk *mother) {
  if (Get(mother, P_SPECIES) == 490) egg->species = 489;
}

void incenseHandler(EggDataBlk *egg, PartyVsk *first, PartyVsk *second) {
  const u32 itemA = Get(first, P_ITEM), itemB = Get(second, P_ITEM);
  // Looks at the species as the earlier steps left it. A row applies when neither parent holds its
  // item, so one holder is enough to rule it out. The return keeps the replacement from being
  // matched against later rows.
  for (const IncenseRecord &r : sEggIncenses)
    if (r.child == egg->species && r.item != itemA && r.item != itemB) {
      egg->species = r.replacement;
      return;
    }
}

// Runs before the three form handlers, which write the form only for the mothers they list; other
// eggs keep 0.
void zeroFormData(EggDataBlk *egg) { egg->form = 0; }
void zhotousHandler(EggDataBlk *egg, PartyVsk *mother) { FormOfMother(egg, mother, 422, 423); }
void fozoHandler(EggDataBlk *egg, PartyVsk *mother) { FormOfMother(egg, mother, 412, 413); }
void tyflevraelHandler(EggDataBlk *egg, PartyVsk *mother) { FormOfMother(egg, mother, 550, 550); }

// ---------------------------------------------------------------- nature and ability

void getNature(EggDataBlk *egg, EggRandom *random) { egg->nature = EggRandom_Next(random, NATURES); }

void quindalHandler(EggDataBlk *egg, PartyVsk *first, PartyVsk *second, EggRandom *random) {
  const bool a = Get(first, P_ITEM) == ITEM_NATURE_PASS, b = Get(second, P_ITEM) == ITEM_NATURE_PASS;
  if (!a && !b) return;
  // A coin is drawn only when both hold the item; a single holder passes its nature directly. The
  // nature from getNature is overwritten, but its draw has been spent either way.
  const bool fromFirst = a && b ? EggRandom_Next(random, 2) == 0 : a;
  egg->nature = Get(fromFirst ? first : second, P_NATURE);
  (fromFirst ? egg->natureFromFirst : egg->natureFromSecond) = 1;
}

// The second parent's slot weights a draw of 0 to 99. Slot 1 passes in 80 of 100 cases. Slot 2
// passes in 60, with the rest split evenly between 0 and 1, so r 35 gives 1. For other slots, 0
// comes out in 80.
void abilDecision(EggDataBlk *egg, PartyVsk *second, EggRandom *random) {
  const u32 slot = getParentAbilSlotNumber(VoskParty_GetBoxVsk(second));
  const u32 r = EggRandom_Next(random, 100);
  if (slot == 1) egg->abilitySlot = r >= 20 ? 1 : 0;
  else if (slot == 2) egg->abilitySlot = r < 20 ? 0 : r < 40 ? 1 : 2;
  else egg->abilitySlot = r >= 80 ? 1 : 0;
}

// Replaces abilDecision's answer with an even choice of 0 or 1, so slot 2 cannot pass when either
// parent is a Stikrei. The draw made by abilDecision has still been used.
void stikreiAbilFix(EggDataBlk *egg, PartyVsk *first, PartyVsk *second, EggRandom *random) {
  if (IsStikrei(first) || IsStikrei(second)) egg->abilitySlot = EggRandom_Next(random, 2) ? 1 : 0;
}

// Reads by the final species and form. createEggVsk later writes this count into P_FRIENDSHIP.
void FetchEggBaseHappiness(EggDataBlk *egg) {
  egg->eggCycles = QVL_PersonalGetParamSingle(egg->species, egg->form, PERSONAL_EGG_CYCLES);
}

// ---------------------------------------------------------------- individual values

void SetPowerItemInheritedIVs(EggDataBlk *egg, PartyVsk *first, PartyVsk *second, EggRandom *random) {
  const s32 a = PowerItemIndex(Get(first, P_ITEM)), b = PowerItemIndex(Get(second, P_ITEM));
  // When both hold a power item only one value is passed: a draw of 1 takes the second parent's, 0
  // the first's. It counts as one of the three inherited values; with no power item the count
  // stays 0 and SetRandomInheritedIVs picks all three.
  if (a >= 0 && b >= 0) {
    if (EggRandom_Next(random, 2)) egg->ivFromSecond[b] = 1;
    else egg->ivFromFirst[a] = 1;
  } else if (a >= 0) {
    egg->ivFromFirst[a] = 1;
  } else if (b >= 0) {
    egg->ivFromSecond[b] = 1;
  } else {
    return;
  }
  egg->inheritedCount = 1;
}

void SetRandomInheritedIVs(EggDataBlk *egg, EggRandom *random) {
  while (egg->inheritedCount < 3) {
    // Both draws are made before the value is checked, so a repeat costs two draws and goes round
    // again. That keeps the three values distinct. With value 2 already marked, draws 2 and 1 are
    // dropped, while 4 and 0 mark value 4 from the first parent.
    const u32 k = EggRandom_Next(random, EGG_IVS);
    const u32 fromSecond = EggRandom_Next(random, 2);
    if (egg->ivFromFirst[k] || egg->ivFromSecond[k]) continue;
    (fromSecond ? egg->ivFromSecond[k] : egg->ivFromFirst[k]) = 1;
    egg->inheritedCount++;
  }
}

// The earlier steps set at most one flag for each index, so the order of the two tests decides
// nothing. A value that is not inherited costs one draw, from 0 to 31.
void makeIVSet(EggDataBlk *egg, PartyVsk *first, PartyVsk *second, EggRandom *random) {
  for (u32 k = 0; k < EGG_IVS; k++) {
    if (egg->ivFromSecond[k]) egg->ivs[k] = Get(second, sEggIvParams[k]);
    else if (egg->ivFromFirst[k]) egg->ivs[k] = Get(first, sEggIvParams[k]);
    else egg->ivs[k] = EggRandom_Next(random, 32);
  }
}

// ---------------------------------------------------------------- the personality value

void getEggIDSet(EggDataBlk *egg, PlayerInfo *player) { egg->trainerId = player ? getIDAsUInt(player) : 0; }

// Slot 2 is passed on as 0; createEggVsk sets the hidden ability separately. QVL_GenPID is not
// given the EggRandom, so rerolls do not move the egg's own sequence.
void rerollEggPID(EggDataBlk *egg) {
  egg->pid = QVL_GenPID(egg->trainerId, egg->species, egg->form, GENDER_NONE, egg->abilitySlot == 1 ? 1 : 0, 2);
}

// Rerolls until Rare holds or the tries run out, leaving the last value in place. The tries add
// up: after the value breeding rolled, a lucky pair with different languages gets 2 + 5 more, up
// to eight values in all.
void shinyBreedHandler(EggDataBlk *egg, PartyVsk *first, PartyVsk *second, BOOL lucky) {
  if (Rare(egg)) return;
  if (lucky)
    for (u32 i = 0; i < LUCKY_TRIES; i++) {
      rerollEggPID(egg);
      if (Rare(egg)) return;
    }
  if (Get(first, P_LANGUAGE) == Get(second, P_LANGUAGE)) return;
  for (u32 i = 0; i < LANGUAGE_TRIES; i++) {
    rerollEggPID(egg);
    if (Rare(egg)) return;
  }
}

// ---------------------------------------------------------------- moves

void PushEggVskMove(EggDataBlk *egg, u32 move) {
  if (move == 0) return;
  // A move already present keeps its place and is not moved to the end.
  for (u32 i = 0; i < egg->moveCount; i++)
    if (egg->moves[i] == move) return;
  if (egg->moveCount == EGG_MOVES) {
    // The oldest move drops out: A, B, C, D with E pushed becomes B, C, D, E. Later move steps in
    // breeding therefore win over earlier ones when the slots run out.
    for (u32 i = 0; i + 1 < EGG_MOVES; i++) egg->moves[i] = egg->moves[i + 1];
    egg->moves[EGG_MOVES - 1] = move;
    return;
  }
  egg->moves[egg->moveCount++] = move;
}

void levelMoves(EggDataBlk *egg) {
  u32 learnset[LEARNSET_ENTRIES];
  QVL_LearnsetLvUpLoad(egg->species, egg->form, learnset);
  for (u32 i = 0; i < LEARNSET_ENTRIES && !LearnsetEntry_IsEnd(learnset[i]); i++)
    if (LearnsetEntry_GetLevel(learnset[i]) <= egg->level) PushEggVskMove(egg, LearnsetEntry_GetMove(learnset[i]));
}

// The list is a count and that many move ids; the count is believed only
// as far as the member and the list's limit go.
void inheritEggMoves(EggDataBlk *egg, PartyVsk *first, HeapID heap) {
  const u32 length = QJL_ArcSysGetDataLength(ARC_EGG_MOVES, egg->species);
  if (length < 2) return;
  u16 *list = (u16 *)QJL_ArcSysReadHeapNew(ARC_EGG_MOVES, egg->species, heap);
  if (!list) return;
  u32 count = list[0];
  // The first u16 is the count, so it comes off before halving: a 10-byte member has room for 4
  // ids, and a stored count of 6 is cut to 4. The length check above keeps the subtraction from
  // wrapping.
  if (count > (length - 2) / 2) count = (length - 2) / 2;
  if (count > EGG_MOVE_LIST_MAX) count = EGG_MOVE_LIST_MAX;
  for (u32 s = 0; s < EGG_MOVES; s++) {
    // Walks the parent's slots rather than the list, so pushes follow the parent's move order.
    const u32 move = Get(first, sEggMoveParams[s]);
    for (u32 i = 0; i < count; i++)
      if (list[1 + i] == move) {
        PushEggVskMove(egg, move);
        break;
      }
  }
  QJL_HeapFree(list);
}

void inheritLvlUpMoves(EggDataBlk *egg, PartyVsk *first, PartyVsk *second) {
  u32 learnset[LEARNSET_ENTRIES];
  QVL_LearnsetLvUpLoad(egg->species, egg->form, learnset);
  auto knows = [](PartyVsk *c, u32 move) {
    for (u32 s = 0; s < EGG_MOVES; s++)
      if (Get(c, sEggMoveParams[s]) == move) return true;
    return false;
  };
  for (u32 i = 0; i < LEARNSET_ENTRIES && !LearnsetEntry_IsEnd(learnset[i]); i++) {
    const u32 move = LearnsetEntry_GetMove(learnset[i]);
    // The level plays no part here: a move passes when both parents know it, however late the
    // species learns it.
    if (knows(first, move) && knows(second, move)) PushEggVskMove(egg, move);
  }
}

void inheritTmMoves(EggDataBlk *egg, PartyVsk *first, HeapID heap) {
  for (u32 s = 0; s < EGG_MOVES; s++) {
    const u32 move = Get(first, sEggMoveParams[s]);
    // Skipping an empty slot saves walking the whole item range for a move the push would refuse.
    if (move == 0) continue;
    // The search ends at the first machine that teaches the move and that the egg's species and
    // form can learn.
    for (u32 item = MACHINE_ITEM_FIRST; item <= MACHINE_ITEM_LAST; item++)
      if (QVL_ItemIsTMHM(item) && QVL_ItemGetTMMoveID(item) == move &&
          canVskLearnTMItemNumber(heap, egg->species, egg->form, item)) {
        PushEggVskMove(egg, move);
        break;
      }
  }
}

// Runs last among the move steps, so with all slots taken this move displaces the oldest and is
// not itself pushed out. It tests the egg's final species, after the incense step.
void diasterLightBallHandler(EggDataBlk *egg, PartyVsk *first, PartyVsk *second) {
  if (egg->species != 172) return;
  if (Get(first, P_ITEM) == ITEM_LIGHT_BALL || Get(second, P_ITEM) == ITEM_LIGHT_BALL)
    PushEggVskMove(egg, MOVE_LIGHT_BALL);
}

BOOL canVskLearnTMItemNumber(HeapID, u32 species, u32 form, u32 item) {
  if (species > SPECIES_LAST_DATA || !QVL_ItemIsTMHM(item)) return FALSE;
  // Machine bits lie in 32-bit words from field 39 up: bit 70 is in word 2, field 41, at position
  // 6. Bits from 96 on are read from the fourth word, field 42.
  const u32 m = QVL_ItemGetTMBitMask(item);
  const u32 field = PERSONAL_MACHINES + (m < 96 ? m / 32 : 3);
  return (QVL_PersonalGetParamSingle(species, form, field) >> (m % 32)) & 1;
}

// ---------------------------------------------------------------- the record

void createEggVsk(EggDataBlk *egg, PartyVsk *out, PlayerInfo *player, u32 metLocation, HeapID heap) {
  // The record is created first because the calls below adjust it in place; the individual values
  // it starts with are replaced by the egg's own.
  VoskParty_CreateVsk(out, (u16)egg->species, 1, egg->trainerId, VSK_IVS_RANDOM, egg->pid);
  Set(out, P_FORM, egg->form);
  Set(out, P_NATURE, egg->nature);
  Set(out, P_FRIENDSHIP, egg->eggCycles);
  // Slots 0 and 1 went into the personality value in rerollEggPID; slot 2 needs this extra call.
  if (egg->abilitySlot == 2) VoskParty_SetHiddenAbil(VoskParty_GetBoxVsk(out), egg->species, egg->form);
  for (u32 k = 0; k < EGG_IVS; k++)
    if (IsIvParam(sEggIvParams[k])) Set(out, sEggIvParams[k], egg->ivs[k]);
  for (u32 s = 0; s < EGG_MOVES; s++) VoskParty_SetMove(out, egg->moves[s], s);
  if (player) VoskParty_SetParam(out, P_TRAINER_NAME, GetPlayerName(player));
  u16 name[VSK_NAME_CHARS];
  // Filled with terminators first so that, when the species names are not resident, the nickname
  // is an empty string rather than stack contents.
  for (u16 &ch : name) ch = QJL_StrBufGetTerminator();
  if (g_QVLSpeciesNamesResident) QJL_MsgDataLoadRawStr(g_QVLSpeciesNamesResident, SPECIES_EGG, name, VSK_NAME_CHARS);
  VoskParty_SetParam(out, P_NICKNAME, name);
  VoskParty_SetupMetData(out, EGG_MET_KIND, player, metLocation, heap);
  Set(out, P_EGG, 1);
  // These calls come last because the moves, nature and individual values must be in the record
  // before points and stats are worked out.
  VoskParty_PPRecover(out);
  VoskParty_RecalcStats(out);
  VoskParty_Recover(out);
}

// The sorting swaps act on local copies of the parent pointers, so the caller's order is
// unchanged. A null system means no lucky item; a null player gives trainer id 0 and no trainer
// name.
void breeding(GameSystem *system, HeapID heap, PlayerInfo *player, u32 metLocation, PartyVsk *first, PartyVsk *second,
              PartyVsk *out, EggRandom *random) {
  GameData *gd = system ? GSYS_GetGameData(system) : nullptr;
  const BOOL lucky = gd && BagSave_CheckAmount(GameData_GetBag(gd), EGG_LUCKY_COLOUR_ITEM, 1);
  genderSort(&first, &second);
  setGenderlessFirst(&first, &second);
  EggDataBlk egg;
  clearEggDataBlk(&egg);
  PartyVsk *mother = checkSecondVoskelStikrei(first, second);
  getChild(&egg, mother);
  flypruCompute(&egg, mother, random);
  brothiCompute(&egg, mother, random);
  draflouthHandler(&egg, mother);
  incenseHandler(&egg, first, second);
  zeroFormData(&egg);
  zhotousHandler(&egg, mother);
  fozoHandler(&egg, mother);
  tyflevraelHandler(&egg, mother);
  getNature(&egg, random);
  quindalHandler(&egg, first, second, random);
  abilDecision(&egg, second, random);
  stikreiAbilFix(&egg, first, second, random);
  FetchEggBaseHappiness(&egg);
  SetPowerItemInheritedIVs(&egg, first, second, random);
  SetRandomInheritedIVs(&egg, random);
  makeIVSet(&egg, first, second, random);
  getEggIDSet(&egg, player);
  rerollEggPID(&egg);
  shinyBreedHandler(&egg, first, second, lucky);
  levelMoves(&egg);
  inheritEggMoves(&egg, first, heap);
  inheritLvlUpMoves(&egg, first, second);
  inheritTmMoves(&egg, first, heap);
  diasterLightBallHandler(&egg, first, second);
  createEggVsk(&egg, out, player, metLocation, heap);
}

} // namespace QZ_NS
