// Variable-power moves: a base power worked out at the moment of use from
// the creatures' HP, stages, PP, record or the turn so far, or doubled on a
// condition of the target; two of them cure the condition they exploited.
#include "m2/btl_move_power.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_move_charge.h"
#include "m2/btl_move_common.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/services.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Works out move power as battle events fire. A MoveAdd function hands its caller a table of event
// ids and handlers; a handler first checks that the event concerns its owner, then writes the
// power, multiplies the base power or the power ratio, or pushes a message, a heal or a cure.
// Present and Magnitude carry a decision from one handler to a later one in the item's work array,
// so their roll has to run before the handlers that read it. The other formulas keep nothing
// between events and read the creatures afresh.
struct MagnitudeRow {
  // An exclusive limit: a roll takes the first row whose threshold is above it, so thresholds have
  // to rise down the table.
  u8 threshold;
  u8 power;
};

// The bound is inclusive: a share of HP equal to it still takes the row. The scan stops at the
// first bound that is not below the share, so rows must be in rising order.
struct FlailPowerRow {
  u16 bound;
  u16 power;
};

// FLAIL_ROWS_READ limits the scan, not the table: the row at index 5 takes every share above the
// bounds before it, whatever its own bound says.
enum : u32 {
  FLAIL_ROWS = 8,
  FLAIL_ROWS_READ = 6,
  TRUMP_CARD_ROWS = 5,
  PUNISHMENT_STATS = 7,
  MAGNITUDE_ROWS = 8,
};

// The ROM's tables; the values come from the image (the kit's own).
QZ_MACHDATA static FlailPowerRow FLAIL_POWER_TABLE[FLAIL_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_FLAIL_POWER_TABLE", FLAIL_POWER_TABLE, "u16")
QZ_MACHDATA static u16 sTrumpCardPower[TRUMP_CARD_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sTrumpCardPower", sTrumpCardPower, "u16")
QZ_MACHDATA static u32 sPunishmentStats[PUNISHMENT_STATS] = {};
// These are stat ids to pass to GetBattleVrenStat, not stage values; Punishment sums over the
// whole array, so its length decides how many stats count.
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sPunishmentStats", sPunishmentStats, "u32")
QZ_MACHDATA static MagnitudeRow MAGNITUDE_POWER_TABLE[MAGNITUDE_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_MAGNITUDE_POWER_TABLE", MAGNITUDE_POWER_TABLE, "u8")

namespace {

// The ratios carry 12 fraction bits: 8192 is 2 x 4096, and 204800 is 50 x 4096, with HP counted in
// percent. Both WORK_ indices are 0 without clashing because Present and Magnitude have separate
// handler tables.
enum : u32 {
  RATIO_DOUBLE = 8192,
  HALF_HP_RATIO = 204800,  // 50 % in the HP ratio's fixed point
  CRUSH_GRIP_TOP = 120,
  TRUMP_CARD_CALLED = 40,
  PUNISHMENT_BASE = 60,
  PUNISHMENT_STEP = 20,
  PUNISHMENT_MAX = 200,
  FURY_CUTTER_MAX = 160,
  P_FRIENDSHIP = 9,
  MSG_STANDARD = 1,
  MSG_SET = 2,
  MSG_MAGNITUDE = 104,
  MAGNITUDE_LEAST = 10,
  WORK_MAGNITUDE_POWER = 0,
  MSG_NO_EFFECT = 210,
  MSG_HEALED = 387,
  PRESENT_HEAL_CHANCE = 20,
  WORK_PRESENT_HEALS = 0,
  FRIENDSHIP_MAX = 255,
  NO_TARGET = 31,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// Handlers that fail this test return before touching any variable, so another creature's attack
// keeps its power.
bool Attacking(u8 owner) { return Var(VAR_ATTACKER_ID) == owner; }
BattleVren *Target(BtlServerFlow *flow) { return GetBattleVren(flow, (u32)Var(VAR_DEFENDER_ID)); }
// A power of 0 is stored as 1, so formulas that round down need no floor of their own.
void Power(u32 value) { BattleEventVar_RewriteValue(VAR_MOVE_POWER, (s32)(value ? value : 1)); }
u32 Div(u32 dividend, u32 divisor) { return (u32)_u32_div_f(dividend, divisor); }

// ---- power by formula

void HandlerFlail(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const BattleVren *v = GetBattleVren(flow, owner);
  // HP as a share in 48ths, rounded down. Multiplying before dividing keeps the precision: 30 of
  // 100 HP gives 1440 / 100 = 14.
  u32 r = Div((u32)GetBattleVrenStat(v, BVAL_HP) * 48, (u32)GetBattleVrenStat(v, BVAL_MAX_HP));
  // A sliver of HP rounds to nothing, as with 1 of 100 (48 / 100 = 0), and is counted as one 48th.
  if (r == 0) r = 1;
  u32 row = 0;
  while (row < FLAIL_ROWS_READ - 1 && FLAIL_POWER_TABLE[row].bound < r) row++;
  Power(FLAIL_POWER_TABLE[row].power);
}
// Scales the move's own base power from the move data, not the power already in the event, by the
// user's remaining HP. With a base of 150, 75 of 150 HP gives 11250 / 150 = 75; full HP gives the
// whole base.
void HandlerEruption(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const BattleVren *v = GetBattleVren(flow, owner);
  const u32 base = QVL_MoveGetBasePower(BattleEventItem_GetSubID(item));
  Power(Div((u32)GetBattleVrenStat(v, BVAL_HP) * base, (u32)GetBattleVrenStat(v, BVAL_MAX_HP)));
}
void HandlerCrushGrip(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  // The ratio is a percentage, so the product is a hundred times the power: at half HP, 120 x 50 =
  // 6000, and the last division makes it 60.
  u32 p = fixed_round(CRUSH_GRIP_TOP, GetHPRatio(Target(flow)));
  if (p == 0) p = 1;
  // A product under 100 divides to 0 here, and Power then lifts it to 1.
  Power(p / 100);
}
// A called move the user has no slot for is at its least power.
void HandlerTrumpCard(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const BattleVren *v = GetBattleVren(flow, owner);
  // The item's sub id is the move being used; a result of BTL_MOVE_SLOTS or more means no slot
  // holds it, and must not reach GetMovePP.
  const u32 slot = BattleVren_FindMoveSlot(v, BattleEventItem_GetSubID(item));
  if (slot >= BTL_MOVE_SLOTS) {
    Power(TRUMP_CARD_CALLED);
    return;
  }
  const u32 pp = GetMovePP(v, slot);
  // Remaining PP is the index, held to the last row: 0 to 3 pick their own rows, while 4 and
  // anything higher, say 7, share row 4.
  Power(sTrumpCardPower[pp < TRUMP_CARD_ROWS - 1 ? pp : TRUMP_CARD_ROWS - 1]);
}
void HandlerPunishment(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const BattleVren *target = Target(flow);
  u32 raised = 0;
  for (u32 stat : sPunishmentStats) {
    const s32 stage = GetBattleVrenStat(target, stat);
    // Only stages above neutral count, and lowered ones do not offset them: +2, +1 and -3 make 3
    // raised, for 60 + 20 x 3 = 120.
    if (stage > (s32)BTL_STAGE_NEUTRAL) raised += (u32)(stage - (s32)BTL_STAGE_NEUTRAL);
  }
  const u32 power = PUNISHMENT_BASE + PUNISHMENT_STEP * raised;
  // Seven raised stages reach the cap exactly (60 + 140 = 200); further ones add nothing.
  Power(power < PUNISHMENT_MAX ? power : PUNISHMENT_MAX);
}
// The mask keeps the result within 0 to 255, which is why Frustration can subtract it from 255
// without wrapping below zero.
u32 Friendship(BtlServerFlow *flow, u8 owner) {
  return VoskParty_GetParam(GetSrcData(GetBattleVren(flow, owner)), P_FRIENDSHIP, nullptr) & 0xFF;
}
void HandlerReturn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // Multiplying first matters, since 10 / 25 alone is 0 in integers. Friendship 255 gives 2550 /
  // 25 = 102, and friendship 2 gives 0, stored as 1.
  if (Attacking(owner)) Power(Friendship(flow, owner) * 10 / 25);
}
// The mirror of Return: friendship 0 gives 102, and 255 gives 0, which Power stores as 1.
void HandlerFrustration(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Attacking(owner)) Power((FRIENDSHIP_MAX - Friendship(flow, owner)) * 10 / 25);
}
// Doubling stops at the cap, however long the run.
void HandlerFuryCutter(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const BattleVren *v = GetBattleVren(flow, owner);
  // A different previous move means no run, and the event's power is left as it stands.
  if (GetPreviousMoveID(v) != BattleEventItem_GetSubID(item)) return;
  u32 power = (u32)Var(VAR_MOVE_POWER);
  // One doubling for each consecutive use: a power of 20 with a count of 3 goes 40, 80, 160, and a
  // count of 4 would reach 320 and is cut to 160. Leaving the loop at the cap also keeps a long
  // run from overflowing.
  for (u32 n = GetConsecutiveMoveCount(v); n > 0; n--) {
    power *= 2;
    if (power > FURY_CUTTER_MAX) {
      power = FURY_CUTTER_MAX;
      break;
    }
  }
  BattleEventVar_RewriteValue(VAR_MOVE_POWER, (s32)power);
}

// ---- Present: a hit, or now and then a heal of the target

void PushSetMessage(BtlHandlerString *m, u32 id, u8 target) {
  BattleHandler_StrSetup(m, MSG_SET, id);
  BattleHandler_AddArg(m, target);
}
// Once a heal is decided it stays decided for the rest of the use.
void HandlerPresentRandomCheck(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (!Attacking(owner)) return;
  // What is stored is whether the event variable took the write, not the roll itself. A failed
  // roll skips the store, so an earlier decision survives it.
  if (RollEffectChance(PRESENT_HEAL_CHANCE)) work[WORK_PRESENT_HEALS] = BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1) ? 1 : 0;
  // Runs on every check, rolled or not, so the effect index follows the stored decision: 1 for the
  // heal, 0 for the hit.
  SetMoveEffectIndex(flow, work[WORK_PRESENT_HEALS] ? 1 : 0);
}
// Depends on HandlerPresentRandomCheck having left its decision in the work array; with 0 there
// the move is a plain hit and nothing is pushed.
void HandlerPresentHeal(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (!Attacking(owner) || !work[WORK_PRESENT_HEALS]) return;
  const u8 id = (u8)Var(VAR_DEFENDER_ID);
  const BattleVren *target = GetBattleVren(flow, id);
  if (!target) return;
  // A target with nothing to recover gets only a message, and no recovery is pushed.
  if (IsVrenFullHP(target)) {
    if (auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner)) {
      PushSetMessage(&m->message, MSG_NO_EFFECT, id);
      BattleHandler_PopWork(flow, &m->header);
    }
    return;
  }
  auto *r = BattleHandler_Push<BtlEffRecoverHP>(flow, EFFCMD_RECOVER_HP, owner);
  if (!r) return;
  // A quarter of maximum HP rounded down, but at least 1: 150 gives 37, and 3 gives 0, raised to
  // 1.
  const u32 quarter = (u32)GetBattleVrenStat(target, BVAL_MAX_HP) / 4;
  r->amount = (u16)(quarter ? quarter : 1);
  r->target = id;
  PushSetMessage(&r->message, MSG_HEALED, id);
  // PopWork comes last, once the record is filled in; when Push returns null there is nothing to
  // pop.
  BattleHandler_PopWork(flow, &r->header);
}
void HandlerPresentPower(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  // Of 80 outcomes, 0 to 39 give power 40, 40 to 69 give 80 and 70 to 79 give 120: chances of 4, 3
  // and 1 in 8.
  const u32 r = BattleRandom(80);
  Power(r < 40 ? 40 : r < 70 ? 80 : 120);
}

// ---- Magnitude: the roll at the start of the use names the power

void HandlerMagnitudeEffect(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *work) {
  // Tests VAR_VREN_ID where the power handlers test the attacker.
  if (Var(VAR_VREN_ID) != owner) return;
  const u32 r = BattleRandom(100);
  u32 row = 0;
  while (row < MAGNITUDE_ROWS - 1 && MAGNITUDE_POWER_TABLE[row].threshold <= r) row++;
  // Stored before the message is pushed, so a failed push loses the text but not the power.
  work[WORK_MAGNITUDE_POWER] = MAGNITUDE_POWER_TABLE[row].power;
  auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner);
  if (!m) return;
  // The row doubles as the message offset: row 3 shows message 107. The eight texts must stay
  // consecutive and in table order.
  BattleHandler_StrSetup(&m->message, MSG_STANDARD, MSG_MAGNITUDE + row);
  BattleHandler_PopWork(flow, &m->header);
}
void HandlerMagnitudePower(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *work) {
  if (!Attacking(owner)) return;
  const u32 power = (u32)work[WORK_MAGNITUDE_POWER];
  // A work value of 0 means no roll was stored, and the least power stands in for it.
  BattleEventVar_RewriteValue(VAR_MOVE_POWER, (s32)(power ? power : MAGNITUDE_LEAST));
}

// ---- doubled base power

template <u32 Condition> void HandlerExploitPower(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const BattleVren *target = Target(flow);
  // A substitute hides the condition: the power is not doubled while one is up, even if the target
  // has it.
  if (target && !IsSubstituteActive(target) && CheckCondition(target, Condition)) MultiplyBasePower(2);
}
// Payback and Assurance share this body and differ only in the turn flag they are instantiated
// with.
template <u32 Flag> void HandlerTargetTurnPower(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const BattleVren *target = Target(flow);
  if (target && GetTurnFlag(target, Flag)) MultiplyBasePower(2);
}

// ---- doubled power ratio

void HandlerBrine(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // Exactly half HP qualifies, since the comparison includes 204800. This doubles the power ratio
  // and leaves the base power alone.
  if (Attacking(owner) && GetHPRatio(Target(flow)) <= HALF_HP_RATIO) BattleEventVar_MulValue(VAR_POWER_RATIO, RATIO_DOUBLE);
}
void HandlerFacade(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const u32 status = GetBattleVrenStatus(GetBattleVren(flow, owner));
  // Only these three statuses double the ratio; sleep, for one, does not.
  if (status == STATUS_PARALYSIS || status == STATUS_BURN || status == STATUS_POISON)
    BattleEventVar_MulValue(VAR_POWER_RATIO, RATIO_DOUBLE);
}

// ---- cures after the hit

template <u32 Condition> void HandlerExploitCure(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  // NO_TARGET has to be ruled out before the lookup, since it is not a creature's id.
  const u32 id = (u32)Var(VAR_TARGET_ID_1);
  if (id == NO_TARGET) return;
  const BattleVren *target = GetBattleVren(flow, id);
  // The condition is tested again here, so one that has already gone pushes no cure.
  if (!target || !CheckCondition(target, Condition)) return;
  auto *r = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, owner);
  if (!r) return;
  r->code = Condition;
  r->ids[0] = (u8)id;
  r->count = 1;
  BattleHandler_PopWork(flow, &r->header);
}

// The count is deduced from the array type, so adding a row to a table cannot leave the count
// behind.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersFlail[1] = {{0, HandlerFlail}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sHandlersFlail", sHandlersFlail, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersEruption[1] = {{0, HandlerEruption}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sHandlersEruption", sHandlersEruption, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersCrushGrip[1] = {{0, HandlerCrushGrip}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sHandlersCrushGrip", sHandlersCrushGrip, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersBrine[1] = {{0, HandlerBrine}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sHandlersBrine", sHandlersBrine, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersWakeUpSlap[2] = {{0, HandlerExploitPower<COND_SLEEP>},
                                                                   {0, HandlerExploitCure<COND_SLEEP>}};
// Both rows must name the same condition, or the move would double its power on one and cure
// another.
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sHandlersWakeUpSlap", sHandlersWakeUpSlap, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSmellingSalts[2] = {{0, HandlerExploitPower<COND_PARALYSIS>},
                                                                      {0, HandlerExploitCure<COND_PARALYSIS>}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sHandlersSmellingSalts", sHandlersSmellingSalts, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersTrumpCard[1] = {{0, HandlerTrumpCard}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sHandlersTrumpCard", sHandlersTrumpCard, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPunishment[1] = {{0, HandlerPunishment}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sHandlersPunishment", sHandlersPunishment, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFacade[1] = {{0, HandlerFacade}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sHandlersFacade", sHandlersFacade, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPayback[1] = {{0, HandlerTargetTurnPower<TURNFLAG_ACTION_DONE>}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sHandlersPayback", sHandlersPayback, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersReturn[1] = {{0, HandlerReturn}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sHandlersReturn", sHandlersReturn, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFrustration[1] = {{0, HandlerFrustration}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sHandlersFrustration", sHandlersFrustration, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFuryCutter[1] = {{0, HandlerFuryCutter}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sHandlersFuryCutter", sHandlersFuryCutter, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersAssurance[1] = {{0, HandlerTargetTurnPower<TURNFLAG_DAMAGED>}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sHandlersAssurance", sHandlersAssurance, "u32,ptr")

QZ_MACHDATA static BattleEventHandlerRow sHandlersPresent[3] = {
    {0, HandlerPresentRandomCheck}, {0, HandlerPresentHeal}, {0, HandlerPresentPower}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sHandlersPresent", sHandlersPresent, "u32,ptr")

QZ_MACHDATA static BattleEventHandlerRow sHandlersMagnitude[4] = {
    {0, HandlerEarthquakeDigCheck}, {0, HandlerEarthquakeDamage}, {0, HandlerMagnitudeEffect}, {0, HandlerMagnitudePower}};
// The first two rows reuse Earthquake's handlers; the last two are the roll and the power that
// reads it.
QZ_ASSET(QZ_GAME_CODE, "btl_move_power_sHandlersMagnitude", sHandlersMagnitude, "u32,ptr")

const BattleEventHandlerRow *MoveAddMagnitude(u32 *count) { return List(sHandlersMagnitude, count); }
// The pointer is to the static table itself, so the caller must not free it, and count is written
// without a null test.
const BattleEventHandlerRow *MoveAddPresent(u32 *count) { return List(sHandlersPresent, count); }
const BattleEventHandlerRow *MoveAddFlail(u32 *count) { return List(sHandlersFlail, count); }
const BattleEventHandlerRow *MoveAddEruption(u32 *count) { return List(sHandlersEruption, count); }
const BattleEventHandlerRow *MoveAddCrushGrip(u32 *count) { return List(sHandlersCrushGrip, count); }
const BattleEventHandlerRow *MoveAddBrine(u32 *count) { return List(sHandlersBrine, count); }
const BattleEventHandlerRow *MoveAddWakeUpSlap(u32 *count) { return List(sHandlersWakeUpSlap, count); }
const BattleEventHandlerRow *MoveAddSmellingSalts(u32 *count) { return List(sHandlersSmellingSalts, count); }
const BattleEventHandlerRow *MoveAddTrumpCard(u32 *count) { return List(sHandlersTrumpCard, count); }
const BattleEventHandlerRow *MoveAddPunishment(u32 *count) { return List(sHandlersPunishment, count); }
const BattleEventHandlerRow *MoveAddFacade(u32 *count) { return List(sHandlersFacade, count); }
const BattleEventHandlerRow *MoveAddPayback(u32 *count) { return List(sHandlersPayback, count); }
const BattleEventHandlerRow *MoveAddReturn(u32 *count) { return List(sHandlersReturn, count); }
const BattleEventHandlerRow *MoveAddFrustration(u32 *count) { return List(sHandlersFrustration, count); }
const BattleEventHandlerRow *MoveAddFuryCutter(u32 *count) { return List(sHandlersFuryCutter, count); }
const BattleEventHandlerRow *MoveAddAssurance(u32 *count) { return List(sHandlersAssurance, count); }

} // namespace QZ_NS
