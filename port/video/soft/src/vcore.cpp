// The video core context: lifetime, the render entry points and the two
// output screens.
#include "vcore/vcore.h"
#include "vcore/vcore3d.h"

#include <cstdlib>
#include <cstring>

namespace {

void reset_order(vcore *c) {
  for (u32 i = 0; i < VC_MAX_POLYGONS; i++) c->order[i] = (u16)i;
}

// Each 6-bit channel widened to 8 bits; alpha is always opaque.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void to_rgba(const u32 *src, u8 *dst) {
  for (u32 i = 0; i < VC_PIXELS; i++) {
    const u32 q = src[i] & 0x3F3F3F;
    const u32 v = q << 2 | ((q >> 4) & 0x030303) | 0xFF000000u;
    memcpy(dst + 4 * i, &v, 4);
  }
}

// The work state less what a native frame writes before it reads it: both
// pictures and both screens always, the 3D planes when it draws the 3D
// (the frame clears them itself when it draws none), and the vertex and
// polygon lists, which are read only below their counts and whose every
// entry is written whole before it is counted. About 1.9 MiB a frame that
// would be cleared only to be written again.
void reset_work_native(vcore *c) {
  const auto clear = [](void *from, const void *to) {
    memset(from, 0, (size_t)(reinterpret_cast<const u8 *>(to) - reinterpret_cast<u8 *>(from)));
  };
  clear(&c->views, c->vertices);
  clear(&c->vertexCount, c->polygons);
  clear(&c->polygonCount, c->pic);
  u8 *const mid = reinterpret_cast<u8 *>(&c->plot);
  memset(mid, 0, (size_t)(reinterpret_cast<u8 *>(&c->screen) - mid));
  reset_order(c);
  c->plot = vc_3d_plot;
}

} // namespace

extern "C" {

vcore *vcore_create(void) {
  vcore *c = (vcore *)calloc(1, sizeof(vcore));
  if (!c) return nullptr;
  reset_order(c);
  c->plot = vc_3d_plot;
  return c;
}

void vcore_destroy(vcore *c) {
  if (!c) return;
  vc_p20_destroy(c);
  vc_p21_destroy(c);
  vc_ip_tape_free(c);
  free(c->gx);
  free(c->info);
  free(c->shot);
  free(c->l3d);
  free(c);
}

void vc_reset_work(vcore *c) {
  // The record's decoded part and the work state after it, as one range.
  u8 *const from = reinterpret_cast<u8 *>(&c->views);
  u8 *const to = reinterpret_cast<u8 *>(&c->screen) + sizeof c->screen;
  memset(from, 0, (size_t)(to - from));
  reset_order(c);
  c->plot = vc_3d_plot;
}

void vc_reset_geo(vcore *c) {
  memset(c->vertices, 0, sizeof c->vertices);
  c->vertexCount = 0;
  memset(c->polygons, 0, sizeof c->polygons);
  c->polygonCount = 0;
  c->swapFlags = 0;
  c->swapSeen = 0;
  c->listOverflow = 0;
  c->rowsFound = 0;
  reset_order(c);
}

int vcore_geometry_again(vcore *c) {
  vc_reset_geo(c);
  return geometry_stream(c);
}

int vcore_geometry(vcore *c) {
  vc_vram_map(c);
  return vcore_geometry_again(c);
}

void vcore_render(vcore *c) {
  c->kept2d = 0;
  if (vc_p21_active(c)) {
    vc_reset_work(c);
    vc_render_frame_n(c);
  } else {
    reset_work_native(c);
    vc_render_frame(c);
  }
}

void vcore_render_again(vcore *c) {
  if (!vc_render_3d_again(c)) vcore_render(c);
}

void vcore_forget_2d(vcore *c) { c->kept2d = 0; }

void vcore_forked(vcore *c) {
  // The pool's threads do not exist in the child.
  if (c) c->pool = c->pool2d = nullptr;
}

u32 *vcore_screen(vcore *c, int screen) { return c->screen[screen ? 1 : 0]; }

u32 *vcore_screen_rgba(vcore *c, int screen, u8 *dst) {
  u32 *s = vcore_screen(c, screen);
  to_rgba(s, dst);
  return s;
}

void vcore_frame_rgba(vcore *c, u8 *dst) {
  to_rgba(c->screen[0], dst);
  to_rgba(c->screen[1], dst + VC_PIXELS * 4);
}

const u8 *vcore_libqvt_shot(vcore *c) { return c->shot; }

const char *vc_info(const vcore *c, const char *key, char *dst, size_t size) {
  if (!c->info || !size || !key) return nullptr;
  const size_t klen = strlen(key);
  const char *p = c->info;
  while (*p) {
    const char *end = strchr(p, '\n');
    const size_t len = end ? (size_t)(end - p) : strlen(p);
    if (len > klen && memcmp(p, key, klen) == 0 && p[klen] == '=') {
      size_t n = len - klen - 1;
      if (n > size - 1) n = size - 1;
      memcpy(dst, p + klen + 1, n);
      dst[n] = 0;
      return dst;
    }
    if (!end) break;
    p = end + 1;
  }
  return nullptr;
}

} // extern "C"
