// Stand-ins for the renderer's pieces that are not built yet.
#include "gpu/gpu.h"

#include <stdio.h>

GpuG02 *gpu_g02_init(Gpu *) { return nullptr; } // stands in for the span pass's state
void gpu_g02_release(GpuG02 *) {}              // stands in for releasing the span pass's state
int gpu_gl_fast_ok(Gpu *) { return 0; }                      // stands in for the fast renderer's GL check
const char *gpu_gl_fast_how(Gpu *) { return "not tried"; }   // stands in for the fast renderer's report
void gpu_gl_fast_release(Gpu *) {}                           // stands in for the fast renderer's GL release
G12Gl *g12_gl_create() { return nullptr; }                   // stands in for the texture cache's GL side
void g12_gl_destroy(G12Gl *) {}                              // stands in for releasing the texture cache's GL side
GpuTexCache *gpu_texcache_create(const GpuOptions *) { return nullptr; } // stands in for the texture cache: off
GpuTcFrame *gpu_tcframe_create() { return nullptr; }                    // stands in for the cache's per-frame state
void gpu_texcache_frame(GpuTexCache *, const GpuTexData *, const vcore *, GpuTcFrame *) {} // stands in for its frame step
void gpu_texcache_destroy(GpuTexCache *) {}                  // stands in for the texture cache's release
void gpu_tcframe_destroy(GpuTcFrame *) {}                    // stands in for the cache frame's release
int gpu_fast_build(GpuPrep *, const vcore *) { return -1; }        // stands in for the fast renderer's geometry
// Stands in for the span check: pass S is not built, so it is always off.
int gpu_spans_check(Gpu *, const vcore *, FILE *out) {
  fprintf(out, "spans-check: pass S is off\n");
  return -1;
}
