// The box cube ring: the texture cells built from the partner's colour
// codes, the palette's darkening that never compounds, the ring's angle
// along the partner's scroll (the party's seam, box panels, a crafted
// scroll) and one textured quad per panel.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "m2_test.h"

#include "m2/heap.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"
#include "m2/vosktrade_3d_cube.h"

using namespace QZ_NS;

namespace {

class TradeCube : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    std::memset(&w_, 0, sizeof w_);
  }
  static u32 Texel(const u16 *texture, u32 x, u32 y) {
    const u32 t = x + 32 * y;
    return (texture[t / 4] >> (4 * (t % 4))) & 0xF;
  }
  VoskelTradeWork w_;
};

// A cell is the 3 x 3 square from (5c + 2, 6r + 3); a box page puts slot
// 6r + c in cell (c, r); the party's six go to columns 2-3, rows 1-3.
TEST_F(TradeCube, CellsTakeTheirSlotsColourCodes) {
  u16 tex[256] = {};
  Vosktrade3D_FillTextureCell(tex, 1, 2, 0xB);
  for (u32 y = 14; y <= 18; y++)
    for (u32 x = 6; x <= 10; x++) {
      const bool inside = x >= 7 && x <= 9 && y >= 15 && y <= 17;
      EXPECT_EQ(Texel(tex, x, y), inside ? 0xBu : 0u) << x << ", " << y;
    }
  Vosktrade3D_FillTextureCell(tex, 1, 2, 0x3);  // refilled, not mixed
  EXPECT_EQ(Texel(tex, 8, 16), 0x3u);

  u8 codes[VOSKELTRADE_COLOR_SLOTS] = {};
  for (u32 s = 0; s < 30; s++) codes[30 + s] = (u8)(s % 15 + 1);  // box 1
  for (u32 i = 0; i < 6; i++) codes[VOSKELTRADE_COLOR_PARTY_AT + i] = (u8)(10 + i);
  u16 page[256] = {}, party[256] = {};
  Vosktrade3D_FillTexturePage(page, codes, 1);
  Vosktrade3D_FillTextureHeader(party, &codes[VOSKELTRADE_COLOR_PARTY_AT]);
  const struct {
    u32 c, r, slot;
  } cells[] = {{0, 0, 0}, {5, 0, 5}, {0, 4, 24}, {5, 4, 29}, {3, 2, 15}};
  for (const auto &k : cells)
    EXPECT_EQ(Texel(page, 5 * k.c + 3, 6 * k.r + 4), codes[30 + k.slot]) << "slot " << k.slot;
  for (u32 i = 0; i < 6; i++)
    EXPECT_EQ(Texel(party, 5 * (2 + i % 2) + 3, 6 * (1 + i / 2) + 4), 10u + i) << "party slot " << i;
  EXPECT_EQ(Texel(party, 3, 4), 0u);  // no cell in column 0
  EXPECT_EQ(Texel(page, 31, 31), 0u);
}

// Each 5-bit channel one step lower where above 0, bit 15 dropped; every
// call starts from the base colours again.
TEST_F(TradeCube, DarkeningNeverCompounds) {
  const u16 base[4] = {0x7FFF, 0x0000, 0x8421, 0x001F};
  const u16 dark[4] = {0x7BDE, 0x0000, 0x0000, 0x001E};
  std::memcpy(w_.cubePalette, base, sizeof base);
  for (int call = 0; call < 3; call++) {
    Vosktrade3D_FadeTexturePalette(&w_);
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(w_.cubePalette[16 + i], dark[i]) << "call " << call << " colour " << i;
    EXPECT_EQ(w_.cubePalette[0], 0x7FFF);
  }
}

// p = t·112/48 below 48, else t + 64; past the boxes the party's panel is
// stretched; then the offset of 48 and the share of the ring.
TEST_F(TradeCube, TheRingAngleFollowsThePartnersScroll) {
  auto angle = [](s32 p, s32 panels) { return (u16)((p % (160 * panels)) * 65536 / (160 * panels)); };
  const struct {
    u8 boxes;
    s16 scroll;
    u16 expected;
  } cases[] = {
      {0, 0, angle(48, 1)},                             // one panel: W = 160
      {0, 48, angle(112 + 32 * 48 / 80 + 48, 1)},       // past the boxes at once
      {2, 47, angle(47 * 112 / 48 + 48, 3)},            // below the seam
      {2, 48, angle(112 + 48, 3)},                      // at the seam: 112 either way
      {2, 96, angle(160 + 48, 3)},                      // the first box panel's share
      {2, 300, angle(320 + 44 * 112 / 80 + 48, 3)},     // the party panel stretched
      {2, 400, angle(320 + 112 + 64 * 48 / 80 + 48, 3)},
      {200, 96, angle(160 + 48, 25)},                   // a count past the 24 boxes
      {2, -1000, (u16)(((-1000 * 112 / 48 + 48) % 480 + 480) * 65536 / 480)},  // a crafted scroll
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.boxes) + " boxes at " + std::to_string(c.scroll));
    w_.peerBoxCount = c.boxes;
    w_.peerScrollX = c.scroll;
    EXPECT_EQ(Vosktrade3D_GetRingAngle(&w_), c.expected);
  }
}

// One back-faced quad per panel, each on its own texture and polygon id.
TEST_F(TradeCube, EachPanelIsOneTexturedQuad) {
  for (u8 boxes : {0, 3}) {
    SCOPED_TRACE(std::to_string(boxes) + " boxes");
    w_.peerBoxCount = boxes;
    m2test::G3SeenMessages().clear();
    Vosktrade3D_DrawBoxCubes(&w_, nullptr);
    std::vector<u32> textures, ids;
    u32 begins = 0, ends = 0;
    bool lit = false;  // the reset's own defaults come before the light
    for (const m2test::G3Seen &m : m2test::G3SeenMessages()) {
      lit = lit || m.type == 34;
      if (!lit) continue;
      if (m.type == 29) textures.push_back((m.words[0] & 0xFFFF) << 3);
      if (m.type == 28) ids.push_back(m.words[0] >> 24);
      begins += m.type == 35;
      ends += m.type == 36;
    }
    ASSERT_EQ(begins, boxes + 1u);
    EXPECT_EQ(ends, begins);
    for (u32 i = 0; i <= boxes; i++) {
      EXPECT_EQ(textures[i], 0x3000u + 512 * i);
      EXPECT_EQ(ids[i], i);
    }
  }
}

} // namespace
