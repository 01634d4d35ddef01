// Clear weather, the sandstorm and the tints on the kit field's weather
// task, stage by stage with the field's fog stepped as its frame does.
#include <vector>

#include "m2/cl_act.h"
#include "m2/field_3d_bg.h"
#include "m2/field_fog.h"
#include "m2/field_light.h"
#include "m2/field_weather.h"
#include "m2/fieldmap.h"
#include "m2/weather_sandstorm.h"
#include "m2/weather_task.h"
#include "m2/weather_tint.h"

#include "weather_field_fixture.h"

namespace weather_clear_sand_tint_test {

using namespace QZ_NS;

class DryWeathers : public m2test::WeatherFieldTest {
 protected:
  void SetUp() override {
    WeatherFieldTest::SetUp();
    if (HasFatalFailure()) return;
    ctrl_ = field_->fogCtrl;
    ctrl_->loadRequested = 0;
    ctrl_->data = nullptr;
    ctrl_->staticLight = FOG_NONE;
  }
  // The weather's own descriptor, started on task 0 alone.
  void Start(u16 id, BOOL fadeIn, u32 mode = WEATHER_APPLY_OWN) { StartOnTask0(id, fadeIn, mode, TRUE); }
  // Frames until the task reaches the state (bounded); the frames taken.
  u32 StepUntil(u8 state, u32 limit = 400) {
    u32 n = 0;
    while (task_->state != state && n < limit) {
      Step();
      n++;
    }
    return n;
  }
  Field3DBGBillboard *Billboard0() const { return weather_->billboards[0]; }
  FieldFogCtrl *ctrl_ = nullptr;
  FieldFogData zoneFog_ = {0x7C00, 6};
};

TEST_F(DryWeathers, ClearWaitsForTheZonesFogThenFadesItsFogAndLightInAndOut) {
  const u16 mapLight = LightColour();
  ctrl_->loadRequested = 1;
  Start(FIELD_WEATHER_CLEAR, TRUE);
  Step(6);
  EXPECT_EQ(task_->state, WEATHER_STATE_INIT);  // the zone's fog data still coming
  ctrl_->loadRequested = 0;
  ctrl_->data = &zoneFog_;
  ctrl_->staticLight = 3;
  Step();
  ASSERT_EQ(task_->state, WEATHER_STATE_FADE_IN);
  EXPECT_TRUE(FieldFog_IsEnabled(fog_));
  EXPECT_EQ(fog_->depthShift, 6);
  EXPECT_EQ(fog_->offset, (u32)WEATHER_FOG_NONE);
  Step();
  EXPECT_EQ(fog_->anim.frames, 160);
  EXPECT_EQ(LightColour(), 8000);  // the static light, archive 81 member 3
  EXPECT_EQ(StepUntil(WEATHER_STATE_MAIN), 160u);
  EXPECT_EQ(fog_->offset, 0x7C00u);
  WeatherTask_RequestEnd(task_, TRUE, WEATHER_APPLY_OWN);
  Step();
  EXPECT_EQ(fog_->anim.frames, 80);
  StepUntil(WEATHER_STATE_IDLE);
  EXPECT_EQ(fog_->offset, (u32)WEATHER_FOG_NONE);
  EXPECT_FALSE(FieldFog_IsEnabled(fog_));
  EXPECT_EQ(LightColour(), mapLight);  // back to the map's own light
}

TEST_F(DryWeathers, ClearInAZoneWithoutFogOrLightPassesThroughEveryStage) {
  FieldFog_SetEnabled(fog_, FALSE);
  FieldFog_SetOffset(fog_, 0x1234);
  const u16 colour = LightColour();
  Start(FIELD_WEATHER_CLEAR, TRUE);
  EXPECT_LT(StepUntil(WEATHER_STATE_MAIN), 4u);
  WeatherTask_RequestEnd(task_, TRUE, WEATHER_APPLY_OWN);
  EXPECT_LT(StepUntil(WEATHER_STATE_IDLE), 6u);
  EXPECT_FALSE(FieldFog_IsEnabled(fog_));
  EXPECT_EQ(fog_->offset, 0x1234u);
  EXPECT_EQ(LightColour(), colour);
}

TEST_F(DryWeathers, TheSandstormBlowsInShowsItsLayerAndBlowsOut) {
  Start(FIELD_WEATHER_SANDSTORM_2, TRUE);  // the second id runs the same kind
  Step();                                  // load
  Step();                                  // init
  auto *w = (SandstormWork *)WeatherTask_GetWorkBuffer(task_);
  EXPECT_EQ(task_->soundId, SANDSTORM_SE);
  EXPECT_EQ(fog_->offset, (u32)WEATHER_FOG_CLEAR);
  Step();  // the first fade-in frame: a grain, and the fog and light change
  EXPECT_EQ(WeatherTask_GetParticleCount(task_), 1u);
  EXPECT_EQ(w->spawnPos, 1);
  EXPECT_EQ(fog_->anim.frames, 90);
  EXPECT_EQ(LightColour(), 6300);  // weather 3's light for both ids
  EXPECT_EQ(Billboard0()->texOffsetX, -12);
  EXPECT_FALSE(Billboard0()->visible);
  StepUntil(WEATHER_STATE_MAIN);
  EXPECT_TRUE(Billboard0()->visible);  // on the frame the fade-in ends
  EXPECT_GT(WeatherTask_GetParticleCount(task_), 1u);
  // Main: rows 3 (spawn 120-159) blow at -8: each timer spawn adds an extra grain.
  w->spawnPos = 119;
  task_->spawner.countdown = 1;
  task_->spawner.amount = 1;
  const s32 scroll = w->bgScroll;
  WeatherTask_Update(task_, FIELD_WEATHER_HEAP);
  EXPECT_EQ(w->windX, -8);
  EXPECT_EQ(w->spawnPos, 121);  // two spawns: the timer's and the extra
  EXPECT_EQ(w->bgScroll, (scroll + 6) % 256);
  // The fade-out hides the layer, stops the sound and ends with the last grain.
  WeatherTask_RequestEnd(task_, TRUE, WEATHER_APPLY_OWN);
  Step();
  EXPECT_FALSE(Billboard0()->visible);
  EXPECT_EQ(task_->soundState, WEATHER_SOUND_NONE);
  EXPECT_EQ(w->fogDelay, 31);
  StepUntil(WEATHER_STATE_EXIT);
  EXPECT_EQ(WeatherTask_GetParticleCount(task_), 0u);
  EXPECT_EQ(fog_->offset, (u32)WEATHER_FOG_CLEAR);
  Step();
  EXPECT_FALSE(FieldFog_IsEnabled(fog_));
}

TEST_F(DryWeathers, AGrainOfLife15Moves17TimesAndGoesOnThe18th) {
  Start(FIELD_WEATHER_SANDSTORM, FALSE);
  Step(2);  // load, init: no particles yet
  while (task_->head) WeatherTask_RemoveParticle(task_, task_->head);
  Sandstorm_AddGrains(task_, 1, FIELD_WEATHER_HEAP);
  WeatherParticle *p = task_->head;
  ASSERT_NE(p, nullptr);
  auto *g = (SandGrainWork *)WeatherTask_GetParticleWork(p);
  g->life = 15;
  g->xSpeed = -2;
  g->xAccel = -1;
  g->ySpeed = 3;
  WeatherTask_SetParticlePos(p, 100, 10);
  u32 moves = 0;
  s16 x = 100, y = 10;
  for (u32 frame = 1; frame <= 18 && p->prev; frame++) {
    SandGrain_Move(p);
    if (!p->prev) {
      EXPECT_EQ(frame, 18u);
      break;
    }
    moves++;
    WeatherTask_GetParticlePos(p, &x, &y);
  }
  EXPECT_EQ(moves, 17u);
  EXPECT_EQ(p->prev, nullptr);
  EXPECT_EQ(y, 10 + 17 * 3);
  // The x speed gains the acceleration after the moves at counters 0, 5, 10 and 15.
  EXPECT_EQ(x, 100 - 2 - 3 * 5 - 4 * 5 - 5 * 5 - 6);
}

// About one grain in a thousand is a big one falling half again as fast:
// in row 1 (y 2 a frame per size step) a normal grain falls 2, 4, 6 or 8,
// a big one 3, 6, 9 or 12.
TEST_F(DryWeathers, AboutOneGrainInAThousandFallsHalfAgainAsFast) {
  Start(FIELD_WEATHER_SANDSTORM, FALSE);
  Step(2);
  auto *w = (SandstormWork *)WeatherTask_GetWorkBuffer(task_);
  u32 big = 0;
  for (u32 i = 0; i < 20000; i++) {
    while (task_->head) WeatherTask_RemoveParticle(task_, task_->head);
    w->spawnPos = 40;
    Sandstorm_AddGrains(task_, 1, FIELD_WEATHER_HEAP);
    const s32 y = ((const SandGrainWork *)task_->head->work)->ySpeed;
    ASSERT_TRUE(y == 2 || y == 3 || y == 4 || y == 6 || y == 8 || y == 9 || y == 12) << y;
    big += y == 3 || y == 9 || y == 12;
  }
  EXPECT_GE(big, 5u);
  EXPECT_LE(big, 50u);
}

TEST_F(DryWeathers, TintsFadeTheirFogAndLightByCameraSetting) {
  struct Case {
    u16 id;
    u32 shift;
    s32 offset;
  } cases[] = {{9, 9, 0x7F78}, {10, 0, 0}, {14, 0, 0}};
  const s32 c = WeatherTask_GetCameraSettingId(task_);
  ASSERT_LT(c, 36);
  for (Case k : cases) {
    if (k.id != 9) {
      k.shift = 8 + (u32)c % 3;
      k.offset = 0x7F00 + c;
    }
    Start(k.id, TRUE);
    Step(2);
    EXPECT_EQ(fog_->offset, (u32)WEATHER_FOG_CLEAR) << k.id;
    EXPECT_EQ(fog_->depthShift, k.shift) << k.id;
    EXPECT_EQ(StepUntil(WEATHER_STATE_MAIN), 91u) << k.id;  // the fade's 90 and one to see it idle
    EXPECT_EQ(fog_->offset, (u32)k.offset) << k.id;
    EXPECT_EQ(LightColour(), 6000 + 100 * k.id) << k.id;
    EXPECT_EQ(task_->particleCount, 0u);
    WeatherTask_RequestEnd(task_, TRUE, WEATHER_APPLY_OWN);
    EXPECT_EQ(StepUntil(WEATHER_STATE_EXIT), 62u) << k.id;  // init fade-out, the 60 frames, one to see it idle
    EXPECT_EQ(fog_->offset, (u32)WEATHER_FOG_CLEAR) << k.id;
  }
  // Ending in a cross-fade's mode 0 waits for no fog.
  Start(11, FALSE);
  StepUntil(WEATHER_STATE_MAIN);
  EXPECT_EQ(fog_->offset, (u32)(0x7F00 + c));
  WeatherTask_RequestEnd(task_, TRUE, 0);
  EXPECT_EQ(StepUntil(WEATHER_STATE_EXIT), 3u);
}

} // namespace weather_clear_sand_tint_test
