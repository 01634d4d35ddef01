// The starter selection: the creatures' jumps, arrivals and colours, the
// camera's way back to the overview, and a new game's script choosing the
// middle ball with the keys through the real field and process.
#include <cmath>
#include <cstring>

#include "kit_field_process.h"

#include "gx/gx_hw.h"
#include "gx/gx_queue.h"
#include "host/ovl.h"

#include "m2/brightness.h"
#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/g3d_curve.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/script_event.h"
#include "m2/snd.h"
#include "m2/text_rnd.h"
#include "m2/vsel.h"
#include "m2/wipe.h"

namespace vsel_test {

using namespace QZ_NS;

// ---------------------------------------------------------------- the jump's arc

TEST(VselJump, TheArcRisesToItsHeightHalfwayAndLandsOnTheLineItRunsAlong) {
  struct Case {
    s32 t;
    s16 x, y;
    s32 ground;
    FX_fx32 scale;
  } cases[] = {
      {0, 40, 100, 100, 8 * 256},   // at the start: on the line, rest scale
      {4, 60, 74, 90, 12 * 256},    // halfway: 16 above the line, half the scale's way
      {8, 80, 80, 80, 16 * 256},    // landed
      {2, 50, 83, 95, 10 * 256},    // a quarter: three quarters of the height
  };
  for (const Case &c : cases) {
    s16 x = 0, y = 0;
    FX_fx32 scale = 0;
    const s32 g = VselVosk_CalcJump(40, 100, 80, 80, 8, 16, 8, 16, c.t, &x, &y, &scale);
    EXPECT_EQ(x, c.x) << c.t;
    EXPECT_EQ(y, c.y) << c.t;
    EXPECT_EQ(g, c.ground) << c.t;
    EXPECT_EQ(scale, c.scale) << c.t;
  }
  // A ROM move of no frames lands at once rather than dividing by zero.
  s16 x = 0, y = 0;
  FX_fx32 scale = 0;
  EXPECT_EQ(VselVosk_CalcJump(40, 100, 80, 80, 8, 16, 0, 16, 0, &x, &y, &scale), 80);
  EXPECT_EQ(x, 80);
  EXPECT_EQ(scale, 16 * 256);
}

// ---------------------------------------------------------------- creatures chosen and sent back

class VselScene : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    std::memset(&w_, 0, sizeof(w_));
    w_.heapId = 0;
    w_.cursor = w_.selectedBall = VSEL_NONE;
    static GfdVramTransferTask tasks[64];
    QVS_GfdInitVramTransferManager(tasks, 64);
  }
  // Frames of the creatures until the arrival, at most `limit`; -1 for none.
  int FramesToArrival(int limit = 40) {
    for (int f = 1; f <= limit; f++) {
      w_.arrived = 0;
      VselVosk_Update(&w_);
      if (w_.arrived) return f;
    }
    return -1;
  }
  VselWork w_;
};

TEST_F(VselScene, TheChosenCreatureJumpsToTheFrontAndArrivesOnceWhileTheOthersRest) {
  VselVosk_Select(&w_, 1);
  const VselVoskMove &m = sVselVoskMoves[1];
  // Resting, both jumps and the pause, then the front.
  const int expected = 1 + m.firstFrames + m.pauseFrames + m.secondFrames - 1 + 1;
  EXPECT_EQ(FramesToArrival(), expected);
  EXPECT_EQ(w_.vosk[1].jumpState, 4u);
  EXPECT_EQ(w_.vosk[1].moveRequest, 0u);
  for (u32 other : {0u, 2u}) EXPECT_EQ(w_.vosk[other].jumpState, 0u) << other;
  EXPECT_EQ(FramesToArrival(10), -1) << "no second arrival";

  // Chosen again while at the front: it stays, and its type is not told again.
  VselVosk_Select(&w_, 1);
  EXPECT_EQ(FramesToArrival(10), -1);
  EXPECT_EQ(w_.vosk[1].jumpState, 4u);
}

TEST_F(VselScene, ChoosingAnotherMidJumpPutsTheFirstBackAtOnceAndStartsTheOtherFromRest) {
  VselVosk_Select(&w_, 0);
  for (int f = 0; f < 3; f++) VselVosk_Update(&w_);
  ASSERT_EQ(w_.vosk[0].jumpState, 1u);
  VselVosk_Select(&w_, 2);
  VselVosk_Update(&w_);
  EXPECT_EQ(w_.vosk[0].jumpState, 0u);
  EXPECT_EQ(w_.vosk[0].jumpTimer, 0u);
  EXPECT_EQ(w_.vosk[2].jumpState, 1u);
  EXPECT_GT(FramesToArrival(), 0);
  // Nothing chosen: all three back.
  VselVosk_Select(&w_, VSEL_NONE);
  VselVosk_Update(&w_);
  for (const VselVoskSlot &s : w_.vosk) EXPECT_EQ(s.jumpState, 0u);
}

TEST_F(VselScene, DimmingTakesOneFrameAndBrighteningSixteenFromWhereItStands) {
  VselVoskSlot &s = w_.vosk[0];
  for (u32 j = 0; j < 16; j++) s.normal[j] = 0x7FFF, s.dimmed[j] = 0;
  s.blendState = 2, s.blendStep = 16;
  VselVoskPal_Request(&w_, 0, 0);
  int frames = 0;
  while (s.blendState != 0 && frames < 40) VselVoskPal_Update(&w_), frames++;
  EXPECT_EQ(frames, 17) << "16 steps, then the state settles";
  EXPECT_EQ(s.current[0], 0x7FFF);
  // Half way back up, then dimmed: at once.
  VselVoskPal_Request(&w_, 0, 2);
  VselVoskPal_Update(&w_);
  EXPECT_EQ(s.blendStep, 16);
  EXPECT_EQ(s.current[0], 0);
  VselVoskPal_Request(&w_, 0, 0);
  for (int f = 0; f < 8; f++) VselVoskPal_Update(&w_);
  EXPECT_EQ(s.blendStep, 8);
  EXPECT_EQ(s.current[0], (u16)(15 | 15 << 5 | 15 << 10)) << "each channel half way";
  VselVoskPal_Request(&w_, 0, 7);  // no such kind
  EXPECT_EQ(s.blendState, 3);
}

TEST_F(VselScene, TheBackgroundBlendsTowardTheChosenSetAndNoChoiceMeansSetThree) {
  for (u32 k = 0; k < VSEL_BG_SETS; k++)
    for (u32 j = 0; j < VSEL_BG_COLOURS; j++) w_.bgSets[k][j] = (u16)(k == 1 ? 0x7FFF : 0);
  w_.bgTarget = 3, w_.bgStep = 16;
  VselBGPal_SetTarget(&w_, 1);
  for (int f = 0; f < 16; f++) VselBGPal_Update(&w_);
  EXPECT_EQ(w_.bgCurrent[5], 0x7FFF);
  VselBGPal_Update(&w_);
  EXPECT_EQ(w_.bgBlending, 0u);
  VselBGPal_SetTarget(&w_, VSEL_NONE);
  EXPECT_EQ(w_.bgTarget, 3);
  EXPECT_EQ(w_.bgBlending, 1u);
}

TEST_F(VselScene, ZoomingBackOutAlwaysEndsAtTheIntrosLastPose) {
  UseKitArchive("a/2/0/2");
  StartWithCreatureData();
  w_.curve = QJL_G3DCurveLoadFileStream(7, 202, 38, 10);
  ASSERT_NE(w_.curve, nullptr);
  VselCamera_StartZoom(&w_, 1, 0);
  int frames = 0;
  while (!VselCamera_IsZoomDone(&w_) && frames < 100) VselCamera_UpdateZoom(&w_), frames++;
  const VselCameraFrames &f = sVselCameraFrames[1];
  EXPECT_EQ(frames, f.zoomEnd - f.zoomStart);
  VselCamera_StartZoom(&w_, 1, 1);
  while (!VselCamera_IsZoomDone(&w_) && frames < 200) VselCamera_UpdateZoom(&w_), frames++;
  EXPECT_EQ(QJL_G3DCurveGetNowFrame(w_.curve), 139 << 12);
  // A ball past the table moves nothing.
  const u32 before = w_.cameraFrame;
  VselCamera_StartZoom(&w_, 3, 0);
  EXPECT_EQ(w_.cameraFrame, before);
  QJL_G3DCurveFree(w_.curve);
}

// ---------------------------------------------------------------- a new game's choice

// The kit's script 2017 fades the field out and closes it, runs the starter
// selection into its work value 0x4038, and opens the field again and
// fades it in from white.
class StarterFromTheField : public m2test::KitFieldProcess {
 protected:
  static constexpr s32 kStarterOverlay = 316;
  static constexpr u16 kStarterWork = 0x4038;
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/2/0/2", "a/0/2/3", "a/0/8/2", "a/0/0/5", "a/0/0/2", "a/0/0/3", "a/0/0/4", "a/0/5/6"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    GCTX_HIDSetUsingTouch(FALSE);
    QJL_TextRndInit(0);  // as the game's start makes it
  }
  void TearDown() override {
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    KitFieldProcess::TearDown();
  }
  void Tick(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    BrightnessController_Update();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    if (QJL_SndBGMIsFading()) QJL_SndBGMFadeIn(0);
  }
  // A key pressed for a frame, then frames without keys.
  void Press(u32 key, int after = 20) {
    Tick(key);
    for (int i = 0; i < after; i++) Tick();
  }
  // The field entered and its display rebuilt by a fade out and in, then
  // the script up to the choice: the intro and the prompt, no key touched.
  void Open() {
    ASSERT_NE(Enter(), nullptr);
    GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, 2012, nullptr));
    for (int i = 0; GSYS_CheckNowEvent(&sys_) && i < 300; i++) Tick();
    ASSERT_FALSE(GSYS_CheckNowEvent(&sys_));
    before_ = Read();
    ev_ = GameData_GetEventWork(GSYS_GetGameData(&sys_));
    *EventWork_GetWkPtr(ev_, kStarterWork) = 99;
    GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, 2017, nullptr));
    int frames = 0;
    while (!PortOvl_IsLoaded(kStarterOverlay) && frames++ < 300) Tick();
    ASSERT_TRUE(PortOvl_IsLoaded(kStarterOverlay)) << "the starter selection never opened";
    EXPECT_EQ(GSYS_GetField(&sys_), nullptr) << "the field closed first";
    for (int i = 0; i < 500; i++) Tick();
    m2test::gSounds.clear();
  }
  // A touch held for a frame, then frames with the finger up.
  void Touch(int x, int y, int after = 20) {
    m2test::TouchAt(x, y);
    Tick();
    m2test::TouchAt(-1, 0);
    for (int i = 0; i < after; i++) Tick();
  }
  // The question read with A, yes taken with A, and the script to its end.
  void AnswerYes() {
    int frames = 0;
    for (; frames < 200 && GSYS_CheckNowEvent(&sys_); frames++) Tick(frames % 10 == 0 ? (u32)KEY_A : 0u);
    for (frames = 0; GSYS_CheckNowEvent(&sys_) && frames < 600; frames++) Tick();
    ASSERT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the script never ended";
    EXPECT_FALSE(PortOvl_IsLoaded(kStarterOverlay));
    EXPECT_NE(GSYS_GetField(&sys_), nullptr) << "the field is open again";
  }
  u16 Chosen() { return *EventWork_GetWkPtr(ev_, kStarterWork); }
  struct Registers {
    u32 dispcnt[2];
    u16 bgcnt[2][4], blend[2];
  };
  static Registers Read() {
    Registers r{};
    for (u32 e = 0; e < 2; e++) {
      const u32 base = e ? (u32)GX_REG_SUB : 0u;
      r.dispcnt[e] = GXi_Reg32(base + GX_REG_DISPCNT);
      for (u32 l = 0; l < 4; l++) r.bgcnt[e][l] = GXi_Reg16(base + GX_REG_BG0CNT + 2 * l);
      r.blend[e] = GXi_Reg16(base + GX_REG_BLDCNT);
    }
    return r;
  }
  Registers before_{};
  EventWork *ev_ = nullptr;
};

TEST_F(StarterFromTheField, TheKeysChooseTheMiddleBallWhichTheScriptGetsAndTheFieldComesBack) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const Registers before = before_;
  // The first key shows the cursor on the middle ball; right, left and A.
  Press(KEY_RIGHT);
  Press(KEY_RIGHT);
  Press(KEY_RIGHT);  // on the last ball: nothing
  Press(KEY_LEFT);
  Press(KEY_A);
  EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), 1352), 3) << "three cursor moves";
  EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), 1356), 1) << "decided";
  ASSERT_NO_FATAL_FAILURE(AnswerYes());
  EXPECT_EQ(Chosen(), 1) << "the middle ball";
  for (int i = 0; i < 4; i++) Tick();
  const Registers after = Read();
  for (u32 e = 0; e < 2; e++) {
    EXPECT_EQ(after.dispcnt[e], before.dispcnt[e]) << "engine " << e;
    EXPECT_EQ(after.blend[e], before.blend[e]) << "engine " << e;
    // The layers the field shows; a hidden one's setting shows nothing.
    for (u32 l = 0; l < 4; l++) {
      if (before.dispcnt[e] & (0x100u << l)) {
        EXPECT_EQ(after.bgcnt[e][l], before.bgcnt[e][l]) << "engine " << e << " layer " << l;
      }
    }
  }
}

// With touch, a ball touched shows the button; another ball can be touched
// while it stands, and only the button confirms.
TEST_F(StarterFromTheField, ATouchedBallWaitsForTheButtonAndTheLastBallTouchedIsTaken) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Touch(128, 90);  // the middle ball
  Touch(50, 90);   // the first, with the button up
  EXPECT_TRUE(GSYS_CheckNowEvent(&sys_));
  Touch(128, 180);  // the button
  EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), 1356), 1) << "decided by the button";
  ASSERT_NO_FATAL_FAILURE(AnswerYes());
  EXPECT_EQ(Chosen(), 0);
}

}  // namespace vsel_test
