// Weather abilities: a permanent weather when the owner arrives, every
// weather negated while an Air Lock owner stands, and healing, damage or a
// cure of the owner by the weather in force.
#include "m2/btl_ability_weather.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_ability_event.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_field.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

// Weather abilities act through event handlers that either push effect commands or rewrite the
// current event's variables. The arrival handlers and the two healing ones are thin wrappers that
// pass a weather to CommonWeatherChangeAbility or CommonWeatherRecoveryAbility, which also do the
// owner check. Handlers for a weather's effect read the weather from VAR_WEATHER, while those run
// at other moments ask the flow with GetWeather. Tables at the end bind each ability to its
// handlers and are given out with their row count.
enum : u32 {
  VREN_NONE = 31,
  MSG_STANDARD = 1,
  MSG_AIR_LOCK = 94,
  WEATHER_SUN = 1,
  WEATHER_RAIN = 2,
  WEATHER_HAIL = 3,
  WEATHER_SANDSTORM = 4,
  CURE_ANY_STATUS = 36,
  CATEGORY_SPECIAL = 2,
  SOLAR_POWER_RATIO = 6144,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }

// Rounds down but never to nothing: 100 max HP over 16 gives 6, and 15 over 16 gives 0, which
// becomes 1.
u32 Share(const BattleVren *v, u32 divisor) {
  const u32 amount = (u32)GetBattleVrenStat(v, BVAL_MAX_HP) / divisor;
  return amount ? amount : 1;
}

// The command needs no fields, so it is popped as soon as it is pushed. Callers send an add and a
// remove around the effect they want shown under the ability's name.
void PopupCommand(BtlServerFlow *flow, u32 type, u8 owner) {
  BattleHandler_PopWork(flow, BattleHandler_PushWork(flow, type, owner));
}

// No check is needed here: the shared function returns unless VAR_VREN_ID is the owner.
void HandlerDrizzleIn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonWeatherChangeAbility(flow, owner, WEATHER_RAIN);
}
void HandlerDroughtIn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonWeatherChangeAbility(flow, owner, WEATHER_SUN);
}
void HandlerSandStreamIn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonWeatherChangeAbility(flow, owner, WEATHER_SANDSTORM);
}
void HandlerSnowWarningIn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonWeatherChangeAbility(flow, owner, WEATHER_HAIL);
}

// The stored weather stays; the command only shows the notice and tells the
// form abilities.
void HandlerAirLockMemberIn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // Only the owner's own arrival gives the notice; other creatures coming in don't repeat it.
  if (Var(VAR_VREN_ID) != owner) return;
  auto *r = BattleHandler_Push<BtlEffChangeWeather>(flow, EFFCMD_CHANGE_WEATHER, owner);
  if (!r) return;
  r->header.bits |= EFFCMD_FLAG_POPUP;
  r->weather = BTL_WEATHER_NONE;
  r->turns = 0;
  // Sets this command apart from a real change of weather: CommonWeatherChangeAbility fills the
  // same type with 0 here. Without it, the none and zero turns above would read as an order to end
  // the weather.
  r->suppressionNotice = 1;
  BattleHandler_StrSetup(&r->message, MSG_STANDARD, MSG_AIR_LOCK);
  BattleHandler_PopWork(flow, &r->header);
}
void HandlerAirLockChangeWeather(BattleEventItem *, BtlServerFlow *, u8, s32 *) {
  // There is no owner test, so an attempt to change the weather is failed whoever makes it.
  BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}

// Heals in hail only; the amount and the blocking of the weather's own effect come from the shared
// function.
void HandlerIceBodyWeather(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonWeatherRecoveryAbility(flow, owner, WEATHER_HAIL);
}
void HandlerRainDishWeather(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonWeatherRecoveryAbility(flow, owner, WEATHER_RAIN);
}

void HandlerSolarPowerWeather(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // Works on the weather named by the event, and only when the event is about the owner.
  if (Var(VAR_VREN_ID) != owner || Var(VAR_WEATHER) != (s32)WEATHER_SUN) return;
  BattleVren *v = GetBattleVren(flow, owner);
  if (!v) return;
  // The pop-up commands stand outside the damage push, so the closing one is sent even when no
  // damage command could be had.
  PopupCommand(flow, EFFCMD_ABILITY_POPUP_ADD, owner);
  if (auto *r = BattleHandler_Push<BtlEffDamage>(flow, EFFCMD_DAMAGE, owner)) {
    // The owner loses an eighth of its max HP: 160 gives 20, and anything under 8 still costs 1.
    r->amount = (u16)Share(v, 8);
    r->target = owner;
    BattleHandler_PopWork(flow, &r->header);
  }
  PopupCommand(flow, EFFCMD_ABILITY_POPUP_REMOVE, owner);
}
void HandlerSolarPowerPower(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // This event is about an attack, so the owner is matched as the attacker and the weather is
  // asked of the flow.
  if (Var(VAR_ATTACKER_ID) != owner || GetWeather(flow) != WEATHER_SUN) return;
  // The ratio is multiplied into VAR_RATIO, not written over it, so changes made by other handlers
  // stay. Moves of other categories keep their power.
  if (Var(VAR_MOVE_CATEGORY) == (s32)CATEGORY_SPECIAL) BattleEventVar_MulValue(VAR_RATIO, SOLAR_POWER_RATIO);
}

void HandlerOvercoatWeather(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // Only an event that would really hurt is failed: zero or negative damage passes untouched, so
  // weather that does the owner no harm runs as usual.
  if (Var(VAR_VREN_ID) == owner && Var(VAR_DAMAGE) > 0) BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}

void HandlerHydrationTurnCheck(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // The weather is read when the turn check comes, so rain that has ended by then cures nothing.
  if (Var(VAR_VREN_ID) != owner || GetWeather(flow) != WEATHER_RAIN) return;
  BattleVren *v = GetBattleVren(flow, owner);
  // Without a status there is nothing to cure, and leaving here keeps the pop-up from showing for
  // no reason.
  if (!v || GetBattleVrenStatus(v) == STATUS_NONE) return;
  PopupCommand(flow, EFFCMD_ABILITY_POPUP_ADD, owner);
  if (auto *r = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, owner)) {
    // The pop-up flag is not set, because the two commands around this one already show the
    // ability; only the user-alive condition is added.
    r->header.bits |= EFFCMD_FLAG_USER_ALIVE;
    r->code = CURE_ANY_STATUS;
    // The ids array and count must agree: one creature, the owner, in the first place.
    r->ids[0] = owner;
    r->count = 1;
    BattleHandler_PopWork(flow, &r->header);
  }
  PopupCommand(flow, EFFCMD_ABILITY_POPUP_REMOVE, owner);
}

// The array's size comes from its type, so the count written to word can't drift from the table: 2
// for Solar Power, 1 for Overcoat.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *word) {
  *word = (u32)N;
  return rows;
}

} // namespace

// Shared by the four abilities that bring weather. It does nothing unless the event is about the
// owner, so a handler can pass its arguments straight on.
void CommonWeatherChangeAbility(BtlServerFlow *flow, u8 owner, u32 weather) {
  if (Var(VAR_VREN_ID) != owner) return;
  auto *r = BattleHandler_Push<BtlEffChangeWeather>(flow, EFFCMD_CHANGE_WEATHER, owner);
  if (!r) return;
  r->header.bits |= EFFCMD_FLAG_POPUP;
  r->weather = (u8)weather;
  // The weather is set with the permanent turn value, not a count that runs down.
  r->turns = BTL_WEATHER_TURNS_PERMANENT;
  r->suppressionNotice = 0;
  BattleHandler_PopWork(flow, &r->header);
}

// Both the weather and the owner must match before anything changes, so in other weather the event
// runs its normal course.
void CommonWeatherRecoveryAbility(BtlServerFlow *flow, u8 owner, u32 weather) {
  if (Var(VAR_WEATHER) != (s32)weather || Var(VAR_VREN_ID) != owner) return;
  BattleVren *v = GetBattleVren(flow, owner);
  if (!v) return;
  if (auto *r = BattleHandler_Push<BtlEffRecoverHP>(flow, EFFCMD_RECOVER_HP, owner)) {
    r->header.bits |= EFFCMD_FLAG_POPUP;
    // A sixteenth of max HP, at least 1: 160 gives 10.
    r->amount = (u16)Share(v, 16);
    r->target = owner;
    BattleHandler_PopWork(flow, &r->header);
  }
  // Set after the heal and outside its block, so the weather event is failed even when no heal
  // command could be pushed. It is the same flag Overcoat uses.
  BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersDrizzle[2] = {{0, HandlerDrizzleIn}, {0, HandlerDrizzleIn}};
// The one handler stands in two rows, so it can answer two event ids. The other three weather
// bringers are bound in the same way.
QZ_ASSET(QZ_GAME_CODE, "btl_ability_weather_sHandlersDrizzle", sHandlersDrizzle, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDrought[2] = {{0, HandlerDroughtIn}, {0, HandlerDroughtIn}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_weather_sHandlersDrought", sHandlersDrought, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSandStream[2] = {{0, HandlerSandStreamIn}, {0, HandlerSandStreamIn}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_weather_sHandlersSandStream", sHandlersSandStream, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSnowWarning[2] = {{0, HandlerSnowWarningIn},
                                                                    {0, HandlerSnowWarningIn}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_weather_sHandlersSnowWarning", sHandlersSnowWarning, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersAirLock[2] = {{0, HandlerAirLockMemberIn},
                                                                {0, HandlerAirLockChangeWeather}};
// The rows do separate jobs: the first gives the notice on arrival, the second refuses weather
// changes. Neither keeps state for the other.
QZ_ASSET(QZ_GAME_CODE, "btl_ability_weather_sHandlersAirLock", sHandlersAirLock, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersIceBody[1] = {{0, HandlerIceBodyWeather}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_weather_sHandlersIceBody", sHandlersIceBody, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRainDish[1] = {{0, HandlerRainDishWeather}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_weather_sHandlersRainDish", sHandlersRainDish, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSolarPower[2] = {{0, HandlerSolarPowerWeather},
                                                                   {0, HandlerSolarPowerPower}};
// The cost and the gain are bound separately: the first row takes HP on the weather event, the
// second raises special moves when the owner attacks.
QZ_ASSET(QZ_GAME_CODE, "btl_ability_weather_sHandlersSolarPower", sHandlersSolarPower, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersOvercoat[1] = {{0, HandlerOvercoatWeather}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_weather_sHandlersOvercoat", sHandlersOvercoat, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersHydration[1] = {{0, HandlerHydrationTurnCheck}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_weather_sHandlersHydration", sHandlersHydration, "u32,ptr")

const BattleEventHandlerRow *HandlerDrizzle(u32 *word) { return List(sHandlersDrizzle, word); }
const BattleEventHandlerRow *HandlerDrought(u32 *word) { return List(sHandlersDrought, word); }
const BattleEventHandlerRow *HandlerSandStream(u32 *word) { return List(sHandlersSandStream, word); }
const BattleEventHandlerRow *HandlerSnowWarning(u32 *word) { return List(sHandlersSnowWarning, word); }
const BattleEventHandlerRow *HandlerAirLock(u32 *word) { return List(sHandlersAirLock, word); }
const BattleEventHandlerRow *HandlerIceBody(u32 *word) { return List(sHandlersIceBody, word); }
const BattleEventHandlerRow *HandlerRainDish(u32 *word) { return List(sHandlersRainDish, word); }
const BattleEventHandlerRow *HandlerSolarPower(u32 *word) { return List(sHandlersSolarPower, word); }
const BattleEventHandlerRow *HandlerOvercoat(u32 *word) { return List(sHandlersOvercoat, word); }
const BattleEventHandlerRow *HandlerHydration(u32 *word) { return List(sHandlersHydration, word); }

} // namespace QZ_NS
