// The weather kinds' shared means: particles that wrap round the screen,
// the pool of 64, the spawner's ramp, pre-spawning, the fog fader, the
// interpolator and the looping sound's delay.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "g3d/g3d_glb.h"

#include "e/camera.h"
#include "e/field_map.h"
#include "e/math_util.h"
#include "e/fog.h"
#include "e/heap.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/weather.h"
#include "e_test.h"
#include "weather_fixture.h"

using namespace QZ_NS;

namespace e_weather_draw_test {

constexpr FX_fx32 PX = 4096;

using WeatherObjects = etest::WeatherWorkTest;

// Makes `count` particles of 8 bytes, stopping at the first that can't be.
u32 sSpawned = 0;
void Spawn(WeatherWork *work, s32 count) {
  for (s32 i = 0; i < count; i++) {
    if (!ov01_021EC1F4(work, 8)) return;
    sSpawned++;
  }
}

TEST_F(WeatherObjects, PositionsWrapRoundTheScreen) {
  struct Case {
    s32 x, y, wantX, wantY;
  };
  const Case cases[] = {
      {320, 0, 1, 0},      {-65, 0, 254, 0},   {319, 256, 319, 256}, {-64, -64, -64, -64},
      {700, 257, 62, 1},   {100, -65, 100, 191}, {0, 600, 0, 88},
  };
  for (const Case &c : cases) {
    const VEC_Vec p = {c.x * PX, c.y * PX, 0};
    WeatherDraw_SetSpriteMatrix(&sprites_[0], &p);
    EXPECT_EQ(sprites_[0].matrix.x, c.wantX * PX) << c.x;
    EXPECT_EQ(sprites_[0].matrix.y, c.wantY * PX) << c.y;
  }
}

TEST_F(WeatherObjects, SixtyFourLiveThenASpawnStopsAtTheFirstFailure) {
  sSpawned = 0;
  Spawn(work_, 70);
  EXPECT_EQ(sSpawned, 64u);
  EXPECT_EQ(Live(), 64);
  for (const Sprite &s : sprites_) EXPECT_TRUE(s.drawFlag);
  // Live objects run from the head in the order they were made.
  EXPECT_EQ(work_->list.next, &work_->objects[0]);
  EXPECT_EQ(work_->list.prev, &work_->objects[63]);
  // An update may delete its own object; the walk goes on past it.
  ov01_021EC2E4(&work_->list, [](WeatherObject *o) {
    if ((o - work_->objects) % 2 == 0) WeatherObject_Delete(o);
  });
  EXPECT_EQ(Live(), 32);
  EXPECT_FALSE(sprites_[0].drawFlag);
  EXPECT_EQ(work_->objects[0].owner, nullptr);
  EXPECT_EQ(work_->objects[0].data, nullptr);
  EXPECT_EQ(work_->objects[0].sprite, &sprites_[0]);  // the sprite stays the object's
  // A freed object is the first taken again, at the tail.
  ASSERT_EQ(ov01_021EC1F4(work_, 8), &work_->objects[0]);
  EXPECT_EQ(work_->list.prev, &work_->objects[0]);
  WeatherObject_DeleteAll(&work_->list);
  EXPECT_EQ(Live(), 0);
}

TEST_F(WeatherObjects, SpawnerRampsItsIntervalAndCountToTheirTargets) {
  WeatherSpawner s;
  std::vector<s32> counts;
  static std::vector<s32> *sCounts;
  sCounts = &counts;
  // Interval 8 down to 1 by -1 a spawn; count 1 up to 20 by 2 a spawn.
  ov01_021EC504(&s, work_, 1, 8, 20, 1, -1, 1, 2, [](WeatherWork *, s32 n) { sCounts->push_back(n); });
  std::vector<s32> frames;
  u32 flags = 0;
  for (s32 f = 1; f <= 60; f++) {
    const size_t before = counts.size();
    flags = ov01_021EC538(&s);
    if (counts.size() != before) frames.push_back(f);
  }
  std::vector<s32> gaps;
  for (size_t i = 1; i < frames.size(); i++) gaps.push_back(frames[i] - frames[i - 1]);
  const std::vector<s32> wantGaps = {8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_GE(gaps.size(), wantGaps.size());
  EXPECT_EQ(std::vector<s32>(gaps.begin(), gaps.begin() + (long)wantGaps.size()), wantGaps);
  EXPECT_EQ(std::vector<s32>(counts.begin(), counts.begin() + 12),
            (std::vector<s32>{1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20, 20}));
  EXPECT_EQ(flags, 3u);
  // New targets for a fade-out: the count falls back to 0.
  ov01_021EC52C(&s, 0, 8, 1, -2);
  for (s32 f = 0; f < 200; f++) flags = ov01_021EC538(&s);
  EXPECT_EQ(flags, 3u);
  EXPECT_EQ(s.count, 0);
  EXPECT_EQ(s.interval, 8);
}

TEST_F(WeatherObjects, PreSpawnAgesLaterGroupsMore) {
  static std::vector<u32> sUpdates;
  sUpdates.assign(WEATHER_OBJECTS, 0);
  ov01_021EC85C(work_, Spawn, 20, 10, 1, [](WeatherObject *o) { sUpdates[(size_t)(o - work_->objects)]++; });
  EXPECT_EQ(Live(), 20);
  for (u32 i = 0; i <= 10; i++) EXPECT_EQ(sUpdates[i], 0u) << i;
  for (u32 i = 11; i < 20; i++) EXPECT_EQ(sUpdates[i], 1u) << i;
  // An update that deletes its object stops that object's ageing.
  WeatherObject_DeleteAll(&work_->list);
  sUpdates.assign(WEATHER_OBJECTS, 0);
  ov01_021EC85C(work_, Spawn, 30, 2, 3, [](WeatherObject *o) {
    sUpdates[(size_t)(o - work_->objects)]++;
    WeatherObject_Delete(o);
  });
  for (u32 i = 0; i < 30; i++) EXPECT_LE(sUpdates[i], 1u) << i;
  EXPECT_EQ(sUpdates[2], 0u);
  EXPECT_EQ(sUpdates[3], 1u);
}

TEST_F(WeatherObjects, FogFadesOverItsPeriodAndStandsAtFullStrength) {
  Fog *fog = Fog_New();
  ASSERT_NE(fog, nullptr);
  struct Case {
    s16 period;
    s32 frames;
  };
  for (const Case c : {Case{2, 254}, Case{1, 127}, Case{0, 127}}) {
    WeatherFogFader f{};
    ov01_021EC5FC(&f, fog, 3, 0x726F, 0x6B5A, c.period, 1);
    EXPECT_TRUE(fog->enabled);
    EXPECT_EQ(fog->shift, 3);
    EXPECT_EQ(fog->offset, 0x726F);
    EXPECT_EQ(fog->color, 0x6B5A);
    EXPECT_EQ(fog->alpha, 31);
    s32 frames = 1;
    while (!ov01_021EC7AC(&f) && frames < 1000) frames++;
    EXPECT_EQ(frames, c.frames) << c.period;
    // At the end of a fade-in only entry 0 is still clear.
    EXPECT_EQ(fog->table[0], 0);
    EXPECT_EQ(fog->table[31], 124);
    EXPECT_TRUE(ov01_021EC7AC(&f));  // done stays done
  }
  // Half way through a fade-in the dense part has grown from the far end.
  WeatherFogFader f{};
  ov01_021EC5FC(&f, fog, 3, 0, 0, 1, 1);
  for (s32 i = 0; i < 64; i++) ov01_021EC7AC(&f);
  EXPECT_EQ(fog->table[15], 0);
  EXPECT_EQ(fog->table[31], 4 * (31 - 16));
  // Fog flag 0: no fog set, the fade counts as done.
  WeatherFogFader off{};
  EXPECT_TRUE(ov01_021EC650(&off, 0));
  WeatherFogFader full{};
  full.fog = fog;
  ov01_021EC7C8(&full);
  for (s32 i = 1; i < 32; i++) EXPECT_EQ(fog->table[i], 4 * i) << i;
  Fog_Free(&fog);
}

TEST_F(WeatherObjects, InterpolatorReachesItsEndOnTheCallThatAnswersDone) {
  WeatherInterpolator in;
  ov01_021EB830(&in, 0, 9, 30);
  s32 calls = 1;
  while (!ov01_021EB840(&in)) calls++;
  EXPECT_EQ(calls, 31);
  EXPECT_EQ(in.value, 9);
  // Over no frames it stands at its end at once.
  ov01_021EB830(&in, 9, 0, 0);
  EXPECT_TRUE(ov01_021EB840(&in));
  EXPECT_EQ(in.value, 0);
}

TEST_F(WeatherObjects, ParticlesDriftAgainstTheCameraByItsPixelsAtTheTarget) {
  Camera camera{};
  camera.perspectiveAngle = 0x0BC1, camera.distance = 0x29AEC1;
  fs_.camera = &camera;
  sSpawned = 0;
  Spawn(work_, 2);
  const VEC_Vec start[2] = {{100 * PX, 50 * PX, 0}, {300 * PX, 180 * PX, 0}};
  for (u32 i = 0; i < 2; i++) WeatherDraw_SetSpriteMatrix(&sprites_[i], &start[i]);
  const VEC_Vec up = {0, 4096, 0}, eye = {0, 0x80000, 0x80000};
  // The camera still: nothing moves.
  VEC_Vec target = {0, 0, 0};
  QVS_G3dGlbLookAt(&eye, &up, &target);
  work_->cameraReference = target;
  ov01_021EC470(work_);
  EXPECT_EQ(sprites_[0].matrix.x, start[0].x);
  EXPECT_EQ(sprites_[0].matrix.y, start[0].y);
  // Two tiles east and one south: the particles go west and up by the
  // pixels those make at the target.
  target = {0x20000, 0, 0x10000};
  QVS_G3dGlbLookAt(&eye, &up, &target);
  FX_fx32 w, h;
  FX_CalcLinearFov(camera.perspectiveAngle, camera.distance, FX_Div(0x4000, 0x3000), &w, &h);
  const FX_fx32 px = FX_Div(0x20000, FX_Div(w, 0x100000)), pz = FX_Div(0x10000, FX_Div(h, 0xBE811));
  ASSERT_GT(px, 0);
  ASSERT_GT(pz, 0);
  ov01_021EC470(work_);
  EXPECT_EQ(sprites_[0].matrix.x, start[0].x - px);
  EXPECT_EQ(sprites_[0].matrix.y, start[0].y - pz);
  EXPECT_EQ(work_->cameraReference.x, target.x);
  EXPECT_EQ(work_->cameraReference.z, target.z);
  // Again at the same target: the reference moved with it, nothing more.
  ov01_021EC470(work_);
  EXPECT_EQ(sprites_[0].matrix.x, start[0].x - px);
}

} // namespace e_weather_draw_test
