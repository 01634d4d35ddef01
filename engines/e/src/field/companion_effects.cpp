// The field effects drawn with whole 3D models: the ball the walking
// companion comes out of and goes back into, its form-change flash, and the
// light circle the darkness keeps around the player.
#include "e/companion_placement.h"

#include <algorithm>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"

#include "e/billboard.h"
#include "e/camera.h"
#include "e/field_3d_model.h"
#include "e/field_effect_manager.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/map_object_renderers.h"
#include "e/qjx_3d_render.h"
#include "e/rom_table.h"
#include "e/sound_effects.h"
#include "e/terrain_collision.h"
#include "e/vram_transfer.h"
#include "e/walking_companion.h"

namespace QZ_NS {

// The light circle's turn, the scale it starts at and the unit a scale
// factor is drawn in.
QZ_MACHDATA MTX_Mtx33 ov01_022095C8;
VAZ_ROM_TABLE("companion_effects_ov01_022095C8", ov01_022095C8, "s32")
QZ_MACHDATA float sLightCircleStartScale;
VAZ_ROM_TABLE("companion_effects_sLightCircleStartScale", sLightCircleStartScale, "u32")
QZ_MACHDATA float sLightCircleScaleUnit;
VAZ_ROM_TABLE("companion_effects_sLightCircleScaleUnit", sLightCircleScaleUnit, "u32")

namespace {

enum : u32 {
  LIGHT_CIRCLE_KIND = 19,
  LIGHT_CIRCLE_MEMBER = 106,
  TRAILING_PRIORITY = 2,
  FORM_FLASH_KIND = 22,
  FX_UNIT = 0x1000,
};

// Kind 19: the circle's model and render object, its one effect object
// and the scale it is drawn at.
struct LightCircleKind {
  FieldEffectManager *manager;
  Field3dModel model;
  QVS_G3dRenderObj renderObj;
  BOOL hasModel;
  FieldAnimManager *circle;
  float scale;
};

struct LightCircleArgs {
  FieldEffectManager *manager;
  LightCircleKind *kind;
  MapObject *object;
  VEC_Vec direction;
  FX_fx32 distance;
};

struct LightCircleWork {
  s32 userInt;
  LightCircleArgs args;
};

BOOL LightCircle_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<LightCircleWork *>(work);
  w->args = *static_cast<const LightCircleArgs *>(FieldAnimManager_GetUserData(e));
  w->userInt = FieldAnimManager_GetUserInt(e);
  return TRUE;
}

void LightCircle_Delete(FieldAnimManager *, void *) {}

// Toward the camera from the player, a third of the way.
void LightCircle_Update(FieldAnimManager *e, void *work) {
  const LightCircleArgs &a = static_cast<LightCircleWork *>(work)->args;
  VEC_Vec at;
  MapObject_CopyPositionVector(a.object, &at);
  at.x += FX_Mul(a.direction.x, a.distance);
  at.y += FX_Mul(a.direction.y, a.distance);
  at.z += FX_Mul(a.direction.z, a.distance);
  FieldAnimManager_SetPosition(e, &at);
}

void LightCircle_Draw(FieldAnimManager *e, void *work) {
  LightCircleKind *k = static_cast<LightCircleWork *>(work)->args.kind;
  if (!k->hasModel) return;
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  const auto s = (FX_fx32)(k->scale * sLightCircleScaleUnit * (float)FX_UNIT);
  const VEC_Vec scale = {s, s, s};
  QJX3dRender_DrawModel(&k->renderObj, &at, &ov01_022095C8, &scale);
}

QZ_MACHDATA constinit FieldEffectTemplate ov01_022095B4 = {sizeof(LightCircleWork), LightCircle_Init,
                                                           LightCircle_Delete, LightCircle_Update, LightCircle_Draw};

} // namespace

void *ov01_02203E40(FieldEffectManager *manager) {
  auto *k = static_cast<LightCircleKind *>(ov01_021F1430(manager, sizeof(LightCircleKind), FALSE, 0));
  if (!k) return nullptr;
  k->manager = manager;
  k->scale = sLightCircleStartScale;
  ov01_021FBD38(&k->model, ov01_021F14B4(manager, LIGHT_CIRCLE_MEMBER, FALSE));
  if (k->model.model) {
    QVS_G3dRenderObjInit(&k->renderObj, k->model.model);
    k->hasModel = TRUE;
  }
  return k;
}

FieldAnimManager *ov01_02203EA0(MapObject *object) {
  FieldEffectManager *manager = ov01_021F146C(object);
  auto *k = manager ? static_cast<LightCircleKind *>(ov01_021F1450(manager, LIGHT_CIRCLE_KIND)) : nullptr;
  if (!k) return nullptr;
  if (k->circle) return k->circle;
  VEC_Vec at;
  MapObject_CopyPositionVector(object, &at);
  LightCircleArgs args{manager, k, object, {}, 0};
  FieldSystem *fs = ov01_021F1468(manager);
  if (fs && fs->camera) {
    const VEC_Vec eye = Camera_GetLookAtCamPos(static_cast<const Camera *>(fs->camera));
    const VEC_Vec toEye = {eye.x - at.x, eye.y - at.y, eye.z - at.z};
    args.distance = VEC_Mag(&toEye) / 3;
    VEC_Normalize(&toEye, &args.direction);
  }
  k->circle = ov01_021F1620(manager, &ov01_022095B4, &at, 0, &args,
                            (u32)MapObject_GetPriorityPlusValue(object, TRAILING_PRIORITY));
  return k->circle;
}

void ov01_02203F2C(FieldAnimManager *circle, float scale) {
  if (!circle) return;
  static_cast<LightCircleWork *>(FieldAnimManager_GetContext(circle))->args.kind->scale = scale;
}


// ---------------------------------------------------------------- the companion's ball

// The flash the returning companion takes, and the depth scales of the two
// returns.
QZ_MACHDATA u16 ov01_02209B18[16];
VAZ_ROM_TABLE("companion_effects_ov01_02209B18", ov01_02209B18, "u16")
QZ_MACHDATA VEC_Vec ov01_022094BC;
VAZ_ROM_TABLE("companion_effects_ov01_022094BC", ov01_022094BC, "s32")
QZ_MACHDATA VEC_Vec ov01_022094B0;
VAZ_ROM_TABLE("companion_effects_ov01_022094B0", ov01_022094B0, "s32")

namespace {

enum : u32 {
  BALL_KIND = 17,
  BALL_CLOSED_MEMBER = 129,
  BALL_OPEN_MEMBER = 104,
  BALL_OPEN_ANIMATION_MEMBER = 164,
  BALL_Z_SHIFT = 0x6000,
  BALL_COME_OUT_WAIT = 2,
  BALL_SHRINK_FRAMES = 3,
  BALL_RETURN_FRAMES = 4,
  BALL_SLOW_RETURN_FRAMES = 16,
  TRANSFER_PALETTE = 1,
};

// Kind 17: the closed ball (A) and the opening one (B) with its animation.
struct BallKind {
  FieldEffectManager *manager;
  FndAllocator allocator;
  Field3dModel closed, open;
  Field3dModelAnimation opening;
  Field3dObject closedObject, openObject;
};

struct BallArgs {
  VEC_Vec position;
  FieldSystem *fieldSystem;
  FieldEffectManager *manager;
  BallKind *kind;
  MapObject *object;
  s16 dx, dz;
  u8 facingFilter;
};

struct BallWork {
  u32 state;
  u32 spriteId, objectId, mapId;
  u32 frames;
  BOOL heightFound, opens;
  BallArgs args;
  // A large companion's return: the component of its position that moves
  // (0 none, 1 x, 3 z), where it started, its step; its position.
  u32 moving;
  FX_fx32 start;
  s32 step;
  VEC_Vec companion;
};

bool Gone(const BallWork *w) {
  const MapObject *o = w->args.object;
  return o->spriteId != w->spriteId || !MapObject_MatchesIDAndMap(o, w->objectId, w->mapId);
}

// The balls at the record's position on the ground under it, once found
// (the open one too unless the ball only closes).
void PlaceBalls(BallWork *w, bool lookUp) {
  VEC_Vec at = w->args.position;
  if (lookUp) {
    u8 source = 0;
    const FX_fx32 h = FieldSystem_GetTerrainHeight(w->args.fieldSystem, at.y, at.x, at.z, &source);
    w->heightFound = source != 0;
    if (w->heightFound) at.y = h;
  }
  Field3dObject_SetPos(&w->args.kind->closedObject, &at);
  if (w->opens) Field3dObject_SetPos(&w->args.kind->openObject, &at);
}

void InitBall(FieldAnimManager *e, BallWork *w, bool lookUp, bool opens) {
  w->args = *static_cast<const BallArgs *>(FieldAnimManager_GetUserData(e));
  w->opens = opens;
  MapObject *o = w->args.object;
  w->spriteId = o->spriteId;
  w->objectId = MapObject_GetID(o);
  w->mapId = MapObject_CheckFlag25(o) ? MapObject_GetEventFlag(o) : MapObject_GetMapID(o);
  PlaceBalls(w, lookUp);
}

BOOL ComeOut_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<BallWork *>(work);
  InitBall(e, w, true, true);
  Field3dObject_SetActiveFlag(&w->args.kind->closedObject, 1);
  Field3dObject_SetActiveFlag(&w->args.kind->openObject, 0);
  return TRUE;
}

BOOL Return_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<BallWork *>(work);
  InitBall(e, w, true, false);
  Field3dObject_SetActiveFlag(&w->args.kind->closedObject, 0);
  return TRUE;
}

BOOL SlowReturn_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<BallWork *>(work);
  InitBall(e, w, false, false);
  w->heightFound = TRUE;
  Field3dObject_SetActiveFlag(&w->args.kind->closedObject, 0);
  return TRUE;
}

void Ball_Delete(FieldAnimManager *, void *) {}

// The identity checked and the ground looked for again; false when the
// effect has ended.
bool BallGoesOn(FieldAnimManager *e, BallWork *w) {
  if (Gone(w)) {
    ov01_021F1640(e);
    return false;
  }
  if (!w->heightFound) PlaceBalls(w, true);
  return true;
}

// The opening ball: hidden closed one, shown open one from its first frame.
void Open(BallKind *k) {
  Field3dObject_SetActiveFlag(&k->closedObject, 0);
  Field3dObject_SetActiveFlag(&k->openObject, 1);
  Field3dModelAnimation_FrameSet(&k->opening, 0);
}

bool OpeningEnded(BallKind *k) { return Field3dModelAnimation_FrameAdvanceAndCheck(&k->opening, FX_UNIT); }

void ComeOut_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<BallWork *>(work);
  if (!BallGoesOn(e, w)) return;
  MapObject *o = w->args.object;
  switch (w->state) {
  case 0:
    if (++w->frames >= BALL_COME_OUT_WAIT) w->state = 1;
    break;
  case 1:
    Open(w->args.kind);
    FollowVren_SetHiddenUntilMove(o, FALSE);
    if (o->flags & MAP_OBJ_DRAWN) o->draw.update(o);
    w->state = 2;
    break;
  default:
    if (OpeningEnded(w->args.kind)) ov01_021F1640(e);
    break;
  }
}

void OpenOnly_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<BallWork *>(work);
  if (!BallGoesOn(e, w)) return;
  if (w->state == 0) {
    Open(w->args.kind);
    w->state = 1;
  } else if (OpeningEnded(w->args.kind)) {
    ov01_021F1640(e);
  }
}

// A large companion walks into the ball along its facing as it shrinks.
void ChooseMovement(BallWork *w) {
  MapObject *o = w->args.object;
  w->moving = 0;
  if (ov01_022055DC(o) == 0) return;
  MapObject_CopyPositionVector(o, &w->companion);
  switch (MapObject_GetFacingDirection(o)) {
  case DIR_NORTH: w->moving = 3, w->step = -1; break;
  case DIR_SOUTH: w->moving = 3, w->step = 1; break;
  case DIR_WEST: w->moving = 1, w->step = -10; break;
  case DIR_EAST: w->moving = 1, w->step = 10; break;
  default: return;
  }
  w->start = w->moving == 1 ? w->companion.x : w->companion.z;
}

// The flash over the companion billboard's palette, no more than the
// table holds.
void Flash(MapObject *o) {
  Billboard *b = ov01_021F771C(o->manager);
  if (!b) return;
  const u32 key = sub_02023FB0(b);
  const u32 size = std::min<u32>((key >> 16) * 8, sizeof ov01_02209B18);
  QJX_CreateNewVramTransferTask(TRANSFER_PALETTE, (key & 0xFFFF) * 8, ov01_02209B18, size);
}

// One frame of the shrink; true once the companion is in the ball.
bool Shrink(BallWork *w, const VEC_Vec &depth) {
  MapObject *o = w->args.object;
  const u32 n = ++w->frames;
  if (Billboard *b = ov01_021F771C(o->manager)) {
    const VEC_Vec scale = {(FX_fx32)(FX_UNIT / n), (FX_fx32)(FX_UNIT / n), depth.z};
    sub_02023E78(b, &scale);
  }
  if (w->moving) {
    VEC_Vec at = w->companion;
    (w->moving == 1 ? at.x : at.z) = w->start + (FX_fx32)n * w->step * (FX_fx32)FX_UNIT / 4;
    MapObject_SetPositionVector(o, &at);
  }
  return n > BALL_SHRINK_FRAMES;
}

void Returning(FieldAnimManager *e, BallWork *w, bool slow) {
  if (!BallGoesOn(e, w)) return;
  MapObject *o = w->args.object;
  switch (w->state) {
  case 0:
    if (!slow) Flash(o);
    ChooseMovement(w);
    w->state = 1;
    [[fallthrough]];
  case 1:
    if (!Shrink(w, slow ? ov01_022094B0 : ov01_022094BC)) break;
    Field3dObject_SetActiveFlag(&w->args.kind->closedObject, 1);
    if (slow) FollowVren_SetHiddenUntilMove(o, TRUE);
    else MapObject_SetVisible(o, 1);
    w->frames = 0;
    w->state = 2;
    break;
  default:
    if (++w->frames >= (slow ? BALL_SLOW_RETURN_FRAMES : BALL_RETURN_FRAMES)) ov01_021F1640(e);
    break;
  }
}

void Return_Update(FieldAnimManager *e, void *work) { Returning(e, static_cast<BallWork *>(work), false); }
void SlowReturn_Update(FieldAnimManager *e, void *work) { Returning(e, static_cast<BallWork *>(work), true); }

// Each variant draws its own balls; a ball whose object went ends instead.
void DrawBalls(FieldAnimManager *e, void *work, bool closed, bool open) {
  auto *w = static_cast<BallWork *>(work);
  if (Gone(w)) {
    ov01_021F1640(e);
    return;
  }
  if (closed) Field3dObject_Draw(&w->args.kind->closedObject);
  if (open) Field3dObject_Draw(&w->args.kind->openObject);
}
void DrawBoth(FieldAnimManager *e, void *work) { DrawBalls(e, work, true, true); }
void DrawClosed(FieldAnimManager *e, void *work) { DrawBalls(e, work, true, false); }
void DrawOpen(FieldAnimManager *e, void *work) { DrawBalls(e, work, false, true); }

QZ_MACHDATA constinit FieldEffectTemplate ov01_022094DC = {sizeof(BallWork), ComeOut_Init, Ball_Delete,
                                                           ComeOut_Update, DrawBoth};
QZ_MACHDATA constinit FieldEffectTemplate ov01_022094F0 = {sizeof(BallWork), Return_Init, Ball_Delete,
                                                           Return_Update, DrawClosed};
QZ_MACHDATA constinit FieldEffectTemplate ov01_02209504 = {sizeof(BallWork), ComeOut_Init, Ball_Delete,
                                                           OpenOnly_Update, DrawOpen};
QZ_MACHDATA constinit FieldEffectTemplate ov01_022094C8 = {sizeof(BallWork), SlowReturn_Init, Ball_Delete,
                                                           SlowReturn_Update, DrawClosed};

// A member of the effect archive as a field model the kind keeps.
void LoadBallModel(BallKind *k, Field3dModel *model, Field3dObject *object, u32 member) {
  ov01_021FBD38(model, ov01_021F14B4(k->manager, member, FALSE));
  Field3dObject_InitFromModel(object, model);
}

} // namespace

void *ov01_022031C0(FieldEffectManager *manager) {
  auto *k = static_cast<BallKind *>(ov01_021F1430(manager, sizeof(BallKind), FALSE, 0));
  if (!k) return nullptr;
  k->manager = manager;
  HeapExp_FndInitAllocator(&k->allocator, ov01_021F1478(manager), 32);
  LoadBallModel(k, &k->closed, &k->closedObject, BALL_CLOSED_MEMBER);
  LoadBallModel(k, &k->open, &k->openObject, BALL_OPEN_MEMBER);
  if (void *file = ov01_021F14B4(manager, BALL_OPEN_ANIMATION_MEMBER, FALSE)) {
    ov01_021FBE70(&k->opening, &k->open, file, &k->allocator);
    Field3dObject_AddAnimation(&k->openObject, &k->opening);
  }
  return k;
}

FieldAnimManager *ov01_0220329C(MapObject *object, u32 variant) {
  FieldEffectManager *manager = ov01_021F146C(object);
  auto *k = manager ? static_cast<BallKind *>(ov01_021F1450(manager, BALL_KIND)) : nullptr;
  if (!k) return nullptr;
  BallArgs args{};
  MapObject_CopyPositionVector(object, &args.position);
  args.position.z += BALL_Z_SHIFT;
  args.fieldSystem = ov01_021F1468(manager);
  args.manager = manager;
  args.kind = k;
  args.object = object;
  args.facingFilter = 0xFF;
  const FieldEffectTemplate *tmpl = variant == COMPANION_BALL_COME_OUT ? &ov01_022094DC
                                    : variant == COMPANION_BALL_RETURN ? &ov01_022094F0
                                    : variant == COMPANION_BALL_OPEN   ? &ov01_02209504
                                                                       : &ov01_022094C8;
  VEC_Vec at;
  MapObject_CopyPositionVector(object, &at);
  return ov01_021F1620(manager, tmpl, &at, 1, &args, (u32)MapObject_GetPriorityPlusValue(object, TRAILING_PRIORITY));
}


// ---------------------------------------------------------------- the form-change flash

namespace {

enum : u32 {
  FLASH_MEMBER = 132,
  FLASH_ANIMATION_MEMBERS_FIRST = 168,
  FLASH_ANIMATION_MEMBERS_SECOND = 166,
  FLASH_SOUND = 2320,
  FLASH_PRIORITY = 255,
};

// Kind 22: the flash's model, its two animations and the object carrying
// both.
struct FlashKind {
  FieldEffectManager *manager;
  FndAllocator allocator;
  Field3dModel model;
  Field3dModelAnimation animations[2];
  Field3dObject object;
};

struct FlashArgs {
  FieldEffectManager *manager;
  FlashKind *kind;
};

struct FlashWork {
  BOOL finished;
  FlashArgs args;
};

BOOL Flash_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<FlashWork *>(work);
  w->args = *static_cast<const FlashArgs *>(FieldAnimManager_GetUserData(e));
  w->finished = FALSE;
  FlashKind *k = w->args.kind;
  for (Field3dModelAnimation &a : k->animations) Field3dModelAnimation_FrameSet(&a, 0);
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  Field3dObject_SetPos(&k->object, &at);
  Field3dObject_SetActiveFlag(&k->object, 1);
  PlaySE(FLASH_SOUND);
  return TRUE;
}

void Flash_Delete(FieldAnimManager *, void *work) {
  Field3dObject_SetActiveFlag(&static_cast<FlashWork *>(work)->args.kind->object, 0);
}

void Flash_Update(FieldAnimManager *, void *) {}

// Finished on the frame the longer animation ends.
void Flash_Draw(FieldAnimManager *, void *work) {
  auto *w = static_cast<FlashWork *>(work);
  FlashKind *k = w->args.kind;
  const BOOL first = Field3dModelAnimation_FrameAdvanceAndCheck(&k->animations[0], FX_UNIT);
  const BOOL second = Field3dModelAnimation_FrameAdvanceAndCheck(&k->animations[1], FX_UNIT);
  if (first && second) w->finished = TRUE;
  Field3dObject_Draw(&k->object);
}

QZ_MACHDATA constinit FieldEffectTemplate ov01_022096CC = {sizeof(FlashWork), Flash_Init, Flash_Delete,
                                                           Flash_Update, Flash_Draw};

} // namespace

void *ov01_022051EC(FieldEffectManager *manager) {
  auto *k = static_cast<FlashKind *>(ov01_021F1430(manager, sizeof(FlashKind), FALSE, 0));
  if (!k) return nullptr;
  k->manager = manager;
  HeapExp_FndInitAllocator(&k->allocator, ov01_021F1478(manager), 32);
  ov01_021FBD38(&k->model, ov01_021F14B4(manager, FLASH_MEMBER, FALSE));
  Field3dObject_InitFromModel(&k->object, &k->model);
  const u32 members[2] = {FLASH_ANIMATION_MEMBERS_FIRST, FLASH_ANIMATION_MEMBERS_SECOND};
  for (u32 i = 0; i < 2; i++) {
    void *file = ov01_021F14B4(manager, members[i], FALSE);
    if (!file) continue;
    ov01_021FBE70(&k->animations[i], &k->model, file, &k->allocator);
    Field3dModelAnimation_FrameSet(&k->animations[i], 0);
    Field3dObject_AddAnimation(&k->object, &k->animations[i]);
  }
  Field3dObject_SetActiveFlag(&k->object, 0);
  return k;
}

FieldAnimManager *ov01_022052C4(FieldEffectManager *manager, const VEC_Vec *position) {
  auto *k = static_cast<FlashKind *>(ov01_021F1450(manager, FORM_FLASH_KIND));
  if (!k) return nullptr;
  FlashArgs args{manager, k};
  return ov01_021F1620(manager, &ov01_022096CC, position, 0, &args, FLASH_PRIORITY);
}

BOOL ov01_022052F4(FieldAnimManager *flash) {
  return flash ? static_cast<FlashWork *>(FieldAnimManager_GetContext(flash))->finished : TRUE;
}

} // namespace QZ_NS
