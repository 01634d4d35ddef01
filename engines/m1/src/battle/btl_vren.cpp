// The battle creature record: its creation from the party creature, the
// parameters read with stat stages, HP, the move slots with their PP, the
// conditions, flags, counters and damage records, and its life on the
// field (switching, fainting, Baton Pass, Transform, write-back).
#include "m1/btl_vren.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/btl_calc.h"
#include "m1/btl_field.h"
#include "m1/btl_handlers.h"
#include "m1/personal.h"
#include "m1/qvl_item.h"
#include "m1/vsk.h"

namespace QZ_NS {

QZ_MACHDATA char btl_vren_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "btl_vren_sFileName", btl_vren_sFileName, "u8")
// The condition flags of a battler hidden by a two-turn move, in priority order.
QZ_MACHDATA u32 btl_vren_sSemiInvulnFlags[4];
QZ_ASSET(QZ_GAME_CODE, "btl_vren_sSemiInvulnFlags", btl_vren_sSemiInvulnFlags, "u32")

namespace {

// Party parameters.
enum : u32 {
  P_SPECIES = 5,
  P_ITEM = 6,
  P_EXP = 8,
  P_ABILITY = 10,
  // The move, PP, PP Up and maximum PP ids each start a run of four, so callers add the slot
  // number: the PP of slot 2 is read as 58 + 2 = 60.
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
};
// Personal parameters.
enum : u32 { PERSONAL_BASE_ATTACK = 1, PERSONAL_WEIGHT = 38 };
// These values belong to separate number spaces. COND_ values index the conditions array, while
// CONDFLAG_ values are bit numbers in conditionFlags, so COND_NIGHTMARE and CONDFLAG_CRIT_UP are
// both 9 without being related.
enum : u32 {
  HELD_ITEM_LAST = 626,
  COND_SLEEP = 2,
  COND_BURN_LIKE = 4,
  COND_POISON = 5,
  COND_CONFUSION = 6,
  COND_SUBSTITUTE_CURED = 8,
  COND_NIGHTMARE = 9,
  COND_CURSE = 10,
  COND_ABILITY_SUPPRESSED = 16,
  COND_NO_FLYING = 24,
  COND_MOVE_BOUND = 27,
  CONDFLAG_CRIT_UP = 9,
  CONDFLAG_ATK_DEF_SWAPPED = 10,
  CONDFLAG_BATON_PASS = 14,
  TYPE_FLYING = 2,
  ABILITY_EARLY_BIRD = 48,
  SPECIES_FORM_ABILITY = 492,
  TRANSFORM_PP = 5,
  BALL_DEFAULT = 4,
};

u32 Param(PartyVsk *src, u32 id) { return VoskParty_GetParam(src, id, nullptr); }

// Stats are numbered from 1 and stat n is kept in stages[n - 1], so 0 has to be refused or it
// would index before the array.
BOOL ValidStat(u32 stat) { return stat >= 1 && stat <= BTL_VREN_STAGES; }
BOOL ValidSlot(u32 slot) { return slot < BTL_VREN_MOVES; }
BOOL ValidCondition(u32 id) { return id < BTL_VREN_CONDITIONS; }

// The low three bits hold the kind, and kind 0 means the condition is absent. The layout of the
// higher bits depends on the kind, as GetDisabledMove shows.
u32 CondKind(Condition value) { return value & 7; }

void ClearTurnFlags(BattleVren *v) { v->turnFlags = 0; }
void ClearConditionFlags(BattleVren *v) { v->conditionFlags = 0; }

// The stage that scales stat parameter 8-12.
u32 StageOfStat(u32 param) { return param - BVP_ATTACK + BVP_ATTACK_STAGE; }

// The end of a field stay: form, ability and stats back to the party's.
void RestorePartyState(BattleVren *v) {
  v->form = v->stateBits & BVREN_PARTY_FORM;
  v->ability = v->partyAbility;
  // The form is stored before the recalculation so that the party stats come out for the restored
  // form. The record's own attack to speed fields stay as they are here; setupBySrcData reloads
  // them.
  VoskParty_SetParam(v->source, P_FORM, v->stateBits & BVREN_PARTY_FORM);
  VoskParty_RecalcStats(v->source);
}

} // namespace

// ---------------------------------------------------------------- creation

BattleVren *BattleVren_Create(PartyVsk *source, u8 battlerId, HeapID heap) {
  auto *v = (BattleVren *)QJL_HeapAllocate(heap, sizeof(BattleVren), TRUE, btl_vren_sFileName, __LINE__);
  if (!v) return nullptr;
  v->battlerId = battlerId;
  v->species = (u16)Param(source, P_SPECIES);
  v->source = source;
  v->hp = (u16)Param(source, P_HP);
  v->maxHP = (u16)Param(source, P_MAX_HP);
  const u32 item = Param(source, P_ITEM);
  // Item ids above 626 count as no item: 626 is kept, 627 becomes 0. The party creature keeps its
  // item until BattleVren_WriteToSrc stores heldItem back.
  v->heldItem = item > HELD_ITEM_LAST ? 0 : (u16)item;
  v->consumedItem = 0;
  // The low bits of stateBits remember the party form for the whole battle, and the plain
  // assignment clears the state flags that share the byte. It has to come before the base attack
  // lookup, which takes the form from here.
  v->stateBits = (u8)(Param(source, P_FORM) & BVREN_PARTY_FORM);
  v->disguise = nullptr;
  v->partyAbility = (u16)Param(source, P_ABILITY);
  v->level = (u8)Param(source, P_LEVEL);
  v->baseAttack = (u8)QVL_PersonalGetParamSingle(v->species, v->stateBits & BVREN_PARTY_FORM, PERSONAL_BASE_ATTACK);
  // The species must already be set, because the weight lookup in this call uses it.
  setupBySrcData(v, source, TRUE, TRUE);
  // With TRUE, both halves of each move slot are filled, so the battle starts with the creature's
  // own moves as the current ones.
  v->moveCount = (u8)GetNumMoves(v, source, TRUE);
  v->usedMoveKinds = 0;
  InitStatStages(v->stages);
  std::memset(v->conditions, 0, sizeof(v->conditions));
  std::memset(v->conditionCounters, 0, sizeof(v->conditionCounters));
  const u32 status = GetStatusCond(source);
  if (status != 0 && ValidCondition(status)) {
    // A party status has the same number as its battle condition, so it serves directly as the
    // index. The arrays must be cleared before this, or the status would be lost.
    v->conditions[status] = BtlCalc_MakeStatusCondition(status);
    v->conditionCounters[status] = 0;
  }
  v->appearTurn = BTL_APPEAR_TURN_NONE;
  v->turnsOnField = 0;
  v->substituteHP = 0;
  v->prevSelectedMove = 0;
  v->prevExecutedMove = 0;
  v->prevMoveType = BTL_TYPE_NONE;
  v->repeatCount = 0;
  v->comboMove = 0;
  // The partner, not the move, tells whether a combo is pending, so it needs the explicit "none"
  // value.
  v->comboPartner = BTL_VREN_NONE;
  v->critStage = 0;
  v->turnFlags = 0;
  v->conditionFlags = 0;
  BattleVren_ClearDamageRecords(v);
  v->facedCount = 0;
  return v;
}

// Frees the record alone. The party creature and the disguise are borrowed pointers and stay with
// their owners.
void BattleVren_Delete(BattleVren *vren) { QJL_HeapFree(vren); }

// reloadHP is FALSE where the battle HP must survive, since the party's HP may be out of date
// until the write-back. reloadTypes also governs the ability; passing FALSE keeps types and
// ability that were changed during battle.
void setupBySrcData(BattleVren *v, PartyVsk *source, BOOL reloadHP, BOOL reloadTypes) {
  if (reloadHP) {
    v->hp = (u16)Param(source, P_HP);
    v->maxHP = (u16)Param(source, P_MAX_HP);
  }
  v->exp = Param(source, P_EXP);
  setupBySrcDataBase(v, source, reloadTypes);
  if (reloadTypes) v->ability = (u16)Param(source, P_ABILITY);
  v->form = (u8)Param(source, P_FORM);
  // The weight depends on species and form, so the form is loaded just before it.
  SetWeight(v, (u16)QVL_PersonalGetParamSingle(v->species, v->form, PERSONAL_WEIGHT));
}

// The part shared with ChangeForm: types, sex and the five battle stats, leaving HP, experience,
// ability, form and weight to the caller.
void setupBySrcDataBase(BattleVren *v, PartyVsk *source, BOOL reloadTypes) {
  if (reloadTypes) {
    v->type1 = (u8)Param(source, P_TYPE_1);
    v->type2 = (u8)Param(source, P_TYPE_2);
  }
  v->sex = (u8)VoskParty_GetSex(source);
  v->attack = (u16)Param(source, P_ATTACK);
  v->defense = (u16)Param(source, P_DEFENSE);
  v->spAttack = (u16)Param(source, P_SP_ATTACK);
  v->spDefense = (u16)Param(source, P_SP_DEFENSE);
  v->speed = (u16)Param(source, P_SPEED);
}

// Returns 1 for a filled slot and 0 for an empty one, so that callers can add the results up to a
// move count.
u32 MoveCore_LoadFromSrc(BattleVrenMoveCore *core, PartyVsk *source, u32 slot) {
  const u16 move = (u16)Param(source, P_MOVE + slot);
  // The use flags belong to the move, not to the slot: they survive a reload of the same move and
  // are dropped when another move has taken its place.
  if (move != core->move) core->useFlags = 0;
  core->move = move;
  if (move == 0) {
    core->pp = core->maxPP = core->ppUps = 0;
    return 0;
  }
  core->pp = (u8)Param(source, P_PP + slot);
  core->maxPP = (u8)Param(source, P_MAX_PP + slot);
  core->ppUps = (u8)Param(source, P_PP_UPS + slot);
  return 1;
}

u32 GetNumMoves(BattleVren *v, PartyVsk *source, BOOL fresh) {
  // The party creature is kept decrypted across the whole loop, and the token from this call is
  // handed back when it is encrypted again after the last slot.
  const BOOL token = VoskParty_DecryptVsk(source);
  u32 count = 0;
  for (u32 i = 0; i < BTL_VREN_MOVES; i++) {
    // A slot has two cores: own is the move the party creature knows, current is the move the
    // battle uses. While currentIsOwn is set they stand for the same move and PP changes are
    // mirrored between them.
    BattleVrenMoveSlot &s = v->moves[i];
    if (fresh) MoveWork_ClearUsedFlags(&s);
    count += MoveCore_LoadFromSrc(&s.own, source, i);
    // Without fresh, the own core alone is updated. BattleVren_ReloadSrcData relies on this during
    // Transform, when current holds the copied moves.
    if (fresh) {
      s.current = s.own;
      s.currentIsOwn = 1;
    }
  }
  VoskParty_EncryptVsk(source, token);
  return count;
}

// Only the own cores go back to the party, so moves borrowed through Transform or a temporary
// replacement are not kept. PP and PP Ups are stored after the move they belong to.
void SetMovesAndPP(BattleVren *v) {
  for (u32 i = 0; i < BTL_VREN_MOVES; i++) {
    const BattleVrenMoveCore &own = v->moves[i].own;
    VoskParty_SetMove(v->source, own.move, i);
    VoskParty_SetParam(v->source, P_PP + i, own.pp);
    VoskParty_SetParam(v->source, P_PP_UPS + i, own.ppUps);
  }
}

void BattleVren_ReloadMoves(BattleVren *v) {
  v->moveCount = 0;
  for (u32 i = 0; i < BTL_VREN_MOVES; i++) {
    BattleVrenMoveSlot &s = v->moves[i];
    v->moveCount += (u8)MoveCore_LoadFromSrc(&s.own, v->source, i);
    // A slot whose current move was replaced keeps the replacement; the other slots follow the
    // reloaded own core.
    if (s.currentIsOwn) s.current = s.own;
  }
}

PartyVsk *GetSrcData(const BattleVren *v) { return v->source; }

// Reads the party creature, so stages, SetBaseStatus and a copied Transform stat have no effect on
// these figures.
void BattleVren_GetSrcStats(const BattleVren *v, BattleVrenStats *out) {
  out->maxHP = (u16)Param(v->source, P_MAX_HP);
  out->attack = (u16)Param(v->source, P_ATTACK);
  out->defense = (u16)Param(v->source, P_DEFENSE);
  out->spAttack = (u16)Param(v->source, P_SP_ATTACK);
  out->spDefense = (u16)Param(v->source, P_SP_DEFENSE);
  out->speed = (u16)Param(v->source, P_SPEED);
}

// ---------------------------------------------------------------- parameters and stages

u8 GetVrenID(const BattleVren *v) { return v->battlerId; }
u16 GetBattleVrenSpecies(const BattleVren *v) { return v->species; }
u8 GetBattleVrenMoveCount(const BattleVren *v) { return v->moveCount; }
u16 GetBattleVrenHeldItem(const BattleVren *v) { return v->heldItem; }
u16 GetBattleVrenWeight(const BattleVren *v) { return v->weight; }

// Exchanges the two defence parameters while the field effect is active and passes others through.
// The mapping is its own inverse: applying it twice gives back the first parameter.
u32 BattleVren_ApplyWonderRoom(const BattleVren *, u32 param) {
  if (!IsFieldEffectActive(BTL_FLDEFF_WONDER_ROOM)) return param;
  if (param == BVP_DEFENSE) return BVP_SP_DEFENSE;
  if (param == BVP_SP_DEFENSE) return BVP_DEFENSE;
  return param;
}

s32 RawBattleVrenStat(const BattleVren *v, u32 param) {
  const u32 id = BattleVren_ApplyWonderRoom(v, param);
  switch (id) {
  case BVP_ATTACK_STAGE: case BVP_DEFENSE_STAGE: case BVP_SP_ATTACK_STAGE: case BVP_SP_DEFENSE_STAGE:
  case BVP_SPEED_STAGE: return v->stages[id - 1];
  // Accuracy and evasion always read as neutral here, while the other five stage parameters return
  // the stored stage.
  case BVP_ACCURACY_STAGE: case BVP_EVASION_STAGE: return BTL_STAGE_NEUTRAL;
  case BVP_ATTACK: return v->attack;
  case BVP_DEFENSE: return v->defense;
  case BVP_SP_ATTACK: return v->spAttack;
  case BVP_SP_DEFENSE: return v->spDefense;
  case BVP_SPEED: return v->speed;
  // Parameters without a raw form go to GetBattleVrenStat. The two functions cannot call each
  // other endlessly, because that one comes back here just for the five battle stats.
  default: return GetBattleVrenStat(v, param);
  }
}

s32 GetBattleVrenStat(const BattleVren *v, u32 param) {
  const u32 id = BattleVren_ApplyWonderRoom(v, param);
  switch (id) {
  case BVP_ATTACK_STAGE: case BVP_DEFENSE_STAGE: case BVP_SP_ATTACK_STAGE: case BVP_SP_DEFENSE_STAGE:
  case BVP_SPEED_STAGE: case BVP_ACCURACY_STAGE: case BVP_EVASION_STAGE: return v->stages[id - 1];
  case BVP_ATTACK: case BVP_DEFENSE: case BVP_SP_ATTACK: case BVP_SP_DEFENSE: case BVP_SPEED:
    return (s32)GetBoostFromStatStage((u32)RawBattleVrenStat(v, id), (u32)v->stages[StageOfStat(id) - 1]);
  case BVP_HP: return v->hp;
  case BVP_MAX_HP: return v->maxHP;
  case BVP_LEVEL: return v->level;
  case BVP_ABILITY: return v->ability;
  // A suppressed ability reads as 0 here, while BVP_ABILITY still returns the stored id. Code that
  // asks what the ability does needs this one.
  case BVP_EFFECTIVE_ABILITY: return CheckCondition(v, COND_ABILITY_SUPPRESSED) ? 0 : v->ability;
  case BVP_SEX: return v->sex;
  case BVP_FORM: return v->form;
  case BVP_EXP: return (s32)v->exp;
  case BVP_BASE_ATTACK: return v->baseAttack;
  default: return 0;
  }
}

// Unlike the readers, this does not apply Wonder Room, so a caller that wants the swapped defence
// must map the parameter first. Parameters other than the five battle stats are ignored.
void SetBaseStatus(BattleVren *v, u32 param, u32 value) {
  switch (param) {
  case BVP_ATTACK: v->attack = (u16)value; break;
  case BVP_DEFENSE: v->defense = (u16)value; break;
  case BVP_SP_ATTACK: v->spAttack = (u16)value; break;
  case BVP_SP_DEFENSE: v->spDefense = (u16)value; break;
  case BVP_SPEED: v->speed = (u16)value; break;
  default: break;
  }
}

// A critical hit ignores the stages that would weaken it: an attack stage below neutral or a
// defence stage above neutral. Stages that favour the hit still count, so a raised attack keeps
// its boost.
s32 CritAtkDefLevel(const BattleVren *v, u32 param) {
  BOOL raw = FALSE;
  switch (BattleVren_ApplyWonderRoom(v, param)) {
  case BVP_ATTACK: raw = v->stages[0] < (s32)BTL_STAGE_NEUTRAL; break;
  case BVP_SP_ATTACK: raw = v->stages[2] < (s32)BTL_STAGE_NEUTRAL; break;
  case BVP_DEFENSE: raw = v->stages[1] > (s32)BTL_STAGE_NEUTRAL; break;
  case BVP_SP_DEFENSE: raw = v->stages[3] > (s32)BTL_STAGE_NEUTRAL; break;
  default: break;
  }
  // The original param is passed on, not the mapped one, because both readers do the Wonder Room
  // mapping themselves.
  return raw ? RawBattleVrenStat(v, param) : GetBattleVrenStat(v, param);
}

// Gives direct write access to a stage, so the caller must keep to the returned limits. For an
// invalid stat the result is null and the limits are left unwritten; either limit pointer may be
// null.
s8 *BattleVren_GetStatStagePtr(BattleVren *v, u32 stat, s32 *minimum, s32 *maximum) {
  if (!ValidStat(stat)) return nullptr;
  if (minimum) *minimum = 0;
  if (maximum) *maximum = BTL_STAGE_MAX;
  return &v->stages[stat - 1];
}

BOOL IsStatChangeValid(const BattleVren *v, u32 stat, s32 volume) {
  if (!ValidStat(stat)) return FALSE;
  const s8 stage = v->stages[stat - 1];
  // A volume of 0 is judged like a drop, so it is valid while the stage is above 0.
  return volume > 0 ? stage < (s8)BTL_STAGE_MAX : stage > 0;
}

u32 BattleVren_GetStatRaiseRoom(const BattleVren *v, u32 stat) {
  return ValidStat(stat) ? (u32)(BTL_STAGE_MAX - v->stages[stat - 1]) : 0;
}

BOOL AreStatsLowered(const BattleVren *v) {
  for (s8 s : v->stages)
    if (s < (s8)BTL_STAGE_NEUTRAL) return TRUE;
  return FALSE;
}

// Returns the stages really gained, which can be fewer than asked for. The early exit at the top
// also keeps the unsigned room calculation from wrapping.
u32 BattleVren_RaiseStatStage(BattleVren *v, u32 stat, u8 stages) {
  if (!ValidStat(stat)) return 0;
  s8 &s = v->stages[stat - 1];
  if (s > 11) return 0;
  const u32 add = stages > (u32)(BTL_STAGE_MAX - s) ? (u32)(BTL_STAGE_MAX - s) : stages;
  s = (s8)(s + add);
  return add;
}

// Returns the stages really lost: lowering stage 2 by 3 leaves 0 and returns 2.
u32 BattleVren_LowerStatStage(BattleVren *v, u32 stat, u8 stages) {
  if (!ValidStat(stat)) return 0;
  s8 &s = v->stages[stat - 1];
  if (s < 1) return 0;
  const u32 sub = stages > (u32)s ? (u32)s : stages;
  s = (s8)(s - sub);
  return sub;
}

// A value above the maximum is ignored rather than cut down, and the old stage stays.
void BattleVren_SetStatStage(BattleVren *v, u32 stat, u32 value) {
  if (ValidStat(stat) && value <= BTL_STAGE_MAX) v->stages[stat - 1] = (s8)value;
}

void InitStatStages(s8 *stages) {
  for (u32 i = 0; i < BTL_VREN_STAGES; i++) stages[i] = BTL_STAGE_NEUTRAL;
}
void ResetStatStages(s8 *stages) { InitStatStages(stages); }
void StatStageReset(BattleVren *v) { ResetStatStages(v->stages); }

// Lifts lowered stages to neutral and leaves raised ones alone. The result tells whether anything
// changed.
BOOL RecoverStatStages(s8 *stages) {
  BOOL changed = FALSE;
  for (u32 i = 0; i < BTL_VREN_STAGES; i++)
    if (stages[i] < (s8)BTL_STAGE_NEUTRAL) {
      stages[i] = BTL_STAGE_NEUTRAL;
      changed = TRUE;
    }
  return changed;
}
BOOL StatStageRecover(BattleVren *v) { return RecoverStatStages(v->stages); }

u32 BattleVren_GetCritStage(const BattleVren *v) {
  u32 stage = v->critStage;
  // The flag adds its two stages at read time without touching critStage, so clearing the flag
  // takes the bonus away again. A stored stage of 1 reads as 3, before the cap.
  if (GetAdditionalConditionFlag(v, CONDFLAG_CRIT_UP)) stage += 2;
  return stage > BTL_CRIT_STAGE_MAX ? BTL_CRIT_STAGE_MAX : stage;
}

BOOL BattleVren_AddCritStage(BattleVren *v, s32 change) {
  if (change <= 0) {
    if (v->critStage == 0) return FALSE;
    // The sum is signed so that a drop below zero can be seen: stage 1 with a change of -3 gives
    // -2 and is stored as 0.
    const s32 stage = (s32)v->critStage + change;
    v->critStage = (u8)(stage < 0 ? 0 : stage);
    return TRUE;
  }
  if (v->critStage > 3) return FALSE;
  const s32 stage = (s32)v->critStage + change;
  v->critStage = (u8)(stage > (s32)BTL_CRIT_STAGE_MAX ? (s32)BTL_CRIT_STAGE_MAX : stage);
  return TRUE;
}

// Returns the HP percentage in fixed point, with 4096 as one percent: 50 of 200 HP is 25 percent,
// or 102400, and full HP is 409600. A maximum of 0 gives 0 instead of a division by zero.
u32 GetHPRatio(const BattleVren *v) {
  if (v->maxHP == 0) return 0;
  const double percent = (double)v->hp * 100.0 / (double)v->maxHP;
  return (u32)std::round(percent * 4096.0);
}

BOOL IsVrenFullHP(const BattleVren *v) { return v->hp == v->maxHP; }
BOOL IsFainted(const BattleVren *v) { return v->hp == 0; }
// The egg state comes from the party creature but the HP from this record, which is the up-to-date
// one during battle.
BOOL CanVoskelBattle(const BattleVren *v) { return Param(v->source, P_EGG) == 0 && !IsFainted(v); }

// The comparison comes before the subtraction because the HP is unsigned: 50 damage on 30 HP gives
// 0 and cannot wrap.
void HPSub(BattleVren *v, u32 amount) { v->hp = amount < v->hp ? (u16)(v->hp - amount) : 0; }
void HPAdd(BattleVren *v, u32 amount) {
  const u16 hp = (u16)(v->hp + amount);
  v->hp = hp > v->maxHP ? v->maxHP : hp;
}
void HPZero(BattleVren *v) { v->hp = 0; }
void SetItem(BattleVren *v, u16 item) { v->heldItem = item; }
void ChangeAbility(BattleVren *v, u16 ability) { v->ability = ability; }
BOOL CheckEffectiveAbility(const BattleVren *v, u16 ability) {
  return v->ability == ability && !CheckCondition(v, COND_ABILITY_SUPPRESSED);
}
// Zero is stored as 1, which keeps the weight usable as a divisor.
void SetWeight(BattleVren *v, u16 weight) { v->weight = weight ? weight : 1; }

// Returns the types in effect, with both outputs filled; a single type is given twice. Flying is
// hidden while the condition holds, without changing the stored types, so it returns when the
// condition ends. Stored 5 and 2 become 5 and 5, while 2 and 2 leave nothing and fall back to type
// 0.
void splitTypeCore(const BattleVren *v, u8 *type1, u8 *type2) {
  u8 t1 = v->type1;
  u8 t2 = v->type2;
  if (t2 == TYPE_FLYING && CheckCondition(v, COND_NO_FLYING)) t2 = BTL_TYPE_NONE;
  if (t1 == TYPE_FLYING && CheckCondition(v, COND_NO_FLYING)) t1 = BTL_TYPE_NONE;
  if (t1 == BTL_TYPE_NONE) {
    if (t2 == BTL_TYPE_NONE) t2 = 0;
    t1 = t2;
  } else if (t2 == BTL_TYPE_NONE) {
    t2 = t1;
  }
  *type1 = t1;
  *type2 = t2;
}

u16 GetVoskType(const BattleVren *v) {
  u8 t1, t2;
  splitTypeCore(v, &t1, &t2);
  return VoskTypePair_Make(t1, t2);
}

BOOL DoesVrenHaveType(const BattleVren *v, u32 type) {
  if (type == BTL_TYPE_NONE) return FALSE;
  u8 t1, t2;
  splitTypeCore(v, &t1, &t2);
  return t1 == type || t2 == type;
}

// The change holds in the record until setupBySrcData or ChangeForm reloads the party types.
void ChangeVoskType(BattleVren *v, u16 typePair) {
  v->type1 = (u8)VoskTypePair_GetType1(typePair);
  v->type2 = (u8)VoskTypePair_GetType2(typePair);
}

// ---------------------------------------------------------------- moves and PP

u16 MoveGetID(const BattleVren *v, u32 slot) { return ValidSlot(slot) ? v->moves[slot].current.move : 0; }
u16 BattleVren_GetOrgMoveID(const BattleVren *v, u32 slot) { return ValidSlot(slot) ? v->moves[slot].own.move : 0; }

u16 BattleVren_GetMoveInfo(const BattleVren *v, u32 slot, u8 *pp, u8 *maxPP) {
  if (!ValidSlot(slot)) return 0;
  const BattleVrenMoveCore &c = v->moves[slot].current;
  if (pp) *pp = c.pp;
  if (maxPP) *maxPP = c.maxPP;
  return c.move;
}

u32 GetMovePP(const BattleVren *v, u32 slot) { return slot < v->moveCount && ValidSlot(slot) ? v->moves[slot].current.pp : 0; }
u32 GetMovePPUsed(const BattleVren *v, u32 slot) {
  return ValidSlot(slot) ? (u32)(v->moves[slot].current.maxPP - v->moves[slot].current.pp) : 0;
}
u32 BattleVren_GetOrgMovePPUsed(const BattleVren *v, u32 slot) {
  return ValidSlot(slot) ? (u32)(v->moves[slot].own.maxPP - v->moves[slot].own.pp) : 0;
}

// Looks at the current moves and uses the first match. A result of 0 can mean that the move is not
// there or that its PP has run out.
u32 BattleVren_GetPPOfMove(const BattleVren *v, u16 move) {
  for (u32 i = 0; i < v->moveCount && i < BTL_VREN_MOVES; i++)
    if (v->moves[i].current.move == move) return v->moves[i].current.pp;
  return 0;
}

BOOL Move_IsPPFull(const BattleVren *v, u32 slot, BOOL own) {
  if (!ValidSlot(slot)) return FALSE;
  const BattleVrenMoveCore &c = own ? v->moves[slot].own : v->moves[slot].current;
  // An empty slot has 0 of 0 PP and would pass as full without the move test.
  return c.move != 0 && c.pp == c.maxPP;
}

void Move_DecrementPP(BattleVren *v, u32 slot, u8 amount) {
  if (!ValidSlot(slot)) return;
  BattleVrenMoveSlot &s = v->moves[slot];
  s.current.pp = s.current.pp < amount ? 0 : (u8)(s.current.pp - amount);
  // While the current move is the own one, the loss goes to the own core and straight to the party
  // creature. A borrowed move spends its own PP and leaves the party untouched.
  if (s.currentIsOwn) {
    s.own.pp = s.current.pp;
    VoskParty_SetParam(v->source, P_PP + slot, s.own.pp);
  }
}

void Move_DecrementPP_Org(BattleVren *v, u32 slot, u8 amount) {
  // Does nothing while the current move is the own one, because Move_DecrementPP already charges
  // the own core in that case.
  if (!ValidSlot(slot) || v->moves[slot].currentIsOwn) return;
  BattleVrenMoveCore &own = v->moves[slot].own;
  own.pp = own.pp < amount ? 0 : (u8)(own.pp - amount);
  VoskParty_SetParam(v->source, P_PP + slot, own.pp);
}

namespace {
// Raises the PP of one core up to its maximum; the other core follows while
// the current move is the own one.
u16 RaisePP(BattleVrenMoveSlot &s, BattleVrenMoveCore &raised, BattleVrenMoveCore &other, u8 amount) {
  const u8 pp = (u8)(raised.pp + amount);
  raised.pp = pp > raised.maxPP ? raised.maxPP : pp;
  if (s.currentIsOwn) other.pp = raised.pp;
  return raised.move;
}
} // namespace

// Returns the move in the slot, or 0 for an invalid slot. Unlike a loss, a gain is not written to
// the party creature here; SetMovesAndPP carries it over.
u16 Move_IncrementPP(BattleVren *v, u32 slot, u8 amount) {
  if (!ValidSlot(slot)) return 0;
  BattleVrenMoveSlot &s = v->moves[slot];
  return RaisePP(s, s.current, s.own, amount);
}

u16 Move_IncrementPP_Org(BattleVren *v, u32 slot, u8 amount) {
  if (!ValidSlot(slot)) return 0;
  BattleVrenMoveSlot &s = v->moves[slot];
  return RaisePP(s, s.own, s.current, amount);
}

void Move_SetUsed(BattleVren *v, u32 slot) {
  if (!ValidSlot(slot)) return;
  BattleVrenMoveSlot &s = v->moves[slot];
  // The upper half of useFlags marks a move as counted in usedMoveKinds, and the lower half marks
  // it as used since the last clear. Using a move again after a clear sets the lower half anew but
  // does not raise the count twice.
  if (!(s.current.useFlags & 0x10)) {
    s.current.useFlags |= 0x10;
    v->usedMoveKinds++;
  }
  s.current.useFlags = (u8)(1 | (s.current.useFlags & 0xF0));
  if (s.currentIsOwn) s.own.useFlags = s.current.useFlags;
}

u32 CheckIfMoveWasUsed(const BattleVren *v, u32 slot) {
  return ValidSlot(slot) ? v->moves[slot].current.useFlags & 0xF : 0;
}

u32 CountUsedMoves(const BattleVren *v) {
  u32 n = 0;
  for (u32 i = 0; i < v->moveCount && i < BTL_VREN_MOVES; i++) n += CheckIfMoveWasUsed(v, i) != 0;
  return n;
}

u32 BattleVren_GetUsedMoveKindCount(const BattleVren *v) { return v->usedMoveKinds; }

void MoveWork_ClearUsedFlags(BattleVrenMoveSlot *slot) {
  slot->own.useFlags &= 0xF0;
  slot->current.useFlags &= 0xF0;
}

// Sets a new move with full PP, taking the maximum without PP Ups. A cap of 0 means no cap: with a
// cap of 5, a maximum of 10 becomes 5, while a maximum of 1 stays 1.
void MoveCore_UpdateNumber(BattleVrenMoveCore *core, u16 move, u8 ppCap) {
  core->move = move;
  core->useFlags = 0;
  u32 maxPP = move ? QVL_MoveGetMaxPP(move, 0) : 0;
  if (ppCap != 0 && ppCap < maxPP) maxPP = ppCap;
  core->maxPP = (u8)maxPP;
  core->pp = core->maxPP;
}

// With toOwn the creature's real move changes, and the current one follows if it was mirroring it.
// Otherwise just the current move is replaced and the mirroring stops until MoveWork_ClearSurface.
void MoveWork_UpdateNumber(BattleVrenMoveSlot *slot, u16 move, u8 ppCap, BOOL toOwn) {
  if (toOwn) {
    MoveCore_UpdateNumber(&slot->own, move, ppCap);
    if (slot->currentIsOwn) slot->current = slot->own;
  } else {
    MoveCore_UpdateNumber(&slot->current, move, ppCap);
    slot->currentIsOwn = 0;
  }
}

void Move_UpdateID(BattleVren *v, u32 slot, u16 move, u8 ppCap, BOOL toOwn) {
  if (ValidSlot(slot)) MoveWork_UpdateNumber(&v->moves[slot], move, ppCap, toOwn);
}

// Throws away borrowed moves and brings back the own ones with the PP they had. The count is taken
// again because the two sets may differ in size.
void MoveWork_ClearSurface(BattleVren *v) {
  v->moveCount = 0;
  for (BattleVrenMoveSlot &s : v->moves) {
    s.current = s.own;
    s.currentIsOwn = 1;
    if (s.own.move != 0) v->moveCount++;
  }
}

// Tests only whether the move is among the current ones; its PP is not considered.
BOOL MoveIsUsable(const BattleVren *v, u16 move) {
  for (const BattleVrenMoveSlot &s : v->moves)
    if (s.current.move == move) return TRUE;
  return FALSE;
}

u32 BattleVren_FindMoveSlot(const BattleVren *v, u16 move) {
  // Move 0 marks an empty slot and would otherwise match one. BTL_VREN_MOVES as a result means
  // "not found", so callers must check it before using it as an index.
  if (move == 0) return BTL_VREN_MOVES;
  for (u32 i = 0; i < BTL_VREN_MOVES; i++)
    if (v->moves[i].current.move == move) return i;
  return BTL_VREN_MOVES;
}

// Stops at the first empty slot, so it relies on the moves being packed from slot 0.
u32 BattleVren_GetOrgMoveCount(const BattleVren *v) {
  u32 n = 0;
  while (n < BTL_VREN_MOVES && v->moves[n].own.move != 0) n++;
  return n;
}

void BattleVren_CopyMoves(const BattleVren *source, BattleVren *destination) {
  std::memcpy(destination->moves, source->moves, sizeof(destination->moves));
  destination->moveCount = source->moveCount;
}

// ---------------------------------------------------------------- conditions

BOOL CheckCondition(const BattleVren *v, u32 id) { return ValidCondition(id) && CondKind(v->conditions[id]) != 0; }
// A write through this pointer bypasses what SetMoveCondition does: the counter is not reset and
// other statuses are not cured.
Condition *GetConditionPtr(BattleVren *v, u32 id) { return ValidCondition(id) ? &v->conditions[id] : nullptr; }
Condition GetConditionContinuationParam(const BattleVren *v, u32 id) { return ValidCondition(id) ? v->conditions[id] : 0; }

// Extracts the extra value a condition carries, whose position depends on the kind: 16 bits from
// bit 9, or six bits from bit 3 or bit 9. For the turn kind, a payload of 33 is stored as 33 << 9
// = 16896 and shifted back here.
u32 GetDisabledMove(const BattleVren *v, u32 id) {
  if (!ValidCondition(id)) return 0;
  const Condition c = v->conditions[id];
  switch (CondKind(c)) {
  case CONDITION_KIND_TURNS: return c >> 9 & 0xFFFF;
  case CONDITION_KIND_VOSK: return c >> 3 & 63;
  case CONDITION_KIND_VOSK_TURNS: return c >> 9 & 63;
  default: return 0;
  }
}

// Ids 1 to 5 are the basic statuses. SetMoveCondition clears the others before setting one, so the
// first hit is the status.
u32 GetBattleVrenStatus(const BattleVren *v) {
  for (u32 id = 1; id <= 5; id++)
    if (CheckCondition(v, id)) return id;
  return 0;
}

u32 BattleVren_GetConditionTurnCount(const BattleVren *v, u32 id) {
  return ValidCondition(id) ? v->conditionCounters[id] : 0;
}

void SetMoveCondition(BattleVren *v, u32 id, Condition value) {
  if (!ValidCondition(id)) return;
  // A basic status replaces any earlier one. The cure must come before the store, or it would wipe
  // the new value. It also ends a nightmare, even when the new status is sleep.
  if (IsBasicStatus(id)) CureCondition(v);
  v->conditions[id] = value;
  v->conditionCounters[id] = 0;
}

void CureCondition(BattleVren *v) {
  for (u32 id = 1; id <= 5; id++) {
    v->conditions[id] = ZeroConditionTurns();
    v->conditionCounters[id] = 0;
    // The loop passes the sleep id every time, so a nightmare is removed whichever status was
    // present.
    CureDependentCondition(v, id);
  }
}

void CureMoveCondition(BattleVren *v, u32 id) {
  if (!ValidCondition(id)) return;
  // Curing one basic status clears all five together with the nightmare, so the id does not have
  // to match the status present.
  if (IsBasicStatus(id)) {
    CureCondition(v);
    return;
  }
  v->conditions[id] = ZeroConditionTurns();
  v->conditionCounters[id] = 0;
}

void CureDependentCondition(BattleVren *v, u32 id) {
  if (id != COND_SLEEP) return;
  v->conditions[COND_NIGHTMARE] = ZeroConditionTurns();
  v->conditionCounters[COND_NIGHTMARE] = 0;
}

// Ends the conditions whose value names this battler; if sleep is among them, the nightmare goes
// too. The kind is tested first so that an absent condition is not read for a battler.
void BattleVren_CureConditionsFromVren(BattleVren *v, u32 battler) {
  if (battler == BTL_VREN_NONE) return;
  for (u32 id = 0; id < BTL_VREN_CONDITIONS; id++)
    if (CondKind(v->conditions[id]) != 0 && Condition_GetVrenID(v->conditions[id]) == battler) {
      v->conditions[id] = ZeroConditionTurns();
      CureDependentCondition(v, id);
    }
}

// Without all, the loop starts at 6 and the basic statuses survive. Their counters are still
// zeroed, so sleep and bad poison start counting from 0 again after a switch.
void ClearMoveStatusWork(BattleVren *v, BOOL all) {
  for (u32 id = all ? 0 : 6; id < BTL_VREN_CONDITIONS; id++) v->conditions[id] = ZeroConditionTurns();
  std::memset(v->conditionCounters, 0, sizeof(v->conditionCounters));
}

BOOL BattleVren_TickCondition(BattleVren *v, u32 id, Condition *value, BOOL *cured) {
  // FALSE means that nothing was ticked and the outputs were not written. Sleep and confusion are
  // refused because they have tick functions of their own.
  if (!ValidCondition(id) || id == COND_SLEEP || id == COND_CONFUSION || !CheckCondition(v, id)) return FALSE;
  const Condition c = v->conditions[id];
  const u32 turns = Condition_GetTurns(c);
  // The value is handed out before any cure, so the caller can still see which condition has just
  // ended.
  if (value) *value = c;
  BOOL done = FALSE;
  auto cure = [&] {
    v->conditions[id] = ZeroConditionTurns();
    v->conditionCounters[id] = 0;
    done = TRUE;
  };
  // A condition tied to a move ends at once when that move is no longer among the current moves,
  // however many turns remain.
  if (id == COND_MOVE_BOUND && !MoveIsUsable(v, Condition_GetParam(c))) {
    cure();
  } else if (turns != 0) {
    // Counters run upwards: a condition of 3 turns goes through 1 and 2 and is cured on the third
    // call.
    if (++v->conditionCounters[id] >= turns) cure();
  } else if (CondKind(c) == CONDITION_KIND_PERMANENT) {
    // A permanent condition may carry an upper limit for its counter in bits 3 to 8. The counter
    // climbs to that limit and stays there; with a limit of 0 it does not count.
    const u32 cap = c >> 3 & 63;
    if (cap != 0 && v->conditionCounters[id] < cap) v->conditionCounters[id]++;
  }
  if (cured) *cured = done;
  return TRUE;
}

// Returns TRUE only when the battler wakes up. Early Bird counts double: a sleep of 3 turns ends
// on the second call (2, then 4) instead of the third. A duration of 0 does not run out by itself.
BOOL BattleVren_TickSleep(BattleVren *v) {
  const u32 turns = Condition_GetTurns(v->conditions[COND_SLEEP]);
  if (!CheckCondition(v, COND_SLEEP) || turns == 0) return FALSE;
  v->conditionCounters[COND_SLEEP] += CheckEffectiveAbility(v, ABILITY_EARLY_BIRD) ? 2 : 1;
  if (v->conditionCounters[COND_SLEEP] < turns) return FALSE;
  CureMoveCondition(v, COND_SLEEP);
  return TRUE;
}

BOOL BattleVren_TickConfusion(BattleVren *v) {
  const u32 turns = Condition_GetTurns(v->conditions[COND_CONFUSION]);
  if (!CheckCondition(v, COND_CONFUSION) || turns == 0) return FALSE;
  // Unlike sleep, confusion has no linked condition and is not a basic status, so it is cleared
  // directly once the counter reaches its length.
  if (++v->conditionCounters[COND_CONFUSION] < turns) return FALSE;
  v->conditions[COND_CONFUSION] = ZeroConditionTurns();
  v->conditionCounters[COND_CONFUSION] = 0;
  return TRUE;
}

u32 BattleVren_GetResidualDamage(BattleVren *v, u32 id) {
  if (!CheckCondition(v, id)) return 0;
  switch (id) {
  case COND_POISON:
    // Bad poison grows with its counter: at 160 maximum HP a sixteenth is 10, so a counter of 3
    // costs 30. With a counter of 0 the damage is 0, so the tick has to come first.
    if (Condition_IsBadlyPoisoned(v->conditions[id]))
      return DivideMaxHPZeroCheck(v, 16) * v->conditionCounters[id];
    return DivideMaxHPZeroCheck(v, 8);
  case COND_BURN_LIKE: return DivideMaxHPZeroCheck(v, 8);
  // A nightmare hurts only during sleep.
  case COND_NIGHTMARE: return CheckCondition(v, COND_SLEEP) ? DivideMaxHPZeroCheck(v, 4) : 0;
  case COND_CURSE: return DivideMaxHPZeroCheck(v, 4);
  default: return 0;
  }
}

// ---------------------------------------------------------------- flags, counters and turns

BOOL GetTurnFlag(const BattleVren *v, u32 bit) { return bit < 16 && (v->turnFlags >> bit & 1); }
// Flag arguments are bit numbers from 0 to 15, not masks; larger ones are ignored because the
// field has 16 bits. These flags last until BattleVren_EndTurn, whereas the condition flags stay
// until they are cleared explicitly.
void BattleVren_SetTurnFlag(BattleVren *v, u32 bit) {
  if (bit < 16) v->turnFlags = (u16)(v->turnFlags | 1u << bit);
}
void BattleVren_ClearTurnFlag(BattleVren *v, u32 bit) {
  if (bit < 16) v->turnFlags = (u16)(v->turnFlags & ~(1u << bit));
}
BOOL GetAdditionalConditionFlag(const BattleVren *v, u32 bit) { return bit < 16 && (v->conditionFlags >> bit & 1); }
void BattleVren_SetConditionFlag(BattleVren *v, u32 bit) {
  if (bit < 16) v->conditionFlags = (u16)(v->conditionFlags | 1u << bit);
}
void BattleVren_ClearConditionFlag(BattleVren *v, u32 bit) {
  if (bit < 16) v->conditionFlags = (u16)(v->conditionFlags & ~(1u << bit));
}

// Returns a bit number, not a mask. If several flags are set, the first one in the table wins.
u32 BattleVren_GetSemiInvulnFlag(const BattleVren *v) {
  for (u32 flag : btl_vren_sSemiInvulnFlags)
    if (GetAdditionalConditionFlag(v, flag)) return flag;
  return BTL_SEMI_INVULN_NONE;
}
BOOL IsSemiInvulnMove(const BattleVren *v) { return BattleVren_GetSemiInvulnFlag(v) != BTL_SEMI_INVULN_NONE; }

void COUNTER_Set(BattleVren *v, u32 counter, u8 value) {
  if (counter < BTL_VREN_COUNTERS) v->counters[counter] = value;
}
u8 GetConditionCount(const BattleVren *v, u32 counter) { return counter < BTL_VREN_COUNTERS ? v->counters[counter] : 0; }
void ClearCounter(BattleVren *v) { std::memset(v->counters, 0, sizeof(v->counters)); }

// Starts a new stay on the field, so damage taken in an earlier stay no longer counts. The
// appeared bit is not removed by Clear_ForSwitch and so outlives a switch.
void BattleVren_SetAppearTurn(BattleVren *v, u16 turn) {
  v->appearTurn = turn;
  v->turnsOnField = 0;
  v->stateBits |= BVREN_APPEARED;
  BattleVren_ClearDamageRecords(v);
}
BOOL BattleVren_HasAppeared(const BattleVren *v) { return (v->stateBits & BVREN_APPEARED) != 0; }
u16 BattleVren_GetTurnsOnField(const BattleVren *v) { return v->turnsOnField; }

void BattleVren_EndTurn(BattleVren *v) {
  ClearTurnFlags(v);
  if (v->turnsOnField < BTL_TURNS_ON_FIELD_MAX) v->turnsOnField++;
  // Opens an empty bucket for the next turn, so damage of the turn just ended must be recorded
  // before this call.
  BattleVren_AdvanceDamageRecordTurn(v);
}

// ---------------------------------------------------------------- damage records

void BattleVren_AddDamageRecord(BattleVren *v, const BattleVrenDamageRecord *record) {
  const u32 b = v->damageBucket % BTL_VREN_DAMAGE_TURNS;
  u8 &count = v->damageCounts[b];
  if (count >= BTL_VREN_DAMAGE_RECORDS) {
    // A full bucket drops its oldest record and shifts the others down, which leaves the last
    // place for the new one. The ranges overlap, so memmove is required.
    std::memmove(&v->damage[b][0], &v->damage[b][1], sizeof(BattleVrenDamageRecord) * (BTL_VREN_DAMAGE_RECORDS - 1));
    v->damage[b][BTL_VREN_DAMAGE_RECORDS - 1] = *record;
    count = BTL_VREN_DAMAGE_RECORDS;
  } else {
    v->damage[b][count++] = *record;
  }
}

u32 BattleVren_GetDamageRecordCount(const BattleVren *v, u32 turnsBack) {
  if (turnsBack > 2) return 0;
  return v->damageCounts[(v->damageBucket + BTL_VREN_DAMAGE_TURNS - turnsBack) % BTL_VREN_DAMAGE_TURNS];
}

// Index 0 is the newest record of that turn: with 3 records it reads entry 2, and index 2 reads
// entry 0. On FALSE the output is left untouched.
BOOL GetDamageReceived(const BattleVren *v, u32 turnsBack, u32 index, BattleVrenDamageRecord *out) {
  if (turnsBack >= BTL_VREN_DAMAGE_TURNS) return FALSE;
  // The bucket count is added first so that the unsigned subtraction cannot go below zero: with
  // three buckets, one turn back from bucket 0 is (0 + 3 - 1) % 3 = 2.
  const u32 b = (v->damageBucket + BTL_VREN_DAMAGE_TURNS - turnsBack) % BTL_VREN_DAMAGE_TURNS;
  const u32 count = v->damageCounts[b];
  if (index >= count || count > BTL_VREN_DAMAGE_RECORDS) return FALSE;
  *out = v->damage[b][count - 1 - index];
  return TRUE;
}

void BattleVren_AdvanceDamageRecordTurn(BattleVren *v) {
  v->damageBucket = (u8)((v->damageBucket + 1) % BTL_VREN_DAMAGE_TURNS);
  // The ring has come round to its oldest turn. Resetting the count is enough, because readers
  // look no further than the count.
  v->damageCounts[v->damageBucket] = 0;
}

void BattleVren_ClearDamageRecords(BattleVren *v) {
  std::memset(v->damage, 0, sizeof(v->damage));
  std::memset(v->damageCounts, 0, sizeof(v->damageCounts));
  v->damageBucket = 0;
}

// ---------------------------------------------------------------- previous move, items, form

void BattleVren_SetPrevMove(BattleVren *v, u8 targetPos, BOOL succeeded, u8 moveType, u16 executed, u16 selected) {
  // The streak follows the executed move and must be worked out before prevExecutedMove is
  // overwritten. Two successes in a row give 1 and 2, a failure gives 0, and success with a
  // different move starts again at 1.
  if (executed != v->prevExecutedMove) v->repeatCount = succeeded ? 1 : 0;
  else v->repeatCount = succeeded ? (u16)(v->repeatCount + 1) : 0;
  v->prevSelectedMove = selected;
  v->prevExecutedMove = executed;
  v->prevTargetPos = targetPos;
  v->prevMoveType = moveType;
}

u16 GetPreviousMoveID(const BattleVren *v) { return v->prevExecutedMove; }
// Returns the selected move, which can differ from the executed one that GetPreviousMoveID
// returns.
u16 GetPreviousMoveUsed(const BattleVren *v) { return v->prevSelectedMove; }
u8 BattleVren_GetPrevMoveType(const BattleVren *v) { return v->prevMoveType; }
u8 GetPrevTargetPos(const BattleVren *v) { return v->prevTargetPos; }
u16 GetConsecutiveMoveCount(const BattleVren *v) { return v->repeatCount; }

void ClearUsedMoveFlag(BattleVren *v) {
  // Clears only the "used" half of the flags, so the tally in usedMoveKinds carries on across a
  // switch.
  for (BattleVrenMoveSlot &s : v->moves) MoveWork_ClearUsedFlags(&s);
  v->prevSelectedMove = 0;
  v->prevExecutedMove = 0;
  v->prevMoveType = BTL_TYPE_NONE;
  v->repeatCount = 0;
}

void ConsumeItem(BattleVren *v, u16 item) {
  v->consumedItem = item;
  v->heldItem = 0;
}
void ClearConsumedItem(BattleVren *v) { v->consumedItem = 0; }
u16 GetConsumedItem(const BattleVren *v) { return v->consumedItem; }

// Changes the party creature as well as the record. The party form has to change first, because
// the types and stats are then read back from it. HP and weight are not reloaded here.
void ChangeForm(BattleVren *v, u8 form) {
  v->form = form;
  const BOOL token = VoskParty_DecryptVsk(v->source);
  VoskParty_ChangeForme(v->source, form);
  VoskParty_EncryptVsk(v->source, token);
  setupBySrcDataBase(v, v->source, TRUE);
  if (v->species == SPECIES_FORM_ABILITY && form == 0) {
    // For this species, a change to form 0 also becomes the remembered party form, so
    // RestorePartyState will not bring the earlier form back. Other form changes are undone when
    // the stay on the field ends.
    v->stateBits &= (u8)~BVREN_PARTY_FORM;
    v->ability = (u16)Param(v->source, P_ABILITY);
  }
}

void ClearFormChange(BattleVren *v) {
  if (!(v->stateBits & BVREN_TRANSFORMED)) return;
  // HP is not reloaded, so damage taken while transformed remains, while stats, types, ability,
  // form and weight return to those of the party creature.
  setupBySrcData(v, v->source, FALSE, TRUE);
  MoveWork_ClearSurface(v);
  v->stateBits &= (u8)~BVREN_TRANSFORMED;
}

// ---------------------------------------------------------------- disguise, Transform, substitute

void SetIllusionDisguise(BattleVren *v, PartyVsk *disguise) {
  // The disguise is borrowed and must stay valid until the illusion is reset.
  v->disguise = disguise;
  v->stateBits |= BVREN_DISGUISED;
}
void BattleVren_ResetIllusion(BattleVren *v) {
  v->stateBits &= (u8)~BVREN_DISGUISED;
  v->disguise = nullptr;
}
void IllusionBreak(BattleVren *v) { BattleVren_ResetIllusion(v); }
BOOL IsIllusionEnabled(const BattleVren *v) { return (v->stateBits & BVREN_DISGUISED) != 0; }
// Chooses the party creature to be displayed. Stats and write-back keep using source, whatever the
// disguise.
PartyVsk *BattleVren_GetViewSrcData(const BattleVren *v) {
  return v->disguise && IsIllusionEnabled(v) ? v->disguise : v->source;
}

BOOL TransformSet(BattleVren *v, const BattleVren *target) {
  // Transform fails if either side is already transformed or the target is behind a substitute.
  // Nothing has been changed at this point.
  if (TransformCheck(v) || TransformCheck(target) || IsSubstituteActive(target)) return FALSE;
  const u16 substitute = v->substituteHP;
  BattleVrenMoveSlot own[BTL_VREN_MOVES];
  std::memcpy(own, v->moves, sizeof(own));
  // Everything from attack to the end of the record is copied in one block, so the field order of
  // BattleVren decides what is taken over. A field placed before attack stays the battler's own.
  const size_t from = offsetof(BattleVren, attack);
  std::memcpy((u8 *)v + from, (const u8 *)target + from, sizeof(BattleVren) - from);
  // The saved slots go back first, so the own moves and their PP survive the Transform.
  std::memcpy(v->moves, own, sizeof(own));
  v->substituteHP = substitute;
  for (u32 i = 0; i < BTL_VREN_MOVES; i++)
    MoveWork_UpdateNumber(&v->moves[i], target->moves[i].current.move, TRANSFORM_PP, FALSE);
  // The block copy may have brought in the target's flags and move history, so they are reset to a
  // fresh start.
  v->turnFlags = 0;
  v->conditionFlags = 0;
  v->appearTurn = BTL_APPEAR_TURN_NONE;
  v->turnsOnField = 0;
  v->prevSelectedMove = 0;
  v->prevExecutedMove = 0;
  v->prevMoveType = BTL_TYPE_NONE;
  v->repeatCount = 0;
  // Set after the copy so that the copy cannot undo it. ClearFormChange and BattleVren_WriteToSrc
  // depend on this bit.
  v->stateBits |= BVREN_TRANSFORMED;
  return TRUE;
}

BOOL TransformCheck(const BattleVren *v) { return (v->stateBits & BVREN_TRANSFORMED) != 0; }

void BattleVren_SetSubstituteHP(BattleVren *v, u16 hp) {
  v->substituteHP = hp;
  CureMoveCondition(v, COND_SUBSTITUTE_CURED);
}
BOOL IsSubstituteActive(const BattleVren *v) { return v->substituteHP != 0; }
u16 BattleVren_GetSubstituteHP(const BattleVren *v) { return v->substituteHP; }

// On return, damage holds what the substitute absorbed, and TRUE means it broke. With 40 HP, a hit
// of 25 leaves 15 and returns FALSE; a hit of 60 is cut to 40 and returns TRUE, and the excess is
// not passed on.
BOOL BattleVren_DamageSubstitute(BattleVren *v, u32 *damage) {
  if (*damage < v->substituteHP) {
    v->substituteHP = (u16)(v->substituteHP - *damage);
    return FALSE;
  }
  *damage = v->substituteHP;
  v->substituteHP = 0;
  return TRUE;
}

void ResetSpActPriority(BattleVren *v) { v->substituteHP = 0; }

void BattleVren_SetComboMove(BattleVren *v, u8 partner, u16 move) {
  v->comboPartner = partner;
  v->comboMove = move;
}
// The outputs are written only when a combo is pending.
BOOL BattleVren_GetComboMove(const BattleVren *v, u8 *partner, u16 *move) {
  if (v->comboPartner == BTL_VREN_NONE) return FALSE;
  *partner = v->comboPartner;
  *move = v->comboMove;
  return TRUE;
}
BOOL BattleVren_HasComboMove(const BattleVren *v) { return v->comboPartner != BTL_VREN_NONE; }
void ComboMove_ClearParam(BattleVren *v) {
  if (v->comboPartner == BTL_VREN_NONE) return;
  v->comboPartner = BTL_VREN_NONE;
  v->comboMove = 0;
}

// Keeps each battler once, in the order first met, and ignores further ones when the list is full.
void BattleVren_AddConfrontedVren(BattleVren *v, u8 battler) {
  if (v->facedCount >= BTL_VREN_FACED) return;
  for (u32 i = 0; i < v->facedCount; i++)
    if (v->faced[i] == battler) return;
  v->faced[v->facedCount++] = battler;
}
u32 BattleVren_GetConfrontedVrenCount(const BattleVren *v) { return v->facedCount; }
u8 BattleVren_GetConfrontedVrenID(const BattleVren *v, u32 index) {
  return index < v->facedCount && index < BTL_VREN_FACED ? v->faced[index] : (u8)BTL_VREN_NONE;
}
void BattleVren_ClearConfrontedVrens(BattleVren *v) { v->facedCount = 0; }

void BattleVren_SetCaughtBall(BattleVren *v, u16 item) {
  const u32 ball = QVL_ItemGetVrensBallID(item);
  // The ball goes directly to the party creature. An item without a ball id falls back to ball 4.
  VoskParty_SetParam(v->source, P_BALL, ball ? ball : BALL_DEFAULT);
}

// ---------------------------------------------------------------- switching, fainting, the party creature

void Clear_ForSwitch(BattleVren *v) {
  ClearTurnFlags(v);
  ClearFormChange(v);
  MoveWork_ClearSurface(v);
  ClearUsedMoveFlag(v);
  ClearCounter(v);
  ComboMove_ClearParam(v);
  IllusionBreak(v);
  // With Baton Pass the substitute, conditions, stages and flags are left in place, because
  // CopyBatonPassParams still has to read them. It clears them on this record afterwards.
  if (!GetAdditionalConditionFlag(v, CONDFLAG_BATON_PASS)) {
    v->substituteHP = 0;
    ClearMoveStatusWork(v, FALSE);
    StatStageReset(v);
    ClearConditionFlags(v);
  }
  // Comes after ClearFormChange, which reloads form and ability from the party creature, so that
  // the remembered party values have the last word.
  RestorePartyState(v);
}

void Clear_ForFainted(BattleVren *v) {
  ClearTurnFlags(v);
  // Cleared unconditionally, so a pending Baton Pass does not hold anything back when the battler
  // faints.
  ClearConditionFlags(v);
  ClearFormChange(v);
  MoveWork_ClearSurface(v);
  ClearUsedMoveFlag(v);
  ClearCounter(v);
  ComboMove_ClearParam(v);
  IllusionBreak(v);
  v->substituteHP = 0;
  // TRUE removes the basic status too, unlike a normal switch.
  ClearMoveStatusWork(v, TRUE);
  StatStageReset(v);
  RestorePartyState(v);
}

void BattleVren_ClearForSwitchIn(BattleVren *v) {
  // Loads the stats that RestorePartyState recalculated in the party creature but did not copy to
  // the record. HP stays at its battle value.
  setupBySrcData(v, v->source, FALSE, TRUE);
  ClearConditionFlags(v);
  ClearTurnFlags(v);
  v->substituteHP = 0;
  ClearUsedMoveFlag(v);
  ClearMoveStatusWork(v, FALSE);
  // This function wipes stages, substitute and conditions, so values handed over by Baton Pass
  // must be copied in after it, not before.
  StatStageReset(v);
}

void CopyBatonPassParams(BattleVren *in, BattleVren *out) {
  std::memcpy(in->stages, out->stages, sizeof(in->stages));
  in->substituteHP = out->substituteHP;
  for (u32 id = 0; id < BTL_VREN_CONDITIONS; id++)
    if (CheckCondition(out, id) && Condition_IsPassedByBatonPass(id)) {
      in->conditions[id] = out->conditions[id];
      // The counter travels with the condition, so it continues with the turns it had left instead
      // of starting again.
      in->conditionCounters[id] = out->conditionCounters[id];
    }
  if (GetAdditionalConditionFlag(out, CONDFLAG_ATK_DEF_SWAPPED)) {
    BattleVren_SetConditionFlag(in, CONDFLAG_ATK_DEF_SWAPPED);
    // The swap is done again on the new battler's own stats: attack 100 and defence 60 become 60
    // and 100. Both are read before either is written.
    const u32 attack = (u32)RawBattleVrenStat(in, BVP_ATTACK);
    const u32 defense = (u32)RawBattleVrenStat(in, BVP_DEFENSE);
    SetBaseStatus(in, BVP_ATTACK, defense);
    // The raw read of the defence goes through the Wonder Room mapping, so the write uses the same
    // mapping to reach the field that was read.
    SetBaseStatus(in, BattleVren_ApplyWonderRoom(in, BVP_DEFENSE), attack);
  }
  if (GetAdditionalConditionFlag(out, CONDFLAG_CRIT_UP)) BattleVren_SetConditionFlag(in, CONDFLAG_CRIT_UP);
  // Completes the clearing that Clear_ForSwitch put off for Baton Pass. The basic status stays
  // with the battler that leaves.
  out->substituteHP = 0;
  ClearMoveStatusWork(out, FALSE);
  StatStageReset(out);
  ClearConditionFlags(out);
}

void BattleVren_WriteToSrc(BattleVren *v, BOOL usePartyForm) {
  PartyVsk *src = v->source;
  VoskParty_SetParam(src, P_EXP, v->exp);
  VoskParty_SetParam(src, P_HP, v->hp);
  // A fainted creature is stored without a status, whatever the condition array still holds.
  VoskParty_SetStatusCond(src, v->hp != 0 ? GetBattleVrenStatus(v) : 0);
  SetMovesAndPP(v);
  // While transformed, form belongs to the copied target, so the remembered party form is written
  // instead.
  const BOOL partyForm = TransformCheck(v) || usePartyForm;
  VoskParty_SetParam(src, P_FORM, partyForm ? (v->stateBits & BVREN_PARTY_FORM) : v->form);
  // The form must be stored before this, since the stats are recalculated from what the party
  // creature holds.
  VoskParty_RecalcStats(src);
  // An item consumed in battle is written back as 0, so the party creature loses it too.
  VoskParty_SetParam(src, P_ITEM, v->heldItem);
}

void BattleVren_ReloadSrcData(BattleVren *v) {
  // A transformed battler keeps the target's stats and current moves, so just its own move cores
  // are refreshed.
  if (TransformCheck(v)) {
    GetNumMoves(v, v->source, FALSE);
    return;
  }
  // Types and ability are kept, since they may have been changed in battle, while HP and stats are
  // taken from the party creature.
  setupBySrcData(v, v->source, TRUE, FALSE);
  BattleVren_ReloadMoves(v);
}

// Changes the borrowed pointer alone. The record keeps its old values until something such as
// BattleVren_ReloadSrcData reads the new creature.
void BattleVren_SetSrcData(BattleVren *v, PartyVsk *source) { v->source = source; }
// Recalculates the party creature only; the record sees the new stats after a reload.
void BattleVren_RecalcStats(BattleVren *v) { VoskParty_RecalcStats(v->source); }

} // namespace QZ_NS
