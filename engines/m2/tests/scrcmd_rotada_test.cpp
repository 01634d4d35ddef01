// The festival mission commands outside a mission, the events the mission
// start and the warp out hand to the script, and the mission start event's
// frames from the hub.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2/rtc_cache.h"
#include "game_system_fixture.h"
#include "scrcmd_fix.h"
#include "m2/event_mapchange.h"
#include "m2/field_events.h"
#include "m2/field_fest_mission.h"
#include "m2/field_transition.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/link_festival.h"
#include "m2/scrcmd.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/vm.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace scrcmd_rotada_test {
namespace {

constexpr u16 kVar = 0x8000;

class RotadaCommands : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    StartScriptRun();
    GSYS_SetField(&sys_, &standInField_);
  }
  void TearDown() override {
    EndScriptRun();
    M2Test::TearDown();
  }
  u16 *Var(u32 n) { return ScriptWork_GetLocalWork(work_, (u16)(kVar + n)); }
  // The command's result variables 0x8000 and up, preset to 0xBEEF.
  std::vector<u16> Results(VMCmdFunc cmd, std::initializer_list<u16> operands, u32 results) {
    for (u32 i = 0; i < results; i++) *Var(i) = 0xBEEF;
    EXPECT_EQ(Run(cmd, operands), SCRCMD_WAIT) << "the festival commands take a frame";
    std::vector<u16> out;
    for (u32 i = 0; i < results; i++) out.push_back(*Var(i));
    return out;
  }
  // The event a command hands to its script's event.
  // The callback of the event the command calls (null when it calls none);
  // the event itself is freed here.
  GameEventFunc Called(VMCmdFunc cmd) {
    GameEvent *script = GameEvent_Create(&sys_, nullptr, [](GameEvent *, int *, void *) -> BOOL { return TRUE; }, 0);
    work_->event = script;
    GSYS_SetNowEvent(&sys_, script);
    EXPECT_EQ(Run(cmd), SCRCMD_WAIT);
    GameEvent *now = GSYS_GetNowEvent(&sys_);
    work_->event = nullptr;
    GSYS_SetNowEvent(&sys_, nullptr);
    GameEventFunc callback = now != script && now ? now->callback : nullptr;
    if (now != script) GameEvent_Free(now);
    GameEvent_Free(script);
    return callback;
  }
};

TEST_F(RotadaCommands, OutsideAMissionTheQueriesAnswerTheirFixedValues) {
  struct Case {
    const char *name;
    VMCmdFunc cmd;
    std::initializer_list<u16> operands;
    std::vector<u16> expect;
  } cases[] = {
      {"generic info", Scrcmd_Rotada_RotadaGetGenericInfo, {1, kVar}, {0}},
      {"item exchange", Scrcmd_Rotada_RotadaGetItemExchangeInfo, {3, 4, kVar, kVar + 1}, {17, 17}},
      {"item sale", Scrcmd_Rotada_RotadaGetItemSaleInfo, {kVar, kVar + 1}, {17, 9999}},
      {"quiz", Scrcmd_Rotada_RotadaGetVoskelQuizInfo, {kVar, kVar + 1, kVar + 2}, {1, 0, 0}},
      {"quiz species 2", Scrcmd_Rotada_RotadaGetVoskelQuizSpecies, {2, kVar}, {506}},
      {"bogus species 0", Scrcmd_Rotada_RotadaGetVoskelQuizBogusSpecies, {0, kVar}, {504}},
  };
  for (const Case &k : cases) EXPECT_EQ(Results(k.cmd, k.operands, (u32)k.expect.size()), k.expect) << k.name;
}

TEST_F(RotadaCommands, TheMissionStartAndTheWarpOutAreTheScriptsEvents) {
  EXPECT_EQ(Called(Scrcmd_Rotada_RotadaMissionStart), EventRotadaMission_Callback);
  EXPECT_EQ(Called(Scrcmd_Rotada_CallTessariWarpOut), EventTessariWarp_Callback);
  EXPECT_EQ(Called(Scrcmd_Rotada_RotadaBGMReturn), nullptr) << "no mission running: no music";
  EXPECT_EQ(Called(Scrcmd_Rotada_RotadaActorDelete), nullptr);
}

// ---------------------------------------------------------------- the start event

class RotadaMissionEvent : public m2test::CreatureGameSystemTest {
 protected:
  // The callbacks of the sub-events an event hands on, frame by frame, until
  // it ends; the sub-events themselves are not run.
  std::vector<std::pair<int, GameEventFunc>> Drive(GameEvent *ev, GameEventFunc callback, int limit = 200) {
    GSYS_SetNowEvent(&sys_, ev);
    int seq = 0;
    std::vector<std::pair<int, GameEventFunc>> chained;
    BOOL done = FALSE;
    for (int frame = 1; frame <= limit && !done; frame++) {
      done = callback(ev, &seq, ev->work);
      GameEvent *now = GSYS_GetNowEvent(&sys_);
      if (now != ev) {
        chained.push_back({frame, now->callback});
        GameEvent_Free(now);
        GSYS_SetNowEvent(&sys_, ev);
      }
    }
    EXPECT_TRUE(done);
    GameEvent_Free(ev);
    GSYS_SetNowEvent(&sys_, nullptr);
    return chained;
  }
  LinkFestival *StartMission() {
    sRTCCache.date = {10, 5, 20, 0};
    sRTCCache.time = {12, 0, 0};
    LinkFestival *fest = GSYS_GetLinkFestival(&sys_);
    FestMissionConfig mission;
    ClearFesMissionCfg(&mission);
    mission.mission = 3;
    LinkFestival_StartMission(fest, &mission, FALSE);
    return fest;
  }
};

// The event's frames by hand: the sub-events it hands on, by frame.
TEST_F(RotadaMissionEvent, TheLeaveEffectComesOnThe71stFrameAndTheWarpOut31FramesLater) {
  LinkFestival *fest = StartMission();
  PlayerState *guest = GameData_GetPlayerStateByNetID(GSYS_GetGameData(&sys_), 1);
  const VEC_Vec away = {5 << 12, 0, 7 << 12};
  PlayerState_SetWPos(guest, &away);

  auto chained = Drive(EventRotadaMission_Create(&sys_), EventRotadaMission_Callback);
  ASSERT_EQ(chained.size(), 2u);
  EXPECT_EQ(chained[0].first, 1) << "the mission start through its overlay";
  // Frame 2 the start effect, 3 the map is loaded, 4-74 the 71 frames to the
  // leave effect, 75-105 the 31 to the warp.
  EXPECT_EQ(chained[1].first, 105);
  EXPECT_EQ(chained[1].second, EventTessariWarp_Callback);
  EXPECT_EQ(PlayerState_GetWPos(guest)->x, 0) << "the guests' places cleared without the forest link";
  EXPECT_NE(GetFestMissionCfg(fest)->start, -1) << "the mission timer runs";
}

// The application between the field's close and open; after a finished
// mission (mode 1) the mission ends and the field comes back with an
// incoming transition, from the missions' list (mode 0) without one.
TEST_F(RotadaMissionEvent, TheFestivalApplicationRunsBetweenCloseAndOpen) {
  for (u32 mode : {0u, 1u}) {
    LinkFestival *fest = StartMission();
    GameEvent *in = CallFieldMapEntranceInTransition(&sys_, &standInField_, 1, 0, 1, 0, 0);
    const GameEventFunc inCallback = in->callback;
    GameEvent_Free(in);
    auto chained = Drive(EventFestival_Create(&sys_, &mode), EventFestival_Callback);
    ASSERT_EQ(chained.size(), mode ? 4u : 3u) << mode;
    EXPECT_EQ(chained[1].second, EventFieldClose_Callback) << mode;
    EXPECT_EQ(chained[2].second, EventFieldOpen_Callback) << mode;
    if (mode) {
      EXPECT_EQ(chained[3].second, inCallback);
    }
    EXPECT_EQ(isFesMissionAvailable(GetFestMissionCfg(fest)), mode == 0) << "only a finished mission ends";
  }
}

}  // namespace
}  // namespace scrcmd_rotada_test
