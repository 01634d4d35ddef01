// Fuzz entry of the field camera's files: the input is member 0 of the camera
// defaults, camera boundary, camera area and camera move archives, so it is
// read as defaults records (each index up to the file's end), as a boundary
// file, as camera areas and as a scripted camera move, and the camera runs a
// few frames of every transform type with the areas walked over.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/field_camera.h"
#include "m2/field_scene_area.h"
#include "m2/g3d_sys.h"
#include "m2/scrcmd_camera.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x4000) size = 0x4000;
  if (!m2fuzz::LoadInput(data, size)) return 0;
  static const char *paths[256];
  for (const char *&p : paths) p = m2fuzz::ScratchArchive();
  QJL_ArcSysInit(paths, 256);
  // The field's 3D system, which takes the records' depth-buffer mode.
  QJL_G3DSysCreate(0, 1, 0, 1, 0, 0, nullptr);
  VEC_Vec player = {0x20000, 0, 0x10000};
  const s32 records = (s32)(size / FIELD_CAMERA_DEFAULTS_SIZE) + 1;
  for (s32 index = -1; index <= records && index < 8; index++) {
    FieldCamera *c = FieldCamera_Create(index, FIELD_CAMERA_TARGET_REL, nullptr, &player, 0);
    FieldCameraBoundary_ChangeID(c, 0, 0);
    FieldSceneAreaLoader *loader = FieldSceneAreaLoader_Create(0);
    LoadCameraDataToSceneAreaLoader(loader, CAM_LOADER_SLOT_ZONE, 0, 0);
    FieldSceneArea *area = FieldSceneArea_Create(0, c, nullptr);
    BuildSceneArea(area, GetFldSceneAreaLoaderCameraData(loader), GetFldSceneAreaLoaderCamCount(loader),
                   GetFldSceneAreaLoaderCamFuncsStaticOffs(loader));
    for (u32 type = 0; type < FIELD_CAMERA_TYPES + 1; type++) {
      FieldCamera_ChangeTransformType(c, type);
      for (int f = 0; f < 3; f++) {
        player.y += 0x1000;
        player.x += 0x38000 * (f - 1);
        FieldCameraArea_Update(area, &player);
        FieldCamera_CalcTransform(c, 0);
      }
    }
    FreeFieldSceneArea(area);
    FreeFieldSceneAreaLoader(loader);
    FieldCamera_FinishDelay(c);
    FieldCamera_CalcTransform(c, 0);
    FieldCamera_Free(c);
  }
  FieldCameraEventAnim move;
  for (u16 record : {0, 1}) EvCameraMoveRecord_Read(record, &move);
  QJL_G3DSysFree();
  return 0;
}
