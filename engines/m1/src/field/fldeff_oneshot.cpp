// The model effects. Dust and the splash at the feet are objects of the
// field's 3D object system; rock smash and the fishing line draw 3D actors
// of their own over the kind's resources. Dust and rock smash end after
// one play of their animations, a splash when its actor stops splashing,
// the fishing line when its starter ends it.
#include "m1/fldeff_oneshot.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "host/asset.h"
#include "m1/field_g3d_obj.h"
#include "m1/main.h"

namespace QZ_NS {

QZ_MACHDATA char fldeff_oneshot_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "fldeff_oneshot_sFileName", fldeff_oneshot_sFileName, "u8")
QZ_MACHDATA u16 ROCK_SMASH_ANIM_MEMBERS[ROCK_SMASH_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "fldeff_oneshot_ROCK_SMASH_ANIM_MEMBERS", ROCK_SMASH_ANIM_MEMBERS, "u16")
QZ_MACHDATA u16 ELECTRIC_MODEL_MEMBERS[ELECTRIC_MODELS];
QZ_ASSET(QZ_GAME_CODE, "fldeff_oneshot_ELECTRIC_MODEL_MEMBERS", ELECTRIC_MODEL_MEMBERS, "u16")
QZ_MACHDATA u16 ELECTRIC_ANIM_MEMBERS[ELECTRIC_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "fldeff_oneshot_ELECTRIC_ANIM_MEMBERS", ELECTRIC_ANIM_MEMBERS, "u16")
QZ_MACHDATA u16 CUT_ANIM_MEMBERS[CUT_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "fldeff_oneshot_CUT_ANIM_MEMBERS", CUT_ANIM_MEMBERS, "u16")
QZ_MACHDATA u8 FISHING_ANIM_MEMBER;
QZ_ASSET(QZ_GAME_CODE, "fldeff_oneshot_FISHING_ANIM_MEMBER", FISHING_ANIM_MEMBER, "u8")
QZ_MACHDATA s8 FISHING_OFFSETS[2][4];
QZ_ASSET(QZ_GAME_CODE, "fldeff_oneshot_FISHING_OFFSETS", FISHING_OFFSETS, "s8")

namespace {

// Both are 1.0 with 12 fraction bits. FX_ONE is unsigned here, hence the casts to FX_fx32 where
// signed values are built from it.
enum : u32 { FX_ONE = 4096, ACTOR_ANIM_STEP = 4096 };

// Gives raw memory of the block's size and runs no constructor, so T has to be a plain struct. The
// kinds' create functions set the fields they know and count on the remaining pointers and flags
// being zero.
template <typename T>
T *Allocate(HeapID heap, u16 line) {
  return (T *)QJL_HeapAllocate(heap, sizeof(T), TRUE, fldeff_oneshot_sFileName, line);
}

// A member of the effect archive, or null with a line.
QJL_G3DRes *Read(FieldEffects *m, u32 member) {
  QJL_ArcTool *arc = FieldEffects_GetArc(m);
  // The order of the tests matters: the archive is checked before it is asked for its size, and
  // the index before the member's bytes are looked up.
  QJL_G3DRes *res = arc && member < QJL_ArcToolGetDataMax(arc) && QJL_ArcToolGetMemberBytes(arc, member)
                        ? QJL_G3DSysReadArcToolResource(arc, member)
                        : nullptr;
  // A failed read is reported but not fatal. The null goes into the block, and whatever builds or
  // draws from it has to test for it.
  if (!res)
    std::fprintf(stderr, "qzport: field effect member %u of archive %u cannot be read\n", member,
                 (unsigned)FIELD_EFFECT_ARCHIVE);
  return res;
}

// A member whose textures go up at once.
QJL_G3DRes *ReadUploaded(FieldEffects *m, u32 member) {
  QJL_G3DRes *res = Read(m, member);
  if (res) QJL_G3DResUploadTexData(res);
  return res;
}

// One model with one bound animation, shared by all objects of a kind.
void MakeSharedActor(QJL_G3DRes *model, QJL_G3DRes *animRes, QJL_G3DMdl **mdl, QJL_G3DAnm **anim,
                     QJL_G3DActor **actor) {
  // All three outputs are made or none is touched, so they must be null beforehand. That lets the
  // actor alone stand for the whole set in FreeSharedActor and in the draw.
  if (!model || !animRes) return;
  *mdl = QJL_G3DMdlCreate(model, 0, nullptr);
  *anim = QJL_G3DAnmCreate(*mdl, animRes, 0);
  *actor = QJL_G3DActorCreate(*mdl, anim, 1);
  // The animation is bound to the actor under index 0, the index the fishing line's update steps.
  QJL_G3DActorBindAnm(*actor, 0);
}

// Has to run before the resources are freed, since the model and the animation were created from
// them.
void FreeSharedActor(QJL_G3DActor *actor, QJL_G3DAnm *anim, QJL_G3DMdl *mdl) {
  if (!actor) return;
  QJL_G3DActorFree(actor);
  QJL_G3DAnmFree(anim);
  QJL_G3DMdlFree(mdl);
}

void FreeRes(QJL_G3DRes *res) {
  if (res) QJL_G3DResFree(res);
}

// For resources whose textures were set up for upload. The texture data is released through the
// resource, so that call comes first.
void FreeModelRes(QJL_G3DRes *res) {
  if (!res) return;
  QJL_G3DResFreeTexData(res);
  QJL_G3DResFree(res);
}

// The kind's resource group in the field's 3D object system: a model and
// one animation of the effect archive.
u16 AddGroup(FieldEffects *m, u32 model, u32 anim) {
  // Without a 3D object system the kind gets the no-group marker instead of a group. Starts still
  // work then, but their objects delete themselves in init.
  FieldG3DObjSystem *g3d = FieldEffects_GetG3DObjSystem(m);
  if (!g3d) return G3D_OBJ_NO_GROUP;
  FieldG3DObjResRequest r;
  FieldG3DObjResRequest_Clear(&r);
  FieldG3DObjResRequest_SetModel(&r, FieldEffects_GetArc(m), model);
  FieldG3DObjResRequest_SetAnmArc(&r, FieldEffects_GetArc(m));
  FieldG3DObjResRequest_AddAnm(&r, anim);
  return FieldG3DObjSystem_AddResGroup(g3d, &r, TRUE);
}

// Takes the marker as well as a real group, so the delete functions need no test of their own.
void FreeGroup(FieldEffects *m, u16 group) {
  if (FieldG3DObjSystem *g3d = FieldEffects_GetG3DObjSystem(m))
    if (group != G3D_OBJ_NO_GROUP) FieldG3DObjSystem_FreeResGroup(g3d, group);
}

// Draws at normal size without rotation. A null actor is skipped, which covers a kind whose
// resources were not all readable.
void DrawActorAt(QJL_G3DActor *actor, const VEC_Vec &pos) {
  if (!actor) return;
  QJL_G3DObjStatus status;
  status.trans = pos;
  status.scale = {(FX_fx32)FX_ONE, (FX_fx32)FX_ONE, (FX_fx32)FX_ONE};
  MTX_Identity33(&status.rotate);
  QJL_G3DSysDrawObjBBoxCull(actor, &status);
}

// The shifts are fx32 along the world's y and z axes, whatever way the actor faces.
VEC_Vec ActorPosMoved(FldActor *actor, FX_fx32 dy, FX_fx32 dz) {
  VEC_Vec pos;
  CopyActorWPos(actor, &pos);
  pos.y += dy;
  pos.z += dz;
  return pos;
}

// Fills the header slots of kinds that have nothing to do there.
void NoOp(FieldTerrainEffectTCB *, void *) {}

// ---------------------------------------------------------------- dust

struct PosParam {
  void *block;
  VEC_Vec pos;
};
// The start's block; the object placed at the start's position.
void *TakePosParam(FieldTerrainEffectTCB *o) {
  // Dust, rock smash and the fishing line share this param. The block travels as void *, so each
  // init must cast it back to the type its own start looked up.
  const auto *p = (const PosParam *)FieldEffects_GetObjectParam(o);
  FieldEffects_SetObjectPos(o, &p->pos);
  return p->block;
}

// Each dust effect owns one object in the 3D object system; the group behind it belongs to the
// block and is shared.
struct DustWork {
  FldeffDustBlock *block;
  u16 object;
};
static_assert(sizeof(DustWork) <= FIELD_EFFECT_WORK_SIZE);

// The position is taken once, here, so the dust stays where it was raised while the actor walks
// on.
void FldeffDust_Init(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (DustWork *)work;
  w->block = (FldeffDustBlock *)TakePosParam(o);
  VEC_Vec pos;
  FieldEffects_GetObjectPos(o, &pos);
  FieldG3DObjSystem *g3d = FieldEffects_GetG3DObjSystem(w->block->manager);
  w->object = g3d && w->block->group != G3D_OBJ_NO_GROUP ? FieldG3DObjSystem_AddObj(g3d, w->block->group, 0, &pos)
                                                         : (u16)G3D_OBJ_NO_GROUP;
  // The marker stays in w->object, and that is how the exit knows there is no object to free.
  if (w->object == G3D_OBJ_NO_GROUP) FieldEffects_DeleteObject(o);
}

void FldeffDust_Update(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (DustWork *)work;
  // A step that returns zero means the one play is over, and the effect ends with it.
  if (!FieldG3DObjSystem_StepObjAnm(FieldEffects_GetG3DObjSystem(w->block->manager), w->object, ACTOR_ANIM_STEP))
    FieldEffects_DeleteObject(o);
}

void FldeffDust_Exit(FieldTerrainEffectTCB *, void *work) {
  auto *w = (DustWork *)work;
  if (w->object != G3D_OBJ_NO_GROUP) FieldG3DObjSystem_FreeObj(FieldEffects_GetG3DObjSystem(w->block->manager), w->object);
}

// ---------------------------------------------------------------- rock smash

struct RockSmashWork {
  // The model, animations and actor are made per effect, so two rocks broken shortly after each
  // other play independently. Just the resources are shared through the block.
  FldeffRockSmashBlock *block;
  QJL_G3DMdl *mdl;
  QJL_G3DAnm *anims[ROCK_SMASH_ANIMS];
  QJL_G3DActor *actor;
};
static_assert(sizeof(RockSmashWork) <= FIELD_EFFECT_WORK_SIZE);

void FldeffRockSmash_Init(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (RockSmashWork *)work;
  w->block = (FldeffRockSmashBlock *)TakePosParam(o);
  const FldeffRockSmashBlock *b = w->block;
  // The model and every animation must be there before anything is created. Stopping early leaves
  // the actor null, which the exit relies on.
  bool whole = b->model != nullptr;
  for (QJL_G3DRes *anim : b->anims) whole = whole && anim;
  if (!whole) {
    FieldEffects_DeleteObject(o);
    return;
  }
  w->mdl = QJL_G3DMdlCreate(b->model, 0, nullptr);
  for (u32 i = 0; i < ROCK_SMASH_ANIMS; i++) w->anims[i] = QJL_G3DAnmCreate(w->mdl, b->anims[i], 0);
  w->actor = QJL_G3DActorCreate(w->mdl, w->anims, ROCK_SMASH_ANIMS);
  // Each animation gets its own index on the actor, the same index the update steps it by.
  for (u16 i = 0; i < ROCK_SMASH_ANIMS; i++) QJL_G3DActorBindAnm(w->actor, i);
}

void FldeffRockSmash_Update(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (RockSmashWork *)work;
  bool running = false;
  // The |= steps every animation each frame; a short-circuiting || would leave the later ones
  // standing while an earlier one still runs. The effect lasts as long as its longest animation.
  for (u16 i = 0; i < ROCK_SMASH_ANIMS; i++) running |= QJL_G3DActorStepAnmFrame(w->actor, i, ACTOR_ANIM_STEP) != 0;
  if (!running) FieldEffects_DeleteObject(o);
}

void FldeffRockSmash_Draw(FieldTerrainEffectTCB *o, void *work) {
  VEC_Vec pos;
  FieldEffects_GetObjectPos(o, &pos);
  DrawActorAt(((RockSmashWork *)work)->actor, pos);
}

void FldeffRockSmash_Exit(FieldTerrainEffectTCB *, void *work) {
  auto *w = (RockSmashWork *)work;
  // No actor means init gave up before creating anything, so there is nothing to release.
  if (!w->actor) return;
  for (QJL_G3DAnm *anim : w->anims) QJL_G3DAnmFree(anim);
  QJL_G3DActorFree(w->actor);
  QJL_G3DMdlFree(w->mdl);
}

// ---------------------------------------------------------------- fishing

struct FishingWork {
  // The speed is not set by init and has to start at zero in the work, which is the normal pace.
  FldeffFishingBlock *block;
  u16 speed;
};
static_assert(sizeof(FishingWork) <= FIELD_EFFECT_WORK_SIZE);

// Nothing is created per effect: the actor lives in the block, so the exit slot can be empty.
void FldeffFishing_Init(FieldTerrainEffectTCB *o, void *work) {
  ((FishingWork *)work)->block = (FldeffFishingBlock *)TakePosParam(o);
}

void FldeffFishing_Update(FieldTerrainEffectTCB *, void *work) {
  auto *w = (FishingWork *)work;
  // The step is 2 * speed + 1 frames: speed 0 plays at 1 frame per update, speed 1 at 3, speed 2
  // at 5. The animation loops, so it never ends the effect.
  if (w->block->actor)
    QJL_G3DActorStepAnmFrameLoop(w->block->actor, 0, (FX_fx32)((2 * w->speed + 1) * ACTOR_ANIM_STEP));
}

void FldeffFishing_Draw(FieldTerrainEffectTCB *o, void *work) {
  VEC_Vec pos;
  FieldEffects_GetObjectPos(o, &pos);
  DrawActorAt(((FishingWork *)work)->block->actor, pos);
}

// ---------------------------------------------------------------- splash at the feet

struct SplashParam {
  FldeffSplashBlock *block;
  FldActor *actor;
};
// The actor is kept with its identity, as the splash follows it for as long as it stays splashed.
// The object number is a copy of the block's and is not owned here.
struct SplashWork {
  FldeffSplashBlock *block;
  FldActor *actor;
  u16 identity[4];
  u16 object;
};
static_assert(sizeof(SplashWork) <= FIELD_EFFECT_WORK_SIZE);

void FldeffSplash_UpdateModelObj(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (SplashWork *)work;
  // The identity is tested first, so the splash state is not asked of a pointer that no longer
  // means the same actor.
  if (!FldAct_CheckIdentity(w->actor, w->identity) || !FldAct_IsSplashed(w->actor)) {
    FieldEffects_DeleteObject(o);
    return;
  }
  // Every splash shares the one object: its animation steps once a frame.
  FieldG3DObjSystem *g3d = FieldEffects_GetG3DObjSystem(w->block->manager);
  // The first splash updated steps the animation and sets the flag; the others find it set and
  // leave the animation alone. Without it, three splashes would play at three times the speed.
  if (!FieldG3DObjSystem_GetObjectRedrawFlag(g3d, w->object)) {
    FieldG3DObjSystem_StepObjAnmLoop(g3d, w->object, ACTOR_ANIM_STEP);
    FieldG3DObjSystem_SetObjectRedrawFlag(g3d, w->object, TRUE);
  }
  // The splash sits 8 units along z from the actor and is placed anew each update, so it moves
  // with him.
  const VEC_Vec pos = ActorPosMoved(w->actor, 0, 8 * FX_ONE);
  FieldEffects_SetObjectPos(o, &pos);
}

void FldeffSplash_InitModelObj(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (SplashWork *)work;
  const auto *p = (const SplashParam *)FieldEffects_GetObjectParam(o);
  w->block = p->block;
  w->actor = p->actor;
  FldAct_GetIdentity(w->actor, w->identity);
  const VEC_Vec pos = ActorPosMoved(w->actor, 0, 8 * FX_ONE);
  FieldEffects_SetObjectPos(o, &pos);
  w->object = w->block->object;
  // The kind has no object when its group or the object system is missing, and then there is
  // nothing to draw.
  if (w->object == G3D_OBJ_NO_GROUP) FieldEffects_DeleteObject(o);
}

// One object stands in for all splashes: each moves it to its own place and draws it right away.
// Setting the positions in the update instead would draw them all at the last one.
void FldeffSplash_DrawModelObj(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (SplashWork *)work;
  FieldG3DObjSystem *g3d = FieldEffects_GetG3DObjSystem(w->block->manager);
  VEC_Vec pos;
  FieldEffects_GetObjectPos(o, &pos);
  FieldG3DObjSystem_SetObjPosition(g3d, w->object, &pos);
  FieldG3DObjSystem_DrawObj(g3d, w->object);
}

}  // namespace

// The draw slot is empty because the dust's object is not set to manual draw; the 3D object system
// draws it.
QZ_MACHDATA FieldEffectObjHeader DUST_TASK_VTABLE = {0, FldeffDust_Init, FldeffDust_Exit, FldeffDust_Update, NoOp};
QZ_ASSET(QZ_GAME_CODE, "fldeff_oneshot_DUST_TASK_VTABLE", DUST_TASK_VTABLE, "u32,ptr*4")
QZ_MACHDATA FieldEffectObjHeader ROCK_SMASH_TASK_VTABLE = {0, FldeffRockSmash_Init, FldeffRockSmash_Exit,
                                                           FldeffRockSmash_Update, FldeffRockSmash_Draw};
QZ_ASSET(QZ_GAME_CODE, "fldeff_oneshot_ROCK_SMASH_TASK_VTABLE", ROCK_SMASH_TASK_VTABLE, "u32,ptr*4")
QZ_MACHDATA FieldEffectObjHeader FISHING_TASK_VTABLE = {0, FldeffFishing_Init, NoOp, FldeffFishing_Update,
                                                        FldeffFishing_Draw};
QZ_ASSET(QZ_GAME_CODE, "fldeff_oneshot_FISHING_TASK_VTABLE", FISHING_TASK_VTABLE, "u32,ptr*4")
QZ_MACHDATA FieldEffectObjHeader SPLASH_TASK_VTABLE = {0, FldeffSplash_InitModelObj, NoOp, FldeffSplash_UpdateModelObj,
                                                       FldeffSplash_DrawModelObj};
// The exit slot must stay empty of a free: the object belongs to the block, and other splashes may
// still be using it.
QZ_ASSET(QZ_GAME_CODE, "fldeff_oneshot_SPLASH_TASK_VTABLE", SPLASH_TASK_VTABLE, "u32,ptr*4")

// ---------------------------------------------------------------- the kinds' resources

void *playSmokeEffect(FieldEffects *m, HeapID heap) {
  // The block is returned even if the group could not be made; the dust's init meets the marker
  // and ends the effect.
  auto *b = Allocate<FldeffDustBlock>(heap, __LINE__);
  b->manager = m;
  b->group = AddGroup(m, DUST_MODEL_MEMBER, DUST_ANIM_MEMBER);
  return b;
}

// The dust's objects were made from this group, so they have to be gone before the group is.
void freeSmokeEffect(FieldEffects *m, void *block) {
  auto *b = (FldeffDustBlock *)block;
  if (!b) return;
  FreeGroup(m, b->group);
  QJL_HeapFree(b);
}

void *FldeffReflect_Create(FieldEffects *, HeapID) { return nullptr; }
void FldeffReflect_Delete(FieldEffects *, void *) {}

void FldeffRockSmash_UploadTexturesTask(QJL_TCB *, void *block) {
  auto *b = (FldeffRockSmashBlock *)block;
  // The task stays registered after its work is done and returns here on later V-blanks. The flag
  // keeps the textures from being sent again.
  if (b->uploaded || !b->model) return;
  QJL_G3DResUploadTexDataCore(b->model);
  b->uploaded = 1;
}

void *FldeffRockSmash_Create(FieldEffects *m, HeapID heap) {
  auto *b = Allocate<FldeffRockSmashBlock>(heap, __LINE__);
  b->manager = m;
  b->model = Read(m, ROCK_SMASH_MODEL_MEMBER);
  // The textures go up at the next V-blank.
  if (b->model) QJL_G3DResSetupTexData(b->model);
  // The upload waits for the V-blank, but the model resource is ready at once, so an effect can
  // start before its textures are up.
  b->vblankTask = QJL_VBlankTCBAdd(FldeffRockSmash_UploadTexturesTask, b, 0);
  for (u32 i = 0; i < ROCK_SMASH_ANIMS; i++) b->anims[i] = Read(m, ROCK_SMASH_ANIM_MEMBERS[i]);
  return b;
}

void FldeffRockSmash_Delete(FieldEffects *, void *block) {
  auto *b = (FldeffRockSmashBlock *)block;
  if (!b) return;
  for (QJL_G3DRes *anim : b->anims) FreeRes(anim);
  FreeModelRes(b->model);
  // The task holds the block as its argument, so it must be removed before the block's memory goes
  // back to the heap.
  if (b->vblankTask) QJL_TCBRemove(b->vblankTask);
  QJL_HeapFree(b);
}

// Fills the block that D06Electric_Delete takes apart; the two must agree on its type despite
// their names.
void *StoneTask_Create(FieldEffects *m, HeapID heap) {
  auto *b = Allocate<FldeffElectricBlock>(heap, __LINE__);
  b->manager = m;
  for (u32 i = 0; i < ELECTRIC_MODELS; i++) b->models[i] = ReadUploaded(m, ELECTRIC_MODEL_MEMBERS[i]);
  for (u32 i = 0; i < ELECTRIC_ANIMS; i++) b->anims[i] = Read(m, ELECTRIC_ANIM_MEMBERS[i]);
  // The first model and the first animation alone become an actor. The others stay in the block as
  // resources.
  MakeSharedActor(b->models[0], b->anims[0], &b->mdl, &b->anim, &b->actor);
  return b;
}

void D06Electric_Delete(FieldEffects *, void *block) {
  auto *b = (FldeffElectricBlock *)block;
  if (!b) return;
  // The actor goes first, as it was built over the first model and animation resource freed below.
  FreeSharedActor(b->actor, b->anim, b->mdl);
  for (QJL_G3DRes *anim : b->anims) FreeRes(anim);
  for (QJL_G3DRes *model : b->models) FreeModelRes(model);
  QJL_HeapFree(b);
}

// Loads resources and builds nothing from them: the model has its textures uploaded, the
// animations need no upload.
void *FldeffCut_Create(FieldEffects *m, HeapID heap) {
  auto *b = Allocate<FldeffCutBlock>(heap, __LINE__);
  b->manager = m;
  b->model = ReadUploaded(m, CUT_MODEL_MEMBER);
  for (u32 i = 0; i < CUT_ANIMS; i++) b->anims[i] = Read(m, CUT_ANIM_MEMBERS[i]);
  return b;
}

// With no actor to take down, the resources can go in either order; null entries from failed reads
// are skipped by the helpers.
void FldeffCut_Delete(FieldEffects *, void *block) {
  auto *b = (FldeffCutBlock *)block;
  if (!b) return;
  for (QJL_G3DRes *anim : b->anims) FreeRes(anim);
  FreeModelRes(b->model);
  QJL_HeapFree(b);
}

void *FldeffFishing_Create(FieldEffects *m, HeapID heap) {
  auto *b = Allocate<FldeffFishingBlock>(heap, __LINE__);
  b->manager = m;
  b->model = ReadUploaded(m, FISHING_MODEL_MEMBER);
  b->animRes = Read(m, FISHING_ANIM_MEMBER);
  // If the model or the animation could not be read, the actor stays null, and the fishing line
  // then runs without stepping or drawing.
  MakeSharedActor(b->model, b->animRes, &b->mdl, &b->anim, &b->actor);
  return b;
}

void FldeffFishing_Delete(FieldEffects *, void *block) {
  auto *b = (FldeffFishingBlock *)block;
  if (!b) return;
  FreeSharedActor(b->actor, b->anim, b->mdl);
  FreeRes(b->animRes);
  FreeModelRes(b->model);
  QJL_HeapFree(b);
}

void *FldeffSplash_CreateModelRes(FieldEffects *m, HeapID heap) {
  auto *b = Allocate<FldeffSplashBlock>(heap, __LINE__);
  b->manager = m;
  b->group = AddGroup(m, SPLASH_MODEL_MEMBER, SPLASH_ANIM_MEMBER);
  // Set before the attempt below, so that a missing system or group leaves the marker and not
  // object 0.
  b->object = G3D_OBJ_NO_GROUP;
  FieldG3DObjSystem *g3d = FieldEffects_GetG3DObjSystem(m);
  if (g3d && b->group != G3D_OBJ_NO_GROUP) {
    const VEC_Vec origin = {0, 0, 0};
    b->object = FieldG3DObjSystem_AddObj(g3d, b->group, 0, &origin);
    // Without manual draw the system would also show the object by itself, at the origin while
    // nobody splashes.
    FieldG3DObjSystem_SetObjectManualDraw(g3d, b->object, TRUE);
  }
  return b;
}

void FldeffSplash_DeleteModelRes(FieldEffects *m, void *block) {
  auto *b = (FldeffSplashBlock *)block;
  if (!b) return;
  FieldG3DObjSystem *g3d = FieldEffects_GetG3DObjSystem(m);
  // The object is freed before the group it was made from.
  if (g3d && b->object != G3D_OBJ_NO_GROUP) FieldG3DObjSystem_FreeObj(g3d, b->object);
  FreeGroup(m, b->group);
  QJL_HeapFree(b);
}

// ---------------------------------------------------------------- starts

FieldTerrainEffectTCB *FldeffDust_Start(FldActor *actor, FieldEffects *m) {
  void *block = FieldEffects_GetHandleData(m, FLDEFF_DUST);
  if (!block) return nullptr;
  // Raised 1 unit and moved 6 units along z, a fixed direction that takes no account of the
  // camera.
  const PosParam p = {block, ActorPosMoved(actor, FX_ONE, 6 * FX_ONE)};
  return FieldEffects_TCBCreate(m, &DUST_TASK_VTABLE, nullptr, 0, &p, 0);
}

FieldTerrainEffectTCB *FldeffDust_StartFacing(FldActor *actor, FieldEffects *m) {
  void *block = FieldEffects_GetHandleData(m, FLDEFF_DUST);
  if (!block) return nullptr;
  PosParam p = {block, ActorPosMoved(actor, FX_ONE, 0)};
  // The same 6 units, turned by the camera's angle in the ground plane. Angle 0 gives sine 0 and
  // cosine 1, so +6 in z as in FldeffDust_Start; a quarter turn gives +6 in x instead.
  const u16 angle = FldActSys_GetCameraAngle(actor->system);
  p.pos.x += FX_Mul(FX_SinIdx(angle), 6 * FX_ONE);
  p.pos.z += FX_Mul(FX_CosIdx(angle), 6 * FX_ONE);
  return FieldEffects_TCBCreate(m, &DUST_TASK_VTABLE, nullptr, 0, &p, 0);
}

FieldTerrainEffectTCB *FldeffRockSmash_Start(FldActor *actor, FieldEffects *m) {
  // This kind is loaded on demand. The load may still leave no block, so the null test below is
  // needed in both cases.
  if (!FieldEffects_IsLoaded(m, FLDEFF_ROCK_SMASH)) {
    const u32 id = FLDEFF_ROCK_SMASH;
    FieldEffects_Load(m, &id, 1);
  }
  void *block = FieldEffects_GetHandleData(m, FLDEFF_ROCK_SMASH);
  if (!block) return nullptr;
  // The position is 1 unit up and 12 units along z from the actor.
  const PosParam p = {block, ActorPosMoved(actor, FX_ONE, 12 * FX_ONE)};
  return FieldEffects_TCBCreate(m, &ROCK_SMASH_TASK_VTABLE, nullptr, 0, &p, 0);
}

FieldTerrainEffectTCB *FldeffFishing_Start(FieldEffects *m, const VEC_Vec *position, u32 a, u32 b) {
  void *block = FieldEffects_GetHandleData(m, FLDEFF_FISHING);
  // Both numbers index the offset table, a from 0 to 3 and b from 0 to 1, with b choosing the row:
  // a = 2, b = 1 reads FISHING_OFFSETS[1][2].
  if (!block || a > 3 || b > 1) return nullptr;
  PosParam p = {block, *position};
  // Table entries are signed whole units, and the cast keeps the product signed: an entry of -3
  // would move the line by -12288, that is 3 units back along z.
  p.pos.z += FISHING_OFFSETS[b][a] * (FX_fx32)FX_ONE;
  return FieldEffects_TCBCreate(m, &FISHING_TASK_VTABLE, nullptr, 0, &p, 0);
}

// Takes effect at the next update. An object without work is ignored.
void FldeffFishing_SetAnimeSpeed(FieldTerrainEffectTCB *o, u16 speed) {
  if (auto *w = (FishingWork *)FieldEffects_GetObjectWork(o)) w->speed = speed;
}

// Nothing here looks for a splash the actor may already have, so a second call adds a second one
// at the same place. The splash ends by itself when the actor stops being splashed.
FieldTerrainEffectTCB *FldeffSplash_AddModel(FieldEffects *m, FldActor *actor) {
  auto *block = (FldeffSplashBlock *)FieldEffects_GetHandleData(m, FLDEFF_SPLASH);
  if (!block) return nullptr;
  const SplashParam p = {block, actor};
  return FieldEffects_TCBCreate(m, &SPLASH_TASK_VTABLE, nullptr, 0, &p, 0);
}

}  // namespace QZ_NS
