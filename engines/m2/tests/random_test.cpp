// The generators against the reference ones, CRC-16, the scrambler and the
// benchmark pin.
#include <cstring>
#include <random>
#include <vector>

#include "m2_test.h"
#include "m2/random.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Draws from the twister in step with std::mt19937, and checks the linear generators, the checksum
// and the scrambler by fixed values and round trips. The generators keep their state between
// calls, so the order of seeding, pinning and drawing within a test matters.
class Random : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    initTableArea(0);
  }
};

TEST_F(Random, TheTwisterIsTheReferenceUnseededAndSeeded) {
  std::mt19937 ref;  // 5489
  // 1300 draws run past two whole blocks of the generator's 624 words, so the refill of its state
  // is compared too.
  for (int i = 0; i < 1300; i++) ASSERT_EQ(QJL_RandomMT(), ref()) << i;
  QJL_RandomUpdateMT(19088743);
  std::mt19937 seeded(19088743);
  for (int i = 0; i < 700; i++) ASSERT_EQ(QJL_RandomMT(), seeded()) << i;
  for (int i = 0; i < 50; i++) EXPECT_EQ(QJL_RandomMTRange(1), 0u);
}

TEST_F(Random, TheLinearGeneratorsLimits) {
  MATHRandContext32 a, b;
  MATH_InitRand32(&a, 42);
  MATH_InitRand32(&b, 42);
  u64 next = 0x5D588B656C078965ull * 42 + 0x269EC3ull;
  EXPECT_EQ(MATH_Rand32(&a, 0), (u32)(next >> 32));
  EXPECT_EQ(MATH_Rand32Alt(&b, 0), 0u);
  // With limit 0 one form returns the whole high word and the other 0, yet both advance the state
  // by the same step.
  EXPECT_EQ(a.x, b.x);
  EXPECT_LT(MATH_Rand32(&a, 6), 6u);
}

TEST_F(Random, Crc16) {
  EXPECT_EQ(getCRC16("123456789", 9), 0x29B1);
  const u8 one[] = {0x41}, two[] = {0x41, 0x41};
  EXPECT_EQ(getCRC16(one, 1), getCRC16(two, 2));
  // Lengths 0 and 1 both give the checksum of the first byte taken twice.
  EXPECT_EQ(getCRC16(one, 0), getCRC16(two, 2));
}

TEST_F(Random, ScramblingTwiceRestoresAndAnOddLastByteStays) {
  std::vector<u8> plain = Pattern(33, 9), data = plain;
  decryptData(data.data(), 33, 0x12345678);
  EXPECT_NE(std::memcmp(data.data(), plain.data(), 32), 0);
  EXPECT_EQ(data[32], plain[32]);
  _decryptData(data.data(), 33, 0x12345678);
  EXPECT_EQ(data, plain);
  EXPECT_EQ(addUpDataStream(plain.data(), 3), (u32)plain[0] + plain[1] + plain[2]);
}

TEST_F(Random, TheBenchmarkPinRestartsTheFrameGenerator) {
  PortGame_PinLC();  // no work block yet: nothing
  QJL_FrameWork work{};
  sWork = &work;
  QJL_RandomInit();
  PortGame_PinLC();
  EXPECT_EQ(work.lc.x, 0x0123456789ABCDEFull);
  u32 first = QJL_RandomLC(0);
  PortGame_PinLC();
  EXPECT_EQ(QJL_RandomLC(0), first);
  EXPECT_EQ(QJL_RandomLCAlt(0), 0u);
  // The work block lives on this test's stack, so the global pointer must be cleared before it
  // goes.
  sWork = nullptr;
}

TEST_F(Random, TheRowsSeedSlotRestartsTheTwister) {
  const ::qzgame *row = PORT_GameByCode("KXCO");
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->pinLC, PortGame_PinLC);
  row->seedMT(19088743);
  std::mt19937 ref(19088743);
  for (int i = 0; i < 10; i++) EXPECT_EQ(QJL_RandomMT(), ref());
}

TEST_F(Random, StringHelpers) {
  // Bytes compare as unsigned: 0xF0 counts as 240, not as -16, which would sort before 1.
  EXPECT_LT(QJL_STD_MemCmp("\x01", "\xF0", 1), 0);
  EXPECT_EQ(QJL_STD_MemCmp("abc", "abc", 3), 0);
  EXPECT_EQ(QJL_STD_StrLen("four"), 4u);
  EXPECT_EQ(_STD_CompareNString("a", "a"), 0);
}

} // namespace
