// The billboard effects on actors and tiles. Each kind loads its textures
// as materials of one of the field's billboard systems; each object makes
// one sprite and ends by its own rule: a shadow with its actor, grass when
// the actor leaves the tile, a footprint once faded, a ripple or a swamp
// splash after one play of its animation.
#include "m1/fldeff_actor.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/field_actor_grid.h"
#include "m1/fieldmap.h"

namespace QZ_NS {

// Each kind has a resource block, made once with its materials, and any number of short-lived
// objects that draw with them. A start function fetches the block, fills a parameter struct and
// creates an object with the kind's header; the object's init then makes the sprite, its update
// decides when to end, and its delete removes the sprite. Failure travels as BB_NONE: a texture
// that did not load gives a material of that value, the sprite is then refused, and the object
// deletes itself. The blocks must outlive their objects, which keep pointers to them.
QZ_MACHDATA char fldeff_actor_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_sFileName", fldeff_actor_sFileName, "u8")
QZ_MACHDATA u16 GRASS_TEXTURES[GRASS_KINDS][4];
// Archive members by grass kind and season.
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_GRASS_TEXTURES", GRASS_TEXTURES, "u16")
QZ_MACHDATA u8 GRASS_END_ON_LEAVE[GRASS_KINDS];
// At 0 the grass may also hold on to the actor's InitGPos cell; at 1 it can be cut short while its
// opening animation still plays.
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_GRASS_END_ON_LEAVE", GRASS_END_ON_LEAVE, "u8")
QZ_MACHDATA u16 GRASS_STEP_ANIMS[GRASS_KINDS];
// The step each kind's sprite is set to once its opening animation is over.
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_GRASS_STEP_ANIMS", GRASS_STEP_ANIMS, "u16")
QZ_MACHDATA BlActAnimStep GRASS_ANIMS[GRASS_KINDS][FLDEFF_BB_ANIM_STEPS];
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_GRASS_ANIMS", GRASS_ANIMS, "u16*2")
QZ_MACHDATA BlActAnimStep RIPPLE_ANIM[FLDEFF_BB_ANIM_STEPS];
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_RIPPLE_ANIM", RIPPLE_ANIM, "u16*2")
QZ_MACHDATA BlActAnimStep SWAMP_ANIM[FLDEFF_BB_ANIM_STEPS];
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_SWAMP_ANIM", SWAMP_ANIM, "u16*2")
QZ_MACHDATA u16 FOOTMARK_TEXTURES[FOOTMARK_TEXTURES_COUNT];
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_FOOTMARK_TEXTURES", FOOTMARK_TEXTURES, "u16")
QZ_MACHDATA u8 FOOTMARK_TURN_TEXTURES[4][4];
// Indexed by the actor's last facing, then by his present one.
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_FOOTMARK_TURN_TEXTURES", FOOTMARK_TURN_TEXTURES, "u8")

// The sprites' animation sets, one animation each.
QZ_MACHDATA static const BlActAnimStep *sGrassAnimSets[GRASS_KINDS][1] = {
    {GRASS_ANIMS[0]}, {GRASS_ANIMS[1]}, {GRASS_ANIMS[2]}, {GRASS_ANIMS[3]},
    {GRASS_ANIMS[4]}, {GRASS_ANIMS[5]}, {GRASS_ANIMS[6]}, {GRASS_ANIMS[7]}};
// One entry, to match the count of 1 that StartAnim passes.
QZ_MACHDATA static const BlActAnimStep *sRippleAnimSet[1] = {RIPPLE_ANIM};
QZ_MACHDATA static const BlActAnimStep *sSwampAnimSet[1] = {SWAMP_ANIM};

namespace {

enum : u32 {
  // Positions and scales have 12 fraction bits, so 4096 is one unit.
  FX_ONE = 4096,
  ALPHA_FULL = 31,
  SHADOW_ALPHA = 19,
  SHADOW_POLYGON_OFFSET = 2,
  LIGHT_MASK = 1,
  DRAW_MODE_FLAT = 3,
  DRAW_MODE_UPRIGHT = 0,
  ACTOR_FLAG_RAIL = 0x2000,
  ACTOR_MV_SHADOW_OFF = 0x8000,
  // This and the next are indices into the bytes of an actor's model info.
  MDL_DRAW_TYPE = 3,
  MDL_DRAW_OFFSET_KEPT = 7,
  // Counted in updates: 16 at full strength, then 2 off the alpha at each one after.
  FOOTMARK_HOLD_FRAMES = 16,
  FOOTMARK_FADE_STEP = 2,
  DIR_UP = 0,
  DIR_DOWN = 1,
  MAT_TYPE_PALETTED = 2,
  MAT_TYPE_GRASS = 0,
  SIZE_16X16 = 0x11,
  SIZE_16X64 = 0x13,
  SIZE_32X128 = 0x24,
};

template <typename T>
T *Allocate(HeapID heap, u16 line) {
  // The memory is used as it comes and no constructor runs, so T has to be a plain struct.
  return (T *)QJL_HeapAllocate(heap, sizeof(T), TRUE, fldeff_actor_sFileName, line);
}

// A texture of the effect archive as one material; BB_NONE when the member
// cannot be read or the billboards have no room.
u16 LoadMaterial(FieldEffects *m, BlActSys *billboards, u32 member, u8 type, u8 sizeCode, u8 cell, bool filter) {
  QJL_ArcTool *arc = FieldEffects_GetArc(m);
  // The tests stand in this order so that a missing archive or an id out of range is caught before
  // anything is read.
  QJL_G3DRes *res = billboards && arc && member < QJL_ArcToolGetDataMax(arc) && QJL_ArcToolGetMemberBytes(arc, member)
                        ? QJL_G3DSysReadArcToolResource(arc, member)
                        : nullptr;
  u16 slot = 0;
  // Only the answer counts; the slot number itself is not used, as the load request below picks
  // its own place.
  if (!res || !BlActScene_GetAvailMatSlotIdx(BlActSys_GetScene(billboards), &slot)) {
    std::fprintf(stderr, "qzport: field effect texture %u of archive %u not loaded\n", member,
                 (unsigned)FIELD_EFFECT_ARCHIVE);
    if (res) QJL_G3DResFree(res);
    return BB_NONE;
  }
  // The table changes the texture in memory, so it has to be applied before the material is made
  // from it.
  if (filter) FieldEffects_ApplyLuminanceTable(m, res);
  const BlActMatLoadRequest r = {res, type, sizeCode, cell, cell, 1};
  const u16 index = BlActSys_ExecMatLoadRequests(billboards, &r, 1);
  // A refused request leaves the resource with this function, which frees it. After a success it
  // stays with the billboards.
  if (index == BB_NONE) QJL_G3DResFree(res);
  return index;
}

void FreeMaterial(BlActSys *billboards, u16 index) {
  // Skipping BB_NONE lets a block whose textures loaded only in part be freed the same way as a
  // full one.
  if (billboards && index != BB_NONE) BlActSys_FreeMaterials(billboards, index, 1);
}

// One sprite of `material`; BB_NONE when it cannot be made.
u16 AddSprite(BlActSys *billboards, u16 material, FX_fx16 scale, u8 alpha, const VEC_Vec &pos, void *work,
              u8 drawMode) {
  // Callers need not check their material first; a missing one ends here as a missing sprite.
  if (!billboards || material == BB_NONE) return BB_NONE;
  BlActActorRequest r{};
  r.scaleX = r.scaleY = scale;
  r.alpha = alpha;
  r.visible = 1;
  r.lightMask = LIGHT_MASK;
  r.position = pos;
  r.userData = work;
  return BlActSys_ExecActorRequests(billboards, material, &r, 1, drawMode);
}

void DeleteSprite(BlActSys *billboards, u16 handle) {
  // An object whose init got no sprite can still go through its delete function.
  if (billboards && handle != BB_NONE) BlActSys_DeleteActors(billboards, handle, 1);
}

void SetSpritePos(BlActSys *billboards, u16 handle, const VEC_Vec &pos) {
  // The handle belongs to the billboard system while positions belong to its scene, so it is
  // translated first.
  BlActScene_SetActorPos(BlActSys_GetScene(billboards), BlActSys_GetSceneActor(billboards, handle), &pos);
}

void StartAnim(BlActSys *billboards, u16 handle, const BlActAnimStep *const *set) {
  // The set has to be in place before animation 0 is chosen from it and started.
  BlActSys_SetActorAnims(billboards, handle, set, 1);
  BlActSys_SetActorAnim(billboards, handle, 0);
  BlActSys_SetActorAnimating(billboards, handle, 1);
}

BOOL AnimEnded(BlActSys *billboards, u16 handle) {
  u16 last = 0;
  return BlActSys_GetActorLastCmd(billboards, handle, &last);
}

// Fills the draw slot for the kinds whose sprites are not repositioned each frame; the shadow
// alone has a draw of its own.
void NoDraw(FieldTerrainEffectTCB *, void *) {}

// ---------------------------------------------------------------- shadow

struct ShadowParam {
  FldeffShadowBlock *block;
  FldActor *actor;
};
struct ShadowWork {
  // Decided by the update and acted on by the draw.
  u32 hidden;
  FldeffShadowBlock *block;
  FldActor *actor;
  // Taken at init and compared at each update, to notice that the pointer no longer stands for the
  // same actor.
  u16 identity[4];
  u16 handle;
};
// The work lives in a block of fixed size inside the effect object, so a struct that outgrows it
// must stop the build.
static_assert(sizeof(ShadowWork) <= FIELD_EFFECT_WORK_SIZE);

void FldeffShadow_Update(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (ShadowWork *)work;
  // Identity is checked first, because only then is the actor's system worth asking. Switching
  // shadows off deletes the object rather than hiding it, so a new start is needed to get the
  // shadow back.
  if (!FldAct_CheckIdentity(w->actor, w->identity) || !FldActSys_AreShadowsEnabled(w->actor->system)) {
    FieldEffects_DeleteObject(o);
    return;
  }
  w->hidden = IsActorHidden(w->actor) || CheckActorMovementFlag(w->actor, ACTOR_MV_SHADOW_OFF) ? 1 : 0;
}

void FldeffShadow_Init(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (ShadowWork *)work;
  const auto *p = (const ShadowParam *)FieldEffects_GetObjectParam(o);
  w->block = p->block;
  w->actor = p->actor;
  FldAct_GetIdentity(w->actor, w->identity);
  // The place does not matter yet, since the draw sets it before the sprite is shown from there.
  const VEC_Vec origin = {0, 0, 0};
  w->handle = AddSprite(w->block->billboards, w->block->material, FX_ONE, SHADOW_ALPHA, origin, w, DRAW_MODE_FLAT);
  if (w->handle == BB_NONE) {
    FieldEffects_DeleteObject(o);
    return;
  }
  const u8 polygon = SHADOW_POLYGON_OFFSET;
  BlActScene_SetActorPolygonId(w->block->scene, BlActSys_GetSceneActor(w->block->billboards, w->handle), &polygon);
  // One update at once, so `hidden` is settled before the first draw.
  FldeffShadow_Update(o, w);
}

void FldeffShadow_Exit(FieldTerrainEffectTCB *, void *work) {
  auto *w = (ShadowWork *)work;
  DeleteSprite(w->block->billboards, w->handle);
}

// The shadow lies one unit above the actor's position plus his offset. Models of draw type 10 or
// 11 add their world offset too, with its height replaced by half a unit down when the info byte
// is 0. Such a shadow ends up 4096 - 2048 = 2048, or half a unit, above the summed position.
void FldeffShadow_Draw(FieldTerrainEffectTCB *, void *work) {
  auto *w = (ShadowWork *)work;
  if (w->hidden) {
    BlActSys_SetActorVisible(w->block->billboards, w->handle, 0);
    return;
  }
  VEC_Vec pos, offset;
  CopyActorWPos(w->actor, &pos);
  CopyActorPosOffset(w->actor, &offset);
  VEC_Add(&pos, &offset, &pos);
  const NPCMdlInfo *info = GetActorMdlInfo(w->actor);
  const u8 drawType = info->bytes[MDL_DRAW_TYPE];
  if (drawType == 10 || drawType == 11) {
    CopyActorWPosOffset(w->actor, &offset);
    // The cast keeps the sum signed: FX_ONE is unsigned, and negating it directly would give a
    // huge positive number after the division.
    if (info->bytes[MDL_DRAW_OFFSET_KEPT] == 0) offset.y = -(FX_fx32)FX_ONE / 2;
    VEC_Add(&pos, &offset, &pos);
  }
  BlActSys_SetActorVisible(w->block->billboards, w->handle, 1);
  pos.y += FX_ONE;
  SetSpritePos(w->block->billboards, w->handle, pos);
}

// ---------------------------------------------------------------- grass

struct GrassParam {
  FldeffGrassBlock *block;
  FldActor *actor;
  // The cell the grass stands on, fixed at the start and compared with the actor's cell later.
  s32 gx, gz;
  u16 uniqueId, zoneId;
  VEC_Vec pos;
  // An index into the tables and materials; GrassTask_Start refuses values outside them.
  u32 grassKind;
};
struct GrassWork {
  GrassParam p;
  // 0 plays the opening animation, 1 sets the resting step, and 2 and 3 wait for the actor to go.
  u32 state;
  u16 identity[4];
  u16 handle;
};
static_assert(sizeof(GrassWork) <= FIELD_EFFECT_WORK_SIZE);

// The actor's present cell decides. For kinds marked 0, an actor moving up also counts as on the
// tile while his InitGPos cell is still this one, so the grass is kept a little longer.
BOOL GrassTask_IsActorOnTile(const GrassWork *w) {
  FldActor *a = w->p.actor;
  if (GetGPosX(a) == w->p.gx && GetGPosZ(a) == w->p.gz) return TRUE;
  if (GRASS_END_ON_LEAVE[w->p.grassKind] != 0 || a->motionDir != DIR_UP) return FALSE;
  return FldAct_GetInitGPosX(a) == w->p.gx && FldAct_GetInitGPosZ(a) == w->p.gz;
}

void GrassTask_Update(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (GrassWork *)work;
  BlActSys *bb = w->p.block->billboards;
  const bool same = FldAct_CheckIdentity(w->p.actor, w->identity);
  switch (w->state) {
    case 0:
      // Only kinds marked 1 stop in mid-animation, and only when the actor has left downwards.
      // Otherwise the play runs to its end, even if the actor has meanwhile been replaced; state 1
      // then deletes the object.
      if (GRASS_END_ON_LEAVE[w->p.grassKind] == 1 && same && !GrassTask_IsActorOnTile(w) &&
          w->p.actor->motionDir == DIR_DOWN) {
        FieldEffects_DeleteObject(o);
        return;
      }
      if (AnimEnded(bb, w->handle)) w->state = 1;
      return;
    case 1:
      if (!same) {
        FieldEffects_DeleteObject(o);
        return;
      }
      // From here on the sprite rests on its kind's step for as long as the actor stays.
      BlActSys_SetActorStep(bb, w->handle, GRASS_STEP_ANIMS[w->p.grassKind]);
      w->state = 2;
      return;
    case 2: w->state = 3; [[fallthrough]];
    default:
      if (!same || !GrassTask_IsActorOnTile(w)) FieldEffects_DeleteObject(o);
      return;
  }
}

void GrassTask_Init(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (GrassWork *)work;
  // Copied whole, because update and delete need the values long after the starter's local struct
  // is gone.
  w->p = *(const GrassParam *)FieldEffects_GetObjectParam(o);
  FldAct_GetIdentity(w->p.actor, w->identity);
  FieldEffects_SetObjectPos(o, &w->p.pos);
  BlActSys *bb = w->p.block->billboards;
  // Grass is drawn at twice the base scale and upright, unlike the other sprites here.
  w->handle = AddSprite(bb, w->p.block->materials[w->p.grassKind], 2 * FX_ONE, ALPHA_FULL, w->p.pos, w,
                        DRAW_MODE_UPRIGHT);
  if (w->handle == BB_NONE) {
    FieldEffects_DeleteObject(o);
    return;
  }
  StartAnim(bb, w->handle, sGrassAnimSets[w->p.grassKind]);
  // Mode 0 skips the opening animation, for grass that should already be standing at rest.
  w->state = FieldEffects_GetObjectMode(o) == 0 ? 1 : 0;
  // Running the update now gives mode 0 its resting step before the opening animation can be seen.
  GrassTask_Update(o, w);
}

void GrassTask_Delete(FieldTerrainEffectTCB *, void *work) {
  auto *w = (GrassWork *)work;
  DeleteSprite(w->p.block->billboards, w->handle);
}

// ---------------------------------------------------------------- footprints

struct FootmarkParam {
  FldeffFootmarkBlock *block;
  u32 texture;
};
struct FootmarkWork {
  FldeffFootmarkBlock *block;
  // Signed, so that the fade can pass below 0 and be noticed.
  s32 alpha;
  // Init does not set these two, so the work has to arrive with both at 0.
  u32 phase, frames;
  u16 handle;
};
static_assert(sizeof(FootmarkWork) <= FIELD_EFFECT_WORK_SIZE);

void FootmarkTask_Init(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FootmarkWork *)work;
  const auto *p = (const FootmarkParam *)FieldEffects_GetObjectParam(o);
  w->block = p->block;
  w->alpha = ALPHA_FULL;
  VEC_Vec pos;
  // The place comes from the object itself, where Footmark_SetActor put it, and not from the
  // parameters.
  FieldEffects_GetObjectPos(o, &pos);
  w->handle = AddSprite(w->block->billboards, w->block->materials[p->texture], FX_ONE, ALPHA_FULL, pos, w,
                        DRAW_MODE_FLAT);
  if (w->handle == BB_NONE) FieldEffects_DeleteObject(o);
}

void FootmarkTask_Update(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FootmarkWork *)work;
  if (w->phase == 0) {
    // The 16th update ends the hold, and the fade starts with the next one.
    if (++w->frames >= FOOTMARK_HOLD_FRAMES) w->phase = 1;
    return;
  }
  // From 31 the alpha runs 29, 27 and so on down to 1, which is 15 visible steps. The 16th gives
  // -1 and deletes the object, 32 updates after the start.
  w->alpha -= FOOTMARK_FADE_STEP;
  if (w->alpha < 0) {
    FieldEffects_DeleteObject(o);
    return;
  }
  const u8 alpha = (u8)w->alpha;
  BlActScene_SetActorAlpha(BlActSys_GetScene(w->block->billboards),
                           BlActSys_GetSceneActor(w->block->billboards, w->handle), &alpha);
}

void FootmarkTask_Delete(FieldTerrainEffectTCB *, void *work) {
  auto *w = (FootmarkWork *)work;
  DeleteSprite(w->block->billboards, w->handle);
}

// ---------------------------------------------------------------- ripple and swamp

struct SpriteParam {
  FldeffSpriteBlock *block;
  FldActor *actor;  // the swamp's
  VEC_Vec pos;      // the ripple's
};
struct SpriteWork {
  FldeffSpriteBlock *block;
  u16 handle;
};
static_assert(sizeof(SpriteWork) <= FIELD_EFFECT_WORK_SIZE);

// Shared by ripple and swamp. The caller must have set `block`, and the object may already be
// marked for deletion on return.
void OneShotSprite(FieldTerrainEffectTCB *o, SpriteWork *w, const VEC_Vec &pos, const BlActAnimStep *const *set) {
  w->handle = AddSprite(w->block->billboards, w->block->material, FX_ONE, ALPHA_FULL, pos, w, DRAW_MODE_FLAT);
  if (w->handle == BB_NONE) {
    FieldEffects_DeleteObject(o);
    return;
  }
  StartAnim(w->block->billboards, w->handle, set);
}

void RippleTask_Init(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (SpriteWork *)work;
  const auto *p = (const SpriteParam *)FieldEffects_GetObjectParam(o);
  w->block = p->block;
  // The object takes the same position as its sprite.
  FieldEffects_SetObjectPos(o, &p->pos);
  OneShotSprite(o, w, p->pos, sRippleAnimSet);
}

void SwampTask_Init(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (SpriteWork *)work;
  const auto *p = (const SpriteParam *)FieldEffects_GetObjectParam(o);
  w->block = p->block;
  VEC_Vec pos;
  // The actor is read once, here; the splash stays where it was made, 14 units lower and 10 back
  // along z, and does not follow him.
  CopyActorWPos(p->actor, &pos);
  pos.y -= 14 * FX_ONE;
  pos.z -= 10 * FX_ONE;
  OneShotSprite(o, w, pos, sSwampAnimSet);
}

// One play of the animation.
void OneShotTask_Update(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (SpriteWork *)work;
  if (AnimEnded(w->block->billboards, w->handle)) FieldEffects_DeleteObject(o);
}

void OneShotTask_Free(FieldTerrainEffectTCB *, void *work) {
  auto *w = (SpriteWork *)work;
  DeleteSprite(w->block->billboards, w->handle);
}

// The block is returned even when its texture failed to load. Its material is then BB_NONE, and
// the objects started from it end at once.
FldeffSpriteBlock *CreateSpriteKind(FieldEffects *m, HeapID heap, u32 member, u16 line) {
  auto *b = Allocate<FldeffSpriteBlock>(heap, line);
  b->manager = m;
  b->billboards = Field_GetWildEffectBlAct(FieldEffects_GetField(m));
  b->material = LoadMaterial(m, b->billboards, member, MAT_TYPE_PALETTED, SIZE_16X64, 16, true);
  return b;
}

void FreeMaterialsAndBlock(BlActSys *billboards, const u16 *materials, u32 count, void *block) {
  // `materials` points into `block`, so the block can be freed only after the loop.
  for (u32 i = 0; i < count; i++) FreeMaterial(billboards, materials[i]);
  QJL_HeapFree(block);
}

void FreeSpriteKind(void *block) {
  if (auto *b = (FldeffSpriteBlock *)block) FreeMaterialsAndBlock(b->billboards, &b->material, 1, b);
}

}  // namespace

// The functions stand in the order init, delete, update, draw.
QZ_MACHDATA FieldEffectObjHeader SHADOW_TASK_VTABLE = {0, FldeffShadow_Init, FldeffShadow_Exit, FldeffShadow_Update,
                                                       FldeffShadow_Draw};
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_SHADOW_TASK_VTABLE", SHADOW_TASK_VTABLE, "u32,ptr*4")
QZ_MACHDATA FieldEffectObjHeader GRASS_TASK_VTABLE = {0, GrassTask_Init, GrassTask_Delete, GrassTask_Update, NoDraw};
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_GRASS_TASK_VTABLE", GRASS_TASK_VTABLE, "u32,ptr*4")
QZ_MACHDATA FieldEffectObjHeader FOOTMARK_TASK_VTABLE = {0, FootmarkTask_Init, FootmarkTask_Delete,
                                                         FootmarkTask_Update, NoDraw};
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_FOOTMARK_TASK_VTABLE", FOOTMARK_TASK_VTABLE, "u32,ptr*4")
QZ_MACHDATA FieldEffectObjHeader RIPPLE_TASK_VTABLE = {0, RippleTask_Init, OneShotTask_Free, OneShotTask_Update,
                                                       NoDraw};
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_RIPPLE_TASK_VTABLE", RIPPLE_TASK_VTABLE, "u32,ptr*4")
QZ_MACHDATA FieldEffectObjHeader SWAMP_TASK_VTABLE = {0, SwampTask_Init, OneShotTask_Free, OneShotTask_Update,
                                                      NoDraw};
QZ_ASSET(QZ_GAME_CODE, "fldeff_actor_SWAMP_TASK_VTABLE", SWAMP_TASK_VTABLE, "u32,ptr*4")

// ---------------------------------------------------------------- the kinds' resources

void *FieldEffect_Shadow_Create(FieldEffects *m, HeapID heap) {
  auto *b = Allocate<FldeffShadowBlock>(heap, __LINE__);
  b->manager = m;
  // Shadows and footprints use this billboard system; grass, ripple and swamp use the wild one.
  b->billboards = Field_GetEffectBlAct(FieldEffects_GetField(m));
  b->scene = b->billboards ? BlActSys_GetScene(b->billboards) : nullptr;
  // The shadow's texture is the one loaded without the luminance table.
  b->material = LoadMaterial(m, b->billboards, SHADOW_TEXTURE_MEMBER, MAT_TYPE_PALETTED, SIZE_16X16, 16, false);
  return b;
}

void FieldEffect_Shadow_Free(FieldEffects *, void *block) {
  if (auto *b = (FldeffShadowBlock *)block) FreeMaterialsAndBlock(b->billboards, &b->material, 1, b);
}

void *loadGrassEffects(FieldEffects *m, HeapID heap) {
  auto *b = Allocate<FldeffGrassBlock>(heap, __LINE__);
  b->manager = m;
  b->billboards = Field_GetWildEffectBlAct(FieldEffects_GetField(m));
  // The mask keeps the season inside the table's four columns. Only the present season's textures
  // are loaded, so a change of season shows once the block is made anew.
  const u32 season = FieldEffects_GetSeason(m) & 3;
  for (u32 k = 0; k < GRASS_KINDS; k++)
    b->materials[k] = LoadMaterial(m, b->billboards, GRASS_TEXTURES[k][season], MAT_TYPE_GRASS, SIZE_32X128, 32, true);
  return b;
}

void freeGrassEffects(FieldEffects *, void *block) {
  if (auto *b = (FldeffGrassBlock *)block) FreeMaterialsAndBlock(b->billboards, b->materials, GRASS_KINDS, b);
}

void *Footmark_Init(FieldEffects *m, HeapID heap) {
  auto *b = Allocate<FldeffFootmarkBlock>(heap, __LINE__);
  b->manager = m;
  b->billboards = Field_GetEffectBlAct(FieldEffects_GetField(m));
  for (u32 i = 0; i < FOOTMARK_TEXTURES_COUNT; i++)
    b->materials[i] = LoadMaterial(m, b->billboards, FOOTMARK_TEXTURES[i], MAT_TYPE_PALETTED, SIZE_16X16, 16, true);
  // How far a footprint of type 4 is lowered: 2 units.
  b->heightOffset = 2 * FX_ONE;
  return b;
}

void Footmark_Delete(FieldEffects *, void *block) {
  if (auto *b = (FldeffFootmarkBlock *)block)
    FreeMaterialsAndBlock(b->billboards, b->materials, FOOTMARK_TEXTURES_COUNT, b);
}

void *FldeffRipple_Create(FieldEffects *m, HeapID heap) {
  return CreateSpriteKind(m, heap, RIPPLE_TEXTURE_MEMBER, __LINE__);
}
void FldeffRipple_Delete(FieldEffects *, void *block) { FreeSpriteKind(block); }
void *FldeffSwamp_Create(FieldEffects *m, HeapID heap) {
  return CreateSpriteKind(m, heap, SWAMP_TEXTURE_MEMBER, __LINE__);
}
void FldeffSwamp_Delete(FieldEffects *, void *block) { FreeSpriteKind(block); }

// ---------------------------------------------------------------- starts

FieldTerrainEffectTCB *FldeffShadow_Start(FldActor *actor, FieldEffects *m) {
  // No block means the kind was not loaded, and the caller gets null instead of an object.
  auto *block = (FldeffShadowBlock *)FieldEffects_GetHandleData(m, FLDEFF_SHADOW);
  if (!block) return nullptr;
  const ShadowParam p = {block, actor};
  return FieldEffects_TCBCreate(m, &SHADOW_TASK_VTABLE, nullptr, 0, &p, 0);
}

FieldTerrainEffectTCB *GrassTask_Start(FieldEffects *m, FldActor *actor, u32 mode, u32 grassKind) {
  auto *block = (FldeffGrassBlock *)FieldEffects_GetHandleData(m, FLDEFF_GRASS);
  if (grassKind >= GRASS_KINDS || !block) return nullptr;
  GrassParam p{};
  p.block = block;
  p.actor = actor;
  p.gx = GetGPosX(actor);
  p.gz = GetGPosZ(actor);
  p.uniqueId = GetActorUID(actor);
  p.zoneId = actor->zoneId;
  p.grassKind = grassKind;
  VEC_Vec actorPos;
  CopyActorWPos(actor, &actorPos);
  p.pos.y = actorPos.y;
  ConvGXZToVector(p.gx, p.gz, &p.pos);
  if (CheckActorFlag(actor, ACTOR_FLAG_RAIL)) {
    // On a rail the height comes from the actor himself, raised by 7 units, and the map is not
    // asked.
    p.pos.y = actorPos.y + 7 * FX_ONE;
  } else {
    // Starts as the actor's own height, which remains if the lookup writes nothing.
    FX_fx32 height = actorPos.y;
    GetHeightFromMap(actor, &p.pos, &height);
    p.pos.y = height + 9 * FX_ONE;
  }
  p.pos.z -= 2 * FX_ONE;
  return FieldEffects_TCBCreate(m, &GRASS_TASK_VTABLE, nullptr, mode, &p, 0);
}

// Gives an index into the footprint materials. The mask keeps both facings within the 4 by 4 turn
// table. Types 0 and 2 go by the present facing alone, the others by the turn from the last one:
// for type 3 a table entry of 5 gives 15, for type 4 it gives 21. An unknown type gets 0.
u32 Footmark_GetTexture(FldActor *actor, u32 type) {
  const u32 d = (u32)GetActorFaceDir(actor) & 3, p = (u32)GetActorLastFaceDir(actor) & 3;
  switch (type) {
    case 0: return d;
    case 1: return FOOTMARK_TURN_TEXTURES[p][d];
    case 2: return d + 10;
    case 3: return FOOTMARK_TURN_TEXTURES[p][d] + 10u;
    case 4: return FOOTMARK_TURN_TEXTURES[p][d] + 16u;
    default: return 0;
  }
}

FieldTerrainEffectTCB *Footmark_SetActor(FldActor *actor, FieldEffects *m, u32 type) {
  auto *block = (FldeffFootmarkBlock *)FieldEffects_GetHandleData(m, FLDEFF_FOOTMARK);
  if (!block) return nullptr;
  const u32 texture = Footmark_GetTexture(actor, type);
  // The turn table is the ROM's: an entry past the textures shows none.
  if (texture >= FOOTMARK_TEXTURES_COUNT) return nullptr;
  VEC_Vec pos;
  CopyActorWPos(actor, &pos);
  VEC_Vec centre = pos;
  // The print is centred on the actor's InitGPos cell and takes only its height from where he is
  // now.
  ConvGXZToVector(FldAct_GetInitGPosX(actor), FldAct_GetInitGPosZ(actor), &centre);
  pos.x = centre.x;
  pos.z = centre.z;
  if ((type == 0 || type == 4) && (texture == 2 || texture == 3)) pos.z -= 2 * FX_ONE;
  if (type == 4) pos.y -= block->heightOffset;
  const FootmarkParam p = {block, texture};
  // The position goes in as the object's own, which is where FootmarkTask_Init reads it.
  return FieldEffects_TCBCreate(m, &FOOTMARK_TASK_VTABLE, &pos, 0, &p, 0);
}

FieldTerrainEffectTCB *FldeffRipple_Start(FieldEffects *m, s16 gx, s16 gz, FX_fx32 height) {
  auto *block = (FldeffSpriteBlock *)FieldEffects_GetHandleData(m, FLDEFF_RIPPLE);
  if (!block) return nullptr;
  SpriteParam p{};
  p.block = block;
  ConvGXZToVector(gx, gz, &p.pos);
  // The sprite sits 8 units below the given height: 0x10000, or 16 units, becomes 0x8000.
  p.pos.y = height - 8 * FX_ONE;
  p.pos.z -= 5 * FX_ONE;
  return FieldEffects_TCBCreate(m, &RIPPLE_TASK_VTABLE, nullptr, 0, &p, 0);
}

FieldTerrainEffectTCB *FldeffSwamp_Start(FieldEffects *m, FldActor *actor) {
  auto *block = (FldeffSpriteBlock *)FieldEffects_GetHandleData(m, FLDEFF_SWAMP);
  if (!block) return nullptr;
  SpriteParam p{};
  p.block = block;
  // The position in the parameters stays zero, since SwampTask_Init works it out from the actor.
  p.actor = actor;
  return FieldEffects_TCBCreate(m, &SWAMP_TASK_VTABLE, nullptr, 0, &p, 0);
}

}  // namespace QZ_NS
