// Map objects: the manager's slots, creation from object events (handing an
// object over across a map seam instead of making it twice), removal, the
// frame task, lookups, placement and the save's 80-byte records.
#include "e/movement_behavior.h"
#include "e/map_object.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "base/machine_mem.h"

#include "e/billboard.h"
#include "e/field_map.h"
#include "e/heap.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/port_speed.h"
#include "e/rom_table.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/skabrubel_trees.h"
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
// An event with this script stands for an object of another map. Its flag field then holds the
// number of that object's home map instead of an event flag, so code reading the flag has to look
// at the script first.
constexpr u16 PLACEHOLDER_SCRIPT = 0xFFFF;
// Sprites 101 to 117 are not pictures themselves; they select one of 17 variables that hold the
// real sprite, see FieldSystem_ResolveObjectSpriteID.
constexpr u32 SPRITE_VARIABLE_FIRST = 101, SPRITE_VARIABLE_LAST = 117;
// Objects with these two movement types get their task at the manager's priority plus 2.
constexpr u32 MOVEMENT_LATE_A = 48, MOVEMENT_LATE_B = 50;
// For these movement types ResumeOne runs one movement step by hand when drawing resumes.
constexpr u32 MOVEMENT_REFRESH_FIRST = 51, MOVEMENT_REFRESH_LAST = 54;
constexpr u32 SPRITE_COMPANION = 975, SPRITE_COMPANION_PLAIN = 974, SPECIES_COMPANION_FORMS = 492;
// State that must not survive a save and load. MAP_OBJ_DRAWN matters most here: if it stayed set,
// MapObject_InitDrawing would return early and the restored object would keep a cleared slot's
// null draw functions.
constexpr u32 RESTORE_CLEARED = MAP_OBJ_END_MOVEMENT | MAP_OBJ_PAUSED | MAP_OBJ_ANIM_PAUSED | MAP_OBJ_DRAWN |
                                MAP_OBJ_JUMP_START | MAP_OBJ_LANDED | MAP_OBJ_PASSABLE | MAP_OBJ_NOT_TALKABLE |
                                MAP_OBJ_DRAW_SUSPENDED | MAP_OBJ_DRAW_PENDING | MAP_OBJ_IGNORE_HEIGHTS;
constexpr u32 EFFECT_BITS = MAP_OBJ_SHADOW | MAP_OBJ_SHADOW_HIDDEN | MAP_OBJ_REFLECTION | MAP_OBJ_RIPPLE;

// Fills empty function slots, so callers can call through them without a null test.
void DoNothing(MapObject *) {}
constexpr u32 RENDERER_SKABRUBEL_TREE = 18;
// Declared ahead because DrawRecordOf needs its address, while the record itself follows the tree
// functions it points to.
extern MapObjectDrawFuncs kSkabrubelTreeDraw;
void SetOrClear(MapObject *o, u32 bit, bool set) {
  if (set) o->flags |= bit;
  else o->flags &= ~bit;
}
QZ_MACHDATA constinit MapObjectDrawFuncs kNoDraw = {DoNothing, DoNothing, DoNothing, DoNothing, DoNothing};

// In fx32, 0x1000 is 1.0, so a tile is 16.0 wide and its centre lies 8.0 in. Tile 3 gives 0x30000
// + 0x8000 = 0x38000, which is 56.0. The shift is done unsigned so that a negative tile is well
// defined: tile -1 gives -0x8000, or -8.0.
FX_fx32 TileCentre(s32 tile) { return (FX_fx32)(((u32)tile << 16) + 0x8000); }
// One height unit is 8.0, half a tile's width: height 2 gives 0x10000, or 16.0.
// MapObject_HeightFromPosition is the way back.
FX_fx32 HeightPosition(s32 height) { return (FX_fx32)((u32)height << 15); }

// A movement outside the table, or its empty entry, stands still.
u32 SoundMovement(u32 movement) {
  if (movement < MOVEMENT_TYPE_COUNT && movement != MOVEMENT_TYPE_EMPTY) return movement;
  std::fprintf(stderr, "qzport: vaz: map object movement %u is not a movement type; it stands\n", movement);
  return 0;
}
// With quiet set, a bad facing is still turned into 0 but not reported. The restore uses this to
// report one bad value once when it was saved in several fields.
s32 SoundFacing(s32 facing, bool quiet = false) {
  if (facing >= 0 && facing <= 3) return facing;
  if (!quiet) std::fprintf(stderr, "qzport: vaz: map object facing %d is not a direction; it faces north\n", facing);
  return 0;
}

// Has to run again whenever the movement number changes, since the three functions are cached in
// the object. A type without a record, or with an empty entry in it, gets DoNothing.
void MapObject_InstallMovementFuncs(MapObject *o) {
  const MovementBehavior *b = MovementBehavior_Get(o->movement);
  o->movementInit = b && b->init ? b->init : DoNothing;
  o->movementStep_ = b && b->step ? b->step : DoNothing;
  o->movementDelete = b && b->remove ? b->remove : DoNothing;
}

// Drops a held command completely: both flag bits, the command number and its step counter go
// together, so a later command starts at step 0.
void ClearHeldMovement(MapObject *o) {
  o->flags &= ~(MAP_OBJ_HELD_MOVEMENT | MAP_OBJ_HELD_DONE);
  o->movementCommand = MAP_OBJECT_NO_COMMAND;
  o->movementStep = 0;
}

// The draw record of the sprite's renderer kind; a sprite without a
// graphics record, or of a kind past the table, has nothing to draw.
const MapObjectDrawFuncs *DrawRecordOf(u32 spriteId) {
  // The camera object has its own record and is answered before the graphics lookup.
  if (spriteId == MAP_OBJECT_SPRITE_CAMERA) return &ov01_0220724C;
  const auto *info = static_cast<const u16 *>(ObjectEvent_GetGraphicsInfo(spriteId));
  if (!info) return nullptr;
  // The kind sits in bits 5 to 9 of the record's second halfword: 0x0245 shifted right by 5 is
  // 0x12, so kind 18, the fruit tree.
  const u32 kind = info[1] >> 5 & 0x1F;
  if (kind >= MAP_OBJECT_RENDERER_KINDS) {
    std::fprintf(stderr, "qzport: vaz: sprite %u's renderer kind %u is not one; it is not drawn\n", spriteId, kind);
    return nullptr;
  }
  // This kind is served by the record near the end of the file, not by the shared table.
  if (kind == RENDERER_SKABRUBEL_TREE) return &kSkabrubelTreeDraw;
  return ov01_02209A38[kind];
}

void MapObject_InstallDrawFuncs(MapObject *o) {
  const MapObjectDrawFuncs *record = DrawRecordOf(o->spriteId);
  // The record is copied into the object, so filling its gaps below, or replacing one function
  // later, leaves the shared record as it was.
  o->draw = record ? *record : kNoDraw;
  const auto fill = [](MapObjectFunc &f) {
    if (!f) f = DoNothing;
  };
  fill(o->draw.init), fill(o->draw.update), fill(o->draw.remove), fill(o->draw.suspend), fill(o->draw.resume);
}

} // namespace

// Installs the functions and nothing more: draw.init is not called and MAP_OBJ_DRAWN does not
// change.
void sub_0205FCD4(MapObject *o) { MapObject_InstallDrawFuncs(o); }

namespace {

void MapObject_InitDrawing(MapObject *o) {
  // With drawing off nothing is touched, not even the pending bits. The object stays undrawn until
  // a later call, such as the one sub_0205E520 makes for each active object.
  if (!MapObjectManager_IsDrawingEnabled(o->manager)) return;
  // The height is settled first, so draw.init sees the object at its final position.
  if (o->flags & MAP_OBJ_HEIGHT_PENDING) MapObject_UpdateHeight(o);
  o->animCode = 0;
  o->flags &= ~MAP_OBJ_DRAW_PENDING;
  // An object already drawn keeps its functions and its graphics; running draw.init on it again
  // would set up a second drawing over the first.
  if (o->flags & MAP_OBJ_DRAWN) return;
  MapObject_InstallDrawFuncs(o);
  o->draw.init(o);
  o->flags |= MAP_OBJ_DRAWN;
}

void MapObject_Task(SysTask *, void *data) {
  MapObject *o = static_cast<MapObject *>(data);
  // Movement runs before drawing, so the picture shows this frame's position. The update may have
  // removed the object, which zeroes the slot and its manager pointer; that is why MAP_OBJ_ACTIVE
  // is tested before the manager is used.
  MapObject_Update(o);
  if ((o->flags & MAP_OBJ_ACTIVE) && MapObjectManager_IsDrawingEnabled(o->manager)) MapObject_RunDrawUpdate(o);
}

// An object whose task could not be made neither moves nor draws.
void MapObject_CreateTask(MapObject *o) {
  u32 priority = (u32)o->manager->priority;
  if (o->movement == MOVEMENT_LATE_A || o->movement == MOVEMENT_LATE_B) priority += 2;
  // The task holds a plain pointer to the slot, so it has to be destroyed before the slot is
  // cleared or its array freed. MapObject_Remove does the former.
  o->task = SysTask_CreateOnMainQueue(MapObject_Task, o, priority);
  if (!o->task) QJX_AssertFail();
}

// Scans the slots in index order, so the lowest matching one wins. The values a and b are handed
// to match unread, which lets one loop serve lookups by one key or by two.
MapObject *FirstActive(MapObjectManager *m, bool (*match)(const MapObject &, u32, u32), u32 a, u32 b) {
  for (s32 i = 0; i < m->capacity; i++) {
    MapObject &o = m->objects[i];
    if ((o.flags & MAP_OBJ_ACTIVE) && match(o, a, b)) return &o;
  }
  return nullptr;
}

u32 FieldSystem_ResolveObjectSpriteID(FieldSystem *fs, u32 sprite) {
  // The variable's index counts from the first such sprite: 101 reads variable 0 and 117 reads
  // variable 16. Other numbers pass through unchanged.
  if (sprite < SPRITE_VARIABLE_FIRST || sprite > SPRITE_VARIABLE_LAST) return sprite;
  return FieldSystem_VarGetObjectEventGraphicsId(fs, (u16)(sprite - SPRITE_VARIABLE_FIRST));
}

void MapObject_InitFromObjectEvent(MapObject *o, MapObjectManager *m, const ObjectEvent &e) {
  // Expects a cleared slot, since fields without a counterpart in the event are not written here.
  // MapObject_InitCommon has to follow, as it reads the script and the initial facing set here.
  o->id = e.id;
  // Resolved once, at creation; a later change of the variable does not alter this object's
  // sprite.
  o->spriteId = FieldSystem_ResolveObjectSpriteID(m->fieldSystem, e.sprite);
  o->movement = SoundMovement(e.movement);
  o->type = e.type;
  o->eventFlag = e.flag;
  o->scriptId = e.script;
  // Events store the direction unsigned, so 0xFFFF is read as -1 and then corrected to 0 like
  // other values outside 0 to 3.
  o->initialFacing = SoundFacing((s16)e.direction);
  for (u32 i = 0; i < 3; i++) o->params[i] = e.params[i];
  o->xRange = (s16)e.xRange;
  o->zRange = (s16)e.yRange;
  o->initialX = o->prevX = o->x = e.x;
  o->initialZ = o->prevZ = o->z = e.z;
  // The event gives x and z as tile numbers but y as a fixed-point position, so y alone needs
  // converting: 0x10000 becomes height 2.
  o->initialY = o->prevY = o->y = MapObject_HeightFromPosition(e.y);
  MapObject_SetPositionVectorFromObjectEvent(o, &e);
}

// The placeholder's map becomes the object's home; it now stands here.
void MapObject_Link(MapObject *o, const ObjectEvent &placeholder, u32 mapId) {
  if (placeholder.script != PLACEHOLDER_SCRIPT) QJX_AssertFail();
  o->flags |= MAP_OBJ_LINKED;
  o->scriptId = PLACEHOLDER_SCRIPT;
  // From here on eventFlag holds the home map's number. Take object 5 of map 10 and a placeholder
  // on map 11 whose flag is 10: afterwards mapId is 11 and eventFlag is 10, which is what
  // IsLinkedFrom and MapObject_GetLinkedMapID read.
  o->eventFlag = placeholder.flag;
  o->mapId = mapId;
}
// The way back from MapObject_Link. When map 10's own event for object 5 is loaded, the object
// drops its link, gets mapId 10 again and takes its script and real event flag from that event.
void MapObject_Unlink(MapObject *o, const ObjectEvent &e, u32 mapId) {
  if (!(o->flags & MAP_OBJ_LINKED)) QJX_AssertFail();
  o->flags &= ~MAP_OBJ_LINKED;
  o->mapId = mapId;
  o->scriptId = e.script;
  o->eventFlag = e.flag;
}

void MapObject_InitCommon(MapObject *o, MapObjectManager *m) {
  // Flags are added to what the slot holds, so leftovers from an earlier object would stay;
  // MapObject_Clear leaves zero there.
  o->flags |= MAP_OBJ_ACTIVE | MAP_OBJ_BEHAVIOR_UNKNOWN | MAP_OBJ_HEIGHT_PENDING;
  // Made from a placeholder with no existing object to take over, the new one starts out linked.
  // Its eventFlag already holds the home map, copied from the placeholder's flag.
  if (o->scriptId == PLACEHOLDER_SCRIPT) o->flags |= MAP_OBJ_LINKED;
  o->manager = m;
  MapObject_SetFacingDirectionDirect(o, o->initialFacing);
  MapObject_SetNextFacingDirection(o, o->initialFacing);
  ClearHeldMovement(o);
}

void MapObject_StartMovement(MapObject *o) {
  // The functions come first because the init call that follows goes through them.
  MapObject_InstallMovementFuncs(o);
  MapObject_CallMovementAndTypeInit(o);
}

bool HasIdAndMap(const MapObject &o, u32 id, u32 map) { return o.id == id && o.mapId == map; }
// Finds an object that stands on another map by its link but whose home is the given map.
bool IsLinkedFrom(const MapObject &o, u32 id, u32 home) {
  return (o.flags & MAP_OBJ_LINKED) && o.id == id && o.eventFlag == home;
}

// 0 no hit; 1 a placeholder links it; 2 the object belongs here.
u32 MapObject_MatchObjectEvents(const MapObject &o, u32 newMap, u32 count, const ObjectEvent *events) {
  const bool linked = o.flags & MAP_OBJ_LINKED;
  // Events with another id are skipped, and so are those with the right id that fit neither case,
  // so a later event can still match.
  for (u32 i = 0; i < count; i++) {
    const ObjectEvent &e = events[i];
    if (e.id != o.id) continue;
    if (e.script == PLACEHOLDER_SCRIPT) {
      // The new map's placeholder names the same home map as the link, so it speaks for this very
      // object.
      if (linked && o.eventFlag == e.flag) return 1;
      // The object still stands on the map the placeholder names. Keeping it lets the placeholder
      // link it later instead of making a copy.
      if (!linked && o.mapId == e.flag) return 2;
    } else if (linked && o.eventFlag == newMap) {
      // The object is away on a link and this is the real event of its home map, so
      // MapObject_CreateFromObjectEvent can hand it back.
      return 2;
    }
  }
  // An unlinked object of the new map itself also ends here when its own event is listed. The
  // caller keeps it by comparing map numbers.
  return 0;
}

} // namespace

void SavedMapObject_InitFromLocalMapObject(FieldSystem *fs, MapObject *object, SavedMapObject *record) {
  const MapObject &o = *object;
  SavedMapObject &r = *record;
  // Cleared first, so a field not assigned below is saved as zero rather than as an older record's
  // value.
  r = {};
  r.flags = o.flags;
  r.flags2 = o.flags2;
  // The record's fields are narrower than the object's. The id and movement have to fit 8 bits,
  // and ranges and facings a signed byte, to come back unchanged.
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
  // The height is sampled at the centre of the object's tile and not at its current position,
  // because a restored object is placed on that centre. An object saved in mid-step would
  // otherwise keep the height of a spot between two tiles.
  VEC_Vec centre = {TileCentre(o.x), o.position.y, TileCentre(o.z)};
  const BOOL found = !(o.flags & MAP_OBJ_IGNORE_HEIGHTS) &&
                     FieldSystem_GetHeightAtForObject(fs, &centre, (o.flags & MAP_OBJ_SECOND_HEIGHTS) != 0);
  // Without a height found, or with heights ignored, the object's present y is kept.
  r.positionY = found ? centre.y : o.position.y;
  // The copies are sized by their destination, here and in the restore, so the work areas of
  // object and record must stay equally long.
  std::memcpy(r.behaviorData, o.behaviorData, sizeof r.behaviorData);
  std::memcpy(r.typeData, o.typeData, sizeof r.typeData);
}

void LocalMapObject_InitFromSavedMapObject(MapObject *o, const SavedMapObject *record) {
  const SavedMapObject &r = *record;
  // Copied whole, including bits that describe the old drawing and movement.
  // MapObject_FinishRestore takes those out, so the two calls belong together.
  o->flags = r.flags;
  o->flags2 = r.flags2;
  o->id = r.id;
  o->movement = SoundMovement(r.movement);
  o->xRange = r.xRange;
  o->zRange = r.zRange;
  o->initialFacing = SoundFacing(r.initialFacing);
  // A bad facing equal to the one just reported is corrected silently: 7 in all three fields gives
  // a single message, from initialFacing, and 0 three times.
  MapObject_SetFacingDirectionDirect(o, SoundFacing(r.facing, r.facing == r.initialFacing));
  MapObject_SetNextFacingDirection(o, SoundFacing(r.nextFacing, r.nextFacing == r.facing));
  // Cleared after the two setters, as each of them has just moved the slot's former facing into
  // these fields.
  o->prevFacing = o->prevNextFacing = 0;
  o->mapId = r.mapId;
  o->spriteId = r.spriteId;
  o->type = r.type;
  o->eventFlag = r.eventFlag;
  o->scriptId = r.scriptId;
  for (u32 i = 0; i < 3; i++) o->params[i] = r.params[i];
  o->initialX = r.initialX, o->initialY = r.initialY, o->initialZ = r.initialZ;
  o->x = r.x, o->y = r.y, o->z = r.z;
  // Only the height comes from the record; MapObject_ConvertXZToPositionVec derives x and z from
  // the tile afterwards.
  o->position = {0, r.positionY, 0};
  std::memcpy(o->behaviorData, r.behaviorData, sizeof o->behaviorData);
  std::memcpy(o->typeData, r.typeData, sizeof o->typeData);
}

// A restored object is placed afresh, its effects to be made again.
void MapObject_FinishRestore(MapObject *o, MapObjectManager *m) {
  o->flags |= MAP_OBJ_ACTIVE | MAP_OBJ_START_MOVEMENT;
  // This has to come before MapObject_InitDrawing, which would take a leftover MAP_OBJ_DRAWN as a
  // sign that the graphics exist.
  o->flags &= ~RESTORE_CLEARED;
  o->flags &= ~EFFECT_BITS;
  MapObject_ConvertXZToPositionVec(o);
  // Needed before the drawing and the task, which both read the manager.
  o->manager = m;
  MapObject_InstallMovementFuncs(o);
  ClearHeldMovement(o);
  MapObject_InitDrawing(o);
  MapObject_CreateTask(o);
  // The movement's restore runs in place of its init, so the behaviour data just loaded is not set
  // up from scratch.
  const MovementBehavior *b = MovementBehavior_Get(o->movement);
  if (b && b->restore) b->restore(o);
  m->activeCount++;
}

// A direction outside 0-3 is never passed; masked, it reads inside the table.
s32 GetDeltaXByFacingDirection(s32 direction) { return sMapObjectDeltaX[direction & 3]; }
// Despite the Y in the name this is the step along z, the second axis of the tile grid.
s32 GetDeltaYByFacingDirection(s32 direction) { return sMapObjectDeltaZ[direction & 3]; }

// Shift and division together divide by 0x10000, the width of a tile: 0x38000 becomes 0x3800, and
// 14336 / 4096 is 3. Positions inside a tile give that tile's number, and the division rounds
// toward zero.
s32 MapObject_TileFromPosition(FX_fx32 position) { return (position >> 4) / 4096; }
// Divides by 0x8000, one height unit: 0x10000 becomes 0x2000, and 8192 / 4096 is 2.
s32 MapObject_HeightFromPosition(FX_fx32 position) { return (position >> 3) / 4096; }

MapObjectManager *MapObjectManager_New(s32 capacity) {
  auto *m = static_cast<MapObjectManager *>(Heap_Alloc(HEAP_FIELD, sizeof(MapObjectManager)));
  if (!m) {
    QJX_AssertFail();
    return nullptr;
  }
  // Zeroed memory is part of the design: a slot counts as free when MAP_OBJ_ACTIVE is clear, and
  // the active count starts at 0.
  std::memset(m, 0, sizeof *m);
  auto *objects = static_cast<MapObject *>(Heap_Alloc(HEAP_FIELD, sizeof(MapObject) * (u32)capacity));
  if (!objects) QJX_AssertFail();
  else std::memset(objects, 0, sizeof(MapObject) * (u32)capacity);
  // The manager is returned even when the array is null, and its capacity is still 0 at this
  // point. MapObjectManager_Init sets the capacity according to the array.
  MapObjectManager_SetObjects(m, objects);
  return m;
}

MapObjectManager *MapObjectManager_Init(FieldSystem *fs, s32 capacity, s32 priority) {
  MapObjectManager *m = MapObjectManager_New(capacity);
  if (!m) return nullptr;
  MapObjectManager_SetFieldSystem(m, fs);
  // Without its array the manager has no slots.
  MapObjectManager_SetObjectCount(m, m->objects ? capacity : 0);
  MapObjectManager_SetPriority(m, priority);
  return m;
}
void MapObjectManager_SetFieldSystem(MapObjectManager *m, FieldSystem *fs) { m->fieldSystem = fs; }
void MapObjectManager_SetObjectCount(MapObjectManager *m, s32 count) { m->capacity = count; }
void MapObjectManager_SetPriority(MapObjectManager *m, s32 priority) { m->priority = priority; }
void MapObjectManager_SetObjects(MapObjectManager *m, MapObject *objects) { m->objects = objects; }

// Frees the memory and nothing else. Tasks and drawings of active objects still refer to the
// slots, so MapObjectManager_RemoveAllActiveObjects has to come first.
void MapObjectManager_Delete(MapObjectManager *m) {
  Heap_Free(m->objects);
  Heap_Free(m);
}

void MapObjectManager_RemoveAllActiveObjects(MapObjectManager *m) {
  // Removal clears a slot in place and moves no other, so the walk by index stays valid.
  for (s32 i = 0; i < m->capacity; i++)
    if (m->objects[i].flags & MAP_OBJ_ACTIVE) MapObject_Remove(&m->objects[i]);
}

void MapObjectManager_RemoveObjectsNotInEvents(MapObjectManager *m, u32, u32 mapId, u32 count,
                                               const ObjectEvent *events) {
  for (s32 i = 0; i < m->capacity; i++) {
    MapObject &o = m->objects[i];
    // Either kind of match keeps the object, whether a placeholder links it or it belongs to the
    // new map.
    if (!(o.flags & MAP_OBJ_ACTIVE) || MapObject_MatchObjectEvents(o, mapId, count, events)) continue;
    // An object without a match goes unless it stands on the new map already or is marked to be
    // kept. This spares the new map's own unlinked objects, which the match reports as 0.
    if (o.mapId != mapId && !(o.flags & MAP_OBJ_KEEP)) MapObject_Remove(&o);
  }
  // Called after the last removal, so objects that have just gone no longer count as users of
  // their graphics.
  MapObjectRender_ReleaseUnused(m, m->renderManager);
}

// The freeze lives in the manager's flags. Object flags stay as they are, so unfreezing does not
// disturb an object paused on its own account.
void MapObjectManager_FreezeAll(MapObjectManager *m) { m->flags |= MAP_OBJ_MGR_MOVEMENT_FROZEN | MAP_OBJ_MGR_DRAW_FROZEN; }
void MapObjectManager_UnfreezeAll(MapObjectManager *m) {
  m->flags &= ~(MAP_OBJ_MGR_MOVEMENT_FROZEN | MAP_OBJ_MGR_DRAW_FROZEN);
}
// Unlike the freeze, this marks the objects active at this moment; one created afterwards is not
// paused.
void MapObjectManager_PauseAllMovement(MapObjectManager *m) {
  for (s32 i = 0; i < m->capacity; i++)
    if (m->objects[i].flags & MAP_OBJ_ACTIVE) m->objects[i].flags |= MAP_OBJ_PAUSED;
}
// Clears the pause of each active object, including those paused one by one through
// MapObject_PauseMovement.
void MapObjectManager_UnpauseAllMovement(MapObjectManager *m) {
  for (s32 i = 0; i < m->capacity; i++)
    if (m->objects[i].flags & MAP_OBJ_ACTIVE) m->objects[i].flags &= ~MAP_OBJ_PAUSED;
}
// The bit is stored inverted: a true value clears MAP_OBJ_MGR_NO_STEP_EFFECTS, a false one sets
// it.
void MapObjectManager_SetEndMovement(MapObjectManager *m, BOOL value) {
  if (value) m->flags &= ~MAP_OBJ_MGR_NO_STEP_EFFECTS;
  else m->flags |= MAP_OBJ_MGR_NO_STEP_EFFECTS;
}
// Reads the same inverted bit, so it is true on a manager whose flags are still zero.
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

// After the field map's graphics come up: every active object gets its
// drawing (the objects restored from the save had none).
void sub_0205E520(MapObjectManager *m) {
  // Objects already drawn are passed over by MapObject_InitDrawing, and with drawing off nothing
  // happens at all, so the enable bit has to be set before the call.
  for (s32 i = 0; i < m->capacity; i++)
    if (m->objects[i].flags & MAP_OBJ_ACTIVE) MapObject_InitDrawing(&m->objects[i]);
}
void sub_0205E580(MapObjectManager *m) { sub_0205E520(m); }
// Before they go: every drawn object gives its graphics back, so the next
// field map draws it anew.
void sub_0205E4C8(MapObjectManager *m) {
  for (s32 i = 0; i < m->capacity; i++) {
    MapObject *o = &m->objects[i];
    if (!(o->flags & MAP_OBJ_ACTIVE) || !(o->flags & MAP_OBJ_DRAWN)) continue;
    o->draw.remove(o);
    // The slot and its task live on; with the bit clear, the next MapObject_InitDrawing installs
    // the functions and sets up the graphics again.
    o->flags &= ~MAP_OBJ_DRAWN;
  }
}

MapObject *MapObject_Create(MapObjectManager *m, s32 x, s32 z, s32 facing, u32 spriteId, u32 movement, u32 mapId) {
  return MapObject_CreateWithParams(m, x, z, facing, spriteId, movement, mapId, 0, 0, 0);
}

MapObject *MapObject_CreateWithParams(MapObjectManager *m, s32 x, s32 z, s32 facing, u32 spriteId, u32 movement,
                                      u32 mapId, s32 param0, s32 param1, s32 param2) {
  // Fields not given start as zero: id, type, flag, script, both ranges and the height. A caller
  // that needs them sets them on the object returned.
  ObjectEvent e = {};
  e.sprite = (u16)spriteId;
  e.movement = (u16)movement;
  // The narrowing keeps the sign recoverable: -1 is stored as 0xFFFF and read back as -1 when the
  // object is made.
  e.direction = (u16)facing;
  e.params[0] = (u16)param0, e.params[1] = (u16)param1, e.params[2] = (u16)param2;
  e.x = (u16)x;
  e.z = (u16)z;
  return MapObject_CreateFromObjectEvent(m, &e, mapId);
}

MapObject *MapObject_CreateFromObjectEvent(MapObjectManager *m, const ObjectEvent *event, u32 mapId) {
  // Works from its own copy, so a change to the caller's event while the object is being made has
  // no effect here.
  const ObjectEvent e = *event;
  if (e.script == PLACEHOLDER_SCRIPT) {
    // For a placeholder, flag is the home map. If the object is still around there, it is linked
    // to this map and returned: no new slot is used, and the active count stays the same.
    if (MapObject *o = FirstActive(m, HasIdAndMap, e.id, e.flag)) {
      MapObject_Link(o, e, mapId);
      return o;
    }
  } else if (MapObject *o = FirstActive(m, IsLinkedFrom, e.id, mapId)) {
    // The real event of a map claims back its object that had crossed the seam, keeping its
    // position and movement instead of placing it afresh.
    MapObject_Unlink(o, e, mapId);
    return o;
  }
  MapObject *o = MapObjectManager_GetFirstInactiveObject(m);
  // All slots are taken. The caller gets null and has to deal with it.
  if (!o) return nullptr;
  // The order matters: the event's fields feed the common setup, which sets the manager, and the
  // movement init then sees the final map number. Drawing follows, and the task is made last, when
  // the object is complete.
  MapObject_InitFromObjectEvent(o, m, e);
  MapObject_InitCommon(o, m);
  o->mapId = mapId;
  MapObject_StartMovement(o);
  MapObject_InitDrawing(o);
  o->flags |= MAP_OBJ_START_MOVEMENT;
  MapObject_CreateTask(o);
  m->activeCount++;
  return o;
}

MapObject *MapObject_CreateFromObjectEventWithId(MapObjectManager *m, u32 id, u32 count, u32 mapId,
                                                 const ObjectEvent *events) {
  const ObjectEvent *e = ObjectEvent_GetByID(id, count, events);
  // ObjectEvent_GetByID passes over placeholders, so the flag tested here really is an event flag.
  // A set flag means that the object is not to appear.
  if (!e || FieldSystem_FlagCheck(m->fieldSystem, e->flag)) return nullptr;
  return MapObject_CreateFromObjectEvent(m, e, mapId);
}

void MapObject_CreateFromMultipleObjectEvents(MapObjectManager *m, u32 mapId, u32 count, const ObjectEvent *events) {
  // An empty list counts as a caller's mistake, so Field_InitMapObjectsFromZoneEventData tests for
  // it beforehand.
  if (count == 0) {
    QJX_AssertFail();
    return;
  }
  // Copied, as a script may change the loaded events while they are made.
  auto *copy = static_cast<ObjectEvent *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(ObjectEvent) * count));
  auto *args = static_cast<MapObjectInitArgs *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(MapObjectInitArgs)));
  // Either allocation may have failed on its own, so the one that succeeded is given back.
  if (!copy || !args) {
    QJX_AssertFail();
    if (copy) Heap_Free(copy);
    if (args) Heap_Free(args);
    return;
  }
  std::memcpy(copy, events, sizeof(ObjectEvent) * count);
  *args = {mapId, count, 0, m, copy};
  MapObject_CreateFromInitArgs(args);
  Heap_Free(copy);
  Heap_Free(args);
}

void MapObject_CreateFromInitArgs(MapObjectInitArgs *args) {
  // The position in the list is kept in the arguments and not in a local, so the walk starts from
  // whatever index they hold.
  for (; args->index < args->count; args->index++) {
    const ObjectEvent &e = args->events[args->index];
    // A placeholder skips the flag test, because its flag field is a map number and would look up
    // an unrelated event flag.
    if (e.script != PLACEHOLDER_SCRIPT && FieldSystem_FlagCheck(args->manager->fieldSystem, e.flag)) continue;
    if (!MapObject_CreateFromObjectEvent(args->manager, &e, args->mapId)) QJX_AssertFail();
  }
}

void MapObject_Remove(MapObject *o) {
  // An object made while drawing was off still has null draw functions, hence the second test.
  if (MapObjectManager_IsDrawingEnabled(o->manager) && o->draw.remove) o->draw.remove(o);
  if (o->movementDelete) o->movementDelete(o);
  // Destroyed before the slot is cleared; otherwise the task would run on an empty slot, or on the
  // next object to use it.
  if (o->task) SysTask_Destroy(o->task);
  o->manager->activeCount--;
  // Comes last, since the steps above need the manager, the task and the function pointers it
  // wipes.
  MapObject_Clear(o);
}
// Zeroed flags make the slot free for MapObjectManager_GetFirstInactiveObject.
void MapObject_Clear(MapObject *o) { std::memset(o, 0, sizeof *o); }

void MapObject_Delete(MapObject *o) {
  // Set before the removal, which wipes both the flag number and the manager. While the flag stays
  // set, creating objects from the map's events leaves this one out.
  FieldSystem_FlagSet(o->manager->fieldSystem, (u16)o->eventFlag);
  MapObject_Remove(o);
}

void FieldSystem_SyncMapObjectsToSaveEx(FieldSystem *fs, MapObjectManager *m, SavedMapObject *records, u32 count) {
  u32 n = 0;
  // Active objects are packed to the front, so slot numbers are not preserved: slots 0, 3 and 5 go
  // to records 0, 1 and 2. Objects beyond the last record are not stored.
  for (s32 i = 0; i < m->capacity && n < count; i++)
    if (m->objects[i].flags & MAP_OBJ_ACTIVE) SavedMapObject_InitFromLocalMapObject(fs, &m->objects[i], &records[n++]);
  // The rest is cleared, so records of an earlier, longer save do not come back as objects.
  for (; n < count; n++) records[n] = {};
}

void MapObjectManager_RestoreFromSave(MapObjectManager *m, SavedMapObject *records, u32 count) {
  for (u32 i = 0; i < count; i++) {
    // The active bit in the saved flags tells a used record from an empty one.
    if (!(records[i].flags & MAP_OBJ_ACTIVE)) continue;
    MapObject *o = MapObjectManager_GetFirstInactiveObject(m);
    // With the slots full, the remaining records are dropped. Objects restored so far stay.
    if (!o) {
      QJX_AssertFail();
      return;
    }
    LocalMapObject_InitFromSavedMapObject(o, &records[i]);
    MapObject_FinishRestore(o, m);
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
  // Linked objects are left out: their ids were given by another map and may equal the id of an
  // object that belongs here.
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
    // With includePrevious, an object also counts for the tile it came from, so during a step it
    // holds both its old and its new tile.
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
// An iterator kept by the caller, who starts the index at 0. After a hit the index is already one
// past the object found, so calling again goes on from there; FALSE means the end was reached.
BOOL MapObjectManager_GetNextObjectWithFlagFromIndex(MapObjectManager *m, MapObject **out, s32 *index, u32 mask) {
  for (; *index < m->capacity; (*index)++) {
    MapObject &o = m->objects[*index];
    // All bits of the mask are required. Free slots are not filtered out separately, so the mask
    // should include MAP_OBJ_ACTIVE; a mask of 0 matches each slot in turn.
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
  // A linked object answers to two maps, the one it stands on and its home.
  return o->mapId == mapId || ((o->flags & MAP_OBJ_LINKED) && o->eventFlag == mapId);
}
u32 MapObject_GetLinkedMapID(const MapObject *o) {
  // Without the link the same field is an event flag, so the value would not be a map number.
  if (!(o->flags & MAP_OBJ_LINKED)) QJX_AssertFail();
  return o->eventFlag;
}

void MapObject_SetPositionFromXYZAndDirection(MapObject *o, s32 x, s32 y, s32 z, s32 facing) {
  o->position = {TileCentre(x), HeightPosition(y), TileCentre(z)};
  // Previous and current tile are made equal, so no step appears to be under way after the jump.
  o->x = o->prevX = x;
  o->y = o->prevY = y;
  o->z = o->prevZ = z;
  MapObject_SetFacingDirectionDirect(o, facing);
  o->flags = (o->flags | MAP_OBJ_START_MOVEMENT) & ~(MAP_OBJ_SINGLE_MOVEMENT | MAP_OBJ_END_MOVEMENT);
  ClearHeldMovement(o);
}
// Here the tile comes from the vector, and the vector is kept exactly as given, so the object may
// stand off its tile's centre. The other placement function always centres it.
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
  // With the facing locked, neither the current nor the previous facing changes. Otherwise,
  // turning from 2 to 1 leaves prevFacing 2 and facing 1.
  if (!(o->flags & MAP_OBJ_FACING_LOCKED)) Shift(o->prevFacing, o->facing, direction);
}
// Ignores MAP_OBJ_FACING_LOCKED, which is why placement and restore use it.
void MapObject_SetFacingDirectionDirect(MapObject *o, s32 direction) { Shift(o->prevFacing, o->facing, direction); }
void MapObject_SetNextFacingDirection(MapObject *o, s32 direction) { Shift(o->prevNextFacing, o->nextFacing, direction); }
// The lock holds back the current facing but not the next one, so on a locked object the two can
// differ afterwards.
void MapObject_SetOrQueueFacing(MapObject *o, s32 direction) {
  MapObject_SetFacingDirection(o, direction);
  Shift(o->prevNextFacing, o->nextFacing, direction);
}
void MapObject_ChangeMovement(MapObject *o, u32 movement) {
  // The old type cleans up through its own function before MapObject_StartMovement replaces all
  // three.
  if (o->movementDelete) o->movementDelete(o);
  o->movement = SoundMovement(movement);
  MapObject_StartMovement(o);
}
u32 MapObject_GetAnimCode(MapObject *o) { return (u32)PortSpeed4_RunStepAnim(o, (int)o->animCode); }
void MapObject_SetAnimCode(MapObject *o, u32 code) { o->animCode = code; }

BOOL MapObject_CheckActive(const MapObject *o) { return (o->flags & MAP_OBJ_ACTIVE) != 0; }
BOOL MapObject_CheckFlag19Disabled(MapObject *o) { return !(o->flags & MAP_OBJ_NOT_TALKABLE); }
BOOL MapObject_CheckFlag25(const MapObject *o) { return (o->flags & MAP_OBJ_LINKED) != 0; }
BOOL MapObject_CheckMovementPaused(const MapObject *o) { return (o->flags & (MAP_OBJ_PAUSED | MAP_OBJ_HELD_STILL)) != 0; }
// In this group exactly 1 counts as on; other values, 2 included, count as off.
void MapObject_SetKeep(MapObject *o, u32 value) { SetOrClear(o, MAP_OBJ_KEEP, value == 1); }
// A value of 1 hides the object, whatever the name suggests.
void MapObject_SetVisible(MapObject *o, u32 value) { SetOrClear(o, MAP_OBJ_HIDDEN, value == 1); }
void MapObject_SetFlag19(MapObject *o, u32 value) { SetOrClear(o, MAP_OBJ_NOT_TALKABLE, value == 1); }
// Works the other way round from its neighbours: 1 clears MAP_OBJ_PASSABLE, and other values set
// it.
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
    // MAP_OBJ_DRAWN stays set while suspended, which is how ResumeOne later tells a suspended
    // object from one never drawn.
    if ((o.flags & MAP_OBJ_ACTIVE) && (o.flags & MAP_OBJ_DRAWN)) o.draw.suspend(&o);
  }
}

// Drawn again, or for the first time; the step effects are made anew.
static void ResumeOne(MapObject *o) {
  if (o->flags & MAP_OBJ_DRAWN) o->draw.resume(o);
  else MapObject_InitDrawing(o);
  MapObject_RestartStepEffects(o);
  // These types get one step outside their task, after the drawing exists again.
  if (o->movement >= MOVEMENT_REFRESH_FIRST && o->movement <= MOVEMENT_REFRESH_LAST) MapObject_RefreshSpecialMovement(o);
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
      // Slots past the first active player object are not looked at.
      return;
    }
  }
}

BOOL MapObject_IsDrawn(const MapObject *o) {
  return MapObjectManager_IsDrawingEnabled(o->manager) && (o->flags & MAP_OBJ_DRAWN);
}
void MapObject_RestartStepEffects(MapObject *o) { o->flags = (o->flags | MAP_OBJ_START_MOVEMENT) & ~EFFECT_BITS; }
void MapObject_ChangeSpriteID(MapObject *o, u32 spriteId) {
  o->spriteId = spriteId;
  MapObject_RestartStepEffects(o);
  // The old sprite is not released here; the bit is merely cleared so that MapObject_InitDrawing
  // installs the functions of the new sprite's kind. If the object is drawn,
  // MapObject_ReplaceSprite releases the old graphics first.
  o->flags &= ~MAP_OBJ_DRAWN;
  MapObject_InitDrawing(o);
}
void MapObject_ReplaceSprite(MapObject *o, u32 spriteId) {
  if (MapObject_IsDrawn(o)) MapObject_ClearSprite(o);
  MapObject_ChangeSpriteID(o, spriteId);
}
void MapObject_ClearSprite(MapObject *o) {
  if (MapObjectManager_IsDrawingEnabled(o->manager)) {
    // Removed through the functions the object was drawn with, before they are replaced by the
    // empty record below.
    if (o->flags & MAP_OBJ_DRAWN) o->draw.remove(o);
    o->flags &= ~MAP_OBJ_DRAWN;
  }
  o->spriteId = MAP_OBJECT_NO_SPRITE;
  o->draw = kNoDraw;
}
void MapObject_ResetDrawUpdateFunc(MapObject *o) {
  const MapObjectDrawFuncs *record = DrawRecordOf(o->spriteId);
  // Puts back the update function alone; the other four and the drawn state stay as they are.
  o->draw.update = record && record->update ? record->update : DoNothing;
}
void MapObject_CallDrawUpdate(MapObject *o) { o->draw.update(o); }
void MapObject_CallMovementInit(MapObject *o) { o->movementInit(o); }
void MapObject_CallMovementStep(MapObject *o) { o->movementStep_(o); }
void MapObject_RefreshSpecialMovement(MapObject *o) { o->movementStep_(o); }

// The work areas: the first n bytes cleared; more than the area is never asked.
static void *InitArea(u8 *area, u32 capacity, u32 n) {
  // Each area has a fixed size inside the object. A larger request is cut down to it, so the
  // clearing cannot run into the fields that follow.
  if (n > capacity) {
    QJX_AssertFail();
    n = capacity;
  }
  // Bytes past n keep what an earlier user left there, so a caller should ask for the full size of
  // its structure.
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

// ---------------------------------------------------------------- the manager's accessors

MapObject *MapObjectManager_GetObjects2(MapObjectManager *m) { return m->objects; }
MapObject *MapObjectManager_GetObjects3(MapObjectManager *m) { return m->objects; }
void MapObjectManager_SetMapModelVarc(MapObjectManager *m, void *varc) { m->modelVarc = varc; }
void *MapObjectManager_GetMapModelVarc(MapObjectManager *m) {
  if (!m->modelVarc) QJX_AssertFail();
  return m->modelVarc;
}
void *MapObjectManager_GetRenderManager(MapObjectManager *m) { return m->renderManager; }
// Returns the masked bits, not 0 or 1, so compare against 0 for a plain test.
u32 MapObject_TestManagerFlags(const MapObject *o, u32 mask) { return o->manager->flags & mask; }
MapObjectManager *MapObject_GetManagerFromManager(MapObjectManager *m) { return m; }
MapObjectManager *MapObjectManager_Get(MapObjectManager *m) { return m; }
// Moves to the next slot with no check against the capacity; the caller has to count.
void MapObjectArray_NextObject(MapObject **object) { (*object)++; }
void MapObjectArray_NextObject2(MapObject **object) { (*object)++; }

// ---------------------------------------------------------------- an object's place

void MapObject_SetPositionVectorFromObjectEvent(MapObject *o, const ObjectEvent *e) {
  // The event's y is already fixed-point and is taken as it is, while x and z are tile numbers.
  o->position = {TileCentre(e->x), e->y, TileCentre(e->z)};
}
void MapObject_ConvertXZToPositionVec(MapObject *o) {
  o->position.x = TileCentre(o->x);
  o->position.z = TileCentre(o->z);
  // The position's y is left alone, as it comes from the terrain or the save and not from the
  // tile.
  o->prevX = o->x, o->prevY = o->y, o->prevZ = o->z;
}
// Taken from the position vector, so it can differ from the stored y while the object changes
// height.
s32 MapObject_GetPositionVectorYCoordUInt(const MapObject *o) { return MapObject_HeightFromPosition(o->position.y); }
s32 MapObject_GetPriority(const MapObject *o) { return o->manager->priority; }
s32 MapObject_GetPriorityPlusValue(const MapObject *o, s32 n) { return n + o->manager->priority; }
BOOL MapObject_MatchesSpriteIDAndMap(const MapObject *o, u32 spriteId, u32 id, u32 mapId) {
  return o->spriteId == spriteId && MapObject_MatchesIDAndMap(o, id, mapId);
}

// ---------------------------------------------------------------- the plain field accessors

u32 MapObject_GetFlags(const MapObject *o) { return o->flags; }
// True if at least one of the bits is set, unlike the iterator above, which wants them all.
BOOL MapObject_TestFlagsBits(const MapObject *o, u32 bits) { return (o->flags & bits) != 0; }
u32 MapObject_GetFlagsBitsMask(const MapObject *o, u32 mask) { return o->flags & mask; }
// Replaces the whole word. Leaving out MAP_OBJ_ACTIVE makes the slot look free although its task
// and drawing still exist.
void MapObject_SetFlags(MapObject *o, u32 flags) { o->flags = flags; }
void MapObject_SetFlagsBits(MapObject *o, u32 bits) { o->flags |= bits; }
void MapObject_ClearFlagsBits(MapObject *o, u32 bits) { o->flags &= ~bits; }
u32 MapObject_GetFlags2(const MapObject *o) { return o->flags2; }
u32 MapObject_GetFlags2BitsMask(const MapObject *o, u32 mask) { return o->flags2 & mask; }
void MapObject_SetFlags2(MapObject *o, u32 flags) { o->flags2 = flags; }
u32 MapObject_GetID(const MapObject *o) { return o->id; }
void MapObject_SetID(MapObject *o, u32 id) { o->id = id; }
u32 MapObject_GetMapID(const MapObject *o) { return o->mapId; }
void MapObject_SetMapID(MapObject *o, u32 mapId) { o->mapId = mapId; }
u32 MapObject_GetSpriteID(const MapObject *o) { return o->spriteId; }
// Changes the number alone; MapObject_ReplaceSprite also exchanges the graphics.
void MapObject_SetSpriteID(MapObject *o, u32 spriteId) { o->spriteId = spriteId; }
u32 MapObject_GetMovement(const MapObject *o) { return o->movement; }
// Neither checks the number nor exchanges the movement functions, which keep belonging to the old
// type until MapObject_ChangeMovement or a new install.
void MapObject_SetMovement(MapObject *o, u32 movement) { o->movement = movement; }
u32 MapObject_GetType(const MapObject *o) { return o->type; }
void MapObject_SetType(MapObject *o, u32 type) { o->type = type; }
u32 MapObject_GetEventFlag(const MapObject *o) { return o->eventFlag; }
void MapObject_SetEventFlag(MapObject *o, u32 flag) { o->eventFlag = flag; }
u32 MapObject_GetScriptID(const MapObject *o) { return o->scriptId; }
BOOL MapObject_ScriptIDIsFFFF(const MapObject *o) { return o->scriptId == PLACEHOLDER_SCRIPT; }
void MapObject_SetScriptID(MapObject *o, u32 script) { o->scriptId = script; }
s32 MapObject_GetInitialFacingDirection(const MapObject *o) { return o->initialFacing; }
void MapObject_SetInitialFacingDirection(MapObject *o, s32 direction) { o->initialFacing = direction; }
s32 MapObject_GetFacingDirection(const MapObject *o) { return o->facing; }
s32 MapObject_GetPreviousFacingDirection(const MapObject *o) { return o->prevFacing; }
s32 MapObject_GetNextFacingDirection(const MapObject *o) { return o->nextFacing; }
s32 MapObject_GetXRange(const MapObject *o) { return o->xRange; }
s32 MapObject_GetYRange(const MapObject *o) { return o->zRange; }
void MapObject_SetXRange(MapObject *o, s32 range) { o->xRange = range; }
void MapObject_SetYRange(MapObject *o, s32 range) { o->zRange = range; }
s32 MapObject_GetInitialX(const MapObject *o) { return o->initialX; }
s32 MapObject_GetInitialY(const MapObject *o) { return o->initialY; }
s32 MapObject_GetInitialZ(const MapObject *o) { return o->initialZ; }
void MapObject_SetInitialX(MapObject *o, s32 v) { o->initialX = v; }
void MapObject_SetInitialY(MapObject *o, s32 v) { o->initialY = v; }
void MapObject_SetInitialZ(MapObject *o, s32 v) { o->initialZ = v; }
s32 MapObject_GetPreviousXCoord(const MapObject *o) { return o->prevX; }
s32 MapObject_GetPreviousYCoord(const MapObject *o) { return o->prevY; }
s32 MapObject_GetPreviousZCoord(const MapObject *o) { return o->prevZ; }
void MapObject_SetPreviousX(MapObject *o, s32 v) { o->prevX = v; }
void MapObject_SetPreviousY(MapObject *o, s32 v) { o->prevY = v; }
void MapObject_SetPreviousZ(MapObject *o, s32 v) { o->prevZ = v; }
s32 MapObject_GetXCoord(const MapObject *o) { return o->x; }
s32 MapObject_GetYCoord(const MapObject *o) { return o->y; }
s32 MapObject_GetZCoord(const MapObject *o) { return o->z; }
// The setters and adders of the current tile leave the previous tile and the position vector
// alone, so a caller moving an object has to keep all three in step.
void MapObject_SetCurrentX(MapObject *o, s32 v) { o->x = v; }
void MapObject_SetCurrentY(MapObject *o, s32 v) { o->y = v; }
void MapObject_SetCurrentZ(MapObject *o, s32 v) { o->z = v; }
void MapObject_AddCurrentX(MapObject *o, s32 v) { o->x += v; }
void MapObject_AddCurrentY(MapObject *o, s32 v) { o->y += v; }
void MapObject_AddCurrentZ(MapObject *o, s32 v) { o->z += v; }
void MapObject_CopyPositionVector(const MapObject *o, VEC_Vec *out) { *out = o->position; }
// Points into the slot itself: writes move the object at once, and the pointer must not be used
// once the object is removed.
VEC_Vec *MapObject_GetPositionVector(MapObject *o) { return &o->position; }
FX_fx32 MapObject_GetPositionVectorYCoord(const MapObject *o) { return o->position.y; }
void MapObject_SetPositionVector(MapObject *o, const VEC_Vec *v) { o->position = *v; }
void MapObject_CopyFacingVector(const MapObject *o, VEC_Vec *out) { *out = o->facingVec; }
VEC_Vec *MapObject_GetFacingVector(MapObject *o) { return &o->facingVec; }
void MapObject_SetFacingVector(MapObject *o, const VEC_Vec *v) { o->facingVec = *v; }
void MapObject_CopySpriteOffset(const MapObject *o, VEC_Vec *out) { *out = o->spriteOffset; }
void MapObject_SetSpriteOffset(MapObject *o, const VEC_Vec *v) { o->spriteOffset = *v; }
void MapObject_CopyExtraOffset(const MapObject *o, VEC_Vec *out) { *out = o->extraOffset; }
void MapObject_SetExtraOffset(MapObject *o, const VEC_Vec *v) { o->extraOffset = *v; }
u32 MapObject_GetMovementCommand(const MapObject *o) { return o->movementCommand; }
u32 MapObject_GetMovementStep(const MapObject *o) { return o->movementStep; }
void MapObject_SetMovementCommand(MapObject *o, u32 command) { o->movementCommand = command; }
void MapObject_SetMovementStep(MapObject *o, u32 step) { o->movementStep = step; }
u16 MapObject_GetTileBehavior(const MapObject *o) { return o->tileBehavior; }
u16 MapObject_GetPreviousTileBehavior(const MapObject *o) { return o->prevTileBehavior; }
u16 MapObject_GetStepEndTileBehavior(const MapObject *o) { return o->stepEndTileBehavior; }
void MapObject_SetTileBehavior(MapObject *o, u16 behavior) { o->tileBehavior = behavior; }
void MapObject_SetPreviousTileBehavior(MapObject *o, u16 behavior) { o->prevTileBehavior = behavior; }
void MapObject_SetStepEndTileBehavior(MapObject *o, u16 behavior) { o->stepEndTileBehavior = behavior; }
MapObjectManager *MapObject_GetManager(const MapObject *o) { return o->manager; }
void MapObject_SetManager(MapObject *o, MapObjectManager *m) { o->manager = m; }
SysTask *MapObject_GetTask(const MapObject *o) { return o->task; }
void MapObject_SetTask(MapObject *o, SysTask *task) { o->task = task; }

// ---------------------------------------------------------------- single flag bits

void MapObject_SetSingleMovement(MapObject *o) { o->flags |= MAP_OBJ_SINGLE_MOVEMENT; }
void MapObject_ClearSingleMovement(MapObject *o) { o->flags &= ~MAP_OBJ_SINGLE_MOVEMENT; }
BOOL MapObject_CheckSingleMovement(const MapObject *o) { return (o->flags & MAP_OBJ_SINGLE_MOVEMENT) != 0; }
void MapObject_SetStartMovement(MapObject *o) { o->flags |= MAP_OBJ_START_MOVEMENT; }
void MapObject_ClearEndMovement(MapObject *o) { o->flags &= ~MAP_OBJ_END_MOVEMENT; }
void MapObject_PauseMovement(MapObject *o) { o->flags |= MAP_OBJ_PAUSED; }
void MapObject_UnpauseMovement(MapObject *o) { o->flags &= ~MAP_OBJ_PAUSED; }
// True when the object is hidden, in line with MapObject_SetVisible, where 1 hides.
BOOL MapObject_CheckVisible(const MapObject *o) { return (o->flags & MAP_OBJ_HIDDEN) != 0; }
BOOL MapObject_CheckFlag4(const MapObject *o) { return (o->flags & MAP_OBJ_HELD_MOVEMENT) != 0; }
BOOL MapObject_CheckFlag14(const MapObject *o) { return (o->flags & MAP_OBJ_DRAWN) != 0; }
// Only marks the object as drawn. MapObject_InitDrawing then skips it, so its graphics must
// already be in place.
void MapObject_SetFlag14(MapObject *o) { o->flags |= MAP_OBJ_DRAWN; }
void MapObject_SetFlag25(MapObject *o) { o->flags |= MAP_OBJ_LINKED; }
void MapObject_SetIgnoreHeights(MapObject *o, BOOL value) { SetOrClear(o, MAP_OBJ_IGNORE_HEIGHTS, value); }
BOOL MapObject_CheckIgnoreHeights(const MapObject *o) { return (o->flags & MAP_OBJ_IGNORE_HEIGHTS) != 0; }
void MapObject_SetFlag24(MapObject *o, BOOL value) { SetOrClear(o, MAP_OBJ_REFLECTION, value); }
BOOL MapObject_CheckFlag24(const MapObject *o) { return (o->flags & MAP_OBJ_REFLECTION) != 0; }
void MapObject_SetFlag26(MapObject *o, BOOL value) { SetOrClear(o, MAP_OBJ_RIPPLE, value); }
BOOL MapObject_CheckFlag26(const MapObject *o) { return (o->flags & MAP_OBJ_RIPPLE) != 0; }
void MapObject_SetFlag28(MapObject *o, BOOL value) { SetOrClear(o, MAP_OBJ_ON_BRIDGE, value); }
BOOL MapObject_CheckFlag28(const MapObject *o) { return (o->flags & MAP_OBJ_ON_BRIDGE) != 0; }
void MapObject_SetFlag29(MapObject *o, BOOL value) { SetOrClear(o, MAP_OBJ_SECOND_HEIGHTS, value); }
BOOL MapObject_CheckFlag29(const MapObject *o) { return (o->flags & MAP_OBJ_SECOND_HEIGHTS) != 0; }
void MapObject_ClearMoveWorkBit0(MapObject *o) { o->behaviorData[0] &= (u8)~1u; }
BOOL MapObject_CheckSkipTileBehavior(const MapObject *o) { return (o->flags2 & MAP_OBJ2_NO_BEHAVIORS) != 0; }

// ---------------------------------------------------------------- object events

u16 ObjectEvent_GetID(const ObjectEvent *e) { return e->id; }
void ObjectEvent_SetID(ObjectEvent *e, u16 v) { e->id = v; }
u16 ObjectEvent_GetSpriteID(const ObjectEvent *e) { return e->sprite; }
void ObjectEvent_SetSpriteID(ObjectEvent *e, u16 v) { e->sprite = v; }
u16 ObjectEvent_GetMovement(const ObjectEvent *e) { return e->movement; }
void ObjectEvent_SetMovement(ObjectEvent *e, u16 v) { e->movement = v; }
u16 ObjectEvent_GetType(const ObjectEvent *e) { return e->type; }
void ObjectEvent_SetType(ObjectEvent *e, u16 v) { e->type = v; }
u16 ObjectEvent_GetEventFlag(const ObjectEvent *e) { return e->flag; }
void ObjectEvent_SetEventFlag(ObjectEvent *e, u16 v) { e->flag = v; }
u16 ObjectEvent_GetScriptID(const ObjectEvent *e) { return e->script; }
void ObjectEvent_SetScriptID(ObjectEvent *e, u16 v) { e->script = v; }
s16 ObjectEvent_GetFacingDirection(const ObjectEvent *e) { return (s16)e->direction; }
void ObjectEvent_SetFacingDirection(ObjectEvent *e, s16 v) { e->direction = (u16)v; }
u16 ObjectEvent_GetParam(const ObjectEvent *e, u32 index) {
  if (index < 3) return e->params[index];
  QJX_AssertFail();
  return 0;
}
void ObjectEvent_SetParam(ObjectEvent *e, u16 value, u32 index) {
  if (index < 3) e->params[index] = value;
  else QJX_AssertFail();
}
s16 ObjectEvent_GetXRange(const ObjectEvent *e) { return (s16)e->xRange; }
void ObjectEvent_SetXRange(ObjectEvent *e, s16 v) { e->xRange = (u16)v; }
s16 ObjectEvent_GetYRange(const ObjectEvent *e) { return (s16)e->yRange; }
void ObjectEvent_SetYRange(ObjectEvent *e, s16 v) { e->yRange = (u16)v; }
u16 ObjectEvent_GetXCoord(const ObjectEvent *e) { return e->x; }
void ObjectEvent_SetXCoord(ObjectEvent *e, u16 v) { e->x = v; }
u16 ObjectEvent_GetZCoord(const ObjectEvent *e) { return e->z; }
void ObjectEvent_SetZCoord(ObjectEvent *e, u16 v) { e->z = v; }
s32 ObjectEvent_GetYCoord(const ObjectEvent *e) { return e->y; }
void ObjectEvent_SetYCoord(ObjectEvent *e, s32 v) { e->y = v; }
BOOL ObjectEvent_ScriptIDIsUnset(const ObjectEvent *e) { return e->script == PLACEHOLDER_SCRIPT; }
// The flag of a placeholder is its home map's number, so an ordinary event has no business here.
u16 ObjectEvent_GetEventFlag_AssertScriptIDIsUnset(const ObjectEvent *e) {
  if (!ObjectEvent_ScriptIDIsUnset(e)) QJX_AssertFail();
  return e->flag;
}
const ObjectEvent *ObjectEvent_GetByID(u32 id, u32 count, const ObjectEvent *events) {
  for (u32 i = 0; i < count; i++)
    if (!ObjectEvent_ScriptIDIsUnset(&events[i]) && events[i].id == id) return &events[i];
  return nullptr;
}

// ---------------------------------------------------------------- the fruit trees' draw record

// A tree object's param 0 is its entry in the fruit trees' save block; its
// picture is the bare tree while it carries no fruit, else its fruit's.
QZ_MACHDATA u32 sSkabrubelTreeSprites[SKABRUBEL_TREE_FRUIT_KINDS];
VAZ_ROM_TABLE("map_object_sSkabrubelTreeSprites", sSkabrubelTreeSprites, "u32")

namespace {
constexpr u32 SPRITE_BARE_TREE = 262;
constexpr s32 TREE_ENTRIES = 128;
constexpr FX_fx32 ONE_FRAME = 0x1000;

// Lives in the object's draw data. The sprite has to be deleted with the sprite number it was made
// with, so spriteId changes only after a delete. The saved animation is filled on suspend and read
// on resume.
struct SkabrubelTreeDraw {
  u32 spriteId;
  u32 lastState;
  Billboard *sprite;
  Sprite3DAnimState saved;
};
// The draw data has a fixed size; a structure that outgrows it must fail the build rather than
// overwrite the object's next fields.
static_assert(sizeof(SkabrubelTreeDraw) <= sizeof(MapObject{}.drawData));

SkabrubelTreeDraw *TreeDraw(MapObject *o) { return static_cast<SkabrubelTreeDraw *>(MapObject_GetDrawData(o)); }
// Negative parameters are refused too, since the parameter is signed.
bool TreeIndexKnown(const MapObject *o) { return o->params[0] >= 0 && o->params[0] < TREE_ENTRIES; }

// A tree past the save's 128 entries is shown bare.
u32 TreeState(MapObject *o) {
  return TreeIndexKnown(o) ? FieldSystem_SkabrubelTree_GetState(o->manager->fieldSystem, o) : 0;
}
u32 TreeSprite(MapObject *o, u32 state) {
  if (state == 0) return SPRITE_BARE_TREE;
  const u32 kind = FieldSystem_SkabrubelTree_TryGetSkabrubel(o->manager->fieldSystem, o);
  // Valid kinds run from 1 to SKABRUBEL_TREE_FRUIT_KINDS - 1, so entry 0 of the sprite table is
  // not used.
  if (kind == 0 || kind >= SKABRUBEL_TREE_FRUIT_KINDS) {
    QJX_AssertFail();
    return SPRITE_BARE_TREE;
  }
  return sSkabrubelTreeSprites[kind];
}

void SkabrubelTree_Update(MapObject *o) {
  SkabrubelTreeDraw *d = TreeDraw(o);
  const u32 state = TreeState(o);
  // Nothing is created while the drawing is pending, and lastState is not updated either, so a
  // change in the meantime is still noticed later.
  if (o->flags & MAP_OBJ_DRAW_PENDING) return;
  if (!d->sprite) {
    d->spriteId = TreeSprite(o, state);
    o->spriteId = d->spriteId;
    MapObject_CreateSprite(o, &d->sprite, d->spriteId);
  }
  // SkabrubelTree_Init sets lastState to 0, so a tree that already stands at state 2 also passes
  // through here on its first completed update.
  if (state != d->lastState) {
    // Deleted with the old sprite number, before the next line replaces it.
    MapObject_DeleteSprite(o, &d->sprite, d->spriteId);
    d->spriteId = TreeSprite(o, state);
    if (d->spriteId == MAP_OBJECT_NO_SPRITE) QJX_AssertFail();
    // State 1 alone starts the effect, and only on the update in which the tree enters it.
    if (state == 1) FieldEffect_StartTreeEffect(o);
    MapObject_CreateSprite(o, &d->sprite, d->spriteId);
    std::memset(o->behaviorData + 2, 0, 2);
  }
  d->lastState = state;
  // The sprite may not have been created. The state is recorded all the same, and the next update
  // tries again because the pointer is still null.
  if (!d->sprite) return;
  MapObject_PlaceSprite(o, d->sprite);
  if (!(o->flags & MAP_OBJ_ANIM_PAUSED)) {
    u32 sequence = MapObject_GetAnimCode(o);
    // The animation code is used directly as the sequence number, and a tree has sequences 0 to 2.
    if (sequence > 2) {
      QJX_AssertFail();
      sequence = 0;
    }
    // Switched only when the sequence differs; doing it on each update would keep setting the same
    // one back to its start.
    if (sub_02023EF4(d->sprite) != sequence) {
      sub_02023EE0(d->sprite, (u16)sequence);
      sub_02023F40(d->sprite, 0);
    }
    sub_02023F04(d->sprite, ONE_FRAME);
  }
  MapObject_UpdateSpriteVisibility(o, d->sprite);
}

void SkabrubelTree_Init(MapObject *o) {
  SkabrubelTreeDraw *d = TreeDraw(o);
  d->spriteId = SPRITE_BARE_TREE;
  d->lastState = 0;
  if (!TreeIndexKnown(o))
    std::fprintf(stderr, "qzport: vaz: fruit tree %d is past the saved trees; it is shown bare\n", o->params[0]);
  SkabrubelTree_Update(o);
}
void SkabrubelTree_Delete(MapObject *o) {
  SkabrubelTreeDraw *d = TreeDraw(o);
  MapObject_DeleteSprite(o, &d->sprite, d->spriteId);
}
void SkabrubelTree_Suspend(MapObject *o) {
  SkabrubelTreeDraw *d = TreeDraw(o);
  // The animation is saved before the sprite it is read from is deleted. The sprite number and
  // last state stay in the draw data for the resume.
  if (d->sprite) Sprite3D_SaveAnimState(d->sprite, &d->saved);
  MapObject_DeleteSprite(o, &d->sprite, d->spriteId);
  o->flags |= MAP_OBJ_DRAW_SUSPENDED;
}
void SkabrubelTree_Resume(MapObject *o) {
  SkabrubelTreeDraw *d = TreeDraw(o);
  // A pending drawing leaves the object suspended, with MAP_OBJ_DRAW_SUSPENDED still set.
  if (o->flags & MAP_OBJ_DRAW_PENDING) return;
  if (d->spriteId == MAP_OBJECT_NO_SPRITE) QJX_AssertFail();
  // Recreates the picture shown before the suspend. If the tree has changed since, the next update
  // sees the new state and exchanges it.
  MapObject_CreateSprite(o, &d->sprite, d->spriteId);
  if (d->sprite) {
    Sprite3D_RestoreAnimState(d->sprite, &d->saved);
    MapObject_PlaceSprite(o, d->sprite);
  }
  o->flags &= ~MAP_OBJ_DRAW_SUSPENDED;
}

QZ_MACHDATA constinit MapObjectDrawFuncs kSkabrubelTreeDraw = {
    SkabrubelTree_Init, SkabrubelTree_Update, SkabrubelTree_Delete, SkabrubelTree_Suspend, SkabrubelTree_Resume};
} // namespace

Billboard *MapObject_GetSkabrubelTreeSprite(MapObject *o) {
  // The sprite does not exist while drawing is pending, and it can be null after a failed creation
  // as well.
  if (o->flags & MAP_OBJ_DRAW_PENDING) QJX_AssertFail();
  return TreeDraw(o)->sprite;
}

void Field_InitMapObjectsFromZoneEventData(FieldSystem *fs) {
  if (!fs->mapEvents) {
    QJX_AssertFail();
    return;
  }
  const u32 count = Field_GetNumObjectEvents(fs);
  // A map without object events is normal, whereas the function called here treats a count of 0 as
  // an error.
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
  // Both the sprite and the id have to match, so another object that merely shares the companion's
  // sprite is left alone.
  if (companion && companion->id == MAP_OBJECT_ID_COMPANION) {
    Vren *lead = GetFirstAliveVrenInParty_CrashIfNone(SaveArray_Party_Get(fs->saveData));
    if (lead) {
      if (GetVrenData(lead, BOX_VREN_SPECIES, nullptr) != SPECIES_COMPANION_FORMS) QJX_AssertFail();
      // The sprite is changed in the save record before the objects are made from it, so the
      // companion is restored with the right picture from the start. Form 0 turns 975 into 974;
      // other forms keep 975.
      if (GetVrenData(lead, VREN_FORM, nullptr) == 0) companion->spriteId = SPRITE_COMPANION_PLAIN;
    }
  }
  MapObjectManager_RestoreFromSave(fs->mapObjectManager, records, MAP_OBJECT_SLOTS);
}

} // namespace QZ_NS
