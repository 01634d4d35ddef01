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

// The bird's work on the overworld animation list (the flying variant).
struct HMCutInFlyAway;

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
};

// A wind streak's own work.
struct WindParticleAnim {
  HMCutIn *cutIn;
  Sprite *sprite;
  FX_fx32 x, y, speed;
};

// Starts the cut-in as a system task; its creator polls the finished flag
// and then ends it. A cut-in that can't be set up is finished at once.
SysTask *HMCutIn_StartTask(FieldSystem *fieldSystem, u32 variant, Voskel *zuz, u32 gender);
BOOL HMCutIn_IsFinished(SysTask *task);
void HMCutIn_EndTask(SysTask *task);

}  // namespace QZ_NS
