// Sprite lists: a fixed pool of cell-animated sprites whose live members
// form a ring kept in draw order, drawn through one renderer and advanced
// once a frame.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "g2d/g2d_anim.h"
#include "g2d/g2d_render.h"

#include "e/sprite_transfer.h"

namespace QZ_NS {

// The kind of animation a sprite runs, kept in animType. It decides which member of SpriteCellAnim
// is valid: multi for SPRITE_ANIM_MULTICELL, cell for the two cell kinds.
enum : u32 {
  SPRITE_ANIM_NONE = 0,
  SPRITE_ANIM_CELL = 1,
  SPRITE_ANIM_MULTICELL = 2,
  SPRITE_ANIM_CELL_VRAM = 3,
};

struct SpriteList;

// The members share storage, so check the sprite's animType before reading either one.
union SpriteCellAnim {
  G2dCellAnimation cell;
  G2dMultiCellAnimation multi;
};

struct Sprite {
  VEC_Vec matrix;
  VEC_Vec affineMatrix;
  VEC_Vec affineScale;
  // A full turn is 65536, so the u16 wraps by itself; 16384 is a quarter turn.
  u16 rotation;
  u8 affineOverwriteMode;
  u8 flipMode;
  u8 overwrite;
  u8 palIndex;
  u8 palOffset;
  u32 mosaic;
  u32 oamMode;
  u8 drawFlag;
  u8 animActiveFlag;
  // Fixed point with 12 fraction bits: 4096 is one frame a step, 2048 half a frame, 8192 two.
  FX_fx32 animSpeed;
  SpriteList *list;
  G2dCellDataBank *cellBank;
  G2dAnimBank *animBank;
  SpriteCellAnim cellAnim;
  // This and the next three fields serve multicell sprites, whose nodes and inner cell animations
  // need buffers of their own.
  G2dMultiCellDataBank *multiCellBank;
  G2dAnimBank *multiAnimBank;
  G2dNode *mcNodes;
  G2dCellAnimation *mcCellAnims;
  // Both proxies are held by value, so a change to the proxy a resource header points at does not
  // reach a living sprite; use the proxy setters for that.
  G2dImageProxy imageProxy;
  G2dPaletteProxy paletteProxy;
  u32 animType;
  u16 animSeq;
  u8 priority;
  // Narrower than the s32 in the create templates: keep values within 0 to 65535, as -1 stored
  // here would read back as 65535 and sort at the other end.
  u16 drawPriority;
  u32 vramType;
  Sprite *prev;
  Sprite *next;
};

// The pool has count entries, and stack holds pointers to its free ones. With a count of 3, a
// fourth sprite can't be made until one of the three is deleted.
struct SpriteList {
  Sprite *sprites;
  s32 count;
  Sprite **stack;
  s32 stackPos;
  // Closes the ring, so linking and unlinking need no test for a null neighbour. As it lies inside
  // the list and sprites point at it, the list must not be copied or moved.
  Sprite sentinel;
  G2dRenderer *renderer;
  void *animFile;
  G2dAnimBank *defaultAnimBank;
  u32 active;
};

struct SpriteListTemplate {
  s32 count;
  G2dRenderer *renderer;
  u32 heapId;
};

struct SpriteCreateTemplate {
  SpriteList *list;
  const SpriteResourcesHeader *header;
  VEC_Vec position;
  s32 drawPriority;
  u32 vramType;
  u32 heapId;
};

struct AffineSpriteCreateTemplate {
  SpriteList *list;
  const SpriteResourcesHeader *header;
  VEC_Vec position;
  VEC_Vec scale;
  u16 rotation;
  s32 drawPriority;
  u32 vramType;
  u32 heapId;
};

SpriteList *SpriteList_Create(const SpriteListTemplate *tmpl);
BOOL SpriteList_Delete(SpriteList *list);
BOOL SpriteList_DeleteAllSprites(SpriteList *list);
// Drawing and advancing are one call, so a second call in the same frame would also run the
// animations twice.
void SpriteList_RenderAndAnimateSprites(SpriteList *list);
Sprite *Sprite_Create(const SpriteCreateTemplate *tmpl);
Sprite *Sprite_CreateAffine(const AffineSpriteCreateTemplate *tmpl);
void Sprite_Delete(Sprite *sprite);

// A missing sprite is reported and changes nothing; getters answer 0/null.
void Sprite_SetMatrix(Sprite *sprite, const VEC_Vec *matrix);
// Points into the sprite itself: writes through it change the position directly, and it ends with
// the sprite.
VEC_Vec *Sprite_GetMatrixPtr(Sprite *sprite);
void Sprite_SetAffineMatrix(Sprite *sprite, const VEC_Vec *matrix);
void Sprite_SetAffineScale(Sprite *sprite, const VEC_Vec *scale);
VEC_Vec *Sprite_GetScalePtr(Sprite *sprite);
void Sprite_SetAffineOverwriteMode(Sprite *sprite, u32 mode);
void Sprite_SetScaleAndAffineType(Sprite *sprite, const VEC_Vec *scale, u32 mode);
void Sprite_SetAffineZRotation(Sprite *sprite, u16 angle);
u16 Sprite_GetRotation(const Sprite *sprite);
void Sprite_SetRotationAndAffineType(Sprite *sprite, u16 angle, u32 mode);
void Sprite_SetFlipMode(Sprite *sprite, u32 bits);
void Sprite_SetDrawFlag(Sprite *sprite, u32 flag);
u32 Sprite_GetDrawFlag(const Sprite *sprite);
void Sprite_SetAnimActiveFlag(Sprite *sprite, u32 flag);
u32 Sprite_GetAnimActiveFlag(const Sprite *sprite);
void Sprite_SetAnimSpeed(Sprite *sprite, FX_fx32 speed);
u16 Sprite_GetNumAnimSeqs(const Sprite *sprite);
void Sprite_SetAnimCtrlSeq(Sprite *sprite, u32 seq);
void Sprite_TryChangeAnimSeq(Sprite *sprite, u32 seq);
void Sprite_ResetAnimCtrlState(Sprite *sprite);
void Sprite_SetAnimationFrame(Sprite *sprite, u16 frame);
u16 Sprite_GetAnimationFrame(const Sprite *sprite);
u32 Sprite_GetAnimationNumber(const Sprite *sprite);
void Sprite_UpdateAnim(Sprite *sprite, FX_fx32 frames);
BOOL Sprite_IsAnimated(const Sprite *sprite);
void Sprite_SetPriority(Sprite *sprite, u32 priority);
u32 Sprite_GetPriority(const Sprite *sprite);
void Sprite_SetPaletteOverride(Sprite *sprite, u32 palette);
// Counts from where the sprite's palette was placed in VRAM, while Sprite_SetPaletteOverride takes
// the hardware palette number as it is.
void Sprite_SetPalIndexRespectVramOffset(Sprite *sprite, u32 palette);
u32 Sprite_GetPalIndex(const Sprite *sprite);
void Sprite_SetPalOffset(Sprite *sprite, u32 offset);
void Sprite_SetPalOffsetRespectVramOffset(Sprite *sprite, u32 offset);
u32 Sprite_GetPalOffset(const Sprite *sprite);
void Sprite_SetDrawPriority(Sprite *sprite, u32 drawPriority);
u32 Sprite_GetDrawPriority(const Sprite *sprite);
void Sprite_SetImageProxy(Sprite *sprite, const G2dImageProxy *proxy);
G2dImageProxy *Sprite_GetImageProxy(Sprite *sprite);
void Sprite_SetPaletteProxy(Sprite *sprite, const G2dPaletteProxy *proxy);
G2dPaletteProxy *Sprite_GetPaletteProxy(Sprite *sprite);
void Sprite_SetMosaic(Sprite *sprite, u32 mosaic);
void Sprite_SetOamMode(Sprite *sprite, u32 mode);
u32 Sprite_GetOamMode(const Sprite *sprite);
u32 Sprite_GetVramType(const Sprite *sprite);
G2dCellAnimation *Sprite_GetCellAnim(Sprite *sprite);
u32 Sprite_GetCurrentAnimFrameExAttr(const Sprite *sprite);

} // namespace QZ_NS
