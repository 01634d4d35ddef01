// The interface without a renderer: a Dear ImGui context with a display size
// and a built font atlas. Scale, events and captures, the bar, the window
// registry, labels, the metrics store, the stage rows and the log, the
// picker's listing and a smoke run of every window.
#include <gtest/gtest.h>

#include <SDL.h>
#include <imgui.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "host/host_services.h"
#include "frontend/sim_frontend.h"
#include "frontend/sim_gui.h"
#include "frontend.h"
#include "ui/bar.h"
#include "frontend/file_picker.h"
#include "ui/metrics.h"
#include "ui/perf.h"
#include "ui/side.h"
#include "ui/tools.h"
#include "ui/ui.h"
#include "ui/restart.h"
#include "testsupport/capture.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_folder.h"

// Drives the interface through its own entry points and then reads the state they share, such as
// the capture pointer, the dirty mark, the window table and the metrics snapshot. One headless
// ImGui context and one settings object serve the whole process. SetUp restores the settings, the
// dirty mark and the capture before a test, and the Metrics and Perf fixtures reset their own
// stores on top. Open windows, the bar latch and ImGui's mouse state carry over, so tests that
// depend on them put them in order themselves. A few suites need an environment variable set
// before the program starts.
extern int s_SIM_configNoSave;

namespace {
using namespace SIM::GUI;

SIM_Config &C() { return s_SIM_config; }

class Ui : public ::testing::Test {
 protected:
  // Derived fixtures run this again for their own suites, but the static local's initialiser runs
  // once per process, so there is a single context. Saving is switched off before the interface
  // starts.
  static void SetUpTestSuite() {
    static bool done = [] {
      s_SIM_configNoSave = 1;
      SIM_Config_LoadDefaults(&s_SIM_config);
      InitHeadless();
      return true;
    }();
    (void)done;
  }
  void SetUp() override {
    SIM_Config_LoadDefaults(&s_SIM_config);
    sDirty = 0;
    sCap = nullptr;
  }
  // Runs one whole interface frame. The bar is decided before NewFrame, and the side panel and
  // windows must be drawn between NewFrame and Render. At the default size the side panel starts
  // at x 980 and is 994 pixels high.
  static void Frame(float w = 1280, float h = 1024) {
    ImGuiIO &io = ImGui::GetIO();
    io.DisplaySize = ImVec2(w, h);
    io.DeltaTime = 1.0f / 60;
    BarBegin((int)w, (int)h, nullptr);
    ImGui::NewFrame();
    DrawSide(w - 300, 30, 300, h - 30, 0x10, 1, 1);
    Main();
    ImGui::Render();
  }
  static SDL_Event Key(SDL_Keycode k, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
  }
};

TEST_F(Ui, ScaleFollowsTheDpiInQuarters) {
  // The scale is dpi / 96 held to quarter steps and never below 1: 200 / 96 = 2.08 gives 2.0, 300
  // / 96 = 3.125 gives 3.0, and 72 / 96 = 0.75 is lifted to 1.
  const struct {
    float dpi, scale;
  } kRows[] = {{120, 1.25f}, {200, 2.0f}, {300, 3.0f}, {72, 1.0f}, {96, 1.0f}, {144, 1.5f}};
  for (const auto &r : kRows) EXPECT_EQ(ScaleForDpi(r.dpi), r.scale) << r.dpi;
}

TEST_F(Ui, InitialBarHeightAtOneAndAHalf) {
  C().UiScale = 150;
  C().ShowMenuBar = 1;
  C().FullScreen = 0;
  EXPECT_EQ(InitialBarHeight(), 35);
  C().FullScreen = 1;
  C().FullscreenMenuBar = 0;
  EXPECT_EQ(InitialBarHeight(), 0);
  C().FullscreenMenuBar = 1;
  EXPECT_EQ(InitialBarHeight(), 35);
  // Switching the menu bar off wins even while the full-screen bar is still switched on.
  C().ShowMenuBar = 0;
  EXPECT_EQ(InitialBarHeight(), 0);
}

TEST_F(Ui, KeyCaptureStoresTheKeyAndEscapeNothing) {
  // Starts on a third key, so the store of X is visible; after Escape the X must still be there.
  // The capture holds the address of this local, so it must end before the test does.
  i32 b = SDLK_z;
  StartCapture(&b, false);
  SDL_Event e = Key(SDLK_x);
  EXPECT_TRUE(ProcessEvent(&e));
  EXPECT_EQ(b, SDLK_x);
  EXPECT_EQ(sCap, nullptr);
  EXPECT_EQ(sDirty, 1);
  // Cleared so that the second half shows that a cancelled capture does not mark the settings as
  // changed.
  sDirty = 0;
  StartCapture(&b, false);
  e = Key(SDLK_ESCAPE);
  EXPECT_TRUE(ProcessEvent(&e));
  EXPECT_EQ(b, SDLK_x);
  EXPECT_EQ(sCap, nullptr);
  EXPECT_EQ(sDirty, 0);
}

TEST_F(Ui, ControllerCaptureTakesButtonsHatsAndAxesBeyondTheDeadZone) {
  C().JoyAxisDeadzone = 8191;
  i32 b = 0;
  SDL_Event e{};
  StartCapture(&b, true);
  e.type = SDL_JOYAXISMOTION;
  e.jaxis.axis = 3;
  e.jaxis.value = 5000;
  EXPECT_FALSE(ProcessEvent(&e));  // inside the dead zone: passed on
  EXPECT_EQ(sCap, &b);
  e.jaxis.value = 30000;
  EXPECT_TRUE(ProcessEvent(&e));
  // An axis code is a direction flag plus the axis number: 0x20000 for positive, 0x40000 for
  // negative, here with axis 3.
  EXPECT_EQ(b, 0x20003);
  StartCapture(&b, true);
  e.jaxis.value = -30000;
  EXPECT_TRUE(ProcessEvent(&e));
  EXPECT_EQ(b, 0x40003);
  StartCapture(&b, true);
  SDL_Event k = Key(SDLK_x);
  EXPECT_TRUE(ProcessEvent(&k));  // a key is used and ignored
  // The key is swallowed but the controller capture stays armed, so the hat events below still
  // reach it.
  EXPECT_EQ(sCap, &b);
  e = SDL_Event{};
  e.type = SDL_JOYHATMOTION;
  // A hat reports centred when it is let go, so this must neither become a binding nor end the
  // capture.
  e.jhat.value = SDL_HAT_CENTERED;
  EXPECT_FALSE(ProcessEvent(&e));
  e.jhat.value = SDL_HAT_DOWN;
  EXPECT_TRUE(ProcessEvent(&e));
  // A hat code is 0x10000 plus SDL's direction value, and SDL_HAT_DOWN is 4. Buttons, as below,
  // are stored as their bare number.
  EXPECT_EQ(b, 0x10004);
  StartCapture(&b, true);
  e = SDL_Event{};
  e.type = SDL_JOYBUTTONDOWN;
  e.jbutton.button = 7;
  EXPECT_TRUE(ProcessEvent(&e));
  EXPECT_EQ(b, 7);
}

TEST_F(Ui, AnAltTapLatchesTheAutoHideBarAndAltWithAKeyDoesNot) {
  C().FullScreen = 1;
  C().FullscreenMenuBar = 0;
  sBarLatch = 0;
  SDL_Event d = Key(SDLK_LALT), u = Key(SDLK_LALT, false), x = Key(SDLK_x);
  ProcessEvent(&d);
  ProcessEvent(&u);
  EXPECT_EQ(sBarLatch, 1);
  // The latch toggles on the release of Alt, and only if no other key came in between: the first
  // tap sets it, Alt with X leaves it at 1, and the next plain tap clears it.
  ProcessEvent(&d);
  ProcessEvent(&x);
  ProcessEvent(&u);
  EXPECT_EQ(sBarLatch, 1);
  ProcessEvent(&d);
  ProcessEvent(&u);
  EXPECT_EQ(sBarLatch, 0);
  // A permanent bar is not latched.
  C().FullScreen = 0;
  C().ShowMenuBar = 1;
  ProcessEvent(&d);
  ProcessEvent(&u);
  EXPECT_EQ(sBarLatch, 0);
}

TEST_F(Ui, EscapeClosesTheNewestWindowThenReachesTheGame) {
  // Windows left open by another test would take the Escape presses counted below.
  OpenSettingsNamed("close");
  OpenSettingsNamed("audio");
  OpenSettingsNamed("debug");
  SDL_Event e = Key(SDLK_ESCAPE);
  EXPECT_TRUE(ProcessEvent(&e));
  EXPECT_FALSE(sWins[kWinDebug].open);
  EXPECT_TRUE(sWins[kWinSound].open);
  EXPECT_TRUE(ProcessEvent(&e));
  EXPECT_FALSE(sWins[kWinSound].open);
  // With no window left to close, the event is not consumed and goes on to the game.
  EXPECT_FALSE(ProcessEvent(&e));
}

TEST_F(Ui, WindowsByName) {
  OpenSettingsNamed("close");
  OpenSettingsNamed("display");
  EXPECT_TRUE(sWins[kWinDisplay].open);
  // An unknown name opens nothing and leaves the open windows alone, so the count below stays at
  // 1.
  OpenSettingsNamed("nonsense");
  int open = 0;
  for (const auto &w : sWins) open += w.open;
  EXPECT_EQ(open, 1);
  for (int i = 0; i < kWinCount; i++) OpenWin(i);
  OpenSettingsNamed("close");
  for (const auto &w : sWins) EXPECT_FALSE(w.open);
  SIM_GuiOpenSettings(4);
  EXPECT_FALSE(sWins[4].open);  // only 0..3 from the launcher
  SIM_GuiOpenSettings(2);
  EXPECT_TRUE(sWins[2].open);
  OpenSettingsNamed("close");
}

TEST_F(Ui, BarDwellsOverATouchScreenAtTheTopEdge) {
  sBarH = 23;
  sBarVisible = sBarMouse = sBarLatch = 0;
  sBarDwell = 0;
  // Left, top, right and bottom edges of the touch screen. The mouse at x 200 lies above it, and
  // at x 50 it lies beside it.
  const float touch[4] = {100, 0, 356, 192};
  BarInput in{};
  in.over = true;
  in.x = 200;
  in.y = 0;
  in.touch = touch;
  // The first call at the edge starts the wait. At 1349, after 349 ms, the bar is still hidden; at
  // 1351, after 351 ms, it shows. This keeps the bar from covering a touch screen that reaches the
  // top edge as soon as the mouse passes.
  in.ticks = 1000;
  EXPECT_EQ(BarDecide(in), 0);
  in.ticks = 1349;
  EXPECT_EQ(BarDecide(in), 0);
  in.ticks = 1351;
  EXPECT_EQ(BarDecide(in), 1);
  // Below the bar plus 6 pixels it hides again, unless a menu is open.
  in.y = 40;
  // The limit is 23 + 6 = 29, so y 40 is outside it, and only the open menu holds the bar.
  in.popup = true;
  EXPECT_EQ(BarDecide(in), 1);
  in.popup = false;
  EXPECT_EQ(BarDecide(in), 0);
  // Beside the touch screen, or with it lower down: at once.
  in.y = 1;
  in.x = 50;
  EXPECT_EQ(BarDecide(in), 1);
  in.y = 40;
  // Called for its effect: it hides the bar, so that the next check starts from a hidden one.
  BarDecide(in);
  const float low[4] = {100, 192, 356, 384};
  in.touch = low;
  in.x = 200;
  in.y = 0;
  EXPECT_EQ(BarDecide(in), 1);
  // A permanent bar always shows; touch mode never.
  in.permanent = true;
  EXPECT_EQ(BarDecide(in), 1);
  in.touchMode = true;
  EXPECT_EQ(BarDecide(in), 0);
}

TEST_F(Ui, BindingLabels) {
  const struct {
    i32 key;
    const char *label;
  } kKeys[] = {{SDLK_KP_5, "KP 5"}, {SDLK_RSHIFT, "R-Shift"}, {SDLK_RETURN, "Enter"},   {SDLK_ESCAPE, "Esc"},
               {SDLK_PAGEDOWN, "PgDn"}, {SDLK_BACKSPACE, "Bksp"}, {SDLK_LCTRL, "L-Ctrl"}, {SDLK_x, "X"}};
  for (const auto &k : kKeys) EXPECT_EQ(KeyLabel(k.key), k.label);
  const struct {
    i32 code;
    const char *label;
  } kJoy[] = {{-1, "-"}, {0x40003, "Axis 3-"}, {0x20001, "Axis 1+"}, {0x10004, "Hat down"}, {0x10001, "Hat up"},
              {0x10008, "Hat left"}, {0x10003, "Hat 3"}, {7, "Button 7"}};
  for (const auto &j : kJoy) EXPECT_EQ(JoyLabel(j.code), j.label);
  // The short form drops the leading word of hats and buttons, while an axis keeps its full label.
  // Without the flag the label is returned unchanged.
  EXPECT_EQ(SideShort("Hat left", true), "left");
  EXPECT_EQ(SideShort("Button 10", true), "10");
  EXPECT_EQ(SideShort("Axis 2-", true), "Axis 2-");
  EXPECT_EQ(SideShort("Button 10", false), "Button 10");
}

TEST_F(Ui, ResetRestoresTheTwentyEightBindingsAndNothingElse) {
  SIM_Config d{};
  SIM_Config_LoadDefaults(&d);
  // Walks the bindings as one array of 28 i32 from AKey on, as the comparison below does too.
  // Moving, inserting or retyping a field in that stretch of SIM_Config changes what this test
  // covers.
  i32 *first = &C().AKey;
  for (int i = 0; i < 28; i++) first[i] = 12345 + i;
  C().MasterVolume = 3;
  C().Resolution = 7;
  // Set to the opposite of its default, so that a reset reaching too far would show.
  C().ShowMetrics = !d.ShowMetrics;
  ResetBindings();
  EXPECT_EQ(std::memcmp(&C().AKey, &d.AKey, 28 * sizeof(i32)), 0);
  EXPECT_EQ(C().GUIKey, d.GUIKey);
  EXPECT_EQ(C().JoyAxisDeadzone, d.JoyAxisDeadzone);
  EXPECT_EQ(C().SelectJoyKey, d.SelectJoyKey);
  EXPECT_EQ(C().MasterVolume, 3);
  EXPECT_EQ(C().Resolution, 7);
  EXPECT_NE(C().ShowMetrics, d.ShowMetrics);
  EXPECT_EQ(sDirty, 1);
}

TEST_F(Ui, SpeedRowsMapTheirIndexes) {
  // The walk row stores twice its index: index 2 becomes speed 4 and index 1 becomes speed 2.
  const SpeedRow &walk = kSpeedRows[3];
  walk.put(2);
  EXPECT_EQ(C().WalkSpeed, 4);
  EXPECT_EQ(walk.get(), 2);
  walk.put(1);
  EXPECT_EQ(C().WalkSpeed, 2);
  C().WalkSpeed = 3;  // hand-edited: shows as 2x and is left alone on 2x
  sDirty = 0;
  // A put on the index already shown writes nothing, which keeps the odd value 3 and leaves the
  // settings unmarked.
  walk.put(1);
  EXPECT_EQ(C().WalkSpeed, 3);
  EXPECT_EQ(sDirty, 0);
  kSpeedRows[1].put(0);
  EXPECT_EQ(C().BattleSpeed, 1);
  C().BattleSpeed = 9;
  // Values out of range differ by row: battle and fast-forward speed 9 show as the last index, 3,
  // while text speed 7 shows as the first, 0.
  EXPECT_EQ(kSpeedRows[1].get(), 3);
  C().TextSpeed = 7;
  EXPECT_EQ(kSpeedRows[2].get(), 0);
  C().FastForwardSpeed = 9;
  EXPECT_EQ(kSpeedRows[0].get(), 3);
  EXPECT_EQ(AntialiasStore(0), 1);
  // The stored value is the index plus one, so 4 and 5 belong together. A stored 9 matches no
  // choice and reads as index 1.
  EXPECT_EQ(AntialiasStore(4), 5);
  EXPECT_EQ(AntialiasIndex(5), 4);
  EXPECT_EQ(AntialiasIndex(9), 1);
}

TEST_F(Ui, MetricsChoiceDetailedAndOff) {
  C().OverlayDetail = 0;
  SetMetrics(2);
  EXPECT_EQ(C().ShowMetrics, 1);
  EXPECT_EQ(C().OverlayDetail, 1);
  // Switching the metrics off leaves OverlayDetail at 1, so the detail choice is kept while the
  // index reads 0.
  SetMetrics(0);
  EXPECT_EQ(C().ShowMetrics, 0);
  EXPECT_EQ(C().OverlayDetail, 1);
  EXPECT_EQ(MetricsIndex(), 0);
}

TEST_F(Ui, SideSplitHoldsBetweenTwoFifthsAndThreeQuarters) {
  sPerfOpenLast = false;
  // The metrics part follows its content height from the last drawing, held between 2/5 and 3/4 of
  // the panel. Of 1000 pixels, content of 0 gets 400, 900 gets 750, and 512.7 lies between and is
  // cut to 512.
  sMetricsContentH = 0;
  SideLayout L = SideSplit(1000, 1, 1);
  EXPECT_EQ(L.metricsH, 400);
  EXPECT_EQ(L.controllerH, 600);
  sMetricsContentH = 900;
  EXPECT_EQ(SideSplit(1000, 1, 1).metricsH, 750);
  sMetricsContentH = 512.7f;
  EXPECT_EQ(SideSplit(1000, 1, 1).metricsH, 512);
  // An open stage breakdown takes the whole height, past the three-quarter limit, and leaves the
  // controller none.
  sPerfOpenLast = true;
  L = SideSplit(1000, 1, 1);
  EXPECT_EQ(L.metricsH, 1000);
  EXPECT_EQ(L.controllerH, 0);
  sPerfOpenLast = false;
  // When one of the two parts is off, the other gets the full height.
  EXPECT_EQ(SideSplit(1000, 0, 1).controllerH, 1000);
  EXPECT_EQ(SideSplit(1000, 1, 0).metricsH, 1000);
}

TEST_F(Ui, RectsStringStopsBeforeTheEnd) {
  sSideRect[0] = 10, sSideRect[1] = 20, sSideRect[2] = 30, sSideRect[3] = 40;
  sItemRect[kRectMgame][0] = 1, sItemRect[kRectMgame][1] = 2, sItemRect[kRectMgame][2] = 3, sItemRect[kRectMgame][3] = 4;
  char buf[512];
  RectsString(buf, sizeof buf);
  EXPECT_NE(std::strstr(buf, "side 10 20 30 40"), nullptr) << buf;
  EXPECT_NE(std::strstr(buf, " joyn "), nullptr);
  EXPECT_NE(std::strstr(buf, " mgame 1 2 3 4"), nullptr);
  char small[100];
  // Filled with a visible character, so that the length check depends on the terminator
  // RectsString writes. An entry that has no room, here mgame, is left out.
  std::memset(small, 'x', sizeof small);
  RectsString(small, sizeof small);
  EXPECT_LT(std::strlen(small), sizeof small);
  EXPECT_EQ(std::strstr(small, "mgame"), nullptr);
}

TEST_F(Ui, EveryWindowDrawsAndTheFileWaitsForTheMouse) {
  for (int i = 0; i < kWinCount; i++)
    if (i != kWinApp) OpenWin(i);
  C().ShowMetrics = 1;
  C().OverlayDetail = 1;
  // The rectangles checked below are filled in by drawing, so the frames must come first.
  for (int f = 0; f < 3; f++) Frame();
  EXPECT_GT(sItemRect[kRectMgame][2], 0);
  EXPECT_GT(sItemRect[kRectVmet][2], 0);
  EXPECT_GT(sItemRect[kRectJoy][2], 0);
  // A change while the mouse is down waits for the release.
  MarkDirty();
  // Holding back while the button is down spares a write for every step of a drag. The release
  // frame then clears the mark, although saving is off here.
  ImGui::GetIO().MouseDown[0] = true;
  Frame();
  EXPECT_EQ(sDirty, 1);
  ImGui::GetIO().MouseDown[0] = false;
  Frame();
  EXPECT_EQ(sDirty, 0);
  OpenSettingsNamed("close");
  for (int i = kWinConfig; i <= kWinDemo; i++) sWins[i].open = 0;
  Frame();
}

TEST_F(Ui, TheSettingsFileIsWrittenOnceAfterTheRelease) {
  TempFolder t;
  // The path is a global that other tests use, so it is kept and put back at the end. The checks
  // here are EXPECT and not ASSERT, so a failed one still reaches the restore.
  char saved[sizeof qzport_sim_config_path];
  std::memcpy(saved, qzport_sim_config_path, sizeof saved);
  std::snprintf(qzport_sim_config_path, sizeof qzport_sim_config_path, "%s", (t / "sim_config.ini").c_str());
  s_SIM_configNoSave = 0;
  struct stat st;
  C().MasterVolume = 64;
  MarkDirty();
  ImGui::GetIO().MouseDown[0] = true;
  Frame();
  Frame();
  EXPECT_NE(stat(qzport_sim_config_path, &st), 0) << "not while the button is down";
  ImGui::GetIO().MouseDown[0] = false;
  Frame();
  EXPECT_EQ(stat(qzport_sim_config_path, &st), 0);
  // The file is removed so that a second write would bring it back. The next frame has no change
  // pending and must not create it.
  std::remove(qzport_sim_config_path);
  Frame();
  EXPECT_NE(stat(qzport_sim_config_path, &st), 0) << "written once";
  // A running capture holds the write back too.
  i32 b = 0;
  StartCapture(&b, false);
  MarkDirty();
  Frame();
  EXPECT_NE(stat(qzport_sim_config_path, &st), 0);
  // Ends the capture without storing anything. The mark set while it ran is still pending, so the
  // next frame writes the file.
  StartCapture(nullptr, false);
  Frame();
  EXPECT_EQ(stat(qzport_sim_config_path, &st), 0);
  s_SIM_configNoSave = 1;
  std::memcpy(qzport_sim_config_path, saved, sizeof saved);
}

TEST_F(Ui, TheInputWindowsWaitEndsOnEscapeOnCloseAndOnASecondClick) {
  i32 b = SDLK_a;
  ImGuiIO &io = ImGui::GetIO();
  ImVec2 centre;
  // Draws a small frame of its own without Main(), so only the binding button and, if asked for,
  // the Input window can act. It notes the button's centre, which the next click aims at.
  auto draw = [&](bool padWindow, bool open) {
    io.DisplaySize = ImVec2(800, 600);
    io.DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::Begin("bindings");
    KeySettingButton("A ", 1, &b);
    centre = ImVec2((ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) / 2,
                    (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2);
    ImGui::End();
    if (padWindow) AppPadMain(&open);
    ImGui::Render();
  };
  // Hover, press and release each need a frame of their own: an ImGui button works out its hover
  // while it is drawn and fires on release.
  auto click = [&] {
    io.MousePos = centre;
    draw(false, true);
    io.MouseDown[0] = true;
    draw(false, true);
    io.MouseDown[0] = false;
    draw(false, true);
  };
  // Gives the button's centre a value before the first click uses it.
  draw(false, true);
  click();
  ASSERT_EQ(sCap, &b);
  SDL_Event esc = Key(SDLK_ESCAPE);
  EXPECT_TRUE(ProcessEvent(&esc));
  EXPECT_EQ(sCap, nullptr);
  EXPECT_EQ(b, SDLK_a);
  click();
  ASSERT_EQ(sCap, &b);
  draw(true, false);  // the Input window closed
  EXPECT_EQ(sCap, nullptr);
  click();
  ASSERT_EQ(sCap, &b);
  click();  // a second click
  EXPECT_EQ(sCap, nullptr);
  click();
  SDL_Event x = Key(SDLK_x);
  EXPECT_TRUE(ProcessEvent(&x));
  EXPECT_EQ(b, SDLK_x);
  draw(true, true);
  // Main() did not run here, so only AppPadMain can have cleared the mark that the captured X set.
  EXPECT_EQ(sDirty, 0) << "the window wrote the file itself";
  // Quit passes through a capture.
  click();
  SDL_Event q{};
  q.type = SDL_QUIT;
  EXPECT_FALSE(ProcessEvent(&q));
  // Quit does not end the capture, so it is dropped by hand before the local it points to goes out
  // of scope.
  StartCapture(nullptr, false);
}

// "QZPORT_UILOG": a run of its own; a line only when it changed.
class UiLog : public Ui {};
TEST_F(UiLog, ALineOnlyWhenItChanges) {
  // This run needs the variable to hold a file path; the old file is removed so that only lines
  // from these frames are counted.
  const char *path = std::getenv("QZPORT_UILOG");
  std::remove(path);
  Frame();
  Frame();
  Frame(1000, 800);
  auto lines = [&] {
    std::ifstream f(path);
    std::string l;
    int n = 0;
    while (std::getline(f, l)) {
      EXPECT_NE(l.find(" sdl "), std::string::npos) << l;
      EXPECT_NE(l.find(" want "), std::string::npos) << l;
      n++;
    }
    return n;
  };
  const int n = lines();
  EXPECT_GE(n, 1);
  // The same frame again must add no line. How many lines came before depends on the interface, so
  // only the difference is checked.
  Frame(1000, 800);
  EXPECT_EQ(lines(), n);
}

TEST_F(Ui, ToolWindowRules) {
  // Switching smoothing on keeps a stored 2 and turns 0 into 1; switching it off always gives 0.
  EXPECT_EQ(TextureSmoothingFor(true, 2), 2);  // mipmaps survive the switch
  EXPECT_EQ(TextureSmoothingFor(true, 0), 1);
  EXPECT_EQ(TextureSmoothingFor(false, 2), 0);
  std::snprintf(C().ServerIp, sizeof C().ServerIp, "192.168.100.200");
  AppNetInit();
  // The longest dotted IPv4 address has 15 characters, so the text buffer needs 16 bytes with the
  // terminator.
  EXPECT_STREQ(NetHostText(), "192.168.100.200");  // all 15 characters
  bool open = true;
  ImGui::GetIO().DisplaySize = ImVec2(800, 600);
  ImGui::NewFrame();
  AppNetMain(&open);
  AppConfigInit();
  AppConfigMain(&open);
  ImGui::Render();
}

TEST_F(Ui, PeerNamesAreBoundedAndShownAsUtf8) {
  // The array is full and has no terminator, so the length passed must bound the read. The lone
  // 0xFF becomes a question mark, while 0xC3 0xA9 is one valid character and stays.
  const char raw[11] = {'A', 'b', '\xff', 'c', '\xc3', '\xa9', 'x', 'y', 'z', 'w', 'v'};  // no terminator
  EXPECT_EQ(ShownName(raw, sizeof raw), "Ab?c\xc3\xa9xyzwv");
  // A three-byte character cut after two bytes gives one question mark for each byte left. Percent
  // signs pass unchanged.
  EXPECT_EQ(ValidUtf8("\xe2\x82"), "??");
  EXPECT_EQ(ValidUtf8("%s%n"), "%s%n");
}

TEST_F(Ui, RestartNowWritesTheSettingsAndStartsTheSameProgramWithoutAShell) {
  const std::vector<std::string> args = OwnArguments();
  ASSERT_FALSE(args.empty());
  EXPECT_NE(args[0].find("frontend_tests"), std::string::npos);
  // The test switch shows what would start and starts nothing.
  const ChildResult r = RunChild([] {
    setenv("QZPORT_TEST_RESTART", "1", 1);
    RestartNow();
  });
  EXPECT_TRUE(r.Exited(0)) << r.err;
  EXPECT_NE(r.out.find("qzport: restart: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("frontend_tests with " + std::to_string(args.size()) + " arguments"), std::string::npos) << r.out;
}

// --- Metrics -------------------------------------------------------------------
class Metrics : public Ui {
 protected:
  // The base SetUp comes first because it reloads the defaults, which would overwrite the two
  // settings made here.
  void SetUp() override {
    Ui::SetUp();
    MetricsReset();
    C().MetricsRefresh = 1;
    C().GraphPeriod = 1;
  }
  // Feeds n frames of the given period, converted to nanoseconds, with 1 ms of game time and 2 ms
  // of draw time. The metrics move on by the periods passed in, so long spans need no waiting.
  static void Run(double ms, int n) {
    for (int i = 0; i < n; i++) FrameRecord((u64)(ms * 1e6), 1000000, 2000000);
  }
};

TEST_F(Metrics, FirstFiguresAfterFiveFrames) {
  Run(16.6, 4);
  EXPECT_EQ(sSnap.fps, 0);
  Run(16.6, 1);
  EXPECT_NEAR(sSnap.fps, 1000 / 16.6, 0.1);
  EXPECT_NEAR(sSnap.game, 1.0, 1e-4);
  EXPECT_NEAR(sSnap.draw, 2.0, 1e-4);
  // Periods of 0 and above 10 s change nothing.
  const u64 head = sRingHead;
  FrameRecord(0, 0, 0);
  FrameRecord(11000000000ull, 0, 0);
  EXPECT_EQ(sRingHead, head);
}

TEST_F(Metrics, TheTopSettlesRisesAndShrinksAtTheThirdSmallerResult) {
  // The top is rounded up to a round figure: 16.6 to 20 and 31 to 40. An exact 100 stays, and tiny
  // values stop at 0.5.
  EXPECT_EQ(NiceTop(16.6f), 20);
  EXPECT_EQ(NiceTop(100), 100);
  EXPECT_EQ(NiceTop(0.1f), 0.5f);
  EXPECT_EQ(NiceTop(31), 40);
  Run(16.6, 200);
  EXPECT_EQ(sSnap.top, 20);
  Run(100, 1);
  // 31 frames of 16.6 ms are 515 ms, just past the half-second refresh, so the single 100 ms frame
  // is in the figures by then.
  Run(16.6, 31);  // the next refresh
  EXPECT_EQ(sSnap.top, 100);
  // 30 s later the spike has left the period: two smaller results keep it.
  int refreshes = 0;
  float before = sSnap.top;
  // Steps one frame at a time, because a smaller result shows only as a change of the shrink
  // counter. The top falls from 100 to 20 once the counter has run its course, and the counter
  // then starts again at 0.
  while (sSnap.top == 100 && refreshes < 5000) {
    const s32 shrink = sSnap.shrink;
    Run(16.6, 1);
    if (sSnap.shrink != shrink || sSnap.top != before) refreshes++;
  }
  EXPECT_EQ(sSnap.top, 20);
  EXPECT_EQ(sSnap.shrink, 0);
}

TEST_F(Metrics, GraphShapeAtThreeHundredPixelsAndThirtySeconds) {
  int cols;
  u32 k, n;
  GraphShape(300, 30, &cols, &k, &n);
  EXPECT_EQ(cols, 300);
  // 30 s are 3000 buckets of 10 ms. At 11 buckets a column they need 3000 / 11 = 272.7, so 273
  // columns, which fit in 300. The column count itself is held between 40 and 2000, as the next
  // two calls show.
  EXPECT_EQ(k, 11u);
  EXPECT_EQ(n, 273u);
  GraphShape(10, 15, &cols, &k, &n);
  EXPECT_EQ(cols, 40);
  GraphShape(5000, 120, &cols, &k, &n);
  EXPECT_EQ(cols, 2000);
  EXPECT_EQ(k, 7u);
}

TEST_F(Metrics, TheOnePercentLowCountsOnlyTheRing) {
  C().GraphPeriod = 3;  // 120 s
  // 20 s of 1 ms frames, then 90 s of 0.3 ms frames (3333 fps): more frames
  // in the period than the ring holds.
  Run(1.0, 20000);
  // 300000 frames of 0.3 ms make 90 s, so with the first 20 s everything still lies inside the 120
  // s period.
  for (int i = 0; i < 300000; i++) FrameRecord(300000, 0, 0);
  // The figures are as of the last refresh, at most 0.5 s old.
  EXPECT_GT(sSnap.pFrames, 316000u);
  EXPECT_LE(sSnap.pFrames, 320000u);
  // One percent of 320000 frames is 3200, so if every frame counted, the slowest would all be 1 ms
  // ones and the low would read 1.0. It reads 0.3 because it is taken from the ring alone.
  EXPECT_NEAR(sSnap.pLow, 0.3, 1e-4);  // the 1 ms frames left the ring
  EXPECT_NEAR(sSnap.pMax, 1.0, 1e-4);  // while the buckets still hold them
}

TEST_F(Metrics, FinalColumnsStayCachedAndTheNewestRefills) {
  Run(10, 500);
  const u64 last = sTotalNs / 10000000ull;
  // 500 frames of 10 ms fill 5 s, or 500 buckets, and 500 / 11 puts the newest column at 45.
  // Column 40 is complete and holds 11 frames, while column 45 is still filling and must not be
  // cached as final.
  const s64 E = (s64)(last / 11);
  const Column &old = ColumnAt(E - 5, 11, 0, (u64)E);
  EXPECT_TRUE(old.final);
  EXPECT_EQ(old.count, 11);
  const Column &nw = ColumnAt(E, 11, 0, (u64)E);
  EXPECT_FALSE(nw.final);
}

// "QZPORT_FTTEST": synthetic frames whose figures the hook compares with
// brute force (runs of their own).
class FtTest : public Metrics {};
TEST_F(FtTest, ThePanelsFiguresMatchBruteForce) {
  TempFolder t;
  const std::string out = t / "fttest.txt";
  setenv("QZPORT_FTTEST_OUT", out.c_str(), 1);
  for (int i = 0; i < 2500; i++) FrameRecord(16000000, 0, 0);  // 8 synthetic frames a call
  // Each call adds 8 synthetic frames in place of the one passed in, so 2500 calls make 20000.
  EXPECT_EQ(sRingHead, 2500u * 8);
  std::ifstream f(out);
  std::string line;
  int lines = 0;
  while (std::getline(f, line)) {
    unsigned long long n;
    double mn, avg, mx, low, top, cmn, cavg, cmx, clow;
    size_t cn;
    const char *cols = std::strstr(line.c_str(), "label: ");
    ASSERT_NE(cols, nullptr) << line;
    // The left half holds the panel's own figures and the right half those worked out from all
    // frames. All 11 fields must parse before they are compared.
    ASSERT_EQ(std::sscanf(cols, "label: n=%llu min=%lf avg=%lf max=%lf low=%lf top=%lf | cols: n=%zu min=%lf avg=%lf max=%lf low=%lf",
                          &n, &mn, &avg, &mx, &low, &top, &cn, &cmn, &cavg, &cmx, &clow),
              11)
        << line;
    EXPECT_EQ(n, cn) << line;
    EXPECT_NEAR(mn, cmn, 1e-3) << line;
    EXPECT_NEAR(avg, cavg, 1e-3) << line;
    EXPECT_NEAR(mx, cmx, 1e-3) << line;
    EXPECT_NEAR(low, clow, 1e-3) << line;
    lines++;
  }
  // Keeps the test from passing on an empty or nearly empty file, where the loop would check
  // little or nothing.
  EXPECT_GT(lines, 300);
  unsetenv("QZPORT_FTTEST_OUT");
}

// --- Stage rows and the log ------------------------------------------------------
class Perf : public Ui {
 protected:
  // Rows, recording and the breakdown flag are globals, so a log left running by one test would
  // otherwise go on in the next.
  void SetUp() override {
    Ui::SetUp();
    sPerfN = 0;
    sLogOn = false;
    sPerfShown = false;
  }
};

TEST_F(Perf, CollectionLagsTheBreakdownByOneFrame) {
  std::vector<bool> on;
  for (int f = 0; f < 6; f++) {
    on.push_back(PerfWanted());
    // The flag is set after PerfWanted has answered for this frame, so it counts from the next
    // one: open in 2 and 3 gives collection in 3 and 4. PerfWanted also uses the flag up, which is
    // why frame 5 is off again.
    if (f >= 2 && f < 4) sPerfShown = true;  // the breakdown drawn open in frames 2 and 3
  }
  EXPECT_EQ(on, (std::vector<bool>{false, false, false, true, true, false}));
}

TEST_F(Perf, RowsSumPerFrameAndKeepToFortyEight) {
  PerfAdd("game logic", 0, 1.5);
  PerfAdd("game logic", 0, 2.0);
  PerfAdd("UI draw", 0, 1);
  PerfAdd("UI draw", 3, 2);
  // A row is identified by its name and kind together, so UI draw under kinds 0 and 3 makes two
  // rows, while the two game logic times add up to 3.5 in one.
  EXPECT_EQ(sPerfN, 3);
  EXPECT_DOUBLE_EQ(sPerf[0].frameSum, 3.5);
  // The frame end must come before the refresh, which averages the closed frames; with a single
  // frame the mean equals its sum.
  PerfFrameEnd(16);
  PerfRefreshClose();
  EXPECT_FLOAT_EQ(sPerf[0].mean, 3.5f);
  EXPECT_TRUE(sPerf[0].shown);
  static char names[60][8];
  for (int i = 0; i < 60; i++) {
    std::snprintf(names[i], sizeof names[i], "s%d", i);
    PerfAdd(names[i], 1, 1);
  }
  // The three rows above and 45 of the 60 new names fill the table; the rest are dropped.
  EXPECT_EQ(sPerfN, 48);
}

TEST_F(Perf, ALongNameFromAChangingBufferKeepsOneRow) {
  char buf[64];
  for (int i = 0; i < 20; i++) {
    std::snprintf(buf, sizeof buf, "a very long stage name of forty-five chars %02d", i);
    ASSERT_EQ(std::strlen(buf), 45u);
    PerfAdd(buf, 2, 1);
  }
  // The names differ only in their last two characters and still share one row, so only a leading
  // part of a long name counts. A short name must match in full: one that merely begins another
  // gets its own row.
  EXPECT_EQ(sPerfN, 1);
  PerfAdd("short", 2, 1);
  PerfAdd("shorter", 2, 1);
  EXPECT_EQ(sPerfN, 3);
}

TEST_F(Perf, TheLogWritesFiveSecondsOfFrames) {
  TempFolder t;
  const std::string path = t / "perf_log.txt";
  PerfLogStartNamed(path.c_str());
  EXPECT_TRUE(PerfLogBusy());
  // The first path stays in force; the file read below is the one that was started first.
  PerfLogStartNamed("/elsewhere");  // ignored while recording
  CaptureStdout();
  CaptureStderr();
  int frames = 0;
  while (PerfLogBusy() && frames < 1000) {
    PerfAdd("game logic", 0, 2);
    if (frames >= 10) PerfAdd("UI draw", 3, 0.5);
    PerfFrameEnd(16.5);
    frames++;
  }
  const std::string out = CapturedStdout(), err = CapturedStderr();
  // 303 frames come to 4999.5 ms, just short of five seconds, so one more is needed. The total of
  // 5016 ms is the 5.02 s in the header, and 304 / 5.016 gives 60.6 fps.
  EXPECT_EQ(frames, 304);  // 304 x 16.5 ms reach 5000
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string log = ss.str();
  EXPECT_EQ(log.rfind("# qz-port performance log (Debug > Save performance log), ", 0), 0u);
  EXPECT_NE(log.find("# GL renderer: "), std::string::npos);
  EXPECT_NE(log.find("# 304 frames in 5.02 s: 60.6 fps; frame period avg 16.500 ms, worst 16.500 ms\n"), std::string::npos);
  EXPECT_NE(log.find("# kind   stage                                      avg       max\n"), std::string::npos);
  EXPECT_NE(log.find("  frame  game logic                               2.000     2.000\n"), std::string::npos);
  // Spaces in stage names become underscores here, because the frame lines below are columns
  // separated by spaces.
  EXPECT_NE(log.find("frame period frame:game_logic gpu:UI_draw\n"), std::string::npos);
  // UI draw first appears in frame 10, yet it has a column from frame 0, filled with 0.000 up to
  // then.
  EXPECT_NE(log.find("\n0 16.500 2.000 0.000\n"), std::string::npos);  // reported later: 0 before
  EXPECT_NE(log.find("\n303 16.500 2.000 0.500\n"), std::string::npos);
  EXPECT_NE(out.find("qzport: perf log: perf_log.txt, 304 frames in 5.02 s\n"), std::string::npos) << out;
  EXPECT_NE(err.find("stages: " + path + " frame ms a frame (mean of 304): game logic 2.000"), std::string::npos) << err;
  EXPECT_STREQ(sLogMsg, "perf_log.txt written: 304 frames, 60.6 fps");
}

// A renderer's stage reaches the log through SIM_PerfStage while the host
// frame collects, and nothing is added while it does not.
TEST_F(Perf, ARenderersStageReachesTheLog) {
  simfe::sPerfOn = false;
  EXPECT_EQ(SIM_PerfOn(), 0);
  SIM_PerfStage("3D raster", 2, 1.25);
  EXPECT_EQ(sPerfN, 0);
  EXPECT_EQ(SIM_FrameLogOn(), 0);  // no QZPORT_FRAMELOG here
  TempFolder t;
  const std::string path = t / "perf_log.txt";
  PerfLogStartNamed(path.c_str());
  // A running log alone makes PerfWanted true, with no breakdown open. The host's switch takes
  // that answer, and SIM_PerfStage adds rows only while the switch is on.
  simfe::sPerfOn = PerfWanted();
  EXPECT_EQ(SIM_PerfOn(), 1);
  CaptureStdout();
  CaptureStderr();
  for (int frames = 0; PerfLogBusy() && frames < 1000; frames++) {
    if (SIM_PerfOn()) SIM_PerfStage("3D raster", 2, 1.25);
    PerfFrameEnd(16.5);
  }
  CapturedStdout();
  const std::string err = CapturedStderr();
  // This switch belongs to the host and the fixture does not reset it, so it is put back here.
  simfe::sPerfOn = false;
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string log = ss.str();
  EXPECT_NE(log.find("  worker 3D raster                                1.250     1.250\n"), std::string::npos) << log;
  EXPECT_NE(log.find("frame period worker:3D_raster\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\n303 16.500 1.250\n"), std::string::npos);
  EXPECT_NE(err.find("worker ms a frame (mean of 304): 3D raster 1.250"), std::string::npos) << err;
}

TEST_F(Perf, AnUnwritableLogSaysSo) {
  PerfLogStartNamed("/nonexistent-folder/perf_log.txt");
  CaptureStdout();
  // 400 frames of 16.5 ms are 6.6 s, enough for a five-second recording to end inside the loop
  // even though its file cannot be written.
  for (int i = 0; i < 400 && PerfLogBusy(); i++) PerfFrameEnd(16.5);
  const std::string out = CapturedStdout();
  EXPECT_FALSE(PerfLogBusy());
  EXPECT_STREQ(sLogMsg, "perf_log.txt could not be written");
  EXPECT_NE(out.find("qzport: perf log: perf_log.txt could not be written\n"), std::string::npos);
}

TEST_F(Perf, DiagSettingsCopiesTheGeneralSectionOnlyWithRoom) {
  TempFolder t;
  const std::string ini = t / "sim_config.ini";
  {
    std::ofstream f(ini);
    f << "[General]\nFrameRate=1\n\nResolution=2\n[PAD]\nAKey=122\n";
  }
  char saved[sizeof qzport_sim_config_path];
  std::memcpy(saved, qzport_sim_config_path, sizeof saved);
  std::snprintf(qzport_sim_config_path, sizeof qzport_sim_config_path, "%s", ini.c_str());
  char big[4096];
  SIM_DiagSettings(big, sizeof big);
  EXPECT_EQ(std::string(big).rfind("libqvt=", 0), 0u);
  EXPECT_NE(std::strstr(big, "\ngame_speed="), nullptr);
  // The blank line is skipped and the copy stops at the next section, so the PAD key does not
  // appear.
  EXPECT_NE(std::strstr(big, "ini FrameRate=1\nini Resolution=2\n"), nullptr) << big;
  EXPECT_EQ(std::strstr(big, "AKey"), nullptr);
  char small[300];
  SIM_DiagSettings(small, sizeof small);
  // With 300 bytes the settings lines are left out, and the text is still terminated inside the
  // buffer.
  EXPECT_EQ(std::strstr(small, "ini "), nullptr);
  EXPECT_LT(std::strlen(small), sizeof small);
  std::memcpy(qzport_sim_config_path, saved, sizeof saved);
  EXPECT_EQ(PerfExpBit("exp_dq"), 8);
  EXPECT_EQ(PerfExpBit("exp_other"), 0);
}

// "QZPORT_PERFLOG": runs of their own.
class PerfLogEnv : public Perf {};
TEST_F(PerfLogEnv, StartsAtItsFrameOrNever) {
  const long long at = std::strtoll(std::getenv("QZPORT_PERFLOG"), nullptr, 10);
  PerfWanted();
  // The variable is the frame to start at, counted in calls of PerfWanted. After one call only 0
  // or 1 has started; after eleven, anything up to 11 has; a negative number never starts.
  EXPECT_EQ(PerfLogBusy(), at >= 0 && at <= 1);
  for (int i = 0; i < 10; i++) PerfWanted();
  EXPECT_EQ(PerfLogBusy(), at >= 0 && at <= 11);
  sLogOn = false;
}

// --- The picker ------------------------------------------------------------------------
TEST_F(Ui, PickerListsFoldersFirstAndFiltersFiles) {
  TempFolder t;
  mkdir((t / "sub").c_str(), 0755);
  for (const char *n : {"b.vhx", "a.SRL", "c.txt", "bad\xff.vhx"}) std::ofstream(t / n) << "x";
  std::string err;
  auto list = FilePicker::List(t.path(), ".vhx,.srl", false, &err);
  // The folder and three files: c.txt is filtered out, and a.SRL passes because the extension is
  // compared without regard to case.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_TRUE(list[0].folder);
  EXPECT_EQ(list[1].shown, "a.SRL");
  EXPECT_EQ(list[2].shown, "b.vhx");
  EXPECT_EQ(list[3].shown, "bad?.vhx");
  EXPECT_EQ(list[3].path.filename().string(), "bad\xff.vhx");  // the raw bytes stay in the path
  // Asking for folders only leaves just the one folder.
  EXPECT_EQ(FilePicker::List(t.path(), "", true, &err).size(), 1u);
  EXPECT_TRUE(FilePicker::List(t / "missing", "", false, &err).empty());
  EXPECT_NE(err.find("cannot be read"), std::string::npos);
  FilePicker p;
  p.Open(PickerOptions{"Select VHX ROM", ".vhx,.srl", t.path(), false});
  std::string msg;
  // Typed returns 1 when it has entered a folder, 2 when it has chosen a file, and 0 with a
  // message when there is nothing there. The full path below works although the picker now stands
  // in the subfolder.
  EXPECT_EQ(p.Typed("sub", &msg), 1);
  EXPECT_EQ(p.Folder().filename().string(), "sub");
  EXPECT_EQ(p.Typed(t / "b.vhx", &msg), 2);
  EXPECT_EQ(p.Chosen().string(), t / "b.vhx");
  EXPECT_EQ(p.Typed("nothing-here", &msg), 0);
  EXPECT_NE(msg.find("No such"), std::string::npos);
}

// "QZPORT_UIOPEN" at the start: its own run.
class UiOpen : public Ui {};
TEST_F(UiOpen, AudioDebugApiaskOpensSoundDebugAndTheApiDialog) {
  // Nothing is opened here: the windows come from the variable read at the start, and SetUp leaves
  // window state alone. The higher order marks the later window, so Escape closes the debug window
  // first.
  EXPECT_TRUE(sWins[kWinSound].open);
  EXPECT_TRUE(sWins[kWinDebug].open);
  EXPECT_GT(sWins[kWinDebug].order, sWins[kWinSound].order);
  EXPECT_TRUE(sApiOpen);
  EXPECT_EQ(sApiAsk, 1);
  SDL_Event e = Key(SDLK_ESCAPE);
  EXPECT_TRUE(ProcessEvent(&e));
  EXPECT_FALSE(sWins[kWinDebug].open);
  EXPECT_TRUE(ProcessEvent(&e));
  EXPECT_FALSE(sWins[kWinSound].open);
  EXPECT_FALSE(ProcessEvent(&e));
}
}  // namespace
