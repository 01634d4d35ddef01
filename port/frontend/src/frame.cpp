// The host frame of every vertical blank, the scan-line model, the launcher's
// frame and the orderly quit.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "card/card.h"
#include "card/card_backup.h"
#include "gx/gx_vram.h"
#include "os/os_alarm.h"
#include "os/os_irq.h"
#include "host/host_services.h"
#include "hw/sim_hw.h"
#include "hw/sim_snd.h"
#include "cfgscript.h"
#include "diag.h"
#include "frontend.h"
#include "frontend/gl_table.h"
#include "glreset.h"
#include "frontend/later.h"
#include "looktest.h"
#include "frontend/lag.h"
#include "frontend/pace.h"
#include "speed.h"
#include "switchtest.h"
#include "touch.h"
#include "hw/g3sim.h"
#include "hw/vcap.h"
#include "base/options.h"
#include "services_entries.h"

#ifndef QZPORT_GIT_HASH
#define QZPORT_GIT_HASH "00000000000"
#endif

u32 g_v_blank_count;
u8 s_mosaicTable[16][256];
// Left, top, right and bottom of the touch screen's picture, in window units.
float s_TouchPanelCoords[4];
s64 s_SIM_lastFrameEnd;

namespace simfe {
bool sResetRenderers;
bool sPerfOn;
bool sDrawNow = true;
}  // namespace simfe
using namespace simfe;

namespace {
// The scan-line model.
std::atomic<s64> s_SIM_vblankStart;
std::atomic<u32> s_SIM_vcountFrame, s_SIM_vcountReads;
// -1 until the first unpinned read has looked at the options, then 1 for lines counted by reads or
// 0 for lines from the clock.
int s_SIM_vcountPin = -1;
bool sVcLog;
const char *sVcLogPrefix;
std::atomic<u64> s_SIM_vcountTotal, s_SIM_vcountMid, s_SIM_vcountMidFrames;
// Starts at a number no early frame has, so the first frame counted is seen as new.
std::atomic<u32> sVcMidFrame{~0u};
std::atomic<int> sTestPin{-1};

s64 sGameWorkTime, sRenderFrameTime, sFullFrameTime, sRenderWorkTime, sRealFrameTime;
// -1 until LayoutStep has fetched the initial height, so the first frame doesn't take the bar for
// a change.
int sLastBar = -1;
bool sLastPanel;
bool sFirstFrame = true;

SIM_Config &Cfg() { return *SIM_GetConfigPtr(); }
s64 Now() { return (s64)NowNs(); }
u32 Blanks() { return SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT); }

void StampVBlank() {
  s_SIM_vblankStart.store(Now());
  s_SIM_vcountReads.store(0);
  const u32 f = s_SIM_vcountFrame.fetch_add(1) + 1;
  if (sVcLog && f % 300 == 0) SIM_VCountLogWrite();
}

// Step 22: the interrupt handlers and counters of the vertical blank.
void VBlankStep() {
  // Entry 0 is the vertical blank's handler. The stamp stands before it so that a handler reading
  // the line register finds the blank just begun; the check flag and the counters follow once it
  // has returned.
  OS_IRQTable[1]();
  StampVBlank();
  OS_IRQTable[0]();
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
  g_v_blank_count++;
  __atomic_fetch_add((u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT), 1u, __ATOMIC_ACQ_REL);
}

void Beacon() {
  if (Blanks() % 10 == 0) SIM_Net_SendBeaconIndication();
}

// Until the window exists the frame does what needs no window.
void HeadlessFrame() {
  Beacon();
  PadExtStep();
  VBlankStep();
  SIM_Audio_FrameTick();
}

// Brings the window size, the picture's place, the touch area and the viewport into step, in that
// order, since each is worked out from the one before. winW and winH return the size after any
// change made here.
void LayoutStep(int *winW, int *winH, SimLayout *out) {
  SIM_Config &c = Cfg();
  SDL_GetWindowSize(window, winW, winH);
  const int bar = SIM::GUI::BarBegin(*winW, *winH, s_TouchPanelCoords);
  const Uint32 wf = SDL_GetWindowFlags(window);
  // A full-screen or maximized window keeps its size; the picture is then fitted into what is
  // left.
  const bool free = !c.FullScreen && !(wf & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED));
  if (sLastBar < 0) sLastBar = SIM::GUI::InitialBarHeight();
  // The window grows or shrinks by the bar's change, so the picture keeps its size: a bar going
  // from 20 to 24 adds 4 to the height.
  if (bar != sLastBar && free) {
    *winH += bar - sLastBar;
    SDL_SetWindowSize(window, *winW, *winH);
  }
  sLastBar = bar;
  const bool panel = c.ShowInputPanel || c.ShowMetrics;
  // On the first frame a panel already switched on would look like a change and widen a window
  // that may have its size already.
  if (panel != sLastPanel && free && !sFirstFrame) {
    const double W = c.ScreenLayout == 1 ? 512 : c.ScreenLayout == 2 ? 768 : 256;
    const double H = c.ScreenLayout == 1 ? 192 : 384;
    // Width with the panel over width without it. Stacked screens give (256 + 240) / 256 = 1.9375,
    // so 512 becomes 992, and dividing brings it back to 512.
    const double f = (W + 0.625 * H) / W;
    *winW = (int)(panel ? *winW * f + 0.5 : *winW / f + 0.5);
    SDL_SetWindowSize(window, *winW, *winH);
  }
  sLastPanel = panel;
  // With touch controls their own layout places the picture. The two screens are stacked, the
  // touch screen is the lower half, and panelW stays 0, so no side panel is drawn.
  if (SimTouch_Active()) {
    float x = 0, y = 0, w = 0, h = 0;
    SimTouch_Layout(*winW, *winH, &x, &y, &w, &h);
    *out = SimLayout{};
    out->picX = (int)x, out->picY = (int)y, out->picW = out->areaW = (int)w, out->picH = (int)h;
    out->scale = h / 384;
    const float t[4] = {x, y + h / 2, x + w, y + h};
    std::memcpy(out->touch, t, sizeof t);
  } else {
    *out = SIM_LayoutCompute((int)c.ScreenLayout, c.SwapScreens != 0, *winW, *winH, bar, panel, c.IntegerScale != 0);
  }
  std::memcpy(s_TouchPanelCoords, out->touch, sizeof out->touch);
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  // Drawable pixels per window unit: a window 800 wide with a drawable of 1600 gives 2.
  const double k = *winW ? (double)dw / *winW : 1;
  // OpenGL counts y from the bottom, hence the flip: height 600, picY 30 and picH 560 start at 10.
  // The width is areaW, which leaves the side panel out.
  simgl.Viewport((int)(out->picX * k), (int)((*winH - out->picY - out->picH) * k), (int)(out->areaW * k),
                 (int)(out->picH * k));
}

// One host frame: time the game's share, lay out the window, read input, build the interface, draw
// the picture, run the blank's interrupts, draw the interface over the picture, present and pace.
// The DiagStamp calls bound the steps that DiagFrameEnd reports, so a step moved across a stamp is
// booked under another name.
void OneFrame() {
  const bool waited = SimTouchBackgroundWait() != 0;
  if (SimTouch_MenuOpen()) SimTouch_MenuClose();
  SimGLResetTest(0);
  if (TakeGLLost()) SIM_GLContextReset();
  const int pauseMs = CfgPauseTake();
  if (pauseMs > 0) {
    std::fprintf(stderr, "cfgscript: pause %d ms\n", pauseMs);
    SDL_Delay((Uint32)pauseMs);
  }
  const bool held = waited || pauseMs > 0;
  // Time spent waiting or pausing must not count as the game's work, so the measure starts again
  // here.
  if (held) s_SIM_lastFrameEnd = Now();
  const s64 start = Now();
  sGameWorkTime = start - s_SIM_lastFrameEnd;
  FrameStart();
  // Taken once for the whole frame, and before stage 0, because DiagStamp asks it whether to
  // stamp.
  sPerfOn = SIM::GUI::PerfWanted() || qzport_sys_want_gpu();
  DiagStamp(0);
  if (qzport_sys_frame()) qzport_sys_fence(0);
  GqFrame();
  Beacon();
  simgl.Disable(GL_DEPTH_TEST);
  simgl.Disable(GL_CULL_FACE);
  int winW = 0, winH = 0;
  SimLayout lay{};
  LayoutStep(&winW, &winH, &lay);
  PadFirstFrame();
  PadExtStep();
  TouchLatchAge();
  // Decided once and used for the events, the interface, the picture and the present, so that
  // these agree within the frame.
  const bool presenting = SIM_PaceTickPresent();
  StallStamp(0);
  SimGLResetTest(1);
  SDL_Event e;
  if (presenting || !sPumpPresentOnly)
    while (SDL_PollEvent(&e))
      if (e.type != SDL_RENDER_DEVICE_RESET) DispatchEvent(e);
  StallStamp(1);
  InputReadOut();
  DiagStamp(1);
  StallStamp(2);
  // Asked a second time because the context may have been lost while events were read; drawing
  // must start with a restored one.
  if (TakeGLLost()) SIM_GLContextReset();
  sDrawNow = SIM_FrameSkipDecide();
  static const bool uiEvery = QzOptionFlag("QZPORT_UIEVERY");
  // Guards both the building and the rendering of the interface, so a NewFrame is paired with its
  // Render.
  const bool ui = presenting || uiEvery;
  if (ui) {
    SIM::GUI::NewFrame();
    if (lay.panelW > 0 && !sSideHidden)
      SIM::GUI::DrawSide((float)(lay.picX + lay.areaW), (float)lay.picY, (float)lay.panelW, (float)lay.picH,
                         PanelKeyBits(), Cfg().ShowMetrics, Cfg().ShowInputPanel);
    SIM::GUI::Main();
    DiagTouchLayout(lay, winW, winH);
  }
  DiagStamp(2);
  SIM_RendererPoll();
  SIM_VCapFrameBegin();
  if (presenting) SpDrawable();
  DrawPictureStep(presenting);
  DiagStamp(3);
  StallStamp(3);
  const SIM_Config &c = Cfg();
  SIM_VCapFrameEnd(lay.picX, winH - lay.picY - lay.picH, lay.areaW, lay.picH, 0, 1,
                   (SIM_Read<u16>(s_ioreg9, 0x304) >> 15) & 1, c.ScreenLayout == 0 && !c.SwapScreens, 0);
  SIM_HDmaFrameDone();
  VBlankStep();
  DiagStamp(4);
  StallStamp(4);
  if (ui) {
    GqBegin(1, sPerfOn);
    SIM::GUI::Render(presenting);
    GqEnd();
  }
  DiagStamp(5);
  StallStamp(5);
  // Counted from the last frame's end, so it holds the game's time too, but not the waits and the
  // swap that follow.
  sRenderFrameTime = Now() - s_SIM_lastFrameEnd;
  const int swap = PaceSwapInterval();
  // The driver is told of the interval when it changes, not in each frame.
  if (swap != sWantSwap) {
    sWantSwap = swap;
    SDL_GL_SetSwapInterval(swap);
  }
  if (presenting) SIM_PaceWaitPresent();
  const bool touch = SimTouch_Active();
  if (NoPresent()) {
    simgl.Flush();
  } else if (presenting && !(touch && SIM_InBackground())) {
    // Before the present, because a swap leaves the back buffer's content undefined.
    SIM_ShotMaybe(window);
    PacePresentTick();
  }
  DiagStamp(6);
  StallStamp(6);
  sFullFrameTime = Now() - s_SIM_lastFrameEnd;
  sRenderWorkTime = sFullFrameTime - sGameWorkTime > 0 ? sFullFrameTime - sGameWorkTime : 0;
  NoteCost(sRenderWorkTime / 1e6);
  SIM_SwitchTest();
  SIM_CfgScript();
  SIM_LookTest();
  const s64 end = Now();
  sRealFrameTime = end - s_SIM_lastFrameEnd;
  // Frame skipping judges the time without the wait: 16 ms with 10 ms waited count as 6. A wait as
  // long as the frame or longer isn't taken off, which keeps the figure above 0.
  SIM_FrameSkipEnd(sWaitNs < sRealFrameTime ? sRealFrameTime - sWaitNs : sRealFrameTime);
  // The sleep to the next tick's start lies between frames, outside both work times.
  PaceEndTick();
  DiagStamp(7);
  StallStamp(7);
  InputProbesTickEnd(PaceNow());
  StallCheck(held || SIM::GUI::IsGameLogicPaused(), sRealFrameTime, sGameWorkTime, PaceNow());
  s_SIM_lastFrameEnd = Now();
  s_SIM_lastFrameEnd = end;
  SIM::GUI::FrameRecord((u64)std::max<s64>(sRealFrameTime, 0), (u64)std::max<s64>(sGameWorkTime, 0),
                        (u64)std::max<s64>(sRenderWorkTime, 0));
  // The next frame starts on black, so the borders around the picture hold nothing old. Skipped
  // for a touch device in the background, where drawing isn't wanted.
  if (!touch || !SIM_InBackground()) {
    simgl.ClearColor(0, 0, 0, 1);
    simgl.Clear(GL_COLOR_BUFFER_BIT);
  }
  s_curPolygonAttr.alphaFactor = 1.0f;
  if (!SIM::GUI::IsGameLogicPaused()) SIM_Audio_FrameTick();
  // Must follow the sound tick, as the sound step is measured from stage 7 to this call.
  DiagFrameEnd(sRealFrameTime, sGameWorkTime, sRenderFrameTime, sDrawNow);
  if (sPerfOn) {
    SIM::GUI::PerfFrameEnd(sRealFrameTime / 1e6);
    qzport_sys_gpu_end();
  }
  if (touch) TouchPadWrite(SimTouch_PadNow());
  sFirstFrame = false;
}
}  // namespace

namespace simfe {
// Read once. Unset, empty or starting with 0 means frames are presented.
bool NoPresent() {
  static const bool v = [] {
    const char *s = QzOptionText("QZPORT_NOPRESENT");
    return s && *s && *s != '0';
  }();
  return v;
}

void ToggleFullScreen() {
  SIM_Config &c = Cfg();
  c.FullScreen = !c.FullScreen;
  SDL_SetWindowFullscreen(window, c.FullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SIM_Config_SaveConfigFile(&c);
}

// Waits until the backup lock is free and no write is in progress, looking about once per
// millisecond. It gives up after 2 s, so a lock that is never released can't keep the program from
// quitting.
void WaitForSaveWrite() {
  const u64 until = PerfNowNs() + 2000000000ull;
  while (PerfNowNs() < until) {
    const bool locked = __atomic_load_n(&cardi_common.lock_owner, __ATOMIC_ACQUIRE) != CARD_LOCK_FREE &&
                        __atomic_load_n(&cardi_common.lock_target, __ATOMIC_ACQUIRE) == CARD_TARGET_BACKUP;
    if (!locked && CARDi_PortWritesInProgress() == 0) return;
    SDL_Delay(1);
  }
}
}  // namespace simfe

// Fits the screens below the bar and centres them. Layout 1 is side by side (512x192), 2 has one
// large screen and one small (768x384), the rest are stacked (256x384). Stacked in 800x620 with a
// bar of 20: A is 600, s = min(600/384, 800/256) = 1.5625, so the picture is 400x600 at 200,20 and
// the lower screen's touch area runs from y 320 to 620.
SimLayout SIM_LayoutCompute(int layout, int swapped, int winW, int winH, int bar, bool panel, bool integerScale) {
  SimLayout L{};
  const double W = layout == 1 ? 512 : layout == 2 ? 768 : 256, H = layout == 1 ? 192 : 384;
  const double pw = panel ? 0.625 * H : 0;
  // At least 1, so a window shorter than the bar still gives a scale above 0.
  const int A = winH - bar < 1 ? 1 : winH - bar;
  double s = std::fmin(A / H, winW / (W + pw));
  // The small addition saves a scale that rounding left just under a whole number. Below 1 the
  // scale stays fractional, since floor would make it 0.
  if (integerScale && s >= 1) s = std::floor(s + 0.0001);
  L.scale = s;
  auto rnd = [](double v) { return (int)(v + 0.5); };
  L.picW = std::min(winW, rnd((W + pw) * s));
  L.picX = (winW - L.picW) / 2;
  L.picH = std::min(A, rnd(H * s));
  L.picY = bar + (A - L.picH) / 2;
  L.areaW = panel ? std::min(L.picW, rnd(W * s)) : L.picW;
  // Taken as the remainder, so area and panel add up to picW whatever the rounding did.
  L.panelW = L.picW - L.areaW;
  const float x0 = (float)L.picX, y0 = (float)L.picY, w = (float)L.areaW, h = (float)L.picH;
  float *t = L.touch;
  if (layout == 1) {
    if (swapped) t[0] = x0, t[1] = y0, t[2] = x0 + w / 2, t[3] = y0 + h;
    else t[0] = x0 + w / 2, t[1] = y0, t[2] = x0 + w, t[3] = y0 + h;
  } else if (layout == 2) {
    // Swapped, the touch screen is the large one, two thirds wide and full height; otherwise it is
    // the small one at the lower right.
    if (swapped) t[0] = x0, t[1] = y0, t[2] = x0 + 2 * w / 3, t[3] = y0 + h;
    else t[0] = x0 + 2 * w / 3, t[1] = y0 + h / 2, t[2] = x0 + w, t[3] = y0 + h;
  } else {
    if (swapped) t[0] = x0, t[1] = y0, t[2] = x0 + w, t[3] = y0 + h / 2;
    else t[0] = x0, t[1] = y0 + h / 2, t[2] = x0 + w, t[3] = y0 + h;
  }
  return L;
}

extern "C" {
void Host_SIM_PreRenderVBlank(void) {}

int Host_SIM_Render(void *) {
  if (!window) {
    HeadlessFrame();
    return 0;
  }
  // While the game is paused this doesn't return, so the game stands still but window, input and
  // interface go on. At least one frame runs.
  do OneFrame();
  while (SIM::GUI::IsGameLogicPaused());
  return 0;
}

void Host_SIM_PostRenderVBlank(void) {
  OSi_PinnedAlarmsRun();
  if (G3SIM_SwapBuffersCalledThisFrame()) G3SIM_ResetSwapBuffersCall();
  StampVBlank();
}

// From 0 up, the value is what each read returns, ahead of clock and read count; a negative one
// releases the pin.
void Host_SIM_VCountPin(int line) {
  sTestPin.store(line);
  // Released, the benchmark clock's lines start again from the frame's top:
  // reads left over from an earlier pin or case must not carry it past the
  // blank.
  if (line < 0) s_SIM_vcountReads.store(0);
}

// Works out the line at the moment of the read and stores it in the register, so the caller must
// ask again for a fresh value.
u16 *Host_SIM_GetVCountReg(void) {
  u16 *reg = (u16 *)(s_ioreg9 + SIM_REG_VCOUNT);
  const int pin = sTestPin.load();
  if (pin >= 0) {
    *reg = (u16)pin;
    return reg;
  }
  if (s_SIM_vcountPin < 0) {
    const char *log = QzOptionText("QZPORT_VCOUNTLOG");
    if (log && *log) {
      sVcLog = true;
      sVcLogPrefix = log;
      std::atexit(SIM_VCountLogWrite);
    }
    s_SIM_vcountPin = QzOptionText("QZPORT_BENCH_CLOCK") ? 1 : 0;
  }
  const u32 reads = s_SIM_vcountReads.fetch_add(1) + 1;
  int line = 191;
  if (!s_SIM_vcountPin || sVcLog) {
    const s64 lines = (Now() - s_SIM_vblankStart.load()) / 63555;
    line = lines <= 70 ? 192 + (int)lines : lines <= 262 ? (int)lines - 71 : 191;
    if (sVcLog) {
      s_SIM_vcountTotal++;
      if (lines >= 11 && lines <= 192) {
        s_SIM_vcountMid++;
        const u32 f = s_SIM_vcountFrame.load();
        // The exchange returns the frame counted last, so further reads in the same frame don't
        // count it again.
        if (sVcMidFrame.exchange(f) != f) s_SIM_vcountMidFrames++;
      }
    }
  }
  if (s_SIM_vcountPin) {
    // Lines by read count, independent of the machine's speed: 193 for 4096 reads, then one line
    // per read, 194 to 262 up to read 4165 and 0 to 191 up to 4357, then 191. Replaces the clock's
    // line, which was then worked out for the log.
    line = reads <= 4096 ? 193 : reads <= 4165 ? 194 + (int)(reads - 4097) : reads <= 4357 ? (int)(reads - 4166) : 191;
  }
  *reg = (u16)line;
  return reg;
}

// Rewrites the whole file with the totals so far. The process id in the name keeps two runs from
// overwriting each other.
void SIM_VCountLogWrite(void) {
  if (!sVcLog) return;
  char path[512];
  std::snprintf(path, sizeof path, "%s.%d", sVcLogPrefix, (int)getpid());
  if (FILE *f = std::fopen(path, "w")) {
    std::fprintf(f, "vcount: %llu reads, %llu in lines 11..192 (on the clock) in %llu frames of %u, pinned %d\n",
                 (unsigned long long)s_SIM_vcountTotal.load(), (unsigned long long)s_SIM_vcountMid.load(),
                 (unsigned long long)s_SIM_vcountMidFrames.load(), s_SIM_vcountFrame.load(), s_SIM_vcountPin);
    std::fclose(f);
  }
}

void SIM_LauncherFrame(void) {
  const u64 start = PerfNowNs();
  SIM_Config &c = Cfg();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_DROPFILE) {
      qzport_launcher_drop(e.drop.file);
      // SDL leaves the dropped name to the receiver of the event to free.
      SDL_free(e.drop.file);
      continue;
    }
    if (SIM::GUI::ProcessEvent(&e)) continue;
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
      SIM_Config_SaveConfigFile(&c);
      SIM_Quit(0);
    }
    // Key repeats are left out, or holding the key would switch back and forth.
    if (e.type == SDL_KEYDOWN && !e.key.repeat && !SIM::GUI::WantKeyboard() &&
        (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
      ToggleFullScreen();
  }
  if (!window) return;
  // The sleep at the end sets the pace here, not the display.
  SDL_GL_SetSwapInterval(0);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  SIM::GUI::BarBegin(w, h, s_TouchPanelCoords);
  SIM::GUI::NewFrame();
  SIM::GUI::Main();
  SDL_GL_GetDrawableSize(window, &w, &h);
  simgl.Viewport(0, 0, w, h);
  simgl.ClearColor(0, 0, 0, 1);
  simgl.Clear(GL_COLOR_BUFFER_BIT);
  SIM::GUI::Render(true);
  SIM_ShotMaybe(window);
  SDL_GL_SwapWindow(window);
  const u64 spent = PerfNowNs() - start;
  // Fills the frame up to 16 ms, rounded up to whole milliseconds: 3.2 ms spent leaves 12.8, so it
  // sleeps 13.
  if (spent < 16000000ull) SDL_Delay((Uint32)((16000000ull - spent + 999999) / 1000000));
}

// The game stopped for good: every frame shows why from now on. When the
// game stopped on the thread that draws the window, that thread draws it
// from here on as the launcher does, until the window is closed.
void Host_SIM_ShowHalt(const char *line) {
  SIM::GUI::SetHaltLine(line);
  // Another thread returns here, with the line already set for the frames the window's thread
  // draws.
  if (!window || SDL_ThreadID() != windowThread) return;
  for (;;) SIM_LauncherFrame();
}

void Host_SIM_Quit(int status) {
  // A save being written finishes first, so save.bin is never torn.
  WaitForSaveWrite();
  // A recording in progress is written whole before the process ends.
  qzport_diagrec_flush();
  if (AnyPicture()) {
    Idle(1);
    Idle(2);
  }
  // _exit runs no exit handlers, so the logs are written and closed by hand and the open streams
  // flushed before it.
  SIM_Audio_Quit();
  SIM_VCountLogWrite();
  FLClose();
  qzport_quit_flush();
  std::fflush(nullptr);
  _exit(status);
}

// Widens 5 bits to 8, red in the lowest bits: 0 gives 0, 16 gives 132 and 31 gives 255.
void SIM_u16ToRGB(u16 colour, u8 *r, u8 *g, u8 *b) {
  *r = (u8)(((colour & 31) * 527 + 23) >> 6);
  *g = (u8)((((colour >> 5) & 31) * 527 + 23) >> 6);
  *b = (u8)((((colour >> 10) & 31) * 527 + 23) >> 6);
}

// Lists memory outside the main machine state as pairs of base and size; b and s must keep the
// same order.
int SIM_MachineExtra(void **bases, size_t *sizes, int count) {
  void *const b[5] = {OS_IRQTable, &s_SIM_GXVRamTex, &s_SIM_GXVRamTexPltt, &s_SIM_GXBgExtPltt, &s_SIM_GXSubBgExtPltt};
  const size_t s[5] = {sizeof OS_IRQTable, 4, 4, 4, 4};
  int n = 5;
  for (int i = 0; i < n && i < count; i++) bases[i] = b[i], sizes[i] = s[i];
  // Then the driver path's five sound ranges.
  return n + SIM_SoundMachineRanges(bases + n, sizes + n, count > n ? count - n : 0);
}

// Sets a flag for the renderers' reset instead of doing it here, so it can be asked for between
// frames.
void SIM_ResetHost(void) {
  sResetRenderers = true;
  CfgScriptForgetMark();
}

void SIM_MosaicFill(void) {
  // Distance of pixel x from the start of its mosaic block, for blocks of s + 1 pixels: s 3 and x
  // 10 give 2.
  for (int s = 0; s < 16; s++)
    for (int x = 0; x < 256; x++) s_mosaicTable[s][x] = (u8)(x % (s + 1));
}

int runVblankInterrupt(void *) {
  OS_IRQTable[0]();
  return 0;
}

const char *Host_SIM_GetLibqvtGitHash(void) { return QZPORT_GIT_HASH; }
const char *SIM_GetProjectGitHash(void) { return QZPORT_GIT_HASH; }
// These times are in ns and belong to the last frame that reached each measure.
s64 SIM_GetGameWorkTime(void) { return sGameWorkTime; }
s64 SIM_GetRenderWorkTime(void) { return sRenderWorkTime; }
s64 SIM_GetRenderFrameTime(void) { return sRenderFrameTime; }
s64 SIM_GetRealFrameTime(void) { return sRealFrameTime; }
s64 SIM_GetFullFrameTime(void) { return sFullFrameTime; }
}  // extern "C"
