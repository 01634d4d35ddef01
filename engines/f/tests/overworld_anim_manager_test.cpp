// The overworld's effect lists, with a small effect of the case's own that
// logs its operations: a full list, an init that refuses, finishing twice
// and a whole list in slot order, which slots the render pass draws, and a
// context asked past its 512 bytes.
#include "f/overworld_anim_manager.h"

#include <string>
#include <vector>

#include "f/heap.h"
#include "f/sys_task.h"
#include "f/system.h"

#include "field_fixture.h"

using namespace QZ_NS;

namespace ftest {
extern u32 gAsserts;
}

namespace f_overworld_anim_manager_test {

std::string gLog;

BOOL Init(OverworldAnimManager *m, void *context) {
  gLog += "i" + std::to_string(OverworldAnimManager_GetUserInt(m));
  return *(const s32 *)context == 0 && OverworldAnimManager_GetUserInt(m) != 0;
}
void Exit(OverworldAnimManager *m, void *) { gLog += "x" + std::to_string(OverworldAnimManager_GetUserInt(m)); }
void Tick(OverworldAnimManager *m, void *) { gLog += "t" + std::to_string(OverworldAnimManager_GetUserInt(m)); }
void Render(OverworldAnimManager *m, void *) { gLog += "r" + std::to_string(OverworldAnimManager_GetUserInt(m)); }

const OverworldAnimManagerFuncs kEffect = {16, Init, Exit, Tick, Render};

class OverworldAnims : public ftest::FieldSystemTest {
 protected:
  void SetUp() override {
    FieldSystemTest::SetUp();
    tasks_.resize(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS));
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks_.data());
    list_ = OverworldAnimManagerList_New(HEAP_FIELD, 3);
    ASSERT_NE(list_, nullptr);
    gLog.clear();
    ftest::gAsserts = 0;
  }
  void TearDown() override {
    OverworldAnimManagerList_FinishAndFree(list_);
    EXPECT_TRUE(HeapsBack());
    FieldSystemTest::TearDown();
  }
  OverworldAnimManager *New(s32 userInt, const OverworldAnimManagerFuncs *funcs = &kEffect) {
    return OverworldAnimManagerList_InitManager(list_, funcs, nullptr, userInt, this, 6);
  }
  void Frame() { SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr); }
  std::vector<u8> tasks_;
  OverworldAnimManagerList *list_ = nullptr;
};

TEST_F(OverworldAnims, EffectsLiveInTheirSlotsTickEveryFrameAndFinishOnce) {
  OverworldAnimManager *a = New(1), *b = New(2);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(list_->activeCount, 2);
  EXPECT_EQ(OverworldAnimManager_GetUserData(a), this);
  VEC_Vec at = {1, 2, 3};
  OverworldAnimManager_GetPosition(a, &at);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.z, 0);
  // An init that refuses: nothing counted, no exit, the slot free again.
  EXPECT_EQ(New(0), nullptr);
  EXPECT_EQ(list_->activeCount, 2);
  OverworldAnimManager *c = New(3);
  ASSERT_EQ(c, &list_->slots[2]);
  EXPECT_EQ(New(4), nullptr);   // full
  EXPECT_EQ(gLog, "i1i2i0i3");  // the full list asks no init
  gLog.clear();
  Frame();
  EXPECT_EQ(gLog, "t1t2t3");
  // Finishing twice does the exit once; a null manager is reported.
  gLog.clear();
  OverworldAnimManager_Finish(b);
  OverworldAnimManager_Finish(b);
  EXPECT_EQ(gLog, "x2");
  EXPECT_FALSE(OverworldAnimManager_IsActive(b));
  OverworldAnimManager_Finish(nullptr);
  EXPECT_EQ(ftest::gAsserts, 1u);
  gLog.clear();
  Frame();
  EXPECT_EQ(gLog, "t1t3");
  // The whole list in slot order, each exit once.
  gLog.clear();
  OverworldAnimManagerList_Finish(list_);
  EXPECT_EQ(gLog, "x1x3");
  EXPECT_EQ(list_->activeCount, 0);
  gLog.clear();
  Frame();
  EXPECT_EQ(gLog, "");
}

TEST_F(OverworldAnims, TheRenderPassDrawsOnlyStartedEffects) {
  OverworldAnimManager *gone = New(1);
  OverworldAnimManager_Finish(gone);  // made and finished in one frame
  OverworldAnimManager *kept = New(2);
  ASSERT_NE(kept, nullptr);
  gLog.clear();
  OverworldAnimManagerList_Render(list_);  // before its first tick
  EXPECT_EQ(gLog, "r2");
}

TEST_F(OverworldAnims, AContextPastItsRoomMakesNothing) {
  const OverworldAnimManagerFuncs big = {513, Init, Exit, Tick, Render};
  EXPECT_EQ(New(1, &big), nullptr);
  EXPECT_EQ(ftest::gAsserts, 1u);
  EXPECT_EQ(gLog, "");
  EXPECT_FALSE(OverworldAnimManager_IsActive(&list_->slots[0]));
  const OverworldAnimManagerFuncs whole = {512, Init, Exit, Tick, Render};
  OverworldAnimManager *m = New(1, &whole);
  ASSERT_NE(m, nullptr);
  Frame();
  EXPECT_EQ(gLog, "i1t1");
}

}  // namespace f_overworld_anim_manager_test
