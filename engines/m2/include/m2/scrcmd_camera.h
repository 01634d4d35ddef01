// The event camera a cut-scene script takes from the player: the animation
// request the camera commands build and what they ask of the camera's
// animator and of the shake event.
#pragma once
#include "base/qz_types.h"
#include "m2/field_camera.h"
#include "m2/field_camera_task.h"

namespace QZ_NS {

struct GameEvent;
struct GameSystem;
struct Field;

enum : u32 {
  SCRIPT_SE_EV_CAMERA = 0,
  CAMERA_ANM_ENABLES = 6,
  CAMERA_MOVE_ARC = 161,
  CAMERA_MOVE_RECORD_SIZE = 44,
};
// The switches of an animation request, in order.
enum : u32 { CAM_ANM_TARGET_OFFSET = 0, CAM_ANM_PITCH, CAM_ANM_YAW, CAM_ANM_ZOOM, CAM_ANM_FOV, CAM_ANM_TARGET };

// End coordinates and, per component, whether it is animated.
struct FieldCameraEventAnimation {
  FieldCameraCoords coords;
  u32 enables[CAMERA_ANM_ENABLES];
};
static_assert(sizeof(FieldCameraEventAnimation) == 72, "a camera animation request");

// Camera move record `record` of its archive; FALSE (one line) when the
// member is missing or shorter than a record.
BOOL EvCameraMoveRecord_Read(u16 record, FieldCameraEventAnimation *out);

// Gives the camera back: event mode off, follow delay on, camera areas on.
void CloseEventCamera(Field *field);

// What the camera's animator gives.
void FieldCameraAnm_SetAnimation(FieldCamera *camera, const FieldCameraEventAnimation *anim, u16 frames);
void FieldCameraAnm_SetReturnAnimation(FieldCamera *camera, const u32 *enables, u16 frames);
BOOL FieldCameraAnm_SetLoadDefaultsAnimation(FieldCamera *camera, u16 frames);
BOOL FieldCamera_IsAnimating(const FieldCamera *camera);
// The shake event: adds a shake task and ends when it has.
GameEvent *EventEvCameraShake_Create(GameSystem *gameSystem, const FieldCameraShakeParam *param);

} // namespace QZ_NS
