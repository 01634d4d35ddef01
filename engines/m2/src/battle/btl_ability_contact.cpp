// Contact and hit reaction abilities: a status, damage, a type, a disabled
// move, the owner's ability or the attacker's item given back for a hit, a
// contact or a condition received, and damage in place of drained HP.
#include "m2/btl_ability_contact.h"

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
#include "m2/btl_move_common.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

enum : u32 {
  // Ids from 31 up stand for no battler; Vren turns them into null.
  VREN_NONE = 31,
  MSG_SET = 2,
  MOVE_FLAG_CONTACT = 0,
  CONTACT_CHANCE = 30,
  SEX_NONE = 2,
  TYPE_NONE = 17,
  MOVE_STRUGGLE = 165,
  ABILITY_MUMMY = 152,
  PRI_POISON_TOUCH = 4,
  MSG_POISON_TOUCH = 472,
  MSG_ROUGH_SKIN = 430,
  MSG_AFTERMATH = 402,
  MSG_MUMMY = 463,
  MSG_PICKPOCKET = 460,
  MSG_LIQUID_OOZE = 457,
  DAMAGE_FAIL_SEMI_INVULN = 1,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }

// Checks an id from an event variable before the lookup: negative ids and those from 31 up give
// null, which lets the handlers test one pointer instead of the range.
BattleVren *Vren(BtlServerFlow *flow, s32 id) {
  return id < 0 || id >= (s32)VREN_NONE ? nullptr : GetBattleVren(flow, (u32)id);
}

// Rounds down but never to 0: 100 over 8 gives 12, and 7 over 8 gives 1.
u32 Share(const BattleVren *v, u32 divisor) {
  const u32 amount = (u32)GetBattleVrenStat(v, BVAL_MAX_HP) / divisor;
  return amount ? amount : 1;
}

bool Contact(s32 move) { return getMoveFlag((u32)move, MOVE_FLAG_CONTACT); }

// The string is cleared and set up before the arguments are added, and they are added in the order
// given, which is the order the message has to expect. The message ids above all belong to set 2.
void SetMessage(BtlHandlerString *m, u32 id, std::initializer_list<u32> args) {
  BattleHandler_StrClear(m);
  BattleHandler_StrSetup(m, MSG_SET, id);
  for (u32 a : args) BattleHandler_AddArg(m, a);
}

// Marks a single command to show the ability. Handlers that need the pop-up around a command use
// PopupCommand twice instead, once to add and once to remove.
void Popup(BtlHandlerWorkHeader *h) { h->bits |= EFFCMD_FLAG_POPUP; }

// The pop-up's add or remove around a handler's commands.
void PopupCommand(BtlServerFlow *flow, u32 type, u8 owner) {
  BattleHandler_PopWork(flow, BattleHandler_PushWork(flow, type, owner));
}

// Shared by the Rough Skin and Aftermath handlers. The amount is a share of the target's maximum
// HP, not the owner's, and the message names the target. The target must not be null; both callers
// check it first.
void PushDamage(BtlServerFlow *flow, u8 owner, BattleVren *target, u32 divisor, u32 message, u8 options) {
  auto *r = BattleHandler_Push<BtlEffDamage>(flow, EFFCMD_DAMAGE, owner);
  if (!r) return;
  Popup(&r->header);
  r->amount = (u16)Share(target, divisor);
  r->target = GetVrenID(target);
  r->options = options;
  SetMessage(&r->message, message, {GetVrenID(target)});
  BattleHandler_PopWork(flow, &r->header);
}

// An owner that is the event's one of targets.
bool AmongTargets(u8 owner) {
  const s32 n = Var(VAR_TARGET_COUNT);
  // The target ids lie in consecutive variables from VAR_TARGET_ID_1, so a count of 2 reads that
  // one and the next. The limit of 6 keeps a larger count from reading variables beyond them.
  for (s32 i = 0; i < n && i < 6; i++)
    if (Var(VAR_TARGET_ID_1 + (u32)i) == owner) return true;
  return false;
}

// This handler and the next two differ just in the condition. CommonContactStatusAbility makes the
// tests for owner, substitute and contact and then rolls the 30 percent.
void HandlerStaticReaction(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonContactStatusAbility(flow, owner, COND_PARALYSIS, BtlCalc_MakeStatusCondition(COND_PARALYSIS), CONTACT_CHANCE);
}
void HandlerPoisonPointReaction(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonContactStatusAbility(flow, owner, COND_POISON, BtlCalc_MakeStatusCondition(COND_POISON), CONTACT_CHANCE);
}
void HandlerFlameBodyReaction(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonContactStatusAbility(flow, owner, COND_BURN, BtlCalc_MakeStatusCondition(COND_BURN), CONTACT_CHANCE);
}
// The status is drawn before the routine's own checks, on every hit.
void HandlerEffectSporeReaction(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_DEFENDER_ID) != owner || Var(VAR_SUBSTITUTE_HIT_FLAG)) return;
  const u32 r = BattleRandom(30);
  // A draw of 21 or more gives poison, 11 to 20 paralysis and 10 or less sleep. Over draws of 0 to
  // 29 that is 9, 10 and 11 cases, so the three are not equally likely. This only picks the
  // condition; whether it is inflicted depends on the separate 30 percent roll in
  // CommonContactStatusAbility.
  const u32 condition = r >= 21 ? COND_POISON : r >= 11 ? COND_PARALYSIS : COND_SLEEP;
  CommonContactStatusAbility(flow, owner, condition, BtlCalc_MakeStatusCondition(condition), CONTACT_CHANCE);
}
void HandlerCuteCharmReaction(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (BtlServerFlow_CheckMatchup(flow)) return;
  BattleVren *self = Vren(flow, owner);
  BattleVren *attacker = Vren(flow, Var(VAR_ATTACKER_ID));
  if (!self || !attacker) return;
  const s32 a = GetBattleVrenStat(self, BVAL_SEX), b = GetBattleVrenStat(attacker, BVAL_SEX);
  // Both battlers need a sex and the two must differ; otherwise nothing is rolled.
  if (a == (s32)SEX_NONE || b == (s32)SEX_NONE || a == b) return;
  u32 value = 0;
  // The value is built from the owner, not from the attacker who receives the condition, since the
  // owner is the one it is attracted to.
  BtlCalc_MakeDefaultCondition(COND_ATTRACT, self, &value);
  CommonContactStatusAbility(flow, owner, COND_ATTRACT, value, CONTACT_CHANCE);
}

// The reverse of the other contact abilities: the owner is the attacker, and the defender is the
// one poisoned. That is why it can't go through CommonContactStatusAbility, which requires the
// owner to be the defender.
void HandlerPoisonTouchReaction(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner || Var(VAR_SUBSTITUTE_HIT_FLAG) || Var(VAR_EFFECT_BLOCKED)) return;
  // The roll comes last, so a move without contact uses no random number.
  if (!Contact(Var(VAR_MOVE_ID)) || !AbilityEvent_RollEffectChance(flow, CONTACT_CHANCE)) return;
  auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, owner);
  if (!r) return;
  Popup(&r->header);
  r->condition = COND_POISON;
  r->value = BtlCalc_MakeStatusCondition(COND_POISON);
  r->target = (u8)Var(VAR_DEFENDER_ID);
  // Turns off the condition's usual message because the ability supplies its own below.
  r->noStandardMessage = 1;
  SetMessage(&r->message, MSG_POISON_TOUCH, {r->target});
  BattleHandler_PopWork(flow, &r->header);
}

// No chance is rolled: each contact costs the attacker an eighth of its maximum HP, 20 for a
// maximum of 160. An attacker that has already fainted is left out.
void HandlerRoughSkinReaction(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_DEFENDER_ID) != owner || Var(VAR_SUBSTITUTE_HIT_FLAG) || !Contact(Var(VAR_MOVE_ID))) return;
  BattleVren *attacker = Vren(flow, Var(VAR_ATTACKER_ID));
  if (!attacker || IsFainted(attacker)) return;
  PushDamage(flow, owner, attacker, 8, MSG_ROUGH_SKIN, 0);
}

void HandlerAftermathReaction(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_DEFENDER_ID) != owner || !Contact(Var(VAR_MOVE_ID))) return;
  BattleVren *self = Vren(flow, owner);
  BattleVren *attacker = Vren(flow, Var(VAR_ATTACKER_ID));
  // Here the owner must have fainted, where HandlerRoughSkinReaction has no such condition. The
  // share is also larger, a quarter of the attacker's maximum HP: 40 for a maximum of 160.
  if (!self || !attacker || !IsFainted(self)) return;
  PushDamage(flow, owner, attacker, 4, MSG_AFTERMATH, DAMAGE_FAIL_SEMI_INVULN);
}

// Unlike most reactions here it does not ask for contact; a damaging hit from a distance can set
// it off too.
void HandlerCursedBodyReaction(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_DEFENDER_ID) != owner || Var(VAR_SUBSTITUTE_HIT_FLAG) || BtlServerFlow_CheckMatchup(flow)) return;
  BattleVren *attacker = Vren(flow, Var(VAR_ATTACKER_ID));
  if (!attacker || CheckCondition(attacker, COND_DISABLE)) return;
  // Disables the move under VAR_ORG_MOVE_ID, not VAR_MOVE_ID. No move, Struggle and delayed
  // attacks are passed over.
  const s32 move = Var(VAR_ORG_MOVE_ID);
  if (move == 0 || move == (s32)MOVE_STRUGGLE || IsDelayedAttackMove((u32)move)) return;
  // Rolled after the tests above, so a move that can't be disabled uses no random number.
  if (!AbilityEvent_RollEffectChance(flow, CONTACT_CHANCE)) return;
  auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, owner);
  if (!r) return;
  Popup(&r->header);
  r->condition = COND_DISABLE;
  // The condition's value packs the number of turns with the move it applies to. An attacker that
  // has finished its action this turn gets 5 turns, one that has not gets 4.
  r->value = AddTurnCondition(GetTurnFlag(attacker, TURNFLAG_ACTION_DONE) ? 5 : 4, (u32)move);
  r->target = GetVrenID(attacker);
  BattleHandler_PopWork(flow, &r->header);
}

void HandlerMummyReaction(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_DEFENDER_ID) != owner || Var(VAR_SUBSTITUTE_HIT_FLAG) || BtlServerFlow_CheckMatchup(flow)) return;
  if (!Contact(Var(VAR_MOVE_ID))) return;
  BattleVren *attacker = Vren(flow, Var(VAR_ATTACKER_ID));
  // Compares the raw ability, and an attacker that already has Mummy is left alone, so no command
  // or message is queued for a change to the same ability.
  if (!attacker || GetBattleVrenStat(attacker, BVAL_ABILITY_RAW) == (s32)ABILITY_MUMMY) return;
  auto *r = BattleHandler_Push<BtlEffChangeAbility>(flow, EFFCMD_CHANGE_ABILITY, owner);
  if (!r) return;
  // No pop-up over an ally's ability changing.
  if (GetSideFromVrenID(GetVrenID(attacker)) != GetSideFromVrenID(owner)) Popup(&r->header);
  r->ability = ABILITY_MUMMY;
  r->target = GetVrenID(attacker);
  SetMessage(&r->message, MSG_MUMMY, {r->target});
  BattleHandler_PopWork(flow, &r->header);
}

void HandlerColorChangeHit(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // This event carries a list of targets instead of one defender, so the owner is looked up in it.
  if (!AmongTargets(owner) || BtlServerFlow_CheckMatchup(flow)) return;
  BattleVren *self = Vren(flow, owner);
  const s32 type = Var(VAR_MOVE_TYPE);
  // Typeless moves change nothing, nor does a type the owner already has as one of its types,
  // which would otherwise cost a dual-type owner its other type.
  if (!self || IsFainted(self) || type == (s32)TYPE_NONE || DoesVrenHaveType(self, (u32)type)) return;
  // The pop-up commands stand outside the block, so the removal follows the add even if the type
  // change could not be pushed.
  PopupCommand(flow, EFFCMD_ABILITY_POPUP_ADD, owner);
  if (auto *r = BattleHandler_Push<BtlEffChangeType>(flow, EFFCMD_CHANGE_TYPE, owner)) {
    // The new pair holds the move's type alone and replaces both of the owner's former types.
    r->typePair = VoskTypePair_MakeMonotype((u32)type);
    r->target = owner;
    BattleHandler_PopWork(flow, &r->header);
  }
  PopupCommand(flow, EFFCMD_ABILITY_POPUP_REMOVE, owner);
}

void HandlerPickpocketHit(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!AmongTargets(owner)) return;
  const s32 attackerId = Var(VAR_ATTACKER_ID);
  BattleVren *self = Vren(flow, owner);
  BattleVren *attacker = Vren(flow, attackerId);
  // Both lookups are tested before the attacker's id is narrowed to u8, so only an id in range
  // reaches the swap check.
  if (!self || !attacker || IsItemSwapBlocked(flow, owner, (u8)attackerId) || !Contact(Var(VAR_MOVE_ID))) return;
  const u16 item = GetBattleVrenHeldItem(attacker);
  // The effect is a swap, but it works as a theft because the owner must hold nothing and the
  // attacker must hold something. The item is read before the command is queued, so the message
  // can name it.
  if (GetBattleVrenHeldItem(self) != 0 || item == 0) return;
  auto *r = BattleHandler_Push<BtlEffSwapItem>(flow, EFFCMD_SWAP_ITEM, owner);
  if (!r) return;
  Popup(&r->header);
  r->partner = (u8)attackerId;
  SetMessage(&r->messages[0], MSG_PICKPOCKET, {(u32)attackerId, item});
  BattleHandler_PopWork(flow, &r->header);
}

void HandlerSynchronizeConfirmed(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_DEFENDER_ID) != owner) return;
  const u32 condition = (u32)Var(VAR_CONDITION_ID);
  // Only poison, paralysis and burn are passed back. Other conditions end here.
  if (condition != COND_POISON && condition != COND_PARALYSIS && condition != COND_BURN) return;
  const s32 causer = Var(VAR_ATTACKER_ID);
  BattleVren *self = Vren(flow, owner);
  // A condition with no causer, or one the owner gave itself, has nobody to return to.
  if (causer == (s32)VREN_NONE || causer == owner || !self || !Vren(flow, causer)) return;
  u32 value = (u32)Var(VAR_CONDITION_VALUE);
  // Bad poisoning keeps the value the owner received, so it is returned as bad poisoning. The
  // other cases get a newly made default value, so nothing of the owner's own value is carried
  // over.
  if (!Condition_IsBadlyPoisoned(value)) BtlCalc_MakeDefaultCondition(condition, self, &value);
  PopupCommand(flow, EFFCMD_ABILITY_POPUP_ADD, owner);
  if (auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, owner)) {
    r->condition = condition;
    r->value = value;
    r->target = (u8)causer;
    r->reportFailure = 1;
    BattleHandler_PopWork(flow, &r->header);
  }
  PopupCommand(flow, EFFCMD_ABILITY_POPUP_REMOVE, owner);
}

void HandlerLiquidOozeDrain(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_DEFENDER_ID) != owner) return;
  // Read before the next line sets the variable to 0. A drain of 40 then heals the attacker by 0
  // and the command below takes 40 HP from it.
  const u32 amount = (u16)Var(VAR_AMOUNT);
  // Done before the attacker is checked, so the healing is cancelled even when no damage can be
  // dealt in its place.
  BattleEventVar_RewriteValue(VAR_AMOUNT, 0);
  BattleVren *attacker = Vren(flow, Var(VAR_ATTACKER_ID));
  if (amount == 0 || !attacker) return;
  auto *r = BattleHandler_Push<BtlEffDamage>(flow, EFFCMD_DAMAGE, owner);
  if (!r) return;
  Popup(&r->header);
  r->amount = (u16)amount;
  r->target = GetVrenID(attacker);
  SetMessage(&r->message, MSG_LIQUID_OOZE, {r->target});
  BattleHandler_PopWork(flow, &r->header);
}
// A move that drains the owner to fainting still meets the ability when its
// drain amount is computed.
void HandlerLiquidOozeFainted(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  // Queues no effect itself. It only converts the item when the event is about the owner, so that
  // HandlerLiquidOozeDrain can still be reached.
  if (Var(VAR_VREN_ID) == owner) BattleEventItem_ConvertToIsolated(item);
}

// The row count N is taken from the array's type, so it can't differ from the table. With a
// priority of 0 the word is the plain count; otherwise count and priority are packed together, and
// the caller has to read the word accordingly.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *word, u32 priority = 0) {
  *word = priority ? numHandlersWithHandlerPri(priority, N) : (u32)N;
  return rows;
}

} // namespace

// The common path for a condition given to the attacker on contact. The handlers above supply the
// condition, its value and the chance. The roll follows the cheaper tests, so hits without contact
// or on a substitute use no random number here.
void CommonContactStatusAbility(BtlServerFlow *flow, u8 owner, u32 condition, u32 value, u32 percent) {
  if (Var(VAR_DEFENDER_ID) != owner || Var(VAR_SUBSTITUTE_HIT_FLAG) || !Contact(Var(VAR_MOVE_ID))) return;
  if (!AbilityEvent_RollEffectChance(flow, percent)) return;
  auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, owner);
  if (!r) return;
  Popup(&r->header);
  r->condition = condition;
  r->value = value;
  r->target = (u8)Var(VAR_ATTACKER_ID);
  BattleHandler_PopWork(flow, &r->header);
}

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersStatic[1] = {{0, HandlerStaticReaction}};
// The layout string describes a row, an event id and a handler, and has to stay in step with
// BattleEventHandlerRow. The tables have fixed sizes, so adding a handler also means raising the
// number in brackets.
QZ_ASSET(QZ_GAME_CODE, "btl_ability_contact_sHandlersStatic", sHandlersStatic, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPoisonPoint[1] = {{0, HandlerPoisonPointReaction}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_contact_sHandlersPoisonPoint", sHandlersPoisonPoint, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFlameBody[1] = {{0, HandlerFlameBodyReaction}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_contact_sHandlersFlameBody", sHandlersFlameBody, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersEffectSpore[1] = {{0, HandlerEffectSporeReaction}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_contact_sHandlersEffectSpore", sHandlersEffectSpore, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersCuteCharm[1] = {{0, HandlerCuteCharmReaction}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_contact_sHandlersCuteCharm", sHandlersCuteCharm, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPoisonTouch[1] = {{0, HandlerPoisonTouchReaction}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_contact_sHandlersPoisonTouch", sHandlersPoisonTouch, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRoughSkin[1] = {{0, HandlerRoughSkinReaction}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_contact_sHandlersRoughSkin", sHandlersRoughSkin, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersAftermath[1] = {{0, HandlerAftermathReaction}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_contact_sHandlersAftermath", sHandlersAftermath, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersCursedBody[1] = {{0, HandlerCursedBodyReaction}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_contact_sHandlersCursedBody", sHandlersCursedBody, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMummy[1] = {{0, HandlerMummyReaction}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_contact_sHandlersMummy", sHandlersMummy, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersColorChange[1] = {{0, HandlerColorChangeHit}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_contact_sHandlersColorChange", sHandlersColorChange, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPickpocket[1] = {{0, HandlerPickpocketHit}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_contact_sHandlersPickpocket", sHandlersPickpocket, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSynchronize[1] = {{0, HandlerSynchronizeConfirmed}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_contact_sHandlersSynchronize", sHandlersSynchronize, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersLiquidOoze[2] = {{0, HandlerLiquidOozeDrain},
                                                                   {0, HandlerLiquidOozeFainted}};
// The one table in this group with two rows: the drain itself and the fainting of the owner before
// it.
QZ_ASSET(QZ_GAME_CODE, "btl_ability_contact_sHandlersLiquidOoze", sHandlersLiquidOoze, "u32,ptr")

const BattleEventHandlerRow *HandlerStatic(u32 *word) { return List(sHandlersStatic, word); }
const BattleEventHandlerRow *HandlerPoisonPoint(u32 *word) { return List(sHandlersPoisonPoint, word); }
const BattleEventHandlerRow *HandlerFlameBody(u32 *word) { return List(sHandlersFlameBody, word); }
const BattleEventHandlerRow *HandlerEffectSpore(u32 *word) { return List(sHandlersEffectSpore, word); }
const BattleEventHandlerRow *HandlerCuteCharm(u32 *word) { return List(sHandlersCuteCharm, word); }
// The one accessor that passes a priority, so its word holds 4 packed with the count of 1 instead
// of the count alone.
const BattleEventHandlerRow *HandlerPoisonTouch(u32 *word) { return List(sHandlersPoisonTouch, word, PRI_POISON_TOUCH); }
const BattleEventHandlerRow *HandlerRoughSkin(u32 *word) { return List(sHandlersRoughSkin, word); }
const BattleEventHandlerRow *HandlerAftermath(u32 *word) { return List(sHandlersAftermath, word); }
const BattleEventHandlerRow *HandlerCursedBody(u32 *word) { return List(sHandlersCursedBody, word); }
const BattleEventHandlerRow *HandlerMummy(u32 *word) { return List(sHandlersMummy, word); }
const BattleEventHandlerRow *HandlerColorChange(u32 *word) { return List(sHandlersColorChange, word); }
const BattleEventHandlerRow *HandlerPickpocket(u32 *word) { return List(sHandlersPickpocket, word); }
const BattleEventHandlerRow *HandlerSynchronize(u32 *word) { return List(sHandlersSynchronize, word); }
// Writes a word of 2; the other accessors without a priority write 1.
const BattleEventHandlerRow *HandlerLiquidOoze(u32 *word) { return List(sHandlersLiquidOoze, word); }

} // namespace QZ_NS
