// The two random generators against their published forms.
#include <random>

#include "e_test.h"
#include "e/math_util.h"
#include "e/port.h"

using namespace QZ_NS;
using etest::ETest;

namespace e_math_util_test {

using Random = ETest;

TEST_F(Random, TheTwisterMatchesTheStandardOneSeededOrNot) {
  std::mt19937 unseeded;  // 5489, as a never-seeded twister starts
  for (int i = 0; i < 1300; i++) ASSERT_EQ(MTRandom(), unseeded()) << i;  // past two regenerations
  for (u32 seed : {0u, 1u, 0x1234567u, 0xFFFFFFFFu}) {
    SetMTRNGSeed(seed);
    std::mt19937 ref(seed);
    for (int i = 0; i < 700; i++) ASSERT_EQ(MTRandom(), ref()) << seed << " draw " << i;
  }
}

TEST_F(Random, TheLinearGeneratorStepsItsStateAndThePinHoldsUntilADraw) {
  VazPinLC();
  EXPECT_EQ(GetLCRNGSeed(), 0x89ABCDEFu);
  u32 state = 0x89ABCDEFu;
  for (int i = 0; i < 4; i++) {
    state = state * 1103515245u + 24691u;
    EXPECT_EQ(LCRandom(), (u16)(state >> 16)) << i;
  }
  EXPECT_EQ(GetLCRNGSeed(), state);
  EXPECT_EQ(PRandom(0), 1u);
  EXPECT_EQ(PRandom(2), 2u * 1812433253u + 1u);
}

} // namespace e_math_util_test
