// The egg of two day-care creatures: the parents are ordered, then each
// step decides one part of the egg (species and form, nature, ability, egg
// cycles, inherited individual values, personality, moves) and may undo
// what an earlier step chose; every draw comes from the shared generator in
// step order.
#include "m1/daycare_egg.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/arc.h"
#include "m1/main.h"
#include "m1/personal.h"
#include "m1/player_info.h"
#include "m1/qvl_item.h"
#include "m1/vsk.h"

namespace QZ_NS {

// An egg of `child` is `replacement` unless a parent holds `item`.
struct EggIncense {
  u32 child, item, replacement;
};
// incenseHandler walks the rows in order, so when two rows name the same child the earlier one is
// tried first.
QZ_MACHDATA static EggIncense daycare_egg_sIncenses[12];
QZ_ASSET(QZ_GAME_CODE, "daycare_egg_sIncenses", daycare_egg_sIncenses, "u32*3")

// The power item of each individual value, the record's parameters of the
// six individual values and of the four moves.
QZ_MACHDATA static u32 daycare_egg_sPowerItems[EGG_IVS], daycare_egg_sIvParams[EGG_IVS],
    daycare_egg_sMoveParams[EGG_MOVES];
QZ_ASSET(QZ_GAME_CODE, "daycare_egg_sPowerItems", daycare_egg_sPowerItems, "u32")
QZ_ASSET(QZ_GAME_CODE, "daycare_egg_sIvParams", daycare_egg_sIvParams, "u32")
QZ_ASSET(QZ_GAME_CODE, "daycare_egg_sMoveParams", daycare_egg_sMoveParams, "u32")

namespace {

enum : u32 {
  GENDER_0 = 0,
  GENDER_1 = 1,
  GENDER_NONE = 2,
  STIKREI = 132,
  FIRST_STAGE_LIMIT = 649,
  LAST_SPECIES = 649,
  LAST_PERSONAL_SPECIES = 648,
  PERSONAL_EGG_CYCLES = 21,
  PERSONAL_ABILITIES = 26,
  ITEM_DOZUVADIR = 229,
  ITEM_LIGHT_BALL = 236,
  MOVE_LIGHT_BALL = 344,
  MACHINE_FIRST_ITEM = 328,
  MACHINE_LAST_ITEM = 626,
  EGG_MET_KIND = 5,
  NATURES = 25,
  SHINY_RETRIES = 5,
  INHERITED_IVS = 3,
};

u32 Param(PartyVsk *v, u32 id) { return VoskParty_GetParam(v, id, nullptr); }
u32 Draw(u32 n) { return QJL_RandomLCAlt(n); }

void SwapParents(PartyVsk **a, PartyVsk **b) {
  PartyVsk *t = *a;
  *a = *b;
  *b = t;
}

// Leaves a GENDER_0 parent first and a GENDER_1 parent second, whichever way they came in. For (1,
// 0) the first test swaps to (0, 1) and the second test does nothing; for (2, 0) the second test
// swaps to (0, 2); for (1, 2) the first test gives (2, 1). Later steps rely on this order: egg and
// machine moves are read from the first parent, the ability from the second.
void genderSort(PartyVsk **first, PartyVsk **second) {
  if (Param(*first, DAYCARE_V_GENDER) == GENDER_1) SwapParents(first, second);
  if (Param(*second, DAYCARE_V_GENDER) == GENDER_0) SwapParents(first, second);
}

// Runs after genderSort and handles the pair that gender cannot order. STIKREI goes second, so the
// genderless partner becomes the first parent, whose moves can pass on, and
// checkSecondVoskelStikrei then picks it for species and form.
void setGenderlessFirst(PartyVsk **first, PartyVsk **second) {
  if (Param(*first, DAYCARE_V_SPECIES) == STIKREI && Param(*second, DAYCARE_V_GENDER) == GENDER_NONE) SwapParents(first, second);
}

// The zero fill matters beyond tidiness: moveCount, inheritedCount and the inheritance flags are
// counted up or tested later without being set first. Level 1 is what levelMoves compares against
// and what the new record is created with.
void clearEggDataBlk(EggParams *egg) {
  std::memset(egg, 0, sizeof *egg);
  egg->level = 1;
}

// The parent that gives species and form: the second, unless it is the
// partner of every group.
PartyVsk *checkSecondVoskelStikrei(PartyVsk *first, PartyVsk *second) {
  return Param(second, DAYCARE_V_SPECIES) == STIKREI ? first : second;
}

// The first stage is believed only when the member holds it and it names a
// species.
void getChild(EggParams *egg, PartyVsk *parent) {
  // The parent's own species is stored first, so each early way out leaves a usable value.
  egg->species = Param(parent, DAYCARE_V_SPECIES);
  // The range test comes first and short-circuits, so the archive is not asked about a species of
  // 649 or more. A member shorter than 2 bytes cannot hold the u16 read below.
  if (egg->species >= FIRST_STAGE_LIMIT || QJL_ArcSysGetDataLength(EGG_ARC_FIRST_STAGE, egg->species) < 2) return;
  // Starting at 0 means that a read which stores nothing fails the range test below and the
  // parent's species stays.
  u16 first = 0;
  QJL_ArcSysReadRange(&first, EGG_ARC_FIRST_STAGE, egg->species, 0, sizeof first);
  if (first >= 1 && first <= LAST_SPECIES) egg->species = first;
}

// Overrides getChild for these four parent species with an even draw between 29 and 32. The draw
// is made only for them, so for other parents the shared generator does not advance here.
void flypruCompute(EggParams *egg, PartyVsk *parent) {
  switch (Param(parent, DAYCARE_V_SPECIES)) {
  case 29: case 32: case 33: case 34: egg->species = Draw(2) == 1 ? 32 : 29; break;
  default: break;
  }
}

void brothiCompute(EggParams *egg, PartyVsk *parent) {
  const u32 s = Param(parent, DAYCARE_V_SPECIES);
  if (s == 313 || s == 314) egg->species = Draw(2) == 1 ? 314 : 313;
}

// Replaces whatever getChild found: a parent of species 490 gives 489.
void draflouthHandler(EggParams *egg, PartyVsk *parent) {
  if (Param(parent, DAYCARE_V_SPECIES) == 490) egg->species = 489;
}

void incenseHandler(EggParams *egg, PartyVsk *first, PartyVsk *second) {
  const u32 held[2] = {Param(first, DAYCARE_V_ITEM), Param(second, DAYCARE_V_ITEM)};
  for (const EggIncense &row : daycare_egg_sIncenses) {
    // A row is passed over when either parent holds its item, which keeps the child as it is for
    // that row.
    if (row.child != egg->species || row.item == held[0] || row.item == held[1]) continue;
    egg->species = row.replacement;
    // Returning at the first replacement keeps the new species from being matched against later
    // rows.
    return;
  }
}

void zeroFormData(EggParams *egg) { egg->form = 0; }

// Copies the form when the parent's species lies in low to high, both ends included; otherwise the
// form stays 0. The test is on the parent's species, not on the egg's.
void PassForm(EggParams *egg, PartyVsk *parent, u32 low, u32 high) {
  const u32 s = Param(parent, DAYCARE_V_SPECIES);
  if (s >= low && s <= high) egg->form = Param(parent, DAYCARE_V_FORM);
}
void zhotousHandler(EggParams *egg, PartyVsk *parent) { PassForm(egg, parent, 422, 423); }
void fozoHandler(EggParams *egg, PartyVsk *parent) { PassForm(egg, parent, 412, 413); }
void tyflevraelHandler(EggParams *egg, PartyVsk *parent) { PassForm(egg, parent, 550, 550); }

void getNature(EggParams *egg) { egg->nature = Draw(NATURES); }

// Without the item the drawn nature stays; a draw of 0 keeps it even when a
// parent holds one; with both holding it a second draw picks the parent.
void dozuvadirHandler(EggParams *egg, PartyVsk *first, PartyVsk *second) {
  const bool a = Param(first, DAYCARE_V_ITEM) == ITEM_DOZUVADIR, b = Param(second, DAYCARE_V_ITEM) == ITEM_DOZUVADIR;
  if (!a && !b) return;
  if (Draw(2) == 0) return;
  // With a single holder b alone decides: it is true when the second parent has the item and false
  // when the first does, and no further draw is made.
  const bool fromSecond = a && b ? Draw(2) == 1 : b;
  egg->nature = Param(fromSecond ? second : first, DAYCARE_V_NATURE);
  (fromSecond ? egg->natureFromSecond : egg->natureFromFirst) = 1;
}

// Finds which of the species' three ability fields holds the second parent's ability, then draws
// the egg's slot with a bias towards it. A parent in slot 0 gives 0 for draws 0 to 79 and 1 from
// 80 up; one in slot 1 gives 0 below 20 and 1 otherwise; one in slot 2 gives 0 below 20, 1 from 20
// to 39 and 2 from 40. A draw of 30 therefore yields 0, 1 and 1 in turn. Slot 2 can come only from
// a parent in slot 2.
void abilDecision(EggParams *egg, PartyVsk *second) {
  const u32 species = Param(second, DAYCARE_V_SPECIES), form = Param(second, DAYCARE_V_FORM), ability = Param(second, DAYCARE_V_ABILITY);
  u32 slot = 0;
  // The first match wins, so an ability listed in two fields counts as the lower slot; an ability
  // found in none of them is treated as slot 0.
  for (u32 i = 0; i < 3; i++)
    if (QVL_PersonalGetParamSingle(species, form, PERSONAL_ABILITIES + i) == ability) {
      slot = i;
      break;
    }
  const u32 d = Draw(100);
  if (slot == 1) egg->abilitySlot = d >= 20 ? 1 : 0;
  else if (slot == 2) egg->abilitySlot = d < 20 ? 0 : d < 40 ? 1 : 2;
  else egg->abilitySlot = d >= 80 ? 1 : 0;
}

// Overrides abilDecision, so it has to run after it. With STIKREI as a parent the slot is 0 or 1,
// never 2, and the generator has been drawn from twice for the ability.
void stikreiAbilFix(EggParams *egg, PartyVsk *first, PartyVsk *second) {
  if (Param(first, DAYCARE_V_SPECIES) == STIKREI || Param(second, DAYCARE_V_SPECIES) == STIKREI) egg->abilitySlot = Draw(2);
}

// Looks up the egg's own species and form, so both must be final before this runs.
void FetchEggBaseHappiness(EggParams *egg) {
  egg->eggCycles = QVL_PersonalGetParamSingle(egg->species, egg->form, PERSONAL_EGG_CYCLES);
}

// Gives the index of the individual value tied to the held item, or -1. The test of item in the
// loop condition keeps an empty hand from matching a zero entry in the table.
s32 PowerItemOf(PartyVsk *parent) {
  const u32 item = Param(parent, DAYCARE_V_ITEM);
  for (u32 k = 0; item && k < EGG_IVS; k++)
    if (daycare_egg_sPowerItems[k] == item) return (s32)k;
  return -1;
}

void SetPowerItemInheritedIVs(EggParams *egg, PartyVsk *first, PartyVsk *second) {
  const s32 a = PowerItemOf(first), b = PowerItemOf(second);
  if (a < 0 && b < 0) return;
  // When both parents hold a power item, one draw picks whose counts and the other item has no
  // effect. Otherwise no draw is made and the index of the sole holder, known not to be -1, is
  // used.
  const bool takeSecond = a >= 0 && b >= 0 ? Draw(2) == 1 : b >= 0;
  if (takeSecond) egg->ivFromSecond[b] = 1;
  else egg->ivFromFirst[a] = 1;
  egg->inheritedCount++;
}

// Tops the inherited values up to three different ones. After a power item the count starts at 1,
// so two more are chosen; without one, three are.
void SetRandomInheritedIVs(EggParams *egg) {
  while (egg->inheritedCount < INHERITED_IVS) {
    // The value and the parent are both drawn before the repeat test, so a rejected pick still
    // uses up two draws.
    const u32 k = Draw(EGG_IVS), p = Draw(2);
    // Either flag blocks the value, so one individual value cannot be inherited from both parents
    // and the count stays equal to the number of flags set.
    if (egg->ivFromFirst[k] || egg->ivFromSecond[k]) continue;
    (p == 1 ? egg->ivFromSecond[k] : egg->ivFromFirst[k]) = 1;
    egg->inheritedCount++;
  }
}

// The ROM's parameter list names which values these are; only the six
// individual values are read or written through it.
bool IsIvParam(u32 id) { return id >= DAYCARE_V_IV_FIRST && id <= DAYCARE_V_IV_LAST; }

void makeIVSet(EggParams *egg, PartyVsk *first, PartyVsk *second) {
  for (u32 k = 0; k < EGG_IVS; k++) {
    if (!IsIvParam(daycare_egg_sIvParams[k])) continue;
    if (egg->ivFromFirst[k]) egg->ivs[k] = Param(first, daycare_egg_sIvParams[k]);
    else if (egg->ivFromSecond[k]) egg->ivs[k] = Param(second, daycare_egg_sIvParams[k]);
  }
}

// Must run before shinyBreedHandler, which tests the personality against this id. Without a player
// the id is 0.
void getEggIDSet(EggParams *egg, PlayerInfo *player) { egg->trainerId = player ? getIDAsUInt(player) : 0; }

void rerollEggPID(EggParams *egg) { egg->pid = Draw(0xFFFFFFFFu); }

// Parents with different origin marks get up to five rerolls after the first personality, six
// chances in all, stopping at the first rare one. If none is rare, the last roll is kept. With
// equal marks nothing is drawn.
void shinyBreedHandler(EggParams *egg, PartyVsk *first, PartyVsk *second) {
  if (Param(first, DAYCARE_V_ORIGIN_MARK) == Param(second, DAYCARE_V_ORIGIN_MARK)) return;
  for (u32 i = 0; i < SHINY_RETRIES && !QVL_UtilPIDIsRare(egg->pid, egg->trainerId); i++) rerollEggPID(egg);
}

void levelMoves(EggParams *egg) {
  u32 learnset[LEARNSET_ENTRIES];
  QVL_LearnsetLvUpLoad(egg->species, egg->form, learnset);
  // Entries above the egg's level are skipped rather than ending the loop; the end marker or the
  // array's size ends it.
  for (u32 i = 0; i < LEARNSET_ENTRIES && !LearnsetEntry_IsEnd(learnset[i]); i++)
    if (LearnsetEntry_GetLevel(learnset[i]) <= egg->level) PushEggVskMove(egg, LearnsetEntry_GetMove(learnset[i]));
}

bool Knows(PartyVsk *parent, u32 move) {
  for (u32 s = 0; s < EGG_MOVES; s++)
    if (Param(parent, daycare_egg_sMoveParams[s]) == move) return true;
  return false;
}

// The list's count is cut to the moves its member holds.
void inheritEggMoves(EggParams *egg, PartyVsk *first, HeapID heap) {
  // Each early return leaves the egg with the moves it already has: the species has no member, or
  // the member is too short to hold its leading count.
  if (egg->species >= QJL_ArcSysGetDataMax(EGG_ARC_MOVES)) return;
  const u32 length = QJL_ArcSysGetDataLength(EGG_ARC_MOVES, egg->species);
  if (length < 2) return;
  u16 *list = (u16 *)QJL_ArcSysReadHeapNew(EGG_ARC_MOVES, egg->species, (HeapID)(heap | HEAPID_TAIL));
  if (!list) return;
  // The first u16 is the count and the moves follow it. A member of 10 bytes has room for (10 - 2)
  // / 2 = 4 moves, so a stored count of 9 is read as 4.
  const u32 count = list[0] < (length - 2) / 2 ? list[0] : (length - 2) / 2;
  for (u32 s = 0; s < EGG_MOVES; s++) {
    const u32 move = Param(first, daycare_egg_sMoveParams[s]);
    for (u32 i = 1; i <= count; i++)
      if (list[i] == move) {
        PushEggVskMove(egg, move);
        break;
      }
  }
  QJL_HeapFree(list);
}

void inheritLvlUpMoves(EggParams *egg, PartyVsk *first, PartyVsk *second) {
  u32 learnset[LEARNSET_ENTRIES];
  QVL_LearnsetLvUpLoad(egg->species, egg->form, learnset);
  for (u32 i = 0; i < LEARNSET_ENTRIES && !LearnsetEntry_IsEnd(learnset[i]); i++) {
    const u32 move = LearnsetEntry_GetMove(learnset[i]);
    // The entry's level is not looked at: a move from the egg's learnset passes at any level once
    // both parents know it.
    if (Knows(first, move) && Knows(second, move)) PushEggVskMove(egg, move);
  }
}

void inheritTmMoves(EggParams *egg, PartyVsk *first, HeapID heap) {
  for (u32 s = 0; s < EGG_MOVES; s++) {
    const u32 move = Param(first, daycare_egg_sMoveParams[s]);
    // An empty move slot skips the whole item walk through the test of move. The walk covers 328
    // to 626 and stops at the first machine that teaches the move and that the egg's species can
    // use.
    for (u32 item = MACHINE_FIRST_ITEM; move && item <= MACHINE_LAST_ITEM; item++) {
      if (QVL_ItemGetTMWazaID(item) != move || !canVskLearnTMItemNumber(heap, egg->species, egg->form, item)) continue;
      PushEggVskMove(egg, move);
      break;
    }
  }
}

// Runs after the other move steps, so no later push can drop this move from a full set.
void diasterLightBallHandler(EggParams *egg, PartyVsk *first, PartyVsk *second) {
  if (egg->species == 172 && (Param(first, DAYCARE_V_ITEM) == ITEM_LIGHT_BALL || Param(second, DAYCARE_V_ITEM) == ITEM_LIGHT_BALL))
    PushEggVskMove(egg, MOVE_LIGHT_BALL);
}

void createEggVsk(EggParams *egg, PartyVsk *out, PlayerInfo *player, u32 metLocation, HeapID heap) {
  // The record starts with random individual values; the loop below overwrites just the inherited
  // ones.
  VoskParty_CreateVsk(out, egg->species, egg->level, egg->trainerId, VSK_IVS_RANDOM, egg->pid);
  VoskParty_SetParam(out, DAYCARE_V_FORM, egg->form);
  VoskParty_SetParam(out, DAYCARE_V_NATURE, egg->nature);
  VoskParty_SetParam(out, DAYCARE_V_EGG_CYCLES, egg->eggCycles);
  if (egg->abilitySlot == 2) VoskParty_SetHiddenAbil(out, egg->species, egg->form);
  for (u32 k = 0; k < EGG_IVS; k++)
    if ((egg->ivFromFirst[k] || egg->ivFromSecond[k]) && IsIvParam(daycare_egg_sIvParams[k]))
      VoskParty_SetParam(out, daycare_egg_sIvParams[k], egg->ivs[k]);
  // All the slots are written, and those beyond moveCount still hold the 0 from clearEggDataBlk.
  for (u32 s = 0; s < EGG_MOVES; s++) VoskParty_SetMove(out, egg->moves[s], s);
  if (player) VoskParty_SetParam(out, DAYCARE_V_TRAINER_NAME, (u64)(uintptr_t)GetPlayerName(player));
  u16 name[VSK_NAME_CHARS];
  VskData_SpeciesName(SPECIES_EGG, name);
  VoskParty_SetParam(out, DAYCARE_V_NICKNAME, (u64)(uintptr_t)name);
  VoskParty_SetupMetData(out, EGG_MET_KIND, player, metLocation, heap);
  VoskParty_SetParam(out, DAYCARE_V_IS_EGG, 1);
  // These come last because they depend on what was set above: PP on the moves, stats on form,
  // nature and individual values.
  VoskParty_PPRecover(out);
  VoskParty_RecalcStats(out);
  VoskParty_Recover(out);
}

}  // namespace

// Adds a move to the egg's set. A move of 0 is ignored and a known move keeps its place. When the
// set is full the oldest move drops out: 1, 2, 3, 4 with 5 pushed becomes 2, 3, 4, 5. Later
// callers therefore win over earlier ones.
void PushEggVskMove(EggParams *egg, u32 move) {
  if (move == 0) return;
  for (u32 i = 0; i < egg->moveCount && i < EGG_MOVES; i++)
    if (egg->moves[i] == move) return;
  if (egg->moveCount < EGG_MOVES) {
    egg->moves[egg->moveCount++] = move;
    return;
  }
  std::memmove(egg->moves, egg->moves + 1, sizeof egg->moves[0] * (EGG_MOVES - 1));
  egg->moves[EGG_MOVES - 1] = move;
}

// Tests one bit in the species' machine fields, 32 machines to a field. Bit 40 is bit 8 of the
// second field; bit 100 is bit 4 of the fourth. A species above 648 or an item that is no machine
// gives FALSE before a field is read.
BOOL canVskLearnTMItemNumber(HeapID, u32 species, u32 form, u32 item) {
  if (species > LAST_PERSONAL_SPECIES || !QVL_ItemIsTMHM(item)) return FALSE;
  const u32 bit = QVL_ItemGetTMBitMask(item);
  const u32 field = PERSONAL_MACHINES + (bit < 96 ? bit / 32 : 3);
  return (QVL_PersonalGetParamSingle(species, form, field) >> (bit % 32)) & 1 ? TRUE : FALSE;
}

void breeding(HeapID heap, PlayerInfo *player, u32 metLocation, PartyVsk *first, PartyVsk *second, PartyVsk *out) {
  // The swaps change this function's own copies of the pointers, so the caller's order is
  // untouched. Both calls must come before a parent is chosen.
  genderSort(&first, &second);
  setGenderlessFirst(&first, &second);
  EggParams egg;
  clearEggDataBlk(&egg);
  PartyVsk *parent = checkSecondVoskelStikrei(first, second);
  getChild(&egg, parent);
  flypruCompute(&egg, parent);
  brothiCompute(&egg, parent);
  draflouthHandler(&egg, parent);
  incenseHandler(&egg, first, second);
  zeroFormData(&egg);
  zhotousHandler(&egg, parent);
  fozoHandler(&egg, parent);
  tyflevraelHandler(&egg, parent);
  getNature(&egg);
  dozuvadirHandler(&egg, first, second);
  abilDecision(&egg, second);
  stikreiAbilFix(&egg, first, second);
  FetchEggBaseHappiness(&egg);
  SetPowerItemInheritedIVs(&egg, first, second);
  SetRandomInheritedIVs(&egg);
  makeIVSet(&egg, first, second);
  getEggIDSet(&egg, player);
  rerollEggPID(&egg);
  shinyBreedHandler(&egg, first, second);
  // The order of the move steps sets their priority: moves learned at level 1 go in first and are
  // the first to drop out when more than four are pushed.
  levelMoves(&egg);
  inheritEggMoves(&egg, first, heap);
  inheritLvlUpMoves(&egg, first, second);
  inheritTmMoves(&egg, first, heap);
  diasterLightBallHandler(&egg, first, second);
  createEggVsk(&egg, out, player, metLocation, heap);
}

}  // namespace QZ_NS
