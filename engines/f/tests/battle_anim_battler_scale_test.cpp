// Script routines that change how a creature or its copy looks, called from
// a move's script in a running wild battle: scales that end at 100 % with
// the feet where they were, colour fades and their holds, blends and the
// copies' mosaic.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"

#include "battle_anim_fixture.h"
#include "f/battle_anim_funcs.h"
#include "f/battle_anim_system.h"
#include "f/battler_data.h"
#include "f/heap.h"
#include "f/sprite_system.h"
#include "f/voskel_sprite.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_anim_battler_scale_test {

class BattleAnimBattlerScale : public ftest::BattleAnimFieldedTest {
 protected:
  struct Trace {
    std::vector<s32> scaleX, scaleY, x, y, fade;
    std::vector<u32> counted;
    u32 CountedFrames() const { return (u32)std::count_if(counted.begin(), counted.end(), [](u32 c) { return c; }); }
  };
  // The creature `b`'s attributes after each frame.
  Trace Play(BattleSystem *sys, const AnimScriptWriter &script, s32 b = 0) {
    Trace t;
    PlayFielded(sys, script, [&](u32) {
      VoskelSprite *s = sys->battlers[b]->voskelSprite;
      t.scaleX.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X));
      t.scaleY.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_Y));
      t.x.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_X) - FieldX(b));
      t.y.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_Y) - FieldY(b));
      t.fade.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_FADE_CUR));
      t.counted.push_back(sys->animSystem->animTaskCount);
      VoskelSpriteManager_DrawSprites(sys->voskelSpriteMan);  // where the fades step
    });
    return t;
  }
  static s32 Max(const std::vector<s32> &v) { return *std::max_element(v.begin(), v.end()); }
};

// Each axis leaves its start at its own rate, the holds come once, and every
// scaler ends at 100 % with the creature where it stood; a role that names
// nobody starts nothing.
TEST_F(BattleAnimBattlerScale, ScalesKeepTheirAxesHoldOnceAndEndAtFullSize) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    // X 100 to 200 and Y 100 to 150 over 2 frames out and 2 back, 1 cycle.
    Trace t = Play(sys, CallAndWait({42, 0x102, 100, 200, 100, 150, 100, 1, (2 << 16) | 2}));
    EXPECT_EQ(Max(t.scaleX), 512);
    EXPECT_EQ(Max(t.scaleY), 384);
    EXPECT_EQ(t.scaleX.back(), 256);
    EXPECT_EQ(t.scaleY.back(), 256);
    EXPECT_EQ(t.y.back(), 0) << "the feet where they were";
    const u32 once = t.CountedFrames();
    t = Play(sys, CallAndWait({42, 0x102, 100, 200, 100, 150, 100, (3 << 16) | 2, (2 << 16) | 2}));
    // Two cycles, the hold of 3 in the first; the second starts in a frame
    // of its own where the first began with the call.
    EXPECT_EQ(t.CountedFrames(), 2 * once + 3 + 1);
    t = Play(sys, CallAndWait({42, 0x110, 100, 200, 100, 150, 100, 1, (2 << 16) | 2}));
    EXPECT_EQ(t.CountedFrames(), 0u);
    EXPECT_EQ(Max(t.scaleX), 256);

    // Peak 150 %, back to 100 %, 4 frames each way: X shakes between its
    // place and 2 to the right.
    t = Play(sys, CallAndWait({53, 150, 100, 4, 4, 0}));
    EXPECT_EQ(Max(t.scaleX), 384);
    EXPECT_EQ(t.scaleX.back(), 256);
    EXPECT_EQ(t.y.back(), 0);
    EXPECT_EQ(*std::min_element(t.x.begin(), t.x.end()), 0);
    EXPECT_EQ(Max(t.x), 2);
    EXPECT_EQ(t.CountedFrames(), 12u) << "the second scale starts the frame after the first ends";
    t = Play(sys, CallAndWait({53, 150, 100, 4, 4, 2}));
    EXPECT_EQ(t.CountedFrames(), 14u);
    // Two axes: X 100 to 200, Y 100 to 50, then back.
    t = Play(sys, CallAndWait({54, (100 << 16) | 200, (100 << 16) | 50, 2, (200 << 16) | 100, (50 << 16) | 100, 2, 0}));
    EXPECT_EQ(Max(t.scaleX), 512);
    EXPECT_EQ(*std::min_element(t.scaleY.begin(), t.scaleY.end()), 128);
    EXPECT_EQ(t.scaleX.back(), 256);
    EXPECT_EQ(t.scaleY.back(), 256);
  });
}

// A colour fade goes out and back each cycle and holds only in the first.
TEST_F(BattleAnimBattlerScale, AColourFadeGoesOutAndBackAndHoldsOnce) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Trace t = Play(sys, CallAndWait({34, 8, 0, 1, 0x7FFF, 8, 0}), 1);
    EXPECT_EQ(Max(t.fade), 8);
    EXPECT_EQ(t.fade.back(), 0);
    const u32 one = t.CountedFrames();
    ASSERT_GT(one, 0u);
    t = Play(sys, CallAndWait({34, 8, 0, 3, 0x7FFF, 8, 5}), 1);
    EXPECT_EQ(t.fade.back(), 0);
    EXPECT_EQ(t.CountedFrames(), 3 * one + 5);
    t = Play(sys, CallAndWait({34, 4, 0, 1, 0x7FFF, 8, 0}));  // an ally in a single battle
    EXPECT_EQ(t.CountedFrames(), 0u);
    EXPECT_EQ(Max(t.fade), 0);
  });
}

// The copy's mosaic steps to its end value and stays; one already at its
// end stops at once; a blend fades the levels and leaves the end values;
// a scaled copy grows and comes back.
TEST_F(BattleAnimBattlerScale, CopiesPixelateBlendAndScale) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    std::vector<u32> mosaic;
    u32 counted = 0;
    PlayFielded(sys, WithCopy({69, 0, (u32)-4, 14, 14}), [&](u32) {
      mosaic.push_back(GXi_Reg8(GX_REG_OBJMOSAIC) & 0xF);
      counted += sys->animSystem->animTaskCount != 0;
    });
    ASSERT_GE(mosaic.size(), 3u);
    // The call's step and the first frame's land together here: 10, then 6.
    EXPECT_EQ(std::vector<u32>(mosaic.begin(), mosaic.begin() + 3), (std::vector<u32>{6, 2, 0}));
    EXPECT_EQ(mosaic.back(), 0u);
    EXPECT_EQ(counted, 3u);
    GXi_Reg8(GX_REG_OBJMOSAIC) = 0x33;
    counted = 0;
    PlayFielded(sys, WithCopy({69, 0, 2, 15, 15}), [&](u32) { counted += sys->animSystem->animTaskCount != 0; });
    EXPECT_EQ(counted, 0u);
    EXPECT_EQ(GXi_Reg8(GX_REG_OBJMOSAIC), 0x33) << "nothing drawn";
    PlayFielded(sys, WithCopy({69, 0, 0, 4, 4}), [&](u32) { counted += sys->animSystem->animTaskCount != 0; });
    EXPECT_EQ(counted, 0u) << "a step of 0 is at its end at once";

    std::vector<u32> alpha;
    PlayFielded(sys, WithCopy({38, 1, 0, 16, 16, 0, 4}), [&](u32) {
      if (sys->animSystem->animTaskCount) alpha.push_back(GXi_Reg16(GX_REG_BLDALPHA));
    });
    EXPECT_NE(std::find(alpha.begin(), alpha.end(), 4u | 12u << 8), alpha.end());
    EXPECT_NE(std::find(alpha.begin(), alpha.end(), 16u), alpha.end());

    float widest = 0;
    PlayFielded(sys, WithCopy({35, 1, 8, 100, 150, 100, 1, (2 << 16) | 2, 0}), [&](u32) {
      if (!sys->animSystem->copies[0]) return;
      float x, y;
      ManagedSprite_GetAffineScale(sys->animSystem->copies[0], &x, &y);
      widest = std::max(widest, x);
    });
    EXPECT_FLOAT_EQ(widest, 1.5f);

    // The copy's palette fades 0 to 16 in steps of 4, one a frame.
    counted = 0;
    PlayFielded(sys, WithCopy({63, 2, 0, 4, 0, 16, 0x7FFF}), [&](u32) { counted += sys->animSystem->animTaskCount != 0; });
    EXPECT_GE(counted, 4u);
    EXPECT_LT(counted, 10u);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

}  // namespace f_battle_anim_battler_scale_test
