// Cases of fades and wipes: the ROM's heaps, the task queues a frame runs
// (main, after the wait) and the kit's graphics archive in the folder.
#pragma once
#include <filesystem>
#include <string>

#include "e_test.h"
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
  }
  static void RunMain() { QZ_NS::SysTaskQueue_RunTasks(QZ_NS::gSystem.mainQueue); }
  static void RunAfterWait() { QZ_NS::SysTaskQueue_RunTasks(QZ_NS::gSystem.vWaitQueue); }
};

} // namespace etest
