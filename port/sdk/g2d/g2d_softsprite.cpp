// Objects drawn by the 3D engine as textured quads: the texture is the
// object's characters in VRAM, the depth can grow from object to object.
#include "base/machine_mem.h"
#include "g2d/g2d_g3.h"
#include "g2d/g2d_render.h"

// Texture size codes of an object's width and height by shape x 4 + size.
QZ_MACHDATA u16 gxTexSizeSTbl[16] = {0, 1, 2, 3, 1, 2, 2, 3, 0, 0, 1, 2, 0, 0, 0, 0};
// Shape 1 with size 2 is index 6: codes 2 and 1, a texture of 32 by 16.
QZ_MACHDATA u16 gxTexSizeTTbl[16] = {0, 1, 2, 3, 0, 0, 1, 2, 1, 2, 2, 3, 0, 0, 0, 0};
// Texture format by colour mode: 16 or 256 colours.
QZ_MACHDATA u32 texFmtTbl_[2] = {3, 4};
// A character is 8 texels wide, so size code 2, 32 texels, holds 4 in a row.
QZ_MACHDATA u32 numCharsInRowTbl_[8] = {1, 2, 4, 8, 16, 32, 64, 128};

QZ_MACHBSS static BOOL bAutoZOffsetAdd_;
QZ_MACHBSS static FX_fx32 zOffset_;
QZ_MACHBSS static FX_fx32 zOffsetStep_;

namespace {

enum : u32 { kQuads = 1, kTexImageParam = 0x2A };

// The vertex order stays fixed; flips only exchange texture coordinates.
void Quad(FX_fx32 s0, FX_fx32 t0, FX_fx32 s1, FX_fx32 t1) {
  // The square is one unit wide, 4096 in fixed point, so the scale set by the caller is its size
  // in pixels.
  G3_Begin(kQuads);
  G3_TexCoord(s0, t1);
  G3_Vtx10(0, 4096, 0);
  G3_TexCoord(s1, t1);
  G3_Vtx10(4096, 4096, 0);
  G3_TexCoord(s1, t0);
  G3_Vtx10(4096, 0, 0);
  G3_TexCoord(s0, t0);
  G3_Vtx10(0, 0, 0);
  G3_End();
}

}  // namespace

extern "C" {

void QVS_G2dSetupSoftwareSpriteCamera(void) {
  G3_MtxMode(0);
  G3_Identity();
  // Makes one unit one pixel of a 256x192 screen, with y growing downward from 0 at the top.
  G3_OrthoW(0, 192 * 4096, 0, 256 * 4096, -1024 * 4096, 1024 * 4096, 4096, nullptr);
  G3_MtxMode(2);
  G3_Identity();
}

void QVS_G2dDrawSpriteFast(s16 x, s16 y, int z, int width, int height, int s0, int t0, int s1, int t1) {
  G3_PushMtx();
  // Translation comes before the scale; the other way round the position would be multiplied by
  // the size.
  G3_Translate(x << 12, y << 12, z << 12);
  G3_Scale(width << 12, height << 12, 1 << 12);
  Quad(s0 << 12, t0 << 12, s1 << 12, t1 << 12);
  G3_PopMtx(1);
}

// Leaves the current matrix translated and scaled, without a push of its own, so the caller must
// reload it before the next object.
void QVS_G2dDrawOneOam3DDirectWithPosFast(s16 x, s16 y, s16 z, const GXOamAttr *object,
                                          const G2dImageAttr *imageAttr, u32 textureBase, u32 paletteBase) {
  const u32 w = QVS_G2dGetOamSizeX(object), h = QVS_G2dGetOamSizeY(object);
  const u32 shapeSize = (u32)(object->attr0 >> 14) * 4 + (object->attr1 >> 14);
  const u32 charName = object->attr2 & 0x3FF;
  u32 addr, sizeS, sizeT, fmt = imageAttr->fmt;
  FX_fx32 s0 = 0, t0 = 0;
  // With a mapping type the object's characters form a texture of their own; without one the
  // object is a window into the whole image.
  if (imageAttr->mappingType != 0) {
    addr = textureBase + (charName << (((imageAttr->mappingType >> 20) & 7) + 5));
    sizeS = gxTexSizeSTbl[shapeSize];
    sizeT = gxTexSizeTTbl[shapeSize];
  } else {
    addr = textureBase;
    sizeS = imageAttr->sizeS;
    sizeT = imageAttr->sizeT;
    // In format 4 names count in steps of two. Name 70 gives n = 35; with sizeS 2 that is column
    // 3, row 8, so s starts at 24 and t at 64.
    u32 n = fmt == 4 ? charName >> 1 : charName;
    s0 = (FX_fx32)((n & (numCharsInRowTbl_[sizeS & 7] - 1)) * 8) << 12;
    t0 = (FX_fx32)((n >> sizeS) * 8) << 12;
  }
  *PORT_QvsG3Port(kTexImageParam, TRUE) = ((addr >> 3) & 0xFFFF) | ((sizeS & 7) << 20) | ((sizeT & 7) << 23) |
                                          ((fmt & 7) << 26) | ((imageAttr->plttUse & 1) << 29) | (1u << 30);
  FX_fx32 s1 = s0 + (FX_fx32)(w << 12), t1 = t0 + (FX_fx32)(h << 12);
  if (object->attr1 & 0x1000) {
    FX_fx32 s = s0;
    s0 = s1;
    s1 = s;
  }
  if (object->attr1 & 0x2000) {
    FX_fx32 t = t0;
    t0 = t1;
    t1 = t;
  }
  const u32 f = texFmtTbl_[(object->attr0 >> 13) & 1];
  const u32 p = object->attr2 >> 12;
  // The slot's stride follows the palette kind: slot 3 lies at 1536 when extended and at 96 for 16
  // colours; plain 256 colours ignore the slot.
  u32 pltt = paletteBase + (imageAttr->bExtendedPlt ? p * 512 : f == 4 ? 0 : p * 32);
  G3_TexPlttBase(pltt, f);
  FX_fx32 depth = (FX_fx32)z * 4096 + (bAutoZOffsetAdd_ ? zOffset_ : 0);
  // The quad is not doubled, so it moves half a size inward to the middle of the doubled field.
  if ((object->attr0 & 0x300) == 0x300)
    G3_Translate((FX_fx32)(x + (s32)w / 2) * 4096, (FX_fx32)(y + (s32)h / 2) * 4096, depth);
  else
    G3_Translate((FX_fx32)x * 4096, (FX_fx32)y * 4096, depth);
  G3_Scale((FX_fx32)(w * 4096), (FX_fx32)(h * 4096), 4096);
  Quad(s0, t0, s1, t1);
  // Stepped after drawing, so the first object after a reset gets no extra depth.
  if (bAutoZOffsetAdd_) zOffset_ += zOffsetStep_;
}

void QVSi_G2dSetOamSoftEmuAutoZOffsetFlag(BOOL on) { bAutoZOffsetAdd_ = on; }
void QVSi_G2dSetOamSoftEmuAutoZOffsetStep(FX_fx32 step) { zOffsetStep_ = step; }
FX_fx32 QVSi_G2dGetOamSoftEmuAutoZOffsetStep(void) { return zOffsetStep_; }
void QVSi_G2dResetOamSoftEmuAutoZOffset(void) { zOffset_ = 0; }

}  // extern "C"
