// Particles in the running game: a test process on the game's own manager
// makes the 3D system and a particle system with its own camera, reads and
// binds the kit's particle resource and starts its first emitter; every
// loop pass draws the systems, then updates them, and swaps.
#include <vector>

#include "gx/gx_vram.h"
#include "hw/g3sim.h"
#include "m1_g3d_test.h"
#include "m1_test.h"
#include "m1/g3d_sys.h"
#include "m1/particle.h"
#include "m1/proc.h"
#include "m1kit.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_particle_loop_test {

enum : u32 { MULT43_MSG = 16, COLOR_MSG = 18, POLYGON_ATTR_MSG = 28, BEGIN_MSG = 35 };
enum : HeapID { HEAP = 0 };

struct World {
  std::vector<u8> work;
  ParticleSys *system;
  SPLEmitter *emitter;
  std::vector<s32> counts;               // parent particles after each update
  std::vector<std::vector<u16>> ages;    // their ages, newest first
  std::vector<std::vector<m1test::G3Seen>> frames;  // the 3D messages of each draw
};
World gWorld;

int SplInit(QJL_Proc *, int *, void *, void *) {
  World &w = gWorld;
  GX_SetBankForTex(GX_VRAM_A);
  GX_SetBankForTexPltt(GX_VRAM_F);
  QJL_G3DSysCreate(1, 1, 1, 1, 0, HEAP, nullptr);
  Particle_Init(HEAP);
  w.work.assign(0x9000, 0);
  w.system = Particle_CreateSystem(w.work.data(), (u32)w.work.size(), TRUE, HEAP);
  Particle_SetResource(w.system, Particle_ReadResource(m1kit::kParticleArchive, m1kit::kParticleResource, HEAP),
                       TRUE, nullptr);
  const VEC_Vec at = {0, 0, 0};
  w.emitter = Particle_CreateEmitter(w.system, 0, &at);
  return 1;
}

int SplMain(QJL_Proc *, int *, void *, void *) {
  World &w = gWorld;
  QJL_G3DSysReset();
  m1test::G3SeenMessages().clear();
  Particle_DrawAndUpdateAll();
  w.frames.push_back(m1test::G3SeenMessages());
  QJL_G3DSysReqSwapBuffers();
  w.counts.push_back(w.emitter->particles.count);
  std::vector<u16> ages;
  for (SPLNode *n = w.emitter->particles.head; n; n = n->next) ages.push_back(((SPLParticle *)n)->age);
  w.ages.push_back(ages);
  return 0;
}
int SplExit(QJL_Proc *, int *, void *, void *) { return 1; }
const PROC_FUNCTIONS kSplProc = {SplInit, SplMain, SplExit};

class SplLoop : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    std::filesystem::copy(m1test::Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
    PortOvl_Reset();
    PressKeys(0);
    gWorld = World{};
    m1test::G3SeenMessages().clear();
    m1test::G3TagsSeen().clear();
  }
  void TearDown() override {
    SIM_G3TagEnable(0);
    M1Test::TearDown();
  }
  m1test::ResetCaught reset_;
};

std::vector<u32> TypesFrom(const std::vector<m1test::G3Seen> &frame, u32 first) {
  std::vector<u32> t;
  bool on = false;
  for (const m1test::G3Seen &m : frame) {
    on = on || m.type == first;
    if (on) t.push_back(m.type);
  }
  return t;
}

TEST_F(SplLoop, AnEmitterRunsFortyFramesInTheGamesLoop) {
  VantorStartUp();
  GCTX_ProcMgrQueueProc(-1, &kSplProc, nullptr);
  QJLAppMainLoopPass();  // the process's init step
  ASSERT_NE(gWorld.system, nullptr);
  ASSERT_NE(gWorld.system->resource, nullptr);
  ASSERT_NE(gWorld.emitter, nullptr);
  EXPECT_NE(gWorld.system->manager->textures[1].texAddress, 0u);
  for (int pass = 0; pass < 40; pass++) {
    if (pass == 30) SIM_G3TagEnable(1);
    QJLAppMainLoopPass();
  }
  ASSERT_EQ(gWorld.counts.size(), 40u);
  // One particle an update, each living ten frames past its first.
  for (size_t n = 0; n < 40; n++) {
    const size_t alive = n + 1 < 10 ? n + 1 : 10;
    EXPECT_EQ(gWorld.counts[n], (s32)alive) << n;
    std::vector<u16> want;
    for (size_t a = 1; a <= alive; a++) want.push_back((u16)a);
    EXPECT_EQ(gWorld.ages[n], want) << n;
  }
  // The third draw: the two particles of the first two updates, newest
  // first. Each rose at 255 less 16 a frame (gravity) from the emitter,
  // scaled 2048 x 255 / 256, at the camera's depth of 0x40000 before it.
  const std::vector<m1test::G3Seen> &frame = gWorld.frames[2];
  const u32 perParticle[] = {POLYGON_ATTR_MSG, 10, MULT43_MSG, COLOR_MSG, BEGIN_MSG, 20, 23, 20, 23, 20, 23, 20, 23, 36};
  std::vector<u32> want;
  for (int p = 0; p < 2; p++) want.insert(want.end(), std::begin(perParticle), std::end(perParticle));
  EXPECT_EQ(TypesFrom(frame, POLYGON_ATTR_MSG), want);
  std::vector<const m1test::G3Seen *> mult, attr, colour;
  for (const m1test::G3Seen &m : frame) {
    if (m.type == MULT43_MSG) mult.push_back(&m);
    if (m.type == POLYGON_ATTR_MSG) attr.push_back(&m);
    if (m.type == COLOR_MSG) colour.push_back(&m);
  }
  ASSERT_EQ(mult.size(), 2u);
  const s32 heights[2] = {239, 239 + 223};
  const u32 ids[2] = {7, 8};  // the rotating ids from 6, one a particle's update
  for (int p = 0; p < 2; p++) {
    const std::vector<u32> &m = mult[p]->words;
    EXPECT_EQ(std::vector<u32>(m.begin(), m.begin() + 12),
              (std::vector<u32>{2040, 0, 0, 0, 2040, 0, 0, 0, 4096, 0, (u32)heights[p], (u32)-0x40000}))
        << p;
    EXPECT_EQ(attr[p]->words[0], 3u << 6 | 31u << 16 | ids[p] << 24) << p;
    EXPECT_EQ(colour[p]->words[0] & 0x7FFF, 30u | 30u << 5 | 30u << 10) << p;
  }
  // Tagging on for the last ten draws: each particle tagged with its
  // emitter, itself and its age, then the emitter's closing tag.
  const std::vector<m1test::G3TagSeen> &tags = m1test::G3TagsSeen();
  ASSERT_EQ(tags.size(), 10u * 11u);
  for (size_t f = 0; f < 10; f++) {
    for (size_t p = 0; p < 10; p++) {
      const m1test::G3TagSeen &t = tags[f * 11 + p];
      EXPECT_EQ(t.a >> 24, 3u);
      EXPECT_EQ(t.a & 0xFFFFFF, tags[0].a & 0xFFFFFF);
      EXPECT_NE(t.b, 0u);
      EXPECT_EQ(t.c, p + 1) << f << " " << p;
    }
    EXPECT_EQ(tags[f * 11 + 10].a, 0u);
    EXPECT_EQ(tags[f * 11 + 10].b, 0u);
  }
  Particle_Free();
  QJL_G3DSysFree();
}

} // namespace m1_particle_loop_test
