// The GL entry-point table, the uniform location cache and error reports.
#include "gpu/gpu_gl.h"

#include <atomic>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

// Every GL call goes through this table, which gpu_gl_load must fill on the thread with the
// current context before anything else here is used. Loading also settles whether the context is
// desktop or ES, keeps optional functions only where the version or an extension promises them,
// and empties the uniform cache. The table and the cache have no locks; only the pass hook is
// atomic and may be set from another thread.
GpuGl gpu_gl;

namespace {

struct Entry {
  const char *name;
  size_t offset;
};
// Each entry pairs a driver name with its place in the table: BindTexture becomes "glBindTexture"
// and the offset of gpu_gl.BindTexture. One loop can then fill fields of many pointer types.
const Entry kRequired[] = {
#define GPU_GL_ENTRY(name, type) {"gl" #name, offsetof(GpuGl, name)},
    GPU_GL_REQUIRED(GPU_GL_ENTRY)
#undef GPU_GL_ENTRY
};
static_assert(sizeof kRequired / sizeof kRequired[0] == GPU_GL_REQUIRED_COUNT, "103 required entry points");

// Copies the pointer's bytes, because the fields have different function types and cannot share
// one assignment.
void Store(size_t offset, void *p) { memcpy(reinterpret_cast<char *>(&gpu_gl) + offset, &p, sizeof p); }

// A null name marks a free slot. Names are matched by address, not by text.
struct UniformSlot {
  GLuint program;
  const char *name;
  GLint location;
};
UniformSlot sUniforms[GPU_UNIFORM_SLOTS];
int sUniformCount;

std::atomic<GpuPassHook> sHook{nullptr};

bool HasExtension(const char *want) {
  GLint n = 0;
  gpu_gl.GetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; i++) {
    const GLubyte *e = gpu_gl.GetStringi(GL_EXTENSIONS, (GLuint)i);
    if (e && strcmp(reinterpret_cast<const char *>(e), want) == 0) return true;
  }
  return false;
}

} // namespace

// Looks up every required function before giving up, so the message names all that are missing as
// far as it has room. Returns 0, or -1 with the message filled.
int gpu_gl_load(GpuGlLoader loader, int api, char *message, size_t message_size) {
  char list[512];
  size_t len = 0;
  int missing = 0;
  bool cut = false;
  list[0] = 0;
  for (const Entry &e : kRequired) {
    void *p = loader(e.name);
    Store(e.offset, p);
    if (p) continue;
    missing++;
    const size_t need = (len ? 2 : 0) + strlen(e.name);
    // Names are added only while the list is at most 471 characters long and the next one fits
    // whole.
    if (len + 40 <= 511 && len + need < sizeof list) {
      len += (size_t)snprintf(list + len, sizeof list - len, "%s%s", len ? ", " : "", e.name);
    } else {
      cut = true; // " ..." marks exactly a name left out
    }
  }
  if (missing) {
    snprintf(message, message_size, "%d GL function%s missing: %s%s", missing, missing >= 2 ? "s" : "", list,
             cut ? " ..." : "");
    return -1;
  }
  gpu_gl.desktop = api;
  // Locations belong to programs of an earlier context, and a new one may reuse their numbers.
  gpu_gl_uniforms_forget();
  const GLubyte *v = gpu_gl.GetString(GL_VERSION);
  if (!v) {
    snprintf(message, message_size, "glGetString(GL_VERSION) returned NULL: no GL context is current on this thread");
    return -1;
  }
  const char *version = reinterpret_cast<const char *>(v);
  // The version string overrules the caller's api; only an empty string leaves that value
  // standing.
  if (*version) gpu_gl.desktop = strncmp(version, "OpenGL ES", 9) == 0 ? 0 : 1;
  int major = 0, minor = 0;
  const bool parsed = gpu_gl.desktop && sscanf(version, "%d.%d", &major, &minor) == 2;
  // "4.3.0" gives 43. ES gives 0, so the desktop comparisons below fail there.
  const int ver = parsed ? major * 10 + minor : 0;
  gpu_gl.InvalidateFramebuffer = nullptr;
  if (!gpu_gl.desktop || ver >= 43 || HasExtension("GL_ARB_invalidate_subdata"))
    gpu_gl.InvalidateFramebuffer = reinterpret_cast<PFNGLINVALIDATEFRAMEBUFFERPROC>(loader("glInvalidateFramebuffer"));
  // Names resolve whether the driver has them or not: keep only what the
  // version (or extension) promises, so no stub of an absent function is called.
  const bool es31 = !gpu_gl.desktop && sscanf(version, "OpenGL ES %d.%d", &major, &minor) == 2 && major * 10 + minor >= 31;
  const bool images = ver >= 42 || es31;
  gpu_gl.BindImageTexture = images ? reinterpret_cast<PFNGLBINDIMAGETEXTUREPROC>(loader("glBindImageTexture")) : nullptr;
  gpu_gl.MemoryBarrier = images ? reinterpret_cast<PFNGLMEMORYBARRIERPROC>(loader("glMemoryBarrier")) : nullptr;
  gpu_gl.FramebufferParameteri =
      ver >= 43 || es31 || (gpu_gl.desktop && HasExtension("GL_ARB_framebuffer_no_attachments"))
          ? reinterpret_cast<PFNGLFRAMEBUFFERPARAMETERIPROC>(loader("glFramebufferParameteri"))
          : nullptr;
  return 0;
}

void gpu_gl_uniforms_forget() {
  memset(sUniforms, 0, sizeof sUniforms);
  sUniformCount = 0;
}

int gpu_gl_uniform_cached() { return sUniformCount; }

// Callers should pass string literals: a buffer reused for another name would get the old
// location. The same text at two addresses merely takes two slots.
GLint gpu_gl_uniform(GLuint program, const char *name) {
  unsigned slot = ((program * 177u) ^ (unsigned)((uintptr_t)name >> 2)) & 0xFF;
  for (int probes = 0; probes < GPU_UNIFORM_SLOTS; probes++, slot = (slot + 1) & 0xFF) {
    UniformSlot &s = sUniforms[slot];
    if (s.name == name && s.program == program) return s.location;
    if (!s.name) {
      const GLint loc = gpu_gl.GetUniformLocation(program, name);
      // Once the limit is reached new names are asked of the driver each time, while stored ones
      // are still found. A location of -1 is stored like any other.
      if (sUniformCount < GPU_UNIFORM_KEEP) {
        s = {program, name, loc};
        sUniformCount++;
      }
      return loc;
    }
  }
  return gpu_gl.GetUniformLocation(program, name);
}

const char *gpu_gl_error_name(GLenum code) {
  switch (code) {
  case GL_NO_ERROR: return "GL_NO_ERROR";
  case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
  case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
  case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
  case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
  case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
  default: return "GL_UNKNOWN_ERROR";
  }
}

// Empties GL's error queue and returns how many were read; with none the message is left
// untouched. The limit ends the loop on a context that keeps reporting errors.
int gpu_gl_errors(const char *label, char *message, size_t message_size) {
  int n = 0;
  size_t pos = 0;
  while (n < GPU_GL_MAX_ERRORS) {
    const GLenum e = gpu_gl.GetError();
    if (e == GL_NO_ERROR) break;
    char piece[64];
    snprintf(piece, sizeof piece, "%s (0x%x)", gpu_gl_error_name(e), (unsigned)e);
    if (n == 0) {
      if (pos + 1 < message_size) pos += (size_t)snprintf(message + pos, message_size - pos, "%s: ", label);
    } else if (pos + 2 < message_size) {
      pos += (size_t)snprintf(message + pos, message_size - pos, ", ");
    }
    // snprintf returns the length it wanted, not what it wrote, so the position is pulled back;
    // otherwise the remaining size would wrap round.
    if (pos > message_size) pos = message_size;
    if (pos + 1 < message_size) pos += (size_t)snprintf(message + pos, message_size - pos, "%s", piece);
    if (pos > message_size) pos = message_size;
    n++;
  }
  return n;
}

void gpu_set_pass_hook(GpuPassHook hook) { sHook.store(hook, std::memory_order_release); }
GpuPassHook gpu_pass_hook() { return sHook.load(std::memory_order_acquire); }
void gpu_pass(int pass, int begin) {
  // The hook is loaded once, so clearing it between the test and the call does no harm.
  if (GpuPassHook h = gpu_pass_hook()) h(pass, begin);
}
