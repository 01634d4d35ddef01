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
void gpu_texcache_destroy(GpuTexCache *) {}                  // stands in for the texture cache's release
void gpu_tcframe_destroy(GpuTcFrame *) {}                    // stands in for the cache frame's release
