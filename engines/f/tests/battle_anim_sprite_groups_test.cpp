// Groups of one effect sprite run from a move's script in a running wild
// battle: the marks' fade in and out, the hands' four meetings, the paws'
// pop and run, the claws' square, the roots' flashes, the plants' line;
// each deletes its sprites (the fixture checks every block came back).
#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle_anim_sprite_fixture.h"
#include "f/battle_anim_system.h"
#include "f/palette.h"
#include "f/pltt_transfer.h"
#include "f/sprite.h"
#include "f/voskel_sprite.h"

using namespace QZ_NS;

namespace f_battle_anim_sprite_groups_test {

class BattleAnimSpriteGroups : public ftest::BattleAnimSpriteTest {
 protected:
  using Place = std::pair<s16, s16>;
  // The blend pairs written, each once in a row.
  static std::vector<u32> Pairs(const Trace &t) {
    std::vector<u32> p;
    for (u32 a : t.alpha)
      if (p.empty() || p.back() != a) p.push_back(a);
    return p;
  }
  static u32 Pair(u32 a, u32 b) { return a | b << 8; }
  // The places of the frame's drawn sprites.
  static std::set<std::pair<s16, s16>> Drawn(const std::vector<Shot> &frame) {
    std::set<std::pair<s16, s16>> d;
    for (const Shot &s : frame)
      if (s.drawn) d.insert({s.x, s.y});
    return d;
  }
};

// As many marks as asked (1 to 8), the first at (128, 80) in the
// attacker's side's animation, mirrored on the contest stage; 45 frames of
// fading in to 15/0, then back to 0/15.
TEST_F(BattleAnimSpriteGroups, TheMarksFadeInAndOut) {
  const struct {
    const char *what;
    s32 asked;
    s16 attacker;
    bool contest;
    u32 count;
    u16 anim;
  } cases[] = {
      {"three from the player's side", 3, 0, false, 3, 0},
      {"from the opponent's side", 3, 1, false, 3, 1},
      {"none asked gives the one", 0, 0, false, 1, 0},
      {"more than eight gives eight", 9, 0, false, 8, 0},
      {"on the contest stage", 2, 0, true, 2, 0},
  };
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (const auto &c : cases) {
      BattleAnimSystem_SetIsContest(sys->animSystem, c.contest);
      const Trace t = Play(sys, WithSprite(19, {(romfix::ScriptArg)c.asked}), c.attacker);
      BattleAnimSystem_SetIsContest(sys->animSystem, 0);
      EXPECT_EQ(t.most, c.count) << c.what;
      EXPECT_EQ(t.counted, 45u + 15) << c.what;
      ASSERT_FALSE(t.sprites.empty() || t.sprites[0].empty()) << c.what;
      const Shot &first = t.sprites[0][0];
      EXPECT_EQ(first.x, 128) << c.what;
      EXPECT_EQ(first.y, 80) << c.what;
      EXPECT_EQ(first.anim, c.anim) << c.what;
      for (const Shot &s : t.sprites[0]) {
        EXPECT_EQ(s.oamMode, 1u) << c.what;
        EXPECT_EQ(s.scaleX < 0, c.contest) << c.what;
      }
      std::vector<u32> want;
      for (u32 k = 1; k <= 15; k++) want.push_back(Pair(k, 15 - k));
      for (u32 k = 14; k + 1 > 0; k--) want.push_back(Pair(k, 15 - k));
      std::vector<u32> pairs = Pairs(t);
      const auto from = std::find(pairs.begin(), pairs.end(), Pair(1, 14));
      EXPECT_EQ(std::vector<u32>(from, pairs.end()), want) << c.what;
    }
  });
}

// The hands: 0 and 3 shown (and flipped) at their places, the pairs 0/3,
// 1/2, then 4/5 twice meet at the table's points in the table's steps;
// each pair hides as the next shows, the last stays for the fade-out.
TEST_F(BattleAnimSpriteGroups, TheHandsMeetInPairs) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const Trace t = Play(sys, WithSprite(20, {6}));
    EXPECT_EQ(t.most, 6u);
    ASSERT_FALSE(t.sprites.empty());
    ASSERT_EQ(t.sprites[0].size(), 6u);
    for (u32 i = 0; i < 6; i++) {
      const Shot &s = t.sprites[0][i];
      EXPECT_EQ(std::make_pair(s.x, s.y), std::make_pair(fkit::kKitHandPositions[i][0], fkit::kKitHandPositions[i][1]))
          << i;
      EXPECT_EQ(s.drawn, i == 0 || i == 3) << i;
      EXPECT_EQ(s.flip, i == 0 || i == 3 ? 1 : 0) << i;
    }
    // The frames at each meeting, in order, with what is shown there.
    std::vector<std::set<std::pair<s16, s16>>> meetings;
    for (const auto &f : t.sprites) {
      const auto d = Drawn(f);
      for (const auto &m : fkit::kKitHandMeetings) {
        const std::set<std::pair<s16, s16>> at{{m[0], m[1]}, {m[2], m[3]}};
        if (d == at && (meetings.empty() || meetings.back() != at)) meetings.push_back(at);
      }
    }
    ASSERT_EQ(meetings.size(), 4u);
    for (u32 k = 0; k < 4; k++) {
      const auto &m = fkit::kKitHandMeetings[k];
      EXPECT_EQ(meetings[k], (std::set<std::pair<s16, s16>>{{m[0], m[1]}, {m[2], m[3]}})) << k;
    }
    // Fade in 15 frames, four moves, fade out 15.
    u32 steps = 0;
    for (u8 s : fkit::kKitHandMoveSteps) steps += s + 2u;
    EXPECT_EQ(t.counted, 15u + steps + 15);
    const std::vector<u32> pairs = Pairs(t);
    EXPECT_EQ(pairs.back(), Pair(0, 15));
  });
}

// Twelve paws start hidden in their areas (taken in turn, the one without
// range exactly on its corner), pop to 1.3 and back, and run off to the
// destinations; the routine ends once the last has arrived.
TEST_F(BattleAnimSpriteGroups, ThePawsPopUpWaitForEachOtherAndRunOff) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const Trace t = Play(sys, WithSprite(21, {3}));
    EXPECT_EQ(t.most, 12u) << "the paw count is always 12";
    ASSERT_FALSE(t.sprites.empty());
    ASSERT_EQ(t.sprites[0].size(), 12u);
    for (u32 i = 0; i < 12; i++) {
      const Shot &s = t.sprites[0][i];
      const auto &a = fkit::kKitPawAreas[i % 6];
      EXPECT_FALSE(s.drawn) << i;
      EXPECT_GE(s.x, a[1]) << i;
      EXPECT_LE(s.x, a[1] + std::max<s16>(a[3] - 1, 0)) << i;
      EXPECT_GE(s.y, a[0]) << i;
      EXPECT_LE(s.y, a[0] + std::max<s16>(a[2] - 1, 0)) << i;
    }
    // Per paw, its largest scale and its last place while shown.
    s32 most[12] = {};
    std::pair<s16, s16> last[12];
    u32 allShown = 0;
    for (const auto &f : t.sprites) {
      if (f.size() != 12) continue;
      u32 shown = 0;
      for (u32 i = 0; i < 12; i++) {
        most[i] = std::max(most[i], f[i].scaleX);
        if (f[i].drawn) last[i] = {f[i].x, f[i].y}, shown++;
      }
      allShown += shown == 12;
    }
    EXPECT_GT(allShown, 0u) << "all wait for each other before they run";
    std::set<std::pair<s16, s16>> ends;
    for (const auto &e : fkit::kKitPawEnds) ends.insert({e[0], e[1]});
    for (u32 i = 0; i < 12; i++) {
      EXPECT_NEAR(most[i], 4096 * 13 / 10, 2) << i;
      // Its last place shown is the end it ran to (within the steps' rounding).
      bool near = false;
      for (const auto &e : ends) near |= std::abs(e.first - last[i].first) <= 1 && std::abs(e.second - last[i].second) <= 1;
      EXPECT_TRUE(near) << i;
    }
    EXPECT_GT(t.counted, 0u);
    EXPECT_EQ(sys->animSystem->animTaskCount, 0u);
  });
}

// The claws stand in a square about the defender, the left ones flipped;
// the right ones start moving on frame 11 and all four go on frame 40.
TEST_F(BattleAnimSpriteGroups, TheClawsStandInASquareForFortyFrames) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const Trace t = Play(sys, WithSprite(22, {}));
    EXPECT_EQ(t.counted, 39u);
    ASSERT_FALSE(t.sprites.empty());
    const auto &f = t.sprites[0];
    ASSERT_EQ(f.size(), 4u);
    // About the defender's default place, where the script's sprite stands.
    const s16 x = fkit::kKitAnimBattlerPositions[1][0], y = fkit::kKitAnimBattlerPositions[1][1];
    const s16 places[4][2] = {{(s16)(x - 32), y}, {(s16)(x - 32), (s16)(y + 32)}, {(s16)(x + 32), y},
                              {(s16)(x + 32), (s16)(y + 32)}};
    for (u32 i = 0; i < 4; i++) {
      EXPECT_EQ(std::make_pair(f[i].x, f[i].y), std::make_pair(places[i][0], places[i][1])) << i;
      EXPECT_EQ(f[i].flip, i < 2 ? 1 : 0) << i;
    }
    size_t leftMoves = 0, rightMoves = 0;
    for (size_t k = 0; k < t.sprites.size(); k++) {
      if (t.sprites[k].size() != 4) continue;
      if (!leftMoves && t.sprites[k][0].animTime != 0) leftMoves = k + 1;
      if (!rightMoves && t.sprites[k][2].animTime != 0) rightMoves = k + 1;
    }
    EXPECT_EQ(rightMoves - leftMoves, 10u) << "the right claws wait 10 frames";
  });
}

// The roots grow under the attacker at its side's line, their priorities
// by side; root 0's colours flash three times and come back; the blend
// fades from 15/0 to 0/15 and the routine ends on frame 124.
TEST_F(BattleAnimSpriteGroups, TheRootsGrowFlashAndFade) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (s16 attacker : {0, 1}) {
      u32 changed = 0, lastChanged = 0;
      const Trace t = PlayEach(sys, WithSprite(23, {}), attacker, (s16)(1 - attacker), {}, [&](u32) {
        SpriteManager *m = sys->animSystem->spriteManagers[0];
        Sprite *root = m ? m->spriteList->sentinel.next : nullptr;
        if (!root || root == &m->spriteList->sentinel) return;
        const u32 at = 16 * PlttTransfer_GetPlttOffset(Sprite_GetPaletteProxy(root), 1);
        const u16 *faded = PaletteData_GetFadedBuffer(sys->palette, 2), *unfaded = PaletteData_GetUnfadedBuffer(sys->palette, 2);
        u32 diff = 0;
        for (u32 c = 0; c < 16; c++) diff += faded[at + c] != unfaded[at + c];
        changed += diff != 0 && lastChanged == 0;
        lastChanged = diff;
      });
      EXPECT_EQ(t.counted, 123u) << attacker;
      EXPECT_EQ(changed, 3u) << attacker << ": root 0 flashes three times";
      EXPECT_EQ(lastChanged, 0u) << attacker << ": and its colours come back";
      std::set<std::pair<s16, s16>> want;
      const s16 x = FieldX(attacker), y = attacker == 0 ? 140 : 84;
      for (const auto &o : {std::pair<s16, s16>{-32, 0}, {40, 4}, {32, 0}, {-40, 4}}) want.insert({x + o.first, y + o.second});
      ASSERT_FALSE(t.sprites.empty());
      std::set<std::pair<s16, s16>> got;
      std::map<std::pair<s16, s16>, u16> priority;
      for (const Shot &s : t.sprites[0]) got.insert({s.x, s.y}), priority[{s.x, s.y}] = s.priority;
      EXPECT_EQ(got, want) << attacker;
      const u16 front = attacker == 0 ? 10 : 18, back = attacker == 0 ? 18 : 10;
      EXPECT_EQ(priority[Place(x - 32, y)], front) << attacker;
      EXPECT_EQ(priority[Place(x + 32, y)], front) << attacker;
      EXPECT_EQ(priority[Place(x + 40, y + 4)], back) << attacker;
      const std::vector<u32> pairs = Pairs(t);
      const auto from = std::find(pairs.begin(), pairs.end(), Pair(14, 1));
      ASSERT_NE(from, pairs.end()) << attacker;
      EXPECT_EQ(pairs.end() - from, 15) << attacker;
      EXPECT_EQ(pairs.back(), Pair(0, 15)) << attacker;
    }
  });
}

// The plants stand on every second point of the 20-step line from the
// attacker to the defender, four steps along from the far side; the near
// half goes behind the base layer, the rest on the effect layer's.
TEST_F(BattleAnimSpriteGroups, ThePlantsLineUpToTheDefenderAndGrowInTurn) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (s16 attacker : {0, 1}) {
      const Trace t = Play(sys, WithSprite(24, {}), attacker);
      EXPECT_EQ(t.counted, 155u) << attacker;
      ASSERT_FALSE(t.sprites.empty());
      ASSERT_EQ(t.sprites[0].size(), 8u);
      const s32 ax = FieldX(attacker), ay = FieldY(attacker), dx = FieldX(1 - attacker), dy = FieldY(1 - attacker);
      std::map<std::pair<s16, s16>, u8> layer;
      for (const Shot &s : t.sprites[0]) layer[{s.x, s.y}] = s.explicitPriority;
      for (s32 i = 0; i < 8; i++) {
        const s32 step = 2 * (i + 1) + (attacker == 1 ? 2 : 0);
        const std::pair<s16, s16> at{(s16)(ax + (dx - ax) * step / 20), (s16)(ay + (dy - ay) * step / 20)};
        ASSERT_TRUE(layer.count(at)) << attacker << " plant " << i;
        const bool nearHalf = attacker == 0 ? i < 4 : i >= 4;
        EXPECT_EQ(layer[at], nearHalf ? 3 : 1) << attacker << " plant " << i;
      }
    }
  });
}

}  // namespace f_battle_anim_sprite_groups_test
