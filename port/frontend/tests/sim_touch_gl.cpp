// Touch mode in the real window: the forced size, the controls and the
// overlay where the layout puts them, fingers pushed through SDL's queue
// reaching the key register and the stylus, the fast-forward button and
// the pause while the app is in the background.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/capture.h"
#include "gl_window.h"
#include "host/host_services.h"
#include "frontend/sim_frontend.h"
#include "hw/sim_hw.h"
#include "touch.h"
#include "ui/ui.h"
#include "vcore/vcore.h"
#include "testsupport/temp_folder.h"
#include "tp/tp.h"

// Its own scope: the cases of a test program compile in batches.
namespace sim_touch_gl {
namespace {
// The last grabbed picture, four bytes a pixel, top row first, sW by sH pixels. Only Grab fills
// the three, so a test grabs before it calls At or writes a PNG.
std::vector<u8> sPix;
int sW, sH;
using gltest::Frame;
// Switches the grab on for one frame only, so the picture is that frame's. The hook runs before
// the swap because OpenGL leaves the back buffer undefined after it.
void Grab() {
  gltest::Grabbed &g = gltest::sGrabbed;
  gltest::sBeforeSwap = gltest::GrabBeforeSwap;
  g.on = true;
  Frame();
  g.on = false;
  sW = g.w, sH = g.h;
  sPix = gltest::TopRowFirst(g.back, sW, sH);
}
// Fractions are cut off, so a position between two pixels reads the left or upper one. The
// position must lie inside the last picture.
const u8 *At(float x, float y) { return &sPix[((size_t)(int)y * sW + (int)x) * 4]; }
::testing::AssertionResult Near(const u8 *p, int r, int g, int b) {
  // Each colour channel may be off by up to 6, which leaves room for blending and rounding; the
  // fourth byte is not compared.
  if (std::abs(p[0] - r) <= 6 && std::abs(p[1] - g) <= 6 && std::abs(p[2] - b) <= 6)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel " << (int)p[0] << "," << (int)p[1] << "," << (int)p[2] << " wanted "
                                       << r << "," << g << "," << b;
}
// Takes window points. SDL gives finger positions as fractions of the window, so x 195 in the
// forced width of 390 is sent as 0.5. The event only waits in the queue: a frame must follow
// before its effect can be checked.
void Push(Uint32 type, u64 id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = (SDL_FingerID)id;
  e.tfinger.x = x / 390.0f, e.tfinger.y = y / 844.0f;
  e.tfinger.timestamp = SDL_GetTicks();
  SDL_PushEvent(&e);
}
void PushApp(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}
const simfe::TouchLayout &L() { return simfe::TouchLayoutNow(); }
float Cx(const simfe::TouchButton &b) { return b.x + b.w / 2; }
float Cy(const simfe::TouchButton &b) { return b.y + b.h / 2; }
// The register is active low: a clear bit is a held key, and 0x03FF means that none is held. The
// tests below use bit 0 for A and bit 1 for B.
u16 KeyReg() { return SIM_Read<u16>(s_ioreg9, 0x130); }

class TouchGl : public ::testing::Test {
 protected:
  // Runs once for the suite, so all its tests share one window and one set of settings, and a test
  // that changes a setting puts it back. The settings and registers are written before the window
  // is made.
  static void SetUpTestSuite() {
    gltest::WindowSettings();
    s_SIM_config.ScreenLayout = 1;  // touch mode overrides it, in memory
    s_SIM_config.Overlay = 1;
    s_SIM_config.OverlayDetail = 0;
    SIM_Write<u16>(s_ioreg9, 0x130, 0x03FF);
    SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0x7C00);
    // The layout line is logged while the window starts, so the capture spans the start and the
    // first three frames; the first test searches it.
    CaptureStderr();
    SIM_RenderInit(nullptr);
    for (int i = 0; i < 3; i++) Frame();
    sStart = CapturedStderr();
  }
  static std::string sStart;
};
std::string TouchGl::sStart;

TEST_F(TouchGl, TheForcedWindowShowsTheScreensControlsAndOverlay) {
  int w = 0, h = 0;
  SDL_GetWindowSize(SIM_GetSDLWindow(), &w, &h);
  EXPECT_EQ(w, 390);
  EXPECT_EQ(h, 844);
  EXPECT_EQ(s_SIM_config.ScreenLayout, 0u);
  // The forced layout changes only the live settings: ScreenLayout reads 0 there, while the copy
  // gets back the 1 that was set before the start.
  SIM_Config copy = s_SIM_config;
  SIM_TouchKeptSettings(&copy);
  EXPECT_EQ(copy.ScreenLayout, 1u);
  EXPECT_STREQ(SDL_GetHint("SDL_TOUCH_MOUSE_EVENTS"), "0");
  EXPECT_NE(sStart.find("qzport: touch layout 390x844 portrait, safe area 0 62 0 34, screens 12 62 365 548"),
            std::string::npos) << sStart;
  Grab();
  ASSERT_EQ(sW, 390);
  vcore_write_png((PictureFolder("sim") + "/touch_portrait.png").c_str(), sPix.data(), sW, sH);
  // The rectangle is x, y, width and height with the two screens stacked, so a quarter of the way
  // down is the middle of the top screen and three quarters the middle of the lower one.
  const float *s = L().screens;
  // Top screen red, bottom blue, under the box.
  EXPECT_TRUE(Near(At(s[0] + s[2] / 2, s[1] + s[3] / 4), 255, 0, 0));
  EXPECT_TRUE(Near(At(s[0] + s[2] / 2, s[1] + 3 * s[3] / 4), 0, 0, 255));
  // A released face button: its face over black, beside the label.
  const simfe::TouchButton &a = L().button[0];
  EXPECT_TRUE(Near(At(Cx(a) + a.w * 0.35f, Cy(a)), 15, 16, 23));
  // The overlay's compact box: one line, 19.5 points high, 4 points inside the screens.
  const SIM::GUI::OverlayBox box = SIM::GUI::sOverlayLast;
  EXPECT_EQ(box.lines, 1);
  EXPECT_FLOAT_EQ(box.h, 19.5f);
  EXPECT_FLOAT_EQ(box.x, s[0] + 4);
  EXPECT_FLOAT_EQ(box.y, s[1] + 4);
  // Black at alpha 120 leaves 255 - 120 = 135 of the red below it.
  EXPECT_TRUE(Near(At(box.x + 2, box.y + box.h / 2), 135, 0, 0));  // red under 120 of black
  s_SIM_config.OverlayCorner = 1;
  s_SIM_config.OverlayDetail = 1;
  Frame();
  const SIM::GUI::OverlayBox right = SIM::GUI::sOverlayLast;
  EXPECT_FLOAT_EQ(right.x + right.w, s[0] + s[2] - 4);
  EXPECT_TRUE(right.lines == 6 || right.lines == 9) << right.lines;
  // Each line is 9.5 points high, with 2 between lines and 10 of padding: 6 lines make 57 + 10 +
  // 10 = 77. One line gives the 19.5 of the compact box.
  EXPECT_FLOAT_EQ(right.h, right.lines * 9.5f + (right.lines - 1) * 2 + 10);
  Grab();
  vcore_write_png((PictureFolder("sim") + "/touch_overlay_detailed.png").c_str(), sPix.data(), sW, sH);
  s_SIM_config.OverlayCorner = 0;
  s_SIM_config.OverlayDetail = 0;
}

TEST_F(TouchGl, AFingerOnAPressesItAndTheFaceLightsUp) {
  const simfe::TouchButton &a = L().button[0];
  Push(SDL_FINGERDOWN, 1, Cx(a), Cy(a));
  Grab();
  EXPECT_EQ(KeyReg() & 1, 0);
  vcore_write_png((PictureFolder("sim") + "/touch_pressed_a.png").c_str(), sPix.data(), sW, sH);
  EXPECT_TRUE(Near(At(Cx(a) + a.w * 0.35f, Cy(a)), 215, 165, 54));  // pressed face, alpha 215 over black
  Push(SDL_FINGERUP, 1, Cx(a), Cy(a));
  // A press stays visible for three frames even if the finger has left, so the key is checked
  // after four.
  for (int i = 0; i < 4; i++) Frame();
  EXPECT_EQ(KeyReg() & 1, 1);
}

TEST_F(TouchGl, ATapOnTheLowerScreenReachesTheTouchPanel) {
  // This rectangle holds left, top, right and bottom, unlike the screens' x, y, width and height.
  // Its middle is 128, 96 on the 256 by 192 touch panel.
  const float *lo = L().lower;
  Push(SDL_FINGERDOWN, 2, (lo[0] + lo[2]) / 2, (lo[1] + lo[3]) / 2);
  // Down and up are both queued before the frame, yet the tap has to show for that one frame and
  // be gone in the next.
  Push(SDL_FINGERUP, 2, (lo[0] + lo[2]) / 2, (lo[1] + lo[3]) / 2);
  Frame();
  EXPECT_EQ(s_tpData.touch, 1);
  EXPECT_NEAR(s_tpData.x, 128, 1);
  EXPECT_NEAR(s_tpData.y, 96, 1);
  Frame();
  EXPECT_EQ(s_tpData.touch, 0);
}

TEST_F(TouchGl, TheFastForwardButtonSwitchesTheSpeed) {
  CaptureStderr();
  // A whole tap within one frame counts as one switch: the first sets speed 4, the second goes
  // back to 1.
  Push(SDL_FINGERDOWN, 3, Cx(L().ff), Cy(L().ff));
  Push(SDL_FINGERUP, 3, Cx(L().ff), Cy(L().ff));
  Frame();
  EXPECT_EQ(s_SIM_config.GameSpeed, 4);
  Push(SDL_FINGERDOWN, 3, Cx(L().ff), Cy(L().ff));
  Push(SDL_FINGERUP, 3, Cx(L().ff), Cy(L().ff));
  Frame();
  const std::string err = CapturedStderr();
  EXPECT_EQ(s_SIM_config.GameSpeed, 1);
  EXPECT_NE(err.find("qzport: fast-forward button on: game speed 4\n"), std::string::npos) << err;
  EXPECT_NE(err.find("qzport: fast-forward button off: game speed 1\n"), std::string::npos) << err;
}

TEST_F(TouchGl, TheBackgroundPausesUntilTheAppReturns) {
  const simfe::TouchButton &b = L().button[1];
  Push(SDL_FINGERDOWN, 4, Cx(b), Cy(b));
  Frame();
  EXPECT_EQ(KeyReg() & 2, 0);
  CaptureStderr();
  PushApp(SDL_APP_WILLENTERBACKGROUND);
  PushApp(SDL_APP_DIDENTERBACKGROUND);
  // True before any frame has run, so the state follows the push itself and not the frame's
  // reading of the queue.
  EXPECT_EQ(SIM_InBackground(), 1);
  // The next Frame does not return until the app is in the foreground again, so the event that
  // ends the pause has to come from another thread.
  std::thread back([] {
    SDL_Delay(200);
    PushApp(SDL_APP_DIDENTERFOREGROUND);
  });
  const u64 t0 = SDL_GetTicks64();
  Frame();
  back.join();
  const std::string err = CapturedStderr();
  // The thread's 200 ms start before t0 is read, so the bound is 150 to leave some slack.
  EXPECT_GE(SDL_GetTicks64() - t0, 150u);
  EXPECT_EQ(SIM_InBackground(), 0);
  EXPECT_NE(err.find("qzport: app event will enter background\nqzport: app event did enter background\n"),
            std::string::npos) << err;
  EXPECT_NE(err.find("qzport: in the background: paused\n"), std::string::npos) << err;
  EXPECT_NE(err.find("qzport: app event did enter foreground\n"), std::string::npos) << err;
  EXPECT_NE(err.find("qzport: back in the foreground\n"), std::string::npos) << err;
  // The finger held through the background became inert: B is up.
  for (int i = 0; i < 4; i++) Frame();
  EXPECT_EQ(KeyReg() & 2, 2);
  Push(SDL_FINGERUP, 4, Cx(b), Cy(b));
}
}  // namespace
}  // namespace sim_touch_gl
