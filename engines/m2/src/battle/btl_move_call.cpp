// Move-calling moves: each answers the server's question for the move to
// run in its place. A choice over an empty set picks nothing, which leaves
// the called move at 0 and the server fails the use.
#include "m2/btl_move_call.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_action.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

enum : u32 {
  POS_NONE = 6,
  PARTY_MEMBERS = 6,
  // 24 is six party members with four moves each. HandlerAssist sizes its list with it and also
  // stops filling there.
  ASSIST_MOVES = 24,
  SLEEP_TALK_SLOTS = 4,
  MOVE_FLAG_TWO_TURN = 1, MOVE_FLAG_MIRRORABLE = 6,
  FAIL_ASLEEP = 2, FAIL_PLAIN = 26,
  MSG_STANDARD = 1, MSG_METRONOME = 120, MSG_NATURE_POWER = 121,
  RATIO_ME_FIRST = 6144,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// A handler can be reached by an event about another creature, so it first compares the event's
// creature with the id it was called for.
bool IsActor(u8 id) { return Var(VAR_VREN_ID) == id; }

// Move and target are replaced together; otherwise the called move would be aimed at the target of
// the move that called it.
void Call(u16 move, u32 pos) {
  BattleEventVar_RewriteValue(VAR_MOVE_ID, move);
  BattleEventVar_RewriteValue(VAR_TARGET_POS, (s32)pos);
}
// Move 0 means nothing was chosen, and the event variables then stay untouched.
void CallAtDefault(BtlServerFlow *flow, u8 id, u16 move) {
  if (move) Call(move, BtlServerFlow_GetMoveTargetPos(flow, id, move));
}
void Fail() { BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1); }

void Announce(BtlServerFlow *flow, u8 id, u32 message) {
  if (!IsActor(id)) return;
  // The event passes a byte offset into the flow, not a pointer. It must leave room for a whole
  // BtlHandlerString inside the flow; the negative case is tested first, because the cast to u32
  // would hide it.
  const s32 at = Var(VAR_WORK_ADDRESS);
  if (at < 0 || (u32)at + sizeof(BtlHandlerString) > sizeof(BtlServerFlow)) return;
  auto *m = reinterpret_cast<BtlHandlerString *>(reinterpret_cast<u8 *>(flow) + at);
  BattleHandler_StrClear(m);
  BattleHandler_StrSetup(m, MSG_STANDARD, message);
  BattleHandler_AddArg(m, (u32)Var(VAR_MOVE_ID));
  // Raised only after the string is complete, so a call that returned early leaves the flag as it
  // was.
  BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}

void HandlerMetronome(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsActor(id)) return;
  u32 count = 0;
  const u16 *excluded = GetMetronomeExcludedMoves(&count);
  // The exclusion list goes into the draw itself, so no second filter follows. A draw of 0 is
  // dropped by CallAtDefault.
  CallAtDefault(flow, id, BtlCalc_PickRandomMove(excluded, count));
}
void HandlerMetronomeTextSet(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) { Announce(flow, id, MSG_METRONOME); }

u16 NaturePowerMove(u32 terrain) {
  // Terrains that share a move are grouped, and unlisted ones fall to the default: terrain 8 gives
  // 89, while terrain 4 gives 161. No branch returns 0, so the handler below always has a move to
  // call.
  switch (terrain) {
  case 0: case 5: return 402;
  case 1: case 2: case 3: case 8: case 15: case 17: return 89;
  case 6: case 11: case 12: return 56;
  case 7: return 59;
  case 9: return 426;
  case 10: case 19: return 157;
  case 13: return 58;
  default: return 161;
  }
}
void HandlerNaturePower(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (IsActor(id)) CallAtDefault(flow, id, NaturePowerMove(GetBattleTerrain(flow)));
}
void HandlerNaturePowerTextSet(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  Announce(flow, id, MSG_NATURE_POWER);
}

void HandlerAssist(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsActor(id)) return;
  BattleParty *party = BtlServerFlow_GetVrenParty(flow, id);
  if (!party) return;
  // The list lives in the flow's handler work, 24 entries of two bytes or 48 bytes. Only the first
  // n entries are filled and read.
  u16 *list = (u16 *)BtlServerFlow_GetHandlerWork(flow, ASSIST_MOVES * sizeof(u16));
  u32 n = 0;
  const u32 members = GetNumVrensInParty(party);
  for (u32 i = 0; i < members && i < PARTY_MEMBERS; i++) {
    BattleVren *v = BattleParty_GetVren(party, i);
    // The user's own moves don't count. There is no test for fainting, so the moves of fainted
    // members stay in the draw.
    if (!v || GetVrenID(v) == id) continue;
    for (u32 s = 0, slots = GetBattleVrenMoveCount(v); s < slots && n < ASSIST_MOVES; s++) {
      // Repeats are kept: a move known by two members is listed twice and is twice as likely to be
      // drawn.
      const u16 move = MoveGetID(v, s);
      if (move && !IsAssistExcludedMove(move)) list[n++] = move;
    }
  }
  // The test keeps BattleRandom from being asked for a number out of zero. With an empty list no
  // move is called.
  if (n) CallAtDefault(flow, id, list[BattleRandom(n)]);
}

// The chosen target's position, or the user's first opposing one.
u32 AimedPos(BtlServerFlow *flow, u8 id) {
  const u32 pos = (u32)Var(VAR_ORG_TARGET_POS);
  if (pos != POS_NONE) return pos;
  // With no target chosen, the first opposing position (index 0) is worked out from the battle
  // style and the user's own position.
  return GetOpposingPosForStyle(BtlServerFlow_GetBattleStyle(flow), BtlServerFlow_GetVrenBattlePos(flow, id), 0);
}
// Folds three cases into BTL_VREN_NONE: an empty position, an id without a creature, and a fainted
// creature. Callers can therefore look up any other result directly.
u8 LiveAt(BtlServerFlow *flow, u32 pos) {
  const u8 id = BtlServerFlow_PosToVrenID(flow, pos);
  BattleVren *v = id != BTL_VREN_NONE ? GetBattleVren(flow, id) : nullptr;
  return v && !IsFainted(v) ? id : (u8)BTL_VREN_NONE;
}

void HandlerMirrorMove(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsActor(id)) return;
  const u32 pos = AimedPos(flow, id);
  const u8 there = LiveAt(flow, pos);
  // The move comes from the creature now standing at the aimed position, and it is sent back to
  // that same position instead of a default target. No live creature, no previous move or a move
  // without the mirrorable flag all end in Fail.
  const u16 move = there != BTL_VREN_NONE ? GetPreviousMoveID(GetBattleVren(flow, there)) : (u16)0;
  if (move && getMoveFlag(move, MOVE_FLAG_MIRRORABLE)) Call(move, pos);
  else Fail();
}

void HandlerMeFirst(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsActor(id)) return;
  const u32 pos = AimedPos(flow, id);
  const u8 there = LiveAt(flow, pos);
  u32 action = 0;
  u16 move = 0;
  // The target must still be about to act: its move is not yet processed, it has a pending action,
  // and it is in battle and not in Sky Drop. If any test fails, move stays 0 and the check below
  // reports failure.
  if (there != BTL_VREN_NONE && !GetTurnFlag(GetBattleVren(flow, there), TURNFLAG_MOVE_PROC_DONE) &&
      BtlServerFlow_GetPendingAction(flow, there, &action) && BtlServerFlow_IsVrenInBattle(flow, there) &&
      !BtlServerFlow_IsInSkyDrop(flow, there))
    move = BattleAction_GetFightMove(action);
  if (move && QVL_MoveIsDamaging(move) && !IsMeFirstExcludedMove(move)) Call(move, pos);
  else Fail();
}
// This event is matched on the attacker, not on VAR_VREN_ID as in IsActor. The ratio is multiplied
// into the variable, so changes made by other handlers are kept.
void HandlerMeFirstPower(BattleEventItem *, BtlServerFlow *, u8 id, s32 *) {
  if (Var(VAR_ATTACKER_ID) == id) BattleEventVar_MulValue(VAR_POWER_RATIO, RATIO_ME_FIRST);
}

void HandlerCopycat(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsActor(id)) return;
  const u16 move = BtlServerFlow_GetLastUsedMove(flow);
  // Unlike Mirror Move, an unusable last move does not raise the fail flag here; the move variable
  // is simply left unchanged.
  if (move && !IsCopycatExcludedMove(move)) CallAtDefault(flow, id, move);
}

// The work array serves as scratch space for the candidates, one move per s32, so it must hold at
// least SLEEP_TALK_SLOTS entries. An awake user returns before anything is written.
void HandlerSleepTalk(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *work) {
  if (!IsActor(id)) return;
  BattleVren *user = GetBattleVren(flow, id);
  if (!CheckCondition(user, COND_SLEEP)) return;
  u32 n = 0;
  for (u32 s = 0, slots = GetBattleVrenMoveCount(user); s < slots && n < SLEEP_TALK_SLOTS; s++) {
    const u16 move = MoveGetID(user, s);
    // Two-turn moves are left out along with the excluded ones. If a user with four moves has one
    // of each, n is 2 and the draw is between work[0] and work[1].
    if (move && !IsSleepTalkExcludedMove(move) && !getMoveFlag(move, MOVE_FLAG_TWO_TURN)) work[n++] = move;
  }
  if (n == 0) Fail();
  else CallAtDefault(flow, id, (u16)work[BattleRandom(n)]);
}
// Reacts only when the cause being asked about is sleep; for other causes the flag stays as it
// was.
void HandlerSnoreCheck1(BattleEventItem *, BtlServerFlow *, u8 id, s32 *) {
  if (IsActor(id) && Var(VAR_FAIL_CAUSE) == (s32)FAIL_ASLEEP) BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}
void HandlerSnoreCheck2(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsActor(id)) return;
  // A sleep cause is cleared to 0, so sleep does not stop this move. With any other cause, an
  // awake user gets FAIL_PLAIN, while a sleeping one keeps the cause already found.
  if (Var(VAR_FAIL_CAUSE) == (s32)FAIL_ASLEEP) BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, 0);
  else if (!CheckCondition(GetBattleVren(flow, id), COND_SLEEP)) BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_PLAIN);
}

// The count is taken from the array type, so adding a row to a table updates it without a separate
// constant.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersMetronome[2] = {{0, HandlerMetronome}, {0, HandlerMetronomeTextSet}};
// The last argument describes a row as a u32 followed by a pointer, so it has to change together
// with BattleEventHandlerRow. The same holds for the tables below.
QZ_ASSET(QZ_GAME_CODE, "btl_move_call_sHandlersMetronome", sHandlersMetronome, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersNaturePower[2] = {{0, HandlerNaturePower},
                                                                   {0, HandlerNaturePowerTextSet}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_call_sHandlersNaturePower", sHandlersNaturePower, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersAssist[1] = {{0, HandlerAssist}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_call_sHandlersAssist", sHandlersAssist, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMirrorMove[1] = {{0, HandlerMirrorMove}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_call_sHandlersMirrorMove", sHandlersMirrorMove, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMeFirst[2] = {{0, HandlerMeFirst}, {0, HandlerMeFirstPower}};
// The two rows do separate jobs: the first chooses the move, the second raises its power when the
// user attacks.
QZ_ASSET(QZ_GAME_CODE, "btl_move_call_sHandlersMeFirst", sHandlersMeFirst, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersCopycat[1] = {{0, HandlerCopycat}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_call_sHandlersCopycat", sHandlersCopycat, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSleepTalk[3] = {
    {0, HandlerSleepTalk}, {0, HandlerSnoreCheck1}, {0, HandlerSnoreCheck2}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_call_sHandlersSleepTalk", sHandlersSleepTalk, "u32,ptr")

const BattleEventHandlerRow *EventAddMetronome(u32 *count) { return List(sHandlersMetronome, count); }
// The returned rows are static storage shared by every caller, so they are not to be freed; count
// tells how many may be read.
const BattleEventHandlerRow *EventAddNaturePower(u32 *count) { return List(sHandlersNaturePower, count); }
const BattleEventHandlerRow *EventAddAssist(u32 *count) { return List(sHandlersAssist, count); }
const BattleEventHandlerRow *EventAddMirrorMove(u32 *count) { return List(sHandlersMirrorMove, count); }
const BattleEventHandlerRow *EventAddMeFirst(u32 *count) { return List(sHandlersMeFirst, count); }
const BattleEventHandlerRow *EventAddCopycat(u32 *count) { return List(sHandlersCopycat, count); }
const BattleEventHandlerRow *EventAddSleepTalk(u32 *count) { return List(sHandlersSleepTalk, count); }

} // namespace QZ_NS
