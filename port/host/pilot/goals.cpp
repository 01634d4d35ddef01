// Goal tokens ("G:...") and the planner's temporary blocks.
#include <climits>
#include <cstdio>
#include <cstring>

#include "pilot/planner.h"

namespace {

// An optional "-" and at least one decimal digit; a value past 32 bits is no
// number.
int GoalNum(const char **cursor, const char *end, s32 *out) {
  const char *p = *cursor;
  bool neg = p < end && *p == '-';
  if (neg) p++;
  if (p >= end || *p < '0' || *p > '9') return 0;
  s64 v = 0;
  for (; p < end && *p >= '0' && *p <= '9'; p++) {
    v = v * 10 + (*p - '0');
    // The bound is one past INT_MAX so that "-2147483648" gets through, while a plain "2147483648"
    // is turned away after the loop; stopping here also keeps `v` from overflowing on a long run
    // of digits.
    if (v > (s64)INT_MAX + 1) return 0;
  }
  if (neg) v = -v;
  if (v > INT_MAX || v < INT_MIN) return 0;
  *out = (s32)v;
  *cursor = p;
  return 1;
}

struct Word {
  const char *word;
  s32 kind, talk, door;
};
// Each word carries its colon, so a prefix match is a whole-word match. "door:" shares kind 1 with
// "warp:" and differs only by its `door` flag; `talk` also decides whether ":nota" may follow.
const Word kWords[] = {{"warp:", 1, 0, 0}, {"npc:", 2, 1, 0},  {"item:", 3, 1, 0}, {"trig:", 4, 0, 0},
                       {"bg:", 5, 1, 0},   {"wall:", 7, 0, 0}, {"ride:", 8, 0, 0}, {"door:", 1, 0, 1}};

// Wider than a zone number, so that -1 equals no u32 zone.
s64 sTmpZone = -1;
int sTmpN, sRTmpN;
s32 sTmpX[64], sTmpZ[64];
PortRailPos sRTmp[64];

// Readers and writers both pass through here, so merely asking about another zone empties both
// lists.
void TmpZone(u32 zone) {
  if ((s64)zone == sTmpZone) return;
  sTmpN = sRTmpN = 0;
  sTmpZone = zone;
}

}  // namespace

int ZuraRizor_ParseGoal(const char *text, ZuraRizorGoal *goal, char *message, size_t size) {
  std::memset(goal, 0, sizeof *goal);
  const char *end = pilot::NextTok(text);
  int len = (int)(end - text);
  // Every message is one of this function's own literal formats.
  auto fail = [&](const char *format, auto... args) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    if (message && size) std::snprintf(message, size, format, args...);
#pragma GCC diagnostic pop
    return 0;
  };
  if (len < 3 || std::strncmp(text, "G:", 2) != 0) return fail("not a G token");
  const char *p = text + 2;
  int rest = (int)(end - p);
  if (rest > 5 && std::strncmp(p, "rail:", 5) == 0) {
    p += 5;
    goal->kind = 6;
    // `p >= end` is tested before each `*p++`, so the parse stays inside the token. A failure
    // wipes the goal, since `kind` and some numbers may already be set.
    if (!GoalNum(&p, end, &goal->n) || goal->n < 0 || p >= end || *p++ != ',' || !GoalNum(&p, end, &goal->x) ||
        p >= end || *p++ != ',' || !GoalNum(&p, end, &goal->z) || p != end) {
      std::memset(goal, 0, sizeof *goal);
      return fail("%.*s: want G:rail:LINE,FRONT,SIDE", len, text);
    }
    return 1;
  }
  for (const Word &w : kWords) {
    size_t wl = std::strlen(w.word);
    // The length test comes first, so a word longer than the rest of the token is skipped.
    if ((size_t)rest < wl || std::strncmp(p, w.word, wl) != 0) continue;
    goal->kind = w.kind;
    goal->talk = w.talk;
    goal->door = w.door;
    p += wl;
    if (!GoalNum(&p, end, &goal->n) || goal->n < 0) {
      std::memset(goal, 0, sizeof *goal);
      return fail("%.*s: a number after %s", len, text, w.word);
    }
    if (p == end) return 1;
    // ":nota" must be exactly what remains; "G:npc:4:nota" gives n = 4 with `talk` cleared.
    if (w.talk && end - p == 5 && std::strncmp(p, ":nota", 5) == 0) {
      goal->talk = 0;
      return 1;
    }
    std::memset(goal, 0, sizeof *goal);
    return fail("%.*s: '%.*s' after the number%s", len, text, (int)(end - p), p,
                w.talk ? " (only :nota may follow)" : "");
  }
  // No word matched, so this is a plain tile and `kind` stays 0 from the memset. Both numbers may
  // be negative: "G:12,-3" gives x = 12, z = -3.
  if (!GoalNum(&p, end, &goal->x) || p >= end || *p++ != ',' || !GoalNum(&p, end, &goal->z) || p != end) {
    std::memset(goal, 0, sizeof *goal);
    return fail("%.*s: want G:X,Z, G:warp:N, G:door:I, G:npc:N[:nota], G:item:N[:nota], G:trig:N, G:bg:N[:nota], "
                "G:wall:N or G:rail:L,F,S",
                len, text);
  }
  return 1;
}

// For a door goal `n` is the warp's own index; otherwise it is a destination zone, which several
// warps can match.
int WarpWanted(const ZuraRizorMap &map, const ZuraRizorGoal &goal, int i) {
  if (goal.door) return i == goal.n;
  return i >= 0 && i < map.nWarps && map.warps[i].destZone == goal.n;
}

void ZuraRizorPlan_Block(u32 zone, s32 x, s32 z) {
  TmpZone(zone);
  // The count runs on past 64 while the slot wraps, so the 65th block overwrites slot 0, the
  // oldest.
  sTmpX[sTmpN % 64] = x;
  sTmpZ[sTmpN % 64] = z;
  if (sTmpN < INT_MAX) sTmpN++;
}

void ZuraRizorPlan_BlockRail(u32 zone, const PortRailPos &rail) {
  TmpZone(zone);
  sRTmp[sRTmpN % 64] = rail;
  if (sRTmpN < INT_MAX) sRTmpN++;
}

void ZuraRizorPlan_Reset(void) {
  sTmpN = sRTmpN = 0;
  // Also lifts the ban `PadPlan` puts on pads leading to this warp.
  pilot::sPadFrom = -1;
}

namespace pilot {

int PlanTmpBlocks(u32 zone, const s32 **x, const s32 **z) {
  TmpZone(zone);
  *x = sTmpX;
  *z = sTmpZ;
  // Once the ring has wrapped, the 64 entries are no longer in the order they were added.
  return sTmpN < 64 ? sTmpN : 64;
}

int PlanTmpRails(u32 zone, const PortRailPos **rails) {
  TmpZone(zone);
  *rails = sRTmp;
  return sRTmpN < 64 ? sRTmpN : 64;
}

}  // namespace pilot
