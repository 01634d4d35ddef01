// The lower screen's applications: the pass power screen's parameter and
// its answers, the egg demo's check, the beacon views' request, and the
// pass powers a link level offers.
#include <cstring>
#include <vector>

#include "game_system_fixture.h"
#include "m2/bag_save.h"
#include "m2/game_data.h"
#include "m2/pass_power.h"
#include "m2/save_control.h"
#include "m2/subscreen_events.h"
#include "m2/event_wifi_club.h"
#include "m2/totusky_forest.h"
#include "m2/vsk.h"

using namespace QZ_NS;

// Its own scope: the cases of a test program compile in batches.
namespace subscreen_events_test {
namespace {

struct Seen {
  s32 answer = 0;
  s32 chosen = 0;
  int passPowerScreens = 0;
  int eggDemos = 0;
  BeaconDetailParam detail{};
  MedalInfoLogParam medal{};
  std::vector<s32> pushed;
} gSeen;

} // namespace

// The music pushed is only seen: no sound runs in these cases.
extern "C" GameEvent *__wrap__ZN3kav25EventBGMPlayPushEx_CreateEPNS_10GameSystemEitt(GameSystem *system, s32 bgm, u16,
                                                                                    u16) {
  gSeen.pushed.push_back(bgm);
  return GameEvent_Create(system, nullptr, [](GameEvent *, int *, void *) -> BOOL { return TRUE; }, 0);
}

namespace {

int PassPowerScreen(QJL_Proc *, int *, void *param, void *) {
  PassPowerAppParam *p = (PassPowerAppParam *)param;
  gSeen.passPowerScreens++;
  p->answer = gSeen.answer;
  p->chosen = gSeen.chosen;
  return 1;
}
int EggDemo(QJL_Proc *, int *, void *, void *) {
  gSeen.eggDemos++;
  return 1;
}
int Detail(QJL_Proc *, int *, void *param, void *) {
  gSeen.detail = *(BeaconDetailParam *)param;
  return 1;
}
int Medal(QJL_Proc *, int *, void *param, void *) {
  gSeen.medal = *(MedalInfoLogParam *)param;
  return 1;
}
int Ends(QJL_Proc *, int *, void *, void *) { return 1; }
s32 gDeviceAnswer = 0;
int gCalls = 0;
int Device(QJL_Proc *, int *, void *param, void *) {
  ((CommVrdWork *)param)->deviceAnswer = gDeviceAnswer;
  return 1;
}
int Call(QJL_Proc *, int *, void *, void *) {
  gCalls++;
  return 1;
}

class HubEvents : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    gSeen = {};
    PassPower_Init();
    GPOWER_APP_PROC_FUNCTIONS = {PassPowerScreen, Ends, Ends};
    EGG_DEMO_PROC_FUNCTIONS = {EggDemo, Ends, Ends};
    BeaconDetail_ProcFunctions = {Detail, Ends, Ends};
    MedalInfoBeacon_ProcFunctions = {Medal, Ends, Ends};
    gd_ = GSYS_GetGameData(&sys_);
    COMM_VRD_FIELD_PROC_FUNCTIONS = {Device, Ends, Ends};
    COMM_VRD_PROC_FUNCTIONS = {Call, Ends, Ends};
    gCalls = 0;
  }
  // Runs the event until it ends (false) or hands over to the return to the
  // hub (true), which is dropped before it runs.
  bool EndsInTheHubReturn(GameEvent *event) {
    GSYS_SetNowEvent(&sys_, event);
    for (int n = 0; n < 300; n++) {
      GSYS_Update(&sys_);
      QJL_FadeUpdate();
      GameEvent *now = GSYS_GetNowEvent(&sys_);
      if (!now) return false;
      if (now->callback == EventTessariWarpReturn_Callback) {
        GSYS_SetNowEvent(&sys_, now->returnEvent);
        GameEvent_Free(now);
        return !GSYS_GetNowEvent(&sys_);
      }
    }
    ADD_FAILURE() << "the event did not end";
    return false;
  }
  void TearDown() override {
    PassPower_Init();
    CreatureGameSystemTest::TearDown();
  }
  GameData *gd_ = nullptr;
};

// At most ten running powers, taken by effect kind in order, then shortest
// time first with equal times in their order; the stored ones skip "none".
TEST_F(HubEvents, ThePassPowerScreenListsTenRunningPowersShortestFirst) {
  const u32 seconds[16] = {50, 0, 30, 30, 90, 10, 70, 20, 60, 40, 80, 5, 1, 2, 3, 4};
  for (u32 k = 0; k < 16; k++) {
    if (!seconds[k]) continue;
    g_PassPowerState.id[k] = (u8)(k + 1);
    g_PassPowerState.time[k] = seconds[k] * 60;
  }
  RudaRoziSave *block = getRudaRoziBlockAddress(GameData_GetSaveControl(gd_));
  RudaRoziSave_SetPassPower(block, 7, 0);
  RudaRoziSave_SetPassPower(block, PASSPOWER_NONE, 1);
  RudaRoziSave_SetPassPower(block, 9, 2);
  BagSave_AddItem(GameData_GetBag(gd_), PASS_POWER_ITEM, 3);
  PassPowerAppParam p{};
  EventPassPower_SetupParam(&p, 5, &sys_, gd_, GAMESYS_EVENT_HEAP);
  EXPECT_EQ(p.request, 5);
  EXPECT_EQ(p.items, 3);
  ASSERT_EQ(p.storedCount, 2);
  EXPECT_EQ(p.stored[0], 7u);
  EXPECT_EQ(p.stored[1], 9u);
  ASSERT_EQ(p.runningCount, 10);
  // Kinds 0 and 2-10: the eleventh (kind 11, 5 s) is left out.
  const u8 ids[10] = {6, 8, 3, 4, 10, 1, 9, 7, 11, 5};
  for (u32 i = 0; i < 10; i++) EXPECT_EQ(p.running[i].id, ids[i]) << i;
  for (u32 i = 1; i < 10; i++) EXPECT_LE(p.running[i - 1].seconds, p.running[i].seconds);
}

// Answer 2 goes back to the hub in place of the event; the others end it.
TEST_F(HubEvents, ThePassPowerAnswerDecidesWhatFollows) {
  for (s32 answer : {0, 1, 2, 3}) {
    gSeen.answer = answer;
    gSeen.chosen = 12;
    s32 request = 1;
    EXPECT_EQ(EndsInTheHubReturn(EventPassPower_Create(&sys_, &request)), answer == 2) << answer;
    EXPECT_EQ(gSeen.passPowerScreens, 1);
    gSeen.passPowerScreens = 0;
  }
}

// The call is made only when the device screen's choice is the call (1);
// its alert choice (0) and its back choice or low-battery end (2) go back to
// the hub.
TEST_F(HubEvents, TheVideoCallIsMadeOnTheDevicesAnswer) {
  for (s32 answer : {0, 1, 2}) {
    gDeviceAnswer = answer;
    gCalls = 0;
    EXPECT_EQ(EndsInTheHubReturn(EventCommVrd_Create(&sys_, nullptr)), answer != 1) << answer;
    EXPECT_EQ(gCalls, answer == 1 ? 1 : 0) << answer;
  }
}

TEST_F(HubEvents, OnlyAnEggHatchesInTheDemo) {
  PartyVsk *c = VoskParty_NewVsk(4, 1, 1, 0, 0, GAMESYS_EVENT_HEAP);
  ASSERT_TRUE(RunEvent(EventEggDemo_Create(&sys_, c), 2)) << "no egg: over at once";
  EXPECT_EQ(gSeen.eggDemos, 0);
  const u32 one = 1;
  VoskParty_SetParam(c, P_EGG_FLAG, &one);
  ASSERT_TRUE(RunEvent(EventEggDemo_Create(&sys_, c)));
  EXPECT_EQ(gSeen.eggDemos, 1);
  QJL_HeapFree(c);
}

// The log's word: the chosen entry in bits 0-7, the list top in 16-23.
TEST_F(HubEvents, TheBeaconViewsGetTheChosenEntryAndTheListTop) {
  u32 word = 0x00050003;
  ASSERT_TRUE(RunEvent(EventBeaconDetail_Create(&sys_, &word)));
  EXPECT_EQ(gSeen.pushed, std::vector<s32>({HUB_APP_MUSIC}));
  EXPECT_EQ(gSeen.detail.entry, 3);
  EXPECT_EQ(gSeen.detail.top, 5);
  EXPECT_EQ(gSeen.detail.gameData, gd_);
  word = 0x00020009;
  ASSERT_TRUE(RunEvent(EventMedalInfoBeacon_Create(&sys_, &word)));
  EXPECT_EQ(gSeen.medal.index, 9);
  EXPECT_EQ(gSeen.medal.row, 2);
}

// Each category takes the first row it may choose at the levels' sum; a
// category without one keeps its byte; the second group is cleared.
TEST_F(HubEvents, ALinkLevelOffersTheFirstChoosableRowOfEachCategory) {
  struct Case {
    u16 lunvane, morvane;
    u8 want[6];
  } cases[] = {
      {0, 0, {77, 1, 2, 3, 4, 5}},   // category 0's rows within reach can't be chosen
      {4, 6, {12, 1, 2, 3, 4, 5}},   // sum 10 reaches row 12
  };
  for (const Case &c : cases) {
    u8 levels[PASS_POWER_LEVELS_SIZE];
    std::memset(levels, 77, sizeof levels);
    levels[12] = (u8)c.lunvane;
    levels[13] = (u8)(c.lunvane >> 8);
    levels[14] = (u8)c.morvane;
    levels[15] = (u8)(c.morvane >> 8);
    probabilityLoop(levels);
    for (u32 k = 0; k < 6; k++) {
      EXPECT_EQ(levels[k], c.want[k]) << k;
      EXPECT_EQ(levels[6 + k], 0) << k;
    }
  }
}

} // namespace
}  // namespace subscreen_events_test
