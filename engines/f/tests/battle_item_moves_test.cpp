// Pluck, Fling, Natural Gift and the repeat-count item in battles from the
// field.
#include <utility>
#include <vector>

#include "battle_rules_fixture.h"
#include "f/battle_move_checks.h"
#include "f/battle_move_hit.h"
#include "f/battler_queries.h"

using namespace QZ_NS;
using ftest::BattleRulesTest;

namespace f_battle_item_moves_test {

using ItemMoves = BattleRulesTest;

// Checks the item moves by writing the needed effect codes straight into the battle's item table
// and then calling the move's function. Give fills the table entry and hands the item over, a case
// adds its ability, embargo or HP, and the answers are compared after the battle's lambda returns.
// Table entries and context fields are shared between cases, so each case writes its own values
// again. The repeat-count test instead keeps its state on purpose, since each count follows from
// the uses before it.
constexpr u64 kEmbargoTurn = 1ull << 51;

// Battler b holds `item`, whose data gives these codes and values.
void Give(BattleContext *ctx, u32 b, u16 item, u8 pluck, u8 fling, u8 power, u8 param) {
  // This is the battle's own table entry, not a copy, so the values hold for that item until the
  // next Give.
  ItemData *d = ItemTable_Index(ctx->ai.itemTable, Item_FileID(item, 0));
  d->pluckEffect = pluck, d->flingEffect = fling, d->flingPower = power, d->holdEffectParam = param;
  // The low five bits of packed hold the Natural Gift type, here 12. The mask keeps the bits above
  // them as they were.
  d->naturalGiftPower = 70, d->packed = (u16)((d->packed & ~0x1F) | 12);
  ctx->battlers[b].heldItem = item;
}

// Klutz and Embargo hide the item from Natural Gift; Pluck reads the raw
// item whatever; Fling has nothing to throw under Embargo.
TEST_F(ItemMoves, TheItemDataTheMovesRead) {
  struct Case {
    u32 ability;
    bool embargo;
    s32 giftPower, giftType, pluck, fling, flingPower;
  };
  // Ability 103 hides only the Natural Gift values, so Fling still reads 27 and 30; the embargo
  // row loses those too. The Pluck code 7 is read in each row.
  const Case cases[] = {{1, false, 70, 12, 7, 27, 30}, {103, false, 0, 0, 7, 27, 30}, {1, true, 0, 0, 7, 0, 0}};
  std::vector<std::vector<s32>> seen;
  InBattle(false, [&](BattleSystem *, BattleContext *ctx) {
    for (const Case &c : cases) {
      Plain(ctx, 0, 10, 10, 10, 10, 10);
      Give(ctx, 0, 150, 7, 27, 30, 10);
      ctx->battlers[0].ability = (u8)c.ability;
      if (c.embargo) ctx->battlers[0].moveEffects.bits |= kEmbargoTurn;
      seen.push_back({Battler_NaturalGiftPower(ctx, 0), Battler_NaturalGiftType(ctx, 0),
                      Battler_ItemPluckEffect(ctx, 0), Battler_ItemFlingEffect(ctx, 0),
                      Battler_ItemFlingPower(ctx, 0)});
    }
  });
  for (size_t i = 0; i < std::size(cases); i++) {
    const Case &c = cases[i];
    EXPECT_EQ(seen[i], (std::vector<s32>{c.giftPower, c.giftType, c.pluck, c.fling, c.flingPower})) << i;
  }
}

// Battler 0 plucks battler 1's item: a berry is eaten whatever it does; a
// non-berry without a code is refused; a Klutz eater gains nothing.
TEST_F(ItemMoves, PluckEatsTheBerryAndGivesItsEffect) {
  // eaten is the function's return value and subscript the effect that follows. The two are
  // separate: a berry can be eaten with a subscript of 0.
  struct Case {
    const char *what;
    bool berry;
    u8 code, param;
    s32 eaterHP;
    u32 eaterAbility, substitute;
    BOOL eaten;
    u32 subscript;
    s32 hp;
  };
  // At full HP the HP berry is eaten without a script, while the stat berry still gives 208. For
  // the Klutz eater the 10 HP are worked out but no subscript is named, so nothing applies them.
  const Case cases[] = {
      {"a berry without a code", true, 0, 0, 50, 1, 0, TRUE, 0, 0},
      {"a non-berry without a code", false, 0, 0, 50, 1, 0, FALSE, 0, 0},
      {"an HP berry below full", true, 7, 10, 50, 1, 0, TRUE, 198, 10},
      {"an HP berry at full HP", true, 7, 10, 100, 1, 0, TRUE, 0, 0},
      {"a share berry", true, 10, 25, 50, 1, 0, TRUE, 198, 25},
      {"a stat berry at full HP", true, 16, 4, 100, 1, 0, TRUE, 208, 0},
      {"a klutz eater", true, 7, 10, 50, 103, 0, TRUE, 0, 10},
      {"behind a substitute", true, 7, 10, 50, 1, 1, FALSE, 0, 0},
  };
  struct Seen {
    BOOL eaten;
    u32 param, item, gained;
    s32 hp;
  };
  std::vector<Seen> seen;
  u16 berry = 0, other = 0;
  std::vector<std::pair<u32, u32>> ppAfter;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    // Takes the item numbers from the kit instead of fixing them. The conditional picks which
    // variable is assigned, and the loop ends once both kinds have been found.
    for (u16 item = 1; item < 600 && (!berry || !other); item++) (Item_IsBerry(item) ? berry : other) = item;
    ASSERT_NE(berry, 0) << "the kit has a berry";
    for (const Case &c : cases) {
      Plain(ctx, 0, 10, 10, 10, 10, 10);
      Plain(ctx, 1, 10, 10, 10, 10, 10);
      Give(ctx, 1, c.berry ? berry : other, c.code, 0, 0, c.param);
      ctx->battlers[0].curHP = c.eaterHP, ctx->battlers[0].ability = (u8)c.eaterAbility;
      ctx->actionInfo[1][5] = c.substitute ? 0x8 : 0;
      // The 99 shows whether the call writes the subscript: a berry that does nothing must leave 0
      // there, not the old value.
      ctx->attacker = 0, ctx->defender = 1, ctx->hpChange = 0, ctx->scriptParam = 99, ctx->scriptItem = 0;
      const BOOL eaten = BattleSystem_PluckBerry(sys, ctx, 1);
      seen.push_back({eaten, ctx->scriptParam, ctx->scriptItem, ctx->actionInfo[0][5] & 0x2, ctx->hpChange});
    }
    // The PP berry: a Klutz eater's PP stays as it was.
    for (u32 ability : {1u, 103u}) {
      Plain(ctx, 0, 10, 10, 10, 10, 10);
      Give(ctx, 1, berry, 6, 0, 0, 5);
      BattleVren &eater = ctx->battlers[0];
      eater.ability = (u8)ability, eater.moves[0] = 33, eater.pp[0] = 0, eater.ppUps[0] = 0;
      // With the other slots empty, slot 0 is the only one the PP berry can fill.
      for (u32 slot = 1; slot < 4; slot++) eater.moves[slot] = 0;
      // The last row of the table left the substitute bit set, and with it the berry would be
      // refused.
      ctx->actionInfo[1][5] = 0;
      BattleSystem_PluckBerry(sys, ctx, 1);
      ppAfter.push_back({eater.pp[0], ctx->scriptParam});
    }
  });
  EXPECT_GT(ppAfter[0].first, 0u);
  EXPECT_EQ(ppAfter[0].second, 204u);
  EXPECT_EQ(ppAfter[1], (std::pair<u32, u32>{0, 0})) << "a klutz eater gains nothing";
  for (size_t i = 0; i < std::size(cases); i++) {
    const Case &c = cases[i];
    EXPECT_EQ(seen[i].eaten, c.eaten) << c.what;
    // A refused berry has only its return value checked.
    if (!c.eaten) continue;
    EXPECT_EQ(seen[i].param, c.subscript) << c.what;
    EXPECT_EQ(seen[i].item, (u32)berry) << c.what << ": the berry is eaten";
    EXPECT_NE(seen[i].gained, 0u) << c.what;
    EXPECT_EQ(seen[i].hp, c.hp) << c.what;
  }
}

// Battler 0 flings its item at battler 1: the power becomes the move's;
// HP effects fill the work word at any HP; inflicting codes name the
// thrower with kind 2; a defender items cannot affect takes no effect.
TEST_F(ItemMoves, FlingThrowsTheItemsEffectAtTheDefender) {
  // heal is the amount expected in the first work word and subscript the one in the second; gained
  // is bit 0x2 of the thrower's action flags.
  struct Case {
    const char *what;
    u8 code, power, param;
    bool embargo, blocked;
    u32 status;
    BOOL flung;
    u32 subscript;
    s32 heal;
    u32 kind, gained;
  };
  // Full HP does not stop an HP item here: 10 is the fixed amount and 25 the share of 100 HP. The
  // blocked defender still has the 10 in the work word, but no subscript to use it and no gain
  // flag.
  const Case cases[] = {
      {"no fling power", 7, 0, 10, false, false, 0, FALSE, 0, 0, 0, 0},
      {"under embargo", 7, 30, 10, true, false, 0, FALSE, 0, 0, 0, 0},
      {"an HP item at full HP", 7, 30, 10, false, false, 0, TRUE, 198, 10, 0, 2},
      {"a share item at full HP", 10, 30, 25, false, false, 0, TRUE, 198, 25, 0, 2},
      {"a paralysing item", 27, 30, 0, false, false, 0, TRUE, 31, 0, 2, 0},
      {"a burn cure on a burned foe", 4, 30, 0, false, false, 0x10, TRUE, 202, 0, 0, 2},
      {"a blocked defender", 7, 30, 10, false, true, 0, TRUE, 0, 10, 0, 0},
  };
  struct Seen {
    BOOL flung;
    u32 power, subscript, kind, target, gained;
    s32 heal;
  };
  std::vector<Seen> seen;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      Plain(ctx, 0, 10, 10, 10, 10, 10);
      Plain(ctx, 1, 10, 10, 10, 10, 10);
      Give(ctx, 0, 150, 0, c.code, c.power, c.param);
      if (c.embargo) ctx->battlers[0].moveEffects.bits |= kEmbargoTurn;
      ctx->battlers[1].status = c.status;
      ctx->battlers[1].moveEffectsMask = c.blocked ? (u32)MEF_ITEMS_BLOCKED : 0u;
      // The 99 must be replaced even when the throw is refused, since those rows expect a
      // subscript of 0. A target of 9 names neither battler, so the thrower's 0 has to be written.
      ctx->attacker = 0, ctx->defender = 1, ctx->flingWork[0] = 0, ctx->flingWork[1] = 99, ctx->effectTarget = 9;
      const BOOL flung = BattleSystem_FlingItem(sys, ctx, 0);
      seen.push_back({flung, ctx->movePower, ctx->flingWork[1], ctx->effectKind, ctx->effectTarget,
                      ctx->actionInfo[0][5] & 0x2, (s32)ctx->flingWork[0]});
    }
  });
  for (size_t i = 0; i < std::size(cases); i++) {
    const Case &c = cases[i];
    EXPECT_EQ(seen[i].flung, c.flung) << c.what;
    // Under Embargo the move's power is 0 although the item has 30; the item without fling power
    // gives 0 by itself.
    EXPECT_EQ(seen[i].power, c.embargo ? 0u : c.power) << c.what;
    EXPECT_EQ(seen[i].subscript, c.subscript) << c.what;
    EXPECT_EQ(seen[i].heal, c.heal) << c.what;
    EXPECT_EQ(seen[i].kind, c.kind) << c.what;
    EXPECT_EQ(seen[i].gained, c.gained) << c.what;
    if (c.kind) {
      EXPECT_EQ(seen[i].target, 0u) << c.what << ": the thrower";
    }
  }
}

// The repeat-count item: 0 on a new move, then up to 10 and no further; a
// failed repeat takes its step back; another move starts again; without
// the item the count is 0.
TEST_F(ItemMoves, TheRepeatCountClimbsToTenAndResets) {
  std::vector<u32> counts;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Plain(ctx, 0, 10, 10, 10, 10, 10);
    Hold(ctx, 0, 105);
    ctx->attacker = 0, ctx->metronomeMove[0] = 0, ctx->controlFlags = 0;
    // One use of a move: the count is raised or reset first, and the second call then corrects it
    // for a failed move. The order matters, as the step taken back is the one just made.
    const auto use = [&](u32 move, bool fails) {
      ctx->moveChosen = move, ctx->moveStatus = fails ? 0x1 : 0;
      BattleSystem_UpdateMetronomeCount(sys, ctx);
      BattleSystem_VerifyMetronomeCount(sys, ctx);
      // The count sits in four bits from bit 55 up. They could hold 15, so the stop at 10 is the
      // rule of the count and not the limit of the field.
      counts.push_back((u32)(ctx->battlers[0].moveEffects.bits >> 55) & 0xF);
    };
    for (int i = 0; i < 12; i++) use(33, false);
    use(33, true);
    use(45, false);
    ctx->battlers[0].heldItem = 0;
    // The same move as the use before would raise the count to 1; without the item it has to be 0.
    use(45, false);
    ctx->moveStatus = 0;
  });
  // Twelve uses of move 33 give 0 to 10 and 10 again, the failed one 9, the change to move 45
  // gives 0, and the use without the item 0.
  EXPECT_EQ(counts, (std::vector<u32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 9, 0, 0}));
}

}  // namespace f_battle_item_moves_test
