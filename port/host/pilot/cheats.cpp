// Cheat and script tokens (requests through the cheat queue) and touch tokens
// (the lower screen's touch override).
#include <cstdio>
#include <cstring>

#include "core/keys.h"
#include "pilot/pilot.h"

namespace pilot {

// Reads up to `max` numbers separated by colons after `p`; the count read.
static int Numbers(const char *p, const char *end, int base, s32 *out, int max) {
  // Stops at the maximum, at text that is no number, or at a character other than a colon. "5:7"
  // gives 2 and "5:" gives 1.
  int n = 0;
  while (n < max && p < end) {
    const char *e;
    s32 v = Num(p, end, &e, base);
    if (e == p) break;
    out[n++] = v;
    p = e;
    if (p >= end || *p != ':') break;
    p++;
  }
  return n;
}

// Fills the request from the first form whose prefix fits and whose numbers suffice; returns false
// if none does. A form with too few numbers is passed over, not reported.
bool CheatParse(const char *token, ZuraRizorCheatQueue *out) {
  std::memset(out, 0, sizeof *out);
  const char *end = NextTok(token);
  s32 v[4] = {};
  struct Form {
    const char *prefix;
    s32 kind;
    int base, need, max;
  };
  static const Form kForms[] = {
      {"X:money:", 1, 10, 1, 1}, {"X:item:", 2, 10, 2, 2}, {"X:vren:", 3, 10, 2, 4}, {"X:badge:", 4, 10, 1, 1},
      {"X:heal", 9, 10, 0, 0},   {"X:work:", 5, 0, 1, 2},  {"X:flag:", 6, 0, 1, 2},  {"R:script:", 7, 0, 1, 2},
      {"X:warp:", 8, 0, 1, 4},
  };
  for (const Form &f : kForms) {
    size_t plen = std::strlen(f.prefix);
    if (!Starts(token, f.prefix)) continue;
    const char *p = token + plen;
    if (f.kind == 9) {
      // This form takes no numbers, so the prefix must be the whole token.
      if (p != end) continue;
      out->kind = 9;
      return true;
    }
    // Defaults for the numbers left out: "X:warp:12" queues 12, 0, 0, 1.
    if (f.kind == 8) v[1] = 0, v[2] = 0, v[3] = 1;
    int n = Numbers(p, end, f.base, v, f.max);
    if (n < f.need) continue;
    out->kind = f.kind;
    out->a = v[0];
    out->b = v[1];
    out->c = v[2];
    out->d = v[3];
    // A missing second number means 1: "X:flag:5" and "X:flag:5:7" give 1, "X:flag:5:0" gives 0.
    if (f.kind == 6) out->b = n < 2 || v[1] != 0 ? 1 : 0;
    return true;
  }
  return false;
}

// The script offset of the token last queued; the same text further on in the script is thus a new
// request.
static int sCheatTok = -1;

// The first call for a token queues it and returns 0. Later calls return the result field, so the
// caller keeps calling until that is no longer 0.
int CheatStep(const char *script, const char *token) {
  int at = (int)(token - script);
  if (at == sCheatTok) return gZuraRizorCheat.result;
  ZuraRizorCheatQueue q;
  if (!CheatParse(token, &q)) {
    std::fprintf(stderr, "pilot: X: unknown cheat %.*s\n", TokLen(token), token);
    Quit(2);
  }
  // The copy also clears the previous request's result. Pending is set after it, when the fields
  // are in place.
  gZuraRizorCheat = q;
  gZuraRizorCheat.pending = 1;
  sCheatTok = at;
  return 0;
}

// ---------------------------------------------------------------- touch

TouchToken TouchParse(const char *token) {
  // Reads "x,y>x2,y2:frames" behind a two-character prefix; the parts after x may be left out.
  const char *end = NextTok(token), *p = token + 2;
  TouchToken t = {};
  t.x = Num(p, end, &p);
  if (p < end && *p == ',') t.y = Num(p + 1, end, &p);
  // Without a ">" part the end equals the start, so the touch stays still.
  t.x2 = t.x;
  t.y2 = t.y;
  if (p < end && *p == '>') {
    t.x2 = Num(p + 1, end, &p);
    t.y2 = 0;
    if (p < end && *p == ',') t.y2 = Num(p + 1, end, &p);
  }
  t.frames = 4;
  if (p < end && *p == ':') t.frames = Num(p + 1, end, &p);
  if (t.frames < 1) t.frames = 1;
  return t;
}

static s64 Clamp(s64 v, s64 hi) { return v < 0 ? 0 : v > hi ? hi : v; }

static int sTouchF;

// Holds the touch for t.frames calls, then releases it. With 4 frames, calls 0 to 3 touch, 4 and 5
// return 0 and 6 returns 1 and resets the counter for the next token.
int TouchStep(const char *token) {
  TouchToken t = TouchParse(token);
  int f = sTouchF++;
  if (f < t.frames) {
    s64 x = t.x, y = t.y;
    // One frame has no path to divide; the test avoids a division by zero. A drag from x 10 to 40
    // in 4 frames gives 10, 20, 30, 40, so both ends are reached exactly.
    if (t.frames > 1) {
      x += ((s64)t.x2 - t.x) * f / (t.frames - 1);
      y += ((s64)t.y2 - t.y) * f / (t.frames - 1);
    }
    if (f == 0)
      std::fprintf(stderr, "pilot: touch %d,%d%s for %d frames at V-blank %u\n", t.x, t.y,
                   t.x2 != t.x || t.y2 != t.y ? " (drag)" : "", t.frames, VBlank());
    // The top bit tells a touch at 0,0 from no touch, which is plain 0. The y sits above the low
    // eight bits that hold x: 16,32 becomes 0x80002010.
    u32 v = 0x80000000u | (u32)Clamp(y, 191) << 8 | (u32)Clamp(x, 255);
    __atomic_store_n(&qzport_touch_force, v, __ATOMIC_RELEASE);
    return 0;
  }
  __atomic_store_n(&qzport_touch_force, 0u, __ATOMIC_RELEASE);
  if ((s64)f >= (s64)t.frames + 2) {
    sTouchF = 0;
    return 1;
  }
  return 0;
}

}  // namespace pilot
