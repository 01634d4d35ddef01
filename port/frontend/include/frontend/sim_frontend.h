// The host front end: the window and its OpenGL context, the host frame that
// runs at every vertical blank, the frame-renderer hooks and the input.
#pragma once
#include <SDL.h>

#include <cstddef>

#include "base/qz_types.h"
#include "hw/sim_frame.h"

struct SIM_Config;
struct TP_Point;

extern "C" {
// --- Start-up and window ---------------------------------------------------
int SIM_RenderInit(void *unused);
void SIM_FrameInit(void);
u32 SIM_FrameShader(u32 kind, const char *source);
void SIM_DrawFrameTexture(u32 texture);
const float *sim_GetScreenQuadArray(int layout, int swapped);
int sim_GetScreenQuadVertexCount(int layout, int swapped);
void SIM_GLContextReset(void);
SDL_Window *SIM_GetSDLWindow(void);
void *SIM_GLGetProc(const char *name);
// The window size of start-up (before touch mode), from the settings.
void SIM_WindowSizeFor(const SIM_Config *cfg, double uiScale, int bar, int *width, int *height);
// Puts back into a copy about to be written the layout settings touch mode
// overrides in memory (nothing outside touch mode).
void SIM_TouchKeptSettings(SIM_Config *copy);
// Whether the app is in the background (read by the hang watch's thread too).
int SIM_InBackground(void);
// "libqvt Application" or "<title> [<code><maker>]" from a 352-byte header.
void SIM_TitleFromHeader(const u8 *header, char *out, size_t size);
extern char sBaseTitle[64];

// --- Host frame --------------------------------------------------------------
void SIM_VCountLogWrite(void);
void SIM_LauncherFrame(void);
// A screenshot named `name` (63 characters at most) at the next present.
void SIM_ShotRequest(const char *name);
// Takes a due or requested screenshot from the complete back buffer, right
// before a present (the timed shots of "QZPORT_SHOTS" and the named ones).
void SIM_ShotMaybe(SDL_Window *window);
[[noreturn]] void SIM_Quit(int status);
void SIM_u16ToRGB(u16 colour, u8 *r, u8 *g, u8 *b);
int SIM_MachineExtra(void **bases, size_t *sizes, int count);
void SIM_ResetHost(void);
int runVblankInterrupt(void *arg);
const char *SIM_GetLibqvtGitHash(void);
const char *SIM_GetProjectGitHash(void);
s64 SIM_GetGameWorkTime(void);
s64 SIM_GetRenderWorkTime(void);
s64 SIM_GetRenderFrameTime(void);
s64 SIM_GetRealFrameTime(void);
s64 SIM_GetFullFrameTime(void);
// Pictures presented per second, as last measured (0 before the first).
float SIM_PresentRate(void);
extern u32 g_v_blank_count;
extern u8 s_mosaicTable[16][256];
// Entry [s][x] is x mod (s + 1): the mosaic of size s + 1.
void SIM_MosaicFill(void);
extern float s_TouchPanelCoords[4];
extern s64 s_SIM_lastFrameEnd;
// Bytes uploaded into the frame texture so far (4 per pixel).
extern u64 sUploadBytes;

// --- Frame renderer hooks and renderer choice -------------------------------
typedef const u8 *(*SIM_FrameRendererFn)(void);
typedef const u8 *(*SIM_FrameRendererSizedFn)(int *width, int *height);
typedef u32 (*SIM_FrameRendererGLFn)(int *width, int *height);
typedef void (*SIM_HookFn)(void);
typedef u32 (*SIM_InterpTextureFn)(int index, int *width, int *height, s64 nsLeft);
typedef const u8 *(*SIM_InterpPictureFn)(int index, int *width, int *height);
typedef u32 (*SIM_NextTextureFn)(int *width, int *height);
typedef void (*SIM_GLPreFn)(bool softwareWanted);
void SIM_SetFrameRenderer(SIM_FrameRendererFn fn);
void SIM_SetFrameRendererSized(SIM_FrameRendererSizedFn fn);
void SIM_SetFrameRendererGL(SIM_FrameRendererGLFn fn);
void SIM_SetRendererIdle(int index, SIM_HookFn fn);
void SIM_SetGLLostHook(SIM_HookFn fn);
void SIM_SetInterpTexture(SIM_InterpTextureFn fn);
void SIM_SetInterpPicture(SIM_InterpPictureFn fn);
void SIM_SetNextTexture(SIM_NextTextureFn fn);
void SIM_SetGLHooks(SIM_GLPreFn pre, SIM_HookFn post);
void SIM_SetFrameTextureMetal(void *fn);
void SIM_SetFrameTextureGen(void *fn);
int SIM_RendererWanted(void);
int SIM_RendererActive(void);
u32 SIM_RendererSerial(void);
void SIM_RendererPicture(int *width, int *height);
int SIM_FrameRendererActive(void);
int SIM_HasFrameRenderer(void);
void SIM_RendererFailed(const char *reason);
const char *SIM_RendererStatus(void);
void SIM_RendererAAUsed(int value);
int SIM_Renderer3DFast(int state, const char *text);
int SIM_Renderer3DFastState(const char **text);
const char *SIM_PresentName(void);
int SIM_RenderScale(void);
int SIM_GLRendererScale(void);
int SIM_InternalScale(void);
int SIM_AntialiasWanted(void);
int SIM_AntialiasLite(void);
int SIM_PerfExperiments(void);
int SIM_GLRendererOption(int kind);
void SIM_SetGLRendererOption(int kind, int value);
int SIM_GpuPassesWanted(void);
int SIM_PassTiming(void);
int SIM_Ablation(void);
void SIM_PassCpu(double a, double b, double c);
void SIM_PassGpu(double a, double b, double c, double d, double e);
double SIM_PassGpuE(double x);
void SIM_Pass2DSkip(int flags);
void SIM_RendererPoll(void);
// The title text the poll would set now.
void SIM_RendererTitle(char *out, size_t size);
bool SIM_GLIsHardware(void);
const char *SIM_GLRendererName(void);

// --- Input ----------------------------------------------------------------------
void SIM_PadExtSet(u32 mask, int on);
char *SIM_PadNames(u32 mask, char *buf);
int SIM_TouchSampled(const TP_Point *sample);
}

// The program has no Metal present path: 0.
int SIM_PresentMetal(void);

// The window layout of one frame (window pixels, origin top left).
struct SimLayout {
  double scale;
  int picX, picY, picW, picH;  // screens and panel
  int areaW;                   // the screen area's width (left at picX, top picY, height picH)
  int panelW;
  float touch[4];              // left, top, right, bottom
};
SimLayout SIM_LayoutCompute(int layout, int swapped, int winW, int winH, int bar, bool panel, bool integerScale);

// The renderer bridges' further reads: the smooth-motion setting and the
// pacing of in-between pictures, the frame log and the performance stages.
extern "C" {
int SIM_InterpWanted(void);
int SIM_FrameSkipping(void);
int SIM_InterpPace(u64 *origin, u64 *tick, u64 *period, int maxSlots, s64 *slotTimes, s64 *next);
int SIM_InterpLeadOn(void);
void SIM_InterpLate(void);
u64 SIM_FrameLogNow(void);
// 1 when the frame log (QZPORT_FRAMELOG) is on.
int SIM_FrameLogOn(void);
void SIM_FrameLogExtra(int index, u64 value);
int SIM_PerfOn(void);
// 1 when the GL has working timer queries.
int SIM_PerfGpuTimers(void);
void SIM_PerfStage(const char *name, int level, double ms);
}
