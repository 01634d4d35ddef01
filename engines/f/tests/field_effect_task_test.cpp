// The field effect task slots: eight at most, the ninth a fault and no
// task; both hooks only while the field map runs; an end twice is
// harmless; freeing the pool ends every running task in slot order.
#include "f/field_map.h"

#include <string>

#include "f/system.h"
#include "fieldmap_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_field_effect_task_test {

std::string gSeen;

void Init(FieldEffectTask *, FieldSystem *, void *work) { *(u8 *)work = 'a'; }
void Exit(FieldEffectTask *, FieldSystem *, void *work) { gSeen += (char)*(u8 *)work; }
void Update(FieldEffectTask *, FieldSystem *, void *work) { gSeen += 'u'; }
void Render(FieldEffectTask *, FieldSystem *, void *work) { gSeen += 'r'; }

class FieldEffectTasks : public ftest::FieldMapModuleTest {
 protected:
  void SetUp() override {
    FieldMapModuleTest::SetUp();
    gSystem.mainTaskMgr =
        SysTaskManager_Init(SYSTEM_MAIN_TASKS, Heap_Alloc(0, SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS)));
    process_.parent = (ApplicationManager *)&process_;  // any application on top
    fs_.processManager = &process_;
    fs_.runningFieldMap = TRUE;
    gSeen.clear();
  }
  void TearDown() override {
    EXPECT_TRUE(HeapBack());
    FieldMapModuleTest::TearDown();
  }
  void Frame(FieldEffectTaskManager *pool) {
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    ov5_021D1B18(pool);
  }
  FieldProcessManager process_{};
  FieldSystem fs_{};
};

TEST_F(FieldEffectTasks, EightSlotsRunWhileTheMapRunsAndTheEndCallsEveryExit) {
  static const FieldEffectTaskTemplate full = {10, 1, Init, Exit, Update, Render};
  static const FieldEffectTaskTemplate bare = {10, 0, nullptr, nullptr, nullptr, nullptr};
  FieldEffectTaskManager *pool = ov5_021D1A94(&fs_, HEAP_FIELD_MAP, FIELD_EFFECT_TASK_SLOTS);
  ASSERT_NE(pool, nullptr);
  FieldEffectTask *first = ov5_021D1B6C(pool, &full);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*(u8 *)ov5_021D1C2C(first), 'a');
  FieldEffectTask *second = ov5_021D1B6C(pool, &bare);
  EXPECT_EQ(ov5_021D1C2C(second), nullptr);
  Frame(pool);
  EXPECT_EQ(gSeen, "ur");
  fs_.runningFieldMap = FALSE;  // another application over the field
  Frame(pool);
  EXPECT_EQ(gSeen, "ur");
  fs_.runningFieldMap = TRUE;
  ov5_021D1BEC(first);
  EXPECT_EQ(gSeen, "ura");
  ov5_021D1BEC(first);  // already free
  EXPECT_EQ(gSeen, "ura");
  EXPECT_EQ(ov5_021D1B6C(pool, &full), first);  // the first free slot again
  for (u32 i = 2; i < FIELD_EFFECT_TASK_SLOTS; i++) ASSERT_NE(ov5_021D1B6C(pool, i % 2 ? &full : &bare), nullptr);
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(ov5_021D1B6C(pool, &full), nullptr);
  EXPECT_EQ(gAsserts, 1u);
  gSeen.clear();
  Frame(pool);
  EXPECT_EQ(gSeen, "uuuurrrr");
  gSeen.clear();
  ov5_021D1AE4(pool);
  EXPECT_EQ(gSeen, "aaaa");
}

} // namespace f_field_effect_task_test
