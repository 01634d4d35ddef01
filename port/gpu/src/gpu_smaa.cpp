// SMAA on the 3D layer. Its area and search tables are not in this build,
// so the state is never made and the renderer draws without; the blending
// that pass C applies (g08_smaa.glsl) stands ready for the weights.
#include <stdio.h>
#include <stdlib.h>

#include "gpu/gpu.h"
#include "gpu/gpu_program.h"

namespace {

// The luma step an edge needs: QZPORT_SMAA_LUMA read as a number, 0.05 unset.
float Luma() {
  static const float v = [] {
    const char *t = getenv("QZPORT_SMAA_LUMA");
    if (!t) return 0.05f;
    char *end = nullptr;
    const double d = strtod(t, &end);
    if (end == t || *end || !(d >= 0 && d <= 1))
      fprintf(stderr, "gpu: QZPORT_SMAA_LUMA=%s: not a number from 0 to 1; %g used\n", t, d);
    return (float)d;
  }();
  return v;
}

} // namespace

G08 *g08_create(int, int, char *message, size_t message_size) {
  snprintf(message, message_size, "SMAA tables not in this build");
  return nullptr;
}

void g08_destroy(G08 *) {}

GLuint g08_weights(const G08 *) { return 0; }

void g08_uni(GpuU *block, int width, int height) {
  block->aLuma = Luma();
  block->aMetrics[0] = 1.0f / (float)width;
  block->aMetrics[1] = 1.0f / (float)height;
  block->aMetrics[2] = (float)width;
  block->aMetrics[3] = (float)height;
}
