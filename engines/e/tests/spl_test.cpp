// The particle library: its lists and generator, the file walk and its
// bounds, emitters' emission and life, the curves and behaviours, and the
// 3D commands of the draw.
#include "e_test.h"
#include "g3_seen.h"
#include "ekit.h"

#include <cstring>
#include <vector>

#include "fx/fx_trig.h"
#include "hw/g3sim.h"
#include "romfix/splfix.h"
#include "testsupport/capture.h"

#include "e/spl.h"

namespace e_spl_test {
struct TagSeen {
  u32 a, b, c;
};
// A local static is built on first use, so a tag sent while other globals are still being set up
// finds a ready vector.
std::vector<TagSeen> &Tags() {
  static std::vector<TagSeen> seen;
  return seen;
}
} // namespace e_spl_test

extern "C" void __real_SIM_G3Tag(u32 a, u32 b, u32 c);
// Keeps a copy of the tag and passes it on, so the simulator behaves as it does without the
// recording.
extern "C" void __wrap_SIM_G3Tag(u32 a, u32 b, u32 c) {
  e_spl_test::Tags().push_back({a, b, c});
  __real_SIM_G3Tag(a, b, c);
}

using namespace QZ_NS;

namespace e_spl_test {

std::vector<etest::G3Seen> SeenOfType(u32 type) {
  std::vector<etest::G3Seen> out;
  for (const etest::G3Seen &m : etest::G3Messages())
    if (m.type == type) out.push_back(m);
  return out;
}

enum : u32 { kPolygonAttr = 28, kColor = 18, kBegin = 35, kTexImage = 29, kMultMtx = 16, kLoadMtx = 14 };

// The manager's memory: a bump arena a case can run dry.
std::vector<u8> gArena;
size_t gUsed;
// Kept apart from the arena's size so a case can lower it and make the next allocation fail.
size_t gLimit;
void *Alloc(u32 size) {
  // Sizes are rounded up to a multiple of 8, and a request beyond the limit gets null without
  // moving gUsed.
  size = (size + 7) & ~7u;
  if (gUsed + size > gLimit) return nullptr;
  void *p = gArena.data() + gUsed;
  gUsed += size;
  return p;
}

using Def = romfix::SplEmitterDef;
using Tex = romfix::SplTextureDef;

class Particles : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    // Filled with a non-zero byte, so a field the library forgets to initialise does not happen to
    // read as 0.
    gArena.assign(1 << 20, 0xCD);
    gUsed = 0;
    gLimit = gArena.size();
    // The generator starts from the same state in each case, which makes the random results
    // repeatable.
    gSPLRandomState = 0;
    etest::G3Messages().clear();
  }
  // Builds a file, a manager and its resources in one step. The resources point into file_, so a
  // second Load in the same case replaces the bytes under the first manager, which must not use
  // its resources afterwards.
  SPLManager *Load(const std::vector<Def> &defs, const std::vector<Tex> &textures = {}, u16 emitters = 4,
                   u16 particles = 64) {
    file_ = romfix::SplResource(defs, textures);
    SPLManager *m = SPLManager_New(Alloc, emitters, particles, 5, 6, 63);
    SPLManager_LoadResources(m, file_.data(), (u32)file_.size());
    return m;
  }
  // A definition whose particles outlast the short runs of most cases, so a change in the count
  // means emission and not death.
  static Def Still() {
    Def d;
    d.particleLife = 100;
    return d;
  }
  static u32 Count(const SPLList &l) { return l.count; }
  romfix::Bytes file_;
};

struct Node {
  // The links come first, so a pointer to them is also a pointer to the node; the library's lists
  // are cast to particles and emitters in the same way.
  SPLNode links;
  int id;
};

TEST_F(Particles, ListsPushPopAndErase) {
  SPLList l{};
  Node n[3] = {{{}, 1}, {{}, 2}, {{}, 3}};
  EXPECT_EQ(SPLList_PopFront(&l), nullptr);
  EXPECT_EQ(l.count, 0u);
  // Each push goes to the front, so the order becomes 3, 2, 1. The erasures below then take the
  // last node, the first one and finally the sole one, covering each way the list's ends can
  // change.
  for (Node &x : n) SPLList_PushFront(&l, &x.links);
  EXPECT_EQ(l.first, &n[2].links);
  EXPECT_EQ(l.first->next, &n[1].links);
  EXPECT_EQ(l.last, &n[0].links);
  EXPECT_EQ(l.count, 3u);
  SPLList_Erase(&l, &n[0].links);
  EXPECT_EQ(l.last, &n[1].links);
  EXPECT_EQ(n[1].links.next, nullptr);
  SPLList_Erase(&l, &n[2].links);
  EXPECT_EQ(l.first, &n[1].links);
  EXPECT_EQ(n[1].links.prev, nullptr);
  SPLList_Erase(&l, &n[1].links);
  EXPECT_EQ(l.first, nullptr);
  EXPECT_EQ(l.last, nullptr);
  EXPECT_EQ(l.count, 0u);
}

TEST_F(Particles, TheGeneratorFromStateZero) {
  // The result is the top bits of the new state: 0x1B0CB173 >> 24 is 0x1B, or 27. Asking for 32
  // bits returns the whole state.
  EXPECT_EQ(SPLRandom_U32(8), 27u);
  EXPECT_EQ(gSPLRandomState, 0x1B0CB173u);
  gSPLRandomState = 0;
  EXPECT_EQ(SPLRandom_U32(32), 0x1B0CB173u);
  // A value with bit 31 set reads negative as a signed 24-bit number.
  gSPLRandomState = 0;
  s32 f;
  // Draws until the state has its top bit set, since only then do a signed and an unsigned shift
  // differ.
  do f = SPLRandom_FX32(24); while (!(gSPLRandomState & 0x80000000u));
  EXPECT_LT(f, 0);
  EXPECT_EQ(f, (s32)gSPLRandomState >> 8);
  // Despite the name, the top 8 bits arrive as a number from 0 to 255.
  const u32 s = SPLRandom_S32(8);
  EXPECT_EQ(s, gSPLRandomState >> 24) << "not sign-extended";
}

TEST_F(Particles, TheWalkFindsEachBlockInItsPlace) {
  Def a;
  a.scaleAnm = romfix::Bytes(12, 1);
  a.gravity = romfix::Bytes(8, 2);
  Def b;
  SPLManager *m = Load({a, b});
  ASSERT_EQ(m->resCount, 2);
  const u8 *f = file_.data();
  // The file header takes 32 bytes and the emitter header 88, so the first curve lies at 120. Its
  // 12 bytes put the gravity block at 132, and the 8 bytes of that put the second emitter at 140.
  EXPECT_EQ((const u8 *)m->resources[0].scaleAnim, f + 120);
  ASSERT_EQ(m->resources[0].behaviorCount, 1);
  EXPECT_EQ((const u8 *)m->resources[0].behaviors[0].params, f + 132);
  EXPECT_EQ(m->resources[0].behaviors[0].apply, &SPLBehavior_ApplyGravity);
  EXPECT_EQ((const u8 *)m->resources[1].header, f + 140);
  EXPECT_EQ(m->resources[1].behaviors, nullptr);
  EXPECT_EQ(m->resources[1].behaviorCount, 0);
  EXPECT_EQ(m->resources[1].colorAnim, nullptr);
}

TEST_F(Particles, AFileThatRunsPastItsSizeGivesNoResources) {
  Def a;
  a.child = romfix::Bytes(20, 0);
  // The emitter with its 20-byte child block fills bytes 32 to 139, so the texture entry starts at
  // 32 + 108 = 140. The edits below are written against that offset.
  const romfix::Bytes good = romfix::SplResource({a}, {Tex{2 | 1u << 4 | 1u << 8, romfix::Bytes(64, 1), romfix::Bytes(8, 2)}});
  struct Case {
    const char *name;
    s64 size;  // -1: the whole file
    std::function<void(romfix::Bytes &)> edit;
  } cases[] = {
      {"no size", 0, nullptr},
      {"a short header", 31, nullptr},
      {"cut in the emitter header", 32 + 87, nullptr},
      {"cut in the child block", 32 + 88 + 19, nullptr},
      {"cut in the texture", (u32)good.size() - 1, nullptr},
      {"a resource count past the file", -1, [](romfix::Bytes &b) { b[8] = 0xFF; }},
      {"a texture size past its entry", -1, [](romfix::Bytes &b) { b[32 + 108 + 8] = 0xFF; }},
      {"a palette past its entry", -1, [](romfix::Bytes &b) { b[32 + 108 + 12] = 0xF0; }},
      {"an entry shorter than its header", -1, [](romfix::Bytes &b) { std::memset(&b[32 + 108 + 28], 0, 4); }},
  };
  for (const Case &c : cases) {
    // A fresh copy for each round, because the edit changes the bytes in place.
    file_ = good;
    if (c.edit) c.edit(file_);
    SPLManager *m = SPLManager_New(Alloc, 2, 8, 5, 6, 63);
    testing::internal::CaptureStderr();
    SPLManager_LoadResources(m, file_.data(), c.size >= 0 ? (u32)c.size : (u32)file_.size());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(m->resCount, 0) << c.name;
    EXPECT_EQ(m->texCount, 0) << c.name;
    EXPECT_NE(err.find("particle"), std::string::npos) << c.name;
    // A rejected file must leave the manager usable: asking for an emitter answers null and does
    // not reach into missing resources.
    EXPECT_EQ(SPLManager_CreateEmitter(m, 0, nullptr), nullptr) << c.name;
  }
  SPLManager *m = SPLManager_New(Alloc, 2, 8, 5, 6, 63);
  file_ = good;
  // The same bytes load when whole and unedited, which shows that the failures above come from the
  // cuts and edits.
  SPLManager_LoadResources(m, file_.data(), (u32)file_.size());
  EXPECT_EQ(m->resCount, 1);
  EXPECT_EQ(m->texCount, 1);
}

TEST_F(Particles, CreationAnswersNullWithoutRecordsOrMemory) {
  // Zero emitter records, so the resource exists but there is nothing to build the emitter in.
  SPLManager *none = Load({Still()}, {}, 0, 8);
  const VEC_Vec o{0, 0, 0};
  EXPECT_EQ(SPLManager_CreateEmitter(none, 0, &o), nullptr);
  SPLManager *m = Load({Still()});
  EXPECT_EQ(SPLManager_CreateEmitter(m, 1, &o), nullptr) << "a resource index past the file";
  EXPECT_EQ(m->activeEmitters.count, 0u);
  // Leaves 64 bytes, too few for a manager with 4 emitters and 64 particles.
  gLimit = gUsed + 64;
  EXPECT_EQ(SPLManager_New(Alloc, 4, 64, 5, 6, 63), nullptr);
}

std::vector<std::pair<u32, BOOL>> gVramAsks;
// Notes what is asked for and answers with an address that tells the calls apart: 0x1000 for the
// first, 0x2000 for the second. Clearing gVramAsks starts the numbering again.
u32 FakeVram(u32 size, BOOL flag) {
  gVramAsks.push_back({size, flag});
  return 0x1000 * (u32)gVramAsks.size();
}

TEST_F(Particles, ASharedTextureLoadsItsOwnPaletteOnly) {
  file_ = ekit::ParticleFile();
  SPLManager *m = SPLManager_New(Alloc, 4, 64, 5, 6, 63);
  SPLManager_LoadResources(m, file_.data(), (u32)file_.size());
  ASSERT_EQ(m->resCount, 2);
  ASSERT_EQ(m->texCount, 2);
  EXPECT_EQ(m->textures[0].width, 16);
  gVramAsks.clear();
  EXPECT_TRUE(SPLManager_UploadTexturesEx(m, FakeVram));
  // Two textures but one request: the second takes over the first one's address.
  ASSERT_EQ(gVramAsks.size(), 1u);
  EXPECT_EQ(gVramAsks[0], (std::pair<u32, BOOL>{64, FALSE}));
  EXPECT_EQ(m->textures[1].texAddr, m->textures[0].texAddr);
  gVramAsks.clear();
  EXPECT_TRUE(SPLManager_UploadPalettesEx(m, FakeVram));
  ASSERT_EQ(gVramAsks.size(), 2u);
  EXPECT_EQ(gVramAsks[1], (std::pair<u32, BOOL>{8, TRUE})) << "four colours";
  EXPECT_EQ(m->textures[1].plttAddr, 0x2000u);
}

// The particles of one emission event.
static u32 Burst(SPLManager *m, SPLEmitter *e) {
  // Nothing is updated between the two counts, so no particle can die and the difference is what
  // the event emitted.
  const u32 before = e->particles.count;
  SPLManager_Emit(m, e);
  return e->particles.count - before;
}

TEST_F(Particles, AFractionCarriesOverBetweenEvents) {
  Def d = Still();
  // 1.5 with 12 fraction bits. The first event emits 1 and keeps 0.5, the second has 2.0 and emits
  // 2, and then the pattern repeats.
  d.emissionCount = 0x1800;
  SPLManager *m = Load({d});
  const VEC_Vec o{0, 0, 0};
  SPLEmitter *e = SPLManager_CreateEmitter(m, 0, &o);
  ASSERT_NE(e, nullptr);
  std::vector<u32> bursts;
  for (int i = 0; i < 4; i++) bursts.push_back(Burst(m, e));
  EXPECT_EQ(bursts, (std::vector<u32>{1, 2, 1, 2}));
}

TEST_F(Particles, EmissionFollowsTheDelayIntervalAndLife) {
  const struct {
    u16 delay, life;
    u8 interval;
    // The updates in which the count grows. With a life of 10 and an interval of 5 the emitter
    // emits at ages 0 and 5, which are updates 1 and 6, and not at 10, where its life is over.
    std::vector<u32> emittingUpdates;  // 1-based
  } cases[] = {
      {5, 0, 1, {6, 7, 8}},
      {0, 10, 5, {1, 6}},
      {0, 0, 0, {1, 2, 3}},  // an interval of 0 counts as 1
  };
  for (const auto &c : cases) {
    Def d = Still();
    d.startDelay = c.delay;
    d.emitterLife = c.life;
    d.interval = c.interval;
    SPLManager *m = Load({d});
    const VEC_Vec o{0, 0, 0};
    SPLEmitter *e = SPLManager_CreateEmitter(m, 0, &o);
    std::vector<u32> emitted;
    u32 last = 0;
    for (u32 u = 1; u <= 20; u++) {
      SPLManager_Update(m);
      // Particles live about 100 updates and the loop runs 20, so a changed count can only be an
      // emission.
      if (e->particles.count != last) emitted.push_back(u);
      last = e->particles.count;
      if (u == 6 && c.delay == 5) {
        EXPECT_EQ(e->age, 1) << "the age starts again after the delay";
      }
    }
    // An endless emitter is compared over its first updates.
    if (c.life == 0) emitted.resize(std::min<size_t>(emitted.size(), c.emittingUpdates.size()));
    EXPECT_EQ(emitted, c.emittingUpdates) << c.delay << " " << c.life << " " << (int)c.interval;
  }
}

TEST_F(Particles, AParticleLivesItsLifetimeAndThePointShapeFliesRandomly) {
  Def d;
  d.particleLife = 30;
  d.speedAway = 4096;
  SPLManager *m = Load({d});
  const VEC_Vec o{0, 0, 0};
  SPLEmitter *e = SPLManager_CreateEmitter(m, 0, &o);
  // Without this the updates below would add particles, and the counts would no longer follow the
  // one particle.
  e->state |= SPL_EMITTER_STOP_EMISSION;
  SPLManager_Emit(m, e);
  SPLParticle *p = (SPLParticle *)e->particles.first;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->lifeTime, 30) << "30 * 255 >> 8, plus 1";
  // The three coordinates are joined with OR, so the result is 0 only if all of them are.
  EXPECT_EQ(p->position.x | p->position.y | p->position.z, 0);
  const s32 speed = VEC_Mag(&p->velocity);
  // The expected speed is 4096 * 255 >> 8 = 4080. The direction is random, so rounding in the
  // fixed-point vector is allowed a small margin.
  EXPECT_NEAR(speed, 4096 * 255 >> 8, 8);
  // A lifetime of 30 survives thirty updates and ends in the next one, when the record returns to
  // the free list of 64.
  for (int u = 0; u < 30; u++) SPLManager_Update(m);
  EXPECT_EQ(e->particles.count, 1u);
  SPLManager_Update(m);
  EXPECT_EQ(e->particles.count, 0u);
  EXPECT_EQ(m->inactiveParticles.count, 64u);
}

TEST_F(Particles, AnEvenCircleSpacesItsBurst) {
  Def d = Still();
  d.flags = 3 | 0u << 6;  // normal Z
  d.emissionCount = 4 * 4096;
  d.radius = 4096;
  SPLManager *m = Load({d});
  const VEC_Vec o{0, 0, 0};
  SPLEmitter *e = SPLManager_CreateEmitter(m, 0, &o);
  SPLManager_Emit(m, e);
  std::vector<SPLParticle *> ps;
  // Reverses the list. The check below holds for either direction, since both neighbours of a
  // point are a quarter turn away.
  for (SPLParticle *p = (SPLParticle *)e->particles.first; p; p = p->next) ps.insert(ps.begin(), p);
  ASSERT_EQ(ps.size(), 4u);
  // The up reference crossed with Z: the four points at quarter turns.
  for (u32 i = 1; i < 4; i++) {
    const VEC_Vec &a = ps[0]->position, &b = ps[i]->position;
    const s64 dot = (s64)a.x * b.x + (s64)a.y * b.y + (s64)a.z * b.z;
    // With a radius of 4096, dividing by 4096 squared gives the cosine of the angle to the first
    // point: 0 for its neighbours and -1 for the point opposite.
    EXPECT_NEAR((double)dot / (4096.0 * 4096.0), i == 2 ? -1.0 : 0.0, 0.01) << i;
    EXPECT_EQ(b.z, 0);
  }
}

TEST_F(Particles, EmittersEndWhenTheirParticlesAreGone) {
  Def plain = Still();
  plain.particleLife = 3;
  Def autoEndless = plain, autoTen = plain;
  // Bit 14 makes an emitter delete itself. Creation then answers null even though the emitter is
  // running, as the count of 3 active ones shows.
  autoEndless.flags = 1u << 14;
  autoTen.flags = 1u << 14;
  autoTen.emitterLife = 2;
  SPLManager *m = Load({plain, autoEndless, autoTen});
  const VEC_Vec o{0, 0, 0};
  SPLEmitter *e = SPLManager_CreateEmitter(m, 0, &o);
  EXPECT_EQ(SPLManager_CreateEmitter(m, 1, &o), nullptr) << "no handle for a self-deleting emitter";
  EXPECT_EQ(SPLManager_CreateEmitter(m, 2, &o), nullptr);
  EXPECT_EQ(m->activeEmitters.count, 3u);
  SPLManager_Update(m);
  // Set after one update, so the emitter already has a particle. Termination stops it from
  // emitting but waits for that particle before the record is freed.
  e->state |= SPL_EMITTER_TERMINATE;
  SPLManager_Update(m);
  EXPECT_EQ(m->activeEmitters.count, 3u) << "its particle still lives";
  // Ten updates are ample for particles of lifetime 3. The terminated emitter and the one with a
  // life of 2 both go, leaving one active and three of the four records free.
  for (int i = 0; i < 10; i++) SPLManager_Update(m);
  EXPECT_EQ(m->activeEmitters.count, 1u) << "the endless self-deleting emitter stays";
  EXPECT_EQ(m->inactiveEmitters.count, 3u);
}

// One particle updated frame after frame takes the ids in turn; the fixed
// flag gives the fixed id.
TEST_F(Particles, PolygonIdsCycleFromMinimumToMaximum) {
  struct Case {
    u16 min, max;
    bool fixed;
    std::vector<u32> ids;
  } cases[] = {
      {6, 8, false, {6, 7, 8, 6, 7}},
      {62, 63, false, {62, 63, 62, 63, 62}},
      {6, 63, true, {5, 5, 5, 5, 5}},
  };
  for (const Case &c : cases) {
    Def d = Still();
    d.emitterLife = 1;  // one particle, in the first update
    // Bit 30 selects the fixed id, which is the 5 passed to SPLManager_New.
    if (c.fixed) d.flags = 1u << 30;
    file_ = romfix::SplResource({d}, {});
    // Built by hand because Load sets the id range to 6 through 63 for all its managers.
    SPLManager *m = SPLManager_New(Alloc, 2, 8, 5, c.min, c.max);
    SPLManager_LoadResources(m, file_.data(), (u32)file_.size());
    const VEC_Vec o{0, 0, 0};
    SPLEmitter *e = SPLManager_CreateEmitter(m, 0, &o);
    std::vector<u32> ids;
    for (u32 i = 0; i < c.ids.size(); i++) {
      SPLManager_Update(m);
      // Guards the cast below, which needs a particle at the head of the list.
      ASSERT_EQ(e->particles.count, 1u);
      // The id sits above bit 10 of the visibility word, over the two 5-bit alpha values.
      ids.push_back(((SPLParticle *)e->particles.first)->visibility >> 10);
    }
    EXPECT_EQ(ids, c.ids) << c.min << "-" << c.max;
  }
}

TEST_F(Particles, TheUpdateCycleChoosesTheFrames) {
  SPLManager *m = Load({Still()});
  const VEC_Vec o{0, 0, 0};
  std::vector<u32> ages;
  for (u32 cycle : {0u, 1u, 2u, 3u, 7u}) {
    SPLEmitter *e = SPLManager_CreateEmitter(m, 0, &o);
    // The cycle is kept from bit 16 of misc upwards. Over six updates 0 runs all of them, 1 and 2
    // run three each, and 3 and 7 run none.
    e->misc |= cycle << 16;
    // The frame counter belongs to the manager and runs on between rounds, so it is reset to give
    // each cycle the same starting frame.
    m->frame = 0;
    for (int i = 0; i < 6; i++) SPLManager_Update(m);
    ages.push_back(e->age);
    SPLManager_DeleteEmitter(m, e);
  }
  EXPECT_EQ(ages, (std::vector<u32>{6, 3, 3, 0, 0}));
}

TEST_F(Particles, CurvesAtTheirEdges) {
  const SPLResourceHeader header{};
  SPLScaleAnim scale{0, 4096, 2048, 64, 192, 0, 0};
  // The resource holds pointers to the curve variables. Assigning a new curve to the same variable
  // is enough to change what the next call reads.
  SPLResource res{&header, &scale, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
  SPLParticle p{};
  const struct {
    SPLScaleAnim curve;
    u32 input;
    s16 want;
  } scales[] = {
      {{0, 4096, 2048, 64, 192, 0, 0}, 32, 2048},   {{0, 4096, 2048, 64, 192, 0, 0}, 100, 4096},
      {{0, 4096, 2048, 64, 192, 0, 0}, 255, 2048},  {{0, 4096, 0, 0, 0, 0, 0}, 0, 4096},
      {{0, 4096, 0, 0, 0, 0, 0}, 255, 0},           {{0, 4096, 1024, 0, 255, 0, 0}, 255, 1024},  // outStart 255 holds the end
  };
  for (const auto &c : scales) {
    scale = c.curve;
    // With a start of 0, a middle of 4096 and a rise ending at 64, input 32 is half way and gives
    // 2048. Between 64 and 192 the middle value holds, and at 255 the end value is reached. A rise
    // of length 0 begins at the middle value.
    SPLAnim_Scale(&p, &res, c.input);
    EXPECT_EQ(p.animScale, c.want) << c.input;
  }
  SPLResourceHeader h{};
  h.color = 0x03E0;  // green
  SPLColorAnim color{0x001F, 0x7C00, 10, 20, 30, 0, 0, 0};
  res = {&h, nullptr, &color, nullptr, nullptr, nullptr, nullptr, 0};
  // Without blending the colour changes in steps: the start colour below 10, the header's own
  // colour from 10 to 19, and the end colour from 20.
  for (const auto &[input, want] : std::vector<std::pair<u32, u16>>{{9, 0x001F}, {10, 0x03E0}, {19, 0x03E0}, {20, 0x7C00}}) {
    SPLAnim_Color(&p, &res, input);
    EXPECT_EQ(p.color, want) << input;
  }
  h.color = 31;
  // The 4 turns blending on. The red part goes from 0 at input 0 to the header's 31 at input 31,
  // so input 15 gives 15.
  color = {0, 0, 0, 31, 40, 0, 4, 0};
  SPLAnim_Color(&p, &res, 15);
  EXPECT_EQ(p.color & 31, 15);

  SPLAlphaAnim alpha{31 | 31 << 5 | 31 << 10, 0, 0, 255, 0};
  res.alphaAnim = &alpha;
  // The low five bits are the base alpha, and the animated alpha is written to the five bits above
  // them. With the end value at 31 the result is 31 * 255 >> 8 = 30.
  p.visibility = 31;
  const u32 before = gSPLRandomState;
  SPLAnim_Alpha(&p, &res, 255);  // outStart 255: the end value
  EXPECT_EQ((p.visibility >> 5) & 31, 30);
  EXPECT_NE(gSPLRandomState, before) << "a number is drawn without flicker too";

  // Four frames of 64 steps each: inputs 0 to 63 show the first, 64 starts the second, and 192 to
  // 255 show the fourth.
  SPLTexAnim tex{{10, 11, 12, 13, 14, 15, 16, 17}, 4 | 64 << 8};
  res.texAnim = &tex;
  for (const auto &[input, want] : std::vector<std::pair<u32, u8>>{{0, 10}, {63, 10}, {64, 11}, {192, 13}, {255, 13}}) {
    SPLAnim_Texture(&p, &res, input);
    EXPECT_EQ(p.textureIndex, want) << input;
  }
  // Eight frames of 16 steps end at input 127. Input 255 lies beyond them, so the 13 left by the
  // loop above stays; this has to be checked before 127 writes 17.
  tex.param = 200 | 16 << 8;  // a count above 8 reads 8
  SPLAnim_Texture(&p, &res, 255);
  EXPECT_EQ(p.textureIndex, 13) << "past the eighth frame the index stays";
  SPLAnim_Texture(&p, &res, 127);
  EXPECT_EQ(p.textureIndex, 17);
}

TEST_F(Particles, BehavioursMoveAndEndParticles) {
  SPLEmitter e{};
  // With the lowest possible value the behaviour's own plane counts. Further down the emitter's
  // plane is set to -16384 and takes its place.
  e.collisionPlaneY = (FX_fx32)0x80000000;
  SPLParticle p{};
  VEC_Vec acc{};
  // A strength of 4096 is 1.0, so one call moves the particle the whole way to the target.
  const SPLConvergenceBehavior conv{{4096, 8192, -4096}, 4096, 0};
  p.position = {100, 200, 300};
  SPLBehavior_ApplyConvergence(&conv, &p, &acc, &e);
  EXPECT_EQ(p.position.x, 4096);
  EXPECT_EQ(p.position.y, 8192);
  EXPECT_EQ(p.position.z, -4096);

  // The last field is the action: 1 bounces the particle and 0 ends it. An elasticity of 4096 is
  // 1.0 and keeps the full speed.
  const SPLCollisionPlaneBehavior bounce{0, 4096, 1}, kill{0, 4096, 0};
  p = {};
  // Particle positions are relative to the emitter. With the emitter at 4096 and the plane at 0,
  // the plane lies at -4096 for the particle.
  p.emitterPos.y = 4096;
  p.position.y = -8192;
  p.velocity.y = -300;
  p.lifeTime = 20;
  SPLBehavior_ApplyCollisionPlane(&bounce, &p, &acc, &e);
  EXPECT_EQ(p.position.y, -4096) << "back on the plane";
  EXPECT_EQ(p.velocity.y, 300);
  p.position.y = -8192;
  SPLBehavior_ApplyCollisionPlane(&kill, &p, &acc, &e);
  // The particle is ended by raising its age to its lifetime; the behaviour itself does not take
  // it out of a list.
  EXPECT_EQ(p.age, 20);
  for (u16 action : {2, 3}) {
    const SPLCollisionPlaneBehavior idle{0, 4096, action};
    p.position.y = -8192;
    p.velocity.y = -300;
    p.age = 3;
    SPLBehavior_ApplyCollisionPlane(&idle, &p, &acc, &e);
    EXPECT_EQ(p.position.y, -8192) << "action " << action << " leaves the particle where it is";
    EXPECT_EQ(p.velocity.y, -300);
    EXPECT_EQ(p.age, 3);
  }
  e.collisionPlaneY = -16384;
  p = {};
  p.position.y = -8192;
  p.lifeTime = 20;
  SPLBehavior_ApplyCollisionPlane(&kill, &p, &acc, &e);
  EXPECT_EQ(p.age, 0) << "the emitter's plane is lower";

  for (u16 interval : {1, 4, 0}) {
    const SPLRandomBehavior r{{64, 64, 64}, interval};
    std::vector<u32> kicked;
    for (u16 age = 0; age < 9; age++) {
      p.age = age;
      acc = {};
      // A kick draws from the generator, so a changed state shows that one happened, whatever its
      // random size is.
      const u32 s = gSPLRandomState;
      SPLBehavior_ApplyRandom(&r, &p, &acc, &e);
      if (gSPLRandomState != s) kicked.push_back(age);
    }
    EXPECT_EQ(kicked, interval == 4 ? (std::vector<u32>{0, 4, 8}) : (std::vector<u32>{0, 1, 2, 3, 4, 5, 6, 7, 8}))
        << interval;
  }
  for (u16 axis : {2, 3}) {
    // 16384 of the 65536 steps in a full turn is a quarter turn. About axis 2, which is Z, it
    // carries a point on the X axis to x = 0.
    const SPLSpinBehavior spin{16384, axis};
    p.position = {4096, 0, 0};
    SPLBehavior_ApplySpin(&spin, &p, &acc, &e);
    EXPECT_EQ(p.position.x, axis == 3 ? 4096 : 0) << "an axis past Z turns nothing";
  }
}

TEST_F(Particles, ChildrenFollowTheDelayAndAZeroLifetime) {
  for (u8 childLife : {1, 0}) {
    Def d = Still();
    d.particleLife = 20;
    // Two children each time, from half the parent's life, every 3 frames
    // (an interval of 0 counts as 1), with both child curves.
    const u8 interval = childLife ? 3 : 0;
    // Byte 6 is the child's lifetime, byte 12 the count, byte 13 the delay and byte 14 the
    // interval. A delay of 128 out of 256 puts the first birth at half of the parent's 20 updates.
    d.child = {0x06, 0, 0, 0, 0, 0, childLife, 0, 128, 63, 0, 0, 2, 128, interval, 0, 0, 0, 0, 0};
    SPLManager *m = Load({d}, {}, 2, 200);
    const VEC_Vec o{0, 0, 0};
    SPLEmitter *e = SPLManager_CreateEmitter(m, 0, &o);
    e->state |= SPL_EMITTER_STOP_EMISSION;
    SPLManager_Emit(m, e);
    std::vector<u32> born;
    // Long enough for the parent and its last children to end, so that all 200 records are free at
    // the close of the case.
    for (u32 u = 0; u < 22; u++) {
      SPLManager_Update(m);
      if (e->childParticles.count) born.push_back(u);
    }
    if (childLife) {
      // The parent's ages 10, 13, 16, 19; a child of lifetime 1 lives through one more update.
      EXPECT_EQ(born, (std::vector<u32>{10, 13, 16, 19}));
    } else {
      EXPECT_TRUE(born.empty()) << "children of lifetime 0 end in the update they are born";
    }
    EXPECT_EQ(m->inactiveParticles.count, 200u);
  }
}

TEST_F(Particles, DrawingSendsAQuadPerVisibleParticle) {
  Def d = Still();
  Def faded = Still();
  faded.alpha = 0;
  Def far = Still();
  far.texture = 9;  // past the textures
  SPLManager *m = Load({d, faded, far});
  const VEC_Vec o{0, 0, 0};
  SPLEmitter *older = SPLManager_CreateEmitter(m, 0, &o);
  SPLEmitter *newer = SPLManager_CreateEmitter(m, 1, &o);
  older->state |= SPL_EMITTER_STOP_EMISSION;
  // Both emitters are stopped before the update, so each keeps the single particle emitted by hand
  // and the message counts stay exact.
  newer->state |= SPL_EMITTER_STOP_EMISSION;
  SPLManager_Emit(m, older);
  SPLManager_Emit(m, newer);
  SPLManager_Update(m);
  MTX_Mtx43 view;
  MTX_Identity43_(&view);
  // Drops what was sent before the draw, so that the counts below belong to this draw.
  etest::G3Messages().clear();
  SPLManager_Draw(m, &view);
  const auto attrs = SeenOfType(kPolygonAttr), colors = SeenOfType(kColor),
             quads = SeenOfType(kBegin);
  ASSERT_EQ(attrs.size(), 2u);
  EXPECT_EQ((attrs[0].words[0] >> 16) & 31, 0u) << "the newer emitter first: alpha 0";
  EXPECT_EQ((attrs[1].words[0] >> 16) & 31, 31u);
  EXPECT_EQ((attrs[1].words[0] >> 6) & 3, 3u) << "both faces";
  // The polygon attributes go out before the alpha is tested, which is why there are two of them
  // but a single colour and quad.
  ASSERT_EQ(colors.size(), 1u) << "no colour or quad for alpha 0";
  EXPECT_EQ(colors[0].words[0], 30u | 30u << 5 | 30u << 10);
  EXPECT_EQ(quads.size(), 1u);

  SPLManager_DeleteAllEmitters(m);
  SPLEmitter *untextured = SPLManager_CreateEmitter(m, 2, &o);
  untextured->state |= SPL_EMITTER_STOP_EMISSION;
  SPLManager_Emit(m, untextured);
  etest::G3Messages().clear();
  SPLManager_Draw(m, &view);
  const auto tex = SeenOfType(kTexImage);
  ASSERT_EQ(tex.size(), 1u);
  // Index 9 with no textures loaded sends an empty texture setting, and the quad is still drawn.
  EXPECT_EQ(tex[0].words[0], 0u) << "no texture";
  EXPECT_EQ(SeenOfType(kBegin).size(), 1u);
}

TEST_F(Particles, PolygonAxesOutsideTheTableTurnNothing) {
  Def d = Still();
  d.flags = 2u << 4 | 2u << 17;  // polygon, axis 2
  // A quarter turn. If it were applied, the diagonal checked below would be near 0 and the size
  // would appear beside it.
  d.rotation = 16384;
  SPLManager *m = Load({d});
  const VEC_Vec o{0, 0, 0};
  SPLEmitter *e = SPLManager_CreateEmitter(m, 0, &o);
  SPLManager_Emit(m, e);
  MTX_Mtx43 view;
  MTX_Identity43_(&view);
  SPLManager_Draw(m, &view);
  const auto mtx = SeenOfType(kMultMtx);
  ASSERT_EQ(mtx.size(), 1u);
  // The matrix has three words a row, so entries 0 and 4 are on the diagonal while 1 and 3 are the
  // ones a turn in the plane would fill.
  const s32 *a = (const s32 *)mtx[0].words;
  EXPECT_EQ(a[0], 4080) << "the size, 4096 * 255 >> 8, unturned";
  EXPECT_EQ(a[1], 0);
  EXPECT_EQ(a[3], 0);
  EXPECT_EQ(a[4], 4080);
  EXPECT_EQ(SeenOfType(kLoadMtx).size(), 1u);
}

// Divisors the file gives as 0 act as 1, or hold the curve's end; axes past
// their tables turn nothing.
TEST_F(Particles, ZeroDivisorsFromTheFile) {
  const VEC_Vec o{0, 0, 0};
  MTX_Mtx43 view;
  MTX_Identity43_(&view);
  // Each case edits a definition before it is loaded and then checks a fresh manager and emitter,
  // so nothing carries over from one case to the next.
  struct Case {
    const char *name;
    std::function<void(Def &)> make;
    std::function<void(SPLManager *, SPLEmitter *)> check;
  } cases[] = {
      {"emission interval 0", [](Def &d) { d.interval = 0; },
       [](SPLManager *m, SPLEmitter *e) {
         // Each update emits one particle, as it would with an interval of 1.
         for (int i = 0; i < 3; i++) SPLManager_Update(m);
         EXPECT_EQ(e->particles.count, 3u) << "one burst an update";
       }},
      {"child interval and lifetime 0",
       [](Def &d) { d.child = {0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}; },
       [](SPLManager *m, SPLEmitter *e) {
         for (int i = 0; i < 5; i++) SPLManager_Update(m);
         EXPECT_EQ(e->childParticles.count, 0u) << "born and ended each update";
         // With no child alive, the free records and the parents must add up to the pool of 64, so
         // none has been lost.
         EXPECT_EQ(m->inactiveParticles.count + e->particles.count, 64u);
       }},
      {"random frame of 0 frames",
       [](Def &d) {
         // Three frames are given, but the count in byte 8 is 0 while byte 10 asks for a random
         // one. The emitter's own texture is 3, so a 7 can only come from the first frame.
         d.texAnm = {7, 8, 9, 0, 0, 0, 0, 0, 0, 16, 1, 0};
         d.texture = 3;
       },
       [](SPLManager *m, SPLEmitter *e) {
         SPLManager_Emit(m, e);
         EXPECT_EQ(((SPLParticle *)e->particles.first)->textureIndex, 7);
       }},
      {"scale and alpha out from 255",
       [](Def &d) {
         // The words are little-endian: 4096, 4096 and 1024. The fall starts at 255, which leaves
         // it no length to divide by, so the end value is used directly.
         d.scaleAnm = {0, 0x10, 0, 0x10, 0, 0x04, 0, 255, 0, 0, 0, 0};
         d.alphaAnm = {0xFF, 0x13, 0, 0, 0, 255, 0, 0};  // 31, 31, 4
       },
       [](SPLManager *, SPLEmitter *e) {
         SPLParticle p{};
         p.visibility = 31;
         SPLAnim_Scale(&p, e->resource, 255);
         EXPECT_EQ(p.animScale, 1024);
         SPLAnim_Alpha(&p, e->resource, 255);
         EXPECT_EQ((p.visibility >> 5) & 31, 3) << "4 * 255 >> 8";
       }},
      {"random force every 0 frames", [](Def &d) { d.random = {0x40, 0, 0x40, 0, 0x40, 0, 0, 0}; },
       [](SPLManager *m, SPLEmitter *e) {
         SPLManager_Emit(m, e);
         SPLParticle *p = (SPLParticle *)e->particles.first;
         // Age 0 is kicked at each of the intervals tried in the behaviour case, so a later age is
         // needed to show what 0 does.
         p->age = 3;
         VEC_Vec acc{};
         const u32 before = gSPLRandomState;
         e->resource->behaviors[0].apply(e->resource->behaviors[0].params, p, &acc, e);
         EXPECT_NE(gSPLRandomState, before) << "an interval of 0 kicks every frame";
       }},
      {"spin about axis 3", [](Def &d) { d.spin = {0x00, 0x40, 3, 0}; },
       [](SPLManager *, SPLEmitter *e) {
         SPLParticle p{};
         p.position = {4096, 8192, 0};
         VEC_Vec acc{};
         // Called through the table the loader filled, which also checks that the block from the
         // file was matched to its function.
         e->resource->behaviors[0].apply(e->resource->behaviors[0].params, &p, &acc, e);
         EXPECT_EQ(p.position.x, 4096);
         EXPECT_EQ(p.position.y, 8192);
       }},
      {"polygon about axis 3",
       [](Def &d) {
         d.flags = 2u << 4 | 3u << 17;
         // An eighth of a turn would leave a non-zero value beside the diagonal.
         d.rotation = 8192;
       },
       [&view](SPLManager *m, SPLEmitter *e) {
         SPLManager_Emit(m, e);
         etest::G3Messages().clear();
         SPLManager_Draw(m, &view);
         const auto mtx = SeenOfType(kMultMtx);
         ASSERT_EQ(mtx.size(), 1u);
         EXPECT_EQ((s32)mtx[0].words[1], 0) << "unturned";
       }},
  };
  for (const Case &c : cases) {
    // Adds the case's name to a failure inside the check functions, which do not print it
    // themselves.
    SCOPED_TRACE(c.name);
    Def d = Still();
    c.make(d);
    SPLManager *m = Load({d});
    ASSERT_EQ(m->resCount, 1);
    SPLEmitter *e = SPLManager_CreateEmitter(m, 0, &o);
    ASSERT_NE(e, nullptr);
    c.check(m, e);
  }
}

// With tags on every particle, drawn or skipped, sends one tag of its
// emitter and itself, and each emitter closes its group; a record reused
// after its emitter is deleted gets a new id.
TEST_F(Particles, TagsPairEachParticleAndCloseEachEmitter) {
  Def shown = Still(), clear = Still();
  clear.alpha = 0;  // skipped by the draw
  SPLManager *m = Load({shown, clear});
  const VEC_Vec o{0, 0, 0};
  SPLEmitter *a = SPLManager_CreateEmitter(m, 0, &o);
  SPLManager_CreateEmitter(m, 1, &o);
  // The earlier setting is kept and put back at the end, because it belongs to the simulator and
  // outlasts this case.
  const u32 was = SIM_G3TagEnable(1);
  SPLManager_Update(m);
  MTX_Mtx43 view;
  MTX_Identity43_(&view);
  Tags().clear();
  SPLManager_Draw(m, &view);
  // Two particles and two closing tags. The newer, transparent emitter comes first, so the order
  // is its particle, its close, the older emitter's particle and its close.
  ASSERT_EQ(Tags().size(), 4u);
  u32 closes = 0;
  for (const TagSeen &t : Tags()) {
    if (t.a == 0 && t.b == 0 && t.c == 0) {
      closes++;
      continue;
    }
    EXPECT_EQ(t.a >> 24, 3u);
    // A particle's id is never 0 here, which keeps its tag distinct from the all-zero one that
    // closes a group.
    EXPECT_NE(t.b, 0u);
  }
  EXPECT_EQ(closes, 2u);
  EXPECT_EQ(Tags()[3].a, 0u) << "the last emitter's group is closed last";
  const u32 firstParticle = Tags()[2].b;
  EXPECT_EQ(Tags()[2].a, SIM_G3TagId(a) | 0x3000000u) << "the oldest emitter is drawn last";
  SPLManager_DeleteEmitter(m, a);
  // The new emitter takes its turn at the front of the draw. Its particle and close come first,
  // then the two particles of the transparent emitter and their close, five in all.
  SPLEmitter *again = SPLManager_CreateEmitter(m, 0, &o);
  SPLManager_Update(m);
  Tags().clear();
  SPLManager_Draw(m, &view);
  ASSERT_EQ(Tags().size(), 5u) << "a new particle beside the old one of the clear emitter";
  EXPECT_NE(Tags()[0].b, firstParticle) << "the reused record is a new object";
  EXPECT_EQ(Tags()[0].a, SIM_G3TagId(again) | 0x3000000u);
  SIM_G3TagEnable(was);
}

} // namespace e_spl_test
