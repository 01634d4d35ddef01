// Turn-end, switch-out and held-item abilities: cures, damage to sleeping
// opponents and items found again at the turn's end, healing on poison
// damage, a cure or HP on leaving the field, Truant's every other move, and
// Sticky Hold keeping the held item.
#include "m2/btl_ability_turnend.h"

#include <initializer_list>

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

// Each handler here answers one battle event for one creature, the owner, and leaves at once when
// the event concerns someone else. What it does goes out in two ways: it rewrites an event
// variable, such as the damage or the failure cause, or it pushes an effect command, fills it and
// pops it. Truant and Sticky Hold also carry flags from one event to a later one in the work slots
// of their BattleEventItem. The functions at the end give out each ability's handler table and its
// row count.
enum : u32 {
  VREN_NONE = 31,
  MSG_SET = 2,
  MSG_BAD_DREAMS = 484,
  MSG_HARVEST = 475,
  MSG_PICKUP = 490,
  MSG_TRUANT = 445,
  MSG_STICKY_HOLD_MOVE = 210,
  MSG_STICKY_HOLD_ITEM = 493,
  CURE_ANY_STATUS = 36,
  WEATHER_SUN = 1,
  FAIL_CAUSE_ABILITY = 19,
  ACTION_SKIPPED = 7,
  MOVE_TRICK = 271,
  MOVE_SWITCHEROO = 415,
  POS_KIND_OPPONENTS = 1,
  POS_KIND_OTHERS = 2,
  POS_KIND_PARTNERS = 4,
  WORK_TRUANT_LOAF = 0,
  WORK_TRUANT_FAILED = 1,
  WORK_STICKY_FAILED = 0,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
s32 Work(BattleEventItem *item, u32 i) { return BattleEventItem_GetWorkValue(item, i); }
void SetWork(BattleEventItem *item, u32 i, s32 v) { BattleEventItem_SetWorkValue(item, i, v); }

u32 MaxHP(const BattleVren *v) { return (u32)GetBattleVrenStat(v, BVAL_MAX_HP); }
// Integer division with a floor of 1, so even the smallest creature is healed or hurt: 100 max HP
// over 8 gives 12, while 7 over 8 gives 0 and is raised to 1.
u32 Share(const BattleVren *v, u32 divisor) {
  const u32 amount = MaxHP(v) / divisor;
  return amount ? amount : 1;
}
bool HasStatus(const BattleVren *v) { return GetBattleVrenStatus(v) != STATUS_NONE; }

// The owner as VAR_VREN_ID, or none.
BattleVren *Owner(BtlServerFlow *flow, u8 owner) {
  // Null means either that the event is about another creature or that the lookup found none;
  // callers test just this one result for both.
  return Var(VAR_VREN_ID) == owner ? GetBattleVren(flow, owner) : nullptr;
}

// Arguments are added one after another in list order, so the string is cleared and its id set
// before the first goes in. The order must match what the message expects.
void SetMessage(BtlHandlerString *m, u32 id, std::initializer_list<u32> args) {
  BattleHandler_StrClear(m);
  BattleHandler_StrSetup(m, MSG_SET, id);
  for (u32 a : args) BattleHandler_AddArg(m, a);
}

// Pushes a command with no fields to fill and pops it straight away. Bad Dreams uses a pair of
// these to open and close a pop-up around several commands.
void PopupCommand(BtlServerFlow *flow, u32 type, u8 owner) {
  BattleHandler_PopWork(flow, BattleHandler_PushWork(flow, type, owner));
}

void PushMessage(BtlServerFlow *flow, u8 owner, u32 id, std::initializer_list<u32> args) {
  // The push can give null, and then the message is dropped. Otherwise the command must be
  // complete before PopWork gets it.
  auto *r = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner);
  if (!r) return;
  r->header.bits |= EFFCMD_FLAG_POPUP;
  SetMessage(&r->message, id, args);
  BattleHandler_PopWork(flow, &r->header);
}

// The standard cure of whatever major status the creature has.
void PushCure(BtlServerFlow *flow, u8 owner, u8 target) {
  auto *r = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, owner);
  if (!r) return;
  // The cure comes with the owner's pop-up and carries the user-alive flag; Natural Cure builds
  // its own command because it sets neither.
  r->header.bits |= EFFCMD_FLAG_POPUP | EFFCMD_FLAG_USER_ALIVE;
  r->code = CURE_ANY_STATUS;
  // The cured creature can differ from the owner: Shed Skin passes the owner twice, Healer passes
  // a partner.
  r->ids[0] = target;
  r->count = 1;
  BattleHandler_PopWork(flow, &r->header);
}

u32 Group(BtlServerFlow *flow, u8 owner, u32 kind, u8 *out) {
  // The selector packs the kind above the low byte and the owner's battle position into it: kind 2
  // at position 3 gives 0x203. The out array needs room for BTL_POSITIONS ids, as the callers give
  // it.
  return HandlerGetAlivePartyCount(flow, kind << 8 | BtlServerFlow_GetVrenBattlePos(flow, owner), out);
}

void HandlerShedSkinTurn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  BattleVren *v = Owner(flow, owner);
  // A healthy creature makes no roll.
  if (v && HasStatus(v) && AbilityEvent_RollEffectChance(flow, 33)) PushCure(flow, owner, owner);
}

void HandlerPoisonHealDamage(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  BattleVren *v = Owner(flow, owner);
  // Damage from any condition other than COND_POISON goes through unchanged.
  if (!v || Var(VAR_CONDITION_ID) != (s32)COND_POISON) return;
  // The damage is zeroed before the heal is pushed, so the poison does no harm even if no command
  // can be had.
  BattleEventVar_RewriteValue(VAR_DAMAGE, 0);
  auto *r = BattleHandler_Push<BtlEffRecoverHP>(flow, EFFCMD_RECOVER_HP, owner);
  if (!r) return;
  r->header.bits |= EFFCMD_FLAG_POPUP;
  // An eighth of max HP, at least 1: 160 gives 20.
  r->amount = (u16)Share(v, 8);
  r->target = owner;
  BattleHandler_PopWork(flow, &r->header);
}

// One pop-up around every sleeping opponent's damage.
void HandlerBadDreamsTurn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Owner(flow, owner)) return;
  u8 ids[BTL_POSITIONS];
  const u32 n = Group(flow, owner, POS_KIND_OPPONENTS, ids);
  // Remembers whether the pop-up was opened, so that it opens at the first sleeper, closes once
  // after the last, and never shows when nobody sleeps.
  bool any = false;
  for (u32 i = 0; i < n && i < BTL_POSITIONS; i++) {
    BattleVren *v = GetBattleVren(flow, ids[i]);
    if (!v || !CheckCondition(v, COND_SLEEP)) continue;
    if (!any) PopupCommand(flow, EFFCMD_ABILITY_POPUP_ADD, owner);
    any = true;
    auto *r = BattleHandler_Push<BtlEffDamage>(flow, EFFCMD_DAMAGE, owner);
    // A failed push skips only this opponent. The loop goes on, so the pop-up already opened still
    // gets its closing command below.
    if (!r) continue;
    // The share is of the sleeper's own max HP, not the owner's.
    r->amount = (u16)Share(v, 8);
    r->target = ids[i];
    SetMessage(&r->message, MSG_BAD_DREAMS, {ids[i]});
    BattleHandler_PopWork(flow, &r->header);
  }
  if (any) PopupCommand(flow, EFFCMD_ABILITY_POPUP_REMOVE, owner);
}

void HandlerHarvestTurn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  BattleVren *v = Owner(flow, owner);
  if (!v) return;
  const u16 item = GetConsumedItem(v);
  // The last consumed item must be a berry and the owner's hands empty, or the command would
  // replace an item it holds.
  if (item == 0 || !QVL_ItemIsBerry(item) || GetBattleVrenHeldItem(v) != 0) return;
  // In sun the first test settles it and no roll is made; in other weather the berry comes back
  // only if the roll with 50 succeeds.
  if (GetWeather(flow) != WEATHER_SUN && !AbilityEvent_RollEffectChance(flow, 50)) return;
  auto *r = BattleHandler_Push<BtlEffSetItem>(flow, EFFCMD_SET_ITEM, owner);
  if (!r) return;
  r->header.bits |= EFFCMD_FLAG_POPUP;
  r->item = item;
  r->target = owner;
  // The berry comes from the owner's own consumed record, so the target's record is the one
  // flagged for clearing. Pickup flags the other creature's instead.
  r->clearTargetConsumed = 1;
  SetMessage(&r->message, MSG_HARVEST, {owner, item});
  BattleHandler_PopWork(flow, &r->header);
}

void HandlerPickupTurn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  BattleVren *v = Owner(flow, owner);
  if (!v || GetBattleVrenHeldItem(v) != 0) return;
  // The id list lives in work memory asked of the flow, not on the stack as in the other handlers,
  // and can be null.
  u8 *ids = static_cast<u8 *>(BtlServerFlow_GetHandlerWork(flow, BTL_POSITIONS));
  if (!ids) return;
  const u32 n = Group(flow, owner, POS_KIND_OTHERS, ids);
  u32 count = 0;
  for (u32 i = 0; i < n && i < BTL_POSITIONS; i++) {
    BattleVren *other = GetBattleVren(flow, ids[i]);
    // Candidates are packed to the front of the same array. This is sound because count never
    // passes i: with ids 3, 5, 2 where only 5 and 2 used up an item, the array becomes 5, 2, 2 and
    // count is 2. The turn flag limits the choice to items consumed this turn.
    if (other && GetTurnFlag(other, TURNFLAG_ITEM_CONSUMED) && GetConsumedItem(other) != 0) ids[count++] = ids[i];
  }
  // Nobody to pick from: nothing picked.
  if (count == 0) return;
  // A lone candidate is taken without calling BattleRandom, so no random number is drawn. Adding a
  // draw here would shift the later ones.
  const u8 from = ids[count == 1 ? 0 : BattleRandom(count)];
  const u16 item = GetConsumedItem(GetBattleVren(flow, from));
  if (item == 0) return;
  auto *r = BattleHandler_Push<BtlEffSetItem>(flow, EFFCMD_SET_ITEM, owner);
  if (!r) return;
  r->header.bits |= EFFCMD_FLAG_POPUP;
  r->item = item;
  r->target = owner;
  r->clearOtherConsumed = 1;
  // Names the creature whose consumed record clearOtherConsumed refers to; both must be set
  // together.
  r->other = from;
  SetMessage(&r->message, MSG_PICKUP, {owner, item});
  BattleHandler_PopWork(flow, &r->header);
}

void HandlerHealerTurn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Owner(flow, owner)) return;
  u8 ids[BTL_POSITIONS];
  const u32 n = Group(flow, owner, POS_KIND_PARTNERS, ids);
  for (u32 i = 0; i < n && i < BTL_POSITIONS; i++) {
    BattleVren *v = GetBattleVren(flow, ids[i]);
    // The owner is passed over even if the group lists it, and healthy partners cause no roll.
    if (ids[i] == owner || !v || !HasStatus(v)) continue;
    // Each ailing partner gets a roll of its own, so one turn can cure several or none.
    if (AbilityEvent_RollEffectChance(flow, 30)) PushCure(flow, owner, ids[i]);
  }
}

// Its own empty message: the cure is silent.
void HandlerNaturalCureOut(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Owner(flow, owner)) return;
  auto *r = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, owner);
  if (!r) return;
  // Unlike PushCure this asks for no pop-up, and it is pushed without first checking that the
  // owner has a status.
  r->code = CURE_ANY_STATUS;
  r->ids[0] = owner;
  r->count = 1;
  r->ownMessage = 1;
  BattleHandler_StrClear(&r->message);
  BattleHandler_PopWork(flow, &r->header);
}

void HandlerRegeneratorOut(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  BattleVren *v = Owner(flow, owner);
  // A fainted owner gets nothing, so leaving the field can't bring its HP back above zero.
  if (!v || IsFainted(v)) return;
  const u32 hp = (u32)GetBattleVrenStat(v, BVAL_HP), max = MaxHP(v);
  // Besides skipping a full creature, this keeps the unsigned max - hp below from wrapping round.
  if (hp >= max) return;
  const u32 third = Share(v, 3);
  auto *r = BattleHandler_Push<BtlEffChangeHP>(flow, EFFCMD_CHANGE_HP, owner);
  if (!r) return;
  r->count = 1;
  r->ids[0] = owner;
  // The gain is a third of max HP, cut to what is missing. With max 100 the third is 33: at 40 HP
  // the owner gets 33, at 90 only the missing 10.
  r->amounts[0] = (s32)(max - hp < third ? max - hp : third);
  r->noGaugeUpdate = 1;
  r->noItemReaction = 0;
  BattleHandler_PopWork(flow, &r->header);
}

// Act, loaf, act.
void HandlerTruantCheck(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  // The loaf flag says whether this move is the one to lose. Starting from 0, the first check sets
  // it and lets the move go, the second fails the move and clears it, the third is like the first.
  if (Work(item, WORK_TRUANT_LOAF) == 1) {
    // The result of the rewrite is kept, not a plain 1, so HandlerTruantFailed speaks only if this
    // ability's cause was really written.
    SetWork(item, WORK_TRUANT_FAILED, BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_CAUSE_ABILITY));
    SetWork(item, WORK_TRUANT_LOAF, 0);
  } else {
    SetWork(item, WORK_TRUANT_LOAF, 1);
  }
}
void HandlerTruantGet(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  BattleVren *v = Owner(flow, owner);
  // If the ability arrives after the owner has started its action this turn, that action counts as
  // the active one and the next check makes it loaf.
  if (v && GetTurnFlag(v, TURNFLAG_ACTION_STARTED)) SetWork(item, WORK_TRUANT_LOAF, 1);
}
void HandlerTruantFailed(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // The flag is set only by HandlerTruantCheck, so a move that fails for another reason brings no
  // Truant message.
  if (Var(VAR_VREN_ID) != owner || !Work(item, WORK_TRUANT_FAILED)) return;
  PushMessage(flow, owner, MSG_TRUANT, {owner});
  // Cleared once shown, or the next failure would repeat the message.
  SetWork(item, WORK_TRUANT_FAILED, 0);
}
void HandlerTruantEndAction(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  // A skipped action counts as the rest, so the owner may act at the next check.
  if (Var(VAR_VREN_ID) == owner && Var(VAR_ACTION) == (s32)ACTION_SKIPPED) SetWork(item, WORK_TRUANT_LOAF, 0);
}

void HandlerStickyHoldNoEffect(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  const s32 move = Var(VAR_MOVE_ID);
  if (Var(VAR_DEFENDER_ID) != owner || (move != (s32)MOVE_TRICK && move != (s32)MOVE_SWITCHEROO)) return;
  // The message depends on the rewrite taking hold, so nothing is announced when the flag could
  // not be set.
  if (BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1)) PushMessage(flow, owner, MSG_STICKY_HOLD_MOVE, {owner});
}
void HandlerStickyHoldItemSet(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  // Item id 0 means the held item is being taken away; setting any other item is let through. The
  // outcome is stored for HandlerStickyHoldReaction, which shows the message.
  if (Var(VAR_VREN_ID) == owner && Var(VAR_ITEM_ID) == 0)
    SetWork(item, WORK_STICKY_FAILED, BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1));
}
void HandlerStickyHoldReaction(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // Needs the flag left by HandlerStickyHoldItemSet, and clears it after the message so that one
  // blocked removal is told once.
  if (Var(VAR_VREN_ID) != owner || !Work(item, WORK_STICKY_FAILED)) return;
  PushMessage(flow, owner, MSG_STICKY_HOLD_ITEM, {owner});
  SetWork(item, WORK_STICKY_FAILED, 0);
}

// N is deduced from the array, so the reported row count follows the table when rows are added:
// Truant's gives 4.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *word) {
  *word = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersShedSkin[1] = {{0, HandlerShedSkinTurn}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_turnend_sHandlersShedSkin", sHandlersShedSkin, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPoisonHeal[1] = {{0, HandlerPoisonHealDamage}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_turnend_sHandlersPoisonHeal", sHandlersPoisonHeal, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersBadDreams[1] = {{0, HandlerBadDreamsTurn}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_turnend_sHandlersBadDreams", sHandlersBadDreams, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersHarvest[1] = {{0, HandlerHarvestTurn}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_turnend_sHandlersHarvest", sHandlersHarvest, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPickup[1] = {{0, HandlerPickupTurn}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_turnend_sHandlersPickup", sHandlersPickup, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersHealer[1] = {{0, HandlerHealerTurn}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_turnend_sHandlersHealer", sHandlersHealer, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersNaturalCure[1] = {{0, HandlerNaturalCureOut}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_turnend_sHandlersNaturalCure", sHandlersNaturalCure, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRegenerator[1] = {{0, HandlerRegeneratorOut}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_turnend_sHandlersRegenerator", sHandlersRegenerator, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersTruant[4] = {
    {0, HandlerTruantCheck}, {0, HandlerTruantGet}, {0, HandlerTruantFailed}, {0, HandlerTruantEndAction}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_turnend_sHandlersTruant", sHandlersTruant, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersStickyHold[3] = {
    {0, HandlerStickyHoldNoEffect}, {0, HandlerStickyHoldItemSet}, {0, HandlerStickyHoldReaction}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_turnend_sHandlersStickyHold", sHandlersStickyHold, "u32,ptr")

const BattleEventHandlerRow *HandlerShedSkin(u32 *word) { return List(sHandlersShedSkin, word); }
const BattleEventHandlerRow *HandlerPoisonHeal(u32 *word) { return List(sHandlersPoisonHeal, word); }
const BattleEventHandlerRow *HandlerBadDreams(u32 *word) { return List(sHandlersBadDreams, word); }
const BattleEventHandlerRow *HandlerHarvest(u32 *word) { return List(sHandlersHarvest, word); }
const BattleEventHandlerRow *HandlerPickup(u32 *word) { return List(sHandlersPickup, word); }
const BattleEventHandlerRow *HandlerHealer(u32 *word) { return List(sHandlersHealer, word); }
const BattleEventHandlerRow *HandlerNaturalCure(u32 *word) { return List(sHandlersNaturalCure, word); }
const BattleEventHandlerRow *HandlerRegenerator(u32 *word) { return List(sHandlersRegenerator, word); }
// The four handlers talk to each other through the work slots of the item they are given, so they
// must be run with the same BattleEventItem.
const BattleEventHandlerRow *HandlerTruant(u32 *word) { return List(sHandlersTruant, word); }
const BattleEventHandlerRow *HandlerStickyHold(u32 *word) { return List(sHandlersStickyHold, word); }

} // namespace QZ_NS
