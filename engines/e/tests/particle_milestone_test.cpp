// A particle screen through the engine's own start-up and loop: the kit's
// particle file is read from its archive and uploaded at the first pass's
// vertical blank, an emitter runs 30 updates and each live particle is
// drawn as one quad; the destroy gives its VRAM back.
#include <filesystem>
#include <vector>

#include "card/card.h"
#include "gfd/gfd_vram.h"

#include "e_test.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/overlay_manager.h"
#include "e/particle_system.h"
#include "e/qjx_3d_vram.h"
#include "ekit.h"
#include "particle_fixture.h"
#include "g3_seen.h"

using namespace QZ_NS;

namespace e_particle_milestone_test {

enum : u32 { kBegin = 35 };


struct ParticleScreen {
  QJX_3DVramMan *vram;
  void *work;
  ParticleSystem *system;
  SPLEmitter *emitter;
  u32 updates, quads, live;
  u32 textureKey;
  bool loadedAtInit, keyGivenBack;
};
ParticleScreen sScreen;

BOOL ScreenInit(OverlayManager *, u32 *) {
  sScreen = {};
  sScreen.vram = QJX_3DVramMan_Create(0, FALSE, 2, FALSE, 4, nullptr);
  sub_02014DA0();
  sScreen.work = Heap_Alloc(0, 64);
  sScreen.system = sub_02014DB4(etest::ParticleTextureBlock, etest::ParticlePaletteBlock, sScreen.work, 0x4800, TRUE, 0);
  if (!sScreen.system) return TRUE;
  sub_0201526C(sScreen.system, sub_02015264(ekit::kParticleArchive, 0, 0), PARTICLE_VRAM_TEX_KEYS | PARTICLE_VRAM_PLTT_KEYS,
               FALSE);
  sScreen.loadedAtInit = sScreen.system->manager->resCount != 0;
  return TRUE;
}

BOOL ScreenMain(OverlayManager *, u32 *) {
  ParticleSystem *s = sScreen.system;
  if (!s) return TRUE;
  if (!sScreen.emitter && s->manager->resCount) {
    const VEC_Vec at{0, 0, 0};
    sScreen.emitter = sub_02015484(s, 0, &at);
  }
  if (!sScreen.emitter) return FALSE;
  etest::G3Messages().clear();
  sub_02015460();
  sScreen.updates++;
  sub_0201543C();
  sScreen.quads = 0;
  for (const etest::G3Seen &m : etest::G3Messages()) sScreen.quads += m.type == kBegin;
  sScreen.live = sScreen.emitter->particles.count;
  sScreen.textureKey = s->textureKeys[0];
  return sScreen.updates >= 30;
}

BOOL ScreenExit(OverlayManager *, u32 *) {
  if (sScreen.system) {
    sub_02014EBC(sScreen.system);
    // With the key given back, the same block is the next one taken.
    const GfdTexKey next = QVS_GfdAllocTexVram(64, FALSE, 0);
    sScreen.keyGivenBack = sScreen.textureKey && (next & 0xFFFF) == (sScreen.textureKey & 0xFFFF);
    QVS_GfdFreeLnkTexVram(next);
  }
  Heap_Free(sScreen.work);
  QJX_3DVramMan_Delete(sScreen.vram);
  return TRUE;
}

OverlayManagerTemplate sScreenApp = {ScreenInit, ScreenMain, ScreenExit, -1};

class ParticleMilestone : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    CARD_Enable(TRUE);
    const std::string path = ekit::ArchivePath(ekit::kParticleArchive);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(etest::Kit("/game/KXFE/") + path, path);
    VantorStartUp();
  }
};

TEST_F(ParticleMilestone, AnEmitterOfTheKitsFileRunsThirtyPassesAndGivesItsVramBack) {
  RegisterMainOverlay(-1, &sScreenApp);
  MainLoopPass();  // the screen starts
  for (int i = 0; i < 40 && gMainLoop.manager; i++) MainLoopPass();
  EXPECT_FALSE(gMainLoop.manager) << "the screen ended";
  ASSERT_NE(sScreen.system, nullptr);
  EXPECT_FALSE(sScreen.loadedAtInit) << "uploaded at the vertical blank";
  EXPECT_EQ(sScreen.updates, 30u);
  // 1.5 a pass (1, 2, 1, 2 ...), each living 21 updates
  // ((20 x 255 >> 8) + 1 = 20, updated at ages 0 to 20): those of updates
  // 11 to 30 are alive, 10 x 1 + 10 x 2.
  EXPECT_EQ(sScreen.live, 30u);
  EXPECT_EQ(sScreen.quads, 30u) << "one quad a live particle";
  EXPECT_TRUE(sScreen.keyGivenBack);
}

} // namespace e_particle_milestone_test
