// The beacon and mission views' requests as field events: the wait event
// that plays the feedback, clears the running flag and hands over to the
// real event, and what each request leaves behind in its view.
#include <cstring>

#include "m2_test.h"
#include "m2/beacon_status.h"
#include "m2/beacon_view_sub.h"
#include "m2/fmission_view.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace subscreen_view_events_test {
namespace {

constexpr HeapID kHeap = 7;
void NoError(int) {}

class ViewEvents : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_HeapCreateChild(1, GAMESYS_HEAP, GAMESYS_HEAP_SIZE);
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_HIDInit(0, 0);
    initTableArea(0);
    mainBackupSystemInit(kHeap, NoError, NoError);
    SaveControl_Create(kHeap);
    sWork = &frame_;
    MATH_InitRand32(&frame_.lc, 1);
    sRTCCache.date = {10, 5, 20, 0};
    sRTCCache.time = {12, 0, 0};
    param_ = GameSystem_CreateProcData(0, 0, nullptr, 0);
    GSYS_Create(&sys_, GAMESYS_HEAP, param_);
  }
  void TearDown() override {
    GSYS_Free(&sys_);
    SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  // Frames of the event stack until it is empty; false when it never empties.
  bool RunEvents(GameEvent *e, int frames = 10) {
    GSYS_SetNowEvent(&sys_, e);
    for (int i = 0; i < frames && GSYS_GetNowEvent(&sys_); i++) GSYS_UpdateEvents_game(&sys_);
    return GSYS_GetNowEvent(&sys_) == nullptr;
  }
  GameSystem sys_{};
  GameSysProcData *param_ = nullptr;
  QJL_FrameWork frame_{};
};

TEST_F(ViewEvents, TheMissionViewsCallEventRunsItsFeedbackThenTheRealEvent) {
  FMissionView view{};
  view.system = &sys_;
  view.passPowerToActivate = 12;
  FMissionViewSetup_RequestEvent(&view, FMISSION_REQ_ACTIVATE);
  GameEvent *e = FMissionView_CheckEvent(&view, TRUE);
  ASSERT_NE(nullptr, e);
  EXPECT_EQ(FMISSION_REQ_NONE, view.request);
  EXPECT_EQ(1, view.eventRunning);
  EXPECT_EQ(0, view.callFinished);
  // The power went to the event; the offer sees it taken.
  EXPECT_EQ(FEST_PASS_NONE, view.passPowerToActivate);
  EXPECT_TRUE(RunEvents(e));
  EXPECT_EQ(0, view.eventRunning);
  EXPECT_EQ(1, view.callFinished);

  // The field's own screens need a field; these two end at once here.
  for (u16 request : {FMISSION_REQ_RETIRE, FMISSION_REQ_PASS_POWER_LIST}) {
    FMissionViewSetup_RequestEvent(&view, request);
    EXPECT_EQ(0, view.callFinished);
    GameEvent *call = FMissionView_CheckEvent(&view, TRUE);
    ASSERT_NE(nullptr, call) << request;
    EXPECT_TRUE(RunEvents(call)) << request;
    EXPECT_EQ(1, view.callFinished) << request;
  }
}

TEST_F(ViewEvents, TheBeaconViewsWaitEventHandsOverAndClearsWhatTheRequestUsed) {
  BeaconView view{};
  view.system = &sys_;
  view.passPowerToActivate = 9;
  BeaconView_RequestEvent(&view, BEACON_REQ_ACTIVATE);
  GameEvent *e = BeaconView_CheckEvent(&view, TRUE);
  ASSERT_NE(nullptr, e);
  EXPECT_EQ(BEACON_REQ_NONE, view.request);
  EXPECT_EQ(1, view.waitEventRunning);
  EXPECT_EQ((u8)BEACON_PASS_POWER_NONE, view.passPowerToActivate);
  EXPECT_TRUE(RunEvents(e));
  EXPECT_EQ(0, view.waitEventRunning);

  // A mission request takes the offered mission and clears the offer.
  FestMissionConfig_Clear(&view.offeredMission);
  view.offeredMission.mission = 5;
  BeaconView_RequestEvent(&view, BEACON_REQ_MISSION_MESSAGE);
  e = BeaconView_CheckEvent(&view, TRUE);
  ASSERT_NE(nullptr, e);
  EXPECT_FALSE(isFesMissionAvailable(&view.offeredMission));
  EXPECT_TRUE(RunEvents(e));
  // The tasks feedback waits for the view's tasks.
  view.pendingTasks = 0;
  BeaconView_RequestEvent(&view, BEACON_REQ_PASS_POWER_LIST);
  EXPECT_TRUE(RunEvents(BeaconView_CheckEvent(&view, TRUE)));
}

} // namespace
} // namespace subscreen_view_events_test
