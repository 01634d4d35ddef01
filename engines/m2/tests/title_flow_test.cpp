// The boot screens and the title run as processes over the kit's pictures:
// the first boot screen cut short by a key and the second not, the second
// alone after a time-out; the title's three phases, the exact key sets that
// open the save deletion and the microphone test, B confirming nothing, and
// the time-out that replaces nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "m2_test.h"
#include "hid_frames.h"

#include "m2/arc.h"
#include "m2/fade.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/title.h"

namespace title_flow_test {

using namespace QZ_NS;

std::string gNext;  // the process that replaced the title
TitleWork *gTitle;  // the running title's work

int StartMenu(QJL_Proc *, int *, void *, void *) { gNext = "start menu"; return 1; }
int DeleteSave(QJL_Proc *, int *, void *, void *) { gNext = "delete save"; return 1; }
int MicTest(QJL_Proc *, int *, void *, void *) { gNext = "mic test"; return 1; }
int Ends(QJL_Proc *, int *, void *, void *) { return 1; }
// The real title's main step, keeping its work in view.
int TitleMain(QJL_Proc *p, int *s, void *a, void *w) {
  gTitle = (TitleWork *)w;
  return Title_Main(p, s, a, w);
}

class TitleFlow : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    for (const char *a : {"a/0/2/6", "a/1/6/2", "a/1/5/8", "a/0/3/0", "a/0/3/4"}) UseKitArchive(a);
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    QJL_OvlManagerInit(0, 20, 4, 4);
    sWork = &frame_;
    VBlankTasks(&frame_);
    QJL_FadeCreate(0);
    m2test::QuietInput();
    GCTX_ProcMgrInit(0);
    START_MENU_PROC_FUNCTIONS = {StartMenu, Ends, Ends};
    DELETE_SAVE_PROC_FUNCTIONS = {DeleteSave, Ends, Ends};
    MIC_TEST_PROC_FUNCTIONS = {MicTest, Ends, Ends};
    title_ = {Title_Init, TitleMain, Title_Exit};
    gNext.clear();
    gTitle = nullptr;
  }
  void TearDown() override {
    sWork = nullptr;
    M2Test::TearDown();
  }
  // One frame with the keys held; false once no process runs.
  bool Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    const bool running = GCTX_ProcMgrUpdate() != 0;
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    return running;
  }
  // Frames until no process runs, at most `limit`; the frames run.
  int RunOut(int limit, u32 keys = 0) {
    int n = 0;
    while (n < limit && Frame(keys)) n++;
    return n;
  }
  // The title up and taking keys (state 3).
  void OpenTitle() {
    GCTX_ProcMgrQueueProc(TITLE_OVERLAY, &title_, nullptr);
    for (int i = 0; i < 120 && !(gTitle && Title_GetState(gTitle) == 3); i++) Frame();
    ASSERT_TRUE(gTitle);
    ASSERT_EQ(Title_GetState(gTitle), 3);
  }
  // Idle frames until the title's frame count reaches `frame`.
  void WaitTitleFrame(u32 frame) {
    while (gTitle && Title_GetState(gTitle) == 3 && Title_GetFrameCount(gTitle) < frame) Frame();
  }
  // A key set pressed for a frame, then let go for two.
  void Press(u32 keys) {
    Frame(keys);
    Frame();
    Frame();
  }
  PROC_FUNCTIONS title_{};
  QJL_FrameWork frame_{};
};

TEST_F(TitleFlow, BootScreensRunTheirCourseTheFirstCutShortTheSecondAloneAfterATimeOut) {
  struct Case {
    const char *what;
    u32 onlySecond;
    int pressAt;  // frame of a press of A, or -1
    int minFrames, maxFrames;
  } cases[] = {
      // Both screens: 91 + 31 + 91 + 31 frames of holds and four fades of
      // some 25 frames.
      {"both screens", 0, -1, 330, 360},
      // A while the first screen holds cuts it some 60 frames short.
      {"A on the first screen", 0, 40, 240, 290},
      // Only the second, entered from black: 91 + 31 and two fades.
      {"only the second", 1, -1, 165, 185},
      {"A on the second does not skip it", 1, 40, 165, 185},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    u32 param = c.onlySecond;
    PROC_FUNCTIONS boot = {BootScreens_Init, BootScreens_Main, BootScreens_Exit};
    GCTX_ProcMgrQueueProc(TITLE_OVERLAY, &boot, &param);
    int n = 0;
    while (n < 400 && Frame(n == c.pressAt ? (u32)KEY_A : 0u)) n++;
    EXPECT_GE(n, c.minFrames);
    EXPECT_LE(n, c.maxFrames);
  }
}

TEST_F(TitleFlow, KeysInPhaseZeroConfirmOpenTheExactSetsOrDoNothing) {
  struct Case {
    const char *what;
    u32 keys;
    const char *next;  // empty: the title stays up
  } cases[] = {
      {"A", KEY_A, "start menu"},
      {"Start", KEY_START, "start menu"},
      {"B alone", KEY_B, ""},
      {"Up + Select + B", KEY_UP | KEY_SELECT | KEY_B, "delete save"},
      {"Up + Select + B + L", KEY_UP | KEY_SELECT | KEY_B | KEY_L, ""},
      {"Up + Select", KEY_UP | KEY_SELECT, ""},
      {"Down + X + Y", KEY_DOWN | KEY_X | KEY_Y, "mic test"},
      {"Down + X + Y + R", KEY_DOWN | KEY_X | KEY_Y | KEY_R, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    gNext.clear();
    gTitle = nullptr;
    OpenTitle();
    EXPECT_EQ(Title_GetPhase(gTitle), 0);
    // Held for a few frames: the sets are matched on held keys.
    for (int i = 0; i < 4; i++) Frame(c.keys);
    if (*c.next) {
      RunOut(400);
      EXPECT_EQ(gNext, c.next);
      continue;
    }
    ASSERT_EQ(Title_GetState(gTitle), 3) << "nothing chosen";
    EXPECT_EQ(gNext, "");
    // Leave the title by Start for the next case.
    Press(KEY_START);
    RunOut(400);
    EXPECT_EQ(gNext, "start menu");
  }
}

TEST_F(TitleFlow, PhaseOneReturnsToTheTitleOnAKeyAndASecondPressConfirms) {
  OpenTitle();
  WaitTitleFrame(1739);
  EXPECT_EQ(Title_GetPhase(gTitle), 0);
  Frame();
  Frame();
  EXPECT_EQ(Title_GetPhase(gTitle), 1) << "the scene alone from frame 1740";
  for (int i = 0; i < 100; i++) Frame();
  EXPECT_EQ(Title_GetPhase(gTitle), 1) << "phase 1 ends only by a key or the time-out";
  Press(KEY_B);
  EXPECT_EQ(Title_GetPhase(gTitle), 2);
  EXPECT_EQ(Title_GetState(gTitle), 3);
  // The scene loops between frames 7300 and 7780.
  s32 lowest = 1 << 30, highest = 0;
  for (int i = 0; i < 600; i++) {
    Frame();
    lowest = std::min(lowest, Title_GetCurveFrame(gTitle));
    highest = std::max(highest, Title_GetCurveFrame(gTitle));
  }
  EXPECT_GE(lowest, 7300 * 4096);
  EXPECT_LE(highest, 7780 * 4096);
  EXPECT_GT(highest - lowest, 400 * 4096);
  Press(KEY_B);
  EXPECT_EQ(Title_GetState(gTitle), 3) << "B confirms nothing in phase 2";
  Press(KEY_A);
  RunOut(400);
  EXPECT_EQ(gNext, "start menu");
}

TEST_F(TitleFlow, TheTimeOutEndsTheTitleInEveryPhaseAndReplacesNothing) {
  for (bool phaseTwo : {false, true}) {
    SCOPED_TRACE(phaseTwo ? "phase 2" : "phase 1");
    gNext.clear();
    gTitle = nullptr;
    OpenTitle();
    if (phaseTwo) {
      WaitTitleFrame(1750);
      Press(KEY_START);
      ASSERT_EQ(Title_GetPhase(gTitle), 2);
    }
    WaitTitleFrame(6780);
    EXPECT_EQ(Title_GetState(gTitle), 3);
    Frame();
    Frame();
    EXPECT_EQ(Title_GetExitChoice(gTitle), TITLE_EXIT_TIMEOUT);
    EXPECT_LT(RunOut(400), 400);
    EXPECT_EQ(gNext, "") << "the start-up loop goes round again";
  }
}

} // namespace title_flow_test
