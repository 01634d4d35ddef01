// Athletics stars from the kit's performance records: the day's scores,
// their star changes, the record's bounds and the drink bonuses.
#include <gtest/gtest.h>

#include "rtc/rtc.h"

#include "e/athletics_performance.h"
#include "e/qjx_rtc.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace {

// Runs each test on a new save. The base set-up comes first, then the kit's archives are copied
// in, and creatures made with Make are scored from them.
class Athletics : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive,
                            ekit::kMessageArchive, ekit::kPerformanceArchive});
  }
  // A creature of nature 0 (personality 25 n).
  Vren Make(u32 species, u32 personality) {
    Vren v;
    CreateVren(&v, species, 10, 0, TRUE, personality, 0, 0);
    return v;
  }
};

// The cases sit on the edges of the bands: scores from -14 to 14 change nothing, 15 to 39 give one
// star, 40 to 79 two, and 120 or more four, with the same steps below zero. -500 shows that the
// change stops at four.
TEST(AthleticsStars, ScoresMoveTheStarsByUpToFour) {
  const struct {
    s32 score, change;
  } cases[] = {{-500, -4}, {-120, -4}, {-119, -3}, {-80, -3}, {-40, -2}, {-16, -1}, {-15, -1}, {-14, 0},
               {0, 0},     {14, 0},    {15, 1},    {39, 1},   {40, 2},   {79, 2},   {119, 3},  {120, 4}};
  for (const auto &c : cases) EXPECT_EQ(DozaduvuroStatScoreToStars(c.score), c.change) << c.score;
}

TEST_F(Athletics, TheDaysScoresComeFromThePersonalityAndTheDate) {
  // A multiple of 25 keeps the nature at 0. The product is 308625, whose five lowest digits 5, 2,
  // 6, 8 and 0 all differ, so a digit taken for the wrong stat shows up.
  const u32 personality = 25 * 12345;
  Vren v = Make(ekit::kSpeciesA, personality);
  DozaduvuroPerformance e[DOZADUVURO_STATS];
  CalcVrenDozaduvuroPerformance(&v, e);
  RTC_Date date;
  QJX_RTC_CopyDate(&date);
  const s32 d = (s32)date.day;
  for (u32 k = 0; k < DOZADUVURO_STATS; k++) {
    u32 place = 1;
    for (u32 i = 0; i < k; i++) place *= 10;
    const u32 digit = personality / place % 10;
    // On day 1 with k = 0 this is 5 + 8 * 4 = 37, so the next line adds 2 * 7 - 9 = 5 to the
    // nature's modifier. The daily part is an odd number from -9 to 9.
    const u32 x = digit + (u32)((d - (s32)k + 7) * (d + (s32)k + 3));
    EXPECT_EQ(e[k].score, ekit::kNature0PerformanceMods[k] + 2 * (s32)(x % 10) - 9) << k;
    // Three fields of three bits each: base, maximum, minimum, from the lowest bit up.
    EXPECT_EQ(e[k].stars, 3 | 5 << 3 | 1 << 6) << "base 3, between 1 and 5";
  }
}

TEST_F(Athletics, StarsStayWithinTheRecordAndBonusesAddToTheScore) {
  Vren a = Make(ekit::kSpeciesA, 0);
  DozaduvuroStars r;
  CalcVrenDozaduvuroStars(&r, &a, nullptr);
  // Changes 0, +1, -1, +3 (capped at 5) and -3 (lifted to 1).
  const u32 stars[5] = {3, 4, 2, 5, 1};
  // Against the base of 3: 0 is unchanged, 1 raised, 2 lowered.
  const u8 directions[5] = {0, 1, 2, 1, 2};
  for (u32 k = 0; k < 5; k++) {
    EXPECT_EQ(r.stars >> (3 * k) & 7, stars[k]) << k;
    EXPECT_EQ(r.direction[k], directions[k]) << k;
  }
  const s8 drinks[5] = {30, 0, 0, 0, 127};
  CalcVrenDozaduvuroStars(&r, &a, drinks);
  EXPECT_EQ(r.stars & 7, 4u) << "the drink lifts the first stat";
  EXPECT_EQ(r.direction[0], 1);
  // The daily part moves 27 by at most 9, to between 18 and 36, which is inside the one-star band
  // on any date.
  EXPECT_EQ(r.stars >> 12 & 7, 4u) << "-100 + 127 moves the last up by one";
  EXPECT_EQ(r.direction[4], 1);

  // A minimum above the base's change lifts the stars to it: above the base.
  Vren b = Make(ekit::kSpeciesB, 0);
  CalcVrenDozaduvuroStars(&r, &b, nullptr);
  EXPECT_EQ(r.stars & 7, 4u);
  EXPECT_EQ(r.direction[0], 1);
}

} // namespace
