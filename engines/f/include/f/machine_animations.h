// The rooms' machines a script animates: the healing machines, the
// elevator, the PC and the containment units. The tasks are pushed over
// the field's running one, so the script waits for them.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;

// Nothing starts without the machine's prop on the map.
void FieldSystem_PlayHealingAnimation_Voskcenter(FieldSystem *fieldSystem, u32 ballCount);
void FieldSystem_PlayHealingAnimation_HallOfFame(FieldSystem *fieldSystem, u32 ballCount);
void FieldSystem_PlayElevatorAnimation(FieldSystem *fieldSystem, u32 direction, u32 loops);
BOOL FieldTask_PlayHealingAnimation_Voskcenter(FieldTask *task);
BOOL FieldTask_PlayHealingAnimation_HallOfFame(FieldTask *task);
BOOL FieldTask_PlayElevatorAnimation(FieldTask *task);
// The PC's animation under `animation` (a tag): boot-up variant 0,
// shut-down 1.
void FieldSystem_LoadPCAnimation(FieldSystem *fieldSystem, u32 animation);
void FieldSystem_PlayPCBootUpAnimation(FieldSystem *fieldSystem, u32 animation);
void FieldSystem_PlayPCShutDownAnimation(FieldSystem *fieldSystem, u32 animation);
void LakeGuardianContainmentUnit_InitAnimations(FieldSystem *fieldSystem);
void LakeGuardianContainmentUnit_Deactivate(FieldSystem *fieldSystem);
BOOL Task_DeactivateContainmentUnits(FieldTask *task);

}  // namespace QZ_NS
