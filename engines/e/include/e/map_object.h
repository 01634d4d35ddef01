// Map objects: the field's fixed array of people, item balls, the player and
// the companion; their creation from the map's object events, removal, frame
// task, lookups, placement and the 80-byte record the save keeps.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "e/field_system.h"
#include "e/map_events.h"
#include "e/terrain_collision.h"

namespace QZ_NS {

// Lays out the objects, their manager and their save record, and declares the calls that work on
// them. The manager holds a pointer to the object array and its capacity, and an object points
// back to its manager, which in turn leads to the field system. Behaviour is plugged in per
// object: movement and draw callbacks sit in the object and take nothing but the object, so their
// state lives in its four work areas. Saving narrows an object to fixed-width fields without
// pointers; restoring fills an object from such a record and then finishes it with a manager.
struct SysTask;

enum : u32 {
  MAP_OBJECT_SLOTS = 64,
  MAP_OBJECT_PRIORITY = 5,
  // This id and the companion's 253 both fit the save record's 8-bit id. An id above 255 would not
  // survive saving.
  MAP_OBJECT_ID_PLAYER = 255,
  MAP_OBJECT_ID_COMPANION = 253,
  // The largest 16-bit value, so it passes unchanged through the 16-bit spriteId of the save
  // record.
  MAP_OBJECT_NO_SPRITE = 0xFFFF,
  MAP_OBJECT_NO_COMMAND = 255,
  // Valid movement types run from 0 to 56, which also fits the record's 8-bit movement field.
  MOVEMENT_TYPE_COUNT = 57,
  MOVEMENT_TYPE_EMPTY = 47,
};

// Manager flag bits.
enum : u32 {
  // These are masks, not bit numbers: pass them as they are to the calls that take bits or a mask,
  // and join several with |.
  MAP_OBJ_MGR_DRAW_ENABLED = 1u << 0,
  MAP_OBJ_MGR_MOVEMENT_FROZEN = 1u << 1,
  MAP_OBJ_MGR_DRAW_FROZEN = 1u << 2,
  MAP_OBJ_MGR_NO_STEP_EFFECTS = 1u << 3,
};

// Object flag bits.
enum : u32 {
  // The whole word goes into the save record, so moving a bit changes the meaning of existing
  // saves. Bits 27 and 31 have no name here.
  MAP_OBJ_ACTIVE = 1u << 0,
  MAP_OBJ_SINGLE_MOVEMENT = 1u << 1,
  MAP_OBJ_START_MOVEMENT = 1u << 2,
  MAP_OBJ_END_MOVEMENT = 1u << 3,
  MAP_OBJ_HELD_MOVEMENT = 1u << 4,
  MAP_OBJ_HELD_DONE = 1u << 5,
  MAP_OBJ_PAUSED = 1u << 6,
  MAP_OBJ_FACING_LOCKED = 1u << 7,
  MAP_OBJ_ANIM_PAUSED = 1u << 8,
  MAP_OBJ_HIDDEN = 1u << 9,
  MAP_OBJ_KEEP = 1u << 10,
  MAP_OBJ_BEHAVIOR_UNKNOWN = 1u << 11,
  // An object can be in place while its ground height is still to be found, so position.y should
  // not be relied on while this is set.
  MAP_OBJ_HEIGHT_PENDING = 1u << 12,
  MAP_OBJ_DRAW_NO_HEIGHT = 1u << 13,
  MAP_OBJ_DRAWN = 1u << 14,
  MAP_OBJ_SHADOW = 1u << 15,
  MAP_OBJ_JUMP_START = 1u << 16,
  MAP_OBJ_LANDED = 1u << 17,
  MAP_OBJ_PASSABLE = 1u << 18,
  MAP_OBJ_NOT_TALKABLE = 1u << 19,
  MAP_OBJ_SHADOW_HIDDEN = 1u << 20,
  MAP_OBJ_DRAW_SUSPENDED = 1u << 21,
  MAP_OBJ_DRAW_PENDING = 1u << 22,
  MAP_OBJ_IGNORE_HEIGHTS = 1u << 23,
  MAP_OBJ_REFLECTION = 1u << 24,
  MAP_OBJ_LINKED = 1u << 25,
  MAP_OBJ_RIPPLE = 1u << 26,
  MAP_OBJ_ON_BRIDGE = 1u << 28,
  MAP_OBJ_SECOND_HEIGHTS = 1u << 29,
  MAP_OBJ_HELD_STILL = 1u << 30,
};

// flags2: bit 2 keeps tile behaviours unread (no behaviour, no tile edges).
enum : u32 { MAP_OBJ2_NO_BEHAVIORS = 1u << 2 };

// The object is the sole argument, so anything a callback must remember between frames belongs in
// the object's fields or work areas.
typedef void (*MapObjectFunc)(MapObject *object);

// A movement type: a word nothing reads, then init, step, delete, restore.
struct MovementBehavior {
  // It still takes up the first place: a table entry written as a plain initialiser list must give
  // it a value, or the callbacks shift by one.
  u32 unused;
  MapObjectFunc init, step, remove, restore;
};

// All five share one signature, so a record with two of them swapped still compiles. Keep
// initialiser lists in this order.
struct MapObjectDrawFuncs {
  MapObjectFunc init, update, remove, suspend, resume;
};

// The live form of an object, with mostly 32-bit fields. SavedMapObject holds many of them in 8 or
// 16 bits, so a value must fit the narrower field if it is to survive a save. Fields absent from
// the record have to be set up again after a restore.
struct MapObject {
  u32 flags;
  u32 flags2;
  u32 id;
  u32 mapId;
  u32 spriteId;
  u32 movement;
  u32 type;
  u32 eventFlag;
  u32 scriptId;
  s32 initialFacing;
  s32 facing;
  s32 nextFacing;
  s32 prevFacing;
  s32 prevNextFacing;
  // Saved as 16-bit signed values: 300 comes back as 300, but 40000 would come back as 40000 -
  // 65536 = -25536.
  s32 params[3];
  // Saved as 8-bit signed values, so they must stay within -128 to 127.
  s32 xRange, zRange;
  s32 initialX, initialY, initialZ;
  // The previous tile is not in the save record, so a restored object needs it set from elsewhere,
  // such as the current tile.
  s32 prevX, prevY, prevZ;
  // Here x and z count whole tiles and y counts half tiles. They are stored apart from position,
  // so code that moves an object has to keep the two in step.
  s32 x, y, z;
  // Of this vector the record keeps just y, as positionY. The x and z parts have to be rebuilt
  // from the tile coordinates.
  VEC_Vec position;
  VEC_Vec facingVec;
  VEC_Vec spriteOffset;
  VEC_Vec extraOffset;
  u32 animCode;
  u32 movementCommand;
  u32 movementStep;
  u16 tileBehavior;
  u16 prevTileBehavior;
  SysTask *task;
  MapObjectManager *manager;
  // Three of the four callbacks of a MovementBehavior; its restore callback has no place here and
  // must be fetched from the table. The trailing underscore keeps movementStep_ apart from the
  // counter movementStep, as one struct can't have two members of the same name.
  MapObjectFunc movementInit, movementStep_, movementDelete;
  // Held by value, so a new spriteId does not change these callbacks by itself; they must be
  // chosen again for the new sprite.
  MapObjectDrawFuncs draw;
  // Scratch space for the current movement, 16 bytes at 4-byte alignment. It is copied into the
  // save, so a pointer kept here would be meaningless after loading. A structure laid over it must
  // fit the size and need no stricter alignment.
  alignas(4) u8 behaviorData[16];
  // Also saved, under the same limits as behaviorData: 16 bytes, and nothing that loses its
  // meaning between sessions.
  alignas(4) u8 typeData[16];
  // Not part of the save record, so a held command's progress kept here is lost over a save and
  // load.
  alignas(4) u8 commandData[16];
  // Twice the size of the other areas and not saved, so it can hold pointers to live graphics,
  // which have to be made anew after a restore.
  alignas(4) u8 drawData[32];
  u16 stepEndTileBehavior;
};

// One manager owns the shared state that objects reach through their manager pointer. Since they
// keep that raw pointer, the manager must outlive them and their tasks.
struct MapObjectManager {
  u32 flags;
  s32 capacity;
  s32 activeCount;
  s32 priority;
  void *modelVarc;
  // Raw storage for a renderer whose type is not visible here. The 8-byte alignment and the 64
  // bytes are limits that type has to respect.
  alignas(8) u8 renderManager[64];
  // The array has no end marker, so a walk over it must be bounded by the object count. Slots can
  // be inactive, so check MAP_OBJ_ACTIVE before using one.
  MapObject *objects;
  FieldSystem *fieldSystem;
};

// The save's record of one object (block 10 holds 64).
struct SavedMapObject {
  // Fields are ordered so that no padding arises: two words fill bytes 0 to 7, eight single bytes
  // reach 16, fourteen halfwords reach 44, positionY ends at 48 and the two work areas end at 80.
  u32 flags;
  u32 flags2;
  u8 id;
  u8 movement;
  s8 xRange;
  s8 zRange;
  s8 initialFacing;
  s8 facing;
  s8 nextFacing;
  // Fills byte 15 so that mapId starts on the even offset 16. Taking it out would let the compiler
  // insert an unnamed padding byte instead.
  u8 reserved;
  u16 mapId;
  u16 spriteId;
  u16 type;
  u16 eventFlag;
  u16 scriptId;
  s16 params[3];
  s16 initialX, initialY, initialZ;
  s16 x, y, z;
  // Kept at full precision beside the tile y, because y counts in half tiles and can't express a
  // height in between, such as on a slope.
  s32 positionY;
  u8 behaviorData[16];
  u8 typeData[16];
};
// With 64 records the block takes 64 x 80 = 5120 bytes. A field added or widened would shift the
// saved data, and this check stops the build when the size changes.
static_assert(sizeof(SavedMapObject) == 80);

// What the objects call: the movement types (their table), the kinds'
// look-arounds, the held commands, the sprites' graphics records.
const MovementBehavior *MovementBehavior_Get(u32 type);
BOOL MapObject_CheckTypeLookAround(MapObject *object);
void MapObject_RunHeldMovement(MapObject *object);
const void *ObjectEvent_GetGraphicsInfo(u32 spriteId);

// The field map's renderers: one draw record per renderer kind, and the
// do-nothing record of the sprite-less camera object.
enum : u32 { MAP_OBJECT_RENDERER_KINDS = 20, MAP_OBJECT_SPRITE_CAMERA = 0x2000 };
// Indexed by renderer kind, 0 to 19. The entries are pointers, so several kinds may share one
// record.
extern const MapObjectDrawFuncs *ov01_02209A38[MAP_OBJECT_RENDERER_KINDS];
extern MapObjectDrawFuncs ov01_0220724C;
// The draw step of an object's frame task, and the release of the sprite
// and model resources no active object uses after a map change.
void MapObject_RunDrawUpdate(MapObject *object);
// Chooses the object's draw callbacks again from its sprite.
void sub_0205FCD4(MapObject *object);
void MapObjectRender_ReleaseUnused(MapObjectManager *manager, void *renderManager);

// What a fruit tree's draw record asks: its 3D sprite made, placed, shown
// and removed by the field map, its saved tree's fruit state and kind.
struct Billboard;
// Holds what is needed to carry an animation over the loss of its sprite: save the state before
// the sprite is deleted, restore it into the new one. At 12 bytes with padding it fits an object's
// draw data area.
struct Sprite3DAnimState {
  u32 drawFlag;
  u16 sequence;
  FX_fx32 frame;
};
enum : u32 { SKABRUBEL_TREE_FRUIT_KINDS = 65 };
// Indexed by fruit kind, so a kind taken from saved data must be below 65 before it is used here.
extern u32 sSkabrubelTreeSprites[SKABRUBEL_TREE_FRUIT_KINDS];
// Takes the address of the sprite pointer, as deletion does, since the pointer itself changes.
// Placing and visibility take the sprite directly.
void MapObject_CreateSprite(MapObject *object, Billboard **slot, u32 spriteId);
void MapObject_DeleteSprite(MapObject *object, Billboard **slot, u32 spriteId);
void MapObject_PlaceSprite(MapObject *object, Billboard *sprite);
void MapObject_UpdateSpriteVisibility(MapObject *object, Billboard *sprite);
void Sprite3D_SaveAnimState(Billboard *sprite, Sprite3DAnimState *state);
void Sprite3D_RestoreAnimState(Billboard *sprite, const Sprite3DAnimState *state);
void FieldEffect_StartTreeEffect(MapObject *object);
Billboard *MapObject_GetSkabrubelTreeSprite(MapObject *object);

// The field map's effects that a step starts (their pictures and tasks are
// the field map's), the sprite's effect attribute word (bits 4-6 the shadow
// kind, 7-10 the footprint kind, 11-12 the reflection kind; none for an
// unknown sprite), and the large companion's size and extra tiles.
const u16 *MapObject_GetSpriteEffectAttributes(MapObject *object);
void FieldEffect_StartGrass(MapObject *object, u32 variant);
// Takes its own x and z, so the effect's tile need not be the one the object stands on.
void ov01_021FF0E4(MapObject *object, u32 variant, s32 x, s32 z, u32 one);
void FieldEffect_StartVeryTallGrass(MapObject *object, u32 variant);
void ov01_021FF964(MapObject *object, u32 variant, s32 x, s32 z, u32 one);
void FieldEffect_StartFootprints(MapObject *object, u32 style);
void FieldEffect_StartRipple(MapObject *object, u32 one);
void FieldEffect_StartShadow(MapObject *object);
void FieldEffect_StartShadowKind2(MapObject *object);
void FieldEffect_StartSplash(MapObject *object, s32 x, s32 y, s32 z);
void FieldEffect_StartMud(MapObject *object, s32 x, s32 y, s32 z);
void FieldEffect_StartLanding(MapObject *object);
void FieldEffect_StartReflection(MapObject *object, u32 style);
void FieldEffect_StartCompanionReflection(MapObject *object, u32 style);
u32 ov01_022055DC(MapObject *companion);
void ov01_02205604(MapObject *object, s32 *x, s32 *z);
u8 FollowVren_GetExtraTileBehavior(MapObject *companion, u32 which);
void FollowVren_GetSecondTile(MapObject *companion, s32 *x, s32 *z);

// Around the movement: the frame update, its gate, the height and tile
// behaviour reads, the collision test before a step (bit 0 outside the
// range, 1 the terrain, 3 a height step with 1, 2 another object).
void MapObject_Update(MapObject *object);
BOOL MapObject_CanRunMovement(const MapObject *object);
BOOL MapObject_UpdateHeight(MapObject *object);
BOOL MapObject_UpdateTileBehaviors(MapObject *object);
// The return value just tells whether a height was found; the height itself travels in the vector,
// which is why that is not const. Check the result before using the vector's y.
BOOL FieldSystem_GetHeightAt(FieldSystem *fs, VEC_Vec *vector);
BOOL FieldSystem_GetHeightAtForObject(FieldSystem *fs, VEC_Vec *vector, BOOL acceptSecondKind);
// Returns a set of bits, with 0 for a free step. A height step gives bits 1 and 3, so 2 + 8 = 10;
// an object in the way adds 4, making 14. Test for nonzero, not for equality with TRUE.
u32 MapObject_CheckCollisionAt(MapObject *object, const VEC_Vec *vector, s32 x, s32 y, s32 z, s32 direction);
u32 MapObject_CheckCollisionFromPosition(MapObject *object, s32 x, s32 y, s32 z, s32 direction);
u32 MapObject_CheckCollisionInDirection(MapObject *object, s32 direction);
BOOL MapObject_IsOutsideRange(const MapObject *object, s32 x, s32 y, s32 z);
BOOL MapObject_IsBlockedByTileEdge(MapObject *object, s32 x, s32 z, s32 direction);
BOOL MapObject_IsBlockedByObject(MapObject *object, s32 x, s32 y, s32 z);
BOOL MapObject_IsBlockedByObjectOrCompanion(MapObject *object, s32 x, s32 y, s32 z);
// The behaviour comes in as 8 bits while the object stores 16, so a stored value is cut to its low
// byte on the way in.
BOOL MapObject_IsBlockedByWater(const MapObject *object, u8 behavior);
BOOL MapObject_IsOnSand(const MapObject *object, u8 behavior);
BOOL MapObject_IsOnSnow(const MapObject *object, u8 behavior);
BOOL MapObject_IsOnTileBehaviorA8(const MapObject *object, u8 behavior);
BOOL MapObject_IsOnBridgeTile(const MapObject *object, u8 behavior);
u8 MapObject_GetTileBehaviorInDirection(MapObject *object, s32 direction);
u32 MapObject_GetTileAttributeInDirection(MapObject *object, s32 direction);
s32 GetDeltaXByFacingDirection(s32 direction);
s32 GetDeltaYByFacingDirection(s32 direction);
s32 GetOppositeDirection(s32 direction);
void MapObject_StepCoords(MapObject *object, s32 direction);
void MapObject_UpdatePreviousCoords(MapObject *object);
void MapObject_AddPositionInDirection(MapObject *object, s32 direction, FX_fx32 distance);
void AddVectorInDirection(s32 direction, VEC_Vec *vector, FX_fx32 distance);
// No height is passed in, so a caller that needs a valid y has to supply it separately, for
// example from a terrain query.
void TileCoordsToPositionVector(s32 x, s32 z, VEC_Vec *vector);
s32 GetDirectionToward(s32 x, s32 z, s32 targetX, s32 targetZ);

MapObjectManager *MapObjectManager_Init(FieldSystem *fs, s32 capacity, s32 priority);
void MapObjectManager_Delete(MapObjectManager *manager);
void MapObjectManager_RemoveAllActiveObjects(MapObjectManager *manager);
// The events array carries no length of its own, so count must match it. The unused argument still
// holds its place in the call.
void MapObjectManager_RemoveObjectsNotInEvents(MapObjectManager *manager, u32 unused, u32 mapId, u32 count,
                                               const ObjectEvent *events);
void MapObjectManager_FreezeAll(MapObjectManager *manager);
void MapObjectManager_UnfreezeAll(MapObjectManager *manager);
void MapObjectManager_PauseAllMovement(MapObjectManager *manager);
void MapObjectManager_UnpauseAllMovement(MapObjectManager *manager);
void MapObjectManager_SetEndMovement(MapObjectManager *manager, BOOL value);
BOOL MapObjectManager_NotEndMovement(const MapObjectManager *manager);
FieldSystem *MapObjectManager_GetFieldSystem(MapObjectManager *manager);
MapObject *MapObjectManager_GetObjects(MapObjectManager *manager);
s32 MapObjectManager_GetObjectCount(const MapObjectManager *manager);
s32 MapObjectManager_GetActiveCount(const MapObjectManager *manager);
s32 MapObjectManager_GetPriority(const MapObjectManager *manager);
void MapObjectManager_SetFlagsBits(MapObjectManager *manager, u32 bits);
void MapObjectManager_ClearFlagsBits(MapObjectManager *manager, u32 bits);
u32 MapObjectManager_GetFlagsBitsMask(const MapObjectManager *manager, u32 mask);
BOOL MapObjectManager_IsDrawingEnabled(const MapObjectManager *manager);

// There is no id argument, so a caller that wants to look the object up by id has to set one.
// Check the returned pointer, since the array has a fixed number of slots.
MapObject *MapObject_Create(MapObjectManager *manager, s32 x, s32 z, s32 facing, u32 spriteId, u32 movement,
                            u32 mapId);
MapObject *MapObject_CreateWithParams(MapObjectManager *manager, s32 x, s32 z, s32 facing, u32 spriteId,
                                      u32 movement, u32 mapId, s32 param0, s32 param1, s32 param2);
MapObject *MapObject_CreateFromObjectEvent(MapObjectManager *manager, const ObjectEvent *event, u32 mapId);
// Here id selects an event out of count entries; it is not an index into events.
MapObject *MapObject_CreateFromObjectEventWithId(MapObjectManager *manager, u32 id, u32 count, u32 mapId,
                                                 const ObjectEvent *events);
void MapObject_CreateFromMultipleObjectEvents(MapObjectManager *manager, u32 mapId, u32 count,
                                              const ObjectEvent *events);
void MapObject_Remove(MapObject *object);
void MapObject_Delete(MapObject *object);

// The count must not exceed the room in records, which is 64 for the save's own block.
void FieldSystem_SyncMapObjectsToSaveEx(FieldSystem *fs, MapObjectManager *manager, SavedMapObject *records, u32 count);
void MapObjectManager_RestoreFromSave(MapObjectManager *manager, SavedMapObject *records, u32 count);
// The result points into records, so it is valid only as long as that array is and changes with
// it.
SavedMapObject *SaveMapObject_GetFirstObjectWithSpriteID(SavedMapObject *records, u32 count, u32 spriteId);

MapObject *MapObjectManager_GetFirstActiveObjectByID(MapObjectManager *manager, u32 id);
MapObject *MapObjectManager_GetFirstActiveObjectWithMovement(MapObjectManager *manager, u32 movement);
// During a step an object has both a previous and a current tile. The last argument says whether
// the previous one counts as a match too.
MapObject *MapObjectManager_GetFirstObjectWithXAndZ(MapObjectManager *manager, s32 x, s32 z, BOOL includePrevious);
// Ids are given per map, so objects from two maps can share one; the map id tells them apart.
MapObject *MapObjectManager_GetFirstObjectWithIDAndMap(MapObjectManager *manager, u32 id, u32 mapId);
MapObject *MapObjectManager_GetFirstInactiveObject(MapObjectManager *manager);
// Meant for a loop: index carries the position from one call to the next, so start it once and
// leave it alone in between. The BOOL ends the loop, and out should be read only after a true
// result.
BOOL MapObjectManager_GetNextObjectWithFlagFromIndex(MapObjectManager *manager, MapObject **out, s32 *index, u32 mask);
BOOL MapObject_MatchesIDAndMap(const MapObject *object, u32 id, u32 mapId);
u32 MapObject_GetLinkedMapID(const MapObject *object);

void MapObject_SetPositionFromXYZAndDirection(MapObject *object, s32 x, s32 y, s32 z, s32 facing);
void MapObject_SetPositionFromVectorAndDirection(MapObject *object, const VEC_Vec *vector, s32 facing);
void MapObject_SetFacingDirection(MapObject *object, s32 direction);
void MapObject_SetFacingDirectionDirect(MapObject *object, s32 direction);
void MapObject_SetNextFacingDirection(MapObject *object, s32 direction);
void MapObject_SetOrQueueFacing(MapObject *object, s32 direction);
void MapObject_ChangeMovement(MapObject *object, u32 movement);
u32 MapObject_GetAnimCode(MapObject *object);
void MapObject_SetAnimCode(MapObject *object, u32 code);

BOOL MapObject_CheckActive(const MapObject *object);
BOOL MapObject_CheckFlag19Disabled(MapObject *object);
BOOL MapObject_CheckFlag25(const MapObject *object);
BOOL MapObject_CheckMovementPaused(const MapObject *object);
void MapObject_SetKeep(MapObject *object, u32 value);
// The flag word records hiding, as MAP_OBJ_HIDDEN, not visibility, so take the sense of value from
// the body and not from the name.
void MapObject_SetVisible(MapObject *object, u32 value);
void MapObject_SetFlag19(MapObject *object, u32 value);
void MapObject_ClearFlag18(MapObject *object, u32 value);
s32 MapObject_GetParam(const MapObject *object, u32 index);
// The value comes before the index, the reverse of what the getter might suggest. Both are
// integers, so swapping them compiles silently. The index must be 0 to 2.
void MapObject_SetParam(MapObject *object, s32 value, u32 index);

// Drawing: suspended and resumed with the field map; sprites changed.
void MapObjectManager_SuspendDrawing(MapObjectManager *manager);
void MapObjectManager_ResumeDrawing(MapObjectManager *manager);
void MapObjectManager_ResumePlayerDrawing(MapObjectManager *manager);
BOOL MapObject_IsDrawn(const MapObject *object);
void MapObject_ChangeSpriteID(MapObject *object, u32 spriteId);
void MapObject_ReplaceSprite(MapObject *object, u32 spriteId);
void MapObject_ClearSprite(MapObject *object);
void MapObject_ResetDrawUpdateFunc(MapObject *object);
void MapObject_CallDrawUpdate(MapObject *object);
void MapObject_CallMovementInit(MapObject *object);
void MapObject_CallMovementStep(MapObject *object);
void MapObject_RefreshSpecialMovement(MapObject *object);
// Behind this area lie 16 bytes, directly followed by typeData, so a larger work structure would
// overwrite its neighbour.
void *MapObject_InitBehaviorData(MapObject *object, u32 n);
void *MapObject_InitTypeData(MapObject *object, u32 n);
void *MapObject_InitCommandData(MapObject *object, u32 n);
// This area has 32 bytes; stepEndTileBehavior follows directly after it.
void *MapObject_InitDrawData(MapObject *object, u32 n);
// The pointer is untyped and leads into the object, so cast it to the structure the current
// movement set up. After a change of movement the same bytes mean something else.
void *MapObject_GetBehaviorData(MapObject *object);
void *MapObject_GetTypeData(MapObject *object);
void *MapObject_GetCommandData(MapObject *object);
void *MapObject_GetDrawData(MapObject *object);

// Tile and position conversions (16.0 a tile, heights in half tiles).
s32 MapObject_TileFromPosition(FX_fx32 position);
// Uses a unit of 8.0, half that of a tile: a position of 40.0 lies in tile 2, which spans 32.0 to
// 48.0, but as a height it is 5 half tiles.
s32 MapObject_HeightFromPosition(FX_fx32 position);

// Creation of many events at once works on a copy, with its place kept here.
struct MapObjectInitArgs {
  u32 mapId;
  u32 count;
  // The place reached in events; it must stay below count for the entry to exist.
  u32 index;
  MapObjectManager *manager;
  const ObjectEvent *events;
};
void MapObject_CreateFromInitArgs(MapObjectInitArgs *args);
void MapObject_Clear(MapObject *object);
void MapObject_RestartStepEffects(MapObject *object);
void SavedMapObject_InitFromLocalMapObject(FieldSystem *fs, MapObject *object, SavedMapObject *record);
void LocalMapObject_InitFromSavedMapObject(MapObject *object, const SavedMapObject *record);
// The record holds no pointers, so this step takes the manager to complete what copying the fields
// can't. Call it after the record has been copied into the object.
void MapObject_FinishRestore(MapObject *object, MapObjectManager *manager);

MapObjectManager *MapObjectManager_New(s32 capacity);
void MapObjectManager_SetFieldSystem(MapObjectManager *manager, FieldSystem *fs);
void MapObjectManager_SetObjectCount(MapObjectManager *manager, s32 count);
void MapObjectManager_SetPriority(MapObjectManager *manager, s32 priority);
void MapObjectManager_SetObjects(MapObjectManager *manager, MapObject *objects);
MapObject *MapObjectManager_GetObjects2(MapObjectManager *manager);
MapObject *MapObjectManager_GetObjects3(MapObjectManager *manager);
void MapObjectManager_SetMapModelVarc(MapObjectManager *manager, void *varc);
void *MapObjectManager_GetMapModelVarc(MapObjectManager *manager);
void *MapObjectManager_GetRenderManager(MapObjectManager *manager);
u32 MapObject_TestManagerFlags(const MapObject *object, u32 mask);
MapObjectManager *MapObject_GetManagerFromManager(MapObjectManager *manager);
MapObjectManager *MapObjectManager_Get(MapObjectManager *manager);
// Moves the caller's pointer on by one object with no bound check possible from its arguments, so
// the caller has to count the slots.
void MapObjectArray_NextObject(MapObject **object);
void MapObjectArray_NextObject2(MapObject **object);

void MapObject_SetPositionVectorFromObjectEvent(MapObject *object, const ObjectEvent *event);
void MapObject_ConvertXZToPositionVec(MapObject *object);
s32 MapObject_GetPositionVectorYCoordUInt(const MapObject *object);
s32 MapObject_GetPriority(const MapObject *object);
s32 MapObject_GetPriorityPlusValue(const MapObject *object, s32 n);
// The three numbers have the same type, so a wrong order compiles; it is sprite, then object id,
// then map.
BOOL MapObject_MatchesSpriteIDAndMap(const MapObject *object, u32 spriteId, u32 id, u32 mapId);

// The plain field accessors.
u32 MapObject_GetFlags(const MapObject *object);
BOOL MapObject_TestFlagsBits(const MapObject *object, u32 bits);
// Returns a word, not a BOOL: with flags 0x205 and mask 0x200 the masked value is 0x200. Compare
// it with 0, not with TRUE.
u32 MapObject_GetFlagsBitsMask(const MapObject *object, u32 mask);
// Replaces the whole word, so bits set elsewhere are lost; to change single bits use the set and
// clear calls.
void MapObject_SetFlags(MapObject *object, u32 flags);
void MapObject_SetFlagsBits(MapObject *object, u32 bits);
void MapObject_ClearFlagsBits(MapObject *object, u32 bits);
u32 MapObject_GetFlags2(const MapObject *object);
u32 MapObject_GetFlags2BitsMask(const MapObject *object, u32 mask);
void MapObject_SetFlags2(MapObject *object, u32 flags);
u32 MapObject_GetID(const MapObject *object);
void MapObject_SetID(MapObject *object, u32 id);
u32 MapObject_GetMapID(const MapObject *object);
void MapObject_SetMapID(MapObject *object, u32 mapId);
u32 MapObject_GetSpriteID(const MapObject *object);
// Stores the number alone, so the draw callbacks still belong to the old sprite until they are
// chosen again.
void MapObject_SetSpriteID(MapObject *object, u32 spriteId);
u32 MapObject_GetMovement(const MapObject *object);
// Stores the number alone; the movement callbacks in the object stay those of the old type.
// MapObject_ChangeMovement is the call for switching a live object.
void MapObject_SetMovement(MapObject *object, u32 movement);
u32 MapObject_GetType(const MapObject *object);
void MapObject_SetType(MapObject *object, u32 type);
u32 MapObject_GetEventFlag(const MapObject *object);
void MapObject_SetEventFlag(MapObject *object, u32 flag);
u32 MapObject_GetScriptID(const MapObject *object);
BOOL MapObject_ScriptIDIsFFFF(const MapObject *object);
void MapObject_SetScriptID(MapObject *object, u32 script);
s32 MapObject_GetInitialFacingDirection(const MapObject *object);
void MapObject_SetInitialFacingDirection(MapObject *object, s32 direction);
s32 MapObject_GetFacingDirection(const MapObject *object);
s32 MapObject_GetPreviousFacingDirection(const MapObject *object);
s32 MapObject_GetNextFacingDirection(const MapObject *object);
s32 MapObject_GetXRange(const MapObject *object);
// The object has no yRange field: its second range is zRange, along the ground and not in height.
s32 MapObject_GetYRange(const MapObject *object);
void MapObject_SetXRange(MapObject *object, s32 range);
void MapObject_SetYRange(MapObject *object, s32 range);
s32 MapObject_GetInitialX(const MapObject *object);
s32 MapObject_GetInitialY(const MapObject *object);
s32 MapObject_GetInitialZ(const MapObject *object);
void MapObject_SetInitialX(MapObject *object, s32 value);
void MapObject_SetInitialY(MapObject *object, s32 value);
void MapObject_SetInitialZ(MapObject *object, s32 value);
s32 MapObject_GetPreviousXCoord(const MapObject *object);
s32 MapObject_GetPreviousYCoord(const MapObject *object);
s32 MapObject_GetPreviousZCoord(const MapObject *object);
void MapObject_SetPreviousX(MapObject *object, s32 value);
void MapObject_SetPreviousY(MapObject *object, s32 value);
void MapObject_SetPreviousZ(MapObject *object, s32 value);
s32 MapObject_GetXCoord(const MapObject *object);
s32 MapObject_GetYCoord(const MapObject *object);
s32 MapObject_GetZCoord(const MapObject *object);
void MapObject_SetCurrentX(MapObject *object, s32 value);
void MapObject_SetCurrentY(MapObject *object, s32 value);
void MapObject_SetCurrentZ(MapObject *object, s32 value);
void MapObject_AddCurrentX(MapObject *object, s32 value);
void MapObject_AddCurrentY(MapObject *object, s32 value);
void MapObject_AddCurrentZ(MapObject *object, s32 value);
void MapObject_CopyPositionVector(const MapObject *object, VEC_Vec *out);
// Gives the live vector, so writing through it moves the object; use the copying call for a
// snapshot.
VEC_Vec *MapObject_GetPositionVector(MapObject *object);
FX_fx32 MapObject_GetPositionVectorYCoord(const MapObject *object);
// Leaves the tile coordinates x, y and z as they are, so set those too when the object changes
// tile.
void MapObject_SetPositionVector(MapObject *object, const VEC_Vec *vector);
void MapObject_CopyFacingVector(const MapObject *object, VEC_Vec *out);
VEC_Vec *MapObject_GetFacingVector(MapObject *object);
void MapObject_SetFacingVector(MapObject *object, const VEC_Vec *vector);
void MapObject_CopySpriteOffset(const MapObject *object, VEC_Vec *out);
void MapObject_SetSpriteOffset(MapObject *object, const VEC_Vec *vector);
void MapObject_CopyExtraOffset(const MapObject *object, VEC_Vec *out);
void MapObject_SetExtraOffset(MapObject *object, const VEC_Vec *vector);
u32 MapObject_GetMovementCommand(const MapObject *object);
u32 MapObject_GetMovementStep(const MapObject *object);
void MapObject_SetMovementCommand(MapObject *object, u32 command);
void MapObject_SetMovementStep(MapObject *object, u32 step);
u16 MapObject_GetTileBehavior(const MapObject *object);
u16 MapObject_GetPreviousTileBehavior(const MapObject *object);
u16 MapObject_GetStepEndTileBehavior(const MapObject *object);
void MapObject_SetTileBehavior(MapObject *object, u16 behavior);
void MapObject_SetPreviousTileBehavior(MapObject *object, u16 behavior);
void MapObject_SetStepEndTileBehavior(MapObject *object, u16 behavior);
MapObjectManager *MapObject_GetManager(const MapObject *object);
void MapObject_SetManager(MapObject *object, MapObjectManager *manager);
SysTask *MapObject_GetTask(const MapObject *object);
void MapObject_SetTask(MapObject *object, SysTask *task);

// Single flag bits (the setters taking a value set on nonzero, else clear).
void MapObject_SetSingleMovement(MapObject *object);
void MapObject_ClearSingleMovement(MapObject *object);
BOOL MapObject_CheckSingleMovement(const MapObject *object);
void MapObject_SetStartMovement(MapObject *object);
void MapObject_ClearEndMovement(MapObject *object);
void MapObject_PauseMovement(MapObject *object);
void MapObject_UnpauseMovement(MapObject *object);
BOOL MapObject_CheckVisible(const MapObject *object);
BOOL MapObject_CheckFlag4(const MapObject *object);
BOOL MapObject_CheckFlag14(const MapObject *object);
void MapObject_SetFlag14(MapObject *object);
void MapObject_SetFlag25(MapObject *object);
void MapObject_SetIgnoreHeights(MapObject *object, BOOL value);
BOOL MapObject_CheckIgnoreHeights(const MapObject *object);
void MapObject_SetFlag24(MapObject *object, BOOL value);
BOOL MapObject_CheckFlag24(const MapObject *object);
void MapObject_SetFlag26(MapObject *object, BOOL value);
BOOL MapObject_CheckFlag26(const MapObject *object);
void MapObject_SetFlag28(MapObject *object, BOOL value);
BOOL MapObject_CheckFlag28(const MapObject *object);
void MapObject_SetFlag29(MapObject *object, BOOL value);
// Bit 0 of the first flags byte of the movement's work area.
void MapObject_ClearMoveWorkBit0(MapObject *object);
BOOL MapObject_CheckFlag29(const MapObject *object);
BOOL MapObject_CheckSkipTileBehavior(const MapObject *object);

// The map's object events, field by field.
u16 ObjectEvent_GetID(const ObjectEvent *event);
void ObjectEvent_SetID(ObjectEvent *event, u16 value);
u16 ObjectEvent_GetSpriteID(const ObjectEvent *event);
void ObjectEvent_SetSpriteID(ObjectEvent *event, u16 value);
u16 ObjectEvent_GetMovement(const ObjectEvent *event);
void ObjectEvent_SetMovement(ObjectEvent *event, u16 value);
u16 ObjectEvent_GetType(const ObjectEvent *event);
void ObjectEvent_SetType(ObjectEvent *event, u16 value);
u16 ObjectEvent_GetEventFlag(const ObjectEvent *event);
void ObjectEvent_SetEventFlag(ObjectEvent *event, u16 value);
u16 ObjectEvent_GetScriptID(const ObjectEvent *event);
void ObjectEvent_SetScriptID(ObjectEvent *event, u16 value);
s16 ObjectEvent_GetFacingDirection(const ObjectEvent *event);
void ObjectEvent_SetFacingDirection(ObjectEvent *event, s16 value);
// Unsigned here but signed in the object and the record. An event value of 0xFFFF widened to the
// object's s32 is 65535, yet it fits the s16 of the record only as -1.
u16 ObjectEvent_GetParam(const ObjectEvent *event, u32 index);
void ObjectEvent_SetParam(ObjectEvent *event, u16 value, u32 index);
s16 ObjectEvent_GetXRange(const ObjectEvent *event);
void ObjectEvent_SetXRange(ObjectEvent *event, s16 value);
s16 ObjectEvent_GetYRange(const ObjectEvent *event);
void ObjectEvent_SetYRange(ObjectEvent *event, s16 value);
// Unsigned, so events can't name negative tiles, while the save record's s16 ends at 32767.
u16 ObjectEvent_GetXCoord(const ObjectEvent *event);
void ObjectEvent_SetXCoord(ObjectEvent *event, u16 value);
u16 ObjectEvent_GetZCoord(const ObjectEvent *event);
void ObjectEvent_SetZCoord(ObjectEvent *event, u16 value);
s32 ObjectEvent_GetYCoord(const ObjectEvent *event);
void ObjectEvent_SetYCoord(ObjectEvent *event, s32 value);
BOOL ObjectEvent_ScriptIDIsUnset(const ObjectEvent *event);
// Expects an event whose script id is unset, so ask ObjectEvent_ScriptIDIsUnset first.
u16 ObjectEvent_GetEventFlag_AssertScriptIDIsUnset(const ObjectEvent *event);
const ObjectEvent *ObjectEvent_GetByID(u32 id, u32 count, const ObjectEvent *events);

// The field's block 10 through its manager; the zone's events as objects.
void Field_InitMapObjectsFromZoneEventData(FieldSystem *fs);
void FieldSystem_SyncMapObjectsToSave(FieldSystem *fs);
// Restoring needs the field's object manager to exist already, as the records hold no pointer to
// it.
void FieldSystem_RestoreMapObjectsFromSave(FieldSystem *fs);

} // namespace QZ_NS
