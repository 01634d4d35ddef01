// Map object shadows and the time-of-day easing of the ordinary one.
#include "f/map_object_shadow.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "hw/g3sim.h"

#include "f/field_effect_manager.h"
#include "f/field_system.h"
#include "f/map_object.h"
#include "f/map_object_renderer.h"
#include "f/overworld_anim_manager.h"
#include "f/rtc.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "fx/fx_mtx.h"
#include "g3d/g3d_mdl.h"

namespace QZ_NS {

// The three shadow models' members of the field effect archive, and the
// ordinary shadow's alpha and scale by time-of-day period.
QZ_MACHDATA static u32 sShadowModelMembers[SHADOW_KINDS];
QZ_ASSET(QZ_GAME_CODE, "map_object_shadow_sShadowModelMembers", sShadowModelMembers, "u32")
QZ_MACHDATA static FX_fx32 sShadowAlphas[SHADOW_PERIODS];
QZ_ASSET(QZ_GAME_CODE, "map_object_shadow_sShadowAlphas", sShadowAlphas, "s32")
QZ_MACHDATA static VEC_Vec sShadowScales[SHADOW_PERIODS];
QZ_ASSET(QZ_GAME_CODE, "map_object_shadow_sShadowScales", sShadowScales, "s32*3")

namespace {

// Change per run of EaseTask, in fixed point with 4096 as one. A step of 512 moves the alpha given
// to the model by one every eight runs; a scale step is 1/256.
constexpr FX_fx32 SCALE_STEP = 16, ALPHA_STEP = 512;
constexpr u32 SHADOW_CLASS = 0x2000000;

// A value past the tables falls back to period 0, so callers can index sShadowAlphas and
// sShadowScales with the result unchecked.
u32 Period() {
  const u32 p = GetTimeOfDay();
  return p < SHADOW_PERIODS ? p : 0;
}

// Writes to model 0 alone. The division drops the fraction, so 10 * 4096 + 512 still sets alpha 10
// while c->alpha keeps the finer progress.
void ApplyAlpha(ShadowRendererContext *c) {
  G3dModel *model = c->models[0].model;
  if (!model) return;
  QVS_G3dMdlUseMdlAlpha(model);
  QVS_G3dMdlSetMdlAlphaAll(model, c->alpha / 4096);
}

// Moves value by at most step and lands exactly on target: from 100 towards 110 by 16 gives 110,
// not 116. EaseTask's equality test depends on that.
FX_fx32 Towards(FX_fx32 value, FX_fx32 target, FX_fx32 step) {
  if (value < target) return value + step < target ? value + step : target;
  return value - step > target ? value - step : target;
}

// Runs a small state machine over the shared context: 0 takes the period's values at once, 1
// rests, 2 eases. OrdinaryRender reads the scale it leaves there.
void EaseTask(SysTask *, void *param) {
  auto *c = (ShadowRendererContext *)param;
  const u32 period = Period();
  if (c->state == 0) {
    c->alpha = sShadowAlphas[period];
    c->scale = sShadowScales[period];
    ApplyAlpha(c);
    c->period = (s32)period;
    c->state = 1;
    return;
  }
  // A period change falls through to the easing below, so the first step is made in this same run.
  if (c->state == 1) {
    if ((s32)period == c->period) return;
    c->state = 2;
  }
  // Looked up again on each run, so a period that changes in mid-easing simply redirects the
  // movement from the values reached so far.
  const VEC_Vec &target = sShadowScales[period];
  c->scale.x = Towards(c->scale.x, target.x, SCALE_STEP);
  c->scale.y = Towards(c->scale.y, target.y, SCALE_STEP);
  c->scale.z = Towards(c->scale.z, target.z, SCALE_STEP);
  c->alpha = Towards(c->alpha, sShadowAlphas[period], ALPHA_STEP);
  ApplyAlpha(c);
  // The alpha and the three scale axes can arrive at different times: a gap of 4096 takes the
  // alpha 8 runs but a scale axis 256. Resting waits for all four.
  if (c->alpha == sShadowAlphas[period] && c->scale.x == target.x && c->scale.y == target.y && c->scale.z == target.z) {
    c->period = (s32)period;
    c->state = 1;
  }
}

// Start passes this as a local, so ShadowInit copies the fields out instead of keeping the
// pointer.
struct ShadowArgs {
  FieldEffectManager *manager;
  ShadowRendererContext *context;
  MapObject *owner;
};

// Records the owner's graphics, local and map IDs, which Tick compares later to see whether the
// owner is still the same object.
BOOL ShadowInit(OverworldAnimManager *self, void *work) {
  auto *s = (MapObjectShadow *)work;
  const auto *args = (const ShadowArgs *)OverworldAnimManager_GetUserData(self);
  s->manager = args->manager, s->context = args->context, s->owner = args->owner;
  s->kind = OverworldAnimManager_GetUserInt(self);
  s->graphicsID = MapObject_GetGraphicsID(s->owner);
  s->localID = MapObject_GetLocalID(s->owner);
  s->mapID = MapObject_CheckStatusFlag(s->owner, MAP_OBJ_STATUS_BORROWED) ? MapObject_GetFlag(s->owner)
                                                                          : MapObject_GetMapHeaderID(s->owner);
  return TRUE;
}

// Ends the shadow once its owner no longer matches the recorded IDs, which the owner pointer alone
// could not show. Ordinary shadows also end when the manager turns shadows off.
void Tick(OverworldAnimManager *self, MapObjectShadow *s, BOOL ordinary) {
  if (!MapObject_IsGraphicsLocalIDInMap(s->owner, s->graphicsID, s->localID, s->mapID) ||
      (ordinary && MapObject_CheckManagerStatus(s->owner, MAP_OBJ_MAN_STATUS_NO_SHADOWS))) {
    FieldEffectManager_FinishAnimManager(self);
    return;
  }
  // Cleared on each tick so that the shadow returns when the owner is shown again. While hidden,
  // the position is left as it was.
  s->hidden = FALSE;
  if (MapObject_CheckStatusFlag(s->owner, MAP_OBJ_STATUS_HIDDEN | MAP_OBJ_STATUS_HIDE_SHADOW)) {
    s->hidden = TRUE;
    return;
  }
  VEC_Vec pos;
  MapObject_GetPosPtr(s->owner, &pos);
  OverworldAnimManager_SetPosition(self, &pos);
}
void OrdinaryTick(OverworldAnimManager *self, void *work) { Tick(self, (MapObjectShadow *)work, TRUE); }
void KindTick(OverworldAnimManager *self, void *work) { Tick(self, (MapObjectShadow *)work, FALSE); }

void Render(OverworldAnimManager *self, MapObjectShadow *s, u32 kind, const VEC_Vec *scale) {
  // A model the archive lacked has no render object.
  if (s->hidden || !s->context || kind >= SHADOW_KINDS || !s->context->models[kind].model) return;
  VEC_Vec pos;
  OverworldAnimManager_GetPosition(self, &pos);
  // In units of 4096 this is half a unit back on x, four down on y and one forward on z. Only the
  // local copy moves, so the offset does not build up over frames.
  pos.x += -2048, pos.y += -16384, pos.z += 4096;
  MTX_Mtx33 rotation;
  MTX_Identity33_(&rotation);
  if (SIM_G3TagOn) PortG3Tag_Shadow(self, s->owner, kind);
  Simple3D_DrawRenderObj(&s->context->renderObjs[kind], &pos, scale, &rotation);
}
// The context is tested here because its scale is addressed before Render can make its own check.
void OrdinaryRender(OverworldAnimManager *self, void *work) {
  auto *s = (MapObjectShadow *)work;
  if (s->context) Render(self, s, 0, &s->context->scale);
}
// Draws at a fixed scale of one, so these shadows do not follow the time-of-day scale. Kind 0
// still shows the eased alpha, since that is set on the shared model.
void KindRender(OverworldAnimManager *self, void *work) {
  auto *s = (MapObjectShadow *)work;
  const VEC_Vec one = {4096, 4096, 4096};
  Render(self, s, (u32)s->kind, &one);
}
// Nothing to release: the work only borrows its manager, context and owner, and ov5_021F1370 frees
// the models.
void ShadowExit(OverworldAnimManager *, void *) {}

// Gives nullptr when the object has no effect manager or renderer 0 is not registered. The kind
// travels as the user integer and args as the user data, both read back by ShadowInit.
OverworldAnimManager *Start(MapObject *object, const OverworldAnimManagerFuncs *funcs, u32 kind) {
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  if (!manager || !FieldEffectManager_HasRenderer(manager, 0)) return nullptr;
  ShadowArgs args = {manager, (ShadowRendererContext *)FieldEffectManager_GetRendererContext(manager, 0), object};
  VEC_Vec pos;
  MapObject_GetPosPtr(object, &pos);
  return FieldEffectManager_InitAnimManager(manager, funcs, &pos, (s32)kind, &args,
                                            MapObject_CalculateTaskPriority(object, 2));
}

}  // namespace

// Work sizes from the ROM; the operations are the program's.
QZ_MACHDATA static OverworldAnimManagerFuncs sOrdinaryShadowFuncs = {(s32)sizeof(MapObjectShadow), ShadowInit,
                                                                     ShadowExit, OrdinaryTick, OrdinaryRender};
QZ_ASSET(QZ_GAME_CODE, "map_object_shadow_sOrdinaryShadowFuncs", sOrdinaryShadowFuncs, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs sKindShadowFuncs = {(s32)sizeof(MapObjectShadow), ShadowInit, ShadowExit,
                                                                 KindTick, KindRender};
QZ_ASSET(QZ_GAME_CODE, "map_object_shadow_sKindShadowFuncs", sKindShadowFuncs, "s32,ptr*4")

void *ov5_021F134C(FieldEffectManager *manager) {
  auto *c = (ShadowRendererContext *)FieldEffectManager_HeapAllocInit(manager, sizeof(ShadowRendererContext), FALSE, 0);
  if (!c) return nullptr;
  c->manager = manager;
  for (u32 i = 0; i < SHADOW_KINDS; i++) {
    FieldEffectManager_LoadModel(manager, &c->models[i], 0, sShadowModelMembers[i], FALSE);
    if (c->models[i].model) Simple3D_CreateRenderObject(&c->renderObjs[i], &c->models[i]);
  }
  FieldSystem *fs = FieldEffectManager_GetFieldSystem(manager);
  const u32 base = fs && fs->mapObjMan ? MapObjectMan_GetTaskBasePriority(fs->mapObjMan) : 1;
  // One below the map objects' base priority. A base of 0 stays 0, as subtracting from the
  // unsigned value would wrap round.
  c->task = SysTask_Start(EaseTask, c, base ? base - 1 : 0);
  return c;
}

void ov5_021F1370(void *context) {
  auto *c = (ShadowRendererContext *)context;
  if (!c) return;
  // The task goes first because EaseTask uses both the models and the context freed below.
  if (c->task) SysTask_Done(c->task);
  for (Simple3DModel &model : c->models) Simple3D_FreeModel(&model);
  FieldEffectManager_HeapFree(c);
}

OverworldAnimManager *ov5_021F1570(MapObject *object) { return Start(object, &sOrdinaryShadowFuncs, 0); }

OverworldAnimManager *ov5_021F16D4(MapObject *object, u32 kind) {
  return Start(object, &sKindShadowFuncs, kind < SHADOW_KINDS ? kind : 0);
}

// Builds the tag from the render callback, so ordinary and kind shadows get different ones, and
// from the owner's billboard, or the owner itself when it has none.
void PortG3Tag_Shadow(OverworldAnimManager *shadow, MapObject *owner, u32 kind) {
  Billboard *billboard = ov5_021EB1A0(owner);
  SIM_G3Tag(SIM_G3TagId((const void *)shadow->render) | SHADOW_CLASS,
            billboard ? SIM_G3TagId(billboard) : SIM_G3TagId(owner), kind);
}

}  // namespace QZ_NS
