// Frame slots put, hidden, slid and clipped on a layer's buffer and VRAM,
// and the system message box's frame characters, palette and pieces.
#include <cstring>
#include <filesystem>
#include <vector>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "m2_text.h"
#include "romfix/romfix.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/win_frame.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace win_frame_test {
namespace {

// Each case draws through the window frame calls, then compares raw 16-bit map entries with
// numbers worked out from the slot or window. The fixture sets up heaps and text layer 0 first;
// buf_ then gives the layer's buffer and Vram() what was transferred, so the two can differ. An
// entry holds the character in its low bits and the palette in its top four, so 0x5101 is
// character 0x101 in palette 5. The last case builds its own archive and reads character and
// palette memory instead.
constexpr HeapID kHeap = 7;

class WinFrame : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    m2test::TextLayerZero();
    // Must follow TextLayerZero(), which sets up the layer whose buffer this borrows.
    buf_ = QJL_BGSysIsScrHeapExists(0);
  }
  void TearDown() override {
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  // Reads the map at 2 KB block 31, with 32 two-byte entries to a row: Vram(6, 2) is entry 70, 140
  // bytes into the block.
  static u16 Vram(u32 x, u32 y) {
    u16 e;
    std::memcpy(&e, s_HW_BG_VRAM + 31 * 2048 + 2 * (y * 32 + x), 2);
    return e;
  }
  // A slot of width x height whose entry (c, r) is 0x100 + r * 16 + c.
  static void Numbered(BGWinFrame *set, u32 index, u8 width, u8 height) {
    // The entry value names its source cell, so a wrong offset shows up in the number: 0x119 can
    // only be row 1, column 9.
    BGWinFrame_InitFrame(set, index, 0, width, height);
    std::vector<u16> map;
    for (u32 r = 0; r < height; r++)
      for (u32 c = 0; c < width; c++) map.push_back((u16)(0x100 + r * 16 + c));
    BGWinFrame_SetScreen(set, index, map.data());
  }
  u16 *buf_ = nullptr;
};

TEST_F(WinFrame, PutClipsToTheAreaAndTransfersByMode) {
  BGWinFrame *now = BGWinFrame_Create(BGWINFRAME_TRANSFER_LOAD, 2, kHeap);
  Numbered(now, 0, 10, 2);
  BGWinFrame_Put(now, 0, -3, 1);
  // At x = -3 the slot's columns 0 to 2 fall off the left, so column 3 lands on 0 and column 9 on
  // 6.
  for (u32 c = 0; c < 7; c++) EXPECT_EQ(buf_[32 + c], 0x103 + c) << "column " << c;
  EXPECT_EQ(buf_[32 + 7], 0);
  EXPECT_EQ(Vram(6, 2), 0x119) << "loaded at once";
  EXPECT_FALSE(now->slots[0].hidden);
  // Wholly right of the clip area: nothing written, still hidden.
  Numbered(now, 1, 4, 1);
  // The right edge, 20, is exclusive: a put at 20 writes nothing, and one at 18 shows only slot
  // columns 0 and 1.
  BGWinFrame_SetArea(now, 1, 0, 20, 0, 24);
  BGWinFrame_Put(now, 1, 20, 5);
  EXPECT_TRUE(now->slots[1].hidden);
  EXPECT_EQ(buf_[5 * 32 + 20], 0);
  // Cut at the right edge of the area.
  BGWinFrame_Put(now, 1, 18, 5);
  EXPECT_EQ(buf_[5 * 32 + 19], 0x101);
  EXPECT_EQ(buf_[5 * 32 + 20], 0);
  BGWinFrame_Delete(now);
  // Mode 0 changes the buffer only.
  BGWinFrame *later = BGWinFrame_Create(BGWINFRAME_TRANSFER_NONE, 1, kHeap);
  Numbered(later, 0, 2, 2);
  BGWinFrame_Put(later, 0, 10, 10);
  EXPECT_EQ(buf_[10 * 32 + 10], 0x100);
  EXPECT_EQ(Vram(10, 10), 0);
  BGWinFrame_Delete(later);
}

TEST_F(WinFrame, MovesHideAndPalettes) {
  BGWinFrame *set = BGWinFrame_Create(BGWINFRAME_TRANSFER_QUEUE, 2, kHeap);
  Numbered(set, 0, 2, 1);
  BGWinFrame_SetPalette(set, 0, 1, 0, 1, 1, 5);
  EXPECT_EQ(BGWinFrame_GetScreen(set, 0)[1], 0x5101);
  BGWinFrame_Put(set, 0, 0, 0);
  // Two columns a step for four steps, so x goes 2, 4, 6, 8.
  BGWinFrame_StartMove(set, 0, 2, 0, 4);
  for (int i = 1; i <= 4; i++) {
    EXPECT_TRUE(BGWinFrame_IsMoving(set, 0)) << "before step " << i;
    BGWinFrame_UpdateMoves(set);
  }
  EXPECT_FALSE(BGWinFrame_IsMoving(set, 0));
  s8 x, y;
  BGWinFrame_GetPos(set, 0, &x, nullptr);
  BGWinFrame_GetPos(set, 0, nullptr, &y);
  EXPECT_EQ(x, 8);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(buf_[8], 0x100);
  EXPECT_EQ(buf_[9], 0x5101);
  // Column 6 was drawn by the third step, so the fourth must erase the old place before drawing at
  // 8.
  EXPECT_EQ(buf_[6], 0) << "hidden where it was";
  EXPECT_EQ(BGWinFrame_MoveStep(set, 0), FALSE) << "not moving";
  // Hide keeps the layer's palette bits.
  BGWinFrame_Hide(set, 0);
  EXPECT_EQ(buf_[9], 0x5000);
  EXPECT_TRUE(set->slots[0].hidden);
  BGWinFrame_Delete(set);
}

TEST_F(WinFrame, WriteBmpWinSkipsColumnsAndEndsAtTheLastRow) {
  BGWinFrame *set = BGWinFrame_Create(BGWINFRAME_TRANSFER_NONE, 1, kHeap);
  BGWinFrame_InitFrame(set, 0, 0, 4, 2);
  BmpWin w{};
  // The 3x3 window starts at column 2, row 1 of a 4x2 slot, so only characters 0x40 and 0x41 fit;
  // the third column and the lower two rows fall outside.
  w.posX = 2;
  w.posY = 1;
  w.sizeX = 3;
  w.sizeY = 3;
  w.palette = 2;
  w.charPos = 0x40;
  BGWinFrame_WriteBmpWin(set, 0, &w);
  const u16 *m = BGWinFrame_GetScreen(set, 0);
  EXPECT_EQ(m[1 * 4 + 2], 0x2040);
  EXPECT_EQ(m[1 * 4 + 3], 0x2041);
  EXPECT_EQ(m[0], 0);
  u8 width, height;
  BGWinFrame_GetSize(set, 0, &width, &height);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 2);
  BGWinFrame_Delete(set);
}

TEST_F(WinFrame, FramePiecesAroundAWindowAndTheirClearing) {
  struct Case {
    u8 x, y, w, h;
  };
  for (const Case &c : {Case{3, 4, 1, 1}, Case{5, 2, 4, 3}}) {
    // A nonzero fill tells cells left alone (0x7000) from cleared ones (0).
    QJL_BGSysFillScr(0, 0x7000);
    BmpWin win{};
    win.bgFrame = 0;
    win.posX = c.x;
    win.posY = c.y;
    win.sizeX = c.w;
    win.sizeY = c.h;
    // Pieces count from 0x20 in rows of three, corner, edge, corner; the middle one, 0x24, is
    // never drawn.
    BmpWin_DrawFrame(&win, BMPWIN_FRAME_NONE, 0x20, 3);
    auto at = [&](s32 col, s32 row) { return buf_[(c.y + row) * 32 + c.x + col]; };
    EXPECT_EQ(at(-1, -1), 0x3020);
    EXPECT_EQ(at(c.w - 1, -1), 0x3021);
    EXPECT_EQ(at(c.w, -1), 0x3022);
    EXPECT_EQ(at(-1, c.h - 1), 0x3023);
    EXPECT_EQ(at(c.w, 0), 0x3025);
    EXPECT_EQ(at(-1, c.h), 0x3026);
    EXPECT_EQ(at(0, c.h), 0x3027);
    EXPECT_EQ(at(c.w, c.h), 0x3028);
    EXPECT_EQ(at(0, 0), 0x7000) << "the inside is the window's";
    EXPECT_EQ(Vram(c.x - 1, c.y - 1), 0x7000) << "no transfer";
    BmpWin_ClearFrame(&win, BMPWIN_FRAME_LOAD);
    EXPECT_EQ(at(-1, -1), 0);
    EXPECT_EQ(at(0, 0), 0) << "palette bits cleared too";
    // Clearing covers the window and a one-cell border, so the next column keeps the fill.
    EXPECT_EQ(at(c.w + 1, 0), 0x7000);
    EXPECT_EQ(Vram(c.x + c.w + 1, c.y), 0x7000);
  }
  // A window at column 0 gets no left pieces.
  QJL_BGSysFillScr(0, 0);
  BmpWin edge{};
  edge.posY = 2;
  edge.sizeX = 2;
  edge.sizeY = 1;
  BmpWin_DrawFrame(&edge, BMPWIN_FRAME_NONE, 0x20, 1);
  EXPECT_EQ(buf_[1 * 32 + 0], 0x1021);
  EXPECT_EQ(buf_[1 * 32 + 2], 0x1022);
  // Column -1 wrapped within its row would be column 31, where the bottom left piece would show.
  EXPECT_EQ(buf_[3 * 32 + 31], 0);
}

TEST_F(WinFrame, SystemMessageBoxFromArchiveFive) {
  romfix::Bytes tiles;
  // Each 32-byte character is filled with its number plus one, so first and last bytes identify
  // it.
  for (u32 i = 0; i < 9 * 32; i++) tiles.push_back((u8)(i / 32 + 1));
  std::vector<u16> colours;
  // Two palettes' worth of colours, so loading too many would put 0x310 at the start of palette
  // 14.
  for (u32 i = 0; i < 32; i++) colours.push_back((u16)(0x300 + i));
  std::vector<romfix::Bytes> members(11);
  members[8] = romfix::G2dFile({romfix::G2dChar(3, 3, 3, tiles)});
  members[3] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  std::filesystem::create_directories("a/0/0");
  ASSERT_TRUE(romfix::WriteFile("a/0/0/5", romfix::Varc(members)));
  static const char *const paths[] = {"", "", "", "", "", "a/0/0/5"};
  QJL_ArcSysInit(paths, 6);
  EXPECT_EQ(GetSysMsgBoxPaletteDatID(0), 3u);
  EXPECT_EQ(GetSysMsgBoxPaletteDatID(1), 0u);
  LoadSysMsgBox(0, 1, 13, 0, kHeap);
  const u8 *chars = s_HW_BG_VRAM + 0x4000;  // character base 1
  EXPECT_EQ(chars[32], 1);
  EXPECT_EQ(chars[32 + 8 * 32 + 31], 9);
  u16 c;
  std::memcpy(&c, s_HW_BG_PLTT + 13 * 32, 2);
  EXPECT_EQ(c, 0x300);
  std::memcpy(&c, s_HW_BG_PLTT + 13 * 32 + 30, 2);
  EXPECT_EQ(c, 0x30F);
  std::memcpy(&c, s_HW_BG_PLTT + 14 * 32, 2);
  EXPECT_EQ(c, 0) << "one palette only";
  const u32 handle = LoadCursorImageEndOfHeap(0, 2, 0, kHeap);
  ASSERT_NE(handle, 0u);
  // The handle's upper half is the size in bytes, 288 for nine characters.
  EXPECT_EQ(handle >> 16, 9u * 32);
  FreeCursorImageEndOfHeap(0, handle);
  // Getting the same handle again shows the first range was released.
  EXPECT_EQ(LoadCursorImageEndOfHeap(0, 2, 0, kHeap), handle) << "given back";
}

}  // namespace
}  // namespace win_frame_test
