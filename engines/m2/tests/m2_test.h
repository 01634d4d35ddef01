// Engine M2's tests: the kit's tables filled once for Morvane 2, the
// machine memory put back before every case, a folder to work in, and the
// fatal stops caught.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "card/card.h"
#include "core/threads.h"
#include "host/asset.h"
#include "m2/fieldmap.h"
#include "m2/text_rnd.h"
#include "m2/vosk_net.h"
#include "host/machine.h"
#include "host/ovl.h"
#include "host/qzgame.h"
#include "hw/sim_frame.h"
#include "os/os_alarm.h"
#include "os/os_arena.h"
#include "os/os_reset.h"
#include "os/os_thread.h"
#include "testsupport/kit_tests.h"
#include "testsupport/machine_fixture.h"
#include "testsupport/temp_folder.h"
#include "romfix/romfix.h"
#include "hw/sim_pxi.h"
#include "m2/arc.h"

#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/save_data.h"
#include "m2/tcb.h"
#include "m2/vsk_data.h"
#include "m2_kit.h"

namespace m2test {

// Every geometry message sent since the last clear, as the command road
// gets it: its type and, for a packed list, its words, else the first
// parameter words.
struct G3Seen {
  u32 type;
  std::vector<u32> words;
};
std::vector<G3Seen> &G3SeenMessages();
// Every in-between tag call since the last clear.
struct G3TagSeen {
  u32 a, b, c;
};
std::vector<G3TagSeen> &G3TagsSeen();

// The actor id the tests give every actor while set (the tests wrap GetActorUID).
extern u32 *gActorUidFake;

// The result code the card reports (the tests wrap CARD_GetResultCode).
extern u32 gCardResult;
// The outside stores' reads (the tests wrap SaveOutside_Load, which reads
// none unless a case sets gOutsideReads; M2Test clears it).
extern int gOutsideLoads;
extern bool gOutsideReads;
// The origin text of the last reset (the tests wrap PORT_ResetSystem, which
// throws Terminated).
extern std::string gResetFrom;
// The sound effects played, in order (the tests wrap QJL_SndSEPlay).
extern std::vector<u16> gSounds;

// OS_Terminate throws this while a case expects the game to stop.
using qztest::Terminated;

// The kit's image of Morvane 2 fills its tables, once, before the first
// case saves the machine memory; the host's pool of game threads starts
// then too, so that it outlives the cases as it outlives a reset.
inline void FillOnce() { QZTEST_FILL_KIT_ONCE("KXCO", m2test::Kit("/KXCO.vhx")); }

// An exit test's child (the "threadsafe" style) runs the case again in a
// folder of its own and ends without its tear-down; made inside this case's
// folder, it goes with it.
struct ChildFoldersHere {
  std::string old;
  bool had;
  ChildFoldersHere() {
    const char *t = std::getenv("TMPDIR");
    had = t != nullptr;
    if (had) old = t;
    setenv("TMPDIR", std::filesystem::current_path().c_str(), 1);
  }
  ~ChildFoldersHere() {
    if (had)
      setenv("TMPDIR", old.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
};

// A case in a fresh folder (the working directory while it lives), with
// the machine memory as the program started.
class M2Test : public MachineMemoryTest {
 protected:
  // A field record with nothing in it but a loaded map, for events that only
  // need a field to exist.
  QZ_NS::Field standInField_{};
  static void SetUpTestSuite() { FillOnce(); }
  void SetUp() override {
    MachineMemoryTest::SetUp();
    // Threads the case starts (the card's and the cartridge's task threads
    // among them) are the machine's: its tear-down ends them.
    // Each case starts at the top of a frame with no line pinned, whatever an
    // earlier case left in the host's scan-line model.
    SIM_VCountPin(-1);
    SIM_OsMarkSnapshot();
    PortOvl_Reset();
    gOutsideReads = false;
    standInField_.mapState = QZ_NS::FIELD_MAP_LOADED;
    dir_.emplace("qzm2");
    // A game folder: files missing from it are missing, nothing asks for a ROM.
    std::filesystem::copy_file(m2test::Kit("/game/KXCO/header.bin"), "header.bin");
    // The card, as the host's start-up leaves it.
    CARD_Enable(TRUE);
    cardi_common.lock_owner = CARD_LOCK_FREE;
    cardi_common.cmd = &cardi_arg;
  }

 public:
  // Copies an archive of the kit's game folder into the case's folder (the
  // fixtures' helpers use it too).
  static void UseKitArchive(const char *path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(m2test::Kit("/game/KXCO/") + path, path);
  }

 protected:
  // What the bag's screens read: the font, the window frames, the shared
  // application graphics, the bag's own and the item icons, with the text
  // renderer the game's start makes.
  static void UseBagScreens() {
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/0/8/2", "a/0/8/7", "a/0/2/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QZ_NS::QJL_TextRndInit(0);
  }
  // The game started, with the kit's creature, move, item and trainer data
  // and the texts in the case's folder and the personal data open.
  static void StartWithCreatureData() {
    QZ_NS::SystemInit();
    QZ_NS::QJLAppInit();
    QZ_NS::PortGame_PinLC();
    for (const char *a : {"a/0/0/2", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/2/1", "a/0/2/4", "a/3/0/2", "a/0/8/9",
                          "a/0/9/0", "a/0/9/1", "a/0/9/2"})
      UseKitArchive(a);
    QZ_NS::QVL_PersonalInit(0);
  }
  // What runs beside the game settles as a reset's quiesce step settles it,
  // before the next case puts the machine memory back under it: the
  // processor link serves what it was sent, the case's threads end at their
  // next sleep and are joined, and no host timer is left to fire.
  void TearDown() override {
    // A request of the online data service still running is stopped and
    // waited for: its thread must not outlive the case's machine memory.
    QZ_NS::VOSK_NET_Release();
    SIM_PxiQuiesce();
    SIM_OsStopThreads();
    SIM_OsStopAlarms();
    dir_.reset();
  }
  // The arenas and the heap tree as start-up leaves them: roots 0 and 1 from
  // the kit's setup table, heap 7 and the DTCM heap.
  // A new game's save control and game data on heap 0, made as the game
  // makes them (the save control needs the overlay manager).
  static QZ_NS::GameData *StartGameData() {
    QZ_NS::QJL_OvlManagerInit(0, 20, 4, 4);
    QZ_NS::mainBackupSystemInit(0, nullptr, nullptr);
    QZ_NS::SaveControl_Create(0);
    return QZ_NS::GameData_Create(0);
  }
  // The frame's V-blank and H-blank task managers, as the system's start-up
  // makes them.
  static void VBlankTasks(QZ_NS::QJL_FrameWork *frame) {
    frame->vblankMem = QZ_NS::QJL_HeapAlloc(0, QZ_NS::QJL_TCBMgrCalcAllocSize(16), FALSE);
    frame->vblank = QZ_NS::QJL_TCBMgrCreate(16, frame->vblankMem);
    frame->hblankMem = QZ_NS::QJL_HeapAlloc(0, QZ_NS::QJL_TCBMgrCalcAllocSize(4), FALSE);
    frame->hblank = QZ_NS::QJL_TCBMgrCreate(4, frame->hblankMem);
  }
  static void Heaps() {
    OS_InitArena();
    PortArena_Init();
    QZ_NS::QJL_MemInit(QZ_NS::HEAP_SETUP_QVT, 2, QZ_NS::HEAP_ID_COUNT, 0);
    QZ_NS::QJL_HeapDTCMInit(8192);
    QZ_NS::QJL_HeapCreateChild(1, 7, 0x27000);
  }
  // The members as the folder's one archive, "a/0/0/0", archive 0.
  static void OneArchive(const std::vector<romfix::Bytes> &members) {
    static const char *const paths[] = {"a/0/0/0"};
    std::filesystem::create_directories("a/0/0");
    ASSERT_TRUE(romfix::WriteFile(paths[0], romfix::Varc(members)));
    QZ_NS::QJL_ArcSysInit(paths, 1);
  }
  std::optional<TempWorkDir> dir_;
};

} // namespace m2test
