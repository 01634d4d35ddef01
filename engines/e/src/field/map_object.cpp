// Map objects: the manager's slots, creation from object events (handing an
// object over across a map seam instead of making it twice), removal, the
// frame task, lookups, placement and the save's 80-byte records.
#include "e/movement_behavior.h"
#include "e/map_object.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "base/machine_mem.h"

#include "e/heap.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/port_speed.h"
#include "e/rom_table.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/voskel.h"

namespace QZ_NS {

// The tile step of each direction.
QZ_MACHDATA s32 sMapObjectDeltaX[4];
VAZ_ROM_TABLE("map_object_sMapObjectDeltaX", sMapObjectDeltaX, "s32")
QZ_MACHDATA s32 sMapObjectDeltaZ[4];
VAZ_ROM_TABLE("map_object_sMapObjectDeltaZ", sMapObjectDeltaZ, "s32")

namespace {
constexpr u16 PLACEHOLDER_SCRIPT = 0xFFFF;
constexpr u32 SPRITE_VARIABLE_FIRST = 101, SPRITE_VARIABLE_LAST = 117;
constexpr u32 MOVEMENT_LATE_A = 48, MOVEMENT_LATE_B = 50;
constexpr u32 MOVEMENT_REFRESH_FIRST = 51, MOVEMENT_REFRESH_LAST = 54;
constexpr u32 SPRITE_COMPANION = 975, SPRITE_COMPANION_PLAIN = 974, SPECIES_COMPANION_FORMS = 492;
constexpr u32 RESTORE_CLEARED = MAP_OBJ_END_MOVEMENT | MAP_OBJ_PAUSED | MAP_OBJ_ANIM_PAUSED | MAP_OBJ_DRAWN |
                                MAP_OBJ_JUMP_START | MAP_OBJ_LANDED | MAP_OBJ_PASSABLE | MAP_OBJ_NOT_TALKABLE |
                                MAP_OBJ_DRAW_SUSPENDED | MAP_OBJ_DRAW_PENDING | MAP_OBJ_IGNORE_HEIGHTS;
constexpr u32 EFFECT_BITS = MAP_OBJ_SHADOW | MAP_OBJ_SHADOW_HIDDEN | MAP_OBJ_REFLECTION | MAP_OBJ_RIPPLE;

void DoNothing(MapObject *) {}
const MapObjectDrawFuncs kNoDraw = {DoNothing, DoNothing, DoNothing, DoNothing, DoNothing};

FX_fx32 TileCentre(s32 tile) { return (FX_fx32)(((u32)tile << 16) + 0x8000); }
FX_fx32 HeightPosition(s32 height) { return (FX_fx32)((u32)height << 15); }

// A movement outside the table, or its empty entry, stands still.
u32 SoundMovement(u32 movement) {
  if (movement < MOVEMENT_TYPE_COUNT && movement != MOVEMENT_TYPE_EMPTY) return movement;
  std::fprintf(stderr, "qzport: vaz: map object movement %u is not a movement type; it stands\n", movement);
  return 0;
}
s32 SoundFacing(s32 facing, bool quiet = false) {
  if (facing >= 0 && facing <= 3) return facing;
  if (!quiet) std::fprintf(stderr, "qzport: vaz: map object facing %d is not a direction; it faces north\n", facing);
  return 0;
}

void InstallMovementFuncs(MapObject *o) {
  const MovementBehavior *b = MovementBehavior_Get(o->movement);
  o->movementInit = b && b->init ? b->init : DoNothing;
  o->movementStep_ = b && b->step ? b->step : DoNothing;
  o->movementDelete = b && b->remove ? b->remove : DoNothing;
}

void ClearHeldMovement(MapObject *o) {
  o->flags &= ~(MAP_OBJ_HELD_MOVEMENT | MAP_OBJ_HELD_DONE);
  o->movementCommand = MAP_OBJECT_NO_COMMAND;
  o->movementStep = 0;
}

// A sprite without a graphics record has nothing to draw.
void InstallDrawFuncs(MapObject *o) {
  (void)ObjectEvent_GetGraphicsInfo(o->spriteId);
  o->draw = kNoDraw;
}

void InitDrawing(MapObject *o) {
  if (!MapObjectManager_IsDrawingEnabled(o->manager)) return;
  if (o->flags & MAP_OBJ_HEIGHT_PENDING) MapObject_UpdateHeight(o);
  o->animCode = 0;
  o->flags &= ~MAP_OBJ_DRAW_PENDING;
  if (o->flags & MAP_OBJ_DRAWN) return;
  InstallDrawFuncs(o);
  o->draw.init(o);
  o->flags |= MAP_OBJ_DRAWN;
}

void Task(SysTask *, void *data) {
  MapObject *o = static_cast<MapObject *>(data);
  MapObject_Update(o);
  if (!(o->flags & MAP_OBJ_ACTIVE) || !MapObjectManager_IsDrawingEnabled(o->manager)) return;
  if (o->manager->flags & MAP_OBJ_MGR_DRAW_FROZEN || !(o->flags & MAP_OBJ_DRAWN)) return;
  if (MapObject_CheckMovementPaused(o) && !(o->flags & MAP_OBJ_HELD_MOVEMENT)) return;
  o->draw.update(o);
}

// An object whose task could not be made neither moves nor draws.
void CreateTask(MapObject *o) {
  u32 priority = (u32)o->manager->priority;
  if (o->movement == MOVEMENT_LATE_A || o->movement == MOVEMENT_LATE_B) priority += 2;
  o->task = SysTask_CreateOnMainQueue(Task, o, priority);
  if (!o->task) QJX_AssertFail();
}

MapObject *FirstActive(MapObjectManager *m, bool (*match)(const MapObject &, u32, u32), u32 a, u32 b) {
  for (s32 i = 0; i < m->capacity; i++) {
    MapObject &o = m->objects[i];
    if ((o.flags & MAP_OBJ_ACTIVE) && match(o, a, b)) return &o;
  }
  return nullptr;
}

u32 ResolveSprite(FieldSystem *fs, u32 sprite) {
  if (sprite < SPRITE_VARIABLE_FIRST || sprite > SPRITE_VARIABLE_LAST) return sprite;
  return FieldSystem_VarGetObjectEventGraphicsId(fs, (u16)(sprite - SPRITE_VARIABLE_FIRST));
}

void InitFromObjectEvent(MapObject *o, MapObjectManager *m, const ObjectEvent &e) {
  o->id = e.id;
  o->spriteId = ResolveSprite(m->fieldSystem, e.sprite);
  o->movement = SoundMovement(e.movement);
  o->type = e.type;
  o->eventFlag = e.flag;
  o->scriptId = e.script;
  o->initialFacing = SoundFacing((s16)e.direction);
  for (u32 i = 0; i < 3; i++) o->params[i] = e.params[i];
  o->xRange = (s16)e.xRange;
  o->zRange = (s16)e.yRange;
  o->initialX = o->prevX = o->x = e.x;
  o->initialZ = o->prevZ = o->z = e.z;
  o->initialY = o->prevY = o->y = MapObject_HeightFromPosition(e.y);
  o->position = {TileCentre(e.x), e.y, TileCentre(e.z)};
}

void InitCommon(MapObject *o, MapObjectManager *m) {
  o->flags |= MAP_OBJ_ACTIVE | MAP_OBJ_BEHAVIOR_UNKNOWN | MAP_OBJ_HEIGHT_PENDING;
  if (o->scriptId == PLACEHOLDER_SCRIPT) o->flags |= MAP_OBJ_LINKED;
  o->manager = m;
  MapObject_SetFacingDirectionDirect(o, o->initialFacing);
  MapObject_SetNextFacingDirection(o, o->initialFacing);
  ClearHeldMovement(o);
}

void StartMovement(MapObject *o) {
  InstallMovementFuncs(o);
  MapObject_CallMovementAndTypeInit(o);
}

bool HasIdAndMap(const MapObject &o, u32 id, u32 map) { return o.id == id && o.mapId == map; }
bool IsLinkedFrom(const MapObject &o, u32 id, u32 home) {
  return (o.flags & MAP_OBJ_LINKED) && o.id == id && o.eventFlag == home;
}

// 0 no hit; 1 a placeholder links it; 2 the object belongs here.
u32 MatchObjectEvents(const MapObject &o, u32 newMap, u32 count, const ObjectEvent *events) {
  const bool linked = o.flags & MAP_OBJ_LINKED;
  for (u32 i = 0; i < count; i++) {
    const ObjectEvent &e = events[i];
    if (e.id != o.id) continue;
    if (e.script == PLACEHOLDER_SCRIPT) {
      if (linked && o.eventFlag == e.flag) return 1;
      if (!linked && o.mapId == e.flag) return 2;
    } else if (linked && o.eventFlag == newMap) {
      return 2;
    }
  }
  return 0;
}

void SaveOne(FieldSystem *fs, const MapObject &o, SavedMapObject &r) {
  r = {};
  r.flags = o.flags;
  r.flags2 = o.flags2;
  r.id = (u8)o.id;
  r.movement = (u8)o.movement;
  r.xRange = (s8)o.xRange;
  r.zRange = (s8)o.zRange;
  r.initialFacing = (s8)o.initialFacing;
  r.facing = (s8)o.facing;
  r.nextFacing = (s8)o.nextFacing;
  r.mapId = (u16)o.mapId;
  r.spriteId = (u16)o.spriteId;
  r.type = (u16)o.type;
  r.eventFlag = (u16)o.eventFlag;
  r.scriptId = (u16)o.scriptId;
  for (u32 i = 0; i < 3; i++) r.params[i] = (s16)o.params[i];
  r.initialX = (s16)o.initialX, r.initialY = (s16)o.initialY, r.initialZ = (s16)o.initialZ;
  r.x = (s16)o.x, r.y = (s16)o.y, r.z = (s16)o.z;
  VEC_Vec centre = {TileCentre(o.x), o.position.y, TileCentre(o.z)};
  const BOOL found = !(o.flags & MAP_OBJ_IGNORE_HEIGHTS) &&
                     FieldSystem_GetHeightAtForObject(fs, &centre, (o.flags & MAP_OBJ_SECOND_HEIGHTS) != 0);
  r.positionY = found ? centre.y : o.position.y;
  std::memcpy(r.behaviorData, o.behaviorData, sizeof r.behaviorData);
  std::memcpy(r.typeData, o.typeData, sizeof r.typeData);
}

void RestoreOne(MapObject *o, MapObjectManager *m, const SavedMapObject &r) {
  o->flags = r.flags;
  o->flags2 = r.flags2;
  o->id = r.id;
  o->movement = SoundMovement(r.movement);
  o->xRange = r.xRange;
  o->zRange = r.zRange;
  o->initialFacing = SoundFacing(r.initialFacing);
  MapObject_SetFacingDirectionDirect(o, SoundFacing(r.facing, r.facing == r.initialFacing));
  MapObject_SetNextFacingDirection(o, SoundFacing(r.nextFacing, r.nextFacing == r.facing));
  o->prevFacing = o->prevNextFacing = 0;
  o->mapId = r.mapId;
  o->spriteId = r.spriteId;
  o->type = r.type;
  o->eventFlag = r.eventFlag;
  o->scriptId = r.scriptId;
  for (u32 i = 0; i < 3; i++) o->params[i] = r.params[i];
  o->initialX = r.initialX, o->initialY = r.initialY, o->initialZ = r.initialZ;
  o->x = r.x, o->y = r.y, o->z = r.z;
  o->position = {0, r.positionY, 0};
  std::memcpy(o->behaviorData, r.behaviorData, sizeof o->behaviorData);
  std::memcpy(o->typeData, r.typeData, sizeof o->typeData);
  // Finish: a placed object with its effects to be made again.
  o->flags |= MAP_OBJ_ACTIVE | MAP_OBJ_START_MOVEMENT;
  o->flags &= ~RESTORE_CLEARED;
  o->flags &= ~EFFECT_BITS;
  o->position.x = TileCentre(o->x);
  o->position.z = TileCentre(o->z);
  o->prevX = o->x, o->prevY = o->y, o->prevZ = o->z;
  o->manager = m;
  InstallMovementFuncs(o);
  ClearHeldMovement(o);
  InitDrawing(o);
  CreateTask(o);
  const MovementBehavior *b = MovementBehavior_Get(o->movement);
  if (b && b->restore) b->restore(o);
  m->activeCount++;
}
} // namespace

// A direction outside 0-3 is never passed; masked, it reads inside the table.
s32 GetDeltaXByFacingDirection(s32 direction) { return sMapObjectDeltaX[direction & 3]; }
s32 GetDeltaYByFacingDirection(s32 direction) { return sMapObjectDeltaZ[direction & 3]; }

s32 MapObject_TileFromPosition(FX_fx32 position) { return (position >> 4) / 4096; }
s32 MapObject_HeightFromPosition(FX_fx32 position) { return (position >> 3) / 4096; }

MapObjectManager *MapObjectManager_Init(FieldSystem *fs, s32 capacity, s32 priority) {
  auto *m = static_cast<MapObjectManager *>(Heap_Alloc(HEAP_FIELD, sizeof(MapObjectManager)));
  if (!m) {
    QJX_AssertFail();
    return nullptr;
  }
  std::memset(m, 0, sizeof *m);
  m->objects = static_cast<MapObject *>(Heap_Alloc(HEAP_FIELD, sizeof(MapObject) * (u32)capacity));
  if (!m->objects) QJX_AssertFail();
  else std::memset(m->objects, 0, sizeof(MapObject) * (u32)capacity);
  m->fieldSystem = fs;
  m->capacity = m->objects ? capacity : 0;
  m->priority = priority;
  return m;
}

void MapObjectManager_Delete(MapObjectManager *m) {
  Heap_Free(m->objects);
  Heap_Free(m);
}

void MapObjectManager_RemoveAllActiveObjects(MapObjectManager *m) {
  for (s32 i = 0; i < m->capacity; i++)
    if (m->objects[i].flags & MAP_OBJ_ACTIVE) MapObject_Remove(&m->objects[i]);
}

void MapObjectManager_RemoveObjectsNotInEvents(MapObjectManager *m, u32, u32 mapId, u32 count,
                                               const ObjectEvent *events) {
  for (s32 i = 0; i < m->capacity; i++) {
    MapObject &o = m->objects[i];
    if (!(o.flags & MAP_OBJ_ACTIVE) || MatchObjectEvents(o, mapId, count, events)) continue;
    if (o.mapId != mapId && !(o.flags & MAP_OBJ_KEEP)) MapObject_Remove(&o);
  }
}

void MapObjectManager_FreezeAll(MapObjectManager *m) { m->flags |= MAP_OBJ_MGR_MOVEMENT_FROZEN | MAP_OBJ_MGR_DRAW_FROZEN; }
void MapObjectManager_UnfreezeAll(MapObjectManager *m) {
  m->flags &= ~(MAP_OBJ_MGR_MOVEMENT_FROZEN | MAP_OBJ_MGR_DRAW_FROZEN);
}
void MapObjectManager_PauseAllMovement(MapObjectManager *m) {
  for (s32 i = 0; i < m->capacity; i++)
    if (m->objects[i].flags & MAP_OBJ_ACTIVE) m->objects[i].flags |= MAP_OBJ_PAUSED;
}
void MapObjectManager_UnpauseAllMovement(MapObjectManager *m) {
  for (s32 i = 0; i < m->capacity; i++)
    if (m->objects[i].flags & MAP_OBJ_ACTIVE) m->objects[i].flags &= ~MAP_OBJ_PAUSED;
}
void MapObjectManager_SetEndMovement(MapObjectManager *m, BOOL value) {
  if (value) m->flags &= ~MAP_OBJ_MGR_NO_STEP_EFFECTS;
  else m->flags |= MAP_OBJ_MGR_NO_STEP_EFFECTS;
}
BOOL MapObjectManager_NotEndMovement(const MapObjectManager *m) { return !(m->flags & MAP_OBJ_MGR_NO_STEP_EFFECTS); }
FieldSystem *MapObjectManager_GetFieldSystem(MapObjectManager *m) { return m->fieldSystem; }
MapObject *MapObjectManager_GetObjects(MapObjectManager *m) { return m->objects; }
s32 MapObjectManager_GetObjectCount(const MapObjectManager *m) { return m->capacity; }
s32 MapObjectManager_GetActiveCount(const MapObjectManager *m) { return m->activeCount; }
s32 MapObjectManager_GetPriority(const MapObjectManager *m) { return m->priority; }
void MapObjectManager_SetFlagsBits(MapObjectManager *m, u32 bits) { m->flags |= bits; }
void MapObjectManager_ClearFlagsBits(MapObjectManager *m, u32 bits) { m->flags &= ~bits; }
u32 MapObjectManager_GetFlagsBitsMask(const MapObjectManager *m, u32 mask) { return m->flags & mask; }
BOOL MapObjectManager_IsDrawingEnabled(const MapObjectManager *m) { return (m->flags & MAP_OBJ_MGR_DRAW_ENABLED) != 0; }

MapObject *MapObject_Create(MapObjectManager *m, s32 x, s32 z, s32 facing, u32 spriteId, u32 movement, u32 mapId) {
  return MapObject_CreateWithParams(m, x, z, facing, spriteId, movement, mapId, 0, 0, 0);
}

MapObject *MapObject_CreateWithParams(MapObjectManager *m, s32 x, s32 z, s32 facing, u32 spriteId, u32 movement,
                                      u32 mapId, s32 param0, s32 param1, s32 param2) {
  ObjectEvent e = {};
  e.sprite = (u16)spriteId;
  e.movement = (u16)movement;
  e.direction = (u16)facing;
  e.params[0] = (u16)param0, e.params[1] = (u16)param1, e.params[2] = (u16)param2;
  e.x = (u16)x;
  e.z = (u16)z;
  return MapObject_CreateFromObjectEvent(m, &e, mapId);
}

MapObject *MapObject_CreateFromObjectEvent(MapObjectManager *m, const ObjectEvent *event, u32 mapId) {
  const ObjectEvent e = *event;
  if (e.script == PLACEHOLDER_SCRIPT) {
    if (MapObject *o = FirstActive(m, HasIdAndMap, e.id, e.flag)) {
      o->flags |= MAP_OBJ_LINKED;
      o->scriptId = PLACEHOLDER_SCRIPT;
      o->eventFlag = e.flag;
      o->mapId = mapId;
      return o;
    }
  } else if (MapObject *o = FirstActive(m, IsLinkedFrom, e.id, mapId)) {
    o->flags &= ~MAP_OBJ_LINKED;
    o->mapId = mapId;
    o->scriptId = e.script;
    o->eventFlag = e.flag;
    return o;
  }
  MapObject *o = MapObjectManager_GetFirstInactiveObject(m);
  if (!o) return nullptr;
  InitFromObjectEvent(o, m, e);
  InitCommon(o, m);
  o->mapId = mapId;
  StartMovement(o);
  InitDrawing(o);
  o->flags |= MAP_OBJ_START_MOVEMENT;
  CreateTask(o);
  m->activeCount++;
  return o;
}

MapObject *MapObject_CreateFromObjectEventWithId(MapObjectManager *m, u32 id, u32 count, u32 mapId,
                                                 const ObjectEvent *events) {
  for (u32 i = 0; i < count; i++) {
    const ObjectEvent &e = events[i];
    if (e.script == PLACEHOLDER_SCRIPT || e.id != id) continue;
    if (FieldSystem_FlagCheck(m->fieldSystem, e.flag)) return nullptr;
    return MapObject_CreateFromObjectEvent(m, &e, mapId);
  }
  return nullptr;
}

void MapObject_CreateFromMultipleObjectEvents(MapObjectManager *m, u32 mapId, u32 count, const ObjectEvent *events) {
  if (count == 0) {
    QJX_AssertFail();
    return;
  }
  // Copied, as a script may change the loaded events while they are made.
  auto *copy = static_cast<ObjectEvent *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(ObjectEvent) * count));
  if (!copy) {
    QJX_AssertFail();
    return;
  }
  std::memcpy(copy, events, sizeof(ObjectEvent) * count);
  for (u32 i = 0; i < count; i++) {
    const ObjectEvent &e = copy[i];
    if (e.script != PLACEHOLDER_SCRIPT && FieldSystem_FlagCheck(m->fieldSystem, e.flag)) continue;
    if (!MapObject_CreateFromObjectEvent(m, &e, mapId)) QJX_AssertFail();
  }
  Heap_Free(copy);
}

void MapObject_Remove(MapObject *o) {
  if (MapObjectManager_IsDrawingEnabled(o->manager) && o->draw.remove) o->draw.remove(o);
  if (o->movementDelete) o->movementDelete(o);
  if (o->task) SysTask_Destroy(o->task);
  o->manager->activeCount--;
  std::memset(o, 0, sizeof *o);
}

void MapObject_Delete(MapObject *o) {
  FieldSystem_FlagSet(o->manager->fieldSystem, (u16)o->eventFlag);
  MapObject_Remove(o);
}

void FieldSystem_SyncMapObjectsToSaveEx(FieldSystem *fs, MapObjectManager *m, SavedMapObject *records, u32 count) {
  u32 n = 0;
  for (s32 i = 0; i < m->capacity && n < count; i++)
    if (m->objects[i].flags & MAP_OBJ_ACTIVE) SaveOne(fs, m->objects[i], records[n++]);
  for (; n < count; n++) records[n] = {};
}

void MapObjectManager_RestoreFromSave(MapObjectManager *m, SavedMapObject *records, u32 count) {
  for (u32 i = 0; i < count; i++) {
    if (!(records[i].flags & MAP_OBJ_ACTIVE)) continue;
    MapObject *o = MapObjectManager_GetFirstInactiveObject(m);
    if (!o) {
      QJX_AssertFail();
      return;
    }
    RestoreOne(o, m, records[i]);
  }
}

SavedMapObject *SaveMapObject_GetFirstObjectWithSpriteID(SavedMapObject *records, u32 count, u32 spriteId) {
  for (u32 i = 0; i < count; i++)
    if ((records[i].flags & MAP_OBJ_ACTIVE) && records[i].spriteId == (u16)spriteId) return &records[i];
  return nullptr;
}

MapObject *MapObjectManager_GetFirstActiveObjectByID(MapObjectManager *m, u32 id) {
  if (!m) {
    QJX_AssertFail();
    return nullptr;
  }
  return FirstActive(m, [](const MapObject &o, u32 a, u32) { return o.id == a && !(o.flags & MAP_OBJ_LINKED); }, id, 0);
}
MapObject *MapObjectManager_GetFirstActiveObjectWithMovement(MapObjectManager *m, u32 movement) {
  return FirstActive(m, [](const MapObject &o, u32 a, u32) { return o.movement == a; }, movement, 0);
}
MapObject *MapObjectManager_GetFirstObjectWithXAndZ(MapObjectManager *m, s32 x, s32 z, BOOL includePrevious) {
  if (!m) return nullptr;
  for (s32 i = 0; i < m->capacity; i++) {
    MapObject &o = m->objects[i];
    if (!(o.flags & MAP_OBJ_ACTIVE)) continue;
    if ((o.x == x && o.z == z) || (includePrevious && o.prevX == x && o.prevZ == z)) return &o;
  }
  return nullptr;
}
MapObject *MapObjectManager_GetFirstObjectWithIDAndMap(MapObjectManager *m, u32 id, u32 mapId) {
  return FirstActive(m, HasIdAndMap, id, mapId);
}
MapObject *MapObjectManager_GetFirstInactiveObject(MapObjectManager *m) {
  for (s32 i = 0; i < m->capacity; i++)
    if (!(m->objects[i].flags & MAP_OBJ_ACTIVE)) return &m->objects[i];
  return nullptr;
}
BOOL MapObjectManager_GetNextObjectWithFlagFromIndex(MapObjectManager *m, MapObject **out, s32 *index, u32 mask) {
  for (; *index < m->capacity; (*index)++) {
    MapObject &o = m->objects[*index];
    if ((o.flags & mask) == mask) {
      *out = &o;
      (*index)++;
      return TRUE;
    }
  }
  return FALSE;
}
BOOL MapObject_MatchesIDAndMap(const MapObject *o, u32 id, u32 mapId) {
  if (!(o->flags & MAP_OBJ_ACTIVE) || o->id != id) return FALSE;
  return o->mapId == mapId || ((o->flags & MAP_OBJ_LINKED) && o->eventFlag == mapId);
}
u32 MapObject_GetLinkedMapID(const MapObject *o) {
  if (!(o->flags & MAP_OBJ_LINKED)) QJX_AssertFail();
  return o->eventFlag;
}

void MapObject_SetPositionFromXYZAndDirection(MapObject *o, s32 x, s32 y, s32 z, s32 facing) {
  o->position = {TileCentre(x), HeightPosition(y), TileCentre(z)};
  o->x = o->prevX = x;
  o->y = o->prevY = y;
  o->z = o->prevZ = z;
  MapObject_SetFacingDirectionDirect(o, facing);
  o->flags = (o->flags | MAP_OBJ_START_MOVEMENT) & ~(MAP_OBJ_SINGLE_MOVEMENT | MAP_OBJ_END_MOVEMENT);
  ClearHeldMovement(o);
}
void MapObject_SetPositionFromVectorAndDirection(MapObject *o, const VEC_Vec *v, s32 facing) {
  o->x = o->prevX = MapObject_TileFromPosition(v->x);
  o->y = o->prevY = MapObject_HeightFromPosition(v->y);
  o->z = o->prevZ = MapObject_TileFromPosition(v->z);
  o->position = *v;
  MapObject_SetFacingDirectionDirect(o, facing);
  ClearHeldMovement(o);
  o->flags = (o->flags | MAP_OBJ_START_MOVEMENT) & ~(MAP_OBJ_SINGLE_MOVEMENT | MAP_OBJ_END_MOVEMENT);
}
// A facing change keeps the one it replaces.
static void Shift(s32 &previous, s32 &current, s32 value) { previous = std::exchange(current, value); }
void MapObject_SetFacingDirection(MapObject *o, s32 direction) {
  if (!(o->flags & MAP_OBJ_FACING_LOCKED)) Shift(o->prevFacing, o->facing, direction);
}
void MapObject_SetFacingDirectionDirect(MapObject *o, s32 direction) { Shift(o->prevFacing, o->facing, direction); }
void MapObject_SetNextFacingDirection(MapObject *o, s32 direction) { Shift(o->prevNextFacing, o->nextFacing, direction); }
void MapObject_SetOrQueueFacing(MapObject *o, s32 direction) {
  MapObject_SetFacingDirection(o, direction);
  Shift(o->prevNextFacing, o->nextFacing, direction);
}
void MapObject_ChangeMovement(MapObject *o, u32 movement) {
  if (o->movementDelete) o->movementDelete(o);
  o->movement = SoundMovement(movement);
  StartMovement(o);
}
u32 MapObject_GetAnimCode(MapObject *o) { return (u32)PortSpeed4_RunStepAnim(o, (int)o->animCode); }
void MapObject_SetAnimCode(MapObject *o, u32 code) { o->animCode = code; }

BOOL MapObject_CheckActive(const MapObject *o) { return (o->flags & MAP_OBJ_ACTIVE) != 0; }
BOOL MapObject_CheckFlag19Disabled(MapObject *o) { return !(o->flags & MAP_OBJ_NOT_TALKABLE); }
BOOL MapObject_CheckFlag25(const MapObject *o) { return (o->flags & MAP_OBJ_LINKED) != 0; }
BOOL MapObject_CheckMovementPaused(const MapObject *o) { return (o->flags & (MAP_OBJ_PAUSED | MAP_OBJ_HELD_STILL)) != 0; }
static void SetOrClear(MapObject *o, u32 bit, bool set) {
  if (set) o->flags |= bit;
  else o->flags &= ~bit;
}
void MapObject_SetKeep(MapObject *o, u32 value) { SetOrClear(o, MAP_OBJ_KEEP, value == 1); }
void MapObject_SetVisible(MapObject *o, u32 value) { SetOrClear(o, MAP_OBJ_HIDDEN, value == 1); }
void MapObject_SetFlag19(MapObject *o, u32 value) { SetOrClear(o, MAP_OBJ_NOT_TALKABLE, value == 1); }
void MapObject_ClearFlag18(MapObject *o, u32 value) { SetOrClear(o, MAP_OBJ_PASSABLE, value != 1); }
s32 MapObject_GetParam(const MapObject *o, u32 index) {
  if (index < 3) return o->params[index];
  QJX_AssertFail();
  return 0;
}
void MapObject_SetParam(MapObject *o, s32 value, u32 index) {
  if (index < 3) o->params[index] = value;
  else QJX_AssertFail();
}

void MapObjectManager_SuspendDrawing(MapObjectManager *m) {
  if (!MapObjectManager_IsDrawingEnabled(m)) QJX_AssertFail();
  for (s32 i = 0; i < m->capacity; i++) {
    MapObject &o = m->objects[i];
    if ((o.flags & MAP_OBJ_ACTIVE) && (o.flags & MAP_OBJ_DRAWN)) o.draw.suspend(&o);
  }
}

// Drawn again, or for the first time; the step effects are made anew.
static void ResumeOne(MapObject *o) {
  if (o->flags & MAP_OBJ_DRAWN) o->draw.resume(o);
  else InitDrawing(o);
  o->flags = (o->flags | MAP_OBJ_START_MOVEMENT) & ~EFFECT_BITS;
  if (o->movement >= MOVEMENT_REFRESH_FIRST && o->movement <= MOVEMENT_REFRESH_LAST) o->movementStep_(o);
}

void MapObjectManager_ResumeDrawing(MapObjectManager *m) {
  if (!MapObjectManager_IsDrawingEnabled(m)) QJX_AssertFail();
  for (s32 i = 0; i < m->capacity; i++)
    if (m->objects[i].flags & MAP_OBJ_ACTIVE) ResumeOne(&m->objects[i]);
}

void MapObjectManager_ResumePlayerDrawing(MapObjectManager *m) {
  if (!MapObjectManager_IsDrawingEnabled(m)) QJX_AssertFail();
  for (s32 i = 0; i < m->capacity; i++) {
    MapObject &o = m->objects[i];
    if ((o.flags & MAP_OBJ_ACTIVE) && o.id == MAP_OBJECT_ID_PLAYER) {
      ResumeOne(&o);
      return;
    }
  }
}

BOOL MapObject_IsDrawn(const MapObject *o) {
  return MapObjectManager_IsDrawingEnabled(o->manager) && (o->flags & MAP_OBJ_DRAWN);
}
void MapObject_ChangeSpriteID(MapObject *o, u32 spriteId) {
  o->spriteId = spriteId;
  o->flags = (o->flags | MAP_OBJ_START_MOVEMENT) & ~(EFFECT_BITS | MAP_OBJ_DRAWN);
  InitDrawing(o);
}
void MapObject_ReplaceSprite(MapObject *o, u32 spriteId) {
  if (MapObject_IsDrawn(o)) MapObject_ClearSprite(o);
  MapObject_ChangeSpriteID(o, spriteId);
}
void MapObject_ClearSprite(MapObject *o) {
  if (MapObjectManager_IsDrawingEnabled(o->manager)) {
    if (o->flags & MAP_OBJ_DRAWN) o->draw.remove(o);
    o->flags &= ~MAP_OBJ_DRAWN;
  }
  o->spriteId = MAP_OBJECT_NO_SPRITE;
  o->draw = kNoDraw;
}
void MapObject_ResetDrawUpdateFunc(MapObject *o) {
  MapObjectDrawFuncs funcs = o->draw;
  InstallDrawFuncs(o);
  funcs.update = o->draw.update;
  o->draw = funcs;
}
void MapObject_CallDrawUpdate(MapObject *o) { o->draw.update(o); }
void MapObject_CallMovementInit(MapObject *o) { o->movementInit(o); }
void MapObject_CallMovementStep(MapObject *o) { o->movementStep_(o); }
void MapObject_RefreshSpecialMovement(MapObject *o) { o->movementStep_(o); }

// The work areas: the first n bytes cleared; more than the area is never asked.
static void *InitArea(u8 *area, u32 capacity, u32 n) {
  if (n > capacity) {
    QJX_AssertFail();
    n = capacity;
  }
  std::memset(area, 0, n);
  return area;
}
void *MapObject_InitBehaviorData(MapObject *o, u32 n) { return InitArea(o->behaviorData, sizeof o->behaviorData, n); }
void *MapObject_InitTypeData(MapObject *o, u32 n) { return InitArea(o->typeData, sizeof o->typeData, n); }
void *MapObject_InitCommandData(MapObject *o, u32 n) { return InitArea(o->commandData, sizeof o->commandData, n); }
void *MapObject_InitDrawData(MapObject *o, u32 n) { return InitArea(o->drawData, sizeof o->drawData, n); }
void *MapObject_GetBehaviorData(MapObject *o) { return o->behaviorData; }
void *MapObject_GetTypeData(MapObject *o) { return o->typeData; }
void *MapObject_GetCommandData(MapObject *o) { return o->commandData; }
void *MapObject_GetDrawData(MapObject *o) { return o->drawData; }

void Field_InitMapObjectsFromZoneEventData(FieldSystem *fs) {
  if (!fs->mapEvents) {
    QJX_AssertFail();
    return;
  }
  const u32 count = Field_GetNumObjectEvents(fs);
  if (count) MapObject_CreateFromMultipleObjectEvents(fs->mapObjectManager, (u32)fs->location->mapId, count,
                                                      Field_GetObjectEvents(fs));
}

void FieldSystem_SyncMapObjectsToSave(FieldSystem *fs) {
  auto *records = static_cast<SavedMapObject *>(Save_MapObjects_Get(fs->saveData));
  FieldSystem_SyncMapObjectsToSaveEx(fs, fs->mapObjectManager, records, MAP_OBJECT_SLOTS);
}

void FieldSystem_RestoreMapObjectsFromSave(FieldSystem *fs) {
  auto *records = static_cast<SavedMapObject *>(Save_MapObjects_Get(fs->saveData));
  SavedMapObject *companion = SaveMapObject_GetFirstObjectWithSpriteID(records, MAP_OBJECT_SLOTS, SPRITE_COMPANION);
  if (companion && companion->id == MAP_OBJECT_ID_COMPANION) {
    Vren *lead = GetFirstAliveVrenInParty_CrashIfNone(SaveArray_Party_Get(fs->saveData));
    if (lead) {
      if (GetVrenData(lead, BOX_VREN_SPECIES, nullptr) != SPECIES_COMPANION_FORMS) QJX_AssertFail();
      if (GetVrenData(lead, VREN_FORM, nullptr) == 0) companion->spriteId = SPRITE_COMPANION_PLAIN;
    }
  }
  MapObjectManager_RestoreFromSave(fs->mapObjectManager, records, MAP_OBJECT_SLOTS);
}

} // namespace QZ_NS
