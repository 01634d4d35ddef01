// The route planner's grid search: a best-first search over the model's
// window from the player's tile to the nearest goal tile, or toward a far
// target, with its layers left readable for the planner.
#include "pilot/planner.h"

#include <cstdlib>

namespace pilot {

// Layers with one entry per window cell. The caller fills sBlock, sGoal, sPlace and sLever before
// Search, which itself rebuilds sWarpT, sClosed and sSlopeRun. sPlace holds a place index plus 1,
// so 0 means none.
u8 sBlock[CELLS], sGoal[CELLS], sPlace[CELLS], sLever[CELLS], sWarpT[CELLS], sClosed[CELLS], sStep[CELLS],
    sSlopeRun[CELLS], sSeedDir[CELLS];
// sF and sFrom are not cleared between searches; they hold for a cell only when its sG is below
// NO_COST.
s32 sG[CELLS], sF[CELLS], sFrom[CELLS], sSeedNode[CELLS];
bool sHeurOn;
s32 sHeurX, sHeurZ;
u32 sSw;
int sSurf;

// Binary heap of cell indexes, smallest sF on top.
static s32 sHeap[HEAP_MAX];
static int sHeapN;

int Walkable(char kind) { return kind == '.' || kind == ',' || kind == '?' || (kind == '~' && sSurf); }

// The numbers are the direction indexes used throughout: 0 is z - 1, 1 is z + 1, 2 is x - 1, 3 is
// x + 1.
int LedgeDir(char kind) {
  switch (kind) {
    case '^': return 0;
    case 'v': return 1;
    case '<': return 2;
    case '>': return 3;
    default: return -1;
  }
}

static int Abs(int v) { return v < 0 ? -v : v; }

// Returns 0 when the step does not go onto a deck, 1 with the first cell past the deck in tx and
// tz, and -1 when the deck cannot be crossed that way. tx and tz are written only for 1.
int BridgeCross(const ZuraRizorMap &m, int x, int z, int dir, int *tx, int *tz) {
  int qx = x + kDx[dir], qz = z + kDz[dir];
  if (!InWindow(qx, qz) || !(m.cells[Idx(qx, qz)].flags & 0x40)) return 0;
  int g = m.cells[Idx(x, z)].h16;
  const ZuraRizorCell &q = m.cells[Idx(qx, qz)];
  // Heights within 20 count as level. From height 100, a cell with ground 40 and deck 110 is
  // entered on the deck; with ground 95 it is an ordinary step.
  if (Abs(g - q.h16) < 20 || Abs(g - q.deckH16) >= 20) return 0;
  int cx = qx, cz = qz;
  while (InWindow(cx, cz)) {
    const ZuraRizorCell &c = m.cells[Idx(cx, cz)];
    if (!(c.flags & 0x40) || Abs(c.deckH16 - g) >= 20 || Abs(c.h16 - g) < 20) break;
    if (!(c.deckPass & (1 << dir))) return -1;
    // The height follows the deck, so the limit of 20 applies from cell to cell and a long slope
    // can be crossed.
    g = c.deckH16;
    cx += kDx[dir];
    cz += kDz[dir];
  }
  if (!InWindow(cx, cz)) return -1;
  const ZuraRizorCell &e = m.cells[Idx(cx, cz)];
  if (!Walkable(e.kind) || Abs(e.h16 - g) >= 20) return -1;
  *tx = cx;
  *tz = cz;
  return 1;
}

// Two per tile, the cost of a plain step. With no target it gives 0 and the search goes by cost
// alone. The cap keeps a far target's value within 32 bits.
int Heur(const ZuraRizorMap &m, int x, int z) {
  if (!sHeurOn) return 0;
  s64 d = 2 * (std::llabs((s64)m.originX + x - sHeurX) + std::llabs((s64)m.originZ + z - sHeurZ));
  return d > 0x20000000 ? 0x20000000 : (int)d;
}

// A full heap drops the entry. A cell may be in the heap more than once, as Search pushes it again
// whenever it finds a cheaper way.
void HeapPush(int index) {
  if (sHeapN >= HEAP_MAX) return;
  int n = sHeapN++;
  sHeap[n] = index;
  while (n > 0) {
    int parent = (n - 1) / 2;
    if (!(sF[sHeap[n]] < sF[sHeap[parent]])) break;
    int t = sHeap[n];
    sHeap[n] = sHeap[parent];
    sHeap[parent] = t;
    n = parent;
  }
}

// The heap must not be empty. The last entry moves to the top and sinks past its smaller child
// until neither child is smaller.
int HeapPop(void) {
  int top = sHeap[0];
  sHeap[0] = sHeap[--sHeapN];
  int n = 0;
  for (;;) {
    int l = 2 * n + 1, r = 2 * n + 2, next = n;
    if (l < sHeapN && sF[sHeap[l]] < sF[sHeap[n]]) next = l;
    if (r < sHeapN && sF[sHeap[r]] < sF[sHeap[n]] && sF[sHeap[r]] < sF[sHeap[l]]) next = r;
    if (next == n) break;
    int t = sHeap[n];
    sHeap[n] = sHeap[next];
    sHeap[next] = t;
    n = next;
  }
  return top;
}

static void MarkRect(s32 wx, s32 wz, s32 w, s32 h, const ZuraRizorMap &m) {
  // 64-bit sums keep a rectangle near the end of the 32-bit range from wrapping. A width or height
  // below 1 marks nothing, which is why warps are raised to 1 by the caller.
  for (s64 z = wz; z < (s64)wz + h; z++)
    for (s64 x = wx; x < (s64)wx + w; x++) {
      s64 c = x - m.originX, r = z - m.originZ;
      if (c >= 0 && c < MAP_N && r >= 0 && r < MAP_N) sWarpT[r * MAP_N + c] = 1;
    }
}

static bool PlaceActive(const ZuraRizorMap &m, int p, int *place) {
  if (!sPlace[p]) return false;
  const ZuraRizorPlace &pl = m.places[sPlace[p] - 1];
  *place = sPlace[p] - 1;
  // A place counts only while its switch bit in sSw equals want; a switch number outside 0 to 31
  // makes it inactive.
  return pl.sw >= 0 && pl.sw < 32 && (int)(sSw >> pl.sw & 1) == pl.want;
}

// Returns the goal cell, or -1 if none is reached. With sHeurOn set, it returns the reached cell
// nearest the target instead, and best gets that distance in tiles. A negative start seeds the
// search from the rail position. The route is read back through sFrom and sStep.
int Search(const ZuraRizorMap &m, int start, int hybrid, int *best) {
  for (int i = 0; i < CELLS; i++) {
    sG[i] = NO_COST;
    sClosed[i] = sSlopeRun[i] = sWarpT[i] = 0;
  }
  for (int i = 0; i < m.nWarps; i++)
    if (!m.warps[i].onRail) MarkRect(m.warps[i].x, m.warps[i].z, m.warps[i].w < 1 ? 1 : m.warps[i].w,
                                     m.warps[i].h < 1 ? 1 : m.warps[i].h, m);
  for (int i = 0; i < m.nTriggers; i++)
    if (m.triggers[i].live && !m.triggers[i].onRail)
      MarkRect(m.triggers[i].x, m.triggers[i].z, m.triggers[i].w, m.triggers[i].h, m);
  sHeapN = 0;
  int result = -1;
  *best = NO_COST;
  if (start < 0) {
    int count = RailReach(m, m.rail);
    RailLandings(m, count, 0, -1, -1);
  } else {
    sG[start] = 0;
    sF[start] = 0;
    sFrom[start] = -1;
    HeapPush(start);
  }
  const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
  while (sHeapN > 0) {
    int p = HeapPop();
    // A leftover copy of a cell that was already expanded.
    if (sClosed[p]) continue;
    sClosed[p] = 1;
    // A goal counts when popped, not when pushed, so a cheaper way found meanwhile can still
    // replace it.
    if (sGoal[p]) {
      result = p;
      break;
    }
    // Such a cell can be reached but not passed through, unless the search starts on it.
    if (sLever[p] && p != start) continue;
    int px = p % MAP_N, pz = p / MAP_N;
    if (sHeurOn) {
      s64 d = std::llabs((s64)m.originX + px - sHeurX) + std::llabs((s64)m.originZ + pz - sHeurZ);
      // Equal distances go to the cell that is cheaper to reach.
      if (d < *best || (d == *best && result >= 0 && sG[p] < sG[result])) {
        *best = (int)(d > NO_COST ? NO_COST : d);
        result = p;
      }
    }
    const ZuraRizorCell &cur = m.cells[p];
    int place = -1;
    bool here = PlaceActive(m, p, &place);
    if (hybrid) {
      if (here) RailLandings(m, RailReach(m, m.places[place].rail), sG[p] + 2, p, m.places[place].dir);
      if (cur.flags & 0x2 && a && a->hybridToRail)
        for (int n = 0; n < 4; n++) {
          PortRailPos r;
          if (a->hybridToRail(m.originX + px, m.originZ + pz, n, &r)) RailLandings(m, RailReach(m, r), sG[p], p, n);
        }
    }
    for (int n = 0; n < 4; n++) {
      int nx = px + kDx[n], nz = pz + kDz[n];
      if (!InWindow(nx, nz)) continue;
      int q = Idx(nx, nz);
      char ch = m.cells[q].kind;
      // While surfing, land does not lead back into water, so a route that has come ashore on
      // these kinds stays there.
      if (sSurf && (cur.kind == '.' || cur.kind == ',') && ch == '~') continue;
      if (here && m.places[place].dir == n) continue;
      int qplace;
      // Stepping onto an active place in its own direction leads to the rail, so a hybrid search
      // continues at the rail's landings and the others drop the step.
      if (PlaceActive(m, q, &qplace) && m.places[qplace].dir == n) {
        if (hybrid && !sBlock[q] && cur.pass & (1 << n) && Walkable(ch))
          RailLandings(m, RailReach(m, m.places[qplace].rail), sG[p] + 2, p, n);
        continue;
      }
      int target = -1, cost = 0;
      bool special = false;
      int lx, lz;
      if (cur.special >= 128 && ZuraRizorSlide_Cannon(m, sBlock, px, pz, n, &lx, &lz)) {
        target = Idx(lx, lz);
        cost = 12;
        special = true;
      } else if ((LedgeDir(ch) == n && cur.kind != '?') || (ch == 'e' && cur.kind == '~' && cur.pass & (1 << n))) {
        // Lands one cell past the ledge, or two with flag 0x4000, for a cost of 4 or 6.
        int d = LedgeDir(ch) == n && m.cells[q].flags & 0x4000 ? 2 : 1;
        int tx = nx + kDx[n] * d, tz = nz + kDz[n] * d;
        if (!InWindow(tx, tz) || !Walkable(m.cells[Idx(tx, tz)].kind)) continue;
        target = Idx(tx, tz);
        cost = 2 * d + 2;
      } else {
        int bx, bz;
        if (!(cur.pass & (1 << n)) || !Walkable(ch)) continue;
        int bridge = BridgeCross(m, px, pz, n, &bx, &bz);
        if (bridge < 0) continue;
        if (bridge == 0) {
          target = q;
          // A step touching a '?' cell costs three times a plain one, so known ground is
          // preferred.
          cost = ch == '?' || cur.kind == '?' ? 6 : 2;
        } else {
          target = Idx(bx, bz);
          cost = 2 * (Abs(bx - px) + Abs(bz - pz));
        }
        int ex = target % MAP_N, ez = target / MAP_N;
        // A slide begins on the cell stepped to. Sliding from x 10 to x 15 costs 5 + 2 = 7,
        // against 10 on foot.
        if (!sBlock[target] && ZuraRizorSlide_End(m, sBlock, n, &ex, &ez)) {
          int end = Idx(ex, ez);
          target = end;
          cost = Abs(end % MAP_N - px) + Abs(end / MAP_N - pz) + 2;
          special = true;
        }
      }
      int penalty = sWarpT[target] && !sGoal[target] ? WARP_PENALTY : 0;
      cost += penalty;
      if (sBlock[target] || sClosed[target]) continue;
      if (sG[p] + cost >= sG[target]) continue;
      // Cells with flag 0x200 are entered only as goals.
      if (m.cells[target].flags & 0x200 && !sGoal[target]) continue;
      sG[target] = sG[p] + cost;
      sFrom[target] = p;
      // The direction, plus 4 for a slide or cannon: 3 is a plain step toward x + 1, 7 a slide
      // begun that way.
      sStep[target] = (u8)(n + (special ? 4 : 0));
      sSlopeRun[target] = 0;
      // The penalty stays in sG and passes on to later cells, but is left out of this cell's own
      // place in the queue.
      sF[target] = sG[target] - penalty + Heur(m, target % MAP_N, target / MAP_N);
      HeapPush(target);
    }
    int rx, rz, runCost, runTo = -1;
    // The run up a slope always goes toward z - 1, so its step is stored as direction 0 and
    // sSlopeRun tells it from a plain step.
    if (!m.onRail && ZuraRizorSlide_BikeRun(m, sBlock, px, pz, &rx, &rz, &runCost)) runTo = Idx(rx, rz);
    if (runTo >= 0 && !sClosed[runTo] && sG[p] + runCost < sG[runTo]) {
      sG[runTo] = sG[p] + runCost;
      sFrom[runTo] = p;
      sStep[runTo] = 0;
      sSlopeRun[runTo] = 1;
      sF[runTo] = sG[runTo] + Heur(m, runTo % MAP_N, runTo / MAP_N);
      HeapPush(runTo);
    }
  }
  return result;
}

}  // namespace pilot
