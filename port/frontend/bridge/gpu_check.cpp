/*
 * Copies a gathered frame into a private software context, draws it there and compares the picture
 * pixel by pixel with the GPU's, keeping running totals and writing PNG pairs for frames that
 * differ. The context, its picture and the totals are file statics without a lock, so checks must
 * not overlap. Screenshots take a separate path: an option parsed once gives a folder and frame
 * numbers, and a matching frame is enlarged from 1x pixels or read back from the composer.
 */
#include "gpu_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gpu/gpu.h"
#include "gpu/gpu_compose.h"
#include "gpu_fail.h"
#include "vcore/vcore.h"
#include "base/options.h"

namespace gbridge {

namespace {
constexpr int kW = 256, kH = 384, kHalf = 256 * 192;

vcore *sRef;
u32 sRefGxCap;
u8 sRefRgba[kW * kH * 4];
u32 sChkFrames, sChkFree, sChk3d, sChkBad, sChkBBad, sChkBPx, sChkWorst;
u64 sChkSumA;

void WritePair(const char *dir, const char *gpuName, const char *refName, const u8 *gpu) {
  char path[4096];
  snprintf(path, sizeof path, "%s/%s", dir, gpuName);
  vcore_write_png(path, gpu, kW, kH);
  snprintf(path, sizeof path, "%s/%s", dir, refName);
  vcore_write_png(path, sRefRgba, kW, kH);
}
}  // namespace

bool CopyFrame(vcore *dst, const vcore *src, u32 *wordCap) {
  memcpy(dst->io, src->io, sizeof dst->io);
  memcpy(dst->iob, src->iob, sizeof dst->iob);
  vc_frame_hdma_copy(dst, src);
  memcpy(dst->vram, src->vram, sizeof dst->vram);
  memcpy(dst->pltt, src->pltt, sizeof dst->pltt);
  memcpy(dst->oam, src->oam, sizeof dst->oam);
  // The capacity counts words and belongs to dst, so each destination needs its own. A frame of
  // 1000 words allocates 4016 bytes and records 1000. If realloc fails, the old buffer and count
  // stay valid, though registers and memory are already overwritten.
  if (src->gxCount > *wordCap) {
    const size_t bytes = (size_t)src->gxCount * 4 + 16;
    u32 *grown = static_cast<u32 *>(realloc(dst->gx, bytes));
    if (!grown) return false;
    dst->gx = grown;
    *wordCap = (u32)((bytes - 16) / 4);
  }
  if (src->gxCount) memcpy(dst->gx, src->gx, (size_t)src->gxCount * 4);
  dst->gxCount = src->gxCount;
  return true;
}

void CheckFrame(const char *dir, const vcore *frame, const u8 *gpu, Gpu *core) {
  // Created on first use and kept; if creation or the copy fails, the frame is left out of the
  // totals.
  if (!sRef) sRef = vcore_create();
  if (!sRef || !CopyFrame(sRef, frame, &sRefGxCap)) return;
  vcore_render(sRef);
  vcore_frame_rgba(sRef, sRefRgba);
  static u32 gl3d[kHalf];
  if (core) gpu_read_3d(core, gl3d, nullptr);
  // This bit puts engine A on the top screen. When set, A starts at byte 0 and B at 196608 (49152
  // pixels of 4 bytes); when clear, they swap.
  const bool aTop = frame->io[VC_REG_POWCNT + 1] & 0x80;
  const size_t offA = aTop ? 0 : (size_t)kHalf * 4, offB = aTop ? (size_t)kHalf * 4 : 0;
  static const bool showPx = QzOptionFlag("QZPORT_GPU_CHECK_PX");
  u32 diffA = 0, diffB = 0, free3d = 0, diff3d = 0, shown = 0;
  for (int i = 0; i < kHalf; i++) {
    const u8 *g = gpu + offA + (size_t)i * 4, *v = sRefRgba + offA + (size_t)i * 4;
    // Three bytes are compared, so a difference in alpha alone does not count.
    const bool a = memcmp(g, v, 3) != 0;
    bool layer = false;
    if (core) {
      const u32 x = gl3d[i], y = sRef->f3.out[i];
      const u32 ax = (x >> 24) & 31, ay = (y >> 24) & 31;
      // Alpha is five bits here. Two pixels with alpha 0 match whatever their colours, since
      // neither shows.
      layer = ax != ay || (ax && (x & 0xFFFFFF) != (y & 0xFFFFFF));
      diff3d += layer;
    }
    if (a) {
      diffA++;
      // Counts differences the 3D layer does not explain. Without a core, layer stays false and
      // every engine A difference lands here.
      if (!layer) free3d++;
      if (showPx && sChkFrames < 3000 && shown < 12) {
        shown++;
        Say("qzport: gpu check px: frame %u (%zu,%zu) gpu %02x%02x%02x vcore %02x%02x%02x\n", sChkFrames + 1,
            (size_t)(i % 256), (size_t)(i / 256), g[0], g[1], g[2], v[0], v[1], v[2]);
      }
    }
    diffB += memcmp(gpu + offB + (size_t)i * 4, sRefRgba + offB + (size_t)i * 4, 3) != 0;
  }
  const u32 no = ++sChkFrames;
  sChkSumA += diffA;
  sChkFree += free3d;
  sChk3d += diff3d;
  sChkBPx += diffB;
  // The increment runs for differing frames alone, so it counts bad frames while limiting the
  // messages to 40.
  if (diffA && ++sChkBad <= 40)
    Say("qzport: gpu check: frame %u: engine A differs in %u px (3D layer differs in %u px, A differs with an equal "
        "layer in %u)\n",
        no, diffA, diff3d, free3d);
  if (diffB && ++sChkBBad <= 40) Say("qzport: gpu check: frame %u: engine B differs in %u px\n", no, diffB);
  if ((diffA || diffB) && sChkBad + sChkBBad <= 8) {
    char g[32], v[32];
    snprintf(g, sizeof g, "f%05u_gpu.png", no);
    snprintf(v, sizeof v, "f%05u_vcore.png", no);
    WritePair(dir, g, v, gpu);
  }
  // Strictly greater, so a tie keeps the earlier pair of pictures.
  if (diffA + diffB > sChkWorst) {
    sChkWorst = diffA + diffB;
    WritePair(dir, "gpu.png", "vcore.png", gpu);
  }
  if (no % 300 == 0)
    Say("qzport: gpu check: %u frames, engine A differs in %u (mean %.1f px, worst frame %u px; with an equal 3D "
        "layer: %u px; 3D layer px differing: %u), engine B in %u (%u px)\n",
        no, sChkBad, (double)sChkSumA / no, sChkWorst, sChkFree, sChk3d, sChkBBad, sChkBPx);
}

namespace {
struct Shots {
  bool read, on;
  std::string dir;
  u32 want[64];
  bool rel[64];
  int nwant;
};

Shots &ShotList() {
  static Shots s;
  if (s.read) return s;
  s.read = true;
  const char *v = QzOptionText("QZPORT_GPU_SHOTS");
  if (!v) return s;
  // Splitting at the last colon lets the folder itself contain colons.
  const char *colon = strrchr(v, ':');
  if (!colon) {
    Say("qzport: Renderer=gpu: QZPORT_GPU_SHOTS=%s has no colon (folder:frames); no shots\n", v);
    return s;
  }
  s.dir.assign(v, (size_t)(colon - v));
  bool dropped = false;
  for (const char *p = colon + 1; *p;) {
    if (*p == ',' || *p == ' ' || *p == '\t') {
      p++;
      continue;
    }
    const bool rel = *p == '+';
    char *end = nullptr;
    const unsigned long n = strtoul(rel ? p + 1 : p, &end, 10);
    // No digits were read, so one character is skipped; otherwise the loop would never advance.
    if (end == (rel ? p + 1 : p)) {
      p++;
      continue;
    }
    p = end;
    if (s.nwant == 64) {
      dropped = true;
      continue;
    }
    s.want[s.nwant] = (u32)n;
    s.rel[s.nwant++] = rel;
  }
  if (dropped) Say("qzport: Renderer=gpu: QZPORT_GPU_SHOTS keeps 64 frame numbers; the rest are ignored\n");
  s.on = s.nwant > 0;
  return s;
}
}  // namespace

void ShotMaybe(u32 frame, u32 capFirst, const u8 *pixels1x, int n, G07 *composer) {
  const Shots &s = ShotList();
  if (!s.on) return;
  bool hit = false;
  // A number written with + counts from capFirst and cannot match while that is 0: +5 with
  // capFirst 100 picks frame 105.
  for (int i = 0; i < s.nwant && !hit; i++)
    hit = s.rel[i] ? capFirst && frame == capFirst + s.want[i] : frame == s.want[i];
  if (!hit) return;
  const int w = kW * n, h = kH * n;
  std::vector<u8> px;
  try {
    px.resize((size_t)w * h * 4);
  } catch (const std::bad_alloc &) {
    return;
  }
  // Nearest-pixel enlargement: with n = 2, output (5,3) takes source (2,1).
  if (pixels1x) {
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) memcpy(&px[((size_t)y * w + x) * 4], &pixels1x[((y / n) * kW + x / n) * 4], 4);
  } else if (g07_read_frame(composer, px.data()) != 0) {
    return;
  }
  char path[4096];
  snprintf(path, sizeof path, "%s/gpu_f%u%s.png", s.dir.c_str(), frame, pixels1x ? "_1x" : "");
  vcore_write_png(path, px.data(), w, h);
}

}  // namespace gbridge
