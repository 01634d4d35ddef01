// Doors, stairs and warps: the kind a warp takes by the two maps' types
// (an impossible pair reported, kind 0), the task through the field task
// stack to the destination with the music after the fade and every record
// given back, the stairs' placement and walk, and the screen-fade sub-task.
#include "f/door_transition.h"

#include <vector>

#include "f/field_music.h"
#include "f/heap.h"
#include "f/land_data_manager.h"
#include "f/map_change.h"
#include "f/map_header.h"
#include "f/map_object.h"
#include "f/screen_fade.h"
#include "f/sound_bgm.h"

#include "field_fixture.h"

using namespace QZ_NS;

namespace f_door_transition_test {
std::vector<u32> gActions;
struct Placed {
  VEC_Vec pos;
  int dir;
};
std::vector<Placed> gPlaced;
}  // namespace f_door_transition_test
extern "C" void __real__ZN3kov28LocalMapObj_SetAnimationCodeEPNS_9MapObjectEj(MapObject *, u32);
extern "C" void __wrap__ZN3kov28LocalMapObj_SetAnimationCodeEPNS_9MapObjectEj(MapObject *object, u32 code) {
  f_door_transition_test::gActions.push_back(code);
  __real__ZN3kov28LocalMapObj_SetAnimationCodeEPNS_9MapObjectEj(object, code);
}
extern "C" void __real__ZN3kov29PlayerAvatar_SetPosDirFromVecEPNS_12PlayerAvatarEPK7VEC_Veci(PlayerAvatar *,
                                                                                           const VEC_Vec *, int);
extern "C" void __wrap__ZN3kov29PlayerAvatar_SetPosDirFromVecEPNS_12PlayerAvatarEPK7VEC_Veci(PlayerAvatar *avatar,
                                                                                           const VEC_Vec *pos, int dir) {
  f_door_transition_test::gPlaced.push_back({*pos, dir});
  __real__ZN3kov29PlayerAvatar_SetPosDirFromVecEPNS_12PlayerAvatarEPK7VEC_Veci(avatar, pos, dir);
}

namespace f_door_transition_test {

using ftest::gAsserts;

constexpr s32 kCave = 3, kOtherCave = 9, kOutdoors = 1, kBuilding = 4, kNoType = 6;

class DoorTransitions : public ftest::FieldMapTest {
 protected:
  void SetUp() override {
    FieldMapTest::SetUp();
    gActions.clear();
    gPlaced.clear();
  }
};

TEST_F(DoorTransitions, AWarpsKindFollowsTheTwoMapsTypes) {
  ASSERT_TRUE(MapHeader_IsCave(kCave) && MapHeader_IsOutdoors(kOutdoors) && MapHeader_IsBuilding(kBuilding));
  ASSERT_TRUE(MapHeader_IsBuilding(fkit::kMapB) && MapHeader_IsOutdoors(fkit::kMapA));
  struct Case {
    s32 from, to, kind;
    u32 asserts;
  } const cases[] = {
      {kCave, kOtherCave, 6, 0},        {kCave, kOutdoors, 5, 0},    {kCave, kBuilding, 6, 0},
      {kCave, kNoType, 0, 1},           {fkit::kMapA, kCave, 4, 0},  {fkit::kMapA, fkit::kMapB, 6, 0},
      {fkit::kMapA, kOutdoors, 0, 1},   {fkit::kMapB, fkit::kMapA, 0, 0}, {fkit::kMapB, kBuilding, 6, 0},
      {fkit::kMapB, kCave, 0, 0},       {fkit::kMapB, kNoType, 0, 1}, {kNoType, fkit::kMapA, 0, 1},
  };
  for (const Case &c : cases) {
    gAsserts = 0;
    EXPECT_EQ(DoorTransition_WarpKind((u32)c.from, (u32)c.to), c.kind) << c.from << " -> " << c.to;
    EXPECT_EQ(gAsserts, c.asserts) << c.from << " -> " << c.to;
  }
}

// Through a door of map A into building B: the task is the door task while
// it runs, B's music starts only after the fade, the field map runs again
// and the environment is given back.
TEST_F(DoorTransitions, ADoorLeadsIntoBuildingBWithItsMusicAfterTheFade) {
  LoadSaved({(s32)fkit::kMapA, -1, 105, 106, 0});
  const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  const u32 tasksFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS);
  ASSERT_NE(FieldSystem_StartWarpTransition(fieldSystem_, (s32)fkit::kMapB, -1, 4, 6, 0), nullptr);
  EXPECT_TRUE(PortSpeed4_IsDoorTask(fieldSystem_->task->func));
  EXPECT_FALSE(PortSpeed4_IsMapChangeTask(fieldSystem_->task->func));
  bool earlyMusic = false;
  for (u32 n = 0; n < 300 && fieldSystem_->task; n++) {
    Frame();
    earlyMusic |= Sound_IsFadeActive() && Sound_Impl_GetCurrentBGM() == fkit::kMapBMusic;
  }
  ASSERT_EQ(fieldSystem_->task, nullptr);
  EXPECT_FALSE(earlyMusic);
  EXPECT_EQ(fieldSystem_->location->mapId, (s32)fkit::kMapB);
  EXPECT_EQ(fieldSystem_->location->x, 4);
  EXPECT_EQ(fieldSystem_->location->z, 6);
  EXPECT_EQ(Sound_Impl_GetCurrentBGM(), fkit::kMapBMusic);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS), tasksFree);
  (void)fieldFree;  // B keeps terrain attributes that A's matrix has none of
  EXPECT_TRUE(gActions.empty()) << "no stairs walk";
  EXPECT_TRUE(gPlaced.empty()) << "no placement";
}

// Side stairs: facing east the player walks slowly east (action 11) out;
// arriving on a west stairs tile he is placed one tile toward smaller x,
// faces east and walks east again; an east stairs tile the other way; a
// facing north walks nothing and is reported.
TEST_F(DoorTransitions, StairsPlaceThePlayerOffTheStepAndWalkHim) {
  std::vector<u16> floor(1024, 0);
  floor[7 * 32 + 5] = 0x5F;  // west side stairs at (5, 7)
  floor[7 * 32 + 9] = 0x5E;  // east side stairs at (9, 7)
  std::vector<romfix::Bytes> land(fkit::kLandMembers, romfix::FLandDataMember({}));
  land[fkit::kLandB] = fkit::KitLandMember(floor);
  WriteArchive(fkit::kLandArchive, land);
  LoadSaved({(s32)fkit::kMapB, -1, 3, 3, 3});
  struct Case {
    int x, dir;
    FX_fx32 dx;
    int placedDir;
    std::vector<u32> actions;
    u32 asserts;
  } const cases[] = {
      {5, 3, -0x10000, 3, {11, 11}, 0},
      {9, 2, 0x10000, 2, {10, 10}, 0},
      {7, 0, 0, 0, {}, 2},
  };
  MapObject *player = PlayerAvatar_GetMapObject(fieldSystem_->playerAvatar);
  for (const Case &c : cases) {
    MapObject_SetPosDirFromCoords(player, c.x, 0, 7, c.dir);  // on the stairs, facing the way out
    // Set down by hand: the land data follows him from there.
    LandDataManager_TrackTarget(PlayerAvatar_GetPos(fieldSystem_->playerAvatar), fieldSystem_->landDataMan);
    gActions.clear();
    gPlaced.clear();
    gAsserts = 0;
    ASSERT_NE(FieldSystem_StartDoorTransition(fieldSystem_, (s32)fkit::kMapB, -1, c.x, 7, c.dir, DOOR_TRANSITION_STAIRS),
              nullptr);
    ASSERT_GT(RunTasks(), 0u);
    EXPECT_EQ(gActions, c.actions) << c.x;
    ASSERT_EQ(gPlaced.size(), 1u) << c.x;
    EXPECT_EQ(gPlaced[0].pos.x, (c.x << 16) + 0x8000 + c.dx) << c.x;  // from the tile's centre
    EXPECT_EQ(MapObject_GetX(player), c.x) << "walked back onto the stairs";
    EXPECT_EQ(gPlaced[0].dir, c.placedDir) << c.x;
    EXPECT_EQ(gAsserts, c.asserts) << c.x;
  }
}

// The screen-fade sub-task: the fade with its arguments from its first
// step, finished once the fade is, its record given back.
TEST_F(DoorTransitions, TheScreenFadeSubTaskEndsWithTheFade) {
  LoadSaved({(s32)fkit::kMapB, -1, 3, 3, 3});
  const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  struct Caller {
    static BOOL Step(FieldTask *task) {
      u32 *state = FieldTask_GetState(task);
      if (*state == 0) {
        *state = 1;
        FieldTask_StartScreenFade(task, 0, 1, 1, 0, 4, 1, HEAP_FIELD);
        return FALSE;
      }
      return TRUE;
    }
  };
  FieldSystem_CreateTask(fieldSystem_, Caller::Step, nullptr);
  Frame();
  Frame();
  EXPECT_FALSE(IsScreenFadeDone()) << "the fade runs";
  const u32 frames = RunTasks();
  EXPECT_GE(frames, 3u);
  EXPECT_TRUE(IsScreenFadeDone());
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree);
}

}  // namespace f_door_transition_test
