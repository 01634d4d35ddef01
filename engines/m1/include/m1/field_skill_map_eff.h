// The camera zoom task, which eases the field camera's zoom on the field's
// own task manager, and the skill-map effect, the holder of the flash mask
// in zones that stay dark until the flash is used.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m1/heap.h"
#include "m1/tcb.h"

namespace QZ_NS {

struct Field;
struct FieldFlash;

enum : u32 {
  FLASH_PERM_DARK = 1,
  FLASH_PERM_USED = 2,
};

struct FieldCameraZoomWork {
  Field *field;
  u16 counter;
  u16 frames;
  FX_fx32 start, target;
};

struct FieldSkillMapEff {
  FieldFlash *flash;  // none where the zone needs none
};

QJL_TCB *FieldCameraZoomTCB_Create(Field *field, u16 frames, FX_fx32 zoomChange);
void FieldCameraZoomTCB_Callback(QJL_TCB *task, void *work);
// Writes the eased zoom of the work's counter; past the frames nothing.
void FieldCameraZoomTCB_Calc(FieldCameraZoomWork *work);

FieldSkillMapEff *FieldSkillMapEff_Create(u32 flashPerms, HeapID heap);
void FieldSkillMapEff_SetupFlash(FieldSkillMapEff *effect, u32 flashPerms, HeapID heap);
void FieldSkillMapEff_Free(FieldSkillMapEff *effect);
void FieldSkillMapEff_FreeFlash(FieldSkillMapEff *effect);
void FieldSkillMapEff_Update(FieldSkillMapEff *effect);
void FieldSkillMapEff_UpdateCore(FieldSkillMapEff *effect);
void FieldSkillMapEff_Draw(FieldSkillMapEff *effect);
void FieldSkillMapEff_DrawCore(FieldSkillMapEff *effect);
FieldFlash *FieldSkillMapEff_GetFlash(FieldSkillMapEff *effect);

}  // namespace QZ_NS
