// The actor commands run from scripts on a new game's actor system: lookups
// and their "none" answers, creation with a look from the event work,
// computed walk routes past blocked tiles, and lists that must end inside
// their script.
#include <vector>

#include "m2/event_work.h"
#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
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

class ScriptActorCommands : public m2test::NewGameActorsTest {
 protected:
  // A fatal failure inside Start leaves only this helper, so the calling test goes on to its own
  // checks. Only events are updated here; a test that needs queued lists to advance must also call
  // QJL_TCBMgrUpdate.
  void Run(const Script &s, int frames = 1) {
    ASSERT_NO_FATAL_FAILURE(Start(s));
    for (int f = 0; f < frames; f++) GSYS_UpdateEvents_game(&sys_);
  }
  // The id comes first here, while CreateNewActorByParam takes x and z ahead of it. The move code
  // passed on is 0.
  FieldActor *New(u16 id, s32 x, s32 z, u32 code = 3) {
    return CreateNewActorByParam(actors_, x, z, 1, id, code, 0, 0);
  }
  // The list the first queued task of the run holds.
  std::vector<std::pair<u16, u16>> FirstList() {
    std::vector<std::pair<u16, u16>> out;
    // Only slot 0 is read, so an empty result means that no list was queued there.
    FieldAcmdTCB *t = ScriptWork_GetSubwork(work_)->acmdTasks[0];
    if (!t) return out;
    for (const AcmdEntry *e = t->current;; e++) {
      out.push_back({e->code, e->repeat});
      // The end entry is pushed before this check and so belongs to the result. Stopping after 41
      // entries keeps a list with no end from being read forever.
      if (e->code >= 253 || out.size() > 40) break;
    }
    return out;
  }
};

TEST_F(ScriptActorCommands, LookupsWriteWhatTheyFindAndNothingForNobody) {
  New(5, 7, 9);
  // Marker values show which variables a command wrote and which it left untouched.
  Wk(0x4010) = 0x1234;
  Wk(0x4011) = 0x1234;
  Wk(0x4012) = 0x1234;
  Script s;
  // Operand order differs between commands: ActorGetGPos takes the actor first, ActorGetMoveCode
  // the result variable first.
  s.Cmd("ActorGetGPos", {5, 0x4000, 0x4001})
      .Cmd("ActorGetMoveCode", {0x4002, 241})  // nobody: 0
      .Cmd("ActorFindByGPos", {0x4010, 0x4011, 7, 0, 9})
      .Cmd("ActorFindByGPos", {0x4012, 0x4013, 8, 0, 9})  // an empty tile
      .Cmd("ActorGetUserParam", {5, 3, 0x4014})            // past index 2
      .Cmd("VMHalt");
  // Nonzero beforehand, so that the 0 expected in 0x4002 and 0x4013 can only come from the
  // command.
  Wk(0x4002) = 7;
  Wk(0x4013) = 9;
  Wk(0x4014) = 0x77;
  Run(s);
  EXPECT_EQ(Wk(0x4000), 7);
  EXPECT_EQ(Wk(0x4001), 9);
  EXPECT_EQ(Wk(0x4002), 0);
  EXPECT_EQ(Wk(0x4010), 5);
  EXPECT_EQ(Wk(0x4011), 1);
  EXPECT_EQ(Wk(0x4012), 0x1234);  // left alone
  // On an empty tile only the found flag is written. The id variable keeps its old value, so a
  // script has to test the flag first.
  EXPECT_EQ(Wk(0x4013), 0);
  EXPECT_EQ(Wk(0x4014), 0x77);
}

TEST_F(ScriptActorCommands, NewActorsTakeTheirLookFromTheEventWorkAndStayFrozen) {
  // Object code 165, used below, is replaced by the value of this work variable, so actor 20 ends
  // up with look 42.
  Wk(0x4023) = 42;
  Script s;
  s.Cmd("ActorNew", {2, 3, 1, 20, 165, 0}).Cmd("ActorNew", {4, 3, 1, 21, 12, 0}).Cmd("ActorDelete", {21}).Cmd("VMHalt");
  Run(s);
  FieldActor *a = FindFieldActor(actors_, 20);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(FldAct_GetObjCode(a), 42);
  EXPECT_EQ(GetGPosX(a), 2);
  EXPECT_TRUE(IsActorMovementDisabled(a));
  EXPECT_EQ(FindFieldActor(actors_, 21), nullptr);
}

TEST_F(ScriptActorCommands, WalkRoutesGoAxisByAxisAndStepAroundBlockedTiles) {
  struct Case {
    const char *name;
    std::vector<std::pair<s32, s32>> blockers;
    // In the expected lists, kind 0 gives codes 8 to 11 for up, down, left and right, and kind 8
    // starts the same order at 12. Order 1 walks z before x.
    u16 toX, toZ, flags, kind, order;
    std::vector<std::pair<u16, u16>> list;
  } cases[] = {
      {"x first", {}, 5, 1, 0, 0, 0, {{11, 1}, {11, 1}, {8, 1}, {8, 1}, {253, 0}}},
      {"z first, running", {}, 5, 1, 0, 8, 1, {{12, 1}, {12, 1}, {15, 1}, {15, 1}, {253, 0}}},
      {"on its own row: one axis", {}, 1, 3, 0, 0, 0, {{10, 1}, {10, 1}, {253, 0}}},
      {"already there", {}, 3, 3, 0, 0, 0, {{253, 0}}},
      // a person on (4, 3): up beside it first, then back down in one entry
      {"around a person", {{4, 3}}, 6, 3, 0, 0, 0, {{8, 1}, {11, 1}, {11, 1}, {9, 1}, {11, 1}, {253, 0}}},
      {"upper side shut: the lower", {{4, 3}, {4, 2}}, 6, 3, 0, 0, 0,
       {{9, 1}, {11, 1}, {11, 1}, {8, 1}, {11, 1}, {253, 0}}},
      // only the cell aside and ahead counts: (3, 2) beside the walker does not
      // shut the offset-2 detour above, nor (5, 2) the way back from (5, 1)
      {"smallest free offset", {{4, 3}, {4, 2}, {4, 4}, {3, 2}, {5, 2}}, 6, 3, 0, 0, 0,
       {{8, 2}, {11, 1}, {11, 1}, {9, 2}, {11, 1}, {253, 0}}},
      {"actors ignored", {{4, 3}}, 6, 3, 1, 0, 0, {{11, 1}, {11, 1}, {11, 1}, {253, 0}}},
      {"map edge only", {{4, 3}}, 6, 3, 4, 0, 0, {{11, 1}, {11, 1}, {11, 1}, {253, 0}}},
      {"too long: cut at 29", {}, 30, 20, 0, 0, 0, {}},
      {"a wall no detour within 11 passes", {}, 6, 3, 0, 0, 0, {{253, 0}}},
  };
  // These two rows are picked by position, so adding or moving a case above them means changing
  // both indices.
  Case &cut = cases[9], &wall = cases[10];
  // The whole route would be 27 steps in x and 17 in z, 44 in all. The cut leaves 27 + 2 = 29
  // steps, and the end entry makes 30.
  cut.list.assign(27, {11, 1});  // x 3 to 30
  cut.list.insert(cut.list.end(), 2, {9, 1});
  cut.list.push_back({253, 0});
  // The walker stands at z 3, so a detour of 11 downwards reaches z 14, the last tile of the wall;
  // upwards the wall runs to z 0.
  for (s32 z = 0; z <= 14; z++) wall.blockers.push_back({4, z});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FieldActor *walker = New(1, 3, 3);
    std::vector<FieldActor *> made;
    // Blockers take ids from 60 up, 60 to 74 for the wall, and never collide with walker 1.
    u16 id = 60;
    for (auto [x, z] : c.blockers) made.push_back(New(id++, x, z));
    Script s;
    // The sleep keeps the script from ending, so its queued task can still be read after the one
    // frame.
    s.Cmd("ActorWalkRoute", {1, c.toX, c.toZ, c.flags, c.kind, c.order}).Cmd("VMSleep", {100});
    Run(s);
    EXPECT_EQ(FirstList(), c.list);
    // The event goes first because its queued task points to the walker. Deleting the actors then
    // frees their ids and tiles for the next case.
    GSYS_SetNowEvent(&sys_, nullptr);
    DeleteActor(walker);
    for (FieldActor *m : made) DeleteActor(m);
  }
}

TEST_F(ScriptActorCommands, AListMustEndInsideItsScript) {
  New(1, 3, 3);
  Script good;
  // The list data sits behind the sleep, where the script does not run into it as commands.
  good.Cmd("ActorCmdExec", {1, "list"}).Cmd("VMSleep", {100}).Label("list").U16(12).U16(2).U16(254).U16(0);
  Run(good);
  EXPECT_EQ(FirstList(), (std::vector<std::pair<u16, u16>>{{12, 2}, {254, 0}}));
  GSYS_SetNowEvent(&sys_, nullptr);

  Script cut;  // no end entry before the script's end
  cut.Cmd("ActorCmdExec", {1, "list"}).Cmd("VMSleep", {100}).Label("list").U16(12).U16(2);
  Run(cut);
  // The unfinished list is refused as a whole: no task is queued, not even for its valid first
  // entry.
  EXPECT_EQ(ScriptWork_GetSubwork(work_)->acmdTasks[0], nullptr);
}

} // namespace

namespace {

TEST_F(ScriptActorCommands, TheWaitLastsForTheSlowerListAndTheFollowerIsActor242) {
  New(1, 3, 3);
  // The actor's own id is 9; the follow move code is what lets the script reach it as 242.
  FieldActor *follower = CreateNewActorByParam(actors_, 5, 5, 1, 9, 3, MOVE_CODE_FOLLOW_PLAYER, 0);
  ASSERT_NE(follower, nullptr);
  Script s;
  s.Cmd("ActorCmdExec", {1, "short"})
      .Cmd("ActorCmdExec", {242, "long"})
      .Cmd("ActorCmdExec", {241, "long"})  // nobody: nothing queued
      .Cmd("ActorCmdWait")
      .Cmd("WorkSetConst", {0x4000, 1})
      .Cmd("VMHalt")
      .Label("short").U16(32).U16(1).U16(254).U16(0)
      .Label("long").U16(32).U16(3).U16(254).U16(0);
  Wk(0x4000) = 0;
  // One frame queues both lists and stops at ActorCmdWait, so 0x4000 stays 0 until the wait is
  // over.
  Run(s);
  ScriptSubwork *sub = ScriptWork_GetSubwork(work_);
  ASSERT_NE(sub->acmdTasks[0], nullptr);
  ASSERT_NE(sub->acmdTasks[1], nullptr);
  EXPECT_EQ(sub->acmdTasks[1]->actor, follower);
  EXPECT_EQ(sub->acmdTasks[2], nullptr);
  int shortEnded = -1, frames = 0;
  // The limit of 100 frames turns a wait that never ends into a failed check instead of a hang.
  while (Wk(0x4000) == 0 && frames < 100) {
    // Both updates are needed in each frame: the task manager advances the lists, the event update
    // lets the script notice that they ended.
    QJL_TCBMgrUpdate(GetMMSysTCBMgr(actors_));
    GSYS_UpdateEvents_game(&sys_);
    frames++;
    if (shortEnded < 0 && sub->acmdTasks[0] == nullptr) shortEnded = frames;
  }
  EXPECT_EQ(Wk(0x4000), 1);
  EXPECT_GT(shortEnded, 0);
  // The long list has two more steps, about 16 frames; asking for more than 8 leaves room for
  // frame offsets.
  EXPECT_GT(frames, shortEnded + 8);  // two more on-the-spot steps of 8 frames
}

TEST_F(ScriptActorCommands, PausingWithoutAScriptActorFreezesEveryoneUntilUnpaused) {
  New(1, 3, 3);
  Script s;
  s.Cmd("ActorsPauseAll").Cmd("VMSleep", {2}).Cmd("ActorsUnpauseAll").Cmd("VMHalt");
  Run(s);
  EXPECT_TRUE(actors_->flags & FLDACTSYS_MOVE_DISABLED);
  // Four frames cover the sleep of 2 and the unpause after it.
  for (int f = 0; f < 4; f++) GSYS_UpdateEvents_game(&sys_);
  EXPECT_FALSE(actors_->flags & FLDACTSYS_MOVE_DISABLED);
}

} // namespace

namespace {

TEST_F(ScriptActorCommands, AScenesActorFinishesItsStepBeforeFreezingThenFacesThePlayer) {
  FieldActor *player = New(FLDACT_PLAYER_ID, 3, 3);
  FieldActor *npc = New(7, 2, 3);
  SetActorFaceDir(player, DIR_LEFT);
  // The moving state is set by hand, so the step lasts until the test clears it.
  FldAct_SetMoving(npc);
  Script s;
  s.Cmd("ActorsPauseAll").Cmd("ActorSetEyeToEye").Cmd("WorkSetConst", {0x4000, 1}).Cmd("VMHalt");
  // Script number 2000 is served from member 1234, so the archive needs 1235 members; the others
  // stay empty.
  std::vector<romfix::Bytes> members(1235);
  members[1234] = m2kit::ScriptFile({s});
  std::filesystem::create_directories("a/0/5");
  ASSERT_TRUE(romfix::WriteFile("a/0/5/6", romfix::Varc(members)));
  Wk(0x4000) = 0;
  // The event is created directly, not through Run, because the npc has to be passed as the
  // scene's actor.
  GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, 2000, npc));
  for (int f = 0; f < 3; f++) GSYS_UpdateEvents_game(&sys_);
  EXPECT_EQ(Wk(0x4000), 0);  // waiting for the step
  EXPECT_FALSE(IsActorMovementDisabled(npc));
  FldAct_ClearMoving(npc);
  for (int f = 0; f < 2; f++) GSYS_UpdateEvents_game(&sys_);
  EXPECT_EQ(Wk(0x4000), 1);
  EXPECT_TRUE(IsActorMovementDisabled(npc));
  // The npc at x 2 turns right, towards the player at x 3.
  EXPECT_EQ(GetActorFaceDir(npc), (s32)DIR_RIGHT);
}

} // namespace

namespace {

TEST_F(ScriptActorCommands, PlacingAndThePlayersQueries) {
  FieldActor *player = New(FLDACT_PLAYER_ID, 6, 2);
  SetActorFaceDir(player, DIR_UP);
  FieldActor *npc = New(7, 1, 1);
  Script s;
  // The operands are id, x, an unchecked middle value, z and direction: 4 ends up as x and 5 as z.
  s.Cmd("ActorSetGPos", {7, 4, 0, 5, DIR_LEFT})
      .Cmd("ActorSetGPos", {99, 4, 0, 5, DIR_LEFT})  // nobody
      .Cmd("ActorSetMoveCode", {7, 2})
      .Cmd("SetActorZoneDeleteOff", {7})
      .Cmd("ActorGetSpawnFlag", {241, 0x4005})  // nobody: left alone
      .Cmd("PlayerGetGPos", {0x4000, 0x4001})
      .Cmd("PlayerGetDir", {0x4002})
      .Cmd("ActorGetMoveCode", {0x4003, 7})
      .Cmd("VMHalt");
  Wk(0x4005) = 0x99;
  Run(s);
  EXPECT_EQ(GetGPosX(npc), 4);
  EXPECT_EQ(GetGPosZ(npc), 5);
  EXPECT_EQ(GetActorFaceDir(npc), (s32)DIR_LEFT);
  EXPECT_EQ(GetActorMoveCode(npc), 2);
  EXPECT_TRUE(CheckActorFlag(npc, FLDACT_KEEP_ON_SWAP));
  EXPECT_EQ(Wk(0x4005), 0x99);
  EXPECT_EQ(Wk(0x4000), 6);
  EXPECT_EQ(Wk(0x4001), 2);
  EXPECT_EQ(Wk(0x4002), DIR_UP);
  // The script reads back the move code it set itself a few commands earlier, so the order of the
  // two matters.
  EXPECT_EQ(Wk(0x4003), 2);
}

} // namespace
