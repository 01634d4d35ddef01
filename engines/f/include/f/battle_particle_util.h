// The battle's particle systems (archive 29) and the callbacks that place
// an emitter where the battlers stand when a script creates it.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "f/battle_anim_system.h"

namespace QZ_NS {

struct SPLEmitter;
struct VARC;

enum : u32 { BATTLE_PARTICLE_ARCHIVE = 29, BATTLE_EMITTER_CALLBACKS = 23 };

typedef void (*BattleAnimEmitterCallback)(SPLEmitter *emitter);

void *BattleParticleUtil_ReadMemberFromVARC(VARC *varc, u32 member, u32 heapID);
ParticleSystem *BattleParticleUtil_CreateParticleSystemFromOpenVarc(VARC *varc, u32 heapID, u32 member, u32 uploadNow);
s32 BattleParticleUtil_GetSignFromBattler(BattleAnimSystem *system, u32 first, u32 second);
BOOL BattleParticleUtil_GetExtraParamVec3(BattleAnimSystem *system, VEC_Vec *out);
void BattleParticleUtil_ApplySignToVector(u32 mask, s32 sign, VEC_Vec *vector);
void BattleParticleUtil_SetEmitterAxisPosEx(BattleAnimSystem *system, SPLEmitter *emitter, u32 source, u32 target,
                                            u32 targetKind, u32 targetMode);
BattleAnimEmitterCallback BattleParticleUtil_GetEmitterCallback(u32 number);
// An emitter's position, from its resource's own offset as the library's
// setters place it.
void BattleParticleUtil_SetEmitterPosition(SPLEmitter *emitter, const VEC_Vec *position);

// The generic placement: six words of the script choose the position,
// axis, behaviours, camera and depth.
struct GenericEmitterCallbackData {
  BattleAnimSystem *system;
  ParticleSystem *particleSystem;
  s8 direction;
  s32 params[6];
  s32 source;
  s32 target;
  VEC_Vec position;
};
void BattleAnimEmitterCb_Generic(SPLEmitter *emitter);
u32 GenericEmitterCallback_GetBehaviorFlag(u32 index);
u32 GenericEmitterCallback_GetBehaviorValueCount(void);

}  // namespace QZ_NS
