// Whole-layer effects from a move's script in a running wild battle: the
// melt with the attacker hidden, the wave with the effect layer raised over
// a visible defender, the ripple's three passes with the defender hidden,
// each giving the effect layer back, and the curtain window closing to the
// centre line while the background flashes, the windows off once the flash
// is over.
#include <vector>

#include <gtest/gtest.h>

#include "gx/gx_hw.h"

#include "battle_anim_fixture.h"
#include "f/battle_anim_system.h"
#include "f/bg_config.h"
#include "f/sprite_system.h"
#include "f/voskel_sprite.h"

using namespace QZ_NS;

namespace f_battle_anim_bg_wave_test {

class BattleAnimBgWave : public ftest::BattleAnimFieldedTest {};

// Three passes of one set-up frame and 17 more each; the defender is hidden
// throughout and shown again, the effect layer back at its priority.
TEST_F(BattleAnimBgWave, TheRippleRunsThreePassesOverTheHiddenDefender) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    u32 frames = 0, hidden = 0;
    s32 lastHidden = -1;
    PlayFielded(sys, CallAndWait({37}), [&](u32) {
      if (!sys->animSystem->animTaskCount) {
        lastHidden = VoskelSprite_GetAttribute(sys->battlers[1]->voskelSprite, VOSKEL_SPRITE_ATTR_HIDE);
        return;
      }
      frames++;
      hidden += VoskelSprite_GetAttribute(sys->battlers[1]->voskelSprite, VOSKEL_SPRITE_ATTR_HIDE) == 1;
    });
    EXPECT_EQ(frames, 3u * 18);
    EXPECT_EQ(hidden, frames);
    EXPECT_EQ(lastHidden, 0);
    EXPECT_EQ(Bg_GetPriority(sys->bgConfig, (u8)BattleAnimSystem_GetBgLayer(sys->animSystem, 1)),
              BattleAnimSystem_GetBgPriority(sys->animSystem, 1));
  });
}

// The melt hides the attacker until its last fade, leaves the blend at
// 31/0 and the effect layer at its priority; in a single battle the wave
// raises the effect layer over the defender, keeps the copy hidden and the
// defender shown, and leaves the blend near 0/16.
TEST_F(BattleAnimBgWave, TheMeltAndTheWaveGiveTheLayerBack) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u8 layer = (u8)BattleAnimSystem_GetBgLayer(sys->animSystem, 1);
    u32 frames = 0, hidden = 0;
    s32 shownAfter = -1;
    PlayFielded(sys, CallAndWait({12}), [&](u32) {
      const s32 h = VoskelSprite_GetAttribute(sys->battlers[0]->voskelSprite, VOSKEL_SPRITE_ATTR_HIDE);
      if (!sys->animSystem->animTaskCount) {
        shownAfter = h == 0;
        return;
      }
      frames++, hidden += h == 1;
    });
    EXPECT_GT(frames, 24u + 16 + 9 + 16);
    EXPECT_GT(hidden, 24u + 16 + 9) << "hidden through the melt, the fade and the hold";
    EXPECT_EQ(shownAfter, 1);
    EXPECT_EQ(GXi_Reg16(GX_REG_BLDALPHA), 31u);
    EXPECT_EQ(Bg_GetPriority(sys->bgConfig, layer), BattleAnimSystem_GetBgPriority(sys->animSystem, 1));

    u32 raised = 0, defenderHidden = 0, copyShown = 0;
    PlayFielded(sys, WithCopy({20}), [&](u32) {
      BattleAnimSystem *a = sys->animSystem;
      if (!a->animTaskCount) return;
      raised += Bg_GetPriority(sys->bgConfig, layer) == BattleAnimSystem_GetVoskelSpritePriority(a);
      defenderHidden += VoskelSprite_GetAttribute(sys->battlers[1]->voskelSprite, VOSKEL_SPRITE_ATTR_HIDE) == 1;
      copyShown += a->copies[0] && ManagedSprite_GetDrawFlag(a->copies[0]);
    });
    EXPECT_GT(raised, 24u + 32 + 24);
    EXPECT_EQ(defenderHidden, 0u);
    EXPECT_EQ(copyShown, 0u);
    EXPECT_EQ(GXi_Reg16(GX_REG_BLDALPHA) & 0xFF, 0u);
    EXPECT_GE(GXi_Reg16(GX_REG_BLDALPHA) >> 8, 15u) << "toward 16, within the fade's rounding";
    EXPECT_EQ(Bg_GetPriority(sys->bgConfig, layer), BattleAnimSystem_GetBgPriority(sys->animSystem, 1));
  });
}

// The window opens over the whole screen, waits 8 frames, closes to the
// centre in 8 steps ending at (127)-(128), and goes off only after the
// first flash has finished.
TEST_F(BattleAnimBgWave, TheCurtainClosesToTheCentreLineAsTheBackgroundFlashes) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    std::vector<u16> rects;
    std::vector<u32> windows;
    PlayFielded(sys, CallAndWait({41}), [&](u32) {
      if (!sys->animSystem->animTaskCount) return;
      const u16 r = GXi_Reg16(GX_REG_WIN0H);
      if (rects.empty() || rects.back() != r) rects.push_back(r);
      windows.push_back(GXi_Reg32(GX_REG_DISPCNT) >> 13 & 7);
    });
    ASSERT_GE(rects.size(), 9u);
    EXPECT_EQ(rects.front(), 0u << 8 | 255u);
    EXPECT_EQ(rects.back(), 127u << 8 | 128u);
    EXPECT_EQ(rects.size(), 9u) << "the whole screen, then 8 steps";
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows.front(), 1u);
    EXPECT_EQ(GXi_Reg32(GX_REG_DISPCNT) >> 13 & 7, 0u);
    // The window stays on for the closing and the first flash.
    size_t on = 0;
    while (on < windows.size() && windows[on] == 1) on++;
    EXPECT_GT(on, 8u + 8u);
  });
}

}  // namespace f_battle_anim_bg_wave_test
