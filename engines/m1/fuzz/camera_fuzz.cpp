// Fuzz entry of the field camera's files: the first byte is the defaults
// index, the rest is member 0 of the defaults, boundary and camera-area
// archives, so it is read as defaults records and, unpacked, as a boundary
// set and as camera areas; the camera and its areas then run a few frames
// over a walk, and nothing may stay allocated.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "m1_fuzz.h"
#include "m1/field_camera.h"
#include "m1/field_scene_area.h"
#include "m1/g3d_camera.h"
#include "m1/g3d_sys.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x10000) size = 0x10000;
  m1fuzz::Heaps();
  static const char *paths[FIELD_CAMERA_BOUNDARY_ARC + 1];
  for (const char *&p : paths) p = m1fuzz::ScratchArchive();
  const s32 index = size ? data[0] : 0;
  romfix::Bytes member;
  if (size > 1) member.assign(data + 1, data + size);
  if (!romfix::WriteFile(paths[0], romfix::Varc({member}))) return 0;
  QJL_ArcSysInit(paths, FIELD_CAMERA_BOUNDARY_ARC + 1);
  const bool done = m1fuzz::UntilStopped([index] {
    QJL_G3DSysCreate(0, 1, 0, 1, 4096, 0, nullptr);
    const VEC_Vec eye = {0, 0x8000, 0x40000}, up = {0, 4096, 0}, target = {};
    QJL_G3DCamera *g3d = QJL_G3DCameraCreate(QJL_G3D_PRJ_PERSP, 1447, 3784, 5461, 0, 4096, 0x400000, 0, &eye, &up,
                                             &target, 0);
    VEC_Vec player = {0x10000, 0, -0x20000};
    FieldCamera *camera = FieldCamera_Create(index, FIELD_CAMERA_TARGET_REL, g3d, &player, 0);
    FieldCameraBoundary_ChangeID(camera, 0, 0);
    // The counts the ROM image would give.
    FIELD_CAMERA_AREA_FUNCS.collCount = CAMERA_AREA_COLL_FUNCS;
    FIELD_CAMERA_AREA_FUNCS.calcCount = CAMERA_AREA_CALC_FUNCS;
    FieldSceneAreaLoader *loader = FieldSceneAreaLoader_Create(0);
    LoadCameraDataToSceneAreaLoader(loader, CAMERA_AREA_ARC_GRID, 0, 0);
    FieldSceneArea *area = FieldSceneArea_Create(0, camera, nullptr);
    BuildSceneArea(area, GetFldSceneAreaLoaderCameraData(loader), GetFldSceneAreaLoaderCamCount(loader),
                   GetFldSceneAreaLoaderCamFuncsStaticOffs(loader));
    for (u32 type : {FIELD_CAMERA_TARGET_REL, FIELD_CAMERA_CAMERA_REL, FIELD_CAMERA_FIXED_ALL}) {
      FieldCamera_ChangeTransformType(camera, type);
      for (int f = 0; f < 4; f++, player.x += 0x18000, player.y += 0x3000, player.z += 0x8000) {
        FieldCameraArea_Update(area, &player);
        FieldCamera_CalcTransform(camera);
      }
    }
    FreeFieldSceneArea(area);
    FreeFieldSceneAreaLoader(loader);
    FieldCamera_Free(camera);
    QJL_G3DCameraFree(g3d);
    QJL_G3DSysFree();
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "camera_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
