// The weather kinds: the faders and fog fades, the particle pool, spawner,
// wrap and pre-fill, and each family run through the director with the
// kit's tables: rain and the storm's flashes, snow that lands, the snow
// group's fog hand-over, the layer blends, the darkness circle's edges and
// the fog weathers' timings.
#include "f/weather_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "f/camera.h"
#include "f/heap.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "hw/sim_frame.h"
#include "weather_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_weather_kinds_test {

// Tests the parts that weather kinds are built from, then whole kinds run through the director's
// context. The plain tests fill local records and call one routine on them. The fixture tests
// share the director and field record that SetUp makes: they set or load a kind, start it, advance
// it with Frame() and then stop or unload it. Results are read from the kind's record, its live
// particle list, the fog manager or the display registers. A test that hooks its own camera or
// field map work into the shared record takes it out again before it ends, because TearDown still
// runs the director's exit.
constexpr FX_fx32 ONE = 4096;

// The raw blend register: the first weight sits in bits 0 to 4 and the second from bit 8, so
// weights 10 and 16 read back as 10 | 16 << 8.
u16 BlendAlpha() { return GXi_Reg16(GX_REG_BLDALPHA); }
// Bits 8 to 12 of the display control, one for each layer. BG2 is bit 2, which is why the tests
// mask the result with 4.
u32 Planes() { return (GXi_DispCnt(0) >> 8) & 0x1F; }

// ---------------------------------------------------------------- faders

TEST(WeatherFaders, StepFromStartToEndAndAZeroLengthEndsAtOnce) {
  struct Case {
    s32 start, end, length;
    std::vector<s32> values;  // call by call; the last reports done
  };
  // The value is start + (end - start) * n / length with n counted from 0 and the fraction
  // dropped. From 0 to 4 over 8, the third call gives 4 * 2 / 8 = 1 and the ninth gives 4. A
  // length of N therefore takes N + 1 calls, and the first one still yields the start value.
  const Case cases[] = {
      {0, 4, 8, {0, 0, 1, 1, 2, 2, 3, 3, 4}},
      {16, 0, 2, {16, 8, 0}},
      {5, 9, 0, {9}},  // no division: the end value at once
      {3, -3, 1, {3, -3}},
  };
  for (const Case &c : cases) {
    // Left uninitialised on purpose of the check: the set-up call has to fill every field that the
    // step reads.
    LinearFader f;
    ov5_021D64FC(&f, c.start, c.end, c.length);
    for (size_t i = 0; i < c.values.size(); i++) {
      const BOOL done = ov5_021D650C(&f);
      EXPECT_EQ(f.value, c.values[i]) << c.start << "->" << c.end << " call " << i;
      EXPECT_EQ(done, i + 1 == c.values.size()) << c.start << "->" << c.end << " call " << i;
    }
    // One call beyond the end: a finished fader keeps reporting done and must not run past its end
    // value.
    EXPECT_TRUE(ov5_021D650C(&f));
    EXPECT_EQ(f.value, c.end) << "the end value holds";
  }
  LinearFader f;
  ov5_021D64FC(&f, 16, 0, 30);
  std::vector<s32> seen;
  // The comma steps the fader before its value is stored, so 31 calls record the start, 29 values
  // between and the end.
  for (int i = 0; i < 31; i++) ov5_021D650C(&f), seen.push_back(f.value);
  EXPECT_EQ(seen.front(), 16);
  EXPECT_EQ(seen.back(), 0);
  FxFader r;
  ov5_021D6538(&r, 0x100000, 0x20000, 30);
  // Counting starts at 1 because the call that reports done ends the loop without running its
  // body. The values are fixed point with 12 fraction bits: 0x100000 is 256 and 0x20000 is 32.
  u32 calls = 1;
  while (!ov5_021D6548(&r)) calls++;
  EXPECT_EQ(calls, 31u);
  EXPECT_EQ(r.value, 0x20000);
  ov5_021D6538(&r, ONE, 7 * ONE, 0);
  EXPECT_TRUE(ov5_021D6548(&r));
  EXPECT_EQ(r.value, 7 * ONE);
}

class WeatherFog : public ftest::WeatherTest {
 protected:
  FogManager *Fog() { return (FogManager *)fs_.fogMan; }
  // Returns a copy of the 32 densities, so a table taken before a call can be compared with the
  // one after it.
  std::vector<s32> Table() const {
    const auto *fog = (const FogManager *)fs_.fogMan;
    return std::vector<s32>(fog->densities, fog->densities + 32);
  }
};

TEST_F(WeatherFog, DensityFadesTakeTheirPeriodTimes127AndLeaveTheRamp) {
  WeatherFogFade fade{};
  WeatherFogInterp interp{};
  for (s32 period : {1, 2}) {
    // The last argument is the mode: 1 fades the densities in from zero, 2 interpolates from the
    // fog already set. Both records are reused for the second period, so this call has to reset
    // whatever the first fade left in them.
    ov5_021D7308(&interp, &fade, Fog(), 3, 0x726F, 0x6B5A, period, 1);
    EXPECT_TRUE(FogManager_IsEnabled(Fog()));
    EXPECT_EQ(FogManager_GetOffset(Fog()), 0x726F);
    EXPECT_EQ(Table(), std::vector<s32>(32, 0)) << "fading in from nothing";
    u32 calls = 1;
    while (!ov5_021D735C(&interp, &fade, 1) && calls < 1000) calls++;
    // Period 1 gives 127 calls and period 2 gives 254. Unlike the linear fader there is no extra
    // call for the start value.
    EXPECT_EQ(calls, 127u * (u32)period);
  }
  std::vector<s32> ramp;
  // The full table rises by 4 an entry: 0, 4, 8 and so on up to 124.
  for (s32 i = 0; i < 32; i++) ramp.push_back(i * 4);
  EXPECT_EQ(Table(), ramp);
  // The same fade run with direction -1, starting from the ramp that the fade-in left behind.
  ov5_021D749C(&fade, 1, -1);
  u32 calls = 1;
  while (!ov5_021D74B8(&fade) && calls < 1000) calls++;
  EXPECT_EQ(calls, 127u);
  // A finished fade-out does not leave an empty table: entries 1 to 31 stop at 4 and only entry 0
  // is 0.
  std::vector<s32> faded(32, 4);
  faded[0] = 0;
  EXPECT_EQ(Table(), faded);
  // Mode 0 leaves the fog alone; a fade without direction is done.
  const std::vector<s32> before = Table();
  EXPECT_TRUE(ov5_021D735C(&interp, &fade, 0));
  // Only the manager is filled in. The zeroed direction is what makes the step report done without
  // changing a density.
  WeatherFogFade idle{};
  idle.fogManager = Fog();
  EXPECT_TRUE(ov5_021D74B8(&idle));
  EXPECT_EQ(Table(), before);
}

TEST_F(WeatherFog, AnInterpolationMovesSlopeOffsetAndEachChannel) {
  ov5_021D7384(Fog(), 3, 0x726F, 0x6B5A);  // the snow's fog
  WeatherFogFade fade{};
  WeatherFogInterp interp{};
  ov5_021D7308(&interp, &fade, Fog(), 5, 0x6B6F, 0x6318, 1, 2);
  u32 calls = 1;
  while (!ov5_021D735C(&interp, &fade, 2) && calls < 1000) {
    calls++;
    if (calls == 100) {
      // Red is the low five bits: 0x6B5A holds 26 and 0x6318 holds 24. At call 100 the change is
      // -2 * 99 / 127, about -1.56, which is cut to -1 and gives 25.
      EXPECT_EQ(FogManager_GetColor(Fog()) & 31, 25u) << "red 26 toward 24, halfway";
    }
  }
  // One call more than the 127 of a density fade, since the first call of an interpolation still
  // yields the start values.
  EXPECT_EQ(calls, 128u);
  EXPECT_EQ(FogManager_GetSlope(Fog()), 5);
  EXPECT_EQ(FogManager_GetOffset(Fog()), 0x6B6F);
  EXPECT_EQ(FogManager_GetColor(Fog()), 0x6318);
  // A fade of length 0 (period 0) lands on its target at once.
  ov5_021D7308(&interp, &fade, Fog(), 2, 0x4B6F, 0x0421, 0, 2);
  EXPECT_TRUE(ov5_021D735C(&interp, &fade, 2));
  EXPECT_EQ(FogManager_GetOffset(Fog()), 0x4B6F);
  EXPECT_EQ(FogManager_GetColor(Fog()), 0x0421);
}

// ---------------------------------------------------------------- particles

TEST(WeatherWrap, PositionsWrapOnceAndBoundsStay) {
  struct Case {
    s32 x, y, wrappedX, wrappedY;
  };
  // A position outside the limits moves by 319 in x and 256 in y: -65 becomes 254, 330 becomes 11,
  // 300 becomes 44 and -130 becomes 126. 700 has to lose 319 twice to give 62. The limits
  // themselves, -64 on both axes, 319 in x and 256 in y, stay put.
  const Case cases[] = {{-65, 10, 254, 10}, {330, 300, 11, 44}, {-64, -64, -64, -64}, {319, 256, 319, 256},
                        {700, -130, 62, 126}};
  for (const Case &c : cases) {
    const VEC_Vec v = WeatherWrap({c.x * ONE, c.y * ONE, 77});
    EXPECT_EQ(v.x, c.wrappedX * ONE) << c.x << "," << c.y;
    EXPECT_EQ(v.y, c.wrappedY * ONE) << c.x << "," << c.y;
    // The wrap works on the screen plane only, so z passes through unchanged.
    EXPECT_EQ(v.z, 77);
  }
  // Negative shifts do not simply lose their fraction. The results match a shift right by 12 plus
  // 1: -6144 gives -2 + 1 = -1, while exactly -4096 gives -1 + 1 = 0. Positive shifts are cut, so
  // 6144 gives 1.
  const std::pair<FX_fx32, s32> pixels[] = {{-ONE * 3 / 2, -1}, {-ONE, 0}, {ONE * 3 / 2, 1}, {0, 0}, {-1, 0}};
  for (auto [shift, whole] : pixels) EXPECT_EQ(WeatherWholePixels(shift), whole) << shift;
}

// Loads kind 2 without starting it, so the kind's own code spawns nothing and each test decides
// which particles are live.
class WeatherParticles : public ftest::WeatherTest {
 protected:
  void SetUp() override {
    WeatherTest::SetUp();
    ASSERT_TRUE(ov5_021D6418(director_->context, WEATHER_OP_LOAD, 2));
    inst_ = Kind(2).instance;
    ASSERT_NE(inst_, nullptr);
    sSpawned = 0;
  }
  // The live list is a ring whose head is the instance's own particles node. The walk ends when it
  // comes back to that head, and an empty list is a head that points to itself.
  std::vector<WeatherParticle *> Live() const {
    std::vector<WeatherParticle *> live;
    for (WeatherParticle *p = inst_->particles.next; p != &inst_->particles; p = p->next) live.push_back(p);
    return live;
  }
  // Takes the place of a spawn function and records the size of each burst instead of creating
  // particles.
  static void Count(WeatherInstance *, s32 n) { sBursts.push_back(n); }
  // Takes n particles; each counts its updates in its first data byte.
  static void Take(WeatherInstance *inst, s32 n) {
    // Asks for 4 data bytes a particle. The result is ignored, so asking for more than the pool
    // holds is harmless here.
    for (s32 i = 0; i < n; i++) ov5_021D6F00(inst, 4);
  }
  static void Step(WeatherParticle *p) { ((u8 *)p->dataPtr)[0]++; }
  WeatherInstance *inst_ = nullptr;
  static inline u32 sSpawned = 0;
  // Static because Count is handed over as a plain function with no object. It outlives a single
  // test, so it is cleared before each recording.
  static inline std::vector<s32> sBursts;
};

TEST_F(WeatherParticles, ThePoolHolds48AndAFreedNodeIsHiddenAndCleared) {
  Take(inst_, 50);
  const std::vector<WeatherParticle *> live = Live();
  ASSERT_EQ(live.size(), 48u) << "50 spawned into 48";
  for (size_t i = 0; i < live.size(); i++) {
    EXPECT_EQ(live[i], &inst_->pool[i]) << "pool order";
    EXPECT_EQ(Sprite_GetDrawFlag(live[i]->sprite), 1);
  }
  // A full pool answers with null and raises no assert, so a spawner may ask for more than fits.
  EXPECT_EQ(ov5_021D6F00(inst_, 4), nullptr);
  WeatherParticle *p = live[5];
  ((u8 *)p->dataPtr)[3] = 9;
  // Saved before the free, to show that the node still holds the same sprite afterwards.
  Sprite *sprite = p->sprite;
  ov5_021D6FA8(p);
  EXPECT_EQ(p->sprite, sprite) << "kept for the node's life";
  EXPECT_EQ(Sprite_GetDrawFlag(sprite), 0);
  EXPECT_EQ(p->dataPtr, nullptr);
  EXPECT_EQ(p->dataArea[3], 0);
  EXPECT_EQ(Live().size(), 47u);
  // Every other node is taken, so the search from the pool's start can only find the one just
  // freed.
  EXPECT_EQ(ov5_021D6F00(inst_, 4), p) << "the first free node";
  // The list is in order of spawning, not of pool position: node 5 now comes last.
  EXPECT_EQ(Live().back(), p) << "appended at the end";
  // Given the list head, this frees every live particle at once.
  ov5_021D6FD8(&inst_->particles);
  EXPECT_TRUE(Live().empty());
  EXPECT_EQ(gAsserts, 0u);
  ov5_021D6F00(inst_, 81);
  EXPECT_EQ(gAsserts, 1u) << "more than 80 data bytes";
  gAsserts = 0;
}

TEST_F(WeatherParticles, TheSpawnerRampsBurstsAndSteadyOnesComeEveryInterval) {
  // No ramps: done at once, a burst every `interval` frames.
  WeatherSpawner s;
  // Count 2 and interval 3 are both the start and the target. The returned flags are 3 once count
  // and interval have each reached their target, so here they are 3 from the first call, and nine
  // frames at interval 3 make three bursts.
  ov5_021D7210(&s, inst_, 2, 3, 2, 3, 0, 1, 0, Count);
  sBursts.clear();
  std::vector<u32> flags;
  for (int f = 0; f < 9; f++) flags.push_back(ov5_021D7244(&s));
  EXPECT_EQ(flags, std::vector<u32>(9, 3u));
  EXPECT_EQ(sBursts, (std::vector<s32>{2, 2, 2}));
  // The rain's fade-in: one more each burst up to 4, the interval down to 0.
  ov5_021D7210(&s, inst_, 1, 8, 4, 0, -1, 1, 1, Count);
  sBursts.clear();
  // The limit of 200 keeps a ramp that never completes from hanging the test.
  u32 frames = 0;
  while (ov5_021D7244(&s) != 3 && frames < 200) frames++;
  EXPECT_EQ(std::vector<s32>(sBursts.begin(), sBursts.begin() + 4), (std::vector<s32>{1, 2, 3, 4}));
  EXPECT_EQ(s.interval, 0);
  EXPECT_EQ(s.count, 4);
  // A spawn function asked for nothing releases nothing.
  ov5_021D7238(&s, 0, 8, 1, -1);
  // Starts and targets are all 0, so the spawn function may be called with n = 0, and its loop
  // must then take no particle.
  ov5_021D7210(&s, inst_, 0, 0, 0, 0, 0, 1, 0, Take);
  ov5_021D7244(&s);
  EXPECT_TRUE(Live().empty());
}

TEST_F(WeatherParticles, APreFillAdvancesLaterGroupsFurther) {
  // Seven particles in groups of 2, with 3 more updates for each later group: the pairs get 0, 3
  // and 6 updates, and the odd one left over gets none. The live list then reads 0, 0, 0, 3, 3, 6,
  // 6.
  ov5_021D7568(inst_, Take, 7, 2, 3, Step);
  std::vector<u32> steps;
  for (WeatherParticle *p : Live()) steps.push_back(((u8 *)p->dataPtr)[0]);
  EXPECT_EQ(steps, (std::vector<u32>{0, 0, 0, 3, 3, 6, 6}));
}

// The camera's movement, in screen pixels of its view, moves the particles
// the other way; a movement whose two shifts add up to 0 keeps the old
// target, so that it carries over to the next frame.
TEST_F(WeatherParticles, TheCameraShiftMovesParticlesAndKeepsATargetWhoseShiftsCancel) {
  Camera *camera = Camera_Alloc(HEAP_FIELD_MAP);
  const VEC_Vec origin = {0, 0, 0};
  const CameraAngle angle = {0xD602, 0, 0, 0};
  Camera_InitWithTarget(&origin, 0x400000, &angle, 0x05C1, 0, FALSE, camera);
  fs_.camera = camera;
  bool cancelled = false;
  // Searches for a movement whose x and y shifts cancel exactly. The x move stays at 3000 while z
  // goes down one unit at a time, until the negative y shift matches the positive x shift.
  for (FX_fx32 dz = -60; dz >= -6000 && !cancelled; dz--) {
    const VEC_Vec moved = {3000, 0, dz};
    Camera_SetTarget(&moved, camera);
    // Put back on every pass, because the call stores the new target whenever the shifts do not
    // add up to 0.
    inst_->cameraTarget = origin;
    FX_fx32 sx, sy;
    ov5_021D7028(inst_, &sx, &sy);
    // Not the case looked for. If the sum is not 0 the target must have followed the camera to dz;
    // if both shifts are 0 it must still be the origin.
    if (sx == 0 || sx + sy != 0) {
      EXPECT_EQ(inst_->cameraTarget.z, sx + sy ? dz : 0) << dz;
      continue;
    }
    cancelled = true;
    EXPECT_EQ(inst_->cameraTarget.x, 0) << "kept: the movement carries over";
    EXPECT_EQ(inst_->cameraTarget.z, 0);
  }
  // Without this the loop could end having never met the cancelling case, and the checks inside it
  // would have proved nothing.
  EXPECT_TRUE(cancelled);
  Camera_SetTarget(&origin, camera);
  // Camera and remembered target start level again, so that the shift measured below comes from
  // the single tile move alone.
  inst_->cameraTarget = origin;
  Take(inst_, 2);
  for (WeatherParticle *p : Live()) {
    const VEC_Vec at = {100 * ONE, 100 * ONE, 0};
    ov5_021D630C(p->sprite, &at);
  }
  const VEC_Vec tile = {16 * ONE, 0, 16 * ONE};
  Camera_Move(&tile, camera);
  FX_fx32 sx = 0, sy = 0;
  ov5_021D71B4(inst_, &sx, &sy);
  EXPECT_GT(sx, ONE);
  EXPECT_GT(sy, ONE);
  EXPECT_EQ(inst_->cameraTarget.x, 16 * ONE);
  EXPECT_EQ(inst_->cameraTarget.z, 16 * ONE);
  for (WeatherParticle *p : Live()) {
    // The camera moves right and down, so the particles move left and up by the same shift.
    EXPECT_EQ(Sprite_GetPosition(p->sprite)->x, 100 * ONE - sx);
    EXPECT_EQ(Sprite_GetPosition(p->sprite)->y, 100 * ONE - sy);
  }
  s32 px = 0, py = 0;
  // The second tile move equals the first, so the whole-pixel variant can be checked against the
  // fixed-point shift already measured.
  Camera_Move(&tile, camera);
  ov5_021D717C(inst_, &px, &py);
  EXPECT_EQ(px, WeatherWholePixels(sx)) << "the same move again";
  // Unhooked before the delete, since the field record outlives this test body and TearDown still
  // uses it.
  fs_.camera = nullptr;
  Camera_Delete(camera);
}

// ---------------------------------------------------------------- the kinds

using WeatherKinds = ftest::WeatherTest;

// The same ring walk as in the particle fixture, for tests that have only an instance in hand.
std::vector<WeatherParticle *> LiveOf(const WeatherInstance *inst) {
  std::vector<WeatherParticle *> live;
  for (WeatherParticle *p = inst->particles.next; p != &inst->particles; p = p->next) live.push_back(p);
  return live;
}

// A rain streak's data, as the rain lays it out.
struct Streak {
  // Read straight from a particle's data bytes through a cast, so the order and size of these
  // fields must match what the rain code writes.
  s32 age, life, fallSpeed, mode, driftSpeed;
};

TEST_F(WeatherKinds, RainStreaksSpawnAboveWrappedAndFallByTheirSpeeds) {
  ov5_021D5F24(director_, 2);
  Frame();  // full strength: the pre-fill
  const WeatherInstance *inst = Kind(2).instance;
  ASSERT_GE(LiveOf(inst).size(), 11u) << "the pre-fill";
  EXPECT_TRUE(FogManager_IsEnabled((FogManager *)fs_.fogMan));
  EXPECT_EQ(FogManager_GetOffset((FogManager *)fs_.fogMan), 0x726F);
  u32 fresh = 0;
  for (int frame = 0; frame < 20; frame++) {
    // Position and data are copied, since the next frame overwrites both in place.
    struct Seen {
      WeatherParticle *p;
      VEC_Vec at;
      Streak d;
    };
    std::vector<Seen> before;
    std::set<WeatherParticle *> old;
    for (WeatherParticle *p : LiveOf(inst)) {
      before.push_back({p, *Sprite_GetPosition(p->sprite), *(Streak *)p->dataPtr});
      old.insert(p);
    }
    Frame();
    for (const Seen &s : before) {
      // Only streaks that were falling before the frame and are still owned after it are compared.
      // A freed particle has no owner and its data pointer is null.
      if (s.d.mode != 0 || !s.p->owner) continue;
      // Each axis moves by twice its speed in pixels: a fallSpeed of 10 lowers the streak by 20.
      // Expected positions go through the wrap too, as a streak may cross an edge in this frame.
      const VEC_Vec want = WeatherWrap({s.at.x + s.d.driftSpeed * 2 * ONE, s.at.y + s.d.fallSpeed * 2 * ONE, 0});
      EXPECT_EQ(Sprite_GetPosition(s.p->sprite)->x, want.x) << "frame " << frame;
      EXPECT_EQ(Sprite_GetPosition(s.p->sprite)->y, want.y) << "frame " << frame;
      const Streak &d = *(const Streak *)s.p->dataPtr;
      if (s.d.life == 1) {
        EXPECT_NE(d.mode, 0) << "a kind-0 streak ends after its first update";
      }
    }
    // Spawned at y -96 (160 once wrapped), then moved once in the same frame.
    for (WeatherParticle *p : LiveOf(inst)) {
      // A node that was not live before the frame was spawned during it.
      if (old.count(p)) continue;
      fresh++;
      const s32 fall = ((const Streak *)p->dataPtr)->fallSpeed;
      // -96 lies outside the limits and wraps to -96 + 256 = 160. With a fallSpeed of 10 the first
      // move then gives 160 + 20 = 180.
      EXPECT_EQ(Sprite_GetPosition(p->sprite)->y, WeatherWrap({0, (160 + fall * 2) * ONE, 0}).y) << frame;
    }
    EXPECT_LE(LiveOf(inst).size(), 48u);
  }
  EXPECT_GE(fresh, 20u) << "four every frame";
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(WeatherKinds, TheStormRunsTheFlashesAndTakesThemAlongWhenItEnds) {
  ov5_021D5F24(director_, 4);
  Frame();  // the storm begins and starts the flashes
  // Only kind 4 was set. The flashes are a kind of their own, which the storm starts from its
  // first frame.
  ASSERT_EQ(Kind(WEATHER_FLASHES_ID).state, WEATHER_KIND_RUNNING);
  const WeatherInstance *flashes = Kind(WEATHER_FLASHES_ID).instance;
  const s32 *work = (const s32 *)flashes->extra;  // phase, decay, wait
  for (int f = 0; f < 3 && flashes->runState != WEATHER_RUN_RUNNING; f++) Frame();
  ASSERT_EQ(flashes->runState, WEATHER_RUN_RUNNING);
  Frame();
  EXPECT_EQ(work[0], 0) << "the first running frame only waits";
  Frame();
  EXPECT_EQ(work[0], 1) << "the first flash on the second";
  // A flash decays by one of two amounts, so the test accepts either.
  EXPECT_TRUE(work[1] == 36 || work[1] == 200);
  ASSERT_TRUE(ov5_021D5F7C(director_, 0));
  RunChange();
  EXPECT_EQ(director_->current, 0u);
  EXPECT_EQ(Kind(4).instance, nullptr);
  EXPECT_EQ(Kind(WEATHER_FLASHES_ID).instance, nullptr) << "unloaded when the storm finished";
  EXPECT_EQ(gAsserts, 0u);
}

// The kit's heavy rain multipliers and drift periods each hold a 0 (a
// divisor): those rows act as 1, and the kinds run through every phase.
TEST_F(WeatherKinds, ZeroRowsOfTheSpeedTablesActAsOne) {
  // Each kind keeps its phase counter in a different work word: heavy rain in word 1, the drifting
  // snow in word 0.
  for (u32 id : {3u, (u32)WEATHER_DRIFTING_SNOW_ID}) {
    ov5_021D5F24(director_, id);
    const auto *work = (const WeatherParticleWork *)Kind(id).instance->extra;
    s32 highest = 0;
    for (int f = 0; f < 900; f++) {
      Frame();
      highest = std::max(highest, work->kindWord[id == 3 ? 1 : 0]);
    }
    // The highest value seen is used rather than the last, so the check does not depend on where
    // the counter stands after 900 frames.
    EXPECT_GE(highest, id == 3 ? 180 : 400) << id << ": past the zero row's phase";
    EXPECT_FALSE(LiveOf(Kind(id).instance).empty()) << id;
  }
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(WeatherKinds, SnowDoublesItsBurstsOnceAFlakeHasLanded) {
  ov5_021D5F24(director_, WEATHER_SNOW_ID);
  Frame();  // the pre-fill
  const WeatherInstance *inst = Kind(WEATHER_SNOW_ID).instance;
  const auto *work = (const WeatherParticleWork *)inst->extra;
  std::vector<size_t> burstsBefore, burstsAfter;
  std::vector<s32> heights;
  for (int frame = 0; frame < 2000 && burstsAfter.size() < 3; frame++) {
    const std::vector<WeatherParticle *> had = LiveOf(inst);
    const std::set<WeatherParticle *> old(had.begin(), had.end());
    // Read before the frame, so a burst is judged by the state in which its frame began.
    const BOOL landed = work->kindWord[0] == 1;
    Frame();
    std::vector<s32> fresh;
    for (WeatherParticle *p : LiveOf(inst))
      if (!old.count(p)) fresh.push_back(Sprite_GetPosition(p->sprite)->y >> 12);
    // Most of the wait between bursts shows up as frames without a new flake, and those must not
    // count as bursts of size 0.
    if (fresh.empty()) continue;
    (landed ? burstsAfter : burstsBefore).push_back(fresh.size());
    if (landed && fresh.size() == 2) heights = fresh;
  }
  ASSERT_FALSE(burstsBefore.empty());
  for (size_t n : burstsBefore) EXPECT_EQ(n, 1u);
  ASSERT_FALSE(burstsAfter.empty()) << "a flake lands";
  for (size_t n : burstsAfter) EXPECT_EQ(n, 2u);
  ASSERT_EQ(heights.size(), 2u);
  // One frame's move: the first from -8 - (0..19), the second 32 higher.
  EXPECT_GE(heights[0], -28);
  EXPECT_LE(heights[0], -7);
  // The first flake starts between -27 and -8, so the second starts between -59 and -40. One pixel
  // is allowed on each side for the first move, hence -60 to -39.
  EXPECT_GE(heights[1], -60);
  EXPECT_LE(heights[1], -39);
  EXPECT_EQ(gAsserts, 0u);
}

// Snow to blizzard overlaps: the blizzard's fog moves from the snow's.
TEST_F(WeatherKinds, TheBlizzardTakesItsFogOverFromTheSnow) {
  auto *fog = (FogManager *)fs_.fogMan;
  ov5_021D5F24(director_, WEATHER_SNOW_ID);
  Frame();
  ASSERT_EQ(FogManager_GetOffset(fog), 0x726F);
  ASSERT_TRUE(ov5_021D5F7C(director_, WEATHER_BLIZZARD_ID));
  while (director_->step < 3) Frame();
  // Mode 2 interpolates from the fog that is already showing, while mode 0 on the snow's side
  // keeps its fade-out from switching that fog off under the blizzard.
  EXPECT_EQ(Kind(WEATHER_BLIZZARD_ID).instance->fogMode, 2) << "the fog was on";
  EXPECT_EQ(Kind(WEATHER_SNOW_ID).instance->fogMode, 0) << "the snow leaves its fog";
  for (int f = 0; f < 40; f++) Frame();  // its start delay, then the interpolation
  const s32 offset = FogManager_GetOffset(fog);
  EXPECT_LT(offset, 0x726F);
  EXPECT_GT(offset, 0x6B6F) << "on its way";
  RunChange();
  // The director can be idle before the new kind has finished fading in, so the test waits for the
  // kind itself before it reads the final fog.
  for (u32 f = 0; f < 400 && Kind(WEATHER_BLIZZARD_ID).instance->runState != WEATHER_RUN_RUNNING; f++) Frame();
  EXPECT_EQ(FogManager_GetOffset(fog), 0x6B6F);
  EXPECT_EQ(FogManager_GetColor(fog), 0x6318);
  EXPECT_TRUE(FogManager_IsEnabled(fog));
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(WeatherKinds, LayerKindsBlendInStepsAndActOnAStopOnlyOnceFadedIn) {
  WeatherContext *c = director_->context;
  ASSERT_TRUE(ov5_021D6418(c, WEATHER_OP_LOAD, 1));
  ASSERT_TRUE(ov5_021D6418(c, WEATHER_OP_START_FADE_IN, 1));
  Frame();  // run state 0
  std::vector<u32> ev1;
  for (int f = 0; f < 9; f++) {
    Frame();
    ev1.push_back(BlendAlpha() & 0x1F);
    // The two weights always add up to 16 during this fade: a first weight of 2 goes with a second
    // weight of 14.
    EXPECT_EQ(BlendAlpha() >> 8, 16 - ev1.back()) << f;
    if (f == 2) ov5_021D6418(c, WEATHER_OP_STOP_FADE_OUT, 1);
  }
  // The values of a linear fade from 0 to 4 over 8, one each frame. The stop asked for at the
  // third frame does not bend the curve.
  EXPECT_EQ(ev1, (std::vector<u32>{0, 0, 1, 1, 2, 2, 3, 3, 4}));
  EXPECT_EQ(Kind(1).instance->runState, WEATHER_RUN_RUNNING) << "the stop waits for the fade-in";
  Frame();
  EXPECT_EQ(Kind(1).instance->runState, WEATHER_RUN_FADING_OUT);
  for (int f = 0; f < 12 && Kind(1).state == WEATHER_KIND_RUNNING; f++) Frame();
  EXPECT_EQ(Kind(1).state, WEATHER_KIND_LOADED);
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDCNT), 0) << "the finish clears the blend";
  // The back layer goes behind the 3D scene.
  ov5_021D5F24(director_, 13);
  Frame();
  // A higher number lies further back, so 3 puts BG2 behind the scene.
  EXPECT_EQ(Bg_GetPriority(fs_.bgConfig, 2), 3);
  // The whole register is 16: full weight for the first target and 0 for the second.
  EXPECT_EQ(BlendAlpha(), 16);
  EXPECT_TRUE(Planes() & 4);
  // The flicker layer started at full strength shows BG2 at once.
  ov5_021D5F24(director_, 20);
  // Switched off after the weather is set, so that only the frame that follows can have turned BG2
  // on again.
  Bg_ToggleLayer(2, 0);
  Frame();
  EXPECT_TRUE(Planes() & 4);
  EXPECT_EQ(BlendAlpha(), 10u | 16u << 8);
  EXPECT_EQ(gAsserts, 0u);
}

TEST(WeatherDarkness, EdgeTablesOfASmallAndAFullCircle) {
  DarknessCircle c{};
  // Not initialised, so a 0 found on a line outside the circle must have been written by the
  // routine.
  u16 spareLeft[2][192], spareRight[2][192];
  // Buffer 0 of each pair is the one written. Nothing swaps the buffers between the two calls, so
  // both results are read from there.
  BufferManager left = {{spareLeft[0], spareLeft[1]}, 0, 1}, right = {{spareRight[0], spareRight[1]}, 0, 1};
  c.leftEdges = &left, c.rightEdges = &right;
  c.centerX = 128, c.centerY = 84;
  c.radius.value = 32 * ONE;
  ov5_021DB500(&c);
  // On the centre line the half width is the whole radius: 128 - 32 = 96 and 128 + 32 = 160.
  EXPECT_EQ(spareLeft[0][84], 96);
  EXPECT_EQ(spareRight[0][84], 160);
  EXPECT_EQ(spareLeft[0][53], 121);
  EXPECT_EQ(spareRight[0][53], 135);
  for (int line : {0, 52, 116, 191}) EXPECT_EQ(spareLeft[0][line] | spareRight[0][line], 0) << line;
  EXPECT_EQ(spareLeft[0][115], spareLeft[0][53]) << "mirrored";
  c.radius.value = 256 * ONE;
  ov5_021DB500(&c);
  for (int line = 0; line < 192; line++) {
    EXPECT_EQ(spareLeft[0][line], 0) << line;
    EXPECT_EQ(spareRight[0][line], 255) << line;
  }
}

using WeatherDarknessRun = ftest::WeatherTest;

TEST_F(WeatherDarknessRun, TheCircleShrinksOnWindowOneAndTheHBlankAfterLine191WritesLine0) {
  // Taken from the heap whose free size SetUp has already noted, so it has to be freed in this
  // test or TearDown's comparison fails.
  auto *work = (FieldMapWork *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(FieldMapWork));
  std::memset(work, 0, sizeof *work);
  HBlankSystem hblank;
  HBlankSystem_Init(&hblank);
  work->hBlankSystem = &hblank;
  fs_.fieldMapWork = work;
  WeatherContext *c = director_->context;
  ASSERT_TRUE(ov5_021D6418(c, WEATHER_OP_LOAD, 16));
  ASSERT_TRUE(ov5_021D6418(c, WEATHER_OP_START_FADE_IN, 16));
  Frame();  // set up; the window after the vertical blank
  // Bit 1 of the visible windows stands for window 1.
  EXPECT_TRUE(GX_GetVisibleWnd() & 2);
  EXPECT_EQ(hblank.tasks[0].callback, ov5_021DB72C);
  auto *circle = (DarknessCircle *)Kind(16).instance->extra;
  for (int f = 0; f < 20; f++) Frame();
  // The H-blank writes the next line's span from the read tables, line 0
  // after line 191.
  const auto *left = (const u16 *)BufferManager_GetReadBuffer(circle->leftEdges);
  const auto *right = (const u16 *)BufferManager_GetReadBuffer(circle->rightEdges);
  ASSERT_NE(left[0] << 8 | right[0], left[84] << 8 | right[84]);
  // Sets the H-blank flag by hand, because the callback is called directly here and not from an
  // interrupt.
  GXi_Reg16(GX_REG_DISPSTAT) |= 2;
  // Pairs of the line just drawn and the line whose span must be written: 191 goes round to 0, and
  // 83 leads to 84.
  for (auto [v, line] : {std::pair{191, 0}, {83, 84}}) {
    SIM_VCountPin(v);
    ov5_021DB72C(&hblank.tasks[0], circle);
    // The left edge goes in the high byte and the right edge in the low one: 96 and 160 would read
    // as 0x60A0.
    EXPECT_EQ(GXi_Reg16(GX_REG_WIN1H), left[line] << 8 | right[line]) << v;
  }
  GXi_Reg16(GX_REG_DISPSTAT) &= (u16)~2u;
  while (Kind(16).instance->runState == WEATHER_RUN_FADING_IN) Frame();
  EXPECT_TRUE(Planes() & 4) << "the darkness picture once shrunk";
  EXPECT_FALSE(GX_GetVisibleWnd() & 2) << "the window torn down after the vertical blank";
  EXPECT_EQ(hblank.tasks[0].active, 0u);
  // At full strength neither the window nor the H-blank is touched.
  ov5_021D6418(c, WEATHER_OP_UNLOAD, 16);
  ASSERT_TRUE(ov5_021D6418(c, WEATHER_OP_LOAD, 16));
  ASSERT_TRUE(ov5_021D6418(c, WEATHER_OP_START_NOW, 16));
  Frame(), Frame();
  EXPECT_FALSE(GX_GetVisibleWnd() & 2);
  EXPECT_EQ(hblank.tasks[0].active, 0u);
  // Unloaded while the circle shrinks, it leaves no H-blank or V-blank task
  // behind to read its freed record.
  ov5_021D6418(c, WEATHER_OP_UNLOAD, 16);
  ASSERT_TRUE(ov5_021D6418(c, WEATHER_OP_LOAD, 16));
  ASSERT_TRUE(ov5_021D6418(c, WEATHER_OP_START_FADE_IN, 16));
  Frame(), Frame();
  // Makes sure the H-blank task really is running, or the checks after the unload would pass for
  // nothing.
  ASSERT_EQ(hblank.tasks[0].active, 1u);
  ov5_021D6418(c, WEATHER_OP_UNLOAD, 16);
  EXPECT_EQ(hblank.tasks[0].active, 0u);
  EXPECT_FALSE(GX_GetVisibleWnd() & 2);
  // Gives any task left in the main or vertical blank list a chance to run after the record is
  // gone.
  for (int f = 0; f < 3; f++) Frame();
  EXPECT_EQ(gAsserts, 0u);
  // The H-blank system lives on this function's stack and the work is about to be freed, so the
  // director's exit in TearDown must not find either through the field record.
  fs_.fieldMapWork = nullptr;
  Heap_Free(work);
}

TEST_F(WeatherKinds, FogWeathersWaitFadeAndSwitchOffByTheirTimings) {
  auto *fog = (FogManager *)fs_.fogMan;
  WeatherContext *c = director_->context;
  struct Case {
    u32 id;
    u32 fadeIn, fadeOut;  // frames from the start to running, from the stop to finished
    s32 offset;
  };
  // For 18 the start takes 1 set-up frame, 16 frames of waiting and 2 * 127 of fading, 271 in all;
  // the stop takes one more, 272. For 27 there is no wait and the period is 1: 128 in and 129 out.
  const Case cases[] = {{18, 1 + 16 + 254, 1 + 16 + 254 + 1, 0x716F}, {27, 1 + 127, 1 + 127 + 1, 0x672F}};
  for (const Case &k : cases) {
    ASSERT_TRUE(ov5_021D6418(c, WEATHER_OP_LOAD, k.id));
    ASSERT_TRUE(ov5_021D6418(c, WEATHER_OP_START_FADE_IN, k.id));
    u32 frames = 0;
    while (Kind(k.id).instance->runState != WEATHER_RUN_RUNNING && frames < 1000) Frame(), frames++;
    EXPECT_EQ(frames, k.fadeIn) << k.id;
    EXPECT_EQ(FogManager_GetOffset(fog), k.offset);
    ov5_021D6418(c, WEATHER_OP_STOP_FADE_OUT, k.id);
    frames = 0;
    while (Kind(k.id).state == WEATHER_KIND_RUNNING && frames < 1000) Frame(), frames++;
    EXPECT_EQ(frames, k.fadeOut) << k.id;
    EXPECT_FALSE(FogManager_IsEnabled(fog)) << k.id;
    // Unloaded before the next case, which starts with the fog off and no other kind running.
    ov5_021D6418(c, WEATHER_OP_UNLOAD, k.id);
  }
  // Stopped with fog mode 0 the fog stays as it is.
  ov5_021D5F24(director_, 19);
  Frame();
  // The counterpart of the stop above: the kind finishes, but the fog must remain enabled with its
  // offset.
  ov5_021D6418(c, WEATHER_OP_STOP_KEEP_FOG, 19);
  for (int f = 0; f < 40 && Kind(19).state == WEATHER_KIND_RUNNING; f++) Frame();
  EXPECT_EQ(Kind(19).state, WEATHER_KIND_LOADED);
  EXPECT_TRUE(FogManager_IsEnabled(fog));
  EXPECT_EQ(FogManager_GetOffset(fog), 0x658F);
  EXPECT_EQ(gAsserts, 0u);
}

} // namespace f_weather_kinds_test
