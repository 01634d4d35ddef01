// Moves beyond one step: slides over ice and arrows, launch pads, cannons,
// the bicycle's run up a slope, and the walk to a shelter before a gust.
#include "pilot/planner.h"

namespace pilot {

namespace {

const int kPadTiles[4] = {7, 4, 18, 14};

bool Floor(char k) { return k == '.' || k == ','; }

}  // namespace

// x and z hold the tile just entered and receive the tile where the movement ends. They are left
// alone when the result is 0, which means the tile does not carry the player on.
int ZuraRizorSlide_End(const ZuraRizorMap &m, const u8 *blocked, int dir, int *x, int *z) {
  static const int dx[4] = {0, 0, -1, 1}, dz[4] = {-1, 1, 0, 0};
  u8 code = m.cells[Idx(*x, *z)].special;
  if (code == 0 || code >= 128) return 0;
  if (code >= 8) {
    // Codes past the pad kinds read as no slide.
    if (code > 23 || dir != (code & 3)) return 0;
    // Codes 8 to 23 come in groups of four, one per direction. Code 13 is kind 1, direction 1: 4
    // pad tiles plus 2, so it lands six tiles toward z + 1.
    int len = kPadTiles[(code - 8) >> 2] + 2, lx = *x + dx[dir] * len, lz = *z + dz[dir] * len;
    if (!InWindow(lx, lz)) return 0;
    *x = lx;
    *z = lz;
    return 1;
  }
  if (code == 6 || code == 7) return 0;
  int cx = *x, cz = *z, d = dir, runUp = 0;
  bool turned = false;
  // Arrows can lead in a circle, so the number of moves is bounded.
  for (int move = 0; move < 512; move++) {
    const ZuraRizorCell &c = m.cells[Idx(cx, cz)];
    int noted = -1;
    int ax = cx + dx[d], az = cz + dz[d];
    // A cell blocked with the value 2 may be entered once some run-up is gathered. It is noted
    // afresh on each move.
    if (runUp >= 1 && InWindow(ax, az) && blocked[Idx(ax, az)] == 2) noted = Idx(ax, az);
    if (c.special >= 2 && c.special <= 5) {
      // After an arrow, plain floor no longer ends the slide; it goes on until the way is closed.
      turned = true;
      d = c.special - 2;
    } else if (c.special == 0 && !turned) {
      break;
    }
    ax = cx + dx[d];
    az = cz + dz[d];
    auto open = [&]() {
      return InWindow(ax, az) && c.pass & (1 << d) && (!blocked[Idx(ax, az)] || Idx(ax, az) == noted) &&
             Floor(m.cells[Idx(ax, az)].kind);
    };
    if (c.special == 1 && !turned) {
      // Two bits per direction: with iceRamp 32, direction 2 reads 2. A 2 adds run-up, to 3 at
      // most, and a 1 uses one up. With none left, or the way closed, the slide ends here.
      int ramp = c.iceRamp >> (2 * d) & 3;
      if (ramp == 2 && open() && runUp < 3) runUp++;
      else if (ramp == 1 && open() && runUp != 0) runUp--;
      else if (ramp == 1) {
        int bx = cx - dx[d], bz = cz - dz[d];
        // Falls back one tile if that tile is open; d ^ 1 is the opposite direction.
        if (InWindow(bx, bz) && c.pass & (1 << (d ^ 1)) && !blocked[Idx(bx, bz)]) cx = bx, cz = bz;
        *x = cx;
        *z = cz;
        return 1;
      }
    }
    if (!open()) break;
    cx = ax;
    cz = az;
  }
  *x = cx;
  *z = cz;
  return 1;
}

// The code above 128 holds the direction in its low two bits and the range less 1 above them: 143
// gives 15, direction 3, range 4. Only the landing tile is tested, not those flown over.
int ZuraRizorSlide_Cannon(const ZuraRizorMap &m, const u8 *blocked, int x, int z, int dir, int *nx, int *nz) {
  static const int dx[4] = {0, 0, -1, 1}, dz[4] = {-1, 1, 0, 0};
  int c = m.cells[Idx(x, z)].special - 128;
  if (c < 0 || dir != (c & 3)) return 0;
  int range = (c >> 2) + 1, lx = x + dx[dir] * range, lz = z + dz[dir] * range;
  if (!InWindow(lx, lz) || blocked[Idx(lx, lz)]) return 0;
  char k = m.cells[Idx(lx, lz)].kind;
  if (k != ',' && k != '.' && k != '?') return 0;
  *nx = lx;
  *nz = lz;
  return 1;
}

int ZuraRizorSlide_BikeRun(const ZuraRizorMap &m, const u8 *blocked, int x, int z, int *nx, int *nz, int *cost) {
  // Two run-up tiles, at least one slope tile and a landing tile must fit toward z - 1, hence the
  // 4.
  if (!m.bike || z < 4) return 0;
  for (int r = z - 1; r >= z - 2; r--) {
    if (!Floor(m.cells[Idx(x, r)].kind) || blocked[Idx(x, r)] || !(m.cells[Idx(x, r + 1)].pass & 1)) return 0;
  }
  int s = 0;
  while (s < 16 && z - 3 - s >= 0 && m.cells[Idx(x, z - 3 - s)].flags & 0x400) s++;
  // No slope, or one that runs out of the window. Three slope tiles move the player six tiles up
  // for a cost of 14.
  if (s == 0 || z - 3 - s < 0) return 0;
  int top = Idx(x, z - 3 - s);
  if (!Floor(m.cells[top].kind) || blocked[top]) return 0;
  *nx = x;
  *nz = z - 3 - s;
  *cost = 2 * s + 8;
  return 1;
}

// Returns 0 when no detour is wanted or none is found, 1 with the path to a shelter, and 2 when
// the start is itself the best shelter but m.sheltered is not yet set. The working arrays are
// static, so calls must not overlap.
int ZuraRizorWind_Hop(const ZuraRizorMap &m, const u8 *blocked, const u8 *goals, int start, int *path, int *length) {
  static const int dx[4] = {0, 0, -1, 1}, dz[4] = {-1, 1, 0, 0};
  static int ds[CELLS], dg[CELLS], from[CELLS], q[CELLS];
  // Eight frames are held back and each tile takes four: a gust in 48 frames allows 10 tiles.
  int reach = (m.gustIn - 8) / 4;
  if (reach < 0) reach = 0;
  int head = 0, tail = 0;
  for (int i = 0; i < CELLS; i++) {
    dg[i] = goals[i] ? 0 : -1;
    if (goals[i]) q[tail++] = i;
    ds[i] = -1;
  }
  while (head < tail) {
    int b = q[head++];
    for (int k = 0; k < 4; k++) {
      int x = b % MAP_N - dx[k], z = b / MAP_N - dz[k];
      if (!InWindow(x, z)) continue;
      int n = Idx(x, z);
      // This first pass walks backward from all goals, so it asks whether the neighbour may step
      // toward b. dg ends up as the steps to the nearest goal.
      if (dg[n] >= 0 || blocked[n] || !(m.cells[n].pass & (1 << k)) || !Floor(m.cells[n].kind)) continue;
      dg[n] = dg[b] + 1;
      q[tail++] = n;
    }
  }
  head = tail = 0;
  ds[start] = 0;
  from[start] = -1;
  q[tail++] = start;
  int best = -1;
  while (head < tail) {
    int p = q[head++];
    // A goal within reach before the gust makes a shelter needless.
    if (goals[p]) return 0;
    // Of the shelters in reach, the one with the fewest steps left to a goal wins; a tie keeps the
    // one found first, which is no farther from the start.
    if (m.cells[p].flags & 0x20 && dg[p] >= 0 && (best < 0 || dg[p] < dg[best])) best = p;
    if (ds[p] >= reach) continue;
    for (int k = 0; k < 4; k++) {
      int x = p % MAP_N + dx[k], z = p / MAP_N + dz[k];
      if (!InWindow(x, z)) continue;
      int n = Idx(x, z);
      if (ds[n] >= 0 || blocked[n] || !(m.cells[p].pass & (1 << k)) || !(Floor(m.cells[n].kind) || goals[n]))
        continue;
      ds[n] = ds[p] + 1;
      from[n] = p;
      q[tail++] = n;
    }
  }
  if (best < 0) return 0;
  if (best == start) return m.sheltered ? 0 : 2;
  *length = ds[best] + 1;
  // Filled from the back along from, so path[0] is the start and the buffer must hold the start as
  // well as every step.
  for (int i = *length - 1, p = best; i >= 0; i--, p = from[p]) path[i] = p;
  return 1;
}

}  // namespace pilot
