// The rotating-platform gym on the kit's continued field: the player walks
// onto a platform and its rotate button through the pad, the platform
// turns a quarter with its buttons, and the record keeps the turn through
// a save, a reload and the field map's rebuild; a push carries platform
// and player four tiles; platform tiles are walkable.
#include <algorithm>

#include "e/field_fade.h"
#include "e/gymmick.h"
#include "e/player_avatar.h"
#include "e/map_prop.h"
#include "e/movement_command.h"
#include "e/port.h"
#include "e/save_data.h"
#include "saved_gym.h"
#include "script_commands.h"

using namespace QZ_NS;

namespace e_pevraeglo_gym_test {

constexpr u32 KEY_RIGHT = 0x10, KEY_DOWN = 0x80;

// Platform 1 (four wide, eight long) centred at (x, z) below the player;
// the other two far off. The kit's map A has a wall tile at (16, 16).
std::vector<u8> Record(u8 x, u8 z) { return {40, 0, x, 0, 50, 0, 50, 0, z, 0, 20, 0, 0, 0, 0}; }

class PlatformGym : public etest::ContinuedField {
 protected:
  void SetUp() override { ContinuedField::SetUp(); }
  void Enter(u8 x, u8 z) {
    const Location at = {ekit::kMapA, -1, 14, 9, DIR_SOUTH};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}, [&](romfix::ESaveGame &g) {
      etest::PutGymRecord(g, GYMMICK_PEVRAEGLO, Record(x, z));
    }));
    fs_ = sFieldSysPtr;
  }
  // Walks the pad's steps, then waits for the action the last one starts.
  void Walk(std::initializer_list<std::pair<u32, int>> legs) {
    for (const auto &[key, steps] : legs)
      for (int i = 0; i < steps && !fs_->task; i++) Step(key);
    e_field_system_test::sSoundsHeard.clear();
  }
  size_t Heard(u16 sound) {
    const auto &s = e_field_system_test::sSoundsHeard;
    return (size_t)std::count(s.begin(), s.end(), sound);
  }
  // One step through the pad: held until the player's tile changes, then
  // let go for the rest of the step.
  void Step(u32 key) {
    MapObject *player = PlayerAvatar_GetMapObject(fs_->playerAvatar);
    const s32 x = MapObject_GetXCoord(player), z = MapObject_GetZCoord(player);
    etest::Press(key);
    for (u32 i = 0; i < 60 && MapObject_GetXCoord(player) == x && MapObject_GetZCoord(player) == z; i++) MainLoopPass();
    etest::Press(0);
    // The tile changes as the step starts; the step's checks run as it ends.
    for (u32 i = 0; i < 16 && !fs_->task; i++) MainLoopPass();
  }
  s32 Turn() {
    for (u8 slot = 0, n = 0; slot < 32; slot++) {
      MapProp *p = MapPropManager_GetMapPropByIndex(fs_->mapProps, slot);
      if (p->active && p->modelId == ekit::kPlatformModel && n++ == 1) return p->rotation[1];
    }
    return -1;
  }
  const u8 *Data() { return Save_GetGymmickPtr(fs_->saveData)->data; }
  FieldSystem *fs_ = nullptr;
};

TEST_F(PlatformGym, TheRotateButtonTurnsThePlatformAndASavedTurnIsRebuilt) {
  ASSERT_NO_FATAL_FAILURE(Enter(14, 13));
  BOOL blocked = TRUE;
  EXPECT_TRUE(Gymmick_CheckCollision(fs_, 15, 17, 0, &blocked)) << "a footprint tile";
  EXPECT_FALSE(blocked);
  EXPECT_FALSE(Gymmick_CheckCollision(fs_, 16, 17, 0, &blocked)) << "beside it: the map's own collision";
  Walk({{KEY_DOWN, 4}});
  ASSERT_NE(fs_->task, nullptr) << "the centre started nothing";
  std::vector<s32> turns;
  for (u32 i = 0; i < 40 && fs_->task; i++) {
    MainLoopPass();
    turns.push_back(Turn());
  }
  ASSERT_EQ(fs_->task, nullptr);
  EXPECT_EQ(Turn(), -0x4000) << "a quarter turn";
  EXPECT_EQ(turns.size(), 17u) << "sixteen steps of 0x400, then the end";
  EXPECT_EQ(Data()[13], 1);
  EXPECT_EQ(Heard(2324), 0u) << "nothing blocked it";
  // The player stays on the centre.
  EXPECT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), 14u);
  EXPECT_EQ(PlayerAvatar_GetZCoord(fs_->playerAvatar), 13u);

  ASSERT_EQ(SaveGameNormal(fs_->saveData), SAVE_WRITE_SAVED);
  VazSaveReload();
  EXPECT_EQ(Data()[13], 1) << "read back";
  ASSERT_NE(FieldSystem_CreateTask(fs_, etest::Task_LeaveAndCome, nullptr), nullptr);
  ASSERT_TRUE(etest::UntilFieldIdle(200));
  EXPECT_EQ(Turn(), -0x4000) << "rebuilt turned";
}

TEST_F(PlatformGym, TheForwardButtonCarriesPlatformAndPlayerItsShortSide) {
  ASSERT_NO_FATAL_FAILURE(Enter(14, 21));
  Walk({{KEY_RIGHT, 1}, {KEY_DOWN, 12}});
  ASSERT_NE(fs_->task, nullptr) << "the forward button at (15, 21) started nothing";
  ASSERT_TRUE(etest::UntilFieldIdle(100));
  EXPECT_EQ(Data()[2], 18) << "the centre moved four tiles along +x";
  EXPECT_EQ(Data()[8], 21);
  EXPECT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), 19u);
  EXPECT_EQ(PlayerAvatar_GetZCoord(fs_->playerAvatar), 21u);
  EXPECT_EQ(Heard(2324), 0u);
}

// The wall at (16, 16) stops the leading wall's third tile: two tiles out,
// the blocked sound, two tiles back.
TEST_F(PlatformGym, APushBlockedOnItsThirdTileBouncesBackAndKeepsTheCentre) {
  ASSERT_NO_FATAL_FAILURE(Enter(12, 13));
  Walk({{0x20, 1}, {KEY_DOWN, 4}});
  ASSERT_NE(fs_->task, nullptr) << "the forward button at (13, 13) started nothing";
  std::vector<s32> xs;
  for (u32 i = 0; i < 60 && fs_->task; i++) {
    MainLoopPass();
    xs.push_back(MapObject_GetPositionVector(PlayerAvatar_GetMapObject(fs_->playerAvatar))->x);
  }
  ASSERT_EQ(fs_->task, nullptr);
  const s32 start = 13 * 0x10000 + 0x8000;
  EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), start + 2 * 0x10000) << "two tiles out";
  EXPECT_EQ(xs.back(), start) << "and back";
  EXPECT_EQ(Data()[2], 12) << "the record keeps the old centre";
  EXPECT_EQ(Heard(2324), 1u);
}

} // namespace e_pevraeglo_gym_test
