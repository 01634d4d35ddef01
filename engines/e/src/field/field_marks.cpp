// Marks and attached models. The emote marks of a variant share one set of
// resources, loaded by the first mark and released by the last one's end.
// An emote mark whose object is gone is a failed check and leaves the mark
// where it was (its owner deletes it).
#include "e/field_marks.h"

#include "base/machine_mem.h"
#include "g3d/g3d_mdl.h"

#include "e/billboard.h"
#include "e/field_anim_manager.h"
#include "e/field_effect_manager.h"
#include "e/field_system.h"
#include "e/map_object.h"
#include "e/map_object_gfx.h"
#include "e/movement_command.h"
#include "e/rom_table.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/system.h"
#include "e/terrain_collision.h"

namespace QZ_NS {

QZ_MACHDATA static BillboardAnimSeq ov01_022092F0[2];
VAZ_ROM_TABLE("ov01_022092F0", ov01_022092F0, "s32*3")
QZ_MACHDATA static BillboardAnimSeq ov01_0220931C[2];
VAZ_ROM_TABLE("ov01_0220931C", ov01_0220931C, "s32*3")
// The billboard set each emote variant registers.
QZ_MACHDATA static u32 sEmoteVariantSets[EMOTE_VARIANTS];
VAZ_ROM_TABLE("field_marks_sEmoteVariantSets", sEmoteVariantSets, "u32")
// The attached models' members.
QZ_MACHDATA static u32 ov01_02209270[ATTACHED_MODELS];
VAZ_ROM_TABLE("ov01_02209270", ov01_02209270, "u32")
// The arrow's two places by direction.
QZ_MACHDATA static VEC_Vec ov01_02209354[8];
VAZ_ROM_TABLE("ov01_02209354", ov01_02209354, "s32*3")

namespace {

// Positions have 12 fraction bits, so a tile is 16.0 wide and its centre lies 8.0 further in: tile
// 3 is centred on 3 × 0x10000 + 0x8000 = 0x38000, or 56.0.
constexpr FX_fx32 ONE = 0x1000, TILE = 0x10000, HALF_TILE = 0x8000;
// The bounce ends on an offset of exactly zero, and that is reached only if twice the speed is a
// multiple of the slowing. Keep that in mind when changing either value.
constexpr FX_fx32 BOUNCE_SPEED = 0x6000, BOUNCE_SLOWING = 0x2000, MARK_RAISE = 0x20000, MARK_NEARER = 0x1000;
constexpr u32 ARROW_PHASE_FRAMES = 16;
// Indexed by direction, with 0x10000 as a full turn: 0x8000 is half a turn, 0x4000 a quarter and
// 0xC000 three quarters.
constexpr u16 kTurns[4] = {0x8000, 0, 0xC000, 0x4000};

// A key is the name a resource is registered and released under; a member says which data is
// loaded for it.
struct VariantSpec {
  u32 modelKey, modelMember, animKey, animMember, texture, textureMember;
};
// Both rows load animation member 140, but under keys 1 and 10, so releasing one variant leaves
// the other's copy alone. Any variant but 0 gets the second row.
VariantSpec SpecOf(u32 variant) {
  return variant == 0 ? VariantSpec{1, 118, 1, 140, 1, 17} : VariantSpec{10, 125, 10, 140, 11, 24};
}

u32 SetOf(u32 variant) { return sEmoteVariantSets[variant % EMOTE_VARIANTS]; }

// The three resources are loaded before the billboard set, which refers to them by key. The flag
// set at the end is what lets ReleaseVariant act.
void LoadVariant(EmoteRenderer *r, u32 v) {
  const VariantSpec s = SpecOf(v);
  FieldEffectManager *m = r->manager;
  ov01_021F18D4(m, s.modelKey, s.modelMember);
  ov01_021F1908(m, s.animKey, s.animMember);
  ov01_021F1930(m, s.texture, s.textureMember, 0);
  ov01_021F1758(m, SetOf(v), s.modelKey, s.animKey, s.texture, 0, ov01_022092F0);
  r->loaded[v] = TRUE;
}

// Undoes LoadVariant in reverse, the set before the resources it uses. A variant that isn't loaded
// is left alone, so the last mark's end and FieldEffect_FreeEmoteKind can both call it.
void ReleaseVariant(EmoteRenderer *r, u32 v) {
  if (!r->loaded[v]) return;
  r->loaded[v] = FALSE;
  const VariantSpec s = SpecOf(v);
  FieldEffectManager *m = r->manager;
  ov01_021F18C8(m, SetOf(v));
  ov01_021F1970(m, s.texture);
  ov01_021F1924(m, s.animKey);
  ov01_021F18FC(m, s.modelKey);
}

// ---------------------------------------------------------------- emote mark

BOOL Emote_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<EmoteMark *>(work);
  w->args = *static_cast<const EmoteArgs *>(FieldAnimManager_GetUserData(e));
  w->args.variant %= EMOTE_VARIANTS;
  EmoteRenderer *r = w->args.renderer;
  const u32 v = w->args.variant;
  // The id and map are remembered so that later updates can tell whether the object behind the
  // pointer is still the same one.
  w->objectId = MapObject_GetID(w->args.object), w->mapId = MapObject_GetMapID(w->args.object);
  w->bounceSpeed = BOUNCE_SPEED;
  if (r->references[v] == 0 && !r->loaded[v]) LoadVariant(r, v);
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  w->billboard = ov01_021F1740(w->args.manager, SetOf(v), &at);
  if (w->billboard)
    if (G3dModel *model = sub_02023F90(w->billboard)) QVS_G3dMdlSetMdlFogEnableFlagAll(model, FALSE);
  // Counted even when no billboard could be made, because Emote_Delete takes one off in either
  // case.
  r->references[v]++;
  // The billboard starts with 0 here and gets its 1 in the first Emote_Update, after the mark has
  // been given its object.
  if (w->billboard) sub_02023EA4(w->billboard, 0);
  if (FieldAnimManager_GetUserInt(e) == 1) PlaySE(EMOTE_SOUND);
  return TRUE;
}

// The billboard goes before the count drops, because the last mark releases the set that the
// billboard was made from.
void Emote_Delete(FieldAnimManager *, void *work) {
  auto *w = static_cast<EmoteMark *>(work);
  if (w->billboard) sub_02023DA4(w->billboard);
  w->billboard = nullptr;
  EmoteRenderer *r = w->args.renderer;
  const u32 v = w->args.variant;
  if (--r->references[v] < 0) {
    QJX_AssertFail();
    r->references[v] = 0;
  }
  if (r->references[v] == 0) ReleaseVariant(r, v);
}

void Emote_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<EmoteMark *>(work);
  MapObject *o = w->args.object;
  if (!MapObject_MatchesIDAndMap(o, w->objectId, w->mapId)) {
    QJX_AssertFail();
    return;
  }
  VEC_Vec base;
  ov01_021F93AC(o, &base);
  base.y += MARK_RAISE;
  base.z += MARK_NEARER;
  switch (w->state) {
  case 0:
    if (w->billboard && !w->hidden) sub_02023EA4(w->billboard, 1);
    // From an offset of 0 the speeds 6, 4, 2, 0, -2, -4, -6 give the heights 6, 10, 12, 12, 10, 6,
    // 0, so the seventh update lands and moves on to the wait.
    w->offset.y += w->bounceSpeed;
    if (w->offset.y == 0) {
      w->bounceSpeed = 0;
      w->state = 1;
    } else {
      w->bounceSpeed -= BOUNCE_SLOWING;
    }
    break;
  case 1:
    // After the wait done is set, but the mark doesn't end itself: it goes on following its object
    // in state 2 until its owner deletes it.
    if (++w->frames >= EMOTE_WAIT_FRAMES) {
      w->state = 2;
      w->frames = 0;
      w->done = TRUE;
    }
    break;
  default: break;
  }
  // The bounce isn't part of the stored position. Emote_Draw adds the offset to its own copy, so
  // the base follows the object alone.
  FieldAnimManager_SetPosition(e, &base);
}

void Emote_Draw(FieldAnimManager *e, void *work) {
  auto *w = static_cast<EmoteMark *>(work);
  if (w->hidden || !w->billboard) return;
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  at.x += w->offset.x, at.y += w->offset.y, at.z += w->offset.z;
  sub_02023E50(w->billboard, &at);
}

// ---------------------------------------------------------------- warp-exit arrow

s32 ExitDirection(u8 b) {
  if (MetatileBehavior_IsWarpEntranceNorth(b)) return DIR_NORTH;
  if (MetatileBehavior_IsWarpEntranceSouth(b)) return DIR_SOUTH;
  if (MetatileBehavior_IsWarpEntranceWest(b)) return DIR_WEST;
  if (MetatileBehavior_IsWarpEntranceEast(b)) return DIR_EAST;
  return -1;
}

BOOL Arrow_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<WarpExitArrow *>(work);
  w->args = *static_cast<const ArrowArgs *>(FieldAnimManager_GetUserData(e));
  // With -1 as the last direction the first real exit counts as a change, and Arrow_Draw shows
  // nothing before an update has found one.
  w->direction = -1;
  MapObject *o = PlayerAvatar_GetMapObject(w->args.avatar);
  w->objectId = MapObject_GetID(o), w->mapId = MapObject_GetMapID(o);
  return TRUE;
}

void Arrow_Delete(FieldAnimManager *, void *) {}

// Follows the player and shows the arrow while they stand on an exit tile and face its way out.
// State 0 means drawn, 1 hidden. If the player's object has been replaced, the effect is passed to
// ov01_021F1640 and nothing else is touched.
void Arrow_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<WarpExitArrow *>(work);
  MapObject *o = PlayerAvatar_GetMapObject(w->args.avatar);
  if (!o || !MapObject_MatchesIDAndMap(o, w->objectId, w->mapId)) {
    ov01_021F1640(e);
    return;
  }
  FieldSystem *fs = ov01_021F1468(w->args.manager);
  w->behavior = fs ? GetMetatileBehavior(fs, o->x, o->z) : 0;
  const s32 direction = ExitDirection(w->behavior);
  w->state = 0;
  if (direction != -1 && MapObject_GetFacingDirection(o) == direction) {
    if (direction != w->direction) w->frames = 0, w->phase = 0;
    VEC_Vec at;
    MapObject_CopyPositionVector(o, &at);
    // The arrow sits at the centre of the tile in front: from x 5 with a delta of 1 it is at (5 +
    // 1) × 16 + 8 = 104.0. The height stays that of the player.
    at.x = (o->x + GetDeltaXByFacingDirection(direction)) * TILE + HALF_TILE;
    at.z = (o->z + GetDeltaYByFacingDirection(direction)) * TILE + HALF_TILE;
    FieldAnimManager_SetPosition(e, &at);
    // Every 16 updates the phase flips between 0 and 1, which moves the arrow between its two
    // places.
    if (++w->frames >= ARROW_PHASE_FRAMES) {
      w->frames = 0;
      w->phase ^= 1;
    }
  } else {
    w->frames = 0, w->phase = 0;
    w->state = 1;
  }
  // Stored even when it is -1, so stepping off an exit and back on restarts the movement from
  // phase 0.
  w->direction = direction;
}

void Arrow_Draw(FieldAnimManager *e, void *work) {
  auto *w = static_cast<WarpExitArrow *>(work);
  if (w->state != 0 || w->direction < 0 || w->direction > 3) return;
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  // Two places per direction: direction 2 in phase 1 reads entry 5. The range test above keeps the
  // index within the eight entries, and within kTurns.
  const VEC_Vec &off = ov01_02209354[w->direction * 2 + (w->phase & 1)];
  at.x += off.x, at.y += off.y, at.z += off.z;
  const VEC_Vec one = {ONE, ONE, ONE};
  const u16 angles[3] = {0, kTurns[w->direction], 0};
  Simple3D_DrawRenderObjRotationAngles(&w->args.renderer->object, &at, &one, angles);
}

// ---------------------------------------------------------------- attached model

BOOL Attached_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<AttachedModel *>(work);
  w->args = *static_cast<const AttachedModelArgs *>(FieldAnimManager_GetUserData(e));
  w->objectId = MapObject_GetID(w->args.object), w->mapId = MapObject_GetMapID(w->args.object);
  return TRUE;
}

void Attached_Delete(FieldAnimManager *, void *work) {
  auto *w = static_cast<AttachedModel *>(work);
  // The object is told that its model is gone only if it is still the same object; otherwise the
  // pointer may by now stand for another one, whose own model would be cleared.
  if (MapObject_MatchesIDAndMap(w->args.object, w->objectId, w->mapId)) sub_02066420(w->args.object, nullptr);
}

// Nothing moves the model after its start: Attached_Draw uses the position worked out in
// ov01_021FFF5C.
void Attached_Update(FieldAnimManager *, void *) {}

void Attached_Draw(FieldAnimManager *e, void *work) {
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  Simple3D_DrawRenderObjWithPos(static_cast<AttachedModel *>(work)->args.renderObject, &at);
}

// ---------------------------------------------------------------- gimmick marker

BOOL Marker_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<GimmickMarker *>(work);
  w->args = *static_cast<const GimmickMarkerArgs *>(FieldAnimManager_GetUserData(e));
  w->objectId = MapObject_GetID(w->args.object), w->mapId = MapObject_GetMapID(w->args.object);
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  w->billboard = ov01_021F1740(w->args.manager, GIMMICK_MARKER_SET, &at);
  // A marker without a billboard fails its set-up, unlike an emote mark. That is why Marker_Draw
  // can use the billboard without a test.
  return w->billboard != nullptr;
}

void Marker_Delete(FieldAnimManager *, void *work) {
  auto *w = static_cast<GimmickMarker *>(work);
  if (w->billboard) sub_02023DA4(w->billboard);
  w->billboard = nullptr;
}

// Called from both the update and the draw, so an object that goes away between the two isn't read
// for its position.
bool MarkerEnds(FieldAnimManager *e, GimmickMarker *w) {
  if (MapObject_MatchesIDAndMap(w->args.object, w->objectId, w->mapId)) return false;
  ov01_021F1640(e);
  return true;
}

void Marker_Update(FieldAnimManager *e, void *work) { MarkerEnds(e, static_cast<GimmickMarker *>(work)); }

void Marker_Draw(FieldAnimManager *e, void *work) {
  auto *w = static_cast<GimmickMarker *>(work);
  if (MarkerEnds(e, w)) return;
  const MapObject *o = w->args.object;
  VEC_Vec at;
  MapObject_CopyPositionVector(o, &at);
  at.x += o->facingVec.x;
  at.y += o->facingVec.y;
  // The marker is placed afresh from the object at each draw, with its facing offset and a further
  // 0xC000, or 12.0, along z.
  at.z += o->facingVec.z + 0xC000;
  sub_02023E50(w->billboard, &at);
}

} // namespace

// Each template gives the size of the effect's work and its four handlers in the order init,
// delete, update, draw. The work type named in sizeof has to match the cast in those handlers.
QZ_MACHDATA static FieldEffectTemplate ov01_022092DC = {sizeof(EmoteMark), Emote_Init, Emote_Delete, Emote_Update,
                                                        Emote_Draw};
QZ_MACHDATA static FieldEffectTemplate ov01_02209340 = {sizeof(WarpExitArrow), Arrow_Init, Arrow_Delete,
                                                        Arrow_Update, Arrow_Draw};
QZ_MACHDATA static FieldEffectTemplate ov01_02209280 = {sizeof(AttachedModel), Attached_Init, Attached_Delete,
                                                        Attached_Update, Attached_Draw};
QZ_MACHDATA static FieldEffectTemplate ov01_02209308 = {sizeof(GimmickMarker), Marker_Init, Marker_Delete,
                                                        Marker_Update, Marker_Draw};

void *ov01_02200858(FieldEffectManager *manager) { return FieldEffectModel_New(manager, ARROW_MEMBER); }
void ov01_02200874(void *data) { FieldEffectModel_Free(data); }

// Makes just the shared record. The resources wait for the first mark of each variant, in
// Emote_Init.
void *ov01_022001E4(FieldEffectManager *manager) {
  auto *r = static_cast<EmoteRenderer *>(ov01_021F1430(manager, sizeof(EmoteRenderer), FALSE, 0));
  if (r) r->manager = manager;
  return r;
}

void FieldEffect_FreeEmoteKind(void *data) {
  auto *r = static_cast<EmoteRenderer *>(data);
  if (!r) return;
  // Releases what is still loaded without looking at the reference counts; variants already
  // released are skipped by their flag.
  for (u32 v = 0; v < EMOTE_VARIANTS; v++) ReleaseVariant(r, v);
  ov01_021F1448(r);
}

void *ov01_021FFECC(FieldEffectManager *manager) {
  auto *r = static_cast<AttachedModelRenderer *>(ov01_021F1430(manager, sizeof(AttachedModelRenderer), FALSE, 0));
  if (!r) return nullptr;
  r->manager = manager;
  // The attached models are all loaded up front, one render object for each, and the running
  // effects point into this array. The renderer has to outlive them.
  FieldEffect_LoadModels(manager, r->models, r->objects, ov01_02209270, ATTACHED_MODELS);
  return r;
}

void FieldEffect_FreeAttachedModelKind(void *data) {
  auto *r = static_cast<AttachedModelRenderer *>(data);
  if (!r) return;
  for (u32 i = 0; i < ATTACHED_MODELS; i++) Simple3D_FreeModel(&r->models[i]);
  ov01_021F1448(r);
}

// Its billboard takes animation key 0 of the grass's kind, which must be loaded.
void *ov01_022006A8(FieldEffectManager *manager) {
  auto *r = static_cast<GimmickMarkerRenderer *>(ov01_021F1430(manager, sizeof(GimmickMarkerRenderer), FALSE, 0));
  if (!r) return nullptr;
  r->manager = manager;
  ov01_021F18D4(manager, 4, 120);
  ov01_021F1930(manager, 3, 19, 0);
  ov01_021F1758(manager, GIMMICK_MARKER_SET, 4, 0, 3, 0, ov01_0220931C);
  return r;
}

// Releases the set, then texture key 3 and model key 4. Animation key 0 isn't touched, because it
// belongs to the grass's kind.
void FieldEffect_FreeGimmickMarkerKind(void *data) {
  auto *r = static_cast<GimmickMarkerRenderer *>(data);
  if (!r) return;
  ov01_021F18C8(r->manager, GIMMICK_MARKER_SET);
  ov01_021F1970(r->manager, 3);
  ov01_021F18FC(r->manager, 4);
  ov01_021F1448(r);
}

// Starts a mark over an object, or returns null if the object has no effect manager or the emote
// kind isn't loaded. The sound value becomes the effect's user number, which Emote_Init compares
// with 1.
FieldAnimManager *ov01_02200540(MapObject *object, u32 variant, u32 sound) {
  FieldEffectManager *m = ov01_021F146C(object);
  if (!m) return nullptr;
  const EmoteArgs a = {variant, m, static_cast<EmoteRenderer *>(ov01_021F1450(m, EMOTE_RENDERER_KIND)), object};
  if (!a.renderer) return nullptr;
  VEC_Vec at;
  MapObject_CopyPositionVector(object, &at);
  at.x += object->facingVec.x, at.y += object->facingVec.y, at.z += object->facingVec.z;
  return ov01_021F1620(m, &ov01_022092DC, &at, (s32)sound, const_cast<EmoteArgs *>(&a),
                       (u32)MapObject_GetPriorityPlusValue(object, 1));
}

// A null mark counts as done, so a script waiting for a mark that couldn't be started doesn't wait
// for ever.
BOOL ov01_022003F4(FieldAnimManager *mark) {
  return mark ? static_cast<EmoteMark *>(FieldAnimManager_GetContext(mark))->done : TRUE;
}

// Hides the mark without ending it: its updates go on and done is still reached. The hidden flag
// keeps the bounce from showing the billboard again.
void ov01_02200400(FieldAnimManager *mark) {
  if (!mark) return;
  auto *w = static_cast<EmoteMark *>(FieldAnimManager_GetContext(mark));
  w->hidden = TRUE;
  if (w->billboard) sub_02023EA4(w->billboard, 0);
}

FieldAnimManager *FieldEffect_StartEmote(MapObject *object, u32 kind, u32 one) {
  return ov01_02200540(object, kind, one);
}
BOOL FieldEffect_IsEmoteDone(FieldAnimManager *effect) { return ov01_022003F4(effect); }

void ov01_022008B4(PlayerAvatar *avatar) {
  MapObject *o = PlayerAvatar_GetMapObject(avatar);
  FieldEffectManager *m = o ? ov01_021F146C(o) : nullptr;
  if (!m) return;
  const ArrowArgs a = {m, static_cast<ArrowRenderer *>(ov01_021F1450(m, ARROW_RENDERER_KIND)), avatar};
  if (!a.renderer) return;
  // No start position is given, as Arrow_Update sets it before the arrow can be drawn.
  ov01_021F1620(m, &ov01_02209340, nullptr, 0, const_cast<ArrowArgs *>(&a),
                (u32)MapObject_GetPriorityPlusValue(o, 2));
}

FieldAnimManager *ov01_021FFF5C(MapObject *object, u32 variant) {
  FieldEffectManager *m = ov01_021F146C(object);
  if (!m) return nullptr;
  auto *r = static_cast<AttachedModelRenderer *>(ov01_021F1450(m, ATTACHED_MODEL_RENDERER_KIND));
  if (!r) return nullptr;
  // The variant is wrapped to the number of models for choosing the render object, while the
  // arguments keep it as it was given.
  const AttachedModelArgs a = {variant, m, r, object, &r->objects[variant % ATTACHED_MODELS]};
  VEC_Vec at = {object->x * TILE + HALF_TILE, MapObject_GetPositionVectorYCoord(object), object->z * TILE + HALF_TILE};
  u8 source = 0;
  // The model stands at the tile's centre on the terrain. Without a field system the object's own
  // height is kept.
  if (FieldSystem *fs = ov01_021F1468(m)) at.y = FieldSystem_GetTerrainHeight(fs, at.y, at.x, at.z, &source);
  return ov01_021F1620(m, &ov01_02209280, &at, 0, const_cast<AttachedModelArgs *>(&a),
                       (u32)MapObject_GetPriorityPlusValue(object, 2));
}

// Needs the gimmick marker kind to be loaded and returns null otherwise. No position is passed,
// because Marker_Draw takes it from the object each time.
FieldAnimManager *ov01_02200730(MapObject *object) {
  FieldEffectManager *m = ov01_021F146C(object);
  if (!m) return nullptr;
  const GimmickMarkerArgs a = {ov01_021F1468(m), m,
                               static_cast<GimmickMarkerRenderer *>(ov01_021F1450(m, GIMMICK_MARKER_RENDERER_KIND)),
                               object};
  if (!a.renderer) return nullptr;
  return ov01_021F1620(m, &ov01_02209308, nullptr, 0, const_cast<GimmickMarkerArgs *>(&a),
                       (u32)MapObject_GetPriorityPlusValue(object, 2));
}

} // namespace QZ_NS
