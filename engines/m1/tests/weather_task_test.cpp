// The weather task's stage machine and toolkit over a weather without
// sprites: when Init comes, where end requests lead, how the spawner
// ramps, and the fog a crossfading weather leaves alone.
#include <algorithm>
#include <vector>

#include "m1_test.h"
#include "m1/bg_sys.h"
#include "m1/cl_act.h"
#include "m1/field_fog.h"
#include "kit_clact.h"
#include "m1kit.h"
#include "m1/field_weather.h"

using namespace QZ_NS;

namespace m1_weather_task_test {

// Runs a weather task frame by frame against callbacks that only count themselves, then checks the
// task's state, the counts and the fog. The callbacks and the emitter share one global record,
// cleared before each test and again by the tests that start several weathers in a row. Those
// tests bring the task back to its stopped state before the next start.
struct Calls {
  int init = 0, fadeIn = 0, main = 0, fadeOut = 0, exit = 0;
  std::vector<int> emitted;  // the frame of each emission
  int frame = 0;
};
Calls gCalls;

BOOL CountInit(WeatherTask *, u32, HeapID) { return ++gCalls.init > 0; }
BOOL CountFadeIn(WeatherTask *, u32, HeapID) { return ++gCalls.fadeIn > 0; }
BOOL CountMain(WeatherTask *, u32, HeapID) { return ++gCalls.main > 0; }
BOOL CountFadeOut(WeatherTask *, u32, HeapID) { return ++gCalls.fadeOut > 0; }
BOOL CountExit(WeatherTask *, u32, HeapID) { return ++gCalls.exit > 0; }
void Emit(WeatherTask *, s32, HeapID, u32) { gCalls.emitted.push_back(gCalls.frame); }

class WeatherTaskTest : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    gCalls = Calls{};
    desc_ = WeatherDesc{};
    desc_.workSize = 16;
    desc_.init = CountInit;
    desc_.fadeIn = CountFadeIn;
    desc_.main = CountMain;
    desc_.fadeOut = CountFadeOut;
    desc_.exit = CountExit;
    // The fog comes before the task, which keeps a pointer to it, and stays the fixture's to free
    // after the task is gone.
    fog_ = FieldFog_Create(0);
    task_ = WeatherTask_Create(nullptr, nullptr, nullptr, fog_, nullptr, nullptr, nullptr, 0, 0);
  }
  void TearDown() override {
    WeatherTask_Delete(task_);
    FieldFog_Free(fog_);
    M1Test::TearDown();
  }
  // Frames until the state is `state` (at most 20); -1 when never.
  int FramesTo(u8 state) {
    // Updating comes before looking, so a state the task already has counts only if it is still
    // there a frame later, and the answer is never 0.
    for (int n = 1; n <= 20; n++) {
      WeatherTask_Update(task_, 0);
      if (task_->state == state) return n;
    }
    return -1;
  }
  WeatherDesc desc_{};
  FieldFog *fog_ = nullptr;
  WeatherTask *task_ = nullptr;
};

TEST_F(WeatherTaskTest, InitComesAfterTwoFramesLoadingAtOnceAndFourInStages) {
  for (u32 loadMode : {0u, 1u}) {
    SCOPED_TRACE(loadMode);
    gCalls = Calls{};
    WeatherTask_Start(task_, &desc_, loadMode, TRUE, WEATHER_STAGE_ALONE, TRUE);
    EXPECT_EQ(WeatherTask_GetPhase(task_), WEATHER_PHASE_LOADING);
    // The limit of 10 turns an Init that never comes into a failed count instead of an endless
    // loop.
    int frame = 0;
    while (gCalls.init == 0 && frame < 10) WeatherTask_Update(task_, 0), frame++;
    EXPECT_EQ(frame, loadMode == 0 ? 2 : 4);
    ASSERT_NE(WeatherTask_GetWorkBuffer(task_), nullptr) << "the weather's work";
    EXPECT_EQ(task_->state, WTS_FADE_IN) << "with the fade flag";
    WeatherTask_ForceEnd(task_);
    EXPECT_EQ(gCalls.exit, 1) << "a forced end still exits";
    EXPECT_EQ(task_->state, WTS_NONE);
    EXPECT_EQ(task_->fog, fog_) << "the bindings outlive the weather";
  }
}

TEST_F(WeatherTaskTest, EndRequestsFadeOutOnlyFromAStartedWeatherAndAreIgnoredWhileEnding) {
  struct Case {
    const char *what;
    u8 runTo;  // the state the request comes in
    BOOL fade;
    u8 after;
  } cases[] = {
      {"before leaving Init", WTS_INIT, TRUE, WTS_EXIT},
      {"running, without fade", WTS_MAIN, FALSE, WTS_EXIT},
      {"running, with fade", WTS_MAIN, TRUE, WTS_INIT_FADE_OUT},
      {"already fading out", WTS_INIT_FADE_OUT, FALSE, WTS_INIT_FADE_OUT},
      {"already exiting", WTS_EXIT, TRUE, WTS_EXIT},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    gCalls = Calls{};
    WeatherTask_Start(task_, &desc_, 0, TRUE, WEATHER_STAGE_ALONE, TRUE);
    if (c.runTo == WTS_INIT) {
      // One frame enters the state. Init itself runs on the second, as the test above shows for
      // load mode 0, so the request arrives before it has been called.
      ASSERT_EQ(FramesTo(WTS_INIT), 1);
    } else {
      ASSERT_GT(FramesTo(WTS_MAIN), 0);
      // The ending ones: ended once already.
      if (c.runTo != WTS_MAIN) WeatherTask_RequestEnd(task_, c.runTo == WTS_INIT_FADE_OUT, WEATHER_STAGE_ALONE);
    }
    ASSERT_EQ(task_->state, c.runTo);
    const u8 before = task_->state;
    WeatherTask_RequestEnd(task_, c.fade, WEATHER_STAGE_ALONE);
    EXPECT_EQ(task_->state, c.after) << "from state " << (int)before;
    ASSERT_GT(FramesTo(WTS_NONE), 0) << "the weather ends";
    EXPECT_EQ(WeatherTask_GetPhase(task_), WEATHER_PHASE_STOPPED);
    EXPECT_EQ(gCalls.exit, 1);
    // What counts is the state reached, not the fade asked for: the first case asks for a fade and
    // gets none, the fourth asks for none and still finishes the one under way.
    EXPECT_EQ(gCalls.fadeOut, c.after == WTS_INIT_FADE_OUT ? 1 : 0);
  }
  WeatherTask_RequestEnd(task_, TRUE, WEATHER_STAGE_ALONE);
  EXPECT_EQ(task_->state, WTS_NONE) << "a stopped task stays stopped";
}

// From every 30 frames down by one a step to every 10, then steady; the
// answer turns 1 once the interval is at its target.
TEST_F(WeatherTaskTest, ASpawnerRampingItsIntervalEmitsEverySoManyFramesDownToItsTarget) {
  WeatherTask_SetupSpawner(task_, 2, 30, 2, 10, -1, 1, 0, Emit);
  std::vector<bool> answers;
  // The loop counter is the shared frame number that the emitter logs. 700 frames cover the ramp,
  // whose gaps of 30 down to 11 add up to 410, and 28 steady gaps of 10 after it.
  for (gCalls.frame = 0; gCalls.frame < 700; gCalls.frame++) answers.push_back(WeatherTask_StepSpawner(task_, 0));
  ASSERT_GE(gCalls.emitted.size(), 25u);
  EXPECT_EQ(gCalls.emitted[0], 0) << "the first emission at once";
  std::vector<int> gaps;
  for (size_t i = 1; i < gCalls.emitted.size(); i++) gaps.push_back(gCalls.emitted[i] - gCalls.emitted[i - 1]);
  for (int i = 0; i <= 20; i++) EXPECT_EQ(gaps[i], 30 - i) << i;
  for (size_t i = 21; i < gaps.size(); i++) EXPECT_EQ(gaps[i], 10) << i;
  // The gaps 30 to 12 put emission 19 at frame 399. It is still followed by a wait of 11, but the
  // interval has by then dropped to 10, so the answers are 0 up to frame 399 and 1 from frame 400,
  // before the next emission at 410.
  const int atTarget = gCalls.emitted[19] + 1;  // the step after the interval reached 10
  for (int f = 0; f < (int)answers.size(); f++) EXPECT_EQ(answers[f], f >= atTarget) << f;
}

TEST_F(WeatherTaskTest, ACrossfadingWeatherLeavesTheFogAndADepthChangeGoesOutThenBackIn) {
  WeatherTask_InitFog(task_, 3, 0x100, WEATHER_STAGE_BESIDE);
  EXPECT_EQ(fog_->enabled, 0) << "beside another weather: no fog of its own";
  WeatherTask_InitFog(task_, 3, 0x100, WEATHER_STAGE_ALONE);
  EXPECT_EQ(fog_->enabled, 1);
  EXPECT_EQ(fog_->depthShift, 3);
  EXPECT_EQ(fog_->alpha, 31);
  // For a weather standing alone both calls would act on the fog; beside another they must neither
  // switch it off nor start a move.
  WeatherTask_DisableFog(task_, WEATHER_STAGE_BESIDE);
  WeatherTask_ChangeFogOffset(task_, 0x400, 8, WEATHER_STAGE_BESIDE);
  EXPECT_EQ(fog_->enabled, 1);
  EXPECT_TRUE(WeatherTask_IsFogIdle(task_));

  // A new depth shift: out to the far offset over 20 frames at shift 3,
  // then in over 10 at shift 5.
  WeatherTask_ChangeFog(task_, 5, 0x200, 40, 2);
  EXPECT_FALSE(WeatherTask_IsFogIdle(task_));
  std::vector<s32> offsets;
  std::vector<u8> shifts;
  // In each frame the fog moves before the task is updated. Sixty frames are twice the 30 that the
  // two moves take, so a change that never settles fails below rather than hanging.
  for (int n = 0; n < 60 && !WeatherTask_IsFogIdle(task_); n++) {
    FieldFog_Update(fog_);
    WeatherTask_Update(task_, 0);
    offsets.push_back(fog_->offset);
    shifts.push_back(fog_->depthShift);
  }
  ASSERT_TRUE(WeatherTask_IsFogIdle(task_));
  for (int i = 0; i < 10 && i < (int)offsets.size(); i++) EXPECT_EQ(shifts[i], 3) << i;
  EXPECT_NE(std::find(offsets.begin(), offsets.end(), (s32)WEATHER_FOG_FAR), offsets.end()) << "out to the far offset";
  // Twelve more fog frames outlast the 10-frame way in, so the final offset is read at rest.
  for (int n = 0; n < 12; n++) FieldFog_Update(fog_);
  EXPECT_EQ(fog_->offset, 0x200);
  EXPECT_EQ(fog_->depthShift, 5);
  // Kind 1 goes straight there; another kind does nothing.
  WeatherTask_ChangeFog(task_, 5, 0x300, 4, 7);
  EXPECT_TRUE(WeatherTask_IsFogIdle(task_));
}


// Rain's sprites from the kit's 2D archive: 32 hidden actors made at the
// start, handed out in slot order, a 33rd refused, a freed slot reused.
TEST_F(WeatherTaskTest, RainHandsOutItsThirtyTwoParticlesAndWrapsThemOntoTheScreen) {
  {
    const auto banks = m1test::KitRecord<QJL_BGSysVRAMBanks>(m1kit::KitVramBanks());
    const auto sprites = m1test::KitRecord<ClActSysSetup>(m1kit::KitClActSetup());
    QJL_BGSysInitVRAM(0);
    QJL_BGSysSetVRAMBanks(&banks);
    ClActSys_Create(&sprites, &banks, 0);
    UseKitArchive(romfix::ArchivePath(m1kit::kBgArchive).c_str());
    KitArchivePaths();
  }
  ClActUnit *unit = ClActUnit_Create(WEATHER_SPRITE_UNIT_SIZE, WEATHER_SPRITE_UNIT_PRIORITY, 0);
  WeatherTask *rain = WeatherTask_Create(unit, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0);
  desc_.archive = m1kit::kBgArchive;
  desc_.hasSprites = 1;
  desc_.charFile = m1kit::kG2dChars;
  desc_.plttFile = m1kit::kG2dTwoPalettes;
  desc_.cellFile = m1kit::kSpriteCells;
  desc_.animFile = m1kit::kSpriteAnims;
  WeatherTask_Start(rain, &desc_, 1, FALSE, WEATHER_STAGE_ALONE, TRUE);
  for (int n = 0; n < 4; n++) WeatherTask_Update(rain, 0);
  ASSERT_TRUE(rain->spritesLoaded);
  std::vector<WeatherParticle *> got;
  for (int i = 0; i < 32; i++) got.push_back(WeatherTask_AddParticle(rain));
  for (int i = 0; i < 32; i++) ASSERT_EQ(got[i], &rain->particles[i]) << i;
  EXPECT_EQ(WeatherTask_AddParticle(rain), nullptr) << "a 33rd";
  EXPECT_EQ(WeatherTask_GetParticleCount(rain), 32);
  struct Case {
    // A position past the limits moves by one whole span, 320 across or 256 down: 330 becomes 10,
    // 300 becomes 44, and -70 becomes 250 or 186. The values 320, 256 and -64 still count as
    // inside and stay.
    s16 in[2], out[2];
  } cases[] = {{{330, 300}, {10, 44}}, {{-70, -70}, {250, 186}}, {{320, 256}, {320, 256}}, {{-64, -64}, {-64, -64}}};
  for (const Case &c : cases) {
    WeatherTask_SetParticlePosWrapped(got[0], c.in);
    s16 pos[2];
    WeatherTask_GetParticlePos(got[0], pos);
    EXPECT_EQ(pos[0], c.out[0]) << c.in[0];
    EXPECT_EQ(pos[1], c.out[1]) << c.in[1];
  }
  WeatherTask_RemoveParticle(got[0]);
  EXPECT_EQ(rain->first, got[1]) << "the next one leads";
  // Slot order and ring order part here: the search finds slot 0, the only free one, but the
  // particle joins the ring last, just before the first in the circle.
  EXPECT_EQ(WeatherTask_AddParticle(rain), got[0]) << "the freed slot";
  EXPECT_EQ(rain->first->prev, got[0]) << "at the ring's end";
  // Taken down in reverse order of making, the task before its unit and the unit before the actor
  // system. The fixture deletes only its own task.
  WeatherTask_Delete(rain);
  ClActUnit_Delete(unit);
  ClActSys_Delete();
}

}  // namespace m1_weather_task_test
