// The creature picture window: its frame's nine pieces around the inside,
// the pieces left of column 0 left out, its state byte's steps, and the
// close restoring the whole area to tile 0; and a screen opening it through
// the engine's start-up and loop, the frame reaching VRAM and leaving it.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "card/card.h"
#include "g2d/g2d_render.h"

#include "gfx_fixture.h"
#include "e/bg_config.h"
#include "e/voskel.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/overlay_manager.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/voskel_pic_window.h"

using namespace QZ_NS;

namespace e_voskel_pic_window_test {

enum : u16 { BASE = 100, PAL = 5 };

// The entry the frame puts at (col, row) for a box whose inside starts at
// (x, y), or 0xFFFF outside the box.
u32 FrameEntry(int x, int y, int col, int row) {
  const int dx = col - x, dy = row - y;
  if (dx < -1 || dx > 10 || dy < -1 || dy > 10) return 0xFFFF;
  const int c = dx < 0 ? 0 : dx < 10 ? 1 : 2, r = dy < 0 ? 0 : dy < 10 ? 1 : 2;
  return (u32)(PAL << 12 | (BASE + 3 * r + c));
}

class PicWindow : public etest::GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    etest::CopyKitFile(ekit::ArchivePath(ekit::kSpeciesPictureArchive));
    BgTemplate t = {};
    t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = 31;
    InitBgFromTemplate(bg_, 0, &t, BG_MODE_TEXT);
    gSystem.mainQueue = SysTaskQueue_PlacementNew(8, queue_);
    free_ = HeapExp_FndGetTotalFreeSize(kHeap);
  }
  void TearDown() override {
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free_);
    FreeBgTilemapBuffer(bg_, 0);
    Heap_Free(bg_);
    GfxTest::TearDown();
  }
  u16 Map(int col, int row) { return ((const u16 *)GetBgTilemapBuffer(bg_, 0))[row * 32 + col]; }
  void Pass() { SysTaskQueue_RunTasks(gSystem.mainQueue); }
  alignas(8) u8 queue_[1024];
  u32 free_ = 0;
};

TEST_F(PicWindow, TheFrameSurroundsTheInsideAndTheCloseClearsItAll) {
  struct Case {
    u8 x, y;
  };
  for (const Case c : {Case{4, 3}, Case{0, 0}}) {
    SCOPED_TRACE(c.x);
    BgFillTilemapBufferAndCommit(bg_, 0, 0x0123);
    u8 *state = DrawVoskelPicFromSpecies(bg_, 0, c.x, c.y, PAL, BASE, 1, 0, kHeap);
    ASSERT_NE(state, nullptr);
    for (int row = 0; row < 24; row++)
      for (int col = 0; col < 32; col++) {
        const u32 want = FrameEntry(c.x, c.y, col, row);
        ASSERT_EQ(Map(col, row), want == 0xFFFF ? 0x0123 : want) << col << "," << row;
      }
    Pass();
    *state = VOSKEL_PIC_CLOSE;
    Pass();
    for (int row = 0; row < 24; row++)
      for (int col = 0; col < 32; col++)
        ASSERT_EQ(Map(col, row), FrameEntry(c.x, c.y, col, row) == 0xFFFF ? 0x0123 : 0) << col << "," << row;
  }
}

TEST_F(PicWindow, PlayingStepsThroughItsStatesAndACreatureRecordOpensOneToo) {
  u8 *state = DrawVoskelPicFromSpecies(bg_, 0, 4, 3, PAL, BASE, 1, 0, kHeap);
  *state = VOSKEL_PIC_PLAY;
  Pass();
  EXPECT_EQ(*state, VOSKEL_PIC_PLAYING);
  Pass();  // no sprite to play on: shown again
  EXPECT_EQ(*state, VOSKEL_PIC_SHOWN);
  *state = VOSKEL_PIC_CLOSE;
  Pass();
  Vren record{};  // the whole record: the creature's data is read from it
  state = DrawVoskelPicFromZuz(bg_, 0, 10, 5, PAL, BASE, &record, kHeap);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(Map(9, 4), FrameEntry(10, 5, 9, 4));
  *state = VOSKEL_PIC_CLOSE;
  Pass();
  EXPECT_EQ(Map(9, 4), 0);
}

// ---------------------------------------------------------------- through the loop

struct Screen {
  BgConfig *bg;
  u8 *state;
  u32 passes, freeAtInit;
  std::vector<u16> shown, closed;
};
Screen sScreen;

u16 VramEntry(int col, int row) { return ((const u16 *)G2_GetBG0ScrPtr())[row * 32 + col]; }

void PicVBlank(void *) { DoScheduledBgGpuUpdates(sScreen.bg); }

BOOL PicInit(OverlayManager *, u32 *) {
  sScreen = {};
  sScreen.freeAtInit = HeapExp_FndGetTotalFreeSize(0);
  sScreen.bg = etest::OpenKitScreen(PicVBlank);
  sScreen.state = DrawVoskelPicFromSpecies(sScreen.bg, 0, 4, 3, PAL, BASE, 1, 0, 0);
  return TRUE;
}

BOOL PicMain(OverlayManager *, u32 *) {
  sScreen.passes++;
  if (sScreen.passes == 2) {
    for (int col = 3; col < 15; col++) sScreen.shown.push_back(VramEntry(col, 2));
    *sScreen.state = VOSKEL_PIC_CLOSE;
  }
  if (sScreen.passes == 4) {
    for (int col = 3; col < 15; col++) sScreen.closed.push_back(VramEntry(col, 2));
    return TRUE;
  }
  return FALSE;
}

BOOL PicExit(OverlayManager *, u32 *) {
  Main_SetVBlankIntrCB(nullptr, nullptr);
  FreeBgTilemapBuffer(sScreen.bg, 0);
  Heap_Free(sScreen.bg);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), sScreen.freeAtInit) << "the window left blocks in heap 0";
  return TRUE;
}

OverlayManagerTemplate sPicApp = {PicInit, PicMain, PicExit, -1};

class PicWindowMilestone : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    CARD_Enable(TRUE);
    etest::CopyKitFile(ekit::ArchivePath(ekit::kSpeciesPictureArchive));
    VantorStartUp();
  }
};

TEST_F(PicWindowMilestone, AScreensPictureWindowShowsItsFrameInVramUntilClosed) {
  RegisterMainOverlay(-1, &sPicApp);
  MainLoopPass();  // the intro's end: the screen starts
  for (int i = 0; i < 8 && gMainLoop.manager; i++) MainLoopPass();
  EXPECT_FALSE(gMainLoop.manager);
  std::vector<u16> top;
  for (int col = 3; col < 15; col++) top.push_back((u16)FrameEntry(4, 3, col, 2));
  EXPECT_EQ(sScreen.shown, top);
  EXPECT_EQ(sScreen.closed, std::vector<u16>(12, 0));
}

} // namespace e_voskel_pic_window_test
