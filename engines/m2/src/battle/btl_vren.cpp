// Battle creatures: one record per party member of every client, made from
// its party record when the battle parties are built. Numbers that come
// from outside (party records, ROM tables, action words) are bounded where
// they index: stat ids outside 1-7, counters from 5, slots from 4 and
// condition ids from 36 are refused (a condition read past the 36 is not in
// force), and a type above 17 reads 17.
#include "m2/btl_vren.h"

#include <cstddef>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/btl_condition.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// The four hide states of the two-turn moves, as condition flag numbers.
QZ_MACHDATA static u8 sSemiInvulnFlags[4];
QZ_ASSET(QZ_GAME_CODE, "btl_vren_sSemiInvulnFlags", sSemiInvulnFlags, "u8")

namespace {

// The P_ numbers select party record parameters; moves, PP, PP ups and maximum PP take four
// numbers in a row, so slot 2's PP is 58 + 2 = 60. BITS_FORM and the three BIT_ values share
// statusBits: the low five bits hold a form and bits 5 to 7 are flags.
enum : u32 {
  P_SPECIES = 5,
  P_ITEM = 6,
  P_EXP = 8,
  P_ABILITY = 10,
  P_MOVE = 54,
  P_PP = 58,
  P_PP_UPS = 62,
  P_MAX_PP = 66,
  P_EGG = 76,
  P_FORM = 111,
  P_BALL = 152,
  P_LEVEL = 158,
  P_HP = 160,
  P_MAX_HP = 161,
  P_ATTACK = 162,
  P_DEFENSE = 163,
  P_SPEED = 164,
  P_SP_ATTACK = 165,
  P_SP_DEFENSE = 166,
  P_TYPE_1 = 174,
  P_TYPE_2 = 175,
  PERSONAL_BASE_ATTACK = 1,
  PERSONAL_WEIGHT = 38,
  BITS_FORM = 0x1F,
  BIT_TRANSFORMED = 1u << 5,
  BIT_DISGUISED = 1u << 6,
  BIT_APPEARED = 1u << 7,
  ITEM_MAX = 638,
  VREN_LEVEL_MAX = 100,
  CRIT_STAGE_MAX = 4,
  BALL_DEFAULT = 4,
  ABILITY_EARLY_BIRD = 48,
  SPECIES_FORM_CLEARED = 492,
  FIELD_WONDER_ROOM = 6,
  TRANSFORM_PP = 5,
  FIRST_MOVE_CONDITION = COND_CONFUSION,
};

// Without a party record reads give 0 and Put drops its writes, so the callers need no test of
// their own.
u32 Get(PartyVsk *source, u32 p) { return source ? VoskParty_GetParam(source, p, nullptr) : 0; }
void Put(PartyVsk *source, u32 p, u32 value) {
  if (source) VoskParty_SetParam(source, p, &value);
}
u32 BoundType(u32 type) { return type > BTL_TYPE_NONE ? (u32)BTL_TYPE_NONE : type; }
bool ValidStat(u32 stat) { return stat >= STAT_ATTACK && stat <= STAT_EVASION; }
bool InForce(const BattleVren *v, u32 c) { return c < BTL_CONDITIONS && !Condition_IsNull(v->conditions[c]); }
// The counter goes with the condition word, so that a later condition in the same place starts
// from 0.
void ZeroCondition(BattleVren *v, u32 c) {
  if (c >= BTL_CONDITIONS) return;
  v->conditions[c] = 0;
  v->conditionCounters[c] = 0;
}

// Under Wonder Room defense and special defense trade places.
u32 BattleVren_ApplyWonderRoom(u32 value) {
  if (!IsFieldEffectActive(FIELD_WONDER_ROOM)) return value;
  if (value == BVAL_DEFENSE) return BVAL_SP_DEFENSE;
  if (value == BVAL_SP_DEFENSE) return BVAL_DEFENSE;
  return value;
}
u16 *RawStatPtr(BattleVren *v, u32 value) {
  switch (value) {
  case BVAL_ATTACK: return &v->attack;
  case BVAL_DEFENSE: return &v->defense;
  case BVAL_SP_ATTACK: return &v->spAttack;
  case BVAL_SP_DEFENSE: return &v->spDefense;
  case BVAL_SPEED: return &v->speed;
  default: return nullptr;
  }
}
u32 RawStat(const BattleVren *v, u32 value) {
  const u16 *p = RawStatPtr(const_cast<BattleVren *>(v), value);
  return p ? *p : 0;
}


// Clears the low four bits, which tell whether the move was used. Bit 0x10 survives, because
// Move_SetUsed relies on it to count a slot in usedMoveKinds once.
void MoveWork_ClearUsedFlags(VrenMoveSlot *slot) {
  slot->orgUsed &= 0xF0;
  slot->used &= 0xF0;
}
// A slot holds its move twice: the org fields are the stored move, the others the one in play.
// Setting linked makes the two follow each other again. The used byte keeps its own 0x10 bit and
// takes the low bits from the stored side: 0x10 with a stored 0x01 gives 0x11.
void CopyStoredToSurface(VrenMoveSlot *slot) {
  slot->move = slot->orgMove;
  slot->pp = slot->orgPP;
  slot->maxPP = slot->orgMaxPP;
  slot->ppUps = slot->orgPPUps;
  slot->used = (u8)((slot->used & 0x10) | (slot->orgUsed & 0x0F));
  slot->linked = 1;
}
// Refreshes the stored half only; callers decide whether the move in play follows. A different
// move in the slot loses the old one's used mark.
void MoveCore_LoadFromSrc(VrenMoveSlot *slot, PartyVsk *source, u32 i) {
  const u16 move = (u16)Get(source, P_MOVE + i);
  if (move != slot->orgMove) slot->orgUsed = 0;
  slot->orgMove = move;
  slot->orgPP = (u8)Get(source, P_PP + i);
  slot->orgMaxPP = (u8)Get(source, P_MAX_PP + i);
  slot->orgPPUps = (u8)Get(source, P_PP_UPS + i);
}
u8 CountSurfaceMoves(const BattleVren *v) {
  u8 n = 0;
  for (const VrenMoveSlot &m : v->moves)
    if (m.move) n++;
  return n;
}
// A move's id, PP cap and full PP; move data gives the maximum.
void MoveCore_UpdateNumber(u16 *move, u8 *pp, u8 *maxPP, u8 *used, u16 id, u32 cap) {
  *move = id;
  *used = 0;
  // The cap can only lower the maximum: 15 PP with a cap of 5 gives 5, 1 PP stays 1, and a cap of
  // 0 means none. An empty move gets no PP.
  u32 max = id ? QVL_MoveGetMaxPP(id, 0) : 0;
  if (cap && cap < max) max = cap;
  *maxPP = (u8)max;
  *pp = (u8)max;
}

// Without all, the conditions numbered below confusion stay in force, the major statuses among
// them.
void ClearMoveStatusWork(BattleVren *v, BOOL all) {
  for (u32 c = all ? 0u : (u32)FIRST_MOVE_CONDITION; c < BTL_CONDITIONS; c++) ZeroCondition(v, c);
}
void ClearCounter(BattleVren *v) { std::memset(v->counters, 0, sizeof v->counters); }
void BattleVren_ClearDamageRecords(BattleVren *v) {
  std::memset(v->damageRecords, 0, sizeof v->damageRecords);
  std::memset(v->damageRecordCounts, 0, sizeof v->damageRecordCounts);
}
void ClearPrevMoves(BattleVren *v) {
  v->prevMove = 0;
  v->prevSelectedMove = 0;
  v->prevMoveType = BTL_TYPE_NONE;
  v->consecutiveCount = 0;
}
void CureDependentCondition(BattleVren *v, u32 c) {
  if (c == COND_SLEEP) ZeroCondition(v, COND_NIGHTMARE);
}
// A nightmare lasts only while its sleep does.
void CureMajorStatus(BattleVren *v) {
  for (u32 c = COND_PARALYSIS; c <= COND_POISON; c++) {
    if (!InForce(v, c)) continue;
    ZeroCondition(v, c);
    CureDependentCondition(v, c);
  }
}
// A suppressed ability counts as not there, even though the field still holds it.
bool CheckEffectiveAbility(const BattleVren *v, u32 ability) {
  return v->ability == ability && !InForce(v, COND_ABILITY_SUPPRESSED);
}
// The creature and its party record change form together, so values read back from the record
// afterwards match.
void SetForm(BattleVren *v, u32 form) {
  v->form = (u8)form;
  if (v->srcData) VoskParty_ChangeForme(v->srcData, form);
}

} // namespace

// Maximum HP and the five stats straight from the party record, in the
// record's order of the level-up gains.
void BattleVren_GetSrcStats(PartyVsk *source, u16 out[6]) {
  const u8 kParams[6] = {P_MAX_HP, P_ATTACK, P_DEFENSE, P_SP_ATTACK, P_SP_DEFENSE, P_SPEED};
  // BattleVren_AddExp subtracts and assigns these entries by index, from 0 for maximum HP to 5 for
  // speed, so the order must not change.
  for (u32 i = 0; i < 6; i++) out[i] = (u16)Get(source, kParams[i]);
}

// ---------------------------------------------------------------- creation

void GetNumMoves(BattleVren *creature, PartyVsk *source) {
  // Every slot is loaded from the record and linked, which also drops any temporary move it held.
  for (u32 i = 0; i < BTL_MOVE_SLOTS; i++) {
    VrenMoveSlot &m = creature->moves[i];
    MoveWork_ClearUsedFlags(&m);
    MoveCore_LoadFromSrc(&m, source, i);
    CopyStoredToSurface(&m);
  }
  creature->moveCount = CountSurfaceMoves(creature);
}

void setupBySrcDataBase(BattleVren *creature, PartyVsk *source, BOOL withTypes) {
  if (withTypes) {
    creature->type1 = (u8)BoundType(Get(source, P_TYPE_1));
    creature->type2 = (u8)BoundType(Get(source, P_TYPE_2));
  }
  creature->sex = (u8)(source ? VoskParty_GetSex(source) : 0);
  creature->attack = (u16)Get(source, P_ATTACK);
  creature->defense = (u16)Get(source, P_DEFENSE);
  creature->spAttack = (u16)Get(source, P_SP_ATTACK);
  creature->spDefense = (u16)Get(source, P_SP_DEFENSE);
  creature->speed = (u16)Get(source, P_SPEED);
}

// With withHP FALSE the creature's current HP stands, as the paths that undo a transformation or
// prepare a switch-in need. The withAbility switch also decides whether the types are read again.
void setupBySrcData(BattleVren *creature, PartyVsk *source, BOOL withHP, BOOL withAbility) {
  if (withHP) {
    creature->hp = (u16)Get(source, P_HP);
    creature->maxHP = (u16)Get(source, P_MAX_HP);
  }
  creature->exp = Get(source, P_EXP);
  setupBySrcDataBase(creature, source, withAbility);
  if (withAbility) creature->ability = (u16)Get(source, P_ABILITY);
  creature->form = (u8)Get(source, P_FORM);
  // The weight depends on the form, so this has to follow the line that reads it.
  SetWeight(creature, QVL_PersonalGetParamSingle(creature->species, creature->form, PERSONAL_WEIGHT));
}

BattleVren *BattleVren_Create(PartyVsk *source, u8 id, HeapID heap) {
  BattleVren *v = (BattleVren *)QJL_HeapAlloc(heap, sizeof(BattleVren), TRUE);
  v->srcData = source;
  v->vrenId = id;
  v->species = (u16)Get(source, P_SPECIES);
  v->hp = (u16)Get(source, P_HP);
  v->maxHP = (u16)Get(source, P_MAX_HP);
  const u32 item = Get(source, P_ITEM);
  // An item number above 638 is taken as no item.
  v->heldItem = (u16)(item > ITEM_MAX ? 0 : item);
  v->form = (u8)Get(source, P_FORM);
  // The low bits remember the form at creation; ClearLeaving and BattleVren_WriteToSrc go back to
  // it.
  v->statusBits = (u8)(v->form & BITS_FORM);
  v->ability = (u16)Get(source, P_ABILITY);
  // Kept apart from ability, which can change in battle, so that leaving the field can restore it.
  v->creationAbility = v->ability;
  v->level = (u8)Get(source, P_LEVEL);
  v->baseAttack = (u8)QVL_PersonalGetParamSingle(v->species, v->form, PERSONAL_BASE_ATTACK);
  setupBySrcData(v, source, TRUE, TRUE);
  GetNumMoves(v, source);
  v->usedMoveKinds = 0;
  InitStatStages(v);
  ClearMoveStatusWork(v, TRUE);
  const u32 status = source ? GetStatusCond(source) : 0;
  // Must follow the clearing above, which would wipe it. Only codes from paralysis to poison are
  // taken over from the record; anything else leaves the creature healthy.
  if (status >= COND_PARALYSIS && status <= COND_POISON) v->conditions[status] = BtlCalc_MakeStatusCondition(status);
  v->appearTurn = BTL_APPEAR_TURN_NONE;
  v->turnsOnField = 0;
  ClearPrevMoves(v);
  ComboMove_ClearParam(v);
  return v;
}

// Frees the battle record alone; the party record it points to is left to its owner.
void BattleVren_Delete(BattleVren *creature) { QJL_HeapFree(creature); }
void BattleVren_SetSrcData(BattleVren *creature, PartyVsk *source) { creature->srcData = source; }

void BattleVren_ReloadMoves(BattleVren *creature) {
  for (u32 i = 0; i < BTL_MOVE_SLOTS; i++) {
    VrenMoveSlot &m = creature->moves[i];
    MoveCore_LoadFromSrc(&m, creature->srcData, i);
    // An unlinked slot keeps its temporary move, and only the stored half behind it is refreshed.
    if (m.linked) CopyStoredToSurface(&m);
  }
  creature->moveCount = CountSurfaceMoves(creature);
}

void BattleVren_ReloadSrcData(BattleVren *creature) {
  if (TransformCheck(creature)) {
    // While transformed, the stats, types and moves in play come from the model, so only the
    // stored moves are read again.
    for (u32 i = 0; i < BTL_MOVE_SLOTS; i++) MoveCore_LoadFromSrc(&creature->moves[i], creature->srcData, i);
    return;
  }
  creature->exp = Get(creature->srcData, P_EXP);
  setupBySrcData(creature, creature->srcData, TRUE, TRUE);
  BattleVren_ReloadMoves(creature);
}

// This updates the party record, not the creature's own fields; a caller that needs the new stats
// must read them back.
void BattleVren_RecalcStats(BattleVren *creature) {
  if (creature->srcData) VoskParty_RecalcStats(creature->srcData);
}

// ---------------------------------------------------------------- reading

s32 GetBattleVrenStat(const BattleVren *creature, u32 value) {
  if (!creature) return 0;
  value = BattleVren_ApplyWonderRoom(value);
  // The stage numbers start one above their place in statStages, hence the - 1. Accuracy and
  // evasion take the same way as the five stats.
  if (value >= BVAL_ATTACK_STAGE && value <= BVAL_EVASION_STAGE) return creature->statStages[value - 1];
  if (value >= BVAL_ATTACK && value <= BVAL_SPEED)
    return (s32)GetBoostFromStatStage(RawBattleVrenStat(creature, value), (u32)creature->statStages[value - BVAL_ATTACK]);
  switch (value) {
  case BVAL_HP: return creature->hp;
  case BVAL_MAX_HP: return creature->maxHP;
  case BVAL_LEVEL: return creature->level;
  case BVAL_ABILITY_RAW: return creature->ability;
  // Reads as 0 while the ability is suppressed, whereas BVAL_ABILITY_RAW still gives the held one.
  case BVAL_ABILITY: return InForce(creature, COND_ABILITY_SUPPRESSED) ? 0 : creature->ability;
  case BVAL_SEX: return creature->sex;
  case BVAL_FORM: return creature->form;
  case BVAL_EXP: return (s32)creature->exp;
  case BVAL_BASE_ATTACK: return creature->baseAttack;
  default: return 0;
  }
}

u32 RawBattleVrenStat(const BattleVren *creature, u32 value) {
  if (!creature) return 0;
  value = BattleVren_ApplyWonderRoom(value);
  if (value >= BVAL_ATTACK && value <= BVAL_SPEED) return RawStat(creature, value);
  // These two have no plain stat behind them, so their unboosted value is the neutral stage.
  if (value == BVAL_ACCURACY_STAGE || value == BVAL_EVASION_STAGE) return BTL_STAGE_NEUTRAL;
  return (u32)GetBattleVrenStat(creature, value);
}

void SetBaseStatus(BattleVren *creature, u32 value, u32 stat) {
  u16 *p = RawStatPtr(creature, BattleVren_ApplyWonderRoom(value));
  if (p) *p = (u16)stat;
}

// A critical hit ignores the attacker's lowered and the defender's raised stages.
u32 CritAtkDefLevel(const BattleVren *creature, u32 value) {
  const u32 exchanged = BattleVren_ApplyWonderRoom(value);
  // Values other than the two attacks and two defences have nothing to ignore and are read with
  // their stages.
  if (exchanged < BVAL_ATTACK || exchanged > BVAL_SP_DEFENSE) return (u32)GetBattleVrenStat(creature, value);
  const s8 stage = creature->statStages[exchanged - BVAL_ATTACK];
  const bool offence = exchanged == BVAL_ATTACK || exchanged == BVAL_SP_ATTACK;
  // An attack stage above neutral still counts, as does a defence stage below it; both favour the
  // attacker. Only the other two cases fall back to the unboosted stat.
  if (offence ? stage < (s8)BTL_STAGE_NEUTRAL : stage > (s8)BTL_STAGE_NEUTRAL) return RawBattleVrenStat(creature, value);
  return (u32)GetBattleVrenStat(creature, value);
}

// This reader and those for species, held item, illusion and party data accept a null creature;
// the plain getters among them need a real one.
u8 GetVrenID(const BattleVren *creature) { return creature ? creature->vrenId : (u8)BTL_VREN_NONE; }
u16 GetBattleVrenSpecies(const BattleVren *creature) { return creature ? creature->species : (u16)0; }
u32 GetBattleVrenMoveCount(const BattleVren *creature) { return creature->moveCount; }
u32 BattleVren_GetUsedMoveKindCount(const BattleVren *creature) { return creature->usedMoveKinds; }
u16 GetBattleVrenHeldItem(const BattleVren *creature) { return creature ? creature->heldItem : (u16)0; }
u16 GetConsumedItem(const BattleVren *creature) { return creature->consumedItem; }
u16 GetBattleVrenWeight(const BattleVren *creature) { return creature->weight; }
u32 BattleVren_GetTurnsOnField(const BattleVren *creature) { return creature->turnsOnField; }
u32 GetConsecutiveMoveCount(const BattleVren *creature) { return creature->consecutiveCount; }
u16 GetPreviousMoveID(const BattleVren *creature) { return creature->prevMove; }
u16 GetPreviousMoveUsed(const BattleVren *creature) { return creature->prevSelectedMove; }
u32 BattleVren_GetPrevMoveType(const BattleVren *creature) { return creature->prevMoveType; }
u32 GetPrevTargetPos(const BattleVren *creature) { return creature->prevTargetPos; }
BOOL BattleVren_HasAppeared(const BattleVren *creature) { return (creature->statusBits & BIT_APPEARED) != 0; }
BOOL TransformCheck(const BattleVren *creature) { return (creature->statusBits & BIT_TRANSFORMED) != 0; }
BOOL IsIllusionEnabled(const BattleVren *creature) { return creature && (creature->statusBits & BIT_DISGUISED) != 0; }
PartyVsk *GetSrcData(const BattleVren *creature) { return creature ? creature->srcData : nullptr; }
PartyVsk *BattleVren_GetViewSrcData(const BattleVren *creature) {
  if (!creature) return nullptr;
  // The disguise is shown only when both its flag and its pointer are set; otherwise the
  // creature's own record is used.
  return creature->disguiseData && IsIllusionEnabled(creature) ? creature->disguiseData : creature->srcData;
}
u16 BattleVren_GetSubstituteHP(const BattleVren *creature) { return creature->substituteHP; }
u32 BattleVren_GetConditionTurnCount(const BattleVren *creature, u32 condition) {
  return condition < BTL_CONDITIONS ? creature->conditionCounters[condition] : 0;
}
u32 GetConditionContinuationParam(const BattleVren *creature, u32 condition) {
  return condition < BTL_CONDITIONS ? creature->conditions[condition] : 0;
}
u32 GetConditionCount(const BattleVren *creature, u32 counter) {
  return counter < BTL_COUNTERS ? creature->counters[counter] : 0;
}
BOOL IsVrenFullHP(const BattleVren *creature) { return creature->hp == creature->maxHP; }
BOOL IsFainted(const BattleVren *creature) { return creature->hp == 0; }
// An egg can't battle even with HP. A creature without a party record reads 0 for the egg
// parameter and is judged by HP alone.
BOOL CanVoskelBattle(const BattleVren *creature) { return !Get(creature->srcData, P_EGG) && creature->hp > 0; }

// The HP left as a percentage with 12 fraction bits, rounded half away from zero.
u32 GetHPRatio(const BattleVren *creature) {
  if (creature->maxHP == 0) return 0;
  // Needs 64 bits: 65535 * 100 * 4096 is about 26.8 billion, far above what a u32 holds.
  const u64 scaled = (u64)creature->hp * 100 * 4096;
  // Adding half the divisor rounds to nearest: 2 of 3 HP gives (819200 + 1) / 3 = 273067, or about
  // 66.67 percent.
  return (u32)((scaled + creature->maxHP / 2) / creature->maxHP);
}

// At most one major status is in force, since SetMoveCondition clears the old one first, so the
// first one found is the answer.
u32 GetBattleVrenStatus(const BattleVren *creature) {
  for (u32 c = COND_PARALYSIS; c <= COND_POISON; c++)
    if (InForce(creature, c)) return c;
  return STATUS_NONE;
}
BOOL CheckCondition(const BattleVren *creature, u32 condition) { return InForce(creature, condition); }
// What comes back depends on the kind in the word's low three bits: the parameter for a condition
// that counts turns, a creature's id for the two kinds tied to a creature, and 0 for the rest or
// for a condition not in force.
u32 GetDisabledMove(const BattleVren *creature, u32 condition) {
  const u32 v = GetConditionContinuationParam(creature, condition);
  switch (v & 7) {
  case COND_KIND_TURNS: return Condition_GetParam(v);
  case COND_KIND_VREN:
  case COND_KIND_VREN_TURNS: return Condition_GetVrenID(v);
  default: return 0;
  }
}
BOOL GetTurnFlag(const BattleVren *creature, u32 flag) { return flag < 16 && (creature->turnFlags >> flag & 1); }
BOOL GetAdditionalConditionFlag(const BattleVren *creature, u32 flag) {
  return flag < 16 && (creature->conditionFlags >> flag & 1);
}
// The table's order decides which flag is answered if more than one is set.
u32 BattleVren_GetSemiInvulnFlag(const BattleVren *creature) {
  for (u8 flag : sSemiInvulnFlags)
    if (GetAdditionalConditionFlag(creature, flag)) return flag;
  return BTL_CONDFLAG_NONE;
}
BOOL IsSemiInvulnMove(const BattleVren *creature) { return BattleVren_GetSemiInvulnFlag(creature) != BTL_CONDFLAG_NONE; }
// The sky-carry counter holds the held creature's id + 1.
u8 BtlFlow_GetSkyDropTarget(const BattleVren *creature) {
  const u32 held = creature->counters[COUNTER_SKY_DROP_TARGET];
  return held == 0 || held > BTL_VRENS ? (u8)BTL_VREN_NONE : (u8)(held - 1);
}

// ---------------------------------------------------------------- types

void splitTypeCore(const BattleVren *creature, u8 *type1, u8 *type2) {
  u32 t1 = BoundType(creature->type1), t2 = BoundType(creature->type2);
  // Roost removes the Flying type for as long as the condition lasts, without touching the stored
  // types.
  if (InForce(creature, COND_ROOST)) {
    if (t1 == BTL_TYPE_FLYING) t1 = BTL_TYPE_NONE;
    if (t2 == BTL_TYPE_FLYING) t2 = BTL_TYPE_NONE;
  }
  // A missing type takes the other's value, so a single-typed creature reports its type twice.
  // Under Roost, Fire and Flying becomes Fire and Fire, while pure Flying has nothing left and
  // becomes Normal.
  if (t1 == BTL_TYPE_NONE && t2 == BTL_TYPE_NONE) t1 = t2 = BTL_TYPE_NORMAL;
  else if (t1 == BTL_TYPE_NONE) t1 = t2;
  else if (t2 == BTL_TYPE_NONE) t2 = t1;
  *type1 = (u8)t1;
  *type2 = (u8)t2;
}
u16 GetVoskType(const BattleVren *creature) {
  u8 t1, t2;
  splitTypeCore(creature, &t1, &t2);
  return VoskTypePair_Make(t1, t2);
}
// The empty type is turned away first, so asking for it is FALSE for every creature.
BOOL DoesVrenHaveType(const BattleVren *creature, u32 type) {
  return type != BTL_TYPE_NONE && VoskTypePair_IsMatch(GetVoskType(creature), type);
}
void ChangeVoskType(BattleVren *creature, u16 pair) {
  creature->type1 = (u8)VoskTypePair_GetType1(pair);
  creature->type2 = (u8)VoskTypePair_GetType2(pair);
}
void ChangeAbility(BattleVren *creature, u32 ability) { creature->ability = (u16)ability; }

// ---------------------------------------------------------------- moves

u16 MoveGetID(const BattleVren *creature, u32 slot) { return slot < BTL_MOVE_SLOTS ? creature->moves[slot].move : (u16)0; }
u16 BattleVren_GetOrgMoveID(const BattleVren *creature, u32 slot) {
  return slot < BTL_MOVE_SLOTS ? creature->moves[slot].orgMove : (u16)0;
}
u16 BattleVren_GetMoveInfo(const BattleVren *creature, u32 slot, u8 *pp, u8 *maxPP) {
  // Both outputs are written even for a bad slot, so the caller can read them without testing the
  // result.
  if (slot >= BTL_MOVE_SLOTS) {
    *pp = *maxPP = 0;
    return 0;
  }
  *pp = creature->moves[slot].pp;
  *maxPP = creature->moves[slot].maxPP;
  return creature->moves[slot].move;
}
u32 GetMovePP(const BattleVren *creature, u32 slot) {
  // The slot must also lie below moveCount, which counts filled slots; this relies on the moves
  // being packed from slot 0.
  return slot < creature->moveCount && slot < BTL_MOVE_SLOTS ? creature->moves[slot].pp : 0;
}
u32 GetMovePPUsed(const BattleVren *creature, u32 slot) {
  if (slot >= BTL_MOVE_SLOTS) return 0;
  const VrenMoveSlot &m = creature->moves[slot];
  // A current PP above the maximum gives 0 instead of wrapping round.
  return m.maxPP > m.pp ? (u32)(m.maxPP - m.pp) : 0;
}
u32 BattleVren_GetOrgMovePPUsed(const BattleVren *creature, u32 slot) {
  if (slot >= BTL_MOVE_SLOTS) return 0;
  const VrenMoveSlot &m = creature->moves[slot];
  return m.orgMaxPP > m.orgPP ? (u32)(m.orgMaxPP - m.orgPP) : 0;
}
u32 BattleVren_GetPPOfMove(const BattleVren *creature, u16 move) {
  const u32 slot = BattleVren_FindMoveSlot(creature, move);
  return slot < BTL_MOVE_SLOTS ? creature->moves[slot].pp : 0;
}
// Counts up to the first empty stored slot, unlike CountSurfaceMoves, which looks at all slots.
u32 BattleVren_GetOrgMoveCount(const BattleVren *creature) {
  u32 n = 0;
  while (n < BTL_MOVE_SLOTS && creature->moves[n].orgMove) n++;
  return n;
}
u32 CountUsedMoves(const BattleVren *creature) {
  u32 n = 0;
  for (u32 i = 0; i < creature->moveCount && i < BTL_MOVE_SLOTS; i++)
    if (creature->moves[i].used & 0x0F) n++;
  return n;
}
BOOL CheckIfMoveWasUsed(const BattleVren *creature, u32 slot) {
  return slot < BTL_MOVE_SLOTS && (creature->moves[slot].used & 0x0F) != 0;
}
BOOL MoveIsUsable(const BattleVren *creature, u16 move) { return BattleVren_FindMoveSlot(creature, move) < BTL_MOVE_SLOTS; }
u32 BattleVren_FindMoveSlot(const BattleVren *creature, u16 move) {
  // Id 0 marks an empty slot and must not match one. BTL_MOVE_SLOTS is the answer for not found,
  // so callers compare with it before indexing.
  if (move == 0) return BTL_MOVE_SLOTS;
  for (u32 i = 0; i < BTL_MOVE_SLOTS; i++)
    if (creature->moves[i].move == move) return i;
  return BTL_MOVE_SLOTS;
}
BOOL Move_IsPPFull(const BattleVren *creature, u32 slot, BOOL stored) {
  if (slot >= BTL_MOVE_SLOTS) return FALSE;
  const VrenMoveSlot &m = creature->moves[slot];
  // An empty slot has 0 of 0 PP but doesn't count as full, because the move id is tested too.
  return stored ? m.orgMove && m.orgPP == m.orgMaxPP : m.move && m.pp == m.maxPP;
}

void Move_DecrementPP(BattleVren *creature, u32 slot, u32 amount) {
  if (slot >= BTL_MOVE_SLOTS) return;
  VrenMoveSlot &m = creature->moves[slot];
  // Stops at 0: taking 5 from 3 PP leaves none.
  m.pp = (u8)(amount < m.pp ? m.pp - amount : 0);
  // A temporary move spends its own PP; the stored move behind it and the party record are left
  // alone.
  if (!m.linked) return;
  m.orgPP = m.pp;
  Put(creature->srcData, P_PP + slot, m.orgPP);
}
void Move_DecrementPP_Org(BattleVren *creature, u32 slot, u32 amount) {
  // For a linked slot the stored PP follows the move in play, which Move_DecrementPP handles, so
  // only unlinked slots are charged here.
  if (slot >= BTL_MOVE_SLOTS || creature->moves[slot].linked) return;
  VrenMoveSlot &m = creature->moves[slot];
  m.orgPP = (u8)(amount < m.orgPP ? m.orgPP - amount : 0);
  Put(creature->srcData, P_PP + slot, m.orgPP);
}
// Returns the slot's move even if the PP was already full. The party record isn't written at this
// point; SetMovesAndPP carries the stored PP over.
u16 Move_IncrementPP(BattleVren *creature, u32 slot, u32 amount) {
  if (slot >= BTL_MOVE_SLOTS) return 0;
  VrenMoveSlot &m = creature->moves[slot];
  const u32 pp = m.pp + amount;
  m.pp = (u8)(pp < m.maxPP ? pp : m.maxPP);
  if (m.linked) m.orgPP = m.pp;
  return m.move;
}
u16 Move_IncrementPP_Org(BattleVren *creature, u32 slot, u32 amount) {
  if (slot >= BTL_MOVE_SLOTS) return 0;
  VrenMoveSlot &m = creature->moves[slot];
  const u32 pp = m.orgPP + amount;
  m.orgPP = (u8)(pp < m.orgMaxPP ? pp : m.orgMaxPP);
  // In a linked slot the move in play must show the same PP as the stored one.
  if (m.linked) m.pp = m.orgPP;
  return m.orgMove;
}
void Move_SetUsed(BattleVren *creature, u32 slot) {
  if (slot >= BTL_MOVE_SLOTS) return;
  VrenMoveSlot &m = creature->moves[slot];
  // Bit 0x10 outlives ClearUsedMoveFlag. A first use turns 0 into 0x11 and raises usedMoveKinds;
  // after the low bits are cleared, a second use sets 0x11 again without counting.
  if (!(m.used & 0x10)) {
    m.used |= 0x10;
    creature->usedMoveKinds++;
  }
  m.used = (u8)((m.used & 0xF0) | 1);
  if (m.linked) m.orgUsed = m.used;
}
// Answers TRUE when the move in play changed. A permanent change behind a temporary move alters
// only the stored half and so answers FALSE.
BOOL Move_UpdateID(BattleVren *creature, u32 slot, u16 move, u32 ppCap, BOOL permanent) {
  if (slot >= BTL_MOVE_SLOTS) return FALSE;
  VrenMoveSlot &m = creature->moves[slot];
  if (permanent) {
    MoveCore_UpdateNumber(&m.orgMove, &m.orgPP, &m.orgMaxPP, &m.orgUsed, move, ppCap);
    if (!m.linked) return FALSE;
    CopyStoredToSurface(&m);
    // CopyStoredToSurface keeps the old 0x10 bit. Overwriting it with the freshly cleared byte
    // lets the new move count as another kind when it is used.
    m.used = m.orgUsed;
    return TRUE;
  }
  MoveCore_UpdateNumber(&m.move, &m.pp, &m.maxPP, &m.used, move, ppCap);
  // Unlinking shields the stored move: PP spent on the temporary one no longer reaches it.
  m.linked = 0;
  return TRUE;
}
// Puts the stored moves back into play in all slots, which ends temporary replacements and links
// the slots again.
void MoveWork_ClearSurface(BattleVren *creature) {
  for (VrenMoveSlot &m : creature->moves) CopyStoredToSurface(&m);
  creature->moveCount = CountSurfaceMoves(creature);
}
void ClearUsedMoveFlag(BattleVren *creature) {
  for (VrenMoveSlot &m : creature->moves) MoveWork_ClearUsedFlags(&m);
  ClearPrevMoves(creature);
}
void BattleVren_CopyMoves(const BattleVren *source, BattleVren *destination) {
  // Whole slots are copied, so the stored halves, link state and used marks go along too.
  std::memcpy(destination->moves, source->moves, sizeof destination->moves);
  destination->moveCount = source->moveCount;
}
// Writes the stored moves, not those in play, so a temporary move doesn't reach the party record.
void SetMovesAndPP(BattleVren *creature) {
  for (u32 i = 0; i < BTL_MOVE_SLOTS; i++) {
    const VrenMoveSlot &m = creature->moves[i];
    Put(creature->srcData, P_MOVE + i, m.orgMove);
    Put(creature->srcData, P_PP + i, m.orgPP);
    Put(creature->srcData, P_PP_UPS + i, m.orgPPUps);
  }
}

// ---------------------------------------------------------------- changing

void HPSub(BattleVren *creature, u32 amount) { creature->hp = (u16)(amount < creature->hp ? creature->hp - amount : 0); }
void HPAdd(BattleVren *creature, u32 amount) {
  const u32 room = creature->maxHP > creature->hp ? (u32)(creature->maxHP - creature->hp) : 0;
  // Comparing with the room left avoids overflowing 16 bits: 90 of 100 HP plus 30 has room for 10
  // and ends at 100.
  creature->hp = (u16)(amount < room ? creature->hp + amount : creature->maxHP);
}
void HPZero(BattleVren *creature) { creature->hp = 0; }
void SetItem(BattleVren *creature, u16 item) { creature->heldItem = item; }
void ConsumeItem(BattleVren *creature, u16 item) {
  creature->consumedItem = item;
  creature->heldItem = 0;
}
void ClearConsumedItem(BattleVren *creature) { creature->consumedItem = 0; }
// A weight of 0 is stored as 1, so readers don't meet a zero.
void SetWeight(BattleVren *creature, u32 weight) { creature->weight = (u16)(weight ? weight : 1); }

void ChangeForm(BattleVren *creature, u32 form) {
  // The record has to change form before the next line, which reads types and stats back from it.
  SetForm(creature, form);
  setupBySrcDataBase(creature, creature->srcData, TRUE);
  if (creature->species == SPECIES_FORM_CLEARED && form == 0) {
    // For this species form 0 also becomes the remembered form; otherwise leaving the field would
    // bring the earlier one back.
    creature->statusBits &= (u8)~BITS_FORM;
    creature->ability = (u16)Get(creature->srcData, P_ABILITY);
  }
}
void BattleVren_SetCaughtBall(BattleVren *creature, u16 item) {
  const u32 ball = QVL_ItemGetVrensBallID(item);
  Put(creature->srcData, P_BALL, ball ? ball : (u32)BALL_DEFAULT);
}

void BattleVren_SetTurnFlag(BattleVren *creature, u32 flag) {
  if (flag < 16) creature->turnFlags = (u16)(creature->turnFlags | 1u << flag);
}
void BattleVren_ClearTurnFlag(BattleVren *creature, u32 flag) {
  if (flag < 16) creature->turnFlags = (u16)(creature->turnFlags & ~(1u << flag));
}
void BattleVren_SetConditionFlag(BattleVren *creature, u32 flag) {
  if (flag < 16) creature->conditionFlags = (u16)(creature->conditionFlags | 1u << flag);
}
void BattleVren_ClearConditionFlag(BattleVren *creature, u32 flag) {
  if (flag < 16) creature->conditionFlags = (u16)(creature->conditionFlags & ~(1u << flag));
}
void COUNTER_Set(BattleVren *creature, u32 counter, u32 value) {
  if (counter < BTL_COUNTERS) creature->counters[counter] = (u8)value;
}

// Only the pointer is kept, so the disguise's party record must outlive the disguise.
void SetIllusionDisguise(BattleVren *creature, PartyVsk *disguise) {
  creature->disguiseData = disguise;
  creature->statusBits |= BIT_DISGUISED;
}
void BattleVren_ResetIllusion(BattleVren *creature) {
  creature->disguiseData = nullptr;
  creature->statusBits &= (u8)~BIT_DISGUISED;
}
void IllusionBreak(BattleVren *creature) { BattleVren_ResetIllusion(creature); }

void BattleVren_SetSubstituteHP(BattleVren *creature, u32 hp) {
  creature->substituteHP = (u16)hp;
  // Putting up a substitute also frees the creature from a binding move.
  ZeroCondition(creature, COND_BIND);
}
BOOL IsSubstituteActive(const BattleVren *creature) { return creature->substituteHP != 0; }
// Answers TRUE when the substitute breaks and trims the damage to what it absorbed. With 20 HP, a
// hit of 15 leaves 5 and answers FALSE; a hit of 30 is cut to 20 and answers TRUE, and an exact 20
// breaks it as well.
BOOL BattleVren_DamageSubstitute(BattleVren *creature, u16 *damage) {
  if (*damage < creature->substituteHP) {
    creature->substituteHP = (u16)(creature->substituteHP - *damage);
    return FALSE;
  }
  *damage = creature->substituteHP;
  creature->substituteHP = 0;
  return TRUE;
}
// Removes the substitute and changes nothing else.
void ResetSpActPriority(BattleVren *creature) { creature->substituteHP = 0; }

// Counts successful uses in a row of the executed move, not the selected one. Using one move with
// success, success, failure, success gives 1, 2, 0, 1. The comparison must come before prevMove is
// overwritten.
void BattleVren_SetPrevMove(BattleVren *creature, u8 targetPos, u32 succeeded, u32 type, u16 executed, u16 selected) {
  if (executed != creature->prevMove) creature->consecutiveCount = succeeded ? 1 : 0;
  else creature->consecutiveCount = (u16)(succeeded ? creature->consecutiveCount + 1 : 0);
  creature->prevTargetPos = targetPos;
  creature->prevMoveType = (u8)type;
  creature->prevMove = executed;
  creature->prevSelectedMove = selected;
}

void BattleVren_SetComboMove(BattleVren *creature, u8 allyId, u16 move) {
  creature->comboVrenId = allyId;
  creature->comboMove = move;
}
BOOL BattleVren_GetComboMove(const BattleVren *creature, u8 *allyId, u16 *move) {
  // FALSE leaves both outputs untouched, so the caller must test the answer before using them.
  if (creature->comboVrenId == BTL_VREN_NONE) return FALSE;
  *allyId = creature->comboVrenId;
  *move = creature->comboMove;
  return TRUE;
}
BOOL BattleVren_HasComboMove(const BattleVren *creature) { return creature->comboVrenId != BTL_VREN_NONE; }
void ComboMove_ClearParam(BattleVren *creature) {
  creature->comboMove = 0;
  creature->comboVrenId = BTL_VREN_NONE;
}

// Keeps each id once, in the order first met. A full list or an id out of range is ignored.
void BattleVren_AddConfrontedVren(BattleVren *creature, u8 id) {
  if (id >= BTL_VRENS || creature->confrontedCount >= BTL_CONFRONTED_MAX) return;
  for (u32 i = 0; i < creature->confrontedCount; i++)
    if (creature->confrontedIds[i] == id) return;
  creature->confrontedIds[creature->confrontedCount++] = id;
}
u32 BattleVren_GetConfrontedVrenCount(const BattleVren *creature) { return creature->confrontedCount; }
u8 BattleVren_GetConfrontedVrenID(const BattleVren *creature, u32 index) {
  return index < creature->confrontedCount ? creature->confrontedIds[index] : (u8)BTL_VREN_NONE;
}
void BattleVren_ClearConfrontedVrens(BattleVren *creature) { creature->confrontedCount = 0; }

void BattleVren_SetAppearTurn(BattleVren *creature, u32 turn) {
  creature->appearTurn = (u16)turn;
  creature->turnsOnField = 0;
  creature->statusBits |= BIT_APPEARED;
  // Hits recorded during an earlier stay on the field must not be read as recent ones.
  BattleVren_ClearDamageRecords(creature);
}
void BattleVren_EndTurn(BattleVren *creature) {
  creature->turnFlags = 0;
  // Stops at the maximum so that a long stay doesn't wrap the counter back to 0.
  if (creature->turnsOnField < BTL_TURNS_ON_FIELD_MAX) creature->turnsOnField++;
  BattleVren_AdvanceDamageRecordTurn(creature);
}

// ---------------------------------------------------------------- stat stages

u32 BattleVren_RaiseStatStage(BattleVren *creature, u32 stat, u32 stages) {
  // Stages run from 0 to BTL_STAGE_MAX with neutral in between, and stat ids are one above their
  // index. The answer is the number of steps really taken: asked for 2 with one step left, it
  // gives 1, and at the top 0.
  if (!ValidStat(stat)) return 0;
  s8 &stage = creature->statStages[stat - 1];
  if (stage > (s8)BTL_STAGE_MAX - 1) return 0;
  const u32 n = stages < (u32)(BTL_STAGE_MAX - stage) ? stages : (u32)(BTL_STAGE_MAX - stage);
  stage = (s8)(stage + n);
  return n;
}
u32 BattleVren_LowerStatStage(BattleVren *creature, u32 stat, u32 stages) {
  if (!ValidStat(stat)) return 0;
  s8 &stage = creature->statStages[stat - 1];
  if (stage < 1) return 0;
  // The fall stops at stage 0, so a request for 2 at stage 1 lowers by 1 and answers 1.
  const u32 n = stages < (u32)stage ? stages : (u32)stage;
  stage = (s8)(stage - n);
  return n;
}
void BattleVren_SetStatStage(BattleVren *creature, u32 stat, u32 stage) {
  if (ValidStat(stat) && stage <= BTL_STAGE_MAX) creature->statStages[stat - 1] = (s8)stage;
}
BOOL IsStatChangeValid(const BattleVren *creature, u32 stat, s32 delta) {
  if (!ValidStat(stat)) return FALSE;
  const s8 stage = creature->statStages[stat - 1];
  // A delta of 0 is judged like a fall.
  return delta <= 0 ? stage > 0 : stage < (s8)BTL_STAGE_MAX;
}
u32 BattleVren_GetStatRaiseRoom(const BattleVren *creature, u32 stat) {
  if (!ValidStat(stat)) return 0;
  const s8 stage = creature->statStages[stat - 1];
  return stage < (s8)BTL_STAGE_MAX ? (u32)(BTL_STAGE_MAX - stage) : 0;
}
BOOL AreStatsLowered(const BattleVren *creature) {
  for (s8 stage : creature->statStages)
    if (stage < (s8)BTL_STAGE_NEUTRAL) return TRUE;
  return FALSE;
}
// Lifts lowered stages to neutral and keeps raised ones, unlike StatStageReset, which levels both.
BOOL StatStageRecover(BattleVren *creature) {
  BOOL changed = FALSE;
  for (s8 &stage : creature->statStages)
    if (stage < (s8)BTL_STAGE_NEUTRAL) {
      stage = (s8)BTL_STAGE_NEUTRAL;
      changed = TRUE;
    }
  return changed;
}
BOOL RecoverStatStages(BattleVren *creature) { return StatStageRecover(creature); }
void StatStageReset(BattleVren *creature) {
  for (s8 &stage : creature->statStages) stage = (s8)BTL_STAGE_NEUTRAL;
}
void ResetStatStages(BattleVren *creature) { StatStageReset(creature); }
void InitStatStages(BattleVren *creature) { StatStageReset(creature); }

u32 BattleVren_GetCritStage(const BattleVren *creature) {
  // The flag adds two steps on top of the stored stage: 3 + 2 is 5, which the cap brings back to
  // 4.
  u32 stage = creature->critStage + (GetAdditionalConditionFlag(creature, CONDFLAG_CRIT_UP) ? 2 : 0);
  return stage > CRIT_STAGE_MAX ? (u32)CRIT_STAGE_MAX : stage;
}
BOOL BattleVren_AddCritStage(BattleVren *creature, s32 n) {
  if (n <= 0) {
    if (creature->critStage == 0) return FALSE;
    const u32 down = (u32)-n;
    creature->critStage = (u8)(down < creature->critStage ? creature->critStage - down : 0);
    return TRUE;
  }
  // At the cap nothing can be gained, so the answer is FALSE. Below it a rise is cut short: 3 plus
  // 2 ends at 4 and still answers TRUE.
  if (creature->critStage > CRIT_STAGE_MAX - 1) return FALSE;
  const u32 up = creature->critStage + (u32)n;
  creature->critStage = (u8)(up > CRIT_STAGE_MAX ? (u32)CRIT_STAGE_MAX : up);
  return TRUE;
}

// ---------------------------------------------------------------- conditions

void SetMoveCondition(BattleVren *creature, u32 condition, u32 value) {
  if (condition >= BTL_CONDITIONS) return;
  // A creature has one major status at a time, so the old one goes before the new one is written,
  // along with a nightmare if it was asleep.
  if (IsBasicStatus(condition)) CureMajorStatus(creature);
  creature->conditions[condition] = value;
  creature->conditionCounters[condition] = 0;
}
void CureCondition(BattleVren *creature) { CureMajorStatus(creature); }
void CureMoveCondition(BattleVren *creature, u32 condition) {
  if (condition >= BTL_CONDITIONS) return;
  // Naming any major status cures the one in force, whichever it is.
  if (IsBasicStatus(condition)) CureMajorStatus(creature);
  else ZeroCondition(creature, condition);
}

// Answers whether the condition was in force, with its word as it stood before the tick, so the
// caller can still read it after a cure. The cured output tells whether this tick ended it.
BOOL BattleVren_TickCondition(BattleVren *creature, u32 condition, u32 *value, BOOL *cured) {
  *cured = FALSE;
  if (!InForce(creature, condition)) return FALSE;
  const u32 v = creature->conditions[condition];
  *value = v;
  // Sleep and confusion count down in their own ticks.
  if (condition == COND_SLEEP || condition == COND_CONFUSION) return TRUE;
  // The lock ends once the move it holds the creature to is no longer among its moves in play.
  if (condition == COND_CHOICE_LOCK && !MoveIsUsable(creature, (u16)Condition_GetParam(v))) {
    ZeroCondition(creature, condition);
    *cured = TRUE;
    return TRUE;
  }
  u8 &counter = creature->conditionCounters[condition];
  const u32 kind = v & 7;
  if (kind == COND_KIND_TURNS || kind == COND_KIND_VREN_TURNS) {
    counter++;
    // The counter rises before the comparison, so a condition set for 3 turns ends on its third
    // tick.
    if (counter >= Condition_GetTurns(v)) {
      ZeroCondition(creature, condition);
      CureDependentCondition(creature, condition);
      *cured = TRUE;
    }
  } else if (kind == COND_KIND_PERMANENT) {
    // Bits 3 to 8 hold a ceiling for the counter. With 15 there it climbs 1, 2, 3 and stays at 15;
    // with 0 it isn't counted at all. BattleVren_GetResidualDamage uses the count for worsening
    // poison.
    const u32 cap = v >> 3 & 0x3F;
    if (cap && counter < cap) counter++;
  }
  return TRUE;
}

namespace {
BOOL TickDown(BattleVren *creature, u32 condition, u32 step) {
  if (!InForce(creature, condition)) return FALSE;
  const u32 turns = Condition_GetTurns(creature->conditions[condition]);
  // No turn count means the condition has no end of its own, so it isn't counted.
  if (turns == 0) return FALSE;
  u8 &counter = creature->conditionCounters[condition];
  // With a step of 2, a sleep of 3 turns reaches 2, then 4, and ends on the second tick instead of
  // the third.
  counter = (u8)(counter + step);
  if (counter < turns) return FALSE;
  ZeroCondition(creature, condition);
  CureDependentCondition(creature, condition);
  return TRUE;
}
} // namespace

BOOL BattleVren_TickSleep(BattleVren *creature) {
  return TickDown(creature, COND_SLEEP, CheckEffectiveAbility(creature, ABILITY_EARLY_BIRD) ? 2 : 1);
}
BOOL BattleVren_TickConfusion(BattleVren *creature) { return TickDown(creature, COND_CONFUSION, 1); }

// Ends the conditions tied to the given creature, and a nightmare too if the sleep it needs is
// among them. BTL_VREN_NONE names nobody and cures nothing.
void BattleVren_CureConditionsFromVren(BattleVren *creature, u8 id) {
  if (id == BTL_VREN_NONE) return;
  for (u32 c = 0; c < BTL_CONDITIONS; c++) {
    if (!InForce(creature, c) || Condition_GetVrenID(creature->conditions[c]) != id) continue;
    ZeroCondition(creature, c);
    CureDependentCondition(creature, c);
  }
}

u32 BattleVren_GetResidualDamage(BattleVren *creature, u32 condition) {
  if (!InForce(creature, condition)) return 0;
  switch (condition) {
  case COND_POISON:
    // The damage grows with the tick counter: at 160 maximum HP a sixteenth is 10, so count 1
    // gives 10 and count 3 gives 30. A count still at 0 gives nothing, so the tick has to come
    // first.
    if (Condition_IsBadlyPoisoned(creature->conditions[condition]))
      return DivideMaxHPZeroCheck(creature, 16) * creature->conditionCounters[condition];
    return DivideMaxHPZeroCheck(creature, 8);
  case COND_BURN: return DivideMaxHPZeroCheck(creature, 8);
  // A nightmare does no harm once the sleep is gone.
  case COND_NIGHTMARE: return InForce(creature, COND_SLEEP) ? DivideMaxHPZeroCheck(creature, 4) : 0;
  case COND_CURSE: return DivideMaxHPZeroCheck(creature, 4);
  default: return 0;
  }
}

// ---------------------------------------------------------------- damage records

void BattleVren_AddDamageRecord(BattleVren *creature, const BattleVrenDamageRecord *record) {
  const u32 turn = creature->damageRecordTurn % BTL_DAMAGE_TURNS;
  BattleVrenDamageRecord *slots = creature->damageRecords[turn];
  u8 &count = creature->damageRecordCounts[turn];
  // In a full turn the oldest record is shifted out, so the newest always sits last.
  if (count >= BTL_DAMAGE_PER_TURN) {
    std::memmove(slots, slots + 1, sizeof(*slots) * (BTL_DAMAGE_PER_TURN - 1));
    count = BTL_DAMAGE_PER_TURN - 1;
  }
  slots[count++] = *record;
}
// The turns form a ring. The slot moved to held the oldest turn, and emptying its count is enough
// to discard it.
void BattleVren_AdvanceDamageRecordTurn(BattleVren *creature) {
  creature->damageRecordTurn = (u8)((creature->damageRecordTurn + 1) % BTL_DAMAGE_TURNS);
  creature->damageRecordCounts[creature->damageRecordTurn] = 0;
}
u32 BattleVren_GetDamageRecordCount(const BattleVren *creature, u32 turnsAgo) {
  if (turnsAgo >= BTL_DAMAGE_TURNS) return 0;
  // A turnsAgo of 0 is the current turn. Adding BTL_DAMAGE_TURNS keeps the unsigned subtraction
  // from going below zero: from slot 0, one turn ago is the last slot.
  return creature->damageRecordCounts[(creature->damageRecordTurn + BTL_DAMAGE_TURNS - turnsAgo) % BTL_DAMAGE_TURNS];
}
BOOL GetDamageReceived(const BattleVren *creature, u32 turnsAgo, u32 index, BattleVrenDamageRecord *out) {
  const u32 count = BattleVren_GetDamageRecordCount(creature, turnsAgo);
  if (index >= count) return FALSE;
  const u32 turn = (creature->damageRecordTurn + BTL_DAMAGE_TURNS - turnsAgo) % BTL_DAMAGE_TURNS;
  *out = creature->damageRecords[turn][count - 1 - index];
  return TRUE;
}

// ---------------------------------------------------------------- experience and the party record

// One level at a time: the caller repeats while a level was gained. A
// growth table that doesn't rise gives no level, so true is never answered
// for a level that stayed.
BOOL BattleVren_AddExp(BattleVren *creature, u32 *gain, void *levelUp) {
  BattleVrenLevelUp *record = (BattleVrenLevelUp *)levelUp;
  // Cleared before the first return, so the record is blank whenever no level was gained. The
  // pointer may be null.
  if (record) std::memset(record, 0, sizeof *record);
  PartyVsk *source = creature->srcData;
  const u32 level = creature->level;
  if (level >= VREN_LEVEL_MAX) return FALSE;
  const u32 needed = QVL_UtilGetVskLvExp(creature->species, creature->form, level + 1);
  // Short of the next level the whole gain is absorbed, and the zero left in gain tells the caller
  // there is nothing more to give.
  if (creature->exp + *gain < needed) {
    creature->exp += *gain;
    Put(source, P_EXP, creature->exp);
    *gain = 0;
    return FALSE;
  }
  u16 before[6];
  BattleVren_GetSrcStats(source, before);
  // Only the part up to the next level is spent: with 900 exp, 1000 needed and a gain of 250, used
  // is 100, exp stops at 1000 and 150 remain for the next call.
  const u32 used = needed > creature->exp ? needed - creature->exp : 0;
  creature->exp = needed;
  Put(source, P_EXP, needed);
  // The stats are taken before and after this call to get the gains, and the new exp must be in
  // the record by then for the level to follow from it.
  BattleVren_RecalcStats(creature);
  u16 after[6];
  BattleVren_GetSrcStats(source, after);
  const u32 newLevel = Get(source, P_LEVEL);
  if (newLevel <= level) {
    // If the level didn't rise, the rest of the gain goes into exp at once, so a caller that
    // repeats on TRUE can't loop for ever.
    creature->exp += *gain - used;
    Put(source, P_EXP, creature->exp);
    *gain = 0;
    return FALSE;
  }
  creature->level = (u8)newLevel;
  const u16 maxHPGain = (u16)(after[0] - before[0]);
  if (record) {
    record->level = (u16)newLevel;
    record->maxHP = maxHPGain;
    record->attack = (u16)(after[1] - before[1]);
    record->defense = (u16)(after[2] - before[2]);
    record->spAttack = (u16)(after[3] - before[3]);
    record->spDefense = (u16)(after[4] - before[4]);
    record->speed = (u16)(after[5] - before[5]);
  }
  // A transformed creature fights with the model's stats, so its own new ones stay in the record.
  // Maximum HP isn't borrowed and grows either way.
  if (!TransformCheck(creature)) {
    creature->attack = after[1];
    creature->defense = after[2];
    creature->spAttack = after[3];
    creature->spDefense = after[4];
    creature->speed = after[5];
  }
  creature->maxHP = after[0];
  // HP grows by the same amount as the maximum, so the damage taken stays the same: 30 of 50 with
  // a gain of 4 becomes 34 of 54.
  creature->hp = (u16)(creature->hp + maxHPGain);
  Put(source, P_HP, creature->hp);
  SetMovesAndPP(creature);
  *gain -= used;
  return TRUE;
}

u32 GetExpForLv100(const BattleVren *creature) {
  return QVL_UtilGetVskLvExp(creature->species, creature->form, VREN_LEVEL_MAX);
}

void BattleVren_WriteToSrc(BattleVren *creature, u32 creationForm) {
  PartyVsk *source = creature->srcData;
  if (!source) return;
  Put(source, P_EXP, creature->exp);
  Put(source, P_HP, creature->hp);
  // A fainted creature is written back without a status.
  VoskParty_SetStatusCond(source, IsFainted(creature) ? 0 : GetBattleVrenStatus(creature));
  SetMovesAndPP(creature);
  // Anything transformed, or a caller asking for it, gets the form remembered at creation; the
  // others keep the form they ended with.
  const u32 form = TransformCheck(creature) || creationForm ? (u32)(creature->statusBits & BITS_FORM) : creature->form;
  VoskParty_ChangeForme(source, form);
  // Has to follow the change of form, so that the record's stats are worked out for the form it
  // keeps.
  BattleVren_RecalcStats(creature);
  Put(source, P_ITEM, creature->heldItem);
}

// ---------------------------------------------------------------- switching, fainting, baton pass, transform

void ClearFormChange(BattleVren *creature) {
  if (!TransformCheck(creature)) return;
  // HP is left out, so damage taken while transformed remains after the creature turns back.
  setupBySrcData(creature, creature->srcData, FALSE, TRUE);
  MoveWork_ClearSurface(creature);
  creature->statusBits &= (u8)~BIT_TRANSFORMED;
}

namespace {
void ClearLeaving(BattleVren *v, bool fainted) {
  v->turnFlags = 0;
  // The transformation is undone first, while its flag is still set; the steps below then work on
  // the creature's own stats and moves.
  ClearFormChange(v);
  MoveWork_ClearSurface(v);
  ClearUsedMoveFlag(v);
  ClearCounter(v);
  ComboMove_ClearParam(v);
  BattleVren_ResetIllusion(v);
  if (fainted) {
    v->substituteHP = 0;
    // Fainting clears the major status too, whereas the switch below keeps it.
    ClearMoveStatusWork(v, TRUE);
    InitStatStages(v);
    v->conditionFlags = 0;
  } else if (!GetAdditionalConditionFlag(v, CONDFLAG_BATON_PASS)) {
    // With the baton pass flag set, the substitute, conditions, stages and flags are all left in
    // place, because CopyBatonPassParams still has to read them and clears them itself.
    v->substituteHP = 0;
    ClearMoveStatusWork(v, FALSE);
    InitStatStages(v);
    v->conditionFlags = 0;
  }
  SetForm(v, v->statusBits & BITS_FORM);
  // Follows the undoing of a transformation, which reads the record's ability, so the one from
  // creation has the last word.
  v->ability = v->creationAbility;
  BattleVren_RecalcStats(v);
}
} // namespace

void Clear_ForSwitch(BattleVren *creature) { ClearLeaving(creature, false); }
void Clear_ForFainted(BattleVren *creature) { ClearLeaving(creature, true); }

void BattleVren_ClearForSwitchIn(BattleVren *creature) {
  // HP is kept as it stands, while types, stats, ability and form come fresh from the party
  // record.
  setupBySrcData(creature, creature->srcData, FALSE, TRUE);
  creature->turnFlags = 0;
  creature->conditionFlags = 0;
  creature->substituteHP = 0;
  ClearUsedMoveFlag(creature);
  ClearMoveStatusWork(creature, FALSE);
  InitStatStages(creature);
}

// Hands over stages, substitute and passable conditions with their counters, so a running count
// goes on where it was. The receiver must already hold its own stats, because the swap below works
// on them.
void CopyBatonPassParams(BattleVren *to, BattleVren *from) {
  std::memcpy(to->statStages, from->statStages, sizeof to->statStages);
  to->substituteHP = from->substituteHP;
  for (u32 c = 0; c < BTL_CONDITIONS; c++) {
    if (!InForce(from, c) || !Condition_IsPassedByBatonPass(c)) continue;
    to->conditions[c] = from->conditions[c];
    to->conditionCounters[c] = from->conditionCounters[c];
  }
  // The exchange is repeated on the receiver's own stats: 120 attack and 80 defense become 80 and
  // 120.
  if (GetAdditionalConditionFlag(from, CONDFLAG_ATK_DEF_SWAPPED)) {
    BattleVren_SetConditionFlag(to, CONDFLAG_ATK_DEF_SWAPPED);
    const u16 attack = to->attack;
    to->attack = to->defense;
    to->defense = attack;
  }
  if (GetAdditionalConditionFlag(from, CONDFLAG_CRIT_UP)) BattleVren_SetConditionFlag(to, CONDFLAG_CRIT_UP);
  // The giver is emptied only after everything was read. A major status it has stays with it.
  from->substituteHP = 0;
  ClearMoveStatusWork(from, FALSE);
  InitStatStages(from);
  from->conditionFlags = 0;
}

// The scratch copies keep what the creature holds on to across the copy.
QZ_MACHBSS static VrenMoveSlot sTransformMoves[BTL_MOVE_SLOTS];
QZ_MACHBSS static u16 sTransformSubstitute;

BOOL TransformSet(BattleVren *creature, const BattleVren *model) {
  // Neither side may already be transformed, and a model behind a substitute can't be copied.
  if (TransformCheck(creature) || TransformCheck(model) || IsSubstituteActive(model)) return FALSE;
  std::memcpy(sTransformMoves, creature->moves, sizeof sTransformMoves);
  sTransformSubstitute = creature->substituteHP;
  // Everything in BattleVren from attack to the end of the struct is taken from the model, and
  // fields declared before it stay the creature's own. Where a new field is placed therefore
  // decides whether a transformation copies it.
  constexpr size_t kFrom = offsetof(BattleVren, attack);
  std::memcpy((u8 *)creature + kFrom, (const u8 *)model + kFrom, sizeof(BattleVren) - kFrom);
  // The creature's own slots come back first, so that the next step replaces only their moves in
  // play.
  std::memcpy(creature->moves, sTransformMoves, sizeof creature->moves);
  creature->substituteHP = sTransformSubstitute;
  // Temporary updates unlink the slots: the copied moves have at most 5 PP each, and the stored
  // moves keep theirs until MoveWork_ClearSurface brings them back.
  for (u32 i = 0; i < BTL_MOVE_SLOTS; i++) Move_UpdateID(creature, i, model->moves[i].move, TRANSFORM_PP, FALSE);
  // Flags, time on the field and previous moves belong to the model's own history, so they start
  // afresh here.
  creature->turnFlags = 0;
  creature->conditionFlags = 0;
  creature->appearTurn = BTL_APPEAR_TURN_NONE;
  creature->turnsOnField = 0;
  ClearPrevMoves(creature);
  creature->statusBits |= BIT_TRANSFORMED;
  return TRUE;
}

} // namespace QZ_NS
