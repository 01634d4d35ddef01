// Movement actions stepped by the objects' own tasks: how many frames each
// family takes and where it leaves the object (walks, marking time, delays,
// jumps over two and three tiles, runs by the speed setting, a locked
// turn), the flags of a running and a finished action, codes past the
// table, the family rows, and the command task's lists (repeats, a count
// of 0, the end record, a list without one).
#include "f/movement_action.h"

#include <string>

#include "f/heap.h"

#include "host/speed.h"

#include "map_object_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_movement_action_test {

class MovementActions : public ftest::MapObjectTest {
 protected:
  void SetUp() override {
    MapObjectTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x4000));
    runSpeed_ = SIM_UISettingGet("runspeed");
    object_ = MapObjectMan_AddMapObject(man_, 10, 10, 1, 3, 0, fkit::kMapB);
  }
  void TearDown() override {
    SIM_UISettingSet("runspeed", runSpeed_);
    MapObjectTest::TearDown();
  }
  // Frames until the action set now has finished (at most `most`).
  u32 FramesOf(u32 code, u32 most = 64) {
    LocalMapObj_SetAnimationCode(object_, code);
    for (u32 f = 1; f <= most; f++) {
      Frame();
      if (LocalMapObj_CheckAnimationFinished(object_)) {
        EXPECT_TRUE(LocalMapObj_EndAnimation(object_));
        return f;
      }
    }
    return 0;
  }
  MapObject *object_ = nullptr;
  int runSpeed_ = 0;
};

TEST_F(MovementActions, EachFamilyTakesItsFramesAndEndsWhereItShould) {
  const VEC_Vec start = *MapObject_GetPos(object_);
  EXPECT_EQ(FramesOf(MOVEMENT_ACTION_WALK_NORMAL_NORTH + 3), 8u);  // east
  EXPECT_EQ(MapObject_GetX(object_), 11);
  EXPECT_EQ(MapObject_GetXPrev(object_), 11);  // the step's end brought it along
  EXPECT_EQ(MapObject_GetPos(object_)->x, start.x + 0x10000);
  EXPECT_EQ(MapObject_GetFacingDir(object_), 3);
  EXPECT_EQ(MapObject_GetDrawAnimCode(object_), 0u);
  const struct {
    u32 code, frames;
    s32 dx, dz;
  } cases[] = {
      {32, 9, 0, 0},    // WalkOnSpotNormal
      {63, 9, 0, 0},    // Delay8
      {60, 2, 0, 0},    // Delay1
      {4, 32, 0, -1},   // WalkSlower
      {23, 2, 1, 0},    // WalkFaster east
      {87, 1, 1, 0},    // WalkFastest east
      {77, 6, 0, 1},    // WalkSlightlyFast south
      {82, 3, -1, 0},   // WalkSlightlyFaster west
      {99, 7, 1, 0},    // WalkEverSoSlightlyFast east
      {48, 8, 0, 0},    // JumpOnSpotFast
      {67, 20, 0, 0},   // WarpOut
      {68, 20, 0, 0},   // WarpIn
      {69, 1, 0, 0},    // SetInvisible
      {100, 10, 0, 0},  // the nurse's bow: its end runs a frame after
      {102, 22, 0, 0},  // PlayerGive
      {75, 2, 0, 0},    // an emote whose bubble is done at once
      {105, 8, 0, -1},  // a tilted walk north
  };
  for (const auto &c : cases) {
    const s32 x = MapObject_GetX(object_), z = MapObject_GetZ(object_);
    const FX_fx32 px = MapObject_GetPos(object_)->x, pz = MapObject_GetPos(object_)->z;
    EXPECT_EQ(FramesOf(c.code), c.frames) << c.code;
    EXPECT_EQ(MapObject_GetX(object_) - x, c.dx) << c.code;
    EXPECT_EQ(MapObject_GetZ(object_) - z, c.dz) << c.code;
    EXPECT_EQ(MapObject_GetPos(object_)->x - px, c.dx * 0x10000) << c.code;
    EXPECT_EQ(MapObject_GetPos(object_)->z - pz, c.dz * 0x10000) << c.code;
  }
  EXPECT_TRUE(MapObject_IsHidden(object_));
  // No bubble could be made: the emote ends without finishing one.
  gAsserts = 0;
  EXPECT_EQ(FramesOf(75), 2u);
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(MapObject_GetFacingDir(object_), 2);  // 105 faces west, moves north
}

TEST_F(MovementActions, JumpsRegisterEachTileAtTheStartOfTheFrameAfterIt) {
  const struct {
    u32 code;
    s32 dx, dz;
    std::vector<u32> stepFrames;  // frames in which the tile moved
    u32 frames;
  } cases[] = {{MOVEMENT_ACTION_JUMP_FAR_NORTH + 1, 0, 1, {1, 9}, 16},
               {MOVEMENT_ACTION_JUMP_FARTHER_WEST, -1, 0, {1, 5, 9}, 12},
               {MOVEMENT_ACTION_JUMP_FAR_NORTH - 4 + 3, 1, 0, {1}, 8}};  // JumpNearFast east
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    LocalMapObj_SetAnimationCode(object_, c.code);
    std::vector<u32> moved;
    s32 x = MapObject_GetX(object_), z = MapObject_GetZ(object_);
    u32 f = 0;
    while (!LocalMapObj_CheckAnimationFinished(object_) && f < 40) {
      Frame();
      f++;
      if (MapObject_GetX(object_) != x || MapObject_GetZ(object_) != z) moved.push_back(f);
      x = MapObject_GetX(object_), z = MapObject_GetZ(object_);
    }
    EXPECT_EQ(f, c.frames);
    EXPECT_EQ(moved, c.stepFrames);
    VEC_Vec offset;
    MapObject_GetSpriteJumpOffset(object_, &offset);
    EXPECT_EQ(offset.y, 0);
    EXPECT_TRUE(LocalMapObj_EndAnimation(object_));
  }
}

TEST_F(MovementActions, ARunTakesTheSpeedSettingOnlyForThePlayer) {
  MapObject *player = MapObjectMan_AddMapObject(man_, 20, 20, 1, 3, 0, fkit::kMapB);
  MapObject_SetLocalID(player, PLAYER_LOCAL_ID);
  const struct {
    int setting;
    u32 playerFrames;
  } cases[] = {{0, 4}, {2, 2}, {4, 1}};
  for (const auto &c : cases) {
    SIM_UISettingSet("runspeed", c.setting);
    for (MapObject *o : {player, object_}) {
      const s32 z = MapObject_GetZ(o);
      LocalMapObj_SetAnimationCode(o, MOVEMENT_ACTION_RUN_NORTH);
      u32 f = 0;
      while (!LocalMapObj_CheckAnimationFinished(o) && f < 10) Frame(), f++;
      EXPECT_EQ(f, o == player ? c.playerFrames : 4u) << c.setting;
      EXPECT_EQ(MapObject_GetZ(o), z - 1);
      LocalMapObj_EndAnimation(o);
    }
  }
}

TEST_F(MovementActions, TheFlagsOfAnActionAndCodesPastTheTable) {
  EXPECT_TRUE(LocalMapObj_IsAnimationSet(object_));
  MapObject_SetStatusFlagOn(object_, MAP_OBJ_STATUS_LOCK_DIR);
  EXPECT_EQ(FramesOf(MOVEMENT_ACTION_FACE_NORTH + 2), 1u);  // done, the facing kept
  EXPECT_EQ(MapObject_GetFacingDir(object_), 1);
  LocalMapObj_SetAnimationCode(object_, MOVEMENT_ACTION_WALK_NORMAL_NORTH);
  EXPECT_FALSE(LocalMapObj_IsAnimationSet(object_));
  Frame();
  EXPECT_FALSE(LocalMapObj_EndAnimation(object_));  // still walking: nothing changes
  EXPECT_TRUE(MapObject_IsActionSet(object_));
  LocalMapObj_ClearAnimation(object_);
  EXPECT_EQ(MapObject_GetMovementAction(object_), (s32)MOVEMENT_ACTION_NONE);
  EXPECT_TRUE(LocalMapObj_CheckAnimationFinished(object_));
  // Past 153: reported, not run, finished at once.
  const s32 z = MapObject_GetZ(object_);
  LocalMapObj_SetAnimationCode(object_, 154);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_TRUE(LocalMapObj_CheckAnimationFinished(object_));
  // A movement type's own code is not bound-checked; the driver ends it.
  MapObject_StartMovementTypeAction(object_, 200);
  EXPECT_TRUE(MapObject_RunMovementTypeAction(object_));
  EXPECT_EQ(MapObject_GetMovementAction(object_), (s32)MOVEMENT_ACTION_NONE);
  MapObject_StartMovementTypeAction(object_, MOVEMENT_ACTION_WALK_NORMAL_NORTH + 1);
  u32 f = 1;
  while (!MapObject_RunMovementTypeAction(object_)) ASSERT_LT(++f, 20u);
  EXPECT_EQ(f, 8u);
  EXPECT_EQ(MapObject_GetZ(object_), z + 1);
  EXPECT_FALSE(MapObject_IsActionSet(object_));
}

TEST_F(MovementActions, TheFamilyRowsTurnACodeTowardADirection) {
  const struct {
    s32 dir;
    u32 code, turned;
  } cases[] = {{3, 12, 15}, {0, 15, 12}, {2, 0, 2}, {1, 40, 41}, {3, 92, 93}, {1, 150, 150}, {2, 117, 119}};
  for (const auto &c : cases) EXPECT_EQ(MovementAction_TurnActionTowardsDir(c.dir, c.code), c.turned) << c.code;
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(MovementAction_TurnActionTowardsDir(1, 255), 255u);
  EXPECT_EQ(MovementAction_TurnActionTowardsDir(4, 12), 12u);
  EXPECT_EQ(gAsserts, 2u);
  EXPECT_EQ(MovementAction_GetDirFromAction(14), 2);
  EXPECT_EQ(MovementAction_GetDirFromAction(93), 1);
  EXPECT_EQ(MovementAction_GetDirFromAction(66), -1);
}

TEST_F(MovementActions, TheCommandTaskPlaysItsListAheadOfTheObjects) {
  const MapObjectAnimCmd walk[] = {
      {MOVEMENT_ACTION_WALK_NORMAL_NORTH, 3}, {MOVEMENT_ACTION_FACE_NORTH + 3, 0}, {MOVEMENT_ANIMATION_END, 0}};
  const s32 z = MapObject_GetZ(object_);
  SysTask *task = MapObject_StartAnimation(object_, walk);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(SysTask_GetPriority(task), 4u);
  u32 f = 0;
  while (!MapObject_HasAnimationEnded(task)) {
    ASSERT_LT(++f, 60u);
    Frame();
  }
  // Three walks of 8 frames, stepped in the frame they were set; the face
  // (count 0 runs once) in the next; the end seen after it.
  EXPECT_EQ(f, 26u);
  EXPECT_EQ(MapObject_GetZ(object_), z - 3);
  EXPECT_EQ(MapObject_GetFacingDir(object_), 3);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  MapObject_FinishAnimation(task);
  EXPECT_GT(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), free);
  EXPECT_FALSE(MapObject_IsActionSet(object_));
  EXPECT_EQ(gAsserts, 0u);
  // A list without its end record stops after 256 commands, with a line.
  std::vector<MapObjectAnimCmd> endless(300, {MOVEMENT_ACTION_FACE_NORTH + 1, 1});
  task = MapObject_StartAnimation(object_, endless.data());
  testing::internal::CaptureStderr();
  f = 0;
  while (!MapObject_HasAnimationEnded(task)) {
    ASSERT_LT(++f, 600u);
    Frame();
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("256 commands without its end record"), std::string::npos) << err;
  MapObject_FinishAnimation(task);
}

}  // namespace f_movement_action_test
