// The beacon and mission views' requests as field events: the event each
// request hands over (the real events behind them need a field, so they
// are only made here), and what each request leaves behind in its view.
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
    QJL_HeapCreateChild(1, 21, 0x20000);  // the field map's heap, where the pass power events live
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
  // The real events behind the requests need a field; here each made event
  // is only taken back.
  static void Drop(GameEvent *e) {
    if (e) GameEvent_Free(e);
  }
  GameSystem sys_{};
  GameSysProcData *param_ = nullptr;
  QJL_FrameWork frame_{};
};

TEST_F(ViewEvents, TheMissionViewsRequestsHandOverAnEventAndTheirPower) {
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
  Drop(e);
  view.eventRunning = 0;

  for (u16 request : {FMISSION_REQ_RETIRE, FMISSION_REQ_PASS_POWER_LIST}) {
    FMissionViewSetup_RequestEvent(&view, request);
    EXPECT_EQ(0, view.callFinished);
    GameEvent *call = FMissionView_CheckEvent(&view, TRUE);
    ASSERT_NE(nullptr, call) << request;
    EXPECT_EQ(FMISSION_REQ_NONE, view.request) << request;
    Drop(call);
    view.eventRunning = 0;
  }
}

TEST_F(ViewEvents, TheBeaconViewsRequestsHandOverAnEventAndClearWhatTheyUsed) {
  BeaconView view{};
  view.system = &sys_;
  view.passPowerToActivate = 9;
  BeaconView_RequestEvent(&view, BEACON_REQ_ACTIVATE);
  GameEvent *e = BeaconView_CheckEvent(&view, TRUE);
  ASSERT_NE(nullptr, e);
  EXPECT_EQ(BEACON_REQ_NONE, view.request);
  EXPECT_EQ(1, view.waitEventRunning);
  EXPECT_EQ((u8)BEACON_PASS_POWER_NONE, view.passPowerToActivate);
  Drop(e);
  view.waitEventRunning = 0;

  // A mission request takes the offered mission and clears the offer.
  FestMissionConfig_Clear(&view.offeredMission);
  view.offeredMission.mission = 5;
  BeaconView_RequestEvent(&view, BEACON_REQ_MISSION_MESSAGE);
  e = BeaconView_CheckEvent(&view, TRUE);
  ASSERT_NE(nullptr, e);
  EXPECT_FALSE(isFesMissionAvailable(&view.offeredMission));
  Drop(e);
  view.waitEventRunning = 0;
  view.pendingTasks = 0;
  BeaconView_RequestEvent(&view, BEACON_REQ_PASS_POWER_LIST);
  e = BeaconView_CheckEvent(&view, TRUE);
  EXPECT_NE(nullptr, e);
  Drop(e);
}

} // namespace
} // namespace subscreen_view_events_test
