// The flash mask's model, drawn at the eye and turned with the view so the
// dark round the player always faces the camera.
#include "m1/field_flash.h"

#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_mdl.h"
#include "g3d/g3d_obj.h"
#include "m1/g3d_sys.h"

namespace QZ_NS {

FieldFlashG3D *FieldFlashG3D_Create(HeapID heap) {
  auto *g = (FieldFlashG3D *)QJL_HeapAllocate(heap, sizeof(FieldFlashG3D), TRUE, __FILE_NAME__, __LINE__);
  g->resource = QJL_G3DSysReadArcSysResource(FIELD_FLASH_ARCHIVE, FIELD_FLASH_MODEL);
  // A member that failed its checks leaves the mask undrawn.
  if (g->resource) g->model = QJL_G3DMdlCreate(g->resource, 0, nullptr);
  if (g->model) g->actor = QJL_G3DActorCreate(g->model, nullptr, 0);
  return g;
}

void FieldFlashG3D_Free(FieldFlashG3D *g) {
  if (!g) return;
  if (g->actor) QJL_G3DActorFree(g->actor);
  if (g->model) QJL_G3DMdlFree(g->model);
  if (g->resource) QJL_G3DResFree(g->resource);
  QJL_HeapFree(g);
}

void FieldFlashG3D_Draw(FieldFlashG3D *g, FX_fx32 scale, u32 alpha) {
  if (scale == 0 || !g || !g->actor) return;
  QJL_G3DLookAt view;
  QJL_G3DSysMtxGetViewLookAt(&view);
  VEC_Vec d;
  VEC_Subtract(&view.target, &view.position, &d);
  VEC_Normalize(&d, &d);
  QJL_G3DObjStatus status;
  status.trans = view.position;
  // Looking level flattens the mask to nothing in y.
  status.scale = VEC_Vec{scale, FX_Mul(scale, d.y < 0 ? -d.y : d.y), 4 * 4096};
  MTX_Copy43To33(QVS_G3dGlbGetInvV(), &status.rotate);
  G3dModel *m = QJL_G3DMdlGetEngineModel(g->model)->resMdl;
  QVS_G3dMdlSetMdlLightEnableFlag(m, 0, 0);
  QVS_G3dMdlSetMdlPolygonID(m, 0, 0);
  QVS_G3dMdlSetMdlCullMode(m, 0, 2);
  QVS_G3dMdlSetMdlAlpha(m, 0, (int)alpha);
  QVS_G3dMdlSetMdlPolygonMode(m, 0, 0);
  QJL_G3DSysDrawObj(g->actor, &status);
}

}  // namespace QZ_NS
