// Charge keeps its item past its own use and doubles the user's next move
// if it is electric, spent by that move whatever its type; Focus Punch
// shows its user focusing before anyone acts; Pay Day scatters money in the
// battles that pay it; Relic Song switches its singer's form back and
// forth; Freeze Shock names its charge turn.
#include "m2/btl_move_form.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_move_event.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

// Turns battle events into move behaviour for five handler tables, each handed out by an EventAdd
// function that also reports its row count. A handler reads the current event's variables, returns
// early unless its owner is the creature concerned, then rewrites a variable or pushes an effect
// record, fills it and pops it. Charge alone keeps state between events: its work word goes from 0
// to CHARGE_READY to CHARGE_RUNNING, and the item removes itself after a move made in that last
// state.
enum : u32 {
  MSG_STANDARD = 1, MSG_SET = 2,
  MSG_CHARGED = 664, MSG_FOCUSING = 616, MSG_PAY_DAY = 122, MSG_FORM_CHANGED = 222,
  MSG_FREEZE_SHOCK = 863, MSG_ICE_BURN = 866,
  WORK_CHARGE = 0, CHARGE_READY = 1, CHARGE_RUNNING = 2,
  TYPE_ELECTRIC = 12, RATIO_DOUBLE = 8192, EXECUTE_DONE = 1,
  VIEW_FOCUSING = 626, PAY_DAY_PER_LEVEL = 5,
  SPECIES_SINGER = 648, MOVE_FREEZE_SHOCK = 553,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }

// Fields are set between Push and PopWork; if Push gives null the message is dropped and the
// caller isn't told. withUser adds the owner as the text's one argument.
void PushMessage(BtlServerFlow *flow, u8 owner, u32 kind, u32 id, bool withUser) {
  if (auto *r = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner)) {
    BattleHandler_StrSetup(&r->message, kind, id);
    if (withUser) BattleHandler_AddArg(&r->message, owner);
    BattleHandler_PopWork(flow, &r->header);
  }
}

// ---- Charge

void HandlerCharge(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work) {
  // The item outlives its own move, so it must check that the move in progress is the one it
  // stands for and not a later move by the same creature.
  if (Var(VAR_VREN_ID) != owner || Var(VAR_MOVE_ID) != BattleEventItem_GetSubID(item)) return;
  PushMessage(flow, owner, MSG_SET, MSG_CHARGED, true);
  BattleEventVar_RewriteValue(VAR_MOVE_EXECUTE_OVERRIDE, EXECUTE_DONE);
  // Ready, not running: HandlerChargeEnd removes the item only in the running state, so the end of
  // Charge itself leaves it in place.
  work[WORK_CHARGE] = CHARGE_READY;
  work[MOVE_ITEM_WORK_PERSISTENT] = 1;
}
void HandlerChargeStart(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *work) {
  // Another move by the owner starts spending the charge, whatever its type. Using Charge again
  // fails the move test, so the state stays ready and the boost still waits.
  if (Var(VAR_ATTACKER_ID) == owner && Var(VAR_MOVE_ID) != BattleEventItem_GetSubID(item) && work[WORK_CHARGE])
    work[WORK_CHARGE] = CHARGE_RUNNING;
}
void HandlerChargePower(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *work) {
  // The type is tested here and not when the state changes, so a move of another type runs in the
  // same state but gets no doubling.
  if (work[WORK_CHARGE] == CHARGE_RUNNING && Var(VAR_ATTACKER_ID) == owner && Var(VAR_MOVE_TYPE) == TYPE_ELECTRIC)
    BattleEventVar_MulValue(VAR_POWER_RATIO, RATIO_DOUBLE);
}
void HandlerChargeEnd(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *work) {
  // Looks at the state alone, not at whether the power handler ran, so a move that never came to a
  // power calculation spends the charge too.
  if (Var(VAR_VREN_ID) == owner && work[WORK_CHARGE] == CHARGE_RUNNING) BattleEventItem_Remove(item);
}

// ---- Focus Punch

void HandlerFocuspunch(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  if (auto *r = BattleHandler_Push<BtlEffFlag>(flow, EFFCMD_SET_TURN_FLAG, owner)) {
    r->flag = TURNFLAG_FOCUSING;
    r->target = owner;
    BattleHandler_PopWork(flow, &r->header);
  }
  // Only the effect is held back for a semi-invulnerable user; the turn flag above and the message
  // below go out either way.
  if (!BtlServerFlow_IsSemiInvuln(flow, owner)) {
    if (auto *r = BattleHandler_Push<BtlEffEffectAtPos>(flow, EFFCMD_EFFECT_AT_POS, owner)) {
      r->effect = (s16)VIEW_FOCUSING;
      r->from = (u8)BtlServerFlow_GetVrenBattlePos(flow, owner);
      r->to = BTL_POS_NONE;
      r->hideWindowFirst = 1;
      BattleHandler_PopWork(flow, &r->header);
    }
  }
  PushMessage(flow, owner, MSG_SET, MSG_FOCUSING, true);
}

// ---- Pay Day, Relic Song, Freeze Shock

void HandlerPayDay(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  const u32 level = (u32)GetBattleVrenStat(GetBattleVren(flow, owner), BVAL_LEVEL);
  // A level 50 user adds 50 * 5 = 250. The text follows only when the flow reports the money as
  // added, so other battles stay silent.
  if (BtlServerFlow_AddPayDayMoney(flow, level * PAY_DAY_PER_LEVEL)) PushMessage(flow, owner, MSG_STANDARD, MSG_PAY_DAY, false);
}

void HandlerRelicSong(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  const BattleVren *singer = GetBattleVren(flow, owner);
  if (Var(VAR_ATTACKER_ID) != owner || GetBattleVrenSpecies(singer) != SPECIES_SINGER) return;
  if (auto *r = BattleHandler_Push<BtlEffChangeForm>(flow, EFFCMD_CHANGE_FORM, owner)) {
    r->target = owner;
    // The new form is worked out from the present one, so nothing has to be remembered: 0 becomes
    // 1, and 1 or any other form becomes 0.
    r->form = GetBattleVrenStat(singer, BVAL_FORM) == 0 ? 1 : 0;
    BattleHandler_StrSetup(&r->message, MSG_SET, MSG_FORM_CHANGED);
    BattleHandler_AddArg(&r->message, owner);
    BattleHandler_PopWork(flow, &r->header);
  }
}

void HandlerFreezeShock(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  // One handler serves two moves. The item's move number picks the text: 553 gives 863, any other
  // number 866.
  PushMessage(flow, owner, MSG_SET, BattleEventItem_GetSubID(item) == MOVE_FREEZE_SHOCK ? MSG_FREEZE_SHOCK : MSG_ICE_BURN, true);
}

// The length is deduced from the array itself, so the count can't drift from the table's declared
// size.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersCharge[4] = {
    {0, HandlerCharge}, {0, HandlerChargeStart}, {0, HandlerChargePower}, {0, HandlerChargeEnd}};
// The format string describes a row as a 32-bit word and a pointer, matching the event id and
// handler, so a change to the row's layout has to be made here as well.
QZ_ASSET(QZ_GAME_CODE, "btl_move_form_sHandlersCharge", sHandlersCharge, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFocusPunch[1] = {{0, HandlerFocuspunch}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_form_sHandlersFocusPunch", sHandlersFocusPunch, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPayDay[1] = {{0, HandlerPayDay}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_form_sHandlersPayDay", sHandlersPayDay, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRelicSong[1] = {{0, HandlerRelicSong}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_form_sHandlersRelicSong", sHandlersRelicSong, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFreezeShock[1] = {{0, HandlerFreezeShock}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_form_sHandlersFreezeShock", sHandlersFreezeShock, "u32,ptr")

const BattleEventHandlerRow *EventAddCharge(u32 *count) { return List(sHandlersCharge, count); }
const BattleEventHandlerRow *EventAddFocusPunch(u32 *count) { return List(sHandlersFocusPunch, count); }
const BattleEventHandlerRow *EventAddPayDay(u32 *count) { return List(sHandlersPayDay, count); }
const BattleEventHandlerRow *EventAddRelicSong(u32 *count) { return List(sHandlersRelicSong, count); }
const BattleEventHandlerRow *EventAddFreezeShock(u32 *count) { return List(sHandlersFreezeShock, count); }

} // namespace QZ_NS
