// Fuzz entry of the 3D words: the first two bytes are DISP3DCNT, the rest
// the frame's command words, run through the geometry, the rasteriser and
// the post pass of a full render; then recorded as a keyframe, paired with
// the keyframe before, and drawn again in between the two by the replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <vector>

#include "vcore/vcore_ip.h"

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
  // Engine B's registers and banks are the same for every input: its
  // picture, drawn once by the first render, is handed back after.
  static u32 engineB[VC_PIXELS];
  if (!ctx->picB) {
    memcpy(engineB, ctx->pic[1], sizeof engineB);
    ctx->picB = engineB;
  }

  static IpRecord before;
  IpRecord now{};
  vc_ip_record(ctx);
  vc_ip_take(ctx, &now);
  if (now.listCount && before.listCount) {
    std::vector<s32> pairs(now.listCount);
    std::vector<u8> codes(now.listCount), flags(now.listCount);
    std::vector<s32> steps(2 * now.listCount);
    std::vector<IpWindowItem> items(before.listCount);
    static double ws[32][16];
    IpPairReport rep;
    vc_ip_pair_how(&now, &before, pairs.data(), codes.data(), &rep);
    int kept = vc_ip_windows(&now, &before, pairs.data(), nullptr, nullptr, &rep, items.data(), ws);
    vc_ip_texhold(&now, &before, pairs.data(), flags.data(), 128, 64.0, vc_ip_nostep, steps.data());
    kept = vc_ip_state(ctx, &now, &before, pairs.data(), flags.data(), items.data(), kept);
    vc_ip_cut_id(&now, &before, pairs.data(), codes.data(), nullptr, nullptr);
    vc_ip_apply_begin(ctx, &before, pairs.data(), flags.data(), 2048);
    vc_ip_apply_keep(ctx, items.data(), kept);
    vc_ip_apply_enter(ctx, ws);
    vc_geo_replay(ctx);
    vc_ip_apply_end(ctx);
  }
  vc_ip_free(&before);
  before = now;
  return 0;
}
