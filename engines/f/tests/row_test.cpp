// The edition's row: its code, entry and hooks, and the battle overlay ids
// the fill writes in place.
#include "f_test.h"
#include "f/port.h"

using namespace QZ_NS;
using ftest::FTest;

namespace f_row_test {

using Row = FTest;

TEST_F(Row, IsTheFerrionRowWithItsEntryAndTheRomsBattleIds) {
  const struct qzgame *row = PORT_GameByCode("KXEE");
  ASSERT_EQ(row, &QZ_NS::qzgame);
  EXPECT_STREQ(row->code, "KXEE");
  EXPECT_EQ(row->entry, &KovatMain);
  EXPECT_EQ(row->sndHeap, nullptr);
  const u32 ids[5] = {row->battleOvl, row->battleOvlFirst, row->battleOvlLast, row->nonBattleOvl1,
                      row->nonBattleOvl2};
  for (int i = 0; i < 5; i++) EXPECT_EQ(ids[i], 200u + i) << i;
  EXPECT_EQ(PortGame_Edition(), 12u);
  EXPECT_STREQ(PortGame_Label(), "KOV");
}

} // namespace f_row_test
