// The tower's visitors and survey: the list of 20 with at most five of a
// country, visitors met again, the countries and regions met, and records
// whose country is none of the real ones.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "m1/cindrelspire.h"

using namespace QZ_NS;

namespace m1_cindrelspire_test {

// Runs a survey through registering visitors, refusing countries, keeping region states and
// capping counters, and checks it through getters or raw bytes. The helpers build zeroed player
// records with only an id and a country, and list the stored ids oldest first. The fixture gives
// each test a newly initialised survey, so within a test every step builds on the ones before it,
// and positions used later depend on earlier evictions.
static PlayerInfo Visitor(u32 id, u8 country) {
  PlayerInfo p = {};
  p.id = id, p.country = country;
  return p;
}
// A visitor record held until the next one is made.
static const PlayerInfo *V(u32 id, u8 country) {
  // One static record is shared by all calls, so a pointer from an earlier call shows the newest
  // visitor; two calls in one expression would alias.
  static PlayerInfo held;
  held = Visitor(id, country);
  return &held;
}
static std::vector<u32> Ids(const CindrelspireSurvey &s) {
  std::vector<u32> ids;
  for (u32 i = 0; i < Cindrelspire_CountVisitors(&s); i++) ids.push_back(s.visitors[i].info.id);
  return ids;
}

class TowerSurvey : public ::testing::Test {
 protected:
  void SetUp() override { Cindrelspire_InitSurveySave(s_.get()); }
  std::unique_ptr<CindrelspireSurvey> s_ = std::make_unique<CindrelspireSurvey>();
  CindrelspireSurvey &s() { return *s_; }
};

// Ids 2 to 6 fill country 20's five places behind visitor 1, so id 7 pushes out id 2 at index 1
// and the list stays at six.
TEST_F(TowerSurvey, TheSixthOfACountryReplacesThatCountrysOldest) {
  EXPECT_EQ(CindrelspireSurvey_RegisterTrade(&s(), V(1, 10)), 2u);
  for (u32 id = 2; id <= 6; id++) CindrelspireSurvey_RegisterVisitor(&s(), V(id, 20));
  const PlayerInfo sixth = Visitor(7, 20);
  EXPECT_EQ(CindrelspireSurvey_RegisterVisitor(&s(), &sixth), 2u);
  EXPECT_EQ(Ids(s()), (std::vector<u32>{1, 3, 4, 5, 6, 7})) << "the first of country 20 went, not visitor 0";
  EXPECT_EQ(Cindrelspire_GetCountryCount(&s()), 2u);

  // Index 1 now holds id 3. Registering it again moves it to the end, so its parameters are read
  // back at index 5.
  Cindrelspire_SetVisitorParam(&s(), 1, 5, 1);
  Cindrelspire_SetVisitorParam(&s(), 1, 4, 4);
  const PlayerInfo again = Visitor(3, 20);
  // A known visitor is expected to give 1, where a new one gave 2 above.
  EXPECT_EQ(CindrelspireSurvey_RegisterVisitor(&s(), &again), 1u);
  EXPECT_EQ(Ids(s()), (std::vector<u32>{1, 4, 5, 6, 7, 3}));
  EXPECT_EQ(Cindrelspire_GetVisitorParam(&s(), 5, 5), 1u) << "kept across registering again";
  EXPECT_EQ(Cindrelspire_GetVisitorParam(&s(), 5, 6), 1u);
  EXPECT_EQ(Cindrelspire_GetCountryCount(&s()), 2u);

  // Twenty of many countries: the oldest overall goes.
  for (u32 id = 100; id < 120; id++) CindrelspireSurvey_RegisterVisitor(&s(), V(id, u8(30 + id % 50)));
  // Ids 100 to 119 map to countries 30 to 49, one each, so the limit of five plays no part and the
  // six earlier visitors are gone.
  EXPECT_EQ(Cindrelspire_CountVisitors(&s()), 20u);
  EXPECT_EQ(s().visitors[0].info.id, 100u);
  EXPECT_EQ(s().visitors[19].info.id, 119u);
  EXPECT_EQ(Cindrelspire_GetVisitor(&s(), 20), nullptr);
  EXPECT_EQ(Cindrelspire_GetVisitorParam(&s(), 20, 6), 0u);
}

TEST_F(TowerSurvey, CountriesOutsideTheRealOnesChangeNothing) {
  // The raw bytes are compared, so a change to a field without a getter would show too.
  const std::vector<u8> before((u8 *)s_.get(), (u8 *)s_.get() + CINDRELSPIRE_SURVEY_SIZE);
  for (u32 country : {0u, 232u, 233u, 255u}) {
    const PlayerInfo p = Visitor(9, (u8)country);
    EXPECT_EQ(CindrelspireSurvey_RegisterTrade(&s(), &p), 0u) << country;
    EXPECT_EQ(CindrelspireSurvey_RegisterVisitor(&s(), &p), 0u) << country;
    EXPECT_FALSE(Cindrelspire_MarkCountryMet(&s(), country)) << country;
    EXPECT_FALSE(Cindrelspire_HasMetCountry(&s(), country)) << country;
  }
  EXPECT_EQ(std::vector<u8>((u8 *)s_.get(), (u8 *)s_.get() + CINDRELSPIRE_SURVEY_SIZE), before);
  EXPECT_TRUE(Cindrelspire_MarkCountryMet(&s(), 231));
  EXPECT_FALSE(Cindrelspire_MarkCountryMet(&s(), 231));
  // Country 231 is 28 * 8 + 7, hence bit 7 of byte 28.
  EXPECT_EQ(s().countriesMet[28], 0x80);
}

TEST_F(TowerSurvey, ThePlayersOwnCountryAndRegionsThroughADayChange) {
  PlayerInfo me = {};
  EXPECT_EQ(Cindrelspire_GetCountryCountForPlayer(&s(), &me, FALSE), 0u);
  // Writes the country and region into the player's record and also marks the region as own in the
  // survey.
  Cindrelspire_SetOwnRegion(&s(), &me, 40, 63);
  EXPECT_EQ(me.country, 40);
  EXPECT_EQ(me.province, 63);
  CindrelspireSurvey_RegisterVisitor(&s(), V(1, 40));
  CindrelspireSurvey_RegisterVisitor(&s(), V(2, 41));
  EXPECT_EQ(Cindrelspire_GetCountryCountForPlayer(&s(), &me, TRUE), 2u);
  EXPECT_EQ(Cindrelspire_GetCountryCountForPlayer(&s(), &me, FALSE), 1u) << "one's own country is not counted";
  Cindrelspire_SetRegionState(&s(), 40, 0, REGION_MET_TODAY);
  Cindrelspire_SetRegionState(&s(), 255, 62, REGION_MET_TODAY);
  Cindrelspire_SetRegionState(&s(), 0, 1, REGION_MET_TODAY);
  Cindrelspire_SetRegionState(&s(), 40, 64, REGION_MET_TODAY);
  Cindrelspire_AgeTodayRegions(&s());
  EXPECT_EQ(Cindrelspire_GetRegionState(&s(), 40, 0), (u32)REGION_MET_BEFORE);
  EXPECT_EQ(Cindrelspire_GetRegionState(&s(), 255, 62), (u32)REGION_MET_BEFORE);
  EXPECT_EQ(Cindrelspire_GetRegionState(&s(), 40, 63), (u32)REGION_OWN) << "one's own stays";
  EXPECT_EQ(Cindrelspire_GetRegionState(&s(), 0, 1), 0u);
  EXPECT_EQ(Cindrelspire_GetRegionState(&s(), 40, 1), 0u);

  struct Case {
    void (*set)(CindrelspireSurvey *, u32);
    u32 (*get)(const CindrelspireSurvey *);
    u32 last, past;
  } cases[] = {{setPlayerSurveys, getPlayerSurveys, 8, 9}, {Cindrelspire_SetRatingLevel, Cindrelspire_GetRatingLevel, 4, 5}};
  for (const Case &c : cases) {
    c.set(&s(), c.last);
    c.set(&s(), c.past);
    EXPECT_EQ(c.get(&s()), c.last);
  }
  // 240 steps pass the ceiling of 233 even from zero, so the count must stop there and not run on.
  for (u32 i = 0; i < 240; i++) Cindrelspire_IncrementCountryCount(&s());
  EXPECT_EQ(Cindrelspire_GetCountryCount(&s()), 233u);
}

} // namespace m1_cindrelspire_test
