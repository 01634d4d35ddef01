// Scripted keys and touches.
#include "core/keys.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "os/os_tick.h"
#include "hw/sim_hw.h"
#include "base/options.h"

enum : u32 {
  KEY_REG = SIM_REG_KEYINPUT,
  XY_KEYS = 0x3A8,      // the X/Y key word of the system area
  REGISTER_KEYS = 10,
  KEY_X = 10,
  KEY_Y = 11,
  KEY_TAB = 12,
};

namespace {
struct KeyEntry {
  u16 bit;
  bool ext;  // X or Y
  u8 index;
  double when, hold;
  bool whenFrames, holdFrames;
  int boot;  // -1: every boot
};
struct TouchEntry {
  float x0, y0, x1, y1;
  double from, to;
  bool frames;
  u8 state;  // 0 waiting, 1 down, 2 up
  bool stylus;
};
enum Kind { TAP, HOLD, DRAG, STYLUS, NOT_TOUCH };
} // namespace

static const char *const sKeyNames[] = {"a", "b", "select", "start", "right", "left", "up",
                                        "down", "r", "l", "x", "y", "tab", "space"};
static const int kKeyNames = (int)(sizeof sKeyNames / sizeof sKeyNames[0]);

static KeyEntry sKeys[PORT_KEYS_MAX];
static u8 sDown[PORT_KEYS_MAX];
static double sPf[PORT_KEYS_MAX], sPt[PORT_KEYS_MAX];
static TouchEntry sTouches[PORT_KEYS_MAX];
static std::atomic<u64> sUpNs[PORT_KEYS_MAX];
static int sKeyCount, sTouchCount, sDone, sTouchDone;
static double sStart;
static int sBoot;
static std::atomic<bool> sRewind, sScript;
static std::mutex sStepLock;

static double Now(void) {
  return (double)SDL_GetPerformanceCounter() / (double)SDL_GetPerformanceFrequency();
}

// Nanoseconds of the performance counter without an overflowing product.
static u64 CounterNs(void) {
  u64 c = SDL_GetPerformanceCounter(), f = SDL_GetPerformanceFrequency();
  return c / f * 1000000000ull + c % f * 1000000000ull / f;
}

static Kind TouchKind(const char *w) {
  static const char *const prefixes[] = {"tap:", "hold:", "drag:", "stylus:"};
  for (int k = 0; k < 4; k++)
    if (std::strncmp(w, prefixes[k], std::strlen(prefixes[k])) == 0) return (Kind)k;
  return NOT_TOUCH;
}

// The leading decimal number; 0 when there is none.
static double Num(const char *p, const char **end = nullptr) {
  char *e;
  double v = std::strtod(p, &e);
  if (end) *end = e;
  return e == p ? 0 : v;
}

static void ParseTouch(const char *w, Kind kind) {
  const char *colon = std::strchr(w, ':'), *at = std::strchr(w, '@');
  if (!colon || !at || at < colon) {
    std::fprintf(stderr,
                 "qzport: QZPORT_KEYS: %s is not tap:X,Y@WHEN / hold:X,Y@FROM-TO / drag:X0,Y0,X1,Y1@FROM-TO\n", w);
    return;
  }
  int need = kind == DRAG ? 4 : 2, n = 0;
  double v[4] = {};
  for (const char *p = colon + 1; n < need && p < at;) {
    char *e;
    double x = std::strtod(p, &e);
    if (e == p || e > at) break;
    v[n++] = x;
    p = e;
    if (*p != ',') break;
    p++;
  }
  if (n < need) {
    std::fprintf(stderr, "qzport: QZPORT_KEYS: %s: positions missing\n", w);
    return;
  }
  if (sTouchCount >= PORT_KEYS_MAX) {
    static bool said;
    if (!said) std::fprintf(stderr, "qzport: QZPORT_KEYS: more than %d touches: %s and later ones dropped\n",
                            (int)PORT_KEYS_MAX, w);
    said = true;
    return;
  }
  TouchEntry &t = sTouches[sTouchCount++];
  const char *p = at + 1;
  t.frames = *p == 'f';
  if (t.frames) p++;
  t.from = Num(p, &p);
  if (*p == '-') {
    p++;
    if (*p == 'f') p++;
    t.to = Num(p);
  } else {
    t.to = t.from + (kind == TAP ? 4 : kind == STYLUS ? 6 : 0);
  }
  t.x0 = (float)v[0];
  t.y0 = (float)v[1];
  t.x1 = kind == DRAG ? (float)v[2] : t.x0;
  t.y1 = kind == DRAG ? (float)v[3] : t.y0;
  t.state = 0;
  t.stylus = kind == STYLUS;
}

static void ParseKey(const char *w) {
  const char *at = std::strchr(w, '@');
  if (!at) {
    std::fprintf(stderr, "qzport: QZPORT_KEYS: %s is not KEY[*HOLD]@SECONDS\n", w);
    return;
  }
  const char *star = (const char *)std::memchr(w, '*', at - w);
  int len = (int)((star ? star : at) - w), index = -1;
  for (int i = 0; i < kKeyNames && index < 0; i++)
    if ((int)std::strlen(sKeyNames[i]) == len && std::strncmp(w, sKeyNames[i], len) == 0) index = i;
  if (index < 0) {
    std::fprintf(stderr, "qzport: QZPORT_KEYS: no VQH key %.*s\n", len, w);
    return;
  }
  KeyEntry &e = sKeys[sKeyCount++];
  e.index = (u8)index;
  e.bit = (u16)(1u << index);
  e.ext = index == KEY_X || index == KEY_Y;
  const char *p = at + 1;
  e.whenFrames = *p == 'f';
  e.when = Num(e.whenFrames ? p + 1 : p);
  if (star) {
    e.holdFrames = star[1] == 'f';
    e.hold = Num(e.holdFrames ? star + 2 : star + 1);
  } else {
    e.holdFrames = e.whenFrames;
    e.hold = e.whenFrames ? 4 : 0.1;
  }
  const char *hash = std::strchr(at, '#');
  e.boot = hash ? (int)Num(hash + 1) : -1;
}

static void ParseKeys(const char *text) {
  sKeyCount = sTouchCount = sDone = sTouchDone = 0;
  size_t n = std::strlen(text);
  char *s = (char *)std::malloc(n + 1);
  if (!s) return;
  std::memcpy(s, text, n + 1);
  // Commas separate words, except inside touch tokens.
  bool inTouch = false;
  for (size_t i = 0; i < n; i++) {
    if (s[i] == ' ') {
      inTouch = false;
      continue;
    }
    if (i == 0 || s[i - 1] == ' ') inTouch = TouchKind(s + i) != NOT_TOUCH;
    if (s[i] == ',' && !inTouch) s[i] = ' ';
  }
  char *save = nullptr;
  for (char *w = strtok_r(s, " ", &save); w && sKeyCount < PORT_KEYS_MAX; w = strtok_r(nullptr, " ", &save)) {
    Kind k = TouchKind(w);
    if (k != NOT_TOUCH) ParseTouch(w, k);
    else ParseKey(w);
  }
  std::free(s);
  std::memset(sDown, 0, sizeof sDown);
}

// ---------------------------------------------------------------- pressing

// The one writer of the simulated buttons (the script thread, the frame hook
// and the pilot share it): a compare-and-swap of the bits in `mask`, so a
// writer never undoes another's change to a button it does not own.
static void KeysCas(u16 *word, u16 mask, u16 down) {
  u16 old = __atomic_load_n(word, __ATOMIC_ACQUIRE), next;
  do {
    next = (u16)((old | mask) & ~down);
  } while (!__atomic_compare_exchange_n(word, &old, next, true, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE));
}

void PORT_KeysWrite(u32 mask, u32 down) {
  down &= mask;
  if (mask & 0x3FF) KeysCas((u16 *)(s_ioreg9 + KEY_REG), (u16)(mask & 0x3FF), (u16)(down & 0x3FF));
  if (mask & 0xC00) KeysCas((u16 *)(s_HW_MAIN_MEM_SYSTEM + XY_KEYS), (u16)(mask & 0xC00), (u16)(down & 0xC00));
}

u32 PORT_KeysPressed(void) {
  u32 reg = __atomic_load_n((u16 *)(s_ioreg9 + KEY_REG), __ATOMIC_ACQUIRE);
  u32 xy = __atomic_load_n((u16 *)(s_HW_MAIN_MEM_SYSTEM + XY_KEYS), __ATOMIC_ACQUIRE);
  return (~reg & 0x3FF) | (~xy & 0xC00);
}

static void SetKey(const KeyEntry &e, bool down) {
  if (e.index < REGISTER_KEYS || e.ext) {
    PORT_KeysWrite(e.bit, down ? e.bit : 0);
  } else {
    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.sym = e.index == KEY_TAB ? SDLK_TAB : SDLK_SPACE;
    ev.key.keysym.scancode = SDL_GetScancodeFromKey(ev.key.keysym.sym);
    ev.key.timestamp = SDL_GetTicks();
    SDL_PushEvent(&ev);
  }
}

static void PushFinger(int i, Uint32 type, float x, float y) {
  if (sTouches[i].stylus) {
    u32 v = type == SDL_FINGERUP ? 0 : 0x80000000u | ((u32)(int)y & 0xFF) << 8 | ((u32)(int)x & 0xFF);
    __atomic_store_n(&qzport_touch_force, v, __ATOMIC_RELEASE);
    return;
  }
  if (type == SDL_FINGERUP) sUpNs[i].store(CounterNs(), std::memory_order_release);
  int w = 1, h = 1;
  for (Uint32 id = 1; id <= 15; id++) {
    if (SDL_Window *win = SDL_GetWindowFromID(id)) {
      SDL_GetWindowSize(win, &w, &h);
      break;
    }
  }
  SDL_Event ev;
  std::memset(&ev, 0, sizeof ev);
  ev.type = type;
  ev.tfinger.timestamp = SDL_GetTicks();
  ev.tfinger.touchId = 1;
  ev.tfinger.fingerId = i + PORT_FINGER_BASE;
  ev.tfinger.x = x / (float)w;
  ev.tfinger.y = y / (float)h;
  ev.tfinger.pressure = 1.0f;
  SDL_PushEvent(&ev);
}

static void Step(int frame) {
  std::lock_guard<std::mutex> hold(sStepLock);
  if (sRewind.exchange(false)) {
    sBoot++;
    for (int i = 0; i < sKeyCount; i++) {
      if (sDown[i] == 1) SetKey(sKeys[i], false);
      sDown[i] = 0;
    }
    for (int i = 0; i < sTouchCount; i++) {
      if (sTouches[i].state == 1) PushFinger(i, SDL_FINGERUP, sTouches[i].x1, sTouches[i].y1);
      sTouches[i].state = 0;
    }
    sTouchDone = sDone = 0;
    sStart = Now();
  }
  if (sDone >= sKeyCount && sTouchDone >= sTouchCount) return;
  double t = Now() - sStart, n = (double)OS_GetVBlankCount();
  for (int i = 0; i < sTouchCount; i++) {
    TouchEntry &e = sTouches[i];
    if ((int)e.frames != frame || e.state == 2) continue;
    double c = e.frames ? n : t;
    if (e.state == 0) {
      if (e.from > c) continue;
      e.state = 1;
      PushFinger(i, SDL_FINGERDOWN, e.x0, e.y0);
      std::fprintf(stderr, "qzport: %.1f s, frame %.0f: finger %d down at %.0f,%.0f\n", t, n, i, e.x0, e.y0);
    } else if (e.to <= c) {
      PushFinger(i, SDL_FINGERUP, e.x1, e.y1);
      e.state = 2;
      sTouchDone++;
      std::fprintf(stderr, "qzport: %.1f s, frame %.0f: finger %d up\n", t, n, i);
    } else if (e.x0 != e.x1 || e.y0 != e.y1) {
      float v = e.to > e.from ? (float)((c - e.from) / (e.to - e.from)) : 1.0f;
      PushFinger(i, SDL_FINGERMOTION, e.x0 + (e.x1 - e.x0) * v, e.y0 + (e.y1 - e.y0) * v);
    }
  }
  for (int i = 0; i < sKeyCount; i++) {
    const KeyEntry &e = sKeys[i];
    if (sDown[i] == 2) continue;
    bool mine = sDown[i] == 1 && e.holdFrames ? frame == 1 : (int)e.whenFrames == frame;
    if (!mine) continue;
    if (sDown[i] == 0) {
      if (e.boot != -1 && e.boot != sBoot) {
        sDown[i] = 2;
        sDone++;
        continue;
      }
      if (e.when > (e.whenFrames ? n : t)) continue;
      SetKey(e, true);
      sDown[i] = 1;
      sPf[i] = n;
      sPt[i] = t;
      std::fprintf(stderr, "qzport: %.1f s, frame %.0f: %s\n", t, n, sKeyNames[e.index]);
    } else {
      double elapsed = e.holdFrames ? n - sPf[i] : t - sPt[i];
      if (e.hold > elapsed) continue;
      SetKey(e, false);
      sDown[i] = 2;
      sDone++;
    }
  }
}

// ---------------------------------------------------------------- interfaces

int PORT_KeysLoad(const char *script) {
  std::lock_guard<std::mutex> hold(sStepLock);
  ParseKeys(script);
  bool events = sTouchCount > 0;
  for (int i = 0; i < sKeyCount; i++) events |= sKeys[i].index >= KEY_TAB;
  // Finger and keyboard events go through SDL's queue, which needs its
  // events subsystem even headless.
  if (events && !SDL_WasInit(SDL_INIT_EVENTS)) SDL_InitSubSystem(SDL_INIT_EVENTS);
  sStart = Now();
  sBoot = 0;
  sRewind.store(false);
  sScript.store(sKeyCount + sTouchCount > 0);
  return sKeyCount + sTouchCount;
}

void PORT_KeysStep(int frame) { Step(frame); }

static int ScriptThread(void *) {
  for (;;) {
    Step(0);
    SDL_Delay(1);
  }
  return 0;
}

void KeysScriptInit(void) {
  const char *v = QzOptionText("QZPORT_KEYS");
  if (!v || PORT_KeysLoad(v) == 0) return;
  if (SDL_Thread *t = SDL_CreateThread(ScriptThread, "qzport keys", nullptr)) SDL_DetachThread(t);
}

void PORT_KeysFrame(void) {
  if (sScript.load(std::memory_order_acquire)) Step(1);
}

void PORT_KeysReset(void) { sRewind.store(true); }

u64 Host_qzport_keys_touch_ns(int finger) {
  if (finger < PORT_FINGER_BASE || finger >= PORT_FINGER_BASE + PORT_KEYS_MAX) return 0;
  return sUpNs[finger - PORT_FINGER_BASE].load(std::memory_order_acquire);
}
