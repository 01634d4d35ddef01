// The standard helpers: the Mersenne Twister against the published
// generator, the CRC-16, comparisons, the byte sum and the keystream.
#include <cstring>
#include <random>
#include <vector>

#include "m1_test.h"
#include "m1/std.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_std_test {

class Std : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    initTableArea(0);
  }
};

TEST_F(Std, TheTwisterIsThePublishedGeneratorSeededOrNot) {
  std::mt19937 ref;  // seed 5489
  for (int i = 0; i < 1300; i++) ASSERT_EQ(QJL_RandomMT(), ref()) << i;  // past two regenerations
  QJL_RandomUpdateMT(0x12345678);
  std::mt19937 seeded(0x12345678);
  for (int i = 0; i < 700; i++) ASSERT_EQ(QJL_RandomMT(), seeded()) << i;
}

TEST_F(Std, CrcIsCcittFalseAndShortDataTakesTheFirstByteTwice) {
  EXPECT_EQ(getCRC16("123456789", 9), 0x29B1);
  const u8 one[] = {0xA5, 0x00}, two[] = {0xA5, 0xA5};
  EXPECT_EQ(getCRC16(one, 1), getCRC16(two, 2));
  EXPECT_EQ(getCRC16(one, 0), getCRC16(two, 2));
}

TEST_F(Std, ComparisonsAndTheByteSum) {
  const u8 a[] = {0x80}, b[] = {0x01};
  EXPECT_EQ(QJL_STD_MemCmp(a, b, 1), 127);
  EXPECT_EQ(QJL_STD_MemCmp("abc", "abc", 3), 0);
  EXPECT_LT(_STD_CompareNString("\x80x", "\x01x"), 0);  // bytes taken as signed
  EXPECT_EQ(_STD_CompareNString("same", "same"), 0);
  EXPECT_EQ(QJL_STD_StrLen("seven!!"), 7u);
  const u8 sum[] = {0xFF, 0xFF, 0x01};
  EXPECT_EQ(addUpDataStream(sum, 3), 511u);
}

TEST_F(Std, TheKeystreamRestoresWhatItScramblesAndLeavesAnOddByte) {
  std::vector<u8> data = {1, 2, 3, 4, 5}, orig = data;
  decryptData(data.data(), 5, 0xBEEF);
  EXPECT_NE(std::memcmp(data.data(), orig.data(), 4), 0);
  EXPECT_EQ(data[4], 5);
  // The first word is XORed with the upper half of the state's first step.
  u32 state = 0xBEEF;
  const u16 k = crypt_SAV_BVideo_MG_misc_data(&state);
  EXPECT_EQ((u16)(data[0] | data[1] << 8), (u16)(0x0201 ^ k));
  _decryptData(data.data(), 5, 0xBEEF);
  EXPECT_EQ(data, orig);
}

TEST_F(Std, TheSeedSetsTheGeneratorsConstants) {
  MATHRandContext32 ctx{};
  buildSeed(&ctx);
  EXPECT_EQ(ctx.mul, 0x5D588B656C078965ULL);
  EXPECT_EQ(ctx.add, 0x269EC3u);
}

} // namespace m1_std_test
