// The middleware's 3D resource files, read in place: models ("BMD0"),
// textures ("BTX0") and animations ("BCA0", "BMA0", "BTA0", "BTP0",
// "BVA0"). Every table inside them is reached through a name dictionary.
// Offsets are little-endian and relative to the structure that holds them.
#pragma once
#include <cstddef>

#include "fx/fx.h"

constexpr u32 G3dSignature(char a, char b, char c, char d) {
  return (u32)(u8)a | (u32)(u8)b << 8 | (u32)(u8)c << 16 | (u32)(u8)d << 24;
}
enum : u32 {
  G3D_SIG_BMD0 = G3dSignature('B', 'M', 'D', '0'),
  G3D_SIG_BTX0 = G3dSignature('B', 'T', 'X', '0'),
  G3D_SIG_BCA0 = G3dSignature('B', 'C', 'A', '0'),
  G3D_SIG_BMA0 = G3dSignature('B', 'M', 'A', '0'),
  G3D_SIG_BTA0 = G3dSignature('B', 'T', 'A', '0'),
  G3D_SIG_BTP0 = G3dSignature('B', 'T', 'P', '0'),
  G3D_SIG_BVA0 = G3dSignature('B', 'V', 'A', '0'),
};

// A file's header; the block offset table lies at ofsBlockTable.
struct G3dRes {
  u32 signature;
  u8 reserved4[8];
  u16 ofsBlockTable;
  u16 numBlock;
};

// A 16-byte name, zero padded, compared as four words.
struct G3dResName {
  union {
    char name[16];
    u32 val[4];
  };
};

struct G3dDictTreeNode {
  u8 refBit;
  u8 idxLeft;
  u8 idxRight;
  u8 idxEntry;
};

// The dictionary header; tree nodes follow from byte 8 (node 0 the root).
struct G3dNameDict {
  u8 reserved0;
  u8 numEntry;
  u16 reserved2;
  u16 reserved4;
  u16 ofsEntry;  // from the dictionary: u16 entry size, u16 name array offset, entries
  G3dDictTreeNode node[1];
};

struct G3dModelInfo {
  u8 reserved0;
  u8 scalingRule;
  u8 texMtxMode;
  u8 numNode;
  u8 numMat;
  u8 reserved5[3];
  FX_fx32 posScale;
  FX_fx32 invPosScale;
  u8 reserved16[28];
};

struct G3dModel {
  u32 reserved0;
  u32 ofsSbc;
  u32 ofsMat;  // 0: none
  u32 ofsShp;  // 0: none
  u32 ofsEvpMtx;
  G3dModelInfo info;
  G3dNameDict nodeInfo;  // entries: u32 offsets of each node's data from here
};

struct G3dModelSet {
  u8 reserved0[8];
  G3dNameDict dict;  // entries: u32 offsets of each model from the set
};

struct G3dMaterialData {
  u16 itemTag;  // the material kind
  u16 reserved2;
  u32 diffAmb;
  u32 specEmi;
  u32 polyAttr;
  u32 polyAttrMask;
  u32 texImageParam;
  u32 reserved24;
  u16 texPlttBase;
  u16 flag;
  u16 origWidth;
  u16 origHeight;
  FX_fx32 magW;
  FX_fx32 magH;
};

// Each binding dictionary entry: u16 offset of a material index list, u8
// count, u8 flags (bit 0 bound).
struct G3dMaterialBlock {
  u16 ofsDictTexToMatList;
  u16 ofsDictPlttToMatList;
  G3dNameDict dict;  // entries: u32 offsets of each material from the block
};

struct G3dShapeData {
  u16 itemTag;
  u16 reserved2;
  u32 reserved4;
  u32 ofsDL;
  u32 sizeDL;
};

struct G3dShapeBlock {
  G3dNameDict dict;  // entries: u32 offsets of each shape from the block
};

struct G3dTextureBlock {
  u8 reserved0[8];
  u32 texKey;
  u16 texSize;
  u16 reserved14;
  u16 texFlag;
  u16 reserved18;
  u32 ofsTex;
  u32 tex4x4Key;
  u16 tex4x4Size;
  u16 reserved30;
  u16 tex4x4Flag;
  u16 reserved34;
  u32 ofsTex4x4;
  u32 ofsTex4x4Info;
  u32 plttKey;
  u16 plttSize;
  u16 plttFlag;
  u16 ofsPlttDict;  // 0: none
  u16 reserved54;
  u32 ofsPlttData;
  G3dNameDict dict;  // 8-byte entries: image parameter, width and height
};

struct G3dAnimSet {
  u8 reserved0[8];
  G3dNameDict dict;  // entries: u32 offsets of each animation from the set
};

struct G3dAnimHeader {
  u8 category0;  // 'J', 'M' or 'V'
  u8 reserved1;
  u16 category1;  // the format code
};

static_assert(offsetof(G3dRes, ofsBlockTable) == 12 && offsetof(G3dRes, numBlock) == 14);
static_assert(offsetof(G3dNameDict, ofsEntry) == 6 && offsetof(G3dNameDict, node) == 8);
static_assert(offsetof(G3dModel, info) == 20 && sizeof(G3dModelInfo) == 44 && offsetof(G3dModel, nodeInfo) == 64);
static_assert(offsetof(G3dModelInfo, posScale) == 8 && offsetof(G3dModelSet, dict) == 8);
static_assert(offsetof(G3dMaterialData, polyAttrMask) == 16 && offsetof(G3dMaterialData, flag) == 30 &&
              offsetof(G3dMaterialData, magH) == 40 && sizeof(G3dMaterialData) == 44);
static_assert(offsetof(G3dMaterialBlock, dict) == 4 && offsetof(G3dShapeData, sizeDL) == 12);
static_assert(offsetof(G3dTextureBlock, texFlag) == 16 && offsetof(G3dTextureBlock, tex4x4Flag) == 32 &&
              offsetof(G3dTextureBlock, plttKey) == 44 && offsetof(G3dTextureBlock, ofsPlttDict) == 52 &&
              offsetof(G3dTextureBlock, ofsPlttData) == 56 && offsetof(G3dTextureBlock, dict) == 60);
static_assert(offsetof(G3dAnimSet, dict) == 8 && sizeof(G3dAnimHeader) == 4);

namespace g3di {
// n bytes at p lie in the file that holds base (or base lies in no recorded
// file), and p is a multiple of align, as the structure read there needs.
// Else the file is refused: one line names it, it draws nothing from then
// on, and the draw under way stops.
bool In(const void *base, const void *p, u64 n, const char *what, size_t align = 1);
// A read refused on this thread since the last Clear.
bool RefusedNow();
void ClearRefusedNow();
// The file holding p was refused.
bool FileRefused(const void *p);
// n bytes at p lie in the file res: its recorded length, else its header's
// size word. Else the file is refused as by In.
bool InFile(const G3dRes *res, const void *p, u64 n, const char *what, size_t align = 1);
}  // namespace g3di

extern "C" {
G3dModelSet *QVS_G3dGetMdlSet(const G3dRes *res);
G3dTextureBlock *QVS_G3dGetTex(const G3dRes *res);
void *QVS_G3dGetAnmByIdx(const G3dRes *res, u32 idx);

// Indexes are unsigned: a negative one is a large value and finds none.
void *QVS_G3dGetResDataByIdx(const G3dNameDict *dict, u32 idx);
const G3dResName *QVS_G3dGetResNameByIdx(const G3dNameDict *dict, u32 idx);
void *QVS_G3dGetResDataByName(const G3dNameDict *dict, const G3dResName *name);
int QVS_G3dGetResDictIdxByName(const G3dNameDict *dict, const G3dResName *name);

void *QVS_G3dGetNodeDataByIdx(const G3dNameDict *nodeInfo, u32 idx);
G3dMaterialData *QVS_G3dGetMatDataByIdx(const G3dMaterialBlock *mat, u32 idx);
G3dShapeData *QVS_G3dGetShpDataByIdx(const G3dShapeBlock *shp, u32 idx);
G3dModel *QVS_G3dGetMdlByIdx(const G3dModelSet *set, u32 idx);
// The 8-byte dictionary record of the texture.
void *QVS_G3dGetTexDataByIdx(const G3dTextureBlock *tex, u32 idx);

G3dMaterialBlock *QVS_G3dGetMat(const G3dModel *mdl);
G3dShapeBlock *QVS_G3dGetShp(const G3dModel *mdl);
G3dNameDict *QVS_G3dGetNodeInfo(const G3dModel *mdl);
G3dModelInfo *QVS_G3dGetMdlInfo(const G3dModel *mdl);
void *QVS_G3dGetTexData(const G3dTextureBlock *tex);
void *QVS_G3dGetPlttData(const G3dTextureBlock *tex);

void *QVS_G3dGetTexDataByName(const G3dTextureBlock *tex, const G3dResName *name);
void *QVS_G3dGetPlttDataByIdx(const G3dTextureBlock *tex, u32 idx);
int QVS_G3dGetNodeIdxByName(const G3dNameDict *nodeInfo, const G3dResName *name);
const G3dResName *QVS_G3dGetNodeNameByIdx(const G3dNameDict *nodeInfo, u32 idx);
}
