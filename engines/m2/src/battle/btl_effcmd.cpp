// Handler effect commands: a handler pushes a record, fills it and pops it;
// the pop runs it here. Each command checks its own preconditions, changes
// the battle through the server's controls, queues what the clients replay
// and records whether it succeeded, so a later record can depend on it.

#include <cstring>

#include "m2/btl_ability_event.h"
#include "m2/btl_item_event.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_condition_turnend.h"
#include "m2/btl_event.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_server_display.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {
// The fixed u32 type gives these constants one width and signedness, matching the u32 arguments
// they are passed as in the calls below.
enum : u32 {
  SC_OP_SUBTRACT_HP = 1,
  SC_OP_ADD_HP = 2,
  SC_OP_SET_STAT_STAGES = 11,
  SC_OP_RECOVER_STAT_STAGES = 12,
  SC_OP_RESET_STAT_STAGES = 13,
  SC_OP_SET_BASE_STAT = 19,
  SC_OP_SET_WEIGHT = 20,
  SC_OP_CHANGE_TYPE = 22,
  SC_OP_CHANGE_ABILITY = 29,
  SC_OP_UPDATE_MOVE = 31,
  SC_OP_REMOVE_FIELD_EFFECT = 36,
  SC_OP_BATON_PASS = 38,
  SC_OP_CLEAR_CONSUMED_ITEM = 43,
  SC_UPDATE_HP_GAUGE = 65,
  SC_USE_HELD_ITEM = 66,
  SC_CHANGE_ABILITY = 73,
  SC_ILLUSION_BREAK = 75,
  SC_CHANGE_FORM = 79,
  SC_SUBSTITUTE_CREATE = 81,
  SC_TRANSFORM = 83,
  SC_HIDE_MSG_WINDOW = 86,
  SC_ABILITY_POPUP_IN = 87,
  SC_ABILITY_POPUP_OUT = 88,

  MSG_HEAL_BLOCKED = 887,
  MSG_TYPE_CHANGED = 896,
  MSG_ITEM_HEALED = 908,
  MSG_GROUNDED = 1083,
  EFFECT_RECOVER = 611,

  ABILITY_KLUTZ = 103,
  ABILITY_UNNERVE = 127,
  WEATHER_NONE = 0,
  WEATHER_LASTING = 255,
  // A record's cure code is either a single condition or one of these three group codes.
  // ConvertConditionCode expands the groups, so a group code must not equal a condition that
  // handlers want to cure alone.
  CURE_ANY_STATUS = 36,
  CURE_STATUS_AND_CONFUSION = 37,
  CURE_MENTAL = 38,
  // Bounds both the removal loop and the end message table, so the two cover the same ids, 0 to
  // 13.
  SIDE_EFFECTS = 14,
  // The cause tells the item check why it is made: an HP change, or a plain recheck when the held
  // item, or whether its holder can use it, may have changed.
  ITEM_CAUSE_RECHECK = 0,
  ITEM_CAUSE_HP = 1,
  ITEM_CAUSE_CONDITION = 3,
  // Set in the move effect state by EFFCMD_ENABLE_MOVE_EFFECT, and read back by DelayMoveDamage as
  // its own result.
  MOVE_EFFECT_ENABLED = 0x01,
  RESULT_SUCCEEDED = 2,
  // Written to flow->flowResult. SwitchCmd refuses to run while that field is nonzero, so an
  // outcome already recorded is not replaced by a switch.
  TURN_OUTCOME_SWITCH = 1,
  TURN_OUTCOME_ESCAPED = 5,
  // A creature can't carry more conditions than this, so a cure never loops longer.
  CURE_STEPS_MAX = 36,
};

using Flow = BtlServerFlow;

u32 Id(const BattleVren *v) { return GetVrenID(v); }
// Caps a record's id count at EFFCMD_IDS_MAX, so loops over its ids stop there whatever count the
// handler stored. Smaller counts, zero included, pass unchanged.
u32 IdsIn(u32 count) { return count < EFFCMD_IDS_MAX ? count : (u32)EFFCMD_IDS_MAX; }
// Looks a creature up by id without asking whether it stands on the field or has fainted. The
// answer can be null, and the commands test for that before they use it.
BattleVren *Vren(Flow *flow, u32 id) { return GetBattleVren(flow, id); }
// In play: standing at a position of this battle.
BattleVren *InPlay(Flow *flow, u32 id) {
  // The range test has to come before the cast: an id of 256 would become 0 as a u8 and be taken
  // for another creature.
  return id < BTL_VRENS && DoesBattleVrenExist(&flow->posTable, (u8)id) ? Vren(flow, id) : nullptr;
}
BattleVren *InPlayAlive(Flow *flow, u32 id) {
  BattleVren *v = InPlay(flow, id);
  return v && !IsFainted(v) ? v : nullptr;
}
// Unlike InPlayAlive this doesn't ask for a position, so commands using it also reach a creature
// that is not on the field.
BattleVren *Alive(Flow *flow, u32 id) {
  BattleVren *v = Vren(flow, id);
  return v && !IsFainted(v) ? v : nullptr;
}
// The low byte alone says whether there is a message. The sound mark 0x8000 sits above it, so a
// kind of 0x8000 still counts as empty.
BOOL HasMessage(const BtlHandlerString &m) { return (m.kind & 0xFF) != 0; }
void Message(Flow *flow, const BtlHandlerString &m) { BattleHandler_SetString(flow, &m); }
void SetMessage1(Flow *flow, u16 id, u32 a) { ServerDisplay_SetMessage(flow, id, 1, &a); }
void SetMessage2(Flow *flow, u16 id, u32 a, u32 b) {
  const u32 args[2] = {a, b};
  ServerDisplay_SetMessage(flow, id, 2, args);
}

// The ability window around a command's effect, when the header asks for
// it; the answer says whether it opened, for the close.
BOOL PopupIn(Flow *flow, const BtlHandlerWorkHeader *h, BattleVren *user, BOOL allowed = TRUE) {
  // A null user opens nothing. The answer must be kept and handed to PopupOut, or the close would
  // not match the open.
  if (!allowed || !(h->bits & EFFCMD_FLAG_POPUP) || !user) return FALSE;
  ServerDisplay_AbilityPopupAdd(flow, user);
  return TRUE;
}
// Closes what PopupIn opened and does nothing otherwise. A command that returns early after
// PopupIn has to call this on that path too, as the Heal Block exit of RecoverHP does.
void PopupOut(Flow *flow, BattleVren *user, BOOL opened) {
  if (opened) ServerDisplay_AbilityPopupRemove(flow, user);
}

// A nested handler scope: its commands' results don't become the caller's.
u32 ScopeIn(Flow *flow) { return PushState(&flow->handlerState); }
// Takes the value ScopeIn gave back and restores the caller's state. A nested result must be read
// before this call, as ForceUseItem does.
void ScopeOut(Flow *flow, u32 saved) { PopState(&flow->handlerState, saved); }

// Views a header as the full record of its command. Nothing checks the match at run time: R must
// be the record type that belongs to the pushed command type, a pairing that Run's switch keeps.
template <class R> R *As(BtlHandlerWorkHeader *h) { return reinterpret_cast<R *>(h); }

// ---------------------------------------------------------------- display and messages

BOOL UseHeldItem(Flow *flow, BtlHandlerWorkHeader *h, BattleVren *user) {
  const auto *r = As<BtlEffUseHeldItem>(h);
  if (!user) return FALSE;
  // Option bit 2 lets a fainted user through. Option bit 1, tested next, refuses at full HP,
  // before the control that uses the item is reached.
  if (IsFainted(user) && !(r->options & 2)) return FALSE;
  if ((r->options & 1) && IsVrenFullHP(user)) return FALSE;
  return ServerControl_UseHeldItem(flow, user);
}

BOOL EffectAtPos(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffEffectAtPos>(h);
  // Queued ahead of the effect, so clients hide the window before the effect plays.
  if (r->hideWindowFirst) BtlServerCmdQueue_Put(flow->cmdQueue, SC_HIDE_MSG_WINDOW);
  // The view effect's option and parameter have no field in its command.
  ServerControl_ViewEffect(flow, (u32)(u16)r->effect, r->from, r->to, FALSE, 0);
  Message(flow, r->message);
  return TRUE;
}

// ---------------------------------------------------------------- HP and PP

BOOL RecoverHP(Flow *flow, BtlHandlerWorkHeader *h, BattleVren *user) {
  auto *r = As<BtlEffRecoverHP>(h);
  BattleVren *target = Vren(flow, r->target);
  // These refusals come before the window opens, so a command with nothing to heal shows nothing.
  if (!target || !CanVoskelBattle(target) || IsVrenFullHP(target)) return FALSE;
  const BOOL popup = PopupIn(flow, h, user);
  // Unlike the refusals above, this one is shown: the window is already open, a message names the
  // target, and the flow flag records that it was displayed. The command still counts as failed,
  // so a record depending on it is skipped.
  if (!r->ignoreHealBlock && CheckCondition(target, COND_HEAL_BLOCK)) {
    SetMessage1(flow, MSG_HEAL_BLOCKED, Id(target));
    flow->flowFlags |= FLOWF_HEALBLOCK_SHOWN;
    PopupOut(flow, user, popup);
    return FALSE;
  }
  ServerDisplay_AddEffectAtPosition(flow, target, EFFECT_RECOVER);
  ServerDisplay_SimpleHP(flow, target, r->amount, TRUE);
  // The handler's own message wins. Without one, the standard item message is used if an item is
  // in use, and with neither the healing passes without text.
  const u32 item = GetUseItemNo(&flow->handlerState);
  if (HasMessage(r->message)) Message(flow, r->message);
  else if (item) SetMessage2(flow, MSG_ITEM_HEALED, Id(target), item);
  PopupOut(flow, user, popup);
  return TRUE;
}

BOOL Drain(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffDrain>(h);
  BattleVren *receiver = InPlayAlive(flow, r->receiver);
  if (!receiver) return FALSE;
  // A source id outside the range means there is no source. The drain then runs with a null source
  // instead of failing, while a missing receiver does fail it.
  BattleVren *source = r->source < BTL_VRENS ? Vren(flow, r->source) : nullptr;
  if (!ServerControl_DrainCore(flow, receiver, source, (u32)(u16)r->amount)) return FALSE;
  if (HasMessage(r->message)) Message(flow, r->message);
  return TRUE;
}

BOOL Damage(Flow *flow, BtlHandlerWorkHeader *h, BattleVren *user) {
  auto *r = As<BtlEffDamage>(h);
  BattleVren *target = InPlayAlive(flow, r->target);
  if (!target) return FALSE;
  // Option bit 1 spares a target in a semi-invulnerable state, and option bit 2 further down plays
  // a view effect ahead of the damage.
  if ((r->options & 1) && BattleVren_GetSemiInvulnFlag(target) != BTL_SEMI_INVULN_NONE) return FALSE;
  // Asked before the window opens, so damage that is not allowed leaves no popup behind.
  if (!ServerControl_CheckSimpleDamageEnabled(flow, target, r->amount)) return FALSE;
  const BOOL popup = PopupIn(flow, h, user);
  if (r->options & 2) ServerControl_ViewEffect(flow, (u32)(u16)r->effect, r->effectFrom, r->effectTo, FALSE, 0);
  // The message travels with the damage instead of being shown here. The core's outcome isn't
  // looked at, so once past the checks the command counts as succeeded.
  ServerControl_SimpleDamageCore(flow, target, r->amount, &r->message);
  PopupOut(flow, user, popup);
  return TRUE;
}

BOOL ChangeHP(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffChangeHP>(h);
  BOOL any = FALSE;
  // amounts[i] belongs to ids[i]. Absent or fainted creatures and zero amounts are skipped without
  // stopping the loop, and one real change is enough for success.
  for (u32 i = 0; i < IdsIn(r->count); i++) {
    BattleVren *v = InPlayAlive(flow, r->ids[i]);
    if (!v || r->amounts[i] == 0) continue;
    ServerDisplay_SimpleHP(flow, v, r->amounts[i], !r->noGaugeUpdate);
    // The item check follows straight after this creature's change, so its item may act before the
    // next creature in the list is touched.
    if (!r->noItemReaction) ServerControl_CheckItemReaction(flow, v, ITEM_CAUSE_HP);
    any = TRUE;
  }
  return any;
}

BOOL RecoverPP(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffPP>(h);
  BattleVren *target = Vren(flow, r->target);
  if (!target || r->slot >= 4) return FALSE;
  // Option bit 2 lets the command reach a creature that can't battle.
  if (!CanVoskelBattle(target) && !(r->options & 2)) return FALSE;
  // Option bit 1 clears this choice. The fullness test and the recovery must receive the same
  // value, or one set of PP would be tested and another restored.
  const BOOL original = !(r->options & 1);
  if (Move_IsPPFull(target, r->slot, original)) return FALSE;
  ServerDisplay_RecoverPP(flow, target, r->slot, r->amount, original);
  Message(flow, r->message);
  return TRUE;
}

BOOL DecrementPP(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffPP>(h);
  BattleVren *target = Vren(flow, r->target);
  if (!target) return FALSE;
  if (IsFainted(target) && !(r->options & 2)) return FALSE;
  // A slot past the four moves reads as 0 PP, so it ends at the zero test below instead of
  // indexing outside the move list.
  const u32 pp = r->slot < 4 ? GetMovePP(target, r->slot) : 0;
  // Takes no more than is left: a request for 4 with 3 PP remaining removes 3.
  const u32 amount = r->amount < pp ? r->amount : pp;
  // Having nothing to remove still counts as success, so a record that depends on this one runs
  // even though no PP was lost and no message was shown.
  if (amount == 0) return TRUE;
  ServerControl_DecrementPP(flow, target, r->slot, amount);
  Message(flow, r->message);
  // Handlers are asked after the PP has dropped. If they answer yes, the target uses its held item
  // at once.
  if (ServerEvent_DecrementPP(flow, target, r->slot)) ServerControl_UseHeldItem(flow, target);
  return TRUE;
}

// ---------------------------------------------------------------- conditions and stats

BOOL CureCondition(Flow *flow, BtlHandlerWorkHeader *h, BattleVren *user) {
  auto *r = As<BtlEffCureCondition>(h);
  const BOOL popup = PopupIn(flow, h, user);
  const u32 item = GetUseItemNo(&flow->handlerState);
  BOOL any = FALSE;
  for (u32 i = 0; i < IdsIn(r->count); i++) {
    BattleVren *v = Vren(flow, r->ids[i]);
    if (!v || !CanVoskelBattle(v)) continue;
    // Copied afresh for each creature, because ConvertConditionCode rewrites the code as it goes.
    // Sharing one copy would leave nothing to cure for the second creature.
    u32 code = r->code;
    // Cures one condition per step until none is left. With code 37 on a poisoned and confused
    // creature, step one cures the poison and turns the code into confusion, step two cures that
    // and turns it into none, and step three ends the loop.
    for (u32 step = 0; step < CURE_STEPS_MAX; step++) {
      const u32 condition = ConvertConditionCode(v, &code);
      if (condition == COND_NONE) break;
      // Filled by the cure with what the condition held before, because the standard message is
      // built after the condition has gone.
      u32 old = 0;
      ServerControl_CureCondition(flow, v, condition, &old);
      if (r->ownMessage) {
        Message(flow, r->message);
      } else {
        BtlHandlerString m{};
        if (Condition_SetCureMessage(condition, old, v, (u16)item, &m)) Message(flow, m);
      }
      // Embargo keeps a creature from using its held item, so its end calls for a look at whether
      // the item now reacts.
      if (condition == COND_EMBARGO) ServerControl_CheckItemReaction(flow, v, ITEM_CAUSE_RECHECK);
      any = TRUE;
    }
  }
  PopupOut(flow, user, popup);
  return any;
}

BOOL AddCondition(Flow *flow, BtlHandlerWorkHeader *h, BattleVren *user) {
  auto *r = As<BtlEffAddCondition>(h);
  BattleVren *target = InPlayAlive(flow, r->target);
  if (!target) return FALSE;
  // The check answers TRUE when the condition can't be added. It also receives reportFailure, so
  // the failure display is its business and this command just stops before opening the window.
  if (ServerControl_AddConditionCheckFail(flow, target, user, r->condition, r->value, r->overwriteMode,
                                          r->reportFailure))
    return FALSE;
  const BOOL popup = PopupIn(flow, h, user);
  // The standard message is asked for when the handler brought none of its own and didn't switch
  // it off. The handler's message goes along in either case.
  ServerControl_AddCondition(flow, target, user, r->condition, r->value,
                             !HasMessage(r->message) && !r->noStandardMessage, r->noItemReaction, &r->message);
  PopupOut(flow, user, popup);
  return TRUE;
}

BOOL StatChange(Flow *flow, BtlHandlerWorkHeader *h, BattleVren *user) {
  auto *r = As<BtlEffStatChange>(h);
  const u32 n = IdsIn(r->count);
  BOOL movable = FALSE;
  // A trial pass that changes nothing. It stops at the first creature whose stat can still move,
  // and its answer decides nothing but whether the ability window opens.
  for (u32 i = 0; i < n && !movable; i++) {
    BattleVren *v = InPlayAlive(flow, r->ids[i]);
    movable = v && IsStatChangeValid(v, r->stat, r->stages);
  }
  const BOOL popup = PopupIn(flow, h, user, movable);
  const u32 userId = BtlHandlerWork_User(h);
  const u16 item = (u16)GetUseItemNo(&flow->handlerState);
  BOOL any = FALSE;
  // Runs even when the trial pass found nobody, because the core is also told whether to report a
  // failure. Each creature is looked up again, since the trial stopped at its first match and did
  // not vet the rest.
  for (u32 i = 0; i < n; i++) {
    BattleVren *v = InPlayAlive(flow, r->ids[i]);
    if (!v) continue;
    if (!ServerControl_StatChangeCore(flow, userId, v, r->stat, r->stages, BTL_VREN_NONE, item, r->cause,
                                      r->reportFailure, !r->noStandardMessage))
      continue;
    // Shown once for each creature that changed, not once for the command.
    Message(flow, r->message);
    any = TRUE;
  }
  PopupOut(flow, user, popup);
  return any;
}

BOOL SetStatStages(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffSetStatStages>(h);
  BattleVren *v = InPlayAlive(flow, r->target);
  if (!v) return FALSE;
  // Stats count from 1 and the record's array from 0: stages[0] goes to stat 1 and stages[6] to
  // stat 7. The values are passed on as they stand, with no limit applied here.
  for (u32 s = 0; s < 7; s++) BattleVren_SetStatStage(v, s + 1, r->stages[s]);
  const u8 *g = r->stages;
  // All seven stages go out in one command, read from the same array as the server's copy, so
  // client and server hold the same values.
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_OP_SET_STAT_STAGES, Id(v), (u32)g[0], (u32)g[1], (u32)g[2], (u32)g[3],
                        (u32)g[4], (u32)g[5], (u32)g[6]);
  return TRUE;
}

BOOL ResetStatStages(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffResetStatStages>(h);
  BOOL any = FALSE;
  for (u32 i = 0; i < IdsIn(r->count); i++) {
    BattleVren *v = Alive(flow, r->ids[i]);
    if (!v) continue;
    // The command carries just the id. The client does its own reset, while the next line resets
    // the server's creature.
    BtlServerCmdQueue_Put(flow->cmdQueue, SC_OP_RESET_STAT_STAGES, Id(v));
    StatStageReset(v);
    any = TRUE;
  }
  return any;
}

// The client's copy gets the low byte only, as the command's format has it;
// nothing the client sends back is decided by those raw values.
BOOL SetStatValues(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffSetStatValues>(h);
  // Being in play is enough here: a fainted creature that still holds its position is accepted,
  // unlike in SetStatStages.
  BattleVren *v = InPlay(flow, r->target);
  if (!v) return FALSE;
  // Bit i of the mask picks values[i] for stat BVAL_ATTACK + i, so the five stats must stay
  // consecutive from there. A mask of 0x05 writes values[0] and values[2] and leaves the other
  // three alone.
  for (u32 i = 0; i < 5; i++) {
    if (!(r->mask & (1u << i))) continue;
    const u32 stat = BVAL_ATTACK + i;
    SetBaseStatus(v, stat, (u32)(u16)r->values[i]);
    // A value of 300 is stored whole on the server, while the client receives 300 & 0xFF, which is
    // 44.
    BtlServerCmdQueue_Put(flow->cmdQueue, SC_OP_SET_BASE_STAT, Id(v), stat, (u32)(u16)r->values[i] & 0xFF);
  }
  Message(flow, r->message);
  return TRUE;
}

BOOL RecoverStatStages(Flow *flow, BtlHandlerWorkHeader *h) {
  BattleVren *v = Alive(flow, As<BtlEffTarget>(h)->target);
  if (!v) return FALSE;
  // Queued before the outcome is known. The command's result is whatever StatStageRecover answers
  // afterwards.
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_OP_RECOVER_STAT_STAGES, Id(v));
  return StatStageRecover(v);
}

BOOL Faint(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffFaint>(h);
  BattleVren *v = InPlay(flow, r->target);
  // evenIfFainted lets the faint handling run again for a creature already down. It does not lift
  // the need to be in play.
  if (!v || (IsFainted(v) && !r->evenIfFainted)) return FALSE;
  // The message comes first, so clients show the reason before the creature goes down.
  Message(flow, r->message);
  ServerControl_FaintVoskel(flow, v);
  return TRUE;
}

BOOL ChangeType(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffChangeType>(h);
  BattleVren *v = InPlayAlive(flow, r->target);
  // For a species that IsVraedia accepts, the type can't be changed by this command, and nothing
  // is queued.
  if (!v || IsVraedia(GetBattleVrenSpecies(v))) return FALSE;
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_OP_CHANGE_TYPE, Id(v), (u32)r->typePair);
  ChangeVoskType(v, r->typePair);
  // The message has room for one type, so a change to a two-type pair happens without text.
  if (!r->noMessage && VoskTypePair_IsMonotype(r->typePair))
    SetMessage2(flow, MSG_TYPE_CHANGED, Id(v), VoskTypePair_GetType1(r->typePair));
  return TRUE;
}

BOOL TurnFlag(Flow *flow, BtlHandlerWorkHeader *h, BOOL set) {
  auto *r = As<BtlEffFlag>(h);
  BattleVren *v = Alive(flow, r->target);
  if (!v) return FALSE;
  // The flag is changed directly on the server's creature, while ContinueFlag goes through calls
  // that also take the flow.
  if (set) BattleVren_SetTurnFlag(v, r->flag);
  else BattleVren_ClearTurnFlag(v, r->flag);
  return TRUE;
}

BOOL ContinueFlag(Flow *flow, BtlHandlerWorkHeader *h, BOOL set) {
  auto *r = As<BtlEffFlag>(h);
  BattleVren *v = Alive(flow, r->target);
  if (!v) return FALSE;
  if (set) scPut_SetContFlag(flow, v, r->flag);
  else scPut_ResetContFlag(flow, v, r->flag);
  return TRUE;
}

// ---------------------------------------------------------------- field, side, position and weather

BOOL AddSideEffect(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffAddSideEffect>(h);
  // A local copy, because the handlers asked next may change the value. The record keeps what was
  // pushed, and the add uses the adjusted figure.
  u32 value = r->value;
  ServerEvent_CheckSideEffectParam(flow, (u8)BtlHandlerWork_User(h), r->effect, r->side, &value);
  if (!SideEffectEventAdd(r->side, r->effect, value)) return FALSE;
  Message(flow, r->message);
  return TRUE;
}

BOOL RemoveSideEffects(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffRemoveSideEffects>(h);
  BOOL any = FALSE;
  for (u32 e = 0; e < SIDE_EFFECTS; e++) {
    // Removal is tried just for the effects flagged in the record, and the end message follows
    // only where something was really removed. A flagged effect that wasn't there is skipped and
    // doesn't count as success.
    if (!BattleHandler_IsFlagSet(r->flags, e) || !ServerDisplay_RemoveSideEffect(r->side, e)) continue;
    ServerDisplay_SideEffectEnd(flow, e, r->side);
    any = TRUE;
  }
  return any;
}

BOOL AddFieldEffect(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffAddFieldEffect>(h);
  // A dependant joins only an effect already in force.
  const BOOL active = IsFieldEffectActive(r->effect);
  // When the record asks to join but the effect isn't in force, the flag goes out false and the
  // request is handled like an ordinary start.
  if (!ServerControl_FieldEffectCore(flow, r->effect, r->value, r->addAsDependent && active)) return FALSE;
  Message(flow, r->message);
  return TRUE;
}

BOOL RemoveFieldEffect(Flow *flow, BtlHandlerWorkHeader *h) {
  const u32 effect = As<BtlEffRemoveFieldEffect>(h)->effect;
  // If nothing was removed, neither the end message nor the client command is sent, so clients are
  // not told to drop an effect the server never ended.
  if (!FieldStatusRemoveEffect(effect)) return FALSE;
  ServerControl_FieldEffectEnd(flow, effect);
  return TRUE;
}

BOOL ChangeWeather(Flow *flow, BtlHandlerWorkHeader *h, BattleVren *user) {
  auto *r = As<BtlEffChangeWeather>(h);
  // Asking for no weather doesn't clear it here. This branch serves the suppression notice alone,
  // and without that option the command fails.
  if (r->weather == WEATHER_NONE) {
    if (!r->suppressionNotice) return FALSE;
    const BOOL popup = PopupIn(flow, h, user);
    Message(flow, r->message);
    // The notified handlers may push commands of their own. The scope keeps their results from
    // replacing this command's.
    const u32 saved = ScopeIn(flow);
    ServerEvent_NotifyAirLock(flow);
    ScopeOut(flow, saved);
    PopupOut(flow, user, popup);
    return TRUE;
  }
  // The same weather again only makes a counted weather last.
  if (!ServerControl_ChangeWeatherCheck(flow, r->weather, r->turns)) return FALSE;
  // Opened after the check, so a refused weather change shows no popup.
  const BOOL popup = PopupIn(flow, h, user);
  ServerControl_ChangeWeatherCore(flow, r->weather, r->turns);
  Message(flow, r->message);
  PopupOut(flow, user, popup);
  return TRUE;
}

BOOL AddPosEffect(Flow *, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffAddPosEffect>(h);
  // Clamped like the id counts, so no more than EFFCMD_POS_PARAMS parameters are handed over.
  const u32 count = r->parameterCount < EFFCMD_POS_PARAMS ? r->parameterCount : (u32)EFFCMD_POS_PARAMS;
  return PosEventAdd(r->effect, r->pos, BtlHandlerWork_User(h), r->parameters, count);
}

BOOL GravityCheck(Flow *flow) {
  // Goes position by position. One that yields no living creature is skipped, and the others are
  // handled in full before the next.
  for (u32 pos = 0; pos < BTL_POSITIONS; pos++) {
    BattleVren *v = Alive(flow, BtlServerFlow_PosToVrenID(flow, pos));
    if (!v) continue;
    BOOL grounded = FALSE;
    // Brings down a creature in the middle of an airborne move. The answer tells whether anything
    // was cancelled, which feeds the single message below.
    if (GetAdditionalConditionFlag(v, CONDFLAG_IN_AIR)) grounded |= ServerControl_HideTurnCancel(flow, v, CONDFLAG_IN_AIR);
    static constexpr u32 kLifting[2] = {COND_MAGNET_RISE, COND_TELEKINESIS};
    // Both conditions are tried without stopping at the first, since a creature may have the two
    // at once. The null argument drops the old value, as no cure message is built here.
    for (u32 c : kLifting) {
      if (!CheckCondition(v, c)) continue;
      ServerControl_CureCondition(flow, v, c, nullptr);
      grounded = TRUE;
    }
    // One message per creature, however many things held it up. The floating check is reached only
    // if nothing was cancelled or cured, and covers creatures that float for another reason.
    if (grounded || ServerEvent_CheckFloating(flow, v, TRUE)) SetMessage1(flow, MSG_GROUNDED, Id(v));
  }
  return TRUE;
}

// ---------------------------------------------------------------- abilities and items

BOOL ChangeAbilityCmd(Flow *flow, BtlHandlerWorkHeader *h, BattleVren *user) {
  auto *r = As<BtlEffChangeAbility>(h);
  BattleVren *v = Vren(flow, r->target);
  if (!v || IsFainted(v)) return FALSE;
  const u32 old = (u32)GetBattleVrenStat(v, BVAL_ABILITY_RAW);
  // Some abilities can't be replaced. The test looks at the raw ability, and evenIfUnchanged
  // doesn't override it.
  if (IsAbilityVovererod(old)) return FALSE;
  if (old == r->ability && !r->evenIfUnchanged) return FALSE;
  const BOOL popup = (h->bits & EFFCMD_FLAG_POPUP) && user;
  BtlServerCmdQueue *q = flow->cmdQueue;
  if (popup) BtlServerCmdQueue_Put(q, SC_ABILITY_POPUP_IN, Id(user));
  BtlServerCmdQueue_Put(q, SC_CHANGE_ABILITY, Id(v), (u32)r->ability);
  Message(flow, r->message);
  u32 saved = ScopeIn(flow);
  // Runs while the old ability and its handlers are still in place, so they can react to being
  // replaced.
  ServerEvent_ChangeAbilityBefore(flow, Id(v), old, r->ability);
  ScopeOut(flow, saved);
  // The old handlers go before the ability changes and the new ones are added after it, since both
  // calls are given just the creature. Any other order could leave handlers registered that don't
  // fit its ability.
  AbilityEvent_RemoveItem(v);
  ChangeAbility(v, r->ability);
  BtlServerCmdQueue_Put(q, SC_OP_CHANGE_ABILITY, Id(v), (u32)r->ability);
  AbilityEvent_AddItem(v);
  BtlServerCmdQueue_Put(q, SC_ABILITY_POPUP_OUT, Id(v));
  // A replacement with the same ability, allowed by evenIfUnchanged, registers its handlers again
  // but raises no event for a new one.
  if (old != r->ability) {
    saved = ScopeIn(flow);
    ServerEvent_ChangeAbilityAfter(flow, Id(v));
    ScopeOut(flow, saved);
  }
  if (popup) BtlServerCmdQueue_Put(q, SC_ABILITY_POPUP_OUT, Id(user));
  // An ability that is suppressed had no hold on items, so losing it frees nothing. Otherwise the
  // end of Klutz makes the creature's own item worth checking again, and the end of Unnerve has
  // its own action.
  if (!CheckCondition(v, COND_ABILITY_SUPPRESSED)) {
    if (old == ABILITY_KLUTZ) ServerControl_CheckItemReaction(flow, v, ITEM_CAUSE_RECHECK);
    else if (old == ABILITY_UNNERVE) ServerControl_UnnerveAction(flow, v);
  }
  return TRUE;
}

// A refusal of the holder's handlers, with its own event when refused.
BOOL ItemSetRefused(Flow *flow, BattleVren *holder, u16 item) {
  u32 saved = ScopeIn(flow);
  const BOOL refused = ServerEvent_CheckItemSet(flow, holder, item);
  ScopeOut(flow, saved);
  // The failure event gets a second scope of its own, after the first is closed, so neither round
  // of handlers leaves a result to the other or to the caller.
  if (refused) {
    saved = ScopeIn(flow);
    ServerEvent_ItemSetFailed(flow, holder);
    ScopeOut(flow, saved);
  }
  return refused;
}

// Wipes the record of the last consumed item on both the server's creature and the client's copy.
void ClearConsumed(Flow *flow, BattleVren *v) {
  ClearConsumedItem(v);
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_OP_CLEAR_CONSUMED_ITEM, Id(v));
}

BOOL SetItemCmd(Flow *flow, BtlHandlerWorkHeader *h, BattleVren *user) {
  auto *r = As<BtlEffSetItem>(h);
  BattleVren *target = Vren(flow, r->target);
  if (!target) return FALSE;
  // A handler that gives its own user an item isn't asked for permission. Handlers can refuse it
  // only when the target is someone else.
  if (BtlHandlerWork_User(h) != r->target && ItemSetRefused(flow, target, r->item)) return FALSE;
  const BOOL popup = PopupIn(flow, h, user);
  Message(flow, r->message);
  ServerControl_ChangeHeldItem(flow, target, r->item, FALSE);
  PopupOut(flow, user, popup);
  if (r->clearTargetConsumed) ClearConsumed(flow, target);
  if (r->clearOtherConsumed)
    if (BattleVren *other = Vren(flow, r->other)) ClearConsumed(flow, other);
  // Comes last on purpose of order: if the new item were used before the clearing above,
  // ClearConsumed could wipe the record of that very use.
  ServerControl_CheckItemReaction(flow, target, ITEM_CAUSE_RECHECK);
  return TRUE;
}

BOOL ForceUseItem(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffForceUseItem>(h);
  BattleVren *target = Alive(flow, r->target);
  if (!target) return FALSE;
  // Registers handlers for an item the target need not hold. Every exit below this line has to
  // pass ItemEvent_TempRemove, or they would stay registered.
  BattleEventItem *temp = ItemEvent_TempAdd(target, r->item);
  if (!temp) return FALSE;
  // The handlers queue their effects before it is known whether the item worked. Holding a place
  // now lets the use display come ahead of those effects, and it is filled in only on success.
  const u32 slot = SCQUE_RESERVE_Pos(flow->cmdQueue, SC_USE_HELD_ITEM);
  const u32 saved = ScopeIn(flow);
  ServerEvent_EquipTempItem(flow, target, (u8)BtlHandlerWork_User(h));
  // Must be read inside the scope, because ScopeOut brings back the caller's own state.
  const u32 result = BattleHandler_Result(flow);
  ScopeOut(flow, saved);
  if (result == RESULT_SUCCEEDED) BtlServerCmdQueue_PutReserved(flow->cmdQueue, slot, SC_USE_HELD_ITEM, Id(target));
  ItemEvent_TempRemove(temp);
  // Reports success even if the item did nothing: the result says that the handlers ran, not what
  // they achieved.
  return TRUE;
}

BOOL ConsumeItemCmd(Flow *flow, BtlHandlerWorkHeader *h, BattleVren *user) {
  auto *r = As<BtlEffConsumeItem>(h);
  if (!user) return FALSE;
  if (!r->silent) {
    // Shown while the item is still held, since the display call is given the creature and not the
    // item.
    ServerDisplay_UseHeldItem(flow, user);
    Message(flow, r->message);
  }
  // Item 0 leaves the creature with nothing. TRUE marks the item as consumed, while giving and
  // swapping pass FALSE.
  ServerControl_ChangeHeldItem(flow, user, 0, TRUE);
  return TRUE;
}

BOOL SwapItem(Flow *flow, BtlHandlerWorkHeader *h, BattleVren *user) {
  auto *r = As<BtlEffSwapItem>(h);
  BattleVren *partner = Vren(flow, r->partner);
  if (!user || !partner) return FALSE;
  // Both items are read before either creature changes, because the first ChangeHeldItem
  // overwrites the user's.
  const u16 mine = GetBattleVrenHeldItem(user), theirs = GetBattleVrenHeldItem(partner);
  // Only the partner's handlers are asked, and about the item it would receive. A refusal ends the
  // command before any text or change.
  if (ItemSetRefused(flow, partner, mine)) return FALSE;
  const BOOL popup = PopupIn(flow, h, user);
  for (const BtlHandlerString &m : r->messages) Message(flow, m);
  PopupOut(flow, user, popup);
  ServerControl_ChangeHeldItem(flow, user, theirs, FALSE);
  ServerControl_ChangeHeldItem(flow, partner, mine, FALSE);
  // Both checks wait until the two items are in place, so neither item reacts in the middle of the
  // swap.
  ServerControl_CheckItemReaction(flow, user, ITEM_CAUSE_RECHECK);
  ServerControl_CheckItemReaction(flow, partner, ITEM_CAUSE_RECHECK);
  return TRUE;
}

// ---------------------------------------------------------------- moves, switching and creatures

BOOL UpdateMove(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffUpdateMove>(h);
  BattleVren *v = Vren(flow, r->target);
  if (!v || r->slot >= 4) return FALSE;
  // Server and client get the same slot, PP cap and permanence, so the move lists stay alike after
  // the change.
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_OP_UPDATE_MOVE, Id(v), (u32)r->slot, (u32)r->ppCap, (u32)r->permanent,
                        (u32)r->move);
  Move_UpdateID(v, r->slot, r->move, r->ppCap, r->permanent);
  return TRUE;
}

BOOL SetCounter(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffSetCounter>(h);
  BattleVren *v = Vren(flow, r->target);
  if (!v) return FALSE;
  ServerControl_SetVrenCounter(flow, v, r->counter, r->value);
  return TRUE;
}

BOOL DelayMoveDamage(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffDelayMoveDamage>(h);
  BattleVren *attacker = Vren(flow, r->attacker);
  if (!attacker) return FALSE;
  // The parameters are worked out now, from the attacker as it is when the damage lands.
  MoveParam param{};
  ServerEvent_GetMoveParam(flow, r->move, attacker, &param);
  // Borrows the flow's first target set and clears it, so whatever a caller kept there is gone
  // afterwards.
  BtlVrenSet *targets = flow->targetSets[0];
  BtlVrenSet_Clear(targets);
  if (BattleVren *target = Alive(flow, r->target)) BtlVrenSet_Add(targets, target);
  // With the target gone or fainted the move is shown as failed. If the filters below empty the
  // set instead, the command ends without adding that display.
  if (BtlVrenSet_GetCount(targets) == 0) {
    ServerDisplay_MoveFailed(flow, attacker, r->move);
    return FALSE;
  }
  // The four filters shrink the same set one after another: hidden targets, type immunity, no
  // effect, then a miss. A target dropped by one is never tested by the next.
  ServerControl_RemoveHiddenTargets(flow, attacker, targets, r->move);
  ServerControl_RemoveTypeImmuneTargets(flow, &param, attacker, targets);
  ServerControl_RemoveNoEffectTargets(flow, &param, attacker, targets);
  ServerControl_RemoveMissedTargets(flow, &param, attacker, targets);
  if (BtlVrenSet_GetCount(targets) == 0) return FALSE;
  BattleMoveEffectState *state = flow->moveEffectState;
  // The damage runs as a move effect of its own, inside whatever effect is current. A copy is put
  // back at the end, and the earlier exits need no restore because the state is still untouched
  // there.
  const BattleMoveEffectState saved = *state;
  BattleMoveEffectState_Init(state);
  BattleMoveEffectState_SetTargets(state, flow, attacker, targets);
  state->effectIndex = 1;
  ServerControl_DamageMove(flow, &param, attacker, targets, flow->effectivenessTable, TRUE);
  // Read before the saved state is copied back, which would overwrite the flag.
  const BOOL enabled = (state->flags & MOVE_EFFECT_ENABLED) != 0;
  *state = saved;
  return enabled;
}

// The move that pushes this has refused the holds that stop it (Teleport
// fails only when bound and held at once), so no trap blocks the escape.
BOOL QuitBattle(Flow *flow, BattleVren *user) {
  if (!user || !ServerControl_EscapeCore(flow, user, TRUE, FALSE)) return FALSE;
  // Recorded only after the escape went through, so a refused escape leaves the turn's outcome as
  // it was.
  flow->flowResult = TURN_OUTCOME_ESCAPED;
  return TRUE;
}

BOOL SwitchCmd(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffSwitch>(h);
  BattleVren *v = InPlay(flow, r->leaving);
  // Refused by the matchup check, by Sky Drop, or when the turn already has an outcome. All of
  // this comes before the first message, so a refused switch shows nothing.
  if (!v || ServerControl_CheckMatchup(flow) || CheckCondition(v, COND_SKY_DROP) || flow->flowResult != 0)
    return FALSE;
  // Taken before SwitchOut, because afterwards the creature may no longer have a position to look
  // up, and the request for a replacement needs it.
  const u32 pos = GetBattlePos(&flow->posTable, Id(v));
  Message(flow, r->messageBefore);
  if (!ServerControl_SwitchOut(flow, v, r->noInterrupt)) return FALSE;
  if (flow->server) RequestChangeVoskel(flow->server, (u8)pos);
  Message(flow, r->messageAfter);
  // Set last, once the creature has really left. A switch stopped in SwitchOut leaves the outcome
  // at 0.
  flow->flowResult = TURN_OUTCOME_SWITCH;
  return TRUE;
}

BOOL BatonPass(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffBatonPass>(h);
  BattleVren *from = Vren(flow, r->from), *to = Vren(flow, r->to);
  if (!from || !to) return FALSE;
  // The suppression is found on the one leaving, but the event names the one coming in, which is
  // about to inherit it. The event variables are pushed and popped inside the scope, so the
  // caller's stay as they were.
  if (CheckCondition(from, COND_ABILITY_SUPPRESSED)) {
    const u32 saved = ScopeIn(flow);
    BattleEventVar_Push();
    BattleEventVar_SetConstValue(VAR_VREN_ID, (s32)Id(to));
    BattleEvent_CallHandlers(flow, EVENT_ABILITY_SUPPRESSED);
    BattleEventVar_Pop();
    ScopeOut(flow, saved);
  }
  CopyBatonPassParams(to, from);
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_OP_BATON_PASS, Id(to), Id(from));
  // Tested on the receiver after the copy, so it catches a substitute that was just passed on. The
  // display command takes a position and not an id.
  if (IsSubstituteActive(to))
    BtlServerCmdQueue_Put(flow->cmdQueue, SC_SUBSTITUTE_CREATE, GetBattlePos(&flow->posTable, Id(to)));
  return TRUE;
}

BOOL Revive(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffRevive>(h);
  BattleVren *v = Vren(flow, r->target);
  if (!v) return FALSE;
  const u32 id = Id(v);
  HPAdd(v, r->hp);
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_OP_ADD_HP, id, (u32)r->hp);
  // Clears the mark that the faint was dealt with, so that a later faint of the same creature is
  // handled again.
  flow->faintHandled[id] = 0;
  Message(flow, r->message);
  const u32 client = VrenIDToClientID(id);
  const s32 index = BattleParty_FindVrenID(GetPartyData(flow->voskCon, client), id);
  // A creature whose party index falls within the places its client covers goes straight back into
  // its slot. With two places, indexes 0 and 1 return at once, while index 2 stays in reserve. A
  // creature not found gives a negative index and is not sent in.
  if (index >= 0 && (u32)index < BtlServerFlow_GetClientCoverPosCount(flow, id)) {
    ServerControl_SwitchInFillSlot(flow, (u8)client, (u8)index, (u8)index, 0);
    ServerControl_AfterSwitchIn(flow);
  }
  return TRUE;
}

BOOL SetWeightCmd(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffSetWeight>(h);
  BattleVren *v = Vren(flow, r->target);
  if (!v) return FALSE;
  SetWeight(v, r->weight);
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_OP_SET_WEIGHT, Id(v), (u32)r->weight);
  Message(flow, r->message);
  return TRUE;
}

BOOL ForceSwitch(Flow *flow, BtlHandlerWorkHeader *h, BattleVren *user) {
  auto *r = As<BtlEffForceSwitch>(h);
  BattleVren *target = Vren(flow, r->target);
  if (!user || !target) return FALSE;
  BOOL shown = FALSE;
  // The mode byte carries two separate switches, one in the low four bits and one above them: 0x01
  // sets the first, 0x10 the second, 0x11 both. The core's answer in shown is not used here.
  return ServerControl_ForceSwitchCore(flow, user, target, (r->mode & 0xF) != 0, &shown, (u16)r->switchOutEffect,
                                       (r->mode >> 4) != 0, &r->message);
}

BOOL MovedOrder(Flow *flow, BtlHandlerWorkHeader *h, BOOL toFront) {
  auto *r = As<BtlEffTargetMessage>(h);
  // The id goes to the action order without a lookup, so its range is checked here.
  if (r->target >= BTL_VRENS) return FALSE;
  const BOOL moved = toFront ? ActionOrder_InterruptReserve(flow, r->target) : ActionOrder_SendToLast(flow, r->target);
  if (moved) Message(flow, r->message);
  return moved;
}

BOOL SwapPositions(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffSwapPositions>(h);
  BattleVren *a = Vren(flow, r->first), *b = Vren(flow, r->second);
  if (!a || !b || a == b || IsFainted(a) || IsFainted(b)) return FALSE;
  const u32 client = VrenIDToClientID(Id(a));
  // The move works on indexes within one party, so creatures of different clients can't trade
  // places.
  if (client != VrenIDToClientID(Id(b))) return FALSE;
  BattleParty *party = GetPartyData(flow->voskCon, client);
  const s32 ia = BattleParty_FindVrenID(party, Id(a)), ib = BattleParty_FindVrenID(party, Id(b));
  if (ia < 0 || ib < 0) return FALSE;
  ServerControl_MoveCore(flow, (u8)client, (u8)ia, (u8)ib, FALSE);
  Message(flow, r->message);
  // Uses the same indexes as the move and comes after the message, so what follows from the new
  // places is displayed after the text.
  ServerControl_AfterMove(flow, (u8)client, (u8)ia, (u8)ib);
  return TRUE;
}

BOOL Transform(Flow *flow, BtlHandlerWorkHeader *h, BattleVren *user) {
  auto *r = As<BtlEffTransform>(h);
  BattleVren *model = Vren(flow, r->model);
  if (!user || !model || IsIllusionEnabled(user) || IsIllusionEnabled(model)) return FALSE;
  if (BattleVren_GetSemiInvulnFlag(user) != BTL_SEMI_INVULN_NONE) return FALSE;
  // Noted before TransformSet replaces it. The end of the command compares against it to see
  // whether the ability is new.
  const u32 before = (u32)GetBattleVrenStat(user, BVAL_ABILITY_RAW);
  // The last point of refusal. From here on the user already has its new shape, so the handlers
  // and the client must follow.
  if (!TransformSet(user, model)) return FALSE;
  const BOOL popup = PopupIn(flow, h, user);
  RemoveForceAll(user);
  // Drops the handlers from before the change and registers those of the copied ability.
  AbilityEvent_RemoveItem(user);
  AbilityEvent_AddItem(user);
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_TRANSFORM, Id(user), Id(model));
  Message(flow, r->message);
  PopupOut(flow, user, popup);
  if ((u32)GetBattleVrenStat(user, BVAL_ABILITY) != before) {
    const u32 saved = ScopeIn(flow);
    ServerEvent_ChangeAbilityAfter(flow, Id(user));
    ScopeOut(flow, saved);
  }
  return TRUE;
}

BOOL IllusionBreakCmd(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffTargetMessage>(h);
  BattleVren *v = InPlay(flow, r->target);
  if (!v || !IsIllusionEnabled(v)) return FALSE;
  IllusionBreak(v);
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_ILLUSION_BREAK, Id(v));
  Message(flow, r->message);
  return TRUE;
}

BOOL HideTurnCancel(Flow *flow, BtlHandlerWorkHeader *h) {
  auto *r = As<BtlEffHideTurnCancel>(h);
  BattleVren *v = Alive(flow, r->target);
  if (!v || !ServerControl_HideTurnCancel(flow, v, r->flag)) return FALSE;
  Message(flow, r->message);
  return TRUE;
}

BOOL ChangeFormCmd(Flow *flow, BtlHandlerWorkHeader *h, BattleVren *user) {
  auto *r = As<BtlEffChangeForm>(h);
  BattleVren *v = Alive(flow, r->target);
  // A transformed creature can't change form, and asking for the form it already has fails as
  // well, so neither case opens the window.
  if (!v || TransformCheck(v) || (u32)GetBattleVrenStat(v, BVAL_FORM) == r->form) return FALSE;
  const BOOL popup = PopupIn(flow, h, user);
  ChangeForm(v, r->form);
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_CHANGE_FORM, Id(v), (u32)r->form);
  Message(flow, r->message);
  PopupOut(flow, user, popup);
  return TRUE;
}

// Picks the command and fixes which record type each pushed type is read as. The user may be null
// here, so commands that need one test for it.
BOOL Run(Flow *flow, BtlHandlerWorkHeader *h, BattleVren *user, u32 type, BOOL previous) {
  switch (type) {
  case EFFCMD_USE_HELD_ITEM: return UseHeldItem(flow, h, user);
  case EFFCMD_USE_ITEM_ANIMATION:
    // Being in play also proves that the user isn't null, as user comes from the same id.
    if (!InPlay(flow, BtlHandlerWork_User(h))) return FALSE;
    ServerDisplay_UseHeldItem(flow, user);
    return TRUE;
  case EFFCMD_ABILITY_POPUP_ADD:
    if (!InPlay(flow, BtlHandlerWork_User(h))) return FALSE;
    ServerDisplay_AbilityPopupAdd(flow, user);
    return TRUE;
  case EFFCMD_ABILITY_POPUP_REMOVE:
    if (user) ServerDisplay_AbilityPopupRemove(flow, user);
    return TRUE;
  case EFFCMD_MESSAGE: {
    const BOOL popup = PopupIn(flow, h, user);
    Message(flow, As<BtlEffMessage>(h)->message);
    PopupOut(flow, user, popup);
    return TRUE;
  }
  case EFFCMD_REMOVE_MESSAGE_WINDOW: BtlServerCmdQueue_Put(flow->cmdQueue, SC_HIDE_MSG_WINDOW); return TRUE;
  case EFFCMD_EFFECT_AT_POS: return EffectAtPos(flow, h);
  case EFFCMD_RECOVER_HP: return RecoverHP(flow, h, user);
  case EFFCMD_DRAIN: return Drain(flow, h);
  case EFFCMD_DAMAGE: return Damage(flow, h, user);
  case EFFCMD_CHANGE_HP: return ChangeHP(flow, h);
  case EFFCMD_RECOVER_PP: return RecoverPP(flow, h);
  case EFFCMD_DECREMENT_PP: return DecrementPP(flow, h);
  case EFFCMD_CURE_CONDITION: return CureCondition(flow, h, user);
  case EFFCMD_ADD_CONDITION: return AddCondition(flow, h, user);
  case EFFCMD_STAT_CHANGE: return StatChange(flow, h, user);
  case EFFCMD_SET_STAT_STAGES: return SetStatStages(flow, h);
  case EFFCMD_RESET_STAT_STAGES: return ResetStatStages(flow, h);
  case EFFCMD_SET_STAT_VALUES: return SetStatValues(flow, h);
  case EFFCMD_RECOVER_STAT_STAGES: return RecoverStatStages(flow, h);
  case EFFCMD_FAINT: return Faint(flow, h);
  case EFFCMD_CHANGE_TYPE: return ChangeType(flow, h);
  case EFFCMD_SET_TURN_FLAG: return TurnFlag(flow, h, TRUE);
  case EFFCMD_RESET_TURN_FLAG: return TurnFlag(flow, h, FALSE);
  case EFFCMD_SET_CONTINUE_FLAG: return ContinueFlag(flow, h, TRUE);
  case EFFCMD_RESET_CONTINUE_FLAG: return ContinueFlag(flow, h, FALSE);
  case EFFCMD_ADD_SIDE_EFFECT: return AddSideEffect(flow, h);
  case EFFCMD_REMOVE_SIDE_EFFECTS: return RemoveSideEffects(flow, h);
  case EFFCMD_ADD_FIELD_EFFECT: return AddFieldEffect(flow, h);
  case EFFCMD_REMOVE_FIELD_EFFECT: return RemoveFieldEffect(flow, h);
  case EFFCMD_CHANGE_WEATHER: return ChangeWeather(flow, h, user);
  case EFFCMD_ADD_POS_EFFECT: return AddPosEffect(flow, h);
  case EFFCMD_GRAVITY_CHECK: return GravityCheck(flow);
  case EFFCMD_CHANGE_ABILITY: return ChangeAbilityCmd(flow, h, user);
  case EFFCMD_SET_ITEM: return SetItemCmd(flow, h, user);
  // Succeeds even when the target is missing, so this check doesn't break a chain of dependent
  // records.
  case EFFCMD_CHECK_HELD_ITEM: {
    auto *r = As<BtlEffCheckHeldItem>(h);
    if (BattleVren *v = Vren(flow, r->target)) ServerControl_CheckItemReaction(flow, v, r->cause);
    return TRUE;
  }
  case EFFCMD_FORCE_USE_ITEM: return ForceUseItem(flow, h);
  case EFFCMD_CONSUME_ITEM: return ConsumeItemCmd(flow, h, user);
  case EFFCMD_SWAP_ITEM: return SwapItem(flow, h, user);
  case EFFCMD_UPDATE_MOVE: return UpdateMove(flow, h);
  case EFFCMD_SET_COUNTER: return SetCounter(flow, h);
  case EFFCMD_DELAY_MOVE_DAMAGE: return DelayMoveDamage(flow, h);
  case EFFCMD_QUIT_BATTLE: return QuitBattle(flow, user);
  case EFFCMD_SWITCH: return SwitchCmd(flow, h);
  case EFFCMD_BATON_PASS: return BatonPass(flow, h);
  case EFFCMD_FLINCH: {
    auto *r = As<BtlEffFlinch>(h);
    BattleVren *v = Vren(flow, r->target);
    return v && ServerControl_FlinchCore(flow, v, r->chance);
  }
  case EFFCMD_REVIVE: return Revive(flow, h);
  case EFFCMD_SET_WEIGHT: return SetWeightCmd(flow, h);
  case EFFCMD_FORCE_SWITCH: return ForceSwitch(flow, h, user);
  case EFFCMD_INTERRUPT_ACTION: return MovedOrder(flow, h, TRUE);
  case EFFCMD_INTERRUPT_MOVE: return ActionOrder_InterruptReserveByMove(flow, As<BtlEffInterruptMove>(h)->move);
  case EFFCMD_SEND_LAST: return MovedOrder(flow, h, FALSE);
  case EFFCMD_SWAP_POSITIONS: return SwapPositions(flow, h);
  case EFFCMD_TRANSFORM: return Transform(flow, h, user);
  case EFFCMD_ILLUSION_BREAK: return IllusionBreakCmd(flow, h);
  case EFFCMD_HIDE_TURN_CANCEL: return HideTurnCancel(flow, h);
  case EFFCMD_CHANGE_FORM: return ChangeFormCmd(flow, h, user);
  case EFFCMD_SET_MOVE_EFFECT_INDEX: SetMoveEffectIndex(flow, As<BtlEffSetMoveEffectIndex>(h)->index); return TRUE;
  case EFFCMD_ENABLE_MOVE_EFFECT:
    if (flow->moveEffectState) flow->moveEffectState->flags |= MOVE_EFFECT_ENABLED;
    return TRUE;
  // Handing back the earlier result means that an unhandled type neither breaks a chain nor mends
  // a failed one.
  default: return previous;  // type 13 and past 59 run nothing
  }
}
} // namespace

// ---------------------------------------------------------------- the protocol

BtlHandlerWorkHeader *BattleHandler_PushWork(BtlServerFlow *flow, u32 type, u32 userId) {
  return PushWork(&flow->handlerState, type, userId);
}

void BattleHandler_PopWork(BtlServerFlow *flow, BtlHandlerWorkHeader *record) {
  // A push that gave no record is let through without effect, so handlers may pop whatever they
  // got.
  if (!record) return;
  // Runs before the record is released, since the command reads its fields throughout.
  BattleHandler_Execute(flow, record);
  PopWork(&flow->handlerState, record);
}

// For commands that need nothing beyond the header, such as EFFCMD_GRAVITY_CHECK, as the caller
// gets no chance to fill in fields.
void BattleHandler_PushRun(BtlServerFlow *flow, u32 type, u32 userId) {
  BattleHandler_PopWork(flow, BattleHandler_PushWork(flow, type, userId));
}

// A skipped record records nothing, so a chain of dependent records stops
// at the first failure.
void BattleHandler_Execute(BtlServerFlow *flow, BtlHandlerWorkHeader *record) {
  BtlHandlerState *state = &flow->handlerState;
  // The first record in a scope has nothing before it and is treated as following a success, so
  // the flag doesn't stop it.
  const BOOL previous = IsUsed(state) ? GetPrevResult(state) : TRUE;
  if ((record->bits & EFFCMD_FLAG_AFTER_SUCCESS) && !previous) return;
  BattleVren *user = Vren(flow, BtlHandlerWork_User(record));
  // Stops the record for a fainted user. A user that can't be found passes, and is left to the
  // command's own checks.
  if ((record->bits & EFFCMD_FLAG_USER_ALIVE) && user && IsFainted(user)) return;
  SetResult(state, Run(flow, record, user, BtlHandlerWork_Type(record), previous));
}

u32 BtlServerFlow_GetHandlerResult(BtlServerFlow *flow) { return BattleHandler_Result(flow); }

void BattleHandler_AddSoundEffect(BtlHandlerString *message, u32 sound) {
  // Adds no sound when the seven bits above the low byte hold 9 or more. A kind of 0x0201 holds 2
  // and becomes 0x8201, while 0x0901 stays as it is.
  if (((message->kind >> 8) & 0x7F) >= 9) return;
  message->extra = (s16)sound;
  message->kind |= 0x8000;
}

BOOL BattleHandler_IsFlagSet(const u8 *set, u32 id) {
  // The set's first byte is its own length in bytes, itself included, and the flags start after
  // it. Id 10 is bit 2 of byte 2, so set[0] must be at least 3. Ids past the end read as not set.
  const u32 byte = 1 + id / 8;
  return byte < set[0] && (set[byte] >> (id % 8) & 1) != 0;
}

u32 ConvertConditionCode(const BattleVren *creature, u32 *code) {
  // Each call answers one condition to cure and rewrites the code for the next call. COND_NONE as
  // the answer ends the caller's loop.
  const u32 c = *code;
  switch (c) {
  case COND_NONE: return COND_NONE;
  case CURE_ANY_STATUS: *code = COND_NONE; return GetBattleVrenStatus(creature);
  case CURE_STATUS_AND_CONFUSION: {
    const u32 status = GetBattleVrenStatus(creature);
    // A status is answered first and confusion left for the next call. Without a status, confusion
    // is tested at once, so the group is finished in this call.
    if (status != STATUS_NONE) {
      *code = COND_CONFUSION;
      return status;
    }
    *code = COND_NONE;
    return CheckCondition(creature, COND_CONFUSION) ? (u32)COND_CONFUSION : (u32)COND_NONE;
  }
  case CURE_MENTAL: {
    const u32 found = BtlCalc_FindMentalHerbCondition(creature);
    // While something is found the code stays, so the next call searches again. This relies on the
    // caller curing what was answered, or the same condition would come back until CURE_STEPS_MAX.
    if (found == COND_NONE) *code = COND_NONE;
    return found;
  }
  default: *code = COND_NONE; return CheckCondition(creature, c) ? c : (u32)COND_NONE;
  }
}

// ---------------------------------------------------------------- end displays

void ServerDisplay_SideEffectEnd(BtlServerFlow *flow, u32 effect, u32 side) {
  static constexpr u16 kEnd[SIDE_EFFECTS] = {126, 130, 134, 138, 142, 146, 150, 154, 158, 0, 0, 166, 170, 174};
  // Effect ids index the table directly, so effect 0 gives 126 and effect 13 gives 174. A zero
  // entry, as for 9 and 10, means that the effect ends without text.
  if (effect >= SIDE_EFFECTS || kEnd[effect] == 0) return;
  ServerDisplay_StandardMessage(flow, kEnd[effect], 1, &side);
}

void ServerControl_FieldEffectEnd(BtlServerFlow *flow, u32 effect) {
  // Effects other than 1, 2, 6 and 7 have no end message here.
  const u16 message = effect == 1 ? 116 : effect == 2 ? 118 : effect == 6 ? 179 : effect == 7 ? 181 : 0;
  if (message != 0) ServerDisplay_StandardMessage(flow, message, 0, nullptr);
  // Queued whether or not there was a message, so that clients drop the effect in either case.
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_OP_REMOVE_FIELD_EFFECT, effect);
}

} // namespace QZ_NS
