// The charged-stone and cut effects on the continued field, kinds 11 and
// 12 loaded as a gimmick loads them: sparks keep their own frame on the
// shared actor, a stone follows its actor until it is gone, a mark's
// pulse cannot be retriggered while it runs, and cut lands a tile ahead
// and ends with its last animation.
#include <functional>

#include "m1_field_run.h"
#include "m1_test.h"
#include "m1/field_actor.h"
#include "m1/field_effects.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/fldeff_cut.h"
#include "m1/fldeff_electric.h"
#include "m1/fldeff_oneshot.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_fldeff_electric_test {

// Serves as one animation frame and as one unit of world distance, since both are fixed point with
// 4096 as 1.0.
constexpr FX_fx32 kFrame = 4096;

// The tests differ in what they start and on which frame they sample. Triggers issued from the
// per-frame callback come after that frame's update, so their effect is counted from the next
// frame.
class ElectricRun : public m1test::FieldRunTest {
 protected:
  // start(field) on the first main frame with kinds 11 and 12 loaded, then
  // each(field, n) after main frame n.
  static void Run(const std::function<void(Field *)> &start, const std::function<void(Field *, int)> &each,
                  int frames) {
    RunMainFrames(
        SavedGameWithWatcher(),
        [&](Field *field) {
          const u32 kinds[] = {FLDEFF_ELECTRIC, FLDEFF_CUT};
          // Both kinds are loaded before start runs, so a test can start either effect at once;
          // the count must match the array.
          FieldEffects_Load(field->effects, kinds, 2);
          start(field);
        },
        nullptr, each, frames);
  }
  static FldActor *Player(Field *field) { return FieldPlayer_GetActor(Field_GetPlayer(field)); }
};

TEST_F(ElectricRun, SparksStartedOnDifferentFramesEachPlayFromTheStart) {
  FieldTerrainEffectTCB *first = nullptr, *second = nullptr;
  int firstEnded = -1, secondEnded = -1;
  FieldEffects *effects = nullptr;
  Run([&](Field *field) { effects = field->effects; },
      [&](Field *field, int n) {
        // The sparks start three frames apart, while the first is still playing, so the two
        // overlap on the shared actor.
        if (n == 0) first = D06Electric_StartSpark(Player(field), effects);
        if (n == 3) second = D06Electric_StartSpark(Player(field), effects);
        // A spark frees its own slot when it ends, so inUse dropping is the end signal; the guard
        // keeps the first such frame.
        if (first && firstEnded < 0 && !first->inUse) firstEnded = n;
        if (second && secondEnded < 0 && !second->inUse) secondEnded = n;
      },
      30);
  ASSERT_TRUE(first && second);
  ASSERT_GE(firstEnded, 0);
  // Had the second spark joined the first one's playback, both would end together and the
  // difference would be 0. If it never ended, -1 would make the difference negative.
  EXPECT_EQ(secondEnded - firstEnded, 3) << "the second spark's own ten frames, not the first's rest";
}

TEST_F(ElectricRun, AStoneFollowsItsActorEndsOnRequestAndStopsWhenItsActorIsGone) {
  FieldTerrainEffectTCB *stone = nullptr;
  FldActor *watcher = nullptr;
  // Starts as true so that the check after the run fails unless the sample at n = 5 really cleared
  // it.
  bool endedEarly = true;
  VEC_Vec whenGone{}, afterwards{};
  FX_fx32 frameGone = 0, frameAfter = 0;
  Run(
      [&](Field *field) {
        watcher = Watcher(field);
        ASSERT_NE(watcher, nullptr);
        const VEC_Vec at = {0, 0, 0};
        // The stone starts at the origin, so matching the watcher's position later shows that it
        // was moved there by following.
        stone = StoneTask_StartFollow(field->effects, &at, watcher);
        ASSERT_NE(stone, nullptr);
        EXPECT_FALSE(StoneTask_FollowIsEnded(stone));
      },
      [&](Field *, int n) {
        auto *w = (StoneTaskWork *)FieldEffects_GetObjectWork(stone);
        if (n == 1) {
          VEC_Vec pos;
          CopyActorWPos(watcher, &pos);
          EXPECT_EQ(w->pos.x, pos.x);
          // The trail sits 0x4000 / 4096 = 4 units below the actor and 0x2800 / 4096 = 2.5 units
          // further along z.
          EXPECT_EQ(w->trailPos.y, pos.y - 0x4000);
          EXPECT_EQ(w->trailPos.z, pos.z + 0x2800);
          // The request only begins the ending animation. At n = 5 four frames have passed and it
          // must still be playing; at n = 14 thirteen have passed, enough for its ten.
          StoneTask_FollowStartEnding(stone);
        }
        if (n == 5) endedEarly = StoneTask_FollowIsEnded(stone);
        if (n == 14) {
          EXPECT_TRUE(StoneTask_FollowIsEnded(stone)) << "animation 1 played its ten frames";
          // The actor's slot goes: the stone keeps its place and its frame.
          DeleteActor(watcher);
          // Sampled right after the deletion and before another update, so anything the following
          // four frames change would show at n = 18. The watcher pointer must not be used from
          // here on.
          whenGone = w->pos;
          QJL_G3DActorGetAnmFrame(w->main, 0, &frameGone);
        }
        if (n == 18) {
          afterwards = w->pos;
          QJL_G3DActorGetAnmFrame(w->main, 0, &frameAfter);
        }
      },
      20);
  EXPECT_FALSE(endedEarly);
  EXPECT_EQ(afterwards.x, whenGone.x);
  EXPECT_EQ(afterwards.z, whenGone.z);
  EXPECT_EQ(frameAfter, frameGone) << "no more animation";
  // Null counts as ended, matching how the hide cover treats a missing effect.
  EXPECT_TRUE(StoneTask_FollowIsEnded(nullptr));
}

TEST_F(ElectricRun, APulseDuringAPulseIsIgnoredAndTheNextOneStartsAtFrameZero) {
  FieldTerrainEffectTCB *mark = nullptr;
  // The -1 and 1 starting values are ones the checks reject, so a sample that was never taken
  // cannot pass.
  FX_fx32 pulseAt3 = -1, pulseAt12 = -1;
  u8 pulsingAt12 = 1;
  Run(
      [&](Field *field) {
        const VEC_Vec at = {16 * kFrame, 0, 16 * kFrame};
        mark = StoneTask_StartPulse(field->effects, &at);
        ASSERT_NE(mark, nullptr);
      },
      [&](Field *, int n) {
        auto *w = (MarkTaskWork *)FieldEffects_GetObjectWork(mark);
        if (n == 0) StoneTask_PulseTrigger(mark);
        if (n == 3) {
          // Triggered before reading the frame: a restart would read 0 here, whereas an ignored
          // trigger leaves the three frames already played, 3 * 4096 = 12288.
          StoneTask_PulseTrigger(mark);
          QJL_G3DActorGetAnmFrame(w->actor, 1, &pulseAt3);
        }
        if (n == 12) {
          // The flag has to be read before the new trigger, which starts another pulse. Twelve
          // frames after the first trigger the old pulse is over.
          pulsingAt12 = w->pulsing;
          StoneTask_PulseTrigger(mark);
          QJL_G3DActorGetAnmFrame(w->actor, 1, &pulseAt12);
        }
      },
      14);
  EXPECT_EQ(pulseAt3, 3 * kFrame) << "the second trigger changed nothing";
  EXPECT_EQ(pulsingAt12, 0) << "the pulse ended";
  EXPECT_EQ(pulseAt12, 0) << "restarted";
}

TEST_F(ElectricRun, CutLandsOneTileAheadAtTheActorsHeightAndEndsWithItsLastAnimation) {
  FieldTerrainEffectTCB *cut = nullptr;
  VEC_Vec player{}, placed{};
  int endedAfter = -1;
  Run(
      [&](Field *field) {
        FldActor *me = Player(field);
        // The facing is set before the start because the landing tile is derived from it;
        // direction 3 moves along positive x.
        SetActorFaceDir(me, 3);
        CopyActorWPos(me, &player);
        cut = FldeffCut_Start(me, field->effects);
        ASSERT_NE(cut, nullptr);
        // Read straight after the start, so this is the initial placement and not the result of an
        // update.
        FieldEffects_GetObjectPos(cut, &placed);
        // One animation already at its end: the object still waits for the others.
        auto *w = (FldeffCutWork *)FieldEffects_GetObjectWork(cut);
        const FX_fx32 last = (FX_fx32)(m1kit::kG3dAnimFrames - 1) * kFrame;
        // Animation 1 is put on its last frame while the others stay at their start. Ending on the
        // first finished animation would free the object far too soon.
        QJL_G3DActorSetAnmFrame(w->actor, 1, &last);
      },
      [&](Field *, int n) {
        if (endedAfter < 0 && !cut->inUse) endedAfter = n;
      },
      16);
  // One tile is 16 units, so the expected shift is 16 * 4096 = 65536 along x, with height and z
  // kept from the actor.
  EXPECT_EQ(placed.x, player.x + 16 * kFrame) << "facing right";
  EXPECT_EQ(placed.y, player.y);
  EXPECT_EQ(placed.z, player.z);
  // With ten-frame animations the slot is freed at n = 9, the full length of the ones that were
  // not moved ahead.
  EXPECT_EQ(endedAfter, (int)m1kit::kG3dAnimFrames - 1) << "with the last of the three";
}

}  // namespace m1_fldeff_electric_test
