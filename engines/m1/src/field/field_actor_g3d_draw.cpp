// The drawing kind of actors shown as 3D objects: one object of the field's
// 3D object system per actor, moved and shown or hidden with the actor each
// frame, its animation looping unless the actor's animation is paused.
#include "base/machine_mem.h"
#include "m1/field_actor_g3d.h"
#include "m1/field_g3d_obj.h"

namespace QZ_NS {

namespace {

constexpr FX_fx32 kAnmStep = 4096;  // one frame of the animation a field frame

// The draw work holds the object's id alone.
struct G3DDrawWork {
  u16 object;
};

G3DDrawWork *WorkOf(FldActor *actor) { return (G3DDrawWork *)FldAct_GetBlActWorkPtr(actor); }

}  // namespace

void FieldActorG3DObjDraw_Create(FldActor *actor) {
  auto *w = (G3DDrawWork *)FldAct_ResetBlActWork(actor, sizeof(G3DDrawWork));
  w->object = RailActor_CreateG3DObj(actor);
}

// Where the actor is drawn, shown with it, one animation frame a frame
// unless the actor's animation is held.
void FieldActorG3DObjDraw_Update(FldActor *actor) {
  const u16 id = WorkOf(actor)->object;
  FieldG3DObjSystem *sys = FldAct_GetG3DObjSystem(actor);
  if (sys == nullptr || id == FLDACT_G3D_NO_OBJ) return;
  VEC_Vec drawn;
  CopyActorPosAllAdd(actor, &drawn);
  FieldG3DObjSystem_SetObjPosition(sys, id, &drawn);
  FieldG3DObjSystem_SetObjectHidden(sys, id, IsActorHidden(actor) != 0);
  if (FieldAcmdTCB_CheckAnimePaused(actor)) return;
  FieldG3DObjSystem_StepObjAnmLoop(sys, id, kAnmStep);
}

void FieldActorG3DObjDraw_Delete(FldActor *actor) { FieldActorG3DSystem_DelObj(actor, WorkOf(actor)->object); }
void FieldActorG3DObjDraw_Suspend(FldActor *actor) { FieldActorG3DObjDraw_Delete(actor); }
void FieldActorG3DObjDraw_WakeUp(FldActor *actor, u32) { FieldActorG3DObjDraw_Create(actor); }

QZ_MACHDATA FldActDrawFuncs FIELD_ACTOR_VTABLE_G3D_OBJ = {FieldActorG3DObjDraw_Create,  FieldActorG3DObjDraw_Update,
                                                         FieldActorG3DObjDraw_Delete,  FieldActorG3DObjDraw_Suspend,
                                                         FieldActorG3DObjDraw_WakeUp, nullptr};

}  // namespace QZ_NS
