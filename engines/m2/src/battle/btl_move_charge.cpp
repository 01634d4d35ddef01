// Two-turn moves: the charge turn hides some users and shows its message
// (Solar Beam skips it in sunshine and is weaker in other weather); the
// moves that reach a hidden creature, some for more damage; and the marks
// Minimize and Defense Curl leave for later moves.
#include "m2/btl_move_charge.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_calc.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_move_common.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

// Supplies the handlers a battle event calls for charge moves, for moves that reach hidden
// creatures and for two self-marking moves. A MoveAdd function returns a static table of rows,
// pairing an event id with a handler, and its length. Apart from the empty HandlerRelease, a
// handler first matches its owner against an event variable, then either rewrites variables of
// that event or pushes an effect record to the flow. Nothing is remembered here: the moves meet
// through condition flags on the creature, so a flag one table sets must be the one another table
// tests, as Dig and Earthquake do with CONDFLAG_UNDERGROUND.
enum : u32 {
  MSG_SET = 2,
  MSG_FLY = 529,
  MSG_BOUNCE = 544,
  MSG_DIVE = 535,
  MSG_DIG = 538,
  MSG_SOLAR_BEAM = 553,
  MSG_RAZOR_WIND = 547,
  MSG_SKY_ATTACK = 550,
  MSG_SKULL_BASH = 556,
  // Ratios are fixed point with 4096 as one: 2048 / 4096 is a half and 8192 / 4096 is two.
  RATIO_HALF = 2048,
  RATIO_DOUBLE = 8192,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// The owner is widened to a signed int here, so a negative variable matches no owner.
bool Attacking(u8 owner) { return Var(VAR_ATTACKER_ID) == owner; }

// The record has to be filled between the push and BattleHandler_PopWork, which hands it to the
// flow. A null push ends the attempt without any effect. The flag goes on the owner itself, not on
// the move's target.
void PushFlag(BtlServerFlow *flow, u8 owner, u32 flag) {
  auto *r = BattleHandler_Push<BtlEffFlag>(flow, EFFCMD_SET_CONTINUE_FLAG, owner);
  if (!r) return;
  r->flag = flag;
  r->target = owner;
  BattleHandler_PopWork(flow, &r->header);
}
// The owner's id is the message's sole argument, so a message used here may name the user but no
// target.
void PushMessage(BtlServerFlow *flow, u8 owner, u32 id) {
  auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner);
  if (!m) return;
  BattleHandler_StrSetup(&m->message, MSG_SET, id);
  BattleHandler_AddArg(&m->message, owner);
  BattleHandler_PopWork(flow, &m->header);
}

// ---- the charge turn: the hide flag first, then the message

template <u32 Flag, u32 Message> void HandlerCharge(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  // Flag is fixed at compile time. Solar Beam, Razor Wind and Sky Attack pass BTL_CONDFLAG_NONE,
  // so they show their message and push no hide flag.
  if (Flag != BTL_CONDFLAG_NONE) PushFlag(flow, owner, Flag);
  PushMessage(flow, owner, Message);
}
// The hide flag is the flow's to clear when the charge ends.
void HandlerRelease(BattleEventItem *, BtlServerFlow *, u8, s32 *) {}

// Skull Bash has its own handler because HandlerCharge has no stat step. The message is pushed
// first, and the Defense rise is still tried if that push got no record.
void HandlerSkullBash(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  PushMessage(flow, owner, MSG_SKULL_BASH);
  auto *r = BattleHandler_Push<BtlEffStatChange>(flow, EFFCMD_STAT_CHANGE, owner);
  if (!r) return;
  r->stat = STAT_DEFENSE;
  r->stages = 1;
  r->reportFailure = 1;
  // count tells how many entries of ids are filled, so the two must change together.
  r->count = 1;
  r->ids[0] = owner;
  BattleHandler_PopWork(flow, &r->header);
}

// The weather in force: a negated sun is no sun.
void HandlerSolarBeamSunCheck(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // The flag is raised to 1 in sunshine and otherwise left as the event set it; it is not cleared
  // here.
  if (Attacking(owner) && GetWeather(flow) == BTL_WEATHER_SUN) BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}
void HandlerSolarBeamPower(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const u32 w = GetWeather(flow);
  // Sun and clear weather fall through and leave the ratio alone. In the three listed weathers the
  // factor is 2048 / 4096, so the power is halved.
  if (w == BTL_WEATHER_RAIN || w == BTL_WEATHER_HAIL || w == BTL_WEATHER_SANDSTORM)
    BattleEventVar_MulValue(VAR_POWER_RATIO, RATIO_HALF);
}

// ---- reaching hidden creatures

template <u32 Flag> void HandlerReach(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // The hiding place must equal Flag exactly. Surf, built with CONDFLAG_UNDERWATER, clears the
  // avoid flag for a diving target, while one underground keeps it and is still missed.
  if (Attacking(owner) && (u32)Var(VAR_SEMI_INVULN_FLAG) == Flag) BattleEventVar_RewriteValue(VAR_AVOID_FLAG, 0);
}
// This reads the flags on the defender itself, not VAR_SEMI_INVULN_FLAG, so it also works for
// marks that hide nobody, such as CONDFLAG_MINIMIZED. With no creature for the id the answer is
// false.
bool TargetHas(BtlServerFlow *flow, u32 flag) {
  const BattleVren *target = GetBattleVren(flow, (u32)Var(VAR_DEFENDER_ID));
  return target && GetAdditionalConditionFlag(target, flag);
}
void HandlerTwisterPower(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // MultiplyBasePower rewrites VAR_MOVE_POWER, so a power of 40 becomes 80. The row therefore
  // belongs to an event that carries the base power, unlike HandlerDoubleDamage, which scales
  // VAR_RATIO.
  if (Attacking(owner) && TargetHas(flow, CONDFLAG_IN_AIR)) MultiplyBasePower(2);
}
// Doubles the damage ratio (8192 / 4096) when the defender carries Flag. It does not lift the
// avoid flag; a move that must also reach a hidden target needs a HandlerReach row beside it.
template <u32 Flag> void HandlerDoubleDamage(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Attacking(owner) && TargetHas(flow, Flag)) BattleEventVar_MulValue(VAR_RATIO, RATIO_DOUBLE);
}

// ---- marks for later moves

template <u32 Flag> void HandlerMark(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // The creature is matched through VAR_VREN_ID here, not VAR_ATTACKER_ID, so the row needs an
  // event that sets that variable.
  if (Var(VAR_VREN_ID) == owner) PushFlag(flow, owner, Flag);
}

// N is deduced from the array, so the count follows the table when rows are added. The result
// points at the static table itself, and count must not be null.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// This and the damage handler below stand outside the unnamed namespace, so they can be linked to
// by name, which the templates they forward to cannot.
void HandlerEarthquakeDigCheck(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work) {
  HandlerReach<CONDFLAG_UNDERGROUND>(item, flow, owner, work);
}
void HandlerEarthquakeDamage(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work) {
  HandlerDoubleDamage<CONDFLAG_UNDERGROUND>(item, flow, owner, work);
}

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersFly[2] = {{0, HandlerCharge<CONDFLAG_IN_AIR, MSG_FLY>}, {0, HandlerRelease}};
// The layout string gives a row's fields in order, a u32 id and then the handler pointer. Id and
// handler pair up by row, so swapping two handlers would run each on the other's event.
QZ_ASSET(QZ_GAME_CODE, "btl_move_charge_sHandlersFly", sHandlersFly, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersBounce[2] = {{0, HandlerCharge<CONDFLAG_IN_AIR, MSG_BOUNCE>}, {0, HandlerRelease}};
// Bounce sets the same flag as Fly and differs in its message alone, so Twister and Sky Uppercut
// reach both.
QZ_ASSET(QZ_GAME_CODE, "btl_move_charge_sHandlersBounce", sHandlersBounce, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDive[2] = {{0, HandlerCharge<CONDFLAG_UNDERWATER, MSG_DIVE>}, {0, HandlerRelease}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_charge_sHandlersDive", sHandlersDive, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDig[2] = {{0, HandlerCharge<CONDFLAG_UNDERGROUND, MSG_DIG>}, {0, HandlerRelease}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_charge_sHandlersDig", sHandlersDig, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSolarBeam[3] = {
    {0, HandlerSolarBeamSunCheck}, {0, HandlerCharge<BTL_CONDFLAG_NONE, MSG_SOLAR_BEAM>}, {0, HandlerSolarBeamPower}};
// There is no release row because no hide flag was set.
QZ_ASSET(QZ_GAME_CODE, "btl_move_charge_sHandlersSolarBeam", sHandlersSolarBeam, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRazorWind[1] = {{0, HandlerCharge<BTL_CONDFLAG_NONE, MSG_RAZOR_WIND>}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_charge_sHandlersRazorWind", sHandlersRazorWind, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSkyAttack[1] = {{0, HandlerCharge<BTL_CONDFLAG_NONE, MSG_SKY_ATTACK>}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_charge_sHandlersSkyAttack", sHandlersSkyAttack, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSkullBash[1] = {{0, HandlerSkullBash}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_charge_sHandlersSkullBash", sHandlersSkullBash, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersTwister[2] = {{0, HandlerReach<CONDFLAG_IN_AIR>}, {0, HandlerTwisterPower}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_charge_sHandlersTwister", sHandlersTwister, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersEarthquake[2] = {{0, HandlerEarthquakeDigCheck}, {0, HandlerEarthquakeDamage}};
// The first row lets the move reach a target underground and the second doubles the damage;
// without the first, such a target would keep its avoid flag.
QZ_ASSET(QZ_GAME_CODE, "btl_move_charge_sHandlersEarthquake", sHandlersEarthquake, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSurf[2] = {{0, HandlerReach<CONDFLAG_UNDERWATER>},
                                                             {0, HandlerDoubleDamage<CONDFLAG_UNDERWATER>}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_charge_sHandlersSurf", sHandlersSurf, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSkyUppercut[1] = {{0, HandlerReach<CONDFLAG_IN_AIR>}};
// Sky Uppercut reaches a target in the air but, having no second row, gains no extra damage from
// it.
QZ_ASSET(QZ_GAME_CODE, "btl_move_charge_sHandlersSkyUppercut", sHandlersSkyUppercut, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersStomp[1] = {{0, HandlerDoubleDamage<CONDFLAG_MINIMIZED>}};
// Being minimized is not a hiding place, so Stomp needs no reach row.
QZ_ASSET(QZ_GAME_CODE, "btl_move_charge_sHandlersStomp", sHandlersStomp, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMinimize[1] = {{0, HandlerMark<CONDFLAG_MINIMIZED>}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_charge_sHandlersMinimize", sHandlersMinimize, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDefenseCurl[1] = {{0, HandlerMark<CONDFLAG_CURLED>}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_charge_sHandlersDefenseCurl", sHandlersDefenseCurl, "u32,ptr")

const BattleEventHandlerRow *MoveAddFly(u32 *count) { return List(sHandlersFly, count); }
const BattleEventHandlerRow *MoveAddBounce(u32 *count) { return List(sHandlersBounce, count); }
const BattleEventHandlerRow *MoveAddDive(u32 *count) { return List(sHandlersDive, count); }
const BattleEventHandlerRow *MoveAddDig(u32 *count) { return List(sHandlersDig, count); }
// For this table count becomes 3.
const BattleEventHandlerRow *MoveAddSolarBeam(u32 *count) { return List(sHandlersSolarBeam, count); }
const BattleEventHandlerRow *MoveAddRazorWind(u32 *count) { return List(sHandlersRazorWind, count); }
const BattleEventHandlerRow *MoveAddSkyAttack(u32 *count) { return List(sHandlersSkyAttack, count); }
const BattleEventHandlerRow *MoveAddSkullBash(u32 *count) { return List(sHandlersSkullBash, count); }
const BattleEventHandlerRow *MoveAddTwister(u32 *count) { return List(sHandlersTwister, count); }
const BattleEventHandlerRow *MoveAddEarthquake(u32 *count) { return List(sHandlersEarthquake, count); }
const BattleEventHandlerRow *MoveAddSurf(u32 *count) { return List(sHandlersSurf, count); }
const BattleEventHandlerRow *MoveAddSkyUppercut(u32 *count) { return List(sHandlersSkyUppercut, count); }
const BattleEventHandlerRow *MoveAddStomp(u32 *count) { return List(sHandlersStomp, count); }
const BattleEventHandlerRow *MoveAddMinimize(u32 *count) { return List(sHandlersMinimize, count); }
const BattleEventHandlerRow *MoveAddDefenseCurl(u32 *count) { return List(sHandlersDefenseCurl, count); }

} // namespace QZ_NS
