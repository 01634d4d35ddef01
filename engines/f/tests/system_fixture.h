// What the system units' cases share: the primary heaps from the kit's
// templates, over arenas put back as the program starts them.
#pragma once
#include "host/machine.h"
#include "os/os_arena.h"

#include "f/heap.h"
#include "f_test.h"

namespace ftest {

class SystemTest : public FTest {
 protected:
  void SetUp() override {
    FTest::SetUp();
    OS_InitArena();
    PortArena_Init();
  }
  static void Heaps() { QZ_NS::InitHeapSystem(); }
};

} // namespace ftest
