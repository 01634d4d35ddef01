// Engine M1's tests: the machine memory put back before every case and the
// fatal stops caught.
#pragma once
#include <gtest/gtest.h>

#include "host/machine.h"
#include "os/os_arena.h"
#include "os/os_reset.h"
#include "testsupport/kit_tests.h"
#include "testsupport/machine_fixture.h"

#include "m1/heap.h"
#include "m1/main.h"

namespace m1test {

using qztest::Terminated;

class M1Test : public MachineMemoryTest {
 protected:
  // Fresh arenas and the two root heaps of `rows` (heap-id count 173).
  static void Heaps(const QZ_NS::HEAP_SETUP *rows) {
    OS_InitArena();
    PortArena_Init();
    QZ_NS::QJL_MemInit(rows, QZ_NS::ROOT_HEAPS, QZ_NS::HEAP_ID_COUNT, 0);
  }
};

} // namespace m1test
