// The map object manager and its objects: making them from events, lending
// them to a neighbouring map and taking them back, deleting, searching,
// the status bits, graphics through the renderer operations and the
// accessors.
#include "f/map_object.h"

#include <cstring>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_header_data.h"
#include "f/map_object_draw.h"
#include "f/map_object_renderer.h"
#include "f/movement_action.h"
#include "f/port_speed.h"
#include "f/services.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

// Stands in for a renderer operation, so an object without a renderer can still be created,
// updated, freed, paused or resumed with no effect.
void Noop(MapObject *) {}

// The no-op operations a removed or unfound renderer leaves.
void SetNoRenderer(MapObject *object) {
  // All five pointers are replaced together. Leaving one behind would let a later call run an
  // operation of the renderer that was just dropped.
  object->rendererNew = object->rendererUpdate = object->rendererFree = object->rendererPause = object->rendererResume =
      Noop;
}

// This is the manager-wide bit. Each object has its own ready bit as well, and drawing work
// generally needs the manager's bit first, then the object's.
BOOL GraphicsReady(const MapObjectManager *manager) {
  return (manager->status & MAP_OBJ_MAN_STATUS_GRAPHICS_READY) != 0;
}

// The comparison is with TRUE exactly, so a nonzero value such as a masked status word of 0x10
// clears the bits instead of setting them. Pass a real BOOL.
void SetBit(u32 *word, u32 bits, BOOL value) {
  if (value == TRUE)
    *word |= bits;
  else
    *word &= ~bits;
}

// A tile is 0x10000 units wide and the added 0x8000 is half of that. Tile 3 gives 0x38000, which
// TileOf turns back into 3. The shift is done unsigned so that a negative tile does not shift a
// signed value.
FX_fx32 TileCentre(s32 tile) { return (FX_fx32)((u32)tile << 16) + 0x8000; }
// One height level is 0x8000 units: the shift by 3 and the division by 4096 together divide by
// that. A height of 0x18000 becomes 0x3000, then level 3.
s32 LevelOf(FX_fx32 y) { return (y >> 3) / 4096; }
// Divides by 0x10000 in two steps, dropping the position inside the tile, so 0x38000 and 0x3FFFF
// both give tile 3.
s32 TileOf(FX_fx32 w) { return (w >> 4) / 4096; }

// A slot is free when its active bit is clear, which is how both a new array and a deleted object
// leave it. The lowest free slot wins, and null means the array is full.
MapObject *FindFreeSlot(MapObjectManager *manager) {
  MapObject *o = manager->objects;
  for (u32 i = 0; i < manager->maxObjects; i++, o++)
    if (!(o->status & MAP_OBJ_STATUS_ACTIVE)) return o;
  return nullptr;
}

// An active object of localID that lives on mapID.
MapObject *FindObjectOfMap(MapObjectManager *manager, u32 localID, u32 mapID) {
  // The match is on the map the object is on now, whether it is borrowed or not. Local IDs repeat
  // between maps, so the ID alone would not be enough.
  MapObject *o = manager->objects;
  for (u32 i = 0; i < manager->maxObjects; i++, o++)
    if ((o->status & MAP_OBJ_STATUS_ACTIVE) && o->localID == localID && o->mapID == mapID) return o;
  return nullptr;
}

// An active borrowed object of localID whose home is mapID.
MapObject *FindBorrowedObject(MapObjectManager *manager, u32 localID, u32 mapID) {
  // While an object is borrowed its flag field holds the ID of its home map, so that field is
  // compared here instead of mapID. Without the borrowed bit the same field is an event flag and
  // the comparison would be meaningless.
  MapObject *o = manager->objects;
  for (u32 i = 0; i < manager->maxObjects; i++, o++)
    if ((o->status & (MAP_OBJ_STATUS_ACTIVE | MAP_OBJ_STATUS_BORROWED)) ==
            (MAP_OBJ_STATUS_ACTIVE | MAP_OBJ_STATUS_BORROWED) &&
        o->localID == localID && o->flag == mapID)
      return o;
  return nullptr;
}

// IDs in the variable range, both ends included, are looked up through the field system by their
// distance from the first one, so the first variable ID asks for entry 0. Other IDs pass through
// unchanged.
u32 FieldSystemGraphicsID(MapObjectManager *manager, u32 graphicsID) {
  if (graphicsID >= MAP_OBJ_GFX_VARIABLE_FIRST && graphicsID <= MAP_OBJ_GFX_VARIABLE_LAST)
    return (u16)FieldSystem_GetGraphicsID(manager->fieldSystem, graphicsID - MAP_OBJ_GFX_VARIABLE_FIRST);
  return graphicsID;
}

// Event x and z are tile numbers, while y is already a fixed-point height. The level is derived
// from y, but pos keeps the exact height, so a height between two levels is not lost.
void InitPosFromObjectEvent(MapObject *object, const ObjectEvent *event) {
  const s32 x = event->x, z = event->z;
  object->xInitial = object->xPrev = object->x = x;
  object->zInitial = object->zPrev = object->z = z;
  object->yInitial = object->yPrev = object->y = LevelOf(event->y);
  object->pos = {TileCentre(x), event->y, TileCentre(z)};
}

// Fills what the event knows. The status word, the manager and the map ID are left to the caller
// and InitState.
void InitFromObjectEvent(MapObjectManager *manager, MapObject *object, const ObjectEvent *event) {
  object->localID = event->localID;
  object->graphicsID = FieldSystemGraphicsID(manager, event->graphicsID);
  object->movementType = event->movementType;
  object->trainerType = event->trainerType;
  // The event field has two meanings that carry over to the object: an event flag for an event
  // with a script, the home map ID for one without.
  object->flag = event->hiddenFlag;
  object->script = event->script;
  object->initialDir = event->initialDir;
  // The event's three data values are 16 bits wide and are widened to the object's own type here.
  for (u32 i = 0; i < 3; i++) object->data[i] = event->data[i];
  object->movementRangeX = event->movementRangeX;
  object->movementRangeZ = event->movementRangeZ;
  InitPosFromObjectEvent(object, event);
}

// Must follow InitFromObjectEvent, since it reads the script and the initial direction. The bits
// are added to the existing word, which is zero because free slots are kept zeroed.
void InitState(MapObjectManager *manager, MapObject *object) {
  object->status |= MAP_OBJ_STATUS_ACTIVE | MAP_OBJ_STATUS_TILE_PENDING | MAP_OBJ_STATUS_HEIGHT_PENDING;
  // An event without a script describes an object of another map. If that object was not already
  // present to be lent, the new one starts out borrowed, with its home map in flag, so its own map
  // can take it back later.
  if (MapObject_HasNoScript(object)) object->status |= MAP_OBJ_STATUS_BORROWED;
  object->manager = manager;
  // Facing and moving direction both start at the initial direction. The previous directions
  // receive the slot's old values, which are zero.
  MapObject_Face(object, object->initialDir);
  MapObject_Turn(object, object->initialDir);
  LocalMapObj_ClearAnimation(object);
}

// Whether the event names the object for a map change to newMapID.
BOOL EventNamesObject(const ObjectEvent *event, const MapObject *object, u32 newMapID) {
  // A different local ID rules the event out at once; the remaining checks decide whether the map
  // behind the ID is also the right one.
  if (event->localID != object->localID) return FALSE;
  const BOOL borrowed = MapObject_IsBorrowed(object);
  if (ObjectEvent_HasNoScript(event)) {
    // An event without a script names the home map, so it is compared with the object's home
    // wherever the object stands now. Object 4 living on map 10 is matched by an event of map 11
    // that has ID 4 and 10 in hiddenFlag.
    const u32 home = borrowed ? object->flag : object->mapID;
    return event->hiddenFlag == home;
  }
  // An event with a script belongs to the new map itself, so it names this object just when the
  // object was lent out and is now coming home. An object already on the new map gets FALSE here
  // and is kept by the caller's map check.
  return borrowed && newMapID == object->flag;
}

// One matching event is enough. With no events the answer is FALSE.
BOOL FindInObjectEvents(const MapObject *object, u32 newMapID, u32 eventCount, const ObjectEvent *events) {
  for (u32 i = 0; i < eventCount; i++)
    if (EventNamesObject(&events[i], object, newMapID)) return TRUE;
  return FALSE;
}

const MapObjectRendererFuncs *RendererOf(u32 graphicsID) {
  // The invisible ID is answered before the table is searched, so it does not depend on having a
  // row there.
  if (graphicsID == MAP_OBJ_GFX_INVISIBLE) return &gInvisibleObjectEventGfxRenderer;
  for (const MapObjectRendererTableRow &row : gObjectEventGfxRenderersTable) {
    // The table ends at the row with the none ID. The end test comes before the comparison, so
    // looking up the none ID itself also gives null.
    if (row.graphicsID == MAP_OBJ_GFX_NONE) break;
    if (row.graphicsID == graphicsID) return row.renderer;
  }
  return nullptr;
}

void *WorkArea(u8 *area, u32 room, u32 size) {
  // A request larger than the area asserts and is cut down to the room available, so the clearing
  // below cannot run into the next field of the object.
  if (size > room) {
    ErrorHandling_AssertFail();
    size = room;
  }
  // Clears just the requested bytes. What lies beyond them in the area keeps its former content.
  std::memset(area, 0, size);
  return area;
}

}  // namespace

// ---------------------------------------------------------------- the object events

u32 ObjectEvent_GetLocalID(const ObjectEvent *event) { return event->localID; }
// Most event fields are 16 bits wide and these setters drop the upper half: 0x10001 is stored as
// 1. The height is the exception and is stored at full width.
void ObjectEvent_SetLocalID(ObjectEvent *event, u32 value) { event->localID = (u16)value; }
u32 ObjectEvent_GetGraphicsID(const ObjectEvent *event) { return event->graphicsID; }
void ObjectEvent_SetGraphicsID(ObjectEvent *event, u32 value) { event->graphicsID = (u16)value; }
u32 ObjectEvent_GetMovementType(const ObjectEvent *event) { return event->movementType; }
void ObjectEvent_SetMovementType(ObjectEvent *event, u32 value) { event->movementType = (u16)value; }
u32 ObjectEvent_GetTrainerType(const ObjectEvent *event) { return event->trainerType; }
void ObjectEvent_SetTrainerType(ObjectEvent *event, u32 value) { event->trainerType = (u16)value; }
u32 ObjectEvent_GetHiddenFlag(const ObjectEvent *event) { return event->hiddenFlag; }
void ObjectEvent_SetHiddenFlag(ObjectEvent *event, u32 value) { event->hiddenFlag = (u16)value; }
u32 ObjectEvent_GetScript(const ObjectEvent *event) { return event->script; }
void ObjectEvent_SetScript(ObjectEvent *event, u32 value) { event->script = (u16)value; }
s32 ObjectEvent_GetInitialDir(const ObjectEvent *event) { return event->initialDir; }
void ObjectEvent_SetInitialDir(ObjectEvent *event, s32 value) { event->initialDir = (s16)value; }
u32 ObjectEvent_GetDataAt(const ObjectEvent *event, u32 index) {
  // There are three data values, at 0 to 2. An index past them asserts and reads as 0, so it
  // cannot reach the neighbouring fields.
  if (index > 2) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return event->data[index];
}
void ObjectEvent_SetDataAt(ObjectEvent *event, u32 value, u32 index) {
  // An index past the last value asserts and the write is dropped.
  if (index > 2) {
    ErrorHandling_AssertFail();
    return;
  }
  event->data[index] = (u16)value;
}
s32 ObjectEvent_GetMovementRangeX(const ObjectEvent *event) { return event->movementRangeX; }
void ObjectEvent_SetMovementRangeX(ObjectEvent *event, s32 value) { event->movementRangeX = (s16)value; }
s32 ObjectEvent_GetMovementRangeZ(const ObjectEvent *event) { return event->movementRangeZ; }
void ObjectEvent_SetMovementRangeZ(ObjectEvent *event, s32 value) { event->movementRangeZ = (s16)value; }
s32 ObjectEvent_GetX(const ObjectEvent *event) { return event->x; }
void ObjectEvent_SetX(ObjectEvent *event, s32 value) { event->x = (u16)value; }
FX_fx32 ObjectEvent_GetY(const ObjectEvent *event) { return event->y; }
void ObjectEvent_SetY(ObjectEvent *event, FX_fx32 value) { event->y = value; }
s32 ObjectEvent_GetZ(const ObjectEvent *event) { return event->z; }
void ObjectEvent_SetZ(ObjectEvent *event, s32 value) { event->z = (u16)value; }
BOOL ObjectEvent_HasNoScript(const ObjectEvent *event) { return event->script == MAP_OBJ_SCRIPT_NONE; }
u32 ObjectEvent_GetHiddenFlagNoScript(const ObjectEvent *event) {
  // For an event without a script the field is a map ID. The assertion reports a caller that asks
  // about an event with a script, but the raw value is still returned.
  if (!ObjectEvent_HasNoScript(event)) ErrorHandling_AssertFail();
  return event->hiddenFlag;
}

// ---------------------------------------------------------------- the manager

MapObjectManager *MapObjectMan_New(FieldSystem *fieldSystem, u32 maxObjects, u32 basePriority) {
  MapObjectManager *manager = (MapObjectManager *)Heap_Alloc(HEAP_FIELD, sizeof(MapObjectManager));
  if (!manager) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Zeroing gives the starting state other methods rely on: graphics not ready, no archive, no
  // stop bits, and shadows enabled because their bit is a negative one.
  std::memset(manager, 0, sizeof *manager);
  manager->objects = (MapObject *)Heap_Alloc(HEAP_FIELD, maxObjects * (u32)sizeof(MapObject));
  if (!manager->objects) {
    ErrorHandling_AssertFail();
    // The manager is released when its array cannot be had, so a failed call leaves nothing
    // allocated.
    Heap_Free(manager);
    return nullptr;
  }
  // A zeroed slot has its active bit clear and null operation pointers, which marks it as free.
  std::memset(manager->objects, 0, maxObjects * sizeof(MapObject));
  manager->maxObjects = maxObjects;
  manager->taskBasePriority = basePriority;
  manager->fieldSystem = fieldSystem;
  return manager;
}

void MapObjectMan_Delete(MapObjectManager *manager) {
  // Objects are not deleted here. Run MapObjectMan_DeleteAll first, because the move tasks of
  // active objects hold pointers into this array and would outlive it.
  Heap_Free(manager->objects);
  Heap_Free(manager);
}

u32 MapObjectMan_GetMaxObjects(const MapObjectManager *manager) { return manager->maxObjects; }
u32 MapObjectMan_GetTaskBasePriority(const MapObjectManager *manager) { return manager->taskBasePriority; }
FieldSystem *MapObjectMan_FieldSystem(const MapObjectManager *manager) { return manager->fieldSystem; }
// Gives the first slot of the array, active or not. Walk on with MapObject_NextInArray and count
// against the maximum.
MapObject *MapObjectMan_GetMapObject(const MapObjectManager *manager) { return manager->objects; }
void MapObjectMan_SetVARC(MapObjectManager *manager, void *archive) { manager->graphicsArchive = archive; }
void *MapObjectMan_GetVARC(const MapObjectManager *manager) {
  // Asking before an archive has been set asserts and then returns null, so the caller still has
  // to cope with that.
  if (!manager->graphicsArchive) ErrorHandling_AssertFail();
  return manager->graphicsArchive;
}
MapObjectRenderResources *MapObjectMan_GetRenderResources(MapObjectManager *manager) {
  return &manager->renderResources;
}
void MapObjectMan_SetStatusFlagOn(MapObjectManager *manager, u32 bits) { manager->status |= bits; }
void MapObjectMan_SetStatusFlagOff(MapObjectManager *manager, u32 bits) { manager->status &= ~bits; }
// Returns the masked bits, not TRUE or FALSE, so compare the result with zero.
u32 MapObjectMan_CheckStatus(const MapObjectManager *manager, u32 bits) { return manager->status & bits; }
void MapObjectMan_StopAllMovement(MapObjectManager *manager) {
  manager->status |= MAP_OBJ_MAN_STATUS_STOP_MOVEMENT | MAP_OBJ_MAN_STATUS_STOP_DRAWING;
}
void MapObjectMan_StartAllMovement(MapObjectManager *manager) {
  manager->status &= ~(MAP_OBJ_MAN_STATUS_STOP_MOVEMENT | MAP_OBJ_MAN_STATUS_STOP_DRAWING);
}
void MapObjectMan_SetEndMovement(MapObjectManager *manager, BOOL value) {
  // The stored bit is negative: a nonzero value clears it and allows shadows, zero sets it and
  // turns them off. MapObjectMan_AreShadowsEnabled reads the same bit inverted.
  if (value)
    manager->status &= ~MAP_OBJ_MAN_STATUS_NO_SHADOWS;
  else
    manager->status |= MAP_OBJ_MAN_STATUS_NO_SHADOWS;
}
BOOL MapObjectMan_AreShadowsEnabled(const MapObjectManager *manager) {
  return (manager->status & MAP_OBJ_MAN_STATUS_NO_SHADOWS) == 0;
}

// Works through the bit of each object instead of the manager's stop bits, so an object added
// afterwards is not paused by this call.
void MapObjectMan_PauseAllMovement(MapObjectManager *manager) {
  MapObject *o = manager->objects;
  for (u32 i = 0; i < manager->maxObjects; i++, o++)
    if (o->status & MAP_OBJ_STATUS_ACTIVE) MapObject_SetPauseMovementOn(o);
}
void MapObjectMan_UnpauseAllMovement(MapObjectManager *manager) {
  MapObject *o = manager->objects;
  for (u32 i = 0; i < manager->maxObjects; i++, o++)
    if (o->status & MAP_OBJ_STATUS_ACTIVE) MapObject_SetPauseMovementOff(o);
}

void MapObjectMan_PauseAllGraphics(MapObjectManager *manager) {
  // Pausing before the manager's graphics are ready is treated as a caller error, unlike
  // sub_02061BF0, which returns quietly in that case.
  if (!GraphicsReady(manager)) {
    ErrorHandling_AssertFail();
    return;
  }
  MapObject *o = manager->objects;
  for (u32 i = 0; i < manager->maxObjects; i++, o++)
    if ((o->status & MAP_OBJ_STATUS_ACTIVE) && (o->status & MAP_OBJ_STATUS_GRAPHICS_READY)) MapObject_PauseGraphics(o);
}

void MapObjectMan_ResumeAllGraphics(MapObjectManager *manager) {
  if (!GraphicsReady(manager)) {
    ErrorHandling_AssertFail();
    return;
  }
  MapObject *o = manager->objects;
  for (u32 i = 0; i < manager->maxObjects; i++, o++) {
    if (!(o->status & MAP_OBJ_STATUS_ACTIVE)) continue;
    // An object added or stripped of its graphics in the meantime has nothing to resume, so its
    // graphics are made from scratch instead.
    if (o->status & MAP_OBJ_STATUS_GRAPHICS_READY)
      MapObject_ResumeGraphics(o);
    else
      MapObject_CreateGraphics(o);
    // The shown bits for shadow, reflection and ripple are cleared for resumed and newly made
    // objects alike, and the object is marked as starting its movement again.
    MapObject_ResetTerrainEffects(o);
    // Hidden trainers place their cover once the field is drawn again.
    if (o->movementType >= 51 && o->movementType <= 54) MapObject_RunMovementUpdate(o);
  }
}

// Can be called repeatedly: MapObject_CreateGraphics returns early when the manager is not ready
// or the object already has its renderer.
void sub_02061C48(MapObjectManager *manager) {
  MapObject *o = manager->objects;
  for (u32 i = 0; i < manager->maxObjects; i++, o++)
    if (o->status & MAP_OBJ_STATUS_ACTIVE) MapObject_CreateGraphics(o);
}

void sub_02061BF0(MapObjectManager *manager) {
  if (!GraphicsReady(manager)) return;
  MapObject *o = manager->objects;
  for (u32 i = 0; i < manager->maxObjects; i++, o++)
    if ((o->status & MAP_OBJ_STATUS_ACTIVE) && (o->status & MAP_OBJ_STATUS_GRAPHICS_READY)) {
      MapObject_FreeGraphics(o);
      // Clearing the bit keeps a second pass from freeing the same graphics and lets
      // MapObject_CreateGraphics build them again. The graphics ID is kept for that purpose.
      o->status &= ~MAP_OBJ_STATUS_GRAPHICS_READY;
    }
}

MapObject *MapObjectMan_AddMapObjectFromHeader(MapObjectManager *manager, const ObjectEvent *header, u32 mapID) {
  // Works on its own copy, so the values stay the same through all the steps below.
  const ObjectEvent event = *header;
  if (ObjectEvent_HasNoScript(&event)) {
    if (MapObject *o = FindObjectOfMap(manager, event.localID, event.hiddenFlag)) {
      // Lends an object that is already present. Object 4 of map 10, named by map 11, keeps its
      // slot, position, graphics and task; flag becomes 10, its home, and mapID becomes 11. The
      // object count does not change.
      o->status |= MAP_OBJ_STATUS_BORROWED;
      o->script = event.script;
      o->flag = event.hiddenFlag;
      o->mapID = mapID;
      return o;
    }
  } else if (MapObject *o = FindBorrowedObject(manager, event.localID, mapID)) {
    // The way back. When map 10 loads its own event 4, the object borrowed from map 10 is found
    // through flag, and script and flag get their ordinary event values again, overwriting the
    // home map ID.
    o->status &= ~MAP_OBJ_STATUS_BORROWED;
    o->mapID = mapID;
    o->script = event.script;
    o->flag = event.hiddenFlag;
    return o;
  }
  MapObject *object = FindFreeSlot(manager);
  // With the array full nothing has been changed yet, so null can be returned without any undoing.
  if (!object) return nullptr;
  // The order below matters: the event fields feed InitState, the movement type selects the
  // functions that MapObject_InitMove calls, and the graphics need the ID and position.
  InitFromObjectEvent(manager, object, &event);
  InitState(manager, object);
  object->mapID = mapID;
  MapObject_SetMovementTypeFuncs(object);
  MapObject_InitMove(object);
  MapObject_CreateGraphics(object);
  object->status |= MAP_OBJ_STATUS_START_MOVEMENT;
  // Started after the setup, so the task receives an object whose movement functions are in place.
  // Its priority depends on the movement type set above.
  MapObjectMan_AddMoveTask(manager, object);
  // Counts newly filled slots; MapObject_Delete takes one off again. The lending paths return
  // earlier and leave the count alone.
  manager->objectCount++;
  return object;
}

MapObject *MapObjectMan_AddMapObject(MapObjectManager *manager, s32 x, s32 z, s32 dir, u32 graphicsID, u32 movementType,
                                     u32 mapID) {
  // What the caller does not supply stays zero: local ID, script, hidden flag, height, data and
  // movement ranges. The object goes through the same path as one from a map's list.
  ObjectEvent event = {};
  event.graphicsID = (u16)graphicsID;
  event.movementType = (u16)movementType;
  event.initialDir = (s16)dir;
  event.x = (u16)x;
  event.z = (u16)z;
  return MapObjectMan_AddMapObjectFromHeader(manager, &event, mapID);
}

MapObject *MapObjectMan_AddMapObjectFromLocalID(MapObjectManager *manager, u32 localID, u32 eventCount, u32 mapID,
                                                const ObjectEvent *events) {
  for (u32 i = 0; i < eventCount; i++) {
    const ObjectEvent *e = &events[i];
    // An event without a script stands for an object of another map, so its equal local ID is not
    // a match here.
    if (ObjectEvent_HasNoScript(e) || e->localID != localID) continue;
    // A set flag means the object is hidden. The search ends there, so null can mean hidden, not
    // listed or no free slot.
    if (FieldSystem_CheckFlag(manager->fieldSystem, e->hiddenFlag)) return nullptr;
    return MapObjectMan_AddMapObjectFromHeader(manager, e, mapID);
  }
  return nullptr;
}

void MapObjectMan_AddObjectsOfMap(MapObjectManager *manager, u32 mapID, u32 eventCount, const ObjectEvent *events) {
  if (eventCount == 0) {
    ErrorHandling_AssertFail();
    return;
  }
  const u32 bytes = eventCount * (u32)sizeof(ObjectEvent);
  ObjectEvent *copy = (ObjectEvent *)Heap_AllocAtEnd(HEAP_FIELD, bytes);
  if (!copy) {
    ErrorHandling_AssertFail();
    return;
  }
  // The loop reads this copy, so changes to the caller's list while objects are being added do not
  // affect it. The copy is released after the last event.
  std::memcpy(copy, events, bytes);
  for (u32 i = 0; i < eventCount; i++) {
    const ObjectEvent *e = &copy[i];
    // The flag test is skipped for events without a script, because their hiddenFlag is a map ID
    // and testing it would read an unrelated flag.
    if (!ObjectEvent_HasNoScript(e) && FieldSystem_CheckFlag(manager->fieldSystem, e->hiddenFlag)) continue;
    // A failed add asserts, but the remaining events are still tried.
    if (!MapObjectMan_AddMapObjectFromHeader(manager, e, mapID)) ErrorHandling_AssertFail();
  }
  Heap_Free(copy);
}

// Deleting zeroes a slot without moving the others, so the walk can continue through the array.
void MapObjectMan_DeleteAll(MapObjectManager *manager) {
  MapObject *o = manager->objects;
  for (u32 i = 0; i < manager->maxObjects; i++, o++)
    if (o->status & MAP_OBJ_STATUS_ACTIVE) MapObject_Delete(o);
}

void MapObjectMan_DeleteObjectsNotInMap(MapObjectManager *manager, u32 newMapID, u32 eventCount,
                                        const ObjectEvent *events) {
  MapObject *o = manager->objects;
  for (u32 i = 0; i < manager->maxObjects; i++, o++) {
    if (!(o->status & MAP_OBJ_STATUS_ACTIVE)) continue;
    // Objects named by the new list stay where they are, so that
    // MapObjectMan_AddMapObjectFromHeader can lend them or take them back instead of making
    // duplicates. Run this before the new map's objects are added.
    if (FindInObjectEvents(o, newMapID, eventCount, events)) continue;
    // Of those not named, objects already on the new map and persistent ones survive as well.
    if (o->mapID == newMapID || (o->status & MAP_OBJ_STATUS_PERSISTENT)) continue;
    MapObject_Delete(o);
  }
  if (GraphicsReady(manager)) ov5_021EDA38(manager, &manager->renderResources);
}

MapObject *MapObjMan_LocalMapObjByIndex(const MapObjectManager *manager, u32 localID) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  MapObject *o = manager->objects;
  // Both bits are masked and compared with active alone, so borrowed objects are passed over. A
  // borrowed object may share its local ID with one of the current map, and the latter is the one
  // wanted.
  for (u32 i = 0; i < manager->maxObjects; i++, o++)
    if ((o->status & (MAP_OBJ_STATUS_ACTIVE | MAP_OBJ_STATUS_BORROWED)) == MAP_OBJ_STATUS_ACTIVE &&
        o->localID == localID)
      return o;
  return nullptr;
}

// Borrowed objects count too, and the lowest slot wins when several share the type.
MapObject *MapObjMan_GetLocalMapObjByMovementType(const MapObjectManager *manager, u32 movementType) {
  MapObject *o = manager->objects;
  for (u32 i = 0; i < manager->maxObjects; i++, o++)
    if ((o->status & MAP_OBJ_STATUS_ACTIVE) && o->movementType == movementType) return o;
  return nullptr;
}

BOOL MapObjectMan_FindObjectWithStatus(const MapObjectManager *manager, MapObject **object, s32 *index, u32 bits) {
  // The index is the caller's cursor, started at 0 and left one past each hit. With matches in
  // slots 0 and 2, successive calls return them with the index at 1 and 3, and then FALSE. A
  // negative index ends the search at once.
  while (*index >= 0 && (u32)*index < manager->maxObjects) {
    MapObject *o = &manager->objects[*index];
    (*index)++;
    // All the requested bits must be set. Free slots are not skipped by themselves, so include the
    // active bit to leave them out. The output pointer is untouched when nothing is found.
    if ((o->status & bits) == bits) {
      *object = o;
      return TRUE;
    }
  }
  return FALSE;
}

MapObject *MapObjectMan_FindObjectAtCoords(const MapObjectManager *manager, s32 x, s32 z, BOOL alsoPrevious) {
  MapObject *o = manager->objects;
  for (u32 i = 0; i < manager->maxObjects; i++, o++) {
    if (!(o->status & MAP_OBJ_STATUS_ACTIVE)) continue;
    if (o->x == x && o->z == z) return o;
    // The previous tile lets an object that has just stepped off still count as occupying it. Both
    // tests are made per slot, so a lower slot leaving the tile is returned before a higher slot
    // standing on it. Height is not compared.
    if (alsoPrevious && o->xPrev == x && o->zPrev == z) return o;
  }
  return nullptr;
}

// ---------------------------------------------------------------- one object

void MapObject_Delete(MapObject *object) {
  // Taken first because the final clearing wipes the object's pointer to it.
  MapObjectManager *manager = object->manager;
  if (GraphicsReady(manager)) MapObject_FreeGraphics(object);
  // The movement type's clean-up runs while the object's fields and work areas are still intact.
  MapObject_RunMovementDelete(object);
  // The pointer is null when the task could not be started, so there may be nothing to end.
  if (object->moveTask) SysTask_Done(object->moveTask);
  manager->objectCount--;
  // Zeroing clears the active bit and so frees the slot. It also leaves the clean state InitState
  // builds on, and it is how MapObjectTask_Move notices a deletion.
  std::memset(object, 0, sizeof *object);
}

void MapObject_SetFlagAndDeleteObject(MapObject *object) {
  // The flag is set first, since deletion wipes both it and the manager pointer. Afterwards the
  // map's list skips the object. Use this for objects that are not borrowed: in a borrowed one the
  // field holds a map ID.
  FieldSystem_SetFlag(MapObject_FieldSystem(object), object->flag);
  MapObject_Delete(object);
}

FieldSystem *MapObject_FieldSystem(const MapObject *object) { return object->manager->fieldSystem; }
MapObjectManager *MapObject_MapObjectManager(const MapObject *object) { return object->manager; }
// Does no bounds check; the caller must stop at the manager's maximum.
MapObject *MapObject_NextInArray(MapObject *object) { return object + 1; }

BOOL MapObject_IsLocalIDInMap(const MapObject *object, u32 localID, u32 mapID) {
  if (!(object->status & MAP_OBJ_STATUS_ACTIVE) || object->localID != localID) return FALSE;
  // The current map is tried first. A borrowed object also answers to its home map, so one lent
  // from map 10 to map 11 is found under both.
  if (object->mapID == mapID) return TRUE;
  return MapObject_IsBorrowed(object) && object->flag == mapID;
}

BOOL MapObject_IsGraphicsLocalIDInMap(const MapObject *object, u32 graphicsID, u32 localID, u32 mapID) {
  if (!(object->status & MAP_OBJ_STATUS_ACTIVE) || MapObject_GetEffectiveGraphicsID(object) != graphicsID) return FALSE;
  return MapObject_IsLocalIDInMap(object, localID, mapID);
}

u32 MapObject_GetEffectiveGraphicsID(const MapObject *object) {
  // A berry patch does not keep one fixed look, so its resource is asked for at the time of the
  // call instead of taken from the stored ID.
  if (BerryPatchGraphics_IsBerryPatch(object->graphicsID))
    return BerryPatchGraphics_GetCurrentGraphicsResourceID(object);
  return object->graphicsID;
}

BOOL MapObject_CheckManagerStatus(const MapObject *object, u32 bits) {
  return MapObjectMan_CheckStatus(object->manager, bits) != 0;
}

void MapObject_SetStatusFlagOn(MapObject *object, u32 bits) { object->status |= bits; }
void MapObject_SetStatusFlagOff(MapObject *object, u32 bits) { object->status &= ~bits; }
u32 MapObject_CheckStatus(const MapObject *object, u32 bits) { return object->status & bits; }
BOOL MapObject_CheckStatusFlag(const MapObject *object, u32 bits) { return (object->status & bits) != 0; }
// Replaces the whole word, including the active bit. To change single bits use the on and off
// calls.
void MapObject_SetStatus(MapObject *object, u32 status) { object->status = status; }
u32 MapObject_GetStatus(const MapObject *object) { return object->status; }
void MapObject_SetStatus2FlagOn(MapObject *object, u32 bits) { object->status2 |= bits; }
void MapObject_SetStatus2FlagOff(MapObject *object, u32 bits) { object->status2 &= ~bits; }
u32 MapObject_CheckStatus2(const MapObject *object, u32 bits) { return object->status2 & bits; }
void MapObject_SetStatus2(MapObject *object, u32 status) { object->status2 = status; }
u32 MapObject_GetStatus2(const MapObject *object) { return object->status2; }

BOOL MapObject_IsActive(const MapObject *object) { return MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_ACTIVE); }
void MapObject_SetMoving(MapObject *object) { object->status |= MAP_OBJ_STATUS_MOVING; }
void MapObject_ClearMoving(MapObject *object) { object->status &= ~MAP_OBJ_STATUS_MOVING; }
BOOL MapObject_IsMoving(const MapObject *object) { return MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_MOVING); }
void MapObject_SetStartMovement(MapObject *object) { object->status |= MAP_OBJ_STATUS_START_MOVEMENT; }
void MapObject_SetEndMovementOff(MapObject *object) { object->status &= ~MAP_OBJ_STATUS_END_MOVEMENT; }
BOOL MapObject_IsActionSet(const MapObject *object) {
  return MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_ACTION_SET);
}
void MapObject_SetPauseMovementOn(MapObject *object) { object->status |= MAP_OBJ_STATUS_PAUSE_MOVEMENT; }
void MapObject_SetPauseMovementOff(MapObject *object) { object->status &= ~MAP_OBJ_STATUS_PAUSE_MOVEMENT; }
BOOL MapObject_IsMovementPaused(const MapObject *object) {
  return MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_PAUSE_MOVEMENT);
}
void MapObject_SetHidden(MapObject *object, BOOL value) { SetBit(&object->status, MAP_OBJ_STATUS_HIDDEN, value); }
BOOL MapObject_IsHidden(const MapObject *object) { return MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_HIDDEN); }
void MapObject_SetFlagIsPersistent(MapObject *object, BOOL value) {
  SetBit(&object->status, MAP_OBJ_STATUS_PERSISTENT, value);
}
BOOL MapObject_IsGraphicsReady(const MapObject *object) {
  return MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_GRAPHICS_READY);
}
void MapObject_SetGraphicsReady(MapObject *object) { object->status |= MAP_OBJ_STATUS_GRAPHICS_READY; }
void MapObject_SetCollisionEnabled(MapObject *object, BOOL value) {
  // The stored bit is negative: TRUE clears it, and anything other than TRUE disables collision.
  if (value == TRUE)
    object->status &= ~MAP_OBJ_STATUS_NO_COLLISION;
  else
    object->status |= MAP_OBJ_STATUS_NO_COLLISION;
}
void MapObject_SetNoInteraction(MapObject *object, BOOL value) {
  SetBit(&object->status, MAP_OBJ_STATUS_NO_INTERACTION, value);
}
BOOL MapObject_CanBeTalkedTo(const MapObject *object) {
  return !MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_NO_INTERACTION);
}
void MapObject_SetHeightCalculationDisabled(MapObject *object, BOOL value) {
  SetBit(&object->status, MAP_OBJ_STATUS_HEIGHT_CALC_DISABLED, value);
}
BOOL MapObject_IsHeightCalculationDisabled(const MapObject *object) {
  return MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_HEIGHT_CALC_DISABLED);
}
void MapObject_SetReflectionShown(MapObject *object, BOOL value) {
  SetBit(&object->status, MAP_OBJ_STATUS_REFLECTION_SHOWN, value);
}
BOOL MapObject_IsReflectionShown(const MapObject *object) {
  return MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_REFLECTION_SHOWN);
}
void MapObject_SetBorrowed(MapObject *object, BOOL value) { SetBit(&object->status, MAP_OBJ_STATUS_BORROWED, value); }
BOOL MapObject_IsBorrowed(const MapObject *object) {
  return MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_BORROWED);
}
void MapObject_SetRippleShown(MapObject *object, BOOL value) {
  SetBit(&object->status, MAP_OBJ_STATUS_RIPPLE_SHOWN, value);
}
BOOL MapObject_IsRippleShown(const MapObject *object) {
  return MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_RIPPLE_SHOWN);
}
void MapObject_SetFlagDoNotSinkIntoTerrain(MapObject *object, BOOL value) {
  SetBit(&object->status, MAP_OBJ_STATUS_NO_SINKING, value);
}
BOOL MapObject_CheckFlagDoNotSinkIntoTerrain(const MapObject *object) {
  return MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_NO_SINKING);
}
void MapObject_SetElevatedBridgeStatus(MapObject *object, BOOL value) {
  SetBit(&object->status, MAP_OBJ_STATUS_ON_ELEVATED_BRIDGE, value);
}
BOOL MapObject_IsStatusOnElevatedBridge(const MapObject *object) {
  return MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_ON_ELEVATED_BRIDGE);
}
void MapObject_SetDynamicHeightCalculationEnabled(MapObject *object, BOOL value) {
  SetBit(&object->status, MAP_OBJ_STATUS_DYNAMIC_HEIGHT, value);
}
BOOL MapObject_IsDynamicHeightCalculationEnabled(const MapObject *object) {
  return MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_DYNAMIC_HEIGHT);
}
void MapObject_SetOffGrid(MapObject *object, BOOL value) { SetBit(&object->status2, MAP_OBJ_STATUS2_OFF_GRID, value); }
BOOL MapObject_IsOffGrid(const MapObject *object) { return (object->status2 & MAP_OBJ_STATUS2_OFF_GRID) != 0; }

void MapObject_Face(MapObject *object, s32 dir) {
  // The old direction moves into the previous one even when the direction does not change. Facing
  // 2 from 0 leaves previous 0; facing 2 again makes both 2.
  object->prevFacingDir = object->facingDir;
  object->facingDir = dir;
}
void MapObject_TryFace(MapObject *object, s32 dir) {
  // The lock bit holds the facing direction alone; MapObject_Turn ignores it.
  if (!(object->status & MAP_OBJ_STATUS_LOCK_DIR)) MapObject_Face(object, dir);
}
void MapObject_Turn(MapObject *object, s32 dir) {
  object->prevMovingDir = object->movingDir;
  object->movingDir = dir;
}
void MapObject_TryFaceAndTurn(MapObject *object, s32 dir) {
  // With the direction locked, the object can move one way while looking another: facing 0 and
  // locked, a call with 3 leaves facing 0 and sets moving to 3.
  MapObject_TryFace(object, dir);
  MapObject_Turn(object, dir);
}
s32 MapObject_GetFacingDir(const MapObject *object) { return object->facingDir; }
s32 MapObject_GetPrevFacingDir(const MapObject *object) { return object->prevFacingDir; }
s32 MapObject_GetMovingDir(const MapObject *object) { return object->movingDir; }
s32 MapObject_GetInitialDir(const MapObject *object) { return object->initialDir; }
void MapObject_SetInitialDir(MapObject *object, s32 dir) { object->initialDir = dir; }

// These accessors touch the one field and nothing else. Storing a movement type or graphics ID
// this way does not change the functions in use; MapObject_SwitchMovementType and
// MapObject_ChangeGraphics do that.
#define QZ_FIELD_ACCESSORS(Name, type, member)                                 \
  type MapObject_Get##Name(const MapObject *object) { return object->member; } \
  void MapObject_Set##Name(MapObject *object, type value) { object->member = value; }

QZ_FIELD_ACCESSORS(LocalID, u32, localID)
QZ_FIELD_ACCESSORS(MapHeaderID, u32, mapID)
QZ_FIELD_ACCESSORS(GraphicsID, u32, graphicsID)
QZ_FIELD_ACCESSORS(MovementType, u32, movementType)
QZ_FIELD_ACCESSORS(TrainerType, u32, trainerType)
QZ_FIELD_ACCESSORS(Flag, u32, flag)
QZ_FIELD_ACCESSORS(Script, u32, script)
QZ_FIELD_ACCESSORS(MovementRangeX, s32, movementRangeX)
QZ_FIELD_ACCESSORS(MovementRangeZ, s32, movementRangeZ)
QZ_FIELD_ACCESSORS(XInitial, s32, xInitial)
QZ_FIELD_ACCESSORS(YInitial, s32, yInitial)
QZ_FIELD_ACCESSORS(ZInitial, s32, zInitial)
QZ_FIELD_ACCESSORS(XPrev, s32, xPrev)
QZ_FIELD_ACCESSORS(YPrev, s32, yPrev)
QZ_FIELD_ACCESSORS(ZPrev, s32, zPrev)
QZ_FIELD_ACCESSORS(X, s32, x)
QZ_FIELD_ACCESSORS(Y, s32, y)
QZ_FIELD_ACCESSORS(Z, s32, z)
QZ_FIELD_ACCESSORS(MovementAction, s32, movementAction)
QZ_FIELD_ACCESSORS(MovementStep, s32, movementStep)
QZ_FIELD_ACCESSORS(MoveTask, SysTask *, moveTask)
#undef QZ_FIELD_ACCESSORS

s32 MapObject_GetDataAt(const MapObject *object, u32 index) {
  // Same bounds as the event's data: three values, and an index past them asserts and reads as 0.
  if (index > 2) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return object->data[index];
}
void MapObject_SetDataAt(MapObject *object, s32 value, u32 index) {
  if (index > 2) {
    ErrorHandling_AssertFail();
    return;
  }
  object->data[index] = value;
}
// Changes the tile coordinate alone. The previous tile and the fixed-point position stay as they
// were and have to be updated separately.
void MapObject_AddX(MapObject *object, s32 value) { object->x += value; }
void MapObject_AddY(MapObject *object, s32 value) { object->y += value; }
void MapObject_AddZ(MapObject *object, s32 value) { object->z += value; }
void MapObject_AdvanceMovementStep(MapObject *object) { object->movementStep++; }
u32 MapObject_GetCurrTileBehavior(const MapObject *object) { return object->currTileBehavior; }
void MapObject_SetCurrTileBehavior(MapObject *object, u32 value) { object->currTileBehavior = (u16)value; }
u32 MapObject_GetPrevTileBehavior(const MapObject *object) { return object->prevTileBehavior; }
void MapObject_SetPrevTileBehavior(MapObject *object, u32 value) { object->prevTileBehavior = (u16)value; }
void MapObject_GetSpriteJumpOffset(const MapObject *object, VEC_Vec *out) { *out = object->spriteJumpOffset; }
void MapObject_SetSpriteJumpOffset(MapObject *object, const VEC_Vec *value) { object->spriteJumpOffset = *value; }
void MapObject_GetSpritePosOffset(const MapObject *object, VEC_Vec *out) { *out = object->spritePosOffset; }
void MapObject_SetSpritePosOffset(MapObject *object, const VEC_Vec *value) { object->spritePosOffset = *value; }
void MapObject_GetSpriteTerrainOffset(const MapObject *object, VEC_Vec *out) { *out = object->spriteTerrainOffset; }
void MapObject_SetSpriteTerrainOffset(MapObject *object, const VEC_Vec *value) { object->spriteTerrainOffset = *value; }
void MapObject_SetPos(MapObject *object, const VEC_Vec *pos) { object->pos = *pos; }
void MapObject_GetPosPtr(const MapObject *object, VEC_Vec *out) { *out = object->pos; }
// Points into the object itself, so it follows later moves and reads zeros once the object is
// deleted. MapObject_GetPosPtr gives a copy.
const VEC_Vec *MapObject_GetPos(const MapObject *object) { return &object->pos; }
FX_fx32 MapObject_GetPosY(const MapObject *object) { return object->pos.y; }
void MapObject_SetMapObjectManager(MapObject *object, MapObjectManager *manager) { object->manager = manager; }
// Compares the low 16 bits, because events store the script in 16 bits while the object's
// accessors handle a wider value.
BOOL MapObject_HasNoScript(const MapObject *object) { return (object->script & 0xFFFF) == MAP_OBJ_SCRIPT_NONE; }
u32 MapObject_GetHomeMapID(const MapObject *object) {
  // The field is a map ID just while the object is borrowed. Otherwise this asserts and still
  // returns the raw value, which is then an event flag.
  if (!MapObject_IsBorrowed(object)) ErrorHandling_AssertFail();
  return object->flag;
}
s32 MapObject_GetYLevelFromPos(const MapObject *object) { return LevelOf(object->pos.y); }
void MapObject_SetDrawAnimCode(MapObject *object, u32 code) { object->drawAnimCode = code; }
u32 MapObject_GetDrawAnimCode(MapObject *object) {
  // Not a plain read: the stored code is passed through the step animation routine together with
  // the object, and the result is returned without being stored here.
  return (u32)PortSpeed4_RunStepAnim(object, (int)object->drawAnimCode);
}

void *MapObject_InitMovementTypeData(MapObject *object, u32 size) {
  // Call this once when a movement type starts, since it wipes the requested bytes. Later reads go
  // through the matching getter, which returns the same area untouched. The trainer, movement and
  // renderer data have areas of their own.
  return WorkArea(object->movementTypeData, MAP_OBJ_WORK_AREA, size);
}
void *MapObject_GetMovementTypeData(MapObject *object) { return object->movementTypeData; }
void *MapObject_InitTrainerTypeData(MapObject *object, u32 size) {
  return WorkArea(object->trainerTypeData, MAP_OBJ_WORK_AREA, size);
}
void *MapObject_GetTrainerTypeData(MapObject *object) { return object->trainerTypeData; }
void *MapObject_InitMovementData(MapObject *object, u32 size) {
  return WorkArea(object->movementData, MAP_OBJ_WORK_AREA, size);
}
void *MapObject_GetMovementData(MapObject *object) { return object->movementData; }
void *MapObject_InitRendererData(MapObject *object, u32 size) {
  // The renderer's area has its own size limit, separate from that of the other three.
  return WorkArea(object->rendererData, MAP_OBJ_RENDERER_WORK_AREA, size);
}
void *MapObject_GetRendererData(MapObject *object) { return object->rendererData; }

// ---------------------------------------------------------------- graphics

void MapObject_CreateGraphics(MapObject *object) {
  // An object made before the graphics are ready simply waits; sub_02061C48 or
  // MapObjectMan_ResumeAllGraphics makes its graphics later.
  if (!GraphicsReady(object->manager)) return;
  // The height is settled before the renderer's creation step runs, so that step sees the
  // recalculated object.
  if (object->status & MAP_OBJ_STATUS_HEIGHT_PENDING) MapObject_RecalculateObjectHeight(object);
  object->drawAnimCode = 0;
  object->status &= ~MAP_OBJ_STATUS_GRAPHICS_LOADING;
  // The draw code and the loading bit are reset even for an object that keeps its existing
  // renderer.
  if (object->status & MAP_OBJ_STATUS_GRAPHICS_READY) return;
  const MapObjectRendererFuncs *renderer = RendererOf(object->graphicsID);
  if (!renderer) {
    ErrorHandling_AssertFail();
    // The ready bit stays clear on this path, so the object counts as having no graphics and a
    // later call looks the renderer up again.
    SetNoRenderer(object);
    return;
  }
  // The operations are copied before MapObject_NewGraphics, which calls through rendererNew. The
  // ready bit follows once creation has run.
  object->rendererNew = renderer->newFunc;
  object->rendererUpdate = renderer->update;
  object->rendererFree = renderer->freeFunc;
  object->rendererPause = renderer->pause;
  object->rendererResume = renderer->resume;
  MapObject_NewGraphics(object);
  object->status |= MAP_OBJ_STATUS_GRAPHICS_READY;
}

void MapObject_ResetTerrainEffects(MapObject *object) {
  // Clearing the shown bits alone frees nothing. It makes the object forget which effects it had,
  // and the start bit marks its movement as beginning anew.
  object->status |= MAP_OBJ_STATUS_START_MOVEMENT;
  object->status &= ~(MAP_OBJ_STATUS_SHADOW_SHOWN | MAP_OBJ_STATUS_HIDE_SHADOW | MAP_OBJ_STATUS_REFLECTION_SHOWN |
                      MAP_OBJ_STATUS_RIPPLE_SHOWN);
}

void MapObject_SetGraphics(MapObject *object, u32 graphicsID) {
  object->graphicsID = graphicsID;
  MapObject_ResetTerrainEffects(object);
  // Without this MapObject_CreateGraphics would return early and keep the old renderer. The old
  // graphics are not freed here, so they must be gone already; MapObject_ChangeGraphics takes care
  // of that.
  object->status &= ~MAP_OBJ_STATUS_GRAPHICS_READY;
  MapObject_CreateGraphics(object);
}

BOOL MapObject_HasGraphics(const MapObject *object) {
  return GraphicsReady(object->manager) && (object->status & MAP_OBJ_STATUS_GRAPHICS_READY);
}

void MapObject_ChangeGraphics(MapObject *object, u32 graphicsID) {
  // Removal comes first, while the old free operation is still in place. It also sets the ID to
  // none, so the new ID has to be stored after it.
  if (MapObject_HasGraphics(object)) MapObject_RemoveGraphics(object);
  MapObject_SetGraphics(object, graphicsID);
}

void MapObject_RemoveGraphics(MapObject *object) {
  if (GraphicsReady(object->manager)) {
    // Freed just when the object really has graphics; the bit is then cleared so they are not
    // released twice.
    if (object->status & MAP_OBJ_STATUS_GRAPHICS_READY) MapObject_FreeGraphics(object);
    object->status &= ~MAP_OBJ_STATUS_GRAPHICS_READY;
  }
  // The object itself lives on and keeps moving, without a picture, until MapObject_SetGraphics
  // gives it another ID.
  object->graphicsID = MAP_OBJ_GFX_NONE;
  SetNoRenderer(object);
}

void MapObject_NewGraphics(MapObject *object) {
  // The pointer is null in an object that has not been given a renderer yet. The other four
  // operations make the same check.
  if (object->rendererNew) object->rendererNew(object);
}
void MapObject_UpdateGraphics(MapObject *object) {
  if (object->rendererUpdate) object->rendererUpdate(object);
}
void MapObject_FreeGraphics(MapObject *object) {
  if (object->rendererFree) object->rendererFree(object);
}
void MapObject_PauseGraphics(MapObject *object) {
  if (object->rendererPause) object->rendererPause(object);
}
void MapObject_ResumeGraphics(MapObject *object) {
  if (object->rendererResume) object->rendererResume(object);
}

// ---------------------------------------------------------------- movement types

const MapObjectMovementFuncs *MapObject_GetMovementTypeFuncs(u32 movementType) {
  // A type from a save or an event past the table reads as type 0.
  if (movementType >= MOVEMENT_TYPE_COUNT) {
    ErrorHandling_AssertFail();
    movementType = 0;
  }
  return gMovementTypeFuncs[movementType];
}

void MapObject_SetMovementTypeFuncs(MapObject *object) {
  // Three of the functions are stored in the object, so a changed movement type has no effect on
  // them until this runs again.
  const MapObjectMovementFuncs *funcs = MapObject_GetMovementTypeFuncs(object->movementType);
  object->movementInit = funcs->init;
  object->movementMove = funcs->move;
  object->movementDelete = funcs->deleteFunc;
}

void MapObject_InitMove(MapObject *object) {
  // The movement type is set up before the trainer behaviour. The stored init pointer must be
  // current, so MapObject_SetMovementTypeFuncs comes first.
  if (object->movementInit) object->movementInit(object);
  MapObject_InitTrainerTypeBehavior(object);
}

void MapObject_SwitchMovementType(MapObject *object, u32 movementType) {
  // The old type cleans up while its own delete function and data are still there. The move task
  // is left as it is, with the priority chosen when it was started.
  MapObject_RunMovementDelete(object);
  object->movementType = movementType;
  MapObject_SetMovementTypeFuncs(object);
  MapObject_InitMove(object);
}

void MapObject_RunMovementUpdate(MapObject *object) {
  if (object->movementMove) object->movementMove(object);
}
void MapObject_RunMovementDelete(MapObject *object) {
  if (object->movementDelete) object->movementDelete(object);
}
void MapObject_RunMovementRestore(MapObject *object) {
  // The restore function is not kept in the object, so it is looked up from the current type at
  // each call.
  const MapObjectMovementFuncs *funcs = MapObject_GetMovementTypeFuncs(object->movementType);
  if (funcs->restore) funcs->restore(object);
}

// ---------------------------------------------------------------- placement and tasks

void MapObject_SetPosDirFromCoords(MapObject *object, s32 x, s32 y, s32 z, s32 dir) {
  // Converts tiles to centres and the level to a height of 0x8000 per level. Tile 5 at level 2
  // becomes 0x58000 and 0x10000, which the call below turns back into 5 and 2.
  const VEC_Vec pos = {TileCentre(x), (FX_fx32)((u32)y << 15), TileCentre(z)};
  MapObject_SetPosDirFromVec(object, &pos, dir);
}

void MapObject_SetPosDirFromVec(MapObject *object, const VEC_Vec *pos, s32 dir) {
  // Previous and current tile are made equal, so the old place no longer counts as one the object
  // is just leaving.
  object->x = object->xPrev = TileOf(pos->x);
  object->y = object->yPrev = LevelOf(pos->y);
  object->z = object->zPrev = TileOf(pos->z);
  // The exact position is kept, including any offset inside the tile, while the tile numbers above
  // are rounded down from it.
  object->pos = *pos;
  MapObject_Face(object, dir);
  // The object is put at the start of a movement and the bits of any step in progress are dropped;
  // otherwise that step would carry on from the new place.
  object->status |= MAP_OBJ_STATUS_START_MOVEMENT;
  object->status &= ~(MAP_OBJ_STATUS_MOVING | MAP_OBJ_STATUS_END_MOVEMENT);
  LocalMapObj_ClearAnimation(object);
}

void MapObject_ResetWithLocalID(MapObject *object, u32 localID) {
  object->localID = localID;
  MapObject_ResetTerrainEffects(object);
}

void MapObjectMan_AddMoveTask(MapObjectManager *manager, MapObject *object) {
  u32 priority = manager->taskBasePriority;
  // Objects that follow another update after everyone else.
  if (object->movementType == 48 || object->movementType == 50) priority += 2;
  object->moveTask = SysTask_Start(MapObjectTask_Move, object, priority);
  // The object stays in its slot without a task in this case, and MapObject_Delete checks for the
  // null pointer.
  if (!object->moveTask) ErrorHandling_AssertFail();
}

u32 MapObject_CalculateTaskPriority(const MapObject *object, u32 offset) {
  return object->manager->taskBasePriority + offset;
}

void MapObjectTask_Move(SysTask *, void *param) {
  MapObject *object = (MapObject *)param;
  MapObject_Move(object);
  // Moving can delete the object, which zeroes its slot. The manager pointer would then be null,
  // so the active bit has to be checked before it is followed.
  if (!(object->status & MAP_OBJ_STATUS_ACTIVE)) return;
  // Drawing comes after moving in the same task run, so it uses the position just reached.
  if (GraphicsReady(object->manager)) MapObject_Draw(object);
}

}  // namespace QZ_NS
