// The markers of special wild encounters: a looping model on a grid cell
// (shaking grass, tall grass, a dust cloud, two kinds of rippling water, a
// flying shadow) whose ambience sound falls with the player's distance.
#pragma once
#include "base/qz_types.h"
#include "m1/field_effects.h"
#include "m1/g3d_sys.h"

namespace QZ_NS {

enum : u32 {
  ENCOUNT_MODEL_KINDS = 6,
  ENCOUNT_EFFECT_KINDS = 8,
  ENCOUNT_SETS = 4,
  ENCOUNT_ANIMS = 4,
};

struct EncountModelSpec {
  u8 animCount;
  u8 flags;  // bits 0-2 set count, 3-5 stride, 6 by season, 7 by exterior
  u16 sound;
  u16 firstModel;
  u16 firstAnims[ENCOUNT_ANIMS];
};
static_assert(sizeof(EncountModelSpec) == 14);

struct EncountModelSet {
  QJL_G3DActor *actor;
  QJL_G3DAnm *anims[ENCOUNT_ANIMS];
  QJL_G3DMdl *mdl;
};

struct EncountEffectBlock {
  FieldEffects *manager;
  QJL_G3DRes *models[ENCOUNT_SETS];
  QJL_G3DRes *anims[ENCOUNT_ANIMS];  // set i, slot j at i x count + j
  EncountModelSet sets[ENCOUNT_SETS];
  EncountModelSpec spec;
  u8 setCount;
};

struct EncountTaskParam {
  void *record;
  EncountEffectBlock *block;
  void *actorSystem;
  u16 gx, gz;
  u32 modelKind;
  u8 set;
  VEC_Vec pos;
};

struct EncountTaskWork {
  u8 paused;
  u8 drawHidden;
  EncountTaskParam p;
};

extern EncountModelSpec ENCOUNT_MODEL_SPECS[ENCOUNT_MODEL_KINDS];
extern u8 ENCOUNT_EFFECT_MODEL_KINDS[ENCOUNT_EFFECT_KINDS];
extern u8 ENCOUNT_VOLUMES[4];
extern FieldEffectObjHeader ENCOUNT_TASK_VTABLE;
extern char encount_effect_sFileName[32];

void *EncountTask_Create(FieldEffects *manager, HeapID heap, u32 modelKind);
// Only on a map walked on the grid, with the kind loaded.
FieldTerrainEffectTCB *EncountTask_Start(void *record, FieldEffects *manager, u16 gx, u16 gz, FX_fx32 height,
                                         u32 effectKind);
void EncountTask_SetPaused(FieldTerrainEffectTCB *object, BOOL on);
void EncountTask_SetDrawHidden(FieldTerrainEffectTCB *object, BOOL on);

// The effect-encounter logic's distance to its spot, in tiles.
BOOL EffectEncount_GetSpotDistance(void *record, u32 *distance);

}  // namespace QZ_NS
