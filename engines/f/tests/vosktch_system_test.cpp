// The watch as the field makes it from the kit's saved game with the watch
// given: the first app revealed, a press of the lower side button that
// conceals, waits and brings up the next registered app, a second press
// during the conceal that shows the app counter, the field's step event,
// and the shutdown that clears the field's handle and gives the heaps back.
#include "f/vosktch_system.h"

#include "f/bottom_screen.h"
#include "f/heap.h"
#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_vosktch_system_test {

using ftest::VosktchSystemInField;

TEST_F(VosktchSystemInField, TheFirstAppComesUpAndTheLowerButtonSwitchesToTheNext) {
  EXPECT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  EXPECT_EQ(system_->appID, (s32)fkit::kKitWatchSavedApps[0]);
  EXPECT_EQ(system_->overlayID, fkit::kKitWatchAppOverlayFirst);
  EXPECT_EQ(system_->appLoadState, VOSKTCH_APP_LOADED) << "the first app reported itself loaded";
  EXPECT_FALSE(system_->switchingApp);
  // The apps reach the screen's shared setup through the system.
  EXPECT_EQ(VosktchSystem_GetTaskData(), system_->graphics);
  EXPECT_EQ(VosktchGraphics_GetBgConfig(), system_->graphics->bgConfig);
  const u16 *cover = (const u16 *)Bg_GetTilemapBuffer(system_->graphics->bgConfig, VOSKTCH_LAYER_COVER);
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover[12 * 32 + 2] & 0x3FF, 64) << "the cover revealed";

  PressLower();
  EXPECT_TRUE(system_->switchingApp) << "the conceal runs";
  EXPECT_EQ(system_->nextDirection, 1u);
  EXPECT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
  EXPECT_EQ(Vosktch_CurrentAppID(watch_), (u32)fkit::kKitWatchSavedApps[1]);
  EXPECT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  EXPECT_EQ(system_->appID, (s32)fkit::kKitWatchSavedApps[1]);
  EXPECT_EQ(system_->overlayID, fkit::kKitWatchAppOverlayFirst + fkit::kKitWatchSavedApps[1]);
  EXPECT_FALSE(system_->switchingApp);
  EXPECT_FALSE(system_->loadingNewApp);

  // A second press during the conceal: the counter shows the chosen app.
  PressLower();
  PressLower();
  ASSERT_EQ(system_->subState, 1) << "the conceal still runs";
  for (u32 f = 0; f < 10 && system_->subState == 1; f++) MainLoopPass();
  EXPECT_EQ(system_->subState, 4) << "the counter is shown";
  EXPECT_TRUE(system_->graphics->appCounter.loaded);
  EXPECT_EQ(system_->shownAppID, (u32)fkit::kKitWatchSavedApps[2]);
  const u32 wait = RunUntilState(VOSKTCH_STATE_APP_CHANGE);
  EXPECT_GE(wait, 30u) << "the counter's wait";
  EXPECT_LT(wait, 40u);
  EXPECT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  EXPECT_FALSE(system_->graphics->appCounter.loaded);
  EXPECT_EQ(system_->appID, (s32)fkit::kKitWatchSavedApps[2]);
}

TEST_F(VosktchSystemInField, StepsWrapPastTheLimitAndTheShutdownClearsTheHandle) {
  ASSERT_EQ(Vosktch_StepCount(watch_), fkit::kKitWatchSavedSteps);
  FieldSystem_SendVosktchEvent(sFieldSystem, VOSKTCH_EVENT_STEP, 0);
  EXPECT_EQ(Vosktch_StepCount(watch_), 0u);
  EXPECT_TRUE(system_->pedometerUpdated);
  MainLoopPass();
  EXPECT_FALSE(system_->pedometerUpdated) << "one frame only";

  FieldSystem_EndBottomScreen(sFieldSystem);
  EXPECT_EQ(system_->state, VOSKTCH_STATE_SHUTTING_DOWN);
  u32 frames = 0;
  while (!FieldSystem_IsBottomScreenDone(sFieldSystem) && frames < 60) MainLoopPass(), frames++;
  EXPECT_LT(frames, 60u);
  EXPECT_EQ(FieldSystem_GetVosktchSystem(), nullptr);
  EXPECT_TRUE(Heap_Create(3, VOSKTCH_SYSTEM_HEAP, VOSKTCH_HEAP_SIZE)) << "heap 7 was given back";
  Heap_Destroy(VOSKTCH_SYSTEM_HEAP);
}

// Apps read touches only inside the app screen, 16-206 by 16-174; a tap is
// the touch's first frame; nothing while the watch switches apps.
TEST_F(VosktchSystemInField, AppsReadHeldAndTappedPointsOnTheAppScreenOnly) {
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  struct Case {
    u16 x, y;
    bool inside;
  };
  for (Case c : {Case{16, 16, true}, Case{206, 174, true}, Case{100, 100, true}, Case{207, 100, false},
                 Case{15, 100, false}, Case{100, 175, false}, Case{100, 15, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Touch(c.x, c.y);
    MainLoopPass();
    u32 x = 0, y = 0;
    EXPECT_EQ(VosktchSystem_GetDisplayTappedCoords(&x, &y), c.inside);
    EXPECT_EQ(x, c.x) << "written inside or out";
    EXPECT_EQ(y, c.y);
    x = y = 0;
    EXPECT_EQ(VosktchSystem_GetDisplayHeldCoords(&x, &y), c.inside);
    EXPECT_EQ(x, c.x);
    MainLoopPass();
    x = y = 0;
    EXPECT_FALSE(VosktchSystem_GetDisplayTappedCoords(&x, &y)) << "a tap lasts one frame";
    EXPECT_EQ(x, 0u);
    EXPECT_EQ(VosktchSystem_GetDisplayHeldCoords(&x, &y), c.inside) << "still held";
    Lift();
    MainLoopPass();
    EXPECT_FALSE(VosktchSystem_GetDisplayHeldCoords(&x, &y)) << "no touch";
  }

  PressLower();
  ASSERT_TRUE(system_->switchingApp);
  Touch(100, 100);
  MainLoopPass();
  u32 x = 0, y = 0;
  EXPECT_FALSE(VosktchSystem_GetDisplayTappedCoords(&x, &y));
  EXPECT_FALSE(VosktchSystem_GetDisplayHeldCoords(&x, &y));
  EXPECT_EQ(x, 0u) << "nothing written while switching";
  Lift();
}

} // namespace f_vosktch_system_test
