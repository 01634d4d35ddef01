// People on a small rail network: placing and the location of a step under
// way, the collision bits of a step, finding actors by location, the
// facing vector, the rail command steps, and the stand, random-walk and
// patrol codes frame by frame.
#include <set>
#include <vector>

#include "host/asset.h"
#include "m2_test.h"
#include "rail_net_fix.h"
#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_rail_actor.h"
#include "m2/game_data.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

using railfix::kStep;

class RailActors : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/4/7");
    gd_ = StartGameData();
    sys_ = GameData_GetActorSystem(gd_);
    ASSERT_NE(sys_, nullptr);
    mapper_ = FieldNoGridMapper_Create(0, nullptr, nullptr, nullptr);
    FieldRailSystem_Load(FieldNoGridMapper_GetRailSystem(mapper_), &net_.handle);
    FldActSys_AttachField(sys_, 0, gd_, nullptr, nullptr, mapper_, nullptr);
  }
  void TearDown() override {
    FldActSys_DeleteAllActors(sys_);
    FldActSys_DetachField(sys_);
    FieldNoGridMapper_Free(mapper_);
    M2Test::TearDown();
  }
  FieldActor *Person(u16 id, u16 move, s16 front, s16 side = 0, u16 dir = DIR_RIGHT, u16 w = 0xFFFF,
                     u16 h = 0xFFFF) {
    ZoneNPC e{};
    e.id = id;
    e.objCode = 3;
    e.movement = move;
    e.direction = dir;
    e.areaWidth = w;
    e.areaHeight = h;
    e.script = 0xFFFF;
    ZoneNPC_SetRailPos(&e, 0, (u16)front, (u16)side);
    FieldActor *a = CreateNewActorByEntityNoWKOBJCODE(sys_, &e, 10);
    if (a) FldAct_SetMapAttrDisabled(a, 1);
    return a;
  }
  static RailLocation At(s16 front, s16 side = 0) { return {0, RAIL_LOC_LINE, RAIL_DIR_RIGHT, side, front}; }
  static s16 Front(FieldActor *a) {
    RailLocation l;
    RailActor_GetNowLocation(a, &l);
    return l.front;
  }
  railfix::Network net_{true};
  GameData *gd_ = nullptr;
  FldActSys *sys_ = nullptr;
  FieldNoGridMapper *mapper_ = nullptr;
};

TEST_F(RailActors, PlacedOnTheirLocationAndAStepNamesItsDestination) {
  FieldActor *a = Person(1, 69, 2, 1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(FldAct_GetRailUnit(a), nullptr);
  VEC_Vec p;
  CopyActorWPos(a, &p);
  EXPECT_EQ(p.x, 2 * kStep);
  EXPECT_EQ(p.z, kStep);  // one step to the right of a line going right
  RailActor_SetMoveRequest(a, DIR_RIGHT, 16);
  RailLocation to, now;
  GetActorRailPos(a, &to);
  RailActor_GetNowLocation(a, &now);
  EXPECT_EQ(to.front, 3);
  EXPECT_EQ(now.front, 2);
  int frames = 0;
  while (RailUnit_IsMovePending(FldAct_GetRailUnit(a)) && frames < 40) RailActor_UpdateRailWork(a), frames++;
  EXPECT_EQ(frames, 16);
  EXPECT_EQ(Front(a), 3);
  // A stand-still actor's location survives the system's suspension.
  RailActor_StayMove(a);
  RailActor_Recover(a);
  CopyActorWPos(a, &p);
  EXPECT_EQ(p.x, 3 * kStep);
  // Deleting gives the unit back and takes the actor off the rails.
  RailActor_StayDelete(a);
  EXPECT_EQ(FldAct_GetRailUnit(a), nullptr);
  EXPECT_FALSE(CheckActorFlag(a, FLDACT_RAIL));
}

TEST_F(RailActors, CollisionBitsOfAStep) {
  FieldActor *a = Person(1, 69, 2);
  FieldActor *b = Person(2, 69, 3);
  EXPECT_EQ(RailActor_GetHitBitsDirNoAttr(a, DIR_RIGHT), (u32)RAIL_HIT_ACTOR);
  EXPECT_EQ(RailActor_GetHitBitsDirNoAttr(a, DIR_LEFT), 0u);
  EXPECT_EQ(RailActor_GetHitBitsDirNoAttr(a, DIR_UP), 0u);  // sideways within the band
  // A step the network refuses: off the start of the line.
  FieldActor *c = Person(3, 69, 0, 0, DIR_LEFT);
  EXPECT_EQ(RailActor_GetHitBitsDirNoAttr(c, DIR_LEFT), (u32)RAIL_HIT_REFUSED);
  // Without a tile map every tile blocks, and the word read is none.
  FldAct_SetMapAttrDisabled(a, 0);
  u32 attr = 0;
  EXPECT_EQ(RailActor_GetHitBitsDir(a, DIR_LEFT, &attr), (u32)RAIL_HIT_TILE);
  EXPECT_EQ(attr, 0xFFFFFFFFu);
  // Actors that pass are not met.
  FldAct_SetMapAttrDisabled(a, 1);
  SetActorFlag(b, FLDACT_NO_COLLISION);
  EXPECT_EQ(RailActor_GetHitBitsDirNoAttr(a, DIR_RIGHT), 0u);
}

TEST_F(RailActors, AStepBlocksBothItsDestinationAndItsStart) {
  FieldActor *b = Person(2, 69, 3);
  FieldActor *behind = Person(1, 69, 2);
  FieldActor *ahead = Person(3, 69, 5, 0, DIR_LEFT);
  RailActor_SetMoveRequest(b, DIR_RIGHT, 16);
  for (int i = 0; i < 4; i++) RailActor_UpdateRailWork(b);
  EXPECT_TRUE(RailActor_GetHitBitsDirNoAttr(behind, DIR_RIGHT) & RAIL_HIT_ACTOR);
  EXPECT_TRUE(RailActor_GetHitBitsDirNoAttr(ahead, DIR_LEFT) & RAIL_HIT_ACTOR);
  // Lookups: the destination always, the start only when asked for.
  const RailLocation three = At(3), four = At(4);
  EXPECT_EQ(FindActorByRailPos(sys_, &four, FALSE), b);
  EXPECT_EQ(FindActorByRailPos(sys_, &three, FALSE), nullptr);
  EXPECT_EQ(FindActorByRailPos(sys_, &three, TRUE), b);
  EXPECT_EQ(FindActorByRailPosExcluding(sys_, &four, TRUE, b), nullptr);
}

TEST_F(RailActors, FacingVectorFollowsTheLine) {
  FieldActor *a = Person(1, 69, 2);
  const struct {
    u32 dir;
    int x, z;
  } cases[] = {{DIR_RIGHT, 1, 0}, {DIR_LEFT, -1, 0}, {DIR_UP, 0, -1}, {DIR_DOWN, 0, 1}};
  for (auto c : cases) {
    VEC_Fx16 v;
    RailActor_GetDrawOffsetByDir(a, c.dir, &v);
    EXPECT_NEAR(v.x, c.x * 4096, 8) << c.dir;
    EXPECT_NEAR(v.z, c.z * 4096, 8) << c.dir;
    EXPECT_EQ(v.y, 0) << c.dir;
  }
}

// The direction an angle names: the angle from the facing's line direction
// to the given one, in sixteenths of a turn, looks up the table (filled
// here with each sixteenth's own number).
TEST_F(RailActors, AnAngleNamesTheDirectionOfItsSixteenth) {
  u32 size = 0;
  u8 *table = (u8 *)PORT_AssetTestFind("KXCO", "field_rail_actor_move_FACE_DIRS_BY_ANGLE", &size);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(size, 16u);
  for (u8 i = 0; i < 16; i++) table[i] = i;
  FieldActor *a = Person(1, 69, 2);
  // The facings' line directions: right 0x4000, up 0x8000, left 0xC000,
  // down 0.
  const struct {
    u32 face;
    u16 angle;
    u32 sixteenth;
  } cases[] = {{DIR_RIGHT, 0x0100, 3}, {DIR_RIGHT, 0x4100, 15}, {DIR_RIGHT, 0x3F00, 0}, {DIR_UP, 0x1100, 6},
               {DIR_LEFT, 0x0F00, 11},  {DIR_DOWN, 0x8100, 7},   {DIR_DOWN, 0x7F00, 8}};
  for (auto c : cases) {
    SetActorFaceDir(a, (s32)c.face);
    EXPECT_EQ(RailActor_GetDirByAngle(a, c.angle), c.sixteenth) << c.face << " " << c.angle;
  }
}

TEST_F(RailActors, RailCommandSteps) {
  FieldActor *a = Person(1, 69, 2);
  // Walk in place 32 frames up: 31 calls answer and the 32nd ends it.
  FldAct_SetAcmd(a, 24);
  int calls = 0;
  while (!FldAct_CheckAcmdEnd(a) && calls < 40) FieldAcmdTCB_RunCmds(a), calls++;
  EXPECT_EQ(calls, 32);
  EXPECT_EQ(GetActorFaceDir(a), (s32)DIR_UP);
  EXPECT_EQ(Front(a), 2);
  // A walk of 16 frames right moves one step along the line.
  FldAct_SetAcmd(a, 11);
  calls = 0;
  while (!FldAct_CheckAcmdEnd(a) && calls < 40) FieldAcmdTCB_RunCmds(a), calls++;
  EXPECT_EQ(calls, 16);
  EXPECT_EQ(Front(a), 3);
  VEC_Vec p;
  CopyActorWPos(a, &p);
  EXPECT_EQ(p.x, 3 * kStep);
  EXPECT_EQ(GetGPosX(a), 3);
  // A jump without advance stays and only marks the jump.
  ClearActorMovementFlag(a, FLDACT_MV_START | FLDACT_MV_JUMP_START);
  RailActorAcmd_InitJump(a, DIR_RIGHT, 0, 8, 3, 0, 0x1000, 0);
  EXPECT_FALSE(RailUnit_IsMovePending(FldAct_GetRailUnit(a)));
  EXPECT_TRUE(CheckActorMovementFlag(a, FLDACT_MV_START));
  EXPECT_TRUE(CheckActorMovementFlag(a, FLDACT_MV_JUMP_START));
}

TEST_F(RailActors, PatrollerReversesAtItsAreaAndWalksOnTheSpotBeforeAnActor) {
  // Walk area of two steps along the line around front 2.
  FieldActor *a = Person(1, 84, 2, 0, DIR_RIGHT, 0xFFFF, 2);
  std::vector<s16> path = {Front(a)};
  for (int f = 0; f < 8 * 12 && path.size() < 9; f++) {
    FldActSys_Update(sys_);
    if (Front(a) != path.back()) path.push_back(Front(a));
  }
  // Out to the area's edge, back, and round again at the start.
  EXPECT_EQ(path, (std::vector<s16>{2, 3, 4, 3, 2, 3, 4, 3, 2}));
  // Someone in the way: the patroller marks time instead of turning.
  DeleteActor(a);
  FieldActor *p = Person(1, 84, 2, 0, DIR_RIGHT, 0xFFFF, 2);
  Person(2, 69, 3);
  for (int f = 0; f < 60; f++) FldActSys_Update(sys_);
  EXPECT_EQ(Front(p), 2);
  EXPECT_EQ(GetActorMotionDir(p), (s32)DIR_RIGHT);
}

TEST_F(RailActors, RandomWalkerKeepsToItsLineAndArea) {
  FieldActor *a = Person(1, 81, 6, 0, DIR_RIGHT, 1, 1);
  std::set<s16> fronts, sides;
  for (int f = 0; f < 3000; f++) {
    FldActSys_Update(sys_);
    RailLocation l;
    RailActor_GetNowLocation(a, &l);
    ASSERT_EQ(l.kind, RAIL_LOC_LINE);
    ASSERT_EQ(l.line, 0);
    fronts.insert(l.front);
    sides.insert(l.side);
  }
  EXPECT_GT(fronts.size() + sides.size(), 2u);  // it did walk
  EXPECT_GE(*fronts.begin(), 5);
  EXPECT_LE(*fronts.rbegin(), 7);
  EXPECT_GE(*sides.begin(), -1);
  EXPECT_LE(*sides.rbegin(), 1);
}

TEST_F(RailActors, TurnerFacesOnlyItsListsDirections) {
  FieldActor *a = Person(1, 80, 4, 0, DIR_LEFT);  // left and right only
  std::set<s32> faced;
  for (int f = 0; f < 2000; f++) {
    FldActSys_Update(sys_);
    faced.insert(GetActorFaceDir(a));
  }
  EXPECT_EQ(faced, (std::set<s32>{DIR_LEFT, DIR_RIGHT}));
  EXPECT_EQ(Front(a), 4);
}

TEST_F(RailActors, AnActorPastTheUnitsStaysOffTheRails) {
  FieldActor *last = nullptr;
  for (u16 i = 0; i <= RAIL_UNITS; i++) last = Person((u16)(i + 1), 69, (s16)(i % 8), (s16)(i / 8 % 5 - 2));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(FldAct_GetRailUnit(last), nullptr);
  EXPECT_EQ(RailActor_GetHitBitsDirNoAttr(last, DIR_RIGHT), (u32)RAIL_HIT_REFUSED);
  FldAct_SetAcmd(last, 11);  // a walk ends at once, going nowhere
  FieldAcmdTCB_RunCmds(last);
  EXPECT_TRUE(FldAct_CheckAcmdEnd(last));
  VEC_Vec p;
  CopyActorWPos(last, &p);
  EXPECT_EQ(p.x, 0);
  for (int f = 0; f < 3; f++) FldActSys_Update(sys_);
}

} // namespace
