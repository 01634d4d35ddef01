// The ".vcs" capture loader.
// Capture files are shared between people, so the loader treats every
// length in them as hostile.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/types.h>

#include "vcore/vcore.h"

namespace {

// A valid capture stays far below this (the 3D words are bounded).
constexpr off_t kMaxVcsFile = (off_t)256 << 20;

int fail(char *msg, size_t size, const char *text) {
  if (msg && size) snprintf(msg, size, "%s", text);
  return -1;
}

u32 le32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

// A fresh copy of a picture chunk, or null when memory is short.
template <class T> T *dup_block(const u8 *src, size_t bytes) {
  void *p = malloc(bytes);
  if (p) memcpy(p, src, bytes);
  return (T *)p;
}

// Released picture blocks kept for reuse until the load ends.
struct Spare {
  u8 *shot;
  u32 *l3d;
  // A block for a picture chunk: the released one of its kind, or a new one.
  u8 *take(u8 *cur, u8 **spare, const u8 *src, size_t bytes) {
    u8 *p = cur ? cur : *spare;
    if (p == *spare) *spare = nullptr;
    if (!p) p = (u8 *)malloc(bytes);
    if (p) memcpy(p, src, bytes);
    return p;
  }
  ~Spare() {
    free(shot);
    free(l3d);
  }
};

// The five fixed blocks of the video state: each starts as all zero, which
// is made true at the end for the bytes that no chunk wrote.
struct Blocks {
  u8 *base[5];
  size_t cap[5];
  size_t hi[5] = {};
  bool done = false;
  explicit Blocks(vcore *c)
      : base{c->io, c->iob, c->vram, c->pltt, c->oam},
        cap{sizeof c->io, sizeof c->iob, sizeof c->vram, sizeof c->pltt, sizeof c->oam} {}
  void fill(int k, const u8 *src, u64 len) {
    const size_t n = len < cap[k] ? (size_t)len : cap[k];
    // A later, shorter chunk keeps the earlier one's tail, as over a zeroed block.
    memcpy(base[k], src, n);
    if (n > hi[k]) hi[k] = n;
  }
  void finish() {
    if (done) return;
    done = true;
    for (int k = 0; k < 5; k++) memset(base[k] + hi[k], 0, cap[k] - hi[k]);
  }
  ~Blocks() { finish(); }
};

} // namespace

extern "C" {

int vcore_load_vcs_mem(vcore *c, const u8 *data, size_t size, char *msg, size_t msgSize) {
  if (size < 8 || memcmp(data, "VCST", 4) != 0) return fail(msg, msgSize, "not a .vcs file (no VCST magic)");
  if (le32(data + 4) != 1) return fail(msg, msgSize, "unknown .vcs version (want 1)");

  // The picture buffers are released; the same blocks serve again when the
  // file brings new pictures, so a load of a full capture faults no new pages.
  Spare spare{c->shot, c->l3d};
  free(c->gx);
  free(c->info);
  c->gx = nullptr;
  c->info = nullptr;
  c->shot = nullptr;
  c->l3d = nullptr;
  c->gxCount = 0;
  // The fixed blocks count as zeroed; the bytes no chunk wrote are cleared at the end.
  Blocks blocks(c);
  vc_frame_hdma_clear(c);

  const u8 *hdma = nullptr;
  u64 hdmaLen = 0;
  // 64-bit offsets: a length near 2^32 must not wrap past the end.
  for (u64 off = 8; off + 8 <= size;) {
    const u8 *head = data + off;
    const u64 len = le32(head + 4);
    const u64 at = off + 8;
    if (len > size - at) return fail(msg, msgSize, "truncated chunk");
    const u8 *d = data + at;
    if (!memcmp(head, "INFO", 4)) {
      free(c->info);
      c->info = (char *)malloc((size_t)len + 1);
      if (c->info) {
        memcpy(c->info, d, (size_t)len);
        c->info[len] = 0;
      }
    } else if (!memcmp(head, "IO9 ", 4)) {
      blocks.fill(0, d, len);
    } else if (!memcmp(head, "IO9B", 4)) {
      blocks.fill(1, d, len);
    } else if (!memcmp(head, "VRAM", 4)) {
      blocks.fill(2, d, len);
    } else if (!memcmp(head, "PLTT", 4)) {
      blocks.fill(3, d, len);
    } else if (!memcmp(head, "OAM ", 4)) {
      blocks.fill(4, d, len);
    } else if (!memcmp(head, "GX3D", 4)) {
      free(c->gx);
      c->gx = nullptr;
      c->gxCount = 0;
      const u64 words = len / 4;
      if (words) {
        c->gx = dup_block<u32>(d, (size_t)words * 4);
        if (!c->gx) return fail(msg, msgSize, "out of memory");
        c->gxCount = (u32)words;
      }
    } else if (!memcmp(head, "LSHT", 4)) {
      if (len >= VC_SHOT_BYTES) c->shot = spare.take(c->shot, &spare.shot, d, VC_SHOT_BYTES);
    } else if (!memcmp(head, "L3D ", 4)) {
      if (len >= VC_L3D_BYTES) c->l3d = (u32 *)spare.take((u8 *)c->l3d, (u8 **)&spare.l3d, d, VC_L3D_BYTES);
    } else if (!memcmp(head, "HDMA", 4)) {
      hdma = d;
      hdmaLen = len;
    }
    off = at + ((len + 3) & ~(u64)3);
  }
  blocks.finish();

  if (hdma && hdmaLen > 3) {
    for (u64 p = 0; p + 4 <= hdmaLen;) {
      const u8 *r = hdma + p;
      const u64 n = r[2];
      const u64 rec = 4 + (u64)VC_H * n;
      if (rec > hdmaLen - p) break;
      if (r[0] <= 1 && r[1] < VC_HDMA_BYTES) vc_frame_hdma_add(c, r[0], r[1], (int)n, r + 4, (size_t)n);
      p += rec;
    }
  }

  u16 pow = vcreg::rd16(c->io, VC_REG_POWCNT);
  pow = pow ? (u16)(pow | 1) : (u16)0x820F;
  c->io[VC_REG_POWCNT] = (u8)pow;
  c->io[VC_REG_POWCNT + 1] = (u8)(pow >> 8);

  vc_reset_work(c);
  return 0;
}

int vcore_load_vcs(vcore *c, const char *path, char *msg, size_t msgSize) {
  FILE *f = fopen(path, "rb");
  if (!f) return fail(msg, msgSize, "can't open the file");
  off_t size = -1;
  if (fseeko(f, 0, SEEK_END) == 0) size = ftello(f);
  if (size < 0) {
    fclose(f);
    return fail(msg, msgSize, "can't size the file");
  }
  u8 *buf = nullptr;
  if (size <= kMaxVcsFile && fseeko(f, 0, SEEK_SET) == 0) buf = (u8 *)malloc((size_t)size + 1);
  if (!buf || fread(buf, 1, (size_t)size, f) != (size_t)size) {
    free(buf);
    fclose(f);
    return fail(msg, msgSize, "can't read the file");
  }
  fclose(f);
  const int r = vcore_load_vcs_mem(c, buf, (size_t)size, msg, msgSize);
  free(buf);
  return r;
}

} // extern "C"
