// The event camera a cut-scene script takes from the player: its sub-event,
// the scripted camera move records, and giving the camera back.
#pragma once
#include "base/qz_types.h"
#include "m2/field_camera.h"
#include "m2/field_camera_anim.h"
#include "m2/field_camera_task.h"

namespace QZ_NS {

struct GameEvent;
struct GameSystem;
struct Field;

enum : u32 {
  SCRIPT_SE_EV_CAMERA = 0,
  CAMERA_MOVE_ARC = 161,
  CAMERA_MOVE_RECORD_SIZE = 44,
};
// Camera move record `record` of its archive; FALSE (one line) when the
// member is missing or shorter than a record.
BOOL EvCameraMoveRecord_Read(u16 record, FieldCameraEventAnim *out);

// Gives the camera back: event mode off, follow delay on, camera areas on.
void CloseEventCamera(Field *field);

// What this asks of the shake event: it adds a shake task and ends when
// that has (it clears the record's delay and mode first).
GameEvent *EventEvCameraShake_Create(GameSystem *gameSystem, FieldCameraShakeParam *param);

} // namespace QZ_NS
