// The follower ally on a new game's actor system: the pairing's work and
// flag, the follower actor re-made after a warp and led behind the player,
// and the pair commands that make and end it from scripts.
#include "m2/field_follow.h"

#include <vector>

#include "m2/event_work.h"
#include "m2/field_action.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/game_data.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/services.h"

#include "hid_frames.h"
#include "m2_test.h"
#include "script_actor_fixture.h"
#include "script_builder.h"

using namespace QZ_NS;
using m2kit::Script;
using m2test::M2Test;

namespace {

class Follower : public m2test::NewGameActorsTest {
 protected:
  void SetUp() override {
    NewGameActorsTest::SetUp();
    // The player on (5, 5) facing right, his step begun on (4, 5).
    player_ = CreateNewActorByParam(actors_, 5, 5, DIR_RIGHT, FLDACT_PLAYER_ID, 3, 0, 10);
    SetActorInitialGPosX(player_, 4);
    SetActorInitialGPosZ(player_, 5);
  }
  void Run(const Script &s, int frames = 2) {
    ASSERT_NO_FATAL_FAILURE(Start(s));
    for (int f = 0; f < frames; f++) GSYS_UpdateEvents_game(&sys_);
  }
  BOOL Paired() { return GameData_CheckPairFlag(gd_); }
  u16 Status() { return *EventWork_GetWkPtr(GameData_GetEventWork(gd_), FOLLOW_STATUS_WORK); }
  FieldFollowerCfg *Cfg() { return GetFieldFollowerCfg(gd_); }
  FieldActor *player_ = nullptr;
};

TEST_F(Follower, WorkStartsClearedAndTheAllyIsNobodyWithoutAStatus) {
  EXPECT_EQ(Cfg()->partnerSlot, 255);
  EXPECT_EQ(Cfg()->entry, 0);
  EXPECT_EQ(getFollowFlagStatus(gd_), 255u);
  ASSERT_TRUE(setupNpcFollower(gd_, 2, 1, 40, 12, 700, 33));
  EXPECT_TRUE(Paired());
  EXPECT_EQ(Status(), 2);
  EXPECT_EQ(GetNowFollowerAllyTrID(gd_), 33u);
  EXPECT_TRUE(GetFollowWkIsPersistent(gd_));
  EXPECT_EQ(Cfg()->entry, 0x8000 | 12);
  // A second pairing, or a slot of 8 and up, changes nothing.
  EXPECT_FALSE(setupNpcFollower(gd_, 3, 0, 41, 13, 701, 34));
  EXPECT_EQ(Cfg()->scriptId, 700);
  // The status says none: no ally, whatever the work holds.
  *EventWork_GetWkPtr(GameData_GetEventWork(gd_), FOLLOW_STATUS_WORK) = 255;
  EXPECT_EQ(GetNowFollowerAllyTrID(gd_), 0u);
  ShutdownFollowWork(gd_);
  EXPECT_FALSE(Paired());
  EXPECT_EQ(Cfg()->allyTrainerId, 0);
  EXPECT_FALSE(setupNpcFollower(gd_, 8, 1, 40, 12, 700, 33));
  EXPECT_FALSE(Paired());
  EXPECT_EQ(Status(), 255);
}

TEST_F(Follower, WarpArrivalWithoutAConfiguredFollowerEndsThePairing) {
  EventWork_FlagSet(GameData_GetEventWork(gd_), PAIR_FLAG);
  *EventWork_GetWkPtr(GameData_GetEventWork(gd_), FOLLOW_STATUS_WORK) = 1;
  TryRespawnFollowActor(gd_, TRUE);
  EXPECT_FALSE(Paired());
  EXPECT_EQ(Status(), 255);
  EXPECT_EQ(FindFieldActor(actors_, FOLLOW_ACTOR_ID), nullptr);
}

TEST_F(Follower, HiddenFollowerShowsUpBehindThePlayerOnTheNextStep) {
  ASSERT_TRUE(setupNpcFollower(gd_, 0, 1, 40, 12, 700, 33));
  TryRespawnFollowActor(gd_, FALSE);
  FieldActor *f = FindFieldActor(actors_, FOLLOW_ACTOR_ID);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(GetActorMoveCode(f), FOLLOW_MOVE_CODE);
  EXPECT_EQ(FldAct_GetSCRID(f), 700);
  EXPECT_EQ(GetGPosX(f), 5);
  EXPECT_TRUE(IsActorHidden(f));
  EXPECT_FALSE(IsActorFlag256Clear(f));  // not talkable while waiting
  updateFollowerModel(gd_);
  EXPECT_EQ(GetGPosX(f), 4) << "on the cell the player's step began on";
  EXPECT_EQ(GetGPosZ(f), 5);
  EXPECT_EQ(GetActorFaceDir(f), (u32)DIR_RIGHT);
  EXPECT_FALSE(IsActorHidden(f));
  EXPECT_TRUE(IsActorFlag256Clear(f));

  // Placed behind at once: one cell opposite the facing, visible.
  DeleteActor(f);
  TryRespawnFollowActor(gd_, TRUE);
  f = FindFieldActor(actors_, FOLLOW_ACTOR_ID);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(GetGPosX(f), 4);
  EXPECT_FALSE(IsActorHidden(f));

  // Removed by other means: the next step ends the pairing.
  DeleteActor(f);
  updateFollowerModel(gd_);
  EXPECT_FALSE(Paired());
}

TEST_F(Follower, PairCommandsTurnAnActorIntoTheFollowerAndBack) {
  struct Case {
    const char *what;
    u16 persistent, script;
    u16 scriptAfter, idAfter;
  } cases[] = {
      {"own script kept, not persistent: its id comes back", 0, 0, 51, 20},
      {"persistent keeps 254", 1, 900, 51, 254},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    FieldActor *a = CreateNewActorByParam(actors_, 2, 2, DIR_DOWN, 20, 7, 0, 10);
    SetActorSCRID(a, 600);
    Script s;
    s.Cmd("ActorPairSet", {20, 3, c.persistent, 44, c.script}).Cmd("ActorPairGetTrID", {0x4000}).Cmd("VMHalt");
    Run(s);
    EXPECT_EQ(GetActorUID(a), FOLLOW_ACTOR_ID);
    EXPECT_EQ(GetActorMoveCode(a), FOLLOW_MOVE_CODE);
    EXPECT_EQ(FldAct_GetSCRID(a), c.script ? c.script : 600);
    EXPECT_EQ(Cfg()->entry & FOLLOW_OBJCODE_MASK, 7);
    EXPECT_EQ(Cfg()->originActorId, 20);
    EXPECT_EQ(*EventWork_GetWkPtr(GameData_GetEventWork(gd_), 0x4000), 44);
    EXPECT_EQ(Status(), 3);
    Script end;
    end.Cmd("ActorPairEnd", {51, 2}).Cmd("ActorPairGetTrID", {0x4001}).Cmd("VMHalt");
    *EventWork_GetWkPtr(GameData_GetEventWork(gd_), 0x4001) = 0x77;
    Run(end);
    EXPECT_EQ(GetActorUID(a), c.idAfter);
    EXPECT_EQ(FldAct_GetSCRID(a), c.scriptAfter);
    EXPECT_EQ(GetActorMoveCode(a), 2);
    EXPECT_FALSE(Paired());
    EXPECT_EQ(*EventWork_GetWkPtr(GameData_GetEventWork(gd_), 0x4001), 0) << "no follower: ally 0";
    DeleteActor(a);
  }
  // Nobody of that id: nothing changes; an end without actor 254 still ends.
  Script s;
  s.Cmd("ActorPairSet", {33, 3, 1, 44, 0}).Cmd("VMHalt");
  Run(s);
  EXPECT_FALSE(Paired());
  ASSERT_TRUE(setupNpcFollower(gd_, 1, 0, 40, 12, 700, 33));
  Script end;
  end.Cmd("ActorPairEnd", {0, 0}).Cmd("VMHalt");
  Run(end);
  EXPECT_FALSE(Paired());
  EXPECT_EQ(Status(), 255);
}

} // namespace
