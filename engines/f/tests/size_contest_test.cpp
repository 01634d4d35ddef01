// The size contest's measure: the factor from the personality's halves and
// the individual values' low bits, the interval row a factor falls in (row
// 0 below row 1's start, row 15 from row 14's), the size over the kit's
// heights to the nearest tenth of an inch, and the footprint table.
#include "f/size_contest.h"

#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskzuv_data.h"

#include "fieldmap_fixture.h"
#include "kit_fieldmap.h"

using namespace QZ_NS;

namespace f_size_contest_test {

class SizeContest : public ftest::FieldMapModuleTest {
 protected:
  void SetUp() override {
    FieldMapModuleTest::SetUp();
    UseKitArchive(fkit::kIndexDataArchivePlain);
    Voskzuv_SetupRikrukouth(0);
  }
};

TEST_F(SizeContest, TheFactorMixesThePersonalitysBytesWithTheIndividualValues) {
  struct Case {
    u32 personality;
    u32 ivs[6];
    u16 factor;
  } const kCases[] = {
      {0x0000, {0, 0, 0, 0, 0, 0}, 0x0000},
      {0x12AB, {0, 0, 0, 0, 0, 0}, 0xAB12},
      // high = ((5 ^ 3) * 2) ^ 0xCD, low = ((7 ^ 1) * 4) ^ 0x12; only the low 4 bits count.
      {0xFFFF12CD, {2, 5, 3, 4, 7, 1}, (u16)(((6 * 2) ^ 0xCD) << 8 | ((6 * 4) ^ 0x12))},
      {0x12CD, {18, 21, 19, 20, 23, 17}, (u16)(((6 * 2) ^ 0xCD) << 8 | ((6 * 4) ^ 0x12))},
  };
  Voskel *z = Voskel_New(HEAP_FIELD_MAP);
  for (const Case &c : kCases) {
    Voskel_InitWith(z, 1, 5, 0, TRUE, c.personality, OTID_SET, 0x12345678);
    for (u32 i = 0; i < 6; i++) Voskel_SetValue(z, VOSKEL_VALUE_HP_IV + i, &c.ivs[i]);
    EXPECT_EQ(CalcSizeFactor(z), c.factor) << std::hex << c.personality;
  }
  Heap_Free(z);
}

TEST_F(SizeContest, AFactorFallsInItsIntervalRowAndScalesTheSpeciesHeight) {
  const auto multiplier = [](u32 row, u32 factor) {
    const auto r = fkit::KitSizeInterval(row);
    return r[0] + (factor - r[2]) / r[1];
  };
  struct Case {
    u16 factor;
    u32 row;
  } const kCases[] = {{0, 0}, {4095, 0}, {4096, 1}, {4096 * 13 + 5, 13}, {4096 * 14 - 1, 13},
                      {4096 * 14, 15}, {65535, 15}};
  for (const Case &c : kCases) EXPECT_EQ(SizeContest_Multiplier(c.factor), multiplier(c.row, c.factor)) << c.factor;
  const u32 species = 25, height = (u32)fkit::KitHeight(fkit::kIndexDataArchivePlain, species);
  EXPECT_EQ(CalcMillimeterSize(species, 4096), height * multiplier(1, 4096) / 10);
  EXPECT_TRUE(HeapBack());
  // The same record measured for two species gives two sizes.
  EXPECT_NE(CalcMillimeterSize(25, 8192), CalcMillimeterSize(26, 8192));
}

TEST_F(SizeContest, SizesCompareToTheNearestTenthOfAnInch) {
  EXPECT_EQ(SizeContest_Tenths(254), 100u);
  EXPECT_EQ(SizeContest_Tenths(253), SizeContest_Tenths(254)) << "a millimetre apart, the same tenth";
  EXPECT_EQ(SizeContest_Tenths(1000), 394u);
  EXPECT_EQ(SizeContest_Tenths(0), 0u);
}

TEST_F(SizeContest, TheFootprintTableAnswersBySpeciesAndOneFormHasNone) {
  for (u32 species : {0u, 1u, 26u, 487u, 495u}) {
    EXPECT_EQ(FootprintType_GetTypeFromSpecies(species), fkit::KitFootprintType(species)) << species;
    EXPECT_EQ(FootprintType_SpeciesHasPrint(species, 0), fkit::KitFootprintHasPrint(species)) << species;
  }
  EXPECT_EQ(FootprintType_SpeciesHasPrint(487, 0), 1u);
  EXPECT_EQ(FootprintType_SpeciesHasPrint(487, 1), 0u);
  EXPECT_EQ(FootprintType_GetTypeFromSpecies(496), 0u) << "past the table";
  EXPECT_EQ(FootprintType_SpeciesHasPrint(600, 0), 0u);
}

}  // namespace f_size_contest_test
