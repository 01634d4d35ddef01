// Script routines that draw part of a creature and place the copies, called
// from a move's script in a running wild battle: the visible height step by
// step, the creature whole where it stood afterwards, the copy's fall
// through the window and the copies' priorities from the ROM's table.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "gx/gx_disp.h"

#include "battle_anim_fixture.h"
#include "f/battle_anim_funcs.h"
#include "f/battle_anim_system.h"
#include "f/battler_data.h"
#include "f/sprite_system.h"
#include "f/voskel_sprite.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_anim_partial_draw_test {

class BattleAnimPartialDraw : public ftest::BattleAnimFieldedTest {
 protected:
  struct Trace {
    std::vector<s32> y, top, height, flag;
    u32 counted = 0;
  };
  // The attacker's partial rectangle and Y after each frame.
  Trace Play(BattleSystem *sys, const AnimScriptWriter &script) {
    Trace t;
    PlayFielded(sys, script, [&](u32) {
      VoskelSprite *s = sys->battlers[0]->voskelSprite;
      t.y.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_Y) - FieldY(0));
      t.top.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_PARTIAL_Y));
      t.height.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_PARTIAL_H));
      t.flag.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_PARTIAL_DRAW));
      t.counted += sys->animSystem->animTaskCount != 0;
    });
    return t;
  }
  static std::vector<s32> First(const std::vector<s32> &v, size_t n) {
    return std::vector<s32>(v.begin(), v.begin() + (long)std::min(n, v.size()));
  }
};

// The kit's creatures stand on the frame's foot (offset 0), so the whole
// picture, 80 rows, is what sinks and rises.
TEST_F(BattleAnimPartialDraw, ACreatureSinksRisesAndIsSketchedThenStandsWhole) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    // Sinking 8 a frame: 0 on the tenth step, over on the eleventh.
    Trace t = Play(sys, CallAndWait({67, 2, 0, 0, 8, 0, 0}));
    EXPECT_EQ(First(t.height, 11), (std::vector<s32>{72, 64, 56, 48, 40, 32, 24, 16, 8, 0, 0}));
    EXPECT_EQ(First(t.y, 3), (std::vector<s32>{8, 16, 24}));
    EXPECT_EQ(t.counted, 11u);
    EXPECT_EQ(t.height.back(), 80);
    EXPECT_EQ(t.y.back(), 0);
    EXPECT_EQ(t.flag.back(), 0);

    // Rising: nothing shown and 80 low at the start, 8 more a frame.
    t = Play(sys, CallAndWait({67, 2, 0, 0, (u32)-8, 0, 0}));
    EXPECT_EQ(First(t.height, 2), (std::vector<s32>{8, 16}));
    EXPECT_EQ(First(t.y, 2), (std::vector<s32>{72, 64}));
    EXPECT_EQ(t.height.back(), 80);
    EXPECT_EQ(t.y.back(), 0);
    EXPECT_EQ(t.flag.back(), 0);

    // Sketched from the feet up, every second frame.
    t = Play(sys, CallAndWait({67, 2, 0, 0, 20, 2, 1}));
    EXPECT_EQ(First(t.top, 8), (std::vector<s32>{80, 60, 60, 40, 40, 20, 20, 0}));
    EXPECT_EQ(t.flag.back(), 0);

    // The test form grows and leaves the rectangle on.
    t = Play(sys, CallAndWait({64, 2, 1, 0, 40, 0}));
    EXPECT_EQ(First(t.height, 3), (std::vector<s32>{0, 40, 80}));
    EXPECT_EQ(t.flag.back(), 1);
    EXPECT_EQ(t.counted, 3u);
  });
}

// A copy at chosen priorities for its frames; the side rule of a double
// battle hides it at once in a single one; the fall through the window.
TEST_F(BattleAnimPartialDraw, ACopyIsShownForItsFramesAndFallsThroughTheVoid) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    u32 counted = 0;
    bool drawn = false;
    PlayFielded(sys, WithCopy({75, 0, 60, 255, 255, 2, 0, 0}), [&](u32) {
      counted += sys->animSystem->animTaskCount != 0;
      if (ManagedSprite *c = sys->animSystem->copies[0]) drawn = drawn || ManagedSprite_GetDrawFlag(c);
    });
    EXPECT_EQ(counted, 0u);
    EXPECT_FALSE(drawn);
    // Past 255 frames the 8-bit counter wraps: it ends then.
    counted = 0;
    PlayFielded(sys, WithCopy({75, 0, 300, 255, 255, 0, 0, 0}),
                [&](u32) { counted += sys->animSystem->animTaskCount != 0; });
    EXPECT_EQ(counted, 255u);

    std::vector<s16> ys;
    std::vector<bool> shown;
    u32 window = 0;
    counted = 0;
    PlayFielded(sys, WithCopy({75, 0, 60, 255, 7, 0, 1, 0}), [&](u32 f) {
      counted += sys->animSystem->animTaskCount != 0;
      ManagedSprite *c = sys->animSystem->copies[0];
      if (!c || !sys->animSystem->animTaskCount) return;
      s16 x, y;
      ManagedSprite_GetPositionXY(c, &x, &y);
      ys.push_back(y), shown.push_back(ManagedSprite_GetDrawFlag(c));
      EXPECT_EQ(ManagedSprite_GetPriority(c), 7u);
      if (f == 0) window = GX_GetVisibleWnd();
    });
    EXPECT_EQ(counted, 59u);
    EXPECT_EQ(window, 1u);
    EXPECT_EQ(GX_GetVisibleWnd(), 0u);
    ASSERT_GE(ys.size(), 45u);
    EXPECT_EQ(ys[24] - ys[0], 20) << "by frame 24";
    EXPECT_EQ(ys[34], ys[24]) << "nothing before the fall";
    size_t hidden = std::find(shown.begin(), shown.end(), false) - shown.begin();
    EXPECT_GE(hidden, 36u);
    EXPECT_LE(hidden, 40u + 16);
    EXPECT_TRUE(ys[hidden] > 130 || ys[hidden] - ys[24] == 16 * 4);
  });
}

// All copies are drawn for 3 frames at the table's priorities.
TEST_F(BattleAnimPartialDraw, AllCopiesAreDrawnAtTheTablesPriorities) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    u32 counted = 0, priority = 0;
    PlayFielded(sys, WithCopy({78, 0}), [&](u32) {
      counted += sys->animSystem->animTaskCount != 0;
      if (ManagedSprite *c = sys->animSystem->copies[0]) priority = ManagedSprite_GetPriority(c);
    });
    EXPECT_EQ(counted, 2u) << "the call's run and two frames draw, the next run ends";
    EXPECT_EQ(priority, fkit::kKitAnimCopyPriorityFirst);
  });
}

}  // namespace f_battle_anim_partial_draw_test
