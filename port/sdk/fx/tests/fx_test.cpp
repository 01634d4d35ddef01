/*
 * Checks fixed-point calls, in which 4096 stands for 1.0, against exact integer results. Division
 * requests go through a simulated register block that keeps its operands and its last result, so
 * the order of calls within a test matters: a later check may read what an earlier call left
 * behind. Some checks read s_ioreg9 directly, to see the stored operands and the full-width
 * remainder.
 */
#include <gtest/gtest.h>

#include "fx/fx.h"

TEST(FxDivide, RoundedQuotientsAndReciprocals) {
  // 1.0 / 3.0 is 1365.33 in these units, and the nearest value is 1365.
  EXPECT_EQ(FX_Div(4096, 12288), 1365);
  EXPECT_EQ(FX_Div(-4096, 8192), -2048);
  EXPECT_EQ(FX_Div(4096 * 3, 4096 * 2), 6144);
  EXPECT_EQ(FX_Inv(4096), 4096);
  EXPECT_EQ(FX_Inv(8192), 2048);
  // The Fx64c form keeps 32 fraction bits: a third of 2^32 is 0x55555555 and a remainder.
  EXPECT_EQ(FX_DivFx64c(4096, 3 * 4096), 0x55555555);
  EXPECT_EQ(FX_InvFx64c(2 * 4096), 1LL << 31);
}

TEST(FxDivide, ZeroDenominatorKeepsThePreviousResult) {
  // Leaves 0.5 behind as the result that the two zero divides below must read back.
  EXPECT_EQ(FX_Div(4096, 8192), 2048);
  EXPECT_EQ(FX_Div(12345, 0), 2048);
  EXPECT_EQ(FX_Inv(0), 2048);
  EXPECT_EQ(SIM_Read<s64>(s_ioreg9, REG_DIV_DENOM_OFFSET), 0);  // the operand is still stored
}

TEST(FxDivide, OverflowingQuotientWrapsInsteadOfTrapping) {
  // The true quotient, 2^63, does not fit s64, and a plain C++ division of these operands is
  // undefined.
  CP_SetDiv64_64(INT64_MIN, -1);
  EXPECT_EQ(CP_GetDivResult64(), INT64_MIN);
  EXPECT_EQ(SIM_Read<s64>(s_ioreg9, REG_DIVREM_RESULT_OFFSET), 0);
  FX_Div(INT32_MIN, -1);  // a * 2^32 is INT64_MIN
  EXPECT_EQ(FX_GetDivResultFx64c(), INT64_MIN);
}

TEST(FxDivide, UnsignedThirtyTwoBitForms) {
  // -7 is taken as 4294967289, which is 2 * 2147483644 + 1.
  EXPECT_EQ(FX_DivS32(-7, 2), 2147483644);
  EXPECT_EQ(FX_ModS32(-7, 2), 1);
  EXPECT_EQ(FX_ModS32(13, 8), 5);
}

TEST(FxDivide, RegisterModes) {
  // 64/32 with the mode write: the remainder against the unsigned denominator.
  CP_SetDiv64_32(7, -2);
  // The quotient is signed, but the remainder takes -2 as 4294967294, which leaves 7 whole.
  EXPECT_EQ(CP_GetDivResult64(), -3);
  EXPECT_EQ(SIM_Read<s64>(s_ioreg9, REG_DIVREM_RESULT_OFFSET), 7);
  EXPECT_EQ(SIM_Read<u16>(s_ioreg9, REG_DIVCNT_OFFSET), CP_DIV_64_32BIT_MODE);
  // The Imm form: signed remainder with the numerator's sign.
  CP_SetDivImm64_32(-7, -2);
  EXPECT_EQ(CP_GetDivResult64(), 3);
  EXPECT_EQ(CP_GetDivRemainder32(), -1);
  // 32/32 writes only the numerator's low word.
  CP_SetDivImm64_32(0x1234567800000000LL, 3);
  CP_SetDiv32_32(10, 3);
  EXPECT_EQ(SIM_Read<u64>(s_ioreg9, REG_DIV_NUMER_OFFSET), 0x123456780000000AULL);
  EXPECT_EQ(CP_GetDivResult64(), 3);
  EXPECT_EQ(CP_GetDivRemainder32(), 1);
  // 64/64: the signed results replace the unsigned ones.
  CP_SetDiv64_64(-9, 2);
  EXPECT_EQ(CP_GetDivResult64(), -4);
  EXPECT_EQ(CP_GetDivRemainder32(), -1);
  // Taken unsigned, -9 is 2^64 - 9, whose half rounds down to 2^63 - 5.
  CP_SetDivImm64_64_NS_((u64)-9, 2);
  EXPECT_EQ((u64)CP_GetDivResult64(), ((u64)-9) / 2);
  EXPECT_FALSE(CP_IsDivBusy());
  EXPECT_FALSE(CP_IsSqrtBusy());
}

TEST(FxSqrt, RootsAndTheirEdges) {
  EXPECT_EQ(FX_Sqrt(4096), 4096);
  EXPECT_EQ(FX_Sqrt(4 * 4096), 8192);
  EXPECT_EQ(FX_Sqrt(0), 0);
  EXPECT_EQ(FX_Sqrt(-1), 0);
  EXPECT_EQ(FX_InvSqrt(4096), 4096);
  EXPECT_EQ(FX_InvSqrt(4 * 4096), 2048);
  EXPECT_EQ(FX_InvSqrt(-5), 0);
  EXPECT_EQ(CP_CalcSquareRootInSoftware(~0ULL, 1), 0xFFFFFFFFu);
  EXPECT_EQ(CP_CalcSquareRootInSoftware(0xFFFFFFFFu, 0), 65535u);
  EXPECT_EQ(CP_CalcSquareRootInSoftware(0x100000000ULL, 0), 0u);  // 32-bit mode sees the low word only
  // The floor, on either side of a square.
  EXPECT_EQ(CP_CalcSquareRootInSoftware(99, 1), 9u);
  EXPECT_EQ(CP_CalcSquareRootInSoftware(100, 1), 10u);
  FX_SqrtAsync(9 * 4096);
  EXPECT_EQ(FX_GetSqrtResult(), 3 * 4096);
  FX_SqrtAsyncImm(16 * 4096);
  EXPECT_EQ(FX_GetSqrtResult(), 4 * 4096);
}

TEST(FxArith, ProductsAndModf) {
  EXPECT_EQ(FX_MulFunc(4096 + 2048, 4096 + 2048), 9216);
  EXPECT_EQ(FX_MulFunc(1, 2048), 1);    // half rounds up
  EXPECT_EQ(FX_MulFunc(-1, 2048), 0);   // towards positive infinity
  EXPECT_EQ(FX_Mul(3 * 4096, -4096), -3 * 4096);
  EXPECT_EQ(FX_Mul32x64cFunc(4096, 1LL << 31), 2048);
  EXPECT_EQ(FX32_CAST(0x100000005LL), 5);
  struct {
    FX_fx32 a, ipart, frac;
  } cases[] = {{-6144, -4096, -2048}, {6144, 4096, 2048}, {-4096, -4096, 0}, {5, 0, 5}, {-5, 0, -5}};
  for (auto &c : cases) {
    // 99 is no expected whole part, so a call that stores nothing fails the check.
    FX_fx32 ip = 99;
    EXPECT_EQ(FX_Modf(c.a, &ip), c.frac) << c.a;
    EXPECT_EQ(ip, c.ipart) << c.a;
  }
}

TEST(FxSqrt, FloorRootAroundSquares) {
  // Either side of squares across the range, where a floating estimate errs.
  const u64 roots[] = {1, 2, 3, 65535, 65536, 94906265, 0xB504F333u, 0xFFFFFFFEu, 0xFFFFFFFFu};
  for (u64 r : roots) {
    u64 sq = r * r;
    EXPECT_EQ(CP_CalcSquareRootInSoftware(sq, 1), r) << r;
    EXPECT_EQ(CP_CalcSquareRootInSoftware(sq - 1, 1), r - 1) << r;
    // sq + 2r is (r + 1)^2 - 1, the last input whose floor root is still r; for the top root this
    // is the all-ones case tested above.
    if (r < 0xFFFFFFFFu) {
      EXPECT_EQ(CP_CalcSquareRootInSoftware(sq + 2 * r, 1), r) << r;
    }
  }
  EXPECT_EQ(CP_CalcSquareRootInSoftware(0, 1), 0u);
  CP_SetSqrt64(1ULL << 62);
  EXPECT_EQ(CP_GetSqrtResult32(), 1u << 31);
}
