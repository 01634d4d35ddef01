// The 2 x 2 window of resident blocks around the tracked position: when
// the target crosses the middle of a block the window shifts, the two
// blocks that leave are given back and the two that enter load in the
// background, one after the other, at most two such tasks queued; a turn
// back cancels the task it undoes. Each frame the resident blocks draw.
#include "e/map_load.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gfd/gfd_vram.h"

#include "e/area_data.h"
#include "e/field_3d_render_obj.h"
#include "e/field_map.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/map_matrix.h"
#include "e/map_prop.h"
#include "e/port_speed.h"
#include "e/qjx_3d_render.h"
#include "e/rom_table.h"
#include "e/services.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

// Every block model is drawn with this turn and scale, both from the ROM.
QZ_MACHDATA static MTX_Mtx33 sBlockRotation;
VAZ_ROM_TABLE("map_load_manager_sBlockRotation", sBlockRotation, "s32")
QZ_MACHDATA static VEC_Vec sBlockScale;
VAZ_ROM_TABLE("map_load_manager_sBlockScale", sBlockScale, "s32")

namespace {

// Lengths in the fixed-point units of the target's position. A block is 0x200000 / 0x10000 = 32
// tiles wide, and its middle lies 16 tiles in, where MapLoadManager_WindowBlock splits it.
enum : s32 { TILE = 0x10000, HALF_TILE = 0x8000, BLOCK = 0x200000, HALF_BLOCK_UNITS = 0x100000 };

// A shift of the window: the slots it gives back, the records it moves to
// the far side, and the two blocks (as offsets from the tracked block)
// that enter with their slots.
struct Shift {
  u8 direction, quadrant;
  u8 released[2];
  // Slots count 0 and 1 along the upper row, 2 and 3 along the lower. Records that stay go from
  // "from" to "to"; "to" names the released slots, and the leaving records take over the places in
  // "from".
  u8 from[2], to[2];
  s8 dx[2], dz[2];
  u8 slot[2];
};

// Two quadrants per direction are enough, since a middle can be crossed eastward only from the
// left half, and so on. With the target in quadrant 0 of block (5, 5), the window holds columns 4
// and 5; moving east, (6, 5) enters in slot 3 and (6, 4) in slot 1. The block straight ahead comes
// first in each row, the diagonal one second.
constexpr Shift kShifts[] = {
    {MAP_MOVE_EAST, 0, {0, 2}, {1, 3}, {0, 2}, {1, 1}, {0, -1}, {3, 1}},
    {MAP_MOVE_EAST, 2, {0, 2}, {1, 3}, {0, 2}, {1, 1}, {0, 1}, {1, 3}},
    {MAP_MOVE_SOUTH, 0, {0, 1}, {2, 3}, {0, 1}, {0, -1}, {1, 1}, {3, 2}},
    {MAP_MOVE_SOUTH, 1, {0, 1}, {2, 3}, {0, 1}, {0, 1}, {1, 1}, {2, 3}},
    {MAP_MOVE_WEST, 1, {1, 3}, {0, 2}, {1, 3}, {-1, -1}, {0, -1}, {2, 0}},
    {MAP_MOVE_WEST, 3, {1, 3}, {0, 2}, {1, 3}, {-1, -1}, {0, 1}, {0, 2}},
    {MAP_MOVE_NORTH, 2, {2, 3}, {0, 1}, {2, 3}, {0, -1}, {-1, -1}, {1, 0}},
    {MAP_MOVE_NORTH, 3, {2, 3}, {0, 1}, {2, 3}, {0, 1}, {-1, -1}, {0, 1}},
};

// Relies on directions numbered 1 to 4 with opposites two apart: 1 gives 3, and 4 gives 5 % 4 + 1
// = 2.
u8 Opposite(u8 direction) { return (u8)((direction + 1) % 4 + 1); }

// Tested on column and row, before they become one index: column -1 of row 3 would otherwise pass
// for the last cell of row 2.
bool Inside(const MapLoadManager *m, s32 column, s32 row) {
  return column >= 0 && row >= 0 && column < (s32)m->matrixWidth && row < (s32)m->matrixHeight;
}

// Leaves the running flags as they are; RunLoad and MapLoadManager_End clear them after the call.
void StopSubTasks(MapLoadTask *t) {
  if (t->modelRunning && t->modelTask) ov01_021F6614(t->modelTask);
  if (t->heightRunning && t->heightTask) ov01_021FB354(t->heightTask);
}

// Empties a record for reuse without freeing it. A blockIndex of -1 marks it empty, which keeps
// MapLoadManager_RenderLoadedMaps away from it, and the mark in releasedSlots tells RunLoad to
// drop a load still meant for that slot.
void Release(MapLoadManager *m, u32 slot) {
  LoadedMap *map = m->loadedMaps[slot];
  map->modelReady = 0;
  ov01_021FB2F4(map->heightPlates);
  MapPropManager_Reset(map->propManager);
  map->blockIndex = -1;
  for (u16 &a : map->attributes) a = 0xFFFF;
  map->soundPlateWord = 0;
  std::memset(map->soundPlates, 0, MAP_SOUND_PLATE_BYTES - sizeof map->soundPlateWord);
  m->releasedSlots[slot] = 1;
  // The render object is handed over while its animation pointers are still set; they are cleared
  // afterwards.
  if (m->mapTexAnimation && ov01_02204698(m->mapTexAnimation)) ov01_02204688(m->mapTexAnimation, &map->renderObj);
  map->renderObj.anmMat = map->renderObj.anmJnt = map->renderObj.anmVis = nullptr;
}

// The two tasks form a ring: nextTask is where requests enter, runningTask where RunLoad works. A
// block of -1 is queued like any other, so both steps still run.
void Queue(MapLoadManager *m, u8 direction, const s32 blocks[2], const u8 slots[2]) {
  MapLoadTask *t = &m->tasks[m->nextTask];
  if (t->inUse) {
    QJX_AssertFail();
    return;
  }
  std::memset(t, 0, sizeof *t);
  t->inUse = 1, t->direction = direction;
  for (u32 i = 0; i < 2; i++) {
    t->blockIndex[i] = blocks[i], t->slot[i] = slots[i];
    // The record is kept beside the slot number because a later shift can move that record to
    // another slot.
    t->maps[i] = m->loadedMaps[slots[i]];
    t->maps[i]->blockIndex = blocks[i];
  }
  // Set only when the queue was empty; otherwise the running task would lose its place between
  // start and wait.
  if (m->numQueuedTasks == 0) m->state = MAP_LOAD_START;
  m->numQueuedTasks++;
  m->nextTask ^= 1;
}

// A task in the opposite direction is stopped and marked done, so that RunLoad retires it. Without
// such a task the request goes straight to Queue.
void Request(MapLoadManager *m, u8 direction, const s32 blocks[2], const u8 slots[2]) {
  if (m->pendingRequest.pending) QJX_AssertFail();
  for (MapLoadTask &t : m->tasks) {
    if (!t.inUse || t.direction != Opposite(direction)) continue;
    StopSubTasks(&t);
    t.done = 1;
    // With one task queued the ring's other place is free and the new task follows the cancelled
    // one. With two, the request waits in pendingRequest until Retire frees a place.
    if (m->numQueuedTasks < 2) break;
    MapLoadRequest &p = m->pendingRequest;
    p.pending = 1, p.direction = direction;
    for (u32 i = 0; i < 2; i++) {
      p.blockIndex[i] = blocks[i], p.slot[i] = slots[i];
      p.maps[i] = m->loadedMaps[slots[i]];
      p.maps[i]->blockIndex = blocks[i];
    }
    return;
  }
  if (m->numQueuedTasks >= 2) {
    QJX_AssertFail();
    return;
  }
  Queue(m, direction, blocks, slots);
}

// Turns the four records round in the window: two are emptied and reused for the entering blocks,
// two change slot. currentBlock is still the block the target stands in.
void ShiftWindow(MapLoadManager *m, u8 direction) {
  const Shift *shift = nullptr;
  for (const Shift &s : kShifts)
    if (s.direction == direction && s.quadrant == m->quadrant) shift = &s;
  if (!shift) {
    QJX_AssertFail();
    return;
  }
  // The leaving pointers are saved before the move, which overwrites their slots; without them the
  // two records would be lost.
  LoadedMap *leaving[2];
  for (u32 i = 0; i < 2; i++) {
    Release(m, shift->released[i]);
    leaving[i] = m->loadedMaps[shift->released[i]];
  }
  for (u32 i = 0; i < 2; i++) m->loadedMaps[shift->to[i]] = m->loadedMaps[shift->from[i]];
  for (u32 i = 0; i < 2; i++) m->loadedMaps[shift->from[i]] = leaving[i];
  const s32 w = (s32)m->matrixWidth, column = m->currentBlock % w, row = m->currentBlock / w;
  s32 blocks[2] = {-1, -1};
  // The second test sits inside the first because a diagonal block can't exist where the block
  // straight ahead is already off the matrix. Blocks outside stay -1.
  if (Inside(m, column + shift->dx[0], row + shift->dz[0])) {
    blocks[0] = column + shift->dx[0] + w * (row + shift->dz[0]);
    if (Inside(m, column + shift->dx[1], row + shift->dz[1])) blocks[1] = column + shift->dx[1] + w * (row + shift->dz[1]);
  }
  Request(m, direction, blocks, shift->slot);
}

// The tile the target is about to enter; the border keeps it where it is.
s32 TileAhead(const MapLoadManager *m, u8 direction) {
  // With rowTiles 64, tile 63 moving east stays 63; adding 1 would give 64, the first tile of the
  // next row.
  const s32 t = m->currentTile, row = (s32)m->rowTiles, x = t % row;
  switch (direction) {
  case MAP_MOVE_EAST: return x == row - 1 ? t : t + 1;
  case MAP_MOVE_WEST: return x == 0 ? t : t - 1;
  case MAP_MOVE_SOUTH: return t + row >= row * (s32)(m->matrixHeight * MAP_BLOCK_SIDE) ? t : t + row;
  default: return t - row < 0 ? t : t - row;
  }
}

void CheckQuadrant(MapLoadManager *m, u8 direction) {
  const s32 ahead = TileAhead(m, direction);
  const s32 row = (s32)m->rowTiles;
  const s32 block = (ahead % row) / (s32)MAP_BLOCK_SIDE + (s32)m->matrixWidth * ((ahead / row) / (s32)MAP_BLOCK_SIDE);
  // Passing from one block into the next changes the quadrant too, but not the window: the right
  // half of column 4 and the left half of column 5 both need columns 4 and 5. So the window shifts
  // only when the half changes within the same block.
  if (block != m->currentBlock || ov01_021F6328((u32)ahead, m->rowTiles) == m->quadrant) return;
  ShiftWindow(m, direction);
  // Indexed by direction: east adds 1 to the quadrant, south 2, west and north take them away.
  // ownSlot is 3 minus the quadrant, hence the subtraction: going east from quadrant 0, 3 becomes
  // 2. The quadrant itself follows in MapLoadManager_SettlePosition.
  static constexpr s8 kQuadrantChange[5] = {0, 1, 2, -1, -2};
  m->ownSlot = (u8)(m->ownSlot - kQuadrantChange[direction]);
}

// False when the tick must end (a link was told of the misstep).
bool Aligned(FX_fx32 coordinate) {
  // Tile centres and tile edges both pass: 0x18000 does, 0x18800 doesn't.
  if (coordinate % HALF_TILE == 0) return true;
  if (sub_02039AD8(1)) return false;
  QJX_AssertFail();
  return true;
}

// One look at the target; false ends the tick.
bool Track(MapLoadManager *m) {
  const VEC_Vec *t = m->target;
  VEC_Vec &last = m->lastPosition;
  if (m->moving) {
    if (*m->lowCoord > *m->highCoord) QJX_AssertFail();
    // Widened to 64 bits so that the difference of two far-apart coordinates can't overflow.
    if ((s64)*m->highCoord - *m->lowCoord < TILE) return true;
    MapLoadManager_SettlePosition(m, t->x / TILE, t->z / TILE);
    // Taken over only now: during the step lastPosition has to keep the starting point that the
    // distance is measured from.
    last = *t;
    m->moving = 0, m->highCoord = m->lowCoord = nullptr;
    return Aligned(last.z);
  }
  const bool dx = t->x != last.x, dz = t->z != last.z;
  if (dx && dz) {
    QJX_AssertFail();
    return true;
  }
  if (!dx && !dz) return true;
  const FX_fx32 *mine = dx ? &last.x : &last.z, *theirs = dx ? &t->x : &t->z;
  const bool back = *theirs < *mine;
  m->moving = 1;
  // One pointer goes to the saved start, the other into the live target, so the distance grows by
  // itself as the target moves. The lower coordinate is always behind lowCoord, whichever way the
  // step goes.
  m->highCoord = back ? mine : theirs;
  m->lowCoord = back ? theirs : mine;
  m->moveDirection = dx ? (back ? MAP_MOVE_WEST : MAP_MOVE_EAST) : (back ? MAP_MOVE_NORTH : MAP_MOVE_SOUTH);
  if (!Aligned(*mine)) return false;
  CheckQuadrant(m, m->moveDirection);
  return true;
}

// Frees the running task's place and passes the turn to the other one. An empty queue sets both
// ring indices back to 0, so they agree when the next request comes.
void Retire(MapLoadManager *m, MapLoadTask *t) {
  t->inUse = 0;
  std::memset(m->releasedSlots, 0, sizeof m->releasedSlots);
  m->numQueuedTasks--;
  m->runningTask ^= 1;
  if (m->numQueuedTasks) {
    m->state = MAP_LOAD_START;
  } else {
    m->runningTask = m->nextTask = 0;
    m->state = MAP_LOAD_IDLE;
  }
  MapLoadRequest &p = m->pendingRequest;
  if (!p.pending) return;
  p.pending = 0;
  // Repeats the released slots of kShifts by direction. The clear above wiped the marks made by
  // the waiting request's own shift; without them a cancelled task still queued could start
  // loading into a slot given up since.
  static constexpr u8 kReleased[5][2] = {{0, 0}, {0, 2}, {0, 1}, {1, 3}, {2, 3}};
  for (u8 slot : kReleased[p.direction]) m->releasedSlots[slot] = 1;
  if (m->numQueuedTasks > 1) QJX_AssertFail();
  Queue(m, p.direction, p.blockIndex, p.slot);
}

// A slot's record with its heights, props and attribute copy.
void FreeRecord(LoadedMap **slot) {
  LoadedMap *map = *slot;
  if (!map) return;
  map->modelReady = 0;
  ov01_021FB2E8(map->heightPlates);
  MapPropManager_Free(map->propManager);
  if (map->attributeCopy) Heap_Free(map->attributeCopy);
  Heap_Free(map);
  *slot = nullptr;
}

void LightIfLit(MapLoadManager *m, LoadedMap *map) {
  if (map->modelReady && m->areaDataManager && ov01_021FBA00(m->areaDataManager)) ov01_021EA3B0(map->renderObj.resMdl);
}

// Moves the running task on by one state a tick. step counts the loads begun, so a task goes
// through start and wait twice, once for each block.
void RunLoad(MapLoadManager *m) {
  MapLoadTask *t = &m->tasks[m->runningTask];
  switch (m->state) {
  case MAP_LOAD_START: {
    const u8 slot = t->slot[t->step];
    // The slot may have been given back before its load began; then no loader starts and the wait
    // ends at once.
    if (!m->releasedSlots[slot] && m->loaders.block)
      m->loaders.block(t->step, m->areaDataManager, m->mapMatrix, m->matrixWidth, m->matrixHeight, m, t);
    t->step++;
    m->state = MAP_LOAD_WAIT;
    break;
  }
  case MAP_LOAD_WAIT: {
    // step has already moved on, so the block being waited for is the one before it.
    const u8 slot = t->slot[t->step - 1];
    if (m->releasedSlots[slot]) {
      StopSubTasks(t);
      t->modelRunning = t->heightRunning = 0;
      m->releasedSlots[slot] = 0;
    }
    // Both the model and the heights must be in before the second block starts or the task counts
    // as done.
    if (t->step <= 2 && !t->modelRunning && !t->heightRunning) {
      if (t->step == 2) t->done = 1;
      else m->state = MAP_LOAD_START;
      LightIfLit(m, t->maps[t->step - 1]);
    }
    break;
  }
  case MAP_LOAD_ENDING:
    if (!t->modelRunning && !t->heightRunning) m->numQueuedTasks = 0;
    break;
  default: break;
  }
  // Runs after the switch, so a task that finished or was cancelled leaves the queue in this same
  // tick.
  if (m->numQueuedTasks == 0) {
    m->runningTask = m->nextTask = 0;
    m->state = MAP_LOAD_IDLE;
  } else if (t->done) {
    Retire(m, t);
  }
}

} // namespace

// Width and height are copied from the matrix here, so it must be loaded beforehand. An unknown
// load mode leaves the loaders null, which is why they are tested before each call.
MapLoadManager *MapLoadManager_New(MapMatrix *matrix, AreaDataManager *area, Field3dRenderObjManager *renderObjects,
                                   MapPropAnimationManager *animations, AreaMapTexAnimation *set, u32 loadMode,
                                   SaveData *save) {
  auto *m = static_cast<MapLoadManager *>(Heap_Alloc(HEAP_FIELD_MAP, sizeof(MapLoadManager)));
  std::memset(m, 0, sizeof *m);
  if (const MapLoaders *loaders = MapLoadManager_LoadersOf(loadMode)) m->loaders = *loaders;
  else QJX_AssertFail();
  m->loadMode = loadMode;
  m->loadedMapBuffers = ov01_021FAC44(loadMode != 1);
  m->areaDataManager = area, m->renderObjManager = renderObjects, m->propAnimations = animations;
  m->mapTexAnimation = set, m->mapMatrix = matrix, m->saveData = save;
  m->matrixWidth = MapMatrix_GetWidth(matrix), m->matrixHeight = MapMatrix_GetHeight(matrix);
  m->rowTiles = m->matrixWidth * MAP_BLOCK_SIDE;
  m->trackingEnabled = 1;
  m->state = MAP_LOAD_IDLE;
  m->archive = VARC_New(MAP_LAND_ARCHIVE, HEAP_FIELD_MAP);
  return m;
}

// Example: tile (50, 10) lies in block (1, 0), right half and upper half, quadrant 1. Slot 0 is
// then block (1, -1), outside, so -1; slot 3 is block (2, 0), index 2 if the matrix is that wide.
s32 MapLoadManager_WindowBlock(const MapLoadManager *m, s32 x, s32 z, u32 slot) {
  const s32 column = x / (s32)MAP_BLOCK_SIDE, row = z / (s32)MAP_BLOCK_SIDE;
  const u32 quadrant = 2 * (z % (s32)MAP_BLOCK_SIDE >= 16) + (x % (s32)MAP_BLOCK_SIDE >= 16);
  const s32 c = column - (quadrant & 1 ? 0 : 1) + (s32)(slot & 1), r = row - (quadrant & 2 ? 0 : 1) + (s32)(slot >> 1);
  return Inside(m, c, r) ? c + (s32)m->matrixWidth * r : -1;
}

// Takes tiles, not fixed-point units. The tracked block sits diagonally opposite its quadrant: in
// quadrant 0, the upper left, it is slot 3, the lower right.
void MapLoadManager_SettlePosition(MapLoadManager *m, s32 x, s32 z) {
  m->currentTile = x + z * (s32)m->rowTiles;
  m->quadrant = (u8)ov01_021F6328((u32)m->currentTile, m->rowTiles);
  m->ownSlot = (u8)(3 - m->quadrant);
  m->currentBlock = x / (s32)MAP_BLOCK_SIDE + (s32)m->matrixWidth * (z / (s32)MAP_BLOCK_SIDE);
}

void MapLoadManager_InitialLoad(MapLoadManager *m, s32 x, s32 z) {
  if (m->loaders.initial) m->loaders.initial(m, x, z, m->rowTiles);
  MapLoadManager_SettlePosition(m, x, z);
}

// Keeps the pointer, so the vector must stay alive until MapLoadManager_ForgetTrackedTarget or the
// end of tracking. Copying the position as well makes the first look see no movement.
void MapLoadManager_TrackTarget(const VEC_Vec *target, MapLoadManager *m) {
  m->lastPosition = *target;
  m->target = target;
}

void MapLoadManager_ForgetTrackedTarget(void *manager) {
  if (manager) static_cast<MapLoadManager *>(manager)->target = nullptr;
}

// The field map's last teardown frames still tick after the manager is
// gone.
void MapLoadManager_Tick(MapLoadManager *m) {
  if (!m) return;
  const int looks = PortSpeed4_TrackLooks();
  // When the target has moved a whole tile since the last frame, one look starts the step and the
  // next can settle it. A false result also skips RunLoad for this tick.
  for (int i = 0; i < looks && m->trackingEnabled && m->target; i++)
    if (!Track(m)) return;
  RunLoad(m);
}

// blockIndex must not be -1 here, as column and row are divided out of it;
// MapLoadManager_RenderLoadedMaps filters those.
void MapLoadManager_RenderLoadedMap(u32 slot, MapLoadManager *m, ModelAttributes *attributes) {
  LoadedMap *map = m->loadedMaps[slot];
  const s32 w = (s32)m->matrixWidth, column = map->blockIndex % w, row = map->blockIndex / w;
  // The origin is the block's middle: column 2 gives 0x100000 + 2 * 0x200000 = 0x500000. The
  // altitude counts in half tiles.
  const VEC_Vec origin = {HALF_BLOCK_UNITS + column * BLOCK,
                          MapMatrix_GetMapAltitude(m->mapMatrix, 0, column, row, w) * HALF_TILE,
                          HALF_BLOCK_UNITS + row * BLOCK};
  if (!map->modelReady) return;
  QJX3dRender_DrawModel(&map->renderObj, &origin, &sBlockRotation, &sBlockScale);
  MapPropManager_Render(&origin, m->areaDataManager, m->areaDataManager && ov01_021FBA00(m->areaDataManager),
                        attributes, map->propManager);
}

void MapLoadManager_RenderLoadedMaps(MapLoadManager *m, ModelAttributes *attributes) {
  for (u32 slot = 0; slot < MAP_BLOCKS_RESIDENT; slot++)
    if (m->loadedMaps[slot] && m->loadedMaps[slot]->blockIndex != -1) MapLoadManager_RenderLoadedMap(slot, m, attributes);
}

// Loads are stopped before the records go, because the tasks hold pointers to them. Tasks still
// counted are dropped by the next tick in MAP_LOAD_ENDING, so keep ticking until
// MapLoadManager_HasEnded.
void MapLoadManager_End(MapLoadManager *m) {
  sub_0201A430();
  QVS_GfdResetLnkTexVramState();
  QVS_GfdResetLnkPlttVramState();
  for (MapLoadTask &t : m->tasks) {
    StopSubTasks(&t);
    t.modelRunning = t.heightRunning = 0;
  }
  for (LoadedMap *&map : m->loadedMaps) FreeRecord(&map);
  m->state = MAP_LOAD_ENDING;
  m->ended = 1;
  m->trackingEnabled = 0;
}

BOOL MapLoadManager_HasEnded(MapLoadManager *m) { return m->ended == 1 && m->numQueuedTasks == 0; }

// Comes last, after MapLoadManager_End has freed the records and MapLoadManager_HasEnded is true;
// m is gone afterwards.
void MapLoadManager_FreeVARCAndLoadedMapBuffers(MapLoadManager *m) {
  VARC_Delete(m->archive);
  ov01_021FACB4(m->loadedMapBuffers);
  Heap_Free(m);
}

} // namespace QZ_NS
