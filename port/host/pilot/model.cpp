// The field-map model the engine's adapter fills, the tile memory that keeps
// tiles seen earlier in the zone, actor footprints and the push search.
#include <cstring>

#include "pilot/pilot.h"

namespace {

enum : int {
  N = ZR_MAP_SIZE,
  CELLS = N * N,
  BLOCKS = 64,
  BLOCK = 32,
  // Sits just above the four direction bits that share a state byte with it.
  REMEMBERED = 0x10,
  STORED_DATA = 0x0080,
};

// The index is also the bit number in `pass`: 0 is z-1, 1 is z+1, 2 is x-1 and 3 is x+1.
const int kDx[4] = {0, 0, -1, 1};
const int kDz[4] = {-1, 1, 0, 0};

ZuraRizorMap sMap;
const ZuraRizorAdapter *sAdapter;

// A 32 by 32 piece of the zone. The low four bits of a `state` byte tell which `pass` directions
// were learnt while the neighbour was live; REMEMBERED tells that the cell was stored.
struct Block {
  s32 kx, kz;
  bool used;
  ZuraRizorCell cells[BLOCK * BLOCK];
  u8 state[BLOCK * BLOCK];
};
Block sMem[BLOCKS];
int sMemLast = -1, sMemNext;
s64 sMemZone = -1;
u8 sRecalled[CELLS];

// Finds the block holding a world tile, trying the last one used first. With `create`, a miss
// takes over slots in rotation, so a block pointer can be reused by a later creating call.
Block *MemFind(s32 x, s32 z, bool create) {
  s32 kx = x >> 5, kz = z >> 5;
  if (sMemLast >= 0 && sMem[sMemLast].used && sMem[sMemLast].kx == kx && sMem[sMemLast].kz == kz)
    return &sMem[sMemLast];
  for (int i = 0; i < BLOCKS; i++)
    if (sMem[i].used && sMem[i].kx == kx && sMem[i].kz == kz) {
      sMemLast = i;
      return &sMem[i];
    }
  if (!create) return nullptr;
  Block &b = sMem[sMemNext];
  sMemLast = sMemNext;
  sMemNext = (sMemNext + 1) % BLOCKS;
  b.used = true;
  b.kx = kx;
  b.kz = kz;
  // The old cells stay in place; clearing `state` is what makes them count as not stored.
  std::memset(b.state, 0, sizeof b.state);
  return &b;
}

// The mask also wraps negatives the right way: x = -1 lies in block -1 at column 31.
int Slot(s32 x, s32 z) { return (x & (BLOCK - 1)) + (z & (BLOCK - 1)) * BLOCK; }

bool Inside(int c, int r) { return c >= 0 && c < N && r >= 0 && r < N; }

bool Open(const ZuraRizorMap &m, char kind) { return kind == '.' || kind == ',' || (kind == '~' && m.surfing); }

bool Live(const ZuraRizorCell &c) { return c.kind != '?' && !(c.flags & STORED_DATA); }

// Works in three passes: store the live tiles, fill the others from memory, then mend passability
// where a recalled tile meets its neighbours. The order matters, as the last pass reads what the
// first stored and what the second marked.
void Recall(ZuraRizorMap &m) {
  if ((s64)m.zone != sMemZone) {
    PortMap_Forget();
    // Must follow the forget, which resets the zone to -1.
    sMemZone = m.zone;
  }
  std::memset(sRecalled, 0, sizeof sRecalled);
  for (int r = 0; r < N; r++)
    for (int c = 0; c < N; c++) {
      ZuraRizorCell &cell = m.cells[r * N + c];
      if (cell.kind == ' ' || !Live(cell)) continue;
      u8 known = REMEMBERED;
      for (int k = 0; k < 4; k++) {
        int nc = c + kDx[k], nr = r + kDz[k];
        if (Inside(nc, nr) && Live(m.cells[nr * N + nc])) known |= (u8)(1 << k);
      }
      s32 x = m.originX + c, z = m.originZ + r;
      Block *b = MemFind(x, z, true);
      int s = Slot(x, z);
      u8 old = b->state[s];
      // Directions known earlier whose neighbour is not live now, kept only while the tile's kind
      // is unchanged. With `old` 0x1F and `known` 0x17 this is 0x08, so only the x+1 bit comes
      // from memory.
      u8 keep = (old & REMEMBERED) && b->cells[s].kind == cell.kind ? (u8)(old & ~known & 0xF) : 0;
      u8 pass = (u8)((cell.pass & ~keep) | (b->cells[s].pass & keep));
      b->cells[s] = cell;
      b->cells[s].pass = pass;
      b->state[s] = (u8)(known | keep);
    }
  for (int i = 0; i < CELLS; i++) {
    ZuraRizorCell &cell = m.cells[i];
    if (Live(cell)) continue;
    s32 x = m.originX + i % N, z = m.originZ + i / N;
    // Looking without `create` keeps a mere lookup from evicting a block.
    Block *b = MemFind(x, z, false);
    if (b && b->state[Slot(x, z)] & REMEMBERED) {
      cell = b->cells[Slot(x, z)];
      sRecalled[i] = 1;
    }
  }
  for (int r = 0; r < N; r++)
    for (int c = 0; c < N; c++) {
      ZuraRizorCell &cell = m.cells[r * N + c];
      if (!Open(m, cell.kind)) continue;
      s32 x = m.originX + c, z = m.originZ + r;
      Block *b = MemFind(x, z, false);
      if (!b) continue;
      u8 st = b->state[Slot(x, z)];
      for (int k = 0; k < 4; k++) {
        int nc = c + kDx[k], nr = r + kDz[k];
        // Edges between two tiles that were not recalled keep the passability the adapter gave.
        if (!Inside(nc, nr) || !(sRecalled[r * N + c] || sRecalled[nr * N + nc])) continue;
        u8 bit = (u8)(1 << k);
        if (st & bit) {
          cell.pass = (u8)((cell.pass & ~bit) | (b->cells[Slot(x, z)].pass & bit));
        } else {
          // Nothing was learnt about this edge, so it is opened if the neighbour is walkable or
          // still unknown.
          char nk = m.cells[nr * N + nc].kind;
          if (Open(m, nk) || nk == '?') cell.pass |= bit;
        }
      }
    }
}

}  // namespace

const ZuraRizorAdapter *ZuraRizorMap_SetAdapter(const ZuraRizorAdapter *adapter) { return sAdapter = adapter; }

const ZuraRizorAdapter *ZuraRizorMap_Adapter(void) { return sAdapter; }

ZuraRizorMap *ZuraRizorMap_Get(void) {
  if (!sAdapter || !sAdapter->fill) {
    // Only `ok` changes; the other fields keep what the last fill left.
    sMap.ok = 0;
    return &sMap;
  }
  // Set before the fill, so it stays -1 if the adapter doesn't write it.
  sMap.facing = -1;
  sAdapter->fill(&sMap);
  // The lists as the engine gave them, bounded to their tables.
  auto bound = [](s32 &n, int max) { n = n < 0 ? 0 : n > max ? max : n; };
  bound(sMap.nWarps, 64);
  bound(sMap.nTriggers, 64);
  bound(sMap.nBgs, 64);
  bound(sMap.nActors, 64);
  bound(sMap.nRailLines, 128);
  bound(sMap.nLevers, 24);
  bound(sMap.nPlaces, 8);
  bound(sMap.nArms, 8);
  return &sMap;
}

void PortMap_Forget(void) {
  for (Block &b : sMem) b.used = false;
  sMemLast = -1;
  sMemNext = 0;
  sMemZone = -1;
}

// Recalls first, so that only tiles memory can't supply still count as '?'. The opening is
// one-way: the walkable tile gains the bit, the unknown one gains none.
void PortMap_OpenUnloaded(ZuraRizorMap *map) {
  ZuraRizorMap &m = *map;
  Recall(m);
  for (int r = 0; r < N; r++)
    for (int c = 0; c < N; c++) {
      ZuraRizorCell &cell = m.cells[r * N + c];
      if (!Open(m, cell.kind)) continue;
      for (int k = 0; k < 4; k++) {
        int nc = c + kDx[k], nr = r + kDz[k];
        if (Inside(nc, nr) && m.cells[nr * N + nc].kind == '?') cell.pass |= (u8)(1 << k);
      }
    }
}

// ---------------------------------------------------------------- actors

int NpcW(const ZuraRizorActor &a) { return a.w < 2 ? 1 : a.w; }
int NpcH(const ZuraRizorActor &a) { return a.h < 2 ? 1 : a.h; }

// The footprint grows towards +x and -z from its anchor: at (10, 20) with w = 2 and h = 3 it
// covers x 10 to 11 and z 18 to 20.
int NpcOver(const ZuraRizorActor &a, s32 ax, s32 az, s32 x, s32 z) {
  return (s64)x >= ax && (s64)x < (s64)ax + NpcW(a) && (s64)z <= az && (s64)z > (s64)az - NpcH(a);
}

// Height can only clear the way when the tile's layer is known; outside the window or on a ' ' or
// '?' tile the actor blocks.
int NpcBlocks(const ZuraRizorMap &m, const ZuraRizorActor &a, s32 x, s32 z, s32 y) {
  if (a.pass) return 0;
  if (!a.hasY) return 1;
  s64 c = (s64)x - m.originX, r = (s64)z - m.originZ;
  if (c < 0 || c >= N || r < 0 || r >= N) return 1;
  const ZuraRizorCell &cell = m.cells[r * N + c];
  if (cell.kind == ' ' || cell.kind == '?') return 1;
  return y == cell.layerY;
}

// Searches outward from the player for a tile from which actor `i` can be pushed in direction `d`.
// On failure the outputs hold the nominal spot beside the actor, but a bad `i` or `d` leaves them
// untouched.
int ZuraRizorMap_PushFrom(const ZuraRizorMap *map, int i, int d, s32 *outX, s32 *outZ) {
  static int sQueue[CELLS];
  static u8 sSeen[CELLS];
  const ZuraRizorMap &m = *map;
  if (i < 0 || i >= m.nActors || d < 0 || d > 3) return 0;
  const ZuraRizorActor &a = m.actors[i];
  int w = NpcW(a), h = NpcH(a);
  // The pusher stands on the side opposite the motion. For the actor at (10, 20) with w = 2 and h
  // = 3, pushing towards x-1 needs x = 12 and any z from 18 to 20.
  s32 col = kDx[d] < 0 ? a.x + w : kDx[d] > 0 ? a.x - 1 : a.x;
  s32 row = kDz[d] > 0 ? a.z - h : kDz[d] < 0 ? a.z + 1 : a.z;
  *outX = col;
  *outZ = row;
  bool sideways = kDx[d] != 0;
  int sides = sideways ? h : w;
  auto isSide = [&](s32 x, s32 z) {
    for (int k = 0; k < sides; k++)
      if (sideways ? (x == col && z == row - k) : (z == row && x == col + k)) return true;
    return false;
  };
  int pc = m.x - m.originX, pr = m.z - m.originZ;
  if (!Inside(pc, pr)) return 0;
  std::memset(sSeen, 0, sizeof sSeen);
  int head = 0, tail = 0;
  sQueue[tail++] = pr * N + pc;
  // Tiles are marked when queued, not when taken out, so none enters twice and CELLS slots are
  // enough.
  sSeen[pr * N + pc] = 1;
  while (head < tail) {
    int at = sQueue[head++], c = at % N, r = at / N;
    s32 x = m.originX + c, z = m.originZ + r;
    if (isSide(x, z)) {
      *outX = x;
      *outZ = z;
      return 1;
    }
    for (int k = 0; k < 4; k++) {
      int nc = c + kDx[k], nr = r + kDz[k];
      if (!Inside(nc, nr) || sSeen[nr * N + nc] || !(m.cells[at].pass & (1 << k))) continue;
      s32 nx = x + kDx[k], nz = z + kDz[k];
      bool blocked = false;
      for (int j = 0; j < m.nActors && !blocked; j++) {
        const ZuraRizorActor &o = m.actors[j];
        // The actor to be pushed is an obstacle here too, so the path goes round it. Height is
        // compared using the other actor's own `y`.
        blocked = !o.onRail && NpcOver(o, o.x, o.z, nx, nz) && NpcBlocks(m, o, nx, nz, o.y);
      }
      if (blocked) continue;
      sSeen[nr * N + nc] = 1;
      sQueue[tail++] = nr * N + nc;
    }
  }
  return 0;
}
