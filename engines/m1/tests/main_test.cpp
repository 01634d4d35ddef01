// Start-up in the engine's order over the kit's tables, the frame's task
// managers and callback slot, the linear congruential generator and its
// pin, the game's start, raw archive reads, and the copy's own SDK calls.
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hw/sim_hw.h"
#include "math/math_digest.h"
#include "testsupport/capture.h"
#include "testsupport/temp_folder.h"
#include "m1_test.h"
#include "m1/arc.h"
#include "m1/proc.h"
#include "m1/sdk_copies.h"
#include "m1/services.h"
#include "m1/boot_continue.h"
#include "m1/key.h"
#include "m1/start_menu.h"
#include "m1/ui.h"
#include "m1/tcb.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace {

// A working folder holding the kit's game tree.
class InGameFolder : public M1Test {
 protected:
  // M1Test has already put header.bin in its own folder. A second, empty folder is entered here
  // because the recursive copy of the whole tree holds that file too and, with no overwrite
  // option, would fail on it.
  void SetUp() override {
    M1Test::SetUp();
    PortOvl_Reset();
    dir_.emplace("qzm1");
    std::filesystem::copy(m1test::Kit("/game/KXAO"), ".", std::filesystem::copy_options::recursive);
  }
  // Its folder first, then the case's: the machine's threads (the card's
  // task among them, started by the start-up) end before the next case.
  void TearDown() override {
    // The two folders are nested, so they are left in reverse order. The base's tear-down then
    // resets its own member.
    dir_.reset();
    M1Test::TearDown();
  }
  // This hides M1Test's member of the same name. Both folders live at once, and a plain `dir_` in
  // these classes means the inner one.
  std::optional<TempWorkDir> dir_;
};

// Runs the first two start-up steps, SystemInit and then QJLAppInit. GameInit is left to the cases
// that need the game itself, so the others see the managers and heaps before any process is
// queued.
class StartUp : public InGameFolder {
 protected:
  void SetUp() override {
    InGameFolder::SetUp();
    SystemInit();
    QJLAppInit();
  }
};

// Empty tasks and callbacks: the cases test only whether a slot accepts them.
void Nothing(QJL_TCB *, void *) {}
void NoCallback(void *) {}

TEST_F(StartUp, BuildsTheHeapsOfTheTableTheChildrenAndTheFastHeap) {
  // A root heap must give at least twice its table size, less at most 256 bytes of overhead. The
  // child heaps below are bounded on both sides instead.
  EXPECT_GE(QJL_HeapGetSize(0), 2 * main_HEAP_SETUP_QVT[0].size - 256);
  EXPECT_GE(QJL_HeapGetSize(1), 2 * main_HEAP_SETUP_QVT[1].size - 256);
  EXPECT_GE(QJL_HeapGetSize(7), 0x4A000u - 256);
  EXPECT_LE(QJL_HeapGetSize(7), 0x4A000u);
  EXPECT_EQ(QJL_HeapGetParentBase(7), QJL_HeapGetBase(1));
  EXPECT_GE(QJL_HeapGetSize(9), 0x7E00u - 256);
  EXPECT_LE(QJL_HeapGetSize(9), 0x7E00u);
  EXPECT_EQ(QJL_HeapGetParentBase(9), nullptr);
  u8 *d = (u8 *)QJL_HeapDTCMAllocate(64), *dtcm = (u8 *)PortArena_Dtcm();
  EXPECT_TRUE(d >= dtcm && d < dtcm + 0x3000);
  // The archive number's three decimal digits become the path, so 234 gives a/2/3/4.
  EXPECT_STREQ(QJL_ArcSysGetResourcePath(0), "a/0/0/0");
  EXPECT_STREQ(QJL_ArcSysGetResourcePath(234), "a/2/3/4");
  // The application record's blocks carry the unit's name from the ROM.
  EXPECT_STREQ(QJL_HeapGetBlockDebugInfoPtr(sWork), "main.c");
}

TEST_F(StartUp, TheFrameManagersAndTheCallbackSlot) {
  // The count starts at 1 on the first update after start-up, so no update may come before this
  // loop.
  for (u32 n = 1; n <= 5; n++) EXPECT_EQ(QJL_VBlankUpdate(), n);
  // The V-blank manager has 16 places and the H-blank manager 4. One task more gives null instead
  // of replacing an older one.
  for (int i = 0; i < 16; i++) ASSERT_NE(QJL_VBlankTCBAdd(Nothing, nullptr, (u32)i), nullptr);
  EXPECT_EQ(QJL_VBlankTCBAdd(Nothing, nullptr, 0), nullptr);
  EXPECT_EQ(QJL_VBlankGetTCBMgr(), sWork->vblank);
  for (int i = 0; i < 4; i++) ASSERT_NE(QJL_HBlankTCBAdd(Nothing, nullptr, 0), nullptr);
  EXPECT_EQ(QJL_HBlankTCBAdd(Nothing, nullptr, 0), nullptr);
  // The slot holds one callback. While it is taken a second set returns FALSE, even for the same
  // function, until the reset frees it.
  EXPECT_TRUE(QJL_VBlankSetCallback(NoCallback, nullptr));
  EXPECT_FALSE(QJL_VBlankSetCallback(NoCallback, (void *)1));
  QJL_VBlankResetCallback();
  EXPECT_TRUE(QJL_VBlankSetCallback(NoCallback, nullptr));
  EXPECT_TRUE(QJL_SndIsVolumeControlCallbackSet());
}

TEST(M1Random, TheGeneratorStepAndItsScaling) {
  MATHRandContext32 c = {1, 0x5D588B656C078965ull, 0x269EC3};
  // With x = 1 the step gives 0x5D588B656C2E2828. A limit of 0 returns the upper half, 0x5D588B65.
  // A limit of 1000 multiplies that half by 1000 and keeps the bits above 32, giving 364, so a
  // result is always below its limit.
  u64 x = 1ull * 0x5D588B656C078965ull + 0x269EC3;
  EXPECT_EQ(MATH_Rand32(&c, 0), (u32)(x >> 32));
  EXPECT_EQ(c.x, x);
  MATHRandContext32 d = {1, 0x5D588B656C078965ull, 0x269EC3};
  EXPECT_EQ(MATH_Rand32(&d, 1000), (u32)(((u64)1000 * (u32)(x >> 32)) >> 32));
}

TEST_F(InGameFolder, ThePinDoesNothingBeforeStartUpThenRepeatsTheSequence) {
  // The pin must check for the record before using it, since nothing has made one at this point.
  PortGame_PinLC();  // no application record yet
  EXPECT_EQ(sWork, nullptr);
  SystemInit();
  QJLAppInit();
  u32 first[8], second[8];
  PortGame_PinLC();
  for (u32 &v : first) v = QJL_RandomLC(0);
  PortGame_PinLC();
  for (u32 &v : second) v = QJL_RandomLC(0);
  EXPECT_EQ(std::memcmp(first, second, sizeof first), 0);
  for (int i = 0; i < 20; i++) {
    // A limit of 1 leaves 0 as the only result. QJL_RandomLCAlt must also give 0 for a limit of 0,
    // where MATH_Rand32 would return all 32 bits.
    EXPECT_EQ(QJL_RandomLC(1), 0u);
    EXPECT_EQ(QJL_RandomLCAlt(0), 0u);
    EXPECT_LT(QJL_RandomLC(6), 6u);
  }
}

TEST_F(StartUp, TheGameLoadsOverlaysTenAndElevenQueuesTheBootAndMakesTheSave) {
  GameInit();
  EXPECT_TRUE(PortOvl_IsLoaded(10));
  EXPECT_TRUE(PortOvl_IsLoaded(11));
  // The net layer's boot heap and its error heap, in heap 1.
  EXPECT_EQ(QJL_HeapGetParentBase(12), QJL_HeapGetBase(1));
  EXPECT_EQ(QJL_HeapGetParentBase(8), QJL_HeapGetBase(1));
  ASSERT_NE(sContextProcMgr->current, nullptr);
  EXPECT_EQ(sContextProcMgr->current->funcs->main, PortBootTick);
  EXPECT_EQ(sContextProcMgr->current->ovl, -1);
  EXPECT_EQ(GCTX_ProcMgrUpdate(), 1);
  EXPECT_EQ(GCTX_ProcMgrUpdate(), 1);  // the boot step runs on
  EXPECT_EQ(std::filesystem::file_size("save.bin"), 524288u);
}

// Without the skip request the boot step runs the boot sequence: the boot
// screens, the demo's three parts and the title, which waits; the start-up
// handed the key table to the keypad.
TEST_F(StartUp, TheBootRunsTheBootScreensTheDemosThreePartsAndTheTitle) {
  GameInit();
  EXPECT_EQ(QJL_HIDGetKeypadManager(GCTX_HIDGetInstance())->rules, boot_continue_sKeyTable);
  std::vector<std::pair<const PROC_FUNCTIONS *, s32>> seen;
  std::vector<u16> parts;
  // Forty passes bound the run, as the title waits and would never end it. Each pass looks at the
  // innermost child, the process actually on screen.
  for (int i = 0; i < 40; i++) {
    GCTX_ProcMgrUpdate();
    const QJL_Proc *p = sContextProcMgr->current;
    while (p && p->child) p = p->child;
    if (!p || p->funcs->main == PortBootTick) continue;
    // A process is noted once, when its table differs from the last one noted. The demo's three
    // parts share one table, so they are told apart by the part number in their parameter.
    if (seen.empty() || seen.back().first != p->funcs || p->funcs == &DEMO_PROC_FUNCTIONS) {
      if (p->funcs == &DEMO_PROC_FUNCTIONS) {
        if (!parts.empty() && parts.back() == ((const BootDemoParam *)p->param)->part) continue;
        parts.push_back(((const BootDemoParam *)p->param)->part);
      }
      seen.push_back({p->funcs, p->ovl});
    }
  }
  const std::vector<std::pair<const PROC_FUNCTIONS *, s32>> want = {
      {&BOOT_SCREENS_PROC_FUNCTIONS, 88}, {&DEMO_PROC_FUNCTIONS, 179}, {&DEMO_PROC_FUNCTIONS, 179},
      {&DEMO_PROC_FUNCTIONS, 179},        {&TITLE_PROC_FUNCTIONS, 88}};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(parts, (std::vector<u16>{0, 1, 2}));
  EXPECT_EQ(start_menu_sBootParam, 1u) << "the first logo only once";
}

// A skip of the demo's first part goes to the title; a skip of the second
// still shows the third.
TEST_F(StartUp, OnlyTheFirstDemoPartsSkipCutsTheDemoShort) {
  GameInit();
  // The event step is called directly, without a process manager, so the case itself writes the
  // skip that the demo would report.
  int seq = 1;
  StartMenuEventTick(nullptr, &seq, nullptr, nullptr);  // part 0
  start_menu_sDemoParam.skip = 1;
  StartMenuEventTick(nullptr, &seq, nullptr, nullptr);
  EXPECT_EQ(seq, 4) << "the title next";
  // The skip from the first run must not carry over: were it still set at the second tick, seq
  // would be 4 here, not 3.
  seq = 1;
  StartMenuEventTick(nullptr, &seq, nullptr, nullptr);  // part 0
  StartMenuEventTick(nullptr, &seq, nullptr, nullptr);  // part 1
  EXPECT_EQ(seq, 3);
  start_menu_sDemoParam.skip = 1;  // the second part skipped
  StartMenuEventTick(nullptr, &seq, nullptr, nullptr);
  EXPECT_EQ(seq, 4);
  EXPECT_EQ(start_menu_sDemoParam.part, 2u) << "the third part still comes";
  EXPECT_EQ(start_menu_sDemoParam.skip, 0u);
}

TEST_F(StartUp, TheUrlTextEncodesAndDecodesInItsSixtyFourCharacters) {
  char text[16] = {};
  const u8 abc[] = {'a', 'b', 'c'};
  // A null buffer asks only for the length needed; a buffer that is too short gives -1.
  EXPECT_EQ(UrlBase64_Encode(abc, 3, nullptr, 0), 4);
  EXPECT_EQ(UrlBase64_Encode(abc, 3, text, 3), -1);
  ASSERT_EQ(UrlBase64_Encode(abc, 3, text, sizeof text), 4);
  EXPECT_EQ(std::string(text, 4), "YWJj");
  ASSERT_EQ(UrlBase64_Encode(abc, 1, text, sizeof text), 4);
  EXPECT_EQ(std::string(text, 4), "YQ**");
  // The bits of FB FF split into 62, 63 and 60, which cover the two characters that differ from
  // ordinary Base64: '.' for 62 and '-' for 63. 60 is '8', and '*' pads the fourth place.
  const u8 high[] = {0xFB, 0xFF};
  ASSERT_EQ(UrlBase64_Encode(high, 2, text, sizeof text), 4);
  EXPECT_EQ(std::string(text, 4), ".-8*");
  u8 out[8] = {};
  EXPECT_EQ(UrlBase64_Decode("YWJj", 4, nullptr, 0), 3);
  ASSERT_EQ(UrlBase64_Decode("YWJj", 4, out, sizeof out), 3);
  EXPECT_EQ(std::string((const char *)out, 3), "abc");
  ASSERT_EQ(UrlBase64_Decode("YQ**", 4, out, sizeof out), 1);
  EXPECT_EQ(out[0], 'a');
  ASSERT_EQ(UrlBase64_Decode(".-8*", 4, out, sizeof out), 2);
  EXPECT_EQ(out[0] * 256 + out[1], 0xFBFF);
  // Five characters are not a whole number of groups of four, and three decoded bytes do not fit
  // in two: both give -1.
  EXPECT_EQ(UrlBase64_Decode("YWJjY", 5, out, sizeof out), -1);
  EXPECT_EQ(UrlBase64_Decode("YWJj", 4, out, 2), -1);
}

TEST_F(StartUp, RawReadsTakeTheWholeFileOrARangeAndAMissingArchiveGivesNoBlock) {
  std::string path = QJL_ArcSysGetResourcePath(1);
  u32 length = (u32)std::filesystem::file_size(path);
  u8 *whole = (u8 *)QJL_ArcSysReadRawResource(1, 0, 0, 0);
  ASSERT_NE(whole, nullptr);
  // The last two arguments are offset and length; a length of 0 above took the whole file.
  u8 *part = (u8 *)QJL_ArcSysReadRawResource(1, 0, 4, 8);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(std::memcmp(part, whole + 4, 8), 0);
  // The expanded heap's block starts 32 bytes before the pointer handed out. Its size is the file
  // length plus 32, rounded up to a multiple of 4: a length of 10 would give 44.
  EXPECT_EQ(QVS_FndGetSizeForMBlockExpHeap((u8 *)whole - 32), ((length + 32 + 3) & ~3u));
  QJL_HeapFree(part);
  QJL_HeapFree(whole);
  // Counted after both frees, so a block left behind by the failed read would show.
  u16 blocks = QJL_HeapGetAllocationCount(0);
  std::filesystem::remove(QJL_ArcSysGetResourcePath(5));
  CaptureStderr();
  EXPECT_EQ(QJL_ArcSysReadRawResource(5, 0, 0, 0), nullptr);
  EXPECT_NE(CapturedStderr().find("qzport: archive 5 (a/0/0/5): the file does not open"), std::string::npos);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks);
}

TEST(M1SdkCopies, PriorityBitDigestAndIrq) {
  EXPECT_EQ(kmv::OS_EnableIrq(), 1);
  // Only bit 15 may change: 0x1234 becomes 0x9234 and then returns, with the other bits kept.
  SIM_Write<u16>(s_ioreg9, 0x204, 0x1234);
  kmv::MI_SetMainMemoryPriority(1);
  EXPECT_EQ(SIM_Read<u16>(s_ioreg9, 0x204), 0x9234);
  kmv::MI_SetMainMemoryPriority(0);
  EXPECT_EQ(SIM_Read<u16>(s_ioreg9, 0x204), 0x1234);
  // The digest library writes nothing: the caller's buffer reads zero.
  MATH_MD5Context ctx;
  u8 digest[16];
  // Filled with a value other than zero, so the zeros compared below cannot be left over from
  // before the calls.
  std::memset(digest, 0xAB, sizeof digest);
  kmv::MATH_MD5Init(&ctx);
  kmv::MATH_MD5Update(&ctx, "abc", 3);
  kmv::MATH_MD5GetHash(&ctx, digest);
  u8 zero[16] = {};
  EXPECT_EQ(std::memcmp(digest, zero, 16), 0);
}

} // namespace
