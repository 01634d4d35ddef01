// Rail planning: the node store of rail positions, the breadth-first rides
// along rails, the goals met on a rail, and the landings onto the grid.
#include <cstdio>
#include <cstring>

#include "pilot/planner.h"

namespace pilot {

namespace {

// SLOTS must stay a power of two, because the probe wraps with a mask, and above NODES, so that a
// probe finds an empty slot even when the store is full. Node numbers must also fit the s16 and
// u16 arrays below.
constexpr int NODES = 8192, SLOTS = 16384;

PortRailPos sRPos[NODES];
s16 sRFrom[NODES], sRDepth[NODES];
u8 sRStep[NODES];
// Holds node number + 1, so that 0 can mean an empty slot.
u16 sRHash[SLOTS];
// The store doubles as the search queue: nodes are appended in breadth-first order while a loop
// walks up to sRN. RailReach, RailHasGoal and RailPlan each refill it, so node numbers from one
// are void after the next.
int sRN;

// Different positions may share a key; RailNode compares the full position.
u32 RailKey(const PortRailPos &p) {
  return ((u32)p.index * 2u + (u32)p.isLine) * 0x9E37u + (u32)p.front * 0x3D1u + (u32)p.side + 0x40u;
}

// Finds or adds a position and returns its node number, or -1 when the store is full. A negative
// `from` empties the store first, so the start always becomes node 0 with depth 0.
int RailNode(const PortRailPos &pos, int from, int *isNew) {
  if (from < 0) {
    std::memset(sRHash, 0, sizeof sRHash);
    sRN = 0;
  }
  *isNew = 0;
  u32 slot = RailKey(pos) & (SLOTS - 1);
  for (int tries = 0; tries < SLOTS; tries++, slot = (slot + 1) & (SLOTS - 1)) {
    int at = sRHash[slot];
    if (!at) break;
    const PortRailPos &q = sRPos[at - 1];
    if (q.index == pos.index && q.isLine == pos.isLine && q.front == pos.front && q.side == pos.side) return at - 1;
  }
  if (sRN >= NODES) return -1;
  int i = sRN++;
  sRPos[i] = pos;
  sRFrom[i] = (s16)from;
  sRDepth[i] = (s16)(from < 0 ? 0 : sRDepth[from] + 1);
  sRStep[i] = 0;
  sRHash[slot] = (u16)(i + 1);
  *isNew = 1;
  return i;
}

// Leaves isLine out of the comparison, unlike RailNode.
bool RailSame(const PortRailPos &p, s32 index, s32 front, s32 side) {
  return p.index == index && p.front == front && p.side == side;
}

// Sizes below 1 count as 1 and the far edge is excluded: front 5 with w 3 covers 5 to 7, with w 0
// just 5. The s64 sums keep large coordinates from overflowing.
bool RailIn(const PortRailPos &p, s32 index, s32 front, s32 side, s32 w, s32 h) {
  s32 ww = w < 1 ? 1 : w, hh = h < 1 ? 1 : h;
  return p.index == index && p.front >= front && (s64)p.front < (s64)front + ww && p.side >= side &&
         (s64)p.side < (s64)side + hh;
}

bool RailBlocked(const ZuraRizorMap &m, const PortRailPos &p, u32 zone) {
  for (int i = 0; i < m.nActors; i++)
    if (m.actors[i].onRail && RailSame(p, m.actors[i].railLine, m.actors[i].x, m.actors[i].z)) return true;
  const PortRailPos *blocks;
  int n = PlanTmpRails(zone, &blocks);
  for (int i = 0; i < n; i++)
    if (RailSame(p, blocks[i].index, blocks[i].front, blocks[i].side)) return true;
  return false;
}

// Tests one goal in two ways: with dir < 0, whether standing at `at` meets it; with dir 0 to 3,
// whether pressing that way towards `next` does. Returns -2 for no, -1 for met with no direction
// needed, else the direction to press.
int RailGoal(const ZuraRizorMap &m, const ZuraRizorGoal &g, const PortRailPos &at, int dir, const PortRailPos &next,
             bool strict) {
  switch (g.kind) {
    case 1:
      for (int i = 0; i < m.nWarps; i++) {
        const ZuraRizorWarp &w = m.warps[i];
        if (!w.onRail || !WarpWanted(m, g, i)) continue;
        // Facings count from 1 and directions from 0, and ^ 1 swaps the two of an opposite pair:
        // arriveFacing 3 gives 2 ^ 1 = 3, so left becomes right.
        if (dir < 0 && RailIn(at, w.railLine, w.x, w.z, w.w, w.h)) return w.arriveFacing < 1 ? 1 : (w.arriveFacing - 1) ^ 1;
        if (dir >= 0 && RailIn(next, w.railLine, w.x, w.z, w.w, w.h)) {
          // -1 means that the entry direction is open, so even a strict search accepts any
          // direction.
          int in = w.type == 0 || w.type == 1 || w.type == 5 || w.type == 6 || w.arriveFacing < 1 || w.arriveFacing > 4
                       ? -1
                       : (w.arriveFacing - 1) ^ 1;
          if (!strict || in < 0 || in == dir) return dir;
        }
      }
      return -2;
    case 2:
    case 3:
      for (int i = 0; i < m.nActors; i++) {
        const ZuraRizorActor &a = m.actors[i];
        if (a.uid != g.n || !a.onRail) continue;
        // An actor blocks its own place, so it is met from the neighbouring one, by pressing
        // towards it.
        return dir >= 0 && RailSame(next, a.railLine, a.x, a.z) ? dir : -2;
      }
      return -2;
    case 4:
      if (g.n < m.nTriggers && dir < 0) {
        const ZuraRizorTrigger &t = m.triggers[g.n];
        if (RailIn(at, t.railLine, t.x, t.z, t.w, t.h)) return -1;
      }
      return -2;
    case 5:
      if (g.n < m.nBgs && dir >= 0 && RailSame(next, m.bgs[g.n].railLine, m.bgs[g.n].x, m.bgs[g.n].z)) return dir;
      return -2;
    case 6:
      return dir < 0 && RailSame(at, g.n, g.x, g.z) ? -1 : -2;
    default:
      return -2;
  }
}

}  // namespace

// Fills the store with the places reachable from `start` and returns their count; RailLandings
// then reads those nodes. Without a step check the count is 1, the start alone.
int RailReach(const ZuraRizorMap &m, const PortRailPos &start) {
  const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
  int isNew;
  RailNode(start, -1, &isNew);
  if (!a || !a->railStep) return sRN;
  for (int i = 0; i < sRN; i++) {
    for (int d = 0; d < 4; d++) {
      PortRailPos next = sRPos[i];
      if (!a->railStep(&sRPos[i], d, &next) || RailBlocked(m, next, m.zone)) continue;
      int k = RailNode(next, i, &isNew);
      if (k < 0) return sRN;
      if (isNew) sRStep[k] = (u8)d;
    }
  }
  return sRN;
}

int RailHasGoal(const ZuraRizorMap &m, const ZuraRizorGoal &g, const PortRailPos &start) {
  const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
  int isNew;
  RailNode(start, -1, &isNew);
  for (int i = 0; i < sRN; i++) {
    PortRailPos at = sRPos[i];
    // Blocked places are never stored as a next step, so this can be true just for the start. It
    // is still expanded, but no goal counts from it.
    bool blocked = RailBlocked(m, at, m.zone);
    if (!blocked && RailGoal(m, g, at, -1, at, false) != -2) return 1;
    for (int d = 0; d < 4 && a && a->railStep; d++) {
      PortRailPos next = at;
      int ok = a->railStep(&at, d, &next);
      if (!blocked && RailGoal(m, g, at, d, next, false) != -2) return 1;
      if (!ok || RailBlocked(m, next, m.zone)) continue;
      if (RailNode(next, i, &isNew) < 0) return 0;
    }
  }
  return 0;
}

// Seeds the grid search with the tiles where the stored rail nodes let the player step off. It
// needs the store as RailReach left it and the grid arrays already set up.
void RailLandings(const ZuraRizorMap &m, int count, int cost, int from, int stepDir) {
  const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
  if (!a || !a->hybridToGrid || !a->hybridLand) return;
  for (int i = 0; i < count && i < sRN; i++) {
    if (RailBlocked(m, sRPos[i], m.zone)) continue;
    for (int d = 0; d < 4; d++) {
      s32 x, z;
      if (!a->hybridToGrid(&sRPos[i], d) || !a->hybridLand(&sRPos[i], d, &x, &z)) continue;
      int cx = (int)((s64)x - m.originX), cz = (int)((s64)z - m.originZ);
      if (!InWindow(cx, cz) || sBlock[Idx(cx, cz)] || !Walkable(m.cells[Idx(cx, cz)].kind)) continue;
      // Each ride costs 2 and the hand-off 8: from base cost 0, a node at depth 3 lands at 6 + 8 =
      // 14, and a slide of two tiles after it makes 16.
      int c = cost + 2 * sRDepth[i] + 8, ex = cx, ez = cz;
      if (ZuraRizorSlide_End(m, sBlock, d, &ex, &ez)) {
        c += (ex > cx ? ex - cx : cx - ex) + (ez > cz ? ez - cz : cz - ez);
        cx = ex;
        cz = ez;
      }
      int cell = Idx(cx, cz);
      if (sClosed[cell] || c >= sG[cell]) continue;
      sG[cell] = c;
      sFrom[cell] = from;
      // Bit 8 marks the step as a landing from a rail; the low bits keep the direction, which is
      // the caller's stepDir if it gave one.
      sStep[cell] = (u8)((stepDir >= 0 ? stepDir : d) | 8);
      sSlopeRun[cell] = 0;
      sF[cell] = c + Heur(m, cx, cz);
      // With no grid tile before it, the path began on the rail, so the node and the step-off
      // direction are kept for tracing the ride.
      if (from < 0) {
        sSeedNode[cell] = i;
        sSeedDir[cell] = (u8)d;
      }
      HeapPush(cell);
    }
  }
}

const PortRailPos &RailNodeAt(int i) { return sRPos[i]; }

// Returns 0 with the reason in text, 1 with the next ride in railTo and railDir, or 2 to act from
// the present place. If a hand-off to the grid is wanted, the search looks for a step-off place,
// and with `target` just that place and direction will do.
int RailPlan(const ZuraRizorMap &m, const ZuraRizorGoal &g, ZuraRizorPlan *plan, const char *name,
             const PortRailPos *target, int targetDir) {
  const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
  int side = GoalSide(m, g);
  bool toGrid = a && a->hybridToGrid && (target || side == 0);
  const PortRailPos &r = m.rail;
  auto say = [plan](auto... args) { std::snprintf(plan->text, sizeof plan->text, args...); };
  if (!a || !a->railStep) {
    say("%s: on a rail and the game has no rail step check", name);
    return 0;
  }
  if (!toGrid) {
    if (g.kind == 0) {
      say("%s: the player is on a rail at rail[%d,%d,%d]: G:rail:L,F,S, not a tile", name, r.index, r.front, r.side);
      return 0;
    }
    if (g.kind == 4 && g.n < m.nTriggers && !m.triggers[g.n].onRail) {
      say("%s: the player is on a rail, the trigger is not", name);
      return 0;
    }
    if (g.kind == 5 && g.n < m.nBgs && !m.bgs[g.n].onRail) {
      say("%s: the player is on a rail, the BG event is not", name);
      return 0;
    }
    if (g.kind == 2 || g.kind == 3) {
      for (int i = 0; i < m.nActors; i++)
        if (m.actors[i].uid == g.n) {
          if (!m.actors[i].onRail) {
            say("%s: the player is on a rail, the actor is not", name);
            return 0;
          }
          break;
        }
    }
    if (g.kind == 1) {
      bool any = false;
      for (int i = 0; i < m.nWarps; i++) any |= m.warps[i].onRail && WarpWanted(m, g, i);
      if (!any) {
        say("%s: no rail warp %s %d in zone %u (its rail warps lead to:", name, g.door ? "D" : "to zone", g.n, m.zone);
        bool listed = false;
        for (int i = 0; i < m.nWarps && std::strlen(plan->text) < 152; i++)
          if (m.warps[i].onRail) {
            size_t n = std::strlen(plan->text);
            std::snprintf(plan->text + n, sizeof plan->text - n, " %u", (u32)m.warps[i].destZone);
            listed = true;
          }
        size_t n = std::strlen(plan->text);
        std::snprintf(plan->text + n, sizeof plan->text - n, "%s)", listed ? "" : " none");
        return 0;
      }
    }
  }
  plan->handOff = toGrid;
  bool strictFirst = g.kind == 1 && !toGrid;
  // Rail warps are searched twice: first accepting just the direction that fits the warp, then
  // any. Other goals start at the second pass.
  for (int pass = strictFirst ? 0 : 1; pass < 2; pass++) {
    bool strict = pass == 0;
    int isNew, found = -1, face = -2;
    RailNode(r, -1, &isNew);
    for (int i = 0; i < sRN && found < 0; i++) {
      PortRailPos at = sRPos[i];
      bool blocked = RailBlocked(m, at, m.zone);
      if (i > 0 && blocked) continue;
      if (!toGrid && !blocked) {
        int f = RailGoal(m, g, at, -1, at, strict);
        if (f != -2) {
          found = i;
          face = f;
          break;
        }
      }
      for (int d = 0; d < 4; d++) {
        PortRailPos next = at;
        int ok = a->railStep(&at, d, &next);
        int f;
        if (!toGrid) f = RailGoal(m, g, at, d, next, strict);
        else
          f = a->hybridToGrid(&at, d) && (!target || (d == targetDir && RailSame(at, target->index, target->front, target->side)))
                  ? d
                  : -2;
        // Tested before the step's own result and the block check, because a goal such as an actor
        // stands on a place that cannot be entered.
        if (f != -2 && !blocked) {
          found = i;
          face = f;
          break;
        }
        if (!ok || RailBlocked(m, next, m.zone)) continue;
        int k = RailNode(next, i, &isNew);
        // A full store does not end the search; the nodes already in it are still tested.
        if (k >= 0 && isNew) sRStep[k] = (u8)d;
      }
    }
    if (found < 0) continue;
    plan->face = face;
    plan->walkX = m.x;
    plan->walkZ = m.z;
    if (found == 0) return 2;
    plan->steps = sRDepth[found];
    plan->final = sRDepth[found] == 1;
    // Walks back to the node whose parent is the start, the first ride. With 0 to 4 to 9 and found
    // 9, k ends at 4, steps is 2 and final is 0.
    int k = found;
    while (sRFrom[k] > 0) k = sRFrom[k];
    plan->railTo = sRPos[k];
    plan->railDir = sRStep[k];
    return 1;
  }
  // The store still holds the last pass, so the message can list the rail warps that those places
  // do reach.
  char doors[120] = "";
  for (int i = 0; i < m.nWarps; i++) {
    if (!m.warps[i].onRail) continue;
    // A warp goal made up for warp i, so that RailGoal decides here just as in the search.
    ZuraRizorGoal door = {1, 0, 0, i, 0, 1};
    bool hit = false;
    for (int n = 0; n < sRN && !hit; n++) {
      const PortRailPos &at = sRPos[n];
      if (RailBlocked(m, at, m.zone)) continue;
      hit = RailGoal(m, door, at, -1, at, false) != -2;
      for (int d = 0; d < 4 && !hit; d++) {
        PortRailPos next = at;
        a->railStep(&at, d, &next);
        hit = RailGoal(m, door, at, d, next, false) != -2;
      }
    }
    size_t used = std::strlen(doors);
    // Stops adding entries near the end of the buffer; one such as " D12 zone 345" takes 13
    // characters.
    if (hit && used + 16 < sizeof doors)
      std::snprintf(doors + used, sizeof doors - used, " D%d zone %u", i, (u32)m.warps[i].destZone);
  }
  if (!*doors) std::snprintf(doors, sizeof doors, " none");
  say("no rail path from rail[%d,%d,%d] to %s%s (%d places reached; rail warps reached lead to:%s)", r.index, r.front,
      r.side, name, toGrid ? " (it is on the grid: no hand-off to the grid reached)" : "", sRN, doors);
  return 0;
}

}  // namespace pilot
