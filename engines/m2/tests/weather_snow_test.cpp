// The snow weathers on the kit field: flakes settling and melting, the
// blizzard's flakes and wind, fluttering flakes scattering, the specks'
// band, and a cross-fade from flakes to the blizzard.
#include <vector>

#include "m2/cl_act.h"
#include "m2/field_3d_bg.h"
#include "m2/field_fog.h"
#include "m2/field_light.h"
#include "m2/field_weather.h"
#include "m2/fieldmap.h"
#include "m2/rtc_cache.h"
#include "m2/weather_blizzard.h"
#include "m2/weather_flake.h"
#include "m2/weather_flutter.h"
#include "m2/weather_speck.h"
#include "m2/weather_task.h"

#include "weather_field_fixture.h"

namespace weather_snow_test {

using namespace QZ_NS;

class SnowWeathers : public m2test::WeatherFieldTest {
 protected:
  void Start(u16 id, BOOL fadeIn) {
    StartOnTask0(id, fadeIn, WEATHER_APPLY_OWN, FALSE);
    Step(2);  // loaded and initialised
  }
  static s16 Y(WeatherParticle *p) {
    s16 x, y;
    WeatherTask_GetParticlePos(p, &x, &y);
    return y;
  }
};

TEST_F(SnowWeathers, FlakesSettleInTheBottomBandAndLaterBatchesStartHigher) {
  Start(FIELD_WEATHER_FLAKE, TRUE);
  auto *w = (FlakeWork *)WeatherTask_GetWorkBuffer(task_);
  Clear();
  Flake_Add(task_, 1, FIELD_WEATHER_HEAP);
  WeatherParticle *p = task_->head;
  auto *f = (FlakeParticleWork *)WeatherTask_GetParticleWork(p);
  EXPECT_EQ(f->landed, &w->landed);
  EXPECT_GE(f->fallPeriod, 12);
  EXPECT_LE(f->fallPeriod, 19);
  // Dropping a pixel whenever the accumulator passes the period, into the band.
  WeatherTask_SetParticlePos(p, 100, 210);
  f->fallPeriod = 12;
  f->fallAcc = 13;
  Flake_Move(p);
  EXPECT_EQ(Y(p), 211);
  EXPECT_EQ(f->fallAcc, 1 + 8);
  EXPECT_EQ(w->landed, 0);
  f->fallAcc = 13;
  Flake_Move(p);  // 212: not inside yet
  ASSERT_NE(p->prev, nullptr);
  f->fallAcc = 13;
  Flake_Move(p);  // 213: settles
  EXPECT_EQ(p->prev, nullptr);
  EXPECT_EQ(w->landed, 1);
  // Now half of a batch of 20 (from its 10th) starts 32 higher; a spawn of one, all of it.
  Flake_Add(task_, 20, FIELD_WEATHER_HEAP);
  u32 i = 0;
  for (WeatherParticle *q = task_->head; i < 20; q = q->next, i++) {
    if (i < 10) {
      EXPECT_GE(Y(q), -27) << i;
      EXPECT_LE(Y(q), -8) << i;
    } else {
      EXPECT_GE(Y(q), -59) << i;
      EXPECT_LE(Y(q), -40) << i;
    }
  }
  Clear();
  Flake_Add(task_, 1, FIELD_WEATHER_HEAP);
  EXPECT_LE(Y(task_->head), -40);
}

TEST_F(SnowWeathers, FlakesMeltAfterTheFadeOutsFogAndGoFromTheFrameAfter) {
  Start(FIELD_WEATHER_FLAKE, FALSE);
  Step();  // init without fade: landed, pre-warmed
  auto *w = (FlakeWork *)WeatherTask_GetWorkBuffer(task_);
  EXPECT_EQ(w->landed, 1);
  ASSERT_GT(WeatherTask_GetParticleCount(task_), 0u);
  // Two flakes with known countdowns: 0 goes the frame after it notices, 3 four frames after.
  auto *a = (FlakeParticleWork *)task_->head->work;
  auto *b = (FlakeParticleWork *)task_->head->next->work;
  WeatherParticle *pa = task_->head, *pb = task_->head->next;
  a->meltCountdown = 0;
  b->meltCountdown = 3;
  w->melt = 1;
  Flake_Move(pa);
  Flake_Move(pb);
  EXPECT_EQ(a->meltState, 1);
  EXPECT_NE(pa->prev, nullptr);  // noticed: still there this frame
  Flake_Move(pa);
  EXPECT_EQ(pa->prev, nullptr);
  for (u32 k = 0; k < 3; k++) Flake_Move(pb);
  EXPECT_NE(pb->prev, nullptr);
  Flake_Move(pb);
  EXPECT_EQ(pb->prev, nullptr);
  // Through the stages: the melt flag comes only once the fog is back (16 + 90 frames).
  w->melt = 0;
  WeatherTask_RequestEnd(task_, TRUE, WEATHER_APPLY_OWN);
  u32 frames = 0, meltFrame = 0;
  for (; frames < 400 && task_->state != WEATHER_STATE_EXIT; frames++) {
    Step();
    if (w->melt && !meltFrame) meltFrame = frames + 1;
  }
  EXPECT_EQ(task_->state, WEATHER_STATE_EXIT);
  EXPECT_GT(meltFrame, 16u + 90u);
  EXPECT_EQ(fog_->offset, (u32)WEATHER_FOG_CLEAR);
  EXPECT_EQ(w->melt, 1);
  EXPECT_EQ(WeatherTask_GetParticleCount(task_), 0u);
}

TEST_F(SnowWeathers, ABlizzardFlakeOfLife9Moves11TimesAndTheWindAddsOne) {
  Start(FIELD_WEATHER_BLIZZARD, FALSE);
  Clear();
  auto *w = (BlizzardWork *)WeatherTask_GetWorkBuffer(task_);
  w->spawnPos = 255;  // the next spawn opens row 1, the kit's -8
  Blizzard_AddFlakes(task_, 1, FIELD_WEATHER_HEAP);
  EXPECT_EQ(w->spawnPos, 256);
  WeatherParticle *p = task_->head;
  auto *f = (BlizzardFlakeWork *)WeatherTask_GetParticleWork(p);
  EXPECT_EQ(f->xAccel, -8);
  EXPECT_EQ(f->xSpeed % 8, 0);
  f->life = 9;
  u32 moves = 0, frame = 0;
  while (p->prev && frame < 20) {
    frame++;
    BlizzardFlake_Move(p);
    if (p->prev) moves++;
  }
  EXPECT_EQ(moves, 11u);
  EXPECT_EQ(frame, 12u);
  // The spawn position wraps at 1024.
  w->spawnPos = 1023;
  Blizzard_AddFlakes(task_, 1, FIELD_WEATHER_HEAP);
  EXPECT_EQ(w->spawnPos, 0);
  // In the main stage a timer spawn in row 1 brings one flake more.
  Step();
  ASSERT_EQ(task_->state, WEATHER_STATE_MAIN);
  Clear();
  w->spawnPos = 300;
  task_->spawner.countdown = 1;
  task_->spawner.amount = 1;
  Step();
  EXPECT_EQ(w->spawnPos, 302);  // two spawns
  EXPECT_TRUE(weather_->billboards[0]->visible);
  EXPECT_EQ(weather_->billboards[0]->texOffsetX, -w->bgX);
}

TEST_F(SnowWeathers, AFlutteringFlakeHoldsStillTheFrameItScatters) {
  Start(FIELD_WEATHER_FLUTTER, TRUE);
  Clear();
  Flutter_AddFlakes(task_, 1, FIELD_WEATHER_HEAP);
  WeatherParticle *p = task_->head;
  auto *f = (FlutterFlakeWork *)WeatherTask_GetParticleWork(p);
  EXPECT_GE(f->fallTime, 1);
  EXPECT_LE(f->fallTime, 4);
  f->fallTime = 2;
  f->seed = 5;  // 5 % 4 * 2 + 8 = 10 frames of scattering
  WeatherTask_SetParticlePos(p, 50, 50);
  FlutterFlake_Move(p);
  FlutterFlake_Move(p);
  s16 x, y;
  WeatherTask_GetParticlePos(p, &x, &y);
  const s16 fallenX = x, fallenY = y;
  EXPECT_GT(fallenY, 50);
  FlutterFlake_Move(p);  // the switch: no move
  WeatherTask_GetParticlePos(p, &x, &y);
  EXPECT_EQ(x, fallenX);
  EXPECT_EQ(y, fallenY);
  EXPECT_EQ(f->state, 1);
  EXPECT_EQ(f->counter, 10);
  FlutterFlake_Move(p);  // counter 10, even: down by 2
  WeatherTask_GetParticlePos(p, &x, &y);
  EXPECT_EQ(x, fallenX + 2);
  EXPECT_EQ(y, fallenY + 2);
  FlutterFlake_Move(p);  // counter 9, odd: up by 2
  WeatherTask_GetParticlePos(p, &x, &y);
  EXPECT_EQ(y, fallenY);
  u32 n = 0;
  while (p->prev && n < 20) {
    FlutterFlake_Move(p);
    n++;
  }
  EXPECT_EQ(n, 10u);  // counters 8 down to 0, then -1 ends it, then removed
}

TEST_F(SnowWeathers, SpecksInTheBandLiveTwiceAsLong) {
  Start(FIELD_WEATHER_SPECK, TRUE);
  Clear();
  u32 doubled = 0, plain = 0;
  for (u32 round = 0; round < 20; round++) {
    Speck_Add(task_, 32, FIELD_WEATHER_HEAP);
    for (WeatherParticle &p : task_->particles) {
      if (!p.prev) continue;
      const auto *s = (const SpeckParticleWork *)p.work;
      if (s->life > 11)
        doubled++;
      else
        plain++;
      EXPECT_GE(s->life, 3);
      EXPECT_LE(s->life, 22);
    }
    Clear();
  }
  EXPECT_GT(doubled, 0u);
  EXPECT_GT(plain, 0u);
  // A speck steps by its periods and goes when its counter reaches its life;
  // a period of 0 (a negative draw) steps every frame.
  Speck_Add(task_, 1, FIELD_WEATHER_HEAP);
  WeatherParticle *p = task_->head;
  auto *s = (SpeckParticleWork *)WeatherTask_GetParticleWork(p);
  s->life = 6;
  s->xPeriod = 0;
  s->xStep = -1;
  s->yPeriod = 3;
  WeatherTask_SetParticlePos(p, 100, 100);
  for (u32 k = 0; k < 5; k++) Speck_Move(p);
  s16 x, y;
  WeatherTask_GetParticlePos(p, &x, &y);
  EXPECT_EQ(x, 95);
  EXPECT_EQ(y, 101);
  Speck_Move(p);
  EXPECT_EQ(p->prev, nullptr);
}

// Flakes to blizzard: the blizzard fades in on the spare task while the
// flakes fade out, neither touching what the other owns: the outgoing
// keeps the fog offset and the light, the incoming's fog change goes out
// and back in at its own depth shift.
TEST_F(SnowWeathers, ACrossFadeLeavesTheFogToTheIncomingWeather) {
  SetWeatherInit(weather_, FIELD_WEATHER_FLAKE, FIELD_WEATHER_HEAP);
  for (u32 i = 0; i < 3; i++) FieldWeather_Update(weather_, FIELD_WEATHER_HEAP);
  ASSERT_EQ(weather_->tasks[0]->state, WEATHER_STATE_MAIN);
  EXPECT_EQ(fog_->depthShift, 8);
  ASSERT_TRUE(FieldWeather_RequestChange(weather_, FIELD_WEATHER_BLIZZARD));
  WeatherTask *incoming = weather_->tasks[1];
  bool queued = false;
  std::vector<u32> shifts;
  for (u32 i = 0; i < 600 && weather_->transitionStep; i++) {
    FieldWeather_Update(weather_, FIELD_WEATHER_HEAP);
    FieldFog_Update(fog_);
    queued = queued || incoming->fogQueued;
    if (shifts.empty() || shifts.back() != fog_->depthShift) shifts.push_back(fog_->depthShift);
  }
  EXPECT_EQ(FieldWeather_GetWeatherId(weather_), (u32)FIELD_WEATHER_BLIZZARD);
  EXPECT_TRUE(queued);
  EXPECT_EQ(shifts, (std::vector<u32>{8, 4}));  // a jump, never a slide
  for (u32 i = 0; i < 200 && weather_->tasks[0]->state != WEATHER_STATE_MAIN; i++) {
    FieldWeather_Update(weather_, FIELD_WEATHER_HEAP);
    FieldFog_Update(fog_);
  }
  EXPECT_EQ(fog_->offset, 0x7B18u);
  EXPECT_TRUE(FieldFog_IsEnabled(fog_));  // the outgoing one's exit left it on
}

} // namespace weather_snow_test
