// What every field effect object kind shares: the three shapes of a
// renderer kind's context (a model, a model with its animation, or
// billboard resources in the manager's store), loaded once per map, and
// the one-shot animated model that lives as long as its animation.
#pragma once
#include "base/qz_types.h"

#include "f/billboard.h"
#include "f/overworld_anim_manager.h"
#include "f/simple3d.h"
#include "g3d/g3d_obj.h"

namespace QZ_NS {

struct FieldEffectManager;
struct MapObject;

struct FieldEffectModelContext {
  FieldEffectManager *manager;
  Simple3DModel model;
  QVS_G3dRenderObj renderObj;
};

struct FieldEffectModelAnimContext {
  FieldEffectManager *manager;
  Simple3DModel model;
  Simple3DAnim animation;
};

struct FieldEffectBillboardContext {
  FieldEffectManager *manager;
  BOOL withUmbWorld;  // the special world's additions were loaded with it
};

// A one-shot animated model's user data and work record.
struct FieldEffectOneShotArgs {
  FieldEffectManager *manager;
  FieldEffectModelAnimContext *context;
};
struct FieldEffectOneShot {
  Simple3DAnim animation;
  QVS_G3dRenderObj renderObj;
  FieldEffectManager *manager;
  FieldEffectModelAnimContext *context;
};

enum : u32 { FIELD_EFFECT_BILLBOARD_ANIMATIONS = 4 };

// The billboard kinds' animation tables: rows of start frame, end frame
// and stop at the end.
extern BillboardAnimRange sTallGrassAnimations[FIELD_EFFECT_BILLBOARD_ANIMATIONS];
extern BillboardAnimRange sShallowWaterRippleAnimations[FIELD_EFFECT_BILLBOARD_ANIMATIONS];
extern BillboardAnimRange sLandingDustAnimations[FIELD_EFFECT_BILLBOARD_ANIMATIONS];
extern BillboardAnimRange sVeryTallGrassAnimations[FIELD_EFFECT_BILLBOARD_ANIMATIONS];
extern BillboardAnimRange sMudGrassAnimations[FIELD_EFFECT_BILLBOARD_ANIMATIONS];
extern BillboardAnimRange sTrainerRevealAnimations[FIELD_EFFECT_BILLBOARD_ANIMATIONS];

FieldEffectModelContext *FieldEffectModelContext_New(FieldEffectManager *manager, u32 member);
void FieldEffectModelContext_Free(FieldEffectModelContext *context);
FieldEffectModelAnimContext *FieldEffectModelAnimContext_New(FieldEffectManager *manager, u32 modelMember,
                                                             u32 animationMember);
void FieldEffectModelAnimContext_Free(FieldEffectModelAnimContext *context);

// The map header id an effect object knows its owner by: a borrowed
// object's own map's.
u32 FieldEffectObject_OwnerMapID(const MapObject *owner);

// The one-shot animated model's template (kinds 8, 9, 10, 17 and 18), and
// its operations for kinds that draw it their own way.
extern OverworldAnimManagerFuncs sFieldEffectOneShotFuncs;
BOOL FieldEffectOneShot_Init(OverworldAnimManager *animManager, void *work);
void FieldEffectOneShot_Exit(OverworldAnimManager *animManager, void *work);
void FieldEffectOneShot_Tick(OverworldAnimManager *animManager, void *work);
void FieldEffectOneShot_Render(OverworldAnimManager *animManager, void *work);

}  // namespace QZ_NS
