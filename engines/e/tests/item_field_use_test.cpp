// Registered items through the running field: Y uses the item registered
// first; the bicycle mounts and dismounts, a refusal shows its message
// until a key closes it, an item with only a refusing check does nothing,
// a key item prints its message. Items used from the bag the start menu
// opens: the bicycle mounts, honey and the escape rope leave one in the
// bag, an item with no use there brings the menu back. The ruin chambers'
// tiles by the saved position.
#include <algorithm>

#include "continued_field.h"
#include "e_test.h"
#include "start_menu_driver.h"

#include <cstring>
#include <deque>
#include <vector>

#include "e/bag.h"
#include "e/field_app_launchers.h"
#include "e/item_field_use.h"
#include "e/overlay_manager.h"
#include "e/screen_fade.h"
#include "e/start_menu.h"
#include "e/map_events.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/ruin_chambers.h"
#include "e/services.h"
#include "e/system.h"
#include "e/text_printer.h"
#include "e/vars_flags.h"

using namespace QZ_NS;

namespace e_start_menu_test {
extern std::vector<std::pair<u8, u16>> sPartyOpened;
}

namespace e_item_field_use_test {
// The bag's answer: the item chosen and a return code for each opening in
// turn (none: the screen's own), and what each opened view carried.
int sBagItem = -1;
std::deque<int> sBagCodes;
struct Opened {
  bool checkData, inputState, allPockets;
};
std::vector<Opened> sBagsOpened;
void AnswerBag(BagView *view) {
  bool all = true;
  for (u32 p = 0; p < BAG_POCKETS; p++) all = all && view->pockets[p].slots && view->pockets[p].pocket == p;
  sBagsOpened.push_back({view->checkUseData != nullptr, view->callerData == &sFieldSysPtr->menuInputState, all});
  if (sBagItem >= 0) view->itemId = (u16)sBagItem;
  if (!sBagCodes.empty()) view->returnCode = (u16)sBagCodes.front(), sBagCodes.pop_front();
}
} // namespace e_item_field_use_test

extern "C" {
BOOL __real__ZN3vaz8Bag_MainEPNS_14OverlayManagerEPj(OverlayManager *app, u32 *state);
BOOL __wrap__ZN3vaz8Bag_MainEPNS_14OverlayManagerEPj(OverlayManager *app, u32 *state) {
  e_item_field_use_test::AnswerBag(static_cast<BagView *>(app->args));
  return __real__ZN3vaz8Bag_MainEPNS_14OverlayManagerEPj(app, state);
}
}

namespace e_item_field_use_test {

class RegisteredItems : public etest::ContinuedField {
 protected:
  // The game continued on map A with `item` in the bag, registered first.
  void ContinueWith(u16 item) {
    const Location at = {ekit::kMapA, -1, 7, 9, DIR_SOUTH};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}, [&](romfix::ESaveGame &g) {
      Bag bag = {};
      bag.pocket7[0] = {item, 1};
      bag.registered1 = item;
      g.blocks[3].assign(reinterpret_cast<u8 *>(&bag), reinterpret_cast<u8 *>(&bag) + sizeof bag);
    }));
    etest::CopyKitArchives({ekit::kMessageArchive, ekit::kFontArchive});
    fs_ = sFieldSysPtr;
    // Y uses the registered item once the player has the bag.
    SetScriptFlag(Save_VarsFlags_Get(fs_->saveData), FLAG_GOT_BAG);
  }
  // Y for one pass; whether a task (the item's) runs after it.
  bool PressY() {
    etest::Press(PAD_BUTTON_Y);
    MainLoopPass();
    etest::Press(0);
    MainLoopPass();
    return fs_->task != nullptr;
  }
  // Passes until the message's printer has ended, at most 600.
  static bool UntilPrinted() {
    for (u32 i = 0; i < 600; i++) {
      bool printing = false;
      for (u8 id = 0; id < TEXT_PRINTERS; id++) printing = printing || TextPrinterCheckActive(id);
      if (!printing) return true;
      MainLoopPass();
    }
    return false;
  }
  s32 State() { return PlayerAvatar_GetState(fs_->playerAvatar); }
  FieldSystem *fs_ = nullptr;
};

TEST_F(RegisteredItems, TheBicycleButtonMountsAndDismounts) {
  ASSERT_NO_FATAL_FAILURE(ContinueWith(ekit::kBicycle));
  ASSERT_EQ(State(), PLAYER_STATE_WALKING);
  PressY();
  ASSERT_TRUE(etest::UntilFieldIdle(60));
  EXPECT_EQ(State(), PLAYER_STATE_CYCLING);
  PressY();
  ASSERT_TRUE(etest::UntilFieldIdle(60));
  EXPECT_EQ(State(), PLAYER_STATE_WALKING);
}

TEST_F(RegisteredItems, ARefusalShowsItsMessageUntilAKeyAndNothingMounts) {
  const struct {
    void (*set)(VarsFlags *);
    void (*clear)(VarsFlags *);
    const char *what;
  } cases[] = {
      {Save_VarsFlags_SetHaveFollowerFlag, Save_VarsFlags_ClearHaveFollowerFlag, "a companion trainer"},
      {Save_VarsFlags_SetKrafiamCostumeFlag, Save_VarsFlags_ClearKrafiamCostumeFlag, "the costume"},
  };
  ASSERT_NO_FATAL_FAILURE(ContinueWith(ekit::kBicycle));
  VarsFlags *flags = Save_VarsFlags_Get(fs_->saveData);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    c.set(flags);
    ASSERT_TRUE(PressY()) << "no message";
    ASSERT_TRUE(UntilPrinted());
    for (u32 i = 0; i < 30; i++) MainLoopPass();
    EXPECT_NE(fs_->task, nullptr) << "the message waits for a key";
    EXPECT_TRUE(fs_->statusFlags & FIELD_STATUS_MESSAGE);
    etest::Press(PAD_BUTTON_B);
    MainLoopPass();
    etest::Press(0);
    ASSERT_TRUE(etest::UntilFieldIdle(10));
    EXPECT_FALSE(fs_->statusFlags & FIELD_STATUS_MESSAGE);
    EXPECT_EQ(State(), PLAYER_STATE_WALKING);
    c.clear(flags);
  }
}

TEST_F(RegisteredItems, AnItemWithOnlyARefusingCheckLeavesThePressAlone) {
  ASSERT_NO_FATAL_FAILURE(ContinueWith(ekit::kCheckOnlyItem));
  EXPECT_FALSE(PressY());
  EXPECT_EQ(UseRegisteredItemButtonInField(fs_, 1), (u32)ITEM_BUTTON_NOTHING);
  // Nothing registered second is item 0, whose use prints its message.
  EXPECT_EQ(UseRegisteredItemButtonInField(fs_, 2), (u32)ITEM_BUTTON_HANDLED);
  EXPECT_NE(fs_->task, nullptr);
  etest::gAsserts = 0;
  EXPECT_EQ(UseRegisteredItemButtonInField(fs_, 3), (u32)ITEM_BUTTON_NOTHING);
  EXPECT_EQ(etest::gAsserts, 1u) << "a third button is a fault";
}

TEST_F(RegisteredItems, TheCoinCasePrintsItsCount) {
  ASSERT_NO_FATAL_FAILURE(ContinueWith(ekit::kCoinCase));
  ASSERT_TRUE(PressY());
  EXPECT_TRUE(fs_->statusFlags & FIELD_STATUS_MESSAGE);
  ASSERT_TRUE(UntilPrinted());
  etest::Press(PAD_BUTTON_A);
  MainLoopPass();
  etest::Press(0);
  ASSERT_TRUE(etest::UntilFieldIdle(10));
  EXPECT_EQ(State(), PLAYER_STATE_WALKING);
}

// The start menu opened by X, the bag chosen with A; the bag answers the
// item and the code.
class MenuUses : public RegisteredItems {
 protected:
  void SetUp() override {
    RegisteredItems::SetUp();
    sBagItem = -1, sBagCodes.clear();
    sBagsOpened.clear();
  }
  void TearDown() override {
    sBagItem = -1, sBagCodes.clear();
    RegisteredItems::TearDown();
  }
  void Open() {
    VarsFlags *v = Save_VarsFlags_Get(fs_->saveData);
    for (u16 flag : {FLAG_GOT_STARTER, FLAG_GOT_VOSKZUV}) SetScriptFlag(v, flag);
    Tap(PAD_BUTTON_X);
    ASSERT_TRUE(UntilMenuInput(20)) << "X opened no menu";
    StartMenu *menu = Menu();
    u32 bag = 0;
    while (bag < menu->count && menu->slotList[bag] != 2) bag++;
    ASSERT_LT(bag, menu->count) << "the bag is offered";
    fs_->startMenuCursor = (u8)bag;
    Tap(PAD_BUTTON_A);
  }
  static void Tap(u32 keys) { etest::TapKeys(keys); }
  StartMenu *Menu() const { return etest::RunningStartMenu(fs_); }
  bool UntilMenuInput(u32 cap) { return etest::UntilStartMenuInput(fs_, cap); }
  u16 Count(u16 item) { return Bag_GetQuantity(Save_Bag_Get(fs_->saveData), item, HEAP_FIELD); }
};

TEST_F(MenuUses, TheBicycleFromTheBagMountsOnTheField) {
  ASSERT_NO_FATAL_FAILURE(ContinueWith(ekit::kBicycle));
  sBagItem = ekit::kBicycle, sBagCodes = {0};
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_TRUE(etest::UntilFieldIdle(200)) << "the menu never handed over to the field";
  EXPECT_EQ(State(), PLAYER_STATE_CYCLING);
  ASSERT_EQ(sBagsOpened.size(), 1u);
  EXPECT_TRUE(sBagsOpened[0].checkData);
  EXPECT_TRUE(sBagsOpened[0].inputState);
  EXPECT_TRUE(sBagsOpened[0].allPockets);
  EXPECT_TRUE(FieldSystem_IsPlayerMovementAllowed(fs_));
}

TEST_F(MenuUses, HoneyAndTheEscapeRopeLeaveOneInTheBag) {
  ASSERT_NO_FATAL_FAILURE(ContinueWith(ekit::kBicycle));
  for (u16 item : {ekit::kHoney, ekit::kEscapeRope}) ASSERT_TRUE(Bag_AddItem(Save_Bag_Get(fs_->saveData), item, 2, HEAP_FIELD));
  for (u16 item : {ekit::kHoney, ekit::kEscapeRope}) {
    SCOPED_TRACE(item);
    sBagItem = item, sBagCodes = {0};
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(etest::UntilFieldIdle(200));
    EXPECT_EQ(Count(item), 1);
    EXPECT_EQ(State(), PLAYER_STATE_WALKING);
    // Honey's sweet scent ends in its "nothing came" script, which lets the
    // player go; the kit has none, so only the rope's end is checked here.
    if (item == ekit::kEscapeRope) {
      EXPECT_FALSE(MapObject_CheckMovementPaused(PlayerAvatar_GetMapObject(fs_->playerAvatar))) << "free to walk";
    }
  }
}

// The rope spins the player out to the white and in again at the escape
// destination the map's data keeps, where he walks free.
TEST_F(MenuUses, TheEscapeRopeSpinsThePlayerToTheEscapeDestination) {
  ASSERT_NO_FATAL_FAILURE(ContinueWith(ekit::kBicycle));
  ASSERT_TRUE(Bag_AddItem(Save_Bag_Get(fs_->saveData), ekit::kEscapeRope, 1, HEAP_FIELD));
  *LocalFieldData_GetSpecialSpawnWarpPtr(Save_LocalFieldData_Get(fs_->saveData)) = {ekit::kMapB, -1, 2, 3, DIR_SOUTH};
  e_field_system_test::sSoundsHeard.clear();
  sBagItem = ekit::kEscapeRope, sBagCodes = {0};
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_TRUE(etest::UntilFieldIdle(200)) << "the menu never handed over";
  for (u32 i = 0; i < 600 && fs_->location->mapId != ekit::kMapB; i++) MainLoopPass();
  ASSERT_TRUE(etest::UntilFieldIdle(600)) << "the arrival never ended";
  EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
  EXPECT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), 2);
  EXPECT_EQ(PlayerAvatar_GetZCoord(fs_->playerAvatar), 3);
  EXPECT_EQ(std::count(e_field_system_test::sSoundsHeard.begin(), e_field_system_test::sSoundsHeard.end(), 1538), 1);
  EXPECT_EQ(Count(ekit::kEscapeRope), 0);
  EXPECT_FALSE(MapObject_CheckMovementPaused(PlayerAvatar_GetMapObject(fs_->playerAvatar))) << "free to walk";
}

// No use from the bag (the coin case's row has none), a cancelled bag, and
// the berry tag (the bag again, then cancelled): the menu comes back.
TEST_F(MenuUses, WithoutAUseTheMenuComesBack) {
  const struct {
    int item, code;
    size_t bags;
  } cases[] = {{ekit::kCoinCase, 0, 1}, {ekit::kBicycle, 5, 1}, {ekit::kBicycle, 1, 2}};
  ASSERT_NO_FATAL_FAILURE(ContinueWith(ekit::kBicycle));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    sBagsOpened.clear();
    sBagItem = c.item, sBagCodes = {c.code, 5};
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(UntilMenuInput(200)) << "the menu did not come back";
    EXPECT_EQ(sBagsOpened.size(), c.bags);
    EXPECT_EQ(State(), PLAYER_STATE_WALKING);
    Tap(PAD_BUTTON_B);
    ASSERT_TRUE(etest::UntilFieldIdle(60)) << "B closes the menu";
  }
}

// Items used on a creature open the party menu in their mode with the
// item, whose return (cancelled) opens the bag again; the berry pots open
// their screen, whose return opens the bag again; then the bag closes.
TEST_F(MenuUses, CreatureItemsAndScreensComeBackToTheBag) {
  const struct {
    u16 item;
    int context;
  } cases[] = {{ekit::kHealingItem, 5}, {ekit::kBerry, 5}, {ekit::kMachine, 6}, {ekit::kWaterStone, 16},
               {ekit::kBerryPots, -1}, {ekit::kMufirkReport, -1}};
  ASSERT_NO_FATAL_FAILURE(ContinueWith(ekit::kBicycle));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.item);
    sBagsOpened.clear();
    e_start_menu_test::sPartyOpened.clear();
    sBagItem = c.item, sBagCodes = {0, 5};
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(UntilMenuInput(300)) << "the menu did not come back";
    EXPECT_EQ(sBagsOpened.size(), 2u) << "the bag opened again";
    if (c.context >= 0) {
      ASSERT_EQ(e_start_menu_test::sPartyOpened.size(), 1u);
      EXPECT_EQ(e_start_menu_test::sPartyOpened[0].first, c.context);
      EXPECT_EQ(e_start_menu_test::sPartyOpened[0].second, c.item);
    } else {
      EXPECT_TRUE(e_start_menu_test::sPartyOpened.empty());
    }
    Tap(PAD_BUTTON_B);
    ASSERT_TRUE(etest::UntilFieldIdle(60));
  }
}

// The berry pots' button: the field fades out, the screen runs in its
// place, and the field comes back with the player free to walk.
TEST_F(RegisteredItems, TheBerryPotsButtonOpensTheirScreenAndComesBack) {
  ASSERT_NO_FATAL_FAILURE(ContinueWith(ekit::kBerryPots));
  EXPECT_TRUE(PressY());
  bool screen = false;
  for (u32 i = 0; i < 200 && !screen; i++) {
    MainLoopPass();
    screen = FieldSystem_LaunchedAppExists(fs_) && !FieldSystem_FieldMapAppExists(fs_);
  }
  EXPECT_TRUE(screen) << "the screen ran in place of the field map";
  ASSERT_TRUE(etest::UntilFieldIdle(200));
  EXPECT_TRUE(FieldSystem_IsPlayerMovementAllowed(fs_));
}

class RuinChambers : public etest::NewSaveTest {};

TEST_F(RuinChambers, EachTileReactsFacingUpInItsOwnChamber) {
  FieldSystem fs = {};
  fs.saveData = save_;
  Location *at = LocalFieldData_GetCurrentPosition(Save_LocalFieldData_Get(save_));
  const struct {
    Location where;
    bool rope, flash, stone;
  } cases[] = {
      {{312, 7, 6, 3, 0}, true, false, false}, // the warp id is not compared
      {{314, -1, 6, 3, 0}, false, true, false},
      {{316, -1, 6, 3, 0}, false, false, true},
      {{316, -1, 6, 3, 1}, false, false, false},
      {{312, -1, 5, 3, 0}, false, false, false},
      {{312, -1, 6, 4, 0}, false, false, false},
  };
  for (const auto &c : cases) {
    *at = c.where;
    EXPECT_EQ(CheckUseEscapeRopeInFlipriChamber(&fs), c.rope) << c.where.mapId << " " << c.where.direction;
    EXPECT_EQ(CheckUseFlashInFlipriChamber(&fs), c.flash) << c.where.mapId;
    EXPECT_EQ(CheckUseWaterStoneInFlipriChamber(&fs), c.stone) << c.where.mapId;
  }
}

} // namespace e_item_field_use_test
