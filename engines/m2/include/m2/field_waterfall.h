// The grid player's boulder push check and its rides up and down a
// waterfall, frame by frame.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;
struct FieldActor;
struct FieldEffects;
struct FieldG3DMapper;
struct FieldPlayer;
struct FieldPlayerGrid;
struct FldEffTask;
struct GameEvent;

enum : u32 {
  STRENGTH_SPACE_NO_HOLE = 0,
  STRENGTH_SPACE_BLOCKED = 1,
  STRENGTH_SPACE_PARTIAL_HOLE = 2,
  STRENGTH_SPACE_FULL_HOLE = 3,
  TILE_CLASS_BOULDER_HOLE = 29,
  BOULDER_MOVE_FLAG = 0x1,
  FIELD_EFFECT_SPLASH = 8,
};

// The waterfall task's work (its owner creates it and calls the steps).
struct WaterfallTaskWork {
  s16 climbing;
  s16 step;
  s16 direction;
  s16 done;
  u16 counter;
  s32 gravity;
  VEC_Vec shake;
  VEC_Vec target;
  s32 stepX;
  s32 verticalSpeed;
  s32 stepZ;
  FieldPlayer *player;
  Field *field;
  FldEffTask *splash;
};

typedef s32 (*WaterfallStep)(WaterfallTaskWork *work);
enum : u32 { WATERFALL_UP_STEPS = 6 };
extern WaterfallStep WATERFALL_UP_HANDLERS[WATERFALL_UP_STEPS];

u32 StrengthRockSpaceCheck(FieldActor *boulder, u32 dir, FieldG3DMapper *map);
GameEvent *FieldPlayerGrid_CheckObjContactEvent(FieldPlayerGrid *grid, u32 pressedKeys, u32 heldKeys, u32 flags);
FieldActor *FieldPlayerGrid_FindFrontActor(FieldPlayerGrid *grid, u32 dir);
void FieldPlayerGrid_UpdateJumpDown(WaterfallTaskWork *work);
s32 FieldPlayerGrid_JumpUpStart(WaterfallTaskWork *work);
s32 FieldPlayerGrid_JumpUpApproach(WaterfallTaskWork *work);
s32 FieldPlayerGrid_JumpUpRise(WaterfallTaskWork *work);
s32 FieldPlayerGrid_JumpUpArc(WaterfallTaskWork *work);
s32 FieldPlayerGrid_JumpUpLand(WaterfallTaskWork *work);
s32 FieldPlayerGrid_JumpUpWaitEffect(WaterfallTaskWork *work);
void Waterfall_SetShakeOffset(FieldActor *actor, const VEC_Vec *shake);

// ---- services of other units the rides call
GameEvent *EventStrengthRockPush_Create(FieldPlayerGrid *grid, u32 direction, FieldActor *rock, u32 drop);
void FieldEffects_FreeEffect(FieldEffects *effects, u32 id);

} // namespace QZ_NS
