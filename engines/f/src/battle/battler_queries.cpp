// The battle rules' questions about a battler.
#include "f/battler_queries.h"

#include "f/battle_context.h"
#include "f/battle_system.h"
#include "f/item.h"

namespace QZ_NS {

namespace {

// Reads battler state from the battle context and turns it into the values the battle rules ask
// for, writing nothing to the context itself. Abilities and held items pass through the effects
// that cancel them, so callers get what counts now, not just what is stored. The ability count
// builds on Battler_Ability, and the item queries share one table lookup.
constexpr u32 kGravityTurns = 0x7000;
// Three bits starting at bit 51; the effect is on while any of them is set.
constexpr u64 kEmbargoTurns = 7ull << 51;

}  // namespace

// Gives 0 when the ability does not count. Suppression spares ABILITY_VOVEREROD, while Levitate is
// also lost under gravity or ingrain.
u8 Battler_Ability(BattleContext *ctx, u32 battler) {
  const BattleVren &v = ctx->battlers[battler];
  if ((v.moveEffectsMask & MEF_ABILITY_SUPPRESSED) && v.ability != ABILITY_VOVEREROD) return 0;
  if (v.ability == ABILITY_LEVITATE && ((ctx->fieldFlags & kGravityTurns) || (v.moveEffectsMask & MEF_INGRAIN)))
    return 0;
  return v.ability;
}

s32 BattleSystem_GetItemData(BattleContext *ctx, u32 item, u32 field) {
  return Item_Get(ItemTable_Index(ctx->ai.itemTable, Item_FileID((u16)item, 0)), field);
}

s32 Battler_HeldItemEffect(BattleContext *ctx, u32 battler) {
  return BattleSystem_GetItemData(ctx, Battler_HeldItem(ctx, battler), ITEM_PARAM_HOLD_EFFECT);
}

// Mode 0 asks Battler_HeldItem, 1 takes the stored item, and 2 does so unless embargo is on. Other
// modes look up item 0.
s32 Battler_HeldItemPower(BattleContext *ctx, u32 battler, u32 mode) {
  const BattleVren &v = ctx->battlers[battler];
  u32 item = 0;
  switch (mode) {
    case 0: item = Battler_HeldItem(ctx, battler); break;
    case 1: item = v.heldItem; break;
    case 2:
      if (v.moveEffects.bits & kEmbargoTurns) return 0;
      item = v.heldItem;
      break;
    default: break;
  }
  return BattleSystem_GetItemData(ctx, item, ITEM_PARAM_HOLD_EFFECT_PARAM);
}

// The mode decides what the number means: mostly a count, but mode 4 gives a bit mask (battlers 1
// and 3 give 10) and mode 7 the first other match plus one, or 0 for none.
u32 BattleSystem_CountAbility(BattleSystem *sys, BattleContext *ctx, u32 mode, u32 battler, u32 ability) {
  const u32 count = (u32)BattleSystem_GetMaxBattlers(sys);
  const u32 side = BattleSystem_GetBattlerSide(sys, battler);
  u32 result = 0;
  for (u32 b = 0; b < count; b++) {
    if (Battler_Ability(ctx, b) != ability) continue;
    const bool alive = ctx->battlers[b].curHP != 0;
    const bool own = BattleSystem_GetBattlerSide(sys, b) == side;
    switch (mode) {
      case 0: result += own; break;
      case 1: result += own && alive; break;
      case 2: result += !own; break;
      case 3: result += !own && alive; break;
      case 4: if (!own && alive) result |= 1u << b; break;
      case 5: result++; break;
      case 6: result += b != battler; break;
      case 7:
        if (b != battler) return b + 1;
        break;
      case 8: result += alive; break;
      case 9: result += b != battler && alive; break;
      default: return 0;
    }
  }
  return result;
}

// The first matching test wins, and bits 0x8 and 0x80 share the result 2.
u32 Battler_StatusCondition(BattleContext *ctx, u32 battler) {
  const u32 status = ctx->battlers[battler].status;
  if (status & 0x7) return 1;
  if (status & 0x8) return 2;
  if (status & 0x10) return 3;
  if (status & 0x20) return 4;
  if (status & 0x40) return 5;
  if (status & 0x80) return 2;
  return 0;
}

// Mode 0 counts both sides without the battler; mode 1 counts its side, itself included. With two
// living battlers a side they give 3 and 2.
u8 BattleSystem_CountAliveBattlers(BattleSystem *sys, BattleContext *ctx, u32 mode, u32 battler) {
  const u32 count = (u32)BattleSystem_GetMaxBattlers(sys);
  u8 result = 0;
  for (u32 b = 0; b < count; b++) {
    if (!ctx->battlers[b].curHP) continue;
    if (mode == 0 && b != battler) result++;
    if (mode == 1 && BattleSystem_GetBattlerSide(sys, b) == BattleSystem_GetBattlerSide(sys, battler)) result++;
  }
  return result;
}

BOOL BattleSystem_AnyBattlersWithMoveEffect(BattleSystem *sys, BattleContext *ctx, u32 mask) {
  const u32 count = (u32)BattleSystem_GetMaxBattlers(sys);
  // One shared bit is enough, and battlers with no HP count too.
  for (u32 b = 0; b < count; b++)
    if (ctx->battlers[b].moveEffectsMask & mask) return TRUE;
  return FALSE;
}

BOOL Battler_SubstituteWasHit(BattleContext *ctx, u32 battler) { return (ctx->actionInfo[battler][5] & 0x8) != 0; }

BOOL BattleContext_MoveFailed(BattleContext *ctx, u32 battler) { return (ctx->moveFailFlags[battler] & 0x1FF) != 0; }

u32 BattleSystem_NicknameTag(BattleContext *ctx, u32 battler) {
  // Battler 1 with party slot 2 gives 0x201.
  return (battler & 0xFF) | (u32)ctx->partySlot[battler] << 8;
}

}  // namespace QZ_NS
