// Fuzz entry of the particle resource reader: the input is the only member
// of an archive, read as a particle resource and, when it passes its
// checks, bound into a particle system: every emitter resource emitted, 30
// frames drawn and updated with tagging on, the system deleted; nothing may
// stay allocated.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gx/gx_vram.h"
#include "hw/g3sim.h"

#include "m1_fuzz.h"
#include "m1/g3d_sys.h"
#include "m1/particle.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  static const char *paths[1] = {m1fuzz::ScratchArchive()};
  if (!romfix::WriteFile(paths[0], romfix::Varc({romfix::Bytes(data, data + size)}))) return 0;
  QJL_ArcSysInit(paths, 1);
  GX_SetBankForTex(GX_VRAM_A);
  GX_SetBankForTexPltt(GX_VRAM_F);
  static std::vector<u8> work(0x9000);
  const bool done = m1fuzz::UntilStopped([] {
    QJL_G3DSysCreate(0, 1, 0, 1, 0, 0, nullptr);
    Particle_Init(0);
    if (void *file = Particle_ReadResource(0, 0, 0)) {
      const u16 count = Particle_GetResourceEmitterCount(file);
      ParticleSys *s = Particle_CreateSystem(work.data(), (u32)work.size(), TRUE, 0);
      Particle_SetResource(s, file, TRUE, nullptr);
      if (!s->resource) QJL_HeapFree(file);  // refused: still the caller's
      const VEC_Vec at = {0, 0, 0};
      for (u32 i = 0; s->resource && i < count && i < PARTICLE_EMITTERS; i++) Particle_CreateEmitter(s, i, &at);
      SIM_G3TagEnable(1);
      for (int f = 0; f < 30; f++) Particle_DrawAndUpdateAll();
      SIM_G3TagEnable(0);
    }
    Particle_Free();
    QJL_G3DSysFree();
  });
  SIM_G3TagEnable(0);
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "spl_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
