// The interface in the real window: the menu bar and its rectangles, a menu
// opened by a click, a settings window, the side panel's button fills, the
// caption strip, and the performance log of a run.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gl_window.h"
#include "host/host_services.h"
#include "frontend/sim_frontend.h"
#include "frontend/sim_gui.h"
#include "hw/sim_hw.h"
#include "frontend/gl_table.h"
#include "ui/ui.h"
#include "vcore/vcore.h"
#include "testsupport/temp_folder.h"

// Its own scope: the cases of a test program compile in batches.
namespace sim_ui_gl {
namespace {
void Frame() {
  SIM_PreRenderVBlank();
  SIM_Render(nullptr);
  SIM_PostRenderVBlank();
}

// The picture last presented, top row first, read just before its swap.
int sW, sH;
std::vector<u8> sPix, sBack;
bool sGrab;
void BeforeSwap(SDL_Window *window) {
  if (sGrab) gltest::ReadBackBuffer(window, &sW, &sH, &sBack);
}
void GrabFront() {
  gltest::sBeforeSwap = BeforeSwap;
  sGrab = true;
  Frame();
  sGrab = false;
  sPix = gltest::TopRowFirst(sBack, sW, sH);
}
const u8 *At(int x, int y) { return &sPix[((size_t)y * sW + x) * 4]; }
void Save(const char *name) { vcore_write_png((PictureFolder("sim") + "/" + name).c_str(), sPix.data(), sW, sH); }

std::string Rects() {
  char buf[2048];
  SIM::GUI::RectsString(buf, sizeof buf);
  return buf;
}
// The centre of a named rectangle of the layout text.
bool Centre(const char *name, int *x, int *y) {
  const std::string r = Rects();
  const size_t at = r.find(std::string(" ") + name + " ");
  if (at == std::string::npos) return false;
  float a, b, c, d;
  if (std::sscanf(r.c_str() + at + std::strlen(name) + 2, "%f %f %f %f", &a, &b, &c, &d) != 4) return false;
  *x = (int)((a + c) / 2), *y = (int)((b + d) / 2);
  return true;
}
void Click(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x, e.motion.y = y;
  e.motion.windowID = SDL_GetWindowID(SIM_GetSDLWindow());
  SDL_PushEvent(&e);
  Frame();
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = x, e.button.y = y;
  e.button.windowID = SDL_GetWindowID(SIM_GetSDLWindow());
  SDL_PushEvent(&e);
  Frame();
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
  Frame();
}
bool Near(const u8 *p, int r, int g, int b) { return std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2; }

class UiGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gltest::WindowSettings();
    s_SIM_config.ShowMenuBar = 1;
    s_SIM_config.UiScale = 100;
    s_SIM_config.ShowInputPanel = 1;
    SIM_Write<u16>(s_ioreg9, 0x130, 0x03FF);  // no key held
    SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0x7C00);
    SIM_RenderInit(nullptr);
    for (int i = 0; i < 3; i++) Frame();
  }
};

TEST_F(UiGl, TheMenuBarTakesItsRowAndAMenuOpensOnAClick) {
  const std::string r = Rects();
  EXPECT_EQ(r.rfind("bar 23 vis 23 ", 0), 0u) << r;  // 2 x 4 + 15 at 100%
  int x, y;
  ASSERT_TRUE(Centre("mgame", &x, &y)) << r;
  ASSERT_TRUE(Centre("mvideo", &x, &y)) << r;
  ASSERT_TRUE(Centre("mview", &x, &y)) << r;
  EXPECT_LT(y, 23);
  Click(x, y);
  Frame();
  GrabFront();
  Save("ui_menu_view.png");
  EXPECT_TRUE(SIM::GUI::WantMouseAt((float)x, (float)y));
  // The menu's own window lies below the title.
  EXPECT_TRUE(SIM::GUI::WantMouseAt((float)x, 60.0f));
  Click(5, sH - 5);  // away from the menu closes it
}

// Escape closes a menu opened by a click, and the press goes no further.
TEST_F(UiGl, EscapeClosesAMenuOpenedByAClick) {
  int x, y;
  ASSERT_TRUE(Centre("mview", &x, &y)) << Rects();
  Click(x, y);
  Frame();
  ASSERT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  e.key.windowID = SDL_GetWindowID(SIM_GetSDLWindow());
  EXPECT_TRUE(SIM::GUI::ProcessEvent(&e)) << "the press closes the menu and goes no further";
  Frame();
  Frame();
  EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
  EXPECT_FALSE(SIM::GUI::WantMouseAt((float)x, 60.0f));
}

TEST_F(UiGl, ADisplaySettingsWindowOpensByName) {
  SIM::GUI::OpenSettingsNamed("display");
  for (int i = 0; i < 3; i++) Frame();
  GrabFront();
  Save("ui_display_window.png");
  const std::string r = Rects();
  EXPECT_NE(r.find(" win3 "), std::string::npos) << r;
  int x, y;
  EXPECT_TRUE(Centre("vmet", &x, &y)) << r;
  EXPECT_TRUE(Centre("vfsmb", &x, &y)) << r;
  SIM::GUI::OpenSettingsNamed("close");
  Frame();
  EXPECT_EQ(Rects().find(" win3 "), std::string::npos);
}

TEST_F(UiGl, TheSidePanelLightsTheHeldButtonsOnly) {
  SIM_PadExtSet(1u << 4, 1);  // L
  for (int i = 0; i < 3; i++) Frame();
  GrabFront();
  Save("ui_side_panel_l.png");
  const float *R = SIM::GUI::sSideRect;
  ASSERT_GT(R[2], 0);
  const float s = std::fmin(R[3] / 324, R[2] / 264);
  const float ox = std::round((R[2] - 240 * s) / 2 + R[0]), oy = std::round((R[3] - 300 * s) / 2 + R[1]);
  auto px = [&](float u, float v) { return At((int)std::round(ox + u * s), (int)std::round(oy + v * s)); };
  EXPECT_TRUE(Near(px(16, 30), 255, 205, 60)) << "L held";
  EXPECT_TRUE(Near(px(140, 30), 86, 88, 104)) << "R idle";
  EXPECT_TRUE(Near(px(20, 103), 86, 88, 104)) << "Left idle";
  SIM_PadExtSet(1u << 4, 0);
  SIM_PadExtSet(0xCu, 1);  // X and Y
  for (int i = 0; i < 3; i++) Frame();
  GrabFront();
  EXPECT_TRUE(Near(px(16, 30), 86, 88, 104)) << "L let go";
  EXPECT_TRUE(Near(px(178, 92), 255, 205, 60)) << "X held";
  EXPECT_TRUE(Near(px(144, 126), 255, 205, 60)) << "Y held";
  EXPECT_TRUE(Near(px(212, 126), 86, 88, 104)) << "A idle";
  SIM_PadExtSet(0xCu, 0);
  int x, y;
  ASSERT_TRUE(Centre("joy", &x, &y));
  Click(x, y);
  EXPECT_NE(Rects().find(" joyn 1"), std::string::npos) << Rects();
}

TEST_F(UiGl, TheBarDrawsAgainAfterALostContext) {
  GrabFront();
  // The bar's background between the menus and the status text.
  const int x = sW - 200, y = 4;
  ASSERT_TRUE(Near(At(x, y), 28, 28, 38)) << (int)At(x, y)[0] << " " << (int)At(x, y)[1] << " " << (int)At(x, y)[2];
  SDL_Event e{};
  e.type = SDL_RENDER_DEVICE_RESET;
  SDL_PushEvent(&e);
  Frame();
  GrabFront();
  Save("ui_after_reset.png");
  EXPECT_TRUE(Near(At(x, y), 28, 28, 38)) << (int)At(x, y)[0] << " " << (int)At(x, y)[1] << " " << (int)At(x, y)[2];
  EXPECT_TRUE(Near(At(5, sH / 4), 255, 0, 0)) << "the picture too";
}

TEST_F(UiGl, TheDetailedMetricsShareTheStripWithThePicture) {
  s_SIM_config.ShowMetrics = s_SIM_config.OverlayDetail = 1;
  for (int i = 0; i < 30; i++) Frame();
  GrabFront();
  Save("ui_metrics_detailed.png");
  const std::string r = Rects();
  EXPECT_NE(r.find(" m1 c1 "), std::string::npos) << r;
  // The graph's background, below the panel's first lines.
  const float *R = SIM::GUI::sSideRect;
  EXPECT_GT(SIM::GUI::sMetricsContentH, 0);
  EXPECT_LE(SIM::GUI::sMetricsContentH, R[3]);
  s_SIM_config.ShowMetrics = s_SIM_config.OverlayDetail = 0;
  Frame();
}

// Every interface size the menus offer keeps the whole bar, Debug last, in
// the window the program opens for its default settings; 100 % is offered.
// Last of the suite: it leaves the window at another size.
TEST_F(UiGl, EveryOfferedUiSizeKeepsTheBarInTheFirstWindow) {
  SIM_Config first{};
  SIM_Config_LoadDefaults(&first);
  int w = 0, h = 0;
  SIM_WindowSizeFor(&first, SIM::GUI::DisplayScale(), 0, &w, &h);
  SDL_Window *win = SIM_GetSDLWindow();
  int w0, h0;
  SDL_GetWindowSize(win, &w0, &h0);
  SDL_SetWindowSize(win, w, h + 60);
  s_SIM_configNoSave = 1;  // the sizes tried are not the user's
  EXPECT_TRUE(SIM::GUI::UiScaleOffered(100));
  int offered = 0;
  for (int i = 1; i < 7; i++) {
    if (!SIM::GUI::UiScaleOffered(SIM::GUI::UiScales[i])) continue;
    offered++;
    SIM::GUI::SetUiScale(SIM::GUI::UiScales[i]);
    for (int f = 0; f < 3; f++) Frame();
    const std::string r = Rects();
    const size_t at = r.find(" mdebug ");
    ASSERT_NE(at, std::string::npos) << r;
    float a, b, c, d;
    ASSERT_EQ(std::sscanf(r.c_str() + at + 8, "%f %f %f %f", &a, &b, &c, &d), 4);
    EXPECT_LE(c, (float)w) << SIM::GUI::UiScales[i] << "%: " << r;
  }
  EXPECT_GE(offered, 3);
  SIM::GUI::SetUiScale(100);
  SDL_SetWindowSize(win, w0, h0);
  for (int f = 0; f < 3; f++) Frame();
  s_SIM_configNoSave = 0;
}

// "QZPORT_PERFLOG=1": a run of its own.
class UiGlPerf : public UiGl {};
TEST_F(UiGlPerf, TheLogIsWrittenAfterFiveSecondsOfFrames) {
  std::remove("perf_log.txt");
  for (int i = 0; i < 3000 && SIM::GUI::PerfLogBusy(); i++) Frame();
  std::ifstream f("perf_log.txt");
  ASSERT_TRUE(f.good());
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string log = ss.str();
  EXPECT_EQ(log.rfind("# qz-port performance log (Debug > Save performance log), ", 0), 0u);
  // The settings of the log's first frame, before the first picture.
  EXPECT_NE(log.find("\n# Renderer: starting, Resolution 1"), std::string::npos) << log.substr(0, 600);
  // Five seconds of frames at least: the frame that crosses the mark ends
  // the log, however long it took.
  size_t frames = 0;
  double seconds = 0;
  const size_t line = log.find(" frames in ");
  ASSERT_NE(line, std::string::npos) << log.substr(0, 600);
  const size_t start = log.rfind("\n# ", line);
  ASSERT_EQ(std::sscanf(log.c_str() + start, "\n# %zu frames in %lf s", &frames, &seconds), 2)
      << log.substr(start, 200);
  EXPECT_GT(frames, 0u);
  EXPECT_GE(seconds, 5.0);
  EXPECT_NE(log.find("\nframe period"), std::string::npos);
}
}  // namespace
}  // namespace sim_ui_gl
