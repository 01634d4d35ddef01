// Levers, barrier arms and pads: the switch states a map can be put in and
// the pad whose other end leads on, for when the plain search finds no way.
#include <cstring>

#include "pilot/planner.h"

namespace pilot {

// Index of the warp that `PadPlan` must not lead to, or -1 for no such ban.
int sPadFrom = -1;

namespace {

// Bit `sw` of `state`; a switch outside 0..31 reads as clear.
u32 Bit(u32 state, s32 sw) { return sw >= 0 && sw < 32 ? state >> sw & 1 : 0; }

// Tile index of a world position in the map window, or -1 outside it; the s64 parameters keep the
// subtraction from overflowing.
int At(const ZuraRizorMap &m, s64 x, s64 z) {
  s64 c = x - m.originX, r = z - m.originZ;
  return c >= 0 && c < MAP_N && r >= 0 && r < MAP_N ? (int)(r * MAP_N + c) : -1;
}

bool HybridAdapter() {
  const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
  return a && a->hybridToRail && a->hybridToGrid && a->hybridLand && a->railStep;
}

// Puts the planner's shared tables and the adapter into one switch state. Passing `m.switches`
// itself makes `trial` false, which is how `LeverPlan` ends its experiments.
void Trial(ZuraRizorMap &m, u32 state, s32 mark) {
  const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
  sSw = state;
  bool trial = state != m.switches;
  if (a && a->gridSwitches) a->gridSwitches(&m, trial, state);
  ArmsApply(m, state);
  LeversMark(m, state, mark);
  if (a && a->railSwitches) a->railSwitches(trial, state);
}

}  // namespace

// A lever with a switch number, or with -2, works in any state, except that with `leversLive` the
// one whose switch equals `mark` is dead. Other levers work only in their `fromState`.
int LeverLive(const ZuraRizorMap &m, int i, u32 state, s32 mark) {
  const ZuraRizorLever &l = m.levers[i];
  if (m.leversLive && l.sw >= 0 && l.sw == mark) return 0;
  return l.sw >= 0 || l.sw == -2 || (s64)state == l.fromState;
}

void LeversMark(const ZuraRizorMap &m, u32 state, s32 mark) {
  std::memset(sLever, 0, sizeof sLever);
  for (int i = 0; i < m.nLevers && i < 24; i++) {
    int t = At(m, m.levers[i].x, m.levers[i].z);
    if (t >= 0 && LeverLive(m, i, state, mark)) sLever[t] = 1;
  }
}

void ArmsApply(const ZuraRizorMap &m, u32 state) {
  for (int i = 0; i < m.nArms && i < 8; i++) {
    const ZuraRizorArm &arm = m.arms[i];
    // 1 when the trial state has flipped this arm's switch against the map's current one: switches
    // 4, state 0 and `sw` 2 give 1, so the actor's tile opens and the alternate tile is blocked.
    u32 b = Bit(state ^ m.switches, arm.sw);
    if (arm.actor >= 0 && arm.actor < m.nActors) {
      int t = At(m, m.actors[arm.actor].x, m.actors[arm.actor].z);
      if (t >= 0) sBlock[t] = (u8)(1 - b);
    }
    int alt = At(m, arm.altX, arm.altZ);
    if (alt >= 0) sBlock[alt] = (u8)b;
  }
}

// Breadth-first search over lever pulls. Each entry is a switch state plus the tile where the last
// lever left the player, and `first` holds the first lever's tile, which is the result; -1 means
// no plan.
int LeverPlan(const ZuraRizorMap &cm, int start, int limit) {
  struct Entry {
    u32 state;
    int start, first;
    s32 mark;
  };
  static Entry q[512];
  static u8 seen[64][24];
  ZuraRizorMap &m = const_cast<ZuraRizorMap &>(cm);  // the adapter's trial refills it
  std::memset(seen, 0, sizeof seen);
  int n = 0, result = -1, best = limit;
  q[n++] = {m.switches, start, -1, m.wantSwitch};
  for (int i = 0; i < n; i++) {
    Entry e = q[i];
    Trial(m, e.state, e.mark);
    int d, pos = Search(m, e.start, HybridAdapter(), &d);
    if (i > 0 && pos >= 0) {
      // With the heuristic on, the entry with the smallest `d` under `limit` wins. Otherwise the
      // first entry to reach a goal wins, and queue order makes that one with the fewest pulls.
      if (sHeurOn) {
        if (d < best) result = e.first, best = d;
      } else if (sGoal[pos]) {
        result = e.first;
        break;
      }
    }
    for (int k = 0; k < m.nLevers && k < 24 && n < 512; k++) {
      const ZuraRizorLever &l = m.levers[k];
      int lt = At(m, l.x, l.z), st = At(m, l.toX, l.toZ);
      if (lt < 0 || st < 0 || !LeverLive(m, k, e.state, e.mark) || lt == e.start || !sClosed[lt]) continue;
      // -2 keeps the state, -1 jumps to `toState`, and 0 to 31 toggles that bit: state 5 with
      // switch 1 gives 7. A switch past 31 yields 64, which the next test rejects because `seen`
      // has 64 rows.
      s64 next = l.sw == -2 ? (s64)e.state : l.sw == -1 ? (s64)l.toState : l.sw < 32 ? (s64)(e.state ^ (1u << l.sw)) : 64;
      if (next < 0 || next >= 64 || seen[next][k]) continue;
      seen[next][k] = 1;
      q[n++] = {(u32)next, st, e.first >= 0 ? e.first : lt, l.sw == -2 ? e.mark : l.sw};
    }
  }
  // The loop leaves the last trial in place, so the real state must be put back before returning.
  Trial(m, m.switches, m.wantSwitch);
  return result;
}

int PadPlan(const ZuraRizorMap &m, int start, int hybrid, int *pad) {
  // Candidates are gathered before any search below, because `sClosed` must still describe what is
  // reachable from `start`, and those searches would replace it.
  int cands[8], n = 0;
  for (int j = 0; j < m.nWarps && n < 8; j++) {
    const ZuraRizorWarp &w = m.warps[j];
    int d = w.destWarp;
    if (w.onRail || (u32)w.destZone != m.zone || d == j || d < 0 || d >= m.nWarps || m.warps[d].onRail) continue;
    if (sPadFrom >= 0 && d == sPadFrom) continue;
    int t = At(m, w.x, w.z);
    if (t < 0 || t == start || !sClosed[t]) continue;
    cands[n++] = j;
  }
  for (int i = 0; i < n; i++) {
    const ZuraRizorWarp &w = m.warps[cands[i]], &o = m.warps[w.destWarp];
    int other = At(m, o.x, o.z);
    // An other end outside the window can't be searched from, so the pad is taken on trust.
    bool take = other < 0;
    if (!take) {
      int d, r = Search(m, other, hybrid, &d);
      take = (r >= 0 && sGoal[r]) || (m.nLevers > 0 && hybrid && LeverPlan(m, other, NO_COST) >= 0);
    }
    if (take) {
      *pad = cands[i];
      return At(m, w.x, w.z);
    }
  }
  return -1;
}

}  // namespace pilot
