// The water side of the field effects: the surfing creature with its bob
// and wake (kind 3), the splashes around it (kind 8), the fishing line
// (kind 12), the diver's bubbles (kind 15), and the field tasks that start
// surfing and ride a waterfall.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

struct FieldActor;
struct FieldEffects;
struct FieldPlayer;
struct FldEffTask;

enum : u32 {
  SURF_FOLLOW_STILL = 0,
  SURF_FOLLOW_BOB = 1,
  SURF_FOLLOW_CARRIED = 2,
  SURF_WAKE_NONE = 9,
  SURF_SPLASH_TYPES = 5,
  SURF_BUBBLES = 6,
  SURF_START_FRAMES = 16,
};

// The per-direction placement of the creature and its wake.
struct SurfDirAngles {
  u16 x, y, z;
};
extern SurfDirAngles SURF_VOSKEL_ROTATIONS[4];
extern VEC_Vec SURF_VOSKEL_WAKE_OFFSETS[4];
extern SurfDirAngles SURF_VOSKEL_WAKE_ROTATIONS[4];
extern s8 FISHING_LINE_DEPTHS[2][4];
extern u32 BUBBLE_FILE_IDS[3];
extern u32 BUBBLE_MDL_INDEX;
extern u32 BUBBLE_ANM_INDICES[2];

// What the tests read of a surfing creature.
FX_fx32 FldeffSurfVoskel_GetBobHeight(FldEffTask *object);
BOOL FldeffSurfVoskel_GetWake(FldEffTask *object, FX_fx32 *scale);
u32 FldeffBubble_GetLiveCount(FldEffTask *object);

FldEffTask *FldeffSurfVoskel_Start(FieldEffects *effects, u32 facing, const VEC_Vec *pos, FieldActor *actor, u32 value);
void FldeffSurfVoskel_SetFollowMode(FldEffTask *effect, u32 mode);
void FldeffSurfVoskel_SetWakeEnabled(FldEffTask *effect, BOOL on);
FldEffTask *FldeffSurfVoskelSplash_StartOnEffect(FieldEffects *effects, u32 type, FldEffTask *followed);
FldEffTask *FldeffSurfVoskelSplash_StartAtPos(FieldEffects *effects, u32 type, const VEC_Vec *pos);
BOOL FldeffSurfVoskelSplash_IsFinished(FldEffTask *splash);
void *FieldSurfTCB_Create(void *player, u16 direction, u32 tileType, HeapID heap);
BOOL FieldSurfTCB_CheckEnd(void *task);
void FieldSurfTCB_Free(void *task);
void *FieldWaterfallTCB_Create(void *player, u16 direction, u16 value, u16 heap);
BOOL FieldWaterfallTCB_CheckEnd(void *task);
void FieldWaterfallTCB_Free(void *task);
FldEffTask *FldeffFishing_Start(FieldEffects *effects, const VEC_Vec *pos, u32 dir, BOOL level);
void FldeffFishing_SetAnimeSpeed(FldEffTask *line, u32 speed);
FldEffTask *FldeffBubble_Start(FieldActor *actor, FieldEffects *effects);

} // namespace QZ_NS
