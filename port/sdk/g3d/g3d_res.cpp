#include "g3d/g3d_res.h"

#include <cstring>

namespace {

inline const u8 *B(const void *p) { return (const u8 *)p; }
inline u8 *Mut(const void *p) { return (u8 *)p; }

template <class T> inline T Rd(const void *p, size_t at) {
  T v;
  std::memcpy(&v, B(p) + at, sizeof v);
  return v;
}

inline G3dDictTreeNode Node(const G3dNameDict *dict, u32 i) { return Rd<G3dDictTreeNode>(dict, 8 + 4 * (size_t)i); }

// The entry block: u16 entry size, u16 offset of the names, then entries.
inline const u8 *EntryBlock(const G3dNameDict *dict) { return B(dict) + dict->ofsEntry; }
inline const u8 *EntryAt(const G3dNameDict *dict, u32 i) {
  const u8 *e = EntryBlock(dict);
  return e + 4 + (size_t)i * Rd<u16>(e, 0);
}
inline const u8 *NameAt(const G3dNameDict *dict, u32 i) {
  const u8 *e = EntryBlock(dict);
  return e + Rd<u16>(e, 2) + 16 * (size_t)i;
}

inline bool SameName(const u8 *stored, const G3dResName *name) {
  for (int w = 0; w < 4; w++)
    if (Rd<u32>(stored, 4 * w) != name->val[w]) return false;
  return true;
}

// The entry index of the name, or -1.
int Find(const G3dNameDict *dict, const G3dResName *name) {
  if (!dict || !name) return -1;
  const u32 count = dict->numEntry;
  if (count < 16) {
    for (u32 i = 0; i < count; i++)
      if (SameName(NameAt(dict, i), name)) return (int)i;
    return -1;
  }
  G3dDictTreeNode prev = Node(dict, 0);
  if (prev.idxLeft == 0) return -1;
  G3dDictTreeNode cur = Node(dict, prev.idxLeft);
  while (prev.refBit > cur.refBit) {
    // A name has 128 bits: a damaged tree naming a bit past them finds nothing.
    if (cur.refBit >= 128) return -1;
    const u32 bit = (name->val[cur.refBit >> 5] >> (cur.refBit & 31)) & 1;
    prev = cur;
    cur = Node(dict, bit ? cur.idxRight : cur.idxLeft);
  }
  if (cur.idxEntry >= count || !SameName(NameAt(dict, cur.idxEntry), name)) return -1;
  return cur.idxEntry;
}

// The record at the u32 offset held by entry idx, taken from base.
inline void *AtOffset(const void *base, const G3dNameDict *dict, u32 idx) {
  const void *e = QVS_G3dGetResDataByIdx(dict, idx);
  return e ? Mut(base) + Rd<u32>(e, 0) : nullptr;
}

inline u32 Block(const G3dRes *res, u32 i) { return Rd<u32>(res, res->ofsBlockTable + 4 * (size_t)i); }

}  // namespace

extern "C" {

G3dModelSet *QVS_G3dGetMdlSet(const G3dRes *res) { return (G3dModelSet *)(Mut(res) + Block(res, 0)); }

G3dTextureBlock *QVS_G3dGetTex(const G3dRes *res) {
  if (res->numBlock != 1) return (G3dTextureBlock *)(Mut(res) + Block(res, 1));
  if (res->signature == G3D_SIG_BTX0) return (G3dTextureBlock *)(Mut(res) + Block(res, 0));
  return nullptr;
}

void *QVS_G3dGetAnmByIdx(const G3dRes *res, u32 idx) {
  if (!res) return nullptr;
  const G3dAnimSet *set = (const G3dAnimSet *)(B(res) + Block(res, 0));
  return AtOffset(set, &set->dict, idx);
}

void *QVS_G3dGetResDataByIdx(const G3dNameDict *dict, u32 idx) {
  if (!dict || idx >= dict->numEntry) return nullptr;
  return Mut(EntryAt(dict, idx));
}

const G3dResName *QVS_G3dGetResNameByIdx(const G3dNameDict *dict, u32 idx) {
  if (!dict || idx >= dict->numEntry) return nullptr;
  return (const G3dResName *)NameAt(dict, idx);
}

void *QVS_G3dGetResDataByName(const G3dNameDict *dict, const G3dResName *name) {
  const int i = Find(dict, name);
  return i < 0 ? nullptr : Mut(EntryAt(dict, (u32)i));
}

int QVS_G3dGetResDictIdxByName(const G3dNameDict *dict, const G3dResName *name) { return Find(dict, name); }

void *QVS_G3dGetNodeDataByIdx(const G3dNameDict *nodeInfo, u32 idx) { return AtOffset(nodeInfo, nodeInfo, idx); }

G3dMaterialData *QVS_G3dGetMatDataByIdx(const G3dMaterialBlock *mat, u32 idx) {
  return mat ? (G3dMaterialData *)AtOffset(mat, &mat->dict, idx) : nullptr;
}

G3dShapeData *QVS_G3dGetShpDataByIdx(const G3dShapeBlock *shp, u32 idx) {
  return shp ? (G3dShapeData *)AtOffset(shp, &shp->dict, idx) : nullptr;
}

G3dModel *QVS_G3dGetMdlByIdx(const G3dModelSet *set, u32 idx) {
  return set ? (G3dModel *)AtOffset(set, &set->dict, idx) : nullptr;
}

void *QVS_G3dGetTexDataByIdx(const G3dTextureBlock *tex, u32 idx) {
  return tex ? QVS_G3dGetResDataByIdx(&tex->dict, idx) : nullptr;
}

G3dMaterialBlock *QVS_G3dGetMat(const G3dModel *mdl) {
  return mdl && mdl->ofsMat ? (G3dMaterialBlock *)(Mut(mdl) + mdl->ofsMat) : nullptr;
}

G3dShapeBlock *QVS_G3dGetShp(const G3dModel *mdl) {
  return mdl && mdl->ofsShp ? (G3dShapeBlock *)(Mut(mdl) + mdl->ofsShp) : nullptr;
}

G3dNameDict *QVS_G3dGetNodeInfo(const G3dModel *mdl) { return mdl ? (G3dNameDict *)&mdl->nodeInfo : nullptr; }
G3dModelInfo *QVS_G3dGetMdlInfo(const G3dModel *mdl) { return mdl ? (G3dModelInfo *)&mdl->info : nullptr; }

void *QVS_G3dGetTexData(const G3dTextureBlock *tex) { return Mut(tex) + tex->ofsTex; }
void *QVS_G3dGetPlttData(const G3dTextureBlock *tex) { return Mut(tex) + tex->ofsPlttData; }

void *QVS_G3dGetTexDataByName(const G3dTextureBlock *tex, const G3dResName *name) {
  return tex ? QVS_G3dGetResDataByName(&tex->dict, name) : nullptr;
}

void *QVS_G3dGetPlttDataByIdx(const G3dTextureBlock *tex, u32 idx) {
  if (!tex || !tex->ofsPlttDict) return nullptr;
  return QVS_G3dGetResDataByIdx((const G3dNameDict *)(B(tex) + tex->ofsPlttDict), idx);
}

int QVS_G3dGetNodeIdxByName(const G3dNameDict *nodeInfo, const G3dResName *name) {
  return QVS_G3dGetResDictIdxByName(nodeInfo, name);
}

const G3dResName *QVS_G3dGetNodeNameByIdx(const G3dNameDict *nodeInfo, u32 idx) {
  return QVS_G3dGetResNameByIdx(nodeInfo, idx);
}

}  // extern "C"
