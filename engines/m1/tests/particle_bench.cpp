// Particles: a frame of 200 particles updated and drawn as billboards, and
// the same 200 quads' 3D commands sent alone, for what the library adds.
#include <benchmark/benchmark.h>

#include <vector>

#include "gx/g3.h"
#include "m1/spl.h"
#include "romfix/splfix.h"

namespace arc_bench {
void Prepare();  // the kit's tables, folder and heaps
}

namespace particle_bench {

using namespace QZ_NS;

std::vector<u8> gArea;
size_t gAt;
void *Alloc(u32 size) {
  void *p = gArea.data() + gAt;
  gAt += (size + 7) & ~7u;
  return p;
}

void UpdateAndDraw200Particles(benchmark::State &state) {
  arc_bench::Prepare();
  gArea.assign(0x20000, 0);
  gAt = 0;
  // 200 particles a frame on a sphere, each living one frame past its
  // first, pulled down; the frame before's make room for them.
  romfix::SplEmitterDef d;
  d.flags = 1;
  d.radius = 0x4000;
  d.emissionCount = 200 * 4096;
  d.particleLife = 0;
  d.speedAway = 256;
  d.gravity = romfix::Bytes{0, 0, 0xF0, 0xFF, 0, 0, 0, 0};
  static romfix::Bytes file = romfix::SplResource({d}, {});
  SPLManager *m = SPLManager_New(Alloc, 1, 400, 5, 6, 63);
  SPLManager_LoadResources(m, file.data());
  const VEC_Vec at = {0, 0, 0};
  SPLManager_CreateEmitter(m, 0, &at);
  SPLManager_Update(m);
  MTX_Mtx43 camera;
  MTX_Identity43_(&camera);
  camera.a[11] = -0x40000;
  for (auto _ : state) {
    SPLManager_Draw(m, &camera);
    SPLManager_Update(m);
  }
  state.SetItemsProcessed(state.iterations() * 200);
  SPLManager_DeleteAllEmitters(m);
}
BENCHMARK(UpdateAndDraw200Particles);

void TheSame200QuadsCommandsAlone(benchmark::State &state) {
  arc_bench::Prepare();
  MTX_Mtx43 quad;
  MTX_Identity43_(&quad);
  for (auto _ : state) {
    for (u32 i = 0; i < 200; i++) {
      G3_PolygonAttr(0, 0, 3, 6 + i % 58, 31, 0);
      G3_Identity();
      quad.a[10] = (FX_fx32)i;
      G3_MultMtx43(&quad);
      G3_Color(0x7BDE);
      SPLDraw_XYPlane(4096, 4096, 0, 0);
    }
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(TheSame200QuadsCommandsAlone);

} // namespace particle_bench
