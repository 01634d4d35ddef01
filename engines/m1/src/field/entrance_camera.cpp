// The entrance camera: configured with the entrance used, started when its
// phase has a move, finished through its controller.
#include "m1/entrance_camera.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/fieldmap.h"

namespace QZ_NS {

QZ_MACHDATA char entrance_camera_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "entrance_camera_sFileName", entrance_camera_sFileName, "u8")

namespace {

EntranceCamera *EntranceCamera_Allocate(Field *field) {
  return (EntranceCamera *)QJL_HeapAllocate(Field_GetHeapID(field), sizeof(EntranceCamera), TRUE,
                                            entrance_camera_sFileName, __LINE__);
}

void EntranceCamera_Init(EntranceCamera *e, Field *field) {
  *e = {};
  e->field = field;
  e->camera = Field_GetCameraSystem(field);
}

void EntranceCamera_FreeController(EntranceCamera *e) {
  if (e->controller) FieldCameraAnimationController_FreeAnimation(e->controller);
  e->controller = nullptr;
}

}  // namespace

EntranceCamera *EntranceCamera_Create(Field *field) {
  EntranceCamera *e = EntranceCamera_Allocate(field);
  EntranceCamera_Init(e, field);
  e->controller = Field_CreateCameraAnimationController(field);
  return e;
}

void EntranceCamera_Destroy(EntranceCamera *e) {
  EntranceCamera_FreeController(e);
  QJL_HeapFree(e);
}

void EntranceCamera_Configure(EntranceCamera *e, const EntranceCameraRequest *request) {
  e->request = *request;
  FieldCameraAnimationController_SetAnimation(e->controller, &e->animation);
  const BOOL file = EntranceCamera_HasRecord(e);
  if (request->transitionType == ENTRANCE_CAMERA_DEPARTURE)
    (file ? EntranceCamera_ConfigureFileDeparture : EntranceCamera_ConfigureDefaultDeparture)(e);
  else if (request->transitionType == ENTRANCE_CAMERA_ARRIVAL)
    (file ? EntranceCamera_ConfigureFileArrival : EntranceCamera_ConfigureDefaultArrival)(e);
  e->configured = 1;
}

BOOL EntranceCamera_IsPhaseActive(EntranceCamera *e) {
  return e->request.transitionType == ENTRANCE_CAMERA_ARRIVAL ? e->arrivalActive : e->departureActive;
}

void EntranceCamera_StartAnimation(EntranceCamera *e) {
  if (EntranceCamera_IsPhaseActive(e)) FieldCameraAnimationController_StartAnimation(e->controller);
}

void EntranceCamera_FinishCamera(EntranceCamera *e) { FieldCameraAnimationController_FinishCamera(e->controller); }
BOOL EntranceCamera_IsActive(EntranceCamera *e) { return EntranceCamera_IsPhaseActive(e); }
BOOL EntranceCamera_HasZeroFrames(EntranceCamera *e) { return e->animation.frameCount == 0; }

}  // namespace QZ_NS
