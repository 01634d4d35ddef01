// Input of the host frame: the pad sources merged into the key register and
// the X/Y word, keyboard and hotkeys, joysticks and game controllers, the
// mouse as the stylus, external key requests and the touch log.
#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/host_services.h"
#include "hw/sim_hw.h"
#include "frontend.h"
#include "frontend/lag.h"
#include "frontend/later.h"
#include "frontend/pace.h"
#include "perftest.h"
#include "speed.h"
#include "touch.h"
#include "tp/tp.h"
#include "base/options.h"

namespace {
// X and Y have no bit in the key register; they live in this word of main memory. In both places a
// cleared bit means held.
enum : u32 { kKeyReg = SIM_REG_KEYINPUT, kXYWord = 0x3A8 };
// Button index, in the order of nm, to key register bit; 255 marks X and Y, which PadSrcSet
// handles apart.
const u8 padBit[12] = {0, 1, 255, 255, 9, 8, 3, 2, 6, 7, 5, 4};
const char *const nm[12] = {"A", "B", "X", "Y", "L", "R", "Start", "Select", "Up", "Down", "Left", "Right"};
// Configuration order of the bindings (A, B, X, Y, Up, Down, Left, Right, L,
// R, Start, Select) to the button index.
const int kBindOrder[12] = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7};
// Game-controller button to button index; misc, paddles and touchpad (15-20)
// are ignored like Guide and the stick clicks.
const signed char sPadGCMap[21] = {0, 1, 2, 3, 7, -1, 6, -1, -1, 4, 5, 8, 9, 10, 11, -1, -1, -1, -1, -1, -1};

// One mask of button indexes per source: 0 keyboard, 1 joystick or controller, 2 touch controls, 3
// external requests. A button is held for the game while at least one source holds it.
u32 sPadSrc[4];
// Changed by SIM_PadExtSet and picked up by PadExtStep; atomic, so the request can come from
// another thread.
std::atomic<u32> sPadExtReq;
bool sPadUseGC;
SDL_GameController *sPadGC;
SDL_Joystick *s_SIM_SDLJoystick;
u32 sPadFrame;
// Row 1 holds the time at which the controller was first seen to report a button up that source 1
// still holds; 0 means no such disagreement.
u64 since[2][12];

bool isMouseDown;
float sTouchLastX, sTouchLastY;
// Keeps a mouse press alive until the game has sampled the touch panel, even if the button is
// already up again.
bool sTouchLatch;
u32 sTouchLatchAt, sTouchLatchFrames;
// Counts the game's touch samples; TouchLatchAge compares it with the value stored at the press.
std::atomic<u32> sTouchSamples;
int sLoggedTX = -1, sLoggedTY = -1;

u32 sTouchPadPrev;

u64 sFFDownAt;
bool sFFDown;

FILE *sTouchLog;
bool sTouchLogDecided, sTouchLogPrev;

SIM_Config &Cfg() { return *SIM_GetConfigPtr(); }
u32 Blanks() { return SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT); }
const i32 *Keys() { return &Cfg().AKey; }
const i32 *JoyKeys() { return &Cfg().AJoyKey; }

void Anomaly(const char *text) { std::fprintf(stderr, "anomaly: %s\n", text); }

// The left and top edges belong to the screen, the right and bottom ones do not, so x stays below
// r[2] and y below r[3].
bool InRect(float x, float y) {
  const float *r = s_TouchPanelCoords;
  return r[0] <= x && x < r[2] && r[1] <= y && y < r[3];
}
}  // namespace

namespace simfe {
// The option is looked at once, and a failed open is not tried again. The result is null when
// there is no log, so callers test it.
FILE *TouchLogFile() {
  if (!sTouchLogDecided) {
    sTouchLogDecided = true;
    const char *p = QzOptionText("QZPORT_TOUCHLOG");
    if (p && *p) {
      sTouchLog = std::fopen(p, "a");
      // Line buffering passes each finished line on, so the log can be followed live and loses
      // little if the program dies.
      if (sTouchLog) setvbuf(sTouchLog, nullptr, _IOLBF, 0);
    }
  }
  return sTouchLog;
}

u64 PerfNowNs() {
  const u64 c = SDL_GetPerformanceCounter(), f = SDL_GetPerformanceFrequency();
  // Whole seconds and the rest are converted apart, because the count times 1000000000 would
  // overflow 64 bits: a 1 GHz counter would reach that in about 18 seconds. A count of 2500000000
  // at 1 GHz gives 2000000000 plus 500000000.
  return c / f * 1000000000ull + c % f * 1000000000ull / f;
}
// A pointer, so the clock can be swapped; the stale check and the fast-forward key both read time
// through it.
u64 (*NowNs)() = PerfNowNs;

u32 PadSrc(int src) { return sPadSrc[src]; }

// Records one source's view of a button, then writes the merged state to the game. Letting go in
// one source therefore does not release a button that another still holds.
void PadSrcSet(int src, int index, bool down) {
  if (index < 0 || index >= (int)sizeof padBit) return;  // no such button
  if (down) sPadSrc[src] |= 1u << index;
  else sPadSrc[src] &= ~(1u << index);
  const bool held = ((sPadSrc[0] | sPadSrc[1] | sPadSrc[2] | sPadSrc[3]) >> index) & 1;
  if (index == 2 || index == 3) {
    const u16 bit = index == 2 ? 0x0400 : 0x0800;
    u16 xy = SIM_Read<u16>(s_HW_MAIN_MEM_SYSTEM, kXYWord);
    // Held clears the bit: 0x0400 is X and 0x0800 is Y.
    SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, kXYWord, held ? (u16)(xy & ~bit) : (u16)(xy | bit));
    return;
  }
  u16 *reg = (u16 *)(s_ioreg9 + kKeyReg);
  const u16 bit = (u16)(1u << padBit[index]);
  // Atomic, so a concurrent change to another bit of the register is not lost. For L, index 4,
  // padBit gives 9, and holding it clears 0x0200.
  if (held) __atomic_fetch_and(reg, (u16)~bit, __ATOMIC_ACQ_REL);
  else __atomic_fetch_or(reg, bit, __ATOMIC_ACQ_REL);
}

// The code is a plain button number, 0x10000 plus a hat direction, 0x20000 plus an axis for its
// positive side, or 0x40000 plus an axis for its negative side. The first binding with that code
// wins.
void HandleJoystickKeyDown(i32 code) {
  for (int k = 0; k < 12; k++)
    if (JoyKeys()[k] == code) return PadSrcSet(1, kBindOrder[k], true);
}
void HandleJoystickKeyUp(i32 code) {
  for (int k = 0; k < 12; k++)
    if (JoyKeys()[k] == code) return PadSrcSet(1, kBindOrder[k], false);
}

void KeyboardPadKey(SDL_Keycode key, bool down) {
  for (int k = 0; k < 12; k++)
    if (Keys()[k] == key) return PadSrcSet(0, kBindOrder[k], down);
}

void PadRescan() {
  if (s_SIM_SDLJoystick && !SDL_JoystickGetAttached(s_SIM_SDLJoystick)) {
    std::fprintf(stderr, "qzport: controller disconnected\n");
    // The joystick handle came from the game controller and belongs to it, so just one of the two
    // is closed.
    if (sPadGC) SDL_GameControllerClose(sPadGC);
    else SDL_JoystickClose(s_SIM_SDLJoystick);
    sPadGC = nullptr;
    s_SIM_SDLJoystick = nullptr;
    SimTouch_Controller(0);
    // The release events of a vanished device will not come, so whatever it held is let go here.
    if (u32 held = sPadSrc[1] & 0xFFF) {
      char names[64], text[128];
      std::snprintf(text, sizeof text, "controller disconnected while holding %s: let go", SIM_PadNames(held, names));
      Anomaly(text);
      for (int i = 0; i < 12; i++)
        if (held >> i & 1) PadSrcSet(1, i, false);
    }
  }
  // One device is used at a time; others are passed over while it stays attached.
  if (s_SIM_SDLJoystick) return;
  for (int i = 0; i < SDL_NumJoysticks(); i++) {
    if (sPadUseGC) {
      if (!SDL_IsGameController(i)) continue;
      if (!(sPadGC = SDL_GameControllerOpen(i))) continue;
      s_SIM_SDLJoystick = SDL_GameControllerGetJoystick(sPadGC);
      std::fprintf(stderr, "qzport: controller connected: %s (game controller)\n", SDL_GameControllerName(sPadGC));
      SimTouch_Controller(1);
      return;
    }
    if (!(s_SIM_SDLJoystick = SDL_JoystickOpen(i))) continue;
    std::fprintf(stderr, "qzport: controller connected: %s (joystick)\n", SDL_JoystickName(s_SIM_SDLJoystick));
    SimTouch_Controller(1);
    return;
  }
}

void PadFirstFrame() {
  // Once, at the first frame with a window (frames without one may come first).
  static bool done;
  if (done) return;
  done = true;
  sPadUseGC = QzOptionFlag("QZPORT_PAD_GC");
  // The subsystem must be up before PadRescan, which opens devices through it in this mode.
  if (sPadUseGC) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  for (int i = 0; i < SDL_NumJoysticks(); i++) {
    const char *name = SDL_JoystickNameForIndex(i);
    std::fprintf(stderr, "qzport: joystick %d at start: %s\n", i, name ? name : "");
  }
  PadRescan();
}

void PadExtStep() {
  const u32 ext = sPadExtReq.load() & 0xFFF;
  if (ext != sPadSrc[3]) {
    // Only the buttons that changed are passed on, and the log line appears only when there was a
    // change.
    const u32 diff = ext ^ sPadSrc[3];
    for (int i = 0; i < 12; i++)
      if (diff >> i & 1) PadSrcSet(3, i, ext >> i & 1);
    std::fprintf(stderr, "qzport: pad ext %03x: pad %04x srcs %03x %03x %03x %03x\n", ext,
                 SIM_Read<u16>(s_ioreg9, kKeyReg), sPadSrc[0], sPadSrc[1], sPadSrc[2], sPadSrc[3]);
  }
  PadTestScript(sPadFrame);
  sPadFrame++;
}

// Catches a lost release: if the game controller reports a button up for 150 ms while source 1
// still holds it, the button is let go. The delay gives a release event still in the queue time to
// arrive. Raw joystick mode is not checked.
void PadStaleCheck(u64 now) {
  for (int j = 0; j < 12; j++) since[0][j] = 0;
  for (int j = 0; j < 12; j++) {
    bool stale = false;
    if ((sPadSrc[1] >> j & 1) && sPadUseGC && sPadGC) {
      stale = true;
      // The map runs from controller button to index, so it is searched backwards for a button
      // that is mapped to j and down.
      for (int n = 0; n <= 20; n++)
        if (sPadGCMap[n] == j && SDL_GameControllerGetButton(sPadGC, (SDL_GameControllerButton)n)) stale = false;
    }
    if (!stale) {
      since[1][j] = 0;
    } else if (!since[1][j]) {
      // The first disagreement just starts the clock; agreement in a later check sets it back to
      // 0.
      since[1][j] = now;
    } else if (now - since[1][j] > 149999999ull) {
      char text[160];
      std::snprintf(text, sizeof text, "%s holds %s but the %s reports it up (%.0f ms): let go", "controller", nm[j],
                    "controller", (now - since[1][j]) / 1e6);
      Anomaly(text);
      PadSrcSet(1, j, false);
      since[1][j] = 0;
    }
  }
}

void JoystickEvent(const SDL_Event &e) {
  switch (e.type) {
  case SDL_JOYDEVICEADDED:
  case SDL_JOYDEVICEREMOVED: PadRescan(); return;
  default: break;
  }
  if (sPadUseGC) {
    if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) {
      const int n = e.cbutton.button;
      // The bound keeps newer button numbers from reading past the 21 entries of the map.
      if (n <= 20 && sPadGCMap[n] >= 0) PadSrcSet(1, sPadGCMap[n], e.type == SDL_CONTROLLERBUTTONDOWN);
    }
    // With a game controller the raw joystick events describe the same presses, so they are
    // dropped here.
    return;
  }
  switch (e.type) {
  case SDL_JOYBUTTONDOWN: HandleJoystickKeyDown(e.jbutton.button); break;
  case SDL_JOYBUTTONUP: HandleJoystickKeyUp(e.jbutton.button); break;
  case SDL_JOYHATMOTION: {
    static const int dirs[4] = {SDL_HAT_UP, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_RIGHT};
    // A hat can point in two directions at once. Directions not set are released each time, so
    // moving from up-right to right lets go of Up and keeps Right.
    for (int d : dirs) {
      if (e.jhat.value & d) HandleJoystickKeyDown(0x10000 + d);
      else HandleJoystickKeyUp(0x10000 + d);
    }
    break;
  }
  case SDL_JOYAXISMOTION: {
    const int v = e.jaxis.value, dz = Cfg().JoyAxisDeadzone, a = e.jaxis.axis;
    if (v > dz || v < -dz) {
      // Crossing the dead zone presses one side and releases the other, so a fast flick from end
      // to end cannot leave both held. A value equal to the dead zone counts as centred.
      if (v > 0) HandleJoystickKeyDown(0x20000 + a), HandleJoystickKeyUp(0x40000 + a);
      else HandleJoystickKeyDown(0x40000 + a), HandleJoystickKeyUp(0x20000 + a);
    } else {
      HandleJoystickKeyUp(0x20000 + a);
      HandleJoystickKeyUp(0x40000 + a);
    }
    break;
  }
  default: break;
  }
}

// The latch ends once the game has sampled the panel since the press, or at the fifth frame
// without a sample, so a game that does not read the panel cannot keep it alive.
void TouchLatchAge() {
  if (!sTouchLatch) return;
  if (sTouchSamples.load() != sTouchLatchAt) sTouchLatch = false;
  else if (++sTouchLatchFrames >= 5) sTouchLatch = false;
}

// A tap toggles and a hold is momentary: the press switches fast-forward, and a release more than
// 350 ms later turns it off. With a user speed above 1 the press can only turn it off.
void FastForwardKey(bool down) {
  if (down) {
    sFFDown = true;
    sFFDownAt = NowNs();
    SIM_FFSet(UserSpeed() > 1 ? 0 : !SIM_FFOn());
  } else if (sFFDown) {
    sFFDown = false;
    if (NowNs() - sFFDownAt > 350000000ull) SIM_FFSet(0);
  }
}

void TouchPadWrite(u32 word) {
  u64 t0 = 0, gate = 0;
  // A press or release the controls took arms its probe as a key does.
  if (SimTouch_PressTaken(&t0, &gate)) InputProbeArm(0, t0, gate, PaceTicks(), NowNs());
  if (SimTouch_ReleaseTaken(&t0)) InputProbeArm(1, t0, 0, PaceTicks(), NowNs());
  // Source 2 is changed just where the word differs from the last one, which keeps the register
  // writes to real edges.
  const u32 diff = (word ^ sTouchPadPrev) & 0xFFF;
  for (int i = 0; i < 12; i++)
    if (diff >> i & 1) PadSrcSet(2, i, word >> i & 1);
  sTouchPadPrev = word & 0xFFF;
}

void TouchFFStep() {
  const int edge = SimTouch_FFEdge();
  // A negative edge means that the button did not change.
  if (edge < 0) return;
  FFApply(edge == 1);
  std::fprintf(stderr, "qzport: fast-forward button %s: game speed %d%s\n", edge ? "on" : "off",
               CfgLoad(Cfg().GameSpeed), sFastForward ? " + uncapped (Max)" : "");
}

// Offers an event to the touch controls, then to the GUI, and handles it here only if neither took
// it. Within a key press the order matters as well: full screen comes first, then the pad
// bindings, then the hotkeys, so a key bound to both acts as a pad button.
void DispatchEvent(const SDL_Event &e) {
  if (SimTouch_Active() && SimTouch_Event(&e)) return;
  if (SIM::GUI::ProcessEvent(&e)) return;
  SIM_Config &c = Cfg();
  switch (e.type) {
  case SDL_WINDOWEVENT:
    // The button's release may go to another window, so losing focus ends the press.
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) isMouseDown = false;
    else if (e.window.event == SDL_WINDOWEVENT_CLOSE) SIM_Quit(0);
    return;
  case SDL_QUIT:
    // SIGINT, SIGTERM and the last window closed end the game like a close.
    if (SIM::GUI::Dirty()) SIM_Config_SaveConfigFile(&c);
    SIM_Quit(0);
  // SDL hands over the dropped file's name as memory that the receiver must free.
  case SDL_DROPFILE: SDL_free(e.drop.file); return;
  case SDL_KEYDOWN: {
    // Presses stop here while the GUI takes the keyboard, but SDL_KEYUP has no such test: a key
    // held when the GUI opened must still be released.
    if (SIM::GUI::WantKeyboard()) return;
    const SDL_Keycode k = e.key.keysym.sym;
    const bool repeat = e.key.repeat;
    if (k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
      if (!repeat) ToggleFullScreen();
      return;
    }
    for (int i = 0; i < 12; i++)
      if (Keys()[i] == k) return PadSrcSet(0, kBindOrder[i], true);
    if (k == c.GUIKey) return SIM::GUI::Toggle();
    if (k == SDLK_F1) {
      c.ShowInputPanel = !c.ShowInputPanel;
      SIM_Config_SaveConfigFile(&c);
      return;
    }
    if (k == c.FrameCapToggleKey) {
      if (repeat) return;
      // 3 is unlimited. Leaving it restores the rate saved on the way in, or 0 if the saved value
      // is itself 3 or more.
      if (c.FrameRate == 3) c.FrameRate = c.FrameRateRestore >= 3 ? 0 : c.FrameRateRestore;
      else c.FrameRateRestore = c.FrameRate, c.FrameRate = 3;
      sRateOverlayUntil = Blanks() + 120;
      SIM_Config_SaveConfigFile(&c);
      return;
    }
    if (k == c.FrameCapKey && !repeat) FastForwardKey(true);
    return;
  }
  case SDL_KEYUP:
    KeyboardPadKey(e.key.keysym.sym, false);
    if (e.key.keysym.sym == c.FrameCapKey) FastForwardKey(false);
    return;
  case SDL_MOUSEBUTTONDOWN:
    if (e.button.button != SDL_BUTTON_LEFT || SIM::GUI::WantMouseAt((float)e.button.x, (float)e.button.y) ||
        SimTouch_Active())
      return;
    if (!InRect(e.button.x + 0.5f, e.button.y + 0.5f)) return;
    isMouseDown = true;
    s_tpData.touch = 1;
    // A quick click can go down and up between two samples of the game; the latch stores the
    // sample count at the press so that the touch lasts until it was seen.
    if (!QzOptionFlag("QZPORT_TOUCH_NOLATCH")) {
      sTouchLatch = true;
      sTouchLatchAt = sTouchSamples.load();
      sTouchLatchFrames = 0;
    }
    sTouchLastX = e.button.x + 0.5f, sTouchLastY = e.button.y + 0.5f;
    if (FILE *f = TouchLogFile()) std::fprintf(f, "ev down %u %d %d\n", Blanks(), e.button.x, e.button.y);
    return;
  case SDL_MOUSEMOTION:
    // Outside the screen the last position inside it is kept.
    if (isMouseDown && InRect(e.motion.x + 0.5f, e.motion.y + 0.5f))
      sTouchLastX = e.motion.x + 0.5f, sTouchLastY = e.motion.y + 0.5f;
    return;
  case SDL_MOUSEBUTTONUP:
    if (e.button.button != SDL_BUTTON_LEFT || SimTouch_Active()) return;
    if (FILE *f = TouchLogFile()) std::fprintf(f, "ev up %u %d %d\n", Blanks(), e.button.x, e.button.y);
    if (InRect(e.button.x + 0.5f, e.button.y + 0.5f)) sTouchLastX = e.button.x + 0.5f, sTouchLastY = e.button.y + 0.5f;
    isMouseDown = false;
    return;
  default: JoystickEvent(e); return;
  }
}

// Turns the frame's input into the touch panel state. The touch controls take precedence, then a
// held mouse button, then the latch; a forced touch overrides them all at the end.
void InputReadOut() {
  PadStaleCheck(NowNs());
  int mx = 0, my = 0;
  const Uint32 buttons = SDL_GetMouseState(&mx, &my);
  // A release outside the window may bring no event, so the press ends once both the window's and
  // the global mouse state show the button up.
  if (isMouseDown && !(buttons & SDL_BUTTON_LMASK) && !(SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK))
    isMouseDown = false;
  const float px = mx + 0.5f, py = my + 0.5f;
  const float *r = s_TouchPanelCoords;
  auto touchAt = [&](float x, float y) {
    // Scales window coordinates to 256 by 192 panel points: in a screen from x 100 to 612, 356.5
    // gives floor(128.25), which is 128. The clamp keeps edge values within 0 to 255 and 0 to 191.
    const float fx = std::floor((x - r[0]) * 256 / (r[2] - r[0])), fy = std::floor((y - r[1]) * 192 / (r[3] - r[1]));
    s_tpData.x = (u16)(fx < 0 ? 0 : fx > 255 ? 255 : fx);
    s_tpData.y = (u16)(fy < 0 ? 0 : fy > 191 ? 191 : fy);
    s_tpData.touch = 1;
    s_tpData.validity = 0;
  };
  bool touched = false;
  const bool inside = InRect(px, py);
  float sx = 0, sy = 0;
  if (SimTouch_Active()) {
    TouchPadWrite(SimTouch_Pressed());
    TouchFFStep();
    if (SimTouch_Stylus(&sx, &sy)) touchAt(sx, sy), touched = true;
    else s_tpData.touch = 0, s_tpData.validity = 0;
  } else if (inside && isMouseDown) {
    sTouchLastX = px, sTouchLastY = py;
    touchAt(px, py), touched = true;
  } else if (sTouchLatch) {
    touchAt(sTouchLastX, sTouchLastY), touched = true;
  } else {
    // Not touched; inside the screen x and y follow the pointer.
    if (inside) touchAt(px, py);
    // touchAt has just set touch to 1, so this must come after it.
    s_tpData.touch = 0;
    s_tpData.validity = 0;
  }
  if (touched) {
    if (FILE *f = TouchLogFile(); f && (s_tpData.x != sLoggedTX || s_tpData.y != sLoggedTY))
      std::fprintf(f, "mouse %d %d -> touch %d %d\n", mx, my, s_tpData.x, s_tpData.y);
    sLoggedTX = s_tpData.x, sLoggedTY = s_tpData.y;
  } else {
    // Forgetting the last point makes the next touch get logged even at the same place.
    sLoggedTX = sLoggedTY = -1;
  }
  // The low byte is x and the next one y: 0x6080 gives x 128 and y 96. Zero means no forced touch.
  if (qzport_touch_force) {
    s_tpData.x = (u16)(qzport_touch_force & 0xFF);
    s_tpData.y = (u16)(qzport_touch_force >> 8 & 0xFF);
    s_tpData.touch = 1;
    s_tpData.validity = 0;
  }
}

// Reads the register and the X/Y word back instead of the sources, so the panel shows what the
// game sees. Cleared bits become set ones, in button index order.
u32 PanelKeyBits() {
  const u16 reg = SIM_Read<u16>(s_ioreg9, kKeyReg), xy = SIM_Read<u16>(s_HW_MAIN_MEM_SYSTEM, kXYWord);
  u32 keys = 0;
  for (int i = 0; i < 12; i++)
    if (padBit[i] != 255 && !(reg >> padBit[i] & 1)) keys |= 1u << i;
  if (!(xy & 0x0400)) keys |= 1u << 2;
  if (!(xy & 0x0800)) keys |= 1u << 3;
  return keys;
}

void InputResetForTests() {
  for (int s = 0; s < 4; s++)
    for (int i = 0; i < 12; i++)
      if (sPadSrc[s] >> i & 1) PadSrcSet(s, i, false);
  sPadExtReq.store(0);
  isMouseDown = sTouchLatch = false;
  sTouchPadPrev = 0;
  std::memset(since, 0, sizeof since);
}
}  // namespace simfe

extern "C" {
void SIM_PadExtSet(u32 mask, int on) {
  if (on) sPadExtReq.fetch_or(mask);
  else sPadExtReq.fetch_and(~mask);
}

// The caller's buffer needs 44 bytes for all twelve names: 32 letters, 11 plus signs and the
// terminator.
char *SIM_PadNames(u32 mask, char *buf) {
  buf[0] = 0;
  for (int i = 0; i < 12; i++) {
    if (!(mask >> i & 1)) continue;
    if (buf[0]) std::strcat(buf, "+");
    std::strcat(buf, nm[i]);
  }
  if (!buf[0]) std::strcpy(buf, "-");
  return buf;
}

int Host_SIM_TouchSampled(const TP_Point *sample) {
  // This count is what lets TouchLatchAge drop the latch.
  sTouchSamples.fetch_add(1);
  const bool touched = sample->touch != 0;
  // The first untouched sample after a touch is logged too, so that the log shows the release.
  if (FILE *f = simfe::TouchLogFile(); f && (touched || sTouchLogPrev))
    std::fprintf(f, "tp %u touch %d %d %d\n", Blanks(), sample->touch, sample->x, sample->y);
  sTouchLogPrev = touched;
  return touched;
}
}  // extern "C"
