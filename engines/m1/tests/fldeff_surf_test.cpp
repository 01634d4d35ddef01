// The surfing creature and the surf start on the continued field: the wake
// grows while the player moves on, stays at 64 units, shrinks by 4 a frame
// while he stands and resets on a turn; a still creature stays put; a
// position-started splash ends after one play; the surf start from a surf
// edge places the creature two tiles ahead, jumps two tiles and ends once
// the surf form is on.
#include <functional>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_acmd.h"
#include "m1/field_actor.h"
#include "m1/field_effects.h"
#include "m1/field_g3d_obj.h"
#include "m1/field_player.h"
#include "m1/field_player_core.h"
#include "m1/field_waterfall.h"
#include "m1/fieldmap.h"
#include "m1/fldeff_surf.h"
#include "m1/game_system.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_fldeff_surf_test {

enum : s32 { UNIT = 4096, TILE = 16 * UNIT, DIR_DOWN = 1, DIR_RIGHT = 3 };

class SurfRun : public m1test::FieldRunTest {
 protected:
  static int Run(const std::function<void(Field *)> &start, const std::function<void(Field *, int)> &before,
                 const std::function<void(Field *, int)> &after, int frames) {
    return RunMainFrames(m1test::SavedGame(), start, before, after, frames);
  }
  static FldActor *Player(Field *field) { return FieldPlayer_GetActor(Field_GetPlayer(field)); }
  static FldeffSurfWork *Work(FieldTerrainEffectTCB *o) { return (FldeffSurfWork *)FieldEffects_GetObjectWork(o); }
  static s32 WakeLength(const FldeffSurfWork *w) { return w->lastPos.x - w->anchor.x; }
};

// The player moves east 8 units a frame for 10 frames, then stands, then
// turns south: the wake grows to its 64 units and stays there, shrinks 4
// a frame to nothing, and a turn starts it at 0.
TEST_F(SurfRun, TheWakeGrowsToItsFullLengthShrinksWhileStandingAndResetsOnATurn) {
  FieldTerrainEffectTCB *surf = nullptr;
  VEC_Vec at;
  std::vector<s32> lengths;
  std::vector<u16> hidden;
  std::vector<s32> scales;
  Run(
      [&](Field *field) {
        CopyActorWPos(Player(field), &at);
        SetActorFaceDir(Player(field), DIR_RIGHT);
        surf = FldeffSurfVoskel_Start(field->effects, DIR_RIGHT, &at, Player(field), SURF_FOLLOW_BOBBING);
        ASSERT_NE(surf, nullptr);
      },
      [&](Field *field, int n) {
        if (n < 10) at.x += 8 * UNIT;
        if (n == 30) SetActorFaceDir(Player(field), DIR_DOWN);
        SetActorWPosValue(Player(field), &at);
      },
      [&](Field *, int) {
        lengths.push_back(Work(surf)->wakeDir == DIR_RIGHT ? WakeLength(Work(surf)) : Work(surf)->anchor.z - at.z);
        hidden.push_back(Work(surf)->wakeHidden);
        scales.push_back(Work(surf)->wakeScale.x);
      },
      32);
  ASSERT_EQ(lengths.size(), 32u);
  EXPECT_EQ(lengths[7], 64 * UNIT) << "eight frames of 8 units";
  EXPECT_EQ(lengths[9], 64 * UNIT) << "held at its full length";
  EXPECT_EQ(scales[9], 4000) << "the full length's scale";
  EXPECT_EQ(lengths[10], 60 * UNIT) << "standing: 4 units a frame";
  EXPECT_EQ(lengths[25], 0);
  EXPECT_EQ(hidden[25], 1) << "gone once it has shrunk away";
  EXPECT_EQ(hidden[9], 0);
  EXPECT_EQ(lengths[30], 0) << "a turn starts the wake again";
  EXPECT_EQ(Work(surf)->wakeDir, (u16)DIR_DOWN);
}

// A still creature stays where it was started, its wake hidden; one step
// of 2621 units makes the scale 40, which the grid shows.
TEST_F(SurfRun, AStillCreatureStaysAndAScaleOf40ShowsTheGridWake) {
  FieldTerrainEffectTCB *still = nullptr, *moving = nullptr;
  VEC_Vec at, start;
  Run(
      [&](Field *field) {
        CopyActorWPos(Player(field), &at);
        start = at;
        start.z += TILE;
        SetActorFaceDir(Player(field), DIR_RIGHT);
        still = FldeffSurfVoskel_Start(field->effects, DIR_RIGHT, &start, Player(field), SURF_FOLLOW_STILL);
        ASSERT_NE(still, nullptr);
      },
      [&](Field *field, int n) {
        if (n == 2) {
          FieldEffects_DeleteObject(still);
          moving = FldeffSurfVoskel_Start(field->effects, DIR_RIGHT, &at, Player(field), SURF_FOLLOW_FLAT);
          FldeffSurfVoskel_SetFollowMode(moving, SURF_FOLLOW_BOBBING);
        }
        if (n == 3) at.x += 2621;
        SetActorWPosValue(Player(field), &at);
      },
      [&](Field *, int n) {
        if (n < 2) {
          VEC_Vec pos;
          FieldEffects_GetObjectPos(still, &pos);
          EXPECT_EQ(pos.z, start.z);
          EXPECT_EQ(Work(still)->wakeHidden, 1);
        }
        if (n == 3) {
          EXPECT_EQ(Work(moving)->wakeHidden, 0);
          EXPECT_EQ(Work(moving)->wakeScale.x, 40);
        }
      },
      4);
}

// A type-0 splash put at a place ends after one play of its animation;
// one on an effect follows it and reports finished only then.
TEST_F(SurfRun, APositionSplashEndsAfterOnePlayAndAnEffectSplashFollows) {
  FieldTerrainEffectTCB *atPos = nullptr, *onEffect = nullptr, *surf = nullptr;
  int endedAfter = -1;
  VEC_Vec at;
  Run(
      [&](Field *field) {
        CopyActorWPos(Player(field), &at);
        const u32 kind = FLDEFF_SURF_SPLASH;  // the waterfall's and the currents'
        FieldEffects_Load(field->effects, &kind, 1);
        EXPECT_EQ(FldeffSurfVoskelSplash_StartAtPos(field->effects, SURF_SPLASH_TYPES, &at), nullptr);
        atPos = FldeffSurfVoskelSplash_StartAtPos(field->effects, 0, &at);
        surf = FldeffSurfVoskel_Start(field->effects, DIR_RIGHT, &at, Player(field), SURF_FOLLOW_STILL);
        onEffect = FldeffSurfVoskelSplash_StartOnEffect(field->effects, 2, surf);
        ASSERT_NE(atPos, nullptr);
        ASSERT_NE(onEffect, nullptr);
      },
      [&](Field *, int) {},
      [&](Field *, int n) {
        if (endedAfter < 0 && !atPos->inUse) endedAfter = n;
      },
      14);
  EXPECT_EQ(endedAfter, (int)m1kit::kG3dAnimFrames) << "the update after the last frame ends it";
  EXPECT_FALSE(FldeffSurfVoskelSplash_IsFinished(onEffect)) << "an effect's splash loops";
  VEC_Vec pos;
  FieldEffects_GetObjectPos(onEffect, &pos);
  EXPECT_EQ(pos.y, at.y - 4 * UNIT) << "type 2 hangs 4 units under its target";
  EXPECT_TRUE(FldeffSurfVoskelSplash_IsFinished(nullptr));
}

// From a surf edge the creature waits two tiles ahead, the player jumps
// two tiles (16 frames) onto it, and the task ends once the surf form is
// on, the creature bobbing.
TEST_F(SurfRun, TheSurfStartFromAnEdgeJumpsTwoTilesAndEndsInTheSurfForm) {
  QJL_TCB *task = nullptr;
  FieldPlayer *player = nullptr;
  s32 gx = 0, gz = 0, face = 0;
  int acmdAt = -1, endAt = -1;
  Run(
      [&](Field *field) {
        player = Field_GetPlayer(field);
        FldActor *a = Player(field);
        gx = GetGPosX(a), gz = GetGPosZ(a), face = GetActorFaceDir(a);
        task = FieldSurfTCB_Create(player, (u32)face, 65, (HeapID)Field_GetHeapID(field));
        ASSERT_NE(task, nullptr);
      },
      [&](Field *, int) {},
      [&](Field *field, int n) {
        FldActor *a = Player(field);
        if (acmdAt < 0 && FldAct_GetAcmd(a) >= 56 && FldAct_GetAcmd(a) <= 59) acmdAt = n;
        if (endAt < 0 && FieldSurfTCB_CheckEnd(task)) endAt = n;
      },
      60);
  ASSERT_NE(FieldPlayer_GetRideEffect(player), nullptr);
  VEC_Vec ride;
  FieldEffects_GetObjectPos(FieldPlayer_GetRideEffect(player), &ride);
  const s32 dx[4] = {0, 0, -2, 2}, dz[4] = {-2, 2, 0, 0};
  EXPECT_EQ(ride.x / TILE, gx + dx[face & 3]);
  EXPECT_EQ(ride.z / TILE, gz + dz[face & 3]);
  EXPECT_EQ(acmdAt, 17) << "the jump starts after 16 frames of waiting";
  ASSERT_GT(endAt, acmdAt + 15) << "the two-tile jump takes its 16 frames";
  EXPECT_EQ(FieldPlayer_GetExState(player), (u32)PLAYER_EXSTATE_SURF);
  EXPECT_EQ(Work(FieldPlayer_GetRideEffect(player))->followMode, SURF_FOLLOW_BOBBING);
  FieldSurfTCB_Free(task);
}

}  // namespace m1_fldeff_surf_test

namespace m1_fldeff_surf_test {

// On level ground the waterfall takes the descent; its task ends (the ride
// itself is the waterfall sequence's) and is freed.
TEST_F(SurfRun, AWaterfallOverGroundNoHigherDescends) {
  QJL_TCB *task = nullptr;
  Run(
      [&](Field *field) {
        FldActor *a = Player(field);
        task = FieldWaterfallTCB_Create(Field_GetPlayer(field), (u32)GetActorFaceDir(a), 7,
                                        (HeapID)Field_GetHeapID(field));
        ASSERT_NE(task, nullptr);
        const auto *w = (const FieldWaterfallTCBWork *)QJL_TCBGetData(task);
        EXPECT_EQ(w->climbing, 0);
        EXPECT_EQ(w->player, Field_GetPlayer(field));
      },
      [&](Field *, int) {}, [&](Field *, int) {}, 2);
  EXPECT_TRUE(FieldWaterfallTCB_CheckEnd(task));
  FieldWaterfallTCB_Free(task);
}

}  // namespace m1_fldeff_surf_test
