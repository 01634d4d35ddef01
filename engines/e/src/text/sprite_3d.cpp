// Sprites drawn in 3D: objects with their own texture and palette places,
// drawn as textured quads turned and scaled about their pivot. An object
// entry is taken by its creation, whatever number its owner keeps in it.
#include "e/sprite_3d.h"

#include <cstring>
#include <initializer_list>

#include "fx/fx_trig.h"
#include "g2d/g2d_render.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"

#include "e/heap.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
enum : u32 { ONE = 4096, WHITE = 0x7FFF, SPECULAR = 0x4210, CULL_NONE = 3, MODULATE = 0, TEXGEN_TEXCOORD = 1 };

// A count of 0 still allocates one element, so null means a failed allocation and not an empty
// pool.
template <typename T>
T *Pool(u32 count, u32 heapId) {
  T *p = static_cast<T *>(Heap_Alloc(heapId, (u32)sizeof(T) * (count ? count : 1)));
  if (p) std::memset(p, 0, sizeof(T) * (count ? count : 1));
  return p;
}

// Zeroing also clears taken, so a cleared object is free until its creator marks it.
void ClearObject(Sprite3DObject *o) {
  std::memset(o, 0, sizeof *o);
  o->colour = WHITE;
  o->alpha = 31;
}
} // namespace

Sprite3DManager *sub_02015DDC(const Sprite3DManagerTemplate *t) {
  Sprite3DManager *m = static_cast<Sprite3DManager *>(Heap_Alloc(t->heapId, sizeof(Sprite3DManager)));
  if (!m) {
    QJX_AssertFail();
    return nullptr;
  }
  m->objects = Pool<Sprite3DObject>(t->objectCount, t->heapId);
  m->textures = Pool<Sprite3DTexture>(t->textureCount, t->heapId);
  m->palettes = Pool<Sprite3DPalette>(t->paletteCount, t->heapId);
  // All three pools are tried before the check, so any of them may be null here and the rest are
  // given back.
  if (!m->objects || !m->textures || !m->palettes) {
    QJX_AssertFail();
    for (void *p : {(void *)m->objects, (void *)m->textures, (void *)m->palettes})
      if (p) Heap_Free(p);
    Heap_Free(m);
    return nullptr;
  }
  m->objectCount = t->objectCount, m->textureCount = t->textureCount, m->paletteCount = t->paletteCount;
  for (u32 i = 0; i < m->objectCount; i++) ClearObject(&m->objects[i]);
  return m;
}

// Gives back heap memory alone. The video memory is released by sub_02015EF4 and sub_02015F64,
// which read the pools and so have to run before this.
void sub_02015E20(Sprite3DManager *m) {
  if (!m || !m->objects || !m->textures || !m->palettes) {
    QJX_AssertFail();
    return;
  }
  Heap_Free(m->objects);
  Heap_Free(m->textures);
  Heap_Free(m->palettes);
  Heap_Free(m);
}

static void DrawObject(const Sprite3DObject *o) {
  G3_PushMtx();
  G3_MaterialColorDiffAmb(o->colour, WHITE, TRUE);
  G3_MaterialColorSpecEmi(SPECULAR, 0, FALSE);
  const G2dImageAttr *t = o->texture;
  // An object without a texture is drawn with format 0 and its plain colour settings.
  const u32 fmt = t ? t->fmt : 0;
  G3_TexImageParam(fmt, TEXGEN_TEXCOORD, t ? t->sizeS : 0, t ? t->sizeT : 0, 0, 0, t ? t->plttUse : 0, o->texAddr);
  // Palettes lie 32 bytes apart, 16 colours of 2 bytes, so number 3 starts 96 bytes after the
  // base.
  G3_TexPlttBase(o->paletteBase + o->paletteNo * 32, fmt);
  G3_PolygonAttr(0, MODULATE, CULL_NONE, 0, o->alpha, 0);
  // A flip swaps the texture coordinates, and the quad and its pivot stay where they are.
  const int s0 = o->flipX ? o->width : 0, s1 = o->flipX ? 0 : o->width;
  const int t0 = o->flipY ? o->height : 0, t1 = o->flipY ? 0 : o->height;
  // The matrix calls act on the corners in reverse order: move the pivot to 0, scale, turn, then
  // move to the final place. With x 10, width 32, pivot 16 and scale 2, the left edge goes 0, -16,
  // -32, -6 and the right edge ends at 58, so the pivot stays at 26.
  G3_Translate((o->x + o->originX) * ONE, (o->y + o->originY) * ONE, o->z * ONE);
  G3_RotZ(FX_SinIdx((u16)o->rotation), FX_CosIdx((u16)o->rotation));
  G3_Scale(o->scaleX, o->scaleY, ONE);
  G3_Translate(-o->originX * ONE, -o->originY * ONE, 0);
  QVS_G2dDrawSpriteFast(0, 0, 0, o->width, o->height, s0, t0, s1, t1);
  G3_PopMtx(1);
}

void sub_02015E64(Sprite3DManager *m) {
  G3_PushMtx();
  for (u32 i = 0; i < m->objectCount; i++)
    if (m->objects[i].visible) DrawObject(&m->objects[i]);
  G3_PopMtx(1);
}

// A place with key 0 is free. The result belongs to the manager's pool and is given up with
// Sprite3D_FreeTexture, not freed from the heap.
Sprite3DTexture *sub_02015EA0(const Sprite3DTextureRequest *r) {
  Sprite3DManager *m = r->manager;
  Sprite3DTexture *t = nullptr;
  for (u32 i = 0; i < m->textureCount && !t; i++)
    if (!m->textures[i].key) t = &m->textures[i];
  if (!t || !r->chars || (r->chars->characterFmt >> 8)) {
    QJX_AssertFail();
    return nullptr;
  }
  const GfdTexKey key = QVS_GfdAllocTexVram(r->chars->szByte, FALSE, 0);
  if (!key) {
    QJX_AssertFail();
    return nullptr;
  }
  // Stored only after the allocation has worked, so the failures above leave the place free.
  t->key = key;
  QVS_G2dInitImageProxy(&t->proxy);
  // Fills the proxy with the image's address and attributes, which sub_02015F8C reads when it
  // makes an object.
  QVS_G2dLoadImage2DMapping(r->chars, QVS_GfdGetTexKeyAddr(key), G2D_VRAM_TYPE_3DMAIN, &t->proxy);
  return t;
}

Sprite3DPalette *sub_02015F1C(const Sprite3DPaletteRequest *r) {
  Sprite3DManager *m = r->manager;
  Sprite3DPalette *p = nullptr;
  for (u32 i = 0; i < m->paletteCount && !p; i++)
    if (!m->palettes[i].key) p = &m->palettes[i];
  if (!p || !r->palette) {
    QJX_AssertFail();
    return nullptr;
  }
  // The request counts palettes of 16 colours, each 32 bytes.
  const GfdPlttKey key = QVS_GfdAllocPlttVram(r->count * 32, FALSE, 0);
  if (!key) {
    QJX_AssertFail();
    return nullptr;
  }
  p->key = key;
  QVS_G2dInitImagePaletteProxy(&p->proxy);
  // Only as many colours as the place holds.
  G2dPaletteData data = *r->palette;
  // The size is cut in a local copy, so the caller's palette data stays unchanged.
  if (data.szByte > QVS_GfdGetPlttKeySize(key)) data.szByte = QVS_GfdGetPlttKeySize(key);
  QVS_G2dLoadPalette(&data, QVS_GfdGetPlttKeyAddr(key), G2D_VRAM_TYPE_3DMAIN, &p->proxy);
  return p;
}

// Zeroing the key makes the place free again. Objects keep a pointer into the texture's proxy, so
// they must be given another texture or hidden before this.
void Sprite3D_FreeTexture(Sprite3DTexture *t) {
  if (t->key) QVS_GfdFreeTexVram(t->key);
  std::memset(t, 0, sizeof *t);
}

void Sprite3D_FreePalette(Sprite3DPalette *p) {
  if (p->key) QVS_GfdFreePlttVram(p->key);
  std::memset(p, 0, sizeof *p);
}

void sub_02015EF4(Sprite3DManager *m) {
  for (u32 i = 0; i < m->textureCount; i++)
    if (m->textures[i].key) Sprite3D_FreeTexture(&m->textures[i]);
}

void sub_02015F64(Sprite3DManager *m) {
  for (u32 i = 0; i < m->paletteCount; i++)
    if (m->palettes[i].key) Sprite3D_FreePalette(&m->palettes[i]);
}

Sprite3DObject *sub_02015F8C(const Sprite3DTemplate *t) {
  Sprite3DManager *m = t->manager;
  Sprite3DObject *o = nullptr;
  for (u32 i = 0; i < m->objectCount && !o; i++)
    if (!m->objects[i].taken) o = &m->objects[i];
  if (!o || !t->texture || !t->palette) {
    QJX_AssertFail();
    return nullptr;
  }
  ClearObject(o);
  // Must follow ClearObject, which would wipe it. The search above goes by taken, so a later
  // change of inUse doesn't free the object.
  o->taken = 1;
  const G2dImageAttr *attr = &t->texture->proxy.attr;
  // The attributes hold size steps: 0 is 8 pixels, 2 is 8 << 2 = 32.
  const s16 w = (s16)(8 << attr->sizeS), h = (s16)(8 << attr->sizeT);
  o->x = t->x, o->y = t->y;
  // The pivot starts at the middle, so turning and scaling keep the centre in place until
  // Sprite3D_SetOrigin moves it.
  o->originX = (s16)(w / 2), o->originY = (s16)(h / 2);
  o->scaleX = o->scaleY = ONE;
  o->width = w, o->height = h;
  o->inUse = t->inUse;
  o->alpha = t->alpha;
  // Points into the texture's place in the pool and isn't a copy, so the texture has to outlast
  // the object's use of it.
  o->texture = attr;
  o->texAddr = QVS_G2dGetImageLocation(&t->texture->proxy, G2D_VRAM_TYPE_3DMAIN);
  o->paletteBase = QVS_G2dGetImagePaletteLocation(&t->palette->proxy, G2D_VRAM_TYPE_3DMAIN);
  o->paletteNo = t->paletteNo;
  // The template's visibility is overruled: a new object shows.
  o->dirty = 1;
  o->visible = 1;
  return o;
}

void sub_02015FB0(Sprite3DObject *o, s32 visible) {
  if (!o) {
    QJX_AssertFail();
    return;
  }
  o->visible = visible;
}

void sub_02015FC4(Sprite3DObject *o, s16 x, s16 y) { o->x = x, o->y = y; }
// Packs x into the low half and y into the high half. The casts stop a negative x from spreading
// into y: x -1 and y 2 give 0x0002FFFF.
u32 sub_02015FCC(const Sprite3DObject *o) { return (u16)o->x | (u32)(u16)o->y << 16; }
void Sprite3D_SetOrigin(Sprite3DObject *o, s16 x, s16 y) { o->originX = x, o->originY = y; }
// Changes the size of the quad and the part of the texture shown, and leaves the pivot where it
// was.
void Sprite3D_SetSize(Sprite3DObject *o, s16 w, s16 h) { o->width = w, o->height = h; }
u32 sub_02015FE8(const Sprite3DObject *o) { return (u16)o->width | (u32)(u16)o->height << 16; }
void sub_02015FF4(Sprite3DObject *o, s32 value) { o->inUse = value; }
s32 sub_02015FF8(const Sprite3DObject *o) { return o->inUse; }
void Sprite3D_SetAlpha(Sprite3DObject *o, u8 alpha) { o->alpha = alpha; }
// Sets the format and size attributes alone. The address, palette and quad size have their own
// setters and must be changed to match. The pointer is kept, so what it points to must live on.
void Sprite3D_SetTexture(Sprite3DObject *o, const G2dImageAttr *texture) { o->texture = texture; }
void Sprite3D_SetTexAddr(Sprite3DObject *o, u32 address) { o->texAddr = address; }
void Sprite3D_SetPaletteBase(Sprite3DObject *o, u32 address) { o->paletteBase = address; }
void Sprite3D_SetPaletteNo(Sprite3DObject *o, u32 n) { o->paletteNo = n; }
void Sprite3D_SetFlip(Sprite3DObject *o, s32 vertical, s32 flag) {
  if (vertical) o->flipY = flag;
  else o->flipX = flag;
}
// Takes no null, unlike sub_02015FB0, which checks for it.
void Sprite3D_SetVisibleRaw(Sprite3DObject *o, s32 flag) { o->visible = flag; }

} // namespace QZ_NS
