// DT9's release and throw in the kit's zone 608 and the town's model in
// zone 609, through the real field: the release's cues by its effect's
// frames (120 frames long: cues 1 and 3 only) with the brightness dip, the
// throw's arc, and the town's model played once, its saved word bringing
// it back shown after a rebuild.
#include <functional>

#include "gym_zone_fixture.h"

#include "m2/field_exp_obj.h"
#include "m2/gimmick_dt9.h"
#include "m2/scrcmd_map_events.h"
#include "m2/script_helpers.h"

namespace gimmick_dt9_test {

using namespace QZ_NS;

// Checks two zone gimmicks by running their events in a field and reading the outcome from the
// gimmick's work block, the actors' matrices and the animation state. The arc formula is tested
// alone, without a field. The field tests share one pattern: enter a zone, hand an event to the
// system, step frames until it is gone, then look at what is shown and how far it played. Each
// event acts on what the call before it left behind, so the order of the steps matters.
constexpr u32 kDT9Zone = 608, kStezhoZone = 609;

TEST(GimmickArc, TheArcRisesToTheMiddleAndLandsOnTheEnd) {
  const VEC_Vec start{0, 0, 0}, end{0x40000, 0x10000, -0x40000};
  // The expected y is the straight line plus a rise that grows to the half and shrinks again. With
  // rise 0x8000 over 4 frames, the extra height is 0x2000, 0x4000, 0x2000 and 0, so frame 2 gives
  // 0x8000 + 0x4000 = 0xC000. The 3-frame case has a negative z to pin rounding toward zero:
  // -0x15555, not -0x15556.
  struct Case {
    u32 counter, frames;
    VEC_Vec at;
  } cases[] = {
      {1, 1, end},                                          // one frame: the end, no rise
      {1, 4, {0x10000, 0x4000 + 0x8000 / 4, -0x10000}},     // rising
      {2, 4, {0x20000, 0x8000 + 0x8000 * 2 / 4, -0x20000}},  // the middle: falling from here
      {3, 4, {0x30000, 0xC000 + 0x8000 / 4, -0x30000}},
      {4, 4, end},
      {1, 3, {0x15555, 0x5555 + 0x8000 / 3, -0x15555}},  // truncating
  };
  for (const Case &c : cases) {
    const VEC_Vec p = GimmickArc_Position(&start, &end, 0x8000, c.counter, c.frames);
    EXPECT_EQ(p.x, c.at.x) << c.counter << "/" << c.frames;
    EXPECT_EQ(p.y, c.at.y) << c.counter << "/" << c.frames;
    EXPECT_EQ(p.z, c.at.z) << c.counter << "/" << c.frames;
  }
}

// Adds model lookups in actor slot 0 and an event runner to the gym fixture.
class StoryModels : public m2test::GymZone {
 protected:
  bool Shown(Field *f, u32 model) { return !FieldExpObj_IsActorHidden(Set(f), 0, model); }
  FieldExpObjAnm *Anm(Field *f, u32 model, u32 anm) { return FieldExpObj_GetAnmInfo(Set(f), 0, model, anm); }
  // Field frames until the event ends; -1 past the limit.
  int RunEvent(GameEvent *event, const std::function<void()> &each = [] {}) {
    // The check comes before the step, so the result is the number of frames run, and `each` also
    // sees the frame in which the event ends.
    GSYS_SetNowEvent(&sys_, event);
    for (int i = 0; i < m2test::kGymEventFrames; i++) {
      if (!GSYS_CheckNowEvent(&sys_)) return i;
      Frames(1);
      each();
    }
    return -1;
  }
};

TEST_F(StoryModels, TheReleasePlaysTheCuesItsFramesReachAndDipsOnce) {
  Field *field = EnterZone(kDT9Zone);
  auto *w = (GimmickDT9Work *)Field_GetGimmickWorkBlock(field, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->fadeScreens, 4u);
  EXPECT_FALSE(Shown(field, 0));
  EXPECT_FALSE(Shown(field, 1));
  bool dipped = false;
  // The wait is sampled every frame, because its value after the event would not tell whether a
  // dip took place.
  const int frames = RunEvent(GimmickDT9_CreateReleaseEvent(&sys_), [&] { dipped |= w->fadeWait > 0; });
  EXPECT_GE(frames, 119);
  EXPECT_EQ(w->cues[0], 1u);
  EXPECT_EQ(w->cues[1], 0u) << "frame 131 is never reached";
  EXPECT_EQ(w->cues[2], 1u);
  EXPECT_EQ(w->cues[3], 0u);
  EXPECT_TRUE(dipped) << "the dip at frame 101";
  EXPECT_TRUE(Shown(field, 0));

  const VEC_Vec start{0x10000, 0, 0x10000}, end{0x50000, 0x20000, 0x10000};
  // With a single frame the counter is at its end at once, so the 0x40000 rise adds nothing and y
  // is exactly 0x20000.
  EXPECT_EQ(RunEvent(GimmickDT9_CreateThrowEvent(&sys_, &start, &end, 0x40000, 1)), 1);
  EXPECT_EQ(FieldExpObj_GetActorMatrixPtr(Set(field), 0, 1)->trans.y, end.y) << "one frame: at the end";
  EXPECT_TRUE(Shown(field, 1));
  GimmickDT9_PlayThrown(&sys_, &end);
  EXPECT_GE(RunEvent(GimmickDT9_CreateWaitFifthFrameEvent(&sys_)), 4);
  // Frames are fixed point with 12 fraction bits: 0x5000 is frame 5.
  EXPECT_GE(FieldExpObj_GetAnmFrame(Set(field), 0, 1, 0), 0x5000);
  // Any count passes here; only -1, an event that never ended, fails.
  EXPECT_GE(RunEvent(GimmickDT9_CreateWaitThrownDoneEvent(&sys_)), 0);
  EXPECT_TRUE(FieldExpObjAnm_IsPlaybackFinished(Anm(field, 1, 0)));
  Leave(field);
}

TEST_F(StoryModels, TheTownsModelPlaysOnceAndItsSavedWordShowsItAfterARebuild) {
  Field *field = EnterZone(kStezhoZone);
  u32 *saved = (u32 *)UserWords(32);
  EXPECT_FALSE(Shown(field, 0));
  EXPECT_FALSE(Anm(field, 0, 0)->bound);
  GimmickStezho_PlayModel(field);
  EXPECT_TRUE(Shown(field, 0));
  const int frames = RunEvent(GimmickStezho_CreateWaitEvent(&sys_));
  EXPECT_GE(frames, 119);
  EXPECT_FALSE(Shown(field, 0)) << "hidden once played";

  *saved = 1;
  // The word is set before the reload because the rebuild reads it, and `field` must take the new
  // pointer.
  field = Reload(field);
  EXPECT_TRUE(Shown(field, 0));
  EXPECT_TRUE(Anm(field, 0, 0)->bound && Anm(field, 0, 1)->bound);
  EXPECT_EQ(FieldExpObj_GetAnmFrame(Set(field), 0, 0, 0), 0) << "standing at its first frame";
  // A running animation would have left frame 0 by now, which tells standing from playing.
  Frames(3);
  EXPECT_EQ(FieldExpObj_GetAnmFrame(Set(field), 0, 0, 0), 0) << "until played";
  GimmickStezho_PlayModel(field);
  EXPECT_GE(RunEvent(GimmickStezho_CreateWaitEvent(&sys_)), 0);
  EXPECT_EQ(*saved, 0u) << "the word is cleared when the playback ends";
  Leave(field);
}

}  // namespace gimmick_dt9_test
