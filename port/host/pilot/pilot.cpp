// The pilot's frame entries and its token interpreter: one token of the
// script at a time, one call per pilot frame, on the game's thread.
#include "pilot/pilot.h"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include "core/keys.h"
#include "core/machine.h"
#include "core/testrun.h"
#include "host/ovl.h"
#include "host/qzgame.h"
#include "pilot/services.h"
#include "os/os_tick.h"
#include "rtc/rtc.h"
#include "base/options.h"

namespace pilot {

enum : int {
  SCRIPT_MAX = 65535,
  DEFAULT_TIMEOUT = 20000,
  DEFAULT_HANG = 3000,
  STUCK_FRAMES = 2000,
  ZONE_QUIET = 30,
  MISSED_BLANKS = 6,
};

u32 sPulse = ZR_KEY_B;
u32 sCnt;
int sEncOverride = -1;
int sCatchTalk;

// The script, copied in; tokens are known by their offset in it, so a rebase
// onto a text with the same prefix keeps every step's state.
static char sScript[SCRIPT_MAX + 1];
static int sLen;
// sHave stays false for an absent or empty script; Pilot then returns before it writes any key. A
// rebase may set it later.
static bool sRead, sHave;
static char sNewText[SCRIPT_MAX + 1];
static bool sNewWaiting, sNewTooLong;
// sTok is the offset of the current token, or of the space before it right after Advance. sRest is
// where the last frame found the token; DumpMap passes the script from there on as the map's
// targets.
static int sTok, sRest;

static int sAgeTok = -1, sAge;
// To: fills sTimeoutNext; the next token to start takes it into sTimeoutTok and clears it, so the
// budget serves one token.
static int sTimeoutNext, sTimeoutTok;
static int sMash, sMashZone = -1, sMashQuiet;
static int sHold;
static u32 sHoldKeys;
static int sIdle;
static int sZoneTok = -1, sBest = -1, sStuck, sTotalStuck, sLastX, sLastZ, sPrevFx, sPrevFz, sStill;
static s64 sZone = -1;
static int sPrevEvent;
static int sQuiet;
static int sM, sD, sH;
// sValid stays set from the first field frame on, sCalled is set by a field frame and cleared by
// the next V-blank, and sInFrame holds while ZuraRizor_Frame runs Pilot.
static bool sValid, sCalled, sInFrame;
static ZuraRizorStatus sLast;
static int sMissed;
static int sHang, sHangFrames, sHangTok = -1, sHangX, sHangZ, sHangEvent;
static u32 sHangZone;
static bool sBattleNoSaid;
static u32 sPosZone = 0xFFFFFFFFu;
static int sPosX = INT_MIN, sPosZ = INT_MIN;

static const ZuraRizorStatus sNone = {"?", NO_ZONE, -1, -1, 1, -1, -1, 0, 0, 0, 0};

// ---------------------------------------------------------------- helpers

u32 VBlank(void) { return OS_GetVBlankCount(); }

bool BattleOn(void) { return PORT_Game && PortOvl_IsLoaded(PORT_Game->battleOvl); }

bool Fresh(s32 stamp) { return stamp != 0 && VBlank() - (u32)stamp <= 3; }

bool InFrame(void) { return sInFrame; }

bool MapFilled(void) { return ZuraRizorMap_Get()->ok != 0; }

void DumpMap(const ZuraRizorStatus &status, const char *why) {
  ZuraRizorMap_SetTargets(sScript + sRest);
  ZuraRizorMap_Dump(status.game, why, VBlank());
}

const char *Env(const char *name) { return QzOptionText(name); }

// The first character decides: unset, empty, 0 and 01 are off, while text with another start, even
// no, is on.
bool EnvOn(const char *name) {
  const char *v = Env(name);
  return v && *v && *v != '0';
}

// A variable that counts when it reads as a number of at least 1, read once.
static int EnvNum(const char *name, int fallback) {
  const char *v = Env(name);
  if (!v) return fallback;
  const char *end;
  s32 n = Num(v, v + std::strlen(v), &end);
  return end != v && n >= 1 ? n : fallback;
}

static bool Digit(char c) { return c >= '0' && c <= '9'; }

// Takes the sign, then the base, then the digits in 64 bits, and clamps the result to 32 bits;
// with base 0, 0x1F gives 31 and 010 gives 8.
s32 Num(const char *p, const char *limit, const char **end, int base) {
  const char *q = p;
  bool neg = false;
  if (q < limit && (*q == '-' || *q == '+')) neg = *q++ == '-';
  int b = base;
  if (base == 0) {
    b = 10;
    if (limit - q >= 3 && q[0] == '0' && (q[1] == 'x' || q[1] == 'X') && std::isxdigit((unsigned char)q[2])) {
      b = 16;
      q += 2;
    } else if (q < limit && q[0] == '0') {
      b = 8;
    }
  }
  s64 v = 0;
  const char *digits = q;
  for (; q < limit; q++) {
    int d;
    char c = *q;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    if (d >= b) break;
    v = v * b + d;
    // Holding v at 2147483648 keeps a long run of digits from overflowing 64 bits, yet still lets
    // a minus sign reach INT_MIN.
    if (v > (s64)INT_MAX + 1) v = (s64)INT_MAX + 1;
  }
  if (q == digits) {
    if (end) *end = p;
    return 0;
  }
  if (end) *end = q;
  if (neg) return (s32)(-v < INT_MIN ? INT_MIN : -v);
  return (s32)(v > INT_MAX ? INT_MAX : v);
}

const char *NextTok(const char *p) {
  while (*p && *p != ' ') p++;
  return p;
}

int TokLen(const char *token) { return (int)(NextTok(token) - token); }

bool Starts(const char *token, const char *prefix) {
  size_t n = std::strlen(prefix);
  return (size_t)TokLen(token) >= n && std::strncmp(token, prefix, n) == 0;
}

static bool Is(const char *token, const char *word) {
  return TokLen(token) == (int)std::strlen(word) && Starts(token, word);
}

void SetKeys(u32 keys) { PORT_KeysWrite(0xFFF, keys); }

// A letter's place in kLetters is its bit number: a is bit 0, b bit 1, y bit 11, so ab gives 3.
// Other letters add nothing. The loop stops at the closing zero before strchr sees it, since
// strchr would find that too and set bit 12.
u32 KeyBits(const char *text, const char **end) {
  static const char kLetters[] = "abesRLUDrlxy";
  u32 keys = 0;
  const char *p = text;
  for (; *p && *p != ':' && *p != ' '; p++)
    if (const char *k = std::strchr(kLetters, *p)) keys |= 1u << (k - kLetters);
  if (end) *end = p;
  return keys;
}

int TokenTimeout(void) {
  static const int env = EnvNum("QZPORT_PILOT_TIMEOUT", DEFAULT_TIMEOUT);
  return sTimeoutTok > 0 ? sTimeoutTok : env;
}

int HangLimit(void) {
  static const int env = EnvNum("QZPORT_PILOT_HANG", DEFAULT_HANG);
  return env;
}

void Quit(int code) { PORT_EndRun(code); }

// The text of why is read here: it must be exactly "script done" or "end token" for exit code 0,
// and a start of stuck or timeout picks the dump's name. Rewording a caller's text changes the
// result.
void End(const ZuraRizorStatus &status, const char *why) {
  if (sInFrame && EnvOn("QZPORT_MAPDUMP")) {
    const char *name = std::strncmp(why, "stuck", 5) == 0     ? "stuck"
                       : std::strncmp(why, "timeout", 7) == 0 ? "timeout"
                                                              : "end";
    DumpMap(status, name);
  }
  PORT_OpenFilesLine();
  std::fprintf(stderr, "pilot: %s at V-blank %u\n", why, VBlank());
  std::fprintf(stderr, "pos: %s Z zone %u %d,%d\n", status.game ? status.game : "?", status.zone, status.x,
               status.z);
  bool ok = std::strcmp(why, "script done") == 0 || std::strcmp(why, "end token") == 0;
  PORT_EndRun(ok ? 0 : 1);
}

// Takes over the keys while something other than the token's own step runs. The order matters: a
// battle question comes first, then keys the status asks to hold, then the tap on one frame in
// four.
void PressEvent(const ZuraRizorStatus &status) {
  bool battle = status.event == 2;
  if (battle && gZuraRizorYesNo == 2) {
    if (!sBattleNoSaid)
      std::fprintf(stderr, "pilot: battle yes/no question: answering No at V-blank %u\n", VBlank());
    sBattleNoSaid = true;
    sCnt++;
    SetKeys(sCnt % 4 == 0 ? ZR_KEY_B : 0);
    return;
  }
  if (gZuraRizorYesNo != 2) sBattleNoSaid = false;
  if (status.holdKeys) {
    SetKeys(status.holdKeys);
    return;
  }
  sCnt++;
  SetKeys(sCnt % 4 == 0 ? (battle ? ZR_KEY_A : sPulse) : 0);
}

// ---------------------------------------------------------------- script

static const char *Tok(void) { return sScript + sTok; }

long TokenId(const char *token) {
  if (token >= sScript && token <= sScript + SCRIPT_MAX) return (long)(token - sScript);
  return (long)(intptr_t)token;
}

// Stops at the space after the token; Pilot skips it on its next frame, so the next token starts a
// frame later.
static void Advance(void) { sTok = (int)(NextTok(Tok()) - sScript); }

static bool CopyScript(const char *text, char *to, int *len) {
  size_t n = std::strlen(text);
  if (n > SCRIPT_MAX) return false;
  std::memcpy(to, text, n + 1);
  *len = (int)n;
  return true;
}

static void ReadScript(void) {
  sRead = true;
  const char *v = Env("QZPORT_PILOT");
  if (!v || !*v) return;
  if (!CopyScript(v, sScript, &sLen)) {
    std::fprintf(stderr, "pilot: QZPORT_PILOT is longer than %d characters\n", (int)SCRIPT_MAX);
    Quit(1);
  }
  sHave = true;
}

static void Rebase(const ZuraRizorStatus &status) {
  sNewWaiting = false;
  if (sNewTooLong) {
    sNewTooLong = false;
    std::fprintf(stderr, "pilot: rebase: the leg's pilot is longer than %d characters\n", (int)SCRIPT_MAX);
    End(status, "rebase");
  }
  // The text must match up to the end of the current token. In "10,5 W30 C" with W30 current, the
  // first 8 characters must be the same and the rest may differ. With no script yet the prefix is
  // 0 and any text fits.
  int prefix = sHave ? (int)(NextTok(Tok()) - sScript) : 0;
  int n = (int)std::strlen(sNewText);
  if (n < prefix || std::memcmp(sNewText, sScript, (size_t)prefix) != 0) {
    std::fprintf(stderr, "pilot: rebase: the leg's pilot differs from the snapshot's in its first %u characters\n",
                 (unsigned)prefix);
    End(status, "rebase");
  }
  // sTok and the step counters stay as they are, so the current token goes on where it was.
  std::memcpy(sScript, sNewText, (size_t)n + 1);
  sLen = n;
  sHave = n > 0;
}

// ---------------------------------------------------------------- hang check

static void HangCheck(const ZuraRizorStatus &status) {
  bool battle = status.event == 2;
  // The count runs while an event lasts and token, zone, tile and event kind stay the same; a
  // change in one of them, or no event, starts it over.
  if (status.event == 0 || sTok != sHangTok || status.zone != sHangZone || status.x != sHangX ||
      status.z != sHangZ || status.event != sHangEvent) {
    sHang = sHangFrames = 0;
    sHangTok = sTok;
    sHangZone = status.zone;
    sHangX = status.x;
    sHangZ = status.z;
    sHangEvent = status.event;
    return;
  }
  int limit = HangLimit();
  // A To: budget above the limit raises it, so the hang check does not cut short a token that was
  // given more time.
  if (sTimeoutTok > limit) limit = sTimeoutTok;
  // Battles get four times the limit, 12000 frames by default; the test against INT_MAX / 4 keeps
  // the product from overflowing.
  if (battle) limit = limit > INT_MAX / 4 ? INT_MAX : limit * 4;
  sHang++;
  sHangFrames++;
  // Outside battles, and without a filled field map, 12 of every 16 counted frames are taken back.
  // The count then grows by 4 in 16 frames, so a limit of 3000 lasts about 12000 frames.
  if (sHangFrames % 16 == 0 && !battle && !(sInFrame && MapFilled())) sHang -= 12;
  if (sHang < limit) return;
  const char *hint = "";
  if (!battle && gZuraRizorFieldYesNo) hint = ", a yes/no list is up (Py or Pn answers it)";
  else if (!battle && gZuraRizorList) hint = ", a list menu is up (Pl:N answers it)";
  else if (gZuraRizorNameIn) hint = ", the naming screen is up (Pk answers it)";
  PORT_StateLine();
  std::fprintf(stderr, "pilot: hang: %.*s, event %s, zone %u %d,%d, no progress in %d frames%s at V-blank %u\n",
               TokLen(Tok()), Tok(), battle ? "battle" : "on", status.zone, status.x, status.z, sHang, hint,
               VBlank());
  if (sInFrame && status.zone != NO_ZONE) DumpMap(status, "hang");
  SetKeys(0);
  End(status, "hang");
}

// ---------------------------------------------------------------- own tokens

static void Clock(const ZuraRizorStatus &status) {
  const char *t = Tok();
  const char *end = NextTok(t);
  if (sAge == 1) {
    sM = sD = sH = 0;
    // Skips the 7 characters of X:time: at the front. The token X:time:12:25:8 gives month 12, day
    // 25, hour 8; parts left out stay 0.
    const char *p = t + 7;
    sM = Num(p, end, &p);
    if (p < end && *p == ':') sD = Num(p + 1, end, &p);
    if (p < end && *p == ':') sH = Num(p + 1, end, &p);
    int year = RTC_HostClockYear();
    if (!year) {
      const char *v = Env("QZPORT_BENCH_CLOCK");
      const char *ye;
      int y = v ? Num(v, v + std::strlen(v), &ye) : 0;
      year = v && ye != v ? y : 2026;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02dT%02d:00:00", year, sM, sD, sH);
    RTC_SetHostClock(year, sM, sD, sH, 0, 0);
    std::fprintf(stderr, "pilot: X:time: clock set to %s (game reads %d/%d %d:00, season %d)\n", text,
                 gZuraRizorClock.month, gZuraRizorClock.day, gZuraRizorClock.hour, gZuraRizorClock.season);
  }
  bool reads = gZuraRizorClock.month == sM && gZuraRizorClock.day == sD && gZuraRizorClock.hour == sH;
  // Waits until month, day and hour agree, but from frame 60 on the token is done either way and
  // the log line says so.
  if (!reads && sAge < 60) return;
  std::fprintf(stderr, "pilot: X:time: the game reads %d/%d %d:00, season %d after %d frames%s\n",
               gZuraRizorClock.month, gZuraRizorClock.day, gZuraRizorClock.hour, gZuraRizorClock.season, sAge,
               reads ? "" : " (NOT the clock set)");
  (void)status;
  Advance();
}

static void RunScript(const ZuraRizorStatus &status) {
  const char *t = Tok();
  int r = CheatStep(sScript, t);
  if (r == 0) {
    sQuiet = 0;
    if (status.event) PressEvent(status);
    else SetKeys(0);
    return;
  }
  if (r == 2) End(status, "script zone");
  const char *end = NextTok(t);
  if (*end == ' ') {
    const char *n = end + 1;
    // When the next token answers a question, a naming screen or a list, this token ends at once
    // with the event still running; waiting for quiet here would press through the very screen
    // that token is meant for.
    if (Is(n, "Py") || Is(n, "Pn") || PkTokenMode(n) || Starts(n, "Pl:")) {
      std::fprintf(stderr, "pilot: %.*s started at V-blank %u\n", TokLen(t), t, VBlank());
      Advance();
      return;
    }
  }
  if (status.event) {
    sQuiet = 0;
    PressEvent(status);
    return;
  }
  SetKeys(0);
  // Without such a token, the script counts as over after 8 frames in a row without an event, so a
  // short gap between two events does not end it.
  if (++sQuiet >= 8) {
    std::fprintf(stderr, "pilot: %.*s done at V-blank %u\n", TokLen(t), t, VBlank());
    Advance();
  }
}

static void Unknown(const char *t, int len) {
  std::fprintf(stderr, "pilot: unknown token %.*s\n", len, t);
  Quit(2);
}

static void Hold(void) {
  const char *t = Tok(), *p;
  u32 keys = KeyBits(t + 1, &p);
  const char *end = NextTok(t);
  // A hold of no key is a typing slip, not a wait: a wait has its own tokens.
  if (keys == 0) return Unknown(t, (int)(end - t));
  int n = *p == ':' ? Num(p + 1, end, nullptr) : 0;
  SetKeys(keys);
  // With no count, or 0 or 1, the press lasts this frame and the token is done. Otherwise this
  // frame presses too and Pilot presses for n more, so Ka:5 holds A on 6 frames.
  if (n <= 1) {
    Advance();
    return;
  }
  sHold = n;
  sHoldKeys = keys;
}

static void Mash(bool zone) {
  const char *t = Tok();
  const char *end = NextTok(t);
  if (zone) {
    sMashZone = Num(t + 3, end, nullptr);
    sMashQuiet = 0;
    // sMash doubles as the time limit here, since Pilot's age count stands still while a mash
    // runs.
    sMash = TokenTimeout();
  } else {
    sMashZone = -1;
    sMash = Num(t + 1, end, nullptr);
  }
  if (sMash <= 0) {
    sMash = 0;
    Advance();
  }
}

// One frame of a running mash.
static void MashFrame(const ZuraRizorStatus &status) {
  sCnt++;
  SetKeys(sCnt % 4 == 0 ? sPulse : 0);
  if (sMashZone < 0) {
    if (--sMash == 0) Advance();
    return;
  }
  // The mash ends after 30 frames in a row in the wanted zone without an event; one frame
  // elsewhere or in an event starts the count over.
  if ((s64)status.zone == sMashZone && status.event == 0) sMashQuiet++;
  else sMashQuiet = 0;
  if (sMashQuiet >= ZONE_QUIET) {
    sMash = 0;
    SetKeys(0);
    Advance();
    return;
  }
  if (--sMash == 0) {
    std::fprintf(stderr, "pilot: timeout: %.*s not done in %d frames\n", TokLen(Tok()), Tok(), TokenTimeout());
    End(status, "timeout");
  }
}

static void Idle(const ZuraRizorStatus &status) {
  if (status.event) {
    sIdle = 0;
    PressEvent(status);
    return;
  }
  const char *t = Tok();
  int n = Num(t + 1, NextTok(t), nullptr);
  sIdle++;
  SetKeys(0);
  if (sIdle >= n) {
    sIdle = 0;
    Advance();
  }
}

static bool WalkLike(const char *t) {
  char c = t[0];
  if (c == 'z') c = t[1];
  return Digit(c) || c == '-';
}

static int Abs(int v) { return v < 0 ? (v == INT_MIN ? INT_MAX : -v) : v; }

static void Walk(const ZuraRizorStatus &status) {
  if (status.event) {
    sIdle = 0;
    PressEvent(status);
    return;
  }
  const char *t = Tok();
  const char *end = NextTok(t);
  bool zFirst = *t == 'z';
  const char *p = t + (zFirst ? 1 : 0);
  int tx = Num(p, end, &p);
  const char *comma = (const char *)std::memchr(t, ',', (size_t)(end - t));
  int tz = comma ? Num(comma + 1, end, nullptr) : 0;
  bool bang = end > t && end[-1] == '!';
  if (sZoneTok != sTok) {
    sZoneTok = sTok;
    sZone = status.zone;
    sBest = -1;
  }
  // With a ! at its end, 10,5! is also done as soon as the zone differs from the start zone,
  // wherever that happens.
  if ((s64)status.zone != sZone && bang) {
    std::fprintf(stderr, "pilot: zone %d -> %u at %d,%d (V-blank %u)\n", (int)sZone, status.zone, status.x,
                 status.z, VBlank());
    sStuck = 0;
    SetKeys(0);
    Advance();
    return;
  }
  int mx = Abs(status.fx - sPrevFx), mz = Abs(status.fz - sPrevFz);
  sPrevFx = status.fx;
  sPrevFz = status.fz;
  if (mx == 0 && mz == 0) sStill++;
  else sStill = 0;
  if (status.x == tx && status.z == tz) {
    std::fprintf(stderr, "pilot: at %d,%d (V-blank %u)\n", tx, tz, VBlank());
    sStuck = sTotalStuck = 0;
    sBest = -1;
    Advance();
    SetKeys(0);
    return;
  }
  s64 d64 = (s64)Abs(status.x - tx) + Abs(status.z - tz);
  int dist = d64 > INT_MAX ? INT_MAX : (int)d64;
  // Two counts watch for a stall. sStuck restarts on any change of tile; sTotalStuck restarts on a
  // new shortest distance, so pacing to and fro still ends the run at 2000 frames.
  if (status.x != sLastX || status.z != sLastZ) sStuck = 0;
  sLastX = status.x;
  sLastZ = status.z;
  if (sBest < 0 || dist < sBest) {
    sBest = dist;
    sTotalStuck = 0;
  }
  sStuck++;
  sTotalStuck++;
  if (sTotalStuck == STUCK_FRAMES) {
    std::fprintf(stderr, "pilot: stuck at %d,%d going to %d,%d\n", status.x, status.z, tx, tz);
    End(status, "stuck");
  }
  // Walks along x until it fits and then along z; a leading z turns that order round. After more
  // than 240 frames on one tile the other axis is tried, as long as both are still off.
  bool alongX = zFirst ? status.z == tz : status.x != tx;
  if (sStuck > 240 && status.x != tx && status.z != tz) alongX = !alongX;
  int target = alongX ? tx : tz, here = alongX ? status.x : status.z, fine = alongX ? status.fx : status.fz;
  int speed = alongX ? mx : mz;
  // Tile 10 spans fine units 160 to 175 and has its centre at 168.
  s64 centre = (s64)target * 16 + 8;
  bool plus = here < target || (here == target && fine < centre);
  u32 key = alongX ? (plus ? ZR_KEY_RIGHT : ZR_KEY_LEFT) : (plus ? ZR_KEY_DOWN : ZR_KEY_UP);
  s64 remaining = centre - fine;
  if (remaining < 0) remaining = -remaining;
  bool press;
  // While moving, the key is released once three frames of travel would reach the centre: at speed
  // 2 it is pressed while more than 6 units remain. Standing still within 16 units, one press on
  // every fourth frame nudges the player on.
  if (speed != 0) press = remaining > 3 * (s64)speed;
  else press = remaining > 16 || (sStill >= 4 && sStill % 4 == 0);
  SetKeys(press ? key : 0);
}

static bool FieldOr(const ZuraRizorStatus &status) {
  if (status.zone != NO_ZONE) return true;
  PressEvent(status);
  return false;
}

static void Done(int done) {
  if (done) Advance();
}

// ---------------------------------------------------------------- one frame

static void Pilot(const ZuraRizorStatus &status) {
  if (status.event != sPrevEvent && status.zone != NO_ZONE)
    std::fprintf(stderr, "pilot: event %s at V-blank %u\n", status.event ? "on" : "off", VBlank());
  sPrevEvent = status.event;
  if (!sRead) ReadScript();
  // Must come before the spaces are skipped: right after Advance, Tok() is still at the end of the
  // finished token, so the new text may differ from there on.
  if (sNewWaiting) Rebase(status);
  if (!sHave) return;
  while (sTok < sLen && sScript[sTok] == ' ') sTok++;
  sRest = sTok;
  if (sTok >= sLen) {
    SetKeys(0);
    End(status, "script done");
  }
  const char *t = Tok();
  const char *end = NextTok(t);
  int len = (int)(end - t);
  if (sMash <= 0 && sHold <= 0 && Starts(t, "To:")) {
    sTimeoutNext = Num(t + 3, end, nullptr);
    std::fprintf(stderr, "pilot: %.*s: the next token may run %d frames\n", len, t, sTimeoutNext);
    Advance();
    return;
  }
  // A running mash or hold returns before the age count and the hang check; their frames count
  // toward neither.
  if (sMash > 0) {
    MashFrame(status);
    return;
  }
  if (sHold > 0) {
    SetKeys(sHoldKeys);
    if (--sHold == 0) Advance();
    return;
  }
  if (sTok != sAgeTok) {
    sAgeTok = sTok;
    sAge = 0;
    sTimeoutTok = sTimeoutNext;
    sTimeoutNext = 0;
  }
  if (sAge < INT_MAX) sAge++;
  if (sAge > TokenTimeout()) {
    std::fprintf(stderr, "pilot: timeout: %.*s not done in %d frames\n", len, t, sAge - 1);
    End(status, "timeout");
  }
  if (Is(t, "Py") || Is(t, "Pn")) return Done(YesNoStep(status, t, sAge));
  if (int mode = PkTokenMode(t)) return Done(NameStep(status, sAge, mode == 2));
  if (Starts(t, "Pl:")) return Done(ListStep(status, t, sAge));
  HangCheck(status);
  // The length test comes first because strchr also finds the closing zero, which t[1] is for a
  // lone W at the end of the script.
  if (t[0] == 'W' && len >= 2 && std::strchr("fbszrt", t[1])) {
    if (WaitStep(status, t, sAge)) {
      std::fprintf(stderr, "pilot: %.*s done at V-blank %u\n", len, t, VBlank());
      Advance();
    }
    return;
  }
  if (t[0] == 'S') {
    if (FieldOr(status)) Done(SaveStep(status, sAge));
    return;
  }
  if (Starts(t, "E:")) {
    sEncOverride = Starts(t + 2, "on") ? 0 : 1;
    std::fprintf(stderr, "pilot: encounters %s at V-blank %u\n", sEncOverride ? "off" : "on", VBlank());
    return Advance();
  }
  if (Starts(t, "X:time:")) return Clock(status);
  if (Starts(t, "X:")) {
    if (FieldOr(status)) Done(CheatStep(sScript, t));
    return;
  }
  if (Starts(t, "T:")) return Done(TouchStep(t));
  if (Starts(t, "R:")) {
    if (FieldOr(status)) RunScript(status);
    return;
  }
  // Cc and the two C: forms below must come before the test for a leading C, which takes every
  // other C token as the end of the run.
  if (Is(t, "Cc")) {
    sCatchTalk = 1;
    std::fprintf(stderr, "pilot: Cc: the next talk's battle is a catch\n");
    return Advance();
  }
  if (Starts(t, "C:ball") || Starts(t, "C:talk")) {
    if (FieldOr(status)) Done(CatchStep(status, sAge, t));
    return;
  }
  if (Is(t, "Bk")) {
    if (status.zone == NO_ZONE || !sInFrame) return PressEvent(status);
    const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
    if (a && a->bike && a->bike()) return Advance();
    std::fprintf(stderr, "pilot: Bk: the bag holds no bicycle (or this game has no hook for it)\n");
    End(status, "no bicycle");
  }
  if (t[0] == 'C') {
    if (FieldOr(status)) End(status, "end token");
    return;
  }
  if (t[0] == 'K') return Hold();
  if (Is(t, "Md")) {
    if (status.zone == NO_ZONE || !sInFrame || !MapFilled()) return PressEvent(status);
    DumpMap(status, "md");
    return Advance();
  }
  if (Starts(t, "Mz:")) return Mash(true);
  if (t[0] == 'M' && len >= 2 && (Digit(t[1]) || t[1] == '-')) return Mash(false);
  if (t[0] == 'P') {
    sPulse = Is(t, "Pa") ? ZR_KEY_A : ZR_KEY_B;
    return Advance();
  }
  if (Starts(t, "G:")) {
    if (FieldOr(status)) Done(GoStep(status, t, sAge));
    return;
  }
  if (Starts(t, "F:")) {
    if (FieldOr(status)) Done(FieldMoveStep(status, t, sAge));
    return;
  }
  if (t[0] == 'W') return Idle(status);
  if (WalkLike(t)) return Walk(status);
  Unknown(t, len);
}

static void Trace(const ZuraRizorStatus &s) {
  static const bool on = EnvOn("QZPORT_PILOT_TRACE");
  if (!on) return;
  std::fprintf(stderr, "trace: v%u z%u %d,%d f%d,%d e%d s%d t%d m%d%d k%03x\n", VBlank(), s.zone, s.x, s.z, s.fx,
               s.fz, s.event, s.save, s.text, gZuraRizorMenu.open, gZuraRizorMenu.onSave, PORT_KeysPressed());
}

}  // namespace pilot

using namespace pilot;

void ZuraRizor_Frame(const ZuraRizorStatus *status) {
  static const bool posLog = EnvOn("QZPORT_POSLOG");
  if (posLog && (status->zone != sPosZone || status->x != sPosX || status->z != sPosZ)) {
    std::fprintf(stderr, "pos: %s Z zone %u %d,%d (V-blank %u)\n", status->game ? status->game : "?", status->zone,
                 status->x, status->z, VBlank());
    sPosZone = status->zone;
    sPosX = status->x;
    sPosZ = status->z;
  }
  sValid = sCalled = true;
  sLast = *status;
  // Works on a copy of the status, so the battle override below reaches neither the caller nor
  // sLast.
  ZuraRizorStatus s = *status;
  if (!s.game) s.game = "?";
  if (BattleOn()) s.event = 2;
  sInFrame = true;
  Pilot(s);
  sInFrame = false;
  Trace(s);
}

// Runs the pilot when no field frame does: at each V-blank before the first one, and later once 6
// V-blanks in a row passed without one. From the sixth on Pilot runs at each, with the last status
// marked as an event, until a field frame comes back.
void ZuraRizor_VBlank(void) {
  static const bool on = Env("QZPORT_PILOT") != nullptr;
  if (!on) return;
  if (!sValid) {
    Pilot(sNone);
  } else if (!sCalled) {
    if (sMissed < MISSED_BLANKS) sMissed++;
    if (sMissed >= MISSED_BLANKS) {
      ZuraRizorStatus s = sLast;
      if (!s.game) s.game = "?";
      s.event = BattleOn() ? 2 : 1;
      Pilot(s);
    }
  } else {
    sMissed = 0;
  }
  sCalled = false;
}

void ZuraRizor_SetKeysExternal(u32 keys) { SetKeys(keys); }

// Stores the text and leaves the check to Pilot's next frame, so the script does not change under
// a running step. A text that is too long ends the run there; null counts as empty.
void ZuraRizor_PilotRebase(const char *text) {
  if (!text) text = "";
  int n;
  sNewTooLong = !CopyScript(text, sNewText, &n);
  if (sNewTooLong) sNewText[0] = 0;
  sNewWaiting = true;
}

void PORT_FillPilotServices(HostServices &s) { s.PilotVBlank = ZuraRizor_VBlank; }
