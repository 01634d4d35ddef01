// The sentence input's view on the kit: the process comes up with its
// screens and actors, its command queue runs and refuses commands, the
// category panel shows the groups, the initials, the typed search and its
// result list, and the scroll, blend and brightness effects step frame by
// frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "battle_game_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2_test.h"

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/qms_input.h"
#include "m2/qms_iparam.h"
#include "m2/qms_view.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"

namespace qms_view_test {

using namespace QZ_NS;

constexpr HeapID kHeap = 43;
constexpr int kFrames = m2test::kBattleFrames;

class QmsView : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    QJL_HeapCreateChild(1, kHeap, 0x18000);
    GCTX_HIDSetUsingTouch(FALSE);
    for (const char *a : {"a/0/4/2", "a/0/2/3"}) UseKitArchive(a);
    QJL_TextRndInit(0);
  }
  void TearDown() override {
    if (mgr_) {
      // Cancelled from the command buttons, as a player leaves it.
      for (int n = 0; n < 40 && running_; n++) Press(n % 2 ? KEY_B : KEY_START);
      for (int f = 0; f < kFrames && running_; f++) Frame();
      QJL_ProcMgrFree(mgr_);
    }
    if (param_) QMSIParam_Free(param_);
    QJL_HeapDelete(kHeap);
    CreatureGameSystemTest::TearDown();
  }
  void Start(u32 mode = QMSI_MODE_WORD) {
    param_ = QMSIParam_Create(mode, 0, nullptr, FALSE, GameData_GetSaveControl(GSYS_GetGameData(&sys_)), 1);
    mgr_ = QJL_ProcMgrCreate(kHeap);
    QJL_ProcMgrQueueProc(mgr_, -1, &QMS_INPUT_PROC_FUNCTIONS, param_);
    for (int f = 0; f < kFrames && !(Work() && mgr_->current->state == PROC_STATE_MAIN && Idle()); f++) Frame();
  }
  void Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    QJL_ProcMgrUpdate(mgr_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
    running_ = mgr_->current || mgr_->callPending;
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
  }
  // The key, then frames until the view has been idle four frames.
  void Press(u32 key) {
    Frame(key);
    for (int f = 0, idle = 0; f < kFrames && running_ && idle < 4; f++) {
      Frame();
      idle = Idle() ? idle + 1 : 0;
    }
  }
  QMSInputWork *Work() const {
    return mgr_->current ? (QMSInputWork *)mgr_->current->work : nullptr;
  }
  QMSIView *View() const { return Work()->view; }
  bool Idle() const {
    const QMSInputWork *w = Work();
    return !w || mgr_->current->state != PROC_STATE_MAIN || (!w->subProc && QMSIView_WaitCommandAll(w->view));
  }
  u32 Running() const {
    u32 n = 0;
    for (QJL_TCB *t : View()->cmdTask) n += t != nullptr;
    return n;
  }
  static s32 OffsetY(u32 layer) { return QJL_BGSysGetBGOffsetY(layer) & 511; }
  static u16 Reg(u32 offset) { return GXi_Reg16(offset); }
  // Whether the window's bitmap has a pixel other than its fill in the
  // rectangle (pixels).
  static bool Drawn(const BmpWin *w, u32 x, u32 y, u32 width, u32 height, u8 fill) {
    const QJL_Bitmap *b = BmpWin_GetBitmap(w);
    const u8 *p = QJL_BitmapGetPixelData(b);
    const u32 tilesWide = QJL_BitmapGetWidth(b) / 8;
    for (u32 yy = y; yy < y + height; yy++)
      for (u32 xx = x; xx < x + width; xx++) {
        const u32 tile = (yy / 8) * tilesWide + xx / 8;
        const u8 byte = p[tile * 32 + (yy % 8) * 4 + (xx % 8) / 2];
        if (((xx & 1) ? byte >> 4 : byte & 15) != fill) return true;
      }
    return false;
  }
  QJL_ProcMgr *mgr_ = nullptr;
  QMSIParam *param_ = nullptr;
  bool running_ = true;
};

TEST_F(QmsView, TheInputComesUpWithItsScreensAndActorsAndEndsItsCommands) {
  Start();
  ASSERT_NE(Work(), nullptr);
  QMSIView *v = View();
  EXPECT_TRUE(v->actUnit && v->edit && v->category && v->wordWindow && v->menu && v->font && v->printQueue);
  EXPECT_NE(v->category->cursor, nullptr) << "the panel's cursor from the view's sprites";
  for (u32 e = 0; e < 2; e++) {
    EXPECT_GE(v->objRes[e].chars, 0) << e;
    EXPECT_GE(v->objRes2[e].cellAnim, 0) << e;
  }
  EXPECT_EQ(GX_GetMasterBrightness(), 0) << "the opening wipe revealed the screens";
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(1), -4) << "the panel in group mode";
  EXPECT_EQ(QJL_BGSysGetBGOffsetY(1), 16);
  EXPECT_EQ(OffsetY(6), (-192) & 511) << "the result list below the upper screen";
  EXPECT_EQ(Reg(GX_REG_BLDY), 10u) << "the panel dimmed";
  EXPECT_EQ(v->msgPending, 0u) << "the guidance was printed and sent";
  EXPECT_TRUE(Drawn(v->msgWin, 0, 0, 26 * 8, 7 * 8, 7));
}

TEST_F(QmsView, CommandsPastTheTableAndAFifthAtOnceAreDropped) {
  Start();
  QMSIView *v = View();
  struct Case {
    u32 command;
    u32 running;
  } cases[] = {{35, 0}, {36, 0}, {0xFFFFFFFF, 0}, {22, 1}, {26, 2}, {29, 3}, {22, 4}, {22, 4}, {34, 4}};
  for (const Case &c : cases) {
    QMSIView_SetCommand(v, c.command);
    EXPECT_EQ(Running(), c.running) << c.command;
  }
  EXPECT_FALSE(QMSIView_WaitCommand(v, 22));
  EXPECT_TRUE(QMSIView_WaitCommand(v, 34)) << "the dropped one never ran";
  EXPECT_TRUE(QMSIView_WaitCommand(v, 5)) << "a number that is not running";
  EXPECT_FALSE(QMSIView_WaitCommandAll(v));
  Frame();
  EXPECT_TRUE(QMSIView_WaitCommandAll(v)) << "no-ops are done in their first frame";
}

TEST_F(QmsView, ThePanelBrightensForTheGroupsAndShowsTheInitialsAndTheirSearch) {
  Start();
  QMSIVCategoryWork *cat = View()->category;
  for (u32 g = 0; g < QMSI_GROUPS; g++) EXPECT_TRUE(Drawn(cat->groupWin[g], 0, 0, 72, 16, 15)) << g;
  EXPECT_TRUE(Drawn(cat->initialWin, 5, 0, 16, 16, 15)) << "initial A";
  // Into the groups: the brightening takes its 16 frames.
  Frame(KEY_A);
  int frames = 1;
  for (; frames < kFrames && !Idle(); frames++) Frame();
  EXPECT_GE(frames, 17);
  for (int f = 0; f < 4; f++) Frame();  // the controller takes over the area
  EXPECT_EQ(Reg(GX_REG_BLDY), 0u) << "bright";
  EXPECT_TRUE(ClActor_IsVisible(cat->cursor)) << "the key cursor on group 0";
  s16 x, y;
  ClActor_GetPos(cat->cursor, &x, &y);
  EXPECT_EQ(x, 48);
  EXPECT_EQ(y, 64);
  // The initials: their screen, the panel unshifted.
  Press(KEY_SELECT);
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(1), 0);
  EXPECT_EQ(QJL_BGSysGet()->layers[1].screenBuffer[0] & 0x3FF, 2) << "member 26";
  EXPECT_EQ(Reg(GX_REG_BLDY), 0u);
  EXPECT_FALSE(Drawn(cat->searchWin, 0, 0, 88, 16, 1)) << "nothing typed";
  // S: 264 matches, the list shows 22 words in 11 rows and covers the upper screen.
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  Press(KEY_A);
  ASSERT_EQ(QMSInput_GetSearchResultCount(Work()), 264u);
  EXPECT_TRUE(Drawn(cat->searchWin, 0, 0, 88, 16, 1)) << "the typed S";
  EXPECT_EQ(OffsetY(6), (16 * 11 + 8 - 192) & 511);
  EXPECT_TRUE(QJL_BGSysGetEnabledBGsB() & PLANE_BG2);
  EXPECT_TRUE(Drawn(cat->resultWin, 128, 160, 112, 16, 15)) << "the 22nd word";
  // B takes the S back: no match, the list goes below again and is hidden.
  Press(KEY_B);
  EXPECT_EQ(QMSInput_GetSearchResultCount(Work()), 0u);
  EXPECT_FALSE(Drawn(cat->searchWin, 0, 0, 88, 16, 1));
  EXPECT_EQ(OffsetY(6), (-192) & 511);
  EXPECT_FALSE(QJL_BGSysGetEnabledBGsB() & PLANE_BG2);
}

// The list's height for its count of matches; hidden, it goes back below.
TEST_F(QmsView, TheResultListRisesByItsRows) {
  Start();
  QMSIVCategoryWork *cat = View()->category;
  QMSISearch *search = Work()->search;
  struct Case {
    u16 results;
    s32 height;
    u32 shown;
  } cases[] = {{0, 48, 0}, {1, 48, 1}, {5, 56, 5}, {21, 184, 21}, {22, 184, 22}, {23, 184, 22}};
  for (const Case &c : cases) {
    search->resultCount = c.results;
    for (u16 i = 0; i < c.results; i++) search->results[i] = (u16)(1300 + i % 40);
    QMSIVCategory_StartResultList(cat, TRUE);
    int frames = 0;
    for (; frames < kFrames && !QMSIVCategory_WaitResultList(cat, TRUE); frames++) Frame();
    EXPECT_GE(frames, 8) << c.results;
    EXPECT_EQ(OffsetY(6), (c.height - 192) & 511) << c.results;
    for (u32 i = 0; i < QMSIV_RESULT_ROWS_MAX; i++)
      EXPECT_EQ(Drawn(cat->resultWin, i % 2 ? 128 : 8, 16 * (i / 2), 16, 16, 15), i < c.shown) << c.results << "/" << i;
    QMSIVCategory_StartResultList(cat, FALSE);
    for (int f = 0; f < kFrames && !QMSIVCategory_WaitResultList(cat, FALSE); f++) Frame();
    EXPECT_EQ(OffsetY(6), (-192) & 511) << c.results;
  }
  search->resultCount = 0;
}

TEST_F(QmsView, EffectsStepOnceAVBlank) {
  Start();
  QMSIVToolScrollWork scroll{};
  QMSIVToolBlendWork fade{};
  // A scroll of distance 0 still takes its six steps and keeps the layer.
  QJL_BGSysMoveBG(5, 3, 40);
  QMSIVTool_SetupScrollWork(&scroll, 5, TRUE, 0, 6);
  EXPECT_FALSE(QMSIVTool_WaitScroll(&scroll)) << "the task goes in";
  int frames = 0;
  for (; frames < 20 && !QMSIVTool_WaitScroll(&scroll); frames++) {
    QJL_VBlankUpdate();
    EXPECT_EQ(QJL_BGSysGetBGOffsetY(5), 40) << frames;
  }
  EXPECT_EQ(frames, 6);
  EXPECT_TRUE(QMSIVTool_WaitScroll(&scroll)) << "finished stays finished";
  // 64 pixels in 8 steps: 8 a frame, then the target modulo 512.
  QMSIVTool_SetupScrollWork(&scroll, 5, TRUE, -64, 8);
  QMSIVTool_WaitScroll(&scroll);
  for (int f = 1; f <= 8; f++) {
    QJL_VBlankUpdate();
    EXPECT_EQ(QJL_BGSysGetBGOffsetY(5), 40 - 8 * f) << f;
  }
  QJL_VBlankUpdate();
  EXPECT_EQ(QJL_BGSysGetBGOffsetY(5) & 511, (40 - 64) & 511);
  EXPECT_TRUE(QMSIVTool_WaitScroll(&scroll));
  // The fade in ends at weights 15 and 1; the fade out at 0 and 16.
  struct Case {
    s32 from, to;
    u32 first, last;
  } fades[] = {{0, 124, 1, 15}, {124, 0, 14, 0}};
  for (const Case &c : fades) {
    QMSIVTool_SetupBlendWork(&fade, PLANE_BG1, 63, c.from, c.to, 12);
    QJL_VBlankUpdate();
    EXPECT_EQ(Reg(GX_REG_BLDALPHA), c.first | (16 - c.first) << 8) << c.from;
    for (int f = 1; f < 14; f++) QJL_VBlankUpdate();
    EXPECT_EQ(Reg(GX_REG_BLDALPHA), c.last | (16 - c.last) << 8) << c.from;
    EXPECT_TRUE(QMSIVTool_WaitBlend(&fade));
    EXPECT_EQ(fade.task, nullptr);
  }
  // Dimming -10 to 0 in 16: set at once, a step a frame, level 0 at the end.
  QMSIVTool_SetupBrightWork(&fade, PLANE_BG1, -10, 0, 16);
  EXPECT_EQ(Reg(GX_REG_BLDY), 10u);
  EXPECT_FALSE(QMSIVTool_WaitBright(&fade));
  for (int f = 1; f <= 8; f++) QJL_VBlankUpdate();
  EXPECT_EQ(Reg(GX_REG_BLDY), 5u) << "half way";
  for (int f = 9; f <= 17; f++) QJL_VBlankUpdate();
  EXPECT_EQ(Reg(GX_REG_BLDY), 0u);
  EXPECT_TRUE(QMSIVTool_WaitBright(&fade));
}

} // namespace qms_view_test
