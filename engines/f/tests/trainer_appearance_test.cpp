// Trainer appearances over the kit's rows: the four a trainer id offers,
// the same four for ids with the same low bits, the row, class and class
// name of an appearance, an appearance the gender lacks, kind 3, and the
// offered class names in the template's slots.
#include "f/trainer_appearance.h"

#include "f/string.h"
#include "f/string_template.h"
#include "text_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_trainer_appearance_test {

class Appearances : public ftest::TextTest {};

TEST_F(Appearances, ATrainerIdsLowBitsPickTheFourOffered) {
  // Low bits 5 offer positions 5, 6, 7, 0 of the gender's rows.
  const u32 rows[4] = {5, 6, 7, 0};
  for (u32 choice = 0; choice < 4; choice++) {
    EXPECT_EQ(Appearance_CalculateFromTrainerInfo(13, 0, choice), 10 * rows[choice] + 3);
    EXPECT_EQ(Appearance_CalculateFromTrainerInfo(13, 1, choice), 10 * (8 + rows[choice]) + 3);
  }
  for (u32 choice = 0; choice < 4; choice++)
    EXPECT_EQ(Appearance_CalculateFromTrainerInfo(8, 0, choice), Appearance_CalculateFromTrainerInfo(16, 0, choice));
}

TEST_F(Appearances, AnAppearancesDataByKindAndOneTheGenderLacksReadsRowZero) {
  EXPECT_EQ(Appearance_GetData(1, 10 * 11 + 3, APPEARANCE_DATA_INDEX), 11u);
  EXPECT_EQ(Appearance_GetData(1, 10 * 11 + 3, APPEARANCE_DATA_TRAINER_CLASS), 71u);
  EXPECT_EQ(Appearance_GetData(1, 10 * 11 + 3, APPEARANCE_DATA_CLASS_NAME), 12u);
  EXPECT_EQ(Appearance_GetIndex(0, 10 * 11 + 3), 0u) << "a gender 1 look asked for gender 0";
  EXPECT_EQ(Appearance_GetData(1, 3, APPEARANCE_DATA_TRAINER_CLASS), 60u) << "row 0's, whatever the gender";
  gAsserts = 0;
  EXPECT_EQ(Appearance_GetData(0, 3, 3), 0u);
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(Appearances, TheVariantsPutTheOfferedClassNamesInSlotsZeroToThree) {
  StringTemplate *t = StringTemplate_Default(0);
  Appearance_LoadVariants(2, 0, t);
  // Positions 2-5 of gender 0: class names 3-6.
  for (u32 i = 0; i < 4; i++) {
    const String *s = t->args[i].string;
    EXPECT_EQ(std::vector<u16>(s->data, s->data + s->size), Codes(("CLASS" + std::to_string(3 + i)).c_str())) << i;
  }
  StringTemplate_Free(t);
}

}  // namespace f_trainer_appearance_test
