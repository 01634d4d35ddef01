// Data textures that grow by half and upload only changed rows; the lost context.
#include "gpu/gpu_data.h"

#include <stdlib.h>
#include <string.h>

#include "gpu/gpu_program.h"

namespace {

// Uploads arrays to data textures GPU_DATA_W texels wide and keeps a table of what each texture
// holds. An upload first goes through Room, which finds or claims the table entry and respecifies
// the texture when it is too short; Upload then sends rows to the texture Room left bound. The
// diff variant also keeps a CPU copy per entry and sends only the rows that differ from it. Two
// pixel unpack buffers are used in turn in the order map, unmap, upload, done. On a lost context,
// lost_begin turns deletions into no-ops until lost_end restores them and empties these tables.
struct Cap {
  GLuint name;
  int rows;
  unsigned char *kept;
};
Cap sCaps[GPU_DATA_CAPS];

struct Unpack {
  GLuint name;
  size_t capacity;
};
Unpack sUnpack[2];
int sUnpackNext;

bool sLostOn;
GpuGl sLostSaved;

void APIENTRY lost_del(GLsizei, const GLuint *) {}
void APIENTRY lost_del1(GLuint) {}

Cap *Find(GLuint name) {
  for (Cap &c : sCaps)
    if (c.name == name) return &c;
  return nullptr;
}

void Specify(GLenum ifmt, GLenum fmt, GLenum type, int rows) {
  gpu_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gpu_gl.TexImage2D(GL_TEXTURE_2D, 0, (GLint)ifmt, GPU_DATA_W, rows, 0, fmt, type, nullptr);
}

// Makes room for `rows`; 1 when the texture was specified anew.
int Room(GLuint *texture, GLenum ifmt, GLenum fmt, GLenum type, int rows, Cap **entry) {
  const bool existed = *texture != 0;
  if (!existed) {
    gpu_gl.GenTextures(1, texture);
    gpu_gl.BindTexture(GL_TEXTURE_2D, *texture);
    gpu_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gpu_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  } else {
    gpu_gl.BindTexture(GL_TEXTURE_2D, *texture);
  }
  Cap *c = Find(*texture);
  if (!c) {
    // Name 0 marks a free entry. With the table full the entry stays null, and the texture is
    // specified anew at its exact size on each call.
    c = Find(0);
    if (c) *c = {*texture, 0, nullptr};
  }
  *entry = c;
  if (!c) {
    Specify(ifmt, fmt, type, rows < 1 ? 1 : rows);
    return 1;
  }
  // A name that was just generated is specified even if an old entry under the same name claims
  // enough rows.
  if (existed && c->rows >= rows && c->rows > 0) return 0;
  // Growth by half, or straight to the need if that is more: from 10 rows, a need of 12 gives 15
  // and a need of 20 gives 20.
  int grown = c->rows + c->rows / 2;
  int want = (c->rows > 0 && grown >= rows) ? grown : rows;
  if (want < 1) want = 1;
  Specify(ifmt, fmt, type, want);
  c->rows = want;
  // The copy was sized for the old row count and the texture's contents are gone, so both start
  // over.
  free(c->kept);
  c->kept = nullptr;
  return 1;
}

// Rows [first, first + rows) of data, the last one possibly partial.
void Upload(GLenum fmt, GLenum type, int texel_bytes, const unsigned char *data, int count, int first, int rows) {
  const size_t rowBytes = (size_t)GPU_DATA_W * (size_t)texel_bytes;
  int whole = rows;
  int tail = 0;
  // The last row is sent separately at its real width, because reading a full row would run past
  // the end of data.
  if ((first + rows) * GPU_DATA_W > count) {
    whole = rows - 1;
    tail = count - (first + whole) * GPU_DATA_W;
  }
  gpu_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (whole > 0)
    gpu_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, first, GPU_DATA_W, whole, fmt, type, data + (size_t)first * rowBytes);
  if (tail > 0)
    gpu_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, first + whole, tail, 1, fmt, type,
                         data + (size_t)(first + whole) * rowBytes);
}

int RowsFor(int count) { return (count + GPU_DATA_W - 1) / GPU_DATA_W; }

} // namespace

// Sends everything and leaves the kept copy alone, so a texture fed here should not also be fed
// through the diff variant.
void gpu_gl_data_tex(GLuint *texture, GLenum ifmt, GLenum fmt, GLenum type, int texel_bytes, const void *data,
                     int count) {
  if (count < 0) count = 0;
  const int rows = RowsFor(count);
  Cap *c;
  Room(texture, ifmt, fmt, type, rows, &c);
  if (data && count) Upload(fmt, type, texel_bytes, static_cast<const unsigned char *>(data), count, 0, rows);
}

void gpu_gl_data_tex_diff(GLuint *texture, GLenum ifmt, GLenum fmt, GLenum type, int texel_bytes, const void *data,
                          int count) {
  if (count < 0) count = 0;
  const int rows = RowsFor(count);
  Cap *c;
  const int fresh = Room(texture, ifmt, fmt, type, rows, &c);
  if (!data || !count) return;
  const unsigned char *src = static_cast<const unsigned char *>(data);
  const size_t rowBytes = (size_t)GPU_DATA_W * (size_t)texel_bytes;
  const size_t bytes = (size_t)count * (size_t)texel_bytes;
  // Taken before the calloc below: a copy made just now does not describe the texture yet and must
  // not be compared.
  const bool hadKept = c && c->kept;
  if (c && !c->kept) c->kept = static_cast<unsigned char *>(calloc((size_t)c->rows, rowBytes));
  if (!c || !c->kept) {
    Upload(fmt, type, texel_bytes, src, count, 0, rows);
    return;
  }
  if (fresh || !hadKept) {
    memset(c->kept, 0, (size_t)c->rows * rowBytes);
    memcpy(c->kept, src, bytes);
    Upload(fmt, type, texel_bytes, src, count, 0, rows);
    return;
  }
  // The last row is compared only up to the end of the data.
  auto differs = [&](int r) {
    const size_t off = (size_t)r * rowBytes;
    const size_t n = off + rowBytes > bytes ? bytes - off : rowBytes;
    return memcmp(c->kept + off, src + off, n) != 0;
  };
  // Neighbouring changed rows go up in one call: if rows 2, 3 and 7 differ, the uploads are rows 2
  // to 3 and row 7.
  for (int r = 0; r < rows;) {
    if (!differs(r)) {
      r++;
      continue;
    }
    int end = r + 1;
    while (end < rows && differs(end)) end++;
    const size_t off = (size_t)r * rowBytes;
    const size_t last = (size_t)end * rowBytes > bytes ? bytes : (size_t)end * rowBytes;
    memcpy(c->kept + off, src + off, last - off);
    Upload(fmt, type, texel_bytes, src, count, r, end - r);
    r = end;
  }
}

// Frees the table entry but not the texture; its owner deletes that.
void gpu_gl_data_forget(GLuint texture) {
  if (!texture) return;
  if (Cap *c = Find(texture)) {
    free(c->kept);
    *c = {};
  }
}

int gpu_gl_data_rows(GLuint texture) {
  const Cap *c = texture ? Find(texture) : nullptr;
  return c ? c->rows : -1;
}

// On success the buffer stays bound, so texture uploads take their pointer as an offset into it
// until gpu_gl_unpack_done. Null, with nothing left bound, means the mapping failed; size 0
// returns null before touching any state.
void *gpu_gl_unpack_map(size_t size) {
  if (!size) return nullptr;
  Unpack &u = sUnpack[sUnpackNext];
  sUnpackNext ^= 1;
  if (!u.name) gpu_gl.GenBuffers(1, &u.name);
  gpu_gl.BindBuffer(GL_PIXEL_UNPACK_BUFFER, u.name);
  if (u.capacity < size) {
    // Rounded up to a multiple of 64 KiB, so 65537 bytes reserve 131072.
    const size_t cap = (size + 65535) & ~(size_t)65535;
    gpu_gl.BufferData(GL_PIXEL_UNPACK_BUFFER, (GLsizeiptr)cap, nullptr, GL_STREAM_DRAW);
    u.capacity = cap;
  }
  void *p = gpu_gl.MapBufferRange(GL_PIXEL_UNPACK_BUFFER, 0, (GLsizeiptr)size,
                                  GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
  if (!p) gpu_gl.BindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  return p;
}

// GL reports false when the buffer's contents were lost while mapped; the data must then not be
// used, and the buffer is unbound.
int gpu_gl_unpack_unmap() {
  if (gpu_gl.UnmapBuffer(GL_PIXEL_UNPACK_BUFFER)) return 0;
  gpu_gl.BindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  return -1;
}

void gpu_gl_unpack_done() { gpu_gl.BindBuffer(GL_PIXEL_UNPACK_BUFFER, 0); }

void gpu_gl_unpack_release() {
  for (Unpack &u : sUnpack) {
    if (u.name) gpu_gl.DeleteBuffers(1, &u.name);
    u = {};
  }
  sUnpackNext = 0;
}

void gpu_gl_invalidate(int count) {
  static const GLenum kAttachments[4] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
                                         GL_COLOR_ATTACHMENT3};
  // The entry point is optional, and without it the hint is simply skipped.
  if (!gpu_gl.InvalidateFramebuffer || count <= 0) return;
  gpu_gl.InvalidateFramebuffer(GL_FRAMEBUFFER, count > 4 ? 4 : count, kAttachments);
}

void gpu_gl_lost_begin() {
  // A second call would save the stubs as the real functions.
  if (sLostOn) return;
  sLostOn = true;
  sLostSaved = gpu_gl;
  gpu_gl.DeleteFramebuffers = lost_del;
  gpu_gl.DeleteTextures = lost_del;
  gpu_gl.DeleteVertexArrays = lost_del;
  gpu_gl.DeleteQueries = lost_del;
  gpu_gl.DeleteBuffers = lost_del;
  gpu_gl.DeleteProgram = lost_del1;
  gpu_gl.DeleteShader = lost_del1;
}

void gpu_gl_lost_end() {
  if (sLostOn) {
    gpu_gl.DeleteFramebuffers = sLostSaved.DeleteFramebuffers;
    gpu_gl.DeleteTextures = sLostSaved.DeleteTextures;
    gpu_gl.DeleteVertexArrays = sLostSaved.DeleteVertexArrays;
    gpu_gl.DeleteQueries = sLostSaved.DeleteQueries;
    gpu_gl.DeleteBuffers = sLostSaved.DeleteBuffers;
    gpu_gl.DeleteProgram = sLostSaved.DeleteProgram;
    gpu_gl.DeleteShader = sLostSaved.DeleteShader;
    sLostOn = false;
  }
  // Runs even without a matching begin. Names are dropped without GL calls, since they belonged to
  // the old context.
  for (Cap &c : sCaps) {
    free(c.kept);
    c = {};
  }
  for (Unpack &u : sUnpack) u = {};
  sUnpackNext = 0;
  gpu_gl_programs_forget();
  gpu_gl_uniforms_forget();
}
