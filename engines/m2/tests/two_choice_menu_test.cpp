// The two-choice menu: the first frame after opening only enters choosing,
// A, B, up and touch, the cursor shown again after touch use, and the
// answer held back until the flash has run.
#include <filesystem>
#include <vector>

#include "gx/gx_vram.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "m2_text.h"
#include "romfix/romfix.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/text_rnd.h"
#include "m2/two_choice_menu.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class TwoChoice : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    using namespace romfix;
    // Sized to end at the last member used, 165; the sprite archive below likewise ends at 426.
    // The members not filled stay empty.
    std::vector<Bytes> ui(166);
    std::vector<u16> pal;
    // Each colour tells where it came from: the palette number in the high byte and the index in
    // the low one, so colour 17 is 0x101.
    for (u32 i = 0; i < 64; i++) pal.push_back((u16)(0x100 * (i / 16) + i % 16));
    ui[163] = G2dFile({G2dPltt(3, pal)});
    // The sizes have to agree: 13 characters of 32 bytes make 416, and a screen of 256 by 192
    // pixels has 32 * 24 = 768 entries.
    ui[164] = G2dFile({G2dChar(1, 13, 3, Bytes(416, 0x33))});
    ui[165] = G2dFile({G2dScrn(256, 192, 0, std::vector<u16>(768, 1))});
    std::vector<Bytes> sprites(427);
    sprites[421] = G2dFile({G2dPltt(3, std::vector<u16>(80, 0x7FFF))});
    sprites[424] = G2dFile({G2dChar(1, 2, 3, Bytes(64, 0x11))});
    sprites[425] = G2dFile({G2dCebk({{0, {{{0x00, 0x0000, 0x0000}}}}})});
    sprites[426] = G2dFile({G2dAbnk(std::vector<G2dSequence>(4, G2dSequence{2, 0, {{0, 4}}}))});
    std::filesystem::create_directories("a/0/8");
    std::filesystem::create_directories("a/0/1");
    std::filesystem::create_directories("a/0/2");
    ASSERT_TRUE(WriteFile("a/0/8/2", Varc(ui)));
    ASSERT_TRUE(WriteFile("a/0/1/1", Varc(sprites)));
    std::filesystem::copy_file(m2test::Kit("/game/KXCO/a/0/2/3"), "a/0/2/3");
    // Static, so the table stays valid after SetUp returns. It needs 83 entries because the menu's
    // archive has index 82; 11 is the sprites' and 23 the font's, the number given to
    // QJL_FontCreate below.
    static const char *paths[83];
    for (u32 i = 0; i < 83; i++)
      paths[i] = i == 82 ? "a/0/8/2" : i == 11 ? "a/0/1/1" : i == 23 ? "a/0/2/3" : "a/0/0/0";
    QJL_ArcSysInit(paths, 83);
    m2test::TextLayerZero();
    QJL_BGSysHeader h{};
    // 32 by 32 entries of two bytes each.
    h.screenBufferSize = 0x800;
    h.screenSize = 1;
    h.screenBase = 30;
    h.charBase = 2;
    h.charAreaSize = 0x4000;
    QJL_BGSysCreateBG(1, &h, BG_MODE_TEXT);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, GX_VRAM_F, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    ClActSysSetup s = {0, 0, 0, 192, 0, 16, 0, 16, 4, 4, 4, 4, 0, 0, 0};
    ClActSys_Create(&s, &banks, 0);
    unit_ = ClActUnit_Create(8, 0, 0);
    font_ = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
    queue_ = PrintQueue_CreateDefault(0);
    for (QJL_StrBuf *&l : labels_) {
      l = QJL_StrBufCreate(4, 0);
      QJL_StrBufAppend(l, 'H');
    }
    // Must come before a test opens the menu: Open shows the cursor only while touch is not in
    // use.
    GCTX_HIDSetUsingTouch(FALSE);
    menu_ = TwoChoiceMenu_Create(0, 0, 1, 4, 2, unit_, font_, queue_);
    // Drops whatever setting up may have played, so a test sees only the sounds of its own steps.
    m2test::gSounds.clear();
  }
  // The menu goes first, since it was created with the unit, font and queue freed after it.
  void TearDown() override {
    TwoChoiceMenu_Free(menu_);
    for (QJL_StrBuf *l : labels_) QJL_StrBufFree(l);
    PrintQueue_Free(queue_);
    QJL_FontFree(font_);
    ClActUnit_Delete(unit_);
    ClActSys_Delete();
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  void Open() { TwoChoiceMenu_Open(menu_, labels_[0], labels_[1]); }
  // Reads the input twice, first with everything released and then with the wanted keys or touch.
  // The menu therefore sees a fresh press on each step, even when two steps in a row use the same
  // key. An x of -1 means no touch.
  void Step(u32 keys, int x = -1, int y = 0) {
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    TwoChoiceMenu_Main(menu_);
    // Runs after the menu, so text it has queued is printed in the same step.
    PrintQueue_Main(queue_);
  }
  // Frames until the answer comes, with 2 reported on each before it.
  u32 FramesToAnswer() {
    u32 f = 0;
    while (menu_->phase != TWOCHOICE_DONE && f < 40) {
      EXPECT_EQ(TwoChoiceMenu_GetResult(menu_), TWOCHOICE_PENDING);
      Step(0);
      f++;
    }
    return f;
  }
  s16 CornerY() const {
    s16 x, y;
    ClActor_GetPos(menu_->cursorActors[0], &x, &y);
    return y;
  }
  ClActUnit *unit_ = nullptr;
  QJL_Font *font_ = nullptr;
  PrintQueue *queue_ = nullptr;
  QJL_StrBuf *labels_[2] = {};
  TwoChoiceMenu *menu_ = nullptr;
};

TEST_F(TwoChoice, AOnTheFirstFrameIsIgnoredThenAnswersUpper) {
  // A screen row has 32 entries, and the top four bits of an entry are its palette. This is read
  // before Open, so creating the menu has already drawn both buttons, the upper in palette 4 and
  // the lower in 5.
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(1)[10 * 32] >> 12, 4) << "the upper button's rows";
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(1)[11 * 32] >> 12, 5) << "the lower button's rows";
  Open();
  EXPECT_TRUE(ClActor_IsVisible(menu_->cursorActors[0]));
  // This A is swallowed by the frame that enters choosing, which is why the other tests spend that
  // frame on an empty step.
  Step(KEY_A);
  EXPECT_EQ(menu_->phase, TWOCHOICE_CHOOSING);
  EXPECT_TRUE(m2test::gSounds.empty());
  Step(KEY_A);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1357});
  EXPECT_FALSE(ClActor_IsVisible(menu_->cursorActors[0])) << "the cursor hides for the flash";
  EXPECT_EQ(FramesToAnswer(), 18u) << "nine steps to frame 17, then done";
  EXPECT_EQ(TwoChoiceMenu_GetResult(menu_), TWOCHOICE_UPPER);
  EXPECT_EQ(menu_->flashPalette, 0);
  EXPECT_EQ(menu_->textShown[0], 1) << "labels uploaded once printed";
  TwoChoiceMenu_Close(menu_);
  EXPECT_EQ(TwoChoiceMenu_GetResult(menu_), TWOCHOICE_UPPER) << "kept after Close";
}

TEST_F(TwoChoice, KeysMoveAndBCancels) {
  Open();
  Step(0);
  // Kept as the reference, so the moves are checked by distance: the lower button is 48 pixels
  // further down.
  const s16 upper = CornerY();
  Step(KEY_UP);
  EXPECT_TRUE(m2test::gSounds.empty()) << "up on the upper button does nothing";
  Step(KEY_DOWN);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1352});
  EXPECT_EQ(CornerY(), upper + 48);
  Step(KEY_UP);
  EXPECT_EQ(CornerY(), upper);
  m2test::gSounds.clear();
  Step(KEY_B);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1362}) << "B answers lower even on the upper button";
  // The frame count doesn't matter here, only that the flash has run before the answer is read.
  FramesToAnswer();
  EXPECT_EQ(TwoChoiceMenu_GetResult(menu_), TWOCHOICE_LOWER);
}

TEST_F(TwoChoice, TouchAndTheKeyAfterIt) {
  Open();
  Step(0);
  Step(0, 100, 120);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1362});
  // The touch leaves this setting on, and the second Open below depends on it to start without a
  // cursor.
  EXPECT_TRUE(GCTX_HIDIsUsingTouch());
  FramesToAnswer();
  EXPECT_EQ(TwoChoiceMenu_GetResult(menu_), TWOCHOICE_LOWER);

  m2test::gSounds.clear();
  Open();
  EXPECT_FALSE(ClActor_IsVisible(menu_->cursorActors[0])) << "no cursor while the touch screen is used";
  Step(0);
  // While the cursor is hidden, A doesn't choose. It brings the cursor back with 1352, the sound
  // of a move, and the phase stays on choosing.
  Step(KEY_A);
  EXPECT_EQ(menu_->phase, TWOCHOICE_CHOOSING) << "the first key only shows the cursor";
  EXPECT_TRUE(ClActor_IsVisible(menu_->cursorActors[0]));
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1352});
  Step(KEY_A);
  EXPECT_EQ(menu_->phase, TWOCHOICE_FLASHING);
  // The choice is stored as soon as the flash starts, while TwoChoiceMenu_GetResult goes on
  // reporting it as pending until the flash is over.
  EXPECT_EQ(menu_->result, TWOCHOICE_UPPER);
}

}  // namespace
