// What the sprite layer's cases share: the heaps, the kit's default
// animation file, and sprite VRAM on both screens.
#pragma once
#include "gx/gx_vram.h"

#include "system_fixture.h"

namespace ftest {

class SpriteVramTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    UseKitFile("data/sprite/default_anim.bin");
    GX_SetBankForOBJ(GX_VRAM_B);
    GX_SetBankForSubOBJ(GX_VRAM_D);
  }
};

} // namespace ftest
