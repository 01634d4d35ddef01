// Fuzz entry of the particle resource reader: the input is an archive
// member, read as a particle resource and, when it passes its checks, run
// as a particle system: every definition emitted, 30 frames simulated and
// drawn, the system deleted; nothing may stay allocated.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "m2_fuzz.h"
#include "m2/g3d_sys.h"
#include "m2/particle.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m2fuzz::LoadInput(data, size)) std::abort();
  QJL_G3DSysCreate(0, 1, 0, 1, 0, 0, nullptr);
  Particle_Init(0);
  const u16 before = QJL_HeapGetAllocationCount(0);
  static std::vector<u8> work(0x9000);
  if (void *file = Particle_ReadResource(0, 0, 0)) {
    Particle *s = Particle_CreateSystem(work.data(), (u32)work.size(), TRUE, 0);
    Particle_SetResource(s, file, 1, nullptr);
    if (s->resource) {
      const VEC_Vec at = {0, 0, 0};
      const u16 defs = Particle_GetResourceEmitterCount(file);
      for (u32 i = 0; i < defs && i < 24; i++) Particle_CreateEmitter(s, i, &at);
    }
    for (int f = 0; f < 30; f++) Particle_DrawAndUpdateAll();
    Particle_DeleteSystem(s);
  }
  if (QJL_HeapGetAllocationCount(0) != before) {
    std::fprintf(stderr, "spl_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  Particle_Free();
  QJL_G3DSysFree();
  return 0;
}
