// Least forms of the server flow's operations beyond its own turn loop, and of
// the battle services the flow relies on, one per operation. Each does the
// least that lets a turn run: actions in client order, a move hit as the base
// damage, no conditions, no handlers. Its own unit's definition replaces the
// entry here.

#include <cstdarg>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
enum : u32 { PV_MOVE = 54, PV_PP = 58, PV_LEVEL = 158, PV_HP = 160, PV_STATS = 161 };

u32 PartyParam(const BattleVren *creature, u32 param) {
  PartyVsk *source = GetSrcData(creature);
  return source ? VoskParty_GetParam(source, param, nullptr) : 0;
}
void SetPartyParam(BattleVren *creature, u32 param, u32 value) {
  PartyVsk *source = GetSrcData(creature);
  if (source) VoskParty_SetParam(source, param, &value);
}
BattleVren *FrontVren(BtlServerFlow *flow, u32 pos) {
  u8 id = GetExistVoskID(&flow->posTable, pos);
  return id == BTL_VREN_NONE ? nullptr : GetVoskParam(flow->voskCon, id);
}
} // namespace

// ---------------------------------------------------------------- switching, positions and fainting

// Stand in for the switch-in: party member partyIndex goes to front slot slot.
void ServerControl_SwitchInCore(BtlServerFlow *flow, u8 client, u8 slot, u8 partyIndex) {
  BattleParty *party = GetPartyData(flow->voskCon, client);
  if (!party || slot >= party->count || partyIndex >= party->count) return;
  BattleVren *in = party->members[partyIndex];
  party->members[partyIndex] = party->members[slot];
  party->members[slot] = in;
  u32 pos = GetClientBattlePos(flow->mainModule, client, slot);
  if (pos < BTL_POSITIONS) BtlPosVosk_SetVren(&flow->posTable, pos, GetVrenID(in), flow->voskCon);
}
// Stand in for the switch-in with its command 61.
void ServerControl_SwitchInFillSlot(BtlServerFlow *flow, u8 client, u8 slot, u8 partyIndex, u8 flag) {
  ServerControl_SwitchInCore(flow, client, slot, partyIndex);
  BtlServerCmdQueue_Put(flow->cmdQueue, 61, client, slot, partyIndex, flag);
}
// Stand in for the member-in events: no handler acts.
BOOL ServerControl_AfterSwitchIn(BtlServerFlow *) { return FALSE; }
// Stand in for a trainer's switch: the new member takes the leaving one's slot.
void ServerControl_ChangeVoskel(BtlServerFlow *flow, BattleVren *creature, u8 partyIndex) {
  u8 id = GetVrenID(creature);
  u32 client = VrenIDToClientID(id);
  s32 slot = VoskCon_FindClientVrenIndex(flow->voskCon, client, id);
  if (slot < 0) return;
  BtlPosVosk_RemoveVren(&flow->posTable, id);
  ServerControl_SwitchInFillSlot(flow, (u8)client, (u8)slot, partyIndex, 1);
}
// Stand in for the triple battle's shift: no triple battle shifts.
BOOL ServerControl_TripleBattleShiftToCenter(BtlServerFlow *) { return FALSE; }
// Stand in for the rotation-in event: nothing.
void ServerControl_RotationIn(BtlServerFlow *) {}
// Stand in for the faint check: a fainted creature is recorded once and leaves its position.
BOOL ServerControl_CheckFainted(BtlServerFlow *flow, BattleVren *creature) {
  u8 id = GetVrenID(creature);
  if (id >= BTL_VRENS || !IsFainted(creature) || flow->faintHandled[id]) return FALSE;
  flow->faintHandled[id] = 1;
  BtlServerCmdQueue_Put(flow->cmdQueue, 67, id, 1);
  BtlFaintRec_Add(&flow->faintRec, id);
  BtlPosVosk_RemoveVren(&flow->posTable, id);
  return TRUE;
}

// ---------------------------------------------------------------- action order

// Stand in for the key: class, priority, special priority and speed.
u32 ActionOrder_MakeKey(u32 speed, u32 special, u32 priority, u32 actionClass) {
  return (actionClass & 7) << 22 | (priority & 0x3F) << 16 | (special & 7) << 13 | (speed & 0x1FFF);
}
// Stand in for the order: the clients' actions in client order.
u32 ActionOrder_Build(BtlServerFlow *flow, const BtlClientActions *actions, BtlFlowActionEntry *entries) {
  u32 n = 0;
  for (u32 client = 0; client < BTL_CLIENTS; ++client) {
    u32 count = ClientActions_GetCount(actions, client);
    for (u32 i = 0; i < count && n < BTL_ACTION_MAX; ++i) {
      u32 word = ClientActions_GetAction(actions, client, i);
      if (BattleAction_GetAction(word) == BTL_ACTION_END) continue;
      BattleVren *creature = FrontVren(flow, GetClientBattlePos(flow->mainModule, client, i));
      if (!creature) continue;
      BtlFlowActionEntry &e = entries[n++];
      e = {};
      e.creature = creature;
      e.action = word;
      e.client = (u8)client;
      e.key = ActionOrder_MakeKey(0, 1, 0, 3 - (client & 3));
    }
  }
  return n;
}
// Stand in for the re-sort: the order stays.
void ActionOrder_RecalcAndSort(BtlServerFlow *, BtlFlowActionEntry *, u32) {}
// Stand in for processing one entry: fights, switches and escapes, in a frame of their own.
u32 ActionOrder_Proc(BtlServerFlow *flow, BtlFlowActionEntry *entry) {
  if (entry->done) return 0;
  entry->done = 1;
  u32 kind = BattleAction_GetAction(entry->action);
  if (flow->flowResult == FLOW_RESULT_ESCAPED && kind != BTL_ACTION_ESCAPE) return kind;
  if (kind != BTL_ACTION_SWITCH && kind != BTL_ACTION_ESCAPE && IsFainted(entry->creature)) return kind;
  BtlServerFlow_PushFrame(flow);
  switch (kind) {
  case BTL_ACTION_FIGHT: ServerControl_Fight(flow, entry->creature, &entry->action, entry->key & 0x3FFFFF); break;
  case BTL_ACTION_SWITCH:
    if (!BattleAction_IsChangeDeplete(entry->action))
      ServerControl_ChangeVoskel(flow, entry->creature, (u8)(entry->action >> 7 & 7));
    break;
  case BTL_ACTION_ESCAPE: ServerControl_Escape(flow, entry->creature); break;
  default: break;
  }
  BtlServerFlow_PopFrame(flow);
  return kind;
}
// Stand in for the creature iterator: every creature at a position, in position order.
void BtlFlowVrenIter_Init(BtlFlowVrenIter *iter, BtlServerFlow *) { *iter = {}; }
BOOL BtlFlowVrenIter_Next(BtlFlowVrenIter *iter, BtlServerFlow *flow, BattleVren **creature) {
  while (iter->slot < BTL_POSITIONS) {
    BattleVren *v = FrontVren(flow, iter->slot++);
    if (v) {
      *creature = v;
      return TRUE;
    }
  }
  iter->end = 1;
  return FALSE;
}

// Stand in for the frames: only the depth is kept.
void BtlServerFlow_PushFrame(BtlServerFlow *flow) {
  if (flow->frameDepth < BTL_FRAME_DEPTH_MAX) ++flow->frameDepth;
}
void BtlServerFlow_PopFrame(BtlServerFlow *flow) {
  if (flow->frameDepth > 0) --flow->frameDepth;
}
// Stand in for the server's action record: counts and words as stored.
u32 ClientActions_GetCount(const BtlClientActions *actions, u32 client) {
  return client < BTL_CLIENTS ? actions->counts[client] : 0;
}
u32 ClientActions_GetAction(const BtlClientActions *actions, u32 client, u32 index) {
  return client < BTL_CLIENTS && index < BTL_CLIENT_ACTIONS ? actions->words[client][index] : 0;
}

// ---------------------------------------------------------------- escape

// Stand in for an escape: it always succeeds.
BOOL ServerControl_Escape(BtlServerFlow *flow, BattleVren *creature) {
  u8 client = (u8)VrenIDToClientID(GetVrenID(creature));
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, 90, 79, BTL_MSG_END);
  BtlClientIDList_Add(&flow->escapedClients, client);
  flow->flowResult = FLOW_RESULT_ESCAPED;
  return TRUE;
}
// Stand in for the run question's escape: the player's first creature escapes.
BOOL BtlServerFlow_TryEscape(BtlServerFlow *flow) {
  BtlServerCmdQueue_Reset(flow->cmdQueue);
  BattleVren *first = GetClientVrenData(flow->voskCon, GetPlayerClientID(flow->mainModule), 0);
  return first && ServerControl_Escape(flow, first);
}

// ---------------------------------------------------------------- the move sequence

// Stand in for a fight: the move's announcement, its PP, and for a damaging
// move one hit of the base damage on the chosen position's creature, else the
// first foe.
void ServerControl_Fight(BtlServerFlow *flow, BattleVren *creature, u32 *action, u32) {
  u16 move = BattleAction_GetFightMove(*action);
  u8 user = GetVrenID(creature);
  BtlServerCmdQueue_Put(flow->cmdQueue, 89, user, move);
  u32 slot = BattleVren_FindMoveSlot(creature, move);
  if (slot < 4) Move_DecrementPP(creature, slot, 1);
  MoveParam param;
  ServerEvent_GetMoveParam(flow, move, creature, &param);
  if (param.category == 0) return;
  BattleVren *target = FrontVren(flow, *action >> 4 & 7);
  if (!target || IsAllyVrenID(user, GetVrenID(target)) || IsFainted(target)) {
    target = nullptr;
    for (u32 pos = 0; pos < BTL_POSITIONS && !target; ++pos) {
      BattleVren *v = FrontVren(flow, pos);
      if (v && !IsAllyVrenID(user, GetVrenID(v)) && !IsFainted(v)) target = v;
    }
  }
  if (!target) return;
  u16 damage = 0;
  ServerEvent_CalcDamage(flow, creature, target, &param, 3, 4096, FALSE, FALSE, &damage);
  ServerDisplay_DecreaseHP(flow, target, ClampDamageToHP(target, damage));
  ServerControl_CheckFainted(flow, target);
}
// Stand in for the move parameters: the move data's own.
void ServerEvent_GetMoveParam(BtlServerFlow *, u16 move, BattleVren *, MoveParam *param) {
  *param = {};
  param->move = move;
  param->chosenMove = move;
  param->type = (u8)QVL_MoveGetType(move);
  param->category = QVL_MoveGetCategory(move);
  param->targetKind = QVL_MoveGetParam(move, 27);
}

// ---------------------------------------------------------------- what damage asks of the other steps

// Stand in for the match-up check: the battle goes on.
BOOL ServerControl_CheckMatchup(BtlServerFlow *) { return FALSE; }
// Stand in for the guaranteed hit: none.
BOOL IsGuaranteedHit(BtlServerFlow *, BattleVren *, BattleVren *) { return FALSE; }
// Stand in for the accuracy check: every move hits.
BOOL ServerEvent_CheckHit(BtlServerFlow *, BattleVren *, BattleVren *, const MoveParam *) { return TRUE; }
// Stand in for the effectiveness counter: nothing is counted.
void BtlServerFlow_CountEffectiveness(u16 *, BtlServerFlow *, BattleVren *, BattleVren *, u32) {}
// Stand in for a handler's message: a standard message or one about a creature, by the record's kind.
void BattleHandler_SetString(BtlServerFlow *flow, const BtlHandlerString *string) {
  const u32 kind = string->kind & 0xFF, count = (string->kind >> 8 & 0x7F) < 9 ? (string->kind >> 8 & 0x7F) : 9;
  if (kind != 1 && kind != 2) return;
  BtlServerCmdQueue *q = flow->cmdQueue;
  const u32 command = kind == 1 ? 90 : 91, id = (u16)string->id;
  switch (count) {
  case 0: BtlServerCmdQueue_PutMsg(q, command, id, BTL_MSG_END); break;
  case 1: BtlServerCmdQueue_PutMsg(q, command, id, string->args[0], BTL_MSG_END); break;
  case 2: BtlServerCmdQueue_PutMsg(q, command, id, string->args[0], string->args[1], BTL_MSG_END); break;
  default:
    BtlServerCmdQueue_PutMsg(q, command, id, string->args[0], string->args[1], string->args[2], BTL_MSG_END);
    break;
  }
}
// Stand in for clearing a handler's message: the whole record zeroed.
void BattleHandler_StrClear(BtlHandlerString *string) { std::memset(string, 0, sizeof(*string)); }
// Stand in for the added condition of a move: none.
u32 ServerEvent_CheckMoveAddCondition(BtlServerFlow *, u16, BattleVren *, BattleVren *, u32 *parameter) {
  *parameter = 0;
  return 0;
}
// Stand in for a move's condition: none is added.
BOOL ServerControl_MoveConditionCore(BtlServerFlow *, BattleVren *, BattleVren *, u16, u32, u32, BOOL) { return FALSE; }
// Stand in for the stat change's chance: it never comes.
BOOL ServerEvent_RollStatDropEffectChance(BtlServerFlow *, const MoveParam *, BattleVren *, BattleVren *) {
  return FALSE;
}
// Stand in for a move's stat changes: none.
BOOL ServerControl_ApplyMoveStatChanges(BtlServerFlow *, const MoveParam *, BattleVren *, BattleVren *, BOOL) {
  return FALSE;
}
// Stand in for a status cure: no status is kept to cure.
void ServerControl_CureStatus(BtlServerFlow *, BattleVren *, u32, BOOL) {}

// ---------------------------------------------------------------- weather and turn end

// Stand in for the weather check: no weather changes.
BOOL ServerControl_ChangeWeatherCheck(BtlServerFlow *, u32, u32) { return FALSE; }
// Stand in for the weather change: command 63 only.
void ServerControl_ChangeWeatherCore(BtlServerFlow *flow, u32 weather, u32 turns) {
  BtlServerCmdQueue_Put(flow->cmdQueue, 63, weather, turns);
}
// Stand in for the speed order: every creature at a position, in position order.
void StoreBattleVrensSpeedOrder(BtlServerFlow *flow, BtlVrenSet *set) {
  BtlVrenSet_Clear(set);
  BtlFlowVrenIter iter;
  BtlFlowVrenIter_Init(&iter, flow);
  BattleVren *v = nullptr;
  while (BtlFlowVrenIter_Next(&iter, flow, &v)) BtlVrenSet_Add(set, v);
}
// Stand in for the support heal: none.
void ServerControl_CommPlayerSupportHeal(BtlServerFlow *) {}
// Stand in for the turn-end checks: nothing acts, nothing pauses.
BOOL ServerControl_TurnCheckWeather(BtlServerFlow *, BtlVrenSet *) { return FALSE; }
BOOL ServerControl_TurnCheckEvent(BtlServerFlow *, BtlVrenSet *, u32) { return FALSE; }
BOOL ServerControl_TurnCheckConditions(BtlServerFlow *, BtlVrenSet *) { return FALSE; }
void ServerControl_TurnCheckSideEffects(BtlServerFlow *) {}
void ServerControl_TurnCheckFieldEffects(BtlServerFlow *) {}
// Stand in for the position of a creature id: the position table's.
u32 BtlServerFlow_VrenIDToPos(BtlServerFlow *flow, u8 id) { return GetBattlePos(&flow->posTable, id); }

// ---------------------------------------------------------------- experience

// Stand in for experience: nobody gains any.
BOOL ServerControl_GainExpFromFainted(BtlServerFlow *, BattleVren *) { return FALSE; }

// ---------------------------------------------------------------- the command queue

// Argument formats by command: bits 0-3 the count, then two bits per argument
// (0 one byte, 1 two bytes, 2 four bytes).
QZ_MACHDATA static u16 sArgFormats[128];
QZ_ASSET(QZ_GAME_CODE, "btl_server_cmd_queue_sArgFormats", sArgFormats, "u16")

namespace {
void PutBytes(BtlServerCmdQueue *queue, u32 value, u32 width) {
  if (queue->length + width > BTL_SVCMD_QUEUE_SIZE) return;
  for (u32 i = 0; i < width; ++i) queue->buffer[queue->length++] = (u8)(value >> (8 * i));
}
u32 ArgWidth(u32 format, u32 i) {
  static const u8 kWidths[4] = {1, 2, 4, 4};
  return kWidths[format >> (4 + 2 * i) & 3];
}
} // namespace

// Stand in for the queue: empty.
void BtlServerCmdQueue_Init(BtlServerCmdQueue *queue) { queue->length = 0; }
void BtlServerCmdQueue_Reset(BtlServerCmdQueue *queue) { queue->length = 0; }
// Stand in for the argument count of a command: its format's.
u32 BtlServerCmd_GetArgCount(u32 command) { return command < 128 ? sArgFormats[command] & 0xF : 0; }
// Stand in for a command: its byte, then its arguments packed by its format.
void BtlServerCmdQueue_Put(BtlServerCmdQueue *queue, u32 command, ...) {
  u32 format = command < 128 ? sArgFormats[command] : 0;
  u32 argc = format & 0xF;
  if (argc > 6) argc = 6;
  PutBytes(queue, command, 1);
  va_list ap;
  va_start(ap, command);
  for (u32 i = 0; i < argc; ++i) PutBytes(queue, va_arg(ap, u32), ArgWidth(format, i));
  va_end(ap);
}
// Stand in for a message: the command, a 16-bit message id (92: and a sound
// id), then 32-bit arguments up to and including the terminator.
void BtlServerCmdQueue_PutMsg(BtlServerCmdQueue *queue, u32 command, u32 message, ...) {
  PutBytes(queue, command, 1);
  PutBytes(queue, message, 2);
  va_list ap;
  va_start(ap, message);
  if (command == 92) PutBytes(queue, va_arg(ap, u32), 2);
  for (u32 i = 0; i < 16; ++i) {
    u32 arg = va_arg(ap, u32);
    PutBytes(queue, arg, 4);
    if (arg == BTL_MSG_END) break;
  }
  va_end(ap);
}
void BtlServerCmdQueue_PutByte(BtlServerCmdQueue *queue, u8 value) { PutBytes(queue, value, 1); }

// ---------------------------------------------------------------- creature sets

void BtlVrenSet_Clear(BtlVrenSet *set) { *set = {}; }
void BtlVrenSet_Add(BtlVrenSet *set, BattleVren *creature) {
  if (!creature || set->count >= BTL_SET_MAX) return;
  for (u32 i = 0; i < set->count; ++i)
    if (set->vrens[i] == creature) return;
  set->vrens[set->count++] = creature;
  if (set->count > set->countMax) set->countMax = set->count;
}
void BtlVrenSet_Remove(BtlVrenSet *set, BattleVren *creature) {
  for (u32 i = 0; i < set->count; ++i) {
    if (set->vrens[i] != creature) continue;
    for (u32 j = i + 1; j < set->count; ++j) {
      set->vrens[j - 1] = set->vrens[j];
      set->hpDamage[j - 1] = set->hpDamage[j];
      set->subDamage[j - 1] = set->subDamage[j];
      set->hitKind[j - 1] = set->hitKind[j];
    }
    --set->count;
    set->vrens[set->count] = nullptr;
    return;
  }
}
BattleVren *BtlVrenSet_Get(const BtlVrenSet *set, u32 index) { return index < set->count ? set->vrens[index] : nullptr; }
void BtlVrenSet_ResetIndex(BtlVrenSet *set) { set->index = 0; }
BattleVren *BtlVrenSet_GetNext(BtlVrenSet *set) { return set->index < set->count ? set->vrens[set->index++] : nullptr; }
u32 BtlVrenSet_GetCount(const BtlVrenSet *set) { return set->count; }
u32 BtlVrenSet_GetCountMax(const BtlVrenSet *set) { return set->countMax; }

// ---------------------------------------------------------------- the position table

void BtlPosVosk_Init(BtlPosTable *table, BtlMainWork *, VoskCon *) {
  std::memset(table, 0, sizeof(*table));
  std::memset(table->ids, BTL_VREN_NONE, sizeof(table->ids));
}
void BtlPosVosk_SetVren(BtlPosTable *table, u32 position, u8 id, VoskCon *) {
  if (position < BTL_POSITIONS) table->ids[position] = id;
}
void BtlPosVosk_RemoveVren(BtlPosTable *table, u8 id) {
  for (u8 &slot : table->ids)
    if (slot == id) slot = BTL_VREN_NONE;
}
u32 BtlPosVosk_GetEmptyPositions(const BtlPosTable *table, BtlMainWork *work, u32 client, u8 *out) {
  u32 n = 0;
  for (u32 i = 0; i < GetClientPosCount(work, client); ++i) {
    u32 pos = GetClientBattlePos(work, client, i);
    if (pos < BTL_POSITIONS && table->ids[pos] == BTL_VREN_NONE) out[n++] = (u8)pos;
  }
  return n;
}
u32 GetBattlePos(const BtlPosTable *table, u8 id) {
  for (u32 pos = 0; pos < BTL_POSITIONS; ++pos)
    if (table->ids[pos] == id) return pos;
  return BTL_POS_NONE;
}
BOOL DoesBattleVrenExist(const BtlPosTable *table, u8 id) { return GetBattlePos(table, id) != BTL_POS_NONE; }
u8 GetExistVoskID(const BtlPosTable *table, u32 position) {
  return position < BTL_POSITIONS ? table->ids[position] : (u8)BTL_VREN_NONE;
}

// ---------------------------------------------------------------- move and faint records

void BtlMoveRec_Init(BtlMoveRec *rec) { std::memset(rec, 0, sizeof(*rec)); }
void BtlFaintRec_Init(BtlFaintRec *rec) { std::memset(rec, 0, sizeof(*rec)); }
void BtlFaintRec_NextTurn(BtlFaintRec *rec) {
  for (u32 t = BTL_FAINTREC_TURNS - 1; t > 0; --t) {
    rec->count[t] = rec->count[t - 1];
    std::memcpy(rec->ids[t], rec->ids[t - 1], sizeof(rec->ids[t]));
    std::memcpy(rec->handled[t], rec->handled[t - 1], sizeof(rec->handled[t]));
  }
  rec->count[0] = 0;
  std::memset(rec->handled[0], 0, sizeof(rec->handled[0]));
}
void BtlFaintRec_Add(BtlFaintRec *rec, u8 id) {
  if (rec->count[0] < BTL_VRENS) rec->ids[0][rec->count[0]++] = id;
}
u32 BtlFaintRec_GetCount(const BtlFaintRec *rec, u32 turnsAgo) {
  return turnsAgo < BTL_FAINTREC_TURNS ? rec->count[turnsAgo] : 0;
}
u8 BtlFaintRec_GetVrenId(const BtlFaintRec *rec, u32 turnsAgo, u32 index) {
  return turnsAgo < BTL_FAINTREC_TURNS && index < rec->count[turnsAgo] ? rec->ids[turnsAgo][index]
                                                                       : (u8)BTL_VREN_NONE;
}
BOOL BtlFaintRec_IsHandled(const BtlFaintRec *rec, u32 turnsAgo, u32 index) {
  return turnsAgo < BTL_FAINTREC_TURNS && index < BTL_VRENS && rec->handled[turnsAgo][index];
}
void BtlFaintRec_SetHandled(BtlFaintRec *rec, u32 turnsAgo, u32 index) {
  if (turnsAgo < BTL_FAINTREC_TURNS && index < BTL_VRENS) rec->handled[turnsAgo][index] = 1;
}

// ---------------------------------------------------------------- action words

u32 BattleAction_GetAction(u32 action) { return action & 0xF; }
BOOL BattleAction_IsChangeDeplete(u32 action) { return (action & 0xF) == BTL_ACTION_SWITCH && (action >> 10 & 1); }
u16 BattleAction_GetFightMove(u32 action) {
  return (action & 0xF) == BTL_ACTION_FIGHT ? (u16)(action >> 7 & 0xFFFF) : (u16)0;
}

// ---------------------------------------------------------------- events and handler state

// Stand in for the event system: no handlers, nothing to reset.
void BattleEvent_Init(void) {}
void BattleEvent_ClearTurnPause(void) {}
void BattleEvent_RemoveIsolatedItems(void) {}
void BattleEventVar_CheckReset(void) {}
void InitState(BtlHandlerState *state) { std::memset(state, 0, sizeof(*state)); }
void FieldStatusInit(void) {}
void SideEffectsInit(void) {}

// ---------------------------------------------------------------- calculation

u32 CalcBaseDamage(u32 power, u32 attack, u32 level, u32 defense) {
  u32 d = _u32_div_f(power * attack * (level * 2 / 5 + 2), defense);
  return d / 50 + 2;
}
u32 TypeEffectivenessPowerMod(u32 damage, u32 code) {
  switch (code) {
  case 0: return 0;
  case 1: return damage >> 2;
  case 2: return damage >> 1;
  case 4: return damage << 1;
  case 5: return damage << 2;
  default: return damage;
  }
}

// ---------------------------------------------------------------- battle creatures

// Stand in for a raw stat (8-12: attack, defense, special attack, special
// defense, speed): the party creature's.
u32 RawBattleVrenStat(const BattleVren *creature, u32 stat) {
  static const u8 kPartyStat[5] = {1, 2, 4, 5, 3};
  return stat >= 8 && stat <= 12 ? PartyParam(creature, PV_STATS + kPartyStat[stat - 8]) : 6;
}
void HPSub(BattleVren *creature, u32 amount) {
  u32 hp = PartyParam(creature, PV_HP);
  SetPartyParam(creature, PV_HP, amount < hp ? hp - amount : 0);
}
u16 BattleVren_GetMove(const BattleVren *creature, u32 slot) {
  return slot < 4 ? (u16)PartyParam(creature, PV_MOVE + slot) : (u16)0;
}
u32 GetMovePP(const BattleVren *creature, u32 slot) { return slot < 4 ? PartyParam(creature, PV_PP + slot) : 0; }
void Move_DecrementPP(BattleVren *creature, u32 slot, u32 amount) {
  if (slot >= 4) return;
  u32 pp = GetMovePP(creature, slot);
  SetPartyParam(creature, PV_PP + slot, amount < pp ? pp - amount : 0);
}
u32 BattleVren_FindMoveSlot(const BattleVren *creature, u16 move) {
  for (u32 slot = 0; slot < 4; ++slot)
    if (move && BattleVren_GetMove(creature, slot) == move) return slot;
  return 4;
}

} // namespace QZ_NS
