// Least forms of the services of the battle server that the built units call,
// one per operation. Each does nothing, or the least its callers rely on, until
// its own subsystem is built (its definition there then replaces the entry
// here).

#include <cstring>

#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "base/machine_mem.h"

#include "m2/main.h"
#include "m2/key.h"
#include "m2/g3d_sys.h"
#include "m2/season_banner.h"
#include "m2/field_events.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/field_async_proc.h"
#include "m2/services.h"
#include "m2/battle_proc.h"
#include "m2/quirrow.h"
#include "m2/resort_sys.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd_proc.h"
#include "m2/event_battle.h"
#include "m2/fieldmap.h"
#include "m2/field_actor.h"
#include "m2/field_actor_movecode.h"
#include "m2/field_billboard_actor.h"
#include "m2/halox_power_event.h"
#include "m2/field_rail.h"
#include "m2/field_scene_area.h"
#include "m2/field_transition.h"
#include "m2/fldeff_leaves.h"
#include "m2/btl_condition.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/vsk_data.h"
#include "m2/random.h"
#include "m2/vsk.h"
#include "m2/player_info.h"
#include "m2/snd_mic.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the linked battle's neighbours

QZ_MACHDATA PROC_FUNCTIONS BATTLE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

// ---------------------------------------------------------------- the battle creatures, calculator and recorder

// A battle creature reads its HP, stats, level, moves and held item from its
// party creature; the server's model keeps the rest: stages, conditions
// with their parameters and counters, the flags, the substitute, the
// ability and the consumed item.
enum : u32 { LB_CONDITIONS = 40, LB_COUNTERS = 8 };
struct BattleVren {
  PartyVsk *source;
  PartyVsk *disguise;
  u8 id;
  u8 stages[8];  // by stat id 1-7, 6 neutral
  u8 counters[LB_COUNTERS];
  u8 conditionCounters[LB_CONDITIONS];
  u32 conditionParams[LB_CONDITIONS];
  u64 conditions;  // bit n: condition n
  u32 turnFlags;
  u32 contFlags;
  u16 substituteHP;
  u16 consumedItem;
  u16 ability;
};

enum : u32 { LB_SPECIES = 5, LB_ITEM = 6, LB_EXP = 8, LB_ABILITY = 10, LB_EGG = 76, LB_FORM = 111, LB_STATUS = 157, LB_LEVEL = 158, LB_HP = 160, LB_MAX_HP = 161 };

static u32 LbParam(const BattleVren *v, u32 p) { return v && v->source ? VoskParty_GetParam(v->source, p, nullptr) : 0; }
static void LbSetParam(BattleVren *v, u32 p, u32 value) {
  if (v && v->source) VoskParty_SetParam(v->source, p, &value);
}
static BOOL LbHas(const BattleVren *v, u32 c) { return v && c < LB_CONDITIONS && (v->conditions >> c & 1); }

// Stand in for the battle creature: made on the battle heap from its party
// creature, its stages neutral, a party status as paralysis.
BattleVren *BattleVren_Create(PartyVsk *source, u8 id, HeapID heap) {
  BattleVren *v = (BattleVren *)QJL_HeapAlloc(heap, sizeof(BattleVren), TRUE);
  v->source = source;
  v->id = id;
  for (u8 &stage : v->stages) stage = 6;
  v->ability = (u16)LbParam(v, LB_ABILITY);
  if (LbParam(v, LB_STATUS)) v->conditions = 1u << 1;
  return v;
}
// Stand in for the battle creature: frees it.
void BattleVren_Delete(BattleVren *creature) { QJL_HeapFree(creature); }
// Stand in for the battle creature: its id.
u8 GetVrenID(const BattleVren *creature) { return creature ? creature->id : (u8)BTL_VREN_NONE; }
// Stand in for the battle creature: the party creature's species.
u16 GetBattleVrenSpecies(const BattleVren *creature) { return (u16)LbParam(creature, LB_SPECIES); }
// Stand in for the battle creature: stages 1-7, staged stats 8-12 (by the
// calculator's stage ratios), HP,
// maximum HP, level, ability (16; 17 is 0 while suppressed) and form.
s32 GetBattleVrenStat(const BattleVren *creature, u32 stat) {
  if (!creature) return 0;
  if (stat >= 1 && stat <= 7) return creature->stages[stat];
  if (stat >= 8 && stat <= 12) {
    return (s32)GetBoostFromStatStage(RawBattleVrenStat(creature, stat), creature->stages[stat - 7]);
  }
  switch (stat) {
  case BVS_HP: return (s32)LbParam(creature, LB_HP);
  case BVS_MAX_HP: return (s32)LbParam(creature, LB_MAX_HP);
  case BVS_LEVEL: return (s32)LbParam(creature, LB_LEVEL);
  case BVS_BASE_ABILITY: return creature->ability;
  case BVS_ABILITY: return LbHas(creature, 16) ? 0 : creature->ability;
  case BVS_FORM: return (s32)LbParam(creature, LB_FORM);
  default: return 0;
  }
}
// Stand in for the battle creature: fainted at 0 HP.
BOOL IsFainted(const BattleVren *creature) { return LbParam(creature, LB_HP) == 0; }
// Stand in for the battle creature: not an egg and not fainted.
BOOL CanVoskelBattle(const BattleVren *creature) { return !LbParam(creature, LB_EGG) && !IsFainted(creature); }
// Stand in for the battle creature: its major status, the lowest of conditions 1-5 it holds.
u32 GetBattleVrenStatus(const BattleVren *creature) {
  for (u32 c = 1; c <= 5; c++)
    if (LbHas(creature, c)) return c;
  return 0;
}
// Stand in for the conditions: whether the creature holds one.
BOOL CheckCondition(const BattleVren *creature, u32 condition) { return LbHas(creature, condition); }
// Stand in for the conditions: sets one (a major status first clears the others) and resets its counter.
void SetMoveCondition(BattleVren *creature, u32 condition, u32 parameter) {
  if (condition == 0 || condition >= LB_CONDITIONS) return;
  if (condition <= 5) creature->conditions &= ~(u64)0x3E;
  creature->conditions |= (u64)1 << condition;
  creature->conditionParams[condition] = parameter;
  creature->conditionCounters[condition] = 0;
}
// Stand in for the conditions: clears the major status.
void CureCondition(BattleVren *creature) { creature->conditions &= ~(u64)0x3E; }
// Stand in for the conditions: clears one.
void CureMoveCondition(BattleVren *creature, u32 condition) {
  if (condition < LB_CONDITIONS) creature->conditions &= ~((u64)1 << condition);
}
// Stand in for the conditions: a condition's whole value, 0 when not held.
u32 GetConditionContinuationParam(const BattleVren *creature, u32 condition) {
  return LbHas(creature, condition) ? creature->conditionParams[condition] : 0;
}
static BOOL LbTick(BattleVren *creature, u32 condition, u32 step) {
  if (!LbHas(creature, condition)) return FALSE;
  const u32 turns = Condition_GetTurns(creature->conditionParams[condition]);
  creature->conditionCounters[condition] = (u8)(creature->conditionCounters[condition] + step);
  if (turns == 0 || creature->conditionCounters[condition] < turns) return FALSE;
  creature->conditions &= ~((u64)1 << condition);
  return TRUE;
}
// Stand in for the sleep count: +1 (+2 with effective ability 48), cured at the sleep's turns.
BOOL BattleVren_TickSleep(BattleVren *creature) {
  return LbTick(creature, 2, GetBattleVrenStat(creature, BVS_ABILITY) == 48 ? 2 : 1);
}
// Stand in for the confusion count: +1, cured at its turns.
BOOL BattleVren_TickConfusion(BattleVren *creature) { return LbTick(creature, 6, 1); }
// Stand in for a condition's turn end: a held condition other than sleep and
// confusion acts; one with turns ends at them.
BOOL BattleVren_TickCondition(BattleVren *creature, u32 condition, u32 *parameter, BOOL *cured) {
  *cured = FALSE;
  if (condition == 2 || condition == 6 || !LbHas(creature, condition)) return FALSE;
  *parameter = creature->conditionParams[condition];
  *cured = LbTick(creature, condition, 1);
  return TRUE;
}
// Stand in for the condition's move or creature: a turns condition's parameter, a bound one's creature.
u32 GetDisabledMove(const BattleVren *creature, u32 condition) {
  const u32 p = GetConditionContinuationParam(creature, condition);
  if ((p & 7) == 2) return Condition_GetParam(p);
  const u32 bound = Condition_GetVrenID(p);
  return bound != BTL_VREN_NONE ? bound : 0;
}
// Stand in for the turn's end: the per-turn flags are cleared.
void BattleVren_EndTurn(BattleVren *creature) { creature->turnFlags = 0; }
// Stand in for the per-turn, continuation and additional-condition flags.
BOOL GetTurnFlag(const BattleVren *creature, u32 flag) { return flag < 32 && (creature->turnFlags >> flag & 1); }
void BattleVren_SetTurnFlag(BattleVren *creature, u32 flag) {
  if (flag < 32) creature->turnFlags |= 1u << flag;
}
BOOL GetAdditionalConditionFlag(const BattleVren *creature, u32 flag) {
  return flag < 32 && (creature->contFlags >> flag & 1);
}
void BattleVren_SetConditionFlag(BattleVren *creature, u32 flag) {
  if (flag < 32) creature->contFlags |= 1u << flag;
}
void BattleVren_ClearConditionFlag(BattleVren *creature, u32 flag) {
  if (flag < 32) creature->contFlags &= ~(1u << flag);
}

// Stand in for the creature's 8-bit counters.
void COUNTER_Set(BattleVren *creature, u32 counter, u32 value) {
  if (counter < LB_COUNTERS) creature->counters[counter] = (u8)value;
}
u32 GetConditionCount(const BattleVren *creature, u32 counter) {
  return counter < LB_COUNTERS ? creature->counters[counter] : 0;
}
// Stand in for the semi-invulnerable state: never in one.
u32 BattleVren_GetSemiInvulnFlag(const BattleVren *) { return BTL_SEMI_INVULN_NONE; }
// Stand in for the stages: 0-12.
BOOL IsStatChangeValid(const BattleVren *creature, u32 stat, s32 volume) {
  if (stat < 1 || stat > 7) return FALSE;
  return volume <= 0 ? creature->stages[stat] > 0 : creature->stages[stat] < 12;
}
u32 BattleVren_RaiseStatStage(BattleVren *creature, u32 stat, u32 stages) {
  if (stat < 1 || stat > 7) return 0;
  const u32 n = stages < 12u - creature->stages[stat] ? stages : 12u - creature->stages[stat];
  creature->stages[stat] = (u8)(creature->stages[stat] + n);
  return n;
}
u32 BattleVren_LowerStatStage(BattleVren *creature, u32 stat, u32 stages) {
  if (stat < 1 || stat > 7) return 0;
  const u32 n = stages < creature->stages[stat] ? stages : creature->stages[stat];
  creature->stages[stat] = (u8)(creature->stages[stat] - n);
  return n;
}
// Stand in for the substitute: active while its HP is not 0; making one ends move condition 8.
BOOL IsSubstituteActive(const BattleVren *creature) { return creature->substituteHP != 0; }
void BattleVren_SetSubstituteHP(BattleVren *creature, u32 hp) {
  creature->substituteHP = (u16)hp;
  CureMoveCondition(creature, 8);
}
u16 BattleVren_GetSubstituteHP(const BattleVren *creature) { return creature->substituteHP; }
// Stand in for the battle creature: the substitute takes the damage; a damage not below its HP breaks it.
BOOL BattleVren_DamageSubstitute(BattleVren *creature, u16 *damage) {
  if (*damage < creature->substituteHP) {
    creature->substituteHP = (u16)(creature->substituteHP - *damage);
    return FALSE;
  }
  *damage = creature->substituteHP;
  creature->substituteHP = 0;
  return TRUE;
}
// Stand in for the battle creature: no critical stage is kept.
u32 BattleVren_GetCritStage(const BattleVren *) { return 0; }
// Stand in for the battle creature: no damage records are kept.
void BattleVren_AddDamageRecord(BattleVren *, const BattleVrenDamageRecord *) {}
// Stand in for the move slots: nothing to mark.
void Move_SetUsed(BattleVren *, u32) {}
// Stand in for the held item: the party creature's.
void SetItem(BattleVren *creature, u16 item) { LbSetParam(creature, LB_ITEM, item); }
void ConsumeItem(BattleVren *creature, u16 item) {
  creature->consumedItem = item;
  LbSetParam(creature, LB_ITEM, 0);
}
u16 GetConsumedItem(const BattleVren *creature) { return creature->consumedItem; }
// Stand in for the ability and form.
void ChangeAbility(BattleVren *creature, u32 ability) { creature->ability = (u16)ability; }
void ChangeForm(BattleVren *creature, u32 form) { LbSetParam(creature, LB_FORM, form); }
// Stand in for the HP.
void HPZero(BattleVren *creature) { LbSetParam(creature, LB_HP, 0); }
void HPAdd(BattleVren *creature, u32 amount) {
  const u32 hp = LbParam(creature, LB_HP), max = LbParam(creature, LB_MAX_HP);
  LbSetParam(creature, LB_HP, amount < max - hp ? hp + amount : max);
}
BOOL IsVrenFullHP(const BattleVren *creature) { return LbParam(creature, LB_HP) == LbParam(creature, LB_MAX_HP); }
// Stand in for the types: the species' two types (17 never matches).
BOOL DoesVrenHaveType(const BattleVren *creature, u32 type) {
  if (type == 17) return FALSE;
  const u32 species = LbParam(creature, LB_SPECIES), form = LbParam(creature, LB_FORM);
  return QVL_PersonalGetParamSingle(species, form, PERSONAL_TYPE_1) == type ||
         QVL_PersonalGetParamSingle(species, form, PERSONAL_TYPE_2) == type;
}
// Stand in for experience: the next level's experience of the growth table
// is reached (the stats, HP and the new level's moves follow) and 1, else the
// rest is added and 0; nothing at level 100.
BOOL BattleVren_AddExp(BattleVren *creature, u32 *remaining, void *) {
  const u32 level = LbParam(creature, LB_LEVEL);
  if (level >= 100 || *remaining == 0) return FALSE;
  const u32 species = LbParam(creature, LB_SPECIES), form = LbParam(creature, LB_FORM);
  const u32 exp = LbParam(creature, LB_EXP), next = QVL_UtilGetVskLvExp(species, form, level + 1);
  if (exp + *remaining < next) {
    LbSetParam(creature, LB_EXP, exp + *remaining);
    *remaining = 0;
    return FALSE;
  }
  *remaining -= next - exp;
  LbSetParam(creature, LB_EXP, next);
  VoskParty_RecalcStats(creature->source);
  u32 learnset[32];
  QVL_LearnsetLvUpLoad(species, form, learnset);
  for (u32 i = 0; i < 32 && learnset[i] != 0xFFFFFFFFu; i++)
    if (learnset[i] >> 16 == level + 1) VoskParty_LearnMove(creature->source, learnset[i] & 0xFFFF);
  return TRUE;
}
// Stand in for the battle creature: nothing appears without a server.
BOOL BattleVren_HasAppeared(const BattleVren *) { return FALSE; }
// Stand in for the battle creature: no move was used.
u32 BattleVren_GetUsedMoveKindCount(const BattleVren *) { return 0; }
// Stand in for the battle creature: the moves live in the party creature.
void BattleVren_CopyMoves(const BattleVren *, BattleVren *) {}
// Stand in for the battle creature: its state is the party creature's, nothing to write.
void BattleVren_WriteToSrc(BattleVren *, u32) {}
// Stand in for the battle creature: its party creature.
PartyVsk *GetSrcData(const BattleVren *creature) { return creature ? creature->source : nullptr; }
// Stand in for the battle creature: a new party creature.
void BattleVren_SetSrcData(BattleVren *creature, PartyVsk *source) { creature->source = source; }
// Stand in for the battle creature: wears a disguise.
void SetIllusionDisguise(BattleVren *creature, PartyVsk *disguise) { creature->disguise = disguise; }
// Stand in for the battle creature: drops its disguise.
void BattleVren_ResetIllusion(BattleVren *creature) { creature->disguise = nullptr; }
// Stand in for the battle creature: the disguise it wears, else its own record.
PartyVsk *BattleVren_GetViewSrcData(const BattleVren *creature) {
  if (!creature) return nullptr;
  return creature->disguise ? creature->disguise : creature->source;
}
// Stand in for the battle creature: whether it wears one.
BOOL IsIllusionEnabled(const BattleVren *creature) { return creature && creature->disguise; }
// Stand in for the battle creature: the party creature's held item.
u16 GetBattleVrenHeldItem(const BattleVren *creature) { return (u16)LbParam(creature, LB_ITEM); }

// The calculator's generator, seeded per battle.
QZ_MACHBSS static MATHRandContext32 sCalcRandom;

// Stand in for the calculator: its generator starts from the battle's context.
void BtlCalc_Init(const MATHRandContext32 *context, HeapID) {
  if (context) sCalcRandom = *context;
}
// Stand in for the calculator: nothing to stop.
void BtlCalc_Exit(void) {}
// Stand in for the calculator: the generator starts again from the context.
void BtlCalc_ResetRand(const MATHRandContext32 *context) {
  if (context) sCalcRandom = *context;
}
// Stand in for the battle's random numbers: below n from the calculator's generator.
u32 BattleRandom(u32 n) { return n == 0 ? 0 : MATH_Rand32(&sCalcRandom, n); }
// Stand in for the calculator: the smaller bound plus a draw over the span.
u32 BtlCalc_RandomRange(u32 a, u32 b) {
  const u32 low = a < b ? a : b, high = a < b ? b : a;
  return low + BattleRandom(high - low + 1);
}
// Stand in for the rule lists: the mental-herb list is empty.
u32 GetMentalHerbCondition(u32) { return 0; }
// Stand in for the calculator: no heap to keep.
void BtlCalc_SetHeapID(HeapID) {}
// Stand in for the calculator: no prize money.
s32 BtlCalc_GetPrizeMoney(const BtlSetup *) { return 0; }
// Stand in for the calculator: no loss money.
s32 BtlCalc_GetLostMoney(u32, const void *) { return 0; }
// Stand in for the calculator: no class is a boss.
BOOL BtlCalc_IsBossTrainerClass(u32) { return FALSE; }
// Stand in for the item data: every field reads 0.
s32 ItemGetParam(u16, u32) { return 0; }

// Stand in for the client id list: empty.
void BtlClientIDList_Init(BtlClientIDList *list) {
  list->count = 0;
  for (u8 &id : list->ids) id = BTL_CLIENT_NONE;
}
// Stand in for the client id list: adds an id once.
void BtlClientIDList_Add(BtlClientIDList *list, u32 client) {
  for (u32 i = 0; i < list->count; i++)
    if (list->ids[i] == client) return;
  if (list->count < BTL_CLIENTS && client < BTL_CLIENTS) list->ids[list->count++] = (u8)client;
}
// Stand in for the client id list: its count.
u32 BtlClientIDList_GetCount(const BtlClientIDList *list) { return list->count; }
// Stand in for the client id list: 3 when only the player's side ran, 4 when only the other, both by battle type.
s32 BtlClientIDList_GetEscapeResult(const BtlClientIDList *list, u32 player, u32 battleType) {
  bool own = false, other = false;
  for (u32 i = 0; i < list->count && i < BTL_CLIENTS; i++) {
    if ((list->ids[i] & 1) == (player & 1)) own = true;
    else other = true;
  }
  if (own && other) return battleType == BTL_KIND_FACILITY || battleType == BTL_KIND_COMM ? BTL_RES_DRAW : BTL_RES_RUN;
  return own ? BTL_RES_RUN : BTL_RES_ENEMY_RUN;
}

// Stand in for the recorder: reads nothing of the recording.
void BtlRecReader_Init(BtlRecReader *reader, const u8 *buffer, u32 length) {
  reader->data = buffer;
  reader->length = length;
  for (u32 &at : reader->readPos) at = 0;
}
// Stand in for the recorder: a client has read everything.
BOOL BtlRecReader_IsReadComplete(const BtlRecReader *, u32) { return TRUE; }
// Stand in for the development battle overlay: nothing to load.
void BattleOverlay_LoadDev(void) {}
// Stand in for the development battle overlay: nothing to unload.
void BattleOverlay_UnloadDev(void) {}

// ---------------------------------------------------------------- the battle server, clients, view and network


// Stand in for the view: nothing to start.
void BtlvCore_InitSystem(HeapID) {}
// Stand in for the view: nothing to stop.
void BtlvCore_ExitSystem(void) {}
// Stand in for the view: no graphics to reset.
void BtlvCore_ResetGraphics(HeapID) {}
// Stand in for the view: none.
BtlvCore *BtlvCore_Create(BtlMainWork *, BattleClient *, VoskCon *, BOOL, HeapID) { return nullptr; }
// Stand in for the view: nothing to delete.
void BtlvCore_Delete(BtlvCore *) {}
// Stand in for the view: nothing to draw.
void BtlvCore_Update(BtlvCore *) {}
// Stand in for the battle field: none.
BtlField *BtlField_Create(HeapID) { return nullptr; }
// Stand in for the battle field: nothing to delete.
void BtlField_Delete(BtlField *) {}
// Stand in for the studio cut-in: none.
ZuridovuCutin *ZuridovuCutin_Create(HeapID) { return nullptr; }
// Stand in for the studio cut-in: nothing to delete.
void ZuridovuCutin_Delete(ZuridovuCutin *) {}

// The least battle network layer: every timing is reached and every message
// accepted at once. What the other machines sent is what a case puts here
// (empty: nothing arrived); this machine's own messages come back to it.
QZ_MACHBSS BtlNetRecord gBtlNetParties[BTL_CLIENTS];
QZ_MACHBSS BtlNetRecord gBtlNetInfos[BTL_CLIENTS];
QZ_MACHBSS BtlNetRecord gBtlNetChatters[BTL_CLIENTS];
QZ_MACHBSS BtlNetRecord gBtlNetTrainer;
QZ_MACHBSS u8 gBtlNetSync[32];
QZ_MACHBSS u32 gBtlNetPeerIsServer;
QZ_MACHBSS u32 gBtlNetError;
QZ_MACHBSS u8 gBtlNetCommonVersion;
QZ_MACHBSS u32 gBtlNetTimingsStarted;  // bit n: timing n was started

struct LeastNetPacket {
  u32 client;
  VoskParty party;
};

QZ_MACHBSS static u32 sNetClient;
QZ_MACHBSS static u8 sNetSync[32];
QZ_MACHBSS static u32 sNetSyncSent;
QZ_MACHBSS static VoskParty sNetParties[BTL_CLIENTS];
QZ_MACHBSS static BtlNetRecord sNetPartyRecs[BTL_CLIENTS];
QZ_MACHBSS static PlayerInfo sNetInfo;
QZ_MACHBSS static BtlNetRecord sNetInfoRec;
QZ_MACHBSS static TislouthChatter sNetChatter;
QZ_MACHBSS static BtlNetRecord sNetChatterRec;
QZ_MACHBSS static BtlNetTrainer sNetTrainer;
QZ_MACHBSS static BtlNetRecord sNetTrainerRec;
QZ_MACHBSS static BtlNetRecord sNetNone;

static const BtlNetRecord *Received(const BtlNetRecord *given, const BtlNetRecord *own) {
  if (given->data) return given;
  return own->data ? own : nullptr;
}

// Stand in for the battle network layer: none without a handle.
void BtlNet_Init(void *, u32, HeapID) {}
// Stand in for the battle network layer: forgets this machine's messages.
void BtlNet_Exit(void) {
  sNetSyncSent = 0;
  for (BtlNetRecord &r : sNetPartyRecs) r = {};
  sNetInfoRec = sNetChatterRec = sNetTrainerRec = {};
}
// Stand in for the battle network layer: the error a case gives.
BOOL BtlNet_CheckError(void) { return gBtlNetError != 0; }
// Stand in for the battle network layer: synchronised at once.
BOOL BtlNet_IsInitSynced(void) { return TRUE; }
// Stand in for the battle network layer: nothing to wait for.
void BtlNet_StartTiming(u32 timing) {
  if (timing < 32) gBtlNetTimingsStarted |= 1u << timing;
}
// Stand in for the battle network layer: every timing is reached.
BOOL BtlNet_CheckTiming(u32) { return TRUE; }
// Stand in for the battle network layer: keeps this machine's client id.
BOOL BtlNet_SendVersion(u32 client) {
  sNetClient = client < BTL_CLIENTS ? client : 0;
  return TRUE;
}
// Stand in for the battle network layer: decided at once.
BOOL BtlNet_IsServerDecided(void) { return TRUE; }
// Stand in for the battle network layer: this machine, unless a case makes the other one the server.
BOOL BtlNet_IsServer(void) { return gBtlNetPeerIsServer == 0; }
// Stand in for the battle network layer: the version a case gives.
u8 BtlNet_GetCommonVersion(void) { return gBtlNetCommonVersion; }
// Stand in for the battle network layer: the record comes back to the server.
BOOL BtlNet_SendSyncData(const void *record) {
  std::memcpy(sNetSync, record, sizeof sNetSync);
  sNetSyncSent = 1;
  return TRUE;
}
// Stand in for the battle network layer: the server's record, the case's when the other machine is the server.
BOOL BtlNet_GetSyncData(void *out) {
  if (gBtlNetPeerIsServer) std::memcpy(out, gBtlNetSync, sizeof gBtlNetSync);
  else if (sNetSyncSent) std::memcpy(out, sNetSync, sizeof sNetSync);
  else return FALSE;
  return TRUE;
}
// Stand in for the battle network layer: this machine's party arrives as its own client's.
BOOL BtlNet_SendParty(const VoskParty *party) {
  if (!party) return TRUE;
  std::memcpy(&sNetParties[sNetClient], party, sizeof(VoskParty));
  sNetPartyRecs[sNetClient] = {&sNetParties[sNetClient], sizeof(VoskParty)};
  return TRUE;
}
// Stand in for the battle network layer: everything has arrived.
BOOL BtlNet_ArePartiesReceived(void) { return TRUE; }
// Stand in for the battle network layer: the case's party of that client, else this machine's.
const BtlNetRecord *BtlNet_GetParty(u32 client) {
  if (client >= BTL_CLIENTS) return nullptr;
  return Received(&gBtlNetParties[client], &sNetPartyRecs[client]);
}
// Stand in for the battle network layer: a packet on the given heap.
void *BtlNet_CreatePartyPacket(u32, HeapID heap) { return QJL_HeapAlloc(heap, sizeof(LeastNetPacket), TRUE); }
// Stand in for the battle network layer: the party goes into the packet.
void BtlNet_SetPartyPacket(void *packet, const VoskParty *party, u32 client) {
  LeastNetPacket *p = (LeastNetPacket *)packet;
  p->client = client < BTL_CLIENTS ? client : 0;
  if (party) std::memcpy(&p->party, party, sizeof(VoskParty));
}
// Stand in for the battle network layer: the packet's party arrives as its client's.
BOOL BtlNet_SendPartyPacket(void *packet) {
  const LeastNetPacket *p = (const LeastNetPacket *)packet;
  std::memcpy(&sNetParties[p->client], &p->party, sizeof(VoskParty));
  sNetPartyRecs[p->client] = {&sNetParties[p->client], sizeof(VoskParty)};
  return TRUE;
}
// Stand in for the battle network layer: it has arrived.
BOOL BtlNet_IsClientPartyReceived(u32) { return TRUE; }
// Stand in for the battle network layer: frees the packet.
void BtlNet_FreePartyPacket(void *packet) { QJL_HeapFree(packet); }
// Stand in for the battle network layer: nothing to end.
void BtlNet_EndPartyExchange(void) {}
// Stand in for the battle network layer: this machine's info arrives as its own client's.
BOOL BtlNet_SendPlayerInfo(const PlayerInfo *info) {
  if (!info) return TRUE;
  sNetInfo = *info;
  sNetInfoRec = {&sNetInfo, sizeof sNetInfo};
  return TRUE;
}
// Stand in for the battle network layer: everything has arrived.
BOOL BtlNet_ArePlayerInfosReceived(void) { return TRUE; }
// Stand in for the battle network layer: the case's info of that client, else this machine's own.
const BtlNetRecord *BtlNet_GetPlayerInfo(u32 client) {
  if (client >= BTL_CLIENTS) return nullptr;
  return Received(&gBtlNetInfos[client], client == sNetClient ? &sNetInfoRec : &sNetNone);
}
// Stand in for the battle network layer: the record travels as characters and their count.
BOOL BtlNet_SendTrainer(const TrainerBattleSetup *record) {
  std::memset(&sNetTrainer, 0, sizeof sNetTrainer);
  if (record) {
    sNetTrainer.trainerId = record->trainerId;
    sNetTrainer.trainerClass = record->trainerClass;
    sNetTrainer.aiFlags = record->aiFlags;
    std::memcpy(sNetTrainer.items, record->items, sizeof sNetTrainer.items);
    std::memcpy(sNetTrainer.sentences, record->sentences, sizeof sNetTrainer.sentences);
    if (record->name) {
      const u32 n = QJL_StrBufGetCharCount(record->name);
      sNetTrainer.nameLength = (u16)(n < 16 ? n : 16);
      std::memcpy(sNetTrainer.name, QJL_StrBufGetStringPtr(record->name), sNetTrainer.nameLength * 2);
    }
  }
  sNetTrainerRec = {&sNetTrainer, sizeof sNetTrainer};
  return TRUE;
}
// Stand in for the battle network layer: it has arrived.
BOOL BtlNet_IsTrainerReceived(void) { return TRUE; }
// Stand in for the battle network layer: the case's record, else the one this machine sent.
const BtlNetRecord *BtlNet_GetTrainer(void) { return Received(&gBtlNetTrainer, &sNetTrainerRec); }
// Stand in for the battle network layer: the record this machine sent is gone.
void BtlNet_FreeTrainer(void) { sNetTrainerRec = {}; }
// Stand in for the battle network layer: nothing to end.
void BtlNet_EndTrainerExchange(void) {}
// Stand in for the battle network layer: nothing to begin.
void BtlNet_BeginChatterExchange(void) {}
// Stand in for the battle network layer: this machine's voice arrives as its own client's.
BOOL BtlNet_SendChatter(const TislouthChatter *voice) {
  if (!voice) return TRUE;
  sNetChatter = *voice;
  sNetChatterRec = {&sNetChatter, sizeof sNetChatter};
  return TRUE;
}
// Stand in for the battle network layer: everything has arrived.
BOOL BtlNet_AreChattersReceived(void) { return TRUE; }
// Stand in for the battle network layer: the case's voice of that client, else this machine's own.
const BtlNetRecord *BtlNet_GetChatter(u32 client) {
  if (client >= BTL_CLIENTS) return nullptr;
  return Received(&gBtlNetChatters[client], client == sNetClient ? &sNetChatterRec : &sNetNone);
}
// Stand in for the battle network layer: nothing to end.
void BtlNet_EndChatterExchange(void) {}

} // namespace QZ_NS
