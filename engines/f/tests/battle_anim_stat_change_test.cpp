// The stat change overlay from a move's script in a running wild battle:
// layer 2's pattern scrolls by the kind's speed through the whole run, the
// blend holds and fades out in 12 frames, the third copy stays hidden in a
// single battle, and the windows and scroll are given back; a pattern past
// the table starts nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gx/gx_hw.h"

#include "battle_anim_fixture.h"
#include "f/battle_anim_system.h"
#include "f/bg_config.h"
#include "f/heap.h"
#include "f/sprite_system.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_anim_stat_change_test {

class BattleAnimStatChange : public ftest::BattleAnimFieldedTest {
 protected:
  static AnimScriptWriter WithThreeCopies(std::vector<romfix::ScriptArg> call) {
    return AnimScriptWriter()
        .Op("InitVoskelSpriteManager")
        .Op("LoadVoskelSpriteDummyResources", {0})
        .Op("AddVoskelSprite", {0, 0, 0, 0})
        .Op("AddVoskelSprite", {0, 0, 1, 0})
        .Op("AddVoskelSprite", {0, 0, 2, 0})
        .Op("CallFunc", std::move(call))
        .Op("WaitForAnimTasks")
        .Op("RemoveVoskelSprite", {0})
        .Op("RemoveVoskelSprite", {1})
        .Op("RemoveVoskelSprite", {2})
        .Op("FreeVoskelSpriteManager")
        .Op("End");
  }
  struct Run {
    std::vector<s32> scrollY;  // per frame while the task runs
    std::vector<u32> alpha;
    bool thirdShown = false;
    u32 windows = 0;  // the visible windows after the run
    s32 lastY = 0;
  };
  Run Play(BattleSystem *sys, u32 func, s32 kind, s32 onDefender) {
    Run r;
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    PlayFielded(sys, WithThreeCopies({func, (romfix::ScriptArg)kind, (romfix::ScriptArg)onDefender}), [&](u32) {
      BattleAnimSystem *a = sys->animSystem;
      if (!a->animTaskCount) return;
      r.scrollY.push_back(Bg_GetYOffset(sys->bgConfig, 2));
      r.alpha.push_back(GXi_Reg16(GX_REG_BLDALPHA));
      if (a->copies[2] && ManagedSprite_GetDrawFlag(a->copies[2])) r.thirdShown = true;
    });
    r.windows = GXi_Reg32(GX_REG_DISPCNT) >> 13 & 7;
    r.lastY = Bg_GetYOffset(sys->bgConfig, 2);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
    return r;
  }
};

TEST_F(BattleAnimStatChange, ThePatternScrollsByItsKindAndFadesOutInTwelveFrames) {
  const struct {
    const char *what;
    u32 func;
    s32 step;
    s32 onDefender;
  } cases[] = {{"up", 80, 3, 0}, {"down", 81, -3, 1}, {"heal", 82, 3, 0}, {"metal", 83, -6, 1}};
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (const auto &c : cases) {
      const Run r = Play(sys, c.func, c.what[0] == 'm' ? 3 : 1, c.onDefender);
      ASSERT_EQ(r.scrollY.size(), 36u) << c.what << ": load, blend, hold 22, fade 12";
      for (size_t f = 0; f < r.scrollY.size(); f++) EXPECT_EQ((s16)r.scrollY[f], (s16)(c.step * (s32)(f + 1))) << c.what << f;
      EXPECT_EQ(r.alpha[1], 12u | 4u << 8) << c.what;
      EXPECT_EQ(r.alpha[23], 12u | 4u << 8) << c.what << ": held";
      for (u32 k = 1; k <= 12; k++) EXPECT_EQ(r.alpha[23 + k], (12 - k) | (4 + k) << 8) << c.what << k;
      EXPECT_FALSE(r.thirdShown) << c.what << ": a single battle's third copy stays hidden";
      EXPECT_EQ(r.windows, 0u) << c.what;
      EXPECT_EQ(r.lastY, 0) << c.what;
    }
  });
}

TEST_F(BattleAnimStatChange, APatternPastTheTableStartsNothing) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (s32 kind : {4, -1}) {
      testing::internal::CaptureStderr();
      const Run r = Play(sys, 80, kind, 0);
      const std::string err = testing::internal::GetCapturedStderr();
      EXPECT_TRUE(r.scrollY.empty()) << kind;
      EXPECT_NE(err.find("stat change pattern " + std::to_string(kind) + " is not one of the 4"), std::string::npos)
          << err;
    }
  });
}

}  // namespace f_battle_anim_stat_change_test
