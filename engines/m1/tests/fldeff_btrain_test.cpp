// The train, the hide cover and the bubbles on the continued field: two
// trains of one index share its model, a train without an animation never
// finishes and one with its animation finishes on its last frame; two
// covers of one type uncover independently; diving starts a bubble stream
// whose first bubble rises in front of the player for one play.
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_actor.h"
#include "m1/field_effects.h"
#include "m1/field_player.h"
#include "m1/field_player_core.h"
#include "m1/fieldmap.h"
#include "m1/fldeff_btrain.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_print_stream_test {
// Shared with another test's namespace and kept between tests, so the cover test clears it before
// its run and then compares the whole list.
extern std::vector<u32> g_sounds;
}

namespace m1_fldeff_btrain_test {

// UNIT is 1.0 in fixed point with twelve fraction bits; positions and animation frames below are
// both scaled by it.
enum : s32 { UNIT = 4096, DIVE_SEQ = 1 << 8 };

// Each test starts its effects in the first callback of RunMainFrames, samples them in the last
// one by frame number n, and checks the samples once the run is over. Locals captured by reference
// carry the handles across.
class GimmickEffectsRun : public m1test::FieldRunTest {
 protected:
  static std::vector<romfix::Bytes> Save() { return SavedGameWithWatcher(); }
  static FldActor *Player(Field *field) { return FieldPlayer_GetActor(Field_GetPlayer(field)); }
  template <typename W>
  static W *Work(FieldTerrainEffectTCB *o) {
    // The cast is unchecked: W has to be the work type of the effect that o was started as, since
    // another type would read the same bytes wrongly.
    return (W *)FieldEffects_GetObjectWork(o);
  }
};

TEST_F(GimmickEffectsRun, TrainsShareTheirModelAndFinishOnlyWithAnAnimation) {
  FieldTerrainEffectTCB *idle = nullptr, *running = nullptr;
  FldeffBtrainBlock *block = nullptr;
  int finishedAt = -1;
  RunMainFrames(
      Save(),
      [&](Field *field) {
        const u32 id = FLDEFF_BTRAIN;
        // Loading comes first, because both the block lookup and the starts below work on the
        // loaded kind.
        FieldEffects_Load(field->effects, &id, 1);
        block = (FldeffBtrainBlock *)FieldEffects_GetHandleData(field->effects, FLDEFF_BTRAIN);
        ASSERT_NE(block, nullptr);
        const VEC_Vec at = {0, 0, 0};
        // Index BTRAIN_MODELS must be refused with null rather than used to look up a model.
        EXPECT_EQ(FldeffBtrain_Start(field->effects, BTRAIN_MODELS, &at), nullptr);
        idle = FldeffBtrain_Start(field->effects, 2, &at);
        // The pointer is taken between the two starts, so a second start that loaded the model
        // again would show up as a changed entry.
        QJL_G3DRes *model = block->models[2];
        running = FldeffBtrain_Start(field->effects, 2, &at);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(block->models[2], model) << "one model for the index";
        EXPECT_EQ(block->models[3], nullptr) << "no other index loaded";
        // Only one train gets an animation; the idle one is the control that must stay unfinished
        // through the whole run.
        FldeffBtrain_SetAnime(running, 1);
      },
      nullptr,
      [&](Field *, int n) {
        ASSERT_FALSE(Work<FldeffBtrainWork>(idle)->finished) << "no animation: never finished";
        // The guard keeps the first finishing frame, as finished may stay set afterwards.
        if (finishedAt < 0 && Work<FldeffBtrainWork>(running)->finished) finishedAt = n;
      },
      14);
  // Frames count from 0, so a ten-frame animation finishes at n = 9, well inside the 14 frames
  // run.
  EXPECT_EQ(finishedAt, (int)m1kit::kG3dAnimFrames - 1);
  EXPECT_EQ(Work<FldeffBtrainWork>(running)->anim, 1);
}

TEST_F(GimmickEffectsRun, TwoCoversOfOneTypeUncoverIndependently) {
  FieldTerrainEffectTCB *mine = nullptr, *his = nullptr;
  int finishedAt = -1;
  m1_print_stream_test::g_sounds.clear();
  RunMainFrames(
      Save(),
      [&](Field *field) {
        const u32 kind = FLDEFF_HIDE;
        FieldEffects_Load(field->effects, &kind, 1);
        mine = HideTask_Start(field->effects, Player(field), 0);
        his = HideTask_Start(field->effects, Watcher(field), 0);
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(his, nullptr);
        EXPECT_EQ(Work<FldeffHideWork>(mine)->object, Work<FldeffHideWork>(his)->object) << "one shared object";
        // The end is requested for one cover alone. Since both draw from one shared object, the
        // other's frame staying at 0 proves that progress is kept per cover.
        HideTask_RequestEnd(mine);
      },
      nullptr,
      [&](Field *, int n) {
        ASSERT_EQ(Work<FldeffHideWork>(his)->frame, 0) << "the other cover keeps its frame";
        if (finishedAt < 0 && HideTask_IsFinished(mine)) finishedAt = n;
      },
      14);
  // A lower bound: it rejects a cover that finishes early, and also the initial -1 if it never
  // finished.
  EXPECT_GE(finishedAt, (int)m1kit::kG3dAnimFrames - 2);
  // The run outlasts the animation, so this also shows the frame holding at the last one instead
  // of wrapping. With ten frames that is 9 * 4096 = 36864.
  EXPECT_EQ(Work<FldeffHideWork>(mine)->frame, (FX_fx32)(m1kit::kG3dAnimFrames - 1) * UNIT);
  EXPECT_FALSE(HideTask_IsFinished(his));
  // Exactly one sound for the whole run, although two covers were started and one was uncovered.
  EXPECT_EQ(m1_print_stream_test::g_sounds, (std::vector<u32>{1700}));
  // Null counts as finished, so a caller waiting on a cover that does not exist is not held up.
  EXPECT_TRUE(HideTask_IsFinished(nullptr));
}

TEST_F(GimmickEffectsRun, DivingStartsABubbleStreamInFrontOfThePlayer) {
  FieldTerrainEffectTCB *stream = nullptr;
  VEC_Vec at{};
  s32 face = 0;
  std::vector<u32> active;
  VEC_Vec first{};
  RunMainFrames(
      Save(),
      [&](Field *field) {
        FieldPlayer *p = Field_GetPlayer(field);
        const u32 kind = FLDEFF_BUBBLE;  // the diving zones'
        FieldEffects_Load(field->effects, &kind, 1);
        // Setting the sequence and then finishing the form change is what puts the player into the
        // dive state; the test never starts the bubbles itself.
        FieldPlayer_SetSpecialSeq(p, DIVE_SEQ);
        FieldPlayer_FinishFormChange(p);
        EXPECT_EQ(FieldPlayer_GetExState(p), (u32)PLAYER_EXSTATE_DIVE);
        // The form change hands back no effect handle, so the stream is found by scanning the
        // store for a used slot whose init function is the bubble one.
        const FieldEffectTCBStore *s = field->effects->store;
        for (u32 i = 0; i < s->count; i++)
          if (s->objects[i].inUse && s->objects[i].header.init == BUBBLE_TASK_VTABLE.init) stream = &s->objects[i];
        ASSERT_NE(stream, nullptr) << "the dive started the bubbles";
        // Position and facing are taken at the moment of the dive, as the reference for where the
        // first bubble must appear.
        CopyActorWPos(Player(field), &at);
        face = GetActorFaceDir(Player(field));
      },
      nullptr,
      [&](Field *, int n) {
        active.push_back(Work<FldeffBubbleWork>(stream)->records[0].active);
        // The position is sampled after the first update only, before later updates can move the
        // bubble further.
        if (n == 0) first = Work<FldeffBubbleWork>(stream)->records[0].pos;
      },
      13);
  ASSERT_EQ(active.size(), 13u);
  for (size_t n = 0; n < 10; n++) EXPECT_EQ(active[n], 1u) << "update " << n;
  EXPECT_EQ(active[10], 0u) << "gone after one play";
  EXPECT_EQ(Work<FldeffBubbleWork>(stream)->records[1].active, 0u) << "the next waits for its timer";
  // Offsets are indexed by facing, with a longer reach for face 0. Face 3 gives x + 4 * 4096 = x +
  // 16384 and z unchanged; face 0 gives z - 14 * 4096 = z - 57344.
  const s32 reach = face == 0 ? 14 : 4, dx[4] = {0, 0, -1, 1}, dz[4] = {-1, 1, 0, 0};
  EXPECT_EQ(first.x, at.x + dx[face & 3] * reach * UNIT);
  EXPECT_EQ(first.z, at.z + dz[face & 3] * reach * UNIT);
  EXPECT_EQ(first.y, at.y + 7 * UNIT);
}

}  // namespace m1_fldeff_btrain_test
