// The go step: walks the player to a G token's goal by the planner's legs,
// through events, warps, rails, walls, rides and talks; and those final
// actions.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pilot/planner.h"

namespace pilot {

namespace {

// Walks the player to the goal of a G token, one GoStep a frame, until it returns 1 or End stops
// the run. A frame first checks for a reached goal, a final action under way, an event, a change
// between rail and grid, missing progress and a held press. After these, a leg is asked of the
// planner if sHave is false, and WalkTo or a held rail key carries it out. At the goal TalkStep,
// WallStep or RideStep may take over, each needing one reset call first. The state is static, so a
// walk must open with age 1 or a new token id.
const u32 kDirKey[4] = {ZR_KEY_UP, ZR_KEY_DOWN, ZR_KEY_LEFT, ZR_KEY_RIGHT};

long sFor = -1;
ZuraRizorGoal sGo;
// sHave says that the current leg still holds; clearing it makes GoStep plan again from where the
// player stands.
bool sHave, sTalk, sWall, sRide, sEvLog, sNearTried, sNearEnd, sRHave, sWindWait, sCorner;
s32 sWx, sWz, sWallX, sWallZ;
// sPress is a direction to hold and sPressN the frames left for it. sPrevRail is -1 until the
// first reading, so starting on a rail does not look like a change.
int sRDir = -1, sNoMove, sReplans, sPress = -1, sPressN, sLastGx, sLastGz, sPrevRail = -1, sSettle, sSetFx, sSetFz,
    sSetSame, sTargetEv, sGearWait, sGearTry, sDownT, sDownTry, sDownFx, sDownFz, sDownSame, sNoPathWait, sFace;
u32 sEvZone, sDoorZone;
PortRailPos sRLast;
int sWalkPrevFx, sWalkPrevFz, sWalkStill, sWalkStuck;
// sWatchSig is -1 when no wait is on, -2 when a wait has ended and the player may go, and
// otherwise the signature seen when the wait began.
int sWatchSig = -1, sWatchN;
bool sWatchTurned;

bool SameRail(const PortRailPos &a, const PortRailPos &b) {
  return a.index == b.index && a.isLine == b.isLine && a.front == b.front && a.side == b.side;
}

int Sign(s64 v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

void DoneLine(const char *token, const ZuraRizorStatus &st, const char *tail = nullptr) {
  std::fprintf(stderr, "pilot: %.*s done at %d,%d zone %u (V-blank %u)%s%s\n", TokLen(token), token, st.x, st.z,
               st.zone, VBlank(), tail ? ": " : "", tail ? tail : "");
}

// Asks for railStep as well as railAt, because GoStep calls railStep without a test of its own
// once this has returned true.
bool OnRail(PortRailPos *at) {
  const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
  return a && a->railAt && a->railStep && a->railAt(at);
}

}  // namespace

int OnPush(void) {
  const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
  return a && a->pushed && a->pushed();
}

// Ends the run, so callers need no return after it. The map is dumped directly only inside a
// frame; with QZPORT_MAPDUMP set a shot is requested instead.
void GoFail(const ZuraRizorStatus &status, const char *token, const char *reason) {
  std::fprintf(stderr, "pilot: no path: %s (G token %.*s)\n", reason, TokLen(token), token);
  if (EnvOn("QZPORT_MAPDUMP")) PORT_ShotRequest("mapstuck");
  else if (InFrame()) DumpMap(status, "nopath");
  SetKeys(0);
  End(status, "stuck: no path");
}

// Returns 0 while walking, 1 on the tile and 2 after 600 calls without arriving. It goes along x
// first, then z. A reset clears only the 600 count; the last fine position is kept, as the speed
// is measured from it.
int WalkTo(const ZuraRizorStatus &st, s32 x, s32 z, int reset) {
  if (reset) {
    sWalkStuck = 0;
    return 0;
  }
  int mx = std::abs(st.fx - sWalkPrevFx), mz = std::abs(st.fz - sWalkPrevFz);
  if (mx == 0 && mz == 0) sWalkStill++;
  else sWalkStill = 0;
  sWalkPrevFx = st.fx;
  sWalkPrevFz = st.fz;
  if (st.x == x && st.z == z) {
    SetKeys(0);
    return 1;
  }
  if (++sWalkStuck > 600) return 2;
  bool alongX = st.x != x;
  u32 key = alongX ? (x > st.x ? ZR_KEY_RIGHT : ZR_KEY_LEFT) : (z > st.z ? ZR_KEY_DOWN : ZR_KEY_UP);
  s64 dist = alongX ? std::llabs((s64)x * 16 + 8 - st.fx) : std::llabs((s64)z * 16 + 8 - st.fz);
  int moved = alongX ? mx : mz;
  bool press;
  // The key is let go within three frames' travel of the tile's centre, so the player is not
  // driven past it. Tile 10 has its centre at 168: at 150 and 4 units a frame, 18 is more than 12
  // and the key stays down; at 156 it is released. While OnPush holds, the key is kept down.
  if (moved) press = dist > 3 * (s64)moved || OnPush();
  else press = dist > 16 || OnPush() || (sWalkStill >= 4 && sWalkStill % 4 == 0);
  SetKeys(press ? key : 0);
  return 0;
}

// Returns 1 while the player should stand and wait before a watched tile. The adapter's value
// holds a signature in the upper bits and, in bit 0, whether the watcher looks along the line.
int WatchWait(const ZuraRizorStatus &st, s32 wx, s32 wz) {
  const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
  if (!a || !a->watched || (st.x == wx && st.z == wz)) return 0;
  s32 nx = st.x, nz = st.z;
  if (st.x != wx) nx += Sign((s64)wx - st.x);
  else nz += Sign((s64)wz - st.z);
  s32 w = a->watched(nx, nz);
  // On a watched tile already, waiting would gain nothing, so the walk goes on and the wait is
  // forgotten.
  if (w < 0 || a->watched(st.x, st.z) >= 0) {
    sWatchSig = -1;
    return 0;
  }
  if (sWatchSig == -2) return 0;
  int sig = w >> 1;
  bool along = w & 1;
  if (sWatchSig == -1) {
    sWatchSig = sig;
    sWatchN = 0;
    sWatchTurned = false;
    std::fprintf(stderr, "pilot: G: at %d,%d, waiting: the next tile is on a trainer's line of sight (%s)\n", st.x,
                 st.z, along ? "he looks along it" : "he looks elsewhere");
  }
  // Going on needs a turn seen during the wait, so the player does not set off late in a spell of
  // looking away. A first value of 7 (signature 3, along) followed by 6 (3, not along) goes on at
  // once; a first value of 6 waits until he has looked along, or until the signature changes.
  if (along || sig != sWatchSig) sWatchTurned = true;
  sWatchN++;
  if (sWatchTurned && !along) {
    std::fprintf(stderr, "pilot: G: at %d,%d, the trainer has turned away after %d frames: on\n", st.x, st.z, sWatchN);
    sWatchSig = -2;
    return 0;
  }
  // A watcher that never turns would hold the walk for good, so the wait is capped.
  if (sWatchN >= 600) {
    std::fprintf(stderr, "pilot: G: at %d,%d, no turn in 600 frames: on\n", st.x, st.z);
    sWatchSig = -2;
    return 0;
  }
  return 1;
}

// Tells whether an event belongs to the goal: 1 for an event on the target, 2 for one that began a
// single tile before a trigger that the current waypoint lies in, 0 for others.
int TargetEvent(const ZuraRizorStatus &st, const ZuraRizorGoal &g, bool have, s32 wx, s32 wz) {
  if (g.kind == 0) return st.x == g.x && st.z == g.z;
  if (g.kind != 4 || !InFrame()) return 0;
  const ZuraRizorMap &m = *ZuraRizorMap_Get();
  if (!m.ok || m.zone != st.zone || g.n >= m.nTriggers) return 0;
  const ZuraRizorTrigger &t = m.triggers[g.n];
  s32 w = t.w < 1 ? 1 : t.w, h = t.h < 1 ? 1 : t.h;
  // Half-open in both directions: t.x 5 with width 2 covers 5 and 6. A size below 1 counts as 1.
  auto inside = [&](s64 x, s64 z) { return x >= t.x && x < (s64)t.x + w && z >= t.z && z < (s64)t.z + h; };
  if (t.onRail) {
    PortRailPos r;
    return OnRail(&r) && r.index == t.railLine && inside(r.front, r.side);
  }
  if (inside(st.x, st.z)) return 1;
  if (have && inside(wx, wz) && std::llabs((s64)wx - st.x) + std::llabs((s64)wz - st.z) == 1) return 2;
  return 0;
}

// A door can lead to a warp in the same zone, where no change of zone shows that it worked.
// Standing on the destination warp is the proof instead, unless it shares the door's own tile,
// where the player might not have moved at all.
int DoorPadDone(const ZuraRizorStatus &st, const ZuraRizorGoal &g) {
  if (!(g.kind == 1 && g.door)) return 0;
  const ZuraRizorMap &m = *ZuraRizorMap_Get();
  if (!m.ok || g.n >= m.nWarps) return 0;
  const ZuraRizorWarp &w = m.warps[g.n];
  if (w.onRail || (u32)w.destZone != st.zone || w.destWarp < 0 || w.destWarp >= m.nWarps) return 0;
  const ZuraRizorWarp &d = m.warps[w.destWarp];
  return st.x == d.x && st.z == d.z && !(d.x == w.x && d.z == w.z);
}

// ---------------------------------------------------------------- final actions

namespace {
// sTkPhase is 0 while turning, 1 while pressing A and 2 while waiting for the event and its end.
int sTkPhase, sTkWait, sTkTries;
bool sTkSeen;
s32 sWlGx, sWlGz;
int sWlStill;
int sRdAge, sRdFree;
bool sRdOn, sRdRode, sRdMoved;
char sFailText[160];
}  // namespace

// Faces dir and, if talk is set, presses A and sees the event through; returns 1 when finished.
// With talk 0 it stops at the turn.
int TalkStep(const ZuraRizorStatus &st, const char *token, int dir, int talk, int reset) {
  if (reset) {
    sTkPhase = sTkWait = sTkTries = 0;
    sTkSeen = false;
    return 0;
  }
  sTkWait++;
  const ZuraRizorMap &m = *ZuraRizorMap_Get();
  if (sTkPhase == 0) {
    bool known = m.ok && m.facing >= 0;
    if (m.ok && m.facing == dir) {
      SetKeys(0);
      if (!talk) return 1;
      sTkPhase = 1;
      sTkWait = 0;
      return 0;
    }
    // One frame in four is a tap rather than a hold, as a turn is wanted and not a step.
    SetKeys(sTkWait % 4 == 1 ? kDirKey[dir & 3] : 0);
    if (sTkWait > 60) {
      // A known wrong facing after 60 frames is a failure. If the map cannot tell the facing, the
      // turn is assumed and the talk goes ahead.
      if (known) {
        std::snprintf(sFailText, sizeof sFailText, "at %d,%d the player does not turn to face %d (faces %d)", st.x,
                      st.z, dir, m.facing);
        GoFail(st, token, sFailText);
      }
      if (!talk) return 1;
      sTkPhase = 1;
      sTkWait = 0;
    }
    return 0;
  }
  // A stays down for two calls, with sTkWait at 1 and 2, before the wait for an event begins.
  if (sTkPhase == 1) {
    SetKeys(ZR_KEY_A);
    if (sTkWait == 2) {
      std::fprintf(stderr, "pilot: G: A facing %d at %d,%d (V-blank %u)\n", dir, st.x, st.z, VBlank());
      sTkPhase = 2;
      sTkWait = 0;
      sTkSeen = false;
    }
    return 0;
  }
  if (st.event) {
    sTkSeen = true;
    sTkWait = 0;
    if (sCatchTalk) CatchTalk(st);
    else PressEvent(st);
    return 0;
  }
  SetKeys(0);
  if (sTkSeen) {
    // Eight quiet frames are asked for because one talk may run as several events with short gaps;
    // each event frame zeroes the count.
    if (sTkWait >= 8) {
      if (sCatchTalk) sCatchTalk = 0, gZuraRizorCatch = 0;
      return 1;
    }
    return 0;
  }
  // No event in 60 frames sends it back to the turn, since the facing may be what was wrong. The
  // third miss ends the run.
  if (sTkWait > 60) {
    if (++sTkTries >= 3) {
      // The way was there; what failed is the event at its end.
      std::fprintf(stderr, "pilot: no event started: A facing %d at %d,%d (3 tries, G token %.*s)\n", dir, st.x, st.z,
                   TokLen(token), token);
      SetKeys(0);
      End(st, "no event started");
    }
    sTkPhase = 0;
    sTkWait = 0;
  }
  return 0;
}

// Holds the direction until the far tile is reached. Each new tile restarts the 120-frame limit,
// so it measures standing still and not the length of the way.
int WallStep(const ZuraRizorStatus &st, const char *token, int wall, int dir, s32 x, s32 z, int reset) {
  if (reset) {
    sWlGx = st.x;
    sWlGz = st.z;
    sWlStill = 0;
    return 0;
  }
  if (st.x == x && st.z == z) {
    SetKeys(0);
    return 1;
  }
  if (st.x != sWlGx || st.z != sWlGz) {
    sWlGx = st.x;
    sWlGz = st.z;
    sWlStill = 0;
  } else if (++sWlStill >= 120) {
    std::snprintf(sFailText, sizeof sFailText, "wall %d closed (no step in 120 frames at %d,%d, key %d)", wall, st.x,
                  st.z, dir);
    GoFail(st, token, sFailText);
  }
  SetKeys(kDirKey[dir & 3]);
  return 0;
}

// Holds the direction until the ride starts, then goes through its events and returns 1 after the
// landing. Without a ride state from the adapter, an event is taken as the ride.
int RideStep(const ZuraRizorStatus &st, const char *token, int ride, int dir, int reset) {
  if (reset) {
    sRdAge = sRdFree = 0;
    sRdOn = sRdRode = sRdMoved = false;
    return 0;
  }
  const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
  s32 state = a && a->rideState && InFrame() ? a->rideState(st.zone, ride) : -1;
  if (state >= 0 && state & 1) {
    sRdRode = true;
    // Bit 0 clear leaves both flags alone. In a run of states 3, 1, 3 the middle one sets
    // sRdMoved, so DOWN below is sent at the second 3 and not at the first.
    if (!(state & 2)) sRdMoved = true;
  }
  if (st.event) {
    sRdOn = true;
    sRdFree = 0;
    PressEvent(st);
    // Set after PressEvent on purpose, to replace the keys it chose.
    if (state >= 0 && (state & 3) == 3 && sRdMoved) SetKeys(ZR_KEY_DOWN | (sCnt % 4 == 0 ? sPulse : 0));
    return 0;
  }
  // The event ended and the ride was never entered, so it was some other event: the press starts
  // over with a fresh count.
  if (sRdOn && state >= 0 && !sRdRode) sRdOn = false, sRdFree = 0, sRdAge = 0;
  if (!sRdOn) {
    sRdAge++;
    // With a readable state the wait may be long, 2400 frames; without one, 120 frames of pressing
    // decide.
    if (sRdAge > (state < 0 ? 120 : 2400)) {
      std::snprintf(sFailText, sizeof sFailText, "ride %d did not start (key %d held 120 frames at %d,%d)", ride, dir,
                    st.x, st.z);
      GoFail(st, token, sFailText);
    }
    SetKeys(kDirKey[dir & 3]);
    return 0;
  }
  SetKeys(0);
  if (++sRdFree == 8) {
    std::fprintf(stderr, "pilot: G:ride:%d landed at %d,%d y %d zone %u (V-blank %u)\n", ride, st.x, st.z,
                 InFrame() ? ZuraRizorMap_Get()->y : -1, st.zone, VBlank());
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------- the step

int GoStep(const ZuraRizorStatus &st, const char *token, int age) {
  static ZuraRizorPlan plan;
  const ZuraRizorGoal &g = sGo;
  long at = TokenId(token);
  if (age == 1 || at != sFor) {
    char msg[160];
    if (!ZuraRizor_ParseGoal(token, &sGo, msg, sizeof msg)) {
      std::fprintf(stderr, "pilot: bad token: %s\n", msg);
      End(st, "stuck: bad token");
    }
    sFor = at;
    sHave = sTalk = sWall = sRide = sEvLog = sNearTried = sNearEnd = sRHave = false;
    sNoMove = sReplans = sPressN = sTargetEv = sSettle = 0;
    sGearWait = sGearTry = sDownT = sDownTry = sDownSame = sNoPathWait = sWatchN = 0;
    sWatchTurned = false;
    sRDir = sPress = sPrevRail = sWatchSig = -1;
    // A door goal is done when the zone differs from this one, so it must be taken before the
    // first step.
    sDoorZone = st.zone;
    sLastGx = st.x;
    sLastGz = st.z;
    ZuraRizorPlan_Reset();
  }
  // Tested ahead of events, so a warp counts as soon as the zone changes, even while its scene
  // still runs.
  if ((g.kind == 0 && st.x == g.x && st.z == g.z) || (g.kind == 1 && !g.door && (s64)st.zone == g.n) ||
      (g.kind == 1 && g.door && (st.zone != sDoorZone || DoorPadDone(st, g)))) {
    DoneLine(token, st);
    SetKeys(0);
    return 1;
  }
  // The final actions come before the event branch because they handle events themselves; that
  // branch would otherwise swallow the very event they wait for.
  if (sRide) {
    if (RideStep(st, token, g.n, sFace, 0)) {
      SetKeys(0);
      return 1;
    }
    return 0;
  }
  if (sWall || sTalk) {
    int done = sWall ? WallStep(st, token, g.n, sFace, sWallX, sWallZ, 0) : TalkStep(st, token, sFace, g.talk, 0);
    if (!done) return 0;
    DoneLine(token, st);
    SetKeys(0);
    return 1;
  }
  if (st.event) {
    if (!sEvLog) {
      sEvLog = true;
      sEvZone = st.zone;
      if (!sTargetEv) sTargetEv = TargetEvent(st, g, sHave, sWx, sWz);
      // One scene before the trigger is excused. A second is taken as the target's own, or the
      // walk could go back to the trigger again and again.
      if (sTargetEv == 2 && sNearTried) sTargetEv = 1;
      std::fprintf(stderr, "pilot: event during G at V-blank %u (zone %u, %d,%d)%s\n", VBlank(), st.zone, st.x, st.z,
                   sTargetEv == 1 ? ": the target's own" : sTargetEv == 2 ? ": one tile before the trigger" : "");
    }
    PressEvent(st);
    // The event may have moved the player, so the leg and any held press are dropped.
    sHave = false;
    sPressN = 0;
    return 0;
  }
  // First frame after an event, where its outcome is judged. Goals that match no branch below
  // simply plan again from the new position.
  if (sEvLog) {
    sEvLog = false;
    if (sTargetEv == 2 && st.zone == sEvZone) {
      const ZuraRizorMap &m = *ZuraRizorMap_Get();
      // A scene that leaves the player far from a pad's trigger has already done the pad's work,
      // so walking back would set it off again. For a trigger at 10,10, a player at 13,12 is 5
      // steps away and done; at 12,12 he is 4 away and walks on.
      if (g.kind == 4 && m.ok && g.n < m.nTriggers) {
        const ZuraRizorTrigger &t = m.triggers[g.n];
        for (int i = 0; i < m.nLevers && i < 24; i++)
          if (m.levers[i].sw == -2 && m.levers[i].x == t.x && m.levers[i].z == t.z &&
              std::llabs((s64)st.x - t.x) + std::llabs((s64)st.z - t.z) > 4) {
            DoneLine(token, st, "the scene moved the player off the trigger (a pad)");
            return 1;
          }
      }
      std::fprintf(stderr, "pilot: scene one tile before the trigger has ended at %d,%d: on to the trigger tile\n",
                   st.x, st.z);
      sTargetEv = 0;
      // sNearEnd lasts for the next plan only, where a missing path then counts as done instead of
      // as a failure.
      sNearEnd = sNearTried = true;
      sHave = false;
    } else if (g.kind == 0 && !sTargetEv && st.zone != sEvZone) {
      // A tile asked for is a tile reached: a zone an event chose is not it.
      std::fprintf(stderr, "pilot: %.*s not reached: an event moved the player to %d,%d zone %u\n", TokLen(token),
                   token, st.x, st.z, st.zone);
      SetKeys(0);
      End(st, "moved elsewhere");
    } else if ((g.kind == 0 || g.kind == 4) && (sTargetEv || st.zone != sEvZone)) {
      DoneLine(token, st, sTargetEv ? "the scene it started has ended" : "an event moved the player to another zone");
      SetKeys(0);
      return 1;
    }
  }
  PortRailPos rail;
  bool onRail = OnRail(&rail);
  // Rail and grid positions cannot be compared, so crossing over drops the leg, the held press and
  // the count of still frames.
  if (sPrevRail >= 0 && (int)onRail != sPrevRail) {
    if (onRail) std::fprintf(stderr, "pilot: G: onto the rail at rail[%d,%d,%d]\n", rail.index, rail.front, rail.side);
    else std::fprintf(stderr, "pilot: G: off the rail onto the grid at %d,%d\n", st.x, st.z);
    sNoMove = 0;
    sRHave = sHave = false;
    sPressN = 0;
    sLastGx = st.x;
    sLastGz = st.z;
  }
  sPrevRail = onRail;
  const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
  if (onRail) {
    if (g.kind == 6 && rail.index == g.n && rail.front == g.x && rail.side == g.z) {
      std::fprintf(stderr, "pilot: %.*s done at rail[%d,%d,%d] zone %u (V-blank %u)\n", TokLen(token), token,
                   rail.index, rail.front, rail.side, st.zone, VBlank());
      SetKeys(0);
      return 1;
    }
    if (sRHave && SameRail(rail, sRLast)) {
      // After 60 frames on one rail position, the position that railStep gives for the current
      // direction is blocked, so the next plan goes another way.
      if (++sNoMove == 60) {
        if (sRDir >= 0) {
          PortRailPos next = rail;
          a->railStep(&rail, sRDir, &next);
          ZuraRizorPlan_BlockRail(st.zone, next);
        }
        std::fprintf(stderr, "pilot: G: no step at rail[%d,%d,%d]: re-planning\n", rail.index, rail.front, rail.side);
        sHave = false;
        sPressN = sNoMove = 0;
        sReplans++;
      }
    } else {
      sRLast = rail;
      sRHave = true;
      sNoMove = 0;
      // A new rail position ends the leg, so rails are planned one step at a time; a press into a
      // warp is left to run.
      if (sPressN <= 0) sHave = false;
    }
  } else if (st.x != sLastGx || st.z != sLastGz) {
    sLastGx = st.x;
    sLastGz = st.z;
    sNoMove = 0;
  } else if (++sNoMove == 150) {
    // Blocks the next tile towards the waypoint: from 10,6 with the waypoint at 14,6 that is 11,6.
    if (sHave) ZuraRizorPlan_Block(st.zone, st.x + Sign((s64)sWx - st.x), st.z + Sign((s64)sWz - st.z));
    std::fprintf(stderr, "pilot: G: no step at %d,%d: re-planning\n", st.x, st.z);
    sHave = false;
    sPressN = sNoMove = 0;
    sReplans++;
  }
  // sReplans is cleared only when a token starts, so the thirteenth re-plan ends the run however
  // far the player has come.
  if (sReplans > 12) {
    if (onRail)
      std::fprintf(stderr, "pilot: stuck at rail[%d,%d,%d] (G: %d re-plans without a step)\n", rail.index, rail.front,
                   rail.side, 12);
    else std::fprintf(stderr, "pilot: stuck at %d,%d (G: %d re-plans without a step)\n", st.x, st.z, 12);
    SetKeys(0);
    End(st, "stuck");
  }
  // Before the press that leaves a rail, the keys stay up until the fine position has been the
  // same for two frames in a row, or for 20 frames at most.
  if (sPressN > 0 && sSettle > 0) {
    SetKeys(0);
    sSettle--;
    if (st.fx == sSetFx && st.fz == sSetFz) {
      if (++sSetSame >= 2) sSettle = 0;
    } else {
      sSetSame = 0;
    }
    sSetFx = st.fx;
    sSetFz = st.fz;
    return 0;
  }
  // Success is noticed further up, by the new zone or by the change between rail and grid. A press
  // that runs out blocks the player's own tile, so the planner has to find another place to enter.
  if (sPressN > 0) {
    SetKeys(kDirKey[sPress & 3]);
    if (--sPressN == 0) {
      if (onRail) ZuraRizorPlan_BlockRail(st.zone, rail);
      else ZuraRizorPlan_Block(st.zone, st.x, st.z);
      sHave = false;
      if (++sReplans > 12) {
        std::fprintf(stderr, "pilot: stuck at %d,%d (G: the warp does not take)\n", st.x, st.z);
        SetKeys(0);
        End(st, "stuck");
      }
    }
    return 0;
  }
  if (!sHave) {
    int r = ZuraRizorPlan_Next(st, g, &plan);
    bool nearEnd = sNearEnd;
    sNearEnd = false;
    if (r == 0) {
      if (nearEnd) {
        char tail[400];
        std::snprintf(tail, sizeof tail, "the scene one tile before the trigger moved the player off its way (%s)",
                      plan.text);
        DoneLine(token, st, tail);
        return 1;
      }
      const ZuraRizorMap &m = *ZuraRizorMap_Get();
      bool walking = false;
      for (int i = 0; i < m.nActors && m.ok; i++) walking |= !m.actors[i].onRail && m.actors[i].move != 0;
      // An actor in motion may be all that blocks the way, so failure is put off for up to 240
      // frames, counted over the whole token.
      if (walking && sNoPathWait < 240) {
        if (sNoPathWait++ == 0)
          std::fprintf(stderr, "pilot: no path (%s): waiting for the walking actors to move\n", plan.text);
        SetKeys(0);
        return 0;
      }
      GoFail(st, token, plan.text);
    }
    // At the goal with nothing to press. A warp goal stays here until the check at the top sees
    // the zone change.
    if (r == 2 && plan.face < 0) {
      SetKeys(0);
      if (g.kind == 1) return 0;
      if (g.kind == 4) DoneLine(token, st);
      return 1;
    }
    if (r == 2) {
      sFace = plan.face;
      if (g.kind == 7) {
        std::fprintf(stderr, "pilot: G: at %d,%d, through the wall (dir %d) to %d,%d\n", st.x, st.z, plan.face,
                     plan.wallX, plan.wallZ);
        sWallX = plan.wallX;
        sWallZ = plan.wallZ;
        sWall = true;
        WallStep(st, token, g.n, sFace, sWallX, sWallZ, 1);
        return 0;
      }
      if (g.kind == 8) {
        std::fprintf(stderr, "pilot: G: at %d,%d, into ride %d (dir %d)\n", st.x, st.z, g.n, plan.face);
        sRide = true;
        RideStep(st, token, g.n, sFace, 1);
        return 0;
      }
      if (plan.handOff) {
        if (onRail) {
          std::fprintf(stderr, "pilot: G: at rail[%d,%d,%d], the hand-off to the grid (dir %d)\n", rail.index,
                       rail.front, rail.side, plan.face);
          // Only leaving a rail needs the settling time; from the grid the press starts with the
          // next frame.
          sSettle = 20;
          sSetFx = st.fx;
          sSetFz = st.fz;
          sSetSame = 0;
          SetKeys(0);
        } else {
          std::fprintf(stderr, "pilot: G: at %d,%d, the hand-off to a rail (dir %d)\n", st.x, st.z, plan.face);
        }
        sPress = plan.face;
        sPressN = 90;
        return 0;
      }
      if (g.kind == 2 || g.kind == 3 || g.kind == 5) {
        std::fprintf(stderr, "pilot: G: at %d,%d, facing the target (dir %d)\n", st.x, st.z, plan.face);
        sTalk = true;
        TalkStep(st, token, sFace, g.talk, 1);
        SetKeys(0);
        return 0;
      }
      if (onRail)
        std::fprintf(stderr, "pilot: G: at rail[%d,%d,%d], into the warp (dir %d)\n", rail.index, rail.front,
                     rail.side, plan.face);
      else std::fprintf(stderr, "pilot: G: at %d,%d, into the warp (dir %d)\n", st.x, st.z, plan.face);
      sPress = plan.face;
      sPressN = 90;
      return 0;
    }
    // Standing still is intended here, so sNoMove is cleared to keep it from counting as blocked.
    // sHave stays false, and the planner is asked again each frame.
    if (plan.windWait) {
      if (!sWindWait) std::fprintf(stderr, "pilot: G: at %d,%d, %s\n", st.x, st.z, plan.text);
      sWindWait = true;
      sNoMove = 0;
      SetKeys(0);
      return 0;
    }
    sWindWait = false;
    // sDownT above 0 keeps this block running after the planner has stopped asking, so the
    // dismount gets its 30 frames before the walk resumes.
    if (plan.getOff || sDownT > 0) {
      sNoMove = 0;
      if (sDownT == 0) {
        if (st.fx == sDownFx && st.fz == sDownFz) sDownSame++;
        else sDownSame = 0;
        sDownFx = st.fx;
        sDownFz = st.fz;
        SetKeys(0);
        // Y is pressed only after the player has stood still for four readings in a row.
        if (sDownSame < 4) return 0;
        if (++sDownTry > 3) {
          std::fprintf(stderr, "pilot: G: the rider did not get off after %d presses of Y\n", 3);
          GoFail(st, token, "the rider could not get off the bicycle (Y: is it registered? Bk)");
        }
        if (sDownTry >= 2 && a && a->bike) a->bike();
        std::fprintf(stderr, "pilot: G: at %d,%d, the next step is a tile the bicycle is refused: Y to get off\n", st.x,
                     st.z);
      }
      sDownT++;
      SetKeys(sDownT <= 5 ? ZR_KEY_Y : 0);
      if (!plan.getOff && sDownT >= 30) {
        std::fprintf(stderr, "pilot: G: off the bicycle after %d frames\n", sDownT);
        sDownT = sDownTry = sDownSame = 0;
      } else {
        // If the planner still asks after 90 frames, the press is tried again from the standstill
        // check; a fourth try fails.
        if (sDownT >= 90) sDownT = sDownSame = 0;
        return 0;
      }
    }
    if (plan.fastGear) {
      // After the press of B, eight frames pass before the planner's wish for the gear is taken as
      // a failed press.
      if (sGearWait > 0) {
        sGearWait--;
        SetKeys(0);
        return 0;
      }
      if (++sGearTry > 2) {
        std::fprintf(stderr, "pilot: G: the bicycle's gear did not change after %d presses of B\n", 2);
        GoFail(st, token, "the bicycle's fast gear did not come on (B)");
      }
      std::fprintf(stderr, "pilot: G: a bike slope on the way: B for the fast gear\n");
      SetKeys(ZR_KEY_B);
      sGearWait = 8;
      return 0;
    }
    if (onRail) {
      sRDir = plan.railDir;
      sHave = true;
      std::fprintf(stderr, "pilot: G: rail[%d,%d,%d] -> dir %d to rail[%d,%d,%d] (%d steps to go)\n", rail.index,
                   rail.front, rail.side, plan.railDir, plan.railTo.index, plan.railTo.front, plan.railTo.side,
                   plan.steps);
    } else {
      sWx = plan.walkX;
      sWz = plan.walkZ;
      sHave = true;
      std::fprintf(stderr, "pilot: G: %d,%d -> waypoint %d,%d (%d steps to go)%s%s\n", st.x, st.z, sWx, sWz,
                   plan.steps, plan.text[0] ? "; " : "", plan.text);
      // Gives the new leg its own 600 calls.
      WalkTo(st, sWx, sWz, 1);
    }
  }
  if (onRail) {
    SetKeys(kDirKey[sRDir & 3]);
    return 0;
  }
  if (WatchWait(st, sWx, sWz)) {
    // Waiting for a trainer to turn is no lack of progress.
    sNoMove = 0;
    SetKeys(0);
    return 0;
  }
  int w = WalkTo(st, sWx, sWz, 0);
  if (w) {
    sHave = false;
    // While OnPush holds at a waypoint, the next leg is planned and its key set in the same frame,
    // so there is no frame without a key at the corner. sCorner limits this to one nested call,
    // and age + 1 keeps that call from parsing the token again.
    if (w == 1 && !sCorner && OnPush()) {
      sCorner = true;
      int r = GoStep(st, token, age + 1);
      sCorner = false;
      return r;
    }
    SetKeys(0);
  }
  return 0;
}

}  // namespace pilot
