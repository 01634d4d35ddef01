// Conditions at the turn's end: what each does while in force and when it
// has just ended, all through effect commands, and the messages that name
// them.
#include "m2/btl_condition_turnend.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {
// One row for each condition with a cure message. The asset format below spells out this layout,
// one u32 and two s16, so fields and format must change together.
struct CureMessageRow {
  u32 condition;
  s16 message;
  s16 itemMessage; // negative: the item is not named
};

enum : u32 {
  MSG_SET = 2,
  MSG_PERISH_COUNT = 860,
  MSG_LEECH_SEED_DRAIN = 610,
  MSG_BIND_DAMAGE = 372,
  MSG_INGRAIN_HEAL = 739,
  MSG_AQUA_RING_HEAL = 604,
  MSG_INGRAIN_ANCHORED = 742,
  EFFECT_LEECH_SEED = 629,
  LEECH_SEED_CURE_ARG = 73,
  TYPE_GROUND = 4,
  CURE_CAUSE_EMBARGO = 0,
  CURE_CAUSE_HEAL_BLOCK = 1,
};
} // namespace

QZ_MACHDATA static CureMessageRow sConditionCureMessages[17];
QZ_ASSET(QZ_GAME_CODE, "btl_condition_turnend_sConditionCureMessages", sConditionCureMessages, "u32,s16*2")
QZ_MACHDATA static u16 sBatonPassConditions[14];
// The entries are 16 bits wide here, while Condition_IsPassedByBatonPass compares them with a
// 32-bit condition.
QZ_ASSET(QZ_GAME_CODE, "btl_condition_turnend_sBatonPassConditions", sBatonPassConditions, "u16")

namespace {

u32 HP(const BattleVren *v) { return (u32)GetBattleVrenStat(v, BVS_HP); }
u32 PosOf(BtlServerFlow *flow, u8 id) { return GetBattlePos(&flow->posTable, id); }

// Clears the record before setting it up, and makes the creature the first argument. Callers add
// theirs afterwards, so the order of their BattleHandler_AddArg calls is the order of the
// message's arguments.
void SetMessage(BtlHandlerString *m, u32 id, u8 creature) {
  BattleHandler_StrClear(m);
  BattleHandler_StrSetup(m, MSG_SET, id);
  BattleHandler_AddArg(m, creature);
}

// The push helpers share one pattern: take a record, fill it, then hand it back with
// BattleHandler_PopWork. A null record drops the command quietly and leaves nothing to pop.
void PushMessage(BtlServerFlow *flow, u8 id, const BtlHandlerString &message) {
  auto *r = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, id);
  if (!r) return;
  r->message = message;
  BattleHandler_PopWork(flow, &r->header);
}

// A set message about the creature, with the count's one argument after it.
void PushMessage(BtlServerFlow *flow, u8 id, u32 messageId, const u32 *count) {
  BtlHandlerString message{};
  SetMessage(&message, messageId, id);
  // The count comes as a pointer so that 0 can still be shown; null means the message has no
  // count.
  if (count) BattleHandler_AddArg(&message, *count);
  PushMessage(flow, id, message);
}

void PushDamage(BtlServerFlow *flow, u8 id, u32 amount, s16 effect, u32 from, u32 to, const BtlHandlerString &message) {
  auto *r = BattleHandler_Push<BtlEffDamage>(flow, EFFCMD_DAMAGE, id);
  if (!r) return;
  r->amount = (u16)amount;
  r->target = id;
  // Effect 0 means no effect: the option bit and the two positions are then left as the push gave
  // them.
  if (effect != 0) {
    r->options |= 2;
    r->effect = effect;
    r->effectFrom = (u8)from;
    r->effectTo = (u8)to;
  }
  r->message = message;
  BattleHandler_PopWork(flow, &r->header);
}

void PushDrain(BtlServerFlow *flow, u8 user, u8 receiver, u8 source, u32 amount, u32 message, u32 extraFlags) {
  auto *r = BattleHandler_Push<BtlEffDrain>(flow, EFFCMD_DRAIN, user);
  if (!r) return;
  // The flags are added to the bits already in the header rather than replacing them.
  r->header.bits |= extraFlags;
  r->amount = (s16)amount;
  r->receiver = receiver;
  r->source = source;
  // Message 0 leaves the record's message alone. Otherwise the message names the receiver, not the
  // user.
  if (message != 0) SetMessage(&r->message, message, receiver);
  BattleHandler_PopWork(flow, &r->header);
}

void PushCheckHeldItem(BtlServerFlow *flow, u8 id, u32 cause) {
  auto *r = BattleHandler_Push<BtlEffCheckHeldItem>(flow, EFFCMD_CHECK_HELD_ITEM, id);
  if (!r) return;
  r->target = id;
  r->cause = cause;
  BattleHandler_PopWork(flow, &r->header);
}

// ---- when a condition has just ended

void ConditionCuredYawn(BtlServerFlow *flow, BattleVren *creature, u8 id) {
  // The turns are drawn before the status check, so the draw is made even when the creature can't
  // fall asleep. Moving it below the check would change the sequence of random draws.
  const u32 turns = BtlCalc_RandomRange(2, 4);
  // A creature that already has a status keeps it, and no sleep command is pushed.
  if (GetBattleVrenStatus(creature) != STATUS_NONE) return;
  auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, id);
  if (!r) return;
  r->condition = COND_SLEEP;
  r->value = SetConditionTurns(turns);
  r->reportFailure = 1;
  r->target = id;
  BattleHandler_PopWork(flow, &r->header);
}

// Shows the count of 0 and then pushes the faint. ConditionEndTurnPerishSong stays silent at 0, so
// the last count comes only from here.
void ConditionCuredPerishSong(BtlServerFlow *flow, u8 id) {
  const u32 remaining = 0;
  PushMessage(flow, id, MSG_PERISH_COUNT, &remaining);
  auto *r = BattleHandler_Push<BtlEffFaint>(flow, EFFCMD_FAINT, id);
  if (!r) return;
  r->target = id;
  BattleHandler_PopWork(flow, &r->header);
}

void ConditionCured(BtlServerFlow *flow, BattleVren *creature, u8 id, u32 condition, u32 value) {
  BtlHandlerString message{};
  // The cure message goes out before the condition's own follow-up. Item 0 means that no item did
  // the curing; a condition without a row in the table simply has no message.
  if (Condition_SetCureMessage(condition, value, creature, 0, &message)) PushMessage(flow, id, message);
  switch (condition) {
  case COND_YAWN: ConditionCuredYawn(flow, creature, id); break;
  case COND_HEAL_BLOCK: PushCheckHeldItem(flow, id, CURE_CAUSE_HEAL_BLOCK); break;
  case COND_EMBARGO: PushCheckHeldItem(flow, id, CURE_CAUSE_EMBARGO); break;
  case COND_PERISH_SONG: ConditionCuredPerishSong(flow, id); break;
  default: break;
  }
}

// ---- while a condition is in force

void ConditionEndTurnPerishSong(BtlServerFlow *flow, BattleVren *creature, u8 id, u32 value) {
  if (IsFainted(creature)) return;
  // Turns set minus turns passed, so 4 turns with 1 passed shows 3. The subtraction is signed,
  // because a count past the limit would otherwise wrap to a huge number and pass the test below.
  const s32 remaining =
      (s32)Condition_GetTurns(value) - (s32)BattleVren_GetConditionTurnCount(creature, COND_PERISH_SONG);
  if (remaining <= 0) return;
  const u32 arg = (u32)remaining;
  PushMessage(flow, id, MSG_PERISH_COUNT, &arg);
}

void ConditionEndTurnLeechSeed(BtlServerFlow *flow, BattleVren *creature, u8 id, u32 value) {
  // The parameter holds a battle position, not a creature, so the HP goes to whichever creature
  // stands there now. If none is found, the seeded creature loses nothing this turn.
  const u32 seederPos = Condition_GetParam(value);
  const u8 seeder = GetExistVoskID(&flow->posTable, seederPos);
  if (seeder == BTL_VREN_NONE) return;
  u32 amount = DivideMaxHPZeroCheck(creature, 8);
  // Capped at the HP left, so the receiver can't gain more than was there to take: with 160
  // maximum HP the share is 20, but with 12 HP left both commands use 12.
  if (amount > HP(creature)) amount = HP(creature);
  BtlHandlerString message{};
  SetMessage(&message, MSG_LEECH_SEED_DRAIN, id);
  PushDamage(flow, id, amount, EFFECT_LEECH_SEED, seederPos, PosOf(flow, id), message);
  // Pushed after the damage with the same amount. It passes no message because the damage command
  // already carries one.
  PushDrain(flow, id, seeder, id, amount, 0, EFFCMD_FLAG_AFTER_SUCCESS);
}

// Picks the effect by the move that caused the binding. A move not listed gives 0, which makes
// PushDamage leave the effect out.
s16 BindEffect(u32 move) {
  switch (move) {
  case 20: return 630;
  case 35: return 631;
  case 83: return 632;
  case 128: return 634;
  case 250: return 635;
  case 328: return 636;
  case 463: return 633;
  default: return 0;
  }
}

void ConditionEndTurnBind(BtlServerFlow *flow, BattleVren *creature, u8 id, u32 value) {
  // Checked again although ConditionEndTurnActive has done so, because the residual damage dealt
  // in between may have changed the creature's HP.
  if (IsFainted(creature)) return;
  const u32 move = Condition_GetParam(value);
  // The flag in the condition's value doubles the damage: with 160 maximum HP it is 20 with the
  // flag and 10 without.
  const u32 amount = DivideMaxHPZeroCheck(creature, GetConditionFlag(value) ? 8 : 16);
  BtlHandlerString message{};
  SetMessage(&message, MSG_BIND_DAMAGE, id);
  // The move follows the creature as the second argument of the message.
  BattleHandler_AddArg(&message, move);
  const u32 pos = PosOf(flow, id);
  PushDamage(flow, id, amount, BindEffect(move), pos, pos, message);
}

void ConditionEndTurnEncore(BtlServerFlow *flow, BattleVren *creature, u8 id, u32 value) {
  // The parameter is the move the creature is held to. While it has PP left nothing happens; at 0
  // the condition is ended early through a cure command for this one creature.
  if (BattleVren_GetPPOfMove(creature, (u16)Condition_GetParam(value)) != 0) return;
  auto *r = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, id);
  if (!r) return;
  r->code = COND_ENCORE;
  r->ids[0] = id;
  r->count = 1;
  BattleHandler_PopWork(flow, &r->header);
}

void ConditionEndTurnActive(BtlServerFlow *flow, BattleVren *creature, u8 id, u32 condition) {
  if (IsFainted(creature)) return;
  const u32 residual = BattleVren_GetResidualDamage(creature, condition);
  // Residual damage comes before the condition's own effect, so the full HP and fainting checks
  // further down see the HP after it.
  if (residual != 0) ServerControl_ConditionDamage(flow, creature, condition, residual);
  // Read from the creature after the residual damage, so the handlers work on the value as it
  // stands at that point.
  const u32 value = GetConditionContinuationParam(creature, condition);
  switch (condition) {
  case COND_BIND: ConditionEndTurnBind(flow, creature, id, value); break;
  case COND_LEECH_SEED: ConditionEndTurnLeechSeed(flow, creature, id, value); break;
  case COND_PERISH_SONG: ConditionEndTurnPerishSong(flow, creature, id, value); break;
  case COND_INGRAIN:
    // The creature is both user and receiver, and no creature is named as the source. At full HP
    // neither the healing nor its message is pushed.
    if (!IsVrenFullHP(creature)) PushDrain(flow, id, id, BTL_VREN_NONE, DivideMaxHPZeroCheck(creature, 16), MSG_INGRAIN_HEAL, 0);
    break;
  case COND_ENCORE: ConditionEndTurnEncore(flow, creature, id, value); break;
  case COND_AQUA_RING:
    if (!IsVrenFullHP(creature) && !IsFainted(creature))
      PushDrain(flow, id, id, BTL_VREN_NONE, DivideMaxHPZeroCheck(creature, 16), MSG_AQUA_RING_HEAL, 0);
    break;
  default: break;
  }
}

} // namespace

// The parameter matters only when the condition has just ended, since it is handed in rather than
// read from the creature. While the condition is in force, the value is read from the creature
// instead.
void Condition_EndTurnEffect(BattleVren *creature, u32 condition, u32 parameter, BOOL cured, BtlServerFlow *flow) {
  const u8 id = GetVrenID(creature);
  if (cured)
    ConditionCured(flow, creature, id, condition, parameter);
  else
    ConditionEndTurnActive(flow, creature, id, condition);
}

// ---- messages

void Condition_SetAddMessage(u32 condition, u32 parameter, const BattleVren *creature, BtlHandlerString *record) {
  u32 message = 0;
  switch (condition) {
  case COND_PARALYSIS: message = 273; break;
  case COND_SLEEP: message = 306; break;
  case COND_FREEZE: message = 288; break;
  case COND_BURN: message = 255; break;
  // The parameter is the condition's value, and its kind and field tell bad poisoning from the
  // ordinary one.
  case COND_POISON: message = Condition_IsBadlyPoisoned(parameter) ? 237 : 234; break;
  case COND_CONFUSION: message = 345; break;
  case COND_ATTRACT: message = 327; break;
  case COND_NIGHTMARE: message = 321; break;
  case COND_TAUNT: message = 568; break;
  case COND_TORMENT: message = 577; break;
  case COND_DISABLE: message = 592; break;
  case COND_YAWN: message = 667; break;
  case COND_HEAL_BLOCK: message = 881; break;
  case COND_IDENTIFIED: message = 369; break;
  case COND_LEECH_SEED: message = 607; break;
  case COND_EMBARGO: message = 727; break;
  case COND_INGRAIN: message = 736; break;
  // A condition without a message still gets its record cleared, so nothing old is left in it.
  default: BattleHandler_StrClear(record); return;
  }
  SetMessage(record, message, GetVrenID(creature));
  // The disabled move is kept in the value's parameter and follows the creature as the second
  // argument.
  if (condition == COND_DISABLE) BattleHandler_AddArg(record, Condition_GetParam(parameter));
}

BOOL Condition_SetCureMessage(u32 condition, u32 value, const BattleVren *creature, u16 item,
                              BtlHandlerString *record) {
  // The first row for the condition decides. If there is none, the record is left untouched and
  // the result is FALSE, so callers should look at the result before using the record.
  for (const CureMessageRow &row : sConditionCureMessages) {
    if (row.condition != condition) continue;
    // The item's own message is used only if an item is given and the row has one; a negative
    // entry falls back to the plain message.
    const s16 message = item != 0 && row.itemMessage >= 0 ? row.itemMessage : row.message;
    SetMessage(record, (u16)message, GetVrenID(creature));
    // The item is added even after falling back to the plain message. It comes before the binding
    // move or the leech seed argument, which then move one place down.
    if (item != 0) BattleHandler_AddArg(record, item);
    if (condition == COND_BIND) BattleHandler_AddArg(record, Condition_GetParam(value));
    if (condition == COND_LEECH_SEED) BattleHandler_AddArg(record, LEECH_SEED_CURE_ARG);
    return TRUE;
  }
  return FALSE;
}

void Condition_SetDamageMessage(BtlHandlerString *record, const BattleVren *creature, u32 condition) {
  u32 message = 0;
  switch (condition) {
  case COND_BURN: message = 261; break;
  case COND_POISON: message = 243; break;
  case COND_NIGHTMARE: message = 324; break;
  case COND_CURSE: message = 1071; break;
  // Unlike Condition_SetAddMessage, this leaves the record as it was for other conditions, so the
  // caller has to prepare it.
  default: return;
  }
  SetMessage(record, message, GetVrenID(creature));
}

BOOL Condition_IsPassedByBatonPass(u32 condition) {
  for (u16 c : sBatonPassConditions)
    if (c == condition) return TRUE;
  return FALSE;
}

// ---- checks around events

void Condition_CheckTypeImmunity(BtlServerFlow *, BattleVren *defender) {
  if (CheckCondition(defender, COND_IDENTIFIED)) {
    const u32 value = GetConditionContinuationParam(defender, COND_IDENTIFIED);
    // The parameter is the type the condition applies to. The event's variable holds one defender
    // type, so nothing is written when the other type of a pair is being checked. The value's flag
    // picks which of the two variables is set.
    if ((s32)Condition_GetParam(value) == BattleEventVar_GetValue(VAR_DEFENDER_TYPE))
      BattleEventVar_RewriteValue(GetConditionFlag(value) ? VAR_FORCE_NEUTRAL : VAR_IGNORE_FLAG, 1);
  }
  // Independent of the check above: both can apply in one event. This one looks at the move's type
  // and not at the defender's.
  if ((CheckCondition(defender, COND_INGRAIN) || CheckCondition(defender, COND_SMACKED_DOWN)) &&
      BattleEventVar_GetValue(VAR_MOVE_TYPE) == (s32)TYPE_GROUND)
    BattleEventVar_RewriteValue(VAR_IGNORE_FLAG, 1);
}

void Condition_CheckTrapped(BtlServerFlow *, BattleVren *creature) {
  // The variable is only ever set to 1 here and not reset, so a result already written for the
  // event stays when neither condition is present.
  if (CheckCondition(creature, COND_CANT_ESCAPE) || CheckCondition(creature, COND_BIND))
    BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}

void Condition_CheckFloating(BtlServerFlow *, BattleVren *creature) {
  if (CheckCondition(creature, COND_INGRAIN) || CheckCondition(creature, COND_SMACKED_DOWN))
    BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
  // Not an alternative to the check above: a creature with conditions from both groups gets both
  // variables set, and this function doesn't choose between them.
  if (CheckCondition(creature, COND_TELEKINESIS) || CheckCondition(creature, COND_MAGNET_RISE))
    BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}

void Condition_CheckIngrainForceSwitch(BtlServerFlow *flow, BattleVren *creature) {
  // The message depends on the rewrite's result, so it is pushed only if the variable was really
  // changed. The order of the two tests matters, since the rewrite must not be tried without the
  // condition.
  if (CheckCondition(creature, COND_INGRAIN) && BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1))
    PushMessage(flow, GetVrenID(creature), MSG_INGRAIN_ANCHORED, nullptr);
}

} // namespace QZ_NS
