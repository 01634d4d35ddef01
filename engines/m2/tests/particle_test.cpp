// The particle library and engine M2's particle systems: the generator,
// the pools, emission and the simulation's edge cases, the quads and tags
// that reach the 3D command road, and the systems' slots, VRAM and limits.
// Resource files come from the fixture builder.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "gx/gx_vram.h"
#include "m2/g3d_sys.h"
#include "m2/particle.h"
#include "m2/spl.h"
#include "romfix/splfix.h"
#include "hw/g3sim.h"

using namespace QZ_NS;
using m2test::M2Test;
using romfix::Bytes;
using romfix::SplEmitterDef;

namespace {

using Tag = m2test::G3TagSeen;
std::vector<Tag> &gTags = m2test::G3TagsSeen();

} // namespace

std::vector<m2test::G3TagSeen> &m2test::G3TagsSeen() {
  static std::vector<G3TagSeen> seen;
  return seen;
}

extern "C" {
void __real_SIM_G3Tag(u32 a, u32 b, u32 c);
void __wrap_SIM_G3Tag(u32 a, u32 b, u32 c) {
  m2test::G3TagsSeen().push_back({a, b, c});
  __real_SIM_G3Tag(a, b, c);
}
}

namespace {

enum : u32 { BEGIN_MSG = 35, POLYGON_ATTR_MSG = 28, SCALE_MSG = 11, MULT43_MSG = 16 };

// The library's allocator over one test buffer.
std::vector<u8> gWork;
size_t gWorkAt;
void *TestAlloc(u32 size) {
  void *p = gWork.data() + gWorkAt;
  gWorkAt += (size + 3) & ~3u;
  EXPECT_LE(gWorkAt, gWork.size());
  return p;
}

size_t Count(u32 type) {
  size_t n = 0;
  for (const m2test::G3Seen &s : m2test::G3SeenMessages()) n += s.type == type;
  return n;
}

const m2test::G3Seen *Last(u32 type) {
  const m2test::G3Seen *l = nullptr;
  for (const m2test::G3Seen &s : m2test::G3SeenMessages())
    if (s.type == type) l = &s;
  return l;
}

Bytes Block(std::initializer_list<u32> words, size_t size) {
  Bytes b;
  for (u32 w : words)
    for (int i = 0; i < 4; i++) b.push_back((u8)(w >> (8 * i)));
  b.resize(size, 0);
  return b;
}

class Spl : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    gWork.assign(0x20000, 0);
    gWorkAt = 0;
    gTags.clear();
    m2test::G3SeenMessages().clear();
  }
  void TearDown() override {
    SIM_G3TagEnable(0);
    m2test::G3SeenMessages().clear();
    M2Test::TearDown();
  }
  // A manager over a file of the definitions and textures.
  SPLManager *Manager(const std::vector<SplEmitterDef> &defs, const std::vector<romfix::SplTextureDef> &tex = {},
                      u16 emitters = 24) {
    file_ = romfix::SplResource(defs, tex);
    EXPECT_EQ(SPLResource_CheckFile(file_.data(), (u32)file_.size()), nullptr);
    SPLManager *m = SPLManager_New(TestAlloc, emitters, 200, 5, 6, 63);
    SPLManager_LoadResources(m, file_.data());
    return m;
  }
  static u32 Particles(const SPLEmitter *e) { return e->particles.count; }
  Bytes file_;
};

// The inverse of an odd number modulo 2^32.
u32 Inverse(u32 a) {
  u32 x = a;
  for (int i = 0; i < 5; i++) x *= 2 - a * x;
  return x;
}

TEST_F(Spl, TheGenerator) {
  EXPECT_EQ(SPLRandom_Next(), 0x1B0CB173u);
  EXPECT_EQ(SPLRandom_Next(), 0x13C434E2u);
  EXPECT_EQ(SPLRandom_Next(), 0xFA6515FDu);
  struct Case {
    u32 next;
    FX_fx32 want;
  };
  for (const Case &c : {Case{0xFFFFFFFFu, -1}, Case{0x7FFFFFFFu, 0x7FFFFF}}) {
    // The state before the one wanted.
    *SPLRandom_State() = (c.next - 0x1B0CB173u) * Inverse(0x5EEDF715u);
    EXPECT_EQ(SPLRandom_Fx32(24), c.want);
  }
}

TEST_F(Spl, PoolsOneShotsAndUpdateCycles) {
  SplEmitterDef plain, oneShot;
  oneShot.flags = SPL_FLAG_ONE_SHOT;
  oneShot.emitterLife = 2;
  oneShot.particleLife = 0;  // each particle lives two steps
  SPLManager *m = Manager({plain, oneShot});
  const VEC_Vec at = {0, 0, 0};
  EXPECT_EQ(SPLManager_CreateEmitter(m, 1, &at), nullptr);  // runs, but no handle
  EXPECT_EQ(m->activeEmitters.count, 1u);
  EXPECT_EQ(SPLManager_CreateEmitter(m, 2, &at), nullptr);  // past the file's definitions
  SPLEmitter *e = nullptr;
  for (int i = 1; i < 24; i++) ASSERT_NE(e = SPLManager_CreateEmitter(m, 0, &at), nullptr) << i;
  EXPECT_EQ(SPLManager_CreateEmitter(m, 0, &at), nullptr);  // the 25th
  e->misc |= 2u << 16;                                        // update cycle 2
  for (int i = 0; i < 4; i++) SPLManager_Update(m);
  EXPECT_EQ(e->age, 2);  // on the odd updates only
  // The one-shot left once its life was over and its particles gone.
  EXPECT_EQ(m->activeEmitters.count, 23u);
  SPLManager_DeleteAllEmitters(m);
  EXPECT_EQ(m->freeEmitters.count, 24u);
  EXPECT_EQ(m->freeParticles.count, 200u);
}

TEST_F(Spl, EmissionFractionsAndParticleLife) {
  SplEmitterDef half, once;
  half.emissionCount = 0x1800;
  half.particleLife = 100;
  once.emitterLife = 1;
  once.particleLife = 10;
  SPLManager *m = Manager({half, once});
  const VEC_Vec at = {0, 0, 0};
  SPLEmitter *a = SPLManager_CreateEmitter(m, 0, &at), *b = SPLManager_CreateEmitter(m, 1, &at);
  std::vector<u32> counts, life;
  for (int i = 0; i < 12; i++) {
    SPLManager_Update(m);
    counts.push_back(Particles(a));
    life.push_back(Particles(b));
  }
  EXPECT_EQ(std::vector<u32>(counts.begin(), counts.begin() + 4), (std::vector<u32>{1, 3, 4, 6}));
  // Emitted in step 1, it takes part in 11 steps and is gone after the 11th.
  EXPECT_EQ(life, (std::vector<u32>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
}

TEST_F(Spl, AnEvenCircleAndTheMotionRules) {
  SplEmitterDef circle, air0, air128, plane;
  circle.flags = 3;  // even circle about Z
  circle.emissionCount = 4 * 4096;
  circle.radius = 4096;
  circle.emitterLife = 1;
  for (SplEmitterDef *d : {&air0, &air128, &plane}) {
    d->axis[0] = 0, d->axis[1] = -4096, d->axis[2] = 0;
    d->speedAxis = 4096;
    d->emitterLife = 1;
  }
  air0.airResistance = 0;
  plane.collision = Block({(u32)-2048, 0}, 8);  // kill on crossing y = -0.5
  SPLManager *m = Manager({circle, air0, air128, plane});
  const VEC_Vec at = {0, 0, 0};
  SPLEmitter *c = SPLManager_CreateEmitter(m, 0, &at);
  SPLEmitter *a0 = SPLManager_CreateEmitter(m, 1, &at), *a128 = SPLManager_CreateEmitter(m, 2, &at);
  SPLEmitter *p = SPLManager_CreateEmitter(m, 3, &at);
  SPLManager_Update(m);
  // Angles 0, 0x4000, 0x8000, 0xC000 on the plane whose axes the Z reference
  // gives, (-1, 0, 0) and (0, -1, 0); the list is newest first.
  const VEC_Vec want[4] = {{4096, 0, 0}, {0, 4096, 0}, {-4096, 0, 0}, {0, -4096, 0}};
  int i = 0;
  for (SPLNode *n = c->particles.first; n; n = n->next, i++) {
    const VEC_Vec &v = ((SPLParticle *)n)->position;
    EXPECT_NEAR(v.x, want[i].x, 1) << i;
    EXPECT_NEAR(v.y, want[i].y, 1) << i;
  }
  EXPECT_EQ(i, 4);
  // Without speed randomness a speed is 255/256 of the header's: 4080, then
  // x 384/512 without air resistance's byte, unchanged with 128.
  EXPECT_EQ(((SPLParticle *)a0->particles.first)->velocity.y, -3060);
  EXPECT_EQ(((SPLParticle *)a128->particles.first)->velocity.y, -4080);
  EXPECT_EQ(Particles(p), 1u);
  SPLManager_Update(m);  // crosses the plane: placed on it, gone at the step's end
  EXPECT_EQ(Particles(p), 0u);
  EXPECT_EQ(Particles(a128), 1u);
}

// How many draws of the generator lead from state `from` to the current
// one (-1: more than eight).
int DrawsSince(u32 from) {
  const u32 now = *SPLRandom_State();
  int n = 0;
  for (; n < 8 && from != now; n++) {
    *SPLRandom_State() = from;
    SPLRandom_Next();
    from = *SPLRandom_State();
  }
  *SPLRandom_State() = now;
  return from == now ? n : -1;
}

constexpr FX_fx32 kRadius = 3 * 4096, kLength = 2 * 4096;
FX_fx32 MulFx(s64 a, s64 b) { return (FX_fx32)((a * b) >> 12); }
// A scale from -1.0 to just under 1.0, and the hemisphere volume's 0 to 1.0.
FX_fx32 SignedScale() { return (FX_fx32)((SPLRandom_Next() >> 23) * 16) - 4096; }
FX_fx32 UnsignedScale() { return (FX_fx32)((SPLRandom_Next() >> 23) * 8); }
FX_fx32 CylinderZ() { return (FX_fx32)(((s64)kLength * (SPLRandom_Next() >> 23) - (s64)kLength * 256) >> 8); }
// The plane of the X reference axis: a flat (x, y, z) lies at (z, -y, x).
VEC_Vec Tilt(FX_fx32 x, FX_fx32 y, FX_fx32 z) { return {z, -y, x}; }
VEC_Vec OnSphere(FX_fx32 r) {
  VEC_Vec v;
  SPLRandom_VecFx32(&v);
  return {MulFx(v.x, r), MulFx(v.y, r), MulFx(v.z, r)};
}

// Six particles of each shape at radius 3 and length 2 on the plane of the
// X reference axis, whose axes are (0, 0, 1) and (0, -1, 0). Each particle draws its shape's numbers,
// then four more (its two speeds, its scale and its life). The positions
// are worked out from the same generator ahead of the emission.
TEST_F(Spl, EveryShapePlacesItsParticlesFromTheGenerator) {
  constexpr FX_fx32 R = kRadius;
  struct Shape {
    u32 shape;
    FX_fx32 speedAway;
    VEC_Vec (*place)(VEC_Vec *direction);  // the position; the direction of a cylinder
  };
  const Shape shapes[] = {
      {1, 0, [](VEC_Vec *) { return OnSphere(R); }},
      {1, 4096, [](VEC_Vec *) { return OnSphere(R); }},  // moving away along its own direction
      {2, 0, [](VEC_Vec *) {
         VEC_Vec v;
         SPLRandom_VecFx32_XY(&v);
         return Tilt(MulFx(v.x, R), MulFx(v.y, R), 0);
       }},
      {4, 0, [](VEC_Vec *) {
         VEC_Vec v;
         SPLRandom_VecFx32(&v);
         const FX_fx32 x = MulFx(MulFx(v.x, R), SignedScale()), y = MulFx(MulFx(v.y, R), SignedScale());
         return VEC_Vec{x, y, MulFx(MulFx(v.z, R), SignedScale())};
       }},
      {5, 0, [](VEC_Vec *) {
         VEC_Vec v;
         SPLRandom_VecFx32_XY(&v);
         const FX_fx32 x = MulFx(MulFx(v.x, R), SignedScale());
         return Tilt(x, MulFx(MulFx(v.y, R), SignedScale()), 0);
       }},
      {6, 4096, [](VEC_Vec *dir) {  // moving away across its axis only
         VEC_Vec u;
         SPLRandom_VecFx32_XY(&u);
         const VEC_Vec across = {0, -u.y, u.x};
         VEC_Normalize(&across, dir);
         return Tilt(MulFx(u.x, R), MulFx(u.y, R), CylinderZ());
       }},
      {7, 0, [](VEC_Vec *) {
         VEC_Vec u;
         SPLRandom_VecFx32_XY(&u);
         const FX_fx32 x = MulFx(MulFx(u.x, R), SignedScale()), y = MulFx(MulFx(u.y, R), SignedScale());
         return Tilt(x, y, CylinderZ());
       }},
      {8, 0, [](VEC_Vec *) {  // the side of the plane's normal (1, 0, 0)
         VEC_Vec v = OnSphere(4096);
         if (v.x <= 0) v = {-v.x, -v.y, -v.z};
         return VEC_Vec{MulFx(v.x, R), MulFx(v.y, R), MulFx(v.z, R)};
       }},
      {9, 0, [](VEC_Vec *) {
         VEC_Vec v;
         SPLRandom_VecFx32(&v);
         if (v.x < 0) v = {-v.x, -v.y, -v.z};
         const FX_fx32 x = MulFx(MulFx(v.x, R), UnsignedScale()), y = MulFx(MulFx(v.y, R), UnsignedScale());
         return VEC_Vec{x, y, MulFx(MulFx(v.z, R), UnsignedScale())};
       }},
  };
  std::vector<SplEmitterDef> defs;
  for (const Shape &sh : shapes) {
    SplEmitterDef d;
    d.flags = sh.shape | 2u << 6;
    d.radius = kRadius;
    d.length = kLength;
    d.emissionCount = 6 * 4096;
    d.emitterLife = 1;
    d.particleLife = 100;
    d.speedAway = sh.speedAway;
    defs.push_back(d);
  }
  SPLManager *m = Manager(defs);
  for (u32 row = 0; row < defs.size(); row++) {
    const Shape &sh = shapes[row];
    SPLManager_DeleteAllEmitters(m);
    const VEC_Vec at = {0, 0, 0};
    SPLEmitter *e = SPLManager_CreateEmitter(m, row, &at);
    const u32 seed = 0x2468ACE1u + sh.shape + (u32)sh.speedAway;
    *SPLRandom_State() = seed;
    std::vector<VEC_Vec> positions, velocities;
    for (int i = 0; i < 6; i++) {
      VEC_Vec dir = {0, 0, 0};
      const VEC_Vec p = sh.place(&dir);
      for (int k = 0; k < 4; k++) SPLRandom_Next();
      if (sh.shape != 6) VEC_Normalize(&p, &dir);
      // No speed randomness: 255/256 of the speed, with no speed along the axis.
      const FX_fx32 away = (FX_fx32)(((s64)sh.speedAway * 255) >> 8);
      const VEC_Vec v = {MulFx(dir.x, away), MulFx(dir.y, away), MulFx(dir.z, away)};
      positions.push_back({p.x + v.x, p.y + v.y, p.z + v.z});  // moved once in the emitting step
      velocities.push_back(v);
    }
    const u32 after = *SPLRandom_State();
    *SPLRandom_State() = seed;
    SPLManager_Update(m);
    EXPECT_EQ(*SPLRandom_State(), after) << "shape " << sh.shape << ": the draws";
    ASSERT_EQ(Particles(e), 6u) << sh.shape;
    int i = 5;  // newest first
    for (SPLNode *n = e->particles.first; n; n = n->next, i--) {
      const SPLParticle *pt = (const SPLParticle *)n;
      EXPECT_NEAR(pt->position.x, positions[i].x, 2) << "shape " << sh.shape << ", particle " << i;
      EXPECT_NEAR(pt->position.y, positions[i].y, 2) << "shape " << sh.shape << ", particle " << i;
      EXPECT_NEAR(pt->position.z, positions[i].z, 2) << "shape " << sh.shape << ", particle " << i;
      EXPECT_NEAR(pt->velocity.x, velocities[i].x, 2) << "shape " << sh.shape << ", particle " << i;
      EXPECT_NEAR(pt->velocity.y, velocities[i].y, 2) << "shape " << sh.shape << ", particle " << i;
      EXPECT_NEAR(pt->velocity.z, velocities[i].z, 2) << "shape " << sh.shape << ", particle " << i;
    }
  }
}

// The behaviours on one particle, and the animations at given rates: what
// each changes, and how many numbers it draws.
TEST_F(Spl, BehavioursAndAnimationsOfOneParticle) {
  struct Behaviour {
    const char *what;
    void (*apply)(const u8 *, SPLParticle *, VEC_Vec *, SPLEmitter *);
    Bytes params;
    VEC_Vec position, velocity;
    u16 age;
    VEC_Vec wantPosition, wantAcc;
    int draws;  // -1: the random kicks, worked out from the generator
  };
  const auto hword = [](std::initializer_list<u16> h, size_t size) {
    Bytes b;
    for (u16 v : h) b.push_back((u8)v), b.push_back((u8)(v >> 8));
    b.resize(size, 0);
    return b;
  };
  const Bytes magnet = [&] {
    Bytes b = Block({4096, (u32)-8192, 0}, 16);
    b[12] = 0x00, b[13] = 0x08;  // force 0.5
    return b;
  }();
  const Bytes convergence = [&] {
    Bytes b = Block({8192, 0, (u32)-4096}, 16);
    b[12] = 0x00, b[13] = 0x04;  // force 0.25
    return b;
  }();
  const VEC_Vec p0 = {100, 200, 300};
  const Behaviour behaviours[] = {
      {"random kicks on an age the interval divides", SPLBehavior_ApplyRandom,
       hword({4096, (u16)-2048, 1000, 2}, 8), p0, {}, 4, p0, {}, -1},
      {"no kick between", SPLBehavior_ApplyRandom, hword({4096, (u16)-2048, 1000, 2}, 8), p0, {}, 3, p0, {}, 0},
      // acc += force x (target - position - velocity)
      {"magnet", SPLBehavior_ApplyMagnet, magnet, {1024, 0, 512}, {0, 100, 0}, 0, {1024, 0, 512},
       {1536, -4146, -256}, 0},
      // Rotations by a quarter turn: the row vector times the matrix.
      {"spin about x", SPLBehavior_ApplySpin, hword({0x4000, 0}, 8), p0, {}, 0, {100, -300, 200}, {}, 0},
      {"spin about y", SPLBehavior_ApplySpin, hword({0x4000, 1}, 8), p0, {}, 0, {300, 200, -100}, {}, 0},
      {"spin about z", SPLBehavior_ApplySpin, hword({0x4000, 2}, 8), p0, {}, 0, {-200, 100, 300}, {}, 0},
      {"spin about no axis", SPLBehavior_ApplySpin, hword({0x4000, 3}, 8), p0, {}, 0, {0, 0, 0}, {}, 0},
      // position += force x (target - position)
      {"convergence", SPLBehavior_ApplyConvergence, convergence, {0, 4096, 0}, {}, 0, {2048, 3072, -1024}, {}, 0},
  };
  for (const Behaviour &b : behaviours) {
    SPLParticle pt{};
    pt.position = b.position;
    pt.velocity = b.velocity;
    pt.age = b.age;
    VEC_Vec acc = {10, 20, 30}, want = {10 + b.wantAcc.x, 20 + b.wantAcc.y, 30 + b.wantAcc.z};
    const u32 seed = *SPLRandom_State();
    if (b.draws < 0) {
      // Each component in turn: (a x (r >> 23) - a x 256) >> 8.
      const s64 a[3] = {4096, -2048, 1000};
      FX_fx32 *w[3] = {&want.x, &want.y, &want.z};
      for (int k = 0; k < 3; k++) *w[k] += (FX_fx32)((a[k] * (SPLRandom_Next() >> 23) - a[k] * 256) >> 8);
      *SPLRandom_State() = seed;
    }
    b.apply(b.params.data(), &pt, &acc, nullptr);
    EXPECT_EQ(DrawsSince(seed), b.draws < 0 ? 3 : b.draws) << b.what;
    EXPECT_EQ(pt.position.x, b.wantPosition.x) << b.what;
    EXPECT_EQ(pt.position.y, b.wantPosition.y) << b.what;
    EXPECT_EQ(pt.position.z, b.wantPosition.z) << b.what;
    EXPECT_EQ(acc.x, want.x) << b.what;
    EXPECT_EQ(acc.y, want.y) << b.what;
    EXPECT_EQ(acc.z, want.z) << b.what;
  }

  // The header colour (blue) is the base between the colour block's start
  // (red) and end (green): rise to 10, peak to 30, fall to 50.
  Bytes header(80, 0);
  header[34] = 0x00, header[35] = 0x7C;
  const Bytes lerp = {0x1F, 0x00, 0xE0, 0x03, 10, 30, 50, 0, 4, 0}, steps = {0x1F, 0x00, 0xE0, 0x03, 10, 30, 50, 0, 0, 0};
  // Alpha: start 4, middle 31, end 8, rising to 20 and falling from 200;
  // the flicker in bits 16-23.
  const auto alpha = [](u32 flicker) {
    Bytes b = Block({4u | 31u << 5 | 8u << 10 | flicker << 16}, 8);
    b[4] = 20, b[5] = 200;
    return b;
  };
  // Textures 7, 3 and 5, forty rate units each.
  const Bytes tex = {7, 3, 5, 1, 1, 1, 1, 1, 3, 40, 0, 0};
  struct Animation {
    const char *what;
    void (*apply)(SPLParticle *, const SPLResource *, u32);
    Bytes block;
    u32 rate;
    u32 nextRandom;  // 0: any
    u32 want;        // the colour, the animation alpha or the texture index
    int draws;
  };
  const Animation animations[] = {
      {"colour before its rise", SPLAnim_Color, lerp, 5, 0, 0x001F, 0},
      {"colour rising, blended", SPLAnim_Color, lerp, 20, 0, 16 | 15u << 10, 0},
      {"colour rising, unblended", SPLAnim_Color, steps, 20, 0, 0x7C00, 0},
      {"colour at its peak's end", SPLAnim_Color, lerp, 30, 0, 0x7C00, 0},
      {"colour falling, blended", SPLAnim_Color, lerp, 40, 0, 15u << 5 | 16u << 10, 0},
      {"colour falling, unblended", SPLAnim_Color, steps, 40, 0, 0x03E0, 0},
      {"colour past its fall", SPLAnim_Color, lerp, 50, 0, 0x03E0, 0},
      // (x x (255 - ((flicker x b) >> 8))) >> 8, one number drawn each time.
      {"alpha rising", SPLAnim_Alpha, alpha(0), 10, 0, 16, 1},
      {"alpha held", SPLAnim_Alpha, alpha(0), 100, 0, 30, 1},
      {"alpha falling", SPLAnim_Alpha, alpha(0), 230, 0, 17, 1},
      {"alpha at the end", SPLAnim_Alpha, alpha(0), 255, 0, 7, 1},
      {"alpha held, flickering", SPLAnim_Alpha, alpha(255), 100, 0x80000000u, 15, 1},
      {"texture of the first step", SPLAnim_Texture, tex, 39, 0, 7, 0},
      {"texture of the second step", SPLAnim_Texture, tex, 40, 0, 3, 0},
      {"texture of the third step", SPLAnim_Texture, tex, 119, 0, 5, 0},
      {"texture past the steps", SPLAnim_Texture, tex, 120, 0, 9, 0},
  };
  for (const Animation &a : animations) {
    SPLResource r{};
    r.header = header.data();
    r.colorAnm = r.alphaAnm = r.texAnm = a.block.data();
    SPLParticle pt{};
    pt.alpha = 21 | 5u << 5;
    pt.color = 0x1234;
    pt.texIndex = 9;
    if (a.nextRandom) *SPLRandom_State() = (a.nextRandom - 0x1B0CB173u) * Inverse(0x5EEDF715u);
    const u32 seed = *SPLRandom_State();
    a.apply(&pt, &r, a.rate);
    EXPECT_EQ(DrawsSince(seed), a.draws) << a.what;
    const u32 got = a.apply == SPLAnim_Color ? pt.color : a.apply == SPLAnim_Alpha ? (pt.alpha >> 5) & 31u : pt.texIndex;
    EXPECT_EQ(got, a.want) << a.what;
    EXPECT_EQ(pt.alpha & 31, 21) << a.what << ": the particle's own alpha";
  }
}

TEST_F(Spl, QuadsTagsAndTextures) {
  SplEmitterDef bill, clear, wide, dir;
  bill.emissionCount = 3 * 4096;
  bill.emitterLife = 1;
  clear.alpha = 0;
  clear.emitterLife = 1;
  wide.emitterLife = 1;
  wide.drawWord = 1 | (1ull << 28);  // the scale animation acts on the width
  wide.scaleAnm = Block({0x20002000, 0xFFFF2000}, 12);
  dir.flags = 1u << 4;  // directional billboard moving along the view axis
  dir.axis[0] = 0, dir.axis[1] = 0, dir.axis[2] = 4096;
  dir.speedAxis = 4096;
  dir.emitterLife = 1;
  romfix::SplTextureDef tex;
  tex.param = 2u << 4 | 1u << 8;
  tex.image.assign(32 * 16 / 2, 1);
  SPLManager *m = Manager({bill, clear, wide, dir}, {tex});
  const VEC_Vec at = {0, 0, 0};
  MTX_Mtx43 view;
  MTX_Identity43_(&view);
  SIM_G3TagEnable(1);
  struct Case {
    u32 def;
    size_t quads, attrs;
  };
  for (const Case &c : {Case{0, 3, 3}, Case{1, 0, 1}, Case{2, 1, 1}, Case{3, 0, 1}}) {
    SPLManager_DeleteAllEmitters(m);
    SPLEmitter *e = SPLManager_CreateEmitter(m, c.def, &at);
    SPLManager_Update(m);
    m2test::G3SeenMessages().clear();
    gTags.clear();
    SPLManager_Draw(m, &view);
    EXPECT_EQ(Count(BEGIN_MSG), c.quads) << c.def;
    EXPECT_EQ(Count(POLYGON_ATTR_MSG), c.attrs) << c.def;
    // One tag per particle with the emitter's kind and the particle's age,
    // and the run ended.
    ASSERT_EQ(gTags.size(), Particles(e) + 1) << c.def;
    for (size_t k = 0; k + 1 < gTags.size(); k++) {
      EXPECT_EQ(gTags[k].a, SIM_G3TagId(e) | 0x03000000u);
      EXPECT_EQ(gTags[k].c, 1u);
    }
    EXPECT_EQ(gTags.back().a, 0u);
    // The texture matrix spans the 32 x 16 texture.
    const m2test::G3Seen *s = Last(SCALE_MSG);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->words[0], 32u * 4096);
    EXPECT_EQ(s->words[1], 16u * 4096);
    if (c.def == 2) {
      const m2test::G3Seen *mtx = Last(MULT43_MSG);
      ASSERT_NE(mtx, nullptr);
      // The base scale is 255/256 of the header's (no randomness): 4080;
      // the width doubles, the height stays.
      EXPECT_EQ(mtx->words[0], 8160u);
      EXPECT_EQ(mtx->words[4], 4080u);
    }
  }
}

TEST_F(Spl, ChildrenFollowTheirParents) {
  SplEmitterDef d;
  d.emitterLife = 1;
  // Two children a step from the first frame, living three steps, at the
  // parent's scale (ratio 63 + 1 of 64).
  d.child = Block({0, 4096 | 3u << 16, 63u << 8, 2 | 1u << 16, 0}, 20);
  SPLManager *m = Manager({d});
  const VEC_Vec at = {0, 0, 0};
  SPLEmitter *e = SPLManager_CreateEmitter(m, 0, &at);
  std::vector<u32> children;
  for (int i = 0; i < 4; i++) {
    SPLManager_Update(m);
    children.push_back(e->children.count);
  }
  EXPECT_EQ(children, (std::vector<u32>{2, 4, 6, 6}));
  const SPLParticle *parent = (const SPLParticle *)e->particles.first, *child = (const SPLParticle *)e->children.first;
  EXPECT_EQ(child->baseScale, parent->baseScale);
  EXPECT_EQ(child->alpha & 31, 31);
  MTX_Mtx43 view;
  MTX_Identity43_(&view);
  SPLManager_Draw(m, &view);
  EXPECT_EQ(Count(BEGIN_MSG), 7u);  // the parent and its six children
}

TEST_F(Spl, ASharedImageTakesTheOtherTexturesAddress) {
  romfix::SplTextureDef own, shared;
  own.param = 3;
  own.image.assign(64, 7);
  own.palette.assign(32, 9);
  shared.param = 3 | 1u << 17 | 0u << 18;
  SPLManager *m = Manager({SplEmitterDef{}}, {own, shared});
  static std::vector<u32> sizes;
  sizes.clear();
  SPLManager_UploadTexturesEx(m, [](u32 size, BOOL, u32, u32) -> u32 {
    sizes.push_back(size);
    return 0x2000;
  });
  EXPECT_EQ(sizes, (std::vector<u32>{64}));  // one image loaded
  EXPECT_EQ(m->textures[1].texAddr, 0x2000u);
  SPLManager_UploadPalettesEx(m, [](u32, BOOL, u32, u32) -> u32 { return 0x100; });
  EXPECT_EQ(m->textures[0].plttAddr, 0x100u);
  EXPECT_EQ(m->textures[1].plttAddr, 0u);
}

TEST_F(Spl, DamagedFilesAreRefused) {
  SplEmitterDef d;
  d.gravity = Block({0}, 8);
  romfix::SplTextureDef t;
  t.image.assign(16, 0);
  t.palette.assign(8, 0);
  const Bytes good = romfix::SplResource({d}, {t});
  Bytes manyDefs = good;
  manyDefs[8] = 9;
  Bytes bigImage = good;
  bigImage[32 + 88 + 8 + 8] = 0xFF;  // the image size
  for (const Bytes &b : {Bytes(good.begin(), good.begin() + 20), manyDefs, bigImage,
                         Bytes(good.begin(), good.end() - 1)})
    EXPECT_NE(SPLResource_CheckFile(b.data(), (u32)b.size()), nullptr);
  EXPECT_EQ(SPLResource_CheckFile(good.data(), (u32)good.size()), nullptr);
  OneArchive({Bytes(good.begin(), good.end() - 8), good});
  testing::internal::CaptureStderr();
  EXPECT_EQ(Particle_ReadResource(0, 0, 7), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("particle resource (archive 0, member 0)"),
            std::string::npos);
  void *f = Particle_ReadResource(0, 1, 7);
  ASSERT_NE(f, nullptr);
  QJL_HeapFree(f);
}

// ---------------------------------------------------------------- systems

class Systems : public Spl {
 protected:
  void SetUp() override {
    Spl::SetUp();
    Particle_Init(7);
    works_.assign(17, std::vector<u8>(0x9000));
  }
  void TearDown() override {
    Particle_Free();
    QJL_G3DSysFree();
    Spl::TearDown();
  }
  std::vector<std::vector<u8>> works_;
};

TEST_F(Systems, SlotsLimitsAndFrameStyleVram) {
  QJL_G3DSysCreate(1, 1, 1, 1, 0, 7, nullptr);
  GX_SetBankForTex(GX_VRAM_A);
  GX_SetBankForTexPltt(GX_VRAM_F);
  EXPECT_EQ(Particle_DrawAndUpdateAll(), 0u);
  std::vector<Particle *> s;
  for (int i = 0; i < 16; i++) {
    s.push_back(Particle_CreateSystem(works_[i].data(), 0x9000, FALSE, 7));
    ASSERT_NE(s.back(), nullptr);
  }
  EXPECT_EQ(Particle_CreateSystem(works_[16].data(), 0x9000, FALSE, 7), nullptr);
  Particle_DeleteSystem(s[3]);
  Particle *again = Particle_CreateSystem(works_[3].data(), 0x9000, TRUE, 7);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->slot, 3);
  EXPECT_NE(Particle_GetCamera(again), nullptr);

  GfdFrmTexVramState texBefore, texAfter;
  GfdFrmPlttVramState plttBefore, plttAfter;
  QVS_GfdGetFrmTexVramState(&texBefore);
  QVS_GfdGetFrmPlttVramState(&plttBefore);
  SplEmitterDef plain, magnet;
  magnet.magnet = Block({0}, 16);
  romfix::SplTextureDef t;
  t.param = 3 | 1u << 4;
  t.image.assign(128, 5);
  t.palette.assign(32, 6);
  const Bytes file = romfix::SplResource({plain, magnet}, {t});
  void *copy = QJL_HeapAlloc(7, (u32)file.size(), FALSE);
  std::memcpy(copy, file.data(), file.size());
  Particle_SetResource(again, copy, 1, nullptr);
  QVS_GfdGetFrmTexVramState(&texAfter);
  EXPECT_NE(std::memcmp(&texBefore, &texAfter, sizeof texAfter), 0);  // VRAM taken

  const VEC_Vec at = {0, 0, 0};
  SPLEmitter *e = Particle_CreateEmitter(again, 0, &at);
  EXPECT_EQ(ParticleEmitter_SetMagnetTarget(e, &at), nullptr);
  SPLEmitter *withMagnet = Particle_CreateEmitter(again, 1, &at);
  const VEC_Vec target = {1, 2, 3};
  EXPECT_NE(ParticleEmitter_SetMagnetTarget(withMagnet, &target), nullptr);
  EXPECT_EQ(SPLi_Rd32(withMagnet->resource->behaviors[0].params, 8), 3u);
  for (int i = 2; i < 24; i++) Particle_CreateEmitter(again, 0, &at);
  static bool called;
  called = false;
  EXPECT_EQ(Particle_CreateEmitterWithCallback(again, 0, [](SPLEmitter *) { called = true; }, nullptr),
            (SPLEmitter *)~(uintptr_t)0);
  EXPECT_FALSE(called);
  EXPECT_EQ(Particle_DrawAndUpdateAll(), 16u);

  Particle_DeleteSystem(again);
  QVS_GfdGetFrmTexVramState(&texAfter);
  QVS_GfdGetFrmPlttVramState(&plttAfter);
  EXPECT_EQ(std::memcmp(&texBefore, &texAfter, sizeof texAfter), 0);
  EXPECT_EQ(std::memcmp(&plttBefore, &plttAfter, sizeof plttAfter), 0);
}

TEST_F(Systems, SixtyFramesOfASystemThroughTheCommandRoad) {
  QJL_G3DSysCreate(0, 1, 0, 1, 0, 7, nullptr);
  GX_SetBankForTex(GX_VRAM_A);
  GX_SetBankForTexPltt(GX_VRAM_F);
  SplEmitterDef d;
  d.emissionCount = 2 * 4096;
  d.particleLife = 10;
  d.gravity = Block({0xFFF00000}, 8);  // falling
  romfix::SplTextureDef t;
  t.param = 3 | 1u << 4 | 1u << 8;
  t.image.assign(16 * 16 / 4, 2);
  t.palette.assign(8, 3);
  OneArchive({romfix::SplResource({d}, {t})});
  Particle *s = Particle_CreateSystem(works_[0].data(), 0x9000, TRUE, 7);
  Particle_SetResource(s, Particle_ReadResource(0, 0, 7), 1, nullptr);
  ASSERT_NE(s->resource, nullptr);
  const VEC_Vec at = {0, 0, 0};
  ASSERT_NE(Particle_CreateEmitter(s, 0, &at), nullptr);
  SIM_G3TagEnable(1);
  for (u32 f = 0; f < 60; f++) {
    m2test::G3SeenMessages().clear();
    gTags.clear();
    EXPECT_EQ(Particle_DrawAndUpdateAll(), 1u);
    // Two particles a step; after f steps those of the last ten are alive.
    const size_t want = f < 10 ? 2 * f : 20;
    EXPECT_EQ(Count(BEGIN_MSG), want) << f;
    size_t tagged = 0;
    for (const Tag &tag : gTags) tagged += (tag.a >> 24) == 0x03;
    EXPECT_EQ(tagged, want) << f;
  }
}

} // namespace
