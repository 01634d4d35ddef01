// Cases of fades and wipes: the ROM's heaps, the task queues a frame runs
// (main, after the wait) and the kit's graphics archive in the folder.
#pragma once
#include <filesystem>
#include <string>

#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "host/asset.h"
#include "host/speed.h"
#include "hw/sim_frame.h"

#include "e_test.h"
#include "e/screen_fade.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "ekit.h"

namespace etest {

extern u32 gAsserts;

class FadeTest : public HeapTest {
 protected:
  static constexpr u32 kHeap = 0;
  void SetUp() override {
    HeapTest::SetUp();
    using namespace QZ_NS;
    gSystem.mainQueue = SysTaskQueue_PlacementNew(16, Heap_Alloc(kHeap, SysTaskQueue_GetArenaSize(16)));
    gSystem.vWaitQueue = SysTaskQueue_PlacementNew(32, Heap_Alloc(kHeap, SysTaskQueue_GetArenaSize(32)));
    const std::string path = ekit::ArchivePath(ekit::kGfxArchive);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(Kit("/game/KXFE/") + path, path);
    gAsserts = 0;
    savedSpeed_ = SIM_UISettingGet("fadespeed");
    SIM_UISettingSet("fadespeed", 0);
  }
  void TearDown() override {
    SIM_UISettingSet("fadespeed", savedSpeed_);
    HeapTest::TearDown();
  }
  static void RunMain() { QZ_NS::SysTaskQueue_RunTasks(QZ_NS::gSystem.mainQueue); }
  static void RunAfterWait() { QZ_NS::SysTaskQueue_RunTasks(QZ_NS::gSystem.vWaitQueue); }
  // A frame of the fade as the loop runs it: the update, then the queue
  // after the wait.
  static void Frame() {
    QZ_NS::HandleFadeUpdateFrame();
    RunAfterWait();
  }
  // The horizontal blank that leads to `line`, with the display in it.
  static void HBlankBefore(int line) {
    SIM_VCountPin(line == 0 ? 191 : line - 1);
    GXi_Reg16(GX_REG_DISPSTAT) |= 2;
    if (QZ_NS::gSystem.hBlankCallback) QZ_NS::gSystem.hBlankCallback(QZ_NS::gSystem.hBlankArg);
  }
  static s32 Brightness(u32 screen) { return screen ? GXS_GetMasterBrightness() : GX_GetMasterBrightness(); }
  struct Rect {
    int x1, y1, x2, y2;
    bool operator==(const Rect &) const = default;
  };
  static Rect Window(u32 window, u32 screen = 0) {
    const u32 base = (screen ? GX_REG_SUB : 0u) + (window ? 2u : 0u);
    const u16 h = GXi_Reg16(base + GX_REG_WIN0H), v = GXi_Reg16(base + GX_REG_WIN0V);
    return {h >> 8, v >> 8, h & 0xFF, v & 0xFF};
  }
  static u32 VisibleWindows(u32 screen = 0) { return (GXi_Reg32((screen ? GX_REG_SUB : 0u) + GX_REG_DISPCNT) >> 13) & 7; }
  static u32 Outside(u32 screen = 0) { return GXi_Reg16((screen ? GX_REG_SUB : 0u) + GX_REG_WINOUT) & 0x3F; }
  static u32 Inside(u32 window, u32 screen = 0) {
    return (GXi_Reg16((screen ? GX_REG_SUB : 0u) + GX_REG_WININ) >> (window ? 8 : 0)) & 0x3F;
  }
  // A type's record in the ROM's table, replaced for one case.
  static void SetRecord(u32 type, std::initializer_list<u8> bytes) {
    u32 size = 0;
    u8 *table = (u8 *)PORT_AssetTestFind("KXFE", "screen_fade_sFadeParams", &size);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(size, ekit::kFadeTypes * ekit::kFadeRecord);
    std::memset(table + type * ekit::kFadeRecord, 0, ekit::kFadeRecord);
    std::memcpy(table + type * ekit::kFadeRecord, bytes.begin(), bytes.size());
  }
  // Frames until the fade reports its end (at most 200).
  static int FramesToEnd() {
    int frames = 0;
    while (!QZ_NS::IsPaletteFadeFinished() && frames < 200) Frame(), frames++;
    return frames;
  }
  int savedSpeed_ = 0;
};

} // namespace etest
