// The map objects in save block 11: one 80-byte record per active object,
// and a continued game's objects rebuilt from them with their tiles,
// facings, status and work areas as they were.
#include <cstdio>
#include <cstring>

#include "f/field_system.h"
#include "f/map_object.h"
#include "f/movement_action.h"
#include "f/overworld_state.h"
#include "f/services.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

// FieldSystem_SaveObjects and FieldSystem_LoadObjects cast the block straight to an array of
// records, so the two sizes must match exactly.
static_assert(sizeof(FieldOverworldSave) == SAVED_MAP_OBJECTS * sizeof(MapObjectSaveRecord),
              "block 11 holds the saved objects");

// What a loaded object never keeps from its save.
constexpr u32 RESTORE_CLEARED = MAP_OBJ_STATUS_END_MOVEMENT | MAP_OBJ_STATUS_PAUSE_MOVEMENT | MAP_OBJ_STATUS_HIDDEN |
                                MAP_OBJ_STATUS_GRAPHICS_READY | MAP_OBJ_STATUS_START_JUMP | MAP_OBJ_STATUS_END_JUMP |
                                MAP_OBJ_STATUS_NO_COLLISION | MAP_OBJ_STATUS_NO_INTERACTION |
                                MAP_OBJ_STATUS_GRAPHICS_PAUSED | MAP_OBJ_STATUS_GRAPHICS_LOADING |
                                MAP_OBJ_STATUS_HEIGHT_CALC_DISABLED;
// These bits say that an effect is already running. After a load none is, and a bit left set would
// keep Shadow, Ripple or Reflection from starting it again.
constexpr u32 TERRAIN_EFFECTS = MAP_OBJ_STATUS_SHADOW_SHOWN | MAP_OBJ_STATUS_HIDE_SHADOW |
                                MAP_OBJ_STATUS_REFLECTION_SHOWN | MAP_OBJ_STATUS_RIPPLE_SHOWN;
static_assert(RESTORE_CLEARED == 0xEF4248 && TERRAIN_EFFECTS == 0x5108000, "the bits a restore clears");

}  // namespace

// Fields are narrowed to the record's types, so values must fit them; the unlimited range of -1
// survives as a signed byte. The status goes in whole, and its active bit is what later marks the
// record as used.
void MapObject_Save(FieldSystem *fieldSystem, MapObject *object, MapObjectSaveRecord *r) {
  r->status = object->status;
  r->status2 = object->status2;
  r->localID = (u8)object->localID;
  r->movementType = (u8)object->movementType;
  r->movementRangeX = (s8)object->movementRangeX;
  r->movementRangeZ = (s8)object->movementRangeZ;
  r->initialDir = (s8)object->initialDir;
  r->facingDir = (s8)object->facingDir;
  r->movingDir = (s8)object->movingDir;
  r->mapID = (u16)object->mapID;
  r->graphicsID = (u16)object->graphicsID;
  r->trainerType = (u16)object->trainerType;
  r->flag = (u16)object->flag;
  r->script = (u16)object->script;
  for (u32 i = 0; i < 3; i++) r->data[i] = (s16)object->data[i];
  r->xInitial = (s16)object->xInitial;
  r->yInitial = (s16)object->yInitial;
  r->zInitial = (s16)object->zInitial;
  r->x = (s16)object->x;
  r->y = (s16)object->y;
  r->z = (s16)object->z;
  // An object in mid-step has its grid coordinates on the destination already while its position
  // is still between tiles. The height is therefore looked up at the centre of the saved tile,
  // where the object will stand after loading.
  VEC_Vec at = {0, object->pos.y, 0};
  VecFx32_SetPosFromMapCoords(r->x, r->z, &at);
  const BOOL found =
      MapObject_RecalculatePositionHeightEx(fieldSystem, &at, MapObject_IsDynamicHeightCalculationEnabled(object));
  // Without an answer from the terrain, or with the calculation disabled, the object's present
  // height is kept.
  r->height = found && !MapObject_IsHeightCalculationDisabled(object) ? at.y : object->pos.y;
  // The work areas are copied as raw bytes, so a pointer kept in them would mean nothing after a
  // load.
  std::memcpy(r->movementTypeData, object->movementTypeData, MAP_OBJ_WORK_AREA);
  std::memcpy(r->trainerTypeData, object->trainerTypeData, MAP_OBJ_WORK_AREA);
}

// This fills in the saved fields only. The object is not usable until MapObject_RestoreAfterLoad
// has set its manager, previous coordinates, movement functions and graphics.
void MapObject_LoadSave(MapObject *object, const MapObjectSaveRecord *r) {
  object->status = r->status;
  object->status2 = r->status2;
  object->localID = r->localID;
  object->mapID = r->mapID;
  object->graphicsID = r->graphicsID;
  object->movementType = r->movementType;
  object->trainerType = r->trainerType;
  object->flag = r->flag;
  object->script = r->script;
  object->initialDir = r->initialDir;
  MapObject_Face(object, r->facingDir);
  MapObject_Turn(object, r->movingDir);
  for (u32 i = 0; i < 3; i++) object->data[i] = r->data[i];
  object->movementRangeX = r->movementRangeX;
  object->movementRangeZ = r->movementRangeZ;
  object->xInitial = r->xInitial;
  object->yInitial = r->yInitial;
  object->zInitial = r->zInitial;
  object->x = r->x;
  object->y = r->y;
  object->z = r->z;
  // Only the height is known here; x and z stay 0 until the restore derives them from the tile.
  object->pos = {0, r->height, 0};
  std::memcpy(object->movementTypeData, r->movementTypeData, MAP_OBJ_WORK_AREA);
  std::memcpy(object->trainerTypeData, r->trainerTypeData, MAP_OBJ_WORK_AREA);
}

// Position and manager are set before the steps that build on the object, and the movement
// functions are looked up before RunMovementRestore resumes the saved movement.
void MapObject_RestoreAfterLoad(MapObjectManager *manager, MapObject *object) {
  // The start bit makes the first MapObject_Move apply the placed effects, which brings back the
  // shadow, ripple and reflection whose bits are cleared next. Pending height and tile bits are
  // not cleared, so those lookups are still retried.
  object->status |= MAP_OBJ_STATUS_ACTIVE | MAP_OBJ_STATUS_START_MOVEMENT;
  object->status &= ~(RESTORE_CLEARED | TERRAIN_EFFECTS);
  VecFx32_SetPosFromMapCoords(object->x, object->z, &object->pos);
  // Previous and current tile become the same, so the object does not block a tile left over from
  // the slot's former user.
  MapObject_UpdateCoords(object);
  object->manager = manager;
  MapObject_SetMovementTypeFuncs(object);
  LocalMapObj_ClearAnimation(object);
  MapObject_CreateGraphics(object);
  MapObjectMan_AddMoveTask(manager, object);
  MapObject_RunMovementRestore(object);
  manager->objectCount++;
}

namespace {

// The active bit alone marks a slot as taken. LoadSave copies it in from the record, so the next
// search moves past that slot.
MapObject *FreeSlot(MapObjectManager *manager) {
  MapObject *o = manager->objects;
  for (u32 i = 0; i < manager->maxObjects; i++, o++)
    if (!(o->status & MAP_OBJ_STATUS_ACTIVE)) return o;
  return nullptr;
}

}  // namespace

// Records are packed without gaps and slot numbers are not stored: objects in slots 0, 2 and 5
// fill records 0, 1 and 2. If there are more active objects than records, it asserts and the rest
// are not saved.
void MapObjectMan_SaveAll(FieldSystem *fieldSystem, const MapObjectManager *manager, MapObjectSaveRecord *records,
                          u32 count) {
  u32 used = 0;
  MapObject *o = manager->objects;
  for (u32 i = 0; i < manager->maxObjects; i++, o++) {
    if (!(o->status & MAP_OBJ_STATUS_ACTIVE)) continue;
    if (used >= count) {
      ErrorHandling_AssertFail();
      break;
    }
    MapObject_Save(fieldSystem, o, &records[used++]);
  }
  // Zeroed records lack the active bit, so the loader skips them and no object from an earlier
  // save comes back.
  if (used < count) std::memset(&records[used], 0, (count - used) * sizeof(MapObjectSaveRecord));
}

// Each used record takes the first free slot, so an object may return in a different slot than it
// had. With no slot left it asserts and drops that record, then goes on.
void MapObjectMan_LoadAllObjects(MapObjectManager *manager, const MapObjectSaveRecord *records, u32 count) {
  for (u32 i = 0; i < count; i++) {
    if (!(records[i].status & MAP_OBJ_STATUS_ACTIVE)) continue;
    MapObject *object = FreeSlot(manager);
    if (!object) {
      ErrorHandling_AssertFail();
      continue;
    }
    MapObject_LoadSave(object, &records[i]);
    MapObject_RestoreAfterLoad(manager, object);
  }
}

void FieldSystem_SaveObjects(FieldSystem *fieldSystem) {
  FieldOverworldSave *block = SaveData_GetFieldOverworldSave(fieldSystem->saveData);
  MapObjectMan_SaveAll(fieldSystem, fieldSystem->mapObjMan, (MapObjectSaveRecord *)block->objects, SAVED_MAP_OBJECTS);
}

// Objects already active in the manager are kept, and the loaded ones are added in the free slots.
void FieldSystem_LoadObjects(FieldSystem *fieldSystem) {
  FieldOverworldSave *block = SaveData_GetFieldOverworldSave(fieldSystem->saveData);
  MapObjectMan_LoadAllObjects(fieldSystem->mapObjMan, (const MapObjectSaveRecord *)block->objects, SAVED_MAP_OBJECTS);
}

}  // namespace QZ_NS
