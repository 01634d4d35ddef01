// Timed jobs on field actors, run on the field's task list: spins, slides,
// a player move, a fall from above with dust, a repeated rock-break effect,
// a wait and a screen fade. The constructors allocate on the field's heap;
// the caller adds the task to the field's task list.
#pragma once
#include "base/qz_types.h"
#include "m2/fldeff_oneshot.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/field_task.h"

namespace QZ_NS {

struct Field;
struct FieldActor;
struct FieldEffects;

enum : u32 { SPIN_TURN_STEPS = 4 };
enum : u16 { SE_ACTOR_FALL_START = 1665, SE_ACTOR_FALL_LAND = 1666 };

FieldTask *FieldActorSpinTask_CreatePlayer(Field *field, u32 frames, u32 turns);
FieldTask *FieldActorSpinTask_Create(Field *field, u32 frames, u32 turns, FieldActor *actor);
FieldTask *FieldActorSpinTask_CreatePlayerAccel(Field *field, u32 frames, u32 turns);
FieldTask *FieldActorSpinTask_CreatePlayerDeaccel(Field *field, u32 frames, u32 turns, u32 finalDir);
FieldTask *FieldPlayerMoveTask_Create(Field *field, u32 frames, const VEC_Vec *end);
// A negative frame count runs the slide backwards.
FieldTask *FieldActorMoveTask_CreateRel(Field *field, s32 frames, const VEC_Vec *vector, FieldActor *actor);
FieldTask *FieldActorMoveTask_CreatePlayer(Field *field, s32 frames, const VEC_Vec *vector);
FieldTask *FieldActorMoveTask_CreateAbs(Field *field, s32 frames, const VEC_Vec *vector, FieldActor *actor);
// Height in whole world units above the actor's place.
FieldTask *FieldActorFallTask_Create(Field *field, FieldActor *actor, u32 frames, u32 height);
FieldTask *FieldActorEffectTask_Create(Field *field, FieldActor *actor, u32 duration, u32 interval);
FieldTask *FieldWaitTask_Create(Field *field, u32 frames);
FieldTask *FieldFadeTask_Create(Field *field, u32 mode, s32 start, s32 end, u32 speed);

// The callbacks, for callers that look for a running job.
u32 FieldActorSpinTask_Callback(void *data);
u32 FieldActorSpinTask_CallbackAccel(void *data);
u32 FieldActorSpinTask_CallbackDeaccel(void *data);
u32 FieldPlayerMoveTask_Callback(void *data);
u32 FieldActorMoveTask_CallbackRel(void *data);
u32 FieldActorMoveTask_CallbackAbs(void *data);
u32 FieldActorFallTask_Callback(void *data);
u32 FieldActorEffectTask_Callback(void *data);
u32 FieldWaitTask_Callback(void *data);
u32 FieldFadeTask_Callback(void *data);

// The field effect this asks for.

} // namespace QZ_NS
