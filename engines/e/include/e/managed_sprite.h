// Managed sprites: a sprite with a resource header of its own, made from a
// template naming its resources by id in a sprite manager; and the pixel
// helpers screens position, animate and style sprites with.
#pragma once
#include "base/qz_types.h"

#include "e/sprite_list.h"
#include "e/sprite_system.h"

namespace QZ_NS {

// Binds a sprite to the resource header and header list it depends on, so that they can be
// released together. A caller fills a SpriteTemplate, makes the sprite through a SpriteSystem and
// a SpriteManager, works on it through the ManagedSprite calls and ends with the delete call,
// which takes this wrapper. The Sprite and thunk calls take the bare sprite instead. Positions
// come in two units, whole pixels as s16 and fixed-point as FX_fx32, where one pixel is 4096;
// mixing them up compiles without an error.
struct ManagedSprite {
  Sprite *sprite;
  SpriteResourcesHeader *header;
  SpriteResourceHeaderList *headerList;
  s32 vramTransfer;
};

struct SpriteTemplate {
  // Whole pixels only; a fractional starting place has to be set after creation through the
  // fixed-point position calls.
  s16 x, y, z;
  u16 animIdx;
  s32 drawPriority;
  // In this s32 the marker is the positive number 65535, so a test against -1, the marker used in
  // resIds, would miss it.
  s32 plttIdx;  // 0xFFFF: the resources' palette
  u32 vramType;
  // Zero is not the marker: a template merely cleared to zero names resource 0 for each type
  // instead of none.
  s32 resIds[SPRITE_RES_TYPES];  // -1: none
  s32 bgPriority;
  s32 vramTransfer;
};

enum : s32 { SPRITE_TEMPLATE_NO_PALETTE = 0xFFFF };

// None when the sprite cannot be made: nothing of it is kept.
ManagedSprite *SpriteSystem_NewSprite(SpriteSystem *system, SpriteManager *manager, const SpriteTemplate *tmpl);
// The offset is fixed-point: a screen height of 192 lines is 192 * 4096 = 786432, while a plain
// 192 would shift the sprite by less than a twentieth of a pixel.
ManagedSprite *SpriteSystem_NewSpriteWithYOffset(SpriteSystem *system, SpriteManager *manager,
                                                 const SpriteTemplate *tmpl, FX_fx32 yOffset);
// Needs the wrapper because the header and its list are reachable only from there; a Sprite
// pointer taken from it earlier must not be used afterwards.
void Sprite_DeleteAndFreeResources(ManagedSprite *managed);

void Sprite_SetPositionXY(Sprite *sprite, s16 x, s16 y);
// Mixes units: x and y are whole pixels, the offset is fixed-point.
void Sprite_SetPositionXYWithSubscreenOffset(Sprite *sprite, s16 x, s16 y, FX_fx32 offset);
// The s16 results cannot carry a fraction: a sprite at 10.5 pixels (43008) reads as a whole
// number, so reading and writing back may move it slightly.
void Sprite_GetPositionXY(Sprite *sprite, s16 *x, s16 *y);
void Sprite_GetPositionXY_CustomScreenYOffset(Sprite *sprite, s16 *x, s16 *y, FX_fx32 offset);
void Sprite_OffsetPositionXY(Sprite *sprite, s16 dx, s16 dy);
void Sprite_SetAffineScaleXY(Sprite *sprite, float sx, float sy);
void Sprite_GetAffineScaleXY(Sprite *sprite, float *sx, float *sy);
// The angle is 16 bits with 65536 to a full turn, so a quarter turn is 16384 and a quarter turn
// back is passed as 65536 - 16384 = 49152.
void Sprite_OffsetAffineZRotation2(Sprite *sprite, u16 delta);
void Sprite_TickFrame(Sprite *sprite);

void ManagedSprite_TickFrame(ManagedSprite *m);
void ManagedSprite_TickTwoFrames(ManagedSprite *m);
// Fixed-point, unlike the whole frame index of ManagedSprite_SetAnimationFrame: two frames are
// 8192 and half a frame is 2048.
void ManagedSprite_TickNFrames(ManagedSprite *m, FX_fx32 frames);
u32 ManagedSprite_GetNumFrames(ManagedSprite *m);
void ManagedSprite_SetAnim(ManagedSprite *m, u32 seq);
void ManagedSprite_SetAnimNoRestart(ManagedSprite *m, u32 seq);
u32 ManagedSprite_GetActiveAnim(ManagedSprite *m);
void ManagedSprite_SetAnimateFlag(ManagedSprite *m, u32 flag);
BOOL ManagedSprite_IsAnimated(ManagedSprite *m);
void ManagedSprite_SetAnimSpeed(ManagedSprite *m, FX_fx32 speed);
void ManagedSprite_ResetSpriteAnimCtrlState(ManagedSprite *m);
void ManagedSprite_SetAnimationFrame(ManagedSprite *m, u16 frame);
u16 ManagedSprite_GetAnimationFrame(ManagedSprite *m);
void ManagedSprite_SetDrawFlag(ManagedSprite *m, u32 flag);
u32 ManagedSprite_GetDrawFlag(ManagedSprite *m);
void ManagedSprite_SetPaletteOverride(ManagedSprite *m, u32 palette);
void ManagedSprite_SetPaletteOverrideOffset(ManagedSprite *m, u32 offset);
u32 ManagedSprite_GetPaletteOverrideOffset(ManagedSprite *m);
void ManagedSprite_SetPriority(ManagedSprite *m, u32 priority);
// Narrower than the u32 the setter takes: a priority of 256 cut to eight bits would read as 0.
u8 ManagedSprite_GetPriority(ManagedSprite *m);
void ManagedSprite_SetDrawPriority(ManagedSprite *m, u32 drawPriority);
u32 ManagedSprite_GetDrawPriority(ManagedSprite *m);
void ManagedSprite_SetPositionXY(ManagedSprite *m, s16 x, s16 y);
void ManagedSprite_SetPositionXYWithSubscreenOffset(ManagedSprite *m, s16 x, s16 y, FX_fx32 offset);
void ManagedSprite_GetPositionXY(ManagedSprite *m, s16 *x, s16 *y);
void ManagedSprite_GetPositionXYWithSubscreenOffset(ManagedSprite *m, s16 *x, s16 *y, FX_fx32 offset);
void ManagedSprite_OffsetPositionXY(ManagedSprite *m, s16 dx, s16 dy);
// Allows movement slower than a pixel per call: adding 1024 four times moves the sprite one pixel,
// which the s16 offset call cannot express.
void ManagedSprite_AddSpritePrecisePositionXY(ManagedSprite *m, FX_fx32 dx, FX_fx32 dy);
void ManagedSprite_SetPositonFxXY(ManagedSprite *m, FX_fx32 x, FX_fx32 y);
void ManagedSprite_GetSpritePositionFxXY(ManagedSprite *m, FX_fx32 *x, FX_fx32 *y);
// Here x, y and the offset are all fixed-point, unlike the s16 variant above.
void ManagedSprite_SetPositionFxXYWithSubscreenOffset(ManagedSprite *m, FX_fx32 x, FX_fx32 y, FX_fx32 offset);
void ManagedSprite_GetPositionFxXYWithSubscreenOffset(ManagedSprite *m, FX_fx32 *x, FX_fx32 *y, FX_fx32 offset);
void ManagedSprite_SetAffineOverwriteMode(ManagedSprite *m, u32 mode);
void ManagedSprite_SetAffineScale(ManagedSprite *m, float sx, float sy);
void ManagedSprite_GetAffineScale(ManagedSprite *m, float *sx, float *sy);
void ManagedSprite_SetAffineZRotation(ManagedSprite *m, u16 angle);
void ManagedSprite_OffsetAffineZRotation(ManagedSprite *m, u16 delta);
u16 ManagedSprite_GetRotation(ManagedSprite *m);
void ManagedSprite_SetFlipMode(ManagedSprite *m, u32 bits);
void ManagedSprite_SetAffineTranslation(ManagedSprite *m, s16 x, s16 y);
void ManagedSprite_SetMosaicFlag(ManagedSprite *m, u32 mosaic);
void ManagedSprite_SetOamMode(ManagedSprite *m, u32 mode);
u32 ManagedSprite_GetOamMode(ManagedSprite *m);
u32 ManagedSprite_GetUserAttrForCurrentAnimFrame(ManagedSprite *m);

// From here on the calls mirror ManagedSprite ones but take a bare Sprite, so they also serve
// sprites without a wrapper; for a wrapped one, pass its sprite field.
void thunk_Sprite_SetAnimationFlag(Sprite *sprite, u32 flag);
void thunk_Sprite_SetAnimationSpeed(Sprite *sprite, FX_fx32 speed);
BOOL thunk_Sprite_IsAnimated(Sprite *sprite);
void thunk_Sprite_SetAnimationFrame(Sprite *sprite, u16 frame);
u16 thunk_Sprite_GetAnimationFrame(Sprite *sprite);
void thunk_Sprite_SetDrawFlag(Sprite *sprite, u32 flag);
u32 thunk_Sprite_GetDrawFlag(Sprite *sprite);
void thunk_Sprite_SetPaletteOverride(Sprite *sprite, u32 palette);
void thunk_Sprite_SetPaletteOffset(Sprite *sprite, u32 offset);
void thunk_Sprite_SetPriority(Sprite *sprite, u32 priority);
void thunk_Sprite_SetDrawPriority(Sprite *sprite, u32 drawPriority);
u32 thunk_Sprite_GetDrawPriority(Sprite *sprite);
void thunk_Sprite_SetAffineOverworldMode(Sprite *sprite, u32 mode);
void thunk_Sprite_SetAffineZRotation(Sprite *sprite, u16 angle);
u16 thunk_Sprite_GetRotation(Sprite *sprite);
void thunk_Sprite_SetFlipMode(Sprite *sprite, u32 bits);
void thunk_Sprite_SetOamMode(Sprite *sprite, u32 mode);
u32 thunk_Sprite_GetOamMode(Sprite *sprite);

} // namespace QZ_NS
