// The camera zoom task and the skill-map effect.
#include "m1/field_skill_map_eff.h"

#include <cmath>
#include <cstdio>

#include "m1/field_camera.h"
#include "m1/field_flash.h"
#include "m1/fieldmap.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the zoom task

QJL_TCB *FieldCameraZoomTCB_Create(Field *field, u16 frames, FX_fx32 zoomChange) {
  auto *w = (FieldCameraZoomWork *)QJL_HeapAllocate(Field_GetHeapID(field), sizeof(FieldCameraZoomWork), TRUE,
                                                    __FILE_NAME__, __LINE__);
  w->field = field;
  w->frames = frames;
  w->start = FieldCamera_CoordsGetZoom(Field_GetCameraSystem(field));
  // zoomChange is relative to the zoom at creation: a start of 1000 and a change of -200 give a
  // target of 800.
  w->target = w->start + zoomChange;
  QJL_TCB *task = QJL_TCBMgrAddTask(Field_GetTCBMgr(field), FieldCameraZoomTCB_Callback, w, 0);
  // With no task, no callback will ever free the work, so it is freed here. The caller gets null
  // and the zoom stays as it was.
  if (!task) {
    std::fprintf(stderr, "qzport: field: no free task for the camera zoom; it is left out\n");
    QJL_HeapFree(w);
  }
  return task;
}

void FieldCameraZoomTCB_Callback(QJL_TCB *task, void *work) {
  auto *w = (FieldCameraZoomWork *)work;
  FieldCameraZoomTCB_Calc(w);
  // The zoom is set for counter 0 through frames, so the task runs frames + 1 times: with 4
  // frames, the fifth call lands exactly on the target and then ends the task. The task owns its
  // work, and nothing may use w after this.
  if (++w->counter > w->frames) {
    QJL_HeapFree(w);
    QJL_TCBRemove(task);
  }
}

// Eases out: half the way after a quarter of the frames; over no frames
// the target at once.
void FieldCameraZoomTCB_Calc(FieldCameraZoomWork *w) {
  if (w->counter > w->frames) return;
  // From 1000 to 2000 over 16 frames, counter 4 gives sqrt(0.25) = 0.5 and a zoom of 1500. The
  // test for 0 frames also avoids dividing 0 by 0.
  const double b = w->frames == 0 ? 1.0 : std::sqrt((double)w->counter / (double)w->frames);
  const double zoom = b * (double)w->target + (1.0 - b) * (double)w->start;
  FieldCamera_CoordsSetZoom(Field_GetCameraSystem(w->field), (FX_fx32)std::lround(zoom));
}

// ---------------------------------------------------------------- the skill-map effect

FieldSkillMapEff *FieldSkillMapEff_Create(u32 flashPerms, HeapID heap) {
  auto *e = (FieldSkillMapEff *)QJL_HeapAllocate(heap, sizeof(FieldSkillMapEff), TRUE, __FILE_NAME__, __LINE__);
  FieldSkillMapEff_SetupFlash(e, flashPerms, heap);
  return e;
}

void FieldSkillMapEff_SetupFlash(FieldSkillMapEff *e, u32 flashPerms, HeapID heap) {
  // With neither flag set the effect exists without a flash, so FieldSkillMapEff_GetFlash can
  // return null for a live effect.
  if (!(flashPerms & (FLASH_PERM_DARK | FLASH_PERM_USED))) {
    e->flash = nullptr;
    return;
  }
  e->flash = FieldFlash_Create(heap);
  // If both flags are set, FLASH_PERM_USED decides and the expanded state is requested.
  FieldFlash_RequestState(e->flash, flashPerms & FLASH_PERM_USED ? FIELD_FLASH_CMD_SHOW_EXPANDED : FIELD_FLASH_CMD_INIT);
}

void FieldSkillMapEff_Free(FieldSkillMapEff *e) {
  if (!e) return;
  // The flash goes first, since its only pointer here lives in the block freed next.
  FieldSkillMapEff_FreeFlash(e);
  QJL_HeapFree(e);
}

void FieldSkillMapEff_FreeFlash(FieldSkillMapEff *e) {
  FieldFlash_Free(e->flash);
  e->flash = nullptr;
}

void FieldSkillMapEff_Update(FieldSkillMapEff *e) {
  if (e) FieldSkillMapEff_UpdateCore(e);
}
void FieldSkillMapEff_UpdateCore(FieldSkillMapEff *e) { FieldFlash_Update(e->flash); }
void FieldSkillMapEff_Draw(FieldSkillMapEff *e) {
  if (e) FieldSkillMapEff_DrawCore(e);
}
void FieldSkillMapEff_DrawCore(FieldSkillMapEff *e) { FieldFlash_Draw(e->flash); }
FieldFlash *FieldSkillMapEff_GetFlash(FieldSkillMapEff *e) { return e ? e->flash : nullptr; }

}  // namespace QZ_NS
