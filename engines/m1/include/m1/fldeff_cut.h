// The cut effect: kind 12's model and its three animations played once on
// the tile in front of an actor.
#pragma once
#include "base/qz_types.h"
#include "m1/field_actor.h"
#include "m1/field_effects.h"
#include "m1/fldeff_oneshot.h"
#include "m1/g3d_sys.h"

namespace QZ_NS {

struct FldeffCutWork {
  FldeffCutBlock *block;
  QJL_G3DActor *actor;
  QJL_G3DAnm *anims[CUT_ANIMS];
  QJL_G3DMdl *mdl;
};

FieldTerrainEffectTCB *FldeffCut_Start(FldActor *actor, FieldEffects *effects);
void FldeffCut_Init(FieldTerrainEffectTCB *object, void *work);
void FldeffCut_Exit(FieldTerrainEffectTCB *object, void *work);
void FldeffCut_Update(FieldTerrainEffectTCB *object, void *work);
void FldeffCut_Draw(FieldTerrainEffectTCB *object, void *work);

}  // namespace QZ_NS
