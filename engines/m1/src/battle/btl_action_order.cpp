// The order in which a turn's actions run: each entry's sort key from its
// action class, move priority, special priority and speed, and the sort
// whose ties the battle's random generator breaks.
#include <cstring>

#include "m1/btl_calc.h"
#include "m1/btl_event.h"
#include "m1/btl_event_id.h"
#include "m1/btl_event_var.h"
#include "m1/btl_main_query.h"
#include "m1/btl_server.h"
#include "m1/btl_server_flow.h"
#include "m1/btl_vren.h"
#include "m1/personal.h"
#include "m1/vosk_con.h"

namespace QZ_NS {

namespace {

// Decides who acts when in a turn and carries the actions out. ActionOrder_Build turns the
// clients' replies into entries with a packed sort key, highest first, and ActionOrder_Proc runs
// one entry and marks it done. In between, ActionOrder_RecalcAndSort can renew the keys of a
// stretch of the flow's own table, and the search, interrupt and send-to-last functions find
// entries there and move them without touching keys. The done mark ties these together, since it
// stops an entry from running twice and from being pulled forward.
enum : u32 {
  MOVE_PARAM_PRIORITY = 6,
  STATUS_PARALYSIS = 1,
  SPEED_MAX = 10000,
  // Speeds reach 10000 (and 10000 minus a speed under the trick-room flag):
  // 14 bits keep every one of them in order.
  KEY_SPEED_MASK = 0x3FFF,
  // From the low end the key holds speed in bits 0-13, special priority in 14-16, move priority in
  // 17-22 and class in 23-25. A higher field outweighs all those below it, so one unsigned
  // comparison orders two entries.
  KEY_SPECIAL_SHIFT = 14,
  KEY_PRIORITY_SHIFT = 17,
  KEY_CLASS_SHIFT = 23,
  KEY_SUB_PRIORITY_MASK = (1u << KEY_CLASS_SHIFT) - 1,
};

u32 KeySpecial(u32 key) { return (key >> KEY_SPECIAL_SHIFT) & 7; }
u32 KeyPriority(u32 key) { return (key >> KEY_PRIORITY_SHIFT) & 0x3F; }
u32 KeyClass(u32 key) { return (key >> KEY_CLASS_SHIFT) & 7; }

// Without a container the entry gets no battler; it then sorts with speed 0 and EntryActs turns it
// away.
BattleVren *Member(BtlServerFlow *flow, u32 client, u32 slot) {
  return flow->con ? GetClientVrenData(flow->con, client, slot) : nullptr;
}

BOOL HasClient(BtlServerFlow *flow, u32 client) {
  return flow->server ? BattleServer_IsClientActive(flow->server, client) : DoesClientExist(flow->main, client);
}

// A higher class runs earlier: switches (3) before items (2), rotations (1) and moves (0). An
// escape is normally 4, but client 1 in battle type 0 escapes in class 0. Its priority field is
// then 0, so it comes after any move whose priority field is above that.
u32 ActionClass(BtlServerFlow *flow, const ActionOrderWork *e) {
  switch (BattleAction_GetAction(e->action)) {
  case BTL_ACTION_FIGHT:
  case BTL_ACTION_SHIFT:
  case BTL_ACTION_SKIP: return 0;
  case BTL_ACTION_ITEM: return 2;
  case BTL_ACTION_SWITCH: return 3;
  case BTL_ACTION_ESCAPE: return BtlSetup_GetBattleType(flow->main) == 0 && e->clientID == 1 ? 0 : 4;
  case BTL_ACTION_ROTATION: return 1;
  case BTL_ACTION_NULL: return 4;
  default: return 0;
  }
}

// Shift and skip get 7, the value of a move with priority 0, so special priority and speed decide
// between them and such moves.
u32 PriorityField(BtlServerFlow *flow, const ActionOrderWork *e) {
  switch (BattleAction_GetAction(e->action)) {
  case BTL_ACTION_FIGHT: return ServerEvent_GetMovePriority(flow, BattleAction_GetFightMove(e->action), e->vren);
  case BTL_ACTION_SHIFT:
  case BTL_ACTION_SKIP: return 7;
  default: return 0;
  }
}

u32 SpeedOf(BtlServerFlow *flow, BattleVren *vren) { return vren ? ServerEvent_CalculateSpeed(flow, vren, TRUE) : 0; }

BOOL HasSpecialPriority(BattleAction action) {
  const u32 kind = BattleAction_GetAction(action);
  return kind == BTL_ACTION_FIGHT || kind == BTL_ACTION_SHIFT;
}

void SetSpecial(ActionOrderWork *e, u32 special) {
  e->key = (e->key & ~(7u << KEY_SPECIAL_SHIFT)) | (special & 7) << KEY_SPECIAL_SHIFT;
}

} // namespace

// Speed 100, special 1, priority 7 and class 0 give 100 + 16384 + 917504 = 933988. Values wider
// than their field are cut, so callers must keep speed within 14 bits.
u32 ActionOrder_MakeKey(u16 speed, u8 special, u8 priority, u8 actionClass) {
  return (u32)(actionClass & 7) << KEY_CLASS_SHIFT | (u32)(priority & 0x3F) << KEY_PRIORITY_SHIFT |
         (u32)(special & 7) << KEY_SPECIAL_SHIFT | (speed & KEY_SPEED_MASK);
}

// Multiplies by a ratio in which 4096 stands for 1 and rounds to nearest, with an exact half going
// down: 101 at 6144 (1.5) is 151.5 and gives 151. The product is 32 bits wide and wraps beyond
// that.
u32 fixed_round(u32 value, u32 ratio) {
  const u32 product = value * ratio;
  return (product >> 12) + ((product & 0xFFF) > 2048 ? 1 : 0);
}

// Offers the speed stat to the event handlers, which can change the speed, the ratio and the two
// flags, then applies ratio, paralysis, cap and reversal in that order. A speed of 200 under
// paralysis becomes 50, and 9950 if reversed. The battler must not be null; SpeedOf filters that
// case.
u32 ServerEvent_CalculateSpeed(BtlServerFlow *flow, BattleVren *vren, BOOL trickRoom) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(vren));
  BattleEventVar_SetValue(BTL_VAR_SPEED, GetBattleVrenStat(vren, BVP_SPEED));
  BattleEventVar_SetValue(BTL_VAR_GEN_FLAG, 1);
  BattleEventVar_SetValue(BTL_VAR_SPEED_REVERSE_FLAG, 0);
  BattleEventVar_SetMulValue(BTL_VAR_RATIO, 4096, BTL_EVENTVAR_RATIO_MIN, BTL_EVENTVAR_RATIO_MAX);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CALC_SPEED);
  u32 speed = fixed_round((u32)BattleEventVar_GetValue(BTL_VAR_SPEED), (u32)BattleEventVar_GetValue(BTL_VAR_RATIO));
  if (GetBattleVrenStatus(vren) == STATUS_PARALYSIS && BattleEventVar_GetValue(BTL_VAR_GEN_FLAG))
    speed = speed * 25 / 100;
  // Capping comes before the reversal, so the unsigned subtraction cannot fall below 0 and either
  // result fits the key's speed field.
  if (speed > SPEED_MAX) speed = SPEED_MAX;
  if (trickRoom && BattleEventVar_GetValue(BTL_VAR_SPEED_REVERSE_FLAG)) speed = SPEED_MAX - speed;
  BattleEventVar_Pop(__LINE__);
  return speed;
}

u8 ServerEvent_GetMovePriority(BtlServerFlow *flow, u16 move, BattleVren *vren) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, vren ? (u32)GetVrenID(vren) : (u32)BTL_FLOW_NO_VREN);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, move);
  // Adding 7 keeps negative priorities out of the unsigned key field: -3 is held as 4 and 5 as 12.
  // Handlers see and change this shifted value.
  BattleEventVar_SetValue(BTL_VAR_MOVE_PRIORITY, (u8)(QVL_MoveGetParam(move, MOVE_PARAM_PRIORITY) + 7));
  BattleEvent_CallHandlers(flow, BTL_EVENT_GET_MOVE_PRIORITY);
  const u8 priority = (u8)BattleEventVar_GetValue(BTL_VAR_MOVE_PRIORITY);
  BattleEventVar_Pop(__LINE__);
  return priority;
}

// Starts from 1, the value Build gives every keyed entry. A handler's 2 puts the battler ahead of
// others with equal class and priority whatever their speed, and 0 puts it behind them.
u8 ServerEvent_CheckSpecialPriority(BtlServerFlow *flow, BattleVren *vren) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(vren));
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_SPECIAL_PRIORITY, 1);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_SPECIAL_PRIORITY);
  const u8 special = (u8)BattleEventVar_GetValue(BTL_VAR_SPECIAL_PRIORITY);
  BattleEventVar_Pop(__LINE__);
  return special;
}

// Exchange sort into descending key order. Each comparison of equal keys draws a random number, so
// another algorithm would use a different number of draws and shift the results of every later
// draw from the generator.
void ActionOrder_Sort(ActionOrderWork *entries, u32 count) {
  for (u32 i = 0; i < count; i++)
    for (u32 j = i + 1; j < count; j++)
      if (entries[j].key > entries[i].key || (entries[j].key == entries[i].key && BattleRandom(2) != 0)) {
        const ActionOrderWork t = entries[i];
        entries[i] = entries[j];
        entries[j] = t;
      }
}

// Collects the entries client by client, keys them and sorts twice, because the special priority
// is asked for only after a first order exists. Returns the number of entries filled, at most
// capacity.
u8 ActionOrder_Build(BtlServerFlow *flow, const BtlClientActions *replies, ActionOrderWork *entries, u32 capacity) {
  u32 n = 0;
  BOOL rotation = FALSE;
  for (u32 client = 0; client < BTL_CLIENTS; client++) {
    if (!HasClient(flow, client)) continue;
    const u32 count = ClientActions_GetCount(replies, client);
    u32 slot = 0;
    for (u32 k = 0; k < count && n < capacity; k++) {
      const BattleAction action = ClientActions_GetAction(replies, client, k);
      ActionOrderWork *e = &entries[n];
      e->action = action;
      const u32 kind = BattleAction_GetAction(action);
      // Ends this client's list. The half-filled entry is not counted, so the next one overwrites
      // it.
      if (kind == BTL_ACTION_SWITCH && BattleAction_IsChangeDeplete(action)) break;
      if (kind == BTL_ACTION_SWITCH) {
        // A switch names its position in the word, so the battler comes from there; the slot
        // counter still advances for the client's next action.
        e->vren = Member(flow, client, (action >> 4) & 7);
        slot++;
      } else if (kind == BTL_ACTION_ROTATION) {
        // The counter is set to the slot that rotates in, so the client's next action is given to
        // that member.
        slot = GetRotationInSlot((action >> 4) & 7);
        e->vren = Member(flow, client, slot);
        rotation = TRUE;
      } else {
        e->vren = Member(flow, client, slot++);
      }
      e->clientID = (u8)client;
      e->done = 0;
      e->interruptItem = 0;
      n++;
    }
  }
  for (u32 i = 0; i < n; i++) {
    ActionOrderWork *e = &entries[i];
    const u32 kind = BattleAction_GetAction(e->action);
    if (kind == BTL_ACTION_REC_TIMEOUT) {
      e->key = 0;  // last, whatever the entry held before
      continue;
    }
    if (kind == BTL_ACTION_NULL) {
      e->key = ActionOrder_MakeKey(0, 1, 0, 4);
      continue;
    }
    const u32 actionClass = ActionClass(flow, e);
    const u32 priority = PriorityField(flow, e);
    e->key = ActionOrder_MakeKey((u16)SpeedOf(flow, e->vren), 1, (u8)priority, (u8)actionClass);
  }
  ActionOrder_Sort(entries, n);
  // With a rotation in the list, special priorities stay at 1 here; they are asked for when
  // ActionOrder_RecalcAndSort runs.
  if (rotation) return (u8)n;
  for (u32 i = 0; i < n; i++)
    if (HasSpecialPriority(entries[i].action) && entries[i].vren)
      SetSpecial(&entries[i], ServerEvent_CheckSpecialPriority(flow, entries[i].vren));
  // Ties are drawn afresh, so entries with equal keys can change places again.
  ActionOrder_Sort(entries, n);
  return (u8)n;
}

// Renews the keys of the entries from first on and sorts only that stretch. It does not look at
// the done mark, so the caller must choose a range that holds only entries still to run.
void ActionOrder_RecalcAndSort(BtlServerFlow *flow, u32 first, u32 count) {
  if (first >= BTL_ACTION_ORDER_MAX) return;
  // Subtracting from the maximum, instead of adding first and count, avoids overflow when count is
  // very large.
  if (count > BTL_ACTION_ORDER_MAX - first) count = BTL_ACTION_ORDER_MAX - first;
  ActionOrderWork *entries = &flow->actionOrder[first];
  for (u32 i = 0; i < count; i++) {
    ActionOrderWork *e = &entries[i];
    // Without a battler there is no speed to ask for, so the entry keeps its old key but still
    // takes part in the sort.
    if (!e->vren) continue;
    const u32 speed = SpeedOf(flow, e->vren);
    u32 priority = KeyPriority(e->key);
    // Only a fight asks for its priority again; other kinds keep the value already in the key.
    if (BattleAction_GetAction(e->action) == BTL_ACTION_FIGHT) priority = PriorityField(flow, e);
    e->key = ActionOrder_MakeKey((u16)speed, (u8)KeySpecial(e->key), (u8)priority, (u8)KeyClass(e->key));
    if (HasSpecialPriority(e->action)) SetSpecial(e, ServerEvent_CheckSpecialPriority(flow, e->vren));
  }
  ActionOrder_Sort(entries, count);
}

} // namespace QZ_NS

namespace QZ_NS {

namespace {

enum : u32 {
  CONDITION_SKY_DROP = 33,
  COUNTER_SKY_DROP = 3,
  CONT_FLAG_ACTED = 0,
  TURN_FLAG_ACTED = 0,
  TURN_FLAG_FOUGHT = 1,
  RUN_MODE_LINK = 2,
};

void FireActionEvent(BtlServerFlow *flow, u32 eventId, BattleVren *vren, u32 kind) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(vren));
  BattleEventVar_SetConstValue(BTL_VAR_ACTION, kind);
  BattleEvent_CallHandlers(flow, eventId);
  BattleEventVar_Pop(__LINE__);
}

// Once the battle has been escaped, only further escape actions run. A rotation skips the test for
// being in battle, because its battler is the member about to come in and may not be there yet.
BOOL EntryActs(BtlServerFlow *flow, const ActionOrderWork *e, u32 kind) {
  if (flow->flowResult == BTL_FLOW_ESCAPED && kind != BTL_ACTION_ESCAPE) return FALSE;
  if (!e->vren || IsFainted(e->vren)) return FALSE;
  return kind == BTL_ACTION_ROTATION || DoesBattleVrenExist(&flow->posTable, GetVrenID(e->vren));
}

void RunKind(BtlServerFlow *flow, ActionOrderWork *e, u32 kind) {
  BattleVren *v = e->vren;
  switch (kind) {
  case BTL_ACTION_FIGHT:
    // Done once, ahead of the first fight that runs, and not again while the flag stays set.
    if (!flow->beforeFightDone) {
      ServerControl_BeforeFirstFight(flow);
      flow->beforeFightDone = 1;
    }
    flow->obedience = ServerControl_CheckObedience(flow, v);
    ServerControl_Fight(flow, v, &e->action, e->key & KEY_SUB_PRIORITY_MASK);
    break;
  case BTL_ACTION_ITEM:
    if (UseBagItem(flow, v, BattleAction_GetFightMove(e->action), (u8)(e->action >> 23), (e->action >> 4) & 7) == 1 &&
        ServerControl_EscapeCore(flow, v, TRUE, TRUE))
      flow->flowResult = BTL_FLOW_ESCAPED;
    break;
  case BTL_ACTION_SWITCH:
    ServerControl_ChangeVoskel(flow, v, (e->action >> 7) & 7);
    ServerControl_AfterSwitchIn(flow);
    break;
  case BTL_ACTION_ESCAPE:
    if (ServerControl_Escape(flow, v)) flow->flowResult = BTL_FLOW_ESCAPED;
    break;
  case BTL_ACTION_SHIFT: ServerControl_TripleShift(flow, v); break;
  case BTL_ACTION_ROTATION:
    if (BtlSetup_GetBattleStyle(flow->main) == BTL_RULE_ROTATION)
      ServerControl_Rotation(flow, e->clientID, (e->action >> 4) & 7);
    break;
  case BTL_ACTION_SKIP: ServerDisplay_MustRecharge(flow, v); break;
  case BTL_ACTION_REC_TIMEOUT: flow->flowResult = BTL_FLOW_DECIDED; break;
  default: break;
  }
}

} // namespace

// Goes through the fights in table order. Each move's handler is registered just for its own event
// and removed straight after, so it does not hear the events of the entries that follow. If
// registration fails, event and removal are both skipped.
void ServerControl_BeforeFirstFight(BtlServerFlow *flow) {
  for (u32 i = 0; i < flow->actionCount; i++) {
    ActionOrderWork *e = &flow->actionOrder[i];
    const u16 move = BattleAction_GetAction(e->action) == BTL_ACTION_FIGHT ? BattleAction_GetFightMove(e->action) : 0;
    if (!move || !e->vren) continue;
    const u8 battler = GetVrenID(e->vren);
    if (!MoveEvent_AddItem(battler, move, (u32)GetBattleVrenStat(e->vren, BVP_SPEED))) continue;
    BattleEventVar_Push(__LINE__);
    BattleEventVar_SetConstValue(BTL_VAR_BATTLER, battler);
    BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, move);
    BattleEvent_CallHandlers(flow, BTL_EVENT_BEFORE_FIGHT);
    BattleEventVar_Pop(__LINE__);
    MoveEvent_RemoveItem(battler, move);
  }
}

// Returns 0 for an entry already done, otherwise its kind, even if the entry was not allowed to
// act. The pushed frame is popped on every path past that first test.
u32 ActionOrder_Proc(BtlServerFlow *flow, ActionOrderWork *entry) {
  if (entry->done) return 0;
  BtlServerFlow_PushFrame(flow);
  // Marked before anything runs, so a nested call that reaches the same entry, as through
  // ActionOrder_InterruptProc, returns at once.
  entry->done = 1;
  const u32 kind = BattleAction_GetAction(entry->action);
  BattleVren *v = entry->vren;
  if (EntryActs(flow, entry, kind)) {
    // Under this condition the action is lost: no events, no turn flags, only a nonzero counter
    // set back to 0. The exception is an escape in link run mode, which goes ahead.
    if (CheckCondition(v, CONDITION_SKY_DROP) &&
        !(kind == BTL_ACTION_ESCAPE && GetRunMode(flow->main) == RUN_MODE_LINK)) {
      if (GetConditionCount(v, COUNTER_SKY_DROP)) ServerControl_SetVrenCounter(flow, v, COUNTER_SKY_DROP, 0);
    } else {
      FireActionEvent(flow, BTL_EVENT_ACTION_START, v, kind);
      // Set before the action, so code that runs within it already sees the battler as having
      // acted; the fought flag follows only afterwards.
      BattleVren_SetTurnFlag(v, TURN_FLAG_ACTED);
      RunKind(flow, entry, kind);
      if (kind == BTL_ACTION_FIGHT || kind == BTL_ACTION_ITEM) {
        BattleVren_SetTurnFlag(v, TURN_FLAG_FOUGHT);
        scPut_SetContFlag(flow, v, CONT_FLAG_ACTED);
      }
      // Uses the battler read at the start, so the end event goes to the same one as the start
      // event, even after a switch.
      FireActionEvent(flow, BTL_EVENT_ACTION_END, v, kind);
    }
  }
  BtlServerFlow_PopFrame(flow);
  return kind;
}

} // namespace QZ_NS

namespace QZ_NS {

namespace {

enum : u32 {
  CONDITION_ENCORE = 23,
  MOVE_STRUGGLE = 165,
};

BOOL IsEntryOf(const ActionOrderWork *e, u8 battler) { return e->vren && GetVrenID(e->vren) == battler; }

BOOL IsPendingFightWith(const ActionOrderWork *e, u16 move) {
  return !e->done && BattleAction_GetAction(e->action) == BTL_ACTION_FIGHT &&
         BattleAction_GetFightMove(e->action) == move;
}

} // namespace

u16 BattleAction_GetMove(BattleAction action) {
  return BattleAction_GetAction(action) == BTL_ACTION_FIGHT ? BattleAction_GetFightMove(action) : 0;
}

u16 ActionOrder_GetMove(const ActionOrderWork *entry) { return BattleAction_GetMove(entry->action); }

// Gives the battler's first entry, done or not. A battler that rotated in can have two: the
// rotation, then its own action.
ActionOrderWork *ActionOrder_SearchByVrenID(BtlServerFlow *flow, u8 battler) {
  for (u32 i = 0; i < flow->actionCount; i++)
    if (IsEntryOf(&flow->actionOrder[i], battler)) return &flow->actionOrder[i];
  return nullptr;
}

// An entry outside the table gets the index actionCount, so the loop does not run and the result
// is null.
ActionOrderWork *ActionOrder_SearchNextByVrenID(BtlServerFlow *flow, const ActionOrderWork *entry, u8 battler) {
  const u32 from = ActionOrder_GetIndex(flow, entry);
  for (u32 i = from + 1; i < flow->actionCount; i++)
    if (IsEntryOf(&flow->actionOrder[i], battler)) return &flow->actionOrder[i];
  return nullptr;
}

ActionOrderWork *ActionOrder_SearchByMoveID(BtlServerFlow *flow, u16 move, u32 start) {
  for (u32 i = start; i < flow->actionCount; i++)
    if (IsPendingFightWith(&flow->actionOrder[i], move)) return &flow->actionOrder[i];
  return nullptr;
}

ActionOrderWork *ActionOrder_SearchAllyByMove(BtlServerFlow *flow, u16 move, u8 battler) {
  for (u32 i = 0; i < flow->actionCount; i++) {
    ActionOrderWork *e = &flow->actionOrder[i];
    if (IsPendingFightWith(e, move) && e->vren && IsAllyVrenID(GetVrenID(e->vren), battler) && !IsFainted(e->vren))
      return e;
  }
  return nullptr;
}

// Compares addresses, not contents, so a copy of an entry is not found. The result is then
// actionCount, which callers test for.
u32 ActionOrder_GetIndex(BtlServerFlow *flow, const ActionOrderWork *entry) {
  for (u32 i = 0; i < flow->actionCount; i++)
    if (&flow->actionOrder[i] == entry) return i;
  return flow->actionCount;
}

// Moves the entry to the front of those still to run and returns its new index, or -1 if it is not
// found at or after start, or no pending entry stands ahead of it. With A done and B, C, D
// pending, asking for D gives j = 3 and k = 1, the order A, D, B, C and the result 1.
s32 ActionOrderTool_Interrupt(BtlServerFlow *flow, const ActionOrderWork *entry, u32 start) {
  u32 j = flow->actionCount, k = flow->actionCount;
  for (u32 i = start; i < flow->actionCount; i++) {
    if (j == flow->actionCount && &flow->actionOrder[i] == entry) j = i;
    if (k == flow->actionCount && !flow->actionOrder[i].done) k = i;
  }
  if (j == flow->actionCount || k == flow->actionCount || k >= j) return -1;
  // The slot past the usable entries serves as scratch, so the table needs room for one more than
  // BTL_ACTION_ORDER_MAX.
  ActionOrderWork *scratch = &flow->actionOrder[BTL_ACTION_ORDER_MAX];
  *scratch = flow->actionOrder[j];
  // Entries move by value, so pointers into this stretch, the caller's included, refer to other
  // entries afterwards.
  for (u32 i = j; i > k; i--) flow->actionOrder[i] = flow->actionOrder[i - 1];
  flow->actionOrder[k] = *scratch;
  return (s32)k;
}

// Closes the gap and puts the entry at the end: sending B back in A, B, C, D gives A, C, D, B. An
// entry not in the table changes nothing.
void ActionOrderTool_SendToLast(BtlServerFlow *flow, const ActionOrderWork *entry) {
  const u32 j = ActionOrder_GetIndex(flow, entry);
  if (j >= flow->actionCount) return;
  ActionOrderWork *scratch = &flow->actionOrder[BTL_ACTION_ORDER_MAX];
  *scratch = flow->actionOrder[j];
  for (u32 i = j; i + 1 < flow->actionCount; i++) flow->actionOrder[i] = flow->actionOrder[i + 1];
  flow->actionOrder[flow->actionCount - 1] = *scratch;
}

// Also FALSE when the battler is already next to act, since there is nothing to move.
BOOL ActionOrder_InterruptReserve(BtlServerFlow *flow, u8 battler) {
  const ActionOrderWork *e = ActionOrder_SearchByVrenID(flow, battler);
  return e && !e->done && ActionOrderTool_Interrupt(flow, e, 0) >= 0;
}

BOOL ActionOrder_InterruptReserveByMove(BtlServerFlow *flow, u16 move) {
  BOOL moved = FALSE;
  u32 start = 0;
  for (const ActionOrderWork *e; (e = ActionOrder_SearchByMoveID(flow, move, start)) != nullptr;) {
    const s32 at = ActionOrderTool_Interrupt(flow, e, start);
    if (at < 0) break;
    moved = TRUE;
    // Searching on from behind the moved entry keeps the matches in their old order: X, M1, Y, M2,
    // all pending, becomes M1, X, Y, M2 and then M1, M2, X, Y.
    start = (u32)at + 1;
  }
  return moved;
}

BOOL ActionOrder_SendToLast(BtlServerFlow *flow, u8 battler) {
  const ActionOrderWork *e = ActionOrder_SearchByVrenID(flow, battler);
  if (!e || e->done) return FALSE;
  ActionOrderTool_SendToLast(flow, e);
  return TRUE;
}

// Marks only the battler's first entry; ActionOrder_Proc then passes over it without running
// anything.
void ActionOrder_ForceDone(BtlServerFlow *flow, u8 battler) {
  if (ActionOrderWork *e = ActionOrder_SearchByVrenID(flow, battler)) e->done = 1;
}

// Returns the move that encore forces instead of the chosen one, or 0 if the choice stands: no
// encore, Struggle chosen, the same move already chosen, or no PP left for the forced one.
u16 GetEncoreReplacementMove(const BattleVren *vren, BattleAction action) {
  if (!CheckCondition(vren, CONDITION_ENCORE)) return 0;
  if (BattleAction_GetFightMove(action) == MOVE_STRUGGLE) return 0;
  const u16 move = Condition_GetParam(GetConditionContinuationParam(vren, CONDITION_ENCORE));
  return move != BattleAction_GetFightMove(action) && BattleVren_GetPPOfMove(vren, move) ? move : 0;
}

// Runs the battler's action at once, aimed at target, and tells whether it did. The entry keeps
// its place in the table, and its done mark makes the normal pass skip it later.
BOOL ActionOrder_InterruptProc(BtlServerFlow *flow, u8 battler, u8 target) {
  ActionOrderWork *e = ActionOrder_SearchByVrenID(flow, battler);
  if (!e) return FALSE;
  // A finished rotation hides the battler's real action, so the search goes on to the next entry.
  if (e->done && BattleAction_GetAction(e->action) == BTL_ACTION_ROTATION) {
    e = ActionOrder_SearchNextByVrenID(flow, e, battler);
    if (!e) return FALSE;
  }
  if (e->done || GetEncoreReplacementMove(e->vren, e->action) ||
      BattleAction_GetAction(e->action) == BTL_ACTION_ROTATION)
    return FALSE;
  BattleAction_ChangeFightTargetPos(&e->action, GetBattlePos(&flow->posTable, target));
  ActionOrder_Proc(flow, e);
  return TRUE;
}

} // namespace QZ_NS
