// Least forms of the server flow's operations beyond its own turn loop, and of
// the battle services the flow relies on, one per operation. Each does the
// least that lets a turn run: actions in client order, a move hit as the base
// damage, no conditions, no handlers. Its own unit's definition replaces the
// entry here.

#include <cstdarg>
#include <cstring>
#include <utility>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/assert.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
enum : u32 { PV_MOVE = 54, PV_PP = 58, PV_STATUS = 157, PV_LEVEL = 158, PV_HP = 160, PV_STATS = 161 };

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

// ---------------------------------------------------------------- action order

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

// ---------------------------------------------------------------- what switching, ordering and escaping ask

// Stand in for the obedience check: every creature obeys.
u32 ServerControl_CheckObedience(BtlServerFlow *, BattleVren *) { return 0; }
// Stand in for the sky-drop release: nobody is held in the sky.
void ServerControl_SkyDropCheckRelease(BtlServerFlow *, BattleVren *, BOOL) {}
// Stand in for the before-faint event: no handlers.
void ServerEvent_BeforeFaint(BtlServerFlow *, BattleVren *) {}
// Stand in for the highest foe level: the highest level at a position whose
// client is not on the player's side, at least 1.
u32 GetEnemyMaxLevel(BtlServerFlow *flow) {
  u32 best = 1;
  const u32 player = GetPlayerClientID(flow->mainModule);
  for (u32 pos = 0; pos < BTL_POSITIONS; ++pos) {
    BattleVren *v = FrontVren(flow, pos);
    if (!v || IsAllyClientID(BattlePosToClientID(flow->mainModule, pos), player)) continue;
    const u32 level = (u32)GetBattleVrenStat(v, BVS_LEVEL);
    if (level > best) best = level;
  }
  return best;
}
// Stand in for the unnerve release: no held item reacts.
void ServerControl_UnnerveAction(BtlServerFlow *, BattleVren *) {}
// Stand in for a creature set's speed order: larger first, equal speeds by a
// coin toss at each comparison.
void SortBySpeed(BtlVrenSet *set, BtlServerFlow *flow) {
  u32 speed[BTL_SET_MAX];
  for (u32 i = 0; i < set->count; ++i) speed[i] = ServerEvent_CalculateSpeed(flow, set->vrens[i], TRUE);
  for (u32 i = 0; i < set->count; ++i) {
    for (u32 j = i + 1; j < set->count; ++j) {
      if (speed[i] > speed[j] || (speed[i] == speed[j] && BattleRandom(2) == 0)) continue;
      std::swap(set->vrens[i], set->vrens[j]);
      std::swap(speed[i], speed[j]);
      std::swap(set->hpDamage[i], set->hpDamage[j]);
      std::swap(set->subDamage[i], set->subDamage[j]);
      std::swap(set->hitKind[i], set->hitKind[j]);
    }
  }
}
// Stand in for the fight's target change: a fight's target position, unless none.
void BattleAction_ChangeFightTargetPos(u32 *action, u32 pos) {
  if ((*action & 0xF) != BTL_ACTION_FIGHT || pos >= BTL_POSITIONS) return;
  *action = (*action & ~0x70u) | pos << 4;
}

// Stand in for the conditions: a creature has none but its party creature's
// status, and curing clears that.
BOOL CheckCondition(const BattleVren *, u32) { return FALSE; }
u32 Condition_GetParam(const BattleVren *, u32) { return 0; }
void CureCondition(BattleVren *creature) { SetPartyParam(creature, PV_STATUS, 0); }
void CureMoveCondition(BattleVren *, u32) {}
BOOL IsBasicStatus(u32 condition) { return condition < 6; }
void BattleVren_CureConditionsFromVren(BattleVren *, u8) {}
void Condition_CheckTrapped(BtlServerFlow *, BattleVren *) {}
void Condition_CheckIngrainForceSwitch(BtlServerFlow *, BattleVren *) {}
// Stand in for the counters and per-turn flags: none is kept.
u32 GetConditionCount(const BattleVren *, u32) { return 0; }
void COUNTER_Set(BattleVren *, u32, u32) {}
BOOL GetTurnFlag(const BattleVren *, u32) { return FALSE; }
void BattleVren_SetTurnFlag(BattleVren *, u32) {}
// Stand in for the continuation flags: none is kept.
BOOL BattleVren_GetConditionFlag(const BattleVren *, u32) { return FALSE; }
void BattleVren_SetConditionFlag(BattleVren *, u32) {}
void BattleVren_ClearConditionFlag(BattleVren *, u32) {}
// Stand in for the switch state: none is kept.
void BattleVren_SetAppearTurn(BattleVren *, u32) {}
void BattleVren_ClearForSwitchIn(BattleVren *) {}
void Clear_ForSwitch(BattleVren *) {}
void Clear_ForFainted(BattleVren *) {}
// Stand in for a move's PP: the PP of the slot that holds it, 0 without one.
u32 BattleVren_GetPPOfMove(const BattleVren *creature, u16 move) {
  return GetMovePP(creature, BattleVren_FindMoveSlot(creature, move));
}
// Stand in for the event items: no creature, move, ability or item has handlers.
void AbilityEvent_AddItem(BattleVren *) {}
void AbilityEvent_RemoveItem(BattleVren *) {}
void AbilityEvent_ItemRotationSleep(BattleVren *) {}
void AbilityEvent_ItemRotationWake(BattleVren *) {}
void ItemEvent_AddItem(BattleVren *) {}
void ItemEvent_RemoveItem(BattleVren *) {}
void ItemEvent_ItemRotationSleep(BattleVren *) {}
void ItemEvent_ItemRotationWake(BattleVren *) {}
BOOL MoveEvent_AddItem(BattleVren *, u16, u32) { return FALSE; }
void MoveEvent_RemoveItem(BattleVren *, u16) {}
void RemoveForceAll(BattleVren *) {}
void BattleEvent_CallHandlers(BtlServerFlow *, u32) {}
void BattleEvent_CallFactorHandlers(BtlServerFlow *, u32, u32) {}
// Stand in for the field effects: none is active.
void FieldStatusRemoveDependVosk(u8) {}
BOOL IsFieldEffectActive(u32) { return FALSE; }
// Stand in for the bag: no item is used.
BOOL UseBagItem(BtlServerFlow *, BattleVren *, u16, u32, u32) { return FALSE; }
// Stand in for a handler's message: a standard message with its arguments.
void ServerDisplay_SetMessage(BtlServerFlow *flow, const BtlHandlerString *message) {
  const u32 argc = (message->kind >> 8 & 0x7F) < 8 ? (message->kind >> 8 & 0x7F) : 8;
  u32 a[8] = {};
  for (u32 i = 0; i < argc; ++i) a[i] = message->args[i];
  for (u32 i = argc; i < 8; ++i) a[i] = BTL_MSG_END;
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, 90, (u16)message->id, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7],
                           BTL_MSG_END);
}
// Stand in for the position table's swap: the two positions' creatures trade places.
void BtlPosVosk_Swap(BtlPosTable *table, u32 a, u32 b) {
  if (a < BTL_POSITIONS && b < BTL_POSITIONS) std::swap(table->ids[a], table->ids[b]);
}
// Stand in for the matchup: decided once side 0 or side 1 has no creature
// that has not fainted.
BOOL ServerControl_CheckMatchup(BtlServerFlow *flow) {
  bool alive[2] = {false, false};
  for (u32 client = 0; client < BTL_CLIENTS; ++client) {
    if (!DoesClientExist(flow->mainModule, client)) continue;
    BattleParty *party = GetPartyData(flow->voskCon, client);
    for (u32 i = 0; i < GetNumVrensInParty(party); ++i)
      if (!IsFainted(BattleParty_GetVren(party, i))) alive[client & 1] = true;
  }
  return !alive[0] || !alive[1];
}
// Stand in for the rotated position table: the incoming creature stands at
// the client's position.
void BtlPosVosk_Rotate(BtlPosTable *table, u32, u32 client, BattleVren *incoming, VoskCon *container) {
  const u32 pos = GetClientBattlePos(container->work, client, 0);
  if (incoming && pos < BTL_POSITIONS) table->ids[pos] = GetVrenID(incoming);
}

// Stand in for the handler state: bit 0 of the word says a handler acted,
// bit 1 that it succeeded.
u32 PushState(BtlHandlerState *state) {
  const u32 saved = state->word;
  state->word &= ~3u;
  return saved;
}
void PopState(BtlHandlerState *state, u32 saved) { state->word = saved; }
BOOL IsUsed(const BtlHandlerState *state) { return state->word & 1; }
BOOL GetResult(const BtlHandlerState *state) { return (state->word >> 1) & 1; }

// Stand in for the event variable stack: 96 slots; a push opens a frame of
// variables that its pop drops; each variable is fixed, free, rewritable
// once or a multiplier kept within its limits.
namespace {
enum : u8 { EVK_FRAME = 0, EVK_CONST, EVK_FREE, EVK_ONCE, EVK_LOCKED, EVK_MUL };
struct EventVar {
  u16 id;
  u8 kind;
  s32 value, minimum, maximum;
};
struct EventVarStack {
  u32 used;
  EventVar slots[BTL_EVENTVAR_SLOTS];
};
QZ_MACHBSS EventVarStack sEventVars;

EventVar *FindVar(u32 id) {
  for (u32 i = sEventVars.used; i-- > 0;) {
    EventVar &v = sEventVars.slots[i];
    if (v.kind == EVK_FRAME) return nullptr;
    if (v.id == id) return &v;
  }
  return nullptr;
}
void SetVar(u32 id, u8 kind, s32 value, s32 minimum, s32 maximum) {
  EventVar *v = FindVar(id);
  if (!v) {
    QJL_ASSERT(sEventVars.used < BTL_EVENTVAR_SLOTS - 2);
    if (sEventVars.used >= BTL_EVENTVAR_SLOTS) return;
    v = &sEventVars.slots[sEventVars.used++];
  }
  *v = {(u16)id, kind, value, minimum, maximum};
}
} // namespace

void BattleEventVar_Push(void) {
  QJL_ASSERT(sEventVars.used < BTL_EVENTVAR_SLOTS - 2);
  if (sEventVars.used < BTL_EVENTVAR_SLOTS) sEventVars.slots[sEventVars.used++] = {0, EVK_FRAME, 0, 0, 0};
}
void BattleEventVar_Pop(void) {
  while (sEventVars.used > 0 && sEventVars.slots[--sEventVars.used].kind != EVK_FRAME) {
  }
}
void BattleEventVar_SetValue(u32 id, s32 value) { SetVar(id, EVK_FREE, value, 0, 0); }
void BattleEventVar_SetConstValue(u32 id, s32 value) { SetVar(id, EVK_CONST, value, 0, 0); }
void BattleEventVar_SetRewriteOnceValue(u32 id, s32 value) { SetVar(id, EVK_ONCE, value, 0, 0); }
void BattleEventVar_SetMulValue(u32 id, s32 value, s32 minimum, s32 maximum) {
  SetVar(id, EVK_MUL, value, minimum, maximum);
}
s32 BattleEventVar_GetValue(u32 id) {
  const EventVar *v = FindVar(id);
  return v ? v->value : 0;
}
BOOL BattleEventVar_RewriteValue(u32 id, s32 value) {
  EventVar *v = FindVar(id);
  if (!v || v->kind == EVK_CONST || v->kind == EVK_LOCKED) return FALSE;
  if (v->kind == EVK_ONCE) v->kind = EVK_LOCKED;
  v->value = v->kind == EVK_MUL ? (value < v->minimum ? v->minimum : value > v->maximum ? v->maximum : value) : value;
  return TRUE;
}
void BattleEventVar_MulValue(u32 id, s32 ratio) {
  EventVar *v = FindVar(id);
  if (!v || v->kind != EVK_MUL) return;
  const s32 product = (s32)fixed_round((u32)v->value, (u32)ratio);
  v->value = product < v->minimum ? v->minimum : product > v->maximum ? v->maximum : product;
}

// Stand in for the calculator's ratio: value times a 4.12 ratio, an exact half rounding down.
u32 fixed_round(u32 value, u32 ratio) {
  const u32 product = value * ratio;
  return (product >> 12) + ((product & 0xFFF) > 2048 ? 1 : 0);
}

} // namespace QZ_NS
