// The drawing kind of actors shown as 3D objects: one object of the field's
// 3D object system per actor, moved and shown or hidden with the actor each
// frame, its animation looping unless the actor's animation is paused.
#include "m2/field_actor_g3d.h"

#include <cstring>

#include "base/machine_mem.h"
#include "m2/field_billboard_actor.h"
#include "m2/field_g3d_obj.h"
#include "m2/rail_actor_anim.h"

namespace QZ_NS {

namespace {

constexpr FX_fx32 kOneFrame = 4096;

u16 ObjectIndex(FieldActor *a) {
  u16 v;
  std::memcpy(&v, FldAct_GetBillboardActorWorkPtr(a), sizeof v);
  return v;
}

} // namespace

void FieldActorG3DObjDraw_Create(FieldActor *a) {
  u8 *work = FldAct_ResetBillboardActorWork(a, sizeof(u16));
  const u16 index = FieldActorG3DSystem_AddObj(a);
  std::memcpy(work, &index, sizeof index);
}

void FieldActorG3DObjDraw_Update(FieldActor *a) {
  FieldG3DObjSystem *objects = FldAct_GetG3DObjSystem(a);
  if (!objects) return;
  const u16 index = ObjectIndex(a);
  VEC_Vec pos;
  CopyActorPosAllAdd(a, &pos);
  FieldG3DObjSystem_SetObjPosition(objects, index, &pos);
  FieldG3DObjSystem_SetObjectHidden(objects, index, IsActorHidden(a) ? TRUE : FALSE);
  if (!FieldAcmdTCB_CheckAnimePaused(a)) FieldG3DObjSystem_StepObjAnmLoop(objects, index, kOneFrame);
}

void FieldActorG3DObjDraw_Delete(FieldActor *a) { FieldActorG3DSystem_DelObj(a, ObjectIndex(a)); }
void FieldActorG3DObjDraw_Suspend(FieldActor *a) { FieldActorG3DObjDraw_Delete(a); }
void FieldActorG3DObjDraw_WakeUp(FieldActor *a) { FieldActorG3DObjDraw_Create(a); }

QZ_MACHDATA FldActDrawFuncs FIELD_ACTOR_VTABLE_G3D_OBJ = {FieldActorG3DObjDraw_Create,  FieldActorG3DObjDraw_Update,
                                                         FieldActorG3DObjDraw_Delete,  FieldActorG3DObjDraw_Suspend,
                                                         FieldActorG3DObjDraw_WakeUp, nullptr};

} // namespace QZ_NS
