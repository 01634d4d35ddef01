// The map dump: the field-map model as a text file a person can read, with
// the script's next goals framing the short picture.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pilot/pilot.h"

namespace {

// N is the side of the square cell table. BRIEF caps the lists of the short dump, and NEAR is the
// distance in tiles within which an entry widens the short picture.
enum : int {
  N = ZR_MAP_SIZE,
  BRIEF = 12,
  MAX_BOXES = 48,
  MAX_GOALS = 6,
  NEAR = 8,
  FOLDER_MAX = 512,
  PATH_MAX_ = 700,
  COLUMNS_MAX = 255,
};

// Points at the caller's text without copying it, so that text must outlive the dumps that read
// it.
const char *sTargets = "";
// Numbers the dump files of this run. It also rises for a dump whose file cannot be written.
int sCount;

// Both corners belong to the box, so a single tile has x0 equal to x1 and z0 equal to z1.
struct Box {
  s32 x0, z0, x1, z1;
};

// What one dump shows: the tile range with both ends included, the centre tile cx,cz, the boxes of
// the script's goals, and the rail lines whose entries are to be listed.
struct Window {
  bool full;
  s32 x0, x1, z0, z1, cx, cz;
  Box boxes[MAX_BOXES];
  int nBoxes;
  bool lines[128];
};

// A size of 0 or less counts as one tile, so the boxes below never end before they begin.
s32 Size(s32 v) { return v < 1 ? 1 : v; }

// The end is the last tile covered: x 5 with width 3 gives 5..7.
Box WarpBox(const ZuraRizorWarp &w) { return {w.x, w.z, w.x + Size(w.w) - 1, w.z + Size(w.h) - 1}; }
Box TrigBox(const ZuraRizorTrigger &t) { return {t.x, t.z, t.x + Size(t.w) - 1, t.z + Size(t.h) - 1}; }
Box BgBox(const ZuraRizorBg &b) { return {b.x, b.z, b.x, b.z}; }
// An actor's own tile is the bottom left of its box. At z 10 with height 2 it covers z 9..10.
Box ActorBox(const ZuraRizorActor &a) { return {a.x, a.z - NpcH(a) + 1, a.x + NpcW(a) - 1, a.z}; }

// Line numbers outside the table are dropped, so callers can pass a rail line unchecked.
void Mark(Window &w, s32 line) {
  if (line >= 0 && line < 128) w.lines[line] = true;
}

// Boxes beyond MAX_BOXES are dropped; those goals then no longer widen the picture.
void AddBox(Window &w, Box b) {
  if (w.nBoxes < MAX_BOXES) w.boxes[w.nBoxes++] = b;
}

void Grow(Window &w, const Box &b) {
  if (b.x0 < w.x0) w.x0 = b.x0;
  if (b.x1 > w.x1) w.x1 = b.x1;
  if (b.z0 < w.z0) w.z0 = b.z0;
  if (b.z1 > w.z1) w.z1 = b.z1;
}

// The distance between two ranges, 0 if they share a tile: 2..4 and 9..12 give 5. The 64-bit type
// keeps far apart coordinates from overflowing.
s64 Gap(s64 a0, s64 a1, s64 b0, s64 b1) {
  s64 lo = a0 > b0 ? a0 : b0, hi = a1 < b1 ? a1 : b1;
  return lo > hi ? lo - hi : 0;
}

// Tests against the player and the goal boxes, each axis on its own. Other entries do not count,
// so nearness is not passed on from one entry to the next.
bool Near(const Window &w, const Box &b) {
  if (Gap(b.x0, b.x1, w.cx, w.cx) <= NEAR && Gap(b.z0, b.z1, w.cz, w.cz) <= NEAR) return true;
  for (int i = 0; i < w.nBoxes; i++) {
    const Box &g = w.boxes[i];
    if (Gap(b.x0, b.x1, g.x0, g.x1) <= NEAR && Gap(b.z0, b.z1, g.z0, g.z1) <= NEAR) return true;
  }
  return false;
}

bool Overlaps(const Window &w, const Box &b) { return b.x1 >= w.x0 && b.x0 <= w.x1 && b.z1 >= w.z0 && b.z0 <= w.z1; }

// Turns the first goals of the script into boxes or marked rail lines. Tokens that are not goals,
// or do not parse, are skipped and do not use up the limit of MAX_GOALS.
void Goals(const ZuraRizorMap &m, Window &w) {
  int goals = 0;
  for (const char *t = sTargets; *t && goals < MAX_GOALS;) {
    while (*t == ' ') t++;
    if (!*t) break;
    ZuraRizorGoal g;
    if (*t == 'G' && ZuraRizor_ParseGoal(t, &g, nullptr, 0)) {
      goals++;
      switch (g.kind) {
        case 0: AddBox(w, {g.x, g.z, g.x, g.z}); break;
        case 1:
          // One goal can match several warps, and each of them is taken in. An entry on a rail has
          // no grid box, so its line is marked instead.
          for (int i = 0; i < m.nWarps; i++) {
            if (!WarpWanted(m, g, i)) continue;
            if (m.warps[i].onRail) Mark(w, m.warps[i].railLine);
            else AddBox(w, WarpBox(m.warps[i]));
          }
          break;
        case 2:
        case 3:
        case 7:
          for (int i = 0; i < m.nActors; i++) {
            if (m.actors[i].uid != g.n) continue;
            if (m.actors[i].onRail) Mark(w, m.actors[i].railLine);
            else AddBox(w, ActorBox(m.actors[i]));
          }
          break;
        case 4:
          if (g.n < m.nTriggers) {
            if (m.triggers[g.n].onRail) Mark(w, m.triggers[g.n].railLine);
            else AddBox(w, TrigBox(m.triggers[g.n]));
          }
          break;
        case 5:
          if (g.n < m.nBgs) {
            if (m.bgs[g.n].onRail) Mark(w, m.bgs[g.n].railLine);
            else AddBox(w, BgBox(m.bgs[g.n]));
          }
          break;
        case 6: Mark(w, g.n); break;
        default: break;
      }
    }
    t = pilot::NextTok(t);
  }
}

// Sets the tile range. The short one starts at the player, grows over goals and near entries, gets
// a margin, is cut to the loaded cells and is limited to 64 tiles a side, in that order.
void Choose(const ZuraRizorMap &m, Window &w) {
  if (w.full) {
    // 64 tiles with the player just right of the middle: at x 100 the range is 68..131.
    w.x0 = w.cx - 32;
    w.x1 = w.cx + 31;
    w.z0 = w.cz - 32;
    w.z1 = w.cz + 31;
    return;
  }
  Goals(m, w);
  w.x0 = w.x1 = w.cx;
  w.z0 = w.z1 = w.cz;
  for (int i = 0; i < w.nBoxes; i++) Grow(w, w.boxes[i]);
  // Room for 64 entries from each of the four lists.
  Box near[64 * 4];
  int n = 0;
  for (int i = 0; i < m.nWarps; i++)
    if (!m.warps[i].onRail && Near(w, WarpBox(m.warps[i]))) near[n++] = WarpBox(m.warps[i]);
  for (int i = 0; i < m.nTriggers; i++)
    if (!m.triggers[i].onRail && Near(w, TrigBox(m.triggers[i]))) near[n++] = TrigBox(m.triggers[i]);
  for (int i = 0; i < m.nBgs; i++)
    if (!m.bgs[i].onRail && Near(w, BgBox(m.bgs[i]))) near[n++] = BgBox(m.bgs[i]);
  for (int i = 0; i < m.nActors; i++)
    if (!m.actors[i].onRail && Near(w, ActorBox(m.actors[i]))) near[n++] = ActorBox(m.actors[i]);
  for (int i = 0; i < n; i++) Grow(w, near[i]);
  w.x0 -= 3;
  w.x1 += 3;
  w.z0 -= 3;
  w.z1 += 3;
  bool any = false;
  Box loaded = {};
  // Finds the bounds of the loaded cells. The table runs row by row, so i % N is the column and i
  // / N the row.
  for (int i = 0; i < N * N; i++) {
    char k = m.cells[i].kind;
    if (k == '?' || k == ' ') continue;
    s32 x = m.originX + i % N, z = m.originZ + i / N;
    if (!any) {
      loaded = {x, z, x, z};
      any = true;
    }
    if (x < loaded.x0) loaded.x0 = x;
    if (x > loaded.x1) loaded.x1 = x;
    if (z < loaded.z0) loaded.z0 = z;
    if (z > loaded.z1) loaded.z1 = z;
  }
  if (any) {
    // With the player outside the loaded cells, the cut below could put the start behind the end.
    // The whole loaded area is shown instead.
    if (w.cx < loaded.x0 || w.cx > loaded.x1 || w.cz < loaded.z0 || w.cz > loaded.z1) {
      w.x0 = loaded.x0;
      w.x1 = loaded.x1;
      w.z0 = loaded.z0;
      w.z1 = loaded.z1;
    }
    if (w.x0 < loaded.x0) w.x0 = loaded.x0;
    if (w.x1 > loaded.x1) w.x1 = loaded.x1;
    if (w.z0 < loaded.z0) w.z0 = loaded.z0;
    if (w.z1 > loaded.z1) w.z1 = loaded.z1;
  }
  // More than 64 tiles on an axis falls back to the 64 around the player, for that axis alone. A
  // far goal can then lie outside the picture.
  if (w.x1 - w.x0 + 1 >= 65) w.x0 = w.cx - 32, w.x1 = w.cx + 31;
  if (w.z1 - w.z0 + 1 >= 65) w.z0 = w.cz - 32, w.z1 = w.cz + 31;
}

// Returns null for a tile outside the table. The subtraction is done in 64 bits so that a distant
// coordinate cannot wrap into range.
const ZuraRizorCell *CellAt(const ZuraRizorMap &m, s32 x, s32 z) {
  s64 c = (s64)x - m.originX, r = (s64)z - m.originZ;
  if (c < 0 || c >= N || r < 0 || r >= N) return nullptr;
  return &m.cells[r * N + c];
}

bool In(const Box &b, s32 x, s32 z) { return x >= b.x0 && x <= b.x1 && z >= b.z0 && z <= b.z1; }

// Picks one character per tile, and the first match wins: player, actors, warps, triggers, bg
// events, then the cell's flags, special code and kind. Something drawn early therefore hides what
// lies under it.
char Picture(const ZuraRizorMap &m, const Window &w, s32 x, s32 z) {
  const ZuraRizorCell *c = CellAt(m, x, z);
  if (!c) return ' ';
  if (x == w.cx && z == w.cz) return '@';
  for (int i = 0; i < m.nActors; i++) {
    const ZuraRizorActor &a = m.actors[i];
    // A capital N is an actor that blocks this tile at its own height, a small n one that does
    // not.
    if (!a.onRail && NpcOver(a, a.x, a.z, x, z)) return NpcBlocks(m, a, x, z, a.y) ? 'N' : 'n';
  }
  for (int i = 0; i < m.nWarps; i++)
    if (!m.warps[i].onRail && In(WarpBox(m.warps[i]), x, z)) return 'D';
  for (int i = 0; i < m.nTriggers; i++) {
    const ZuraRizorTrigger &t = m.triggers[i];
    if (!t.onRail && x >= t.x && (s64)x < (s64)t.x + t.w && z >= t.z && (s64)z < (s64)t.z + t.h) return 'T';
  }
  for (int i = 0; i < m.nBgs; i++)
    if (!m.bgs[i].onRail && m.bgs[i].x == x && m.bgs[i].z == z) return 'b';
  u16 f = c->flags;
  if (f & 0x0400) return 'M';
  if (f & 0x3000) return 'C';
  // The & binds tighter than &&, so this asks for the flag and a '#' cell together.
  if (f & 0x0010 && c->kind == '#') return 'E';
  if (f & 0x0100) return c->kind == '#' ? 'O' : 'o';
  if (f & 0x0002 && c->kind == '.') return '=';
  // Codes 6, 7 and 24..127 name no floor: they read as none.
  u8 s = c->special;
  // Code 1 reads as i, 2 to 5 as s, 8 to 23 as p and 128 up as c. Only '.' and ',' cells are
  // looked at, so other kinds keep their own character.
  if ((c->kind == '.' || c->kind == ',') && s && s != 6 && s != 7 && (s < 24 || s > 127))
    return s == 1 ? 'i' : s <= 5 ? 's' : s <= 23 ? 'p' : 'c';
  return c->kind;
}

bool Loaded(const ZuraRizorCell *c) { return c && c->kind != '?' && c->kind != ' '; }

// Writes the column ruler and then a line per row. In the short dump, runs of rows without a
// loaded cell shrink to one line.
void Rows(std::FILE *f, const ZuraRizorMap &m, const Window &w) {
  int cols = (int)(w.x1 - w.x0 + 1);
  if (cols > COLUMNS_MAX) cols = COLUMNS_MAX;
  char ruler[COLUMNS_MAX + 1];
  // Four characters wider than the rows, so that a number over one of the last columns has room to
  // finish.
  int width = cols + 4 > COLUMNS_MAX ? COLUMNS_MAX : cols + 4;
  std::memset(ruler, ' ', (size_t)width);
  ruler[width] = 0;
  for (int i = 0; i < cols; i++) {
    s32 x = w.x0 + i;
    // A label starts exactly above its column: with x0 at 13, the 16 is written at index 3. The
    // six spaces printed before the ruler match the row number and its space.
    if (x % 8) continue;
    char num[16];
    int n = std::snprintf(num, sizeof num, "%d", x);
    for (int k = 0; k < n && i + k < width; k++) ruler[i + k] = num[k];
  }
  int end = width;
  while (end > 0 && ruler[end - 1] == ' ') end--;
  ruler[end] = 0;
  std::fprintf(f, "      %s\n", ruler);
  s32 skipFrom = 0;
  bool skipping = false;
  // Ends a pending run of skipped rows. Rows 5 to 7 followed by a loaded row 8 give "5..7 rows not
  // loaded"; with no run pending it does nothing.
  auto flush = [&](s32 last) {
    if (!skipping) return;
    if (skipFrom == last) std::fprintf(f, "%5d row not loaded\n", skipFrom);
    else std::fprintf(f, "%5d..%d rows not loaded\n", skipFrom, last);
    skipping = false;
  };
  char line[COLUMNS_MAX + 1];
  for (s32 z = w.z0; z <= w.z1; z++) {
    bool any = false;
    for (int i = 0; i < cols; i++) {
      line[i] = Picture(m, w, w.x0 + i, z);
      any |= Loaded(CellAt(m, w.x0 + i, z));
    }
    line[cols] = 0;
    // The cells decide, not the picture, so a row with an actor but no loaded cell is skipped too.
    if (!w.full && !any) {
      if (!skipping) skipFrom = z;
      skipping = true;
      continue;
    }
    flush(z - 1);
    std::fprintf(f, "%5d %s\n", z, line);
  }
  // A run that reaches the bottom edge has no loaded row after it to close it.
  flush(w.z1);
}

// Which entries of a list are listed, in list order: all in full mode, else
// those in the window (or on a marked rail line), at most 12.
struct Listing {
  bool shown[64];
  int count, listed;
};

// Decides what is listed before anything is printed, so that Head can give the number shown. Rail
// entries go by their marked line, grid entries by overlap with the window.
template <typename Entry, typename BoxOf>
Listing List(const Window &w, const Entry *entries, int count, BoxOf box) {
  Listing l = {};
  l.count = count;
  for (int i = 0; i < count; i++) {
    const Entry &e = entries[i];
    bool in = w.full || (e.onRail ? e.railLine >= 0 && e.railLine < 128 && w.lines[e.railLine] : Overlaps(w, box(e)));
    // The limit works in list order, not by distance: the thirteenth entry in the window is left
    // out even if it is the closest.
    if (in && !w.full && l.listed >= BRIEF) in = false;
    l.shown[i] = in;
    l.listed += in;
  }
  return l;
}

void Head(std::FILE *f, const char *name, const Listing &l) {
  if (l.listed < l.count) std::fprintf(f, "%s (%d, %d shown):\n", name, l.count, l.listed);
  else std::fprintf(f, "%s (%d):\n", name, l.count);
}

// Names the entries Lists left out, by way of the item callback. After 12 names, a hint at the
// full dump replaces the rest.
template <typename Item>
void Tail(std::FILE *f, const Listing &l, Item item) {
  if (l.listed >= l.count) return;
  std::fprintf(f, "  not shown:");
  int n = 0;
  for (int i = 0; i < l.count; i++) {
    if (l.shown[i]) continue;
    if (n++ == BRIEF) {
      std::fprintf(f, " ... (QZPORT_MAPDUMP_FULL=1 lists all)");
      break;
    }
    item(i);
  }
  std::fprintf(f, "\n");
}

const char *WarpType(s32 t) {
  static const char *const kTypes[] = {"none", "mat", "walk-in-2", "door", "walk-in", "warp-pad", "gate", "mat-key"};
  return t >= 0 && t < 8 ? kTypes[t] : "camera";
}

// Tells where rail and grid meet: from the player's rail position if he is on one, else from the
// grid cells in the window. The adapter and its two hooks may be null, and those parts are then
// left out.
void Rails(std::FILE *f, const ZuraRizorMap &m, const Window &w, const ZuraRizorAdapter *a) {
  if (m.onRail) {
    const PortRailPos &r = m.rail;
    std::fprintf(f, "rail: the player is at rail[%d,%d,%d] (%s, rail dir %d)\n", r.index, r.front, r.side,
                 r.isLine ? "a line" : "a point", r.dir);
    for (int d = 0; d < 4 && a && a->hybridToGrid; d++) {
      s32 v = a->hybridToGrid(&r, d);
      if (v) std::fprintf(f, "  hand-off: dir %d here steps onto the grid%s\n", d, v == 2 ? " (maybe: the grid is not loaded)" : "");
    }
  } else if (a && a->hybridToRail) {
    int written = 0;
    for (s32 z = w.z0; z <= w.z1; z++)
      for (s32 x = w.x0; x <= w.x1 && (w.full || written < BRIEF); x++) {
        const ZuraRizorCell *c = CellAt(m, x, z);
        // Asks only at cells with this flag, the one Picture can draw as '='.
        if (!c || !(c->flags & 0x0002)) continue;
        for (int d = 0; d < 4 && (w.full || written < BRIEF); d++) {
          PortRailPos r;
          if (!a->hybridToRail(x, z, d, &r)) continue;
          // The heading comes with the first hand-off, so nothing is printed if there is none.
          // Four go on a line.
          const char *prefix = written == 0 ? "hand-offs (grid -> rail):\n " : written % 4 == 0 ? "\n " : "";
          std::fprintf(f, "%s %d,%d dir %d -> rail[%d,%d,%d]", prefix, x, z, d, r.index, r.front, r.side);
          written++;
        }
      }
    bool levers = m.nLevers > 0 || m.nPlaces > 0;
    if (levers) {
      std::fprintf(f, "%sswitches now 0x%x; levers:", written ? "\n" : "", m.switches);
      for (int i = 0; i < m.nLevers; i++) std::fprintf(f, " %d,%d s%d", m.levers[i].x, m.levers[i].z, m.levers[i].sw);
      std::fprintf(f, "; places (onto a rail walking in dir when switch s is want):");
      for (int i = 0; i < m.nPlaces; i++) {
        const ZuraRizorPlace &p = m.places[i];
        std::fprintf(f, " %d,%d dir %d s%d=%d -> rail[%d,%d,%d]", p.x, p.z, p.dir, p.sw, p.want, p.rail.index,
                     p.rail.front, p.rail.side);
      }
    }
    if (written || levers)
      std::fprintf(f, "%s\n", !levers && !w.full && written >= BRIEF
                                  ? "\n  (the first 12 in the window; QZPORT_MAPDUMP_FULL=1 lists all)"
                                  : "");
  }
  if (m.nRailLines > 0) {
    std::fprintf(f, "rail lines (%d; line: point - point, length in tiles):\n", m.nRailLines);
    int shown = w.full ? m.nRailLines : (m.nRailLines < 24 ? m.nRailLines : 24);
    for (int i = 0; i < shown; i++) {
      const PortRailLine &l = m.railLines[i];
      std::fprintf(f, "%s L%d: %d-%d %d", i % 6 == 0 ? " " : "", i, l.pointA, l.pointB, l.length);
      // Breaks after every sixth line and after the last one, so no half row is left open.
      if (i % 6 == 5 || i == shown - 1) std::fprintf(f, "\n");
    }
    if (shown < m.nRailLines) std::fprintf(f, "  (%d more: QZPORT_MAPDUMP_FULL=1)\n", m.nRailLines - shown);
  }
}

// Warps, triggers and bg events go through List, Head and Tail. Actors are all written, in the
// short dump as well.
void Lists(std::FILE *f, const ZuraRizorMap &m, const Window &w) {
  Listing l = List(w, m.warps, m.nWarps, WarpBox);
  Head(f, "warps", l);
  for (int i = 0; i < m.nWarps; i++) {
    const ZuraRizorWarp &e = m.warps[i];
    if (!l.shown[i]) continue;
    // For a rail entry, x and z are places along and across its line, so they are printed in rail
    // brackets and not as a tile. The facing is stored one higher than it is printed.
    if (e.onRail)
      std::fprintf(f, "  D%d rail[%d,%d,%d] %dx%d -> zone %u warp %u (%s, arrive facing %d)\n", i, e.railLine, e.x,
                   e.z, e.w, e.h, (u32)e.destZone, (u32)e.destWarp, WarpType(e.type), e.arriveFacing - 1);
    else
      std::fprintf(f, "  D%d %d,%d %dx%d -> zone %u warp %u (%s, arrive facing %d)\n", i, e.x, e.z, e.w, e.h,
                   (u32)e.destZone, (u32)e.destWarp, WarpType(e.type), e.arriveFacing - 1);
  }
  // Also gives the destination zone, so an exit can be found even if its entry was left out.
  Tail(f, l, [&](int i) { std::fprintf(f, " D%d>z%d", i, m.warps[i].destZone); });

  l = List(w, m.triggers, m.nTriggers, TrigBox);
  Head(f, "triggers", l);
  for (int i = 0; i < m.nTriggers; i++) {
    const ZuraRizorTrigger &e = m.triggers[i];
    if (!l.shown[i]) continue;
    if (e.onRail)
      std::fprintf(f, "  T%d rail[%d,%d,%d] %dx%d script %u (work 0x%x = %u, type %u)\n", i, e.railLine, e.x, e.z,
                   e.w, e.h, (u32)e.script, (u32)e.work, (u32)e.value, (u32)e.type);
    else
      std::fprintf(f, "  T%d %d,%d %dx%d script %u (work 0x%x = %u, type %u)%s\n", i, e.x, e.z, e.w, e.h,
                   (u32)e.script, (u32)e.work, (u32)e.value, (u32)e.type, e.live ? " live: walked round" : "");
  }
  Tail(f, l, [&](int i) { std::fprintf(f, " T%d", i); });

  l = List(w, m.bgs, m.nBgs, BgBox);
  Head(f, "bg events", l);
  for (int i = 0; i < m.nBgs; i++) {
    const ZuraRizorBg &e = m.bgs[i];
    if (!l.shown[i]) continue;
    if (e.onRail)
      std::fprintf(f, "  b%d rail[%d,%d,%d] script %u dir %u\n", i, e.railLine, e.x, e.z, (u32)e.script, (u32)e.dir);
    else
      std::fprintf(f, "  b%d %d,%d script %u dir %u\n", i, e.x, e.z, (u32)e.script, (u32)e.dir);
  }
  Tail(f, l, [&](int i) { std::fprintf(f, " b%d", i); });

  std::fprintf(f, "actors (%d):\n", m.nActors);
  for (int i = 0; i < m.nActors; i++) {
    const ZuraRizorActor &a = m.actors[i];
    char size[32] = "";
    if (NpcW(a) != 1 || NpcH(a) != 1) std::snprintf(size, sizeof size, " size %dx%d", NpcW(a), NpcH(a));
    if (a.onRail) {
      std::fprintf(f, "  N uid %d at rail[%d,%d,%d] code %u move %u\n", a.uid, a.railLine, a.x, a.z, (u32)a.code,
                   (u32)a.move);
      // Rail actors end here, without size or sight; the lines below are for actors on the grid.
      continue;
    }
    if (a.hasY)
      std::fprintf(f, "  N uid %d at %d,%d y %d (from %d,%d) code %u move %u%s%s", a.uid, a.x, a.z, a.y, a.fromX,
                   a.fromZ, (u32)a.code, (u32)a.move, size, NpcBlocks(m, a, a.x, a.z, a.y) ? "" : " other layer");
    else
      std::fprintf(f, "  N uid %d at %d,%d (from %d,%d) code %u move %u%s", a.uid, a.x, a.z, a.fromX, a.fromZ,
                   (u32)a.code, (u32)a.move, size);
    // 0xF stands for all four directions; with another value other than 0, the facing names the
    // way.
    if (a.sees) {
      const char *way = a.sees == 0xF ? "all ways" : a.facing == 0 ? "up" : a.facing == 1 ? "down" : a.facing == 2 ? "left" : "right";
      std::fprintf(f, " sees %s %d tiles", way, a.sight);
    }
    std::fprintf(f, "\n");
  }
}

// The shift rounds down where a division would round towards zero: 40 gives 1, and -1 gives -1
// instead of 0. Tiles left of or above the origin thus get their own chunk.
s32 FloorDiv32(s32 v) { return v >> 5; }

void Zones(std::FILE *f, const ZuraRizorMap &m, const Window &w, const ZuraRizorAdapter *a) {
  if (!a || !a->zoneAt) return;
  std::fprintf(f, "zones (the matrix's chunks of 32x32 tiles; the player's in []):\n");
  // The short dump shows one row of chunks on each side of the player's and the full one three;
  // there are seven columns in both.
  s32 cx = FloorDiv32(w.cx), cz = FloorDiv32(w.cz), r = w.full ? 3 : 1;
  for (s32 row = cz - r; row <= cz + r; row++) {
    if (row < 0 || (s64)row >= (s64)m.matrixH) continue;
    std::fprintf(f, "  z %4d:", row * 32);
    for (s32 col = cx - 3; col <= cx + 3; col++) {
      // A column outside the matrix becomes -1 and prints as a dash, which keeps the others
      // aligned. Rows outside it are left out whole.
      s32 zone = col >= 0 && (s64)col < (s64)m.matrixW ? a->zoneAt(col * 32, row * 32) : -1;
      if (col == cx && row == cz) std::fprintf(f, " [%5d]", zone);
      else if (zone < 0 || zone == 0xFFFF) std::fprintf(f, "       -");
      else std::fprintf(f, "  %5d ", zone);
    }
    std::fprintf(f, "\n");
  }
  // The first tile of the leftmost column: at x 100 the player is in chunk 3, so it prints 0.
  std::fprintf(f, "  (columns from x %d)\n", (cx - 3) * 32);
}

void Heights(std::FILE *f, const ZuraRizorMap &m) {
  const char *v = pilot::Env("QZPORT_MAPDUMP_H");
  int x0, z0, x1, z1;
  // Written only on request, when the variable holds four numbers: x0, z0, x1, z1, with both ends
  // included.
  if (!v || std::sscanf(v, "%d,%d,%d,%d", &x0, &z0, &x1, &z1) != 4) return;
  if (x1 - x0 > 255) x1 = x0 + 255;  // a row stays a line
  if (z1 - z0 > 255) z1 = z0 + 255;
  // One table per view of the cells: its header, then a row per z.
  auto table = [&](const char *head, const char *column, const char *unknown, auto cell) {
    std::fprintf(f, "%s", head);
    for (int x = x0; x <= x1; x++) std::fprintf(f, column, x);
    std::fprintf(f, "\n");
    for (int z = z0; z <= z1; z++) {
      std::fprintf(f, "%5d ", z);
      for (int x = x0; x <= x1; x++) {
        const ZuraRizorCell *c = CellAt(m, x, z);
        // Tiles off the table and cells of class 0xFF get the placeholder, so that the columns
        // after them stay in place.
        if (!c || c->tileClass == 0xFF) std::fprintf(f, "%s", unknown);
        else cell(*c);
      }
      std::fprintf(f, "\n");
    }
  };
  char head[160];
  std::snprintf(head, sizeof head,
                "heights (x %d..%d, z %d..%d; the height in 1/16 tiles, then the cell's kind):\n      ", x0, x1, z0, z1);
  table(head, "%5d", "    ?", [f](const ZuraRizorCell &c) { std::fprintf(f, "%4d%c", c.h16, c.kind); });
  table("classes (tile class hex, pass bits u d l r as a digit 0-15):\n      ", "%7d", "      ?",
        [f](const ZuraRizorCell &c) { std::fprintf(f, " %04x/%x%c", c.tileClass, c.pass & 0xF, c.kind); });
}

}  // namespace

// Keeps the pointer, not a copy; null clears the goals.
const char *ZuraRizorMap_SetTargets(const char *text) { return sTargets = text ? text : ""; }

// Writes one dump and returns 1, or reports the reason on stderr and returns 0. Choose must run
// before the header and the sections, which all use the window it sets.
int ZuraRizorMap_Dump(const char *label, const char *why, u32 vblank) {
  static Window w;
  const ZuraRizorMap &m = *ZuraRizorMap_Get();
  if (!m.ok) {
    const ZuraRizorAdapter *built = ZuraRizorMap_Adapter();
    // Tells an engine without an adapter from one whose field is just not there at the moment.
    std::fprintf(stderr, "pilot: map dump (%s): %s\n", why,
                 built && built->fill ? "no field" : "no map adapter for this engine");
    return 0;
  }
  const char *md = pilot::Env("QZPORT_MAPDUMP"), *shots = pilot::Env("QZPORT_SHOTS");
  char folder[FOLDER_MAX + 2];
  size_t flen;
  // The first variable names a folder only if it contains a slash. Otherwise the part of the
  // second before its comma is used, and failing that the current folder.
  if (md && std::strchr(md, '/')) {
    // Keeps the full length, because snprintf may shorten the copy; the check further down needs
    // it to refuse a folder name that is too long.
    flen = std::strlen(md);
    std::snprintf(folder, sizeof folder, "%s", md);
  } else if (shots && *shots) {
    flen = std::strcspn(shots, ",");
    std::snprintf(folder, sizeof folder, "%.*s", (int)(flen > FOLDER_MAX ? FOLDER_MAX + 1 : flen), shots);
  } else {
    flen = 1;
    std::snprintf(folder, sizeof folder, ".");
  }
  sCount++;
  char path[PATH_MAX_ + 16], temp[PATH_MAX_ + 32];
  int plen = std::snprintf(path, sizeof path, "%s/mapdump-%02d-%s.txt", folder, sCount, why);
  // A path is never cut: a cut one could land in another folder.
  if (flen > FOLDER_MAX || plen < 0 || plen > PATH_MAX_) {
    std::fprintf(stderr, "pilot: map dump: cannot write %s\n", flen > FOLDER_MAX ? (md && std::strchr(md, '/') ? md : shots) : path);
    return 0;
  }
  // The text goes to a side file that is renamed when complete, so a reader of the final name does
  // not meet half a dump.
  std::snprintf(temp, sizeof temp, "%s.part", path);
  std::FILE *f = std::fopen(temp, "w");
  if (!f) {
    std::fprintf(stderr, "pilot: map dump: cannot write %s\n", path);
    return 0;
  }
  const ZuraRizorAdapter *a = ZuraRizorMap_Adapter();
  // The window is static and still holds the last dump's boxes and lines. It must be cleared
  // before Mark and Choose add new ones.
  std::memset(&w, 0, sizeof w);
  w.full = pilot::EnvOn("QZPORT_MAPDUMP_FULL");
  w.cx = m.x;
  w.cz = m.z;
  if (m.onRail) {
    s64 c = (s64)m.worldX - m.originX, r = (s64)m.worldZ - m.originZ;
    // On a rail the player's x and z are not a grid tile, so the world tile becomes the centre if
    // the table covers it. Marking his line brings the entries on it into the lists.
    if (c >= 0 && c < N && r >= 0 && r < N) w.cx = m.worldX, w.cz = m.worldZ;
    Mark(w, m.rail.index);
  }
  Choose(m, w);
  std::fprintf(f, "map: %s zone %u player %d,%d y %d facing %d (V-blank %u, %s) matrix %dx%d chunks; tiles %d..%d x %d..%d (%s)",
               label ? label : "?", m.zone, m.x, m.z, m.y, m.facing, vblank, why, (int)m.matrixW, (int)m.matrixH, w.x0,
               w.x1, w.z0, w.z1, a && a->name ? a->name : "?");
  if (m.onRail && (w.cx != m.x || w.cz != m.z)) std::fprintf(f, ", on a rail: at world tile %d,%d", w.cx, w.cz);
  std::fprintf(f, "%s\n", w.full ? "" : " [short: QZPORT_MAPDUMP_FULL=1 for the 64 x 64 and every entry]");
  Rows(f, m, w);
  Rails(f, m, w, a);
  Lists(f, m, w);
  Zones(f, m, w, a);
  Heights(f, m);
  ZuraRizorStory_Print(f, label, w.full ? 0 : 1);
  // Flushing first brings buffered write errors to light before the file gets its final name.
  bool ok = std::fflush(f) == 0 && !std::ferror(f);
  // Unlike &&, the &= runs fclose even after an earlier error, so the file is closed in either
  // case.
  ok &= std::fclose(f) == 0;
  if (!ok || std::rename(temp, path) != 0) {
    std::remove(temp);
    std::fprintf(stderr, "pilot: map dump: cannot write %s\n", path);
    return 0;
  }
  std::fprintf(stderr, "pilot: map dump %s\n", path);
  return 1;
}
