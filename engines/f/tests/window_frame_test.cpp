// Window frames: the message box, standard and signpost frames' tiles and
// their erasing, the graphics each style and signpost loads, the
// transparent-pixel fill, the scroll cursor's tiles, and the wait dial's
// turning, restoring and keeping.
#include <cstring>
#include <vector>

#include "g2d/g2d_data.h"

#include "f/graphics.h"
#include "f/heap.h"
#include "f/varc.h"
#include "f/window_frame.h"
#include "font_fixture.h"

using namespace QZ_NS;

namespace f_window_frame_test {

// Each test draws or loads something through the window frame calls, then reads back layer 0's
// tilemap buffer, character memory or palette RAM and compares. WindowFrameTest holds the readers
// and works on the window, config and heap it gets from FontFixture. Expected pixels mostly come
// from the archives through Member, so they follow the data. Time passes only when a test runs the
// vertical blank task queues by hand. Tile numbers are written as offsets from kT, so a failed
// check shows which tile of the set was wrong.
constexpr u16 kT = 200;

class WindowFrameTest : public ftest::FontFixture {
 protected:
  const u16 *Map() const { return (const u16 *)Bg_GetTilemapBuffer(config_, 0); }
  // An entry holds the tile number in its low bits and the palette in bits 12-15, so kT | 0x3000
  // is tile 200 in palette 3. The step of 32 holds only for a map 32 entries wide.
  u16 At(u32 x, u32 y) const { return Map()[y * 32 + x]; }
  const u8 *Char(u32 tile) const { return (const u8 *)Bg_GetCharPtr(0) + tile * 32; }
  u32 NonZero() const {
    u32 n = 0;
    for (u32 i = 0; i < 32 * 32; i++) n += Map()[i] != 0;
    return n;
  }
  // A member's pixel bytes: of a character file, or raw.
  static std::vector<u8> Member(u32 archive, u32 member, bool chars) {
    u32 size = 0;
    // The first load gives the raw bytes and shows whether the member exists; a missing one yields
    // an empty vector.
    void *block = LoadMemberFromVARC_OutFileSize(archive, member, FALSE, 0, FALSE, &size);
    std::vector<u8> out;
    if (!block) return out;
    if (chars) {
      G2dCharacterData *c = nullptr;
      void *kept = Graphics_GetCharData(archive, member, FALSE, &c, 0);
      // szByte counts the pixels alone, while size covers the whole member. The copy is made
      // before kept is freed.
      out.assign((u8 *)c->pRawData, (u8 *)c->pRawData + c->szByte);
      Heap_Free(kept);
    } else {
      out.assign((u8 *)block, (u8 *)block + size);
    }
    Heap_Free(block);
    return out;
  }
  static void VBlank() { SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr); }
  static void AfterVBlank() { SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr); }
};

TEST_F(WindowFrameTest, TheMessageBoxFrameAndItsErasing) {
  Screen(2, 19, 27, 4);
  Window_DrawMessageBox(&window_, kT, 3);
  // The box's set is three rows of six tiles, so the right edge ends in +5, +11 and +17 and the
  // left begins at +0 and +12. The frame starts at x - 2, y - 1, here (0, 18).
  EXPECT_EQ(At(0, 18), kT | 0x3000);
  EXPECT_EQ(At(1, 18), (kT + 1) | 0x3000);
  EXPECT_EQ(At(2, 18), (kT + 2) | 0x3000);
  EXPECT_EQ(At(31, 18), (kT + 5) | 0x3000);
  for (u32 y = 19; y <= 22; y++) EXPECT_EQ(At(31, y), (kT + 11) | 0x3000) << y;
  EXPECT_EQ(At(31, 23), (kT + 17) | 0x3000);
  EXPECT_EQ(At(0, 23), (kT + 12) | 0x3000);
  EXPECT_EQ(At(5, 20), 0) << "the window's own tiles are not put";
  // With the text area filled too, the zero count below proves that erasing clears the inside as
  // well as the border.
  Window_PutToTilemap(&window_);
  Window_EraseMessageBox(&window_, 1);
  EXPECT_EQ(NonZero(), 0u) << "columns 0-31 of rows 18-23";

  // A standard frame around (1, 1) of 10 x 2: 28 entries.
  Window_Remove(&window_);
  Window_Add(config_, &window_, 0, 1, 1, 10, 2, 0, 1);
  Window_DrawStandardFrame(&window_, 1, kT, 0);
  // The outer 12 x 4 is 48 entries, less the untouched 10 x 2 inside. The set is 3 x 3, so the
  // bottom right corner is +8.
  EXPECT_EQ(NonZero(), 28u);
  EXPECT_EQ(At(0, 0), kT);
  EXPECT_EQ(At(11, 3), kT + 8);
  EXPECT_EQ(At(11, 1), kT + 5);
  Window_EraseStandardFrame(&window_, 1);
  EXPECT_EQ(NonZero(), 0u);

  // At the map's left edge the columns at x - 1 and x - 2 wrap past it and aren't drawn.
  Window_Remove(&window_);
  Window_Add(config_, &window_, 0, 0, 5, 4, 2, 0, 1);
  Window_DrawMessageBox(&window_, kT, 0);
  EXPECT_EQ(At(0, 4), kT + 2);
  EXPECT_EQ(At(31, 4), 0);
}

TEST_F(WindowFrameTest, SignpostsPutTheirPictureBesideTheText) {
  Screen(10, 19, 15, 4);
  Window_DrawSignpost(&window_, 1, kT, 1, 0);
  // The picture takes 6 x 4 tiles at columns 3-8, with one filler column before the text at 10, so
  // the frame starts at x - 9 instead of x - 2.
  EXPECT_EQ(At(1, 18), kT | 0x1000);
  EXPECT_EQ(At(3, 18), (kT + 2) | 0x1000);
  EXPECT_EQ(At(9, 20), (kT + 8) | 0x1000);
  EXPECT_EQ(At(3, 19), (kT + 30) | 0x1000);
  EXPECT_EQ(At(8, 22), (kT + 30 + 3 * 6 + 5) | 0x1000);
  // Erasing takes the same type as drawing, because the type decides how far left the frame
  // reaches.
  Window_EraseSignpost(&window_, 0, 1);
  EXPECT_EQ(NonZero(), 0u) << "to the frame's last column";
  Window_DrawSignpost(&window_, 1, kT, 1, 2);
  EXPECT_EQ(At(8, 18), kT | 0x1000) << "type 2: a message box frame";
  Window_EraseSignpost(&window_, 2, 1);
  EXPECT_EQ(NonZero(), 0u);

  // Pictures: type 0 picture 4 is member 37, type 1 picture 4 member 6, type 2 none.
  struct Case {
    u8 type;
    int member;
  } cases[] = {{0, 37}, {1, 6}, {2, -1}};
  for (const Case &c : cases) {
    // Cleared on each pass so that tiles left by the previous type can't satisfy the checks. The
    // load fills 4-57: 30 frame tiles, then 24 of picture.
    std::memset((u8 *)Bg_GetCharPtr(0), 0, 64 * 32);
    LoadSignpostContentGraphics(config_, 0, 4, 2, c.type, 4, kHeap);
    EXPECT_EQ(0, std::memcmp(Char(4), Member(36, 0, false).data(), 30 * 32)) << "the frame";
    // With no picture, the 24 tiles must stay blank.
    const std::vector<u8> picture = c.member < 0 ? std::vector<u8>(24 * 32, 0) : Member(36, (u32)c.member, false);
    EXPECT_EQ(0, std::memcmp(Char(34), picture.data(), 24 * 32)) << (int)c.type;
    EXPECT_EQ(((const u16 *)s_HW_BG_PLTT)[2 * 16], 0x600 + 16 * c.type) << "palette number type";
  }
}

TEST_F(WindowFrameTest, GraphicsByStyleAndTheTransparentFill) {
  Screen();
  struct Case {
    // Styles 1 and 2 share tiles and styles 0 and 1 share a palette, so neither check alone tells
    // the three apart.
    u8 style;
    u32 tiles, palette;
  } cases[] = {{2, 1, 0x500}, {0, 0, 0x400}, {1, 1, 0x400}};
  for (const Case &c : cases) {
    LoadStandardWindowGraphics(config_, 0, 8, 5, c.style, kHeap);
    EXPECT_EQ(0, std::memcmp(Char(8), Member(38, c.tiles, true).data(), 9 * 32)) << (int)c.style;
    EXPECT_EQ(((const u16 *)s_HW_BG_PLTT)[5 * 16 + 1], c.palette + 1) << (int)c.style;
  }
  LoadMessageBoxGraphics(config_, 0, 20, 6, 1, kHeap);
  EXPECT_EQ(0, std::memcmp(Char(20), Member(38, 3, true).data(), 18 * 32));
  EXPECT_EQ(((const u16 *)s_HW_BG_PLTT)[6 * 16], 0x320);
  // Every 0 nibble of the first 18 tiles becomes the fill.
  ReplaceTransparentTiles(config_, 0, 40, 15, 0, kHeap);
  const std::vector<u8> plain = Member(38, 2, true);
  bool filled = true;
  for (u32 i = 0; i < 18 * 32; i++) {
    u8 want = plain[i];
    // Each nibble is tested by itself, as a byte holds two pixels. OR is enough because the nibble
    // is 0: 0x30 becomes 0x3F and 0x00 becomes 0xFF.
    if ((want & 0xF) == 0) want |= 0xF;
    if ((want & 0xF0) == 0) want |= 0xF0;
    filled &= Char(40)[i] == want;
  }
  EXPECT_TRUE(filled);
  EXPECT_EQ(plain[0], 0x30) << "the kit's first byte: one nibble to fill";
  EXPECT_EQ(Char(40)[0], 0x3F);
}

TEST_F(WindowFrameTest, TheScrollCursorIsBuiltOverTheBoxsEdge) {
  Screen(2, 19, 27, 4);
  LoadMessageBoxGraphics(config_, 0, kT, 1, 0, kHeap);
  Window_DrawMessageBoxWithScrollCursor(&window_, 1, kT, 1);
  const std::vector<u8> cursor = Member(38, 22, true);
  // Frame f, top-left tile (T + 18 + 4f): the box's tile T + 10 with the
  // cursor's pixels x 4-11 over x 1-8 where they aren't 0.
  auto pixel = [](const u8 *tiles, u32 stride, u32 x, u32 y) {
    // Tiles are stored one after another, 4 bytes a row, with the left pixel in the low nibble.
    // For stride 2, (11, 16) is byte 128 + 32 + 1 = 161, high nibble.
    const u8 b = tiles[(y / 8) * stride * 32 + (x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return (x & 1) ? b >> 4 : b & 0xF;
  };
  bool same = true;
  for (u32 f = 0; f < 3; f++)
    for (u32 y = 0; y < 8; y++)
      for (u32 x = 0; x < 8; x++) {
        // Cursor frames are stacked 16 rows apart in a sheet two tiles wide. Tile column 1 reads
        // sheet column 4 and column 7 reads 10; column 0 gets no cursor pixel.
        const u32 src = x >= 1 ? pixel(cursor.data(), 2, x + 3, 16 * f + y) : 0;
        const u8 want = src ? src : pixel(Char(kT + 10), 1, x, y);
        same &= pixel(Char(kT + 18 + 4 * f), 1, x, y) == want;
      }
  EXPECT_TRUE(same);
}

TEST_F(WindowFrameTest, TheWaitDialTurnsAndPutsTheEdgeBack) {
  Screen(2, 19, 27, 4);
  LoadMessageBoxGraphics(config_, 0, kT, 1, 0, kHeap);
  Window_DrawMessageBoxWithScrollCursor(&window_, 1, kT, 1);
  // The dial reuses the four tiles of the cursor's first frame, so their 128 bytes are saved
  // before it is added.
  std::vector<u8> before(Char(kT + 18), Char(kT + 18) + 128);
  WaitDial *dial = Window_AddWaitDial(&window_, kT);
  ASSERT_NE(dial, nullptr);
  // The entries keep the frame's palette (1).
  auto shown = [&] {
    // XOR removes palette 1 and leaves a bare tile number; an entry in another palette keeps high
    // bits and fails the comparison.
    return std::vector<u16>{(u16)(At(30, 21) ^ 0x1000), (u16)(At(31, 21) ^ 0x1000), (u16)(At(30, 22) ^ 0x1000),
                            (u16)(At(31, 22) ^ 0x1000)};
  };
  EXPECT_EQ(shown(), (std::vector<u16>{kT + 18, kT + 19, kT + 20, kT + 21}));
  EXPECT_EQ(0, std::memcmp(Char(kT + 18), dial->frames[0], 128));
  for (int i = 0; i < 15; i++) VBlank();
  EXPECT_EQ(0, std::memcmp(Char(kT + 18), dial->frames[0], 128));
  VBlank();
  EXPECT_EQ(0, std::memcmp(Char(kT + 18), dial->frames[1], 128)) << "a new frame every 16";
  // If the two frames were equal, the checks around the 16th blank would prove nothing.
  EXPECT_NE(0, std::memcmp(dial->frames[0], dial->frames[1], 128));
  const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);
  DestroyWaitDial(dial);
  // One pass of each queue runs before the results are read, so the restoring and freeing may
  // finish after the destroy call returns.
  VBlank();
  AfterVBlank();
  EXPECT_EQ(shown(), (std::vector<u16>{kT + 10, kT + 11, kT + 10, kT + 11}));
  EXPECT_EQ(0, std::memcmp(Char(kT + 18), before.data(), 128)) << "the cursor's tiles back";
  EXPECT_GT(HeapExp_FndGetTotalFreeSize(kHeap), free) << "the record freed";

  // Stopped without restoring, the last frame stays.
  dial = Window_AddWaitDial(&window_, kT);
  ASSERT_NE(dial, nullptr);
  // 48 blanks are three turns of 16, which brings the dial to frame 3.
  for (int i = 0; i < 48; i++) VBlank();
  // Copied while the dial still exists, since its record can't be read after the stop.
  std::vector<u8> last(dial->frames[3], dial->frames[3] + 128);
  DestroyWaitDialTaskOnly(dial);
  VBlank();
  AfterVBlank();
  EXPECT_EQ(shown(), (std::vector<u16>{kT + 18, kT + 19, kT + 20, kT + 21}));
  EXPECT_EQ(0, std::memcmp(Char(kT + 18), last.data(), 128));
}

} // namespace f_window_frame_test
