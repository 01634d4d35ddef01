// Routines on the battlers' own creatures, run from a move's script in a
// running wild battle: the hops' alternating tilts, Swagger's swell,
// Return's two dips, Vital Throw's circle and push, Fake Out's squash and
// Teidygou's lunge and knock-back; each battler ends where it began.
#include <algorithm>
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "battle_anim_fixture.h"
#include "f/battle_anim_system.h"
#include "f/voskel_sprite.h"

using namespace QZ_NS;

namespace f_battle_anim_push_hop_test {

class BattleAnimPushHop : public ftest::BattleAnimFieldedTest {
 protected:
  using Attrs = std::array<s32, 4>;  // x, y, rotation, scale y
  struct Run {
    std::vector<Attrs> of[2];  // per battler, per frame
    u32 frames = 0;            // with the routine's task
    Attrs last[2];
  };
  Run Play(BattleSystem *sys, std::vector<romfix::ScriptArg> call, s16 attacker = 0) {
    Run r;
    auto read = [&](s32 b) {
      VoskelSprite *s = sys->battlers[b]->voskelSprite;
      return Attrs{VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_X), VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_Y),
                   (s16)VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_ROTATION_Z),
                   VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_Y)};
    };
    PlayFielded(sys, CallAndWait(std::move(call)), [&](u32) {
      r.frames += sys->animSystem->animTaskCount != 0;
      for (s32 b = 0; b < 2; b++) r.of[b].push_back(read(b)), r.last[b] = read(b);
    }, attacker, (s16)(1 - attacker));
    return r;
  }
  static s32 Most(const std::vector<Attrs> &v, u32 k) {
    s32 m = v.empty() ? 0 : v[0][k];
    for (const auto &a : v) m = std::max(m, a[k]);
    return m;
  }
  static s32 Least(const std::vector<Attrs> &v, u32 k) {
    s32 m = v.empty() ? 0 : v[0][k];
    for (const auto &a : v) m = std::min(m, a[k]);
    return m;
  }
  static Attrs Home(s32 b) { return {FieldX(b), FieldY(b), 0, 256}; }
};

// Four hops, their tilts alternating from the attacker's side (also when
// the defender hops), each dropping 2 pixels; the hopper ends upright in
// place and the other battler never moves.
TEST_F(BattleAnimPushHop, TheHopsAlternateTheirTiltFromTheAttackersSide) {
  const struct {
    s16 attacker;
    s32 defenderHops;
    s32 firstSign;
  } cases[] = {{0, 0, 1}, {1, 0, -1}, {0, 1, 1}};
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (const auto &c : cases) {
      const Run r = Play(sys, {25, (romfix::ScriptArg)c.defenderHops}, c.attacker);
      const s32 hopper = c.defenderHops ? 1 - c.attacker : c.attacker;
      std::vector<s32> signs;
      for (const auto &a : r.of[hopper]) {
        const s32 sign = a[2] > 0 ? 1 : a[2] < 0 ? -1 : 0;
        if (sign && (signs.empty() || signs.back() != sign)) signs.push_back(sign);
      }
      EXPECT_EQ(signs, (std::vector<s32>{c.firstSign, -c.firstSign, c.firstSign, -c.firstSign}))
          << c.attacker << c.defenderHops;
      EXPECT_EQ(Most(r.of[hopper], 1), FieldY(hopper) + 2);
      EXPECT_EQ(r.last[hopper], Home(hopper));
      EXPECT_EQ(Least(r.of[1 - hopper], 2), 0);
      EXPECT_EQ(Most(r.of[1 - hopper], 2), 0);
    }
  });
}

// Swagger swells the attacker to 1.5 and back with its foot in place;
// Return dips it 32 twice; Vital Throw circles it 32 either way, pushes the
// defender 32 and brings both back.
TEST_F(BattleAnimPushHop, TheSwellTheDipsAndTheThrowEndInPlace) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Run r = Play(sys, {31});
    EXPECT_EQ(Most(r.of[0], 3), 384);
    EXPECT_LT(Least(r.of[0], 1), FieldY(0)) << "a taller picture's middle rises";
    EXPECT_EQ(r.last[0], Home(0));
    r = Play(sys, {29});
    u32 dips = 0;  // runs at the bottom (32 down, within the steps' rounding)
    bool down = false;
    for (const auto &a : r.of[0]) {
      const bool bottom = a[1] - FieldY(0) >= 31;
      dips += bottom && !down;
      down = bottom;
    }
    EXPECT_EQ(dips, 2u);
    EXPECT_LE(Most(r.of[0], 1) - FieldY(0), 32);
    EXPECT_EQ(r.last[0], Home(0));
    for (s16 attacker : {0, 1}) {
      r = Play(sys, {30}, attacker);
      const s32 d = attacker == 0 ? 1 : -1;
      EXPECT_NEAR(Most(r.of[attacker], 0) - FieldX(attacker), 32, 1) << attacker;
      EXPECT_NEAR(FieldX(attacker) - Least(r.of[attacker], 0), 32, 1) << attacker;
      const s32 pushed = d > 0 ? Most(r.of[1 - attacker], 0) - FieldX(1 - attacker)
                               : FieldX(1 - attacker) - Least(r.of[1 - attacker], 0);
      EXPECT_EQ(pushed, 32) << attacker;
      EXPECT_EQ(r.last[attacker], Home(attacker));
      EXPECT_EQ(r.last[1 - attacker], Home(1 - attacker));
    }
  });
}

// Fake Out squashes the defender to 3.0 high while it shakes, for 9 frames
// of steps before the last; Teidygou's attacker lunges 40 ahead and back,
// its defender is knocked 40 back, jumps and returns.
TEST_F(BattleAnimPushHop, TheSquashTheLungeAndTheKnockBack) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Run r = Play(sys, {43});
    EXPECT_EQ(r.frames, 9u);
    EXPECT_EQ(Most(r.of[1], 3), 768);
    EXPECT_EQ(Most(r.of[1], 0), FieldX(1) + 2) << "the shake";
    EXPECT_EQ(r.last[1], Home(1));
    for (s16 attacker : {0, 1}) {
      const s32 d = attacker == 0 ? 1 : -1;
      r = Play(sys, {47}, attacker);
      const s32 ahead = d > 0 ? Most(r.of[attacker], 0) - FieldX(attacker) : FieldX(attacker) - Least(r.of[attacker], 0);
      EXPECT_EQ(ahead, 40) << attacker;
      EXPECT_EQ(r.last[attacker], Home(attacker));
      r = Play(sys, {48}, attacker);
      // Knocked 40 back (its own direction), then the shake's jumps of 4 on that place.
      const s32 b = 1 - attacker, dd = -d, knocked = FieldX(b) - 40 * dd;
      bool there = false, jumped = false;
      for (const auto &a : r.of[b]) there |= a[0] == knocked, jumped |= a[0] == knocked + 4;
      EXPECT_TRUE(there && jumped) << attacker;
      EXPECT_EQ(r.last[b], Home(b));
    }
  });
}

}  // namespace f_battle_anim_push_hop_test
