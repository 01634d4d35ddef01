// The film studio's poster board at map load: the gimmick's work, the
// board's scene and the four posters drawn once from the studio's save.
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_exp_obj.h"
#include "m2/fieldmap.h"
#include "m2/gimmick_scene_models.h"
#include "m2/zuridovu_poster.h"

namespace QZ_NS {

// Prepares the poster board once at map load. GimmickZuridovuPoster_Setup allocates the work block
// and fills it, ZuridovuPoster_Init loads the scene from the tables here and shows its actor, and
// the posters are then drawn. That order matters, because each poster is written over textures of
// the model the scene brings in.
QZ_MACHDATA static QJL_G3DSceneRes sResources[4];
QZ_ASSET(QZ_GAME_CODE, "zuridovu_poster_setup_sResources", sResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneActor sActors[1];
QZ_ASSET(QZ_GAME_CODE, "zuridovu_poster_setup_sActors", sActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneSetup = {sResources, 0, sActors, 0};
QZ_ASSET(QZ_GAME_CODE, "zuridovu_poster_setup_sSceneSetup", sSceneSetup, "ptr,u16*4,ptr,u16*4")

static_assert(sizeof(ZuridovuPosterWork) == 16, "the poster's work");

void ZuridovuPoster_Init(ZuridovuPosterWork *w) {
  LoadFieldExpandObjData(w->set, &sSceneSetup, GIMMICK_SCENE_SLOT);
  if (QJL_G3DObjStatus *status = FieldExpObj_GetActorMatrixPtr(w->set, GIMMICK_SCENE_SLOT, 0))
    status->trans = VEC_Vec{0, 0, 0};
  FieldExpObj_SetActorCulling(w->set, GIMMICK_SCENE_SLOT, 0, TRUE);
  FieldExpObj_SetActorHidden(w->set, GIMMICK_SCENE_SLOT, 0, FALSE);
}

void GimmickZuridovuPoster_Setup(Field *field) {
  auto *w = (ZuridovuPosterWork *)Field_AllocGimmickWorkBlock(field, (s32)GIMMICK_SCENE_WORK_ID, Field_GetHeapID(field),
                                                              sizeof(ZuridovuPosterWork));
  // Without the block no scene is loaded, and the gimmick's update and end do nothing.
  if (!w) return;
  // Both fields must be set before the calls below, which read them from the work.
  w->set = Field_GetExpObjSystem(field);
  w->field = field;
  ZuridovuPoster_Init(w);
  // The counter is a place on the board; ZuridovuPoster_LoadPoster looks up the film series for it
  // in the save.
  for (u32 series = 0; series < ZURIDOVU_POSTERS; series++) ZuridovuPoster_LoadPoster(w, series);
}

}  // namespace QZ_NS
