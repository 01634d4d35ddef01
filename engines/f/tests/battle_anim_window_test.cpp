// The window routines called from a move's script in a running wild
// battle: what the windows show while they run, the frames they take, and
// that they close the windows and put the creatures back as they were.
#include <vector>

#include <gtest/gtest.h>

#include "f/battle_anim_system.h"
#include "f/battler_data.h"
#include "f/bg_config.h"
#include "f/heap.h"
#include "f/voskel_sprite.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "battle_anim_fixture.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_anim_window_test {

// Per frame: the visible windows, window 0's rectangle, the masks, layer
// 2's tile base, the attacker's and defender's hide, alpha and partial
// draw, and the counted tasks.
struct Seen {
  u32 windows, win0H, win0V, outside, objInside, layer2Chars;
  s32 hidden[2], alpha, partial;
  u32 counted;
};

class BattleAnimWindow : public ftest::BattleAnimTest {
 protected:
  void SetUp() override {
    BattleAnimTest::SetUp();
    UseKitFile("a/0/0/4");
    UseKitFile("a/1/1/7");
  }
  std::vector<Seen> Play(BattleSystem *sys, const AnimScriptWriter &script) {
    WriteAnims({{1, script}});
    Field(sys);
    before_ = Look(sys);
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    EXPECT_TRUE(Start(sys, 1));
    std::vector<Seen> t;
    RunFrames(sys, [&](u32) { t.push_back(Look(sys)); });
    t.push_back(Look(sys));
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before) << "the routine gives its blocks back";
    Unfield(sys);
    return t;
  }
  static Seen Look(BattleSystem *sys) {
    Seen f = {};
    f.windows = GX_GetVisibleWnd();
    f.win0H = GXi_Reg16(GX_REG_WIN0H);
    f.win0V = GXi_Reg16(GX_REG_WIN0V);
    f.outside = G2_GetWndOutsidePlane();
    f.objInside = G2_GetWndOBJInsidePlane();
    f.layer2Chars = (GXi_Reg16(GX_REG_BG0CNT + 4) >> 2) & 0xF;
    for (u32 b = 0; b < 2; b++)
      f.hidden[b] = VoskelSprite_GetAttribute(sys->battlers[b]->voskelSprite, VOSKEL_SPRITE_ATTR_HIDE);
    f.alpha = VoskelSprite_GetAttribute(sys->battlers[1]->voskelSprite, VOSKEL_SPRITE_ATTR_ALPHA);
    f.partial = VoskelSprite_GetAttribute(sys->battlers[1]->voskelSprite, VOSKEL_SPRITE_ATTR_PARTIAL_DRAW);
    f.counted = sys->animSystem->animTaskCount;
    return f;
  }
  Seen before_ = {};  // as the routine found them
  static u32 Counted(const std::vector<Seen> &t) {
    u32 n = 0;
    for (const Seen &f : t) n += f.counted != 0;
    return n;
  }
};

// The attacker hides while its silhouette shows the base background
// through the sprite window (layer 2 outside it hidden, layer 3 inside):
// two 16-frame fades about 120 frames of ripple. After it, no window is
// visible, layer 2 has no base background and the attacker is back.
TEST_F(BattleAnimWindow, CamouflageShowsTheGroundThroughTheSilhouetteAndCloses) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const std::vector<Seen> t = Play(sys, AnimScriptWriter()
                                              .Op("InitVoskelSpriteManager")
                                              .Op("LoadVoskelSpriteDummyResources", {0})
                                              .Op("AddVoskelSprite", {0, 0, 0, 0})
                                              .Op("AddVoskelSprite", {0, 0, 1, 0})
                                              .Op("CallFunc", {55})
                                              .Op("WaitForAnimTasks")
                                              .Op("RemoveVoskelSprite", {0})
                                              .Op("RemoveVoskelSprite", {1})
                                              .Op("FreeVoskelSpriteManager")
                                              .Op("End"));
    u32 hiddenFrames = 0;
    for (const Seen &f : t) {
      if (!f.counted) continue;
      EXPECT_EQ(f.windows, 4u);
      EXPECT_EQ(f.outside, 27u);
      EXPECT_EQ(f.objInside, 23u);
      EXPECT_EQ(f.layer2Chars, 4u) << "the base background in layer 2";
      hiddenFrames += f.hidden[0] == 1;
    }
    EXPECT_GE(hiddenFrames, 120u + 2 * 16);
    EXPECT_LE(hiddenFrames, 120u + 2 * 16 + 3);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back().windows, 0u);
    EXPECT_EQ(t.back().layer2Chars, 3u) << "the base background unloaded";
    EXPECT_EQ(t.back().hidden[0], 0);
  });
}

// The defender drawn from the bottom up: 39 rows of 4 frames, the window
// over it growing 2 up and 2 down a row, its alpha 8 meanwhile; then two
// closing frames. It ends whole (partial draw off), its alpha as before,
// no window visible and layer 2's priority as it was for an enemy of
// type 1.
TEST_F(BattleAnimWindow, SketchDrawsRowsUnderAGrowingWindowAndPutsAllBack) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u8 priority = Bg_GetPriority(sys->bgConfig, 2);
    const std::vector<Seen> t = Play(sys, CallAndWait({79}));
    // The second closing frame ends it, so it is not counted.
    EXPECT_EQ(Counted(t), 39u * 4 + 1);
    const s32 x = FieldX(1) - 40, bottom = FieldY(1) + 40;
    ASSERT_GE(t.size(), 9u);
    EXPECT_EQ(t[0].win0H, (u32)((x << 8) | (x + 80)));
    EXPECT_EQ(t[0].win0V, (u32)(bottom << 8 | bottom));
    EXPECT_EQ(t[0].windows, 1u);
    EXPECT_EQ(t[0].alpha, 8);
    EXPECT_EQ(t[0].partial, 1);
    EXPECT_EQ(t[7].win0V, (u32)((bottom - 4) << 8 | (bottom + 4))) << "two rows drawn";
    EXPECT_EQ(t.back().windows, 0u);
    EXPECT_EQ(t.back().partial, 0);
    EXPECT_NE(before_.alpha, 8);
    EXPECT_EQ(t.back().alpha, before_.alpha);
    EXPECT_EQ(t.back().win0H, 0u);
    EXPECT_EQ(Bg_GetPriority(sys->bgConfig, 2), priority);
  });
}

}  // namespace f_battle_anim_window_test
