// The checker's bottom bar: a touch flashes the button and reports 1 the
// frame after the flash; a disabled bar ignores touches and keeps what it
// had; relabelling to the label shown changes nothing.
#include <cstring>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2_text.h"
#include "gx/gx_vram.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/irc_app_bar.h"
#include "m2/key.h"
#include "m2/text_rnd.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// The button's window: tile (19, 21), so this point is on it.
constexpr int kX = 160, kY = 176;

class IrcBar : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseBagScreens();
    UseKitArchive("a/0/9/3");
    m2test::TextLayerZero();
    QJL_TextRndInitColorIndexLUT();
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    ClActSysSetup s = {0, 0, 0, 192, 0, 16, 0, 16, 4, 4, 12, 4, 0, 0, 0};
    ClActSys_Create(&s, &banks, 0);
    unit_ = ClActUnit_Create(8, 0, 0);
    font_ = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
    queue_ = PrintQueue_CreateDefault(0);
    m2test::QuietInput();
    bar_ = IrcAppBar_Create(unit_, 0, 14, 0, font_, queue_, 0);
    m2test::gSounds.clear();
  }
  void TearDown() override {
    IrcAppBar_Free(bar_);
    ClActUnit_Delete(unit_);
    ClActSys_Delete();
    PrintQueue_Free(queue_);
    QJL_FontFree(font_);
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  // One frame, with a fresh touch at (x, y) when x is not negative.
  void Frame(int x = -1, int y = 0) {
    m2test::TouchAt(-1, 0);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    IrcAppBar_Update(bar_);
  }
  // Frames until the result turns 1; how many it took.
  int UntilPressed() {
    for (int f = 1; f < 200; f++) {
      Frame();
      if (IrcAppBar_GetResult(bar_) == 1) return f;
    }
    return -1;
  }
  ClActUnit *unit_ = nullptr;
  QJL_Font *font_ = nullptr;
  PrintQueue *queue_ = nullptr;
  IrcAppBar *bar_ = nullptr;
};

TEST_F(IrcBar, ATouchFlashesAndIsReportedTheFrameAfterTheFlash) {
  ASSERT_NE(bar_->window, nullptr);
  EXPECT_NE(bar_->actors[0], nullptr) << "the bar's sprite";
  Frame(10, 10);  // off the button
  EXPECT_FALSE(IrcAppBar_IsPressed(bar_));
  Frame(kX, kY);
  EXPECT_TRUE(IrcAppBar_IsPressed(bar_)) << "pressed from the touch on";
  EXPECT_EQ(IrcAppBar_GetResult(bar_), -1) << "but no result while it flashes";
  ASSERT_EQ(m2test::gSounds.size(), 1u);
  EXPECT_EQ(m2test::gSounds[0], IRC_APP_BAR_SE);
  const int frames = UntilPressed();
  ASSERT_GT(frames, 1);
  EXPECT_EQ(bar_->state, (u32)IRC_APP_BAR_PRESSED);
  Frame();
  EXPECT_EQ(IrcAppBar_GetResult(bar_), 1) << "it stays until the owner resets the bar";
  IrcAppBar_Reset(bar_);
  EXPECT_FALSE(IrcAppBar_IsPressedOrDone(bar_));
  Frame();
  EXPECT_EQ(IrcAppBar_GetResult(bar_), -1);
}

TEST_F(IrcBar, ADisabledBarIgnoresTouchesAndKeepsItsStateAndResult) {
  IrcAppBar_SetVisible(bar_, FALSE);
  Frame(kX, kY);
  EXPECT_FALSE(IrcAppBar_IsPressed(bar_));
  EXPECT_TRUE(m2test::gSounds.empty());
  IrcAppBar_SetVisible(bar_, TRUE);
  Frame(kX, kY);
  ASSERT_GT(UntilPressed(), 0);
  IrcAppBar_SetVisible(bar_, FALSE);
  for (int i = 0; i < 3; i++) Frame(kX, kY);
  EXPECT_EQ(IrcAppBar_GetResult(bar_), 1);
  EXPECT_EQ(bar_->state, (u32)IRC_APP_BAR_PRESSED);
  // Enabling through the active switch starts it idle again.
  IrcAppBar_SetActive(bar_, TRUE);
  EXPECT_FALSE(IrcAppBar_IsPressed(bar_));
}

TEST_F(IrcBar, TheShownLabelChangesNothingAndANewOneStartsOver) {
  Frame(kX, kY);
  ASSERT_GT(UntilPressed(), 0);
  AppTaskMenuWin *window = bar_->window;
  IrcAppBar_SetLabel(bar_, 0);
  EXPECT_EQ(bar_->window, window);
  EXPECT_EQ(IrcAppBar_GetResult(bar_), 1);
  EXPECT_EQ(bar_->state, (u32)IRC_APP_BAR_PRESSED);
  IrcAppBar_SetLabel(bar_, 1);
  EXPECT_EQ(bar_->label, 1u);
  ASSERT_NE(bar_->window, nullptr);
  EXPECT_EQ(IrcAppBar_GetResult(bar_), -1);
  EXPECT_FALSE(IrcAppBar_IsPressed(bar_));
}

} // namespace
