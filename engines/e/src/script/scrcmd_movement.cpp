// The commands that make a map's people act: movement lists run beside
// the script and waited for, freezing and releasing objects (letting a
// step in progress finish before a message), turning to the player,
// positions, and the spawn data of the map's events. A movement list lies
// in the script's bank, which is ROM data: it must end inside the bank, and
// the schedule runs on its own copy, since the bank goes with its script.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/camera.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_events.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/rom_table.h"
#include "e/scrcmd.h"
#include "e/script.h"
#include "e/services.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// A movement list is a run of four-byte steps closed by a two-byte end code. MovementListSize
// walks by this size, and half of it is the size of a list with no steps.
constexpr u32 SCHEDULE_HEAP = 4, MOVEMENT_STEP_SIZE = 4;
// Ids with a meaning of their own. 242 and 241 are resolved by Script_GetMapObjectById without a
// lookup by id, and a missing 253 is tolerated where another missing object fails a check.
constexpr u32 OBJECT_COMPANION = 253, OBJECT_MOVEMENT_48 = 242, OBJECT_CAMERA_TARGET = 241, COMPANION_MOVEMENT = 48;
// The pause-before-message bits: objects let go on to finish their step.
enum : u8 { WAIT_PLAYER = 1, WAIT_COMPANION = 2, WAIT_TALKED = 4, WAIT_PARTNER = 8 };

// Ties a running movement to the task that watches it. RunObjectEventMovement ends the executor
// and frees both the list copy and this record once the movement is done.
struct MovementSchedule {
  SysTask *task;
  SysTask *executor;
  void *listToFree;
  FieldSystem *fieldSystem;
};

template <class T> T *Attr(FieldSystem *fs, u16 id) { return static_cast<T *>(FieldSysGetAttrAddr(fs, id)); }

// Reads a halfword from the script and resolves it through the variables. Each call moves the
// script forward, so calls must follow the order of the operands.
u16 VarOperand(ScriptContext *context) { return FieldSystem_VarGet(context->fieldSystem, ScriptReadHalfword(context)); }

// Reports a command that could not do its work. It only prints: the caller decides how to go on,
// and those here let the script continue.
void Refused(ScriptContext *context, u32 command, const char *why) {
  std::fprintf(stderr, "qzport: vaz: script %u (bank %u): command %u %s\n", context->scriptNumber, context->bankId,
               command, why);
}

// Null stands both for a missing environment slot and for a script started without talking to
// anyone.
MapObject *Talked(FieldSystem *fs) {
  MapObject **talked = Attr<MapObject *>(fs, SCRIPTENV_LAST_TALKED);
  return talked ? *talked : nullptr;
}

// An object the commands name: missing, a failed check, except for the
// walking companion, which may simply not be out.
MapObject *NamedObject(FieldSystem *fs, u32 id) {
  MapObject *object = MapObjectManager_GetFirstActiveObjectByID(fs->mapObjectManager, id);
  if (!object && id != OBJECT_COMPANION) QJX_AssertFail();
  return object;
}

// The bytes of the list at `at`, its end code included, or 0 when it does
// not end inside the bank.
u32 MovementListSize(const ScriptContext *context, const u8 *at) {
  // Walks the list step by step, looking for the end code. With two steps before it, the code lies
  // at offset 8 and the size is 10. The bank's end bounds the walk, so a list without an end code
  // cannot lead it into other memory.
  const u8 *end = context->scriptBank + context->scriptBankSize;
  for (const u8 *p = at; p + 2 <= end; p += MOVEMENT_STEP_SIZE) {
    // The halfword is put together from its bytes, low byte first, which also works at an odd
    // address.
    if ((p[0] | p[1] << 8) == MOVEMENT_CMD_SCRIPT_END) return (u32)(p + 2 - at);
    // With fewer than four bytes left there is no whole step to skip, so the walk stops before the
    // pointer would pass the bank's end.
    if (p + MOVEMENT_STEP_SIZE > end) break;
  }
  return 0;
}

} // namespace

// One byte shared by the freeze and its wait: Script_FreezeBeforeMessage sets a bit for each
// object it lets go on, and WaitMovementPauseBeforeMsg clears it when that object is paused again.
QZ_MACHBSS static u8 sMovementPauseWaitFlags;

// The direction an object turns to face a player looking the other way.
QZ_MACHDATA static u32 sFacePlayerDirections[4];
VAZ_ROM_TABLE("scrcmd_movement_sFacePlayerDirections", sFacePlayerDirections, "u32")

MapObject *Script_GetMapObjectById(FieldSystem *fs, u32 id) {
  // Without an object manager there is nobody to find, whichever id is asked for. Unlike
  // NamedObject, this lookup fails no check, so the caller has to handle null.
  if (!fs->mapObjectManager) return nullptr;
  if (id == OBJECT_MOVEMENT_48) return MapObjectManager_GetFirstActiveObjectWithMovement(fs->mapObjectManager, COMPANION_MOVEMENT);
  // The camera target is found through the environment slot that ScrCmd_102 fills and ScrCmd_103
  // empties, so this id gives null while no target is out.
  if (id == OBJECT_CAMERA_TARGET) {
    MapObject **target = Attr<MapObject *>(fs, SCRIPTENV_CAMERA_TARGET);
    return target ? *target : nullptr;
  }
  return MapObjectManager_GetFirstActiveObjectByID(fs->mapObjectManager, id);
}

namespace {
// Polls one movement and does nothing until its executor reports the end. Then it frees what the
// schedule holds, destroys its own task and lowers the count that ScrCmd_WaitMovement waits on.
void RunObjectEventMovement(SysTask *task, void *data) {
  auto *schedule = static_cast<MovementSchedule *>(data);
  if (!EventObjectMovementMan_IsFinish(schedule->executor)) return;
  EventObjectMovementMan_Delete(schedule->executor);
  // Taken out now because the schedule is freed before the counter is looked up.
  FieldSystem *fs = schedule->fieldSystem;
  if (schedule->listToFree) Heap_Free(schedule->listToFree);
  Heap_Free(schedule);
  SysTask_Destroy(task);
  u8 *running = Attr<u8>(fs, SCRIPTENV_MOVEMENTS);
  if (!running) return;
  // A count already at zero fails the check and is left alone. Lowering it would wrap the byte to
  // 255, and WaitMovement would go on waiting for movements that do not exist.
  if (*running == 0) QJX_AssertFail();
  else (*running)--;
}
} // namespace

// Takes over the executor and the list copy: the task frees them at the end, or this function does
// when it cannot set the task up. The caller must have counted the movement already, since both
// ways lower the count.
void _ScheduleObjectEventMovement(FieldSystem *fs, SysTask *executor, void *listToFree) {
  auto *schedule = static_cast<MovementSchedule *>(Heap_Alloc(SCHEDULE_HEAP, sizeof(MovementSchedule)));
  if (!schedule) QJX_AssertFail();
  else {
    schedule->executor = executor;
    schedule->listToFree = listToFree;
    schedule->fieldSystem = fs;
    schedule->task = SysTask_CreateOnMainQueue(RunObjectEventMovement, schedule, 0);
    if (!schedule->task) {
      QJX_AssertFail();
      Heap_Free(schedule);
      // Null marks the failure, so that a task that could not be made and a record that could not
      // be allocated share the cleanup below.
      schedule = nullptr;
    }
  }
  if (schedule) return;
  // Nothing would end the movement: it is dropped, and its count with it,
  // so that WaitMovement still ends.
  EventObjectMovementMan_Delete(executor);
  if (listToFree) Heap_Free(listToFree);
  if (u8 *running = Attr<u8>(fs, SCRIPTENV_MOVEMENTS); running && *running) (*running)--;
}

// Starts a movement list on one object and returns at once, so several objects can move while the
// script goes on. The list is checked and copied before an executor is made for it.
BOOL ScrCmd_ApplyMovement(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u16 id = VarOperand(context);
  const u8 *list = ScriptOffsetTarget(context, (s32)ScriptReadWord(context));
  MapObject *object = Script_GetMapObjectById(fs, id);
  if (!object) {
    // A missing companion is passed over quietly, as it may not be out; another missing object
    // fails the check. Both operands have been read by now, so the script continues at its next
    // command.
    if (id != OBJECT_COMPANION) QJX_AssertFail();
    return FALSE;
  }
  const u32 size = list ? MovementListSize(context, list) : 0;
  u8 *running = Attr<u8>(fs, SCRIPTENV_MOVEMENTS);
  // Zero covers both an offset that leads to no list and a list without an end code inside the
  // bank.
  if (size == 0) {
    Refused(context, 94, "names a movement list that does not end inside the bank; nobody moves");
    return FALSE;
  }
  // A list that is only its end code moves nobody.
  if (size == MOVEMENT_STEP_SIZE / 2) return FALSE;
  u8 *copy = static_cast<u8 *>(Heap_Alloc(SCHEDULE_HEAP, size));
  if (!copy || !running) {
    QJX_AssertFail();
    if (copy) Heap_Free(copy);
    return FALSE;
  }
  std::memcpy(copy, list, size);
  SysTask *executor = EventObjectMovementMan_Create(object, copy);
  // The count has not been raised yet, so the copy is all there is to give back.
  if (!executor) {
    Heap_Free(copy);
    return FALSE;
  }
  (*running)++;
  // The count goes up before this call because a failed schedule lowers it again. From here on the
  // copy belongs to the schedule and must not be freed by this command.
  _ScheduleObjectEventMovement(fs, executor, copy);
  return FALSE;
}

namespace {
// The test that WaitMovement polls. A missing counter reads as finished, so the script is not held
// up by movements nobody counts.
BOOL IsAllMovementFinished(ScriptContext *context) {
  const u8 *running = Attr<u8>(context->fieldSystem, SCRIPTENV_MOVEMENTS);
  return !running || *running == 0 ? TRUE : FALSE;
}
} // namespace

// Waits for the movements together, not for one object: the shared count has to fall to zero. With
// nothing running, the first check already passes.
BOOL ScrCmd_WaitMovement(ScriptContext *context) {
  SetupNativeScript(context, IsAllMovementFinished);
  return TRUE;
}

void ResetMovementPauseWaitFlags(FieldSystem *) { sMovementPauseWaitFlags = 0; }
// Bits are added to those already set, so the player and the talked object can be waited for at
// the same time.
void SetMovementPauseWaitFlag(FieldSystem *, u8 bits) { sMovementPauseWaitFlags |= bits; }
BOOL _CheckMovementPauseWaitFlag(FieldSystem *, u8 bits) { return (sMovementPauseWaitFlags & bits) != 0; }
// Clears the given bits alone: with 5 set for the player and the talked object, clearing 1 leaves
// 4.
void _ClearMovementPauseWaitFlag(FieldSystem *, u8 bits) { sMovementPauseWaitFlags &= (u8)~bits; }
BOOL _AllMovementPauseWaitsFinish(FieldSystem *) { return sMovementPauseWaitFlags == 0; }

namespace {
// Looks for the movement kind and not for id 253, so what counts as the companion here is
// whichever active object moves that way.
MapObject *Companion(FieldSystem *fs) {
  return MapObjectManager_GetFirstActiveObjectWithMovement(fs->mapObjectManager, COMPANION_MOVEMENT);
}

// Pauses `object` once its step is done, clearing `bit`.
void PauseOnceStepped(FieldSystem *fs, MapObject *object, u8 bit, bool stepped) {
  // Acts once per object: when the pause is done the bit is gone, and later polls pass the object
  // by. An object whose bit was not set is never paused here.
  if (!_CheckMovementPauseWaitFlag(fs, bit) || !object || !stepped) return;
  MapObject_PauseMovement(object);
  _ClearMovementPauseWaitFlag(fs, bit);
}

// Polled until the objects let go by Script_FreezeBeforeMessage stand still. They are looked up
// anew on each poll, so no pointer is kept from one poll to the next.
BOOL WaitMovementPauseBeforeMsg(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  MapObject *player = fs->playerAvatar ? PlayerAvatar_GetMapObject(fs->playerAvatar) : nullptr;
  MapObject *talked = Talked(fs), *companion = Companion(fs);
  // The player counts as done when its movement is already paused; the other two count as done
  // when no single movement is running.
  PauseOnceStepped(fs, player, WAIT_PLAYER, player && MapObject_IsMovementPaused(player));
  PauseOnceStepped(fs, talked, WAIT_TALKED, talked && !MapObject_CheckSingleMovement(talked));
  PauseOnceStepped(fs, companion, WAIT_COMPANION, companion && !MapObject_CheckSingleMovement(companion));
  // No partner is let go (the partner lookup is not kept here): bit 8 is
  // never set, and a stale one is dropped.
  _ClearMovementPauseWaitFlag(fs, WAIT_PARTNER);
  return _AllMovementPauseWaitsFinish(fs) ? TRUE : FALSE;
}

// The shorter wait used by ScrCmd_LockAll when nobody was talked to. It holds while the companion
// is in a step, then pauses it; if the companion is not there, the wait ends at once.
BOOL _WaitFollowZuzPaused(ScriptContext *context) {
  MapObject *companion = Companion(context->fieldSystem);
  if (companion && MapObject_CheckSingleMovement(companion)) return FALSE;
  if (companion) MapObject_PauseMovement(companion);
  return TRUE;
}
} // namespace

// Pauses everyone, lets certain objects go on again with a wait bit each, and leaves the script in
// a wait until those bits are gone. It uses the object manager unchecked, so the caller must know
// there is one, as ScrCmd_LockAll does.
void Script_FreezeBeforeMessage(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  // Bits left from an earlier freeze would make the new wait look for objects that this one did
  // not let go.
  ResetMovementPauseWaitFlags(fs);
  MapObjectManager_PauseAllMovement(fs->mapObjectManager);
  MapObject *player = fs->playerAvatar ? PlayerAvatar_GetMapObject(fs->playerAvatar) : nullptr;
  if (player && !MapObject_IsMovementPaused(player)) {
    SetMovementPauseWaitFlag(fs, WAIT_PLAYER);
    MapObject_UnpauseMovement(player);
  }
  MapObject *talked = Talked(fs);
  // Frozen in the middle of a step, the talked object would stand between two tiles, so it is
  // released to finish. One that stands still gets no bit and stays paused.
  if (talked && MapObject_CheckSingleMovement(talked)) {
    SetMovementPauseWaitFlag(fs, WAIT_TALKED);
    MapObject_UnpauseMovement(talked);
  }
  MapObject *companion = Companion(fs);
  if (companion && FollowVren_IsActive(fs) && !MapObject_CheckSingleMovement(companion)) {
    SetMovementPauseWaitFlag(fs, WAIT_COMPANION);
    MapObject_UnpauseMovement(companion);
  }
  SetupNativeScript(context, WaitMovementPauseBeforeMsg);
}

BOOL ScrCmd_LockAll(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  if (!fs->mapObjectManager) return TRUE;
  // With a talked object the full freeze does the pausing and sets up its own wait, so nothing
  // more is done here.
  if (Talked(fs)) {
    Script_FreezeBeforeMessage(context);
    return TRUE;
  }
  // Without a talked object only the companion may finish a step; the rest stop where they are.
  MapObjectManager_PauseAllMovement(fs->mapObjectManager);
  MapObject *companion = Companion(fs);
  if (companion && FollowVren_IsActive(fs) && MapObject_CheckSingleMovement(companion)) {
    MapObject_UnpauseMovement(companion);
    SetupNativeScript(context, _WaitFollowZuzPaused);
  }
  return TRUE;
}

// Undoes the pause of ScrCmd_LockAll for the whole map, not only for the objects a script has
// locked by name.
BOOL ScrCmd_ReleaseAll(ScriptContext *context) {
  if (context->fieldSystem->mapObjectManager) MapObjectManager_UnpauseAllMovement(context->fieldSystem->mapObjectManager);
  return TRUE;
}

namespace {
template <void (*Act)(MapObject *)> BOOL ActOnObject(ScriptContext *context) {
  // The id is a plain halfword here, not resolved through the variables as in the commands below.
  // It is read before the manager is checked, so the script moves on correctly when there is none.
  const u16 id = ScriptReadHalfword(context);
  FieldSystem *fs = context->fieldSystem;
  if (MapObject *object = fs->mapObjectManager ? NamedObject(fs, id) : nullptr) Act(object);
  return FALSE;
}
} // namespace

BOOL ScrCmd_Lock(ScriptContext *context) { return ActOnObject<MapObject_PauseMovement>(context); }
BOOL ScrCmd_Release(ScriptContext *context) { return ActOnObject<MapObject_UnpauseMovement>(context); }

BOOL ScrCmd_FacePlayer(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  MapObject *talked = Talked(fs);
  // Nobody turns when the script was not started by talking to an object, or when there is no
  // player to face.
  if (!talked || !fs->playerAvatar) return FALSE;
  const u32 facing = PlayerAvatar_GetFacingDirection(fs->playerAvatar);
  // A facing past the table's four, or a ROM direction past 3, turns nobody.
  if (facing < 4 && sFacePlayerDirections[facing] < 4)
    MapObject_SetFacingDirection(talked, (s32)sFacePlayerDirections[facing]);
  return FALSE;
}

namespace {
// An operand that names no variable gives a null pointer, and the value is then dropped. The
// coordinate is cut to the 16 bits a variable holds.
void Store(u16 *dest, s32 value) {
  if (dest) *dest = (u16)value;
}
} // namespace

BOOL ScrCmd_GetPlayerCoords(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  u16 *x = GetVarPointer(fs, ScriptReadHalfword(context));
  u16 *z = GetVarPointer(fs, ScriptReadHalfword(context));
  // Without an avatar both variables keep their old values; ScrCmd_GetPersonCoords, by contrast,
  // writes 255 for a missing object.
  if (!fs->playerAvatar) return FALSE;
  Store(x, PlayerAvatar_GetXCoord(fs->playerAvatar));
  Store(z, PlayerAvatar_GetZCoord(fs->playerAvatar));
  return FALSE;
}

BOOL ScrCmd_GetPersonCoords(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u16 id = VarOperand(context);
  u16 *x = GetVarPointer(fs, ScriptReadHalfword(context));
  u16 *z = GetVarPointer(fs, ScriptReadHalfword(context));
  MapObject *object = fs->mapObjectManager ? NamedObject(fs, id) : nullptr;
  // 255 in both variables tells the script that the object was not found. For ids other than the
  // companion's, NamedObject has failed its check as well.
  Store(x, object ? MapObject_GetXCoord(object) : 255);
  Store(z, object ? MapObject_GetZCoord(object) : 255);
  return FALSE;
}

BOOL ScrCmd_ShowPerson(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u16 id = VarOperand(context);
  // The object is built from the current map's event data, so the id must be that of one of its
  // events. No manager and a failed creation end in the same check.
  if (!fs->mapObjectManager ||
      !MapObject_CreateFromObjectEventWithId(fs->mapObjectManager, id, Field_GetNumObjectEvents(fs), fs->location->mapId,
                                             Field_GetObjectEvents(fs)))
    QJX_AssertFail();
  return FALSE;
}

namespace {
// A var operand naming a live object, then `Act` on it with what else the
// command reads.
template <void (*Act)(ScriptContext *, MapObject *)> BOOL OnNamedObject(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u16 id = VarOperand(context);
  MapObject *object = fs->mapObjectManager ? NamedObject(fs, id) : nullptr;
  // The action runs even with a null object, because it may have operands of its own to read;
  // skipping it would leave them to be taken for the next command.
  Act(context, object);
  return FALSE;
}
void Hide(ScriptContext *, MapObject *o) {
  if (o) MapObject_Delete(o);
}
// Only the byte 1 switches the setting on; 0 and other values switch it off.
void Keep(ScriptContext *context, MapObject *o) {
  const u8 on = ScriptReadByte(context);
  if (o) MapObject_SetKeep(o, on == 1 ? 1 : 0);
}
void Place(ScriptContext *context, MapObject *o) {
  // Separate initializers run from left to right, so the operands are read in script order. As
  // arguments of one call they could be read in another order.
  const u16 x = VarOperand(context), y = VarOperand(context), z = VarOperand(context), facing = VarOperand(context);
  if (!o) return;
  MapObject_SetPositionFromXYZAndDirection(o, x, y, z, facing);
  // The height belongs to the new place, so it is updated only after the move.
  MapObject_UpdateHeight(o);
}
void Turn(ScriptContext *context, MapObject *o) {
  const u16 facing = VarOperand(context);
  if (o) MapObject_SetFacingDirection(o, facing);
}
// The object flag reads "hidden" when set.
void Invisible(ScriptContext *, MapObject *o) {
  if (o) MapObject_SetVisible(o, 1);
}
void Visible(ScriptContext *, MapObject *o) {
  if (o) MapObject_SetVisible(o, 0);
}
} // namespace

BOOL ScrCmd_HidePerson(ScriptContext *context) { return OnNamedObject<Hide>(context); }
BOOL ScrCmd_108(ScriptContext *context) { return OnNamedObject<Keep>(context); }
BOOL ScrCmd_MovePersonFacing(ScriptContext *context) { return OnNamedObject<Place>(context); }
BOOL ScrCmd_344(ScriptContext *context) { return OnNamedObject<Turn>(context); }
BOOL ScrCmd_374(ScriptContext *context) { return OnNamedObject<Invisible>(context); }
BOOL ScrCmd_MakeObjectVisible(ScriptContext *context) { return OnNamedObject<Visible>(context); }

BOOL ScrCmd_109(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u16 id = VarOperand(context);
  // The new movement kind is a plain halfword, though the id before it goes through the variables.
  const u16 movement = ScriptReadHalfword(context);
  // Silent when the object is not there.
  if (MapObject *o = fs->mapObjectManager ? MapObjectManager_GetFirstActiveObjectByID(fs->mapObjectManager, id) : nullptr)
    MapObject_ChangeMovement(o, movement);
  return FALSE;
}

namespace {
// Three var operands: the event's id and two values for the setter.
template <BOOL (*Set)(FieldSystem *, u16, u16, u16)> BOOL SetEventPair(ScriptContext *context) {
  // The three reads stay separate statements to fix their order. The setter's answer is ignored,
  // so an id it does not accept does not stop the script.
  const u16 id = VarOperand(context);
  const u16 a = VarOperand(context);
  const u16 b = VarOperand(context);
  Set(context->fieldSystem, id, a, b);
  return FALSE;
}
template <BOOL (*Set)(FieldSystem *, u16, u16)> BOOL SetEventValue(ScriptContext *context) {
  const u16 id = VarOperand(context);
  Set(context->fieldSystem, id, VarOperand(context));
  return FALSE;
}
// Gives the warp setter exactly the signature SetEventPair takes, since a function passed as a
// template argument must match its type. SetBgEvent does the same for background events.
BOOL SetWarp(FieldSystem *fs, u16 id, u16 x, u16 z) { return Field_SetWarpXYPos(fs, id, x, z); }
BOOL SetBgEvent(FieldSystem *fs, u16 id, u16 x, u16 z) { return Field_SetBgEventXYPos(fs, id, x, z); }
} // namespace

// Changes the map's event data and touches no live object; ScrCmd_MovePersonFacing is the command
// that moves one already on the map.
BOOL ScrCmd_MovePerson(ScriptContext *context) { return SetEventPair<Field_SetEventDefaultXYPos>(context); }
BOOL ScrCmd_SetObjectMovementType(ScriptContext *context) { return SetEventValue<Field_SetEventDefaultMovement>(context); }
BOOL ScrCmd_SetObjectFacing(ScriptContext *context) { return SetEventValue<Field_SetEventDefaultDirection>(context); }
BOOL ScrCmd_MoveWarp(ScriptContext *context) { return SetEventPair<SetWarp>(context); }
BOOL ScrCmd_MoveBGEvent(ScriptContext *context) { return SetEventPair<SetBgEvent>(context); }

// ---------------------------------------------------------------- camera target

namespace {
constexpr u32 CAMERA_TARGET_SPRITE = 0x2000, OBJECT_PLAYER = 255;
// Scales whole tiles to fixed-point units: an offset of 3 becomes 12288.
constexpr FX_fx32 TILE = 4096;

// The map's loader and the camera follow `object`.
void Follow(FieldSystem *fs, MapObject *object) {
  // The loader and the camera both get the object's own position vector, each only if it exists.
  // The target must therefore stay alive until Follow has named another.
  VEC_Vec *position = MapObject_GetPositionVector(object);
  if (fs->mapLoadManager) MapLoadManager_TrackTarget(position, fs->mapLoadManager);
  if (fs->camera) Camera_SetFixedTarget(position, static_cast<Camera *>(fs->camera));
}
} // namespace

// Makes an object for the camera to follow and keeps it in the environment, where id 241 finds it
// for movement commands and ScrCmd_103 finds it for removal.
BOOL ScrCmd_102(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u16 x = VarOperand(context), z = VarOperand(context);
  MapObject **target = Attr<MapObject *>(fs, SCRIPTENV_CAMERA_TARGET);
  if (!target || !fs->mapObjectManager) return FALSE;
  MapObject *object = MapObject_Create(fs->mapObjectManager, x, z, DIR_NORTH, CAMERA_TARGET_SPRITE, 0, fs->location->mapId);
  if (!object) {
    Refused(context, 102, "finds no room for its camera target");
    return FALSE;
  }
  *target = object;
  // The height is set before the camera is pointed at the object, so following starts from the
  // finished position.
  MapObject_UpdateHeight(object);
  MapObject_SetVisible(object, 0);
  MapObject_ClearFlag18(object, 1);
  Follow(fs, object);
  return FALSE;
}

BOOL ScrCmd_103(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  MapObject **target = Attr<MapObject *>(fs, SCRIPTENV_CAMERA_TARGET);
  if (!target || !*target) {
    Refused(context, 103, "has no camera target to remove");
    return FALSE;
  }
  // The player first: nothing follows the removed object.
  if (MapObject *player = fs->mapObjectManager ? NamedObject(fs, OBJECT_PLAYER) : nullptr) Follow(fs, player);
  // The environment slot is emptied after the removal, so that id 241 no longer leads to the
  // removed object and a second ScrCmd_103 is refused.
  MapObject_Remove(*target);
  *target = nullptr;
  return FALSE;
}

// Shifts the player's sprite and the camera by the same offset, so both move together while the
// player's tile position is left unchanged.
BOOL ScrCmd_107(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u16 dx = VarOperand(context), dy = VarOperand(context), dz = VarOperand(context);
  const VEC_Vec offset = {(FX_fx32)dx * TILE, (FX_fx32)dy * TILE, (FX_fx32)dz * TILE};
  if (MapObject *player = fs->mapObjectManager ? NamedObject(fs, OBJECT_PLAYER) : nullptr)
    MapObject_SetSpriteOffset(player, &offset);
  if (fs->camera) Camera_OffsetLookAtPosAndTarget(&offset, static_cast<Camera *>(fs->camera));
  return FALSE;
}

} // namespace QZ_NS
