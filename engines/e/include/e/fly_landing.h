// The Fly landing: the screen comes back from white while a bird carries
// the trainer's sprite down onto the spot, flies off, comes back and goes
// into the ball, and the player's own object shows again.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "e/g2d_renderer.h"

namespace QZ_NS {

struct FieldAnimManager;
struct FieldAnimManagerList;
struct FieldSystem;
struct QJX2DGfxResObj;
struct Sprite;
struct SpriteList;
struct SpriteResourceCollection;
struct SysTask;
struct VARC;

enum : u32 {
  FLY_LANDING_RESOURCE_KINDS = 4,
  FLY_LANDING_SIGNIFICANT_PUSH = 12,
  FLY_LANDING_SLIGHT_PUSH = 4,
  FLY_LANDING_ARCHIVE = 93,
};

struct FlyLandingResourceSlot {
  u16 id;
  u16 flag;
  QJX2DGfxResObj *obj;
};

struct FlyLandingResourceData {
  u8 capacity[FLY_LANDING_RESOURCE_KINDS];
  u8 marker[FLY_LANDING_RESOURCE_KINDS];
  SpriteList *list;
  G2dRendererSet renderer;
  SpriteResourceCollection *managers[FLY_LANDING_RESOURCE_KINDS];
  FlyLandingResourceSlot *slots[FLY_LANDING_RESOURCE_KINDS];
};

// The bird's work (the take-off bird shares it).
struct FlyBird {
  u8 group, subStep, state;
  s32 timer;
  VEC_Vec base;
  FX_fx32 offsetX, offsetY, offsetZ;
  VEC_Vec scale;
  FX_fx32 rotation, direction, distance, speed, scaleStep;
  FieldAnimManagerList *animList;
  FieldSystem *fieldSystem;
  Sprite *playerSprite;
  FlyLandingResourceData *resources;
  Sprite *sprite;
  FieldAnimManager *push;
  SysTask *zoomTask;
};

struct PushPlayer {
  s32 mode, finished, pushDone, index, offset;
  Sprite *target;
};

struct FlyLanding {
  s32 step, done, gender, spritesActive;
  FieldSystem *fieldSystem;
  FlyLandingResourceData resources;
  Sprite *playerSprite;
  FieldAnimManagerList *animList;
  FieldAnimManager *birdAnim;
};

// The ROM's push tables, the descent's and return's bird base and scale,
// the trainer's start scale and the bird sprite's first scale.
extern FX_fx32 sFlyPushSignificant[FLY_LANDING_SIGNIFICANT_PUSH];
extern FX_fx32 sFlyPushSlight[FLY_LANDING_SLIGHT_PUSH];
extern VEC_Vec sFlyLandingDescent[2];
extern VEC_Vec sFlyLandingReturn[2];
extern VEC_Vec sFlyLandingPlayerScale;
extern VEC_Vec sFlyBirdInitialScale;

SysTask *FieldTask_FlyLanding_InitTask(FieldSystem *fs, u32 gender);
BOOL FlyLanding_IsAnimFinished(SysTask *task);
void FlyLanding_EndTask(SysTask *task);

void FlyLanding_InitResourceData(FlyLandingResourceData *set, u32 sprites, u32 chars, u32 palettes, u32 cells, u32 anims,
                                 u32 charMarker, u32 paletteMarker, u32 cellMarker, u32 animMarker);
u32 FlyLanding_LoadCharResources(FlyLandingResourceData *set, VARC *archive, u32 member, u32 id);
u32 FlyLanding_LoadPaletteResources(FlyLandingResourceData *set, VARC *archive, u32 member, u32 id);
u32 FlyLanding_LoadCellResources(FlyLandingResourceData *set, VARC *archive, u32 member, u32 id);
u32 FlyLanding_LoadAnimResources(FlyLandingResourceData *set, VARC *archive, u32 member, u32 id);
void FlyLanding_RequestCharResources(FlyLandingResourceData *set, u32 id);
void FlyLanding_FreeSpaceForPaletteResources(FlyLandingResourceData *set, u32 id);
void FlyLanding_ReleaseCharResources(FlyLandingResourceData *set, u32 id);
void FlyLanding_ReleasePaletteResources(FlyLandingResourceData *set, u32 id);
void FlyLanding_ReleaseResources(FlyLandingResourceData *set);
Sprite *FlyLanding_CreateSprite(FlyLandingResourceData *set, const VEC_Vec *position, u32 charId, u32 paletteId, u32 cellId,
                                u32 animId, s32 priority);

FieldAnimManager *PushPlayerUp(FieldAnimManagerList *list, Sprite *sprite);
void PushPlayer_Stop(FieldAnimManager *push);
void PushPlayer_SetMoveUpSignificantly(FieldAnimManager *push);
void PushPlayer_SetMoveUpSlightly(FieldAnimManager *push);

} // namespace QZ_NS
