// Window frames: the three layouts' tiles in the tilemap buffer (and what
// falls off its left edge), their clears, the frame graphics in VRAM and
// the continue arrow's tiles drawn over the border.
#include <cstring>
#include <vector>

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"

#include "ekit.h"
#include "gfx_fixture.h"
#include "e/bg_config.h"
#include "e/window_frame.h"

using namespace QZ_NS;

namespace e_window_frame_test {

enum : u16 { B = 100 };
enum : u8 { PAL = 3 };

class Frames : public etest::TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    for (u32 a : {ekit::kFrameArchive, ekit::kSignpostArchive}) etest::CopyKitFile(ekit::ArchivePath(a));
  }
  u16 Entry(u32 col, u32 row) const {
    return static_cast<const u16 *>(GetBgTilemapBuffer(bg_, 0))[row * 32 + col];
  }
  // Every listed cell holds its tile in palette PAL.
  void ExpectTiles(const std::vector<std::vector<int>> &cells) {
    for (const auto &c : cells) EXPECT_EQ(Entry(c[0], c[1]), (u16)(PAL << 12 | (B + c[2]))) << c[0] << "," << c[1];
  }
  static const u8 *Chars(u32 tile) { return (const u8 *)G2_GetBG0CharPtr() + tile * 32; }
};

TEST_F(Frames, TheMessageBoxSurroundsTheWindowAndLosesWhatFallsLeftOfColumnZero) {
  MakeWindow(1, 2, 4, 2, 200, 1);
  // The box has six tiles a row: 0 to 5 on top, 6 to 11 at the sides, 12 to 17 below. Columns x -
  // 2 and x - 1 take the first two, the window's span repeats the third, and x + w to x + w + 2,
  // here 5 to 7, take the rest.
  DrawFrameAndWindow2(&window_, TRUE, B, PAL);
  // x = 1: column x - 2 wraps to 255 and is dropped; column 0 gets b + 1.
  ExpectTiles({{0, 1, 1}, {1, 1, 2}, {4, 1, 2}, {5, 1, 3}, {6, 1, 4}, {7, 1, 5},
               {0, 2, 7}, {0, 3, 7}, {5, 2, 9}, {6, 3, 10}, {7, 3, 11},
               {0, 4, 13}, {2, 4, 14}, {5, 4, 15}, {7, 4, 17}});
  EXPECT_EQ(Entry(8, 1), 0u);
  EXPECT_EQ(Entry(31, 1), 0u) << "nothing wrapped to the row's end";
  // The clear takes (x - 2, y - 1) over w + 5 by h + 2.
  ClearFrameAndWindow2(&window_, TRUE);
  for (u32 row = 1; row <= 4; row++)
    for (u32 col = 0; col <= 7; col++) ASSERT_EQ(Entry(col, row), 0u) << col << "," << row;
}

TEST_F(Frames, TheStandardFrameAndItsClear) {
  MakeWindow(3, 2, 4, 2, 200, 1);
  // FALSE asks for the copies checked below. The frame is one cell thick and numbered 3 by 3; tile
  // 4 would be its middle, where the window's own tiles lie.
  DrawFrameAndWindow1(&window_, FALSE, B, PAL);
  ExpectTiles({{2, 1, 0}, {3, 1, 1}, {6, 1, 1}, {7, 1, 2}, {2, 2, 3}, {2, 3, 3}, {7, 3, 5},
               {2, 4, 6}, {5, 4, 7}, {7, 4, 8}});
  EXPECT_EQ(Entry(3, 2) & 0x3FF, 200u) << "the copy put the window's own tiles";
  const u16 *vram = (const u16 *)G2_GetBG0ScrPtr();
  EXPECT_EQ(vram[1 * 32 + 2], (u16)(PAL << 12 | B)) << "and copied the tilemap";
  // Judged here by the tilemap: border and window cells become 0, from (x - 1, y - 1) over w + 2
  // by h + 2.
  ClearWindowPixelBuffer(&window_, TRUE);
  for (u32 row = 1; row <= 4; row++)
    for (u32 col = 2; col <= 7; col++) ASSERT_EQ(Entry(col, row), 0u) << col << "," << row;
}

TEST_F(Frames, TheSignpostHasItsPictureAndItsClearLeavesThePicture) {
  MakeWindow(10, 2, 6, 4, 200, 1);
  // The border starts nine columns left of the window to make room for a picture of 6 by 4 tiles
  // in columns 3 to 8. The picture counts on from tile 30 row by row, so its last cell (8, 5)
  // holds 30 + 3 * 6 + 5 = 53.
  DrawFrameAndWindow3(&window_, TRUE, B, PAL, 0);
  ExpectTiles({{1, 1, 0}, {2, 1, 1}, {3, 1, 2}, {9, 1, 2}, {16, 1, 3}, {1, 2, 6}, {9, 2, 8}, {9, 5, 8},
               {3, 2, 30}, {8, 2, 35}, {3, 3, 36}, {8, 5, 53}, {16, 5, 9}, {1, 6, 12}, {5, 6, 14}, {18, 6, 17}});
  // This clear starts at column x - 2 = 8, so it takes the picture's last column but leaves
  // columns 1 to 7.
  ClearFrameAndWindow2(&window_, TRUE);
  EXPECT_EQ(Entry(3, 2), (u16)(PAL << 12 | (B + 30))) << "the picture stays";
  EXPECT_EQ(Entry(1, 2), (u16)(PAL << 12 | (B + 6)));
  EXPECT_EQ(Entry(8, 2), 0u);
  // Sign types above 1 draw the message box.
  DrawFrameAndWindow3(&window_, TRUE, B, PAL, 2);
  EXPECT_EQ(Entry(8, 2), (u16)(PAL << 12 | (B + 6)));
}

TEST_F(Frames, FrameGraphicsLoadIntoTheLayerAndThePalettes) {
  MakeWindow(2, 2, 4, 2, 200, 1);
  LoadUserFrameGfx2(bg_, 0, 40, 5, 1, kHeap);
  EXPECT_EQ(std::memcmp(Chars(40), romfix::PatternTiles(18, 3).data(), 18 * 32), 0) << "member 3's tiles";
  const u16 *pltt = (const u16 *)s_HW_BG_PLTT;
  EXPECT_EQ(pltt[5 * 16 + 2], ekit::kFramePaletteBase(27) + 2);
  LoadUserFrameGfx1(bg_, 0, 80, 6, 2, kHeap);
  EXPECT_EQ(std::memcmp(Chars(80), romfix::PatternTiles(9, 1).data(), 9 * 32), 0);
  EXPECT_EQ(pltt[6 * 16], ekit::kFramePaletteBase(46));
  // The transparent pixels recoloured: 0 becomes the fill in both nibbles, 0 keeps them.
  for (u8 fill : {0, 9}) {
    sub_0200EB80(bg_, 0, 120, fill, 0, kHeap);
    const romfix::Bytes tiles = romfix::PatternTiles(18, 2);
    for (u32 i = 0; i < tiles.size(); i++) {
      // A byte holds two pixels, so each nibble is tested alone: with fill 9, 0x50 becomes 0x59
      // and 0x00 becomes 0x99, while 0x12 stays.
      u8 want = tiles[i];
      if (!(want & 0x0F)) want |= fill;
      if (!(want & 0xF0)) want |= fill << 4;
      ASSERT_EQ(Chars(120)[i], want) << "fill " << (int)fill << " byte " << i;
    }
  }
  // Signposts: type 1 loads picture 2 at tile 30 on, type 2 no picture.
  LoadMapSignpostFrameAndGraphic(bg_, 0, 200, 7, 1, 2, kHeap);
  EXPECT_EQ(std::memcmp(Chars(200), romfix::PatternTiles(30, 7).data(), 30 * 32), 0);
  EXPECT_EQ(std::memcmp(Chars(230), romfix::PatternTiles(24, 8 + 2).data(), 24 * 32), 0);
  // Colour 17 of the source lands in colour 1 of slot 7: the sign type picks a row of 16 colours.
  EXPECT_EQ(pltt[7 * 16 + 1], 0x600 + 16 + 1) << "sign type 1's palette";
  EXPECT_EQ(LoadMapSignpostFrameAndGraphic(bg_, 0, 300, 8, 2, 2, kHeap), 2u);
  EXPECT_EQ(std::memcmp(Chars(300), romfix::PatternTiles(30, 7).data(), 30 * 32), 0);
  for (u32 i = 0; i < 24 * 32; i++) ASSERT_EQ(Chars(330)[i], 0) << i;
}

TEST_F(Frames, TheArrowFramesAreDrawnOverTheRightBorderThreePixelsLeft) {
  MakeWindow(2, 2, 4, 2, 200, 1);
  LoadUserFrameGfx2(bg_, 0, B, 0, 0, kHeap);
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  EXPECT_EQ(LoadTextArrowTiles(&window_, B), 0u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
  // Reads one 4-bit pixel from tiles laid out rowTiles to a row; an odd x is the high nibble. With
  // two tiles a row, (9, 10) is in tile 3, at byte 3 * 32 + 2 * 4 = 104.
  auto pixel = [](const u8 *tiles, u32 rowTiles, u32 x, u32 y) {
    const u8 b = tiles[((y / 8) * rowTiles + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return (u8)(x & 1 ? b >> 4 : b & 0xF);
  };
  const romfix::Bytes arrow = romfix::PatternTiles(12, ekit::kFrameArrowSeed), border = romfix::PatternTiles(18, 2);
  for (u32 frame = 0; frame < 3; frame++)
    for (u32 y = 0; y < 16; y++)
      for (u32 x = 0; x < 16; x++) {
        // Shifting left by three leaves columns 13 to 15 without arrow pixels; they count as 0, so
        // the border must show there.
        const u8 a = x < 13 ? pixel(arrow.data(), 2, x + 3, 16 * frame + y) : 0;
        // The arrow lies over border tiles 10 and 11, and y % 8 repeats that one tile row under
        // both halves of its 16 lines: (9, 12) has pixel (1, 4) of tile 11 beneath it.
        const u8 under = pixel(border.data() + 10 * 32, 2, x % 8 + (x / 8) * 8, y % 8);
        ASSERT_EQ(pixel(Chars(B + 18 + 4 * frame), 2, x, y), a ? a : under) << frame << ": " << x << "," << y;
      }
}

} // namespace e_window_frame_test
