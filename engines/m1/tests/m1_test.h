// Engine M1's tests: the kit's tables filled once for Morvane, the machine
// memory put back before every case, a folder to work in holding the kit's
// header, and the fatal stops caught.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/threads.h"
#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "host/host_services.h"
#include "host/machine.h"
#include "host/ovl.h"
#include "host/qzgame.h"
#include "hw/sim_hw.h"
#include "hw/sim_pxi.h"
#include "os/os_alarm.h"
#include "os/os_arena.h"
#include "os/os_reset.h"
#include "os/os_thread.h"
#include "testsupport/build_files.h"
#include "testsupport/kit_tests.h"
#include "testsupport/machine_fixture.h"
#include "testsupport/temp_folder.h"

#include "m1/arc.h"
#include "m1/bg_sys.h"
#include "m1/heap.h"
#include "romfix/kitfix.h"
#include "m1/main.h"
#include "m1/game_system.h"

namespace QZ_NS {
// A case's first event for the game system; null runs the game's own
// entry event.
extern GameEventCreateFunc PortTest_EntryEvent;
// The game system the last entry event was asked of.
extern GSYS *PortTest_EntryGameSystem;
}  // namespace QZ_NS

namespace m1test {

using qztest::Terminated;

// The kit's folder followed by `path` ("/game/KXAO/header.bin").
inline std::string Kit(const char *path) {
  static const std::string dir = BuildFile(M1_KIT, "engine M1's kit (m1_kit)");
  return dir + path;
}

// The kit's image of Morvane fills its tables once, before the first case
// saves the machine memory.
inline void FillOnce() { QZTEST_FILL_KIT_ONCE("KXAO", Kit("/KXAO.vhx")); }

// While it lives, the host's reset throws Terminated and keeps what it was
// asked (the kind and the caller's name, "0 QJL_HIDDoSoftReset"). The
// tests wrap PORT_ResetSystem (reset_caught_test.cpp): the host's services stay
// as installed, since the processor link's thread reads them meanwhile.
struct ResetCaught {
  ResetCaught() {
    Active() = true;
    Seen().clear();
  }
  ~ResetCaught() { Active() = false; }
  static bool &Active() {
    static bool active;
    return active;
  }
  static std::string &Seen() {
    static std::string seen;
    return seen;
  }
  [[noreturn]] static void Catch(int kind, const char *from) {
    Seen() = std::to_string(kind) + " " + (from ? from : "?");
    throw Terminated{};
  }
};

// A record laid out by the kit, as the applications' tables hold it.
template <typename T>
T KitRecord(const romfix::Bytes &bytes) {
  T t;
  EXPECT_EQ(bytes.size(), sizeof(T));
  std::memcpy(&t, bytes.data(), sizeof(T));
  return t;
}

// A 256 x 256 layer's header: its screen buffer (0: none), screen and
// character bases, 16 KB of characters.
inline QZ_NS::QJL_BGSysLayerHeader LayerHeader(u32 buffer, u8 screenBase, u8 charBase, u8 colorMode = 0) {
  QZ_NS::QJL_BGSysLayerHeader h{};
  h.bufferSize = buffer;
  h.screenSize = QZ_NS::BGRES_256x256;
  h.screenBase = screenBase;
  h.charBase = charBase;
  h.colorMode = colorMode;
  h.charSize = 0x4000;
  return h;
}

// A case in a fresh folder (the working directory while it lives) with the
// kit's header, so files missing from it are missing.
class M1Test : public MachineMemoryTest {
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
    dir_.emplace("qzm1");
    std::filesystem::copy_file(Kit("/game/KXAO/header.bin"), "header.bin");
  }
  void TearDown() override {
    SIM_PxiQuiesce();
    SIM_OsStopThreads();
    SIM_OsStopAlarms();
    dir_.reset();
  }
  // The game's start-up afresh, as after a reset of the machine.
  static void StartUp() {
    PortOvl_Reset();
    PressKeys(0);
    QZ_NS::VantorStartUp();
  }
  // The machine memory put back and the machine's threads ended, as a
  // reset does; the start-up is the caller's.
  void RestoreMachine() {
    SIM_PxiQuiesce();
    SIM_OsStopThreads();
    SIM_OsStopAlarms();
    MachineMemoryTest::SetUp();
    SIM_OsMarkSnapshot();
  }
  // Fresh arenas and the two root heaps of `rows` (heap-id count 173).
  static void Heaps(const QZ_NS::HEAP_SETUP *rows) {
    OS_InitArena();
    PortArena_Init();
    QZ_NS::QJL_MemInit(rows, QZ_NS::ROOT_HEAPS, QZ_NS::HEAP_ID_COUNT, 0);
  }
  // The same with the kit's table.
  static void Heaps() { Heaps(QZ_NS::main_HEAP_SETUP_QVT); }
  // The held keys in the active-low key registers, the lid open.
  static void PressKeys(u32 keys) {
    SIM_Write<u16>(s_ioreg9, 0x130, (u16)(~keys & 0x3FF));
    SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, (u16)(0x7C00 & ~(keys & 0xC00)));
  }
  // The kit's extracted tree in the case's folder, the overlays and keys
  // as at power-on: a start-up may follow.
  static void KitTreeAtPowerOn() {
    std::filesystem::copy(Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
    PortOvl_Reset();
    PressKeys(0);
  }
  // Copies a file of the kit's game folder into the case's folder.
  static void UseKitArchive(const char *path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(Kit("/game/KXAO/") + path, path);
  }
  // Archive 0 with the wireless icon's files, and object memory for it on
  // both engines in 32-byte character steps.
  static void IconScreens() {
    UseKitArchive(romfix::ArchivePath(0).c_str());
    KitArchivePaths();
    GX_SetBankForOBJ(GX_VRAM_B);
    GX_SetBankForSubOBJ(GX_VRAM_D);
    GX_SetOBJVRamModeChar(0x10);
    GXS_SetOBJVRamModeChar(0x10);
  }
  // The archive system over the kit's paths (archive n at its path).
  static void KitArchivePaths() {
    static std::vector<std::string> names;
    static const char *paths[QZ_NS::ARC_COUNT];
    names.clear();
    for (u32 n = 0; n < QZ_NS::ARC_COUNT; n++) names.push_back(romfix::ArchivePath(n));
    for (u32 n = 0; n < QZ_NS::ARC_COUNT; n++) paths[n] = names[n].c_str();
    QZ_NS::QJL_ArcSysInit(paths, QZ_NS::ARC_COUNT);
  }
  std::optional<TempWorkDir> dir_;
};

} // namespace m1test
