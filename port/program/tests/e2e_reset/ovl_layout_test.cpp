// The overlay regions of a program made with port_overlays: the built-in
// table of engine M1's copy and the pointer sets of an engine M2 copy
// describe where each fake overlay's data lies, and loading, unloading and
// the battle test work over them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fake_reset.h"
#include "host/ovl.h"
#include "host/qzgame.h"
#include "testsupport/capture.h"
#include "testsupport/text_shape.h"

namespace {

// The switches are read once, at the first overlay call.
__attribute__((constructor)) void Switches() {
  // The last argument overwrites a value inherited from the shell, so the log lines, poison and
  // checks the tests match don't depend on the caller's environment.
  setenv("QZPORT_OVL_LOG", "1", 1);
  setenv("QZPORT_OVL_POISON", "1", 1);
  setenv("QZPORT_OVL_CHECK", "1", 1);
}

// Takes a plain function pointer, so a lambda passed here can't capture anything: the tests reach
// only globals and statics inside it.
std::string Stderr(void (*f)()) {
  CaptureStderr();
  f();
  return CapturedStderr();
}

// The overlay state belongs to the process, so every test starts on the kmv row and ends with
// nothing loaded and no battle. The fixture itself does not put overlay data back; a test that
// needs a known value writes it or loads the overlay first.
class Overlays : public testing::Test {
protected:
  void Use(const qzgame *row) {
    PORT_Game = row;
    PortOvl_SetGame(row);
  }
  void SetUp() override { Use(&kmv::qzgame); }
  void TearDown() override { PortOvl_Reset(); }
};

TEST_F(Overlays, TheBuiltInTableNamesEachOverlaysDataAndTheRomsRows) {
  ASSERT_EQ(PortOvl_Count(), 2u);
  EXPECT_EQ(PortOvl_Owner(&kmv::gOvl0Data), 0);
  EXPECT_EQ(PortOvl_Owner(&kmv::gOvl0Bss[3]), 0);
  EXPECT_EQ(PortOvl_Owner(&kmv::gOvl1Data[1]), 1);
  EXPECT_EQ(PortOvl_Owner(&kmv::gOvl1Bss[0]), 1);
  EXPECT_EQ(PortOvl_Owner(&kav::gOvl1Data[0]), -1) << "another copy's overlay";
  // gResetData is ordinary program data, so no overlay owns it even though it belongs to the
  // current copy.
  EXPECT_EQ(PortOvl_Owner(&kmv::gResetData), -1);
  FS_OverlayInfo info;
  ASSERT_EQ(FS_LoadOverlayInfo(&info, 0, 1), 1);
  EXPECT_EQ(info.id, 1u);
  EXPECT_EQ(info.fileId, 1u);
  EXPECT_NE(info.address, nullptr) << "the load address comes from the ROM image";
  // Two overlays have ids 0 and 1, so id 2 is the first one past the table; target 1 is the other
  // processor, which has no rows.
  EXPECT_EQ(FS_LoadOverlayInfo(&info, 1, 1), 0);
  EXPECT_EQ(FS_LoadOverlayInfo(&info, 0, 2), 0);
}

// The first pass loads an unloaded overlay, the second loads it while it is still in, which adds
// "(again)" to both log lines. Both passes must restore the contents.
TEST_F(Overlays, ALoadRestoresTheDataAndZeroesTheBssEachTime) {
  for (int pass = 0; pass < 2; pass++) {
    kmv::gOvl1Data[0] = 99;
    // One int set to 5 has a single nonzero byte, hence "1 were dirty" out of the 16 bytes of the
    // four ints.
    kmv::gOvl1Bss[2] = 5;
    std::string err = Stderr([] { EXPECT_EQ(FS_LoadOverlay(0, 1), 1); });
    EXPECT_EQ(kmv::gOvl1Data[0], 11);
    EXPECT_EQ(kmv::gOvl1Data[1], 12);
    EXPECT_EQ(kmv::gOvl1Bss[2], 0);
    std::string again = pass ? " (again)" : "";
    // The data length runs to the next overlay's start, alignment included.
    EXPECT_TRUE(HasShape(err, "ovl-check: ov001" + again + " data # bytes (# were dirty) bss 16 bytes (1 were dirty): ok"))
        << err;
    EXPECT_TRUE(HasShape(err, "ovl: [f0 t#] load ov001" + again + " (data #, bss 16 bytes)")) << err;
  }
  EXPECT_TRUE(PortOvl_IsLoaded(1));
  // Id 600 lies above QZOV_MAX (512), so the query must answer false for ids that no table can
  // hold.
  EXPECT_FALSE(PortOvl_IsLoaded(600));
}

TEST_F(Overlays, AnUnloadedOverlayReadsPoisonUntilItsNextLoad) {
  FS_LoadOverlay(0, 0);
  std::string err = Stderr([] { EXPECT_EQ(FS_UnloadOverlay(0, 0), 1); });
  EXPECT_NE(err.find("unload ov000\n"), std::string::npos) << err;
  u32 poison;
  // Four bytes of 0xA5 read as 0xA5A5A5A5 in either byte order; the unload leaves this in
  // initialised and zeroed data alike.
  std::memset(&poison, 0xA5, 4);
  EXPECT_EQ((u32)kmv::gOvl0Data, poison);
  EXPECT_EQ((u32)kmv::gOvl0Bss[0], poison);
  // Unloading twice is allowed and only noted in the log.
  err = Stderr([] { FS_UnloadOverlay(0, 0); });
  EXPECT_NE(err.find("unload ov000 (wasn't loaded)"), std::string::npos) << err;
  FS_LoadOverlay(0, 0);
  EXPECT_EQ(kmv::gOvl0Data, 10);
  EXPECT_EQ(kmv::gOvl0Bss[0], 0);
}

// An unknown id or target makes a load return 0 with a log line, while an unload returns 0
// silently; the exact comparison with an empty text holds that difference.
TEST_F(Overlays, UnknownOverlaysAndOtherProcessorsHaveNone) {
  std::string err = Stderr([] {
    EXPECT_EQ(FS_LoadOverlay(0, 2), 0);
    EXPECT_EQ(FS_LoadOverlay(1, 0), 0);
  });
  EXPECT_NE(err.find("ovl: FS_LoadOverlay(0, 2): no such overlay\n"), std::string::npos) << err;
  EXPECT_NE(err.find("ovl: FS_LoadOverlay(1, 0): no such overlay\n"), std::string::npos) << err;
  err = Stderr([] {
    EXPECT_EQ(FS_UnloadOverlay(0, 7), 0);
    EXPECT_EQ(FS_UnloadOverlay(2, 0), 0);
  });
  EXPECT_EQ(err, "");
}

// Sinit was registered with an address inside gOvl1Data, StraySinit with one outside every
// overlay. Starting overlay 1 therefore runs only the first, and starting overlay 0 runs neither.
TEST_F(Overlays, OnlyTheOverlaysOwnInitialisersRun) {
  int before = kmv::gSinitRuns;
  FS_OverlayInfo info;
  ASSERT_EQ(FS_LoadOverlayInfo(&info, 0, 1), 1);
  FS_StartOverlay(&info);
  EXPECT_EQ(kmv::gSinitRuns, before + 1);
  FS_LoadOverlayInfo(&info, 0, 0);
  FS_StartOverlay(&info);
  EXPECT_EQ(kmv::gSinitRuns, before + 1);
  EXPECT_EQ(kmv::gStraySinitRuns, 0);
}

// Row: battleOvl 1, battle range 0..0, both non-battle ids 0.
TEST_F(Overlays, OverlayZeroAsTheNonBattleIdCountsAsOverlayZero) {
  EXPECT_EQ(PortOvl_BattleIn(), 0);
  FS_LoadOverlay(0, 1);
  EXPECT_EQ(PortOvl_BattleIn(), 1);
  FS_LoadOverlay(0, 0);
  EXPECT_EQ(PortOvl_BattleIn(), 0);
  PortOvl_SetEncounter(1);
  EXPECT_EQ(PortOvl_BattleIn(), 0) << "a non-battle overlay wins over the encounter";
  FS_UnloadOverlay(0, 0);
  FS_UnloadOverlay(0, 1);
  // With both overlays out, the encounter set above decides alone, until the idle flag turns the
  // answer back to 0.
  EXPECT_EQ(PortOvl_BattleIn(), 1);
  std::string err = Stderr([] { PortOvl_SetBattleIdle(1); });
  EXPECT_NE(err.find("battle command menu up"), std::string::npos) << err;
  EXPECT_EQ(PortOvl_BattleIn(), 0);
  char list[16];
  FS_LoadOverlay(0, 1);
  FS_LoadOverlay(0, 0);
  PortOvl_LoadedList(list, sizeof list);
  EXPECT_STREQ(list, "0,1");
  // With room 9, "0" goes in because 0 + 8 < 9, but "1" does not because 1 + 8 is not below 9.
  // With 16 both fit, in ascending order although 1 was loaded first.
  PortOvl_LoadedList(list, 9);
  EXPECT_STREQ(list, "0") << "an id is added only while the text plus 8 is shorter than the room";
}

TEST_F(Overlays, AnEngineM2RowBuildsItsTableFromItsPointerSets) {
  Use(&kav::qzgame);
  ASSERT_EQ(PortOvl_Count(), 2u);
  EXPECT_EQ(PortOvl_Owner(&kav::gOvl1Data[1]), 1);
  EXPECT_EQ(PortOvl_Owner(&kmv::gOvl1Data[1]), -1);
  kav::gOvl1Data[1] = 0;
  FS_LoadOverlay(0, 1);
  EXPECT_EQ(kav::gOvl1Data[1], 12);
  // A fill written while another edition is current keeps this copy in step.
  Use(&kmv::qzgame);
  kav::gOvl0Data = 55;
  // Keep has to find the kav copy's pristine data while kmv is current. The live value is zeroed
  // afterwards, so 55 can only come from that pristine data.
  PortOvl_Keep(&kav::gOvl0Data, sizeof kav::gOvl0Data);
  Use(&kav::qzgame);
  kav::gOvl0Data = 0;
  FS_LoadOverlay(0, 0);
  EXPECT_EQ(kav::gOvl0Data, 55);
}

// The host's fixed tables never drop what does not fit: the start stops
// with a line that names the table.
TEST_F(Overlays, ATableTooSmallForTheProgramStopsTheStart) {
  // 512 + 88 makes 600 overlays. EXPECT_EXIT runs its statement in a child process, so the exit
  // and the changed tables never reach the other tests.
  static u32 count = QZOV_MAX + 88;
  static qzgame big = {"KXZZ", nullptr, nullptr, 0, nullptr, &count, nullptr, nullptr, nullptr,
                       0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
  EXPECT_EXIT(PortOvl_SetGame(&big), testing::ExitedWithCode(1),
              "ovl: the table of overlays is full \\(512\\): the start stops\n$");
  static u32 none = 0;
  static u8 byte;
  static u8 *const starts[1] = {&byte};
  // Nine rows at distinct addresses against eight places; the exit with 0 after the loop makes the
  // test fail if nothing stopped it.
  static qzgame rows[9];
  for (qzgame &r : rows) r = {"KXZY", nullptr, nullptr, 0, nullptr, &none, nullptr, starts, starts,
                              0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
  EXPECT_EXIT(
      {
        for (const qzgame &r : rows) PortOvl_SetGame(&r);
        std::exit(0);
      },
      testing::ExitedWithCode(1), "ovl: the table of editions' overlay tables is full \\(8\\): the start stops\n$");
  // The loop goes far past 128 because static constructors have already taken some places. The
  // leading ^ demands that no other output comes before the message.
  EXPECT_EXIT(
      {
        static int anchor;
        for (int i = 0; i < 1000; i++) PortOvl_RegisterSinit(+[] {}, &anchor);
        std::exit(0);
      },
      testing::ExitedWithCode(1), "^ovl: the table of static initialisers is full \\(128\\): the start stops\n$");
}

} // namespace
