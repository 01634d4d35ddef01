// The particle library and engine M1's particle systems: the generator, the
// pools and emission, behaviours and animations on one particle, the values
// the file may leave at 0, the quads that reach the 3D commands, the file's
// checks, and the systems' slots, work areas, VRAM and limits. Resource
// files come from the fixture builder.
#include <cstring>
#include <string>
#include <vector>

#include "gx/gx_vram.h"
#include "hw/g3sim.h"
#include "m1_g3d_test.h"
#include "m1_test.h"
#include "m1/particle.h"
#include "m1/spl.h"
#include "m1kit.h"
#include "romfix/kitfix.h"
#include "romfix/splfix.h"

using namespace QZ_NS;
using m1test::M1Test;
using romfix::Bytes;
using romfix::SplEmitterDef;
using romfix::SplTextureDef;

namespace m1_particle_test {

// Message types as the 3D recorder stores them in G3Seen::type. The drawing tests compare whole
// sequences of these values, so a wrong number here shows up as a wrong order of commands.
enum : u32 {
  MTXMODE_MSG = 5,
  IDENTITY_MSG = 10,
  TRANSLATE_MSG = 12,
  LOAD43_MSG = 14,
  MULT43_MSG = 16,
  POLYGON_ATTR_MSG = 28,
  TEXIMAGE_MSG = 29,
  BEGIN_MSG = 35,
};
enum : HeapID { HEAP = 0 };

// The arena behind TestAlloc. It must get its full size before the first allocation, because the
// managers hold raw pointers into it and a later resize could move the bytes.
std::vector<u8> gWork;
size_t gWorkAt;
void *TestAlloc(u32 size) {
  void *p = gWork.data() + gWorkAt;
  // Rounds each request up to a multiple of 8, so that a request of 13 bytes moves the offset by
  // (13 + 7) & ~7 = 16 and the next block keeps the alignment. Nothing is handed back singly;
  // setting gWorkAt to 0 gives up the whole arena.
  gWorkAt += (size + 7) & ~7u;
  EXPECT_LE(gWorkAt, gWork.size());
  return p;
}

// Writes each word low byte first, whatever the host's order, then sets the length to exactly
// `size`. Three words with a size of 16 give 12 bytes of data and four zeros, which a test may
// patch afterwards. A size below the data's length would cut it.
Bytes Words(std::initializer_list<u32> words, size_t size) {
  Bytes b;
  for (u32 w : words)
    for (int i = 0; i < 4; i++) b.push_back((u8)(w >> (8 * i)));
  b.resize(size, 0);
  return b;
}

// The 16-bit counterpart of Words: 0x1234 becomes the bytes 34 12. Callers pack two byte fields
// into one half, so 64 | 192 << 8 is stored as 64 followed by 192.
Bytes Halves(std::initializer_list<u16> halves, size_t size) {
  Bytes b;
  for (u16 h : halves) b.push_back((u8)h), b.push_back((u8)(h >> 8));
  b.resize(size, 0);
  return b;
}

std::vector<u32> Types() {
  std::vector<u32> t;
  for (const m1test::G3Seen &s : m1test::G3SeenMessages()) t.push_back(s.type);
  return t;
}

// How many draws of the generator lead from `from` to its state now (-1:
// more than eight).
int DrawsSince(u32 from) {
  // Replays the generator from the older state and counts the steps until it meets the present
  // one. The present state is saved first and put back at the end, so that counting doesn't change
  // the numbers the rest of the test draws.
  const u32 now = *SPLRandom_State();
  int n = 0;
  for (; n < 8 && from != now; n++) {
    *SPLRandom_State() = from;
    // The returned value serves as the next starting point, which works because the generator
    // returns its whole new state.
    from = SPLRandom_Next();
  }
  *SPLRandom_State() = now;
  // The comparison is repeated because the loop also ends after eight steps: a match on the eighth
  // still counts as 8, and only a miss gives -1.
  return from == now ? n : -1;
}

// Base for the library tests: each test starts with a zeroed arena of 0x20000 bytes and empty
// message records, then builds its managers from emitter definitions through Manager().
class Spl : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    gWork.assign(0x20000, 0);
    gWorkAt = 0;
    m1test::G3SeenMessages().clear();
    m1test::G3TagsSeen().clear();
  }
  void TearDown() override {
    // Tagging is a global switch of the simulated hardware, so it is turned off here lest it carry
    // over into the next test.
    SIM_G3TagEnable(0);
    m1test::G3SeenMessages().clear();
    M1Test::TearDown();
  }
  SPLManager *Manager(const std::vector<SplEmitterDef> &defs, const std::vector<SplTextureDef> &tex = {}) {
    // The file is kept in a member so that its bytes outlive this call, as the manager goes on
    // working from them. A second call replaces them, so a manager from an earlier call must not
    // be used after that.
    file_ = romfix::SplResource(defs, tex);
    EXPECT_EQ(QVS_SplCheckFile(file_.data(), file_.size()), nullptr);
    // Pools of 24 emitters and 200 particles, with rotating polygon ids from 6 to 63. The pool
    // tests below count on these sizes.
    SPLManager *m = SPLManager_New(TestAlloc, 24, 200, 5, 6, 63);
    SPLManager_LoadResources(m, file_.data());
    return m;
  }
  // The newest particle, as the list grows at its head. An empty list has a null head, so callers
  // run an update that emits before they read through this.
  static SPLParticle *First(const SPLEmitter *e) { return (SPLParticle *)e->particles.head; }
  Bytes file_;
};

TEST_F(Spl, TheGeneratorFromAStart) {
  EXPECT_EQ(*SPLRandom_State(), 0u);
  EXPECT_EQ(SPLRandom_Next(), 0x1B0CB173u);
  // One step is state * 0x5EEDF715 + 0x1B0CB173, modulo 2 to the 32nd. From state 0 the product
  // vanishes, which is why the first number above is the increment itself.
  EXPECT_EQ(SPLRandom_Next(), 0x1B0CB173u * 0x5EEDF715u + 0x1B0CB173u);
  *SPLRandom_State() = 0;
  // Asking for 24 bits keeps the top 24 of the 32: 0x1B0CB173 shifted right by 8 is 0x1B0CB1.
  EXPECT_EQ(SPLRandom_Fx32(24), 0x1B0CB1);  // top bit clear
  SPLRandom_Next();
  const u32 before = *SPLRandom_State();
  // The third number from the start has its top bit set, so it shows that the shift is an
  // arithmetic one and that results can be negative.
  const FX_fx32 third = SPLRandom_Fx32(24);
  EXPECT_EQ((u32)third >> 31, *SPLRandom_State() >> 31);  // the shift keeps the sign
  EXPECT_LT(third, 0);
  EXPECT_EQ(DrawsSince(before), 1);
  VEC_Vec v;
  SPLRandom_VecFx32_XY(&v);
  EXPECT_EQ(v.z, 0);
  // The vector has unit length, 4096 in fixed point. The margin of 8 allows for rounding when it
  // is normalised.
  EXPECT_NEAR(VEC_Mag(&v), 4096, 8);
}

// Follows the emitter pool from empty to full and back. A self-deleting emitter takes a place in
// the pool although its creation returns null, so null alone doesn't tell a failure from a
// success; the active count does.
TEST_F(Spl, PoolsIndexesSelfDeletingEmittersAndUpdateCycles) {
  SplEmitterDef plain, selfDeleting, forever;
  selfDeleting.flags = SPL_FLAG_SELF_DELETE;
  selfDeleting.emitterLife = 2;
  selfDeleting.particleLife = 0;
  forever.flags = SPL_FLAG_SELF_DELETE;  // duration 0: never removed by the update
  SPLManager *m = Manager({plain, selfDeleting, forever});
  const VEC_Vec at = {0, 0, 0};
  EXPECT_EQ(SPLManager_CreateEmitter(m, 3, &at), nullptr);  // past the file's resources
  EXPECT_EQ(m->activeEmitters.count, 0);
  EXPECT_EQ(SPLManager_CreateEmitter(m, 1, &at), nullptr);  // runs, without a handle
  EXPECT_EQ(SPLManager_CreateEmitter(m, 2, &at), nullptr);
  EXPECT_EQ(m->activeEmitters.count, 2);
  SPLEmitter *e = nullptr;
  // Two places are already taken by the emitters without handles, so 22 more fill the pool of 24.
  // `e` ends up as the last one made, and the steps below work on that one.
  for (int i = 2; i < 24; i++) ASSERT_NE(e = SPLManager_CreateEmitter(m, 0, &at), nullptr) << i;
  EXPECT_EQ(SPLManager_CreateEmitter(m, 0, &at), nullptr);  // the 25th
  e->misc |= 2u << 16;                                        // parity 1 only
  for (int i = 0; i < 6; i++) SPLManager_Update(m);
  // With its update cycle set, the emitter is updated on every other pass: six passes raise its
  // age by 3.
  EXPECT_EQ(e->age, 3);
  EXPECT_EQ(m->activeEmitters.count, 23);  // the self-deleting one with a duration is gone
  // Terminated: removed once its particles have died.
  e->state |= SPL_STATE_TERMINATE;
  SPLManager_Update(m);
  // Terminating stops the emitter but doesn't remove it while it still has live particles, so the
  // count holds for now. The 24 passes that follow give it 12 updates of its own, enough for them
  // to die.
  EXPECT_EQ(m->activeEmitters.count, 23);
  for (int i = 0; i < 24; i++) SPLManager_Update(m);
  EXPECT_EQ(m->activeEmitters.count, 22);
  SPLManager_DeleteAllEmitters(m);
  // Deleting the emitters must return their particles too. Both free lists are back at the sizes
  // given in Manager(), so nothing leaked from either pool.
  EXPECT_EQ(m->freeEmitters.count, 24);
  EXPECT_EQ(m->freeParticles.count, 200);
}

// Each case runs one emitter and records its particle count after every update. Fractions carry
// over: at 2048, half a particle, the sum reaches 1.0 on every second update, giving 0, 1, 1, 2,
// 2, 3. The lifetime of 100 outlasts those sequences, so only the last case sees a particle die.
TEST_F(Spl, EmissionCountsDelaysIntervalsAndLifetimes) {
  struct Case {
    const char *what;
    FX_fx32 count;
    // The delay and the duration are counted in updates. A delay of 10 leaves ten updates empty
    // and emits in the 11th; a duration of 0 keeps the emitter emitting without end, and 1 allows
    // a single emission.
    u16 delay, duration, lifetime;
    u8 interval;
    std::vector<s32> want;  // parent particles after each update
  };
  const Case cases[] = {
      {"half a particle an emission", 2048, 0, 0, 100, 1, {0, 1, 1, 2, 2, 3}},
      {"a start delay of 10", 4096, 10, 1, 100, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
      {"no start delay", 4096, 0, 1, 100, 1, {1, 1}},
      {"an interval of 3", 4096, 0, 0, 100, 3, {1, 1, 1, 2, 2, 2, 3}},
      {"an interval of 0 counts as 1", 4096, 0, 0, 100, 0, {1, 2, 3}},
      // Lifetime (10 x 255 >> 8) + 1 = 10: updated at ages 0 to 10, gone in
      // the 11th update.
      {"a lifetime of 10", 4096, 0, 1, 10, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
  };
  for (const Case &c : cases) {
    SplEmitterDef d;
    d.emissionCount = c.count;
    d.startDelay = c.delay;
    d.emitterLife = c.duration;
    d.particleLife = c.lifetime;
    d.interval = c.interval;
    // Every case builds its manager over the one before it. That works because nothing from an
    // earlier case is read again.
    gWorkAt = 0;
    SPLManager *m = Manager({d});
    const VEC_Vec at = {0, 0, 0};
    SPLEmitter *e = SPLManager_CreateEmitter(m, 0, &at);
    std::vector<s32> seen;
    for (size_t i = 0; i < c.want.size(); i++) {
      SPLManager_Update(m);
      seen.push_back(e->particles.count);
    }
    EXPECT_EQ(seen, c.want) << c.what;
  }
}

TEST_F(Spl, AnEvenCircleAndShapesPastTheTable) {
  SplEmitterDef circle, past;
  circle.flags = 3;  // even circle about Z
  // Four particles in a single emission share the circle evenly, so their angles are 65536 / 4 =
  // 16384 apart.
  circle.emissionCount = 4 * 4096;
  circle.radius = 4096;
  circle.emitterLife = 1;
  // Shape 12 lies past the table of shapes. The radius is still set, so that a particle placed by
  // any shape would show up away from the emitter.
  past.flags = 12;
  past.radius = 4096;
  past.emitterLife = 1;
  SPLManager *m = Manager({circle, past});
  const VEC_Vec at = {0, 0, 0};
  SPLEmitter *c = SPLManager_CreateEmitter(m, 0, &at);
  SPLEmitter *p = SPLManager_CreateEmitter(m, 1, &at);
  SPLManager_Update(m);
  // Angles 0, 16384, 32768 and 49152 on the plane of the Z axis, whose axes
  // are (-1, 0, 0) and (0, -1, 0); the list is newest first.
  const VEC_Vec want[4] = {{4096, 0, 0}, {0, 4096, 0}, {-4096, 0, 0}, {0, -4096, 0}};
  int i = 0;
  // The head is the particle at angle 49152, whose sine is -1 and cosine 0. The sine scales the
  // first axis, and -1 times (-1, 0, 0) gives the expected (4096, 0, 0).
  for (SPLNode *n = c->particles.head; n; n = n->next, i++) {
    EXPECT_NEAR(((SPLParticle *)n)->position.x, want[i].x, 1) << i;
    EXPECT_NEAR(((SPLParticle *)n)->position.y, want[i].y, 1) << i;
  }
  EXPECT_EQ(i, 4);
  const SPLParticle *q = First(p);
  EXPECT_EQ(q->position.x, 0);  // at the emitter
  EXPECT_EQ(q->position.y, 0);
  EXPECT_EQ(q->position.z, 0);
}

// The behaviours on one particle: what each changes, and the numbers drawn.
TEST_F(Spl, BehavioursOfOneParticle) {
  struct Case {
    const char *what;
    SPLBehaviorFunc apply;
    Bytes data;
    VEC_Vec position, velocity;
    FX_fx32 plane;  // the emitter's collision height, 0x80000000 for none
    VEC_Vec wantPosition, wantVelocity, wantAcc;
    u16 wantAge;
    int draws;
  };
  // The target is (4096, -8192, 0), and the force is the half at byte 12. The pull aims from where
  // the particle is about to be, velocity included: on y, (-8192 - (0 + 100)) / 2 = -4146. It goes
  // into the acceleration and leaves the position alone.
  Bytes magnet = Words({4096, (u32)-8192, 0}, 16);
  magnet[13] = 0x08;  // force 0.5
  // Unlike the magnet, this moves the position itself, by the force's share of the distance left:
  // y goes from 4096 to 4096 - 4096 / 4 = 3072, and the acceleration stays 0.
  Bytes convergence = Words({8192, 0, (u32)-4096}, 16);
  convergence[13] = 0x04;  // force 0.25
  const FX_fx32 none = (FX_fx32)0x80000000;
  const VEC_Vec p0 = {100, 200, 300};
  // The particle's age is 3 and its lifetime 20 throughout. Interval 2 doesn't divide 3, so that
  // random case draws nothing; when it acts, it draws once for each axis. A quarter turn about x
  // takes (y, z) = (200, 300) to (-300, 200). A wanted age of 20 means that the plane ended the
  // particle by setting its age to its lifetime.
  const Case cases[] = {
      {"gravity", SPLBehavior_ApplyGravity, Halves({16, (u16)-32, 0}, 8), p0, {}, none, p0, {}, {16, -32, 0}, 3, 0},
      {"random with interval 0 acts every age", SPLBehavior_ApplyRandom, Halves({0, 0, 0, 0}, 8), p0, {}, none, p0,
       {}, {}, 3, 3},
      {"random off its interval", SPLBehavior_ApplyRandom, Halves({4096, 4096, 4096, 2}, 8), p0, {}, none, p0, {},
       {}, 3, 0},
      {"magnet", SPLBehavior_ApplyMagnet, magnet, {1024, 0, 512}, {0, 100, 0}, none, {1024, 0, 512}, {0, 100, 0},
       {1536, -4146, -256}, 3, 0},
      {"spin about x", SPLBehavior_ApplySpin, Halves({0x4000, 0}, 4), p0, {}, none, {100, -300, 200}, {}, {}, 3, 0},
      {"spin about an axis past z", SPLBehavior_ApplySpin, Halves({0x4000, 3}, 4), p0, {}, none, p0, {}, {}, 3, 0},
      {"convergence", SPLBehavior_ApplyConvergence, convergence, {0, 4096, 0}, {}, none, {2048, 3072, -1024}, {},
       {}, 3, 0},
      // Born on the plane and moving down: put back on it.
      {"bounce of 1.0", SPLBehavior_ApplyCollisionPlane, Words({0, 0x1000 | 1u << 16}, 8), {0, -5, 0},
       {0, -100, 0}, none, {0, 0, 0}, {0, 100, 0}, {}, 3, 0},
      {"bounce of 0.5", SPLBehavior_ApplyCollisionPlane, Words({0, 0x0800 | 1u << 16}, 8), {0, -5, 0},
       {0, -100, 0}, none, {0, 0, 0}, {0, 50, 0}, {}, 3, 0},
      {"end on crossing", SPLBehavior_ApplyCollisionPlane, Words({0, 0}, 8), {0, -5, 0}, {0, -100, 0}, none,
       {0, 0, 0}, {0, -100, 0}, {}, 20, 0},
      {"the emitter's own height", SPLBehavior_ApplyCollisionPlane, Words({0, 0}, 8), {0, 200, 0}, {}, 100,
       {0, 100, 0}, {}, {}, 20, 0},
      {"no crossing", SPLBehavior_ApplyCollisionPlane, Words({(u32)-4096, 0}, 8), {0, 200, 0}, {}, none,
       {0, 200, 0}, {}, {}, 3, 0},
  };
  for (const Case &c : cases) {
    // Zeroed structures put the birth height at 0. A particle at 200 has therefore passed a plane
    // at 100 from below, although it isn't moving, while a plane at -4096 has both heights on the
    // same side and does nothing.
    SPLEmitter e{};
    e.collisionPlaneY = c.plane;
    SPLParticle pt{};
    pt.position = c.position;
    pt.velocity = c.velocity;
    pt.age = 3;
    pt.lifetime = 20;
    VEC_Vec acc = {0, 0, 0};
    // Taken just before the call, so that the count covers the numbers drawn by this behaviour
    // alone. A changed count would shift every later random value of an effect.
    const u32 seed = *SPLRandom_State();
    c.apply(c.data.data(), &pt, &acc, &e);
    EXPECT_EQ(DrawsSince(seed), c.draws) << c.what;
    EXPECT_EQ(pt.position.x, c.wantPosition.x) << c.what;
    EXPECT_EQ(pt.position.y, c.wantPosition.y) << c.what;
    EXPECT_EQ(pt.position.z, c.wantPosition.z) << c.what;
    EXPECT_EQ(pt.velocity.y, c.wantVelocity.y) << c.what;
    EXPECT_EQ(acc.x, c.wantAcc.x) << c.what;
    EXPECT_EQ(acc.y, c.wantAcc.y) << c.what;
    EXPECT_EQ(acc.z, c.wantAcc.z) << c.what;
    EXPECT_EQ(pt.age, c.wantAge) << c.what;
  }
}

TEST_F(Spl, AnimationsAtTheirPhases) {
  SplEmitterDef d;
  d.color = 0x7C00;
  // Scale runs from 0 to 4096 by phase 64, holds until 192, then falls to 1000 at 255. Phase 32 is
  // half way in, so 2048; phase 200 is 55 of 63 steps from the end, so 1000 + 3096 * 55 / 63 =
  // 3702.
  d.scaleAnm = Halves({0, 4096, 1000, 64 | 192 << 8}, 12);
  // The blend runs from 0x001F at phase 0 to the particle's own 0x7C00 at phase 128. At phase 64
  // red is 31 - 15 = 16 and blue is 15, as the half step of 15.5 is cut towards zero in both.
  d.colorAnm = Halves({0x001F, 0x03E0, 0 | 128 << 8, 200, 4}, 12);  // interpolated
  d.alphaAnm = Bytes{0xFF, 0x03, 0, 0, 0, 255};                      // 31, 31, 0; no reduction
  // Four of the eight index places are used, each for 64 phases: 63 / 64 = 0 picks 7, 64 / 64 = 1
  // picks 8, and 255 / 64 = 3 picks 10.
  d.texAnm = Bytes{7, 8, 9, 10, 0, 0, 0, 0, 4, 64, 0, 0};
  // Only the end scale, 2048, is given. Children start at full scale, 4096, and approach it over
  // their lives, while their alpha goes from 31 to 0.
  d.child = Halves({0, 0, 2048}, 20);
  SPLManager *m = Manager({d});
  const SPLResource *r = &m->resources[0];
  struct Case {
    const char *what;
    void (*anim)(SPLParticle *, const SPLResource *, u32);
    u32 phase;
    s32 want;
    // Each case names the one field its animation writes. The lambdas below capture nothing, which
    // lets them convert to this plain function pointer.
    s32 (*read)(const SPLParticle &);
  };
  const auto scale = [](const SPLParticle &p) -> s32 { return p.animScale; };
  const auto colour = [](const SPLParticle &p) -> s32 { return p.colour; };
  const auto alpha = [](const SPLParticle &p) -> s32 { return (p.alphaBits >> 5) & 31; };
  const auto texture = [](const SPLParticle &p) -> s32 { return p.texture; };
  const Case cases[] = {
      {"scale half way in", SPLAnim_Scale, 32, 2048, scale},
      {"scale held", SPLAnim_Scale, 100, 4096, scale},
      {"scale running out", SPLAnim_Scale, 200, 1000 + (1000 - 4096) * (200 - 255) / 63, scale},
      {"scale at the end", SPLAnim_Scale, 255, 1000, scale},
      {"colour before the fade-in's end", SPLAnim_Color, 0, 0x001F, colour},
      {"colour blended to the particle's", SPLAnim_Color, 64, 16 | 15 << 10, colour},
      {"colour after the fade-out", SPLAnim_Color, 250, 0x03E0, colour},
      // Reduction 0: 31 x 255 >> 8.
      {"alpha held, no reduction", SPLAnim_Alpha, 100, 30, alpha},
      {"alpha with a fade-out from 255", SPLAnim_Alpha, 255, 0, alpha},
      {"texture step 0", SPLAnim_Texture, 63, 7, texture},
      {"texture step 1", SPLAnim_Texture, 64, 8, texture},
      {"texture step 3", SPLAnim_Texture, 255, 10, texture},
      {"child scale at birth", SPLAnim_ChildScale, 0, 4096, scale},
      {"child scale at the end", SPLAnim_ChildScale, 255, 2048, scale},
      {"child alpha at birth", SPLAnim_ChildAlpha, 0, 31, alpha},
      {"child alpha at the end", SPLAnim_ChildAlpha, 255, 0, alpha},
  };
  for (const Case &c : cases) {
    SPLParticle p{};
    // A value no animation here yields, so a texture that was left alone can be told from one that
    // was set.
    p.texture = 99;
    const u32 seed = *SPLRandom_State();
    c.anim(&p, r, c.phase);
    EXPECT_EQ(c.read(p), c.want) << c.what;
    // Only the alpha animation takes a random number, and it does so even with a reduction of 0,
    // where the number makes no difference to the result.
    EXPECT_EQ(DrawsSince(seed), c.anim == SPLAnim_Alpha ? 1 : 0) << c.what;
  }
  // A fade-in ending at 0 starts at the middle; a texture animation of no
  // indices keeps the texture.
  Bytes none = d.texAnm;
  none[8] = 0;
  // A copy, so that the manager's resource stays as loaded. Its animation pointers are redirected
  // to local bytes, which must live until the last call below.
  SPLResource other = *r;
  other.texAnim = none.data();
  Bytes flat = Halves({0, 4096, 0, 0 | 100 << 8}, 12);
  other.scaleAnim = flat.data();
  SPLParticle p{};
  p.texture = 99;
  SPLAnim_Texture(&p, &other, 0);
  EXPECT_EQ(p.texture, 99);
  SPLAnim_Scale(&p, &other, 0);
  EXPECT_EQ(p.animScale, 4096);
}

TEST_F(Spl, ChildrenRandomTexturesAndValuesLeftAtZero) {
  SplEmitterDef parent, randomTex;
  parent.flags = SPL_FLAG_RANDOM_ROTATION | SPL_FLAG_RANDOM_SPIN;
  // The parent is given a turn and a spin of its own, so that the child's zeros below show they
  // weren't inherited. The range stays clear of 0, which keeps the check on the parent's speed
  // from failing by chance.
  parent.spinLow = 100, parent.spinHigh = 200;
  parent.emitterLife = 1;
  parent.particleLife = 20;
  // Rotation mode 3, lifetime 0 and interval 0: two children each update,
  // unturned, living two updates.
  parent.child = Bytes{3 << 3, 0, 0, 0, 0, 0, 0, 0, 0, 63, 0, 0, 2, 0, 0, 0};
  randomTex.texAnm = Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 1, 0};  // random pick of no indices
  randomTex.texture = 4;
  SPLManager *m = Manager({parent, randomTex});
  const VEC_Vec at = {0, 0, 0};
  SPLEmitter *e = SPLManager_CreateEmitter(m, 0, &at);
  SPLEmitter *t = SPLManager_CreateEmitter(m, 1, &at);
  SPLManager_Update(m);
  // Stops the test here on a wrong count, since the next line reads through the head of the list.
  ASSERT_EQ(e->children.count, 2);
  const SPLParticle *c = (const SPLParticle *)e->children.head;
  EXPECT_EQ(c->rotation, 0);
  EXPECT_EQ(c->rotationSpeed, 0);
  EXPECT_NE(First(e)->rotationSpeed, 0);
  EXPECT_EQ(c->lifetime, 1);
  SPLManager_Update(m);
  EXPECT_EQ(e->children.count, 2);  // the first two retired at age 2, two new
  EXPECT_EQ(First(t)->texture, 4);
}

// Adds an identity camera and a way to draw one fresh particle. What the tests check is the order
// and the words of the 3D commands, not a picture.
class SplDraw : public Spl {
 protected:
  void SetUp() override {
    Spl::SetUp();
    MTX_Identity43_(&camera_);
  }
  // One particle of the resource, drawn; the messages it sent.
  std::vector<u32> DrawOne(const SplEmitterDef &d, const std::vector<SplTextureDef> &tex = {}) {
    // Each call takes a new manager from the arena without winding it back, so a test that draws
    // several times needs room for all of them.
    SPLManager *m = Manager({d}, tex);
    const VEC_Vec at = {0, 0, 0};
    SPLManager_CreateEmitter(m, 0, &at);
    SPLManager_Update(m);
    // Cleared between the update and the draw, so that the record holds the commands of this one
    // draw and none from setting up.
    m1test::G3SeenMessages().clear();
    SPLManager_Draw(m, &camera_);
    return Types();
  }
  MTX_Mtx43 camera_;
};

TEST_F(SplDraw, TransparentAndRestingParticlesSendOnlyTheirAttributes) {
  SplEmitterDef clear;
  clear.alpha = 0;
  EXPECT_EQ(DrawOne(clear), (std::vector<u32>{POLYGON_ATTR_MSG}));
  SplEmitterDef resting;
  // This kind of quad is turned along the particle's velocity. At rest there is no direction to
  // turn it to, so drawing stops after the polygon attributes, just as it does for alpha 0.
  resting.flags = 1u << 4;  // directional billboard, no speed
  EXPECT_EQ(DrawOne(resting), (std::vector<u32>{POLYGON_ATTR_MSG}));
  SplEmitterDef plain;
  const std::vector<u32> quad = DrawOne(plain);
  // Guards the indexing below, because a particle that was skipped leaves a record of one message.
  ASSERT_GE(quad.size(), 4u);
  EXPECT_EQ(quad[0], POLYGON_ATTR_MSG);
  EXPECT_EQ(quad[1], IDENTITY_MSG);
  EXPECT_EQ(quad[2], MULT43_MSG);
  EXPECT_EQ(m1test::G3Count(BEGIN_MSG), 1u);
  // Polygon id 6 (the lowest rotating one), alpha 31, both faces.
  EXPECT_EQ(m1test::G3Words(POLYGON_ATTR_MSG), (std::vector<u32>{3u << 6 | 31u << 16 | 6u << 24}));
}

TEST_F(SplDraw, PolygonsMatricesRotationsPastTheTableAndTexturesPastTheFile) {
  SplEmitterDef polygon;
  polygon.flags = 2u << 4;
  const std::vector<u32> plain = DrawOne(polygon);
  EXPECT_EQ(std::vector<u32>(plain.begin(), plain.begin() + 4),
            (std::vector<u32>{POLYGON_ATTR_MSG, LOAD43_MSG, MULT43_MSG, 18}));
  SplEmitterDef after = polygon;
  // The flag changes how the matrix is built: instead of loading the camera at once, the draw
  // starts from identity, translates, and then multiplies twice.
  after.flags |= SPL_FLAG_OFFSET_AFTER_CAMERA;
  const std::vector<u32> offset = DrawOne(after);
  EXPECT_EQ(std::vector<u32>(offset.begin(), offset.begin() + 5),
            (std::vector<u32>{POLYGON_ATTR_MSG, IDENTITY_MSG, TRANSLATE_MSG, MULT43_MSG, MULT43_MSG}));
  // Rotation function 2 has no entry: the quad is drawn unturned.
  SplEmitterDef past = polygon;
  past.flags |= 2u << 17;
  // An eighth of a turn. A rotation of 0 might bypass the lookup of the rotation function, and
  // that lookup is what this case is about.
  past.rotation = 0x2000;
  DrawOne(past);
  EXPECT_EQ(m1test::G3Count(BEGIN_MSG), 1u);
  // Texture 5 of two binds the first.
  SplTextureDef a, b;
  a.param = 2;
  a.image = Bytes(16, 1);
  b.param = 2;
  b.image = Bytes(16, 2);
  SplEmitterDef textured;
  textured.texture = 5;
  DrawOne(textured, {a, b});
  SPLManager *m = Manager({textured}, {a, b});
  // Addresses are set by hand, as no upload runs here. They differ so that the bound texture can
  // be recognised: the command holds the address divided by 8, so 0x200 is the first and 0x400
  // would be the second.
  m->textures[0].texAddress = 0x1000;
  m->textures[1].texAddress = 0x2000;
  m1test::G3SeenMessages().clear();
  SPLi_SetTexture(m, 5);
  EXPECT_EQ(m1test::G3Words(TEXIMAGE_MSG)[0] & 0xFFFF, 0x1000u >> 3);
}

// The checker returns null for a sound file and a reason otherwise. Each bad case is the good file
// cut to `keep` bytes, with its two counts rewritten, so that a single limit is crossed at a time.
TEST_F(Spl, TheFileIsCheckedAgainstItsLength) {
  SplTextureDef tex;
  tex.param = 2;
  tex.image = Bytes(16, 1);
  tex.palette = Bytes(8, 2);
  SplEmitterDef d;
  d.gravity = Halves({0, 1, 0}, 8);
  const Bytes good = romfix::SplResource({d}, {tex});
  EXPECT_EQ(QVS_SplCheckFile(good.data(), good.size()), nullptr);
  struct Case {
    const char *what;
    size_t keep;
    u16 resources, textures;
  };
  // The header takes 32 bytes and an emitter 88, so 32 + 88 + 4 ends half way through the 8 bytes
  // of gravity. That case claims no textures, so the emitter's block is what fails.
  const Case cases[] = {
      {"no header", 31, 1, 1},
      {"an emitter past the end", good.size(), 2, 1},
      {"a block past the end", 32 + 88 + 4, 1, 0},
      {"a texture past the end", good.size(), 1, 2},
      {"an image cut", good.size() - 12, 1, 1},
  };
  for (const Case &c : cases) {
    Bytes f(good.begin(), good.begin() + c.keep);
    // The counts are the halves at bytes 8 and 10. Writing the low byte is enough, as they stay at
    // 2 or less and the good file holds 1 in each.
    if (f.size() >= 12) f[8] = (u8)c.resources, f[10] = (u8)c.textures;
    EXPECT_NE(QVS_SplCheckFile(f.data(), f.size()), nullptr) << c.what;
  }
}

// ---------------------------------------------------------------- systems

class ParticleSystems : public Spl {
 protected:
  // The texture and palette banks are assigned before the particle systems start. The 3D system is
  // left to each test, because the tests differ in how its VRAM is managed.
  void SetUp() override {
    Spl::SetUp();
    GX_SetBankForTex(GX_VRAM_A);
    GX_SetBankForTexPltt(GX_VRAM_F);
    Particle_Init(HEAP);
  }
  void TearDown() override {
    Particle_Free();
    // Freed after the particle systems and only if the test made it, since G3d() is optional.
    if (g3d_) QJL_G3DSysFree();
    Spl::TearDown();
  }
  // For both arguments, 1 selects the frame manager and 0 the linked one. The particle systems
  // take their texture and palette space from whichever was chosen.
  void G3d(u32 frameTex, u32 framePltt) {
    QJL_G3DSysCreate(frameTex, 1, framePltt, 1, 0, HEAP, nullptr);
    g3d_ = true;
  }
  void *HeapCopy(const Bytes &b) {
    // The copy comes from the heap because a system given it through Particle_SetResource owns it
    // and frees it there on deletion.
    void *p = QJL_HeapAllocate(HEAP, (u32)b.size(), FALSE, "test", 0);
    std::memcpy(p, b.data(), b.size());
    return p;
  }
  bool g3d_ = false;
  std::vector<std::vector<u8>> areas_;
  u8 *Area(u32 size = 0x9000) {
    // Growing the outer vector moves the inner ones but not their bytes, so areas handed out
    // earlier stay valid. They live as long as the fixture, beyond the systems that TearDown
    // frees.
    areas_.emplace_back(size);
    return areas_.back().data();
  }
};

TEST_F(ParticleSystems, SlotsWorkAreasAndTheEmitterLimit) {
  G3d(1, 1);
  // Counted after the 3D system is up, so that the later comparisons see only what the particle
  // systems allocate.
  const u16 blocks = QJL_HeapGetAllocationCount(HEAP);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Particle_CreateSystem(Area(0x400), 0x400, FALSE, HEAP), nullptr);  // too small for the pools
  const std::string line = testing::internal::GetCapturedStderr();
  EXPECT_NE(line.find("particle work area of 1024 bytes"), std::string::npos) << line;
  EXPECT_EQ(Particle_GetSystemCount(), 0u);
  EXPECT_EQ(QJL_HeapGetAllocationCount(HEAP), blocks);
  std::vector<ParticleSys *> systems;
  // All 16 slots are filled, lowest first, which is why systems[3] has slot 3 below. The 17th
  // request is refused without touching the others.
  for (int i = 0; i < 16; i++) systems.push_back(Particle_CreateSystem(Area(), 0x9000, FALSE, HEAP));
  EXPECT_EQ(Particle_CreateSystem(Area(), 0x9000, FALSE, HEAP), nullptr);  // the 17th
  EXPECT_EQ(Particle_GetSystemCount(), 16u);
  ParticleSys *s = systems[3];
  EXPECT_EQ(s->slot, 3);
  EXPECT_GE(s->workCurrent, s->workStart);
  EXPECT_LE(s->workCurrent, s->workEnd);
  file_ = romfix::SplResource({SplEmitterDef{}}, {});
  Particle_SetExternalResource(s, file_.data(), FALSE, nullptr);
  const VEC_Vec at = {0, 0, 0};
  // Static because the lambda below captures nothing and must still reach it. Its own address is
  // the parameter, a value that can't turn up by accident.
  static void *seenParam;
  for (int i = 0; i < 24; i++)
    ASSERT_NE(Particle_CreateEmitterWithCallback(s, 0, [](SPLEmitter *) { seenParam = Particle_GetCallbackParam(); },
                                                 &seenParam),
              nullptr);
  EXPECT_EQ(seenParam, &seenParam);
  // The parameter is there only while a creation callback runs; once the call returns it is null
  // again.
  EXPECT_EQ(Particle_GetCallbackParam(), nullptr);
  SPLEmitter *last = s->lastEmitter;
  // The two ways of creating report a full pool differently: this one returns
  // PARTICLE_INVALID_EMITTER and the plain one null, so callers must test for the value that fits.
  // A failed creation also leaves lastEmitter as it was.
  EXPECT_EQ(Particle_CreateEmitterWithCallback(s, 0, nullptr, nullptr), PARTICLE_INVALID_EMITTER);
  EXPECT_EQ(s->lastEmitter, last);
  EXPECT_EQ(Particle_CreateEmitter(s, 0, &at), nullptr);
  EXPECT_EQ(Particle_GetEmitterCount(s), 24u);
  for (ParticleSys *p : systems) Particle_DeleteSystem(p);
  EXPECT_EQ(Particle_GetSystemCount(), 0u);
  EXPECT_EQ(QJL_HeapGetAllocationCount(HEAP), blocks);
  EXPECT_EQ(Particle_GetBGCharPtr(8), nullptr);
  EXPECT_NE(Particle_GetBGCharPtr(0), nullptr);
}

TEST_F(ParticleSystems, ResourcesOwnedAndNotAndTablesPastTheWorkArea) {
  G3d(1, 1);
  const u16 blocks = QJL_HeapGetAllocationCount(HEAP);
  ParticleSys *owned = Particle_CreateSystem(Area(), 0x9000, FALSE, HEAP);
  ParticleSys *external = Particle_CreateSystem(Area(), 0x9000, FALSE, HEAP);
  SplEmitterDef d;
  d.magnet = Words({0, 0, 0}, 16);
  const Bytes file = romfix::SplResource({d}, {});
  Particle_SetResource(owned, HeapCopy(file), FALSE, nullptr);
  void *kept = HeapCopy(file);
  EXPECT_EQ(Particle_SetExternalResource(external, kept, FALSE, nullptr), external);
  // A target set through one emitter reaches every emitter of its resource.
  const VEC_Vec at = {0, 0, 0}, target = {4096, 8192, 0};
  // Both emitters use resource 0 and so share one magnet block. Writing the target through `a`
  // changes what `b` finds; offset 4 is the target's y, 8192.
  SPLEmitter *a = Particle_CreateEmitter(owned, 0, &at), *b = Particle_CreateEmitter(owned, 0, &at);
  EXPECT_EQ(ParticleEmitter_FindBehavior(a, 6), nullptr);
  EXPECT_EQ(ParticleEmitter_FindBehavior(a, 3), nullptr);
  ASSERT_NE(ParticleEmitter_SetMagnetTarget(a, &target), nullptr);
  EXPECT_EQ(SPLi_Rd32((const u8 *)ParticleEmitter_FindBehavior(b, 2), 4), 8192u);
  Particle_DeleteSystem(owned);
  Particle_DeleteSystem(external);
  // The owned file went with its system, while the external one is still allocated: one block more
  // than at the start, which the test itself frees.
  EXPECT_EQ(QJL_HeapGetAllocationCount(HEAP), blocks + 1);  // the external file stays
  QJL_HeapFree(kept);
  // Tables past the work area: nothing bound, one line.
  std::vector<SplEmitterDef> many(600);
  ParticleSys *s = Particle_CreateSystem(Area(), 0x9000, FALSE, HEAP);
  void *big = HeapCopy(romfix::SplResource(many, {}));
  testing::internal::CaptureStderr();
  Particle_SetResource(s, big, FALSE, nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("don't fit the system's work area"), std::string::npos);
  EXPECT_EQ(s->resource, nullptr);
  EXPECT_EQ(Particle_CreateEmitter(s, 0, &at), nullptr);
  // A file that was refused isn't taken over, so the caller still has to free it.
  QJL_HeapFree(big);
  Particle_DeleteSystem(s);
}

TEST_F(ParticleSystems, AResourceRunningPastItsMemberIsNotLoaded) {
  const Bytes good = m1kit::KitParticleResource();
  const Bytes cut(good.begin(), good.end() - 40);  // the second texture's image
  const std::string path = romfix::ArchivePath(m1kit::kParticleArchive);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // Member 0 is whole and member 1 is cut, so the same archive shows one load that works and one
  // that is refused.
  ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc({good, cut})));
  KitArchivePaths();
  const u16 blocks = QJL_HeapGetAllocationCount(HEAP);
  void *file = Particle_ReadResource(m1kit::kParticleArchive, 0, HEAP);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Particle_GetResourceEmitterCount(file), 3);
  // A file read this way belongs to the caller until it is given to a system.
  QJL_HeapFree(file);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Particle_ReadResource(m1kit::kParticleArchive, 1, HEAP), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "qzport: particle resource (archive 5, member 1): a texture's image runs past the file's end; not loaded\n");
  // A refused read must free the buffer it had read into, so the count is back where it was.
  EXPECT_EQ(QJL_HeapGetAllocationCount(HEAP), blocks);
}

TEST_F(ParticleSystems, LinkedVramPastSixtyFourKeysAndTheFrameStateRestored) {
  G3d(0, 1);  // linked textures, frame palettes
  m1test::UseRecordedVram();
  // One texture more than a system can hold keys for. The 65th key is taken, finds no place and is
  // returned, leaving its texture with address 0 while the first 64 stay bound.
  std::vector<SplTextureDef> textures(65);
  for (SplTextureDef &t : textures) {
    t.param = 2;
    t.image = Bytes(16, 3);
    t.palette = Bytes(8, 1);
  }
  ParticleSys *s = Particle_CreateSystem(Area(), 0x9000, FALSE, HEAP);
  GfdFrmPlttVramState before;
  // Saved before the palettes are bound, to be compared with the state once the system is deleted.
  QVS_GfdGetFrmPlttVramState(&before);
  testing::internal::CaptureStderr();
  Particle_SetResource(s, HeapCopy(romfix::SplResource({SplEmitterDef{}}, textures)), TRUE, nullptr);
  const std::string line = testing::internal::GetCapturedStderr();
  EXPECT_NE(line.find("more than 64 textures"), std::string::npos) << line;
  EXPECT_EQ(s->vramMode, PARTICLE_VRAM_LNK_TEX | PARTICLE_VRAM_FRM_PLTT);
  EXPECT_EQ(s->texKeyCount, 64);
  EXPECT_EQ(m1test::Keys().texTaken.size(), 65u);
  EXPECT_EQ(m1test::Keys().texFreed.size(), 1u);  // the 65th given back at once
  EXPECT_EQ(s->manager->textures[64].texAddress, 0u);
  EXPECT_NE(s->manager->textures[63].texAddress, 0u);
  // Palettes from the frame manager: given back with the state saved at binding.
  GfdFrmPlttVramState during;
  QVS_GfdGetFrmPlttVramState(&during);
  // Shows that binding really took palette space. Without this check, the comparison after
  // deletion would also pass if nothing had been taken.
  EXPECT_NE(std::memcmp(&during, &before, sizeof before), 0);
  Particle_DeleteSystem(s);
  GfdFrmPlttVramState after;
  QVS_GfdGetFrmPlttVramState(&after);
  EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0);
}

TEST_F(ParticleSystems, UploadByTaskAndTheSystemsCamera) {
  G3d(1, 1);
  ParticleSys *s = Particle_CreateSystem(Area(), 0x9000, TRUE, HEAP);
  ASSERT_NE(Particle_GetCamera(s), nullptr);
  EXPECT_EQ(s->cameraParam, 8192);
  VEC_Vec pos;
  Particle_GetCameraPos(s, &pos);
  EXPECT_EQ(pos.z, 0x40000);  // the kit's default camera
  // The task manager works inside this memory, so it has to be declared first and outlive the
  // manager.
  std::vector<u8> taskMemory(QJL_TCBMgrCalcAllocSize(2));
  QJL_TCBMgr *tasks = QJL_TCBMgrCreate(2, taskMemory.data());
  SplTextureDef t;
  t.param = 2;
  t.image = Bytes(16, 3);
  Particle_SetResource(s, HeapCopy(romfix::SplResource({SplEmitterDef{}}, {t})), FALSE, tasks);
  // Given a task manager, binding puts off the upload, so the address stays 0 until the tasks next
  // run. A caller must not count on the textures before then.
  EXPECT_EQ(s->manager->textures[0].texAddress, 0u);
  QJL_TCBMgrUpdate(tasks);
  EXPECT_NE(s->manager->textures[0].texAddress, 0u);  // the task ran once and removed itself
  const u32 uploaded = s->manager->textures[0].texAddress;
  QJL_TCBMgrUpdate(tasks);
  EXPECT_EQ(s->manager->textures[0].texAddress, uploaded);
  const VEC_Vec at = {0, 0, 0};
  Particle_CreateEmitter(s, 0, &at);
  Particle_DrawAndUpdateAll();
  QJL_TCBMgrDelete(tasks);
  Particle_DeleteSystem(s);
}

} // namespace m1_particle_test
