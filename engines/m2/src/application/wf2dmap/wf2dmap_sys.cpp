// The plaza's 2D map: cells, objects, the judge and the request queue. The
// caller owns the policy; this only keeps positions and moves objects one
// cell at a time, counted in updates.
#include "m2/wf2dmap.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "mi/mi_memory.h"

namespace QZ_NS {

// The cell word read outside the grid.
QZ_MACHDATA static u32 sWF2DMAP_MAPDefaultCell[1] = {};
QZ_ASSET(QZ_GAME_CODE, "wf2dmap_sys_sWF2DMAP_MAPDefaultCell", sWF2DMAP_MAPDefaultCell, "u32")

static constexpr s8 sWF2DMAP_OBJWayPos[WF2DMAP_WAY_NUM][2] = {{0, -16}, {0, 16}, {-16, 0}, {16, 0}};
// The opposite of each way. By the offsets above, 0 is up, 1 down, 2 left and 3 right.
static constexpr u8 sWF2DMAP_OBJRetWay[WF2DMAP_WAY_NUM] = {1, 0, 3, 2};

// The u16 casts keep a negative x out of the y half: (-16, 32) packs to 0x0020FFF0.
static WF2DMAP_Pos PosMake(s32 x, s32 y) { return (u32)(u16)x | (u32)(u16)y << 16; }
static s16 PosX(WF2DMAP_Pos p) { return (s16)(p & 0xFFFF); }
static s16 PosY(WF2DMAP_Pos p) { return (s16)(p >> 16); }

// ---- map

WF2DMAP_MAPSys *WF2DMAP_MAPSysInit(u16 gridX, u16 gridY, HeapID heap) {
  WF2DMAP_MAPSys *map = (WF2DMAP_MAPSys *)QJL_HeapAlloc(heap, sizeof(WF2DMAP_MAPSys), TRUE);
  map->gridX = gridX;
  map->gridY = gridY;
  // Cells are stored row by row. The one spare entry keeps the request above zero for an empty
  // grid.
  map->cells = (s32 *)QJL_HeapAlloc(heap, (u32)gridX * gridY * sizeof(s32) + sizeof(s32), TRUE);
  return map;
}

void WF2DMAP_MAPSysExit(WF2DMAP_MAPSys *map) {
  QJL_HeapFree(map->cells);
  QJL_HeapFree(map);
}

u16 WF2DMAP_MAPSysGridXGet(const WF2DMAP_MAPSys *map) { return map->gridX; }
u16 WF2DMAP_MAPSysGridYGet(const WF2DMAP_MAPSys *map) { return map->gridY; }

// Copies exactly gridX * gridY words, so the caller's array must hold that many, row by row; it is
// not needed afterwards.
void WF2DMAP_MAPSysDataSet(WF2DMAP_MAPSys *map, const s32 *cells) {
  MI_CpuCopy8(cells, map->cells, (u32)map->gridX * map->gridY * sizeof(s32));
}

s32 WF2DMAP_MAPSysDataGet(const WF2DMAP_MAPSys *map, u16 x, u16 y) {
  // A negative coordinate cast to u16 becomes a large number and ends here too, so whether the
  // border blocks is decided by the default cell.
  if (x >= map->gridX || y >= map->gridY) return (s32)sWF2DMAP_MAPDefaultCell[0];
  // In a grid 10 cells wide, x 3, y 2 is entry 23.
  return map->cells[x + (u32)y * map->gridX];
}

u32 WF2DMAP_MAPSysHitGet(const WF2DMAP_MAPSys *map, u16 x, u16 y) {
  const s32 cell = WF2DMAP_MAPSysDataGet(map, x, y);
  // Bit 0 marks a wall; the bits above it are the parameter that WF2DMAP_MAPSysParamGet returns.
  return cell == -1 || (cell & 1) ? 1 : 0;
}

u32 WF2DMAP_MAPSysParamGet(const WF2DMAP_MAPSys *map, u16 x, u16 y) {
  const s32 cell = WF2DMAP_MAPSysDataGet(map, x, y);
  // The shift is unsigned. A cell of 7 is a wall with parameter 3, while -1 is a wall whose
  // parameter reads 0.
  return cell == -1 ? 0 : (u32)cell >> 1;
}

// ---- objects

WF2DMAP_OBJSys *WF2DMAP_OBJSysInit(s32 count, HeapID heap) {
  // A negative count would turn into a huge size in the unsigned product below.
  if (count < 0) count = 0;
  WF2DMAP_OBJSys *sys = (WF2DMAP_OBJSys *)QJL_HeapAlloc(heap, sizeof(WF2DMAP_OBJSys), TRUE);
  sys->works = (WF2DMAP_OBJWk *)QJL_HeapAlloc(heap, (u32)count * sizeof(WF2DMAP_OBJWk) + 4, TRUE);
  sys->count = count;
  return sys;
}

// Object pointers given out by this table end here, including those held by sprites.
void WF2DMAP_OBJSysExit(WF2DMAP_OBJSys *sys) {
  QJL_HeapFree(sys->works);
  QJL_HeapFree(sys);
}

// The number of slots, not of objects in use; it is the bound for a walk with the index getters,
// which answer null for a free slot.
s32 WF2DMAP_OBJSysObjNumGet(const WF2DMAP_OBJSys *sys) { return sys->count; }

// With every slot taken there is no object (the caller sizes the table).
WF2DMAP_OBJWk *WF2DMAP_OBJWkNew(WF2DMAP_OBJSys *sys, const WF2DMAP_OBJData *data) {
  for (s32 i = 0; i < sys->count; i++) {
    WF2DMAP_OBJWk *wk = &sys->works[i];
    if (wk->inUse) continue;
    // Clears frame, end frame and state count, so a reused slot starts at rest.
    MI_CpuFill8(wk, 0, sizeof(*wk));
    // Last and present position start equal, so the object holds one cell and its frame position
    // is that cell.
    wk->x = wk->lastX = data->x;
    wk->y = wk->lastY = data->y;
    wk->playid = data->playid;
    wk->st = (u8)data->st;
    wk->way = (u8)data->way;
    wk->charaid = data->charaid;
    wk->inUse = 1;
    return wk;
  }
  return nullptr;
}

// Clearing inUse frees the slot. The pointer still leads to the slot, which the next
// WF2DMAP_OBJWkNew may give to another object.
void WF2DMAP_OBJWkDel(WF2DMAP_OBJWk *wk) { MI_CpuFill8(wk, 0, sizeof(*wk)); }

// Player ids are not checked for duplicates on creation; with two alike, the one in the lower slot
// is found.
const WF2DMAP_OBJWk *WF2DMAP_OBJWkConstGet(const WF2DMAP_OBJSys *sys, u16 playid) {
  for (s32 i = 0; i < sys->count; i++)
    if (sys->works[i].inUse && sys->works[i].playid == playid) return &sys->works[i];
  return nullptr;
}

// The cast is sound because the table came in as non-const.
WF2DMAP_OBJWk *WF2DMAP_OBJWkGet(WF2DMAP_OBJSys *sys, u16 playid) {
  return const_cast<WF2DMAP_OBJWk *>(WF2DMAP_OBJWkConstGet(sys, playid));
}

// Looks up by slot number, which is unrelated to the player id.
const WF2DMAP_OBJWk *WF2DMAP_OBJWkConstIdxGet(const WF2DMAP_OBJSys *sys, u16 idx) {
  if (idx >= sys->count || !sys->works[idx].inUse) return nullptr;
  return &sys->works[idx];
}

WF2DMAP_OBJWk *WF2DMAP_OBJWkIdxGet(WF2DMAP_OBJSys *sys, u16 idx) {
  return const_cast<WF2DMAP_OBJWk *>(WF2DMAP_OBJWkConstIdxGet(sys, idx));
}

// An unknown kind answers 0, which the caller can't tell from a stored 0.
s32 WF2DMAP_OBJWkDataGet(const WF2DMAP_OBJWk *wk, u32 kind) {
  switch (kind) {
    case WF2DMAP_OBJPM_X: return wk->x;
    case WF2DMAP_OBJPM_Y: return wk->y;
    case WF2DMAP_OBJPM_LX: return wk->lastX;
    case WF2DMAP_OBJPM_LY: return wk->lastY;
    case WF2DMAP_OBJPM_PLID: return wk->playid;
    case WF2DMAP_OBJPM_ST: return wk->st;
    case WF2DMAP_OBJPM_WAY: return wk->way;
    case WF2DMAP_OBJPM_CHARA: return wk->charaid;
    case WF2DMAP_OBJPM_FRAME: return wk->frame;
    case WF2DMAP_OBJPM_ENDFRAME: return wk->endFrame;
    case WF2DMAP_OBJPM_STCOUNT: return wk->stCount;
    default: return 0;
  }
}

// Writes the raw field with no checks: state and way are cut to 8 bits, the rest to 16, and an
// unknown kind is ignored.
void WF2DMAP_OBJWkDataSet(WF2DMAP_OBJWk *wk, u32 kind, s32 value) {
  switch (kind) {
    case WF2DMAP_OBJPM_X: wk->x = (s16)value; break;
    case WF2DMAP_OBJPM_Y: wk->y = (s16)value; break;
    case WF2DMAP_OBJPM_LX: wk->lastX = (s16)value; break;
    case WF2DMAP_OBJPM_LY: wk->lastY = (s16)value; break;
    case WF2DMAP_OBJPM_PLID: wk->playid = (u16)value; break;
    case WF2DMAP_OBJPM_ST: wk->st = (u8)value; break;
    case WF2DMAP_OBJPM_WAY: wk->way = (u8)value; break;
    case WF2DMAP_OBJPM_CHARA: wk->charaid = (u16)value; break;
    case WF2DMAP_OBJPM_FRAME: wk->frame = (u16)value; break;
    case WF2DMAP_OBJPM_ENDFRAME: wk->endFrame = (u16)value; break;
    case WF2DMAP_OBJPM_STCOUNT: wk->stCount = (u16)value; break;
    default: break;
  }
}

WF2DMAP_Pos WF2DMAP_OBJWkMatrixGet(const WF2DMAP_OBJWk *wk) { return PosMake(wk->x, wk->y); }
// Sets the present position alone. At frame 0 the object is still shown at its last matrix, so
// placing it elsewhere at once means setting both, as StSet does.
void WF2DMAP_OBJWkMatrixSet(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos) {
  wk->x = PosX(pos);
  wk->y = PosY(pos);
}
WF2DMAP_Pos WF2DMAP_OBJWkLastMatrixGet(const WF2DMAP_OBJWk *wk) { return PosMake(wk->lastX, wk->lastY); }
// The last matrix also holds a cell in WF2DMAP_OBJSysHitCheck, so a stale one keeps others out of
// it.
void WF2DMAP_OBJWkLastMatrixSet(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos) {
  wk->lastX = PosX(pos);
  wk->lastY = PosY(pos);
}

// Between the last matrix and the matrix by frame / end frame.
static s16 FrameAxis(s16 now, s16 last, const WF2DMAP_OBJWk *wk) {
  s32 d = (s16)(now - last);
  // A walk from 32 to 48 at frame 3 of 8 gives 32 + 3 * 16 / 8 = 38. Testing endFrame also keeps a
  // zero out of the division.
  if (wk->frame > 0 && wk->endFrame > 0) d = wk->frame * d / wk->endFrame;
  else d = 0;
  return (s16)(last + d);
}

// Both axes use the same frame pair. Sprites and the scroll read this position, so they move
// together.
WF2DMAP_Pos WF2DMAP_OBJWkFrameMatrixGet(const WF2DMAP_OBJWk *wk) {
  return PosMake(FrameAxis(wk->x, wk->lastX, wk), FrameAxis(wk->y, wk->lastY, wk));
}

// A way past the four leaves the position where it is.
WF2DMAP_Pos WF2DMAP_OBJToolWayPosGet(WF2DMAP_Pos pos, u32 way) {
  if (way >= WF2DMAP_WAY_NUM) return pos;
  // One step is 16 pixels on one axis: from (32, 32), way 3 leads to (48, 32).
  return PosMake(PosX(pos) + sWF2DMAP_OBJWayPos[way][0], PosY(pos) + sWF2DMAP_OBJWayPos[way][1]);
}

// An unknown way comes back unchanged.
u32 WF2DMAP_OBJToolRetWayGet(u32 way) { return way < WF2DMAP_WAY_NUM ? sWF2DMAP_OBJRetWay[way] : way; }

const WF2DMAP_OBJWk *WF2DMAP_OBJSysHitCheck(const WF2DMAP_OBJWk *wk, const WF2DMAP_OBJSys *sys, u32 way) {
  // Measured from the present position, which during a move is already the destination.
  const WF2DMAP_Pos target = WF2DMAP_OBJToolWayPosGet(WF2DMAP_OBJWkMatrixGet(wk), way);
  const s16 tx = PosX(target), ty = PosY(target);
  for (s32 i = 0; i < sys->count; i++) {
    const WF2DMAP_OBJWk *o = &sys->works[i];
    // The object is told from the others by player id, not by address.
    if (!o->inUse || o->playid == wk->playid) continue;
    // A moving object holds two cells, the one it leaves and the one it enters: walking from (32,
    // 32) to (48, 32), it blocks both until it arrives. Positions must match to the pixel, so
    // objects need to stand on whole steps.
    if ((o->x == tx && o->y == ty) || (o->lastX == tx && o->lastY == ty)) return o;
  }
  return nullptr;
}

// ---- states

static void StSet(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos, u32 way, u32 st) {
  // Both matrices get the same value, so the frame position is pos whatever frame and end frame
  // hold. Those two are left as they were.
  WF2DMAP_OBJWkMatrixSet(wk, pos);
  WF2DMAP_OBJWkLastMatrixSet(wk, pos);
  wk->way = (u8)way;
  wk->st = (u8)st;
}
static void StTimed(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos, u32 way, u32 st, u16 end) {
  StSet(wk, pos, way, st);
  // Frame 0 also tells the sprite that a command has just started.
  wk->frame = 0;
  wk->endFrame = end;
}
// The object owns its destination cell from the first update.
static void StMove(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos, u32 way, u32 st, u16 end) {
  // The start goes into the last matrix and the destination into the present one; the frame count
  // then runs between them. From (32, 32) with way 3, x is 48 at once and lastX stays 32 until the
  // end.
  WF2DMAP_OBJWkLastMatrixSet(wk, pos);
  WF2DMAP_OBJWkMatrixSet(wk, WF2DMAP_OBJToolWayPosGet(pos, way));
  wk->way = (u8)way;
  wk->st = (u8)st;
  wk->frame = 0;
  wk->endFrame = end;
}

static void WF2DMAP_OBJWkStInit_None(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos, u32 way) {
  StSet(wk, pos, way, WF2DMAP_OBJST_NONE);
}
static void WF2DMAP_OBJWkStInit_Turn(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos, u32 way) {
  // A turn stays on its cell and takes 2 updates.
  StTimed(wk, pos, way, WF2DMAP_OBJST_TURN, 2);
}
static void WF2DMAP_OBJWkStInit_Walk(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos, u32 way) {
  // 16 pixels in 8 updates, 2 pixels each.
  StMove(wk, pos, way, WF2DMAP_OBJST_WALK, 8);
}
static void WF2DMAP_OBJWkStInit_Run(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos, u32 way) {
  // 16 pixels in 4 updates, 4 pixels each.
  StMove(wk, pos, way, WF2DMAP_OBJST_RUN, 4);
}
static void WF2DMAP_OBJWkStInit_Busy(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos, u32 way) {
  // Has no end frame of its own; it lasts until another command replaces it.
  StSet(wk, pos, way, WF2DMAP_OBJST_BUSY);
}
static void WF2DMAP_OBJWkStInit_WallWalk(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos, u32 way) {
  // Steps against the wall for 16 updates without leaving the cell.
  StTimed(wk, pos, way, WF2DMAP_OBJST_WALLWALK, 16);
}
static void WF2DMAP_OBJWkStInit_SlowWalk(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos, u32 way) {
  // 16 pixels in 16 updates, 1 pixel each.
  StMove(wk, pos, way, WF2DMAP_OBJST_SLOWWALK, 16);
}
static void WF2DMAP_OBJWkStInit_Walk4(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos, u32 way) {
  // As fast as a run, but a state of its own, so the sprite's state table can give it another
  // pattern.
  StMove(wk, pos, way, WF2DMAP_OBJST_WALK4, 4);
}
static void WF2DMAP_OBJWkStInit_StayWalk2(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos, u32 way) {
  // The four stay walks differ in their length alone: 2, 4, 8 or 16 updates on the spot.
  StTimed(wk, pos, way, WF2DMAP_OBJST_STAYWALK2, 2);
}
static void WF2DMAP_OBJWkStInit_StayWalk4(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos, u32 way) {
  StTimed(wk, pos, way, WF2DMAP_OBJST_STAYWALK4, 4);
}
static void WF2DMAP_OBJWkStInit_StayWalk8(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos, u32 way) {
  StTimed(wk, pos, way, WF2DMAP_OBJST_STAYWALK8, 8);
}
static void WF2DMAP_OBJWkStInit_StayWalk16(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos, u32 way) {
  StTimed(wk, pos, way, WF2DMAP_OBJST_STAYWALK16, 16);
}

// A state with end frame N ends in its N-th update.
static BOOL CountFrames(WF2DMAP_OBJWk *wk) {
  // With end frame 2, the first update goes to 1 and answers FALSE, the second goes to 2 and
  // answers TRUE. An end frame of 0 is over at the first update.
  if (wk->frame < wk->endFrame) {
    wk->frame++;
    if (wk->frame < wk->endFrame) return FALSE;
  }
  return TRUE;
}

// Never ends, so stCount keeps growing while the object stands; MoveJudge reads it as the time
// spent standing.
static BOOL WF2DMAP_OBJWkStMain_None(WF2DMAP_OBJWk *) { return FALSE; }
// Stays busy until a command arrives; the None request is the one the judge grants in this state.
static BOOL WF2DMAP_OBJWkStMain_Busy(WF2DMAP_OBJWk *) { return FALSE; }
static BOOL WF2DMAP_OBJWkStMain_Turn(WF2DMAP_OBJWk *wk) { return CountFrames(wk); }
static BOOL WF2DMAP_OBJWkStMain_WallWalk(WF2DMAP_OBJWk *wk) { return CountFrames(wk); }
static BOOL WF2DMAP_OBJWkStMain_StayWalk(WF2DMAP_OBJWk *wk) { return CountFrames(wk); }
static BOOL WF2DMAP_OBJWkStMain_Walk(WF2DMAP_OBJWk *wk) {
  if (!CountFrames(wk)) return FALSE;
  // On arrival the last position catches up, which gives the cell left behind free to others.
  wk->lastX = wk->x;
  wk->lastY = wk->y;
  return TRUE;
}
static BOOL WF2DMAP_OBJWkStMain_Run(WF2DMAP_OBJWk *wk) { return WF2DMAP_OBJWkStMain_Walk(wk); }

typedef void (*WF2DMAP_OBJStInitFunc)(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos, u32 way);
typedef BOOL (*WF2DMAP_OBJStMainFunc)(WF2DMAP_OBJWk *wk);

// Each function must stand at the index of the state it sets, because WF2DMAP_OBJSysMain then
// finds the matching step through wk->st. The two tables and the judge table share this order.
QZ_MACHDATA static WF2DMAP_OBJStInitFunc sWF2DMAP_OBJStInitFuncs[WF2DMAP_OBJST_NUM] = {
    WF2DMAP_OBJWkStInit_None,      WF2DMAP_OBJWkStInit_Turn,      WF2DMAP_OBJWkStInit_Walk,
    WF2DMAP_OBJWkStInit_Run,       WF2DMAP_OBJWkStInit_Busy,      WF2DMAP_OBJWkStInit_WallWalk,
    WF2DMAP_OBJWkStInit_SlowWalk,  WF2DMAP_OBJWkStInit_Walk4,     WF2DMAP_OBJWkStInit_StayWalk2,
    WF2DMAP_OBJWkStInit_StayWalk4, WF2DMAP_OBJWkStInit_StayWalk8, WF2DMAP_OBJWkStInit_StayWalk16,
};
// Slow walk and Walk4 share the walk's step, since speed comes from the end frame set at the
// start.
QZ_MACHDATA static WF2DMAP_OBJStMainFunc sWF2DMAP_OBJStMainFuncs[WF2DMAP_OBJST_NUM] = {
    WF2DMAP_OBJWkStMain_None,     WF2DMAP_OBJWkStMain_Turn,     WF2DMAP_OBJWkStMain_Walk,
    WF2DMAP_OBJWkStMain_Run,      WF2DMAP_OBJWkStMain_Busy,     WF2DMAP_OBJWkStMain_WallWalk,
    WF2DMAP_OBJWkStMain_Walk,     WF2DMAP_OBJWkStMain_Walk,     WF2DMAP_OBJWkStMain_StayWalk,
    WF2DMAP_OBJWkStMain_StayWalk, WF2DMAP_OBJWkStMain_StayWalk, WF2DMAP_OBJWkStMain_StayWalk,
};

// An action for a player id without an object, or a command past the
// table, starts nothing.
void WF2DMAP_OBJSysCmdSet(WF2DMAP_OBJSys *sys, const WF2DMAP_ActCmd *act) {
  WF2DMAP_OBJWk *wk = WF2DMAP_OBJWkGet(sys, act->playid);
  if (!wk || act->cmd >= WF2DMAP_OBJST_NUM) return;
  // Nothing is judged here: the command replaces any state still running and puts the object at
  // act->pos, so the position in the action wins over the one held.
  sWF2DMAP_OBJStInitFuncs[act->cmd](wk, act->pos, act->way);
  // The time in the state is counted anew from each command.
  wk->stCount = 0;
}

// One call is one update for each object in use. Run it once per frame, as the state lengths are
// counted in calls.
void WF2DMAP_OBJSysMain(WF2DMAP_OBJSys *sys) {
  for (s32 i = 0; i < sys->count; i++) {
    WF2DMAP_OBJWk *wk = &sys->works[i];
    if (!wk->inUse) continue;
    // A state set past the table by the caller stands still.
    const BOOL ended = wk->st < WF2DMAP_OBJST_NUM ? sWF2DMAP_OBJStMainFuncs[wk->st](wk) : FALSE;
    wk->stCount++;
    if (ended) {
      // An ended state falls back to standing within the same update, keeping cell and way, so the
      // next request can already be granted before another update passes.
      WF2DMAP_OBJWkStInit_None(wk, WF2DMAP_OBJWkMatrixGet(wk), wk->way);
      // Standing time starts from zero here, so a walk into a wall isn't answered with a wall walk
      // right after a move.
      wk->stCount = 0;
    }
  }
}

// ---- judge

// The cell one step ahead is a wall or held by another object.
static bool Blocked(const WF2DMAP_MAPSys *map, const WF2DMAP_OBJSys *objs, const WF2DMAP_OBJWk *wk, u32 way) {
  const WF2DMAP_Pos ahead = WF2DMAP_OBJToolWayPosGet(WF2DMAP_OBJWkMatrixGet(wk), way);
  // A step off the left or top edge gives a negative cell, which wraps to a large u16 and so reads
  // the default cell.
  const u16 cx = (u16)(PosX(ahead) / WF2DMAP_GRID_SIZE), cy = (u16)(PosY(ahead) / WF2DMAP_GRID_SIZE);
  return WF2DMAP_MAPSysHitGet(map, cx, cy) || WF2DMAP_OBJSysHitCheck(wk, objs, way);
}

// Each answers the action's command, or -1 to refuse.
typedef s32 (*WF2DMAP_JUDGEFunc)(const WF2DMAP_MAPSys *map, const WF2DMAP_OBJSys *objs, const WF2DMAP_OBJWk *wk,
                                 const WF2DMAP_ReqCmd *req);

static s32 WF2DMAP_JUDGESysNoneJudge(const WF2DMAP_MAPSys *, const WF2DMAP_OBJSys *, const WF2DMAP_OBJWk *wk,
                                     const WF2DMAP_ReqCmd *) {
  // The one judge that grants a request while busy, and so the way out of that state.
  return wk->st == WF2DMAP_OBJST_NONE || wk->st == WF2DMAP_OBJST_BUSY ? (s32)WF2DMAP_OBJST_NONE : -1;
}
static s32 WF2DMAP_JUDGESysTurnJudge(const WF2DMAP_MAPSys *, const WF2DMAP_OBJSys *, const WF2DMAP_OBJWk *wk,
                                     const WF2DMAP_ReqCmd *req) {
  // Turning to the way already faced is refused.
  return wk->st == WF2DMAP_OBJST_NONE && req->way != wk->way ? (s32)WF2DMAP_OBJST_TURN : -1;
}
static s32 MoveJudge(const WF2DMAP_MAPSys *map, const WF2DMAP_OBJSys *objs, const WF2DMAP_OBJWk *wk,
                     const WF2DMAP_ReqCmd *req) {
  // A request in the middle of another state is refused, so a move always starts from a whole
  // cell.
  if (wk->st != WF2DMAP_OBJST_NONE) return -1;
  // Answers the requested command itself, which lets walk, run, slow walk and Walk4 share this
  // judge.
  if (!Blocked(map, objs, wk, req->way)) return req->cmd;
  // Blocked: the wall walk is granted once the object has stood for WF2DMAP_WALLWALK_AFTER
  // updates. Its start and its end both reset the count, so the next one has to wait again.
  return wk->stCount >= WF2DMAP_WALLWALK_AFTER ? (s32)WF2DMAP_OBJST_WALLWALK : -1;
}
static s32 WF2DMAP_JUDGESysWalkJudge(const WF2DMAP_MAPSys *map, const WF2DMAP_OBJSys *objs, const WF2DMAP_OBJWk *wk,
                                     const WF2DMAP_ReqCmd *req) {
  return MoveJudge(map, objs, wk, req);
}
static s32 WF2DMAP_JUDGESysRunJudge(const WF2DMAP_MAPSys *map, const WF2DMAP_OBJSys *objs, const WF2DMAP_OBJWk *wk,
                                    const WF2DMAP_ReqCmd *req) {
  return MoveJudge(map, objs, wk, req);
}
static s32 WF2DMAP_JUDGESysSlowWalkJudge(const WF2DMAP_MAPSys *map, const WF2DMAP_OBJSys *objs,
                                         const WF2DMAP_OBJWk *wk, const WF2DMAP_ReqCmd *req) {
  return MoveJudge(map, objs, wk, req);
}
static s32 WF2DMAP_JUDGESysBusyJudge(const WF2DMAP_MAPSys *, const WF2DMAP_OBJSys *, const WF2DMAP_OBJWk *wk,
                                     const WF2DMAP_ReqCmd *) {
  // Granted from standing alone, so a move under way finishes first.
  return wk->st == WF2DMAP_OBJST_NONE ? (s32)WF2DMAP_OBJST_BUSY : -1;
}
static s32 WF2DMAP_JUDGESysWallWalkJudge(const WF2DMAP_MAPSys *, const WF2DMAP_OBJSys *, const WF2DMAP_OBJWk *,
                                         const WF2DMAP_ReqCmd *) {
  // A wall walk can't be asked for; it comes about only as MoveJudge's answer to a blocked move.
  return -1;
}
static s32 WF2DMAP_JUDGESysStayWalkJudge(const WF2DMAP_MAPSys *, const WF2DMAP_OBJSys *, const WF2DMAP_OBJWk *wk,
                                         const WF2DMAP_ReqCmd *req) {
  // No look at the cell ahead, because the object doesn't leave its own.
  return wk->st == WF2DMAP_OBJST_NONE ? (s32)req->cmd : -1;
}

// Indexed by the requested command, in the order of the state tables. The eighth entry, for Walk4,
// is the walk judge.
QZ_MACHDATA static WF2DMAP_JUDGEFunc sWF2DMAP_JUDGEFuncs[WF2DMAP_OBJST_NUM] = {
    WF2DMAP_JUDGESysNoneJudge,      WF2DMAP_JUDGESysTurnJudge,      WF2DMAP_JUDGESysWalkJudge,
    WF2DMAP_JUDGESysRunJudge,       WF2DMAP_JUDGESysBusyJudge,      WF2DMAP_JUDGESysWallWalkJudge,
    WF2DMAP_JUDGESysSlowWalkJudge,  WF2DMAP_JUDGESysWalkJudge,      WF2DMAP_JUDGESysStayWalkJudge,
    WF2DMAP_JUDGESysStayWalkJudge,  WF2DMAP_JUDGESysStayWalkJudge,  WF2DMAP_JUDGESysStayWalkJudge,
};

// A request for a player id without an object, with a command past the
// table or a way past the four, is refused.
BOOL WF2DMAP_JUDGESysCmdJudge(const WF2DMAP_MAPSys *map, const WF2DMAP_OBJSys *objs, const WF2DMAP_ReqCmd *req,
                              WF2DMAP_ActCmd *act) {
  const WF2DMAP_OBJWk *wk = WF2DMAP_OBJWkConstGet(objs, req->playid);
  if (!wk || req->cmd >= WF2DMAP_OBJST_NUM || req->way >= WF2DMAP_WAY_NUM) return FALSE;
  // The granted command may differ from the requested one, as when a blocked walk becomes a wall
  // walk.
  const s32 cmd = sWF2DMAP_JUDGEFuncs[req->cmd](map, objs, wk, req);
  if (cmd < 0) return FALSE;
  // Judging changes no object. Pass each granted action to WF2DMAP_OBJSysCmdSet before judging the
  // next request, or two objects can be granted the same free cell. On refusal act is left
  // untouched.
  act->pos = WF2DMAP_OBJWkMatrixGet(wk);
  act->cmd = (u16)cmd;
  act->way = req->way;
  act->playid = req->playid;
  return TRUE;
}

// ---- request queue

WF2DMAP_REQCMDQSys *WF2DMAP_REQCMDQSysInit(s32 count, HeapID heap) {
  if (count < 0) count = 0;
  WF2DMAP_REQCMDQSys *q = (WF2DMAP_REQCMDQSys *)QJL_HeapAlloc(heap, sizeof(WF2DMAP_REQCMDQSys), TRUE);
  // One slot always stays empty, so that equal indices mean an empty queue and not a full one: a
  // count of 4 makes 5 slots.
  q->count = count + 1;
  q->slots = (u32 *)QJL_HeapAlloc(heap, (u32)q->count * sizeof(u32), TRUE);
  return q;
}

void WF2DMAP_REQCMDQSysExit(WF2DMAP_REQCMDQSys *q) {
  QJL_HeapFree(q->slots);
  QJL_HeapFree(q);
}

void WF2DMAP_REQCMDQSysCmdPush(WF2DMAP_REQCMDQSys *q, const WF2DMAP_ReqCmd *req) {
  // A full queue loses its oldest request to make room. With 3 slots, write 2 and read 0, (2 + 1)
  // % 3 equals read, so the pop moves read to 1.
  if ((q->write + 1) % q->count == q->read) {
    WF2DMAP_ReqCmd dropped;
    WF2DMAP_REQCMDQSysCmdPop(q, &dropped);
  }
  // A queue of no requests keeps none.
  if ((q->write + 1) % q->count == q->read) return;
  // A request is carried as one 32-bit word, so WF2DMAP_ReqCmd must stay 4 bytes long.
  MI_CpuCopy8(req, &q->slots[q->write], sizeof(u32));
  q->write = (u16)((q->write + 1) % q->count);
}

// Requests come out in the order they went in. On an empty queue out keeps its old content.
BOOL WF2DMAP_REQCMDQSysCmdPop(WF2DMAP_REQCMDQSys *q, WF2DMAP_ReqCmd *out) {
  if (q->write == q->read) return FALSE;
  MI_CpuCopy8(&q->slots[q->read], out, sizeof(u32));
  // Read moves on after the copy and wraps at the slot count, just as write does.
  q->read = (u16)((q->read + 1) % q->count);
  return TRUE;
}

}  // namespace QZ_NS
