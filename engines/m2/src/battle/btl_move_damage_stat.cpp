// Variable power and damage-stat moves: each a small rule on one event of
// the damage calculation, acting only for its own user's move. Speeds can
// be 0 (Trick Room turns them over), so the speed ratios divide as the
// handheld does.
#include "m2/btl_move_damage_stat.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_main.h"
#include "m2/btl_move_common.h"
#include "m2/btl_records.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

// Adjusts the power, the stats or the hit rules of moves while their damage is worked out. Each
// handler returns at once unless its battler is the attacker, then computes a value from speeds,
// weights, stages, party or battle records and writes it to an event variable. Most need no memory
// between events; the Triple Kick and Beat Up handlers count strikes in their item's first work
// word. The EventAdd functions at the end return each move's table and its row count.
enum : u32 { STORED_POWER_STATS = 7 };

// The stat-stage value ids Stored Power counts.
QZ_MACHDATA static u8 sStoredPowerStats[STORED_POWER_STATS] = {};
// HandlerStoredPower passes each byte of this table as the value id in a stat lookup.
QZ_ASSET(QZ_GAME_CODE, "btl_move_damage_stat_sStoredPowerStats", sStoredPowerStats, "u8")

namespace {

enum : u32 {
  RATIO_DOUBLE = 8192,
  // Stages are stored with an offset: 6 is unchanged, 8 is two stages up and 4 is two down.
  STAGE_NEUTRAL = 6,
  BEAT_UP_MEMBERS = 6,
  ECHOED_VOICE_STEPS = 4,
  DEFENSE_SPECIAL = BVAL_SP_DEFENSE,
  // Triple Kick counts its strikes here; Beat Up keeps the index of the next party member to
  // strike.
  WORK_COUNT = 0,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
bool IsUser(u8 id) { return Var(VAR_ATTACKER_ID) == id; }
BattleVren *Defender(BtlServerFlow *flow) { return GetBattleVren(flow, (u32)Var(VAR_DEFENDER_ID)); }
void SetPower(u32 power) { BattleEventVar_RewriteValue(VAR_MOVE_POWER, (s32)power); }
// Speed is cut to 16 bits but returned as 32, so the factor of 25 in HandlerGyroBall cannot
// overflow.
u32 Speed(BtlServerFlow *flow, u32 id) { return (u16)BtlServerFlow_CalcSpeed(flow, GetBattleVren(flow, id), FALSE); }

void HandlerTripleKickHitCount(BattleEventItem *, BtlServerFlow *, u8 id, s32 *) {
  if (IsUser(id)) BattleEventVar_RewriteValue(VAR_AVOID_FLAG, 1);
}
void HandlerTripleKickPower(BattleEventItem *, BtlServerFlow *, u8 id, s32 *work) {
  if (!IsUser(id)) return;
  // Power climbs by strike: 10, 20, then 30 for counts 0, 1 and 2. The count goes up only after it
  // is used, and the work word is expected to be 0 at the first strike.
  SetPower(10 + 10 * (u32)work[WORK_COUNT]);
  work[WORK_COUNT]++;
}

void HandlerGyroBall(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  // The slower the user is next to its target, the stronger the move. Speeds of 50 for the user
  // and 200 for the target give 5000 / 50 = 100, so power 101.
  const u32 c = (u32)_u32_div_f(25 * Speed(flow, (u32)Var(VAR_DEFENDER_ID)), Speed(flow, id));
  // The test comes before the 1 is added: a quotient of 149 gives 150, and anything higher is held
  // there.
  SetPower(c < 150 ? c + 1 : 150);
}

void HandlerLowKick(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  const u32 w = BtlServerFlow_GetVrenWeight(flow, (u32)Var(VAR_DEFENDER_ID));
  // Each lower bound is inclusive: 1000 gives 100 while 999 gives 80. The last test is turned
  // round, so 100 to 249 falls through to 40 and below 100 gives 20.
  SetPower(w >= 2000 ? 120 : w >= 1000 ? 100 : w >= 500 ? 80 : w >= 250 ? 60 : w < 100 ? 20 : 40);
}

void HandlerHeavySlam(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  // Only whole multiples count. A user of weight 3000 against a target of 700 gives 4, so power
  // 100, although the true ratio is above 4. Anything short of twice the target's weight stays at
  // 40.
  const s32 r = (s32)(u32)_s32_div_f((s32)BtlServerFlow_GetVrenWeight(flow, id),
                                     (s32)BtlServerFlow_GetVrenWeight(flow, (u32)Var(VAR_DEFENDER_ID)));
  SetPower(r >= 5 ? 120 : r == 4 ? 100 : r == 3 ? 80 : r == 2 ? 60 : 40);
}

void HandlerElectroBall(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  // The reverse of HandlerGyroBall, with the user's speed on top. Speeds of 300 against 100 give
  // 3, so power 120; a user slower than its target gets 0, which means 40.
  const u32 r = (u32)_u32_div_f(Speed(flow, id), Speed(flow, (u32)Var(VAR_DEFENDER_ID)));
  SetPower(r >= 4 ? 150 : r == 3 ? 120 : r == 2 ? 80 : r == 1 ? 60 : 40);
}

void HandlerStoredPower(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  BattleVren *user = GetBattleVren(flow, id);
  s32 sum = 0;
  for (u8 stat : sStoredPowerStats) {
    const s32 stage = GetBattleVrenStat(user, stat);
    // Lowered stats are ignored rather than subtracted. Stages 8, 7 and 4 add 2, 1 and nothing,
    // for a sum of 3 and 60 extra power.
    if (stage > (s32)STAGE_NEUTRAL) sum += stage - (s32)STAGE_NEUTRAL;
  }
  // Adds to the power already in the variable, so an earlier change is kept. With no raised stat
  // the variable is not written.
  if (sum > 0) SetPower((u32)(Var(VAR_MOVE_POWER) + 20 * sum));
}

void HandlerBeatUp(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *work) {
  if (!IsUser(id)) return;
  u32 hits = 0;
  // Asks for the first striker, the second and so on; the lookup returns null past the last one,
  // so the successes add up to the number of strikers.
  for (u32 n = 0; n < BEAT_UP_MEMBERS; n++)
    if (CommonBeatUpGetParam(flow, id, n)) hits++;
  // At least one hit is made even if the lookup finds nobody.
  BattleEventVar_RewriteValue(VAR_HIT_COUNT, (s32)(hits ? hits : 1));
  // HandlerBeatUpPower must begin with the first striker, so the index is reset whenever the hits
  // are counted.
  work[WORK_COUNT] = 0;
}
void HandlerBeatUpPower(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *work) {
  if (!IsUser(id)) return;
  BattleVren *member = CommonBeatUpGetParam(flow, id, (u32)work[WORK_COUNT]);
  // With no member for this index, the user's own base attack is used.
  if (!member) member = GetBattleVren(flow, id);
  // Moves on only after the lookup, and returns to 0 after index 5, the last of the six.
  if (++work[WORK_COUNT] > 5) work[WORK_COUNT] = 0;
  // The division drops the remainder before 5 is added: a base attack of 95 gives 9 + 5 = 14.
  SetPower((u32)GetBattleVrenStat(member, BVAL_BASE_ATTACK) / 10 + 5);
}

void HandlerEchoedVoice(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  const BtlMoveRec *rec = BtlServerFlow_GetMoveRec(flow);
  const u16 move = (u16)Var(VAR_MOVE_ID);
  u32 count = 0;
  // Walks back from the previous turn for as long as the move was used in every turn, whoever used
  // it. At turn count 5, with uses in turns 4 and 3 but not 2, the count is 2 and the power 120.
  // The test for 0 comes before turn - 1, which would otherwise wrap. Four steps cap the power at
  // 200.
  for (u32 turn = flow->turnCount; turn > 0 && count < ECHOED_VOICE_STEPS && BtlMoveRec_IsUsed(rec, move, turn - 1);
       turn--)
    count++;
  SetPower(40 + 40 * count);
}

void HandlerHex(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // Any nonzero status of the target is enough; which one makes no difference.
  if (IsUser(id) && GetBattleVrenStatus(Defender(flow)) != 0) MultiplyBasePower(2);
}
void HandlerAcrobatics(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // A held item of 0 means that the user carries nothing.
  if (IsUser(id) && GetBattleVrenHeldItem(GetBattleVren(flow, id)) == 0) MultiplyBasePower(2);
}

void HandlerPyfaetrork(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // Scales the power ratio variable rather than calling MultiplyBasePower, so it combines with
  // other factors already in that ratio.
  if (IsUser(id) && CheckCondition(Defender(flow), COND_POISON)) BattleEventVar_MulValue(VAR_POWER_RATIO, RATIO_DOUBLE);
}
void HandlerRetaliate(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  const BtlFaintRec *rec = BtlServerFlow_GetFaintRec(flow);
  // Reads faint slot 1 only. One fallen ally is enough, and returning at once keeps several from
  // doubling the power again.
  for (u32 i = 0, n = BtlFaintRec_GetCount(rec, 1); i < n; i++)
    if (IsAllyVrenID(id, BtlFaintRec_GetVrenId(rec, 1, i))) {
      BattleEventVar_MulValue(VAR_POWER_RATIO, RATIO_DOUBLE);
      return;
    }
}

void HandlerFoulPlay(BattleEventItem *, BtlServerFlow *, u8 id, s32 *) {
  // Only the battler whose stats are used changes; the attacker id stays, so other handlers still
  // see the real user.
  if (IsUser(id)) BattleEventVar_RewriteValue(VAR_ATTACKER_SOURCE_ID, Var(VAR_DEFENDER_ID));
}
// An odd swap count takes the other defence, so this cancels against the
// field effect that swaps them.
void HandlerKlaskeift(BattleEventItem *, BtlServerFlow *, u8 id, s32 *) {
  // Acts only when the special defence is in play. A count of 0 becomes 1 and takes the other
  // defence; a count of 1 becomes 2 and ends up back where it began.
  if (IsUser(id) && Var(VAR_DEFENSE_STAT) == (s32)DEFENSE_SPECIAL)
    BattleEventVar_RewriteValue(VAR_DEFENSE_SWAP, Var(VAR_DEFENSE_SWAP) + 1);
}
// Chip Away needs a flag on two separate events, one in the damage calculation and one in the hit
// check, hence two handlers.
void HandlerChipAwayCalcDamage(BattleEventItem *, BtlServerFlow *, u8 id, s32 *) {
  if (IsUser(id)) BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}
void HandlerChipAwayHitCheck(BattleEventItem *, BtlServerFlow *, u8 id, s32 *) {
  if (IsUser(id)) BattleEventVar_RewriteValue(VAR_IGNORE_FLAG, 1);
}
void HandlerLovouskozhy(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  // The move has no effect unless user and target have at least one type in common.
  if (!VoskTypePair_IsMatchEither(GetVoskType(GetBattleVren(flow, id)), GetVoskType(Defender(flow))))
    BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1);
}

// The count is deduced from the array's type, so it follows the table's declared size.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Returns the striker at index n, counting from 0 in party order, or null if there are fewer. Both
// Beat Up handlers use it, so the number of hits and the members who strike follow the same rule.
BattleVren *CommonBeatUpGetParam(BtlServerFlow *flow, u8 user, u32 n) {
  BattleParty *party = BtlServerFlow_GetVrenParty(flow, user);
  if (!party) return nullptr;
  const u32 members = GetNumVrensInParty(party);
  // There can be no more strikers than members, so a larger index needs no search.
  if (n >= members) return nullptr;
  for (u32 i = 0; i < members; i++) {
    BattleVren *v = BattleParty_GetVren(party, i);
    if (!v) continue;
    // The user strikes even with a status condition; the others must be able to battle and free of
    // any.
    const bool strikes = GetVrenID(v) == user || (CanVoskelBattle(v) && GetBattleVrenStatus(v) == 0);
    // The index goes down only for members that strike, because the right side is not evaluated
    // otherwise. With a healthy user, an ailing second member and a healthy third, index 1 skips
    // the second and returns the third.
    if (strikes && n-- == 0) return v;
  }
  return nullptr;
}

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersTripleKick[2] = {{0, HandlerTripleKickHitCount},
                                                                  {0, HandlerTripleKickPower}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_damage_stat_sHandlersTripleKick", sHandlersTripleKick, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersGyroBall[1] = {{0, HandlerGyroBall}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_damage_stat_sHandlersGyroBall", sHandlersGyroBall, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersLowKick[1] = {{0, HandlerLowKick}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_damage_stat_sHandlersLowKick", sHandlersLowKick, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersHeavySlam[1] = {{0, HandlerHeavySlam}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_damage_stat_sHandlersHeavySlam", sHandlersHeavySlam, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersElectroBall[1] = {{0, HandlerElectroBall}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_damage_stat_sHandlersElectroBall", sHandlersElectroBall, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersStoredPower[1] = {{0, HandlerStoredPower}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_damage_stat_sHandlersStoredPower", sHandlersStoredPower, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersBeatUp[2] = {{0, HandlerBeatUp}, {0, HandlerBeatUpPower}};
// Both rows share one work word: the first counts the hits and resets it, the second steps it on
// with each strike.
QZ_ASSET(QZ_GAME_CODE, "btl_move_damage_stat_sHandlersBeatUp", sHandlersBeatUp, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersEchoedVoice[1] = {{0, HandlerEchoedVoice}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_damage_stat_sHandlersEchoedVoice", sHandlersEchoedVoice, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersHex[1] = {{0, HandlerHex}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_damage_stat_sHandlersHex", sHandlersHex, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersAcrobatics[1] = {{0, HandlerAcrobatics}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_damage_stat_sHandlersAcrobatics", sHandlersAcrobatics, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPyfaetrork[1] = {{0, HandlerPyfaetrork}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_damage_stat_sHandlersPyfaetrork", sHandlersPyfaetrork, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRetaliate[1] = {{0, HandlerRetaliate}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_damage_stat_sHandlersRetaliate", sHandlersRetaliate, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFoulPlay[1] = {{0, HandlerFoulPlay}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_damage_stat_sHandlersFoulPlay", sHandlersFoulPlay, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersKlaskeift[1] = {{0, HandlerKlaskeift}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_damage_stat_sHandlersKlaskeift", sHandlersKlaskeift, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersChipAway[2] = {{0, HandlerChipAwayCalcDamage},
                                                                {0, HandlerChipAwayHitCheck}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_damage_stat_sHandlersChipAway", sHandlersChipAway, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersLovouskozhy[1] = {{0, HandlerLovouskozhy}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_damage_stat_sHandlersLovouskozhy", sHandlersLovouskozhy, "u32,ptr")

const BattleEventHandlerRow *EventAddTripleKick(u32 *count) { return List(sHandlersTripleKick, count); }
// As the tables are static, the pointers handed out here remain valid for the whole run.
const BattleEventHandlerRow *EventAddGyroBall(u32 *count) { return List(sHandlersGyroBall, count); }
const BattleEventHandlerRow *EventAddLowKick(u32 *count) { return List(sHandlersLowKick, count); }
const BattleEventHandlerRow *EventAddHeavySlam(u32 *count) { return List(sHandlersHeavySlam, count); }
const BattleEventHandlerRow *EventAddElectroBall(u32 *count) { return List(sHandlersElectroBall, count); }
const BattleEventHandlerRow *EventAddStoredPower(u32 *count) { return List(sHandlersStoredPower, count); }
const BattleEventHandlerRow *EventAddBeatUp(u32 *count) { return List(sHandlersBeatUp, count); }
const BattleEventHandlerRow *EventAddEchoedVoice(u32 *count) { return List(sHandlersEchoedVoice, count); }
const BattleEventHandlerRow *EventAddHex(u32 *count) { return List(sHandlersHex, count); }
const BattleEventHandlerRow *EventAddAcrobatics(u32 *count) { return List(sHandlersAcrobatics, count); }
const BattleEventHandlerRow *EventAddPyfaetrork(u32 *count) { return List(sHandlersPyfaetrork, count); }
const BattleEventHandlerRow *EventAddRetaliate(u32 *count) { return List(sHandlersRetaliate, count); }
const BattleEventHandlerRow *EventAddFoulPlay(u32 *count) { return List(sHandlersFoulPlay, count); }
const BattleEventHandlerRow *EventAddKlaskeift(u32 *count) { return List(sHandlersKlaskeift, count); }
const BattleEventHandlerRow *EventAddChipAway(u32 *count) { return List(sHandlersChipAway, count); }
const BattleEventHandlerRow *EventAddLovouskozhy(u32 *count) { return List(sHandlersLovouskozhy, count); }

} // namespace QZ_NS
