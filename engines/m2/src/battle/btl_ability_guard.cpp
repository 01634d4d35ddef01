// Abilities of a move's target: lower damage, no indirect damage, shields
// against added effects and flinching, surviving a finishing or one-hit move,
// and refusing to be forced out.
#include "m2/btl_ability_guard.h"

#include "base/machine_mem.h"
#include "m2/btl_ability_event.h"
#include "host/asset.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_move_common.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {
// Ratios are fixed point with 4096 as one: 2048 halves a value, 6144 makes it one and a half
// times, 3072 leaves three quarters. WORK_ENDURED is the work slot through which the two later
// Sturdy handlers pass their mark.
enum : u32 {
  RATIO_HALF = 2048,
  RATIO_ONE_HALF_MORE = 6144,
  RATIO_THREE_QUARTERS = 3072,
  TYPE_FIRE = 9,
  TYPE_ICE = 14,
  CAT_PHYSICAL = 1,
  EFFECTIVENESS_CATEGORY_SUPER = 2,
  ENDURE_KIND_ABILITY = 4,
  MSG_STURDY_OHKO = 210,
  MSG_SUCTION_CUPS = 454,
  MSG_STURDY_ENDURED = 514,
  WORK_ENDURED = 0,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
bool Is(u32 var, u8 owner) { return Var(var) == (s32)owner; }
bool Defending(u8 owner) { return Is(VAR_DEFENDER_ID, owner); }
// A null creature counts as not at full HP, so GetBattleVren's result can be passed in unchecked.
bool FullHP(BattleVren *v) { return v && GetBattleVrenStat(v, BVS_HP) == GetBattleVrenStat(v, BVS_MAX_HP); }

// Multiplies into the ratio instead of rewriting it, which keeps what other handlers have put
// there.
void HandlerThickFat(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  const s32 type = Var(VAR_MOVE_TYPE);
  if (Defending(owner) && (type == (s32)TYPE_ICE || type == (s32)TYPE_FIRE)) BattleEventVar_MulValue(VAR_RATIO, RATIO_HALF);
}
void HandlerHeatproofPower(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Defending(owner) && Var(VAR_MOVE_TYPE) == (s32)TYPE_FIRE) BattleEventVar_MulValue(VAR_POWER_RATIO, RATIO_HALF);
}
// Burn damage names its victim in VAR_VREN_ID, not as a defender, so Defending does not serve
// here.
void HandlerHeatproofStatus(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (!Is(VAR_VREN_ID, owner) || Var(VAR_CONDITION_ID) != (s32)COND_BURN) return;
  // Integer halving with a floor of 1: 25 becomes 12, and 1 would become 0 but is raised back to
  // 1.
  const s32 half = Var(VAR_DAMAGE) / 2;
  BattleEventVar_RewriteValue(VAR_DAMAGE, half > 0 ? half : 1);
}
void HandlerMarvelScale(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Defending(owner) || Var(VAR_MOVE_CATEGORY) != (s32)CAT_PHYSICAL) return;
  BattleVren *v = GetBattleVren(flow, owner);
  if (v && GetBattleVrenStatus(v) != 0) BattleEventVar_MulValue(VAR_RATIO, RATIO_ONE_HALF_MORE);
}
// One missing hit point is enough to lose the effect: 99 of 100 HP leaves the ratio alone.
void HandlerMultiscale(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Defending(owner) && FullHP(GetBattleVren(flow, owner))) BattleEventVar_MulValue(VAR_RATIO, RATIO_HALF);
}
// The partners of its side, never itself.
void HandlerFriendGuard(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // The range test comes before the cast to u32, so no negative or too large id reaches
  // GetSideFromVrenID.
  const s32 defender = Var(VAR_DEFENDER_ID);
  if (defender < 0 || defender >= (s32)BTL_VRENS || defender == (s32)owner) return;
  if (GetSideFromVrenID((u32)defender) == GetSideFromVrenID(owner)) BattleEventVar_MulValue(VAR_RATIO, RATIO_THREE_QUARTERS);
}
void HandlerSolidRock(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Defending(owner) &&
      BtlCalc_GetEffectivenessCategory((u32)Var(VAR_TYPE_EFFECTIVENESS)) == EFFECTIVENESS_CATEGORY_SUPER)
    BattleEventVar_MulValue(VAR_RATIO, RATIO_THREE_QUARTERS);
}
// No test for the source of the damage is made here; which damage is cancelled depends on the
// event the row is bound to.
void HandlerMagicGuard(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Defending(owner)) BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 0);
}
void HandlerInnerFocus(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Defending(owner)) BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}

// Another's move only; binding still holds.
void HandlerShieldDustStatus(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // The owner's own move is let through, as is COND_BIND from anyone.
  if (Defending(owner) && !Is(VAR_ATTACKER_ID, owner) && Var(VAR_CONDITION_ID) != (s32)COND_BIND)
    BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}
void HandlerShieldDustRank(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Defending(owner) && !Is(VAR_ATTACKER_ID, owner)) BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}
void HandlerShieldDustShrink(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Defending(owner)) BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}
void HandlerShieldDustGuard(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Defending(owner)) BattleEventVar_RewriteValue(VAR_EFFECT_BLOCKED, 1);
}
// A hit on several targets keeps its end effects.
void HandlerShieldDustGuardHitEnd(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // With a target count of 2 the variable stays as it was, even when the owner is one of the two.
  if (IsEventTargetVren(owner) && Var(VAR_TARGET_COUNT) == 1) BattleEventVar_RewriteValue(VAR_EFFECT_BLOCKED, 1);
}

void HandlerSturdyOneshotCheck(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // The rewrite comes first and its result decides on the message, so a refused rewrite is not
  // announced as the ability's doing.
  if (Defending(owner) && BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1)) AbilityWindow_PopupMessage(flow, owner, MSG_STURDY_OHKO);
}
// Only its own endurance is announced: another handler's rewrite leaves 0.
void HandlerSturdyEndureCheck(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // Returning before the work slot is touched keeps the owner's mark intact when the event
  // concerns another defender.
  if (!Defending(owner)) return;
  const BOOL endured = FullHP(GetBattleVren(flow, owner)) && BattleEventVar_RewriteValue(VAR_ENDURE_KIND, ENDURE_KIND_ABILITY);
  // Written on both outcomes, so a 1 left by an earlier hit cannot make HandlerSturdySurvive speak
  // after a hit that was not endured.
  BattleEventItem_SetWorkValue(item, WORK_ENDURED, endured ? 1 : 0);
}
void HandlerSturdySurvive(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Is(VAR_VREN_ID, owner) || BattleEventItem_GetWorkValue(item, WORK_ENDURED) == 0) return;
  AbilityWindow_PopupMessage(flow, owner, MSG_STURDY_ENDURED);
  // Spends the mark, so one endured hit gives one message.
  BattleEventItem_SetWorkValue(item, WORK_ENDURED, 0);
}

void HandlerSuctionCups(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Defending(owner) && BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1)) AbilityWindow_PushMessage(flow, owner, MSG_SUCTION_CUPS, true);
}
} // namespace

// Each use makes three things: a static row table, its asset registration and the AbilityEventAdd_
// function that returns the table and stores its row count in *word. The name goes into the asset
// key through #name, so renaming a list changes the key too.
#define QZ_ABILITY_LIST(name, ...)                                                          \
  QZ_MACHDATA static BattleEventHandlerRow sHandlers##name[] = {__VA_ARGS__};              \
  QZ_ASSET(QZ_GAME_CODE, "btl_ability_guard_sHandlers" #name, sHandlers##name, "u32,ptr") \
  const BattleEventHandlerRow *AbilityEventAdd_##name(u32 *word) {                         \
    *word = sizeof sHandlers##name / sizeof sHandlers##name[0];                            \
    return sHandlers##name;                                                                \
  }

// The row count follows the arguments: one for Thick Fat, two for Heatproof, three for Sturdy,
// five for Shield Dust.
QZ_ABILITY_LIST(ThickFat, {0, HandlerThickFat})
QZ_ABILITY_LIST(Heatproof, {0, HandlerHeatproofPower}, {0, HandlerHeatproofStatus})
QZ_ABILITY_LIST(MarvelScale, {0, HandlerMarvelScale})
QZ_ABILITY_LIST(Multiscale, {0, HandlerMultiscale})
QZ_ABILITY_LIST(FriendGuard, {0, HandlerFriendGuard})
QZ_ABILITY_LIST(SolidRock, {0, HandlerSolidRock})
QZ_ABILITY_LIST(MagicGuard, {0, HandlerMagicGuard})
QZ_ABILITY_LIST(InnerFocus, {0, HandlerInnerFocus})
QZ_ABILITY_LIST(ShieldDust, {0, HandlerShieldDustStatus}, {0, HandlerShieldDustRank}, {0, HandlerShieldDustShrink},
                {0, HandlerShieldDustGuard}, {0, HandlerShieldDustGuardHitEnd})
QZ_ABILITY_LIST(Sturdy, {0, HandlerSturdyOneshotCheck}, {0, HandlerSturdyEndureCheck}, {0, HandlerSturdySurvive})
QZ_ABILITY_LIST(SuctionCups, {0, HandlerSuctionCups})

} // namespace QZ_NS
