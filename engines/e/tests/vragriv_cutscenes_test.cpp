// The ruins' two scenes and the time-travel scene played by a script at the
// walking companion on the kit's continued game: the circle's fixed length,
// each egg ending on the first frame after its longest animation, the swirl
// turning the camera's up direction, and the memory given back.
#include <gtest/gtest.h>

#include "e/camera.h"
#include "e/field_bgm.h"
#include "e/field_3d_object_task.h"
#include "e/heap.h"
#include "e/legend_cutscene.h"
#include "e/port.h"
#include "e/overlay_manager.h"
#include "e/scrcmd.h"
#include "e/script.h"
#include "e/services.h"
#include "e/vragriv_cutscenes.h"
#include "continued_field.h"
#include "e_test.h"
#include "kit_effects.h"
#include "script_ops.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_vragriv_cutscenes_test {

constexpr u16 kA = 0x4080;

class RuinScenes : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive, ekit::kFieldScriptArchive, ekit::kShrineArchive, ekit::kCompanionMovementArchive,
                            ekit::kCompanionSpeciesByteArchive});
    const Location at = {ekit::kMapA, -1, 7, 9, DIR_NORTH};
    const auto walking = [](romfix::ESaveGame &g) { g.blocks[33][4] = FOLLOW_MODE_WALKING; };
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at), SavedCompanion(at, ekit::kObjectCompanionSprite)}, walking));
    fs_ = sFieldSysPtr;
    ASSERT_NE(FollowVren_GetMapObject(fs_), nullptr);
    etest::gAsserts = 0;
  }
  // Passes from the script's start until the command after the scene has
  // run; the two heaps the scene uses come back whole.
  u32 Play(const Script &scene, bool heapsBack = true) {
    std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
    members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
    members[ekit::kMapAScriptBank] = romfix::ScriptFile(std::vector<Script>{scene});
    EXPECT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
    FieldSystem_VarSet(fs_, kA, 0);
    const u32 free4 = HeapExp_FndGetTotalFreeSize(4), free11 = HeapExp_FndGetTotalFreeSize(11);
    EXPECT_NE(StartMapSceneScript(fs_, 1, nullptr), nullptr);
    u32 passes = 0;
    loaded_ = 0;
    while (FieldSystem_VarGet(fs_, kA) == 0 && passes < 1000) {
      MainLoopPass(), passes++;
      if (free4 - HeapExp_FndGetTotalFreeSize(4) > loaded_) loaded_ = free4 - HeapExp_FndGetTotalFreeSize(4);
    }
    EXPECT_TRUE(etest::UntilFieldIdle(20));
    if (heapsBack) {
      EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4);
    }
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(11), free11);
    return passes;
  }
  u32 Egg(u8 egg) { return Play(Script().Cmd("817", {egg}).Cmd("SetVar", {kA, 1}).Cmd("End")); }
  FieldSystem *fs_ = nullptr;
  u32 loaded_ = 0;  // the most of heap 4 the scene held
};

// 2 + 2 frames of fading, 100 before the centre animates, 150 more and the
// closing fade: the same length every time, whatever the kit's animations.
TEST_F(RuinScenes, TheCircleRunsItsFixedLength) {
  const u32 first = Play(Script().Cmd("MufirkCircle").Cmd("SetVar", {kA, 1}).Cmd("End"));
  EXPECT_GE(first, 2u + 2 + 100 + 150 + 2);
  EXPECT_LE(first, 2u + 2 + 100 + 150 + 2 + 8) << "with the script's start and the fades' own frames";
  const u32 circle = loaded_;
  EXPECT_GT(circle, 0u) << "the models were loaded";
  EXPECT_EQ(Play(Script().Cmd("MufirkCircle").Cmd("SetVar", {kA, 1}).Cmd("End")), first);
  EXPECT_EQ(Egg(0), Egg(0));
  EXPECT_LT(loaded_, circle) << "one model against three";
  EXPECT_EQ(etest::gAsserts, 0u);
}

// Each egg ends once its longest animation (5, 8 and 12 frames) has ended;
// an egg past the tables' three rows shows the first.
TEST_F(RuinScenes, EachEggEndsAfterItsLongestAnimation) {
  const u32 first = Egg(0);
  EXPECT_EQ(Egg(1), first + 3);
  EXPECT_EQ(Egg(2), first + 7);
  EXPECT_EQ(Egg(3), first);
  EXPECT_EQ(Egg(255), first);
  EXPECT_GE(first, 2u + 2 + 5);
  EXPECT_EQ(etest::gAsserts, 0u);
}

// The flash is 4 frames each way, the swirl starts 30 frames later and,
// lasting the kit's 150 frames, outlasts the 80 + 30 of the closing fade:
// the scene waits for it. The up direction ends a quarter turn round, the
// perspective where it was, the companion hidden for the warp.
TEST_F(RuinScenes, TheTimeTravelSwirlEndsTheScene) {
  auto *camera = static_cast<Camera *>(fs_->camera);
  ASSERT_NE(camera, nullptr);
  const u16 perspective = Camera_GetPerspectiveAngle(camera);
  const u32 passes = Play(Script().Cmd("810").Cmd("SetVar", {kA, 1}).Cmd("End"));
  EXPECT_GE(passes, 4u + 4 + 30 + ekit::kGrytheSwirl[1]);
  EXPECT_LE(passes, 4u + 4 + 30 + ekit::kGrytheSwirl[1] + 8);
  EXPECT_GT(loaded_, 0u) << "the light was loaded";
  EXPECT_EQ(camera->camUp.x, -0x1000);
  EXPECT_EQ(camera->camUp.y, 0);
  EXPECT_EQ(camera->camUp.z, 0);
  EXPECT_EQ(Camera_GetPerspectiveAngle(camera), perspective);
  EXPECT_TRUE(FollowVren_IsWaitingToReappear(FollowVren_GetMapObject(fs_)));
  EXPECT_EQ(etest::gAsserts, 0u);
}

// Command 784 loads and unloads the table's overlays by index; index 5 and
// past touch none. 591 overrides the map's music; the stand-in tasks of
// 722, 723 and 773 let the script go on.
TEST_F(RuinScenes, ScriptsLoadTheTablesOverlaysAndStartTheirScenes) {
  for (u32 id : ekit::kScriptOverlayIds) ASSERT_TRUE(CanOverlayBeLoaded((s32)id)) << id;
  Play(Script().Cmd("ScriptOverlayCmd", {0, 0}).Cmd("ScriptOverlayCmd", {4, 0}).Cmd("ScriptOverlayCmd", {5, 0})
           .Cmd("ScriptOverlayCmd", {255, 1}).Cmd("SetVar", {kA, 1}).Cmd("End"));
  EXPECT_FALSE(CanOverlayBeLoaded((s32)ekit::kScriptOverlayIds[0]));
  EXPECT_FALSE(CanOverlayBeLoaded((s32)ekit::kScriptOverlayIds[4]));
  for (u32 i : {1u, 2u, 3u}) EXPECT_TRUE(CanOverlayBeLoaded((s32)ekit::kScriptOverlayIds[i]));
  Play(Script().Cmd("ScriptOverlayCmd", {0, 1}).Cmd("ScriptOverlayCmd", {4, 1}).Cmd("SetVar", {kA, 1}).Cmd("End"));
  for (u32 id : ekit::kScriptOverlayIds) EXPECT_TRUE(CanOverlayBeLoaded((s32)id)) << id;

  Play(Script().Cmd("591").Cmd("805").Cmd("722", {1, 2, 3, 4, 5}).Cmd("723", {1, 2, 3, 4, 5}).Cmd("Cinematic", {2})
           .Cmd("SetVar", {kA, 1}).Cmd("End"));
  EXPECT_EQ(FieldBGM_GetOverride(fs_), 1216);
  EXPECT_EQ(etest::gAsserts, 0u);
}

// The bell: a shimmer asked for while it still rises waits (with the
// assertion) for the glitter, plays its 8 frames and the bell glitters
// again; a second shimmer starts at once. The shots put the camera on the
// edition's rows; pan 1 lasts the edition's frames and its wait returns
// only after them. The end frees the record and its camera mover.
TEST_F(RuinScenes, TheBellRisesShimmersAndTheCameraFollowsItsShots) {
  const u32 free4 = HeapExp_FndGetTotalFreeSize(4);
  auto bellState = [this] {
    auto *w = static_cast<LegendCutsceneWork *>(fs_->mapData->legendCutscene);
    return w && w->bellTask ? *static_cast<u8 *>(Field3dObjectTask_GetData(w->bellTask)) : (u8)0xFF;
  };
  Play(Script().Cmd("LegendCutsceneClearBellAnimBegin").Cmd("LegendCutsceneClearBellRiseFromBag")
           .Cmd("LegendCutsceneClearBellShimmer", {0}).Cmd("SetVar", {kA, 1}).Cmd("End"),
       false);
  EXPECT_EQ(etest::gAsserts, 1u) << "the early shimmer";
  u32 passes = 0;
  while (bellState() != BELL_GLITTER && passes < 100) MainLoopPass(), passes++;
  EXPECT_EQ(bellState(), BELL_GLITTER) << "back to glittering after the shimmer";
  EXPECT_GE(passes, 7u);
  Play(Script().Cmd("LegendCutsceneClearBellShimmer", {1}).Cmd("SetVar", {kA, 1}).Cmd("End"));
  EXPECT_EQ(etest::gAsserts, 1u) << "a shimmer while glittering starts at once";

  auto *camera = static_cast<Camera *>(fs_->camera);
  const bool frostvane = gGameVersion == EDITION_FROSTVANE;
  const LegendCameraShot *shots = frostvane ? sCameraParam_Frostvane : sCameraParam_Emberoak;
  Play(Script().Cmd("LegendCutsceneMoveCameraTo", {1}).Cmd("SetVar", {kA, 1}).Cmd("End"));
  EXPECT_EQ(Camera_GetDistance(camera), shots[1].distance);
  EXPECT_EQ(Camera_GetPerspectiveAngle(camera), shots[1].perspectiveAngle);
  EXPECT_EQ(Camera_GetPerspectiveClippingPlaneFar(camera), 6963200);
  const u32 pan = Play(Script().Cmd("LegendCutscenePanCameraTo", {1}).Cmd("LegendCutsceneWaitCameraPan")
                           .Cmd("SetVar", {kA, 1}).Cmd("End"));
  const u32 frames = frostvane ? 200 : 20;
  EXPECT_GE(pan, frames);
  EXPECT_LE(pan, frames + 4);
  EXPECT_EQ(Camera_GetPerspectiveAngle(camera), shots[3].perspectiveAngle);
  EXPECT_EQ(Camera_GetDistance(camera), shots[3].distance);

  Play(Script().Cmd("LegendCutsceneClearBellAnimEnd").Cmd("SetVar", {kA, 1}).Cmd("End"), false);
  EXPECT_EQ(fs_->mapData->legendCutscene, nullptr);
  EXPECT_EQ(etest::gAsserts, 1u);
  EXPECT_LT(HeapExp_FndGetTotalFreeSize(4), free4) << "the bell's task lives on with the field map";
}

} // namespace e_vragriv_cutscenes_test
