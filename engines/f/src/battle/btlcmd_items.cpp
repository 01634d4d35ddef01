// The script commands of held items and abilities: which item exchanges a
// move may make (steal, swap, knock off, pluck, fling, recycle), the item
// and ability tests the scripts branch on, the on-hit triggers, and the
// items that keep a battler at 1 HP. The scripts move the items and print.
#include "base/machine_mem.h"

#include "f/battle_abilities.h"
#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_escape.h"
#include "f/battle_move_hit.h"
#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler.h"
#include "f/battler_queries.h"
#include "f/btlcmd_moves.h"
#include "f/btlcmd_util.h"
#include "f/voskel.h"

#include "host/asset.h"

namespace QZ_NS {

// What the gathering abilities find after a battle: the common finds'
// rising thresholds out of 100 and their items by level band and position,
// the two rare finds by band, and the honey's chance by band.
QZ_MACHDATA static u8 sCommonPickupRate[9];
QZ_ASSET(QZ_GAME_CODE, "btlcmd_items_sCommonPickupRate", sCommonPickupRate, "u8")
QZ_MACHDATA static u16 sCommonPickupItems[18];
// Eighteen entries cover the highest index PickedUp can form, band 9 plus position 8, which is 17.
// Neighbouring bands overlap, so changing an entry alters the finds of several bands.
QZ_ASSET(QZ_GAME_CODE, "btlcmd_items_sCommonPickupItems", sCommonPickupItems, "u16")
QZ_MACHDATA static u16 sRarePickupItems[11];
// Rare finds are read at band or band + 1, so band 9 reaches index 10, the last of the eleven
// entries.
QZ_ASSET(QZ_GAME_CODE, "btlcmd_items_sRarePickupItems", sRarePickupItems, "u16")
QZ_MACHDATA static u8 sHoneyGatherRate[10];
QZ_ASSET(QZ_GAME_CODE, "btlcmd_items_sHoneyGatherRate", sHoneyGatherRate, "u8")

namespace {

using namespace btlcmd;

constexpr u32 kAbilityStickyHold = 60, kAbilityMultitype = 121, kAbilityNaturalCure = 30;
constexpr u32 kItemUnstealable = 112;
constexpr s32 kHoldEffectChanceHoldOn = 65, kHoldEffectFullHPHoldOn = 103;
constexpr u64 kMoveFirstBerry = 1ull << 60, kQuickClaw = 1ull << 61;
// A side's timers hold one knocked-off mark per party slot from bit 23 up: slot 0 uses bit 23,
// slot 5 bit 28. BtlCmd_TryKnockOff sets them and KnockedOff reads them.
constexpr u32 kKnockedOffShift = 23;
constexpr u32 kMoveStatusHeldOn = 0x100;
constexpr u32 kMsgKnockedOff = 552, kMsgItemKept = 714;
constexpr u32 kNoPartySlot = 6;
constexpr u32 kAbilityPickup = 53, kAbilityHoneyGather = 118;
constexpr u32 kItemHoney = 94, kSpeciesEgg = 494, kLastBand = 9;

// Ten levels a band, 1-10 the first; a level past 100 would pass the last.
u32 LevelBand(u32 level) {
  // Levels 1 and 10 give band 0, 11 gives 1 and 100 gives 9. Level 0 is taken apart because the
  // unsigned subtraction would wrap to a huge band.
  const u32 band = level ? (level - 1) / 10 : 0;
  if (band <= kLastBand) return band;
  ErrorHandling_AssertFail();
  return kLastBand;
}

// One roll from 0 to 99 serves both tables. The first common threshold is tested before the rare
// check, so a roll of 98 or 99 that isn't under it takes a rare item on the first pass: 98 reads
// band + 1 and 99 reads band.
u16 PickedUp(BattleSystem *sys, u32 band) {
  const u32 r = BattleSystem_RandNext(sys) % 100;
  for (u32 i = 0; i < 9; i++) {
    if (r < sCommonPickupRate[i]) return sCommonPickupItems[band + i];
    if (r >= 98) return sRarePickupItems[band + (99 - r)];
  }
  // A roll below 98 that no threshold covers finds nothing, and the caller writes no item for 0.
  return 0;
}

u32 Side(BattleSystem *sys, u32 b) { return BattleSystem_GetBattlerSide(sys, b) & 1; }

// The mark goes by party slot and not by field position, so it stays with the party member when
// another one takes its place.
bool KnockedOff(BattleSystem *sys, BattleContext *ctx, u32 b) {
  return (ctx->sideTimers[Side(sys, b)] >> (kKnockedOffShift + ctx->partySlot[b])) & 1;
}

// Outside link and facility battles only the player's battlers take or
// trade items: the foes' moves leave them where they are.
bool ItemsFixed(BattleSystem *sys, BattleContext *ctx) {
  // Either battle type flag alone lifts the restriction, since the test asks for both to be clear.
  return Side(sys, ctx->attacker & 3) && !(BattleSystem_GetBattleType(sys) & (BT_LINK | BT_FACILITY));
}

// An empty-handed battler is not counted as keeping anything, so callers go on to their own test
// for a missing item.
bool Keeps(BattleContext *ctx, u32 d) {
  return ctx->battlers[d].heldItem && Battler_IgnorableAbility(ctx, ctx->attacker, d, kAbilityStickyHold) == 1;
}

// A trigger run from a script: its subscript in `scriptParam`, or the jump.
u32 Trigger(BattleSystem *sys, BattleContext *ctx, BOOL (*trigger)(BattleSystem *, BattleContext *, u32 *)) {
  // The jump operand has to be read before the trigger runs, so the script stands past the whole
  // command whichever way it ends.
  const s32 jump = FailJump(ctx);
  if (!trigger(sys, ctx, &ctx->scriptParam)) return Jumped(ctx, jump);
  return 0;
}

// Reads a battler and a variable and stores one field of its item's data.
u32 StoreItemData(BattleSystem *sys, BattleContext *ctx, u32 field) {
  // Operands come off the script in the order they are read, so the battler must be read before
  // the variable.
  BattleScript_Iter(ctx, 1);
  const u32 b = BattleScript_Battler(sys, ctx, (u32)BattleScript_Read(ctx)) & 3;
  u32 *var = BattleScript_VarAddress(sys, ctx, (u32)BattleScript_Read(ctx));
  const s32 value = BattleSystem_GetItemData(ctx, ctx->battlers[b].heldItem, field);
  // With no address for the variable the value is dropped, and the script goes on without a jump.
  if (var) *var = (u32)value;
  return 0;
}

}  // namespace

// `fail` is for a theft that can't take place, `held` for a target whose ability keeps the item.
// Returning 0 without a jump tells the script to carry on with the theft; no item moves here.
u32 BtlCmd_TryStealItem(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const s32 fail = BattleScript_Read(ctx), held = BattleScript_Read(ctx);
  const u32 a = ctx->attacker & 3, d = ctx->defender & 3;
  const BattleVren &av = ctx->battlers[a], &dv = ctx->battlers[d];
  if (ItemsFixed(sys, ctx) || KnockedOff(sys, ctx, a) || av.ability == kAbilityMultitype ||
      dv.ability == kAbilityMultitype || dv.heldItem == kItemUnstealable ||
      (dv.moveEffects.bits & (kMoveFirstBerry | kQuickClaw)))
    return Jumped(ctx, fail);
  // Tested before the attacker's own hand, so an attacker that already holds something still takes
  // the `held` jump against such a target.
  if (Keeps(ctx, d)) return Jumped(ctx, held);
  if (av.heldItem || !BattleSystem_CanStealItem(sys, ctx, d)) return Jumped(ctx, fail);
  return 0;
}

// One empty hand is enough for a swap, and just two empty hands fail. A knocked-off mark on either
// battler blocks it, while the steal command looks at the attacker's mark alone.
u32 BtlCmd_TrySwapItems(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const s32 fail = BattleScript_Read(ctx), held = BattleScript_Read(ctx);
  const u32 a = ctx->attacker & 3, d = ctx->defender & 3;
  if (ItemsFixed(sys, ctx) || KnockedOff(sys, ctx, a) || KnockedOff(sys, ctx, d) ||
      (!ctx->battlers[a].heldItem && !ctx->battlers[d].heldItem) || !BattleSystem_NotHoldingMail(ctx, a) ||
      !BattleSystem_NotHoldingMail(ctx, d))
    return Jumped(ctx, fail);
  // Keeps isn't used here because the ability must also stop a swap when its owner is empty-handed
  // and would merely receive an item.
  if (Battler_IgnorableAbility(ctx, a, d, kAbilityStickyHold) == 1) return Jumped(ctx, held);
  return 0;
}

u32 BtlCmd_TryKnockOff(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3, d = ctx->defender & 3;
  BattleVren &dv = ctx->battlers[d];
  // A kept item doesn't take the failure jump: the script goes on as after a success and finds the
  // other message in the buffer.
  if (Keeps(ctx, d)) {
    BtlCmd_BufferMessage(ctx, kMsgItemKept, 37,
                         {(s32)BattleSystem_NicknameTag(ctx, d), dv.ability, (s32)ctx->moveCurrent});
    return 0;
  }
  if (!dv.heldItem) return Jumped(ctx, jump);
  // The message names the item, so it has to be filled in before the item is cleared below.
  BtlCmd_BufferMessage(ctx, kMsgKnockedOff, 33,
                       {(s32)BattleSystem_NicknameTag(ctx, a), (s32)BattleSystem_NicknameTag(ctx, d), dv.heldItem});
  // recycleItem is left alone, so an item lost this way isn't offered to BtlCmd_TryRecycle, unlike
  // one taken by BtlCmd_RemoveItem.
  dv.heldItem = 0;
  // From now on this party member can't steal, nor take part in a swap on either side.
  ctx->sideTimers[Side(sys, d)] |= 1ull << (kKnockedOffShift + ctx->partySlot[d]);
  return 0;
}

// Mode 0 jumps for a battler that has the ability and HP left; mode 1 jumps for one that fails
// either condition, so a fallen owner counts as lacking it. Selector 0 asks about the whole field.
u32 BtlCmd_CheckIgnorableAbility(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 mode = (u32)BattleScript_Read(ctx), selector = (u32)BattleScript_Read(ctx);
  const u32 ability = (u32)BattleScript_Read(ctx);
  const s32 jump = BattleScript_Read(ctx);
  const auto counts = [&](u32 b) {
    return Battler_IgnorableAbility(ctx, ctx->attacker, b, ability) == 1 && ctx->battlers[b].curHP > 0;
  };
  // abilityBattler is written just when the jump is taken; otherwise it keeps its earlier value.
  const auto decide = [&](u32 b) {
    if (counts(b) != (mode == 0)) return false;
    ctx->abilityBattler = b;
    Jumped(ctx, jump);
    return true;
  };
  // Leaving after all four operands are read keeps the script aligned on the next command for an
  // unknown mode.
  if (mode > 1) return 0;
  if (selector) {
    decide(BattleScript_Battler(sys, ctx, selector) & 3);
    return 0;
  }
  const u32 count = (u32)BattleSystem_GetMaxBattlers(sys);
  // Stopping at the first match keeps the jump from being applied twice, and makes abilityBattler
  // the earliest match in speedOrder.
  for (u32 i = 0; i < count && i < BATTLERS_MAX; i++)
    if (decide(ctx->speedOrder[i] & 3)) break;
  return 0;
}

u32 BtlCmd_CheckItemHoldEffect(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 mode = (u32)BattleScript_Read(ctx);
  const u32 b = BattleScript_Battler(sys, ctx, (u32)BattleScript_Read(ctx)) & 3;
  const s32 effect = BattleScript_Read(ctx), jump = BattleScript_Read(ctx);
  const bool same = Battler_HeldItemEffect(ctx, b) == effect;
  // Mode 0 jumps on a matching effect; any other mode jumps on a different one.
  if (same == (mode == 0)) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_GetItemHoldEffect(BattleSystem *sys, BattleContext *ctx) { return StoreItemData(sys, ctx, 1); }

u32 BtlCmd_GetItemEffectParam(BattleSystem *sys, BattleContext *ctx) { return StoreItemData(sys, ctx, 2); }

// The operands are in the reverse order of the steal and swap commands: `held` comes first, then
// `fail`.
u32 BtlCmd_TryPluck(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const s32 held = BattleScript_Read(ctx), fail = BattleScript_Read(ctx);
  const u32 d = ctx->defender & 3;
  const BattleVren &dv = ctx->battlers[d];
  if (Keeps(ctx, d)) return Jumped(ctx, held);
  // The flag matters just while the defender holds something. BattleSystem_PluckBerry runs last,
  // after the refusals, and any result but 1 counts as failure.
  if ((dv.heldItem && (dv.moveEffects.bits & kMoveFirstBerry)) || BattleSystem_PluckBerry(sys, ctx, d) != 1)
    return Jumped(ctx, fail);
  return 0;
}

u32 BtlCmd_TryFling(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  if (BattleSystem_FlingItem(sys, ctx, ctx->attacker & 3) != 1) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_TriggerAbilityOnHit(BattleSystem *sys, BattleContext *ctx) {
  return Trigger(sys, ctx, BattleSystem_TriggerAbilityOnHit);
}

u32 BtlCmd_TriggerHeldItemOnHit(BattleSystem *sys, BattleContext *ctx) {
  return Trigger(sys, ctx, BattleSystem_TriggerHeldItemOnHit);
}

u32 BtlCmd_TriggerHeldItemOnPivotMove(BattleSystem *sys, BattleContext *ctx) {
  return Trigger(sys, ctx, BattleSystem_TriggerHeldItemOnPivotMove);
}

// The item is saved before the hand is emptied, and the party copy comes last so that it carries
// the empty hand. Run on an empty-handed battler, this overwrites the remembered item with 0.
u32 BtlCmd_RemoveItem(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = BattleScript_Battler(sys, ctx, (u32)BattleScript_Read(ctx)) & 3;
  ctx->recycleItem[b] = ctx->battlers[b].heldItem;
  ctx->battlers[b].heldItem = 0;
  BattleVren_CopyToParty(sys, ctx, b);
  return 0;
}

// The remembered item is taken out of its store, so a second try jumps until BtlCmd_RemoveItem has
// stored another. The item goes to scriptItem, not to the battler's hand.
u32 BtlCmd_TryRecycle(BattleSystem *, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3;
  ctx->scriptItem = ctx->recycleItem[a];
  ctx->recycleItem[a] = 0;
  if (!ctx->scriptItem) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_CheckHoldOnWith1HP(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = BattleScript_Battler(sys, ctx, (u32)BattleScript_Read(ctx)) & 3;
  const BattleVren &v = ctx->battlers[b];
  const s32 effect = Battler_HeldItemEffect(ctx, b);
  bool holds = false;
  // The item's power is a percentage: a power of 10 holds on for rolls 0 to 9. The roll is spent
  // even when the hit would not have been fatal.
  if (effect == kHoldEffectChanceHoldOn)
    holds = (s32)(BattleSystem_RandNext(sys) % 100) < Battler_HeldItemPower(ctx, b, 0);
  else if (effect == kHoldEffectFullHPHoldOn)
    holds = v.curHP == (s32)v.maxHP;
  // hpChange is negative for a loss. With 30 HP and a change of -50 the sum is -20, so the change
  // becomes 1 - 30 = -29 and 1 HP is left. A smaller hit passes unchanged.
  if (holds && v.curHP + ctx->hpChange <= 0) {
    ctx->hpChange = 1 - v.curHP;
    ctx->moveStatus |= kMoveStatusHeldOn;
  }
  return 0;
}

// Going on without a jump means the status is to be cured. The jump covers a fallen battler, one
// with no party slot, and one whose ability does nothing about its status.
u32 BtlCmd_TryRestoreStatusOnSwitch(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = BattleScript_Battler(sys, ctx, (u32)BattleScript_Read(ctx)) & 3;
  const s32 jump = BattleScript_Read(ctx);
  const BattleVren &v = ctx->battlers[b];
  if (v.curHP <= 0 || ctx->partySlot[b] == kNoPartySlot) return Jumped(ctx, jump);
  if (v.ability == kAbilityNaturalCure) return 0;
  // Here the ability and status come from the party record, while the test above used the
  // battler's ability in battle.
  Voskel *z = BattleSystem_GetPartyVoskel(sys, b, ctx->partySlot[b]);
  if (z && Ability_ForbidsStatus(ctx, Voskel_GetValue(z, VOSKEL_VALUE_ABILITY, nullptr),
                                 Voskel_GetValue(z, VOSKEL_VALUE_STATUS, nullptr)))
    return 0;
  return Jumped(ctx, jump);
}

u32 BtlCmd_GenerateEndOfBattleItem(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 count = BattleSystem_GetPartyCount(sys, 0);
  for (u32 slot = 0; slot < count; slot++) {
    Voskel *z = BattleSystem_GetPartyVoskel(sys, 0, slot);
    const u32 species = Voskel_GetValue(z, VOSKEL_VALUE_SPECIES_OR_EGG, nullptr);
    // Members already holding an item are passed over, so a find can't replace what they carry.
    // Empty records and eggs are skipped before any roll is made.
    if (!species || species == kSpeciesEgg || Voskel_GetValue(z, VOSKEL_VALUE_HELD_ITEM, nullptr)) continue;
    const u32 ability = Voskel_GetValue(z, VOSKEL_VALUE_ABILITY, nullptr);
    const u32 band = LevelBand(Voskel_GetValue(z, VOSKEL_VALUE_LEVEL, nullptr));
    u32 item = 0;
    // Random numbers are drawn just for members with one of the two abilities: one chance in ten
    // for the first, the band's percentage for the second.
    if (ability == kAbilityPickup && BattleSystem_RandNext(sys) % 10 == 0)
      item = PickedUp(sys, band);
    else if (ability == kAbilityHoneyGather && BattleSystem_RandNext(sys) % 100 < sHoneyGatherRate[band])
      item = kItemHoney;
    if (item) Voskel_SetValue(z, VOSKEL_VALUE_HELD_ITEM, &item);
  }
  return 0;
}

}  // namespace QZ_NS
