// Scroll waves over double buffers: the lines the task writes, the phase
// moving and wrapping, the vertical wave's offset into the table, the swap
// and the H-blank DMA that carries one line value into the scroll registers.
#include <vector>

#include "fx/fx_trig.h"
#include "gx/gx_disp.h"
#include "hw/vcap.h"
#include "mi/mi_dma.h"

#include "f/heap.h"
#include "f/screen_scroll.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "screen_fixture.h"

using namespace QZ_NS;

namespace f_screen_scroll_test {

// Checks a scroll wave from the moving sine to the hardware register. A task on the main list
// writes one word per screen line into the write buffer, a swap turns that into the read buffer,
// and a restarted H-blank DMA feeds it to the scroll register line by line. The cases play the
// main loop by hand, so their order of RunMainTasks, SwapBuffers and RestartDMA decides which
// frame is being written and which is shown.
class ScreenScroll : public ftest::ScreenTest {
 protected:
  // The base fixture makes only the after-blank task list. The wave's task goes on the main list,
  // so that list has to exist before a case starts a wave.
  void SetUp() override {
    ScreenTest::SetUp();
    const u32 size = SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, Heap_Alloc(kHeap, size));
  }
  // A failed ASSERT leaves a case before its Delete, which otherwise ends the transfer, so channel
  // 0 is stopped here first.
  void TearDown() override {
    MIi_PortHDmaStop(0);
    ScreenTest::TearDown();
  }
  static void RunMainTasks() { SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr); }
  // The wave's table entry as the Part's formula makes it.
  static s16 ScrollSine(u32 i, u16 step, FX_fx32 amplitude) {
    // The u16 cast wraps the angle at a full turn of 65536. Entry 16 at step 0x400 is 0x4000, a
    // quarter turn, so amplitude 8.0 gives 8 pixels. The shift rounds down, so -3.06 becomes -4.
    return (s16)(FX_Mul(FX_SinIdx((u16)(i * step)), amplitude) >> 12);
  }
};

TEST_F(ScreenScroll, HorizontalWaveFillsItsLinesAndMovesOneEntryAFrame) {
  ScreenScrollManager *m = ScreenScrollManager_New(kHeap);
  ASSERT_NE(m, nullptr);
  const u16 step = 0x400;
  const FX_fx32 amp = 8 * 4096;
  ScreenScrollManager_ScrollX(m, 10, 20, step, amp, 100, s_ioreg9 + GX_REG_BG0OFS, 0x00050003u, 5);
  EXPECT_EQ(ScreenScrollManager_GetWriteBuffer(m)[15], 0x00050003u);
  for (u32 frame = 0; frame < 3; frame++) {
    ScreenScrollManager_SwapBuffers(m);
    RunMainTasks();
    // Fetched again after the swap, because the two buffers have just traded places.
    const u32 *lines = ScreenScrollManager_GetWriteBuffer(m);
    EXPECT_EQ(lines[9], 0x00050003u);
    EXPECT_EQ(lines[21], 0x00050003u);
    for (u32 line = 10; line <= 20; line++) {
      // The wave is added to the fill's x and cut to 16 bits, so a negative sum cannot borrow from
      // the y half.
      const u16 x = (u16)(3 + ScrollSine(frame + line - 10, step, amp));
      EXPECT_EQ(lines[line], 0x00050000u | x) << frame << " " << line;
    }
  }
  // The phase counts hundredths of a table entry: three frames at speed 100 make 300, or three
  // entries.
  EXPECT_EQ(m->phase, 300);
  ScreenScrollManager_Delete(m);
}

TEST_F(ScreenScroll, VerticalWaveReadsTheTable180EntriesAheadAndTheNegativePhaseWraps) {
  ScreenScrollManager *m = ScreenScrollManager_New(kHeap);
  ASSERT_NE(m, nullptr);
  const u16 step = 0x155;
  const FX_fx32 amp = 4 * 4096;
  ScreenScrollManager_ScrollY(m, 0, 191, step, amp, -100, s_ioreg9 + GX_REG_BG0OFS + 4, 0, 5);
  RunMainTasks();
  const u32 *lines = ScreenScrollManager_GetWriteBuffer(m);
  for (u32 line : {0u, 11u, 12u, 191u}) {
    const u16 y = (u16)ScrollSine((line + 180) % 192, step, amp);
    EXPECT_EQ(lines[line], (u32)y << 16) << line;
  }
  // The phase runs over 192 * 100 = 19200, so 0 - 100 wraps to 19100.
  EXPECT_EQ(m->phase, 19100);
  ScreenScrollManager_SwapBuffers(m);
  RunMainTasks();
  EXPECT_EQ(m->phase, 19000);
  EXPECT_EQ(ScreenScrollManager_GetWriteBuffer(m)[0], (u32)(u16)ScrollSine((191 + 180) % 192, step, amp) << 16);
  ScreenScrollManager_Delete(m);
}

TEST_F(ScreenScroll, LinesPastTheBufferAreNeverWritten) {
  ScreenScrollManager *m = ScreenScrollManager_New(kHeap);
  ASSERT_NE(m, nullptr);
  const u32 after = 0xA5A5A5A5u;
  ScreenScrollManager_ScrollX(m, 190, 255, 0x2000, 8 * 4096, 100, s_ioreg9 + GX_REG_BG0OFS, 0, 5);
  ASSERT_EQ(ScreenScrollManager_GetWriteBuffer(m), m->lineBuffers[0]);
  // Planted after ScrollX, since starting a wave puts the fill in both buffers and would overwrite
  // it.
  m->lineBuffers[1][0] = after;  // the word right after the write buffer's last line
  RunMainTasks();
  EXPECT_EQ(m->lineBuffers[1][0], after);
  EXPECT_NE(m->lineBuffers[0][191], 0u);
  ScreenScrollManager_Delete(m);
}

TEST_F(ScreenScroll, SwapsAreFrozenWithSwappingOffAndStopRestoresTheFill) {
  u32 a[4] = {}, b[4] = {};
  BufferManager *bm = BufferManager_New(kHeap, a, b);
  ASSERT_NE(bm, nullptr);
  EXPECT_EQ(BufferManager_GetWriteBuffer(bm), a);
  EXPECT_EQ(BufferManager_GetReadBuffer(bm), b);
  BufferManager_SwapBuffers(bm);
  EXPECT_EQ(BufferManager_GetWriteBuffer(bm), b);
  // Mode 0 turns swapping off, so the swap below must leave both pointers as they are.
  BufferManager_SetMode(bm, 0);
  BufferManager_SwapBuffers(bm);
  EXPECT_EQ(BufferManager_GetWriteBuffer(bm), b);
  EXPECT_EQ(BufferManager_GetReadBuffer(bm), a);
  BufferManager_Delete(bm);

  ScreenScrollManager *m = ScreenScrollManager_New(kHeap);
  ASSERT_NE(m, nullptr);
  ScreenScrollManager_ScrollX(m, 0, 191, 0x400, 8 * 4096, 100, s_ioreg9 + GX_REG_BG0OFS, 7, 5);
  RunMainTasks();
  ScreenScrollManager_Stop(m);
  EXPECT_EQ(m->task, nullptr);
  for (u32 line = 0; line < 192; line++) ASSERT_EQ(ScreenScrollManager_GetWriteBuffer(m)[line], 7u) << line;
  RunMainTasks();  // the task is gone
  // Still the value from the single frame before the stop; a task left running would have moved it
  // to 200.
  EXPECT_EQ(m->phase, 100);
  // A new wave after the stop starts cleanly.
  ScreenScrollManager_ScrollY(m, 0, 191, 0x400, 8 * 4096, 100, s_ioreg9 + GX_REG_BG0OFS, 7, 5);
  EXPECT_NE(m->task, nullptr);
  ScreenScrollManager_Delete(m);
}

TEST_F(ScreenScroll, RestartedDmaCarriesTheFinishedFrameIntoTheScrollRegisterPerLine) {
  ScreenScrollManager *m = ScreenScrollManager_New(kHeap);
  ASSERT_NE(m, nullptr);
  const u16 step = 0x400;
  const FX_fx32 amp = 8 * 4096;
  ScreenScrollManager_ScrollX(m, 0, 191, step, amp, 100, s_ioreg9 + GX_REG_BG0OFS, 0, 5);
  RunMainTasks();  // frame 1 written
  ScreenScrollManager_SwapBuffers(m);  // the vertical blank: frame 1 becomes the read buffer
  ScreenScrollManager_RestartDMA(m);
  // Goes to the other buffer, so the transfer must still carry frame 1's values.
  RunMainTasks();  // frame 2 written meanwhile
  const void *src = nullptr;
  void *dest = nullptr;
  u32 size = 0;
  ASSERT_EQ(MIi_PortHDmaGet(0, &src, &dest, &size), 1);
  EXPECT_EQ(dest, s_ioreg9 + GX_REG_BG0OFS);
  // One 32-bit word per line, covering the x and y scroll together.
  EXPECT_EQ(size, 4u);
  static u8 lines[192 * VCAP_HDMA_LINE];
  int engine = -1;
  u32 off = 0, n = 0;
  ASSERT_EQ(SIM_VCapHDma(0, &engine, &off, &n, lines, VCAP_HDMA_LINE), 1);
  EXPECT_EQ(engine, 0);
  EXPECT_EQ(off, (u32)GX_REG_BG0OFS);
  // Line k + 1 is written in the H-blank after line k, from frame 1's values.
  for (u32 k : {0u, 5u, 100u}) {
    EXPECT_EQ(SIM_Read<u32>(lines, VCAP_HDMA_LINE * (k + 1)), (u32)(u16)ScrollSine(k, step, amp)) << k;
  }
  ScreenScrollManager_Delete(m);
  // Deleting the manager must end the transfer too, as its source lies in the manager's buffers.
  EXPECT_EQ(MIi_PortHDmaGet(0, &src, &dest, &size), 0);
}

}  // namespace f_screen_scroll_test
