// The entrance effects: leaving and arriving through a door, stairs, a mat
// or a cave mouth as a short program of steps (the door, the walk, the
// entrance camera, the screen transition and the music).
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/entrance_camera.h"
#include "m1/event_mapchange.h"

namespace QZ_NS {

struct FieldPropHandle;
struct FieldSnd;

enum : u32 { ENTRANCE_STEPS_MAX = 9, ENTRANCE_PROP_DOOR = 1 };

struct EntranceEffectWork {
  WarpSequenceParams *params;
  FieldSnd *sound;
  EntranceCamera *camera;
  EntranceCameraRequest request;
  u16 counter;
  u32 facing;
  VEC_Vec position;
  FieldPropHandle *door;
  u8 steps[ENTRANCE_STEPS_MAX];
  u8 index;
  s32 cameraFile;  // departure only: the out type has an entrance camera file
};

int EntranceEffect_ArrivalCallback(GameEvent *event, int *seq, void *work);
int EntranceEffect_DepartureCallback(GameEvent *event, int *seq, void *work);

void EntranceEffect_SetArrivalSteps(EntranceEffectWork *w);
void EntranceEffect_SetDepartureSteps(EntranceEffectWork *w);
u32 EntranceEffect_GetNextStep(const EntranceEffectWork *w);
void EntranceEffect_AdvanceStep(EntranceEffectWork *w);

void EntranceEffect_GetPlayerPosition(Field *field, VEC_Vec *out);
void EntranceEffect_GetFrontPosition(Field *field, VEC_Vec *out);
void EntranceEffect_GetRailFrontPosition(Field *field, VEC_Vec *out);
void EntranceEffect_GetGridFrontPosition(Field *field, VEC_Vec *out);
FieldPropHandle *EntranceEffect_CreateDoorHandle(Field *field, const VEC_Vec *position);
BOOL EntranceEffect_HasDoor(const EntranceEffectWork *w);
void EntranceEffect_OpenDoor(EntranceEffectWork *w);
void EntranceEffect_CloseDoor(EntranceEffectWork *w);
BOOL EntranceEffect_IsDoorAnimationDone(EntranceEffectWork *w);
void EntranceEffect_FreeDoorHandle(EntranceEffectWork *w);
void EntranceEffect_ChainArrivalTransition(GameEvent *event, EntranceEffectWork *w);
void EntranceEffect_ChainDepartureTransition(GameEvent *event, EntranceEffectWork *w);
BOOL EntranceEffect_ShouldPlayStairsSound(const EntranceEffectWork *w);

// Later units' services.
BOOL IsEntranceCameraTransition(u32 kind);

}  // namespace QZ_NS
