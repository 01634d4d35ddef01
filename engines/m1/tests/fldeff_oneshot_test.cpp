// The model effects on the continued field: rock smash loads its kind on
// its first start, uploads its textures at a V-blank and ends after its
// animations; dust ends with its animation and gives its 3D object back;
// two splashes step their shared animation once a frame; the fishing line
// runs three times as fast at speed 1.
#include <functional>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_actor.h"
#include "m1/field_effects.h"
#include "m1/field_g3d_obj.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/fldeff_oneshot.h"
#include "m1/game_system.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_fldeff_oneshot_test {

enum : u32 { FRAME = 4096 };

class ModelEffectsRun : public m1test::FieldRunTest {
 protected:
  // The kit's save with the watcher continued; start(field) on the first
  // main frame, then each(field, n) after main frame n, for frames main frames.
  static int Run(const std::function<void(Field *)> &start, const std::function<void(Field *, int)> &each,
                 int frames) {
    return RunMainFrames(SavedGameWithWatcher(), start, nullptr, each, frames);
  }
  static FldActor *Player(Field *field) { return FieldPlayer_GetActor(Field_GetPlayer(field)); }
};

// The field loads no rock smash kind; the first start loads it, its
// textures go up at the first V-blank, and the object ends once the four
// animations have played their 10 frames.
TEST_F(ModelEffectsRun, RockSmashLoadsItsKindOnItsFirstStartAndEndsAfterItsAnimations) {
  FieldTerrainEffectTCB *smash = nullptr;
  FldeffRockSmashBlock *block = nullptr;
  int endedAfter = -1;
  Run(
      [&](Field *field) {
        ASSERT_FALSE(FieldEffects_IsLoaded(field->effects, FLDEFF_ROCK_SMASH));
        smash = FldeffRockSmash_Start(Player(field), field->effects);
        block = (FldeffRockSmashBlock *)FieldEffects_GetHandleData(field->effects, FLDEFF_ROCK_SMASH);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->uploaded, 0u);
      },
      [&](Field *, int n) {
        if (endedAfter < 0 && smash && !smash->inUse) endedAfter = n;
      },
      20);
  ASSERT_NE(smash, nullptr);
  EXPECT_EQ(block->uploaded, 1u) << "a V-blank uploaded the textures";
  EXPECT_EQ(endedAfter, (int)m1kit::kG3dAnimFrames - 1) << "ended on the update that reached the last frame";
}

// Dust plays its animation once, then its object and 3D object are free.
TEST_F(ModelEffectsRun, DustEndsWithItsAnimationAndGivesBackIts3DObject) {
  FieldTerrainEffectTCB *dust = nullptr;
  FieldG3DObjSystem *g3d = nullptr;
  const auto live = [&] {
    int n = 0;
    for (u16 i = 0; i < g3d->objCount; i++) n += (g3d->objects[i].flags & G3D_OBJ_STATE) != G3D_OBJ_FREE;
    return n;
  };
  int before = 0, during = 0, endedAfter = -1;
  Run(
      [&](Field *field) {
        g3d = Field_GetG3DObjSys(field);
        before = live();
        dust = FldeffDust_Start(Player(field), field->effects);
        ASSERT_NE(dust, nullptr);
        during = live();
      },
      [&](Field *, int n) {
        if (endedAfter < 0 && !dust->inUse) endedAfter = n;
      },
      20);
  EXPECT_EQ(during, before + 1);
  EXPECT_EQ(endedAfter, (int)m1kit::kG3dAnimFrames - 1);
  EXPECT_EQ(live(), before);
}

// Two splashing actors share the one splash object: its animation steps
// once a main frame, not once a splash; the watcher's splash ends when it
// stops splashing.
TEST_F(ModelEffectsRun, TwoSplashesStepTheSharedAnimationOnceAFrame) {
  FieldG3DObjSystem *g3d = nullptr;
  FldeffSplashBlock *block = nullptr;
  FieldTerrainEffectTCB *mine = nullptr, *his = nullptr;
  std::vector<FX_fx32> frames;
  Run(
      [&](Field *field) {
        g3d = Field_GetG3DObjSys(field);
        block = (FldeffSplashBlock *)FieldEffects_GetHandleData(field->effects, FLDEFF_SPLASH);
        ASSERT_NE(block, nullptr);
        ASSERT_NE(Watcher(field), nullptr);
        FldAct_SetSplashed(Player(field), TRUE);
        FldAct_SetSplashed(Watcher(field), TRUE);
        mine = FldeffSplash_AddModel(field->effects, Player(field));
        his = FldeffSplash_AddModel(field->effects, Watcher(field));
        frames.push_back(FieldG3DObjSystem_GetAnmFrame(g3d, block->object, 0));
      },
      [&](Field *field, int n) {
        frames.push_back(FieldG3DObjSystem_GetAnmFrame(g3d, block->object, 0));
        if (n == 4) FldAct_SetSplashed(Watcher(field), FALSE);
      },
      7);
  ASSERT_EQ(frames.size(), 8u);
  for (size_t n = 1; n < frames.size(); n++) EXPECT_EQ(frames[n] - frames[n - 1], (FX_fx32)FRAME) << "frame " << n;
  EXPECT_TRUE(mine->inUse);
  EXPECT_FALSE(his->inUse) << "his splash ended with his splashing";
}

// The line's z moves by the table's units for (a, b); speed 0 steps one
// frame an update, speed 1 three; a bite past the table starts nothing.
TEST_F(ModelEffectsRun, TheFishingLineRunsThreeTimesAsFastAtSpeed1) {
  FieldTerrainEffectTCB *line = nullptr;
  FldeffFishingBlock *block = nullptr;
  std::vector<FX_fx32> frames;
  const VEC_Vec at = {0, 0, 100 * (FX_fx32)FRAME};
  Run(
      [&](Field *field) {
        const u32 kind = FLDEFF_FISHING;  // the fishing event's
        FieldEffects_Load(field->effects, &kind, 1);
        EXPECT_EQ(FldeffFishing_Start(field->effects, &at, 4, 0), nullptr);
        line = FldeffFishing_Start(field->effects, &at, 2, 1);
        ASSERT_NE(line, nullptr);
        VEC_Vec pos;
        FieldEffects_GetObjectPos(line, &pos);
        EXPECT_EQ(pos.z, 97 * (FX_fx32)FRAME);
        block = (FldeffFishingBlock *)FieldEffects_GetHandleData(field->effects, FLDEFF_FISHING);
      },
      [&](Field *, int n) {
        FX_fx32 f = 0;
        QJL_G3DActorGetAnmFrame(block->actor, 0, &f);
        frames.push_back(f);
        if (n == 1) FldeffFishing_SetAnimeSpeed(line, 1);
      },
      3);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[1] - frames[0], (FX_fx32)FRAME);
  EXPECT_EQ(frames[2] - frames[1], 3 * (FX_fx32)FRAME);
}

}  // namespace m1_fldeff_oneshot_test
