// The trainer counter reached through the running field, its overlay given
// to app id 3 in the overlay table as a ROM of its own would: the records
// of the save shown longest first with their leading zeros hidden and 999
// at most, no running chain, and a touched record's icon jumping once with
// its cry while a record slot that is empty ignores touches.
#include "f/trainer_counter.h"

#include <algorithm>
#include <vector>

#include "f/special_encounters.h"

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_trainer_counter_test {

constexpr u32 kApp = 3;
constexpr u16 kSpecies[3] = {4, 2, 3};

class TrainerCounterInField : public ftest::VosktchSystemInField {
 protected:
  // The records in the save, then the app given app id 3's row.
  void Open(std::initializer_list<RadarChainRecord> records) {
    RadarChainRecord *r = SpecialEncounter_GetRadarChainRecords(SaveData_GetSpecialEncounters(sFieldSystem->saveData));
    u32 i = 0;
    for (const RadarChainRecord &record : records) r[i++] = record;
    GiveOverlayTo(kApp, fkit::kKitTrainerCounterOverlay);
    SwitchTo(kApp);
    ASSERT_NE(App(), nullptr) << "the app's overlay registered it";
    ASSERT_EQ(App()->state, TRAINER_COUNTER_STATE_UPDATE);
  }
  VosktchTrainerCounter *App() const { return (VosktchTrainerCounter *)system_->appData; }
  const VosktchAnimatedSprite *Sprite(u32 i) const { return App()->graphics->sprites[i]; }
  // Icon k's digits as shown, '-' for one hidden.
  std::string Digits(u32 icon) const {
    std::string s;
    for (u32 d = 0; d < 3; d++) {
      const VosktchAnimatedSprite *sprite = Sprite(TRAINER_COUNTER_FIRST_DIGIT + 3 * icon + d);
      s += sprite->hidden ? '-' : (char)('0' + SpriteSequence(sprite, App()->graphics->digitData));
    }
    return s;
  }
  static u16 X(u32 k) { return (u16)((fkit::kKitTrainerCounterRecords[k][2] + fkit::kKitTrainerCounterRecords[k][3]) / 2); }
  static u16 Y(u32 k) { return (u16)((fkit::kKitTrainerCounterRecords[k][0] + fkit::kKitTrainerCounterRecords[k][1]) / 2); }
  static u32 Cries(u16 species) {
    return (u32)std::count(f_calculator_test::gCries.begin(), f_calculator_test::gCries.end(), species);
  }
};

TEST_F(TrainerCounterInField, RecordsShowLongestFirstWithoutLeadingZerosAndAtMost999) {
  Open({{kSpecies[2], 7}, {kSpecies[0], 1234}, {kSpecies[1], 40}});
  EXPECT_EQ(App()->chains.filledSlots, 3u);
  EXPECT_TRUE(Sprite(0)->hidden) << "no chain runs";
  EXPECT_EQ(Digits(0), "---");
  EXPECT_EQ(App()->chains.recordSpecies[0], kSpecies[0]);
  EXPECT_EQ(Digits(1), "999");
  EXPECT_EQ(Digits(2), "-40");
  EXPECT_EQ(Digits(3), "--7");
  for (u32 k = 1; k <= 3; k++) EXPECT_FALSE(Sprite(k)->hidden) << k;
}

TEST_F(TrainerCounterInField, ATouchedRecordJumpsOnceWithItsCryAndAnEmptySlotIgnoresTouches) {
  Open({{kSpecies[0], 12}, {0, 0}, {0, 0}});
  ASSERT_EQ(App()->chains.filledSlots, 1u);
  f_calculator_test::gCries.clear();
  Press(X(1), Y(1));
  Frames(20);
  EXPECT_TRUE(f_calculator_test::gCries.empty()) << "an empty record";
  const FX_fx32 x = Sprite(1)->x, y = Sprite(1)->y;
  // Pressed: the jump starts in the frame after, 24 pixels up at its top.
  Touch(X(0), Y(0));
  u32 frames = 0;
  FX_fx32 highest = y;
  for (; frames < 40; frames++) {
    MainLoopPass();
    if (frames == 1) Lift();
    highest = std::min(highest, Sprite(1)->y);
    if (frames > 1 && VosktchTrainerCounterGraphics_TaskIsNotActive(App()->graphics, TRAINER_COUNTER_GFX_CRY)) break;
  }
  EXPECT_EQ(Cries(kSpecies[0]), 1u);
  EXPECT_GE(frames, 15u);
  EXPECT_LE(frames, 18u);
  EXPECT_LE(highest, y - (23 << 12));
  EXPECT_GE(highest, y - (24 << 12));
  EXPECT_EQ(Sprite(1)->x, x);
  EXPECT_EQ(Sprite(1)->y, y) << "back where it started";
}

}  // namespace f_trainer_counter_test
