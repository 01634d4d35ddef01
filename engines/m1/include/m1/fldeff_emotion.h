// The emotion bubble over an actor: a mark that hops up, holds, and either
// ends by itself or waits for its starter, drawn pulled toward the camera.
#pragma once
#include "base/qz_types.h"
#include "m1/field_actor.h"
#include "m1/field_effects.h"

namespace QZ_NS {

enum : u32 { EMOTION_BUBBLE_TYPES = 4, EMOTION_HOLD_FRAMES = 30 };

struct FldeffEmotionBlock {
  FieldEffects *manager;
  QJL_G3DRes *resources[EMOTION_BUBBLE_TYPES];
  QJL_G3DMdl *models[EMOTION_BUBBLE_TYPES];
  QJL_G3DActor *actors[EMOTION_BUBBLE_TYPES];
  u16 depthBias;
};

// What a start hands over: the work's first fields.
struct FldeffEmotionParam {
  u32 type;
  u32 playSound;
  FldeffEmotionBlock *block;
  FldActor *actor;
  u16 identity[4];
  Field *field;
};

struct FldeffEmotionWork {
  FldeffEmotionParam p;
  u32 phase;  // 0 hop, 1 hold, 2 over
  u32 holdCount;
  u32 finished;
  FX_fx32 height;
  FX_fx32 velocity;
};

extern u16 EMOTION_BUBBLE_MEMBERS[EMOTION_BUBBLE_TYPES];
extern FieldEffectObjHeader EMOTION_HELD_TASK_VTABLE;
extern FieldEffectObjHeader EMOTION_TASK_VTABLE;
extern char fldeff_emotion_sFileName[32];

// Stays at the end of its hold until its starter deletes it.
FieldTerrainEffectTCB *FldeffEmotionBubble_SetActor(FieldEffects *manager, FldActor *actor, u32 type, BOOL playSound);
// Ends by itself after its hold or when its actor goes.
FieldTerrainEffectTCB *FldeffEmotionBubble_StartHeld(FieldEffects *manager, FldActor *actor, u32 type,
                                                     BOOL playSound);
BOOL FldeffEmotionBubble_IsFinished(FieldTerrainEffectTCB *object);
void FldeffEmotionBubble_PlaySe(u32 type);

}  // namespace QZ_NS
