// The waiting icon: its window at the owner's corner, one frame of the
// compressed picture every frameWait + 1 ticks, and what its freeing leaves.
#include <filesystem>
#include <string>
#include <vector>

#include "m2_test.h"
#include "m2_text.h"
#include "mi/mi_compress.h"
#include "romfix/romfix.h"
#include "m2/main.h"
#include "m2/random.h"
#include "m2/text_speed.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Fixture for the waiting icon: a kit archive supplies its pictures, and a static owner window
// gives it a corner to sit at. Each test creates an icon, ticks it by one of three routes (task,
// direct call, extended task), reads the shown picture from its first pixel, and checks that
// freeing gives the heap back.
class Icon : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    initTableArea(0);
    sWork = &work_;
    QJL_RandomInit();
    ASSERT_TRUE(m2test::WriteWaitIconArchive());
    // Both arrays are static so the path pointers outlive this call; only entry 195 names the
    // icon's archive, the rest are filler.
    static std::vector<std::string> names(196, "a/0/0/0");
    static const char *paths[196];
    names[195] = "a/1/9/5";
    for (u32 i = 0; i < 196; i++) paths[i] = names[i].c_str();
    QJL_ArcSysInit(paths, 196);
    m2test::TextLayerZero();
    owner_ = BmpWin_CreateStatic(0, 2, 3, 10, 4, 6, 40);
    // Measured last, after the owner exists, so a later difference can only come from the icon.
    free_ = QJL_HeapGetFreeSize(0);
  }
  void TearDown() override {
    BmpWin_Free(owner_);
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    sWork = nullptr;
    M2Test::TearDown();
  }
  // Picture n gives colour n + 1 here, so a drawn icon never reads 0.
  static u32 Colour(const WaitIcon *icon) { return icon->window->bitmap->pixels[0] & 0xF; }
  QJL_FrameWork work_{};
  BmpWin *owner_ = nullptr;
  u32 free_ = 0;
};

TEST_F(Icon, AFrameEveryFrameWaitPlusOneTicks) {
  u8 tcbMemory[1024];
  ASSERT_LE(QJL_TCBMgrCalcAllocSize(4), sizeof tcbMemory);
  QJL_TCBMgr *tasks = QJL_TCBMgrCreate(4, tcbMemory);
  WaitIcon *icon = WaitIcon_Create(tasks, owner_, 9, 16, 0);
  EXPECT_EQ(BmpWin_GetPosX(icon->window), 10);
  EXPECT_EQ(BmpWin_GetPosY(icon->window), 5);
  EXPECT_EQ(BmpWin_GetPalette(icon->window), 6);
  const u16 *buf = QJL_BGSysIsScrHeapExists(0);
  // Row 5, column 10 of a map 32 entries wide; the top four bits of an entry are its palette.
  EXPECT_EQ(buf[5 * 32 + 10] >> 12, 6) << "its screen entries written";
  const u32 first = icon->frame;
  std::vector<u32> changes;
  // Starting at 0, which no picture uses, makes the first draw count as a change at tick 0.
  u32 shown = 0;
  for (u32 t = 0; t < 17 * 3; t++) {
    QJL_TCBMgrUpdate(tasks);
    if (Colour(icon) == shown) continue;
    shown = Colour(icon);
    changes.push_back(t);
  }
  EXPECT_EQ(changes, (std::vector<u32>{0, 17, 34}));
  // Two steps past the first picture, wrapping at eight: from frame 7, (7 + 2) % 8 + 1 = 2.
  EXPECT_EQ(shown, (first + 2) % 8 + 1);
  WaitIcon_Free(icon);
  EXPECT_EQ(tasks->used, 0u) << "its task removed";
  EXPECT_EQ(QJL_HeapGetFreeSize(0), free_);
  QJL_TCBMgrDelete(tasks);
}

TEST_F(Icon, WithoutATaskTheOwnerTicksAndTheWindowIsFreedToo) {
  WaitIcon *icon = WaitIcon_Create(nullptr, owner_, 9, 0, 0);
  const u32 first = icon->frame;
  WaitIcon_Main(icon);
  EXPECT_EQ(Colour(icon), first + 1);
  WaitIcon_Main(icon);
  EXPECT_EQ(Colour(icon), (first + 1) % 8 + 1);
  WaitIcon_Free(icon);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), free_);
  // An icon that was allocated but never given a window must still free without loss.
  WaitIcon *unused = WaitIcon_Alloc(0);
  EXPECT_EQ(unused->window, nullptr);
  WaitIcon_Free(unused);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), free_);
}

TEST_F(Icon, InAnExtendedTasksWorkArea) {
  QJL_TCBExMgr *tasks = QJL_TCBExMgrCreate(0, 0, 4, sizeof(WaitIcon));
  // Taken after the manager is created, so its own memory stays out of the balance.
  const u32 before = QJL_HeapGetFreeSize(0);
  WaitIcon *icon = WaitIcon_CreateTCBEx(tasks, owner_, 9, 0, 0);
  const u32 first = icon->frame;
  QJL_TCBExMgrUpdate(tasks);
  EXPECT_EQ(Colour(icon), first + 1);
  WaitIcon_Free(icon);
  QJL_TCBExMgrUpdate(tasks);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), before);
  QJL_TCBExMgrFree(tasks);
}

}  // namespace
