// Which speed is in force each tick (the user's, a class the engines report,
// fast forward, a test script) and whether the tick's picture is drawn.
#include "speed.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/host_services.h"
#include "frontend/sim_frontend.h"
#include "hw/sim_hw.h"
#include "diag.h"
#include "base/options.h"

namespace simfe {
bool sFastForward;
u32 sFFMsgUntil;
u32 sRateOverlayUntil;
bool sTickPresent = true;
bool sAllTicksPresent = true;
u32 sPresentTickN;
s64 sFSPresentNs;
s64 sWaitNs;
int sFrameForce;
extern bool sDrawNow;
}  // namespace simfe

namespace SIM::GUI {
u8 sDirty;
bool Dirty() { return std::atomic_ref<u8>(sDirty).load(std::memory_order_relaxed) != 0; }
void ClearDirty() { std::atomic_ref<u8>(sDirty).store(0, std::memory_order_relaxed); }
}  // namespace SIM::GUI

namespace {
using namespace simfe;

// sBtlApplied is 0 while no class is in force, otherwise the speed a class has written into
// GameSpeed. During that time sBtlUser holds the user's own speed, so the two must change
// together.
int sBtlOn, sTrSpeed, sSvSpeed, sBtlApplied, sBtlUser;
const char *sWinName = "battle";
bool sFSWasDrawn = true;
u32 sFSRun, sFSNDrawn, sFSNSkipped, sFSLongest;
// Nanoseconds: moving averages of the busy time of drawn and of skipped frames, where 0 means not
// measured yet, and the time saved up or owed that the automatic frame skip may spend.
s64 sFSBusyDrawn, sFSCredit, sFSBusySkipped;
u64 sFSLogAt;
bool sFSLogStarted;

struct ScriptEntry {
  u32 frame;
  int speed;
};
ScriptEntry sScript[8];
// A count of -1 means the option has not been parsed yet; 0 means it was parsed and gave no
// entries.
int sScriptN = -1, sScriptNext;
u32 sScriptFrame;

SIM_Config &Cfg() { return *SIM_GetConfigPtr(); }


int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Unsigned decimal digits at *p, saturating; false when there are none.
bool Digits(const char *&p, u64 &out) {
  if (*p < '0' || *p > '9') return false;
  out = 0;
  while (*p >= '0' && *p <= '9') {
    // out is at most 0xFFFFFFFF before the multiplication, so the product fits in 64 bits and a
    // long run of digits sticks at the limit instead of wrapping.
    out = std::min<u64>(out * 10 + (u64)(*p - '0'), 0xFFFFFFFFull);
    p++;
  }
  return true;
}

// Reads "frame:speed" pairs split by commas, so "60:2,300:1" asks for speed 2 at tick 60 and 1 at
// tick 300. Parsing stops at the first malformed pair or after eight, and the pairs before it stay
// in use.
void ParseScript() {
  sScriptN = 0;
  const char *p = QzOptionText("QZPORT_SPEEDSCRIPT");
  if (p == nullptr) return;
  while (sScriptN < 8) {
    u64 frame = 0, speed = 0;
    if (!Digits(p, frame) || *p != ':') return;
    p++;
    const bool neg = *p == '-';
    if (*p == '-' || *p == '+') p++;
    if (!Digits(p, speed)) return;
    const s64 s = neg ? -(s64)speed : (s64)speed;
    sScript[sScriptN++] = {(u32)frame, (int)std::clamp<s64>(s, -1000000, 1000000)};
    if (*p != ',') return;
    p++;
  }
}

bool ClassInForce() { return sBtlApplied != 0; }

// While a class is in force the choice is remembered in sBtlUser and GameSpeed gets the higher of
// the two. With a class at 3, choosing 2 leaves GameSpeed at 3, and choosing 4 raises it to 4.
void SetUser(int speed) {
  speed = Clamp(speed, 1, 4);
  SIM_Config &c = Cfg();
  if (ClassInForce()) {
    sBtlUser = speed;
    CfgStore(c.GameSpeed, std::max(sBtlApplied, speed));
  } else {
    CfgStore(c.GameSpeed, speed);
  }
}

void SpeedClasses() {
  SIM_Config &c = Cfg();
  // Must be read before GameSpeed is overwritten below. With user speed 1 and battle speed 3,
  // GameSpeed becomes 3 and sBtlUser 1; on later ticks u is still 1, and when the battle ends h is
  // 0 and GameSpeed goes back to 1.
  const int u = UserSpeed();
  const int b = sBtlOn ? Clamp(CfgLoad(c.BattleSpeed), 1, 4) : 0;
  const int t = sTrSpeed;
  // Uncapped fast forward switches the save class off; the battle and transition classes still
  // count.
  const int s = sFastForward ? 0 : sSvSpeed;
  const int h = std::max({b, t, s});
  if (h > u) {
    const char *label = sBtlOn ? "battle" : s >= t ? "save" : "transition";
    if (h != sBtlApplied) std::fprintf(stderr, "qzport: %s speed %s (game speed %d)\n", label, "on", h);
    sWinName = label;
    sBtlUser = u;
    CfgStore(c.GameSpeed, h);
    sBtlApplied = h;
    return;
  }
  if (ClassInForce()) {
    std::fprintf(stderr, "qzport: %s speed %s (game speed %d)\n", sWinName, "off", u);
    CfgStore(c.GameSpeed, u);
  }
  sBtlApplied = 0;
}

void SkipCount(bool drawn) {
  if (drawn) {
    sFSNDrawn++;
    sFSRun = 0;
  } else {
    sFSNSkipped++;
    sFSRun++;
    sFSLongest = std::max(sFSLongest, sFSRun);
  }
}

// 1 drawn, 0 skipped, -1 not drawn (presents nothing).
int SkipRule() {
  // Forced draws come before the other rules and use up one count per decision.
  if (sFrameForce > 0) {
    sFrameForce--;
    return 1;
  }
  // A shot due soon takes a freshly drawn picture.
  if (SIM_ShotDueIn() <= 0.2) return 1;
  if (!SIM_HasFrameRenderer()) return 1;
  if (SIM_Read<u32>(s_ioreg9, 0x064) >> 31) return 1;
  const SIM_Config &c = Cfg();
  const int fs = CfgLoad(c.FrameSkip);
  const int plain = sTickPresent ? 1 : -1;
  if (fs == 0 || !sTickPresent) return plain;
  // One picture in n + 1 is drawn: FrameSkip 2 draws at counts 0, 3, 6. When some ticks present
  // nothing, sPresentTickN replaces the blank count; with every second tick presenting and
  // FrameSkip 1, the blank count would give the same remainder each time, so all or none would be
  // drawn.
  if (fs <= 60) {
    if (sFSRun > 103) return plain;
    const u32 n = (u32)fs;
    const u32 cnt = sAllTicksPresent ? g_v_blank_count : sPresentTickN;
    return cnt % (n + 1) == 0 ? 1 : 0;
  }
  // Automatic skip draws when the tick's time, plus any credit once skipped frames have been
  // measured, covers the average cost of a drawn frame. At game speed 2 the tick's time is 8357500
  // ns. After four skips in a row the test on sFSRun fails and the plain rule decides.
  if (fs == 255 && sFSRun <= 3 && CfgLoad(c.FrameRate) != 3 && !sFastForward && sFSBusyDrawn > 0) {
    const s64 b = kTickNs / GameSpeedNow();
    const bool draw = sFSBusySkipped != 0 ? b + sFSCredit >= sFSBusyDrawn : b >= sFSBusyDrawn;
    return draw ? 1 : 0;
  }
  return plain;
}
}  // namespace

namespace simfe {
int UserSpeed() {
  const int g = CfgLoad(Cfg().GameSpeed);
  // The remembered speed counts only while GameSpeed still equals what the class wrote. If it
  // differs, the setting was changed in the meantime and is itself taken as the user's speed.
  return Clamp(ClassInForce() && g == sBtlApplied ? sBtlUser : g, 1, 4);
}

int GameSpeedNow() { return Clamp(CfgLoad(Cfg().GameSpeed), 1, 4); }

void SpeedTickBegin() {
  if (sScriptN < 0) ParseScript();
  // At most one entry is applied per tick, so two entries for the same frame take effect on
  // successive ticks. It runs before SpeedClasses so that the new user speed is weighed against
  // the classes in the same tick.
  if (sScriptNext < sScriptN && sScriptFrame >= sScript[sScriptNext].frame) SetUser(sScript[sScriptNext++].speed);
  sScriptFrame++;
  SpeedClasses();
}

void SpeedResetForTests() {
  sBtlOn = sTrSpeed = sSvSpeed = sBtlApplied = sBtlUser = 0;
  sWinName = "battle";
  sFastForward = false;
  sFSWasDrawn = true;
  sFSRun = sFSNDrawn = sFSNSkipped = sFSLongest = 0;
  sFSBusyDrawn = sFSCredit = sFSBusySkipped = 0;
  sFSLogStarted = false;
  sScriptN = -1;
  sScriptNext = 0;
  sScriptFrame = 0;
  sTickPresent = sAllTicksPresent = true;
  sPresentTickN = 0;
  sFSPresentNs = sWaitNs = 0;
  sFrameForce = 0;
}
// Settings up to 4 fast forward by raising the user's speed, to at least 2. Higher settings put
// the user's speed at 1 and set sFastForward instead; switching off also returns the user's speed
// to 1.
void FFApply(bool on) {
  SIM_Config &c = Cfg();
  const int m = CfgLoad(c.FastForwardSpeed);
  if (on && m <= 4) {
    SetUser(std::max(m, 2));
    sFastForward = false;
  } else {
    if (ClassInForce()) {
      sBtlUser = 1;
      CfgStore(c.GameSpeed, sBtlApplied);
    } else {
      CfgStore(c.GameSpeed, 1);
    }
    sFastForward = on && m > 4;
  }
}
}  // namespace simfe

extern "C" {
int SIM_SetBattle(int flag) {
  sBtlOn = flag ? 1 : 0;
  return sBtlOn;
}
void SIM_SetTransition(int speed) { sTrSpeed = Clamp(speed, 0, 4); }
void SIM_SetSave(int speed) { sSvSpeed = Clamp(speed, 0, 4); }

int SIM_SpeedSetUser(int speed) {
  SetUser(speed);
  return sBtlApplied;
}

int SIM_FFOn(void) { return UserSpeed() > 1 ? 1 : sFastForward; }

void SIM_FFSet(int on) {
  FFApply(on != 0);
  sFFMsgUntil = g_v_blank_count + 90;
  std::fprintf(stderr, "qzport: fast forward %s: game speed %d%s\n", on ? "on" : "off", CfgLoad(Cfg().GameSpeed),
               sFastForward ? " + uncapped (Max)" : "");
}

const char *SIM_FFLabel(void) {
  static char label[16];
  return FFLabel(label);
}

int SIM_FastForwarding(void) { return CfgLoad(Cfg().FrameRate) == 3 || sFastForward ? 1 : 0; }

int SIM_FrameSkipDecide(void) {
  const int r = SkipRule();
  // A tick that presents nothing gives -1 and is left out of the counts, yet it is still marked as
  // not drawn, so SIM_FrameSkipEnd puts its time in the skipped average.
  if (r >= 0) SkipCount(r == 1);
  sFSWasDrawn = r == 1;
  return r == 1;
}

int SIM_FrameSkipping(void) { return sDrawNow ? 0 : 1; }

void SIM_FrameSkipEnd(s64 busy) {
  const s64 b = kTickNs / GameSpeedNow();
  const s64 q = std::max(sFSPresentNs, b);
  // Caps one measurement at four periods, so a single long stall cannot dominate the average. The
  // average then moves a quarter of the way: from 8 ms, a 12 ms frame gives 9 ms.
  busy = std::min(busy, 4 * q);
  s64 &avg = sFSWasDrawn ? sFSBusyDrawn : sFSBusySkipped;
  avg = avg == 0 ? busy : avg + (busy - avg) / 4;
  const SIM_Config &c = Cfg();
  const int fs = CfgLoad(c.FrameSkip);
  // Time left over is saved up to one period q, and debt stops at three ticks' time, so one slow
  // stretch does not hold back drawing for long.
  if (fs == 255) sFSCredit = std::max(std::min(q, b + sFSCredit - busy), -3 * b);
  static const bool log = QzOptionFlag("QZPORT_FPSLOG") && *QzOptionText("QZPORT_FPSLOG") != 0;
  if (!log || fs == 0) return;
  const u64 now = SDL_GetTicks64();
  if (!sFSLogStarted) {
    sFSLogStarted = true;
    sFSLogAt = now;
    return;
  }
  if (now - sFSLogAt < 1000) return;
  sFSLogAt = now;
  std::printf("skip drawn %u skipped %u longest %u busy drawn %.1f skipped %.1f ms\n", sFSNDrawn, sFSNSkipped,
              sFSLongest, sFSBusyDrawn / 1e6, sFSBusySkipped / 1e6);
  sFSNDrawn = sFSNSkipped = sFSLongest = 0;
}
}  // extern "C"

// Gives back the user's own speed when the value is the one a class put in force, so a temporary
// class speed does not replace it.
u8 SIM_SpeedForFile(u8 speed) { return ClassInForce() && speed == sBtlApplied ? (u8)sBtlUser : speed; }

char *FFLabel(char *buffer) {
  const int u = UserSpeed();
  if (sFastForward) std::snprintf(buffer, 16, "FF Max");
  else if (u > 1) std::snprintf(buffer, 16, "FF %dx", u);
  else buffer[0] = 0;
  return buffer;
}

namespace SIM::GUI {
void SetDisplayCap(int n) {
  SIM_Config &c = Cfg();
  const int stored = CfgLoad(c.FrameRate);
  const int cur = stored <= 3 ? stored : 0;
  if (n == cur) return;
  if (n == 3) {
    // Remembers the earlier cap only if it was 0 to 2, so choosing 3 does not overwrite the
    // restore value with 3 or with an out-of-range setting.
    if (stored <= 2) CfgStore(c.FrameRateRestore, stored);
  } else {
    CfgStore(c.FrameRateRestore, n);
  }
  CfgStore(c.FrameRate, n);
  CfgStore(sDirty, 1);
}

void SetFrameSkip(int n) {
  SIM_Config &c = Cfg();
  const int fs = CfgLoad(c.FrameSkip);
  if (fs == 255 && n == 4) return;
  // Stored skips above 3 are shown as choice 3, so picking 3 while 5 is stored leaves the 5 alone.
  // Choice 4 stands for the automatic value 255.
  if (fs != 255 && std::min(fs, 3) == n) return;
  CfgStore(c.FrameSkip, n == 4 ? 255 : n);
  CfgStore(sDirty, 1);
}

void SetFF(int i) {
  SIM_Config &c = Cfg();
  const int m = CfgLoad(c.FastForwardSpeed);
  // Choices 0 to 3 stand for stored values 2 to 5, and out-of-range values map to the nearest end.
  // Choice 3 stores 5, which FFApply treats as uncapped.
  const int cur = m < 2 ? 0 : m >= 6 ? 3 : m - 2;
  if (i == cur) return;
  CfgStore(c.FastForwardSpeed, i + 2);
  if (SIM_FFOn()) SIM_FFSet(1);
  CfgStore(sDirty, 1);
}
}  // namespace SIM::GUI
