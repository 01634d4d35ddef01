// Field tasks that move actors and the screen: spins, slides, the player's
// glide, a fall, a wait, a fade and a repeated rock-smash effect. The caller
// adds each to the field's task manager.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m1/field_task.h"

namespace QZ_NS {

struct FldActor;

// The spins' profiles: even, speeding up, slowing down.
enum : u32 { SPIN_LINEAR, SPIN_ACCEL, SPIN_DEACCEL, SPIN_PROFILES, SPIN_STEPS = 4 };
// A fall's sounds: as it starts, as it lands.
enum : u16 { FIELD_FALL_SE = 1665, FIELD_FALL_LAND_SE = 1666 };

// The face commands of the quarter turns, one row a profile, from the ROM.
extern u16 sSpinAcmdTables[SPIN_PROFILES][SPIN_STEPS];

FieldTask *FieldActorSpinTask_CreatePlayer(Field *field, u32 frames, u32 turns);
FieldTask *FieldActorSpinTask_Create(Field *field, u32 frames, u32 turns, FldActor *actor);
FieldTask *FieldActorSpinTask_CreatePlayerAccel(Field *field, u32 frames, u32 turns);
FieldTask *FieldActorSpinTask_CreatePlayerDeaccel(Field *field, u32 frames, u32 turns, u32 finalDir);
int FieldActorSpinTask_Callback(void *work, u32 slot);
int FieldActorSpinTask_CallbackAccel(void *work, u32 slot);
int FieldActorSpinTask_CallbackDeaccel(void *work, u32 slot);

FieldTask *FieldPlayerMoveTask_Create(Field *field, u32 frames, const VEC_Vec *target);
int FieldPlayerMoveTask_Callback(void *work, u32 slot);

FieldTask *FieldActorFallTask_Create(Field *field, FldActor *actor, u32 frames, s32 height);
int FieldActorFallTask_Callback(void *work, u32 slot);

FieldTask *FieldWaitTask_Create(Field *field, u16 frames);
int FieldWaitTask_Callback(void *work, u32 slot);

FieldTask *FieldFadeTask_Create(Field *field, s32 mode, s32 start, s32 end, s32 speed);
int FieldFadeTask_Callback(void *work, u32 slot);

// Negative frames run the move backwards: from the full offset to none.
FieldTask *FieldActorMoveTask_CreateRel(Field *field, s32 frames, const VEC_Vec *offset, FldActor *actor);
FieldTask *FieldActorMoveTask_CreatePlayer(Field *field, s32 frames, const VEC_Vec *offset);
FieldTask *FieldActorMoveTask_CreateAbs(Field *field, s32 frames, const VEC_Vec *offset, FldActor *actor);
int FieldActorMoveTask_CallbackRel(void *work, u32 slot);
int FieldActorMoveTask_CallbackAbs(void *work, u32 slot);

// The effect always plays on the player; the actor is not read.
FieldTask *FieldActorEffectTask_Create(Field *field, FldActor *actor, u32 frames, u32 interval);
int FieldActorEffectTask_Callback(void *work, u32 slot);

}  // namespace QZ_NS
