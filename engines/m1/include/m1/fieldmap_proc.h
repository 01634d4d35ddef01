// The field's process: its heaps, the field made and handed to the game
// system, the field's routine each tick and the tear-down.
#pragma once
#include "base/qz_types.h"
#include "m1/proc.h"

namespace QZ_NS {

enum : u16 {
  FIELDMAP_HEAP = 21,
  FIELDMAP_HEAP2 = 112,
  FIELD_PARTICLE_HEAP = 80,
  FIELD_CLACT_HEAP = 137,
  FIELD_WEATHER_HEAP = 146,
  FIELD_PLACE_NAME_HEAP = 147,
  FIELD_CAMERA_AREA_HEAP = 150,
};

extern PROC_FUNCTIONS FIELDMAP_PROC_FUNCS;
int FieldmapProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int FieldmapProc_Update(QJL_Proc *proc, int *seq, void *param, void *work);
int FieldmapProc_End(QJL_Proc *proc, int *seq, void *param, void *work);

}  // namespace QZ_NS
