// What the front end's units share among themselves.
#pragma once
#include "frontend/sim_frontend.h"

#include <SDL.h>

#include <cstdio>

// The front end's frame internals that its units share.
namespace simfe {
// Input, step by step of the host frame.
void PadFirstFrame();
void PadExtStep();
void TouchLatchAge();
void DispatchEvent(const SDL_Event &e);
void InputReadOut();
// The touch controls' word into pad source 2, arming the latency probes.
void TouchPadWrite(u32 word);
// The touch log file (QZPORT_TOUCHLOG), or none.
FILE *TouchLogFile();
// The GPU time of timer slot 0 (picture) or 1 (interface) read this frame.
bool GqResult(int slot, double *ms);
void PadStaleCheck(u64 nowNs);
void PadRescan();
void PadSrcSet(int src, int index, bool down);
u32 PadSrc(int src);
void HandleJoystickKeyDown(i32 code);
void HandleJoystickKeyUp(i32 code);
void JoystickEvent(const SDL_Event &e);
void KeyboardPadKey(SDL_Keycode key, bool down);
// The pressed keys as the side panel shows them, read back from the machine
// (bit i: button index i).
u32 PanelKeyBits();
// The pad sources and the mouse stylus back to their start.
void InputResetForTests();
// The clock of the 350 ms and 150 ms rules; tests may replace it.
extern u64 (*NowNs)();
u64 PerfNowNs();
// Window and picture state.
extern SDL_Window *window;
// The thread that made the window: the one that draws it.
extern SDL_threadID windowThread;
extern SDL_GLContext context;
extern int sWantSwap;
bool TakeGLLost();
int TextureUpload(const u8 *pixels, int w, int h, bool drawn);
u32 FrameTexture();
u32 FrameProgram();
void ShrinkFrameTexture();
void GqBegin(int slot, bool perfOn);
void GqEnd();
void Idle(int which);
bool AnyPicture();
void NoteCost(double ms);
void FrameStart();
extern bool sResetRenderers;
extern bool sPerfOn;
extern bool sDrawNow;
extern SIM_HookFn sGLLostHook;
extern u32 sRendererSerial;
void DrawPictureStep(bool presenting);
void GqFrame();
void SimGLPerContext(int width, int height);
bool NoPresent();
void ToggleFullScreen();
void FastForwardKey(bool down);
// The quit that waits for a save write in progress.
void WaitForSaveWrite();
// The pass-timing sums since pass timing was switched on: the three CPU
// passes, the five GPU passes, their call counts and the 2D-skip counts
// (calls, engine A, engine B).
struct PassTotals {
  double cpu[3] = {}, gpu[5] = {};
  u64 cpuN = 0, gpuN = 0, skip[3] = {};
};
PassTotals PassTotalsTake();
}  // namespace simfe
