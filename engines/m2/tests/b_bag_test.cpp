// The battle bag run as the battle runs it: one task on a task manager,
// driven by touches and keys, over the kit's pocket bits, texts and
// graphics. Its lists from a bag save no game wrote, the page wrap, the
// refusals of the use check, a quit during a message, Back in the modes
// that leave from the item page, and the buttons each page shows.
#include <cstring>
#include <vector>

#include "hid_frames.h"
#include "m2_test.h"

#include "gx/gx_vram.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/palette_fade.h"
#include "m2/win_frame.h"
#include "m2/b_bag.h"
#include "m2/bag_save.h"
#include "m2/btlv_clact.h"
#include "m2/btlv_core.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"

namespace QZ_NS {
extern u8 gBBagReal;
extern QJL_TCBMgr *gBBagTasks;
extern PaletteFade *gBBagFade;
} // namespace QZ_NS

namespace b_bag_test {

using namespace QZ_NS;

constexpr HeapID kHeap = 7;
constexpr int kFrames = 120;  // more than any page change, wipe or message takes

// Touch points of the kit's cursor layouts.
struct Point {
  int x, y;
};
constexpr Point kPocket[4] = {{64, 40}, {64, 112}, {192, 40}, {192, 112}};
constexpr Point kSlot[6] = {{64, 32}, {192, 32}, {64, 80}, {192, 80}, {64, 128}, {192, 128}};
constexpr Point kItemBack = {236, 172}, kPrev = {20, 172}, kNext = {60, 172};
constexpr Point kUse = {104, 172}, kUseBack = {236, 172};

class BattleBag : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_HIDInit(0, 0);
    sWork = &frame_;
    VBlankTasks(&frame_);
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    for (const char *a : {"a/0/0/2", "a/0/0/5", "a/0/2/3", "a/0/2/4", "a/0/2/5", "a/0/9/8", "a/2/2/8"}) UseKitArchive(a);
    QJL_TextRndInitColorIndexLUT();
    GCTX_HIDSetUsingTouch(TRUE);
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    taskMem_ = QJL_HeapAlloc(kHeap, QJL_TCBMgrCalcAllocSize(8), FALSE);
    tasks_ = QJL_TCBMgrCreate(8, taskMem_);
    gBBagTasks = tasks_;
    gBBagReal = 1;
    font_ = QJL_FontCreate(23, 0, FONT_STREAMED, FALSE, kHeap);
    std::memset(&bag_, 0, sizeof bag_);
    std::memset(&cursor_, 0, sizeof cursor_);
    std::memset(&setup_, 0, sizeof setup_);
  }
  // The battle's lower screen as the bag finds it: background layers,
  // bitmap windows, sprites and the palette fade.
  void Screen() {
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysSetVRAMBanks(&banks);
    QJL_BGSysCreate(kHeap);
    BmpWin_InitAllocator(kHeap);
    QJL_TextRndInit(kHeap);
    ClActSysSetup s = {0, 0, 0, 192, 0, 16, 0, 16, 16, 16, 16, 16, 0, 0, 0};
    ClActSys_Create(&s, &banks, kHeap);
    fade_ = PaletteFade_Create(kHeap);
    PaletteFade_AllocBuffer(fade_, BBAG_FADE_SUB_BG, 512, kHeap);
    PaletteFade_AllocBuffer(fade_, BBAG_FADE_SUB_OBJ, 512, kHeap);
    gBBagFade = fade_;
    screen_ = true;
  }
  void TearDown() override {
    if (screen_) {
      gBBagFade = nullptr;
      PaletteFade_FreeBuffer(fade_, BBAG_FADE_SUB_BG);
      PaletteFade_FreeBuffer(fade_, BBAG_FADE_SUB_OBJ);
      PaletteFade_Free(fade_);
      ClActSys_Delete();
      BmpWin_FreeAllocator();
      QJL_BGSysFree();
    }
    gBBagTasks = nullptr;
    gBBagReal = 0;
    if (font_) QJL_FontFree(font_);
    sWork = nullptr;
    M2Test::TearDown();
  }
  void Put(u32 pocket, u32 slot, u16 item, u16 count) {
    u32 n = 0;
    BagItem *items = BagSave_GetPocketItems(&bag_, pocket, &n);
    ASSERT_LT(slot, n);
    items[slot] = {item, count};
  }
  void Start(u32 mode, bool settle = true) {
    setup_.bag = &bag_;
    setup_.font = font_;
    setup_.mode = mode;
    setup_.heap = kHeap;
    setup_.shooterSettings = shooterBits_;
    setup_.cursor = &cursor_;
    setup_.keyCursorFlag = &keyFlag_;
    setup_.notComm = 1;
    BBagMain_Start(&setup_);
    ASSERT_NE(Work(), nullptr);
    if (settle) Settle();
  }
  // The bag's own task; the demo's finger runs a task beside it.
  BBagWork *Work() {
    if (!tasks_->used) return nullptr;
    for (QJL_TCB *t = tasks_->sentinel.next; t && t != &tasks_->sentinel; t = t->next)
      if (t->func == BBagMain_Task) return (BBagWork *)t->work;
    return nullptr;
  }
  void Frame(u32 keys = 0, int x = -1, int y = 0) {
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    QJL_TCBMgrUpdate(tasks_);
    if (screen_) ClActSys_Draw();  // the battle's frame animates the sprites
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  // Frames until the bag waits for input (or has ended).
  void Settle() {
    for (int i = 0; i < kFrames && Work(); i++) {
      const u8 s = Work()->state;
      if ((s == BBAG_ST_POCKET_PAGE || s == BBAG_ST_ITEM_PAGE || s == BBAG_ST_USE_PAGE ||
           s == BBAG_ST_WAIT_MESSAGE_KEY) &&
          !Work()->anm.running)
        return;
      Frame();
    }
  }
  void Touch(Point p) {
    Frame(0, p.x, p.y);
    Frame();
    Settle();
  }
  void Press(u32 keys) {
    Frame(keys);
    Frame();
    Settle();
  }
  void Finish() {
    for (int i = 0; i < kFrames && Work(); i++) Frame();
    ASSERT_EQ(Work(), nullptr);
    EXPECT_EQ(setup_.finished, 1);
  }
  std::vector<BBagItemSlot> Listed(u32 pocket) {
    std::vector<BBagItemSlot> v;
    for (u32 i = 0; i < Work()->itemCount[pocket]; i++) v.push_back(Work()->items[pocket * BBAG_POCKET_ITEMS + i]);
    return v;
  }
  QJL_FrameWork frame_{};
  PaletteFade *fade_ = nullptr;
  bool screen_ = false;
  void *taskMem_ = nullptr;
  QJL_TCBMgr *tasks_ = nullptr;
  QJL_Font *font_ = nullptr;
  BagSaveData bag_;
  BagCursor cursor_;
  BBagSetup setup_;
  u8 shooterBits_[8] = {};
  u8 keyFlag_ = 0;
};

bool Same(const std::vector<BBagItemSlot> &a, const std::vector<std::pair<u16, u16>> &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i].item != b[i].first || a[i].count != b[i].second) return false;
  return true;
}

// The scanned pockets in bag order; an item in two battle pockets shows in
// both. Slots no game writes (item 0, past 638, count 0), bits past the
// four and items past archive 228's member are left out; the key pocket is
// not scanned.
TEST_F(BattleBag, PocketListsComeFromTheScannedPocketsAndTheirBits) {
  Put(BAG_POCKET_GENERAL, 0, 623, 2);
  Put(BAG_POCKET_GENERAL, 1, 0, 5);      // no item
  Put(BAG_POCKET_GENERAL, 2, 700, 5);    // past the item table
  Put(BAG_POCKET_GENERAL, 3, 621, 0);    // none held
  Put(BAG_POCKET_GENERAL, 4, 626, 1);    // only bits past the four
  Put(BAG_POCKET_GENERAL, 5, 630, 1);    // past the bits' member
  Put(BAG_POCKET_GENERAL, 6, 622, 3);    // two pockets
  Put(BAG_POCKET_GENERAL, 7, 621, 999);
  Put(BAG_POCKET_SECOND, 0, 625, 4);
  Put(BAG_POCKET_THIRD, 0, 624, 1);
  Put(BAG_POCKET_KEY, 0, 623, 1);        // not scanned
  ASSERT_NO_FATAL_FAILURE(Start(BBAG_MODE_NORMAL));
  EXPECT_TRUE(Same(Listed(0), {{622, 3}, {621, 999}}));
  EXPECT_TRUE(Same(Listed(1), {{622, 3}, {624, 1}}));
  EXPECT_TRUE(Same(Listed(2), {{625, 4}}));
  EXPECT_TRUE(Same(Listed(3), {{623, 2}}));
  EXPECT_EQ(Work()->state, BBAG_ST_POCKET_PAGE);
}

// A pocket holds 36 (six pages); the 37th item is not listed, and a stored
// page past a pocket's last is lowered to it.
TEST_F(BattleBag, APocketListsAtMost36AndAStoredPageIsLowered) {
  for (u32 i = 0; i < 37; i++) Put(BAG_POCKET_GENERAL, i, (u16)(100 + i), 1);
  cursor_.battlePage[3] = 5;
  cursor_.battlePage[0] = 4;  // pocket 0 is empty
  ASSERT_NO_FATAL_FAILURE(Start(BBAG_MODE_NORMAL));
  ASSERT_EQ(Work()->itemCount[3], 36);
  EXPECT_EQ(Work()->items[3 * BBAG_POCKET_ITEMS + 35].item, 135);
  EXPECT_EQ(Work()->lastPage[3], 5);
  EXPECT_EQ(setup_.pocketScroll[3], 5);
  EXPECT_EQ(setup_.pocketScroll[0], 0);
}

// Page steps wrap: back from page 1 of three shows page 3, on from page 3
// page 1; the buttons reset the cursor slot. A one-page pocket's arrows
// and an empty pocket's slots do nothing, drawn in their disabled palettes.
TEST_F(BattleBag, PageStepsWrapAndAOnePagePocketIgnoresThem) {
  for (u32 i = 0; i < 14; i++) Put(BAG_POCKET_GENERAL, i, (u16)(100 + i), 1);
  ASSERT_NO_FATAL_FAILURE(Start(BBAG_MODE_NORMAL));
  Touch(kPocket[3]);
  ASSERT_EQ(Work()->state, BBAG_ST_ITEM_PAGE);
  ASSERT_EQ(Work()->pocket, 3);
  EXPECT_EQ(Work()->lastPage[3], 2);
  EXPECT_EQ(Work()->buttonPalette[BBAG_BTN_PREV], 1);
  const struct {
    Point touch;
    s16 page;
  } steps[] = {{kPrev, 2}, {kNext, 0}, {kNext, 1}, {kPrev, 0}};
  for (const auto &s : steps) {
    Touch(s.touch);
    EXPECT_EQ(setup_.pocketScroll[3], s.page);
    EXPECT_EQ(Work()->state, BBAG_ST_ITEM_PAGE);
  }
  Touch(kItemBack);
  ASSERT_EQ(Work()->state, BBAG_ST_POCKET_PAGE);
  // The empty pocket: page 1 of 1, nothing to choose.
  Touch(kPocket[1]);
  ASSERT_EQ(Work()->pocket, 1);
  EXPECT_EQ(Work()->lastPage[1], 0);
  EXPECT_EQ(Work()->buttonPalette[BBAG_BTN_PREV], 3);
  EXPECT_EQ(Work()->buttonPalette[BBAG_BTN_NEXT], 3);
  for (u32 s = 0; s < BBAG_PAGE_SLOTS; s++) EXPECT_EQ(Work()->buttonPalette[BBAG_BTN_SLOT0 + s], 6) << s;
  for (Point p : {kSlot[0], kPrev, kNext}) {
    Touch(p);
    EXPECT_EQ(Work()->state, BBAG_ST_ITEM_PAGE);
    EXPECT_EQ(setup_.pocketScroll[1], 0);
  }
  Touch(kItemBack);
  Touch(kItemBack);  // Back on the pocket page leaves
  ASSERT_NO_FATAL_FAILURE(Finish());
  EXPECT_EQ(setup_.selectedItem, 0);
  EXPECT_EQ(setup_.pocket, BBAG_BACK_POCKET);
}

// The use check: the shooter's energy against the cost, the ball
// restrictions, and what is taken.
TEST_F(BattleBag, TheUseCheckRefusesWithItsMessageAndReturnsToTheItem) {
  struct Case {
    const char *what;
    u32 mode;
    u8 energy, restriction;
    u32 message;  // 0: taken
    u16 item;
    u8 cost, pocket;
    u8 wild = 1;
  } cases[] = {
      {"shooter, cost equal to the energy", BBAG_MODE_SHOOTER, 10, 0, 0, 50, 10, 0},
      {"shooter, one short", BBAG_MODE_SHOOTER, 9, 0, BBAG_MSG_NO_ENERGY, 50, 10, 0},
      {"ball, allowed", BBAG_MODE_BALLS, 0, BBAG_BALL_OK, 0, 625, 0, 2},
      {"ball, the second creature", BBAG_MODE_BALLS, 0, BBAG_BALL_NOT_FIRST, BBAG_MSG_NOT_FIRST, 625, 0, 2},
      {"ball, barred", BBAG_MODE_BALLS, 0, BBAG_BALL_BARRED, BBAG_MSG_BARRED, 625, 0, 2},
      {"ball, two foes", BBAG_MODE_BALLS, 0, BBAG_BALL_TWO_FOES, BBAG_MSG_TWO_FOES, 625, 0, 2},
      {"ball, hidden target", BBAG_MODE_BALLS, 0, BBAG_BALL_HIDDEN, BBAG_MSG_HIDDEN, 625, 0, 2},
      {"ball, no catching", BBAG_MODE_BALLS, 0, BBAG_BALL_NO_CATCH, BBAG_MSG_NO_CATCH, 625, 0, 2},
      {"a wild battle's item, wild", BBAG_MODE_NORMAL, 0, 0, 0, 147, 0, 3},
      {"a wild battle's item, trainer", BBAG_MODE_NORMAL, 0, 0, BBAG_MSG_NOT_HERE, 147, 0, 3, 0},
      {"a ball in a trainer battle", BBAG_MODE_BALLS, 0, BBAG_BALL_OK, 0, 625, 0, 2, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(shooterBits_, 0xFF, sizeof shooterBits_);
    shooterBits_[0] = 0xFE;  // only the first shooter item
    std::memset(&bag_, 0, sizeof bag_);
    Put(BAG_POCKET_SECOND, 0, 625, 3);
    Put(BAG_POCKET_GENERAL, 0, 147, 2);
    std::memset(&setup_, 0, sizeof setup_);
    setup_.shooterEnergy = c.energy;
    setup_.screenKind = c.restriction;
    setup_.wildBattle = c.wild;
    ASSERT_NO_FATAL_FAILURE(Start(c.mode));
    if (c.mode == BBAG_MODE_NORMAL) Touch(kPocket[3]);
    ASSERT_EQ(Work()->state, BBAG_ST_ITEM_PAGE);
    Touch(kSlot[0]);
    ASSERT_EQ(Work()->state, BBAG_ST_USE_PAGE);
    Touch(kUse);
    EXPECT_EQ(setup_.selectedItem, c.item);
    EXPECT_EQ(setup_.itemCost, c.cost);
    EXPECT_EQ(setup_.pocket, c.pocket);
    if (!c.message) {
      ASSERT_NO_FATAL_FAILURE(Finish());
      continue;
    }
    ASSERT_NE(Work(), nullptr);
    EXPECT_EQ(Work()->usedMessage, c.message);
    EXPECT_EQ(Work()->state, BBAG_ST_WAIT_MESSAGE_KEY);
    Press(KEY_A);
    EXPECT_EQ(Work()->state, BBAG_ST_USE_PAGE) << "back on the chosen item";
    Touch(kUseBack);
    Touch(kItemBack);  // the item page's Back leaves in modes 1 and 3
    if (c.mode == BBAG_MODE_NORMAL) Touch({236, 172});
    ASSERT_NO_FATAL_FAILURE(Finish());
    EXPECT_EQ(setup_.selectedItem, 0);
    EXPECT_EQ(setup_.pocket, BBAG_BACK_POCKET);
  }
}

// A quit request ends the bag with nothing at the message's key wait; an
// immediate end ends it in its frame, whatever it was doing.
TEST_F(BattleBag, AQuitDuringAMessageEndsWithNoItem) {
  Put(BAG_POCKET_SECOND, 0, 625, 3);
  setup_.screenKind = BBAG_BALL_NOT_FIRST;
  ASSERT_NO_FATAL_FAILURE(Start(BBAG_MODE_BALLS));
  Touch(kSlot[0]);
  Frame(0, kUse.x, kUse.y);
  ASSERT_EQ(Work()->state, BBAG_ST_PRINT_MESSAGE);
  setup_.quitRequest = 1;
  ASSERT_NO_FATAL_FAILURE(Finish());
  EXPECT_EQ(setup_.selectedItem, 0);
  EXPECT_EQ(setup_.itemCost, 0);

  std::memset(&setup_, 0, sizeof setup_);
  ASSERT_NO_FATAL_FAILURE(Start(BBAG_MODE_NORMAL));
  setup_.immediateEnd = 1;
  Frame();
  EXPECT_EQ(Work(), nullptr);
  EXPECT_EQ(setup_.finished, 1);
  EXPECT_EQ(setup_.selectedItem, 0);
}

// The last used item: the pocket page offers it when the bag still holds
// it, and its button goes straight to its page; one the bag no longer
// holds is forgotten and its button drawn disabled. The key cursor shown
// at the end is written back.
TEST_F(BattleBag, TheLastUsedItemIsOfferedOnlyWhileHeld) {
  for (u32 i = 0; i < 9; i++) Put(BAG_POCKET_GENERAL, i, (u16)(100 + i), 1);
  cursor_.battleItem = 107;
  cursor_.battlePocket = 3;
  keyFlag_ = 1;
  setup_.wildBattle = 1;
  ASSERT_NO_FATAL_FAILURE(Start(BBAG_MODE_NORMAL));
  EXPECT_EQ(Work()->lastItem, 107);
  EXPECT_EQ(Work()->buttonPalette[BBAG_BTN_USE], 1);
  Press(KEY_LEFT);  // the cursor starts on the last item's pocket
  Press(KEY_DOWN);  // on to the last item's button
  Press(KEY_A);
  ASSERT_EQ(Work()->state, BBAG_ST_USE_PAGE);
  EXPECT_EQ(setup_.pocketScroll[3], 1);
  EXPECT_EQ(setup_.pocketCursor[3], 1);
  Press(KEY_A);
  ASSERT_NO_FATAL_FAILURE(Finish());
  EXPECT_EQ(setup_.selectedItem, 107);
  EXPECT_EQ(setup_.pocket, 3);
  EXPECT_EQ(keyFlag_, 1);

  std::memset(&setup_, 0, sizeof setup_);
  cursor_.battleItem = 300;  // not in the bag
  ASSERT_NO_FATAL_FAILURE(Start(BBAG_MODE_NORMAL));
  EXPECT_EQ(Work()->lastItem, 0);
  EXPECT_EQ(Work()->buttonPalette[BBAG_BTN_USE], 3);
  Touch({104, 172});  // the last item's button, with none to go to
  EXPECT_EQ(Work()->state, BBAG_ST_POCKET_PAGE);
  Touch({236, 172});
  ASSERT_NO_FATAL_FAILURE(Finish());
  EXPECT_EQ(keyFlag_, 0) << "touch hid the cursor";
}

// The capture demo's finger picks the ball pocket, its one ball and Use:
// each page waits for the finger's own tap, no touch of the player's.
TEST_F(BattleBag, TheDemoTakesTheBallItsFingerTouches) {
  UseKitArchive("a/0/1/1");  // the finger's sprite
  ASSERT_NO_FATAL_FAILURE(Screen());
  ASSERT_NO_FATAL_FAILURE(Start(BBAG_MODE_DEMO, false));
  // Each choice (steps 0, 2 and 4) is taken in a frame the finger touches.
  std::vector<u8> tapped;
  for (int i = 0; i < kFrames && Work(); i++) {
    const u8 step = Work()->demoStep;
    const bool touched = Work()->finger && BtlvFingerCursor_IsTouched(Work()->finger);
    Frame();
    if (Work() && Work()->demoStep != step && step % 2 == 0) {
      EXPECT_TRUE(touched) << "step " << (int)step;
      tapped.push_back(step);
    }
  }
  EXPECT_EQ(tapped, (std::vector<u8>{0, 2, 4}));
  ASSERT_NO_FATAL_FAILURE(Finish());
  EXPECT_EQ(setup_.selectedItem, 4);
  EXPECT_EQ(setup_.pocket, BBAG_BALL_POCKET);
  EXPECT_EQ(setup_.itemCost, 0);
}

// Without the finger's sprite each tap is taken at once, so the demo still
// ends on its ball.
TEST_F(BattleBag, TheDemoEndsOnItsBallWhenTheFingerHasNoSprite) {
  ASSERT_NO_FATAL_FAILURE(Screen());  // archive 11 stays out
  ASSERT_NO_FATAL_FAILURE(Start(BBAG_MODE_DEMO));
  ASSERT_NO_FATAL_FAILURE(Finish());
  EXPECT_EQ(setup_.selectedItem, 4);
  EXPECT_EQ(setup_.pocket, BBAG_BALL_POCKET);
}

// On the battle's screen: the pages' windows and buttons, the palette fade
// in before the first input, and in shooter mode the cost gauges (each
// pip two units; reserved energy after the amount) and no counts.
TEST_F(BattleBag, TheShooterPageShowsCostGaugesOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(Screen());
  std::memset(shooterBits_, 0xFF, sizeof shooterBits_);
  shooterBits_[0] = 0xF8;  // shooter items 50, 51, 52 at costs 10, 20, 30
  setup_.shooterEnergy = 3;
  setup_.shooterCostSpent = 4;
  ASSERT_NO_FATAL_FAILURE(Start(BBAG_MODE_SHOOTER));
  ASSERT_EQ(Work()->state, BBAG_ST_ITEM_PAGE);
  EXPECT_EQ(PaletteFade_GetActiveMask(fade_), 0u) << "the page waited for the fade";
  for (u32 i = 0; i < 3; i++) {
    ASSERT_NE(Work()->actors[i], nullptr);
    EXPECT_TRUE(ClActor_IsVisible(Work()->actors[i])) << i;
  }
  EXPECT_FALSE(ClActor_IsVisible(Work()->actors[3]));
  // The energy gauge: 3 left, 4 reserved.
  const u16 energy[8] = {3, 17, 18, 20, 19, 15, 15, 15};
  for (u32 i = 0; i < 8; i++) {
    ASSERT_NE(Work()->actors[55 + i], nullptr);
    EXPECT_EQ(ClActor_GetSequence(Work()->actors[55 + i]), energy[i]) << i;
  }
  // Slot 0's item costs 10: five full pips, then two empty.
  EXPECT_EQ(ClActor_GetSequence(Work()->actors[7]), 10);
  for (u32 i = 0; i < 7; i++) EXPECT_EQ(ClActor_GetSequence(Work()->actors[8 + i]), i < 5 ? 17 : 15) << i;
  EXPECT_FALSE(ClActor_IsVisible(Work()->actors[4 * 8 + 7])) << "slot 3 is empty";
  // Counts and the pocket's name are not printed: their windows stay blank.
  const u32 bank = Work()->slotBank ? 17 : 5;
  for (u32 w : {bank + 1, 29u}) {
    ASSERT_NE(Work()->windows[w].win, nullptr);
    const QJL_Bitmap *b = BmpWin_GetBitmap(Work()->windows[w].win);
    bool blank = true;
    for (u32 i = 0; i < (u32)b->width * b->height / 2; i++) blank = blank && b->pixels[i] == 0;
    EXPECT_TRUE(blank) << w;
  }
  // Slot buttons hold their palettes on the screen: occupied 4, empty 6.
  for (u32 slot : {0u, 3u}) {
    const u16 *scr = BGWinFrame_GetScreen(Work()->buttons, BBAG_BTN_SLOT0 + slot);
    ASSERT_NE(scr, nullptr);
    EXPECT_EQ(scr[0] >> 12, slot < 3 ? 4 : 6) << slot;
  }
  Touch(kItemBack);
  ASSERT_NO_FATAL_FAILURE(Finish());
  EXPECT_EQ(setup_.pocket, BBAG_BACK_POCKET);
}

} // namespace b_bag_test
