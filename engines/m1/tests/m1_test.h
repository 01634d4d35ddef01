// Engine M1's tests: the kit's tables filled once for Morvane, the machine
// memory put back before every case, and the fatal stops caught.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/threads.h"
#include "host/asset.h"
#include "host/machine.h"
#include "host/ovl.h"
#include "host/qzgame.h"
#include "os/os_arena.h"
#include "os/os_reset.h"
#include "testsupport/build_files.h"
#include "testsupport/kit_tests.h"
#include "testsupport/machine_fixture.h"

#include "m1/heap.h"
#include "m1/main.h"

namespace m1test {

using qztest::Terminated;

// The kit's folder followed by `path` ("/game/KXAO/header.bin").
inline std::string Kit(const char *path) {
  static const std::string dir = BuildFile(M1_KIT, "engine M1's kit (m1_kit)");
  return dir + path;
}

inline void FillOnce() { QZTEST_FILL_KIT_ONCE("KXAO", Kit("/KXAO.vhx")); }

class M1Test : public MachineMemoryTest {
 protected:
  static void SetUpTestSuite() { FillOnce(); }
  // Fresh arenas and the two root heaps of `rows` (heap-id count 173).
  static void Heaps(const QZ_NS::HEAP_SETUP *rows) {
    OS_InitArena();
    PortArena_Init();
    QZ_NS::QJL_MemInit(rows, QZ_NS::ROOT_HEAPS, QZ_NS::HEAP_ID_COUNT, 0);
  }
};

} // namespace m1test
