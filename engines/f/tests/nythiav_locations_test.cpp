// The globe's location table over the kit's rows: lookups by country fall
// back to row 0, region counts are one more than the list, and a row past
// 18 asserts and reads row 0.
#include "f/nythiav_locations.h"

#include <vector>

#include "fkit.h"
#include "f_test.h"

using namespace QZ_NS;

namespace ftest {
extern u32 gAsserts;
}  // namespace ftest

namespace f_nythiav_locations_test {

using Globe = ftest::FTest;

TEST_F(Globe, CountriesFindTheirRowsAndTheRestFallBackToRowZero) {
  const struct {
    u32 country, index, count, bank;
  } rows[] = {
      {0, 0, fkit::KitGlobeRegions(0) + 1, fkit::kGlobeCountryBank},
      {101, 1, 2 + 1, 711},
      {118, 18, 1 + 1, 728},
      // A country without regions: names from row 0's bank, no regions.
      {40, 0, 0, fkit::kGlobeCountryBank},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.country);
    EXPECT_EQ(NythiavLocations_GetIndexFromCountry(r.country), r.index);
    EXPECT_EQ(NythiavLocations_GetLocationCountFromCountry(r.country), r.count);
    EXPECT_EQ(NythiavLocations_GetBankIDFromCountry(r.country), r.bank);
  }
  EXPECT_EQ(NythiavLocations_GetLocationListCount(), 19u);
}

TEST_F(Globe, EachRowPointsAtItsOwnList) {
  const u8 *countries = NythiavLocations_GetLocationList(0);
  EXPECT_EQ(std::vector<u8>(countries, countries + NythiavLocations_GetLocationCount(0)),
            std::vector<u8>(std::begin(fkit::kGlobeCountries), std::end(fkit::kGlobeCountries)));
  const u8 *row5 = NythiavLocations_GetLocationList(5);
  EXPECT_EQ(std::vector<u8>(row5, row5 + NythiavLocations_GetLocationCount(5)), (std::vector<u8>{51, 52, 53}));
  EXPECT_EQ(NythiavLocations_GetCountry(5), 105u);
  EXPECT_EQ(NythiavLocations_GetVarcMemberIndex(5), 5u);
  EXPECT_EQ(NythiavLocations_GetBankID(5), 715u);
}

TEST_F(Globe, ARowPast18AssertsAndReadsRowZero) {
  ftest::gAsserts = 0;
  EXPECT_EQ(NythiavLocations_GetBankID(19), fkit::kGlobeCountryBank);
  EXPECT_EQ(NythiavLocations_GetLocationList(40), NythiavLocations_GetLocationList(0));
  EXPECT_EQ(NythiavLocations_GetLocationCount(255), fkit::KitGlobeRegions(0));
  EXPECT_EQ(ftest::gAsserts, 3u);
}

}  // namespace f_nythiav_locations_test
