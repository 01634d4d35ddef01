// Escape, trapping and replacement rules.
#include "f/battle_escape.h"

#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_message.h"
#include "f/battle_system.h"
#include "f/battler.h"
#include "f/battler_queries.h"
#include "f/item.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

// Answers the yes-or-no questions that decide whether a battler may leave the field, be blown
// away, lose its item or be replaced. Battler_IsTrappedMsg looks for whatever holds a battler and
// can describe it in a message, while Battler_CanEscape settles a run by item, battle type,
// ability or speed and does not ask about trapping itself. A run leaves its marks in the
// BattleContext: the reason in turnInfo, the count in escapeAttempts. Battler_CanEscape and
// BattleSystem_CanWhirlwind may draw a random number, so an extra call can shift later draws.
enum : u32 {
  kAbilityShadowTag = 23,
  kAbilityMagnetPull = 42,
  kAbilityRunAway = 50,
  kAbilityArenaTrap = 71,
  kHoldEscape = 63,
  kHoldGrounds = 106,
  kTypeFlying = 2,
  kTypeSteel = 8,
};

constexpr u32 kLeaveFreely = BT_LINK | BT_SAFARI | BT_FACILITY | BT_PARK;
// Masks over several bits, of which any one set is enough: 0x400E000 covers bits 13 to 15 and 26,
// 0x7000 bits 12 to 14.
constexpr u32 kVolatileHeld = 0x400E000u, kGravity = 0x7000;
constexpr u32 kKnockedOffShift = 23;
constexpr u32 kEscapedBy = 0x180, kEscapedByItem = 0x80, kEscapedByAbility = 0x100;
constexpr u32 kRecordFailedRun = 98;
constexpr u32 kTagNicknameAbility = 11, kMessageTrappedByAbility = 39, kMessageTrapped = 794;

bool HasType(BattleContext *ctx, u32 battler, u32 type) {
  return Battler_VrenType(ctx, battler, BVP_TYPE1) == type || Battler_VrenType(ctx, battler, BVP_TYPE2) == type;
}

// A living battler other than `battler` (of the other side when `foes`)
// whose ability is `ability`: the first by index, or none.
u32 Holder(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 ability, bool foes) {
  const u32 side = BattleSystem_GetBattlerSide(sys, battler);
  for (u32 b = 0; b < (u32)BattleSystem_GetMaxBattlers(sys); b++) {
    if (b == battler || !ctx->battlers[b].curHP || Battler_Ability(ctx, b) != ability) continue;
    if (foes && BattleSystem_GetBattlerSide(sys, b) == side) continue;
    return b;
  }
  return BATTLE_NO_BATTLER;
}

// Returns TRUE whatever happens, so callers can return it directly; a null message means that just
// the answer is wanted.
BOOL TrappedBy(BattleContext *ctx, BattleMessage *message, u32 holder, u32 ability) {
  if (message) {
    message->tagByte = kTagNicknameAbility;
    message->messageId = kMessageTrappedByAbility;
    message->args[0] = (s32)BattleSystem_NicknameTag(ctx, holder);
    message->args[1] = (s32)ability;
  }
  return TRUE;
}

}  // namespace

BOOL Battler_IsTrappedMsg(BattleSystem *sys, BattleContext *ctx, u32 battler, BattleMessage *message) {
  battler &= 3;
  if (Battler_HeldItemEffect(ctx, battler) == (s32)kHoldEscape || (BattleSystem_GetBattleType(sys) & kLeaveFreely) ||
      Battler_Ability(ctx, battler) == kAbilityRunAway)
    return FALSE;
  const u32 ability = Battler_Ability(ctx, battler);
  // A battler with this ability itself is not held by another's.
  if (ability != kAbilityShadowTag &&
      BattleSystem_CountAbility(sys, ctx, 9, battler, kAbilityShadowTag))
    return TrappedBy(ctx, message, Holder(sys, ctx, battler, kAbilityShadowTag, false), kAbilityShadowTag);
  if (BattleSystem_CountAbility(sys, ctx, 3, battler, kAbilityArenaTrap)) {
    // Being grounded overrides being aloft: a Flying type passes this test, but not while gravity
    // bits are set or it holds the grounding item.
    const bool grounded = (ctx->fieldFlags & kGravity) || Battler_HeldItemEffect(ctx, battler) == (s32)kHoldGrounds;
    const bool aloft = ability == ABILITY_LEVITATE || ((ctx->battlers[battler].moveEffects.bits >> 45) & 7) ||
                       HasType(ctx, battler, kTypeFlying);
    if (grounded || !aloft)
      return TrappedBy(ctx, message, Holder(sys, ctx, battler, kAbilityArenaTrap, true), kAbilityArenaTrap);
  }
  if (BattleSystem_CountAbility(sys, ctx, 3, battler, kAbilityMagnetPull) && HasType(ctx, battler, kTypeSteel))
    return TrappedBy(ctx, message, Holder(sys, ctx, battler, kAbilityMagnetPull, true), kAbilityMagnetPull);
  if ((ctx->battlers[battler].volatileStatus & kVolatileHeld) || (ctx->battlers[battler].moveEffectsMask & MEF_INGRAIN)) {
    if (message) {
      message->tagByte = 0;
      message->messageId = kMessageTrapped;
    }
    return TRUE;
  }
  return FALSE;
}

BOOL Battler_CanEscape(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  battler &= 3;
  u32 &turn = ctx->turnInfo[battler][0];
  if (Battler_HeldItemEffect(ctx, battler) == (s32)kHoldEscape) {
    // Both reason bits are cleared before one is set, so exactly one is left.
    turn = (turn & ~kEscapedBy) | kEscapedByItem;
    return TRUE;
  }
  if (BattleSystem_GetBattleType(sys) & kLeaveFreely) return TRUE;
  if (Battler_Ability(ctx, battler) == kAbilityRunAway) {
    turn = (turn & ~kEscapedBy) | kEscapedByAbility;
    return TRUE;
  }
  const u32 s = ctx->battlers[battler].speed, f = ctx->battlers[battler ^ 1].speed;
  BOOL escaped = TRUE;
  if (s < f) {
    // s < f, so f is not 0.
    const u8 odds = (u8)(s * 128 / f + ctx->escapeAttempts * 30u);
    // With speeds 50 and 100 and one earlier attempt, the odds are 64 + 30 = 94, so draws 0 to 93
    // escape.
    escaped = odds > BattleSystem_RandNext(sys) % 256;
    if (!escaped) BattleController_EmitIncrementRecord(sys, battler, 0, kRecordFailedRun);
  }
  // A contest of speed counts whether won or lost; the sure exits above return before this.
  ctx->escapeAttempts++;
  return escaped;
}

BOOL BattleSystem_CanWhirlwind(BattleSystem *sys, BattleContext *ctx) {
  const u32 a = ctx->battlers[ctx->attacker & 3].level, d = ctx->battlers[ctx->defender & 3].level;
  if (a >= d) return TRUE;
  const u32 r = BattleSystem_RandNext(sys) & 0xFF;
  // Levels 20 against 40 need r * 60 / 256 + 1 above 10, so r from 43 up succeeds: 213 draws of
  // 256.
  return r * (a + d) / 256 + 1 > d / 4;
}

BOOL BattleSystem_CanStealItem(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  battler &= 3;
  const u16 item = ctx->battlers[battler].heldItem;
  if (!item) return FALSE;
  const u32 side = BattleSystem_GetBattlerSide(sys, battler);
  // One bit a party slot from bit 23 on: slot 2 tests bit 25. The range check comes first, so a
  // battler with no slot makes no shift.
  if (ctx->partySlot[battler] < BATTLE_NO_SLOT &&
      ((ctx->sideTimers[side & 1] >> kKnockedOffShift) & (1u << ctx->partySlot[battler])))
    return FALSE;
  return !Item_IsMail(item);
}

BOOL BattleSystem_NotHoldingMail(BattleContext *ctx, u32 battler) { return !Item_IsMail(ctx->battlers[battler & 3].heldItem); }

BOOL BattleSystem_AnyReplacementVrens(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  battler &= 3;
  const u32 type = BattleSystem_GetBattleType(sys);
  const u32 a = ctx->partySlot[battler];
  u32 b = a;
  // The partner's slot is skipped too when both draw on one party. With two foes that does not
  // hold for the foes' side, so b stays equal to a there.
  if ((type & BT_DOUBLE) && !(type & BT_FOUR_PARTIES) &&
      !((type & BT_TWO_FOES) && BattleSystem_GetBattlerSide(sys, battler)))
    b = ctx->partySlot[BattleSystem_GetPartner(sys, battler) & 3];
  const u32 n = BattleSystem_GetPartyCount(sys, battler);
  for (u32 j = 0; j < n; j++) {
    if (j == a || j == b) continue;
    Voskel *z = BattleSystem_GetPartyVoskel(sys, battler, j);
    if (Voskel_GetValue(z, VOSKEL_VALUE_SPECIES, nullptr) && !Voskel_GetValue(z, VOSKEL_VALUE_IS_EGG, nullptr) &&
        Voskel_GetValue(z, VOSKEL_VALUE_CURRENT_HP, nullptr))
      return TRUE;
  }
  return FALSE;
}

}  // namespace QZ_NS
