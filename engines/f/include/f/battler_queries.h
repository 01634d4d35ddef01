// What the battle rules ask of a battler: the ability and item in effect,
// who on the field has an ability, its status and small marks.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;

enum : u32 {
  ABILITY_LEVITATE = 26,
  ABILITY_VOVEREROD = 121,
  MEF_INGRAIN = 0x400,
  MEF_ABILITY_SUPPRESSED = 0x200000,
  MEF_ITEMS_BLOCKED = 0x4000000,
};

u8 Battler_Ability(BattleContext *ctx, u32 battler);
// The item the battler's rules see (none while its item is kept from it).
u16 Battler_HeldItem(BattleContext *ctx, u32 battler);
s32 Battler_HeldItemEffect(BattleContext *ctx, u32 battler);
s32 Battler_HeldItemPower(BattleContext *ctx, u32 battler, u32 mode);
// What Natural Gift takes from the item in effect; what Pluck finds in the
// raw item; what Fling throws (nothing under Embargo).
s32 Battler_NaturalGiftPower(BattleContext *ctx, u32 battler);
s32 Battler_NaturalGiftType(BattleContext *ctx, u32 battler);
s32 Battler_ItemPluckEffect(BattleContext *ctx, u32 battler);
s32 Battler_ItemFlingEffect(BattleContext *ctx, u32 battler);
s32 Battler_ItemFlingPower(BattleContext *ctx, u32 battler);
s32 BattleSystem_GetItemData(BattleContext *ctx, u32 item, u32 field);
u32 BattleSystem_CountAbility(BattleSystem *sys, BattleContext *ctx, u32 mode, u32 battler, u32 ability);
u32 Battler_StatusCondition(BattleContext *ctx, u32 battler);
u8 BattleSystem_CountAliveBattlers(BattleSystem *sys, BattleContext *ctx, u32 mode, u32 battler);
BOOL BattleSystem_AnyBattlersWithMoveEffect(BattleSystem *sys, BattleContext *ctx, u32 mask);
BOOL Battler_SubstituteWasHit(BattleContext *ctx, u32 battler);
BOOL BattleContext_MoveFailed(BattleContext *ctx, u32 battler);
u32 BattleSystem_NicknameTag(BattleContext *ctx, u32 battler);

}  // namespace QZ_NS
