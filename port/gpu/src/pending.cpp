// Stand-ins for the renderer's pieces that are not built yet.
#include "gpu/gpu.h"

#include <stdio.h>

GpuG02 *gpu_g02_init(Gpu *) { return nullptr; } // stands in for the span pass's state
void gpu_g02_release(GpuG02 *) {}              // stands in for releasing the span pass's state
// Stands in for the span check: pass S is not built, so it is always off.
int gpu_spans_check(Gpu *, const vcore *, FILE *out) {
  fprintf(out, "spans-check: pass S is off\n");
  return -1;
}
