/*
 * Turns offsets inside a loaded 3D resource file into pointers, checking that the target lies in
 * the file before a lookup by index or name hands it out. A lookup goes from the file's block
 * table to a block, then through that block's name dictionary to a record. A failed check refuses
 * the file through qvsres, sets a per-thread flag and yields null, or -1 from a name search; a
 * plain miss yields the same value without refusing anything. The results point into the file's
 * own memory, so they last only as long as that memory stays in place and must not be freed.
 */
#include "g3d/g3d_res.h"

#include <cstdint>
#include <cstring>

#include "fnd/fnd_reslen.h"

namespace g3di {

namespace {
// Sticky: In and InFile set it, and nothing but ClearRefusedNow resets it, so a caller must clear
// it before the work whose outcome it wants to learn.
thread_local bool tRefused;
// The mask works only for a power of two. With align 4, an address ending in 6 gives 6 & 3 = 2 and
// fails; align 1 accepts every address.
bool Aligned(const void *p, size_t align) { return ((uintptr_t)p & (align - 1)) == 0; }
}  // namespace

bool In(const void *base, const void *p, u64 n, const char *what, size_t align) {
  const qvsres::Extent e = qvsres::Holding(base);
  if (e.Holds(p, n) && Aligned(p, align)) return true;
  // Both failures end here. A misaligned pointer is reported as such even when it also lies
  // outside the file, so what is used only for a range failure.
  qvsres::Refuse(e, "3D", Aligned(p, align) ? what : "a structure lies at an offset its kind can't start at");
  tRefused = true;
  return false;
}

bool RefusedNow() { return tRefused; }
void ClearRefusedNow() { tRefused = false; }
bool FileRefused(const void *p) { return qvsres::Refused(p); }

// Unlike In, which finds the file from an address within it, this one starts from the file's
// header, so Block can use it before anything else in the file has been checked.
bool InFile(const G3dRes *res, const void *p, u64 n, const char *what, size_t align) {
  // The header's u32 at 8 is the file's size.
  const qvsres::Extent f = qvsres::AtFile(res, 8);
  if (f.Holds(p, n) && Aligned(p, align)) return true;
  qvsres::Refuse(f, "3D", Aligned(p, align) ? what : "a structure lies at an offset its kind can't start at");
  tRefused = true;
  return false;
}

}  // namespace g3di

using g3di::In;

namespace {

inline const u8 *B(const void *p) { return (const u8 *)p; }
inline u8 *Mut(const void *p) { return (u8 *)p; }

// Copies the bytes out, so the offset needs no alignment. It checks no bounds: callers test the
// range with In, InFile or DictOk first.
template <class T> inline T Rd(const void *p, size_t at) {
  T v;
  std::memcpy(&v, B(p) + at, sizeof v);
  return v;
}

// A node outside the file reads as an empty one, which ends a search.
inline G3dDictTreeNode Node(const G3dNameDict *dict, u32 i) {
  if (!In(dict, B(dict) + 8 + 4 * (size_t)i, 4, "a dictionary's search tree runs past its end")) return {};
  return Rd<G3dDictTreeNode>(dict, 8 + 4 * (size_t)i);
}

// The dictionary's header and its entry block's header lie in the file.
inline bool DictOk(const G3dNameDict *dict) {
  // The order matters: ofsEntry may be read only after the 8-byte header is known to lie in the
  // file. The 4 bytes checked next are the two u16 values EntryAt and NameAt read.
  return In(dict, dict, 8, "a dictionary lies past its end", alignof(G3dNameDict)) &&
         In(dict, B(dict) + dict->ofsEntry, 4, "a dictionary's entries lie past its end");
}

// The entry block: u16 entry size, u16 offset of the names, then entries.
// Each is null when it lies outside the file (the dictionary is DictOk).
inline const u8 *EntryBlock(const G3dNameDict *dict) { return B(dict) + dict->ofsEntry; }
inline const u8 *EntryAt(const G3dNameDict *dict, u32 i) {
  const u8 *e = EntryBlock(dict);
  const u16 stride = Rd<u16>(e, 0);
  const u8 *at = e + 4 + (size_t)i * stride;
  // At least 4 bytes are required even for a smaller stride, because AtOffset reads a u32 from the
  // entry.
  return In(dict, at, stride < 4 ? 4 : stride, "a dictionary entry lies past its end") ? at : nullptr;
}
inline const u8 *NameAt(const G3dNameDict *dict, u32 i) {
  const u8 *e = EntryBlock(dict);
  // The name array's offset counts from the entry block, not from the dictionary. With an offset
  // of 44, name 2 starts at 44 + 32 = 76 bytes into the block.
  const u8 *at = e + Rd<u16>(e, 2) + 16 * (size_t)i;
  return In(dict, at, 16, "a dictionary name lies past its end") ? at : nullptr;
}

inline bool SameName(const u8 *stored, const G3dResName *name) {
  for (int w = 0; w < 4; w++)
    if (Rd<u32>(stored, 4 * w) != name->val[w]) return false;
  return true;
}

// The entry index of the name, or -1.
int Find(const G3dNameDict *dict, const G3dResName *name) {
  // Dictionaries of fewer than 16 entries are scanned in order and the first match wins; larger
  // ones go through the search tree. A null argument counts as not found.
  if (!dict || !name || !DictOk(dict)) return -1;
  const u32 count = dict->numEntry;
  if (count < 16) {
    for (u32 i = 0; i < count; i++) {
      const u8 *stored = NameAt(dict, i);
      if (!stored) return -1;
      if (SameName(stored, name)) return (int)i;
    }
    return -1;
  }
  G3dDictTreeNode prev = Node(dict, 0);
  // The search starts at the root's left child. An index of 0 there would lead back to the root,
  // so it means an empty tree.
  if (prev.idxLeft == 0) return -1;
  G3dDictTreeNode cur = Node(dict, prev.idxLeft);
  // Bit numbers fall on the way down, so a link to a node whose refBit is not lower ends the
  // descent. This also bounds the loop on damaged data, since a u8 can't fall for ever.
  while (prev.refBit > cur.refBit) {
    // A name has 128 bits: a damaged tree naming a bit past them finds nothing.
    if (cur.refBit >= 128) return -1;
    // The upper part of refBit picks the word and the low five bits the bit in it: refBit 37 reads
    // bit 5 of val[1].
    const u32 bit = (name->val[cur.refBit >> 5] >> (cur.refBit & 31)) & 1;
    prev = cur;
    cur = Node(dict, bit ? cur.idxRight : cur.idxLeft);
  }
  // The descent tests only some of the name's bits, so the entry reached is just a candidate. Its
  // index must be in range and the whole name must match.
  if (cur.idxEntry >= count) return -1;
  const u8 *stored = NameAt(dict, cur.idxEntry);
  if (!stored || !SameName(stored, name)) return -1;
  return cur.idxEntry;
}

// The record at the u32 offset held by entry idx, taken from base, when its
// first need bytes lie in the file.
inline void *AtOffset(const void *base, const G3dNameDict *dict, u32 idx, u32 need, size_t align,
                      const char *what) {
  // The dictionary lookup has already checked the index and at least 4 bytes of the entry, so the
  // u32 can be read. The offset counts from base, which need not be the dictionary itself.
  const void *e = QVS_G3dGetResDataByIdx(dict, idx);
  if (!e) return nullptr;
  u8 *at = Mut(base) + Rd<u32>(e, 0);
  return In(base, at, need, what, align) ? at : nullptr;
}

// Block i, when its table entry and its first need bytes lie in the file.
u8 *Block(const G3dRes *res, u32 i, u32 need, size_t align) {
  using g3di::InFile;
  // The header must be checked first, as ofsBlockTable is read from it. Table entries are u32
  // offsets from the start of the file: with a table at 16, block 1's offset is read at byte 20.
  if (!InFile(res, res, sizeof(G3dRes), "shorter than a 3D file's header", alignof(G3dRes))) return nullptr;
  const size_t at = res->ofsBlockTable + 4 * (size_t)i;
  if (!InFile(res, B(res) + at, 4, "its block table runs past its end")) return nullptr;
  u8 *b = Mut(res) + Rd<u32>(res, at);
  return InFile(res, b, need, "a block lies past its end", align) ? b : nullptr;
}

// A model's header and its node dictionary's header.
constexpr u32 kModelBytes = offsetof(G3dModel, nodeInfo) + 8;

}  // namespace

extern "C" {

G3dModelSet *QVS_G3dGetMdlSet(const G3dRes *res) {
  // The 8 bytes added to the dictionary's offset cover its header, so the set's dictionary can be
  // handed straight to the lookups.
  return (G3dModelSet *)Block(res, 0, offsetof(G3dModelSet, dict) + 8, alignof(G3dModelSet));
}

G3dTextureBlock *QVS_G3dGetTex(const G3dRes *res) {
  if (!g3di::InFile(res, res, sizeof(G3dRes), "shorter than a 3D file's header", alignof(G3dRes))) return nullptr;
  const u32 need = offsetof(G3dTextureBlock, dict) + 8;
  // A file with a single block has textures only if its signature says so. Otherwise null comes
  // back without refusing the file, as a model without textures is no error.
  if (res->numBlock != 1) return (G3dTextureBlock *)Block(res, 1, need, alignof(G3dTextureBlock));
  if (res->signature == G3D_SIG_BTX0) return (G3dTextureBlock *)Block(res, 0, need, alignof(G3dTextureBlock));
  return nullptr;
}

void *QVS_G3dGetAnmByIdx(const G3dRes *res, u32 idx) {
  if (!res) return nullptr;
  const G3dAnimSet *set = (const G3dAnimSet *)Block(res, 0, offsetof(G3dAnimSet, dict) + 8, alignof(G3dAnimSet));
  return set ? AtOffset(set, &set->dict, idx, sizeof(G3dAnimHeader), alignof(G3dAnimHeader),
                        "an animation lies past its end")
             : nullptr;
}

void *QVS_G3dGetResDataByIdx(const G3dNameDict *dict, u32 idx) {
  if (!dict || !DictOk(dict) || idx >= dict->numEntry) return nullptr;
  // EntryAt gives null for an entry outside the file, and that null passes through to the caller.
  return Mut(EntryAt(dict, idx));
}

const G3dResName *QVS_G3dGetResNameByIdx(const G3dNameDict *dict, u32 idx) {
  if (!dict || !DictOk(dict) || idx >= dict->numEntry) return nullptr;
  return (const G3dResName *)NameAt(dict, idx);
}

void *QVS_G3dGetResDataByName(const G3dNameDict *dict, const G3dResName *name) {
  const int i = Find(dict, name);
  return i < 0 ? nullptr : Mut(EntryAt(dict, (u32)i));  // Find saw the dictionary whole
}

int QVS_G3dGetResDictIdxByName(const G3dNameDict *dict, const G3dResName *name) { return Find(dict, name); }

void *QVS_G3dGetNodeDataByIdx(const G3dNameDict *nodeInfo, u32 idx) {
  // The dictionary is also the base of the offsets. The 4 bytes asked for cover the flag word and
  // the halfword after it, which RestParts reads before and after its own length check; alignment
  // 1 lets node data start at any byte.
  return AtOffset(nodeInfo, nodeInfo, idx, 4, 1, "a node lies past its end");
}

G3dMaterialData *QVS_G3dGetMatDataByIdx(const G3dMaterialBlock *mat, u32 idx) {
  return mat ? (G3dMaterialData *)AtOffset(mat, &mat->dict, idx, sizeof(G3dMaterialData),
                                           alignof(G3dMaterialData), "a material lies past its end")
             : nullptr;
}

G3dShapeData *QVS_G3dGetShpDataByIdx(const G3dShapeBlock *shp, u32 idx) {
  return shp ? (G3dShapeData *)AtOffset(shp, &shp->dict, idx, sizeof(G3dShapeData), alignof(G3dShapeData),
                                        "a shape lies past its end")
             : nullptr;
}

G3dModel *QVS_G3dGetMdlByIdx(const G3dModelSet *set, u32 idx) {
  return set ? (G3dModel *)AtOffset(set, &set->dict, idx, kModelBytes, alignof(G3dModel), "a model lies past its end")
             : nullptr;
}

void *QVS_G3dGetTexDataByIdx(const G3dTextureBlock *tex, u32 idx) {
  void *e = tex ? QVS_G3dGetResDataByIdx(&tex->dict, idx) : nullptr;
  // The dictionary lookup vouches for just the entry's stride, which may be as small as 4, so the
  // full 8-byte record is checked again.
  return e && In(tex, e, 8, "a texture entry lies past its end") ? e : nullptr;
}

G3dMaterialBlock *QVS_G3dGetMat(const G3dModel *mdl) {
  // Offset 0 means the model has no materials, which is no error, so this returns before a check
  // could refuse the file.
  if (!mdl || !mdl->ofsMat) return nullptr;
  u8 *b = Mut(mdl) + mdl->ofsMat;
  return In(mdl, b, offsetof(G3dMaterialBlock, dict) + 8, "its materials lie past its end", alignof(G3dMaterialBlock))
             ? (G3dMaterialBlock *)b
             : nullptr;
}

G3dShapeBlock *QVS_G3dGetShp(const G3dModel *mdl) {
  if (!mdl || !mdl->ofsShp) return nullptr;
  u8 *b = Mut(mdl) + mdl->ofsShp;
  // The 8 bytes are the header of the dictionary the shape block starts with.
  return In(mdl, b, 8, "its shapes lie past its end", alignof(G3dShapeBlock)) ? (G3dShapeBlock *)b : nullptr;
}

// Gives an address inside the model without a check of its own: QVS_G3dGetMdlByIdx asked for
// kModelBytes, which reaches to the end of this dictionary's header.
G3dNameDict *QVS_G3dGetNodeInfo(const G3dModel *mdl) { return mdl ? (G3dNameDict *)&mdl->nodeInfo : nullptr; }
G3dModelInfo *QVS_G3dGetMdlInfo(const G3dModel *mdl) { return mdl ? (G3dModelInfo *)&mdl->info : nullptr; }

// Needs a non-null block and simply adds the stored offset, so the range of the data behind it is
// for the caller to establish.
void *QVS_G3dGetTexData(const G3dTextureBlock *tex) { return Mut(tex) + tex->ofsTex; }
void *QVS_G3dGetPlttData(const G3dTextureBlock *tex) { return Mut(tex) + tex->ofsPlttData; }

void *QVS_G3dGetTexDataByName(const G3dTextureBlock *tex, const G3dResName *name) {
  void *e = tex ? QVS_G3dGetResDataByName(&tex->dict, name) : nullptr;
  return e && In(tex, e, 8, "a texture entry lies past its end") ? e : nullptr;
}

void *QVS_G3dGetPlttDataByIdx(const G3dTextureBlock *tex, u32 idx) {
  // The palette dictionary is a second one, apart from tex->dict, and is found by its own offset.
  // Its header is checked here, the entry in the lookup.
  if (!tex || !tex->ofsPlttDict) return nullptr;
  const u8 *d = B(tex) + tex->ofsPlttDict;
  if (!In(tex, d, 8, "its palette names lie past its end", alignof(G3dNameDict))) return nullptr;
  return QVS_G3dGetResDataByIdx((const G3dNameDict *)d, idx);
}

int QVS_G3dGetNodeIdxByName(const G3dNameDict *nodeInfo, const G3dResName *name) {
  return QVS_G3dGetResDictIdxByName(nodeInfo, name);
}

const G3dResName *QVS_G3dGetNodeNameByIdx(const G3dNameDict *nodeInfo, u32 idx) {
  return QVS_G3dGetResNameByIdx(nodeInfo, idx);
}

}  // extern "C"
