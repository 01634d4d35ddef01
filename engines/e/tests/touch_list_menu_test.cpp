// Touch-screen list menus over real keys and touches: the buttons' tiles
// around the highlighted one, the graphics landing at the vertical wait,
// key moves and wrap, a choice that blinks before its value, touches, B,
// the alignments, and the input mode record.
#include <cstring>
#include <string>
#include <vector>

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"

#include "ekit.h"
#include "gfx_fixture.h"
#include "e/font.h"
#include "e/keypad.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/touch_list_menu.h"

using namespace QZ_NS;

namespace e_touch_list_menu_test {

// Runs touch-screen list menus through whole input passes and checks the tilemap, the windows'
// pixels, the returned values and the events sent to a callback. Make builds items and a menu from
// one template, and Key and Tap each feed one input and let the menu handle it once. A choice is
// answered some passes after it is made, whereas a cancel is answered at once. A menu that has
// given its answer has erased its buttons and needs just TouchscreenListMenu_Destroy; one dropped
// earlier needs TouchscreenListMenu_DestroyButtons first.
enum : u16 { FRAME = 300, WINDOWS = 400 };
enum : u8 { PAL = 5, X = 2, Y = 2, W = 6 };

std::string sEvents;
// Logs each call as event@cursor. The tests see 0 at creation, 1 on a key move, 2 on a choice and
// 3 on a cancel, so "1@2 " is a move to button 2.
void Note(TouchscreenListMenu *, u8 cursor, void *, u32 event) {
  sEvents += std::to_string(event) + "@" + std::to_string(cursor) + " ";
}

class TouchList : public etest::TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    MakeWindow(0, 0, 1, 1, 1, 0);
    etest::CopyKitFile(ekit::ArchivePath(ekit::kTouchListArchive));
    gSystem.vWaitQueue = SysTaskQueue_PlacementNew(8, vwait_);
    FontWork_Init();
    FontID_Alloc(4, kHeap);
    InitKeypadAndTouchpad();
    sEvents.clear();
    // Measured before the spawner is made, so TearDown's comparison covers the spawner, the menus
    // and the items of every test.
    free_ = HeapExp_FndGetTotalFreeSize(kHeap);
    spawner_ = TouchscreenListMenuSpawner_Create(kHeap, nullptr);
    ASSERT_NE(spawner_, nullptr);
  }
  void TearDown() override {
    if (menu_) {
      TouchscreenListMenu_DestroyButtons(menu_);
      TouchscreenListMenu_Destroy(menu_);
    }
    if (items_) ListMenuItems_Delete(items_);
    TouchscreenListMenuSpawner_Destroy(spawner_);
    // Work still queued for the vertical wait has to run before the free size is compared, since a
    // test may end without ever running the queue.
    SysTaskQueue_RunTasks(gSystem.vWaitQueue);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free_);
    TextWindowTest::TearDown();
  }
  // `count` items A, B, ... of values 50 + i.
  void Make(u8 count, u8 flags, u8 width = W, bool silent = false, u8 cursor = 0) {
    items_ = ListMenuItems_New(count, kHeap);
    String *s = String_New(4, kHeap);
    for (u32 i = 0; i < count; i++) {
      const u16 codes[] = {(u16)(ekit::kLetterA + i), 0xFFFF};
      CopyU16ArrayToString(s, codes);
      ListMenuItems_AddItem(items_, s, (s32)(50 + i));
    }
    String_Delete(s);
    tmpl_ = {flags, 4, 0, PAL, WINDOWS, FRAME, items_, bg_, count};
    menu_ = TouchscreenListMenu_CreateWithCallback(spawner_, &tmpl_, 0, X, Y, width, cursor, Note, nullptr, silent);
    ASSERT_NE(menu_, nullptr);
  }
  u16 Entry(u32 col, u32 row) const { return static_cast<const u16 *>(GetBgTilemapBuffer(bg_, 0))[row * 32 + col]; }
  // Frame tiles come in groups of three pieces: left, middle and right. The right side of the
  // highlighted button is group 15, piece 2, so tile 300 + 15 + 2 = 317 with palette 5 above it.
  u16 Tile(u32 group, u32 piece) const { return (u16)(PAL << 12 | (FRAME + group + piece)); }
  s32 Key(u32 keys) {
    etest::PressNew(keys);
    return TouchscreenListMenu_HandleInput(menu_);
  }
  s32 Tap(int x, int y) {
    etest::TouchNew(x, y);
    return TouchscreenListMenu_HandleInput(menu_);
  }
  // The low four bits of the first byte are the window's top left pixel, which shows the
  // background colour the button was last filled with.
  u8 ButtonFill(u32 button) const { return static_cast<const u8 *>(menu_->windows[button].pixelBuffer)[0] & 0xF; }
  alignas(8) u8 vwait_[1024];
  ListMenuItems *items_ = nullptr;
  TouchscreenListMenu *menu_ = nullptr;
  TouchscreenListMenuSpawner *spawner_ = nullptr;
  TouchscreenListMenuTemplate tmpl_ = {};
  u32 free_ = 0;
};

TEST_F(TouchList, TheTilesFrameTheHighlightedButtonAndTheGraphicsLandAtTheWait) {
  Make(3, 0);
  EXPECT_EQ(sEvents, "0@0 ");
  // Each button takes an edge row and two window rows, so button k starts at row Y + 3 * k and the
  // list closes at Y + 9. With button 0 highlighted, groups 12, 15 and 18 are its top, sides and
  // bottom; 3, 6 and 9 are the sides, dividers and last edge of the plain ones.
  const struct {
    u32 col, row, group, piece;
  } kCells[] = {{X, Y, 12, 0}, {X + 1, Y, 12, 1}, {X + W + 1, Y, 12, 2}, {X, Y + 1, 15, 0}, {X + W + 1, Y + 2, 15, 2},
                {X, Y + 3, 18, 0}, {X, Y + 4, 3, 0}, {X + 3, Y + 6, 6, 1}, {X, Y + 9, 9, 0}};
  for (const auto &c : kCells) EXPECT_EQ(Entry(c.col, c.row), Tile(c.group, c.piece)) << c.col << "," << c.row;
  EXPECT_EQ(Entry(X + 1, Y + 1) & 0x3FF, WINDOWS) << "button 0's window";
  // A window of W by 2 tiles uses 12, so button 1's tiles begin at 412.
  EXPECT_EQ(Entry(X + 1, Y + 4) & 0x3FF, WINDOWS + 2 * W);
  // The tilemap is already written at creation, but the frame's tiles and palette reach video
  // memory when this queue runs.
  SysTaskQueue_RunTasks(gSystem.vWaitQueue);
  EXPECT_EQ(std::memcmp((const u8 *)G2_GetBG0CharPtr() + FRAME * 32, romfix::PatternTiles(27, 11).data(), 27 * 32), 0);
  EXPECT_EQ(((const u16 *)s_HW_BG_PLTT)[PAL * 16 + 3], 0x803);
  // Down: the highlight's edges move with it.
  EXPECT_EQ(Key(PAD_KEY_DOWN), LIST_NOTHING_CHOSEN);
  EXPECT_EQ(sEvents, "0@0 1@1 ");
  EXPECT_EQ(Entry(X, Y), Tile(0, 0));
  EXPECT_EQ(Entry(X, Y + 3), Tile(24, 0)) << "above the highlighted button";
  EXPECT_EQ(Entry(X, Y + 6), Tile(18, 0)) << "below it";
  EXPECT_EQ(Entry(X, Y + 4), Tile(15, 0));
  Key(PAD_KEY_DOWN);
  Key(PAD_KEY_DOWN);
  EXPECT_EQ(menu_->cursor, 2) << "no wrap: stays on the last";
  // The bottom edge of a highlighted last button has a group of its own, as the edge above a
  // highlighted button that isn't the first has group 24.
  EXPECT_EQ(Entry(X, Y + 9), Tile(21, 0));
}

TEST_F(TouchList, AChoiceBlinksAndReportsTheValueNinePassesLater) {
  Make(3, 1);
  Key(PAD_KEY_UP);
  EXPECT_EQ(menu_->cursor, 2) << "wrap";
  EXPECT_EQ(Key(PAD_BUTTON_A), LIST_NOTHING_CHOSEN);
  // The first fill is taken right after the press and one more after each unanswered pass, giving
  // 1 + 8 entries; the ninth pass returns the value. The limit of 20 keeps a menu that never
  // answers from hanging the test.
  std::vector<u8> fills = {ButtonFill(2)};
  s32 answer = LIST_NOTHING_CHOSEN;
  int passes = 0;
  while ((answer = Key(0)) == LIST_NOTHING_CHOSEN && passes < 20) fills.push_back(ButtonFill(2)), passes++;
  EXPECT_EQ(answer, 52) << "the value, not the index";
  EXPECT_EQ(passes, 8);
  EXPECT_EQ(fills, (std::vector<u8>{6, 6, 6, 3, 3, 6, 6, 3, 3}));
  EXPECT_EQ(sEvents, "0@0 1@2 2@2 ");
  EXPECT_EQ(Entry(X, Y), (u16)(PAL << 12)) << "erased";
  EXPECT_EQ(Entry(X + W + 1, Y + 9), (u16)(PAL << 12));
  // The finished choice already took the buttons down, so they aren't destroyed again, and the
  // null pointer keeps TearDown off the menu.
  TouchscreenListMenu_Destroy(menu_);
  menu_ = nullptr;
}

TEST_F(TouchList, ATouchChoosesTheTouchedButtonAndBCancels) {
  Make(3, 0);
  // The point is (32, 76). Button 2 starts at pixel 16 + 48 = 64, and 12 further down is past its
  // edge row and inside its window.
  EXPECT_EQ(Tap(8 * (X + 2), 8 * Y + 24 * 2 + 12), LIST_NOTHING_CHOSEN);
  EXPECT_EQ(sEvents, "0@0 2@2 ") << "button 2 chosen while 0 was highlighted";
  EXPECT_EQ(TouchscreenListMenu_WasLastInputTouch(menu_), 1u);
  // The choice is still blinking here, so the buttons have to go first. The items are freed too,
  // because Make overwrites items_.
  TouchscreenListMenu_DestroyButtons(menu_);
  TouchscreenListMenu_Destroy(menu_);
  ListMenuItems_Delete(items_);
  sEvents.clear();
  Make(1, 1, W, true);
  Key(PAD_KEY_UP);
  Key(PAD_KEY_DOWN);
  EXPECT_EQ(sEvents, "0@0 ") << "one button with wrap: no move";
  EXPECT_EQ(Key(PAD_BUTTON_B), LIST_CANCEL);
  EXPECT_EQ(sEvents, "0@0 3@0 ");
  EXPECT_EQ(Entry(X, Y), (u16)(PAL << 12));
  TouchscreenListMenu_Destroy(menu_);
  menu_ = nullptr;
}

TEST_F(TouchList, AlignmentsAndTheAutomaticWidth) {
  items_ = ListMenuItems_New(2, kHeap);
  String *s = String_New(4, kHeap);
  const u16 codes[] = {ekit::kLetterA + 5, ekit::kLetterA + 5, 0xFFFF};
  CopyU16ArrayToString(s, codes);
  ListMenuItems_AddItem(items_, s, 1);
  ListMenuItems_AddItem(items_, s, 2);
  String_Delete(s);
  tmpl_ = {0, 4, 0, PAL, WINDOWS, FRAME, items_, bg_, 2};
  const struct {
    u8 x, width;
    u32 alignment;
    u8 wantX, wantWidth;
  } kCases[] = {{10, 5, 1, 6, 6}, {10, 5, 2, 3, 5}, {2, 5, 2, 0, 5}, {10, 0, 0, 10, (u8)((2 * ekit::KitGlyphWidth(0, ekit::kLetterA + 4u) + 2 * 4 + 7) / 8)}};
  for (const auto &c : kCases) {
    TouchscreenListMenu *m = TouchscreenListMenu_CreateWithAlignment(spawner_, &tmpl_, 0, c.x, 2, c.width, 0, c.alignment);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->x, c.wantX) << c.alignment;
    EXPECT_EQ(m->width, c.wantWidth) << c.alignment;
    // These menus never reach menu_, so each is taken down here; the shared items are left to
    // TearDown.
    TouchscreenListMenu_DestroyButtons(m);
    TouchscreenListMenu_Destroy(m);
  }
  MenuInputStateMgr mode = 0;
  MenuInputStateMgr_SetState(&mode, 1);
  EXPECT_EQ(MenuInputStateMgr_GetState(&mode), 1u);
}

} // namespace e_touch_list_menu_test
