// Trapping, the run roll, blowing a foe away, taking items and the
// creatures left to send in, in battles from the field.
#include <vector>

#include "battle_rules_fixture.h"
#include "f/battle_controller.h"
#include "f/battle_escape.h"
#include "f/battle_message.h"
#include "f/battler_queries.h"
#include "f/party.h"
#include "f/voskel.h"

using namespace QZ_NS;
using ftest::BattleRulesTest;

namespace f_battle_escape_test {

using BattleEscape = BattleRulesTest;

// Each test puts battle state straight into the running battle inside the InBattle callback, calls
// the rule functions on it, collects what they return, and compares it with the expected values
// once the callback is done. The cases of a test share one battle, so each case writes again the
// values it depends on. Where a rule draws a random number, the test takes the same draw first and
// rewinds the generator, so the expected result is exact rather than statistical.
constexpr u32 kShadowTag = 23, kLevitate = 26, kMagnetPull = 42, kRunAway = 50, kArenaTrap = 71;

// Battler 0's trap against one foe's ability and its own state: the first
// rule that applies, and the message it gives.
TEST_F(BattleEscape, TrappingFollowsTheFirstRuleThatApplies) {
  // The fields up to mef, and foeFainted, are inputs; trapped, message and ability are the
  // expected results. A hold of 0 means no item is given, and type fills both type slots of
  // battler 0.
  struct Case {
    const char *what;
    u32 ownAbility, foeAbility, hold, type, fieldFlags, vol, mef;
    bool foeFainted;
    BOOL trapped;
    u16 message;
    s32 ability;
  };
  // Each exemption sits beside the row it cancels, with as little else changed as possible. The
  // last row shows the fall-through: two Shadow Tags cancel out, so the volatile status still
  // traps and gives 794 instead of 39.
  const Case cases[] = {
      {"nothing", 1, 1, 0, 16, 0, 0, 0, false, FALSE, 0, 0},
      {"shadow tag", 1, kShadowTag, 0, 16, 0, 0, 0, false, TRUE, 39, kShadowTag},
      {"shadow tag, fainted", 1, kShadowTag, 0, 16, 0, 0, 0, true, FALSE, 0, 0},
      {"shadow tag on shadow tag", kShadowTag, kShadowTag, 0, 16, 0, 0, 0, false, FALSE, 0, 0},
      {"shadow tag vs the escape item", 1, kShadowTag, 63, 16, 0, 0, 0, false, FALSE, 0, 0},
      {"shadow tag vs run away", kRunAway, kShadowTag, 0, 16, 0, 0, 0, false, FALSE, 0, 0},
      {"arena trap", 1, kArenaTrap, 0, 16, 0, 0, 0, false, TRUE, 39, kArenaTrap},
      {"arena trap, flying", 1, kArenaTrap, 0, 2, 0, 0, 0, false, FALSE, 0, 0},
      {"arena trap, levitate", kLevitate, kArenaTrap, 0, 16, 0, 0, 0, false, FALSE, 0, 0},
      {"arena trap, flying under gravity", 1, kArenaTrap, 0, 2, 0x1000, 0, 0, false, TRUE, 39, kArenaTrap},
      {"arena trap, flying with the iron ball", 1, kArenaTrap, 106, 2, 0, 0, 0, false, TRUE, 39, kArenaTrap},
      {"magnet pull, steel", 1, kMagnetPull, 0, 8, 0, 0, 0, false, TRUE, 39, kMagnetPull},
      {"magnet pull, not steel", 1, kMagnetPull, 0, 16, 0, 0, 0, false, FALSE, 0, 0},
      {"mean look", 1, 1, 0, 16, 0, 0x4000000, 0, false, TRUE, 794, 0},
      {"bound", 1, 1, 0, 16, 0, 0x2000, 0, false, TRUE, 794, 0},
      {"rooted", 1, 1, 0, 16, 0, 0, 0x400, false, TRUE, 794, 0},
      {"shadow tag, then mean look", kShadowTag, kShadowTag, 0, 16, 0, 0x4000000, 0, false, TRUE, 794, 0},
  };
  struct Seen {
    BOOL trapped, again;
    u16 message;
    s32 ability, name;
  };
  std::vector<Seen> seen;
  s32 name = 0;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      // Plain comes before the case's own values so that nothing it sets can overwrite them.
      Plain(ctx, 0, 10, 10, 10, 10, 10);
      Plain(ctx, 1, 10, 10, 10, 10, 10);
      BattleVren &v = ctx->battlers[0];
      v.ability = (u8)c.ownAbility, v.type1 = v.type2 = (u8)c.type;
      v.volatileStatus = c.vol, v.moveEffectsMask = c.mef;
      if (c.hold) Hold(ctx, 0, c.hold);
      ctx->battlers[1].ability = (u8)c.foeAbility;
      if (c.foeFainted) ctx->battlers[1].curHP = 0;
      ctx->fieldFlags = c.fieldFlags;
      // Must start zeroed: the rows expecting message 0 or ability 0 compare against fields the
      // call leaves alone.
      BattleMessage m{};
      const BOOL trapped = Battler_IsTrappedMsg(sys, ctx, 0, &m);
      // The second call passes no message and must give the same answer on the same state.
      seen.push_back({trapped, Battler_IsTrappedMsg(sys, ctx, 0, nullptr), m.messageId, m.args[1], m.args[0]});
    }
    name = (s32)BattleSystem_NicknameTag(ctx, 1);
    ctx->fieldFlags = 0;
  });
  for (size_t i = 0; i < std::size(cases); i++) {
    const Case &c = cases[i];
    EXPECT_EQ(seen[i].trapped, c.trapped) << c.what;
    EXPECT_EQ(seen[i].again, c.trapped) << c.what << ", without a message";
    EXPECT_EQ(seen[i].message, c.message) << c.what;
    EXPECT_EQ(seen[i].ability, c.ability) << c.what;
    // Only message 39 has its first argument checked, against battler 1's name tag.
    if (c.message == 39) {
      EXPECT_EQ(seen[i].name, name) << c.what << ": the holder is named";
    }
  }
}

// The run: the escape item and Run Away always get away and say how; a
// faster runner always does and still counts an attempt; a slower one wins
// when its odds (speed x 128 / foe's + 30 an attempt, in 8 bits) beat the
// battle's draw.
TEST_F(BattleEscape, TheRunRollsItsOddsAgainstTheBattleGenerator) {
  struct Case {
    u32 speed, attempts, hold, ability;
    u32 odds;  // 0: no roll
    u32 marked;
  };
  // The foe's speed is 100. At speed 50 the base is 50 x 128 / 100 = 64; 4 earlier attempts give
  // 64 + 120 = 184, and 7 give 64 + 210 = 274, which wraps to 18. The row at speed 100 shows that
  // a tie needs no roll.
  const Case cases[] = {
      {50, 0, 63, 1, 0, 0x80}, {50, 0, 0, kRunAway, 0, 0x100}, {100, 0, 0, 1, 0, 0}, {150, 3, 0, 1, 0, 0},
      {50, 0, 0, 1, 64, 0},    {50, 4, 0, 1, 184, 0},          {50, 7, 0, 1, 18, 0},
  };
  struct Seen {
    BOOL escaped, expected;
    u32 attempts, marked;
  };
  std::vector<Seen> seen;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      Plain(ctx, 0, 10, 10, 10, 10, (u16)c.speed);
      Plain(ctx, 1, 10, 10, 10, 10, 100);
      ctx->battlers[0].ability = (u8)c.ability;
      if (c.hold) Hold(ctx, 0, c.hold);
      ctx->escapeAttempts = (u8)c.attempts;
      // Peeks at the next draw, then restores the state so that Battler_CanEscape draws the same
      // number. Without the restore, the expected result would rest on a different draw.
      const u32 seed = sys->randState;
      const u32 draw = BattleSystem_RandNext(sys) % 256;
      sys->randState = seed;
      const BOOL escaped = Battler_CanEscape(sys, ctx, 0);
      // The comparison is strict: odds of 64 win on draws 0 to 63 and lose on 64.
      const BOOL expected = c.odds ? c.odds > draw : TRUE;
      seen.push_back({escaped, expected, ctx->escapeAttempts, ctx->turnInfo[0][0] & 0x180});
    }
    ctx->escapeAttempts = 0;
  });
  for (size_t i = 0; i < std::size(cases); i++) {
    const Case &c = cases[i];
    EXPECT_EQ(seen[i].escaped, seen[i].expected) << "case " << i;
    EXPECT_EQ(seen[i].marked, c.marked) << "case " << i;
    // The item and Run Away leave the counter as it was; the other rows add one whether or not the
    // run succeeds, so 3 becomes 4 for the faster runner.
    const u32 counted = c.hold || c.ability == kRunAway ? c.attempts : c.attempts + 1;
    EXPECT_EQ(seen[i].attempts, counted) << "case " << i;
  }
}

// Blowing away: a foe of equal or lower level always goes; a higher one by
// the draw. Stealing: no item, mail, or a knocked-off slot keeps it.
TEST_F(BattleEscape, BlowingAwayAndStealingItems) {
  std::vector<int> blown, expected, steal;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    ctx->attacker = 0, ctx->defender = 1;
    for (u32 d : {10u, 20u, 40u, 80u}) {
      ctx->battlers[0].level = 20, ctx->battlers[1].level = (u8)d;
      const u32 seed = sys->randState;
      const u32 r = BattleSystem_RandNext(sys) & 0xFF;
      sys->randState = seed;
      blown.push_back(BattleSystem_CanWhirlwind(sys, ctx));
      // The division truncates before the 1 is added. For level 40 against 20, a draw of 42 gives
      // 42 x 60 / 256 = 9, and 10 does not beat 40 / 4 = 10; a draw of 43 gives 10 + 1 = 11 and
      // succeeds.
      expected.push_back(d <= 20 || r * (20 + d) / 256 + 1 > d / 4);
    }
    ctx->partySlot[1] = 0;
    ctx->battlers[1].heldItem = 0;
    steal.push_back(BattleSystem_CanStealItem(sys, ctx, 1));
    ctx->battlers[1].heldItem = 17;
    steal.push_back(BattleSystem_CanStealItem(sys, ctx, 1));
    // The item stays in place, so only this mark can turn the previous yes into a no. It is
    // cleared again before the mail case for the same reason.
    ctx->sideTimers[1] |= 1ull << 23;
    steal.push_back(BattleSystem_CanStealItem(sys, ctx, 1));
    ctx->sideTimers[1] &= ~(1ull << 23);
    ctx->battlers[1].heldItem = 137;  // the first mail
    steal.push_back(BattleSystem_CanStealItem(sys, ctx, 1));
    steal.push_back(BattleSystem_NotHoldingMail(ctx, 1));
  });
  EXPECT_EQ(blown, expected);
  // Checks the two guaranteed levels, 10 and 20, without relying on the formula above.
  EXPECT_EQ(blown[0] + blown[1], 2);
  EXPECT_EQ(steal, (std::vector<int>{0, 1, 0, 0, 0}));
}

// Replacements: a creature with HP, not an egg, not the one in battle nor
// (with a shared party) the partner's.
TEST_F(BattleEscape, OnlyAnotherAbleCreatureCanBeSentIn) {
  std::vector<int> single, shared;
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    Party *party = BattleSystem_GetParty(sys, 0);
    Voskel *second = BattleSystem_GetPartyVoskel(sys, 0, 1);
    const u32 type = sys->battleType;
    // Battlers 0 and 2 occupy slots 0 and 1. With separate parties, slot 1 of battler 0's own
    // party is still free; with a shared one, both slots are taken.
    ctx->partySlot[0] = 0, ctx->partySlot[2] = 1;
    sys->battleType = BT_TRAINER | BT_FOUR_PARTIES | BT_DOUBLE;
    single.push_back(BattleSystem_AnyReplacementVrens(sys, ctx, 0));
    sys->battleType = BT_TRAINER | BT_DOUBLE;
    shared.push_back(BattleSystem_AnyReplacementVrens(sys, ctx, 0));
    Party_AddVoskel(party, second);
    shared.push_back(BattleSystem_AnyReplacementVrens(sys, ctx, 0));
    Voskel *third = BattleSystem_GetPartyVoskel(sys, 0, 2);
    u32 v = 1;
    Voskel_SetValue(third, VOSKEL_VALUE_IS_EGG, &v);
    shared.push_back(BattleSystem_AnyReplacementVrens(sys, ctx, 0));
    // The egg flag is cleared before the HP goes to 0, so the last refusal comes from the HP
    // alone.
    v = 0;
    Voskel_SetValue(third, VOSKEL_VALUE_IS_EGG, &v);
    Voskel_SetValue(third, VOSKEL_VALUE_CURRENT_HP, &v);
    shared.push_back(BattleSystem_AnyReplacementVrens(sys, ctx, 0));
    sys->battleType = type;
  });
  EXPECT_EQ(single, (std::vector<int>{1})) << "slot 1 is another party's battler";
  // In order: both creatures already in battle, a third one added, that one as an egg, then
  // hatched but without HP.
  EXPECT_EQ(shared, (std::vector<int>{0, 1, 0, 0}));
}

}  // namespace f_battle_escape_test
