// The OAM manager's banks, instances and the copy to the simulated OAM.
#include "g2d/g2d_oam.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "mi/mi_dma.h"
#include "mi/mi_memory.h"
#include "os/os_init.h"

// Keeps a cached copy of object attribute memory per bank and lets instances reserve ranges of
// objects and affine groups in it. After the module is initialized, an instance is obtained,
// objects and matrices are entered at its current indices, and the result is copied to the
// simulated OAM. Resetting the instance rewinds those indices and moves its objects off the
// screen, so it belongs after the copy. Separate helpers turn a cell into objects, placing them by
// an offset or through a matrix.
QZ_MACHDATA u16 QVSi_objSizeWTbl[4][4] = {{8, 16, 32, 64}, {16, 32, 32, 64}, {8, 8, 16, 32}, {0, 0, 0, 0}};
QZ_MACHDATA u16 QVSi_objSizeHTbl[4][4] = {{8, 16, 32, 64}, {8, 8, 16, 32}, {16, 32, 32, 64}, {0, 0, 0, 0}};

namespace {

// A use table entry holds kFree or the GroupID of the instance that reserved it.
enum : u16 { kFree = 0xFFFF, kNumOam = 128, kNumAffine = 32 };

// Affine group g has no storage of its own: its four values lie in the affine words of objects 4g
// to 4g+3. Objects and groups can thus belong to different instances, and writing one must leave
// the other's words alone.
struct OamCache {
  u16 oamUseTbl[kNumOam];
  GXOamAttr oamBuffer[kNumOam];
  u16 affineUseTbl[kNumAffine];
};

}  // namespace

QZ_MACHBSS static OamCache oamCache_[G2D_OAMTYPE_MAX];
QZ_MACHBSS static u16 numRegisterdInstance_;

namespace {

// A full region such as 4 to 7 with current index 8 is still valid and has capacity 0. An empty
// one is stored as 1, 0, 1, which fails the first test.
bool Valid(const G2dOamManagedAttrRegion &r) { return r.fromIdx <= r.toIdx && r.currentIdx <= r.toIdx + 1; }
u16 Capacity(const G2dOamManagedAttrRegion &r) { return Valid(r) ? (u16)(r.toIdx - r.currentIdx + 1) : 0; }

bool Free(const u16 *tbl, u16 first, u16 count) {
  for (u32 i = first; i < (u32)first + count; i++)
    if (tbl[i] != kFree) return false;
  return true;
}

void Reserve(u16 *tbl, u16 first, u16 count, u16 group, G2dOamManagedAttrRegion *area) {
  if (count == 0) {
    *area = {1, 0, 1};
    return;
  }
  for (u32 i = first; i < (u32)first + count; i++) tbl[i] = group;
  *area = {first, (u16)(first + count - 1), first};
}

// The signed 9-bit x and 8-bit y of an object.
s32 ObjX(const GXOamAttr *o) { return (s32)((u32)o->attr1 << 23) >> 23; }
// Shifting the field's top bit into the sign and back extends it: a y of 0xF0 becomes -16.
s32 ObjY(const GXOamAttr *o) { return (s32)((u32)o->attr0 << 24) >> 24; }

// Moves the object's centre through the matrix and derives the corner from it, in 12-bit fixed
// point and 64-bit sums. A 16x16 object at -8, -8 scaled by 2 has its corner taken to -16; the
// half-size term adds 8, giving -8 again, so it stays centred. With the double-size box the corner
// moves out by another 8, to -16.
void SetAffine(GXOamAttr *o, const MTX_Mtx22 *m, const G2dFVec2 *p, u16 affineIndex, BOOL doubleAffine) {
  const s32 w = (s32)QVS_G2dGetOamSizeX(o) / 2, h = (s32)QVS_G2dGetOamSizeY(o) / 2;
  s64 x = (s64)ObjX(o) << 12, y = (s64)ObjY(o) << 12;
  // An object already in double-size mode stores the corner of its doubled box, so half its size
  // is added to get the corner of the object itself. This must be read before the effect is
  // replaced below.
  if (G2_GetOBJEffect(o) == GX_OAM_EFFECT_AFFINE_DOUBLE) {
    x += (s64)w << 12;
    y += (s64)h << 12;
  }
  const s64 m00 = m->m[0][0], m01 = m->m[0][1], m10 = m->m[1][0], m11 = m->m[1][1];
  s64 tx = ((m00 * x + 2048) + (m10 * y + 2048)) >> 12;
  s64 ty = ((m01 * x + 2048) + (m11 * y + 2048)) >> 12;
  G2_SetOBJEffect(o, doubleAffine ? GX_OAM_EFFECT_AFFINE_DOUBLE : GX_OAM_EFFECT_AFFINE, affineIndex);
  tx += w * (m00 - 4096) + h * m10;
  ty += w * m01 + h * (m11 - 4096);
  if (doubleAffine) {
    tx -= (s64)w * 4096;
    ty -= (s64)h * 4096;
  }
  tx += p->x;
  ty += p->y;
  G2_SetOBJPosition(o, (s32)(tx >> 12), (s32)(ty >> 12));
}

}  // namespace

extern "C" {

void QVS_G2dInitOamManagerModule(void) {
  for (OamCache &c : oamCache_) {
    u16 *words = (u16 *)c.oamBuffer;
    // Each entry is four 16-bit words. In the first, 192 is the y position just below the 192-line
    // screen, which hides unused objects.
    for (u32 i = 0; i < kNumOam * 4; i++) words[i] = 192;
    // All reservations are dropped, so instances obtained earlier no longer own their ranges.
    for (u16 &u : c.oamUseTbl) u = kFree;
    for (u16 &u : c.affineUseTbl) u = kFree;
  }
}

BOOL QVS_G2dGetNewOamManagerInstance(G2dOamManager *instance, u16 firstObject, u16 objectCount, u16 firstAffine,
                                     u16 affineCount, u32 bank) {
  if (bank >= G2D_OAMTYPE_MAX) return FALSE;
  if ((u32)firstObject + objectCount > kNumOam || (u32)firstAffine + affineCount > kNumAffine) return FALSE;
  OamCache &c = oamCache_[bank];
  // Both ranges are checked before either is reserved, so a refusal changes nothing.
  if (!Free(c.oamUseTbl, firstObject, objectCount) || !Free(c.affineUseTbl, firstAffine, affineCount)) return FALSE;
  instance->GroupID = numRegisterdInstance_++;
  Reserve(c.oamUseTbl, firstObject, objectCount, instance->GroupID, &instance->managedAttrArea);
  Reserve(c.affineUseTbl, firstAffine, affineCount, instance->GroupID, &instance->managedAffineArea);
  instance->type = bank;
  instance->bFastTransferEnable = FALSE;
  instance->spare = 0;
  return TRUE;
}

BOOL QVS_G2dGetNewOamManagerInstanceAsFastTransferMode(G2dOamManager *instance, u16 firstObject, u16 objectCount,
                                                       u32 bank) {
  if (bank >= G2D_OAMTYPE_MAX || (u32)firstObject + objectCount > kNumOam) return FALSE;
  OamCache &c = oamCache_[bank];
  if (!Free(c.oamUseTbl, firstObject, objectCount)) return FALSE;
  instance->GroupID = numRegisterdInstance_++;
  Reserve(c.oamUseTbl, firstObject, objectCount, instance->GroupID, &instance->managedAttrArea);
  // Whole entries are copied in this mode, affine words included, so the instance also takes the
  // groups lying in its objects: objects 8 to 23 bring groups 2 to 5.
  u16 firstAffine = firstObject / 4, affineCount = objectCount / 4;
  if (!Free(c.affineUseTbl, firstAffine, affineCount)) {
    // By now the instance's GroupID and object range are already written, so after FALSE it must
    // not be used.
    for (u32 i = firstObject; i < (u32)firstObject + objectCount; i++) c.oamUseTbl[i] = kFree;
    return FALSE;
  }
  Reserve(c.affineUseTbl, firstAffine, affineCount, instance->GroupID, &instance->managedAffineArea);
  instance->bFastTransferEnable = TRUE;
  instance->type = bank;
  return TRUE;
}

BOOL QVS_G2dEntryOamManagerOamWithAffineIdx(G2dOamManager *instance, const GXOamAttr *object, u16 affineIndex) {
  G2dOamManagedAttrRegion &r = instance->managedAttrArea;
  if (Capacity(r) == 0) return FALSE;
  GXOamAttr &slot = oamCache_[instance->type].oamBuffer[r.currentIdx];
  slot.attr0 = object->attr0;
  slot.attr1 = object->attr1;
  slot.attr2 = object->attr2;
  // Bits 9 to 13 of the second attribute hold a group number only for affine objects; in others,
  // bits 12 and 13 are the flips and must stay. Group 5 is stored as 0x0A00.
  if (affineIndex != G2D_OAM_AFFINE_IDX_NONE && (slot.attr0 & 0x100))
    slot.attr1 = (u16)((slot.attr1 & ~0x3E00) | ((affineIndex & 31) << 9));
  r.currentIdx++;
  return TRUE;
}

BOOL QVS_G2dEntryOamManagerOam(G2dOamManager *instance, const GXOamAttr *objects, u16 count) {
  // All objects are entered or none.
  if (Capacity(instance->managedAttrArea) < count) return FALSE;
  for (u16 i = 0; i < count; i++) QVS_G2dEntryOamManagerOamWithAffineIdx(instance, &objects[i], G2D_OAM_AFFINE_IDX_NONE);
  return TRUE;
}

u16 QVS_G2dEntryOamManagerAffine(G2dOamManager *instance, const MTX_Mtx22 *matrix) {
  G2dOamManagedAttrRegion &r = instance->managedAffineArea;
  if (Capacity(r) == 0) return G2D_OAM_AFFINE_IDX_NONE;
  // The group number counts from the start of the bank, not of the region, so it can be used
  // directly as an object's affine index.
  u16 g = r.currentIdx++;
  GXOamAttr *o = &oamCache_[instance->type].oamBuffer[g * 4];
  // Going from 12 to 8 fraction bits turns 1.0 from 4096 into 256.
  o[0].affine = (u16)(matrix->m[0][0] >> 4);
  o[1].affine = (u16)(matrix->m[0][1] >> 4);
  o[2].affine = (u16)(matrix->m[1][0] >> 4);
  o[3].affine = (u16)(matrix->m[1][1] >> 4);
  return g;
}

u16 QVS_G2dGetOamManagerOamCapacity(const G2dOamManager *instance) { return Capacity(instance->managedAttrArea); }
u16 QVS_G2dGetOamManagerAffineCapacity(const G2dOamManager *instance) { return Capacity(instance->managedAffineArea); }

void QVS_G2dApplyOamManagerToHW(G2dOamManager *instance) {
  OamCache &c = oamCache_[instance->type];
  const G2dOamManagedAttrRegion &r = instance->managedAttrArea;
  if (instance->bFastTransferEnable) {
    if (!Valid(r)) return;
    const GXOamAttr *src = &c.oamBuffer[r.fromIdx];
    u32 size = (u32)(r.toIdx - r.fromIdx + 1) * 8;
    // Cached writes must reach memory before a load that may use DMA reads it.
    DC_FlushRange(src, size);
    if (instance->type == G2D_OAMTYPE_MAIN) GX_LoadOAM(src, r.fromIdx * 8u, size);
    else if (instance->type == G2D_OAMTYPE_SUB) GXS_LoadOAM(src, r.fromIdx * 8u, size);
    return;
  }
  // Bank 2 has no OAM of its own to copy to.
  u8 *oam = instance->type == G2D_OAMTYPE_MAIN ? s_HW_OAM : instance->type == G2D_OAMTYPE_SUB ? s_HW_DB_OAM : nullptr;
  if (!oam) return;
  // The whole reserved range is copied, so unused slots overwrite older objects in OAM. Only 6 of
  // the 8 bytes go over, because the last word can belong to another instance's affine group.
  for (u32 i = r.fromIdx; i <= r.toIdx && r.fromIdx <= r.toIdx; i++) MIi_CpuCopy16(&c.oamBuffer[i], oam + i * 8, 6);
  const G2dOamManagedAttrRegion &a = instance->managedAffineArea;
  if (!Valid(a)) return;
  // A group spans 32 bytes with its values at offset 6 of each 8, so value 1 of group 3 goes to
  // byte 110.
  for (u32 g = a.fromIdx; g <= a.toIdx; g++)
    for (u32 j = 0; j < 4; j++) MIi_CpuCopy16(&c.oamBuffer[g * 4 + j].affine, oam + g * 32 + j * 8 + 6, 2);
}

void QVS_G2dResetOamManagerBuffer(G2dOamManager *instance) {
  OamCache &c = oamCache_[instance->type];
  G2dOamManagedAttrRegion &r = instance->managedAttrArea;
  if (r.fromIdx <= r.toIdx) {
    if (instance->bFastTransferEnable) {
      GXOamAttr *dst = &c.oamBuffer[r.fromIdx];
      u32 size = (u32)(r.toIdx - r.fromIdx + 1) * 8;
      // The fill may write memory behind the cache, so stale lines are dropped first; the whole
      // range is rewritten anyway.
      DC_InvalidateRange(dst, size);
      if (GXi_DmaId == -1) MIi_CpuClear32(192, dst, size);
      else if (GXi_DmaId < 4) MIi_DmaFill32((u32)GXi_DmaId, dst, 192, size);
      else MI_NDmaFill((u32)GXi_DmaId - 4, dst, 192, size);
    } else {
      // Only the first attribute is touched here, which keeps affine words that other instances
      // may own.
      for (u32 i = r.fromIdx; i <= r.toIdx; i++) c.oamBuffer[i].attr0 = 192;
    }
  }
  r.currentIdx = r.fromIdx;
  instance->managedAffineArea.currentIdx = instance->managedAffineArea.fromIdx;
}

// Writes at most max objects and returns how many. The position is needed with or without a
// matrix, while the affine arguments count only with one.
u16 QVS_G2dMakeCellToOams(GXOamAttr *objects, u16 max, const G2dCellData *cell, const MTX_Mtx22 *matrix,
                          const G2dFVec2 *position, u16 affineIndex, BOOL doubleAffine) {
  u16 n = cell->numOAMAttrs < max ? cell->numOAMAttrs : max;
  for (u16 i = 0; i < n; i++) {
    GXOamAttr *o = &objects[i];
    QVS_G2dCopyCellAsOamAttr(cell, i, o);
    if (matrix) {
      SetAffine(o, matrix, position, affineIndex, doubleAffine);
    } else {
      // The shift rounds down, so an offset of -1.5 moves the object by -2 pixels.
      G2_SetOBJPosition(o, ObjX(o) + (position->x >> 12), ObjY(o) + (position->y >> 12));
    }
  }
  return n;
}

// The index is not checked against the cell's count, and the object's affine word is left as it
// was.
void QVS_G2dCopyCellAsOamAttr(const G2dCellData *cell, u16 index, GXOamAttr *object) {
  const u16 *a = &cell->pOamAttrArray[index * 3];
  object->attr0 = a[0];
  object->attr1 = a[1];
  object->attr2 = a[2];
}

// Attributes 0x4000 and 0x8000 give shape 1 and size 2, an object 32 wide and 16 high.
u32 QVS_G2dGetOamSizeX(const GXOamAttr *object) { return QVSi_objSizeWTbl[object->attr0 >> 14][object->attr1 >> 14]; }
u32 QVS_G2dGetOamSizeY(const GXOamAttr *object) { return QVSi_objSizeHTbl[object->attr0 >> 14][object->attr1 >> 14]; }

u32 G2_GetOBJEffect(const GXOamAttr *object) {
  u32 e = object->attr0 & 0x300;
  if (e == GX_OAM_EFFECT_AFFINE || e == GX_OAM_EFFECT_AFFINE_DOUBLE) return e;
  // The flip bits are reported at bits 28 and 29, where setting an effect expects them. Affine
  // objects return earlier, as those bits are then part of the group number.
  return e | (((u32)object->attr1 & 0x3000) << 16);
}

void G2_SetOBJEffect(GXOamAttr *object, u32 effect, s32 affineIndex) {
  object->attr0 = (u16)((object->attr0 & ~0x300u) | (effect & 0x300));
  object->attr1 = (u16)((object->attr1 & ~0x3E00u) | ((effect >> 16) & 0x3000));
  if (effect & GX_OAM_EFFECT_AFFINE) object->attr1 = (u16)((object->attr1 & ~0x3E00u) | (((u32)affineIndex & 31) << 9));
}

// Coordinates wrap to their fields: an x of -16 is stored as 0x1F0, and an x of 300 reads back as
// -212.
void G2_SetOBJPosition(GXOamAttr *object, s32 x, s32 y) {
  object->attr0 = (u16)((object->attr0 & ~0xFFu) | ((u32)y & 0xFF));
  object->attr1 = (u16)((object->attr1 & ~0x1FFu) | ((u32)x & 0x1FF));
}

}  // extern "C"
