// The small events other events chain, run on the continued field: the
// one-tile step, action calls, the jump, the resident actors' stop and the
// 3D demo's sequence parameters.
#include "m1/demo3d_event.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "m1/actor_save.h"
#include "m1/ev_time.h"
#include "m1/field_actor.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/rtc_cache.h"

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"

using namespace QZ_NS;

namespace m1_print_stream_test {
extern std::vector<u32> g_sounds;  // every sound effect played
}

namespace m1_demo3d_event_test {

class ActorEvents : public m1test::FieldRunTest {
 protected:
  // The player two tiles above zone A's door, facing `face`.
  static std::vector<romfix::Bytes> Save(u32 face) {
    return SavedGameAt(m1kit::kZoneADoorX, m1kit::kZoneADoorZ - 3, face, {});
  }
  // start(gsys) makes the event on the continued field; each(gsys) after
  // every frame it runs. The frames it ran, or -1 when it never ended.
  static int RunEvent(const std::vector<romfix::Bytes> &save, const std::function<GameEvent *(GSYS *)> &start,
                      const std::function<void(GSYS *)> &each = nullptr) {
    GSYS *system = nullptr;
    int frames = 0;
    bool ended = false;
    ContinueIntoTheField([&](GSYS *gsys) { GSYS_SetNowEvent(system = gsys, start(gsys)); }, 0,
                         [&] {
                           if (!system || ended) return ended;
                           if (frames > 0 && each) each(system);
                           if (frames > 0 && !GSYS_GetNowEvent(system)) return ended = true;
                           return ++frames > 1100;
                         },
                         save);
    return ended ? frames : -1;
  }
  static FldActor *PlayerActor(GSYS *gsys) {
    return FieldPlayer_GetActor(Field_GetPlayer((Field *)GSYS_GetField(gsys)));
  }
};

// The step walks one tile the way the player faces and ends with the walk.
TEST_F(ActorEvents, TheOneTileStepWalksTheFacing) {
  const struct {
    u32 face;
    s32 dx, dz;
  } cases[] = {{1, 0, 1}, {3, 1, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.face);
    s32 x = 0, z = 0;
    const int frames = RunEvent(
        Save(c.face), [](GSYS *gsys) { return CallMoveOneTileFrontEvent(gsys, (Field *)GSYS_GetField(gsys)); },
        [&](GSYS *gsys) { x = GetGPosX(PlayerActor(gsys)), z = GetGPosZ(PlayerActor(gsys)); });
    EXPECT_GE(frames, 8) << "an 8-frame step";
    EXPECT_LT(frames, 20);
    EXPECT_EQ(x, (s32)m1kit::kZoneADoorX + c.dx);
    EXPECT_EQ(z, (s32)m1kit::kZoneADoorZ - 3 + c.dz);
    RestoreMachine();
  }
}

// Id 241 names no actor, an unknown id none either: the call ends on its
// first frame and the player stays.
TEST_F(ActorEvents, AnActionCallWithoutItsActorEndsAtOnce) {
  for (u16 id : {(u16)ACTION_CALL_NONE, (u16)ACTION_CALL_BY_MOVE_CODE, (u16)999}) {
    SCOPED_TRACE(id);
    s32 z = 0;
    const int frames = RunEvent(
        Save(1),
        [&](GSYS *gsys) {
          return EventActionCall_Create(gsys, (Field *)GSYS_GetField(gsys), id, GetOneTileWalkList(1));
        },
        [&](GSYS *gsys) { z = GetGPosZ(PlayerActor(gsys)); });
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(z, (s32)m1kit::kZoneADoorZ - 3);
    RestoreMachine();
  }
  EXPECT_EQ(GetOneTileWalkList(4), nullptr);
  EXPECT_EQ(GetOneTileWalkList(-1), nullptr);
}

// A list from the image without its end still stops: after its 256
// commands, here turns that leave the player where he was.
TEST_F(ActorEvents, AWalkListWithoutItsEndStopsAfter256Commands) {
  auto *list = const_cast<AcmdListEntry *>(GetOneTileWalkList(1));
  for (u32 i = 0; i < WALK_LIST_COMMANDS; i++) list[i] = {(u16)(ACMD_FACE_UP + (i & 1)), 1};
  s32 z = 0;
  const int frames = RunEvent(
      Save(1), [](GSYS *gsys) { return CallMoveOneTileFrontEvent(gsys, (Field *)GSYS_GetField(gsys)); },
      [&](GSYS *gsys) { z = GetGPosZ(PlayerActor(gsys)); });
  EXPECT_GE(frames, (int)WALK_LIST_COMMANDS);
  EXPECT_EQ(z, (s32)m1kit::kZoneADoorZ - 3);
  RestoreMachine();
}

// Eight frames of arc on the kit's heights with x and z moving by the
// counter over 15, then a fall of 8.0 a frame that lands exactly on the end
// with its sound and dust.
TEST_F(ActorEvents, TheJumpArcsEightFramesThenFallsOntoTheEnd) {
  std::vector<VEC_Vec> path;
  VEC_Vec start{}, end{};
  m1_print_stream_test::g_sounds.clear();
  const int frames = RunEvent(
      Save(1),
      [&](GSYS *gsys) {
        CopyActorWPos(PlayerActor(gsys), &start);
        end = {start.x, start.y - 0x30000, start.z + 0x20000};
        return EventActorJump_Create(gsys, PlayerActor(gsys), &start, &end);
      },
      [&](GSYS *gsys) {
        VEC_Vec at;
        CopyActorWPos(PlayerActor(gsys), &at);
        // The event steps on the field's own frames, every other pass.
        if (path.empty() || std::memcmp(&path.back(), &at, sizeof at)) path.push_back(at);
      });
  ASSERT_GT(frames, 0);
  ASSERT_GT(path.size(), 8u);
  for (u32 f = 0; f < 8; f++) {
    SCOPED_TRACE(f);
    EXPECT_EQ(path[f].y, start.y + m1kit::KitJumpHeight(2 * f));
    EXPECT_NEAR(path[f].z, start.z + (s32)((s64)0x20000 * (2 * f + 2) / 15), 1);
  }
  // From the arc's last height the fall passes 8.0 a frame to the end.
  const s32 fallFrom = path[7].y, drop = fallFrom - end.y;
  EXPECT_EQ(path.size(), 8u + (u32)((drop + 0x7FFF) / 0x8000));
  EXPECT_EQ(path.back().x, end.x);
  EXPECT_EQ(path.back().y, end.y);
  EXPECT_EQ(path.back().z, end.z);
  const auto &s = m1_print_stream_test::g_sounds;
  EXPECT_EQ(std::count(s.begin(), s.end(), 1374u), 1);
  EXPECT_EQ(std::count(s.begin(), s.end(), 1659u), 1);
  RestoreMachine();
}

// Before a zone change everyone stops; a player inside a command finishes
// it first and stops after it.
TEST_F(ActorEvents, ResidentActorsStopButThePlayerEndsHisCommand) {
  bool wasDisabledWhileMoving = false;
  FldActor *player = nullptr;
  const int frames = RunEvent(
      Save(1),
      [&](GSYS *gsys) {
        player = PlayerActor(gsys);
        FldAct_SetAcmd(player, ACMD_WALK_8 + 1);
        return CallEventPrepareResidentActorsForZoneChange(gsys, (Field *)GSYS_GetField(gsys));
      },
      [&](GSYS *) {
        if (GSYS_GetNowEvent(PortTest_EntryGameSystem) && !FldAct_CheckAcmdEnd(player))
          wasDisabledWhileMoving = wasDisabledWhileMoving || IsActorMovementDisabled(player);
      });
  EXPECT_GE(frames, 8) << "waited for the step";
  EXPECT_FALSE(wasDisabledWhileMoving);
  EXPECT_TRUE(IsActorMovementDisabled(player));
  EXPECT_EQ(GetGPosZ(player), (s32)m1kit::kZoneADoorZ - 2);
  RestoreMachine();
}

// The demo's record: the game clock's time and season or the real clock's,
// the demo number cut to 8 bits on the game clock, the player's sex in the
// season byte's top bit.
TEST_F(ActorEvents, SequenceParametersTakeTheClockTheyAreAsked) {
  RunMainFrames(
      m1test::SavedGame(),
      [](Field *field) {
        GSYS *gsys = Field_GetGameSystem(field);
        GameData *gd = GSYS_GetGameData(gsys);
        SeqLoadParam p;
        SetupPlaySequenceEventGameTime(&p, gsys, 0x107, 5);
        EXPECT_EQ(p.gsys, gsys);
        EXPECT_EQ(p.demo, 7);
        EXPECT_EQ(p.option, 5u);
        EXPECT_EQ(p.hour, getCurrentHour(gd));
        EXPECT_EQ(p.minute, getCurrentMinute(gd));
        EXPECT_EQ(p.seasonSex & 0x7F, GameData_GetSeason(gd));
        EXPECT_EQ(p.value, 0);
        EXPECT_EQ(p.endKind, 0u);
        const u32 sex = p.seasonSex >> 7;
        RTC_Time now;
        RTC_GetCachedTime(&now);
        SetupPlaySequenceEventRealTime(&p, gsys, 0x107, 0);
        EXPECT_EQ(p.demo, 0x107);
        EXPECT_EQ(p.hour, now.hour);
        EXPECT_EQ(p.minute, now.minute);
        EXPECT_EQ(p.seasonSex & 0x7F, Season_GetRealTime());
        EXPECT_EQ((u32)(p.seasonSex >> 7), sex);
      },
      nullptr, nullptr, 1);
  RestoreMachine();
}

// The demo's process runs with communication paused, after the field has
// closed as its callers close it, and the pause comes back as it was found.
struct DemoRun {
  BOOL pausedDuring, after;
  int stage;
};
DemoRun gDemo;

int DemoAfterClose(GameEvent *event, int *seq, void *) {
  GSYS *gsys = GameEvent_GetGameSystem(event);
  switch ((*seq)++) {
    case 0:
      GameEvent_ChainNext(event, CreateFieldCloseEvent(gsys, GSYS_GetField(gsys)));
      return GAME_EVENT_CONTINUE;
    case 1:
      GameEvent_ChainNext(event, Event3DDemo_Create(gsys, event, 1, 0, 0));
      return GAME_EVENT_CONTINUE;
    default:
      gDemo.after = GSYS_IsGameCommPaused(gsys);
      gDemo.stage = 2;
      return GAME_EVENT_FINISHED;
  }
}

TEST_F(ActorEvents, TheDemoKeepsThePauseItFound) {
  for (BOOL paused : {FALSE, TRUE}) {
    SCOPED_TRACE(paused);
    gDemo = {FALSE, !paused, 0};
    GSYS *system = nullptr;
    ContinueIntoTheField(
        [&](GSYS *gsys) {
          system = gsys;
          GSYS_SetGameCommPaused(gsys, paused);
          GSYS_SetNowEvent(gsys, GameEvent_Create(gsys, nullptr, DemoAfterClose, 0));
          gDemo.stage = 1;
        },
        0,
        [&] {
          if (gDemo.stage == 1 && !GSYS_GetField(system))
            gDemo.pausedDuring = gDemo.pausedDuring || GSYS_IsGameCommPaused(system);
          return gDemo.stage == 2;
        });
    EXPECT_EQ(gDemo.stage, 2) << "the demo ended";
    EXPECT_TRUE(gDemo.pausedDuring);
    EXPECT_EQ(gDemo.after, paused);
    RestoreMachine();
  }
}

}  // namespace m1_demo3d_event_test
