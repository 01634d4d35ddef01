// The field's weather manager and tasks on the kit's zones: the saved
// weather started at map load, transitions in sequence and by cross-fade,
// requests queued while one runs, and a task's life-cycle through its
// stage functions (a recording descriptor).
#include <string>
#include <vector>

#include "kit_field_fixture.h"

#include "m2/cl_act.h"
#include "m2/field_fog.h"
#include "m2/field_weather.h"
#include "m2/field_seamless.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/ovl.h"

namespace field_weather_sys_test {

using namespace QZ_NS;

bool OverlayLoaded(s32 id) {
  const u32 region = QJL_OvlGetMemoryRegion(id);
  QJL_OvlSlot *list = QJL_OvlGetList(region);
  for (u32 i = 0; i < QJL_OvlGetListCount(region); i++)
    if (list[i].loaded && list[i].id == id) return true;
  return false;
}

u32 LiveActors(const WeatherTask *t) {
  u32 n = 0;
  for (const WeatherParticle &p : t->particles) n += p.actor != nullptr;
  return n;
}

// The stages a recording weather ran, in order, with the apply mode.
std::vector<std::string> gStages;
u32 gInitWaits = 0;  // frames Init answers "not done"

BOOL Rec(const char *name, u32 mode) {
  gStages.push_back(std::string(name) + ":" + std::to_string(mode));
  return TRUE;
}
BOOL Init(WeatherTask *, u32 mode, HeapID) {
  Rec("init", mode);
  if (gInitWaits == 0) return TRUE;
  gInitWaits--;
  return FALSE;
}
BOOL FadeIn(WeatherTask *, u32 mode, HeapID) { return Rec("fadeIn", mode); }
BOOL InitNoFade(WeatherTask *, u32 mode, HeapID) { return Rec("initNoFade", mode); }
BOOL Main(WeatherTask *, u32 mode, HeapID) { return Rec("main", mode); }
BOOL InitFadeOut(WeatherTask *, u32 mode, HeapID) { return Rec("initFadeOut", mode); }
BOOL FadeOut(WeatherTask *, u32 mode, HeapID) { return Rec("fadeOut", mode); }
BOOL Exit(WeatherTask *, u32 mode, HeapID) { return Rec("exit", mode); }

class FieldWeatherSys : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    gStages.clear();
    gInitWaits = 0;
  }
  void OpenWith(u16 zone) {
    Open(zone, 4, 4);
    weather_ = Field_GetWeatherSystem(field_);
    ASSERT_NE(weather_, nullptr);
  }
  // The weather, then the fog its fades wait for, as the field's frame runs them.
  void Frames(u32 n) {
    for (u32 i = 0; i < n; i++) {
      FieldWeather_Update(weather_, FIELD_WEATHER_HEAP);
      FieldFog_Update(field_->fog);
    }
  }
  // Frames until no transition runs (bounded: the slowest fade-out, the
  // specks', takes 220 frames).
  void Settle() {
    for (u32 i = 0; i < 600 && (weather_->transitionStep || weather_->queued != FIELD_WEATHER_NONE); i++) Frames(1);
    Frames(4);
  }
  FieldWeather *weather_ = nullptr;
};

// A game saved in the rain: the map load's start (at once, the spawn loop
// waiting for the load), then the zone change into zone 0 fades it out
// into that zone's clear weather through the field's own frames.
TEST_F(FieldWeatherSys, TheSavedWeatherStartsAtOnceAndAZoneChangeFadesItOut) {
  OpenWith(0);
  SetNowWeather(GSYS_GetGameData(&sys_), FIELD_WEATHER_RAIN);
  SetWeatherInit(weather_, GetNowWeather(GSYS_GetGameData(&sys_)), FIELD_WEATHER_HEAP);
  while (FieldWeather_IsTaskActive(weather_)) FieldWeather_Update(weather_, FIELD_WEATHER_HEAP);
  WeatherTask *t = weather_->tasks[0];
  EXPECT_EQ(FieldWeather_GetWeatherId(weather_), (u32)FIELD_WEATHER_RAIN);
  EXPECT_EQ(t->loadMode, 0);
  EXPECT_EQ(t->mode, WEATHER_APPLY_OWN);  // no fade-in
  EXPECT_TRUE(t->started);
  EXPECT_EQ(LiveActors(t), WEATHER_PARTICLES);
  for (const WeatherParticle &p : t->particles) EXPECT_FALSE(ClActor_IsVisible(p.actor));
  EXPECT_NE(t->work, nullptr);
  EXPECT_TRUE(OverlayLoaded((s32)weather_->overlay));
  EXPECT_EQ(weather_->tasks[1]->state, WEATHER_STATE_IDLE);
  // Walking on into zone 0 asks for its clear weather through the field's frames.
  Field_SwapWeather(field_, 0);
  ASSERT_EQ(GetNowWeather(GSYS_GetGameData(&sys_)), (u32)FIELD_WEATHER_CLEAR);
  ASSERT_EQ(weather_->next, FIELD_WEATHER_CLEAR);
  ASSERT_FALSE(Frame(0));
  EXPECT_GT(t->state, WEATHER_STATE_MAIN);  // ending: the stage-less kit rain fades out at once
  for (u32 i = 0; i < 16 && weather_->transitionStep; i++) ASSERT_FALSE(Frame(0));
  EXPECT_EQ(FieldWeather_GetWeatherId(weather_), (u32)FIELD_WEATHER_CLEAR);
  ASSERT_NE(t->desc, nullptr);
  EXPECT_EQ(t->desc->hasParticles, 0);  // the kit's clear weather
  EXPECT_EQ(LiveActors(t), 0u);
}

TEST_F(FieldWeatherSys, ASequentialTransitionEndsUnloadsLoadsAndStartsOverThreeLoadFrames) {
  OpenWith(0);
  SetWeatherInit(weather_, FIELD_WEATHER_RAIN, FIELD_WEATHER_HEAP);
  Frames(3);
  const u32 rainOverlay = weather_->overlay;
  EXPECT_TRUE(FieldWeather_RequestChange(weather_, FIELD_WEATHER_SANDSTORM));
  EXPECT_EQ(weather_->transitionMode, 0);
  Frames(1);  // step 1: the rain fades out
  EXPECT_EQ(weather_->tasks[0]->state, WEATHER_STATE_FADE_OUT);
  EXPECT_EQ(weather_->tasks[0]->mode, 1 << 4 | WEATHER_APPLY_OWN);
  Settle();
  EXPECT_FALSE(OverlayLoaded((s32)rainOverlay));
  EXPECT_TRUE(OverlayLoaded((s32)weather_->overlay));
  EXPECT_NE(weather_->overlay, rainOverlay);
  WeatherTask *t = weather_->tasks[0];
  EXPECT_EQ(FieldWeather_GetWeatherId(weather_), (u32)FIELD_WEATHER_SANDSTORM);
  EXPECT_EQ(t->loadMode, 1);
  EXPECT_EQ(t->mode >> 4, 1);  // faded in
  EXPECT_EQ(LiveActors(t), WEATHER_PARTICLES);
  EXPECT_EQ(weather_->next, FIELD_WEATHER_NONE);
}

TEST_F(FieldWeatherSys, OnlySnowPairsCrossFadeAndTheTasksSwap) {
  struct Case {
    u16 from, to;
    u16 mode;
  } cases[] = {{FIELD_WEATHER_FLAKE, FIELD_WEATHER_BLIZZARD, 1}, {FIELD_WEATHER_BLIZZARD, FIELD_WEATHER_FLUTTER, 1},
               {FIELD_WEATHER_FLAKE, FIELD_WEATHER_RAIN, 0},     {FIELD_WEATHER_RAIN, FIELD_WEATHER_FLAKE, 0},
               {FIELD_WEATHER_CLEAR, FIELD_WEATHER_FLUTTER, 0}};
  OpenWith(0);
  for (const Case &c : cases) {
    SetWeatherInit(weather_, c.from, FIELD_WEATHER_HEAP);
    Frames(2);
    WeatherTask *old = weather_->tasks[0], *spare = weather_->tasks[1];
    const u32 overlay = weather_->overlay;
    ASSERT_TRUE(FieldWeather_RequestChange(weather_, c.to));
    EXPECT_EQ(weather_->transitionMode, c.mode) << c.from << " to " << c.to;
    Frames(1);
    if (c.mode == 1) {
      // The new weather loads on the spare task while the old one ends.
      EXPECT_EQ(spare->desc != nullptr, true);
      EXPECT_EQ(spare->mode, 1 << 4 | WEATHER_APPLY_CROSSFADE);
      EXPECT_EQ(old->mode, 1 << 4 | WEATHER_APPLY_CROSSFADE);
    }
    Settle();
    EXPECT_EQ(FieldWeather_GetWeatherId(weather_), c.to);
    if (c.mode == 1) {
      EXPECT_EQ(weather_->tasks[0], spare);
      EXPECT_EQ(weather_->overlay, overlay);  // kept through a cross-fade
    } else {
      EXPECT_EQ(weather_->tasks[0], old);
    }
    EXPECT_EQ(weather_->tasks[1]->state, WEATHER_STATE_IDLE);
  }
}

TEST_F(FieldWeatherSys, RequestsDuringATransitionQueueAndOnlyTheLastRuns) {
  OpenWith(0);
  SetWeatherInit(weather_, FIELD_WEATHER_RAIN, FIELD_WEATHER_HEAP);
  Frames(2);
  // The same weather again does nothing, except clear, which always runs.
  EXPECT_FALSE(FieldWeather_RequestChange(weather_, FIELD_WEATHER_RAIN));
  EXPECT_EQ(weather_->transitionStep, 0);
  ASSERT_TRUE(FieldWeather_RequestChange(weather_, FIELD_WEATHER_SPECK));
  EXPECT_FALSE(FieldWeather_RequestChange(weather_, FIELD_WEATHER_THUNDERSTORM));
  EXPECT_FALSE(FieldWeather_RequestChange(weather_, FIELD_WEATHER_GUSTY_RAIN));
  EXPECT_EQ(weather_->queued, FIELD_WEATHER_GUSTY_RAIN);
  for (u32 i = 0; i < 600 && FieldWeather_GetWeatherId(weather_) != FIELD_WEATHER_SPECK; i++) Frames(1);
  ASSERT_EQ(FieldWeather_GetWeatherId(weather_), (u32)FIELD_WEATHER_SPECK);
  // The frame that ends the transition starts the queued one.
  EXPECT_EQ(weather_->next, FIELD_WEATHER_GUSTY_RAIN);
  EXPECT_EQ(weather_->queued, FIELD_WEATHER_NONE);
  Settle();
  EXPECT_EQ(FieldWeather_GetWeatherId(weather_), (u32)FIELD_WEATHER_GUSTY_RAIN);
  // Clear to clear runs a whole transition.
  SetWeatherInit(weather_, FIELD_WEATHER_CLEAR, FIELD_WEATHER_HEAP);
  EXPECT_TRUE(FieldWeather_RequestChange(weather_, FIELD_WEATHER_CLEAR));
}

TEST_F(FieldWeatherSys, NoFadeClearsTheSoundRouteUntilTheTransitionEnds) {
  OpenWith(0);
  SetWeatherInit(weather_, FIELD_WEATHER_RAIN, FIELD_WEATHER_HEAP);
  Frames(2);
  ASSERT_TRUE(FieldWeather_RequestChangeNoFade(weather_, FIELD_WEATHER_SPECK));
  EXPECT_EQ(weather_->soundViaField, 0u);
  // Asked again while it runs: queued, and the flag still cleared.
  EXPECT_FALSE(FieldWeather_RequestChangeNoFade(weather_, FIELD_WEATHER_SANDSTORM));
  for (u32 i = 0; i < 600 && FieldWeather_GetWeatherId(weather_) != FIELD_WEATHER_SPECK; i++) Frames(1);
  EXPECT_EQ(weather_->tasks[0]->soundViaField, 0u);  // plain sound effects
  EXPECT_EQ(weather_->soundViaField, 1u);
  Settle();
  EXPECT_EQ(FieldWeather_GetWeatherId(weather_), (u32)FIELD_WEATHER_SANDSTORM);
  EXPECT_EQ(weather_->tasks[0]->soundViaField, 1u);  // the queued one takes the normal route
}

TEST_F(FieldWeatherSys, AnIdPastTheTableIsClearAndNoneLeavesTheTaskIdle) {
  OpenWith(0);
  SetWeatherInit(weather_, 40, FIELD_WEATHER_HEAP);
  EXPECT_EQ(FieldWeather_GetWeatherId(weather_), (u32)FIELD_WEATHER_CLEAR);
  EXPECT_NE(weather_->tasks[0]->state, WEATHER_STATE_IDLE);
  SetWeatherInit(weather_, FIELD_WEATHER_NONE, FIELD_WEATHER_HEAP);
  EXPECT_EQ(FieldWeather_GetWeatherId(weather_), (u32)FIELD_WEATHER_NONE);
  EXPECT_EQ(weather_->tasks[0]->state, WEATHER_STATE_IDLE);
  EXPECT_EQ(weather_->overlay, 0xFFFFFFFFu);
  EXPECT_EQ(FieldWeather_GetWeatherId(nullptr), 0u);
  EXPECT_FALSE(FieldWeather_IsTaskActive(nullptr));
  FieldWeather_Draw(nullptr);
}

// A recording weather on the spare task: the stage order of each road
// through the life-cycle.
class WeatherTaskLife : public FieldWeatherSys {
 protected:
  void SetUp() override {
    FieldWeatherSys::SetUp();
    OpenWith(0);
    task_ = weather_->tasks[1];
    desc_ = {};
    desc_.workSize = 16;
    desc_.init = Init;
    desc_.fadeIn = FadeIn;
    desc_.initNoFade = InitNoFade;
    desc_.main = Main;
    desc_.initFadeOut = InitFadeOut;
    desc_.fadeOut = FadeOut;
    desc_.exit = Exit;
  }
  void Step(u32 n) {
    for (u32 i = 0; i < n; i++) WeatherTask_Update(task_, FIELD_WEATHER_HEAP);
  }
  WeatherTask *task_ = nullptr;
  WeatherDesc desc_;
};

TEST_F(WeatherTaskLife, EachRoadRunsItsStagesInOrder) {
  struct Case {
    const char *name;
    u32 loadMode;
    BOOL fadeIn;
    u32 framesBeforeEnd;
    BOOL fadeOut;
    std::vector<std::string> stages;
  } cases[] = {
      {"fade in, fade out", 1, TRUE, 7, TRUE,
       {"init:1", "fadeIn:1", "main:1", "main:1", "initFadeOut:1", "fadeOut:1", "exit:1"}},
      {"at once, no fade out", 0, FALSE, 4, FALSE, {"init:1", "initNoFade:1", "main:1", "exit:1"}},
      // Ended while loading: straight to exit, which is skipped because
      // nothing started.
      {"ended while loading", 1, TRUE, 1, TRUE, {}},
      // Ended during init: no fade-out, but exit runs.
      {"ended in init", 0, TRUE, 1, TRUE, {"exit:1"}},
  };
  for (const Case &c : cases) {
    gStages.clear();
    WeatherTask_Start(task_, &desc_, c.loadMode, c.fadeIn, WEATHER_APPLY_OWN, TRUE, FIELD_WEATHER_HEAP);
    Step(c.framesBeforeEnd);
    WeatherTask_RequestEnd(task_, c.fadeOut, WEATHER_APPLY_OWN);
    for (u32 i = 0; i < 8 && task_->state != WEATHER_STATE_IDLE; i++) Step(1);
    EXPECT_EQ(task_->state, WEATHER_STATE_IDLE) << c.name;
    EXPECT_EQ(gStages, c.stages) << c.name;
    EXPECT_EQ(task_->desc, nullptr) << c.name;
    EXPECT_EQ(task_->work, nullptr) << c.name;
  }
}

TEST_F(WeatherTaskLife, InitRepeatsUntilDoneAndASecondEndIsIgnored) {
  gInitWaits = 2;
  WeatherTask_Start(task_, &desc_, 0, TRUE, WEATHER_APPLY_CROSSFADE, TRUE, FIELD_WEATHER_HEAP);
  Step(4);  // load, then init three times
  EXPECT_EQ(gStages, (std::vector<std::string>{"init:2", "init:2", "init:2"}));
  EXPECT_EQ(task_->state, WEATHER_STATE_FADE_IN);
  Step(2);
  WeatherTask_RequestEnd(task_, TRUE, WEATHER_APPLY_OWN);
  EXPECT_EQ(task_->state, WEATHER_STATE_INIT_FADE_OUT);
  EXPECT_EQ(WeatherTask_GetPhase(task_), (u32)WEATHER_PHASE_ENDING);
  // Already ending: a request without fade must not cut to exit.
  WeatherTask_RequestEnd(task_, FALSE, WEATHER_APPLY_CROSSFADE);
  EXPECT_EQ(task_->state, WEATHER_STATE_INIT_FADE_OUT);
  EXPECT_EQ(task_->mode, 1 << 4 | WEATHER_APPLY_OWN);
}

TEST_F(WeatherTaskLife, AForcedEndRunsExitEvenBeforeInitAndFreesEverything) {
  const u32 before = QJL_HeapGetFreeSize(FIELD_WEATHER_HEAP);
  WeatherTask_Start(task_, &desc_, 1, TRUE, WEATHER_APPLY_OWN, TRUE, FIELD_WEATHER_HEAP);
  Step(3);  // resources, billboards, work: init has not run
  EXPECT_EQ(task_->started, 0);
  WeatherTask_ForceEnd(task_);
  EXPECT_EQ(gStages, (std::vector<std::string>{"exit:1"}));
  EXPECT_EQ(task_->state, WEATHER_STATE_IDLE);
  EXPECT_EQ(QJL_HeapGetFreeSize(FIELD_WEATHER_HEAP), before);
  // The pointers given at creation survive the reset.
  EXPECT_EQ(task_->billboards, weather_->billboards);
  EXPECT_EQ(task_->unit, weather_->unit);
  // An idle task: nothing to end.
  gStages.clear();
  WeatherTask_ForceEnd(task_);
  WeatherTask_RequestEnd(task_, TRUE, WEATHER_APPLY_OWN);
  EXPECT_TRUE(gStages.empty());
}

TEST_F(FieldWeatherSys, DeletingTheManagerGivesBackItsHeap) {
  OpenWith(0);
  const u32 before = QJL_HeapGetFreeSize(FIELD_WEATHER_HEAP);
  FieldWeather *w = FieldWeather_Create(field_->camera, field_->light, field_->fog, field_->fogCtrl,
                                        GSYS_GetGameData(&sys_)->fieldSound, 0, FIELD_WEATHER_HEAP);
  SetWeatherInit(w, FIELD_WEATHER_BLIZZARD, FIELD_WEATHER_HEAP);
  for (u32 i = 0; i < 4; i++) FieldWeather_Update(w, FIELD_WEATHER_HEAP);
  FieldWeather_RequestChange(w, FIELD_WEATHER_FLAKE);
  FieldWeather_Update(w, FIELD_WEATHER_HEAP);
  const u32 overlay = w->overlay;
  FieldWeather_Delete(w);
  EXPECT_EQ(QJL_HeapGetFreeSize(FIELD_WEATHER_HEAP), before);
  EXPECT_FALSE(OverlayLoaded((s32)overlay));
}

} // namespace field_weather_sys_test
