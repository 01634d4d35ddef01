// The player avatar over building B's floor: a new and a loaded avatar,
// its flags, sprite forms and distortion state, the save's three values;
// and the movement on foot through the move main and the objects' own
// tasks: a held direction walks a tile in 8 frames and counts a step, the
// border wall bumps, the ledge jumps, water stops a walker and carries a
// swimmer, the newest button wins, the speed setting raises the walk, the
// step's phases as field input sees them, and the fallbacks of a bad
// state or direction.
#include "f/player_avatar.h"

#include <cstring>

#include "f/dynamic_map_features.h"
#include "f/friend_lists.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/misc_save_block.h"
#include "f/movement_action.h"
#include "f/overworld_state.h"
#include "f/sound_system.h"
#include "qvssnd/qvssnd_testing.h"

#include "host/speed.h"

#include "map_object_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_player_avatar_test {

constexpr u16 kRight = 0x10, kLeft = 0x20, kUp = 0x40, kDown = 0x80, kB = 0x02;

class PlayerAvatarTest : public ftest::AvatarMoveTest {
 protected:
  void SetUp() override {
    AvatarMoveTest::SetUp();
    walkSpeed_ = SIM_UISettingGet("walkspeed");
  }
  void TearDown() override {
    SIM_UISettingSet("walkspeed", walkSpeed_);
    AvatarMoveTest::TearDown();
  }
  int walkSpeed_ = 0;
};

TEST_F(PlayerAvatarTest, ANewAvatarOwnsThePlayersObjectWithItsFlags) {
  data_.runningShoes = 1;
  Place(5, 5, 1, PLAYER_STATE_SURFING);
  MapObject *o = PlayerAvatar_GetMapObject(avatar_);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(MapObjectMan_GetPlayerMapObject(man_), o);
  EXPECT_EQ(MapObject_GetMovementType(o), PLAYER_MAP_OBJECT_MOVEMENT_TYPE);
  EXPECT_EQ(MapObject_GetLocalID(o), 255u);
  EXPECT_EQ(MapObject_GetGraphicsID(o), 178u);  // surfing, male
  EXPECT_EQ(MapObject_GetMovementRangeX(o), -1);
  EXPECT_TRUE(MapObject_CheckStatusFlag(o, MAP_OBJ_STATUS_PERSISTENT | MAP_OBJ_STATUS_DRAW_WITHOUT_HEIGHT));
  EXPECT_TRUE(MapObject_IsDynamicHeightCalculationEnabled(o));
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), 255u);
  EXPECT_EQ(PlayerAvatar_GetMovementActionSpeed(avatar_), 0u);
  EXPECT_EQ(PlayerAvatar_GetFaceLeftOrRight(avatar_), -1);
  EXPECT_EQ(PlayerAvatar_GetFaceUpOrDown(avatar_), -1);
  EXPECT_EQ(avatar_->flags, (u32)(PLAYER_FLAG_IGNORE_TILE_BEHAVIOR | PLAYER_FLAG_ESCAPED_FROM_DEEP_MUD));
  EXPECT_EQ(data_.avatarState, 2u);  // the state is mirrored into the save
  EXPECT_TRUE(PlayerData_HasRunningShoes(&data_));
  PlayerAvatar_SetForceMovementRetainSpeed(avatar_, 1);
  EXPECT_EQ(PlayerAvatar_CheckForcedMovementRetainSpeed(avatar_), 0x80u);
  PlayerAvatar_SetForceMovementRetainSpeed(avatar_, 2);  // anything but 1 clears
  EXPECT_EQ(PlayerAvatar_CheckForcedMovementRetainSpeed(avatar_), 0u);
  EXPECT_EQ(PlayerAvatar_AddMoveSpeed(avatar_, 5, 3), 3);
  // A link room's look, and a player without save data.
  PlayerAvatar *link = PlayerAvatar_New(man_, 7, 7, 0, PLAYER_STATE_WALKING, 1, TRUE, nullptr);
  EXPECT_EQ(MapObject_GetGraphicsID(PlayerAvatar_GetMapObject(link)), 253u);
  EXPECT_EQ(PlayerAvatar_GetCyclingGear(link), 0u);
  PlayerAvatar_SetCyclingGear(link, 1);
  PlayerAvatar_SetPlayerState(link, PLAYER_STATE_CYCLING);
  EXPECT_EQ(PlayerAvatar_GetCyclingGear(link), 0u);
  EXPECT_FALSE(PlayerData_HasRunningShoes(PlayerAvatar_PlayerData(link)));
  PlayerAvatar_Delete(link);
  EXPECT_EQ(man_->objectCount, 1u);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(PlayerAvatarTest, ALoadedAvatarTakesTheSavedObjectAndState) {
  EXPECT_EQ(MapObjectMan_GetPlayerMapObject(man_), nullptr);
  MapObjectMan_AddMapObject(man_, 3, 3, 0, 3, 0, fkit::kMapB);  // someone else
  MapObject *saved = MapObjectMan_AddMapObject(man_, 9, 4, 2, 0, PLAYER_MAP_OBJECT_MOVEMENT_TYPE, 1);
  data_.avatarState = PLAYER_STATE_CYCLING;
  avatar_ = PlayerAvatar_NewLoad(man_, &data_, 1);
  EXPECT_EQ(PlayerAvatar_GetMapObject(avatar_), saved);
  EXPECT_EQ(PlayerAvatar_GetPlayerState(avatar_), (s32)PLAYER_STATE_CYCLING);
  EXPECT_EQ(MapObject_GetGraphicsID(saved), 98u);  // cycling, female
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar_), 9);
  EXPECT_EQ(PlayerAvatar_GetFacingDir(avatar_), 2);
  EXPECT_TRUE(MapObject_CheckStatusFlag(saved, MAP_OBJ_STATUS_PERSISTENT));
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(PlayerAvatarTest, SpriteFormsTransitionsAndTheDistortionState) {
  const struct {
    u32 form, gender, graphics;
  } sprites[] = {{0, 0, 0}, {0, 1, 97}, {0, 7, 97}, {1, 0, 21}, {1, 1, 98}, {24, 0, 212}, {24, 1, 263}, {30, 1, 275}};
  for (const auto &s : sprites) EXPECT_EQ(Player_GetSpriteFromStateAndGender(s.form, s.gender), s.graphics) << s.form;
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(Player_GetSpriteFromStateAndGender(3, 0), 0u);  // no such form
  EXPECT_EQ(Player_ConvertStateToTransition(21), 0x080u);
  EXPECT_EQ(Player_ConvertStateToTransition(16), 0x001u);  // none: walking
  EXPECT_EQ(gAsserts, 2u);
  Place(5, 5, 1);
  PlayerAvatar_SetDistortionState(avatar_, 3);
  EXPECT_EQ(PlayerAvatar_MapDistortionState(avatar_), 3u);
  PlayerAvatar_SetDistortionState(avatar_, 0);
  EXPECT_EQ(avatar_->flags & PLAYER_FLAG_DISTORTION_ALL, 0u);
  for (u32 s = 0; s <= 5; s++) {
    PlayerAvatar_SetDistortionState(avatar_, s);
    EXPECT_EQ(PlayerAvatar_DistortionStateOnFloor(avatar_), s <= 2) << s;
    EXPECT_EQ(PlayerAvatar_DistortionGravityChanged(avatar_), s >= 2) << s;
  }
  PlayerAvatar_SetDistortionState(avatar_, 6);
  EXPECT_EQ(PlayerAvatar_MapDistortionState(avatar_), 0u);
  EXPECT_EQ(gAsserts, 3u);
  // A state of 6 or more is checked and kept; the move main then stands.
  PlayerAvatar_SetPlayerState(avatar_, 6);
  EXPECT_EQ(gAsserts, 4u);
  Step(kRight);
  EXPECT_EQ(gAsserts, 5u);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar_), 5);
  // A direction past 3 reads no table: blocked, the face action.
  EXPECT_EQ(PlayerAvatar_CheckCollision(avatar_, avatar_->mapObject, 4), (u32)PLAYER_COLLISION_BLOCKED);
  EXPECT_EQ(gAsserts, 6u);
}

// Right held from (5, 5): two steps of 8 frames, each counted, with the
// step's phases 1, 2 ... 3; the phase of a standing player is 0.
TEST_F(PlayerAvatarTest, AHeldDirectionWalksATileEvery8FramesAndCountsIt) {
  Place(5, 5, 3);
  const u32 before = Steps();
  std::vector<u32> phases;
  for (u32 f = 0; f < 16; f++) {
    Step(kRight);
    phases.push_back(PlayerAvatar_GetPlayerMoveState(avatar_));
    if (f == 7) {
      EXPECT_EQ(PlayerAvatar_GetXPos(avatar_), 6);
    }
  }
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar_), 7);
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), (u32)MOVEMENT_ACTION_WALK_NORMAL_NORTH + 3);
  EXPECT_EQ(PlayerAvatar_GetMovementActionSpeed(avatar_), 4u);
  EXPECT_EQ(Steps(), before + 2);
  EXPECT_FALSE(PlayerAvatar_CheckIgnoreTileBehavior(avatar_));  // his own step cleared it
  EXPECT_EQ(phases[0], 0u);  // read before this frame's step was set
  EXPECT_EQ(phases[1], 1u);
  EXPECT_EQ(phases[2], 2u);
  EXPECT_EQ(phases[8], 3u);  // the first step ended, the next begins at once
  Step(0);
  Step(0);
  EXPECT_EQ(PlayerAvatar_GetPlayerMoveState(avatar_), 0u);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar_), 7);
  EXPECT_TRUE(PlayerAvatar_CheckForceStopMovement(avatar_));
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(PlayerAvatarTest, TheStepAheadDecidesBumpLedgeWaterAndSwim) {
  // The kit's sound archive holds none of the bump's and the jump's
  // effects: each asked is one check.
  const struct {
    s32 x, z, facing, dir, state;
    u32 flags, action;
    s32 endX, endZ;
    u32 missingSounds;
  } cases[] = {
      {1, 5, 2, 2, PLAYER_STATE_WALKING, PLAYER_COLLISION_BLOCKED, 28 + 2, 1, 5, 1},  // the border wall
      {4, 1, 1, 1, PLAYER_STATE_WALKING, PLAYER_COLLISION_LEDGE, 56 + 1, 4, 3, 2},    // the ledge, two tiles
      {6, 5, 1, 1, PLAYER_STATE_WALKING, PLAYER_COLLISION_WATER, 28 + 1, 6, 5, 1},    // water stops a walker
      {6, 5, 1, 1, PLAYER_STATE_SURFING, PLAYER_COLLISION_WATER, 16 + 1, 6, 6, 0},    // and carries a swimmer
      {6, 7, 0, 0, PLAYER_STATE_SURFING, PLAYER_COLLISION_WATER, 16 + 0, 6, 6, 0},    // back onto water
      {5, 6, 3, 3, PLAYER_STATE_SURFING, PLAYER_COLLISION_WATER, 16 + 3, 6, 6, 0},    // and sideways
      {6, 5, 0, 0, PLAYER_STATE_SURFING, 0, 16 + 0, 6, 4, 0},  // no flags: a surfer swims on
  };
  for (const auto &c : cases) {
    Place(c.x, c.z, c.facing, c.state);
    const u32 before = Steps();
    EXPECT_EQ(PlayerAvatar_CheckCollision(avatar_, avatar_->mapObject, c.dir), c.flags) << c.x << "," << c.z;
    const u16 held = c.dir == 0 ? kUp : c.dir == 1 ? kDown : c.dir == 2 ? kLeft : kRight;
    Step(held);
    EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), c.action) << c.x << "," << c.z;
    for (u32 f = 0; f < 20; f++) Frame();
    EXPECT_EQ(PlayerAvatar_GetXPos(avatar_), c.endX);
    EXPECT_EQ(PlayerAvatar_GetZPos(avatar_), c.endZ);
    // A swim counts a step; a bump or a ledge jump doesn't.
    EXPECT_EQ(Steps(), before + (c.action >= 16 && c.action < 20 ? 1 : 0)) << c.x << "," << c.z;
    EXPECT_EQ(gAsserts, c.missingSounds) << c.x << "," << c.z;
    gAsserts = 0;
    PlayerAvatar_Delete(avatar_);
    avatar_ = nullptr;
  }
}

// A door that blocks bumps without the bump's sound (the kit's archive
// lacks it, so a sound asked would be one check); a new free direction
// cuts a bump short; deep snow slows a run, and the walk speed setting
// raises deep snow's walk.
TEST_F(PlayerAvatarTest, DoorsBumpSilentlyABumpIsCutShortAndSnowSlowsTheStep) {
  u16 *floor = (u16 *)TerrainAttributes_Get(0, (const TerrainAttributes *)fieldSystem_->terrainAttributes);
  floor[5 * 32 + 11] = 0x8069;  // a door with the collision bit, east of (10, 5)
  Place(10, 5, 3);
  EXPECT_EQ(PlayerAvatar_CheckCollision(avatar_, avatar_->mapObject, 3),
            (u32)(PLAYER_COLLISION_BLOCKED | PLAYER_COLLISION_WARP));
  Step(kRight);
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), 28u + 3);
  EXPECT_EQ(gAsserts, 0u);
  Step(kRight);  // the bump still plays: no new step
  EXPECT_FALSE(PlayerAvatar_IsMapObjectAnimationSet(avatar_));
  Step(kDown);
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), 12u + 1);
  for (u32 f = 0; f < 8; f++) Frame();
  EXPECT_EQ(PlayerAvatar_GetZPos(avatar_), 6);
  PlayerAvatar_Delete(avatar_);
  avatar_ = nullptr;
  const struct {
    u16 tile;
    int walkSpeed;
    u32 action, speedClass;
  } snow[] = {{0xA3, 1, 4 + 3, 5}, {0xA2, 1, 8 + 3, 5}, {0xA1, 1, 12 + 3, 5}, {0xA1, 4, 20 + 3, 6}};
  PlayerData_SetRunningShoes(&data_, 1);
  for (const auto &c : snow) {
    floor[10 * 32 + 10] = c.tile;
    SIM_UISettingSet("walkspeed", c.walkSpeed);
    Place(10, 10, 3);
    Step(kRight | kB);
    EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), c.action) << c.tile;
    EXPECT_EQ(PlayerAvatar_GetMovementActionSpeed(avatar_), c.speedClass) << c.tile;
    PlayerAvatar_Delete(avatar_);
    avatar_ = nullptr;
  }
  EXPECT_EQ(gAsserts, 4u);  // each step asked the snow's footstep
}

// A link-room player's action from his buttons, the walk kind, the run
// permission and the collision flags his machine sent.
TEST_F(PlayerAvatarTest, ALinkRoomPlayersActionFollowsHisButtonsKindAndFlags) {
  Place(10, 10, 3);
  const struct {
    u16 held;
    u32 walkKind;
    BOOL run;
    u32 flags, action, asserts;
  } cases[] = {
      {0, 2, FALSE, 0, 0 + 3, 0},                 // no button: face
      {kRight, 1, FALSE, 0, 8 + 3, 0},            {kRight, 2, FALSE, 0, 12 + 3, 0},
      {kRight, 3, FALSE, 0, 76 + 3, 0},           {kRight, 4, FALSE, 0, 16 + 3, 0},
      {kRight, 5, FALSE, 0, 20 + 3, 0},           {kRight, 9, FALSE, 0, 4 + 3, 0},
      {kRight | kB, 2, TRUE, 0, 88 + 3, 0},       {kRight | kB, 2, FALSE, 0, 12 + 3, 0},
      {kRight, 2, FALSE, PLAYER_COLLISION_LEDGE, 56 + 3, 0},
      {kRight, 2, FALSE, PLAYER_COLLISION_LONG_JUMP, 117 + 3, 0},
      {kRight, 2, FALSE, PLAYER_COLLISION_BLOCKED, 28 + 3, 1},  // the bump's sound, absent from the kit
      {kRight, 2, FALSE, PLAYER_COLLISION_BLOCKED | PLAYER_COLLISION_WARP, 28 + 3, 0},
  };
  for (const auto &c : cases) {
    avatar_->moveState = PLAYER_MOVE_STATE_NONE;
    gAsserts = 0;
    EXPECT_EQ(PlayerAvatar_GetMovementActionAnimCode(avatar_, 0, c.held, c.walkKind, c.run, c.flags), c.action)
        << c.walkKind << " " << c.flags;
    EXPECT_EQ(gAsserts, c.asserts) << c.walkKind << " " << c.flags;
  }
  // Up while facing east turns; a cyclist at speed 3 brakes instead.
  avatar_->moveState = PLAYER_MOVE_STATE_NONE;
  EXPECT_EQ(PlayerAvatar_GetMovementActionAnimCode(avatar_, 0, kUp, 2, FALSE, 0), 40u + 0);
  PlayerAvatar_SetPlayerState(avatar_, PLAYER_STATE_CYCLING);
  PlayerAvatar_SetSpeed(avatar_, 3);
  avatar_->moveState = PLAYER_MOVE_STATE_NONE;
  EXPECT_EQ(PlayerAvatar_GetMoveStateFromPlayerAvatarState(avatar_, 0), (u32)PLAYER_MOVE_STATE_MOVING);
  PlayerAvatar_SetSpeed(avatar_, 1);
  avatar_->moveState = PLAYER_MOVE_STATE_NONE;
  EXPECT_EQ(PlayerAvatar_GetMoveStateFromPlayerAvatarState(avatar_, 0), (u32)PLAYER_MOVE_STATE_TURNING);
  EXPECT_EQ(PlayerAvatar_GetMoveStateFromPlayerAvatarState(avatar_, -1), (u32)PLAYER_MOVE_STATE_NONE);
}

TEST_F(PlayerAvatarTest, ATurnComesFirstAndTheNewestButtonWins) {
  Place(10, 10, 1);
  Step(kRight);  // facing south: a turn on the spot
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), 40u + 3);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar_), 10);
  for (u32 f = 0; f < 8; f++) Frame();
  PlayerAvatar_Delete(avatar_);
  // Walking north with up held, then right added: east wins, and holding
  // both goes on east.
  Place(10, 10, 0);
  Step(kUp);
  EXPECT_EQ(PlayerAvatar_CalcFaceDirection(avatar_, 0, kUp | kRight), 3);
  for (u32 f = 0; f < 8; f++) Step(kUp | kRight);
  EXPECT_EQ(PlayerAvatar_GetZPos(avatar_), 9);
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), 12u + 3);
  EXPECT_EQ(PlayerAvatar_CalcFaceDirection(avatar_, 0, kUp | kRight), 3);
  EXPECT_EQ(Movement_FaceLeftRightFromInput(kLeft | kRight), 2);
  EXPECT_EQ(Movement_FaceUpDownFromInput(kUp | kDown), 0);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(PlayerAvatarTest, ShoesRunAndTheSpeedSettingsRaiseTheWalk) {
  const struct {
    int walkSpeed;
    BOOL shoes;
    u16 held;
    u32 action, speedClass;
  } cases[] = {
      {1, FALSE, kRight | kB, 12 + 3, 4}, {1, TRUE, kRight | kB, 88 + 3, 5},
      {2, FALSE, kRight, 16 + 3, 5},      {3, FALSE, kRight, 16 + 3, 5},
      {4, FALSE, kRight, 20 + 3, 6},
  };
  for (const auto &c : cases) {
    SIM_UISettingSet("walkspeed", c.walkSpeed);
    PlayerData_SetRunningShoes(&data_, c.shoes ? 1 : 0);
    Place(10, 10, 3);
    Step(c.held);
    EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), c.action) << c.walkSpeed;
    EXPECT_EQ(PlayerAvatar_GetMovementActionSpeed(avatar_), c.speedClass) << c.walkSpeed;
    EXPECT_EQ(PlayerAvatar_IsRunning(avatar_), c.action >= 88);
    PlayerAvatar_Delete(avatar_);
    avatar_ = nullptr;
  }
  EXPECT_EQ(gAsserts, 0u);
}

// Fourth gear from standstill speeds up a step at a time (bases 76, 16, 80,
// then 20 on), the brake is on from the second step; let go, it coasts at
// 80 and 16 and stops with the brake off. Third gear rides at 80 only.
TEST_F(PlayerAvatarTest, FourthGearSpeedsUpAndCoastsThirdGearKeepsOnePace) {
  const struct {
    u16 gear;
    std::vector<u32> ride, coast;
  } cases[] = {
      {1, {76 + 3, 16 + 3, 80 + 3, 20 + 3}, {80 + 3, 16 + 3, 0 + 3}},
      {0, {80 + 3}, {0 + 3}},
  };
  for (const auto &c : cases) {
    data_.cyclingGear = c.gear;
    Place(2, 12, 3, PLAYER_STATE_CYCLING);
    const u32 before = Steps();
    std::vector<u32> ride, coast;
    std::vector<BOOL> brake;
    for (u32 f = 0; f < 60 && PlayerAvatar_GetXPos(avatar_) < 8; f++) {
      Step(kRight);
      const u32 action = PlayerAvatar_GetMovementAction(avatar_);
      if (ride.empty() || ride.back() != action) {
        ride.push_back(action);
        brake.push_back(PlayerAvatar_CheckBikeBrake(avatar_));
      }
    }
    ASSERT_EQ(PlayerAvatar_GetXPos(avatar_), 8);
    EXPECT_EQ(ride, c.ride) << c.gear;
    EXPECT_EQ(Steps(), before + 6) << c.gear;
    if (c.gear == 1) {
      EXPECT_EQ(brake, (std::vector<BOOL>{FALSE, TRUE, TRUE, TRUE}));
    }
    u32 last = ride.back();
    for (u32 f = 0; f < 40; f++) {
      Step(0);
      const u32 action = PlayerAvatar_GetMovementAction(avatar_);
      if (action != last) coast.push_back(last = action);
    }
    EXPECT_EQ(coast, c.coast) << c.gear;
    EXPECT_EQ(PlayerAvatar_GetXPos(avatar_), c.gear == 1 ? 10 : 8);
    EXPECT_EQ(Steps(), before + 6) << "braking counts no step";
    EXPECT_EQ(PlayerAvatar_GetSpeed(avatar_), 0);
    EXPECT_FALSE(PlayerAvatar_CheckBikeBrake(avatar_));
    PlayerAvatar_Delete(avatar_);
    avatar_ = nullptr;
  }
  EXPECT_EQ(gAsserts, 0u);
}

// Each gear's choice for a frame: a held direction other than the facing
// one turns from standstill but is ridden at once after a ride step; at
// speed it brakes in fourth gear; third gear drops the brake once a
// direction is held.
TEST_F(PlayerAvatarTest, TheBikeStateFollowsGearSpeedAndTheLastStep) {
  const struct {
    u16 gear;
    s32 speed;
    BOOL brake;
    u32 moveState;
    s32 dir;
    u32 state, newMoveState;
    BOOL brakeAfter;
  } cases[] = {
      {1, 0, FALSE, 0, -1, 0, 0, FALSE}, {1, 2, TRUE, 1, -1, 3, 1, TRUE},   {1, 0, FALSE, 0, 3, 1, 1, FALSE},
      {1, 1, FALSE, 0, 1, 2, 2, FALSE},  {1, 1, FALSE, 1, 1, 1, 1, FALSE},  {1, 3, TRUE, 0, 1, 3, 1, TRUE},
      {0, 2, TRUE, 0, -1, 3, 1, TRUE},   {0, 2, FALSE, 0, -1, 0, 0, FALSE}, {0, 2, TRUE, 0, 1, 2, 2, FALSE},
      {0, 2, TRUE, 1, 1, 1, 1, FALSE},
  };
  Place(5, 12, 3, PLAYER_STATE_CYCLING);
  for (const auto &c : cases) {
    avatar_->speed = c.speed;
    avatar_->moveState = c.moveState;
    PlayerAvatar_SetBikeBrake(avatar_, c.brake);
    const u32 state = c.gear == 1 ? PlayerAvatar_GetBikeStateFourthGear(avatar_, c.dir)
                                  : PlayerAvatar_GetBikeStateThirdGear(avatar_, c.dir);
    EXPECT_EQ(state, c.state) << c.gear << " " << c.speed << " " << c.dir;
    EXPECT_EQ(avatar_->moveState, c.newMoveState) << c.gear << " " << c.speed << " " << c.dir;
    EXPECT_EQ(PlayerAvatar_CheckBikeBrake(avatar_), c.brakeAfter) << c.gear << " " << c.speed << " " << c.dir;
  }
  const struct {
    s32 speed;
    BOOL brake, result;
    s32 after;
    BOOL brakeAfter;
  } accelerate[] = {{0, FALSE, FALSE, 1, FALSE},
                    {1, FALSE, FALSE, 2, TRUE},
                    {2, TRUE, TRUE, 3, TRUE},
                    {3, TRUE, TRUE, 3, TRUE}},
    decelerate[] = {{3, TRUE, TRUE, 2, TRUE}, {1, TRUE, TRUE, 0, FALSE}, {0, FALSE, FALSE, 0, FALSE}};
  for (const auto &c : accelerate) {
    avatar_->speed = c.speed;
    PlayerAvatar_SetBikeBrake(avatar_, c.brake);
    EXPECT_EQ(PlayerAvatar_AccelerateBike(avatar_), c.result) << c.speed;
    EXPECT_EQ(avatar_->speed, c.after);
    EXPECT_EQ(PlayerAvatar_CheckBikeBrake(avatar_), c.brakeAfter) << c.speed;
  }
  for (const auto &c : decelerate) {
    avatar_->speed = c.speed;
    PlayerAvatar_SetBikeBrake(avatar_, c.brake);
    EXPECT_EQ(PlayerAvatar_DecelerateBike(avatar_), c.result) << c.speed;
    EXPECT_EQ(avatar_->speed, c.after);
    EXPECT_EQ(PlayerAvatar_CheckBikeBrake(avatar_), c.brakeAfter) << c.speed;
  }
}

// B flips the gear while riding, even mid-step, but not on a ramp tile or
// on foot. A ramp ahead bumps fourth gear below full speed and stops it;
// third gear takes it at once, a forced step.
TEST_F(PlayerAvatarTest, BChangesGearOffRampsAndOnlyFullSpeedTakesARampInFourth) {
  u16 *floor = (u16 *)TerrainAttributes_Get(0, (const TerrainAttributes *)fieldSystem_->terrainAttributes);
  Place(5, 12, 3, PLAYER_STATE_CYCLING);
  const u32 asserts = gAsserts;
  Step(0, kB);
  EXPECT_EQ(data_.cyclingGear, 1u);
  Step(kRight);
  Step(kRight, kB);  // mid-step
  EXPECT_EQ(data_.cyclingGear, 0u);
  PlayerAvatar_Delete(avatar_);
  avatar_ = nullptr;
  Place(5, 12, 3, PLAYER_STATE_WALKING);
  Step(0, kB);
  EXPECT_EQ(data_.cyclingGear, 0u);
  PlayerAvatar_Delete(avatar_);
  avatar_ = nullptr;
  floor[12 * 32 + 5] = 0xD7;
  Place(5, 12, 3, PLAYER_STATE_CYCLING);
  Step(0, kB);
  EXPECT_EQ(data_.cyclingGear, 0u);
  PlayerAvatar_Delete(avatar_);
  avatar_ = nullptr;
  floor[12 * 32 + 5] = 0;
  // The kit's archive lacks the gear sounds: one check each.
  EXPECT_EQ(gAsserts, asserts + 2);

  floor[12 * 32 + 6] = 0xD7;
  for (u16 gear : {1, 0}) {
    data_.cyclingGear = gear;
    Place(5, 12, 3, PLAYER_STATE_CYCLING);
    avatar_->speed = 1;
    EXPECT_EQ(PlayerAvatar_CheckCollision(avatar_, avatar_->mapObject, 3), (u32)PLAYER_COLLISION_BIKE_RAMP);
    Step(kRight);
    EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), gear == 1 ? 28u + 3 : 80u + 3) << gear;
    EXPECT_EQ(PlayerAvatar_CheckForcedMovement(avatar_), gear == 0) << gear;
    EXPECT_EQ(PlayerAvatar_GetSpeed(avatar_), gear == 1 ? 0 : 1) << gear;
    PlayerAvatar_Delete(avatar_);
    avatar_ = nullptr;
  }
  // At full speed fourth gear rides onto it and hands over to the ramp.
  data_.cyclingGear = 1;
  Place(5, 12, 3, PLAYER_STATE_CYCLING);
  avatar_->speed = 3;
  avatar_->moveState = PLAYER_MOVE_STATE_MOVING;
  Step(kRight);
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), 20u + 3);
  EXPECT_TRUE(PlayerAvatar_CheckForcedMovement(avatar_));
}

// Level ice slides a walker on at base 16, input unheeded, with his
// sprite's facing locked, until the wall: he stops on the last ice tile
// and the next input is a step of his own. Slides count no steps.
TEST_F(PlayerAvatarTest, IceSlidesThePlayerToTheWallAndHisNextStepIsHisOwn) {
  u16 *floor = (u16 *)TerrainAttributes_Get(0, (const TerrainAttributes *)fieldSystem_->terrainAttributes);
  for (s32 x = 5; x <= 9; x++) floor[14 * 32 + x] = 0x20;
  floor[14 * 32 + 10] = 0x8000;
  Place(4, 14, 3);
  const u32 before = Steps();
  std::vector<u32> actions;
  BOOL locked = FALSE;
  for (u32 f = 0; f < 60; f++) {
    Step(f == 0 ? kRight : (f % 2 ? kUp : 0));  // the pad is ignored while sliding
    const u32 action = PlayerAvatar_GetMovementAction(avatar_);
    if (actions.empty() || actions.back() != action) actions.push_back(action);
    if (PlayerAvatar_GetXPos(avatar_) == 7)
      locked = MapObject_CheckStatusFlag(avatar_->mapObject, MAP_OBJ_STATUS_LOCK_DIR | MAP_OBJ_STATUS_PAUSE_ANIMATION);
    if (PlayerAvatar_GetXPos(avatar_) == 9 && !PlayerAvatar_CheckForcedMovement(avatar_)) break;
  }
  EXPECT_EQ(actions, (std::vector<u32>{12 + 3, 16 + 3, 0 + 3}));
  EXPECT_TRUE(locked);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar_), 9);
  EXPECT_EQ(Steps(), before + 1);
  for (u32 f = 0; f < 4; f++) Step(0);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar_), 9);
  EXPECT_FALSE(MapObject_CheckStatusFlag(avatar_->mapObject, MAP_OBJ_STATUS_LOCK_DIR));
  Step(kDown);
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), 40u + 1);
  for (u32 f = 0; f < 10; f++) Step(kDown);
  EXPECT_EQ(PlayerAvatar_GetZPos(avatar_), 15);

  // Up an ice slope the speed drops a step at a time; at 0 the slide
  // runs out and he goes back one tile slowly.
  const struct {
    s32 speed;
    u32 change;
    BOOL goesOn;
    s32 after;
  } ice[] = {{0, 0, TRUE, 0}, {2, 2, TRUE, 3}, {3, 2, TRUE, 3}, {2, 1, TRUE, 1}, {0, 1, FALSE, 0}};
  for (const auto &c : ice) {
    avatar_->speed = c.speed;
    EXPECT_EQ(PlayerAvatar_UpdateIceSpeedFromHeightChange(avatar_, c.change), c.goesOn) << c.speed << " " << c.change;
    EXPECT_EQ(avatar_->speed, c.after) << c.speed << " " << c.change;
  }
  const std::pair<s32, u32> paces[] = {{0, 16 + 3}, {1, 80 + 3}, {2, 20 + 3}, {3, 20 + 3}};
  for (const auto &[speed, action] : paces) {
    avatar_->speed = speed;
    PlayerAvatar_SetIceMovement(avatar_, 3);
    EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), action) << speed;
    EXPECT_EQ(PlayerAvatar_GetMovementActionSpeed(avatar_), speed >= 2 ? 6u : 5u) << speed;
  }
}

// A bike slope is climbed at full speed with up held; let go, the rider
// slides back south, and every further slope tile slides him on until he
// is off it.
TEST_F(PlayerAvatarTest, ABikeSlopeIsClimbedAtSpeedElseTheRiderSlidesOffIt) {
  u16 *floor = (u16 *)TerrainAttributes_Get(0, (const TerrainAttributes *)fieldSystem_->terrainAttributes);
  floor[14 * 32 + 5] = floor[13 * 32 + 5] = 0xD9;
  data_.cyclingGear = 1;
  Place(5, 15, 0, PLAYER_STATE_CYCLING);
  avatar_->speed = 3;
  avatar_->moveState = PLAYER_MOVE_STATE_MOVING;
  std::vector<u32> actions;
  for (u32 f = 0; f < 60 && PlayerAvatar_GetZPos(avatar_) > 13; f++) {
    Step(kUp);
    const u32 action = PlayerAvatar_GetMovementAction(avatar_);
    if (actions.empty() || actions.back() != action) actions.push_back(action);
  }
  ASSERT_EQ(PlayerAvatar_GetZPos(avatar_), 13);
  EXPECT_EQ(actions, (std::vector<u32>{20 + 0}));
  EXPECT_EQ(PlayerAvatar_GetMovementActionSpeed(avatar_), 6u);
  u32 last = actions.back();
  actions.clear();
  BOOL sliding = FALSE;
  for (u32 f = 0; f < 60; f++) {
    Step(0);
    const u32 action = PlayerAvatar_GetMovementAction(avatar_);
    if (action != last) actions.push_back(last = action);
    if (PlayerAvatar_GetZPos(avatar_) == 14) sliding |= PlayerAvatar_CheckMoveThroughMudFlag(avatar_);
  }
  EXPECT_EQ(actions.front(), 8u + 1);
  EXPECT_EQ(PlayerAvatar_GetZPos(avatar_), 15);
  EXPECT_TRUE(sliding);
  EXPECT_FALSE(PlayerAvatar_CheckMoveThroughMudFlag(avatar_));
  EXPECT_FALSE(PlayerAvatar_CheckForcedMovement(avatar_));
  EXPECT_EQ(PlayerAvatar_GetSpeed(avatar_), 0);
}

// Ramps jump by gear whatever the pad, and keep the speed past the jump;
// a number past the handlers moves nobody. The cycling road's bridge
// rolls a rider with the pad let go south at full speed, or stops him
// facing south when blocked.
TEST_F(PlayerAvatarTest, RampsJumpByGearAndTheCyclingRoadRollsDownhill) {
  u16 *floor = (u16 *)TerrainAttributes_Get(0, (const TerrainAttributes *)fieldSystem_->terrainAttributes);
  floor[14 * 32 + 5] = 0x71;
  Place(5, 14, 3, PLAYER_STATE_CYCLING);
  const struct {
    u16 gear;
    u32 movement;
    BOOL moved;
    u32 action, speedClass;
  } ramps[] = {{1, 3, TRUE, 95, 2}, {1, 4, TRUE, 94, 2}, {0, 3, TRUE, 93, 3}, {0, 4, TRUE, 92, 2}};
  for (const auto &c : ramps) {
    data_.cyclingGear = c.gear;
    avatar_->speed = 3;
    EXPECT_EQ(PlayerAvatar_TryMoveTileBehavior(avatar_, c.movement, 0), c.moved);
    EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), c.action) << c.gear << " " << c.movement;
    EXPECT_EQ(PlayerAvatar_GetMovementActionSpeed(avatar_), c.speedClass) << c.gear << " " << c.movement;
    EXPECT_TRUE(PlayerAvatar_CheckForcedMovementRetainSpeed(avatar_));
    EXPECT_FALSE(PlayerAvatar_TryMoveTileBehavior(avatar_, 0, 0));
    EXPECT_EQ(PlayerAvatar_GetSpeed(avatar_), 3);
    EXPECT_FALSE(PlayerAvatar_CheckForcedMovement(avatar_));
  }
  gAsserts = 0;
  EXPECT_FALSE(PlayerAvatar_TryMoveTileBehavior(avatar_, 6, 0));
  EXPECT_EQ(gAsserts, 1u);

  MapObject_SetStatusFlagOn(avatar_->mapObject, MAP_OBJ_STATUS_ON_ELEVATED_BRIDGE);
  EXPECT_EQ(PlayerAvatar_GetTileMovement(avatar_, -1), 0u);
  PlayerAvatar_SetOnCyclingRoad(avatar_, 1);
  EXPECT_EQ(PlayerAvatar_GetTileMovement(avatar_, -1), 5u);
  EXPECT_EQ(PlayerAvatar_GetTileMovement(avatar_, 3), 0u);
  avatar_->speed = 0;
  EXPECT_TRUE(PlayerAvatar_TryMoveTileBehavior(avatar_, 5, -1));
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), 20u + 1);
  EXPECT_EQ(PlayerAvatar_GetSpeed(avatar_), 3);
  floor[15 * 32 + 5] = 0x8000;
  EXPECT_TRUE(PlayerAvatar_TryMoveTileBehavior(avatar_, 5, -1));
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), 0u + 1);
  EXPECT_EQ(PlayerAvatar_GetSpeed(avatar_), 0);
  EXPECT_EQ(avatar_->moveState, (u32)PLAYER_MOVE_STATE_NONE);
}

// The saved area's owners: each initialiser clears it under its id with
// its start; the tram keeps a state of its own; the lift's level and
// variant follow the map and the row the player came in on.
TEST_F(PlayerAvatarTest, TheFeatureMapsSetUpTheSavedAreaAndTheLiftByTheEntryRow) {
  auto *features = (PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(fieldSystem_->saveData);
  auto word = [&](u32 at) {
    u32 v;
    std::memcpy(&v, features->state + at, 4);
    return v;
  };
  Place(5, 15, 1);
  fieldSystem_->playerAvatar = avatar_;
  features->state[31] = 0xEE;
  PersistedMapFeatures_InitForKreflathiaGym(fieldSystem_);
  EXPECT_EQ(features->id, 1u);
  EXPECT_EQ(features->state[0], 1u);
  EXPECT_EQ(features->state[31], 0u);
  EXPECT_TRUE(PersistedMapFeatures_IsCurrentDynamicMap(fieldSystem_, 1));
  PersistedMapFeatures_InitForSleikytyGym(fieldSystem_);
  EXPECT_EQ(word(0), 0x249249u);  // the kit's platforms 0, 3, 6, ... start in B
  gAsserts = 0;
  const std::pair<u32, u32> rooms[] = {{0, 2}, {1, 1}, {2, 0}, {7, 2}};
  for (const auto &[room, state] : rooms) {
    PersistedMapFeatures_InitForDougrostoumGym(fieldSystem_, room);
    EXPECT_EQ(word(0), state) << room;
    EXPECT_EQ(word(4), room > 2 ? 0u : room) << room;
  }
  EXPECT_EQ(gAsserts, 1u);
  PlayerAvatar_SetPosDirFromCoords(avatar_, 5, 21, 1);
  PersistedMapFeatures_InitForDougrostoumGym(fieldSystem_, 1);
  EXPECT_EQ(word(0), 0u);  // entered on the room's own row
  PersistedMapFeatures_InitForQuellmarsh(fieldSystem_);
  EXPECT_EQ(features->id, 6u);
  EXPECT_EQ(features->state[0], 2u);
  features->state[0] = 5;
  PersistedMapFeatures_InitForQuellmarsh(fieldSystem_);
  EXPECT_EQ(features->state[0], 5u);

  const struct {
    s32 map, z;
    u16 level, configuration;
    u32 notUsed, fast;
  } lifts[] = {{176, 15, 0, 3, 1, 1}, {176, 14, 1, 3, 0, 1}, {291, 26, 0, 0, 1, 0},
               {291, 5, 1, 0, 1, 0},  {185, 18, 0, 8, 1, 1}, {293, 47, 1, 1, 1, 0}};
  for (const auto &c : lifts) {
    fieldSystem_->location->mapId = c.map;
    PlayerAvatar_SetPosDirFromCoords(avatar_, 5, c.z, 1);
    PersistedMapFeatures_InitForPlatformLift(fieldSystem_);
    EXPECT_EQ(features->id, 7u);
    u16 level, configuration;
    std::memcpy(&level, features->state, 2);
    std::memcpy(&configuration, features->state + 2, 2);
    EXPECT_EQ(level, c.level) << c.map << " " << c.z;
    EXPECT_EQ(configuration, c.configuration) << c.map;
    EXPECT_EQ(PlatformLift_WasNotUsedWhenEnteredMap(fieldSystem_), c.notUsed) << c.map << " " << c.z;
    EXPECT_EQ(word(8), c.fast) << c.map;
  }
  gAsserts = 0;
  fieldSystem_->location->mapId = (s32)fkit::kMapB;
  PersistedMapFeatures_InitForPlatformLift(fieldSystem_);
  EXPECT_EQ(gAsserts, 1u);
  fieldSystem_->playerAvatar = nullptr;
}

}  // namespace f_player_avatar_test
