// The field moves' 3D effects on the kit's continued game: a script starts
// one of the six effects with command 560 and waits on its variable, the
// effect plays in front of the player or the walking companion and ends,
// and the field comes back with its heaps; the waterfall's two objects.
#include <algorithm>

#include "e/camera.h"
#include "e/field_3d_effects.h"
#include "e/field_3d_object_task.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/walking_companion.h"
#include "kit_effects.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_field_3d_effects_test {

constexpr u16 kResult = 0x4080, kCounter = 0x4081, kAfter = 0x4082;
constexpr FX_fx32 kTile = 0x10000, kHalf = 0x8000, kShake = 0x8000;

struct Frame {
  u16 result;
  bool live, active;
  VEC_Vec position, cameraPos, cameraTarget;
};

class ScriptEffects : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    etest::ScriptCommands::SetUp();
    etest::CopyKitArchives({ekit::kEffectArchive});
  }
  // The manager's one live task, if any.
  Field3dObjectTask *Live() {
    Field3dObjectTaskManager *m = fs_->mapData->objectTaskManager;
    for (u32 i = 0; i < m->count; i++)
      if (m->tasks[i].updateTask) return &m->tasks[i];
    return nullptr;
  }
  // Starts effect `index` and notes each frame until the script is done.
  std::vector<Frame> Play(u16 index) {
    std::vector<Frame> frames;
    Start(Script()
              .Cmd("560", {index, kResult})
              .Label("wait")
              .Cmd("Wait", {1, kCounter})
              .Cmd("CompareVarToValue", {kResult, 0})
              .Cmd("GoToIf", {1, "wait"})
              .Cmd("SetVar", {kAfter, 1})
              .Cmd("End"));
    for (u32 i = 0; i < 200 && !(FieldSystem_IsFieldMapRunning(fs_) && !fs_->task && i); i++) {
      MainLoopPass();
      Frame f{Var(kResult), false, false, {}, {}, {}};
      if (Field3dObjectTask *t = Live()) {
        auto *o = static_cast<Field3dEffectObject *>(Field3dObjectTask_GetData(t));
        f.live = true, f.active = Field3dObject_GetActiveFlag(&o->object), f.position = o->object.position;
      }
      auto *camera = static_cast<Camera *>(fs_->camera);
      f.cameraPos = Camera_GetLookAtCamPos(camera), f.cameraTarget = Camera_GetLookAtCamTarget(camera);
      frames.push_back(f);
    }
    return frames;
  }
  static VEC_Vec InFront(s32 x, s32 z, FX_fx32 y) { return {x * kTile + kHalf, y, z * kTile + kHalf}; }
  static bool Same(const VEC_Vec &a, const VEC_Vec &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  MapObject *Player() { return PlayerAvatar_GetMapObject(fs_->playerAvatar); }
};

TEST_F(ScriptEffects, AnEffectPlaysOnceBeforeThePlayerWhileItsVariableReadsZero) {
  // Effect A's animations last 3, 5 and 4 frames, B's 2, 3, 6 and 4; the
  // first update runs in the command's frame.
  const struct {
    u16 index, sound;
    u32 activeFrames;
  } cases[] = {{0, 1610, 4}, {1, 1609, 5}};
  for (const auto &c : cases) {
    const u32 heap4 = HeapExp_FndGetTotalFreeSize(4), heap32 = HeapExp_FndGetTotalFreeSize(32);
    e_field_system_test::sSoundsHeard.clear();
    SetVar(kAfter, 0);
    const FX_fx32 y = MapObject_GetPositionVectorYCoord(Player());
    const std::vector<Frame> frames = Play(c.index);
    ASSERT_TRUE(FieldSystem_IsFieldMapRunning(fs_) && !fs_->task) << "the script never ended";
    EXPECT_EQ(Var(kAfter), 1);
    EXPECT_EQ(e_field_system_test::sSoundsHeard, std::vector<u16>{c.sound}) << c.index;
    u32 active = 0;
    bool ended = false;
    for (const Frame &f : frames) {
      // 0 while the effect lives, 1 from the frame its task deletes it.
      EXPECT_EQ(f.result, f.live ? 0 : 1) << c.index;
      if (!f.live) ended = true;
      EXPECT_FALSE(ended && f.live) << "the effect came back";
      if (!f.active) continue;
      active++;
      EXPECT_TRUE(Same(f.position, InFront(7, 10, y))) << "the tile south of the player at (7, 9)";
    }
    EXPECT_TRUE(ended);
    // Hidden by the update that ends its longest animation.
    EXPECT_EQ(active, c.activeFrames) << c.index;
    EXPECT_EQ(Live(), nullptr);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), heap4) << "the models and animations were freed";
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(32), heap32) << "the script's task record was freed";
  }
}

TEST_F(ScriptEffects, TheThirdModelShakesTheCameraTowardThePlayersFacingAndHoldsItThere) {
  const VEC_Vec pos = Camera_GetLookAtCamPos(static_cast<Camera *>(fs_->camera));
  const VEC_Vec target = Camera_GetLookAtCamTarget(static_cast<Camera *>(fs_->camera));
  e_field_system_test::sSoundsHeard.clear();
  const std::vector<Frame> frames = Play(4);
  ASSERT_TRUE(FieldSystem_IsFieldMapRunning(fs_) && !fs_->task);
  EXPECT_EQ(e_field_system_test::sSoundsHeard, std::vector<u16>{2302});
  // The player faces south: pushed half a tile along +z for two frames,
  // back for two, pushed for two, back from then on.
  std::vector<FX_fx32> pushes;
  for (const Frame &f : frames) {
    if (!f.live) continue;
    EXPECT_EQ(f.cameraPos.x, pos.x);
    EXPECT_EQ(f.cameraPos.y, pos.y);
    EXPECT_EQ(f.cameraTarget.z - target.z, f.cameraPos.z - pos.z) << "position and target move together";
    pushes.push_back(f.cameraPos.z - pos.z);
  }
  const std::vector<FX_fx32> expected = {kShake, kShake, 0, 0, kShake, kShake, 0, 0};
  ASSERT_GE(pushes.size(), expected.size());
  EXPECT_EQ(std::vector<FX_fx32>(pushes.begin(), pushes.begin() + expected.size()), expected);
  EXPECT_TRUE(std::all_of(pushes.begin() + expected.size(), pushes.end(), [](FX_fx32 d) { return d == 0; }));
  EXPECT_TRUE(Same(frames.back().cameraPos, pos));
}

TEST_F(ScriptEffects, AnEffectPastFiveStartsNothingAndTheScriptGoesOn) {
  const u32 heap4 = HeapExp_FndGetTotalFreeSize(4), heap32 = HeapExp_FndGetTotalFreeSize(32);
  etest::gAsserts = 0;
  testing::internal::CaptureStderr();
  Run(Script().Cmd("SetVar", {kResult, 7}).Cmd("560", {6, kResult}).Cmd("SetVar", {kAfter, 1}).Cmd("End"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Var(kAfter), 1);
  EXPECT_GE(etest::gAsserts, 1u);
  EXPECT_EQ(Var(kResult), 7) << "a refused command writes nothing";
  EXPECT_NE(err.find("command 560 names a field effect past 5: none starts"), std::string::npos) << err;
  EXPECT_EQ(Live(), nullptr);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), heap4);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(32), heap32);
}

// The waterfall's objects load in two frames; the second is drawn in its
// first frame, hidden until the first has played, then shown alone.
TEST_F(ScriptEffects, TheWaterfallHandsOverFromItsFirstObjectToItsSecond) {
  const u32 heap4 = HeapExp_FndGetTotalFreeSize(4);
  e_field_system_test::sSoundsHeard.clear();
  Field3dObjectTask *task = Field3dEffect_CreateWaterfall(fs_);
  ASSERT_NE(task, nullptr);
  auto *objects = static_cast<Field3dEffectObject *>(Field3dObjectTask_GetData(task));
  std::vector<std::pair<int, int>> shown;
  for (u32 i = 0; i < 10; i++) {
    MainLoopPass();
    shown.push_back({Field3dObject_GetActiveFlag(&objects[0].object), Field3dObject_GetActiveFlag(&objects[1].object)});
  }
  // Loads in the first two updates; object 0's animations last 3 and 4.
  const std::vector<std::pair<int, int>> expected = {{1, 0}, {1, 1}, {1, 0}, {1, 0}, {1, 0},
                                                     {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(e_field_system_test::sSoundsHeard, std::vector<u16>{1612});
  EXPECT_TRUE(Same(objects[1].object.position, *PlayerAvatar_GetPositionVector(fs_->playerAvatar)));
  Field3dEffect_DeleteWaterfall(task);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), heap4);
}

// The whirlpool turns by the record's angle for the player's facing.
TEST_F(ScriptEffects, TheWhirlpoolTurnsToThePlayersFacing) {
  Field3dObjectTask *task = Field3dEffect_CreateWhirlpool(fs_);
  ASSERT_NE(task, nullptr);
  auto *o = static_cast<Field3dEffectObject *>(Field3dObjectTask_GetData(task));
  EXPECT_EQ(o->object.rotation[1], 0x8000) << "180 degrees facing south";
  EXPECT_TRUE(Same(o->object.position, *PlayerAvatar_GetPositionVector(fs_->playerAvatar)));
  Field3dEffect_DeleteWhirlpool(task);
}

// The companion case: effect 5 stands before the companion, who faces east,
// and shakes along the player's facing (south).
class CompanionEffects : public ScriptEffects {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    const Location at = {ekit::kMapA, -1, 7, 9, DIR_SOUTH};
    romfix::ESavedMapObject companion = SavedCompanion(at, 429);
    companion.facing = companion.initialFacing = DIR_EAST;
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at), companion},
                                       [](romfix::ESaveGame &g) { g.blocks[33][4] = FOLLOW_MODE_WALKING; }));
    fs_ = sFieldSysPtr;
    etest::CopyKitArchives({ekit::kEffectArchive});
  }
};

TEST_F(CompanionEffects, EffectFiveStandsBeforeTheCompanionAndShakesAlongThePlayersFacing) {
  MapObject *companion = FollowVren_GetMapObject(fs_);
  ASSERT_NE(companion, nullptr);
  ASSERT_EQ(MapObject_GetFacingDirection(companion), DIR_EAST);
  const s32 x = MapObject_GetXCoord(companion), z = MapObject_GetZCoord(companion);
  const FX_fx32 y = MapObject_GetPositionVectorYCoord(companion);
  const VEC_Vec pos = Camera_GetLookAtCamPos(static_cast<Camera *>(fs_->camera));
  const std::vector<Frame> frames = Play(5);
  bool pushed = false;
  for (const Frame &f : frames) {
    if (f.active) {
      EXPECT_TRUE(Same(f.position, InFront(x + 1, z, y)));
    }
    EXPECT_EQ(f.cameraPos.x, pos.x) << "not along the companion's facing";
    pushed = pushed || f.cameraPos.z == pos.z + kShake;
  }
  EXPECT_TRUE(pushed);
  EXPECT_EQ(Var(kResult), 1);
}

} // namespace e_field_3d_effects_test
