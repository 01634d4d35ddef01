// Screen wipes seen in the brightness and window registers: each family's
// steps, the host's fade speed, the modes and the end colour, the windows'
// deferred requests and the H-blank registry, the line and span handlers
// run line by line; under the running game, a wipe started over a running
// one and a forced end leave no task and no memory behind.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/speed.h"
#include "hw/sim_frame.h"
#include "m1_test.h"
#include "m1/brightness.h"
#include "m1/fade.h"
#include "m1/palette_fade.h"
#include "m1/proc.h"
#include "m1/wipe.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_wipe_test {

// The H-blank before `line`: the engine's handler with the line counter one
// line earlier and the display in its H-blank.
void HBlankBefore(u32 line, bool inHBlank = true) {
  SIM_VCountPin(line == 0 ? 191 : (int)line - 1);
  if (inHBlank) GXi_Reg16(GX_REG_DISPSTAT) |= 2;
  QJLAppIRQHBlank();
  GXi_Reg16(GX_REG_DISPSTAT) &= (u16)~2u;
  SIM_VCountPin(-1);
}

u16 At0(const u8 *palette) {
  u16 c;
  std::memcpy(&c, palette, 2);
  return c;
}

class Wipe : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    SystemInit();
    QJLAppInit();
    QJL_FadeSetUpdateFreq(1);
    saved_ = SIM_UISettingGet("fadespeed");
    SIM_UISettingSet("fadespeed", 0);
    GX_SetMasterBrightness(0);
    GXS_SetMasterBrightness(0);
  }
  void TearDown() override {
    SIM_UISettingSet("fadespeed", saved_);
    M1Test::TearDown();
  }
  static void Frame() {
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  // The frames until the wipe is finished, with a screen's brightness after each.
  static std::vector<s32> Run(u32 screen = 0) {
    std::vector<s32> levels;
    for (int f = 0; f < 200 && !QJL_WipeIsFinished(); f++) {
      Frame();
      levels.push_back(screen ? GXS_GetMasterBrightness() : GX_GetMasterBrightness());
    }
    return levels;
  }
  int saved_ = 0;
};

TEST_F(Wipe, BrightnessPatternsStepToTheCoverAndBack) {
  QJL_WipeSet(3, WIPE_BRIGHTNESS_OUT, 0, WIPE_COLOUR_BLACK, 6, 1, 0);
  std::vector<s32> levels;
  for (int f = 0; f < 6; f++) {
    Frame();
    levels.push_back(GX_GetMasterBrightness());
  }
  EXPECT_EQ(levels, (std::vector<s32>{-2, -5, -7, -10, -13, -16})) << "the target on the 6th call";
  EXPECT_FALSE(QJL_WipeIsFinished());
  Frame();
  EXPECT_TRUE(QJL_WipeIsFinished()) << "finished after the 7th";
  // White out, then an in wipe of the last colour uncovers from white.
  QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_COLOUR_WHITE, 1, 1, 0);
  EXPECT_EQ(Run(1), (std::vector<s32>{16, 16}));
  QJL_WipeSet(3, WIPE_BRIGHTNESS_IN, 0, WIPE_COLOUR_LAST, 4, 1, 0);
  EXPECT_EQ(GX_GetMasterBrightness(), 16);
  EXPECT_EQ(Run(), (std::vector<s32>{12, 8, 4, 0, 0}));
  EXPECT_EQ(QJL_WipeGet()->lastColour, WIPE_COLOUR_WHITE) << "an in wipe keeps it";
  // Only white counts as white.
  QJL_WipeSet(3, WIPE_BRIGHTNESS_OUT, 0, 0x1234, 2, 1, 0);
  EXPECT_EQ(Run().back(), -16);
}

TEST_F(Wipe, TheFadeSpeedAndTheUpdateFrequencyShortenIt) {
  struct Case {
    int setting;
    u32 divisions;
    size_t frames;  // the divisions, then the finish
  } cases[] = {{1, 6, 4}, {2, 6, 2}, {3, 6, 2}, {1, 1, 2}, {2, 3, 2}, {0, 6, 7}, {0, 0, 2}};
  for (const Case &c : cases) {
    SIM_UISettingSet("fadespeed", c.setting);
    QJL_WipeSet(3, WIPE_BRIGHTNESS_OUT, 0, WIPE_COLOUR_BLACK, c.divisions, 1, 0);
    const std::vector<s32> levels = Run();
    EXPECT_EQ(levels.size(), c.frames) << "setting " << c.setting << ", " << c.divisions << " divisions";
    EXPECT_EQ(levels.back(), -16);
  }
  // Six frames a step at frequency 2: a step every third frame.
  SIM_UISettingSet("fadespeed", 0);
  QJL_FadeSetUpdateFreq(2);
  QJL_WipeSet(3, WIPE_BRIGHTNESS_OUT, 0, WIPE_COLOUR_BLACK, 2, 6, 0);
  EXPECT_EQ(Run(), (std::vector<s32>{0, 0, -8, -8, -8, -16, -16}));
  // Frequency 0 counts as 1.
  QJL_FadeSetUpdateFreq(0);
  QJL_WipeSet(3, WIPE_BRIGHTNESS_OUT, 0, WIPE_COLOUR_BLACK, 2, 1, 0);
  EXPECT_EQ(Run().size(), 3u);
}

TEST_F(Wipe, ModesOrderTheScreensAndUnknownOnesEndAtOnce) {
  // Main first, then sub; the sub's start step runs at once.
  QJL_WipeSet(1, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_COLOUR_BLACK, 2, 1, 0);
  std::vector<s32> main, sub;
  while (!QJL_WipeIsFinished() && main.size() < 20) {
    Frame();
    main.push_back(GX_GetMasterBrightness());
    sub.push_back(GXS_GetMasterBrightness());
  }
  EXPECT_EQ(main, (std::vector<s32>{-8, -16, -16, -16, -16, -16}));
  EXPECT_EQ(sub, (std::vector<s32>{0, 0, 0, -8, -16, -16}));
  // Mode 3 leaves the sub screen alone whatever its pattern.
  GXS_SetMasterBrightness(5);
  QJL_WipeSet(3, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_OUT, WIPE_COLOUR_BLACK, 2, 1, 0);
  EXPECT_EQ(Run().size(), 3u);
  EXPECT_EQ(GXS_GetMasterBrightness(), 5);
  // A mode past 4 runs nothing; a pattern of 12 or more leaves its screen
  // out, even a wipe of it alone.
  GX_SetMasterBrightness(3);
  for (u32 mode : {7u, 3u}) {
    QJL_WipeSet(mode, mode == 7 ? WIPE_BRIGHTNESS_OUT : 200u, 0, WIPE_COLOUR_BLACK, 2, 1, 0);
    EXPECT_EQ(Run().size(), 1u) << mode;
    EXPECT_EQ(GX_GetMasterBrightness(), 3) << mode;
  }
  QJL_WipeSet(0, 12, WIPE_BRIGHTNESS_OUT, WIPE_COLOUR_WHITE, 1, 1, 0);
  EXPECT_EQ(Run(1), (std::vector<s32>{16, 16}));
  EXPECT_EQ(GX_GetMasterBrightness(), 3);
  EXPECT_EQ(QJL_WipeGet()->lastColour, WIPE_COLOUR_WHITE) << "the sub screen's, the main one unused";
}

TEST_F(Wipe, RectanglesMoveTheWindowAndEndCoveredOrOpen) {
  QJL_WipeSet(3, WIPE_SHRINK_LEFT_OUT, 0, WIPE_COLOUR_BLACK, 2, 1, 0);
  EXPECT_EQ(GX_GetVisibleWnd(), 0u) << "deferred";
  QJL_VBlankUpdate();
  EXPECT_EQ(GX_GetVisibleWnd(), 1u);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), 255);
  EXPECT_EQ(G2_GetWnd0InsidePlane(), 63u);
  EXPECT_EQ(G2_GetWndOutsidePlane(), 32u);
  Frame();
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), 127) << "x2 halfway";
  EXPECT_EQ(Run().size(), 2u);
  EXPECT_EQ(GX_GetMasterBrightness(), -16) << "black covers by brightness";
  EXPECT_EQ(GX_GetVisibleWnd(), 0u) << "and hides the windows";
  // Another colour: the backdrop of both screens shows through an empty window.
  GX_SetMasterBrightness(0);
  QJL_WipeSet(3, WIPE_SHRINK_LEFT_OUT, 0, 0x001F, 2, 1, 0);
  EXPECT_EQ(At0(s_HW_BG_PLTT), 0x001F);
  EXPECT_EQ(At0(s_HW_DB_BG_PLTT), 0x001F);
  Run();
  EXPECT_EQ(GX_GetMasterBrightness(), 0);
  EXPECT_EQ(GX_GetVisibleWnd(), 1u);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), 0);
  EXPECT_EQ(G2_GetWndOutsidePlane(), 32u);
  // An in wipe after a black cover: windows at once, the brightness let go
  // at the V-blank, the windows off at the end.
  GX_SetMasterBrightness(-16);
  QJL_WipeSet(3, WIPE_GROW_RIGHT_IN, 0, WIPE_COLOUR_BLACK, 2, 1, 0);
  EXPECT_EQ(GX_GetVisibleWnd(), 1u);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), 0);
  EXPECT_EQ(GX_GetMasterBrightness(), -16);
  Frame();
  EXPECT_EQ(GX_GetMasterBrightness(), 0);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), 127);
  Frame();
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), 255);
  EXPECT_EQ(GX_GetVisibleWnd(), 0u);
  EXPECT_EQ(Run().size(), 1u);
}

void Idle(QJL_TCB *, void *) {}
u32 gSlotCalls[2];
void CountSlot(void *, u32 slot) { gSlotCalls[slot]++; }

TEST_F(Wipe, RequestsApplyAtTheVBlankAndTheRegistryKeepsItsTaskWhileASlotIsOn) {
  WipeWndRequests r{};
  WipeWnd_SetPositionAtVBlank(&r, 1, 2, 3, 4, 0, 0);
  WipeWnd_SetPositionAtVBlank(&r, 10, 20, 30, 40, 0, 0);
  WipeWnd_SetInsidePlaneAtVBlank(&r, 7, 0, 1, 1);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), 0);
  QJL_VBlankUpdate();
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), (10 << 8) | 30) << "the second request of the frame";
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0V), (20 << 8) | 40);
  EXPECT_EQ(G2S_GetWnd1InsidePlane(), 7u);
  EXPECT_EQ(G2_GetWnd1InsidePlane(), 0u) << "the other screen's";

  WipeHBlank h{};
  WipeHBlank_Init(&h);
  gSlotCalls[0] = gSlotCalls[1] = 0;
  WipeHBlank_Add(&h, nullptr, CountSlot, 0);
  WipeHBlank_AddAtVBlank(&h, nullptr, CountSlot, 1, 0);
  HBlankBefore(10);
  EXPECT_EQ(gSlotCalls[1], 0u) << "slot 1 comes at the V-blank";
  QJL_VBlankUpdate();
  WipeHBlank_Remove(&h, 0);
  HBlankBefore(11);
  EXPECT_EQ(gSlotCalls[0], 1u);
  EXPECT_EQ(gSlotCalls[1], 1u) << "slot 1 still runs";
  EXPECT_EQ(sWork->hblank->used, 1u);
  WipeHBlank_RemoveAtVBlank(&h, 1, 0);
  QJL_VBlankUpdate();
  EXPECT_EQ(sWork->hblank->used, 0u) << "the task goes with the last slot";
  // A queued add that a removal overtakes never comes.
  const u32 free = QJL_HeapGetFreeSize(0);
  WipeHBlank_AddAtVBlank(&h, nullptr, CountSlot, 0, 0);
  WipeHBlank_Remove(&h, 0);
  QJL_VBlankUpdate();
  EXPECT_EQ(sWork->hblank->used, 0u);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), free);
  // With the V-blank manager full, requests and slot changes apply at once
  // rather than never.
  std::vector<QJL_TCB *> filler;
  while (sWork->vblank->used < sWork->vblank->capacity) filler.push_back(QJL_VBlankTCBAdd(Idle, nullptr, 5));
  WipeWnd_SetPositionAtVBlank(&r, 5, 6, 7, 8, 1, 0);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN1H), (5 << 8) | 7);
  WipeHBlank_AddAtVBlank(&h, nullptr, CountSlot, 0, 0);
  EXPECT_EQ(h.slots[0].active, 1u);
  WipeHBlank_RemoveAtVBlank(&h, 0, 0);
  EXPECT_EQ(sWork->hblank->used, 0u);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), free);
  for (QJL_TCB *t : filler) QJL_TCBRemove(t);
}

TEST_F(Wipe, TheSpanHandlerProgramsTheNextLine) {
  WipeScanWnd scan;
  WipeScanWnd_Init(&scan, 0, 0, 0);
  ASSERT_EQ(scan.count, 1u);
  for (u32 line = 0; line < WIPE_SCAN_LINES; line++) {
    scan.buffers[0].nextLeft[line] = (u16)line;
    scan.buffers[0].nextRight[line] = (u16)(line + 10);
  }
  WipeScanWnd_StartCopy(&scan);
  WipeHBlank h{};
  WipeHBlank_Init(&h);
  WipeScanWnd_AddHBlank(&h, &scan, 0);
  QJL_VBlankUpdate();
  HBlankBefore(96);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), (96 << 8) | 106);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0V), 192) << "lines 0 to 192";
  HBlankBefore(0);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), 10) << "line 191 programs line 0";
  GXi_Reg16(GX_REG_WIN0H) = 0x4242;
  for (int line = 192; line <= 262; line++) {
    SIM_VCountPin(line);
    GXi_Reg16(GX_REG_DISPSTAT) |= 2;
    QJLAppIRQHBlank();
  }
  GXi_Reg16(GX_REG_DISPSTAT) &= (u16)~2u;
  SIM_VCountPin(-1);
  HBlankBefore(50, false);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), 0x4242) << "nothing in the vertical blank, nothing outside the H-blank";
  WipeHBlank_Remove(&h, 0);
  WipeScanWnd_Exit(&scan);
  // Modes past 2 make no buffer; mode 2 makes one for each window.
  WipeScanWnd_Init(&scan, 3, 0, 0);
  EXPECT_EQ(scan.count, 0u);
  WipeScanWnd_Init(&scan, 2, 1, 0);
  ASSERT_EQ(scan.count, 2u);
  EXPECT_EQ(WipeScanWnd_GetBuf(&scan, 1)->window, 1u);
  EXPECT_EQ(WipeScanWnd_GetBuf(&scan, 2), nullptr);
  WipeScanWnd_Exit(&scan);
}

TEST_F(Wipe, LinesCoverLineByLineThroughTheHandler) {
  struct Case {
    u32 pattern, divisions, after;
    u32 firstCovered, lastCovered;  // lines after `after` steps
  } cases[] = {{WIPE_LINES_DOWN_OUT, 6, 2, 0, 63}, {WIPE_LINES_UP_OUT, 4, 1, 144, 191},
               {WIPE_LINES_DOWN_IN, 6, 2, 64, 191}, {WIPE_LINES_UP_IN, 3, 1, 0, 127}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.pattern);
    QJL_WipeSet(3, c.pattern, 0, WIPE_COLOUR_BLACK, c.divisions, 1, 0);
    QJL_VBlankUpdate();  // the slot and the first windows
    EXPECT_EQ(GX_GetVisibleWnd(), 1u);
    EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), 0) << "window 0 empty";
    for (u32 k = 0; k < c.after; k++) Frame();
    for (u32 line : {0u, 63u, 64u, 127u, 128u, 143u, 144u, 191u}) {
      HBlankBefore(line);
      const bool covered = line >= c.firstCovered && line <= c.lastCovered;
      EXPECT_EQ(G2_GetWndOutsidePlane(), covered ? 32u : 63u) << "line " << line;
      EXPECT_EQ(G2_GetWnd0InsidePlane(), covered ? 63u : 32u) << "line " << line;
    }
    EXPECT_EQ(Run().size(), c.divisions - c.after + 2) << "the end on the step after the last picture";
    EXPECT_EQ(sWork->hblank->used, 0u) << "the handler gone";
  }
}

TEST_F(Wipe, CircleChordsAndTheirHandler) {
  WipeScanBuf b{};
  WipeCircle_SetSpans(&b, 160, 128, 96);
  EXPECT_EQ(b.nextLeft[96], 0) << "raised from -32";
  EXPECT_EQ(b.nextRight[96], 255) << "lowered from 320";
  WipeCircle_SetSpans(&b, 100, 64, 96);
  EXPECT_EQ(b.nextLeft[96], 0);
  EXPECT_EQ(b.nextRight[96], 200) << "right from the clamped left";
  EXPECT_EQ(b.nextLeft[150], b.nextLeft[42]);
  EXPECT_EQ(b.nextRight[150], b.nextRight[42]) << "the mirror line";
  WipeCircle_SetSpans(&b, 96, 64, 96);
  EXPECT_EQ(b.nextRight[0], 0) << "at the radius: empty";
  EXPECT_EQ(b.nextLeft[1], 64 - 13);
  EXPECT_EQ(b.nextRight[1], 64 + 13) << "the square root of 191";
  WipeCircle_SetSpans(&b, -5, 64, 96);
  EXPECT_EQ(b.nextRight[96], 0) << "a negative radius draws nothing";
  // A circle in: radius 0 to 200 in 4 steps, 100 after two.
  QJL_WipeSet(3, WIPE_CIRCLE_IN, 0, WIPE_COLOUR_BLACK, 4, 1, 0);
  QJL_VBlankUpdate();
  Frame();
  Frame();
  WipeCircle_SetSpans(&b, 100, 128, 96);
  for (u32 line : {0u, 20u, 96u, 150u}) {
    HBlankBefore(line);
    EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), (b.nextLeft[line] << 8) | b.nextRight[line]) << line;
  }
  EXPECT_EQ(Run().size(), 3u);
  EXPECT_EQ(sWork->hblank->used, 0u);
  EXPECT_EQ(GX_GetVisibleWnd(), 0u);
}

}  // namespace m1_wipe_test

namespace m1_wipe_test {

// Under the running game: a test application starts a circle wipe with a
// line wipe beside it, then a new wipe over them mid-way, then a wipe that
// a forced end cuts before its first V-blank; the game's frame steps them.
struct Seen {
  u32 heapBefore = 0, heapAfter = 0, passes = 0;
  bool restarted = false, forced = false;
};
Seen gSeen;

int WipeInit(QJL_Proc *, int *, void *, void *) {
  gSeen.heapBefore = QJL_HeapGetFreeSize(0);
  QJL_WipeSet(0, WIPE_CIRCLE_OUT, WIPE_LINES_UP_IN, WIPE_COLOUR_BLACK, 8, 1, 0);
  return 1;
}
int WipeMainStep(QJL_Proc *, int *, void *, void *) {
  gSeen.passes++;
  if (gSeen.passes == 3) {
    QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_COLOUR_BLACK, 2, 1, 0);
    gSeen.restarted = true;
  } else if (gSeen.restarted && !gSeen.forced && QJL_WipeIsFinished()) {
    QJL_WipeSet(0, WIPE_CIRCLE_IN, WIPE_LINES_DOWN_IN, WIPE_COLOUR_BLACK, 8, 1, 0);
    QJL_WipeForceEnd();
    gSeen.forced = true;
    gSeen.heapAfter = QJL_HeapGetFreeSize(0);
  }
  return 0;
}
int WipeExit(QJL_Proc *, int *, void *, void *) { return 1; }
const PROC_FUNCTIONS kWipeProc = {WipeInit, WipeMainStep, WipeExit};

class WipeLoop : public M1Test {};

TEST_F(WipeLoop, ANewWipeOverARunningOneAndAForcedEndLeaveNoTaskBehind) {
  std::filesystem::copy(m1test::Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
  m1test::ResetCaught reset;
  gSeen = Seen{};
  StartUp();
  GCTX_ProcMgrQueueProc(-1, &kWipeProc, nullptr);
  u32 mostTasks = 0;
  for (int pass = 0; pass < 40 && !gSeen.forced; pass++) {
    QJLAppMainLoopPass();
    mostTasks = std::max(mostTasks, sWork->hblank->used);
    // Every line between frames, as the display would.
    for (u32 line = 0; line < WIPE_SCAN_LINES; line++) HBlankBefore(line);
  }
  ASSERT_TRUE(gSeen.forced);
  EXPECT_EQ(mostTasks, 1u) << "one registry task for both screens' lines";
  EXPECT_EQ(gSeen.heapAfter, gSeen.heapBefore);
  EXPECT_EQ(sWork->hblank->used, 0u);
  QJLAppMainLoopPass();
  EXPECT_EQ(sWork->hblank->used, 0u) << "no slot installed after the end";
  EXPECT_FALSE(QJL_WipeGet()->hblank.slots[0].active || QJL_WipeGet()->hblank.slots[1].active);
  GXi_Reg16(GX_REG_WIN0H) = 0x4242;
  for (u32 line = 0; line < WIPE_SCAN_LINES; line++) HBlankBefore(line);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), 0x4242);
}

}  // namespace m1_wipe_test

namespace m1_wipe_test {

// Under the running game, a test application as the field menu's screens
// will be: its palettes faded from white to black and back by its own task
// manager and uploaded by its V-blank task, the blend brightness moved by
// the game's frame, and circle wipes shortened by the host's fade speed.
struct Screens {
  PaletteFade *fade = nullptr;
  void *tasksMemory = nullptr;
  QJL_TCBMgr *tasks = nullptr;
  QJL_TCB *upload = nullptr;
  u32 phase = 0;
  std::vector<u16> palette;      // main background colour 0 after each pass
  std::vector<s32> brightness;   // blend brightness after each pass
  std::vector<u32> wipeFrames;   // frames of each circle wipe
};
Screens gScreens;

void UploadTask(QJL_TCB *, void *) { PaletteFade_Transfer(gScreens.fade); }

int ScreensInit(QJL_Proc *, int *, void *, void *) {
  Screens &s = gScreens;
  s.fade = PaletteFade_Create(0);
  PaletteFade_AllocBuffer(s.fade, 0, 32, 0);
  const std::vector<u16> white(16, 0x7FFF);
  PaletteFade_LoadData(s.fade, white.data(), 0, 0, 32);
  s.tasksMemory = QJL_HeapAllocate(0, QJL_TCBMgrCalcAllocSize(2), FALSE, "t", 1);
  s.tasks = QJL_TCBMgrCreate(2, s.tasksMemory);
  s.upload = QJL_VBlankTCBAdd(UploadTask, nullptr, 0);
  PaletteFade_StartFade(s.fade, 1, 0x0001, 0, 0, 16, 0, s.tasks);
  return 1;
}
int ScreensMain(QJL_Proc *, int *, void *, void *) {
  Screens &s = gScreens;
  QJL_TCBMgrUpdate(s.tasks);
  switch (s.phase) {
    case 0:
      if (PaletteFade_GetActiveMask(s.fade)) break;
      PaletteFade_StartFade(s.fade, 1, 0x0001, -2, 16, 0, 0, s.tasks);
      s.phase = 1;
      break;
    case 1:
      if (PaletteFade_GetActiveMask(s.fade)) break;
      BrightnessController_StartTransition(4, -16, 0, 0x3F, BRIGHTNESS_MAIN);
      s.phase = 2;
      break;
    case 2:
    case 4:
      if (!BrightnessController_IsTransitionComplete(BRIGHTNESS_MAIN) || !QJL_WipeIsFinished()) break;
      SIM_UISettingSet("fadespeed", s.phase == 2 ? 1 : 3);
      QJL_WipeSet(3, WIPE_CIRCLE_OUT, 0, WIPE_COLOUR_BLACK, 6, 1, 0);
      s.wipeFrames.push_back(0);
      s.phase++;
      break;
    case 3:
    case 5:
      if (QJL_WipeIsFinished()) s.phase++;
      else s.wipeFrames.back()++;
      break;
    default: return 1;
  }
  return 0;
}
int ScreensExit(QJL_Proc *, int *, void *, void *) {
  Screens &s = gScreens;
  QJL_TCBRemove(s.upload);
  PaletteFade_FreeBuffer(s.fade, 0);
  PaletteFade_Free(s.fade);
  QJL_HeapFree(s.tasksMemory);
  s.fade = nullptr;
  return 1;
}
const PROC_FUNCTIONS kScreensProc = {ScreensInit, ScreensMain, ScreensExit};

TEST_F(WipeLoop, AnApplicationsFadesBrightnessAndWipesThroughTheGamesFrame) {
  std::filesystem::copy(m1test::Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
  m1test::ResetCaught reset;
  gScreens = Screens{};
  const int speed = SIM_UISettingGet("fadespeed");
  StartUp();
  GCTX_ProcMgrQueueProc(-1, &kScreensProc, nullptr);
  for (int pass = 0; pass < 120 && (pass == 0 || gScreens.fade); pass++) {
    QJLAppMainLoopPass();
    // The wipes later write the backdrop colour themselves.
    if (gScreens.wipeFrames.empty()) gScreens.palette.push_back(At0(s_HW_BG_PLTT));
    const u16 control = GXi_Reg16(GX_REG_BLDCNT);
    const s32 y = GXi_Reg16(GX_REG_BLDY);
    gScreens.brightness.push_back((control & 0xC0) == 0xC0 ? -y : y);
  }
  SIM_UISettingSet("fadespeed", speed);
  ASSERT_EQ(gScreens.fade, nullptr) << "the application ended";
  // White to black in steps of 2, then back in steps of 4.
  std::vector<u16> steps;
  for (u16 c : gScreens.palette)
    if (steps.empty() || steps.back() != c) steps.push_back(c);
  ASSERT_GE(steps.size(), 9u + 4);
  EXPECT_EQ(steps[0], 0x7FFF);
  EXPECT_EQ(steps[8], 0x0000) << "black at level 16";
  EXPECT_EQ(steps.back(), 0x7FFF) << "white again";
  EXPECT_EQ(steps.size(), 9u + 4) << "8 steps down, 4 up";
  std::vector<s32> ramp;
  for (s32 b : gScreens.brightness)
    if (ramp.empty() || ramp.back() != b) ramp.push_back(b);
  EXPECT_EQ(ramp, (std::vector<s32>{0, -4, -8, -12, -16}));
  // Six divisions: three at fade speed 1, one at 3 (and a frame to finish).
  EXPECT_EQ(gScreens.wipeFrames, (std::vector<u32>{3, 1}));
  EXPECT_EQ(GX_GetMasterBrightness(), -16) << "the circle leaves the screen black";
}

}  // namespace m1_wipe_test
