// The field light over light files of the kit's writer: the state of a
// second, one clock step a frame with the time after the last state in
// state 0, colour and direction blends, the flush, flashes and weather
// files; then a continued game's field crossing a state's end.
#include <cstdlib>
#include <cstring>
#include <string>

#include "creature_test.h"
#include "m1_field_run.h"
#include "m1kit.h"
#include "romfix/kitfix.h"
#include "m1/field_fog.h"
#include "m1/field_light.h"
#include "m1/fieldmap.h"
#include "m1/g3d_camera.h"
#include "m1/play_time.h"

using namespace QZ_NS;

namespace m1_field_light_test {

constexpr u32 kArc = 61;

// Tests build a light through Make and drive it with Update, ChangeData or flashes, reading the
// result from light_->current or, after a flush, from fog_ and g3dLight_. In the kit's files a
// state is {slot, minute, base}. The tests rely on diffuse coming out as base + 4 and on light k
// as base + k, so base 10 gives 14, 10 and 12 for lights 0 and 2.
class FieldLightUnit : public m1test::CreatureTest {
 protected:
  // The light goes before the fog it was created over. Both can be null, since the blend test
  // makes neither.
  void TearDown() override {
    if (light_) FieldLight_Free(light_);
    if (fog_) FieldFog_Free(fog_);
    CreatureTest::TearDown();
  }
  // Member 0 of the area light archive holds `file`; a light over it at `second`.
  FieldLight *Make(const romfix::Bytes &file, u32 second) {
    // Member 1 stands in as the weather file: its single state of base 500 shows as diffuse 504.
    romfix::WriteFile(romfix::ArchivePath(kArc), romfix::Varc({file, m1kit::LightFile({{0, 0, 500}})}));
    fog_ = FieldFog_Create(0);
    return light_ = FieldLight_Create(0, second, 0, fog_, &g3dLight_, 0);
  }
  // The second at which a state with this slot and minute ends, in season 0, the season Make's
  // lights use.
  static u32 End(u32 slot, u32 minute) { return GetLightChangeHoursForSeasons(0, slot) * 3600 + minute * 60; }
  FieldLight *light_ = nullptr;
  FieldFog *fog_ = nullptr;
  QJL_G3DLight g3dLight_{};
};

TEST_F(FieldLightUnit, ASecondUsesTheStateWhoseSpanHoldsIt) {
  Make(m1kit::LightFile({{1, 0, 10}, {3, 0, 20}}), 0);
  // A state's span excludes its end second: at `first` state 1 already holds. From `second` to
  // midnight no state is left, so state 0 takes over again.
  const u32 first = End(1, 0), second = End(3, 0);
  ASSERT_LT(first, second);
  const struct {
    u32 second, index;
  } cases[] = {{0, 0}, {first - 1, 0}, {first, 1}, {second - 1, 1}, {second, 0}, {86399, 0}};
  for (const auto &c : cases) EXPECT_EQ(FieldLight_GetUsedEntryIndex(light_, c.second), c.index) << c.second;
  EXPECT_EQ(light_->current.diffuse, 14) << "the state of second 0";
}

TEST_F(FieldLightUnit, TheClockStepsOneStateAFrameAndTheTimeAfterTheLastStaysInState0) {
  Make(m1kit::LightFile({{1, 0, 10}, {2, 0, 20}, {3, 0, 30}}), 0);
  // The light already stands in state 0, which is also the state for this late second, so no step
  // and no blend may start.
  FieldLight_Update(light_, 86399);
  EXPECT_EQ(light_->currentIndex, 0u) << "after the last end: state 0";
  EXPECT_FALSE(FieldLightInterpolator_IsRunning(&light_->blend));
  // Half an hour past the end of state 1 the clock wants state 2. Starting from 0, that takes two
  // updates, through state 1.
  FieldLight_Update(light_, End(2, 30));
  EXPECT_EQ(light_->currentIndex, 1u) << "one step a frame";
  FieldLight_Update(light_, End(2, 30));
  EXPECT_EQ(light_->currentIndex, 2u);
  EXPECT_EQ(light_->blend.frameCount, 60u);
  // Counts the two updates above as well, so the total is 2 + 59 = 61.
  int frames = 2;
  while (FieldLightInterpolator_IsRunning(&light_->blend) && frames < 200) FieldLight_Update(light_, End(2, 30)), frames++;
  EXPECT_EQ(frames, 2 + 59) << "the second step restarted the blend: its frame 1 on that update, 60 on the 59th after";
  EXPECT_EQ(light_->current.diffuse, 34);
  EXPECT_EQ(light_->currentIndex, 2u);
}

TEST_F(FieldLightUnit, ASingleStateNeverSteps) {
  Make(m1kit::LightFile({{2, 0, 10}}), 0);
  // Both sides of the sole end are tried, since a step there could only lead back to the same
  // state.
  for (u32 s : {0u, End(2, 0) - 1, End(2, 0), 86399u}) {
    FieldLight_Update(light_, s);
    EXPECT_EQ(light_->currentIndex, 0u) << s;
    EXPECT_FALSE(FieldLightInterpolator_IsRunning(&light_->blend)) << s;
  }
}

TEST_F(FieldLightUnit, ColoursBlendTruncatingAndACountOf0IsTheEnd) {
  FieldLightColorInterpolator c;
  FieldLightColorInterpolator_Set(&c, 0x7FFF, 0);
  for (u32 n : {0u, 1u, 2u, 30u, 59u, 60u}) {
    // Each 5-bit channel falls from 31 to 0, with the division cut down: n = 1 gives 31 - 31/60 =
    // 31, n = 2 gives 31 - 62/60 = 30, and n = 59 gives 31 - 1829/60 = 1.
    const u32 ch = 31 - 31 * n / 60;
    EXPECT_EQ(FieldLightColorInterpolator_Calc(&c, n, 60), ch | ch << 5 | ch << 10) << n;
  }
  EXPECT_EQ(FieldLightColorInterpolator_Calc(&c, 0, 0), 0) << "a count of 0 gives the end value";
  FieldLightDirInterpolator d;
  // Unit vectors at right angles, with 4096 as 1.0. The end is checked within 8 to leave room for
  // fixed-point rounding.
  const VEC_Fx16 down = {0, -4096, 0}, side = {4096, 0, 0};
  FieldLightDirInterpolator_Set(&d, &down, &side);
  VEC_Fx16 out;
  FieldLightDirInterpolator_Calc(&d, 0, 4, &out);
  EXPECT_EQ(out.y, -4096);
  FieldLightDirInterpolator_Calc(&d, 4, 4, &out);
  EXPECT_NEAR(out.x, 4096, 8);
  EXPECT_NEAR(out.y, 0, 8);
  FieldLightDirInterpolator_Calc(&d, 0, 0, &out);
  EXPECT_NEAR(out.x, 4096, 8) << "over 0 frames: at the end";
}

TEST_F(FieldLightUnit, TheFlushWritesLightsOnlyWhenOnAndWhenChangedOrForced) {
  // The mask 0b0101 turns on lights 0 and 2 and leaves 1 and 3 off.
  Make(m1kit::LightFile({{4, 0, 10, 0b0101}}), 0);
  light_->current.fogColor = 0x1234;
  FieldLight_Flush(light_, FALSE);
  EXPECT_EQ(g3dLight_.lights[0].color, 10);
  EXPECT_EQ(g3dLight_.lights[0].direction.z, 4096) << "normalised on load";
  EXPECT_EQ(g3dLight_.lights[1].color, 0) << "a light that is off";
  EXPECT_EQ(g3dLight_.lights[1].direction.z, 0);
  EXPECT_EQ(g3dLight_.lights[2].color, 12);
  EXPECT_EQ(fog_->color, 0x1234) << "the fog takes the state's colour";
  // A marker written behind the light's back: it survives a flush that writes nothing and is lost
  // in one that does.
  g3dLight_.lights[0].color = 99;
  FieldLight_Flush(light_, FALSE);
  EXPECT_EQ(g3dLight_.lights[0].color, 99) << "nothing changed";
  FieldLight_Flush(light_, TRUE);
  EXPECT_EQ(g3dLight_.lights[0].color, 10) << "forced";
}

TEST_F(FieldLightUnit, AFlashBlendsToItsColourAndBackAndAOneWayOneStays) {
  Make(m1kit::LightFile({{4, 0, 10}}), 0);
  FieldLight_StartFlash(light_, 0x7FFF, 4, 2);
  EXPECT_TRUE(FieldLight_IsFlashRunning(light_));
  // The clock stays at second 0 with a single state, so only the flash can move the colour.
  for (int f = 0; f < 4; f++) FieldLight_Update(light_, 0);
  EXPECT_EQ(light_->current.diffuse, 0x7FFF) << "at the colour after its 4 frames";
  // The cap of 20 makes a flash that doesn't end fail the check below instead of hanging the test.
  int frames = 0;
  while (light_->mode == 1 && frames < 20) FieldLight_Update(light_, 0), frames++;
  EXPECT_FALSE(FieldLight_IsFlashRunning(light_));
  EXPECT_EQ(light_->current.diffuse, 14) << "back to the clock's state";
  FieldLight_StartFlashOneWay(light_, 0, 3);
  // Seven updates more than the blend's 3 frames, to show that the clock's state doesn't take the
  // colour back.
  for (int f = 0; f < 10; f++) FieldLight_Update(light_, 0);
  EXPECT_EQ(light_->mode, 0u);
  EXPECT_EQ(light_->current.diffuse, 0) << "stays at the colour";
}

TEST_F(FieldLightUnit, WeatherFilesBlendInAndALongFileReadsSixteenStates) {
  // Twenty one-state files end to end read as one file of twenty states. The sixteenth, i = 15,
  // has base 100 + 150 = 250 and so diffuse 254.
  romfix::Bytes many;
  for (u32 i = 0; i < 20; i++) {
    const romfix::Bytes one = m1kit::LightFile({{4, 0, 100 + 10 * i}});
    many.insert(many.end(), one.begin(), one.end());
  }
  Make(m1kit::LightFile({{4, 0, 10}}), 0);
  FieldLight_ChangeData(light_, kArc, 1, 0);
  EXPECT_FALSE(FieldLightInterpolator_IsRunning(&light_->blend)) << "0 frames: no blend";
  EXPECT_EQ(light_->current.diffuse, 14);
  FieldLight_ChangeData(light_, kArc, 1, 10);
  for (int f = 0; f < 10; f++) FieldLight_Update(light_, 0);
  EXPECT_EQ(light_->current.diffuse, 504);
  EXPECT_EQ(light_->lightId, 0) << "the area's light is kept";
  FieldLight_ChangeDataDefault(light_);
  EXPECT_EQ(light_->blend.frameCount, 60u);
  // The archive is rewritten under the live light, now with member 0 alone, so the load of member
  // 5 finds nothing.
  romfix::WriteFile(romfix::ArchivePath(kArc), romfix::Varc({many}));
  FieldLight_LoadData(light_, 0);
  EXPECT_EQ(light_->stateCount, 16u);
  EXPECT_EQ(light_->states[15].diffuse, 254);
  FieldLight_LoadData(light_, 5);
  EXPECT_EQ(light_->stateCount, 0u) << "no such member";
  // Nothing is checked after this: an update without any state just has to return.
  FieldLight_Update(light_, 0);
}

// The continued field under a pinned console clock: the clock moved to
// the end of the light's state steps it once, and the state blends in over
// 60 of the field's frames.
class FieldLightRun : public m1test::FieldRunTest {
 protected:
  void TearDown() override {
    unsetenv("QZPORT_BENCH_CLOCK");
    FieldRunTest::TearDown();
  }
};

TEST_F(FieldLightRun, AtAStatesEndTheFieldBlendsIntoTheNextOverItsFrames) {
  // Pinned before the game continues, so the light starts from a known hour.
  setenv("QZPORT_BENCH_CLOCK", "2027-03-10T05:00:00", 1);
  FieldLight *light = nullptr;
  u32 from = 0, blendFrames = 0, lastFrame = 0;
  bool started = false;
  ASSERT_TRUE(ContinueIntoTheField(
      [&](GSYS *gsys) {
        light = ((Field *)GSYS_GetField(gsys))->light;
        ASSERT_NE(light, nullptr);
        // With one state there would be no step to wait for.
        ASSERT_GT(light->stateCount, 1u);
        from = light->currentIndex;
        const u32 end = FieldLight_GetLightEndSecond(light->season, &light->states[from]);
        char clock[32];
        // The hour wraps at 24: an end of 36000 gives 10:00:00, one of 86400 gives 00:00:00 on the
        // same date.
        std::snprintf(clock, sizeof clock, "2027-03-10T%02u:%02u:%02u", end / 3600 % 24, end / 60 % 60, end % 60);
        setenv("QZPORT_BENCH_CLOCK", clock, 1);
      },
      0,
      [&] {
        if (!light) return false;
        // Latched, because the blend also stands still before the step; without it the run would
        // count as finished at once.
        started = started || FieldLightInterpolator_IsRunning(&light->blend);
        // Counts changes of the blend's frame, not calls, so a pass in which the field's light
        // doesn't advance adds nothing. It comes before the return so that the last frame is
        // counted too.
        if (started && light->blend.frame != lastFrame) blendFrames++, lastFrame = light->blend.frame;
        return started && !FieldLightInterpolator_IsRunning(&light->blend);
      }));
  ASSERT_TRUE(started);
  // The state after the last one is state 0.
  EXPECT_EQ(light->currentIndex, (from + 1) % light->stateCount);
  EXPECT_EQ(blendFrames, 60u);
  EXPECT_EQ(light->current.diffuse, light->states[light->currentIndex].diffuse) << "arrived";
}

}  // namespace m1_field_light_test
