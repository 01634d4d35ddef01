// The contest effect table: each lookup reads its effect's row, selectors
// past the four read entry 0, and an effect past the table raises the
// assertion and reads row 0.
#include "f_test.h"

#include "f/contest_effect.h"
#include "fkit.h"

using namespace QZ_NS;

namespace ftest {
extern u32 gAsserts;
}

namespace f_contest_effect_test {

class ContestEffects : public ftest::FTest {};

TEST_F(ContestEffects, EachLookupReadsItsRowAndAnEffectPastTheTableReadsRowZero) {
  // The kit: effect e's messages 100 + 2e, 101 + 2e, appeal 10 + e; its
  // selector s entry message 200 + 10e + s, value 20 + s.
  struct Case {
    u32 effect, row, asserts;
  } cases[] = {{0, 0, 0}, {7, 7, 0}, {23, 23, 0}, {24, 0, 1}, {0xFFFFFFFF, 0, 1}};
  for (const Case &c : cases) {
    ftest::gAsserts = 0;
    EXPECT_EQ(sub_02095734(c.effect), 10 + c.row) << c.effect;
    u16 first = 0, second = 0;
    Contest_LoadTwoLineContestEffectMessages(c.effect, &first, &second);
    EXPECT_EQ(first, 100 + 2 * c.row) << c.effect;
    EXPECT_EQ(second, 101 + 2 * c.row) << c.effect;
    EXPECT_EQ(sub_0209577C(c.effect), 45 + c.row) << c.effect;
    EXPECT_EQ(ftest::gAsserts, 3 * c.asserts) << c.effect;
  }
  EXPECT_EQ(sub_0209577C(0), 45u);
  EXPECT_EQ(sub_0209577C(fkit::kContestEffectCount - 1), 68u);
  // Selectors 1-4 read their own entries; 0 and any past 4 entry 0.
  struct Selector {
    u32 selector, entry;
  } selectors[] = {{0, 0}, {1, 1}, {4, 4}, {5, 0}, {0xFFFFFFFF, 0}};
  for (const Selector &s : selectors) {
    u16 message = 0;
    u8 value = 0;
    Contest_GetEffectMessageForType(3, s.selector, &message, &value);
    EXPECT_EQ(message, 230 + s.entry) << s.selector;
    EXPECT_EQ(value, 20 + s.entry) << s.selector;
  }
}

}  // namespace f_contest_effect_test
