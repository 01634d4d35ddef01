// The touch controls: layout, fingers, the button word with its short-tap
// latch, the stylus, fast forward and menu buttons, release-latency lines
// and the pause while the app is in the background.
#include "touch.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/host_services.h"
#include "frontend/sim_audio.h"
#include "frontend.h"
#include "frontend/lag.h"
#include "frontend/pace.h"
#include "base/options.h"

using namespace simfe;

namespace {
// The order matters: FingerDown tests the range kButton to kScreen for touches that reach the
// game. With kMenuFF, index 0 is the menu and 1 is fast forward. kInert keeps a finger's slot but
// gives it no effect.
enum Kind { kNone = 0, kButton = 1, kDpad = 2, kScreen = 3, kMenuFF = 4, kInert = 5 };

struct Finger {
  bool used;
  u64 id;
  int kind, index;
  float x, y;
  u64 downNs;
};

// A lifted finger whose bits may still be down in the pad word. It waits in sRel until Releases
// sees them gone, so that the delay from glass to pad can be measured.
struct Release {
  u32 bits;
  u64 touch, app, layer;
  bool latched;
};

TouchLayout sL;
float sU = 1;
// The inputs of the last layout; the -1 values match no real input, so the first call builds one.
int pw = -1, ph = -1;
float pu = -1, pins[4] = {-1, -1, -1, -1};
Finger sF[10];
u32 sLiveMask, sPressed;
// The last frame in which each button is still reported down, even when its finger has left; -1
// means no latch.
s64 sLatchUntil[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
u32 sFrame;
bool sStylusDown, sStylusPending, sStylusLogged;
float sStylusX, sStylusY;
bool sFF;
// -1 means no change, otherwise the new fast-forward state. It waits here until SimTouch_FFEdge
// collects it.
int sFFEdge = -1;
bool sMenuOpen, sController;
// Atomic because SDL may call the event watch from another thread than the one that polls this
// flag.
std::atomic<bool> sBackground;
SDL_threadID sMainThread;
bool sHaveMain;
u64 sPendT0, sPendAt, sPendGate;
bool sTaken;
u64 sTakenT0, sTakenGate;
Release sRel[10];
int sRelN;
bool sRelTaken;
u64 sRelTakenT0;
LogBudget sRelBudget;

int sActive = -1, sForcedW, sForcedH;
bool sRoomNoted;

const char *const kLabels[8] = {"A", "B", "X", "Y", "L", "R", "START", "SELECT"};
const char *const kCentreNames[8] = {"A", "B", "X", "Y", "L", "R", "Start", "Select"};

bool TouchLog() {
  static const bool on = QzOptionFlag("QZPORT_TOUCH_LOG");
  return on;
}
u64 Now() { return NowNs(); }
SIM_Config &Cfg() { return *SIM_GetConfigPtr(); }
bool Hidden() { return sController && Cfg().HideTouchWithController; }
bool PerfTestRuns() { return SIM_PerfTestProgress(nullptr, nullptr) != 0; }

void ReadActive() {
  sActive = 0;
  const char *v = QzOptionText("QZPORT_TOUCH");
  int w = 0, h = 0;
  if (v && std::sscanf(v, "%dx%d", &w, &h) == 2 && w > 0) {
    sActive = 1;
    sForcedW = w, sForcedH = h;
  }
  const char *s = QzOptionText("QZPORT_TOUCH_SCALE");
  const double u = s ? std::atof(s) : 1;
  // Scales outside 0.5 to 8, and text that isn't a number, fall back to 1.
  sU = u >= 0.5 && u <= 8 ? (float)u : 1;
}

// Fingers are made inert instead of freed, so that their later motion and lift still find a slot
// and do nothing. The live mask is not rebuilt here; callers clear it themselves.
void Inert(bool buttonsOnly) {
  for (Finger &f : sF)
    if (f.used && (!buttonsOnly || f.kind == kButton || f.kind == kDpad)) f.kind = kInert;
}

void StylusClear() { sStylusDown = sStylusPending = false; }

void Recompute() {
  u32 live = 0;
  for (const Finger &f : sF) {
    if (!f.used) continue;
    if (f.kind == kButton) live |= 1u << f.index;
    else if (f.kind == kDpad) live |= TouchDpadMask(f.x, f.y);
  }
  // Only newly pressed bits start a latch. A press after frame 10 is reported through frame 13,
  // even if the finger is gone before the next poll; holding on does not extend it.
  const u32 fresh = live & ~sLiveMask;
  for (int b = 0; b < 12; b++)
    if (fresh >> b & 1) sLatchUntil[b] = (s64)sFrame + 3;
  sLiveMask = live;
}

u32 Held(const Finger &f) {
  if (f.kind == kButton) return 1u << f.index;
  if (f.kind == kDpad) return TouchDpadMask(f.x, f.y);
  return 0;
}

// Gives -1 when either stamp is missing. Converting to double first keeps a reversed pair from
// wrapping to a huge value.
double Ms(u64 later, u64 earlier) { return later && earlier ? ((double)later - (double)earlier) / 1e6 : -1; }

void Lift(Finger &f, u64 touch, u64 app) {
  const u64 now = Now();
  // Taken before the slot is cleared, because the bits depend on the finger's kind and position.
  const u32 held = Held(f);
  // sStylusPending is left alone, so a tap that ends before the next poll is still reported once.
  if (f.kind == kScreen) sStylusDown = false;
  // A stamp later than now can't be right, so it is treated as missing.
  if (touch > now) touch = 0;
  if (app > now) app = 0;
  // Marks a release whose button the latch still holds down. That delay is deliberate, so Releases
  // does not measure it.
  bool latched = false;
  for (int b = 0; b < 12; b++)
    if ((held >> b & 1) && sLatchUntil[b] >= (s64)sFrame) latched = true;
  if (TouchLog())
    std::fprintf(stderr, "qzport: touch finger %llx up at %.0f,%.0f held %03x: glass to app %.1f ms, app to touch "
                 "layer %.1f ms\n", (unsigned long long)f.id, f.x, f.y, held, Ms(app, touch), Ms(now, app));
  if (held) {
    // When all ten places are taken, the oldest waiting release is dropped.
    if (sRelN == 10) std::memmove(sRel, sRel + 1, sizeof sRel[0] * 9), sRelN--;
    sRel[sRelN++] = Release{held, touch, app, now, latched};
  }
  // The slot must be empty before Recompute, or the lifted finger's bits would stay in the live
  // mask.
  f = Finger{};
  Recompute();
}

// The nearest button under (x, y): its index, or -1.
int HitButton(float x, float y) {
  int best = -1;
  double bestD = 0;
  for (int i = 0; i < 8; i++) {
    const TouchButton &b = sL.button[i];
    const float cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    const double d = std::hypot(x - cx, y - cy);
    const float g = 6 * sU;
    const bool in = b.round ? d <= b.w / 2 + 7 * sU
                            : x >= b.x - g && x <= b.x + b.w + g && y >= b.y - g && y <= b.y + b.h + g;
    // The touch margins of neighbours can overlap, so the nearest centre wins; at equal distance
    // the lower index stays.
    if (in && (best < 0 || d < bestD)) best = i, bestD = d;
  }
  return best;
}

bool InGrown(const TouchButton &b, float x, float y) {
  const float g = 6 * sU;
  return x >= b.x - g && x <= b.x + b.w + g && y >= b.y - g && y <= b.y + b.h + g;
}

Finger *Slot(u64 id) {
  for (Finger &f : sF)
    if (f.used && f.id == id) return &f;
  return nullptr;
}

void FingerDown(u64 id, float x, float y, u32 timestamp) {
  const u64 now = Now();
  if (Finger *old = Slot(id)) {
    char names[64];
    SIM_Anomaly("touch finger %llx down again while the layer still holds it (%s, kind %d, %.0f ms): let go",
                (unsigned long long)id, SIM_PadNames(Held(*old), names), old->kind, (now - old->downNs) / 1e6);
    // The old touch is let go first, so that one id never fills two slots and its button can't
    // stay held.
    Lift(*old, 0, 0);
  }
  Finger *f = nullptr;
  for (Finger &s : sF)
    if (!s.used) {
      f = &s;
      break;
    }
  if (!f) return;
  *f = Finger{true, id, kInert, 0, x, y, now};
  // The finger keeps its slot as inert while the menu is open, so it can't start acting on the
  // game halfway through a touch.
  if (sMenuOpen) return;
  if (!Hidden()) {
    // Buttons are tried first, then the d-pad circle, and only then menu, fast forward and the
    // lower screen, so a control that overlaps the screen wins. With hidden controls, only the
    // last three respond.
    const int b = HitButton(x, y);
    if (b >= 0) f->kind = kButton, f->index = b;
    else if (std::hypot(x - sL.dpadX, y - sL.dpadY) <= 2 * sL.K) f->kind = kDpad;
  }
  if (f->kind == kInert) {
    if (InGrown(sL.menu, x, y)) f->kind = kMenuFF, f->index = 0;
    else if (InGrown(sL.ff, x, y)) f->kind = kMenuFF, f->index = 1;
    else if (x >= sL.lower[0] && x < sL.lower[2] && y >= sL.lower[1] && y < sL.lower[3]) f->kind = kScreen;
  }
  // Only the first waiting press is timed; further ones are ignored until Pad takes it or gives it
  // up.
  if (f->kind >= kButton && f->kind <= kScreen && !sPendAt) {
    sPendAt = now;
    const u32 ticks = SDL_GetTicks();
    const u32 age = ticks - timestamp;
    // Dates the press back by the event's age: an event 12 ms old moves it 12000000 ns before now.
    // A zero, future or second-old timestamp is not used, and now stands in for it.
    sPendT0 = timestamp && ticks >= timestamp && age < 1000 ? now - (u64)age * 1000000ull : now;
    sPendGate = 0;
  }
  if (TouchLog())
    std::fprintf(stderr, "qzport: touch finger %llx down at %.0f,%.0f kind %d: glass to app %.1f ms, app to touch "
                 "layer %.1f ms\n", (unsigned long long)id, x, y, f->kind, -1.0, -1.0);
  switch (f->kind) {
  case kMenuFF:
    if (f->index == 1) {
      if (PerfTestRuns()) break;
      sFF = !sFF;
      sFFEdge = sFF;
    } else {
      // This makes all fingers inert, the one that opened the menu included.
      SimTouch_MenuRequest();
    }
    break;
  case kScreen:
    // One finger at a time drives the stylus; a second one on the screen is made inert so that the
    // position does not jump between them.
    for (const Finger &o : sF)
      if (&o != f && o.used && o.kind == kScreen) {
        f->kind = kInert;
        return;
      }
    sStylusDown = sStylusPending = true;
    sStylusX = x, sStylusY = y;
    break;
  case kButton:
  case kDpad: Recompute(); break;
  default: break;
  }
}

void FingerMotion(u64 id, float x, float y) {
  // The kind chosen at touch-down stays for the whole touch: sliding off a button keeps it held,
  // while a d-pad finger changes direction as it moves.
  Finger *f = Slot(id);
  if (!f) return;
  f->x = x, f->y = y;
  if (f->kind == kDpad) Recompute();
  else if (f->kind == kScreen) sStylusX = x, sStylusY = y;
}

void FingerUp(u64 id) {
  Finger *f = Slot(id);
  if (!f) return;
  const u64 inj = id < 0x80000000ull ? qzport_keys_touch_ns((int)id) : 0;
  // Without a usable stamp both times are 0, and Releases then drops the entry without measuring
  // it.
  const u64 t = inj && inj <= Now() ? inj : 0;
  Lift(*f, t, t);
}

void Handle(const SDL_Event &e) {
  // SDL gives finger positions as fractions of the window, so the layout must exist before they
  // can become pixels.
  const float x = e.tfinger.x * (float)sL.W, y = e.tfinger.y * (float)sL.H;
  const u64 id = (u64)e.tfinger.fingerId;
  if (e.type == SDL_FINGERDOWN) FingerDown(id, x, y, e.tfinger.timestamp);
  else if (e.type == SDL_FINGERMOTION) FingerMotion(id, x, y);
  else FingerUp(id);
}

bool IsFinger(Uint32 type) { return type == SDL_FINGERDOWN || type == SDL_FINGERUP || type == SDL_FINGERMOTION; }

int Filter(void *, SDL_Event *e) {
  // Returning 0 keeps the event out of SDL's queue because it was handled on arrival. Finger
  // events from other threads, or from before the first layout, are queued as usual, since the
  // finger state has no lock.
  if (!IsFinger(e->type) || !sL.made || !sHaveMain || SDL_ThreadID() != sMainThread) return 1;
  Handle(*e);
  return 0;
}

void EnterBackground() {
  // Both the "will" and the "did" event lead here, and the second must not repeat the work.
  if (sBackground.load()) return;
  Inert(false);
  StylusClear();
  sLiveMask = 0;
  if (sFF) sFF = false, sFFEdge = 0;
  sBackground.store(true);
}

int Watch(void *, SDL_Event *e) {
  const char *what = nullptr;
  switch (e->type) {
  case SDL_APP_TERMINATING: what = "terminating"; break;
  case SDL_APP_LOWMEMORY: what = "low memory"; break;
  case SDL_APP_WILLENTERBACKGROUND: what = "will enter background"; break;
  case SDL_APP_DIDENTERBACKGROUND: what = "did enter background"; break;
  case SDL_APP_WILLENTERFOREGROUND: what = "will enter foreground"; break;
  case SDL_APP_DIDENTERFOREGROUND: what = "did enter foreground"; break;
  default: return 1;
  }
  std::fprintf(stderr, "qzport: app event %s\n", what);
  if (e->type == SDL_APP_WILLENTERBACKGROUND || e->type == SDL_APP_DIDENTERBACKGROUND) EnterBackground();
  else if (e->type == SDL_APP_WILLENTERFOREGROUND || e->type == SDL_APP_DIDENTERFOREGROUND) sBackground.store(false);
  return 1;
}

// The layout in points, then everything times the scale.
void MakeLayout(int W, int H, const float ins[4], bool insetsSet) {
  const float u = sU;
  const float Wp = std::round(W / u), Hp = std::round(H / u);
  const bool land = Hp < Wp;
  float L = ins[0] / u, T = ins[1] / u, R = ins[2] / u, B = ins[3] / u;
  // Without given insets, an active touch layout uses these margins in points for the current
  // orientation.
  if (!insetsSet && SimTouch_Active()) {
    if (land) L = 62, T = 0, R = 62, B = 21;
    else L = 0, T = 62, R = 0, B = 34;
  }
  TouchLayout n{};
  auto rect = [](float x, float y, float w, float h, const char *label) { return TouchButton{x, y, w, h, false, label}; };
  float sx, sy, Sw, Sh, fx, fy;
  bool held = false;
  if (!land) {
    // Keeps 200 points of height for the controls. A 393x852 point window with margins 62 and 34
    // leaves 556 for the screens, so they are 370.67 wide and 556 high.
    Sw = std::min(Wp, (Hp - T - B - 200) / 1.5f);
    if (Sw < 1) Sw = 1, held = true;
    Sh = 1.5f * Sw;
    sx = (Wp - Sw) / 2, sy = T;
    n.button[4] = rect(L + 8, T + Sh + 4, 100, 46, kLabels[4]);
    n.button[5] = rect(Wp - R - 8 - 100, T + Sh + 4, 100, 46, kLabels[5]);
    n.menu = rect(Wp / 2 - 24, T + Sh + 4, 48, 46, "");
    const float Ct = T + Sh + 56, Bl = Hp - B - 8, cy = Ct + (Bl - Ct) / 2;
    float K = std::min((Bl - Ct) / 3, 48.0f);
    // At other scales the cell is also limited by width, so that the d-pad and the face buttons
    // each stay 6 points clear of the 88 point middle column when the side margins are 0.
    if (u != 1) K = std::min({K, (Wp / 2 - 60) / 3.4f, (Wp / 2 - 62) / 3});
    n.K = K;
    n.dpadX = L + 12 + 1.5f * K, n.dpadY = cy;
    fx = Wp - R - 8 - 1.08f * K - 0.62f * K - 2, fy = cy;
    n.ff = rect(Wp / 2 - 44, cy - 59, 88, 34, "");
    n.button[7] = rect(Wp / 2 - 44, cy - 17, 88, 34, kLabels[7]);
    n.button[6] = rect(Wp / 2 - 44, cy + 25, 88, 34, kLabels[6]);
  } else {
    Sh = Hp - T - B;
    if (Sh < 1) Sh = 1, held = true;
    Sw = 2.0f / 3 * Sh;
    sx = (Wp - Sw) / 2, sy = T;
    const float l0 = L + 8, l1 = sx - 8, r0 = sx + Sw + 8, r1 = Wp - R - 8;
    // The narrower side panel sets the cell size: in an 852x393 window with margins 62, 0, 62, 21,
    // each panel is 224 wide, (224 - 16) / 3.5 is 59.4, and the limit of 54 applies.
    n.K = std::min((std::min(l1 - l0, r1 - r0) - 16) / 3.5f, 54.0f);
    n.button[4] = rect(L + 8, T + 8, 100, 46, kLabels[4]);
    n.button[5] = rect(Wp - R - 8 - 100, T + 8, 100, 46, kLabels[5]);
    n.menu = rect(sx - 56, T + 8, 48, 46, "");
    n.ff = rect(sx + Sw + 8, T + 8, 64, 46, "");
    const float cy = (T + 8 + 46 + Hp - B - 8 - 34) / 2, lm = (l0 + l1) / 2, rm = (r0 + r1) / 2;
    n.dpadX = lm, n.dpadY = cy;
    fx = rm, fy = cy;
    n.button[7] = rect(lm - 44, Hp - B - 42, 88, 34, kLabels[7]);
    n.button[6] = rect(rm - 44, Hp - B - 42, 88, 34, kLabels[6]);
  }
  if (held && !sRoomNoted) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f,%.0f,%.0f,%.0f", ins[0], ins[1], ins[2], ins[3]);
    std::fprintf(stderr, "qzport: touch insets %s leave no room for the screens; held to 1 point\n", text);
    sRoomNoted = true;
  }
  const float K = n.K, r = 0.62f * K, d = 1.08f * K;
  // Right, bottom, top, left: this order must match A, B, X, Y in kLabels and the bit numbers that
  // HitButton's index turns into.
  const float fc[4][2] = {{fx + d, fy}, {fx, fy + d}, {fx, fy - d}, {fx - d, fy}};
  for (int i = 0; i < 4; i++) n.button[i] = TouchButton{fc[i][0] - r, fc[i][1] - r, 2 * r, 2 * r, true, kLabels[i]};
  n.screens[0] = sx, n.screens[1] = sy, n.screens[2] = Sw, n.screens[3] = Sh;
  n.safe[0] = L, n.safe[1] = T, n.safe[2] = R, n.safe[3] = B;
  auto scale = [u](TouchButton &b) { b.x *= u, b.y *= u, b.w *= u, b.h *= u; };
  // Everything up to here is in points; from here on the layout is in pixels, as the finger
  // positions are.
  for (TouchButton &b : n.button) scale(b);
  scale(n.menu), scale(n.ff);
  for (float &v : n.screens) v *= u;
  for (float &v : n.safe) v *= u;
  // The lower half of the screens area is the part that takes the stylus.
  n.lower[0] = n.screens[0], n.lower[1] = n.screens[1] + n.screens[3] / 2;
  n.lower[2] = n.screens[0] + n.screens[2], n.lower[3] = n.screens[1] + n.screens[3];
  n.dpadX *= u, n.dpadY *= u, n.K *= u;
  n.W = W, n.H = H;
  n.landscape = H < W;
  n.made = true;
  // After a rotation the controls lie elsewhere, so fingers on them must not go on pressing. A
  // stylus finger keeps its kind.
  if (sL.made && sL.landscape != n.landscape) {
    Inert(true);
    sLiveMask = 0;
  }
  sL = n;
  std::fprintf(stderr, "qzport: touch scale %.3f px per point (dp)\n", u);
  std::fprintf(stderr, "qzport: touch layout %dx%d %s, safe area %.0f %.0f %.0f %.0f, screens %.0f %.0f %.0f %.0f\n", W,
               H, sL.landscape ? "landscape" : "portrait", sL.safe[0], sL.safe[1], sL.safe[2], sL.safe[3],
               sL.screens[0], sL.screens[1], sL.screens[2], sL.screens[3]);
  std::fprintf(stderr, "qzport: touch centres: dpad %.0f,%.0f (cell %.0f)", sL.dpadX, sL.dpadY, sL.K);
  for (int i = 0; i < 8; i++) {
    const TouchButton &b = sL.button[i];
    std::fprintf(stderr, " %s %.0f,%.0f", kCentreNames[i], b.x + b.w / 2, b.y + b.h / 2);
  }
  std::fprintf(stderr, " menu %.0f,%.0f ff %.0f,%.0f\n", sL.menu.x + sL.menu.w / 2, sL.menu.y + sL.menu.h / 2,
               sL.ff.x + sL.ff.w / 2, sL.ff.y + sL.ff.h / 2);
}

void Releases(u32 word) {
  const u64 now = Now();
  int keep = 0;
  for (int i = 0; i < sRelN; i++) {
    const Release &r = sRel[i];
    // The bits are still down, through another finger or a latch, so the release waits for a later
    // poll, for at most two seconds.
    if (r.bits & word) {
      if (now - r.layer <= 2000000000ull) sRel[keep++] = r;
      continue;
    }
    if (!r.touch || r.latched) continue;
    // Keeps the first release until SimTouch_ReleaseTaken fetches it; later ones do not replace
    // it.
    if (!sRelTaken) sRelTaken = true, sRelTakenT0 = r.touch;
    const double late = ((double)now - (double)r.touch) / 1e6;
    int supp = 0;
    if (TouchLog() || (late > 50 && LogBudgetOk(&sRelBudget, 30, &supp))) {
      char names[64];
      std::fprintf(stderr,
                   "input: release %.0f ms late (glass to app %.0f, app to touch layer %.0f, touch layer to pad %.0f): "
                   "touch %s, tick %u", late, Ms(r.app, r.touch), Ms(r.layer, r.app), Ms(now, r.layer),
                   SIM_PadNames(r.bits, names), SIM_InputTickNo());
      if (supp) std::fprintf(stderr, " (%d left out before)", supp);
      std::fputc('\n', stderr);
      sRelBudget.suppressed = 0;
    }
  }
  sRelN = keep;
}

u32 Pad() {
  u32 word = sLiveMask;
  for (int b = 0; b < 12; b++)
    if (sLatchUntil[b] >= (s64)sFrame) word |= 1u << b;
  if (sPendAt) {
    // The press counts as taken once the word has a bit that the last poll lacked, or a stylus
    // touch is waiting. If neither happens within 250 ms the timing is dropped, so that a later
    // press isn't charged with it.
    if ((word & ~sPressed) || sStylusPending) {
      sTaken = true, sTakenT0 = sPendT0, sTakenGate = sPendGate;
      sPendAt = 0;
    } else if (Now() - sPendAt > 250000000ull) {
      sPendAt = 0;
    }
  }
  const bool stylus = sStylusDown || sStylusPending;
  if (TouchLog() && (word != sPressed || stylus != sStylusLogged))
    std::fprintf(stderr, "qzport: touch pad %03x stylus %d frame %u\n", word, stylus ? 1 : 0, sFrame);
  sStylusLogged = stylus;
  Releases(word);
  // Stored last, because the press check and the log line above compare with the previous word.
  sPressed = word;
  return word;
}

Finger *UIKitFinger(u64 id, const char **names, char *buf) {
  Finger *f = Slot(id);
  if (f) *names = SIM_PadNames(Held(*f), buf);
  return f;
}
}  // namespace

namespace simfe {
const TouchLayout &TouchLayoutNow() { return sL; }
u32 TouchPressedNow() { return sPressed; }
bool TouchFF() { return sFF; }
bool TouchHidden() { return Hidden(); }

u32 TouchDpadMask(float x, float y) {
  // The centre is dead up to 0.3 of a cell, and both axes count when neither is 2.4 times the
  // other or more. With K = 50, an offset of 40,20 gives right and down; at 40,16 only right,
  // since 2.4 * 16 is below 40.
  const float dx = x - sL.dpadX, dy = y - sL.dpadY, ax = std::fabs(dx), ay = std::fabs(dy), c = 0.3f * sL.K;
  u32 m = 0;
  if (ax > c && 2.4f * ax > ay) m |= dx > 0 ? 1u << 11 : 1u << 10;
  if (ay > c && 2.4f * ay > ax) m |= dy > 0 ? 1u << 9 : 1u << 8;
  return m;
}

void TouchResetForTests() {
  sL = TouchLayout{};
  pw = ph = -1;
  pu = -1;
  for (float &v : pins) v = -1;
  for (Finger &f : sF) f = Finger{};
  sLiveMask = sPressed = 0;
  for (s64 &v : sLatchUntil) v = -1;
  sFrame = 0;
  sStylusDown = sStylusPending = sStylusLogged = false;
  sFF = false, sFFEdge = -1;
  sMenuOpen = sController = false;
  sBackground.store(false);
  sPendT0 = sPendAt = sPendGate = 0;
  sTaken = sRelTaken = false;
  sRelN = 0;
  sRelBudget = LogBudget{};
  sRoomNoted = false;
  // Reads the options again, so a test can change them before the reset.
  ReadActive();
}
}  // namespace simfe

extern "C" {
int SimTouch_Active(void) {
  if (sActive < 0) ReadActive();
  return sActive;
}

void SimTouch_ForcedSize(int *w, int *h) {
  SimTouch_Active();
  *w = sForcedW, *h = sForcedH;
}

void SimTouch_Hints(void) {
  // Otherwise SDL would also make mouse events out of the touches, and one touch would arrive
  // twice.
  if (SimTouch_Active()) SDL_SetHint("SDL_TOUCH_MOUSE_EVENTS", "0");
}

void SimTouch_Window(SDL_Window *) {
  // App events are watched even when touch is off; the finger filter below is for active touch
  // only. The thread must be noted before the filter goes in, as Filter compares with it.
  SDL_AddEventWatch(Watch, nullptr);
  if (!SimTouch_Active()) return;
  sMainThread = SDL_ThreadID();
  sHaveMain = true;
  SDL_SetEventFilter(Filter, nullptr);
}

void SimTouch_Layout(int W, int H, float *x, float *y, float *w, float *h) {
  SimTouch_Active();
  float ins[4] = {0, 0, 0, 0};
  const char *v = QzOptionText("QZPORT_TOUCH_INSETS");
  const bool set = v && std::sscanf(v, "%f,%f,%f,%f", &ins[0], &ins[1], &ins[2], &ins[3]) == 4;
  // A failed parse may already have filled some of the values, so all four are cleared.
  if (!set) ins[0] = ins[1] = ins[2] = ins[3] = 0;
  // Rebuilds only when the size, the scale or the insets changed; the screens rectangle is
  // returned either way.
  if (!sL.made || W != pw || H != ph || sU != pu || std::memcmp(ins, pins, sizeof ins) != 0) {
    MakeLayout(W, H, ins, set);
    pw = W, ph = H, pu = sU;
    std::memcpy(pins, ins, sizeof ins);
  }
  *x = sL.screens[0], *y = sL.screens[1], *w = sL.screens[2], *h = sL.screens[3];
}

int SimTouch_Event(const SDL_Event *e) {
  if (!IsFinger(e->type)) return 0;
  if (sL.made) Handle(*e);
  // Finger events are reported as consumed even if there is no layout yet to act on them.
  return 1;
}

u32 SimTouch_Pressed(void) {
  // Only this call advances the frame that ages the latches, so it should run once per tick.
  // SimTouch_PadNow reads the word in between without shortening a latch.
  sFrame++;
  return Pad();
}

u32 SimTouch_PadNow(void) { return Pad(); }

int SimTouch_Stylus(float *x, float *y) {
  const bool on = sStylusDown || sStylusPending;
  *x = sStylusX, *y = sStylusY;
  // Cleared by reading, so a tap shorter than a poll is seen once and then ends.
  sStylusPending = false;
  return on;
}

int SimTouch_FFEdge(void) {
  const int e = sFFEdge;
  sFFEdge = -1;
  return e;
}

int SimTouch_MenuOpen(void) { return sMenuOpen; }

void SimTouch_MenuRequest(void) {
  sMenuOpen = true;
  Inert(false);
  sLiveMask = 0;
  StylusClear();
}

void SimTouch_MenuClose(void) {
  if (!sMenuOpen) return;
  sMenuOpen = false;
  // Reports fast forward as on again, so it resumes after the menu; during a performance test it
  // is switched off instead.
  if (sFF) {
    if (PerfTestRuns()) sFF = false, sFFEdge = 0;
    else sFFEdge = 1;
  }
  // Fingers still on the glass lose their slots, so their later motion and lift are ignored.
  for (Finger &f : sF) f = Finger{};
  sLiveMask = 0;
  StylusClear();
  sPendAt = 0;
}

void SimTouch_Controller(int on) {
  sController = on != 0;
  // Controls that vanish under a finger must not stay pressed; touches on the lower screen, menu
  // and fast forward go on.
  if (Hidden()) {
    Inert(true);
    sLiveMask = 0;
  }
}

int SimTouch_PressTaken(u64 *t0, u64 *gate) {
  if (!sTaken) return 0;
  sTaken = false;
  *t0 = sTakenT0, *gate = sTakenGate;
  return 1;
}

int SimTouch_ReleaseTaken(u64 *t0) {
  if (!sRelTaken) return 0;
  sRelTaken = false;
  *t0 = sRelTakenT0;
  return 1;
}

int SimTouch_Background(void) { return sBackground.load(); }
int SIM_InBackground(void) { return sBackground.load(); }

int SimTouchBackgroundWait(void) {
  // Returns 0 at once when there is nothing to wait for, and 1 after a pause.
  if (!SimTouch_Active() || !sBackground.load()) return 0;
  std::fprintf(stderr, "qzport: in the background: paused\n");
  SIM_PerfTestAbort("the app left");
  SIM_Audio_Pause(1);
  while (sBackground.load()) {
    // Pumping lets SDL deliver the foreground event that clears the flag; without it the loop
    // could not end. The second check skips the last 50 ms sleep.
    SDL_PumpEvents();
    if (sBackground.load()) SDL_Delay(50);
  }
  SIM_Audio_Pause(0);
  std::fprintf(stderr, "qzport: back in the foreground\n");
  return 1;
}

float SimTouch_Unit(void) {
  SimTouch_Active();
  return sU;
}
void SimTouch_Safe(float *r) { std::memcpy(r, sL.safe, sizeof sL.safe); }
void SimTouch_Screens(float *r) { std::memcpy(r, sL.screens, sizeof sL.screens); }

void SimTouch_UIKitEnded(u64 id, int cancelled, u64 touchNs, u64 appNs) {
  const char *names = "-";
  char buf[64];
  Finger *f = UIKitFinger(id, &names, buf);
  if (!f) return;
  // An inert finger has no effect to release, so it is let go without a report. Any other kind
  // means the game had missed the end of the touch.
  if (f->kind != kInert)
    SIM_Anomaly("touch finger %llx (%s, kind %d, %.0f ms) %s by UIKit but the end did not reach the game's view: let go",
                (unsigned long long)id, names, f->kind, (Now() - f->downNs) / 1e6, cancelled ? "cancelled" : "ended");
  Lift(*f, touchNs, appNs);
}

void SimTouch_UIKitCancel(u64 id) {
  const char *names = "-";
  char buf[64];
  Finger *f = UIKitFinger(id, &names, buf);
  // Only reports the cancel. The finger keeps its slot and buttons until an up event or
  // SimTouch_UIKitEnded lifts it.
  if (!f || f->kind == kInert) return;
  SIM_Anomaly("touch finger %llx (%s, kind %d, %.0f ms) cancelled by UIKit (a recognizer or the system took it)",
              (unsigned long long)id, names, f->kind, (Now() - f->downNs) / 1e6);
}
}  // extern "C"
