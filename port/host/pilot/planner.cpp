// The route planner's next step: blocked and goal tiles for one goal, the
// grid search and its fallbacks, and the path turned into one straight leg,
// an action here, or the reason there is no way.
#include "pilot/planner.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pilot {

namespace {

int sPathBuf[CELLS];
// MarkGoals sets both for a wall goal and ActHere reads them; PlanNext clears the actor index
// first, so a value from an earlier plan is not used.
int sWallActor = -1, sWallPass;
s64 sPadZone = -1;

void Say(ZuraRizorPlan *plan, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(plan->text, sizeof plan->text, format, ap);
  va_end(ap);
}

void Append(ZuraRizorPlan *plan, const char *format, ...) {
  size_t n = std::strlen(plan->text);
  if (n + 1 >= sizeof plan->text) return;
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(plan->text + n, sizeof plan->text - n, format, ap);
  va_end(ap);
}

// The window index of a world tile, -1 outside.
int At(const ZuraRizorMap &m, s64 x, s64 z) {
  s64 c = x - m.originX, r = z - m.originZ;
  return c >= 0 && c < MAP_N && r >= 0 && r < MAP_N ? (int)(r * MAP_N + c) : -1;
}

s64 Manhattan(s64 ax, s64 az, s64 bx, s64 bz) { return std::llabs(ax - bx) + std::llabs(az - bz); }

void GoalName(const ZuraRizorGoal &g, char *buf, size_t size) {
  static const char *const kNames[] = {"tile", "warp", "npc", "item", "trig", "bg", "rail", "wall", "ride"};
  if (g.kind == 0) std::snprintf(buf, size, "%d,%d", g.x, g.z);
  else if (g.kind == 6) std::snprintf(buf, size, "rail:%d,%d,%d", g.n, g.x, g.z);
  else std::snprintf(buf, size, "%s:%d", g.door ? "door" : g.kind >= 0 && g.kind <= 8 ? kNames[g.kind] : "?", g.n);
}

// A way that mixes grid and rail needs all four hooks; with one missing, PlanNext searches without
// rail legs.
bool Hybrid(const ZuraRizorAdapter *a) {
  return a && a->hybridToRail && a->hybridToGrid && a->hybridLand && a->railStep;
}

bool HasSwitch(const ZuraRizorMap &m) {
  if (m.nPlaces > 0) return true;
  for (int i = 0; i < CELLS; i++)
    if (m.cells[i].flags & 0x2) return true;
  return false;
}

int FindActor(const ZuraRizorMap &m, s32 uid, bool gridOnly = false) {
  for (int i = 0; i < m.nActors; i++)
    if (m.actors[i].uid == uid && (!gridOnly || !m.actors[i].onRail)) return i;
  return -1;
}

}  // namespace

// Gives 1 when the goal is on a rail, 0 when it is on the grid, and -1 when it is not there or the
// side is open. A warp goal with wanted warps on both sides is open, so it gives -1.
int GoalSide(const ZuraRizorMap &m, const ZuraRizorGoal &g) {
  switch (g.kind) {
    case 0: return 0;
    case 6: return 1;
    case 1: {
      int rail = 0, grid = 0;
      for (int i = 0; i < m.nWarps; i++)
        if (WarpWanted(m, g, i)) (m.warps[i].onRail ? rail : grid)++;
      return rail && !grid ? 1 : grid && !rail ? 0 : -1;
    }
    case 4: return g.n < m.nTriggers ? (m.triggers[g.n].onRail ? 1 : 0) : -1;
    case 5: return g.n < m.nBgs ? (m.bgs[g.n].onRail ? 1 : 0) : -1;
    case 2:
    case 3:
    case 7: {
      int i = FindActor(m, g.n);
      return i < 0 ? -1 : m.actors[i].onRail ? 1 : 0;
    }
    default: return -1;
  }
}

namespace {

// ---------------------------------------------------------------- layers

void Prepare(const ZuraRizorMap &m, u32 zone) {
  std::memset(sBlock, 0, sizeof sBlock);
  std::memset(sGoal, 0, sizeof sGoal);
  for (int i = 0; i < m.nActors; i++) {
    const ZuraRizorActor &a = m.actors[i];
    if (a.onRail) continue;
    // An actor blocks its tile and the one it comes from, so one that is walking blocks both.
    const s32 anchors[2][3] = {{a.x, a.z, a.y}, {a.fromX, a.fromZ, a.fromY}};
    for (const auto &an : anchors)
      for (int dx = 0; dx < NpcW(a); dx++)
        for (int dz = 0; dz < NpcH(a); dz++) {
          // A wide actor reaches to higher x and a tall one to lower z: 2 by 2 at 10,20 covers x
          // 10 to 11 and z 19 to 20.
          s64 x = (s64)an[0] + dx, z = (s64)an[1] - dz;
          int t = At(m, x, z);
          if (t < 0 || !NpcBlocks(m, a, (s32)x, (s32)z, an[2])) continue;
          // A 1 outranks a 2: a special actor writes 2 except over a 1, while any other actor
          // writes 1 over either, so the order of the actors makes no difference.
          sBlock[t] = a.special && sBlock[t] != 1 ? 2 : 1;
        }
  }
  const s32 *tx, *tz;
  int n = PlanTmpBlocks(zone, &tx, &tz);
  for (int i = 0; i < n; i++) {
    int t = At(m, tx[i], tz[i]);
    if (t >= 0) sBlock[t] = 1;
  }
  std::memset(sPlace, 0, sizeof sPlace);
  std::memset(sLever, 0, sizeof sLever);
  sSw = m.switches;
  LeversMark(m, m.switches, m.wantSwitch);
  for (int i = 0; i < m.nPlaces && i < 8; i++) {
    int t = At(m, m.places[i].x, m.places[i].z);
    if (t >= 0) sPlace[t] = (u8)(1 + i);
  }
}

// Bit i of the mask allows facing direction i, and the player must then stand one step back from
// the object: with a step of 1,0 an object at 10,20 gives 9,20. The mark i + 3 carries the facing
// to Leg and ActHere; marks 1 and 2 carry none.
int FacingGoals(const ZuraRizorMap &m, s32 x, s32 z, int mask) {
  int count = 0;
  for (int i = 0; i < 4; i++) {
    if (!(mask & (1 << i))) continue;
    s64 cx = (s64)x - kDx[i], cz = (s64)z - kDz[i];
    int t = At(m, cx, cz);
    // A tile with flag 0x1 is reached across, so the player stands one tile further back.
    if (t >= 0 && m.cells[t].flags & 0x1) t = At(m, cx - kDx[i], cz - kDz[i]);
    if (t < 0) continue;
    if (Walkable(m.cells[t].kind) && m.cells[t].kind != '?' && !sGoal[t]) {
      sGoal[t] = (u8)(i + 3);
      count++;
    }
  }
  return count;
}

// Marks the tiles around each tile of the actor's body, then takes back the marks that lie on the
// body itself. The count comes from the second pass, since the first also marked those.
int NpcFacingGoals(const ZuraRizorMap &m, const ZuraRizorActor &a) {
  for (int dx = 0; dx < NpcW(a); dx++)
    for (int dz = 0; dz < NpcH(a); dz++) FacingGoals(m, a.x + dx, a.z - dz, 15);
  int count = 0;
  for (int t = 0; t < CELLS; t++) {
    if (sGoal[t] <= 2) continue;
    if (NpcOver(a, a.x, a.z, m.originX + t % MAP_N, m.originZ + t / MAP_N)) sGoal[t] = 0;
    else count++;
  }
  return count;
}

// Gives the mask of directions FacingGoals takes: 15 is all four, as for kind 2 and for a dir
// outside 0 to 6.
int BgFacings(const ZuraRizorBg &b) {
  static const int kFacing[] = {1, 8, 4, 2, 15, 12, 3};
  return b.kind == 2 || b.dir < 0 || b.dir > 6 ? 15 : kFacing[b.dir];
}

int WarpWalkIn(const ZuraRizorWarp &w) {
  if (w.type == 0 || w.type == 1 || w.type == 5 || w.type == 6) return -1;
  // The way in is the reverse of the way the player faces on arrival. Facings 1 to 4 become 0 to 3
  // and the ^ 1 swaps 0 with 1 and 2 with 3, so facing 3 gives direction 3 and facing 4 gives 2.
  return w.arriveFacing >= 1 && w.arriveFacing <= 4 ? (w.arriveFacing - 1) ^ 1 : -1;
}

// With dir set, the goals are the tiles from which a step that way enters the warp, marked with
// that facing. With -1 they are the warp's own walkable tiles, marked 2, and the tiles around it
// on all four sides.
int WarpGoals(const ZuraRizorMap &m, const ZuraRizorWarp &w, int dir) {
  int count = 0;
  s32 ww = w.w < 1 ? 1 : w.w, hh = w.h < 1 ? 1 : w.h;
  for (s64 z = w.z; z < (s64)w.z + hh; z++)
    for (s64 x = w.x; x < (s64)w.x + ww; x++) {
      int t = At(m, x, z);
      if (t < 0) continue;
      if (dir < 0 && Walkable(m.cells[t].kind)) {
        sGoal[t] = 2;
        count++;
      }
      for (int k = 0; k < 4; k++) {
        if (dir >= 0 && k != dir) continue;
        int s = At(m, x - kDx[k], z - kDz[k]);
        if (s >= 0 && Walkable(m.cells[s].kind) && !sGoal[s]) {
          sGoal[s] = (u8)(k + 3);
          count++;
        }
      }
    }
  return count;
}

// The nearest chunk of the zone on the map matrix.
bool MatrixTarget(const ZuraRizorMap &m, const ZuraRizorAdapter *a, s32 zone, s32 *x, s32 *z) {
  if (!a || !a->zoneAt) return false;
  bool found = false;
  s64 best = 0;
  // Chunks are 32 tiles wide. Chunk 2,1 is asked at its first tile 64,32 and gives its middle
  // 80,48 as the target; on equal distance the first chunk found stays.
  for (u32 cz = 0; cz < m.matrixH && cz < 4096; cz++)
    for (u32 cx = 0; cx < m.matrixW && cx < 4096; cx++) {
      if (a->zoneAt((s32)cx * 32, (s32)cz * 32) != zone) continue;
      s32 tx = (s32)cx * 32 + 16, tz = (s32)cz * 32 + 16;
      s64 d = Manhattan(tx, tz, m.x, m.z);
      if (!found || d < best) {
        found = true;
        best = d;
        *x = tx;
        *z = tz;
      }
    }
  return found;
}

}  // namespace

// An entry has the form want=zone:x,z with ; between entries. For 12=7:100,200 the tile 100,200 is
// a way toward zone 12 and counts when zoneAt puts it in zone 7. The nearest such tile wins.
int WarpHint(s32 zone, const ZuraRizorMap &m, s32 *x, s32 *z) {
  const char *v = Env("QZPORT_WARP_HINTS");
  const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
  if (!v || !*v) return 0;
  bool found = false;
  s64 best = 0;
  const char *p = v, *end = v + std::strlen(v);
  while (p < end) {
    auto num = [&](s32 *out) {
      while (p < end && *p == ' ') p++;
      const char *e;
      *out = Num(p, end, &e);
      bool ok = e != p;
      p = e;
      return ok;
    };
    s32 want, zn, hx, hz;
    if (!num(&want) || p >= end || *p++ != '=') break;
    if (!num(&zn) || p >= end || *p++ != ':') break;
    if (!num(&hx) || p >= end || *p++ != ',') break;
    if (!num(&hz)) break;
    if (p < end && *p == ';') p++;
    if (want != zone || !a || !a->zoneAt || a->zoneAt(hx, hz) != zn) continue;
    s64 d = Manhattan(hx, hz, m.x, m.z);
    if (!found || d < best) {
      found = true;
      best = d;
      *x = hx;
      *z = hz;
    }
  }
  return found;
}

namespace {

// Marks the goal tiles; -1 when the plan fails (the reason in the text).
// `fallback` tells which warp goal tiles were used.
int MarkGoals(const ZuraRizorMap &m, const ZuraRizorGoal &g, const char *name, u32 zone, ZuraRizorPlan *plan,
              bool goalOnRail, s32 *tx, s32 *tz, bool *far, int *fallback) {
  const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
  int count = 0;
  if (goalOnRail) {
    // The goals are the switch tiles that hand off to a rail holding the goal, each marked with
    // the first direction that does so.
    for (int t = 0; t < CELLS; t++) {
      if (!(m.cells[t].flags & 0x2) || !Walkable(m.cells[t].kind) || sBlock[t]) continue;
      for (int d = 0; d < 4; d++) {
        PortRailPos r;
        if (a->hybridToRail(m.originX + t % MAP_N, m.originZ + t / MAP_N, d, &r) && RailHasGoal(m, g, r)) {
          sGoal[t] = (u8)(d + 3);
          count++;
          break;
        }
      }
    }
    if (count) return count;
    Say(plan, "%s: it is on a rail and no switch tile here hands off to a rail that has it", name);
    return -1;
  }
  switch (g.kind) {
    case 0: {
      int t = At(m, g.x, g.z);
      if (t >= 0) {
        sGoal[t] = 1;
        // A tile named by its numbers is opened as a goal even when something blocks it.
        sBlock[t] = 0;
        count = 1;
      }
      return count;
    }
    case 1: {
      for (int i = 0; i < m.nWarps; i++) {
        const ZuraRizorWarp &w = m.warps[i];
        if (!WarpWanted(m, g, i) || w.onRail) continue;
        // Three attempts: the side the warp is entered from, for type 7 also its own tiles, and if
        // that marks nothing, the warp's tiles and all sides.
        int dir = WarpWalkIn(w), n = dir >= 0 ? WarpGoals(m, w, dir) : 0;
        if (w.type == 7 && dir >= 0) {
          for (s64 z = w.z; z < (s64)w.z + (w.h < 1 ? 1 : w.h); z++)
            for (s64 x = w.x; x < (s64)w.x + (w.w < 1 ? 1 : w.w); x++) {
              int t = At(m, x, z);
              if (t >= 0 && Walkable(m.cells[t].kind) && !sGoal[t]) sGoal[t] = 2, n++;
            }
        }
        if (n < 1) n = WarpGoals(m, w, -1);
        count += n;
      }
      if (count) return count;
      if (g.door) {
        Say(plan, "no grid warp D%d in zone %u (it has %d)", g.n, zone, m.nWarps);
        return -1;
      }
      *fallback = 1;
      // No warp leads there, so the zone's own tiles inside the window become goals; failing
      // those, the map matrix or a hint gives a far point to head for, with no goal tile marked.
      for (int t = 0; t < CELLS; t++)
        if (m.cells[t].zoneId == g.n && Walkable(m.cells[t].kind) && m.cells[t].kind != '?') sGoal[t] = 1, count++;
      if (count) return count;
      if (a && a->zoneAt && (MatrixTarget(m, a, g.n, tx, tz) || WarpHint(g.n, m, tx, tz))) {
        *far = true;
        return 0;
      }
      Say(plan, "no warp to zone %d here, no chunk of it on the map matrix and no hint (QZPORT_WARP_HINTS)", g.n);
      return -1;
    }
    case 2:
    case 3: {
      int i = FindActor(m, g.n);
      if (i < 0) {
        Say(plan, "%s: no actor of uid %d in zone %u (the actors' uids:", name, g.n, zone);
        for (int k = 0; k < m.nActors && std::strlen(plan->text) < 152; k++) Append(plan, " %d", m.actors[k].uid);
        Append(plan, "%s)", m.nActors ? "" : " none");
        return -1;
      }
      if (m.actors[i].onRail) {
        Say(plan, "%s: the actor is on a rail, the player is not", name);
        return -1;
      }
      return NpcFacingGoals(m, m.actors[i]);
    }
    case 4: {
      const ZuraRizorTrigger &t = m.triggers[g.n];
      if (t.onRail) {
        Say(plan, "%s: the trigger is on a rail, the player is not", name);
        return -1;
      }
      // The first pass takes tiles nothing blocks. If there are none, the second takes blocked
      // ones too and opens them so that the search can end there.
      for (int pass = 0; pass < 2 && !count; pass++)
        for (s64 z = t.z; z < (s64)t.z + (t.h < 1 ? 1 : t.h); z++)
          for (s64 x = t.x; x < (s64)t.x + (t.w < 1 ? 1 : t.w); x++) {
            int c = At(m, x, z);
            if (c < 0 || !Walkable(m.cells[c].kind) || (pass == 0 && sBlock[c])) continue;
            sGoal[c] = 1;
            if (pass) sBlock[c] = 0;
            count++;
          }
      return count;
    }
    case 5: {
      const ZuraRizorBg &b = m.bgs[g.n];
      if (b.onRail) {
        Say(plan, "%s: the BG event is on a rail, the player is not", name);
        return -1;
      }
      return FacingGoals(m, b.x, b.z, BgFacings(b));
    }
    case 7: {
      int i = FindActor(m, g.n);
      if (i < 0) {
        Say(plan, "%s: no actor of uid %d in zone %u", name, g.n, zone);
        return -1;
      }
      const ZuraRizorActor &w = m.actors[i];
      int p = a && a->passActor ? a->passActor(zone, &w) : 0;
      if (p <= 0 || w.onRail) {
        Say(plan, "%s: the actor of uid %d in zone %u is not a pass-through actor", name, g.n, zone);
        return -1;
      }
      sWallActor = i;
      sWallPass = p;
      for (int d = 0; d < 4; d++) {
        int t = At(m, (s64)w.x - kDx[d], (s64)w.z - kDz[d]);
        if (t >= 0 && Walkable(m.cells[t].kind) && !sBlock[t]) sGoal[t] = (u8)(d + 3), count++;
      }
      return count;
    }
    case 8: {
      s32 x = 0, z = 0, y = m.y, d = 0;
      s32 r = a && a->ride ? a->ride(zone, g.n, &x, &z, &y, &d) : 0;
      if (r > 0 && y == m.y) {
        int t = At(m, x, z);
        if (t < 0) {
          Say(plan, "%s: its start tile is outside the map window", name);
          return -1;
        }
        sGoal[t] = (u8)((d & 3) + 3);
        sBlock[t] = 0;
        return 1;
      }
      if (r > 0) Say(plan, "%s: the ride starts at %d,%d on floor y %d, the player is at y %d (another ride first)", name, x, z, y, m.y);
      else if (r < 0) {
        const char *why = a && a->rideWhy ? a->rideWhy(zone, g.n) : nullptr;
        Say(plan, "%s: %s", name, why ? why : "the ride is closed (its switch is not done yet)");
      } else {
        Say(plan, "%s: no such ride here (the adapter's ride table)", name);
      }
      return -1;
    }
    default:
      Say(plan, "%s: the player is not on a rail", name);
      return -1;
  }
}

bool FarGoal(const ZuraRizorMap &m, const ZuraRizorGoal &g, s32 *x, s32 *z) {
  s32 ox, oz;
  if (g.kind == 2 || g.kind == 3) {
    int i = FindActor(m, g.n, true);
    if (i < 0) return false;
    ox = m.actors[i].x, oz = m.actors[i].z;
  } else if (g.kind == 5 && g.n < m.nBgs && !m.bgs[g.n].onRail) {
    ox = m.bgs[g.n].x, oz = m.bgs[g.n].z;
  } else if (g.kind == 4 && g.n < m.nTriggers && !m.triggers[g.n].onRail) {
    ox = m.triggers[g.n].x, oz = m.triggers[g.n].z;
  } else {
    return false;
  }
  s64 c = (s64)ox - m.originX, r = (s64)oz - m.originZ;
  // Tests the outer ring first, because the neighbours of such a tile could lie outside the
  // window. An object further in is still far while a tile beside it is unknown ('?').
  bool far = c < 1 || c > 126 || r < 1 || r > 126;
  for (int k = 0; k < 4 && !far; k++) far = m.cells[Idx((int)c + kDx[k], (int)r + kDz[k])].kind == '?';
  if (far) *x = ox, *z = oz;
  return far;
}

// Picks a tile on the window's edge from which to go on outside it when no goal tile could be
// reached. It reads the sClosed and sG that the last Search left, so it must follow that search
// directly.
int EdgeTarget(const ZuraRizorMap &m, s32 zone, s32 *outX, s32 *outZ) {
  static s32 gx[512], gz[512];
  const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
  int n = 0;
  for (int t = 0; t < CELLS && n < 512; t++)
    if (sGoal[t]) gx[n] = m.originX + t % MAP_N, gz[n] = m.originZ + t / MAP_N, n++;
  auto nearest = [&](s64 x, s64 z) {
    s64 b = 0x100000;
    for (int i = 0; i < n; i++) {
      s64 d = Manhattan(x, z, gx[i], gz[i]);
      if (d < b) b = d;
    }
    return b;
  };
  s64 b = nearest(m.x, m.z);
  bool found = false;
  s64 bestScore = 0;
  for (int t = 0; t < CELLS; t++) {
    int c = t % MAP_N, r = t / MAP_N;
    if (c != 0 && c != MAP_N - 1 && r != 0 && r != MAP_N - 1) continue;
    if (!sClosed[t] || !Walkable(m.cells[t].kind) || sG[t] >= 0x20000000) continue;
    for (int d = 0; d < 4; d++) {
      if (InWindow(c + kDx[d], r + kDz[d])) continue;
      s64 ox = (s64)m.originX + c + kDx[d], oz = (s64)m.originZ + r + kDz[d];
      if (ox < 0 || oz < 0) continue;
      if (m.matrixW > 0 && ox >= (s64)m.matrixW * 32) continue;
      if (m.matrixH > 0 && oz >= (s64)m.matrixH * 32) continue;
      s64 h = zone >= 0 && a && a->zoneAt && a->zoneAt((s32)ox, (s32)oz) == zone ? 0 : nearest(ox, oz);
      // The distance left weighs twice the cost so far: cost 40 with 30 to go scores 100 and beats
      // cost 20 with 45 to go, which scores 110.
      s64 score = sG[t] + 2 * h;
      // The point outside must be nearer to a goal than the player is now, or the detour could
      // lead away from it.
      if (h < b && (!found || score < bestScore)) {
        found = true;
        bestScore = score;
        *outX = m.originX + c;
        *outZ = m.originZ + r;
      }
    }
  }
  return found;
}

// Ending on the start tile counts as a failure too, because such a result gives no step to take.
bool Failed(int r, int cur) { return r < 0 || r == cur; }

int Sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The path turned into one straight leg.
int Leg(const ZuraRizorMap &m, int result, bool detour, bool far, int count, ZuraRizorPlan *plan) {
  int n = 0;
  // sFrom leads back from the result, so path[0] is the end, path[n - 1] the start and path[n - 2]
  // the first step. The bound on n stops a chain that runs in a circle.
  for (int p = result; p >= 0 && n < CELLS; p = sFrom[p]) sPathBuf[n++] = p;
  int *path = sPathBuf;
  if (n < 2) return 0;
  int first = path[n - 2];
  // Bit 8 marks a hand-off to a rail. As the first step it happens on the player's tile, so the
  // answer is 2, an action here, with the direction in the low two bits.
  if (sStep[first] & 8) {
    plan->walkX = m.x;
    plan->walkZ = m.z;
    plan->face = sStep[first] & 3;
    plan->handOff = 1;
    return 2;
  }
  auto sx = [&](int a, int b) { return Sign(b % MAP_N - a % MAP_N); };
  auto sz = [&](int a, int b) { return Sign(b / MAP_N - a / MAP_N); };
  int fx = sx(path[n - 1], first), fz = sz(path[n - 1], first);
  int k = n - 2;
  // Lengthens the leg while the direction stays the same and no hand-off comes. From 10,20 with
  // three steps right and one down, k falls from 3 to 1 and the leg ends at 13,20.
  while (k > 0 && sx(path[k], path[k - 1]) == fx && sz(path[k], path[k - 1]) == fz &&
         (sStep[path[k - 1]] & 3) == (sStep[first] & 3) && !(sStep[path[k - 1]] & 8))
    k--;
  if (m.bike) {
    for (int j = n - 2; j >= k; j--) {
      // On a bicycle the leg must end before a tile with flag 0x800. When that tile is the very
      // next step, there is no room for that and getOff is set instead.
      if (!(m.cells[path[j]].flags & 0x800)) continue;
      if (j == n - 2) plan->getOff = 1;
      else k = j + 1;
      break;
    }
  }
  plan->walkX = m.originX + path[k] % MAP_N;
  plan->walkZ = m.originZ + path[k] / MAP_N;
  int d = sStep[first] & 3;
  // The tile reached lies in another direction than the one pressed, so the target is the tile one
  // step that way. Setting k to n - 1 keeps the slope code and the final flag from applying.
  if (sStep[first] & 4 && (fx != kDx[d] || fz != kDz[d])) {
    plan->walkX = m.x + kDx[d];
    plan->walkZ = m.z + kDz[d];
    k = n - 1;
  }
  for (int j = k; j <= n - 2 && j >= 0; j++)
    if (sSlopeRun[path[j]] && m.bike == 1) plan->fastGear = 1;
  // A leg that would end on a slope run gets a target up to two rows further up, as far as the way
  // is open. Setting k to n - 1 also keeps the final flag off, as the target is no longer the
  // path's end.
  if (k < n - 1 && sSlopeRun[path[k]]) {
    int at = path[k], moved = 0;
    while (moved < 2) {
      int up = at - MAP_N;
      if (up < 0 || !Walkable(m.cells[up].kind) || sBlock[up] || !(m.cells[at].pass & 1)) break;
      at = up;
      moved++;
    }
    if (moved) {
      plan->walkX = m.originX + at % MAP_N;
      plan->walkZ = m.originZ + at / MAP_N;
      k = n - 1;
    }
  }
  plan->nextX = m.originX + first % MAP_N;
  plan->nextZ = m.originZ + first / MAP_N;
  plan->steps = n - 1;
  // The leg is the last one if it reaches the end of the path and that end is the real goal, not a
  // lever, a pad, the window's edge or a point on the way to a far goal.
  plan->final = k == 0 && !detour && (!far || count > 0);
  plan->face = plan->final && sGoal[result] >= 3 ? sGoal[result] - 3 : -1;
  return 1;
}

int ActHere(const ZuraRizorMap &m, const ZuraRizorGoal &g, int cur, bool goalOnRail, ZuraRizorPlan *plan) {
  plan->walkX = m.x;
  plan->walkZ = m.z;
  plan->face = sGoal[cur] >= 3 ? sGoal[cur] - 3 : -1;
  plan->handOff = goalOnRail;
  // The far side of the wall is counted from its actor: at 10,20 with sWallPass 2 and a step of
  // 1,0 it is 12,20.
  if (g.kind == 7 && plan->face >= 0 && sWallActor >= 0) {
    plan->wallX = m.actors[sWallActor].x + sWallPass * kDx[plan->face];
    plan->wallZ = m.actors[sWallActor].z + sWallPass * kDz[plan->face];
  }
  if (sGoal[cur] == 2)
    for (int i = 0; i < m.nWarps; i++) {
      const ZuraRizorWarp &w = m.warps[i];
      s32 ww = w.w < 1 ? 1 : w.w, hh = w.h < 1 ? 1 : w.h;
      if (m.x >= w.x && (s64)m.x < (s64)w.x + ww && m.z >= w.z && (s64)m.z < (s64)w.z + hh)
        plan->face = w.arriveFacing < 1 ? 1 : (w.arriveFacing - 1) ^ 1;
    }
  return 2;
}

// Apart from what RailPlan answers, returns 0 with the reason in the text, 1 for a leg to walk and
// 2 for an action here. The steps build on shared arrays: a new Search replaces the last one's
// result, so a trial that does not help is followed by a repeat of the search to be kept.
int PlanNext(const ZuraRizorStatus &status, const ZuraRizorGoal &g, ZuraRizorPlan *plan, bool allowRailLegs) {
  const ZuraRizorMap &m = *ZuraRizorMap_Get();
  s32 tx = g.x, tz = g.z;
  bool far = g.kind == 0;
  s32 wantZone = g.kind == 1 && !g.door ? g.n : -1;
  std::memset(plan, 0, sizeof *plan);
  plan->face = -1;
  if (!m.ok) {
    const ZuraRizorAdapter *built = ZuraRizorMap_Adapter();
    Say(plan, built && built->fill ? "no field" : "no map adapter for this engine");
    return 0;
  }
  sSurf = m.surfing;
  char name[64];
  GoalName(g, name, sizeof name);
  const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
  if (g.kind == 5 && g.n >= m.nBgs) {
    Say(plan, "%s: zone %u has %d BG events (b0..b%d)", name, status.zone, m.nBgs, m.nBgs - 1);
    return 0;
  }
  if (g.kind == 4 && g.n >= m.nTriggers) {
    Say(plan, "%s: zone %u has %d triggers (T0..T%d)", name, status.zone, m.nTriggers, m.nTriggers - 1);
    return 0;
  }
  if (m.onRail) {
    if ((g.kind == 2 || g.kind == 3) && FindActor(m, g.n) < 0) {
      Say(plan, "%s: no actor of uid %d in zone %u", name, g.n, status.zone);
      return 0;
    }
    if (g.kind == 7 || g.kind == 8) {
      Say(plan, "%s: the player is on a rail (G:wall is for a grid map)", name);
      return 0;
    }
    // On a rail the plan stays on rails unless rail legs are allowed and the goal is known to lie
    // on the grid.
    if (!(allowRailLegs && Hybrid(a) && GoalSide(m, g) == 0)) return RailPlan(m, g, plan, name, nullptr, 0);
  }
  bool goalOnRail = a && a->hybridToRail && GoalSide(m, g) == 1;
  if (g.kind == 6 && !goalOnRail) {
    Say(plan, "%s: the player is not on a rail", name);
    return 0;
  }
  sWallActor = -1;
  Prepare(m, status.zone);
  int fallback = 0;
  int count = MarkGoals(m, g, name, status.zone, plan, goalOnRail, &tx, &tz, &far, &fallback);
  if (count < 0) return 0;
  if (count == 0 && !far && !goalOnRail && FarGoal(m, g, &tx, &tz)) far = true;
  int cur = At(m, m.x, m.z);
  if (cur < 0 && !m.onRail) {
    Say(plan, "no field");
    return 0;
  }
  if (!m.onRail && sGoal[cur]) return ActHere(m, g, cur, goalOnRail, plan);
  // With no goal tile the search runs toward a point, and dist tells how far from it the way ends;
  // 0 means it got there.
  sHeurOn = far && count == 0;
  sHeurX = tx;
  sHeurZ = tz;
  bool legs = !goalOnRail && Hybrid(a), detour = false;
  int usedLegs = 0, dist, result;
  if (m.onRail) {
    cur = -1;
    usedLegs = 1;
    result = Search(m, -1, 1, &dist);
  } else {
    result = Search(m, cur, 0, &dist);
  }
  // Rail legs are tried when the plain search falls short, and kept when they reach a goal or end
  // nearer the far point. Otherwise the plain search runs again to restore its arrays.
  if (!m.onRail && legs && HasSwitch(m) && (sHeurOn ? dist > 0 : Failed(result, cur))) {
    int dist2, r2 = Search(m, cur, 1, &dist2);
    if (Failed(r2, cur) || (sHeurOn && dist2 >= dist)) {
      result = Search(m, cur, 0, &dist);
    } else {
      result = r2;
      dist = dist2;
      usedLegs = 1;
    }
  }
  // A lever comes next: if LeverPlan finds one, its tile replaces the goals and the plan becomes a
  // detour, which keeps the final flag off.
  if (m.nLevers > 0 && (legs || (!goalOnRail && !m.onRail)) && (sHeurOn ? dist > 0 : Failed(result, cur))) {
    int lever = LeverPlan(m, cur, sHeurOn ? dist : NO_COST);
    if (lever < 0) {
      result = Search(m, cur, usedLegs, &dist);
    } else {
      std::memset(sGoal, 0, sizeof sGoal);
      sGoal[lever] = 1;
      sHeurOn = false;
      result = Search(m, cur, Hybrid(a), &dist);
      detour = true;
    }
  }
  if ((s64)status.zone != sPadZone) {
    sPadFrom = -1;
    sPadZone = status.zone;
  }
  if (Failed(result, cur) && !m.onRail && !sHeurOn) {
    int padWarp, pad = PadPlan(m, cur, legs, &padWarp);
    if (pad < 0) {
      result = Search(m, cur, usedLegs, &dist);
    } else {
      std::memset(sGoal, 0, sizeof sGoal);
      sGoal[pad] = 1;
      result = Search(m, cur, usedLegs, &dist);
      if (!Failed(result, cur)) detour = true, sPadFrom = padWarp;
    }
  }
  // The last resort heads for the window's edge. It needs marked goals, since EdgeTarget measures
  // distances to them.
  if (Failed(result, cur) && !m.onRail && !sHeurOn && count > 0) {
    s32 ex, ez;
    if (EdgeTarget(m, wantZone, &ex, &ez)) {
      sHeurOn = true;
      sHeurX = ex;
      sHeurZ = ez;
      result = Search(m, cur, 0, &dist);
      if (Failed(result, cur)) {
        sHeurOn = false;
        result = Search(m, cur, usedLegs, &dist);
      } else {
        detour = true;
      }
    }
  }
  if (Failed(result, cur)) {
    if (far && count == 0) {
      Say(plan, "no path from %d,%d toward %d,%d (no tile nearer reachable)", m.x, m.z, tx, tz);
    } else {
      const char *what = g.kind == 0   ? "the target"
                         : g.kind == 1 ? (fallback ? "the zone's own tiles" : "the zone's warps")
                         : g.kind == 4 ? "its tiles"
                                       : "the tiles facing it";
      Say(plan, "no path from %d,%d to %s (%s: %d goal tiles, none reachable)", m.x, m.z, name, what, count);
    }
    char warps[160] = "";
    for (int i = 0; i < m.nWarps && std::strlen(warps) < 136; i++) {
      const ZuraRizorWarp &w = m.warps[i];
      // A warp counts as reached when the search closed one of its tiles or a tile in the ring
      // around it.
      bool touched = false;
      for (s64 z = w.z - 1; z <= (s64)w.z + (w.h < 1 ? 1 : w.h) && !touched; z++)
        for (s64 x = w.x - 1; x <= (s64)w.x + (w.w < 1 ? 1 : w.w) && !touched; x++) {
          int t = At(m, x, z);
          touched = t >= 0 && sClosed[t];
        }
      size_t used = std::strlen(warps);
      if (touched)
        std::snprintf(warps + used, sizeof warps - used, " D%d zone %u (%d,%d)", i, (u32)w.destZone, w.x, w.z);
    }
    if (*warps) Append(plan, "; warps reached lead to:%s", warps);
    if (!m.bike)
      for (int t = 0; t < CELLS; t++)
        if (m.cells[t].flags & 0x400) {
          Append(plan, "; a bike slope at %d,%d (a walker cannot climb it: Bk Ky:4 mounts the bicycle)",
                 m.originX + t % MAP_N, m.originZ + t / MAP_N);
          break;
        }
    return 0;
  }
  // In wind, a walk to a goal goes from shelter to shelter: 2 waits here for the gust, 1 walks the
  // first straight stretch toward the next shelter, and any other answer leaves the normal leg.
  if (m.windOn && !m.onRail && !sHeurOn && count > 0) {
    static int wpath[CELLS];
    int length = 0, r = ZuraRizorWind_Hop(m, sBlock, sGoal, cur, wpath, &length);
    if (r == 2) {
      plan->walkX = plan->nextX = m.x;
      plan->walkZ = plan->nextZ = m.z;
      plan->windWait = 1;
      Say(plan, "wind: in the shelter, the gust in %d", m.gustIn);
      return 1;
    }
    if (r == 1 && length >= 2) {
      int sx = wpath[1] % MAP_N - wpath[0] % MAP_N, sz = wpath[1] / MAP_N - wpath[0] / MAP_N, k = 1;
      while (k + 1 < length && wpath[k + 1] % MAP_N - wpath[k] % MAP_N == sx &&
             wpath[k + 1] / MAP_N - wpath[k] / MAP_N == sz)
        k++;
      plan->walkX = m.originX + wpath[k] % MAP_N;
      plan->walkZ = m.originZ + wpath[k] / MAP_N;
      plan->nextX = m.originX + wpath[1] % MAP_N;
      plan->nextZ = m.originZ + wpath[1] / MAP_N;
      plan->steps = length - 1;
      Say(plan, "wind: to the shelter %d,%d, the gust in %d", m.originX + wpath[length - 1] % MAP_N,
          m.originZ + wpath[length - 1] / MAP_N, m.gustIn);
      return 1;
    }
  }
  if (m.onRail) {
    // The landing that starts the way: ride there and step off that way.
    int landing = result;
    for (int n = 0; n < CELLS && sFrom[landing] >= 0; n++) landing = sFrom[landing];
    int nodes = RailReach(m, m.rail);
    if (sSeedNode[landing] < 0 || sSeedNode[landing] >= nodes) {
      Say(plan, "%s: the rail's landing is lost", name);
      return 0;
    }
    PortRailPos target = RailNodeAt(sSeedNode[landing]);
    return RailPlan(m, g, plan, name, &target, sSeedDir[landing]);
  }
  return Leg(m, result, detour, far, count, plan);
}

}  // namespace

}  // namespace pilot

int ZuraRizorPlan_Next(const ZuraRizorStatus &status, const ZuraRizorGoal &goal, ZuraRizorPlan *plan) {
  int r = pilot::PlanNext(status, goal, plan, true);
  // On a rail, a failed plan is made again with rail legs off, so that RailPlan gets its turn at
  // the whole goal.
  if (r == 0 && ZuraRizorMap_Get()->onRail) return pilot::PlanNext(status, goal, plan, false);
  return r;
}
