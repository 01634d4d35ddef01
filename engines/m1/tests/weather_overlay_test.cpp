// The snow and rain weathers on the kit's continued game: each comes in
// from weather 0 with its fade, falls as sprites with its sound, fog and
// billboards, and goes out again leaving the weather heap as it was; and
// the pieces a whole run can't pin down (the storm's lightning plans, a
// full particle ring, a descriptor whose work size is too small).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "m1/area_data.h"
#include "m1/bg_sys.h"
#include "m1/cl_act.h"
#include "m1/field_fog.h"
#include "m1/field_light.h"
#include "m1/field_weather.h"
#include "m1/fieldmap.h"
#include "m1/fieldmap_proc.h"
#include "m1/heap.h"
#include "m1/main.h"
#include "m1/weather_rain.h"
#include "m1/weather_snow.h"

#include "kit_clact.h"
#include "m1_field_run.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_weather_overlay_test {

constexpr u32 kSavedWeatherAt = 116;  // in the player block

class WeatherOverlayRun : public m1test::FieldRunTest {
 protected:
  struct Seen {
    u32 startFree = 0, endFree = 0;
    int mainAt = -1, endedAt = -1;
    s32 particlesAtEnd = -1;
    u16 loopSe = 0;
    bool board[2] = {false, false};
    int flashes = 0;  // frames of a light flash while the weather ran
    bool fogMoved = false;
  };
  // Weather 0 from the save; `id` asked for on the second frame, weather
  // 0 again 300 frames after `id` reached its main stage.
  static Seen Cycle(u32 id) {
    Seen s;
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    save[28][kSavedWeatherAt] = 0;
    int phase = 0;
    RunMainFrames(
        save, [](Field *) {},
        [&](Field *field, int n) {
          FieldWeather *w = field->weather;
          WeatherTask *t = w->tasks[0];
          if (phase == 0 && n == 1) {
            s.startFree = QJL_HeapGetFreeSize(FIELD_WEATHER_HEAP);
            FieldWeather_RequestChange(w, id);
            phase = 1;
          } else if (phase == 1 && w->current == id && t->state == WTS_MAIN) {
            s.mainAt = n;
            phase = 2;
          } else if (phase == 2 && n == s.mainAt + 300) {
            FieldWeather_RequestChange(w, 0);
            phase = 3;
          } else if (phase == 3 && w->current == 0 && t->state >= WTS_INIT) {
            s.endedAt = n;
            s.endFree = QJL_HeapGetFreeSize(FIELD_WEATHER_HEAP);
            s.particlesAtEnd = t->particleCount;
            phase = 4;
          }
        },
        [&](Field *field, int) {
          FieldWeather *w = field->weather;
          WeatherTask *t = w->tasks[0];
          if (phase < 1 || phase > 3 || w->current != id) return;
          if (t->seState == WEATHER_SE_PLAYING && !s.loopSe) s.loopSe = t->seId;
          for (int b = 0; b < 2; b++) s.board[b] |= t->billboardInUse[b] && w->billboards[b]->visible != 0;
          s.flashes += FieldLight_IsFlashRunning(field->light) != 0;
          s.fogMoved |= FieldFog_IsAnimationRunning(field->fog) != 0;
        },
        1150);
    return s;
  }
};

struct CycleCase {
  u32 id;
  u16 loopSe;
  bool board0, board1, flashes;
};
class WeatherOverlayCycle : public WeatherOverlayRun, public ::testing::WithParamInterface<CycleCase> {};

// The field has no cell actor system yet, so here the weathers fall
// without sprites; their particles are the task cases' below.
TEST_P(WeatherOverlayCycle, FadesInRunsAndGoesOutLeavingTheHeapWhole) {
  const CycleCase &c = GetParam();
  const Seen s = Cycle(c.id);
  ASSERT_GT(s.mainAt, 1) << "faded in";
  ASSERT_GT(s.endedAt, s.mainAt) << "faded out and ended";
  EXPECT_EQ(s.particlesAtEnd, 0);
  EXPECT_EQ(s.loopSe, c.loopSe) << "its looping sound";
  EXPECT_TRUE(s.fogMoved) << "its fog comes and goes";
  EXPECT_EQ(s.board[0], c.board0) << "rain never shows the kit's billboard it loads";
  EXPECT_EQ(s.board[1], c.board1);
  if (c.flashes) {
    EXPECT_GT(s.flashes, 0) << "the storm's lightning";
  }
  EXPECT_EQ(s.endFree, s.startFree) << "the weather heap back whole";
}

INSTANTIATE_TEST_SUITE_P(
    SnowAndRain, WeatherOverlayCycle,
    ::testing::Values(CycleCase{1, 0, false, false, false}, CycleCase{4, 1763, true, false, false},
                      CycleCase{5, 1764, false, false, false}, CycleCase{8, 0, false, false, false},
                      CycleCase{2, 1681, false, false, false}, CycleCase{6, 1680, true, false, true},
                      CycleCase{7, 1680, true, true, false}),
    [](const ::testing::TestParamInfo<CycleCase> &i) { return "Weather" + std::to_string(i.param.id); });

// Without its light file the storm's fade-in still ends: the light stays
// as it was, so its strike's flash runs out, and one line names the file.
TEST_F(WeatherOverlayRun, AStormWithoutItsLightFileStillFadesIn) {
  std::vector<romfix::Bytes> save = m1test::SavedGame();
  save[28][kSavedWeatherAt] = 0;
  int mainAt = -1;
  u32 states = 0;
  std::string said;
  RunMainFrames(
      save,
      [](Field *) {
        std::filesystem::remove(QJL_ArcSysGetResourcePath(WEATHER_LIGHT_ARCHIVE));
        ::testing::internal::CaptureStderr();
      },
      [&](Field *field, int n) {
        FieldWeather *w = field->weather;
        if (n == 1) FieldWeather_RequestChange(w, m1kit::kWeatherThunder);
        if (mainAt < 0 && w->current == m1kit::kWeatherThunder && w->tasks[0]->state == WTS_MAIN) {
          mainAt = n;
          states = field->light->stateCount;
        }
      },
      nullptr, 600);
  said = ::testing::internal::GetCapturedStderr();
  EXPECT_GT(mainAt, 1) << "the fade-in ended within the frames";
  EXPECT_GT(states, 0u) << "the area's light kept";
  const std::string line = "light file " + std::to_string(FieldLightStatus_GetWeatherLight(m1kit::kWeatherThunder)) +
                           " of archive " + std::to_string((u32)WEATHER_LIGHT_ARCHIVE) + " gives no light states";
  EXPECT_NE(said.find(line), std::string::npos) << said;
}

// ---- the pieces on their own

class WeatherOverlayTest : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    StartUp();
  }
  // The kit's sprites, and a unit for a weather's particles.
  static ClActUnit *SpriteUnit() {
    const auto banks = m1test::KitRecord<QJL_BGSysVRAMBanks>(m1kit::KitVramBanks());
    const auto sprites = m1test::KitRecord<ClActSysSetup>(m1kit::KitClActSetup());
    QJL_BGSysSetVRAMBanks(&banks);
    ClActSys_Create(&sprites, &banks, 0);
    UseKitArchive(romfix::ArchivePath(m1kit::kBgArchive).c_str());
    UseKitArchive(romfix::ArchivePath(m1kit::kG3dArchive).c_str());
    KitArchivePaths();
    return ClActUnit_Create(WEATHER_SPRITE_UNIT_SIZE, WEATHER_SPRITE_UNIT_PRIORITY, 0);
  }
  static void EndSprites(ClActUnit *unit) {
    ClActUnit_Delete(unit);
    ClActSys_Delete();
  }
};

// The thunderstorm's lightning never flickers; a bolt rests a third of its
// 240-539 frames; a forked sequence runs its small flashes at most 3 frames
// apart and ends on the long shade-30 flash with the near thunder.
TEST_F(WeatherOverlayTest, TheStormsLightningPlansBoltsAndForkedSequencesOnly) {
  WeatherTask *t = WeatherTask_Create(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0);
  Lightning l;
  Lightning_Init(&l, 2);
  EXPECT_LE(l.wait, 2);
  int bolts = 0, forked = 0;
  for (int n = 0; n < 200000 && (bolts < 20 || forked < 20); n++) {
    const u8 was = l.state;
    Lightning_Update(&l, t);
    if (was != 4 || l.state != 5) continue;
    ASSERT_NE(l.kind, LIGHTNING_FLICKERS);
    ASSERT_LT(l.current, l.count);
    const LightningFlash &f = l.flashes[l.current];
    const bool last = l.current + 1 == l.count;
    if (l.kind == LIGHTNING_BOLT) {
      bolts++;
      EXPECT_EQ(l.count, 1);
      EXPECT_GE(f.wait, 80);
      EXPECT_LE(f.wait, 179);
      EXPECT_GE(f.shade, 24);
      EXPECT_LE(f.shade, 26);
      EXPECT_EQ(l.soundId, 1682);
      EXPECT_EQ(l.soundDelay, 13);
    } else if (last) {
      forked++;
      EXPECT_GE(l.count, 2);
      EXPECT_LE(l.count, 3);
      EXPECT_EQ(f.shade, 30);
      EXPECT_EQ(f.back, m1kit::KitFlashLength(30));
      EXPECT_EQ(l.soundId, 1682);
      EXPECT_GE(f.wait, 80);
    } else {
      EXPECT_LE(f.wait, 3);
      EXPECT_EQ(f.back, 8);
      EXPECT_EQ(l.soundId, 1683);
    }
  }
  EXPECT_GE(bolts, 20);
  EXPECT_GE(forked, 20);
  EXPECT_EQ(Lightning_GetShade(20), 20 | 20 << 5 | 8 << 10);
  Lightning_Exit(&l);
  EXPECT_EQ(l.state, 0);
  WeatherTask_Delete(t);
}

// Game data sets the work size: one too small for a weather's fields is
// never written, and its every stage is done.
TEST_F(WeatherOverlayTest, AWorkBufferTooSmallForTheWeatherIsNeverWritten) {
  for (u32 id : {1u, 2u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(id);
    WeatherDesc d = WEATHER_DESCRIPTORS[id];
    d.hasSprites = 0;
    d.billboardCount = 0;
    d.workSize = 2;
    WeatherTask *t = WeatherTask_Create(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0);
    WeatherTask_Start(t, &d, 0, TRUE, WEATHER_STAGE_ALONE, TRUE);
    for (int n = 0; n < 4; n++) WeatherTask_Update(t, 0);
    EXPECT_EQ(t->state, WTS_MAIN) << "Init and FadeIn done at once";
    const u8 *work = (const u8 *)t->work;
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work[0] | work[1], 0);
    WeatherTask_RequestEnd(t, TRUE, WEATHER_STAGE_ALONE);
    for (int n = 0; n < 4; n++) WeatherTask_Update(t, 0);
    EXPECT_EQ(t->state, WTS_NONE);
    WeatherTask_Delete(t);
  }
}

// A weather over the kit's sprites on its own task: started without a
// fade its screen is full at once (gusty rain's gusts have not started, so
// none; the blizzard's short-lived flakes partly melt while prewarming), the ring of 32 is never overrun while it runs,
// and a fade-out clears every particle.
TEST_F(WeatherOverlayTest, EachWeatherFillsItsScreenAtOnceNeverOverrunsTheRingAndClearsIt) {
  ClActUnit *unit = SpriteUnit();
  struct Case {
    u32 id;
    s32 atOnce;
  } cases[] = {{1, 20}, {2, 20}, {4, -1}, {5, 20}, {6, 20}, {7, 0}, {8, 20}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    WeatherDesc d = WEATHER_DESCRIPTORS[c.id];
    d.billboardCount = 0;
    WeatherTask *t = WeatherTask_Create(unit, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0);
    WeatherTask_Start(t, &d, 0, FALSE, WEATHER_STAGE_ALONE, TRUE);
    int n = 0;
    while (t->state != WTS_MAIN && n++ < 10) WeatherTask_Update(t, 0);
    ASSERT_EQ(t->state, WTS_MAIN);
    ASSERT_TRUE(t->spritesLoaded);
    if (c.atOnce < 0) {
      EXPECT_GE(t->particleCount, 10);
      EXPECT_LT(t->particleCount, 20);
    } else {
      EXPECT_EQ(t->particleCount, c.atOnce);
    }
    s32 most = 0;
    for (n = 0; n < 600; n++) {
      WeatherTask_Update(t, 0);
      most = std::max(most, t->particleCount);
      ASSERT_LE(t->particleCount, (s32)WEATHER_PARTICLE_MAX);
    }
    EXPECT_GT(most, 3) << "it keeps falling";
    WeatherTask_RequestEnd(t, TRUE, WEATHER_STAGE_ALONE);
    for (n = 0; n < 3000 && t->state != WTS_NONE; n++) WeatherTask_Update(t, 0);
    EXPECT_EQ(t->state, WTS_NONE) << "faded out";
    EXPECT_EQ(t->particleCount, 0);
    WeatherTask_Delete(t);
  }
  EndSprites(unit);
}

// A flake's last frames: one already dying with a countdown of 0 or
// below goes at once; a stopped weather's flake starts dying and still
// moves; one reaching the bottom band asks for a refill and goes.
TEST_F(WeatherOverlayTest, AFlakeDiesOnItsCountdownAndTheBottomBandAsksForARefill) {
  ClActUnit *unit = SpriteUnit();
  WeatherDesc d = WEATHER_DESCRIPTORS[1];
  d.billboardCount = 0;
  WeatherTask *t = WeatherTask_Create(unit, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0);
  WeatherTask_Start(t, &d, 0, TRUE, WEATHER_STAGE_ALONE, TRUE);
  for (int n = 0; n < 2; n++) WeatherTask_Update(t, 0);
  auto *w = (FlakeWork *)t->work;
  ASSERT_NE(w, nullptr);
  struct Case {
    const char *what;
    s32 dying, countdown, stop;
    s16 y;
    bool gone, refill, dyingAfter;
  } cases[] = {
      {"dying at 0", 1, 0, 0, 50, true, false, true},   {"dying below 0", 1, -20, 0, 50, true, false, true},
      {"stopped", 0, 5, 1, 50, false, false, true},     {"falling", 0, 5, 0, 50, false, false, false},
      {"bottom band", 0, 5, 0, 213, true, true, false}, {"above the band", 0, 5, 0, 212, false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    w->refill = 0;
    w->stop = c.stop;
    Flake_Add(t, 1, 0, 0);
    ASSERT_EQ(t->particleCount, 1);
    WeatherParticle *p = t->first;
    auto *f = (FlakeParticle *)WeatherTask_GetParticleWork(p);
    f->dying = c.dying;
    f->countdown = c.countdown;
    f->swayIndex = 1;
    f->fallAcc = f->fallPeriod + 1;  // falls a pixel this frame
    const s16 at[2] = {100, (s16)(c.y - 1)};
    WeatherTask_SetParticlePos(p, at);
    Flake_Move(p);
    EXPECT_EQ(t->particleCount == 0, c.gone);
    EXPECT_EQ(w->refill != 0, c.refill);
    if (!c.gone) {
      EXPECT_EQ(f->dying != 0, c.dyingAfter);
      s16 pos[2];
      WeatherTask_GetParticlePos(p, pos);
      EXPECT_EQ(pos[1], c.y) << "fell a pixel";
      EXPECT_EQ(pos[0], 100 + FLAKE_SWAY_TABLE[1]);
      EXPECT_EQ(f->swayIndex, 2);
      WeatherTask_RemoveParticle(p);
    }
  }
  WeatherTask_Delete(t);
  EndSprites(unit);
}

}  // namespace m1_weather_overlay_test
