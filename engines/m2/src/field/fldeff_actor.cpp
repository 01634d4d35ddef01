// The effects that follow an actor: its shadow, a puff of dust, rustling
// grass, footmarks, its reflection, a ripple and a splash on it. Each kind
// keeps its textures or models while loaded; each object ends by its own
// rule or with its actor.
#include "m2/fldeff_actor.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"

#include "m2/actor_terrain_effect.h"
#include "m2/billboard_actor.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_billboard_actor.h"
#include "m2/field_camera.h"
#include "m2/field_effects.h"
#include "m2/field_g3d_obj.h"
#include "m2/field_light.h"
#include "m2/field_rail_actor.h"
#include "m2/fieldmap.h"
#include "m2/g3d_object.h"
#include "m2/map_tile.h"
#include "m2/zone_data.h"

namespace QZ_NS {

enum : u32 {
  TEX_RIPPLE = 46,
  TEX_SHADOW = 47,
  MDL_DUST = 48,
  ANM_DUST = 100,
  MDL_SPLASH = 95,
  ANM_SPLASH = 110,
  GRASS_KINDS = 8,
  GRASS_SEASONS = 4,
  FOOTMARK_TEXTURES = 26,
  REFLECT_CLASSES = 3,
  MDL_BYTE_DRAW_KIND = 3,
  MDL_BYTE_SIZE_CLASS = 7,
  ZONE_AVENUE = 490,
};
enum : FX_fx32 { ONE = 0x1000 };

// ---------------------------------------------------------------- ROM tables

QZ_MACHDATA static VEC_Vec SHADOW_SCALE;
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_SHADOW_SCALE", SHADOW_SCALE, "fx32*3")
QZ_MACHDATA static u16 GRASS_TEXTURES[GRASS_KINDS][GRASS_SEASONS];
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_GRASS_TEXTURES", GRASS_TEXTURES, "u16*4")
QZ_MACHDATA static BillboardActorStep GRASS_ANIM_SHAKE[8];
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_GRASS_ANIM_SHAKE", GRASS_ANIM_SHAKE, "u16*2")
QZ_MACHDATA static BillboardActorStep GRASS_ANIM_SHAKE_LONG[7];
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_GRASS_ANIM_SHAKE_LONG", GRASS_ANIM_SHAKE_LONG, "u16*2")
QZ_MACHDATA static const BillboardActorStep *GRASS_ANIMS[1] = {GRASS_ANIM_SHAKE};
QZ_MACHDATA static const BillboardActorStep *GRASS_ANIMS_LONG[1] = {GRASS_ANIM_SHAKE_LONG};
QZ_MACHDATA static const BillboardActorStep *const *GRASS_KIND_ANIMS[GRASS_KINDS] = {
    GRASS_ANIMS, GRASS_ANIMS, GRASS_ANIMS_LONG, GRASS_ANIMS_LONG, GRASS_ANIMS, GRASS_ANIMS, GRASS_ANIMS, GRASS_ANIMS};
QZ_MACHDATA static u8 GRASS_ENDS_ON_LEAVE[GRASS_KINDS];
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_GRASS_ENDS_ON_LEAVE", GRASS_ENDS_ON_LEAVE, "u8")
QZ_MACHDATA static u16 GRASS_REST_STEPS[GRASS_KINDS];
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_GRASS_REST_STEPS", GRASS_REST_STEPS, "u16")
QZ_MACHDATA static u16 FOOTMARK_TEXTURE_FILES[FOOTMARK_TEXTURES];
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_FOOTMARK_TEXTURE_FILES", FOOTMARK_TEXTURE_FILES, "u16")
QZ_MACHDATA static u8 FOOTMARK_TRACK_TEXTURES[4][4];
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_FOOTMARK_TRACK_TEXTURES", FOOTMARK_TRACK_TEXTURES, "u8*4")
QZ_MACHDATA static s32 REFLECT_BILLBOARD_OFFSET_Z[REFLECT_CLASSES];
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_REFLECT_BILLBOARD_OFFSET_Z", REFLECT_BILLBOARD_OFFSET_Z, "s32")
QZ_MACHDATA static s32 REFLECT_BILLBOARD_OFFSET_Y[REFLECT_CLASSES];
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_REFLECT_BILLBOARD_OFFSET_Y", REFLECT_BILLBOARD_OFFSET_Y, "s32")
QZ_MACHDATA static s32 REFLECT_TYPE_OFFSET_Y[REFLECT_CLASSES];
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_REFLECT_TYPE_OFFSET_Y", REFLECT_TYPE_OFFSET_Y, "s32")
QZ_MACHDATA static BillboardActorStep RIPPLE_ANIM_SPREAD[10];
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_RIPPLE_ANIM_SPREAD", RIPPLE_ANIM_SPREAD, "u16*2")
QZ_MACHDATA static const BillboardActorStep *RIPPLE_ANIMS[1] = {RIPPLE_ANIM_SPREAD};

// ---------------------------------------------------------------- shared steps

static Field *FieldOf(FieldEffects *effects) { return FieldEffects_GetField(effects); }

static u8 MdlByte(FieldActor *a, u32 index) {
  const NPCMdlInfo *info = GetActorMdlInfo(a);
  return info ? info->bytes[index] : 0;
}

// One billboard texture of the effect archive as a material, recoloured
// by the luminance table; none when the member is missing.
static u16 LoadMaterial(FieldEffects *effects, BillboardActorSys *bb, u32 member, u8 kind, u8 sizeCode, u8 w, u8 h,
                        BOOL luminance, FieldColorPostFX *postFX) {
  if (!bb) return BB_NONE;
  QJL_G3DRes *res = QJL_G3DSysReadArcToolResource(FieldEffects_GetArc(effects), member);
  if (!res) return BB_NONE;
  if (!QJL_G3DResCheckType(res, 2) || !QJL_G3DResGetTexData(res)) {
    QJL_G3DResFree(res);
    return BB_NONE;
  }
  if (postFX) FieldColorPostFX_Apply(postFX, res);
  if (luminance) FieldEffects_ApplyLuminanceTable(effects, res);
  const BillboardMatLoadRequest r = {res, kind, sizeCode, w, h, 1};
  const u16 first = BillboardActorSys_ExecMatLoadRequests(bb, &r, 1);
  if (first == BB_NONE) QJL_G3DResFree(res);
  return first;
}

static void FreeMaterial(BillboardActorSys *bb, u16 material) {
  if (bb && material != BB_NONE) BillboardActorSys_FreeMaterials(bb, material, 1);
}

static u16 AddBillboard(BillboardActorSys *bb, u16 material, FX_fx16 scale, u8 alpha, const VEC_Vec *pos, void *user,
                        u8 flags) {
  if (!bb || material == BB_NONE) return BB_NONE;
  BillboardActorRequest r{};
  r.texMatOffset = 0;
  r.scaleX = r.scaleY = scale;
  r.alpha = alpha;
  r.visible = 1;
  r.lightMask = 1;
  if (pos) r.position = *pos;
  r.userData = user;
  return BillboardActorSys_ExecActorRequests(bb, material, &r, 1, flags);
}

static void DeleteBillboard(BillboardActorSys *bb, u16 *index) {
  if (bb && *index != BB_NONE) BillboardActorSys_DeleteActors(bb, *index, 1);
  *index = BB_NONE;
}

static BillboardActorScene *Scene(BillboardActorSys *bb) { return BillboardActorSys_GetScene(bb); }
static u16 SceneActor(BillboardActorSys *bb, u16 index) { return BillboardActorSys_GetSceneActor(bb, index); }

static void SetDrawn(BillboardActorSys *bb, u16 index, u32 drawn) {
  BillboardActorScene_SetActorHidden(Scene(bb), SceneActor(bb, index), &drawn);
}

static void CellCentre(s32 gx, s32 gz, VEC_Vec *out) { ConvGXZToVector(gx, gz, out); }

static BOOL AnimAtEnd(BillboardActorSys *bb, u16 index) {
  u16 cmd;
  return BillboardActorSys_GetActorLastCmd(bb, index, &cmd);
}

// ---------------------------------------------------------------- shadow


void *FieldEffect_Shadow_Create(FieldEffects *effects, HeapID heap) {
  ShadowRes *r = (ShadowRes *)QJL_HeapAlloc(heap, sizeof(ShadowRes), TRUE);
  Field *field = FieldOf(effects);
  r->effects = effects;
  r->scale = SHADOW_SCALE;
  r->bb = Field_GetEffectBillboardActor(field);
  r->scene = r->bb ? Scene(r->bb) : nullptr;
  r->postFX = Field_GetColorPostFX(field);
  r->material = LoadMaterial(effects, r->bb, TEX_SHADOW, 2, 0x11, 16, 16, FALSE, r->postFX);
  return r;
}

void FieldEffect_Shadow_Free(FieldEffects *, void *data) {
  ShadowRes *r = (ShadowRes *)data;
  if (!r) return;
  FreeMaterial(r->bb, r->material);
  QJL_HeapFree(r);
}

static void Shadow_Init(FldEffTask *t, void *work) {
  ShadowWork *w = (ShadowWork *)work;
  const ShadowStart *s = (const ShadowStart *)FieldEffects_GetObjectParam(t);
  w->res = s->res;
  w->actor = s->actor;
  FldAct_GetIdentity(w->actor, w->identity);
  const VEC_Vec zero = {0, 0, 0};
  w->bbIndex = AddBillboard(w->res->bb, w->res->material, ONE, 19, &zero, w, 3);
  if (w->bbIndex == BB_NONE) {
    FieldEffects_DeleteObject(t);
    return;
  }
  const u8 polygon = 2;
  BillboardActorScene_SetActorPolygonId(w->res->scene, SceneActor(w->res->bb, w->bbIndex), &polygon);
  FieldEffects_UpdateObject(t);
}

static void Shadow_Exit(FldEffTask *, void *work) {
  ShadowWork *w = (ShadowWork *)work;
  if (w->res) DeleteBillboard(w->res->bb, &w->bbIndex);
}

static void Shadow_Update(FldEffTask *t, void *work) {
  ShadowWork *w = (ShadowWork *)work;
  if (!FldAct_CheckIdentity(w->actor, w->identity) || !FldActSys_AreShadowsEnabled(w->actor->system)) {
    FieldEffects_DeleteObject(t);
    return;
  }
  w->hidden = IsActorHidden(w->actor) || CheckActorMovementFlag(w->actor, FLDACT_MV_SHADOW_HIDDEN);
}

static void Shadow_Draw(FldEffTask *, void *work) {
  ShadowWork *w = (ShadowWork *)work;
  if (w->hidden) {
    SetDrawn(w->res->bb, w->bbIndex, 0);
    return;
  }
  VEC_Vec pos, off;
  CopyActorWPos(w->actor, &pos);
  CopyActorPosOffset(w->actor, &off);
  VEC_Add(&pos, &off, &pos);
  const u8 drawKind = MdlByte(w->actor, MDL_BYTE_DRAW_KIND);
  if (drawKind == 10 || drawKind == 11) {
    if (GetZoneIsTotuskyForest(GetActorZoneID(w->actor))) {
      CopyActorWPosOffset(w->actor, &off);
      pos.x += off.x;
      pos.z += off.z;
    }
    if (MdlByte(w->actor, MDL_BYTE_SIZE_CLASS) == 0) pos.y -= ONE / 2;
  }
  SetDrawn(w->res->bb, w->bbIndex, 1);
  pos.y += ONE;
  BillboardActorScene_SetActorPos(w->res->scene, SceneActor(w->res->bb, w->bbIndex), &pos);
}

QZ_MACHDATA FldEffTaskVTable SHADOW_TASK_VTABLE = {sizeof(ShadowWork), Shadow_Init, Shadow_Exit, Shadow_Update,
                                                   Shadow_Draw};

FldEffTask *FldeffShadow_Start(FieldActor *actor, FieldEffects *effects) {
  ShadowRes *res = (ShadowRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_SHADOW);
  if (!res || !actor) return nullptr;
  ShadowStart s = {res, actor};
  return FieldEffects_TCBCreate(effects, &SHADOW_TASK_VTABLE, nullptr, 0, &s, 0);
}

// ---------------------------------------------------------------- dust


static u16 AddModelGroup(FieldEffects *effects, FieldG3DObjSystem *objs, u32 model, u32 anm) {
  FieldG3DObjResRequest req;
  FieldG3DObjResRequest_Clear(&req);
  QJL_ArcTool *arc = FieldEffects_GetArc(effects);
  FieldG3DObjResRequest_SetModel(&req, arc, model);
  FieldG3DObjResRequest_SetAnmArc(&req, arc);
  FieldG3DObjResRequest_AddAnm(&req, anm);
  return FieldG3DObjSystem_AddResGroup(objs, &req, FALSE);
}

void *playSmokeEffect(FieldEffects *effects, HeapID heap) {
  DustRes *r = (DustRes *)QJL_HeapAlloc(heap, sizeof(DustRes), TRUE);
  r->effects = effects;
  r->objs = FieldEffects_GetFieldMapData(effects);
  if (r->objs) r->group = AddModelGroup(effects, r->objs, MDL_DUST, ANM_DUST);
  return r;
}

void freeSmokeEffect(FieldEffects *, void *data) {
  DustRes *r = (DustRes *)data;
  if (!r) return;
  if (r->objs) FieldG3DObjSystem_FreeResGroup(r->objs, r->group);
  QJL_HeapFree(r);
}

static void Dust_Init(FldEffTask *t, void *work) {
  DustWork *w = (DustWork *)work;
  w->res = (DustRes *)FieldEffects_GetObjectParam(t);
  w->objs = w->res->objs;
  VEC_Vec at;
  FieldEffects_GetObjectPos(t, &at);
  w->obj = w->objs ? FieldG3DObjSystem_AddObj(w->objs, w->res->group, 0, &at) : 0;
}
static void Dust_Exit(FldEffTask *, void *work) {
  DustWork *w = (DustWork *)work;
  if (w->objs) FieldG3DObjSystem_FreeObj(w->objs, w->obj);
}
static void Dust_Update(FldEffTask *t, void *work) {
  DustWork *w = (DustWork *)work;
  if (!w->objs || !FieldG3DObjSystem_StepObjAnm(w->objs, w->obj, ONE)) FieldEffects_DeleteObject(t);
}
static void Nothing(FldEffTask *, void *) {}

QZ_MACHDATA FldEffTaskVTable SMOKE_TASK_VTABLE = {sizeof(DustWork), Dust_Init, Dust_Exit, Dust_Update, Nothing};

static FldEffTask *StartDust(FieldActor *actor, FieldEffects *effects, FX_fx32 dx, FX_fx32 dz) {
  DustRes *res = (DustRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_DUST);
  if (!res || !actor) return nullptr;
  VEC_Vec at;
  CopyActorWPos(actor, &at);
  at.x += dx;
  at.y += ONE;
  at.z += dz;
  return FieldEffects_TCBCreate(effects, &SMOKE_TASK_VTABLE, &at, 0, res, 0);
}

FldEffTask *FldeffDust_Start(FieldActor *actor, FieldEffects *effects) { return StartDust(actor, effects, 0, 6 * ONE); }

FldEffTask *FldeffDust_StartFacing(FieldActor *actor, FieldEffects *effects) {
  const u16 yaw = actor ? FldActSys_GetCameraAngle(actor->system) : 0;
  return StartDust(actor, effects, FX_Mul(FX_SinIdx(yaw), 6 * ONE), FX_Mul(FX_CosIdx(yaw), 6 * ONE));
}

// ---------------------------------------------------------------- grass


void *loadGrassEffects(FieldEffects *effects, HeapID heap) {
  GrassRes *r = (GrassRes *)QJL_HeapAlloc(heap, sizeof(GrassRes), TRUE);
  r->effects = effects;
  r->bb = Field_GetWildEffectBillboardActor(FieldOf(effects));
  const u32 season = FieldEffects_GetSeason(effects) % GRASS_SEASONS;
  for (u32 k = 0; k < GRASS_KINDS; k++)
    r->materials[k] = LoadMaterial(effects, r->bb, GRASS_TEXTURES[k][season], 0, 0x24, 32, 32, TRUE, nullptr);
  return r;
}

void freeGrassEffects(FieldEffects *, void *data) {
  GrassRes *r = (GrassRes *)data;
  if (!r) return;
  for (u16 m : r->materials) FreeMaterial(r->bb, m);
  QJL_HeapFree(r);
}

static BOOL Grass_OnTile(const GrassStart *s) {
  FieldActor *a = s->actor;
  if (FldAct_GetGPos(a)[0] == s->gx && FldAct_GetGPos(a)[2] == s->gz) return TRUE;
  return !GRASS_ENDS_ON_LEAVE[s->kind] && GetActorMotionDir(a) == DIR_UP && FldAct_GetInitGPosX(a) == s->gx &&
         FldAct_GetInitGPosZ(a) == s->gz;
}

static void Grass_Init(FldEffTask *t, void *work) {
  GrassWork *w = (GrassWork *)work;
  w->start = *(const GrassStart *)FieldEffects_GetObjectParam(t);
  BillboardActorSys *bb = w->start.res->bb;
  w->bbIndex = AddBillboard(bb, w->start.res->materials[w->start.kind], 2 * ONE, 31, &w->start.pos, nullptr, 0);
  if (w->bbIndex == BB_NONE) {
    FieldEffects_DeleteObject(t);
    return;
  }
  BillboardActorSys_SetActorAnims(bb, w->bbIndex, GRASS_KIND_ANIMS[w->start.kind], 1);
  BillboardActorSys_SetActorAnim(bb, w->bbIndex, 0);
  BillboardActorSys_SetActorAnimating(bb, w->bbIndex, 1);
  if (FieldEffects_GetObjectMode(t) == 0) w->state = 1;
  FieldEffects_UpdateObject(t);
}

static void Grass_Exit(FldEffTask *, void *work) {
  GrassWork *w = (GrassWork *)work;
  DeleteBillboard(w->start.res->bb, &w->bbIndex);
}

static void Grass_Update(FldEffTask *t, void *work) {
  GrassWork *w = (GrassWork *)work;
  GrassStart *s = &w->start;
  const BOOL same = FldAct_CheckIdentity(s->actor, s->identity);
  switch (w->state) {
  case 0:
    if (GRASS_ENDS_ON_LEAVE[s->kind] == 1 && same && !Grass_OnTile(s) && GetActorMotionDir(s->actor) == DIR_DOWN) {
      FieldEffects_DeleteObject(t);
      return;
    }
    if (AnimAtEnd(s->res->bb, w->bbIndex)) w->state = 1;
    return;
  case 1:
    if (!same) {
      FieldEffects_DeleteObject(t);
      return;
    }
    BillboardActorSys_SetActorStep(s->res->bb, w->bbIndex, GRASS_REST_STEPS[s->kind]);
    w->state = 2;
    return;
  case 2:
    w->state = 3;
    [[fallthrough]];
  default:
    if (!same || !Grass_OnTile(s)) FieldEffects_DeleteObject(t);
    return;
  }
}

QZ_MACHDATA FldEffTaskVTable GRASS_TASK_VTABLE = {72, Grass_Init, Grass_Exit, Grass_Update, Nothing};

FldEffTask *GrassTask_Start(FieldEffects *effects, FieldActor *actor, u32 rustle, u32 kind) {
  GrassRes *res = (GrassRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_GRASS);
  if (!res || !actor || kind >= GRASS_KINDS) return nullptr;
  GrassStart s{};
  s.res = res;
  s.actor = actor;
  FldAct_GetIdentity(actor, s.identity);
  s.gx = FldAct_GetGPos(actor)[0];
  s.gz = FldAct_GetGPos(actor)[2];
  s.kind = kind;
  CopyActorWPos(actor, &s.pos);
  CellCentre(s.gx, s.gz, &s.pos);
  if (CheckActorFlag(actor, FLDACT_RAIL)) {
    s.pos.y += 7 * ONE;
  } else {
    FX_fx32 ground = s.pos.y;
    if (GetHeightFromMap(actor, &s.pos, &ground)) s.pos.y = ground;
    s.pos.y += 9 * ONE;
  }
  s.pos.z -= 2 * ONE;
  return FieldEffects_TCBCreate(effects, &GRASS_TASK_VTABLE, &s.pos, rustle, &s, 0);
}

// ---------------------------------------------------------------- footmarks


void *Footmark_Init(FieldEffects *effects, HeapID heap) {
  FootmarkRes *r = (FootmarkRes *)QJL_HeapAlloc(heap, sizeof(FootmarkRes), TRUE);
  r->effects = effects;
  r->bb = Field_GetEffectBillboardActor(FieldOf(effects));
  for (u32 i = 0; i < FOOTMARK_TEXTURES; i++)
    r->materials[i] = LoadMaterial(effects, r->bb, FOOTMARK_TEXTURE_FILES[i], 2, 0x11, 16, 16, TRUE, nullptr);
  r->drop = 2 * ONE;
  return r;
}

void Footmark_Delete(FieldEffects *, void *data) {
  FootmarkRes *r = (FootmarkRes *)data;
  if (!r) return;
  for (u16 m : r->materials) FreeMaterial(r->bb, m);
  QJL_HeapFree(r);
}

static void Footmark_TaskInit(FldEffTask *t, void *work) {
  FootmarkWork *w = (FootmarkWork *)work;
  const FootmarkStart *s = (const FootmarkStart *)FieldEffects_GetObjectParam(t);
  w->res = s->res;
  w->texture = s->texture;
  w->alpha = 31;
  VEC_Vec at;
  FieldEffects_GetObjectPos(t, &at);
  const u16 material = w->texture < FOOTMARK_TEXTURES ? w->res->materials[w->texture] : (u16)BB_NONE;
  w->bbIndex = AddBillboard(w->res->bb, material, ONE, 31, &at, nullptr, 3);
  if (w->bbIndex == BB_NONE) FieldEffects_DeleteObject(t);
}

static void Footmark_TaskExit(FldEffTask *, void *work) {
  FootmarkWork *w = (FootmarkWork *)work;
  DeleteBillboard(w->res->bb, &w->bbIndex);
}

static void Footmark_TaskUpdate(FldEffTask *t, void *work) {
  FootmarkWork *w = (FootmarkWork *)work;
  if (w->frames < 16) {
    w->frames++;
    return;
  }
  if (w->alpha - 2 < 0) {
    FieldEffects_DeleteObject(t);
    return;
  }
  w->alpha -= 2;
  const u8 alpha = (u8)w->alpha;
  BillboardActorScene_SetActorAlpha(Scene(w->res->bb), SceneActor(w->res->bb, w->bbIndex), &alpha);
}

QZ_MACHDATA FldEffTaskVTable FOOTMARK_TASK_VTABLE = {sizeof(FootmarkWork), Footmark_TaskInit, Footmark_TaskExit,
                                                     Footmark_TaskUpdate, Nothing};

FldEffTask *Footmark_SetActor(FieldActor *actor, FieldEffects *effects, u32 type) {
  FootmarkRes *res = (FootmarkRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_FOOTMARK);
  if (!res || !actor || type > 4) return nullptr;
  const u32 d = GetActorFaceDir(actor) & 3, p = GetActorLastFaceDir(actor) & 3;
  const u32 track = FOOTMARK_TRACK_TEXTURES[p][d];
  const u32 textures[5] = {d, track, d + 10, track + 10, track + 16};
  FootmarkStart s = {res, textures[type]};
  VEC_Vec at;
  CopyActorWPos(actor, &at);
  CellCentre(FldAct_GetInitGPosX(actor), FldAct_GetInitGPosZ(actor), &at);
  if (type == 0 && (s.texture == 2 || s.texture == 3)) at.z -= 2 * ONE;
  if (type == 4) at.y -= res->drop;
  return FieldEffects_TCBCreate(effects, &FOOTMARK_TASK_VTABLE, &at, 0, &s, 0);
}

// ---------------------------------------------------------------- reflection


void *FldeffReflect_Create(FieldEffects *effects, HeapID heap) {
  FieldEffects **r = (FieldEffects **)QJL_HeapAlloc(heap, sizeof(FieldEffects *), TRUE);
  *r = effects;
  return r;
}
void FldeffReflect_Delete(FieldEffects *, void *data) {
  if (data) QJL_HeapFree(data);
}

static FX_fx32 ZoneOffsetY(u32 zone) {
  switch (zone) {
  case 113:
  case 345: return -ONE / 2;
  case 143: return ONE / 2;
  case 363: return -(5 * ONE + ONE / 2);
  default: return ONE + ONE / 2;
  }
}

// Where the reflection stands this frame, and whether it shows.
static void Reflect_Place(ReflectWork *w) {
  FieldActor *a = w->start.actor;
  BillboardActorSys *bb = w->start.bb;
  if (!bb || !w->registered || w->record.index == FLDBB_NONE) return;
  const u16 own = (u16)FldAct_GetBillboardActorIdx(a, 0);
  const u16 mine = w->record.index;
  const BOOL visible = own != FLDBB_NONE && BillboardActorSys_IsActorVisible(bb, own) && !IsActorReflectionHidden(a);
  BillboardActorSys_SetActorVisible(bb, mine, visible);
  BillboardActorSys_SetActorAnimating(bb, mine, 0);
  const u32 size = MdlByte(a, MDL_BYTE_SIZE_CLASS) % REFLECT_CLASSES;
  const u32 zone = GetActorZoneID(a);
  VEC_Vec p;
  CopyActorWPos(a, &p);
  p.z += REFLECT_BILLBOARD_OFFSET_Z[size];
  p.x += a->wposOffset.x;
  p.z -= a->wposOffset.z;
  FX_fx32 ground = p.y;
  if (GetHeightFromMap(a, &p, &ground)) p.y = ground;
  p.y += REFLECT_TYPE_OFFSET_Y[w->start.type % REFLECT_CLASSES];
  p.x += a->outerDrawOffset.x;
  p.y -= a->outerDrawOffset.y;
  p.z -= a->outerDrawOffset.z;
  p.y += REFLECT_BILLBOARD_OFFSET_Y[size];
  if (size == 2) p.y += (GetTileFlags(GetCachedTileUnderActor(a)) & 0x40) ? -0x3800 : -8 * ONE;
  if (size == 0) p.y += ZoneOffsetY(zone);
  FieldCamera *camera = Field_GetCameraSystem(FieldEffects_GetField(w->start.effects));
  const u16 pitch = camera ? FieldCamera_CoordsGetPitch(camera) : 0;
  if (zone == ZONE_AVENUE && size == 0) {
    p.z -= 12 * ONE;
    p.y -= pitch <= 4000 ? 10 * ONE : pitch < 10001 ? 8 * ONE : 4 * ONE;
  }
  VEC_Vec target = {0, 0, 0};
  if (camera) FieldCamera_GetTarget(camera, &target);
  const s32 k = zone == ZONE_AVENUE && pitch >= 10001 ? -262 : 298;
  p.x += (p.x / ONE - target.x / ONE) * k;
  if (zone == ZONE_AVENUE) p.z += (p.z / ONE - target.z / ONE) * 234;
  BillboardActorScene *scene = Scene(bb);
  const u16 ownScene = SceneActor(bb, own), mineScene = SceneActor(bb, mine);
  BillboardActorScene_SetActorPos(scene, mineScene, &p);
  if (own == FLDBB_NONE) return;
  const u16 material = BillboardActorScene_GetActorMaterial(scene, ownScene);
  const u16 face = BillboardActorScene_GetActorFace(scene, ownScene);
  const u32 flipS = BillboardActorScene_GetActorFlipS(scene, ownScene), flipT = 1;
  BillboardActorScene_SetActorMaterial(scene, mineScene, &material);
  BillboardActorScene_SetActorFace(scene, mineScene, &face);
  BillboardActorScene_SetActorFlipS(scene, mineScene, &flipS);
  BillboardActorScene_SetActorFlipT(scene, mineScene, &flipT);
  const FX_fx16 sx = (FX_fx16)w->width, sy = (FX_fx16)(w->baseHeight - 256);
  BillboardActorScene_SetActorScale(scene, mineScene, &sx, &sy);
}

void ReflectTask_UpdateBillboard(u16, void *work) {
  ReflectWork *w = (ReflectWork *)work;
  if (FldAct_CheckIdentity(w->start.actor, w->identity)) Reflect_Place(w);
}

static void Reflect_Init(FldEffTask *t, void *work) {
  ReflectWork *w = (ReflectWork *)work;
  w->start = *(const ReflectStart *)FieldEffects_GetObjectParam(t);
  FldAct_GetIdentity(w->start.actor, w->identity);
  w->step = w->start.type == 2 ? 0 : 64;
  w->record.index = FLDBB_NONE;
}

static void Reflect_Exit(FldEffTask *, void *work) {
  ReflectWork *w = (ReflectWork *)work;
  if (w->registered) FldBillboardActor_DeleteActorPos(w->start.actors, &w->record);
  w->registered = 0;
}

static void Reflect_Update(FldEffTask *t, void *work) {
  ReflectWork *w = (ReflectWork *)work;
  FieldActor *a = w->start.actor;
  if (!FldAct_CheckIdentity(a, w->identity) || !FldAct_CheckReflectingFlag(a)) {
    FieldEffects_DeleteObject(t);
    return;
  }
  if (!w->registered && FldAct_GetBillboardActorIdx(a, 0) != FLDBB_NONE) {
    VEC_Vec at;
    CopyActorWPos(a, &at);
    FldBillboardActor_AddActorPosOrReserve(w->start.actors, GetActorMdlInfo(a), &w->record, &at,
                                           ReflectTask_UpdateBillboard, w, (u32)w->start.actors->reflectLights);
    w->registered = 1;
  }
  if (!w->registered || w->record.index == FLDBB_NONE) return;
  if (!w->sizeRead) {
    FX_fx16 width = 0, height = 0;
    FldBillboardActor_GetActorSize(a, &width, &height);
    w->baseWidth = width;
    w->baseHeight = height;
    w->width = width;
    w->sizeRead = 1;
  }
  w->width += w->step;
  if (w->width >= w->baseWidth + 1024) {
    w->width = w->baseWidth + 1024;
    w->step = -w->step;
  } else if (w->width <= w->baseWidth - 1024) {
    w->width = w->baseWidth - 1024;
    w->step = -w->step;
  }
}

static void Reflect_Draw(FldEffTask *, void *work) { ReflectTask_UpdateBillboard(0, work); }

QZ_MACHDATA FldEffTaskVTable REFLECT_TASK_VTABLE = {sizeof(ReflectWork), Reflect_Init, Reflect_Exit, Reflect_Update,
                                                    Reflect_Draw};

FldEffTask *ReflectTask_SetActor(FldActSys *actors, FieldActor *actor, FieldEffects *effects, u32 type) {
  if (!actor || !actors || !FieldEffects_GetHandleData(effects, FLDEFF_KIND_REFLECT)) return nullptr;
  ReflectStart s = {effects, type, actor, actors,
                    actors->billboards ? FieldBillboardActor_GetBillboardActorSys(actors->billboards) : nullptr};
  return FieldEffects_TCBCreate(effects, &REFLECT_TASK_VTABLE, nullptr, 0, &s, 0);
}

// ---------------------------------------------------------------- ripple


void *FldeffRipple_Create(FieldEffects *effects, HeapID heap) {
  RippleRes *r = (RippleRes *)QJL_HeapAlloc(heap, sizeof(RippleRes), TRUE);
  r->effects = effects;
  r->bb = Field_GetWildEffectBillboardActor(FieldOf(effects));
  r->material = LoadMaterial(effects, r->bb, TEX_RIPPLE, 2, 0x13, 16, 16, TRUE, nullptr);
  return r;
}

void FldeffRipple_Delete(FieldEffects *, void *data) {
  RippleRes *r = (RippleRes *)data;
  if (!r) return;
  FreeMaterial(r->bb, r->material);
  QJL_HeapFree(r);
}

static void Ripple_Init(FldEffTask *t, void *work) {
  RippleWork *w = (RippleWork *)work;
  w->res = (RippleRes *)FieldEffects_GetObjectParam(t);
  VEC_Vec at;
  FieldEffects_GetObjectPos(t, &at);
  w->bbIndex = AddBillboard(w->res->bb, w->res->material, ONE, 31, &at, nullptr, 3);
  if (w->bbIndex == BB_NONE) {
    FieldEffects_DeleteObject(t);
    return;
  }
  BillboardActorSys_SetActorAnims(w->res->bb, w->bbIndex, RIPPLE_ANIMS, 1);
  BillboardActorSys_SetActorAnim(w->res->bb, w->bbIndex, 0);
  BillboardActorSys_SetActorAnimating(w->res->bb, w->bbIndex, 1);
}

static void Ripple_Exit(FldEffTask *, void *work) {
  RippleWork *w = (RippleWork *)work;
  DeleteBillboard(w->res->bb, &w->bbIndex);
}

static void Ripple_Update(FldEffTask *t, void *work) {
  RippleWork *w = (RippleWork *)work;
  if (AnimAtEnd(w->res->bb, w->bbIndex)) FieldEffects_DeleteObject(t);
}

QZ_MACHDATA FldEffTaskVTable RIPPLE_TASK_VTABLE = {sizeof(RippleWork), Ripple_Init, Ripple_Exit, Ripple_Update,
                                                   Nothing};

FldEffTask *FldeffRipple_Start(FieldEffects *effects, FieldActor *actor, u32 deep, u32 atPrevious) {
  RippleRes *res = (RippleRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_RIPPLE);
  if (!res || !actor) return nullptr;
  VEC_Vec at;
  if (atPrevious) {
    at = {0, 0, 0};
    CellCentre(FldAct_GetInitGPosX(actor), FldAct_GetInitGPosZ(actor), &at);
  } else {
    CopyActorWPos(actor, &at);
  }
  at.y -= deep ? 14 * ONE : 8 * ONE;
  at.z -= deep ? 10 * ONE : 5 * ONE;
  return FieldEffects_TCBCreate(effects, &RIPPLE_TASK_VTABLE, &at, 0, res, 0);
}

// ---------------------------------------------------------------- splash on an actor


void *FldeffSplash_CreateModelRes(FieldEffects *effects, HeapID heap) {
  SplashRes *r = (SplashRes *)QJL_HeapAlloc(heap, sizeof(SplashRes), TRUE);
  r->effects = effects;
  r->objs = FieldEffects_GetFieldMapData(effects);
  if (r->objs) {
    r->group = AddModelGroup(effects, r->objs, MDL_SPLASH, ANM_SPLASH);
    const VEC_Vec zero = {0, 0, 0};
    r->obj = FieldG3DObjSystem_AddObj(r->objs, r->group, 0, &zero);
    FieldG3DObjSystem_SetObjectManualDraw(r->objs, r->obj, TRUE);
  }
  return r;
}

void FldeffSplash_DeleteModelRes(FieldEffects *, void *data) {
  SplashRes *r = (SplashRes *)data;
  if (!r) return;
  if (r->objs) {
    FieldG3DObjSystem_FreeObj(r->objs, r->obj);
    FieldG3DObjSystem_FreeResGroup(r->objs, r->group);
  }
  QJL_HeapFree(r);
}

static void SplashAt(FieldActor *a, VEC_Vec *out) {
  CopyActorWPos(a, out);
  out->z += 8 * ONE;
}

static void Splash_Init(FldEffTask *t, void *work) {
  SplashWork *w = (SplashWork *)work;
  const SplashStart *s = (const SplashStart *)FieldEffects_GetObjectParam(t);
  w->res = s->res;
  w->actor = s->actor;
  FldAct_GetIdentity(w->actor, w->identity);
  VEC_Vec at;
  SplashAt(w->actor, &at);
  FieldEffects_SetObjectPos(t, &at);
}

static void Splash_Update(FldEffTask *t, void *work) {
  SplashWork *w = (SplashWork *)work;
  if (!FldAct_CheckIdentity(w->actor, w->identity) || !FldAct_IsSplashed(w->actor)) {
    FieldEffects_DeleteObject(t);
    return;
  }
  // One step a frame for the shared model, however many splashes there are.
  if (w->res->objs && !FieldG3DObjSystem_GetObjectRedrawFlag(w->res->objs, w->res->obj)) {
    FieldG3DObjSystem_StepObjAnmLoop(w->res->objs, w->res->obj, ONE);
    FieldG3DObjSystem_SetObjectRedrawFlag(w->res->objs, w->res->obj, TRUE);
  }
  VEC_Vec at;
  SplashAt(w->actor, &at);
  FieldEffects_SetObjectPos(t, &at);
}

static void Splash_Draw(FldEffTask *t, void *work) {
  SplashWork *w = (SplashWork *)work;
  if (!w->res->objs) return;
  QJL_G3DObjStatus *st = FieldG3DObjSystem_GetObjTransform(w->res->objs, w->res->obj);
  if (!st) return;
  FieldEffects_GetObjectPos(t, &st->trans);
  FieldG3DObjSystem_DrawObj(w->res->objs, w->res->obj);
}

QZ_MACHDATA FldEffTaskVTable SPLASH_TASK_VTABLE = {sizeof(SplashWork), Splash_Init, Nothing, Splash_Update,
                                                   Splash_Draw};

FldEffTask *FldeffSplash_AddModel(FieldEffects *effects, FieldActor *actor) {
  SplashRes *res = (SplashRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_SPLASH);
  if (!res || !actor) return nullptr;
  SplashStart s = {res, actor};
  return FieldEffects_TCBCreate(effects, &SPLASH_TASK_VTABLE, nullptr, 0, &s, 0);
}

} // namespace QZ_NS
