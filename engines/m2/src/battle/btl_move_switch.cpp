// Moves that switch, escape or reorder. U-turn and Baton Pass switch their
// user once per action however often they run; Teleport ends a wild single
// battle with its own message; Ally Switch trades places with the partner a
// style allows; Circle Throw forces its target out; After You and Quash move
// a target's coming action; Pursuit strikes a foe in reach before it
// switches out, surely and twice as hard.
#include "m2/btl_move_switch.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_move_common.h"
#include "m2/btl_pos_effect.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

enum : u32 {
  MSG_SET = 2,
  MSG_UTURN = 770,
  MSG_TELEPORT = 767,
  MSG_ALLY_SWITCH = 1137,
  MSG_AFTER_YOU = 1134,
  MSG_QUASH = 1131,
  MOVE_UTURN = 369,
  EFFECT_UTURN = 643,
  EFFECT_VOLT_SWITCH = 644,
  MOVE_CIRCLE_THROW = 509,
  EFFECT_CIRCLE_THROW = 651,
  EFFECT_DRAGON_TAIL = 652,
  FAIL_PLAIN = 26,
  CLIENT_NONE = 4,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
bool Attacking(u8 owner) { return Var(VAR_ATTACKER_ID) == owner; }

void SetMessage(BtlHandlerString *m, u32 id, std::initializer_list<u32> args) {
  BattleHandler_StrSetup(m, MSG_SET, id);
  for (u32 a : args) BattleHandler_AddArg(m, a);
}

// ---- switching the user out

void HandlerUturn(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner) || !BtlServerFlow_HasReserveVren(flow, owner) || !ServerControl_TrySetOnceFlag(flow)) return;
  const u32 pos = BtlServerFlow_GetVrenBattlePos(flow, owner);
  if (auto *r = BattleHandler_Push<BtlEffSwitch>(flow, EFFCMD_SWITCH, owner)) {
    r->leaving = owner;
    SetMessage(&r->messageBefore, MSG_UTURN, {owner, VrenIDToClientID(owner)});
    BattleHandler_PopWork(flow, &r->header);
  }
  if (auto *e = BattleHandler_Push<BtlEffEffectAtPos>(flow, EFFCMD_EFFECT_AT_POS, owner)) {
    e->header.bits |= EFFCMD_FLAG_AFTER_SUCCESS;
    e->effect = (s16)(BattleEventItem_GetSubID(item) == MOVE_UTURN ? EFFECT_UTURN : EFFECT_VOLT_SWITCH);
    e->from = (u8)pos;
    e->to = BTL_POS_NONE;
    BattleHandler_PopWork(flow, &e->header);
  }
}

// The position keeps the user's state for whoever comes in; the switch
// itself is the baton's, which nothing interrupts.
void HandlerBatonPass(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner) || !BtlServerFlow_HasReserveVren(flow, owner) || !ServerControl_TrySetOnceFlag(flow)) return;
  if (auto *r = BattleHandler_Push<BtlEffAddPosEffect>(flow, EFFCMD_ADD_POS_EFFECT, owner)) {
    r->effect = POS_BATON_PASS;
    r->pos = (u8)BtlServerFlow_GetVrenBattlePos(flow, owner);
    r->parameters[0] = owner;
    r->parameterCount = 1;
    BattleHandler_PopWork(flow, &r->header);
  }
  if (auto *r = BattleHandler_Push<BtlEffFlag>(flow, EFFCMD_SET_CONTINUE_FLAG, owner)) {
    r->header.bits |= EFFCMD_FLAG_AFTER_SUCCESS;
    r->flag = CONDFLAG_BATON_PASS;
    r->target = owner;
    BattleHandler_PopWork(flow, &r->header);
  }
  if (auto *r = BattleHandler_Push<BtlEffSwitch>(flow, EFFCMD_SWITCH, owner)) {
    r->header.bits |= EFFCMD_FLAG_AFTER_SUCCESS;
    r->leaving = owner;
    r->noInterrupt = 1;
    BattleHandler_PopWork(flow, &r->header);
  }
}

// ---- leaving the battle

// Only a wild single battle; held both bound and unable to escape, no
// escape at all.
void HandlerTeleportCheckFail(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  const BattleVren *user = GetBattleVren(flow, owner);
  const BOOL held = user && CheckCondition(user, COND_BIND) && CheckCondition(user, COND_CANT_ESCAPE);
  if (BtlServerFlow_GetBattleType(flow) != BTL_KIND_WILD || BtlServerFlow_GetBattleStyle(flow) != BTL_STYLE_SINGLE || held)
    BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_PLAIN);
}
// The escape asks for its message inside this call, so the item must
// answer while it runs.
void HandlerTeleport(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  BattleEventItem_SetRecallEnable(item);
  BattleHandler_PushRun(flow, EFFCMD_QUIT_BATTLE, owner);
}
void HandlerTeleportExitText(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner || !BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1)) return;
  auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner);
  if (!m) return;
  SetMessage(&m->message, MSG_TELEPORT, {owner});
  BattleHandler_PopWork(flow, &m->header);
}

// ---- moving on the field

// The partner a style allows: the other front of a double battle when no
// ally trainer shares the side, the far end of a triple battle from an end.
u32 AllySwitchPartnerPos(BtlServerFlow *flow, u8 owner, u32 pos) {
  switch (BtlServerFlow_GetBattleStyle(flow)) {
  case BTL_STYLE_DOUBLE:
    if (BtlServerFlow_GetAllyClientID(flow, VrenIDToClientID(owner)) != CLIENT_NONE) return BTL_POS_NONE;
    return GetPosOnSameSide(pos, 0) == pos ? GetPosOnSameSide(pos, 1) : GetPosOnSameSide(pos, 0);
  case BTL_STYLE_TRIPLE:
    if (IsTripleCenterPos(pos)) return BTL_POS_NONE;
    return GetPosOnSameSide(pos, 0) == pos ? GetPosOnSameSide(pos, 2) : GetPosOnSameSide(pos, 0);
  default: return BTL_POS_NONE;
  }
}
void HandlerAllySwitch(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const u32 pos = BtlServerFlow_GetVrenBattlePos(flow, owner);
  if (pos == BTL_POS_NONE) return;
  const u32 partnerPos = AllySwitchPartnerPos(flow, owner, pos);
  if (partnerPos == BTL_POS_NONE) return;
  const u8 partner = BtlServerFlow_GetVrenIDAtPos(flow, partnerPos);
  if (partner >= BTL_VRENS || partner == owner) return;
  auto *r = BattleHandler_Push<BtlEffSwapPositions>(flow, EFFCMD_SWAP_POSITIONS, owner);
  if (!r) return;
  r->first = owner;
  r->second = partner;
  SetMessage(&r->message, MSG_ALLY_SWITCH, {owner, partner});
  BattleHandler_PopWork(flow, &r->header);
}

void HandlerCircleThrow(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const u32 target = (u32)Var(VAR_TARGET_ID_1);
  if (target >= BTL_VRENS) return;
  auto *r = BattleHandler_Push<BtlEffForceSwitch>(flow, EFFCMD_FORCE_SWITCH, owner);
  if (!r) return;
  r->target = (u8)target;
  r->switchOutEffect = (s16)(BattleEventItem_GetSubID(item) == MOVE_CIRCLE_THROW ? EFFECT_CIRCLE_THROW : EFFECT_DRAGON_TAIL);
  BattleHandler_PopWork(flow, &r->header);
}

// ---- the turn's order: the message only when the action really moved

template <u32 Command, u32 Message> void HandlerReorder(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const u32 target = (u32)Var(VAR_TARGET_ID_1);
  if (target >= BTL_VRENS) return;
  auto *r = BattleHandler_Push<BtlEffTargetMessage>(flow, Command, owner);
  if (!r) return;
  r->target = (u8)target;
  SetMessage(&r->message, Message, {target});
  BattleHandler_PopWork(flow, &r->header);
}

// ---- Pursuit: armed by the flow before a switch-out

void HandlerPursuitStart(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  const u32 leaving = (u32)Var(VAR_TARGET_ID_1);
  u32 action = 0;
  if (leaving >= BTL_VRENS || !BtlServerFlow_GetPendingAction(flow, owner, &action)) return;
  if (GetSideFromVrenID(leaving) == GetSideFromVrenID(owner)) return;
  if (BtlServerFlow_IsTargetOutOfRange(flow, owner, leaving, 0)) return;
  AddSwitchOutInterrupt(flow, owner);
}
void HandlerPursuitHitCheck(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Attacking(owner) && IsVrenSwitchingOut(flow)) BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}
void HandlerPursuitPower(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Attacking(owner) && IsVrenSwitchingOut(flow)) MultiplyBasePower(2);
}

template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

#define QZ_SWITCH_LIST(Name, N, ...)                                             \
  QZ_MACHDATA static BattleEventHandlerRow sHandlers##Name[N] = {__VA_ARGS__};  \
  QZ_ASSET(QZ_GAME_CODE, "btl_move_switch_sHandlers" #Name, sHandlers##Name, "u32,ptr") \
  const BattleEventHandlerRow *MoveEventAdd##Name(u32 *count) { return List(sHandlers##Name, count); }

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_SWITCH_LIST(Uturn, 1, {0, HandlerUturn})
QZ_SWITCH_LIST(BatonPass, 1, {0, HandlerBatonPass})
QZ_SWITCH_LIST(Teleport, 3, {0, HandlerTeleportCheckFail}, {0, HandlerTeleport}, {0, HandlerTeleportExitText})
QZ_SWITCH_LIST(AllySwitch, 1, {0, HandlerAllySwitch})
QZ_SWITCH_LIST(CircleThrow, 1, {0, HandlerCircleThrow})
QZ_SWITCH_LIST(AfterYou, 1, {0, HandlerReorder<EFFCMD_INTERRUPT_ACTION, MSG_AFTER_YOU>})
QZ_SWITCH_LIST(Quash, 1, {0, HandlerReorder<EFFCMD_SEND_LAST, MSG_QUASH>})
QZ_SWITCH_LIST(Pursuit, 3, {0, HandlerPursuitStart}, {0, HandlerPursuitHitCheck}, {0, HandlerPursuitPower})

} // namespace QZ_NS
