// The field-move step: cut, smash, strength, pushes, crystals, surfing,
// waterfalls, whirlpools and climbs, walked to with the go step and used
// with the talk action.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pilot/planner.h"

namespace pilot {

namespace {

// Runs one F token as a state machine, stepped once a frame until it returns 1. The token is
// parsed into a kind, a direction and a tile to stand on; a G token written into sGo then walks
// the player there through GoStep, and TalkStep turns and presses A. Pushes hold the direction key
// and follow the actor's tile in the map model, while crystals wait for the event that a push
// starts. Phase, counters and parsed values are file statics, so one token runs at a time, and its
// first call needs age 1 or a new token id.
const u32 kDirKey[4] = {ZR_KEY_UP, ZR_KEY_DOWN, ZR_KEY_LEFT, ZR_KEY_RIGHT};

long sFor = -1;
// sKind is 0 for an actor that the go step handles alone, 1 for an actor used and then pushed, 2
// for a plain push, 3 for water and climbs, 4 for a crystal. sPhase is 0 to find the tile, 1 to
// walk, 2 to talk, 4 and 5 to push, 6 and 7 for the crystal, 8 to wait for quiet.
int sKind = -1, sUid, sDir, sN, sX, sZ, sSx, sSz, sFall, sPhase, sGoAge, sWait, sFree, sAx, sAz, sBx, sBz, sTx, sTz;
bool sCutGone;  // cut or smash with a direction: the obstacle may leave the model
u32 sSavedPulse;
// Two ints of 11 characters in "G:%d,%d" need 26 bytes with the terminator, so a goal is never
// cut.
char sGo[40];
char sWhy[160];

[[noreturn]] void BadToken(const ZuraRizorStatus &st, const char *token) {
  std::fprintf(stderr,
               "pilot: bad token: %.*s: want F:cut|smash|strength:UID[:DIR], F:push:UID:DIR[:N], "
               "F:surf|waterfall|whirlpool|climb[:X,Z:DIR]\n",
               TokLen(token), token);
  End(st, "stuck: bad token");
}

[[noreturn]] void Fail(const ZuraRizorStatus &st, const char *token, const char *why) { GoFail(st, token, why); }

int FindUid(const ZuraRizorMap &m, int uid) {
  for (int i = 0; i < m.nActors; i++)
    if (m.actors[i].uid == uid && !m.actors[i].onRail) return i;
  return -1;
}

// StartGo zeroes the age, so the first call after it passes 1, which makes GoStep parse the new
// goal and drop the state of the last walk.
int Go(const ZuraRizorStatus &st) { return GoStep(st, sGo, ++sGoAge); }

void StartGo(const char *format, int a, int b = 0) {
  std::snprintf(sGo, sizeof sGo, format, a, b);
  sGoAge = 0;
}

int Finish(const ZuraRizorStatus &st, const char *token) {
  std::fprintf(stderr, "pilot: %.*s done at %d,%d zone %u (V-blank %u)\n", TokLen(token), token, st.x, st.z, st.zone,
               VBlank());
  sPulse = sSavedPulse;
  return 1;
}

bool Land(char k) { return k == '.' || k == ','; }

}  // namespace

// Reads one character only; what follows it is left to the caller. The result indexes kDirKey, kDx
// and kDz alike.
int FmDir(const char *text) {
  switch (*text) {
    case '0': case 'U': return 0;
    case '1': case 'D': return 1;
    case '2': case 'L': return 2;
    case '3': case 'R': return 3;
    default: return -1;
  }
}

// Breadth-first search from the player, so no matching tile is fewer steps away than the one
// returned. With no match, or a player outside the window, it returns 0 and leaves the outputs as
// they were.
int FmShore(const ZuraRizorMap &m, int kind, s32 *x, s32 *z, int *dir) {
  static u8 seen[CELLS];
  static int q[CELLS];
  int sx = m.x - m.originX, sz = m.z - m.originZ;
  if (!InWindow(sx, sz)) return 0;
  std::memset(seen, 0, sizeof seen);
  int head = 0, tail = 0;
  q[tail++] = Idx(sx, sz);
  seen[Idx(sx, sz)] = 1;
  while (head < tail) {
    int p = q[head++], px = p % MAP_N, pz = p / MAP_N;
    const ZuraRizorCell &c = m.cells[p];
    for (int d = 0; d < 4; d++) {
      int nx = px + kDx[d], nz = pz + kDz[d];
      if (nx < 1 || nx > 126 || nz < 1 || nz > 126) continue;
      const ZuraRizorCell &n = m.cells[Idx(nx, nz)];
      bool match = false;
      if (kind == 2) {
        match = Land(c.kind) && n.flags & (d < 2 ? 0x1000 : 0x2000);
      } else if (kind == 0) {
        int bx = nx + kDx[d], bz = nz + kDz[d];
        // An 'e' cell may lie in between: land, then 'e', then '~' in a straight line is a shore
        // too.
        match = Land(c.kind) && (n.kind == '~' || (n.kind == 'e' && InWindow(bx, bz) && m.cells[Idx(bx, bz)].kind == '~'));
      } else {
        match = c.kind == '~' && n.kind == (kind == 1 ? 'F' : 'W');
      }
      // Tested before c.pass is looked at, because the tile ahead is the obstacle itself and need
      // not be open to walking.
      if (match) {
        *x = m.originX + px;
        *z = m.originZ + pz;
        *dir = d;
        return 1;
      }
      int ni = Idx(nx, nz);
      bool water = kind == 1 || kind == 3;
      if (!seen[ni] && c.pass & (1 << d) && (water ? n.kind == '~' : Land(n.kind))) {
        // Marked when queued rather than when taken out, so a cell enters q once and CELLS entries
        // are enough.
        seen[ni] = 1;
        q[tail++] = ni;
      }
    }
  }
  return 0;
}

int FieldMoveStep(const ZuraRizorStatus &st, const char *token, int age) {
  if (Starts(token, "F:fly:")) return FlyStep(st, token, age);
  if (Starts(token, "F:teach:")) return TeachStep(st, token, age);
  long id = TokenId(token);
  const char *end = NextTok(token);
  if (age == 1 || id != sFor) {
    sFor = id;
    char name[16];
    const char *p = token + 2;
    size_t n = 0;
    while (p + n < end && p[n] != ':' && n < 15) n++;
    std::memcpy(name, p, n);
    name[n] = 0;
    p += n;
    sN = 1;
    sPhase = sWait = sFree = 0;
    sCutGone = false;
    const char *e;
    if (!std::strcmp(name, "cut") || !std::strcmp(name, "smash") || !std::strcmp(name, "strength") ||
        !std::strcmp(name, "push")) {
      bool push = !std::strcmp(name, "push");
      if (p >= end || *p != ':') BadToken(st, token);
      sUid = Num(p + 1, end, &e);
      if (e == p + 1) BadToken(st, token);
      p = e;
      sDir = -1;
      if (p < end && *p == ':') {
        sDir = FmDir(p + 1);
        if (sDir < 0) BadToken(st, token);
        p += 2;
        if (p < end && *p == ':') {
          sN = Num(p + 1, end, &e);
          if (e == p + 1 || sN < 1) BadToken(st, token);
        }
      }
      if (push && sDir < 0) BadToken(st, token);
      // For example, cut:7 gives kind 0, cut:7:R gives 1 and push:7:R gives 2.
      sKind = push ? 2 : sDir < 0 ? 0 : 1;
      // A strength boulder has to stay in the model to be followed, so its absence must not count
      // as success.
      sCutGone = sKind == 1 && std::strcmp(name, "strength") != 0;
    } else if (!std::strcmp(name, "stone")) {
      if (p >= end || *p != ':') BadToken(st, token);
      sSx = Num(p + 1, end, &e);
      if (e == p + 1 || *e != ',') BadToken(st, token);
      p = e + 1;
      sSz = Num(p, end, &e);
      if (e == p || *e != ':' || (sDir = FmDir(e + 1)) < 0) BadToken(st, token);
      sKind = 4;
    } else if (!std::strcmp(name, "surf") || !std::strcmp(name, "waterfall") || !std::strcmp(name, "whirlpool") ||
               !std::strcmp(name, "climb")) {
      // The same number is FmShore's kind and the index into kPlace and kNone, so the three must
      // keep one order.
      sFall = name[0] == 'w' ? (name[1] == 'h' ? 3 : 1) : name[0] == 'c' ? 2 : 0;
      sKind = 3;
      // Marks that no coordinates were given; phase 0 then searches with FmShore.
      sX = -0x7FFFFFFF;
      if (p < end && *p == ':') {
        sX = Num(p + 1, end, &e);
        if (e == p + 1 || *e != ',') BadToken(st, token);
        p = e + 1;
        sZ = Num(p, end, &e);
        if (e == p || *e != ':' || (sDir = FmDir(e + 1)) < 0) BadToken(st, token);
      }
    } else {
      BadToken(st, token);
    }
    if (sKind != 4) {
      // sPulse is shared with the rest of the pilot, so the old value is kept to be put back when
      // the move is done.
      sSavedPulse = sPulse;
      sPulse = ZR_KEY_A;
    }
    // The npc goal walks, turns and talks by itself, so kind 0 never enters the phases below.
    if (sKind == 0) StartGo("G:npc:%d", sUid);
  }
  if (sKind == 0) {
    if (!Go(st)) return 0;
    sPulse = sSavedPulse;
    return 1;
  }
  const ZuraRizorMap &m = *ZuraRizorMap_Get();
  switch (sPhase) {
    case 0: {
      if (!m.ok) return 0;
      if (sKind == 3) {
        static const char *const kPlace[] = {"shore", "water tile", "climb's foot", "water tile"};
        if (sX == -0x7FFFFFFF) {
          if (sFall == 0 && m.surfing) {
            std::fprintf(stderr, "pilot: %.*s: already surfing\n", TokLen(token), token);
            sPulse = sSavedPulse;
            return 1;
          }
          if ((sFall == 1 || sFall == 3) && !m.surfing) Fail(st, token, "not surfing (F:surf first)");
          if (!FmShore(m, sFall, &sX, &sZ, &sDir)) {
            static const char *const kNone[] = {"no shore (land with water in front) near",
                                                "no water tile with a waterfall in front near",
                                                "no land tile with a climb wall in front near",
                                                "no water tile with a whirlpool in front near"};
            Fail(st, token, kNone[sFall]);
          }
        }
        std::fprintf(stderr, "pilot: %.*s: the %s is %d,%d facing %d\n", TokLen(token), token, kPlace[sFall], sX, sZ,
                     sDir);
      } else if (sKind == 4) {
        int found = -1;
        for (int i = 0; i < m.nActors && found < 0; i++)
          if (m.actors[i].x == sSx && m.actors[i].z == sSz) found = i;
        if (found < 0) Fail(st, token, "no crystal on that tile (the dump's N lines)");
        sUid = m.actors[found].uid;
        // The player stands one tile behind the crystal: for one at 10,5 and a direction of +1 in
        // x, that is 9,5.
        sX = sSx - kDx[sDir];
        sZ = sSz - kDz[sDir];
      } else {
        int i = FindUid(m, sUid);
        if (i < 0) Fail(st, token, "no actor of that uid here");
        ZuraRizorMap_PushFrom(&m, i, sDir, &sX, &sZ);
      }
      StartGo("G:%d,%d", sX, sZ);
      sPhase = 1;
      return 0;
    }
    case 1:
      if (!Go(st)) return 0;
      if (sKind == 4) sPhase = 6;
      else if (sKind == 2) sPhase = 4;
      else {
        // TalkStep keeps static state, so it is reset once here before phase 2 calls it each
        // frame.
        TalkStep(st, token, sDir, 1, 1);
        sPhase = 2;
      }
      sWait = 0;
      return 0;
    case 2:
      if (!TalkStep(st, token, sDir, 1, 0)) return 0;
      if (sKind == 3) return Finish(st, token);
      sPhase = 4;
      return 0;
    case 4: {
      int i = FindUid(m, sUid);
      if (i < 0) {
        // A cut tree or smashed rock leaves the model: the move is done.
        if (!sCutGone) return 0;
        sPhase = 8;
        sFree = 0;
        return 0;
      }
      sBx = sAx = m.actors[i].x;
      sBz = sAz = m.actors[i].z;
      // A boulder at 12,7 pushed +1 in x with sN 2 has the target 14,7. The start is measured
      // after the talk, and the fall-through begins the push in the same frame.
      sTx = sBx + kDx[sDir] * sN;
      sTz = sBz + kDz[sDir] * sN;
      sWait = sFree = 0;
      sPhase = 5;
    }
      [[fallthrough]];
    case 5: {
      int i = FindUid(m, sUid);
      if (i < 0 && sCutGone) {
        sPhase = 8;
        sFree = 0;
        SetKeys(0);
        return 0;
      }
      if (i < 0) return 0;
      const ZuraRizorActor &a = m.actors[i];
      if (a.x == sTx && a.z == sTz) {
        SetKeys(0);
        std::fprintf(stderr, "pilot: %.*s: boulder %d from %d,%d to %d,%d\n", TokLen(token), token, sUid, sBx, sBz, sTx,
                     sTz);
        sPhase = 8;
        sFree = 0;
        return 0;
      }
      // A new tile restarts the 120-frame count and event frames do not add to it, so neither a
      // long push nor a message reads as stuck.
      if (a.x != sAx || a.z != sAz) {
        sAx = a.x;
        sAz = a.z;
        sWait = 0;
      } else if (!st.event && ++sWait >= 120) {
        std::snprintf(sWhy, sizeof sWhy, "boulder %d stuck at %d,%d (key %d held 120 frames from %d,%d)", sUid, a.x,
                      a.z, sDir, st.x, st.z);
        Fail(st, token, sWhy);
      }
      SetKeys(kDirKey[sDir]);
      return 0;
    }
    case 6:
      // The start of an event is the sign that the push took; until then the key is held.
      if (st.event) {
        SetKeys(0);
        sPhase = 7;
        sWait = 0;
        return 0;
      }
      SetKeys(kDirKey[sDir]);
      if (++sWait > 120) {
        SetKeys(0);
        std::snprintf(sWhy, sizeof sWhy, "stone %d,%d not pushed (no electric rock in reach that way, or fixed by one)",
                      sSx, sSz);
        Fail(st, token, sWhy);
      }
      return 0;
    case 7: {
      if (st.event) {
        sWait = 0;
        PressEvent(st);
        return 0;
      }
      SetKeys(0);
      // Eight event-free frames in a row are needed, so a short gap between two events does not
      // end the move.
      if (++sWait < 8) return 0;
      s32 nx = sSx, nz = sSz;
      for (int i = 0; i < m.nActors; i++) {
        const ZuraRizorActor &a = m.actors[i];
        if (a.uid != sUid) continue;
        s64 ddx = (s64)a.x - sSx, ddz = (s64)a.z - sSz;
        // Only an actor straight ahead of the old tile is taken. From 10,5 with +1 in x, 14,5
        // passes, 14,6 is off the line and 7,5 gives -3, so it lies behind. With no match the old
        // tile is reported.
        if ((ddx != 0) != (ddz != 0) && ddx * kDx[sDir] + ddz * kDz[sDir] > 0) nx = a.x, nz = a.z;
      }
      std::fprintf(stderr, "pilot: %.*s done: crystal %d,%d now at %d,%d, player %d,%d (V-blank %u)\n", TokLen(token),
                   token, sSx, sSz, nx, nz, st.x, st.z, VBlank());
      sPulse = sSavedPulse;
      return 1;
    }
    default:
      SetKeys(0);
      if (st.event) sFree = 0;
      else if (++sFree >= 20) return Finish(st, token);
      return 0;
  }
}

}  // namespace pilot
