// The map objects: the people and things of a map, each in one slot of the
// manager with its own per-frame task; how they are made from the map's
// object events, handed between neighbouring maps, found, flagged, moved
// and saved.
#pragma once
#include "base/qz_types.h"

#include "fx/fx.h"
#include "fx/fx_vec.h"

#include "f/map_object_gfx_resources.h"

namespace QZ_NS {

// Models a map's people and things as MapObject slots in an array reached through
// MapObjectManager, with two flag words per slot steering what each one does. An ObjectEvent from
// the map's data is widened into a MapObject when it is added; from then on the object carries its
// own coordinates, function pointers and work areas. Its movementType and graphicsID select table
// rows whose functions take nothing but the object. For a save, the object is narrowed into an
// 80-byte MapObjectSaveRecord without pointers, so loading goes through MapObject_LoadSave and
// then MapObject_RestoreAfterLoad, which also takes the manager.
struct FieldSystem;
struct MapObject;
struct MapObjectManager;
struct ObjectEvent;
struct SysTask;

// Flags for MapObjectManager::status only. They overlap in value with the object flags below, and
// the parameters are plain u32, so the type check can't catch a mix-up: 4 is STOP_DRAWING here,
// START_MOVEMENT in an object's status and OFF_GRID in its status2.
enum : u32 {
  MAP_OBJ_MAN_STATUS_GRAPHICS_READY = 1 << 0,
  MAP_OBJ_MAN_STATUS_STOP_MOVEMENT = 1 << 1,
  MAP_OBJ_MAN_STATUS_STOP_DRAWING = 1 << 2,
  MAP_OBJ_MAN_STATUS_NO_SHADOWS = 1 << 3,
};

// Flags for MapObject::status, one bit each from 0 to 29, so masks can be or-ed together. The save
// record has a full u32 for this word, so renumbering a flag changes how records already written
// are read.
enum : u32 {
  MAP_OBJ_STATUS_ACTIVE = 1u << 0,
  MAP_OBJ_STATUS_MOVING = 1u << 1,
  MAP_OBJ_STATUS_START_MOVEMENT = 1u << 2,
  MAP_OBJ_STATUS_END_MOVEMENT = 1u << 3,
  MAP_OBJ_STATUS_ACTION_SET = 1u << 4,
  MAP_OBJ_STATUS_ACTION_FINISHED = 1u << 5,
  MAP_OBJ_STATUS_PAUSE_MOVEMENT = 1u << 6,
  MAP_OBJ_STATUS_LOCK_DIR = 1u << 7,
  MAP_OBJ_STATUS_PAUSE_ANIMATION = 1u << 8,
  MAP_OBJ_STATUS_HIDDEN = 1u << 9,
  MAP_OBJ_STATUS_PERSISTENT = 1u << 10,
  MAP_OBJ_STATUS_TILE_PENDING = 1u << 11,
  MAP_OBJ_STATUS_HEIGHT_PENDING = 1u << 12,
  MAP_OBJ_STATUS_DRAW_WITHOUT_HEIGHT = 1u << 13,
  MAP_OBJ_STATUS_GRAPHICS_READY = 1u << 14,
  MAP_OBJ_STATUS_SHADOW_SHOWN = 1u << 15,
  MAP_OBJ_STATUS_START_JUMP = 1u << 16,
  MAP_OBJ_STATUS_END_JUMP = 1u << 17,
  MAP_OBJ_STATUS_NO_COLLISION = 1u << 18,
  MAP_OBJ_STATUS_NO_INTERACTION = 1u << 19,
  MAP_OBJ_STATUS_HIDE_SHADOW = 1u << 20,
  MAP_OBJ_STATUS_GRAPHICS_PAUSED = 1u << 21,
  MAP_OBJ_STATUS_GRAPHICS_LOADING = 1u << 22,
  MAP_OBJ_STATUS_HEIGHT_CALC_DISABLED = 1u << 23,
  MAP_OBJ_STATUS_REFLECTION_SHOWN = 1u << 24,
  MAP_OBJ_STATUS_BORROWED = 1u << 25,
  MAP_OBJ_STATUS_RIPPLE_SHOWN = 1u << 26,
  MAP_OBJ_STATUS_NO_SINKING = 1u << 27,
  MAP_OBJ_STATUS_ON_ELEVATED_BRIDGE = 1u << 28,
  MAP_OBJ_STATUS_DYNAMIC_HEIGHT = 1u << 29,
  // Belongs to status2, not to status, although it shares this enum. Passed to a function that
  // works on status, the same value 4 would mean START_MOVEMENT.
  MAP_OBJ_STATUS2_OFF_GRID = 1u << 2,
};

enum : u32 {
  MAP_OBJECTS_FIELD = 64,
  MAP_OBJECTS_TASK_PRIORITY = 5,
  MOVEMENT_TYPE_COUNT = 68,
  TRAINER_TYPE_COUNT = 12,
  MAP_OBJ_GFX_INVISIBLE = 0x2000,
  // The none ids here are 16 bits wide to fit the u16 fields of ObjectEvent and the save record.
  // Widened to u32 they read 65535; a -1 stored in a u32 field would be 0xFFFFFFFF and not match.
  MAP_OBJ_GFX_NONE = 0xFFFF,
  MAP_OBJ_GFX_VARIABLE_FIRST = 101,
  MAP_OBJ_GFX_VARIABLE_LAST = 116,
  MAP_OBJ_GFX_VARIABLES = 0x4020,
  MAP_OBJ_SCRIPT_NONE = 0xFFFF,
  // Sizes three areas in MapObject and two in MapObjectSaveRecord. Raising it by 4 makes the
  // record 80 + 2 * 4 = 88 bytes, which fails the layout assertion below.
  MAP_OBJ_WORK_AREA = 16,
  // Used only by the live object, so a change here leaves the save record's layout alone.
  MAP_OBJ_RENDERER_WORK_AREA = 32,
  MOVEMENT_ACTION_NONE = 255,
  // Collision answers of a step.
  COLLISION_OUT_OF_RANGE = 1 << 0,
  // The answers are separate bits, so one result can give several reasons: 6 is terrain and an
  // object together. Test with a mask, not by equality.
  COLLISION_TERRAIN = 1 << 1,
  COLLISION_OBJECT = 1 << 2,
  COLLISION_LEVEL_CHANGE = 1 << 3,
};

// The one signature shared by movement and renderer callbacks. A callback receives nothing but the
// object, so its state between frames has to live in the object's work areas, and it reaches the
// manager through the object's manager pointer.
typedef void (*MapObjectFunc)(MapObject *object);

// A row of the movement type table.
struct MapObjectMovementFuncs {
  // The key of the row, matched against an object's movementType.
  u32 movementType;
  MapObjectFunc init;
  MapObjectFunc move;
  MapObjectFunc deleteFunc;
  // The three functions before this one have a matching pointer in MapObject; this one has none,
  // so a caller must go back to the table row to reach it.
  MapObjectFunc restore;
};

// A renderer's five operations, as the renderer table gives them.
struct MapObjectRendererFuncs {
  // These five line up with rendererNew to rendererResume in MapObject. An operation added here
  // needs a pointer there too if objects are to carry it.
  MapObjectFunc newFunc;
  MapObjectFunc update;
  MapObjectFunc freeFunc;
  MapObjectFunc pause;
  MapObjectFunc resume;
};

// Ties a graphics id to its operations by pointer, so several ids can share one
// MapObjectRendererFuncs.
struct MapObjectRendererTableRow {
  u32 graphicsID;
  const MapObjectRendererFuncs *renderer;
};

// The live state of one slot. Its fields are mostly wider than those of ObjectEvent and
// MapObjectSaveRecord, so a value that fits here can still be too large for the save.
struct MapObject {
  u32 status;
  u32 status2;
  // Local IDs are numbered per map, and objects of neighbouring maps can be present together, so
  // only localID and mapID as a pair identify an object.
  u32 localID;
  u32 mapID;
  u32 graphicsID;
  u32 movementType;
  u32 trainerType;
  u32 flag;
  u32 script;
  s32 initialDir;
  s32 facingDir;
  s32 movingDir;
  // Neither previous direction has a field in MapObjectSaveRecord, so they don't come back from a
  // save by themselves.
  s32 prevFacingDir;
  s32 prevMovingDir;
  // Held as u16 in the event, s32 here and s16 in the save record. Keep values within -32768 to
  // 32767: 40000 fits the event, but would return from a record as 40000 - 65536 = -25536.
  s32 data[3];
  s32 movementRangeX;
  s32 movementRangeZ;
  s32 xInitial, yInitial, zInitial;
  // The previous tile, kept beside the current one so that an object between two tiles can be
  // looked up by either. It isn't part of the save record.
  s32 xPrev, yPrev, zPrev;
  // Whole-number grid coordinates, held separately from the fixed-point pos below. Code that
  // changes one has to keep the other in step, or the object is drawn on one tile and found on
  // another.
  s32 x, y, z;
  // Of this vector the save record has room for one component, its height field. The x and z parts
  // have to be worked out again from the grid coordinates after a load.
  VEC_Vec pos;
  // This and the next two offsets are stored apart from pos, so a jump or the terrain can shift
  // the sprite without disturbing the position that movement works from.
  VEC_Vec spriteJumpOffset;
  VEC_Vec spritePosOffset;
  VEC_Vec spriteTerrainOffset;
  u32 drawAnimCode;
  // The action and its step have no place in the save record, and neither does the movementData
  // area.
  s32 movementAction;
  s32 movementStep;
  // Only 16 bits are stored, although the setters take a u32.
  u16 currTileBehavior;
  u16 prevTileBehavior;
  SysTask *moveTask;
  // A pointer back to the manager that holds this slot; the field system is reached through it.
  MapObjectManager *manager;
  // These three pointers are separate from movementType. Changing the id alone leaves the previous
  // type's functions in place until they are set again.
  MapObjectFunc movementInit;
  MapObjectFunc movementMove;
  MapObjectFunc movementDelete;
  MapObjectFunc rendererNew;
  MapObjectFunc rendererUpdate;
  MapObjectFunc rendererFree;
  MapObjectFunc rendererPause;
  MapObjectFunc rendererResume;
  // Raw bytes that each movement type lays its own structure over. A u8 array asks for no
  // alignment of its own; these areas are aligned because they follow pointers and come in
  // multiples of 16 bytes, so a small field inserted before them could break that. The save record
  // carries this area as bytes, so a pointer stored in it would be meaningless after a load.
  u8 movementTypeData[MAP_OBJ_WORK_AREA];
  u8 trainerTypeData[MAP_OBJ_WORK_AREA];
  // Unlike the two areas before it, this one isn't in the save record, so it suits only state that
  // may be lost.
  u8 movementData[MAP_OBJ_WORK_AREA];
  u8 rendererData[MAP_OBJ_RENDERER_WORK_AREA];
};


struct MapObjectManager {
  u32 status;
  // The number of slots behind objects, and so the bound for a walk over them. Whether a slot is
  // in use is marked slot by slot with MAP_OBJ_STATUS_ACTIVE, so objectCount doesn't serve as that
  // bound.
  u32 maxObjects;
  u32 objectCount;
  u32 taskBasePriority;
  // Untyped, and not a parameter of MapObjectMan_New, so it has to be supplied separately through
  // MapObjectMan_SetVARC.
  void *graphicsArchive;
  MapObjectRenderResources renderResources;
  MapObject *objects;
  FieldSystem *fieldSystem;
};

// ---------------------------------------------------------------- the object events

u32 ObjectEvent_GetLocalID(const ObjectEvent *event);
// The setters for the u16 fields take a u32, but only the low 16 bits fit: 65537 would be kept as
// 1.
void ObjectEvent_SetLocalID(ObjectEvent *event, u32 value);
u32 ObjectEvent_GetGraphicsID(const ObjectEvent *event);
void ObjectEvent_SetGraphicsID(ObjectEvent *event, u32 value);
u32 ObjectEvent_GetMovementType(const ObjectEvent *event);
void ObjectEvent_SetMovementType(ObjectEvent *event, u32 value);
u32 ObjectEvent_GetTrainerType(const ObjectEvent *event);
void ObjectEvent_SetTrainerType(ObjectEvent *event, u32 value);
u32 ObjectEvent_GetHiddenFlag(const ObjectEvent *event);
void ObjectEvent_SetHiddenFlag(ObjectEvent *event, u32 value);
u32 ObjectEvent_GetScript(const ObjectEvent *event);
void ObjectEvent_SetScript(ObjectEvent *event, u32 value);
s32 ObjectEvent_GetInitialDir(const ObjectEvent *event);
void ObjectEvent_SetInitialDir(ObjectEvent *event, s32 value);
u32 ObjectEvent_GetDataAt(const ObjectEvent *event, u32 index);
// The value comes before the index, and both are u32, so swapping them passes the type check. The
// event has three data words, so index must be 0 to 2.
void ObjectEvent_SetDataAt(ObjectEvent *event, u32 value, u32 index);
s32 ObjectEvent_GetMovementRangeX(const ObjectEvent *event);
void ObjectEvent_SetMovementRangeX(ObjectEvent *event, s32 value);
s32 ObjectEvent_GetMovementRangeZ(const ObjectEvent *event);
void ObjectEvent_SetMovementRangeZ(ObjectEvent *event, s32 value);
// The field is u16, so the result lies between 0 and 65535 and is never negative.
s32 ObjectEvent_GetX(const ObjectEvent *event);
void ObjectEvent_SetX(ObjectEvent *event, s32 value);
// Y is a fixed-point height, while X and Z are whole grid coordinates, so the three can't be mixed
// in arithmetic without conversion.
FX_fx32 ObjectEvent_GetY(const ObjectEvent *event);
void ObjectEvent_SetY(ObjectEvent *event, FX_fx32 value);
s32 ObjectEvent_GetZ(const ObjectEvent *event);
void ObjectEvent_SetZ(ObjectEvent *event, s32 value);
BOOL ObjectEvent_HasNoScript(const ObjectEvent *event);
u32 ObjectEvent_GetHiddenFlagNoScript(const ObjectEvent *event);

// ---------------------------------------------------------------- the manager

MapObjectManager *MapObjectMan_New(FieldSystem *fieldSystem, u32 maxObjects, u32 basePriority);
void MapObjectMan_Delete(MapObjectManager *manager);
u32 MapObjectMan_GetMaxObjects(const MapObjectManager *manager);
u32 MapObjectMan_GetTaskBasePriority(const MapObjectManager *manager);
FieldSystem *MapObjectMan_FieldSystem(const MapObjectManager *manager);
// Start of a walk over the slots: step with MapObject_NextInArray and stop after
// MapObjectMan_GetMaxObjects steps, since the pointer itself carries no end.
MapObject *MapObjectMan_GetMapObject(const MapObjectManager *manager);
void MapObjectMan_SetVARC(MapObjectManager *manager, void *archive);
void *MapObjectMan_GetVARC(const MapObjectManager *manager);
MapObjectRenderResources *MapObjectMan_GetRenderResources(MapObjectManager *manager);
void MapObjectMan_SetStatusFlagOn(MapObjectManager *manager, u32 bits);
void MapObjectMan_SetStatusFlagOff(MapObjectManager *manager, u32 bits);
// The result is a u32 and not a BOOL, so compare it with zero and not with TRUE.
u32 MapObjectMan_CheckStatus(const MapObjectManager *manager, u32 bits);
void MapObjectMan_StopAllMovement(MapObjectManager *manager);
void MapObjectMan_StartAllMovement(MapObjectManager *manager);
void MapObjectMan_SetEndMovement(MapObjectManager *manager, BOOL value);
BOOL MapObjectMan_AreShadowsEnabled(const MapObjectManager *manager);
void MapObjectMan_PauseAllMovement(MapObjectManager *manager);
void MapObjectMan_UnpauseAllMovement(MapObjectManager *manager);
void MapObjectMan_PauseAllGraphics(MapObjectManager *manager);
void MapObjectMan_ResumeAllGraphics(MapObjectManager *manager);
// The graphics of every active object made (02061C48), or deleted for
// every active one that has them (02061BF0).
void sub_02061C48(MapObjectManager *manager);
void sub_02061BF0(MapObjectManager *manager);

// Each add gives the object, or null when no slot is free.
MapObject *MapObjectMan_AddMapObjectFromHeader(MapObjectManager *manager, const ObjectEvent *event, u32 mapID);
// Builds an object from plain values instead of an event. No local ID, script or flag is passed
// in, so a caller that needs particular ones sets them on the result, after checking it for null.
MapObject *MapObjectMan_AddMapObject(MapObjectManager *manager, s32 x, s32 z, s32 dir, u32 graphicsID, u32 movementType,
                                     u32 mapID);
// Here eventCount comes before mapID, while MapObjectMan_AddObjectsOfMap takes mapID first. All
// three numbers are u32, so a wrong order goes unnoticed by the type check.
MapObject *MapObjectMan_AddMapObjectFromLocalID(MapObjectManager *manager, u32 localID, u32 eventCount, u32 mapID,
                                                const ObjectEvent *events);
void MapObjectMan_AddObjectsOfMap(MapObjectManager *manager, u32 mapID, u32 eventCount, const ObjectEvent *events);
void MapObjectMan_DeleteAll(MapObjectManager *manager);
// The id, count and events must all describe the map being entered, not the one being left.
void MapObjectMan_DeleteObjectsNotInMap(MapObjectManager *manager, u32 newMapID, u32 eventCount,
                                        const ObjectEvent *events);

// Takes a local ID despite the name, not a slot index. No map is given, so when two maps' objects
// share a local ID the call can't say which one is meant; MapObject_IsLocalIDInMap can.
MapObject *MapObjMan_LocalMapObjByIndex(const MapObjectManager *manager, u32 localID);
MapObject *MapObjMan_GetLocalMapObjByMovementType(const MapObjectManager *manager, u32 movementType);
// Continues from *index; the next object whose status holds every bit.
BOOL MapObjectMan_FindObjectWithStatus(const MapObjectManager *manager, MapObject **object, s32 *index, u32 bits);
// No height is passed, so objects above or below one another on the same tile can't be told apart
// here, whereas MapObject_IsObjectAt also takes y. With alsoPrevious, the tile an object is just
// leaving counts as well.
MapObject *MapObjectMan_FindObjectAtCoords(const MapObjectManager *manager, s32 x, s32 z, BOOL alsoPrevious);

// ---------------------------------------------------------------- one object

void MapObject_Delete(MapObject *object);
void MapObject_SetFlagAndDeleteObject(MapObject *object);
FieldSystem *MapObject_FieldSystem(const MapObject *object);
MapObjectManager *MapObject_MapObjectManager(const MapObject *object);
MapObject *MapObject_NextInArray(MapObject *object);
BOOL MapObject_IsLocalIDInMap(const MapObject *object, u32 localID, u32 mapID);
BOOL MapObject_IsGraphicsLocalIDInMap(const MapObject *object, u32 graphicsID, u32 localID, u32 mapID);
u32 MapObject_GetEffectiveGraphicsID(const MapObject *object);
BOOL MapObject_CheckManagerStatus(const MapObject *object, u32 bits);

void MapObject_SetStatusFlagOn(MapObject *object, u32 bits);
void MapObject_SetStatusFlagOff(MapObject *object, u32 bits);
u32 MapObject_CheckStatus(const MapObject *object, u32 bits);
BOOL MapObject_CheckStatusFlag(const MapObject *object, u32 bits);
// Takes the whole word, unlike the On and Off forms, which take just the bits to change. A caller
// must include the flags it wants to keep, such as ACTIVE.
void MapObject_SetStatus(MapObject *object, u32 status);
u32 MapObject_GetStatus(const MapObject *object);
void MapObject_SetStatus2FlagOn(MapObject *object, u32 bits);
void MapObject_SetStatus2FlagOff(MapObject *object, u32 bits);
u32 MapObject_CheckStatus2(const MapObject *object, u32 bits);
void MapObject_SetStatus2(MapObject *object, u32 status);
u32 MapObject_GetStatus2(const MapObject *object);

BOOL MapObject_IsActive(const MapObject *object);
void MapObject_SetMoving(MapObject *object);
void MapObject_ClearMoving(MapObject *object);
BOOL MapObject_IsMoving(const MapObject *object);
void MapObject_SetStartMovement(MapObject *object);
void MapObject_SetEndMovementOff(MapObject *object);
BOOL MapObject_IsActionSet(const MapObject *object);
void MapObject_SetPauseMovementOn(MapObject *object);
void MapObject_SetPauseMovementOff(MapObject *object);
BOOL MapObject_IsMovementPaused(const MapObject *object);
void MapObject_SetHidden(MapObject *object, BOOL value);
BOOL MapObject_IsHidden(const MapObject *object);
void MapObject_SetFlagIsPersistent(MapObject *object, BOOL value);
BOOL MapObject_IsGraphicsReady(const MapObject *object);
void MapObject_SetGraphicsReady(MapObject *object);
// The sense is the reverse of the flag: TRUE here goes with MAP_OBJ_STATUS_NO_COLLISION being
// clear. MapObject_SetNoInteraction below has the same sense as its flag.
void MapObject_SetCollisionEnabled(MapObject *object, BOOL value);
void MapObject_SetNoInteraction(MapObject *object, BOOL value);
BOOL MapObject_CanBeTalkedTo(const MapObject *object);
void MapObject_SetHeightCalculationDisabled(MapObject *object, BOOL value);
BOOL MapObject_IsHeightCalculationDisabled(const MapObject *object);
void MapObject_SetReflectionShown(MapObject *object, BOOL value);
BOOL MapObject_IsReflectionShown(const MapObject *object);
void MapObject_SetBorrowed(MapObject *object, BOOL value);
BOOL MapObject_IsBorrowed(const MapObject *object);
void MapObject_SetRippleShown(MapObject *object, BOOL value);
BOOL MapObject_IsRippleShown(const MapObject *object);
void MapObject_SetFlagDoNotSinkIntoTerrain(MapObject *object, BOOL value);
BOOL MapObject_CheckFlagDoNotSinkIntoTerrain(const MapObject *object);
void MapObject_SetElevatedBridgeStatus(MapObject *object, BOOL value);
BOOL MapObject_IsStatusOnElevatedBridge(const MapObject *object);
void MapObject_SetDynamicHeightCalculationEnabled(MapObject *object, BOOL value);
BOOL MapObject_IsDynamicHeightCalculationEnabled(const MapObject *object);
// Concerns the second status word, so MapObject_CheckStatus is the wrong way to test it.
void MapObject_SetOffGrid(MapObject *object, BOOL value);
BOOL MapObject_IsOffGrid(const MapObject *object);

void MapObject_Face(MapObject *object, s32 dir);
void MapObject_TryFace(MapObject *object, s32 dir);
void MapObject_Turn(MapObject *object, s32 dir);
void MapObject_TryFaceAndTurn(MapObject *object, s32 dir);
s32 MapObject_GetFacingDir(const MapObject *object);
s32 MapObject_GetPrevFacingDir(const MapObject *object);
s32 MapObject_GetMovingDir(const MapObject *object);
s32 MapObject_GetInitialDir(const MapObject *object);
void MapObject_SetInitialDir(MapObject *object, s32 dir);

u32 MapObject_GetLocalID(const MapObject *object);
void MapObject_SetLocalID(MapObject *object, u32 value);
u32 MapObject_GetMapHeaderID(const MapObject *object);
void MapObject_SetMapHeaderID(MapObject *object, u32 value);
u32 MapObject_GetGraphicsID(const MapObject *object);
void MapObject_SetGraphicsID(MapObject *object, u32 value);
u32 MapObject_GetMovementType(const MapObject *object);
void MapObject_SetMovementType(MapObject *object, u32 value);
u32 MapObject_GetTrainerType(const MapObject *object);
void MapObject_SetTrainerType(MapObject *object, u32 value);
u32 MapObject_GetFlag(const MapObject *object);
void MapObject_SetFlag(MapObject *object, u32 value);
u32 MapObject_GetScript(const MapObject *object);
void MapObject_SetScript(MapObject *object, u32 value);
s32 MapObject_GetDataAt(const MapObject *object, u32 index);
// As with the event setter, the value comes before the index, and index must be 0 to 2.
void MapObject_SetDataAt(MapObject *object, s32 value, u32 index);
s32 MapObject_GetMovementRangeX(const MapObject *object);
void MapObject_SetMovementRangeX(MapObject *object, s32 value);
s32 MapObject_GetMovementRangeZ(const MapObject *object);
void MapObject_SetMovementRangeZ(MapObject *object, s32 value);
s32 MapObject_GetXInitial(const MapObject *object);
void MapObject_SetXInitial(MapObject *object, s32 value);
s32 MapObject_GetYInitial(const MapObject *object);
void MapObject_SetYInitial(MapObject *object, s32 value);
s32 MapObject_GetZInitial(const MapObject *object);
void MapObject_SetZInitial(MapObject *object, s32 value);
s32 MapObject_GetXPrev(const MapObject *object);
void MapObject_SetXPrev(MapObject *object, s32 value);
s32 MapObject_GetYPrev(const MapObject *object);
void MapObject_SetYPrev(MapObject *object, s32 value);
s32 MapObject_GetZPrev(const MapObject *object);
void MapObject_SetZPrev(MapObject *object, s32 value);
s32 MapObject_GetX(const MapObject *object);
void MapObject_SetX(MapObject *object, s32 value);
void MapObject_AddX(MapObject *object, s32 value);
s32 MapObject_GetY(const MapObject *object);
void MapObject_SetY(MapObject *object, s32 value);
void MapObject_AddY(MapObject *object, s32 value);
s32 MapObject_GetZ(const MapObject *object);
void MapObject_SetZ(MapObject *object, s32 value);
void MapObject_AddZ(MapObject *object, s32 value);
s32 MapObject_GetMovementAction(const MapObject *object);
void MapObject_SetMovementAction(MapObject *object, s32 value);
s32 MapObject_GetMovementStep(const MapObject *object);
void MapObject_SetMovementStep(MapObject *object, s32 value);
void MapObject_AdvanceMovementStep(MapObject *object);
u32 MapObject_GetCurrTileBehavior(const MapObject *object);
void MapObject_SetCurrTileBehavior(MapObject *object, u32 value);
u32 MapObject_GetPrevTileBehavior(const MapObject *object);
void MapObject_SetPrevTileBehavior(MapObject *object, u32 value);
void MapObject_GetSpriteJumpOffset(const MapObject *object, VEC_Vec *out);
void MapObject_SetSpriteJumpOffset(MapObject *object, const VEC_Vec *value);
void MapObject_GetSpritePosOffset(const MapObject *object, VEC_Vec *out);
void MapObject_SetSpritePosOffset(MapObject *object, const VEC_Vec *value);
void MapObject_GetSpriteTerrainOffset(const MapObject *object, VEC_Vec *out);
void MapObject_SetSpriteTerrainOffset(MapObject *object, const VEC_Vec *value);
void MapObject_SetPos(MapObject *object, const VEC_Vec *pos);
// Despite its name this form fills a vector of the caller's; MapObject_GetPos is the one that
// returns a pointer.
void MapObject_GetPosPtr(const MapObject *object, VEC_Vec *out);
const VEC_Vec *MapObject_GetPos(const MapObject *object);
FX_fx32 MapObject_GetPosY(const MapObject *object);
SysTask *MapObject_GetMoveTask(const MapObject *object);
void MapObject_SetMoveTask(MapObject *object, SysTask *task);
void MapObject_SetMapObjectManager(MapObject *object, MapObjectManager *manager);
BOOL MapObject_HasNoScript(const MapObject *object);
u32 MapObject_GetHomeMapID(const MapObject *object);
s32 MapObject_GetYLevelFromPos(const MapObject *object);
void MapObject_SetDrawAnimCode(MapObject *object, u32 code);
// Takes a non-const object, unlike the getters around it, so don't assume that reading the code
// leaves the object unchanged.
u32 MapObject_GetDrawAnimCode(MapObject *object);

// Work areas: the clear-and-get form takes the length it needs.
void *MapObject_InitMovementTypeData(MapObject *object, u32 size);
// No size or type is checked here: the caller must read the area with the same structure that the
// object's current movement type set up in it.
void *MapObject_GetMovementTypeData(MapObject *object);
void *MapObject_InitTrainerTypeData(MapObject *object, u32 size);
void *MapObject_GetTrainerTypeData(MapObject *object);
void *MapObject_InitMovementData(MapObject *object, u32 size);
void *MapObject_GetMovementData(MapObject *object);
// The size can be at most 32 here, against 16 for the other three areas.
void *MapObject_InitRendererData(MapObject *object, u32 size);
void *MapObject_GetRendererData(MapObject *object);

// Graphics; nothing reaches a renderer while the manager's are not ready.
void MapObject_CreateGraphics(MapObject *object);
void MapObject_SetGraphics(MapObject *object, u32 graphicsID);
void MapObject_ChangeGraphics(MapObject *object, u32 graphicsID);
BOOL MapObject_HasGraphics(const MapObject *object);
void MapObject_RemoveGraphics(MapObject *object);
void MapObject_ResetTerrainEffects(MapObject *object);
void MapObject_NewGraphics(MapObject *object);
void MapObject_UpdateGraphics(MapObject *object);
void MapObject_FreeGraphics(MapObject *object);
void MapObject_PauseGraphics(MapObject *object);
void MapObject_ResumeGraphics(MapObject *object);

// Movement types.
const MapObjectMovementFuncs *MapObject_GetMovementTypeFuncs(u32 movementType);
// Concerns the object's cached movement functions, which have to match its movementType. Call it
// after the id has been set, not before.
void MapObject_SetMovementTypeFuncs(MapObject *object);
void MapObject_InitMove(MapObject *object);
void MapObject_SwitchMovementType(MapObject *object, u32 movementType);
void MapObject_RunMovementUpdate(MapObject *object);
void MapObject_RunMovementDelete(MapObject *object);
void MapObject_RunMovementRestore(MapObject *object);

// Placement and tasks.
void MapObject_SetPosDirFromCoords(MapObject *object, s32 x, s32 y, s32 z, s32 dir);
void MapObject_SetPosDirFromVec(MapObject *object, const VEC_Vec *pos, s32 dir);
void MapObject_ResetWithLocalID(MapObject *object, u32 localID);
void MapObjectMan_AddMoveTask(MapObjectManager *manager, MapObject *object);
u32 MapObject_CalculateTaskPriority(const MapObject *object, u32 offset);
// The object arrives through the untyped param, so whatever registers this task must pass a
// MapObject pointer; nothing checks it.
void MapObjectTask_Move(SysTask *task, void *param);

// ---------------------------------------------------------------- saving and loading

struct MapObjectSaveRecord {
  u32 status;
  u32 status2;
  // One byte, although the event has 16 bits for it: a local ID of 256 would be stored as 0.
  u8 localID;
  // The 68 movement types fit in a byte, which has room for ids up to 255.
  u8 movementType;
  // A signed byte, so a range outside -128 to 127 doesn't survive a save, though the event's s16
  // could hold it.
  s8 movementRangeX;
  s8 movementRangeZ;
  s8 initialDir;
  s8 facingDir;
  s8 movingDir;
  // Fills byte 15, so that the 16-bit fields start at offset 16.
  u8 unused15;
  u16 mapID;
  u16 graphicsID;
  u16 trainerType;
  u16 flag;
  u16 script;
  s16 data[3];
  // Grid coordinates shrink from s32 to s16 here, so they must stay within -32768 to 32767.
  s16 xInitial, yInitial, zInitial;
  s16 x, y, z;
  // Sits at offset 44, a multiple of 4, so no padding comes before it.
  FX_fx32 height;
  u8 movementTypeData[MAP_OBJ_WORK_AREA];
  u8 trainerTypeData[MAP_OBJ_WORK_AREA];
};
// The sum is 8 bytes of status, 8 single bytes, 10 for the ids, 6 of data, 12 of coordinates, 4 of
// height and 32 of work areas. With no pointers in it, the size doesn't depend on the platform's
// pointer width.
static_assert(sizeof(MapObjectSaveRecord) == 80, "a saved map object's layout");

// The records array must have room for count entries; count is passed separately from the
// manager's own maxObjects.
void MapObjectMan_SaveAll(FieldSystem *fieldSystem, const MapObjectManager *manager, MapObjectSaveRecord *records,
                          u32 count);
void MapObjectMan_LoadAllObjects(MapObjectManager *manager, const MapObjectSaveRecord *records, u32 count);
void MapObject_Save(FieldSystem *fieldSystem, MapObject *object, MapObjectSaveRecord *record);
// Has only the object and the record to work from. The manager, the function pointers and the task
// aren't in the record, so the object isn't ready to run until MapObject_RestoreAfterLoad has
// followed.
void MapObject_LoadSave(MapObject *object, const MapObjectSaveRecord *record);
void MapObject_RestoreAfterLoad(MapObjectManager *manager, MapObject *object);
void FieldSystem_SaveObjects(FieldSystem *fieldSystem);
void FieldSystem_LoadObjects(FieldSystem *fieldSystem);

// ---------------------------------------------------------------- update, position, collision, height

void MapObject_Move(MapObject *object);
BOOL MapObject_CanRunMovementType(MapObject *object);
// The vector is both input and output, and the BOOL tells whether a height was obtained, so check
// it before relying on the y component.
BOOL MapObject_RecalculatePositionHeightEx(FieldSystem *fieldSystem, VEC_Vec *pos, BOOL acceptDynamic);
BOOL MapObject_RecalculatePositionHeight(FieldSystem *fieldSystem, VEC_Vec *pos);
BOOL MapObject_RecalculateObjectHeight(MapObject *object);
BOOL MapObject_SetTileBehaviors(MapObject *object);
u32 MapObject_GetTileBehaviorFromDir(MapObject *object, s32 dir);
void MapObject_StepDir(MapObject *object, s32 dir);
void MapObject_UpdateCoords(MapObject *object);
s32 MapObject_GetDxFromDir(s32 dir);
s32 MapObject_GetDzFromDir(s32 dir);
s32 Direction_GetOpposite(s32 dir);
s32 GetDirectionBetweenPoints(s32 x1, s32 z1, s32 x2, s32 z2);
void MapObject_AddVecToPos(MapObject *object, const VEC_Vec *vec);
void MapObject_MovePosInDir(MapObject *object, s32 dir, FX_fx32 amount);
void VecFx32_StepDirection(s32 dir, VEC_Vec *vec, FX_fx32 amount);
// Takes no height, so the y component needs its own step, such as
// MapObject_RecalculatePositionHeight.
void VecFx32_SetPosFromMapCoords(s32 x, s32 z, VEC_Vec *vec);
u32 MapObject_CheckCollisionInDir(MapObject *object, s32 dir);
u32 MapObject_CheckCollision(MapObject *object, s32 x, s32 y, s32 z, s32 dir);
// Takes the fixed-point position as well as the grid coordinates, for a caller that tests from
// somewhere other than the object's own pos.
u32 MapObject_CheckCollisionAt(MapObject *object, const VEC_Vec *pos, s32 x, s32 y, s32 z, s32 dir);
BOOL MapObject_IsOutOfRange(const MapObject *object, s32 x, s32 y, s32 z);
BOOL MapObject_IsTileBlocked(MapObject *object, s32 x, s32 z, s32 dir);
BOOL MapObject_IsObjectAt(const MapObject *object, s32 x, s32 y, s32 z);
// In this group the behavior is passed in and not implied by the object, so a caller can ask about
// the current tile or the previous one.
BOOL MapObject_IsOnWater(const MapObject *object, u32 behavior);
BOOL MapObject_IsOnSand(const MapObject *object, u32 behavior);
BOOL MapObject_IsOnSnow(const MapObject *object, u32 behavior);
BOOL MapObject_IsOnShallowSnow(const MapObject *object, u32 behavior);
BOOL MapObject_IsOnElevatedBridge(const MapObject *object, u32 behavior);
BOOL MapObject_IsOnBikeBridgeNorthSouth(const MapObject *object, u32 behavior);
BOOL MapObject_IsOnBikeBridgeEastWest(const MapObject *object, u32 behavior);

// ---------------------------------------------------------------- the ground's effects around a step

void MapObject_ApplyPlacedEffects(MapObject *object);
void MapObject_ApplyStepBeginEffects(MapObject *object);
void MapObject_ApplyJumpBeginEffects(MapObject *object);
// Closes a step that MapObject_ApplyStepBeginEffects opened; MapObject_ApplyLandingEffects does
// the same for a jump.
void MapObject_ApplyStepEndEffects(MapObject *object);
void MapObject_ApplyLandingEffects(MapObject *object);

}  // namespace QZ_NS
