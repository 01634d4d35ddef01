// The calculator as the watch brings it up with the lower side button from
// the kit's watch save, its keys tapped through the game's loop and its
// display read back from layer 6's cells; and its numbers' arithmetic.
#include "f/calculator.h"

#include <string>
#include <vector>

#include "host/ovl.h"

#include "f/heap.h"
#include "f/species_data.h"
#include "f/voskzuv.h"
#include "f_test.h"
#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_calculator_test {

// The cries started while a case runs.
std::vector<u16> gCries;
std::vector<u8> gCryForms;  // each cry's form, beside its species

class CalculatorInField : public ftest::VosktchSystemInField {
 protected:
  void SetUp() override {
    VosktchSystemInField::SetUp();
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
    PressLower();
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
    ASSERT_EQ(system_->appID, 1);
    calc_ = (Calculator *)system_->appData;
    ASSERT_NE(calc_, nullptr) << "the calculator's overlay registered it";
  }
  // Taps keys by their labels: digits, ". - + * / =" and C for clear.
  void Tap(const std::string &keys) {
    static const std::string labels = "0123456789.-+*/=C";
    for (char k : keys) {
      const size_t key = labels.find(k);
      ASSERT_NE(key, std::string::npos) << k;
      const u8 *p = fkit::kKitCalculatorKeys[key];
      Press((u16)(p[0] * 8 + p[2] * 4), (u16)(p[1] * 8 + p[3] * 4));
      for (u32 f = 0; f < 3; f++) MainLoopPass();
    }
  }
  const u16 *Layer6() const {
    return (const u16 *)Bg_GetTilemapBuffer(calc_->graphics->bgConfig, CALCULATOR_LAYER);
  }
  // The ten cells as text: blanks left out, E for the error mark.
  std::string Display() const {
    static const char symbols[] = "0123456789.-E";
    const u16 *map = Layer6();
    std::string text;
    for (u32 cell = 0; cell < 10; cell++) {
      const u32 tile = map[3 * 32 + 5 + 2 * cell] & 0x3FF;
      if (tile == 43) continue;
      if (tile < 165 || (tile - 165) % 2 || (tile - 165) / 2 > 12) return "?";
      text += symbols[(tile - 165) / 2];
    }
    return text;
  }
  u32 OperatorTile() const { return Layer6()[3 * 32 + 3] & 0x3FF; }
  Calculator *calc_ = nullptr;
};

TEST_F(CalculatorInField, KeysComputeInDecimalAndChainLeftToRight) {
  struct Case {
    const char *keys, *shown;
  };
  const Case cases[] = {
      {"1/3=", "0.33333333"},     {"0.1+0.2=", "0.3"},      {"10/3=", "3.33333333"},
      {"100/3=", "33.3333333"},   {"2/3*3=", "1.99999998"}, {"2-5=", "-3"},
      {"2-5=*2=", "-6"},          {"5+3=", "8"},            {"5+3==", "11"},
      {"5+3===", "14"},           {"5+3*2=", "16"},         {"1/0=", "EEEEEEEEEE"},
      {"1/0=7", "7"},             {"99999999999", "9999999999"}, {"99999*99999=", "9999800001"},
      {"999999*99999=", "EEEEEEEEEE"}, {"123456789.1", "123456789"}, {"0.00", "0.00"},
      {"0.5-0.5=", "0"},          {"25=3", "3"},            {"7C", "0"},
  };
  for (const Case &c : cases) {
    Tap("C");
    Tap(c.keys);
    EXPECT_EQ(Display(), c.shown) << c.keys;
  }
}

TEST_F(CalculatorInField, TheOperatorCellFollowsTheCalculation) {
  Tap("C5+3");
  EXPECT_EQ(OperatorTile(), 218u + 2 * CALCULATOR_KEY_PLUS);
  Tap("*");
  EXPECT_EQ(Display(), "8") << "the first result";
  EXPECT_EQ(OperatorTile(), 218u + 2 * CALCULATOR_KEY_TIMES);
  Tap("2=");
  EXPECT_EQ(OperatorTile(), 41u) << "cleared with the result";
}

TEST_F(CalculatorInField, AKeyShowsItsPressedLookWhileTouched) {
  const u8 *p = fkit::kKitCalculatorKeys[7];
  const u32 at = p[1] * 32 + p[0];
  const u16 released = Layer6()[at];
  Touch((u16)(p[0] * 8 + 4), (u16)(p[1] * 8 + 4));
  MainLoopPass();
  EXPECT_EQ(Layer6()[at], fkit::KitCalculatorPressedTile(7, 0));
  EXPECT_EQ(Layer6()[at + 32 * 3 + 3], fkit::KitCalculatorPressedTile(7, 15)) << "row by row";
  Lift();
  MainLoopPass();
  EXPECT_EQ(Layer6()[at], released);
}

TEST_F(CalculatorInField, SwitchingAwayGivesBackEverything) {
  // Away in the middle of a calculation, back, and away again: heap 8 ends
  // as it was each time and layer 6's buffer is gone.
  const auto away = [&] {
    PressLower();
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
    EXPECT_FALSE(PortOvl_IsLoaded(fkit::kKitWatchAppOverlayFirst + 1));
    EXPECT_EQ(Bg_GetTilemapBuffer(system_->bgConfig, CALCULATOR_LAYER), nullptr);
    EXPECT_EQ(system_->appData, nullptr) << "the next app's overlay holds none";
  };
  Tap("12+");
  away();
  const u32 empty = HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP);
  PressUpper();
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  ASSERT_EQ(system_->appID, 1);
  calc_ = (Calculator *)system_->appData;
  ASSERT_NE(calc_, nullptr);
  Tap("4");
  EXPECT_EQ(Display(), "4") << "a new calculator: nothing survives the app";
  Tap("*");
  away();
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP), empty);
}

// A shown number that is the index number of a seen creature plays its
// cry: a regional number while the national index is not owned.
TEST_F(CalculatorInField, ANumberOfASeenCreaturePlaysItsCry) {
  Voskzuv *index = SaveData_GetVoskzuv(sFieldSystem->saveData);
  const auto see = [&](u16 species) { index->seen[(species - 1) / 8] |= (u8)(1 << ((species - 1) % 8)); };
  ASSERT_FALSE(Voskzuv_IsNationalZuvObtained(index));
  const u16 regional25 = Voskel_NationalZuvNumber(25);
  ASSERT_FALSE(Voskzuv_HasSeenSpecies(index, regional25));
  gCries.clear();
  Tap("C25=");
  EXPECT_TRUE(gCries.empty()) << "not seen yet";
  see(regional25);
  Tap("25=");
  EXPECT_EQ(gCries, std::vector<u16>{regional25}) << "the regional number converted";
  Tap("3");
  EXPECT_EQ(Display(), "3") << "equals left the number: the next digit starts anew";
  gCries.clear();
  Voskzuv_ObtainNationalZuv(index);
  see(25);
  Tap("C20+5=");
  EXPECT_EQ(gCries, std::vector<u16>{25}) << "a result, by its national number";
  gCries.clear();
  Tap("C494=C0=C1/0=");
  EXPECT_TRUE(gCries.empty()) << "past the last species, 0 and an error play nothing";
}

// Numbers past what the display holds; the powers of ten come from the kit.
class CalculatorValues : public ftest::FTest {};

TEST_F(CalculatorValues, ProductsAndSumsTooLargeFailTheDisplayCheck) {
  CalculatorValue a{9999999999ull, 0, 0, 10, 0}, b = a, out{0, 0, 0, 10, 0};
  CalculatorValue_Multiply(&a, &b, &out);
  EXPECT_FALSE(CalculatorValue_CanBeDisplayed(&out, 10)) << "a product past 64 bits";
  CalculatorValue huge{~0ull, 0, 0, 10, 0};
  CalculatorValue_Add(&huge, &a, &out);
  EXPECT_FALSE(CalculatorValue_CanBeDisplayed(&out, 10)) << "a sum past 64 bits";
  CalculatorValue third{1, 0, 1, 10, 0}, three{3, 0, 0, 10, 0};
  CalculatorValue_Divide(&third, &three, &out);
  EXPECT_TRUE(out.negative);
  EXPECT_EQ(out.digits, 3333333u);
  EXPECT_EQ(out.decimals, 7) << "-0.3333333: the sign takes a character";
  EXPECT_EQ(CalculatorValue_GetSignedInt(&out), 0);
}

} // namespace f_calculator_test

extern "C" {
BOOL __real__ZN3kov19Sound_PlayVoskelCryEth(u16, u8);
BOOL __wrap__ZN3kov19Sound_PlayVoskelCryEth(u16 species, u8 form) {
  f_calculator_test::gCries.push_back(species);
  f_calculator_test::gCryForms.push_back(form);
  return __real__ZN3kov19Sound_PlayVoskelCryEth(species, form);
}
}
