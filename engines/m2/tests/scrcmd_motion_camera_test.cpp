// The motion and event camera commands run from scripts on a new game's
// actors and a stand-in field: vertical slides and the teleport spin on the
// field's task list, turns toward the trigger underfoot, falls from the sky,
// missing actors, and the camera taken, animated and given back, also by a
// script that ends holding it.
#include <vector>

#include "script_actor_fixture.h"
#include "hid_frames.h"
#include "script_builder.h"
#include "m2/actor_event.h"
#include "m2/event_data.h"
#include "m2/event_work.h"
#include "m2/scrcmd_actor.h"
#include "m2/field_actor.h"
#include "m2/field_actor_task.h"
#include "m2/field_camera.h"
#include "m2/field_player.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/scrcmd_camera.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/services.h"

using namespace QZ_NS;
using m2kit::Script;
using m2test::M2Test;

namespace {

constexpr FX_fx32 kUnit = 4096;

using MotionCameraCommands = m2test::ScriptActorTest;

TEST_F(MotionCameraCommands, VerticalSlidesAndTheTeleportSpinGoToTheTaskListWithoutWaiting) {
  ASSERT_NE(player_, nullptr);
  const VEC_Vec start = Pos(player_);
  Script s;
  s.Cmd("PlayerMoveToYAsync", {0, 30, 2, 0}).Cmd("WorkSetConst", {0x4000, 1}).Cmd("VMHalt");
  Run(s);
  EXPECT_EQ(Wk(0x4000), 1);  // the script went on in the same frame
  EXPECT_EQ(FieldTaskManager_GetActiveTaskCount(standInField_.taskMgr), 1);
  Tasks(15);
  EXPECT_EQ(Pos(player_).y, start.y - kUnit);
  Tasks(15);
  EXPECT_EQ(Pos(player_).y, start.y - 2 * kUnit);
  EXPECT_TRUE(FieldTaskManager_IsIdle(standInField_.taskMgr));

  // Reversed and upwards the slide starts near its end and comes back.
  Script twin;
  twin.Cmd("PlayerMoveToYAsync_0248", {1, 4, 8, 1}).Cmd("VMHalt");
  Run(twin);
  Tasks(1);
  EXPECT_EQ(Pos(player_).y, start.y - 2 * kUnit + 6 * kUnit);
  Tasks(3);
  EXPECT_EQ(Pos(player_).y, start.y - 2 * kUnit);

  // The spin and the rise run side by side; a missing actor adds nothing.
  Script tele;
  tele.Cmd("ActorPlayTeleportSeq", {255}).Cmd("ActorPlayTeleportSeq", {77}).Cmd("VMHalt");
  Run(tele);
  EXPECT_EQ(FieldTaskManager_GetActiveTaskCount(standInField_.taskMgr), 2);
  Tasks(24);
  VEC_Vec off;
  CopyActorWPosOffset(player_, &off);
  EXPECT_EQ(off.y, 150 * kUnit);
  Tasks(1);  // the spin's last step faces the actor as it began
  EXPECT_TRUE(FieldTaskManager_IsIdle(standInField_.taskMgr));
}

TEST_F(MotionCameraCommands, TheTurnTowardTheTriggerUnderfootStartsAnEventOnlyWhenNeeded) {
  ZoneTrigger east{};
  east.kind = 4;  // east
  east.x = 4, east.z = 6, east.width = 1, east.depth = 1;
  EventData *ed = GameData_GetEventData(gd_);
  struct Case {
    bool trigger;
    u32 facing;
    const u16 *list;  // the list the started event runs, or none
  } cases[] = {{false, 0, nullptr},
               {false, 1, ACMD_QUEUE_TURN_N_8F},
               {true, 3, nullptr},
               {true, 2, ACMD_QUEUE_TURN_E_8F}};
  for (const Case &c : cases) {
    ed->triggers = c.trigger ? &east : nullptr;
    ed->triggerCount = c.trigger ? 1 : 0;
    SetActorFaceDir(player_, (s32)c.facing);
    Script s;
    s.Cmd("PlayerTurnByTrigger").Cmd("WorkSetConst", {0x4001, 9}).Cmd("VMHalt");
    Wk(0x4001) = 0;
    Run(s);
    GameEvent *now = GSYS_GetNowEvent(&sys_);
    if (!c.list) {
      EXPECT_EQ(Wk(0x4001), 9) << c.facing;  // no frame spent
      continue;
    }
    EXPECT_EQ(Wk(0x4001), 0) << c.facing;
    ASSERT_NE(now, nullptr);
    ASSERT_NE(now, script_);
    const ActionCallWork *w = (const ActionCallWork *)GameEvent_GetData(now);
    EXPECT_EQ(w->commands, (const void *)c.list);
    EXPECT_EQ(w->actorId, FLDACT_PLAYER_ID);
    GSYS_SetNowEvent(&sys_, nullptr);
  }
  ed->triggers = nullptr;
  ed->triggerCount = 0;
}

TEST_F(MotionCameraCommands, ThePlayersStateReadsOneToThreeElseZeroAndNoSequenceEndsAtOnce) {
  PlayerState state{};
  core_.playerState = &state;
  for (auto [ex, want] : {std::pair<u32, u16>{0, 0}, {1, 1}, {3, 3}, {4, 0}}) {
    state.exState = ex;
    Script s;
    s.Cmd("PlayerSetSpecialSequence", {0}).Cmd("PlayerGetExState", {0x4006}).Cmd("VMHalt");
    Wk(0x4006) = 77;
    Run(s);
    EXPECT_EQ(Wk(0x4006), want) << ex;
  }
  core_.playerState = nullptr;
}

TEST_F(MotionCameraCommands, AFallPutsTheActorOnItsTileAndMissingActorsCostNoFrame) {
  FieldActor *npc = CreateNewActorByParam(actors_, 1, 1, 0, 5, 3, 0, 0);
  ASSERT_NE(npc, nullptr);
  Script s;
  s.Cmd("ActorFallDownToXZ", {5, 9, 12, 2})
      .Cmd("ActorFallDownToXZ", {77, 9, 12, 2})
      .Cmd("ActorMoveLinear", {77, 1, 0, 1, 8})
      .Cmd("ActorJumpToGPos", {77, 1, 0, 1})
      .Cmd("ActorPlayRailSlipdown", {77})
      .Cmd("WorkSetConst", {0x4002, 3})
      .Cmd("VMHalt");
  Run(s);
  EXPECT_EQ(Wk(0x4002), 3);
  EXPECT_EQ(GetGPosX(npc), 9);
  EXPECT_EQ(GetGPosZ(npc), 12);
  EXPECT_EQ(GetActorFaceDir(npc), 2u);
  EXPECT_EQ(Pos(npc).x, (9 << 16) + 0x8000);
  EXPECT_EQ(Pos(npc).z, (12 << 16) + 0x8000);
  VEC_Vec off;
  CopyActorWPosOffset(npc, &off);
  EXPECT_EQ(off.y, 0);
  Tasks(1);  // the fall starts 250 units up
  CopyActorWPosOffset(npc, &off);
  EXPECT_EQ(off.y, 250 * kUnit);
  Tasks(40);
  CopyActorWPosOffset(npc, &off);
  EXPECT_EQ(off.y, 0);
  EXPECT_TRUE(FieldTaskManager_IsIdle(standInField_.taskMgr));
}

TEST_F(MotionCameraCommands, StraightMovesAndJumpsWaitForTheirEventAndLandOnTheTileCentre) {
  Script line, jump;
  line.Cmd("ActorMoveLinear", {255, 7, 0, 2, 4}).Cmd("WorkSetConst", {0x4003, 1}).Cmd("VMHalt");
  jump.Cmd("ActorJumpToGPos", {255, 5, 0, 9}).Cmd("WorkSetConst", {0x4003, 2}).Cmd("VMHalt");
  struct Case {
    const Script *script;
    u16 done;
    s32 x, z;
  } cases[] = {{&line, 1, 7, 2}, {&jump, 2, 5, 9}};
  for (const Case &c : cases) {
    Run(*c.script, 1);
    EXPECT_NE(Wk(0x4003), c.done);  // waiting for the move
    Frames(30);
    EXPECT_EQ(Wk(0x4003), c.done);
    EXPECT_EQ(Pos(player_).x, (c.x << 16) + 0x8000) << c.done;
    EXPECT_EQ(Pos(player_).z, (c.z << 16) + 0x8000) << c.done;
  }
}

TEST_F(MotionCameraCommands, TheCameraIsTakenAnimatedAndGivenBack) {
  Script s;
  s.Cmd("EvCameraInit")
      .Cmd("WorkSetConst", {0x4004, 1})
      .Cmd("EvCameraMoveTo", {0x1000, 0xF000, 0x200000, 0x10000, 0x20000, 0x30000, 0})
      .Cmd("EvCameraWait")
      .Cmd("WorkSetConst", {0x4004, 2})
      .Cmd("EvCameraReturn", {0})
      .Cmd("EvCameraShake", {2, 2, 0, 2, 0, 0, 0, 0})
      .Cmd("EvCameraEnd")
      .Cmd("WorkSetConst", {0x4004, 3})
      .Cmd("VMSleep", {100});
  Start(s);
  Frames(1);
  EXPECT_EQ(Wk(0x4004), 0);  // taking it costs a frame
  EXPECT_EQ(camera_.eventMode, 1u);
  EXPECT_TRUE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_EV_CAMERA));
  // The shake is waited for: its task runs with the field's tasks.
  for (int f = 0; f < 60 && Wk(0x4004) != 3; f++) {
    Frames(1);
    Tasks(1);
  }
  EXPECT_EQ(Wk(0x4004), 3);
  EXPECT_EQ(camera_.animEnd.pitch, 0x1000);
  EXPECT_EQ(camera_.animEnd.yaw, 0xF000);
  EXPECT_EQ(camera_.animEnd.zoom, 0x200000);
  EXPECT_EQ(camera_.animEnd.target.z, 0x30000);
  const u32 moved[6] = {0, 1, 1, 1, 0, 1};
  EXPECT_EQ(std::vector<u32>(camera_.enables, camera_.enables + 6), std::vector<u32>(moved, moved + 6));
  EXPECT_EQ(camera_.animFrames, 1);  // 0 frames taken as one; the return of 0 frames did nothing
  EXPECT_EQ(camera_.eventMode, 0u);
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_EV_CAMERA));

  // Giving back a camera never taken still leaves nothing registered.
  Script end;
  end.Cmd("EvCameraEnd").Cmd("VMHalt");
  Run(end, 2);
  EXPECT_EQ(camera_.eventMode, 0u);
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_EV_CAMERA));
}

TEST_F(MotionCameraCommands, TakingAFollowingCameraWaitsForItsDelayToSettle) {
  const VEC_Vec bound{};
  VEC_Vec targets[2] = {}, eyes[2] = {};
  FieldCameraDelay delay{};
  delay.slots = 2, delay.delay = 1, delay.write = 1, delay.primed = 1, delay.enabled = 1;
  delay.targets = targets, delay.eyes = eyes;
  camera_.bind = &bound;
  camera_.delay = &delay;
  Script s;
  s.Cmd("EvCameraInit")
      .Cmd("WorkSetConst", {0x4005, 1})
      .Cmd("VMSleep", {3})
      .Cmd("EvCameraEnd")
      .Cmd("VMSleep", {100});
  Start(s);
  Frames(3);
  EXPECT_EQ(delay.finishing, 1u);  // asked to finish, still following
  EXPECT_EQ(camera_.eventMode, 0u);
  EXPECT_EQ(Wk(0x4005), 0);
  delay.enabled = 0;
  Frames(2);
  EXPECT_EQ(camera_.eventMode, 1u);
  EXPECT_EQ(Wk(0x4005), 1);
  Frames(5);
  // Given back, the delay follows again from a fresh history.
  EXPECT_EQ(camera_.eventMode, 0u);
  EXPECT_EQ(delay.enabled, 1u);
  EXPECT_EQ(delay.finishing, 0u);
  camera_.delay = nullptr;
}

TEST_F(MotionCameraCommands, AScriptEndingWithTheCameraGivesItBack) {
  Script s;
  s.Cmd("EvCameraInit").Cmd("FinishAllEvents").Cmd("VMHalt");
  Run(s, 6);
  EXPECT_EQ(camera_.eventMode, 0u);
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_EV_CAMERA));
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr);
}

TEST_F(MotionCameraCommands, AMoveRecordIsUsedOnlyWhenWhole) {
  romfix::Bytes rec;
  auto put = [&](u32 v, int n) {
    for (int k = 0; k < n; k++) rec.push_back((u8)(v >> (8 * k)));
  };
  put(0x2000, 2), put(0x3000, 2), put(0x150000, 4);
  for (u32 v : {0x1000u, 0x2000u, 0x3000u}) put(v, 4);
  for (u32 v : {1u, 0u, 1u, 0u, 0u, 1u}) put(v, 4);
  ASSERT_EQ(rec.size(), 44u);
  romfix::Bytes shortRec(rec.begin(), rec.begin() + 40);
  std::filesystem::create_directories("a/1/6");
  ASSERT_TRUE(romfix::WriteFile("a/1/6/1", romfix::Varc({rec, shortRec})));
  Script s;
  s.Cmd("EvCameraMoveToCommon", {0, 12}).Cmd("VMHalt");
  Run(s);
  EXPECT_EQ(camera_.animEnd.pitch, 0x2000);
  EXPECT_EQ(camera_.animEnd.zoom, 0x150000);
  EXPECT_EQ(camera_.animEnd.target.y, 0x2000);
  EXPECT_EQ(camera_.enables[0], 1u);
  EXPECT_EQ(camera_.enables[1], 0u);
  EXPECT_EQ(camera_.animFrames, 12);
  for (u16 record : {1, 2}) {  // short, and past the archive
    Script bad;
    bad.Cmd("EvCameraMoveToCommon", {record, 30}).Cmd("VMHalt");
    Run(bad);
    EXPECT_EQ(camera_.animFrames, 12) << record;
  }
}

} // namespace
