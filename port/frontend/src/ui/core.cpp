// The layer around Dear ImGui: context and style, the UI scale, event
// routing with the binding capture, the bar's visibility, the window
// registry, the form functions and the status badge.
#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/imgui_backends.h"
#include "frontend/sim_frontend.h"
#include "frontend.h"
#include "frontend/later.h"
#include "ui/bar.h"
#include "ui/ui.h"
#include "base/options.h"

// The interface font, compiled into the program.
extern "C" const unsigned char qz_ui_font[];
// The byte just past the font: LoadFont takes the distance between the two symbols as its size, so
// they must bracket one contiguous block.
extern "C" const unsigned char qz_ui_font_end[];

namespace SIM::GUI {
WinSlot sWins[kWinCount];
// Last order number given out. OpenWin and a newly focused window take the next one, so the
// highest order among open windows is the front one.
i32 sWinOrder;
float sUiScale = 1.0f;
float sBarH;
// Whole pixels kept free above the picture. Zero while the bar hides itself, since it then lies
// over the picture.
i32 sBarReserve;
// The outcome of BarDecide, then its two reasons: revealed by the pointer at the top edge, and
// latched by an Alt tap or Toggle.
u8 sBarVisible, sBarMouse, sBarLatch;
// Tick at which the pointer came to rest on the top edge, or 0 when no wait is running.
u32 sBarDwell;
// Where the captured binding will be written; null means no capture is running. The target must
// outlive the capture.
i32 *sCap;
bool sCapJoy;
u8 sPauseGameLogic;
void (*sLauncher)(float);
bool sApiOpen, sGamesAsk;
int sApiAsk;
float sItemRect[kRectCount][4];
float sSideRect[4];
int sSideMetrics, sSideController, sJoyClicks;
float sSideH, sMetricsContentH;
bool sPerfOpenLast;
SDL_Window *sWindow;
bool sHasContext;

namespace {
ImGuiContext *sImguiContext;
SDL_GLContext sContext;
bool sBackends;
ImGuiStyle sBaseStyle;
// Tells an Alt tap from Alt held for a shortcut: any other key going down sets sAltOther.
bool sAltDown, sAltOther;
// The pointer as the last mouse event gave it: the back end polls SDL's
// mouse state, which a window without focus (or events pushed by a script)
// leaves unset.
bool sEvPos;
float sEvX, sEvY;

const char *const kRectNames[kRectCount] = {"qr",   "qres", "joy",   "mgame", "mview",  "mvideo", "vmet",
                                            "vfsmb", "qaa", "qrate", "qspeed", "qmusic", "qsmooth", "mdebug"};

// Returns 0 for "no usable value", so ScaleSetting can fall through to the display. "1.5" gives
// 1.5; "1.5x", "inf" and "0.4" give 0.
float EnvScale() {
  const char *s = QzOptionText("QZPORT_UISCALE");
  if (!s || !*s) return 0;
  char *end = nullptr;
  const double v = std::strtod(s, &end);
  if (end == s || *end || !std::isfinite(v) || v < 0.5) return 0;
  return (float)v;
}

// The stored percentage wins, then the option, then the display. 150 gives 1.5; anything below 50
// counts as automatic.
float ScaleSetting() {
  const int p = Cfg().UiScale;
  if (p >= 50) return p / 100.0f;
  const float e = EnvScale();
  return e > 0 ? e : DisplayScale();
}

void ApplyScale(float s) {
  sUiScale = s;
  ImGuiStyle &st = ImGui::GetStyle();
  // ScaleAllSizes multiplies in place, so each change starts from the unscaled style. Going from
  // 1.5 to 2 would otherwise end at 3.
  st = sBaseStyle;
  st.ScaleAllSizes(s);
  ImGui::GetIO().FontGlobalScale = s;
  // At scale 1.5 the padding of 4 becomes 6 and the text 22.5, rounded up to 23, so the bar is 35
  // pixels high.
  sBarH = 2 * st.FramePadding.y + std::ceil(15 * s);
}

void SetStyle() {
  ImGui::StyleColorsDark();
  ImGuiStyle &s = ImGui::GetStyle();
  s.WindowPadding = ImVec2(14, 12);
  s.WindowRounding = 6;
  s.WindowBorderSize = 1;
  s.PopupRounding = 4;
  s.PopupBorderSize = 1;
  s.FramePadding = ImVec2(8, 4);
  s.FrameRounding = 4;
  s.ItemSpacing = ImVec2(8, 6);
  s.ScrollbarRounding = 6;
  s.GrabRounding = 4;
  s.TabRounding = 4;
  ImVec4 *c = s.Colors;
  c[ImGuiCol_WindowBg] = ImVec4(0.09f, 0.09f, 0.12f, 0.98f);
  c[ImGuiCol_PopupBg] = ImVec4(0.10f, 0.10f, 0.14f, 0.99f);
  c[ImGuiCol_Border] = ImVec4(0.30f, 0.32f, 0.42f, 0.70f);
  c[ImGuiCol_FrameBg] = ImVec4(0.17f, 0.18f, 0.24f, 1);
  c[ImGuiCol_TitleBg] = ImVec4(0.12f, 0.12f, 0.17f, 1);
  c[ImGuiCol_TitleBgActive] = ImVec4(0.17f, 0.20f, 0.30f, 1);
  c[ImGuiCol_MenuBarBg] = ImVec4(0.11f, 0.11f, 0.15f, 1);
  c[ImGuiCol_Header] = ImVec4(0.25f, 0.38f, 0.65f, 0.55f);
  // Kept unscaled for ApplyScale, which must therefore run after this.
  sBaseStyle = s;
}

// The font at 15 px, baked at twice the size so large scales stay sharp.
void LoadFont() {
  ImGuiIO &io = ImGui::GetIO();
  ImFontConfig cfg;
  // The font lies in the program's static data; the atlas would otherwise try to free it.
  cfg.FontDataOwnedByAtlas = false;
  const int n = (int)(qz_ui_font_end - qz_ui_font);
  ImFont *f = io.Fonts->AddFontFromMemoryTTF((void *)qz_ui_font, n, 30.0f, &cfg);
  if (f) f->Scale = 0.5f;
  else io.Fonts->AddFontDefault();
}

void ReadUiOpen() {
  const char *s = QzOptionText("QZPORT_UIOPEN");
  if (!s || !*s) return;
  // A word's position is the slot handed to OpenWin, so this order must follow the slot numbers.
  // The test is for substrings: "video,debug" opens slots 0 and 4.
  static const char *const kWords[] = {"video", "audio", "controls", "view", "debug"};
  for (int i = 0; i < 5; i++)
    if (std::strstr(s, kWords[i])) OpenWin(i);
  if (std::strstr(s, "apiask")) {
    sApiOpen = true;
    sApiAsk = SIM_PresentMetal() ? 0 : 1;
  }
  if (std::strstr(s, "gamesask")) sGamesAsk = true;
}

bool AutoHideBar() {
  // The opposite of the permanent bar in BarBegin, with touch mode added; the two conditions must
  // change together.
  const SIM_Config &c = Cfg();
  return TouchMode() || !c.ShowMenuBar || (c.FullScreen && !c.FullscreenMenuBar);
}

// Step 1 of the events: the binding capture.
bool CaptureEvent(const SDL_Event &e) {
  // Runs only while sCap is set. Keys and buttons are stored as their plain numbers; hats and axes
  // get an offset that keeps them apart. Axis 1 pushed positive gives 0x20001, pushed negative
  // 0x40001. True means the event is used up.
  const int dz = Cfg().JoyAxisDeadzone;
  auto store = [](i32 v) {
    *sCap = v;
    MarkDirty();
    // Ends the capture, and must follow the write through the same pointer.
    sCap = nullptr;
    return true;
  };
  switch (e.type) {
  case SDL_KEYDOWN:
    // Escape cancels a joystick capture as well as a key capture, leaving the old binding, so it
    // can't be bound itself.
    if (e.key.keysym.sym == SDLK_ESCAPE) {
      sCap = nullptr;
      return true;
    }
    // Other keys are swallowed while a joystick input is awaited, so they trigger nothing else.
    if (sCapJoy) return true;
    return store(e.key.keysym.sym);
  case SDL_JOYBUTTONDOWN:
    if (!sCapJoy) break;
    return store(e.jbutton.button);
  case SDL_JOYHATMOTION:
    // A centred hat is the release, not a direction.
    if (!sCapJoy || e.jhat.value == SDL_HAT_CENTERED) break;
    return store(0x10000 + e.jhat.value);
  case SDL_JOYAXISMOTION:
    if (!sCapJoy) break;
    // Movement inside the dead zone is no choice: the capture goes on and the event passes
    // through.
    if (e.jaxis.value > dz) return store(0x20000 + e.jaxis.axis);
    if (e.jaxis.value < -dz) return store(0x40000 + e.jaxis.axis);
    break;
  default: break;
  }
  return false;
}

int HighestOpen() {
  int best = -1;
  for (int i = 0; i < kWinCount; i++)
    if (sWins[i].open && (best < 0 || sWins[i].order > sWins[best].order)) best = i;
  return best;
}
}  // namespace

bool TouchMode() { return SimTouch_Active() != 0; }

const char *RendererInUse() {
  const int a = SIM_RendererActive();
  return a == 1 ? "vcore" : a == 2 ? "gpu" : "starting";
}

void PictureAt(int f, int *w, int *h) {
  // Size of the picture at f times the base size. With f = 2, layout 1 is 1024 x 384, layout 2 is
  // 1536 x 768 and the others 512 x 768.
  const u32 layout = Cfg().ScreenLayout;
  *w = f * (layout == 1 ? 512 : layout == 2 ? 768 : 256);
  *h = f * (layout == 1 ? 192 : 384);
}

const char *SkipText(char *buf, size_t size) {
  const int v = Cfg().FrameSkip;
  if (v == 255) std::snprintf(buf, size, "auto");
  else if (v == 0) std::snprintf(buf, size, "off");
  else std::snprintf(buf, size, "%d", v);
  return buf;
}

void InitHeadless() {
  InitCore(nullptr, nullptr, false);
  unsigned char *px;
  int w, h;
  // Asking for the pixels builds the atlas, which a renderer back end would otherwise do and
  // ImGui::NewFrame needs. The atlas keeps ownership of them.
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&px, &w, &h);
}

void OpenWin(int slot) {
  // The slot is used unchecked, so it must lie below kWinCount. Opening an open window raises its
  // order.
  sWins[slot].open = 1;
  sWins[slot].order = ++sWinOrder;
}

void InitCore(SDL_Window *window, SDL_GLContext context, bool backends) {
  sWindow = window;
  sContext = context;
  sImguiContext = ImGui::CreateContext();
  ReadUiOpen();
  ImGuiIO &io = ImGui::GetIO();
  // Stops Dear ImGui from reading or writing its ini file.
  io.IniFilename = nullptr;
  // A size to start with; without back ends nothing here replaces it.
  io.DisplaySize = ImVec2(512, 768);
  sBackends = backends;
  if (backends) {
    ImGui_ImplSDL2_InitForOpenGL(window, context);
    ImGui_ImplOpenGL3_Init("#version 420");
    sHasContext = true;
  }
  LoadFont();
  // Order matters: ApplyScale copies the base style that SetStyle saves.
  SetStyle();
  ApplyScale(ScaleSetting());
}

void Init(SDL_Window *window, SDL_GLContext context) { InitCore(window, context, true); }

float ScaleForDpi(float dpi) {
  // Rounds to quarter steps from 1 to 3: 110 dpi is 1.146 times 96 and becomes 1.25, while 72 dpi
  // would give 0.75 and is raised to 1.
  const float s = std::round(dpi / 96.0f * 4.0f) / 4.0f;
  return s < 1.0f ? 1.0f : s > 3.0f ? 3.0f : s;
}

float DisplayScale() {
  if (TouchMode()) return 1.5f;
  float d = 0;
  if (SDL_GetDisplayDPI(0, &d, nullptr, nullptr) != 0) return 1.0f;
  // Written as a negation so that a NaN also falls back to 96, which is scale 1.
  if (!(d > 0)) d = 96;
  return ScaleForDpi(d);
}

// Needs no Dear ImGui context, so it can be asked before InitCore. It repeats ApplyScale's
// arithmetic, with floor standing for the rounding in ScaleAllSizes: at 1.5, 23 + 2 * 6 = 35. Keep
// the two in step.
int InitialBarHeight() {
  const SIM_Config &c = Cfg();
  if (TouchMode() || !c.ShowMenuBar || (c.FullScreen && !c.FullscreenMenuBar)) return 0;
  const float s = c.UiScale >= 50 ? c.UiScale / 100.0f : DisplayScale();
  return (int)std::ceil(15 * s) + 2 * (int)std::floor(4 * s);
}

// The bar's width at scale 1; zero or less means not measured yet.
float sBarNatural;

// Offers a scale if the bar still fits the window of a default configuration with the input panel
// shown. A natural width of 600 needs 900 pixels at 150 percent. Zero, the automatic setting, is
// offered regardless.
bool UiScaleOffered(int percent) {
  if (percent == 0 || sBarNatural <= 0) return true;
  SIM_Config d{};
  d.ShowInputPanel = 1;
  int w = 0, h = 0;
  SIM_WindowSizeFor(&d, DisplayScale(), 0, &w, &h);
  return sBarNatural * (float)percent / 100.0f <= (float)w;
}

void SetUiScale(int percent) {
  Cfg().UiScale = (u8)percent;
  // Before InitCore there is no style to scale; InitCore then applies the stored value itself.
  if (sImguiContext) ApplyScale(ScaleSetting());
  MarkDirty();
}

void StartCapture(i32 *binding, bool joy) {
  sCap = binding;
  sCapJoy = joy;
}

namespace {
// Dear ImGui closes a menu on Escape only under keyboard navigation, which
// this interface leaves off; so a menu opened by a click is closed here, at
// the start of the next frame (the popup stack is the frame's). Modal
// dialogs and what lies under them stay: they answer Escape themselves.
bool sCloseMenus;

// Returns how many popups to keep, counting down from the top to the nearest modal. A modal with a
// menu and a submenu above it gives 1; a modal on top gives the full size, so nothing is closed.
int MenusFrom() {
  const ImGuiContext &g = *sImguiContext;
  int level = g.OpenPopupStack.Size;
  while (level > 0) {
    const ImGuiWindow *w = g.OpenPopupStack[level - 1].Window;
    if (w && (w->Flags & ImGuiWindowFlags_Modal)) break;
    level--;
  }
  return level;
}
}  // namespace

// True means the event was used up here. False is returned even for events passed to Dear ImGui;
// WantMouse and WantKeyboard tell whether it claims them. Capture comes first so that a key being
// bound can't also close a window.
bool ProcessEvent(const SDL_Event *event) {
  if (!sImguiContext) return false;
  const SDL_Event &e = *event;
  if (sCap && CaptureEvent(e)) return true;
  if (e.type == SDL_KEYDOWN) {
    const SDL_Keycode k = e.key.keysym.sym;
    if (k == SDLK_ESCAPE && !e.key.repeat && !sCap && MenusFrom() < sImguiContext->OpenPopupStack.Size) {
      sCloseMenus = true;
      return true;
    }
    // One press closes one window, the one with the highest order. Repeats are ignored, or a held
    // key would close them all in turn.
    if (k == SDLK_ESCAPE && !e.key.repeat && !sCap) {
      const int w = HighestOpen();
      if (w >= 0) {
        sWins[w].open = 0;
        return true;
      }
    }
    if (k == SDLK_LALT || k == SDLK_RALT) {
      sAltDown = true;
      sAltOther = false;
    } else {
      sAltOther = true;
    }
  } else if (e.type == SDL_KEYUP && (e.key.keysym.sym == SDLK_LALT || e.key.keysym.sym == SDLK_RALT)) {
    // The latch flips on release, and only if no other key went down meanwhile, so Alt+Enter
    // leaves the bar alone.
    if (sAltDown && !sAltOther && AutoHideBar()) sBarLatch = !sBarLatch;
    sAltDown = false;
  }
  if (e.type == SDL_MOUSEMOTION) sEvPos = true, sEvX = (float)e.motion.x, sEvY = (float)e.motion.y;
  else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
    sEvPos = true, sEvX = (float)e.button.x, sEvY = (float)e.button.y;
  if (sBackends) ImGui_ImplSDL2_ProcessEvent(event);
  return false;
}

u8 BarDecide(const BarInput &in) {
  if (in.touchMode) return sBarVisible = 0;
  if (in.permanent) {
    // Forgets earlier reveals, so a bar that later becomes self-hiding starts out hidden.
    sBarMouse = sBarLatch = 0;
    sBarDwell = 0;
    return sBarVisible = 1;
  }
  // With neither reason left, an open popup freezes the bar as it is, so that it doesn't vanish
  // above its own menu.
  auto keep = [&] { sBarVisible = (sBarMouse || sBarLatch) ? 1 : in.popup ? sBarVisible : 0; };
  auto latchedOnly = [&] {
    sBarMouse = 0;
    sBarVisible = sBarLatch;
  };
  // Six pixels of slack below the bar, so a pointer slightly past its edge doesn't hide it.
  const bool near = in.y < 6 + sBarH;
  if (!in.over) {
    sBarDwell = 0;
    if (in.popup) keep();
    else latchedOnly();
  } else if (in.leftDown) {
    // A held button never reveals the bar. At the top edge it restarts the wait each frame, so the
    // time counts from the release.
    sBarDwell = in.y <= 2 ? (in.ticks | 1u) : 0;
    if (near || in.popup) keep();
    else latchedOnly();
  } else if (in.y > 2) {
    sBarDwell = 0;
    if (near || in.popup) keep();
    else latchedOnly();
  } else {
    const float *t = in.touch;
    // Here the touch screen reaches the window's top edge under the pointer, so strokes along it
    // must not bring the bar down; the pointer has to rest there first. The half pixel tests the
    // pixel's centre.
    const bool underTouch = t && t[1] < 3 && t[2] > t[0] && t[3] > t[1] && in.x + 0.5f >= t[0] && in.x + 0.5f <= t[2];
    bool reveal = true;
    if (underTouch) {
      // The low bit keeps the start from being 0, which means "not waiting". A start at tick 1000
      // is stored as 1001, and tick 1350 reads as 1351, so 350 is reached. The unsigned difference
      // also survives a wrap of the tick counter.
      if (!sBarDwell) sBarDwell = in.ticks | 1u;
      reveal = (in.ticks | 1u) - sBarDwell >= 350;
    }
    if (reveal) {
      sBarMouse = 1;
      sBarVisible = 1;
    } else {
      keep();
    }
  }
  return sBarVisible;
}

// Call once per frame before the picture is placed: it gathers the inputs for BarDecide and
// returns the height to leave free.
int BarBegin(int, int, const float *touch) {
  sSideRect[2] = sSideRect[3] = 0;
  const SIM_Config &c = Cfg();
  BarInput in{};
  in.touchMode = TouchMode();
  in.permanent = c.ShowMenuBar && (!c.FullScreen || c.FullscreenMenuBar);
  int x = 0, y = 0;
  const Uint32 b = SDL_GetMouseState(&x, &y);
  in.over = sWindow && SDL_GetMouseFocus() == sWindow;
  in.x = (float)x;
  in.y = (float)y;
  in.leftDown = (b & SDL_BUTTON_LMASK) != 0;
  in.popup = sImguiContext && ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
  in.ticks = SDL_GetTicks();
  in.touch = touch;
  BarDecide(in);
  sBarReserve = (!in.touchMode && in.permanent) ? (i32)std::ceil(sBarH) : 0;
  return sBarReserve;
}

void NewFrame() {
  if (!sImguiContext) return;
  if (sBackends) {
    if (!SIM_PresentMetal()) ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO &io = ImGui::GetIO();
    // Must stand between the back end's update and ImGui::NewFrame, which reads the position. It
    // fills in only a position the back end left invalid.
    if (sEvPos && !ImGui::IsMousePosValid(&io.MousePos)) io.MousePos = ImVec2(sEvX, sEvY);
  }
  ImGui::NewFrame();
  if (sCloseMenus) {
    sCloseMenus = false;
    // Worked out afresh, since the popup stack may have changed since the key press.
    const int level = MenusFrom();
    if (level < sImguiContext->OpenPopupStack.Size) ImGui::ClosePopupToLevel(level, true);
  }
}

namespace {
void DrawData(ImDrawData *d, bool draw) {
  if (!draw || !d || !d->Valid || d->TotalVtxCount == 0 || simfe::NoPresent() || !sBackends) return;
  ImGui_ImplOpenGL3_RenderDrawData(d);
}
}  // namespace

void Render(bool draw) {
  if (!sImguiContext) return;
  // Runs even when nothing is to be drawn, because it closes the frame that NewFrame opened.
  ImGui::Render();
  DrawData(ImGui::GetDrawData(), draw);
}

void RenderAgain() {
  // Draws the last finished frame once more; its data stays valid until the next NewFrame.
  if (sImguiContext) DrawData(ImGui::GetDrawData(), true);
}

void ForgetGL() {
  if (!sImguiContext || !sBackends || SIM_PresentMetal()) return;
  ImGui_ImplOpenGL3_ForgetDeviceObjects();
}

bool WantMouse() { return sImguiContext && ImGui::GetIO().WantCaptureMouse; }
bool WantKeyboard() { return sImguiContext && ImGui::GetIO().WantCaptureKeyboard; }

bool WantMouseAt(float x, float y) {
  if (!sImguiContext) return false;
  // While a popup is open every point counts as the interface's, since a click outside closes the
  // popup.
  if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) return true;
  ImGuiContext &g = *sImguiContext;
  for (int i = g.Windows.Size - 1; i >= 0; i--) {
    const ImGuiWindow *w = g.Windows[i];
    if (!w->WasActive || w->Hidden) continue;
    // Child windows lie within their parents, which are tested themselves; windows that take no
    // mouse input let the point through.
    if (w->Flags & (ImGuiWindowFlags_ChildWindow | ImGuiWindowFlags_NoMouseInputs | ImGuiWindowFlags_NoNavInputs))
      continue;
    if (w->Rect().Contains(ImVec2(x, y))) return true;
  }
  return false;
}

bool IsGameLogicPaused() { return sPauseGameLogic != 0; }

void Toggle() {
  SIM_Config &c = Cfg();
  // Where the menu bar setting governs the bar, the setting itself flips and is marked for saving.
  // In full screen without a bar, only the latch flips, which isn't stored.
  if (!c.FullScreen || c.FullscreenMenuBar) {
    c.ShowMenuBar = !c.ShowMenuBar;
    MarkDirty();
    sBarLatch = 0;
  } else {
    sBarLatch = !sBarLatch;
  }
}

void Enable() { Cfg().ShowMenuBar = 1; }

void OpenSettingsNamed(const char *name) {
  // Closes all the windows. A name that matches nothing is ignored.
  if (std::strcmp(name, "close") == 0) {
    for (auto &w : sWins) w.open = 0;
    return;
  }
  static const struct {
    const char *name;
    int slot;
  } kNames[] = {{"speed", kWinSpeed},      {"rendering", kWinVideo}, {"video", kWinVideo},
                {"sound", kWinSound},      {"audio", kWinSound},     {"controls", kWinControls},
                {"display", kWinDisplay},  {"view", kWinDisplay},    {"debug", kWinDebug}};
  for (const auto &n : kNames)
    if (std::strcmp(name, n.name) == 0) return OpenWin(n.slot);
}

void StoreItemRect(int which) {
  // Reads the item submitted last, so call it directly after that item.
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  float *r = sItemRect[which];
  r[0] = a.x, r[1] = a.y, r[2] = b.x, r[3] = b.y;
}

// After true the caller must call ImGui::End; after false it must not, as any window begun here is
// already ended.
bool BeginSettings(int slot, const char *title, float width) {
  WinSlot &w = sWins[slot];
  if (!w.open) return false;
  const ImGuiViewport *vp = ImGui::GetMainViewport();
  // Centred in the area below the bar, hence the half bar height. Applies only on appearing, so
  // the user can move the window.
  ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f + sBarH * 0.5f),
                          ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(vp->Size.x - 20, vp->Size.y - 20 - sBarH));
  bool open = true;
  const bool shown =
      ImGui::Begin(title, &open, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
  w.open = open;
  if (!shown) {
    ImGui::End();
    return false;
  }
  // Focus raises the window for Escape too. The comparison stops the front window from using up a
  // number each frame.
  if (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) && w.order != sWinOrder) w.order = ++sWinOrder;
  // An invisible item that gives the self-sizing window its width. A width of 460 at scale 1.5
  // asks for 690, but a 512 pixel viewport limits it to 452.
  ImGui::Dummy(ImVec2(std::fmin(width * sUiScale, vp->Size.x - 60), 1));
  const ImVec2 p = ImGui::GetWindowPos(), s = ImGui::GetWindowSize();
  w.x = p.x, w.y = p.y, w.w = s.x, w.h = s.y;
  return true;
}

bool BeginForm(const char *id) {
  if (!ImGui::BeginTable(id, 2)) return false;
  ImGui::TableSetupColumn("label", ImGuiTableColumnFlags_WidthFixed, 185 * sUiScale);
  ImGui::TableSetupColumn("control", ImGuiTableColumnFlags_WidthStretch);
  return true;
}

void FormRow(const char *label, const char *tip) {
  ImGui::TableNextRow();
  ImGui::TableSetColumnIndex(0);
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(label);
  // Must come before the column change while the label is still the last item. The flag lets
  // disabled rows explain themselves.
  if (tip && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", tip);
  ImGui::TableSetColumnIndex(1);
  // Stretches the control that follows to the right edge of its column.
  ImGui::SetNextItemWidth(-FLT_MIN);
}

bool ComboIndex(const char *id, int *index, const char *const *names, int count) {
  // An index out of range shows the first name but is left unchanged until the user picks. The
  // list must therefore have an entry.
  const int cur = *index >= 0 && *index < count ? *index : 0;
  bool clicked = false;
  if (ImGui::BeginCombo(id, names[cur])) {
    for (int i = 0; i < count; i++)
      if (ImGui::Selectable(names[i], i == cur)) {
        *index = i;
        clicked = true;
      }
    ImGui::EndCombo();
  }
  return clicked;
}

int MenuPick(const char *label, const char *const *names, int count, int current) {
  // Stays -1 unless an entry is clicked in this frame.
  int r = -1;
  if (ImGui::BeginMenu(label)) {
    for (int i = 0; i < count; i++)
      if (ImGui::MenuItem(names[i], nullptr, i == current)) r = i;
    ImGui::EndMenu();
  }
  return r;
}

bool AppButton(const char *label, int slot, void (*start)()) {
  if (!ImGui::Button(label, ImVec2(150 * sUiScale, 0))) return false;
  if (sWins[slot].open) {
    sWins[slot].open = 0;
  } else {
    // Runs before the window opens, and not when the button closes it.
    if (start) start();
    OpenWin(slot);
  }
  return true;
}

void DrawStatus(const char *text) {
  if (!sImguiContext) return;
  ImDrawList *dl = ImGui::GetForegroundDrawList();
  const ImVec2 t = ImGui::CalcTextSize(text);
  const float top = (float)sBarReserve;
  dl->AddRectFilled(ImVec2(4, top + 4), ImVec2(t.x + 12, top + 4 + t.y + 8), 0xAA000000u);
  dl->AddText(ImVec2(8, top + 8), 0xFFFFFFFFu, text);
}

namespace {
char sHaltText[160];
// Published after sHaltText is complete; the release store and acquire load let another thread
// that sees the pointer read the whole text.
std::atomic<const char *> sHaltLine{nullptr};
}  // namespace

void SetHaltLine(const char *line) {
  if (!line || sHaltLine.load(std::memory_order_acquire)) return;  // the first stop is the one shown
  std::snprintf(sHaltText, sizeof sHaltText, "%s", line);
  sHaltLine.store(sHaltText, std::memory_order_release);
}

const char *HaltLine() { return sHaltLine.load(std::memory_order_acquire); }

void RectsString(char *buf, size_t size) {
  if (!buf || size == 0) return;
  size_t n = 0;
  auto add = [&](const char *fmt, auto... args) {
    if (n >= size) return;
    const int k = std::snprintf(buf + n, size - n, fmt, args...);
    // snprintf returns the length it wanted, not what fitted, so the position is held at the
    // terminating zero.
    if (k > 0) n = std::min(size - 1, n + (size_t)k);
  };
  // Stops adding entries once 80 bytes or fewer remain, to avoid cutting one in half. The size
  // test comes first because size - 80 would wrap for small buffers.
  auto full = [&] { return size <= 80 || n >= size - 80; };
  add("bar %d vis %d side %.0f %.0f %.0f %.0f m%d c%d", sBarReserve, sBarVisible ? (int)std::ceil(sBarH) : 0,
      sSideRect[0], sSideRect[1], sSideRect[2], sSideRect[3], sSideMetrics, sSideController);
  if (!full()) add(" joyn %d", sJoyClicks);
  for (int i = 0; i < kRectCount && !full(); i++) {
    const float *r = sItemRect[i];
    // A rectangle never stored is still all zero and is left out.
    if (r[2] > 0) add(" %s %.0f %.0f %.0f %.0f", kRectNames[i], r[0], r[1], r[2], r[3]);
  }
  for (int i = 0; i < kWinCount && !full(); i++)
    if (sWins[i].open && sWins[i].w > 0) add(" win%d %.0f %.0f %.0f %.0f", i, sWins[i].x, sWins[i].y, sWins[i].w, sWins[i].h);
}

void main_helper(bool *open) {
  // Reopens the dialog on each call while it is closed, so the caller decides how long it stays by
  // whether it calls.
  if (!ImGui::IsPopupOpen("Application-Specific GUI")) ImGui::OpenPopup("Application-Specific GUI");
  if (ImGui::BeginPopupModal("Application-Specific GUI", open)) {
    ImGui::TextUnformatted("No application-specific GUI has been created for this application.");
    ImGui::EndPopup();
  }
}
}  // namespace SIM::GUI

extern "C" {
void SIM_GuiOpenSettings(int slot) {
  // Slots outside 0 to 3 are ignored, since OpenWin doesn't check its index.
  if (slot >= 0 && slot <= 3) SIM::GUI::OpenWin(slot);
}
void SIM_GuiSetLauncher(void (*draw)(float)) { SIM::GUI::sLauncher = draw; }
}
