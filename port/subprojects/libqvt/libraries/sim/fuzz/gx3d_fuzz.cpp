// Fuzz entry of the 3D words: the first two bytes are DISP3DCNT, the rest
// the frame's command words, run through the geometry, the rasteriser and
// the post pass of a full render.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "sim/src/vcore/vcore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static vcore *ctx = vcore_create();
  if (!ctx || size < 2) return 0;
  memset(ctx->io, 0, sizeof ctx->io);
  memcpy(ctx->io + 0x60, data, 2);
  ctx->io[0x000] = 0x08;  // 3D on BG0
  ctx->io[0x001] = 0x01;
  ctx->io[0x240] = 0x83;  // texture and palette banks
  ctx->io[0x244] = 0x83;
  ctx->io[0x354] = 0xFF;
  ctx->io[0x355] = 0x7F;
  const size_t n = (size - 2) / 4;
  free(ctx->gx);
  // The words' own size, so a read past them is seen by the sanitizers.
  ctx->gx = n ? (uint32_t *)malloc(n * 4) : nullptr;
  if (n) memcpy(ctx->gx, data + 2, n * 4);
  ctx->gxCount = (uint32_t)n;
  vcore_render(ctx);
  return 0;
}
