// The routines that move the script's creature copies, called from a
// move's script in a running wild battle: where the copies go each frame,
// how long the routines run, and that the copies are left to the script.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/battler_data.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/pltt_transfer.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/voskel_sprite.h"

#include "battle_anim_fixture.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_anim_copy_routines_test {

// Per frame: copies 0-2 (x, y), whether they exist and are shown, copy
// 0's scale, copy 1's colours, the attacker's x and the counted tasks.
struct Seen {
  s16 x[3], y[3];
  bool made[3], shown[3];
  float scaleX, scaleY;
  s32 attackerX;
  bool grey;      // copy 1's colours grey, not all black
  u16 colour[3];  // colour 5 of each copy, as shown
  u32 counted;
};

class BattleAnimCopyRoutines : public ftest::BattleAnimTest {
 protected:
  void SetUp() override {
    BattleAnimTest::SetUp();
    UseKitFile("a/0/0/4");
    UseKitFile("a/1/1/7");
  }
  // `copies` copies of `role`'s creature made, the routine called with
  // `vars` and waited for, the copies removed by the script.
  std::vector<Seen> Play(BattleSystem *sys, u32 role, std::vector<romfix::ScriptArg> call, u32 copies = 2) {
    AnimScriptWriter w;
    w.Op("InitVoskelSpriteManager").Op("LoadVoskelSpriteDummyResources", {0});
    for (u32 i = 0; i < copies; i++) w.Op("AddVoskelSprite", {role, 0, i, 0});
    w.Op("CallFunc", std::move(call)).Op("WaitForAnimTasks");
    for (u32 i = 0; i < copies; i++) w.Op("RemoveVoskelSprite", {i});
    WriteAnims({{1, w.Op("FreeVoskelSpriteManager").Op("End")}});
    Field(sys);
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    EXPECT_TRUE(Start(sys, 1));
    std::vector<Seen> t;
    RunFrames(sys, [&](u32) {
      Seen f = {};
      for (u32 i = 0; i < 3; i++) {
        ManagedSprite *c = sys->animSystem->copies[i];
        f.made[i] = c != nullptr;
        if (!c) continue;
        ManagedSprite_GetPositionXY(c, &f.x[i], &f.y[i]);
        f.shown[i] = ManagedSprite_GetDrawFlag(c);
        if (i == 0) ManagedSprite_GetAffineScale(c, &f.scaleX, &f.scaleY);
        if (i == 1) f.grey = Grey(sys, c);
        f.colour[i] = Colours(sys, c, PaletteData_GetFadedBuffer)[5];
      }
      f.attackerX = VoskelSprite_GetAttribute(sys->battlers[0]->voskelSprite, VOSKEL_SPRITE_ATTR_X);
      f.counted = sys->animSystem->animTaskCount;
      t.push_back(f);
    });
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before) << "the routine gives its blocks back";
    Unfield(sys);
    return t;
  }
  static const u16 *Colours(BattleSystem *sys, ManagedSprite *c, u16 *(*buffer)(PaletteData *, u32)) {
    return buffer(sys->palette, 2) + 16 * PlttTransfer_GetPlttOffset(Sprite_GetPaletteProxy(c->sprite), 1);
  }
  static bool Grey(BattleSystem *sys, ManagedSprite *c) {
    const u16 *colours = Colours(sys, c, PaletteData_GetUnfadedBuffer);
    bool lit = false;
    for (u32 i = 0; i < 16; i++) {
      const u16 r = colours[i] & 31, g = (colours[i] >> 5) & 31, b = (colours[i] >> 10) & 31;
      if (r != g || g != b) return false;
      lit |= r != 0;
    }
    return lit;
  }
  static u32 Counted(const std::vector<Seen> &t) {
    u32 n = 0;
    for (const Seen &f : t) n += f.counted != 0;
    return n;
  }
};

// The defender's copy drifts 20 pixels toward the enemy's own corner (up
// and right) over 20 frames and stays there; the routine ends 22 frames
// after it starts (the frame that ends it is not counted).
TEST_F(BattleAnimCopyRoutines, NightmareDriftsTheCopyAwayAndEnds) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const std::vector<Seen> t = Play(sys, 1, {26, 0});
    EXPECT_EQ(Counted(t), 21u);
    const Seen *last = nullptr;
    for (const Seen &f : t)
      if (f.counted) last = &f;
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->made[0]);
    EXPECT_EQ(last->x[0], FieldX(1) + 20);
    EXPECT_EQ(last->y[0], FieldY(1) - 20);
  });
}

// The copies swing about the defender's x: copy 0 out by 20 one way, copy
// 1 the same the other way, for 40 frames.
TEST_F(BattleAnimCopyRoutines, OdorSleuthMirrorsTheCopiesAboutTheDefender) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const s16 x = FieldX(1), y = FieldY(1);
    const std::vector<Seen> t = Play(sys, 0, {39});
    EXPECT_EQ(Counted(t), 42u) << "a set-up frame, 40 of shaking and the one that finds it over";
    std::vector<s32> offsets;
    for (size_t i = 1; i + 1 < t.size(); i++) {
      const Seen &f = t[i];
      if (!t[i + 1].counted || !f.made[0]) continue;
      EXPECT_EQ(f.x[0] - x, x - f.x[1]);
      EXPECT_EQ(f.y[0], y);
      EXPECT_EQ(f.y[1], y);
      offsets.push_back(f.x[0] - x);
    }
    ASSERT_GE(offsets.size(), 5u);
    EXPECT_EQ(offsets.size(), 40u);
    EXPECT_EQ(std::vector<s32>(offsets.begin(), offsets.begin() + 4), (std::vector<s32>{20, 0, -20, 0}));
  });
}

// The copy shrinks to a fifth over 10 frames, sinking as it goes so its
// feet stay on the ground; then all three copies are hidden.
TEST_F(BattleAnimCopyRoutines, MimicShrinksTheCopyOntoTheGroundAndHidesThem) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const std::vector<Seen> t = Play(sys, 1, {58}, 3);
    EXPECT_EQ(Counted(t), 10u);
    std::vector<const Seen *> moving;
    for (const Seen &f : t)
      if (f.counted) moving.push_back(&f);
    ASSERT_EQ(moving.size(), 10u);
    for (size_t i = 1; i < moving.size(); i++) {
      EXPECT_LT(moving[i]->scaleY, moving[i - 1]->scaleY);
      EXPECT_GE(moving[i]->y[0], moving[i - 1]->y[0]) << "sinks, never rises";
    }
    EXPECT_NEAR(moving.back()->scaleX, 0.2f, 0.01f);
    EXPECT_NEAR(moving.back()->scaleY, 0.2f, 0.01f);
    EXPECT_GT(moving.back()->y[0], FieldY(1));
    const Seen &ended = t[(size_t)(moving.back() - t.data()) + 1];
    for (u32 i = 0; i < 3; i++) {
      ASSERT_TRUE(ended.made[i]) << "the script still holds copy " << i;
      EXPECT_FALSE(ended.shown[i]) << i;
    }
  });
}

// The punch: the attacker out 48 to the right and back, its two copies
// trailing in grey (copy 1 8 frames out, 9 back); the attacker ends on
// its place.
TEST_F(BattleAnimCopyRoutines, ShadowPunchTrailsTwoGreyCopies) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const std::vector<Seen> t = Play(sys, 0, {59});
    s32 out = 0, back = 0, farthest = 0;
    for (size_t i = 1; i < t.size(); i++) {
      if (!t[i].made[1] || !t[i - 1].made[1]) continue;
      out += t[i].x[1] > t[i - 1].x[1];
      back += t[i].x[1] < t[i - 1].x[1];
      farthest = std::max(farthest, t[i].x[1] - FieldX(0));
    }
    EXPECT_EQ(out, 8);
    EXPECT_EQ(back, 9);
    EXPECT_EQ(farthest, 48);
    ASSERT_FALSE(t.empty());
    EXPECT_TRUE(t.front().grey);
    EXPECT_EQ(t.back().attackerX, FieldX(0));
  });
}

// The copy stands 32 before copy 1 at its side's height; copies 0 and 2
// brighten to white over 16 blends, copy 0 flattens away and hides, and
// only once copy 2 is white do its 16 blends back start, leaving it as it
// was.
TEST_F(BattleAnimCopyRoutines, RolePlayBrightensFlattensAndFadesBack) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const std::vector<Seen> t = Play(sys, 0, {70}, 3);
    ASSERT_GE(t.size(), 3u);
    const Seen &first = t.front();
    s16 home[2];
    BattleAnimUtil_GetBattlerTypeDefaultPos(0, 0, home);
    EXPECT_EQ(first.x[0], FieldX(0) - 32 * BattleAnimUtil_GetTransformDirectionX(sys->animSystem, 0));
    EXPECT_EQ(first.y[0], home[1]);
    // The brightest blend is 15 sixteenths of the way to white.
    u16 peak = 0;
    for (const Seen &f : t) peak = std::max(peak, f.colour[2]);
    EXPECT_EQ(peak, 0x77BD);
    size_t bright = t.size(), back = t.size(), hidden = t.size();
    for (size_t i = 0; i < t.size(); i++) {
      if (!t[i].made[2]) continue;
      if (bright == t.size() && t[i].colour[2] == peak) bright = i;
      if (bright < i && back == t.size() && t[i].colour[2] < peak) back = i;
      if (hidden == t.size() && t[i].made[0] && !t[i].shown[0]) hidden = i;
    }
    ASSERT_LT(bright, t.size());
    EXPECT_EQ(bright, 15u) << "16 blends";
    EXPECT_EQ(t[bright].colour[0], peak) << "copy 0 brightens with it";
    ASSERT_LT(hidden, t.size()) << "copy 0 flattens away";
    ASSERT_LT(back, t.size());
    EXPECT_GT(back, hidden) << "the fade back waits for the flattening";
    const Seen *last = nullptr;
    for (const Seen &f : t)
      if (f.counted) last = &f;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->colour[2], first.colour[2]) << "copy 2 as it was";
  });
}

}  // namespace f_battle_anim_copy_routines_test
