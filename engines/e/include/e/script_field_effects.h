// The field effects story scripts start and wait for; the 3D effect model
// they play (a model of archive 174 or another, its animations advanced a
// frame at a time).
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_allocator.h"
#include "e/field_3d_model.h"

namespace QZ_NS {

struct TaskManager;

enum : u32 {
  FIELD_EFFECT_MODEL_ANIMS = 4,
  FIELD_EFFECT_MODEL_KINDS = 8,
  FIELD_EFFECT_WING_KINDS = 4,
  FIELD_EFFECT_WING_ANIMS = 3,
};

struct FieldEffectModelTemplate {
  u16 archive;
  u8 model;
  u8 count;
  u16 animations[FIELD_EFFECT_MODEL_ANIMS];
  u16 sound;
  u16 unused;
};
static_assert(sizeof(FieldEffectModelTemplate) == 16);

struct FieldEffectModel {
  u32 heapId;
  Field3dModel model;
  Field3dObject object;
  Field3dModelAnimation animations[FIELD_EFFECT_MODEL_ANIMS];
  u32 count;
  FndAllocator allocator;
  u16 step;
};

// The ROM's templates of command 708 and of the wings, and the wings' loop
// and end animations.
extern FieldEffectModelTemplate sFieldModelEffectTemplates[FIELD_EFFECT_MODEL_KINDS];
extern FieldEffectModelTemplate sLegendaryWingTemplates[FIELD_EFFECT_WING_KINDS];
extern u16 sLegendaryWingLoopAnims[FIELD_EFFECT_WING_KINDS][FIELD_EFFECT_WING_ANIMS];
extern u16 sLegendaryWingEndAnims[FIELD_EFFECT_WING_KINDS][FIELD_EFFECT_WING_ANIMS];

FieldEffectModel *FieldEffectModel_New(const FieldEffectModelTemplate *tmpl, u32 heapId);
void FieldEffectModel_SetAnimations(FieldEffectModel *model, u32 archive, const u16 *members, u32 count);
// True once every animation has reached its end.
BOOL FieldEffectModel_AdvanceOnce(FieldEffectModel *model);
void FieldEffectModel_AdvanceLoop(FieldEffectModel *model);
void FieldEffectModel_Delete(FieldEffectModel *model);

} // namespace QZ_NS
