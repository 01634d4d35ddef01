// The cut effect. Nothing starts while kind 12 is not loaded; an object
// whose resources are missing ends at once.
#include "m1/fldeff_cut.h"

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

namespace {

// A tile is 16 units, which is 65536 in fixed point.
constexpr FX_fx32 kOne = 4096, kTile = 16 * kOne;

struct CutParam {
  FldeffCutBlock *block;
  VEC_Vec pos;
};
static_assert(sizeof(FldeffCutWork) <= FIELD_EFFECT_WORK_SIZE);

}  // namespace

QZ_MACHDATA FieldEffectObjHeader CUT_TASK_VTABLE = {sizeof(FldeffCutWork), FldeffCut_Init, FldeffCut_Exit,
                                                      FldeffCut_Update, FldeffCut_Draw};
QZ_ASSET(QZ_GAME_CODE, "fldeff_cut_CUT_TASK_VTABLE", CUT_TASK_VTABLE, "u32,ptr*4")

FieldTerrainEffectTCB *FldeffCut_Start(FldActor *actor, FieldEffects *effects) {
  if (!actor || !effects || !FieldEffects_IsLoaded(effects, FLDEFF_CUT)) return nullptr;
  CutParam p = {(FldeffCutBlock *)FieldEffects_GetHandleData(effects, FLDEFF_CUT), {}};
  CopyActorWPos(actor, &p.pos);
  switch (GetActorFaceDir(actor)) {
    case 0: p.pos.z -= kTile; break;
    case 1: p.pos.z += kTile; break;
    case 2: p.pos.x -= kTile; break;
    case 3: p.pos.x += kTile; break;
    default: break;
  }
  return FieldEffects_TCBCreate(effects, &CUT_TASK_VTABLE, &p.pos, 0, &p, 0);
}

// The block's resources are shared, but each cut creates its own model, animations and actor, so
// several can play at different frames.
void FldeffCut_Init(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FldeffCutWork *)work;
  const auto &p = *(const CutParam *)FieldEffects_GetObjectParam(o);
  w->block = p.block;
  FieldEffects_SetObjectPos(o, &p.pos);
  bool whole = w->block && w->block->model;
  // Stops at the first missing animation, and does not touch the block at all when it or its model
  // is absent.
  for (u32 i = 0; whole && i < CUT_ANIMS; i++) whole = w->block->anims[i] != nullptr;
  if (!whole) {
    FieldEffects_DeleteObject(o);
    return;
  }
  w->mdl = QJL_G3DMdlCreate(w->block->model, 0, nullptr);
  for (u32 i = 0; i < CUT_ANIMS; i++) w->anims[i] = QJL_G3DAnmCreate(w->mdl, w->block->anims[i], 0);
  w->actor = QJL_G3DActorCreate(w->mdl, w->anims, CUT_ANIMS);
  for (u16 i = 0; i < CUT_ANIMS; i++) QJL_G3DActorBindAnm(w->actor, i);
}

void FldeffCut_Exit(FieldTerrainEffectTCB *, void *work) {
  auto *w = (FldeffCutWork *)work;
  // The actor is created last in FldeffCut_Init, so a null one means there is nothing to free.
  if (!w->actor) return;
  for (QJL_G3DAnm *anim : w->anims) QJL_G3DAnmFree(anim);
  QJL_G3DActorFree(w->actor);
  QJL_G3DMdlFree(w->mdl);
  w->actor = nullptr;
}

// Ends in the update in which the last of the three stops, whichever.
void FldeffCut_Update(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FldeffCutWork *)work;
  bool running = false;
  // The |= operator evaluates its right side each time, so all the animations advance in every
  // update. With || the later ones would wait until the earlier ones had stopped.
  for (u16 i = 0; i < CUT_ANIMS; i++) running |= QJL_G3DActorStepAnmFrame(w->actor, i, kOne) != 0;
  if (!running) FieldEffects_DeleteObject(o);
}

void FldeffCut_Draw(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FldeffCutWork *)work;
  if (!w->actor) return;
  // The status starts out unset, so position, scale and rotation are all written before drawing. A
  // scale of 4096 is the normal size.
  QJL_G3DObjStatus s;
  FieldEffects_GetObjectPos(o, &s.trans);
  s.scale = {kOne, kOne, kOne};
  MTX_Identity33_(&s.rotate);
  QJL_G3DSysDrawObjBBoxCull(w->actor, &s);
}

}  // namespace QZ_NS
