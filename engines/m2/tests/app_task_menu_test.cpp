// Task menu buttons: frames painted into the buttons, the wrapping cursor
// and its sounds, B and touch, the cursor shown again after touch use, the
// blink's length and the pulse restarting from its middle; a menu too big
// for its layer's characters is not made.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2_text.h"
#include "romfix/romfix.h"
#include "gx/gx_hw.h"
#include "gx/gx_queue.h"
#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/text_rnd.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Drives menus of stacked buttons and single buttons through fake key and touch input, then reads
// back window pixels, the screen map, played sounds and palette memory. The fixture builds one
// font, print queue and shared resource set, which must outlive the menus made from them, so each
// test frees its own menus before TearDown. An active button is drawn in palette slot PAL and an
// inactive one in PAL + 1, so the slot in a button's map entries shows whether it is active.
enum : u8 { PAL = 4 };

class TaskMenu : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    ASSERT_TRUE(m2test::TaskMenuGraphics());
    font_ = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
    queue_ = PrintQueue_CreateDefault(0);
    res_ = AppTaskMenuRes_Create(0, PAL, font_, queue_, 0);
    // Only the last item is of the back kind: it carries the marker tiles and is the one B
    // decides.
    for (u32 i = 0; i < 4; i++) {
      labels_[i] = QJL_StrBufCreate(4, 0);
      QJL_StrBufAppend(labels_[i], 'A');
      items_[i] = {labels_[i], 0x440, i == 3 ? APPTASKMENU_BACK : APPTASKMENU_PLAIN};
    }
    // With the touch flag set, the first key would only bring the cursor back, so tests that start
    // with a key need it clear.
    GCTX_HIDSetUsingTouch(FALSE);
    m2test::gSounds.clear();
  }
  // Frees the resource set before the queue and font it was created with, and the window allocator
  // before the background system.
  void TearDown() override {
    AppTaskMenuRes_Free(res_);
    for (QJL_StrBuf *l : labels_) QJL_StrBufFree(l);
    PrintQueue_Free(queue_);
    QJL_FontFree(font_);
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  // Places the column at tile (2, 4). The two closing zeros leave the entry size to the menu,
  // which makes buttons 13 tiles wide and 3 high.
  AppTaskMenu *Menu(u8 count, bool fast = false) {
    AppTaskMenuInit init = {0, count, items_, 0, 2, 4, 0, 0};
    return fast ? AppTaskMenu_CreateFastFlash(&init, res_) : AppTaskMenu_Create(&init, res_);
  }
  // One frame with these keys newly pressed (and the finger at x, y).
  static void Step(AppTaskMenu *m, u32 keys, int x = -1, int y = 0) {
    // The update with nothing held comes first so that the second one sees a new press, even when
    // the previous Step used the same key. An x of -1 means no finger.
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    AppTaskMenu_Update(m);
  }
  // The palette slot of button i's tile map (3 tiles high from row 4).
  static u32 Palette(u32 i) { return QJL_BGSysIsScrHeapExists(0)[(4 + 3 * i + 1) * 32 + 3] >> 12; }
  QJL_Font *font_ = nullptr;
  PrintQueue *queue_ = nullptr;
  AppTaskMenuRes *res_ = nullptr;
  QJL_StrBuf *labels_[4] = {};
  AppTaskMenuItem items_[4] = {};
};

TEST_F(TaskMenu, FramesAndMarkersArePainted) {
  AppTaskMenu *m = Menu(4);
  const BmpWin *back = m->windows[3];
  const u32 w = back->sizeX;
  ASSERT_EQ(w, 13u);
  struct Case {
    // Each character is recognised by the last byte of its 32-byte tile. Tile (12, 2) is number 2
    // * 13 + 12 = 38, so byte 38 * 32 + 31 = 1247 must hold 8 * 16 + 1 = 129.
    u32 x, y, frameChar;
  } cases[] = {{0, 0, 0}, {5, 0, 1}, {12, 0, 2}, {0, 1, 3}, {5, 1, 4}, {12, 1, 5},
               {0, 2, 6}, {5, 2, 7}, {12, 2, 8}, {10, 1, 9}, {11, 1, 10}};
  for (const Case &c : cases)
    EXPECT_EQ(back->bitmap->pixels[(c.y * w + c.x) * 32 + 31], c.frameChar * 16 + 1) << c.x << "," << c.y;
  // The same tile (10, 1) that holds marker character 9 on the back button keeps the middle
  // character 4 here.
  EXPECT_EQ(m->windows[0]->bitmap->pixels[(1 * w + 10) * 32 + 31], 4 * 16 + 1) << "a plain button has no marker";
  EXPECT_EQ(Palette(0), PAL) << "the cursor's button active";
  EXPECT_EQ(Palette(1), PAL + 1u);
  AppTaskMenu_Free(m);
}

TEST_F(TaskMenu, CursorWrapsAndBDecidesTheLast) {
  AppTaskMenu *m = Menu(4);
  Step(m, KEY_UP);
  EXPECT_EQ(m->cursor, 3) << "up from the first wraps to the last";
  Step(m, KEY_DOWN);
  EXPECT_EQ(m->cursor, 0) << "down from the last wraps to the first";
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1352, 1352}));
  EXPECT_EQ(Palette(0), PAL);
  EXPECT_EQ(Palette(3), PAL + 1u);
  // Moves to button 1 first, so that B has to jump to 3 rather than find the cursor already there.
  Step(m, KEY_DOWN);
  m2test::gSounds.clear();
  Step(m, KEY_B);
  EXPECT_TRUE(AppTaskMenu_IsDecided(m));
  EXPECT_EQ(AppTaskMenu_GetCursorPos(m), 3);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1361});
  AppTaskMenu_Free(m);

  // With one button a wrap lands where it began, which must not count as a move. A then gives the
  // ordinary decide sound, not the one B gave.
  AppTaskMenu *one = Menu(1);
  m2test::gSounds.clear();
  Step(one, KEY_DOWN);
  Step(one, KEY_UP);
  EXPECT_EQ(one->cursor, 0);
  EXPECT_TRUE(m2test::gSounds.empty()) << "one button: no move, no sound";
  Step(one, KEY_A);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1356});
  AppTaskMenu_Free(one);
}

TEST_F(TaskMenu, TouchDecidesAndTheNextKeyOnlyShowsTheCursor) {
  AppTaskMenu *m = Menu(4);
  // Button 2 spans rows 10-12: pixels 80-104, x 16-119.
  Step(m, 0, 119, 100);
  EXPECT_TRUE(AppTaskMenu_IsDecided(m));
  EXPECT_EQ(m->cursor, 2);
  EXPECT_TRUE(GCTX_HIDIsUsingTouch());
  AppTaskMenu_Free(m);

  AppTaskMenu *n = Menu(4);
  m2test::gSounds.clear();
  // One pixel past the last column: the buttons start at tile 2 and are 13 wide, so they end at
  // pixel 15 * 8 - 1 = 119.
  Step(n, 0, 120, 100);
  EXPECT_FALSE(AppTaskMenu_IsDecided(n)) << "right of the buttons";
  // Sets the state a touch would leave. The first A clears it and plays the cursor sound; only the
  // second A decides.
  GCTX_HIDSetUsingTouch(TRUE);
  Step(n, KEY_A);
  EXPECT_FALSE(AppTaskMenu_IsDecided(n)) << "the first key only shows the cursor";
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1352});
  EXPECT_FALSE(GCTX_HIDIsUsingTouch());
  Step(n, KEY_A);
  EXPECT_TRUE(AppTaskMenu_IsDecided(n));
  AppTaskMenu_Free(n);
}

TEST_F(TaskMenu, BlinkLengthAndPulse) {
  for (bool fast : {false, true}) {
    AppTaskMenu *m = Menu(2, fast);
    Step(m, KEY_A);
    u32 frames = 0;
    std::vector<u32> palettes;
    // The limit of 40 turns a blink that never ends into a failed count instead of a hang.
    while (!AppTaskMenu_IsFlashFinished(m) && frames < 40) {
      Step(m, 0);
      palettes.push_back(Palette(0));
      frames++;
    }
    EXPECT_EQ(frames, fast ? 8u : 16u);
    // The blink starts in the active slot and swaps every run. At normal speed frames 0-3 show
    // PAL, 4-7 PAL + 1, and so on for four runs; fast mode halves the run, not their number.
    const u32 run = fast ? 2 : 4;
    for (u32 f = 0; f < frames; f++) EXPECT_EQ(palettes[f], (f / run) % 2 ? PAL + 1u : (u32)PAL) << f;
    AppTaskMenu_Free(m);
  }
  AppTaskMenu *m = Menu(2);
  // Lets the pulse advance first, so the colour checked below comes from the restart on a cursor
  // move and not from a new menu.
  for (u32 f = 0; f < 10; f++) Step(m, 0);
  Step(m, KEY_DOWN);
  // Halves round down per channel: (5 + 12) / 2 = 8, (10 + 25) / 2 = 17, (13 + 30) / 2 = 21.
  EXPECT_EQ(m->pulseColour, 8 | 17 << 5 | 21 << 10) << "the middle of (5, 10, 13)-(12, 25, 30)";
  AppTaskMenu_Free(m);
}

TEST_F(TaskMenu, SingleButtonTouchEdgesFlashAndPalette) {
  AppTaskMenuWin *w = AppTaskMenuWin_CreateEx(res_, &items_[0], 4, 10, 8, 3, TRUE, TRUE, 0);
  EXPECT_TRUE(AppTaskMenuWin_IsUpdatingText(w));
  // The button spans x 32-96 and y 80-104, both ends included.
  struct Case {
    // Tile 4 with width 8 gives 32 to 96, so a single button also takes the pixel just past its
    // last tile, unlike the column above, where 120 misses.
    int x, y;
    bool hit;
  } cases[] = {{32, 80, true}, {96, 104, true}, {31, 90, false}, {97, 90, false}, {60, 105, false}};
  m2test::HoldKeys(0);
  for (const Case &c : cases) {
    // Lifts the finger between cases so that each point arrives as a new touch.
    m2test::TouchAt(-1, 0);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    m2test::TouchAt(c.x, c.y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    EXPECT_EQ(AppTaskMenuWin_IsTouched(w), c.hit) << c.x << "," << c.y;
  }
  while (!PrintQueue_IsEmpty(queue_)) PrintQueue_Main(queue_);
  // An empty queue is not enough: the button notices that its text is finished only in its own
  // update.
  AppTaskMenuWin_Update(w);
  EXPECT_FALSE(AppTaskMenuWin_IsUpdatingText(w)) << "sent once printed";
  AppTaskMenuWin_SetFlashing(w, TRUE);
  u32 frames = 0;
  while (!AppTaskMenuWin_IsFlashFinished(w) && frames < 40) {
    AppTaskMenuWin_Update(w);
    frames++;
  }
  EXPECT_EQ(frames, 8u) << "fast";
  // A finished blink stays finished until it is reset.
  AppTaskMenuWin_ResetFlash(w);
  EXPECT_FALSE(AppTaskMenuWin_IsFlashing(w));
  AppTaskMenuWin_SetPalette(w, res_, 6, 0, 0x7FFF);
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(0)[11 * 32 + 5] >> 12, 7) << "inactive in the new slot + 1";
  AppTaskMenuWin_SetActive(w, TRUE);
  AppTaskMenuWin_Update(w);
  // Halfway from 0 to 0x7FFF, whose channels are 31 each, is 15 per channel.
  EXPECT_EQ(w->pulseColour, 15 | 15 << 5 | 15 << 10) << "the middle of its own colours";
  AppTaskMenuWin_Free(w);
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(0)[11 * 32 + 5], 0) << "its screen area cleared";
  res_->palette = PAL;
}

// A column or a button freed in the frame it pulsed, before the vertical
// blank: the blank still sends the pulsed colour to colour 6 of the active
// slot, from nothing freed.
TEST_F(TaskMenu, AMenuFreedInTheFrameItPulsedStillSendsItsColour) {
  for (bool column : {true, false}) {
    SCOPED_TRACE(column ? "column" : "button");
    // Drops transfers still queued from earlier work, so the colour found at the end can only come
    // from this pass.
    QVS_GfdClearVramTransferManagerTask();
    AppTaskMenu *m = column ? Menu(2) : nullptr;
    AppTaskMenuWin *w = column ? nullptr : AppTaskMenuWin_CreateEx(res_, &items_[0], 4, 10, 8, 3, FALSE, FALSE, 0);
    u16 sent = 0;
    // The transfer runs before the update, so the colour of the third update is still waiting when
    // the menu or button is freed.
    for (u32 f = 0; f < 3; f++) {
      QVS_GfdDoVramTransfer();
      if (m) Step(m, 0);
      if (w) AppTaskMenuWin_Update(w);
      sent = m ? m->pulseColour : w->pulseColour;
    }
    if (m) AppTaskMenu_Free(m);
    if (w) AppTaskMenuWin_Free(w);
    // Colour 6 lies 12 bytes into its 32-byte slot. Wiping it removes the colour sent in an
    // earlier frame, so only the transfer below can put it back.
    std::memset(s_HW_BG_PLTT + PAL * 32 + 12, 0, 2);
    QVS_GfdDoVramTransfer();
    u16 shown = 0;
    std::memcpy(&shown, s_HW_BG_PLTT + PAL * 32 + 12, 2);
    // A pulse colour of 0 would match the wiped entry even if nothing had been sent.
    EXPECT_NE(sent, 0);
    EXPECT_EQ(shown, sent);
  }
}

// The layer holds 512 characters: four entries of 32 x 5 don't fit, so no
// menu is made, with one line, and the three windows made before give their
// characters and blocks back; three such entries then fit.
TEST_F(TaskMenu, AMenuTooBigForItsLayerIsNotMade) {
  const u32 blocks = QJL_HeapGetAllocationCount(0);
  AppTaskMenuInit init = {0, 4, items_, 0, 0, 0, 32, 5};
  testing::internal::CaptureStderr();
  EXPECT_EQ(AppTaskMenu_Create(&init, res_), nullptr);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("task menu"), std::string::npos) << err;
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks);
  // Three entries take 3 * 160 = 480 of the 512 characters, which leaves no room for anything the
  // failed attempt kept.
  init.itemCount = 3;
  AppTaskMenu *m = AppTaskMenu_Create(&init, res_);
  ASSERT_NE(m, nullptr);
  AppTaskMenu_Free(m);
}

}  // namespace
