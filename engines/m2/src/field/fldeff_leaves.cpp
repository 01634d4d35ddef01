// The leaves field effect: its resource group is loaded with the field
// effects, and each start places the leaf-pile object on the centre of the
// actor's cell, at the map's height there, turned the actor's way.
#include "m2/fldeff_leaves.h"

#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_g3d_obj.h"
#include "m2/fieldmap.h"

namespace QZ_NS {

static FieldG3DObjSystem *ObjSystem(FieldEffects *effects) { return FieldEffects_GetFieldMapData(effects); }

void *FldeffLeaves_Create(FieldEffects *effects, HeapID heap) {
  FldeffLeavesRes *res = (FldeffLeavesRes *)QJL_HeapAlloc(heap, sizeof(FldeffLeavesRes), TRUE);
  res->effects = effects;
  FieldG3DObjResRequest request{};
  QJL_ArcTool *arc = FieldEffects_GetArc(effects);
  FieldG3DObjResRequest_SetModel(&request, arc, FLDEFF_LEAVES_MODEL);
  FieldG3DObjResRequest_SetAnmArc(&request, arc);
  FieldG3DObjResRequest_AddAnm(&request, FLDEFF_LEAVES_ANM);
  res->resGroup = FieldG3DObjSystem_AddResGroup(ObjSystem(effects), &request, FALSE);
  return res;
}

void FldeffLeaves_Delete(FieldEffects *, void *resource) {
  FldeffLeavesRes *res = (FldeffLeavesRes *)resource;
  if (!res) return;
  if (FieldG3DObjSystem *objs = ObjSystem(res->effects)) FieldG3DObjSystem_FreeResGroup(objs, res->resGroup);
  QJL_HeapFree(res);
}

void FldeffLeaves_Start(FieldEffects *effects, FieldActor *actor) {
  if (!actor) return;
  FldeffLeavesStartParam p{};
  p.handle = FieldEffects_GetHandleData(effects, FLDEFF_LEAVES_HANDLE);
  p.actor = actor;
  p.dir = GetActorFaceDir(actor);
  CopyActorWPos(actor, &p.pos);
  p.pos.x = ((p.pos.x >> GRID_SHIFT) << GRID_SHIFT) + (FX_fx32)GRID_HALF_TILE;
  p.pos.z = ((p.pos.z >> GRID_SHIFT) << GRID_SHIFT) + (FX_fx32)GRID_HALF_TILE;
  FX_fx32 height = p.pos.y;
  if (GetHeightFromMap(actor, &p.pos, &height)) p.pos.y = height;
  FieldEffects_TCBCreate(effects, &LEAVES_TASK_VTABLE, &p.pos, 0, &p, 0);
}

} // namespace QZ_NS
