// The blender and fruit drinks: a blend's stages by steps and its
// completion, servings, mildness, recipes by number and received ones kept
// one per owner, and a drink's effects by its flavours.
#include <cstring>
#include <vector>

#include "e/fruit_drinks.h"
#include "e/save_data.h"
#include "e/string_util.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
// Assertion counter, set back to 0 for each case in SetUp.
extern u32 gAsserts;
}

namespace e_fruit_drinks_test {

class Drinks : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    etest::gAsserts = 0;
    b_ = Save_SkabrubelBox_Get(save_);
  }
  // Five bytes are copied whatever the vector's size, so callers must pass at least five flavours.
  static SkabrubelDrink Drink(std::vector<u8> flavours) {
    SkabrubelDrink d = {};
    std::memcpy(d.flavours, flavours.data(), 5);
    return d;
  }
  static SkabrubelRecipe Recipe(u32 id, u16 c, u8 flavour) {
    SkabrubelRecipe r;
    // The recipe must be initialised first, as only the id, the first name unit and one flavour
    // are set after it. A flavour of 0 leaves the drink empty.
    sub_020325CC(&r);
    r.trainerId = id, r.name[0] = c, r.drink.flavours[0] = flavour;
    return r;
  }
  SkabrubelBox *b_ = nullptr;
};

TEST_F(Drinks, ABlendByStepsServedThreeTimes) {
  SkabrubelBox_GiveSkabrubel(b_, 0, 6);
  for (int i = 0; i < 5; i++) EXPECT_TRUE(sub_02031C30(b_, 0, 1000));
  EXPECT_FALSE(sub_02031C30(b_, 0, 1000)) << "a sixth fruit";
  // Six were given and five blended; the refused sixth isn't taken from the box.
  EXPECT_EQ(SkabrubelBox_CountSkabrubel(b_, 0), 1u);
  EXPECT_FALSE(sub_02031C30(b_, 7, 1000));
  EXPECT_EQ(etest::gAsserts, 1u);
  // Stages count from the last fruit at step 1000: the second begins 50 steps later and the third
  // 80 steps later. At 100 the blend is complete.
  struct Step {
    u32 steps, stage;
  } steps[] = {{1049, 1}, {1050, 2}, {1079, 2}, {1080, 3}};
  for (const Step &s : steps) {
    sub_02032058(b_, s.steps);
    EXPECT_EQ(sub_02031CA0(b_), s.stage) << s.steps;
  }
  sub_02032058(b_, 1100);
  EXPECT_EQ(sub_02031CA0(b_), 0u) << "done, the blender empty";
  EXPECT_EQ(sub_02031CE8(b_), 3);
  EXPECT_EQ(sub_02031C00(b_), 2u) << "finished without an earlier drink";
  EXPECT_EQ(b_->drink.flavours[0], 50);
  EXPECT_EQ(b_->drink.flavours[4], 0) << "held at 0";
  EXPECT_EQ(b_->drink.mildness, 1) << "a hundred steps walked";
  EXPECT_EQ(sub_02031CCC(b_, 30), 255u);
  // Each serving returns how many are left. The last one also clears the drink and the step
  // fields, and a further call stays at 0 instead of wrapping.
  EXPECT_EQ(sub_02032024(b_), 2u);
  EXPECT_EQ(sub_02032024(b_), 1u);
  EXPECT_EQ(sub_02032024(b_), 0u);
  EXPECT_FALSE(sub_02031D6C(&b_->drink));
  EXPECT_EQ(b_->blendStartSteps + b_->mildnessSteps, 0u);
  EXPECT_EQ(sub_02032024(b_), 0u);
  EXPECT_EQ(sub_02031CCC(b_, 1), 0u) << "no drink";
}

TEST_F(Drinks, RecipesByNumberAndReceivedOnesOnePerOwner) {
  SkabrubelDrink out;
  // Low numbers are fixed drinks, 5 to 7 read the three stored recipes, 8 means no drink, and a
  // larger number falls back to 0.
  EXPECT_TRUE(sub_02031CEC(b_, 2, &out));
  EXPECT_EQ(out.flavours[2], ekit::kFixedDrinks[2][5]);
  EXPECT_FALSE(sub_02031CEC(b_, 5, &out)) << "no stored recipe";
  EXPECT_FALSE(sub_02031CEC(b_, 8, &out)) << "no drink";
  EXPECT_TRUE(sub_02031CEC(b_, 9, &out)) << "taken as 0";

  std::vector<SkabrubelRecipe> got = {Recipe(1, 0x41, 5), Recipe(2, 0x42, 6), Recipe(3, 0x43, 7)};
  EXPECT_EQ(sub_020321A0(b_, got.data(), 3, 3), 3u);
  EXPECT_EQ(b_->recipes[2].trainerId, 3u);
  // The owner of the oldest again, a fourth owner, a name past its field
  // and an empty drink: one per owner, oldest dropped.
  std::vector<SkabrubelRecipe> more = {Recipe(1, 0x41, 9), Recipe(4, 0x44, 8), Recipe(5, 0x45, 1), Recipe(6, 0x46, 0)};
  for (u16 &u : more[2].name) u = 0x45;
  // From owners 1, 2, 3, the new recipe of owner 1 replaces its old one and goes last: 2, 3, 1.
  // Owner 4 then pushes out the oldest: 3, 1, 4. The unterminated name and the flavourless drink
  // are skipped.
  sub_020321A0(b_, more.data(), 4, 9);
  EXPECT_EQ(b_->recipes[0].trainerId, 3u);
  EXPECT_EQ(b_->recipes[1].trainerId, 1u);
  EXPECT_EQ(b_->recipes[1].drink.flavours[0], 9);
  EXPECT_EQ(b_->recipes[2].trainerId, 4u);
  EXPECT_TRUE(sub_02031CEC(b_, 7, &out));
  EXPECT_EQ(out.flavours[0], 8);
  String *name = sub_020322AC(b_, 6, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(String_cstr(name)[0], 0x41) << "the stored recipe's owner";
  String_Delete(name);
  // Number 8 has no owner but still yields a string, an empty one, which the caller must delete
  // like the others.
  name = sub_020322AC(b_, 8, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(String_cstr(name)[0], 0xFFFF);
  String_Delete(name);
}

TEST(DrinkEffects, FlavoursGiveTheirEffects) {
  // An effect packs a kind in its low four bits, a level from bit 4 and an amount from bit 8. So
  // 10 and 30 give flavour 1 with 30 first, then flavour 0 with 10. Kind 6 stands where no flavour
  // is named.
  struct Case {
    std::vector<u8> flavours;
    u16 effects[3];
    u8 order0, lowest, nonZero;
  } cases[] = {
      {{0, 0, 0, 0, 0}, {6, 0, 0}, 0, 5, 0},
      {{10, 30, 0, 0, 0}, {(u16)(1 | 2 << 4 | 30 << 8), (u16)(0 | 1 << 4 | 10 << 8), 6}, 1, 3, 2},
      {{20, 20, 20, 20, 20}, {(u16)(5 | 2 << 4 | 20 << 8), (u16)(6 | 20 << 8), (u16)(6 | 20 << 8)}, 0, 5, 5},
      {{40, 20, 10, 5, 0}, {(u16)(0 | 3 << 4 | 40 << 8), (u16)(1 | 1 << 4 | 20 << 8), 4}, 0, 1, 4},
  };
  for (const Case &c : cases) {
    SkabrubelDrink d = {};
    std::memcpy(d.flavours, c.flavours.data(), 5);
    DrinkEffects e;
    sub_02031DA0(&d, &e);
    for (u32 k = 0; k < 3; k++) EXPECT_EQ(e.effects[k], c.effects[k]) << +c.flavours[0] << " effect " << k;
    EXPECT_EQ(e.order[0], c.order0) << +c.flavours[0];
    // The number of flavours sharing the smallest value: three zeros in the second row give 3, and
    // five equal flavours give 5.
    EXPECT_EQ(e.lowestCount, c.lowest) << +c.flavours[0];
    EXPECT_EQ(e.nonZero, c.nonZero) << +c.flavours[0];
  }
  SkabrubelDrink big = {};
  const u8 f[5] = {30, 30, 30, 20, 20};
  std::memcpy(big.flavours, f, 5);
  // The flavours add up to 130, so the total is held at 100.
  EXPECT_EQ(sub_02031D80(&big), 100u);
  EXPECT_EQ(sub_02032504(0, 63), 6u);
  EXPECT_EQ(sub_02032504(2, 11), 2u);
  EXPECT_EQ(sub_02032504(3, 50), 0u);
}

} // namespace e_fruit_drinks_test
