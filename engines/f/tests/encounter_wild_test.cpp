// The wild battles' entries run to their end from the battle set-up's
// start: each sets its caller's flag exactly once, frees what it took and
// leaves the camera and the H-blank system as the entry says; the shared
// ripple's buffer inversion.
#include "f/encounter_wild.h"

#include <gtest/gtest.h>

#include <vector>

#include "gx/gx_disp.h"

#include "f/camera.h"
#include "f/encounter_effect.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/hblank_system.h"
#include "f/screen_fade.h"
#include "f/sys_task.h"
#include "f/system.h"

#include "field_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_encounter_wild_test {

constexpr FX_fx32 ONE = 4096;

class WildEntries : public ftest::FieldSystemTest {
 protected:
  void SetUp() override {
    FieldSystemTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x10000));
    UseKitFile(PathOf(ENCOUNTER_EFFECT_ARCHIVE).c_str());
    camera_ = Camera_Alloc(HEAP_FIELD_MAP);
    const VEC_Vec target = {0, 0, 0};
    const CameraAngle angle = {0xD602, 0, 0, 0};
    Camera_InitWithTarget(&target, 0x29AEC, &angle, 0x05C1, 0, FALSE, camera_);
    fieldSystem_->camera = camera_;
    hblank_ = HBlankSystem_New(HEAP_FIELD_MAP);
    HBlankSystem_Start(hblank_);
    std::memset(&work_, 0, sizeof work_);
    work_.hBlankSystem = hblank_;
    fieldSystem_->fieldMapWork = &work_;
    mapFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
    gAsserts = 0;
  }
  void TearDown() override {
    fieldSystem_->fieldMapWork = nullptr;
    fieldSystem_->camera = nullptr;
    HBlankSystem_Delete(hblank_);
    Camera_Delete(camera_);
    FieldSystemTest::TearDown();
  }
  // A frame: the main list, the screen fade, then the vertical blank's lists.
  static void Frame() {
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    ExecScreenFade();
    SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr);
    SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
  }
  Camera *camera_ = nullptr;
  HBlankSystem *hblank_ = nullptr;
  FieldMapWork work_;
  u32 mapFree_ = 0;
};

TEST_F(WildEntries, EachEntryEndsOnceAndLeavesTheCameraAsItSays) {
  struct Case {
    u32 id;
    FX_fx32 moved;  // the camera's distance at the end, from the start
  };
  const Case cases[] = {{0, 20 * ONE}, {1, 0}, {2, 0}, {3, 0}, {4, -400 * ONE}, {5, -800 * ONE}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    const FX_fx32 start = Camera_GetDistance(camera_);
    BOOL done = TRUE;
    ASSERT_NE(EncounterEffect_Start(c.id, fieldSystem_, &done), nullptr);
    EXPECT_FALSE(done);
    u32 frames = 0, raised = 0;
    BOOL was = FALSE;
    for (; frames < 400 && (frames < 5 || HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP) != mapFree_); frames++) {
      Frame();
      raised += done && !was;
      was = done;
    }
    EXPECT_LT(frames, 400u) << "it ends and frees its records";
    EXPECT_EQ(raised, 1u) << "the caller's flag, once";
    EXPECT_TRUE(done);
    // The pulls are quadratic: the end value is the target up to rounding.
    EXPECT_NEAR(Camera_GetDistance(camera_) - start, c.moved, 64);
    EXPECT_EQ(hblank_->active, 1u) << "the H-blank system runs again";
    EXPECT_EQ(hblank_->tasks[0].active, 0u) << "no scanline task left";
    EXPECT_EQ(GX_GetVisibleWnd(), 0u) << "no window left";
    Camera_SetDistance(start, camera_);
  }
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(WildEntries, TheRippleInvertsEveryOtherBandOfItsWriteBuffer) {
  ScreenShakeEffect shake{};
  ScreenShakeEffect_Init(&shake, HEAP_FIELD_MAP);
  ASSERT_NE(shake.scrollManager, nullptr);
  u32 *lines = ScreenScrollManager_GetWriteBuffer(shake.scrollManager);
  for (u32 i = 0; i < 192; i++) lines[i] = 0xABCD0000u | (i + 1);
  ScreenShakeEffect_InvertBuffer(&shake, 2);
  EXPECT_EQ(lines[0], 1u);
  EXPECT_EQ(lines[1], 2u);
  EXPECT_EQ(lines[2], (u32)(u16)-3);
  EXPECT_EQ(lines[3], (u32)(u16)-4);
  EXPECT_EQ(lines[4], 5u);
  ScreenShakeEffect_InvertBuffer(&shake, 0);  // a band of 0 acts as 1
  EXPECT_EQ(lines[1], (u32)(u16)-2);
  ScreenShakeEffect_Finish(&shake);
  EXPECT_EQ(shake.scrollManager, nullptr);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), mapFree_);
}

} // namespace f_encounter_wild_test
