// The weather kinds' tasks over a work record: rain from full strength and
// through its fades with its late sound, snow's four phases, the sparkles'
// band, the darkness's flash and circle growth, the dark fog's fades.
#include <gtest/gtest.h>

#include <cstring>

#include "host/asset.h"

#include "e/math_util.h"
#include "e/screen_fade.h"
#include "e/weather.h"
#include "ekit.h"
#include "weather_fixture.h"

using namespace QZ_NS;

namespace e_weather_kinds_test {

constexpr FX_fx32 PX = 4096;

class WeatherKinds : public etest::WeatherWorkTest {
 protected:
  // One frame: the kind's task, then the queue (the sound delay) and the
  // screen fade.
  void Frame(SysTaskFunc task) {
    task(nullptr, work_);
    SysTaskQueue_RunTasks(gSystem.mainQueue);
    HandleFadeUpdateFrame();
  }
  // Frames until the kind's state is `state`, at most `cap`; how many.
  s32 Until(SysTaskFunc task, u16 state, s32 cap) {
    for (s32 n = 1; n <= cap; n++) {
      Frame(task);
      if (work_->state == state) return n;
    }
    return -1;
  }
  static s32 Wrapped(s32 v, s32 high, s32 span) { return v > high ? v % span : v < -64 ? v + span : v; }
};

TEST_F(WeatherKinds, RainAtFullStrengthShowsAgedDropsAtOnce) {
  SetMTRNGSeed(77);
  const u32 r = MTRandom();
  SetMTRNGSeed(77);
  Kind(ov01_021EC94C, WEATHER_STATE_START_FULL);
  Frame(ov01_021EC94C);
  EXPECT_EQ(work_->state, WEATHER_STATE_RUNNING);
  EXPECT_GT(Live(), 10);
  EXPECT_LE(Live(), 20);
  // The first drop, made from the first number and moved one frame (two
  // steps) since.
  const s32 s = (s32)(r % 3);
  const s32 fall = 10 * s + (s32)(r % 20) + 10 + (s == 2 ? 10 : 0);
  const s32 side = -(s32)((r % 20) / 5) - 5 * s - 5 - (s == 2 ? 5 : 0);
  const WeatherObject &first = work_->objects[0];
  ASSERT_NE(first.owner, nullptr);
  EXPECT_EQ(first.data[2], fall);
  EXPECT_EQ(first.data[4], side);
  EXPECT_EQ(first.data[1], (s32)(r % 3) + 1);
  EXPECT_EQ(ShownFrame(0), s);
  EXPECT_EQ(sprites_[0].matrix.x, ((s32)(r % 270) + 15 * s + 2 * side) * PX);
  EXPECT_EQ(sprites_[0].matrix.y, Wrapped(160 + 2 * fall, 256, 256) * PX);
  // The fog stands at full strength with the rain's colour.
  EXPECT_TRUE(fs_.fog->enabled);
  EXPECT_EQ(fs_.fog->shift, 3);
  EXPECT_EQ(fs_.fog->offset, 29295);
  EXPECT_EQ(fs_.fog->color, 27482);
  for (s32 i = 1; i < 32; i++) EXPECT_EQ(fs_.fog->table[i], 4 * i);
  // The rain's sound starts 30 frames in.
  for (s32 n = 1; n < 29; n++) Frame(ov01_021EC94C);
  EXPECT_FALSE(work_->soundPlaying);
  Frame(ov01_021EC94C);
  EXPECT_TRUE(work_->soundPlaying);
  EXPECT_EQ(work_->soundId, WEATHER_SOUND_RAIN);
  EXPECT_EQ(work_->soundDelayTask, nullptr);
}

TEST_F(WeatherKinds, RainFadesInRunsAndFadesOutToItsFinish) {
  Kind(ov01_021EC94C, WEATHER_STATE_START_FADE_IN);
  Frame(ov01_021EC94C);
  EXPECT_EQ(work_->state, WEATHER_STATE_FADING_IN);
  EXPECT_TRUE(fs_.fog->enabled);
  EXPECT_EQ(fs_.fog->table[31], 0);
  // The fog's 127 steps outlast the spawner's ramp.
  EXPECT_EQ(Until(ov01_021EC94C, WEATHER_STATE_RUNNING, 400), 127);
  EXPECT_EQ(fs_.fog->table[31], 124);
  EXPECT_TRUE(work_->soundPlaying);
  work_->request = WEATHER_REQUEST_STOP;
  Frame(ov01_021EC94C);
  EXPECT_EQ(work_->state, WEATHER_STATE_FADING_OUT);
  EXPECT_FALSE(work_->soundPlaying);
  // It finishes once the fog has gone and the last drop is gone.
  EXPECT_GT(Until(ov01_021EC94C, WEATHER_STATE_FINISH, 400), 126);
  EXPECT_EQ(Live(), 0);
  // The far end's last ramp value stays until the fog goes off.
  EXPECT_EQ(fs_.fog->table[31], 4);
  Frame(ov01_021EC94C);
  EXPECT_FALSE(fs_.fog->enabled);
}

TEST_F(WeatherKinds, SnowTakesEachQuarterOfItsSpawnsFromItsTables) {
  Kind(WeatherKind_SnowTask, WEATHER_STATE_START_FULL);
  // The first frame makes 20 flakes at once (some aged away at once).
  Frame(WeatherKind_SnowTask);
  u32 spawns = 20, checked[4] = {};
  for (u32 i = 0; i < 20; i++) {
    if (!work_->objects[i].owner) continue;
    EXPECT_EQ(work_->objects[i].data[5], ekit::kSnowDriftPeriods[0]);
  }
  for (s32 n = 0; n < 3000 && spawns < 1000; n++) {
    bool freeBefore[WEATHER_OBJECTS];
    for (u32 i = 0; i < WEATHER_OBJECTS; i++) freeBefore[i] = work_->objects[i].owner == nullptr;
    Frame(WeatherKind_SnowTask);
    for (u32 i = 0; i < WEATHER_OBJECTS; i++) {
      const WeatherObject &o = work_->objects[i];
      if (!freeBefore[i] || !o.owner) continue;
      const u32 phase = (++spawns % 800) / 200;
      // Drift period, then the fall speed by the flake's size.
      ASSERT_EQ(o.data[5], ekit::kSnowDriftPeriods[phase]) << spawns;
      const s32 size = (o.data[1] - 4) / 15;
      if (o.data[0] < o.data[5]) {
        EXPECT_EQ(o.data[2], ekit::kSnowFallSpeeds[phase] * (size + 1)) << spawns;
      }
      checked[phase]++;
    }
  }
  for (u32 phase = 0; phase < 4; phase++) EXPECT_GT(checked[phase], 0u) << phase;
}

TEST_F(WeatherKinds, SparklesInTheirBandLastTwiceAsLong) {
  for (u32 seed = 1; seed <= 40; seed++) {
    SetMTRNGSeed(seed);
    const u32 lifetime = MTRandom() % 5 + 7, frame = MTRandom() % 20;
    const s32 x = (s32)(MTRandom() % 384) - 64, y = (s32)(MTRandom() % 256) - 8;
    const s32 f = x / 3, top = 50 - f, bottom = top + (s32)(MTRandom() % (u32)(206 - f));
    const bool inside = y >= top && y <= bottom;
    const u32 plain = MTRandom() % 4;
    SetMTRNGSeed(seed);
    WeatherObject_DeleteAll(&work_->list);
    Kind(WeatherKind_SparkleTask, WEATHER_STATE_START_FULL);
    Frame(WeatherKind_SparkleTask);
    const WeatherObject &first = work_->objects[0];
    ASSERT_NE(first.owner, nullptr) << seed;
    EXPECT_EQ(first.data[1], (s32)(inside ? lifetime * 2 : lifetime)) << seed;
    EXPECT_EQ(ShownFrame(0), (s32)(inside ? frame : plain)) << seed;
    EXPECT_EQ(sprites_[0].matrix.x, x * PX) << seed;
    EXPECT_EQ(sprites_[0].matrix.y, y * PX) << seed;
  }
}

TEST_F(WeatherKinds, DarknessFlashesTwiceThenGrowsItsCircleToFour) {
  struct Case {
    double divisor;
    s32 growthFrames;
  };
  // A divisor outside 24.0-25.0 counts as 24.0.
  for (const Case c : {Case{24.5, 29}, Case{30.0, 28}, Case{24.0, 28}}) {
    u32 size = 0;
    auto *divisor = static_cast<double *>(PORT_AssetTestFind("KXFE", "weather_kinds_sCircleGrowthDivisor", &size));
    ASSERT_NE(divisor, nullptr);
    *divisor = c.divisor;
    Kind(ov01_021ED710, WEATHER_STATE_START_FULL);
    Frame(ov01_021ED710);
    EXPECT_EQ(work_->state, WEATHER_STATE_RUNNING);
    EXPECT_TRUE(fs_.fog->enabled);
    EXPECT_EQ(fs_.fog->shift, 10);
    EXPECT_EQ(fs_.fog->color, 0);
    EXPECT_EQ(fs_.fog->table[0], 0xFF);
    work_->request = WEATHER_REQUEST_STOP;
    s32 fades = 0, afterFades = 0;
    bool wasFading = false;
    for (s32 n = 0; n < 300 && work_->state != WEATHER_STATE_FINISH; n++) {
      ov01_021ED710(nullptr, work_);
      const bool fading = !IsPaletteFadeFinished();
      if (fading && !wasFading) fades++;
      if (fades == 2 && !fading) afterFades++;
      HandleFadeUpdateFrame();
      wasFading = !IsPaletteFadeFinished();
    }
    EXPECT_EQ(work_->state, WEATHER_STATE_FINISH);
    EXPECT_EQ(fades, 2);
    // The frame that sees the second fade end, then the growth.
    EXPECT_EQ(afterFades, 1 + c.growthFrames) << c.divisor;
    Frame(ov01_021ED710);
    EXPECT_TRUE(fs_.fog->enabled);  // left on until the weather goes
  }
}

TEST_F(WeatherKinds, DarkFogFadesOver127FramesEachWay) {
  Kind(ov01_021EDA50, WEATHER_STATE_START_FADE_IN);
  Frame(ov01_021EDA50);
  EXPECT_EQ(fs_.fog->color, 1057);
  EXPECT_EQ(fs_.fog->shift, 1);
  EXPECT_EQ(Until(ov01_021EDA50, WEATHER_STATE_RUNNING, 400), 127);
  work_->request = WEATHER_REQUEST_STOP;
  Frame(ov01_021EDA50);
  EXPECT_EQ(Until(ov01_021EDA50, WEATHER_STATE_FINISH, 400), 127);
  Frame(ov01_021EDA50);
  EXPECT_FALSE(fs_.fog->enabled);
}

} // namespace e_weather_kinds_test
