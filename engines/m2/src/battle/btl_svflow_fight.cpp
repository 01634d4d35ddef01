// A creature's fight action: whether it obeys and may use its move, the move
// that is really used, its announcement, delayed and combined moves, steals,
// and after execution the previous-move record and the reflected moves.
#include <cstddef>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/player_info.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"

namespace QZ_NS {

// The pledge family's three moves.
QZ_MACHDATA static u16 sPledgeMoves[3];
QZ_ASSET(QZ_GAME_CODE, "btl_svflow_fight_sPledgeMoves", sPledgeMoves, "u16")

enum : u32 {
  MOVE_STRUGGLE = 165,
  // Means that no semi-invulnerable flag is set. It ends the loop in
  // ServerControl_ClearChargeState and is not itself a flag to clear.
  SEMI_NONE = 16,
  // The chosen move was found in no slot: its PP is neither tested nor reduced.
  SLOT_NONE = 4,
  CMD_STATUS_CURED = 16,
  CMD_PREV_MOVE = 24,
  CMD_CONT_RESET = 26,
  CMD_ANIMATION = 48,
  CMD_HIDE = 49,
  CMD_STATUS_ICON = 53,
  CMD_HANDLER_MSG_START = 87,
  CMD_HANDLER_MSG_END = 88,
  CMD_MOVE_MESSAGE = 89,
  CMD_STD_MSG = 90,
  CMD_VREN_MSG = 91,
  // Also compared with GetBattleVrenStatus. The other statuses tested below, 1 and 3, are written
  // as bare numbers.
  COND_SLEEP = 2,
  COND_DISABLE = 13,
  COND_TAUNT = 11,
  COND_HEAL_BLOCK = 15,
  COND_ENCORE = 23,
  COND_LOCKED = 25,
  COND_CHARGING = 26,
  COND_SKY_HELD = 33,
  COND_FOCUSED = 34,
  FIELD_GRAVITY = 2,
  FIELD_IMPRISON = 3,
  MOVEFLAG_GRAVITY = 9,
  MOVEFLAG_HEALING = 12,
  COUNTER_LOCK = 3,
  COUNTER_SKY = 4,
  CONT_SKY = 3,
};

// The message arguments are closed with BTL_MSG_END, which must stay last when arguments are
// added.
static void VrenMsg(BtlServerFlow *flow, u32 message, const BattleVren *creature) {
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, CMD_VREN_MSG, message, (u32)GetVrenID(creature), (u32)BTL_MSG_END);
}
static void VrenMoveMsg(BtlServerFlow *flow, u32 message, const BattleVren *creature, u16 move) {
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, CMD_VREN_MSG, message, (u32)GetVrenID(creature), (u32)move,
                           (u32)BTL_MSG_END);
}
static void StdMsgOf(BtlServerFlow *flow, u32 message, const BattleVren *creature) {
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, CMD_STD_MSG, message, (u32)GetVrenID(creature), (u32)BTL_MSG_END);
}
static u32 PosOf(BtlServerFlow *flow, const BattleVren *creature) {
  return GetBattlePos(&flow->posTable, GetVrenID(creature));
}
// ServerControl_Fight keeps the collected targets in set 0 and those still standing in set 1.
// Stolen and reflected moves use set 5, which leaves the first two alone.
static BtlVrenSet *Set(BtlServerFlow *flow, u32 n) { return flow->targetSets[n]; }

// ---------------------------------------------------------------- obedience

u32 ServerControl_CheckObedience(BtlServerFlow *flow, BattleVren *creature) {
  BtlMainWork *work = flow->mainModule;
  const u32 type = BtlSetup_GetBattleType(work);
  // Other battle types, creatures of other clients and a non-zero studio mode skip the test, and 0
  // means that the creature obeys. The results 2 and 4 are the values that
  // ServerControl_CheckMoveFail looks for in flow->obeyResult; 3 has no branch there.
  if (type != BTL_KIND_WILD && type != BTL_KIND_TRAINER) return 0;
  if (GetClientIDFromVrenID(GetVrenID(creature)) != GetPlayerClientID(work)) return 0;
  if (GetStudioMode(work) != 0) return 0;
  PartyVsk *source = GetSrcData(creature);
  // Only a creature whose original trainer is not the player can refuse; one without source data
  // obeys.
  if (!source || IsTrainerOT(VoskParty_GetBoxVsk(source), GetPlayerInfo(work))) return 0;

  const u32 badges = GetBadgeCount(work);
  if (badges >= 8) return 0;
  // Three badges give a limit of 40. Level 40 still obeys and level 41 goes on to the rolls. Eight
  // badges have already returned above.
  const u32 limit = (badges + 1) * 10;
  const u32 level = (u32)GetBattleVrenStat(creature, BVS_LEVEL);
  if (limit >= level) return 0;
  // The higher the level above the limit, the rarer this way out: with limit 40 and level 60 the
  // roll is over 101 values, of which the 40 from 0 to 39 obey.
  if (BattleRandom(level + limit + 1) < limit) return 0;
  if (GetBattleVrenStatus(creature) == COND_SLEEP) return 4;

  // One roll serves both decisions below. With d = 20, r from 0 to 19 leads to 2 unless a handler
  // prevents it, 20 to 39 gives 3, and 40 or more gives 4.
  const u32 r = BattleRandom(256);
  const u32 d = level - limit;
  if (r < d) {
    BattleEventVar_Push();
    BattleEventVar_SetConstValue(2, GetVrenID(creature));
    BattleEventVar_SetRewriteOnceValue(65, 0);
    BattleEvent_CallHandlers(flow, 14);
    const BOOL prevented = BattleEventVar_GetValue(65) != 0;
    BattleEventVar_Pop();
    if (!prevented) return 2;
  }
  // The cast matters when result 2 was prevented, since r is then below d. For r = 5 and d = 20
  // the difference wraps to 65521, which is not below 20, so the answer is 4.
  return (u16)(r - d) < d ? 3 : 4;
}

// ---------------------------------------------------------------- handler messages

void BattleHandler_StrClear(BtlHandlerString *string) { std::memset(string, 0, sizeof(*string)); }
// A record cleared by BattleHandler_StrClear has kind 0 and counts as disabled, whatever the
// higher bits would say.
BOOL BattleHandler_StrIsEnabled(const BtlHandlerString *string) { return (string->kind & 0xFF) != 0; }

// The kind word is packed: bits 0 to 7 choose the message type, bits 8 to 14 hold the argument
// count and bit 15 selects the extended form. 0x8302 is type 2 with three arguments, extended.
BOOL BattleHandler_SetString(BtlServerFlow *flow, const BtlHandlerString *string) {
  const u32 kind = string->kind & 0xFF;
  // A count past the eight arguments the record holds is cut to them.
  u32 argc = (string->kind >> 8) & 0x7F;
  if (argc > 8) argc = 8;
  const BOOL extended = (string->kind & 0x8000) != 0;
  const u16 id = (u16)string->id;
  switch (kind) {
  case 1:
    if (extended) ServerDisplay_StandardMessageEx(flow, id, string->extra, argc, string->args);
    else ServerDisplay_StandardMessage(flow, id, argc, string->args);
    return TRUE;
  case 2:
    if (extended) ServerDisplay_SetMessageEx(flow, id, string->extra, argc, string->args);
    else ServerDisplay_SetMessage(flow, id, argc, string->args);
    return TRUE;
  // An empty record ends here, displays nothing and returns FALSE.
  default:
    return FALSE;
  }
}

// ---------------------------------------------------------------- displays

void ServerDisplay_MoveMessage(BtlServerFlow *flow, BattleVren *creature, u16 move) {
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_MOVE_MESSAGE, (u32)GetVrenID(creature), (u32)move);
}
void ServerDisplay_MoveAnimation(BtlServerFlow *flow, u8 userPos, u8 targetPos, u16 move) {
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_ANIMATION, (u32)userPos, (u32)targetPos, (u32)move, 0u);
}
// Sends the same values in the same order that ServerControl_Fight gives to
// BattleVren_SetPrevMove. The two calls must be kept alike, or the record and the queue would tell
// different stories.
void BtlServerCmd_Put18(BtlServerFlow *flow, BattleVren *creature, u8 targetPos, u32 result, u32 type, u16 executed,
                        u16 chosen) {
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_PREV_MOVE, (u32)GetVrenID(creature), (u32)targetPos, result, type,
                        (u32)executed, (u32)chosen);
}
void ServerDisplay_MoveFailed(BtlServerFlow *flow, BattleVren *, u16) {
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, CMD_STD_MSG, 71u, (u32)BTL_MSG_END);
}

// Turns a failure code into its message. The codes come from ServerControl_CheckMoveFail, from
// handlers through ServerEvent_CheckMoveFail and from direct callers, so a new code needs a branch
// here unless the default text suits it.
void ServerDisplay_MoveFailMessage(BtlServerFlow *flow, BattleVren *creature, u16 move, u32 code) {
  switch (code) {
  // ServerControl_Fight announces a move after the early checks, so a move stopped for lack of PP
  // has to be named here first.
  case 1:
    ServerDisplay_MoveMessage(flow, creature, move);
    BtlServerCmdQueue_PutMsg(flow->cmdQueue, CMD_STD_MSG, 82u, (u32)BTL_MSG_END);
    break;
  case 2:
    VrenMsg(flow, 309, creature);
    ServerDisplay_AddEffectAtPosition(flow, creature, 598);
    break;
  case 3:
    VrenMsg(flow, 276, creature);
    ServerDisplay_AddEffectAtPosition(flow, creature, 602);
    break;
  case 4:
    VrenMsg(flow, 291, creature);
    ServerDisplay_AddEffectAtPosition(flow, creature, 601);
    break;
  // These codes show no text. For code 5 ServerControl_MoveFail deals the confusion damage instead
  // and does not come here.
  case 5: case 19: case 25: break;
  case 6: VrenMsg(flow, 363, creature); break;
  case 7: VrenMsg(flow, 366, creature); break;
  case 8: VrenMsg(flow, 336, creature); break;
  case 9: VrenMoveMsg(flow, 595, creature, move); break;
  case 10: VrenMoveMsg(flow, 571, creature, move); break;
  case 11: VrenMoveMsg(flow, 580, creature, move); break;
  case 12: VrenMoveMsg(flow, 589, creature, move); break;
  case 13: VrenMoveMsg(flow, 890, creature, move); break;
  case 14: VrenMsg(flow, 893, creature); break;
  case 15:
    // The start and end commands enclose the message and must stay paired.
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_HANDLER_MSG_START, (u32)GetVrenID(creature), 15u);
    VrenMsg(flow, 451, creature);
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_HANDLER_MSG_END, (u32)GetVrenID(creature));
    break;
  case 18: VrenMsg(flow, 445, creature); break;
  case 20: VrenMoveMsg(flow, 1086, creature, move); break;
  // Disobedience: a sleeping creature gets its own text, another gets one of the four messages 188
  // to 191 at random.
  case 22:
    if (GetBattleVrenStatus(creature) == COND_SLEEP) StdMsgOf(flow, 194, creature);
    else StdMsgOf(flow, 188 + BattleRandom(4), creature);
    break;
  // This branch does more than show text, since it also gives the creature the sleep condition.
  // Calling it merely to repeat the message would apply that again.
  case 23:
    StdMsgOf(flow, 193, creature);
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_HIDE, (u32)GetVrenID(creature), 0u);
    ServerDisplay_AddCondition(flow, creature, COND_SLEEP, BtlCalc_MakeStatusCondition(COND_SLEEP));
    ServerDisplay_AddEffectAtPosition(flow, creature, 598);
    break;
  case 26: ServerDisplay_MoveFailed(flow, creature, move); break;
  // Code 17, the result of the encore and lock tests, has no case of its own and gets this text.
  default: StdMsgOf(flow, 71, creature); break;
  }
}

void ServerControl_MoveFail(BtlServerFlow *flow, BattleVren *creature, u16 move, u32 code) {
  if (code == 5) {
    ServerControl_ConfusionDamage(flow, creature);
    if (IsFainted(creature)) {
      ServerControl_CheckFainted(flow, creature);
      // When the faint has decided the battle, the function leaves at once and the failure event
      // below is not raised.
      if (ServerControl_CheckMatchup(flow)) return;
    }
  } else {
    ServerDisplay_MoveFailMessage(flow, creature, move, code);
  }
  const u32 saved = PushState(&flow->handlerState);
  // Raised after the message or damage, so handlers react to a failure that has already been
  // shown.
  ServerEvent_MoveExecuteFail(flow, creature, move, code);
  PopState(&flow->handlerState, saved);
}

// ---------------------------------------------------------------- pre-checks

BOOL ServerControl_CheckMoveFail(BtlServerFlow *flow, BattleVren *creature, u16 move, BOOL skipPP) {
  // Zero means that nothing has stopped the move yet. Later tests run only while it is zero, so
  // their order is the order of priority, and random rolls further down are not spent on a move
  // that has already failed.
  u32 code = 0;
  BOOL sleepUse = FALSE, thawByMove = FALSE;
  const u32 slot = BattleVren_FindMoveSlot(creature, move);

  // Waking comes before the status is read, so a creature that wakes now is not stopped by sleep.
  ServerControl_CheckWakeUp(flow, creature);
  if (GetBattleVrenStatus(creature) == COND_SLEEP) {
    // The use in sleep is just noted here. Its message waits until the remaining checks have
    // passed.
    if (ServerEvent_CanUseMoveAsleep(flow, creature, move, COND_SLEEP)) sleepUse = TRUE;
    else code = 2;
  }
  if (!code && GetBattleVrenStatus(creature) == 3) {
    thawByMove = ServerControl_CheckThaw(flow, creature, move);
    // The status is read a second time because ServerControl_CheckThaw may have cured it. Code 4
    // is for a creature that neither thawed nor chose a move that thaws it.
    if (!thawByMove && GetBattleVrenStatus(creature) == 3) code = 4;
  }
  if (!code) {
    // Comes after sleep and status 3, so a creature held by either gets that message and not the
    // one for disobedience.
    if (flow->obeyResult == 4) code = 22;
    else if (flow->obeyResult == 2) code = 23;
  }
  // A locked or charging creature continues a move already paid for, so an empty slot does not
  // stop it.
  if (!code && !skipPP && slot != SLOT_NONE && GetMovePP(creature, slot) == 0) code = 1;
  // First of two rounds of handler checks, marked by 30. ServerControl_CheckMoveFailLate runs the
  // second with 31, after the move has been announced.
  if (!code) code = ServerEvent_CheckMoveFail(flow, creature, move, 30);
  if (!code) {
    if (GetTurnFlag(creature, 6)) code = 7;
    else if (GetTurnFlag(creature, 4)) code = 6;
  }
  // Having some move disabled is not enough; it must be the very move being used.
  if (!code && move != MOVE_STRUGGLE && CheckCondition(creature, COND_DISABLE) &&
      GetDisabledMove(creature, COND_DISABLE) == move)
    code = 9;
  if (!code) {
    if (CheckCondition(creature, COND_HEAL_BLOCK) && getMoveFlag(move, MOVEFLAG_HEALING)) code = 13;
    else if (IsFieldEffectActive(FIELD_GRAVITY) && getMoveFlag(move, MOVEFLAG_GRAVITY)) code = 20;
  }
  // Struggle is held by neither encore, lock, taunt nor imprison.
  if (!code && move != MOVE_STRUGGLE) {
    const u16 prevUsed = GetPreviousMoveUsed(creature);
    // A previous Struggle does not bind the creature: encore then lets the move pass this test.
    // Encore and lock look at different records, GetPreviousMoveUsed and GetPreviousMoveID, so the
    // two tests cannot simply be merged.
    if (CheckCondition(creature, COND_ENCORE) && prevUsed != MOVE_STRUGGLE && prevUsed != move) code = 17;
    else if (CheckCondition(creature, COND_LOCKED) && GetPreviousMoveID(creature) != move) code = 17;
    else if (CheckCondition(creature, COND_TAUNT) && !QVL_MoveIsDamaging(move)) code = 10;
    else if (IsFieldEffectActive(FIELD_IMPRISON) && FieldStatusCheckImprison(flow->voskCon, creature, move))
      code = 12;
  }
  if (!code) {
    // The tests that depend on chance come last and stop at the first hit. For status 1 the rolls
    // 0 to 24 out of 100 fail the move.
    if (ServerControl_CheckConfusion(flow, creature)) code = 5;
    else if (GetBattleVrenStatus(creature) == 1 && BattleRandom(100) < 25) code = 3;
    else if (ServerControl_CheckAttract(flow, creature)) code = 8;
  }
  if (code) {
    ServerControl_MoveFail(flow, creature, move, code);
    return TRUE;
  }
  if (sleepUse) {
    VrenMsg(flow, 309, creature);
    ServerDisplay_AddEffectAtPosition(flow, creature, 598);
  }
  if (thawByMove) {
    // The cure waits until nothing else has stopped the move. A creature held back by confusion,
    // for example, keeps status 3 although its move would have thawed it.
    ServerControl_CureStatus(flow, creature, 3, FALSE);
    VrenMoveMsg(flow, 303, creature, move);
  }
  return FALSE;
}

// By the time ServerControl_Fight calls this, the move is announced and its PP paid, so a failure
// here still costs the PP.
BOOL ServerControl_CheckMoveFailLate(BtlServerFlow *flow, BattleVren *creature, u16 move) {
  if (move == MOVE_STRUGGLE) return FALSE;
  const u32 code = ServerEvent_CheckMoveFail(flow, creature, move, 31);
  if (!code) return FALSE;
  ServerControl_MoveFail(flow, creature, move, code);
  return TRUE;
}

// A called move that the user may not use here: heal block or gravity.
u32 ServerControl_CheckDelegateMoveFail(BtlServerFlow *, BattleVren *creature, u16 move) {
  // ServerControl_CheckMoveFail tested the chosen move, before the called one was known. The same
  // two tests are repeated for the called move and give the same codes, 13 and 20.
  if (CheckCondition(creature, COND_HEAL_BLOCK) && getMoveFlag(move, MOVEFLAG_HEALING)) return 13;
  if (IsFieldEffectActive(FIELD_GRAVITY) && getMoveFlag(move, MOVEFLAG_GRAVITY)) return 20;
  return 0;
}

// ---------------------------------------------------------------- events of the sequence

void ServerEvent_GetMoveParam(BtlServerFlow *flow, u16 move, BattleVren *creature, MoveParam *param) {
  // The clearing also wipes flags, so callers that mark a move as called or reflected must set
  // their bit after this call, not before.
  std::memset(param, 0, sizeof(*param));
  param->move = move;
  // Both fields start out equal; for a called move ServerControl_Fight then puts the chosen move
  // here.
  param->chosenMove = move;
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(2, GetVrenID(creature));
  // The move's own data are the starting values, so without handlers the record holds exactly
  // those and the creature's types.
  BattleEventVar_SetRewriteOnceValue(22, (s32)QVL_MoveGetType(move));
  BattleEventVar_SetValue(28, GetVoskType(creature));
  BattleEventVar_SetValue(26, (s32)QVL_MoveGetCategory(move));
  BattleEventVar_SetValue(27, (s32)QVL_MoveGetParam(move, 27));
  BattleEventVar_SetRewriteOnceValue(75, 0);
  BattleEvent_CallHandlers(flow, 40);
  param->type = (u8)BattleEventVar_GetValue(22);
  param->userTypes = (u16)BattleEventVar_GetValue(28);
  param->category = (u32)BattleEventVar_GetValue(26);
  param->targetKind = (u32)BattleEventVar_GetValue(27);
  // Variable 75 outranks the type: whatever handlers wrote to variable 22 is replaced when it is
  // non-zero.
  if (BattleEventVar_GetValue(75)) param->type = BTL_MOVE_TYPELESS;
  BattleEventVar_Pop();
}

// Reads nothing back. ServerControl_Fight uses it twice: event 34 with the selected record before
// the type is rewritten, and event 35 with the actual record afterwards.
void ServerControl_CallMoveEvent(BtlServerFlow *flow, BattleVren *creature, const MoveParam *param, u32 event) {
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(3, GetVrenID(creature));
  BattleEventVar_SetConstValue(18, param->move);
  BattleEventVar_SetConstValue(22, param->type);
  BattleEvent_CallHandlers(flow, event);
  BattleEventVar_Pop();
  PopState(&flow->handlerState, saved);
}

// Opens the sequence that ServerControl_MoveSeqEnd closes. The creature's id is in variable 3 here
// but in variable 2 there, so a handler cannot read both events alike.
void ServerControl_MoveSeqStart(BtlServerFlow *flow, BattleVren *creature, u16 move) {
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(3, GetVrenID(creature));
  BattleEventVar_SetConstValue(18, move);
  BattleEvent_CallHandlers(flow, 3);
  BattleEventVar_Pop();
  PopState(&flow->handlerState, saved);
}

void ServerControl_MoveSeqEnd(BtlServerFlow *flow, BattleVren *creature, u16 move, u32 result) {
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(2, GetVrenID(creature));
  BattleEventVar_SetConstValue(18, move);
  BattleEventVar_SetConstValue(81, (s32)result);
  BattleEvent_CallHandlers(flow, 4);
  BattleEventVar_Pop();
  PopState(&flow->handlerState, saved);
}

// There are three outcomes: TRUE for a call that failed, FALSE with *move 0 for a move that calls
// no other, and FALSE with a move id to execute in its place.
BOOL ServerEvent_GetCalledMove(BtlServerFlow *flow, BattleVren *creature, u8 targetPos, u16 *move, u8 *calledPos) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(2, GetVrenID(creature));
  BattleEventVar_SetConstValue(14, targetPos);
  BattleEventVar_SetValue(18, 0);
  BattleEventVar_SetValue(13, BTL_POS_NONE);
  BattleEventVar_SetRewriteOnceValue(65, 0);
  BattleEvent_CallHandlers(flow, 24);
  const BOOL failed = BattleEventVar_GetValue(65) != 0;
  *move = (u16)BattleEventVar_GetValue(18);
  // Positions outside the table become BTL_POS_NONE; a handler's -1, for example, would otherwise
  // turn into 255 in the cast.
  const s32 pos = BattleEventVar_GetValue(13);
  *calledPos = (u8)(pos >= 0 && pos < (s32)BTL_POS_NONE ? pos : (s32)BTL_POS_NONE);
  BattleEventVar_Pop();
  return failed;
}

// Gives back the type passed in when no handler writes another one.
u8 ServerEvent_RewriteMoveType(BtlServerFlow *flow, BattleVren *creature, u16 move, u8 type) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(3, GetVrenID(creature));
  BattleEventVar_SetConstValue(18, move);
  BattleEventVar_SetRewriteOnceValue(22, type);
  BattleEvent_CallHandlers(flow, 162);
  const u8 result = (u8)BattleEventVar_GetValue(22);
  BattleEventVar_Pop();
  return result;
}

BOOL ServerEvent_SetMoveMessage(BtlServerFlow *flow, BattleVren *creature, u16 move) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(2, GetVrenID(creature));
  BattleEventVar_SetConstValue(18, move);
  // Handlers find the record in the flow: the variable holds its offset, as
  // an address does not fit in a variable.
  BattleEventVar_SetConstValue(63, (s32)offsetof(BtlServerFlow, handlerString));
  // Zero leaves the announcement to the caller. A handler that fills in the record sets this as
  // well, and ServerControl_Fight then shows the record in place of the usual message.
  BattleEventVar_SetRewriteOnceValue(81, 0);
  BattleEvent_CallHandlers(flow, 25);
  const BOOL own = BattleEventVar_GetValue(81) != 0;
  BattleEventVar_Pop();
  return own;
}

// ---------------------------------------------------------------- delayed, combined and stolen moves

BOOL ServerControl_CheckDelayMove(BtlServerFlow *flow, BattleVren *creature, u16 move, u8 targetPos, u32 *result) {
  // This state stays open to the end of the function because IsUsed and GetResult below read what
  // event 6 left in it.
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(3, GetVrenID(creature));
  BattleEventVar_SetConstValue(13, targetPos);
  BattleEventVar_SetRewriteOnceValue(81, 0);
  BattleEvent_CallHandlers(flow, 6);
  const BOOL delayed = BattleEventVar_GetValue(81) != 0;
  BattleEventVar_Pop();
  *result = 0;
  // A delayed move ends the action whether it succeeds or not, as the return value is the same.
  // Only *result tells them apart: 1 after success, 0 after the failure message.
  if (delayed) {
    if (IsUsed(&flow->handlerState) && GetResult(&flow->handlerState)) {
      ServerDisplay_MoveAnimation(flow, (u8)PosOf(flow, creature), targetPos, move);
      // Event 7 gets a nested state, which must be closed before the outer one.
      const u32 inner = PushState(&flow->handlerState);
      BattleEventVar_Push();
      BattleEventVar_SetConstValue(3, GetVrenID(creature));
      BattleEvent_CallHandlers(flow, 7);
      BattleEventVar_Pop();
      PopState(&flow->handlerState, inner);
      *result = 1;
    } else {
      ServerDisplay_MoveFailed(flow, creature, move);
    }
  }
  PopState(&flow->handlerState, saved);
  return delayed;
}

BOOL ServerControl_CheckPledgeCombo(BtlServerFlow *flow, BattleVren *creature, u16 move, u8) {
  u32 own = 3;
  for (u32 i = 0; i < 3; i++)
    if (sPledgeMoves[i] == move) own = i;
  // Three means that the move is none of the pledge moves. Turn flag 10 marks a creature that has
  // already handed its move on, and a stored combo move marks the partner that received one, so
  // neither starts another combination.
  if (own == 3 || GetTurnFlag(creature, 10) || BattleVren_HasComboMove(creature)) return FALSE;

  const u8 id = GetVrenID(creature);
  BtlFlowActionEntry *partner = nullptr;
  s32 partnerIndex = 0;
  for (u32 i = 0; i < 3; i++) {
    if (i == own) continue;
    BtlFlowActionEntry *found = ActionOrder_SearchAllyByMove(flow, sPledgeMoves[i], id);
    if (!found) continue;
    const s32 index = ActionOrder_GetIndex(flow, found);
    // Of two possible partners the one with the lower index in the action order wins: with indexes
    // 4 and 2, the ally at 2 is taken.
    if (!partner || index < partnerIndex) {
      partner = found;
      partnerIndex = index;
    }
  }
  if (!partner) return FALSE;
  BattleVren_SetTurnFlag(creature, 10);
  // The partner stores who joined it and with which move, so its own action can be carried out as
  // the combination.
  BattleVren_SetComboMove(partner->creature, id, move);
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, CMD_VREN_MSG, 1146u, (u32)id, (u32)GetVrenID(partner->creature),
                           (u32)BTL_MSG_END);
  ActionOrder_InterruptReserve(flow, GetVrenID(partner->creature));
  // TRUE makes ServerControl_Fight stop before execution, since this creature's part now lies with
  // the partner.
  return TRUE;
}

BOOL ServerControl_CheckMoveSteal(BtlServerFlow *flow, BattleVren *creature, u16 move, BtlVrenSet *targets,
                                  BtlFlowStealWork *steal) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(18, move);
  BattleEventVar_SetConstValue(3, GetVrenID(creature));
  const u32 count = BtlVrenSet_GetCount(targets);
  BattleEventVar_SetConstValue(5, (s32)count);
  // Target ids fill consecutive variables from 6 on, with their number in variable 5: three
  // targets take 6, 7 and 8.
  for (u32 i = 0; i < count; i++) BattleEventVar_SetConstValue(6 + i, GetVrenID(BtlVrenSet_Get(targets, i)));
  // Starts as no creature, so the move is not stolen unless a handler names itself.
  BattleEventVar_SetRewriteOnceValue(2, BTL_VREN_NONE);
  BattleEventVar_SetValue(4, BTL_VREN_NONE);
  BattleEvent_CallHandlers(flow, 26);
  const s32 stealer = BattleEventVar_GetValue(2);
  const s32 target = BattleEventVar_GetValue(4);
  BattleEventVar_Pop();
  // A stealer id outside the creature table steals nothing.
  if (stealer < 0 || stealer >= (s32)BTL_VRENS) return FALSE;
  // A target is optional. Without a valid one the position is BTL_POS_NONE and the target choice
  // is left to CollectMoveTargets.
  steal->targetPos = (u8)(target >= 0 && target < (s32)BTL_VRENS ? GetBattlePos(&flow->posTable, (u8)target)
                                                                  : (u32)BTL_POS_NONE);
  // The steal record is written only on success, so after FALSE its contents say nothing about
  // this move.
  steal->stealerId = (u8)stealer;
  steal->stolen = 1;
  return TRUE;
}

void ServerControl_StealMove(BtlServerFlow *flow, BattleVren *creature, u16 move, BtlFlowStealWork *steal) {
  if (!steal->stolen) return;
  BattleVren *stealer = GetVoskParam(flow->voskCon, steal->stealerId);
  if (!stealer) return;
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(2, steal->stealerId);
  BattleEventVar_SetConstValue(3, GetVrenID(creature));
  BattleEventVar_SetConstValue(18, move);
  // Event 8 runs before the move is set up again, while flow->paramActual still describes the
  // original user's move.
  BattleEvent_CallHandlers(flow, 8);
  BattleEventVar_Pop();
  PopState(&flow->handlerState, saved);

  // From here on the stealer is the user, so type, category and targets are worked out anew for
  // it. This overwrites flow->paramActual.
  ServerEvent_GetMoveParam(flow, move, stealer, flow->paramActual);
  BtlVrenSet_Clear(Set(flow, 5));
  CollectMoveTargets(flow, stealer, steal->targetPos, flow->paramActual, Set(flow, 5));
  // The stealer's own heal block can still stop the move. The return comes before
  // MoveEvent_AddItem, so there are no handlers to take off again.
  if (CheckCondition(stealer, COND_HEAL_BLOCK) && getMoveFlag(move, MOVEFLAG_HEALING)) {
    ServerDisplay_MoveFailMessage(flow, stealer, move, 13);
    return;
  }
  // The move's handlers must be in place during the execution and are removed right after it;
  // without the removal they would go on reacting for the stealer.
  MoveEvent_AddItem(stealer, move, (u32)GetBattleVrenStat(stealer, 12));
  ServerControl_ExecuteMove(flow, stealer, move, Set(flow, 5));
  RemoveForce(stealer, move);
}

// ---------------------------------------------------------------- reflected moves

void BtlFlowReactionList_Init(BtlFlowReactionList *list) {
  // The entries are reset along with the count, so an unused one names no creature and no
  // position.
  list->count = 0;
  for (u32 i = 0; i < 6; i++) {
    list->reflectorIds[i] = BTL_VREN_NONE;
    list->targetPos[i] = BTL_POS_NONE;
    list->userIds[i] = BTL_VREN_NONE;
  }
}

void BtlFlowReactionList_Add(BtlFlowReactionList *list, u8 reflector, u8 targetPos, u8 user) {
  // A seventh reflection is dropped without notice, which keeps the three arrays within their six
  // entries.
  if (list->count >= 6) return;
  list->reflectorIds[list->count] = reflector;
  list->targetPos[list->count] = targetPos;
  list->userIds[list->count] = user;
  list->count++;
}

// Plays the reflections gathered during a fight action. The creature that reflected becomes the
// user, and the move is aimed at the position stored with it.
void ServerControl_ReflectMoves(BtlServerFlow *flow, u16 move) {
  BtlFlowReactionList *list = flow->reflectList;
  // The count is read anew each round, so an entry added while a reflected move executes is played
  // too, up to the sixth.
  for (u32 i = 0; i < list->count && i < 6; i++) {
    BattleVren *reflector = GetVoskParam(flow->voskCon, list->reflectorIds[i]);
    // The reflector may have fainted since it was entered in the list, and such an entry is passed
    // over.
    if (!reflector || !CanVoskelBattle(reflector)) continue;
    const u32 saved = PushState(&flow->handlerState);
    BattleEventVar_Push();
    BattleEventVar_SetConstValue(2, list->reflectorIds[i]);
    BattleEventVar_SetConstValue(3, list->userIds[i]);
    BattleEventVar_SetConstValue(18, move);
    BattleEventVar_SetRewriteOnceValue(81, 0);
    BattleEvent_CallHandlers(flow, 9);
    BattleEventVar_Pop();
    PopState(&flow->handlerState, saved);

    ServerEvent_GetMoveParam(flow, move, reflector, flow->paramActual);
    // Marks the move as reflected. The bit has to follow ServerEvent_GetMoveParam, which clears
    // the flags.
    flow->paramActual->flags |= 1;
    BtlVrenSet_Clear(Set(flow, 5));
    CollectMoveTargets(flow, reflector, list->targetPos[i], flow->paramActual, Set(flow, 5));
    // Handlers of the reflector's own moves are paused so that they do not mix with those of the
    // reflected one. The resume at the end of the round must be reached for each pause.
    BattleEvent_PausePersistentMoveItems(list->reflectorIds[i]);
    MoveEvent_AddItem(reflector, move, (u32)GetBattleVrenStat(reflector, 12));
    ServerControl_ExecuteMove(flow, reflector, move, Set(flow, 5));
    RemoveForce(reflector, move);
    BattleEvent_ResumeMoveItems(list->reflectorIds[i]);
  }
}

// ---------------------------------------------------------------- PP, records and charge state

void ServerControl_ConsumePP(BtlServerFlow *flow, BattleVren *creature, u16 move, u32 slot, BtlVrenSet *targets) {
  // The targets are passed because the cost may depend on who is aimed at; ServerControl_Fight
  // therefore collects them before it pays for a normal move.
  const u32 amount = ServerEvent_CalcPPDecrement(flow, creature, slot, move, targets);
  ServerControl_DecrementPP(flow, creature, slot, amount);
}

void ServerControl_RecordMoveUse(BtlServerFlow *flow, BattleVren *creature, u16 move) {
  BtlMainWork *work = flow->mainModule;
  // Only the player's own creatures count towards the records.
  if (GetClientIDFromVrenID(GetVrenID(creature)) != GetPlayerClientID(work)) return;
  if (move == 150) IncRecord(work, 73);
  else if (move == MOVE_STRUGGLE) IncRecord(work, 74);
}

void ServerControl_ClearChargeState(BtlServerFlow *flow, BattleVren *creature) {
  if (CheckCondition(creature, COND_CHARGING)) {
    ServerControl_CureCondition(flow, creature, COND_CHARGING, nullptr);
    // Turn flag 11 tells the end of ServerControl_Fight that a charge was broken off, so that it
    // queues the hide command and releases a held target.
    BattleVren_SetTurnFlag(creature, 11);
  }
  // Four semi-invulnerable flags at most; a flag that will not clear stops it.
  for (u32 i = 0; i < 4; i++) {
    // The flag is asked for again each round because clearing one may uncover another.
    const u32 flag = BattleVren_GetSemiInvulnFlag(creature);
    if (flag == SEMI_NONE) break;
    scPut_ResetContFlag(flow, creature, flag);
  }
}

void ServerControl_SkyDropCheckRelease(BtlServerFlow *flow, BattleVren *creature, BOOL silent) {
  const u8 targetId = BtlFlow_GetSkyDropTarget(creature);
  // An id outside the creature table means that this creature holds nobody, and then not even the
  // counter is touched.
  if (targetId >= BTL_VRENS) return;
  BattleVren *target = GetVoskParam(flow->voskCon, targetId);
  // The target is freed only if it is still held; the carrier's counter below is reset in either
  // case.
  if (target && CheckCondition(target, COND_SKY_HELD)) {
    ServerControl_CureCondition(flow, target, COND_SKY_HELD, nullptr);
    scPut_ResetContFlag(flow, target, CONT_SKY);
    // The condition ends even for a target that has left the field, but only one still present is
    // shown again.
    if (DoesBattleVrenExist(&flow->posTable, targetId)) {
      BtlServerCmdQueue_Put(flow->cmdQueue, CMD_HIDE, (u32)targetId, 0u);
      ServerDisplay_SkyDropTargetAppear(flow, target, 1125);
    }
  }
  ServerControl_SetVrenCounter(flow, creature, COUNTER_SKY, 0);
  // With silent set the carrier's own command is left out: ServerControl_Fight has just queued the
  // same one.
  if (!silent && !IsFainted(creature)) BtlServerCmdQueue_Put(flow->cmdQueue, CMD_HIDE, (u32)GetVrenID(creature), 0u);
}

// ---------------------------------------------------------------- the sequence

void ServerControl_Fight(BtlServerFlow *flow, BattleVren *creature, u32 *action, u32 order) {
  const u8 id = GetVrenID(creature);
  // Taken before anything runs, so that the end of the action can tell a flag that was already
  // there from one that this move has just set.
  const u32 semiAtStart = BattleVren_GetSemiInvulnFlag(creature);
  BattleMoveEffectState_Init(flow->moveEffectState);
  BtlFlowReactionList_Init(flow->reflectList);
  u16 called = 0;

  // The replacement is written into the action itself, so it must come before the move and the
  // target position are read from it.
  const u16 encore = GetEncoreReplacementMove(creature, action);
  if (encore)
    BattleAction_SetFightParam(action, encore,
                               DecideMoveTargetAuto(flow->mainModule, flow->voskCon, creature, encore));

  const u16 chosen = BattleAction_GetFightMove(*action);
  const u32 slot = BattleVren_FindMoveSlot(creature, chosen);
  // Bits 4 to 6 of the action hold the target position: a low byte of 0x35 gives 3.
  u8 targetPos = (u8)((*action >> 4) & 7);
  BOOL ppUsed = FALSE;
  u32 result = 0;
  // Both conditions are noted now because execution may end them. They mean that PP was paid on an
  // earlier turn and is not to be charged again.
  const BOOL locked = CheckCondition(creature, COND_LOCKED);
  const BOOL charging = CheckCondition(creature, COND_CHARGING);
  u16 executed = chosen;

  // The move's handlers are added before the first event, so they can already answer it. Both
  // removals at the end belong to this step.
  MoveEvent_AddItem(creature, chosen, order);
  ServerControl_MoveSeqStart(flow, creature, chosen);

  // The loop runs once. A break skips the rest of the move but still reaches the closing steps
  // below, which a return would miss.
  do {
    if (ServerControl_CheckMoveFail(flow, creature, chosen, locked || charging)) break;

    u16 calledMove = 0;
    u8 calledPos = BTL_POS_NONE;
    // A call that failed still counts as a use: the chosen move is announced and its PP paid
    // before code 26 is reported.
    if (ServerEvent_GetCalledMove(flow, creature, targetPos, &calledMove, &calledPos)) {
      ServerDisplay_MoveMessage(flow, creature, chosen);
      ServerEvent_GetMoveParam(flow, chosen, creature, flow->paramSelected);
      CollectMoveTargets(flow, creature, targetPos, flow->paramSelected, Set(flow, 0));
      if (!locked && !charging && slot != SLOT_NONE) {
        ServerControl_ConsumePP(flow, creature, chosen, slot, Set(flow, 0));
        ppUsed = TRUE;
      }
      ServerControl_MoveFail(flow, creature, chosen, 26);
      break;
    }
    // The chosen move is announced and animated first. The called one then gets handlers of its
    // own and takes over as the executed move, with the target position the handlers supplied.
    if (calledMove) {
      ServerDisplay_MoveMessage(flow, creature, chosen);
      ServerDisplay_MoveAnimation(flow, (u8)PosOf(flow, creature), targetPos, chosen);
      MoveEvent_AddItem(creature, calledMove, order);
      called = calledMove;
      executed = calledMove;
      targetPos = calledPos;
    }

    ServerEvent_GetMoveParam(flow, chosen, creature, flow->paramSelected);
    if (called) {
      ServerEvent_GetMoveParam(flow, called, creature, flow->paramActual);
      // Marks the move as called and keeps the chosen one beside it. Both follow
      // ServerEvent_GetMoveParam, which would overwrite them.
      flow->paramActual->flags |= 4;
      flow->paramActual->chosenMove = chosen;
      const u32 code = ServerControl_CheckDelegateMoveFail(flow, creature, called);
      if (code) {
        if (!locked && !charging && slot != SLOT_NONE) {
          ServerControl_ConsumePP(flow, creature, chosen, slot, Set(flow, 0));
          ppUsed = TRUE;
        }
        ServerControl_MoveFail(flow, creature, called, code);
        break;
      }
    } else {
      *flow->paramActual = *flow->paramSelected;
    }

    BtlVrenSet_Clear(Set(flow, 0));
    BtlVrenSet_Clear(Set(flow, 1));
    CollectMoveTargets(flow, creature, targetPos, flow->paramActual, Set(flow, 0));
    BtlVrenSet_CopyNotFainted(Set(flow, 0), Set(flow, 1));
    // The number is taken from set 0, fainted targets included. With two collected and one
    // fainted, set 1 has one member but numTargets 2.
    Set(flow, 1)->numTargets = (u8)BtlVrenSet_GetCount(Set(flow, 0));

    // Paid once the targets are known and before the late checks, so a move that fails from here
    // on has still cost its PP.
    if (!locked && !charging && slot != SLOT_NONE) {
      ServerControl_ConsumePP(flow, creature, chosen, slot, Set(flow, 0));
      ppUsed = TRUE;
    }

    ServerControl_CallMoveEvent(flow, creature, flow->paramSelected, 34);
    // The type is settled after event 34 and before event 35, the steal and the execution, which
    // all work with the final one.
    flow->paramActual->type = ServerEvent_RewriteMoveType(flow, creature, executed, flow->paramActual->type);
    // Cleared before the event so that text left from an earlier move cannot be shown, and again
    // after use.
    BattleHandler_StrClear(&flow->handlerString);
    if (ServerEvent_SetMoveMessage(flow, creature, executed)) {
      BattleHandler_SetString(flow, &flow->handlerString);
      BattleHandler_StrClear(&flow->handlerString);
    } else {
      ServerDisplay_MoveMessage(flow, creature, executed);
    }
    flow->lastMoveUsed = executed;
    // The focus ends when the move is announced, even if it fails later; turn flag 14 keeps the
    // fact for the rest of the turn.
    if (CheckCondition(creature, COND_FOCUSED)) {
      ServerControl_CureCondition(flow, creature, COND_FOCUSED, nullptr);
      BattleVren_SetTurnFlag(creature, 14);
    }

    if (ServerControl_CheckMoveFailLate(flow, creature, executed)) break;
    // The one early exit that can set result. After the other breaks it is still 0.
    if (ServerControl_CheckDelayMove(flow, creature, executed, targetPos, &result)) break;
    if (ServerControl_CheckPledgeCombo(flow, creature, executed, targetPos)) break;

    // Only moves that get as far as execution enter the record; failed, delayed and combined ones
    // have left the loop already.
    BtlMoveRec_Add(&flow->moveRec, executed, flow->turnCount, id);
    ServerControl_CallMoveEvent(flow, creature, flow->paramActual, 35);
    // When the move is stolen, the original user executes nothing and its result stays 0.
    if (ServerControl_CheckMoveSteal(flow, creature, executed, Set(flow, 1), flow->stealWork))
      ServerControl_StealMove(flow, creature, executed, flow->stealWork);
    else
      result = ServerControl_ExecuteMove(flow, creature, executed, Set(flow, 1));
  } while (false);

  // Reached on each path out of the loop, so a creature whose move failed is marked as well.
  BattleVren_SetTurnFlag(creature, 3);
  // A move counts as the previous one if it was paid for, continued under a lock, or was Struggle,
  // which has no PP to pay. One stopped by the early checks leaves the old record and resets a
  // running lock counter instead.
  if (ppUsed || locked || executed == MOVE_STRUGGLE) {
    BattleVren_SetPrevMove(creature, targetPos, result, flow->paramActual->type, executed, chosen);
    BtlServerCmd_Put18(flow, creature, targetPos, result, flow->paramActual->type, executed, chosen);
  } else if (GetConditionCount(creature, COUNTER_LOCK) != 0) {
    ServerControl_SetVrenCounter(flow, creature, COUNTER_LOCK, 0);
  }
  // A flag present at the start and still set means that the second half of the move did not
  // finish, so the creature must be brought back. On the turn that sets the flag, semiAtStart is
  // SEMI_NONE and the charge stays.
  if (semiAtStart != SEMI_NONE && BattleVren_GetSemiInvulnFlag(creature) != SEMI_NONE)
    ServerControl_ClearChargeState(flow, creature);
  if (GetTurnFlag(creature, 11)) {
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_HIDE, (u32)id, 0u);
    ServerControl_SkyDropCheckRelease(flow, creature, TRUE);
  }
  // The closing event comes before the handlers are removed, so the move's own handlers still
  // receive it.
  ServerControl_MoveSeqEnd(flow, creature, executed, result);
  if (called) MoveEvent_RemoveItem(creature, called);
  MoveEvent_RemoveItem(creature, chosen);
  // Reflections come last, when the original move is closed and its handlers are gone. They reuse
  // flow->paramActual, which the record above has finished with.
  ServerControl_ReflectMoves(flow, executed);
}

} // namespace QZ_NS
