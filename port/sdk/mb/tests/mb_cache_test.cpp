// The task thread's queue order and end, and a paged program's pages
// reloaded on it from the game-folder file when the block sender misses.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "fs/fs_file.h"
#include "mb/mb_private.h"
#include "mb/tests/mb_fixture.h"
#include "os/os_thread.h"
#include "testsupport/fuzz_folder.h"

namespace {

std::atomic<bool> release{false};
std::atomic<bool> ended{false};
std::atomic<OS_Thread *> taskThread{nullptr};  // set by the end task, which runs on it
std::mutex om;
std::vector<u32> ran;

void Blocker(MbTaskInfo *) {
  for (int i = 0; i < 2000 && !release; i++) SDL_Delay(1);
}
void Note(MbTaskInfo *t) {
  std::lock_guard<std::mutex> g(om);
  ran.push_back((u32)(uintptr_t)t->param[0]);
}
void OnEnd(MbTaskInfo *) {
  taskThread = OS_GetCurrentThread();
  ended = true;
}

// Every thread a case starts ends joined.
void EndAndJoin() {
  for (int i = 0; i < 3000 && !ended; i++) SDL_Delay(1);
  ASSERT_TRUE(ended);
  OS_JoinThread(taskThread);
}

// Cases that initialise download play end it, whatever they got to.
class MbTask : public ::testing::Test {
 protected:
  void TearDown() override { MbEndLeftOver(); }
};

TEST_F(MbTask, QueueOrderAndEnd) {
  release = ended = false;
  ran.clear();
  OS_InitThread();
  alignas(8) static u8 area[2048];
  MbTaskInfo block{}, t[4]{}, late{};
  EXPECT_FALSE(MBi_IsTaskAvailable());
  MBi_InitTaskThread(area, sizeof area);
  ASSERT_TRUE(MBi_IsTaskAvailable());
  MBi_SetTask(&block, Blocker, nullptr, 1);
  for (int i = 0; i < 200 && MBi_IsTaskBusy(&block) && ran.empty(); i++) SDL_Delay(1);
  const u32 prio[4] = {4, 2, 4, 3};
  for (u32 i = 0; i < 4; i++) {
    t[i].param[0] = (void *)(uintptr_t)(10 * prio[i] + i);
    MBi_SetTask(&t[i], Note, nullptr, prio[i]);
  }
  MBi_SetTask(&t[0], Note, nullptr, 1);  // busy: refused
  MBi_EndTaskThread(OnEnd);
  EXPECT_FALSE(MBi_IsTaskAvailable());
  MBi_SetTask(&late, Note, nullptr, 0);
  EXPECT_FALSE(MBi_IsTaskBusy(&late));
  release = true;
  EndAndJoin();
  std::lock_guard<std::mutex> g(om);
  EXPECT_EQ(ran, (std::vector<u32>{21, 33, 40, 42}));
}

alignas(32) u8 work[MB_SYSTEM_BUF_SIZE];
std::vector<std::vector<u8>> frames;

}  // namespace

// A paged program: blocks past the three pages miss, a reload runs on the
// task thread from the file, and the block then goes out.
TEST_F(MbTask, PagedProgramReloads) {
  OS_InitThread();
  ASSERT_EQ(chdir(fuzzfolder::TempDir("mbpage").c_str()), 0);
  std::vector<u8> f(0x400 + 0x20000 + 0x8000 + 136);
  auto put = [&](u32 off, u32 v) { std::memcpy(f.data() + off, &v, 4); };
  put(0x20, 0x400);
  put(0x28, MB_ADDR_M);
  put(0x2C, 0x20000);
  put(0x30, 0x20400);
  put(0x38, MB_ADDR_M + 0x100000);
  put(0x3C, 0x8000);
  put(0x80, 0x28400);
  for (size_t i = 0x400; i < f.size(); i++) f[i] = (u8)(i ^ (i >> 9));
  FSi_PortRomMissing = [] {};
  std::fclose(std::fopen("header.bin", "wb"));  // a game folder: a missing file is only missing
  FILE *out = std::fopen("paged.bin", "wb");
  std::fwrite(f.data(), 1, f.size(), out);
  std::fclose(out);
  static std::vector<u8> buf(0x10000);
  FS_File file;
  FS_InitFile(&file);
  ASSERT_TRUE(FS_OpenFile(&file, "paged.bin"));
  ASSERT_TRUE(MB_ReadSegment(&file, buf.data(), (u32)buf.size()));
  FS_CloseFile(&file);
  static const MbUserInfo owner{};
  ASSERT_EQ(MB_Init(work, &owner, 0xA1, 1, 0), 0);
  ASSERT_EQ(MB_StartParentFromIdle(1), 0);
  static MbGameRegistry reg{};
  reg.programPath = "paged.bin";
  reg.ggid = 0xA1;
  reg.playerLimit = 2;
  ASSERT_TRUE(MB_RegisterFile(&reg, buf.data()));
  ASSERT_TRUE(MBi_IsTaskAvailable());
  MbFileSlot &s = mbc->slots[0];
  // Block 300 lies at ARM9 offset 299 * 250, past the three pages.
  MbBlockInfo bi;
  ASSERT_TRUE(MBi_get_blockinfo(&bi, &s.table, 300, s.fileInfo));
  const u32 image = 0x400 + (bi.srcOffset - s.table.srcOffset[1]);
  u8 got[250];
  EXPECT_FALSE(MBi_ReadFromCache(s.cacheList, image, got, bi.length));
  MbCacheEntry *e = &s.cacheList->entries[2];
  e->state = 1;
  e->imageAddress = image & ~31u;
  mbc->reloadTask.param[0] = e;
  mbc->reloadTask.param[1] = s.cacheList;
  MBi_SetTask(&mbc->reloadTask, MBi_ReloadCache, nullptr, 4);
  for (int i = 0; i < 3000 && MBi_IsTaskBusy(&mbc->reloadTask); i++) SDL_Delay(1);
  ASSERT_FALSE(MBi_IsTaskBusy(&mbc->reloadTask));
  ASSERT_TRUE(MBi_ReadFromCache(s.cacheList, image, got, bi.length));
  EXPECT_EQ(0, std::memcmp(got, f.data() + image, bi.length));
  // A reload that fails leaves the entry claiming address 0 onwards; the
  // header, first in the list, still serves the first 352 bytes.
  reg.programPath = "gone.bin";
  s.cacheList->path = "gone.bin";
  e->state = 1;
  MBi_SetTask(&mbc->reloadTask, MBi_ReloadCache, nullptr, 4);
  for (int i = 0; i < 3000 && MBi_IsTaskBusy(&mbc->reloadTask); i++) SDL_Delay(1);
  EXPECT_EQ(e->imageAddress, 0u);
  EXPECT_EQ(e->state, 2u);
  EXPECT_TRUE(MBi_ReadFromCache(s.cacheList, 0, got, 100));
  EXPECT_EQ(0, std::memcmp(got, buf.data(), 100));
  MbEndTaskThread();
}
