// HP changes: each pairs the change of the server's creature with the
// commands that let the clients replay it. Plain loss and gain, indirect
// damage, recovery and its blocks, the substitute, the pieces of a one-hit
// knockout, and the display operations the rest of the flow shares.
#include "m2/btl_svflow.h"

#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

enum : u32 {
  CMD_HP_LOSS = 1,
  CMD_HP_GAIN = 2,
  CMD_HP_ZERO = 3,
  CMD_SUBSTITUTE_MADE = 39,
  CMD_SUBSTITUTE_GONE = 40,
  CMD_OHKO_HIT = 50,
  CMD_OHKO_MARK = 52,
  CMD_GAUGE = 65,
  CMD_EFFECT = 76,
  CMD_EFFECT_AT = 77,
  CMD_EFFECT_BETWEEN = 78,
  CMD_SUBSTITUTE_SHOW = 81,
  CMD_SUBSTITUTE_HIDE = 82,
  CMD_STANDARD_MSG = 90,
  CMD_VREN_MSG = 91,

  MSG_SUBSTITUTE_MADE = 785,
  MSG_SUBSTITUTE_THERE = 788,
  MSG_SUBSTITUTE_FADED = 794,
  MSG_HEAL_BLOCKED = 887,
  MSG_UNAFFECTED = 216,
  MSG_TOO_WEAK = 123,

  EV_OHKO_CHECK = 112,
  EV_SIMPLE_DAMAGE = 128,
  EV_HEAL_AMOUNT = 143,

  VAR_CREATURE = 2,
  VAR_ATTACKER = 3,
  VAR_DEFENDER = 4,
  VAR_RATIO = 53,
  VAR_FAIL = 65,
  VAR_FLAG = 81,

  COND_HEAL_BLOCK = 15,
  TURN_DAMAGED = 2,
  REACTION_AFTER_DAMAGE = 1,
  EFFECT_RECOVER = 611,
  MOVE_HEAL_PERCENT = 26,
  MOVE_ACCURACY = 4,
  // The kind word of a handler message is packed: bits 0 to 7 hold the kind, bits 8 to 14 the
  // number of arguments and bit 15 a separate flag.
  STR_KIND_MASK = 0xFF,
  STR_COUNT_SHIFT = 8,
  STR_COUNT_MASK = 0x7F00,
  STR_FLAG = 0x8000,
  STR_ARGS = 9,
};

u32 Id(const BattleVren *creature) { return GetVrenID(creature); }
u32 Pos(BtlServerFlow *flow, const BattleVren *creature) { return GetBattlePos(&flow->posTable, GetVrenID(creature)); }
void VrenMessage(BtlServerFlow *flow, u32 message, const BattleVren *creature) {
  // The argument list has no count, so BTL_MSG_END must close it.
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, CMD_VREN_MSG, message, Id(creature), (u32)BTL_MSG_END);
}

} // namespace

// ---------------------------------------------------------------- HP change

void ServerDisplay_DecreaseHP(BtlServerFlow *flow, BattleVren *creature, u32 amount) {
  // The server's own HP changes together with the queued command; doing one without the other
  // would leave server and clients with different HP.
  HPSub(creature, amount);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_HP_LOSS, Id(creature), amount);
}

// The sign picks the direction: 30 heals by 30 and -30 goes through ServerDisplay_DecreaseHP with
// 30. Zero queues nothing at all, not even the gauge command.
void ServerDisplay_SimpleHP(BtlServerFlow *flow, BattleVren *creature, s32 amount, BOOL gauge) {
  if (amount == 0) return;
  if (amount > 0) {
    HPAdd(creature, (u32)amount);
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_HP_GAIN, Id(creature), (u32)amount);
  } else {
    ServerDisplay_DecreaseHP(flow, creature, (u32)-amount);
  }
  // The gauge command is left out for a creature that holds no battle position, though its HP has
  // still changed.
  if (gauge && Pos(flow, creature) != BTL_POS_NONE) BtlServerCmdQueue_Put(flow->cmdQueue, CMD_GAUGE, Id(creature));
}

// Asks the handlers whether indirect damage may touch the creature. The flag starts at 1, so
// damage is allowed unless a handler clears it.
BOOL ServerControl_CheckSimpleDamageEnabled(BtlServerFlow *flow, BattleVren *creature, u32) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_DEFENDER, (s32)Id(creature));
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 1);
  BattleEvent_CallHandlers(flow, EV_SIMPLE_DAMAGE);
  const BOOL enabled = BattleEventVar_GetValue(VAR_FLAG) != 0;
  BattleEventVar_Pop();
  return enabled;
}

// Returns whether damage was dealt. It does not consult ServerControl_CheckSimpleDamageEnabled
// itself, so that question belongs before the call.
BOOL ServerControl_SimpleDamageCore(BtlServerFlow *flow, BattleVren *creature, u32 amount, BtlHandlerString *message) {
  if (amount == 0) return FALSE;
  ServerDisplay_SimpleHP(flow, creature, -(s32)amount, TRUE);
  BattleVren_SetTurnFlag(creature, TURN_DAMAGED);
  if (message) {
    BattleHandler_SetString(flow, message);
    // The record is emptied once its message is out, so the caller cannot count on its contents
    // afterwards.
    BattleHandler_StrClear(message);
  }
  ServerControl_CheckItemReaction(flow, creature, REACTION_AFTER_DAMAGE);
  // The faint check follows the item reaction and so sees the HP that the reaction left behind.
  // The matchup is looked at only when somebody fainted.
  if (ServerControl_CheckFainted(flow, creature)) ServerControl_CheckMatchup(flow);
  return TRUE;
}

// ---------------------------------------------------------------- recovery

BOOL ServerControl_RecoverHPCheckFail(BtlServerFlow *, BattleVren *creature) {
  // TRUE means recovery would be pointless, because the creature cannot battle or has nothing to
  // regain. ServerControl_RecoverHP does not ask this.
  return !CanVoskelBattle(creature) || IsVrenFullHP(creature);
}

// TRUE means the heal block stops the recovery. With message FALSE the question is silent and
// leaves the flow flags alone, which suits a mere test.
BOOL ServerControl_RecoverHPCheckFailSpecial(BtlServerFlow *flow, BattleVren *creature, BOOL message) {
  if (!CheckCondition(creature, COND_HEAL_BLOCK)) return FALSE;
  if (message) {
    VrenMessage(flow, MSG_HEAL_BLOCKED, creature);
    flow->flowFlags |= FLOWF_HEALBLOCK_SHOWN;
  }
  return TRUE;
}

// The guarded way to heal: FALSE means the block held and no HP changed.
// ServerControl_RecoverHPCore skips that test and heals at once.
BOOL ServerControl_RecoverHP(BtlServerFlow *flow, BattleVren *creature, u32 amount, BOOL message) {
  if (ServerControl_RecoverHPCheckFailSpecial(flow, creature, message)) return FALSE;
  ServerControl_RecoverHPCore(flow, creature, amount);
  return TRUE;
}

void ServerControl_RecoverHPCore(BtlServerFlow *flow, BattleVren *creature, u32 amount) {
  // The effect is queued ahead of the HP command, so clients receive it before the gain.
  ServerDisplay_AddEffectAtPosition(flow, creature, EFFECT_RECOVER);
  ServerDisplay_SimpleHP(flow, creature, (s32)amount, TRUE);
}

// Works out the heal without applying it. A ratio set by a handler replaces the move's own
// percentage instead of adding to it; the result is then held between 1 and the maximum HP.
u32 ServerEvent_CalcMoveHealAmount(BtlServerFlow *flow, u16 move, BattleVren *creature) {
  const u32 percent = QVL_MoveGetParam(move, MOVE_HEAL_PERCENT);
  const u32 max = (u32)GetBattleVrenStat(creature, BVS_MAX_HP);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_CREATURE, (s32)Id(creature));
  // Zero stands for no handler having chosen a ratio, so a handler cannot use it to ask for no
  // healing.
  BattleEventVar_SetValue(VAR_RATIO, 0);
  BattleEvent_CallHandlers(flow, EV_HEAL_AMOUNT);
  const u32 ratio = (u32)BattleEventVar_GetValue(VAR_RATIO);
  BattleEventVar_Pop();
  u32 amount = ratio ? fixed_round(max, ratio) : MultiplyValueByRatio(max, percent);
  // A small maximum can round down to nothing, and ServerDisplay_SimpleHP would ignore a zero, so
  // at least 1 HP is given.
  if (amount == 0) amount = 1;
  return amount < max ? amount : max;
}

// ---------------------------------------------------------------- the substitute

BOOL ServerControl_Substitute(BtlServerFlow *flow, BattleVren *creature) {
  // A second substitute is refused before any HP is paid, so the one already standing keeps its
  // HP.
  if (IsSubstituteActive(creature)) {
    VrenMessage(flow, MSG_SUBSTITUTE_THERE, creature);
    return FALSE;
  }
  // The cost must stay strictly below the HP: a creature at exactly a
  // quarter would faint making it.
  const u32 cost = DivideMaxHPZeroCheck(creature, 4);
  const u32 pos = Pos(flow, creature);
  // With a maximum of 100 the cost is 25: a creature at 26 HP pays and keeps 1, while one at 25 is
  // refused. The position is required because the show command below is addressed by position.
  if (cost < (u32)GetBattleVrenStat(creature, BVS_HP) && pos != BTL_POS_NONE) {
    ServerDisplay_SimpleHP(flow, creature, -(s32)cost, TRUE);
    ServerControl_CheckItemReaction(flow, creature, REACTION_AFTER_DAMAGE);
    // The substitute's HP equals what its maker paid. It is set only after the payment and the
    // item reaction to it.
    BattleVren_SetSubstituteHP(creature, cost);
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_SUBSTITUTE_MADE, Id(creature), cost);
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_SUBSTITUTE_SHOW, pos);
    VrenMessage(flow, MSG_SUBSTITUTE_MADE, creature);
    return TRUE;
  }
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, CMD_STANDARD_MSG, MSG_TOO_WEAK, (u32)BTL_MSG_END);
  return FALSE;
}

// Clears the substitute on the server and on the clients. Callers that need its remaining HP must
// read it first, as ServerControl_OHKOSubstitute does.
void ServerControl_BreakSubstitute(BtlServerFlow *flow, BattleVren *creature) {
  VrenMessage(flow, MSG_SUBSTITUTE_FADED, creature);
  BattleVren_SetSubstituteHP(creature, 0);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_SUBSTITUTE_GONE, Id(creature));
  const u32 pos = Pos(flow, creature);
  // The substitute is gone by creature ID in either case; only hiding the picture needs a
  // position.
  if (pos != BTL_POS_NONE) BtlServerCmdQueue_Put(flow->cmdQueue, CMD_SUBSTITUTE_HIDE, pos);
}

// ---------------------------------------------------------------- one-hit knockouts

BOOL ServerEvent_CheckOHKOHit(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender, u16 move) {
  const u32 attackerLevel = (u32)GetBattleVrenStat(attacker, BVS_LEVEL);
  const u32 defenderLevel = (u32)GetBattleVrenStat(defender, BVS_LEVEL);
  // A lower-level attacker fails before any handler runs, and not even a guaranteed hit gets past
  // this. It also keeps the subtraction in the chance below from taking away more than was added.
  if (attackerLevel < defenderLevel) return FALSE;
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, (s32)Id(attacker));
  BattleEventVar_SetConstValue(VAR_DEFENDER, (s32)Id(defender));
  BattleEventVar_SetRewriteOnceValue(VAR_FAIL, 0);
  BattleEvent_CallHandlers(flow, EV_OHKO_CHECK);
  const BOOL failed = BattleEventVar_GetValue(VAR_FAIL) != 0;
  BattleEventVar_Pop();
  if (failed) return FALSE;
  // A guaranteed hit skips only the roll; the level test and the handlers' veto have already been
  // passed.
  if (IsGuaranteedHit(flow, attacker, defender)) return TRUE;
  // Each level of advantage adds one point: level 50 against 40 with a move accuracy of 30 gives
  // 40, so rolls of 0 to 39 hit.
  const u8 chance = (u8)(attackerLevel + QVL_MoveGetParam(move, MOVE_ACCURACY) - defenderLevel);
  return BattleRandom(100) < chance;
}

// The substitute takes the knockout and the defender's own HP is untouched. The return value is
// the HP the substitute had, read first because breaking it sets that to 0.
u32 ServerControl_OHKOSubstitute(BtlServerFlow *flow, BattleVren *defender, const MoveParam *param, u32 category) {
  const u32 hp = BattleVren_GetSubstituteHP(defender);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_OHKO_MARK, Id(defender));
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_OHKO_HIT, Id(defender), category, (u32)param->move);
  ServerControl_BreakSubstitute(flow, defender);
  return hp;
}

void ServerControl_OHKOSuccess(BtlServerFlow *flow, BattleVren *defender, const MoveParam *param, u32 category) {
  // HP goes straight to zero without an amount, so the command needs only the creature's ID.
  HPZero(defender);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_HP_ZERO, Id(defender));
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_OHKO_HIT, Id(defender), category, (u32)param->move);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_OHKO_MARK, Id(defender));
}

// For a defender that stays up. The damage is taken as given and not limited here, so the caller
// must already have worked out how much leaves the defender standing. ServerControl_Endure comes
// last, once the loss and the hit are queued.
void ServerControl_OHKOSurvived(BtlServerFlow *flow, BattleVren *defender, const MoveParam *param, u32 category,
                                u32 cause, u32 damage) {
  ServerDisplay_DecreaseHP(flow, defender, damage);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_OHKO_HIT, Id(defender), category, (u32)param->move);
  ServerControl_Endure(flow, defender, cause);
}

// ---------------------------------------------------------------- displays shared by the flow

void ServerDisplay_AddEffectAtPosition(BtlServerFlow *flow, BattleVren *creature, u32 effect) {
  const u32 pos = Pos(flow, creature);
  // A creature without a position has no place to show the effect, so the request is dropped
  // quietly.
  if (pos != BTL_POS_NONE) BtlServerCmdQueue_Put(flow->cmdQueue, CMD_EFFECT_AT, pos, effect);
}

// The positions choose the command: none gives a plain effect, from alone an effect at one place,
// and any call with to set an effect between two. The slot is used only when reserved is TRUE, to
// fill a place kept earlier in the queue.
void ServerControl_ViewEffect(BtlServerFlow *flow, u32 effect, u32 from, u32 to, BOOL reserved, u32 slot) {
  BtlServerCmdQueue *q = flow->cmdQueue;
  if (from == BTL_POS_NONE && to == BTL_POS_NONE) {
    if (reserved) BtlServerCmdQueue_PutReserved(q, slot, CMD_EFFECT, effect);
    else BtlServerCmdQueue_Put(q, CMD_EFFECT, effect);
  } else if (to == BTL_POS_NONE) {
    if (reserved) BtlServerCmdQueue_PutReserved(q, slot, CMD_EFFECT_AT, from, effect);
    else BtlServerCmdQueue_Put(q, CMD_EFFECT_AT, from, effect);
  } else {
    if (reserved) BtlServerCmdQueue_PutReserved(q, slot, CMD_EFFECT_BETWEEN, from, to, effect);
    else BtlServerCmdQueue_Put(q, CMD_EFFECT_BETWEEN, from, to, effect);
  }
}

// Spreads an array into the queue's variable arguments. With argc 0 args is never touched; any
// count above 4 is handled as 4, so the array must then hold at least four values.
void ServerDisplay_StandardMessage(BtlServerFlow *flow, u16 string, u32 argc, const u32 *args) {
  const u32 end = BTL_MSG_END;
  BtlServerCmdQueue *q = flow->cmdQueue;
  switch (argc) {
  case 0: BtlServerCmdQueue_PutMsg(q, CMD_STANDARD_MSG, string, end); break;
  case 1: BtlServerCmdQueue_PutMsg(q, CMD_STANDARD_MSG, string, args[0], end); break;
  case 2: BtlServerCmdQueue_PutMsg(q, CMD_STANDARD_MSG, string, args[0], args[1], end); break;
  case 3: BtlServerCmdQueue_PutMsg(q, CMD_STANDARD_MSG, string, args[0], args[1], args[2], end); break;
  default: BtlServerCmdQueue_PutMsg(q, CMD_STANDARD_MSG, string, args[0], args[1], args[2], args[3], end); break;
  }
}

void ServerDisplay_Unaffected(BtlServerFlow *flow, BattleVren *creature) { VrenMessage(flow, MSG_UNAFFECTED, creature); }

// ---------------------------------------------------------------- the handler message record

void BattleHandler_StrSetup(BtlHandlerString *string, u32 kind, u32 id) {
  string->id = (s16)id;
  // Keeps the flag bit but resets the argument count, so this must come before
  // BattleHandler_AddArg. For example 0x8302 set up with kind 5 becomes 0x8005.
  string->kind = (u16)((string->kind & STR_FLAG) | (kind & STR_KIND_MASK));
}

// Appends one argument at the index held in the kind word: 0x0201 stores into args[2] and becomes
// 0x0301. After nine arguments further ones are dropped, which protects the array.
void BattleHandler_AddArg(BtlHandlerString *string, u32 value) {
  const u32 count = (string->kind & STR_COUNT_MASK) >> STR_COUNT_SHIFT;
  if (count >= STR_ARGS) return;
  string->args[count] = value;
  string->kind = (u16)((string->kind & ~STR_COUNT_MASK) | (count + 1) << STR_COUNT_SHIFT);
}

} // namespace QZ_NS
