// The bag's list, run as a process with keys: the stored place repaired,
// the cursor's wraps and pages, the pocket wrap, hand reordering, the modes'
// endings and the result written into the caller's parameter.
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/app_params.h"
#include "m2/bag_save.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/item_menu.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/shortcut.h"
#include "m2/wipe.h"

using namespace QZ_NS;

namespace bag_list_test {

constexpr u32 kItemsPocket = 0;
constexpr u16 kFirstItem = 50;  // items 50 on lie in the items pocket

// Open leaves the stored cursor as it is, so a case sets it with Place beforehand and can compare
// it through Stored after the bag has closed. Finish doesn't free param_, which lets a case still
// read the result the bag wrote there.
class BagList : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    hid_ = m2test::QuietInput();
    gd_ = GSYS_GetGameData(&sys_);
    bag_ = GameData_GetBag(gd_);
    cursor_ = GameData_GetBagCursor(gd_);
    mgr_ = QJL_ProcMgrCreate(GAMESYS_HEAP);
  }
  void TearDown() override {
    if (mgr_->current) Finish(KEY_B);  // a failed case leaves its bag open
    QJL_ProcMgrFree(mgr_);
    CreatureGameSystemTest::TearDown();
  }
  void Fill(u32 n) {
    // The ids run on without gaps, so an item's first index can be told from its id: index 2 is
    // item 52. A count of 0 adds nothing.
    for (u32 i = 0; i < n; i++) ASSERT_TRUE(BagSave_AddItem(bag_, (u16)(kFirstItem + i), 1 + i));
  }
  // Opens the bag in a mode and runs it until its list takes keys.
  void Open(u32 mode) {
    param_ = BagParam_Create(gd_, nullptr, mode, GAMESYS_HEAP);
    QJL_ProcMgrQueueProc(mgr_, -1, &BAG_PROC_FUNCTIONS, param_);
    for (int f = 0; f < 60 && !InList(); f++) Frame();
    ASSERT_TRUE(InList());
  }
  ItemMenuWork *Work() { return mgr_->current ? (ItemMenuWork *)mgr_->current->work : nullptr; }
  bool InList() { return Work() && Work()->state == ItemMenu_StateList; }
  // One frame with these keys newly pressed; false once the bag has ended.
  bool Frame(u32 keys = 0) {
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
    const bool running = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_WipeMain();
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    QJL_HIDSetTypedKeys(hid_, 0, 0);
    return running;
  }
  // Presses the keys one frame each, letting the list settle after each.
  void Keys(std::initializer_list<u32> keys) {
    for (u32 k : keys) {
      Frame(k);
      // Goes on at once if the key kept the bag in its list; otherwise it waits up to 30 frames,
      // or until the bag has ended.
      for (int f = 0; f < 30 && Work() && !InList(); f++) Frame();
    }
  }
  // Runs the bag to its end; false when it did not end.
  bool Finish(u32 keys = 0) {
    // With 0 no key is pressed, and a bag that is already closing just runs on.
    if (keys) Frame(keys);
    for (int f = 0; f < 120; f++)
      if (!Frame()) return true;
    return false;
  }
  void Place(u32 pocket, u16 top, u16 row) {
    BagCursor_SetPocket(cursor_, (u16)pocket);
    // The save function takes the row before the top, while Place and Stored use top, then row.
    BagCursor_SetPocketPosition(cursor_, pocket, row, top);
  }
  std::pair<u16, u16> Stored(u32 pocket) {
    u16 row, top;
    BagCursor_GetPocketPosition(cursor_, pocket, &row, &top);
    return {top, row};
  }
  std::vector<u16> PocketOrder(u32 pocket) {
    u32 n;
    BagItem *s = BagSave_GetPocketItems(bag_, pocket, &n);
    std::vector<u16> ids;
    // The first slot with id 0 ends the pocket's items, and n serves as the upper limit.
    for (u32 i = 0; i < n && s[i].id; i++) ids.push_back(s[i].id);
    return ids;
  }

  QJL_HID *hid_ = nullptr;
  GameData *gd_ = nullptr;
  BagSaveData *bag_ = nullptr;
  BagCursor *cursor_ = nullptr;
  QJL_ProcMgr *mgr_ = nullptr;
  BagParam *param_ = nullptr;
};

// Six rows are visible, so the largest top is the count less six: 2 for eight items, which pulls
// 10 down to 2 and leaves row 3. Twenty items allow up to 14, so top 4 is kept.
TEST_F(BagList, AStoredPlaceIsRepairedAgainstThePocketAndLeavingKeepsIt) {
  struct Case {
    u32 items;
    u16 top, row, wantTop, wantRow;
  } cases[] = {
      {8, 10, 3, 2, 3},  // index 5 of 8
      {0, 4, 2, 0, 0},   // emptied elsewhere
      {20, 4, 2, 4, 2},  // fits: kept
  };
  for (const Case &c : cases) {
    BagSave_Init(bag_);
    Fill(c.items);
    Place(kItemsPocket, c.top, c.row);
    Open(ITEMMENU_MODE_FIELD);
    EXPECT_EQ(Work()->top, c.wantTop) << c.items;
    EXPECT_EQ(Work()->row, c.wantRow) << c.items;
    ASSERT_TRUE(Finish(KEY_B));
    // Read after the bag has closed, when it has written its place back.
    EXPECT_EQ(Stored(kItemsPocket), std::make_pair(c.wantTop, c.wantRow)) << c.items;
    EXPECT_EQ(BagCursor_GetPocket(cursor_), kItemsPocket);
    QJL_HeapFree(param_);
  }
}

// The index is top plus row, so the last of 20 is 14 + 5. R goes six on from index 0 to 6, which
// is top 1 and row 5. L stays at index 0, where a single step up would wrap.
TEST_F(BagList, TheCursorWrapsOnOneStepAndPagesWithoutWrapping) {
  struct Case {
    const char *name;
    u32 items;
    u16 top, row;
    u32 key;
    u16 wantTop, wantRow;
  } cases[] = {
      {"down from the last of 20 wraps to the top", 20, 14, 5, KEY_DOWN, 0, 0},
      {"up from the first of 4 goes to the last", 4, 0, 0, KEY_UP, 0, 3},
      {"up from the first of 20 goes to the last page", 20, 0, 0, KEY_UP, 14, 5},
      {"R pages 9 to its end", 9, 0, 0, KEY_R, 1, 5},
      {"L at the top stays", 9, 0, 0, KEY_L, 0, 0},
      {"down scrolls at the last row", 9, 0, 5, KEY_DOWN, 1, 5},
  };
  for (const Case &c : cases) {
    BagSave_Init(bag_);
    Fill(c.items);
    Place(kItemsPocket, c.top, c.row);
    Open(ITEMMENU_MODE_FIELD);
    Keys({c.key});
    EXPECT_EQ(Work()->top, c.wantTop) << c.name;
    EXPECT_EQ(Work()->row, c.wantRow) << c.name;
    ASSERT_TRUE(Finish(KEY_B)) << c.name;
    QJL_HeapFree(param_);
  }
}

TEST_F(BagList, LeftAndRightWrapBetweenTheFirstAndTheFreeSpace) {
  Fill(3);
  Place(kItemsPocket, 0, 0);
  Open(ITEMMENU_MODE_FIELD);
  Keys({KEY_LEFT});
  EXPECT_EQ(Work()->pocket, (s32)ITEMMENU_POCKET_FREE_SPACE);
  Keys({KEY_RIGHT});
  EXPECT_EQ(Work()->pocket, 0);
  Keys({KEY_RIGHT, KEY_RIGHT, KEY_RIGHT});
  ASSERT_TRUE(Finish(KEY_B));
  EXPECT_EQ(BagCursor_GetPocket(cursor_), 3u);  // the pocket left from is the one reopened
}

// The items pocket registers as shortcut 12 and the pocket to its right as 13. Y falls back to the
// pocket here because the item under the cursor has no shortcut of its own, which the first
// assertion makes sure of.
TEST_F(BagList, YOnAnItemWithoutAShortcutRegistersThePocketOnlyWhereRegistrationExists) {
  ASSERT_EQ(ShortcutUtil_GetItemShortcut(kFirstItem), 255u);
  Fill(2);
  struct Case {
    u32 mode;
    bool registers;
  } cases[] = {{ITEMMENU_MODE_FIELD, true}, {ITEMMENU_MODE_NO_USE, true}, {ITEMMENU_MODE_HOLD, false},
               {ITEMMENU_MODE_SELL, false}, {ITEMMENU_MODE_PICK, false}};
  for (const Case &c : cases) {
    // Cleared so that an earlier mode's registration can't pass for this one's; 13 is cleared
    // further down for the same reason.
    GameData_SetKeyItemRegistration(gd_, 12, FALSE);
    Place(kItemsPocket, 0, 0);
    Open(c.mode);
    Keys({KEY_Y});
    EXPECT_EQ(GameData_IsShortcutRegistered(gd_, 12) != 0, c.registers) << c.mode;
    Keys({KEY_RIGHT, KEY_Y});  // the pocket now shown
    EXPECT_EQ(GameData_IsShortcutRegistered(gd_, 13) != 0, c.registers) << c.mode;
    GameData_SetKeyItemRegistration(gd_, 13, FALSE);
    ASSERT_TRUE(Finish(KEY_B));
    QJL_HeapFree(param_);
  }
}

TEST_F(BagList, HandReorderingKeepsTheNewOrderOnAAndNothingOnB) {
  Fill(4);
  Place(kItemsPocket, 0, 0);
  Open(ITEMMENU_MODE_FIELD);
  // SELECT starts the move and the two DOWN presses carry item 50 to index 2; B then drops the new
  // order.
  Keys({KEY_SELECT, KEY_DOWN, KEY_DOWN, KEY_B});
  EXPECT_EQ(PocketOrder(kItemsPocket), (std::vector<u16>{50, 51, 52, 53}));
  EXPECT_FALSE(Work()->moving);
  EXPECT_EQ(Work()->row, 2);  // the cursor stays where the move took it
  // Four items fit without scrolling, so top is 0 and writing row alone puts the cursor on the
  // first item.
  Work()->row = 0;
  Keys({KEY_SELECT, KEY_DOWN, KEY_DOWN, KEY_A});
  EXPECT_EQ(PocketOrder(kItemsPocket), (std::vector<u16>{51, 52, 50, 53}));
  // Up from the first index wraps, taking the item to the end.
  Work()->row = 0;
  // Item 51 goes from index 0 to the last one, and the other three move up by one.
  Keys({KEY_SELECT, KEY_UP, KEY_A});
  EXPECT_EQ(PocketOrder(kItemsPocket), (std::vector<u16>{52, 50, 53, 51}));
  ASSERT_TRUE(Finish(KEY_B));
}

TEST_F(BagList, EachModeEndsWithItsResultAndTheChosenItem) {
  struct Case {
    const char *name;
    u32 mode;
    std::vector<u32> keys;
    u32 result, item;
  } cases[] = {
      {"B ends with 1 and no item", ITEMMENU_MODE_FIELD, {KEY_B}, 1, 0},
      {"X closes with 0", ITEMMENU_MODE_FIELD, {KEY_X}, 0, 0},
      {"a pick ends with 1 and the item", ITEMMENU_MODE_PICK, {KEY_DOWN, KEY_A}, 1, 51},
      {"X does nothing in mode 2; an item to hold is 3", ITEMMENU_MODE_HOLD, {KEY_X, KEY_A}, 3, 50},
      {"B in mode 2 is still 1 and no item", ITEMMENU_MODE_HOLD, {KEY_DOWN, KEY_B}, 1, 0},
  };
  Fill(3);
  for (const Case &c : cases) {
    Place(kItemsPocket, 0, 0);
    Open(c.mode);
    bool ended = false;
    // Uses Frame and not Keys, because a key may end the bag and the case has to notice when: a
    // key left over after the end fails the row.
    for (u32 k : c.keys) {
      ASSERT_FALSE(ended) << c.name;
      Frame(k);
      for (int f = 0; f < 40 && Work() && !InList(); f++) ended = !Frame();
      // Covers a bag that ended in the key's own frame, where the loop above doesn't run.
      ended = ended || !Work();
    }
    // A bag that hasn't ended yet gets up to 120 more frames without a key.
    EXPECT_TRUE(ended || Finish()) << c.name;
    // The parameter outlives the process, so the result can be read here, before it is freed.
    EXPECT_EQ(param_->result, c.result) << c.name;
    EXPECT_EQ(param_->item, c.item) << c.name;
    QJL_HeapFree(param_);
  }
}

}  // namespace bag_list_test
