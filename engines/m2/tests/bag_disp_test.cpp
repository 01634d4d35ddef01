// The bag's screens through the real bag: each row's mark, the scroll knob
// at six and seven items, the upper screen left blank after touch use until
// a key, and the lower screen dimmed while a menu has the input.
#include <initializer_list>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/app_params.h"
#include "m2/bag_save.h"
#include "m2/cl_act.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gauge.h"
#include "m2/heap.h"
#include "m2/item_menu.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/shortcut.h"
#include "m2/wipe.h"

namespace bag_disp_test {

using namespace QZ_NS;

// Runs the bag as a process under its own manager: Open queues it, Frame advances it, Finish ends
// it, and the cases read its ItemMenuWork between frames. Open overwrites param_, so a case that
// opens the bag again must have finished the previous one.
class BagDisp : public m2test::CreatureGameSystemTest {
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
    // A case stopped by a failed assertion leaves the process running, and it has to end before
    // its manager is freed. After a normal ending current is null, so param_ isn't freed a second
    // time.
    if (mgr_->current) Finish(KEY_B);
    QJL_ProcMgrFree(mgr_);
    CreatureGameSystemTest::TearDown();
  }
  void Open(u32 pocket) {
    // Set before the process exists, so the list starts at top 0 and row 0 of the wanted pocket.
    BagCursor_SetPocket(cursor_, (u16)pocket);
    BagCursor_SetPocketPosition(cursor_, pocket, 0, 0);
    param_ = BagParam_Create(gd_, nullptr, ITEMMENU_MODE_FIELD, GAMESYS_HEAP);
    QJL_ProcMgrQueueProc(mgr_, -1, &BAG_PROC_FUNCTIONS, param_);
    for (int f = 0; f < 60 && !InList(); f++) Frame();
    ASSERT_TRUE(InList());
  }
  ItemMenuWork *Work() { return mgr_->current ? (ItemMenuWork *)mgr_->current->work : nullptr; }
  bool InList() { return Work() && Work()->state == ItemMenu_StateList; }
  bool Frame(u32 keys = 0) {
    // The keys count as pressed and typed for one update and are cleared after it, so none leaks
    // into the next frame.
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
    const bool running = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_WipeMain();
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    QJL_HIDSetTypedKeys(hid_, 0, 0);
    return running;
  }
  bool Finish(u32 keys) {
    Frame(keys);
    for (int f = 0; f < 120; f++)
      if (!Frame()) {
        // The parameter goes once the process has ended; on a false return it stays allocated.
        QJL_HeapFree(param_);
        return true;
      }
    return false;
  }
  static bool Shown(const ClActor *a) { return a && ClActor_IsVisible(a); }

  QJL_HID *hid_ = nullptr;
  GameData *gd_ = nullptr;
  BagSaveData *bag_ = nullptr;
  BagCursor *cursor_ = nullptr;
  QJL_ProcMgr *mgr_ = nullptr;
  BagParam *param_ = nullptr;
};

// Row sprite 1 shows the first item (row sprite 0 stands above the window).
TEST_F(BagDisp, EachRowShowsTheMarkOfItsItem) {
  struct Case {
    u16 item;
    bool registered;
    s32 mark;
  } cases[] = {
      {50, false, ITEMMENU_MARK_NONE},  // a plain item
      {331, false, 6},                  // a technical machine
      {420, false, 7},                  // a hidden machine
      {433, false, 1},                  // registrable, not registered
      {433, true, 0},                   // registered
  };
  for (const Case &c : cases) {
    BagSave_Init(bag_);
    ASSERT_TRUE(BagSave_AddItem(bag_, c.item, 1)) << c.item;
    const u32 shortcut = ShortcutUtil_GetItemShortcut(c.item);
    // Written for false as well, so that a registration from an earlier case can't stay behind.
    // 255 stands for an item without a shortcut.
    if (shortcut != 255) GameData_SetKeyItemRegistration(gd_, shortcut, c.registered);
    Open(QVL_ItemGetType(c.item));
    ItemMenuWork *w = Work();
    EXPECT_EQ(w->rowMarks[1], c.mark) << c.item;
    // With one item in the pocket the rows around it are empty, which has its own value:
    // ITEMMENU_MARK_NONE is a row with an item but no mark.
    EXPECT_EQ(w->rowMarks[0], ITEMMENU_MARK_EMPTY) << c.item;
    EXPECT_EQ(w->rowMarks[2], ITEMMENU_MARK_EMPTY) << c.item;
    EXPECT_TRUE(Shown(w->rowText[1])) << c.item;
    EXPECT_FALSE(Shown(w->rowText[2])) << c.item;
    // Marks below ITEMMENU_MARK_NONE are drawn, and the mark's number is also the sprite's
    // sequence: 331 shows sequence 6.
    EXPECT_EQ(Shown(w->rowMarkSprites[1]), c.mark < ITEMMENU_MARK_NONE) << c.item;
    if (c.mark < ITEMMENU_MARK_NONE) {
      EXPECT_EQ(ClActor_GetSequence(w->rowMarkSprites[1]), c.mark) << c.item;
    }
    ASSERT_TRUE(Finish(KEY_B));
  }
}

// Six rows fit in the window, so seven is the first count that scrolls, with 1 as the largest top.
TEST_F(BagDisp, TheScrollKnobShowsFromSevenItemsAndFollowsTheTop) {
  for (u32 n : {6u, 7u}) {
    BagSave_Init(bag_);
    for (u32 i = 0; i < n; i++) ASSERT_TRUE(BagSave_AddItem(bag_, (u16)(50 + i), 1));
    Open(0);
    ClActor *knob = Work()->scrollKnob;
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(Shown(knob), n == 7) << n;
    if (n == 7) {
      s16 x, y;
      ClActor_GetPos(knob, &x, &y);
      EXPECT_EQ(y, 26);
      // Five presses take the row from 0 to 5 and the sixth moves the window to top 1.
      for (int i = 0; i < 6; i++) Frame(KEY_DOWN);
      ASSERT_EQ(Work()->top, 1);
      ClActor_GetPos(knob, &x, &y);
      // Top 1 of at most 1 is the end of the track, so the knob goes from y 26 straight to 142.
      EXPECT_EQ(y, (s16)ScrollBar_GetPos(1, 1, 26, 142, 0));
      EXPECT_EQ(y, 142);
    }
    ASSERT_TRUE(Finish(KEY_B));
  }
}

TEST_F(BagDisp, AfterTouchUseTheUpperScreenStaysBlankUntilAKey) {
  for (u16 item : {50, 51}) ASSERT_TRUE(BagSave_AddItem(bag_, item, 1));
  // Set before Open, since it decides that the bag comes up in key mode 0.
  GCTX_HIDSetUsingTouch(TRUE);
  Open(0);
  EXPECT_EQ(Work()->keyMode, 0);
  EXPECT_FALSE(Shown(Work()->itemIcon));
  Frame(KEY_DOWN);  // only brings the keys back
  EXPECT_EQ(Work()->keyMode, 1);
  // The first key is used up by the change of mode; the cursor still stands on item 50, whose icon
  // now appears.
  EXPECT_EQ(Work()->row, 0);
  EXPECT_TRUE(Shown(Work()->itemIcon));
  EXPECT_EQ(Work()->iconItem, 50u);
  Frame(KEY_DOWN);
  EXPECT_EQ(Work()->iconItem, 51u) << "the information follows the cursor";
  ASSERT_TRUE(Finish(KEY_B));
}

TEST_F(BagDisp, AMenuDimsTheButtonsUntilItCloses) {
  for (u16 item : {50, 51, 52}) ASSERT_TRUE(BagSave_AddItem(bag_, item, 1));
  Open(0);
  ItemMenuWork *w = Work();
  EXPECT_EQ(ClActor_GetSequence(w->buttonSprites[ITEMMENU_SPRITE_EXIT]), 0);
  EXPECT_EQ(ClActor_GetSequence(w->sortButton), 0) << "more than one item: sortable";
  Frame(KEY_START);
  for (int f = 0; f < 30 && !w->menu; f++) Frame();
  ASSERT_NE(w->menu, nullptr);
  EXPECT_EQ(w->buttonsActive, 0);
  // A dimmed button plays a sequence 14 above its normal one: exit goes from 0 to 14, back from 1
  // to 15.
  EXPECT_EQ(ClActor_GetSequence(w->buttonSprites[ITEMMENU_SPRITE_EXIT]), 14);
  EXPECT_EQ(ClActor_GetSequence(w->buttonSprites[ITEMMENU_SPRITE_BACK]), 15);
  Frame(KEY_B);  // the menu's last entry answers B
  for (int f = 0; f < 60 && !InList(); f++) Frame();
  ASSERT_TRUE(InList());
  EXPECT_EQ(w->menu, nullptr);
  EXPECT_EQ(w->buttonsActive, 1);
  EXPECT_EQ(ClActor_GetSequence(w->buttonSprites[ITEMMENU_SPRITE_EXIT]), 0);
  EXPECT_EQ(ClActor_GetSequence(w->buttonSprites[ITEMMENU_SPRITE_BACK]), 1);
  ASSERT_TRUE(Finish(KEY_B));
}

} // namespace bag_disp_test
