// The interface of one frame: the menu bar, the launcher's turn, the
// windows, the recording badge, the three dialogs, the interface log and the
// settings file written once the mouse lets go.
#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/sim_frontend.h"
#include "frontend/later.h"
#include "speed.h"
#include "ui/restart.h"
#include "ui/ui.h"
#include "base/options.h"

namespace SIM::GUI {
// Draws the interface for one frame and turns clicks into changes of the shared settings. Main
// drives it: the menus read Cfg() afresh, write the field that changed and mark the settings
// dirty, and the end of Main writes the file. Small index functions translate between stored
// values and menu rows where the two differ. Restart and Games do nothing at the click; they raise
// flags that Dialogs turns into popups later in the same call of Main.
const char *const RendererNames[3] = {"auto (the GPU when there is one, else vcore)", "vcore (the VQH video core on the CPU)",
                                      "gpu (OpenGL)"};
const char *const AntialiasNames[5] = {"off", "4 samples per pixel", "SMAA", "smooth edges", "4 samples (lite)"};
// PickInto stores the row number itself for tables like this one, so reordering the names would
// change what already saved settings mean.
const char *const Renderer3DNames[2] = {"Exact (the VQH)", "Fast (slightly off)"};
const char *const Filter2dNames[3] = {"Off", "Scale2x", "MMPX"};
const char *const SmoothNames[3] = {"Off (the VQH look)", "Bilinear", "Mipmaps"};
const char *const DotNames[2] = {"block (N x N, the VQH look)", "fine (one N x pixel)"};
const char *const LineNames[2] = {"wide (N pixels)", "thin (one N x pixel)"};
const char *const EdgeNames[2] = {"VQH (N pixels wide)", "fine (one N x pixel)"};
const char *const FogNames[2] = {"VQH", "Smooth"};
const char *const ColorNames[2] = {"VQH", "Full"};
const char *const SoundQualityNames[2] = {"VQH (exact)", "Enhanced"};
const char *const LayoutNames[3] = {"Vertical", "Horizontal", "Large screen"};
const char *const DisplayCapNames[4] = {"60 per second", "120 per second", "Monitor's refresh rate", "Unlimited (Tab)"};
const char *const MetricsNames[3] = {"Off", "Compact", "Detailed"};
const char *const RefreshNames[3] = {"0.25 s", "0.5 s", "1 s"};
const char *const PeriodNames[4] = {"15 s", "30 s", "60 s", "120 s"};
const char *const FsBarNames[2] = {"Auto-hide", "Always visible"};
// Percentages, with 0 for Auto. The setting holds the value from this table, not its row.
const int UiScales[7] = {0, 100, 125, 150, 175, 200, 250};

namespace {
const char *const kFFNames[4] = {"2x", "3x", "4x", "Max (as fast as possible)"};
const char *const kBattleNames[4] = {"Off", "2x", "3x", "4x"};
const char *const kTextNames[4] = {"Game", "Faster", "Fastest", "Instant"};
const char *const kMoveNames[3] = {"Normal", "2x", "4x"};
const char *const kFadeNames[4] = {"Normal", "2x", "4x", "Instant"};
const char *const kSaveNames[3] = {"Off", "2x", "4x"};

// The stored speed is the multiplier: 2, 3 and 4 give rows 0 to 2, and 5 or more gives Max.
// Anything below 2 shows as 2x.
int FFIndex() {
  const int v = Cfg().FastForwardSpeed;
  return v < 2 ? 0 : v >= 6 ? 3 : v - 2;
}
// Off is stored as 1, though 0 also reads as Off; 2 to 4 give rows 1 to 3, and larger values show
// as 4x.
int BattleSpeedIndex() {
  const int v = Cfg().BattleSpeed;
  return v == 0 ? 0 : v <= 4 ? v - 1 : 3;
}
void SetBattleSpeed(int i) {
  // Comparing rows rather than raw values means that picking the row already shown leaves an
  // unusual stored value, such as 0, untouched and causes no save.
  if (i != BattleSpeedIndex()) Cfg().BattleSpeed = (u8)(i + 1), MarkDirty();
}
// A stored value outside the four rows reads as Game, so the names table is not indexed past its
// end.
int TextSpeedIndex() { return Cfg().TextSpeed > 3 ? 0 : Cfg().TextSpeed; }
void SetTextSpeed(int i) {
  if (i != TextSpeedIndex()) Cfg().TextSpeed = (u8)i, MarkDirty();
}
int FadeSpeedIndex() { return Cfg().FadeSpeed > 3 ? 0 : Cfg().FadeSpeed; }
void SetFadeSpeed(int i) {
  if (i != FadeSpeedIndex()) Cfg().FadeSpeed = (u8)i, MarkDirty();
}
// Turns a multiplier into one of three rows: 0 and 1 are Normal, 2 and 3 are 2x, 4 and above are
// 4x.
int MultIndex(u8 v) { return v > 3 ? 2 : v >= 2 ? 1 : 0; }
// The reverse of MultIndex, storing 1, 2 or 4. A stored 3 already shows as 2x, so picking 2x again
// keeps the 3.
void PutMult(u8 &field, int i) {
  if (i == MultIndex(field)) return;
  field = (u8)(i == 2 ? 4 : i == 1 ? 2 : 1);
  MarkDirty();
}
// kSpeedRows holds plain function pointers, so each field that shares the multiplier helpers needs
// its own getter and setter pair.
int GetWalk() { return MultIndex(Cfg().WalkSpeed); }
void PutWalk(int i) { PutMult(Cfg().WalkSpeed, i); }
int GetRun() { return MultIndex(Cfg().RunSpeed); }
void PutRun(int i) { PutMult(Cfg().RunSpeed, i); }
int GetSurf() { return MultIndex(Cfg().SurfSpeed); }
void PutSurf(int i) { PutMult(Cfg().SurfSpeed, i); }
int GetSave() { return MultIndex(Cfg().SaveSpeed); }
void PutSave(int i) { PutMult(Cfg().SaveSpeed, i); }

const char kMoveTip[] =
    "how fast the player moves, only the player: NPCs, scripts and the bike keep the game's speed. Normal = the game's. "
    "Applies at once";
}  // namespace

// Each row joins its texts to a getter and setter that work in row numbers, not stored values.
// SpeedMenu walks exactly 8 rows and treats row 0 as fast forward, so keep that row first and
// change the loop along with the size.
const SpeedRow kSpeedRows[8] = {
    {"Fast-forward speed", "##sff",
     "how fast the game runs while fast forward is on (Space: tap to switch on and off, hold to fast-forward while "
     "held). 2x-4x run the game at that speed and show the usual frame rate; Max runs as fast as the computer can. "
     "Normal play is always 1x. Sound effects and cries follow the speed, the music keeps its tempo (Music at normal "
     "speed). No effect at Unlimited (Tab)",
     kFFNames, 4, FFIndex, SetFF},
    {"Battle speed", "##sbat",
     "how fast battles run, from the battle's start to its end (the field before and after keeps its speed). Off = "
     "the normal speed. The music keeps its tempo (Music at normal speed); sound effects and cries follow the speed. "
     "Fast forward, when faster, still wins",
     kBattleNames, 4, BattleSpeedIndex, SetBattleSpeed},
    {"Text speed", "##stxt",
     "how fast text prints. Game = the speed chosen in the game's Options; Faster = 4 letters a frame, Fastest = 8, "
     "Instant = a whole box at once. Messages still wait for a press to go on",
     kTextNames, 4, TextSpeedIndex, SetTextSpeed},
    {"Walk speed", "##swalk", kMoveTip, kMoveNames, 3, GetWalk, PutWalk},
    {"Run speed", "##srun", kMoveTip, kMoveNames, 3, GetRun, PutRun},
    {"Surf speed", "##ssurf", kMoveTip, kMoveNames, 3, GetSurf, PutSurf},
    {"Transitions", "##sfade",
     "how fast the screen fades: map changes, doors and warps, and menus and screens opening and closing. Normal = "
     "the game's speed; the walk through a door and the map's loading keep theirs",
     kFadeNames, 4, FadeSpeedIndex, SetFadeSpeed},
    {"Saving", "##ssave",
     "how fast saving runs: the field menu's Save from your Yes to the end (the saving message, its wait and the "
     "save's sound), and the write of any other save. Off = the normal speed. The music keeps its tempo. Fast "
     "forward, when faster, still wins",
     kSaveNames, 3, GetSave, PutSave},
};

// Rows and stored values are offset: 2, 3, 4 and 5 are rows 1 to 4, 0 and 1 are off, and anything
// above 5 shows as row 1. SMAA, for example, is row 2, is stored as 3 and reads back as row 2.
int AntialiasIndex(int v) { return v == 5 ? 4 : v >= 2 && v <= 4 ? v - 1 : v > 5 ? 1 : 0; }
int AntialiasStore(int i) { return i >= 1 && i <= 4 ? i + 1 : 1; }
// Two fields make the three rows: ShowMetrics separates Off from the rest, OverlayDetail separates
// Compact from Detailed.
int MetricsIndex() {
  const SIM_Config &c = Cfg();
  return !c.ShowMetrics ? 0 : c.OverlayDetail ? 2 : 1;
}
void SetMetrics(int i) {
  SIM_Config &c = Cfg();
  c.ShowMetrics = i != 0;
  // Off leaves OverlayDetail alone, so the last level of detail stays in the settings.
  if (i != 0) c.OverlayDetail = i == 2;
  MarkDirty();
}

namespace {
// sResetAsk carries the request from the Game menu to Dialogs, because ImGui ties a popup to the
// id stack where OpenPopup is called and inside the menu it would not match. sSaveFirstAsked
// serves both leaving dialogs and is cleared whenever either one opens.
bool sResetAsk, sSaveFirstAsked;


// A negative i means that no row was picked, so the result of MenuPick can be passed straight in.
void PickInto(u8 &field, int i) {
  if (i >= 0 && i != field) field = (u8)i, MarkDirty();
}

// A sub-menu that is greyed while the picture is drawn at 1x.
bool BeginHighRes(const char *label) {
  // On false nothing is left open, so EndHighRes belongs only after a true return.
  if (!ImGui::BeginMenu(label)) return false;
  if (SIM_RenderScale() < 2) {
    Grey("Only at 2x and above (Resolution is 1x now)");
    ImGui::Separator();
  }
  ImGui::BeginDisabled(SIM_RenderScale() < 2);
  return true;
}
void EndHighRes() {
  ImGui::EndDisabled();
  ImGui::EndMenu();
}
void PickItems(u8 &field, const char *const *names, int n) {
  for (int i = 0; i < n; i++)
    if (ImGui::MenuItem(names[i], nullptr, field == i)) PickInto(field, i);
}


void SpeedMenu() {
  if (!ImGui::BeginMenu("Speed")) return;
  SIM_Config &c = Cfg();
  if (ImGui::MenuItem("Speed settings...")) OpenWin(kWinSpeed);
  ImGui::Separator();
  if (ImGui::MenuItem("Fast forward", "Space", SIM_FFOn() != 0)) SIM_FFSet(!SIM_FFOn());
  for (int r = 0; r < 8; r++) {
    const SpeedRow &row = kSpeedRows[r];
    // FrameRate 3 is the Unlimited row of the frame rate menu, where the fast-forward speed has no
    // effect.
    ImGui::BeginDisabled(r == 0 && c.FrameRate == 3);
    const int i = MenuPick(row.label, row.names, row.count, row.get());
    ImGui::EndDisabled();
    if (i >= 0) row.put(i);
  }
  if (ImGui::MenuItem("Music at normal speed", nullptr, c.MusicNormalSpeed != 0))
    c.MusicNormalSpeed = !c.MusicNormalSpeed, MarkDirty();
  ImGui::EndMenu();
}

void RenderingMenu() {
  const bool open = ImGui::BeginMenu("Rendering");
  // Stands before the early return so that the rectangle is stored whether the menu is open or
  // closed.
  StoreItemRect(kRectMvideo);
  if (!open) return;
  SIM_Config &c = Cfg();
  if (ImGui::MenuItem("Rendering settings...")) OpenWin(kWinVideo);
  ImGui::Separator();
  PickInto(c.Renderer, MenuPick("Renderer", RendererNames, 3, c.Renderer));
  if (ImGui::BeginMenu("Resolution")) {
    for (int f = 1; f <= 8; f++) {
      int w, h;
      PictureAt(f, &w, &h);
      char label[48];
      std::snprintf(label, sizeof label, "%dx (%dx%d)", f, w, h);
      if (ImGui::MenuItem(label, nullptr, c.Resolution == f)) PickInto(c.Resolution, f);
    }
    ImGui::Separator();
    Grey(SIM_RendererStatus());
    ImGui::EndMenu();
  }
  const int aa = MenuPick("Antialiasing", AntialiasNames, 5, AntialiasIndex(c.Antialiasing));
  // The test must come before the conversion: AntialiasStore turns -1 into 1, so without it every
  // frame with no pick would switch antialiasing off.
  if (aa >= 0) PickInto(c.Antialiasing, AntialiasStore(aa));
  PickInto(c.Renderer3D, MenuPick("3D renderer", Renderer3DNames, 2, c.Renderer3D));
  if (BeginHighRes("2D filter")) {
    PickItems(c.Filter2D, Filter2dNames, 3);
    EndHighRes();
  }
  if (BeginHighRes("Texture smoothing")) {
    PickItems(c.TextureSmoothing, SmoothNames, 3);
    EndHighRes();
  }
  if (BeginHighRes("Advanced")) {
    PickInto(c.Dot, MenuPick("Dots", DotNames, 2, c.Dot));
    PickInto(c.Line, MenuPick("Lines", LineNames, 2, c.Line));
    PickInto(c.Edge, MenuPick("Edge marking", EdgeNames, 2, c.Edge));
    PickInto(c.Fog, MenuPick("Fog", FogNames, 2, c.Fog));
    PickInto(c.Color, MenuPick("Colour", ColorNames, 2, c.Color));
    EndHighRes();
  }
  ImGui::Separator();
  if (ImGui::MenuItem("Smooth motion", nullptr, c.SmoothMotion != 0, c.FrameRate != 3))
    c.SmoothMotion = !c.SmoothMotion, MarkDirty();
  // Any nonzero value counts as on; switching on from here stores 4.
  if (ImGui::MenuItem("Skip frames when slow", nullptr, c.FrameSkip != 0)) SetFrameSkip(c.FrameSkip ? 0 : 4);
  ImGui::EndMenu();
}

void SoundMenu() {
  if (!ImGui::BeginMenu("Sound")) return;
  SIM_Config &c = Cfg();
  if (ImGui::MenuItem("Sound settings...")) OpenWin(kWinSound);
  ImGui::Separator();
  // Converts the stored 0 to 127 into a rounded percentage. The two roundings agree: 64 gives
  // (6400 + 63) / 127 = 50, and 50 goes back as (6350 + 50) / 100 = 64.
  int p = (c.MasterVolume * 100 + 63) / 127;
  ImGui::SetNextItemWidth(160 * sUiScale);
  if (ImGui::SliderInt("Volume", &p, 0, 100, "%d%%")) {
    // ImGui lets a value typed into a slider pass its limits. Clamping keeps the stored volume
    // within 127, which is what 100 gives.
    p = p < 0 ? 0 : p > 100 ? 100 : p;
    simfe::CfgStore(c.MasterVolume, (p * 127 + 50) / 100);  // the audio device's thread reads it
    MarkDirty();
  }
  PickInto(c.SoundQuality, MenuPick("Sound quality", SoundQualityNames, 2, c.SoundQuality));
  if (ImGui::BeginMenu("Sound engine")) {
    if (ImGui::MenuItem("acore (the port's VQH sound core)", nullptr, c.Sound == 1)) PickInto(c.Sound, 1);
    // Every stored value except 1 is shown as this engine; picking it while 1 is stored writes 0.
    if (ImGui::MenuItem("libqvt (libqvt's sound driver)", nullptr, c.Sound != 1)) PickInto(c.Sound, 0);
    Grey("takes effect at the next start");
    ImGui::EndMenu();
  }
  ImGui::EndMenu();
}

void ControlsMenu() {
  if (!ImGui::BeginMenu("Controls")) return;
  SIM_Config &c = Cfg();
  if (ImGui::MenuItem("Keys and gamepad...")) OpenWin(kWinControls);
  if (ImGui::MenuItem("Controller panel", "F1", c.ShowInputPanel != 0)) c.ShowInputPanel = !c.ShowInputPanel, MarkDirty();
  ImGui::EndMenu();
}

void DisplayMenu() {
  const bool open = ImGui::BeginMenu("Display and metrics");
  StoreItemRect(kRectMview);
  if (!open) return;
  SIM_Config &c = Cfg();
  if (ImGui::MenuItem("Display settings...")) OpenWin(kWinDisplay);
  ImGui::Separator();
  const int lay = MenuPick("Screen layout", LayoutNames, 3, (int)c.ScreenLayout);
  // ScreenLayout is a u32, so PickInto, which takes a u8 reference, cannot store it.
  if (lay >= 0 && (u32)lay != c.ScreenLayout) c.ScreenLayout = (u32)lay, MarkDirty();
  if (ImGui::MenuItem("Swap screens", nullptr, c.SwapScreens != 0)) c.SwapScreens = !c.SwapScreens, MarkDirty();
  if (ImGui::MenuItem("Integer scale", nullptr, c.IntegerScale != 0)) c.IntegerScale = !c.IntegerScale, MarkDirty();
  if (ImGui::MenuItem("Fullscreen", "F11", c.FullScreen != 0)) {
    c.FullScreen = !c.FullScreen;
    // The window changes at once; with no window only the setting is flipped.
    if (sWindow) SDL_SetWindowFullscreen(sWindow, c.FullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    MarkDirty();
  }
  // Stored rates above 3 have no row and show as the first one.
  const int cap = MenuPick("Frame rate", DisplayCapNames, 4, c.FrameRate <= 3 ? c.FrameRate : 0);
  if (cap >= 0) SetDisplayCap(cap);
  ImGui::Separator();
  const int m = MenuPick("Metrics", MetricsNames, 3, MetricsIndex());
  if (m >= 0) SetMetrics(m);
  PickInto(c.MetricsRefresh, MenuPick("Metrics refresh", RefreshNames, 3, c.MetricsRefresh));
  PickInto(c.GraphPeriod, MenuPick("Frame time graph", PeriodNames, 4, c.GraphPeriod));
  ImGui::Separator();
  PickInto(c.FullscreenMenuBar, MenuPick("Menu bar in fullscreen", FsBarNames, 2, c.FullscreenMenuBar));
  if (ImGui::BeginMenu("UI size")) {
    for (int i = 0; i < 7; i++) {
      // A size that is not offered is still listed while it is the current setting, so that the
      // tick has a row to stand on.
      if (!UiScaleOffered(UiScales[i]) && c.UiScale != UiScales[i]) continue;
      char label[16];
      if (i == 0) std::snprintf(label, sizeof label, "Auto");
      else std::snprintf(label, sizeof label, "%d%%", UiScales[i]);
      if (ImGui::MenuItem(label, nullptr, c.UiScale == UiScales[i])) SetUiScale(UiScales[i]);
    }
    ImGui::EndMenu();
  }
  ImGui::EndMenu();
}

void GameMenu() {
  const bool open = ImGui::BeginMenu("Game");
  StoreItemRect(kRectMgame);
  if (!open) return;
  // While the launcher is up there is no running game to pause, restart or leave, so only Quit
  // remains.
  if (!sLauncher) {
    bool p = sPauseGameLogic != 0;
    if (ImGui::MenuItem("Pause", nullptr, p)) sPauseGameLogic = !p;
    if (ImGui::MenuItem("Restart to title...")) sResetAsk = true;
    // A game started by its folder may have no library to leave for.
    const char *noLibrary = QzOptionText("QZPORT_NO_LIBRARY");
    // The option's text is both switch and explanation: when it is not empty, the item is greyed
    // and the text becomes its tooltip.
    if (noLibrary && *noLibrary) {
      ImGui::MenuItem("Games...", nullptr, false, false);
      if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", noLibrary);
    } else if (ImGui::MenuItem("Games...")) {
      sGamesAsk = true;
    }
    ImGui::Separator();
  }
  if (ImGui::MenuItem("Quit")) {
    // The save at the end of Main waits for the mouse button to be released, so Quit writes the
    // settings itself before leaving.
    SIM_Config_SaveConfigFile(&Cfg());
    SIM_Quit(0);
  }
  ImGui::EndMenu();
}

void DebugMenu() {
  const bool open = ImGui::BeginMenu("Debug");
  StoreItemRect(kRectMdebug);
  if (!open) return;
  if (ImGui::MenuItem("Debug tools...")) OpenWin(kWinDebug);
  // Greyed while a log is running, so a second recording cannot be started from here.
  if (ImGui::MenuItem(sLogOn ? "Save performance log (recording...)" : "Save performance log", nullptr, false, !sLogOn))
    PerfLogStart();
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip("records %g s of per-frame stage times (CPU, and GPU where GL has timer queries) and writes "
                      "perf_log.txt next to save.bin, with the GL renderer and the video settings",
                      5.0);
  if (sLogMsg[0]) Grey(sLogMsg);
  ImGui::EndMenu();
}

void MenuBar() {
  if (!ImGui::BeginMainMenuBar()) return;
  if (!sLauncher) SpeedMenu();
  RenderingMenu();
  SoundMenu();
  ControlsMenu();
  DisplayMenu();
  GameMenu();
  DebugMenu();
  // Debug is the last menu, so its rectangle tells how far the row of menus reaches. Dividing by
  // the scale gives a width that holds for any UI size: 900 at scale 1.5 becomes 600.
  if (sItemRect[kRectMdebug][2] > 0 && sUiScale > 0) sBarNatural = sItemRect[kRectMdebug][2] / sUiScale;
  char status[96];
  std::snprintf(status, sizeof status, "%s%s %dx", sLogOn ? "recording perf log   " : "", RendererInUse(), SIM_RenderScale());
  // The text is measured first because it is placed back from the bar's right edge, and its length
  // changes with the renderer and the recording note.
  const float x = ImGui::GetWindowWidth() - ImGui::CalcTextSize(status).x - ImGui::GetStyle().ItemSpacing.x - 12 * sUiScale;
  ImGui::SetCursorPosX(x);
  Grey(status);
  ImGui::EndMainMenuBar();
}

// Zero means nothing to show, -1 and -2 have texts of their own, a positive count is printed, and
// any other negative value gives a bare REC.
void RecordingBadge() {
  const int left = qzport_diagrec_left();
  if (left == 0) return;
  char text[32];
  if (left == -1) std::snprintf(text, sizeof text, "REC ...");
  else if (left == -2) std::snprintf(text, sizeof text, "saving");
  else if (left > 0) std::snprintf(text, sizeof text, "REC %d", left);
  else std::snprintf(text, sizeof text, "REC");
  // Every length below is multiplied by this, so the badge keeps one size whatever sUiScale is.
  const float u = 1;
  ImFont *font = ImGui::GetFont();
  const ImVec2 t = font->CalcTextSizeA(12 * u, FLT_MAX, 0, text);
  const ImGuiViewport *vp = ImGui::GetMainViewport();
  const float w = t.x + 20 * u, h = t.y + 8 * u;
  const float x0 = vp->Pos.x + (vp->Size.x - w) / 2, y0 = sBarReserve + 4 * u;
  ImDrawList *dl = ImGui::GetForegroundDrawList();
  dl->AddRectFilled(ImVec2(x0, y0), ImVec2(x0 + w, y0 + h), 0x96000000u, 4 * u);
  // With ImGui's default packing the top byte is alpha, followed by blue, green and red, so this
  // is an opaque red.
  dl->AddCircleFilled(ImVec2(x0 + 8 * u, y0 + h / 2), 4 * u, 0xFF323CFFu);
  dl->AddText(font, 12 * u, ImVec2(x0 + 16 * u, y0 + 4 * u), 0xF0FFFFFFu, text);
}

// The pivot of 0.5 puts the window's middle on the given point, and half the bar's height moves
// that point to the centre of the area below the bar. It applies to the next window begun, so call
// it directly before BeginPopupModal.
void CentreNext() {
  const ImGuiViewport *vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f + sBarH * 0.5f),
                          ImGuiCond_Always, ImVec2(0.5f, 0.5f));
}
const ImGuiWindowFlags kDialog = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove;
// The false turns key repeat off, so holding Escape counts as one press.
bool EscapePressed() { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false); }

// The "save first" part of the leaving dialogs; true while a save runs.
bool SaveFirstButton(int kind) {
  const int s = qzport_save_first_state();
  // The save state is looked at only after this dialog has asked for a save, so a result left by
  // an earlier one is not shown. State 2 closes the popup, 1 and 4 show the wait, and 3 reports
  // the failure and offers the button again.
  if (sSaveFirstAsked) {
    if (s == 2) {
      sSaveFirstAsked = false;
      ImGui::CloseCurrentPopup();
      return false;
    }
    if (s == 1 || s == 4) {
      ImGui::TextUnformatted("Saving...");
      return true;
    }
    if (s == 3) ImGui::TextUnformatted("The game couldn't save here. Nothing was left.");
  }
  const bool can = qzport_save_first_possible() != 0;
  // After a failed save the message above already explains it, so this hint is left out.
  if (!can && !(sSaveFirstAsked && s == 3)) Grey("Save first: the game can't save here right now.");
  ImGui::BeginDisabled(!can);
  if (ImGui::Button("Save first", ImVec2(120 * sUiScale, 0)) && qzport_save_first(kind)) sSaveFirstAsked = true;
  ImGui::EndDisabled();
  // Keeps the caller's own button, drawn next, on the same row as this one.
  ImGui::SameLine();
  return false;
}

void CancelButton() {
  // In state 4 neither the button nor Escape can cancel; in state 1, although the save is already
  // running, both still can.
  if (sSaveFirstAsked && qzport_save_first_state() == 4) return;
  if (ImGui::Button("Cancel") || EscapePressed()) {
    qzport_save_first_cancel();
    ImGui::CloseCurrentPopup();
  }
}

void Dialogs() {
  if (sApiOpen) {
    // Lowered at once so that the popup is opened a single time, not again in every frame.
    sApiOpen = false;
    ImGui::OpenPopup("Graphics API");
  }
  CentreNext();
  if (ImGui::BeginPopupModal("Graphics API", nullptr, kDialog)) {
    ImGui::Text("%s takes effect when the program starts again.", sApiAsk == 1 ? "Metal" : "OpenGL");
    ImGui::TextUnformatted("Restarting resets the game: whatever was not saved in the game is lost.");
    if (ImGui::Button("Restart now", ImVec2(120 * sUiScale, 0))) RestartNow();
    ImGui::SameLine();
    if (ImGui::Button("Later", ImVec2(120 * sUiScale, 0)) || EscapePressed()) {
      sApiAsk = -1;
      ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
  }
  if (sResetAsk) {
    sResetAsk = sSaveFirstAsked = false;
    ImGui::OpenPopup("Restart to title");
  }
  CentreNext();
  if (ImGui::BeginPopupModal("Restart to title", nullptr, kDialog)) {
    ImGui::TextUnformatted("Restart to the title screen?");
    ImGui::TextUnformatted("Unsaved progress is lost.");
    // The order of the two tests matters: while a save runs SaveFirstButton returns true, and the
    // Restart button is then not even drawn.
    if (!SaveFirstButton(0) && ImGui::Button("Restart", ImVec2(120 * sUiScale, 0))) {
      ImGui::CloseCurrentPopup();
      PORT_SetLauncherWanted(0);
      qzport_press_restart();
    }
    ImGui::SameLine();
    CancelButton();
    ImGui::EndPopup();
  }
  // A request made while the launcher is up stays pending until the launcher is gone.
  if (sGamesAsk && !sLauncher) {
    sGamesAsk = sSaveFirstAsked = false;
    const char *noLibrary = QzOptionText("QZPORT_NO_LIBRARY");
    // The library is checked again here because the flag may have been raised without passing
    // through the greyed menu item; the reason then goes to stderr and no dialog opens.
    if (noLibrary && *noLibrary) std::fprintf(stderr, "qzport: games: %s\n", noLibrary);
    else ImGui::OpenPopup("Games");
  }
  CentreNext();
  if (ImGui::BeginPopupModal("Games", nullptr, kDialog)) {
    ImGui::TextUnformatted("Leave the game for the Games window?");
    ImGui::TextUnformatted("Unsaved progress is lost.");
    if (!SaveFirstButton(1) && ImGui::Button("Leave")) {
      ImGui::CloseCurrentPopup();
      qzport_press_games();
    }
    ImGui::SameLine();
    CancelButton();
    ImGui::EndPopup();
  }
}

void UiLog() {
  // Opened for appending on the first call and kept for the whole run. With no path, or one that
  // cannot be opened, every later call returns at once.
  static FILE *f = [] {
    const char *p = QzOptionText("QZPORT_UILOG");
    return p && *p ? std::fopen(p, "a") : nullptr;
  }();
  if (!f) return;
  static std::string last;
  int mx = 0, my = 0, ww = 0, wh = 0, wx = 0, wy = 0, dw = 0, dh = 0;
  const Uint32 b = SDL_GetMouseState(&mx, &my);
  Uint32 flags = 0;
  // Without a window the sizes, position and flags are logged as zeros.
  if (sWindow) {
    SDL_GetWindowSize(sWindow, &ww, &wh);
    SDL_GetWindowPosition(sWindow, &wx, &wy);
    SDL_GL_GetDrawableSize(sWindow, &dw, &dh);
    flags = SDL_GetWindowFlags(sWindow);
  }
  const ImGuiIO &io = ImGui::GetIO();
  const ImGuiContext &g = *ImGui::GetCurrentContext();
  char line[512];
  std::snprintf(line, sizeof line,
                "sdl %d %d b%u imgui %.0f %.0f down%d disp %.0f %.0f fbs %.2f win %d %d at %d %d draw %d %d fl %x hov %s "
                "id %x want %d popup %d active %x",
                mx, my, b, io.MousePos.x, io.MousePos.y, io.MouseDown[0] ? 1 : 0, io.DisplaySize.x, io.DisplaySize.y,
                io.DisplayFramebufferScale.x, ww, wh, wx, wy, dw, dh, flags & 0x1601u,
                g.HoveredWindow ? g.HoveredWindow->Name : "-", g.HoveredId, io.WantCaptureMouse ? 1 : 0,
                ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId) ? 1 : 0, g.ActiveId);
  // Only changes are written. The time is added after this test, since with it inside the line no
  // two lines would match.
  if (last == line) return;
  last = line;
  std::fprintf(f, "%u %s\n", SDL_GetTicks(), line);
  // Flushed line by line, so what was logged is already handed to the system if the program dies.
  std::fflush(f);
}
}  // namespace

void Main() {
  // Runs before anything is drawn because CentreNext places the dialogs by sBarH. Differences of
  // up to half a pixel are ignored.
  if (std::fabs(ImGui::GetFrameHeight() - sBarH) > 0.5f) sBarH = ImGui::GetFrameHeight();
  // Touch mode replaces the menu bar, the launcher and the windows; the badge, the dialogs, the
  // log and the save below run in both modes.
  if (TouchMode()) {
    SimTouch_Draw();
    TouchOverlay();
  } else {
    if (sBarVisible) MenuBar();
    if (sLauncher) sLauncher((float)sBarReserve);
    VideoWindow();
    SpeedWindow();
    AudioWindow();
    ControlsWindow();
    DisplayWindow();
    DebugWindow();
    bool open;
    const struct {
      int slot;
      void (*draw)(bool *);
    } kTools[] = {{kWinConfig, AppConfigMain}, {kWinInput, AppPadMain}, {kWinNet, AppNetMain}};
    for (const auto &t : kTools)
      if (sWins[t.slot].open) {
        // Only open windows get here, so the flag starts true, and whatever the tool leaves in it
        // becomes the slot's new state.
        open = true;
        t.draw(&open);
        sWins[t.slot].open = open;
      }
    if (sWins[kWinDemo].open) {
      open = true;
      ImGui::ShowDemoWindow(&open);
      sWins[kWinDemo].open = open;
    }
    if (sWins[kWinApp].open) {
      open = true;
      main_helper(&open);
      sWins[kWinApp].open = open;
    }
  }
  RecordingBadge();
  Dialogs();
  if (const char *halt = HaltLine()) DrawStatus(halt);
  UiLog();
  // Waiting for the button to come up turns a drag into one write: moving the volume from 20 to 80
  // marks the settings dirty at each step but saves them once, at the end. A set sCap holds the
  // write back too.
  if (sDirty && !ImGui::GetIO().MouseDown[0] && !sCap) {
    ClearDirty();
    SIM_Config_SaveConfigFile(&Cfg());
  }
}
}  // namespace SIM::GUI
