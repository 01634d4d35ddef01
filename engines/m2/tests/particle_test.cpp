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
#include "sim/src/g3_handler/g3sim.h"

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
