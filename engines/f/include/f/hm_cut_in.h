// The field-move cut-in: a band opens across the main screen over the map,
// the player's portrait shows in it with wind streaks blowing across, the
// creature slides through and cries, and the band closes. The flying
// variant swaps the creature for the bird that carries the portrait off.
#pragma once
#include "base/qz_types.h"

#include "fx/fx.h"
#include "fx/fx_vec.h"

#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

struct FieldSystem;
struct OverworldAnimManager;
struct OverworldAnimManagerList;
struct SysTask;
struct Voskel;

enum : u32 {
  HM_CUT_IN_PLAIN = 0,
  HM_CUT_IN_FLY = 1,
  HM_CUT_IN_HEAP = 4,
  HM_CUT_IN_ARCHIVE = 97,
  HM_CUT_IN_WIND_CONFIGS = 13,
  HM_CUT_IN_WIND_PARTICLES = 2 * HM_CUT_IN_WIND_CONFIGS,
  HM_CUT_IN_VREN_IMAGE_BYTES = 3200,
  HM_CUT_IN_VREN_PALETTE_BYTES = 32,
  HM_CUT_IN_CHARS = 4,
  HM_CUT_IN_PALETTES = 3,
  HM_CUT_IN_CELLS = 4,
  HM_CUT_IN_ANIMS = 2,
  // Particle modes: inside the band only, or all hidden.
  HM_CUT_IN_PARTICLES_HIDDEN = 1,
  HM_CUT_IN_PARTICLES_IN_BAND = 2,
};

// One wind streak's start: position and speed in pixels (12 fraction
// bits), its sprite's priority and animation sequence.
struct WindParticleAnimConfig {
  FX_fx32 x, y, speed;
  s32 priority;
  s32 animation;
};

// A resource of archive 97: the id it is loaded under and its member.
struct CutInResourceEntry {
  u32 id;
  u32 member;
};

struct HMCutIn {
  s32 state;
  s32 finished;
  s32 frameCount;
  s32 gender;
  s32 spritesLive;
  s32 particleMode;
  s32 playerAlwaysShown;
  s32 variant;
  u8 layer0Priority, layer3Priority;
  s32 windowValid;
  s32 windowMask;
  s32 insidePlanes, insideEffects;
  s32 outsidePlanes, outsideEffects;
  FX_fx32 bandLeft, bandTop, bandRight, bandBottom;
  FX_fx32 bandSpeed;
  FX_fx32 slideSpeed;
  Voskel *creature;
  FieldSystem *fieldSystem;
  SpriteList *spriteList;
  SpriteRenderer renderer;
  SpriteResourceCollection *collections[4];
  SpriteResource *chars[HM_CUT_IN_CHARS];
  SpriteResource *palettes[HM_CUT_IN_PALETTES];
  SpriteResource *cells[HM_CUT_IN_CELLS];
  SpriteResource *anims[HM_CUT_IN_ANIMS];
  OverworldAnimManagerList *animList;
  Sprite *playerSprite;
  Sprite *vrenSprite;
  OverworldAnimManager *birdAnim;
  OverworldAnimManager *portraitAnim;
  VoskelSpriteTemplate vrenTemplate;
  s32 transferDone;
  s32 resourcesReady;
  u8 *vrenImage;
  u16 *vrenPalette;
  SysTask *transferTask;
  SysTask *windowTask;
  s32 fadeStarted;
  SysTask *birdTask;  // the bird's upload
};

// A wind streak's own work.
struct WindParticleAnim {
  HMCutIn *cutIn;
  Sprite *sprite;
  FX_fx32 x, y, speed;
};

// The bird's motion, shared by the take-off and the arrival: each frame a
// step moves it around `base` at `radius` and `angle`, scales and turns it.
struct FlyAnimMotion {
  u8 collection;
  u8 step;
  u8 subState;  // 0 rising, 1 descending, 3 lifted off, 2 left the screen
  s32 frameCount;
  VEC_Vec base;
  FX_fx32 offsetX, offsetY;
  VEC_Vec scale;
  FX_fx32 rotation;  // degrees
  FX_fx32 angle;     // degrees
  FX_fx32 radius, radiusSpeed;
  FX_fx32 scaleStep;
};

enum : u32 {
  FLY_ANIM_RISING = 0,
  FLY_ANIM_DESCENDING = 1,
  FLY_ANIM_LEFT_SCREEN = 2,
  FLY_ANIM_LIFTED_OFF = 3,
  PUSH_PLAYER_IDLE = 0,
  PUSH_PLAYER_STRONG = 1,
  PUSH_PLAYER_SLIGHT = 2,
};

// The portrait's push-up: a few frames of y deltas from where it was.
struct PushPlayerAnim {
  s32 mode;
  s32 frameCount;
  s32 done;
  FX_fx32 delta;
  Sprite *portrait;
  VEC_Vec position;
};

// The bird's work on the cut-in's animation list (the flying variant).
struct HMCutInFlyAway {
  FlyAnimMotion motion;
  FX_fx32 portraitOffset;
  Sprite *bird;
  HMCutIn *cutIn;
  OverworldAnimManager *push;
  SysTask *camera;
};

// Offsets from the whole pixels of the radius: x by the cosine of
// `xDegrees`, y by the sine of `yDegrees`.
void FlyAnim_SetOffsets(FlyAnimMotion *motion, s32 xDegrees, s32 yDegrees);
// The motion's scale and rotation (whole degrees) on an affine sprite.
void FlyAnim_ScaleAndTurn(Sprite *sprite, const FlyAnimMotion *motion);
void FlyAnim_Place(Sprite *sprite, FX_fx32 x, FX_fx32 y);
// The sprite made affine with its scale and no turn.
void FlyAnim_MakeAffine(Sprite *sprite, const VEC_Vec *scale);
OverworldAnimManager *PushPlayer_Start(OverworldAnimManagerList *list, Sprite *portrait, u32 priority);
void PushPlayer_SetMode(OverworldAnimManager *push, s32 mode);

// The cut-in's steps: each returns TRUE to run the next at once.
typedef BOOL (*HMCutInStep)(HMCutIn *cutIn);
BOOL CutIn_Init(HMCutIn *cutIn);
BOOL HMCutIn_InitSprites(HMCutIn *cutIn);
BOOL HMCutIn_InitWindowAndPlayerSprite(HMCutIn *cutIn);
BOOL HMCutIn_WindowExpandX(HMCutIn *cutIn);
BOOL HMCutIn_WindowExpandY(HMCutIn *cutIn);
BOOL HMCutIn_SlideInSpeedUp(HMCutIn *cutIn);
BOOL HMCutIn_SlideVrenIn(HMCutIn *cutIn);
BOOL HMCutIn_SlideVrenToCenter(HMCutIn *cutIn);
BOOL HMCutIn_SlideOutSpeedUp(HMCutIn *cutIn);
BOOL HMCutIn_SlideVrenOut(HMCutIn *cutIn);
BOOL HMCutIn_DeleteSprites(HMCutIn *cutIn);
BOOL HMCutIn_WindowTaskDone(HMCutIn *cutIn);
BOOL HMCutIn_Done(HMCutIn *cutIn);
void HMCutIn_SetBand(HMCutIn *cutIn, FX_fx32 left, FX_fx32 top, FX_fx32 right, FX_fx32 bottom);
// A sprite of the cut-in's list over its resource ids (no animation: -1);
// null when one of them is not loaded.
Sprite *HMCutIn_AddSprite(HMCutIn *cutIn, s32 chars, s32 palette, s32 cell, s32 anim, const VEC_Vec &position,
                          u32 priority);
void HMCutIn_RunSteps(HMCutIn *cutIn, const HMCutInStep *steps, u32 count);
void SysTask_CutInFly(SysTask *task, void *param);

// Starts the cut-in as a system task; its creator polls the finished flag
// and then ends it. A cut-in that can't be set up is finished at once.
SysTask *HMCutIn_StartTask(FieldSystem *fieldSystem, u32 variant, Voskel *zuz, u32 gender);
BOOL HMCutIn_IsFinished(SysTask *task);
void HMCutIn_EndTask(SysTask *task);

}  // namespace QZ_NS
