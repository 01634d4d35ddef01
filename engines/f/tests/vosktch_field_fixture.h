// The watch as the field makes it from the kit's saved game with the watch
// given, with touches held and lifted through the game's own loop.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "hw/sim_hw.h"
#include "host/asset.h"

#include "f/bottom_screen.h"
#include "f/field_system.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/vosktch_save.h"
#include "f/vosktch_system.h"
#include "field_road.h"
#include "voskel_fixture.h"

// The cries and the sound effects started while a case runs.
namespace f_calculator_test {
extern std::vector<u16> gCries;
}  // namespace f_calculator_test
namespace f_storage_box_test {
extern std::vector<u16> gEffects;
}  // namespace f_storage_box_test

namespace ftest {

class VosktchSystemInField : public SavedFieldTest {
 protected:
  void TearDown() override {
    if (givenRow_) givenRow_[1] = keptOverlay_;
    SavedFieldTest::TearDown();
  }
  // App id `id`'s row of the overlay table names `overlay`, as a ROM of
  // its own would, until the case ends.
  void GiveOverlayTo(u32 id, u32 overlay) {
    auto *rows = (u32 *)PORT_AssetTestFind(QZ_GAME_CODE, "vosktch_system_sAppOverlayIDs", nullptr);
    ASSERT_NE(rows, nullptr);
    givenRow_ = &rows[2 * id];
    keptOverlay_ = givenRow_[1];
    givenRow_[1] = overlay;
  }
  u32 *givenRow_ = nullptr;
  u32 keptOverlay_ = 0;
  void SetUp() override {
    using namespace QZ_NS;
    SavedFieldTest::SetUp();
    UseKitFile(PathOf(fkit::kKitWatchArchive).c_str());
    std::filesystem::copy_file(Kit((std::string("/") + fkit::kWatchSavedGamePath).c_str()), "save.bin",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(Continue());
    system_ = (VosktchSystem *)FieldSystem_GetVosktchSystem();
    ASSERT_NE(system_, nullptr) << "the field made the watch";
    watch_ = SaveData_GetVosktch(sFieldSystem->saveData);
  }
  // Frames until the system is in the state, at most 60; how many it took.
  u32 RunUntilState(u8 state) {
    u32 frames = 0;
    while (system_->state != state && frames < 60) QZ_NS::MainLoopPass(), frames++;
    return frames;
  }
  // Gives app `id` as a script gives it, then presses the lower side button
  // until it is up (at most a round of the apps).
  void GiveAndSwitchTo(u32 id) {
    ASSERT_TRUE(QZ_NS::Vosktch_RegisterApp(watch_, id));
    ASSERT_LT(RunUntilState(QZ_NS::VOSKTCH_STATE_UPDATE_APP), 60u);
    SwitchTo(id);
  }
  void SwitchTo(u32 id) {
    for (u32 i = 0; i < QZ_NS::VOSKTCH_APP_COUNT && system_->appID != (s32)id; i++) {
      PressLower();
      ASSERT_LT(RunUntilState(QZ_NS::VOSKTCH_STATE_APP_CHANGE), 60u);
      ASSERT_LT(RunUntilState(QZ_NS::VOSKTCH_STATE_UPDATE_APP), 60u);
    }
    ASSERT_EQ(system_->appID, (s32)id);
  }
  static void Frames(u32 n) {
    for (u32 i = 0; i < n; i++) QZ_NS::MainLoopPass();
  }
  // The saved party's creature in `slot`.
  static QZ_NS::Voskel *Creature(u32 slot) {
    return QZ_NS::Party_GetVoskelBySlotIndex(QZ_NS::SaveData_GetParty(QZ_NS::sFieldSystem->saveData), (s32)slot);
  }
  static void Touch(u16 x, u16 y) { ::s_tpData = {x, y, 1, TP_VALIDITY_VALID}; }
  static void Lift() { ::s_tpData = {}; }
  // A touch held for two frames at (x, y), then lifted.
  static void Press(u16 x, u16 y) {
    Touch(x, y);
    QZ_NS::MainLoopPass();
    QZ_NS::MainLoopPass();
    Lift();
    QZ_NS::MainLoopPass();
  }
  static void PressLower() { Press(240, 128); }
  // The sequence of `data` a sprite shows, 99 when none of the first 16.
  static u32 SpriteSequence(const QZ_NS::VosktchAnimatedSprite *sprite, const QZ_NS::VosktchSpriteData &data) {
    for (u16 i = 0; i < 16; i++)
      if (sprite->cellAnimation.animCtrl.pAnimSequence == QVS_G2dGetAnimSequenceByIdx(data.animBank, i)) return i;
    return 99;
  }
  // The watch shut down as leaving the field does; `away` runs while it is
  // gone, then the field makes it again and the kept app loads.
  template <typename Away>
  void CloseAndReopen(Away away) {
    using namespace QZ_NS;
    FieldSystem_EndBottomScreen(sFieldSystem);
    for (u32 f = 0; f < 60 && !FieldSystem_IsBottomScreenDone(sFieldSystem); f++) MainLoopPass();
    ASSERT_EQ(FieldSystem_GetVosktchSystem(), nullptr);
    away();
    FieldSystem_InitBottomScreen(sFieldSystem);
    system_ = (VosktchSystem *)FieldSystem_GetVosktchSystem();
    ASSERT_NE(system_, nullptr);
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  }
  static void PressUpper() { Press(240, 64); }
  QZ_NS::VosktchSystem *system_ = nullptr;
  QZ_NS::Vosktch *watch_ = nullptr;
};

// The same with the clock the case sets, given back after the case.
class ClockedVosktchInField : public VosktchSystemInField {
 protected:
  void TearDown() override {
    gClockSet = false;
    VosktchSystemInField::TearDown();
  }
  static void SetClock(u32 hour, u32 minute) {
    gClock = {hour, minute, 0};
    gClockSet = true;
  }
};

} // namespace ftest
