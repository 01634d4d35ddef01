// Moves that put a condition on their target (trapping, taunting, encoring,
// cursing, suppressing its ability), that copy or take something from it,
// that set a field condition, Lock-On, the moves that work only on a
// sleeping target or one of the other sex, and the damaging moves whose
// added condition is chosen at use. A handler that skips pushes nothing, and
// the flow reports the failure; the condition layer keeps its own refusals.
#include "m2/btl_move_condition.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_field.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_move_wait.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

// The conditions Tri Attack picks from: the ROM's.
QZ_MACHDATA static u32 sTriAttackStatuses[TRI_ATTACK_STATUSES];
// One u32 condition id per element; HandlerTriAttack draws an index below TRI_ATTACK_STATUSES, so
// every element must hold a usable id.
QZ_ASSET(QZ_GAME_CODE, "btl_move_condition_sTriAttackStatuses", sTriAttackStatuses, "u32")

namespace {

// MSG_SET and MSG_STANDARD choose the kind of message and the other MSG_ values are ids within a
// kind, so an id has to be passed with the right one of the two. Gravity's goes with MSG_STANDARD,
// the rest with MSG_SET.
enum : u32 {
  MSG_SET = 2, MSG_STANDARD = 1,
  MSG_SPIDER_WEB = 872, MSG_ENCORE = 559, MSG_GASTRO_ACID = 565, MSG_CURSE = 1064, MSG_LOCK_ON = 651,
  MSG_ROLE_PLAY = 619, MSG_SPITE = 641, MSG_IMPRISON = 586, MSG_GRAVITY = 117,
  TYPE_GHOST = 7, SEX_NONE = 2, SPECIES_CHATTER = 441,
  // Sentinels and a cap: 31 in VAR_TARGET_ID_1 means no target to Curse, 0xFF is the answer of the
  // move slot search when it finds nothing, and Spite takes at most 4 PP.
  TARGET_NONE = 31, SPITE_MAX = 4, SLOT_NONE = 0xFF,
  TURNS_ACTED = 4, TURNS_NOT_ACTED = 3, LOCK_ON_TURNS = 2, GRAVITY_TURNS = 5,
  TRI_ATTACK_CHANCE = 20, CHATTER_LOW = 10, CHATTER_HIGH = 30, CHATTER_HIGH_LEVEL = 3,
  CURE_FIRST = 1,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
bool Mine(u8 owner) { return Var(VAR_ATTACKER_ID) == owner; }
// Event variables are signed and may hold an id that names nobody; out of range gives null, so
// handlers can pass a variable straight in and test the result.
BattleVren *Vren(BtlServerFlow *flow, s32 id) { return id >= 0 && id < (s32)BTL_VRENS ? GetBattleVren(flow, (u32)id) : nullptr; }

// A condition that counts turns leaves out the current one when its target
// has already acted in it.
u32 TurnsFor(const BattleVren *target) {
  // A target that has acted gets 4, one of which is the turn now ending, so 3 remain; one still to
  // act gets 3 with this turn included. The target must not be null.
  return GetTurnFlag(target, TURNFLAG_ACTION_DONE) ? TURNS_ACTED : TURNS_NOT_ACTED;
}

// The record comes back still open, so that the caller can add a message or other fields. The
// caller must then pass it to BattleHandler_PopWork, and must expect null when no record was to be
// had.
BtlEffAddCondition *PushCondition(BtlServerFlow *flow, u8 user, u32 target, u32 condition, u32 value) {
  auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, user);
  if (!r) return nullptr;
  r->condition = condition;
  r->value = value;
  r->target = (u8)target;
  return r;
}
// Arguments are added in list order, which has to match the order the message text expects. An
// empty list adds none.
void SetMsg(BtlHandlerString *m, u32 kind, u32 id, std::initializer_list<u32> args) {
  BattleHandler_StrSetup(m, kind, id);
  for (u32 a : args) BattleHandler_AddArg(m, a);
}

void HandlerSpiderWeb(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  const s32 id = Var(VAR_TARGET_ID_1);
  BattleVren *target = Vren(flow, id);
  // A target already held is skipped, so a second use neither replaces the first holder nor shows
  // the message.
  if (!target || CheckCondition(target, COND_CANT_ESCAPE)) return;
  // The value is built from the owner's id, which ties the trap to the creature that set it.
  if (auto *r = PushCondition(flow, owner, (u32)id, COND_CANT_ESCAPE, BtlCalc_MakeVoskCondition(owner))) {
    SetMsg(&r->message, MSG_SET, MSG_SPIDER_WEB, {(u32)id});
    BattleHandler_PopWork(flow, &r->header);
  }
}

void HandlerTaunt(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  const s32 id = Var(VAR_TARGET_ID_1);
  BattleVren *target = Vren(flow, id);
  if (!target || CheckCondition(target, COND_TAUNT)) return;
  // No message is set in the record here, unlike for Spider Web or Encore.
  if (auto *r = PushCondition(flow, owner, (u32)id, COND_TAUNT, BtlCalc_MakeTurnCondition(TurnsFor(target))))
    BattleHandler_PopWork(flow, &r->header);
}

void HandlerTorment(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  const s32 id = Var(VAR_TARGET_ID_1);
  BattleVren *target = Vren(flow, id);
  if (!target || CheckCondition(target, COND_TORMENT)) return;
  // Torment has no turn count, so TurnsFor is not needed.
  if (auto *r = PushCondition(flow, owner, (u32)id, COND_TORMENT, MakeConditionPermanent()))
    BattleHandler_PopWork(flow, &r->header);
}

void HandlerEncore(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  const s32 id = Var(VAR_TARGET_ID_1);
  BattleVren *target = Vren(flow, id);
  if (!target || CheckCondition(target, COND_ENCORE)) return;
  const u16 move = GetPreviousMoveUsed(target);
  // There must be a last move to repeat, it must not be on the excluded list, and the target must
  // have PP left for it; otherwise the target would be bound to a move it could not use.
  if (move == 0 || IsEncoreExcludedMove(move) || BattleVren_GetPPOfMove(target, move) == 0) return;
  // The value packs the number of turns together with the move, so the condition itself knows
  // which move is forced.
  if (auto *r = PushCondition(flow, owner, (u32)id, COND_ENCORE, AddTurnCondition(TurnsFor(target), move))) {
    SetMsg(&r->message, MSG_SET, MSG_ENCORE, {(u32)id});
    BattleHandler_PopWork(flow, &r->header);
  }
}

void HandlerGastroAcid(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  const s32 id = Var(VAR_TARGET_ID_1);
  // The target is not looked up and an existing suppression is not tested; the id goes straight
  // into the record.
  if (auto *r = PushCondition(flow, owner, (u32)id, COND_ABILITY_SUPPRESSED, MakeConditionPermanent())) {
    SetMsg(&r->message, MSG_SET, MSG_GASTRO_ACID, {(u32)id});
    BattleHandler_PopWork(flow, &r->header);
  }
}

// ---- no-effect checks

void NoEffectUnlessAsleep(BtlServerFlow *flow, u8 owner) {
  if (!Mine(owner)) return;
  const BattleVren *target = Vren(flow, Var(VAR_DEFENDER_ID));
  // The flag is raised for a target that is present and awake. With no target it stays as the
  // event set it.
  if (target && !CheckCondition(target, COND_SLEEP)) BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1);
}
void HandlerNightmareNoEffect(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) { NoEffectUnlessAsleep(flow, owner); }

void HandlerCaptivate(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  const BattleVren *target = Vren(flow, Var(VAR_DEFENDER_ID));
  if (!target) return;
  const s32 mine = GetBattleVrenStat(GetBattleVren(flow, owner), BVAL_SEX), theirs = GetBattleVrenStat(target, BVAL_SEX);
  // With 2 as no sex, a user of 0 and a target of 1 pass, while 0 against 0, or 2 on either side,
  // means no effect.
  if (mine == (s32)SEX_NONE || theirs == (s32)SEX_NONE || mine == theirs) BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1);
}

// ---- Curse

void HandlerCurseMoveParam(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // Curse's target depends on its user, so the target kind is worked out from the user and
  // rewritten in the event that carries the move's parameters.
  if (Var(VAR_VREN_ID) == owner) BattleEventVar_RewriteValue(VAR_MOVE_TARGET_KIND, (s32)BtlCalc_GetCurseTarget(GetBattleVren(flow, owner)));
}

// Curse uses this to choose its animation: index 0 for the stat form and 1 for the Ghost form.
void SetEffectIndex(BtlServerFlow *flow, u8 owner, u32 index) {
  if (auto *r = BattleHandler_Push<BtlEffSetMoveEffectIndex>(flow, EFFCMD_SET_MOVE_EFFECT_INDEX, owner)) {
    r->index = (u8)index;
    BattleHandler_PopWork(flow, &r->header);
  }
}
// One record carries one stat, so a move changing several calls this once for each. stages is
// signed: -1 lowers and 1 raises.
void PushStatChange(BtlServerFlow *flow, u8 owner, u32 stat, s8 stages) {
  auto *r = BattleHandler_Push<BtlEffStatChange>(flow, EFFCMD_STAT_CHANGE, owner);
  if (!r) return;
  r->stat = stat;
  r->stages = stages;
  r->count = 1;
  r->ids[0] = owner;
  BattleHandler_PopWork(flow, &r->header);
}

// Curse is two moves in one. A user without the Ghost type trades Speed for Attack and Defense; a
// Ghost lays a curse on the target and pays with its own HP.
void HandlerCurse(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  BattleVren *user = GetBattleVren(flow, owner);
  if (!DoesVrenHaveType(user, TYPE_GHOST)) {
    PushStatChange(flow, owner, STAT_SPEED, -1);
    PushStatChange(flow, owner, STAT_ATTACK, 1);
    PushStatChange(flow, owner, STAT_DEFENSE, 1);
    SetEffectIndex(flow, owner, 0);
    // The stat form ends here, before the target is read, because it acts on the user alone.
    return;
  }
  const s32 target = Var(VAR_TARGET_ID_1);
  // A fainted user or a missing target skips both the curse and its price, though the effect index
  // below is still set.
  if (GetBattleVrenStat(user, BVAL_HP) > 0 && target != (s32)TARGET_NONE) {
    if (auto *r = PushCondition(flow, owner, (u32)target, COND_CURSE, MakeConditionPermanent())) {
      SetMsg(&r->message, MSG_SET, MSG_CURSE, {owner, (u32)target});
      BattleHandler_PopWork(flow, &r->header);
    }
    if (auto *hp = BattleHandler_Push<BtlEffChangeHP>(flow, EFFCMD_CHANGE_HP, owner)) {
      // The price is queued after the curse and marked to apply only after a success; without the
      // mark the user would lose HP even when the curse was refused. The bit is or-ed in to keep
      // those already set.
      hp->header.bits |= EFFCMD_FLAG_AFTER_SUCCESS;
      // The division rounds down, so 101 max HP costs 50. With 1 max HP the half is 0, and the
      // line filling amounts raises it to 1 so that the price is never nothing.
      const s32 half = GetBattleVrenStat(user, BVAL_MAX_HP) / 2;
      hp->count = 1;
      hp->ids[0] = owner;
      hp->amounts[0] = -(half > 0 ? half : 1);
      BattleHandler_PopWork(flow, &hp->header);
    }
  }
  SetEffectIndex(flow, owner, 1);
}

// ---- other effects

void HandlerLockOn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  const u32 target = (u32)Var(VAR_TARGET_ID_1);
  // The condition is put on the user, not on the target. The target's id travels inside the value
  // together with the 2 turns.
  if (auto *r = PushCondition(flow, owner, owner, COND_LOCK_ON, MakeConditionDependVoskTurns(target, LOCK_ON_TURNS))) {
    SetMsg(&r->message, MSG_SET, MSG_LOCK_ON, {owner, target});
    BattleHandler_PopWork(flow, &r->header);
  }
}

void HandlerRolePlay(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  const s32 id = Var(VAR_TARGET_ID_1);
  const BattleVren *target = Vren(flow, id);
  if (!target) return;
  const u32 ability = (u32)GetBattleVrenStat(target, BVAL_ABILITY_RAW);
  // The list is checked against the target's ability, the one about to be copied.
  if (IsRolePlayExcludedAbility(ability)) return;
  if (auto *r = BattleHandler_Push<BtlEffChangeAbility>(flow, EFFCMD_CHANGE_ABILITY, owner)) {
    r->ability = (u16)ability;
    // The user is the one whose ability changes; the target keeps its own and appears only in the
    // message.
    r->target = owner;
    SetMsg(&r->message, MSG_SET, MSG_ROLE_PLAY, {owner, (u32)id, ability});
    BattleHandler_PopWork(flow, &r->header);
  }
}

void HandlerSpite(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  const s32 id = Var(VAR_TARGET_ID_1);
  const BattleVren *target = Vren(flow, id);
  if (!target) return;
  const u16 move = GetPreviousMoveUsed(target);
  const u32 slot = BattleVren_FindMoveSlot(target, move);
  // The last move may no longer be among the target's moves, in which case there is no slot to
  // take PP from.
  if (move == 0 || slot == SLOT_NONE) return;
  const u32 left = GetMovePP(target, slot);
  // With 10 PP left 4 are taken, with 3 left all 3. With none left nothing is pushed, so the
  // message does not report a loss of 0.
  const u32 taken = left < SPITE_MAX ? left : SPITE_MAX;
  if (taken == 0) return;
  if (auto *r = BattleHandler_Push<BtlEffPP>(flow, EFFCMD_DECREMENT_PP, owner)) {
    r->amount = (u8)taken;
    r->target = (u8)id;
    r->slot = (u8)slot;
    // The message gets the amount actually taken, not the cap of 4.
    SetMsg(&r->message, MSG_SET, MSG_SPITE, {(u32)id, move, taken});
    BattleHandler_PopWork(flow, &r->header);
  }
}

void HandlerImprison(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  if (auto *r = BattleHandler_Push<BtlEffAddFieldEffect>(flow, EFFCMD_ADD_FIELD_EFFECT, owner)) {
    r->effect = FIELD_IMPRISON;
    // The value names the owner, and addAsDependent marks the field effect as one that hangs on
    // that creature.
    r->value = MakeConditionDependVosk(owner);
    r->addAsDependent = 1;
    SetMsg(&r->message, MSG_SET, MSG_IMPRISON, {owner});
    BattleHandler_PopWork(flow, &r->header);
  }
}

void HandlerGravity(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // Gravity already in force is not renewed, and the check at the end is skipped too.
  if (!Mine(owner) || IsFieldEffectActive(FIELD_GRAVITY)) return;
  if (auto *r = BattleHandler_Push<BtlEffAddFieldEffect>(flow, EFFCMD_ADD_FIELD_EFFECT, owner)) {
    r->effect = FIELD_GRAVITY;
    r->value = BtlCalc_MakeTurnCondition(GRAVITY_TURNS);
    SetMsg(&r->message, MSG_STANDARD, MSG_GRAVITY, {});
    BattleHandler_PopWork(flow, &r->header);
  }
  // Queued after the field effect, so the check follows gravity in the order of work. It is pushed
  // even when no record could be had for the effect.
  BattleHandler_PushRun(flow, EFFCMD_GRAVITY_CHECK, owner);
}

void HandlerPsychoShift(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  BattleVren *user = GetBattleVren(flow, owner);
  const s32 id = Var(VAR_TARGET_ID_1);
  const BattleVren *target = Vren(flow, id);
  const u32 status = GetBattleVrenStatus(user);
  // The user must have a status to give and the target must have none, since the transfer does not
  // replace one.
  if (!target || status == STATUS_NONE || GetBattleVrenStatus(target) != STATUS_NONE) return;
  // Ordinary and bad poison share STATUS_POISON and differ in the stored parameter. Building the
  // value from the status alone would turn bad poison into the ordinary kind on its way to the
  // target.
  const u32 value = status == STATUS_POISON && Condition_IsBadlyPoisoned(GetConditionContinuationParam(user, status))
                        ? MakeConditionBadlyPoisoned()
                        : BtlCalc_MakeStatusCondition(status);
  // The status code serves directly as the condition id.
  if (auto *r = PushCondition(flow, owner, (u32)id, status, value)) {
    r->reportFailure = 1;
    BattleHandler_PopWork(flow, &r->header);
  }
  if (auto *c = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, owner)) {
    // The cure is tied to the success of the transfer; without this the user would be healed
    // although the target had refused the status.
    c->header.bits |= EFFCMD_FLAG_AFTER_SUCCESS;
    c->code = status;
    c->ids[0] = owner;
    c->count = 1;
    BattleHandler_PopWork(flow, &c->header);
  }
  // Reached only after the checks above have passed; on the early returns the flag keeps the value
  // the event gave it.
  BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 0);
}

// ---- added conditions chosen at use

void HandlerTriAttack(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  // The condition is drawn afresh at each use, before any chance is applied.
  const u32 condition = sTriAttackStatuses[BattleRandom(TRI_ATTACK_STATUSES)];
  BattleEventVar_RewriteValue(VAR_CONDITION_ID, (s32)condition);
  // Id, value and chance describe one added effect. The value must be built from the same
  // condition as the id, so a change to one needs the other.
  BattleEventVar_RewriteValue(VAR_CONDITION_VALUE, (s32)BtlCalc_MakeStatusCondition(condition));
  BattleEventVar_RewriteValue(VAR_EFFECT_CHANCE, TRI_ATTACK_CHANCE);
}

void HandlerChatter(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  BattleVren *user = GetBattleVren(flow, owner);
  // Any other species using the move returns here and leaves the event's added effect untouched.
  if (GetBattleVrenSpecies(user) != SPECIES_CHATTER) return;
  const u32 level = BtlServerFlow_GetChatterEffect(flow, owner);
  if (level == 0) return;
  u32 value = 0;
  BtlCalc_MakeDefaultCondition(COND_CONFUSION, user, &value);
  BattleEventVar_RewriteValue(VAR_CONDITION_ID, COND_CONFUSION);
  BattleEventVar_RewriteValue(VAR_CONDITION_VALUE, (s32)value);
  // Levels 1 and 2 give a chance of 10, and 3 or more gives 30; level 0 has already returned.
  BattleEventVar_RewriteValue(VAR_EFFECT_CHANCE, level < CHATTER_HIGH_LEVEL ? CHATTER_LOW : CHATTER_HIGH);
}

// The length comes from the array type, so it counts the declared rows, filled or not.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
#define QZ_MOVE_LIST(Name, N, ...)                                         \
  QZ_MACHDATA static BattleEventHandlerRow sHandlers##Name[N] = {__VA_ARGS__}; \
  QZ_ASSET(QZ_GAME_CODE, "btl_move_condition_sHandlers" #Name, sHandlers##Name, "u32,ptr") \
  const BattleEventHandlerRow *MoveEventAdd##Name(u32 *count) { return List(sHandlers##Name, count); }

// The first argument is pasted into the table, the asset name and the MoveEventAdd function, so
// renaming it renames all three. The second must equal the number of rows: too small does not
// compile, and too large leaves zeroed rows that List still counts.
QZ_MOVE_LIST(SpiderWeb, 1, {0, HandlerSpiderWeb})
QZ_MOVE_LIST(Taunt, 1, {0, HandlerTaunt})
QZ_MOVE_LIST(Torment, 2, {0, HandlerTorment}, {0, HandlerBypassSubstitute})
QZ_MOVE_LIST(Encore, 1, {0, HandlerEncore})
QZ_MOVE_LIST(Nightmare, 1, {0, HandlerNightmareNoEffect})
QZ_MOVE_LIST(Captivate, 1, {0, HandlerCaptivate})
QZ_MOVE_LIST(Curse, 2, {0, HandlerCurseMoveParam}, {0, HandlerCurse})
QZ_MOVE_LIST(LockOn, 1, {0, HandlerLockOn})
QZ_MOVE_LIST(GastroAcid, 1, {0, HandlerGastroAcid})
QZ_MOVE_LIST(RolePlay, 1, {0, HandlerRolePlay})
QZ_MOVE_LIST(Spite, 1, {0, HandlerSpite})
QZ_MOVE_LIST(Imprison, 1, {0, HandlerImprison})
QZ_MOVE_LIST(Gravity, 1, {0, HandlerGravity})
QZ_MOVE_LIST(PsychoShift, 1, {0, HandlerPsychoShift})
QZ_MOVE_LIST(TriAttack, 1, {0, HandlerTriAttack})
QZ_MOVE_LIST(Chatter, 1, {0, HandlerChatter})

#undef QZ_MOVE_LIST

} // namespace QZ_NS
