// The GL-reset test: the context thrown away at chosen V-blanks, the new
// one optionally filled with unrelated objects first, so that a renderer
// reusing an old object name draws with the wrong object and shows it.
#include "glreset.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "host/host_services.h"
#include "hw/sim_hw.h"
#include "frontend.h"
#include "frontend/gl_table.h"
#include "base/options.h"

using namespace simfe;

namespace {
bool sRead, sOn, sPoison, sMid;
u32 sNext, sEvery;

// The option reads "first[,every]": "600,300" fires at V-blank 600 and then at steps of 300, while
// "600" alone leaves sEvery at 0, which means once. Text without a leading number leaves the test
// off.
void Read() {
  sRead = true;
  const char *v = QzOptionText("QZPORT_GLRESET");
  if (!v || !*v) return;
  char *end = nullptr;
  sNext = (u32)std::strtoul(v, &end, 10);
  if (end == v) return;
  sEvery = *end == ',' ? (u32)std::strtoul(end + 1, nullptr, 10) : 0;
  sOn = true;
  sPoison = QzOptionFlag("QZPORT_GLRESET_POISON");
  sMid = QzOptionFlag("QZPORT_GLRESET_MID");
}

// Gen calls only reserve names; binding turns them into objects, and textures and buffers also get
// storage. Nothing is deleted, so the names stay taken for the context's life.
void Poison() {
  GLuint tex[200], buf[200], fbo[64], vao[64];
  simgl.GenTextures(200, tex);
  const u32 px[16] = {};
  for (GLuint t : tex) {
    simgl.BindTexture(GL_TEXTURE_2D, t);
    simgl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  }
  simgl.GenBuffers(200, buf);
  for (GLuint b : buf) {
    simgl.BindBuffer(GL_ARRAY_BUFFER, b);
    simgl.BufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
  }
  simgl.GenFramebuffers(64, fbo);
  for (GLuint f : fbo) simgl.BindFramebuffer(GL_FRAMEBUFFER, f);
  simgl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  simgl.GenVertexArrays(64, vao);
  for (GLuint a : vao) simgl.BindVertexArray(a);
  simgl.BindVertexArray(0);
  for (int i = 0; i < 64; i++) simgl.CreateShader(i % 2 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
  for (int i = 0; i < 64; i++) simgl.CreateProgram();
  // Timer queries may have failed to load, so all three entry points are checked first.
  if (simgl.GenQueries && simgl.BeginQuery && simgl.EndQuery) {
    GLuint q[32];
    simgl.GenQueries(32, q);
    for (GLuint one : q) {
      simgl.BeginQuery(GL_TIME_ELAPSED, one);
      simgl.EndQuery(GL_TIME_ELAPSED);
    }
  }
}
}  // namespace

namespace simfe {
void SimGLResetTest(int mid) {
  if (!sRead) Read();
  if (!sOn || (mid != 0) != sMid) return;
  const u32 now = SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT);
  if (now < sNext) return;
  // The next V-blank is moved past the present one, so missed steps are not made up: with 600, 300
  // and a count of 1250, sNext becomes 1500.
  if (sEvery == 0) sOn = false;
  else
    while (sNext <= now) sNext += sEvery;
  std::fprintf(stderr, "qzport: GLRESET at V-blank %u%s%s\n", now, sPoison ? " (poisoned)" : "",
               mid ? " (mid-frame)" : "");
  SIM_GLRecreateForTest(sPoison);
}

// Clearing sRead makes the next call read the options again.
void GLResetResetForTests() { sRead = sOn = false; }
}  // namespace simfe

extern "C" void SIM_GLRecreateForTest(int poison) {
  // The old context is released from the thread before it is deleted.
  SDL_GL_MakeCurrent(window, nullptr);
  if (context) SDL_GL_DeleteContext(context);
  context = SDL_GL_CreateContext(window);
  if (!context || SDL_GL_MakeCurrent(window, context) != 0) {
    std::fprintf(stderr, "libqvt: GLRESET: no GL context: %s\n", SDL_GetError());
    // _exit skips the stdio flush of a normal exit, so it is done by hand.
    std::fflush(nullptr);
    _exit(1);
  }
  if (poison) Poison();
  SDL_Event e{};
  e.type = 0x2001;  // the render device was reset
  SDL_PushEvent(&e);
}
