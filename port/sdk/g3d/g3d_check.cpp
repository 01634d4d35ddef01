// The structural check of a 3D file: its header, block table, dictionaries
// and the records they point at lie inside the file, at the alignment the
// readers need, before any of it is read in place.
#include "g3d/g3d_check.h"

#include <cstdint>
#include <cstring>

#include "g3d/g3d_res.h"

namespace {

enum : u32 {
  FILE_HEADER = 16,
  FILE_SIZE_AT = 8,
  BLOCK_HEADER = 8,
  DICT_HEADER = 8,
  MODEL_HEADER = 64,
  MATERIAL_BYTES = 44,
  SHAPE_BYTES = 16,
  TEX_BLOCK_HEADER = 60,
  ANIM_HEADER = 8,
};


u32 Rd32(const u8 *p, u64 at) {
  u32 v;
  std::memcpy(&v, p + at, 4);
  return v;
}
u16 Rd16(const u8 *p, u64 at) {
  u16 v;
  std::memcpy(&v, p + at, 2);
  return v;
}

struct FileView {
  const u8 *p;
  u64 size;
  bool Has(u64 at, u64 n) const { return at <= size && n <= size - at; }
  // The middleware reads its records in place, as the handheld did, which
  // could only read them at their natural alignment: a record elsewhere is
  // as damaged as one past the end.
  bool Aligned(u64 at, u64 align) const { return ((uintptr_t)p + at) % align == 0; }
  bool Holds(u64 at, u64 n, u64 align) const { return Has(at, n) && Aligned(at, align); }
};

// A name dictionary at `at` whose entries are at least entryMin bytes: its
// tree, entries and names lie inside the file, and every tree link names a
// node of the tree.
bool DictOk(const FileView &f, u64 at, u32 entryMin) {
  if (!f.Holds(at, DICT_HEADER, alignof(G3dNameDict))) return false;
  const u32 n = f.p[at + 1];
  if (!f.Has(at + DICT_HEADER, 4 * (u64)(n + 1))) return false;
  for (u32 i = 0; i <= n; i++) {
    const u8 *node = f.p + at + DICT_HEADER + 4 * i;
    if (node[1] > n || node[2] > n) return false;
  }
  const u64 entries = at + Rd16(f.p, at + 6);
  if (!f.Has(entries, 4)) return false;
  const u32 entrySize = Rd16(f.p, entries);
  if (n && entrySize < entryMin) return false;
  return f.Has(entries + 4, (u64)n * entrySize) && f.Has(entries + Rd16(f.p, entries + 2), 16 * (u64)n);
}

u32 DictCount(const FileView &f, u64 at) { return f.p[at + 1]; }

// The first word of entry i.
u32 DictWord(const FileView &f, u64 at, u32 i) {
  const u64 entries = at + Rd16(f.p, at + 6);
  return Rd32(f.p, entries + 4 + (u64)i * Rd16(f.p, entries));
}
u16 DictHalf(const FileView &f, u64 at, u32 i, u32 ofs) {
  const u64 entries = at + Rd16(f.p, at + 6);
  return Rd16(f.p, entries + 4 + (u64)i * Rd16(f.p, entries) + ofs);
}

// A dictionary whose entries are u32 offsets, from base, of records of at
// least recordMin bytes, each at the alignment its structure needs.
bool OffsetDictOk(const FileView &f, u64 at, u64 base, u32 recordMin, u64 align) {
  if (!DictOk(f, at, 4)) return false;
  for (u32 i = 0; i < DictCount(f, at); i++)
    if (!f.Holds(base + DictWord(f, at, i), recordMin, align)) return false;
  return true;
}

// A binding dictionary of a material block: each entry a u16 offset of a
// list of material numbers, with its count.
bool BindDictOk(const FileView &f, u64 block, u64 at, u32 materials) {
  if (!DictOk(f, at, 4)) return false;
  for (u32 i = 0; i < DictCount(f, at); i++) {
    const u64 list = block + DictHalf(f, at, i, 0);
    const u32 count = DictHalf(f, at, i, 2) & 0xFF;
    if (!f.Has(list, count)) return false;
    for (u32 k = 0; k < count; k++)
      if (f.p[list + k] >= materials) return false;
  }
  return true;
}

const char *ModelCheck(const FileView &f, u64 m) {
  if (!f.Holds(m, MODEL_HEADER + DICT_HEADER, alignof(G3dModel))) return "a model lies past the file's end";
  const u32 ofs[4] = {Rd32(f.p, m + 4), Rd32(f.p, m + 8), Rd32(f.p, m + 12), Rd32(f.p, m + 16)};
  if (!f.Has(m + ofs[0], 1)) return "a model's byte code lies past the file's end";
  if (!OffsetDictOk(f, m + MODEL_HEADER, m + MODEL_HEADER, 4, 1)) return "a model's node table is damaged";
  if (ofs[1]) {
    const u64 mb = m + ofs[1];
    if (!f.Holds(mb, 4, alignof(G3dMaterialBlock)) ||
        !OffsetDictOk(f, mb + 4, mb, MATERIAL_BYTES, alignof(G3dMaterialData)))
      return "a model's materials are damaged";
    const u32 count = DictCount(f, mb + 4);
    const u16 tex = Rd16(f.p, mb), pltt = Rd16(f.p, mb + 2);
    if ((tex && !BindDictOk(f, mb, mb + tex, count)) || (pltt && !BindDictOk(f, mb, mb + pltt, count)))
      return "a model's texture bindings are damaged";
  }
  if (ofs[2]) {
    const u64 sb = m + ofs[2];
    if (!f.Aligned(sb, alignof(G3dShapeBlock)) || !OffsetDictOk(f, sb, sb, SHAPE_BYTES, alignof(G3dShapeData)))
      return "a model's shapes are damaged";
    for (u32 i = 0; i < DictCount(f, sb); i++) {
      const u64 s = sb + DictWord(f, sb, i);
      if (!f.Has(s + Rd32(f.p, s + 8), Rd32(f.p, s + 12))) return "a shape's display list lies past the file's end";
    }
  }
  return nullptr;
}

const char *TextureCheck(const FileView &f, u64 t) {
  if (!f.Holds(t, TEX_BLOCK_HEADER + DICT_HEADER, alignof(G3dTextureBlock)))
    return "the texture block lies past the file's end";
  const u64 texSize = 8 * (u64)Rd16(f.p, t + 12), tex4Size = 8 * (u64)Rd16(f.p, t + 28);
  const u64 plttSize = 8 * (u64)Rd16(f.p, t + 48);
  if (!f.Has(t + Rd32(f.p, t + 20), texSize) || !f.Has(t + Rd32(f.p, t + 36), tex4Size) ||
      !f.Has(t + Rd32(f.p, t + 40), tex4Size / 2) || !f.Has(t + Rd32(f.p, t + 56), plttSize))
    return "texture or palette data lie past the file's end";
  if (!DictOk(f, t + TEX_BLOCK_HEADER, 8)) return "the texture names are damaged";
  const u16 plttDict = Rd16(f.p, t + 52);
  if (plttDict && !DictOk(f, t + plttDict, 4)) return "the palette names are damaged";
  return nullptr;
}

const char *FileCheck(const FileView &f) {
  if (!f.Has(0, FILE_HEADER)) return "shorter than a 3D file's header";
  if (!f.Aligned(0, alignof(G3dRes))) return "it doesn't start on a word";
  const u32 sig = Rd32(f.p, 0);
  if (Rd32(f.p, FILE_SIZE_AT) > f.size) return "its size word runs past the member's end";
  const u64 table = Rd16(f.p, 12);
  const u32 blocks = Rd16(f.p, 14);
  if (blocks == 0 || !f.Has(table, 4 * (u64)blocks)) return "its block table is damaged";
  // A block's header lies clear of the file's header and block table: an
  // upload writes into a texture block, which must not move the blocks.
  const u64 tableEnd = table + 4 * (u64)blocks;
  for (u32 i = 0; i < blocks; i++) {
    const u64 at = Rd32(f.p, table + 4 * i);
    if (!f.Has(at, BLOCK_HEADER)) return "a block lies past the file's end";
    if (at < FILE_HEADER || (at < tableEnd && at + TEX_BLOCK_HEADER > table)) return "a block lies in the file's header";
  }
  const u64 b0 = Rd32(f.p, table);
  if (sig == G3D_SIG_BMD0) {
    if (!f.Aligned(b0, alignof(G3dModelSet)) || !OffsetDictOk(f, b0 + 8, b0, MODEL_HEADER, alignof(G3dModel)))
      return "its model table is damaged";
    for (u32 i = 0; i < DictCount(f, b0 + 8); i++)
      if (const char *why = ModelCheck(f, b0 + DictWord(f, b0 + 8, i))) return why;
    return blocks > 1 ? TextureCheck(f, Rd32(f.p, table + 4)) : nullptr;
  }
  if (sig == G3D_SIG_BTX0) return TextureCheck(f, b0);
  if (sig == G3D_SIG_BCA0 || sig == G3D_SIG_BMA0 || sig == G3D_SIG_BTA0 || sig == G3D_SIG_BVA0 ||
      sig == G3D_SIG_BTP0) {
    if (!f.Aligned(b0, alignof(G3dAnimSet)) || !OffsetDictOk(f, b0 + 8, b0, ANIM_HEADER, alignof(G3dAnimHeader)))
      return "its animation table is damaged";
    return nullptr;
  }
  return nullptr;  // an unknown kind: kept, never interpreted
}

} // namespace

const char *QVS_G3dCheckFile(const void *file, u64 size) { return FileCheck(FileView{(const u8 *)file, size}); }
