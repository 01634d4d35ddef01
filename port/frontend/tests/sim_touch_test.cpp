// The touch controls without a window: layout, the nearest-button hit, the
// d-pad's directions, the short-tap latch, rotation, a hiding controller,
// the stylus and the release-latency line.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "testsupport/capture.h"
#include "host/host_services.h"
#include "cfgscript.h"
#include "frontend.h"
#include "touch.h"

void SIM_Config_LoadDefaults(SIM_Config *cfg);
extern int s_SIM_configNoSave;

namespace {
// Nanoseconds, moved by hand so that the durations in the log are exact. It starts at 10 s, so a
// test can also name a moment 80 ms ago without wrapping below zero.
u64 sClock = 10'000'000'000ull;
u64 Clock() { return sClock; }

class Touch : public ::testing::Test {
 protected:
  // The defaults come first, then the clock and the environment, and the reset last, so that the
  // layer starts afresh from this environment. A test that changes the mode or the scale calls the
  // reset again.
  void SetUp() override {
    s_SIM_configNoSave = 1;
    SIM_Config_LoadDefaults(&s_SIM_config);
    simfe::NowNs = Clock;
    setenv("QZPORT_TOUCH", "390x844", 1);
    unsetenv("QZPORT_TOUCH_INSETS");
    unsetenv("QZPORT_TOUCH_SCALE");
    simfe::TouchResetForTests();
  }
  // The variables go before the reset, so nothing of this test's environment is left for the next
  // one, and the real clock is put back at the end.
  void TearDown() override {
    unsetenv("QZPORT_TOUCH");
    unsetenv("QZPORT_TOUCH_INSETS");
    unsetenv("QZPORT_TOUCH_SCALE");
    simfe::TouchResetForTests();
    simfe::NowNs = simfe::PerfNowNs;
  }
  // The four results are dropped, as tests read the layout through L(). Finger divides by the W
  // and H kept here, so a test calls this before it puts a finger down.
  void Layout(int w, int h) {
    float x, y, sw, sh;
    SimTouch_Layout(w, h, &x, &y, &sw, &sh);
    W = w, H = h;
  }
  // Hands the event straight to the touch layer, without SDL's queue, and expects 1, the answer
  // for an event it took.
  void Finger(Uint32 type, u64 id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = (SDL_FingerID)id;
    e.tfinger.x = x / (float)W, e.tfinger.y = y / (float)H;
    EXPECT_EQ(SimTouch_Event(&e), 1);
  }
  void Down(u64 id, float x, float y) { Finger(SDL_FINGERDOWN, id, x, y); }
  // The position sent is 0, 0: a release is matched by the finger's id, so where it happens does
  // not matter.
  void Up(u64 id) { Finger(SDL_FINGERUP, id, 0, 0); }
  static float Cx(const simfe::TouchButton &b) { return b.x + b.w / 2; }
  static float Cy(const simfe::TouchButton &b) { return b.y + b.h / 2; }
  const simfe::TouchLayout &L() { return simfe::TouchLayoutNow(); }
  int W = 0, H = 0;
};

TEST_F(Touch, ModeAndScaleComeFromTheEnvironment) {
  EXPECT_EQ(SimTouch_Active(), 1);
  int w, h;
  SimTouch_ForcedSize(&w, &h);
  EXPECT_EQ(w, 390);
  EXPECT_EQ(h, 844);
  // A scale of 2 is taken, while 9 and 0.4 fall back to 1. A size with a zero side, a word or a
  // single number turns touch mode off.
  const struct {
    const char *touch, *scale;
    int active;
    float unit;
  } cases[] = {{"390x844", "2", 1, 2},    {"390x844", "9", 1, 1}, {"390x844", "0.4", 1, 1},
               {"0x844", nullptr, 0, 1}, {"big", nullptr, 0, 1}, {"390", nullptr, 0, 1}};
  for (const auto &c : cases) {
    setenv("QZPORT_TOUCH", c.touch, 1);
    // A null scale removes the variable, or the value of the case before would still apply.
    if (c.scale) setenv("QZPORT_TOUCH_SCALE", c.scale, 1);
    else unsetenv("QZPORT_TOUCH_SCALE");
    simfe::TouchResetForTests();
    EXPECT_EQ(SimTouch_Active(), c.active) << c.touch;
    EXPECT_FLOAT_EQ(SimTouch_Unit(), c.unit) << c.scale;
  }
}

TEST_F(Touch, ATallWindowIsPortraitWithTheDefaultInsets) {
  CaptureStderr();
  Layout(390, 844);
  const std::string err = CapturedStderr();
  EXPECT_FALSE(L().landscape);
  // The safe area is left, top, right, bottom; the screens are x, y, width, height.
  float s[4], r[4];
  SimTouch_Safe(s);
  SimTouch_Screens(r);
  EXPECT_FLOAT_EQ(s[1], 62);
  EXPECT_FLOAT_EQ(s[3], 34);
  EXPECT_FLOAT_EQ(s[0], 0);
  // (844 - 62 - 34 - 200) / 1.5 points wide, 1.5 times that high, centred below the top inset.
  EXPECT_NEAR(r[2], 365.33, 0.01);
  EXPECT_NEAR(r[3], 548, 0.01);
  EXPECT_NEAR(r[0], (390 - 365.33) / 2, 0.01);
  EXPECT_FLOAT_EQ(r[1], 62);
  EXPECT_NE(err.find("qzport: touch scale 1.000 px per point (dp)\n"), std::string::npos) << err;
  EXPECT_NE(err.find("qzport: touch layout 390x844 portrait, safe area 0 62 0 34, screens 12 62 365 548\n"),
            std::string::npos) << err;
  EXPECT_NE(err.find("qzport: touch centres: dpad "), std::string::npos);
  // Select sits in the middle of the width: 390 / 2 = 195.
  EXPECT_NE(err.find(" Select 195,"), std::string::npos) << err;
  // The same inputs make no new layout.
  CaptureStderr();
  Layout(390, 844);
  EXPECT_EQ(CapturedStderr(), "");
}

TEST_F(Touch, AWideWindowIsLandscapeWithItsInsets) {
  setenv("QZPORT_TOUCH", "844x390", 1);
  simfe::TouchResetForTests();
  CaptureStderr();
  Layout(844, 390);
  CapturedStderr();
  EXPECT_TRUE(L().landscape);
  EXPECT_FLOAT_EQ(L().safe[0], 62);
  EXPECT_FLOAT_EQ(L().safe[2], 62);
  EXPECT_FLOAT_EQ(L().safe[3], 21);
  // There is no top inset in landscape, so the height is the limit: 390 - 21 = 369 points, and two
  // thirds of that, 246, is the width.
  EXPECT_FLOAT_EQ(L().screens[3], 390 - 21);
  EXPECT_NEAR(L().screens[2], 2.0 / 3 * 369, 0.01);
  // The d-pad left of the screens, the face buttons right of them, at the same height.
  EXPECT_LT(L().dpadX, L().screens[0]);
  EXPECT_GT(Cx(L().button[0]), L().screens[0] + L().screens[2]);
  EXPECT_FLOAT_EQ(L().dpadY, Cy(L().button[3]));
}

TEST_F(Touch, InsetsThatLeaveNoRoomHoldTheScreensToOnePoint) {
  // The insets take 900 of the 844 points, so the room for the screens is negative. The width is
  // held to 1 and the height follows at 1.5 times that. The variable is set after the reset in
  // SetUp and still counts, as the layout reads it.
  setenv("QZPORT_TOUCH_INSETS", "0,500,0,400", 1);
  CaptureStderr();
  Layout(390, 844);
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("qzport: touch insets 0,500,0,400 leave no room for the screens; held to 1 point\n"),
            std::string::npos) << err;
  EXPECT_FLOAT_EQ(L().screens[2], 1);
  EXPECT_FLOAT_EQ(L().screens[3], 1.5f);
}

TEST_F(Touch, TheScaleMultipliesEveryPosition) {
  // At 2 pixels a point this is the same 390 by 844 points as elsewhere, so each result is twice
  // its usual value: the top inset of 62 becomes 124, and a button 100 points wide becomes 200.
  setenv("QZPORT_TOUCH", "780x1688", 1);
  setenv("QZPORT_TOUCH_SCALE", "2", 1);
  simfe::TouchResetForTests();
  CaptureStderr();
  Layout(780, 1688);
  CapturedStderr();
  EXPECT_FLOAT_EQ(L().safe[1], 124);
  EXPECT_NEAR(L().screens[2], 2 * 365.33, 0.02);
  EXPECT_FLOAT_EQ(L().button[4].w, 200);
}

TEST_F(Touch, TheDpadPressesOneOrTwoDirections) {
  CaptureStderr();
  Layout(390, 844);
  CapturedStderr();
  const float cx = L().dpadX, cy = L().dpadY, K = L().K;
  // Angles start at the right and turn clockwise, as y grows downwards; distances are in units of
  // K. Bits 11, 10, 9 and 8 are right, left, down and up. At 10 or 80 degrees only the nearer
  // direction counts, at 45 both do, and at 0.2 K from the centre none does.
  const struct {
    double deg, dist;
    u32 mask;
  } cases[] = {
      {0, 1, 1u << 11},  {10, 1, 1u << 11},           {45, 1, 1u << 11 | 1u << 9}, {90, 1, 1u << 9},
      {180, 1, 1u << 10}, {-45, 1, 1u << 11 | 1u << 8}, {45, 0.2, 0},               {80, 1, 1u << 9},
  };
  const double pi = std::acos(-1.0);
  for (const auto &c : cases) {
    const float x = cx + (float)(std::cos(c.deg * pi / 180) * c.dist * K);
    const float y = cy + (float)(std::sin(c.deg * pi / 180) * c.dist * K);
    EXPECT_EQ(simfe::TouchDpadMask(x, y), c.mask) << c.deg << " degrees at " << c.dist << " K";
  }
  // A finger on the d-pad keeps it and its direction follows.
  Down(1, cx + K, cy);
  EXPECT_EQ(SimTouch_Pressed(), 1u << 11);
  // Three K above the centre the finger still steers the d-pad it went down on, now upwards.
  Finger(SDL_FINGERMOTION, 1, cx, cy - 3 * K);
  // Each call counts as a frame. Four of them outlast the three frames for which the earlier press
  // to the right is held, so only up is left.
  for (int i = 0; i < 4; i++) SimTouch_Pressed();
  EXPECT_EQ(SimTouch_Pressed(), 1u << 8);
}

TEST_F(Touch, TheGapBetweenAAndBPicksTheNearer) {
  CaptureStderr();
  Layout(390, 844);
  CapturedStderr();
  const simfe::TouchButton &a = L().button[0], &b = L().button[1];
  // Between the two centres, a little nearer to B, then a little nearer to A.
  const float mx = (Cx(a) + Cx(b)) / 2, my = (Cy(a) + Cy(b)) / 2;
  // B lies below and to the left of A, so 2 points left and 2 down from the midpoint is nearer to
  // B; the opposite step below is nearer to A.
  Down(1, mx - 2, my + 2);
  EXPECT_EQ(SimTouch_Pressed(), 1u << 1);
  Up(1);
  // Lets the three-frame hold of B run out, or its bit would still show beside A's.
  for (int i = 0; i < 4; i++) SimTouch_Pressed();
  Down(2, mx + 2, my - 2);
  EXPECT_EQ(SimTouch_Pressed(), 1u << 0);
}

TEST_F(Touch, ATapWithinOneFrameShowsForThreeFrames) {
  CaptureStderr();
  Layout(390, 844);
  CapturedStderr();
  const simfe::TouchButton &x = L().button[2];
  Down(7, Cx(x), Cy(x));
  Up(7);
  // Each SimTouch_Pressed call uses up one frame of the hold: three calls show the button and the
  // fourth gives 0. SimTouch_PadNow between them reads the same state without using up a frame.
  EXPECT_EQ(SimTouch_Pressed(), 1u << 2);
  EXPECT_EQ(SimTouch_PadNow(), 1u << 2);
  EXPECT_EQ(SimTouch_Pressed(), 1u << 2);
  EXPECT_EQ(SimTouch_Pressed(), 1u << 2);
  EXPECT_EQ(SimTouch_Pressed(), 0u);
  // The press was taken for the latency probe once.
  u64 t0 = 0, gate = 1;
  // Taking the press gives the clock at the finger's down, overwrites gate with 0 and clears the
  // press, so the second call returns 0.
  EXPECT_EQ(SimTouch_PressTaken(&t0, &gate), 1);
  EXPECT_EQ(t0, sClock);
  EXPECT_EQ(gate, 0u);
  EXPECT_EQ(SimTouch_PressTaken(&t0, &gate), 0);
}

TEST_F(Touch, TurningTheWindowReleasesTheDpad) {
  CaptureStderr();
  Layout(390, 844);
  Down(1, L().dpadX + L().K, L().dpadY);
  // Runs out the three-frame hold first, so that the press seen next comes from the finger alone.
  for (int i = 0; i < 4; i++) SimTouch_Pressed();
  EXPECT_EQ(SimTouch_Pressed(), 1u << 11);
  // Swapping the sides turns the layout to landscape, where the d-pad has moved. The direction
  // ends at the very next read, with no hold.
  Layout(844, 390);
  CapturedStderr();
  EXPECT_EQ(SimTouch_Pressed(), 0u);
  // The finger, inert now, presses nothing as it moves.
  Finger(SDL_FINGERMOTION, 1, L().dpadX + L().K, L().dpadY);
  EXPECT_EQ(SimTouch_Pressed(), 0u);
}

TEST_F(Touch, AHidingControllerLeavesTheMenuAndFastForward) {
  CaptureStderr();
  Layout(390, 844);
  CapturedStderr();
  s_SIM_config.HideTouchWithController = 1;
  // The controls hide only now, with the setting on and a controller present.
  SimTouch_Controller(1);
  EXPECT_TRUE(simfe::TouchHidden());
  Down(1, Cx(L().button[0]), Cy(L().button[0]));
  EXPECT_EQ(SimTouch_Pressed(), 0u);
  Down(2, Cx(L().ff), Cy(L().ff));
  // 1 reports a switch to on, and reading it uses it up: the next call gives -1, for no change.
  EXPECT_EQ(SimTouch_FFEdge(), 1);
  EXPECT_EQ(SimTouch_FFEdge(), -1);
  EXPECT_TRUE(simfe::TouchFF());
  Down(3, Cx(L().menu), Cy(L().menu));
  EXPECT_EQ(SimTouch_MenuOpen(), 1);
  // Closing the menu announces fast forward again and forgets every finger.
  SimTouch_MenuClose();
  EXPECT_EQ(SimTouch_MenuOpen(), 0);
  // The state was on all along, but it is reported once more so that a reader can apply it again
  // after the menu.
  EXPECT_EQ(SimTouch_FFEdge(), 1);
  // Without a controller the buttons are back, and a new finger presses A although fingers 1 to 3
  // were never lifted.
  SimTouch_Controller(0);
  Down(4, Cx(L().button[0]), Cy(L().button[0]));
  EXPECT_EQ(SimTouch_Pressed(), 1u);
}

TEST_F(Touch, TheFastForwardButtonDoesNothingDuringAPerformanceTest) {
  CaptureStderr();
  Layout(390, 844);
  SIM_PerfTestStart();
  Down(1, Cx(L().ff), Cy(L().ff));
  // The tap gives no change to report, and the button's own state stays off too.
  EXPECT_EQ(SimTouch_FFEdge(), -1);
  EXPECT_FALSE(simfe::TouchFF());
  // The performance test and its script keep state of their own, so they are reset here for the
  // tests that follow. The no-save flag is set again after both resets, whatever they leave in it.
  simfe::PerfTestResetForTests();
  simfe::CfgScriptResetForTests();
  s_SIM_configNoSave = 1;
  CapturedStderr();
}

TEST_F(Touch, TheLowerScreenIsTheStylusForOneFingerOnly) {
  CaptureStderr();
  Layout(390, 844);
  CapturedStderr();
  const float x = L().lower[0] + 40, y = L().lower[1] + 30;
  float sx = 0, sy = 0;
  EXPECT_EQ(SimTouch_Stylus(&sx, &sy), 0);
  Down(1, x, y);
  Down(2, x + 50, y + 50);  // a second finger on the screen is inert
  // The release carries position 0, 0, yet the stylus must report where the finger went down.
  Up(1);
  // Down and up before the frame looked: still seen once.
  EXPECT_EQ(SimTouch_Stylus(&sx, &sy), 1);
  EXPECT_FLOAT_EQ(sx, x);
  EXPECT_FLOAT_EQ(sy, y);
  // The tap was used up by the call before.
  EXPECT_EQ(SimTouch_Stylus(&sx, &sy), 0);
  // The upper screen is no stylus.
  Down(3, L().screens[0] + 20, L().screens[1] + 20);
  EXPECT_EQ(SimTouch_Stylus(&sx, &sy), 0);
}

TEST_F(Touch, AFingerDownTwiceIsLetGoWithAnAnomaly) {
  CaptureStderr();
  Layout(390, 844);
  const simfe::TouchButton &b = L().button[1];
  Down(9, Cx(b), Cy(b));
  // Moves the clock by 30 ms between the two downs, the age that the message has to name.
  sClock += 30'000'000;
  Down(9, Cx(b), Cy(b));
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("anomaly: touch finger 9 down again while the layer still holds it (B, kind 1, 30 ms): let go"),
            std::string::npos) << err;
}

TEST_F(Touch, ALateReleaseIsReportedAndTakenOnce) {
  CaptureStderr();
  Layout(390, 844);
  const simfe::TouchButton &r = L().button[5];
  Down(5, Cx(r), Cy(r));
  // Five calls outlast the three-frame hold, so from here only the finger keeps R pressed.
  for (int i = 0; i < 5; i++) SimTouch_Pressed();
  sClock += 100'000'000;
  // The finger left the glass 80 ms ago and the app heard of it 70 ms ago. That makes 10 ms from
  // glass to app and 70 from app to touch layer. The clock stands still until the next
  // SimTouch_Pressed, so the last step is 0.
  SimTouch_UIKitEnded(5, 0, sClock - 80'000'000, sClock - 70'000'000);
  SimTouch_Pressed();
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("anomaly: touch finger 5 (R, kind 1, 100 ms) ended by UIKit but the end did not reach the "
                     "game's view: let go"), std::string::npos) << err;
  EXPECT_NE(err.find("input: release 80 ms late (glass to app 10, app to touch layer 70, touch layer to pad 0): "
                     "touch R, tick "), std::string::npos) << err;
  u64 t0 = 0;
  // The moment given is the one at the glass, 80 ms ago, not the one when the layer heard of it,
  // and it can be taken once.
  EXPECT_EQ(SimTouch_ReleaseTaken(&t0), 1);
  EXPECT_EQ(t0, sClock - 80'000'000);
  EXPECT_EQ(SimTouch_ReleaseTaken(&t0), 0);
}

TEST_F(Touch, AUIKitCancelReportsAndKeepsTheFinger) {
  CaptureStderr();
  Layout(390, 844);
  const simfe::TouchButton &y = L().button[3];
  Down(4, Cx(y), Cy(y));
  // A cancel is only logged. The finger stays down, so Y is still pressed on the fifth read, when
  // the three-frame hold is long over.
  SimTouch_UIKitCancel(4);
  SimTouch_UIKitCancel(77);  // unknown: nothing
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("touch finger 4 (Y, kind 1, 0 ms) cancelled by UIKit (a recognizer or the system took it)"),
            std::string::npos) << err;
  for (int i = 0; i < 4; i++) SimTouch_Pressed();
  EXPECT_EQ(SimTouch_Pressed(), 1u << 3);
}

TEST_F(Touch, MoreThanTenFingersAreIgnored) {
  CaptureStderr();
  Layout(390, 844);
  CapturedStderr();
  // Ten fingers fill the layer even though they press nothing, so the eleventh is dropped although
  // it lands on A. Lifting finger 1 frees a place, and finger 12 at the same spot presses A.
  for (u64 id = 1; id <= 10; id++) Down(id, 2, 2);  // nowhere: inert
  Down(11, Cx(L().button[0]), Cy(L().button[0]));
  EXPECT_EQ(SimTouch_Pressed(), 0u);
  Up(1);
  Down(12, Cx(L().button[0]), Cy(L().button[0]));
  EXPECT_EQ(SimTouch_Pressed(), 1u);
}
}  // namespace
