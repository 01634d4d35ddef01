// The emotion bubble over the watcher on the continued field: it hops 6,
// 10, 12, 12, 10, 6, 0 units over its 22-unit base along the screen's up
// direction and holds 30 frames; the self-ending one goes on the update
// after its hold, the starter's one reports finished and stays; an actor
// that goes away finishes the starter's bubble at once where it was.
#include <cstdlib>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_actor.h"
#include "m1/field_effects.h"
#include "m1/fieldmap.h"
#include "m1/fldeff_emotion.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_print_stream_test {
extern std::vector<u32> g_sounds;
}

namespace m1_fldeff_emotion_test {

enum : s32 { UNIT = 4096 };

class EmotionRun : public m1test::FieldRunTest {
 protected:
  static std::vector<romfix::Bytes> Save() { return SavedGameWithWatcher(); }
  // The bubble's height over its 22-unit base, whichever way the camera turns it.
  static s32 Height(FieldTerrainEffectTCB *o, FldActor *a) {
    VEC_Vec pos, at;
    FieldEffects_GetObjectPos(o, &pos);
    CopyActorWPos(a, &at);
    return (VEC_Distance(&pos, &at) - 22 * UNIT + UNIT / 2) / UNIT;
  }
};

TEST_F(EmotionRun, ItHopsHoldsAndTheSelfEndingOneGoesAfterItsHold) {
  FieldTerrainEffectTCB *own = nullptr, *kept = nullptr;
  std::vector<s32> heights;
  int ownEnded = -1, keptFinished = -1;
  m1_print_stream_test::g_sounds.clear();
  RunMainFrames(
      Save(),
      [&](Field *field) {
        ASSERT_NE(Watcher(field), nullptr);
        own = FldeffEmotionBubble_StartHeld(field->effects, Watcher(field), 0, TRUE);
        ASSERT_NE(own, nullptr);
        heights.push_back(Height(own, Watcher(field)));
      },
      nullptr,
      [&](Field *field, int n) {
        if (n == 0) kept = FldeffEmotionBubble_SetActor(field->effects, Watcher(field), 3, FALSE);
        if (own->inUse && heights.size() < 7) heights.push_back(Height(own, Watcher(field)));
        if (ownEnded < 0 && !own->inUse) ownEnded = n;
        if (keptFinished < 0 && kept && FldeffEmotionBubble_IsFinished(kept)) keptFinished = n;
      },
      45);
  EXPECT_EQ(heights, (std::vector<s32>{6, 10, 12, 12, 10, 6, 0}));
  // Its start ran the first hop: 6 more, 30 of hold, then the end.
  EXPECT_EQ(ownEnded, 36);
  EXPECT_EQ(keptFinished, 36) << "started a frame later, its hold ends as the other goes";
  EXPECT_TRUE(kept->inUse) << "the starter's bubble waits to be deleted";
  EXPECT_EQ(m1_print_stream_test::g_sounds, (std::vector<u32>{1656})) << "type 0 sounds, type 3 and a silent start not";
  EXPECT_TRUE(FldeffEmotionBubble_IsFinished(nullptr));
}

TEST_F(EmotionRun, TheStartersBubbleFinishesWhereItWasWhenItsActorGoes) {
  FieldTerrainEffectTCB *kept = nullptr;
  VEC_Vec before{}, after{};
  RunMainFrames(
      Save(),
      [&](Field *field) { kept = FldeffEmotionBubble_SetActor(field->effects, Watcher(field), 1, FALSE); },
      [&](Field *field, int n) {
        if (n == 3) {
          FieldEffects_GetObjectPos(kept, &before);
          DeleteActor(Watcher(field));
        }
      },
      [&](Field *, int n) {
        if (n == 3) {
          EXPECT_TRUE(FldeffEmotionBubble_IsFinished(kept));
          FieldEffects_GetObjectPos(kept, &after);
        }
      },
      5);
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->inUse);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(after.x, before.x);
}

}  // namespace m1_fldeff_emotion_test
