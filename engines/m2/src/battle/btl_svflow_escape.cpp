// Leaving the battle by escape: the chance against the opposing lead's
// speed, the checks that make an escape sure or block it, the one escape
// message of a battle, and the record of who ran.
#include "m2/btl_svflow.h"

#include "host/divzero.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"

namespace QZ_NS {

// Both enums feed one small set of rules: ESCAPE_TRY_BONUS is added to the odds once for each
// failed try, and FLOW_ESCAPE_SHOWN in flowFlags lets one escape use up the message for the whole
// battle.
enum : u32 {
  STAT_SPEED = 12,
  ESCAPE_TRIES_MAX = 30,
  ESCAPE_TRY_BONUS = 30,
  RECORD_ESCAPE_FAILED = 78,
  MSG_ESCAPE_FAILED = 73,
  MSG_FOE_ESCAPE_FAILED = 875,
  MSG_ESCAPED = 72,
  MSG_FOE_ESCAPED = 75,
  MSG_LINK_ESCAPED = 198,
  SE_ESCAPE = 1386,
  FLOW_ESCAPE_SHOWN = 0x04,
  FOE_CLIENT = 1,
};

// Server commands.
enum : u32 { SC_MSG_STD = 90, SC_MSG_STD_SE = 92 };

enum : u32 {
  EV_SURE_ESCAPE = 11,
  EV_ESCAPE_BLOCKED = 12,
  EV_ESCAPE_MESSAGE = 13,
  VAR_VREN = 2,
  VAR_BLOCKED = 65,
  VAR_FLAG = 81,
};

static BtlMainWork *Work(BtlServerFlow *flow) { return flow->mainModule; }
// Compares clients, not sides, so an ally run by another client does not count as the player's
// creature.
static bool IsPlayers(BtlServerFlow *flow, const BattleVren *creature) {
  return GetClientIDFromVrenID(GetVrenID(creature)) == GetPlayerClientID(Work(flow));
}

// ---------------------------------------------------------------- events

BOOL ServerEvent_CheckSureEscape(BtlServerFlow *flow, BattleVren *creature) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN, GetVrenID(creature));
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 0);
  BattleEvent_CallHandlers(flow, EV_SURE_ESCAPE);
  // VAR_FLAG starts at 0, so the escape is sure only if a handler sets it; the value is read
  // before the pop ends this event's variables.
  const BOOL sure = BattleEventVar_GetValue(VAR_FLAG) != 0;
  BattleEventVar_Pop();
  return sure;
}

BOOL ServerEvent_CheckEscapeBlocked(BtlServerFlow *flow, BattleVren *creature) {
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN, GetVrenID(creature));
  BattleEventVar_SetRewriteOnceValue(VAR_BLOCKED, 0);
  // The return value is not used, so a trapping condition can count here only through VAR_BLOCKED.
  // The call therefore has to stay between the reset of that variable and its reading.
  Condition_CheckTrapped(flow, creature);
  BattleEvent_CallHandlers(flow, EV_ESCAPE_BLOCKED);
  const BOOL blocked = BattleEventVar_GetValue(VAR_BLOCKED) != 0;
  BattleEventVar_Pop();
  PopState(&flow->handlerState, saved);
  return blocked;
}

// TRUE means a handler has seen to the message itself, and ServerControl_EscapeCore then leaves
// out the standard one.
BOOL ServerEvent_EscapeMessage(BtlServerFlow *flow, BattleVren *creature) {
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN, GetVrenID(creature));
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 0);
  BattleEvent_CallHandlers(flow, EV_ESCAPE_MESSAGE);
  const BOOL shown = BattleEventVar_GetValue(VAR_FLAG) != 0;
  BattleEventVar_Pop();
  PopState(&flow->handlerState, saved);
  return shown;
}

// ---------------------------------------------------------------- escaping

BOOL BtlServerFlow_TryEscape(BtlServerFlow *flow) {
  // The queue is emptied first, so even a call that finds no lead and returns FALSE has dropped
  // the commands queued before it.
  BtlServerCmdQueue_Reset(flow->cmdQueue);
  BattleVren *lead = GetClientVrenData(flow->voskCon, GetPlayerClientID(Work(flow)), 0);
  return lead && ServerControl_Escape(flow, lead);
}

// Any failure counts here, a lost speed roll as well as a blocked escape. Only the player's own
// failures go to the record and raise escapeTries, which improves the next roll.
BOOL ServerControl_Escape(BtlServerFlow *flow, BattleVren *creature) {
  if (ServerControl_EscapeSub(flow, creature, FALSE)) return TRUE;
  if (!IsPlayers(flow, creature)) {
    ServerDisplay_SkyDropTargetAppear(flow, creature, MSG_FOE_ESCAPE_FAILED);
  } else {
    IncRecord(Work(flow), RECORD_ESCAPE_FAILED);
    BtlServerCmdQueue_PutMsg(flow->cmdQueue, SC_MSG_STD, MSG_ESCAPE_FAILED, BTL_MSG_END);
    // Nine failed tries already add 270, more than any roll below 256, so the cap does not limit
    // the odds; it only keeps the counter from growing without end.
    if (flow->escapeTries < ESCAPE_TRIES_MAX) flow->escapeTries++;
  }
  return FALSE;
}

// Two separate privileges are worked out here: forced skips the speed roll, sure skips the blocked
// check. A run mode other than 0 or a sure-escape handler gives both, while a creature that is not
// the player's gets only forced and can still be held back.
BOOL ServerControl_EscapeSub(BtlServerFlow *flow, BattleVren *creature, BOOL forced) {
  BOOL sure = FALSE;
  if (GetRunMode(Work(flow)) != 0) {
    forced = TRUE;
    sure = TRUE;
  } else if (!IsPlayers(flow, creature)) {
    forced = TRUE;
  } else if (!IsFainted(creature) && ServerEvent_CheckSureEscape(flow, creature)) {
    forced = TRUE;
    sure = TRUE;
  }
  if (!forced) {
    BattleVren *foe = GetClientVrenData(flow->voskCon, FOE_CLIENT, 0);
    if (foe) {
      const u32 mine = (u32)RawBattleVrenStat(creature, STAT_SPEED), theirs = (u32)RawBattleVrenStat(foe, STAT_SPEED);
      // A faster creature skips the roll altogether; equal speed still has to roll.
      if (mine <= theirs) {
        // The opposing speed comes from a creature (or a peer's record), so
        // a zero divides as the handheld does.
        const u32 ratio = (u32)_u32_div_f(mine * 4096, theirs);
        // The ratio has 4096 as 1. Speed 50 against 100 gives 2048, so 2048 * 128 >> 12 = 64, and
        // one earlier failure makes it 94 out of 256. Equal speeds give 128, an even chance on the
        // first try.
        const u32 odds = ((ratio * 128) >> 12) + ESCAPE_TRY_BONUS * flow->escapeTries;
        if (BattleRandom(256) >= odds) return FALSE;
      }
    }
  }
  return ServerControl_EscapeCore(flow, creature, sure, FALSE);
}

BOOL ServerControl_EscapeCore(BtlServerFlow *flow, BattleVren *creature, BOOL sure, BOOL noMessage) {
  if (GetRunMode(Work(flow)) == 0) {
    if (!sure && !IsFainted(creature) && ServerEvent_CheckEscapeBlocked(flow, creature)) return FALSE;
    // A second escape in the same battle still adds its client below but says nothing.
    if (!(flow->flowFlags & FLOW_ESCAPE_SHOWN)) {
      if (!noMessage && !ServerEvent_EscapeMessage(flow, creature)) {
        const u32 side = GetSideFromVrenID(GetVrenID(creature));
        if (IsPlayerSide(Work(flow), side))
          BtlServerCmdQueue_PutMsg(flow->cmdQueue, SC_MSG_STD_SE, MSG_ESCAPED, SE_ESCAPE, BTL_MSG_END);
        else if (BtlSetup_GetBattleType(Work(flow)) == BTL_KIND_WILD)
          BtlServerCmdQueue_PutMsg(flow->cmdQueue, SC_MSG_STD_SE, MSG_FOE_ESCAPED, SE_ESCAPE, GetVrenID(creature),
                                   BTL_MSG_END);
      }
      // Set even when nothing was queued, as with noMessage or a foe leaving a battle that is not
      // wild, so such an escape also silences later ones.
      flow->flowFlags |= FLOW_ESCAPE_SHOWN;
    }
  } else if (GetCommMode(Work(flow)) && !(flow->flowFlags & FLOW_ESCAPE_SHOWN)) {
    BtlServerCmdQueue_PutMsg(flow->cmdQueue, SC_MSG_STD, MSG_LINK_ESCAPED, BTL_MSG_END);
    flow->flowFlags |= FLOW_ESCAPE_SHOWN;
  }
  // Every successful path ends here; the blocked check returns earlier, so a blocked client is
  // never listed.
  BtlClientIDList_Add(&flow->escapedClients, GetClientIDFromVrenID(GetVrenID(creature)));
  return TRUE;
}

} // namespace QZ_NS
