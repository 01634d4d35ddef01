// Least forms of the server flow's operations beyond its own turn loop, and of
// the battle services the flow relies on, one per operation. Each does the
// least that lets a turn run: actions in client order, a move hit as the base
// damage, no conditions, no handlers. Its own unit's definition replaces the
// entry here.

#include <cstring>
#include <utility>

#include "base/machine_mem.h"
#include "host/divzero.h"

#include "m2/assert.h"
#include "m2/btl_condition.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_calc.h"
#include "m2/btl_client.h"
#include "m2/btl_main.h"
#include "m2/btl_server.h"
#include "m2/btl_server_display.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
enum : u32 { PV_MOVE = 54, PV_PP = 58, PV_STATUS = 157, PV_LEVEL = 158, PV_HP = 160, PV_STATS = 161 };

BattleVren *FrontVren(BtlServerFlow *flow, u32 pos) {
  u8 id = GetExistVoskID(&flow->posTable, pos);
  return id == BTL_VREN_NONE ? nullptr : GetVoskParam(flow->voskCon, id);
}
} // namespace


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

// ---------------------------------------------------------------- events and handler state

// Stand in for the film studio's scripted rules: they never end the battle.
BOOL CheckScriptedBattleRules(BtlMainWork *, VoskCon *) { return FALSE; }
void FieldStatusInit(void) {}
void SideEffectsInit(void) {}

// ---------------------------------------------------------------- the effectiveness table

// Stand in for the effectiveness table: every creature not yet computed.
void EffectivenessTable_Init(u32 *table) {
  for (u32 i = 0; i < BTL_VRENS; i++) table[i] = BTL_EFF_NONE;
}

// ---------------------------------------------------------------- what switching, ordering and escaping ask


// Stand in for the event items: no creature, move, ability or item has handlers.
void AbilityEvent_ItemRotationSleep(BattleVren *) {}
void AbilityEvent_ItemRotationWake(BattleVren *) {}
void ItemEvent_ItemRotationSleep(BattleVren *) {}
void ItemEvent_ItemRotationWake(BattleVren *) {}
BOOL MoveEvent_AddItem(BattleVren *, u16, u32) { return FALSE; }
void MoveEvent_RemoveItem(BattleVren *, u16) {}
void RemoveForceAll(BattleVren *) {}
// Stand in for the field effects: no creature is depended on.
void FieldStatusRemoveDependVosk(u8) {}
// Stand in for the bag: no item is used.
BOOL UseBagItem(BtlServerFlow *, BattleVren *, u16, u32, u32) { return FALSE; }
} // namespace QZ_NS

namespace QZ_NS {

// Stand in for the move registration's persistence: work word 6 set.
BOOL MoveEventItem_IsPersistent(const BattleEventItem *, const s32 *work) { return work && work[6] != 0; }
// Stand in for the move sweep's remembered container: none is published.
VoskCon *PortSweep_GetDamageContainer(void) { return nullptr; }

namespace {
u32 PosOfVren(BtlServerFlow *flow, const BattleVren *v) { return GetBattlePos(&flow->posTable, GetVrenID(v)); }
} // namespace


// ---------------------------------------------------------------- what conditions, stages, turn end and experience ask of the others

// ---------------------------------------------------------------- the calculator's condition rules

// Stand in for the handler registrations: none.
void AbilityEvent_AddItem(BattleVren *) {}
void AbilityEvent_RemoveItem(BattleVren *) {}
void AbilityEvent_Swap(BattleVren *, BattleVren *) {}
void ItemEvent_AddItem(BattleVren *) {}
void ItemEvent_RemoveItem(BattleVren *) {}
// Stand in for the side effects: none lasts.
void SideEffectsEndTurn(SideEffectEndFunc, BtlServerFlow *) {}

// Stand in for experience and effort: each party member on the field that
// can battle gains the fainted species' base experience times its level / 7
// (at most 100000) and its effort yields.
void AddExpAndEVs(BtlServerFlow *flow, BattleParty *party, BattleVren *fainted, BtlExpEntry *exp) {
  std::memset(exp, 0, sizeof(BtlExpEntry) * BTL_PARTY_MAX);
  const u32 species = GetBattleVrenSpecies(fainted), form = (u32)GetBattleVrenStat(fainted, BVS_FORM);
  u32 amount = QVL_PersonalGetParamSingle(species, form, 9) * (u32)GetBattleVrenStat(fainted, BVS_LEVEL) / 7;
  if (amount > 100000) amount = 100000;
  for (u32 i = 0; party && i < party->count && i < BTL_PARTY_MAX; ++i) {
    BattleVren *v = party->members[i];
    if (!v || !CanVoskelBattle(v) || PosOfVren(flow, v) == BTL_POS_NONE) continue;
    exp[i].exp = amount;
    for (u32 s = 0; s < 6; ++s) {
      const u32 gain = QVL_PersonalGetParamSingle(species, form, 10 + s);
      exp[i].effort[s] = (u8)gain;
      PartyVsk *source = GetSrcData(v);
      u32 now = VoskParty_GetParam(source, 13 + s, nullptr) + gain;
      if (now > 255) now = 255;
      VoskParty_SetParam(source, 13 + s, &now);
    }
  }
}

// ---------------------------------------------------------------- the field status

namespace {
enum : u32 { FIELD_EFFECTS = 8, FIELD_DEPENDANTS = 4 };
struct FieldEffectSlot {
  u8 active;
  u8 turns;  // 0 lasts
  u8 dependants[FIELD_DEPENDANTS];
};
} // namespace
QZ_MACHBSS static u32 sFieldWeather;
QZ_MACHBSS static u32 sFieldWeatherTurns;
QZ_MACHBSS static FieldEffectSlot sFieldEffects[FIELD_EFFECTS];

// Stand in for the battle field's weather.
u32 GetFieldWeather(void) { return sFieldWeather; }
u32 FieldStatusGetWeatherTurns(void) { return sFieldWeatherTurns; }
void FieldStatusSetWeather(u32 weather, u32 turns) {
  sFieldWeather = weather;
  sFieldWeatherTurns = turns;
}
// Stand in for the weather count-down: the weather that ended on it, else 0.
u32 FieldStatusDecWeatherTurns(void) {
  if (sFieldWeather == 0 || sFieldWeatherTurns == 255 || sFieldWeatherTurns == 0) return 0;
  if (--sFieldWeatherTurns != 0) return 0;
  const u32 ended = sFieldWeather;
  sFieldWeather = 0;
  return ended;
}
// Stand in for the field effects: one of each kind, with the parameter's turns.
BOOL FieldStatusAddEffect(u32 effect, u32 parameter) {
  if (effect >= FIELD_EFFECTS || sFieldEffects[effect].active) return FALSE;
  sFieldEffects[effect] = {1, (u8)Condition_GetTurns(parameter), {BTL_VREN_NONE, BTL_VREN_NONE, BTL_VREN_NONE, BTL_VREN_NONE}};
  return TRUE;
}
// Stand in for the field effects: one in force is active.
BOOL IsFieldEffectActive(u32 effect) { return effect < FIELD_EFFECTS && sFieldEffects[effect].active; }
void FieldStatusAddDependVosk(u32 effect, u32 id) {
  if (effect >= FIELD_EFFECTS) return;
  for (u8 &d : sFieldEffects[effect].dependants)
    if (d == BTL_VREN_NONE) {
      d = (u8)id;
      return;
    }
}
void FieldStatusTurnCheck(FieldEffectEndFunc callback, BtlServerFlow *flow) {
  for (u32 e = 0; e < FIELD_EFFECTS; ++e) {
    FieldEffectSlot &f = sFieldEffects[e];
    if (!f.active || f.turns == 0 || --f.turns != 0) continue;
    f.active = 0;
    callback(e, flow);
  }
}

// ---------------------------------------------------------------- the beacons

// Stand in for the defeat mission beacon: nothing is sent.
void GameBeaconSys_SendDefeatMission(u32, BOOL, BOOL) {}
// ---------------------------------------------------------------- what the move sequence, execution and categories call

namespace {
enum : u32 { PV_FORM = 111 };
} // namespace

// ---- the event system: no handlers, so no item is attached and nothing acts.

// Stand in for the move handlers' pause and resume: none is attached.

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
BOOL FieldStatusCheckImprison(VoskCon *, BattleVren *, u16) { return FALSE; }
// Stand in for a reflection a handler asks for: the user's position is the target.
void BtlServerFlow_AddMagicCoatReflect(BtlServerFlow *flow, u8 reflector, u8 user) {
  BtlFlowReactionList_Add(flow->reflectList, reflector, (u8)GetBattlePos(&flow->posTable, user), user);
}

void EffectivenessTable_Set(u32 *table, u8 id, u32 code) {
  if (id < BTL_VRENS) table[id] = code;
}
u32 EffectivenessTable_Get(const u32 *table, u8 id) { return id < BTL_VRENS ? table[id] : (u32)BTL_EFF_NONE; }

} // namespace QZ_NS

namespace QZ_NS {

// Stand in for the effect commands: a record pushed on the flow's stack runs
// at its pop. The run keeps the header's "after a success" and "user alive"
// rules and does the least of the commands the conditions push: a message,
// damage with its view effect, a drain, a cure or an added condition, a
// faint and the held item's check; any other type keeps the previous result.
BtlHandlerWorkHeader *BattleHandler_PushWork(BtlServerFlow *flow, u32 type, u32 userId) {
  return PushWork(&flow->handlerState, type, userId);
}
void BattleHandler_PopWork(BtlServerFlow *flow, BtlHandlerWorkHeader *record) {
  if (!record) return;
  BattleHandler_Execute(flow, record);
  PopWork(&flow->handlerState, record);
}
void BattleHandler_Execute(BtlServerFlow *flow, BtlHandlerWorkHeader *record) {
  BtlHandlerState *state = &flow->handlerState;
  const BOOL prev = IsUsed(state) ? GetPrevResult(state) : TRUE;
  if ((record->bits & EFFCMD_FLAG_AFTER_SUCCESS) && !prev) return;
  BattleVren *user = GetVoskParam(flow->voskCon, BtlHandlerWork_User(record));
  if ((record->bits & EFFCMD_FLAG_USER_ALIVE) && user && IsFainted(user)) return;
  auto live = [&](u32 id) -> BattleVren * {
    BattleVren *v = id < BTL_VREN_NONE ? GetVoskParam(flow->voskCon, id) : nullptr;
    return v && !IsFainted(v) ? v : nullptr;
  };
  BOOL ok = prev;
  switch (BtlHandlerWork_Type(record)) {
  case EFFCMD_MESSAGE:
    BattleHandler_SetString(flow, &reinterpret_cast<BtlEffMessage *>(record)->message);
    ok = TRUE;
    break;
  case EFFCMD_DAMAGE: {
    auto *r = reinterpret_cast<BtlEffDamage *>(record);
    BattleVren *target = live(r->target);
    ok = FALSE;
    if (!target) break;
    if (r->options & 2) ServerControl_ViewEffect(flow, (u32)r->effect, r->effectFrom, r->effectTo, FALSE, 0);
    ok = ServerControl_SimpleDamageCore(flow, target, r->amount, &r->message);
    break;
  }
  case EFFCMD_DRAIN: {
    auto *r = reinterpret_cast<BtlEffDrain *>(record);
    BattleVren *receiver = live(r->receiver);
    BattleVren *source = r->source < BTL_VREN_NONE ? GetVoskParam(flow->voskCon, r->source) : nullptr;
    ok = receiver && ServerControl_DrainCore(flow, receiver, source, (u32)(u16)r->amount);
    if (ok && (r->message.kind & 0xFF)) BattleHandler_SetString(flow, &r->message);
    break;
  }
  case EFFCMD_CURE_CONDITION: {
    auto *r = reinterpret_cast<BtlEffCureCondition *>(record);
    ok = FALSE;
    for (u32 i = 0; i < r->count && i < EFFCMD_IDS_MAX; i++) {
      BattleVren *v = live(r->ids[i]);
      if (!v || !CheckCondition(v, r->code)) continue;
      u32 old = 0;
      ServerControl_CureCondition(flow, v, r->code, &old);
      ok = TRUE;
    }
    break;
  }
  case EFFCMD_ADD_CONDITION: {
    auto *r = reinterpret_cast<BtlEffAddCondition *>(record);
    BattleVren *target = live(r->target);
    ok = target && !ServerControl_AddConditionCheckFail(flow, target, user, r->condition, r->value, r->overwriteMode,
                                                         r->reportFailure);
    if (ok)
      ServerControl_AddCondition(flow, target, user, r->condition, r->value,
                                 !(r->message.kind & 0xFF) && !r->noStandardMessage, r->noItemReaction, &r->message);
    break;
  }
  case EFFCMD_FAINT: {
    auto *r = reinterpret_cast<BtlEffFaint *>(record);
    BattleVren *target = r->target < BTL_VREN_NONE ? GetVoskParam(flow->voskCon, r->target) : nullptr;
    ok = target && (!IsFainted(target) || r->evenIfFainted);
    if (!ok) break;
    BattleHandler_SetString(flow, &r->message);
    ServerControl_FaintVoskel(flow, target);
    break;
  }
  case EFFCMD_CHECK_HELD_ITEM: {
    auto *r = reinterpret_cast<BtlEffCheckHeldItem *>(record);
    if (BattleVren *target = live(r->target)) ServerControl_CheckItemReaction(flow, target, r->cause);
    ok = TRUE;
    break;
  }
  default: break;
  }
  SetResult(state, ok);
}

// ---- the battle field state's record operations, for the clients' copies
// (the field state's own unit replaces these)
// Stand in for the field record: no weather.
u32 BtlField_GetWeather(const BtlField *) { return 0; }
// Stand in for the field record: the weather is not kept.
void BtlField_SetWeather(BtlField *, u32, u32) {}
// Stand in for the field record: no weather to clear.
void BtlField_ClearWeather(BtlField *) {}
// Stand in for the field record: the effect is not kept.
BOOL FieldStatusaddEffectCore(BtlField *, u32, u32, BOOL) { return FALSE; }
// Stand in for the field record: no effect to remove.
BOOL BtlField_RemoveEffect(BtlField *, u32) { return FALSE; }
// Stand in for the field record: no dependent kept.
BOOL BtlField_AddDependVosk(BtlField *, u32, u8) { return FALSE; }
// Stand in for the field record: no dependent to remove.
void BtlField_RemoveDependVosk(BtlField *, u8) {}
// Stand in for the field record: no effect counts down.
void BtlField_TurnCheck(BtlField *, void (*)(u32, void *), void *) {}

} // namespace QZ_NS
