// The commands that move the map's people: movement scripts and their
// waits, stopping and releasing everyone during a talk, adding, removing,
// showing, hiding, turning and placing objects, their movement types, and
// the map's event records. A movement list comes from the script file,
// which is outside input: it is copied out of the file, never read past
// its end, and always ends.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_header_data.h"
#include "f/map_object.h"
#include "f/map_object_shake.h"
#include "f/map_object_draw.h"
#include "f/movement_action.h"
#include "f/player_avatar.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"

namespace QZ_NS {

// Turns script operands into calls on map objects or on the map's event records. Commands find an
// object by local id through Object, or through MovementObject where the partner and camera ids
// are also allowed. A movement is copied to a heap buffer, started as an animation and followed by
// a MovementTracker task, while a count held by the script manager says how many still run and
// WaitMovement waits for it to reach 0. Locking pauses everyone, lets those in mid-step finish,
// and uses sLockBits to remember whom to pause afterwards.
enum : u32 {
  PARTNER_LOCAL_ID = 242,
  CAMERA_LOCAL_ID = 241,
  PARTNER_MOVEMENT_TYPE = 48,
  MOVEMENT_END = 254,
  MOVEMENT_BUFFER = 256,
  MOVEMENT_STEPS = MOVEMENT_BUFFER / sizeof(MapObjectAnimCmd),
  HEAP_MOVEMENT = 4,
  LOCK_PLAYER = 1,
  LOCK_PARTNER = 2,
  LOCK_TARGET = 4,
  LOCK_PAIRED = 8,
  TRACKER_PRIORITY = 0,
};

// The objects still moving when everything stopped, to stop once they halt.
QZ_MACHBSS static u8 sLockBits;

namespace {

// Lives from StartMovement until its animation ends. It owns the step buffer, which must outlast
// the animation reading it, and MovementTracker_Step frees both.
struct MovementTracker {
  SysTask *task;
  SysTask *movement;
  FieldSystem *fieldSystem;
  MapObjectAnimCmd *buffer;
};

MapObjectManager *Objects(ScriptContext *context) { return context->fieldSystem->mapObjMan; }

// The object the script was started on, or null when the script has none; callers test for null.
MapObject *Target(ScriptContext *context) {
  MapObject **target = (MapObject **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_TARGET_OBJECT);
  return target ? *target : nullptr;
}

MapObject *Player(ScriptContext *context) {
  return context->fieldSystem->playerAvatar ? PlayerAvatar_GetMapObject(context->fieldSystem->playerAvatar) : nullptr;
}

// Found by its movement type rather than by a local id, so it is null when nobody on the map moves
// that way.
MapObject *Partner(ScriptContext *context) {
  return Objects(context) ? MapObjMan_GetLocalMapObjByMovementType(Objects(context), PARTNER_MOVEMENT_TYPE) : nullptr;
}

// An object by local id, with the movement commands' two special ids.
MapObject *MovementObject(ScriptContext *context, u16 localId) {
  // 242 and 241 are caught before the ordinary lookup, as they do not stand for entries in the
  // object list. The camera's object is held by the script manager and may not exist.
  if (localId == PARTNER_LOCAL_ID) return Partner(context);
  if (localId == CAMERA_LOCAL_ID) {
    MapObject **camera =
        (MapObject **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_CAMERA_OBJECT);
    return camera ? *camera : nullptr;
  }
  return Objects(context) ? MapObjMan_LocalMapObjByIndex(Objects(context), localId) : nullptr;
}

// An object by local id; an unknown one raises the engine assertion and
// gives null, so that the command does nothing.
MapObject *Object(ScriptContext *context, u16 localId) {
  MapObject *object = Objects(context) ? MapObjMan_LocalMapObjByIndex(Objects(context), localId) : nullptr;
  if (!object) {
    // The assertion returns here, so the message is still written and the caller gets null.
    // Callers read all their operands even then, to keep the script in step.
    ErrorHandling_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: no object with local id %u; nothing done\n",
                 context->scriptId, localId);
  }
  return object;
}

// One count is shared by all movements a field system's script has started; it goes up in
// StartMovement and down in MovementTracker_Step.
u8 *MovementCount(FieldSystem *fieldSystem) {
  return (u8 *)FieldSystem_GetScriptMemberPtr(fieldSystem, SCRIPT_MANAGER_MOVEMENT_COUNT);
}

// Does nothing until the animation has ended, then tears the movement down once. The task is
// marked done so that it does not run again with a freed tracker, and the tracker is freed last
// because its fields are needed up to then.
void MovementTracker_Step(SysTask *task, void *param) {
  MovementTracker *tracker = (MovementTracker *)param;
  if (!MapObject_HasAnimationEnded(tracker->movement)) return;
  MapObject_FinishAnimation(tracker->movement);
  SysTask_Done(task);
  if (tracker->buffer) Heap_Free(tracker->buffer);
  u8 *count = MovementCount(tracker->fieldSystem);
  // A count already at 0 raises the assertion and stays there; taking one off would wrap it to 255
  // and leave the script waiting.
  if (!count || *count == 0) ErrorHandling_AssertFail();
  else (*count)--;
  Heap_Free(tracker);
}

// Starts the movement on the object with a tracker that owns the buffer;
// a movement of only its end has finished at once.
void StartMovement(ScriptContext *context, MapObject *object, MapObjectAnimCmd *buffer) {
  // Ownership of the buffer passes in with the call, so callers never free it. With an end step
  // first, nothing starts and the count stays put, so a following wait is over at once.
  if (buffer[0].movementAction == MOVEMENT_END) {
    Heap_Free(buffer);
    return;
  }
  // The tracker is allocated before the animation starts, so running out of memory can't leave an
  // animation with nobody to end it. If either step fails, what was made is freed and the count is
  // untouched.
  MovementTracker *tracker = (MovementTracker *)Heap_Alloc(HEAP_FIELD, sizeof(MovementTracker));
  SysTask *movement = tracker ? MapObject_StartAnimation(object, buffer) : nullptr;
  if (!movement) {
    if (tracker) Heap_Free(tracker);
    Heap_Free(buffer);
    return;
  }
  *tracker = {nullptr, movement, context->fieldSystem, buffer};
  tracker->task = SysTask_Start(MovementTracker_Step, tracker, TRACKER_PRIORITY);
  // Two movements started in a row bring the count to 2, and each tracker takes its own one off.
  if (u8 *count = MovementCount(context->fieldSystem)) (*count)++;
}

// The movement list at `list`, copied out of the script file: steps past
// the file's end are never read, and a list without its end gets one.
MapObjectAnimCmd *CopyMovement(ScriptContext *context, const u8 *list) {
  // The copy is what the animation reads from then on, so it no longer depends on the script
  // file's bytes.
  MapObjectAnimCmd *buffer = (MapObjectAnimCmd *)Heap_Alloc(HEAP_FIELD, MOVEMENT_BUFFER);
  if (!buffer) return nullptr;
  const u8 *end = context->scripts + context->scriptsSize;
  // n + 1 keeps one place free for an end step: with 4-byte steps the buffer holds 256 / 4 = 64,
  // so at most 63 are copied here. At least 4 bytes must be left in the file, so half a step is
  // never read.
  u32 n = 0;
  for (; list && n + 1 < MOVEMENT_STEPS && end - list >= 4; n++, list += 4) {
    // Both halves are little-endian: bytes 0C 00 03 00 become action 12 with count 3.
    buffer[n] = {(u16)(list[0] | list[1] << 8), (u16)(list[2] | list[3] << 8)};
    if (buffer[n].movementAction == MOVEMENT_END) return buffer;
  }
  // Reached when the file or the buffer ran out, or with a null list. In that last case n is 0,
  // and the list is only an end step that StartMovement drops.
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: a movement without its end; ended after %u steps\n",
               context->scriptId, n);
  buffer[n] = {MOVEMENT_END, 0};
  return buffer;
}

// The test ScrCmd_WaitMovement waits on: TRUE once no movement is left, whichever object it was
// for. A missing count also ends the wait, so the script can't hang on it.
BOOL ScriptContext_WaitForMovement(ScriptContext *context) {
  const u8 *count = MovementCount(context->fieldSystem);
  return !count || *count == 0;
}

// Null counts as standing still, which lets callers pass the result of a lookup directly.
BOOL Moving(const MapObject *object) { return object && MapObject_IsMoving(object); }

// Stops each object of a lock bit once it stands still; TRUE when all have.
BOOL WaitForLockedObjects(ScriptContext *context) {
  MapObject *player = Player(context);
  // The player is judged by a finished animation, the others by no longer moving. The same test
  // decides in ScrCmd_LockLastTalked whether the bit is set.
  if ((sLockBits & LOCK_PLAYER) && player && LocalMapObj_CheckAnimationFinished(player)) {
    MapObject_SetPauseMovementOn(player);
    sLockBits &= (u8)~LOCK_PLAYER;
  }
  // The objects are looked up again on each call, since one may have gone from the map during the
  // wait.
  const struct {
    u8 bit;
    MapObject *object;
  } others[] = {{LOCK_TARGET, Target(context)},
                {LOCK_PARTNER, Partner(context)},
                {LOCK_PAIRED, Target(context) ? sub_02069EB8(Target(context)) : nullptr}};
  // An object that is gone has its bit cleared without being paused; otherwise the wait would not
  // end. Starting at 5, player and target, the bits go to 4 when the player halts and to 0 when
  // the target does.
  for (const auto &o : others)
    if ((sLockBits & o.bit) && (!o.object || !MapObject_IsMoving(o.object))) {
      if (o.object) MapObject_SetPauseMovementOn(o.object);
      sLockBits &= (u8)~o.bit;
    }
  return sLockBits == 0;
}

// The wait for a talk without a target. It follows just the partner and leaves sLockBits alone.
BOOL WaitForPartner(ScriptContext *context) {
  MapObject *partner = Partner(context);
  if (Moving(partner)) return FALSE;
  if (partner) MapObject_SetPauseMovementOn(partner);
  return TRUE;
}

// Lifts the pause for one object after everyone was paused, so it can finish its step instead of
// freezing between two tiles.
void LetMove(MapObject *object) { MapObject_SetPauseMovementOff(object); }

// The flag in the save has to agree as well, so an object that merely has the partner's movement
// type does not count.
BOOL HasMovingPartner(ScriptContext *context) {
  return SystemFlag_CheckHasPartner(SaveData_GetVarsFlags(context->fieldSystem->saveData)) && Moving(Partner(context));
}

}  // namespace

BOOL ScrCmd_ApplyMovement(ScriptContext *context) {
  // Both operands are read before the object is looked up, so a missing object skips the movement
  // but not the command after it.
  const u16 localId = ScriptContext_GetVar(context);
  const s32 offset = (s32)ScriptContext_ReadWord(context);
  const u8 *list = ScriptContext_Offset(context, offset);
  MapObject *object = MovementObject(context, localId);
  if (!object) {
    ErrorHandling_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: no object %u to move\n", context->scriptId, localId);
    return FALSE;
  }
  // The script goes on at once while the tracker follows the movement. Several objects can thus be
  // set moving together and waited for with one ScrCmd_WaitMovement.
  if (MapObjectAnimCmd *buffer = CopyMovement(context, list)) StartMovement(context, object, buffer);
  return FALSE;
}

BOOL ScrCmd_WaitMovement(ScriptContext *context) {
  ScriptContext_Pause(context, ScriptContext_WaitForMovement);
  return TRUE;
}

BOOL ScrCmd_LockLastTalked(ScriptContext *context) {
  // Bits left from an earlier lock would make the new wait look at objects it did not release.
  sLockBits = 0;
  // The pause for all has to come first; after the releases below it would stop the same objects
  // in mid-step. Objects already standing still get no bit and stay paused.
  if (Objects(context)) MapObjectMan_PauseAllMovement(Objects(context));
  MapObject *player = Player(context);
  if (player && !LocalMapObj_CheckAnimationFinished(player)) sLockBits |= LOCK_PLAYER, LetMove(player);
  MapObject *target = Target(context);
  if (Moving(target)) sLockBits |= LOCK_TARGET, LetMove(target);
  if (HasMovingPartner(context)) sLockBits |= LOCK_PARTNER, LetMove(Partner(context));
  // The object sub_02069EB8 gives for the target is handled like the others, so it too finishes
  // its step.
  MapObject *paired = target ? sub_02069EB8(target) : nullptr;
  if (Moving(paired)) sLockBits |= LOCK_PAIRED, LetMove(paired);
  // With no bit set the wait ends at its first test.
  ScriptContext_Pause(context, WaitForLockedObjects);
  return TRUE;
}

BOOL ScrCmd_LockAll(ScriptContext *context) {
  // With a target the full lock with its bits is used. Without one, only a moving partner is given
  // time to halt, and the player is not waited for.
  if (Target(context)) return ScrCmd_LockLastTalked(context);
  if (Objects(context)) MapObjectMan_PauseAllMovement(Objects(context));
  if (HasMovingPartner(context)) {
    LetMove(Partner(context));
    ScriptContext_Pause(context, WaitForPartner);
  }
  return TRUE;
}

// Lifts the pause from all objects, including any that ScrCmd_LockObject paused singly.
BOOL ScrCmd_ReleaseAll(ScriptContext *context) {
  if (Objects(context)) MapObjectMan_UnpauseAllMovement(Objects(context));
  return TRUE;
}

BOOL ScrCmd_LockObject(ScriptContext *context) {
  // The id is a plain halfword in the script, as in ScrCmd_ReleaseObject; most other object
  // commands take it through ScriptContext_GetVar.
  if (MapObject *object = Object(context, ScriptContext_ReadHalfWord(context))) MapObject_SetPauseMovementOn(object);
  return FALSE;
}

BOOL ScrCmd_ReleaseObject(ScriptContext *context) {
  if (MapObject *object = Object(context, ScriptContext_ReadHalfWord(context))) MapObject_SetPauseMovementOff(object);
  return FALSE;
}

// Makes the object from the map's event records, so the manager, the header data and the current
// location must all be there. If one is missing or no object results, the assertion is raised and
// the script goes on.
BOOL ScrCmd_AddObject(ScriptContext *context) {
  const u16 localId = ScriptContext_GetVar(context);
  FieldSystem *fs = context->fieldSystem;
  MapObject *object = nullptr;
  if (fs->mapObjMan && fs->mapHeaderData && fs->location)
    object = MapObjectMan_AddMapObjectFromLocalID(fs->mapObjMan, localId, MapHeaderData_GetNumObjectEvents(fs),
                                                  (u32)fs->location->mapId, MapHeaderData_GetObjectEvents(fs));
  if (!object) ErrorHandling_AssertFail();
  return FALSE;
}

BOOL ScrCmd_RemoveObject(ScriptContext *context) {
  if (MapObject *object = Object(context, ScriptContext_GetVar(context))) MapObject_SetFlagAndDeleteObject(object);
  return FALSE;
}

BOOL ScrCmd_FacePlayer(ScriptContext *context) {
  MapObject *target = Target(context);
  if (target && context->fieldSystem->playerAvatar) {
    // Directions are paired 0 with 1 and 2 with 3, so for a player facing 2 the target turns to 3.
    // A facing outside 0 to 3 has no opposite here and leaves the target as it was.
    static constexpr s32 kOpposite[4] = {1, 0, 3, 2};
    const s32 facing = PlayerAvatar_GetFacingDir(context->fieldSystem->playerAvatar);
    if (facing >= 0 && facing < 4) ov5_021ECDFC(target, kOpposite[facing]);
  }
  return FALSE;
}

BOOL ScrCmd_GetPlayerMapPos(ScriptContext *context) {
  // Without an avatar both variables become 0, and both operands are still read. If the script
  // names one variable twice, z is what remains.
  u16 *x = ScriptContext_GetVarPointer(context);
  const u16 px = context->fieldSystem->playerAvatar ? (u16)PlayerAvatar_GetXPos(context->fieldSystem->playerAvatar) : 0;
  *x = px;
  u16 *z = ScriptContext_GetVarPointer(context);
  *z = context->fieldSystem->playerAvatar ? (u16)PlayerAvatar_GetZPos(context->fieldSystem->playerAvatar) : 0;
  return FALSE;
}

BOOL ScrCmd_Unused_06A(ScriptContext *context) {
  // An unknown object raises the assertion and gives 0, 0, so the variables do not keep stale
  // numbers.
  MapObject *object = Object(context, ScriptContext_GetVar(context));
  u16 *x = ScriptContext_GetVarPointer(context);
  const u16 ox = object ? (u16)MapObject_GetX(object) : 0;
  *x = ox;
  u16 *z = ScriptContext_GetVarPointer(context);
  *z = object ? (u16)MapObject_GetZ(object) : 0;
  return FALSE;
}

BOOL ScrCmd_SetObjectFlagIsPersistent(ScriptContext *context) {
  MapObject *object = Object(context, ScriptContext_GetVar(context));
  // Read before the object is tested, as it is part of the command whether or not the object
  // exists.
  const u8 flag = ScriptContext_ReadByte(context);
  if (object) MapObject_SetFlagIsPersistent(object, flag);
  return FALSE;
}

// Acts on the object now on the map; ScrCmd_SetObjectEventMovementType changes the map's record
// instead.
BOOL ScrCmd_SetMovementType(ScriptContext *context) {
  MapObject *object = Object(context, ScriptContext_GetVar(context));
  const u16 type = ScriptContext_ReadHalfWord(context);
  if (object) MapObject_SwitchMovementType(object, type);
  return FALSE;
}

BOOL ScrCmd_Unused_06E(ScriptContext *context) {
  // Having no partner is an ordinary case here and raises no assertion.
  if (MapObject *partner = Partner(context)) sub_020633C8(partner, 254);
  return FALSE;
}

// Changes the event record, not an object already on the map. ScrCmd_AddObject passes these
// records on, so the new place counts for an object added afterwards.
BOOL ScrCmd_SetObjectEventPos(ScriptContext *context) {
  const u16 localId = ScriptContext_GetVar(context);
  const u16 x = ScriptContext_GetVar(context);
  const u16 z = ScriptContext_GetVar(context);
  if (context->fieldSystem->mapHeaderData) MapHeaderData_SetObjectEventPos(context->fieldSystem, localId, x, z);
  return FALSE;
}

BOOL ScrCmd_SetPosition(ScriptContext *context) {
  MapObject *object = Object(context, ScriptContext_GetVar(context));
  const u16 x = ScriptContext_GetVar(context);
  const u16 y = ScriptContext_GetVar(context);
  const u16 z = ScriptContext_GetVar(context);
  const u16 direction = ScriptContext_GetVar(context);
  // Tested only after all five operands are read, to keep the script in step.
  if (!object) return FALSE;
  MapObject_SetPosDirFromCoords(object, x, y, z, direction);
  // Has to follow the placing, because the height is worked out for where the object now stands.
  MapObject_RecalculateObjectHeight(object);
  return FALSE;
}

BOOL ScrCmd_SetObjectEventMovementType(ScriptContext *context) {
  const u16 localId = ScriptContext_GetVar(context);
  const u16 type = ScriptContext_GetVar(context);
  if (context->fieldSystem->mapHeaderData)
    MapHeaderData_SetObjectEventMovementType(context->fieldSystem, localId, type);
  return FALSE;
}

// Like the position and movement type, this goes into the record and does not turn a standing
// object.
BOOL ScrCmd_SetObjectEventDir(ScriptContext *context) {
  const u16 localId = ScriptContext_GetVar(context);
  const u16 direction = ScriptContext_GetVar(context);
  if (context->fieldSystem->mapHeaderData) MapHeaderData_SetObjectEventDir(context->fieldSystem, localId, direction);
  return FALSE;
}

// Warps and background events are picked by index, not by local id.
BOOL ScrCmd_SetWarpEventPos(ScriptContext *context) {
  const u16 index = ScriptContext_GetVar(context);
  const u16 x = ScriptContext_GetVar(context);
  const u16 z = ScriptContext_GetVar(context);
  if (context->fieldSystem->mapHeaderData) MapHeaderData_SetWarpEventPos(context->fieldSystem, index, x, z);
  return FALSE;
}

BOOL ScrCmd_SetBgEventPos(ScriptContext *context) {
  const u16 index = ScriptContext_GetVar(context);
  const u16 x = ScriptContext_GetVar(context);
  const u16 z = ScriptContext_GetVar(context);
  if (context->fieldSystem->mapHeaderData) MapHeaderData_SetBgEventPos(context->fieldSystem, index, x, z);
  return FALSE;
}

BOOL ScrCmd_18C(ScriptContext *context) {
  MapObject *object = Object(context, ScriptContext_GetVar(context));
  const u16 direction = ScriptContext_GetVar(context);
  // The same turn as in ScrCmd_FacePlayer, with the direction given by the script and passed on
  // unchecked.
  if (object) ov5_021ECDFC(object, direction);
  return FALSE;
}

BOOL ScrCmd_ShowObject(ScriptContext *context) {
  // The object stays on the map while hidden, so its local id still finds it here, unlike after
  // ScrCmd_RemoveObject.
  if (MapObject *object = Object(context, ScriptContext_GetVar(context))) MapObject_SetHidden(object, FALSE);
  return FALSE;
}

BOOL ScrCmd_HideObject(ScriptContext *context) {
  if (MapObject *object = Object(context, ScriptContext_GetVar(context))) MapObject_SetHidden(object, TRUE);
  return FALSE;
}

BOOL ScrCmd_ShakeObject(ScriptContext *context) {
  MapObject *object = Object(context, ScriptContext_GetVar(context));
  const u16 a = ScriptContext_GetVar(context);
  const u16 b = ScriptContext_GetVar(context);
  const u16 c = ScriptContext_GetVar(context);
  const u16 d = ScriptContext_GetVar(context);
  // The effect is given the script's own task, so without one nothing starts. TRUE is returned in
  // either case, and ScrCmd_FlickerObject does the same.
  if (object && context->task) MapObject_Shake(context->task, object, a, b, c, d);
  return TRUE;
}

BOOL ScrCmd_FlickerObject(ScriptContext *context) {
  MapObject *object = Object(context, ScriptContext_GetVar(context));
  const u16 a = ScriptContext_GetVar(context);
  const u16 b = ScriptContext_GetVar(context);
  if (object && context->task) MapObject_Flicker(context->task, object, a, b);
  return TRUE;
}

// Builds a straight walk to x, z, first along x and then along z, and starts it like a scripted
// movement, so ScrCmd_WaitMovement waits for it too. Partner and camera ids work here.
BOOL ScrCmd_Unused_2A1(ScriptContext *context) {
  const u16 localId = ScriptContext_GetVar(context);
  const s32 x = ScriptContext_GetVar(context);
  const s32 z = ScriptContext_GetVar(context);
  MapObject *object = MovementObject(context, localId);
  if (!object) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  // Three steps at most go in. The buffer comes from another heap than CopyMovement's, but
  // StartMovement frees both alike by pointer.
  MapObjectAnimCmd *buffer = (MapObjectAnimCmd *)Heap_Alloc(HEAP_MOVEMENT, MOVEMENT_BUFFER);
  if (!buffer) return FALSE;
  // Signed, so that either direction can be told: from 5, 7 to 8, 2 gives dx = 3 and dz = -5. The
  // list is then action 15 with count 3, action 13 with count 5, and the end.
  const s32 dx = x - MapObject_GetX(object), dz = z - MapObject_GetZ(object);
  u32 n = 0;
  // Counts past a step's 16 bits are the script's fault; they wrap.
  if (dx != 0) buffer[n++] = {(u16)(dx > 0 ? 15 : 14), (u16)(dx > 0 ? dx : -dx)};
  if (dz != 0) buffer[n++] = {(u16)(dz > 0 ? 12 : 13), (u16)(dz > 0 ? dz : -dz)};
  // An object already in place gets only this step, which StartMovement treats as finished.
  buffer[n] = {MOVEMENT_END, 0};
  StartMovement(context, object, buffer);
  return FALSE;
}

BOOL ScrCmd_GetMovementType(ScriptContext *context) {
  // The result variable comes before the id in the script, so the order of these reads matters.
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 localId = ScriptContext_GetVar(context);
  // Looks the object up directly instead of through Object, so an unknown id gives 0 without an
  // assertion.
  MapObject *object = Objects(context) ? MapObjMan_LocalMapObjByIndex(Objects(context), localId) : nullptr;
  *result = object ? (u16)MapObject_GetMovementType(object) : 0;
  return FALSE;
}

BOOL ScrCmd_2B6(ScriptContext *context) {
  MapObject *object = Object(context, ScriptContext_GetVar(context));
  // The byte is taken from the script even when the object is missing, and only then is the object
  // tested.
  const u8 value = ScriptContext_ReadByte(context);
  if (object) sub_02062D80(object, value);
  return FALSE;
}

}  // namespace QZ_NS
