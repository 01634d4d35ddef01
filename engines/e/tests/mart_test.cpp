// Marts on the kit's continued game: the clerk's command opens the mart
// with the stock the badges allow (the capture ball only after its
// tutorial), the mart task runs in the script's place and the script goes
// on after it; prices, refusals, a purchase of ten balls with the bonus,
// and prizes paid in athlete points.
#include "e/bag.h"
#include "e/dozaduvuro_save.h"
#include "e/field_sprite_manager.h"
#include "e/gfx_res_collection.h"
#include "e/field_task.h"
#include "e/font.h"
#include "e/game_stats.h"
#include "e/heap.h"
#include "e/item.h"
#include "e/mart.h"
#include "e/player_data.h"
#include "e/port.h"
#include "e/save_data.h"
#include "e/skabrubel_box.h"
#include "e/sprite_list.h"
#include "e/vars_flags.h"
#include "e_test.h"
#include "kit_mart.h"
#include "script_commands.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace QZ_NS;
using ekit::Script;

namespace e_mart_test {
std::vector<u16> sStock;
u8 sType = 0xFF, sSellMode = 0xFF;
// The open mart's record, while its task runs, and the states it ran.
MartData *sMart = nullptr;
std::vector<u8> sStates;
}
extern "C" BOOL __real__ZN3vaz9Task_MartEPNS_11TaskManagerE(TaskManager *);
extern "C" BOOL __wrap__ZN3vaz9Task_MartEPNS_11TaskManagerE(TaskManager *task) {
  auto *mart = static_cast<MartData *>(TaskManager_GetEnvironment(task));
  e_mart_test::sStock.assign(mart->items, mart->items + mart->itemCount);
  e_mart_test::sType = mart->type, e_mart_test::sSellMode = mart->sellMode;
  e_mart_test::sMart = mart;
  if (e_mart_test::sStates.empty() || e_mart_test::sStates.back() != mart->state) e_mart_test::sStates.push_back(mart->state);
  const BOOL closed = __real__ZN3vaz9Task_MartEPNS_11TaskManagerE(task);
  if (closed) e_mart_test::sMart = nullptr;
  return closed;
}

namespace e_mart_test {

constexpr u16 kA = 0x4080;
constexpr u32 kStartUpHeap = 3;

// The mart task's states the cases wait for.
enum : u8 { BUY_PAGE = 3, QUANTITY_PAGE = 7, YES_NO = 11, AFTER_PURCHASE = 13, REFUSED = 14, BONUS = 15 };

class Marts : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    // The mart's sprites, background, item icons and texts.
    etest::CopyKitArchives({ekit::kSpriteListArchive, ekit::kGfxArchive, ekit::kMartBgArchive, ekit::kItemGfxArchive,
                            ekit::kMessageArchive, ekit::kFontArchive});
    // The start-up found no font archive: the menu font is read again.
    FontID_Release(0);
    FontID_Alloc(0, kStartUpHeap);
  }
  // Passes until the open mart is in `state`, at most `cap`.
  static bool UntilMart(u8 state, u32 cap = 60) {
    for (u32 i = 0; i < cap; i++) {
      if (sMart && sMart->state == state) return true;
      MainLoopPass();
    }
    return sMart && sMart->state == state;
  }
  // One pass with `keys` newly pressed, then one with them let go.
  static void Key(u32 keys) {
    etest::Press(keys);
    MainLoopPass();
    etest::Press(0);
    MainLoopPass();
  }
  // The lower screen's touch, as its mart buttons report it.
  static void Touch(s32 button) {
    sMart->touchInput = button;
    MainLoopPass();
  }
  // The clerk's mart open on its buy page with `badges` and the tutorial.
  void OpenClerksMart(u32 badges, bool tutorial = true, u32 money = 100000) {
    Badges(badges);
    VarsFlags *flags = Save_VarsFlags_Get(fs_->saveData);
    if (tutorial) SetScriptFlag(flags, FLAG_WATCHED_CATCHING_TUTORIAL);
    else ClearScriptFlag(flags, FLAG_WATCHED_CATCHING_TUTORIAL);
    PlayerProfile_SetMoney(Save_PlayerData_GetProfile(fs_->saveData), money);
    SetVar(kA, 0);
    ASSERT_NO_FATAL_FAILURE(Start(Script().Cmd("MartBuy", {0}).Cmd("SetVar", {kA, 1}).Cmd("End")));
    ASSERT_TRUE(UntilMart(BUY_PAGE)) << "the buy page never came";
    // Made when the lower screen's mart buttons start, also right after
    // another mart closed.
    ASSERT_NE(sMart->spriteManager, nullptr);
  }
  // B on the buy page closes the mart and the script goes on.
  void CloseWithB() {
    ASSERT_TRUE(UntilMart(BUY_PAGE));
    Key(PAD_BUTTON_B);
    ASSERT_TRUE(UntilIdle(60)) << "the mart never closed";
    EXPECT_EQ(sMart, nullptr);
    EXPECT_EQ(Var(kA), 1) << "the script goes on after the mart";
  }
  // Pixels of the description window in its text colour.
  static u32 DescriptionPixels() {
    const Window &w = sMart->windows[1];
    if (!w.pixelBuffer) return 0;
    const u8 *p = static_cast<const u8 *>(w.pixelBuffer);
    u32 n = 0;
    for (u32 i = 0; i < (u32)w.width * w.height * 32; i++) n += (p[i] & 0xF) == 15 || (p[i] >> 4) == 15;
    return n;
  }
  static bool Shown(u32 sprite) {
    auto *s = static_cast<Sprite *>(sMart->sprites[sprite]);
    return s && Sprite_GetDrawFlag(s);
  }
  void Badges(u32 n) {
    PlayerProfile *p = Save_PlayerData_GetProfile(fs_->saveData);
    p->badges = (u8)((1u << (n > 8 ? 8 : n)) - 1), p->badges2 = (u8)(n > 8 ? (1u << (n - 8)) - 1 : 0);
  }
  // A general mart's record on the running game's save.
  MartData Record() {
    MartData m = {};
    SaveData *save = fs_->saveData;
    m.profile = Save_PlayerData_GetProfile(save);
    m.inventory = Save_Bag_Get(save);
    m.gameStats = Save_GameStats_Get(save);
    m.varsFlags = Save_VarsFlags_Get(save);
    m.type = MART_GENERAL;
    m.countPurchases = 1;
    return m;
  }
};

TEST_F(Marts, TheClerksMartOffersWhatTheBadgesAllow) {
  const struct {
    u32 badges;
    bool tutorial;
    std::vector<u16> stock;
  } cases[] = {
      {0, true, {4, ekit::kFreeItem}},
      {0, false, {ekit::kFreeItem}},   // the ball waits for its tutorial
      {2, true, {4, 17, ekit::kFreeItem}},
      {8, true, {4, 17, ekit::kFreeItem, 20, 21, 22, 23}},
      {16, true, {4, 17, ekit::kFreeItem, 20, 21, 22, 23}}, // 8 or more: level 6
  };
  VarsFlags *flags = Save_VarsFlags_Get(fs_->saveData);
  for (const auto &c : cases) {
    Badges(c.badges);
    if (c.tutorial) SetScriptFlag(flags, FLAG_WATCHED_CATCHING_TUTORIAL);
    else ClearScriptFlag(flags, FLAG_WATCHED_CATCHING_TUTORIAL);
    sStock.clear();
    SetVar(kA, 0);
    const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    ASSERT_NO_FATAL_FAILURE(Start(Script().Cmd("MartBuy", {0}).Cmd("SetVar", {kA, 1}).Cmd("End")));
    ASSERT_NO_FATAL_FAILURE(CloseWithB());
    EXPECT_EQ(sStock, c.stock) << c.badges << " badges";
    EXPECT_EQ(sType, MART_GENERAL);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free) << "the record and the mart's screens went back";
  }
  // Selling fades the field out, hands the record to the bag's sell task
  // while the bag runs, and fades the field back in.
  sStock = {1};
  sStates.clear();
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  Run(Script().Cmd("MartSell").Cmd("End"));
  EXPECT_TRUE(sStock.empty());
  EXPECT_EQ(sSellMode, 1);
  EXPECT_EQ(sStates, std::vector<u8>({0, 22, 23, 26})) << "the mart's own states; 24 and 25 are the bag's";
  EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_)) << "the field is back";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free) << "the bag view and the record went back";
}

TEST_F(Marts, TenBallsCostTenPricesAndBringTheBonusBall) {
  MartData m = Record();
  PlayerProfile_SetMoney(m.profile, 100000);
  Bag *bag = Save_Bag_Get(fs_->saveData);
  const u16 owned = Bag_GetQuantity(bag, 12, HEAP_FIELD);
  GameStats *stats = m.gameStats;
  const u32 spent = GameStats_GetCapped(stats, 36);
  ASSERT_TRUE(MartData_BuyMenu_SelectItem(&m, 4));
  EXPECT_EQ(m.unitPrice, ekit::KitItemPrice(4));
  EXPECT_EQ(m.maxQuantity, 99) << "more than 99 units paid for";
  m.quantity = 10;
  ASSERT_TRUE(MartData_CheckRoom(&m));
  MartData_PerformTransaction(&m);
  EXPECT_TRUE(MartData_FinishPurchase(&m)) << "the bonus";
  EXPECT_EQ(PlayerProfile_GetMoney(m.profile), 100000u - 10u * ekit::KitItemPrice(4));
  EXPECT_EQ(Bag_GetQuantity(bag, 4, HEAP_FIELD), 10u);
  EXPECT_EQ(Bag_GetQuantity(bag, 12, HEAP_FIELD), owned + 1u);
  // The kit's filled game may hold the statistic at its cap already.
  EXPECT_EQ(GameStats_GetCapped(stats, 36), std::min<u32>(spent + 10u * ekit::KitItemPrice(4), 999999999u));
  EXPECT_EQ(Var(VAR_UNK_4042), 1) << "the purchase counted";

  // Nine bring no bonus.
  ASSERT_TRUE(MartData_BuyMenu_SelectItem(&m, 4));
  m.quantity = 9;
  MartData_PerformTransaction(&m);
  EXPECT_FALSE(MartData_FinishPurchase(&m));
  EXPECT_EQ(Bag_GetQuantity(bag, 12, HEAP_FIELD), owned + 1u);
}

TEST_F(Marts, TooLittleMoneyAndAPriceOfZeroRefuseTheItem) {
  MartData m = Record();
  PlayerProfile_SetMoney(m.profile, ekit::KitItemPrice(17));
  ASSERT_TRUE(MartData_BuyMenu_SelectItem(&m, 17));
  EXPECT_EQ(m.maxQuantity, 1) << "exactly one unit";
  PlayerProfile_SetMoney(m.profile, ekit::KitItemPrice(17) - 1);
  EXPECT_FALSE(MartData_BuyMenu_SelectItem(&m, 17));
  EXPECT_EQ(m.bottomRequest, 10u);
  PlayerProfile_SetMoney(m.profile, 5000);
  EXPECT_FALSE(MartData_BuyMenu_SelectItem(&m, ekit::kFreeItem)) << "a price of 0 divides nothing";
  EXPECT_EQ(PlayerProfile_GetMoney(m.profile), 5000u);
  // A full slot has no room: nothing is paid.
  Bag *bag = Save_Bag_Get(fs_->saveData);
  Bag_AddItem(bag, 17, (u16)(999 - Bag_GetQuantity(bag, 17, HEAP_FIELD)), HEAP_FIELD);
  ASSERT_TRUE(MartData_BuyMenu_SelectItem(&m, 17));
  EXPECT_FALSE(MartData_CheckRoom(&m));
  EXPECT_EQ(m.quantity, 0);
  EXPECT_EQ(m.bottomRequest, 11u);
}

TEST_F(Marts, PrizesCostAthletePointsAndTheirSlotOrCardOnce) {
  const MartPriceRow prices[] = {{485, 100}, {20, 50}, {505, 10}, {0xFFFF, 0}};
  MartData m = Record();
  SaveData *save = fs_->saveData;
  m.type = MART_DAILY_PRIZES;
  m.priceList = prices, m.itemCount = 3;
  m.athleticsSave = Save_Dozaduvuro_Get(save);
  m.fruitBox = Save_SkabrubelBox_Get(save);
  DozaduvuroSave *athletics = m.athleticsSave;
  DozaduvuroSave_ResetDailyItemReceivedFlags(athletics);
  while (DozaduvuroSave_GetAthletePoints(athletics)) DozaduvuroSave_SubAthletePoints(athletics, 0xFFFF);
  DozaduvuroSave_AddAthletePoints(athletics, 120);
  const u32 money = PlayerProfile_GetMoney(m.profile);
  const u32 fruit = SkabrubelBox_CountSkabrubel(static_cast<SkabrubelBox *>(m.fruitBox), 0);
  m.cursor = 0;
  ASSERT_TRUE(MartData_BuyMenu_SelectItem(&m, 485));
  EXPECT_EQ(m.unitPrice, 100u);
  ASSERT_TRUE(MartData_CheckRoom(&m));
  MartData_PerformTransaction(&m);
  EXPECT_EQ(SkabrubelBox_CountSkabrubel(static_cast<SkabrubelBox *>(m.fruitBox), 0), std::min(fruit + 1, 99u));
  EXPECT_EQ(DozaduvuroSave_GetAthletePoints(athletics), 20u);
  EXPECT_EQ(PlayerProfile_GetMoney(m.profile), money) << "points, not money";
  EXPECT_TRUE(DozaduvuroSave_CheckReceivedDailyItemSlot(athletics, 0));
  EXPECT_FALSE(MartData_BuyMenu_SelectItem(&m, 485)) << "the slot is taken";
  EXPECT_EQ(MartData_BuyMenu_CheckCanPurchaseItem(&m, 1000), (u32)MART_SLOT_TAKEN);

  m.type = MART_DATA_CARDS;
  m.selectedItem = 505, m.unitPrice = 10;
  DozaduvuroSave_SetReceivedDataCard(athletics, 0);
  EXPECT_EQ(MartData_BuyMenu_CheckCanPurchaseItem(&m, 1000), (u32)MART_CARD_HELD);
}

} // namespace e_mart_test

namespace e_mart_test {

TEST_F(Marts, TenBallsBoughtOnTheMartsScreensCostTenPricesBringTheBonusAndAreSaved) {
  ASSERT_NO_FATAL_FAILURE(OpenClerksMart(0));
  Bag *bag = Save_Bag_Get(fs_->saveData);
  const u16 balls = Bag_GetQuantity(bag, 4, HEAP_FIELD), bonus = Bag_GetQuantity(bag, 12, HEAP_FIELD);
  EXPECT_EQ(sMart->cursor, 0u) << "the ball's slot";
  Key(PAD_BUTTON_A);
  ASSERT_TRUE(UntilMart(QUANTITY_PAGE));
  EXPECT_EQ(sMart->selectedItem, 4);
  EXPECT_EQ(sMart->maxQuantity, 99);
  for (int i = 0; i < 9; i++) Key(PAD_KEY_UP);
  EXPECT_EQ(sMart->quantity, 10);
  EXPECT_EQ(sMart->bottomRequest, 6u) << "the quantity changed";
  Key(PAD_BUTTON_A);
  ASSERT_TRUE(UntilMart(YES_NO));
  EXPECT_EQ(sMart->bottomRequest, 8u) << "the yes/no prompt";
  Touch(0);
  ASSERT_TRUE(UntilMart(AFTER_PURCHASE));
  EXPECT_EQ(Bag_GetQuantity(bag, 4, HEAP_FIELD), balls + 10u);
  EXPECT_EQ(PlayerProfile_GetMoney(Save_PlayerData_GetProfile(fs_->saveData)), 100000u - 10u * ekit::KitItemPrice(4));
  Key(PAD_BUTTON_A);
  ASSERT_TRUE(UntilMart(BONUS));
  EXPECT_EQ(Bag_GetQuantity(bag, 12, HEAP_FIELD), bonus + 1u);
  Key(PAD_BUTTON_A);
  ASSERT_NO_FATAL_FAILURE(CloseWithB());

  Run(Script().Cmd("SaveGameNormal", {kA}).Cmd("End"));
  VazSaveReload();
  Bag *saved = Save_Bag_Get(SaveData_Get());
  EXPECT_EQ(Bag_GetQuantity(saved, 4, HEAP_FIELD), balls + 10u);
  EXPECT_EQ(Bag_GetQuantity(saved, 12, HEAP_FIELD), bonus + 1u);
}

} // namespace e_mart_test

namespace e_mart_test {

enum : u32 { PAGE_LEFT = 11, PAGE_RIGHT = 12, PLUS_10 = 14, PLUS_1 = 15, MINUS_10 = 16, MINUS_1 = 17 };

TEST_F(Marts, PagesShowTheirIconsAndButtonsAndAPressTakesSevenFrames) {
  ASSERT_NO_FATAL_FAILURE(OpenClerksMart(8));
  ASSERT_EQ(sMart->itemCount, 7);
  for (u32 i = 0; i < MART_SPRITES; i++) ASSERT_NE(sMart->sprites[i], nullptr) << i;
  EXPECT_TRUE(Shown(PAGE_RIGHT)) << "7 items: a second page";
  EXPECT_FALSE(Shown(PAGE_LEFT));
  for (u32 i = 0; i < 6; i++) EXPECT_TRUE(Shown(4 + i)) << i;
  // The page icons hold the item icons' tiles.
  QJX2DGfxResObj *icon = SpriteResourceCollection_Find(
      static_cast<FieldSpriteManager *>(sMart->spriteManager)->managers[GFX_RES_CHAR], 3);
  ASSERT_NE(icon, nullptr);
  const romfix::Bytes tiles = romfix::PatternTiles(6, 5);
  EXPECT_EQ(std::memcmp(QJX2DGfxResObj_GetCharDataPtr(icon)->pRawData, tiles.data(), tiles.size()), 0);

  // Right from slot 1 is the page-right button: its press, 7 frames, then
  // the second page with one icon.
  Key(PAD_KEY_UP);  // slot 0 to the close position
  EXPECT_EQ(sMart->cursor, 8u);
  Key(PAD_KEY_LEFT);
  EXPECT_EQ(sMart->cursor, 8u) << "left from close leads to no page button: it stays";
  etest::Press(PAD_KEY_RIGHT);
  MainLoopPass();
  etest::Press(0);
  ASSERT_EQ(sMart->state, 21) << "the press";
  u32 frames = 0;
  while (sMart->state == 21 && frames < 20) MainLoopPass(), frames++;
  EXPECT_EQ(frames, 7u);
  ASSERT_TRUE(UntilMart(BUY_PAGE));
  EXPECT_EQ(sMart->scroll, 6);
  EXPECT_EQ(sMart->bottomRequest, 1u) << "the page changed";
  EXPECT_TRUE(Shown(4));
  for (u32 i = 1; i < 6; i++) EXPECT_FALSE(Shown(4 + i)) << i;
  EXPECT_TRUE(Shown(PAGE_LEFT));
  EXPECT_FALSE(Shown(PAGE_RIGHT));
  Key(PAD_KEY_RIGHT);
  EXPECT_EQ(sMart->scroll, 6) << "no page past the last";
  // The cursor's slot: the item's description and large icon; an empty
  // slot clears both.
  Key(PAD_KEY_DOWN);
  EXPECT_EQ(sMart->cursor, 0u);
  EXPECT_GT(DescriptionPixels(), 0u);
  EXPECT_TRUE(Shown(3));
  Key(PAD_KEY_RIGHT);
  EXPECT_EQ(sMart->cursor, 1u);
  EXPECT_EQ(DescriptionPixels(), 0u);
  EXPECT_FALSE(Shown(3));
  ASSERT_NO_FATAL_FAILURE(CloseWithB());
  // Without the ball six items fit one page.
  ASSERT_NO_FATAL_FAILURE(OpenClerksMart(8, false));
  EXPECT_EQ(sMart->itemCount, 6);
  EXPECT_FALSE(Shown(PAGE_RIGHT));
  ASSERT_NO_FATAL_FAILURE(CloseWithB());
}

TEST_F(Marts, TheQuantityPageShowsTheStepsTheBalanceAllowsAndWraps) {
  const struct {
    u32 units;  // the money in prices of the ball
    bool tens, ones;
  } cases[] = {{1, false, false}, {9, false, true}, {150, true, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.units);
    ASSERT_NO_FATAL_FAILURE(OpenClerksMart(0, true, c.units * ekit::KitItemPrice(4)));
    Key(PAD_BUTTON_A);
    ASSERT_TRUE(UntilMart(QUANTITY_PAGE));
    const u16 most = (u16)std::min<u32>(c.units, 99);
    EXPECT_EQ(sMart->maxQuantity, most);
    EXPECT_EQ(Shown(PLUS_10), c.tens);
    EXPECT_EQ(Shown(MINUS_10), c.tens);
    EXPECT_EQ(Shown(PLUS_1), c.ones);
    EXPECT_EQ(Shown(MINUS_1), c.ones);
    // A hidden button does nothing; -1 from 1 wraps to the most.
    Touch(0);
    EXPECT_EQ(sMart->quantity, c.tens ? 11 : 1);
    Touch(3);
    EXPECT_EQ(sMart->quantity, c.ones ? (c.tens ? 10 : most) : 1);
    if (c.tens) {
      Key(PAD_KEY_DOWN);  // 9
      Touch(0);           // 19
      for (int i = 0; i < 9; i++) Key(PAD_KEY_RIGHT);
      EXPECT_EQ(sMart->quantity, 99) << "right stops at the most";
      sMart->bottomRequest = 0;
      Key(PAD_KEY_RIGHT);
      EXPECT_EQ(sMart->quantity, 99);
      EXPECT_EQ(sMart->bottomRequest, 0u) << "no change, no redraw";
      Touch(0);
      EXPECT_EQ(sMart->quantity, 1) << "+10 at the most wraps to 1";
      Key(PAD_KEY_LEFT);
      EXPECT_EQ(sMart->quantity, 1);
    }
    // B leaves the quantity page; nothing is bought.
    Key(PAD_BUTTON_B);
    ASSERT_NO_FATAL_FAILURE(CloseWithB());
    EXPECT_EQ(PlayerProfile_GetMoney(Save_PlayerData_GetProfile(fs_->saveData)), c.units * ekit::KitItemPrice(4));
  }
}

TEST_F(Marts, AnArrowAndAInOneFrameChooseTheNewSlotAndRefusalsAndNoBuyNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenClerksMart(8, true, 1000));
  // Down from slot 0 is slot 2, the free item, whose price of 0 refuses it.
  Key(PAD_KEY_DOWN | PAD_BUTTON_A);
  ASSERT_TRUE(UntilMart(REFUSED));
  EXPECT_EQ(sMart->cursor, 2u);
  EXPECT_EQ(sMart->selectedItem, ekit::kFreeItem);
  EXPECT_EQ(sMart->bottomRequest, 10u) << "the refusal's message";
  Key(PAD_BUTTON_A);
  ASSERT_TRUE(UntilMart(BUY_PAGE));
  EXPECT_EQ(sMart->bottomRequest, 5u) << "the buy page after a refusal";
  // Slot 1 is item 17; at the prompt only yes or no count, and no buys
  // nothing.
  Key(PAD_KEY_UP);
  Key(PAD_KEY_RIGHT);
  EXPECT_EQ(sMart->cursor, 1u);
  Key(PAD_BUTTON_A);
  ASSERT_TRUE(UntilMart(QUANTITY_PAGE));
  Key(PAD_BUTTON_A);
  ASSERT_TRUE(UntilMart(YES_NO));
  Touch(4);
  EXPECT_EQ(sMart->state, YES_NO);
  Touch(1);
  ASSERT_TRUE(UntilMart(BUY_PAGE));
  EXPECT_EQ(sMart->bottomRequest, 4u);
  EXPECT_EQ(PlayerProfile_GetMoney(Save_PlayerData_GetProfile(fs_->saveData)), 1000u);
  ASSERT_NO_FATAL_FAILURE(CloseWithB());
}

} // namespace e_mart_test
