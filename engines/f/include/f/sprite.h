// Sprite lists: a fixed pool of animated 2D sprites kept on a draw list
// sorted by priority, drawn through one renderer into the OAM of both
// screens and advanced once a frame.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "g2d/g2d_anim.h"
#include "g2d/g2d_render.h"

namespace QZ_NS {

// What a sprite is made from; the sprite resource collections fill it.
struct SpriteResourcesHeader {
  G2dImageProxy *imageProxy;
  G2dCharacterData *charData;
  G2dPaletteProxy *paletteProxy;
  G2dCellDataBank *cellBank;
  G2dAnimBank *animBank;  // null: the list's default bank
  G2dMultiCellDataBank *multiCellBank;
  G2dAnimBank *multiCellAnimBank;
  u32 isVRamTransfer;
  u8 priority;
};

// Zero marks an unused pool slot, so a zeroed Sprite counts as free.
enum : u32 {
  SPRITE_KIND_FREE = 0,
  SPRITE_KIND_CELL = 1,
  SPRITE_KIND_MULTI_CELL = 2,
  SPRITE_KIND_VRAM_TRANSFER = 3,
};

struct SpriteList;

// The two animations share memory, so look at the sprite's kind first: reading the member that
// doesn't match gives meaningless pointers.
union SpriteAnim {
  G2dCellAnimation cell;         // kinds 1 and 3
  G2dMultiCellAnimation multi;  // kind 2
};

struct Sprite {
  VEC_Vec position;
  VEC_Vec affineTranslation;
  VEC_Vec affineScale;
  // 65536 steps to the full turn: 0x4000 is a quarter turn, and adding past the end wraps cleanly.
  u16 affineZRotation;
  u8 affineMode;
  u8 flipMode;
  u8 overwriteFlags;
  u8 explicitPalette;
  u8 explicitPaletteOffset;
  u32 mosaic;
  u32 oamMode;
  u8 drawFlag;
  u8 animateFlag;
  // Fixed point: 4096 is normal speed, 8192 twice that and 2048 half.
  FX_fx32 animSpeed;
  SpriteList *list;
  G2dCellDataBank *cellBank;
  G2dAnimBank *animBank;
  SpriteAnim anim;
  G2dMultiCellDataBank *multiCellBank;
  G2dAnimBank *multiCellAnimBank;
  G2dNode *mcNodes;
  G2dCellAnimation *mcCellAnims;
  // The proxies are held by value, so one sprite's image or palette can change without touching
  // others made from the same resources. The banks are plain pointers and must outlive the sprite.
  G2dImageProxy imageProxy;
  G2dPaletteProxy paletteProxy;
  u32 kind;
  u16 activeAnim;
  u8 explicitPriority;
  // This is the draw list's sort key. explicitPriority is a separate value and plays no part in
  // the list's order.
  u16 priority;
  u32 vramType;
  Sprite *prev;
  Sprite *next;
};

struct SpriteList {
  Sprite *sprites;
  s32 capacity;
  Sprite **freeSprites;
  s32 used;
  // A dummy entry inside the list itself, so linking and unlinking need no case for a missing
  // neighbour. Sprites may point at it, so a SpriteList must not be copied or moved.
  Sprite sentinel;
  G2dRenderer *renderer;
  void *defaultAnimFile;
  G2dAnimBank *defaultAnimBank;
  u32 active;
};

struct SpriteListSetup {
  s32 capacity;
  G2dRenderer *renderer;
  s32 heapID;
};

struct SpriteSetup {
  SpriteList *list;
  SpriteResourcesHeader *resources;
  VEC_Vec position;
  u32 priority;
  u32 vramType;
  s32 heapID;
};

// Fill in affineScale even when no scaling is wanted: normal size is 4096 on each axis, not 0.
struct AffineSpriteSetup {
  SpriteList *list;
  SpriteResourcesHeader *resources;
  VEC_Vec position;
  VEC_Vec affineScale;
  u16 affineZRotation;
  u32 priority;
  u32 vramType;
  s32 heapID;
};

SpriteList *SpriteList_New(const SpriteListSetup *setup);
BOOL SpriteList_Delete(SpriteList *list);
BOOL SpriteList_DeleteAll(SpriteList *list);
BOOL SpriteList_SetActive(SpriteList *list, u32 active);
void SpriteList_Update(SpriteList *list);
Sprite *SpriteList_AddAffine(const AffineSpriteSetup *setup);
Sprite *SpriteList_Add(const SpriteSetup *setup);

// Takes no list, as the sprite knows its own. The slot can be handed out again by a later add, so
// drop the pointer.
void Sprite_Delete(Sprite *sprite);
void Sprite_SetPosition(Sprite *sprite, const VEC_Vec *position);
const VEC_Vec *Sprite_GetPosition(const Sprite *sprite);
void Sprite_SetAffineTranslation(Sprite *sprite, const VEC_Vec *translation);
void Sprite_SetAffineScale(Sprite *sprite, const VEC_Vec *scale);
const VEC_Vec *Sprite_GetAffineScale(const Sprite *sprite);
void Sprite_SetAffineScaleEx(Sprite *sprite, const VEC_Vec *scale, u8 mode);
void Sprite_SetAffineOverwriteMode(Sprite *sprite, u8 mode);
void Sprite_SetAffineZRotation(Sprite *sprite, u16 angle);
u16 Sprite_GetAffineZRotation(const Sprite *sprite);
void Sprite_SetAffineZRotationEx(Sprite *sprite, u16 angle, u8 mode);
// The hardware reuses an object's flip bits to select its affine matrix, so flipping and affine
// drawing don't combine through these bits.
void Sprite_SetFlipMode(Sprite *sprite, u8 mode);
void Sprite_SetDrawFlag(Sprite *sprite, u8 flag);
u8 Sprite_GetDrawFlag(const Sprite *sprite);
void Sprite_SetAnimateFlag(Sprite *sprite, u8 flag);
u8 Sprite_GetAnimateFlag(const Sprite *sprite);
void Sprite_SetAnimSpeed(Sprite *sprite, FX_fx32 speed);
u32 Sprite_GetAnimCount(const Sprite *sprite);
// seq must be below Sprite_GetAnimCount.
void Sprite_SetAnim(Sprite *sprite, u32 seq);
void Sprite_SetAnimNoRestart(Sprite *sprite, u32 seq);
void Sprite_RestartAnim(Sprite *sprite);
void Sprite_SetAnimFrame(Sprite *sprite, u16 frame);
u32 Sprite_GetActiveAnim(const Sprite *sprite);
void Sprite_UpdateAnim(Sprite *sprite, FX_fx32 frames);
u16 Sprite_GetAnimFrame(const Sprite *sprite);
BOOL Sprite_IsAnimated(const Sprite *sprite);
void Sprite_SetExplicitPriority(Sprite *sprite, u8 priority);
u8 Sprite_GetExplicitPriority(const Sprite *sprite);
// A new priority means a new place in the sorted draw list, so use this call and don't write the
// field.
void Sprite_SetPriority(Sprite *sprite, u32 priority);
u32 Sprite_GetPriority(const Sprite *sprite);
void Sprite_SetExplicitPalette(Sprite *sprite, u32 palette);
void Sprite_SetExplicitPaletteWithOffset(Sprite *sprite, u32 palette);
u32 Sprite_GetExplicitPalette(const Sprite *sprite);
// An offset is added to each object's own palette, where an explicit palette replaces it. Objects
// on palettes 0 and 1 with offset 3 use 3 and 4; with explicit palette 3 both use 3.
void Sprite_SetExplicitPaletteOffset(Sprite *sprite, u32 offset);
void Sprite_SetExplicitPaletteOffsetAutoAdjust(Sprite *sprite, u32 offset);
u32 Sprite_GetExplicitPaletteOffset(const Sprite *sprite);
void Sprite_SetImageProxy(Sprite *sprite, const G2dImageProxy *proxy);
G2dImageProxy *Sprite_GetImageProxy(Sprite *sprite);
G2dPaletteProxy *Sprite_GetPaletteProxy(Sprite *sprite);
void Sprite_SetMosaicFlag(Sprite *sprite, u32 flag);
void Sprite_SetExplicitOAMMode(Sprite *sprite, u32 mode);
u32 Sprite_GetVRamType(const Sprite *sprite);
u32 Sprite_GetUserAttrForAnimFrame(const Sprite *sprite, u32 seq, u32 frame);
u32 Sprite_GetUserAttrForCurrentAnimFrame(const Sprite *sprite);

// An all-zero OAM entry is a visible 8x8 object at the top left, so clearing means marking entries
// hidden, not filling with zeroes.
void Utility_Clear2DMainOAM(u32 heapID);
void Utility_Clear2DSubOAM(u32 heapID);

} // namespace QZ_NS
