// Abilities that refuse one condition (Leaf Guard: every major status in
// sun), say so once per refusal, and cure the owner when it has the
// condition anyway: on arrival, on gaining the ability, after any action.
#include "m2/btl_ability_cure.h"

#include "base/machine_mem.h"
#include "m2/btl_ability_event.h"
#include "host/asset.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {
// Each ability here is a short table of handlers that pass state to each other through the owner's
// event item. A guard handler raises the event's fail flag and stores 1 in slot WORK_REFUSED; a
// later handler on the same item turns that mark into a popup message and sets it back to 0. Cure
// handlers do not use the mark: they look at the creature's present condition and hand effect
// records to the flow. The macros at the end build each table and the function through which
// registration fetches it.
enum : u32 {
  MSG_NO_EFFECT = 210,
  MSG_OWN_TEMPO = 357,
  MOVE_CAPTIVATE = 445,
  WORK_REFUSED = 0,  // a refusal whose message is still to come
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
bool Is(u32 var, u8 owner) { return Var(var) == (s32)owner; }

// Returns 1 only when the owner is the defender, the condition matches and the rewrite of the fail
// flag reports success. A rewrite that returns 0 therefore leaves no mark and brings no message.
s32 HandlerCommonGuardStatus(u8 owner, u32 condition) {
  if (!Is(VAR_DEFENDER_ID, owner) || Var(VAR_CONDITION_ID) != (s32)condition) return 0;
  return BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1) ? 1 : 0;
}
// Clearing the mark after the popup ties one message to one refusal; left at 1, the next failure
// event for this owner would repeat it.
void CommonAddStatusFailed(BtlServerFlow *flow, u8 owner, BattleEventItem *item, u32 message) {
  if (!Is(VAR_DEFENDER_ID, owner) || BattleEventItem_GetWorkValue(item, WORK_REFUSED) != 1) return;
  AbilityWindow_PopupMessage(flow, owner, message);
  BattleEventItem_SetWorkValue(item, WORK_REFUSED, 0);
}
// Tests the condition itself, so callers may run it at any time and a healthy owner shows no
// popup.
void CommonAbilityCureStatusCore(BtlServerFlow *flow, u8 owner, u32 condition) {
  BattleVren *v = GetBattleVren(flow, owner);
  if (!v || !CheckCondition(v, condition)) return;
  AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_ADD);
  // The record must be filled before BattleHandler_PopWork hands it over. If none is given, the
  // cure is skipped but the popup is still taken down below.
  if (auto *r = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, owner)) {
    r->code = condition;
    r->ids[0] = owner;
    r->count = 1;
    BattleHandler_PopWork(flow, &r->header);
  }
  AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_REMOVE);
}
// For events about one creature: without this test, another creature's arrival would also trigger
// the owner's cure.
void CommonAbilityCureStatus(BtlServerFlow *flow, u8 owner, u32 condition) {
  if (Is(VAR_VREN_ID, owner)) CommonAbilityCureStatusCore(flow, owner, condition);
}

// The result is stored even when it is 0, so an event that is not refused also wipes an older
// mark.
template <u32 C> void HandlerGuard(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  BattleEventItem_SetWorkValue(item, WORK_REFUSED, HandlerCommonGuardStatus(owner, C));
}
template <u32 C> void HandlerCure(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonAbilityCureStatus(flow, owner, C);
}
// At the end of every creature's action, whoever acted.
template <u32 C> void HandlerActionEnd(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonAbilityCureStatusCore(flow, owner, C);
}
void HandlerAddStatusFailedCommon(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonAddStatusFailed(flow, owner, item, MSG_NO_EFFECT);
}
void HandlerOwnTempoAddStatusFailed(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonAddStatusFailed(flow, owner, item, MSG_OWN_TEMPO);
}

// Sleep first; drowsiness only when sleep was not what it refused.
void HandlerInsomniaStatus(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  // With drowsiness as the condition, the first call returns 0 on the mismatch, the second raises
  // the flag, and the mark becomes 1.
  s32 refused = HandlerCommonGuardStatus(owner, COND_SLEEP);
  if (!refused) refused = HandlerCommonGuardStatus(owner, COND_YAWN);
  BattleEventItem_SetWorkValue(item, WORK_REFUSED, refused);
}
// Sets no mark, so a failure raised here brings no message from HandlerAddStatusFailedCommon.
void HandlerInsomniaYawnCheck(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Is(VAR_VREN_ID, owner)) BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}

void HandlerObliviousNoEffectCheck(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // The rewrite stands last in the condition so that it runs only for the owner and this move. The
  // message follows directly, without the mark.
  if (Is(VAR_DEFENDER_ID, owner) && Var(VAR_MOVE_ID) == (s32)MOVE_CAPTIVATE &&
      BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1))
    AbilityWindow_PopupMessage(flow, owner, MSG_NO_EFFECT);
}

// Sun only; a status already there when the sun comes stays.
void HandlerLeafGuard(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Is(VAR_DEFENDER_ID, owner) || GetWeather(flow) != BTL_WEATHER_SUN) return;
  const u32 condition = (u32)Var(VAR_CONDITION_ID);
  // Any other condition leaves both the fail flag and the mark untouched.
  if (IsBasicStatus(condition) || condition == COND_YAWN)
    BattleEventItem_SetWorkValue(item, WORK_REFUSED, BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1) ? 1 : 0);
}
void HandlerLeafGuardYawnCheck(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Is(VAR_VREN_ID, owner) && GetWeather(flow) == BTL_WEATHER_SUN) BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}
} // namespace

// The row count goes out through word, where registration also looks for a priority in the upper
// 16 bits. Leaf Guard gives 3, so the upper half is 0 and the default priority applies. The asset
// name is built from the list name, so renaming a list renames its asset too.
#define QZ_ABILITY_LIST(name, ...)                                                         \
  QZ_MACHDATA static BattleEventHandlerRow sHandlers##name[] = {__VA_ARGS__};             \
  QZ_ASSET(QZ_GAME_CODE, "btl_ability_cure_sHandlers" #name, sHandlers##name, "u32,ptr") \
  const BattleEventHandlerRow *AbilityEventAdd_##name(u32 *word) {                        \
    *word = sizeof sHandlers##name / sizeof sHandlers##name[0];                           \
    return sHandlers##name;                                                               \
  }
// HandlerCure fills two rows because a row binds one handler to one event.
#define QZ_CURE_LIST(name, c)                                                                                  \
  QZ_ABILITY_LIST(name, {0, HandlerGuard<c>}, {0, HandlerAddStatusFailedCommon}, {0, HandlerCure<c>}, \
                  {0, HandlerCure<c>}, {0, HandlerActionEnd<c>})

QZ_CURE_LIST(Limber, COND_PARALYSIS)
QZ_ABILITY_LIST(Insomnia, {0, HandlerInsomniaStatus}, {0, HandlerInsomniaYawnCheck}, {0, HandlerAddStatusFailedCommon},
                {0, HandlerCure<COND_SLEEP>}, {0, HandlerCure<COND_SLEEP>}, {0, HandlerActionEnd<COND_SLEEP>})
QZ_CURE_LIST(MagmaArmor, COND_FREEZE)
QZ_CURE_LIST(WaterVeil, COND_BURN)
QZ_CURE_LIST(Immunity, COND_POISON)
QZ_ABILITY_LIST(OwnTempo, {0, HandlerGuard<COND_CONFUSION>}, {0, HandlerOwnTempoAddStatusFailed},
                {0, HandlerCure<COND_CONFUSION>}, {0, HandlerActionEnd<COND_CONFUSION>})
QZ_ABILITY_LIST(Oblivious, {0, HandlerGuard<COND_ATTRACT>}, {0, HandlerAddStatusFailedCommon}, {0, HandlerCure<COND_ATTRACT>},
                {0, HandlerObliviousNoEffectCheck}, {0, HandlerActionEnd<COND_ATTRACT>})
QZ_ABILITY_LIST(LeafGuard, {0, HandlerLeafGuard}, {0, HandlerAddStatusFailedCommon}, {0, HandlerLeafGuardYawnCheck})

} // namespace QZ_NS
