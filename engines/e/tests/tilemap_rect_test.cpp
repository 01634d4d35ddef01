// Movable tilemap rectangles: the cut to the clip box at both edges, an
// erase that keeps the palettes, moves driven by the set, a window's tiles
// in a map, and a screen member that can't be read.
#include <cstring>
#include <vector>

#include "gfx_fixture.h"
#include "e/tilemap_rect.h"
#include "e/window.h"

using namespace QZ_NS;

namespace e_tilemap_rect_test {

// Draws small rectangles of tile entries into a text layer's tilemap buffer and reads the buffer
// back to see what was copied. SetUp makes the layer and a set of two rectangles on it, Panel
// fills one of them with numbered entries, and the tests then draw, erase or move it through the
// set. TearDown frees the set before the base fixture, whose layers it draws on.
class Panels : public etest::GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    BgTemplate t = {};
    t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = 20;
    InitBgFromTemplate(bg_, 0, &t, BG_MODE_TEXT);
    set_ = sub_0201956C(bg_, 0, 2, kHeap);
    ASSERT_NE(set_, nullptr);
  }
  void TearDown() override {
    sub_020195C0(set_);
    GfxTest::TearDown();
  }
  // Rows are 32 entries of 2 bytes, so column 2 of row 1 lies at byte 2 * (32 + 2) = 68.
  u16 Entry(u32 col, u32 row) const {
    u16 v;
    std::memcpy(&v, (const u8 *)GetBgTilemapBuffer(bg_, 0) + 2 * (row * 32 + col), 2);
    return v;
  }
  // An 8 x 2 panel whose entry in column c is 0x100 + c.
  void Panel(u32 index) {
    sub_020195F4(set_, index, 0, 8, 2);
    u16 tiles[16];
    for (u32 i = 0; i < 16; i++) tiles[i] = (u16)(0x100 + i % 8);
    sub_02019668(set_, index, tiles);
  }
  TilemapRectSet *set_ = nullptr;
};

TEST_F(Panels, APanelIsCutToItsClipBox) {
  Panel(0);
  // At x = -3 panel columns 0 to 2 fall left of the box, so column 3 lands on layer column 0 with
  // entry 0x103. At x = 28 columns 0 to 3 fill the layer up to 31 and the other four are cut.
  const struct {
    s8 x;
    std::vector<u32> cols;  // layer column of each panel column drawn, from panel column `first`
    u32 first;
  } cases[] = {{-3, {0, 1, 2, 3, 4}, 3}, {28, {28, 29, 30, 31}, 0}};
  for (const auto &c : cases) {
    // Without this clearing, entries left by the previous case could pass for this one's.
    FillBgTilemapRect(bg_, 0, 0, 0, 0, 32, 24, 0);
    sub_020196E8(set_, 0, c.x, 0);
    for (u32 i = 0; i < c.cols.size(); i++) EXPECT_EQ(Entry(c.cols[i], 0), 0x100 + c.first + i) << (int)c.x;
    EXPECT_EQ(set_->rects[0].hidden, 0);
  }
  EXPECT_EQ(Entry(27, 0), 0u) << "nothing left of the cut";
  sub_0201980C(set_, 0);
  sub_02019B70(set_, 0, 0, 32, 0, 24);
  sub_020196E8(set_, 0, 32, 0);
  EXPECT_EQ(set_->rects[0].hidden, 1) << "wholly right of the box: not drawn, not shown";
  // With the left edge at 8, the panel spans columns 0 to 7 and none is inside, yet the draw must
  // clear the hidden mark that the erase set.
  sub_02019B70(set_, 0, 8, 32, 0, 24);
  sub_020196E8(set_, 0, 0, 0);
  EXPECT_EQ(set_->rects[0].hidden, 0) << "x + w at the left edge copies nothing yet is shown";
}

TEST_F(Panels, ErasingKeepsThePalettes) {
  Panel(0);
  FillBgTilemapRect(bg_, 0, 0x3FF, 0, 0, 32, 24, 5);
  sub_020196E8(set_, 0, 2, 1);
  // The new palette reaches the layer with the redraw below: 7 << 12 | 0x100 = 0x7100.
  sub_020199F4(set_, 0, 0, 0, 8, 2, 7);
  sub_020197F4(set_, 0);
  EXPECT_EQ(Entry(2, 1), 0x7100u);
  sub_0201980C(set_, 0);
  EXPECT_EQ(Entry(2, 1), 0x7000u) << "tile and flips 0, palette kept";
  EXPECT_EQ(Entry(1, 1), 0x53FFu) << "outside the panel untouched";
  EXPECT_EQ(set_->rects[0].hidden, 1);
}

TEST_F(Panels, TheSetDrivesMovesToTheirEnd) {
  Panel(0);
  Panel(1);
  sub_020196E8(set_, 0, 0, 0);
  // Set by hand, this leaves the set's anyMoving at 0, which the driver must obey.
  set_->rects[1].moveState = 1;
  sub_02019934(set_);
  s8 x, y;
  sub_02019B1C(set_, 1, &x, nullptr);
  EXPECT_EQ(x, 0) << "nothing moves while the set says none is moving";
  sub_020198FC(set_, 0, 2, 0, 4);
  // Only rectangle 0 may be moving now, so that anyMoving can drop when it arrives: 4 passes of 2
  // columns take x from 0 to 8.
  set_->rects[1].moveState = 0;
  for (int i = 0; i < 4; i++) sub_02019934(set_);
  sub_02019B1C(set_, 0, &x, &y);
  EXPECT_EQ(x, 8);
  EXPECT_EQ(sub_020199E4(set_, 0), 0u);
  EXPECT_EQ(set_->anyMoving, 0);
  EXPECT_EQ(Entry(8, 0), 0x100u);
  EXPECT_EQ(Entry(7, 0), 0u) << "its old place erased";
}

TEST_F(Panels, AWindowsTilesAndAnUnreadableMember) {
  sub_020195F4(set_, 0, 0, 6, 2);
  std::memset(sub_02019B08(set_, 0), 0, 24);
  Window w = {};
  w.x = 1, w.y = 0, w.width = 4, w.height = 2, w.paletteNum = 3, w.baseTile = 100;
  sub_02019A60(set_, 0, &w);
  const u16 *map = sub_02019B08(set_, 0);
  EXPECT_EQ(map[0], 0u);
  // Base tile 100 is 0x64 and palette 3 fills the top four bits. The window's second row goes on
  // at 0x64 + 4 = 0x68, while the map's rows are 6 entries apart.
  for (u32 c = 0; c < 4; c++) {
    EXPECT_EQ(map[1 + c], 0x3064 + c);
    EXPECT_EQ(map[6 + 1 + c], 0x3068 + c);
  }
  u16 width = 0, height = 0;
  sub_02019B44(set_, 0, &width, nullptr);
  sub_02019B44(set_, 0, nullptr, &height);
  EXPECT_EQ(width, 6);
  EXPECT_EQ(height, 2);

  testing::internal::CaptureStderr();
  sub_02019688(set_, 0, 260, 0, FALSE);  // an archive that isn't there
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("can't be read: the panel is blank"), std::string::npos) << err;
  for (u32 i = 0; i < 12; i++) EXPECT_EQ(map[i], 0u) << i;
}

} // namespace e_tilemap_rect_test
