// Reactive and switching items: damage to a contact attacker, the balloon
// that floats its holder until hit, the card and the button that send the
// attacker or the holder out, the one-type stat raisers, the barb that
// clings to a contact attacker, healing from damage dealt, infatuation
// passed back, and the target that loses its type's immunities.
#include "m2/btl_item_reaction.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_field.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_item_event.h"
#include "m2/btl_move_common.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// VREN_NONE bounds the ids that Vren() will look up, so 0 to 30 pass and 31 means nobody. POS_NONE
// plays the same part for battle positions: the red card stops on it, and the barb's effect uses
// it where there is no second position.
enum : u32 {
  VREN_NONE = 31,
  POS_NONE = 6,
  MSG_SET = 2,
  MSG_HELMET = 424,
  MSG_BALLOON_IN = 408,
  MSG_BALLOON_POPPED = 411,
  MSG_RED_CARD = 417,
  MSG_EJECT = 414,
  MSG_HEALED = 914,
  MSG_KNOT = 330,
  MSG_BARB = 1038,
  MOVE_FLAG_CONTACT = 0,
  TYPE_WATER = 10,
  TYPE_ELECTRIC = 12,
  // 1 << 4 is 16: the low four bits stay 0 for the mode, and the option is the 1 above them.
  FORCE_SWITCH_OPTION = 1u << 4,  // forced mode 0, option 1
  EFFECT_SWITCH_OUT = 652,
  EFFECT_ITEM_DAMAGE = 607,
  DAMAGE_PLAY_EFFECT = 2,
};

// Reads a variable of the event now being handled, so a handler must only ask for ids that its own
// event sets.
s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
u32 Param(BattleEventItem *item) { return (u32)CommonGetItemParam(item, ITEM_PARAM_HELD_VALUE); }
// Takes the move from the event, not from the attacker, so it answers for the move that caused
// this event.
bool Contact() { return getMoveFlag((u32)Var(VAR_MOVE_ID), MOVE_FLAG_CONTACT); }
// A hit of an ordinary move, not a delayed or other damage process.
bool OrdinaryHit() { return Var(VAR_DAMAGE_SOURCE_KIND) == 0; }

// The range is tested while the id is still signed: -1 and 31 both give null, 30 is looked up.
// Callers must test the result before using it.
BattleVren *Vren(BtlServerFlow *flow, s32 id) {
  return id < 0 || id >= (s32)VREN_NONE ? nullptr : GetBattleVren(flow, (u32)id);
}

// The value / the item's parameter, at least 1; a parameter of 0 divides
// as the handheld does.
u32 Share(u32 value, BattleEventItem *item) {
  // 100 with a parameter of 6 gives 16, since the fraction is dropped.
  const u32 amount = (u32)_u32_div_f(value, Param(item));
  // 5 with a parameter of 6 divides to 0, which would make the effect do nothing, so 1 is
  // returned.
  return amount ? amount : 1;
}
// Passes v on without a test, so callers check it for null first.
u32 MaxHP(const BattleVren *v) { return (u32)GetBattleVrenStat(v, BVAL_MAX_HP); }

// The set and id are written before the first argument. Callers that need more arguments add them
// afterwards, and the order of those calls is the order of the message's arguments.
void SetMessage(BtlHandlerString *m, u32 id, u32 first) {
  BattleHandler_StrSetup(m, MSG_SET, id);
  BattleHandler_AddArg(m, first);
}
// The holder is argument one and the event item's sub id is argument two.
void SetItemMessage(BtlHandlerString *m, u32 id, u8 holder, BattleEventItem *item) {
  SetMessage(m, id, holder);
  BattleHandler_AddArg(m, BattleEventItem_GetSubID(item));
}
// Shows the pattern every effect here follows: push a work record, fill it in, then pop it. A push
// can return null, and then there is nothing to fill and no pop is made.
void PushMessage(BtlServerFlow *flow, u8 holder, u32 id) {
  if (auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, holder)) {
    SetMessage(&m->message, id, holder);
    BattleHandler_PopWork(flow, &m->header);
  }
}

// A direct hit on the holder, not one its substitute took.
bool HitOnHolder(u8 holder) { return Var(VAR_DEFENDER_ID) == holder && Var(VAR_SUBSTITUTE_HIT_FLAG) == 0; }

// ---- damage back and the barb

void HandlerRockyHelmet(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  // A hit taken by a substitute or a move without contact ends here, before anything is pushed.
  if (!HitOnHolder(holder) || !Contact()) return;
  const s32 attacker = Var(VAR_ATTACKER_ID);
  const BattleVren *a = Vren(flow, attacker);
  // The event may name no valid attacker, and the maximum HP below needs a real one.
  if (!a) return;
  auto *r = BattleHandler_Push<BtlEffDamage>(flow, EFFCMD_DAMAGE, holder);
  if (!r) return;
  // The share is of the attacker's maximum HP, not the holder's or the damage dealt. At 160 HP and
  // a parameter of 6 the attacker loses 26.
  r->amount = (u16)Share(MaxHP(a), item);
  // The push names the holder as the source of the effect, so the one who is hurt has to be set
  // separately.
  r->target = (u8)attacker;
  SetMessage(&r->message, MSG_HELMET, (u32)attacker);
  BattleHandler_PopWork(flow, &r->header);
}

// Only to an attacker with an empty hand; the swap registers the barb's
// factor for its new holder.
void HandlerStickyBarbDamageReaction(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  if (!HitOnHolder(holder) || !Contact()) return;
  const s32 attacker = Var(VAR_ATTACKER_ID);
  const BattleVren *a = Vren(flow, attacker);
  // Item 0 is an empty hand. Without this test the swap would bring the attacker's own item back
  // to the holder.
  if (!a || GetBattleVrenHeldItem(a) != 0) return;
  auto *r = BattleHandler_Push<BtlEffSwapItem>(flow, EFFCMD_SWAP_ITEM, holder);
  if (!r) return;
  // Only the other side is named, because the holder was already given to the push.
  r->partner = (u8)attacker;
  BattleHandler_PopWork(flow, &r->header);
}
// Works on whoever holds the barb now, so after a swap the former attacker is the one hurt.
void HandlerStickyBarbTurnCheck(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  const BattleVren *v = Vren(flow, holder);
  // The event can concern another combatant, so only the one it names may take damage from its own
  // item.
  if (Var(VAR_VREN_ID) != holder || !v) return;
  auto *r = BattleHandler_Push<BtlEffDamage>(flow, EFFCMD_DAMAGE, holder);
  if (!r) return;
  // Here the share is of the holder's own maximum HP: 80 with a parameter of 8 costs 10.
  r->amount = (u16)Share(MaxHP(v), item);
  r->target = holder;
  // This option goes with the effect number and the two positions below. The helmet's damage sets
  // none of them.
  r->options = DAMAGE_PLAY_EFFECT;
  r->effect = (s16)EFFECT_ITEM_DAMAGE;
  // An effect is placed by battle position, not by combatant id, hence the conversion.
  r->effectFrom = (u8)BtlServerFlow_GetVrenBattlePos(flow, holder);
  r->effectTo = (u8)POS_NONE;
  SetItemMessage(&r->message, MSG_BARB, holder, item);
  BattleHandler_PopWork(flow, &r->header);
}

// ---- the balloon: removed, not consumed, by any hit, a substitute's too

void HandlerAirBalloonMemberIn(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  // This handler only announces the balloon, and stays silent under gravity. The floating itself
  // is answered by HandlerAirBalloonCheckFlying.
  if (Var(VAR_VREN_ID) == holder && !IsFieldEffectActive(FIELD_GRAVITY)) PushMessage(flow, holder, MSG_BALLOON_IN);
}
void HandlerAirBalloonCheckFlying(BattleEventItem *, BtlServerFlow *, u8 holder, s32 *) {
  // Answers the flying question with yes by overwriting the event's flag. Gravity is not looked at
  // here.
  if (Var(VAR_VREN_ID) == holder) BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}
void HandlerAirBalloonDamageReaction(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  // Contact, damage kind and the substitute flag are deliberately absent from this test, unlike
  // HitOnHolder.
  if (Var(VAR_DEFENDER_ID) != holder) return;
  auto *r = BattleHandler_Push<BtlEffSetItem>(flow, EFFCMD_SET_ITEM, holder);
  if (!r) return;
  // Setting item 0 empties the hand. The red card uses the consume command instead, so the two
  // losses go through different commands.
  r->item = 0;
  r->target = holder;
  SetMessage(&r->message, MSG_BALLOON_POPPED, holder);
  BattleHandler_PopWork(flow, &r->header);
}

// ---- sending out

void HandlerRedCard(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  // The target is asked for through IsEventTargetVren, not VAR_DEFENDER_ID as in the single-hit
  // handlers above.
  if (!IsEventTargetVren(holder) || !OrdinaryHit()) return;
  const s32 attacker = Var(VAR_ATTACKER_ID);
  // The lookup comes first, so the cast to unsigned only sees an id already known to be in range.
  // An attacker without a battle position cannot be sent out.
  if (!Vren(flow, attacker) || BtlServerFlow_GetVrenBattlePos(flow, (u32)attacker) == POS_NONE) return;
  // Every condition is settled before the first push, so a card that cannot work, for example when
  // the attacker has no reserve, is not used up.
  if (!BtlServerFlow_HasReserveVren(flow, (u32)attacker) || BtlServerFlow_CheckMatchup(flow)) return;
  // The card is consumed and its message given before the switch is queued. The message names the
  // holder first and the attacker second.
  if (auto *c = BattleHandler_Push<BtlEffConsumeItem>(flow, EFFCMD_CONSUME_ITEM, holder)) {
    SetMessage(&c->message, MSG_RED_CARD, holder);
    BattleHandler_AddArg(&c->message, (u32)attacker);
    BattleHandler_PopWork(flow, &c->header);
  }
  if (auto *s = BattleHandler_Push<BtlEffForceSwitch>(flow, EFFCMD_FORCE_SWITCH, holder)) {
    // The holder is the source of the switch, but the attacker is the one that leaves.
    s->target = (u8)attacker;
    s->mode = (u8)FORCE_SWITCH_OPTION;
    s->switchOutEffect = (s16)EFFECT_SWITCH_OUT;
    BattleHandler_PopWork(flow, &s->header);
  }
}

// The once-per-action flag lets only the first holder a spread move
// struck eject; the others keep their buttons.
void HandlerEjectButtonReaction(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  if (!IsEventTargetVren(holder) || !OrdinaryHit()) return;
  // These tests change nothing, so they can run for each struck holder in any order.
  if (BtlServerFlow_IsInSkyDrop(flow, holder) || BtlServerFlow_CheckMatchup(flow) || IsVrenSwitchingOut(flow)) return;
  // TrySetOnceFlag has a side effect and must stay last. If it ran earlier, a holder without a
  // reserve could take the flag and block another holder who could have left.
  if (!BtlServerFlow_HasReserveVren(flow, holder) || !ServerControl_TrySetOnceFlag(flow)) return;
  // Nothing is switched yet: this starts the item's use, whose work is done by
  // HandlerEjectButtonUse.
  ItemEvent_PushRun(item, flow, holder);
}
void HandlerEjectButtonUse(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  // The use is a separate event from the reaction, so the reserve is tested again.
  if (Var(VAR_VREN_ID) != holder || !BtlServerFlow_HasReserveVren(flow, holder)) return;
  // The message is pushed ahead of the switch, while the holder is still the one in place.
  PushMessage(flow, holder, MSG_EJECT);
  if (auto *r = BattleHandler_Push<BtlEffSwitch>(flow, EFFCMD_SWITCH, holder)) {
    r->leaving = holder;
    BattleHandler_PopWork(flow, &r->header);
  }
}

// ---- one stage up after a hit of one type; the use flow eats the item
// only when the stage rose

void CommonTypeStatReaction(BattleEventItem *item, BtlServerFlow *flow, u8 holder, u32 type, u32 stat) {
  // Fetched ahead of the tests because IsStatChangeValid needs it, and the null test stands before
  // that call.
  const BattleVren *v = Vren(flow, holder);
  // The last test asks whether the stat can still go up by one stage. When it cannot, the use
  // never starts and the item stays in hand.
  if (!HitOnHolder(holder) || Var(VAR_MOVE_TYPE) != (s32)type || !v || !IsStatChangeValid(v, stat, 1)) return;
  ItemEvent_PushRun(item, flow, holder);
}
// The second half of CommonTypeStatReaction. It does not test the hit or its type again, only that
// the event concerns the holder.
void CommonStatRaiseUse(BtlServerFlow *flow, u8 holder, u32 stat) {
  if (Var(VAR_VREN_ID) != holder) return;
  auto *r = BattleHandler_Push<BtlEffStatChange>(flow, EFFCMD_STAT_CHANGE, holder);
  if (!r) return;
  r->stat = stat;
  r->stages = 1;
  // The record takes a list of targets. The count must match the ids filled in, here just ids[0].
  r->count = 1;
  r->ids[0] = holder;
  BattleHandler_PopWork(flow, &r->header);
}
void HandlerAbsorbBulbDamageReaction(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  CommonTypeStatReaction(item, flow, holder, TYPE_WATER, STAT_SP_ATTACK);
}
// Must name the same stat as the reaction, because the reaction checked that one for room to rise.
void HandlerAbsorbBulbUse(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  CommonStatRaiseUse(flow, holder, STAT_SP_ATTACK);
}
// Same path as the bulb, with its own type and stat.
void HandlerCellBatteryDamageReaction(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  CommonTypeStatReaction(item, flow, holder, TYPE_ELECTRIC, STAT_ATTACK);
}
void HandlerCellBatteryUse(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  CommonStatRaiseUse(flow, holder, STAT_ATTACK);
}

// ---- the bell, the knot and the target

void HandlerShellBell(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  // Unlike the other hit reactions, the holder is the attacker here. Zero damage has to be refused
  // now, because Share would turn it into a heal of 1.
  if (Var(VAR_ATTACKER_ID) != holder || !OrdinaryHit() || Var(VAR_DAMAGE) == 0) return;
  auto *r = BattleHandler_Push<BtlEffRecoverHP>(flow, EFFCMD_RECOVER_HP, holder);
  if (!r) return;
  // Damage of 100 with a parameter of 8 heals 12, and damage of 5 heals 1.
  const u32 amount = Share((u32)Var(VAR_DAMAGE), item);
  // The field has 16 bits. Without the cap an amount of 70000 would wrap to 4464; with it the heal
  // is 65535.
  r->amount = (u16)(amount < 0xFFFF ? amount : 0xFFFF);
  r->target = holder;
  SetItemMessage(&r->message, MSG_HEALED, holder, item);
  BattleHandler_PopWork(flow, &r->header);
}

void HandlerDestinyKnot(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  const s32 attacker = Var(VAR_ATTACKER_ID);
  // The holder is the one who became infatuated, and the attacker is the one who caused it.
  // VREN_NONE is refused because there would be nobody to pass it back to.
  if (Var(VAR_DEFENDER_ID) != holder || Var(VAR_CONDITION_ID) != (s32)COND_ATTRACT || attacker == (s32)VREN_NONE) return;
  auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, holder);
  if (!r) return;
  r->condition = COND_ATTRACT;
  // The condition is tied to the holder, so the attacker's infatuation depends on this combatant.
  r->value = MakeConditionDependVosk(holder);
  r->target = (u8)attacker;
  // The standard text is switched off because the item's own message, set next, reports the
  // change.
  r->noStandardMessage = 1;
  SetMessage(&r->message, MSG_KNOT, (u32)attacker);
  BattleHandler_AddArg(&r->message, BattleEventItem_GetSubID(item));
  BattleHandler_PopWork(flow, &r->header);
}

// The AI's estimate still counts the immunity.
void HandlerRingTarget(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  // Outside a simulation the flag is rewritten to 1 when the holder is the defender. In any other
  // case the event's value is left as it was.
  if (!BtlServerFlow_IsSimulating(flow) && Var(VAR_DEFENDER_ID) == holder) BattleEventVar_RewriteValue(VAR_IGNORE_FLAG, 1);
}

// Taking the array by reference lets the compiler supply N, so the count follows the table when
// rows are added or removed.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersRockyHelmet[1] = {{0, HandlerRockyHelmet}};
// The layout string describes a row as a 32-bit event id followed by a handler pointer, and must
// match BattleEventHandlerRow.
QZ_ASSET(QZ_GAME_CODE, "btl_item_reaction_sHandlersRockyHelmet", sHandlersRockyHelmet, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersAirBalloon[3] = {
    {0, HandlerAirBalloonMemberIn}, {0, HandlerAirBalloonCheckFlying}, {0, HandlerAirBalloonDamageReaction}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_reaction_sHandlersAirBalloon", sHandlersAirBalloon, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRedCard[1] = {{0, HandlerRedCard}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_reaction_sHandlersRedCard", sHandlersRedCard, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersEjectButton[2] = {{0, HandlerEjectButtonReaction},
                                                                   {0, HandlerEjectButtonUse}};
// The reaction and the use belong together: the first only starts the use, and the second does the
// switching.
QZ_ASSET(QZ_GAME_CODE, "btl_item_reaction_sHandlersEjectButton", sHandlersEjectButton, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersAbsorbBulb[2] = {{0, HandlerAbsorbBulbDamageReaction},
                                                                  {0, HandlerAbsorbBulbUse}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_reaction_sHandlersAbsorbBulb", sHandlersAbsorbBulb, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersCellBattery[2] = {{0, HandlerCellBatteryDamageReaction},
                                                                   {0, HandlerCellBatteryUse}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_reaction_sHandlersCellBattery", sHandlersCellBattery, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersStickyBarb[2] = {{0, HandlerStickyBarbDamageReaction},
                                                                  {0, HandlerStickyBarbTurnCheck}};
// Both rows are needed: one passes the barb on, the other hurts whoever has it.
QZ_ASSET(QZ_GAME_CODE, "btl_item_reaction_sHandlersStickyBarb", sHandlersStickyBarb, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersShellBell[1] = {{0, HandlerShellBell}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_reaction_sHandlersShellBell", sHandlersShellBell, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDestinyKnot[1] = {{0, HandlerDestinyKnot}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_reaction_sHandlersDestinyKnot", sHandlersDestinyKnot, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRingTarget[1] = {{0, HandlerRingTarget}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_reaction_sHandlersRingTarget", sHandlersRingTarget, "u32,ptr")

const BattleEventHandlerRow *EventAddRockyHelmet(u32 *count) { return List(sHandlersRockyHelmet, count); }
// Returns a pointer to the static table, not a copy, and writes its length, 3 here, through count.
// The pointer is written without a test, so it must not be null.
const BattleEventHandlerRow *EventAddAirBalloon(u32 *count) { return List(sHandlersAirBalloon, count); }
const BattleEventHandlerRow *EventAddRedCard(u32 *count) { return List(sHandlersRedCard, count); }
const BattleEventHandlerRow *EventAddEjectButton(u32 *count) { return List(sHandlersEjectButton, count); }
const BattleEventHandlerRow *EventAddAbsorbBulb(u32 *count) { return List(sHandlersAbsorbBulb, count); }
const BattleEventHandlerRow *EventAddCellBattery(u32 *count) { return List(sHandlersCellBattery, count); }
const BattleEventHandlerRow *EventAddStickyBarb(u32 *count) { return List(sHandlersStickyBarb, count); }
const BattleEventHandlerRow *EventAddShellBell(u32 *count) { return List(sHandlersShellBell, count); }
const BattleEventHandlerRow *EventAddDestinyKnot(u32 *count) { return List(sHandlersDestinyKnot, count); }
const BattleEventHandlerRow *EventAddRingTarget(u32 *count) { return List(sHandlersRingTarget, count); }

} // namespace QZ_NS
