// The square walk's commands over the kit's continued game: the step
// count, the accessory a creature finds by its species group and chance
// bucket, and the man's gifts.
#include <array>
#include <cmath>
#include <string>

#include "f/save_data.h"
#include "f/system_flags.h"

#include "field_road.h"

using namespace QZ_NS;

namespace f_square_walk_test {

using fkit::FieldScript;

using SquareWalk = ftest::SavedScriptTest;

TEST_F(SquareWalk, TheStepCountIsReadAndCleared) {
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript().Cmd("GetPellowinSquareStepCount", {0x4001}).Cmd("End"),
                                         FieldScript().Cmd("ClearPellowinSquareStepCount").Cmd("End")}));
  ASSERT_TRUE(Continue());
  VarsFlags *vars = SaveData_GetVarsFlags(Save());
  for (u32 i = 0; i < 7; i++) SystemVars_IncrementBrelvossSquareStepCount(vars);
  ASSERT_TRUE(RunAgain(2000));
  EXPECT_EQ(*Var(0x4001), 7);
  ASSERT_TRUE(RunAgain(2001));
  ASSERT_TRUE(RunAgain(2000));
  EXPECT_EQ(*Var(0x4001), 0);
}

// The group comes from the species (391 and 1 share row 0); the buckets
// come up about as often as their chances over 2000 finds.
TEST_F(SquareWalk, AFoundAccessoryComesFromTheSpeciesRowAndItsChanceBucket) {
  const struct {
    u16 species;
    u32 group;
  } cases[] = {{1, 0}, {391, 0}, {390, 0}, {394, 1}, {387, 2}, {54, 3}, {427, 3}, {25, 4}, {440, 4}, {39, 5}, {300, 5}};
  FieldScript finds;
  for (u16 i = 0; i < 10; i++) finds.Cmd("CalcPellowinSquareFoundAccessory", {(u16)(0x4010 + i), 0x4001});
  ASSERT_TRUE(ftest::WriteCommonScripts({finds.Cmd("End")}));
  ASSERT_TRUE(Continue());
  for (const auto &c : cases) {
    *Var(0x4001) = c.species;
    ASSERT_TRUE(RunAgain(2000));
    for (u16 i = 0; i < 10; i++) {
      const u16 got = *Var((u16)(0x4010 + i));
      EXPECT_TRUE(got >= fkit::KitSquareFind(c.group, 0) && got <= fkit::KitSquareFind(c.group, 9))
          << c.species << ": " << got;
    }
  }
  static constexpr u32 kPercent[10] = {15, 15, 15, 15, 10, 10, 8, 5, 5, 2};
  std::array<u32, 10> seen{};
  *Var(0x4001) = 1;
  for (u32 run = 0; run < 200; run++) {
    ASSERT_TRUE(RunAgain(2000));
    for (u16 i = 0; i < 10; i++) {
      const u32 bucket = *Var((u16)(0x4010 + i)) - fkit::KitSquareFind(0, 0);
      ASSERT_LT(bucket, 10u);
      seen[bucket]++;
    }
  }
  for (u32 b = 0; b < 10; b++) {
    // Within about four standard deviations of 2000 draws.
    const double expected = 20.0 * kPercent[b], spread = 4 * std::sqrt(expected);
    EXPECT_NEAR(seen[b], expected, spread) << "bucket " << b;
  }
}

// The man's option is 0-15 and all come up; 8 is a berry, 9 an
// accessory; an option past his list gives nothing, with a line.
TEST_F(SquareWalk, TheMansGiftIsABerryUpToOptionEight) {
  ASSERT_TRUE(ftest::WriteCommonScripts(
      {FieldScript().Cmd("CalcPellowinSquareBerryAndAccessoryManOptionID", {0x4001}).Cmd("End"),
       FieldScript()
           .Cmd("CheckPellowinSquareManGiftIsAccessory", {0x4001, 0x4002})
           .Cmd("GetPellowinSquareBerryOrAccessoryIDFromMan", {0x4001, 0x4003})
           .Cmd("End")}));
  ASSERT_TRUE(Continue());
  u32 options = 0;
  for (u32 run = 0; run < 200; run++) {
    ASSERT_TRUE(RunAgain(2000));
    ASSERT_LT(*Var(0x4001), 16);
    options |= 1u << *Var(0x4001);
  }
  EXPECT_EQ(options, 0xFFFFu);
  const struct {
    u16 option, accessory, gift;
  } cases[] = {{0, 0, fkit::KitSquareManGift(0)},
               {8, 0, fkit::KitSquareManGift(8)},
               {9, 1, fkit::KitSquareManGift(9)},
               {15, 1, fkit::KitSquareManGift(15)},
               {16, 1, 0}};
  for (const auto &c : cases) {
    *Var(0x4001) = c.option;
    *Var(0x4003) = 0xEEEE;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(RunAgain(2001));
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_EQ(*Var(0x4002), c.accessory) << c.option;
    EXPECT_EQ(*Var(0x4003), c.gift) << c.option;
    EXPECT_EQ(lines.find("the square man has no option 16; he gives nothing") != std::string::npos, c.option == 16)
        << lines;
  }
}

}  // namespace f_square_walk_test
