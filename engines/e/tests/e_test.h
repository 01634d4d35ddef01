// Engine E's tests: the kit's tables filled once for Emberoak, the machine
// memory put back before every case, a folder to work in.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/threads.h"
#include "host/asset.h"
#include "host/machine.h"
#include "host/ovl.h"
#include "host/qzgame.h"
#include "os/os_alarm.h"
#include "os/os_arena.h"
#include "os/os_thread.h"
#include "hw/sim_hw.h"
#include "hw/sim_pxi.h"
#include "tp/tp.h"
#include "testsupport/kit_tests.h"
#include "testsupport/machine_fixture.h"
#include "testsupport/temp_folder.h"

#include "e/heap.h"
#include "e/keypad.h"
#include "e_kit.h"

namespace etest {

// Set: the next frame wait (the wrap in loop_test.cpp) throws WaitStopped,
// which ends an entry or a screen that never returns by itself.
extern bool gStopAtWait;
struct WaitStopped {};

// The kit's image of Emberoak fills the tables, once, before the first case
// saves the machine memory.
inline void FillOnce() { QZTEST_FILL_KIT_ONCE("KXFE", Kit("/KXFE.vhx")); }

// Holds the keys (the console's bits: A 0x1 ... Y 0x800) in the active-low
// key registers, with the lid open or closed.
inline void Press(u32 keys, bool lidClosed = false) {
  SIM_Write<u16>(s_ioreg9, 0x130, (u16)(~keys & 0x3FF));
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, (u16)((0x7C00 & ~(keys & 0xC00)) | (lidClosed ? 0x8000 : 0)));
}

// Reads a pass with nothing held, then one with `keys` newly pressed.
inline void PressNew(u32 keys) {
  Press(0);
  QZ_NS::ReadKeypadAndTouchpad();
  Press(keys);
  QZ_NS::ReadKeypadAndTouchpad();
}

// Holds the pen at (x, y) on the lower screen; a negative x lifts it.
inline void Touch(int x, int y) {
  s_tpData = {(u16)(x < 0 ? 0 : x), (u16)(y < 0 ? 0 : y), (u16)(x >= 0), (u16)(x >= 0 ? TP_VALIDITY_VALID : TP_VALIDITY_INVALID_XY)};
}

// Reads a pass with the pen up, then one with it newly down at (x, y) and
// `keys` held; the pen is lifted again for the next read.
inline void TouchNew(int x, int y, u32 keys = 0) {
  Touch(-1, 0);
  PressNew(0);
  Touch(x, y);
  Press(keys);
  QZ_NS::ReadKeypadAndTouchpad();
  Touch(-1, 0);
}

// A case in a fresh folder (the working directory while it lives) holding
// the kit's header, with the machine memory as the program started and no
// key held.
class ETest : public MachineMemoryTest {
 protected:
  static void SetUpTestSuite() { FillOnce(); }
  void SetUp() override {
    // The case runs game code as the program's game thread does, holding
    // the game lock, so the engine's own threads run only where it blocks.
    if (PORT_GameLockDepth() == 0) PORT_GameLock();
    MachineMemoryTest::SetUp();
    // Threads the case starts (the card's task thread among them) are the
    // machine's: the tear-down ends them before the next case's memory.
    SIM_OsMarkSnapshot();
    PortOvl_Reset();
    dir_.emplace("qze");
    std::filesystem::copy_file(Kit("/game/KXFE/header.bin"), "header.bin");
    Press(0);
  }
  void TearDown() override {
    SIM_PxiQuiesce();
    SIM_OsStopThreads();
    SIM_OsStopAlarms();
    dir_.reset();
  }
  std::optional<TempWorkDir> dir_;
};

// A case with the arenas as at start and the ROM's heaps made.
class HeapTest : public ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    OS_InitArena();
    PortArena_Init();
    QZ_NS::Heap_InitSystem(QZ_NS::sDefaultHeapSpec, QZ_NS::HEAP_TEMPLATES, QZ_NS::HEAP_IDS, 0);
  }
};

} // namespace etest
