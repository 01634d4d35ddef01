// Gusty rain on the kit field: the wind cycle with its billboards, fog
// and sounds, the rumble's window, the spawns by phase and the three
// particle kinds' moves.
#include "m2/weather_gusty_rain.h"

#include <algorithm>
#include <vector>

#include "m2/cl_act.h"
#include "m2/field_3d_bg.h"
#include "m2/field_fog.h"
#include "m2/field_weather.h"
#include "m2/fieldmap.h"
#include "m2/weather_task.h"

#include "weather_field_fixture.h"

namespace weather_gusty_rain_test {

using namespace QZ_NS;

class GustyRain : public m2test::WeatherFieldTest {
 protected:
  void SetUp() override {
    WeatherFieldTest::SetUp();
    if (HasFatalFailure()) return;
    StartOnTask0(FIELD_WEATHER_GUSTY_RAIN, TRUE, WEATHER_APPLY_OWN, FALSE);
    Step(2);  // loaded and initialised
    w_ = (GustWork *)WeatherTask_GetWorkBuffer(task_);
    m2test::gSounds.clear();
  }
  Field3DBGBillboard *Bb(u32 i) const { return weather_->billboards[i]; }
  u32 Count(u16 sound) const { return (u32)std::count(m2test::gSounds.begin(), m2test::gSounds.end(), sound); }
  GustWork *w_ = nullptr;
};

TEST_F(GustyRain, TheFadeInsFirstLullIs120FramesAndItsRainStarts8FramesIn) {
  Step(1);  // the light
  Step(90);
  EXPECT_EQ(w_->phase, GUST_PHASE_LULL);
  EXPECT_EQ(w_->phaseLength, 120);
  EXPECT_TRUE(m2test::gSounds.empty());  // a silent lull
  Step(7);
  EXPECT_FALSE(Bb(0)->visible);
  Step();
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{GUST_RAIN_SE});
  EXPECT_TRUE(Bb(0)->visible);
  EXPECT_EQ(fog_->anim.frames, 10);
  u32 n = 0;
  for (; n < 100 && task_->state != WEATHER_STATE_MAIN; n++) Step();
  EXPECT_EQ(task_->state, WEATHER_STATE_MAIN);
  EXPECT_EQ(fog_->offset, 0x7F80u);
}

TEST_F(GustyRain, TheWindCycleRisesGustsFallsAndLullsAgain) {
  Gust_StartLull(task_, w_, WEATHER_APPLY_OWN, FALSE);
  EXPECT_GE(w_->phaseLength, 60);
  EXPECT_LT(w_->phaseLength, 460);
  w_->phaseLength = 40;
  m2test::gSounds.clear();
  // The lull: calm, then 8 frames of the edge wind, and a whoosh 24 frames before its end.
  std::vector<s16> windX;
  for (u32 i = 0; i < 40; i++) {
    Gust_Update(task_, w_, WEATHER_APPLY_OWN, FALSE);
    windX.push_back(w_->windX);
  }
  EXPECT_EQ(std::count(windX.begin(), windX.end() - 1, 160), 8);
  EXPECT_EQ(windX[30], 0);
  EXPECT_EQ(windX[31], 160);
  EXPECT_EQ(Count(GUST_WHOOSH_SE), 1u);
  EXPECT_EQ(w_->phase, GUST_PHASE_RISE);  // on the lull's last frame
  EXPECT_EQ(Count(GUST_GUST_SE), 1u);
  EXPECT_EQ(fog_->anim.frames, 10);
  // The rise: 16 frames at (160, 16), then the gust shows layer 1 and squeezes layer 0.
  for (u32 i = 0; i < 15; i++) Gust_Update(task_, w_, WEATHER_APPLY_OWN, FALSE);
  EXPECT_EQ(w_->phase, GUST_PHASE_RISE);
  EXPECT_EQ(w_->bg1Scale, 2048);
  Gust_Update(task_, w_, WEATHER_APPLY_OWN, FALSE);
  EXPECT_EQ(w_->phase, GUST_PHASE_GUST);
  EXPECT_TRUE(Bb(1)->visible);
  EXPECT_EQ(Bb(0)->scaleX, 2048);
  EXPECT_EQ(Bb(0)->scaleY, 6144);
  EXPECT_EQ(w_->windX, 200);  // the kit's first gust row
  // Through the gust's wind rows; its end hides layer 1 and restores layer 0.
  w_->phaseLength = 100;
  for (u32 i = 0; i < 36; i++) Gust_Update(task_, w_, WEATHER_APPLY_OWN, FALSE);
  EXPECT_EQ(w_->windX, 240);  // row 36 * 6 / 72 = 3
  EXPECT_EQ(w_->bg1Scale, 2048 + 256 * 2);
  for (u32 i = 36; i < 100; i++) Gust_Update(task_, w_, WEATHER_APPLY_OWN, FALSE);
  EXPECT_EQ(w_->phase, GUST_PHASE_FALL);
  EXPECT_FALSE(Bb(1)->visible);
  EXPECT_EQ(Bb(0)->scaleX, 4096);
  for (u32 i = 0; i < 16; i++) Gust_Update(task_, w_, WEATHER_APPLY_OWN, FALSE);
  EXPECT_EQ(w_->phase, GUST_PHASE_LULL);
  EXPECT_EQ(Count(GUST_RAIN_SE), 1u);
  // Fading out: the cycle runs on, but layer 1 stays hidden and no loop sound changes.
  m2test::gSounds.clear();
  w_->phaseCounter = 0;
  w_->phaseLength = 30;
  for (u32 i = 0; i < 30 + 16 + 1; i++) Gust_Update(task_, w_, WEATHER_APPLY_OWN, TRUE);
  EXPECT_EQ(w_->phase, GUST_PHASE_GUST);
  EXPECT_FALSE(Bb(1)->visible);
  EXPECT_EQ(Count(GUST_GUST_SE), 0u);
  EXPECT_EQ(Count(GUST_WHOOSH_SE), 1u);  // the whoosh follows the mode only
}

TEST_F(GustyRain, TheRumbleKeepsOutOfTheGustsLast74FramesAndModeZeroIsSilent) {
  struct Case {
    u32 mode;
    u16 length;
    u16 startAt;
    bool rumbles;
  } cases[] = {{WEATHER_APPLY_OWN, 200, 0, true},
               {WEATHER_APPLY_OWN, 200, 127, false},  // past 200 - 74 from its first frame
               {0, 200, 0, false}};  // with apply mode 0 it never rumbles
  for (const Case &c : cases) {
    w_->phase = GUST_PHASE_GUST;
    w_->phaseLength = c.length;
    w_->phaseCounter = c.startAt;
    w_->rumbleCounter = 0;
    w_->rumblePeriod = 50;
    m2test::gSounds.clear();
    for (u32 i = 0; i < 60; i++) Gust_Update(task_, w_, c.mode, FALSE);
    // A rumble on the 50th frame starts the count again: 10 by the 60th;
    // outside its window the count never moves.
    EXPECT_EQ(w_->rumbleCounter, c.rumbles ? 10 : 0) << c.mode << " " << c.startAt;
    if (c.mode == 0) {
      EXPECT_EQ(Count(GUST_WHOOSH_SE), 0u);
    }
  }
}

TEST_F(GustyRain, SpawnsFollowThePhaseAndHalfTheGustsAddNothing) {
  struct Case {
    u16 phase;
    u32 calls;
  } cases[] = {{GUST_PHASE_NONE, 0}, {GUST_PHASE_LULL, 200}, {GUST_PHASE_GUST, 200}, {GUST_PHASE_RISE, 200}};
  for (const Case &c : cases) {
    w_->phase = c.phase;
    u32 added = 0, kinds[3] = {0, 0, 0};
    for (u32 i = 0; i < 200; i++) {
      Clear();
      Gust_AddParticles(task_, 1, FIELD_WEATHER_HEAP);
      if (!task_->head) continue;
      added++;
      kinds[((GustParticleWork *)task_->head->work)->kind]++;
    }
    if (c.phase == GUST_PHASE_GUST) {
      EXPECT_GT(added, 60u);
      EXPECT_LT(added, 140u);
      EXPECT_EQ(kinds[1], 0u);  // no streaks in a gust
      EXPECT_GT(kinds[0] * kinds[2], 0u);
    } else {
      EXPECT_EQ(added, c.calls) << c.phase;
    }
    if (c.phase == GUST_PHASE_LULL) {
      EXPECT_EQ(kinds[1], 200u);
    }
    if (c.phase == GUST_PHASE_RISE) {
      EXPECT_EQ(kinds[0], 0u);
      EXPECT_GT(kinds[1], kinds[2]);
    }
  }
}

TEST_F(GustyRain, SlantDrivenAndStreakMoveByTheirOwnEighthPixels) {
  w_->phase = GUST_PHASE_LULL;
  Clear();
  Gust_AddParticles(task_, 1, FIELD_WEATHER_HEAP);
  WeatherParticle *p = task_->head;
  auto *g = (GustParticleWork *)WeatherTask_GetParticleWork(p);
  GustMotion &m = g->motion;
  // A slant drop keeps the last wind through a calm; a driven one its own sum.
  m = {80, 80, 16, 8, 0, 0};
  w_->windX = 160;
  w_->windY = 16;
  EXPECT_FALSE(GustSlant_Move(p, w_, &m, p->actor));
  EXPECT_EQ(m.x, 80 + 16 + 160);
  EXPECT_EQ(m.windX, 160);
  w_->windX = w_->windY = 0;
  GustSlant_Move(p, w_, &m, p->actor);
  EXPECT_EQ(m.x, 80 + 2 * (16 + 160));
  // The screen position is the eighth pixels' eighth, whatever shift the actor had.
  WeatherTask_ShiftParticles(task_, 5, 5);
  GustSlant_Move(p, w_, &m, p->actor);
  s16 x, y;
  WeatherTask_GetParticlePos(p, &x, &y);
  EXPECT_EQ(x, m.x / 8);
  EXPECT_EQ(y, m.y / 8);
  m = {80, 80, 80, 14, 100, 30};
  GustDriven_Move(p, w_, &m, p->actor);
  EXPECT_EQ(m.x, 180);
  w_->windX = 160;
  w_->windY = 16;
  GustDriven_Move(p, w_, &m, p->actor);
  EXPECT_EQ(m.x, 180 + 80 + 160);
  EXPECT_EQ(m.windY, 14 + 16);
  // A streak goes at y 160, the others at 192; all at x 256.
  m = {0, 159 * 8 - 258, 0, 258, 0, 0};
  w_->windX = w_->windY = 0;
  EXPECT_FALSE(GustStreak_Move(p, w_, &m, p->actor));
  EXPECT_TRUE(GustStreak_Move(p, w_, &m, p->actor));
  m = {0, 170 * 8, 0, 0, 0, 0};
  EXPECT_FALSE(GustSlant_Move(p, w_, &m, p->actor));
  m = {255 * 8, 0, 8, 0, 0, 0};
  EXPECT_FALSE(GustDriven_Move(p, w_, &m, p->actor));  // x 255
  EXPECT_TRUE(GustSlant_Move(p, w_, &m, p->actor));
  // The move removes what left the screen.
  GustParticle_Move(p);
  EXPECT_EQ(p->prev, nullptr);
}

} // namespace weather_gusty_rain_test
