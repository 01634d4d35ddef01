// The held item and ability commands run by the script machine in a
// battle started from the field: who may steal or knock off an item, the
// recycled item, and the ability test over the speed order.
#include <tuple>
#include <utility>
#include <vector>

#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/voskel.h"
#include "fkit.h"

#include "btlcmd_fixture.h"

using namespace QZ_NS;
using ftest::Script;

namespace f_btlcmd_items_test {

constexpr u16 kItem = 17;

class ItemCommands : public ftest::CommandTest {};

// Stealing: a foe never steals outside a link, nor a battler whose own slot
// lost its item; a sticking ability takes the second jump; an empty-handed
// player's battler goes on.
TEST_F(ItemCommands, StealingFollowsWhoAsksAndWhatWasKnockedOff) {
  Commands(Marked(Script().Op("TryStealItem", {"a", "b"})));
  struct Case {
    u32 attacker, ability, knockedOwn;
    u16 attackerItem;
    u32 marker;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 1},   // the foe's battler
      {0, 0, 1, 0, 1},   // the attacker's own slot was knocked off
      {0, 60, 0, 0, 2},  // the item sticks
      {0, 0, 0, kItem, 1},
      {0, 0, 0, 0, 4},
  };
  std::vector<u32> seen;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const BattleVren kept[2] = {ctx->battlers[0], ctx->battlers[1]};
    for (const Case &c : cases) {
      ctx->battlers[0] = kept[0], ctx->battlers[1] = kept[1];
      const u32 a = c.attacker, d = a ^ 1;
      ctx->attacker = a, ctx->defender = d;
      ctx->battlers[d].heldItem = kItem, ctx->battlers[d].ability = (u8)c.ability;
      ctx->battlers[a].heldItem = c.attackerItem, ctx->battlers[a].ability = 0;
      ctx->battlers[d].moveEffects.bits = 0;
      const u32 side = BattleSystem_GetBattlerSide(sys, a) & 1;
      ctx->sideTimers[0] = ctx->sideTimers[1] = 0;
      if (c.knockedOwn) ctx->sideTimers[side] = 1ull << (23 + ctx->partySlot[a]);
      seen.push_back(Run(sys, ctx));
    }
    ctx->battlers[0] = kept[0], ctx->battlers[1] = kept[1];
    ctx->sideTimers[0] = ctx->sideTimers[1] = 0;
  });
  EXPECT_EQ(seen, (std::vector<u32>{1, 1, 2, 1, 4}));
}

// Knock Off: the item goes and its slot is marked; a sticking ability keeps
// it with its own message and still goes on; no item jumps.
TEST_F(ItemCommands, KnockOffMarksTheSlotOrTellsWhyTheItemStayed) {
  Commands(Marked(Script().Op("TryKnockOff", {"a"})));
  struct Case {
    u16 item;
    u32 ability;
    u32 marker, message;
    u16 itemAfter;
    bool marked;
  };
  const Case cases[] = {{kItem, 0, 4, 552, 0, true}, {kItem, 60, 4, 714, kItem, false}, {0, 0, 1, 0, 0, false}};
  std::vector<std::tuple<u32, u32, u16, bool>> seen;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const BattleVren kept = ctx->battlers[1];
    const u32 side = BattleSystem_GetBattlerSide(sys, 1) & 1;
    for (const Case &c : cases) {
      ctx->attacker = 0, ctx->defender = 1, ctx->message = BattleMessage{};
      ctx->battlers[1].heldItem = c.item, ctx->battlers[1].ability = (u8)c.ability;
      ctx->sideTimers[side] = 0;
      const u32 marker = Run(sys, ctx);
      const bool marked = (ctx->sideTimers[side] >> (23 + ctx->partySlot[1])) & 1;
      seen.emplace_back(marker, ctx->message.messageId, ctx->battlers[1].heldItem, marked);
    }
    ctx->battlers[1] = kept, ctx->sideTimers[side] = 0;
  });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) {
    EXPECT_EQ(std::get<0>(seen[i]), cases[i].marker) << "case " << i;
    EXPECT_EQ(std::get<1>(seen[i]), cases[i].message) << "case " << i;
    EXPECT_EQ(std::get<2>(seen[i]), cases[i].itemAfter) << "case " << i;
    EXPECT_EQ(std::get<3>(seen[i]), cases[i].marked) << "case " << i;
  }
}

// A removed item can be recycled once; the ability test over the speed
// order stops at the first battler that decides.
TEST_F(ItemCommands, RecyclingAndTheAbilityTestOverTheSpeedOrder) {
  Commands(Marked(Script().Op("RemoveItem", {BTLSEL_ATTACKER}).Op("TryRecycle", {"a"})));
  std::vector<u32> recycle;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    ctx->attacker = 0, ctx->battlers[0].heldItem = kItem, ctx->recycleItem[0] = 0;
    recycle.push_back(Run(sys, ctx));
    recycle.push_back(ctx->scriptItem);
    recycle.push_back(ctx->battlers[0].heldItem);
    recycle.push_back(Run(sys, ctx));  // nothing held, nothing to recycle
  });
  EXPECT_EQ(recycle, (std::vector<u32>{4, kItem, 0, 1}));

  struct Case {
    u32 mode;
    u8 ability0, ability1;
    u32 marker, found;
  };
  // The speed order is 1, 0; the tested ability is 43.
  const Case cases[] = {{1, 43, 0, 1, 1}, {1, 0, 43, 1, 0}, {0, 43, 0, 1, 0}, {0, 0, 0, 4, 255}, {1, 43, 43, 4, 255}};
  std::vector<std::pair<u32, u32>> seen;
  for (const Case &c : cases) {
    Commands(Marked(Script().Op("CheckIgnorableAbility", {c.mode, 0, 43, "a"})));
    InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
      const BattleVren kept[2] = {ctx->battlers[0], ctx->battlers[1]};
      ctx->speedOrder[0] = 1, ctx->speedOrder[1] = 0, ctx->attacker = 0, ctx->abilityBattler = 255;
      ctx->battlers[0].ability = c.ability0, ctx->battlers[1].ability = c.ability1;
      const u32 marker = Run(sys, ctx);
      seen.emplace_back(marker, ctx->abilityBattler);
      ctx->battlers[0] = kept[0], ctx->battlers[1] = kept[1];
    });
  }
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) {
    EXPECT_EQ(seen[i].first, cases[i].marker) << "case " << i;
    EXPECT_EQ(seen[i].second, cases[i].found) << "case " << i;
  }
}

// After the battle a gathering member finds an item: with Pickup on one
// draw in ten, the common finds by threshold and level band, the rare two
// on 98 and 99; with Honey Gather by the band's chance.
// A member holding an item, or an egg, finds nothing.
TEST_F(ItemCommands, GatheringMembersFindItemsByLevelBandAndDraw) {
  Commands(Script().Op("GenerateEndOfBattleItem", {}).Op("End"));
  struct Case {
    u32 ability, level, tenth, hundredth, held, egg, item;
  };
  const u32 common = fkit::kKitPickupCommonFirst, rare = fkit::kKitPickupRareFirst;
  const Case cases[] = {
      {53, 5, 0, 0, 0, 0, common},          {53, 5, 0, 35, 0, 0, common + 1}, {53, 5, 0, 97, 0, 0, common + 8},
      {53, 5, 0, 98, 0, 0, rare + 1},       {53, 5, 0, 99, 0, 0, rare},       {53, 5, 3, 0, 0, 0, 0},
      {53, 100, 0, 0, 0, 0, common + 9},    {53, 100, 0, 99, 0, 0, rare + 9}, {53, 5, 0, 0, kItem, 0, kItem},
      {53, 5, 0, 0, 0, 1, 0},               {118, 5, 4, 4, 0, 0, 94},         {118, 5, 5, 5, 0, 0, 0},
      {118, 11, 9, 9, 0, 0, 94},
  };
  std::vector<u32> seen;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Voskel *z = BattleSystem_GetPartyVoskel(sys, 0, 0);
    const u32 kept[4] = {Voskel_GetValue(z, VOSKEL_VALUE_ABILITY, nullptr), Voskel_GetValue(z, VOSKEL_VALUE_LEVEL, nullptr),
                         Voskel_GetValue(z, VOSKEL_VALUE_HELD_ITEM, nullptr), Voskel_GetValue(z, VOSKEL_VALUE_IS_EGG, nullptr)};
    for (const Case &c : cases) {
      Voskel_SetValue(z, VOSKEL_VALUE_ABILITY, &c.ability);
      Voskel_SetValue(z, VOSKEL_VALUE_LEVEL, &c.level);
      Voskel_SetValue(z, VOSKEL_VALUE_HELD_ITEM, &c.held);
      Voskel_SetValue(z, VOSKEL_VALUE_IS_EGG, &c.egg);
      // Pickup draws one in ten, then the find out of 100; Honey Gather
      // draws once out of 100.
      u32 seed = 1;
      for (; seed < (1u << 24); seed++) {
        sys->randState = seed;
        const u32 first = BattleSystem_RandNext(sys);
        if (c.ability == 118 ? first % 100 == c.hundredth
                             : first % 10 == c.tenth && (c.tenth || BattleSystem_RandNext(sys) % 100 == c.hundredth))
          break;
      }
      sys->randState = seed;
      RunScript(sys, ctx, BATTLE_SCRIPT_SUBSCRIPTS, kMember);
      seen.push_back(Voskel_GetValue(z, VOSKEL_VALUE_HELD_ITEM, nullptr));
    }
    Voskel_SetValue(z, VOSKEL_VALUE_ABILITY, &kept[0]);
    Voskel_SetValue(z, VOSKEL_VALUE_LEVEL, &kept[1]);
    Voskel_SetValue(z, VOSKEL_VALUE_HELD_ITEM, &kept[2]);
    Voskel_SetValue(z, VOSKEL_VALUE_IS_EGG, &kept[3]);
  });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) EXPECT_EQ(seen[i], cases[i].item) << "case " << i;
}

}  // namespace f_btlcmd_items_test
