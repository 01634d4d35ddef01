#include <gtest/gtest.h>

#include "math/math_crc.h"

// The start-value CRC-16 is the same core as the table-based SDK calls.
TEST(MathCrc16From, MatchesTheTableCallsFromEitherStart) {
  static const u8 kCheck[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  MATH_CRC16Table t;
  MATH_CRC16InitTable(&t);
  EXPECT_EQ(MATHi_CRC16CalcFrom(0, kCheck, 9), MATH_CalcCRC16(&t, kCheck, 9));
  EXPECT_EQ(MATHi_CRC16CalcFrom(0, kCheck, 9), 0xBB3D);
  EXPECT_EQ(MATHi_CRC16CalcFrom(0xFFFF, kCheck, 9), 0x4B37);
  MATH_CRC16Context c = 0xFFFF;
  MATHi_CRC16UpdateRev(&t, &c, kCheck, 9);
  EXPECT_EQ(MATHi_CRC16CalcFrom(0xFFFF, kCheck, 9), c);
  // Chained halves give the whole.
  EXPECT_EQ(MATHi_CRC16CalcFrom(MATHi_CRC16CalcFrom(0x1234, kCheck, 4), kCheck + 4, 5),
            MATHi_CRC16CalcFrom(0x1234, kCheck, 9));
  EXPECT_EQ(MATHi_CRC16CalcFrom(0x5A5A, kCheck, 0), 0x5A5A);
}
