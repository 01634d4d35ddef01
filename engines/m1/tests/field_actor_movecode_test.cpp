// The actors' movement codes on level ground: the table's fallbacks, a
// pacing actor between its default tile and its walk area's edge, wanderers
// against another actor, and looking toward a running player.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "m1_map_test.h"
#include "m1/field_acmd.h"
#include "m1/field_actor_grid.h"
#include "m1/field_actor_movecode.h"
#include "m1/field_comm_actor.h"

using namespace QZ_NS;

namespace m1_field_actor_movecode_test {
// The line of sight's answer while a case sets it; -1 sees nobody.
std::optional<s32> gSightAnswer;
}  // namespace m1_field_actor_movecode_test

extern "C" s32 __real__ZN3kmv36EventTrainerEyeSub_GetPlayerDistanceEPNS_8FldActorEjiPv(FldActor *, u32, s32,
                                                                                                 void *);
extern "C" s32 __wrap__ZN3kmv36EventTrainerEyeSub_GetPlayerDistanceEPNS_8FldActorEjiPv(FldActor *a, u32 dir,
                                                                                                 s32 range, void *f) {
  if (m1_field_actor_movecode_test::gSightAnswer) return *m1_field_actor_movecode_test::gSightAnswer;
  return __real__ZN3kmv36EventTrainerEyeSub_GetPlayerDistanceEPNS_8FldActorEjiPv(a, dir, range, f);
}

namespace m1_field_actor_movecode_test {

using m1test::ActorGridTest;

class MoveCodeTest : public ActorGridTest {
 protected:
  FldActor *WithCode(u32 slot, s32 x, s32 z, u16 code, u32 face = 0) {
    FldActor *a = Stand(slot, x, z);
    SetActorFaceDir(a, (s32)face);
    a->defaultDir = (u16)face;
    a->moveCode = code;
    UpdateActorMoveCodeExecutor(a);
    FldAct_CallMoveInitProc(a, 0);
    return a;
  }
  static void Frames(FldActor *a, int n) {
    for (int i = 0; i < n; i++) FldAct_CallMoveProc(a);
  }
  // The values read after each frame that changed them, up to count.
  static std::vector<s32> Changes(FldActor *a, size_t count, s32 (*read)(FldActor *)) {
    std::vector<s32> seen;
    for (int frame = 0; frame < 200 && seen.size() < count; frame++) {
      const s32 before = read(a);
      FldAct_CallMoveProc(a);
      if (read(a) != before) seen.push_back(read(a));
    }
    return seen;
  }
};

TEST_F(MoveCodeTest, CodesWithoutAnEntryMoveAsCodeZeroAndFixedCodesFaceTheirWay) {
  for (u32 code : {47u, 48u, 85u, 200u}) EXPECT_EQ(GetMoveCodeExecutorFunction(code)->move, MoveCodeNone_Move) << code;
  EXPECT_EQ(GetMoveCodeExecutorFunction(68)->move, FieldCommActor_Move) << "the link players' code";
  EXPECT_EQ(GetMoveCodeExecutorFunction(20)->code, 20u) << "the code field from the ROM";
  FldActor *a = WithCode(0, 10, 12, 16);
  Frames(a, 1);
  EXPECT_EQ(GetActorFaceDir(a), 2) << "code 16 faces left";
}

// Default right, walk area width 2 at default X 10: to X 12, back to 10 where
// it turns around, then to 12 again.
TEST_F(MoveCodeTest, APacingActorTurnsAtItsWalkAreasEdgeAndAtItsDefaultTile) {
  FldActor *a = Stand(0, 10, 12);
  a->walkWidth = 2;
  a->defaultDir = 3;
  a->moveCode = 20;
  UpdateActorMoveCodeExecutor(a);
  FldAct_CallMoveInitProc(a, 0);
  EXPECT_EQ(Changes(a, 6, GetGPosX), (std::vector<s32>{11, 12, 11, 10, 11, 12}));
}

// Set 13 holds only east: mode 0 waits facing an actor in the way, mode 2
// (code 67) walks there anyway.
TEST_F(MoveCodeTest, AWandererBlockedByAnActorWaitsUnlessItsModeIgnoresIt) {
  for (u16 code : {5, 67}) {
    SCOPED_TRACE(code);
    FldActor *a = WithCode(0, 10, 12, code);
    Stand(1, 11, 12, 2);
    Frames(a, 300);
    EXPECT_EQ(GetActorFaceDir(a), 3);
    EXPECT_EQ(GetGPosX(a) > 10, code == 67);
    FldAct_Reset(a);
    FldAct_Reset(&sys_->actors[1]);
  }
}

// Event type 1 with a sight code turns to a running player in range on the
// first frame; not out of range, not to a walking player, and never with a
// set of one direction.
TEST_F(MoveCodeTest, LookingActorsTurnToARunningPlayerInRange) {
  struct Case {
    const char *what;
    u16 code;
    s32 range;
    u32 playerAcmd;
    s32 face;
  } cases[] = {
      {"running, 5 tiles, range 5", 2, 5, 88 + 2, 3},
      {"running, 5 tiles, range 4", 2, 4, 88 + 2, 1},
      {"walking", 2, 5, 12 + 2, 1},
      {"a one-direction set", 9, 5, 88 + 2, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    FldActor *a = WithCode(0, 10, 12, c.code, 1);
    SetActorEvType(a, 1);
    SetActorUserParam(a, c.range, 0);
    FldActor *player = Stand(1, 15, 12, FLDACT_PLAYER_ID);
    player->acmd = (s16)c.playerAcmd;
    Frames(a, 1);
    EXPECT_EQ(GetActorFaceDir(a), c.face);
    FldAct_Reset(a);
    FldAct_Reset(player);
  }
}

// A spinner turns a quarter each 24 counted frames in its sense; with event type 11
// it waits for B presses and never turns by itself.
TEST_F(MoveCodeTest, SpinnersTurnEvery24FramesUnlessTheyWaitForB) {
  for (u16 type : {0, 11}) {
    SCOPED_TRACE(type);
    FldActor *a = WithCode(0, 10, 12, 18, 0);
    SetActorEvType(a, type);
    std::vector<std::pair<int, s32>> turns;
    for (int frame = 1; frame <= 90; frame++) {
      const s32 before = GetActorFaceDir(a);
      FldAct_CallMoveProc(a);
      if (GetActorFaceDir(a) != before) turns.push_back({frame, GetActorFaceDir(a)});
    }
    if (type == 11) {
      EXPECT_TRUE(turns.empty());
    } else {
      ASSERT_EQ(turns.size(), 3u);
      EXPECT_EQ(turns[0].second, 2) << "sense 2: up, left, down, right";
      EXPECT_EQ(turns[1].second, 1);
      EXPECT_EQ(turns[2].second, 3);
      EXPECT_EQ(turns[1].first - turns[0].first, turns[2].first - turns[1].first);
      // The count to 24 starts in the turn's own frame.
      EXPECT_EQ(turns[1].first - turns[0].first, 23);
    }
    FldAct_Reset(a);
  }
}

// A swinger turns through its sequence and, back at its default direction,
// takes the other sense.
TEST_F(MoveCodeTest, ASwingerChangesSenseAtItsDefaultDirection) {
  FldActor *a = WithCode(0, 10, 12, 49, 0);
  EXPECT_EQ(Changes(a, 6, GetActorFaceDir), (std::vector<s32>{3, 1, 2, 0, 2, 1}));
}

// A patroller whose next tile is taken walks on the spot and tries again.
TEST_F(MoveCodeTest, APatrollerFacingATakenTileWalksOnTheSpot) {
  FldActor *a = Stand(0, 10, 12);
  a->walkWidth = a->walkHeight = 2;
  a->moveCode = 21;  // legs east, south, west, north
  UpdateActorMoveCodeExecutor(a);
  FldAct_CallMoveInitProc(a, 0);
  Stand(1, 11, 12, 2);
  std::vector<s32> acmds;
  for (int frame = 0; frame < 40; frame++) {
    FldAct_CallMoveProc(a);
    if (acmds.empty() || acmds.back() != FldAct_GetAcmd(a)) acmds.push_back(FldAct_GetAcmd(a));
  }
  EXPECT_EQ(GetGPosX(a), 10);
  ASSERT_FALSE(acmds.empty());
  EXPECT_EQ(acmds[0], 32 + 3);
}

// Legs east, south, west, north round a walk area of one tile each way:
// out to its edges, back to the default column, home, and round again.
TEST_F(MoveCodeTest, APatrollerWalksItsRouteRoundAndHome) {
  FldActor *a = Stand(0, 10, 12);
  a->walkWidth = a->walkHeight = 1;
  a->moveCode = 21;
  UpdateActorMoveCodeExecutor(a);
  FldAct_CallMoveInitProc(a, 0);
  std::vector<std::pair<s32, s32>> tiles;
  for (int frame = 0; frame < 200 && tiles.size() < 6; frame++) {
    FldAct_CallMoveProc(a);
    const std::pair<s32, s32> at{GetGPosX(a), GetGPosZ(a)};
    if (tiles.empty() ? at != std::pair<s32, s32>{10, 12} : at != tiles.back()) tiles.push_back(at);
  }
  EXPECT_EQ(tiles, (std::vector<std::pair<s32, s32>>{{11, 12}, {11, 13}, {10, 13}, {10, 12}, {11, 12}, {11, 13}}));
}

// Code 37 of event type 10 walks east out of home; seeing the player there
// it hops once in place, takes its partner 38 and walks its route from the
// other end: north, where code 37 would have gone on south.
TEST_F(MoveCodeTest, APatrollerSeeingThePlayerHopsAndReversesItsRoute) {
  FldActor *a = Stand(0, 10, 12);
  a->walkWidth = a->walkHeight = 1;
  a->moveCode = 37;
  SetActorEvType(a, 10);
  UpdateActorMoveCodeExecutor(a);
  FldAct_CallMoveInitProc(a, 0);
  gSightAnswer = -1;
  for (int frame = 0; frame < 40 && GetGPosX(a) == 10; frame++) FldAct_CallMoveProc(a);
  ASSERT_EQ(GetGPosX(a), 11);
  gSightAnswer = 3;
  std::vector<s32> acmds;
  for (int frame = 0; frame < 40 && GetActorMoveCode(a) == 37; frame++) {
    FldAct_CallMoveProc(a);
    if (acmds.empty() || acmds.back() != FldAct_GetAcmd(a)) acmds.push_back(FldAct_GetAcmd(a));
  }
  gSightAnswer = -1;
  ASSERT_EQ(GetActorMoveCode(a), 38u);
  EXPECT_EQ(std::count(acmds.begin(), acmds.end(), 48 + 3), 1) << "one hop, facing east";
  EXPECT_EQ(GetGPosX(a), 11);
  EXPECT_EQ(GetGPosZ(a), 12);
  Frames(a, 1);
  EXPECT_EQ(GetActorMotionDir(a), 0) << "leg 3: north";
  EXPECT_EQ(GetGPosZ(a), 11);
  gSightAnswer.reset();
}

// A pacer of event type 7 walks east facing the next direction of mirror
// row 0 (up, right, down, left) after its face, the face locked only while
// the step lasts.
TEST_F(MoveCodeTest, AMirrorWalkerWalksOneWayFacingAnother) {
  FldActor *a = WithCode(0, 10, 12, 0, 1);
  a->walkWidth = 2;
  a->defaultDir = 3;
  a->moveCode = 20;
  SetActorEvType(a, 7);
  UpdateActorMoveCodeExecutor(a);
  FldAct_CallMoveInitProc(a, 0);
  FldAct_CallMoveProc(a);
  EXPECT_EQ(GetGPosX(a), 11);
  EXPECT_EQ(GetActorMotionDir(a), 3);
  EXPECT_EQ(GetActorFaceDir(a), 2) << "after down comes left";
  EXPECT_TRUE(CheckActorFlag(a, FLDACT_FACE_LOCKED));
  for (int frame = 0; frame < 20 && IsActorFlag16(a); frame++) FldAct_CallMoveProc(a);
  EXPECT_FALSE(CheckActorFlag(a, FLDACT_FACE_LOCKED));
  EXPECT_EQ(GetActorFaceDir(a), 2);
}

}  // namespace m1_field_actor_movecode_test
