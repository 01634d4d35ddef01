// The frontier's screen effects through a scene the field enters: the
// battle-entry transition of each kind, the champion banner, the screen
// shake and the hardware window mask, each waited for by its command.
#include <string>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "f/frontier_graphics.h"
#include "f/frontier_script.h"
#include "f/heap.h"
#include "f/player.h"
#include "f/save_data.h"
#include "frontier_fixture.h"

namespace ftest {
extern u32 gAsserts;
}

namespace f_frontier_effects_test {

using namespace QZ_NS;
using fkit::FrontierScript;

constexpr u16 L0 = 0x8000;
constexpr u8 kScene = fkit::kFrontierMessageScene;

class FrontierEffects : public ftest::FrontierSceneTest {
 protected:
  // The scene `s` played once; the frames at whose end its script was
  // waiting.
  u32 Play(FrontierScript s, const std::function<void(BattleFrontierApp *)> &after = nullptr) {
    s.Cmd("SetSystemVar", {0x4001, 1}).Cmd("ExitFrontier");
    EXPECT_TRUE(Ready(kScene, s));
    *Var(0x4001) = 0;
    u32 waited = 0;
    const u32 frames = PlayScene(nullptr, [&](BattleFrontierApp *f) {
      FrontierScriptContext *ctx = f && f->scriptManager ? f->scriptManager->contexts[0] : nullptr;
      if (ctx && ctx->state == FRONTIER_CONTEXT_WAITING) waited++;
      if (after) after(f);
    });
    EXPECT_GT(frames, 0u);
    EXPECT_EQ(*Var(0x4001), 1);
    return waited;
  }
};

// Every kind ends and gives its record back: kind 0 after the flash and a
// 12-frame fade, kinds 1 and 2 once their wipes are done, 3 and 4 once the
// brightness has reached dark, kind 5 at its first step, a kind past 5 at
// once; the facility record is the scene's again afterwards.
TEST_F(FrontierEffects, EveryBattleTransitionEndsWithTheFacilityPutBack) {
  const struct {
    u16 kind;
    u32 atLeast;
  } cases[] = {{0, 13}, {1, 4}, {2, 4}, {3, 40}, {4, 40}, {5, 0}, {9, 0}};
  bool first = true;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind);
    if (!first) TearDown(), SetUp();
    first = false;
    void *facility = nullptr, *during = nullptr, *after = nullptr;
    bool seen = false, ended = false;
    const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    testing::internal::CaptureStderr();
    const u32 waited = Play(FrontierScript().Cmd("3F", {c.kind}), [&](BattleFrontierApp *f) {
      if (!f) return;
      if (!seen) facility = BattleFrontier_GetFacilityStruct(f), seen = true;
      if (*Var(0x4001) == 0 && BattleFrontier_GetFacilityStruct(f) != facility)
        during = BattleFrontier_GetFacilityStruct(f);
      if (*Var(0x4001) == 1) after = BattleFrontier_GetFacilityStruct(f), ended = true;
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(after, facility) << "put back";
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_GE(waited, c.atLeast);
    EXPECT_LE(waited, c.atLeast + 20);
    if (c.kind < 6) {
      EXPECT_NE(during, nullptr) << "the transition stands in as the facility record";
    } else {
      EXPECT_NE(err.find("battle transition 9 past the last"), std::string::npos) << err;
    }
    EXPECT_GE(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free);
  }
}

// A shake of 0 frames a swing and 0 swings lasts one frame and leaves the
// offsets at 0; one of 1 and 1 lasts four, the offsets changing sign each
// frame. A mask with enable 0 and delay 10 switches the windows off after
// 10 frames; with enable 1 window 0 alone is shown over its rectangle.
TEST_F(FrontierEffects, ShakesAndMasksRunForTheirFrames) {
  std::vector<s16> xs;
  u32 waited = Play(FrontierScript().Cmd("4C", {2, 3, 0, 0}).Cmd("4D"), [&](BattleFrontierApp *f) {
    if (f && f->graphics && f->graphics->shake.task) xs.push_back(f->graphics->shake.x);
  });
  EXPECT_LE(waited, 2u);
  EXPECT_LE(xs.size(), 1u) << "one frame";
  TearDown(), SetUp();
  xs.clear();
  s16 endX = 1;
  Play(FrontierScript().Cmd("4C", {2, 3, 1, 1}).Cmd("4D"), [&](BattleFrontierApp *f) {
    if (!f || !f->graphics) return;
    if (f->graphics->shake.task) xs.push_back(f->graphics->shake.x);
    else endX = f->graphics->shake.x;
  });
  EXPECT_EQ(xs.size(), 3u) << "the fourth frame ends it";
  for (size_t i = 1; i < xs.size(); i++) EXPECT_EQ(xs[i], -xs[i - 1]);
  EXPECT_EQ(endX, 0);

  TearDown(), SetUp();
  u32 on = 0, inside = 0, outside = 0;
  bool first = false;
  waited = Play(FrontierScript()
                    .Cmd("4E", {10, 20, 100, 120, 0, 1})
                    .Cmd("4F")
                    .Cmd("SetSystemVar", {0x4002, 1})
                    .Cmd("4E", {10, 20, 100, 120, 10, 0})
                    .Cmd("4F"),
                [&](BattleFrontierApp *f) {
                  if (!f || *Var(0x4002) != 1) return;
                  if (!first) inside = G2_GetWnd0InsidePlane(), outside = G2_GetWndOutsidePlane(), first = true;
                  if (GX_GetVisibleWnd() == 1) on++;
                });
  EXPECT_EQ(inside, 0x0Fu | 0x20u) << "layers 0-3 inside, with effects";
  EXPECT_EQ(outside, 0x1Fu | 0x20u) << "all and sprites outside, with effects";
  EXPECT_GE(on, 10u) << "shown through the delay";
  EXPECT_LE(on, 12u);
  EXPECT_EQ(GX_GetVisibleWnd(), 0u) << "then all windows off";
}

// The champion banner waits for its done flag; the player's figure by the
// save's trainer.
TEST_F(FrontierEffects, TheBannerWaitsAndThePlayersFigureIsTheSaves) {
  Play(FrontierScript()
           .Cmd("PlayFrontierBrainEncounterEffect", {2})
           .Cmd("GetPlayerObjEventGfx", {L0})
           .Cmd("SetSystemVar", {0x4002, L0}));
  auto *info = (TrainerInfo *)SaveData_GetTrainerInfo(Save());
  const u16 expected = TrainerInfo_GameCode(info) == 0 ? (TrainerInfo_Gender(info) ? 253 : 252)
                                                       : (TrainerInfo_Gender(info) ? 97 : 0);
  EXPECT_EQ(*Var(0x4002), expected);
}

// Particle slots: the wait ends at once with no emitter alive; a slot made
// twice, or freed or used while empty, is reported.
TEST_F(FrontierEffects, ParticleSlotsAreReportedWhenMisused) {
  ftest::gAsserts = 0;
  const u32 waited = Play(FrontierScript()
                              .Cmd("WaitForParticleSystemEmitters")
                              .Cmd("InitParticleSystem", {2, 1, 0})
                              .Cmd("CreateParticleSystemEmitter", {2, 0})
                              .Cmd("InitParticleSystem", {2, 1, 0})
                              .Cmd("FreeParticleSystem", {2})
                              .Cmd("FreeParticleSystem", {2})
                              .Cmd("CreateParticleSystemEmitter", {2, 0}));
  EXPECT_LE(waited, 1u);
  EXPECT_EQ(ftest::gAsserts, 3u);
}

// Managed sprites from out-of-line lists: the kinds recorded once each, a
// ninth reported; sprites in their slots with their animate bits, a taken
// slot and an empty one reported; the animation wait ends at once for a
// slot whose bit is clear; a list whose first entry ends it makes nothing
// and the script goes on after the offset.
TEST_F(FrontierEffects, ManagedSpritesComeFromTheirLists) {
  ASSERT_TRUE(romfix::WriteFile(PathOf(151).c_str(), romfix::Varc({romfix::Bytes(4, 0)})));  // the sprite kinds' archive
  ftest::gAsserts = 0;
  std::vector<s16> loaded, kinds;
  u32 mask = 0;
  FrontierScript s;
  s.Cmd("2A", {"kinds"})
      .Cmd("2C", {"sprites"})
      .Cmd("2C", {"empty"})
      .Cmd("32", {3})
      .Cmd("33", {3})
      .Cmd("2D", {5})
      .Cmd("2B", {1})
      .Cmd("SetSystemVar", {0x4002, 1})
      .Cmd("WaitTime", {2, L0})
      .Cmd("2A", {"nine"})
      .Cmd("SetSystemVar", {0x4001, 1})
      .Cmd("ExitFrontier")
      .Label("kinds")
      .U16(0)
      .U16(1)
      .U16(0xFD13)
      .Label("sprites");
  const u16 entries[3][6] = {{0, 10, 20, 1, 1, 0}, {1, 30, 40, 1, 1, 3}, {1, 50, 60, 1, 0, 3}};
  for (const auto &e : entries) s.U16(e[0]).U16(e[1]).U16(e[2]).U16(e[3]).U8((u8)e[4]).U8((u8)e[5]);
  s.U16(0xFD13).Label("empty").U16(0xFD13).Label("nine");
  for (u16 k = 0; k < 8; k++) s.U16(k % 4);
  s.U16(0xFD13);
  const u32 waited = Play(s, [&](BattleFrontierApp *f) {
    if (!f || !f->graphics || *Var(0x4002) != 1 || !kinds.empty()) return;
    loaded.assign(f->graphics->loadedKinds, f->graphics->loadedKinds + 8);
    kinds.assign(f->graphics->managedKinds, f->graphics->managedKinds + 8);
    mask = f->graphics->animateMask;
  });
  EXPECT_EQ(loaded, (std::vector<s16>{0, -1, -1, -1, -1, -1, -1, -1})) << "kind 1 unloaded";
  EXPECT_EQ(kinds, (std::vector<s16>{0, -1, -1, 1, -1, -1, -1, -1}));
  EXPECT_EQ(mask, 1u) << "slot 0 animates, slot 3's bit cleared";
  EXPECT_EQ(ftest::gAsserts, 3u) << "slot 3 taken, slot 5 empty, a ninth kind";
  EXPECT_LE(waited, 4u);
}

}  // namespace f_frontier_effects_test
