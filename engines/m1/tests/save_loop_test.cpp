// The backup core in the running game: the start-up's real backup system,
// a process on the game's manager that saves the kit's three-block save a
// step a frame, then a machine restore and a new start-up that loads it; a
// save stopped after its first pass loads the new data.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "hw/sim_pxi.h"
#include "m1_test.h"
#include "m1/proc.h"
#include "m1/save_data.h"
#include "m1_save_kit.h"
#include "m1kit.h"
#include "romfix/romfix.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_save_loop_test {

using m1savekit::kDesc;
const std::vector<u32> &kSizes = m1savekit::kSizes;

// What the processes do and saw; outside the machine memory.
struct SaveRun {
  u8 fill = 0;
  bool stopAfterFirstPass = false;
  std::vector<u32> steps;
  u32 load = 99;
  std::vector<u8> loaded;
};
SaveRun gRun;
SaveData *gSave;

int SaveInit(QJL_Proc *, int *, void *, void *) {
  gSave = SaveData_InitMain(&kDesc, 0);
  for (u32 i = 0; i < 3; i++) std::memset(SaveData_GetBlockPtr(gSave, i), gRun.fill + i, kSizes[i]);
  SaveData_SaveStart(gSave);
  return 1;
}
int SaveMain(QJL_Proc *, int *, void *, void *) {
  gRun.steps.push_back(SaveData_SaveStep(gSave));
  if (gRun.stopAfterFirstPass && gSave->pass == 1) return 1;
  return gRun.steps.back() >= SAVE_STEP_DONE;
}
int SaveExit(QJL_Proc *, int *, void *, void *) {
  freeSaveBlocks(gSave);
  return 1;
}
const PROC_FUNCTIONS kSaveProc = {SaveInit, SaveMain, SaveExit};

int LoadInit(QJL_Proc *, int *, void *, void *) {
  SaveData *s = SaveData_InitMain(&kDesc, 0);
  gRun.load = SaveData_Load(s, 0);
  for (u32 i = 0; i < 3; i++) {
    const u8 *b = (const u8 *)SaveData_GetBlockPtr(s, i);
    gRun.loaded.insert(gRun.loaded.end(), b, b + kSizes[i]);
  }
  freeSaveBlocks(s);
  return 1;
}
int Done(QJL_Proc *, int *, void *, void *) { return 1; }
const PROC_FUNCTIONS kLoadProc = {LoadInit, Done, Done};

std::vector<u8> Expected(u8 fill) {
  std::vector<u8> e;
  for (u32 i = 0; i < 3; i++) e.insert(e.end(), kSizes[i], (u8)(fill + i));
  return e;
}

romfix::Bytes CopyAt(u32 at) {
  std::ifstream in("save.bin", std::ios::binary);
  romfix::Bytes f(std::istreambuf_iterator<char>(in), {});
  return romfix::Bytes(f.begin() + at, f.begin() + at + romfix::SaveUsed(kSizes));
}

class SaveLoop : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    std::filesystem::copy(m1test::Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
    Boot();
  }
  void Boot() { StartUp(); }
  void RestoreMachine() {
    M1Test::RestoreMachine();
    StartUp();
  }
  static void RunProc(const PROC_FUNCTIONS *proc, int passes) {
    GCTX_ProcMgrQueueProc(-1, proc, nullptr);
    for (int i = 0; i < passes; i++) QJLAppMainLoopPass();
  }
  m1test::ResetCaught reset_;
};

TEST_F(SaveLoop, SavedAStepAFrameAndLoadedAfterARestore) {
  gRun = SaveRun{};
  gRun.fill = 0x10;
  RunProc(&kSaveProc, 60);
  ASSERT_FALSE(gRun.steps.empty());
  EXPECT_EQ(gRun.steps.back(), SAVE_STEP_DONE);
  EXPECT_GT(gRun.steps.size(), 10u);  // spread over frames
  EXPECT_EQ(romfix::CheckSaveCopy(CopyAt(m1kit::kSaveCopy1), kSizes, m1kit::kSaveMagic), "");
  EXPECT_EQ(romfix::CheckSaveCopy(CopyAt(m1kit::kSaveCopy2), kSizes, m1kit::kSaveMagic), "");

  RestoreMachine();
  RunProc(&kLoadProc, 3);
  EXPECT_EQ(gRun.load, SAVE_LOAD_OK);
  EXPECT_EQ(gRun.loaded, Expected(0x10));

  // New data, stopped once its first pass is done: the new data loads.
  gRun = SaveRun{};
  gRun.fill = 0x40;
  gRun.stopAfterFirstPass = true;
  RunProc(&kSaveProc, 60);
  ASSERT_FALSE(gRun.steps.empty());
  EXPECT_LT(gRun.steps.back(), SAVE_STEP_DONE);
  RestoreMachine();
  RunProc(&kLoadProc, 3);
  EXPECT_EQ(gRun.load, SAVE_LOAD_OK);
  EXPECT_EQ(gRun.loaded, Expected(0x40));
}

} // namespace m1_save_loop_test
