// The area manager over the kit's lookup tables: the runs it hands out from
// head and tail, its marking and release, and what it refuses.
#include <random>
#include <vector>

#include "m1_test.h"
#include "m1/area_man.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace {

// Checks an allocator that keeps one bit for each unit, set while the unit is in use, with unit 0
// at the top bit of byte 0. The map lies right behind the manager's header and a guard word
// follows it, so the tests look straight at the map bytes and the guard to see what a request
// changed or left alone. Fixed cases cover sizes, range limits, both search directions and refused
// runs; the last test replays random requests against one bool per unit.
class AreaMan : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
  }
  static u8 *Map(QJL_AreaMan *man) { return (u8 *)(man + 1); }
  // The pointer pair picks the vector's range constructor, so this is a copy that later requests
  // can't change. It stops before the guard word, which is checked apart.
  static std::vector<u8> Bytes(QJL_AreaMan *man) { return {Map(man), Map(man) + man->mapBytes}; }
};

TEST_F(AreaMan, MapSizesAndTheGuardWord) {
  // The map is sized in whole 32-bit words: 33 units need two words, 8 bytes, while 1, 10 and 32
  // units each fit in one word of 4.
  struct Case { u32 units; u16 bytes; } cases[] = {{4096, 512}, {10, 4}, {33, 8}, {32, 4}, {1, 4}};
  for (const Case &c : cases) {
    QJL_AreaMan *man = QJL_AreaManCreate(c.units, 0);
    EXPECT_EQ(man->mapBytes, c.bytes) << c.units;
    EXPECT_EQ(man->guard, (u32 *)(Map(man) + c.bytes));
    EXPECT_EQ(*man->guard, AREAMAN_GUARD);
    EXPECT_EQ(Bytes(man), std::vector<u8>(c.bytes, 0));
    QJL_AreaManFree(man);
  }
}

TEST_F(AreaMan, HeadRunsInsideABytesAcrossBytesAndLong) {
  QJL_AreaMan *man = QJL_AreaManCreate(64, 0);
  EXPECT_EQ(QJL_AreaManAllocDefault(man, 3), 0u);
  EXPECT_EQ(QJL_AreaManAllocDefault(man, 3), 3u);
  // Units 0 to 5 fill the byte from its top bit down, 11111100 in binary, which leaves units 6 and
  // 7 free.
  EXPECT_EQ(Map(man)[0], 0xFC);
  QJL_AreaManDeAlloc(man, 0, 64);
  ASSERT_TRUE(QJL_AreaManSetBits(man, 0, 6));
  EXPECT_EQ(QJL_AreaManAllocDefault(man, 4), 6u);  // units 6 and 7, 8 and 9
  QJL_AreaManDeAlloc(man, 0, 64);
  ASSERT_TRUE(QJL_AreaManSetBits(man, 0, 4));
  EXPECT_EQ(QJL_AreaManAllocDefault(man, 12), 4u);  // the end of byte 0 and byte 1
  EXPECT_EQ(Map(man)[0], 0xFF);
  EXPECT_EQ(Map(man)[1], 0xFF);
  EXPECT_EQ(Map(man)[2], 0x00);
  QJL_AreaManFree(man);
}

TEST_F(AreaMan, RunsStayInsideTheirRange) {
  // A range runs from start to start + length - 1. In the first row units 8 to 13 are used, so 14
  // and 15 are all that is free in 8-15 and a run of 3 fails, though unit 16 beyond the range is
  // free.
  struct Case { const char *what; u32 usedFrom, usedCount, start, length, count, expect; } cases[] = {
      {"a run of 3 would leave 8-15", 8, 6, 8, 8, 3, AREAMAN_NONE},
      {"unit 7 lies outside 7 units", 0, 6, 0, 7, 2, AREAMAN_NONE},
      {"never before the range", 2, 1, 3, 16, 2, 3},
      {"a range shorter than the run", 0, 0, 0, 2, 3, AREAMAN_NONE},
      {"a run past the unit count", 0, 0, 63, 8, 2, AREAMAN_NONE},
      {"a long run in a range", 0, 0, 16, 24, 16, 16},
      {"a long run too long for the range", 0, 0, 16, 15, 16, AREAMAN_NONE},
  };
  for (const Case &c : cases) {
    QJL_AreaMan *man = QJL_AreaManCreate(64, 0);
    if (c.usedCount) {
      ASSERT_TRUE(QJL_AreaManSetBits(man, c.usedFrom, c.usedCount));
    }
    std::vector<u8> before = Bytes(man);
    EXPECT_EQ(QJL_AreaManAllocHead(man, c.start, c.length, c.count), c.expect) << c.what;
    if (c.expect == AREAMAN_NONE) {
      EXPECT_EQ(Bytes(man), before) << c.what;
    }
    QJL_AreaManFree(man);
  }
}

TEST_F(AreaMan, TailRunsFromTheHighEnd) {
  QJL_AreaMan *man = QJL_AreaManCreate(64, 0);
  // The first number is the highest unit of the range, the answer the lowest unit of the run: 63 -
  // 2 + 1 = 62. The next run of 3 then ends at 61 and begins at 59.
  EXPECT_EQ(QJL_AreaManAllocTail(man, 63, 64, 2), 62u);
  EXPECT_EQ(QJL_AreaManAllocTail(man, 63, 64, 3), 59u);
  EXPECT_EQ(QJL_AreaManAllocTail(man, 63, 64, 10), 49u);
  EXPECT_EQ(QJL_AreaManAllocTail(man, 20, 4, 5), AREAMAN_NONE);  // shorter range than run
  EXPECT_EQ(QJL_AreaManAllocTail(man, 20, 5, 5), 16u);
  QJL_AreaManFree(man);
  QJL_AreaMan *big = QJL_AreaManCreate(1024, 0);
  EXPECT_EQ(QJL_AreaManAllocTail(big, 1023, 1024, 8), 1016u);
  QJL_AreaManFree(big);
}

TEST_F(AreaMan, SetBitsTestsOnlyTheFirstByteAndDeAllocClearsItsRun) {
  QJL_AreaMan *man = QJL_AreaManCreate(64, 0);
  EXPECT_TRUE(QJL_AreaManSetBits(man, 0, 10));
  EXPECT_EQ(Map(man)[0], 0xFF);
  EXPECT_EQ(Map(man)[1], 0xC0);
  EXPECT_FALSE(QJL_AreaManSetBits(man, 0, 10));
  // Units 6 to 9 straddle two bytes: byte 0 loses its low two bits, byte 1 its top two.
  QJL_AreaManDeAlloc(man, 6, 4);
  EXPECT_EQ(Map(man)[0], 0xFC);
  EXPECT_EQ(Map(man)[1], 0x00);
  QJL_AreaManFree(man);
}

// Runs past the unit count changed bits past the map's end.
TEST_F(AreaMan, RunsPastTheUnitCountChangeNothing) {
  QJL_AreaMan *man = QJL_AreaManCreate(60, 0);  // 8 map bytes, units 60-63 unused
  ASSERT_TRUE(QJL_AreaManSetBits(man, 0, 60));
  std::vector<u8> full = Bytes(man);
  // 56 + 40 = 96 passes 60, and the whole release is dropped rather than cut short, so units 56 to
  // 59 stay set.
  QJL_AreaManDeAlloc(man, 56, 40);
  EXPECT_EQ(Bytes(man), full);
  QJL_AreaManDeAlloc(man, 0, 0xFFFFFFF0u);
  EXPECT_EQ(Bytes(man), full);
  QJL_AreaManDeAlloc(man, 0, 60);
  EXPECT_FALSE(QJL_AreaManSetBits(man, 56, 40));
  // In 32 bits 8 + 0xFFFFFFFC wraps round to 4, which is below 60, so a plain sum of start and
  // count would not catch this run.
  EXPECT_FALSE(QJL_AreaManSetBits(man, 8, 0xFFFFFFFCu));
  EXPECT_EQ(Bytes(man), std::vector<u8>(8, 0));
  EXPECT_EQ(*man->guard, AREAMAN_GUARD);
  QJL_AreaManFree(man);
}

// A count table value past 8 would index past the 9-byte mask tables.
TEST_F(AreaMan, ALookupValuePastEightReadsAsEight) {
  const char *names[] = {"area_man_sEightMinusLastOneBit", "area_man_sFirstOneBit", "area_man_sMaxContinuousZeroBits"};
  for (const char *name : names) {
    u32 size = 0;
    u8 *table = (u8 *)PORT_AssetTestFind("KXAO", name, &size);
    ASSERT_TRUE(table && size == 256) << name;
    u8 saved = table[0];
    // A new map is all zero bytes, so entry 0 is the one its lookups reach.
    table[0] = 200;
    QJL_AreaMan *man = QJL_AreaManCreate(64, 0);
    EXPECT_EQ(QJL_AreaManAllocDefault(man, 12), 0u) << name;
    EXPECT_EQ(QJL_AreaManAllocDefault(man, 3), 12u) << name;
    EXPECT_EQ(QJL_AreaManAllocTail(man, 63, 64, 5), 59u) << name;
    EXPECT_EQ(*man->guard, AREAMAN_GUARD);
    QJL_AreaManFree(man);
    // The table is changed in place, so it has to be put back for the next name and for later
    // tests. The EXPECT checks above don't return early, so a failed one still gets here.
    table[0] = saved;
  }
}

// Against a plain unit-by-unit model over many random requests.
TEST_F(AreaMan, EveryRunIsTheOneAPlainSearchFinds) {
  const u32 units = 100;
  QJL_AreaMan *man = QJL_AreaManCreate(units, 0);
  std::vector<bool> used(units);
  auto fits = [&](u32 s, u32 n) {
    // Needs s + n within units, as used is indexed before the sum is compared; both searches below
    // pass only such runs.
    for (u32 i = s; i < s + n; i++)
      if (used[i]) return false;
    return s + n <= units;
  };
  std::mt19937 rng(157);
  for (int step = 0; step < 4000; step++) {
    u32 count = 1 + rng() % 20, kind = rng() % 3;
    if (kind == 2) {
      u32 s = rng() % units, n = 1 + rng() % (units - s);
      QJL_AreaManDeAlloc(man, s, n);
      for (u32 i = s; i < s + n; i++) used[i] = false;
      continue;
    }
    u32 expect = AREAMAN_NONE, got;
    if (kind == 0) {
      u32 start = rng() % units, length = rng() % 40;
      for (u64 s = start; s + count <= (u64)start + length && s + count <= units; s++)
        if (fits((u32)s, count)) { expect = (u32)s; break; }
      got = QJL_AreaManAllocHead(man, start, length, count);
    } else {
      u32 last = rng() % units, length = rng() % 40;
      // Signed, because a run longer than last + 1 units starts below zero: last 3 and count 10
      // give -6, and the loop ends at once.
      for (s64 s = (s64)last - count + 1; s >= (s64)last - length + 1 && s >= 0; s--)
        if (fits((u32)s, count)) { expect = (u32)s; break; }
      if (length < count) expect = AREAMAN_NONE;
      got = QJL_AreaManAllocTail(man, last, length, count);
    }
    // Stops at the first difference, since the model and the map would disagree on all that
    // follows.
    ASSERT_EQ(got, expect) << "step " << step << " kind " << kind << " count " << count;
    if (got != AREAMAN_NONE)
      for (u32 i = got; i < got + count; i++) used[i] = true;
    for (u32 u = 0; u < units; u++) {
      // Unit 10, for example, is bit 5 of byte 1. A release skips this comparison, so its effect
      // is checked at the next allocation step.
      ASSERT_EQ(used[u], ((Map(man)[u / 8] >> (7 - u % 8)) & 1) != 0) << u;
    }
  }
  QJL_AreaManFree(man);
}

} // namespace
