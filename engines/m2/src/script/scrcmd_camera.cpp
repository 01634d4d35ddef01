// The event camera commands: a script takes the field camera from the
// player, animates and shakes it, and gives it back. Taking it registers a
// sub-event, so a script that ends still holding it gives it back too.
#include "m2/scrcmd_camera.h"

#include <cstdio>
#include <cstring>

#include "m2/arc.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/vm.h"

namespace QZ_NS {

namespace {

// Puts the field camera under script control, animates it and hands it back. EvCameraInit comes
// first, the move, return and shake commands work on the camera in between, and CloseEventCamera
// undoes the takeover both for EvCameraEnd and for the sub-event's finish callback. Moves only
// start an animation and let the script run on, so a script that needs the end of one follows it
// with EvCameraWait. Waiting is done by small game events that poll the camera.
enum : u32 { CONTROLLER_NOGRID = 1 };

Field *FieldOf(FieldScriptEnv *env) {
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  return work ? ScriptWork_GetFieldWork(work) : nullptr;
}

FieldCamera *CameraOf(FieldScriptEnv *env) {
  Field *field = FieldOf(env);
  return field ? Field_GetCameraSystem(field) : nullptr;
}

void SetCameraAreas(Field *field, BOOL on) {
  // Camera areas belong to the no-grid mapper, so on fields with another controller this does
  // nothing and callers need no test of their own.
  if (Field_GetControllerTypeID(field) != CONTROLLER_NOGRID) return;
  if (FieldNoGridMapper *mapper = Field_GetNoGridMapper(field)) FieldNoGridMapper_SetCameraAreaEnabled(mapper, on);
}

// An animation of 0 frames is taken as one frame.
u16 Frames(u16 frames) { return frames ? frames : 1; }

// Data kept inside the wait event itself. Both wait callbacks use this layout, which lets
// CallCameraEvent build either kind of event.
struct CameraWaitWork {
  FieldCamera *camera;
};

BOOL EventWaitCameraSetEvCamera_Callback(GameEvent *, int *, void *data) {
  FieldCamera *camera = ((CameraWaitWork *)data)->camera;
  // FALSE keeps the event alive for another poll. The camera is taken only once its delay has run
  // out, and in that same call the event ends.
  if (FieldCamera_IsDelayActive(camera)) return FALSE;
  FieldCamera_EVCameraInit(camera);
  return TRUE;
}

BOOL EventFieldCameraWait_Callback(GameEvent *, int *, void *data) {
  return !FieldCamera_IsAnimating(((CameraWaitWork *)data)->camera);
}

u32 CallCameraEvent(FieldScriptEnv *env, FieldCamera *camera, GameEventFunc callback) {
  // The event is created with room for the work, and the camera must be stored there before the
  // event is handed to the script, because the callbacks read it without a null test.
  GameEvent *event = GameEvent_Create(FieldScriptEnv_GetGameSystem(env), nullptr, callback, sizeof(CameraWaitWork));
  ((CameraWaitWork *)GameEvent_GetData(event))->camera = camera;
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

} // namespace

void CloseEventCamera(Field *field) {
  if (FieldCamera *camera = field ? Field_GetCameraSystem(field) : nullptr) {
    // Event control ends before the delay is switched back on, the mirror of EvCameraInit, where
    // the delay must be over before control is taken.
    FieldCameraAnm_EVCameraEnd(camera);
    if (FieldCamera_SupportsDelay(camera)) FieldCamera_EnableDelay(camera);
  }
  if (field) SetCameraAreas(field, TRUE);
  // Done even without a field or camera, so that the registration never outlives the close.
  FieldScriptSubEvent_Unregister(SCRIPT_SE_EV_CAMERA);
}

BOOL FieldScriptSubEventFinish_EvCamera(void *data, u32 *) {
  FieldScriptSubEventFinishWork *w = (FieldScriptSubEventFinishWork *)data;
  // A missing script work leads to a null field, and then only the unregistering takes place.
  CloseEventCamera(w->work ? ScriptWork_GetFieldWork(w->work) : nullptr);
  return TRUE;
}

u32 Scrcmd_Camera_EvCameraInit(VM *, FieldScriptEnv *env) {
  // Registered before the camera is looked up, so the cleanup is in place on each path out of this
  // command.
  FieldScriptSubEvent_Register(SCRIPT_SE_EV_CAMERA);
  Field *field = FieldOf(env);
  FieldCamera *camera = field ? Field_GetCameraSystem(field) : nullptr;
  if (!camera) return SCRCMD_WAIT;
  // A camera without delay has nothing to wait for and is taken on the spot.
  if (!FieldCamera_SupportsDelay(camera)) {
    FieldCamera_EVCameraInit(camera);
    return SCRCMD_WAIT;
  }
  // Ask the delay to finish first; the event queued next waits until it is no longer active.
  FieldCamera_FinishDelay(camera);
  CallCameraEvent(env, camera, EventWaitCameraSetEvCamera_Callback);
  SetCameraAreas(field, FALSE);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Camera_EvCameraEnd(VM *, FieldScriptEnv *env) {
  CloseEventCamera(FieldOf(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Camera_EvCameraUnbind(VM *, FieldScriptEnv *env) {
  if (FieldCamera *camera = CameraOf(env)) FieldCamera_ClearBind(camera);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Camera_EvCameraRebind(VM *, FieldScriptEnv *env) {
  if (FieldCamera *camera = CameraOf(env)) FieldCamera_ResetBind(camera);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Camera_EvCameraMoveTo(VM *vm, FieldScriptEnv *env) {
  // Zeroed so that components not enabled below stay off.
  FieldCameraEventAnim anim{};
  // The reads follow the script's layout: two 16-bit angles, a 32-bit zoom, three 32-bit target
  // coordinates and a 16-bit frame count, 2 + 2 + 4 + 12 + 2 = 22 bytes. Changing their order or
  // width would put the script out of step.
  anim.end.pitch = VM_Read16(vm);
  anim.end.yaw = VM_Read16(vm);
  anim.end.zoom = (FX_fx32)VM_Read32(vm);
  anim.end.target.x = (FX_fx32)VM_Read32(vm);
  anim.end.target.y = (FX_fx32)VM_Read32(vm);
  anim.end.target.z = (FX_fx32)VM_Read32(vm);
  anim.enables[CAMERA_ANM_PITCH] = anim.enables[CAMERA_ANM_YAW] = anim.enables[CAMERA_ANM_ZOOM] = 1;
  anim.enables[CAMERA_ANM_TARGET] = 1;
  const u16 frames = VM_Read16(vm);
  if (FieldCamera *camera = CameraOf(env)) FieldCameraAnm_SetAnimation(camera, &anim, Frames(frames));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Camera_EvCameraReturn(VM *vm, FieldScriptEnv *env) {
  const u16 frames = VM_Read16(vm);
  const u32 all[CAMERA_ANM_COMPONENTS] = {1, 1, 1, 1, 1, 1};
  FieldCamera *camera = CameraOf(env);
  // Here 0 frames means no animation at all, unlike EvCameraMoveTo, which turns 0 into 1.
  if (camera && frames) FieldCameraAnm_SetReturnAnimation(camera, all, frames);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Camera_EvCameraWait(VM *, FieldScriptEnv *env) {
  FieldCamera *camera = CameraOf(env);
  if (!camera) return SCRCMD_CONTINUE;
  return CallCameraEvent(env, camera, EventFieldCameraWait_Callback);
}

BOOL EvCameraMoveRecord_Read(u16 record, FieldCameraEventAnim *out) {
  // An index past the end of the archive counts as length 0, so it fails the same size test as a
  // short record. In both cases the output is left untouched.
  const u32 length = record < QJL_ArcSysGetDataMax(CAMERA_MOVE_ARC) ? QJL_ArcSysGetDataLength(CAMERA_MOVE_ARC, record) : 0;
  if (length < CAMERA_MOVE_RECORD_SIZE) {
    std::fprintf(stderr, "qzport: camera move record %u holds %u bytes, not %u; the camera stays\n", record, length,
                 (u32)CAMERA_MOVE_RECORD_SIZE);
    return FALSE;
  }
  u8 raw[CAMERA_MOVE_RECORD_SIZE];
  QJL_ArcSysReadRange(raw, CAMERA_MOVE_ARC, record, 0, CAMERA_MOVE_RECORD_SIZE);
  *out = {};
  // The fields are copied byte by byte from fixed offsets: pitch at 0, yaw at 2, zoom at 4, target
  // at 8 and the enables from 20. The values are taken in the host's byte order, and the enables
  // must end within CAMERA_MOVE_RECORD_SIZE.
  std::memcpy(&out->end.pitch, raw + 0, 2);
  std::memcpy(&out->end.yaw, raw + 2, 2);
  std::memcpy(&out->end.zoom, raw + 4, 4);
  std::memcpy(&out->end.target, raw + 8, 12);
  std::memcpy(out->enables, raw + 20, sizeof out->enables);
  return TRUE;
}

u32 Scrcmd_Camera_EvCameraMoveToCommon(VM *vm, FieldScriptEnv *env) {
  const u16 record = VM_Read16(vm), frames = VM_Read16(vm);
  FieldCamera *camera = CameraOf(env);
  FieldCameraEventAnim anim;
  // The struct is unset until the read succeeds, so the animation must stay behind that test.
  if (camera && EvCameraMoveRecord_Read(record, &anim)) FieldCameraAnm_SetAnimation(camera, &anim, Frames(frames));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Camera_EvCameraMoveToDefault(VM *vm, FieldScriptEnv *env) {
  const u16 frames = VM_Read16(vm);
  FieldCamera *camera = CameraOf(env);
  if (camera && frames) FieldCameraAnm_SetLoadDefaultsAnimation(camera, frames);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Camera_EvCameraShake(VM *vm, FieldScriptEnv *env) {
  FieldCameraShakeParam p{};
  // The cast restores the sign of a 16-bit operand: 0xFFFF becomes -1.
  p.amplitudeX = (s16)ScriptReadAny(vm, env);
  p.amplitudeY = (s16)ScriptReadAny(vm, env);
  p.cycleFrames = ScriptReadAny(vm, env);
  // Only the low 8 bits of the cycle count survive, so 300 becomes 44. The running and starting
  // counts begin equal.
  p.cyclesLeft = p.cyclesAtStart = (u8)ScriptReadAny(vm, env);
  p.decayX = (s16)ScriptReadAny(vm, env);
  p.decayY = (s16)ScriptReadAny(vm, env);
  p.decayAfterCycles = ScriptReadAny(vm, env);
  p.decayFrames = ScriptReadAny(vm, env);
  if (p.cycleFrames == 0) p.cycleFrames = 1;
  p.mode = CAMERA_SHAKE_TARGET_AND_EYE;
  GameEvent *event = EventEvCameraShake_Create(FieldScriptEnv_GetGameSystem(env), &p);
  // With no event there is nothing to wait for, so the script goes straight on.
  if (!event) return SCRCMD_CONTINUE;
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

} // namespace QZ_NS
