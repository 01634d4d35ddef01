// Least forms of the battle calculator, the event variable stack, the
// handler state and the creature sets' damage that damage relies on, one per
// operation. They follow the rules the flow depends on (the seeded
// generator, the rounding, the stack's four kinds of variables); no handler
// is ever called. Their own units' definitions replace the entries here.

#include <cstdarg>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"
#include "m2/random.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the calculator

enum : u32 { ACCESS_FREE = 0, ACCESS_MARKER, ACCESS_WRITE, ACCESS_ONCE, ACCESS_DONE, ACCESS_MUL, ACCESS_CONST };

// The cumulative thresholds of a 2-5 hit move's count, and the stat
// multipliers by stage 0-12 as {numerator, denominator}.
QZ_MACHDATA static u8 sMultiHitChances[6];
QZ_ASSET(QZ_GAME_CODE, "btl_calc_MULTI_HIT_CHANCES", sMultiHitChances, "u8")
QZ_MACHDATA static u8 sStatStageRatios[13][2];
QZ_ASSET(QZ_GAME_CODE, "btl_calc_STAT_STAGE_RATIOS", sStatStageRatios, "u8")

QZ_MACHBSS static MATHRandContext32 sRandom;

// Stand in for the calculator: keeps the battle's generator.
void BtlCalc_Init(const MATHRandContext32 *context, HeapID) { sRandom = *context; }
// Stand in for the calculator: starts the generator again.
void BtlCalc_ResetRand(const MATHRandContext32 *context) { sRandom = *context; }
// Stand in for the calculator: a number below n from the battle's generator.
u32 BattleRandom(u32 n) { return MATH_Rand32(&sRandom, n); }
// Stand in for the calculator: value x ratio in 4.12, an exact half rounding down.
u32 fixed_round(u32 value, u32 ratio) {
  const u32 p = value * ratio;
  return (p >> 12) + ((p & 0xFFF) > 0x800 ? 1 : 0);
}
// Stand in for the calculator: fixed_round, at least 1.
u32 GetRatioOverZero(u32 value, u32 ratio) {
  const u32 r = fixed_round(value, ratio);
  return r ? r : 1;
}
// Stand in for the calculator: value x percent / 100, a remainder of 50 or more rounding up.
u32 MultiplyValueByRatio(u32 value, u32 percent) {
  const u32 p = value * percent;
  return p / 100 + (p % 100 >= 50 ? 1 : 0);
}
// Stand in for the calculator: max HP / divisor, at least 1.
u32 DivideMaxHPZeroCheck(BattleVren *creature, u32 divisor) {
  const u32 r = _u32_div_f((u32)GetBattleVrenStat(creature, BVS_MAX_HP), divisor);
  return r ? r : 1;
}
// Stand in for the calculator: a one in 16, 8, 4, 3 or 2 chance by stage.
BOOL BtlCalc_RollCritical(u32 stage) {
  static const u8 kChances[5] = {16, 8, 4, 3, 2};
  return BattleRandom(kChances[stage < 5 ? stage : 4]) == 0;
}
// Stand in for the calculator: a 2-5 hit move's count from the thresholds; any other maximum as it is.
u32 BtlCalc_RollHitCount(u32 maximum) {
  if (maximum != 5) return maximum;
  const u32 r = BattleRandom(100);
  for (u32 i = 0; i < 6; i++)
    if (sMultiHitChances[i] > r) return i;
  return 5;
}
// Stand in for the calculator: the stat at a stage, through the stage's ratio.
u32 GetBoostFromStatStage(u32 value, u32 stage) {
  if (stage > 12) stage = 12;
  return _u32_div_f((value * sStatStageRatios[stage][0]) & 0xFFFF, sStatStageRatios[stage][1]);
}
// Stand in for the calculator: sun and rain strengthen and weaken fire and water.
u32 WeatherPowerMod(u32 weather, u32 type) {
  if (weather == 1) return type == 9 ? 6144 : type == 10 ? 2048 : 4096;
  if (weather == 2) return type == 9 ? 2048 : type == 10 ? 6144 : 4096;
  return 4096;
}
// Stand in for the effectiveness table: one code per creature id.
void EffectivenessTable_Set(u32 *table, u8 id, u32 code) {
  if (id < BTL_VRENS) table[id] = code;
}
// Stand in for the effectiveness table: the code stored for a creature id, none past the table.
u32 EffectivenessTable_Get(const u32 *table, u8 id) { return id < BTL_VRENS ? table[id] : (u32)BTL_EFF_NONE; }

// ---------------------------------------------------------------- the field's weather

QZ_MACHBSS static u8 sWeather[2];

// Stand in for the field status: the weather in effect.
u32 GetFieldWeather(void) { return sWeather[0]; }
// Stand in for the field status: a weather and its turns.
void FieldStatusSetWeather(u32 weather, u32 turns) {
  sWeather[0] = (u8)weather;
  sWeather[1] = (u8)turns;
}

// ---------------------------------------------------------------- event variables

struct EventVar {
  u8 access;
  u8 id;
  s32 value;
  s32 minimum;
  s32 maximum;
};

QZ_MACHBSS static EventVar sVars[BTL_EVENTVAR_SLOTS];
QZ_MACHBSS static u32 sVarBase;

namespace {
u32 FrameEnd() {
  u32 i = sVarBase;
  while (i < BTL_EVENTVAR_SLOTS && sVars[i].access != ACCESS_FREE && sVars[i].access != ACCESS_MARKER) i++;
  return i;
}
EventVar *Find(u32 id) {
  for (u32 i = sVarBase, end = FrameEnd(); i < end; i++)
    if (sVars[i].id == id) return &sVars[i];
  return nullptr;
}
void Set(u32 id, s32 value, u8 access, s32 minimum, s32 maximum) {
  EventVar *v = Find(id);
  if (!v) {
    const u32 end = FrameEnd();
    if (end >= BTL_EVENTVAR_SLOTS) return;
    v = &sVars[end];
  }
  *v = {access, (u8)id, value, minimum, maximum};
}
} // namespace

// Stand in for the event variables: a new frame after the current one's variables.
void BattleEventVar_Push(void) {
  const u32 at = FrameEnd();
  if (at > BTL_EVENTVAR_SLOTS - 2) return;
  sVars[at] = {ACCESS_MARKER, 0, 0, 0, 0};
  sVarBase = at + 1;
}
// Stand in for the event variables: frees the current frame, back to the one before.
void BattleEventVar_Pop(void) {
  if (sVarBase == 0) return;
  for (u32 i = sVarBase, end = FrameEnd(); i < end; i++) sVars[i] = {};
  sVars[sVarBase - 1] = {};
  u32 base = 0;
  for (u32 i = sVarBase - 1; i-- > 0;)
    if (sVars[i].access == ACCESS_MARKER) {
      base = i + 1;
      break;
    }
  sVarBase = base;
}
// Stand in for the event variables: a variable handlers may rewrite.
void BattleEventVar_SetValue(u32 id, s32 value) { Set(id, value, ACCESS_WRITE, 0, 0); }
// Stand in for the event variables: a variable handlers only read.
void BattleEventVar_SetConstValue(u32 id, s32 value) { Set(id, value, ACCESS_CONST, 0, 0); }
// Stand in for the event variables: a variable that takes one rewrite.
void BattleEventVar_SetRewriteOnceValue(u32 id, s32 value) { Set(id, value, ACCESS_ONCE, 0, 0); }
// Stand in for the event variables: a ratio handlers multiply within its limits.
void BattleEventVar_SetMulValue(u32 id, s32 value, s32 minimum, s32 maximum) {
  Set(id, value, ACCESS_MUL, minimum, maximum);
}
// Stand in for the event variables: the current frame's value, 0 when absent.
s32 BattleEventVar_GetValue(u32 id) {
  const EventVar *v = Find(id);
  return v ? v->value : 0;
}
// Stand in for the event variables: a rewrite where the variable's kind allows one.
BOOL BattleEventVar_RewriteValue(u32 id, s32 value) {
  EventVar *v = Find(id);
  if (!v || (v->access != ACCESS_WRITE && v->access != ACCESS_ONCE)) return FALSE;
  v->value = value;
  if (v->access == ACCESS_ONCE) v->access = ACCESS_DONE;
  return TRUE;
}
// Stand in for the event variables: a ratio multiplied, then held within its limits.
void BattleEventVar_MulValue(u32 id, s32 ratio) {
  EventVar *v = Find(id);
  if (!v || v->access != ACCESS_MUL) return;
  s32 r = (s32)(((s64)v->value * ratio + 2048) >> 12);
  if (v->minimum || v->maximum) r = r < v->minimum ? v->minimum : r > v->maximum ? v->maximum : r;
  v->value = r;
}
// Stand in for the event system: no handler is registered, so none is called.
void BattleEvent_CallHandlers(BtlServerFlow *, u32) {}

// ---------------------------------------------------------------- the handler state

// Stand in for the handler state: the word saved, its result bits cleared.
u32 PushState(BtlHandlerState *state) {
  const u32 saved = state->word;
  state->word &= ~0xFFu;
  return saved;
}
// Stand in for the handler state: the saved word back.
void PopState(BtlHandlerState *state, u32 saved) { state->word = saved; }

// ---------------------------------------------------------------- creature sets and the queue

// Stand in for the set: adds the creature if needed and accumulates its damage.
void BtlVrenSet_AddDamage(BtlVrenSet *set, BattleVren *creature, u32 damage, BOOL substitute) {
  BtlVrenSet_Add(set, creature);
  for (u32 i = 0; i < set->count; i++) {
    if (set->vrens[i] != creature) continue;
    if (substitute) set->subDamage[i] = (u16)(set->subDamage[i] + damage);
    else set->hpDamage[i] = (u16)(set->hpDamage[i] + damage);
    set->hitKind[i] = substitute ? 2 : 1;
  }
}
// Stand in for the set: 1 when the creature took any damage, with its sum.
BOOL BtlVrenSet_GetTotalDamage(const BtlVrenSet *set, const BattleVren *creature, u32 *out) {
  for (u32 i = 0; i < set->count; i++)
    if (set->vrens[i] == creature && set->hitKind[i]) {
      *out = (u32)set->hpDamage[i] + set->subDamage[i];
      return TRUE;
    }
  return FALSE;
}
// Stand in for the set: 1 when the creature's last hit was HP damage, with its HP damage.
BOOL BtlVrenSet_GetHpDamage(const BtlVrenSet *set, const BattleVren *creature, u32 *out) {
  for (u32 i = 0; i < set->count; i++)
    if (set->vrens[i] == creature && set->hitKind[i] == 1) {
      *out = set->hpDamage[i];
      return TRUE;
    }
  return FALSE;
}
namespace {
u32 CopySide(const BtlVrenSet *set, const BattleVren *creature, BtlVrenSet *out, BOOL allies) {
  BtlVrenSet_Clear(out);
  for (u32 i = 0; i < set->count; i++)
    if ((IsAllyVrenID(GetVrenID(set->vrens[i]), GetVrenID(creature)) != 0) == (allies != 0)) BtlVrenSet_Add(out, set->vrens[i]);
  return out->count;
}
} // namespace
// Stand in for the set: the creature's allies in it.
u32 BtlVrenSet_CopyAllies(const BtlVrenSet *set, const BattleVren *creature, BtlVrenSet *out) {
  return CopySide(set, creature, out, TRUE);
}
// Stand in for the set: the creature's opponents in it.
u32 BtlVrenSet_CopyOpponents(const BtlVrenSet *set, const BattleVren *creature, BtlVrenSet *out) {
  return CopySide(set, creature, out, FALSE);
}

// Stand in for the queue's reservation: a zeroed placeholder of the command's size, and where it starts.
u32 SCQUE_RESERVE_Pos(BtlServerCmdQueue *queue, u32 command) {
  BtlServerCmdQueue probe;
  BtlServerCmdQueue_Init(&probe);
  BtlServerCmdQueue_Put(&probe, command, 0u, 0u, 0u, 0u, 0u, 0u);
  const u32 at = queue->length;
  if (at + probe.length > BTL_SVCMD_QUEUE_SIZE) return at;
  std::memset(queue->buffer + at, 0, probe.length);
  queue->length += probe.length;
  return at;
}
// Stand in for the queue's reservation: the command written over its placeholder.
void BtlServerCmdQueue_PutReserved(BtlServerCmdQueue *queue, u32 position, u32 command, ...) {
  u32 a[6] = {};
  const u32 argc = BtlServerCmd_GetArgCount(command);
  va_list ap;
  va_start(ap, command);
  for (u32 i = 0; i < argc && i < 6; i++) a[i] = va_arg(ap, u32);
  va_end(ap);
  BtlServerCmdQueue probe;
  BtlServerCmdQueue_Init(&probe);
  BtlServerCmdQueue_Put(&probe, command, a[0], a[1], a[2], a[3], a[4], a[5]);
  if (position + probe.length <= queue->length) std::memcpy(queue->buffer + position, probe.buffer, probe.length);
}

} // namespace QZ_NS
