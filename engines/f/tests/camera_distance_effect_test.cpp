// The camera distance task: linear moves that end exactly on their target,
// the move back to the first distance, and a move of no frames.
#include <vector>

#include "f/camera.h"
#include "f/camera_distance_effect.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "system_fixture.h"

using namespace QZ_NS;

namespace f_camera_distance_effect_test {

class CameraDistance : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    tasks_ = Heap_Alloc(0, SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS));
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks_);
    camera_ = Camera_Alloc(0);
    Camera_SetDistance(kStart, camera_);
    fs_ = (FieldSystem *)Heap_Alloc(0, sizeof(FieldSystem));
    std::memset(fs_, 0, sizeof *fs_);
    fs_->camera = camera_;
    task_ = ov5_021F0EB0(fs_, 0);
    ASSERT_NE(task_, nullptr);
  }
  void TearDown() override {
    ov5_021F0EFC(task_);
    Camera_Delete(camera_);
    SystemTest::TearDown();
  }
  // The distance after each frame until the move is done (at most 40).
  std::vector<FX_fx32> Run() {
    std::vector<FX_fx32> out;
    for (u32 f = 0; f < 40 && !ov5_021F0EF0(task_); f++) {
      SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
      out.push_back(Camera_GetDistance(camera_));
    }
    return out;
  }
  static constexpr FX_fx32 kStart = 0x29AEC0;
  void *tasks_ = nullptr;
  Camera *camera_ = nullptr;
  FieldSystem *fs_ = nullptr;
  SysTask *task_ = nullptr;
};

TEST_F(CameraDistance, AMoveEndsOnItsTargetAndTheMoveBackOnTheFirstDistance) {
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_EQ(ov5_021F0EF0(task_), 1u) << "idle reports done from its first frame";
  EXPECT_EQ(Camera_GetDistance(camera_), kStart);
  // -120.0 and one unit more, which 12 does not divide.
  const FX_fx32 amount = -491521;
  ov5_021F0F10(task_, CAMERA_DISTANCE_BY_AMOUNT, amount, 12);
  EXPECT_EQ(ov5_021F0EF0(task_), 0u);
  std::vector<FX_fx32> d = Run();
  ASSERT_EQ(d.size(), 12u);
  for (u32 i = 0; i < 11; i++) EXPECT_EQ(d[i], kStart + (FX_fx32)(i + 1) * (amount / 12)) << i;
  EXPECT_EQ(d[11], kStart + amount);
  // Changed by other means; the move back still ends where it began.
  Camera_SetDistance(kStart + amount + 4096, camera_);
  ov5_021F0F10(task_, CAMERA_DISTANCE_BACK, 0, 12);
  d = Run();
  ASSERT_EQ(d.size(), 12u);
  EXPECT_EQ(d[0], kStart + amount + (-amount) / 12) << "from the task's own distance";
  EXPECT_EQ(d[11], kStart);
  // No frames: on the target at once.
  ov5_021F0F10(task_, CAMERA_DISTANCE_BY_AMOUNT, -614400, 0);
  d = Run();
  EXPECT_EQ(d, std::vector<FX_fx32>{kStart - 614400});
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_EQ(Camera_GetDistance(camera_), kStart - 614400) << "finished: left alone";
}

} // namespace f_camera_distance_effect_test
