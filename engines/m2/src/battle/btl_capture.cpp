// The capture check: a value from the target's hit points, catch rate, the
// ball and its status, against 255.0, then up to three shake checks.
#include "m2/btl_capture.h"

#include "fx/fx.h"
#include "host/divzero.h"
#include "host/pilot.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_main.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/edition.h"
#include "m2/pass_power.h"
#include "m2/season.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Multipliers and the capture value share this scale, with 4096 as 1.0.
constexpr u32 FX_ONE = 4096;

enum : u32 {
  CAPTURE_SURE = 0xff000,  // 255.0
  BALL_MASTER = 1,
  SETUP_FLAG_BALL7 = 1,  // with terrain 6: where ball 7 works
  SETUP_FLAG_DARK_GRASS = 32,
  TERRAIN_BALL7 = 6,
  PERSONAL_CATCH_RATE = 8,
  TYPE_BALL6_A = 6,  // the two types ball 6 favours
  TYPE_BALL6_B = 10,
};

namespace {

// x * m in fixed point, rounded, kept to 32 bits.
u32 MulRound(u32 x, u32 m) { return FX32_CAST_8(((s64)x * m + 2048) >> 12); }

BtlMainWork *Work(BtlServerFlow *flow) { return flow->mainModule; }

// A multiplier by the number of species caught; the first band whose floor
// the count passes.
struct Band {
  // The test is strict and the first match wins, so bands must be listed from the highest floor
  // down. Exactly 600 caught falls into the 450 band.
  u32 above, mod;
};
template <size_t N> u32 ByCaught(BtlServerFlow *flow, const Band (&bands)[N], u32 least) {
  const u32 caught = GetZuvCaughtCount(Work(flow));
  for (const Band &b : bands)
    if (caught > b.above) return b.mod;
  return least;
}

u32 DuskBallMod(BtlServerFlow *flow) {
  const BtlFieldStatus &field = GetBattleSetup(Work(flow))->fieldStatus;
  // These two backgrounds give 3.5 at any hour; the others accepted by IsDuskBallBackground need
  // day period 3 or 4.
  if (field.background == 4 || field.background == 5) return 14336;
  if (IsDuskBallBackground(field.background)) {
    const u32 period = GetDayPeriod(field.season, field.hour);
    if (period == 3 || period == 4) return 14336;
  }
  return FX_ONE;
}

} // namespace

u32 GetBallCaptureMod(BtlServerFlow *flow, BattleVren *, BattleVren *target, u16 ball) {
  switch (ball) {
  case 2: return 8192;
  case 3: return 6144;
  case 6: return DoesVrenHaveType(target, TYPE_BALL6_B) || DoesVrenHaveType(target, TYPE_BALL6_A) ? 12288 : FX_ONE;
  case 7:
    return BtlSetup_IsBattleType(Work(flow), SETUP_FLAG_BALL7) || GetBattleTerrain(flow) == TERRAIN_BALL7 ? 14336
                                                                                                         : FX_ONE;
  case 8: {
    const u32 level = (u32)GetBattleVrenStat(target, BVAL_LEVEL);
    if (level >= 30) return FX_ONE;
    // The multiplier grows in tenths as the level falls: level 29 gives 1.2, level 20 gives 2.1,
    // and level 1 reaches the limit of 4.0.
    const u32 n = 41 - level;
    return (n > 40 ? 40 : n) * FX_ONE / 10;
  }
  case 9: return IsVrenCaught(Work(flow), target) ? 12288 : FX_ONE;
  case 10: {
    // Each turn adds about 0.3. Turn 9 gives 15157, and turn 10 would give 16386, so from there
    // the cap of 4.0 holds.
    const u32 mod = FX_ONE + 1229u * GetTurnCounter(flow);
    return mod > 16384 ? 16384 : mod;
  }
  case 13: return DuskBallMod(flow);
  case 15: return GetTurnCounter(flow) == 0 ? 20480 : FX_ONE;
  default: return FX_ONE;
  }
}

u32 GetDarkGrassCaptureMod(BtlServerFlow *flow) {
  static const Band kBands[] = {{600, 4096}, {450, 3686}, {300, 3277}, {150, 2867}, {30, 2048}};
  return ByCaught(flow, kBands, 1229);
}

BOOL CheckCriticalCapture(BtlServerFlow *flow, u32 value) {
  static const Band kBands[] = {{600, 10240}, {450, 8192}, {300, 6144}, {150, 4096}, {30, 2048}};
  const u32 mod = ByCaught(flow, kBands, 0);
  // With 30 or fewer species caught no draw is made, so the random sequence depends on this early
  // return.
  if (mod == 0) return FALSE;
  const u32 w = MulRound(value < CAPTURE_SURE ? value : CAPTURE_SURE, mod);
  // The odds are out of 256. A value at the 255.0 limit with a multiplier of 1.0 gives 255 / 6,
  // cut to 42.
  return BattleRandom(256) < (w / 6) >> 12;
}

// Has the last word on the value, after ball and status: the cheat replaces it with a sure
// capture, otherwise the pass power adjusts it.
u32 PortCapture(u32 value) {
  if (ZuraRizor_CheatWin(kEditionLabel)) return CAPTURE_SURE;
  return PassPower_ApplyCapture(value);
}

BOOL CheckBallCapture(BtlServerFlow *flow, BattleVren *thrower, BattleVren *target, u16 ball, u8 *shakes,
                      u8 *critical) {
  *critical = 0;
  if (ball == BALL_MASTER) {
    *shakes = 3;
    // This ball succeeds before any draw, so the random state is left untouched.
    return TRUE;
  }
  const u32 maxHP = (u32)GetBattleVrenStat(target, BVAL_MAX_HP);
  const u32 hp = (u32)GetBattleVrenStat(target, BVAL_HP);
  // Fewer hit points raise the value: with a maximum of 100, full health gives 100 and 1 hit point
  // gives 298. The division by 3 * maxHP further down turns this into a share between about one
  // third and one.
  u32 v = (3 * maxHP - 2 * hp) * FX_ONE;
  if (BtlSetup_IsBattleType(Work(flow), SETUP_FLAG_DARK_GRASS)) v = MulRound(v, GetDarkGrassCaptureMod(flow));
  v *= QVL_PersonalGetParamSingle(GetBattleVrenSpecies(target), (u32)GetBattleVrenStat(target, BVAL_FORM),
                                  PERSONAL_CATCH_RATE);
  v = MulRound(v, GetBallCaptureMod(flow, thrower, target, ball));
  // Nothing to catch with (a catch rate of 0, or a product that wrapped to 0).
  if (v == 0) {
    *shakes = 0;
    return FALSE;
  }
  // Dividing last keeps precision. Full health at 100 with a catch rate of 45 and neutral
  // multipliers gives 15.0, a third of the rate.
  v = (u32)_u32_div_f(v, 3 * maxHP);
  switch (GetBattleVrenStatus(target)) {
  case COND_SLEEP:
  case COND_FREEZE: v = MulRound(v, 10240); break;
  case COND_PARALYSIS:
  case COND_BURN:
  case COND_POISON: v = MulRound(v, 6144); break;
  default: break;
  }
  v = PortCapture(v);
  *critical = (u8)CheckCriticalCapture(flow, v);
  if (v >= CAPTURE_SURE) {
    *shakes = *critical ? 1 : 3;
    // A sure capture skips the shake draws, but the critical draw has already been made and still
    // decides how many shakes are shown.
    return TRUE;
  }
  // The fourth root spreads the odds over the checks. A value of one sixteenth of 255.0 has a
  // ratio of 16 and a root of 2, so the threshold is 32768 and each check passes half the time.
  const FX_fx32 root = FX_Sqrt(FX_Sqrt(FX_Div(CAPTURE_SURE, (FX_fx32)v)));
  const u32 threshold = (u32)FX_Div(65536 * FX_ONE, root) >> 12;
  const u32 checks = *critical ? 1 : 3;
  *shakes = 0;
  for (u32 i = 0; i < checks; i++) {
    // The count holds the checks already passed, so failing the third of three leaves 2 shakes.
    if (BattleRandom(65536) >= threshold) return FALSE;
    (*shakes)++;
  }
  return TRUE;
}

} // namespace QZ_NS
