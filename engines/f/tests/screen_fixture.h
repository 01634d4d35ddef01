// What the screen units' cases share: the primary heaps, an after-vertical-
// blank task list as the main loop runs it, and the H-blank interrupt raised
// before a chosen line.
#pragma once
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "hw/sim_frame.h"

#include "f/sys_task.h"
#include "f/system.h"
#include "system_fixture.h"

namespace ftest {

// The rectangle of a window, {x1, y1, x2, y2}, as its registers hold it.
struct Rect {
  int x1, y1, x2, y2;
  bool operator==(const Rect &) const = default;
};

inline std::ostream &operator<<(std::ostream &o, const Rect &r) {
  return o << "(" << r.x1 << ", " << r.y1 << ", " << r.x2 << ", " << r.y2 << ")";
}

class ScreenTest : public SystemTest {
 protected:
  static constexpr u32 kHeap = 0;
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    const u32 size = QZ_NS::SysTaskManager_GetRequiredSize(QZ_NS::SYSTEM_POST_VBLANK_TASKS);
    QZ_NS::gSystem.postVBlankTaskMgr =
        QZ_NS::SysTaskManager_Init(QZ_NS::SYSTEM_POST_VBLANK_TASKS, QZ_NS::Heap_Alloc(kHeap, size));
  }
  void TearDown() override {
    SIM_VCountPin(-1);
    GXi_Reg16(GX_REG_DISPSTAT) &= (u16)~2u;
    SystemTest::TearDown();
  }
  // The tasks the main loop runs last, after the vertical blank.
  static void AfterVBlank() { QZ_NS::SysTaskManager_ExecuteTasks(QZ_NS::gSystem.postVBlankTaskMgr); }
  // The H-blank interrupt that leads to `line`, with the display in H-blank.
  static void HBlankBefore(int line) {
    SIM_VCountPin(line == 0 ? 191 : line - 1);
    GXi_Reg16(GX_REG_DISPSTAT) |= 2;
    if (QZ_NS::gSystem.hBlankCallback) QZ_NS::gSystem.hBlankCallback(QZ_NS::gSystem.hBlankCallbackData);
  }
  static Rect WindowRect(u32 window, u32 screen) {
    const u32 base = (screen ? GX_REG_SUB : 0u) + (window ? 2u : 0u);
    const u16 h = GXi_Reg16(base + GX_REG_WIN0H), v = GXi_Reg16(base + GX_REG_WIN0V);
    return {h >> 8, v >> 8, h & 0xFF, v & 0xFF};
  }
  static u32 VisibleWindows(u32 screen) { return screen ? GXS_GetVisibleWnd() : GX_GetVisibleWnd(); }
  static u32 OutsideMask(u32 screen) { return screen ? G2S_GetWndOutsidePlane() : G2_GetWndOutsidePlane(); }
  static u32 InsideMask(u32 window, u32 screen) {
    return window ? (screen ? G2S_GetWnd1InsidePlane() : G2_GetWnd1InsidePlane())
                  : (screen ? G2S_GetWnd0InsidePlane() : G2_GetWnd0InsidePlane());
  }
};

} // namespace ftest
