// The walking companion's field effects, most drawn with whole 3D models:
// the ball it comes out of and goes back into, the bubble over it, its
// form-change flash; and the light circle the darkness keeps around the
// player.
#include "e/companion_placement.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"

#include "e/billboard.h"
#include "e/camera.h"
#include "e/field_3d_model.h"
#include "e/field_effect_manager.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/tex_anim_transfer.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_mdl.h"
#include "g3d/g3d_res.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/map_object_renderers.h"
#include "e/qjx_3d_render.h"
#include "e/rom_table.h"
#include "e/sound_effects.h"
#include "e/system.h"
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
  // One in fixed point with 12 fraction bits; it serves both as a scale and as one animation
  // frame.
  FX_UNIT = 0x1000,
};

// Kind 19: the circle's model and render object, its one effect object
// and the scale it is drawn at.
struct LightCircleKind {
  FieldEffectManager *manager;
  Field3dModel model;
  QVS_G3dRenderObj renderObj;
  // Guards renderObj, which is initialised only when the model was found.
  BOOL hasModel;
  // Set when the first circle is started and handed out again after that, so the kind has one
  // circle at a time.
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
  // The starter's arguments are a local variable, so the whole struct is copied and not its
  // address.
  w->args = *static_cast<const LightCircleArgs *>(FieldAnimManager_GetUserData(e));
  w->userInt = FieldAnimManager_GetUserInt(e);
  return TRUE;
}

void LightCircle_Delete(FieldAnimManager *, void *) {}

// Toward the camera from the player, a third of the way.
void LightCircle_Update(FieldAnimManager *e, void *work) {
  // Direction and distance were fixed when the circle was made, so it follows the object but not a
  // later camera move. For a camera 300 units away the offset is 100 units along the direction.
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
  // The float product becomes fixed point: 1.5 turns into 0x1800. All three axes take the same
  // scale.
  const auto s = (FX_fx32)(k->scale * sLightCircleScaleUnit * (float)FX_UNIT);
  const VEC_Vec scale = {s, s, s};
  QJX3dRender_DrawModel(&k->renderObj, &at, &ov01_022095C8, &scale);
}

QZ_MACHDATA constinit FieldEffectTemplate ov01_022095B4 = {sizeof(LightCircleWork), LightCircle_Init,
                                                           LightCircle_Delete, LightCircle_Update, LightCircle_Draw};

} // namespace

// Prepares the kind's record, starting scale and model. Without the model the record is still
// returned, and hasModel is not set, which keeps the draw away from renderObj.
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
  // The existing circle is returned whichever object is passed, so a second call does not move it
  // to another object.
  if (k->circle) return k->circle;
  VEC_Vec at;
  MapObject_CopyPositionVector(object, &at);
  LightCircleArgs args{manager, k, object, {}, 0};
  FieldSystem *fs = ov01_021F1468(manager);
  // Without a camera, direction and distance stay zero and the circle sits on the object itself.
  if (fs && fs->camera) {
    const VEC_Vec eye = Camera_GetLookAtCamPos(static_cast<const Camera *>(fs->camera));
    const VEC_Vec toEye = {eye.x - at.x, eye.y - at.y, eye.z - at.z};
    // The length is taken from the full vector, before the direction is reduced to unit length.
    args.distance = VEC_Mag(&toEye) / 3;
    VEC_Normalize(&toEye, &args.direction);
  }
  k->circle = ov01_021F1620(manager, &ov01_022095B4, &at, 0, &args,
                            (u32)MapObject_GetPriorityPlusValue(object, TRAILING_PRIORITY));
  return k->circle;
}

// The scale is kept in the kind, reached through the circle's work, and is used from the next draw
// on. A null circle is ignored, so the result of a failed start may be passed in.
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
  // Six units in fixed point, added to z when the ball is placed.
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
  // One pair of objects serves every variant, so two balls running at once would move and show the
  // same models. That is why each start sets position and active flags anew.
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
  // Noted at the start, so that Gone can tell when the record no longer holds the same object.
  u32 spriteId, objectId, mapId;
  u32 frames;
  // heightFound stops the search for ground; opens tells whether the open model has to be placed
  // too.
  BOOL heightFound, opens;
  BallArgs args;
  // A large companion's return: the component of its position that moves
  // (0 none, 1 x, 3 z), where it started, its step; its position.
  u32 moving;
  FX_fx32 start;
  s32 step;
  VEC_Vec companion;
};

// A pointer to an object record does not prove it still holds the same object, so a change of
// sprite, ID or map counts as gone.
bool Gone(const BallWork *w) {
  const MapObject *o = w->args.object;
  return o->spriteId != w->spriteId || !MapObject_MatchesIDAndMap(o, w->objectId, w->mapId);
}

// The balls at the record's position on the ground under it, once found
// (the open one too unless the ball only closes).
void PlaceBalls(BallWork *w, bool lookUp) {
  // Works on a copy, so the record's position keeps its original height and a later search starts
  // from that again.
  VEC_Vec at = w->args.position;
  if (lookUp) {
    u8 source = 0;
    const FX_fx32 h = FieldSystem_GetTerrainHeight(w->args.fieldSystem, at.y, at.x, at.z, &source);
    // A source of 0 means no ground was found. The ball then stays at the object's height, and
    // BallGoesOn searches again on the next update.
    w->heightFound = source != 0;
    if (w->heightFound) at.y = h;
  }
  Field3dObject_SetPos(&w->args.kind->closedObject, &at);
  if (w->opens) Field3dObject_SetPos(&w->args.kind->openObject, &at);
}

void InitBall(FieldAnimManager *e, BallWork *w, bool lookUp, bool opens) {
  // The arguments come first because everything below reads them, and opens must be set before
  // PlaceBalls tests it.
  w->args = *static_cast<const BallArgs *>(FieldAnimManager_GetUserData(e));
  w->opens = opens;
  MapObject *o = w->args.object;
  w->spriteId = o->spriteId;
  w->objectId = MapObject_GetID(o);
  // With flag 25 set the event flag is kept in place of the map ID; the bubble notes its object
  // the same way.
  w->mapId = MapObject_CheckFlag25(o) ? MapObject_GetEventFlag(o) : MapObject_GetMapID(o);
  PlaceBalls(w, lookUp);
}

// Also starts the open-only variant. There the closed model set active here is never drawn, and
// the first update swaps the two.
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
  // The closed ball stays hidden until the companion has finished shrinking.
  Field3dObject_SetActiveFlag(&w->args.kind->closedObject, 0);
  return TRUE;
}

BOOL SlowReturn_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<BallWork *>(work);
  InitBall(e, w, false, false);
  // Marks the height as settled although no ground was looked up, which keeps BallGoesOn from
  // moving the ball off the companion's own height.
  w->heightFound = TRUE;
  Field3dObject_SetActiveFlag(&w->args.kind->closedObject, 0);
  return TRUE;
}

void Ball_Delete(FieldAnimManager *, void *) {}

// The identity checked and the ground looked for again; false when the
// effect has ended.
bool BallGoesOn(FieldAnimManager *e, BallWork *w) {
  // After false the effect has already been ended, so callers return at once and do not touch its
  // work.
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
  // The kind keeps the animation between balls, so without this the next ball would carry on from
  // where the last one stopped.
  Field3dModelAnimation_FrameSet(&k->opening, 0);
}

// Advances the animation by a frame as well as testing it, so it may be called only once in an
// update.
bool OpeningEnded(BallKind *k) { return Field3dModelAnimation_FrameAdvanceAndCheck(&k->opening, FX_UNIT); }

void ComeOut_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<BallWork *>(work);
  if (!BallGoesOn(e, w)) return;
  MapObject *o = w->args.object;
  switch (w->state) {
  case 0:
    // The second update reaches the limit of 2, and the ball opens on the third.
    if (++w->frames >= BALL_COME_OUT_WAIT) w->state = 1;
    break;
  case 1:
    Open(w->args.kind);
    // The companion reappears on the update in which the ball opens. If it is already being drawn,
    // its own update runs right away and does not wait for its turn.
    FollowVren_SetHiddenUntilMove(o, FALSE);
    if (o->flags & MAP_OBJ_DRAWN) o->draw.update(o);
    w->state = 2;
    break;
  default:
    if (OpeningEnded(w->args.kind)) ov01_021F1640(e);
    break;
  }
}

// Opens on its first update without the wait and leaves the companion's visibility alone.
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
  // Stays 0 for a companion that shrinks where it stands, and for an unknown direction. Steps are
  // in quarter units a frame, so -1 moves north by 0.25 and 10 moves east by 2.5.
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
  // Only the moving component is kept; Shrink takes the others from the copied position.
  w->start = w->moving == 1 ? w->companion.x : w->companion.z;
}

// The flash over the companion billboard's palette, no more than the
// table holds.
void Flash(MapObject *o) {
  Billboard *b = ov01_021F771C(o->manager);
  if (!b) return;
  const u32 key = sub_02023FB0(b);
  // The key's high half times 8 is the palette's size in bytes and the low half times 8 its place.
  // The table has 32 bytes, so a high half of 8, which asks for 64, is cut to 32.
  const u32 size = std::min<u32>((key >> 16) * 8, sizeof ov01_02209B18);
  QJX_CreateNewVramTransferTask(TRANSFER_PALETTE, (key & 0xFFFF) * 8, ov01_02209B18, size);
}

// One frame of the shrink; true once the companion is in the ball.
bool Shrink(BallWork *w, const VEC_Vec &depth) {
  MapObject *o = w->args.object;
  // Counted up before use, so n is at least 1 when it divides. Width and height go 0x1000, 0x800,
  // 0x555, 0x400 over four frames, and the fourth returns true; only the depth comes from the
  // table.
  const u32 n = ++w->frames;
  if (Billboard *b = ov01_021F771C(o->manager)) {
    const VEC_Vec scale = {(FX_fx32)(FX_UNIT / n), (FX_fx32)(FX_UNIT / n), depth.z};
    sub_02023E78(b, &scale);
  }
  if (w->moving) {
    // Worked out from the start each time, so nothing adds up: facing east, n = 1 gives 2.5 units
    // and n = 4 gives 10.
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
    // The flash belongs to the quick return and is sent once. State 0 then falls through, so the
    // first shrink step happens in the same update.
    if (!slow) Flash(o);
    ChooseMovement(w);
    w->state = 1;
    [[fallthrough]];
  case 1:
    if (!Shrink(w, slow ? ov01_022094B0 : ov01_022094BC)) break;
    // The ball appears in the update in which the shrink ends, so it takes the companion's place
    // without a gap.
    Field3dObject_SetActiveFlag(&w->args.kind->closedObject, 1);
    if (slow) FollowVren_SetHiddenUntilMove(o, TRUE);
    else MapObject_SetVisible(o, 1);
    // The shrink leaves this count at 4, which would end the quick return on the very next update.
    w->frames = 0;
    w->state = 2;
    break;
  default:
    // The closed ball stays for 4 more updates on a quick return and 16 on a slow one.
    if (++w->frames >= (slow ? BALL_SLOW_RETURN_FRAMES : BALL_RETURN_FRAMES)) ov01_021F1640(e);
    break;
  }
}

void Return_Update(FieldAnimManager *e, void *work) { Returning(e, static_cast<BallWork *>(work), false); }
void SlowReturn_Update(FieldAnimManager *e, void *work) { Returning(e, static_cast<BallWork *>(work), true); }

// Each variant draws its own balls; a ball whose object went ends instead.
void DrawBalls(FieldAnimManager *e, void *work, bool closed, bool open) {
  auto *w = static_cast<BallWork *>(work);
  // Checked here as well as in the update, since the object may have gone between the two.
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
  // Set before the models are loaded, because LoadBallModel reads the manager from the kind.
  k->manager = manager;
  HeapExp_FndInitAllocator(&k->allocator, ov01_021F1478(manager), 32);
  LoadBallModel(k, &k->closed, &k->closedObject, BALL_CLOSED_MEMBER);
  LoadBallModel(k, &k->open, &k->openObject, BALL_OPEN_MEMBER);
  // Bound to the open model, so it has to follow that model's load. Without the file the open ball
  // is kept with no animation added.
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
  // Only the models take this shift; the effect itself is created at the object's plain position
  // further down.
  args.position.z += BALL_Z_SHIFT;
  args.fieldSystem = ov01_021F1468(manager);
  args.manager = manager;
  args.kind = k;
  args.object = object;
  args.facingFilter = 0xFF;
  // A variant that is none of the first three gets the slow return.
  const FieldEffectTemplate *tmpl = variant == COMPANION_BALL_COME_OUT ? &ov01_022094DC
                                    : variant == COMPANION_BALL_RETURN ? &ov01_022094F0
                                    : variant == COMPANION_BALL_OPEN   ? &ov01_02209504
                                                                       : &ov01_022094C8;
  VEC_Vec at;
  MapObject_CopyPositionVector(object, &at);
  return ov01_021F1620(manager, tmpl, &at, 1, &args, (u32)MapObject_GetPriorityPlusValue(object, TRAILING_PRIORITY));
}



// ---------------------------------------------------------------- the bubble

enum : u32 { BUBBLE_KINDS = 14 };
struct BubbleRow {
  u32 imageMember, sequenceMember;
};
// Each bubble's pictures and their sequence, and the billboard's frames.
QZ_MACHDATA BubbleRow ov01_02209544[BUBBLE_KINDS];
VAZ_ROM_TABLE("companion_effects_ov01_02209544", ov01_02209544, "u32")
QZ_MACHDATA BillboardAnimSeq ov01_0220952C[1];
VAZ_ROM_TABLE("companion_effects_ov01_0220952C", ov01_0220952C, "s32")

namespace {

// The kind's billboard: model and sequence under key 12, texture 13, set 14.
enum : u32 { BUBBLE_KIND = 18, BUBBLE_MODEL_KEY = 12, BUBBLE_TEXTURE_ID = 13, BUBBLE_SET = 14 };
enum : u32 { BUBBLE_MODEL_MEMBER = 130, BUBBLE_ANIMATION_MEMBER = 140, BUBBLE_TEXTURE_MEMBER = 28 };
enum : u32 { BUBBLE_SOUND = 1501, BUBBLE_PALETTE_BYTES = 32, BUBBLE_LINGER = 2, TRANSFER_IMAGE = 0 };
// In fixed point these are 6 units of starting speed, 2 lost each frame, 32 units above the object
// and 1 along z.
constexpr FX_fx32 BUBBLE_BOUNCE = 0x6000, BUBBLE_FALL = 0x2000, BUBBLE_RISE = 0x20000, BUBBLE_Z = 0x1000;

struct BubbleKind {
  FieldEffectManager *manager;
  // Allows one bubble at a time. The starter sets it, and the end of the effect clears it, which
  // is also what the waiting task looks for.
  BOOL busy;
  BillboardResource *set;
};

struct BubbleArgs {
  FieldEffectManager *manager;
  BubbleKind *kind;
  MapObject *object;
};

struct BubbleWork {
  u32 state;
  u32 objectId, mapId;
  BOOL done;
  VEC_Vec offset;
  FX_fx32 speed;
  BubbleArgs args;
  Billboard *billboard;
  BillboardGfxSequence sequence;
  // The counter counts updates within the current picture and later the linger; step is the place
  // in the sequence.
  u32 counter, step;
  void *images, *sequenceFile;
  G3dTextureBlock *texture;
  u32 imageSlot, imageSize, paletteSlot;
};

// The sequence file's steps when they fit it, else none.
bool BindSequence(void *file, u32 size, BillboardGfxSequence *sequence) {
  // The file holds a 4-byte count and then 4 bytes for each step, so five steps need 24 bytes. The
  // size is worked out in 64 bits, because a huge count would wrap in 32 and pass the test.
  u32 count = 0;
  if (file && size >= 4) std::memcpy(&count, file, sizeof count);
  if (!file || size < 4 || (u64)count * 4 + 4 > size) return false;
  BillboardGfxSequence_SetData(file, sequence);
  return true;
}

// Image `index` of the bubble's pictures to the billboard's image.
void UploadImage(BubbleWork *w, u32 index) {
  const void *image = w->texture ? sub_02020838(w->texture, index) : nullptr;
  if (image) QJX_CreateNewVramTransferTask(TRANSFER_IMAGE, w->imageSlot, image, w->imageSize);
}

// Adds up the object's position, its two sprite offsets and its facing vector, whose y is left
// out. Called on every update, so the bubble follows the object.
void BaseOf(MapObject *o, VEC_Vec *at) {
  MapObject_CopyPositionVector(o, at);
  const VEC_Vec *f = MapObject_GetFacingVector(o);
  at->x += o->spriteOffset.x + o->extraOffset.x + f->x;
  at->y += o->spriteOffset.y + o->extraOffset.y + BUBBLE_RISE;
  at->z += o->spriteOffset.z + o->extraOffset.z + f->z + BUBBLE_Z;
}

BOOL Bubble_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<BubbleWork *>(work);
  w->args = *static_cast<const BubbleArgs *>(FieldAnimManager_GetUserData(e));
  MapObject *o = w->args.object;
  w->objectId = MapObject_GetID(o);
  w->mapId = MapObject_CheckFlag25(o) ? MapObject_GetEventFlag(o) : MapObject_GetMapID(o);
  w->speed = BUBBLE_BOUNCE;
  // The variant travels as the user integer; the starter has already turned away numbers past the
  // table.
  const BubbleRow &row = ov01_02209544[FieldAnimManager_GetUserInt(e)];
  FieldEffectManager *m = w->args.manager;
  w->images = ov01_021F14B4(m, row.imageMember, FALSE);
  w->sequenceFile = ov01_021F14B4(m, row.sequenceMember, FALSE);
  if (!BindSequence(w->sequenceFile, ov01_021F149C(m, row.sequenceMember), &w->sequence))
    std::fprintf(stderr, "qzport: vaz: the bubble's sequence (member %u) does not hold its steps; it shows no pictures\n",
                 row.sequenceMember);
  w->texture = w->images ? QVS_G3dGetTex(static_cast<const G3dRes *>(w->images)) : nullptr;
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  w->billboard = w->args.kind->set ? ov01_021F16EC(m, w->args.kind->set, &at) : nullptr;
  if (w->billboard) {
    // The low half of each key times 8 is a place in video memory, and bits 16 to 30 of the
    // texture key times 16 are the image size. A key of 0x00200100 gives place 0x800 and 0x200
    // bytes.
    const u32 texKey = sub_02023FA0(w->billboard), plttKey = sub_02023FB0(w->billboard);
    w->imageSlot = (texKey & 0xFFFF) * 8, w->imageSize = ((texKey >> 16) & 0x7FFF) * 16;
    w->paletteSlot = (plttKey & 0xFFFF) * 8;
    UploadImage(w, 0);
    if (const void *palette = w->texture ? sub_02020888(w->texture, 0) : nullptr)
      QJX_CreateNewVramTransferTask(TRANSFER_PALETTE, w->paletteSlot, palette, BUBBLE_PALETTE_BYTES);
    if (G3dModel *model = sub_02023F90(w->billboard)) QVS_G3dMdlSetMdlFogEnableFlagAll(model, FALSE);
    // Hidden until the first update, by which time the first picture and its palette have been
    // queued.
    sub_02023EA4(w->billboard, 0);
  }
  PlaySE(BUBBLE_SOUND);
  return TRUE;
}

// However it ends, the next bubble may come.
void Bubble_Delete(FieldAnimManager *, void *work) {
  auto *w = static_cast<BubbleWork *>(work);
  // Cleared here too, for an effect that is removed without passing through EndBubble.
  w->args.kind->busy = FALSE;
  if (w->billboard) sub_02023DA4(w->billboard);
  w->billboard = nullptr;
  // The files are kept until now because the texture lies inside one and the sequence was set up
  // from the other, and both are read while the bubble runs.
  if (w->images) ov01_021F1448(w->images);
  if (w->sequenceFile) ov01_021F1448(w->sequenceFile);
  w->images = w->sequenceFile = nullptr;
}

void EndBubble(FieldAnimManager *e, BubbleWork *w) {
  w->args.kind->busy = FALSE;
  ov01_021F1640(e);
}

void Bubble_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<BubbleWork *>(work);
  MapObject *o = w->args.object;
  // A bubble whose object went is a failed check; it ends, and the next may come.
  if (!MapObject_MatchesIDAndMap(o, w->objectId, w->mapId)) {
    QJX_AssertFail();
    EndBubble(e, w);
    return;
  }
  switch (w->state) {
  case 0:
    if (w->billboard) sub_02023EA4(w->billboard, 1);
    // From 0 the height runs 6, 10, 12, 12, 10, 6, 0, so the bounce takes seven updates. The test
    // comes after the addition, which is why the start at 0 does not count as a landing.
    w->offset.y += w->speed;
    if (w->offset.y <= 0) {
      w->offset.y = 0, w->speed = 0, w->state = 1;
    } else {
      w->speed -= BUBBLE_FALL;
    }
    break;
  case 1:
    // A picture with a frame value of 3 stays for three updates; then the counter starts again for
    // the next one.
    if (w->sequence.count == 0 || ++w->counter < G3dRd16(&w->sequence.frames[w->step])) break;
    w->counter = 0;
    // Past the last step no image is sent, so the last picture stays through the linger. The test
    // also keeps the step from indexing beyond the sequence.
    if (++w->step >= w->sequence.count) {
      w->state = 2;
      break;
    }
    UploadImage(w, w->sequence.images[w->step]);
    break;
  case 2:
    if (++w->counter < BUBBLE_LINGER) break;
    w->state = 3, w->counter = 0, w->done = TRUE;
    break;
  default: EndBubble(e, w); return;
  }
  VEC_Vec at;
  BaseOf(o, &at);
  FieldAnimManager_SetPosition(e, &at);
}

void Bubble_Draw(FieldAnimManager *e, void *work) {
  auto *w = static_cast<BubbleWork *>(work);
  if (!w->billboard || !sub_02023EB8(w->billboard)) return;
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  // The bounce is added only for drawing, so the effect's own position remains the base point over
  // the object.
  at.x += w->offset.x, at.y += w->offset.y, at.z += w->offset.z;
  sub_02023E50(w->billboard, &at);
}

QZ_MACHDATA constinit FieldEffectTemplate ov01_02209518 = {sizeof(BubbleWork), Bubble_Init, Bubble_Delete,
                                                           Bubble_Update, Bubble_Draw};

// The bubble task's environment: which bubble, over whom.
struct BubbleTaskEnv {
  u32 variant;
  MapObject *object;
};

BubbleKind *BubbleKindOf(MapObject *object) {
  FieldEffectManager *manager = ov01_021F146C(object);
  return manager ? static_cast<BubbleKind *>(ov01_021F1450(manager, BUBBLE_KIND)) : nullptr;
}

BOOL BubbleTask(TaskManager *task) {
  auto *env = static_cast<BubbleTaskEnv *>(TaskManager_GetEnvironment(task));
  u32 *state = TaskManager_GetStatePtr(task);
  if (*state == 0) {
    // If another bubble is already up, this starts nothing and the task waits for that one to end.
    ov01_02203A48(env->object, env->variant);
    *state = 1;
    return FALSE;
  }
  BubbleKind *k = BubbleKindOf(env->object);
  // A kind that is not loaded counts as finished, so the task cannot hang on it.
  if (k && k->busy) return FALSE;
  Heap_Free(env);
  return TRUE;
}

} // namespace

void *ov01_02203A18(FieldEffectManager *manager) {
  auto *k = static_cast<BubbleKind *>(ov01_021F1430(manager, sizeof(BubbleKind), FALSE, 0));
  if (!k) return nullptr;
  k->manager = manager;
  // Model and animation share key 12, which is why the set below is given that key twice. All
  // three members must be registered before the set is made from them.
  ov01_021F18D4(manager, BUBBLE_MODEL_KEY, BUBBLE_MODEL_MEMBER);
  ov01_021F1908(manager, BUBBLE_MODEL_KEY, BUBBLE_ANIMATION_MEMBER);
  ov01_021F1930(manager, BUBBLE_TEXTURE_ID, BUBBLE_TEXTURE_MEMBER, 0);
  k->set = ov01_021F1758(manager, BUBBLE_SET, BUBBLE_MODEL_KEY, BUBBLE_MODEL_KEY, BUBBLE_TEXTURE_ID, 0, ov01_0220952C);
  return k;
}

FieldAnimManager *ov01_02203A48(MapObject *object, u32 variant) {
  BubbleKind *k = BubbleKindOf(object);
  if (!k || k->busy) return nullptr;
  if (variant >= BUBBLE_KINDS) {
    std::fprintf(stderr, "qzport: vaz: bubble %u is none of the %u; none shown\n", variant, (unsigned)BUBBLE_KINDS);
    return nullptr;
  }
  // Claimed before the effect is created and given back below if that fails; otherwise no later
  // bubble could start.
  k->busy = TRUE;
  VEC_Vec at;
  MapObject_CopyPositionVector(object, &at);
  const VEC_Vec *f = MapObject_GetFacingVector(object);
  at.x += f->x, at.z += f->z;
  BubbleArgs args{k->manager, k, object};
  FieldAnimManager *e = ov01_021F1620(k->manager, &ov01_02209518, &at, (s32)variant, &args,
                                      (u32)MapObject_GetPriorityPlusValue(object, 1));
  if (!e) k->busy = FALSE;
  return e;
}

void ov01_02203AB4(FieldSystem *fs, MapObject *object, u32 variant) {
  // On the heap because it outlives this call; BubbleTask frees it when the bubble is over.
  auto *env = static_cast<BubbleTaskEnv *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(BubbleTaskEnv)));
  if (!env) return;
  *env = {variant, object};
  // With a field task running, the bubble is called from it; with none it becomes a field task of
  // its own.
  if (fs->task) TaskManager_Call(fs->task, BubbleTask, env);
  else FieldSystem_CreateTask(fs, BubbleTask, env);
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
  // The only object for the flash, so a second flash would move and restart the one being shown.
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
  // The kind keeps its animations between flashes, so both are wound back for each new one.
  for (Field3dModelAnimation &a : k->animations) Field3dModelAnimation_FrameSet(&a, 0);
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  Field3dObject_SetPos(&k->object, &at);
  Field3dObject_SetActiveFlag(&k->object, 1);
  PlaySE(FLASH_SOUND);
  return TRUE;
}

void Flash_Delete(FieldAnimManager *, void *work) {
  // Only hides the object; model and animations stay with the kind for the next flash.
  Field3dObject_SetActiveFlag(&static_cast<FlashWork *>(work)->args.kind->object, 0);
}

void Flash_Update(FieldAnimManager *, void *) {}

// Finished on the frame the longer animation ends.
void Flash_Draw(FieldAnimManager *, void *work) {
  auto *w = static_cast<FlashWork *>(work);
  FlashKind *k = w->args.kind;
  // The animations advance while drawing, not in the update. Both calls are made before the test,
  // because joining them with && would hold the second animation still until the first had ended.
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
    // A missing file leaves out that animation only, and the flash keeps its model and the other
    // one.
    if (!file) continue;
    ov01_021FBE70(&k->animations[i], &k->model, file, &k->allocator);
    Field3dModelAnimation_FrameSet(&k->animations[i], 0);
    Field3dObject_AddAnimation(&k->object, &k->animations[i]);
  }
  // Nothing shows until a flash starts and sets the flag.
  Field3dObject_SetActiveFlag(&k->object, 0);
  return k;
}

// Null means the kind is not loaded or the effect could not be made, and ov01_022052F4 accepts it.
FieldAnimManager *ov01_022052C4(FieldEffectManager *manager, const VEC_Vec *position) {
  auto *k = static_cast<FlashKind *>(ov01_021F1450(manager, FORM_FLASH_KIND));
  if (!k) return nullptr;
  FlashArgs args{manager, k};
  return ov01_021F1620(manager, &ov01_022096CC, position, 0, &args, FLASH_PRIORITY);
}

BOOL ov01_022052F4(FieldAnimManager *flash) {
  // A null flash counts as finished, so waiting for one that never started ends at once. Finishing
  // does not end the effect, and its work must still exist when it is asked.
  return flash ? static_cast<FlashWork *>(FieldAnimManager_GetContext(flash))->finished : TRUE;
}

} // namespace QZ_NS
