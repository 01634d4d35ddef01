// Fuzz entry of the particle library: the input is a particle file, loaded
// within its size, its textures and palettes uploaded, an emitter made of
// every resource (and one past them), and a few frames updated and drawn.
// Whatever the file holds, nothing is read outside it, no emitter holds
// more particles than the pool, and every particle record comes back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "e/spl.h"

using namespace QZ_NS;

namespace {

enum : u32 { EMITTERS = 8, PARTICLES = 96, FRAMES = 12 };

void Stop(const char *what) {
  std::fprintf(stderr, "spl_fuzz: %s\n", what);
  std::abort();
}

std::vector<u8> sArena;
size_t sUsed;
void *Alloc(u32 size) {
  size = (size + 7) & ~7u;
  if (sUsed + size > sArena.size()) return nullptr;
  void *p = sArena.data() + sUsed;
  sUsed += size;
  return p;
}

u32 Vram(u32, BOOL) { return 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sArena.assign(1 << 20, 0);
  sUsed = 0;
  gSPLRandomState = 0;
  // The file is copied exactly, so a read past it leaves the buffer.
  std::vector<u8> file(data, data + size);
  SPLManager *m = SPLManager_New(Alloc, EMITTERS, PARTICLES, 5, 6, 63);
  if (!m) Stop("no manager");
  SPLManager_LoadResources(m, file.empty() ? nullptr : file.data(), (u32)file.size());
  SPLManager_UploadTexturesEx(m, Vram);
  SPLManager_UploadPalettesEx(m, Vram);
  const VEC_Vec origin = {0, 0, 0};
  for (u32 i = 0; i <= m->resCount && i < EMITTERS; i++) SPLManager_CreateEmitter(m, i, &origin);
  MTX_Mtx43 view;
  MTX_Identity43_(&view);
  for (u32 f = 0; f < FRAMES; f++) {
    SPLManager_Update(m);
    SPLManager_Draw(m, &view);
    u32 held = m->inactiveParticles.count;
    for (SPLEmitter *e = (SPLEmitter *)m->activeEmitters.first; e; e = e->next)
      held += e->particles.count + e->childParticles.count;
    if (held != PARTICLES) Stop("a particle record lost or doubled");
  }
  SPLManager_DeleteAllEmitters(m);
  if (m->inactiveParticles.count != PARTICLES || m->inactiveEmitters.count != EMITTERS)
    Stop("records left out of the pools");
  return 0;
}
