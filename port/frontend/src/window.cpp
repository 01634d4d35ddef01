// The window, its OpenGL 4.2 core context, the frame picture and its screen
// lists, context loss and the GPU timer queries.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

#include "host/host_services.h"
#include "hw/sim_hw.h"
#include "frontend.h"
#include "frontend/gl_table.h"
#include "frontend/lag.h"
#include "frontend/later.h"
#include "touch.h"
#include "base/options.h"
#include "services_entries.h"

namespace simfe {
// The window, its creating thread and its context are set in SIM_RenderInit. After a context loss
// SIM_GLContextReset replaces only the context, so the window pointer outlives the GL objects.
SDL_Window *window;
SDL_threadID windowThread;
SDL_GLContext context;
bool sGLLost;
// The swap interval asked for. While it is negative none is on record, and SIM_GLContextReset then
// leaves the new context's interval alone.
int sWantSwap = -1;
}  // namespace simfe
using namespace simfe;

char sBaseTitle[64] = "libqvt Application";
u64 sUploadBytes;

namespace {
// The settings SIM_RenderInit overwrites when it forces touch mode's layout. Without touch mode
// `on` stays false and SIM_TouchKeptSettings changes nothing.
struct Kept {
  u32 layout, swap;
  u8 panel, metrics;
  bool on;
} sKept;
// Zero means "not created" for the texture and the program: SIM_FrameInit makes whichever is zero,
// and a context reset zeroes both.
GLuint s_frameTexture, s_frameProgram, g2vertexArray, g2vertexBuffer;
GLuint sLastPicTex;
int sFrameTexW = 256, sFrameTexH = 384;
// The buffer the texture was last filled from. It is only compared, never read through; null makes
// the next upload go ahead.
const u8 *sFrameTexSrc;
std::atomic<bool> sGLLostFlag;
unsigned sGLResets;
SIM_GLPreFn sGLPre;
SIM_HookFn sGLPost;

// Timer queries: a ring of five frames of two slots, read five frames late.
int sGqOk = -1;
// Counts GqFrame calls; modulo 5 it picks the ring row that GqFrame collects and that GqBegin then
// fills again.
unsigned sGqFrame;
GLuint sGq[5][2];
bool sGqUsed[5][2];
int sGqActive = -1;
double sGqMs[2];
bool sGqGot[2];

// The shader flips v, so v 1 samples the first row uploaded. A picture stored top row first
// therefore stands upright without being turned over on the CPU.
const char kVertex[] =
    "#version 420 core\nlayout (location = 0) in vec3 position;\nlayout (location = 1) in vec2 texCoord;\nout vec2 "
    "fragTexCoord;\nvoid main()\n{\n    gl_Position = vec4(position.x, position.y, position.z, 1.);\n    fragTexCoord = "
    "vec2(texCoord.x, 1.0 - texCoord.y);\n}\n";
const char kFragment[] =
    "#version 420 core\nin vec2 fragTexCoord;\nout vec4 fragColor;\nuniform sampler2D frameTexture;\nvoid main()\n{\n "
    "   fragColor = vec4(texture(frameTexture, fragTexCoord).rgb, 1.0);\n}\n";

// One quad of two triangles: NDC x0..x1, y0..y1 (y up) showing texture v0..v1.
void Quad(float *out, float x0, float y0, float x1, float y1, float v0, float v1) {
  // The upper edge y1 gets v1 and the lower edge y0 gets v0. Each vertex takes ten floats:
  // position in 0 to 2, texture coordinates in 4 and 5, the rest zero. SIM_DrawFrameTexture's
  // stride of 40 bytes and offset of 16 depend on this layout.
  const float pts[6][4] = {{x0, y1, 0, v1}, {x0, y0, 0, v0}, {x1, y0, 1, v0},
                           {x0, y1, 0, v1}, {x1, y0, 1, v0}, {x1, y1, 1, v1}};
  for (int i = 0; i < 6; i++) {
    float *v = out + 10 * i;
    std::memset(v, 0, 10 * sizeof(float));
    v[0] = pts[i][0];
    v[1] = pts[i][1];
    v[2] = 1;
    v[4] = pts[i][2];
    v[5] = pts[i][3];
  }
}

// Screen A shows texture v 1..0.5 (the top screen), B v 0.5..0.
struct Lists {
  // Six lists in ListIndex's order, each with room for two quads of 60 floats. List 0 fills only
  // its first 60, because the picture already has the screens stacked and one quad shows both. In
  // lists 4 and 5 the big screen spans x -1 to 1/3, two thirds of the width, and the small one
  // fills the lower half of the last third.
  float v[6][120];
  Lists() {
    Quad(v[0], -1, -1, 1, 1, 0, 1);
    Quad(v[1], -1, 0, 1, 1, 0, 0.5f), Quad(v[1] + 60, -1, -1, 1, 0, 0.5f, 1);
    Quad(v[2], -1, -1, 0, 1, 0.5f, 1), Quad(v[2] + 60, 0, -1, 1, 1, 0, 0.5f);
    Quad(v[3], -1, -1, 0, 1, 0, 0.5f), Quad(v[3] + 60, 0, -1, 1, 1, 0.5f, 1);
    Quad(v[4], -1, -1, 1.0f / 3, 1, 0.5f, 1), Quad(v[4] + 60, 1.0f / 3, -1, 1, 0, 0, 0.5f);
    Quad(v[5], -1, -1, 1.0f / 3, 1, 0, 0.5f), Quad(v[5] + 60, 1.0f / 3, -1, 1, 0, 0.5f, 1);
  }
};
// Built on the first call and kept until the program ends, so the pointers sim_GetScreenQuadArray
// hands out stay valid.
const Lists &ScreenLists() {
  static const Lists lists;
  return lists;
}
// Even lists are unswapped and odd ones swapped. A layout other than 1 or 2 falls back to the
// stacked lists 0 and 1.
int ListIndex(int layout, int swapped) {
  if (layout == 1) return swapped ? 3 : 2;
  if (layout == 2) return swapped ? 5 : 4;
  return swapped ? 1 : 0;
}

// SDL may run an event watch on whichever thread adds the event, where this context need not be
// current. So it only raises an atomic flag, which TakeGLLost collects later. SDL ignores a
// watch's return value.
int GLLostWatch(void *, SDL_Event *e) {
  if (e->type == SDL_RENDER_DEVICE_RESET) sGLLostFlag.store(true);
  return 0;
}

void APIENTRY MessageCallback(GLenum, GLenum, GLuint, GLenum, GLsizei, const GLchar *, const void *) {}

// Only the first character counts: unset, empty and anything starting with 0 are off, while a word
// such as "no" is on.
bool EnvOn(const char *name) {
  const char *v = QzOptionText(name);
  return v && *v && *v != '0';
}

// Each subsystem starts on its own, so a failing one doesn't hold back the others. One that never
// starts costs 19 pauses of 100 ms, about 1.9 seconds, and the start-up then goes on without it.
void StartSubsystems() {
  static const struct {
    Uint32 flag;
    const char *name;
  } parts[] = {{SDL_INIT_TIMER, "timer"}, {SDL_INIT_VIDEO, "video"}, {SDL_INIT_AUDIO, "audio"},
               {SDL_INIT_JOYSTICK, "joystick"}};
  for (const auto &p : parts) {
    for (int attempt = 1; attempt <= 20; attempt++) {
      if (SDL_InitSubSystem(p.flag) == 0) break;
      std::printf("libqvt: SDL's %s did not start (%s): %s\n", p.name, SDL_GetError(),
                  attempt == 20 ? "going on without it" : "trying again");
      std::fflush(stdout);
      if (attempt < 20) SDL_Delay(100);
    }
  }
}

// Serves a missing window as well as a missing context, so the message box has no parent.
// QZPORT_NOPAUSE leaves out the box, which would otherwise wait for someone to close it.
[[noreturn]] void NoContext(const char *what) {
  std::fprintf(stderr, "libqvt: no OpenGL 4.2 core context: %s\n", what);
  std::printf("libqvt: no OpenGL 4.2 core context: %s\n", what);
  std::fflush(stdout);
  if (!QzOptionFlag("QZPORT_NOPAUSE"))
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "libqvt",
                             "No OpenGL 4.2 core context could be created. Install or update the graphics driver.",
                             nullptr);
  // _exit runs no exit handlers and flushes no stdio buffers, so the output has to be flushed here
  // or it could be lost.
  std::fflush(nullptr);
  _exit(1);
}
}  // namespace

namespace simfe {
// Sets up what belongs to one context, at start-up and again after a loss. It needs that context
// current and simgl loaded. The old vertex array and buffer names are overwritten without being
// deleted, as they went with their context.
void SimGLPerContext(int width, int height) {
  simgl.Viewport(0, 0, width, height);
  simgl.ClearColor(0, 0, 0, 1);
  simgl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Debug output became core only in OpenGL 4.3, so a 4.2 context may come without this entry
  // point.
  if (simgl.DebugMessageCallback) {
    simgl.Enable(GL_DEBUG_OUTPUT);
    simgl.DebugMessageCallback(MessageCallback, nullptr);
  }
  // A core profile draws nothing without a vertex array object bound. The buffer gets only a name
  // here; SIM_DrawFrameTexture gives it its storage.
  simgl.GenVertexArrays(1, &g2vertexArray);
  simgl.BindVertexArray(g2vertexArray);
  simgl.GenBuffers(1, &g2vertexBuffer);
  simgl.Enable(GL_BLEND);
  simgl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Reads 0 until the first GqFrame has probed the context, since sGqOk is still -1 then.
extern "C" int SIM_PerfGpuTimers(void) { return sGqOk == 1; }

// Runs once a frame, before that frame's GqBegin calls: it moves to the next ring row, collects
// what was measured there five frames ago and frees the row for new queries.
void GqFrame() {
  if (sGqOk < 0) {
    const char *version = (const char *)simgl.GetString(GL_VERSION);
    GLint major = 0, minor = 0;
    simgl.GetIntegerv(GL_MAJOR_VERSION, &major);
    simgl.GetIntegerv(GL_MINOR_VERSION, &minor);
    bool es = version && std::strncmp(version, "OpenGL ES", 9) == 0;
    // Needs both the entry points and a desktop version of at least 3.3: 3.2 fails, 4.2 passes,
    // and an ES context fails whatever its number.
    sGqOk = simgl.GenQueries && simgl.BeginQuery && simgl.GetQueryObjectiv && simgl.GetQueryObjectui64v &&
            (major > 3 || (major == 3 && minor >= 3)) && !es;
    SIM::GUI::PerfGlVersion(version);
    if (!sGqOk) SIM::GUI::PerfGpuNote("n/a: this GL has no timer queries (GL 3.3 / ARB_timer_query); CPU times only");
  }
  if (!sGqOk) return;
  sGqFrame++;
  const int r = sGqFrame % 5;
  for (int s = 0; s < 2; s++) {
    // Cleared first, so GqResult reports a time only in the frame that collected it and never
    // repeats an old one.
    sGqGot[s] = false;
    if (!sGqUsed[r][s]) continue;
    sGqUsed[r][s] = false;
    GLint ready = 0;
    simgl.GetQueryObjectiv(sGq[r][s], GL_QUERY_RESULT_AVAILABLE, &ready);
    if (ready) {
      GLuint64 ns = 0;
      simgl.GetQueryObjectui64v(sGq[r][s], GL_QUERY_RESULT, &ns);
      sGqMs[s] = ns / 1e6;
      sGqGot[s] = true;
    } else {
      // Not ready five frames later: dropped, never waited for.
      simgl.DeleteQueries(1, &sGq[r][s]);
      // A zero name makes GqBegin generate a new query for this place.
      sGq[r][s] = 0;
    }
  }
}

// Returns 1 when it uploaded and 0 when it skipped. A caller that redrew the same buffer must pass
// `drawn`, because otherwise an unchanged pointer counts as an unchanged picture. A different
// pointer is uploaded either way.
int TextureUpload(const u8 *pixels, int w, int h, bool drawn) {
  if (!drawn && pixels == sFrameTexSrc) return 0;
  GLint unit = 0, bound = 0;
  // The 2D binding belongs to the active unit, so the unit is saved before switching to unit 0 and
  // the binding read after. The end restores them in the opposite order.
  simgl.GetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  simgl.ActiveTexture(GL_TEXTURE0);
  simgl.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  simgl.BindTexture(GL_TEXTURE_2D, s_frameTexture);
  simgl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The same size refills the existing storage; another size needs new storage, and the recorded
  // size must follow it or the next comparison would be wrong.
  if (w == sFrameTexW && h == sFrameTexH) {
    simgl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  } else {
    simgl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    sFrameTexW = w;
    sFrameTexH = h;
  }
  simgl.BindTexture(GL_TEXTURE_2D, (GLuint)bound);
  simgl.ActiveTexture((GLenum)unit);
  sFrameTexSrc = pixels;
  // Widened before multiplying. One 256x384 picture adds 393,216 bytes.
  sUploadBytes += (u64)w * h * 4;
  return 1;
}

u32 FrameTexture() { return s_frameTexture; }
u32 FrameProgram() { return s_frameProgram; }
// Cuts the storage down to one pixel but keeps the texture's name. With the size recorded as 1x1
// and the source forgotten, the next full picture is uploaded into new storage.
void ShrinkFrameTexture() {
  if (!s_frameTexture) return;
  const u8 px[4] = {};
  simgl.BindTexture(GL_TEXTURE_2D, s_frameTexture);
  simgl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  simgl.BindTexture(GL_TEXTURE_2D, 0);
  sFrameTexW = sFrameTexH = 1;
  sFrameTexSrc = nullptr;
}
}  // namespace simfe

extern "C" {

SDL_Window *SIM_GetSDLWindow(void) { return window; }

void *Host_SIM_GLGetProc(const char *name) { return SDL_GL_GetProcAddress(name); }

// Has to be called before SIM_RenderInit, which runs `pre` before SDL's subsystems start and
// `post` once the GL functions are loaded. Either may be null.
void SIM_SetGLHooks(SIM_GLPreFn pre, SIM_HookFn post) {
  sGLPre = pre;
  sGLPost = post;
}

const float *sim_GetScreenQuadArray(int layout, int swapped) { return ScreenLists().v[ListIndex(layout, swapped)]; }
// Counts vertices, not floats: 6 for the single quad of list 0, 12 for the others. It must agree
// with the array chosen for the same arguments.
int sim_GetScreenQuadVertexCount(int layout, int swapped) { return ListIndex(layout, swapped) == 0 ? 6 : 12; }

// A stored size is used as it is, without scale or bar, but only if both sides are nonzero.
// Otherwise the bar is added after scaling: layout 0 with a panel at scale 1.5 and a bar of 30
// gives 992 * 1.5 = 1488 by 768 * 1.5 + 30 = 1182.
void SIM_WindowSizeFor(const SIM_Config *cfg, double uiScale, int bar, int *width, int *height) {
  if (cfg->WindowWidth && cfg->WindowHeight) {
    *width = (int)cfg->WindowWidth;
    *height = (int)cfg->WindowHeight;
    return;
  }
  int w = 512, h = 768;
  const bool panel = cfg->ShowInputPanel || cfg->ShowMetrics;
  if (cfg->ScreenLayout == 1) w = 1024, h = 384;
  else if (cfg->ScreenLayout == 2) w = 1536, h = 768;
  // Layout 1 is half as high as the others, 384 against 768, so half the panel width keeps the
  // panel's proportions.
  if (panel) w += cfg->ScreenLayout == 1 ? 240 : 480;
  *width = (int)(w * uiScale + 0.5);
  *height = (int)(h * uiScale + 0.5) + bar;
}

// Puts the layout from before touch mode into a copy of the settings, leaving the live ones as
// touch mode set them.
void SIM_TouchKeptSettings(SIM_Config *copy) {
  if (!sKept.on) return;
  copy->ScreenLayout = sKept.layout;
  copy->SwapScreens = sKept.swap;
  copy->ShowInputPanel = sKept.panel;
  copy->ShowMetrics = sKept.metrics;
}

// Reads 18 bytes: 12 of title, 4 of code and 2 of maker. "GAME", "ABCD" and "01" give "GAME
// [ABCD01]". The longest result has 21 characters, which fits sBaseTitle. A first byte of zero
// gives the default title.
void SIM_TitleFromHeader(const u8 *header, char *out, size_t size) {
  if (!header[0]) {
    std::snprintf(out, size, "libqvt Application");
    return;
  }
  // Each field ends at its first zero byte; what SDL could not show as
  // UTF-8 becomes '?'.
  auto field = [](const u8 *p, int n, char *dst) {
    int i = 0;
    for (; i < n && p[i]; i++) dst[i] = p[i] >= 0x20 && p[i] <= 0x7E ? (char)p[i] : '?';
    dst[i] = 0;
  };
  // Each buffer has one byte more than its field, for the terminator when the field is full.
  char title[13], code[5], maker[3];
  field(header, 12, title);
  field(header + 12, 4, code);
  field(header + 16, 2, maker);
  std::snprintf(out, size, "%s [%s%s]", title, code, maker);
}

// A failed compile is only logged and the shader is returned all the same, so the caller has to
// delete it in both cases. The source must end in a zero byte, as no length is passed.
u32 SIM_FrameShader(u32 kind, const char *source) {
  GLuint shader = simgl.CreateShader(kind);
  simgl.ShaderSource(shader, 1, &source, nullptr);
  simgl.CompileShader(shader);
  GLint ok = 0;
  simgl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    simgl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::printf("qzport: the frame renderer's shader: %s\n", log);
  }
  return shader;
}

// Creates only what is missing, so it may be called again; after a context reset that means
// everything. The active unit and its binding are left as they were found.
void SIM_FrameInit(void) {
  GLint unit = 0, bound = 0;
  simgl.GetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  simgl.ActiveTexture(GL_TEXTURE0);
  simgl.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  if (!s_frameTexture) {
    simgl.GenTextures(1, &s_frameTexture);
    simgl.BindTexture(GL_TEXTURE_2D, s_frameTexture);
    // Allocates without filling. The recorded size matches, so a first 256x384 upload goes
    // straight into this storage.
    simgl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 384, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, and GL's default minifying filter expects mipmaps, without
    // which the texture would be incomplete.
    simgl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    simgl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    simgl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    simgl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    sFrameTexW = 256;
    sFrameTexH = 384;
    sFrameTexSrc = nullptr;
  }
  if (!s_frameProgram) {
    GLuint vs = SIM_FrameShader(GL_VERTEX_SHADER, kVertex);
    GLuint fs = SIM_FrameShader(GL_FRAGMENT_SHADER, kFragment);
    s_frameProgram = simgl.CreateProgram();
    simgl.AttachShader(s_frameProgram, vs);
    simgl.AttachShader(s_frameProgram, fs);
    simgl.LinkProgram(s_frameProgram);
    // GL only marks an attached shader for deletion, so the program keeps working and the shaders
    // go when it does.
    simgl.DeleteShader(vs);
    simgl.DeleteShader(fs);
    simgl.ProgramUniform1i(s_frameProgram, simgl.GetUniformLocation(s_frameProgram, "frameTexture"), 0);
  }
  simgl.BindTexture(GL_TEXTURE_2D, (GLuint)bound);
  simgl.ActiveTexture((GLenum)unit);
}

// Draws any texture with the frame program, so SIM_FrameInit must have run in this context. Unit
// and texture binding are restored, but the vertex array and array buffer stay bound and the
// current program becomes 0.
void SIM_DrawFrameTexture(u32 texture) {
  sLastPicTex = texture;
  GLint unit = 0, bound = 0;
  simgl.GetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  simgl.ActiveTexture(GL_TEXTURE0);
  simgl.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  simgl.BindTexture(GL_TEXTURE_2D, texture);
  simgl.UseProgram(s_frameProgram);
  simgl.BindVertexArray(g2vertexArray);
  simgl.BindBuffer(GL_ARRAY_BUFFER, g2vertexBuffer);
  const SIM_Config *cfg = SIM_GetConfigPtr();
  const int layout = (int)cfg->ScreenLayout, swapped = cfg->SwapScreens != 0;
  const int n = sim_GetScreenQuadVertexCount(layout, swapped);
  // Sent on every draw, so a changed layout or swap setting shows at once. The size is 240 bytes
  // for one quad and 480 for two.
  simgl.BufferData(GL_ARRAY_BUFFER, n * 40, sim_GetScreenQuadArray(layout, swapped), GL_STATIC_DRAW);
  simgl.EnableVertexAttribArray(0);
  simgl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 40, (const void *)0);
  simgl.EnableVertexAttribArray(1);
  simgl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 40, (const void *)16);
  simgl.DrawArrays(GL_TRIANGLES, 0, n);
  simgl.UseProgram(0);
  simgl.BindTexture(GL_TEXTURE_2D, (GLuint)bound);
  simgl.ActiveTexture((GLenum)unit);
}

// Needs the new context to be current already. The old names are zeroed, not deleted, because they
// mean nothing in it. Only then are the functions loaded again and the per-context state rebuilt.
// Frame texture and program stay zero until SIM_FrameInit runs again.
void SIM_GLContextReset(void) {
  sGLResets++;
  context = SDL_GL_GetCurrentContext();
  std::fprintf(stderr, "qzport: GL context lost: forgetting the old objects (%u, rss %ld kB)\n", sGLResets, 0L);
  std::printf("qzport: GL context lost: forgetting the old objects (%u, rss %ld kB)\n", sGLResets, 0L);
  std::fflush(stdout);
  LagForget();
  if (sGLLostHook) sGLLostHook();
  SIM::GUI::ForgetGL();
  s_frameTexture = s_frameProgram = 0;
  sLastPicTex = 0;
  sFrameTexSrc = nullptr;
  sFrameTexW = 256;
  sFrameTexH = 384;
  // Without this GqEnd would end a query the new context never began, and GqFrame would ask for
  // results under dead names.
  sGqActive = -1;
  std::memset(sGq, 0, sizeof sGq);
  std::memset(sGqUsed, 0, sizeof sGqUsed);
  sRendererSerial++;
  SimGLLoad();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  SimGLPerContext(w, h);
  if (sWantSwap >= 0) SDL_GL_SetSwapInterval(sWantSwap);
  // GetError hands out one recorded error per call, so the loop empties them all and later checks
  // start from none.
  while (simgl.GetError() != GL_NO_ERROR) {
  }
}

// The order matters: hints and environment first, then the subsystems, the GL attributes, the
// window, its context, the function table and last whatever draws.
int SIM_RenderInit(void *) {
  SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "permonitorv2");
  SimTouch_Hints();
  if (QzOptionText("QZPORT_VPAD")) SDL_SetHint("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
  SDL_SetHint("SDL_ACCELEROMETER_AS_JOYSTICK", "0");
  SIM_Config *cfg = SIM_GetConfigPtr();
  // The driver choice writes the environment: before SDL starts threads of
  // its own (the audio device's among them), which read it.
  if (sGLPre) {
    sGLPre(cfg->Renderer != 2);
  } else if (cfg->Renderer != 2 && !std::getenv("LP_NUM_THREADS")) {
    // Between 1 and 4 threads: 16 processors give 4, and sysconf's -1 on failure gives 1.
    long n = std::clamp(sysconf(_SC_NPROCESSORS_ONLN), 1L, 4L);
    char v[8];
    std::snprintf(v, sizeof v, "%ld", n);
    setenv("LP_NUM_THREADS", v, 0);
  }
  StartSubsystems();
  SIM_Audio_Init(cfg->AudioRate ? (int)cfg->AudioRate : 44100);
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  int w = 0, h = 0;
  if (SimTouch_Active()) {
    // Touch mode's layout lives in memory only: it never reaches the settings file.
    sKept = {cfg->ScreenLayout, cfg->SwapScreens, cfg->ShowInputPanel, cfg->ShowMetrics, true};
    cfg->ScreenLayout = 0;
    cfg->SwapScreens = 0;
    cfg->ShowInputPanel = cfg->ShowMetrics = 0;
    SimTouch_ForcedSize(&w, &h);
  } else {
    SIM_WindowSizeFor(cfg, SIM::GUI::DisplayScale(), SIM::GUI::InitialBarHeight(), &w, &h);
  }
  SIM_TitleFromHeader(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_ROM_HEADER, sBaseTitle, sizeof sBaseTitle);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (EnvOn("QZPORT_HIDDEN") ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window = SDL_CreateWindow(sBaseTitle, 100, 100, w, h, flags);
  windowThread = SDL_ThreadID();
  // Without a window there is no context either: the same way out.
  if (!window) NoContext(SDL_GetError());
  SimTouch_Window(window);
  context = SDL_GL_CreateContext(window);
  if (!context) NoContext(SDL_GetError());
  if (cfg->FullScreen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  SimGLLoad();
  if (sGLPost) sGLPost();
  SDL_AddEventWatch(GLLostWatch, nullptr);
  // Asked again in pixels, since the drawable can differ from the requested size on a scaled
  // display or in full screen.
  SDL_GL_GetDrawableSize(window, &w, &h);
  SimGLPerContext(w, h);
  SDL_GL_SwapWindow(window);
  SIM::GUI::Init(window, context);
  s_SIM_lastFrameEnd = (s64)simfe::PerfNowNs();
  return 0;
}

}  // extern "C"

namespace simfe {
// Reads and clears in one step, so a loss is reported once, and several events before the call
// count as one.
bool TakeGLLost() { return sGLLostFlag.exchange(false); }
// GL allows a single elapsed-time query at a time, so a begin while one is active does nothing.
// The same slot is also measured only once a frame. `slot` must be 0 or 1.
void GqBegin(int slot, bool perfOn) {
  if (!perfOn || sGqOk != 1 || sGqActive >= 0) return;
  const int r = sGqFrame % 5;
  if (sGqUsed[r][slot]) return;
  // Names are made on first use and then reused each time the ring comes round.
  if (!sGq[r][slot]) simgl.GenQueries(1, &sGq[r][slot]);
  simgl.BeginQuery(GL_TIME_ELAPSED, sGq[r][slot]);
  sGqUsed[r][slot] = true;
  sGqActive = slot;
}
// False leaves *ms untouched: nothing was collected for this slot in the current frame.
bool GqResult(int slot, double *ms) {
  if (!sGqGot[slot & 1]) return false;
  *ms = sGqMs[slot & 1];
  return true;
}
// Harmless when GqBegin declined to start, as no slot is active then.
void GqEnd() {
  if (sGqActive < 0) return;
  simgl.EndQuery(GL_TIME_ELAPSED);
  sGqActive = -1;
}
}  // namespace simfe
