// The billboard draw procedures of the actors: which animation a billboard
// shows from the actor's view direction and draw status, when it animates,
// where it stands and how it is lit; and the small reads and writes that
// commands and controllers make on an actor's billboard.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "m2/field_actor.h"

namespace QZ_NS {

// Declares the draw procedures that turn an actor's direction and draw status into a billboard
// animation. The init, draw and delete procedures share one signature taking the actor, so they
// can sit in the draw function tables declared here. What a procedure must remember between frames
// lives in the actor's own draw work, and the helpers that need it receive it as a
// RailActorAnimWork beside the actor and the billboard system.
struct BillboardActorSys;
struct QJL_G3DCamera;
struct GameSystem;
struct GameEvent;
struct FieldPlayer;

enum : u32 {
  // This is the array bound of RAIL_OBJ_ANIMS, so a row added to the table needs this count raised
  // with it; valid rows are 0 to 11.
  RAIL_OBJ_ANIM_ROWS = 12,
  WALK_RESUME_STEPS = 4,
  FLDACT_COMM_ID = 252,
};

// The first 8 bytes of an actor's draw work.
struct RailActorAnimWork {
  // One 16-bit field followed by six bytes gives exactly 8 bytes with no padding. A wider or
  // additional field would reach into whatever the actor's draw work holds after them.
  u16 index;
  u8 state;
  u8 counter;
  u8 lastDir;
  u8 lastStatus;
  u8 resume;
  u8 stopDelay;
};

// A row takes 4 bytes, two for the signed object code and one each for kind and base, so the 12
// rows fill 48 bytes.
struct RailObjAnim {
  s16 objCode;
  u8 kind;
  u8 base;
};
extern RailObjAnim RAIL_OBJ_ANIMS[RAIL_OBJ_ANIM_ROWS];
extern u8 sWalkResumeSteps[WALK_RESUME_STEPS];

extern FldActDrawFuncs FIELD_ACTOR_VTABLE_VANISH, FIELD_ACTOR_VTABLE_DIR_ANIME_1, FIELD_ACTOR_VTABLE_DIR_ANIME_3,
    FIELD_ACTOR_VTABLE_DIR_ANIME_MOVING, FIELD_ACTOR_VTABLE_DIR_ANIME_B, FIELD_ACTOR_VTABLE_DIR_ANIME_SIZED,
    FIELD_ACTOR_VTABLE_WALK_ANIME, FIELD_ACTOR_VTABLE_WALK_ANIME_B, FIELD_ACTOR_VTABLE_TWO_FRAME,
    FIELD_ACTOR_VTABLE_THREE_FRAME, FIELD_ACTOR_VTABLE_BILLBOARD_OFFSET, FIELD_ACTOR_VTABLE_STATIC,
    FIELD_ACTOR_VTABLE_POSITION_ONLY, FIELD_ACTOR_VTABLE_WALKING, FIELD_ACTOR_VTABLE_MULTI_PATTERN,
    FIELD_ACTOR_VTABLE_TWO_PATTERN, FIELD_ACTOR_VTABLE_THREE_PATTERN;

void RailActorAnim_InitDirAnime(FieldActor *actor);
void RailActorAnim_InitDirAnimeB(FieldActor *actor);
void RailActorAnim_InitDirAnimeC(FieldActor *actor);
void RailActorAnim_InitFixedState(FieldActor *actor);
void RailActorAnim_DeleteDirAnime(FieldActor *actor);
void RailActorAnim_DeleteDirAnimeB(FieldActor *actor);
void RailActorAnim_DeleteDirAnimeC(FieldActor *actor);
void RailActorAnim_DeleteFixedState(FieldActor *actor);
void RailActorAnim_DrawDirAnime(FieldActor *actor);
void RailActorAnim_DrawDirAnimeB(FieldActor *actor);
void RailActorAnim_DrawDirAnimeMoving(FieldActor *actor);
void RailActorAnim_DrawDirAnimeSized(FieldActor *actor);
void RailActorAnim_DrawWalkAnime(FieldActor *actor);
void RailActorAnim_DrawWalkAnimeB(FieldActor *actor);
void RailActorAnim_DrawTwoFrame(FieldActor *actor);
void RailActorAnim_DrawThreeFrame(FieldActor *actor);
void RailActorAnim_DrawBillboardOffset(FieldActor *actor);
void RailActorAnim_DrawStatic(FieldActor *actor);
void RailActorAnim_DrawPositionOnly(FieldActor *actor);
void RailActorAnim_DrawWalking(FieldActor *actor);
void RailActorAnim_DrawMultiPattern(FieldActor *actor);
void RailActorAnim_DrawTwoPattern(FieldActor *actor);
void RailActorAnim_DrawThreePattern(FieldActor *actor);
// The vanish set takes only the actor in all five procedures, so whatever they need has to be
// reachable from it.
void FieldActorMove_VanishProc(FieldActor *actor);
void FieldActorMove_VanishDraw(FieldActor *actor);
void FieldActorMove_VanishDelete(FieldActor *actor);
void FieldActorMove_VanishSuspend(FieldActor *actor);
void FieldActorMove_VanishWakeUp(FieldActor *actor);

void RailActorAnim_Reset(RailActorAnimWork *work);
void RailActorAnim_Update(FieldActor *actor, BillboardActorSys *billboards, RailActorAnimWork *work);
void RailActor_UpdateVisibilityAndAnimation(FieldActor *actor, BillboardActorSys *billboards, u16 index,
                                            BOOL changed, u32 mode);
void PortRail_SetAnimating(FieldActor *actor, BillboardActorSys *billboards, u16 index, BOOL on);
// The status is 16 bits wide while lastStatus in the draw work has 8, so a value kept there must
// stay below 256; 256 itself would be stored as 0.
u16 PortRail_DrawStatus(FieldActor *actor);
u32 RailActor_GetCameraRelativeDir(FieldActor *actor);
BOOL RailActorAnim_CheckStepFrame(FieldActor *actor, RailActorAnimWork *work);
void RailActorAnim_UpdateWalkOffset(FieldActor *actor, RailActorAnimWork *work);

// Both results come back through pointers and nothing is returned, so the caller gets no sign of
// failure. The pair has the order and width RailActorAnim_SetBillboardActorAnime takes, so values
// read here can be handed back to it unchanged.
void RailActorAnim_GetBillboardActorAnime(FieldActor *actor, u16 *animation, u16 *step);
void RailActorAnim_SetBillboardActorAnime(FieldActor *actor, u16 animation, u16 step);
void RailActorAnim_SetState(FieldActor *actor, u8 state);
BOOL RailActorAnim_SyncFrameGroup(FieldActor *actor, u32 value);
BOOL FieldAcmdTCB_CheckAnimePaused(FieldActor *actor);
BOOL PortRail_AnimePaused(FieldActor *actor);
// The vector is changed in place, so a caller that still needs the unshifted position must keep
// its own copy.
void RailActorAnim_AddHeightOffset(FieldActor *actor, VEC_Vec *pos);
void TransformVecByCamera(const QJL_G3DCamera *camera, const VEC_Vec *vec, VEC_Vec *out);
GameEvent *CreatePlayerXActorScriptCall(GameSystem *gameSystem, Field *field, u32 scriptId, FieldActor *player,
                                        FieldActor *target, void *parameter);

// What the draws ask of the rail actors and the player.
u32 RailActor_GetDirByAngle(FieldActor *actor, u16 angle);
u32 FieldPlayer_GetMoveStatus(FieldPlayer *player);

} // namespace QZ_NS
