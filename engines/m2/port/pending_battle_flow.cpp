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
#include "m2/btl_server.h"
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
      const u32 slot = BattleAction_GetAction(word) == BTL_ACTION_SWITCH ? (word >> 4 & 7) : i;
      BattleVren *creature = VoskCon_GetClientPartyVren(flow->voskCon, client, slot);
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

// Stand in for the recharge flag's reset: command 26.
void scPut_ResetContFlag(BtlServerFlow *flow, BattleVren *creature, u32 flag) {
  BattleVren_ClearConditionFlag(creature, flag);
  BtlServerCmdQueue_Put(flow->cmdQueue, 26, GetVrenID(creature), flag);
}

// ---------------------------------------------------------------- the move sequence's work

// Stand in for the move effect state: the move itself, no positions, nothing put.
void BattleMoveEffectState_Init(BattleMoveEffectState *state) {
  *state = {};
  state->userPos = BTL_POS_NONE;
  state->targetPos = BTL_POS_NONE;
}
// Stand in for the reflection list: empty.
void BtlFlowReactionList_Init(BtlFlowReactionList *list) {
  *list = {};
  std::memset(list->reflectorIds, BTL_VREN_NONE, sizeof(list->reflectorIds));
  std::memset(list->targetPos, BTL_POS_NONE, sizeof(list->targetPos));
  std::memset(list->userIds, BTL_VREN_NONE, sizeof(list->userIds));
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

// Stand in for a fight: the move's announcement, its PP, and for a move with
// power one hit of the base damage on the chosen position's creature, else
// the first foe.
void ServerControl_Fight(BtlServerFlow *flow, BattleVren *creature, u32 *action, u32) {
  u16 move = BattleAction_GetFightMove(*action);
  u8 user = GetVrenID(creature);
  BtlServerCmdQueue_Put(flow->cmdQueue, 89, user, move);
  u32 slot = BattleVren_FindMoveSlot(creature, move);
  if (slot < 4) Move_DecrementPP(creature, slot, 1);
  MoveParam param;
  ServerEvent_GetMoveParam(flow, move, creature, &param);
  if (!QVL_MoveIsDamaging(move)) return;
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

// ---------------------------------------------------------------- damage and HP

// Stand in for the damage: the base damage of the move's power, the category's
// attack and defense and the attacker's level, at least 1.
BOOL ServerEvent_CalcDamage(BtlServerFlow *, BattleVren *attacker, BattleVren *defender, const MoveParam *param,
                            u32 effectiveness, u32, BOOL, BOOL, u16 *damage) {
  BOOL special = param->category == 2;
  u32 attack = RawBattleVrenStat(attacker, special ? 10 : 8);
  u32 defense = RawBattleVrenStat(defender, special ? 11 : 9);
  u32 d = CalcBaseDamage(QVL_MoveGetBasePower(param->move), attack,
                         (u32)GetBattleVrenStat(attacker, BVS_LEVEL), defense);
  d = TypeEffectivenessPowerMod(d, effectiveness);
  *damage = (u16)(d == 0 ? 1 : d > 0xFFFF ? 0xFFFF : d);
  return FALSE;
}
// Stand in for the clamp: at most the creature's HP.
u32 ClampDamageToHP(BattleVren *creature, u32 damage) {
  u32 hp = (u32)GetBattleVrenStat(creature, BVS_HP);
  return damage < hp ? damage : hp;
}
// Stand in for the HP loss: the model and command 1.
void ServerDisplay_DecreaseHP(BtlServerFlow *flow, BattleVren *creature, u32 amount) {
  HPSub(creature, amount);
  BtlServerCmdQueue_Put(flow->cmdQueue, 1, GetVrenID(creature), amount);
}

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

// The format of each command, filled from the ROM: its low nibble is the
// number of arguments, the whole byte the encoding; 0 and 16 are messages.
QZ_MACHDATA static u8 sCmdFormats[128];
QZ_ASSET(QZ_GAME_CODE, "btl_server_cmd_sCmdFormats", sCmdFormats, "u8")

namespace {
enum : u32 { SC_END = 94, SC_RESERVED = 95, SC_MSG_STD_SE = 92, MSG_VALUES = 16 };

// An encoding: units of 1-4 bytes, each of fields from the most significant
// bit down; a negative width is that many zero bits.
struct CmdUnit {
  u8 bytes;
  s8 fields[5];
};
struct CmdEncoding {
  u8 format;
  u8 units;
  CmdUnit unit[8];
};
const CmdEncoding kEncodings[] = {
    {1, 1, {{1, {8}}}},
    {2, 2, {{1, {8}}, {1, {8}}}},
    {3, 2, {{1, {5, 3}}, {1, {8}}}},
    {4, 3, {{1, {5, 3}}, {1, {8}}, {2, {16}}}},
    {5, 3, {{2, {-1, 5, 5, 5}}, {2, {16}}, {2, {16}}}},
    {6, 2, {{2, {-1, 5, 5, 5}}, {2, {-1, 5, 5, 5}}}},
    {7, 7, {{1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}}},
    {8, 8, {{1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}}},
    {17, 1, {{2, {16}}}},
    {18, 2, {{1, {8}}, {2, {16}}}},
    {19, 2, {{1, {5, 3}}, {2, {16}}}},
    {20, 2, {{1, {5, 3}}, {1, {5, 3}}}},
    {21, 3, {{2, {-8, 5, 3}}, {2, {-8, 7, 1}}, {2, {16}}}},
    {22, 2, {{1, {3, 2, 1, 1, 1}}, {2, {16}}}},
    {34, 2, {{1, {8}}, {4, {32}}}},
    {35, 1, {{2, {-1, 5, 5, 5}}}},
    {36, 2, {{3, {5, 5, 14}}, {1, {8}}}},
    {37, 2, {{1, {3, 3, 1, 1}}, {2, {16}}}},
    {38, 3, {{3, {-4, 5, 5, 5, 5}}, {2, {16}}, {2, {16}}}},
    {50, 1, {{1, {4, 4}}}},
    {51, 1, {{3, {5, 5, 14}}}},
    {52, 2, {{3, {5, 5, 14}}, {2, {16}}}},
    {66, 1, {{1, {5, 3}}}},
    {67, 3, {{1, {8}}, {1, {8}}, {2, {16}}}},
    {68, 2, {{2, {5, 5, 6}}, {2, {16}}}},
    {83, 3, {{1, {8}}, {1, {8}}, {4, {32}}}},
    {84, 4, {{1, {8}}, {1, {8}}, {2, {16}}, {2, {16}}}},
};

u32 FormatOf(u32 command) { return command < 128 ? sCmdFormats[command] : 1; }
BOOL IsMessage(u32 format) { return format == 0 || format == 16; }
const CmdEncoding *EncodingOf(u32 format) {
  for (const CmdEncoding &e : kEncodings)
    if (e.format == format) return &e;
  return nullptr;
}

void PutBE(BtlServerCmdQueue *queue, u32 value, u32 bytes) {
  if (queue->length + bytes > BTL_SVCMD_QUEUE_SIZE) return;
  for (u32 i = bytes; i-- > 0;) queue->buffer[queue->length++] = (u8)(value >> (8 * i));
}
u32 ReadBE(BtlServerCmdQueue *queue, u32 bytes) {
  u32 v = 0;
  for (u32 i = 0; i < bytes; i++)
    v = v << 8 | (queue->readPos < queue->length ? queue->buffer[queue->readPos++] : 0);
  return v;
}

void PutCmdArgs(BtlServerCmdQueue *queue, u32 command, const u32 *args) {
  PutBE(queue, command, 2);
  const CmdEncoding *e = EncodingOf(FormatOf(command));
  if (!e) return;
  u32 next = 0;
  for (u32 u = 0; u < e->units; u++) {
    const CmdUnit &unit = e->unit[u];
    u32 value = 0, used = 0;
    for (s8 width : unit.fields) {
      if (!width) break;
      const u32 w = (u32)(width < 0 ? -width : width);
      const u32 field = width < 0 ? 0 : args[next++] & (w >= 32 ? 0xFFFFFFFFu : (1u << w) - 1);
      used += w;
      value |= w >= 32 ? field : field << (unit.bytes * 8 - used);
    }
    PutBE(queue, value, unit.bytes);
  }
}

u32 EncodedLength(u32 command) {
  const u32 format = FormatOf(command);
  if (IsMessage(format)) return 2 + 2 + (command == SC_MSG_STD_SE ? 2 : 0) + 4;
  const CmdEncoding *e = EncodingOf(format);
  u32 n = 2;
  for (u32 u = 0; e && u < e->units; u++) n += e->unit[u].bytes;
  return n;
}
} // namespace

// Stand in for the queue (the lines below): its id in 16 bits, then the
// arguments by the command's format, big-endian; a write past the buffer is
// dropped. Init and reset empty it.
void BtlServerCmdQueue_Init(BtlServerCmdQueue *queue) { queue->length = queue->readPos = 0; }
void BtlServerCmdQueue_Reset(BtlServerCmdQueue *queue) { queue->length = queue->readPos = 0; }
// Stand in for a command: its id, then its arguments packed by its format.
void BtlServerCmdQueue_Put(BtlServerCmdQueue *queue, u32 command, ...) {
  u32 args[8] = {};
  const u32 count = FormatOf(command) & 0xF;
  va_list ap;
  va_start(ap, command);
  for (u32 i = 0; i < count && i < 8; i++) args[i] = va_arg(ap, u32);
  va_end(ap);
  PutCmdArgs(queue, command, args);
}
// Stand in for a message: the command, its message id (92: and a sound id),
// then 32-bit arguments up to and including the terminator.
void BtlServerCmdQueue_PutMsg(BtlServerCmdQueue *queue, u32 command, u32 message, ...) {
  PutBE(queue, command & 0xFF, 2);
  PutBE(queue, message, 2);
  va_list ap;
  va_start(ap, message);
  if (command == SC_MSG_STD_SE) PutBE(queue, va_arg(ap, u32), 2);
  for (u32 i = 0; i < MSG_VALUES; i++) {
    const u32 arg = va_arg(ap, u32);
    PutBE(queue, arg, 4);
    if (arg == BTL_MSG_END) break;
  }
  va_end(ap);
}
void BtlServerCmdQueue_PutByte(BtlServerCmdQueue *queue, u8 value) { PutBE(queue, value, 1); }
u8 BtlServerCmdQueue_ReadByte(BtlServerCmdQueue *queue) { return (u8)ReadBE(queue, 1); }
u32 SCQUE_RESERVE_Pos(BtlServerCmdQueue *queue, u32 command) {
  const u32 pos = queue->length, length = EncodedLength(command);
  PutBE(queue, SC_RESERVED, 2);
  PutBE(queue, length - 3, 1);
  for (u32 i = 3; i < length; i++) PutBE(queue, 0, 1);
  return pos;
}
void BtlServerCmdQueue_PutReserved(BtlServerCmdQueue *queue, u32 position, u32 command, ...) {
  if (command == SC_RESERVED || position + 3 > queue->length) return;
  u32 args[8] = {};
  const u32 count = FormatOf(command) & 0xF;
  va_list ap;
  va_start(ap, command);
  for (u32 i = 0; i < count && i < 8; i++) args[i] = va_arg(ap, u32);
  va_end(ap);
  const u32 end = queue->length;
  queue->length = position;
  PutCmdArgs(queue, command, args);
  queue->length = end;
}
// Stand in for reading: the next command's id and its values, 94 at the end.
u32 BtlServerCmdQueue_Read(BtlServerCmdQueue *queue, u32 *values) {
  for (;;) {
    if (queue->readPos >= queue->length) return SC_END;
    const u32 command = ReadBE(queue, 2);
    if (command == SC_RESERVED) {
      queue->readPos += ReadBE(queue, 1);
      continue;
    }
    const u32 format = FormatOf(command);
    if (IsMessage(format)) {
      u32 n = 0;
      values[n++] = ReadBE(queue, 2);
      if (command == SC_MSG_STD_SE) values[n++] = ReadBE(queue, 2);
      while (n < MSG_VALUES && queue->readPos < queue->length) {
        values[n] = ReadBE(queue, 4);
        if (values[n++] == BTL_MSG_END) break;
      }
      return command;
    }
    const CmdEncoding *e = EncodingOf(format);
    u32 next = 0;
    for (u32 u = 0; e && u < e->units; u++) {
      const CmdUnit &unit = e->unit[u];
      const u32 value = ReadBE(queue, unit.bytes);
      u32 used = 0;
      for (s8 width : unit.fields) {
        if (!width) break;
        const u32 w = (u32)(width < 0 ? -width : width);
        used += w;
        if (width > 0) values[next++] = w >= 32 ? value : value >> (unit.bytes * 8 - used) & ((1u << w) - 1);
      }
    }
    return command;
  }
}

// ---------------------------------------------------------------- recording chunks

// A chunk: its value, a header (bits 0-3 the record count, 4-6 the type, 7 a
// flag), then per client record a byte (client id x 32 + count) and its words.
void BtlRecTool_Init(BtlRecTool *tool, u32 chapterFlag) {
  std::memset(tool, 0, sizeof(*tool));
  tool->chapterFlag = (u8)(chapterFlag & 1);
  tool->length = 2;
}
const u8 *BtlRecTool_MakeTurnChunk(BtlRecTool *tool, u32 *length, u32 value) {
  std::memset(tool, 0, sizeof(*tool));
  tool->buffer[0] = 4;
  tool->buffer[1] = (u8)(BTL_REC_CHUNK_TURN << 4 | (value & 1) << 7);
  tool->length = *length = 2;
  return tool->buffer;
}
void BtlRecTool_AddClientActions(BtlRecTool *tool, u32 client, const u32 *words, u32 count) {
  if (tool->refused || count > BTL_CLIENT_ACTIONS || tool->length + 1 + 4 * count > BTL_REC_CHUNK_MAX) {
    tool->refused = 1;
    return;
  }
  tool->buffer[tool->length++] = (u8)((client & 3) * 32 + count);
  for (u32 i = 0; i < count; i++)
    for (u32 b = 0; b < 4; b++) tool->buffer[tool->length++] = (u8)(words[i] >> (8 * b));
  tool->count++;
}
const u8 *BtlRecTool_FinishChunk(BtlRecTool *tool, u32 chapter, u32 *length) {
  *length = 0;
  if (tool->refused) return nullptr;
  tool->buffer[0] = (u8)chapter;
  tool->buffer[1] = (u8)(tool->count | BTL_REC_CHUNK_ACTIONS << 4 | tool->chapterFlag << 7);
  *length = tool->length;
  return tool->buffer;
}
const u8 *BtlRecTool_MakeTimeoutChunk(BtlRecTool *tool, u32 *length) {
  std::memset(tool, 0, sizeof(*tool));
  tool->buffer[1] = (u8)(BTL_REC_CHUNK_TIMEOUT << 4);
  tool->length = *length = 2;
  return tool->buffer;
}
// A chunk longer than a chunk can be, or shorter than its header, is refused.
BOOL BtlRecTool_SetData(BtlRecTool *tool, const u8 *data, u32 length) {
  std::memset(tool, 0, sizeof(*tool));
  if (!data || length < 2 || length > BTL_REC_CHUNK_MAX) {
    tool->error = 1;
    return FALSE;
  }
  std::memcpy(tool->buffer, data, length);
  tool->length = length;
  tool->count = data[1] & 0xF;
  tool->readPos = 2;
  return TRUE;
}
// The next client record; a client id above 3, a count above 3 or words past
// the chunk stop the reading with the error mark.
BOOL BtlRecTool_ReadClientActions(BtlRecTool *tool, u8 *client, u32 *words, u8 *count) {
  if (tool->error || tool->count == 0) return FALSE;
  if (tool->readPos >= tool->length) {
    tool->error = 1;
    return FALSE;
  }
  const u8 head = tool->buffer[tool->readPos];
  const u32 id = head >> 5, n = head & 0x1F;
  if (id > 3 || n > BTL_CLIENT_ACTIONS || tool->readPos + 1 + 4 * n > tool->length) {
    tool->error = 1;
    return FALSE;
  }
  const u8 *p = tool->buffer + tool->readPos + 1;
  for (u32 i = 0; i < n; i++) words[i] = (u32)p[4 * i] | (u32)p[4 * i + 1] << 8 | (u32)p[4 * i + 2] << 16 | (u32)p[4 * i + 3] << 24;
  *client = (u8)id;
  *count = (u8)n;
  tool->readPos += 1 + 4 * n;
  tool->count--;
  return TRUE;
}

// ---------------------------------------------------------------- beacons

// Stand in for the beacons: nothing is sent.
void GameBeaconSys_SendCapture(u16, BOOL, BOOL) {}
void GameBeaconSys_SendNickname(const QJL_StrBuf *) {}

// ---------------------------------------------------------------- creature sets

// Stand in for the creature sets: up to six creatures, none twice, in the
// order added, with the largest count since clearing.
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

// Stand in for the position table: the creature id at each position, 31 for
// none; a client's empty positions are its active ones without a creature.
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

// Stand in for the records: no move is recorded; the faints of the last four
// turns (0 this one), each with its handled mark.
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

// Stand in for the action words: the kind in bits 0-3, a fight's move in
// bits 7-22, a switch's empty-party mark in bit 10.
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
// Stand in for the film studio's scripted rules: they never end the battle.
BOOL CheckScriptedBattleRules(BtlMainWork *, VoskCon *) { return FALSE; }
void InitState(BtlHandlerState *state) { std::memset(state, 0, sizeof(*state)); }
void FieldStatusInit(void) {}
void SideEffectsInit(void) {}

// ---------------------------------------------------------------- calculation

// Stand in for the effectiveness table: every creature not yet computed.
void EffectivenessTable_Init(u32 *table) {
  for (u32 i = 0; i < BTL_VRENS; i++) table[i] = BTL_EFF_NONE;
}

// Stand in for the base damage, each division truncating; the defense
// divides through the handheld's rule, so 0 can't trap.
u32 CalcBaseDamage(u32 power, u32 attack, u32 level, u32 defense) {
  u32 d = _u32_div_f(power * attack * (level * 2 / 5 + 2), defense);
  return d / 50 + 2;
}
// Stand in for the effectiveness: a quarter, a half, the same, double, four times.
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
// Stand in for the per-turn state: none is kept.
void BattleVren_EndTurn(BattleVren *) {}
void BattleVren_ClearCombiMoveParam(BattleVren *) {}
// Stand in for the continuation flags: none is set.
BOOL BattleVren_GetConditionFlag(const BattleVren *, u32) { return FALSE; }
void BattleVren_ClearConditionFlag(BattleVren *, u32) {}
// Stand in for the HP loss: never below 0.
void HPSub(BattleVren *creature, u32 amount) {
  u32 hp = PartyParam(creature, PV_HP);
  SetPartyParam(creature, PV_HP, amount < hp ? hp - amount : 0);
}
// Stand in for the moves and their PP: the party creature's four.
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
