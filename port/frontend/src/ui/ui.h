// What the interface's units share: the window registry, the bar, the
// capture, the form functions and the figures the panels read.
#pragma once
#include <imgui.h>

#include <cstdio>

#include "host/host_services.h"
#include "frontend/sim_gui.h"
#include "frontend/sim_speed.h"

namespace SIM::GUI {
// Window slots.
enum {
  kWinVideo, kWinSound, kWinControls, kWinDisplay, kWinDebug, kWinConfig, kWinInput,
  kWinNet, kWinDemo, kWinApp, kWinSpeed, kWinCount
};
struct WinSlot {
  u8 open;
  i32 order;
  float x, y, w, h;
};
extern WinSlot sWins[kWinCount];
extern i32 sWinOrder;
void OpenWin(int slot);

extern float sUiScale;
extern float sBarH;
extern i32 sBarReserve;
extern u8 sBarVisible, sBarMouse, sBarLatch;
extern u32 sBarDwell;
extern i32 *sCap;
extern bool sCapJoy;
extern u8 sPauseGameLogic;
extern void (*sLauncher)(float);
extern bool sApiOpen, sGamesAsk;
extern int sApiAsk;

// The rectangles tests look for, by name.
enum { kRectQr, kRectQres, kRectJoy, kRectMgame, kRectMview, kRectMvideo, kRectVmet, kRectVfsmb, kRectMdebug = 13, kRectCount };
extern float sItemRect[kRectCount][4];
// The menu bar's width at 100 %, measured on the last frame that drew it.
extern float sBarNatural;
// Whether the menus offer this interface size: the bar at that size fits the
// window the program opens for its default settings on this display, so no
// size pushes a menu off it.
bool UiScaleOffered(int percent);
void StoreItemRect(int which);
extern float sSideRect[4];
extern int sSideMetrics, sSideController, sJoyClicks;
extern float sSideH, sMetricsContentH;
extern bool sPerfOpenLast;

// The capture of one binding (keyboard or controller); null cancels.
void StartCapture(i32 *binding, bool joy);

// Form functions.
bool BeginSettings(int slot, const char *title, float width);
bool BeginForm(const char *id);
void FormRow(const char *label, const char *tip);
bool ComboIndex(const char *id, int *index, const char *const *names, int count);
int MenuPick(const char *label, const char *const *names, int count, int current);
bool AppButton(const char *label, int slot, void (*start)());

// Windows.
void VideoWindow();
void SpeedWindow();
void AudioWindow();
void ControlsWindow();
void DisplayWindow();
void DebugWindow();
// The 28 binding values back to the defaults, nothing else.
void ResetBindings();
void AppConfigInit();
void AppConfigMain(bool *open);
void AppPadInit();
void AppPadMain(bool *open);
void AppNetInit();
void AppNetMain(bool *open);
void main_helper(bool *open);
void FileDialogDraw();

// Shared choice tables and rows.
extern const char *const RendererNames[3];
extern const char *const AntialiasNames[5];
extern const char *const Renderer3DNames[2];
extern const char *const Filter2dNames[3];
extern const char *const SmoothNames[3];
extern const char *const DotNames[2];
extern const char *const LineNames[2];
extern const char *const EdgeNames[2];
extern const char *const FogNames[2];
extern const char *const ColorNames[2];
extern const char *const SoundQualityNames[2];
extern const char *const LayoutNames[3];
extern const char *const DisplayCapNames[4];
extern const char *const MetricsNames[3];
extern const char *const RefreshNames[3];
extern const char *const PeriodNames[4];
extern const char *const FsBarNames[2];
extern const int UiScales[7];
struct SpeedRow {
  const char *label, *id, *tip;
  const char *const *names;
  int count;
  int (*get)();
  void (*put)(int);
};
extern const SpeedRow kSpeedRows[8];
// The index of the Antialiasing setting as the menu shows it.
int AntialiasIndex(int stored);
int AntialiasStore(int index);
int MetricsIndex();
void SetMetrics(int index);

// Metrics and stage figures the panels read.
struct Snap {
  float fps, avg, worst, game, draw;
  float pMin, pAvg, pMax, pLow;
  u64 pFrames;
  float top;
  i32 shrink;
  i32 periodIndex;
};
extern Snap sSnap;
void SideMetrics(float x, float y, float w, float h);
void PerfRefreshClose();
void PerfBreakdown();
extern bool sPerfShown;
extern bool sLogOn;
extern char sLogMsg[200];
extern char sGpuNote[160];

// The window's SDL handles.
extern SDL_Window *sWindow;
extern bool sHasContext;

// The live configuration record.
inline SIM_Config &Cfg() { return *SIM_GetConfigPtr(); }
inline void MarkDirty() { sDirty = 1; }
// "%s" text drawn greyed, never read as a format.
inline void Grey(const char *text) { ImGui::TextDisabled("%s", text); }
// The touch overlay's box as last drawn (lines 0: none drawn).
struct OverlayBox {
  float x, y, w, h;
  int lines;
  u32 colour;
};
extern OverlayBox sOverlayLast;
// True in touch mode (no bar, no windows).
bool TouchMode();
// "vcore", "gpu", or "starting" before a renderer runs.
const char *RendererInUse();
// The picture at factor f in the current layout.
void PictureAt(int f, int *w, int *h);
// Frame skipping as the panels show it: "auto", "off" or the number.
const char *SkipText(char *buffer, size_t size);
}  // namespace SIM::GUI
