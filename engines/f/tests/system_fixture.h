// What the system units' cases share: the primary heaps from the kit's
// templates, over arenas put back as the program starts them.
#pragma once
#include "host/machine.h"
#include "os/os_arena.h"

#include <vector>

#include "f/heap.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f_test.h"

namespace ftest {

class SystemTest : public FTest {
 protected:
  void SetUp() override {
    FTest::SetUp();
    OS_InitArena();
    PortArena_Init();
    // The V-blank's two lists, as the program's start makes them: 3D
    // resources queue their uploads there (a case may set lists of its own).
    vBlankTasks_.assign(QZ_NS::SysTaskManager_GetRequiredSize(QZ_NS::SYSTEM_VBLANK_TASKS), 0);
    postVBlankTasks_.assign(QZ_NS::SysTaskManager_GetRequiredSize(QZ_NS::SYSTEM_POST_VBLANK_TASKS), 0);
    QZ_NS::gSystem.vBlankTaskMgr = QZ_NS::SysTaskManager_Init(QZ_NS::SYSTEM_VBLANK_TASKS, vBlankTasks_.data());
    QZ_NS::gSystem.postVBlankTaskMgr =
        QZ_NS::SysTaskManager_Init(QZ_NS::SYSTEM_POST_VBLANK_TASKS, postVBlankTasks_.data());
  }
  std::vector<u8> vBlankTasks_, postVBlankTasks_;
  static void Heaps() { QZ_NS::InitHeapSystem(); }
};

} // namespace ftest
