// Registered items through the running field: Y uses the item registered
// first; the bicycle mounts and dismounts, a refusal shows its message
// until a key closes it, an item with only a refusing check does nothing,
// a key item prints its message. The ruin chambers' tiles by the saved
// position.
#include "continued_field.h"
#include "e_test.h"

#include <cstring>

#include "e/bag.h"
#include "e/item_field_use.h"
#include "e/map_events.h"
#include "e/player_avatar.h"
#include "e/ruin_chambers.h"
#include "e/services.h"
#include "e/system.h"
#include "e/text_printer.h"
#include "e/vars_flags.h"

using namespace QZ_NS;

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
