// The shop screen over the kit's stock files and a new game's save: stock
// ids by shop kind, the stock files read within their members, the
// quantity selector's limits, and purchases paid, recorded and put in the
// bag, driven by keys frame by frame.
#include <set>
#include <utility>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "kit_field_fixture.h"

#include "m2/bag_save.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/event_work.h"
#include "m2/field_g3d.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/script_event.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/key_data_save.h"
#include "m2/pass_power.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/scrcmd_shop.h"
#include "m2/script_work.h"
#include "m2/shop_ui.h"
#include "m2/subway_save.h"
#include "m2/text_rnd.h"
#include "m2/trainer_card.h"

namespace shop_ui_test {

using namespace QZ_NS;

class ShopScreenTest : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseKitArchive("a/2/8/2");
    UseKitArchive("a/2/8/3");
    PassPower_Init();
    hid_ = m2test::QuietInput();
    gd_ = GSYS_GetGameData(&sys_);
    SaveControl *save = GameData_GetSaveControl(gd_);
    ui_.heapId = GAMESYS_HEAP;
    ui_.trainerCard = getTrainerCardData_wrapper(save);
    ui_.bag = GameData_GetBag(gd_);
    ui_.records = GameData_GetRecords(gd_);
    ui_.pointsBlock = GameData_GetBSubwayScoreData(gd_);
    ui_.keyData = getKeyDataBlkAddress(save);
  }
  // One frame of the screen with these keys pressed (and typed).
  BOOL Frame(u32 keys = 0) {
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
    const BOOL done = ShopUI_Update(&sys_, &ui_, shop_, shop_);
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    QJL_HIDSetTypedKeys(hid_, 0, 0);
    return done;
  }
  // Each key in one frame, with an idle frame after each; true once the
  // shop ended.
  bool Keys(std::initializer_list<u32> keys) {
    for (u32 k : keys) {
      if (Frame(k)) return true;
      if (Frame()) return true;
    }
    return false;
  }
  u32 &Money() { return ui_.trainerCard->money; }
  u32 InBag(u16 item) { return BagSave_GetItemCountByID(ui_.bag, item); }
  u32 Record(u32 r) { return RecordGet((RecordBlock *)ui_.records, r); }
  ShopScreen *Screen() { return ShopUI_GetScreen(&ui_); }

  QJL_HID *hid_ = nullptr;
  GameData *gd_ = nullptr;
  ShopUIWork ui_{};
  u32 shop_ = 1;
};

TEST_F(ShopScreenTest, StockIdsFollowTheShopKindBadgesAndProgress) {
  KeyDataSave *keys = ui_.keyData;
  struct Case {
    u32 shop, badges, progress, dataId;
  } cases[] = {
      {1, 0, 0, 7},    {60, 0, 0, 66},   // fixed marts: their id + 6
      {255, 2, 0, 7},  {255, 3, 0, 8},   {255, 40, 0, 8},  // badges past 8 read as 8
      {239, 0, 0, 7},  {239, 0, 4, 7},   // below every threshold: level 0
      {239, 0, 10, 8}, {239, 0, 60, 12}, {247, 0, 50, 11},
      {241, 0, 50, 6},  // a special mart with no header row
  };
  for (const Case &c : cases) {
    // 239-242 read the progress of kind 1, 247-250 of kind 0.
    KeyDataSave_SetProgress(keys, c.progress, c.shop < 247 ? 1 : 0);
    KeyDataSave_SetProgress(keys, 0, c.shop < 247 ? 0 : 1);
    EXPECT_EQ(ShopUI_GetStockDataId(c.shop, c.badges, keys), c.dataId) << c.shop << " " << c.progress;
  }
}

TEST_F(ShopScreenTest, StockFilesAreReadWithinTheirMembersAndAt45) {
  ShopScreen s{};
  ASSERT_EQ(ShopUI_LoadMartStock(&s, 7, GAMESYS_HEAP), 3u);
  EXPECT_EQ(s.listKind, SHOP_LIST_GOODS);
  const u16 goods[] = {4, 17, 28};
  for (u32 i = 0; i < 3; i++) {
    EXPECT_EQ(s.stock[i].id, goods[i]);
    EXPECT_EQ(s.stock[i].price, goods[i] * 10) << "the kit's price is the item times ten";
  }
  ShopScreen m{};
  EXPECT_EQ(ShopUI_LoadMartStock(&m, 8, GAMESYS_HEAP), 2u);
  EXPECT_EQ(m.listKind, SHOP_LIST_MACHINES);

  ShopScreen big{};
  EXPECT_EQ(ShopUI_LoadMartStock(&big, 9, GAMESYS_HEAP), 45u) << "50 claimed";
  EXPECT_EQ(big.stock[44].id, 74);
  ShopScreen shortList{};
  EXPECT_EQ(ShopUI_LoadMartStock(&shortList, 10, GAMESYS_HEAP), 2u) << "5 counted over a member of 2";
  ShopScreen none{};
  EXPECT_EQ(ShopUI_LoadMartStock(&none, 200, GAMESYS_HEAP), 0u);
}

TEST_F(ShopScreenTest, TheQuantityStaysWithinBalance99AndTheBag) {
  struct Case {
    u32 balance, price, limit, inBag, max;
  } cases[] = {
      {1000, 40, 999, 0, 25},   {100000, 40, 999, 0, 99}, {100000, 40, 999, 950, 49},
      {100000, 40, 999, 999, 0}, {5, 0, 999, 0, 99},      {5, 0, 999, 990, 9},  // a price of 0
      {79, 40, 999, 0, 1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ShopUI_CalcMaxQuantity(c.balance, c.price, c.limit, c.inBag), c.max) << c.balance << "/" << c.price;

  struct Step {
    s16 from;
    u32 max, keys;
    s16 to;
  } steps[] = {
      {1, 20, KEY_DOWN, 20},  {20, 20, KEY_UP, 1},      {99, 99, KEY_UP, 1},   {7, 20, KEY_UP, 8},
      {15, 20, KEY_RIGHT, 20}, {5, 20, KEY_RIGHT, 15},  {5, 20, KEY_LEFT, 1},  {15, 20, KEY_LEFT, 5},
      {5, 20, KEY_UP | KEY_DOWN, 6},  // only the first key counts
      {5, 20, KEY_A, 5},
  };
  for (const Step &s : steps) EXPECT_EQ(ShopUI_StepQuantity(s.from, s.max, s.keys), s.to) << s.from << " " << s.keys;
}

// Eleven of item 4 at 40: the right key's ten and one more, paid, recorded
// and bagged, with the one bonus item 12 for ten or more.
TEST_F(ShopScreenTest, BuyingElevenPaysRecordsAndGivesOneBonus) {
  Money() = 1000;
  const u16 blocks = QJL_HeapGetAllocationCount(GAMESYS_HEAP);
  const u32 bought = Record(21), spent = Record(22), bonus = Record(31);
  EXPECT_FALSE(Frame());  // the opening
  EXPECT_EQ(Screen()->count, 3u);
  m2test::gSounds.clear();
  EXPECT_FALSE(Keys({KEY_A}));  // item 4: how many?
  EXPECT_EQ(Screen()->message, 4u);
  EXPECT_EQ(Screen()->maxQuantity, 25u);
  EXPECT_FALSE(Keys({KEY_A, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_DOWN}));  // 11, 12, 11, 10
  EXPECT_FALSE(Keys({KEY_UP}));
  EXPECT_EQ(Screen()->quantity, 11);
  EXPECT_FALSE(Keys({KEY_A, KEY_A}));  // the quantity, then yes
  EXPECT_EQ(Money(), 1000u - 440u);
  EXPECT_EQ(InBag(4), 11u);
  EXPECT_EQ(Screen()->message, 9u);
  EXPECT_FALSE(Keys({KEY_A}));  // the bonus
  EXPECT_EQ(Screen()->message, 15u);
  EXPECT_EQ(InBag(12), 1u);
  EXPECT_EQ(Record(21), bought + 1);
  EXPECT_EQ(Record(22), spent + 440);
  EXPECT_EQ(Record(31), bonus + 1);
  EXPECT_TRUE(Keys({KEY_A, KEY_B}));
  EXPECT_EQ(ui_.state, 0u) << "ready to open again";
  EXPECT_EQ(QJL_HeapGetAllocationCount(GAMESYS_HEAP), blocks);
  const std::vector<u16> sounds = {1351, 1352, 1352, 1352, 1352, 1352, 1356, 1621, 1351, 1351};
  EXPECT_EQ(m2test::gSounds, sounds);
}

TEST_F(ShopScreenTest, RefusalsLeaveMoneyAndBagAsTheyWere) {
  struct Case {
    u32 money, shop;
    std::initializer_list<u32> keys;
    u16 message;
  } cases[] = {
      {30, 1, {KEY_A}, 3},               // 40 wanted
      {60, 1, {KEY_A, KEY_B}, 5},         // one only: asked at once, then no
      {900, 1, {KEY_A, KEY_B, KEY_B}, 4},  // the quantity left with B
  };
  for (const Case &c : cases) {
    Money() = c.money;
    shop_ = c.shop;
    ASSERT_FALSE(Frame());
    EXPECT_FALSE(Keys(c.keys));
    EXPECT_EQ(Screen()->message, c.message) << c.money;
    EXPECT_EQ(Money(), c.money);
    EXPECT_EQ(InBag(4), 0u);
    ui_.state = 0;  // the next case opens the shop anew
  }
}

TEST_F(ShopScreenTest, AMachineListSellsOneAtATime) {
  Money() = 100000;
  shop_ = 2;
  ASSERT_FALSE(Frame());
  EXPECT_EQ(Screen()->listKind, SHOP_LIST_MACHINES);
  EXPECT_FALSE(Keys({KEY_A, KEY_A}));  // asked for one, yes
  EXPECT_EQ(InBag(328), 1u);
  EXPECT_EQ(Money(), 100000u - 3280u);
  EXPECT_FALSE(Keys({KEY_A, KEY_A, KEY_A}));  // a second one: no room
  EXPECT_EQ(Screen()->message, 10u);
  EXPECT_EQ(Money(), 100000u - 3280u);
}

// Battle points pay for prizes, unreduced by the bargain; the lesson
// bought from tutor 1 hands over its move and price and takes no shards.
TEST_F(ShopScreenTest, PrizesTakePointsAndALessonIsHandedOver) {
  BSubwayScoreData *score = (BSubwayScoreData *)ui_.pointsBlock;
  BSubwayScoreData_AddBattlePoints(score, 25);
  shop_ = 254;
  ASSERT_FALSE(Frame());
  EXPECT_EQ(Screen()->currency, SHOP_CURRENCY_POINTS);
  EXPECT_FALSE(Keys({KEY_A, KEY_A, KEY_UP, KEY_A, KEY_A}));  // two at 10
  EXPECT_EQ(BSubwayScoreData_GetBattlePoints(score), 5u);
  EXPECT_EQ(InBag(4), 2u);
  EXPECT_TRUE(Keys({KEY_A, 0, KEY_B}));

  BagSave_AddItem(ui_.bag, 73, 3);
  shop_ = 245;
  ui_.tutorIndex = 1;
  ASSERT_FALSE(Frame());
  EXPECT_EQ(Screen()->listKind, SHOP_LIST_MOVES);
  EXPECT_EQ(Screen()->stock[0].id, 7) << "placed at its list position";
  EXPECT_EQ(Screen()->tutorRow[0], 1);
  EXPECT_FALSE(Keys({KEY_DOWN, KEY_A}));  // lesson 5 at 4: too few shards
  EXPECT_EQ(Screen()->message, 32u);
  EXPECT_EQ(ui_.handOver, 0u);
  EXPECT_FALSE(Keys({KEY_A, KEY_UP, KEY_A}));
  EXPECT_TRUE(Keys({KEY_A, KEY_A, 0}));  // yes, then the clerk's word
  EXPECT_EQ(ui_.handOver, 1u);
  EXPECT_EQ(ui_.lesson, 7);
  EXPECT_EQ(ui_.price, 2u);
  EXPECT_EQ(InBag(73), 3u);
}

TEST_F(ShopScreenTest, AShopWithNothingToSellClosesAtOnce) {
  for (u32 shop : {60u, 253u, 243u}) {
    shop_ = shop;
    ui_.tutorIndex = 3;
    EXPECT_TRUE(Frame()) << shop;
  }
}

// Through the running field: the kit's script 2014 opens mart 1, the
// camera glides over the counter, one of item 17 is bought at 170 and the
// script goes on once the shop was left.
class FieldShop : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/0/0/2", "a/0/0/3", "a/0/5/6", "a/0/2/4", "a/2/8/2", "a/2/8/3", "a/0/5/3",
                          "a/0/2/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    Open(0, 4, 4);
    // The field's 2D set-up, as a transition's fade-in makes it.
    FieldG2D_Prepare3DSurface(field_);
    // The text renderer, as the boot makes it.
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    PassPower_Init();
  }
  void TearDown() override {
    if (GameEvent *ev = GSYS_GetNowEvent(&sys_)) {
      GSYS_SetNowEvent(&sys_, nullptr);
      GameEvent_Free(ev);
    }
    KitFieldTest::TearDown();
  }
  // Runs the script until its shop screen has opened and drawn (the camera
  // glides over the counter first); null when it never opened.
  ShopWork *OpenShop(u32 script) {
    GameEvent *ev = EventScriptCall_Create(&sys_, script, nullptr);
    if (!ev) return nullptr;
    GSYS_SetNowEvent(&sys_, ev);
    ShopWork *shop = nullptr;
    for (int f = 0; f < 60 && !(shop && shop->ui.state); f++) {
      FieldFrame(0);
      shop = *(ShopWork **)ScriptWork_GetUserHeapPtr(EventScriptCall_GetWork(ev));
    }
    if (!shop) return nullptr;
    for (int f = 0; f < 10; f++) FieldFrame(0);
    return shop;
  }
  // One field frame with these keys pressed; true once the event ended.
  bool FieldFrame(u32 keys) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    Field_CallRoutines(&sys_, field_);
    return GSYS_GetNowEvent(&sys_) && GSYS_UpdateEvents_game(&sys_);
  }
};

// Whether any pixel of the window's bitmap is other than its back colour.
bool Drawn(BmpWin *w) {
  if (!w) return false;
  const QJL_Bitmap *b = BmpWin_GetBitmap(w);
  const u32 bytes = (u32)b->width * b->height / 2;
  for (u32 i = 0; i < bytes; i++)
    if (b->pixels[i] != 0xFF) return true;
  return false;
}

TEST_F(FieldShop, AScriptOpensTheMartAndOneGoodIsBought) {
  GameData *gd = GSYS_GetGameData(&sys_);
  TrainerGameInfo *card = getTrainerCardData_wrapper(GameData_GetSaveControl(gd));
  card->money = 1000;
  u16 *done = EventWork_GetWkPtr(GameData_GetEventWork(gd), 0x4022);
  *done = 0;
  ShopWork *shop = OpenShop(2014);
  ASSERT_NE(shop, nullptr) << "the shop screen runs";
  ShopUIWork *ui = &shop->ui;
  ShopScreen *screen = ShopUI_GetScreen(ui);
  ASSERT_NE(screen->draw, nullptr) << "drawn on the field's layers";
  // The list of the three goods and the quit row is printed, with the
  // money, the cursor and the first good's icon.
  BmpMenuList *list = ShopUI_GetList(ui);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->header.count, 4u);
  EXPECT_TRUE(Drawn(ShopUI_GetWindow(ui, SHOP_WIN_LIST)));
  EXPECT_TRUE(Drawn(ShopUI_GetWindow(ui, SHOP_WIN_CURRENCY)));
  EXPECT_TRUE(Drawn(ShopUI_GetWindow(ui, SHOP_WIN_TITLE)));
  ASSERT_NE(ShopUI_GetActor(ui, SHOP_ACT_CURSOR), nullptr);
  EXPECT_EQ(ShopUI_GetIconItem(ui), 4u);
  // Down to item 17: the cursor moves a row and the icon follows.
  for (int f = 0; f < 11; f++) FieldFrame(f == 0 ? (u32)KEY_DOWN : 0u);
  EXPECT_EQ(screen->cursor, 1u);
  EXPECT_EQ(ShopUI_GetIconItem(ui), 17u);
  s16 x, y;
  ClActor_GetPos(ShopUI_GetActor(ui, SHOP_ACT_CURSOR), &x, &y);
  EXPECT_EQ(y, 22 + 16);
  // A: "how many" prints and stops; A: the selector with its window; A for
  // one: the question and the yes/no; A for yes; A past "bought"; B leaves.
  struct Step {
    u32 key;
    u8 state;
  };
  const Step steps[] = {{KEY_A, 12}, {KEY_A, 3}, {KEY_A, 7}, {KEY_A, 12}, {KEY_A, 1}, {KEY_B, 0}};
  bool ended = false;
  for (const Step &st : steps) {
    for (int f = 0; f < 31 && !ended; f++) ended = FieldFrame(f == 0 ? st.key : 0);
    if (ended) break;
    EXPECT_EQ(screen->state, st.state) << "after key " << st.key;
    if (st.state == 3) {
      EXPECT_TRUE(Drawn(ShopUI_GetWindow(ui, SHOP_WIN_QUANTITY)));
    }
    if (st.state == 7) {
      EXPECT_NE(ShopUI_GetYesNo(ui), nullptr);
    }
    if (st.state == 12) {
      EXPECT_TRUE(Drawn(ShopUI_GetWindow(ui, SHOP_WIN_MESSAGE)));
    }
    if (st.state == 1 && st.key != KEY_B) {
      EXPECT_EQ(card->money, 830u) << "paid before the shop is left";
    }
  }
  for (int f = 0; f < 40 && !ended; f++) ended = FieldFrame(0);
  ASSERT_TRUE(ended);
  EXPECT_EQ(QJL_BGSysGetBGPriority(2), 0u) << "layer 2 handed back";
  EXPECT_EQ(*done, 1);
  EXPECT_EQ(card->money, 830u);
  EXPECT_EQ(BagSave_GetItemCountByID(GameData_GetBag(gd), 17), 1u);
  EXPECT_EQ(BagSave_GetItemCountByID(GameData_GetBag(gd), 4), 0u);
}

// The kit's script 2020 opens mart 7, nine goods and the quit row on seven
// lines: only the down arrow shows at the top; once the cursor has taken
// the list past its first rows both show; at the last row only the up one.
TEST_F(FieldShop, TheScrollArrowsShowWhereTheListHasRowsOutOfSight) {
  ShopWork *shop = OpenShop(2020);
  ASSERT_NE(shop, nullptr) << "the shop screen runs";
  ShopUIWork *ui = &shop->ui;
  ASSERT_NE(ShopUI_GetList(ui), nullptr);
  ASSERT_EQ(ShopUI_GetList(ui)->header.count, 10u);
  ClActor *up = ShopUI_GetActor(ui, SHOP_ACT_ARROW_UP), *down = ShopUI_GetActor(ui, SHOP_ACT_ARROW_DOWN);
  ASSERT_NE(up, nullptr);
  ASSERT_NE(down, nullptr);
  auto shown = [&] { return std::make_pair((bool)ClActor_IsVisible(up), (bool)ClActor_IsVisible(down)); };
  EXPECT_EQ(shown(), std::make_pair(false, true));
  EXPECT_FALSE(ClActor_IsVisible(ShopUI_GetActor(ui, SHOP_ACT_QUANTITY)));
  // Down row by row to the quit row: at every step the up arrow shows once
  // the list has scrolled, the down one until its last row is in sight.
  u16 scroll = 0, cursor = 0;
  std::set<u16> scrolls;
  for (int k = 0; k < 9; k++) {
    for (int f = 0; f < 11; f++) FieldFrame(f == 0 ? (u32)KEY_DOWN : 0u);
    BmpMenuList_GetPos(ShopUI_GetList(ui), &scroll, &cursor);
    scrolls.insert(scroll);
    EXPECT_EQ(shown(), std::make_pair(scroll > 0, scroll < 3)) << "row " << k + 1 << " scroll " << scroll;
  }
  EXPECT_EQ(scroll + cursor, 9) << "the quit row";
  EXPECT_EQ(scrolls, (std::set<u16>{0, 1, 2, 3})) << "every scroll position passed";
  // Back to the top: only the down arrow again.
  for (int k = 0; k < 9; k++)
    for (int f = 0; f < 11; f++) FieldFrame(f == 0 ? (u32)KEY_UP : 0u);
  EXPECT_EQ(shown(), std::make_pair(false, true));
  bool ended = false;
  for (int f = 0; f < 60 && !ended; f++) ended = FieldFrame(f == 0 ? (u32)KEY_B : 0u);
  EXPECT_TRUE(ended) << "B leaves the shop";
}

} // namespace shop_ui_test
