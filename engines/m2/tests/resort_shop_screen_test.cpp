// The avenue shop's screen through the running field: a clerk of the kit's
// inner layout (zone 492) runs the kit's shop script, the opening command
// builds the shop over the script machine, and scripted keys buy, are
// refused and leave; then the list callbacks and the move arrow on the
// screen the shop built.
#include <filesystem>
#include <functional>
#include <vector>

#include "gym_zone_fixture.h"

#include "m2/bag_save.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/dide_dovuvi.h"
#include "m2/field_g3d.h"
#include "m2/field_script.h"
#include "m2/key.h"
#include "m2/print_stream.h"
#include "m2/resort.h"
#include "m2/resort_field.h"
#include "m2/resort_shop.h"
#include "m2/resort_sys.h"
#include "m2/scrcmd_resort.h"
#include "m2/script_event.h"
#include "m2/script_supervisor.h"
#include "m2/script_work.h"
#include "m2/text_rnd.h"
#include "m2/trainer_card.h"
#include "m2/vm.h"
#include "m2/win_frame.h"

namespace resort_shop_screen_test {

using namespace QZ_NS;

constexpr u32 kInner = 492, kShopScript = 2018, kOrderScript = 2019, kShopRow = 71;
constexpr u16 kShopEndWork = 0x4039;  // the kit's shop script sets it past the shop
constexpr u16 kCheapItem = 17, kDearItem = 4;

class AvenueShopScreen : public m2test::GymZone {
 protected:
  void SetUp() override {
    GymZone::SetUp();
    for (const char *a : {"a/2/4/4", "a/0/0/2", "a/0/0/3", "a/0/2/3", "a/0/0/5", "a/0/5/3", "a/0/2/5", "a/0/2/4", "a/0/3/1",
                          "a/0/4/7", "a/0/4/8"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    // Occupant 0 keeps shop row 71 at slot 0 of the inner layout.
    DideDovuviSave *block = SaveControl_GetDideDovuvi(GameData_GetSaveControl(Gd()));
    clerk_ = DideDovuviOccupants_GetPerson(getAddressOfBeginningOfOccupants(block), 0);
    clerk_->profile.name[0] = 'C';
    clerk_->profile.name[1] = 0xFFFF;
    clerk_->profile.version = DIDE_VERSION_M2_A;
    DideDovuviPerson_SetParam(clerk_, 0, 0);
    DideDovuviPerson_SetParam(clerk_, 1, 2);
    DideDovuviShop_SetField(DideDovuviPerson_GetShop(clerk_), 0, kShopRow);
    DideDovuviInfo_SetParam(DideDovuvi_GetInfo(block), 2, 11);  // rank 11: 10 % off
    DideDovuviInfo_SetParam(DideDovuvi_GetInfo(block), 7, 0);   // the avenue open
    status_ = getTrainerGameInfoAddress(GameData_GetSaveControl(Gd()));
    addCashToTotal(status_, 5000);
    bag_ = GameData_GetBag(Gd());
  }
  GameData *Gd() { return GSYS_GetGameData(&sys_); }
  // One field frame with these keys down, then field frames with none.
  void Press(u32 keys, int after = 4) {
    m2test::HoldKeys(keys);
    Frames(1);
    m2test::HoldKeys(0);
    Frames(after);
  }
  // Field frames until the shop's work reaches a step; false past the limit.
  bool UntilStep(u8 step, int limit = 120) {
    for (int i = 0; i < limit; i++) {
      if (Shop() && Shop()->runStep == RESORT_SHOP_RUNNING && Shop()->work.step == step) return true;
      Frames(1);
    }
    return false;
  }
  ResortShop *Shop() { return work_ ? (ResortShop *)ScriptWork_GetUserHeap(work_) : nullptr; }
  // The clerk's script runs to its key wait; the shop opens there over it.
  ResortShopWork *Open(Field *field, u32 script = kShopScript) {
    ResortPeople *people = ResortField0_GetPeople(field);
    ResortPerson *clerk = people ? ResortPeople_FindByDideDovuviPerson(people, clerk_) : nullptr;
    EXPECT_NE(clerk, nullptr);
    if (!clerk) return nullptr;
    event_ = EventScriptCall_Create(&sys_, script, ResortPerson_GetActor(clerk));
    GSYS_SetNowEvent(&sys_, event_);
    Frames(2);
    work_ = EventScriptCall_GetWork(event_);
    VM *vm = FieldScriptSupervisor_GetVM(ScriptWork_GetSupervisor(work_), 0);
    EXPECT_NE(vm, nullptr);
    if (!vm || !vm->nativeCallback) return nullptr;  // not at the key wait
    EXPECT_EQ(Scrcmd_ResortShop_Open(vm, vm->env), SCRCMD_WAIT);
    EXPECT_TRUE(UntilStep(0)) << "faded in with the list up";
    Frames(4);  // the list's opening wait
    return Shop() ? &Shop()->work : nullptr;
  }
  bool Drawn(BmpWin *w) {
    if (!w) return false;
    const QJL_Bitmap *b = BmpWin_GetBitmap(w);
    const u32 bytes = (u32)b->width * b->height / 2;
    for (u32 i = 0; i < bytes; i++)
      if (b->pixels[i] != 0) return true;
    return false;
  }
  u16 ShopWork() { return Wk(kShopEndWork); }

  DideDovuviPerson *clerk_ = nullptr;
  TrainerGameInfo *status_ = nullptr;
  BagSaveData *bag_ = nullptr;
  GameEvent *event_ = nullptr;
  ScriptWork *work_ = nullptr;
};

TEST_F(AvenueShopScreen, AClerksShopSellsAnItemRefusesWhatCostsTooMuchAndLeavesOnB) {
  Field *field = EnterZone(kInner, 15, 12);
  ASSERT_NE(field, nullptr);
  FieldG2D_Prepare3DSurface(field);  // the 2D surface a fade-in makes
  const u32 before = QJL_HeapGetAllocationCount(RESORT_SHOP_HEAP);
  ResortShopWork *w = Open(field);
  ASSERT_NE(w, nullptr);
  // The two goods at their discounted prices and the back row, the money,
  // the cursor at the first row and the first good's icon.
  ASSERT_EQ(w->entryCount, 2);
  EXPECT_EQ(w->entries[0].price, 900u);
  EXPECT_EQ(w->entries[1].price, 18000u);
  ASSERT_NE(w->menuList, nullptr);
  EXPECT_EQ(BmpMenuList_GetParam(w->menuList, 2), 3);
  EXPECT_TRUE(w->listShown);
  EXPECT_TRUE(Drawn(w->windows[2])) << "the rows and their prices";
  EXPECT_TRUE(Drawn(w->windows[1])) << "the money";
  ClActor *cursor = w->sprites[RESORT_SHOP_SPRITE_CURSOR];
  ASSERT_NE(cursor, nullptr);
  s16 x, y;
  ClActor_GetPos(cursor, &x, &y);
  EXPECT_EQ(x, 172);
  EXPECT_EQ(y, 22);
  ASSERT_NE(w->sprites[RESORT_SHOP_SPRITE_ICON], nullptr);
  EXPECT_TRUE(ClActor_IsVisible(w->sprites[RESORT_SHOP_SPRITE_ICON]));
  EXPECT_FALSE(ClActor_IsVisible(w->sprites[RESORT_SHOP_SPRITE_ARROW]));

  // A: the question, then the yes/no with the bag count; A: yes; the
  // clerk's line waits for a key, then the list is back.
  Press(KEY_A, 30);
  ASSERT_TRUE(UntilStep(5)) << "asked";
  EXPECT_NE(w->dialog, nullptr);
  EXPECT_TRUE(Drawn(w->windows[3])) << "the bag count";
  Press(KEY_A, 30);
  EXPECT_EQ(w->dialog, nullptr);
  EXPECT_EQ(getCash(status_), 4100u);
  EXPECT_EQ(BagSave_GetItemCountByID(bag_, kCheapItem), 2u);
  EXPECT_TRUE(DideDovuviShop_GetFlag(DideDovuviPerson_GetShop(clerk_), 4 - 4)) << "goods position 0 bought";
  EXPECT_EQ(w->step, 8) << "the line waits for its key";
  Press(KEY_A);
  ASSERT_TRUE(UntilStep(0));

  // Down to the dear good: refused, nothing paid, back at the list.
  Press(KEY_DOWN);
  ClActor_GetPos(cursor, &x, &y);
  EXPECT_EQ(y, 22 + 16);
  Press(KEY_A, 30);
  EXPECT_EQ(w->step, 8);
  EXPECT_EQ(w->afterMessage, 2) << "not enough money goes back to the list";
  Press(KEY_A);
  ASSERT_TRUE(UntilStep(0));
  EXPECT_EQ(getCash(status_), 4100u);
  EXPECT_EQ(BagSave_GetItemCountByID(bag_, kDearItem), 0u);

  // B: nothing chosen, the shop fades out and the script goes on.
  Press(KEY_B);
  for (int i = 0; i < 120 && GSYS_CheckNowEvent(&sys_); i++) Frames(1);
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the script ended";
  EXPECT_EQ(ShopWork(), 1) << "it went on past the shop";
  EXPECT_EQ(QJL_HeapGetAllocationCount(RESORT_SHOP_HEAP), before) << "the screen left nothing";
  Leave(field);
}

}  // namespace resort_shop_screen_test

namespace resort_shop_screen_test {

// Whether any pixel of the window's bitmap is set, and a copy of its bytes.
std::vector<u8> Pixels(BmpWin *w) {
  const QJL_Bitmap *b = BmpWin_GetBitmap(w);
  return std::vector<u8>(b->pixels, b->pixels + (u32)b->width * b->height / 2);
}

TEST_F(AvenueShopScreen, TheBackRowHidesTheIconAndBoughtGoodsShowTheirMarkInsteadOfAPrice) {
  Field *field = EnterZone(kInner, 15, 12);
  ASSERT_NE(field, nullptr);
  FieldG2D_Prepare3DSurface(field);
  ResortShopWork *w = Open(field);
  ASSERT_NE(w, nullptr);
  ClActor *icon = w->sprites[RESORT_SHOP_SPRITE_ICON];
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(ClActor_IsVisible(icon));
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  EXPECT_FALSE(ClActor_IsVisible(icon)) << "the back row";
  EXPECT_FALSE(Drawn(w->windows[5])) << "no description";
  Press(KEY_UP);
  EXPECT_TRUE(ClActor_IsVisible(icon)) << "item 4's icon";

  // A row's price against the window's right edge at once in the first
  // line, through the print queue below it; the back row prints nothing.
  BmpWin *list = w->windows[2];
  DideDovuviShop *shop = DideDovuviPerson_GetShop(clerk_);
  auto printed = [&](s32 row, BOOL bought) {
    DideDovuviShop_SetFlag(shop, 0, bought);
    QJL_BitmapFill(BmpWin_GetBitmap(list), 0);
    ResortShop_PrintPrice(w->menuList, row, 0);
    return Pixels(list);
  };
  const std::vector<u8> blank = (QJL_BitmapFill(BmpWin_GetBitmap(list), 0), Pixels(list));
  const std::vector<u8> price = printed(0, FALSE), sold = printed(0, TRUE);
  EXPECT_NE(price, blank);
  EXPECT_NE(sold, blank);
  EXPECT_NE(sold, price) << "the bought mark, not the price";
  EXPECT_EQ(printed((s32)RESORT_SHOP_BACK, FALSE), blank);
  QJL_BitmapFill(BmpWin_GetBitmap(list), 0);
  w->printWindow.pending = FALSE;
  ResortShop_PrintPrice(w->menuList, 1, 24);
  EXPECT_TRUE(w->printWindow.pending) << "through the queue, flushed once it is done";
  Frames(4);
  EXPECT_NE(Pixels(list), blank);
  EXPECT_FALSE(w->printWindow.pending);
  DideDovuviShop_SetFlag(shop, 0, FALSE);
  Press(KEY_B);
  for (int i = 0; i < 120 && GSYS_CheckNowEvent(&sys_); i++) Frames(1);
  Leave(field);
}

TEST_F(AvenueShopScreen, TheMoveArrowFollowsThePickedRowJustPastTheVisibleRows) {
  Field *field = EnterZone(kInner, 15, 12);
  ASSERT_NE(field, nullptr);
  FieldG2D_Prepare3DSurface(field);
  ResortShopWork *w = Open(field);
  ASSERT_NE(w, nullptr);
  ClActor *arrow = w->sprites[RESORT_SHOP_SPRITE_ARROW];
  ASSERT_NE(arrow, nullptr);
  ASSERT_EQ(BmpMenuList_GetParam(w->menuList, 9), 16) << "rows 16 dots apart";
  struct Case {
    u16 firstScroll, firstRow, scroll;
    s16 y;
    bool shown;
    u16 animation;
  } cases[] = {
      {0, 3, 0, 22 + 48, true, 1}, {0, 0, 1, 6, true, 3},    {0, 0, 2, -10, false, 3},
      {7, 0, 0, 134, true, 2},     {10, 0, 0, 182, true, 1}, {11, 0, 0, 198, false, 1},
  };
  w->moving = 1;
  for (const Case &c : cases) {
    w->firstScroll = c.firstScroll;
    w->firstCursorRow = c.firstRow;
    w->menuList->scroll = c.scroll;
    ResortShop_UpdateMoveArrow(w);
    s16 x, y;
    ClActor_GetPos(arrow, &x, &y);
    EXPECT_EQ(y, c.y) << c.firstScroll << "/" << c.scroll;
    EXPECT_EQ(x, 172);
    EXPECT_EQ(ClActor_IsVisible(arrow) != 0, c.shown) << c.y;
    if (c.shown) {
      EXPECT_EQ(ClActor_GetSequence(arrow), c.animation) << c.y;
    }
  }
  w->moving = 0;
  w->menuList->scroll = 0;
  ResortShop_UpdateMoveArrow(w);
  EXPECT_FALSE(ClActor_IsVisible(arrow)) << "hidden when not moving";
  Press(KEY_B);
  for (int i = 0; i < 120 && GSYS_CheckNowEvent(&sys_); i++) Frames(1);
  Leave(field);
}

// A message waiting for its key: with a key cursor A or B goes on, without
// one (the reordering's introduction) any direction button too.
TEST_F(AvenueShopScreen, AMessageWithoutAKeyCursorGoesOnWithADirection) {
  Field *field = EnterZone(kInner, 15, 12);
  ASSERT_NE(field, nullptr);
  FieldG2D_Prepare3DSurface(field);
  ResortShopWork *w = Open(field);
  ASSERT_NE(w, nullptr);
  struct Case {
    bool keyCursor;
    u32 key;
    bool goesOn;
  } cases[] = {{true, KEY_DOWN, false}, {true, KEY_B, true}, {false, KEY_LEFT, true}, {false, KEY_A, true}};
  for (const Case &c : cases) {
    if (c.keyCursor) ResortShop_PrintMessage(w, 0);
    else ResortShop_PrintMessageNoWait(w, 0);
    EXPECT_EQ(w->keyCursor != nullptr, c.keyCursor);
    w->afterMessage = 2;
    w->step = 8;
    for (int i = 0; i < 60 && PrintStream_GetState(w->printStream) != STREAM_WAITING; i++) Frames(1);
    ASSERT_EQ(PrintStream_GetState(w->printStream), STREAM_WAITING);
    Press(c.key, 8);
    EXPECT_EQ(w->step == 0, c.goesOn) << c.keyCursor << " " << c.key;
    if (!c.goesOn) {
      Press(KEY_A, 8);
      EXPECT_EQ(w->step, 0);
    }
  }
  Press(KEY_B);
  for (int i = 0; i < 120 && GSYS_CheckNowEvent(&sys_); i++) Frames(1);
  Leave(field);
}

// A frame drawn on its own clears and frames the message window; a message
// printed in it keeps what the window holds and still waits for A or B,
// where the plain message clears the window first.
TEST_F(AvenueShopScreen, AMessageInADrawnFrameKeepsTheWindowAndWaitsForItsKey) {
  Field *field = EnterZone(kInner, 15, 12);
  ASSERT_NE(field, nullptr);
  FieldG2D_Prepare3DSurface(field);
  ResortShopWork *w = Open(field);
  ASSERT_NE(w, nullptr);
  BmpWin *win = w->windows[6];
  ASSERT_NE(win, nullptr);
  const u16 *screen = QJL_BGSysIsScrHeapExists(win->bgFrame);
  ASSERT_NE(screen, nullptr);
  const u16 &corner = screen[(win->posY - 1) * 32 + win->posX - 1];
  QJL_Bitmap *b = BmpWin_GetBitmap(win);
  BmpWin_ClearFrame(win, 0);
  QJL_BitmapFill(b, 0);
  ResortShop_DrawMessageFrame(w);
  EXPECT_EQ(corner, 228 | 9 << 12) << "the frame's corner";
  EXPECT_EQ(b->pixels[0], 0xFF) << "filled with colour 15";
  EXPECT_EQ(b->pixels[(u32)b->width * b->height / 2 - 1], 0xFF);
  EXPECT_EQ(w->printStream, nullptr) << "nothing printed yet";
  struct Case {
    bool inFrame;
    u8 keptPixel;
  } cases[] = {{true, 0x12}, {false, 0xFF}};
  for (const Case &c : cases) {
    b->pixels[0] = 0x12;
    if (c.inFrame) ResortShop_PrintMessageInFrame(w, 0);
    else ResortShop_PrintMessage(w, 0);
    EXPECT_EQ(b->pixels[0], c.keptPixel) << c.inFrame;
    EXPECT_NE(w->keyCursor, nullptr) << c.inFrame;
    ASSERT_NE(w->printStream, nullptr);
    w->afterMessage = 2;
    w->step = 8;
    for (int i = 0; i < 60 && PrintStream_GetState(w->printStream) != STREAM_WAITING; i++) Frames(1);
    ASSERT_EQ(PrintStream_GetState(w->printStream), STREAM_WAITING);
    Press(KEY_LEFT, 8);
    EXPECT_EQ(w->step, 8) << "a direction does not go on";
    Press(KEY_A, 8);
    EXPECT_EQ(w->step, 0) << c.inFrame;
  }
  Press(KEY_B);
  for (int i = 0; i < 120 && GSYS_CheckNowEvent(&sys_); i++) Frames(1);
  Leave(field);
}

}  // namespace resort_shop_screen_test

namespace resort_shop_screen_test {

// The occupants' reordering through its script: the introduction goes on
// with a direction, A picks the top row (the arrow marks it), A on the row
// below swaps them, B leaves; each is stored at the place its new row names.
TEST_F(AvenueShopScreen, ReorderingTwoOccupantsByKeysStoresThemSwapped) {
  DideDovuviSave *block = SaveControl_GetDideDovuvi(GameData_GetSaveControl(Gd()));
  DideDovuviPerson *other = DideDovuviOccupants_GetPerson(getAddressOfBeginningOfOccupants(block), 1);
  DideDovuviPerson_SetParam(clerk_, 3, 231);  // the look of a billboard with animations
  *other = *clerk_;
  other->profile.name[0] = 'D';
  DideDovuviPerson_SetParam(other, 0, 1);
  Field *field = EnterZone(kInner, 15, 12);
  ASSERT_NE(field, nullptr);
  FieldG2D_Prepare3DSurface(field);
  ResortShopWork *w = Open(field, kOrderScript);
  ASSERT_NE(w, nullptr);
  auto until = [&](const std::function<bool()> &done) {
    for (int i = 0; i < 120 && !done(); i++) Frames(1);
    return done();
  };
  ASSERT_TRUE(until([&] { return w->printStream && PrintStream_GetState(w->printStream) == STREAM_WAITING; }));
  EXPECT_EQ(w->keyCursor, nullptr) << "the introduction has no key cursor";
  Press(KEY_DOWN);
  ASSERT_TRUE(UntilStep(1)) << "the list";
  ASSERT_EQ(w->entryCount, 2);
  EXPECT_EQ(w->entries[0].index, 1) << "the highest occupant first";
  ASSERT_NE(w->sprites[RESORT_SHOP_SPRITE_ICON], nullptr);
  EXPECT_TRUE(ClActor_IsVisible(w->sprites[RESORT_SHOP_SPRITE_ICON])) << "the person's picture";
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  EXPECT_FALSE(ClActor_IsVisible(w->sprites[RESORT_SHOP_SPRITE_ICON])) << "none on the back row";
  Press(KEY_UP);
  Press(KEY_UP);
  ClActor *arrow = w->sprites[RESORT_SHOP_SPRITE_ARROW];
  ASSERT_NE(arrow, nullptr);
  EXPECT_FALSE(ClActor_IsVisible(arrow));
  Press(KEY_A);
  EXPECT_TRUE(w->moving);
  EXPECT_TRUE(ClActor_IsVisible(arrow));
  s16 x, y;
  ClActor_GetPos(arrow, &x, &y);
  EXPECT_EQ(y, 22);
  Press(KEY_DOWN);
  ClActor_GetPos(arrow, &x, &y);
  EXPECT_EQ(y, 22) << "the arrow stays on the picked row";
  Press(KEY_A);
  EXPECT_FALSE(w->moving);
  EXPECT_FALSE(ClActor_IsVisible(arrow));
  ASSERT_TRUE(until([&] { return w->printStream && PrintStream_GetState(w->printStream) == STREAM_WAITING; }));
  EXPECT_NE(w->keyCursor, nullptr);
  Press(KEY_A);
  ASSERT_TRUE(UntilStep(1));
  EXPECT_EQ(w->entries[0].index, 0) << "swapped";
  Press(KEY_B);
  for (int i = 0; i < 120 && GSYS_CheckNowEvent(&sys_); i++) Frames(1);
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
  EXPECT_EQ(ShopWork(), 1);
  DideDovuviOccupants *occ = getAddressOfBeginningOfOccupants(block);
  EXPECT_EQ(DideDovuviOccupants_GetPerson(occ, 0)->profile.name[0], 'D');
  EXPECT_EQ(DideDovuviOccupants_GetPerson(occ, 1)->profile.name[0], 'C');
  for (u32 i = 0; i < 2; i++)
    EXPECT_EQ(joinAveTextHandler(DideDovuviOccupants_GetPerson(occ, i), 0, nullptr), i) << "slots stay at their places";
  Leave(field);
}

}  // namespace resort_shop_screen_test
