// Camera jobs over frames: zooms on the frame task blocks, turns the short
// way round, moves that end together, and the shake's delay, decay and
// restore.
#include <vector>

#include "m2_test.h"
#include "fx/fx_trig.h"
#include "m2/field_camera.h"
#include "m2/field_camera_task.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/tcb.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

constexpr HeapID kHeap = 7;

// Value initialisation leaves all other fields at zero, so a shake built here has no decay and
// mode 0 until a case sets them. Both cycle counts must start equal.
FieldCameraShakeParam Shake(s16 amp, u8 cycles, u32 cycleFrames, s16 delay) {
  FieldCameraShakeParam p{};
  p.amplitudeX = amp;
  p.amplitudeY = amp;
  p.cyclesLeft = p.cyclesAtStart = cycles;
  p.cycleFrames = cycleFrames;
  p.delay = delay;
  return p;
}

class FieldCameraTaskTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    camera_ = (FieldCamera *)QJL_HeapAlloc(kHeap, sizeof(FieldCamera), TRUE);
    field_.heapId = kHeap;
    field_.camera = camera_;
    field_.taskMgr = FieldTaskManager_Create(FIELD_TASK_SLOTS, kHeap);
    // The block must be sized for the same number of slots, 8, that the manager is then created
    // with. The fixture owns this memory and frees it itself in TearDown.
    tcbMem_ = QJL_HeapAlloc(kHeap, QJL_TCBMgrCalcAllocSize(8), FALSE);
    field_.tcbMgr = QJL_TCBMgrCreate(8, tcbMem_);
  }
  void TearDown() override {
    FieldTaskManager_Free(field_.taskMgr);
    QJL_HeapFree(tcbMem_);
    QJL_HeapFree(camera_);
    M2Test::TearDown();
  }
  void Add(FieldTask *t) { FieldTaskManager_AddTask(field_.taskMgr, t, nullptr); }
  void Frame() { FieldTaskManager_Update(field_.taskMgr); }
  // Gives 0 for a list already idle. The limit stops a job that never ends from hanging the
  // program; the count then comes back as 500 and fails the caller's comparison.
  BOOL Idle() { return FieldTaskManager_IsIdle(field_.taskMgr); }
  // Runs the list until it is idle; the frames it took.
  u32 RunOut(u32 limit = 500) {
    u32 n = 0;
    while (!Idle() && n < limit) Frame(), n++;
    return n;
  }
  Field field_{};
  FieldCamera *camera_ = nullptr;
  void *tcbMem_ = nullptr;
};

TEST_F(FieldCameraTaskTest, ZoomJobsWriteFramesPlusOneValuesAndFreeThemselves) {
  camera_->zoom = 100 * 4096;
  // The value passed here is a distance added to the current zoom, not a destination: 100 + 20
  // gives 120. The first update leaves the zoom at its start value, which is why a one-frame job
  // needs two.
  FieldCameraZoomTCB_CreateLinear(&field_, 1, 20 * 4096);
  QJL_TCBMgrUpdate(field_.tcbMgr);
  EXPECT_EQ(camera_->zoom, 100 * 4096);
  EXPECT_EQ(field_.tcbMgr->used, 1u);
  QJL_TCBMgrUpdate(field_.tcbMgr);
  EXPECT_EQ(camera_->zoom, 120 * 4096);
  EXPECT_EQ(field_.tcbMgr->used, 0u);

  // The eased job has covered half the way after a quarter of the frames.
  camera_->zoom = 0;
  FieldCameraZoomTCB_Create(&field_, 4, 8 * 4096);
  QJL_TCBMgrUpdate(field_.tcbMgr);
  QJL_TCBMgrUpdate(field_.tcbMgr);
  EXPECT_EQ(camera_->zoom, 4 * 4096);
  // Two updates have run already, so these three make five: the start value and four steps.
  for (int i = 0; i < 3; i++) QJL_TCBMgrUpdate(field_.tcbMgr);
  EXPECT_EQ(camera_->zoom, 8 * 4096);
  EXPECT_EQ(field_.tcbMgr->used, 0u);
}

TEST_F(FieldCameraTaskTest, AngleMovesTakeTheShortWayRound) {
  struct Case {
    u16 from, to;
    // The moves ease in and out, so a quarter of the frames covers 5/32 of the way, not a quarter.
    // From 0xF000 to 0x1000 the way is 0x2000, and 5/32 of it is 0x500, giving 0xF500.
    u16 afterFirstStep;  // of four
  } cases[] = {
      {0xF000, 0x1000, 0xF500},  // forward through 0
      {0x1000, 0xF000, 0x0B00},  // backward through 0
      {0x2000, 0xA000, 0x3400},  // half a turn: straight up
      {0xA000, 0x2000, 0x8C00},  // and straight down
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.from);
    camera_->yaw = c.from;
    camera_->pitch = c.from;
    Add(FieldCameraMoveTaskYaw_Callback(&field_, 4, c.to));
    Add(FieldCameraMoveTaskPitch_Callback(&field_, 4, c.to | 0x10000));  // cut to 16 bits
    Frame();
    EXPECT_EQ(camera_->yaw, c.from);
    Frame();
    EXPECT_EQ(camera_->yaw, c.afterFirstStep);
    EXPECT_EQ(camera_->pitch, c.afterFirstStep);
    // Four steps take five frames: one that only reads the start, the step checked above, and
    // these three.
    EXPECT_EQ(RunOut(), 3u);
    EXPECT_EQ(camera_->yaw, c.to);
    EXPECT_EQ(camera_->pitch, c.to);
  }
}

TEST_F(FieldCameraTaskTest, MovesOverTheSameFramesEndTogether) {
  camera_->zoom = 10 * 4096;
  camera_->type = FIELD_CAMERA_TARGET_REL;
  camera_->targetOffset = {4096, 0, 0};
  const VEC_Vec from{0, 0, 0}, to{16 * 4096, -8 * 4096, 4 * 4096}, offset{0, 2 * 4096, 0};
  // Unlike the zoom jobs on the task blocks, this takes the zoom to arrive at: halfway from 10 to
  // 30 is 20. The easing is symmetric, so half the frames cover exactly half the way.
  Add(FieldCameraMoveTaskZoom_Create(&field_, 8, 30 * 4096));
  Add(FieldCameraMoveTaskYaw_Callback(&field_, 8, 0x4000));
  Add(FieldCameraMoveTaskTarget_Create(&field_, 8, &from, &to));
  Add(FieldCameraMoveTaskTargetOffs_Create(&field_, 8, &offset));
  for (int i = 0; i < 5; i++) Frame();  // the first run reads, then four of eight steps
  EXPECT_EQ(camera_->zoom, 20 * 4096);
  EXPECT_EQ(camera_->targetBase.x, 8 * 4096);
  EXPECT_EQ(camera_->targetBase.y, -4 * 4096);
  EXPECT_EQ(camera_->targetOffset.x, 2048);
  EXPECT_EQ(camera_->targetOffset.y, 4096);
  for (int i = 0; i < 3; i++) Frame();
  // Eight frames have run, which is seven steps, so all four moves are still listed; the ninth
  // frame ends them together.
  EXPECT_EQ(FieldTaskManager_GetActiveTaskCount(field_.taskMgr), 4);
  Frame();
  EXPECT_TRUE(Idle());
  EXPECT_EQ(camera_->zoom, 30 * 4096);
  EXPECT_EQ(camera_->yaw, 0x4000);
  EXPECT_EQ(camera_->targetBase.z, to.z);
  EXPECT_EQ(camera_->targetOffset.x, 0);
  EXPECT_EQ(camera_->targetOffset.y, offset.y);
}

TEST_F(FieldCameraTaskTest, ZeroFramesTakeOneStep) {
  camera_->zoom = 4096;
  Add(FieldCameraMoveTaskZoom_Create(&field_, 0, 5 * 4096));
  EXPECT_EQ(RunOut(), 2u);
  EXPECT_EQ(camera_->zoom, 5 * 4096);
  FieldCameraShakeParam p = Shake(1, 1, 0, 0);  // frames per cycle 0: a one-frame cycle
  Add(FieldCameraShakeTask_Create(&field_, &p));
  // One frame before the shake, one for its single one-frame cycle and one to leave the list.
  EXPECT_EQ(RunOut(), 3u);
  FieldCameraZoomTCB_CreateLinear(&field_, 0, 4096);
  QJL_TCBMgrUpdate(field_.tcbMgr);
  QJL_TCBMgrUpdate(field_.tcbMgr);
  EXPECT_EQ(camera_->zoom, 6 * 4096);
  EXPECT_EQ(field_.tcbMgr->used, 0u);
}

TEST_F(FieldCameraTaskTest, AShakeWaitsItsDelayMovesAroundTheBindAndRestoresTheCamera) {
  // With a table of zeros every expected offset below would be 0, and a shake that moved nothing
  // would match it.
  ASSERT_NE(FX_SinIdx(0x4000), 0) << "the sine table is filled from the kit";
  VEC_Vec player{100 * 4096, 0, 50 * 4096};
  camera_->bind = &player;
  camera_->targetBase = player;
  FieldCameraShakeParam p = Shake(3, 2, 30, 10);
  Add(FieldCameraShakeTask_Create(&field_, &p));
  for (int i = 0; i < 11; i++) Frame();  // the delay, then the follow delay is finished
  EXPECT_EQ(camera_->bind, &player);
  EXPECT_EQ(camera_->eventMode, 0u);
  std::vector<VEC_Vec> eyes;
  u32 frames = 0;
  // eventMode is still 0 on entry, so the frames test lets the first pass in. A shake that fails
  // to start breaks out at once with frames at 0, which the count after the loop catches.
  while (camera_->eventMode || frames == 0) {
    Frame();
    if (!camera_->eventMode) break;
    frames++;
    EXPECT_EQ(camera_->bind, nullptr);
    // One sine period per cycle of 30 frames: frame 15 gives 0x8000, the middle of the wave, and
    // frame 30 wraps to 0.
    const u16 phase = (u16)(frames % 30 * 65536 / 30);
    const FX_fx32 d = 3 * FX_SinIdx(phase);
    EXPECT_EQ(camera_->eyeOffset.x, d);
    EXPECT_EQ(camera_->eyeOffset.y, d);
    EXPECT_EQ(camera_->targetBase.x, player.x + d);
    EXPECT_EQ(camera_->targetBase.z, player.z);
    ASSERT_LT(frames, 100u);
  }
  EXPECT_EQ(frames, 59u);  // the sixtieth frame ends the shake
  EXPECT_EQ(camera_->bind, &player);
  EXPECT_EQ(camera_->eyeOffset.x, 0);
  // The camera is restored one frame before the task leaves the list.
  EXPECT_FALSE(Idle());
  Frame();
  EXPECT_TRUE(Idle());
}

TEST_F(FieldCameraTaskTest, DecayNeverTakesTheAmplitudeBelowOne) {
  VEC_Vec player{0, 0, 0};
  camera_->bind = &player;
  FieldCameraShakeParam p = Shake(3, 4, 16, 0);
  p.decayAfterCycles = 1;
  p.decayFrames = 5;
  p.decayX = p.decayY = 2;
  p.mode = CAMERA_SHAKE_EYE;
  Add(FieldCameraShakeTask_Create(&field_, &p));
  Frame();
  u32 frames = 0;
  // Four cycles of 16 frames make 64, so the shake is still running through all 60 frames compared
  // here.
  for (; frames < 60; frames++) {
    Frame();
    const u16 phase = (u16)((frames + 1) % 16 * 65536 / 16);
    // the first cycle at full amplitude, then 3 - 2 = 1 and no lower
    const s32 amp = frames < 16 + 4 ? 3 : 1;
    // Where the sine is 0 the offset says nothing about the amplitude.
    if (FX_SinIdx(phase) != 0) {
      EXPECT_EQ(camera_->eyeOffset.x, amp * FX_SinIdx(phase)) << frames;
    }
  }
  EXPECT_EQ(camera_->targetBase.x, 0);  // the eye alone moves in this mode
}

// The mode is the same 0 that moves the target in the delay case; here bind is null, so only the
// eye offset changes.
TEST_F(FieldCameraTaskTest, AShakeWithNothingFollowedLeavesTheTargetAlone) {
  camera_->targetBase = {7 * 4096, 0, 0};
  FieldCameraShakeParam p = Shake(4, 2, 4, 0);
  Add(FieldCameraShakeTask_Create(&field_, &p));
  for (int i = 0; i < 2; i++) Frame();
  EXPECT_EQ(camera_->eyeOffset.x, 4 * FX_SinIdx(0x4000));
  EXPECT_EQ(camera_->targetBase.x, 7 * 4096);
  // Ten frames in all with the two above: one before the shake, two cycles of four, and one to
  // leave the list.
  EXPECT_EQ(RunOut(), 8u);
  EXPECT_EQ(camera_->targetBase.x, 7 * 4096);
  EXPECT_EQ(camera_->bind, nullptr);
}

} // namespace
