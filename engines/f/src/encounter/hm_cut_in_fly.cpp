// The flying cut-in: after the creature's slide the bird takes its place,
// rises out of its ball off the top of the screen, swoops down onto the
// portrait and carries it off the bottom while the band closes; the screen
// fades to white. The bird's motion and the portrait's push-up serve the
// arrival too.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/camera_distance_effect.h"
#include "f/field_system.h"
#include "f/hm_cut_in.h"
#include "f/map_object.h"
#include "f/math_util.h"
#include "f/overworld_anim_manager.h"
#include "f/player_avatar.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"
#include "f/varc.h"

namespace QZ_NS {

// Where the bird rises and comes down, its scales, and the portrait's once
// it is carried; the push-up's y deltas.
QZ_MACHDATA static VEC_Vec sFlyRiseBase[1];
// PlaceBird reads just x and y of this base and of the descent's; z never reaches the sprite.
QZ_ASSET(QZ_GAME_CODE, "hm_cut_in_fly_sFlyRiseBase", sFlyRiseBase, "s32*3")
QZ_MACHDATA static VEC_Vec sFlyRiseScale[1];
QZ_ASSET(QZ_GAME_CODE, "hm_cut_in_fly_sFlyRiseScale", sFlyRiseScale, "s32*3")
QZ_MACHDATA static VEC_Vec sFlyDescendBase[1];
QZ_ASSET(QZ_GAME_CODE, "hm_cut_in_fly_sFlyDescendBase", sFlyDescendBase, "s32*3")
QZ_MACHDATA static VEC_Vec sFlyDescendScale[1];
QZ_ASSET(QZ_GAME_CODE, "hm_cut_in_fly_sFlyDescendScale", sFlyDescendScale, "s32*3")
QZ_MACHDATA static VEC_Vec sBirdStartScale[1];
QZ_ASSET(QZ_GAME_CODE, "hm_cut_in_fly_sBirdStartScale", sBirdStartScale, "s32*3")
QZ_MACHDATA static VEC_Vec sPortraitAffineScale[1];
QZ_ASSET(QZ_GAME_CODE, "hm_cut_in_fly_sPortraitAffineScale", sPortraitAffineScale, "s32*3")
QZ_MACHDATA static FX_fx32 PushPlayer_MoveUpSignificantlyYDeltas[12];
// PushPlayer_MoveSpriteUp repeats the length twelve as a literal, and four for the slight table,
// so a change of size has to be made in both places.
QZ_ASSET(QZ_GAME_CODE, "hm_cut_in_fly_PushPlayer_MoveUpSignificantlyYDeltas", PushPlayer_MoveUpSignificantlyYDeltas, "s32")
QZ_MACHDATA static FX_fx32 PushPlayer_MoveUpSlightlyYDeltas[4];
QZ_ASSET(QZ_GAME_CODE, "hm_cut_in_fly_PushPlayer_MoveUpSlightlyYDeltas", PushPlayer_MoveUpSlightlyYDeltas, "s32")

namespace {

constexpr FX_fx32 ONE = 1 << 12;
// Whole units to 20.12 fixed point, so Px(16) is 65536. Degrees and scales go through it too:
// Px(270) is 270 degrees, Px(2) a scale of two.
constexpr FX_fx32 Px(s32 pixels) { return pixels * ONE; }

enum : u32 {
  BIRD_ANIM_PRIORITY = 130,
  PUSH_ANIM_PRIORITY = 129,
  BIRD_TRANSFER_PRIORITY = 128,
  BIRD_CHAR_MEMBER = 7,
  BIRD_CELL_MEMBER = 8,
  // Serves both as the slot in chars and cells and as the resource id given to the collections and
  // the sprite header, so the two must stay equal.
  BIRD_ID = 0,
  VREN_ID = 3,
  // The palette sits in a different slot from the characters and cells, hence its own constant;
  // unloading with VREN_ID would hit the wrong palette.
  VREN_PALETTE_ID = 2,
  SWOOSH_SE = 1609,
  FADE_STEPS = 6,
  CAMERA_FRAMES = 12,
  FULL_TURN = 360,
};
constexpr FX_fx32 CAMERA_CLOSE_IN = Px(-120);

typedef HMCutInFlyAway FlyAway;

// Null before HMCutIn_InitFlyTasks and after HMCutIn_FadeOut. The cut-in steps that wait on the
// bird treat null as already finished, so a missing bird does not stall the sequence.
FlyAway *Bird(HMCutIn *c) {
  return c->birdAnim ? (FlyAway *)OverworldAnimManager_GetFuncsContext(c->birdAnim) : nullptr;
}

// Caps at the upper limit only. A value already above the limit is pulled down to it.
FX_fx32 Grow(FX_fx32 v, FX_fx32 by, FX_fx32 most) { return v + by > most ? most : v + by; }

void GrowScale(VEC_Vec *scale, FX_fx32 by, FX_fx32 most) {
  scale->x = Grow(scale->x, by, most);
  scale->y = Grow(scale->y, by, most);
}

void ScalePortrait(Sprite *portrait, FX_fx32 by, FX_fx32 most) {
  if (!portrait) return;
  VEC_Vec scale = *Sprite_GetAffineScale(portrait);
  GrowScale(&scale, by, most);
  Sprite_SetAffineScale(portrait, &scale);
}

// Pushes the motion's numbers onto the sprite. FlyAnim_SetOffsets has to run first, or the bird is
// drawn at the previous call's offsets.
void PlaceBird(FlyAway *f) {
  FlyAnim_Place(f->bird, f->motion.base.x + f->motion.offsetX, f->motion.base.y + f->motion.offsetY);
  FlyAnim_ScaleAndTurn(f->bird, &f->motion);
}

// Without a sprite the height comes from the motion, the same sum PlaceBird uses, so the
// off-screen tests still come true and the steps still end.
FX_fx32 BirdY(const FlyAway *f) { return f->bird ? Sprite_GetPosition(f->bird)->y : f->motion.base.y + f->motion.offsetY; }

void Show(Sprite *sprite, BOOL shown) {
  if (sprite) Sprite_SetDrawFlag(sprite, (u8)shown);
}

void PlayPortrait(HMCutIn *c, u32 sequence) {
  if (c->playerSprite) Sprite_SetAnim(c->playerSprite, sequence);
}

// ---------------------------------------------------------------- the bird's steps

BOOL FlyAway_Idle(FlyAway *) { return FALSE; }

BOOL HMFlyUnused_HideBird(FlyAway *f) {
  f->motion.subState = FLY_ANIM_RISING;
  Show(f->bird, FALSE);
  return FALSE;
}

// The x angle stays at 315 while the y angle climbs from 180, so the path drifts right and bends
// upward. The first call has a sine of zero and does not lift the bird at all.
BOOL FlyAwayAscendFromVoskball_AscendAnim(FlyAway *f) {
  FlyAnimMotion &m = f->motion;
  m.radius += m.radiusSpeed;
  // The test comes before the addition, so the speed overshoots: 2, 6, 10, 14, then 18 pixels a
  // call, where it stays. The angle below does likewise, stopping at 272 and not 270.
  if (m.radiusSpeed < Px(16)) m.radiusSpeed += Px(4);
  FlyAnim_SetOffsets(&m, 315, m.angle >> 12);
  if (m.angle < Px(270)) m.angle += Px(4);
  GrowScale(&m.scale, m.scaleStep, ONE);
  m.rotation -= Px(6);
  if (m.rotation < 0) m.rotation = 0;
  PlaceBird(f);
  if (BirdY(f) < Px(-64)) {
    Show(f->bird, FALSE);
    // HMCutIn_PlayerAnimBackToDefault waits for this state. The step moves on to the idle one, so
    // the bird rests hidden until Fly_PrepareBirdForDescent picks a new collection.
    m.subState = FLY_ANIM_LEFT_SCREEN;
    m.step++;
  }
  return FALSE;
}

// Flies the rise's kind of path backwards: the radius shrinks to zero, which puts the bird exactly
// on its base. From 192 pixels at speed 32 the radius goes 160, 129.5, 100.5, 73, 47, 22.5, 0,
// seven calls in all.
BOOL FlyPickUpPlayer_DescendToCenter(FlyAway *f) {
  FlyAnimMotion &m = f->motion;
  HMCutIn *c = f->cutIn;
  m.radius -= m.radiusSpeed;
  if (m.radius < 0) m.radius = 0;
  if (m.radiusSpeed > ONE / 2) {
    m.radiusSpeed -= ONE + ONE / 2;
    // The floor of one pixel keeps the radius shrinking, so it is sure to reach zero and end the
    // step.
    if (m.radiusSpeed < ONE) m.radiusSpeed = ONE;
  }
  FlyAnim_SetOffsets(&m, 315, m.angle >> 12);
  if (m.angle < Px(270)) m.angle += Px(4);
  GrowScale(&m.scale, ONE / 16, ONE + ONE / 2);
  m.rotation = Grow(m.rotation, Px(8), Px(360));
  PlaceBird(f);
  if (m.radius != 0) {
    m.frameCount++;
  } else {
    m.frameCount = 0;
    m.step++;
  }
  if (m.frameCount == 12) {
    PushPlayer_SetMode(f->push, PUSH_PLAYER_STRONG);
    PlayPortrait(c, 5);
  }
  ScalePortrait(c->playerSprite, ONE / 32, ONE + ONE / 4);
  return FALSE;
}

BOOL FlyPickUpPlayer_PrepareForTakeoff(FlyAway *f) {
  FlyAnimMotion &m = f->motion;
  HMCutIn *c = f->cutIn;
  PlayPortrait(c, 3);
  // Taken while the bird stands on its base: how far the portrait lies below the bird. The next
  // step hangs the portrait from the bird by this distance.
  if (c->playerSprite) f->portraitOffset = Sprite_GetPosition(c->playerSprite)->y - BirdY(f);
  // An idle push writes no position, so it cannot fight the next step, which moves the portrait
  // itself.
  PushPlayer_SetMode(f->push, PUSH_PLAYER_IDLE);
  if (f->camera) ov5_021F0F10(f->camera, CAMERA_DISTANCE_BACK, 0, CAMERA_FRAMES);
  m.scaleStep = ONE / 16;
  m.angle = Px(128);
  m.radius = 0;
  m.radiusSpeed = ONE / 2;
  // HMCutIn_PlaySwooshSound waits for this state to start the sound and close the band.
  m.subState = FLY_ANIM_LIFTED_OFF;
  m.step++;
  // TRUE makes FlyAway_Main run the ascent within the same call, so no frame is spent on the setup
  // alone.
  return TRUE;
}

// The x angle runs from 128 to 135 degrees, a negative cosine, and the y angle stays at 128, a
// positive sine, so bird and portrait move left and down. The speed gains a pixel a call: the
// radius goes 0.5, 2, 4.5, 8.
BOOL FlyPickUpPlayer_AscendToBottomLeft(FlyAway *f) {
  FlyAnimMotion &m = f->motion;
  HMCutIn *c = f->cutIn;
  m.radius += m.radiusSpeed;
  m.radiusSpeed = Grow(m.radiusSpeed, ONE, Px(16));
  FlyAnim_SetOffsets(&m, m.angle >> 12, 128);
  if (m.angle < Px(135)) m.angle += ONE;
  GrowScale(&m.scale, ONE / 16, Px(2));
  PlaceBird(f);
  // Draws the portrait one pixel a call closer to the bird's height, and later above it, while x
  // is simply the bird's.
  f->portraitOffset -= ONE;
  if (c->playerSprite && f->bird) {
    const VEC_Vec *at = Sprite_GetPosition(f->bird);
    FlyAnim_Place(c->playerSprite, at->x, at->y + f->portraitOffset);
  }
  ScalePortrait(c->playerSprite, ONE / 16, Px(2));
  // HMCutIn_FadeOut waits for the state set here; 240 is 48 pixels below the edge of a 192-line
  // screen, room for the enlarged sprites to clear it.
  if (BirdY(f) >= Px(240)) {
    m.subState = FLY_ANIM_LEFT_SCREEN;
    m.step++;
  }
  return FALSE;
}

// The step lists by collection: 0 unused, 1 the rise, 2 the pick-up.
BOOL RunFlyAwayStep(FlyAway *f) {
  switch (f->motion.collection) {
    case 0: return f->motion.step == 0 ? HMFlyUnused_HideBird(f) : FlyAway_Idle(f);
    case 1: return f->motion.step == 0 ? FlyAwayAscendFromVoskball_AscendAnim(f) : FlyAway_Idle(f);
    case 2:
      switch (f->motion.step) {
        case 0: return FlyPickUpPlayer_DescendToCenter(f);
        case 1: return FlyPickUpPlayer_PrepareForTakeoff(f);
        case 2: return FlyPickUpPlayer_AscendToBottomLeft(f);
        default: return FlyAway_Idle(f);
      }
    default: return FALSE;
  }
}

void FlyAway_Main(OverworldAnimManager *, void *context) {
  auto *f = (FlyAway *)context;
  // A step that returns TRUE must also have advanced motion.step, otherwise this loop would repeat
  // it forever.
  while (RunFlyAwayStep(f)) {
  }
}

Sprite *Fly_CreateBirdSprite(HMCutIn *c) {
  // Null when the list or a graphic is missing, for instance when the archive could not be opened.
  // The bird's steps accept a null sprite.
  if (!c->spriteList || !c->chars[BIRD_ID] || !c->palettes[0] || !c->cells[BIRD_ID]) return nullptr;
  SpriteResourcesHeader header;
  SpriteResourcesHeader_Init(&header, BIRD_ID, 0, BIRD_ID, -1, -1, -1, FALSE, 0, c->collections[0], c->collections[1],
                             c->collections[2], c->collections[3], nullptr, nullptr);
  const AffineSpriteSetup setup = {c->spriteList, &header, {0, 0, 0}, sBirdStartScale[0], 0, 0, G2D_VRAM_TYPE_2DMAIN,
                                   HM_CUT_IN_HEAP};
  Sprite *bird = SpriteList_AddAffine(&setup);
  if (bird) Sprite_SetAffineOverwriteMode(bird, 2);
  return bird;
}

// Has to run before Fly_InitBirdSpritePos and Fly_PrepareBirdForDescent, which use the sprite and
// the cut-in stored here. It reports success even without a sprite, so the motion still runs and
// the cut-in can go on.
BOOL FlyAway_InitBirdSprite(OverworldAnimManager *manager, void *context) {
  auto *f = (FlyAway *)context;
  f->cutIn = (HMCutIn *)OverworldAnimManager_GetUserData(manager);
  f->bird = Fly_CreateBirdSprite(f->cutIn);
  return TRUE;
}

void FlyAway_DeleteBirdSprite(OverworldAnimManager *, void *context) {
  auto *f = (FlyAway *)context;
  if (f->bird) Sprite_Delete(f->bird);
  f->bird = nullptr;
}

QZ_MACHDATA static OverworldAnimManagerFuncs sFlyAwayFuncs = {(s32)sizeof(FlyAway), FlyAway_InitBirdSprite,
                                                              FlyAway_DeleteBirdSprite, FlyAway_Main,
                                                              OverworldAnimManager_DummyRenderFunc};

// Radius zero places the bird right on the rise's base. Collection and step are set together,
// because the pair selects the function FlyAway_Main calls.
void Fly_InitBirdSpritePos(FlyAway *f) {
  FlyAnimMotion &m = f->motion;
  m.collection = 1, m.step = 0, m.subState = FLY_ANIM_RISING;
  m.base = sFlyRiseBase[0];
  m.scale = sFlyRiseScale[0];
  m.rotation = Px(60);
  m.scaleStep = ONE / 8;
  m.angle = Px(180);
  m.radius = 0;
  m.radiusSpeed = Px(2);
  FlyAnim_SetOffsets(&m, 315, m.angle >> 12);
  PlaceBird(f);
  Show(f->bird, TRUE);
}

// Puts the bird at the far end of the path the descent then shortens: 192 pixels at 315 and 225
// degrees is about 136 right of the base and 136 above it.
void Fly_PrepareBirdForDescent(FlyAway *f) {
  FlyAnimMotion &m = f->motion;
  HMCutIn *c = f->cutIn;
  m.collection = 2, m.step = 0, m.subState = FLY_ANIM_DESCENDING;
  m.base = sFlyDescendBase[0];
  m.scale = sFlyDescendScale[0];
  m.rotation = Px(315);
  m.scaleStep = ONE / 16;
  m.angle = Px(225);
  m.radius = Px(192);
  m.radiusSpeed = Px(32);
  FlyAnim_SetOffsets(&m, 315, m.angle >> 12);
  PlaceBird(f);
  Show(f->bird, TRUE);
  f->push = PushPlayer_Start(c->animList, c->playerSprite, PUSH_ANIM_PRIORITY);
  c->playerAlwaysShown = TRUE;
  f->camera = ov5_021F0EB0(c->fieldSystem, HM_CUT_IN_HEAP);
  // FlyPickUpPlayer_PrepareForTakeoff sends the camera back over the same number of frames.
  if (f->camera) ov5_021F0F10(f->camera, CAMERA_DISTANCE_BY_AMOUNT, CAMERA_CLOSE_IN, CAMERA_FRAMES);
  // ScalePortrait grows the portrait from the scale it finds, so the start scale must be in place
  // before the first descent step.
  FlyAnim_MakeAffine(c->playerSprite, &sPortraitAffineScale[0]);
}

// ---------------------------------------------------------------- the cut-in's steps

BOOL UnloadResource(SpriteResourceCollection *collection, SpriteResource **slot, bool chars) {
  // An empty slot is reported and left alone, so a null resource never reaches the collection.
  if (!*slot) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  // The transfer is reset while the resource still exists, before Remove takes it out of the
  // collection.
  if (chars) SpriteTransfer_ResetCharTransfer(*slot);
  SpriteResourceCollection_Remove(collection, *slot);
  *slot = nullptr;
  return TRUE;
}

// The sprite is deleted before the characters, palette and cells it is drawn from.
BOOL HMCutIn_UnloadVrenSprite(HMCutIn *c) {
  // The creature's sprite has gone off the left edge: it goes with its graphics.
  if (c->vrenSprite) Sprite_Delete(c->vrenSprite);
  c->vrenSprite = nullptr;
  UnloadResource(c->collections[SPRITE_RESOURCE_CHAR], &c->chars[VREN_ID], true);
  // UnloadResource resets transfers for characters only, so the palette's is reset here, before
  // the call below clears the slot.
  if (c->palettes[VREN_PALETTE_ID]) SpriteTransfer_ResetPlttTransfer(c->palettes[VREN_PALETTE_ID]);
  UnloadResource(c->collections[SPRITE_RESOURCE_PALETTE], &c->palettes[VREN_PALETTE_ID], false);
  UnloadResource(c->collections[SPRITE_RESOURCE_CELL], &c->cells[VREN_ID], false);
  c->state++;
  return FALSE;
}

// The loaded data is let go only after the upload has been requested. Setting resourcesReady is
// what lets HMCutIn_WaitResourceTransfer move on.
void SysTask_BirdReleaseData(SysTask *task, void *param) {
  HMCutIn *c = (HMCutIn *)param;
  if (!c->transferDone) return;
  if (c->chars[BIRD_ID]) SpriteResource_ReleaseData(c->chars[BIRD_ID]);
  c->resourcesReady = TRUE;
  SysTask_Done(task);
}

void SysTask_BirdUpload(SysTask *, void *param) {
  HMCutIn *c = (HMCutIn *)param;
  // The task stays on the VBlank queue until HMCutIn_WaitResourceTransfer ends it, so this test
  // keeps the upload and the release task from being started twice.
  if (c->transferDone) return;
  if (c->chars[BIRD_ID]) SpriteTransfer_RequestCharAtEnd(c->chars[BIRD_ID]);
  c->transferDone = TRUE;
  SysTask_ExecuteAfterVBlank(SysTask_BirdReleaseData, c, BIRD_TRANSFER_PRIORITY);
}

// If the archive does not open, the slots stay null but the transfer tasks still run, so the
// sequence continues without a bird.
BOOL HMCutIn_LoadBirdSprite(HMCutIn *c) {
  if (c->chars[BIRD_ID] || c->cells[BIRD_ID]) ErrorHandling_AssertFail();  // no free slot
  if (VARC *varc = VARC_ctor(HM_CUT_IN_ARCHIVE, HM_CUT_IN_HEAP)) {
    if (!c->chars[BIRD_ID])
      c->chars[BIRD_ID] = SpriteResourceCollection_AddTilesFrom(c->collections[SPRITE_RESOURCE_CHAR], varc,
                                                                BIRD_CHAR_MEMBER, FALSE, BIRD_ID, G2D_VRAM_TYPE_2DMAIN,
                                                                HM_CUT_IN_HEAP);
    if (!c->cells[BIRD_ID])
      c->cells[BIRD_ID] = SpriteResourceCollection_AddFrom(c->collections[SPRITE_RESOURCE_CELL], varc, BIRD_CELL_MEMBER,
                                                           FALSE, BIRD_ID, SPRITE_RESOURCE_CELL, HM_CUT_IN_HEAP);
    VARC_dtor(varc);
  }
  // Both flags are cleared before the task starts. A transferDone left set would make
  // SysTask_BirdUpload return at once, the release task would never be queued, and the wait step
  // would never end.
  c->transferDone = FALSE;
  c->resourcesReady = FALSE;
  c->birdTask = SysTask_ExecuteOnVBlank(SysTask_BirdUpload, c, BIRD_TRANSFER_PRIORITY);
  c->state++;
  return FALSE;
}

BOOL HMCutIn_WaitResourceTransfer(HMCutIn *c) {
  if (!c->resourcesReady) return FALSE;
  if (c->birdTask) SysTask_Done(c->birdTask);
  c->birdTask = nullptr;
  c->state++;
  return TRUE;
}

BOOL HMCutIn_InitFlyTasks(HMCutIn *c) {
  const VEC_Vec origin = {0, 0, 0};
  // The cut-in itself is the user data; FlyAway_InitBirdSprite reads it back as f->cutIn.
  c->birdAnim = OverworldAnimManagerList_InitManager(c->animList, &sFlyAwayFuncs, &origin, 0, c, BIRD_ANIM_PRIORITY);
  if (FlyAway *f = Bird(c)) Fly_InitBirdSpritePos(f);
  c->outsidePlanes = 23, c->outsideEffects = 1;
  if (c->fieldSystem->playerAvatar) {
    MapObject *player = PlayerAvatar_GetMapObject(c->fieldSystem->playerAvatar);
    MapObject_SetPauseMovementOff(player);
    MapObject_SetHidden(player, TRUE);
  }
  c->state++;
  return FALSE;
}

BOOL HMCutIn_PlayerAnimBackToDefault(HMCutIn *c) {
  const FlyAway *f = Bird(c);
  if (f && f->motion.subState != FLY_ANIM_LEFT_SCREEN) return FALSE;
  PlayPortrait(c, 1);
  // HMCutIn_PrepareDescent counts its pause from this zero.
  c->frameCount = 0;
  c->state++;
  return FALSE;
}

BOOL HMCutIn_PrepareDescent(HMCutIn *c) {
  // Counts before comparing, so nineteen calls wait and the twentieth starts the descent.
  if (++c->frameCount < 20) return FALSE;
  c->frameCount = 0;
  if (FlyAway *f = Bird(c)) Fly_PrepareBirdForDescent(f);
  c->state++;
  return TRUE;
}

BOOL HMCutIn_PlaySwooshSound(HMCutIn *c) {
  const FlyAway *f = Bird(c);
  // The match is exact: FLY_ANIM_LEFT_SCREEN does not pass either, so this step must be polled
  // while the bird is carrying the portrait down.
  if (f && f->motion.subState != FLY_ANIM_LIFTED_OFF) return FALSE;
  Sound_PlayEffect(SWOOSH_SE);
  c->bandSpeed = ONE / 2;
  c->particleMode = HM_CUT_IN_PARTICLES_IN_BAND;
  c->state++;
  return TRUE;
}

BOOL HMCutIn_SlideOutWindow(HMCutIn *c) {
  FX_fx32 top = c->bandTop + c->bandSpeed, bottom = c->bandBottom - c->bandSpeed;
  c->bandSpeed = Grow(c->bandSpeed, ONE / 2, Px(16));
  if (top > Px(95)) top = Px(95);
  if (bottom < Px(97)) bottom = Px(97);
  HMCutIn_SetBand(c, c->bandLeft, top, c->bandRight, bottom);
  // The edges can arrive on different calls, so the cleanup waits for both.
  if (top == Px(95) && bottom == Px(97)) {
    Bg_ClearTilemap(c->fieldSystem->bgConfig, 3);
    c->particleMode = HM_CUT_IN_PARTICLES_HIDDEN;
    c->windowMask = 0;
    c->state++;
  }
  return FALSE;
}

BOOL HMCutIn_FadeOut(HMCutIn *c) {
  FlyAway *f = Bird(c);
  if (f && f->motion.subState != FLY_ANIM_LEFT_SCREEN) return FALSE;
  if (!c->fadeStarted) {
    StartScreenFade(SCREEN_FADE_MODE_BOTH, 0, 0, COLOR_WHITE, FADE_STEPS, 1, HM_CUT_IN_HEAP);
    c->fadeStarted = TRUE;
  }
  // The push and the camera are held in the bird's context, so they are ended before the manager
  // that owns that context is finished. f must not be used after that.
  if (f) {
    if (f->push) OverworldAnimManager_Finish(f->push);
    if (f->camera) ov5_021F0EFC(f->camera);
    f->push = nullptr;
    f->camera = nullptr;
  }
  if (c->birdAnim) OverworldAnimManager_Finish(c->birdAnim);
  c->birdAnim = nullptr;
  c->state++;
  return FALSE;
}

// Keeps the sprites until the fade is complete; the next step in the table deletes them.
BOOL HMCutIn_CheckFadeOutComplete(HMCutIn *c) {
  if (IsScreenFadeDone()) c->state++;
  return FALSE;
}

// Steps move on by adding one to c->state, so the order here is the order of play. Unloading the
// creature, loading the bird, waiting for the transfer and creating the sprite depend on each
// other in that order.
QZ_MACHDATA static HMCutInStep sCutInTaskFuncsFly[] = {
    CutIn_Init,
    HMCutIn_InitSprites,  // the fly's own name for the same step
    HMCutIn_InitWindowAndPlayerSprite,
    HMCutIn_WindowExpandX,
    HMCutIn_WindowExpandY,
    HMCutIn_SlideInSpeedUp,
    HMCutIn_SlideVrenIn,
    HMCutIn_SlideVrenToCenter,
    HMCutIn_SlideOutSpeedUp,
    HMCutIn_SlideVrenOut,
    HMCutIn_UnloadVrenSprite,
    HMCutIn_LoadBirdSprite,
    HMCutIn_WaitResourceTransfer,
    HMCutIn_InitFlyTasks,
    HMCutIn_PlayerAnimBackToDefault,
    HMCutIn_PrepareDescent,
    HMCutIn_PlaySwooshSound,
    HMCutIn_SlideOutWindow,
    HMCutIn_FadeOut,
    HMCutIn_CheckFadeOutComplete,
    HMCutIn_DeleteSprites,
    HMCutIn_WindowTaskDone,
    HMCutIn_Done,
};

// ---------------------------------------------------------------- the push-up

BOOL PushPlayer_LoadPlayerAnimationEnv(OverworldAnimManager *manager, void *context) {
  auto *p = (PushPlayerAnim *)context;
  // Here the user data is the portrait sprite, not the cut-in as for the bird, and it may be null.
  p->portrait = (Sprite *)OverworldAnimManager_GetUserData(manager);
  return TRUE;
}

void PushPlayer_MoveSpriteUp(OverworldAnimManager *, void *context) {
  auto *p = (PushPlayerAnim *)context;
  // Once done, the portrait is left where the last delta put it until PushPlayer_SetMode starts
  // another push.
  if (p->done || (p->mode != (s32)PUSH_PLAYER_STRONG && p->mode != (s32)PUSH_PLAYER_SLIGHT)) return;
  const bool strong = p->mode == (s32)PUSH_PLAYER_STRONG;
  const FX_fx32 *deltas = strong ? PushPlayer_MoveUpSignificantlyYDeltas : PushPlayer_MoveUpSlightlyYDeltas;
  const s32 count = strong ? 12 : 4;
  // frameCount stays inside the table because done is set at its end and PushPlayer_SetMode zeroes
  // the count. Writing mode directly, say at frame 8 of the strong push, would read past the four
  // slight entries.
  p->delta = deltas[p->frameCount];
  // The deltas are measured from the position saved at the start of the push and do not add up
  // from frame to frame.
  FlyAnim_Place(p->portrait, p->position.x, p->position.y + p->delta);
  if (++p->frameCount >= count) {
    p->frameCount = 0;
    p->done = TRUE;
  }
}

QZ_MACHDATA static OverworldAnimManagerFuncs sPushPlayerFuncs = {
    (s32)sizeof(PushPlayerAnim), PushPlayer_LoadPlayerAnimationEnv, OverworldAnimManager_DummyExitFunc,
    PushPlayer_MoveSpriteUp, OverworldAnimManager_DummyRenderFunc};

}  // namespace

OverworldAnimManager *PushPlayer_Start(OverworldAnimManagerList *list, Sprite *portrait, u32 priority) {
  // Null is an acceptable result: PushPlayer_SetMode ignores it and HMCutIn_FadeOut checks for it.
  if (!list) return nullptr;
  const VEC_Vec origin = {0, 0, 0};
  return OverworldAnimManagerList_InitManager(list, &sPushPlayerFuncs, &origin, 0, portrait, priority);
}

// Restarts the push even when the mode is unchanged, taking the portrait's present position as the
// new base.
void PushPlayer_SetMode(OverworldAnimManager *push, s32 mode) {
  if (!push) return;
  auto *p = (PushPlayerAnim *)OverworldAnimManager_GetFuncsContext(push);
  p->mode = mode;
  p->frameCount = 0;
  p->done = FALSE;
  if (p->portrait) p->position = *Sprite_GetPosition(p->portrait);
}

// Separate angles for x and y let a caller hold one and sweep the other, which bends the path;
// equal angles would give a point on a circle.
void FlyAnim_SetOffsets(FlyAnimMotion *m, s32 xDegrees, s32 yDegrees) {
  // A radius of half a pixel therefore gives no offset. Multiplying by a plain integer also keeps
  // the result in 20.12 without a shift.
  const s32 radius = m->radius / ONE;  // whole pixels, toward zero
  // The remainder of a negative number is negative in C++, so a full turn is added and the
  // remainder taken again: -45 becomes 315.
  m->offsetX = CalcCosineDegrees((u16)(((xDegrees % FULL_TURN) + FULL_TURN) % FULL_TURN)) * radius;
  m->offsetY = CalcSineDegrees((u16)(((yDegrees % FULL_TURN) + FULL_TURN) % FULL_TURN)) * radius;
}

void FlyAnim_ScaleAndTurn(Sprite *sprite, const FlyAnimMotion *m) {
  if (!sprite) return;
  Sprite_SetAffineScale(sprite, &m->scale);
  // Brings the angle into 0 to 359 before the cast; the 360 on which the descent ends becomes 0.
  const s32 degrees = ((m->rotation >> 12) % FULL_TURN + FULL_TURN) % FULL_TURN;
  Sprite_SetAffineZRotation(sprite, CalcAngleRotationIdx((u16)degrees));
}

void FlyAnim_Place(Sprite *sprite, FX_fx32 x, FX_fx32 y) {
  if (!sprite) return;
  // The setter takes a whole vector, so the present one is read first to keep its z.
  VEC_Vec at = *Sprite_GetPosition(sprite);
  at.x = x, at.y = y;
  Sprite_SetPosition(sprite, &at);
}

// For a sprite made elsewhere, such as the portrait. Translation and rotation are zeroed so that
// only the given scale shows at first.
void FlyAnim_MakeAffine(Sprite *sprite, const VEC_Vec *scale) {
  if (!sprite) return;
  const VEC_Vec none = {0, 0, 0};
  Sprite_SetAffineOverwriteMode(sprite, 2);
  Sprite_SetAffineTranslation(sprite, &none);
  Sprite_SetAffineScale(sprite, scale);
  Sprite_SetAffineZRotation(sprite, 0);
}

void SysTask_CutInFly(SysTask *, void *param) {
  // The count is worked out from the table, so a step can be added there without a change here.
  HMCutIn_RunSteps((HMCutIn *)param, sCutInTaskFuncsFly, sizeof sCutInTaskFuncsFly / sizeof sCutInTaskFuncsFly[0]);
}

}  // namespace QZ_NS
