// The player's poses on the kit's continued map A: the standing pose and
// its end keep whatever change was pending, the saving pose holds while
// the game saves (walking or in the fourth state, never cycling), and the
// spin warp spins the player up and out, then down and in facing south.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "e/field_map.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/map_object_gfx.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/player_transitions.h"
#include "e/screen_fade.h"
#include "e/sys_task.h"
#include "continued_field.h"
#include "e_test.h"

using namespace QZ_NS;

namespace e_player_transitions_test {

using e_field_system_test::sSoundsHeard;

class PlayerPoses : public etest::ContinuedOnMapA {
 protected:
  // The objects drawn, as the field map's renderer draws them, or not (a
  // case turns drawing off to see an undrawn player).
  void Draw(bool on) {
    if (on) MapObjectManager_SetFlagsBits(fs_->mapObjectManager, MAP_OBJ_MGR_DRAW_ENABLED);
    else MapObjectManager_ClearFlagsBits(fs_->mapObjectManager, MAP_OBJ_MGR_DRAW_ENABLED);
    MapObject_ChangeSpriteID(player(), MapObject_GetSpriteID(player()));
  }
  PlayerAvatar *avatar() const { return fs_->playerAvatar; }
  MapObject *player() const { return PlayerAvatar_GetMapObject(fs_->playerAvatar); }
  u32 Sprite(u32 kind) const { return PlayerAvatar_GetSpriteByStateAndGender(kind, avatar()->gender); }
  void Become(u32 bits) {
    Field_PlayerAvatar_OrrTransitionFlags(avatar(), bits);
    Field_PlayerAvatar_ApplyTransitionFlags(avatar());
  }
};

// The standing pose and back, with a change someone else asked for still
// pending, and not yet run, after each; neither acts while cycling or on
// an undrawn player.
TEST_F(PlayerPoses, TheStandingPoseAndItsEndKeepWhatWasPending) {
  Draw(false);
  ov01_021F2EDC(avatar());
  EXPECT_EQ(MapObject_GetSpriteID(player()), Sprite(0)) << "not drawn";
  Draw(true);
  ASSERT_TRUE(MapObject_TestFlagsBits(player(), MAP_OBJ_DRAWN));
  Field_PlayerAvatar_OrrTransitionFlags(avatar(), PLAYER_TRANSITION_CYCLE);
  ov01_021F2EDC(avatar());
  EXPECT_EQ(MapObject_GetSpriteID(player()), Sprite(8));
  EXPECT_EQ(PlayerAvatar_GetState(avatar()), PLAYER_STATE_WALKING);
  EXPECT_EQ(PlayerAvatar_GetTransitionFlags(avatar()), (u32)PLAYER_TRANSITION_CYCLE);
  ov01_021F2F24(avatar());
  EXPECT_EQ(MapObject_GetSpriteID(player()), Sprite(0));
  EXPECT_EQ(PlayerAvatar_GetTransitionFlags(avatar()), (u32)PLAYER_TRANSITION_CYCLE);

  Field_PlayerAvatar_ApplyTransitionFlags(avatar());
  ASSERT_EQ(PlayerAvatar_GetState(avatar()), PLAYER_STATE_CYCLING);
  ov01_021F2EDC(avatar());
  EXPECT_EQ(MapObject_GetSpriteID(player()), Sprite(1)) << "no pose on the bicycle";
  Become(PLAYER_TRANSITION_WALK);
  Draw(false);
}

// Bits past the fifteen are cleared with the rest and run nothing.
TEST_F(PlayerPoses, BitsPastTheTableAreClearedUnrun) {
  const u32 sprite = MapObject_GetSpriteID(player());
  Become(0xFFFF8000u);
  EXPECT_EQ(PlayerAvatar_GetTransitionFlags(avatar()), 0u);
  EXPECT_EQ(MapObject_GetSpriteID(player()), sprite);
  EXPECT_EQ(PlayerAvatar_GetState(avatar()), PLAYER_STATE_WALKING);
}

// The saving pose by state: walking shows state 9's sprite and goes back
// to walking, the fourth state shows 14's and goes back to it; cycling
// gets none and nothing changes. The task's record is given back.
TEST_F(PlayerPoses, TheSavingPoseHoldsWhileTheGameSaves) {
  const u32 free4 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  const struct {
    u32 bits;
    s32 state;
    u32 pose, after;
  } cases[] = {{PLAYER_TRANSITION_WALK, PLAYER_STATE_WALKING, 9, 0},
               {PLAYER_TRANSITION_FOURTH, PLAYER_STATE_FOURTH, 14, 3}};
  for (const auto &c : cases) {
    Become(c.bits);
    MapObject_PauseMovement(player());
    SysTask *task = Field_PlayerMovementSavingSet(fs_);
    ASSERT_NE(task, nullptr) << c.state;
    EXPECT_FALSE(MapObject_CheckMovementPaused(player())) << "its movement runs again";
    EXPECT_EQ(MapObject_GetSpriteID(player()), Sprite(c.pose)) << c.state;
    for (u32 i = 0; i < 5; i++) MainLoopPass();
    EXPECT_EQ(MapObject_GetSpriteID(player()), Sprite(c.pose)) << "held while saving";
    Field_PlayerMovementSavingClear(task);
    EXPECT_EQ(MapObject_GetSpriteID(player()), Sprite(c.after)) << c.state;
    EXPECT_EQ(PlayerAvatar_GetState(avatar()), c.state);
    // The sprites' textures come and go (and may land elsewhere) with the
    // switches: once the switch is done and what no object shows is let
    // go, heap 4 holds no more than before.
    for (u32 i = 0; i < 2; i++) MainLoopPass();
    ov01_021F9FB0(fs_->mapObjectManager, FldObjSys_Of(fs_->mapObjectManager));
    EXPECT_GE(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), free4);
  }
  Become(PLAYER_TRANSITION_CYCLE);
  EXPECT_EQ(Field_PlayerMovementSavingSet(fs_), nullptr);
  EXPECT_EQ(MapObject_GetSpriteID(player()), Sprite(1));
  Field_PlayerMovementSavingClear(nullptr);
  EXPECT_EQ(PlayerAvatar_GetState(avatar()), PLAYER_STATE_CYCLING);
  Become(PLAYER_TRANSITION_WALK);
}

// Departure: a quarter turn every other frame, rising 2048 n² to 2048 ×
// 400 at frame 20, then the fade out; arrival: from there down to 0 and
// the fade in, ending facing south. Each sounds once and sets its flag.
TEST_F(PlayerPoses, TheSpinWarpSpinsThePlayerUpAndOutThenDownAndIn) {
  const u32 free4 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  MapObject_SetFacingDirection(player(), DIR_NORTH);
  std::vector<s32> facings;
  std::vector<FX_fx32> rises;
  const auto run = [&](BOOL departure) {
    BOOL done = FALSE;
    facings.clear(), rises.clear(), sSoundsHeard.clear();
    ov01_021F35C4(fs_, departure, &done);
    u32 frames = 0;
    for (; frames < 120 && !done; frames++) {
      MainLoopPass();
      VEC_Vec offset;
      MapObject_CopySpriteOffset(player(), &offset);
      facings.push_back(MapObject_GetFacingDirection(player()));
      rises.push_back(offset.y);
    }
    EXPECT_TRUE(done) << departure;
    EXPECT_EQ(std::count(sSoundsHeard.begin(), sSoundsHeard.end(), 1614), 1) << departure;
    return frames;
  };

  run(TRUE);
  ASSERT_GE(rises.size(), 21u);
  EXPECT_EQ(rises[1], 2048);
  EXPECT_EQ(rises[10], 2048 * 100);
  EXPECT_EQ(rises[20], 2048 * 400);
  EXPECT_EQ(std::vector<s32>(facings.begin(), facings.begin() + 9),
            (std::vector<s32>{DIR_NORTH, DIR_WEST, DIR_WEST, DIR_SOUTH, DIR_SOUTH, DIR_EAST, DIR_EAST, DIR_NORTH,
                              DIR_NORTH}))
      << "a full turn every eight frames";
  EXPECT_TRUE(IsPaletteFadeFinished());

  run(FALSE);
  ASSERT_GE(rises.size(), 21u);
  EXPECT_EQ(rises[0], 2048 * 400);
  EXPECT_EQ(rises[10], 2048 * 100);
  EXPECT_EQ(rises[20], 0);
  EXPECT_EQ(facings.back(), (s32)DIR_SOUTH);
  EXPECT_TRUE(IsPaletteFadeFinished());
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), free4);
}

} // namespace e_player_transitions_test
