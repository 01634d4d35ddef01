// The goods table's getters over the kit's rows, the collision cell a
// point names, and a good past the table.
#include "f/underground_goods.h"

#include "system_fixture.h"

using namespace QZ_NS;

namespace f_underground_goods_test {

class Goods : public ftest::SystemTest {};

TEST_F(Goods, TheGettersReadTheGoodsRow) {
  EXPECT_EQ(Good_GetWidth(7), 2);
  EXPECT_EQ(Good_GetDepth(7), 2);
  EXPECT_EQ(Good_GetSpherePriceType(7), 3);
  EXPECT_EQ(Good_GetSpherePriceMinSize(7), 1);
  EXPECT_EQ(Good_GetSpherePriceMaxSize(7), 3);
  EXPECT_EQ(Good_GetMoneyPrice(7), 700u);
  EXPECT_EQ(Good_GetInteractMessageID(7), 1007u);
  EXPECT_EQ(Good_IsNatZuvRequired(99), 0);
  EXPECT_EQ(Good_IsNatZuvRequired(100), 1);
  EXPECT_EQ(Good_IsUngiftable(137), 0);
  EXPECT_EQ(Good_IsUngiftable(138), 1);
}

// The secret bases' test: the cell (dx, dz) of a good's grid is byte
// dz * 3 + dx; (2, 1) is byte 5.
TEST_F(Goods, APointOnTheGoodNamesItsGridByte) {
  const u8 *grid = Good_GetCollision(4);
  for (u32 dz = 0; dz < 3; dz++)
    for (u32 dx = 0; dx < 3; dx++) EXPECT_EQ(grid[dz * 3 + dx], (dz * 3 + dx) & 1) << dx << "," << dz;
  EXPECT_NE(grid[5], 0) << "(2, 1)";
}

TEST_F(Goods, AGoodPastTheTableReadsGoodZero) {
  EXPECT_EQ(Good_GetMoneyPrice(139), 0u);
  EXPECT_EQ(Good_GetInteractMessageID(0xFFFF), 1000u);
}

}  // namespace f_underground_goods_test
