// Engine F's tests: the kit's tables filled once for Ferrion, the machine
// memory put back before every case, a folder to work in, and the fatal
// stops caught.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/threads.h"
#include "host/asset.h"
#include "host/ovl.h"
#include "host/qzgame.h"
#include "os/os_alarm.h"
#include "os/os_reset.h"
#include "os/os_thread.h"
#include "hw/sim_hw.h"
#include "hw/sim_frame.h"
#include "hw/sim_pxi.h"
#include "hw/sim_pxi_testing.h"
#include "testsupport/kit_tests.h"
#include "testsupport/machine_fixture.h"
#include "testsupport/temp_folder.h"

#include "f_kit.h"

namespace ftest {

// The kit's image of Ferrion fills its tables, once, before the first case
// saves the machine memory.
inline void FillOnce() { QZTEST_FILL_KIT_ONCE("KXEE", Kit("/KXEE.vhx")); }

// The battle cases' player at the lower screen forgets its answers and
// modes.
void ResetBattleMenuPlayer();

// A case in a fresh folder (the working directory while it lives) holding
// the kit's header, with the machine memory as the program started.
class FTest : public MachineMemoryTest {
 protected:
  static void SetUpTestSuite() { FillOnce(); }
  void SetUp() override {
    // The case runs game code as the program's game thread does, holding
    // the game lock, so the engine's own threads run only where it blocks.
    if (PORT_GameLockDepth() == 0) PORT_GameLock();
    MachineMemoryTest::SetUp();
    // Each case starts at the top of a frame with no line pinned, whatever an
    // earlier case left in the host's scan-line model.
    SIM_VCountPin(-1);
    SIM_OsMarkSnapshot();
    PortOvl_Reset();
    ResetBattleMenuPlayer();
    // The sound side answers the game's command lists, as in the program:
    // without it a case that plays enough sound waits for good on a full
    // command pool, unless an earlier case happened to start the link.
    ASSERT_TRUE(SIM_PxiStartLinkOnce());
    dir_.emplace("qzf");
    std::filesystem::copy_file(Kit("/game/KXEE/header.bin"), "header.bin");
    Press(0);
  }
  // Holds the keys (the console's bits: A 0x1 ... Y 0x800) in the
  // active-low key registers; the lid stays open.
  static void Press(u32 keys) {
    SIM_Write<u16>(s_ioreg9, 0x130, (u16)(~keys & 0x3FF));
    SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, (u16)(0x7C00 & ~(keys & 0xC00)));
  }
  // What runs beside the game settles before the next case puts the
  // machine memory back under it.
  void TearDown() override {
    SIM_PxiQuiesce();
    SIM_OsStopThreads();
    SIM_OsStopAlarms();
    dir_.reset();
  }
  // Copies a file of the kit's game folder into the case's folder (one
  // already there stays).
  static void UseKitFile(const char *path) {
    std::filesystem::path p(path);
    if (std::filesystem::exists(p)) return;
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::filesystem::copy_file(Kit("/game/KXEE/") + path, path);
  }
  std::optional<TempWorkDir> dir_;
};

} // namespace ftest
