// The yes/no dialog: its window, frame and options, the open wait, the
// answers that free it, and the refused step past its last row.
#include <vector>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2_text.h"
#include "m2/bg_sys.h"
#include "m2/confirm_dialog.h"
#include "m2/key.h"
#include "m2/text_rnd.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {


// Opens the dialog on a text layer and plays it through simulated key presses, checking the
// answer, the sounds, the layer's screen buffer and the heap. The fixture sets up input, text and
// layer first and then notes the free heap, so a closed dialog must bring the heap back to that
// figure. Presses go through the HID, one dialog update for each.
class Dialog : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    hid_ = m2test::QuietInput();
    m2test::KitTextRenderer();
    m2test::TextLayerZero();
    free_ = QJL_HeapGetFreeSize(0);
  }
  void TearDown() override {
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  ConfirmDialog *Open(u8 initialCursor) {
    const ConfirmPlacement at = {0, 3, 2, 4};
    return ShopUI_CreateConfirmDialog(&at, 0x20, 5, initialCursor, 0);
  }
  s32 Press(ConfirmDialog *d, u32 keys) {
    // The release comes first so that the keys count as newly pressed, even when the previous call
    // held the same ones.
    m2test::HoldKeys(0);
    QJL_HIDUpdate(hid_);
    m2test::HoldKeys(keys);
    QJL_HIDUpdate(hid_);
    return ConfirmDialog_Update(d);
  }
  QJL_HID *hid_ = nullptr;
  u32 free_ = 0;
};

TEST_F(Dialog, WaitsThenAnswersAndFreesItself) {
  struct Case {
    u8 rate, initialCursor;
    u32 keys;
    u32 wait;
    s32 answer;
  };
  // Row 0 answers 0 and row 1 answers -2; B answers -2 even with the cursor on row 0. The wait is
  // 20 updates at rate 60 and 10 at rate 30.
  for (const Case &c : {Case{60, 1, KEY_A, 20, -2}, Case{60, 0, KEY_A, 20, 0}, Case{30, 0, KEY_B, 10, -2}}) {
    GCTX_HIDSetUpdateRate(c.rate);
    ConfirmDialog *d = Open(c.initialCursor);
    const u16 *buf = QJL_BGSysIsScrHeapExists(0);
    // The window starts at column 3, row 2, so the frame's corner is at column 2, row 1. 0x5020 is
    // palette 5 in the top four bits with tile 0x20.
    EXPECT_EQ(buf[1 * 32 + 2], 0x5020) << "the frame's corner";
    EXPECT_EQ(buf[2 * 32 + 3] >> 12, 4) << "the window in its palette";
    for (u32 f = 0; f < c.wait; f++) ASSERT_EQ(Press(d, KEY_A), LISTMENU_NONE) << "frame " << f;
    EXPECT_TRUE(ConfirmDialog_IsPrinted(d));
    m2test::gSounds.clear();
    // The answering call also frees the dialog, so d must not be used after it.
    EXPECT_EQ(Press(d, c.keys), c.answer);
    EXPECT_EQ(m2test::gSounds, std::vector<u16>{(u16)(c.keys == KEY_A ? 1356 : 1361)});
    EXPECT_EQ(buf[1 * 32 + 2], 0) << "frame cleared";
    EXPECT_EQ(QJL_HeapGetFreeSize(0), free_) << "everything freed";
  }
  // The rate outlives the dialog, so it is put back for later tests.
  GCTX_HIDSetUpdateRate(60);
}

TEST_F(Dialog, NoWrapPastTheLastRow) {
  ConfirmDialog *d = Open(0);
  // Uses up the 20 updates of the open wait, during which keys are ignored.
  for (int f = 0; f < 20; f++) Press(d, 0);
  m2test::gSounds.clear();
  EXPECT_EQ(Press(d, KEY_DOWN), LISTMENU_NONE);
  EXPECT_EQ(d->menu->cursorIndex, 1);
  EXPECT_EQ(Press(d, KEY_DOWN), LISTMENU_NONE);
  EXPECT_EQ(d->menu->cursorIndex, 1) << "the dialog does not wrap";
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1352}) << "no sound for the refused step";
  EXPECT_EQ(Press(d, KEY_UP), LISTMENU_NONE);
  EXPECT_EQ(d->menu->cursorIndex, 0);
  // No answer was given, so the dialog has not freed itself.
  ConfirmDialog_Free(d);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), free_);
}

}  // namespace
