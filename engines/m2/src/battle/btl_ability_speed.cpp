// Abilities that change how fast a creature acts, where it acts within its
// priority bracket, how accurate moves are, how likely critical hits are and
// how heavy it counts; and the weather guard the evasion abilities share.
#include "m2/btl_ability_speed.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_ability_event.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
// Answers battle events for the owner of an ability. A typical handler compares the owner with the
// creature, attacker or defender named in the event variables, and on a match scales VAR_RATIO or
// rewrites a value or flag the event carries. Ratios are fixed point with 4096 as one, so 8192
// doubles, 6144 gives one and a half and 2048 halves. Unburden and Slow Start also keep state
// between events in the work words of their BattleEventItem. The AbilityEventAdd functions at the
// end hand out the handler tables.
enum : u32 {
  STALL_PRIORITY = 7,  // after every default-priority rewrite of the event
  RATIO_DOUBLE = 8192,
  RATIO_ONE_HALF_MORE = 6144,
  RATIO_HALF = 2048,
  RATIO_COMPOUND_EYES = 5325,
  RATIO_EVASIVE = 3277,
  RATIO_VICTORY_STAR = 4506,
  WONDER_SKIN_ACCURACY = 50,
  STAGE_NEUTRAL = 6,
  CAT_STATUS = 0,
  CAT_PHYSICAL = 1,
  MSG_SET = 2,
  MSG_SLOW_START = 496,
  MSG_SLOW_START_END = 499,
  SLOW_START_TURNS = 5,
  // Slow Start's work words.
  WORK_ANNOUNCED = 0,
  WORK_TURNS = 1,
  WORK_FINISHED = 2,
  WORK_ACTIVE = 3,
  // Unburden's.
  WORK_ITEM_LOST = 0,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// The owner is widened to s32 instead of the variable being cut to a byte, so a negative value
// matches no owner.
bool Is(u32 var, u8 owner) { return Var(var) == (s32)owner; }
// Takes the category from the move's data by its ID, so the event must carry VAR_MOVE_ID. Wonder
// Skin reads VAR_MOVE_CATEGORY from its event instead.
u32 CategoryOfMove() { return QVL_MoveGetCategory((u32)Var(VAR_MOVE_ID)); }

// Shared by the three weather speed abilities, which differ only in the weather they pass. The
// owner test comes first, so the weather is not looked up for another creature's speed.
void SpeedInWeather(BtlServerFlow *flow, u8 owner, u32 weather) {
  if (Is(VAR_VREN_ID, owner) && GetWeather(flow) == weather) BattleEventVar_MulValue(VAR_RATIO, RATIO_DOUBLE);
}

void HandlerSwiftSwim(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  SpeedInWeather(flow, owner, BTL_WEATHER_RAIN);
}
void HandlerChlorophyll(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  SpeedInWeather(flow, owner, BTL_WEATHER_SUN);
}
void HandlerSandRush(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  SpeedInWeather(flow, owner, BTL_WEATHER_SANDSTORM);
}

// With a status the paralysis quarter is left off too.
void HandlerQuickFeet(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // The same speed event can concern another creature, whose ratio and flag must stay as they are.
  if (!Is(VAR_VREN_ID, owner)) return;
  BattleVren *v = GetBattleVren(flow, owner);
  if (!v || GetBattleVrenStatus(v) == 0) return;
  BattleEventVar_MulValue(VAR_RATIO, RATIO_ONE_HALF_MORE);
  BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 0);
}

// The flag stays for the factor's life: a new item pauses the boost, and
// losing that one too brings it back.
void HandlerUnburdenBeforeItemSet(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // An item ID of 0 means the item is being taken away; any other ID is a new item and leaves the
  // mark alone.
  if (!Is(VAR_VREN_ID, owner) || Var(VAR_ITEM_ID) != 0) return;
  BattleVren *v = GetBattleVren(flow, owner);
  // This relies on running before the change is made: the old item can still be read here, so a
  // creature that held nothing to begin with does not earn the mark.
  if (v && GetBattleVrenHeldItem(v) != 0) BattleEventItem_SetWorkValue(item, WORK_ITEM_LOST, 1);
}
void HandlerUnburdenSpeed(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // Both the mark and an empty hand are needed. The mark alone would keep the boost while a new
  // item is held, and an empty hand alone would give it to a creature that never lost one.
  if (!Is(VAR_VREN_ID, owner) || BattleEventItem_GetWorkValue(item, WORK_ITEM_LOST) != 1) return;
  BattleVren *v = GetBattleVren(flow, owner);
  if (v && GetBattleVrenHeldItem(v) == 0) BattleEventVar_MulValue(VAR_RATIO, RATIO_DOUBLE);
}

// Queues one message about the owner. The command is filled in between the push and
// BattleHandler_PopWork, so flags, text and argument must all be set before the pop; when the push
// gives nothing, there is nothing to pop.
void PushMessage(BtlServerFlow *flow, u8 owner, u32 message, bool popup) {
  auto *r = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner);
  if (!r) return;
  if (popup) r->header.bits |= EFFCMD_FLAG_POPUP;
  BattleHandler_StrClear(&r->message);
  BattleHandler_StrSetup(&r->message, MSG_SET, message);
  BattleHandler_AddArg(&r->message, owner);
  BattleHandler_PopWork(flow, &r->header);
}

// Starts the count afresh. All four words are written, so a factor that had finished earlier
// becomes active again with zero turns behind it.
void HandlerSlowStartTextSet(BattleEventItem *item, BtlServerFlow *flow, u8 owner) {
  BattleEventItem_SetWorkValue(item, WORK_ANNOUNCED, 1);
  BattleEventItem_SetWorkValue(item, WORK_TURNS, 0);
  BattleEventItem_SetWorkValue(item, WORK_FINISHED, 0);
  BattleEventItem_SetWorkValue(item, WORK_ACTIVE, 1);
  PushMessage(flow, owner, MSG_SLOW_START, true);
}
void HandlerSlowStartMemberIn(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Is(VAR_VREN_ID, owner)) HandlerSlowStartTextSet(item, flow, owner);
}
// A factor woken at the front keeps its count and is not announced again.
void HandlerSlowStartAfterRotation(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // The announced word alone decides here: once HandlerSlowStartTextSet has run for this factor, a
  // later rotation leaves the turns and the active word untouched.
  if (BattleEventItem_GetWorkValue(item, WORK_ANNOUNCED) == 0) HandlerSlowStartTextSet(item, flow, owner);
}
void HandlerSlowStartCalcSpeed(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  // Reads the active word, not the turn count, so speed stays halved until
  // HandlerSlowStartTurnCheck clears that word.
  if (Is(VAR_VREN_ID, owner) && BattleEventItem_GetWorkValue(item, WORK_ACTIVE) != 0)
    BattleEventVar_MulValue(VAR_RATIO, RATIO_HALF);
}
// Halves physical moves only; a special or status move by the owner keeps its full ratio even
// while Slow Start is active.
void HandlerSlowStartAttackPower(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  if (Is(VAR_ATTACKER_ID, owner) && BattleEventItem_GetWorkValue(item, WORK_ACTIVE) != 0 &&
      CategoryOfMove() == CAT_PHYSICAL)
    BattleEventVar_MulValue(VAR_RATIO, RATIO_HALF);
}
// Only a turn the creature acted in counts; one it came in on mid-turn or
// switched out on does not.
void HandlerSlowStartTurnCheck(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // The finished word keeps the ending message from being queued again on each later turn.
  if (!Is(VAR_VREN_ID, owner) || BattleEventItem_GetWorkValue(item, WORK_FINISHED) != 0) return;
  s32 turns = BattleEventItem_GetWorkValue(item, WORK_TURNS);
  if (turns < (s32)SLOW_START_TURNS) {
    u32 action = 0;
    // The action's kind sits in the low four bits, so the rest is masked off before the
    // comparison. Returning here skips the count for this turn without losing the turns already
    // counted.
    if (!BtlServerFlow_GetPendingAction(flow, owner, &action) || (action & 0xF) == BTL_ACTION_SWITCH) return;
    BattleEventItem_SetWorkValue(item, WORK_TURNS, ++turns);
  }
  // Tested after the increment in the same call, so the fifth counted turn is the one that ends
  // the effect: the word goes from 4 to 5, the message is queued, and speed and attack are no
  // longer halved from then on.
  if (turns >= (s32)SLOW_START_TURNS) {
    PushMessage(flow, owner, MSG_SLOW_START_END, false);
    BattleEventItem_SetWorkValue(item, WORK_ACTIVE, 0);
    BattleEventItem_SetWorkValue(item, WORK_FINISHED, 1);
  }
}

void HandlerStall(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Is(VAR_VREN_ID, owner)) BattleEventVar_RewriteValue(VAR_SPECIAL_PRIORITY, 0);
}
// Looks at the attacker, not VAR_VREN_ID, and adds one step to the low byte of the move's
// priority, so 1 becomes 2. Physical and special moves keep theirs.
void HandlerPrankster(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Is(VAR_ATTACKER_ID, owner) && CategoryOfMove() == CAT_STATUS)
    BattleEventVar_RewriteValue(VAR_MOVE_PRIORITY, (Var(VAR_MOVE_PRIORITY) & 0xFF) + 1);
}

void HandlerCompoundEyes(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // 5325 / 4096 is about 1.3, applied to moves the owner uses.
  if (Is(VAR_ATTACKER_ID, owner)) BattleEventVar_MulValue(VAR_RATIO, RATIO_COMPOUND_EYES);
}
// The accuracy counterpart of SpeedInWeather, keyed on the defender because the owner is the one
// being aimed at. 3277 / 4096 is about 0.8.
void EvasiveInWeather(BtlServerFlow *flow, u8 owner, u32 weather) {
  if (Is(VAR_DEFENDER_ID, owner) && GetWeather(flow) == weather) BattleEventVar_MulValue(VAR_RATIO, RATIO_EVASIVE);
}
void HandlerSandVeil(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  EvasiveInWeather(flow, owner, BTL_WEATHER_SANDSTORM);
}
void HandlerSnowCloak(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  EvasiveInWeather(flow, owner, BTL_WEATHER_HAIL);
}
void HandlerTangledFeet(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Is(VAR_DEFENDER_ID, owner)) return;
  BattleVren *v = GetBattleVren(flow, owner);
  // Confusion is read from the creature at the time of the event, so the halving ends with the
  // condition and needs no work word.
  if (v && CheckCondition(v, COND_CONFUSION)) BattleEventVar_MulValue(VAR_RATIO, RATIO_HALF);
}
// Caps accuracy and never raises it: a status move at 85 drops to 50, while one at 50 or 30 is
// left alone.
void HandlerWonderSkin(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Is(VAR_DEFENDER_ID, owner) && Var(VAR_MOVE_CATEGORY) == (s32)CAT_STATUS &&
      Var(VAR_MOVE_ACCURACY) > (s32)WONDER_SKIN_ACCURACY)
    BattleEventVar_RewriteValue(VAR_MOVE_ACCURACY, WONDER_SKIN_ACCURACY);
}
// The whole side gains, the owner's own moves included.
void HandlerVictoryStar(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  const s32 attacker = Var(VAR_ATTACKER_ID);
  // The range is checked before the cast, since a negative ID would turn into a huge unsigned one
  // in the side lookup. 4506 / 4096 is about 1.1.
  if (attacker >= 0 && attacker < (s32)BTL_VREN_NONE && GetSideFromVrenID((u32)attacker) == GetSideFromVrenID(owner))
    BattleEventVar_MulValue(VAR_RATIO, RATIO_VICTORY_STAR);
}

// Sets the fail flag on weather damage to the owner, but only for the one weather passed in and
// only when the damage is above zero. Damage from other weather goes through unchanged.
void CommonWeatherGuard(u8 owner, u32 weather) {
  if (Is(VAR_VREN_ID, owner) && Var(VAR_DAMAGE) > 0 && Var(VAR_WEATHER) == (s32)weather)
    BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}
void HandlerSnowCloakWeather(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  CommonWeatherGuard(owner, BTL_WEATHER_HAIL);
}

// Neutralises the other side's stage in either role: the foe's evasion when the owner attacks, the
// foe's accuracy when it defends. Stage 6 is the middle of the scale, so the owner's own stages
// still count.
void HandlerUnawareHitRank(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Is(VAR_ATTACKER_ID, owner)) BattleEventVar_RewriteValue(VAR_EVASION_STAGE, STAGE_NEUTRAL);
  else if (Is(VAR_DEFENDER_ID, owner)) BattleEventVar_RewriteValue(VAR_ACCURACY_STAGE, STAGE_NEUTRAL);
}
// Raises the flag when the owner is the defender; HandlerUnawareDefenseRank does the same when it
// is the attacker. Swapping the two tests would drop the owner's stages instead of the opponent's.
void HandlerUnawareAttackRank(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Is(VAR_DEFENDER_ID, owner)) BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}
void HandlerUnawareDefenseRank(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Is(VAR_ATTACKER_ID, owner)) BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}

void HandlerSuperLuck(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // Adds one stage to whatever the event already holds, so a stage of 1 becomes 2 and earlier
  // increases are kept.
  if (Is(VAR_ATTACKER_ID, owner)) BattleEventVar_RewriteValue(VAR_CRIT_STAGE, (Var(VAR_CRIT_STAGE) & 0xFF) + 1);
}
void HandlerBattleArmor(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Is(VAR_DEFENDER_ID, owner)) BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}

void HandlerHeavyMetal(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // Here VAR_RATIO scales weight; the owner counts double, and Light Metal below counts half.
  if (Is(VAR_VREN_ID, owner)) BattleEventVar_MulValue(VAR_RATIO, RATIO_DOUBLE);
}
void HandlerLightMetal(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Is(VAR_VREN_ID, owner)) BattleEventVar_MulValue(VAR_RATIO, RATIO_HALF);
}
} // namespace

// Stands outside the unnamed namespace and so has external linkage, unlike its hail twin. Both the
// Sand Rush and Sand Veil tables use it, so a change here affects the two abilities.
void HandlerSandVeilWeather(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  CommonWeatherGuard(owner, BTL_WEATHER_SANDSTORM);
}

// Defines a table and the function that returns it. The row count is worked out from the array's
// size, so adding a row needs no other edit; the name is pasted into the symbols and the asset
// key, so renaming an ability changes both.
#define QZ_ABILITY_LIST(name, ...)                                                                  \
  QZ_MACHDATA static BattleEventHandlerRow sHandlers##name[] = {__VA_ARGS__};                      \
  QZ_ASSET(QZ_GAME_CODE, "btl_ability_speed_sHandlers" #name, sHandlers##name, "u32,ptr")         \
  const BattleEventHandlerRow *AbilityEventAdd_##name(u32 *word) {                                 \
    *word = sizeof sHandlers##name / sizeof sHandlers##name[0];                                    \
    return sHandlers##name;                                                                        \
  }

QZ_ABILITY_LIST(SwiftSwim, {0, HandlerSwiftSwim})
QZ_ABILITY_LIST(Chlorophyll, {0, HandlerChlorophyll})
QZ_ABILITY_LIST(SandRush, {0, HandlerSandRush}, {0, HandlerSandVeilWeather})
QZ_ABILITY_LIST(QuickFeet, {0, HandlerQuickFeet})
QZ_ABILITY_LIST(Unburden, {0, HandlerUnburdenBeforeItemSet}, {0, HandlerUnburdenSpeed})
QZ_ABILITY_LIST(SlowStart, {0, HandlerSlowStartMemberIn}, {0, HandlerSlowStartAfterRotation},
                {0, HandlerSlowStartMemberIn}, {0, HandlerSlowStartCalcSpeed}, {0, HandlerSlowStartAttackPower},
                {0, HandlerSlowStartTurnCheck})
QZ_MACHDATA static BattleEventHandlerRow sHandlersStall[] = {{0, HandlerStall}};
// Stall is written out by hand because the macro stores a bare row count, while this word must
// also carry the priority. The 1 passed to numHandlersWithHandlerPri has to match the number of
// rows in the table.
QZ_ASSET(QZ_GAME_CODE, "btl_ability_speed_sHandlersStall", sHandlersStall, "u32,ptr")
const BattleEventHandlerRow *AbilityEventAdd_Stall(u32 *word) {
  *word = numHandlersWithHandlerPri(STALL_PRIORITY, 1);
  return sHandlersStall;
}
QZ_ABILITY_LIST(Prankster, {0, HandlerPrankster})
QZ_ABILITY_LIST(CompoundEyes, {0, HandlerCompoundEyes})
QZ_ABILITY_LIST(SandVeil, {0, HandlerSandVeil}, {0, HandlerSandVeilWeather})
QZ_ABILITY_LIST(SnowCloak, {0, HandlerSnowCloak}, {0, HandlerSnowCloakWeather})
QZ_ABILITY_LIST(TangledFeet, {0, HandlerTangledFeet})
QZ_ABILITY_LIST(WonderSkin, {0, HandlerWonderSkin})
QZ_ABILITY_LIST(VictoryStar, {0, HandlerVictoryStar})
QZ_ABILITY_LIST(Unaware, {0, HandlerUnawareHitRank}, {0, HandlerUnawareAttackRank}, {0, HandlerUnawareDefenseRank})
QZ_ABILITY_LIST(SuperLuck, {0, HandlerSuperLuck})
QZ_ABILITY_LIST(BattleArmor, {0, HandlerBattleArmor})
QZ_ABILITY_LIST(HeavyMetal, {0, HandlerHeavyMetal})
QZ_ABILITY_LIST(LightMetal, {0, HandlerLightMetal})

} // namespace QZ_NS
