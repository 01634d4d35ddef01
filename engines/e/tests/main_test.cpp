// The main loop's own operations: the play-time clock's conversion, the
// queue of main applications, the locks and the file reads into a buffer.
#include <filesystem>
#include <string>
#include <vector>

#include "e_test.h"
#include "testsupport/capture.h"
#include "e/main.h"
#include "e/overlay_manager.h"
#include "e/system.h"

using namespace QZ_NS;

namespace e_main_test {

using Main = etest::HeapTest;

TEST_F(Main, TicksBecomeWholeSecondsOfTheTimersClock) {
  const struct {
    // The cases pin the length of a second to a fraction: more than 523656 ticks, yet at most
    // 523656.5, since two seconds fit into 1047313. Dividing by a whole 523657 would give 1 there.
    // Part seconds are dropped.
    u64 ticks, seconds;
  } kCases[] = {{0, 0}, {523656, 0}, {523657, 1}, {1047313, 2}, {523657ull * 3600, 3600}};
  for (const auto &c : kCases) EXPECT_EQ(sub_02025504(c.ticks), c.seconds) << c.ticks;
}

// Serves as init, main and exit alike; returning TRUE at once ends each phase in a single run.
BOOL Done(OverlayManager *, u32 *) { return TRUE; }
OverlayManagerTemplate sFirst = {Done, Done, Done, -1}, sSecond = {Done, Done, Done, -1};

TEST_F(Main, ASecondRegistrationBeforeAPassKeepsTheSecond) {
  Main_ResetOverlayManager();
  RegisterMainOverlay(12, &sFirst);
  RegisterMainOverlay(13, &sSecond);
  // Registering only notes what is to run next, so the second call replaces both the template and
  // the overlay number of the first.
  EXPECT_EQ(gMainLoop.pendingTemplate, &sSecond);
  EXPECT_EQ(gMainLoop.pendingOverlay, 13);
  Main_RunOverlayManager();  // loads 13, runs init
  EXPECT_EQ(gMainLoop.loadedOverlay, 13);
  EXPECT_TRUE(PortOvl_IsLoaded(13));
  EXPECT_EQ(gMainLoop.pendingTemplate, nullptr);
  // Runs main, which is done at once, so the next call is the one for exit.
  Main_RunOverlayManager();
  Main_RunOverlayManager();  // exit: the manager goes, the overlay unloads
  EXPECT_EQ(gMainLoop.manager, nullptr);
  EXPECT_FALSE(PortOvl_IsLoaded(13));
}

TEST_F(Main, TheLockBitsSetAndClearIndependently) {
  sub_0201A728(8);
  sub_0201A728(1);
  sub_0201A738(8);
  // 8 and 1 make 9, and clearing 8 leaves 1. The sleep locks below are a separate mask: 4 and 1
  // make 5, less 1 is 4.
  EXPECT_EQ(gSystem.softResetDisableFlags, 1);
  Sys_SetSleepDisableFlag(4);
  Sys_SetSleepDisableFlag(1);
  Sys_ClearSleepDisableFlag(1);
  EXPECT_EQ(gSystem.sleepDisableFlags, 4);
}

// A file longer than the caller's buffer reads nothing; one that fits is read
// whole, as into a block of the heap.
TEST_F(Main, AFileReadIntoABufferMustFitIt) {
  std::filesystem::create_directories("a/0/0");
  std::filesystem::copy_file(etest::Kit("/game/KXFE/a/0/0/0"), "a/0/0/0");
  const u32 size = (u32)std::filesystem::file_size("a/0/0/0");
  // Makes sure the 64-byte buffer really is too small for the file.
  ASSERT_GT(size, 64u);
  // The 0xAA filling shows up any byte written by the refused read.
  std::vector<u8> small(64, 0xAA), big(size + 8, 0xAA);
  void *slot = small.data();
  CaptureStderr();
  EXPECT_FALSE(sub_0201A3F8("a/0/0/0", &slot, 64));
  EXPECT_EQ(CapturedStderr(), "qzport: vaz: a/0/0/0: " + std::to_string(size) + " bytes, the buffer holds 64: not read\n");
  EXPECT_EQ(small, std::vector<u8>(64, 0xAA));
  slot = big.data();
  EXPECT_TRUE(sub_0201A3F8("a/0/0/0", &slot, (u32)big.size()));
  u8 *block = static_cast<u8 *>(Sys_AllocAndReadFile(0, "a/0/0/0"));
  ASSERT_NE(block, nullptr);
  // The buffer is eight bytes longer than the file, so only the first size bytes are compared.
  EXPECT_EQ(std::vector<u8>(block, block + size), std::vector<u8>(big.begin(), big.begin() + size));
  Heap_Free(block);
  // A file that isn't there gives null instead of a block.
  EXPECT_EQ(Sys_AllocAndReadFile(0, "a/0/0/9"), nullptr);
}

TEST_F(Main, TheSaveMarkerStandsWhileASaveIsWritten) {
  EXPECT_FALSE(sub_0201A79C());
  sub_0201A748(0);
  EXPECT_TRUE(sub_0201A79C());
  sub_0201A774();
  EXPECT_FALSE(sub_0201A79C());
  EXPECT_EQ(gSystem.saveMarker, nullptr);
}

void Count(void *arg) { ++*static_cast<int *>(arg); }

TEST_F(Main, OneHorizontalBlankCallbackAtATime) {
  // The two counters are told apart by address: hBlankArg shows whose registration stands.
  int a = 0, b = 0;
  EXPECT_TRUE(Main_SetHBlankIntrCB(Count, &a));
  EXPECT_FALSE(Main_SetHBlankIntrCB(Count, &b));  // one is installed
  EXPECT_EQ(gSystem.hBlankArg, &a);
  // A null callback is accepted while one is installed and frees the place, so the next
  // registration succeeds.
  EXPECT_TRUE(Main_SetHBlankIntrCB(nullptr, nullptr));
  EXPECT_EQ(gSystem.hBlankCallback, nullptr);
  EXPECT_TRUE(Main_SetHBlankIntrCB(Count, &b));
  // Turning the interrupt off also drops the callback.
  HBlankInterruptDisable();
  EXPECT_EQ(gSystem.hBlankCallback, nullptr);
  Main_SetVBlankIntrCB(Count, &a);
  EXPECT_EQ(gSystem.vBlankArg, &a);
}

} // namespace e_main_test
