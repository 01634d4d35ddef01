// Engine M2's kit: the trade band's tables. Each box starts where its
// panel sits in the middle of the lower screen, the party the same way;
// 26 letter buttons of 24 x 24 pixels in four rows; the back icon at the
// bar's right end and the trade's own icons 7, 8 and 9 left of it; the
// menus' message lists (5 is a menu's back item); the summary screen's two
// side buttons under the upper screen's creatures; the box cube ring seen
// from the front and a little above, its panels facing outward a quarter of
// the screen from its centre, 32 x 32 texels over a square of two units.
#include "m2_kit.h"

namespace m2kit {

void TradeBandTables(std::vector<Table> &t) {
  Bytes starts;
  for (uint32_t b = 0; b <= 24; b++) Add32(starts, 160 * b + 48);
  t.push_back({"voskel_trade_band_sBoxStartX", "s32", starts});
  Bytes letters;
  for (uint32_t i = 0; i < 26; i++) {
    const uint32_t left = 16 + 32 * (i % 7), top = 40 + 28 * (i / 7);
    for (uint32_t v : {top, top + 23, left, left + 23}) letters.push_back((uint8_t)v);
  }
  for (uint8_t v : {(uint8_t)255, (uint8_t)0, (uint8_t)0, (uint8_t)0}) letters.push_back(v);
  t.push_back({"voskel_trade_band_sBoxListRects", "u8", letters});
  Bytes icons;
  const uint32_t rows[4][2] = {{1, 232}, {7, 8}, {8, 40}, {9, 200}};
  for (const auto &i : rows) {
    Add32(icons, i[0]);
    Add16(icons, i[1]);
    Add16(icons, 168);
    for (int k = 0; k < 8; k++) Add16(icons, 0);
    Add32(icons, 0);
    Add32(icons, 0);
  }
  t.push_back({"voskel_trade_band_sTouchBarItems", "s32,s16*2,u16*8,s32*2", icons});
  t.push_back({"voskel_trade_choice_sPickMenuItems", "u32", Words({18, 5})});
  t.push_back({"voskel_trade_choice_sPutUpMenuItems", "u32", Words({19, 5})});
  t.push_back({"voskel_trade_choice_sTradeMenuItems", "u32", Words({20, 21, 22})});
  t.push_back({"voskel_trade_choice_sQuitMenuItems", "u32", Words({23, 5})});
  t.push_back({"voskel_trade_choice_sSideButtonRects", "u8", Bytes{16, 79, 64, 127, 16, 79, 128, 191}});
  t.push_back({"vosktrade_3d_cube_sCameraPos", "s32", Words({0, 0x2000, 0x10000})});
  t.push_back({"vosktrade_3d_cube_sCameraTarget", "s32", Words({0, 0, 0})});
  t.push_back({"vosktrade_3d_cube_sCameraUp", "s32", Words({0, 0x1000, 0})});
  Bytes params;
  Add16(params, 0x8000);  // yaw: the panel's back toward the ring's centre
  Add16(params, 0);
  Add32(params, 0x1000);  // frame step: one animation frame a frame
  Add32(params, 0x6000);
  for (int i = 0; i < 12; i++) params.push_back(0);
  t.push_back({"vosktrade_3d_cube_sCubeParams", "u16*2,s32*2,u8*12", params});
  // Texture coordinates in 1/16 texels, t above s.
  t.push_back({"vosktrade_3d_cube_sCubeTexCoords", "u32", Words({0, 0x200, 0x02000000, 0x02000200})});
  t.push_back({"vosktrade_3d_cube_sCubeNormals", "u32", Words({0x20000000, 0, 0, 0, 0, 0, 0, 0})});
  Bytes corners;
  const int16_t xy[8][2] = {{-0x1000, 0x1000}, {0, 0}, {0x1000, 0x1000}, {0, 0},
                            {-0x1000, -0x1000}, {0, 0}, {0x1000, -0x1000}, {0, 0}};
  for (const auto &v : xy) {
    Add16(corners, (uint16_t)v[0]);
    Add16(corners, (uint16_t)v[1]);
    Add16(corners, 0);
  }
  t.push_back({"vosktrade_3d_cube_sCubeVertices", "s16", corners});
}

} // namespace m2kit
