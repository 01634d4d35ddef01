// The camera distance tween on the continued field, a frame at a time:
// even shares that land on the target exactly, a move back to where the
// tween began, and a move of no frames.
#include <gtest/gtest.h>

#include <vector>

#include "e/camera.h"
#include "e/camera_tween.h"
#include "e/field_system.h"
#include "e/main.h"
#include "continued_field.h"

using namespace QZ_NS;

namespace e_camera_tween_test {

class CameraTweens : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    ASSERT_NO_FATAL_FAILURE(ContinueOnGrassWithAPlainLead());
    fs_ = sFieldSysPtr;
    ASSERT_NE(fs_, nullptr);
    camera_ = static_cast<Camera *>(fs_->camera);
  }
  // The distances after each pass until the move is done (at most 20).
  std::vector<FX_fx32> Run(SysTask *task) {
    std::vector<FX_fx32> seen;
    for (int i = 0; i < 20 && !ov01_021FCD6C(task); i++) MainLoopPass(), seen.push_back(Camera_GetDistance(camera_));
    return seen;
  }
  FieldSystem *fs_ = nullptr;
  Camera *camera_ = nullptr;
};

TEST_F(CameraTweens, AMoveTakesEvenSharesLandsExactlyAndTheWayBackIsToTheStart) {
  const FX_fx32 start = Camera_GetDistance(camera_);
  SysTask *task = ov01_021FCD2C(fs_, HEAP_FIELD);
  ASSERT_NE(task, nullptr);
  ov01_021FCD8C(task, CAMERA_TWEEN_BY_DELTA, 10, 3);
  EXPECT_EQ(Run(task), (std::vector<FX_fx32>{start + 3, start + 6, start + 10}));
  ov01_021FCD8C(task, CAMERA_TWEEN_BY_DELTA, 0x7000, 4);
  EXPECT_EQ(Run(task).back(), start + 10 + 0x7000);
  // Back to the distance the tween was made at, not where the last move
  // started.
  ov01_021FCD8C(task, CAMERA_TWEEN_BACK, 0, 5);
  const std::vector<FX_fx32> back = Run(task);
  EXPECT_EQ(back.size(), 5u);
  EXPECT_EQ(back.back(), start);
  MainLoopPass();
  EXPECT_EQ(Camera_GetDistance(camera_), start) << "a finished move stays";
  ov01_021FCD78(task);
}

// A move over no frames would divide by 0: it lands at once.
TEST_F(CameraTweens, AMoveOfNoFramesLandsAtOnce) {
  const FX_fx32 start = Camera_GetDistance(camera_);
  SysTask *task = ov01_021FCD2C(fs_, HEAP_FIELD);
  ASSERT_NE(task, nullptr);
  ov01_021FCD8C(task, CAMERA_TWEEN_BY_DELTA, 0x2000, 0);
  EXPECT_EQ(Run(task), (std::vector<FX_fx32>{start + 0x2000}));
  ov01_021FCD8C(task, CAMERA_TWEEN_BACK, 0, 0);
  EXPECT_EQ(Run(task), (std::vector<FX_fx32>{start}));
  ov01_021FCD8C(task, CAMERA_TWEEN_IDLE, 0, 0);
  EXPECT_EQ(Run(task), (std::vector<FX_fx32>{start}));
  ov01_021FCD78(task);
}

} // namespace e_camera_tween_test
