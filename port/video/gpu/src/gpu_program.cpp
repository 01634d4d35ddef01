// Program assembly, build, cache and the uniform ring.
#include "gpu/gpu_program.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>
#include "base/options.h"

namespace {

// One built program under its two names, the fragment's with its # suffix. Varyings are no part of
// the key, so a pair of names has to stand for one list of them.
struct Cached {
  std::string vertex, fragment;
  GLuint program;
};
Cached sCache[GPU_PROGRAM_CACHE];
// Entries below this count are live; a program built while the table is full is handed out but not
// kept.
int sCacheUsed;

// The text pointer is the key, so only compiled-in pieces may enter. The copies hold no GL names
// and outlive gpu_gl_programs_forget.
struct Memo {
  const char *piece;
  std::string stripped;
};
Memo sMemo[GPU_STRIP_MEMO];
int sMemoUsed;

// Uniform buffer names, 0 until gpu_gl_uniforms first reaches the slot.
GLuint sRing[GPU_UNIFORM_RING];
int sRingCursor = -1;

const char *Override() {
  const char *d = QzOptionText("QZPORT_GPU_SHADERS");
  return d && *d ? d : nullptr;
}

// fread returns 0 both at the end and on an error, so ferror decides. On failure *out keeps its
// old value; an empty file counts as read.
bool ReadFile(const std::string &path, std::string *out) {
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string s;
  char buf[8192];
  size_t n;
  bool ok = true;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  if (ferror(f)) ok = false;
  fclose(f);
  if (ok) *out = std::move(s);
  return ok;
}

struct Text {
  std::string name;
  const char *text; // compiled-in, or null when the override replaced it
  std::string own;
  // The pointer holds only while this Text stays in place, since own may keep its characters
  // inside the object.
  const char *get() const { return text ? text : own.c_str(); }
};

// The override works file by file: a name the directory lacks keeps its compiled-in text. The
// table ends at the entry with a null name.
std::vector<Text> Table(const GpuShaderSrc *table) {
  std::vector<Text> t;
  const char *dir = Override();
  for (const GpuShaderSrc *e = table; e->name; e++) {
    Text x{e->name, e->text, {}};
    std::string s;
    if (dir && ReadFile(std::string(dir) + "/" + e->name, &s)) {
      x.own = std::move(s);
      x.text = nullptr;
    }
    t.push_back(std::move(x));
  }
  // gpu_shader_assemble joins the .glsl pieces in this order, so their names, not their places in
  // the table, decide what is declared first.
  std::sort(t.begin(), t.end(), [](const Text &a, const Text &b) { return a.name < b.name; });
  return t;
}

const Text *Lookup(const std::vector<Text> &t, const std::string &name) {
  for (const Text &x : t)
    if (x.name == name) return &x;
  return nullptr;
}

bool EndsWith(const std::string &s, const char *tail) {
  const size_t n = strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Resolves the G_TEXCACHE blocks as if it were undefined: "#ifdef G_TEXCACHE, A, #else, B, #endif,
// C" on six lines leaves B and C. Directives count only at the start of a line, and the first
// #endif there closes the block, so a block must not nest another conditional in column one.
std::string Strip(const char *text) {
  std::string out;
  bool in = false, keep = true;
  for (const char *p = text; *p;) {
    const char *e = strchr(p, '\n');
    const size_t len = e ? (size_t)(e - p + 1) : strlen(p);
    const std::string line(p, len);
    p += len;
    if (!in && line.rfind("#ifdef G_TEXCACHE", 0) == 0) {
      in = true;
      keep = false;
      continue;
    }
    if (in && line.rfind("#else", 0) == 0) {
      keep = true;
      continue;
    }
    if (in && line.rfind("#endif", 0) == 0) {
      in = false;
      keep = true;
      continue;
    }
    if (!in || keep) out += line;
  }
  return out;
}

// The stripped form of a piece, remembered by the text's address.
std::string Stripped(const char *text, bool stable) {
  // Override text sits in a buffer that is freed after assembly; its address can come back with
  // other text, so it is neither looked up nor stored.
  if (stable)
    for (int i = 0; i < sMemoUsed; i++)
      if (sMemo[i].piece == text) return sMemo[i].stripped;
  std::string s = Strip(text);
  if (stable && sMemoUsed < GPU_STRIP_MEMO) sMemo[sMemoUsed++] = {text, s};
  return s;
}

// From malloc, so the caller releases it with free.
char *Dup(const std::string &s) {
  char *p = static_cast<char *>(malloc(s.size() + 1));
  if (p) memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

GLuint Compile(GLenum kind, const std::string &src, const char *name, char *message, size_t message_size) {
  const GLuint sh = gpu_gl.CreateShader(kind);
  const char *p = src.c_str();
  gpu_gl.ShaderSource(sh, 1, &p, nullptr);
  gpu_gl.CompileShader(sh);
  GLint ok = 0;
  gpu_gl.GetShaderiv(sh, GL_COMPILE_STATUS, &ok);
  if (ok) return sh;
  char log[2048];
  log[0] = 0;
  gpu_gl.GetShaderInfoLog(sh, sizeof log, nullptr, log);
  snprintf(message, message_size, "%s: %s", name, log);
  gpu_gl.DeleteShader(sh);
  return 0;
}

GLuint Build(const char *vertex, const char *fragment, const char *const *varyings, int count, char *message,
             size_t message_size) {
  char *vs = nullptr, *fs = nullptr;
  // A failure here leaves both pointers null, so there is nothing to free.
  if (gpu_gl_program_text(vertex, fragment, varyings && count > 0, &vs, &fs, message, message_size)) return 0;
  const GLuint v = Compile(GL_VERTEX_SHADER, vs, vertex, message, message_size);
  // After a failed vertex shader the fragment is not tried, which keeps the vertex log in message
  // and makes f 0 in both cases.
  const GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, fragment, message, message_size) : 0;
  free(vs);
  free(fs);
  if (!f) {
    if (v) gpu_gl.DeleteShader(v);
    return 0;
  }
  const GLuint prog = gpu_gl.CreateProgram();
  gpu_gl_uniforms_forget(); // GL reuses program names
  gpu_gl.AttachShader(prog, v);
  gpu_gl.AttachShader(prog, f);
  // GL takes the varyings in at link time, so they have to be named before LinkProgram.
  if (varyings && count > 0) gpu_gl.TransformFeedbackVaryings(prog, count, varyings, GL_INTERLEAVED_ATTRIBS);
  gpu_gl.LinkProgram(prog);
  // The shaders are only marked for deletion while attached; they go with the program.
  gpu_gl.DeleteShader(v);
  gpu_gl.DeleteShader(f);
  GLint ok = 0;
  gpu_gl.GetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    log[0] = 0;
    gpu_gl.GetProgramInfoLog(prog, sizeof log, nullptr, log);
    snprintf(message, message_size, "link %s + %s: %s", vertex, fragment, log);
    gpu_gl.DeleteProgram(prog);
    return 0;
  }
  // Binding point 0 is where gpu_gl_uniforms puts its buffer. A program that uses no GpuU block
  // has no index and is left alone.
  const GLuint block = gpu_gl.GetUniformBlockIndex(prog, "GpuU");
  if (block != GL_INVALID_INDEX) gpu_gl.UniformBlockBinding(prog, block, 0);
  return prog;
}

} // namespace

// Builds both texts from a fragment name of the form base#k, then f or c letters, then +switch.
// "g00_raster.frag#2c+R_LITE" gives G_K 2, G_TEXCACHE 1 and R_LITE 1 ahead of g00_raster.frag. On
// success the caller owns both strings; on failure it gets -1 and a message.
int gpu_shader_assemble(const GpuShaderSrc *table, int desktop, const char *vertex, const char *fragment,
                        int transform_feedback, char **vertex_text, char **fragment_text, char *message,
                        size_t message_size) {
  const std::vector<Text> t = Table(table);
  const std::string frag = fragment;
  const size_t hash = frag.find('#');
  std::string base = frag, defines, sw;
  bool cache = false;
  if (hash != std::string::npos) {
    base = frag.substr(0, hash);
    const char *p = frag.c_str() + hash + 1;
    char *end;
    const long k = strtol(p, &end, 10);
    bool filter = false;
    for (p = end; *p == 'f' || *p == 'c'; p++) (*p == 'f' ? filter : cache) = true;
    if (*p == '+') sw = p + 1;
    char d[96];
    snprintf(d, sizeof d, "#define G_K %ld\n%s%s%s", k, filter ? "#define G_FILTER 1\n" : "",
             cache ? "#define G_TEXCACHE 1\n" : "",
             cache && base.rfind("g10_fast", 0) == 0 ? "#define G12_HW 1\n" : "");
    defines = d;
    if (!sw.empty()) {
      snprintf(d, sizeof d, "#define %s 1\n", sw.c_str());
      defines += d;
    }
    // The block is capped at 95 characters, so a switch has to fit behind the rest: #2c takes 35
    // and leaves 60.
    if (defines.size() > 95) defines.resize(95);
  }
  // A .vert file named as the fragment serves both stages and tells them apart by S_FRAG, which
  // replaces all other defines.
  const bool spanFrag = !transform_feedback && EndsWith(base, ".vert");
  if (spanFrag) defines = "#define S_FRAG 1\n";
  const Text *vt = Lookup(t, vertex);
  const Text *ft = transform_feedback ? nullptr : Lookup(t, base);
  const Text *head = Lookup(t, "g00_head.glsl");
  if (!vt || (!transform_feedback && !ft) || !head) {
    snprintf(message, message_size, "shader %s, %s or g00_head.glsl missing", vertex, fragment);
    return -1;
  }
  const std::string header = desktop ? "#version 330 core\n#define GPU_GL 1\n"
                                     : "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                       "precision highp usampler2D;\nprecision highp sampler2D;\n"
                                       "precision highp isampler2D;\n";
  std::string fheader = header;
  // #version must stay the first line and #extension must precede the precision statements, so the
  // new line goes right between them. Only the fragment header changes.
  const size_t nl = header.find('\n') + 1;
  if (sw == "G10_FETCH")
    fheader = header.substr(0, nl) + "#extension GL_EXT_shader_framebuffer_fetch : require\n" + header.substr(nl);
  else if (sw == "G10_ILOCK")
    fheader = "#version 450 core\n#extension GL_ARB_fragment_shader_interlock : require\n" + header.substr(nl);
  else if (sw == "G10_IORDER")
    fheader = "#version 450 core\n#extension GL_INTEL_fragment_shader_ordering : require\n" + header.substr(nl);
  std::string vs = header;
  if (transform_feedback) vs += head->get();
  vs += vt->get();
  std::string fs = fheader + defines;
  // With transform feedback the fragment name is never looked up; an empty main is enough to link.
  if (transform_feedback) {
    fs += "void main() {}\n";
  } else {
    fs += head->get();
    if (!spanFrag) {
      const bool up = sw.rfind("UP_", 0) == 0;
      for (const Text &x : t) {
        // The head is already in, g12_ pieces need the cache, and g11_ pieces need a switch
        // starting with UP_.
        if (!EndsWith(x.name, ".glsl") || x.name == "g00_head.glsl") continue;
        if (x.name.rfind("g12_", 0) == 0 && !cache) continue;
        if (x.name.rfind("g11_", 0) == 0 && !up) continue;
        const char *txt = x.get();
        if (!cache && strstr(txt, "G_TEXCACHE")) fs += Stripped(txt, x.text != nullptr);
        else fs += txt;
      }
    }
    fs += ft->get();
  }
  *vertex_text = Dup(vs);
  *fragment_text = Dup(fs);
  // Either copy may have failed alone; both are freed and nulled so the caller never holds half a
  // pair.
  if (!*vertex_text || !*fragment_text) {
    free(*vertex_text);
    free(*fragment_text);
    *vertex_text = *fragment_text = nullptr;
    snprintf(message, message_size, "out of memory");
    return -1;
  }
  return 0;
}

int gpu_gl_program_text(const char *vertex, const char *fragment, int transform_feedback, char **vertex_text,
                        char **fragment_text, char *message, size_t message_size) {
  return gpu_shader_assemble(gpu_shader_src, gpu_gl.desktop, vertex, fragment, transform_feedback, vertex_text,
                             fragment_text, message, message_size);
}

GLuint gpu_gl_program(const char *vertex, const char *fragment, char *message, size_t message_size) {
  return gpu_gl_program_tf(vertex, fragment, nullptr, 0, message, message_size);
}

GLuint gpu_gl_program_tf(const char *vertex, const char *fragment, const char *const *varyings, int count,
                         char *message, size_t message_size) {
  // With an override directory each call builds anew and stores nothing, so edited files take
  // effect.
  if (Override()) return Build(vertex, fragment, varyings, count, message, message_size);
  for (int i = 0; i < sCacheUsed; i++)
    if (sCache[i].vertex == vertex && sCache[i].fragment == fragment) return sCache[i].program;
  const GLuint p = Build(vertex, fragment, varyings, count, message, message_size);
  // Failures are not remembered; the next request tries again.
  if (p && sCacheUsed < GPU_PROGRAM_CACHE) sCache[sCacheUsed++] = {vertex, fragment, p};
  return p;
}

// Callers may hand back any program: a cached one stays for the next request, another is deleted.
void gpu_gl_program_done(GLuint program) {
  if (!program) return;
  for (int i = 0; i < sCacheUsed; i++)
    if (sCache[i].program == program) return;
  gpu_gl.DeleteProgram(program);
}

// Drops the names without a GL call, unlike gpu_gl_uniforms_release, which deletes its buffers.
void gpu_gl_programs_forget() {
  for (Cached &c : sCache) c = {};
  sCacheUsed = 0;
  for (GLuint &b : sRing) b = 0;
  sRingCursor = -1;
}

// Each call moves to the next buffer, so one that a queued draw may still read is not refilled
// until the ring comes round. Call it after filling the block and before the draw.
void gpu_gl_uniforms(const GpuU *block) {
  sRingCursor = (sRingCursor + 1) % GPU_UNIFORM_RING;
  GLuint &b = sRing[sRingCursor];
  if (!b) gpu_gl.GenBuffers(1, &b);
  gpu_gl.BindBuffer(GL_UNIFORM_BUFFER, b);
  gpu_gl.BufferData(GL_UNIFORM_BUFFER, GPU_U_BYTES, block, GL_STREAM_DRAW);
  gpu_gl.BindBufferBase(GL_UNIFORM_BUFFER, 0, b);
}

void gpu_gl_uniforms_release() {
  for (GLuint &b : sRing)
    if (b) {
      gpu_gl.DeleteBuffers(1, &b);
      b = 0;
    }
  sRingCursor = -1;
}
