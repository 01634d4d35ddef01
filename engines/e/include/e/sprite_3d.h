// Flat sprites drawn as textured quads through the 3D engine: a manager of
// objects, textures and palettes it placed in texture and palette VRAM;
// positions in pixels, one pixel one 3D unit.
#pragma once
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"

#include "base/qz_types.h"

namespace QZ_NS {

struct Sprite3DTexture {
  u32 key;  // 0: free
  G2dImageProxy proxy;
};

struct Sprite3DPalette {
  u32 key;  // 0: free
  G2dPaletteProxy proxy;
};

// An object keeps an attribute pointer, a VRAM address and a palette base, but no link to its
// Sprite3DTexture or Sprite3DPalette entry. Nothing in those entries tells that an object still
// draws from them, so free them after the objects that use them.
struct Sprite3DObject {
  s16 x, y;
  s16 originX, originY;
  s16 width, height;
  s32 scaleX, scaleY;
  s32 z;
  u32 rotation;
  // Despite its name this is no sign of a free entry; taken holds that.
  s32 inUse;  // the caller's number (the dress-up viewer's ordering)
  s32 visible;
  s32 dirty;
  const G2dImageAttr *texture;
  u32 texAddr;
  u32 paletteBase;
  u32 paletteNo;
  s32 flipX, flipY;
  u16 colour;
  u8 alpha;
  u8 taken;  // the entry belongs to a created object
};

struct Sprite3DManager {
  Sprite3DObject *objects;
  u32 objectCount;
  Sprite3DTexture *textures;
  u32 textureCount;
  Sprite3DPalette *palettes;
  u32 paletteCount;
};

// The three counts are the capacities of the manager's arrays, which have no means here to grow
// later.
struct Sprite3DManagerTemplate {
  u32 objectCount, textureCount, paletteCount, heapId;
};

struct Sprite3DTextureRequest {
  Sprite3DManager *manager;
  const G2dCharacterData *chars;
};

struct Sprite3DPaletteRequest {
  Sprite3DManager *manager;
  const G2dPaletteData *palette;
  // A 16-colour palette is 32 bytes, so a count of 2 means 64 bytes of palette VRAM.
  u32 count;  // 16-colour palettes
};

// Origin, size and flip are not part of the template; they have setters to call after creation.
struct Sprite3DTemplate {
  Sprite3DManager *manager;
  Sprite3DTexture *texture;
  Sprite3DPalette *palette;
  s16 x, y;
  s32 visible;
  u8 alpha;
  s32 inUse;
  u32 paletteNo;
};

Sprite3DManager *sub_02015DDC(const Sprite3DManagerTemplate *tmpl);
void sub_02015E20(Sprite3DManager *manager);
void sub_02015E64(Sprite3DManager *manager);
Sprite3DTexture *sub_02015EA0(const Sprite3DTextureRequest *request);
Sprite3DPalette *sub_02015F1C(const Sprite3DPaletteRequest *request);
void Sprite3D_FreeTexture(Sprite3DTexture *texture);
void Sprite3D_FreePalette(Sprite3DPalette *palette);
void sub_02015EF4(Sprite3DManager *manager);
void sub_02015F64(Sprite3DManager *manager);
Sprite3DObject *sub_02015F8C(const Sprite3DTemplate *tmpl);
void sub_02015FB0(Sprite3DObject *object, s32 visible);
void sub_02015FC4(Sprite3DObject *object, s16 x, s16 y);
u32 sub_02015FCC(const Sprite3DObject *object);
void Sprite3D_SetOrigin(Sprite3DObject *object, s16 x, s16 y);
void Sprite3D_SetSize(Sprite3DObject *object, s16 w, s16 h);
u32 sub_02015FE8(const Sprite3DObject *object);
void sub_02015FF4(Sprite3DObject *object, s32 value);
s32 sub_02015FF8(const Sprite3DObject *object);
void Sprite3D_SetAlpha(Sprite3DObject *object, u8 alpha);
void Sprite3D_SetTexture(Sprite3DObject *object, const G2dImageAttr *texture);
// The address is kept apart from the attributes, so changing to another picture takes this call as
// well as Sprite3D_SetTexture.
void Sprite3D_SetTexAddr(Sprite3DObject *object, u32 address);
void Sprite3D_SetPaletteBase(Sprite3DObject *object, u32 address);
void Sprite3D_SetPaletteNo(Sprite3DObject *object, u32 n);
// Takes one axis a call: vertical picks flipY over flipX, so mirroring both ways needs two calls.
void Sprite3D_SetFlip(Sprite3DObject *object, s32 vertical, s32 flag);
void Sprite3D_SetVisibleRaw(Sprite3DObject *object, s32 flag);

} // namespace QZ_NS
