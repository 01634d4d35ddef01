// What the battle entry's cut-in effects draw with: a sprite list with its
// four resource collections, resource sets loaded from the effect archive,
// a trainer picture's palette blended toward a colour, a background picture
// on a main layer, the group of four stamp sprites that pop up one after
// another, a leader's name and the player's gender.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

#include "f/encounter_effect.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"

namespace QZ_NS {

struct BgConfig;
struct Camera;
struct HBlankSystem;
struct String;
struct Window;

enum : s32 { ENCOUNTER_SPRITE_RESOURCE_ID = 600000 };

struct EncounterSpriteCollection {
  SpriteList *spriteList;
  SpriteRenderer renderData;
  SpriteResourceCollection *collections[4];  // tiles, palettes, cells, animations
};

struct EncounterSpriteResources {
  SpriteResource *resources[4];
  SpriteResourcesHeader header;
};

struct EncounterStampSprites {
  s32 countdown;
  s32 shown;
  Sprite *sprites[4];
  LinearInterpolationTaskFX32 scales[4];
};

void EncounterEffect_InitSpriteCollection(EncounterSpriteCollection *c, int maxSprites, int resourcesPerKind);
void ov5_021DE4AC(EncounterSpriteCollection *c);
void ov5_021DE4CC(VARC *archive, EncounterSpriteCollection *c, EncounterSpriteResources *r, int paletteMember,
                  int paletteCount, int tilesMember, int cellMember, int animMember, int id);
void ov5_021DE5A4(EncounterSpriteCollection *c, EncounterSpriteResources *r);
Sprite *ov5_021DE62C(EncounterSpriteCollection *c, const SpriteResourcesHeader *header, FX_fx32 x, FX_fx32 y,
                     FX_fx32 z, int priority);
void EncounterEffect_BlendTrainerSpritePltt(Sprite *sprite, int heapId, int trainerClass, u8 fraction, u16 colour);
void ov5_021DE3D0(VARC *archive, int screenMember, int tilesMember, int paletteMember, int paletteSlot,
                  int paletteCount, BgConfig *bgConfig, int layer);
void ov5_021E5128(EncounterStampSprites *group, EncounterSpriteCollection *c, const SpriteResourcesHeader *header,
                  FX_fx32 x, FX_fx32 y, int heapId);
BOOL ov5_021E51B4(EncounterStampSprites *group);
void ov5_021E519C(EncounterStampSprites *group);
String *EncounterEffect_GetGymLeaderName(int trainerId, int heapId);
int FieldSystem_GetTrainerGender(FieldSystem *fieldSystem);

// What the cut-in effects share around their phases: their record, made
// zeroed on first use (null when the heap has no room), their end (the
// caller's flag, then the finish), the field's camera and H-blank system
// (null in a field without them), the camera distance's pull, and the
// full-screen window on main layer 3 that three of them paint black.
void *EncounterEffect_Data(EncounterEffect *effect, u32 size);
void EncounterEffect_End(EncounterEffect *effect, SysTask *task);
// The record, or the effect ended at once when it can't be had.
void *EncounterEffect_DataOrEnd(EncounterEffect *effect, SysTask *task, u32 size);
Camera *EncounterEffect_Camera(const EncounterEffect *effect);
HBlankSystem *EncounterEffect_HBlankSystem(const EncounterEffect *effect);
// The field map's H-blank system held (stop) and let go again (start).
void EncounterEffect_HoldHBlank(const EncounterEffect *effect, BOOL hold);
FX_fx32 EncounterEffect_CameraDistance(const EncounterEffect *effect);
void EncounterEffect_SetCameraDistance(const EncounterEffect *effect, FX_fx32 distance);
Window *EncounterEffect_NewCoverWindow(const EncounterEffect *effect);
void EncounterEffect_DeleteCoverWindow(const EncounterEffect *effect, Window *window);
void EncounterEffect_ShowSprites(void);
// The leader's name printed in a window of `width` x 2 tiles on main layer
// 2 (palette 2, from tile 1), and the window removed again.
Window *EncounterEffect_NewNameWindow(const EncounterEffect *effect, u8 x, u8 y, u8 width, int trainerId, int heapId);
void EncounterEffect_DeleteNameWindow(Window *window);
// The main screen's brightness a step further, written after the vertical
// blank; true on the step that ends it.
BOOL EncounterEffect_StepMainBrightness(LinearInterpolationTaskS32 *brightness);
// Phases 1 and 2 of most cut-ins: the flash started, then waited for.
void EncounterEffect_FlashPhases(EncounterEffect *effect, int flashBrightness, int otherBrightness, int flashCount);
// A translucent sprite blended in over the backgrounds: started, then one
// step a frame; true on the step that ends it, with blending off again
// and the sprite opaque.
void EncounterEffect_StartBlendIn(LinearInterpolationTaskS32 *blend, Sprite *sprite, int steps);
BOOL EncounterEffect_BlendIn(LinearInterpolationTaskS32 *blend, Sprite *sprite);
// The record part that most cut-ins begin with: the list and one resource
// set, the camera and its pull. Sprites from it start hidden.
struct EncounterCutIn {
  EncounterSpriteCollection sprites;
  EncounterSpriteResources set;
  Camera *camera;
  QuadraticInterpolationTaskFX32 distance;
};
// The set's members: palette, tiles, cells, animations.
struct EncounterSetMembers {
  int palette, tiles, cells, anims;
};
void EncounterCutIn_Load(EncounterEffect *effect, EncounterCutIn *cutIn, int sprites, const EncounterSetMembers *m);
Sprite *EncounterCutIn_Add(EncounterCutIn *cutIn, FX_fx32 x, FX_fx32 y);
void EncounterCutIn_Release(EncounterCutIn *cutIn, Sprite **sprites, u32 count);
// The end of the entries that faded out: the sub screen black, the H-blank
// system let go, the sprites and the set released, the caller told.
void EncounterCutIn_EndFaded(EncounterEffect *effect, SysTask *task, EncounterCutIn *cutIn, Sprite **sprites, u32 count);
void EncounterCutIn_StartPull(EncounterEffect *effect, EncounterCutIn *cutIn, FX_fx32 by, FX_fx32 velocity, int steps);
void EncounterCutIn_Pull(EncounterEffect *effect, EncounterCutIn *cutIn);
// Null-safe sprite settings.
void EncounterSprite_Place(Sprite *sprite, FX_fx32 x, FX_fx32 y);
void EncounterSprite_Scale(Sprite *sprite, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void EncounterSprite_Show(Sprite *sprite, u8 shown);
void EncounterSprite_Turn(Sprite *sprite, s32 angle);
void EncounterSprite_Affine(Sprite *sprite);
void EncounterSprite_Anim(Sprite *sprite, u32 anim);
void EncounterSprite_OamMode(Sprite *sprite, u32 mode);

}  // namespace QZ_NS
