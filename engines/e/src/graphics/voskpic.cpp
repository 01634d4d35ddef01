// The creature picture manager. Attributes are addressed by number so
// screens and scripts read and change them alike; palettes rebuild only
// when marked and the shared texture and palettes upload once a frame.
#include "e/voskpic.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g2d/g2d_render.h"
#include "g3d/g3d_glb.h"
#include "gx/g3.h"

#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/palette.h"
#include "e/rom_table.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

namespace {
// Draws a fixed set of creature pictures as sprites through the 3D engine, from one shared texture
// and palette buffer where the slot number fixes each picture's place. A change travels in steps:
// it marks the picture, VoskpicManager_DrawAll rebuilds the marked pixels and colours in main
// memory and draws, and VoskpicManager_HandleLoadImgAndOrPltt copies the buffers to video memory.
// The base addresses must be set before that upload, which also fills the image proxy DrawAll
// reads. DrawAll assigns the upload flags afresh, so the upload belongs between one draw and the
// next.
enum : u32 {
  F_ACTIVE = 1, F_IMAGE = 1u << 7, F_PLTT = 1u << 8,
  SHADOW_ARCHIVE = 114, SHADOW_IMAGE = 259, SHADOW_PLTT = 260,
  TEX_SIZE = 0x8000, IMAGE_BYTES = 6400, TEXFMT_PLTT16 = 3, CULL_NONE = 3, PLTT_BYTES = VOSKPIC_COLOURS * 2,
};

// The field order is relied on by the "u32*4" table layouts and by the brace initialiser of the
// partial rectangle in Draw.
struct TexCoords {
  int left, top, right, bottom;
};
} // namespace

// Texture coordinates of each slot's two frames and of the shadow shapes.
QZ_MACHDATA static TexCoords sVoskpicFrameCoords[8];
VAZ_ROM_TABLE("voskpic_sVoskpicFrameCoords", sVoskpicFrameCoords, "u32*4");
QZ_MACHDATA static TexCoords sVoskpicShadowCoords[4];
VAZ_ROM_TABLE("voskpic_sVoskpicShadowCoords", sVoskpicShadowCoords, "u32*4");

namespace {

// Bit positions of the render set's fields.
struct Bits {
  // The width has to stay below 64, because both helpers build their mask by shifting a 64-bit 1
  // by it.
  u8 shift, width;
};
u64 Field(u64 v, Bits b) { return (v >> b.shift) & ((1ull << b.width) - 1); }
// The value is masked after the shift, so an oversized one is cut to its field and can't spill
// into its neighbours: 33 written to a 5-bit field leaves 1.
void PutField(u64 *v, Bits b, u64 x) {
  const u64 mask = ((1ull << b.width) - 1) << b.shift;
  *v = (*v & ~mask) | ((x << b.shift) & mask);
}
// CopyImage in voskpic_image.cpp reads the flips and the mosaic by the literal positions 41, 42
// and 45, so those must move together with these.
constexpr Bits R_HIDDEN{32, 1}, R_PARTIAL{33, 1}, R_ALPHA{34, 5}, R_HFLIP{41, 1}, R_VFLIP{42, 1}, R_HIDDEN2{43, 1},
    R_FADE{44, 1}, R_MOSAIC{45, 4};
// Index 0 covers bits 0 to 4 and index 5 bits 25 to 29, which keeps the six colours below R_HIDDEN
// at bit 32.
constexpr Bits R_COLOUR(int i) { return Bits{(u8)(5 * i), 5}; } // diffuse r, g, b, ambient r, g, b
// A shape takes two bits, so 0 to 3 matches the four entries of sVoskpicShadowCoords.
constexpr Bits S_PLTT{0, 2}, S_FOLLOW_X{2, 1}, S_FOLLOW_Y{3, 1}, S_SCALES{4, 1}, S_SHAPE{5, 2};

// The position has to be set first, because the shadow's starting point is copied from it.
void SetDefaults(Voskpic *p) {
  // A scale of 256 is natural size: Draw computes (256 * 80) >> 8 = 80 pixels.
  p->scaleX = p->scaleY = 256;
  for (int i = 0; i < 3; i++) PutField(&p->render, R_COLOUR(i), 31);
  for (int i = 3; i < 6; i++) PutField(&p->render, R_COLOUR(i), 16);
  PutField(&p->render, R_ALPHA, 31);
  p->shadowX = p->x;
  p->shadowY = p->y;
  // Shadow palette and shape stay 0 here, and Draw needs both nonzero, so a new picture has no
  // shadow until they are set.
  p->shadowFlags = (1u << S_FOLLOW_X.shift) | (1u << S_FOLLOW_Y.shift) | (1u << S_SCALES.shift);
}

// Where an attribute lives: a plain field of some width, or bits of a set.
struct Attr {
  // RENDER and SHADOW use `bits` and ignore the field pointer; the plain kinds do the opposite.
  enum Kind : u8 { NONE, S16, U16, S32, U32, U8, S8, RENDER, SHADOW } kind;
  Bits bits;
  // Write adds these flags to the picture's own, which makes the next DrawAll rebuild its image or
  // colours.
  u32 rebuild;
};

// This switch and FieldOf must agree: an id given a plain kind here needs an address there, since
// Read and Write follow that pointer unchecked. Id 39 and other unlisted numbers give NONE.
Attr AttrOf(int id) {
  switch (id) {
  case 0: case 1: case 3: case 4: case 10: case 11: case 12: case 13: case 19: case 20: case 21: case 22:
    return {Attr::S16, {}, 0};
  case 2: case 5: return {Attr::S32, {}, 0};
  case 7: case 8: case 9: return {Attr::U16, {}, 0};
  case 6: return {Attr::RENDER, R_HIDDEN, 0};
  case 14: return {Attr::RENDER, R_PARTIAL, 0};
  // The frame (38) needs no rebuild, because both frames sit in the texture and Draw picks one by
  // its coordinates.
  case 15: case 16: case 17: case 18: case 34: case 38: return {Attr::U8, {}, 0};
  case 23: return {Attr::RENDER, R_ALPHA, 0};
  case 24: case 25: case 26: case 27: case 28: case 29: return {Attr::RENDER, R_COLOUR(id - 24), 0};
  // The palette mark makes RebuildPalettes reload the original colours before its fade pass runs.
  case 30: return {Attr::RENDER, R_FADE, F_PLTT};
  case 31: return {Attr::U32, {}, F_PLTT};
  case 32: case 33: return {Attr::U8, {}, F_PLTT};
  // Flips and mosaic are baked into the texture's pixels by CopyImage, so changing one means
  // copying the image again.
  case 35: return {Attr::RENDER, R_HFLIP, F_IMAGE};
  case 36: return {Attr::RENDER, R_VFLIP, F_IMAGE};
  case 37: return {Attr::RENDER, R_HIDDEN2, 0};
  case 40: return {Attr::RENDER, R_MOSAIC, F_IMAGE};
  case 41: return {Attr::S8, {}, 0};
  case 42: return {Attr::SHADOW, S_PLTT, F_PLTT};
  case 43: return {Attr::SHADOW, S_FOLLOW_X, 0};
  case 44: return {Attr::SHADOW, S_FOLLOW_Y, 0};
  case 45: return {Attr::SHADOW, S_SCALES, 0};
  case 46: return {Attr::SHADOW, S_SHAPE, 0};
  default: return {Attr::NONE, {}, 0};
  }
}

// Null is the answer for ids kept in the bit sets and for unknown ids; Read and Write don't touch
// the pointer for those kinds.
void *FieldOf(Voskpic *p, int id) {
  switch (id) {
  case 0: return &p->x;
  case 1: return &p->y;
  case 2: return &p->z;
  case 3: return &p->xOffset;
  case 4: return &p->yOffset;
  case 5: return &p->zOffset;
  case 7: return &p->rotX;
  case 8: return &p->rotY;
  case 9: return &p->rotZ;
  case 10: return &p->pivotX;
  case 11: return &p->pivotY;
  case 12: return &p->scaleX;
  case 13: return &p->scaleY;
  case 15: return &p->rectX;
  case 16: return &p->rectY;
  case 17: return &p->rectW;
  case 18: return &p->rectH;
  case 19: return &p->shadowX;
  case 20: return &p->shadowY;
  case 21: return &p->shadowXOffset;
  case 22: return &p->shadowYOffset;
  case 31: return &p->fadeColour;
  case 32: return &p->fadeCur;
  case 33: return &p->fadeEnd;
  case 34: return &p->fadeWait;
  case 38: return &p->frame;
  case 41: return &p->lift;
  default: return nullptr;
  }
}

int Read(const Voskpic *p, int id, const Attr &a) {
  // The const is cast away just to share FieldOf with Write; nothing is changed through the
  // pointer.
  void *f = FieldOf(const_cast<Voskpic *>(p), id);
  switch (a.kind) {
  case Attr::S16: return *(s16 *)f;
  case Attr::U16: return *(u16 *)f;
  case Attr::S32: return *(int *)f;
  case Attr::U32: return (int)*(u32 *)f;
  case Attr::U8: return *(u8 *)f;
  case Attr::S8: return *(s8 *)f;
  case Attr::RENDER: return (int)Field(p->render, a.bits);
  case Attr::SHADOW: return (int)Field(p->shadowFlags, a.bits);
  default: return 0;
  }
}

// Stores truncated to the field's width, so an add wraps there.
void Write(Voskpic *p, int id, const Attr &a, int v) {
  void *f = FieldOf(p, id);
  switch (a.kind) {
  // Signed and unsigned fields can share a case, because cutting to the width gives the same bits:
  // -1 is stored as 0xFFFF either way.
  case Attr::S16: case Attr::U16: *(u16 *)f = (u16)v; break;
  case Attr::S32: case Attr::U32: *(u32 *)f = (u32)v; break;
  case Attr::U8: case Attr::S8: *(u8 *)f = (u8)v; break;
  case Attr::RENDER: PutField(&p->render, a.bits, (u64)(u32)v); break;
  case Attr::SHADOW: {
    // PutField works on 64 bits and the shadow flags are 16, so the change is made in a wider copy
    // and stored back.
    u64 s = p->shadowFlags;
    PutField(&s, a.bits, (u64)(u32)v);
    p->shadowFlags = (u16)s;
    break;
  }
  default: return;
  }
  p->flags |= a.rebuild;
}

// 0 means no shadow. 1 to 3 choose the 16-colour palettes after the four of the slots: 48 + 16 * 1
// = 64 is the first colour of number 1.
u32 ShadowPalette(const Voskpic *p) { return (u32)Field(p->shadowFlags, S_PLTT); }
// Packs three neighbouring 5-bit fields into a 15-bit colour, red lowest: 31, 31, 31 gives 0x7FFF.
// `first` is 0 for diffuse and 3 for ambient.
GXRgb Rgb(const Voskpic *p, int first) {
  return (GXRgb)(Field(p->render, R_COLOUR(first)) | Field(p->render, R_COLOUR(first + 1)) << 5 |
                 Field(p->render, R_COLOUR(first + 2)) << 10);
}

// Colours of a palette member into both buffers at `first`.
void LoadColours(VoskpicManager *m, u32 archive, u32 member, u32 first) {
  void *file = AllocAtEndAndReadWholeVarcMemberByIdPair(archive, member, m->heapId);
  G2dPaletteData *pltt = nullptr;
  // 32 bytes are the 16 colours copied below; with a shorter or unreadable member both buffers
  // keep what they had.
  if (file && QjxGfxLoader_UnpackedPalette(file, &pltt) && pltt->szByte >= 32) {
    m->plttData.fmt = pltt->fmt;
    // The original copy stays unblended as the source for fades, while the work copy is the one
    // uploaded.
    std::memcpy(m->plttOrig + first, pltt->pRawData, 32);
    std::memcpy(m->plttWork + first, pltt->pRawData, 32);
  }
  if (file) Heap_Free(file);
}

// Works in two passes, reloads first and fades second, because a reload overwrites the work
// colours and would wipe out a blend made before it.
void RebuildPalettes(VoskpicManager *m) {
  BOOL changed = FALSE;
  for (u32 slot = 0; slot < VOSKPIC_SLOTS; slot++) {
    Voskpic *p = &m->pictures[slot];
    if (!(p->flags & F_ACTIVE) || !(p->flags & F_PLTT)) continue;
    p->flags &= ~F_PLTT;
    LoadColours(m, p->tmpl.archiveId, p->tmpl.plttMember, 16 * slot);
    if (const u32 n = ShadowPalette(p)) LoadColours(m, SHADOW_ARCHIVE, SHADOW_PLTT, 48 + 16 * n);
    changed = TRUE;
  }
  for (u32 slot = 0; slot < VOSKPIC_SLOTS; slot++) {
    Voskpic *p = &m->pictures[slot];
    if (!(p->flags & F_ACTIVE) || !Field(p->render, R_FADE)) continue;
    if (p->fadeWait) {
      p->fadeWait--;
      continue;
    }
    // The wait is re-armed before the blend, so a delay of 2 gives one fade step every three
    // calls.
    p->fadeWait = p->fadeDelay;
    const u16 colour = (u16)(p->fadeColour & 0x7FFF);
    // Blending starts from the original colours at the present strength, so steps don't pile up on
    // one another.
    BlendPalette(m->plttOrig + 16 * slot, m->plttWork + 16 * slot, 16, p->fadeCur, colour);
    if (const u32 n = ShadowPalette(p))
      BlendPalette(m->plttOrig + 48 + 16 * n, m->plttWork + 48 + 16 * n, 16, p->fadeCur, colour);
    // The end strength is blended before the fade is switched off. A fade from 0 to 16 therefore
    // takes 17 blends, and it runs downward just as well.
    if (p->fadeCur == p->fadeEnd) PutField(&p->render, R_FADE, 0);
    else if (p->fadeCur < p->fadeEnd) p->fadeCur++;
    else p->fadeCur--;
    changed = TRUE;
  }
  m->plttUpload = (u8)changed;
}

void Quad(int x, int y, int z, int w, int h, const TexCoords &c) {
  QVS_G2dDrawSpriteFast((s16)x, (s16)y, z, w, h, c.left, c.top, c.right, c.bottom);
}

void Draw(VoskpicManager *m, u32 slot) {
  Voskpic *p = &m->pictures[slot];
  // The callback comes before anything reads the position, so a move it makes shows in this same
  // draw.
  if (p->callback) p->callback(p, &p->x);
  QVS_G3dGeFlushBuffer();
  if (!m->keepMatrix) G3_Identity();
  // Must come before the frame and x offset are read. DrawAll skips hidden pictures, so their
  // animation stands still meanwhile.
  Voskpic_AdvanceAnim(p);
  G3_TexPlttBase(m->plttBase + 32 * slot, TEXFMT_PLTT16);
  // Multiplying by 0x1000 turns whole pixels into fixed point with 12 fraction bits.
  const FX_fx32 cx = (p->x + p->pivotX) * 0x1000, cy = (p->y + p->pivotY) * 0x1000, cz = p->z * 0x1000;
  // Moving to the pivot, rotating and moving back makes the picture turn about its pivot instead
  // of the origin.
  G3_Translate(cx, cy, cz);
  G3_RotX(FX_SinIdx(p->rotX), FX_CosIdx(p->rotX));
  G3_RotY(FX_SinIdx(p->rotY), FX_CosIdx(p->rotY));
  G3_RotZ(FX_SinIdx(p->rotZ), FX_CosIdx(p->rotZ));
  G3_Translate(-cx, -cy, -cz);
  G3_MaterialColorDiffAmb(Rgb(p, 0), Rgb(p, 3), TRUE);
  G3_MaterialColorSpecEmi((GXRgb)(16 | 16 << 5 | 16 << 10), 0, FALSE);
  // The polygon id lies in bits 1 to 6 of the flags, where VoskpicManager_CreateVoskpicAt put it.
  G3_PolygonAttr(0, 0, CULL_NONE, (p->flags >> 1) & 0x3F, (u32)Field(p->render, R_ALPHA), 0);
  const TexCoords &c = sVoskpicFrameCoords[slot * 2 + (p->frame & 1)];
  const int z = p->z + p->zOffset;
  // A partial picture is drawn unscaled and returns before the shadow. The rectangle counts from
  // the picture's top left corner: with x at 100 and rectX at 10 the quad starts at 100 - 40 + 10
  // = 70.
  if (Field(p->render, R_PARTIAL)) {
    const TexCoords part = {c.left + p->rectX, c.top + p->rectY, c.left + p->rectX + p->rectW, c.top + p->rectY + p->rectH};
    Quad(p->x - 40 + p->rectX + p->xOffset, p->y - 40 + p->rectY + p->yOffset - p->lift, z, p->rectW, p->rectH, part);
    return;
  }
  // A scale of 128 gives 40 pixels; taking half the result off the position below keeps the
  // picture centred.
  const int w = (p->scaleX * 80) >> 8, h = (p->scaleY * 80) >> 8;
  Quad(p->x - w / 2 + p->xOffset, p->y - h / 2 + p->yOffset - p->lift, z, w, h, c);
  const u32 shape = (u32)Field(p->shadowFlags, S_SHAPE);
  // Bit 0 of the draw mask turns the shadows off for the whole manager.
  if (!ShadowPalette(p) || !shape || (m->drawMask & 1)) return;
  // Loading the identity again drops the picture's rotation, so the shadow stays flat.
  if (!m->keepMatrix) G3_Identity();
  // Number 1 lands on palette 4, byte 128, which is colour 64 where RebuildPalettes put it.
  G3_TexPlttBase(m->plttBase + 32 * (ShadowPalette(p) + 3), TEXFMT_PLTT16);
  int sw = 64, sh = 16;
  if (Field(p->shadowFlags, S_SCALES)) sw = (p->scaleX * 64) >> 8, sh = (p->scaleY * 16) >> 8;
  // The followed position is stored, so the shadow stays at its last place once following is
  // turned off. The lift is left out, so a raised picture leaves its shadow below.
  if (Field(p->shadowFlags, S_FOLLOW_X)) p->shadowX = (s16)(p->x + p->xOffset + p->shadowXOffset);
  if (Field(p->shadowFlags, S_FOLLOW_Y)) p->shadowY = (s16)(p->y + p->yOffset + p->shadowYOffset);
  Quad(p->shadowX - sw / 2, p->shadowY - sh / 2, -1000, sw, sh, sVoskpicShadowCoords[shape]);
}

} // namespace

VoskpicManager *VoskpicManager_Create(u32 heapId) {
  auto *m = (VoskpicManager *)Heap_Alloc(heapId, sizeof(VoskpicManager));
  if (!m) return nullptr;
  std::memset(m, 0, sizeof(*m));
  m->heapId = heapId;
  m->charSize = TEX_SIZE;
  // 128 bytes cover the four slot palettes. Shadow palettes begin at byte 128 and upload only
  // after VoskpicManager_SetPlttBaseAddrAndSize has raised the size.
  m->plttSize = 128;
  m->charBuffer = (u8 *)Heap_Alloc(heapId, TEX_SIZE);
  m->plttWork = (u16 *)Heap_Alloc(heapId, PLTT_BYTES);
  m->plttOrig = (u16 *)Heap_Alloc(heapId, PLTT_BYTES);
  std::memset(m->plttWork, 0, PLTT_BYTES);
  std::memset(m->plttOrig, 0, PLTT_BYTES);
  for (u32 i = 0; i < VOSKPIC_SLOTS; i++) m->pictures[i].manager = m;
  QVS_G2dSetupSoftwareSpriteCamera();
  // 32 by 32 characters of 8 pixels make 256 by 256 pixels, which at 4 bits each is 0x8000 bytes,
  // 128 to a row.
  m->charData = {32, 32, TEXFMT_PLTT16, 0, 0, TEX_SIZE, m->charBuffer};
  m->plttData = {TEXFMT_PLTT16, 0, PLTT_BYTES, m->plttWork};
  m->plttData.szByte = m->plttSize;
  std::memset(m->charBuffer, 0, TEX_SIZE);
  void *file = AllocAtEndAndReadWholeVarcMemberByIdPair(SHADOW_ARCHIVE, SHADOW_IMAGE, heapId);
  G2dCharacterData *chars = nullptr;
  if (file && QjxGfxLoader_UnpackedChars(file, &chars) && chars->szByte >= IMAGE_BYTES) {
    m->charData.pixelFmt = chars->pixelFmt;
    m->charData.mappingType = chars->mappingType;
    m->charData.characterFmt = chars->characterFmt;
    u8 *image = (u8 *)chars->pRawData;
    UnscanVoskpic(image, SHADOW_ARCHIVE);
    // The forward unscrambling XORs the first word with itself, so image[0] is 0 here and the
    // texture is cleared to colour 0.
    std::memset(m->charBuffer, image[0], TEX_SIZE);
    // Copies the left 80 pixels of the shadow image to row 160, byte 80, a corner that the four
    // slot regions laid out by Dest leave free.
    for (u32 row = 0; row < 80; row++) std::memcpy(m->charBuffer + 128 * (160 + row) + 80, image + 80 * row, 40);
  }
  if (file) Heap_Free(file);
  m->charUpload = m->plttUpload = 1;
  return m;
}

// The buffers go first because their pointers live in the manager. The pictures are part of it
// too, so pointers to them end here.
void VoskpicManager_Delete(VoskpicManager *m) {
  Heap_Free(m->plttWork);
  Heap_Free(m->plttOrig);
  Heap_Free(m->charBuffer);
  Heap_Free(m);
}

void VoskpicManager_DrawAll(VoskpicManager *m) {
  VoskpicManager_RebuildImages(m);
  RebuildPalettes(m);
  QVS_G3dGeFlushBuffer();
  G3_PushMtx();
  G3_TexImageParam(m->imageProxy.attr.fmt, 0, m->imageProxy.attr.sizeS, m->imageProxy.attr.sizeT,
                   0, 0, m->imageProxy.attr.plttUse, m->charBase);
  for (u32 slot = 0; slot < VOSKPIC_SLOTS; slot++) {
    const Voskpic *p = &m->pictures[slot];
    // The two hidden bits are independent, and either one is enough to skip the picture.
    if ((p->flags & F_ACTIVE) && !Field(p->render, R_HIDDEN) && !Field(p->render, R_HIDDEN2)) Draw(m, slot);
  }
  G3_PopMtx(1);
}

void VoskpicManager_HandleLoadImgAndOrPltt(VoskpicManager *m) {
  if (m->charUpload) {
    m->charUpload = 0;
    QVS_G2dInitImageProxy(&m->imageProxy);
    // The size is taken at upload time, so a change made through the setter counts from the next
    // upload; the setter itself doesn't ask for one.
    m->charData.szByte = m->charSize;
    QVS_G2dLoadImage2DMapping(&m->charData, m->charBase, G2D_VRAM_TYPE_3DMAIN, &m->imageProxy);
  }
  if (m->plttUpload) {
    m->plttUpload = 0;
    QVS_G2dInitImagePaletteProxy(&m->paletteProxy);
    m->plttData.szByte = m->plttSize;
    QVS_G2dLoadPalette(&m->plttData, m->plttBase, G2D_VRAM_TYPE_3DMAIN, &m->paletteProxy);
  }
}

void VoskpicManager_SetCharBaseAddrAndSize(VoskpicManager *m, u32 addr, u32 size) {
  m->charBase = addr;
  // The clamp keeps an upload from reading past the end of the buffer.
  m->charSize = size < TEX_SIZE ? size : TEX_SIZE;
}
void VoskpicManager_SetPlttBaseAddrAndSize(VoskpicManager *m, u32 addr, u32 size) {
  m->plttBase = addr;
  m->plttSize = size < PLTT_BYTES ? size : PLTT_BYTES;
}
// A nonzero flag makes Draw keep the current matrix; zero makes it load the identity.
void VoskpicManager_SetNeedG3IdentityFlag(VoskpicManager *m, u8 flag) { m->keepMatrix = flag; }
void VoskpicManager_SetG3UpdateFlagsMask(VoskpicManager *m, u32 bits) { m->drawMask |= bits; }
void VoskpicManager_ResetG3UpdateFlagsMask(VoskpicManager *m, u32 bits) { m->drawMask &= ~bits; }

// With every slot taken there is no picture to give.
Voskpic *VoskpicManager_CreateVoskpic(VoskpicManager *m, const VoskpicTemplate *t, int x, int y, int z, int polygonId,
                                      const u8 *animScript, VoskpicCallback callback) {
  for (u32 slot = 0; slot < VOSKPIC_SLOTS; slot++)
    if (!(m->pictures[slot].flags & F_ACTIVE))
      return VoskpicManager_CreateVoskpicAt(m, t, x, y, z, polygonId, (int)slot, animScript, callback);
  QJX_AssertFail();
  return nullptr;
}

Voskpic *VoskpicManager_CreateVoskpicAt(VoskpicManager *m, const VoskpicTemplate *t, int x, int y, int z, int polygonId,
                                        int slot, const u8 *animScript, VoskpicCallback callback) {
  if (slot < 0 || slot >= (int)VOSKPIC_SLOTS) return nullptr;
  Voskpic *p = &m->pictures[slot];
  if (p->flags & F_ACTIVE) QJX_AssertFail();
  // The clearing also wipes the manager pointer, which is why it is set again straight after.
  std::memset(p, 0, sizeof(*p));
  p->manager = m;
  // Both rebuild marks are set so the first DrawAll loads the picture. The polygon id is cut to
  // six bits, so 64 becomes 0.
  p->flags = F_ACTIVE | F_IMAGE | F_PLTT | ((u32)(polygonId & 0x3F) << 1);
  p->tmpl = p->savedTemplate = *t;
  p->x = (s16)x, p->y = (s16)y, p->z = z;
  SetDefaults(p);
  p->callback = callback;
  if (animScript) std::memcpy(p->animScript, animScript, sizeof(p->animScript));
  return p;
}

void VoskpicManager_DeleteAllPics(VoskpicManager *m) {
  for (Voskpic &p : m->pictures) p.flags &= ~F_ACTIVE;
}

// Clearing the flag frees the slot for a new picture; its pixels stay in the texture until the
// slot is rebuilt.
void Voskpic_Delete(Voskpic *p) { p->flags &= ~F_ACTIVE; }

BOOL Voskpic_IsActive(const Voskpic *p) {
  if (!p) {
    QJX_AssertFail();
    return FALSE;
  }
  return (BOOL)(p->flags & F_ACTIVE);
}

// An unknown id changes nothing and raises no assertion, unlike in Voskpic_GetAttr.
void Voskpic_SetAttr(Voskpic *p, int id, int value) { Write(p, id, AttrOf(id), value); }

int Voskpic_GetAttr(const Voskpic *p, int id) {
  const Attr a = AttrOf(id);
  if (a.kind == Attr::NONE) {
    QJX_AssertFail();
    return 0;
  }
  return Read(p, id, a);
}

void Voskpic_AddAttr(Voskpic *p, int id, int value) {
  const Attr a = AttrOf(id);
  if (a.kind != Attr::NONE) Write(p, id, a, Read(p, id, a) + value);
}

// No rebuild is marked, as the rectangle only changes the coordinates Draw uses. Writing 0 to
// attribute 14 shows the whole picture again.
void Voskpic_SetVisible(Voskpic *p, u8 x, u8 y, u8 w, u8 h) {
  PutField(&p->render, R_PARTIAL, 1);
  p->rectX = x, p->rectY = y, p->rectW = w, p->rectH = h;
}

// With the wait at 0 the first blend happens in the next DrawAll.
void Voskpic_StartPaletteFade(Voskpic *p, u8 from, u8 to, u8 delay, u32 colour) {
  PutField(&p->render, R_FADE, 1);
  p->fadeCur = from, p->fadeEnd = to, p->fadeWait = 0, p->fadeDelay = delay, p->fadeColour = colour;
}

void Voskpic_StartPaletteFadeAll(VoskpicManager *m, u8 from, u8 to, u8 delay, u32 colour) {
  for (Voskpic &p : m->pictures)
    if (p.flags & F_ACTIVE) Voskpic_StartPaletteFade(&p, from, to, delay, colour);
}

// Changes nothing: it tells whether the fade is still running.
BOOL Voskpic_ResumePaletteFade(const Voskpic *p) { return (BOOL)Field(p->render, R_FADE); }

// Keeps the point 40 - footHeight below the centre in place while the height is scaled. With
// footHeight 10 and scale 128, d is 30, scales to 15, and the picture moves down by 15.
void sub_0200914C(Voskpic *p, int footHeight) {
  const int d = 40 - footHeight;
  p->yOffset = (s16)(d - ((d * p->scaleY) >> 8));
}

// Takes effect in the next DrawAll, so a caller can edit the template from Voskpic_GetTemplate and
// then call this.
void Voskpic_ScheduleReloadFromVarc(Voskpic *p) { p->flags |= F_IMAGE | F_PLTT; }
VoskpicTemplate *Voskpic_GetTemplate(Voskpic *p) { return &p->tmpl; }

namespace {
void CopyShadow(Voskpic *p, bool save) {
  // Saving and restoring walk the same list, so the order is the layout of savedShadow: 11 bytes,
  // with the fields after the one-byte lift at odd offsets, hence memcpy. The sizes must match the
  // field types.
  void *f[] = {&p->shadowFlags, &p->lift, &p->shadowX, &p->shadowY, &p->shadowXOffset, &p->shadowYOffset};
  const u32 size[] = {2, 1, 2, 2, 2, 2};
  u32 at = 0;
  for (u32 i = 0; i < 6; i++) {
    if (save) std::memcpy(p->savedShadow + at, f[i], size[i]);
    else std::memcpy(f[i], p->savedShadow + at, size[i]);
    at += size[i];
  }
}
} // namespace

// There is one level of saving, so a second push replaces the first.
void Voskpic_Push(Voskpic *p) {
  p->savedTemplate = p->tmpl;
  CopyShadow(p, true);
}

// Without an earlier push this brings back the creation template and zeroes the shadow fields.
// Position and scale aren't part of the saved state.
void Voskpic_Pop(Voskpic *p) {
  p->tmpl = p->savedTemplate;
  CopyShadow(p, false);
  p->flags |= F_IMAGE | F_PLTT;
}

} // namespace QZ_NS
