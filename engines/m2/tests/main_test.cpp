// Start-up in the engine's order, the frame's task managers and callback,
// and assertions before and after the game's callback.
#include "m2_test.h"
#include "host/ovl.h"
#include "os/os_arena.h"
#include "m2/assert.h"
#include "m2/proc.h"
#include "m2/services.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class StartUp : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
  }
};

void Nothing(QJL_TCB *, void *) {}
void NoCallback(void *) {}

TEST_F(StartUp, BuildsTheHeapsOfTheSetupTable) {
  // This heap gets twice its table size, with up to 256 bytes of slack. Heap 7 likewise: 2 *
  // 0x27000 - 256 is 0x4DF00. Heap 9 is not doubled and stays between 0x7D00 and 0x7E00.
  EXPECT_GE(QJL_HeapGetSize(1), 2 * HEAP_SETUP_QVT[1].size - 256);
  EXPECT_GE(QJL_HeapGetSize(7), 2u * 0x27000 - 256);
  EXPECT_GE(QJL_HeapGetSize(9), 0x7E00u - 256);
  EXPECT_LE(QJL_HeapGetSize(9), 0x7E00u);
  EXPECT_EQ(QJL_HeapGetParentBase(9), nullptr);
  u8 *d = (u8 *)QJL_HeapDTCMAllocate(64), *dtcm = (u8 *)PortArena_Dtcm();
  EXPECT_TRUE(d >= dtcm && d < dtcm + 0x4000);
  EXPECT_STREQ(QJL_ArcSysGetResourcePath(0), "a/0/0/0");
  // The archive number's three decimal digits become the folders, and 307 is the last number with
  // a path.
  EXPECT_STREQ(QJL_ArcSysGetResourcePath(307), "a/3/0/7");
  EXPECT_EQ(QJL_ArcSysGetResourcePath(308), nullptr);
}

TEST_F(StartUp, TheFrameManagersAndTheCustomCallback) {
  EXPECT_EQ(QJL_VBlankUpdate(), 1u);
  EXPECT_EQ(QJL_VBlankUpdate(), 2u);
  // The sixteen tasks fill the vertical blank manager, so the next add returns null; the
  // horizontal one is full after four.
  for (int i = 0; i < 16; i++) ASSERT_NE(QJL_VBlankTCBAdd(Nothing, nullptr, (u32)i), nullptr);
  EXPECT_EQ(QJL_VBlankTCBAdd(Nothing, nullptr, 0), nullptr);
  for (int i = 0; i < 4; i++) ASSERT_NE(QJL_HBlankTCBAdd(Nothing, nullptr, 0), nullptr);
  EXPECT_EQ(QJL_HBlankTCBAdd(Nothing, nullptr, 0), nullptr);
  EXPECT_TRUE(QJL_VBlankSetCallback(NoCallback, nullptr));
  // A callback already in place is not replaced, even by the same function with another argument.
  // It must be reset before a new one is accepted.
  EXPECT_FALSE(QJL_VBlankSetCallback(NoCallback, (void *)1));
  QJL_VBlankResetCallback();
  EXPECT_TRUE(QJL_VBlankSetCallback(NoCallback, nullptr));
  EXPECT_TRUE(QJL_SndIsVolumeControlCallbackSet());
}

TEST_F(StartUp, TheGameLoadsItsOverlaysAndQueuesTheStartMenu) {
  // The personal data's archives and the species names stay open from start-up.
  for (const char *a : {"a/0/1/6", "a/3/0/2", "a/0/0/2"}) UseKitArchive(a);
  GameInit();
  EXPECT_TRUE(PortOvl_IsLoaded(12));
  EXPECT_TRUE(PortOvl_IsLoaded(27));
  EXPECT_TRUE(QJL_HeapStatusCheck(12));
  EXPECT_TRUE(QJL_HeapStatusCheck(8));
  EXPECT_EQ(GCTX_ProcMgrUpdate(), 1);
  // A second 1 means the process is still running after its first update.
  EXPECT_EQ(GCTX_ProcMgrUpdate(), 1);  // the start menu runs on
  EXPECT_EQ(std::filesystem::file_size("save.bin"), 524288u);
}

// The two handlers add different amounts so the total tells which ran: 1 for the last one set, 100
// for the replaced one, 101 for both.
int gFails;
void CountFail(const char *, int, const char *) { gFails++; }
void CountOther(const char *, int, const char *) { gFails += 100; }

TEST_F(StartUp, AssertionsDoNothingUntilACallbackAndTheLastCallbackWins) {
  gFails = 0;
  // No callback is set yet, so this failure must return quietly and leave the count at 0.
  QJL_DebugAssertFail("x.c", 1, "early");
  QJL_DebugSetAssertFailCallback(CountOther);
  QJL_DebugSetAssertFailCallback(CountFail);
  QJL_DebugAssertFailEx("x.c", 2, "late");
  EXPECT_EQ(gFails, 1);
}

} // namespace
