// The shortcut menu on the kit's zone: the list's place (row 3 while it
// scrolls, row 4 at the last entry), the slide in and out, choosing and
// cancelling, the wrap at both ends, the sort mode that moves an entry, the
// place kept between openings, and save data without a registered entry.
#include <cstring>
#include <string>
#include <vector>

#include "printer_field_fixture.h"

#include "m2/bg_sys.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/save_control.h"
#include "m2/shortcut.h"
#include "m2/shortcut_menu.h"

namespace shortcut_menu_test {

using namespace QZ_NS;

TEST(ShortcutListPlace, TheCursorRestsOnRow3WhileTheListScrollsAndRow4AtTheEnd) {
  struct Case {
    u32 count;
    u16 scroll, cursor, wantScroll, wantCursor;
  } cases[] = {
      {5, 0, 4, 0, 4}, {5, 2, 2, 0, 4}, {8, 0, 3, 0, 3}, {8, 0, 4, 1, 3},
      {8, 3, 3, 3, 3}, {8, 2, 4, 3, 3}, {8, 3, 4, 3, 4}, {8, 5, 2, 3, 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " entries at " << c.scroll << "+" << c.cursor);
    u16 s = c.scroll, r = c.cursor;
    ShortcutMenu_ClampListPos(c.count, &s, &r);
    EXPECT_EQ(s, c.wantScroll);
    EXPECT_EQ(r, c.wantCursor);
  }
}

class ShortcutMenuTest : public m2test::PrinterFieldTest {
 protected:
  void SetUp() override {
    PrinterFieldTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWithPrinter({"a/1/2/9", "a/0/0/2"}));
    gd_ = GSYS_GetGameData(&sys_);
    save_ = SaveControl_GetShortcutSaveCore(GameData_GetSaveControl(gd_));
    ShortcutSave_Init(save_);
    pos_ = GameData_GetShortcutMenuPos(gd_);
    std::memset(pos_, 0, 4);
  }
  void TearDown() override {
    if (menu_) ShortcutMenu_Delete(menu_);
    PrinterFieldTest::TearDown();
  }
  void Register(std::initializer_list<u32> items) {
    for (u32 i : items) ShortcutSave_SetKeyItemRegistration(save_, i, TRUE);
  }
  std::vector<u32> Order() {
    std::vector<u32> v;
    for (u32 i = 0; i < ShortcutSave_GetShortcutCount(save_); i++) v.push_back(ShortcutSave_GetRegistItem(save_, i));
    return v;
  }
  // The menu shown and taking input, printed.
  void OpenShown() {
    menu_ = ShortcutMenu_Create(gd_, 1, pos_, kFieldHeap, kFieldHeap);
    for (int i = 0; i < 60 && !ShortcutMenu_RunPrint(menu_); i++) QJL_VBlankUpdate();
    ASSERT_EQ(menu_->state, 3);
  }
  // Two idle frames, then a frame of the menu with the keys pressed (the
  // field reads input at 30 frames a second, so the keys are held for two
  // updates); the result
  // kind of that frame, its entry in `entry`. Then the keys are let go and
  // the list's text printed.
  u32 Key(u32 keys) {
    // A list made again waits two frames before it reads keys.
    for (int i = 0; i < 2; i++) ShortcutMenu_Main(menu_);
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GCTX_HIDUpdate();
    ShortcutMenu_Main(menu_);
    const u32 kind = ShortcutMenu_GetResult(menu_, &entry_);
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
    GCTX_HIDUpdate();
    for (int i = 0; i < 60 && !ShortcutMenu_RunPrint(menu_); i++) {
    }
    return kind;
  }
  u16 Cursor() {
    u16 i = 0;
    BmpMenuList_GetCursorIndex(menu_->list, &i);
    return i;
  }
  GameData *gd_ = nullptr;
  u8 *save_ = nullptr;
  u8 *pos_ = nullptr;
  ShortcutMenu *menu_ = nullptr;
  u32 entry_ = 0;
};

TEST_F(ShortcutMenuTest, ItSlidesInTakesAChoiceAndSlidesOut) {
  Register({3, 5, 9});
  menu_ = ShortcutMenu_Create(gd_, 0, pos_, kFieldHeap, kFieldHeap);
  EXPECT_EQ(menu_->state, 0);
  EXPECT_EQ(QJL_BGSysGetBGOffsetY(SHORTCUT_LAYER), -192);
  ShortcutMenu_Start(menu_);
  std::vector<s32> in;
  for (int i = 0; i < 30 && menu_->state != 3; i++) {
    ShortcutMenu_Main(menu_);
    QJL_VBlankUpdate();
    EXPECT_TRUE(menu_->state == 3 || ShortcutMenu_IsWaitingInput(menu_) || menu_->state == 1);
    if (in.empty() || in.back() != QJL_BGSysGetBGOffsetY(SHORTCUT_LAYER)) in.push_back(QJL_BGSysGetBGOffsetY(SHORTCUT_LAYER));
  }
  ASSERT_EQ(menu_->state, 3);
  EXPECT_EQ(in, (std::vector<s32>{-192, -144, -96, -48, 0}));
  EXPECT_FALSE(ShortcutMenu_IsWaitingInput(menu_));

  Key(KEY_DOWN);
  EXPECT_EQ(Key(KEY_A), SHORTCUT_RESULT_CHOSEN);
  EXPECT_EQ(entry_, 5u);

  ShortcutMenu_RequestClose(menu_);
  std::vector<s32> out;
  for (int i = 0; i < 10 && menu_->state != 0; i++) {
    ShortcutMenu_Main(menu_);
    out.push_back(QJL_BGSysGetBGOffsetY(SHORTCUT_LAYER));
  }
  EXPECT_EQ(out, (std::vector<s32>{-192 + 192, 0, -48, -96, -144, -192}));
  EXPECT_EQ(menu_->state, 0);
  // The place is kept for the next opening.
  ShortcutMenu_Delete(menu_);
  menu_ = nullptr;
  s16 kept[2];
  std::memcpy(kept, pos_, 4);
  EXPECT_EQ(kept[0] + kept[1], 1);
}

TEST_F(ShortcutMenuTest, BAndXCancelAndYChoosesTheEntryUnderTheCursor) {
  Register({3, 5, 9});
  OpenShown();
  for (u32 key : {(u32)KEY_B, (u32)KEY_X}) EXPECT_EQ(Key(key), SHORTCUT_RESULT_CANCELLED) << key;
  EXPECT_EQ(Key(0), SHORTCUT_RESULT_NONE);
  Key(KEY_DOWN);
  Key(KEY_DOWN);
  EXPECT_EQ(Key(KEY_Y), SHORTCUT_RESULT_CHOSEN);
  EXPECT_EQ(entry_, 9u);
}

TEST_F(ShortcutMenuTest, UpOnTheFirstWrapsToTheLastAndDownOnTheLastToTheFirst) {
  Register({1, 2, 3, 4, 5, 6, 7, 8});
  OpenShown();
  Key(KEY_UP);
  EXPECT_EQ(Cursor(), 7);
  u16 scroll = 0, cursor = 0;
  BmpMenuList_GetPos(menu_->list, &scroll, &cursor);
  EXPECT_EQ(cursor, 4);  // row 4 only at the last entry
  Key(KEY_DOWN);
  EXPECT_EQ(Cursor(), 0);
  for (int i = 0; i < 5; i++) Key(KEY_DOWN);
  BmpMenuList_GetPos(menu_->list, &scroll, &cursor);
  EXPECT_EQ(scroll + cursor, 5);
  EXPECT_EQ(cursor, 3);  // row 3 while the list scrolls
}

TEST_F(ShortcutMenuTest, SortModeMovesThePickedEntryAndBLeavesItWithoutMoving) {
  Register({3, 5, 9, 11});
  OpenShown();
  // Select with one entry does nothing; here with four it starts the sort.
  Key(KEY_SELECT);
  ASSERT_EQ(menu_->mode, SHORTCUT_SORT);
  Key(KEY_DOWN);
  Key(KEY_B);
  EXPECT_EQ(menu_->mode, SHORTCUT_CHOOSE);
  EXPECT_EQ(Order(), (std::vector<u32>{3, 5, 9, 11}));

  // Entry 0 picked up and put down at index 2, before the entry there: it
  // lands one below the cursor's index, and the cursor goes up with it.
  Key(KEY_UP);
  ASSERT_EQ(Cursor(), 0);
  Key(KEY_SELECT);
  Key(KEY_DOWN);
  Key(KEY_DOWN);
  EXPECT_EQ(Key(KEY_A), SHORTCUT_RESULT_NONE) << "a move chooses nothing";
  EXPECT_EQ(menu_->mode, SHORTCUT_CHOOSE);
  EXPECT_EQ(Order(), (std::vector<u32>{5, 3, 9, 11}));
  EXPECT_EQ(Cursor(), 1);
  EXPECT_EQ(ShortcutMenu_GetResult(menu_, nullptr), SHORTCUT_RESULT_NONE) << "a move chooses nothing";

  // Past the last entry in sort mode: the entry goes to the end.
  Key(KEY_UP);
  ASSERT_EQ(Cursor(), 0);
  Key(KEY_SELECT);
  for (int i = 0; i < 4; i++) Key(KEY_DOWN);  // to the last, then below it
  EXPECT_EQ(menu_->afterLast, 1u);
  Key(KEY_Y);
  EXPECT_EQ(Order(), (std::vector<u32>{3, 9, 11, 5}));
}

TEST_F(ShortcutMenuTest, SelectDoesNothingWithOneEntry) {
  Register({4});
  OpenShown();
  Key(KEY_SELECT);
  EXPECT_EQ(menu_->mode, SHORTCUT_CHOOSE);
}

TEST_F(ShortcutMenuTest, WithNoRegisteredEntryTheMenuClosesAtOnce) {
  testing::internal::CaptureStderr();
  menu_ = ShortcutMenu_Create(gd_, 0, pos_, kFieldHeap, kFieldHeap);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no registered shortcut"), std::string::npos) << err;
  ShortcutMenu_Start(menu_);
  ShortcutMenu_Main(menu_);
  EXPECT_FALSE(ShortcutMenu_IsWaitingInput(menu_));
  EXPECT_EQ(ShortcutMenu_GetResult(menu_, nullptr), SHORTCUT_RESULT_CANCELLED);
  EXPECT_EQ(menu_->list, nullptr);
  ShortcutMenu_Delete(menu_);
  menu_ = ShortcutMenu_Create(gd_, 1, pos_, kFieldHeap, kFieldHeap);
  EXPECT_EQ(menu_->state, 0);
  EXPECT_EQ(ShortcutMenu_GetResult(menu_, nullptr), SHORTCUT_RESULT_CANCELLED);
}

} // namespace shortcut_menu_test
