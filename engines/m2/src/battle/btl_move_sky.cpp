// Sky Drop carries its target up on the charge turn and sets it down on the
// next; its state lies on both creatures, so the server can set the target
// down when the carrier leaves. Telekinesis lifts, Smack Down pulls down
// (and cuts short a move in the air), Thunder reaches the sky and follows
// the weather, Blizzard cannot miss in hail.
#include "m2/btl_move_sky.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

// Handles moves that lift creatures, bring them down or hit them in the air. Sky Drop spans two
// turns: the grab asks the flow to start carrying, and the later handlers read the carried
// creature back from the carrier, so the flow must keep that link until the release. Telekinesis
// and the accuracy handlers answer by rewriting event variables, while Smack Down pushes commands.
// Each handler first checks that its owner is the creature the event is about.
enum : u32 {
  MSG_SET = 2,
  MSG_LIFTED = 1118, MSG_TELEKINESIS = 1140, MSG_SMACKED_DOWN = 1128,
  FAIL_PLAIN = 26,
  STYLE_SINGLE = 0, STYLE_ROTATION = 3,
  SPECIES_NOT_LIFTED_A = 50, SPECIES_NOT_LIFTED_B = 51,
  THUNDER_SUN_ACCURACY = 50,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// Must be tested before an id is cast to u32, as a negative id would pass for a large index.
bool IsCreature(s32 id) { return id >= 0 && id < (s32)BTL_VRENS; }
BattleVren *Of(BtlServerFlow *flow, s32 id) { return IsCreature(id) ? GetBattleVren(flow, (u32)id) : nullptr; }

// BTL_VREN_NONE as the second creature means the text takes one argument. With two, the order is
// carrier and then target.
void SetMessage(BtlHandlerString *m, u32 id, u8 arg, u8 second = BTL_VREN_NONE) {
  BattleHandler_StrSetup(m, MSG_SET, id);
  BattleHandler_AddArg(m, arg);
  if (second != BTL_VREN_NONE) BattleHandler_AddArg(m, second);
}

// ---- Sky Drop

void HandlerSkyDropGrabFail(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  const s32 target = Var(VAR_DEFENDER_ID);
  // An ally cannot be lifted. An id out of range leaves the flag alone, as there is no creature to
  // judge.
  if (IsCreature(target) && IsAllyVrenID(owner, (u32)target)) BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}

void HandlerSkyDropGrab(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  const s32 target = Var(VAR_TARGET_ID_1);
  if (!IsCreature(target)) return;
  // Filled in by the call below, and read only if the grab fails.
  BOOL blocked = FALSE;
  if (BtlServerFlow_StartSkyDrop(flow, owner, (u32)target, &blocked)) {
    // The carry has already begun by now; if the rewrite is not accepted, only the message is left
    // out.
    if (!BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1)) return;
    if (auto *r = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner)) {
      SetMessage(&r->message, MSG_LIFTED, owner, (u8)target);
      BattleHandler_PopWork(flow, &r->header);
    }
    return;
  }
  BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
  // The protection's message is shown already: no failure on top of it.
  if (blocked) BattleEventVar_RewriteValue(VAR_CHARGE_TARGET_HELD, 1);
}

// The release turn aims at the carried creature wherever it stands.
void HandlerSkyDropTarget(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  const u32 style = BtlServerFlow_GetBattleStyle(flow);
  // In these two styles the defender stays as the event gave it.
  if (style == STYLE_SINGLE || style == STYLE_ROTATION) return;
  const u8 carried = BtlFlow_GetSkyDropTarget(GetBattleVren(flow, owner));
  // With nobody carried, the aim is left alone too.
  if (carried != BTL_VREN_NONE) BattleEventVar_RewriteValue(VAR_DEFENDER_ID, carried);
}

void HandlerSkyDropCheckFail(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  const u8 carried = BtlFlow_GetSkyDropTarget(GetBattleVren(flow, owner));
  // Fails only when a creature is carried but no longer in battle. Carrying nobody gives no cause
  // here; HandlerSkyDropRelease deals with that.
  if (carried != BTL_VREN_NONE && !BtlServerFlow_IsVrenInBattle(flow, carried))
    BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_PLAIN);
}

void HandlerSkyDropTypeCheck(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  const BattleVren *target = Of(flow, Var(VAR_DEFENDER_ID));
  // Marks the hit as having no effect but does not end the carry, so a Flying target is still set
  // down by the release.
  if (target && DoesVrenHaveType(target, BTL_TYPE_FLYING)) BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1);
}

void HandlerSkyDropRelease(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  const u8 carried = BtlFlow_GetSkyDropTarget(GetBattleVren(flow, owner));
  if (carried == BTL_VREN_NONE || BtlServerFlow_GetVrenBattlePos(flow, carried) == BTL_POS_NONE)
    BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
  // Runs whether or not the move failed just above; returning early there would leave the carry
  // state behind.
  BtlServerFlow_SkyDropRelease(flow, owner);
}

// ---- Telekinesis

void HandlerTelekinesisCheckFail(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  const BattleVren *target = Of(flow, Var(VAR_DEFENDER_ID));
  if (!target) return;
  const u16 species = GetBattleVrenSpecies(target);
  // Any one of the four is enough: either species, or a condition that keeps the target on the
  // ground.
  if (species == SPECIES_NOT_LIFTED_A || species == SPECIES_NOT_LIFTED_B || CheckCondition(target, COND_SMACKED_DOWN) ||
      CheckCondition(target, COND_INGRAIN))
    BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1);
}

void HandlerTelekinesis(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  const s32 target = Var(VAR_DEFENDER_ID);
  // The condition is handed over through a variable, not a command. If the rewrite is refused, the
  // message must not be written either.
  if (!IsCreature(target) || !BattleEventVar_RewriteValue(VAR_CONDITION_ID, COND_TELEKINESIS)) return;
  // The variable holds a byte offset from the start of the flow object, not a pointer.
  const s32 at = Var(VAR_WORK_ADDRESS);
  // The whole string must fit inside the flow. The last offset accepted is the flow's size less
  // the string's, and a negative one is refused before the cast could make it look large.
  if (at < 0 || (u32)at + sizeof(BtlHandlerString) > sizeof(BtlServerFlow)) return;
  auto *m = reinterpret_cast<BtlHandlerString *>(reinterpret_cast<u8 *>(flow) + at);
  // The string is written in place, so what it held before is cleared first.
  BattleHandler_StrClear(m);
  SetMessage(m, MSG_TELEKINESIS, (u8)target);
}

// ---- Smack Down

void Cure(BtlServerFlow *flow, u8 owner, u8 target, u32 condition) {
  if (auto *r = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, owner)) {
    r->code = condition;
    r->ids[0] = target;
    r->count = 1;
    r->ownMessage = 1;  // and no message: silent
    BattleHandler_PopWork(flow, &r->header);
  }
}

void HandlerSmackDown(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  const s32 id = Var(VAR_TARGET_ID_1);
  BattleVren *target = Of(flow, id);
  // A target held in a Sky Drop is left alone entirely, its airborne state included.
  if (!target || BtlServerFlow_IsInSkyDrop(flow, (u32)id)) return;
  BOOL shown = FALSE;
  // This part grounds a floating target; the part below, tested separately, stops a move made from
  // the air. A target may go through either, both or neither.
  if (BtlServerFlow_IsFloating(flow, (u32)id) && !CheckCondition(target, COND_SKY_DROP)) {
    if (auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, owner)) {
      r->condition = COND_SMACKED_DOWN;
      r->value = MakeConditionPermanent();
      r->target = (u8)id;
      SetMessage(&r->message, MSG_SMACKED_DOWN, (u8)id);
      BattleHandler_PopWork(flow, &r->header);
    }
    // The lifting conditions are removed as well, and only if present, so no needless cure is
    // pushed.
    if (CheckCondition(target, COND_MAGNET_RISE)) Cure(flow, owner, (u8)id, COND_MAGNET_RISE);
    if (CheckCondition(target, COND_TELEKINESIS)) Cure(flow, owner, (u8)id, COND_TELEKINESIS);
    shown = TRUE;
  }
  // Not an else: a floating target in the middle of an airborne move is grounded and has that move
  // cancelled as well.
  if (!GetAdditionalConditionFlag(target, CONDFLAG_IN_AIR)) return;
  if (auto *r = BattleHandler_Push<BtlEffHideTurnCancel>(flow, EFFCMD_HIDE_TURN_CANCEL, owner)) {
    r->target = (u8)id;
    r->flag = CONDFLAG_IN_AIR;
    // The text is the same in both parts, so it is left out here when the first has used it.
    if (!shown) SetMessage(&r->message, MSG_SMACKED_DOWN, (u8)id);
    BattleHandler_PopWork(flow, &r->header);
  }
}

// ---- aerial hits and weather-bound accuracy

void HandlerThunderFlyCheck(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // Only the in-air state is lifted; a target out of reach in another way keeps its avoidance.
  if (Var(VAR_ATTACKER_ID) == owner && (u32)Var(VAR_SEMI_INVULN_FLAG) == CONDFLAG_IN_AIR)
    BattleEventVar_RewriteValue(VAR_AVOID_FLAG, 0);
}
// The weather is a template argument because a table row holds a plain function pointer with no
// room for a parameter: Thunder uses the rain version, Blizzard the hail one.
template <u32 Weather> void HandlerSureHitIn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) == owner && GetWeather(flow) == Weather) BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}
void HandlerThunderSunCheck(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // Replaces the accuracy with 50 outright rather than scaling it.
  if (Var(VAR_ATTACKER_ID) == owner && GetWeather(flow) == BTL_WEATHER_SUN)
    BattleEventVar_RewriteValue(VAR_MOVE_ACCURACY, THUNDER_SUN_ACCURACY);
}

// The count is taken from the array's type, so it always equals the declared size.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersSkyDrop[6] = {
    {0, HandlerSkyDropGrabFail}, {0, HandlerSkyDropGrab},      {0, HandlerSkyDropRelease},
    {0, HandlerSkyDropTarget},   {0, HandlerSkyDropCheckFail}, {0, HandlerSkyDropTypeCheck}};
// Six rows for one move: two for the grab, one for the release and three that steer or refuse the
// attack.
QZ_ASSET(QZ_GAME_CODE, "btl_move_sky_sHandlersSkyDrop", sHandlersSkyDrop, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersTelekinesis[2] = {{0, HandlerTelekinesisCheckFail},
                                                                    {0, HandlerTelekinesis}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_sky_sHandlersTelekinesis", sHandlersTelekinesis, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSmackDown[2] = {{0, HandlerSmackDown}, {0, HandlerThunderFlyCheck}};
// Borrows Thunder's check so the move can reach a target in the air, the very case whose turn
// HandlerSmackDown then cancels.
QZ_ASSET(QZ_GAME_CODE, "btl_move_sky_sHandlersSmackDown", sHandlersSmackDown, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersThunder[3] = {
    {0, HandlerThunderFlyCheck}, {0, HandlerSureHitIn<BTL_WEATHER_RAIN>}, {0, HandlerThunderSunCheck}};
// The rain and sun rows test for different weathers, so at most one of them takes effect on a
// given use.
QZ_ASSET(QZ_GAME_CODE, "btl_move_sky_sHandlersThunder", sHandlersThunder, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersBlizzard[1] = {{0, HandlerSureHitIn<BTL_WEATHER_HAIL>}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_sky_sHandlersBlizzard", sHandlersBlizzard, "u32,ptr")

const BattleEventHandlerRow *EventAddSkyDrop(u32 *count) { return List(sHandlersSkyDrop, count); }
const BattleEventHandlerRow *EventAddTelekinesis(u32 *count) { return List(sHandlersTelekinesis, count); }
const BattleEventHandlerRow *EventAddSmackDown(u32 *count) { return List(sHandlersSmackDown, count); }
const BattleEventHandlerRow *EventAddThunder(u32 *count) { return List(sHandlersThunder, count); }
const BattleEventHandlerRow *EventAddBlizzard(u32 *count) { return List(sHandlersBlizzard, count); }

} // namespace QZ_NS
