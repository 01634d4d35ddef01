// The stage gym's entries the scripts reach while the rest of its
// machinery is not built: the stage lights' brightness.
#include "gx/gx_disp.h"

#include "m2/field_exp_obj.h"
#include "m2/fieldmap.h"
#include "m2/scrcmd_gym.h"

namespace QZ_NS {

enum : s32 { GYM_ELEC_GIMMICK = 2 };

void GymElec_SetBrightness(Field *field, s32 brightness) {
  if (!field || !Field_CheckGimmickID(field, GYM_ELEC_GIMMICK)) return;
  GX_SetMasterBrightness(brightness);
}

}  // namespace QZ_NS
