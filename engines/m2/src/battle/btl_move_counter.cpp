// Counter-attacks, stored damage and self-sacrifice moves: damage taken from
// what the user received or from its own hit points, and moves that make
// their user pay. Bide keeps its state in its item's work words and stays
// attached (persistent) while it stores.
#include "m2/btl_move_counter.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_move_common.h"
#include "m2/btl_move_event.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// Builds the event handler tables for moves whose damage or cost comes from hits taken or from hit
// points. Each handler first checks that the event belongs to its own battler, then reads event
// variables and answers by rewriting one, or by pushing an effect record onto the flow and popping
// it. The counter handlers keep no state and search the damage records afresh on each event, while
// the Bide handlers share their item's work words and depend on the state found there. The
// EventAdd functions at the end hand each table out with its row count.
enum : u32 {
  // Stands for no target in Bide: GetBideTargetID returns it and HandlerBideCheckFail tests for
  // it.
  NONE = 31,
  FAIL_PLAIN = 26,
  CATEGORY_ANY = 0, CATEGORY_PHYSICAL = 1, CATEGORY_SPECIAL = 2,
  // These ratios stand to each other as 2 to 1.5, so one whole is 4096.
  RATIO_DOUBLE = 8192, RATIO_HALF_AGAIN = 6144,
  SINGLE_TARGET_MOVE = 1,
  POS_KIND_NEIGHBOURS = 4, POS_KIND_OPPOSING_SIDE = 6,
  MSG_STANDARD = 1, MSG_SET = 2,
  MSG_PAIN_SPLIT = 113, MSG_BIDE_STORING = 745, MSG_BIDE_UNLEASH = 748, MSG_JUMP_KICK_CRASH = 902,
  MSG_FLAME_BURST = 1105,
  EXECUTE_DONE = 2,
  REACTION_HP = 1,
  DAMAGE_SKIP_HIDDEN = 1,
  // Indexes into the Bide item's work words. The row below lists the values that word 0 steps
  // through, in order.
  BIDE_STATE = 0, BIDE_STORED = 1, BIDE_TARGET = 2,
  BIDE_IDLE = 0, BIDE_FIRST = 1, BIDE_SECOND = 2, BIDE_RELEASED = 3,
  DAMAGE_TURNS = 3,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// IsUser and IsActor read different event variables, so a handler has to use the one that its
// event fills in.
bool IsUser(u8 id) { return Var(VAR_ATTACKER_ID) == id; }
bool IsActor(u8 id) { return Var(VAR_VREN_ID) == id; }
bool Persistent(const s32 *work) { return work[MOVE_ITEM_WORK_PERSISTENT] != 0; }
// A battler counts only if it exists, has not fainted and is in battle. The null test comes first
// because IsFainted is given the pointer.
bool OnField(BtlServerFlow *flow, u32 id) {
  BattleVren *v = GetBattleVren(flow, id);
  return v && !IsFainted(v) && BtlServerFlow_IsVrenInBattle(flow, id);
}

// Closes the record that BattleHandler_Push opened. Push can yield null, so callers fill in and
// pop only inside their own null test.
template <class Record> void Pop(BtlServerFlow *flow, Record *r) { BattleHandler_PopWork(flow, &r->header); }

void PushFaint(BtlServerFlow *flow, u8 id) {
  if (auto *r = BattleHandler_Push<BtlEffFaint>(flow, EFFCMD_FAINT, id)) {
    r->target = id;
    Pop(flow, r);
  }
}

// A user may be its own target, as in the jump kick crash. The amount is cut to 16 bits and the
// options to 8, so callers must pass values that fit. The target is also the message's argument.
void PushDamage(BtlServerFlow *flow, u8 user, u8 target, u32 amount, u32 options, u32 message) {
  if (auto *r = BattleHandler_Push<BtlEffDamage>(flow, EFFCMD_DAMAGE, user)) {
    r->target = target;
    r->amount = (u16)amount;
    r->options = (u8)options;
    BattleHandler_StrSetup(&r->message, MSG_SET, message);
    BattleHandler_AddArg(&r->message, target);
    Pop(flow, r);
  }
}

// ---- the counter family

void CommonCounterStart(BtlServerFlow *flow, u8 id, u32 category) {
  BattleVrenDamageRecord hit{};
  // Only the yes or no matters here; the record found is dropped, and the later handlers look it
  // up again.
  if (IsActor(id) && !CommonCounterCheckDamageRecieved(flow, id, category, &hit))
    BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_PLAIN);
}

// Aims the move at whoever dealt the qualifying hit, even if the player chose another target.
// Without such a hit the defender is left as it was.
void CommonCounterSetTarget(BtlServerFlow *flow, u8 id, u32 category) {
  BattleVrenDamageRecord hit{};
  if (!IsUser(id) || !CommonCounterCheckDamageRecieved(flow, id, category, &hit)) return;
  u32 target = hit.attackerId;
  if (!OnField(flow, target)) {
    // The attacker has left or fainted, so the blow goes to whoever now stands at the position it
    // struck from. If that spot is empty, the flow picks a position as for a single-target move.
    u8 there = BtlServerFlow_PosToVrenID(flow, hit.attackerPos);
    if (there == BTL_VREN_NONE)
      there = BtlServerFlow_PosToVrenID(flow, BtlServerFlow_GetMoveTargetPos(flow, id, SINGLE_TARGET_MOVE));
    // If both lookups find nobody, the original attacker's id is kept.
    if (there != BTL_VREN_NONE) target = there;
  }
  BattleEventVar_RewriteValue(VAR_DEFENDER_ID, (s32)target);
}

// Repeats the search of CommonCounterSetTarget with the same category, so damage and target come
// from the same record. A hit of 60 gives 120 at the double ratio and 90 at the half-again one.
void CommonCounterCalcDamage(BtlServerFlow *flow, u8 id, u32 category, u32 ratio) {
  BattleVrenDamageRecord hit{};
  if (IsUser(id) && CommonCounterCheckDamageRecieved(flow, id, category, &hit))
    BattleEventVar_RewriteValue(VAR_FIXED_DAMAGE, (s32)fixed_round(hit.damage, ratio));
}

// Category and ratio are template arguments because a table row holds a bare function pointer with
// no room for parameters.
template <u32 Category> void CounterStart(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  CommonCounterStart(flow, id, Category);
}
template <u32 Category> void CounterSetTarget(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  CommonCounterSetTarget(flow, id, Category);
}
template <u32 Category, u32 Ratio> void CounterCalcDamage(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  CommonCounterCalcDamage(flow, id, Category, Ratio);
}

// Looks in turn slot 0 for a hit by the current target that did real damage. Hits by other
// battlers, or hits of 0, do not count.
void HandlerRevenge(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  BattleVren *user = GetBattleVren(flow, id);
  const s32 target = Var(VAR_DEFENDER_ID);
  BattleVrenDamageRecord r{};
  for (u32 i = 0, n = BattleVren_GetDamageRecordCount(user, 0); i < n; i++)
    if (GetDamageReceived(user, 0, i, &r) && r.attackerId == target && r.damage != 0) {
      // Leaving at the first match keeps the power at double, however many times the target hit.
      MultiplyBasePower(2);
      return;
    }
}

// ---- Bide

void BideEnd(BtlServerFlow *flow, u8 id, s32 *work) {
  // HandlerBide and HandlerBideFail can both get here for one use. The flag lets the first call
  // cure the lock and turns a second one into a no-op.
  if (!Persistent(work)) return;
  if (auto *r = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, id)) {
    r->code = COND_MOVE_LOCK;
    r->ids[0] = id;
    r->count = 1;
    r->ownMessage = 1;  // and no message: silent
    Pop(flow, r);
  }
  // Clearing the flag also stops HandlerBideDamageRecieved from adding more. State and stored
  // total stay, so the damage handler can still read them after the lock is gone.
  work[MOVE_ITEM_WORK_PERSISTENT] = 0;
}

// Moves Bide on by one step per call: the first call locks the user in and starts storing, the
// second goes on storing, and the third releases. Only the two storing steps write the execute
// override.
void HandlerBide(BattleEventItem *item, BtlServerFlow *flow, u8 id, s32 *work) {
  if (!IsActor(id)) return;
  switch (work[BIDE_STATE]) {
  case BIDE_IDLE:
    if (auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, id)) {
      r->target = id;
      r->condition = COND_MOVE_LOCK;
      // The lock carries the item's sub ID as its parameter and is made permanent, so it is
      // BideEnd that has to lift it.
      r->value = MakeConditionParamPermanent(BattleEventItem_GetSubID(item));
      Pop(flow, r);
    }
    BattleEventVar_RewriteValue(VAR_MOVE_EXECUTE_OVERRIDE, EXECUTE_DONE);
    // From here on damage is counted, since HandlerBideDamageRecieved adds only while this flag is
    // set. The total is zeroed in the same step so that it starts clean.
    work[MOVE_ITEM_WORK_PERSISTENT] = 1;
    work[BIDE_STATE] = BIDE_FIRST;
    work[BIDE_STORED] = 0;
    break;
  case BIDE_FIRST:
    BattleEventVar_RewriteValue(VAR_MOVE_EXECUTE_OVERRIDE, EXECUTE_DONE);
    work[BIDE_STATE] = BIDE_SECOND;
    break;
  // Reached from BIDE_SECOND, or from BIDE_RELEASED when the fail check or the damage handler has
  // already moved the state on.
  default:
    SetMoveEffectIndex(flow, 1);
    BideEnd(flow, id, work);
    break;
  }
}

void HandlerBideTextSet(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *work) {
  if (!IsActor(id)) return;
  const s32 state = work[BIDE_STATE];
  // In the idle state there is no text of Bide's own to show, and after release it has been shown
  // already.
  if (state != (s32)BIDE_FIRST && state != (s32)BIDE_SECOND) return;
  // The variable holds a byte offset into the flow object, not a pointer. The string is written in
  // place there, so the whole of it must lie inside the object. The sign is tested first because
  // the cast would turn a negative offset into a huge one.
  const s32 at = Var(VAR_WORK_ADDRESS);
  if (at < 0 || (u32)at + sizeof(BtlHandlerString) > sizeof(BtlServerFlow)) return;
  auto *m = reinterpret_cast<BtlHandlerString *>(reinterpret_cast<u8 *>(flow) + at);
  BattleHandler_StrClear(m);
  BattleHandler_StrSetup(m, MSG_SET, state == (s32)BIDE_FIRST ? MSG_BIDE_STORING : MSG_BIDE_UNLEASH);
  BattleHandler_AddArg(m, id);
  // Set only after the string is complete; the early returns leave the flag untouched.
  BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}

// Release fails if no damage was stored or no target was found. The state advances even on
// failure, and BIDE_RELEASED still passes the tests in the target and damage handlers, which
// reject only BIDE_FIRST and below.
void HandlerBideCheckFail(BattleEventItem *, BtlServerFlow *, u8 id, s32 *work) {
  if (!IsActor(id) || work[BIDE_STATE] <= (s32)BIDE_FIRST) return;
  if (work[BIDE_STORED] == 0 || work[BIDE_TARGET] == (s32)NONE) BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_PLAIN);
  work[BIDE_STATE] = BIDE_RELEASED;
}

void HandlerBideTarget(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *work) {
  if (!IsUser(id) || work[BIDE_STATE] <= (s32)BIDE_FIRST) return;
  // The target is kept in the work words as well as in the event variable, because
  // HandlerBideCheckFail judges it from there.
  work[BIDE_TARGET] = GetBideTargetID(flow, id);
  BattleEventVar_RewriteValue(VAR_DEFENDER_ID, work[BIDE_TARGET]);
}

void HandlerBideCalcDamage(BattleEventItem *, BtlServerFlow *, u8 id, s32 *work) {
  if (!IsUser(id) || work[BIDE_STATE] <= (s32)BIDE_FIRST) return;
  // Hits of 30 and 45 while storing add up to 75, so the release deals 150.
  BattleEventVar_RewriteValue(VAR_FIXED_DAMAGE, 2 * work[BIDE_STORED]);
  work[BIDE_STATE] = BIDE_RELEASED;
}

// A failed move must still free the user from the lock, or it would stay bound to Bide.
void HandlerBideFail(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *work) {
  if (IsActor(id)) BideEnd(flow, id, work);
}

void HandlerBideDamageRecieved(BattleEventItem *, BtlServerFlow *, u8 id, s32 *work) {
  // Adds up damage from any source, without asking who dealt it. Hits taken by a substitute are
  // left out because the user lost nothing.
  if (Var(VAR_DEFENDER_ID) == id && !Var(VAR_SUBSTITUTE_HIT_FLAG) && Persistent(work))
    work[BIDE_STORED] += Var(VAR_DAMAGE);
}

// ---- self-sacrifice

void HandlerFinalGambit(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // The damage equals the user's current HP, so it has to be read before the faint, which is a
  // separate row in this move's table.
  if (IsUser(id)) BattleEventVar_RewriteValue(VAR_FIXED_DAMAGE, GetBattleVrenStat(GetBattleVren(flow, id), BVAL_HP));
}
// Shared by the Final Gambit and Explosion tables: the user goes down once damage is determined.
void HandlerExplosionDamageDetermine(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (IsUser(id)) PushFaint(flow, id);
}
void HandlerExplosionStart(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsActor(id)) return;
  // This command has no fields beyond the header, so the record is the header itself and is popped
  // without the Pop helper.
  if (auto *r = BattleHandler_Push<BtlHandlerWorkHeader>(flow, EFFCMD_ENABLE_MOVE_EFFECT, id)) BattleHandler_PopWork(flow, r);
}
// The faint does nothing for a user already down, so it faints once either way.
void HandlerExplosionEnd(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // Covers a use in which the damage event did not bring the user down.
  if (IsActor(id)) PushFaint(flow, id);
}

void HandlerPainSplit(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  const u8 target = (u8)Var(VAR_TARGET_ID_1);
  BattleVren *t = GetBattleVren(flow, target);
  if (!t) return;
  const s32 h1 = GetBattleVrenStat(GetBattleVren(flow, id), BVAL_HP), h2 = GetBattleVrenStat(t, BVAL_HP);
  // Halving rounds down. With 31 and 100 HP the average is 65, so the changes are +34 and -35 and
  // one point is lost.
  const s32 a = (s32)(((u32)h1 + (u32)h2) / 2);
  if (auto *r = BattleHandler_Push<BtlEffChangeHP>(flow, EFFCMD_CHANGE_HP, id)) {
    r->count = 2;
    r->ids[0] = id;
    r->amounts[0] = a - h1;
    r->ids[1] = target;
    r->amounts[1] = a - h2;
    // Held items are kept from reacting to the HP change itself; the loop at the end asks for
    // those checks once the message has been queued.
    r->noItemReaction = 1;
    Pop(flow, r);
  }
  if (auto *r = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, id)) {
    BattleHandler_StrSetup(&r->message, MSG_STANDARD, MSG_PAIN_SPLIT);
    Pop(flow, r);
  }
  // The user's item is checked before the target's. Both requests are pushed in the user's name,
  // and only the record's target differs.
  for (u8 who : {id, target})
    if (auto *r = BattleHandler_Push<BtlEffCheckHeldItem>(flow, EFFCMD_CHECK_HELD_ITEM, id)) {
      r->target = who;
      r->cause = REACTION_HP;
      Pop(flow, r);
    }
}

// The crash costs half of the user's maximum HP, not half of what it has left.
void CommonJumpKickEffect(BtlServerFlow *flow, u8 id) {
  PushDamage(flow, id, id, DivideMaxHPZeroCheck(GetBattleVren(flow, id), 2), 0, MSG_JUMP_KICK_CRASH);
}
void HandlerJumpKickMiss(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (IsActor(id)) CommonJumpKickEffect(flow, id);
}

// Splashes the battlers next to the target, each losing a sixteenth of its own maximum HP. A
// target without a battle position has no neighbours to find, so nothing happens.
void HandlerFlameBurst(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  const u32 target = (u32)Var(VAR_DEFENDER_ID);
  const u32 pos = BtlServerFlow_GetVrenBattlePos(flow, target);
  if (pos == BTL_POS_NONE) return;
  u8 near[BTL_POSITIONS];
  // The argument packs the kind of area into the bits above the low byte and the position into the
  // low byte: position 2 gives 0x402.
  const u32 n = HandlerGetAlivePartyCount(flow, POS_KIND_NEIGHBOURS << 8 | pos, near);
  for (u32 i = 0; i < n; i++) {
    // The target already takes the move itself, so it is passed over if the list contains it.
    if (near[i] == target) continue;
    PushDamage(flow, id, near[i], DivideMaxHPZeroCheck(GetBattleVren(flow, near[i]), 16), DAMAGE_SKIP_HIDDEN,
               MSG_FLAME_BURST);
  }
}

// Taking the array by reference lets the compiler deduce the row count, so adding a row to a table
// needs no change here.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Finds the first record in turn slot 0 that came from a non-ally and fits the category. Unlike
// HandlerRevenge it accepts a record with 0 damage. The output is written only when TRUE is
// returned.
BOOL CommonCounterCheckDamageRecieved(BtlServerFlow *flow, u8 user, u32 category, BattleVrenDamageRecord *out) {
  BattleVren *v = GetBattleVren(flow, user);
  if (!v) return FALSE;
  for (u32 i = 0, n = BattleVren_GetDamageRecordCount(v, 0); i < n; i++) {
    BattleVrenDamageRecord r{};
    if (!GetDamageReceived(v, 0, i, &r) || IsAllyVrenID(user, r.attackerId)) continue;
    if (category != CATEGORY_ANY && QVL_MoveGetCategory(r.move) != category) continue;
    *out = r;
    return TRUE;
  }
  return FALSE;
}

// The lowest-numbered turn slot with a readable record decides, and only its first record is
// looked at. If that attacker is gone, a random living opponent is drawn instead of searching
// further slots. With no record in three slots the answer is NONE.
u8 GetBideTargetID(BtlServerFlow *flow, u8 user) {
  BattleVren *v = GetBattleVren(flow, user);
  if (!v) return NONE;
  for (u32 turn = 0; turn < DAMAGE_TURNS; turn++) {
    BattleVrenDamageRecord r{};
    if (!BattleVren_GetDamageRecordCount(v, turn) || !GetDamageReceived(v, turn, 0, &r)) continue;
    if (OnField(flow, r.attackerId)) return r.attackerId;
    // An empty set draws nothing.
    u8 live[BTL_POSITIONS];
    const u32 n = HandlerGetAlivePartyCount(flow, POS_KIND_OPPOSING_SIDE << 8 | BtlServerFlow_GetVrenBattlePos(flow, user),
                                            live);
    return n ? live[BattleRandom(n)] : (u8)NONE;
  }
  return NONE;
}

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersCounter[3] = {
    {0, CounterStart<CATEGORY_PHYSICAL>}, {0, CounterSetTarget<CATEGORY_PHYSICAL>},
    {0, CounterCalcDamage<CATEGORY_PHYSICAL, RATIO_DOUBLE>}};
// The layout string mirrors a row: an event id, then a handler pointer.
QZ_ASSET(QZ_GAME_CODE, "btl_move_counter_sHandlersCounter", sHandlersCounter, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMirrorCoat[3] = {
    {0, CounterStart<CATEGORY_SPECIAL>}, {0, CounterSetTarget<CATEGORY_SPECIAL>},
    {0, CounterCalcDamage<CATEGORY_SPECIAL, RATIO_DOUBLE>}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_counter_sHandlersMirrorCoat", sHandlersMirrorCoat, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMetalBurst[3] = {
    {0, CounterStart<CATEGORY_ANY>}, {0, CounterSetTarget<CATEGORY_ANY>},
    {0, CounterCalcDamage<CATEGORY_ANY, RATIO_HALF_AGAIN>}};
// Differs from the two tables above only in its template arguments: hits of either category count,
// at one and a half times the damage.
QZ_ASSET(QZ_GAME_CODE, "btl_move_counter_sHandlersMetalBurst", sHandlersMetalBurst, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRevenge[1] = {{0, HandlerRevenge}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_counter_sHandlersRevenge", sHandlersRevenge, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersBide[7] = {
    {0, HandlerBide},       {0, HandlerBideTextSet},    {0, HandlerBideCheckFail},      {0, HandlerBideTarget},
    {0, HandlerBideCalcDamage}, {0, HandlerBideFail}, {0, HandlerBideDamageRecieved}};
// All seven rows work on the same item's work words, so a change to one handler's state test
// affects the others.
QZ_ASSET(QZ_GAME_CODE, "btl_move_counter_sHandlersBide", sHandlersBide, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFinalGambit[2] = {{0, HandlerFinalGambit},
                                                                   {0, HandlerExplosionDamageDetermine}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_counter_sHandlersFinalGambit", sHandlersFinalGambit, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersExplosion[3] = {
    {0, HandlerExplosionDamageDetermine}, {0, HandlerExplosionStart}, {0, HandlerExplosionEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_counter_sHandlersExplosion", sHandlersExplosion, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPainSplit[1] = {{0, HandlerPainSplit}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_counter_sHandlersPainSplit", sHandlersPainSplit, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersJumpKick[1] = {{0, HandlerJumpKickMiss}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_counter_sHandlersJumpKick", sHandlersJumpKick, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFlameBurst[1] = {{0, HandlerFlameBurst}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_counter_sHandlersFlameBurst", sHandlersFlameBurst, "u32,ptr")

const BattleEventHandlerRow *EventAddCounter(u32 *count) { return List(sHandlersCounter, count); }
// The tables are static, so the returned pointer stays valid and the caller must not free it.
const BattleEventHandlerRow *EventAddMirrorCoat(u32 *count) { return List(sHandlersMirrorCoat, count); }
const BattleEventHandlerRow *EventAddMetalBurst(u32 *count) { return List(sHandlersMetalBurst, count); }
const BattleEventHandlerRow *EventAddRevenge(u32 *count) { return List(sHandlersRevenge, count); }
const BattleEventHandlerRow *EventAddBide(u32 *count) { return List(sHandlersBide, count); }
const BattleEventHandlerRow *EventAddFinalGambit(u32 *count) { return List(sHandlersFinalGambit, count); }
const BattleEventHandlerRow *EventAddExplosion(u32 *count) { return List(sHandlersExplosion, count); }
const BattleEventHandlerRow *EventAddPainSplit(u32 *count) { return List(sHandlersPainSplit, count); }
const BattleEventHandlerRow *EventAddJumpKick(u32 *count) { return List(sHandlersJumpKick, count); }
const BattleEventHandlerRow *EventAddFlameBurst(u32 *count) { return List(sHandlersFlameBurst, count); }

} // namespace QZ_NS
