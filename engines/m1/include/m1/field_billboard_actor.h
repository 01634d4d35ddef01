// The field actors' billboards: one material per object code, shared by every
// actor wearing it, and one billboard per drawn actor.
#pragma once
#include "base/qz_types.h"
#include "m1/billboard_sys.h"
#include "m1/field_actor.h"
#include "m1/g3d_sys.h"

namespace QZ_NS {

enum : u32 { FLDBB_SIZE_CLASSES = 3, FLDBB_NONE = 0xFFFF };
// Model information bytes of the billboard side.
enum : u32 { FLDBB_MDL_SIZE_CLASS = 7, FLDBB_MDL_FORMAT = 8, FLDBB_MDL_ANIM_SET = 9 };
// Animation sets (set 0 does not animate): per set one step list for each
// view direction + draw status x 4.
enum : u32 { FLDBB_ANIM_SETS = 8, FLDBB_SET_ANIMS = 16, FLDBB_ANIM_STEPS = 8 };
extern BlActAnimStep BILLBOARD_ANIMS[FLDBB_ANIM_SETS][FLDBB_SET_ANIMS][FLDBB_ANIM_STEPS];
// Where the next walk starts for the step a walker stopped at.
extern u8 WALK_RESUME_STEPS[4];

// A size class: the quad's scale and the texture's frame layout.
struct FldBillboardSize {
  FX_fx16 scaleX, scaleY;
  u8 sizeCode, frameWidth, frameHeight, pad;
};
static_assert(sizeof(FldBillboardSize) == 8);
extern FldBillboardSize BILLBOARD_SIZE_CLASSES[FLDBB_SIZE_CLASSES];

struct FldBillboardMaterial {
  s32 objCode;  // -1 free
  u16 texMat;
  u8 onDemand;  // loaded for an actor: freed when no actor wears it
};

struct FldBillboardRead {
  QJL_G3DRes *resource;
  s32 objCode;
  u8 sizeClass, formatIndex;
};

struct FldBillboardActor {
  BlActSys *billboards;
  FldActSys *actors;
  u16 capacity;
  FldBillboardMaterial *materials;  // capacity entries
  s32 *requests;                    // object codes waiting to be read, in order; -1 free
  FldBillboardRead read;            // read this frame, uploaded at the finish call
};

extern FldActDrawFuncs FLDACT_DRAW_BILLBOARD;

// The billboard index an actor's draw holds, or FLDBB_NONE.
u16 FldBillboardActor_GetIndex(FldActor *actor);
void FldAct_SetBlActSubPose(FldActor *actor, u8 value);
void FldAct_ChangeBlActObjCode(FldActor *actor, u16 objCode);

// The pictures special sequences wait for: the fly-up and fly-ready codes'
// animation and step, the balancing walker's frames.
BOOL FldAct_GetFlyUpAnmState(FldActor *actor, u16 *sequence, u16 *frame);
BOOL FldAct_GetFlyReadyAnmState(FldActor *actor, u16 *sequence, u16 *frame);
BOOL FldAct_IsDrawAnimeReady(FldActor *actor);
void FldAct_ResetWalkAnime(FldActor *actor);
BOOL FldAct_ResumeBalanceAnime(FldActor *actor, u32 counter);
// The mode byte of the billboard layer of the actor's system.
u8 FldActSys_GetBlActMode(FldActor *actor);

// The one-frame step the host's speed settings make: the frame it started
// in shows the walking picture though the step has already ended.
BOOL PortRail_Step1FNow(FldActor *actor);
u32 PortRail_AnimState(FldActor *actor);

} // namespace QZ_NS
