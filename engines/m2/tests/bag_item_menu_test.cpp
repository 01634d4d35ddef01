// The bag's item menu: the entries an item offers, the quantity's wraps and
// hold, the cursor after a removal, and give, sale, repels and the escape
// rope through the real bag, whose menus answer the entries a case sets;
// the words each message of the actions, sorts and filter shows, and the
// quantity's arrows stepping.
#include <memory>
#include <string>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/app_params.h"
#include "m2/app_task_menu.h"
#include "m2/bag_save.h"
#include "m2/cl_act.h"
#include "m2/encount_save.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/item_menu.h"
#include "m2/key.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/trainer_card.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

using namespace QZ_NS;

// The bag's task menus: while answers are queued, a menu the bag opens is
// this stand-in, decided at once on the next answer.
namespace bag_menu_seam {
std::vector<u32> gAnswers;
// A single byte used for its address. It holds no menu, so the pointer must not reach the real
// AppTaskMenu functions, and the wrappers below compare against it first.
u8 gMenu;
AppTaskMenu *Menu() { return (AppTaskMenu *)&gMenu; }
// The real menu the bag made gives way to the stand-in.
void Replace(ItemMenuWork *w) {
  if (gAnswers.empty()) return;
  // Runs after the real opening function, so whatever that does for the bag has happened. The menu
  // it made is freed here because its pointer is about to be overwritten.
  if (w->menu) AppTaskMenu_Free(w->menu);
  w->menu = Menu();
}
// Each message the bag shows, with the words of slots 0 and 1 at that time.
struct Shown {
  u32 id;
  std::string words[2];
};
std::vector<Shown> gShown;
// Takes the length from the buffer and turns each unit into one char, which suits the plain ASCII
// words the cases compare. Null gives an empty string.
std::string Text(const QJL_StrBuf *t) { return t ? std::string(t->chars, t->chars + t->length) : std::string(); }
void Record(ItemMenuWork *w, u32 id) {
  Shown s{id, {}};
  for (u32 i = 0; i < 2; i++)
    if (w->words) s.words[i] = Text(w->words->slots[i].text);
  gShown.push_back(s);
}
}  // namespace bag_menu_seam

// The linker's wrap option sends calls of a symbol to its __wrap_ name and keeps the function
// itself reachable as __real_. The mangled names carry the namespace and parameter types, so a
// changed signature needs new names here. Calls within the object file that defines the function
// aren't redirected.
extern "C" void __real__ZN3kav24ItemMenuDisp_ShowMessageEPNS_12ItemMenuWorkEj(ItemMenuWork *, u32);
extern "C" void __wrap__ZN3kav24ItemMenuDisp_ShowMessageEPNS_12ItemMenuWorkEj(ItemMenuWork *w, u32 id) {
  bag_menu_seam::Record(w, id);
  __real__ZN3kav24ItemMenuDisp_ShowMessageEPNS_12ItemMenuWorkEj(w, id);
}
extern "C" void __real__ZN3kav27ItemMenuDisp_ShowMessageNowEPNS_12ItemMenuWorkEj(ItemMenuWork *, u32);
extern "C" void __wrap__ZN3kav27ItemMenuDisp_ShowMessageNowEPNS_12ItemMenuWorkEj(ItemMenuWork *w, u32 id) {
  // Both ways of showing a message go into the same list, so a case needn't know which one the bag
  // uses.
  bag_menu_seam::Record(w, id);
  __real__ZN3kav27ItemMenuDisp_ShowMessageNowEPNS_12ItemMenuWorkEj(w, id);
}
extern "C" void __real__ZN3kav27ItemMenuDisp_OpenFilterMenuEPNS_12ItemMenuWorkEj(ItemMenuWork *, u32);
extern "C" void __wrap__ZN3kav27ItemMenuDisp_OpenFilterMenuEPNS_12ItemMenuWorkEj(ItemMenuWork *w, u32 n) {
  __real__ZN3kav27ItemMenuDisp_OpenFilterMenuEPNS_12ItemMenuWorkEj(w, n);
  bag_menu_seam::Replace(w);
}

extern "C" void __real__ZN3kav25ItemMenuDisp_OpenItemMenuEPNS_12ItemMenuWorkEPKtj(ItemMenuWork *, const u16 *, u32);
extern "C" void __wrap__ZN3kav25ItemMenuDisp_OpenItemMenuEPNS_12ItemMenuWorkEPKtj(ItemMenuWork *w, const u16 *labels,
                                                                                 u32 n) {
  __real__ZN3kav25ItemMenuDisp_OpenItemMenuEPNS_12ItemMenuWorkEPKtj(w, labels, n);
  bag_menu_seam::Replace(w);
}
extern "C" void __real__ZN3kav25ItemMenuDisp_OpenSortMenuEPNS_12ItemMenuWorkEPKtj(ItemMenuWork *, const u16 *, u32);
extern "C" void __wrap__ZN3kav25ItemMenuDisp_OpenSortMenuEPNS_12ItemMenuWorkEPKtj(ItemMenuWork *w, const u16 *labels,
                                                                                 u32 n) {
  __real__ZN3kav25ItemMenuDisp_OpenSortMenuEPNS_12ItemMenuWorkEPKtj(w, labels, n);
  bag_menu_seam::Replace(w);
}
extern "C" void __real__ZN3kav26ItemMenuDisp_OpenYesNoMenuEPNS_12ItemMenuWorkE(ItemMenuWork *);
extern "C" void __wrap__ZN3kav26ItemMenuDisp_OpenYesNoMenuEPNS_12ItemMenuWorkE(ItemMenuWork *w) {
  __real__ZN3kav26ItemMenuDisp_OpenYesNoMenuEPNS_12ItemMenuWorkE(w);
  bag_menu_seam::Replace(w);
}
extern "C" void __real__ZN3kav16AppTaskMenu_FreeEPNS_11AppTaskMenuE(AppTaskMenu *);
extern "C" void __wrap__ZN3kav16AppTaskMenu_FreeEPNS_11AppTaskMenuE(AppTaskMenu *m) {
  if (m != bag_menu_seam::Menu()) __real__ZN3kav16AppTaskMenu_FreeEPNS_11AppTaskMenuE(m);
}
extern "C" void __real__ZN3kav18AppTaskMenu_UpdateEPNS_11AppTaskMenuE(AppTaskMenu *);
extern "C" void __wrap__ZN3kav18AppTaskMenu_UpdateEPNS_11AppTaskMenuE(AppTaskMenu *m) {
  if (m != bag_menu_seam::Menu()) __real__ZN3kav18AppTaskMenu_UpdateEPNS_11AppTaskMenuE(m);
}
extern "C" BOOL __real__ZN3kav21AppTaskMenu_IsDecidedEPKNS_11AppTaskMenuE(const AppTaskMenu *);
extern "C" BOOL __wrap__ZN3kav21AppTaskMenu_IsDecidedEPKNS_11AppTaskMenuE(const AppTaskMenu *m) {
  // Decided at the first question, and the flash below counts as finished too, so an answered menu
  // needs no key.
  return m == bag_menu_seam::Menu() ? TRUE : __real__ZN3kav21AppTaskMenu_IsDecidedEPKNS_11AppTaskMenuE(m);
}
extern "C" BOOL __real__ZN3kav27AppTaskMenu_IsFlashFinishedEPKNS_11AppTaskMenuE(const AppTaskMenu *);
extern "C" BOOL __wrap__ZN3kav27AppTaskMenu_IsFlashFinishedEPKNS_11AppTaskMenuE(const AppTaskMenu *m) {
  return m == bag_menu_seam::Menu() ? TRUE : __real__ZN3kav27AppTaskMenu_IsFlashFinishedEPKNS_11AppTaskMenuE(m);
}
extern "C" u8 __real__ZN3kav24AppTaskMenu_GetCursorPosEPKNS_11AppTaskMenuE(const AppTaskMenu *);
extern "C" u8 __wrap__ZN3kav24AppTaskMenu_GetCursorPosEPKNS_11AppTaskMenuE(const AppTaskMenu *m) {
  if (m != bag_menu_seam::Menu()) return __real__ZN3kav24AppTaskMenu_GetCursorPosEPKNS_11AppTaskMenuE(m);
  std::vector<u32> &a = bag_menu_seam::gAnswers;
  const u32 pos = a.empty() ? 0 : a.front();
  if (!a.empty()) a.erase(a.begin());
  return (u8)pos;
}

namespace bag_item_menu_test {

// Short names for the tables below. NONE marks one of the five entry places that isn't offered.
constexpr s32 NONE = -1, USE = ITEMMENU_ACTION_USE, READ = ITEMMENU_ACTION_READ, TOSS = ITEMMENU_ACTION_TOSS,
              REG = ITEMMENU_ACTION_REGISTER, GIVE = ITEMMENU_ACTION_GIVE, TO_FREE = ITEMMENU_ACTION_TO_FREE_SPACE,
              FROM_FREE = ITEMMENU_ACTION_FROM_FREE_SPACE, CANCEL = ITEMMENU_ACTION_CANCEL;

// Works in two ways: Direct makes a bare ItemMenuWork for calling a single operation, while Open
// runs the whole bag process, driven by Frame and Keys, with its menus answered from gAnswers. The
// cases that open the bag free param_ themselves once the process has ended.
class BagItemMenu : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    hid_ = m2test::QuietInput();
    gd_ = GSYS_GetGameData(&sys_);
    bag_ = GameData_GetBag(gd_);
    cursor_ = GameData_GetBagCursor(gd_);
    mgr_ = QJL_ProcMgrCreate(GAMESYS_HEAP);
    bag_menu_seam::gAnswers.clear();
    bag_menu_seam::gShown.clear();
  }
  void TearDown() override {
    // Emptied before the closing frames, so that menus opened during them are real ones that take
    // the B key.
    bag_menu_seam::gAnswers.clear();
    for (int f = 0; f < 200 && mgr_->current; f++) Frame(KEY_B);  // a failed case leaves its bag open
    QJL_ProcMgrFree(mgr_);
    CreatureGameSystemTest::TearDown();
  }
  // A work over the bag for the operations called directly.
  ItemMenuWork *Direct(u32 pocket, u32 mode = ITEMMENU_MODE_FIELD) {
    // Destroys the work of the previous call, so a pointer from an earlier Direct must not be used
    // after this.
    w_ = std::make_unique<ItemMenuWork>();
    w_->gameData = gd_;
    w_->bag = bag_;
    w_->heap = GAMESYS_HEAP;
    w_->pocket = (s32)pocket;
    w_->mode = (s32)mode;
    // The list is set up from the bag at this point, so a case adds its items before it calls
    // Direct.
    BagItemList_Init(&w_->list, bag_, 0, GAMESYS_HEAP);
    return w_.get();
  }
  void Open(u32 mode, u32 pocket = 0) {
    // The cursor starts on the pocket's first item, so a single A chooses it.
    BagCursor_SetPocket(cursor_, (u16)pocket);
    BagCursor_SetPocketPosition(cursor_, pocket, 0, 0);
    param_ = BagParam_Create(gd_, nullptr, mode, GAMESYS_HEAP);
    QJL_ProcMgrQueueProc(mgr_, -1, &BAG_PROC_FUNCTIONS, param_);
    for (int f = 0; f < 60 && !InList(); f++) Frame();
    ASSERT_TRUE(InList());
  }
  ItemMenuWork *Work() { return mgr_->current ? (ItemMenuWork *)mgr_->current->work : nullptr; }
  bool InList() { return Work() && Work()->state == ItemMenu_StateList; }
  bool Frame(u32 keys = 0) {
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
    const bool running = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_WipeMain();
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    QJL_HIDSetTypedKeys(hid_, 0, 0);
    return running;
  }
  // The keys one frame each with quiet frames between; true once the bag ended.
  bool Keys(const std::vector<u32> &keys) {
    for (u32 k : keys) {
      // An ended bag stops the sequence, and the keys after it are not sent.
      if (!Frame(k)) return true;
      for (int f = 0; f < 3; f++)
        if (!Frame()) return true;
    }
    // Lets the last key take effect. Being in the list doesn't count for the first 21 frames,
    // since the bag may still be there just after the key; 40 frames is the limit for states that
    // wait for input.
    for (int f = 0; f < 40; f++)
      if (!mgr_->current || (InList() && f > 20)) break;
      else if (!Frame()) return true;
    return !mgr_->current;
  }
  u32 Cash() {
    return getCash((TrainerGameInfo *)getTrainerCardDataBlkAddress(GameData_GetSaveControl(gd_)));
  }

  QJL_HID *hid_ = nullptr;
  GameData *gd_ = nullptr;
  BagSaveData *bag_ = nullptr;
  BagCursor *cursor_ = nullptr;
  QJL_ProcMgr *mgr_ = nullptr;
  BagParam *param_ = nullptr;
  std::unique_ptr<ItemMenuWork> w_;
};

// The places are fixed: use or read, give, toss or register, the move, cancel. An entry that isn't
// offered leaves NONE in its place and the others don't move up.
TEST_F(BagItemMenu, EachItemOffersItsEntries) {
  struct Case {
    const char *name;
    u16 item;
    u32 mode;
    bool seasonSync;
    std::vector<s32> slots;
  } cases[] = {
      {"usable", 53, ITEMMENU_MODE_FIELD, false, {USE, GIVE, TOSS, TO_FREE, CANCEL}},
      {"no use in mode 1", 53, ITEMMENU_MODE_UNION, false, {NONE, GIVE, TOSS, TO_FREE, CANCEL}},
      {"no use in mode 3", 53, ITEMMENU_MODE_NO_USE, false, {NONE, GIVE, TOSS, TO_FREE, CANCEL}},
      {"mail still reads in mode 1", 137, ITEMMENU_MODE_UNION, false, {READ, GIVE, TOSS, TO_FREE, CANCEL}},
      {"a machine is never tossed", 331, ITEMMENU_MODE_FIELD, false, {USE, GIVE, NONE, TO_FREE, CANCEL}},
      {"an important key item registers", 433, ITEMMENU_MODE_FIELD, false, {USE, NONE, REG, TO_FREE, CANCEL}},
      {"key items have no use while linked", 433, ITEMMENU_MODE_FIELD, true, {NONE, NONE, REG, TO_FREE, CANCEL}},
      {"nothing to use, and 492-500 are never given", 495, ITEMMENU_MODE_FIELD, false,
       {NONE, NONE, TOSS, TO_FREE, CANCEL}},
      {"a light stone is always used", 616, ITEMMENU_MODE_FIELD, false, {USE, GIVE, TOSS, TO_FREE, CANCEL}},
  };
  for (const Case &c : cases) {
    BagSave_Init(bag_);
    ASSERT_TRUE(BagSave_AddItem(bag_, c.item, 1)) << c.name;
    // Written for both values, so the linked case doesn't carry over into the next one.
    GameData_SetSeasonSync(gd_, c.seasonSync);
    ItemMenuWork *w = Direct(QVL_ItemGetType(c.item), c.mode);
    s32 slots[5];
    ItemMenu_GetItemActions(w, slots);
    EXPECT_EQ(std::vector<s32>(slots, slots + 5), c.slots) << c.name;
  }
  GameData_SetSeasonSync(gd_, 0);
  // In the free space the move goes back; an empty slot offers nothing.
  BagSave_Init(bag_);
  // Moving 60, the bag's sole item, also leaves pocket 0 empty, and the last check uses that: with
  // no item under the cursor even cancel is missing.
  ASSERT_TRUE(BagSave_AddItem(bag_, 60, 1));
  BagSave_MoveBetweenFreeSpace(bag_, 60, TRUE);
  s32 slots[5];
  ItemMenu_GetItemActions(Direct(ITEMMENU_POCKET_FREE_SPACE), slots);
  EXPECT_EQ(std::vector<s32>(slots, slots + 5), (std::vector<s32>{NONE, GIVE, TOSS, FROM_FREE, CANCEL}));
  ItemMenu_GetItemActions(Direct(0), slots);
  EXPECT_EQ(std::vector<s32>(slots, slots + 5), (std::vector<s32>(5, NONE)));
}

// Up and down step by 1, right and left by 10, within 1 to the 15 held. A step past an end lands
// on the other end and doesn't carry the rest over: 12 + 10 is 22 and gives 1, 3 - 10 is below 1
// and gives 15.
TEST_F(BagItemMenu, TheQuantityWrapsAndAHeldArrowSpeedsUp) {
  ASSERT_TRUE(BagSave_AddItem(bag_, 60, 15));
  ItemMenuWork *w = Direct(0);
  struct Case {
    s32 from;
    u32 key;
    s32 to;
  } cases[] = {{12, KEY_RIGHT, 1}, {3, KEY_LEFT, 15}, {15, KEY_UP, 1}, {1, KEY_DOWN, 15}, {5, KEY_UP, 6}};
  for (const Case &c : cases) {
    w->quantity = c.from;
    QJL_HIDSetTypedKeys(hid_, c.key, c.key);
    EXPECT_TRUE(ItemMenu_UpdateQuantity(w));
    QJL_HIDSetTypedKeys(hid_, 0, 0);
    EXPECT_EQ(w->quantity, c.to) << c.from << " " << c.key;
  }
  // The up arrow held: 1 on the first frame, none to the 30th, then 1 a
  // frame, 10 a frame after the 120th (15 wraps to 1 on the way).
  w->quantity = 1;
  QJL_HIDSetTouchPos(hid_, 232, 97, 232, 97);
  QJL_HIDSetTouchHeld(hid_, 1, 1);
  std::vector<s32> seen;
  for (int f = 1; f <= 122; f++) {
    // True also on frames that leave the quantity as it is, so the return value doesn't report a
    // change.
    EXPECT_TRUE(ItemMenu_UpdateQuantity(w));
    // Samples both sides of each change of pace. The 90 single steps are six full rounds of 15,
    // which is why frame 120 shows the same 2 as frame 30.
    if (f == 1 || f == 30 || f == 31 || f == 32 || f == 120 || f == 121 || f == 122) seen.push_back(w->quantity);
  }
  QJL_HIDSetTouchHeld(hid_, 0, 0);
  // 2 after frame 1; frames 31-120 add 90, wrapping past 15 to 1, so 2
  // again; then 10: 12, and 22 is past 15: 1.
  EXPECT_EQ(seen, (std::vector<s32>{2, 2, 3, 4, 2, 12, 1}));
}

TEST_F(BagItemMenu, TheCursorAfterARemovalStaysOnTheItemThatFollowed) {
  struct Case {
    // The count before the removal: in the first row index 3 is the last of 4, and the cursor goes
    // to 2, the last of the 3 left.
    u32 n;
    s32 top, row, wantTop, wantRow;
  } cases[] = {
      {4, 0, 3, 0, 2},   // the last of a short list: up one
      {4, 0, 1, 0, 1},   // inside a short list: stays
      {10, 4, 5, 3, 5},  // the last of a full window at the end: the window moves up
      {10, 4, 2, 3, 3},  // inside the window at the end: the same index
      {10, 2, 2, 2, 2},  // the window not at the end: nothing
  };
  ItemMenuWork *w = Direct(0);
  // With nine left of ten the largest top is 3, so top 4 has to go down by one. Row 5 then shows
  // the new last index 8, while row 2 becomes 3 to stay on index 6. Top 2 is still in range and
  // nothing moves.
  for (const Case &c : cases) {
    w->top = c.top, w->row = c.row;
    ItemMenu_FixCursorAfterRemove(w, c.n);
    EXPECT_EQ(w->top, c.wantTop) << c.n << " " << c.top << " " << c.row;
    EXPECT_EQ(w->row, c.wantRow) << c.n << " " << c.top << " " << c.row;
  }
}

TEST_F(BagItemMenu, AFreeSpaceItemUsedUpLeavesTheFreeSpaceAndComesBackWhenFoundAgain) {
  for (u16 item : {60, 61, 62}) {
    ASSERT_TRUE(BagSave_AddItem(bag_, item, 1));
    BagSave_MoveBetweenFreeSpace(bag_, item, TRUE);
  }
  // Takes the item once from the free space and once with pocket 0 open. The second round starts
  // from the same three items, because 61 is added again at the end of the first and its mark has
  // stayed.
  for (u32 pocket : {(u32)ITEMMENU_POCKET_FREE_SPACE, 0u}) {
    ItemMenuWork *w = Direct(pocket);
    w->chosenItem = 61;  // the item under the cursor
    while (pocket == ITEMMENU_POCKET_FREE_SPACE && ItemMenu_GetSlot(w, (u32)w->row)->id != 61) w->row++;
    ItemMenu_SubItem(w, 1);
    EXPECT_EQ(BagItemList_CountShown(&w->list, ITEMMENU_POCKET_FREE_SPACE), 2u) << pocket;
    // Items marked for the free space still count in their own pocket, so both counts give 2.
    EXPECT_EQ(BagItemList_CountInPocket(&w->list, 0), 2u) << pocket;
    // The two left stay packed at the list's front, where its sorts look.
    EXPECT_EQ(w->list.entries[0].item, 60) << pocket;
    EXPECT_EQ(w->list.entries[1].item, 62) << pocket;
    ASSERT_TRUE(BagSave_AddItem(bag_, 61, 1));
    EXPECT_TRUE(BagSave_IsItemInFreeSpace(bag_, 61)) << "the mark stayed";
  }
}

TEST_F(BagItemMenu, GiveEndsTheRealBagWithTheItem) {
  ASSERT_TRUE(BagSave_AddItem(bag_, 53, 1));
  Open(ITEMMENU_MODE_FIELD);
  bag_menu_seam::gAnswers = {1};  // use, give, toss, ...: the second entry
  // Give closes the bag without a further key, so Keys reports the end.
  EXPECT_TRUE(Keys({KEY_A}));
  EXPECT_EQ(param_->result, (u32)ITEMMENU_RESULT_GIVE);
  EXPECT_EQ(param_->item, 53u);
  QJL_HeapFree(param_);
}

// An item priced 300 sells for half of that, so twelve bring 12 * 150 = 1800.
TEST_F(BagItemMenu, ASaleOfTwelveAtThirtyPaysEighteenHundred) {
  ASSERT_TRUE(BagSave_AddItem(bag_, 30, 15));  // stored price 30: 300
  const u32 cash = Cash();
  Open(ITEMMENU_MODE_SELL);
  bag_menu_seam::gAnswers = {0};  // yes
  EXPECT_FALSE(Keys({KEY_A}));
  ASSERT_EQ(Work()->state, ItemMenu_StateSellQuantity);
  // The quantity starts at 1, so eleven steps make 12; the quiet frame after each press separates
  // it from the next.
  for (int i = 0; i < 11; i++) Frame(KEY_UP), Frame();
  EXPECT_EQ(Work()->quantity, 12);
  Keys({KEY_A, KEY_A});
  EXPECT_EQ(Cash() - cash, 1800u);
  EXPECT_EQ(BagSave_GetItemCountByID(bag_, 30), 3u);
  EXPECT_TRUE(InList());
  ASSERT_TRUE(Keys({KEY_B}));
  QJL_HeapFree(param_);
}

TEST_F(BagItemMenu, ARepelOverARunningRepelIsKeptAndTheEscapeRopeIsTakenBeforeTheEnd) {
  EncountSave *save = SaveControl_GetEncountSave(GameData_GetSaveControl(gd_));
  ASSERT_TRUE(BagSave_AddItem(bag_, 76, 2));
  // With 50 steps left the use is refused and both repels stay. Once the steps are set to 0 the
  // same keys use one, which leaves 1 and a running repel.
  EncountSave_SetRepelSteps(save, 50);
  Open(ITEMMENU_MODE_FIELD);
  bag_menu_seam::gAnswers = {0};  // use
  EXPECT_FALSE(Keys({KEY_A, KEY_A}));
  EXPECT_EQ(BagSave_GetItemCountByID(bag_, 76), 2u);
  EncountSave_SetRepelSteps(save, 0);
  // The first use took the queued answer, so the second needs its own.
  bag_menu_seam::gAnswers = {0};
  EXPECT_FALSE(Keys({KEY_A, KEY_A}));
  EXPECT_EQ(BagSave_GetItemCountByID(bag_, 76), 1u);
  EXPECT_FALSE(EncountSave_IsRepelDepleted(save));
  ASSERT_TRUE(Keys({KEY_B, KEY_B}));  // past the message, then out
  QJL_HeapFree(param_);

  ASSERT_TRUE(BagSave_AddItem(bag_, 78, 2));
  // Open starts with top 0, so the rope's index in the pocket, the difference of the two pointers,
  // can go straight into row.
  Open(ITEMMENU_MODE_FIELD);
  // The rope stands behind the repel.
  Work()->row = BagSave_GetItemHandle(bag_, 0, 78) - BagSave_GetPocketItems(bag_, 0, nullptr);
  bag_menu_seam::gAnswers = {0};
  EXPECT_TRUE(Keys({KEY_A}));
  EXPECT_EQ(param_->result, 14u);
  EXPECT_EQ(param_->item, 78u);
  // One of the two is gone although the case took none, so the bag itself takes the rope and
  // doesn't leave that to its caller.
  EXPECT_EQ(BagSave_GetItemCountByID(bag_, 78), 1u);
  QJL_HeapFree(param_);
}

// Each message shows its item, number, pocket, move or player words in the
// slots its text names: one opening of the real bag per row, its menus
// answering in turn.
TEST_F(BagItemMenu, EachMessageShowsItsWords) {
  const u16 player[] = {'A', 'n', 'n', CHAR_EOM};
  copyTrainerName(GetGameDataPlayerInfo(gd_), player);
  EncountSave *encounters = SaveControl_GetEncountSave(GameData_GetSaveControl(gd_));
  // Kept in a variable that outlives the table, because the machine's row points into it with
  // c_str().
  const std::string move = "Mv" + std::to_string(QVL_ItemGetTMMoveID(331));
  struct Want {
    u32 id;
    const char *words[2];  // null: not the message's
  };
  struct Case {
    const char *name;
    u32 mode, pocket;
    std::vector<std::pair<u16, u16>> items;  // into the bag
    std::vector<u16> inFreeSpace;
    // Answers are positions among the entries offered, not the five fixed places: item 60 has no
    // use, so 1 is toss and 2 the move, while for item 53 the 1 is give.
    std::vector<u32> answers, keys;
    std::vector<Want> want;
    // Index 0 means that the row sets no byte.
    u8 permAt = 0, perm = 0;  // a field action's permission byte
  } cases[] = {
      {"an item that can't be held", ITEMMENU_MODE_HOLD, 4, {{433, 1}}, {}, {}, {KEY_A}, {{47, {"I433", nullptr}}}},
      {"one tossed",
       ITEMMENU_MODE_FIELD, 0, {{60, 3}}, {}, {1, 0}, {KEY_A, KEY_A},
       {{43, {"I60", nullptr}}, {53, {"I60s", nullptr}}, {55, {"I60", "1"}}, {54, {"I60", "1"}}}},
      {"two tossed", ITEMMENU_MODE_FIELD, 0, {{60, 3}}, {}, {1, 0}, {KEY_A, KEY_UP, KEY_A},
       {{55, {"I60s", "2"}}, {54, {"I60s", "2"}}}},
      {"two sold", ITEMMENU_MODE_SELL, 0, {{30, 15}}, {}, {0}, {KEY_A, KEY_UP, KEY_A},
       {{78, {"I30", nullptr}}, {79, {"300", nullptr}}, {80, {"I30s", "300"}}}},
      {"an important item isn't sold", ITEMMENU_MODE_SELL, 4, {{433, 1}}, {}, {}, {KEY_A}, {{77, {"I433", nullptr}}}},
      {"into the free space", ITEMMENU_MODE_FIELD, 0, {{60, 3}}, {}, {2}, {KEY_A},
       {{149, {"Free Space", "I60s"}}}},
      {"back to its pocket", ITEMMENU_MODE_FIELD, 5, {{61, 1}}, {61}, {2}, {KEY_A}, {{150, {"Items", "I61"}}}},
      {"a repel", ITEMMENU_MODE_FIELD, 0, {{76, 2}}, {}, {0}, {KEY_A}, {{63, {"Ann", "I76"}}}},
      {"a forbidden escape rope", ITEMMENU_MODE_FIELD, 0, {{78, 1}}, {}, {0}, {KEY_A}, {{58, {"Ann", "I78"}}}, 23, 1},
      {"a light stone", ITEMMENU_MODE_FIELD, QVL_ItemGetType(616), {{616, 1}}, {}, {0}, {KEY_A},
       {{56, {"Ann", nullptr}}}},
      {"a machine", ITEMMENU_MODE_FIELD, 2, {{331, 1}}, {}, {0, 1}, {KEY_A, KEY_A, KEY_A},
       {{62, {move.c_str(), nullptr}}}},
      {"a filter, then all", ITEMMENU_MODE_FIELD, 5, {{60, 1}, {3, 1}}, {60, 3}, {0, 0},
       {KEY_START, KEY_A, KEY_START}, {{148, {"Items", "1"}}, {157, {nullptr, "2"}}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    BagSave_Init(bag_);
    for (auto [item, count] : c.items) ASSERT_TRUE(BagSave_AddItem(bag_, item, count));
    for (u16 item : c.inFreeSpace) BagSave_MoveBetweenFreeSpace(bag_, item, TRUE);
    // Steps left by an earlier row would make the bag refuse the repel.
    EncountSave_SetRepelSteps(encounters, 0);
    Open(c.mode, c.pocket);
    // Open makes param_, so the byte is written after it and before the key that chooses the
    // action.
    if (c.permAt) param_->optional[c.permAt] = c.perm;
    // Drops what was recorded while opening, so the row sees the messages its own keys bring up.
    bag_menu_seam::gShown.clear();
    bag_menu_seam::gAnswers = c.answers;
    for (u32 k : c.keys) Keys({k});  // each once the last has settled
    for (const Want &want : c.want) {
      const bag_menu_seam::Shown *shown = nullptr;
      // The first message with the number is compared, since a later one may carry other words.
      for (const bag_menu_seam::Shown &s : bag_menu_seam::gShown)
        if (s.id == want.id && !shown) shown = &s;
      std::string seen;
      for (const bag_menu_seam::Shown &s : bag_menu_seam::gShown) seen += " " + std::to_string(s.id);
      ASSERT_NE(shown, nullptr) << "message " << want.id << " never shown; shown:" << seen;
      for (u32 i = 0; i < 2; i++) {
        if (!want.words[i]) continue;
        EXPECT_EQ(shown->words[i], want.words[i]) << "message " << want.id << " slot " << i;
      }
    }
    bag_menu_seam::gAnswers.clear();
    // B on even frames and nothing on odd ones keeps the presses separate. A bag still open after
    // 300 frames fails the check before its parameter is freed.
    for (int f = 0; f < 300 && mgr_->current; f++) Frame(f % 2 ? 0u : (u32)KEY_B);
    ASSERT_EQ(mgr_->current, nullptr);
    QJL_HeapFree(param_);
  }
}

// A step of the quantity plays the stepped sequence of the arrow of its
// way, a wrap included; the other arrow keeps its own.
TEST_F(BagItemMenu, TheQuantityArrowsPlayTheirSteppedSequences) {
  // Fifteen are held, so the quantity runs 1, 2, 1, 15, 5, 15, with wraps at the third and fifth
  // press. The rows depend on their order, as the quantity carries over from one to the next.
  ASSERT_TRUE(BagSave_AddItem(bag_, 60, 15));
  Open(ITEMMENU_MODE_FIELD);
  bag_menu_seam::gAnswers = {1};  // toss
  Keys({KEY_A});
  ASSERT_EQ(Work()->state, ItemMenu_StateTossQuantity);
  ClActor *up = Work()->quantityArrows[0], *down = Work()->quantityArrows[1];
  ASSERT_TRUE(up && down);
  EXPECT_TRUE(ClActor_IsVisible(up) && ClActor_IsVisible(down));
  struct Case {
    u32 key;
    s32 quantity;
    u16 up, down;
  } cases[] = {
      {KEY_UP, 2, 11, 2}, {KEY_DOWN, 1, 3, 10}, {KEY_DOWN, 15, 3, 10}, {KEY_LEFT, 5, 3, 10}, {KEY_RIGHT, 15, 11, 2},
  };
  for (const Case &c : cases) {
    // Both arrows are put back to their resting sequences before the key, up to 3 and down to 2. A
    // step up or right turns 3 into 11, a step down or left turns 2 into 10.
    ClActor_SetSequence(up, 3);
    ClActor_SetSequence(down, 2);
    Frame(c.key);
    EXPECT_EQ(Work()->quantity, c.quantity) << c.key;
    EXPECT_EQ(ClActor_GetSequence(up), c.up) << c.key;
    EXPECT_EQ(ClActor_GetSequence(down), c.down) << c.key;
  }
  for (int f = 0; f < 300 && mgr_->current; f++) Frame(f % 2 ? 0u : (u32)KEY_B);
  ASSERT_EQ(mgr_->current, nullptr);
  QJL_HeapFree(param_);
}

}  // namespace bag_item_menu_test
