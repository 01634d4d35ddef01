// Ground-contact effects. Each billboard kind loads its models, animations,
// textures and billboard sets together and frees the same groups; an
// effect bound to a map object ends on the first update or draw after its
// object is gone or changed.
#include "e/field_ground_effects.h"

#include "base/machine_mem.h"

#include "e/billboard.h"
#include "e/field_anim_manager.h"
#include "e/field_effect_manager.h"
#include "e/field_system.h"
#include "e/map_object.h"
#include "e/rom_table.h"
#include "e/system.h"
#include "e/terrain_collision.h"

namespace QZ_NS {

// The frame sequences of the kinds' billboard sets.
QZ_MACHDATA static BillboardAnimSeq ov01_02209178[2];
VAZ_ROM_TABLE("ov01_02209178", ov01_02209178, "s32*3")
QZ_MACHDATA static BillboardAnimSeq ov01_02209190[2];
VAZ_ROM_TABLE("ov01_02209190", ov01_02209190, "s32*3")
QZ_MACHDATA static BillboardAnimSeq ov01_02209160[2];
VAZ_ROM_TABLE("ov01_02209160", ov01_02209160, "s32*3")
QZ_MACHDATA static BillboardAnimSeq ov01_022091A8[2];
VAZ_ROM_TABLE("ov01_022091A8", ov01_022091A8, "s32*3")
QZ_MACHDATA static BillboardAnimSeq ov01_022091D4[2];
VAZ_ROM_TABLE("ov01_022091D4", ov01_022091D4, "s32*3")
QZ_MACHDATA static BillboardAnimSeq ov01_02209200[2];
VAZ_ROM_TABLE("ov01_02209200", ov01_02209200, "s32*3")
QZ_MACHDATA static BillboardAnimSeq ov01_0220922C[2];
VAZ_ROM_TABLE("ov01_0220922C", ov01_0220922C, "s32*3")
QZ_MACHDATA static BillboardAnimSeq ov01_02209258[2];
VAZ_ROM_TABLE("ov01_02209258", ov01_02209258, "s32*3")
QZ_MACHDATA static BillboardAnimSeq ov01_022092A8[2];
VAZ_ROM_TABLE("ov01_022092A8", ov01_022092A8, "s32*3")

namespace {

// FRAME is 1.0 in fixed point: one animation frame per update, and also the unscaled size in
// Mount_Draw.
constexpr FX_fx32 FRAME = 4096, TILE = 0x10000, HALF_TILE = 0x8000;
constexpr u32 PUDDLE_MODEL = 29, PUDDLE_ANIM = 134, MUD_MODEL = 30, MUD_ANIM = 135;
// Lengths in whole frames, to be multiplied by FRAME before comparing: 12 ripple frames are 49152.
constexpr s32 RIPPLE_FRAMES = 12, DUST_FRAMES = 9, PUFF_FRAMES = 7;

// ---------------------------------------------------------------- the billboard kinds' resources

struct Member {
  u32 id, member;
};
// `model`, `anim` and `texture` are the ids the parts were registered under, not positions in the
// arrays of KindSpec.
struct SetSpec {
  u32 id, model, anim, texture;
  const BillboardAnimSeq *frames;
};
// The counts say how many entries are in use. They cannot be inferred from the arrays, because
// unused entries are zero and 0 is also a real id in the grass kind.
struct KindSpec {
  u32 models, anims, textures, sets;
  Member model[2], anim[4], texture[4];
  SetSpec set[4];
};

// Creation and freeing both read this, so they agree on what a kind owns. Kinds register with the
// same manager, so model, animation and texture ids must not repeat between kinds within their
// group.
KindSpec SpecOf(u32 kind) {
  switch (kind) {
  case GRASS_RENDERER_KIND:
    // The three sets after GRASS_SET share model id 5 and differ in animation, texture and frame
    // sequence.
    return {2, 4, 4, 4,
            {{0, 126}, {5, 127}},
            {{0, 140}, {3, 141}, {4, 142}, {5, 143}},
            {{0, 25}, {4, 16}, {5, 0}, {6, 1}},
            {{GRASS_SET, 0, 0, 0, ov01_02209178},
             {5, 5, 3, 4, ov01_02209190},
             {6, 5, 4, 5, ov01_02209160},
             {7, 5, 5, 6, ov01_022091A8}}};
  case RIPPLE_RENDERER_KIND:
    return {1, 1, 1, 1, {{3, 119}}, {{2, 144}}, {{2, 18}}, {{RIPPLE_SET, 3, 2, 2, ov01_022091D4}}};
  case LANDING_DUST_RENDERER_KIND:
    return {1, 1, 1, 1, {{6, 121}}, {{6, 145}}, {{7, 20}}, {{LANDING_DUST_SET, 6, 6, 7, ov01_02209200}}};
  case VERY_TALL_GRASS_RENDERER_KIND:
    return {1, 1, 1, 1, {{7, 122}}, {{7, 146}}, {{8, 21}}, {{VERY_TALL_GRASS_SET, 7, 7, 8, ov01_0220922C}}};
  case UNDRAWN_GROUND_RENDERER_KIND:
    return {1, 1, 1, 1, {{8, 123}}, {{8, 147}}, {{9, 22}}, {{10, 8, 8, 9, ov01_02209258}}};
  case REMOVAL_PUFF_RENDERER_KIND:
    return {1, 1, 1, 1, {{9, 124}}, {{9, 148}}, {{10, 23}}, {{REMOVAL_PUFF_SET, 9, 9, 10, ov01_022092A8}}};
  // All counts are zero, so the load and free loops do nothing for an unknown kind.
  default: return {};
  }
}

void *CreateBillboardKind(FieldEffectManager *m, u32 kind) {
  auto *r = static_cast<GroundBillboardRenderer *>(ov01_021F1430(m, sizeof(GroundBillboardRenderer), FALSE, 0));
  if (!r) return nullptr;
  // `kind` must be kept, since FieldEffect_FreeGroundBillboardKind rebuilds the list of ids from
  // it.
  r->manager = m, r->kind = kind;
  const KindSpec s = SpecOf(kind);
  // Models, animations and textures come before the sets, which refer to them by id.
  for (u32 i = 0; i < s.models; i++) ov01_021F18D4(m, s.model[i].id, s.model[i].member);
  for (u32 i = 0; i < s.anims; i++) ov01_021F1908(m, s.anim[i].id, s.anim[i].member);
  for (u32 i = 0; i < s.textures; i++) ov01_021F1930(m, s.texture[i].id, s.texture[i].member, 0);
  for (u32 i = 0; i < s.sets; i++)
    ov01_021F1758(m, s.set[i].id, s.set[i].model, s.set[i].anim, s.set[i].texture, 0, s.set[i].frames);
  return r;
}

// Loads one model and one animation into the renderer. Splashes of the kind share them, each
// adding its own playback state in Splash_Init.
void *CreateSplashKind(FieldEffectManager *m, u32 modelMember, u32 animMember) {
  auto *r = static_cast<SplashRenderer *>(ov01_021F1430(m, sizeof(SplashRenderer), FALSE, 0));
  if (!r) return nullptr;
  r->manager = m;
  ov01_021F19F4(m, &r->model, 0, modelMember, FALSE);
  ov01_021F1A18(m, &r->anim, 0, animMember, FALSE);
  return r;
}

// ---------------------------------------------------------------- effects bound to a map object

void Identify(GroundEffect *w) {
  // Sprite ID, object ID and map together are what Same compares later, so a changed sprite ends
  // the effect as surely as a different object does.
  const MapObject *o = w->args.object;
  w->spriteId = o->spriteId, w->objectId = MapObject_GetID(o), w->mapId = MapObject_GetMapID(o);
}
// An init's start: the creator's record and the object's identity.
GroundEffect *Begin(FieldAnimManager *e, void *work) {
  auto *w = static_cast<GroundEffect *>(work);
  // The record is copied whole because it is a local of the starter and does not outlive the call.
  w->args = *static_cast<const GrassArgs *>(FieldAnimManager_GetUserData(e));
  Identify(w);
  return w;
}
bool Same(const GroundEffect *w) {
  return MapObject_MatchesSpriteIDAndMap(w->args.object, w->spriteId, w->objectId, w->mapId) != 0;
}
// `dz` shifts only the drawn billboard; the effect's stored position is left alone, so the shift
// does not add up over draws.
void Place(FieldAnimManager *e, const GroundEffect *w, FX_fx32 dz) {
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  at.z += dz;
  sub_02023E50(w->billboard, &at);
}
bool Hidden(const MapObject *o) { return (o->flags & MAP_OBJ_HIDDEN) != 0; }

// The ground under the grass's tile corner, when there is any.
bool GroundUnder(const GroundEffect *w, FX_fx32 *y) {
  // `source` stays 0 unless the lookup finds ground, and it alone decides success. On failure, or
  // with no field system, `*y` keeps the caller's height.
  u8 source = 0;
  const FX_fx32 h = w->args.fieldSystem ? FieldSystem_GetTerrainHeight(w->args.fieldSystem, *y, w->args.x * TILE,
                                                                        w->args.z * TILE, &source)
                                        : 0;
  if (source) *y = h;
  return source != 0;
}

// The renderer's kind decides between the two sets, which lets both kinds of grass share the same
// callbacks.
u32 GrassSet(const GroundEffect *w) {
  return w->args.renderer && w->args.renderer->kind == VERY_TALL_GRASS_RENDERER_KIND ? (u32)VERY_TALL_GRASS_SET
                                                                                     : (u32)GRASS_SET;
}
bool VeryTall(const GroundEffect *w) { return GrassSet(w) == VERY_TALL_GRASS_SET; }

// Jumps straight to the resting frame, given in fixed point. Very tall grass also gets an advance
// of zero frames after the jump.
void Settle(GroundEffect *w) {
  sub_02023F1C(w->billboard, (FX_fx32)GRASS_SETTLED_FRAME * FRAME);
  if (VeryTall(w)) sub_02023F04(w->billboard, 0);
}

BOOL Grass_Init(FieldAnimManager *e, void *work) {
  GroundEffect *w = Begin(e, work);
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  FX_fx32 y = at.y;
  // The object's height is used for now if no ground is found; Grass_Update then keeps trying.
  w->heightFound = GroundUnder(w, &y);
  // Centred in x, but in z set 0x12000 from the tile's near edge, 2 units past its far one: tile 2
  // gives 0x32000.
  at = {w->args.x * TILE + HALF_TILE, y, w->args.z * TILE + 0x12000};
  FieldAnimManager_SetPosition(e, &at);
  w->billboard = ov01_021F1740(w->args.manager, GrassSet(w), &at);
  // Fails the start, since update and draw use the billboard without testing it.
  if (!w->billboard) return FALSE;
  sub_02023EA4(w->billboard, Hidden(w->args.object) ? 0 : 1);
  // A parameter of 0 skips the animation: the grass appears settled and goes directly to the
  // holding state.
  if (FieldAnimManager_GetUserInt(e) == 0) {
    Settle(w);
    w->state = 2;
  }
  return TRUE;
}

// Shared by the grass, ripple and dust effects. It releases only the billboard, as the set behind
// it belongs to the renderer.
void Billboard_Delete(FieldAnimManager *, void *work) {
  auto *w = static_cast<GroundEffect *>(work);
  if (w->billboard) sub_02023DA4(w->billboard);
  w->billboard = nullptr;
}

void Grass_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<GroundEffect *>(work);
  const MapObject *o = w->args.object;
  if (!Same(w)) {
    ov01_021F1640(e);
    return;
  }
  sub_02023EA4(w->billboard, Hidden(o) ? 0 : 1);
  // Repeats the ground lookup on each update until it succeeds once, then leaves the height fixed.
  if (!w->heightFound) {
    VEC_Vec at;
    FieldAnimManager_GetPosition(e, &at);
    FX_fx32 y = at.y;
    if ((w->heightFound = GroundUnder(w, &y))) {
      at.y = y;
      FieldAnimManager_SetPosition(e, &at);
    }
  }
  switch (w->state) {
  // State 0 plays a frame per update up to the settled frame, state 1 pins the billboard there on
  // the following update, and state 2 holds it until the object moves off.
  case 0:
    sub_02023F04(w->billboard, FRAME);
    if (sub_02023F70(w->billboard) >= (FX_fx32)GRASS_SETTLED_FRAME * FRAME) w->state = 1;
    break;
  case 1:
    Settle(w);
    w->state = 2;
    break;
  default: {
    // `dx` and `dz` are the object's distance from the grass tile at the start. With the object at
    // x 10 and grass at 9, `dx` is 1 and 10 - 1 matches; a move to 11 gives 10 and ends the grass.
    // This is tested only in the holding state, so leaving the tile does not cut the animation
    // short.
    const bool stays = o->x - w->args.dx == w->args.x && o->z - w->args.dz == w->args.z &&
                       (w->args.facing == GRASS_ANY_FACING || o->facing == (s32)w->args.facing);
    if (!stays) ov01_021F1640(e);
  }
  }
}

void Grass_Draw(FieldAnimManager *e, void *work) {
  auto *w = static_cast<GroundEffect *>(work);
  // Checked again here because the object may have changed since the update; nothing is drawn once
  // it has.
  if (!Same(w)) {
    ov01_021F1640(e);
    return;
  }
  Place(e, w, 0);
}

// A missing manager leaves the field system and renderer null, which Start then refuses. Offsets
// stay zero and the facing is GRASS_ANY_FACING, so by default the effect is tied to the object's
// own tile whichever way it faces.
GrassArgs ArgsOf(MapObject *o, u32 kind) {
  GrassArgs a{};
  a.manager = ov01_021F146C(o);
  a.fieldSystem = a.manager ? ov01_021F1468(a.manager) : nullptr;
  a.renderer = a.manager ? static_cast<GroundBillboardRenderer *>(ov01_021F1450(a.manager, kind)) : nullptr;
  a.object = o;
  a.x = o->x, a.y = o->y, a.z = o->z;
  a.facing = GRASS_ANY_FACING;
  return a;
}

// Guarantees the callbacks a manager and a renderer, which Dust_Init and Dust_Update rely on when
// they read the kind. `a` is this function's own copy and lasts until the start returns.
FieldAnimManager *Start(const FieldEffectTemplate *t, GrassArgs a, const VEC_Vec &at, s32 parameter) {
  if (!a.manager || !a.renderer) return nullptr;
  return ov01_021F1620(a.manager, t, &at, parameter, &a, (u32)MapObject_GetPriorityPlusValue(a.object, 2));
}

// Centre of the object's tile at its height.
VEC_Vec TileCentre(const MapObject *o) {
  VEC_Vec at;
  MapObject_CopyPositionVector(o, &at);
  // Only x and z are replaced, so the object's height is kept: tile 4 becomes 0x48000.
  at.x = o->x * TILE + HALF_TILE, at.z = o->z * TILE + HALF_TILE;
  return at;
}

BOOL Ripple_Init(FieldAnimManager *e, void *work) {
  GroundEffect *w = Begin(e, work);
  const VEC_Vec none = {0, 0, 0};
  // The starting point does not matter, as Ripple_Draw places the billboard from the object each
  // time.
  w->billboard = ov01_021F1740(w->args.manager, RIPPLE_SET, &none);
  return w->billboard != nullptr;
}

void Ripple_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<GroundEffect *>(work);
  const MapObject *o = w->args.object;
  const bool looping = FieldAnimManager_GetUserInt(e) == 1;
  // A looping ripple lasts as long as the object carries MAP_OBJ_RIPPLE. One that plays once
  // ignores the flag and ends with its last frame.
  if (!Same(w) || (looping && !(o->flags & MAP_OBJ_RIPPLE))) {
    ov01_021F1640(e);
    return;
  }
  sub_02023EA4(w->billboard, Hidden(o) ? 0 : 1);
  sub_02023F04(w->billboard, FRAME);
  if (sub_02023F30(w->billboard) < RIPPLE_FRAMES * FRAME) return;
  // Back to frame 0 for another round; only a parameter of exactly 1 loops.
  if (looping) sub_02023F1C(w->billboard, 0);
  else ov01_021F1640(e);
}

void Ripple_Draw(FieldAnimManager *e, void *work) {
  auto *w = static_cast<GroundEffect *>(work);
  if (!Same(w)) {
    ov01_021F1640(e);
    return;
  }
  const MapObject *o = w->args.object;
  VEC_Vec at;
  MapObject_CopyPositionVector(o, &at);
  // The ripple follows the object, moved by its facing vector and half a tile further along z.
  at.x += o->facingVec.x;
  at.z += o->facingVec.z + HALF_TILE;
  sub_02023E50(w->billboard, &at);
}

// Serves both the landing dust and the removal puff; the renderer's kind picks the set here and
// the length in Dust_Update.
BOOL Dust_Init(FieldAnimManager *e, void *work) {
  GroundEffect *w = Begin(e, work);
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  w->billboard = ov01_021F1740(w->args.manager,
                               w->args.renderer->kind == REMOVAL_PUFF_RENDERER_KIND ? (u32)REMOVAL_PUFF_SET
                                                                                    : (u32)LANDING_DUST_SET,
                               &at);
  return w->billboard != nullptr;
}

// Makes no identity check, so the dust plays to its end where it was placed even if the object has
// gone. That suits a puff shown on removal.
void Dust_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<GroundEffect *>(work);
  sub_02023F04(w->billboard, FRAME);
  const s32 last = w->args.renderer->kind == REMOVAL_PUFF_RENDERER_KIND ? PUFF_FRAMES : DUST_FRAMES;
  if (sub_02023F30(w->billboard) >= last * FRAME) ov01_021F1640(e);
}

void Dust_Draw(FieldAnimManager *e, void *work) { Place(e, static_cast<GroundEffect *>(work), HALF_TILE); }

// ---------------------------------------------------------------- splashes

struct SplashArgs {
  FieldEffectManager *manager;
  SplashRenderer *renderer;
};

// The animation state and render object are the splash's own, while the model and animation data
// are the renderer's, so several splashes can play out of step. The animation is set up first
// because the render object is created with it.
BOOL Splash_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<Splash *>(work);
  const auto *a = static_cast<const SplashArgs *>(FieldAnimManager_GetUserData(e));
  w->manager = a->manager, w->renderer = a->renderer;
  ov01_021F1A34(w->manager, &w->anim, &w->renderer->model, &w->renderer->anim, 0);
  Simple3D_CreateRenderObjectWithAnim(&w->object, &w->renderer->model, &w->anim);
  return TRUE;
}

// Only this splash's playback state is freed; the model and animation data stay with the renderer
// for the next one.
void Splash_Delete(FieldAnimManager *, void *work) { Simple3D_FreeAnimObject(&static_cast<Splash *>(work)->anim); }

void Splash_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<Splash *>(work);
  // Tested before advancing, so the splash is not ended in the same update that brings it to its
  // last frame.
  if (Simple3D_AnimReachedEnd(&w->anim)) {
    ov01_021F1640(e);
    return;
  }
  Simple3D_UpdateAnim(&w->anim, FRAME, FALSE);
}

void Splash_Draw(FieldAnimManager *e, void *work) {
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  Simple3D_DrawRenderObjWithPos(&static_cast<Splash *>(work)->object, &at);
}

FieldAnimManager *StartSplash(const FieldEffectTemplate *t, u32 kind, MapObject *o, s32 x, s32 y, s32 z,
                              FX_fx32 dz) {
  FieldEffectManager *m = ov01_021F146C(o);
  if (!m) return nullptr;
  const SplashArgs a = {m, static_cast<SplashRenderer *>(ov01_021F1450(m, kind))};
  if (!a.renderer) return nullptr;
  // The height comes from the object's previous y in half-tile steps, less one: 3 gives 3 * 0x8000
  // - 0x8000 = 0x10000. The `y` argument moves the splash along z instead, by 8 raw fixed-point
  // units each, so 0x200 shifts it by one unit.
  VEC_Vec at = {x * TILE + HALF_TILE, MapObject_GetPreviousYCoord(o) * HALF_TILE - HALF_TILE,
                z * TILE + HALF_TILE + y * 8 + dz};
  return ov01_021F1620(m, t, &at, 0, const_cast<SplashArgs *>(&a), (u32)MapObject_GetPriorityPlusValue(o, 2));
}

// ---------------------------------------------------------------- rock-climb mount

constexpr u16 kMountTurns[4] = {0x8000, 0, 0xC000, 0x4000};

BOOL Mount_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<RockClimbMount *>(work);
  *w = *static_cast<const RockClimbMount *>(FieldAnimManager_GetUserData(e));
  // The copied record already holds a `follow`, but the start parameter has the last word.
  w->follow = FieldAnimManager_GetUserInt(e) != 0;
  RockClimbRenderer *r = w->renderer;
  // The first mount loads the shared model, and later ones only add a reference. Both `loaded` and
  // the count must therefore be zero in a new renderer.
  if (r->references == 0 && !r->loaded) {
    ov01_021F19F4(w->manager, &r->model, 0, ROCK_CLIMB_MEMBER, FALSE);
    Simple3D_CreateRenderObject(&r->object, &r->model);
    r->loaded = TRUE;
  }
  r->references++;
  return TRUE;
}

void Mount_Delete(FieldAnimManager *, void *work) {
  RockClimbRenderer *r = static_cast<RockClimbMount *>(work)->renderer;
  if (--r->references < 0) {
    QJX_AssertFail();
    // Restores the count after an unbalanced delete, so the test below can still free the model.
    r->references = 0;
  }
  // The last mount to go frees the model and clears `loaded`, which lets the next one load it
  // again.
  if (r->references == 0 && r->loaded) {
    Simple3D_FreeModel(&r->model);
    r->loaded = FALSE;
  }
}

void Mount_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<RockClimbMount *>(work);
  // A mount that does not follow stays where it was last placed and leaves the rider's sprite
  // offset alone.
  if (!w->follow) return;
  const VEC_Vec none = {0, 0, 0};
  MapObject_SetSpriteOffset(w->object, &none);
  VEC_Vec at;
  MapObject_CopyPositionVector(w->object, &at);
  FieldAnimManager_SetPosition(e, &at);
}

void Mount_Draw(FieldAnimManager *e, void *work) {
  auto *w = static_cast<RockClimbMount *>(work);
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  const VEC_Vec one = {FRAME, FRAME, FRAME};
  // A facing outside 0 to 3 gives no turn at all, which differs from facing 0 with its half
  // circle.
  const u16 angles[3] = {0, (u32)w->facing < 4 ? kMountTurns[w->facing] : (u16)0, 0};
  Simple3D_DrawRenderObjRotationAngles(&w->renderer->object, &at, &one, angles);
}

} // namespace

// The two splash templates have the same callbacks; what differs is the renderer their starters
// pass in, and with it the model. The grass and dust pairs below work the same way.
QZ_MACHDATA static FieldEffectTemplate ov01_02209110 = {sizeof(Splash), Splash_Init, Splash_Delete, Splash_Update,
                                                        Splash_Draw};
QZ_MACHDATA static FieldEffectTemplate ov01_02209124 = {sizeof(Splash), Splash_Init, Splash_Delete, Splash_Update,
                                                        Splash_Draw};
QZ_MACHDATA static FieldEffectTemplate ov01_02209138 = {sizeof(GroundEffect), Grass_Init, Billboard_Delete,
                                                        Grass_Update, Grass_Draw};
QZ_MACHDATA static FieldEffectTemplate ov01_02209218 = {sizeof(GroundEffect), Grass_Init, Billboard_Delete,
                                                        Grass_Update, Grass_Draw};
QZ_MACHDATA static FieldEffectTemplate ov01_022091C0 = {sizeof(GroundEffect), Ripple_Init, Billboard_Delete,
                                                        Ripple_Update, Ripple_Draw};
QZ_MACHDATA static FieldEffectTemplate ov01_022091EC = {sizeof(GroundEffect), Dust_Init, Billboard_Delete,
                                                        Dust_Update, Dust_Draw};
QZ_MACHDATA static FieldEffectTemplate ov01_02209294 = {sizeof(GroundEffect), Dust_Init, Billboard_Delete,
                                                        Dust_Update, Dust_Draw};
QZ_MACHDATA static FieldEffectTemplate ov01_022090FC = {sizeof(RockClimbMount), Mount_Init, Mount_Delete,
                                                        Mount_Update, Mount_Draw};

// Only reserves the renderer; Mount_Init loads the model when the first mount starts.
void *ov01_021FEA0C(FieldEffectManager *manager) {
  return ov01_021F1430(manager, sizeof(RockClimbRenderer), FALSE, 0);
}

void ov01_021FEA20(void *data) {
  auto *r = static_cast<RockClimbRenderer *>(data);
  if (!r) return;
  // The model is still loaded if a mount has not been deleted yet, so it is freed here before the
  // block that holds it.
  if (r->loaded) Simple3D_FreeModel(&r->model);
  ov01_021F1448(r);
}

void *ov01_021FEC38(FieldEffectManager *manager) { return CreateSplashKind(manager, PUDDLE_MODEL, PUDDLE_ANIM); }
void *ov01_021FED9C(FieldEffectManager *manager) { return CreateSplashKind(manager, MUD_MODEL, MUD_ANIM); }

// Serves both the puddle and the mud kind, since they differ only in the members they loaded.
void FieldEffect_FreeSplashKind(void *data) {
  auto *r = static_cast<SplashRenderer *>(data);
  if (!r) return;
  Simple3D_FreeAnim(&r->anim);
  Simple3D_FreeModel(&r->model);
  ov01_021F1448(r);
}

void *ov01_021FEEEC(FieldEffectManager *manager) { return CreateBillboardKind(manager, GRASS_RENDERER_KIND); }
void *ov01_021FF464(FieldEffectManager *manager) { return CreateBillboardKind(manager, RIPPLE_RENDERER_KIND); }
void *ov01_021FF6B0(FieldEffectManager *manager) { return CreateBillboardKind(manager, LANDING_DUST_RENDERER_KIND); }
void *ov01_021FF854(FieldEffectManager *manager) { return CreateBillboardKind(manager, VERY_TALL_GRASS_RENDERER_KIND); }
void *ov01_021FFC0C(FieldEffectManager *manager) { return CreateBillboardKind(manager, UNDRAWN_GROUND_RENDERER_KIND); }
void *ov01_02200040(FieldEffectManager *manager) { return CreateBillboardKind(manager, REMOVAL_PUFF_RENDERER_KIND); }

void FieldEffect_FreeGroundBillboardKind(void *data) {
  auto *r = static_cast<GroundBillboardRenderer *>(data);
  if (!r) return;
  FieldEffectManager *m = r->manager;
  const KindSpec s = SpecOf(r->kind);
  // Reverse of the load order: sets go before the textures, animations and models they were built
  // from. The renderer goes last, because the manager and kind are read from it.
  for (u32 i = 0; i < s.sets; i++) ov01_021F18C8(m, s.set[i].id);
  for (u32 i = 0; i < s.textures; i++) ov01_021F1970(m, s.texture[i].id);
  for (u32 i = 0; i < s.anims; i++) ov01_021F1924(m, s.anim[i].id);
  for (u32 i = 0; i < s.models; i++) ov01_021F18FC(m, s.model[i].id);
  ov01_021F1448(r);
}

// A hidden object makes no puddle splash, whereas the mud one has no such test. The last argument
// moves this splash one unit further along z.
FieldAnimManager *ov01_021FECA0(MapObject *object, s32 x, s32 y, s32 z) {
  if (Hidden(object)) return nullptr;
  return StartSplash(&ov01_02209110, PUDDLE_SPLASH_RENDERER_KIND, object, x, y, z, 0x1000);
}

FieldAnimManager *ov01_021FEE04(MapObject *object, s32 x, s32 y, s32 z) {
  return StartSplash(&ov01_02209124, MUD_SPLASH_RENDERER_KIND, object, x, y, z, 0);
}

// A nonzero `animate` plays the grass from its first frame; 0 shows it already settled.
FieldAnimManager *ov01_021FF070(MapObject *object, u32 animate) {
  VEC_Vec at;
  MapObject_CopyPositionVector(object, &at);
  return Start(&ov01_02209138, ArgsOf(object, GRASS_RENDERER_KIND), at, (s32)animate);
}

FieldAnimManager *ov01_021FF8F0(MapObject *object, u32 animate) {
  VEC_Vec at;
  MapObject_CopyPositionVector(object, &at);
  return Start(&ov01_02209218, ArgsOf(object, VERY_TALL_GRASS_RENDERER_KIND), at, (s32)animate);
}

namespace {
// Starts grass on a tile other than the object's own and records the distance, so it lasts while
// the object keeps that distance. `keepFacing` also ends it when the object turns. `at` supplies
// just a starting height, since Grass_Init works out x and z from the tile.
FieldAnimManager *OtherTile(const FieldEffectTemplate *t, u32 kind, MapObject *o, u32 animate, s32 x, s32 z,
                            u32 keepFacing) {
  GrassArgs a = ArgsOf(o, kind);
  a.x = x, a.z = z;
  a.dx = (s16)(o->x - x), a.dz = (s16)(o->z - z);
  a.facing = keepFacing ? (u8)o->facing : (u8)GRASS_ANY_FACING;
  VEC_Vec at;
  MapObject_CopyPositionVector(o, &at);
  return Start(t, a, at, (s32)animate);
}
} // namespace

void ov01_021FF0E4(MapObject *object, u32 animate, s32 x, s32 z, u32 keepFacing) {
  OtherTile(&ov01_02209138, GRASS_RENDERER_KIND, object, animate, x, z, keepFacing);
}

void ov01_021FF964(MapObject *object, u32 animate, s32 x, s32 z, u32 keepFacing) {
  OtherTile(&ov01_02209218, VERY_TALL_GRASS_RENDERER_KIND, object, animate, x, z, keepFacing);
}

// Passes the origin as position because the ripple is drawn from the object's own coordinates.
FieldAnimManager *ov01_021FF4FC(MapObject *object, u32 looping) {
  const VEC_Vec none = {0, 0, 0};
  return Start(&ov01_022091C0, ArgsOf(object, RIPPLE_RENDERER_KIND), none, (s32)looping);
}

FieldAnimManager *ov01_021FF74C(MapObject *object) {
  return Start(&ov01_022091EC, ArgsOf(object, LANDING_DUST_RENDERER_KIND), TileCentre(object), 0);
}

FieldAnimManager *ov01_022000DC(MapObject *object) {
  return Start(&ov01_02209294, ArgsOf(object, REMOVAL_PUFF_RENDERER_KIND), TileCentre(object), 0);
}

// With `follow` the mount takes the object's position; otherwise it stands at the centre of tile
// `x`, `z`, at terrain height when a field system is there and at the object's height when not.
// `a` is filled by position, so it depends on the field order of RockClimbMount.
FieldAnimManager *ov01_021FEAB0(MapObject *object, s32 x, s32 z, s32 facing, BOOL follow) {
  FieldEffectManager *m = ov01_021F146C(object);
  if (!m) return nullptr;
  RockClimbMount a = {facing, follow, m, static_cast<RockClimbRenderer *>(ov01_021F1450(m, ROCK_CLIMB_RENDERER_KIND)),
                      object};
  if (!a.renderer) return nullptr;
  VEC_Vec at;
  if (follow) {
    MapObject_CopyPositionVector(object, &at);
  } else {
    at = {x * TILE + HALF_TILE, MapObject_GetPositionVectorYCoord(object), z * TILE + HALF_TILE};
    u8 source = 0;
    if (FieldSystem *fs = ov01_021F1468(m)) at.y = FieldSystem_GetTerrainHeight(fs, at.y, at.x, at.z, &source);
  }
  return ov01_021F1620(m, &ov01_022090FC, &at, follow ? 1 : 0, &a, (u32)MapObject_GetPriorityPlusValue(object, 2));
}

// Takes effect at the next update. Switching it off leaves the mount at its last position; a null
// mount is ignored.
void ov01_021FEB30(FieldAnimManager *mount, BOOL follow) {
  if (mount) static_cast<RockClimbMount *>(FieldAnimManager_GetContext(mount))->follow = follow;
}

// What the map object code asks for by the field system's names.
void FieldEffect_StartGrass(MapObject *object, u32 variant) { ov01_021FF070(object, variant); }
void FieldEffect_StartVeryTallGrass(MapObject *object, u32 variant) { ov01_021FF8F0(object, variant); }
// Only a value of exactly 1 makes the ripple loop; any other plays it once.
void FieldEffect_StartRipple(MapObject *object, u32 one) { ov01_021FF4FC(object, one); }
void FieldEffect_StartSplash(MapObject *object, s32 x, s32 y, s32 z) { ov01_021FECA0(object, x, y, z); }
void FieldEffect_StartMud(MapObject *object, s32 x, s32 y, s32 z) { ov01_021FEE04(object, x, y, z); }
void FieldEffect_StartLanding(MapObject *object) { ov01_021FF74C(object); }

} // namespace QZ_NS
