// Stat-stage, stat-value and weight moves: copying and swapping stages,
// swapping and sharing raw stats, the stockpile with its release, the user's
// own stat moves, Rage's build-up and Clear Smog. The stockpile counts a
// Defense or Special Defense stage only when it was really gained, so the
// release takes back no more than that.
#include "m2/btl_move_stat.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_calc.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_move_event.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

// Weights here are counted in the same tenths as the weight handler uses, and the ratios are in
// 4096ths, so 1024 is a quarter and 4096 the whole. Each mask value is a single bit, so two stats
// can be joined with OR in one record.
enum : u32 {
  MSG_SET = 2,
  MSG_PSYCH_UP = 1047, MSG_HEART_SWAP = 673, MSG_POWER_SWAP = 676, MSG_GUARD_SWAP = 679,
  MSG_POWER_TRICK = 773, MSG_POWER_SPLIT = 1096, MSG_GUARD_SPLIT = 1099, MSG_GROSTYFAVEM = 1102,
  MSG_STOCKPILE = 721, MSG_STOCKPILE_GONE = 724, MSG_FOCUS_ENERGY = 1041, MSG_RAGE = 532, MSG_CLEAR_SMOG = 195,
  FAIL_PLAIN = 26,
  STOCK_MAX = 3,
  STAGES = 7,
  MASK_ATTACK = 1, MASK_DEFENSE = 2, MASK_SP_ATTACK = 4, MASK_SP_DEFENSE = 8,
  WEIGHT_MIN = 2, WEIGHT_CUT = 1000, WEIGHT_FLOOR_BELOW = 1002,
  STAT_ALL_FIVE = 10,
  RATIO_QUARTER = 1024, RATIO_HALF = 2048, RATIO_ALL = 4096,
  POWER_PER_STOCK = 100,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// The owner check has two forms because the handlers read the acting id from two different event
// variables. A handler must use the form that fits its event, or it would answer for the wrong
// battler or not at all.
bool IsUser(u8 id) { return Var(VAR_ATTACKER_ID) == id; }
bool IsActor(u8 id) { return Var(VAR_VREN_ID) == id; }
// Closes a record opened by BattleHandler_Push. It takes the address of the header, so the caller
// must have ruled out a null record first.
template <class Record> void Pop(BtlServerFlow *flow, Record *r) { BattleHandler_PopWork(flow, &r->header); }

// Gives null for an id outside 0 to BTL_VRENS - 1. The lower bound is tested while the value is
// still signed, because a negative id cast to u32 would become a huge index.
BattleVren *Target(BtlServerFlow *flow) {
  const s32 id = Var(VAR_TARGET_ID_1);
  return id >= 0 && id < (s32)BTL_VRENS ? GetBattleVren(flow, (u32)id) : nullptr;
}

// Relies on the seven stage ids running consecutively from BVAL_ATTACK_STAGE; `out` must have room
// for STAGES entries.
void ReadStages(const BattleVren *v, u8 *out) {
  for (u32 s = 0; s < STAGES; s++) out[s] = (u8)GetBattleVrenStat(v, BVAL_ATTACK_STAGE + s);
}

// Sets all seven stages of `target` at once, so a caller that wants to change only some must pass
// the current values for the rest. `user` is the one who issues the command, not the one changed.
// The stages are copied one by one, so the caller's array may be a local.
void PushSetStages(BtlServerFlow *flow, u8 user, u8 target, const u8 *stages) {
  if (auto *r = BattleHandler_Push<BtlEffSetStatStages>(flow, EFFCMD_SET_STAT_STAGES, user)) {
    r->target = target;
    for (u32 s = 0; s < STAGES; s++) r->stages[s] = stages[s];
    Pop(flow, r);
  }
}

// The arguments are added in list order, which is the order the message text refers to them by.
void PushMessage(BtlServerFlow *flow, u8 user, u32 id, std::initializer_list<u32> args, u32 extraFlags = 0) {
  if (auto *r = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, user)) {
    r->header.bits |= extraFlags;
    BattleHandler_StrSetup(&r->message, MSG_SET, id);
    for (u32 a : args) BattleHandler_AddArg(&r->message, a);
    Pop(flow, r);
  }
}

// Builds a one-stat change on the user itself and returns it still open, so that the caller can
// attach a message before closing it with Pop. A null result means no record was to be had, and
// then there is nothing to pop.
BtlEffStatChange *PushStatChange(BtlServerFlow *flow, u8 user, u32 stat, s32 stages, bool report) {
  auto *r = BattleHandler_Push<BtlEffStatChange>(flow, EFFCMD_STAT_CHANGE, user);
  if (!r) return nullptr;
  r->stat = stat;
  r->stages = (s8)stages;
  r->reportFailure = report ? 1 : 0;
  r->count = 1;
  r->ids[0] = user;
  return r;
}

// `value` is the new total, not an amount to add; callers that count up read the counter first and
// pass the sum. `extraFlags` must go into the header before Pop hands the record over.
void PushCounter(BtlServerFlow *flow, u8 user, u32 counter, u32 value, u32 extraFlags = 0) {
  if (auto *r = BattleHandler_Push<BtlEffSetCounter>(flow, EFFCMD_SET_COUNTER, user)) {
    r->header.bits |= extraFlags;
    r->target = user;
    r->counter = (u8)counter;
    r->value = (u8)value;
    Pop(flow, r);
  }
}

void PushContinueFlag(BtlServerFlow *flow, u8 user, u32 flag) {
  if (auto *r = BattleHandler_Push<BtlEffFlag>(flow, EFFCMD_SET_CONTINUE_FLAG, user)) {
    r->flag = flag;
    r->target = user;
    Pop(flow, r);
  }
}

// ---- copying and swapping stages

void HandlerPsychUp(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // A single null covers both reasons to stop: the handler's owner is not the attacker, or there
  // is no valid target.
  const BattleVren *t = IsUser(id) ? Target(flow) : nullptr;
  if (!t) return;
  u8 stages[STAGES];
  ReadStages(t, stages);
  PushSetStages(flow, id, id, stages);
  PushMessage(flow, id, MSG_PSYCH_UP, {id, GetVrenID(t)});
}

// The user's own stages, kept while the first command overwrites them.
struct HeartSwapWork {
  u8 stages[STAGES];
};

void HandlerHeartSwap(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  const BattleVren *t = IsUser(id) ? Target(flow) : nullptr;
  if (!t) return;
  // The saved stages live in the flow's handler work area, not in a local array like the target's.
  HeartSwapWork *saved = BtlServerFlow_GetHandlerWorkAs<HeartSwapWork>(flow);
  ReadStages(GetBattleVren(flow, id), saved->stages);
  u8 theirs[STAGES];
  // Both sets are read before the first command goes out. Reading the user's stages after it would
  // pick up the target's values and hand them straight back.
  ReadStages(t, theirs);
  PushSetStages(flow, id, id, theirs);
  PushSetStages(flow, id, GetVrenID(t), saved->stages);
  PushMessage(flow, id, MSG_HEART_SWAP, {id});
}

// Swaps the two stages (0-based) between user and target, the others kept.
void CommonStageSwap(BtlServerFlow *flow, u8 id, u32 first, u32 second, u32 message) {
  const BattleVren *t = IsUser(id) ? Target(flow) : nullptr;
  if (!t) return;
  u8 mine[STAGES], theirs[STAGES], user[STAGES], target[STAGES];
  ReadStages(GetBattleVren(flow, id), mine);
  ReadStages(t, theirs);
  // Builds two complete sets, since the command writes all seven stages. With first 0 and second
  // 2, user[0] and user[2] come from `theirs` and user[1] stays `mine`, while target[] is the
  // mirror image.
  for (u32 s = 0; s < STAGES; s++) {
    const bool swapped = s == first || s == second;
    user[s] = swapped ? theirs[s] : mine[s];
    target[s] = swapped ? mine[s] : theirs[s];
  }
  PushSetStages(flow, id, id, user);
  PushSetStages(flow, id, GetVrenID(t), target);
  PushMessage(flow, id, message, {id});
}

void HandlerPowerSwap(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // The STAT ids start at one and the stage arrays at zero, hence the subtraction.
  CommonStageSwap(flow, id, STAT_ATTACK - 1, STAT_SP_ATTACK - 1, MSG_POWER_SWAP);
}
void HandlerGuardSwap(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  CommonStageSwap(flow, id, STAT_DEFENSE - 1, STAT_SP_DEFENSE - 1, MSG_GUARD_SWAP);
}

// ---- raw stats and weight

BtlEffSetStatValues *PushStatValues(BtlServerFlow *flow, u8 user, u8 target, u32 mask) {
  // Returned open like a stat change: the caller fills the entry of `values` for each stat named
  // in `mask`, then pops it.
  auto *r = BattleHandler_Push<BtlEffSetStatValues>(flow, EFFCMD_SET_STAT_VALUES, user);
  if (!r) return nullptr;
  r->target = target;
  r->mask = (u8)mask;
  return r;
}

void HandlerPowerTrick(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  const BattleVren *v = GetBattleVren(flow, id);
  if (auto *r = PushStatValues(flow, id, id, MASK_ATTACK | MASK_DEFENSE)) {
    // The crossing happens here: with Attack 120 and Defense 80 the record carries 80 for Attack
    // and 120 for Defense. Both are read before Pop, so neither can see the other's new value.
    r->values[0] = (s16)RawBattleVrenStat(v, BVAL_DEFENSE);
    r->values[1] = (s16)RawBattleVrenStat(v, BVAL_ATTACK);
    BattleHandler_StrSetup(&r->message, MSG_SET, MSG_POWER_TRICK);
    BattleHandler_AddArg(&r->message, id);
    Pop(flow, r);
  }
  PushContinueFlag(flow, id, CONDFLAG_ATK_DEF_SWAPPED);
}

// Both get the mean of the two stats (`first` and `second`, raw values),
// the target first.
void CommonStatSplit(BtlServerFlow *flow, u8 id, u32 first, u32 second, u32 mask, u32 message) {
  const BattleVren *t = IsUser(id) ? Target(flow) : nullptr;
  if (!t) return;
  const BattleVren *u = GetBattleVren(flow, id);
  // The sum is made in 32 bits and the halving rounds down: 101 and 80 give 90. Both means are
  // fixed before the loop, so that changing the target first cannot shift what the user receives.
  const s32 a = ((s32)RawBattleVrenStat(u, first) + (s32)RawBattleVrenStat(t, first)) / 2;
  const s32 b = ((s32)RawBattleVrenStat(u, second) + (s32)RawBattleVrenStat(t, second)) / 2;
  for (u8 who : {GetVrenID(t), id}) {
    auto *r = PushStatValues(flow, id, who, mask);
    if (!r) return;
    // Entries in `values` are offsets from BVAL_ATTACK, which puts Attack at 0.
    r->values[first - BVAL_ATTACK] = (s16)a;
    r->values[second - BVAL_ATTACK] = (s16)b;
    // Only the user's record, the second and last, carries the message, so it is given once and
    // not for each battler.
    if (who == id) {
      BattleHandler_StrSetup(&r->message, MSG_SET, message);
      BattleHandler_AddArg(&r->message, id);
    }
    Pop(flow, r);
  }
}

void HandlerPowerSplit(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  CommonStatSplit(flow, id, BVAL_ATTACK, BVAL_SP_ATTACK, MASK_ATTACK | MASK_SP_ATTACK, MSG_POWER_SPLIT);
}
void HandlerGuardSplit(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  CommonStatSplit(flow, id, BVAL_DEFENSE, BVAL_SP_DEFENSE, MASK_DEFENSE | MASK_SP_DEFENSE, MSG_GUARD_SPLIT);
}

// Weights are in tenths of a kilogram; the lightest is 1.
void HandlerGrostyfavem(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  const u32 w = GetBattleVrenWeight(GetBattleVren(flow, id));
  // A battler already at the lightest weight gets neither a command nor a message.
  if (w < WEIGHT_MIN) return;
  if (auto *r = BattleHandler_Push<BtlEffSetWeight>(flow, EFFCMD_SET_WEIGHT, id)) {
    r->target = id;
    // The test comes before the subtraction because the weight is unsigned and would wrap below
    // 1000. A weight of 600 becomes 1, 1002 becomes 2 and 1500 becomes 500.
    r->weight = (u16)(w < WEIGHT_FLOOR_BELOW ? 1 : w - WEIGHT_CUT);
    BattleHandler_StrSetup(&r->message, MSG_SET, MSG_GROSTYFAVEM);
    BattleHandler_AddArg(&r->message, id);
    Pop(flow, r);
  }
}

// ---- the stockpile

u32 Count(BtlServerFlow *flow, u8 id, u32 counter) { return GetConditionCount(GetBattleVren(flow, id), counter); }

// Makes the move fail once three are stocked; the handler that adds to the stock tests the same
// limit again.
void HandlerStockpileCheckCount(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (IsActor(id) && Count(flow, id, COUNTER_STOCK_COUNT) >= STOCK_MAX)
    BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_PLAIN);
}

void HandlerStockpileIncreaseStats(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  // Read once, before any command is pushed, so that the counter and the message agree on the same
  // n + 1.
  const u32 n = Count(flow, id, COUNTER_STOCK_COUNT);
  if (n >= STOCK_MAX) return;
  PushCounter(flow, id, COUNTER_STOCK_COUNT, n + 1);
  PushMessage(flow, id, MSG_STOCKPILE, {id, n + 1});
  const u32 gains[][2] = {{STAT_DEFENSE, COUNTER_STOCK_DEFENSE}, {STAT_SP_DEFENSE, COUNTER_STOCK_SP_DEFENSE}};
  for (const auto &g : gains) {
    if (auto *r = PushStatChange(flow, id, g[0], 1, true)) Pop(flow, r);
    // The flag ties this count to the stat change pushed just before it, so no other command may
    // come between the two. If Defense cannot rise but Special Defense can, a first use leaves
    // their counters at 0 and 1.
    PushCounter(flow, id, g[1], Count(flow, id, g[1]) + 1, EFFCMD_FLAG_AFTER_SUCCESS);
  }
}

// Fails the move when nothing is stocked. Swallow's list uses this handler too.
void HandlerSpitUpStart(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (IsActor(id) && Count(flow, id, COUNTER_STOCK_COUNT) == 0) BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_PLAIN);
}

void HandlerSpitUpPower(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // One, two or three in stock give a power of 100, 200 or 300. The stock must still be held at
  // this point, so the reset has to come later.
  if (IsUser(id)) BattleEventVar_RewriteValue(VAR_MOVE_POWER, (s32)(POWER_PER_STOCK * Count(flow, id, COUNTER_STOCK_COUNT)));
}

void HandlerSwallow(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsActor(id)) return;
  const u32 n = Count(flow, id, COUNTER_STOCK_COUNT);
  // One in stock gives a quarter, two a half, three the whole. Any other count also falls to a
  // quarter, but an empty stock has already been failed by HandlerSpitUpStart.
  BattleEventVar_RewriteValue(VAR_RATIO, n == 2 ? RATIO_HALF : n == 3 ? RATIO_ALL : RATIO_QUARTER);
}

void HandlerSpitUpResetStats(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsActor(id)) return;
  const u32 gains[][2] = {{STAT_DEFENSE, COUNTER_STOCK_DEFENSE}, {STAT_SP_DEFENSE, COUNTER_STOCK_SP_DEFENSE}};
  for (const auto &g : gains) {
    const u32 gained = Count(flow, id, g[1]);
    if (gained == 0) continue;
    // The count is made signed before it is negated. After three uses that gained Defense three
    // times and Special Defense once, this pushes -3 and -1, with no report if a drop fails.
    if (auto *r = PushStatChange(flow, id, g[0], -(s32)gained, false)) Pop(flow, r);
    // Cleared along with the drop, so a later release cannot take the same stages back twice.
    PushCounter(flow, id, g[1], 0);
  }
  // Tested apart from the two stage counters, because a stock can be held without either stage
  // having been gained.
  if (Count(flow, id, COUNTER_STOCK_COUNT) == 0) return;
  PushCounter(flow, id, COUNTER_STOCK_COUNT, 0);
  PushMessage(flow, id, MSG_STOCKPILE_GONE, {id});
}

// ---- the user's own stat moves

void HandlerShellSmash(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  const s32 changes[][2] = {
      {STAT_DEFENSE, -1}, {STAT_SP_DEFENSE, -1}, {STAT_ATTACK, 2}, {STAT_SP_ATTACK, 2}, {STAT_SPEED, 2}};
  // Five separate commands, the two drops before the three raises; each one reports its own
  // failure.
  for (const auto &c : changes)
    if (auto *r = PushStatChange(flow, id, (u32)c[0], c[1], true)) Pop(flow, r);
}

void HandlerGrowth(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // Only an amount of exactly 1 is raised, so drops and changes already larger than one stage pass
  // through untouched.
  if (IsUser(id) && GetWeather(flow) == BTL_WEATHER_SUN && Var(VAR_AMOUNT) == 1) BattleEventVar_RewriteValue(VAR_AMOUNT, 2);
}

// Only a change that falls on the user itself becomes all five stats.
void HandlerAncientPower(BattleEventItem *, BtlServerFlow *, u8 id, s32 *) {
  if (IsUser(id) && Var(VAR_DEFENDER_ID) == id) BattleEventVar_RewriteValue(VAR_STAT_ID, STAT_ALL_FIVE);
}

void HandlerFocusEnergy(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // When the flag is already set, neither the flag nor the message is pushed again.
  if (!IsUser(id) || GetAdditionalConditionFlag(GetBattleVren(flow, id), CONDFLAG_CRIT_UP)) return;
  PushContinueFlag(flow, id, CONDFLAG_CRIT_UP);
  PushMessage(flow, id, MSG_FOCUS_ENERGY, {id});
}

// ---- Rage: it keeps listening past its use until another move starts

void HandlerRageStart(BattleEventItem *item, BtlServerFlow *, u8 id, s32 *work) {
  if (!IsActor(id)) return;
  // The item's sub id is the move it was added for, and it is compared with the move now starting.
  // Another move removes the item; the same move marks it persistent in the work slot that
  // HandlerRageEnd reads.
  const u16 rage = BattleEventItem_GetSubID(item);
  if ((u16)Var(VAR_MOVE_ID) != rage) RemoveHandlerForce(id, rage);
  else work[MOVE_ITEM_WORK_PERSISTENT] = 1;
}

void HandlerRageBuild(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // The owner is the one being hit here, so the defender is checked and not the attacker. A hit
  // taken by a substitute builds nothing.
  if (Var(VAR_DEFENDER_ID) != id || Var(VAR_SUBSTITUTE_HIT_FLAG)) return;
  if (IsFainted(GetBattleVren(flow, id))) return;
  // The message travels inside the stat record instead of as its own command, and failure is not
  // reported, so a raise that cannot happen stays quiet.
  if (auto *r = PushStatChange(flow, id, STAT_ATTACK, 1, false)) {
    BattleHandler_StrSetup(&r->message, MSG_SET, MSG_RAGE);
    BattleHandler_AddArg(&r->message, id);
    Pop(flow, r);
  }
}

void HandlerRageEnd(BattleEventItem *item, BtlServerFlow *, u8 id, s32 *work) {
  // Acts only on an item that HandlerRageStart has marked; without the mark the item is left
  // alone.
  if (IsActor(id) && work[MOVE_ITEM_WORK_PERSISTENT]) RemoveHandlerForce(id, BattleEventItem_GetSubID(item));
}

void HandlerClearSmog(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id) || Var(VAR_SUBSTITUTE_HIT_FLAG)) return;
  const s32 target = Var(VAR_DEFENDER_ID);
  // The range is checked on the signed value, before the id is narrowed to u8 for the record.
  if (target < 0 || target >= (s32)BTL_VRENS) return;
  if (auto *r = BattleHandler_Push<BtlEffResetStatStages>(flow, EFFCMD_RESET_STAT_STAGES, id)) {
    r->count = 1;
    r->ids[0] = (u8)target;
    Pop(flow, r);
  }
  PushMessage(flow, id, MSG_CLEAR_SMOG, {(u32)target});
}

// N is deduced from the array, so the count always matches the table's declared size. The returned
// pointer stays valid because the tables are static.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
#define QZ_MOVE_LIST(Name, N, ...)                                                       \
  QZ_MACHDATA static BattleEventHandlerRow sHandlers##Name[N] = {__VA_ARGS__};           \
  QZ_ASSET(QZ_GAME_CODE, "btl_move_stat_sHandlers" #Name, sHandlers##Name, "u32,ptr") \
  const BattleEventHandlerRow *EventAdd##Name(u32 *count) { return List(sHandlers##Name, count); }

// Each use defines a static table, registers it as an asset of id and pointer pairs, and defines
// the EventAdd function that returns it. The number must equal the rows listed: too small does not
// compile, and too large leaves zeroed rows, with null handlers, that List would still count.
QZ_MOVE_LIST(PsychUp, 1, {0, HandlerPsychUp})
QZ_MOVE_LIST(HeartSwap, 1, {0, HandlerHeartSwap})
QZ_MOVE_LIST(PowerSwap, 1, {0, HandlerPowerSwap})
QZ_MOVE_LIST(GuardSwap, 1, {0, HandlerGuardSwap})
QZ_MOVE_LIST(PowerTrick, 1, {0, HandlerPowerTrick})
QZ_MOVE_LIST(PowerSplit, 1, {0, HandlerPowerSplit})
QZ_MOVE_LIST(GuardSplit, 1, {0, HandlerGuardSplit})
QZ_MOVE_LIST(Grostyfavem, 1, {0, HandlerGrostyfavem})
QZ_MOVE_LIST(Stockpile, 2, {0, HandlerStockpileCheckCount}, {0, HandlerStockpileIncreaseStats})
QZ_MOVE_LIST(SpitUp, 3, {0, HandlerSpitUpStart}, {0, HandlerSpitUpPower}, {0, HandlerSpitUpResetStats})
QZ_MOVE_LIST(Swallow, 3, {0, HandlerSpitUpStart}, {0, HandlerSwallow}, {0, HandlerSpitUpResetStats})
QZ_MOVE_LIST(ShellSmash, 1, {0, HandlerShellSmash})
QZ_MOVE_LIST(Growth, 1, {0, HandlerGrowth})
QZ_MOVE_LIST(AncientPower, 1, {0, HandlerAncientPower})
QZ_MOVE_LIST(FocusEnergy, 1, {0, HandlerFocusEnergy})
QZ_MOVE_LIST(Rage, 3, {0, HandlerRageStart}, {0, HandlerRageBuild}, {0, HandlerRageEnd})
QZ_MOVE_LIST(ClearSmog, 1, {0, HandlerClearSmog})

#undef QZ_MOVE_LIST

} // namespace QZ_NS
