// The Wi-Fi club's field task through the field task stack, one frame at a
// time: a valid login in mode 1 ends it without the lobby, offline the
// lobby is left, and each lobby result leads to its activity and back.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/ovl.h"
#include "xnc/xnc_offline.h"

#include "f/application.h"
#include "f/battle_frontier_app.h"
#include "f/berry_selection.h"
#include "f/friend_lists.h"
#include "f/game_records.h"
#include "f/save_data.h"
#include "f/system.h"
#include "f/services.h"
#include "f/skaskand.h"
#include "f/vars_flags.h"
#include "f/wifi_club.h"
#include "f_frames.h"
#include "field_fixture.h"
#include "frontier_ops.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_wifi_club_task_test {

// The lobby's scripted results (the real least body once they run out), and
// what the recruiting screen reports (declined while empty).
std::deque<s32> gWctLobbyResults;
std::deque<std::pair<u8, u8>> gWctGroups;  // started, voice chat
u32 gWctLobbyRuns = 0, gWctTrades = 0;
std::vector<s32> gWctLobbyModes;
std::vector<WifiGroupRoomArgs> gWctGroupArgs;
struct WctBattle {
  s32 friendChoice;
  u32 levelCap, form;
  bool operator==(const WctBattle &) const = default;
};
std::vector<WctBattle> gWctBattles;
// The treat making's contexts as the club hands them to the field, while
// the club cases run (the selection itself has its own cases).
bool gWctInClub = false;
std::vector<SkaskandBerrySelectionContext> gWctTreatMaking;

} // namespace f_wifi_club_task_test

extern "C" {
void __real__ZN3kov36FieldTask_OpenSkaskandBerrySelectionEPNS_11FieldSystemEPNS_29SkaskandBerrySelectionContextE(
    kov::FieldSystem *, kov::SkaskandBerrySelectionContext *);
int __real__ZN3kov13WifiClub_MainEPNS_18ApplicationManagerEPi(kov::ApplicationManager *, int *);
int __real__ZN3kov18WifiGroupRoom_MainEPNS_18ApplicationManagerEPi(kov::ApplicationManager *, int *);
int __wrap__ZN3kov13WifiClub_MainEPNS_18ApplicationManagerEPi(kov::ApplicationManager *m, int *state) {
  using namespace f_wifi_club_task_test;
  WifiClubArgs *args = (WifiClubArgs *)ApplicationManager_Args(m);
  gWctLobbyRuns++;
  gWctLobbyModes.push_back(args->mode);
  if (gWctLobbyResults.empty()) return __real__ZN3kov13WifiClub_MainEPNS_18ApplicationManagerEPi(m, state);
  args->mode = gWctLobbyResults.front();
  args->hostFriend = 7;
  gWctLobbyResults.pop_front();
  return 1;
}
int __wrap__ZN3kov18WifiGroupRoom_MainEPNS_18ApplicationManagerEPi(kov::ApplicationManager *m, int *state) {
  using namespace f_wifi_club_task_test;
  WifiGroupRoomArgs *args = (WifiGroupRoomArgs *)ApplicationManager_Args(m);
  gWctGroupArgs.push_back(*args);
  if (gWctGroups.empty()) return __real__ZN3kov18WifiGroupRoom_MainEPNS_18ApplicationManagerEPi(m, state);
  args->started = gWctGroups.front().first;
  args->voiceChat = gWctGroups.front().second;
  gWctGroups.pop_front();
  return 1;
}
void __wrap__ZN3kov19Encounter_NewVsWiFiEPNS_9FieldTaskEijj(kov::FieldTask *, s32 friendChoice, u32 levelCap, u32 form) {
  f_wifi_club_task_test::gWctBattles.push_back({friendChoice, levelCap, form});
}
void __wrap__ZN3kov12sub_0203DDDCEPNS_9FieldTaskE(kov::FieldTask *) { f_wifi_club_task_test::gWctTrades++; }
void __wrap__ZN3kov36FieldTask_OpenSkaskandBerrySelectionEPNS_11FieldSystemEPNS_29SkaskandBerrySelectionContextE(
    kov::FieldSystem *fieldSystem, kov::SkaskandBerrySelectionContext *context) {
  using namespace f_wifi_club_task_test;
  if (!gWctInClub)
    return __real__ZN3kov36FieldTask_OpenSkaskandBerrySelectionEPNS_11FieldSystemEPNS_29SkaskandBerrySelectionContextE(
        fieldSystem, context);
  gWctTreatMaking.push_back(*context);
}
}

namespace f_wifi_club_task_test {

u16 *gWctResultVar = nullptr;
bool gWctWithResult = false;

// The script's task: starts the club in its first step, ends when it is back.
BOOL WctScriptTask(FieldTask *task) {
  u32 *state = FieldTask_GetState(task);
  if ((*state)++ != 0) return TRUE;
  if (gWctWithResult) {
    WiFiClub_StartTaskWithResult(task, gWctResultVar);
  } else {
    WiFiClub_StartTask(task);
  }
  return FALSE;
}

class WiFiClubTask : public ftest::FieldSystemTest {
 protected:
  void SetUp() override {
    FieldSystemTest::SetUp();
    UseKitFile(PathOf(fkit::kFrontierScriptArchive).c_str());  // the selector scene's script
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    fieldSystem_->saveData = save_;
    gWctLobbyResults.clear();
    gWctGroups.clear();
    gWctLobbyModes.clear();
    gWctGroupArgs.clear();
    gWctBattles.clear();
    gWctTreatMaking.clear();
    gWctInClub = true;
    gWctLobbyRuns = gWctTrades = 0;
    result_ = 0xFFFF;
    gWctResultVar = &result_;
    gWctWithResult = false;
    gAsserts = 0;
  }
  void TearDown() override {
    gWctInClub = false;
    FieldSystemTest::TearDown();
  }
  void Login() { ((StubUserData *)WiFiList_GetUserData(SaveData_GetWiFiList(save_)))->profileId = 1; }
  // Runs the script task until the stack ends; the frame it ended in.
  u32 RunClub(bool withResult) {
    gWctWithResult = withResult;
    EXPECT_NE(FieldSystem_CreateTask(fieldSystem_, WctScriptTask, nullptr), nullptr);
    while (frame_ < 400) {
      // Once the frontier's selector is up the player leaves it with B.
      const ApplicationManager *child = manager_->child;
      const bool frontier = child && child->appTemplate.init == gBattleFrontierAppTemplate.init && child->data;
      if (frontier && !frontier_) {
        frontier_ = *((const BattleFrontierApp *)child->data)->fieldData;
        frontierOverlays_ = PortOvl_IsLoaded(104) && PortOvl_IsLoaded(105) && PortOvl_IsLoaded(63);
      }
      gSystem.pressedKeys = frontier ? (u32)PAD_BUTTON_B : 0u;
      if (FieldFrame()) return frame_ - 1;
    }
    ADD_FAILURE() << "the club task never ended";
    return 0;
  }
  bool Flagged() { return VarsFlags_CheckFlag(SaveData_GetVarsFlags(save_), 2444); }
  SaveData *save_ = nullptr;
  u16 result_ = 0;
  // The selector's record as the frontier first ran it.
  std::optional<FrontierFieldData> frontier_;
  bool frontierOverlays_ = false;
};

TEST_F(WiFiClubTask, Mode1WithAValidLoginEndsAtOnceWithResult0) {
  Login();
  // Frame 1 starts the club; frame 2 finds the login; frame 3 frees it and
  // the script task resumes and ends.
  EXPECT_EQ(RunClub(true), 3u);
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(gWctLobbyRuns, 0u);
  EXPECT_TRUE(HeapsBack());
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(WiFiClubTask, OfflineTheLobbyIsLeftAndEveryRecordFreed) {
  for (bool withResult : {false, true}) {
    SCOPED_TRACE(withResult);
    gWctLobbyModes.clear();
    gWctLobbyRuns = 0;
    frame_ = 1;
    EXPECT_NE(RunClub(withResult), 0u);
    EXPECT_EQ(gWctLobbyRuns, 1u);
    EXPECT_EQ(gWctLobbyModes, (std::vector<s32>{withResult ? 1 : 2}));
    EXPECT_EQ(result_, 0xFFFF);  // leaving writes no result
    EXPECT_FALSE(Flagged());
    EXPECT_TRUE(HeapsBack());
  }
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(WiFiClubTask, LobbyResultsLeadToTheirActivityAndBackToTheLobby) {
  struct Case {
    std::vector<s32> results;            // then the lobby is left
    std::vector<std::pair<u8, u8>> groups;
    std::vector<WctBattle> battles;
    u32 trades;
    u32 lobbyRuns;
    u16 resultVar;
    u32 minigames;
  } cases[] = {
      {{1}, {}, {{7, 50, 0}}, 0, 2, 0xFFFF, 0},
      {{2, 6}, {}, {{7, 100, 0}, {7, 0, 1}}, 0, 3, 0xFFFF, 0},
      {{3, 4, 5}, {}, {{7, 0, 0}, {7, 50, 1}, {7, 100, 1}}, 0, 4, 0xFFFF, 0},
      {{7}, {}, {}, 1, 2, 0xFFFF, 0},
      {{10}, {}, {}, 0, 1, 1, 0},
      // Recruiting declined: back to the lobby; accepted: the activity first.
      {{11}, {}, {}, 0, 2, 0xFFFF, 0},
      {{11}, {{1, 1}}, {}, 0, 2, 0xFFFF, 0},
      {{12}, {}, {}, 0, 2, 0xFFFF, 0},
      {{13, 14, 15}, {{1, 0}, {0, 0}, {1, 1}}, {}, 0, 4, 0xFFFF, 2},
      // A result the table doesn't know leaves rather than holding the field.
      {{0}, {}, {}, 0, 1, 0xFFFF, 0},
      {{16}, {}, {}, 0, 1, 0xFFFF, 0},
  };
  GameRecords *records = SaveData_GetGameRecords(save_);
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.results));
    gWctLobbyResults.assign(c.results.begin(), c.results.end());
    gWctGroups.assign(c.groups.begin(), c.groups.end());
    gWctBattles.clear();
    gWctGroupArgs.clear();
    gWctLobbyModes.clear();
    gWctLobbyRuns = gWctTrades = 0;
    result_ = 0xFFFF;
    frame_ = 1;
    const u32 score = GameRecords_GetTrainerScore(records);
    frontier_.reset();
    EXPECT_NE(RunClub(true), 0u);
    // Recruiting for the frontier runs its online selector (scene 14) until B.
    ASSERT_EQ(frontier_.has_value(), c.results == std::vector<s32>{12});
    if (frontier_) {
      EXPECT_EQ(frontier_->sceneID, 14);
      EXPECT_EQ(frontier_->fieldSystem, fieldSystem_);
      EXPECT_EQ(frontier_->saveData, save_);
      EXPECT_EQ(frontier_->facility, nullptr);
      EXPECT_EQ(frontier_->fieldRecord, fieldSystem_->battleSubscreenSettings);
      EXPECT_TRUE(frontierOverlays_);
      EXPECT_FALSE(PortOvl_IsLoaded(104) || PortOvl_IsLoaded(105) || PortOvl_IsLoaded(63));
    }
    EXPECT_EQ(gWctBattles, c.battles);
    EXPECT_EQ(gWctTrades, c.trades);
    EXPECT_EQ(gWctLobbyRuns, c.lobbyRuns);
    EXPECT_EQ(result_, c.resultVar);
    // The lobby runs again with its last result as the mode.
    for (size_t i = 1; i < gWctLobbyModes.size(); i++) EXPECT_EQ(gWctLobbyModes[i], c.results[i - 1]);
    // Each minigame counts once in the trainer score.
    EXPECT_EQ(GameRecords_GetTrainerScore(records) - score, c.minigames * fkit::KitScoreIncrement(50));
    EXPECT_TRUE(HeapsBack());
  }
  EXPECT_EQ(gAsserts, 0u);
}

// Treat making recruited in the club opens the linked berry selection over
// the field with the group's voice chat setting; the club frees its context.
TEST_F(WiFiClubTask, RecruitedTreatMakingOpensTheLinkedSelectionWithItsVoiceChat) {
  for (u8 voiceChat : {0, 1}) {
    SCOPED_TRACE(voiceChat);
    gWctLobbyResults.assign({11});
    gWctGroups.assign({{1, voiceChat}});
    gWctTreatMaking.clear();
    gWctLobbyRuns = 0;
    frame_ = 1;
    RunClub(false);
    ASSERT_EQ(gWctTreatMaking.size(), 1u);
    const SkaskandBerrySelectionContext &c = gWctTreatMaking[0];
    EXPECT_EQ(c.mode, (u32)BERRY_SELECTION_LINKED);
    EXPECT_EQ(c.online, 1u);
    EXPECT_EQ(c.voiceChat, voiceChat);
    EXPECT_EQ(c.saveData, save_);
    EXPECT_EQ(c.bag, SaveData_GetBag(save_));
    EXPECT_EQ(c.skaskandCase, SaveData_GetSkaskandCase(save_));
    EXPECT_EQ(c.journal, fieldSystem_->journalEntry);
    EXPECT_EQ(gWctLobbyRuns, 2u);
    EXPECT_TRUE(HeapsBack());
  }
  // Declined recruiting cooks nothing.
  gWctLobbyResults.assign({11});
  gWctTreatMaking.clear();
  frame_ = 1;
  RunClub(false);
  EXPECT_TRUE(gWctTreatMaking.empty());
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(WiFiClubTask, TheRecruitingScreenGetsItsActivityAndTheKitsSize) {
  gWctLobbyResults.assign({11, 13, 14, 15});
  RunClub(false);
  ASSERT_EQ(gWctGroupArgs.size(), 4u);
  for (u32 activity = 0; activity < 4; activity++) {
    EXPECT_EQ(gWctGroupArgs[activity].activity, activity);
    EXPECT_EQ(gWctGroupArgs[activity].minMembers, 2);
    EXPECT_EQ(gWctGroupArgs[activity].maxMembers, fkit::kGroupRoomMaxMembers[activity]);
    EXPECT_EQ(gWctGroupArgs[activity].saveData, save_);
  }
  EXPECT_TRUE(HeapsBack());
}

TEST_F(WiFiClubTask, WithALoginTheLobbyMarksTheConnectionAndSettingsReset) {
  Login();
  gWctLobbyResults.assign({9});
  gWctWithResult = false;
  ASSERT_NE(FieldSystem_CreateTask(fieldSystem_, WctScriptTask, nullptr), nullptr);
  std::string from;
  try {
    while (frame_ < 100) FieldFrame();
  } catch (const ftest::Reset &r) {
    from = r.from;
  }
  EXPECT_EQ(from, "FieldTask_WifiClub");
  EXPECT_TRUE(Flagged());
  // The club's settings need only their own overlay, left for the reset.
  EXPECT_TRUE(PortOvl_IsLoaded(18));
  EXPECT_FALSE(PortOvl_IsLoaded(4));
}

} // namespace f_wifi_club_task_test
