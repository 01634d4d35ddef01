// The fly's arrival: its own sprite list and resources from the cut-in's
// archive, the landing animation's steps (the spiral down, the drop, the
// flight off, the return into the ball) and the player shown again.
#include "f/fly_landing.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/camera_distance_effect.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/overworld_anim_manager.h"
#include "f/player_avatar.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"
#include "f/varc.h"

namespace QZ_NS {

// Where the bird lands and where it comes back into the ball, their
// scales, the bird's start scale and the portrait's once affine.
QZ_MACHDATA static VEC_Vec sLandingBase[1];
QZ_ASSET(QZ_GAME_CODE, "fly_landing_sLandingBase", sLandingBase, "s32*3")
QZ_MACHDATA static VEC_Vec sLandingScale[1];
QZ_ASSET(QZ_GAME_CODE, "fly_landing_sLandingScale", sLandingScale, "s32*3")
QZ_MACHDATA static VEC_Vec sBallBase[1];
QZ_ASSET(QZ_GAME_CODE, "fly_landing_sBallBase", sBallBase, "s32*3")
QZ_MACHDATA static VEC_Vec sBallScale[1];
QZ_ASSET(QZ_GAME_CODE, "fly_landing_sBallScale", sBallScale, "s32*3")
QZ_MACHDATA static VEC_Vec sBirdStartScale[1];
QZ_ASSET(QZ_GAME_CODE, "fly_landing_sBirdStartScale", sBirdStartScale, "s32*3")
QZ_MACHDATA static VEC_Vec sPortraitAffineScale[1];
QZ_ASSET(QZ_GAME_CODE, "fly_landing_sPortraitAffineScale", sPortraitAffineScale, "s32*3")

namespace {

// Positions, scales, angles and radii are fixed point with 12 fraction bits: Px(18) is 18 * 4096 =
// 73728, and shifting right by 12 gives the whole units back.
constexpr FX_fx32 ONE = 1 << 12;
constexpr FX_fx32 Px(s32 pixels) { return pixels * ONE; }

enum : u32 {
  LANDING_TASK_PRIORITY = 133,
  LANDING_ANIM_PRIORITY = 130,
  PUSH_ANIM_PRIORITY = 129,
  PORTRAIT_PRIORITY = 131,
  BIRD_PRIORITY = 132,
  ANIM_LIST_SIZE = 32,
  SPRITE_LIST_SIZE = 32,
  SUB_VIEW_Y = 512,
  // Free markers of the slot lists.
  FREE_CHAR = 4,
  // A marker must stay clear of the ids stored in its list: chars and cells hold 0 and 2 against
  // marker 4, palettes 0 and 1 against 3, animations 1 against 2. A resource whose id equalled the
  // marker would look like an empty slot.
  FREE_PALETTE = 3,
  FREE_CELL = 4,
  FREE_ANIM = 2,
  BIRD_CHAR_MEMBER = 7,
  BIRD_CELL_MEMBER = 8,
  SHARED_PALETTE_MEMBER = 3,
  FEMALE_PALETTE_MEMBER = 4,
  MALE_PORTRAIT_MEMBER = 13,
  FEMALE_PORTRAIT_MEMBER = 16,
  BIRD_ID = 0,
  SHARED_PALETTE_ID = 0,
  FEMALE_PALETTE_ID = 1,
  PORTRAIT_ID = 2,
  PORTRAIT_ANIM_ID = 1,
  FADE_STEPS = 6,
  CAMERA_FRAMES = 12,
};
constexpr FX_fx32 CAMERA_CLOSE_IN = Px(-120);

// Finds the first slot that still carries the marker but does not claim it. The loaders write the
// id only once the resource exists, so a failed load leaves the slot free for the next one. A full
// list asserts and returns null, and the loader then loads nothing.
FlyLandingSlot *FreeSlot(FlyLandingSlot *slots, u32 count, s32 freeMarker) {
  for (u32 i = 0; i < count; i++)
    if (slots[i].id == freeMarker) return &slots[i];
  ErrorHandling_AssertFail();
  return nullptr;
}

// The landing's state arrives zeroed and 0 is a real id, so the markers must be written before the
// first load. Without them FreeSlot would find no free slot.
void FlyLanding_InitResourceData(FlyLandingResources *r) {
  static const s32 capacities[4] = {FLY_LANDING_CHAR_SLOTS, FLY_LANDING_PALETTE_SLOTS, FLY_LANDING_CELL_SLOTS,
                                    FLY_LANDING_ANIM_SLOTS};
  r->spriteList = SpriteList_InitRendering(SPRITE_LIST_SIZE, &r->renderer, HM_CUT_IN_HEAP);
  SetSubScreenViewRect(&r->renderer, 0, Px(SUB_VIEW_Y));
  // The type number indexes both arrays, so the capacities must stay in the order tiles, palettes,
  // cells, animations.
  for (u32 type = 0; type < 4; type++)
    r->collections[type] = SpriteResourceCollection_New(capacities[type], type, HM_CUT_IN_HEAP);
  for (FlyLandingSlot &s : r->chars) s = {FREE_CHAR, nullptr};
  for (FlyLandingSlot &s : r->palettes) s = {FREE_PALETTE, nullptr};
  for (FlyLandingSlot &s : r->cells) s = {FREE_CELL, nullptr};
  for (FlyLandingSlot &s : r->anims) s = {FREE_ANIM, nullptr};
}

// The transfer to video memory is requested before the loaded data is released, since it needs
// that data. The resource entry itself stays in its collection: the sprites are built from its id,
// and the cleanup needs it to reset the transfer.
void LoadChar(FlyLandingResources *r, VARC *varc, u32 member, s32 id) {
  FlyLandingSlot *slot = FreeSlot(r->chars, FLY_LANDING_CHAR_SLOTS, FREE_CHAR);
  if (!slot) return;
  slot->resource = SpriteResourceCollection_AddTilesFrom(r->collections[SPRITE_RESOURCE_CHAR], varc, member, FALSE, id,
                                                         G2D_VRAM_TYPE_2DMAIN, HM_CUT_IN_HEAP);
  if (!slot->resource) return;
  slot->id = id;
  SpriteTransfer_RequestCharAtEnd(slot->resource);
  SpriteResource_ReleaseData(slot->resource);
}

void LoadPalette(FlyLandingResources *r, VARC *varc, u32 member, s32 id) {
  FlyLandingSlot *slot = FreeSlot(r->palettes, FLY_LANDING_PALETTE_SLOTS, FREE_PALETTE);
  if (!slot) return;
  slot->resource = SpriteResourceCollection_AddPaletteFrom(r->collections[SPRITE_RESOURCE_PALETTE], varc, member,
                                                           FALSE, id, G2D_VRAM_TYPE_2DMAIN, 1, HM_CUT_IN_HEAP);
  if (!slot->resource) return;
  slot->id = id;
  SpriteTransfer_RequestPlttFreeSpace(slot->resource);
  SpriteResource_ReleaseData(slot->resource);
}

// Serves the cells and animations, which need no transfer. Their data is not released here but
// kept until FlyLanding_CleanupResources, after the sprites are done with it.
void LoadOther(FlyLandingResources *r, FlyLandingSlot *slots, u32 count, s32 freeMarker, u32 type, VARC *varc,
               u32 member, s32 id) {
  FlyLandingSlot *slot = FreeSlot(slots, count, freeMarker);
  if (!slot) return;
  slot->resource = SpriteResourceCollection_AddFrom(r->collections[type], varc, member, FALSE, id, type, HM_CUT_IN_HEAP);
  if (slot->resource) slot->id = id;
}

// Asked before a sprite is built, so that a resource header does not name an id whose load failed.
bool Loaded(FlyLandingSlot *slots, u32 count, s32 id) {
  for (u32 i = 0; i < count; i++)
    if (slots[i].id == id && slots[i].resource) return true;
  return false;
}

// A sprite can be null when its resources failed to load. The steps count frames and radii without
// it, so the landing still reaches its end.
void Show(Sprite *sprite, BOOL shown) {
  if (sprite) Sprite_SetDrawFlag(sprite, (u8)shown);
}

void Play(Sprite *sprite, u32 sequence) {
  if (sprite) Sprite_SetAnim(sprite, sequence);
}

// The portrait rides along with the bird's scale but does not take its rotation.
void ScaleBoth(FlyLandingAnim *a) {
  FlyAnim_ScaleAndTurn(a->bird, &a->motion);
  if (a->portrait) Sprite_SetAffineScale(a->portrait, &a->motion.scale);
}

// ---------------------------------------------------------------- the landing's steps

BOOL HideBirdSprite(FlyLandingAnim *a) {
  // This runs while collection is 0, before FlyLanding_InitEnv selects the landing's steps. The
  // owning task waits for FLY_ANIM_LEFT_SCREEN, so this value keeps it waiting.
  a->motion.subState = FLY_ANIM_RISING;
  Show(a->bird, FALSE);
  return FALSE;
}

// Step 0 brings the bird and the portrait down by shrinking the radius around the landing point.
// With the start values of 192 and speed 32, the radius goes 160, 129.75, 101.25, 74.5, 49.5,
// 26.25, 4.75 and then 0, so the step ends on its eighth call.
BOOL FlyLanding_SetUpSprites(FlyLandingAnim *a) {
  FlyAnimMotion &m = a->motion;
  m.radius -= m.radiusSpeed;
  if (m.radius < 0) m.radius = 0;
  // The speed loses 1.75 a call but is held at 1 or more, so the radius is sure to reach 0 and the
  // step cannot stall.
  if (m.radiusSpeed > ONE / 2) {
    m.radiusSpeed -= ONE + 3 * ONE / 4;
    if (m.radiusSpeed < ONE) m.radiusSpeed = ONE;
  }
  FlyAnim_SetOffsets(&m, 45, m.angle >> 12);
  if (m.angle < Px(90)) m.angle += Px(4);
  // The scale shrinks by scaleStep but stops at ONE, normal size. The clamp is tested before the
  // store, so it does not dip below for a frame.
  m.scale.x = m.scale.x - m.scaleStep < ONE ? ONE : m.scale.x - m.scaleStep;
  m.scale.y = m.scale.y - m.scaleStep < ONE ? ONE : m.scale.y - m.scaleStep;
  ScaleBoth(a);
  const FX_fx32 x = m.base.x + m.offsetX, y = m.base.y + m.offsetY;
  FlyAnim_Place(a->bird, x, y);
  // The portrait hangs 18 pixels above the bird's position, so the two move as one.
  FlyAnim_Place(a->portrait, x, y - Px(18));
  if (m.radius != 0) {
    m.frameCount++;
  } else {
    m.frameCount = 0;
    m.step++;
  }
  return FALSE;
}

// Prepares the flight off in a single call: the player is on the ground, the camera starts back
// over 12 frames, and the radius restarts at 0. Returning TRUE lets FlyLanding_FlyUpLeft make its
// first move in the same frame.
BOOL FlyLanding_SetUpEnv(FlyLandingAnim *a) {
  FlyAnimMotion &m = a->motion;
  PushPlayer_SetMode(a->push, PUSH_PLAYER_SLIGHT);
  Play(a->portrait, 4);
  if (a->camera) ov5_021F0F10(a->camera, CAMERA_DISTANCE_BACK, 0, CAMERA_FRAMES);
  m.scaleStep = ONE / 4;
  m.angle = Px(128);
  m.radius = 0;
  m.radiusSpeed = ONE + ONE / 2;
  m.step++;
  return TRUE;
}

// The radius now grows instead of shrinking: 1.5, 4, 7.5 and so on, with the speed gaining 1 a
// call up to 16. The offset is subtracted from the base y here, where the descent added it.
BOOL FlyLanding_FlyUpLeft(FlyLandingAnim *a) {
  FlyAnimMotion &m = a->motion;
  m.radius += m.radiusSpeed;
  m.radiusSpeed = m.radiusSpeed + ONE > Px(16) ? Px(16) : m.radiusSpeed + ONE;
  FlyAnim_SetOffsets(&m, m.angle >> 12, 128);
  const FX_fx32 y = m.base.y - m.offsetY;
  FlyAnim_Place(a->bird, m.base.x + m.offsetX, y);
  if (m.angle < Px(160)) m.angle += ONE;
  m.rotation += Px(2);
  // The descent leaves the scale at ONE or above, so this cap sets it to ONE on the first call and
  // holds it there.
  m.scale.x = m.scale.x + m.scaleStep > ONE ? ONE : m.scale.x + m.scaleStep;
  m.scale.y = m.scale.y + m.scaleStep > ONE ? ONE : m.scale.y + m.scaleStep;
  FlyAnim_ScaleAndTurn(a->bird, &m);
  // The step ends by position, not by time: the bird must be 16 pixels above the top edge, so that
  // it is not hidden in plain view.
  if (y <= Px(-16)) m.step++;
  return FALSE;
}

// The counter is cleared here because the next step waits on it. TRUE starts that wait in this
// same frame.
BOOL FlyLandingAnim_HideBird(FlyLandingAnim *a) {
  Show(a->bird, FALSE);
  Play(a->portrait, 1);
  a->motion.frameCount = 0;
  a->motion.step++;
  return TRUE;
}

// Waits through 19 calls, then on the twentieth moves the base to the ball and sets up the return
// flight. TRUE on that call runs FlyLandingAnim_FlyIntoVoskball at once, so the bird is moved out
// to its radius before it can be seen resting on the ball's position.
BOOL FlyLandingAnim_PlayerHoldUpVoskballAndSetUpBirdSprite(FlyLandingAnim *a) {
  FlyAnimMotion &m = a->motion;
  if (++m.frameCount < 20) return FALSE;
  m.frameCount = 0;
  m.base = sBallBase[0];
  m.scale = sBallScale[0];
  m.offsetX = m.offsetY = 0;
  m.rotation = 0;
  m.scaleStep = ONE / 8;
  m.angle = Px(315);
  m.radius = Px(128);
  m.radiusSpeed = Px(2);
  FlyAnim_Place(a->bird, m.base.x, m.base.y);
  FlyAnim_ScaleAndTurn(a->bird, &m);
  Show(a->bird, TRUE);
  if (a->portrait) {
    Sprite_SetAnim(a->portrait, 6);
    Sprite_SetAnimateFlag(a->portrait, TRUE);
  }
  m.step++;
  return TRUE;
}

// Pulls the bird in from radius 128. The speed climbs 2, 4, 6 up to 16, so the distance covered is
// 72 after eight calls and 136 after twelve, and the twelfth call clamps the radius to 0. By then
// the rotation has stopped at 60, which it reaches on the tenth call.
BOOL FlyLandingAnim_FlyIntoVoskball(FlyLandingAnim *a) {
  FlyAnimMotion &m = a->motion;
  m.radius -= m.radiusSpeed;
  if (m.radiusSpeed < Px(16)) m.radiusSpeed += Px(2);
  if (m.radius < 0) m.radius = 0;
  FlyAnim_SetOffsets(&m, 315, m.angle >> 12);
  FlyAnim_Place(a->bird, m.base.x + m.offsetX, m.base.y + m.offsetY);
  // A quarter of normal size is the floor, so the bird stays visible until the radius runs out.
  m.scale.x = m.scale.x - m.scaleStep < ONE / 4 ? ONE / 4 : m.scale.x - m.scaleStep;
  m.scale.y = m.scale.y - m.scaleStep < ONE / 4 ? ONE / 4 : m.scale.y - m.scaleStep;
  m.rotation = m.rotation + Px(6) > Px(60) ? Px(60) : m.rotation + Px(6);
  FlyAnim_ScaleAndTurn(a->bird, &m);
  if (m.radius == 0) {
    Show(a->bird, FALSE);
    m.step++;
  }
  return FALSE;
}

// Hands over from the portrait to the player's map object. The object appears at count 8 and the
// portrait goes at count 10, so the two overlap and the player does not vanish in between.
BOOL FlyLandingAnim_HidePlayerMapObjAndSprite(FlyLandingAnim *a) {
  FlyAnimMotion &m = a->motion;
  m.frameCount++;
  if (m.frameCount == 8) {
    Play(a->portrait, 1);
    if (a->fieldSystem->playerAvatar) MapObject_SetHidden(PlayerAvatar_GetMapObject(a->fieldSystem->playerAvatar), FALSE);
  }
  if (m.frameCount == 10) Show(a->portrait, FALSE);
  // From count 16 on, the step also waits for the camera's move to report its end. Without a
  // camera the count alone decides.
  if (m.frameCount > 15 && (!a->camera || ov5_021F0EF0(a->camera))) {
    m.frameCount = 0;
    m.step++;
    // This value is the signal FlyLanding_EndTaskIfAnimationEnded polls for. The next step number
    // has no case of its own, so the animation idles until that task finishes it.
    m.subState = FLY_ANIM_LEFT_SCREEN;
  }
  return FALSE;
}

BOOL FlyLandingAnim_DoNothing(FlyLandingAnim *) { return FALSE; }

// A step returns TRUE to have the next one run in the same frame and FALSE to wait for the next
// frame. The steps move on by adding one to step, so the case numbers are their order: inserting
// one means renumbering those after it.
BOOL RunLandingStep(FlyLandingAnim *a) {
  if (a->motion.collection == 0) return a->motion.step == 0 ? HideBirdSprite(a) : FlyLandingAnim_DoNothing(a);
  if (a->motion.collection != 1) return FALSE;
  switch (a->motion.step) {
    case 0: return FlyLanding_SetUpSprites(a);
    case 1: return FlyLanding_SetUpEnv(a);
    case 2: return FlyLanding_FlyUpLeft(a);
    case 3: return FlyLandingAnim_HideBird(a);
    case 4: return FlyLandingAnim_PlayerHoldUpVoskballAndSetUpBirdSprite(a);
    case 5: return FlyLandingAnim_FlyIntoVoskball(a);
    case 6: return FlyLandingAnim_HidePlayerMapObjAndSprite(a);
    default: return FlyLandingAnim_DoNothing(a);
  }
}

void FlyLandingAnimWrapper_RunFlyLandingAnim(OverworldAnimManager *, void *context) {
  auto *a = (FlyLandingAnim *)context;
  while (RunLandingStep(a)) {
  }
}

// Copies what the steps need out of the owning FlyLanding, which is why the portrait must exist
// before this animation is created. Missing resources still return TRUE, and the landing then runs
// without a bird.
BOOL FlyLandingAnimWrapper_InitBirdSprite(OverworldAnimManager *manager, void *context) {
  auto *a = (FlyLandingAnim *)context;
  const auto *owner = (const FlyLanding *)OverworldAnimManager_GetUserData(manager);
  a->fieldSystem = owner->fieldSystem;
  a->animList = owner->animList;
  a->resources = (FlyLandingResources *)&owner->resources;
  a->portrait = owner->portrait;
  FlyLandingResources *r = a->resources;
  if (!r->spriteList || !Loaded(r->chars, FLY_LANDING_CHAR_SLOTS, BIRD_ID) ||
      !Loaded(r->palettes, FLY_LANDING_PALETTE_SLOTS, SHARED_PALETTE_ID) ||
      !Loaded(r->cells, FLY_LANDING_CELL_SLOTS, BIRD_ID))
    return TRUE;
  SpriteResourcesHeader header;
  // The bird has no animation resource, hence -1 in the fourth id where the portrait passes its
  // own.
  SpriteResourcesHeader_Init(&header, BIRD_ID, SHARED_PALETTE_ID, BIRD_ID, -1, -1, -1, FALSE, 0, r->collections[0],
                             r->collections[1], r->collections[2], r->collections[3], nullptr, nullptr);
  const AffineSpriteSetup setup = {r->spriteList, &header, {0, 0, 0}, sBirdStartScale[0], 0, BIRD_PRIORITY,
                                   G2D_VRAM_TYPE_2DMAIN, HM_CUT_IN_HEAP};
  a->bird = SpriteList_AddAffine(&setup);
  if (a->bird) Sprite_SetAffineOverwriteMode(a->bird, 2);
  return TRUE;
}

void FlyLandingAnimWrapper_DeleteBirdSprite(OverworldAnimManager *, void *context) {
  auto *a = (FlyLandingAnim *)context;
  if (a->bird) Sprite_Delete(a->bird);
  a->bird = nullptr;
}

QZ_MACHDATA static OverworldAnimManagerFuncs sFlyLandingAnimWrapperFuncs = {
    (s32)sizeof(FlyLandingAnim), FlyLandingAnimWrapper_InitBirdSprite, FlyLandingAnimWrapper_DeleteBirdSprite,
    FlyLandingAnimWrapper_RunFlyLandingAnim, OverworldAnimManager_DummyRenderFunc};

// Called once, right after the animation is created, because it uses the fields
// FlyLandingAnimWrapper_InitBirdSprite has filled in. Setting collection to 1 is what switches
// RunLandingStep over to the landing.
void FlyLanding_InitEnv(FlyLandingAnim *a) {
  FlyAnimMotion &m = a->motion;
  m.collection = 1, m.step = 0, m.subState = FLY_ANIM_RISING;
  m.base = sLandingBase[0];
  m.scale = sLandingScale[0];
  m.rotation = Px(350);
  m.scaleStep = ONE / 4;
  m.angle = Px(45);
  m.radius = Px(192);
  m.radiusSpeed = Px(32);
  // The bird is placed at its first offset before it is shown, since the sprite was created at 0,
  // 0.
  FlyAnim_SetOffsets(&m, 45, m.angle >> 12);
  FlyAnim_Place(a->bird, m.base.x + m.offsetX, m.base.y + m.offsetY);
  FlyAnim_ScaleAndTurn(a->bird, &m);
  if (a->bird) Sprite_SetPriority(a->bird, BIRD_PRIORITY);
  Show(a->bird, TRUE);
  a->push = PushPlayer_Start(a->animList, a->portrait, PUSH_ANIM_PRIORITY);
  a->camera = ov5_021F0EB0(a->fieldSystem, HM_CUT_IN_HEAP);
  if (a->camera) ov5_021F0F10(a->camera, CAMERA_DISTANCE_BY_AMOUNT, CAMERA_CLOSE_IN, CAMERA_FRAMES);
  // The descent scales the portrait on each call, so it is made affine before the first step runs.
  FlyAnim_MakeAffine(a->portrait, &sPortraitAffineScale[0]);
  Play(a->portrait, 2);
  StartScreenFade(SCREEN_FADE_MODE_BOTH, 1, 1, COLOR_WHITE, FADE_STEPS, 1, HM_CUT_IN_HEAP);
}

FlyLandingAnim *Landing(FlyLanding *l) {
  return l->landing ? (FlyLandingAnim *)OverworldAnimManager_GetFuncsContext(l->landing) : nullptr;
}

// ---------------------------------------------------------------- the task's states

void SetPlayerHidden(FlyLanding *l, BOOL hidden) {
  if (l->fieldSystem->playerAvatar) MapObject_SetHidden(PlayerAvatar_GetMapObject(l->fieldSystem->playerAvatar), hidden);
}

BOOL FlyLanding_HidePlayerMapObj(FlyLanding *l) {
  SetPlayerHidden(l, TRUE);
  l->state++;
  return FALSE;
}

// Moves on even if the archive cannot be opened. The slots then keep their markers, and the Loaded
// checks stop the sprites from being built.
BOOL FlyLanding_LoadResources(FlyLanding *l) {
  FlyLandingResources *r = &l->resources;
  l->animList = OverworldAnimManagerList_New(HM_CUT_IN_HEAP, ANIM_LIST_SIZE);
  FlyLanding_InitResourceData(r);
  if (VARC *varc = VARC_ctor(HM_CUT_IN_ARCHIVE, HM_CUT_IN_HEAP)) {
    // The portrait's cells and animation follow its tiles in the archive: 16, 17 and 18 for gender
    // 1, otherwise 13, 14 and 15.
    const u32 portrait = l->gender == 1 ? FEMALE_PORTRAIT_MEMBER : MALE_PORTRAIT_MEMBER;
    LoadChar(r, varc, BIRD_CHAR_MEMBER, BIRD_ID);
    LoadPalette(r, varc, SHARED_PALETTE_MEMBER, SHARED_PALETTE_ID);
    LoadOther(r, r->cells, FLY_LANDING_CELL_SLOTS, FREE_CELL, SPRITE_RESOURCE_CELL, varc, BIRD_CELL_MEMBER, BIRD_ID);
    LoadChar(r, varc, portrait, PORTRAIT_ID);
    if (l->gender == 1) LoadPalette(r, varc, FEMALE_PALETTE_MEMBER, FEMALE_PALETTE_ID);
    LoadOther(r, r->cells, FLY_LANDING_CELL_SLOTS, FREE_CELL, SPRITE_RESOURCE_CELL, varc, portrait + 1, PORTRAIT_ID);
    LoadOther(r, r->anims, FLY_LANDING_ANIM_SLOTS, FREE_ANIM, SPRITE_RESOURCE_ANIM, varc, portrait + 2,
              PORTRAIT_ANIM_ID);
    VARC_dtor(varc);
  }
  l->state++;
  return FALSE;
}

Sprite *CreatePortrait(FlyLanding *l) {
  FlyLandingResources *r = &l->resources;
  // Only gender 1 has a palette of its own. Otherwise the portrait shares the bird's, so this
  // choice must agree with what FlyLanding_LoadResources loaded.
  const s32 palette = l->gender == 1 ? (s32)FEMALE_PALETTE_ID : (s32)SHARED_PALETTE_ID;
  if (!r->spriteList || !Loaded(r->chars, FLY_LANDING_CHAR_SLOTS, PORTRAIT_ID) ||
      !Loaded(r->palettes, FLY_LANDING_PALETTE_SLOTS, palette) || !Loaded(r->cells, FLY_LANDING_CELL_SLOTS, PORTRAIT_ID) ||
      !Loaded(r->anims, FLY_LANDING_ANIM_SLOTS, PORTRAIT_ANIM_ID))
    return nullptr;
  SpriteResourcesHeader header;
  SpriteResourcesHeader_Init(&header, PORTRAIT_ID, palette, PORTRAIT_ID, PORTRAIT_ANIM_ID, -1, -1, FALSE, 0,
                             r->collections[0], r->collections[1], r->collections[2], r->collections[3], nullptr,
                             nullptr);
  const SpriteSetup setup = {r->spriteList, &header, {0, 0, 0}, PORTRAIT_PRIORITY, G2D_VRAM_TYPE_2DMAIN, HM_CUT_IN_HEAP};
  Sprite *portrait = SpriteList_Add(&setup);
  if (portrait) {
    Sprite_SetAnim(portrait, 6);
    Sprite_SetDrawFlag(portrait, FALSE);
    Sprite_SetDrawFlag(portrait, TRUE);
  }
  return portrait;
}

// The order matters: the portrait comes first because the animation copies its pointer on
// creation, then the animation, then its start values. Setting spritesLive last lets the task
// begin drawing.
BOOL FlyLanding_InitAnimTasks(FlyLanding *l) {
  l->portrait = CreatePortrait(l);
  const VEC_Vec origin = {0, 0, 0};
  l->landing = l->animList ? OverworldAnimManagerList_InitManager(l->animList, &sFlyLandingAnimWrapperFuncs, &origin,
                                                                  0, l, LANDING_ANIM_PRIORITY)
                           : nullptr;
  if (FlyLandingAnim *a = Landing(l)) FlyLanding_InitEnv(a);
  l->spritesLive = TRUE;
  l->state++;
  return FALSE;
}

// Waits for the animation's signal, or goes straight on when there is no animation to wait for.
BOOL FlyLanding_EndTaskIfAnimationEnded(FlyLanding *l) {
  FlyLandingAnim *a = Landing(l);
  if (a && a->motion.subState != FLY_ANIM_LEFT_SCREEN) return FALSE;
  if (a) {
    // The push and camera pointers live in the landing's own context, so they are dealt with
    // before that animation is finished. The context must not be touched afterwards.
    if (a->push) OverworldAnimManager_Finish(a->push);
    if (a->camera) ov5_021F0EFC(a->camera);
    a->push = nullptr;
    a->camera = nullptr;
  }
  if (l->landing) OverworldAnimManager_Finish(l->landing);
  l->landing = nullptr;
  l->state++;
  return FALSE;
}

BOOL FlyLanding_CleanupResources(FlyLanding *l) {
  FlyLandingResources *r = &l->resources;
  // The animations go first, because finishing them may still delete sprites, and those need the
  // sprite list that is deleted further down.
  if (l->animList) OverworldAnimManagerList_FinishAndFree(l->animList);
  l->animList = nullptr;
  // The transfers are reset while the resources still exist. Deleting the collections first would
  // leave these pointers dangling.
  for (FlyLandingSlot &s : r->chars)
    if (s.id != FREE_CHAR && s.resource) SpriteTransfer_ResetCharTransfer(s.resource);
  for (FlyLandingSlot &s : r->palettes)
    if (s.id != FREE_PALETTE && s.resource) SpriteTransfer_ResetPlttTransfer(s.resource);
  for (FlyLandingSlot &s : r->cells)
    if (s.id != FREE_CELL && s.resource) SpriteResource_ReleaseData(s.resource);
  for (FlyLandingSlot &s : r->anims)
    if (s.id != FREE_ANIM && s.resource) SpriteResource_ReleaseData(s.resource);
  for (SpriteResourceCollection *&c : r->collections)
    if (c) SpriteResourceCollection_Delete(c), c = nullptr;
  if (r->spriteList) SpriteList_Delete(r->spriteList);
  r->spriteList = nullptr;
  l->portrait = nullptr;
  // Cleared so that the drawing at the end of SysTask_FlyLanding is skipped in this same call, now
  // that both lists are gone.
  l->spritesLive = FALSE;
  l->finished = TRUE;
  l->state++;
  return FALSE;
}

BOOL FlyLanding_Idle(FlyLanding *) { return FALSE; }

// The states return FALSE, so each takes at least one frame. Past state 4 the task idles until
// FlyLanding_SetTaskDone ends it.
BOOL RunLandingState(FlyLanding *l) {
  switch (l->state) {
    case 0: return FlyLanding_HidePlayerMapObj(l);
    case 1: return FlyLanding_LoadResources(l);
    case 2: return FlyLanding_InitAnimTasks(l);
    case 3: return FlyLanding_EndTaskIfAnimationEnded(l);
    case 4: return FlyLanding_CleanupResources(l);
    default: return FlyLanding_Idle(l);
  }
}

void SysTask_FlyLanding(SysTask *, void *param) {
  auto *l = (FlyLanding *)param;
  while (RunLandingState(l)) {
  }
  if (!l->spritesLive) return;
  if (l->animList) OverworldAnimManagerList_Render(l->animList);
  if (l->resources.spriteList) SpriteList_Update(l->resources.spriteList);
}

}  // namespace

SysTask *FieldTask_FlyLanding_InitTask(FieldSystem *fieldSystem, u32 gender) {
  auto *l = (FlyLanding *)Heap_AllocAtEnd(HM_CUT_IN_HEAP, sizeof(FlyLanding));
  if (!l) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(l, 0, sizeof *l);
  l->gender = (s32)gender;
  l->fieldSystem = fieldSystem;
  SysTask *task = SysTask_Start(SysTask_FlyLanding, l, LANDING_TASK_PRIORITY);
  // With no task to hold it, the state would have no owner, so it is freed here. Otherwise
  // FlyLanding_SetTaskDone frees it.
  if (!task) Heap_Free(l);
  return task;
}

BOOL FlyLanding_IsAnimFinished(SysTask *task) {
  // A landing that could not start counts as finished, so a caller polling this does not wait
  // forever.
  if (!task) return TRUE;
  return ((const FlyLanding *)SysTask_GetParam(task))->finished;
}

// Frees only the state struct. The lists and resources are released by
// FlyLanding_CleanupResources, so call this once FlyLanding_IsAnimFinished returns TRUE.
void FlyLanding_SetTaskDone(SysTask *task) {
  if (!task) return;
  Heap_Free(SysTask_GetParam(task));
  SysTask_Done(task);
}

}  // namespace QZ_NS
