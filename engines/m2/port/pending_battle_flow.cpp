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

// ---------------------------------------------------------------- what damage asks of the other steps

// Stand in for the added condition of a move: none.
u32 ServerEvent_CheckMoveAddCondition(BtlServerFlow *, u16, BattleVren *, BattleVren *, u32 *parameter) {
  *parameter = 0;
  return 0;
}
// Stand in for the stat change's chance: it never comes.
BOOL ServerEvent_RollStatDropEffectChance(BtlServerFlow *, const MoveParam *, BattleVren *, BattleVren *) {
  return FALSE;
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

// ---------------------------------------------------------------- what the move sequence, execution and categories call

namespace {
enum : u32 { PV_FORM = 111 };
} // namespace

// ---- battle creatures: no conditions, turn flags, counters or substitutes
// without the battle creature's own state.

// Stand in for the battle creature's conditions: none is set.
BOOL CheckCondition(const BattleVren *, u32) { return FALSE; }
// Stand in for a condition's parameter: none.
u32 GetDisabledMove(const BattleVren *, u32) { return 0; }
// Stand in for the semi-invulnerable state: none (16).
u32 BattleVren_GetSemiInvulnFlag(const BattleVren *) { return 16; }
// Stand in for the previous move: none is kept.
u16 GetPreviousMoveUsed(const BattleVren *) { return 0; }
u16 GetPreviousMoveID(const BattleVren *) { return 0; }
void BattleVren_SetPrevMove(BattleVren *, u8, u32, u32, u16, u16) {}
// Stand in for the counters: all 0.
u32 GetConditionCount(const BattleVren *, u32) { return 0; }
// Stand in for a combined move: none is held.
BOOL BattleVren_HasComboMove(const BattleVren *) { return FALSE; }
void BattleVren_SetComboMove(BattleVren *, u8, u16) {}
// Stand in for the sky-drop target: none.
u8 BtlFlow_GetSkyDropTarget(const BattleVren *) { return BTL_VREN_NONE; }
// Stand in for the type pair: the species' two types, the first in the high byte.
u16 GetVoskType(const BattleVren *creature) {
  const u32 species = GetBattleVrenSpecies(creature), form = PartyParam(creature, PV_FORM);
  const u32 t1 = QVL_PersonalGetParamSingle(species, form, PERSONAL_TYPE_1);
  const u32 t2 = QVL_PersonalGetParamSingle(species, form, PERSONAL_TYPE_2);
  return (u16)((t1 & 0xFF) << 8 | (t2 & 0xFF));
}
// Stand in for the type pair's halves.
u32 VoskTypePair_GetType1(u16 pair) { return pair >> 8; }
u32 VoskTypePair_GetType2(u16 pair) { return pair & 0xFF; }
BOOL VoskTypePair_IsMonotype(u16 pair) { return (pair >> 8) == (pair & 0xFF); }
// Stand in for full HP: HP at its maximum.
BOOL IsVrenFullHP(const BattleVren *creature) {
  return GetBattleVrenStat(creature, BVS_HP) == GetBattleVrenStat(creature, BVS_MAX_HP);
}

// ---- the event system: no handlers, so no item is attached and nothing acts.

// Stand in for the move handlers: none is attached.
BOOL MoveEvent_AddItem(BattleVren *, u16, u32) { return FALSE; }
void MoveEvent_RemoveItem(BattleVren *, u16) {}
void BattleEvent_PausePersistentMoveItems(u8) {}
void BattleEvent_ResumeMoveItems(u8) {}
// Stand in for the handler call: no handler is registered.
void BattleEvent_CallHandlers(BtlServerFlow *, u32) {}
// Stand in for the handler state word: saved and cleared, restored at the pop.
u32 PushState(BtlHandlerState *state) {
  const u32 saved = state->word;
  state->word = 0;
  return saved;
}
void PopState(BtlHandlerState *state, u32 saved) { state->word = saved; }
BOOL IsUsed(const BtlHandlerState *state) { return (state->word & 1) != 0; }
BOOL GetResult(const BtlHandlerState *state) { return (state->word & 2) != 0; }
// Stand in for the handler result: no handler acted.
u32 BattleHandler_Result(BtlServerFlow *) { return 0; }

// The event variables: 96 slots, frames opened by a marker slot, four kinds.
namespace {
enum : u8 { VA_PLAIN = 0, VA_ONCE = 1, VA_ONCE_USED = 2, VA_MUL = 3, VA_CONST = 4 };
enum : u16 { VAR_FREE = 0, VAR_MARKER = 1 };
struct EventVarSlot {
  u16 id;
  u8 access;
  s32 value, minimum, maximum;
};
struct EventVarStack {
  EventVarSlot slots[BTL_EVENTVAR_SLOTS];
  u32 base;
};
QZ_MACHBSS EventVarStack sVars;

u32 FrameEnd() {
  u32 i = sVars.base;
  while (i < BTL_EVENTVAR_SLOTS && sVars.slots[i].id != VAR_FREE) i++;
  return i;
}
EventVarSlot *FindVar(u32 id) {
  for (u32 i = sVars.base; i < BTL_EVENTVAR_SLOTS && sVars.slots[i].id != VAR_FREE; i++)
    if (sVars.slots[i].id == id) return &sVars.slots[i];
  return nullptr;
}
void SetVar(u32 id, s32 value, u8 access, s32 minimum, s32 maximum) {
  if (sVars.base == 0 || id <= VAR_MARKER) return;
  EventVarSlot *slot = FindVar(id);
  if (!slot) {
    const u32 end = FrameEnd();
    if (end >= BTL_EVENTVAR_SLOTS) return;
    slot = &sVars.slots[end];
  }
  *slot = {(u16)id, access, value, minimum, maximum};
}
} // namespace

// Stand in for the variable stack: a push past slot 94 is refused.
void BattleEventVar_Push(void) {
  const u32 at = sVars.base == 0 && sVars.slots[0].id == VAR_FREE ? 0 : FrameEnd();
  if (at > 94) return;
  sVars.slots[at] = {VAR_MARKER, 0, 0, 0, 0};
  sVars.base = at + 1;
}
void BattleEventVar_Pop(void) {
  if (sVars.base == 0) return;
  const u32 end = FrameEnd();
  for (u32 i = sVars.base - 1; i < end; i++) sVars.slots[i] = {};
  u32 prev = 0;
  for (u32 i = sVars.base - 1; i-- > 0;)
    if (sVars.slots[i].id == VAR_MARKER) {
      prev = i + 1;
      break;
    }
  sVars.base = prev;
}
// Stand in for the setters: plain, constant, once and multiplier kinds.
void BattleEventVar_SetValue(u32 id, s32 value) { SetVar(id, value, VA_PLAIN, 0, 0); }
void BattleEventVar_SetConstValue(u32 id, s32 value) { SetVar(id, value, VA_CONST, 0, 0); }
void BattleEventVar_SetRewriteOnceValue(u32 id, s32 value) { SetVar(id, value, VA_ONCE, 0, 0); }
void BattleEventVar_SetMulValue(u32 id, s32 value, s32 minimum, s32 maximum) { SetVar(id, value, VA_MUL, minimum, maximum); }
// Stand in for a read: the current frame's value, 0 when absent.
s32 BattleEventVar_GetValue(u32 id) {
  const EventVarSlot *slot = sVars.base ? FindVar(id) : nullptr;
  return slot ? slot->value : 0;
}
// Stand in for a rewrite: plain and not yet rewritten once-variables only.
BOOL BattleEventVar_RewriteValue(u32 id, s32 value) {
  EventVarSlot *slot = sVars.base ? FindVar(id) : nullptr;
  if (!slot || (slot->access != VA_PLAIN && slot->access != VA_ONCE)) return FALSE;
  slot->value = value;
  if (slot->access == VA_ONCE) slot->access = VA_ONCE_USED;
  return TRUE;
}
// Stand in for a multiplication: a multiplier within its limits.
void BattleEventVar_MulValue(u32 id, s32 ratio) {
  EventVarSlot *slot = sVars.base ? FindVar(id) : nullptr;
  if (!slot || slot->access != VA_MUL) return;
  s32 v = (s32)(((s64)slot->value * ratio + 2048) >> 12);
  if (slot->minimum || slot->maximum) {
    if (v < slot->minimum) v = slot->minimum;
    if (v > slot->maximum) v = slot->maximum;
  }
  slot->value = v;
}

// ---- targets, field effects and the calculator

// Stand in for the target collection: the creature at the chosen position
// when it is a foe, else the first foe; a move aimed at its user (kind 7)
// takes the user.
void CollectMoveTargets(BtlServerFlow *flow, BattleVren *user, u8 targetPos, const MoveParam *param, BtlVrenSet *set) {
  const u8 id = GetVrenID(user);
  BattleVren *target = nullptr;
  if (param->targetKind == 7) {
    target = user;
  } else {
    BattleVren *chosen = FrontVren(flow, targetPos);
    if (chosen && !IsAllyVrenID(id, GetVrenID(chosen))) target = chosen;
    for (u32 pos = 0; pos < BTL_POSITIONS && !target; ++pos) {
      BattleVren *v = FrontVren(flow, pos);
      if (v && !IsAllyVrenID(id, GetVrenID(v)) && !IsFainted(v)) target = v;
    }
  }
  flow->firstTargetPos = BTL_POS_NONE;
  if (!target) return;
  BtlVrenSet_Add(set, target);
  flow->firstTargetPos = (u8)GetBattlePos(&flow->posTable, GetVrenID(target));
}
// Stand in for the automatic target: the first foe's position.
u8 DecideMoveTargetAuto(BtlMainWork *work, VoskCon *, BattleVren *creature, u16) {
  const u32 side = GetSideFromVrenID(GetVrenID(creature));
  for (u32 pos = 0; pos < BTL_POSITIONS; ++pos)
    if (GetPosSide(pos) != side && BattlePosToClientID(work, pos) != BTL_CLIENT_NONE) return (u8)pos;
  return BTL_POS_NONE;
}
// Stand in for the field effects: none is active.
BOOL IsFieldEffectActive(u32) { return FALSE; }
BOOL FieldStatusCheckImprison(VoskCon *, BattleVren *, u16) { return FALSE; }
// Stand in for a reflection a handler asks for: the user's position is the target.
void BtlServerFlow_AddMagicCoatReflect(BtlServerFlow *flow, u8 reflector, u8 user) {
  BtlFlowReactionList_Add(flow->reflectList, reflector, (u8)GetBattlePos(&flow->posTable, user), user);
}

QZ_MACHDATA static u8 sAccuracyStageRatios[13][2];
QZ_ASSET(QZ_GAME_CODE, "ACCURACY_STAGE_RATIOS", sAccuracyStageRatios, "u8")
QZ_MACHDATA static u8 sTypeChart[17][17];
QZ_ASSET(QZ_GAME_CODE, "TYPE_CHART", sTypeChart, "u8")
QZ_MACHDATA static u8 sTypeQuarters[6];
QZ_ASSET(QZ_GAME_CODE, "TYPE_EFFECTIVENESS_QUARTERS", sTypeQuarters, "u8")

// A denominator of 0 from the table divides as the handheld does.
u32 BtlCalc_ApplyAccuracyStage(u32 accuracy, u32 stage) {
  if (stage > 12) stage = 12;
  const u32 v = (u32)_u32_div_f(accuracy * sAccuracyStageRatios[stage][0], sAccuracyStageRatios[stage][1]);
  return v > 100 ? 100 : v;
}
// Stand in for two effectiveness classes combined by their quarters.
u32 GetTypeEffectivenessMultiplier(u32 e1, u32 e2) {
  if (e1 > 5 || e2 > 5) return 0;
  switch ((sTypeQuarters[e1] * sTypeQuarters[e2]) >> 2) {
  case 1: return 1;
  case 2: return 2;
  case 4: return 3;
  case 8: return 4;
  case 16: return 5;
  default: return 0;
  }
}
// Stand in for the effectiveness category: immune, neutral, super or not very effective.
u32 BtlCalc_GetEffectivenessCategory(u32 code) {
  if (code == 0) return 0;
  if (code <= 2) return 3;
  return code == 3 ? 1 : 2;
}
// Stand in for the type-effectiveness event: the chart's class.
u32 ServerEvent_CheckTypeEffectiveness(BtlServerFlow *, BattleVren *, BattleVren *, u32 moveType, u32 defenderType) {
  if (moveType >= 17 || defenderType >= 17) return 3;
  switch (sTypeChart[moveType][defenderType]) {
  case 2: return 2;
  case 4: return 3;
  case 8: return 4;
  default: return 0;
  }
}
// Stand in for the floating check: a flying type floats when it counts.
BOOL ServerControl_CheckFloating(BtlServerFlow *, BattleVren *creature, BOOL countFlyingType) {
  const u16 pair = GetVoskType(creature);
  return countFlyingType && (VoskTypePair_GetType1(pair) == 2 || VoskTypePair_GetType2(pair) == 2);
}
// Stand in for the effectiveness table: every id not yet computed (6).
void EffectivenessTable_Init(u32 *table) {
  for (u32 i = 0; i < BTL_VRENS; i++) table[i] = BTL_EFF_NONE;
}
void EffectivenessTable_Set(u32 *table, u8 id, u32 code) {
  if (id < BTL_VRENS) table[id] = code;
}
u32 EffectivenessTable_Get(const u32 *table, u8 id) { return id < BTL_VRENS ? table[id] : (u32)BTL_EFF_NONE; }
// Stand in for the 4.12 product, an exact half rounding down.
u32 fixed_round(u32 value, u32 ratio) {
  const u32 p = value * ratio;
  return (p >> 12) + ((p & 0xFFF) > 0x800 ? 1 : 0);
}
// Stand in for the condition words: the status, kind 1 and no turns.
u32 BtlCalc_MakeStatusCondition(u32) { return 1; }
void BtlCalc_MakeMoveCondition(u16, BattleVren *, u32 *out) { *out = 1; }
u32 AddTurnCondition(u32 turns, u32 param) { return 2 | (turns & 0x3F) << 3 | param << 16; }
// Stand in for a fight's action word with its move and target.
void BattleAction_SetFightParam(u32 *action, u16 move, u32 targetPos) {
  *action = BTL_ACTION_FIGHT | (targetPos & 7) << 4 | (u32)move << 7;
}

// ---- displays

// Stand in for the extended standard message: its extra value is not shown.
void ServerDisplay_StandardMessageEx(BtlServerFlow *flow, u16 string, u32 argc, const u32 *args, s16) {
  ServerDisplay_StandardMessage(flow, string, argc, args);
}
// Stand in for a message about a creature, up to four arguments.
void ServerDisplay_SetMessage(BtlServerFlow *flow, u16 string, u32 argc, const u32 *args) {
  u32 a[4] = {BTL_MSG_END, BTL_MSG_END, BTL_MSG_END, BTL_MSG_END};
  for (u32 i = 0; i < argc && i < 4; i++) a[i] = args[i];
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, 91, string, a[0], a[1], a[2], a[3], BTL_MSG_END);
}
// Stand in for the extended message about a creature: its extra value is not shown.
void ServerDisplay_SetMessageEx(BtlServerFlow *flow, u16 string, u32 argc, const u32 *args, s16) {
  ServerDisplay_SetMessage(flow, string, argc, args);
}
// Stand in for the floating immunity: the no-effect message.
void ServerControl_FloatingImmune(BtlServerFlow *flow, BattleVren *creature) {
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, 91, 210u, (u32)GetVrenID(creature), BTL_MSG_END);
}
// Stand in for the no-effect display: message 210 about the creature.
void ServerDisplay_DoesntAffect(BtlServerFlow *flow, BattleVren *creature) {
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, 91, 210u, (u32)GetVrenID(creature), BTL_MSG_END);
}
// Stand in for a one-creature message.
void ServerDisplay_SkyDropTargetAppear(BtlServerFlow *flow, BattleVren *creature, u16 message) {
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, 91, (u32)message, (u32)GetVrenID(creature), BTL_MSG_END);
}
// Stand in for the condition display: no condition is kept.
void ServerDisplay_AddCondition(BtlServerFlow *, BattleVren *, u32, u32) {}

// ---- the command queue's reserved places

// Stand in for a reserved place: the command's size of zero bytes.
u32 SCQUE_RESERVE_Pos(BtlServerCmdQueue *queue, u32 command) {
  const u32 at = queue->length;
  const u32 format = command < 128 ? sArgFormats[command] : 0;
  u32 size = 1;
  for (u32 i = 0; i < (format & 0xF) && i < 6; ++i) size += ArgWidth(format, i);
  if (queue->length + size > BTL_SVCMD_QUEUE_SIZE) return BTL_SVCMD_QUEUE_SIZE;
  // An unfilled place reads as command 0.
  std::memset(queue->buffer + at, 0, size);
  queue->length += size;
  return at;
}
// Stand in for a reserved command: written into its place.
void BtlServerCmdQueue_PutReserved(BtlServerCmdQueue *queue, u32 position, u32 command, ...) {
  if (position >= BTL_SVCMD_QUEUE_SIZE) return;
  const u32 format = command < 128 ? sArgFormats[command] : 0;
  u32 argc = format & 0xF;
  if (argc > 6) argc = 6;
  const u32 end = queue->length;
  queue->length = position;
  PutBytes(queue, command, 1);
  va_list ap;
  va_start(ap, command);
  for (u32 i = 0; i < argc; ++i) PutBytes(queue, va_arg(ap, u32), ArgWidth(format, i));
  va_end(ap);
  queue->length = end;
}

// ---- records and sets

// Stand in for the move record: the last forty moves.
void BtlMoveRec_Add(BtlMoveRec *rec, u16 move, u32 turn, u8 id) {
  if (rec->count >= BTL_MOVEREC_MAX) {
    std::memmove(rec->entries, rec->entries + 1, sizeof(rec->entries[0]) * (BTL_MOVEREC_MAX - 1));
    rec->count = BTL_MOVEREC_MAX - 1;
  }
  rec->entries[rec->count++] = {move, (u16)turn, id, 0};
}
void BtlMoveRec_MarkLastSucceeded(BtlMoveRec *rec) {
  if (rec->count) rec->entries[rec->count - 1].succeeded = 1;
}
// Stand in for the set operations the move sequence uses.
void BtlVrenSet_RemoveFainted(BtlVrenSet *set) {
  for (u32 i = set->count; i-- > 0;)
    if (IsFainted(set->vrens[i])) BtlVrenSet_Remove(set, set->vrens[i]);
}
void BtlVrenSet_CopyNotFainted(const BtlVrenSet *from, BtlVrenSet *to) {
  for (u32 i = 0; i < from->count; ++i)
    if (!IsFainted(from->vrens[i])) BtlVrenSet_Add(to, from->vrens[i]);
}
BOOL BtlVrenSet_IsEmptyAfterTargeting(const BtlVrenSet *set) { return set->numTargets != 0 && set->count == 0; }

// ---- the action order's services (17.131, 17.132)

// Stand in for a cure: no condition is kept.
void ServerControl_CureCondition(BtlServerFlow *, BattleVren *, u32, u32 *outParam) {
  if (outParam) *outParam = 0;
}
// Stand in for a counter: command 37 only.
void ServerControl_SetVrenCounter(BtlServerFlow *flow, BattleVren *creature, u32 counter, u32 value) {
  BtlServerCmdQueue_Put(flow->cmdQueue, 37, (u32)GetVrenID(creature), counter, value);
}
// Stand in for the continuation flags: their commands only.
void scPut_SetContFlag(BtlServerFlow *flow, BattleVren *creature, u32 flag) {
  BtlServerCmdQueue_Put(flow->cmdQueue, 25, (u32)GetVrenID(creature), flag);
}
void scPut_ResetContFlag(BtlServerFlow *flow, BattleVren *creature, u32 flag) {
  BtlServerCmdQueue_Put(flow->cmdQueue, 26, (u32)GetVrenID(creature), flag);
}
// Stand in for an entry's index in the action order.
s32 ActionOrder_GetIndex(BtlServerFlow *flow, const BtlFlowActionEntry *entry) {
  for (u32 i = 0; i < flow->actionCount; ++i)
    if (&flow->actionOrder[i] == entry) return (s32)i;
  return flow->actionCount;
}
// Stand in for the reordering: nothing moves, nothing is found, no encore.
BOOL ActionOrder_InterruptReserve(BtlServerFlow *, u8) { return FALSE; }
BtlFlowActionEntry *ActionOrder_SearchAllyByMove(BtlServerFlow *, u16, u8) { return nullptr; }
u16 GetEncoreReplacementMove(BattleVren *, u32 *) { return 0; }
// Stand in for a forced switch: nobody is forced out.
BOOL ServerControl_ForceSwitchCore(BtlServerFlow *, BattleVren *, BattleVren *, BOOL, BOOL *handlerMessage, u16, BOOL,
                                   BtlHandlerString *) {
  if (handlerMessage) *handlerMessage = FALSE;
  return FALSE;
}
// Stand in for the matchup: decided when a side has no creature left to fight.
BOOL ServerControl_CheckMatchup(BtlServerFlow *flow) {
  BOOL alive[2] = {FALSE, FALSE};
  for (u32 c = 0; c < BTL_CLIENTS; ++c) {
    if (!DoesClientExist(flow->mainModule, c)) continue;
    BattleParty *party = GetPartyData(flow->voskCon, c);
    for (u32 i = 0; party && i < party->count; ++i)
      if (party->members[i] && !IsFainted(party->members[i])) alive[c & 1] = TRUE;
  }
  return !alive[0] || !alive[1];
}
// Stand in for a weather change: the check, then the change.
BOOL ServerControl_ChangeWeather(BtlServerFlow *flow, u32 weather, u32 turns) {
  if (!ServerControl_ChangeWeatherCheck(flow, weather, turns)) return FALSE;
  ServerControl_ChangeWeatherCore(flow, weather, turns);
  return TRUE;
}

// ---- conditions, stat stages and the pre-move checks (17.163-17.165)

// Stand in for the pre-move checks: no sleep, thaw, handler failure, confusion or attraction.
void ServerControl_CheckWakeUp(BtlServerFlow *, BattleVren *) {}
BOOL ServerEvent_CanUseMoveAsleep(BtlServerFlow *, BattleVren *, u16, u32) { return FALSE; }
BOOL ServerControl_CheckThaw(BtlServerFlow *, BattleVren *, u16) { return FALSE; }
u32 ServerEvent_CheckMoveFail(BtlServerFlow *, BattleVren *, u16, u32) { return 0; }
BOOL ServerControl_CheckConfusion(BtlServerFlow *, BattleVren *) { return FALSE; }
BOOL ServerControl_CheckAttract(BtlServerFlow *, BattleVren *) { return FALSE; }
u32 ServerControl_ConfusionDamage(BtlServerFlow *, BattleVren *) { return 0; }
void ServerEvent_MoveExecuteFail(BtlServerFlow *, BattleVren *, u16, u32) {}
// Stand in for a status cure: commands 16 and 53.
void ServerControl_CureStatus(BtlServerFlow *flow, BattleVren *creature, u32, BOOL) {
  BtlServerCmdQueue_Put(flow->cmdQueue, 16, (u32)GetVrenID(creature));
  BtlServerCmdQueue_Put(flow->cmdQueue, 53, (u32)GetVrenID(creature), 0u);
}
// Stand in for the charge checks: the charge never fails.
BOOL ServerEvent_CheckChargeFail(BtlServerFlow *, BattleVren *, BtlVrenSet *) { return FALSE; }
// Stand in for the charge turn: skipped, the move runs at once.
BOOL ServerEvent_CheckChargeSkip(BtlServerFlow *, BattleVren *, u16) { return TRUE; }
BOOL ServerControl_StartChargeTurn(BtlServerFlow *, BattleVren *, u8, BtlVrenSet *, u16) { return TRUE; }
// Stand in for the charge events: nothing reacts, the release is allowed.
void ServerEvent_ChargeSkipFixed(BtlServerFlow *, BattleVren *) {}
BOOL ServerEvent_ChargeRelease(BtlServerFlow *, BattleVren *, BtlVrenSet *) { return TRUE; }
// Stand in for the PP: one per use.
u32 ServerEvent_CalcPPDecrement(BtlServerFlow *, BattleVren *, u32, u16, BtlVrenSet *) { return 1; }
// Stand in for the PP decrement: at most the slot's PP, and command 4.
BOOL ServerControl_DecrementPP(BtlServerFlow *flow, BattleVren *creature, u32 slot, u32 amount) {
  const u32 pp = GetMovePP(creature, slot);
  if (amount > pp) amount = pp;
  if (amount == 0) return FALSE;
  Move_DecrementPP(creature, slot, amount);
  BtlServerCmdQueue_Put(flow->cmdQueue, 4, (u32)GetVrenID(creature), slot, amount);
  return TRUE;
}
// Stand in for the conditions: none is given.
BOOL ServerControl_MoveConditionCore(BtlServerFlow *, BattleVren *, BattleVren *, u16, u32, u32, BOOL) { return FALSE; }
// Stand in for the stat changes: none.
BOOL ServerControl_ApplyMoveStatChanges(BtlServerFlow *, const MoveParam *, BattleVren *, BattleVren *, BOOL) {
  return FALSE;
}

// ---- weather, field effects and ability swaps (17.167)

// Stand in for the weather and field events: no extension, no handler, no swap.
u32 ServerEvent_IncreaseMoveWeatherTurns(BtlServerFlow *, u32, BattleVren *) { return 0; }
void ServerEvent_FieldEffectMove(BtlServerFlow *, BattleVren *, u16) {}
void ServerControl_SkillSwap(BtlServerFlow *flow, BattleVren *user, BtlVrenSet *) { ServerDisplay_MoveFailed(flow, user, 0); }
BOOL ServerEvent_UncategorizedMove(BtlServerFlow *, const MoveParam *, BattleVren *, BtlVrenSet *, BOOL *notice) {
  *notice = TRUE;
  return FALSE;
}

} // namespace QZ_NS
