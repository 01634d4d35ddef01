// The waiting icon over a message box: its first frame over the border, a
// step every 16 vertical blanks, and its two ends, with the tiles it took
// given back or its last frame left.
#include <cstring>
#include <vector>

#include "gx/gx_g2.h"

#include "ekit.h"
#include "gfx_fixture.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/waiting_icon.h"
#include "e/window_frame.h"

using namespace QZ_NS;

namespace e_waiting_icon_test {

// Runs the waiting icon on a framed window and compares its tiles, map entries and heap use with
// what they should be. The fixture draws the frame at tile B, puts arrow tiles where the icon will
// go and records those tiles and the free heap. The cases then stand in for the hardware by
// running the blank queue by hand. Frame rebuilds an expected picture pixel by pixel.
enum : u16 { B = 100 };

class Icon : public etest::TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    etest::CopyKitFile(ekit::ArchivePath(ekit::kFrameArchive));
    MakeWindow(2, 2, 4, 4, 200, 1);
    gSystem.vBlankQueue = SysTaskQueue_PlacementNew(8, vblank_);
    gSystem.vWaitQueue = SysTaskQueue_PlacementNew(8, vwait_);
    LoadUserFrameGfx2(bg_, 0, B, 2, 0, kHeap);
    DrawFrameAndWindow2(&window_, TRUE, B, 2);
    LoadTextArrowTiles(&window_, B);  // what tiles b+18 on held before
    std::memcpy(before_, Chars(B + 18), sizeof before_);
    // Measured last, so the fixture's own allocations are already counted and a difference at the
    // end comes from the icon.
    free_ = HeapExp_FndGetTotalFreeSize(kHeap);
  }
  static const u8 *Chars(u32 tile) { return (const u8 *)G2_GetBG0CharPtr() + tile * 32; }
  u16 Entry(u32 col, u32 row) const { return static_cast<const u16 *>(GetBgTilemapBuffer(bg_, 0))[row * 32 + col]; }
  // Frame f as built: the border tiles b+10, b+11 twice, the image's frame over them.
  static std::vector<u8> Frame(u32 f) {
    std::vector<u8> tiles(128);
    for (u32 y = 0; y < 16; y++)
      for (u32 x = 0; x < 16; x++) {
        // The image is two tiles wide, so frame 3 at x 8, y 9 is tile (48 + 9) / 8 * 2 + 1 = 15.
        const u32 t = (16 * f + y) / 8 * 2 + x / 8;
        const u8 p = romfix::PatternTilePixel(t, 6, x % 8, y % 8);
        const u8 under = romfix::PatternTilePixel(10 + x / 8, 2, x % 8, y % 8);
        u8 &b = tiles[((y / 8) * 2 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
        // Two pixels share a byte, the even x in the low half. A pixel of value 0 is transparent
        // and lets the border through.
        b = (u8)(x & 1 ? (b & 0x0F) | (p ? p : under) << 4 : (b & 0xF0) | (p ? p : under));
      }
    return tiles;
  }
  bool Shows(u32 f) const { return std::memcmp(Chars(B + 18), Frame(f).data(), 128) == 0; }
  alignas(8) u8 vblank_[1024], vwait_[1024];
  u8 before_[128];
  u32 free_ = 0;
};

TEST_F(Icon, ItStepsEverySixteenBlanksAndItsEndGivesTheBorderBack) {
  WaitingIcon *icon = WaitingIcon_New(&window_, B);
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(Shows(0));
  EXPECT_EQ(Entry(2 + 4 + 1, 4), (u16)(2 << 12 | (B + 18))) << "placed in the border's palette";
  EXPECT_EQ(Entry(2 + 4 + 2, 5), (u16)(2 << 12 | (B + 21)));
  std::vector<u32> steps;
  for (u32 blank = 1; blank <= 128; blank++) {
    SysTaskQueue_RunTasks(gSystem.vBlankQueue);
    // Both sides of a change are checked: blank 15 still shows frame 0 and blank 16 shows frame 1.
    // Blank 128 is back at frame 0, as there are 8 frames.
    if (blank % 16 == 15 && !Shows(blank / 16)) steps.push_back(blank);
    if (blank % 16 == 0 && !Shows(blank / 16 % 8)) steps.push_back(blank);
  }
  EXPECT_TRUE(steps.empty()) << "off at blank " << steps[0];
  sub_0200F450(icon);
  // The tiles and map are looked at only after both queues have run once more.
  SysTaskQueue_RunTasks(gSystem.vBlankQueue);
  SysTaskQueue_RunTasks(gSystem.vWaitQueue);
  EXPECT_EQ(std::memcmp(Chars(B + 18), before_, sizeof before_), 0) << "the arrow frames back";
  EXPECT_EQ(Entry(2 + 4 + 1, 4), (u16)(2 << 12 | (B + 10)));
  EXPECT_EQ(Entry(2 + 4 + 2, 5), (u16)(2 << 12 | (B + 11)));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free_);
}

TEST_F(Icon, TheOtherEndLeavesItsLastFrame) {
  WaitingIcon *icon = WaitingIcon_New(&window_, B);
  for (int blank = 0; blank < 16 * 3; blank++) SysTaskQueue_RunTasks(gSystem.vBlankQueue);
  sub_0200F478(icon);
  SysTaskQueue_RunTasks(gSystem.vBlankQueue);
  SysTaskQueue_RunTasks(gSystem.vWaitQueue);
  EXPECT_TRUE(Shows(3));
  EXPECT_EQ(Entry(2 + 4 + 1, 4), (u16)(2 << 12 | (B + 18)));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free_);
}

} // namespace e_waiting_icon_test
