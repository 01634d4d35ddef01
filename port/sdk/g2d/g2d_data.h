// The 2D resource files and their host records. The files hold 32-bit
// offsets; the unpacking calls build host copies of the records with real
// pointers, which point back into the loaded file for pixels, palettes,
// screens, OAM attributes and animation elements.
#pragma once
#include "base/qz_types.h"

// Block kinds, read from the most significant byte.
enum : u32 {
  G2D_BLK_CHAR = 0x43484152,  // "CHAR"
  G2D_BLK_PLTT = 0x504C5454,
  G2D_BLK_PCMP = 0x50434D50,
  G2D_BLK_SCRN = 0x5343524E,
  G2D_BLK_CEBK = 0x4345424B,
  G2D_BLK_ABNK = 0x41424E4B,
  G2D_BLK_MCBK = 0x4D43424B,
  G2D_BLK_FINF = 0x46494E46,
  G2D_FONT_SIGNATURE = 0x56465452,  // "VFTR"
  G2D_USEREX_ANIM_ATTR = 0x55414154,
};

struct G2dBinaryBlockHeader {
  u32 kind;
  u32 size;  // header included
};

struct G2dCharacterData {
  u16 H;  // in characters
  u16 W;
  u32 pixelFmt;
  u32 mappingType;
  u32 characterFmt;
  u32 szByte;
  void *pRawData;
};

struct G2dPaletteData {
  u32 fmt;
  u32 bExtendedPlt;
  u32 szByte;
  void *pRawData;
};

struct G2dPaletteCompressInfo {
  u16 numPalette;
  u16 pad16;
  u16 *pPlttIdxTbl;
};

struct G2dCellData {
  u16 numOAMAttrs;
  u16 cellAttr;  // bit 11 bounding rectangle, bits 0-5 radius / 4
  u16 *pOamAttrArray;  // attributes 0-2 per object
};

// The form of a bank whose attribute has bit 0 set.
struct G2dCellDataWithBR {
  G2dCellData cellData;
  s16 maxX, maxY, minX, minY;
};

struct G2dCellVramTransferData {
  u32 srcDataOffset;
  u32 szByte;
};

struct G2dVramTransferData {
  u32 szByteMax;
  G2dCellVramTransferData *pCellTransferDataArray;
};

struct G2dUserExCellAttr {
  u32 *pAttr;
};

struct G2dUserExCellAttrBank {
  u16 numCells;
  u16 numAttribute;
  G2dUserExCellAttr *pCellAttrArray;
};

struct G2dExtendedData {
  u32 blkTypeID;
  u32 blkSize;
  G2dUserExCellAttrBank attrBank;
};

struct G2dCellDataBank {
  u16 numCells;
  u16 cellBankAttr;  // bit 0: the cells carry a bounding rectangle
  G2dCellData *pCellDataArrayHead;
  u32 cellVramMappingType;
  G2dVramTransferData *pVramTransferData;
  void *pStringBank;
  G2dExtendedData *pExtendedData;
};

struct G2dAnimFrame {
  void *pContent;
  u16 frames;  // duration in video frames
  u16 pad16;
};

struct G2dAnimSequence {
  u16 numFrames;
  u16 loopStartFrameIdx;
  u32 animType;  // low 8 bits: element kind
  u32 animPlayMode;
  G2dAnimFrame *pAnmFrameArray;
};

struct G2dUserExAnimFrameAttr {
  u32 *pAttr;
};

struct G2dUserExAnimSequenceAttr {
  u16 numFrames;
  u16 pad16;
  u32 *pAttr;
  G2dUserExAnimFrameAttr *pAnmFrmAttrArray;
};

struct G2dUserExAnimAttrBank {
  u16 numSequences;
  u16 numAttribute;
  G2dUserExAnimSequenceAttr *pAnmSeqAttrArray;
};

struct G2dAnimExtendedData {
  u32 blkTypeID;
  u32 blkSize;
  G2dUserExAnimAttrBank attrBank;
};

struct G2dAnimBank {
  u16 numSequences;
  u16 numTotalFrames;
  G2dAnimSequence *pSequenceArrayHead;
  G2dAnimFrame *pFrameArray;
  void *pAnimContents;
  void *pStringBank;
  G2dAnimExtendedData *pExtendedData;
};

// One node of a multi-cell, in place in the file.
struct G2dMultiCellHierarchyData {
  u16 animSequenceIdx;
  s16 posX;
  s16 posY;
  u16 nodeAttr;  // bits 0-3 play mode, bits 8-15 shared cell animation
};

struct G2dMultiCellData {
  u16 numNodes;
  u16 numCellAnim;
  G2dMultiCellHierarchyData *pHierDataArray;
};

struct G2dMultiCellDataBank {
  u16 numMultiCellData;
  u16 pad16;
  G2dMultiCellData *pMultiCellDataArray;
  G2dMultiCellHierarchyData *pHierarchyDataArray;
  void *pStringBank;
  G2dExtendedData *pExtendedData;
};

struct G2dFontWidth {
  u16 indexBegin;
  u16 indexEnd;
  G2dFontWidth *pNext;
  u8 widthTable[];  // the block's width entries as they are
};

struct G2dFontMap {
  u16 ccodeBegin;
  u16 ccodeEnd;
  u16 mappingMethod;
  u16 reserved;
  G2dFontMap *pNext;
  u8 mapInfo[];  // the block's mapping data as it is
};

struct G2dFontInfo {
  u8 fontType;
  u8 lineFeed;
  u16 alterCharIndex;
  u8 defaultWidth[3];
  u8 encoding;
  void *pGlyph;
  G2dFontWidth *pWidth;
  G2dFontMap *pMap;
};

extern "C" {
G2dBinaryBlockHeader *QVS_G2dFindBinaryBlock(void *file, u32 kind);

BOOL QVS_G2dGetUnpackedCharacterData(void *file, G2dCharacterData **out);
BOOL QVS_G2dGetUnpackedBGCharacterData(void *file, G2dCharacterData **out);
BOOL QVS_G2dGetUnpackedPaletteData(void *file, G2dPaletteData **out);
BOOL QVS_G2dGetUnpackedPaletteCompressInfo(void *file, G2dPaletteCompressInfo **out);
BOOL QVS_G2dGetUnpackedCellBank(void *file, G2dCellDataBank **out);
BOOL QVS_G2dGetUnpackedAnimBank(void *file, G2dAnimBank **out);
BOOL QVS_G2dGetUnpackedMCAnimBank(void *file, G2dAnimBank **out);
BOOL QVS_G2dGetUnpackedMultiCellBank(void *file, G2dMultiCellDataBank **out);
// The screen block's data in the file itself: screens hold no offsets.
BOOL QVS_G2dGetUnpackedScreenData(void *file, void **out);
// Stops the program for a file that is no font of a known version.
BOOL QVSi_G2dGetUnpackedFont(void *file, G2dFontInfo **out);

const G2dCellData *QVS_G2dGetCellDataByIdx(const G2dCellDataBank *bank, u16 index);
const G2dAnimSequence *QVS_G2dGetAnimSequenceByIdx(const G2dAnimBank *bank, u16 index);
const G2dMultiCellData *QVS_G2dGetMultiCellDataByIdx(const G2dMultiCellDataBank *bank, u16 index);

BOOL QVS_G2dCellHasBR(const G2dCellData *cell);
const s16 *QVS_G2dGetCellBoundingRect(const G2dCellData *cell);  // max x, max y, min x, min y
u32 QVS_G2dGetCellBoundingSphereR(const G2dCellData *cell);
// The first attribute word of a frame in the bank's user attribute block; 0
// without the block or out of range.
u32 QVS_G2dGetUserExAnimFrmAttrValue(const G2dAnimBank *bank, u16 sequence, u16 frame);

// The host copies: dropped when the memory of their file is freed, and all at
// a machine reset. Freed buffers stay readable for 64 further releases.
void WIN_G2dFreeUnpacked(const void *low, const void *high);
void WIN_G2dResetUnpacked(void);
u32 WIN_G2dNumUnpacked(void);
}
