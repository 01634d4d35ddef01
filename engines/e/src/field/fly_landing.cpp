// The Fly landing: a main-queue task of six steps. The bird is a field
// animation object running its own motion steps: down onto the spot with
// the trainer's sprite, off to the upper left, back and into the ball;
// the push object shakes the trainer's sprite as it lands.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "g2d/g2d_proxy.h"
#include "g2d/g2d_render.h"

#include "e/camera_tween.h"
#include "e/field_anim_manager.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/fly_landing.h"
#include "e/gfx_res_collection.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/math_util.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/rom_table.h"
#include "e/screen_fade.h"
#include "e/sprite_list.h"
#include "e/sprite_transfer.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

// Plays the arrival by Fly as a task that calls Step until it returns false and then draws the
// sprites. Step hides the player's map object, loads the graphics, creates the trainer sprite and
// starts the bird, which then moves itself through BirdStep. Both sides meet in the FlyBird
// context: StartDescent fills it, the bird raises state to BIRD_DONE at its end, and Step polls
// that before it tears down. The push object moves the same trainer sprite but does not own it. A
// caller polls FlyLanding_IsAnimFinished and then calls FlyLanding_EndTask, which frees the work.
QZ_MACHDATA FX_fx32 sFlyPushSignificant[FLY_LANDING_SIGNIFICANT_PUSH];
// Both push tables hold one vertical offset per tick, added by PushTick to the y the sprite had
// when the push began. The array length is therefore also the length of the shake.
VAZ_ROM_TABLE("fly_landing_sFlyPushSignificant", sFlyPushSignificant, "s32")
QZ_MACHDATA FX_fx32 sFlyPushSlight[FLY_LANDING_SLIGHT_PUSH];
VAZ_ROM_TABLE("fly_landing_sFlyPushSlight", sFlyPushSlight, "s32")
QZ_MACHDATA VEC_Vec sFlyLandingDescent[2];
// Element 0 is the point the bird comes down to and element 1 its starting scale, as StartDescent
// reads them. The return table has the same layout and is read in BIRD_RETURNS.
VAZ_ROM_TABLE("fly_landing_sFlyLandingDescent", sFlyLandingDescent, "s32")
QZ_MACHDATA VEC_Vec sFlyLandingReturn[2];
VAZ_ROM_TABLE("fly_landing_sFlyLandingReturn", sFlyLandingReturn, "s32")
QZ_MACHDATA VEC_Vec sFlyLandingPlayerScale;
// Holds only until the first DESCEND tick, which gives the trainer the bird's scale instead.
VAZ_ROM_TABLE("fly_landing_sFlyLandingPlayerScale", sFlyLandingPlayerScale, "s32")
QZ_MACHDATA VEC_Vec sFlyBirdInitialScale;
VAZ_ROM_TABLE("fly_landing_sFlyBirdInitialScale", sFlyBirdInitialScale, "s32")

namespace {

// The KIND values index slots, capacity, marker and managers, and are also passed to the resource
// managers as the resource type, so they cannot be renumbered freely. BIRD_DONE is a value of
// FlyBird::state, not a step number.
enum : u32 {
  HEAP = 4,
  TASK_PRIORITY = 134,
  BIRD_PRIORITY = 130,
  PUSH_PRIORITY = 129,
  ANIM_OBJECTS = 32,
  SPRITES = 32,
  KIND_CHAR = 0,
  KIND_PALETTE = 1,
  KIND_CELL = 2,
  KIND_ANIM = 3,
  DRAW_TRAINER = 131,
  DRAW_BIRD = 132,
  PUSH_IDLE = 0,
  PUSH_SIGNIFICANT = 1,
  PUSH_SLIGHT = 2,
  BIRD_DONE = 2,
};

constexpr FX_fx32 Fx(s32 v) { return v * 4096; }
// In fx32, where 0x1000 is one, these are 0.25, 0.125 and 1.
constexpr FX_fx32 kQuarter = 0x400, kEighth = 0x200, kOne = 0x1000;

void Assert(bool ok) {
  if (!ok) QJX_AssertFail();
}

// Finds the loaded resource with this id. A free slot carries the kind's marker as its id, so
// asking for the marker itself must not match. An unknown id, or a slot array that was not
// allocated, asserts and gives null.
FlyLandingResourceSlot *Slot(FlyLandingResourceData *set, u32 kind, u32 id) {
  for (u32 i = 0; set->slots[kind] && i < set->capacity[kind]; i++)
    if (set->slots[kind][i].id == id && id != set->marker[kind]) return &set->slots[kind][i];
  QJX_AssertFail();
  return nullptr;
}

// Takes the first free slot, stamps it with the id and loads the archive member into it. Returns
// the slot index, or the capacity after an assert when no slot is free. The id must differ from
// the kind's marker, or the slot would still count as free. Duplicates are not checked: a second
// load of an id takes another slot, while Slot keeps finding the first.
u32 Load(FlyLandingResourceData *set, u32 kind, VARC *archive, u32 member, u32 id) {
  for (u32 i = 0; set->slots[kind] && i < set->capacity[kind]; i++) {
    FlyLandingResourceSlot &s = set->slots[kind][i];
    if (s.id != set->marker[kind]) continue;
    s.id = (u16)id, s.flag = 0;
    SpriteResourceCollection *m = set->managers[kind];
    switch (kind) {
    case KIND_CHAR: s.obj = AddCharResObjFromOpenVarc(m, archive, member, FALSE, (s32)id, G2D_VRAM_TYPE_2DMAIN, HEAP); break;
    case KIND_PALETTE: s.obj = AddPlttResObjFromOpenVarc(m, archive, member, FALSE, (s32)id, G2D_VRAM_TYPE_2DMAIN, 1, HEAP); break;
    default: s.obj = AddCellOrAnimResObjFromOpenVarc(m, archive, member, FALSE, (s32)id, kind, HEAP); break;
    }
    return i;
  }
  QJX_AssertFail();
  return set->capacity[kind];
}

void Show(Sprite *s, bool on) {
  if (s) Sprite_SetDrawFlag(s, on ? 1 : 0);
}

// The motion model: the base plus the whole distance along the two angles.
void Place(FlyBird *b, u32 ax, u32 ay) {
  // The shift drops the fraction, so the sprite moves by whole units of distance. At distance 0 it
  // sits exactly on base, which makes base the end point of each motion that counts its distance
  // down.
  const s32 d = b->distance >> 12;
  VEC_Vec p = b->base;
  p.x += QJX_CosDeg((u16)ax) * d;
  p.y += QJX_SinDeg((u16)ay) * d;
  Sprite_SetMatrix(b->sprite, &p);
}
// Turns an fx32 angle into whole degrees from 0 to 359, so 368 becomes 8. The angle must not be
// negative: the remainder is taken unsigned, and -1 would give 255. This is why the descent tilt
// is kept as 350 and not as -10.
u32 Deg(FX_fx32 angle) { return (u32)(angle >> 12) % 360; }

// Screen y grows downward, so taking 18 off puts the trainer above the bird. It reads the bird's
// matrix and must run after Place.
void PlaceTrainerOverBird(FlyBird *b) {
  VEC_Vec p = *Sprite_GetMatrixPtr(b->sprite);
  p.y -= Fx(18);
  Sprite_SetMatrix(b->playerSprite, &p);
}

void SetScale(Sprite *s, const VEC_Vec &scale) {
  if (s) Sprite_SetAffineScale(s, &scale);
}

// ---------------------------------------------------------------- push

void PushTick(FieldAnimManager *slot, void *context) {
  auto *p = static_cast<PushPlayer *>(context);
  // The mode stays set after a shake, so finished is what stops it from repeating. StartPush
  // clears it for the next one.
  if (p->mode == PUSH_IDLE || p->finished) return;
  const FX_fx32 *table = p->mode == PUSH_SIGNIFICANT ? sFlyPushSignificant : sFlyPushSlight;
  const s32 length = p->mode == PUSH_SIGNIFICANT ? FLY_LANDING_SIGNIFICANT_PUSH : FLY_LANDING_SLIGHT_PUSH;
  VEC_Vec at;
  FieldAnimManager_GetPosition(slot, &at);
  p->offset = table[p->index];
  // The offset goes onto a local copy of the slot's position, so each table entry is measured from
  // the resting place and the offsets do not add up.
  at.y += p->offset;
  Sprite_SetMatrix(p->target, &at);
  // The index is reset before it can pass the end of the table, in the same tick that used the
  // last entry.
  if (++p->index >= length) p->index = 0, p->pushDone = 1, p->finished = 1;
}
BOOL PushInit(FieldAnimManager *slot, void *context) {
  auto *p = static_cast<PushPlayer *>(context);
  // The sprite arrives as the slot's user data, given by PushPlayerUp. It is borrowed: PushExit
  // leaves it alone.
  p->target = static_cast<Sprite *>(FieldAnimManager_GetUserData(slot));
  return TRUE;
}
void PushExit(FieldAnimManager *, void *) {}
void PushRender(FieldAnimManager *, void *) {}

// Restarts the shake from the first table entry. The resting place is read from the sprite as it
// stands now, so a call in the middle of a shake would take a displaced position as the new base.
// A null slot is ignored, which covers a push object that could not be started.
void StartPush(FieldAnimManager *slot, s32 mode, u32 sequence) {
  if (!slot) return;
  auto *p = static_cast<PushPlayer *>(FieldAnimManager_GetContext(slot));
  p->mode = mode, p->finished = p->pushDone = p->index = p->offset = 0;
  FieldAnimManager_SetPosition(slot, Sprite_GetMatrixPtr(p->target));
  Sprite_SetAnimCtrlSeq(p->target, sequence);
}

// ---------------------------------------------------------------- the landing bird

enum : u8 { DESCEND, PREPARE_TAKEOFF, FLY_UP_LEFT, HIDE_BIRD, BIRD_RETURNS, INTO_BALL, SHOW_PLAYER, BIRD_IDLE };

// Runs one sub-step. TRUE asks BirdTick to run the next sub-step in the same tick, FALSE ends the
// tick. Sub-steps that only set up the following motion return TRUE, so they cost no frame.
BOOL BirdStep(FlyBird *b) {
  switch (b->subStep) {
  case DESCEND:
    // Distance counts down to exactly 0 and never below. From 192 at speed 32 it goes 160, 129.75,
    // 101.25, 74.5, 49.5, 26.25, 4.75 and then 0, so the descent takes eight ticks.
    b->distance = b->distance > b->speed ? b->distance - b->speed : 0;
    // The speed drops by 1.75 a tick, and the floor of 1 on the next line guarantees that the
    // distance still reaches 0.
    if (b->speed > kOne / 2) b->speed -= kOne + 3 * kQuarter;
    if (b->speed < kOne) b->speed = kOne;
    // The x angle stays at 45 while the y angle grows from 45 by 4 a tick, which bends the path
    // into a curve.
    Place(b, 45, Deg(b->direction));
    if (b->direction < Fx(90)) b->direction += Fx(4);
    b->scale.x = b->scale.x - kQuarter < kOne ? kOne : b->scale.x - kQuarter;
    b->scale.y = b->scale.y - kQuarter < kOne ? kOne : b->scale.y - kQuarter;
    SetScale(b->sprite, b->scale);
    SetScale(b->playerSprite, b->scale);
    PlaceTrainerOverBird(b);
    if (b->distance == 0) b->subStep++;
    return FALSE;
  case PREPARE_TAKEOFF:
    // The trainer has just been placed by the last descent tick, so the push takes the landing
    // spot as its resting place.
    PushPlayer_SetMoveUpSlightly(b->push);
    if (b->zoomTask) ov01_021FCD8C(b->zoomTask, 2, 0, 12);
    // Distance now counts up from 0, so base, until here the end of the motion, becomes its start.
    b->scaleStep = kQuarter, b->direction = Fx(128), b->distance = 0, b->speed = kOne + kOne / 2;
    b->subStep++;
    return TRUE;
  case FLY_UP_LEFT: {
    b->distance += b->speed;
    // The speed grows by 1 a tick up to 16: 1.5, 2.5 and so on to 15.5, then 16.
    b->speed = b->speed + kOne > Fx(16) ? Fx(16) : b->speed + kOne;
    const s32 d = b->distance >> 12;
    VEC_Vec p = b->base;
    p.x += QJX_CosDeg((u16)Deg(b->direction)) * d;
    // The sine is subtracted, unlike in Place, so the bird rises. The y angle is fixed at 128
    // while the x angle swings on toward 160, where the cosine is more negative and the path leans
    // further left.
    p.y -= QJX_SinDeg(128) * d;
    Sprite_SetMatrix(b->sprite, &p);
    if (b->direction < Fx(160)) b->direction += kOne;
    // The tilt goes on from the 350 of the descent: 352, 354, up to 360, which Deg wraps to 0.
    b->rotation += Fx(2);
    Sprite_SetAffineZRotation(b->sprite, QJX_DegreeToSinCosIdx((u16)Deg(b->rotation)));
    b->scale.x = b->scale.x + kQuarter > kOne ? kOne : b->scale.x + kQuarter;
    b->scale.y = b->scale.y + kQuarter > kOne ? kOne : b->scale.y + kQuarter;
    SetScale(b->sprite, b->scale);
    // Ends once the bird's position is 16 above the top edge, not after a set number of ticks.
    if (p.y <= Fx(-16)) b->subStep++;
    return FALSE;
  }
  case HIDE_BIRD:
    Show(b->sprite, false);
    Sprite_SetAnimCtrlSeq(b->playerSprite, 1);
    b->timer = 0;
    b->subStep++;
    return TRUE;
  case BIRD_RETURNS:
    // HIDE_BIRD returns TRUE, so the first count falls in the tick that hides the bird, and it
    // comes back nineteen ticks later.
    if (++b->timer < 20) return FALSE;
    b->timer = 0;
    b->base = sFlyLandingReturn[0], b->scale = sFlyLandingReturn[1];
    b->rotation = 0, b->scaleStep = kEighth, b->direction = Fx(315), b->distance = Fx(128), b->speed = Fx(2);
    b->offsetX = b->offsetY = b->offsetZ = 0;
    // This is the end point of the coming motion. INTO_BALL runs in the same tick and moves the
    // bird out to distance 126 before it is drawn; returning FALSE here would show it for a frame
    // where it is meant to finish.
    Sprite_SetMatrix(b->sprite, &b->base);
    SetScale(b->sprite, b->scale);
    Sprite_SetAffineZRotation(b->sprite, 0);
    Show(b->sprite, true);
    Sprite_SetAnimCtrlSeq(b->playerSprite, 6);
    Sprite_SetAnimActiveFlag(b->playerSprite, 1);
    b->subStep++;
    return TRUE;
  case INTO_BALL:
    // The speed goes 2, 4, 6 up to 16 and stays there. Eleven ticks cover 120 of the 128, and the
    // twelfth reaches the end.
    b->distance -= b->speed;
    if (b->speed < Fx(16)) b->speed += Fx(2);
    // The twelfth tick would give -8, so the clamp has to come before Place, or the bird would be
    // drawn past its end point.
    if (b->distance < 0) b->distance = 0;
    Place(b, 315, Deg(b->direction));
    b->scale.x = b->scale.x - kEighth < kQuarter ? kQuarter : b->scale.x - kEighth;
    b->scale.y = b->scale.y - kEighth < kQuarter ? kQuarter : b->scale.y - kEighth;
    SetScale(b->sprite, b->scale);
    // Ten ticks of 6 degrees bring the tilt to its limit of 60.
    b->rotation = b->rotation + Fx(6) > Fx(60) ? Fx(60) : b->rotation + Fx(6);
    Sprite_SetAffineZRotation(b->sprite, QJX_DegreeToSinCosIdx((u16)Deg(b->rotation)));
    if (b->distance <= 0) Show(b->sprite, false), b->subStep++;
    return FALSE;
  case SHOW_PLAYER:
    b->timer++;
    // The timer starts from the 0 set in BIRD_RETURNS. The map object comes back at 8 and the
    // sprite goes at 10, so the two overlap and the player does not vanish between them.
    if (b->timer == 8) {
      Sprite_SetAnimCtrlSeq(b->playerSprite, 1);
      if (b->fieldSystem->playerAvatar) MapObject_SetVisible(PlayerAvatar_GetMapObject(b->fieldSystem->playerAvatar), 0);
    }
    if (b->timer == 10) Show(b->playerSprite, false);
    // Waits on the camera's return however long it takes.
    if (b->timer >= 16 && (!b->zoomTask || ov01_021FCD6C(b->zoomTask))) b->timer = 0, b->subStep++, b->state = BIRD_DONE;
    return FALSE;
  default: return FALSE;
  }
}

BOOL BirdInit(FieldAnimManager *slot, void *context) {
  auto *b = static_cast<FlyBird *>(context);
  // The user data is the whole landing work, so its playerSprite and resources must be ready
  // before the bird is started.
  auto *w = static_cast<FlyLanding *>(FieldAnimManager_GetUserData(slot));
  b->animList = w->animList, b->fieldSystem = w->fieldSystem, b->playerSprite = w->playerSprite;
  b->resources = &w->resources;
  const VEC_Vec origin = {0, 0, 0};
  // Passing the animation marker as the id asks FlyLanding_CreateSprite for a sprite without an
  // animation resource.
  b->sprite = FlyLanding_CreateSprite(b->resources, &origin, 0, 0, 0, b->resources->marker[KIND_ANIM], DRAW_BIRD);
  if (!b->sprite) return FALSE;
  Sprite_SetAffineOverwriteMode(b->sprite, G2D_RND_AFFINE_OVERWRITE_DOUBLE);
  Sprite_SetAffineMatrix(b->sprite, &origin);
  Sprite_SetAffineScale(b->sprite, &sFlyBirdInitialScale);
  Sprite_SetAffineZRotation(b->sprite, 0);
  return TRUE;
}
void BirdExit(FieldAnimManager *, void *context) {
  auto *b = static_cast<FlyBird *>(context);
  if (b->sprite) Sprite_Delete(b->sprite);
  b->sprite = nullptr;
}
void BirdTick(FieldAnimManager *, void *context) {
  auto *b = static_cast<FlyBird *>(context);
  // The bird stays hidden and does not step until StartDescent sets group to 1.
  if (b->group == 0) {
    b->state = 0;
    Show(b->sprite, false);
    return;
  }
  while (BirdStep(b)) {
  }
}
void BirdRender(FieldAnimManager *, void *) {}

// Sets up the first motion once the object exists. It needs the pointers that BirdInit copied from
// the landing work.
void StartDescent(FlyBird *b) {
  b->group = 1, b->subStep = DESCEND, b->state = 0;
  b->base = sFlyLandingDescent[0], b->scale = sFlyLandingDescent[1];
  b->rotation = Fx(350), b->scaleStep = kQuarter, b->direction = Fx(45), b->distance = Fx(192), b->speed = Fx(32);
  // Puts the bird at its far starting point before Show, so it does not appear at the origin
  // first.
  Place(b, 45, Deg(b->direction));
  Sprite_SetAffineZRotation(b->sprite, QJX_DegreeToSinCosIdx(350));
  Sprite_SetPriority(b->sprite, DRAW_BIRD);
  Show(b->sprite, true);
  // Either helper may come back null. The push calls accept null, and a missing zoom task is
  // skipped here and in the later waits.
  b->push = PushPlayerUp(b->animList, b->playerSprite);
  b->zoomTask = ov01_021FCD2C(b->fieldSystem, HEAP);
  if (b->zoomTask) ov01_021FCD8C(b->zoomTask, 1, Fx(-120), 12);
  Sprite_SetAffineOverwriteMode(b->playerSprite, G2D_RND_AFFINE_OVERWRITE_DOUBLE);
  const VEC_Vec origin = {0, 0, 0};
  Sprite_SetAffineMatrix(b->playerSprite, &origin);
  Sprite_SetAffineScale(b->playerSprite, &sFlyLandingPlayerScale);
  Sprite_SetAffineZRotation(b->playerSprite, 0);
  Sprite_SetAnimCtrlSeq(b->playerSprite, 2);
  BeginNormalPaletteFade(0, 1, 1, 0x7FFF, 6, 1, HEAP);
}

QZ_MACHDATA FieldAnimOps sFlyBirdOps = {sizeof(FlyBird), BirdInit, BirdExit, BirdTick, BirdRender};
QZ_MACHDATA FieldAnimOps sPushPlayerOps = {sizeof(PushPlayer), PushInit, PushExit, PushTick, PushRender};

// ---------------------------------------------------------------- the task

enum : s32 { HIDE_PLAYER, LOAD_RESOURCES, INIT_ANIM_TASKS, END_IF_ENDED, CLEANUP, DO_NOTHING };

// Runs one step of the task; true means that the next one follows in the same call. The first
// three steps thus all pass in the first call, and the bird's end and the cleanup share another.
bool Step(FlyLanding *w) {
  FieldSystem *fs = w->fieldSystem;
  switch (w->step) {
  case HIDE_PLAYER:
    // The argument works as a hide flag: 1 takes the player off the map, and 0 shows him again in
    // SHOW_PLAYER and on the failure path.
    if (fs->playerAvatar) MapObject_SetVisible(PlayerAvatar_GetMapObject(fs->playerAvatar), 1);
    w->step++;
    return true;
  case LOAD_RESOURCES: {
    w->animList = FieldAnimManagerList_Create(HEAP, ANIM_OBJECTS);
    // Capacities come first, then the markers. The loads below fill them exactly at most: two
    // chars, two palettes, two cells and one animation. The markers 4, 4, 4 and 2 lie outside the
    // ids in use.
    FlyLanding_InitResourceData(&w->resources, SPRITES, 2, 2, 2, 1, 4, 4, 4, 2);
    VARC *archive = VARC_New(FLY_LANDING_ARCHIVE, HEAP);
    const bool female = w->gender != 0;
    FlyLanding_LoadCharResources(&w->resources, archive, 11, 0);
    FlyLanding_LoadPaletteResources(&w->resources, archive, 6, 0);
    FlyLanding_LoadCellResources(&w->resources, archive, 12, 0);
    FlyLanding_LoadCharResources(&w->resources, archive, female ? 20 : 17, 2);
    // Only this trainer has a palette of its own. The other shares palette 0 with the bird, which
    // is why the sprite is created below with palette 1 or 0.
    if (female) FlyLanding_LoadPaletteResources(&w->resources, archive, 7, 1);
    FlyLanding_LoadCellResources(&w->resources, archive, female ? 21 : 18, 2);
    FlyLanding_LoadAnimResources(&w->resources, archive, female ? 22 : 19, 1);
    for (u32 id : {0u, 2u}) FlyLanding_RequestCharResources(&w->resources, id), FlyLanding_ReleaseCharResources(&w->resources, id);
    FlyLanding_FreeSpaceForPaletteResources(&w->resources, 0);
    FlyLanding_ReleasePaletteResources(&w->resources, 0);
    if (female) FlyLanding_FreeSpaceForPaletteResources(&w->resources, 1), FlyLanding_ReleasePaletteResources(&w->resources, 1);
    if (archive) VARC_Delete(archive);
    w->step++;
    return true;
  }
  case INIT_ANIM_TASKS: {
    const VEC_Vec origin = {0, 0, 0};
    w->playerSprite = FlyLanding_CreateSprite(&w->resources, &origin, 2, w->gender ? 1 : 0, 2, 1, DRAW_TRAINER);
    if (w->playerSprite) Sprite_SetAnimCtrlSeq(w->playerSprite, 6), Show(w->playerSprite, true);
    w->birdAnim =
        w->animList && w->playerSprite ? FieldAnimManager_Start(w->animList, &sFlyBirdOps, nullptr, 0, w, BIRD_PRIORITY) : nullptr;
    // Without its sprites the landing cannot play: it ends with the player shown.
    if (!w->birdAnim) {
      if (fs->playerAvatar) MapObject_SetVisible(PlayerAvatar_GetMapObject(fs->playerAvatar), 0);
      // The jump to CLEANUP skips END_IF_ENDED, which would read the context of a bird that does
      // not exist.
      w->step = CLEANUP;
      return true;
    }
    StartDescent(static_cast<FlyBird *>(FieldAnimManager_GetContext(w->birdAnim)));
    // Allows drawing only now that both sprites are set up; FlyLandingTask draws them for the
    // first time in this same call.
    w->spritesActive = 1;
    w->step++;
    return false;
  }
  case END_IF_ENDED: {
    auto *b = static_cast<FlyBird *>(FieldAnimManager_GetContext(w->birdAnim));
    if (b->state != BIRD_DONE) return false;
    // The push and zoom pointers live in the bird's context, so they are used before the bird
    // itself is finished.
    if (b->push) FieldAnimManager_Finish(b->push);
    if (b->zoomTask) ov01_021FCD78(b->zoomTask);
    b->push = nullptr, b->zoomTask = nullptr;
    FieldAnimManager_Finish(w->birdAnim);
    w->birdAnim = nullptr;
    w->step++;
    return true;
  }
  case CLEANUP:
    // Teardown goes from users to what they use: the animation objects, then the trainer sprite,
    // then the resources and the sprite list.
    if (w->animList) FieldAnimManagerList_Free(w->animList);
    w->animList = nullptr;
    if (w->playerSprite) Sprite_Delete(w->playerSprite);
    w->playerSprite = nullptr;
    FlyLanding_ReleaseResources(&w->resources);
    w->spritesActive = 0;
    w->done = 1;
    w->step++;
    return false;
  default: return false;
  }
}

void FlyLandingTask(SysTask *, void *data) {
  auto *w = static_cast<FlyLanding *>(data);
  while (Step(w)) {
  }
  // After CLEANUP this is 0, so the task stays idle and draws nothing until it is destroyed.
  if (w->spritesActive == 1) {
    if (w->animList) FieldAnimManagerList_RenderAll(w->animList);
    if (w->resources.list) SpriteList_RenderAndAnimateSprites(w->resources.list);
  }
}

} // namespace

void FlyLanding_InitResourceData(FlyLandingResourceData *set, u32 sprites, u32 chars, u32 palettes, u32 cells, u32 anims,
                                 u32 charMarker, u32 paletteMarker, u32 cellMarker, u32 animMarker) {
  const u32 capacity[FLY_LANDING_RESOURCE_KINDS] = {chars, palettes, cells, anims};
  const u32 marker[FLY_LANDING_RESOURCE_KINDS] = {charMarker, paletteMarker, cellMarker, animMarker};
  set->list = G2dRenderer_Init((s32)sprites, &set->renderer, HEAP);
  G2dRenderer_SetSubSurfaceCoords(&set->renderer, 0, Fx(512));
  for (u32 k = 0; k < FLY_LANDING_RESOURCE_KINDS; k++) {
    set->capacity[k] = (u8)capacity[k], set->marker[k] = (u8)marker[k];
    set->managers[k] = Create2DGfxResObjMan((s32)capacity[k], k, HEAP);
    set->slots[k] = static_cast<FlyLandingResourceSlot *>(Heap_AllocAtEnd(HEAP, capacity[k] * (u32)sizeof(FlyLandingResourceSlot)));
    // Free slots must be marked here because 0 is a real id; a zeroed array would look fully
    // loaded.
    for (u32 i = 0; set->slots[k] && i < capacity[k]; i++) set->slots[k][i] = {(u16)marker[k], 0, nullptr};
  }
}

u32 FlyLanding_LoadCharResources(FlyLandingResourceData *set, VARC *a, u32 member, u32 id) { return Load(set, KIND_CHAR, a, member, id); }
u32 FlyLanding_LoadPaletteResources(FlyLandingResourceData *set, VARC *a, u32 member, u32 id) { return Load(set, KIND_PALETTE, a, member, id); }
u32 FlyLanding_LoadCellResources(FlyLandingResourceData *set, VARC *a, u32 member, u32 id) { return Load(set, KIND_CELL, a, member, id); }
u32 FlyLanding_LoadAnimResources(FlyLandingResourceData *set, VARC *a, u32 member, u32 id) { return Load(set, KIND_ANIM, a, member, id); }

void FlyLanding_RequestCharResources(FlyLandingResourceData *set, u32 id) {
  FlyLandingResourceSlot *s = Slot(set, KIND_CHAR, id);
  if (s && s->obj) SpriteTransfer_CreateCharTransferTask(s->obj);
}
// This creates the palette's transfer task, as the char request does for chars. The slot keeps its
// object, which FlyLanding_ReleaseResources needs later.
void FlyLanding_FreeSpaceForPaletteResources(FlyLandingResourceData *set, u32 id) {
  FlyLandingResourceSlot *s = Slot(set, KIND_PALETTE, id);
  if (s && s->obj) SpriteTransfer_CreatePlttTransferTask(s->obj);
}
void FlyLanding_ReleaseCharResources(FlyLandingResourceData *set, u32 id) {
  FlyLandingResourceSlot *s = Slot(set, KIND_CHAR, id);
  if (s && s->obj) sub_0200A740(s->obj);
}
void FlyLanding_ReleasePaletteResources(FlyLandingResourceData *set, u32 id) {
  FlyLandingResourceSlot *s = Slot(set, KIND_PALETTE, id);
  if (s && s->obj) sub_0200A740(s->obj);
}

// Frees everything the set owns and nulls each pointer, so a second call finds nothing to do. For
// each kind, the transfer task goes before its object and the objects before their manager.
void FlyLanding_ReleaseResources(FlyLandingResourceData *set) {
  for (u32 k = 0; k < FLY_LANDING_RESOURCE_KINDS; k++) {
    for (u32 i = 0; set->slots[k] && i < set->capacity[k]; i++) {
      FlyLandingResourceSlot &s = set->slots[k][i];
      if (s.id == set->marker[k] || !s.obj) continue;
      if (k == KIND_CHAR) SpriteTransfer_DeleteCharTransferTask(s.obj);
      if (k == KIND_PALETTE) SpriteTransfer_DeletePlttTransferTask(s.obj);
      DestroySingle2DGfxResObj(set->managers[k], s.obj);
      s = {(u16)set->marker[k], 0, nullptr};
    }
    if (set->managers[k]) Destroy2DGfxResObjMan(set->managers[k]);
    if (set->slots[k]) Heap_Free(set->slots[k]);
    set->managers[k] = nullptr, set->slots[k] = nullptr;
  }
  // This deletes the sprites still in the list, so no Sprite pointer from it may be used
  // afterwards.
  if (set->list) SpriteList_DeleteAllSprites(set->list), SpriteList_Delete(set->list);
  set->list = nullptr;
}

Sprite *FlyLanding_CreateSprite(FlyLandingResourceData *set, const VEC_Vec *position, u32 charId, u32 paletteId, u32 cellId,
                                u32 animId, s32 priority) {
  SpriteResourcesHeader header;
  // The marker stands for no animation: the header then gets -1 and a null animation manager.
  const s32 anim = animId == set->marker[KIND_ANIM] ? -1 : (s32)animId;
  CreateSpriteResourcesHeader(&header, (s32)charId, (s32)paletteId, (s32)cellId, anim, -1, -1, 0, 0, set->managers[KIND_CHAR],
                              set->managers[KIND_PALETTE], set->managers[KIND_CELL],
                              anim < 0 ? nullptr : set->managers[KIND_ANIM], nullptr, nullptr);
  const AffineSpriteCreateTemplate t = {set->list, &header, *position, {kOne, kOne, kOne}, 0, priority, G2D_VRAM_TYPE_2DMAIN, HEAP};
  Sprite *sprite = set->list ? Sprite_CreateAffine(&t) : nullptr;
  Assert(sprite != nullptr);
  return sprite;
}

// The sprite is passed twice: its matrix gives the starting position, and the pointer itself
// becomes the user data that PushInit takes as target.
FieldAnimManager *PushPlayerUp(FieldAnimManagerList *list, Sprite *sprite) {
  return list ? FieldAnimManager_Start(list, &sPushPlayerOps, sprite ? Sprite_GetMatrixPtr(sprite) : nullptr, 0, sprite, PUSH_PRIORITY)
              : nullptr;
}
// Stops the motion where it is; the sprite keeps its last offset.
void PushPlayer_Stop(FieldAnimManager *push) {
  if (push) static_cast<PushPlayer *>(FieldAnimManager_GetContext(push))->mode = PUSH_IDLE;
}
void PushPlayer_SetMoveUpSignificantly(FieldAnimManager *push) { StartPush(push, PUSH_SIGNIFICANT, 5); }
void PushPlayer_SetMoveUpSlightly(FieldAnimManager *push) { StartPush(push, PUSH_SLIGHT, 4); }

SysTask *FieldTask_FlyLanding_InitTask(FieldSystem *fs, u32 gender) {
  auto *w = static_cast<FlyLanding *>(Heap_AllocAtEnd(HEAP, sizeof(FlyLanding)));
  if (!w) {
    QJX_AssertFail();
    return nullptr;
  }
  // Zero is the starting state: step is HIDE_PLAYER, done and spritesActive are off, and the
  // pointers tested in cleanup are null.
  std::memset(w, 0, sizeof(*w));
  w->gender = (s32)gender, w->fieldSystem = fs;
  return SysTask_CreateOnMainQueue(FlyLandingTask, w, TASK_PRIORITY);
}

BOOL FlyLanding_IsAnimFinished(SysTask *task) {
  // A landing that could not be made is over.
  return !task || static_cast<FlyLanding *>(SysTask_GetData(task))->done;
}

// Frees only the work struct. Sprites and resources go in CLEANUP, so call this once
// FlyLanding_IsAnimFinished is true. The data is fetched through the task and so has to be freed
// before the task is destroyed.
void FlyLanding_EndTask(SysTask *task) {
  if (!task) return;
  Heap_Free(SysTask_GetData(task));
  SysTask_Destroy(task);
}

} // namespace QZ_NS
