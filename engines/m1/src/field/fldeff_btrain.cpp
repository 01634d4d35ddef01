// The subway train, the hide cover and the bubbles. A train's model loads
// with the first train of its index and stays until the kind goes; covers
// of one type share one 3D object but keep their own animation frame; a
// bubble stream spawns into six records, each rising for one play of the
// shared animation.
#include "m1/fldeff_btrain.h"

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "host/asset.h"
#include "m1/field_acmd.h"
#include "m1/field_actor_grid.h"
#include "m1/field_g3d_obj.h"
#include "m1/fldeff_surf.h"
#include "m1/snd.h"

namespace QZ_NS {

QZ_MACHDATA char fldeff_btrain_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "fldeff_btrain_sFileName", fldeff_btrain_sFileName, "u8")
QZ_MACHDATA u16 BATTLE_SUBWAY_TRAIN_EFFECT_DATIDS[BTRAIN_MODELS];
QZ_ASSET(QZ_GAME_CODE, "fldeff_btrain_BATTLE_SUBWAY_TRAIN_EFFECT_DATIDS", BATTLE_SUBWAY_TRAIN_EFFECT_DATIDS, "u16")
QZ_MACHDATA u16 BTRAIN_ANIM_MEMBERS[BTRAIN_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "fldeff_btrain_BTRAIN_ANIM_MEMBERS", BTRAIN_ANIM_MEMBERS, "u16")
QZ_MACHDATA QJL_G3DObjStatus BTRAIN_DRAW_STATUS;
QZ_ASSET(QZ_GAME_CODE, "fldeff_btrain_BTRAIN_DRAW_STATUS", BTRAIN_DRAW_STATUS, "s32")
QZ_MACHDATA u16 HIDE_MEMBERS[HIDE_TYPES][2];
QZ_ASSET(QZ_GAME_CODE, "fldeff_btrain_HIDE_MEMBERS", HIDE_MEMBERS, "u16")
QZ_MACHDATA u16 HIDE_END_SOUNDS[HIDE_TYPES];
QZ_ASSET(QZ_GAME_CODE, "fldeff_btrain_HIDE_END_SOUNDS", HIDE_END_SOUNDS, "u16")
QZ_MACHDATA u16 BUBBLE_MEMBERS[BUBBLE_RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "fldeff_btrain_BUBBLE_MEMBERS", BUBBLE_MEMBERS, "u16")
QZ_MACHDATA u8 BUBBLE_ANIM_RESOURCES[BUBBLE_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "fldeff_btrain_BUBBLE_ANIM_RESOURCES", BUBBLE_ANIM_RESOURCES, "u8")
QZ_MACHDATA QJL_G3DObjStatus BUBBLE_DRAW_STATUS;
QZ_ASSET(QZ_GAME_CODE, "fldeff_btrain_BUBBLE_DRAW_STATUS", BUBBLE_DRAW_STATUS, "s32")

namespace {

// Positions, scales and animation frames here are fixed point with twelve fraction bits, so
// FX_ONE, 4096, is both one unit of length and one animation frame.
enum : s32 {
  FX_ONE = 4096,
  ACTOR_FLAG_RAIL = 0x2000,
  BUBBLE_SPAWN_FRAMES = 120,
  BUBBLE_CHANGES = 4,
  DIR_UP = 0,
};
// The work structs are cast directly from the effect system's fixed-size work area, so a struct
// that outgrew it would write past its end. These checks turn that into a build error.
static_assert(sizeof(FldeffBtrainWork) <= FIELD_EFFECT_WORK_SIZE);
static_assert(sizeof(FldeffHideWork) <= FIELD_EFFECT_WORK_SIZE);
static_assert(sizeof(FldeffBubbleWork) <= FIELD_EFFECT_WORK_SIZE);

// The Create functions below write few of a block's fields, yet the loaders and Free functions
// test its pointers for null, so they depend on the memory arriving cleared.
template <typename T>
T *Allocate(HeapID heap, u16 line) {
  return (T *)QJL_HeapAllocate(heap, sizeof(T), TRUE, fldeff_btrain_sFileName, line);
}

// Yields null when the archive is missing, the member number is out of range or the member has no
// bytes. Callers treat null as an absent resource and do not start the effect that needs it.
QJL_G3DRes *Read(FieldEffects *m, u32 member) {
  QJL_ArcTool *arc = FieldEffects_GetArc(m);
  return arc && member < QJL_ArcToolGetDataMax(arc) && QJL_ArcToolGetMemberBytes(arc, member)
             ? QJL_G3DSysReadArcToolResource(arc, member)
             : nullptr;
}

// For resources whose textures may have been uploaded: the texture data is released while the
// resource that describes it still exists. Null is accepted, so partly loaded blocks can be passed
// through.
void FreeResource(QJL_G3DRes *res) {
  if (!res) return;
  QJL_G3DResFreeTexData(res);
  QJL_G3DResFree(res);
}

// The status is taken by value, so filling in the position leaves the shared draw table untouched.
// With identity set, the table's rotation is replaced; otherwise it is used as it stands.
void DrawWith(QJL_G3DActor *actor, QJL_G3DObjStatus status, const VEC_Vec &pos, bool identity) {
  status.trans = pos;
  if (identity) MTX_Identity33(&status.rotate);
  QJL_G3DSysDrawObjBBoxCull(actor, &status);
}

// ---------------------------------------------------------------- train

struct TrainParam {
  FldeffBtrainBlock *block;
  u32 index;
};

// Fills in whatever is still null, so repeated calls are cheap and a read that failed is tried
// again at the next start. The animations are shared by all train models: a first train of index 0
// loads model 0 and the animations, and a later one of index 2 adds just model 2.
void FldeffBtrain_LoadResources(FldeffBtrainBlock *b, u32 index) {
  if (!b->models[index]) {
    b->models[index] = Read(b->manager, BATTLE_SUBWAY_TRAIN_EFFECT_DATIDS[index]);
    if (b->models[index]) {
      QJL_G3DResUploadTexData(b->models[index]);
      b->mdls[index] = QJL_G3DMdlCreate(b->models[index], 0, nullptr);
    }
  }
  for (u32 i = 0; i < BTRAIN_ANIMS; i++)
    if (!b->anims[i]) b->anims[i] = Read(b->manager, BTRAIN_ANIM_MEMBERS[i]);
}

// The model belongs to the block, while the animation objects and the actor belong to this train.
// That lets two trains of one index play different animations.
void FldeffBtrain_Init(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FldeffBtrainWork *)work;
  const auto *p = (const TrainParam *)FieldEffects_GetObjectParam(o);
  w->block = p->block;
  w->index = p->index;
  w->anim = BTRAIN_NO_ANIM;
  QJL_G3DMdl *mdl = w->block->mdls[w->index];
  // One missing animation is enough to give the train up, because the loop below creates an
  // animation object from each resource. The object is deleted before an actor exists, which is
  // what Exit checks for.
  bool whole = mdl != nullptr;
  for (QJL_G3DRes *a : w->block->anims) whole = whole && a;
  if (!whole) {
    FieldEffects_DeleteObject(o);
    return;
  }
  for (u32 i = 0; i < BTRAIN_ANIMS; i++) w->anims[i] = QJL_G3DAnmCreate(mdl, w->block->anims[i], 0);
  w->actor = QJL_G3DActorCreate(mdl, w->anims, BTRAIN_ANIMS);
  // The train starts with nothing bound and stands still until FldeffBtrain_SetAnime picks an
  // animation.
  for (u16 i = 0; i < BTRAIN_ANIMS; i++) QJL_G3DActorUnbindAnm(w->actor, i);
}

// Steps just the selected animation, by one frame. The finished flag is worked out afresh in each
// update and is set when the step reports that the animation has no more to play.
void FldeffBtrain_Update(FieldTerrainEffectTCB *, void *work) {
  auto *w = (FldeffBtrainWork *)work;
  if (w->anim == BTRAIN_NO_ANIM) return;
  w->finished = 0;
  if (!QJL_G3DActorStepAnmFrame(w->actor, w->anim, FX_ONE)) w->finished = 1;
}

void FldeffBtrain_Draw(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FldeffBtrainWork *)work;
  if (w->hidden || !w->actor) return;
  VEC_Vec pos;
  FieldEffects_GetObjectPos(o, &pos);
  DrawWith(w->actor, BTRAIN_DRAW_STATUS, pos, true);
}

// Frees the actor before the animation objects it was built from. The model is left alone because
// other trains of the same index use it; FieldEffect_BTrain_Free releases it.
void FldeffBtrain_Exit(FieldTerrainEffectTCB *, void *work) {
  auto *w = (FldeffBtrainWork *)work;
  if (!w->actor) return;
  QJL_G3DActorFree(w->actor);
  for (QJL_G3DAnm *a : w->anims) QJL_G3DAnmFree(a);
}

// ---------------------------------------------------------------- hide cover

struct HideParam {
  FldeffHideBlock *block;
  FieldG3DObjSystem *g3d;
  FldActor *actor;
  u32 type;
};

// The identity is recorded beside the actor pointer so that later calls can tell whether the slot
// still holds the same actor. The object number is G3D_OBJ_NO_GROUP when the kind was set up
// without a 3D object system, and the cover then ends at once.
void HideTask_Init(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FldeffHideWork *)work;
  const auto *p = (const HideParam *)FieldEffects_GetObjectParam(o);
  w->block = p->block;
  w->g3d = p->g3d;
  w->actor = p->actor;
  w->type = p->type;
  FldAct_GetIdentity(w->actor, w->identity);
  w->object = w->block->objects[w->type];
  if (!w->g3d || w->object == G3D_OBJ_NO_GROUP) FieldEffects_DeleteObject(o);
}

// Follows the actor, and deletes the cover once the identity no longer matches, before the pointer
// is used to read a position.
void HideTask_UpdatePosition(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FldeffHideWork *)work;
  if (!FldAct_CheckIdentity(w->actor, w->identity)) {
    FieldEffects_DeleteObject(o);
    return;
  }
  VEC_Vec pos;
  CopyActorWPos(w->actor, &pos);
  // The actor's own height is the fallback: it is replaced only when the map lookup succeeds.
  FX_fx32 height = pos.y;
  if (GetHeightFromMap(w->actor, &pos, &height)) pos.y = height;
  FieldEffects_SetObjectPos(o, &pos);
}

// Covers of one type take turns with one object, so each draw first puts back its own frame, then
// moves and draws the object. If cover A is at frame 3 and cover B at frame 0, leaving out the
// first step would show B in A's pose.
void HideTask_Draw(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FldeffHideWork *)work;
  FieldG3DObjSystem_SetAnmFrame(w->g3d, w->object, 0, w->frame);
  // The animation advances here and not in the update, because the shared object holds this
  // cover's frame just for the length of this call. The new frame has to be read back before
  // another cover overwrites it.
  if (w->endRequested && !w->finished) {
    if (!FieldG3DObjSystem_StepObjAnm(w->g3d, w->object, FX_ONE)) w->finished = 1;
    w->frame = FieldG3DObjSystem_GetAnmFrame(w->g3d, w->object, 0);
  }
  VEC_Vec pos;
  FieldEffects_GetObjectPos(o, &pos);
  FieldG3DObjSystem_SetObjPosition(w->g3d, w->object, &pos);
  FieldG3DObjSystem_DrawObj(w->g3d, w->object);
}

// Clears the actor's link to this cover. The identity check keeps a different actor that now
// occupies the slot from losing its own link.
void HideTask_Exit(FieldTerrainEffectTCB *, void *work) {
  auto *w = (FldeffHideWork *)work;
  if (FldAct_CheckIdentity(w->actor, w->identity)) FieldActorMove_SetHideEffect(w->actor, nullptr);
}

// ---------------------------------------------------------------- bubbles

struct BubbleParam {
  FldeffBubbleBlock *block;
  FldActor *actor;
};

// Gives a vector of length one in the ground plane. An actor on a rail takes its direction from
// the rail's offset for that facing, with the height dropped; others use the grid direction.
// Normalizing makes the reach in FldeffBubble_SpawnBubble independent of which source was used.
VEC_Vec FldeffBubble_GetFacingVector(FldActor *actor) {
  const s32 d = GetActorFaceDir(actor);
  VEC_Vec v;
  if (CheckActorFlag(actor, ACTOR_FLAG_RAIL)) {
    VEC_Fx16 r;
    RailActor_GetDrawOffsetByDir(actor, (u32)d, &r);
    v = {r.x, 0, r.z};
  } else {
    v = {GetDirectionVectorCompX(d) * FX_ONE, 0, GetDirectionVectorCompZ(d) * FX_ONE};
  }
  VEC_Normalize(&v, &v);
  return v;
}

void FldeffBubble_SpawnBubble(FldeffBubbleWork *w) {
  FldeffBubbleRecord *r = nullptr;
  // The test on r keeps the first free record; later free ones are passed over.
  for (FldeffBubbleRecord &b : w->records)
    if (!b.active && !r) r = &b;
  if (!r) return;  // six alive: this one is dropped
  const VEC_Vec v = FldeffBubble_GetFacingVector(w->actor);
  // The bubble appears 14 units ahead when the actor faces up and 4 units ahead otherwise. With
  // v.x at 4096 and a reach of 4 * 4096 = 16384, FX_Mul gives 16384, which is four units along x.
  // The height is raised by 7 units in each case.
  const FX_fx32 reach = (GetActorFaceDir(w->actor) == DIR_UP ? 14 : 4) * FX_ONE;
  CopyActorWPos(w->actor, &r->pos);
  r->pos.x += FX_Mul(v.x, reach);
  r->pos.y += 7 * FX_ONE;
  r->pos.z += FX_Mul(v.z, reach);
  r->active = 1;
  r->frame = 0;
}

// Bubbles have two independent triggers, a timer and a count of changes between moving and
// standing. Both can fire in one update, and each then takes its own record.
void FldeffBubble_Update(FieldTerrainEffectTCB *, void *work) {
  auto *w = (FldeffBubbleWork *)work;
  if (++w->spawnTimer >= BUBBLE_SPAWN_FRAMES) {
    FldeffBubble_SpawnBubble(w);
    w->spawnTimer = 0;
  }
  const u8 state = IsAllActorAcmdFinished(w->actor) ? 1 : 0;
  // Starting and finishing a command count as separate changes. From a counter of 0 the fifth
  // change makes it 5, which exceeds BUBBLE_CHANGES, so a bubble appears and the count starts
  // over.
  if (state != w->lastState) {
    if (++w->changeCounter > BUBBLE_CHANGES) {
      FldeffBubble_SpawnBubble(w);
      w->changeCounter = 0;
    }
    w->lastState = state;
  }
  // Without a shared actor the length stays 0, so a new bubble is cleared in the update that
  // spawned it.
  FX_fx32 frames = 0;
  if (w->block->actor) QJL_G3DActorGetAnmFrameCount(w->block->actor, 0, &frames);
  for (FldeffBubbleRecord &b : w->records) {
    if (!b.active) continue;
    b.frame += FX_ONE;
    // Clearing the whole record also drops its active flag, which frees it for the next spawn. A
    // bubble spawned in this update has already moved to frame 1 here; with a length of 30 frames
    // it is cleared when it reaches 31.
    if (b.frame > frames) b = FldeffBubbleRecord{};
  }
}

void FldeffBubble_Init(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FldeffBubbleWork *)work;
  const auto *p = (const BubbleParam *)FieldEffects_GetObjectParam(o);
  w->block = p->block;
  w->actor = p->actor;
  w->lastState = IsAllActorAcmdFinished(w->actor) ? 1 : 0;
  // Both counters start at their limits so that bubbles come early. The first update raises the
  // timer to 121 and spawns one, and the first change of state raises this counter to 6 and spawns
  // another; after that the normal spacing of 120 updates and five changes applies.
  w->changeCounter = 5;
  w->spawnTimer = BUBBLE_SPAWN_FRAMES;
}

// One actor serves all the records: it is set to a bubble's frame, drawn at that bubble's
// position, then reused for the next. Both animations are set to the same frame, so they stay in
// step.
void FldeffBubble_Draw(FieldTerrainEffectTCB *, void *work) {
  auto *w = (FldeffBubbleWork *)work;
  QJL_G3DActor *actor = w->block->actor;
  if (!actor) return;
  for (const FldeffBubbleRecord &b : w->records) {
    if (!b.active) continue;
    for (u16 i = 0; i < BUBBLE_ANIMS; i++) QJL_G3DActorSetAnmFrame(actor, i, &b.frame);
    DrawWith(actor, BUBBLE_DRAW_STATUS, b.pos, false);
  }
}

// A bubble stream's work owns nothing that needs freeing, since the model, animations and actor
// belong to the block.
void NoOp(FieldTerrainEffectTCB *, void *) {}

}  // namespace

// The callbacks are listed as Init, Exit, Update, Draw, with Exit ahead of Update. Init and Exit,
// like Update and Draw, have the same signature, so a swapped pair would still compile.
QZ_MACHDATA FieldEffectObjHeader BTRAIN_TASK_VTABLE = {0, FldeffBtrain_Init, FldeffBtrain_Exit, FldeffBtrain_Update,
                                                       FldeffBtrain_Draw};
QZ_ASSET(QZ_GAME_CODE, "fldeff_btrain_BTRAIN_TASK_VTABLE", BTRAIN_TASK_VTABLE, "u32,ptr*4")
QZ_MACHDATA FieldEffectObjHeader HIDE_TASK_VTABLE = {0, HideTask_Init, HideTask_Exit, HideTask_UpdatePosition,
                                                     HideTask_Draw};
QZ_ASSET(QZ_GAME_CODE, "fldeff_btrain_HIDE_TASK_VTABLE", HIDE_TASK_VTABLE, "u32,ptr*4")
QZ_MACHDATA FieldEffectObjHeader BUBBLE_TASK_VTABLE = {0, FldeffBubble_Init, NoOp, FldeffBubble_Update,
                                                       FldeffBubble_Draw};
QZ_ASSET(QZ_GAME_CODE, "fldeff_btrain_BUBBLE_TASK_VTABLE", BUBBLE_TASK_VTABLE, "u32,ptr*4")

// ---------------------------------------------------------------- the kinds' resources

void *FieldEffect_BTrain_Create(FieldEffects *m, HeapID heap) {
  auto *b = Allocate<FldeffBtrainBlock>(heap, __LINE__);
  b->manager = m;
  return b;
}

// Models are freed before the resources they were created from. The trains must be gone by then,
// because their actors still refer to these models. The animation resources had no textures
// uploaded, so they skip FreeResource.
void FieldEffect_BTrain_Free(FieldEffects *, void *block) {
  auto *b = (FldeffBtrainBlock *)block;
  if (!b) return;
  for (u32 i = 0; i < BTRAIN_MODELS; i++) {
    if (b->mdls[i]) QJL_G3DMdlFree(b->mdls[i]);
    FreeResource(b->models[i]);
  }
  for (QJL_G3DRes *a : b->anims)
    if (a) QJL_G3DResFree(a);
  QJL_HeapFree(b);
}

// Builds one resource group and one object for each cover type.
void *Hide_CreateResources(FieldEffects *m, HeapID heap) {
  auto *b = Allocate<FldeffHideBlock>(heap, __LINE__);
  b->manager = m;
  FieldG3DObjSystem *g3d = FieldEffects_GetG3DObjSystem(m);
  for (u32 t = 0; t < HIDE_TYPES; t++) {
    // Marks the type as absent before the system is checked. HideTask_Init and
    // Hide_DeleteResources both test for this value, so a block made without a 3D object system
    // needs no special handling.
    b->groups[t] = b->objects[t] = G3D_OBJ_NO_GROUP;
    if (!g3d) continue;
    FieldG3DObjResRequest r;
    FieldG3DObjResRequest_Clear(&r);
    FieldG3DObjResRequest_SetModel(&r, FieldEffects_GetArc(m), HIDE_MEMBERS[t][0]);
    FieldG3DObjResRequest_SetAnmArc(&r, FieldEffects_GetArc(m));
    FieldG3DObjResRequest_AddAnm(&r, HIDE_MEMBERS[t][1]);
    b->groups[t] = FieldG3DObjSystem_AddResGroup(g3d, &r, TRUE);
    const VEC_Vec origin = {0, 0, 0};
    b->objects[t] = FieldG3DObjSystem_AddObj(g3d, b->groups[t], 0, &origin);
    // HideTask_Draw positions and draws the object itself, possibly several times a frame for
    // different covers, so it is set to manual drawing.
    FieldG3DObjSystem_SetObjectManualDraw(g3d, b->objects[t], TRUE);
  }
  return b;
}

void Hide_DeleteResources(FieldEffects *m, void *block) {
  auto *b = (FldeffHideBlock *)block;
  if (!b) return;
  // Objects go before the groups that supply their model and animation.
  if (FieldG3DObjSystem *g3d = FieldEffects_GetG3DObjSystem(m)) {
    for (u16 obj : b->objects)
      if (obj != G3D_OBJ_NO_GROUP) FieldG3DObjSystem_FreeObj(g3d, obj);
    for (u16 group : b->groups)
      if (group != G3D_OBJ_NO_GROUP) FieldG3DObjSystem_FreeResGroup(g3d, group);
  }
  QJL_HeapFree(b);
}

void *FldeffBubble_CreateRes(FieldEffects *m, HeapID heap) {
  auto *b = Allocate<FldeffBubbleBlock>(heap, __LINE__);
  b->manager = m;
  for (u32 i = 0; i < BUBBLE_RESOURCES; i++) {
    b->resources[i] = Read(m, BUBBLE_MEMBERS[i]);
    // Some of these resources may be animations without textures, so the upload depends on texture
    // data being present.
    if (b->resources[i] && QJL_G3DResGetTexData(b->resources[i])) QJL_G3DResUploadTexData(b->resources[i]);
  }
  // The table holds indexes into the resources, so they are range-checked before use. Resource 0
  // supplies the model. If anything is missing the actor stays null and FldeffBubble_Draw shows
  // nothing.
  const u8 a0 = BUBBLE_ANIM_RESOURCES[0], a1 = BUBBLE_ANIM_RESOURCES[1];
  if (b->resources[0] && a0 < BUBBLE_RESOURCES && a1 < BUBBLE_RESOURCES && b->resources[a0] && b->resources[a1]) {
    b->mdl = QJL_G3DMdlCreate(b->resources[0], 0, nullptr);
    b->anims[0] = QJL_G3DAnmCreate(b->mdl, b->resources[a0], 0);
    b->anims[1] = QJL_G3DAnmCreate(b->mdl, b->resources[a1], 0);
    b->actor = QJL_G3DActorCreate(b->mdl, b->anims, BUBBLE_ANIMS);
    for (u16 i = 0; i < BUBBLE_ANIMS; i++) QJL_G3DActorBindAnm(b->actor, i);
  }
  return b;
}

void FldeffBubble_DeleteRes(FieldEffects *, void *block) {
  auto *b = (FldeffBubbleBlock *)block;
  if (!b) return;
  // The actor is created last, so when it exists the animations and the model do too. They are
  // released before the resources they came from.
  if (b->actor) {
    QJL_G3DActorFree(b->actor);
    for (QJL_G3DAnm *a : b->anims) QJL_G3DAnmFree(a);
    QJL_G3DMdlFree(b->mdl);
  }
  for (QJL_G3DRes *r : b->resources) FreeResource(r);
  QJL_HeapFree(b);
}

// ---------------------------------------------------------------- starts

FieldTerrainEffectTCB *FldeffBtrain_Start(FieldEffects *m, u32 index, const VEC_Vec *pos) {
  auto *block = (FldeffBtrainBlock *)FieldEffects_GetHandleData(m, FLDEFF_BTRAIN);
  if (!block || index >= BTRAIN_MODELS) return nullptr;
  FldeffBtrain_LoadResources(block, index);
  const TrainParam p = {block, index};
  return FieldEffects_TCBCreate(m, &BTRAIN_TASK_VTABLE, pos, 0, &p, 0);
}

// Rewinds all the animations and binds just the chosen one, so a single animation drives the train
// at a time. Choosing the current one again restarts it. An index out of range leaves the train as
// it was.
void FldeffBtrain_SetAnime(FieldTerrainEffectTCB *o, u32 anim) {
  auto *w = (FldeffBtrainWork *)FieldEffects_GetObjectWork(o);
  if (!w || !w->actor || anim >= BTRAIN_ANIMS) return;
  for (u16 i = 0; i < BTRAIN_ANIMS; i++) {
    QJL_G3DActorResetAnmFrame(w->actor, i);
    if (i == anim) QJL_G3DActorBindAnm(w->actor, i);
    else QJL_G3DActorUnbindAnm(w->actor, i);
  }
  w->anim = (u8)anim;
  w->finished = 0;
}

// Affects drawing alone: a hidden train keeps stepping its animation and can finish while out of
// sight.
void FldeffBtrain_SetHidden(FieldTerrainEffectTCB *o, BOOL hidden) {
  if (auto *w = (FldeffBtrainWork *)FieldEffects_GetObjectWork(o)) w->hidden = hidden ? 1 : 0;
}

FieldTerrainEffectTCB *HideTask_Start(FieldEffects *m, FldActor *actor, u32 type) {
  auto *block = (FldeffHideBlock *)FieldEffects_GetHandleData(m, FLDEFF_HIDE);
  if (!block || type >= HIDE_TYPES) return nullptr;
  const HideParam p = {block, FieldEffects_GetG3DObjSystem(m), actor, type};
  return FieldEffects_TCBCreate(m, &HIDE_TASK_VTABLE, nullptr, 0, &p, 0);
}

// Until this is called the cover holds its saved frame. The animation then advances with each
// draw, and HideTask_IsFinished reports when it has run out. The sound plays on each call, so call
// it once for a cover.
void HideTask_RequestEnd(FieldTerrainEffectTCB *o) {
  auto *w = (FldeffHideWork *)FieldEffects_GetObjectWork(o);
  if (!w) return;
  w->endRequested = 1;
  QJL_SndSEPlay(HIDE_END_SOUNDS[w->type]);
}

// An object without work counts as finished, so a caller that waits on it is not held up.
BOOL HideTask_IsFinished(FieldTerrainEffectTCB *o) {
  auto *w = (FldeffHideWork *)FieldEffects_GetObjectWork(o);
  return w ? w->finished : TRUE;
}

FieldTerrainEffectTCB *FldeffBubble_Start(FldActor *actor, FieldEffects *m) {
  auto *block = (FldeffBubbleBlock *)FieldEffects_GetHandleData(m, FLDEFF_BUBBLE);
  if (!block) return nullptr;
  const BubbleParam p = {block, actor};
  VEC_Vec pos;
  CopyActorWPos(actor, &pos);
  return FieldEffects_TCBCreate(m, &BUBBLE_TASK_VTABLE, &pos, 0, &p, 0);
}

}  // namespace QZ_NS
