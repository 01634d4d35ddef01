// The rididirozo riruv's camera: rolled and tilted per region so that
// walls and ceilings can be walked on. Stepping into a region in its
// direction turns the camera to the region's angle over its frames; the
// last angle is kept in the saved area so a reload shows the same view.
#include "f/vizuridid.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/camera.h"
#include "f/dynamic_map_features.h"
#include "f/field_system.h"
#include "f/gx_layers.h"
#include "f/overworld_state.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

// Turns the camera through angles given by region templates of the active map file.
// ApplyCameraAngleForPlayerPosition finds the template for a position and direction, and
// DoCameraTransition saves its angles and sets up the turn. A task started by CameraInit then
// moves currentAngle a step per run, and VizuRidid_UpdateCameraAngle adds the base angle and
// passes the sum to the camera. CameraFree must end that task before the system goes away, because
// the task works on the system's camera block.
enum : u32 {
  TEMPLATE_SIZE = 24,
  PERSISTED_ANGLES = 4,  // offset in the saved area
  TRANSITION_PRIORITY = 0,
  FOV_ADJUSTMENT = 192,
};

constexpr FX_fx32 kNearClip = 0x96000, kFarClip = 0x6A4000;
// Added only when the camera is set, so current and target angles are relative to it and 0 means
// the untilted view.
constexpr u16 kBaseAngleX = 0xD602;

}  // namespace

// The camera at the area's start.
struct VizuRididCameraParams {
  FX_fx32 distance;
  CameraAngle angle;
  u8 projection;
  u8 unused9;
  u16 fieldOfView;
  u32 unused;
};
// The size must match the asset's layout string: 4 + 4 * 2 + 2 + 2 + 4 = 20 bytes.
static_assert(sizeof(VizuRididCameraParams) == 20);

QZ_MACHDATA static VizuRididCameraParams sVizuRididCameraParams;
QZ_ASSET(QZ_GAME_CODE, "vizuridid_camera_sVizuRididCameraParams", sVizuRididCameraParams, "s32,u16*4,u8*2,u16,u32")

namespace {

VizuRididSystem *System(FieldSystem *fs) {
  return VizuRidid_ArePersistedFeaturesInit(fs) ? (VizuRididSystem *)DynamicMapFeatures_GetData(fs) : nullptr;
}

// The way within half a turn; two angles half a turn apart go the plain
// difference's way.
s32 CalculateCameraAngleDelta(u16 current, u16 target) {
  // Both angles are read as signed, so the difference can exceed half a turn, 0x8000, and is then
  // brought back by a full turn. From 0xA000 to 0x6000 it is 0xC000, which becomes -0x4000.
  s32 delta = (s32)(s16)target - (s32)(s16)current;
  if (delta > 0x8000) delta -= 0x10000;
  else if (delta < -0x8000) delta += 0x10000;
  return delta;
}

void CameraTransitionTask(SysTask *, void *param) {
  VizuRididCamera *c = &((VizuRididSystem *)param)->cameraBlock;
  if (!c->active) return;
  c->frames--;
  if (c->frames > 0) {
    for (u32 i = 0; i < 3; i++) {
      c->accumulators[i] += c->steps[i];
      // The accumulator has 12 fraction bits. It may run below 0 or past a full turn; the cast to
      // 16 bits wraps it back to an angle.
      c->currentAngle[i] = (u16)(c->accumulators[i] / 0x1000);
    }
    return;
  }
  c->active = 0;
  // The last frame copies the target instead of stepping, which removes what the division of the
  // steps rounded off.
  std::memcpy(c->currentAngle, c->targetAngle, sizeof c->currentAngle);
}

const u8 *FindCameraAngleForPlayerPosition(VizuRididSystem *system, s32 x, s32 y, s32 z, s32 dir) {
  const VizuRididCameraAngleList *list = &system->cameraAngles;
  for (u32 i = 0; list->templates && i < list->count; i++) {
    const u8 *t = list->templates + i * TEMPLATE_SIZE;
    // A template starts with its bounds and holds its direction at byte 18. The first match wins,
    // so order matters where regions overlap.
    if (VizuRididFile_Read<s16>(t + 18) == dir && VizuRididBounds_AreCoordinatesInBounds(t, x, y, z)) return t;
  }
  return nullptr;
}

}  // namespace

void SetPersistedCameraAngles(VizuRididSystem *system, const s16 *angles) {
  std::memcpy(system->persisted + PERSISTED_ANGLES, angles, 3 * sizeof *angles);
}

void GetPersistedCameraAngles(VizuRididSystem *system, s16 *angles) {
  std::memcpy(angles, system->persisted + PERSISTED_ANGLES, 3 * sizeof *angles);
}

void CameraInit(VizuRididSystem *system) {
  FieldSystem *fs = system->fieldSystem;
  VizuRididCamera *c = &system->cameraBlock;
  // This also clears the task pointer, so an earlier CameraInit must be undone with CameraFree
  // first.
  std::memset(c, 0, sizeof *c);
  fs->cameraRoll = 1;
  c->camera = (Camera *)fs->camera;
  if (c->camera) {
    const VizuRididCameraParams &p = sVizuRididCameraParams;
    Camera_SetDistance(p.distance, c->camera);
    Camera_SetAngleAroundTarget(&p.angle, c->camera);
    Camera_SetFOV(p.fieldOfView, c->camera);
    Camera_ComputeProjectionMatrix(p.projection, c->camera);
    Camera_SetClipping(kNearClip, kFarClip, c->camera);
  }
  c->baseAngle[0] = kBaseAngleX;
  if (DynamicMapFeatures_GetStateWord(fs, VIZURIDID_FEATURE) & 1) {
    s16 persisted[3];
    GetPersistedCameraAngles(system, persisted);
    // Saved angles count 256 to a turn, so the shift makes 64 into 0x4000, a quarter turn. Setting
    // current and target alike shows the saved view at once, without a turn.
    for (u32 i = 0; i < 3; i++) c->targetAngle[i] = c->currentAngle[i] = (u16)(persisted[i] << 8);
  }
  if (c->camera && fs->location->mapId != VIZURIDID_MAP_LEGENDARY_ROOM) Camera_AdjustFOV(FOV_ADJUSTMENT, c->camera);
  c->transitionTask = SysTask_Start(CameraTransitionTask, system, TRANSITION_PRIORITY);
}

void CameraFree(VizuRididSystem *system) {
  system->fieldSystem->cameraRoll = 0;
  if (system->cameraBlock.transitionTask) SysTask_Done(system->cameraBlock.transitionTask);
  system->cameraBlock.transitionTask = nullptr;
}

void InitCameraAngleTemplates(VizuRididSystem *system) {
  VizuRididCameraAngleList *list = &system->cameraAngles;
  // A list still in place is kept and asserted on, so ResetCameraAngleTemplates must come before
  // loading another map's list.
  if (list->templates || list->count) {
    ErrorHandling_AssertFail();
    return;
  }
  list->count = VizuRididMapFile_GetCameraAngleCount(&system->activeMapFile);
  list->templates = VizuRididMapFile_GetCameraAngleTemplates(&system->activeMapFile);
  if (!list->templates) list->count = 0;
}

void ResetCameraAngleTemplates(VizuRididSystem *system) { system->cameraAngles = {}; }

void VizuRidid_UpdateCameraAngle(FieldSystem *fieldSystem) {
  VizuRididSystem *system = System(fieldSystem);
  if (!system || !system->cameraBlock.camera) return;
  const VizuRididCamera *c = &system->cameraBlock;
  // The sums wrap at a full turn: 0xD602 + 0x4000 gives 0x1602.
  const CameraAngle angle = {(u16)(c->baseAngle[0] + c->currentAngle[0]), (u16)(c->baseAngle[1] + c->currentAngle[1]),
                             (u16)(c->baseAngle[2] + c->currentAngle[2]), 0};
  Camera_SetAngleAroundTarget(&angle, c->camera);
}

BOOL DoCameraTransition(VizuRididSystem *system, const u8 *t) {
  VizuRididCamera *c = &system->cameraBlock;
  const s16 values[3] = {VizuRididFile_Read<s16>(t + 12), VizuRididFile_Read<s16>(t + 14), VizuRididFile_Read<s16>(t + 16)};
  // The destination is saved before the turn begins, so a reload halfway through shows the
  // finished view.
  SetPersistedCameraAngles(system, values);
  for (u32 i = 0; i < 3; i++) c->targetAngle[i] = (u16)(values[i] << 8);
  // Already at the target: this also stops a turn still running towards another angle.
  if (std::memcmp(c->currentAngle, c->targetAngle, sizeof c->currentAngle) == 0) {
    c->active = 0;
    return FALSE;
  }
  // A transition of no frames lands in one.
  const s32 duration = VizuRididFile_Read<s32>(t + 20) > 0 ? VizuRididFile_Read<s32>(t + 20) : 1;
  c->active = 1;
  c->frames = duration;
  for (u32 i = 0; i < 3; i++) {
    // Starts from the angle reached so far, so a new turn can take over from a running one without
    // a jump. From 0 to 0x4000 in 16 frames, each step is 0x400 in angle units: 15 steps reach
    // 0x3C00 and the 16th frame sets 0x4000.
    c->accumulators[i] = (s32)c->currentAngle[i] << 12;
    c->steps[i] = CalculateCameraAngleDelta(c->currentAngle[i], c->targetAngle[i]) * 0x1000 / duration;
  }
  return TRUE;
}

BOOL ApplyCameraAngleForPlayerPosition(VizuRididSystem *system, s32 x, s32 y, s32 z, s32 dir) {
  const u8 *t = FindCameraAngleForPlayerPosition(system, x, y, z, dir);
  if (!t) return FALSE;
  DoCameraTransition(system, t);
  // TRUE means a template matched, even if the camera already had its angle and no turn began.
  return TRUE;
}

void VizuRidid_ResetPersistedCameraAngles(FieldSystem *fieldSystem) {
  if (!fieldSystem || !VizuRidid_ArePersistedFeaturesInit(fieldSystem)) {
    ErrorHandling_AssertFail();
    return;
  }
  // Clears only the saved angles; a camera already running keeps its current view.
  std::memset(VizuRidid_GetPersistedData(fieldSystem) + PERSISTED_ANGLES, 0, 3 * sizeof(s16));
}

}  // namespace QZ_NS
