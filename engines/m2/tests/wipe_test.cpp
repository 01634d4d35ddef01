// Screen wipes seen in the brightness and window registers: the steps of
// each kind, the speed setting, the end colour and its reuse, the order of
// the screens, the windows' deferred requests, the per-line handlers run
// line by line, and a restart over a running wipe.
#include <cstring>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "m2_test.h"
#include "hw/sim_frame.h"
#include "host/speed.h"
#include "m2/main.h"
#include "m2/wipe.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class Wipe : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    SIM_UISettingSet("fadespeed", 0);
    GX_SetMasterBrightness(0);
    GXS_SetMasterBrightness(0);
  }
  void TearDown() override {
    SIM_UISettingSet("fadespeed", 0);
    M2Test::TearDown();
  }
  static void Frame() {
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  // Frames until the wipe reports finished, with the main brightness after each.
  static std::vector<s32> Run(bool sub = false) {
    std::vector<s32> levels;
    for (int f = 0; f < 100 && !QJL_WipeIsFinished(); f++) {
      Frame();
      levels.push_back(sub ? GXS_GetMasterBrightness() : GX_GetMasterBrightness());
    }
    return levels;
  }
  // The per-line handlers for line `line` - 1, so they program `line`.
  static void HBlankBefore(u32 line) {
    SIM_VCountPin(line == 0 ? 191 : (int)line - 1);
    GXi_Reg16(GX_REG_DISPSTAT) |= 2;
    QJL_HBlankTCBUpdate();
    GXi_Reg16(GX_REG_DISPSTAT) &= (u16)~2u;
    SIM_VCountPin(-1);
  }
  static u16 BgPalette0(bool sub) {
    u16 c;
    std::memcpy(&c, sub ? s_HW_DB_BG_PLTT : s_HW_BG_PLTT, 2);
    return c;
  }
};

TEST_F(Wipe, BrightnessOutInSixSteps) {
  QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, 6, 1, 0);
  EXPECT_FALSE(QJL_WipeIsFinished());
  const std::vector<s32> levels = Run();
  EXPECT_EQ(levels, (std::vector<s32>{-2, -5, -7, -10, -13, -16, -16}));
  EXPECT_EQ(GXS_GetMasterBrightness(), -16);
  // In from white in one step: +16 at once, 0 at the V-blank after the step.
  QJL_WipeSet(3, WIPE_BRIGHTNESS_IN, 0, WIPE_WHITE, 1, 1, 0);
  EXPECT_EQ(GX_GetMasterBrightness(), 16);
  EXPECT_EQ(Run(), (std::vector<s32>{0, 0}));
  // A colour other than black or white covers in black.
  QJL_WipeSet(3, WIPE_BRIGHTNESS_OUT, 0, 0x001F, 1, 1, 0);
  EXPECT_EQ(Run().back(), -16);
}

TEST_F(Wipe, TheSpeedSettingShortensTheSteps) {
  struct Case {
    int setting;
    s32 steps;
    size_t frames;  // the steps, then the clean-up
  };
  for (const Case &c : {Case{3, 6, 2}, Case{1, 3, 2}, Case{2, 8, 3}, Case{1, 1, 2}, Case{0, 6, 7}}) {
    SIM_UISettingSet("fadespeed", c.setting);
    QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, c.steps, 1, 0);
    EXPECT_EQ(Run().size(), c.frames) << "setting " << c.setting << ", " << c.steps << " steps";
  }
  // Six frames a step, halved by the fade's update frequency: a step every third call.
  SIM_UISettingSet("fadespeed", 0);
  QJL_WipeSet(3, WIPE_BRIGHTNESS_OUT, 0, WIPE_BLACK, 2, 6, 0);
  const std::vector<s32> levels = Run();
  EXPECT_EQ(levels, (std::vector<s32>{0, 0, -8, -8, -8, -16, -16}));
}

TEST_F(Wipe, TheLastColourAndTheOrderOfScreens) {
  QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_WHITE, 1, 1, 0);
  Run();
  EXPECT_EQ(QJL_WipeGet()->lastColour, WIPE_WHITE);
  QJL_WipeSet(0, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, WIPE_LAST_COLOUR, 2, 1, 0);
  EXPECT_EQ(GX_GetMasterBrightness(), 16) << "0xFFFF is the last colour";
  Run();
  EXPECT_EQ(QJL_WipeGet()->lastColour, WIPE_WHITE) << "an In wipe leaves it";
  // Main first, then sub: the sub screen is set up at once but steps later.
  QJL_WipeSet(1, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, 2, 1, 0);
  EXPECT_EQ(QJL_WipeGet()->screens[1].state, WIPE_STEPPING);
  std::vector<s32> sub;
  while (!QJL_WipeIsFinished()) {
    Frame();
    sub.push_back(GXS_GetMasterBrightness());
  }
  EXPECT_EQ(sub, (std::vector<s32>{0, 0, 0, -8, -16, -16}));
  // A mode past 4 ends at the next frame touching nothing.
  QJL_WipeSet(7, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, WIPE_BLACK, 2, 1, 0);
  EXPECT_EQ(Run().size(), 1u);
}

TEST_F(Wipe, WindowOutEndsCoveredByBrightnessOnlyInBlackOrWhite) {
  QJL_WipeSet(3, WIPE_SHRINK_LEFT_OUT, 0, WIPE_BLACK, 2, 1, 0);
  Run();
  EXPECT_EQ(GX_GetMasterBrightness(), -16);
  EXPECT_EQ(GX_GetVisibleWnd(), 0u) << "windows hidden";
  GX_SetMasterBrightness(0);
  QJL_WipeSet(3, WIPE_SHRINK_LEFT_OUT, 0, 0x001F, 2, 1, 0);
  EXPECT_EQ(BgPalette0(false), 0x001F);
  EXPECT_EQ(BgPalette0(true), 0x001F) << "the backdrop of both engines";
  Run();
  EXPECT_EQ(GX_GetMasterBrightness(), 0);
  EXPECT_EQ(GX_GetVisibleWnd(), 1u) << "window 0 over nothing";
  EXPECT_EQ(G2_GetWndOutsidePlane(), 32u) << "the red backdrop shows";
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), 0);
}

TEST_F(Wipe, ARectangleInAppliesAtOnceAndTurnsTheWindowsOffAtTheEnd) {
  GX_SetMasterBrightness(-16);  // left by an Out wipe
  QJL_WipeSet(3, WIPE_GROW_RIGHT_IN, 0, WIPE_BLACK, 2, 1, 0);
  EXPECT_EQ(GX_GetVisibleWnd(), 1u);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), 0x0000);
  EXPECT_EQ(G2_GetWnd0InsidePlane(), 63u);
  EXPECT_EQ(GX_GetMasterBrightness(), -16);
  Frame();
  EXPECT_EQ(GX_GetMasterBrightness(), 0) << "released at the V-blank";
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), 127) << "x2 halfway";
  Frame();
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), 255);
  EXPECT_EQ(GX_GetVisibleWnd(), 0u);
  Frame();
  EXPECT_TRUE(QJL_WipeIsFinished());
}

// A heap id that asks for the tail still gives the kinds' work records from
// the head end: below a block then taken from the tail.
TEST_F(Wipe, WorkRecordsComeFromTheHeadEndOfTheHeap) {
  QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_SHRINK_LEFT_OUT, WIPE_BLACK, 2, 1, (HeapID)(0 | HEAPID_TAIL));
  const QJL_Wipe *w = QJL_WipeGet();
  void *tail = QJL_HeapAlloc((HeapID)(0 | HEAPID_TAIL), 16, TRUE);
  for (const WipeScreen &s : w->screens) {
    ASSERT_NE(s.work, nullptr) << s.screen;
    EXPECT_LT((uintptr_t)s.work, (uintptr_t)tail) << s.screen;
  }
  QJL_HeapFree(tail);
  Run();
}

TEST_F(Wipe, DeferredWindowRequests) {
  WipeWndRequests r{};
  WipeWnd_SetPositionAtVBlank(&r, 1, 2, 3, 4, 0, 0);
  WipeWnd_SetPositionAtVBlank(&r, 10, 20, 30, 40, 0, 0);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), 0);
  QJL_VBlankUpdate();
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), (10 << 8) | 30);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0V), (20 << 8) | 40);
  WipeWnd_SetInsidePlane(5, 0, 0, 0);
  WipeWnd_SetInsidePlane(9, 1, 1, 0);
  EXPECT_EQ(G2_GetWnd0InsidePlane(), 5u);
  EXPECT_EQ(G2_GetWnd1InsidePlane(), 9u | 32u);
  WipeWnd_SetInsidePlane(7, 0, 0, 1);
  EXPECT_EQ(G2S_GetWnd0InsidePlane(), 7u);
  EXPECT_EQ(G2_GetWnd0InsidePlane(), 5u) << "the other engine's";
}

TEST_F(Wipe, LinesThroughTheLineHandler) {
  struct Case {
    u32 kind;
    s32 steps, after;
    u32 firstCovered, lastCovered;  // lines after `after` steps
  };
  for (const Case &c : {Case{WIPE_LINES_DOWN_OUT, 6, 2, 0, 63}, Case{WIPE_LINES_UP_OUT, 4, 1, 144, 191},
                        Case{WIPE_LINES_DOWN_IN, 6, 2, 64, 191}}) {
    QJL_WipeSet(3, c.kind, 0, WIPE_BLACK, c.steps, 1, 0);
    QJL_VBlankUpdate();  // the dispatcher slot and the first windows
    for (s32 k = 0; k < c.after; k++) Frame();
    for (u32 line : {0u, 63u, 64u, 143u, 144u, 191u}) {
      HBlankBefore(line);
      const bool covered = line >= c.firstCovered && line <= c.lastCovered;
      EXPECT_EQ(G2_GetWndOutsidePlane(), covered ? 32u : 63u) << "kind " << c.kind << " line " << line;
      EXPECT_EQ(G2_GetWnd0InsidePlane(), covered ? 63u : 32u);
    }
    // Without the H-blank status the handler writes nothing.
    const u32 before = G2_GetWndOutsidePlane();
    SIM_VCountPin(0);
    QJL_HBlankTCBUpdate();
    SIM_VCountPin(-1);
    EXPECT_EQ(G2_GetWndOutsidePlane(), before);
    const std::vector<s32> rest = Run();
    EXPECT_EQ((s32)rest.size(), c.steps - c.after + 2) << "completion on the step after the last picture";
    EXPECT_EQ(QJL_WipeGet()->hblankTask, nullptr) << "the handler gone";
  }
}

TEST_F(Wipe, CircleSpans) {
  std::vector<s16> x1(192), x2(192);
  WipeCircle_Spans(160 * 128, 128, 96, x1.data(), x2.data());
  EXPECT_EQ(x1[96], 0) << "raised from -32";
  EXPECT_EQ(x2[96], 255) << "lowered from 320";
  WipeCircle_Spans(100 * 128, 64, 96, x1.data(), x2.data());
  EXPECT_EQ(x1[96], 0);
  EXPECT_EQ(x2[96], 200);
  EXPECT_EQ(x1[150], x1[42]);
  EXPECT_EQ(x2[150], x2[42]) << "the mirror line";
  WipeCircle_Spans(96 * 128, 64, 96, x1.data(), x2.data());
  EXPECT_EQ(x1[0], 0);
  EXPECT_EQ(x2[0], 0) << "at the radius: empty";
  EXPECT_GT(x2[1], 0);
  // The scan handler at line 191 programs line 0's span.
  QJL_WipeSet(3, WIPE_CIRCLE_IN, 0, WIPE_BLACK, 4, 1, 0);
  QJL_VBlankUpdate();
  Frame();
  Frame();
  std::vector<s16> e1(192), e2(192);
  WipeCircle_Spans(100 * 128, 128, 96, e1.data(), e2.data());
  HBlankBefore(96);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), ((e1[96] & 0xFF) << 8) | (e2[96] & 0xFF));
  HBlankBefore(0);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), ((e1[0] & 0xFF) << 8) | (e2[0] & 0xFF)) << "line 191's handler: line 0";
  EXPECT_NE(e2[0], e2[96]);
  Run();
}

TEST_F(Wipe, ARestartOrForcedEndLeavesNoTaskBehind) {
  const u32 free = QJL_HeapGetFreeSize(0);
  QJL_WipeSet(0, WIPE_CIRCLE_OUT, WIPE_LINES_UP_IN, WIPE_BLACK, 8, 1, 0);
  QJL_VBlankUpdate();
  Frame();
  QJL_WipeMain();  // a step whose copy is still queued
  QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, 2, 1, 0);
  EXPECT_EQ(QJL_WipeGet()->hblankTask, nullptr);
  for (u32 line = 0; line < 192; line++) HBlankBefore(line);
  EXPECT_EQ(Run(), (std::vector<s32>{-8, -16, -16}));
  EXPECT_EQ(QJL_HeapGetFreeSize(0), free);
  // A forced end the same frame as the set-up's queued requests.
  QJL_WipeSet(3, WIPE_CIRCLE_IN, 0, WIPE_BLACK, 8, 1, 0);
  QJL_WipeForceEnd();
  EXPECT_TRUE(QJL_WipeIsFinished());
  QJL_VBlankUpdate();
  EXPECT_EQ(QJL_WipeGet()->hblankTask, nullptr) << "no slot installed after the end";
  for (u32 line = 0; line < 192; line++) HBlankBefore(line);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), free);
}

}  // namespace
