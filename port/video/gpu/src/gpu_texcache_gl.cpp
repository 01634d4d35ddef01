// The texture cache's GL side: the five array textures, uploads taken from
// the worker's queue, the filter state and the per-polygon layer table.
#include <atomic>
#include <stdlib.h>
#include <string.h>

#include "gpu/gpu.h"
#include "gpu/gpu_data.h"
#include "gpu/gpu_texcache.h"

namespace {

// Moves texture images from a queue shared with a worker into array textures, one per square size
// from 32 texels up, and tells the shader which layer each polygon samples. g12_gl_prepare unlinks
// the nodes due by the frame's number under the cache's mutex, then uploads and frees them after
// the lock is gone, and writes sixteen words per polygon. g12_gl_bind puts the arrays on units 10
// and up and the table on unit 15. A cache and a GL side are paired by id and generation; when the
// pair no longer matches, the cache restarts and that frame gets no table.
constexpr GLenum kMaxAniso = 0x84FF, kAniso = 0x84FE;
std::atomic<uint32_t> sIds{0};

bool HasExtension(const char *name) {
  GLint n = 0;
  gpu_gl.GetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; i++) {
    const char *e = reinterpret_cast<const char *>(gpu_gl.GetStringi(GL_EXTENSIONS, (GLuint)i));
    if (e && !strcmp(e, name)) return true;
  }
  return false;
}

int Log2(int v) {
  int n = 0;
  while ((1 << (n + 1)) <= v) n++;
  return n;
}

// Leaves the array bound on the active unit. The top level must match what Apply allocated: bucket
// 1 has side 64, so with mips it is level 6, the 1 x 1 image.
void Params(const G12Gl *gl, int b) {
  gpu_gl.BindTexture(GL_TEXTURE_2D_ARRAY, gl->array[b]);
  const int side = 32 << b;
  GLint mag = GL_NEAREST, min = GL_NEAREST, top = 0;
  if (gl->filtered) {
    mag = gl->bilinear ? GL_LINEAR : GL_NEAREST;
    min = gl->mips ? GL_LINEAR_MIPMAP_LINEAR : mag;
    top = gl->mips ? Log2(side) : 0;
  }
  gpu_gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, mag);
  gpu_gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, min);
  gpu_gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, top);
  // maxAniso stays 0 when neither anisotropy extension was found, so the parameter is not touched
  // then.
  if (gl->maxAniso >= 1) {
    const float want = gl->filtered ? (float)gl->aniso : 1.0f;
    gpu_gl.TexParameteri(GL_TEXTURE_2D_ARRAY, kAniso, (GLint)(want < gl->maxAniso ? want : gl->maxAniso));
  }
}

void Forget(G12Gl *gl) {
  for (int b = 0; b < (int)G12_BUCKETS; b++) {
    if (gl->array[b]) gpu_gl.DeleteTextures(1, &gl->array[b]);
    gl->array[b] = 0;
    gl->layers[b] = 0;
  }
  gl->newest = 0;
}

// Arrays are remade before the uploads because uploads of the same node may go into them. A remade
// array starts without the old layers' contents.
void Apply(G12Gl *gl, const G12Node *n) {
  for (int b = 0; b < (int)G12_BUCKETS; b++) {
    if (!n->grown[b]) continue;
    if (gl->array[b]) gpu_gl.DeleteTextures(1, &gl->array[b]);
    gpu_gl.GenTextures(1, &gl->array[b]);
    gpu_gl.BindTexture(GL_TEXTURE_2D_ARRAY, gl->array[b]);
    const int side = 32 << b, levels = gl->mips ? Log2(side) + 1 : 1;
    for (int l = 0, s = side; l < levels; l++, s /= 2)
      gpu_gl.TexImage3D(GL_TEXTURE_2D_ARRAY, l, GL_RGBA8, s, s, n->grown[b], 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gpu_gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_BASE_LEVEL, 0);
    gpu_gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gpu_gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl->layers[b] = n->grown[b];
    Params(gl, b);
  }
  gpu_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  for (int i = 0; i < n->uploadCount; i++) {
    const G12Upload &u = n->uploads[i];
    if (u.bucket >= G12_BUCKETS || !gl->array[u.bucket] || u.layer >= gl->layers[u.bucket]) continue;
    gpu_gl.BindTexture(GL_TEXTURE_2D_ARRAY, gl->array[u.bucket]);
    size_t at = u.offset;
    for (int l = 0, s = u.side; l < u.levels && s >= 1; l++, s /= 2) {
      // Levels lie back to back: a 32 side level takes 4096 bytes and the 16 side one follows it.
      // The check stops before a level that would run past the node's bytes.
      if (at + (size_t)s * s * 4 > n->byteCount) break;
      gpu_gl.TexSubImage3D(GL_TEXTURE_2D_ARRAY, l, 0, 0, u.layer, s, s, 1, GL_RGBA, GL_UNSIGNED_BYTE, n->bytes + at);
      at += (size_t)s * s * 4;
    }
  }
  gl->newest = n->frame;
}

// The table is an integer texture, so floats travel in it as their bit patterns.
uint32_t Bits(float f) {
  uint32_t u;
  memcpy(&u, &f, 4);
  return u;
}

} // namespace

G12Gl *g12_gl_create() {
  G12Gl *gl = static_cast<G12Gl *>(calloc(1, sizeof(G12Gl)));
  if (!gl) return nullptr;
  // Ids start at 1, which leaves 0 in the cache's glId to mean that no side has met it.
  gl->id = sIds.fetch_add(1) + 1;
  gl->aniso = 1;
  GLint units = 0, layers = 0;
  gpu_gl.GetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  gpu_gl.GetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &layers);
  // Unit 15 is the highest one g12_gl_bind uses, hence sixteen units at least.
  gl->usable = units > 15 && layers >= 256;
  if (!gl->usable) fprintf(stderr, "gpu: texture cache off: %d texture units, %d array layers\n", units, layers);
  if (HasExtension("GL_EXT_texture_filter_anisotropic") || HasExtension("GL_ARB_texture_filter_anisotropic"))
    gpu_gl.GetFloatv(kMaxAniso, &gl->maxAniso);
  return gl;
}

void g12_gl_destroy(G12Gl *gl) {
  if (!gl) return;
  Forget(gl);
  for (GLuint &t : gl->polyRing)
    if (t) {
      // The name is forgotten before it is deleted, since GL may hand the same name out again.
      gpu_gl_data_forget(t);
      gpu_gl.DeleteTextures(1, &t);
    }
  free(gl->buf);
  free(gl);
}

void g12_gl_filter(G12Gl *gl, int filtered, int bilinear, int aniso) {
  if (!gl) return;
  if (aniso < 2) aniso = 1;
  filtered = filtered ? 1 : 0;
  bilinear = bilinear ? 1 : 0;
  if (filtered == gl->filtered && bilinear == gl->bilinear && aniso == gl->aniso) return;
  gl->filtered = filtered, gl->bilinear = bilinear, gl->aniso = aniso;
  for (int b = 0; b < (int)G12_BUCKETS; b++)
    if (gl->array[b]) Params(gl, b);
}

// Returns how many polygons got a layer; 0 also covers each case where no table was made.
int g12_gl_prepare(G12Gl *gl, GpuTexCache *tc, const GpuTcFrame *f, const GpuPrep *prep, int ring) {
  if (!gl || !tc || !f || !gl->usable || !f->frame) return 0;
  G12Node *taken = nullptr;
  {
    std::lock_guard<std::mutex> lock(tc->mutex);
    if (f->generation != tc->generation) return 0;
    if (!tc->glId) {
      // First meeting: this side holds none of the cache's layers yet.
      tc->glId = gl->id;
      gl->bound = tc;
      gl->generation = tc->generation;
      gl->mips = tc->mips;
      Forget(gl);
    } else if (tc->glId != gl->id || gl->bound != tc || gl->generation != tc->generation || gl->mips != tc->mips) {
      // Layers held by another side, or forgotten since: start over.
      g12_restart(tc);
      Forget(gl);
      return 0;
    }
    G12Node **tail = &taken;
    // The signed difference keeps the order across a counter wrap: node 0xFFFFFFFF against frame 1
    // gives -2 and is taken. Appending at the tail keeps queue order for Apply.
    while (tc->first && (int32_t)(tc->first->frame - f->frame) <= 0) {
      G12Node *n = tc->first;
      tc->first = n->next;
      if (!tc->first) tc->last = nullptr;
      tc->queueLength--;
      n->next = nullptr;
      *tail = n;
      tail = &n->next;
    }
  }
  for (G12Node *n = taken; n;) {
    Apply(gl, n);
    G12Node *next = n->next;
    free(n->uploads);
    free(n->bytes);
    free(n);
    n = next;
  }
  // A frame older than the last node applied may name layers that have been refilled since.
  if ((int32_t)(f->frame - gl->newest) < 0 || !f->count) return 0;
  const GpuSpans &s = prep->spans;
  const int count = s.polyCount;
  if (count > gl->cap) {
    uint32_t *b = static_cast<uint32_t *>(realloc(gl->buf, (size_t)count * 16 * sizeof(uint32_t)));
    if (!b) return 0;
    gl->buf = b;
    gl->cap = count;
  }
  const bool clampRange = gl->bilinear || gl->mips || gl->aniso >= 2;
  int served = 0;
  for (int i = 0; i < count; i++) {
    uint32_t *t = gl->buf + i * 16;
    memset(t, 0, 16 * sizeof(uint32_t));
    const uint32_t tp = s.poly[i].t[1], pb = s.poly[i].t[2];
    const uint32_t v = g12_tcf_find(f, g12_key(tp, pb));
    // The zeroed entry stays, and its clear bit 0 says that the polygon has no layer here.
    if (!v) continue;
    const uint32_t b = v >> 1 & 7, layer = v >> 16;
    if (b >= G12_BUCKETS || !gl->array[b] || (int32_t)layer >= gl->layers[b]) continue;
    // Bucket 2 and layer 5 give 1 | 4 | 0x50000 = 0x50005.
    t[0] = 1u | b << 1 | layer << 16;
    if (gl->filtered) t[0] |= 16u | (gl->bilinear ? 0 : 32u) | (clampRange ? 64u : 0);
    t[1] = (uint32_t)g12_tc_width(tp);
    t[2] = (uint32_t)g12_tc_height(tp);
    t[3] = Bits(1.0f / (float)(32 << b));
    if (gl->filtered && s.tcPlanes) {
      for (int k = 0; k < 3; k++)
        for (int j = 0; j < 3; j++) t[4 + 4 * k + j] = Bits(s.tcPlane[i][3 * k + j]);
      // The planes fill words 4-6, 8-10 and 12-14, so these two go into the free last words of
      // their texels.
      t[11] = s.poly[i].t[8], t[15] = s.poly[i].t[9];
    }
    served++;
  }
  // Sixteen words make four RGBA texels per polygon.
  gpu_gl_data_tex(&gl->polyRing[ring % 3], GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, 16, gl->buf, count * 4);
  return served;
}

void g12_gl_bind(G12Gl *gl, GLuint program, int ring) {
  static const char *const names[G12_BUCKETS] = {"uTc0", "uTc1", "uTc2", "uTc3", "uTc4"};
  for (int b = 0; b < (int)G12_BUCKETS; b++) {
    gpu_gl.ActiveTexture(GL_TEXTURE0 + 10 + b);
    gpu_gl.BindTexture(GL_TEXTURE_2D_ARRAY, gl->array[b]);
    gpu_gl.Uniform1i(gpu_gl_uniform(program, names[b]), 10 + b);
  }
  gpu_gl.ActiveTexture(GL_TEXTURE0 + 15);
  gpu_gl.BindTexture(GL_TEXTURE_2D, gl->polyRing[ring % 3]);
  gpu_gl.Uniform1i(gpu_gl_uniform(program, "uTcPoly"), 15);
  gpu_gl.ActiveTexture(GL_TEXTURE0);
}
