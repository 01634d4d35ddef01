// Footprints, the surf mount and the fruit tree's puff. The prints share
// one model per shape, so each print sets its own alpha just before it is
// drawn. A facing or a turn-table entry past the tables reads entry 0.
#include "e/field_footprints.h"

#include "base/machine_mem.h"
#include "g3d/g3d_mdl.h"

#include "e/billboard.h"
#include "e/field_anim_manager.h"
#include "e/field_effect_manager.h"
#include "e/field_system.h"
#include "e/map_object.h"
#include "e/map_object_gfx.h"
#include "e/rom_table.h"
#include "e/services.h"
#include "e/system.h"
#include "e/terrain_collision.h"

namespace QZ_NS {

// Set B's ten members, then set A's.
QZ_MACHDATA static u32 sPrintMembers[2 * FOOTPRINT_PRINTS];
VAZ_ROM_TABLE("field_footprints_sPrintMembers", sPrintMembers, "u32")
// The print of a step by previous facing and facing.
QZ_MACHDATA static u32 sTurnPrints[4][4];
VAZ_ROM_TABLE("field_footprints_sTurnPrints", sTurnPrints, "u32")
// Where the rider's sprite sits when a following mount starts.
QZ_MACHDATA static VEC_Vec sSurfSpriteOffset;
VAZ_ROM_TABLE("field_footprints_sSurfSpriteOffset", sSurfSpriteOffset, "s32*3")
QZ_MACHDATA static BillboardAnimSeq sPuffFrames[2];
VAZ_ROM_TABLE("field_footprints_sPuffFrames", sPuffFrames, "s32*3")
// How fast each of the puff's passes plays.
QZ_MACHDATA static FX_fx32 sPuffSpeeds[PUFF_PASSES];
VAZ_ROM_TABLE("field_footprints_sPuffSpeeds", sPuffSpeeds, "s32")

namespace {

// Fixed point with twelve fraction bits: UNIT is 1.0, a tile is 16 units and half a tile is 8.
constexpr FX_fx32 UNIT = 0x1000, TILE = 0x10000, HALF_TILE = 0x8000;

// The unsigned cast turns a negative facing such as -1 into a huge number, so one comparison
// rejects both ends of the range.
u32 Facing(s32 f) { return (u32)f < 4 ? (u32)f : 0; }

// ---------------------------------------------------------------- footprints

// The set and the print a type takes.
FootprintPrints *PrintOf(FootprintRenderer *r, u32 type, MapObject *o, u32 *index) {
  // Types 0, 2 and 4 choose by current facing alone, while 1 and 3 look up the turn table with the
  // previous facing as row and the current one as column. Types 0 and 1 draw from set `a`, the
  // rest from set `b`. An unknown type asserts and leaves `*index` as the caller set it.
  const u32 facing = Facing(MapObject_GetFacingDirection(o));
  const u32 turn = sTurnPrints[Facing(MapObject_GetPreviousFacingDirection(o))][facing];
  switch (type) {
  case 0: *index = facing; return &r->a;
  case 1: *index = turn; return &r->a;
  case 3: *index = turn; return &r->b;
  case 2:
  case 4: *index = facing; return &r->b;
  default: QJX_AssertFail(); return nullptr;
  }
}

// Lives on the stack of ov01_021FE3F8, which is why Footprint_Init copies the fields out instead
// of keeping a pointer to the record.
struct FootprintArgs {
  s32 type;
  Simple3DModel *model;
  QVS_G3dRenderObj *object;
};

BOOL Footprint_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<Footprint *>(work);
  const auto *a = static_cast<const FootprintArgs *>(FieldAnimManager_GetUserData(e));
  w->type = a->type, w->model = a->model, w->object = a->object;
  w->alpha = FOOTPRINT_ALPHA;
  return TRUE;
}

// Nothing to release: the model and render object belong to the renderer and are shared with other
// prints.
void Footprint_Delete(FieldAnimManager *, void *) {}

// Holds the print at full strength for FOOTPRINT_SHOW_FRAMES updates, then takes 2 off its alpha
// on each one. An alpha of 0 does not end it yet; the next update reaches -2 and does. Init sets
// neither `phase` nor `frames`, so both must start at zero.
void Footprint_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<Footprint *>(work);
  if (w->phase == 0) {
    if (++w->frames >= (s32)FOOTPRINT_SHOW_FRAMES) w->phase = 1;
    return;
  }
  w->alpha -= 2;
  if (w->alpha < 0) ov01_021F1640(e);
}

void Footprint_Draw(FieldAnimManager *e, void *work) {
  auto *w = static_cast<Footprint *>(work);
  // The alpha calls below write into the model data, so a print whose model did not load is
  // skipped.
  if (!w->model || !w->model->model) return;
  QVS_G3dMdlUseMdlAlpha(w->model->model);
  QVS_G3dMdlSetMdlAlphaAll(w->model->model, w->alpha);
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  Simple3D_DrawRenderObjWithPos(w->object, &at);
}

// ---------------------------------------------------------------- surf mount

constexpr FX_fx32 BOB_LOW = UNIT, BOB_HIGH = 4 * UNIT, BOB_SPEED = UNIT / 4;
// Turn about the vertical axis by facing, with 0x10000 as a full circle: facing 0 turns by half a
// circle, 1 not at all, 2 by three quarters and 3 by one quarter.
constexpr u16 kMountTurns[4] = {0x8000, 0, 0xC000, 0x4000};

struct SurfMountArgs {
  s32 facing;
  FieldEffectManager *manager;
  SurfMountRenderer *renderer;
  MapObject *object;
};

// Records the object's ID and map so that SurfMount_Update can tell when the pointer no longer
// stands for the same object. `drawnFacing` starts as the caller's facing and keeps that value
// until the mount follows.
BOOL SurfMount_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<SurfMount *>(work);
  const auto *a = static_cast<const SurfMountArgs *>(FieldAnimManager_GetUserData(e));
  w->manager = a->manager, w->renderer = a->renderer, w->object = a->object;
  w->drawnFacing = a->facing;
  w->objectId = MapObject_GetID(a->object);
  w->mapId = MapObject_GetMapID(a->object);
  w->follow = FieldAnimManager_GetUserInt(e) != 0;
  w->bob = BOB_LOW, w->bobSpeed = BOB_SPEED;
  return TRUE;
}

// Following lifts the rider's sprite through its offset, so the offset goes back to zero when the
// mount ends.
void SurfMount_Delete(FieldAnimManager *, void *work) {
  const VEC_Vec none = {0, 0, 0};
  MapObject_SetSpriteOffset(static_cast<SurfMount *>(work)->object, &none);
}

void SurfMount_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<SurfMount *>(work);
  MapObject *o = w->object;
  // The identity is checked before the object is used for anything else, and a mismatch ends the
  // mount.
  if (!MapObject_MatchesIDAndMap(o, w->objectId, w->mapId)) {
    ov01_021F1640(e);
    return;
  }
  w->hidden = FALSE;
  w->facing = MapObject_GetFacingDirection(o);
  // A facing of -1 hides the mount for this update only, since `hidden` is cleared again at the
  // start of the next one.
  if (w->facing == -1) {
    w->hidden = TRUE;
    return;
  }
  // A mount that does not follow keeps its position and drawn facing, and does not bob.
  if (!w->follow) return;
  w->drawnFacing = w->facing;
  // The bob runs between 1 and 4 units in quarter-unit steps: twelve updates up, twelve down.
  // Clamping at each end before the speed is reversed keeps it from drifting out of range.
  w->bob += w->bobSpeed;
  if (w->bob >= BOB_HIGH) {
    w->bob = BOB_HIGH;
    w->bobSpeed = -w->bobSpeed;
  } else if (w->bob <= BOB_LOW) {
    w->bob = BOB_LOW;
    w->bobSpeed = -w->bobSpeed;
  }
  // The rider sits 5 to 8 units up while the mount, at `bob - UNIT`, rises 0 to 3. The gap stays
  // at 5 units, so the two move together.
  const VEC_Vec rider = {0, w->bob + 4 * UNIT, 4 * UNIT};
  MapObject_SetSpriteOffset(o, &rider);
  VEC_Vec at;
  MapObject_CopyPositionVector(o, &at);
  at.y += w->bob - UNIT;
  FieldAnimManager_SetPosition(e, &at);
}

void SurfMount_Draw(FieldAnimManager *e, void *work) {
  auto *w = static_cast<SurfMount *>(work);
  // `drawnFacing` can be -1 when the caller passed that. Without this test Facing would turn it
  // into 0 and the mount would be drawn with the first turn.
  if (w->hidden || w->drawnFacing == -1) return;
  w->draws++;
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  const VEC_Vec one = {UNIT, UNIT, UNIT};
  const u16 angles[3] = {0, kMountTurns[Facing(w->drawnFacing)], 0};
  Simple3D_DrawRenderObjRotationAngles(&w->renderer->object, &at, &one, angles);
}

// ---------------------------------------------------------------- fruit-tree puff

struct PuffArgs {
  FieldEffectManager *manager;
  PuffRenderer *renderer;
};

BOOL Puff_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<Puff *>(work);
  const auto *a = static_cast<const PuffArgs *>(FieldAnimManager_GetUserData(e));
  w->manager = a->manager, w->renderer = a->renderer;
  // Resources are loaded by the first puff rather than with the renderer, and must be there before
  // the billboard is made from PUFF_SET.
  if (w->renderer->active == 0 && !w->renderer->loaded) ov01_021FE5CC(w->renderer);
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  w->billboard = ov01_021F1740(w->manager, PUFF_SET, &at);
  // Counted even when no billboard came back, because Puff_Delete takes one off in either case.
  w->renderer->active++;
  return TRUE;
}

// Gives up the billboard first, since the last puff to go also unloads the set that the billboard
// was made from.
void Puff_Delete(FieldAnimManager *, void *work) {
  auto *w = static_cast<Puff *>(work);
  if (w->billboard) sub_02023DA4(w->billboard);
  w->billboard = nullptr;
  if (--w->renderer->active < 0) {
    QJX_AssertFail();
    // Back to zero after an unbalanced delete, so the test below still unloads and the next puff
    // starts from a correct count.
    w->renderer->active = 0;
  }
  if (w->renderer->active == 0) ov01_021FE61C(w->renderer);
}

// The end of a pass is noted in one update and handled in the next, so the last frame is not
// rewound in the update that reached it. Each pass restarts at frame 0 with its own speed.
void Puff_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<Puff *>(work);
  if (w->sequenceDone) {
    w->sequenceDone = FALSE;
    // Returning here also keeps `pass` inside sPuffSpeeds, which has PUFF_PASSES entries.
    if (++w->pass >= PUFF_PASSES) {
      ov01_021F1640(e);
      return;
    }
    if (w->billboard) sub_02023F1C(w->billboard, 0);
  }
  if (w->billboard && sub_02023F04(w->billboard, sPuffSpeeds[w->pass])) w->sequenceDone = TRUE;
}

void Puff_Draw(FieldAnimManager *e, void *work) {
  auto *w = static_cast<Puff *>(work);
  if (!w->billboard) return;
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  sub_02023E50(w->billboard, &at);
}

} // namespace

// Gives the work size, then the init, delete, update and draw callbacks. The size must be that of
// the struct the callbacks cast their work to.
QZ_MACHDATA static FieldEffectTemplate ov01_02208FE0 = {sizeof(Footprint), Footprint_Init, Footprint_Delete,
                                                        Footprint_Update, Footprint_Draw};
QZ_MACHDATA static FieldEffectTemplate ov01_022090DC = {sizeof(SurfMount), SurfMount_Init, SurfMount_Delete,
                                                        SurfMount_Update, SurfMount_Draw};
QZ_MACHDATA static FieldEffectTemplate ov01_02209084 = {sizeof(Puff), Puff_Init, Puff_Delete, Puff_Update,
                                                        Puff_Draw};

void *ov01_021FE200(FieldEffectManager *manager) {
  auto *r = static_cast<FootprintRenderer *>(ov01_021F1430(manager, sizeof(FootprintRenderer), FALSE, 0));
  if (!r) return nullptr;
  r->manager = manager;
  // Set A is the second half of the member table, so its list starts FOOTPRINT_PRINTS entries in.
  FieldEffect_LoadModels(manager, r->a.models, r->a.objects, &sPrintMembers[FOOTPRINT_PRINTS], FOOTPRINT_PRINTS);
  FieldEffect_LoadModels(manager, r->b.models, r->b.objects, &sPrintMembers[0], FOOTPRINT_PRINTS);
  return r;
}

// The models go before the renderer because they are stored inside it.
void ov01_021FE220(void *data) {
  auto *r = static_cast<FootprintRenderer *>(data);
  if (!r) return;
  for (u32 i = 0; i < FOOTPRINT_PRINTS; i++) {
    Simple3D_FreeModel(&r->a.models[i]);
    Simple3D_FreeModel(&r->b.models[i]);
  }
  ov01_021F1448(r);
}

// Must pick the same entry as ov01_021FE35C: the model has its alpha set and this object is what
// gets drawn, so a mismatch would fade the wrong print.
QVS_G3dRenderObj *ov01_021FE2DC(FootprintRenderer *renderer, u32 type, MapObject *object) {
  u32 i = 0;
  FootprintPrints *set = PrintOf(renderer, type, object, &i);
  // The modulo keeps an index taken from the turn table inside the set; an index equal to
  // FOOTPRINT_PRINTS wraps to 0.
  return set ? &set->objects[i % FOOTPRINT_PRINTS] : nullptr;
}

Simple3DModel *ov01_021FE35C(FootprintRenderer *renderer, u32 type, MapObject *object) {
  u32 i = 0;
  FootprintPrints *set = PrintOf(renderer, type, object, &i);
  return set ? &set->models[i % FOOTPRINT_PRINTS] : nullptr;
}

// Returns null without starting anything when the object is hidden, when there is no manager or
// renderer, or when the type is unknown. The print is chosen once here, so a later turn of the
// object does not change it.
FieldAnimManager *ov01_021FE3F8(MapObject *object, u32 type) {
  if (object->flags & MAP_OBJ_HIDDEN) return nullptr;
  FieldEffectManager *manager = ov01_021F146C(object);
  if (!manager) return nullptr;
  auto *r = static_cast<FootprintRenderer *>(ov01_021F1450(manager, FOOTPRINT_RENDERER_KIND));
  if (!r) return nullptr;
  const FootprintArgs args = {(s32)type, ov01_021FE35C(r, type, object), ov01_021FE2DC(r, type, object)};
  if (!args.model) return nullptr;
  // The print goes in the middle of the tile the object has just left: a previous X of 3 gives 3 *
  // 0x10000 + 0x8000 = 0x38000. The height is the object's current one.
  VEC_Vec at = {MapObject_GetPreviousXCoord(object) * TILE + HALF_TILE, MapObject_GetPositionVectorYCoord(object),
                MapObject_GetPreviousZCoord(object) * TILE + HALF_TILE};
  // Types 2 and 3 lie 10 units below the object's height and 2 back along z. The others lie 8
  // below and 1 forward, type 4 included, although it shares set `b` with 2 and 3.
  if (type == 2 || type == 3) {
    at.y -= 10 * UNIT;
    at.z -= 2 * UNIT;
  } else {
    at.y -= 8 * UNIT;
    at.z += UNIT;
  }
  return ov01_021F1620(manager, &ov01_02208FE0, &at, 0, const_cast<FootprintArgs *>(&args),
                       (u32)MapObject_GetPriorityPlusValue(object, 2));
}

FieldAnimManager *ov01_021FE3C4(MapObject *object) { return ov01_021FE3F8(object, 0); }
FieldAnimManager *ov01_021FE3D0(MapObject *object) { return ov01_021FE3F8(object, 1); }
FieldAnimManager *ov01_021FE3DC(MapObject *object) { return ov01_021FE3F8(object, 2); }
FieldAnimManager *ov01_021FE3E8(MapObject *object) { return ov01_021FE3F8(object, 4); }
// Takes the object only to match its neighbours' signature; it starts no print.
FieldAnimManager *ov01_021FE3F4(MapObject *) { return nullptr; }

void FieldEffect_StartFootprints(MapObject *object, u32 style) { ov01_021FE3F8(object, style); }

void *ov01_021FE780(FieldEffectManager *manager) { return FieldEffectModel_New(manager, SURF_MOUNT_MEMBER); }
void ov01_021FE79C(void *data) { FieldEffectModel_Free(data); }

// With `follow` the mount starts at the object's own position and the rider's sprite is lifted at
// once, ahead of the first update. Otherwise it is parked at the centre of tile `x`, `z`. The
// result is null without a manager or renderer.
void *ov01_021FE7DC(MapObject *object, s32 x, s32 z, s32 facing, s32 follow) {
  FieldEffectManager *manager = ov01_021F146C(object);
  if (!manager) return nullptr;
  const SurfMountArgs args = {facing, manager,
                              static_cast<SurfMountRenderer *>(ov01_021F1450(manager, SURF_MOUNT_RENDERER_KIND)),
                              object};
  if (!args.renderer) return nullptr;
  VEC_Vec at;
  if (follow) {
    MapObject_CopyPositionVector(object, &at);
    MapObject_SetSpriteOffset(object, &sSurfSpriteOffset);
  } else {
    at = {x * TILE + HALF_TILE, MapObject_GetPositionVectorYCoord(object), z * TILE + HALF_TILE};
    u8 source = 0;
    // Without a field system the object's own height stands; with one it serves as the starting
    // height for the terrain lookup.
    if (FieldSystem *fs = ov01_021F1468(manager)) at.y = FieldSystem_GetTerrainHeight(fs, at.y, at.x, at.z, &source);
  }
  return ov01_021F1620(manager, &ov01_022090DC, &at, follow, const_cast<SurfMountArgs *>(&args),
                       (u32)MapObject_GetPriorityPlusValue(object, 2));
}

// Restarts the bob from its lowest point, so a mount that begins to follow always rises first. A
// null mount is ignored.
void ov01_021FE9F4(void *mount, BOOL follow) {
  if (!mount) return;
  auto *w = static_cast<SurfMount *>(FieldAnimManager_GetContext(static_cast<FieldAnimManager *>(mount)));
  w->follow = follow;
  w->bob = BOB_LOW, w->bobSpeed = BOB_SPEED;
}

// Allocates the renderer only; the first puff loads what it draws with. `loaded` and `active` are
// not set here, so the block must come zeroed.
void *ov01_021FE590(FieldEffectManager *manager) {
  auto *r = static_cast<PuffRenderer *>(ov01_021F1430(manager, sizeof(PuffRenderer), FALSE, 0));
  if (r) r->manager = manager;
  return r;
}

void ov01_021FE5A4(void *data) {
  auto *r = static_cast<PuffRenderer *>(data);
  if (!r) return;
  // Unloading reads the manager from the renderer, so it has to happen before the block is freed.
  // It does nothing if no puff left the resources loaded.
  ov01_021FE61C(r);
  ov01_021F1448(r);
}

void ov01_021FE5CC(PuffRenderer *renderer) {
  if (renderer->loaded) return;
  FieldEffectManager *m = renderer->manager;
  ov01_021F18D4(m, PUFF_MODEL_KEY, PUFF_MODEL_MEMBER);
  ov01_021F1908(m, PUFF_ANIMATION_KEY, PUFF_ANIMATION_MEMBER);
  ov01_021F1930(m, PUFF_TEXTURE, PUFF_TEXTURE_MEMBER, 0);
  // The billboard set is built from the model, animation and texture keys, so it is registered
  // after all three.
  ov01_021F1758(m, PUFF_SET, PUFF_MODEL_KEY, PUFF_ANIMATION_KEY, PUFF_TEXTURE, 0, sPuffFrames);
  renderer->loaded = TRUE;
}

void ov01_021FE61C(PuffRenderer *renderer) {
  if (!renderer->loaded) return;
  FieldEffectManager *m = renderer->manager;
  renderer->loaded = FALSE;
  // The set goes first because it was built from the other three.
  ov01_021F18C8(m, PUFF_SET);
  ov01_021F1970(m, PUFF_TEXTURE);
  ov01_021F18FC(m, PUFF_MODEL_KEY);
  ov01_021F1924(m, PUFF_ANIMATION_KEY);
}

FieldAnimManager *ov01_021FE66C(MapObject *object) {
  FieldEffectManager *manager = ov01_021F146C(object);
  if (!manager) return nullptr;
  const PuffArgs args = {manager, static_cast<PuffRenderer *>(ov01_021F1450(manager, PUFF_RENDERER_KIND))};
  if (!args.renderer) return nullptr;
  VEC_Vec at;
  ov01_021F93AC(object, &at);
  // Eight units is half a tile, added along z to the position worked out for the object.
  at.z += 8 * UNIT;
  return ov01_021F1620(manager, &ov01_02209084, &at, 0, const_cast<PuffArgs *>(&args), PUFF_PRIORITY);
}

void FieldEffect_StartTreeEffect(MapObject *object) { ov01_021FE66C(object); }

} // namespace QZ_NS
