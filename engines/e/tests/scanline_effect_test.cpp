// The line-value tables: the wave added to the low halves of a range of
// lines, its phase turning, the swap and the restart only while it runs.
#include "mi/mi_dma.h"

#include "fade_fixture.h"
#include "e/heap.h"
#include "e/scanline_effect.h"

using namespace QZ_NS;

namespace e_scanline_effect_test {

class Scanline : public etest::FadeTest {
 protected:
  void SetUp() override {
    FadeTest::SetUp();
    effect_ = sub_02014AD8(kHeap);
    ASSERT_NE(effect_, nullptr);
  }
  void TearDown() override {
    sub_02014BD8(effect_);
    FadeTest::TearDown();
  }
  ScanlineEffect *effect_ = nullptr;
  u32 reg_ = 0;
};

TEST_F(Scanline, TheWaveMovesTheLowHalvesOfItsLines) {
  // A quarter turn a line at amplitude 3: the wave reads 0, 3, 0, -3, ...
  sub_02014B08(effect_, 10, 20, 0x4000, 3 << 12, -50, &reg_, 16u << 16, 5);
  EXPECT_EQ(effect_->wave[0], 0);
  EXPECT_EQ(effect_->wave[1], 3);
  EXPECT_EQ(effect_->wave[3], -3);
  RunMain();
  const u32 *table = sub_02014BF8(effect_);
  EXPECT_EQ(table[9], 16u << 16) << "outside the range";
  EXPECT_EQ(table[10], 16u << 16);
  EXPECT_EQ(table[13], (16u << 16) | 65533) << "-3 in the low half, the high half kept";
  EXPECT_EQ(effect_->phase, 19150) << "-50 from 0";

  // The swap fills the new table; the restart shows the other one.
  sub_02014C08(effect_);
  EXPECT_NE(sub_02014BF8(effect_), table);
  EXPECT_EQ(sub_02014BF8(effect_)[13], 16u << 16);
  sub_02014C40(effect_);
  const void *src = nullptr;
  void *dest = nullptr;
  u32 size = 0;
  ASSERT_EQ(MIi_PortHDmaGet(0, &src, &dest, &size), 1);
  EXPECT_EQ(src, table);
  EXPECT_EQ(dest, &reg_);
  EXPECT_EQ(size, 4u);

  // Stopped: the table's bytes are the base value's low byte; swaps do nothing.
  sub_02014B9C(effect_);
  EXPECT_EQ(effect_->task, nullptr);
  const u32 *active = sub_02014BF8(effect_);
  EXPECT_EQ(active[0], 0u);
  sub_02014C08(effect_);
  EXPECT_EQ(sub_02014BF8(effect_), active);
}

TEST_F(Scanline, AFlatWaveALineRangeKeptInTheTableAndAPhaseKeptInOneTurn) {
  sub_02014B08(effect_, 250, 255, 0, 5 << 12, 32767, &reg_, 7, 5);
  EXPECT_EQ(effect_->lastLine, 191);
  for (s16 w : effect_->wave) EXPECT_EQ(w, 0) << "sin 0 everywhere";
  for (int f = 0; f < 4; f++) {
    RunMain();
    EXPECT_LT(effect_->phase, 19200);
  }
  EXPECT_EQ(sub_02014BF8(effect_)[191], 7u);
  etest::gAsserts = 0;
  sub_02014B08(effect_, 0, 1, 0, 0, 0, &reg_, 0, 5);
  EXPECT_EQ(etest::gAsserts, 1u) << "a wave already running";
}

} // namespace e_scanline_effect_test
