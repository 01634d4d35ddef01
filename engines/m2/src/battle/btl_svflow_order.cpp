// The turn's action order: one entry per chosen action, keyed by action
// class, move priority, special priority and speed, sorted with a coin toss
// for equal keys; the processing of one entry; the iterator over the
// creatures in battle; the speed used for ordering; and the operations that
// let handlers move entries forward, send them last or mark them done.
#include "m2/btl_svflow.h"

#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Layout of the sort key, from the top: class in bits 22 to 24, priority in 16 to 21, special
// priority in 13 to 15 and speed in 0 to 12. The larger key acts first, so a field counts only
// when all those above it are equal.
enum : u32 {
  KEY_SPEED_MASK = 0x1FFF,
  KEY_SPECIAL_SHIFT = 13,
  KEY_SPECIAL_MASK = 7u << KEY_SPECIAL_SHIFT,
  KEY_PRIORITY_SHIFT = 16,
  KEY_CLASS_SHIFT = 22,
  KEY_FIGHT_MASK = 0x3FFFFF,  // the key without its class, handed to the move
  PRIORITY_NEUTRAL = 7,
  SPECIAL_NEUTRAL = 1,
  SPEED_MAX = 10000,
  PARALYSIS_PERCENT = 25,
  STAT_SPEED = 12,
  STATUS_PARALYSIS = 1,
  COND_ENCORE = 23,
  COND_SKY_HELD = 33,
  COUNTER_SKY = 3,
  MOVE_STRUGGLE = 165,
  MSG_MUST_RECHARGE = 848,
  RUN_MODE_SKY_ESCAPE = 2,
  TURN_FLAG_ACTING = 0,
  TURN_FLAG_ACTED = 1,
  CONT_FLAG_ACTED = 0,
  SWITCH_DEPLETED = 1u << 10,
};

// Server commands.
enum : u32 { SC_SET_CONT_FLAG = 25, SC_RESET_CONT_FLAG = 26, SC_SET_COUNTER = 37 };

enum : u32 {
  EV_ACTION_START = 1,
  EV_ACTION_END = 2,
  EV_SPECIAL_PRIORITY = 15,
  EV_MOVE_PRIORITY = 17,
  EV_SPEED = 19,
  EV_BEFORE_FIRST_FIGHT = 21,
  VAR_VREN = 2,
  VAR_ATTACKER = 3,
  VAR_ACTION = 12,
  VAR_SPECIAL = 17,
  VAR_MOVE = 18,
  VAR_PRIORITY = 24,
  VAR_SPEED = 47,
  VAR_RATIO = 53,
  VAR_REVERSE = 74,
  VAR_FLAG = 81,
};

// The low four bits of an action word are its kind. The meaning of the higher bits depends on that
// kind, so test the kind before reading them.
static u32 Kind(u32 action) { return action & 0xF; }
// Takes width bits starting at from: Bits(action, 7, 16) is the move of a fight or the item of an
// item action.
static u32 Bits(u32 action, u32 from, u32 width) { return (action >> from) & ((1u << width) - 1); }

// ---------------------------------------------------------------- keys

u32 ActionOrder_MakeKey(u32 speed, u32 special, u32 priority, u32 actionClass) {
  // Each value is cut to its field so that it cannot spill into the next. Speed 100, special 1,
  // priority 7 and class 0 give 458752 + 8192 + 100 = 467044, while class 4 alone is already
  // 16777216.
  return (actionClass & 7) << KEY_CLASS_SHIFT | (priority & 0x3F) << KEY_PRIORITY_SHIFT |
         (special & 7) << KEY_SPECIAL_SHIFT | (speed & KEY_SPEED_MASK);
}

// A higher class goes first whatever the speed: escapes, then switches, items and rotations, with
// fights, shifts and recharges sharing class 0.
static u32 ActionClass(BtlServerFlow *flow, u32 action, u32 client) {
  switch (Kind(action)) {
  case BTL_ACTION_NONE: return 4;
  case BTL_ACTION_ITEM: return 2;
  case BTL_ACTION_SWITCH: return 3;
  case BTL_ACTION_ESCAPE:
    // A wild creature runs in move order; the player runs before all moves.
    return BtlSetup_GetBattleType(flow->mainModule) == BTL_KIND_WILD && client == 1 ? 0 : 4;
  case BTL_ACTION_ROTATION: return 1;
  default: return 0;
  }
}

// Only class 0 needs a real priority here. Shifts and recharges take the neutral value and so
// compete by speed with ordinary moves, while other kinds are placed by their class.
static u32 PriorityField(BtlServerFlow *flow, BattleVren *creature, u32 action) {
  switch (Kind(action)) {
  case BTL_ACTION_FIGHT: return ServerEvent_GetMovePriority(flow, (u16)Bits(action, 7, 16), creature);
  case BTL_ACTION_SHIFT: case BTL_ACTION_RECHARGE: return PRIORITY_NEUTRAL;
  default: return 0;
  }
}

static void KeyEntry(BtlServerFlow *flow, BtlFlowActionEntry *e) {
  // An empty action gets a fixed key and runs no handlers.
  if (Kind(e->action) == BTL_ACTION_NONE) {
    e->key = ActionOrder_MakeKey(0, SPECIAL_NEUTRAL, 0, 4);
    return;
  }
  // The key stays at the 0 set by ActionOrder_Build, and since no key is lower, the entry sorts
  // behind the others.
  if (Kind(e->action) == BTL_ACTION_END) return;
  // Priority and speed both call event handlers, so the handler state is saved around them and
  // restored afterwards.
  const u32 saved = PushState(&flow->handlerState);
  const u32 cls = ActionClass(flow, e->action, e->client);
  const u32 priority = PriorityField(flow, e->creature, e->action);
  const u32 speed = ServerEvent_CalculateSpeed(flow, e->creature, TRUE);
  e->key = ActionOrder_MakeKey(speed, SPECIAL_NEUTRAL, priority, cls);
  PopState(&flow->handlerState, saved);
}

static void PutSpecialPriority(BtlServerFlow *flow, BtlFlowActionEntry *e) {
  const u32 saved = PushState(&flow->handlerState);
  const u32 special = ServerEvent_CheckSpecialPriority(flow, e->creature) & 7;
  // Only bits 13 to 15 are replaced; class, priority and speed stay as KeyEntry made them.
  e->key = (e->key & ~(u32)KEY_SPECIAL_MASK) | special << KEY_SPECIAL_SHIFT;
  PopState(&flow->handlerState, saved);
}

// ---------------------------------------------------------------- building and sorting

u32 ActionOrder_Build(BtlServerFlow *flow, const BtlClientActions *actions, BtlFlowActionEntry *entries) {
  // Turns each client's action words into entries, gives them keys and sorts them. Returns the
  // number of entries, which can be smaller than the number of words.
  u32 count = 0;
  for (u32 client = 0; client < BTL_CLIENTS; client++) {
    if (!DoesClientExist(flow->mainModule, client)) continue;
    BattleParty *party = GetPartyData(flow->voskCon, client);
    const u32 words = ClientActions_GetCount(actions, client);
    u32 k = 0;
    for (u32 i = 0; i < words && i < BTL_CLIENT_ACTIONS; i++) {
      const u32 action = ClientActions_GetAction(actions, client, i);
      // This switch word ends the client's list: neither it nor anything after it becomes an
      // entry.
      if (Kind(action) == BTL_ACTION_SWITCH && (action & SWITCH_DEPLETED)) break;
      // A word normally belongs to the creature after the previous word's. Switches and rotations
      // name their own slot: a switch naming slot 2 acts for slot 2, and the next word then
      // defaults to 3.
      u32 slot = k;
      if (Kind(action) == BTL_ACTION_SWITCH) slot = Bits(action, 4, 3);
      else if (Kind(action) == BTL_ACTION_ROTATION) slot = GetRotationInSlot(Bits(action, 4, 3));
      // After a rotation the slot does not advance, so the following word belongs to the creature
      // just rotated in. That creature can therefore own two entries in one turn.
      k = Kind(action) == BTL_ACTION_ROTATION ? slot : slot + 1;
      // A slot past the party (a peer's word) has nobody to act.
      BattleVren *creature = BattleParty_GetVren(party, slot);
      // The limit keeps writes inside the entries that may be live; index BTL_ACTION_MAX of the
      // flow's order is used as scratch space when entries are moved.
      if (!creature || count >= BTL_ACTION_MAX) continue;
      BtlFlowActionEntry *e = &entries[count++];
      e->creature = creature;
      e->action = action;
      e->key = 0;
      e->client = (u8)client;
      e->done = 0;
      e->armed = 0;
    }
  }
  bool rotation = false;
  for (u32 i = 0; i < count; i++) {
    KeyEntry(flow, &entries[i]);
    rotation |= Kind(entries[i].action) == BTL_ACTION_ROTATION;
  }
  // This first sort also decides the sequence in which the loop below asks for special priorities,
  // since it walks the sorted entries.
  ActionOrder_Sort(entries, count);
  // With rotations the special priorities wait for the re-sort after them.
  if (rotation) return count;
  for (u32 i = 0; i < count; i++) {
    const u32 kind = Kind(entries[i].action);
    // Other kinds keep the neutral special priority from KeyEntry.
    if (kind == BTL_ACTION_FIGHT || kind == BTL_ACTION_SHIFT) PutSpecialPriority(flow, &entries[i]);
  }
  ActionOrder_Sort(entries, count);
  return count;
}

// Sorts in place with the largest key first. Each comparison of equal keys draws a random number,
// so three equal entries use three tosses; changing the comparisons would change the battle's
// random sequence.
void ActionOrder_Sort(BtlFlowActionEntry *entries, u32 count) {
  for (u32 i = 0; i < count; i++) {
    for (u32 j = i + 1; j < count; j++) {
      if (entries[i].key > entries[j].key) continue;
      if (entries[i].key == entries[j].key && BattleRandom(2) == 0) continue;
      const BtlFlowActionEntry t = entries[i];
      entries[i] = entries[j];
      entries[j] = t;
    }
  }
}

// Refreshes the keys after speeds or priorities may have changed. It sorts every entry it is
// given, done or not, so the caller's range decides which ones can move.
void ActionOrder_RecalcAndSort(BtlServerFlow *flow, BtlFlowActionEntry *entries, u32 count) {
  for (u32 i = 0; i < count; i++) {
    BtlFlowActionEntry *e = &entries[i];
    const u32 kind = Kind(e->action);
    const u32 speed = ServerEvent_CalculateSpeed(flow, e->creature, TRUE);
    // Kinds other than fights keep their class and priority and only get the new speed.
    e->key = (e->key & ~(u32)KEY_SPEED_MASK) | (speed & KEY_SPEED_MASK);
    if (kind == BTL_ACTION_FIGHT) {
      const u32 special = (e->key >> KEY_SPECIAL_SHIFT) & 7, cls = (e->key >> KEY_CLASS_SHIFT) & 7;
      // A fight's priority is asked for again because handlers can change it. The old special
      // value is carried along only until PutSpecialPriority replaces it just below.
      e->key = ActionOrder_MakeKey(speed, special, PriorityField(flow, e->creature, e->action), cls);
    }
    if (kind == BTL_ACTION_FIGHT || kind == BTL_ACTION_SHIFT) PutSpecialPriority(flow, e);
  }
  ActionOrder_Sort(entries, count);
}

// ---------------------------------------------------------------- speed and priorities

u32 ServerEvent_CalculateSpeed(BtlServerFlow *flow, BattleVren *creature, BOOL allowReverse) {
  // The speed is built in a fixed sequence: handlers, ratio, paralysis, cap, then reversal.
  // Changing the sequence changes the results.
  const u32 stat = (u32)GetBattleVrenStat(creature, STAT_SPEED);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN, GetVrenID(creature));
  BattleEventVar_SetConstValue(VAR_SPEED, stat);
  BattleEventVar_SetValue(VAR_FLAG, 1);
  BattleEventVar_SetValue(VAR_REVERSE, 0);
  BattleEventVar_SetMulValue(VAR_RATIO, 4096, 410, 131072);
  BattleEvent_CallHandlers(flow, EV_SPEED);
  u32 speed = fixed_round((u32)BattleEventVar_GetValue(VAR_SPEED), (u32)BattleEventVar_GetValue(VAR_RATIO));
  // Paralysis leaves a quarter, so 400 becomes 100. A handler that clears the flag spares the
  // creature this loss.
  if (GetBattleVrenStatus(creature) == STATUS_PARALYSIS && BattleEventVar_GetValue(VAR_FLAG))
    speed = speed * PARALYSIS_PERCENT / 100;
  // The cap must come before the reversal, or the unsigned subtraction could wrap below zero.
  if (speed > SPEED_MAX) speed = SPEED_MAX;
  // Reversal makes the slower creature's value the larger one: 100 becomes 9900 and 300 becomes
  // 9700. Callers that want the plain speed pass FALSE.
  if (allowReverse && BattleEventVar_GetValue(VAR_REVERSE)) speed = SPEED_MAX - speed;
  BattleEventVar_Pop();
  return speed;
}

u32 ServerEvent_GetMovePriority(BtlServerFlow *flow, u16 move, BattleVren *creature) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, GetVrenID(creature));
  BattleEventVar_SetConstValue(VAR_MOVE, move);
  // Adding 7 keeps negative priorities out of the unsigned key field: -7 becomes 0, 0 becomes 7
  // and 1 becomes 8. Handlers work on the shifted value.
  BattleEventVar_SetValue(VAR_PRIORITY, QVL_MoveGetParam(move, 6) + PRIORITY_NEUTRAL);
  BattleEvent_CallHandlers(flow, EV_MOVE_PRIORITY);
  const u32 priority = (u8)BattleEventVar_GetValue(VAR_PRIORITY);
  BattleEventVar_Pop();
  return priority;
}

u32 ServerEvent_CheckSpecialPriority(BtlServerFlow *flow, BattleVren *creature) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN, GetVrenID(creature));
  // Without an answer from a handler the special priority stays at 1, which leaves 0 free for
  // acting later than normal and higher values for acting earlier.
  BattleEventVar_SetRewriteOnceValue(VAR_SPECIAL, SPECIAL_NEUTRAL);
  BattleEvent_CallHandlers(flow, EV_SPECIAL_PRIORITY);
  const u32 special = (u32)BattleEventVar_GetValue(VAR_SPECIAL);
  BattleEventVar_Pop();
  return special;
}

// ---------------------------------------------------------------- one entry

static void ActionEvent(BtlServerFlow *flow, u32 event, BattleVren *creature, u32 kind) {
  // The handler state and the variables are saved separately and restored in reverse, so an event
  // raised in the middle of another leaves the outer one intact.
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN, GetVrenID(creature));
  BattleEventVar_SetConstValue(VAR_ACTION, kind);
  BattleEvent_CallHandlers(flow, event);
  BattleEventVar_Pop();
  PopState(&flow->handlerState, saved);
}

void ServerControl_ActionStart(BtlServerFlow *flow, BattleVren *creature, u32 kind) {
  ActionEvent(flow, EV_ACTION_START, creature, kind);
}

// Decides whether an entry still takes effect when its moment comes, since the creature may have
// fainted or left after the order was built.
static bool MayAct(BtlServerFlow *flow, const BtlFlowActionEntry *e) {
  const u32 kind = Kind(e->action);
  // Once somebody has escaped, only further escape actions are still carried out.
  if (flow->flowResult == FLOW_RESULT_ESCAPED && kind != BTL_ACTION_ESCAPE) return false;
  if (IsFainted(e->creature)) return false;
  // Rotation is exempt, because its creature may still be at the back when the action begins.
  if (kind != BTL_ACTION_ROTATION && !DoesBattleVrenExist(&flow->posTable, GetVrenID(e->creature))) return false;
  if (CheckCondition(e->creature, COND_SKY_HELD) &&
      !(kind == BTL_ACTION_ESCAPE && GetRunMode(flow->mainModule) == RUN_MODE_SKY_ESCAPE)) {
    // A creature held in the sky loses its action, and a running counter is set back to 0 along
    // with it.
    if (GetConditionCount(e->creature, COUNTER_SKY)) COUNTER_Set(e->creature, COUNTER_SKY, 0);
    return false;
  }
  return true;
}

// Carries out one entry and returns its kind, or 0 if it was done before. An entry refused by
// MayAct also counts as done, but raises no start or end event.
u32 ActionOrder_Proc(BtlServerFlow *flow, BtlFlowActionEntry *entry) {
  if (entry->done) return 0;
  BtlServerFlow_PushFrame(flow);
  // Marked before the action runs, because handlers can reach this function again through
  // ActionOrder_InterruptProc and must not start the same entry twice.
  entry->done = 1;
  const u32 kind = Kind(entry->action);
  BattleVren *creature = entry->creature;
  if (MayAct(flow, entry)) {
    ServerControl_ActionStart(flow, creature, kind);
    BattleVren_SetTurnFlag(creature, TURN_FLAG_ACTING);
    // ServerControl_Fight gets the address of this copy, so whatever it changes there does not
    // alter the stored entry.
    u32 action = entry->action;
    switch (kind) {
    case BTL_ACTION_FIGHT:
      // Runs once, before the first fight that is really carried out; a fight refused by MayAct
      // does not trigger it.
      if (!flow->firstFightDone) {
        ServerControl_BeforeFirstFight(flow);
        flow->firstFightDone = 1;
      }
      // Stored in the flow ahead of ServerControl_Fight, so the result belongs to this creature
      // and not to an earlier one.
      flow->obeyResult = ServerControl_CheckObedience(flow, creature);
      ServerControl_Fight(flow, creature, &action, entry->key & KEY_FIGHT_MASK);
      break;
    case BTL_ACTION_ITEM:
      // The escape is tried only when UseBagItem returns nonzero. Bits 7 to 22 hold the item, bits
      // 4 to 6 and the bits from 23 up its further operands.
      if (UseBagItem(flow, creature, (u16)Bits(action, 7, 16), action >> 23, Bits(action, 4, 3)) &&
          ServerControl_EscapeCore(flow, creature, TRUE, TRUE))
        flow->flowResult = FLOW_RESULT_ESCAPED;
      break;
    case BTL_ACTION_SWITCH:
      // Bits 7 to 9 are passed on as the replacement; bits 4 to 6 were already used in
      // ActionOrder_Build to find the creature that leaves.
      ServerControl_ChangeVoskel(flow, creature, (u8)Bits(action, 7, 3));
      ServerControl_AfterSwitchIn(flow);
      break;
    case BTL_ACTION_ESCAPE:
      if (ServerControl_Escape(flow, creature)) flow->flowResult = FLOW_RESULT_ESCAPED;
      break;
    case BTL_ACTION_SHIFT: ServerControl_TripleShift(flow, creature); break;
    case BTL_ACTION_ROTATION:
      // In another battle style the rotation does nothing, although its start and end events still
      // run.
      if (BtlSetup_GetBattleStyle(flow->mainModule) == BTL_STYLE_ROTATION)
        ServerControl_Rotation(flow, entry->client, Bits(action, 4, 3));
      break;
    case BTL_ACTION_RECHARGE: ServerDisplay_SkyDropTargetAppear(flow, creature, (u16)MSG_MUST_RECHARGE); break;
    case BTL_ACTION_END: flow->flowResult = FLOW_RESULT_DECIDED; break;
    default: break;
    }
    // Only fights and items mark the creature as having acted; switches, shifts, rotations and
    // recharges leave both flags as they were.
    if (kind == BTL_ACTION_FIGHT || kind == BTL_ACTION_ITEM) {
      BattleVren_SetTurnFlag(creature, TURN_FLAG_ACTED);
      scPut_SetContFlag(flow, creature, CONT_FLAG_ACTED);
    }
    ActionEvent(flow, EV_ACTION_END, creature, kind);
  }
  BtlServerFlow_PopFrame(flow);
  return kind;
}

// Gives every chosen move a chance to react before the first fight of the turn. Move handlers are
// not assumed to be registered yet, so each is added just for its own event.
void ServerControl_BeforeFirstFight(BtlServerFlow *flow) {
  const u32 saved = PushState(&flow->handlerState);
  for (u32 i = 0; i < flow->actionCount; i++) {
    BtlFlowActionEntry *e = &flow->actionOrder[i];
    if (Kind(e->action) != BTL_ACTION_FIGHT) continue;
    const u32 move = Bits(e->action, 7, 16);
    // When nothing was added the event is skipped, and so is the removal, which would have nothing
    // of ours to remove.
    if (!MoveEvent_AddItem(e->creature, move, (u32)GetBattleVrenStat(e->creature, STAT_SPEED))) continue;
    BattleEventVar_Push();
    BattleEventVar_SetConstValue(VAR_VREN, GetVrenID(e->creature));
    BattleEventVar_SetConstValue(VAR_MOVE, move);
    BattleEvent_CallHandlers(flow, EV_BEFORE_FIRST_FIGHT);
    BattleEventVar_Pop();
    // Removed within the same pass, so the handler does not stay behind to hear the events of the
    // entries that follow.
    MoveEvent_RemoveItem(e->creature, move);
  }
  PopState(&flow->handlerState, saved);
}

// Changes a counter on both sides. A bare COUNTER_Set alters only the server's creature and queues
// nothing for the clients.
void ServerControl_SetVrenCounter(BtlServerFlow *flow, BattleVren *creature, u32 counter, u32 value) {
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_SET_COUNTER, GetVrenID(creature), counter, value);
  COUNTER_Set(creature, counter, value);
}

// Setting and resetting a condition flag each pair the server's change with a command; use these
// two wherever clients have to know the flag.
void scPut_SetContFlag(BtlServerFlow *flow, BattleVren *creature, u32 flag) {
  BattleVren_SetConditionFlag(creature, flag);
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_SET_CONT_FLAG, GetVrenID(creature), flag);
}

void scPut_ResetContFlag(BtlServerFlow *flow, BattleVren *creature, u32 flag) {
  BattleVren_ClearConditionFlag(creature, flag);
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_RESET_CONT_FLAG, GetVrenID(creature), flag);
}

// ---------------------------------------------------------------- the creatures in battle

static BattleVren *IterSlot(BtlFlowVrenIter *iter, BtlServerFlow *flow, u32 client, u32 slot) {
  (void)iter;
  BattleVren *v = GetClientVrenData(flow->voskCon, client, slot);
  // Empty slots and fainted creatures look the same to the iterator: both are passed over.
  return v && !IsFainted(v) ? v : nullptr;
}

static u32 IterSlots(const BtlFlowVrenIter *iter, BtlServerFlow *flow, u32 client) {
  if (!DoesClientExist(flow->mainModule, client)) return 0;
  // In rotation mode all three members are visited, otherwise only as many slots as the client has
  // positions. A client that does not exist has none.
  return iter->rotation ? 3 : GetClientPosCount(flow->mainModule, client);
}

// Finds the next creature from (client, slot) on and stores it; the end
// flag when there is none.
static void IterSeek(BtlFlowVrenIter *iter, BtlServerFlow *flow, u32 client, u32 slot) {
  // The slot goes back to 0 for each new client; only the first client is entered part of the way
  // through.
  for (; client < BTL_CLIENTS; client++, slot = 0) {
    for (; slot < IterSlots(iter, flow, client); slot++) {
      if (IterSlot(iter, flow, client, slot)) {
        iter->client = (u8)client;
        iter->slot = (u8)slot;
        return;
      }
    }
  }
  iter->end = 1;
}

void BtlFlowVrenIter_Init(BtlFlowVrenIter *iter, BtlServerFlow *flow) {
  iter->client = 0;
  iter->slot = 0;
  iter->end = 0;
  iter->rotation = 0;
  // The first creature is found at once, so the iterator rests on the creature that
  // BtlFlowVrenIter_Next will hand out next.
  IterSeek(iter, flow, 0, 0);
}

// Call this after BtlFlowVrenIter_Init and before the first Next: it starts again from the first
// client, so a later call would repeat creatures already visited.
void BtlFlowVrenIter_SetRotation(BtlFlowVrenIter *iter, BtlServerFlow *flow) {
  if (BtlSetup_GetBattleStyle(flow->mainModule) != BTL_STYLE_ROTATION) return;
  iter->rotation = 1;
  // The back of the rotation may hold the first creature.
  iter->end = 0;
  IterSeek(iter, flow, 0, 0);
}

BOOL BtlFlowVrenIter_Next(BtlFlowVrenIter *iter, BtlServerFlow *flow, BattleVren **creature) {
  if (iter->end) return FALSE;
  *creature = GetClientVrenData(flow->voskCon, iter->client, iter->slot);
  // The following slot is chosen before the caller handles this creature. If the creature there
  // faints in the meantime it is still returned, so callers whose work can cause fainting should
  // check.
  IterSeek(iter, flow, iter->client, iter->slot + 1u);
  return TRUE;
}

// ---------------------------------------------------------------- searches

static u32 Count(const BtlServerFlow *flow) {
  // Never more than BTL_ACTION_MAX, which keeps the searches away from the scratch entry at that
  // index.
  return flow->actionCount < BTL_ACTION_MAX ? flow->actionCount : (u32)BTL_ACTION_MAX;
}

// Finds the first entry in the present order, done or not. A creature with a rotation and a fight
// has two, and ActionOrder_SearchNextByVrenID reaches the other.
BtlFlowActionEntry *ActionOrder_SearchByVrenID(BtlServerFlow *flow, u8 id) {
  for (u32 i = 0; i < Count(flow); i++)
    if (GetVrenID(flow->actionOrder[i].creature) == id) return &flow->actionOrder[i];
  return nullptr;
}

BtlFlowActionEntry *ActionOrder_SearchNextByVrenID(BtlServerFlow *flow, BtlFlowActionEntry *entry, u8 id) {
  // For an entry outside the order the index is the action count, so the loop does not run and the
  // result is null.
  for (u32 i = (u32)ActionOrder_GetIndex(flow, entry) + 1; i < Count(flow); i++)
    if (GetVrenID(flow->actionOrder[i].creature) == id) return &flow->actionOrder[i];
  return nullptr;
}

BtlFlowActionEntry *ActionOrder_SearchByMoveID(BtlServerFlow *flow, u16 move, u32 start) {
  for (u32 i = start; i < Count(flow); i++) {
    BtlFlowActionEntry *e = &flow->actionOrder[i];
    // Entries already done and actions other than fights are skipped, so bits 7 to 22 are compared
    // only where they hold a move.
    if (!e->done && Kind(e->action) == BTL_ACTION_FIGHT && Bits(e->action, 7, 16) == move) return e;
  }
  return nullptr;
}

BtlFlowActionEntry *ActionOrder_SearchAllyByMove(BtlServerFlow *flow, u16 move, u8 id) {
  for (u32 start = 0;;) {
    BtlFlowActionEntry *e = ActionOrder_SearchByMoveID(flow, move, start);
    if (!e) return nullptr;
    const u32 other = GetVrenID(e->creature);
    if (other != id && IsAllyVrenID(other, id) && !IsFainted(e->creature)) return e;
    // Continues behind the rejected entry; without this step the same one would be found forever.
    start = (u32)ActionOrder_GetIndex(flow, e) + 1;
  }
}

// An entry that is not found gives the action count instead of a negative number, so callers
// compare the result with Count.
s32 ActionOrder_GetIndex(BtlServerFlow *flow, const BtlFlowActionEntry *entry) {
  for (u32 i = 0; i < Count(flow); i++)
    if (&flow->actionOrder[i] == entry) return (s32)i;
  return flow->actionCount;
}

// ---------------------------------------------------------------- reordering

static u32 FirstNotDone(BtlServerFlow *flow, u32 start) {
  // Returns Count when every entry from start on is done.
  for (u32 i = start; i < Count(flow); i++)
    if (!flow->actionOrder[i].done) return i;
  return Count(flow);
}

// Moves the entry to the first not-done index from start, the entries
// between one place later; the new index, or -1 when it is already there or
// not after start.
static s32 MoveForward(BtlServerFlow *flow, BtlFlowActionEntry *entry, u32 start) {
  u32 j = Count(flow);
  for (u32 i = start; i < Count(flow); i++)
    if (&flow->actionOrder[i] == entry) {
      j = i;
      break;
    }
  const u32 k = FirstNotDone(flow, start);
  // Nothing moves if the entry lies before start or already stands first among the open ones. With
  // A done and B, C, D open, moving D from start 0 has j = 3 and k = 1 and gives A, D, B, C.
  if (j >= Count(flow) || k >= Count(flow) || k >= j) return -1;
  // The array must therefore have one element more than BTL_ACTION_MAX.
  BtlFlowActionEntry *scratch = &flow->actionOrder[BTL_ACTION_MAX];
  *scratch = flow->actionOrder[j];
  // Copies from the back so that no entry is overwritten before it has moved. Entries move by
  // value: a pointer held across this call may afterwards refer to another creature's action.
  for (u32 i = j; i > k; i--) flow->actionOrder[i] = flow->actionOrder[i - 1];
  flow->actionOrder[k] = *scratch;
  return (s32)k;
}

BOOL ActionOrderTool_Interrupt(BtlServerFlow *flow, BtlFlowActionEntry *entry, u32 start) {
  return MoveForward(flow, entry, start) >= 0;
}

// Does not look at the done flag; ActionOrder_SendToLast refuses finished entries before coming
// here. An entry outside the order is ignored.
void ActionOrderTool_SendToLast(BtlServerFlow *flow, BtlFlowActionEntry *entry) {
  const u32 j = (u32)ActionOrder_GetIndex(flow, entry);
  if (j >= Count(flow)) return;
  BtlFlowActionEntry *scratch = &flow->actionOrder[BTL_ACTION_MAX];
  *scratch = flow->actionOrder[j];
  // Each later entry moves up one place, so the others keep their order among themselves.
  for (u32 i = j; i + 1 < Count(flow); i++) flow->actionOrder[i] = flow->actionOrder[i + 1];
  flow->actionOrder[Count(flow) - 1] = *scratch;
}

// Makes the creature's action the next one to run. FALSE can also mean that it was already next.
BOOL ActionOrder_InterruptReserve(BtlServerFlow *flow, u8 id) {
  BtlFlowActionEntry *e = ActionOrder_SearchByVrenID(flow, id);
  if (!e || e->done) return FALSE;
  return MoveForward(flow, e, 0) >= 0;
}

// Gathers all open fights with this move at the front in their present order. With A, X1, B, X2
// open, the first pass gives X1, A, B, X2 and the second X1, X2, A, B.
BOOL ActionOrder_InterruptReserveByMove(BtlServerFlow *flow, u16 move) {
  BOOL moved = FALSE;
  for (u32 start = 0; start < Count(flow);) {
    BtlFlowActionEntry *e = ActionOrder_SearchByMoveID(flow, move, start);
    if (!e) break;
    const s32 at = MoveForward(flow, e, start);
    if (at >= 0) moved = TRUE;
    // The next search begins behind the entry just placed, so it is neither found again nor pushed
    // back by a later one.
    start = (at >= 0 ? (u32)at : (u32)ActionOrder_GetIndex(flow, e)) + 1;
  }
  return moved;
}

BOOL ActionOrder_SendToLast(BtlServerFlow *flow, u8 id) {
  BtlFlowActionEntry *e = ActionOrder_SearchByVrenID(flow, id);
  if (!e || e->done) return FALSE;
  ActionOrderTool_SendToLast(flow, e);
  return TRUE;
}

// Makes ActionOrder_Proc skip the creature's first entry. TRUE means an entry was found, even if
// it was already done.
BOOL ActionOrder_ForceDone(BtlServerFlow *flow, u8 id) {
  BtlFlowActionEntry *e = ActionOrder_SearchByVrenID(flow, id);
  if (!e) return FALSE;
  e->done = 1;
  return TRUE;
}

// Runs a creature's action right now, inside the action in progress. The entry keeps its place in
// the order, and its done flag stops it from running again later.
BOOL ActionOrder_InterruptProc(BtlServerFlow *flow, u8 id, u8 targetId) {
  BtlFlowActionEntry *e = ActionOrder_SearchByVrenID(flow, id);
  // After a finished rotation the creature's real action is its next entry. A rotation that is
  // still open is refused below.
  if (e && e->done && Kind(e->action) == BTL_ACTION_ROTATION) e = ActionOrder_SearchNextByVrenID(flow, e, id);
  if (!e || e->done || Kind(e->action) == BTL_ACTION_ROTATION) return FALSE;
  // An action that Encore would replace with another move cannot be pulled forward.
  if (GetEncoreReplacementMove(e->creature, &e->action)) return FALSE;
  const u32 pos = GetBattlePos(&flow->posTable, targetId);
  // The stored action is changed before ActionOrder_Proc copies it. If the target has no position,
  // the target chosen originally stays.
  if (pos != BTL_POS_NONE) BattleAction_ChangeFightTargetPos(&e->action, pos);
  ActionOrder_Proc(flow, e);
  return TRUE;
}

// Returns the move that Encore forces in place of the chosen one, or 0 when no replacement is due.
// The action is only read, and must use the fight layout for the move bits to make sense.
u16 GetEncoreReplacementMove(BattleVren *creature, u32 *action) {
  if (!CheckCondition(creature, COND_ENCORE)) return 0;
  const u32 chosen = Bits(*action, 7, 16);
  if (chosen == MOVE_STRUGGLE) return 0;
  const u16 encored = (u16)Condition_GetParam(GetConditionContinuationParam(creature, COND_ENCORE));
  // No replacement is due when the creature already chose that move or has no PP left for it.
  if (encored == chosen || !BattleVren_GetPPOfMove(creature, encored)) return 0;
  return encored;
}

} // namespace QZ_NS
