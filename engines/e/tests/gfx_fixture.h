// Engine E's graphics cases: the ROM's heaps, banks A and C for both
// engines' backgrounds, both engines' modes set, and a layer configuration
// on heap 0.
#pragma once
#include "gx/gx_vram.h"

#include "e_test.h"
#include "e/bg_config.h"
#include "e/qjx_gfx.h"

namespace etest {

class GfxTest : public HeapTest {
 protected:
  static constexpr u32 kHeap = 0;
  void SetUp() override {
    HeapTest::SetUp();
    QZ_NS::GraphicsBanks banks = {};
    banks.bg = GX_VRAM_A, banks.subBg = GX_VRAM_C;
    QZ_NS::QjxGfx_SetBanks(&banks);
    const QZ_NS::GraphicsModes modes = {1, 1, 1, 0};
    QZ_NS::SetBothScreensModesAndDisable(&modes);
    bg_ = QZ_NS::BgConfig_Alloc(kHeap);
    ASSERT_NE(bg_, nullptr);
  }
  QZ_NS::BgConfig *bg_ = nullptr;
};

} // namespace etest
