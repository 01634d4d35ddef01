// The frame-renderer hooks, the choice between the software and the GPU
// renderer, the renderer's status line and the window title.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/host_services.h"
#include "hw/sim_hw.h"
#include "cfgscript.h"
#include "diag.h"
#include "frontend.h"
#include "frontend/gl_table.h"
#include "frontend/later.h"
#include "looktest.h"
#include "switchtest.h"
#include "frontend/pace.h"
#include "base/options.h"
#include "services_entries.h"

namespace simfe {
SIM_HookFn sGLLostHook;
// SIM_RendererPoll raises this when the wanted renderer, the clamped resolution or the
// antialiasing category changes.
u32 sRendererSerial;
}  // namespace simfe
using namespace simfe;

namespace {
SIM_FrameRendererFn sFrameRenderer;
SIM_FrameRendererSizedFn sFrameRendererSized;
SIM_FrameRendererGLFn sFrameRendererGL;
// Indexed by renderer number, 1 software and 2 GPU; the setter refuses other indexes, so slot 0
// stays empty.
SIM_HookFn sIdleHook[3];
SIM_InterpTextureFn sInterpTex;
SIM_InterpPictureFn sInterpPic;
SIM_NextTextureFn sNextTex;
void *sMtlTexOf;

// sActive is the renderer that made the latest picture: 0 none yet, 1 software, 2 GPU. It can
// differ from the wanted one when the GPU renderer gives no picture.
int sActive, sPicW, sPicH;
bool sDrewThisFrame;
char sFailReason[200];
int sFailWanted;
// Both are V-blank counts; sLogAt at 0 means no log line is pending.
u32 sStatusUntil, sLogAt;
int sLastWanted = -1, sLastRes = -1, sLastAA = -1;
// The antialiasing the renderer reports it really used, in the values of SIM_AntialiasWanted; 0 is
// taken as no report.
int sAAUsed;
int sFast3D;
char sFast3DHow[200];
char sShownTitle[400];
char sStatus[400];
// Negative until NoteCost gets its first sample; the status line then prints 0.0.
double sCostMs = -1;
int sLastPicWanted;  // 0 none yet, 1 software, 2 GPU

// Pass timing.
bool sPassTiming;
int sAblation;
int sGpuPassChoice = 2;  // 0 off, 1 on, 2 automatic
double sCpu[3], sGpu[5], sEdge;
u64 sCpuN, sGpuN, s2D[3];

u32 Blanks() { return SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT); }
const SIM_Config &Cfg() { return *SIM_GetConfigPtr(); }
int Res() { return Cfg().Resolution < 1 ? 1 : Cfg().Resolution > 8 ? 8 : Cfg().Resolution; }
// Off versus samples share one category; SMAA and smooth edges are their own.
int AACategory(int aa) { return aa == 3 || aa == 4 ? aa : aa == 2 || aa == 5 ? 2 : 1; }
const char *Name(int r) { return r == 2 ? "gpu" : "vcore"; }
}  // namespace

extern "C" {
void SIM_SetFrameRenderer(SIM_FrameRendererFn fn) { sFrameRenderer = fn; }
void SIM_SetFrameRendererSized(SIM_FrameRendererSizedFn fn) { sFrameRendererSized = fn; }
void SIM_SetFrameRendererGL(SIM_FrameRendererGLFn fn) { sFrameRendererGL = fn; }
void SIM_SetRendererIdle(int index, SIM_HookFn fn) {
  if (index == 1 || index == 2) sIdleHook[index] = fn;
}
void SIM_SetGLLostHook(SIM_HookFn fn) { sGLLostHook = fn; }
void SIM_SetInterpTexture(SIM_InterpTextureFn fn) { sInterpTex = fn; }
void SIM_SetInterpPicture(SIM_InterpPictureFn fn) { sInterpPic = fn; }
void SIM_SetNextTexture(SIM_NextTextureFn fn) { sNextTex = fn; }
void SIM_SetFrameTextureMetal(void *fn) { sMtlTexOf = fn; }
void SIM_SetFrameTextureGen(void *) {}

// Weak defaults: a strong definition elsewhere in the program replaces them at link time.
__attribute__((weak)) bool SIM_GLIsHardware(void) { return false; }
__attribute__((weak)) const char *SIM_GLRendererName(void) { return ""; }

// Turns the setting into a renderer that has a hook. An explicit choice falls back to the other
// renderer when its own hook is not set, and with no hook at all the answer is 1.
int SIM_RendererWanted(void) {
  const bool gl = sFrameRendererGL, sw = sFrameRenderer || sFrameRendererSized;
  switch (Cfg().Renderer) {
  case 2: return gl ? 2 : 1;
  case 1: return sw ? 1 : gl ? 2 : 1;
  // Automatic picks the GPU when its hook is set and GL is hardware, or when there is no software
  // renderer to prefer over software GL.
  default: return !gl || (!SIM_GLIsHardware() && sw) ? 1 : 2;
  }
}
int SIM_RendererActive(void) { return sActive; }
u32 SIM_RendererSerial(void) { return sRendererSerial; }
void SIM_RendererPicture(int *width, int *height) {
  if (width) *width = sPicW;
  if (height) *height = sPicH;
}
int Host_SIM_FrameRendererActive(void) { return sDrewThisFrame; }
int Host_SIM_HasFrameRenderer(void) { return sFrameRenderer || sFrameRendererSized; }
void SIM_RendererFailed(const char *reason) {
  std::snprintf(sFailReason, sizeof sFailReason, "%s", reason ? reason : "");
  // The reason is kept with the renderer wanted at that moment, so the status line does not blame
  // a different choice for it.
  sFailWanted = SIM_RendererWanted();
  sStatusUntil = Blanks() + 600;
}
void SIM_RendererAAUsed(int value) { sAAUsed = value; }
int SIM_Renderer3DFast(int state, const char *text) {
  sFast3D = state;
  // The result is the length of the whole text, even where the buffer cut it short.
  return std::snprintf(sFast3DHow, sizeof sFast3DHow, "%s", text ? text : "");
}
int SIM_Renderer3DFastState(const char **text) {
  if (text) *text = sFast3DHow;
  return sFast3D;
}
const char *SIM_PresentName(void) { return SIM_GLRendererName(); }

int SIM_RenderScale(void) { return Res(); }
int SIM_GLRendererScale(void) { return Res(); }
int SIM_AntialiasWanted(void) {
  const int aa = Cfg().Antialiasing;
  // Setting 5 is the lite form of the samples mode, so it counts as 2 here and SIM_AntialiasLite
  // tells the two apart. Values outside 2 to 5 mean off, which is 1.
  return aa == 5 ? 2 : aa >= 2 && aa <= 4 ? aa : 1;
}
int SIM_AntialiasLite(void) { return Cfg().Antialiasing == 5; }
int SIM_InternalScale(void) {
  const int r = Res();
  // The samples mode doubles the scale, but only up to Resolution 4, so the result never passes 8:
  // 4 gives 8, while 5 stays 5. A report of 1 in sAAUsed also cancels the doubling.
  return SIM_AntialiasWanted() == 2 && r <= 4 && sAAUsed != 1 ? 2 * r : r;
}
int SIM_PerfExperiments(void) { return Cfg().PerfExperiments & 15; }
int SIM_GLRendererOption(int kind) {
  const SIM_Config &c = Cfg();
  switch (kind) {
  case 0: return c.Dot;
  case 1: return c.Line;
  case 2: return c.Edge;
  case 4: return c.Renderer3D;
  case 5: return c.Filter2D;
  case 6: return c.TextureSmoothing;
  case 7: return c.Fog;
  case 8: return c.Color;
  // Kinds not listed, 3 among them, get texture smoothing as a plain on or off.
  default: return c.TextureSmoothing != 0;
  }
}
void SIM_SetGLRendererOption(int kind, int value) {
  SIM_Config *c = SIM_GetConfigPtr();
  if (kind == 0) c->Dot = (u8)value;
  else if (kind == 1) c->Line = (u8)value;
  else if (kind == 2) c->Edge = (u8)value;
  else c->TextureSmoothing = (u8)value;
}
int SIM_GpuPassesWanted(void) {
  // Read once per process. Text starting with 0 forces the passes off, other text forces them on,
  // and -1 leaves the decision to the choice below.
  static const int env = [] {
    const char *v = QzOptionText("QZPORT_GPUPASSES");
    return v && *v ? (*v != '0' ? 1 : 0) : -1;
  }();
  if (env >= 0) return env;
  if (sGpuPassChoice == 0 || sGpuPassChoice == 1) return sGpuPassChoice;
  const SIM_Config &c = Cfg();
  // Automatic wants the passes only while something on the screen can show them.
  return c.OverlayDetail == 1 && (c.Overlay || c.ShowMetrics);
}

int SIM_PassTiming(void) { return sPassTiming; }
// Switching in either direction zeroes the totals, so they must be taken with PassTotalsTake
// before timing is turned off.
void SIM_PassTimingSet(int on) {
  sCpu[0] = sCpu[1] = sCpu[2] = sEdge = 0;
  for (double &g : sGpu) g = 0;
  sCpuN = sGpuN = 0;
  s2D[0] = s2D[1] = s2D[2] = 0;
  sPassTiming = on != 0;
}
void SIM_AblationSet(int mask) { sAblation = mask; }
void SIM_GpuPassesSet(int choice) { sGpuPassChoice = choice; }
int SIM_Ablation(void) { return sAblation; }
void SIM_PassCpu(double a, double b, double c) {
  if (!sPassTiming) return;
  sCpu[0] += a, sCpu[1] += b, sCpu[2] += c;
  // The count goes up once per call, so an average is the sum divided by sCpuN; sGpuN serves the
  // GPU sums in the same way.
  sCpuN++;
}
void SIM_PassGpu(double a, double b, double c, double d, double e) {
  if (!sPassTiming) return;
  sGpu[0] += a, sGpu[1] += b, sGpu[2] += c, sGpu[3] += d, sGpu[4] += e;
  sGpuN++;
}
// While timing is on this returns the running sum, not the value just added; with timing off x
// passes through untouched.
double SIM_PassGpuE(double x) { return sPassTiming ? (sEdge += x) : x; }
void SIM_Pass2DSkip(int flags) {
  if (!sPassTiming) return;
  // Slot 0 counts calls, slots 1 and 2 count those with bit 0 and bit 1 set: flags of 3 raise all
  // three, flags of 2 raise slots 0 and 2.
  s2D[0]++;
  s2D[1] += flags & 1;
  s2D[2] += (flags >> 1) & 1;
}

// Builds one of three lines: no picture yet, another renderer drawing than the one wanted, or the
// wanted one drawing with its antialiasing and GPU name. The result is a shared static buffer that
// the next call overwrites.
const char *SIM_RendererStatus(void) {
  const int want = SIM_RendererWanted(), r = Res();
  if (!sActive) {
    std::snprintf(sStatus, sizeof sStatus, "%s %dx: no picture yet", Name(want), r);
  } else if (sActive != want) {
    if (sFailReason[0] && sFailWanted == want)
      std::snprintf(sStatus, sizeof sStatus, "%s %dx failed (%s): %s draws %dx%d, %.1f ms", Name(want), r, sFailReason,
                    Name(sActive), sPicW, sPicH, sCostMs < 0 ? 0.0 : sCostMs);
    else
      std::snprintf(sStatus, sizeof sStatus, "%s %dx: %s draws %dx%d, %.1f ms", Name(want), r, Name(sActive), sPicW,
                    sPicH, sCostMs < 0 ? 0.0 : sCostMs);
  } else {
    char aa[160] = "", gpu[200] = "";
    const int wantAA = SIM_AntialiasWanted();
    if (wantAA == 3)
      std::snprintf(aa, sizeof aa, sAAUsed && sAAUsed != 3 ? ", AA SMAA not drawn (the GPU renderer at Resolution 2 and up)" : ", AA SMAA");
    else if (wantAA == 4)
      std::snprintf(aa, sizeof aa, sAAUsed && sAAUsed != 4 ? ", AA smooth edges not drawn (Resolution 2 and up)" : ", AA smooth edges");
    else if (wantAA == 2) {
      if (sAAUsed && sAAUsed != 2)
        std::snprintf(aa, sizeof aa, ", AA %d samples not drawn (vcore draws at most 8x: %dx x %d)", 4, r, 2);
      else
        std::snprintf(aa, sizeof aa, ", AA %d samples%s", 4, SIM_AntialiasLite() && sActive == 2 ? " (lite)" : "");
    }
    if (sActive == 2) {
      const char *name = SIM_GLRendererName();
      // The fallback asks GL itself, which needs a current context on the calling thread.
      if ((!name || !*name) && simgl.GetString) name = (const char *)simgl.GetString(GL_RENDERER);
      std::snprintf(gpu, sizeof gpu, " on %s", name ? name : "");
    }
    std::snprintf(sStatus, sizeof sStatus, "%s %dx: %dx%d, %.1f ms%s%s", Name(sActive), r, sPicW, sPicH,
                  sCostMs < 0 ? 0.0 : sCostMs, aa, gpu);
  }
  return sStatus;
}

void SIM_RendererTitle(char *out, size_t size) {
  const SIM_Config &c = Cfg();
  const int want = SIM_RendererWanted(), wantAA = SIM_AntialiasWanted();
  const char *aa = "";
  if (wantAA == 3) aa = sAAUsed && sAAUsed != 3 ? " SMAA off" : " SMAA";
  else if (wantAA == 4) aa = sAAUsed && sAAUsed != 4 ? " edges off" : " edges";
  else if (wantAA == 2) aa = sAAUsed == 1 ? " AA off (cap)" : SIM_AntialiasLite() ? " AA 4s lite" : " AA 4s";
  const char *drawing = !sActive || sActive == want ? "" : sActive == 2 ? " (gpu drawing)" : " (vcore drawing)";
  const char *ff = SIM_FFLabel();
  std::snprintf(out, size, "%s - %s %dx%s%s%s%s%s", sBaseTitle, Name(want), Res(), aa, drawing,
                c.FrameRate == 3 ? " - Frame rate: Unlimited" : "", ff && *ff ? " - " : "", ff ? ff : "");
}

// Compares the wanted settings with those of the last call. The last values start at -1, so the
// first call counts as a change and logs the renderer once.
void SIM_RendererPoll(void) {
  const int want = SIM_RendererWanted(), res = Res(), aa = AACategory(Cfg().Antialiasing);
  if (want != sLastWanted || res != sLastRes || aa != sLastAA) {
    sLastWanted = want, sLastRes = res, sLastAA = aa;
    sStatusUntil = Blanks() + 240;
    sRendererSerial++;
    // A failure belongs to the old settings, so it is forgotten when they change.
    sFailReason[0] = 0;
    // The log line waits eight V-blanks, so that it can describe pictures drawn under the new
    // settings.
    sLogAt = Blanks() + 8;
  }
  if (sLogAt && Blanks() >= sLogAt) {
    sLogAt = 0;
    std::fprintf(stderr, "qzport: renderer: %s\n", SIM_RendererStatus());
  }
  if (SDL_Window *w = SIM_GetSDLWindow()) {
    char title[400];
    SIM_RendererTitle(title, sizeof title);
    // The title is sent to the window system only when its text changed. Both buffers hold 400
    // bytes, so the whole array can be copied.
    if (std::strcmp(title, sShownTitle) != 0) {
      std::memcpy(sShownTitle, title, sizeof title);
      SDL_SetWindowTitle(w, title);
    }
  }
}
}  // extern "C"

int SIM_PresentMetal(void) { return 0; }

namespace simfe {
// Copies the totals and leaves them running; SIM_PassTimingSet is what zeroes them.
PassTotals PassTotalsTake() {
  PassTotals t;
  for (int i = 0; i < 3; i++) t.cpu[i] = sCpu[i], t.skip[i] = s2D[i];
  for (int i = 0; i < 5; i++) t.gpu[i] = sGpu[i];
  t.cpuN = sCpuN, t.gpuN = sGpuN;
  return t;
}
}  // namespace simfe

namespace simfe {
// The index is not checked here, so it must be within 0 to 2.
void Idle(int which) {
  if (sIdleHook[which]) sIdleHook[which]();
}
bool AnyPicture() { return sActive != 0; }
// The first sample is taken whole, later ones move the mean by a tenth of the difference: 10 ms
// followed by 20 ms gives 11 ms.
void NoteCost(double ms) { sCostMs = sCostMs < 0 ? ms : sCostMs + 0.1 * (ms - sCostMs); }
void FrameStart() { sDrewThisFrame = false; }

// Makes this frame's picture: the GPU renderer first if it is wanted, and the software renderer
// when that is wanted or the GPU one returned no texture. The renderer runs even when nothing is
// presented; only the upload, the drawing and the notes for pacing and tests are skipped then.
void DrawPictureStep(bool presenting) {
  if (sResetRenderers) {
    sResetRenderers = false;
    Idle(1);
    Idle(2);
  }
  const int want = SIM_RendererWanted();
  if (want != sLastPicWanted) {
    // The renderer that was wanted before is told to idle before the new one draws. sLastPicWanted
    // is 0 at the very first picture, when there is none to idle.
    if (sLastPicWanted) Idle(sLastPicWanted);
    if (want == 2 && sLastPicWanted == 1) ShrinkFrameTexture();
    sLastPicWanted = want;
  }
  const bool show = presenting && !NoPresent();
  if (want == 2 && sFrameRendererGL) {
    int w = 0, h = 0;
    const u32 tex = sFrameRendererGL(&w, &h);
    // Texture 0 means no GPU picture. Control then drops to the software path, sActive becomes 1
    // if that one delivers, and the status line shows the mismatch.
    if (tex) {
      if (!FrameProgram()) SIM_FrameInit();
      if (show) {
        const u64 t0 = SIM_FrameLogNow();
        GqBegin(0, sPerfOn);
        SIM_DrawFrameTexture(tex);
        GqEnd();
        if (t0) DiagUpload(SIM_FrameLogNow() - t0);
        PaceNoteTexture(tex, w, h);
        sLastPicTex = tex;
        if (SwMeanWanted()) SwMeanTex(tex, w, h);
        std::vector<u8> px;
        if (LookWant() && ReadTexture(tex, w, h, &px)) LookRgba(px.data(), w, h);
      }
      s_ioreg9[0x67] &= 0x7F;
      // The software renderer may have stood in for earlier frames; it goes idle at the first GPU
      // picture after them.
      if (sActive == 1) Idle(1);
      sActive = 2, sPicW = w, sPicH = h;
      sDrewThisFrame = true;
      return;
    }
  }
  // The unsized hook reports no dimensions, so its picture must be 256 by 384 pixels.
  int w = 256, h = 384;
  const u8 *pic = sFrameRendererSized ? sFrameRendererSized(&w, &h) : sFrameRenderer ? sFrameRenderer() : nullptr;
  // Without a picture the earlier sActive and size stay, and sDrewThisFrame remains false from
  // FrameStart.
  if (!pic) return;
  if (!FrameTexture() || !FrameProgram()) SIM_FrameInit();
  if (show) {
    const u64 t0 = SIM_FrameLogNow();
    // The upload comes before GqBegin, so the pair encloses just the draw, as on the GPU path.
    TextureUpload(pic, w, h, sDrawNow);
    PaceNotePicture(pic, w, h);
    sLastPicTex = FrameTexture();
    if (SwMeanWanted()) SwMeanRgba(pic, w, h);
    if (LookWant()) LookRgba(pic, w, h);
    GqBegin(0, sPerfOn);
    SIM_DrawFrameTexture(FrameTexture());
    GqEnd();
    if (t0) DiagUpload(SIM_FrameLogNow() - t0);
  }
  sDrewThisFrame = true;
  sActive = 1, sPicW = w, sPicH = h;
  s_ioreg9[0x67] &= 0x7F;
}
SIM_InterpTextureFn InterpTextureHook() { return sInterpTex; }
SIM_InterpPictureFn InterpPictureHook() { return sInterpPic; }
}  // namespace simfe
