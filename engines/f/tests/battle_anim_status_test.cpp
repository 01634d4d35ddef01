// Status conditions from a move's script in a running wild battle: the
// burn row's timing and place, the sleep sprites' drift, the freeze fade,
// and the confusion circle's way and its passing behind the creature.
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "battle_anim_sprite_fixture.h"
#include "f/battle_anim_system.h"

using namespace QZ_NS;

namespace f_battle_anim_status_test {

class BattleAnimStatus : public ftest::BattleAnimSpriteTest {
 protected:
  static std::pair<s16, s16> Default(s16 battler) {
    return {fkit::kKitAnimBattlerPositions[battler][0], fkit::kKitAnimBattlerPositions[battler][1]};
  }
};

// Six sprites show together on frame 16 in a row ahead of the attacker, go
// one by one every second frame, and the task ends on its 28th frame.
TEST_F(BattleAnimStatus, TheBurnRowShowsTogetherAndGoesOneByOne) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (s16 attacker : {0, 1}) {
      const Trace t = Play(sys, WithSprite(30, {}), attacker);
      EXPECT_EQ(t.counted, 27u) << attacker;
      std::vector<size_t> shown;
      for (const auto &f : t.shown) shown.push_back(f.size());
      const auto first = std::find(shown.begin(), shown.end(), 6u);
      ASSERT_NE(first, shown.end()) << attacker;
      EXPECT_EQ(first - shown.begin(), 15) << attacker << ": on the 16th frame";
      const std::vector<size_t> after(first, first + 12);
      EXPECT_EQ(after, (std::vector<size_t>{6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0})) << attacker;
      const s32 dir = attacker == 0 ? 1 : -1;
      std::set<std::pair<s16, s16>> want, got(t.shown[first - shown.begin()].begin(), t.shown[first - shown.begin()].end());
      for (s32 i = 0; i < 6; i++)
        want.insert({(s16)(Default(attacker).first + (40 - 12 * i) * dir), (s16)(Default(attacker).second + 40)});
      EXPECT_EQ(got, want) << attacker;
    }
  });
}

// Each sleep sprite drifts 16 the attacker's way and 32 up as it grows
// from 0.2 to full size; the second starts ten frames after the first.
TEST_F(BattleAnimStatus, TheSleepSpritesDriftUpOneAfterTheOther) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (s16 attacker : {0, 1}) {
      const Trace t = Play(sys, WithSprite(29, {}), attacker);
      EXPECT_EQ(t.most, 2u);
      const s32 dir = attacker == 0 ? 1 : -1;
      size_t firstShown[2] = {0, 0};
      std::pair<s16, s16> last[2];
      s32 smallest = 4096;
      for (size_t f = 0; f < t.sprites.size(); f++) {
        if (t.sprites[f].size() != 2) continue;
        for (u32 i = 0; i < 2; i++) {
          const auto &s = t.sprites[f][i];
          if (!s.drawn) continue;
          if (!firstShown[i]) firstShown[i] = f + 1;
          last[i] = {s.x, s.y};
          smallest = std::min(smallest, s.scaleX);
        }
      }
      EXPECT_EQ(firstShown[1] - firstShown[0], 10u) << attacker;
      for (u32 i = 0; i < 2; i++) {
        EXPECT_NEAR(last[i].first, Default(attacker).first + 16 * dir, 1) << attacker << i;
        EXPECT_NEAR(last[i].second, Default(attacker).second - 32, 1) << attacker << i;
      }
      EXPECT_LT(smallest, 4096 * 3 / 10) << "it starts small";
    }
  });
}

// The freeze sprite fades in toward 16/4 and out to 0/20.
TEST_F(BattleAnimStatus, TheFreezeSpriteFadesInAndOut) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const Trace t = Play(sys, WithSprite(31, {}));
    // In to 16/4 (within the fade's rounding), out to 0/20.
    EXPECT_TRUE(std::any_of(t.alpha.begin(), t.alpha.end(), [](u32 a) { return (a & 0xFF) >= 15 && (a >> 8) <= 4; }));
    EXPECT_EQ(t.alpha.back(), 0u | 20u << 8);
    EXPECT_GT(t.counted, 18u);
  });
}

// Six sprites circle the attacker its way round, passing behind it (the
// creature's priority plus one: 2 in a battle, 3 on the contest stage) and
// in front (1); the blend ends at 1/15.
TEST_F(BattleAnimStatus, TheConfusionCircleTurnsTheAttackersWayAndPassesBehind) {
  const struct {
    s16 attacker;
    bool contest;
    u8 behind;
  } cases[] = {{0, false, 2}, {1, false, 2}, {0, true, 3}};
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (const auto &c : cases) {
      BattleAnimSystem_SetIsContest(sys->animSystem, c.contest);
      const Trace t = Play(sys, WithSprite(32, {}), c.attacker);
      BattleAnimSystem_SetIsContest(sys->animSystem, 0);
      EXPECT_EQ(t.most, 6u);
      std::set<u8> priorities;
      std::vector<s16> xs;
      for (const auto &f : t.sprites) {
        if (f.size() != 6) continue;
        for (const auto &s : f) {
          priorities.insert(s.explicitPriority);
          EXPECT_EQ(s.y, FieldY(c.attacker));
        }
        xs.push_back(f[0].x);
      }
      EXPECT_EQ(priorities, (std::set<u8>{1, c.behind})) << c.attacker << c.contest;
      ASSERT_GE(xs.size(), 3u);
      // The attacker's direction: on the contest stage the player's side faces left.
      const s32 dir = (c.attacker == 0) != c.contest ? 1 : -1;
      EXPECT_EQ(xs[2] > xs[0], dir > 0) << c.attacker << ": sprite 0 sets off the attacker's way";
      EXPECT_EQ(t.alpha.back(), 1u | 15u << 8);
    }
  });
}

}  // namespace f_battle_anim_status_test
