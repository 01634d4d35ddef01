// The message printer: its sheet recoloured once, numbers drawn into
// windows and tile buffers with blanks in the background colour, symbols
// from the ROM's table; the text palettes; and tasks with a work area.
#include <cstring>
#include <filesystem>

#include "gx/gx_hw.h"

#include "ekit.h"
#include "gfx_fixture.h"
#include "e/font.h"
#include "e/gfx_loader.h"
#include "e/message_format.h"
#include "e/overlay_manager.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/window.h"

using namespace QZ_NS;

namespace e_printer_test {

// Draws numbers and symbols through a message printer and reads the pixels back, comparing them
// with the kit's sheet after recolouring. The window starts out in colour 3, so a pixel that still
// reads 3 where no 3 is drawn shows that nothing was written there. The later tests load the text
// palettes into both screens' memory and run a task with a work area. Free heap sizes taken before
// and after show that the printer and the task's memory go back.
enum : u8 { FG = 1, SHADOW = 2, BG = 15 };

class Printer : public etest::TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    MakeWindow(0, 0, 8, 2, 0, 3);
  }
  // The recoloured sheet's pixel.
  static u8 Sheet(u32 tile, u32 x, u32 y) {
    // Four-bit pixels are stored low half first, so the byte 0x31 is a 1 followed by a 3. The two
    // pixels are answered here because the table below has entries for the sheet values 0 to 2
    // only.
    if (tile == 9 && y == 0 && x < 2) return x == 0 ? 1 : 3;
    const u8 colour[3] = {BG, FG, SHADOW};
    return colour[ekit::KitSheetPixel(tile, x, y)];
  }
  // Whether the 8 x 8 cell at (x, y) shows sheet tile `tile` (transparent
  // colour 0 shows what was there: the recoloured sheet has none).
  ::testing::AssertionResult Shows(u32 x, u32 y, u32 tile) const {
    for (u32 r = 0; r < 8; r++)
      for (u32 c = 0; c < 8; c++)
        if (Pixel(x + c, y + r) != Sheet(tile, c, r))
          return ::testing::AssertionFailure() << "pixel " << c << "," << r << " of tile " << tile << " at " << x;
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult Blank(u32 x, u32 y) const {
    for (u32 r = 0; r < 8; r++)
      for (u32 c = 0; c < 8; c++)
        if (Pixel(x + c, y + r) != BG) return ::testing::AssertionFailure() << "pixel " << c << "," << r;
    return ::testing::AssertionSuccess();
  }
};

// Tile numbers 0 to 9 are the digits themselves. 42 in four places is two background cells at x 0
// and 8, then tile 4 at 16 and tile 2 at 24.
TEST_F(Printer, NumbersAreDrawnFromTheRecolouredSheetWithBlanksBefore) {
  // Taken before the printer exists, so the last check covers everything that making and deleting
  // it allocates.
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  MessagePrinter *printer = MessagePrinter_New(FG, SHADOW, BG, kHeap);
  ASSERT_NE(printer, nullptr);
  PrintUIntOnWindow(printer, 42, 4, FORMAT_SPACES, &window_, 0, 0);
  EXPECT_TRUE(Blank(0, 0));
  EXPECT_TRUE(Blank(8, 0));
  EXPECT_TRUE(Shows(16, 0, 4));
  EXPECT_TRUE(Shows(24, 0, 2));
  EXPECT_EQ(Pixel(32, 0), 3) << "nothing past the digits";
  // FORMAT_LEFT leaves out the padding, so 90 starts at x 0 and its first digit is the tile with
  // the odd byte.
  PrintUIntOnWindow(printer, 90, 4, FORMAT_LEFT, &window_, 0, 8);
  EXPECT_TRUE(Shows(0, 8, 9)) << "tile 9's 0x31 byte keeps its colour 3";
  EXPECT_TRUE(Shows(8, 8, 0));
  // Digit counts past the table draw nothing.
  testing::internal::CaptureStderr();
  PrintUIntOnWindow(printer, 7, 11, FORMAT_LEFT, &window_, 40, 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Pixel(40, 0), 3);
  MessagePrinter_Delete(printer);
  MessagePrinter_Delete(nullptr);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
}

TEST_F(Printer, SymbolsComeFromTheTableAndTilesGoIntoABuffer) {
  MessagePrinter *printer = MessagePrinter_New(FG, SHADOW, BG, kHeap);
  ASSERT_NE(printer, nullptr);
  // A tile is 32 bytes, so byte 320 is tile 10 and 16 pixels take tiles 10 and 11. The number
  // follows the symbol directly: 5 in two places with zeroes is tile 0 at x 24 and tile 5 at x 32.
  FontSpecialChars_DrawPartyScreenText(printer, 0, 5, 2, FORMAT_ZEROES, &window_, 8, 0);
  EXPECT_TRUE(Shows(8, 0, 10)) << "symbol 0: 16 pixels from byte 320";
  EXPECT_TRUE(Shows(16, 0, 11));
  EXPECT_TRUE(Shows(24, 0, 0));
  EXPECT_TRUE(Shows(32, 0, 5));
  sub_0200CDAC(printer, 6, &window_, 0, 8);
  EXPECT_TRUE(Shows(0, 8, 17));
  testing::internal::CaptureStderr();
  sub_0200CDAC(printer, 7, &window_, 8, 8);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("symbol 7 is past the table"), std::string::npos);
  EXPECT_EQ(Pixel(8, 8), 3);
  // Room for three tiles though two are asked for; the third keeps 0xEE and shows a write past the
  // end.
  u8 tiles[3 * 32];
  std::memset(tiles, 0xEE, sizeof tiles);
  sub_0200CEB0(printer, 7, 2, FORMAT_SPACES, tiles);
  // A blank tile is solid background: colour 15 in both halves of every byte gives 0xFF.
  for (u32 i = 0; i < 32; i++) ASSERT_EQ(tiles[i], 0xFF) << i;
  EXPECT_EQ(std::memcmp(tiles + 32, (const u8 *)printer->chars->pRawData + 7 * 32, 32), 0);
  EXPECT_EQ(tiles[64], 0xEE);
  MessagePrinter_Delete(printer);
}

TEST_F(Printer, TheTextPalettesLoadIntoTheGivenMemory) {
  // The offsets are in bytes and one palette is 16 colours of two bytes, so 15 * 32 is the start
  // of the last of 16 palettes.
  LoadFontPal0(GFX_PAL_MAIN_BG, 15 * 32, kHeap);
  LoadFontPal1(GFX_PAL_SUB_BG, 2 * 32, kHeap);
  for (u32 n = 0; n < 16; n++) {
    // Colours are put together from two bytes, low byte first.
    EXPECT_EQ(s_HW_BG_PLTT[15 * 32 + 2 * n] | s_HW_BG_PLTT[15 * 32 + 2 * n + 1] << 8, ekit::KitTextColour(0, n));
    EXPECT_EQ(s_HW_DB_BG_PLTT[64 + 2 * n] | s_HW_DB_BG_PLTT[64 + 2 * n + 1] << 8, ekit::KitTextColour(1, n));
  }
  // Byte 96 is the first after the 32 bytes loaded at 64, so the load must stop at 16 colours.
  EXPECT_EQ(s_HW_DB_BG_PLTT[96], 0);
}

u8 *sSeenWork;
void TaskWithWork(SysTask *, void *work) { sSeenWork = static_cast<u8 *>(work); }

TEST_F(Printer, ATaskWithAWorkAreaGetsItZeroedAndGivesItBack) {
  // Static, so that the queue pointer left in gSystem still points at existing memory once the
  // body returns. The size check has to come before the queue is built in it.
  alignas(8) static u8 block[4096];
  ASSERT_LE(SysTaskQueue_GetArenaSize(4), sizeof block);
  gSystem.mainQueue = SysTaskQueue_PlacementNew(4, block);
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  SysTask *task = CreateSysTaskAndEnvironment(TaskWithWork, 24, 3, kHeap);
  ASSERT_NE(task, nullptr);
  u8 *work = static_cast<u8 *>(SysTask_GetData(task));
  ASSERT_NE(work, nullptr);
  for (u32 i = 0; i < 24; i++) EXPECT_EQ(work[i], 0);
  SysTaskQueue_RunTasks(gSystem.mainQueue);
  EXPECT_EQ(sSeenWork, work);
  DestroySysTaskAndEnvironment(task);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
  // A size of 0 still gives a task, but one without a work area.
  SysTask *bare = CreateSysTaskAndEnvironment(TaskWithWork, 0, 3, kHeap);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(SysTask_GetData(bare), nullptr);
  DestroySysTaskAndEnvironment(bare);
  // Nearly 128 MB can't come from the heap, and the failure has to reach the caller as a null
  // task.
  EXPECT_EQ(CreateSysTaskAndEnvironment(TaskWithWork, 0x7FFFFFF, 3, kHeap), nullptr);
}

} // namespace e_printer_test
