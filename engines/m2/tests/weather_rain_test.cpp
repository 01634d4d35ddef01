// Rain and the thunderstorm on the kit field's weather task: the drops'
// lives and splashes, the rain's stages with its sound and fog, the
// storm's scripted first clap, and its lightning.
#include "m2/weather_rain.h"

#include <algorithm>
#include <set>
#include <vector>

#include "m2/cl_act.h"
#include "m2/field_3d_bg.h"
#include "m2/field_fog.h"
#include "m2/field_light.h"
#include "m2/field_weather.h"
#include "m2/fieldmap.h"
#include "m2/rtc_cache.h"
#include "m2/weather_task.h"
#include "m2/weather_thunderstorm.h"

#include "weather_field_fixture.h"

namespace weather_rain_test {

using namespace QZ_NS;

class RainWeathers : public m2test::WeatherFieldTest {
 protected:
  void SetUp() override {
    WeatherFieldTest::SetUp();
    if (HasFatalFailure()) return;
    m2test::gSounds.clear();
  }
  // The weather's own descriptor on task 0, its sounds as plain effects.
  void Start(u16 id, BOOL fadeIn) { StartOnTask0(id, fadeIn, WEATHER_APPLY_OWN, FALSE); }
  // The light is stepped with the fog here.
  void Step(u32 n = 1) {
    for (u32 i = 0; i < n; i++) {
      WeatherTask_Update(task_, FIELD_WEATHER_HEAP);
      FieldFog_Update(fog_);
      FieldLight_Update(light_, RTC_ConvertDaySecondsCached());
    }
  }
  u32 StepUntil(u8 state, u32 limit = 600) {
    u32 n = 0;
    for (; task_->state != state && n < limit; n++) Step();
    return n;
  }
};

TEST_F(RainWeathers, ADropMovesByItsLifeThenSplashesOrVanishes) {
  struct Case {
    s32 life, roll;
    u32 moves, removedOnFrame;
  } cases[] = {{1, 6, 1, 2}, {2, 0, 2, 3}, {1, 7, 1, 7}, {2, 9, 2, 8}};
  Start(FIELD_WEATHER_RAIN, TRUE);
  Step(2);  // loaded, initialised: no drop yet
  for (const Case &c : cases) {
    while (task_->head) WeatherTask_RemoveParticle(task_, task_->head);
    Rain_AddDrops(task_, 1, FIELD_WEATHER_HEAP);
    WeatherParticle *p = task_->head;
    ASSERT_NE(p, nullptr);
    s16 x, y;
    WeatherTask_GetParticlePos(p, &x, &y);
    EXPECT_EQ(y, -96);  // every drop starts above the screen
    auto *d = (RainDropWork *)WeatherTask_GetParticleWork(p);
    d->life = c.life;
    d->splashRoll = c.roll;
    d->xSpeed = 4;
    d->ySpeed = 10;
    u32 frame = 0, moves = 0;
    s16 lastY = y;
    while (p->prev && frame < 20) {
      RainDrop_Move(p);
      frame++;
      WeatherTask_GetParticlePos(p, &x, &y);
      if (y != lastY) moves++;
      lastY = y;
    }
    EXPECT_EQ(moves, c.moves) << c.life << "/" << c.roll;
    EXPECT_EQ(frame, c.removedOnFrame) << c.life << "/" << c.roll;
    EXPECT_EQ(y, -96 + 10 * (s32)c.moves);
  }
}

TEST_F(RainWeathers, RainFadesInWithItsSoundRainsAndFadesOutToTheLastDrop) {
  Start(FIELD_WEATHER_RAIN, TRUE);
  Step(2);
  EXPECT_EQ(fog_->offset, (u32)WEATHER_FOG_CLEAR);
  EXPECT_TRUE(m2test::gSounds.empty());
  Step();  // the first fade-in frame: a drop, the fog and light change, the sound
  EXPECT_EQ(WeatherTask_GetParticleCount(task_), 1u);
  EXPECT_EQ(fog_->anim.frames, 90);
  EXPECT_EQ(LightColour(), 6200);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{RAIN_SE});
  StepUntil(WEATHER_STATE_MAIN);
  EXPECT_EQ(fog_->offset, 0x7F5Fu);
  // Main: two drops every frame (interval 0), up to the 32 slots.
  EXPECT_EQ(task_->spawner.amount, 2);
  EXPECT_EQ(task_->spawner.interval, 0);
  for (u32 i = 0; i < 30; i++) Step();
  EXPECT_GT(WeatherTask_GetParticleCount(task_), 2u);
  WeatherTask_RequestEnd(task_, TRUE, WEATHER_APPLY_OWN);
  Step();
  EXPECT_EQ(task_->soundState, WEATHER_SOUND_NONE);
  const u32 frames = StepUntil(WEATHER_STATE_EXIT);
  EXPECT_GE(frames, 50u);  // the fog's 50 frames at least
  EXPECT_EQ(WeatherTask_GetParticleCount(task_), 0u);
  EXPECT_EQ(fog_->offset, (u32)WEATHER_FOG_CLEAR);
  Step();
  EXPECT_FALSE(FieldFog_IsEnabled(fog_));
}

TEST_F(RainWeathers, RainStartedAtOnceIsAlreadyFull) {
  Start(FIELD_WEATHER_RAIN, FALSE);
  Step(3);  // load, init, init without fade
  ASSERT_EQ(task_->state, WEATHER_STATE_MAIN);
  EXPECT_GT(WeatherTask_GetParticleCount(task_), 0u);
  EXPECT_EQ(fog_->offset, 0x7F5Fu);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{RAIN_SE});
  // The pre-warm spread them down the screen: not all at the start line.
  std::set<s16> rows;
  for (WeatherParticle &p : task_->particles)
    if (p.prev) {
      s16 x, y;
      WeatherTask_GetParticlePos(&p, &x, &y);
      rows.insert(y);
    }
  EXPECT_GT(rows.size(), 1u);
}

TEST_F(RainWeathers, TheStormDarkensThenClapsAndFlashesBeforeItsRain) {
  Start(FIELD_WEATHER_THUNDERSTORM, TRUE);
  Step(2);
  auto *w = (ThunderWork *)WeatherTask_GetWorkBuffer(task_);
  EXPECT_EQ(w->lightning.mode, 2);
  EXPECT_LT(w->lightning.timer, 3);
  // Fade-in frame 1 fades to weather 6's light; 92 frames later the darkening.
  Step();
  EXPECT_EQ(LightColour(), 6600);
  Step(92);
  EXPECT_EQ(w->stage, 3);
  EXPECT_EQ(light_->flash.color, 0x28C6);
  EXPECT_EQ(light_->flash.backFrames, -1);
  // The 16-frame wait runs out on its 17th frame: the clap with the flash.
  Step(16);
  EXPECT_TRUE(m2test::gSounds.empty());
  Step();
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{THUNDER_BOLT_SE});
  EXPECT_EQ(light_->flash.color, 0x23DE);
  EXPECT_EQ(light_->flash.backFrames, 60);
  EXPECT_EQ(WeatherTask_GetParticleCount(task_), 0u);  // no rain before the last stage
  EXPECT_FALSE(weather_->billboards[0]->visible);
  u32 n = 0;
  for (; n < 200 && w->stage < 5; n++) Step();
  ASSERT_EQ(w->stage, 5);
  Step(48);
  EXPECT_TRUE(weather_->billboards[0]->visible);
  EXPECT_EQ(m2test::gSounds.back(), THUNDER_RAIN_SE);
  // Drops of the fade-in take the first speed scale: 10 tenths.
  ASSERT_NE(task_->head, nullptr);
  const auto *d = (const ThunderDropWork *)task_->head->work;
  EXPECT_EQ(d->xSpeed, d->ySpeed);
  EXPECT_GE(d->ySpeed, 14);
  EXPECT_LE(d->ySpeed, 15 + 3 * 14);
  StepUntil(WEATHER_STATE_MAIN);
  EXPECT_EQ(fog_->offset, 0x7F80u);
}

TEST_F(RainWeathers, AStormsLightningIsBoltsOrForksWithGapsOf80To179Frames) {
  Start(FIELD_WEATHER_THUNDERSTORM, FALSE);
  Step(3);
  ASSERT_EQ(task_->state, WEATHER_STATE_MAIN);
  auto *w = (ThunderWork *)WeatherTask_GetWorkBuffer(task_);
  Lightning &l = w->lightning;
  std::set<u16> kinds;
  u32 sequences = 0;
  u8 last = l.state;
  for (u32 f = 0; f < 20000 && sequences < 40; f++) {
    Step();
    if (last != 2 && l.state == 2) {
      kinds.insert(l.kind);
      sequences++;
      if (l.kind == 2) {
        EXPECT_GE(l.count, 2);
        EXPECT_LE(l.count, 3);
        EXPECT_EQ(l.flashes[l.count - 1].shade, 30);
        EXPECT_EQ(l.flashes[l.count - 1].outFrames, 50);  // the kit's 20 + shade
      }
    }
    if (last == 4 && l.state == 5) {
      const LightningFlash &e = l.flashes[l.index];
      EXPECT_EQ(light_->flash.color, (u16)(e.shade | e.shade << 5 | 0x2000));
      if (l.index + 1 == l.count) {
        EXPECT_GE(e.wait, 80);
        EXPECT_LE(e.wait, 179);
      }
    }
    last = l.state;
  }
  EXPECT_GE(sequences, 10u);
  EXPECT_EQ(kinds.count(0), 0u);  // never flickers in a storm
  EXPECT_EQ(kinds.count(1), 1u);
  EXPECT_EQ(kinds.count(2), 1u);
  // Thunder for each: the bolts' 1682, the forks' 1683 as well.
  EXPECT_GT(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), THUNDER_BOLT_SE), 5);
  EXPECT_GT(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), THUNDER_FLICKER_SE), 0);
  // The fade-out stops it; the exit clears the record.
  WeatherTask_RequestEnd(task_, TRUE, WEATHER_APPLY_OWN);
  StepUntil(WEATHER_STATE_EXIT);
  EXPECT_EQ(WeatherTask_GetParticleCount(task_), 0u);
  WeatherTask_Update(task_, FIELD_WEATHER_HEAP);
  EXPECT_EQ(l.state, 0);
  EXPECT_EQ(l.mode, 0);
}

TEST_F(RainWeathers, AStormDropFallsUntilTheBottomEdge) {
  Start(FIELD_WEATHER_THUNDERSTORM, TRUE);
  Step(2);
  Thunder_AddDrops(task_, 1, FIELD_WEATHER_HEAP);
  WeatherParticle *p = task_->head;
  ASSERT_NE(p, nullptr);
  auto *d = (ThunderDropWork *)WeatherTask_GetParticleWork(p);
  d->xSpeed = d->ySpeed = 30;
  WeatherTask_SetParticlePos(p, 0, 100);
  ThunderDrop_Move(p);  // 130
  ThunderDrop_Move(p);  // 160
  EXPECT_EQ(d->state, 0);
  ThunderDrop_Move(p);  // 190
  EXPECT_EQ(d->state, 0);
  ThunderDrop_Move(p);  // 220: past the edge, drawn there once more
  EXPECT_EQ(d->state, 1);
  EXPECT_NE(p->prev, nullptr);
  ThunderDrop_Move(p);
  EXPECT_EQ(p->prev, nullptr);
}

} // namespace weather_rain_test
