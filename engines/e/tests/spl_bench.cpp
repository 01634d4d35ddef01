// The particle library: one frame's update and draw of 500 particles.
#include <benchmark/benchmark.h>

#include <vector>

#include "romfix/splfix.h"

#include "e/spl.h"

using namespace QZ_NS;

namespace e_spl_bench {

enum : u32 { PARTICLES = 500 };

// Backs the manager's memory for the whole run. Alloc hands it out front to back and nothing is
// given back.
std::vector<u8> gArena;
size_t gUsed;
void *Alloc(u32 size) {
  // Rounds up to a multiple of 8 so the next block stays aligned: 13 becomes 16.
  size = (size + 7) & ~7u;
  if (gUsed + size > gArena.size()) return nullptr;
  void *p = gArena.data() + gUsed;
  gUsed += size;
  return p;
}

// A sphere of 500 long-lived particles with a scale and an alpha curve and
// gravity, emitted again whenever they have lived their life.
SPLManager *Prepare() {
  // Both statics outlive the call. The benchmarks share one manager, and its resources point into
  // the file's bytes, so those must stay alive too.
  static SPLManager *manager = nullptr;
  static romfix::Bytes file;
  if (manager) return manager;
  gArena.assign(1 << 21, 0);
  romfix::SplEmitterDef d;
  d.flags = 1;
  d.radius = 8192;
  // The count has 12 fraction bits, so this is exactly 500 particles in one emission.
  d.emissionCount = PARTICLES * 4096;
  d.speedAway = 64;
  d.particleLife = 60000;
  d.scaleAnm = {0, 0x10, 0, 0x10, 0, 0x08, 64, 192, 0, 0, 0, 0};
  d.alphaAnm = {0xFF, 0x7F, 0, 0, 0, 200, 0, 0};
  d.gravity = {0, 0, 0xFF, 0xFF, 0, 0, 0, 0};
  file = romfix::SplResource({d}, {});
  manager = SPLManager_New(Alloc, 1, PARTICLES, 5, 6, 63);
  SPLManager_LoadResources(manager, file.data(), (u32)file.size());
  const VEC_Vec origin = {0, 0, 0};
  SPLEmitter *e = SPLManager_CreateEmitter(manager, 0, &origin);
  e->state |= SPL_EMITTER_STOP_EMISSION;
  return manager;
}

// Relies on the active emitter that Prepare leaves behind. The manager has a single emitter
// record, so the old emitter goes before a new one is created.
void Refill(SPLManager *m) {
  SPLEmitter *e = (SPLEmitter *)m->activeEmitters.first;
  if (e->particles.count < PARTICLES) {
    SPLManager_DeleteAllEmitters(m);
    const VEC_Vec origin = {0, 0, 0};
    e = SPLManager_CreateEmitter(m, 0, &origin);
    e->state |= SPL_EMITTER_STOP_EMISSION;
    SPLManager_Emit(m, e);
  }
}

void ParticleUpdate(benchmark::State &state) {
  SPLManager *m = Prepare();
  for (auto _ : state) {
    // The refill is kept out of the measured time.
    state.PauseTiming();
    Refill(m);
    state.ResumeTiming();
    SPLManager_Update(m);
  }
  state.SetItemsProcessed((int64_t)state.iterations() * PARTICLES);
}
BENCHMARK(ParticleUpdate);

void ParticleDraw(benchmark::State &state) {
  SPLManager *m = Prepare();
  MTX_Mtx43 view;
  MTX_Identity43_(&view);
  // Once is enough: drawing does not age the particles.
  Refill(m);
  for (auto _ : state) SPLManager_Draw(m, &view);
  state.SetItemsProcessed((int64_t)state.iterations() * PARTICLES);
}
BENCHMARK(ParticleDraw);

} // namespace e_spl_bench
