// 2D resource files from archives: characters, screens and palettes into
// VRAM, and the files kept in memory for the cell actors.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"
#include "m2/arc.h"
#include "m2/heap.h"

namespace QZ_NS {

// The screen block's data: a header, then the entries.
enum : u32 { G2DIO_SCREEN_SIZE_AT = 8, G2DIO_SCREEN_ENTRIES_AT = 12 };

// Each sub screen type is its main screen type plus 4, and each extended type is its normal one
// plus 2: main BG is 0, so sub BG extended is 0 + 4 + 2 = 6. G2DIO_PLTT_TYPES is the count, not a
// type to load to.
enum : u32 {
  G2DIO_PLTT_MAIN_BG = 0,
  G2DIO_PLTT_MAIN_OBJ = 1,
  G2DIO_PLTT_MAIN_BG_EXT = 2,
  G2DIO_PLTT_MAIN_OBJ_EXT = 3,
  G2DIO_PLTT_SUB_BG = 4,
  G2DIO_PLTT_SUB_OBJ = 5,
  G2DIO_PLTT_SUB_BG_EXT = 6,
  G2DIO_PLTT_SUB_OBJ_EXT = 7,
  G2DIO_PLTT_TYPES = 8,
};

// The caller chooses the tile here, so it must keep the ranges of different files apart.
u32 QJL_BGSysLoadVCGRStatic(ARCID arc, u32 fileIndex, u32 layer, u32 tile, u32 size, BOOL compressed, HeapID heap);
// Works on an archive that is already open, which suits loading several files from the same one.
u32 QJL_BGSysLoadArcVCGRStatic(QJL_ArcTool *handle, u32 fileIndex, u32 layer, u32 tile, u32 size, BOOL compressed,
                               HeapID heap);
// No tile is passed in, so keep the result: it is how the caller learns where the characters went.
u32 QJL_BGSysLoadVCGRDynamic(ARCID arc, u32 fileIndex, u32 layer, u32 size, BOOL compressed, HeapID heap);
u32 QJL_BGSysLoadArcVCGRDynamic(QJL_ArcTool *handle, u32 fileIndex, u32 layer, u32 size, BOOL compressed,
                                HeapID heap);
// Places the data by engine and byte offset, not by layer and tile. A 4-bit tile takes 32 bytes,
// so tile 16 starts at byte offset 512.
u32 loadOBJCharToVram(QJL_ArcTool *handle, u32 fileIndex, u32 engine, u32 byteOffset, u32 size, BOOL compressed,
                      HeapID heap);

void loadBGScrToVramByVarcNoReserveNegAlign(ARCID arc, u32 fileIndex, u32 layer, u32 offset, u32 size,
                                            BOOL compressed, HeapID heap);
void loadBGScrToVramByFileNoReserveNegAlign(QJL_ArcTool *handle, u32 fileIndex, u32 layer, u32 offset, u32 size,
                                            BOOL compressed, HeapID heap);
// charShift stands between offset and size. All three are u32, so an argument list written for the
// forms without it needs care when it is moved here.
void loadBGScrToVramByVarcNoReserve(ARCID arc, u32 fileIndex, u32 layer, u32 offset, u32 charShift, u32 size,
                                    BOOL compressed, HeapID heap);
void QJL_G2DIOLoadVSCRSync(QJL_ArcTool *handle, u32 fileIndex, u32 layer, u32 offset, u32 charShift, u32 size,
                           BOOL compressed, HeapID heap);
// Has the same parameters as the synchronous form and returns nothing, so a return from this call
// is no sign that the screen has reached VRAM.
void QJL_G2DIOLoadVSCRAsync(QJL_ArcTool *handle, u32 fileIndex, u32 layer, u32 offset, u32 charShift, u32 size,
                            BOOL compressed, HeapID heap);

void QJL_G2DIOLoadVCLR(ARCID arc, u32 fileIndex, u32 type, u32 srcOffset, u32 destOffset, u32 size, HeapID heap);
void QJL_G2DIOLoadArcVCLR(QJL_ArcTool *handle, u32 fileIndex, u32 type, u32 srcOffset, u32 destOffset, u32 size,
                          HeapID heap);
// Has no source offset, so use QJL_G2DIOLoadVCLR to start from a later part of the file.
void QJL_BGSysLoadVCLRDefault(ARCID arc, u32 fileIndex, u32 type, u32 destOffset, u32 size, HeapID heap);
void QJL_G2DIOLoadArcVCLRDefault(QJL_ArcTool *handle, u32 fileIndex, u32 type, u32 destOffset, u32 size,
                                 HeapID heap);

// Two pointers come back: the loaded file as the result and its character data through out. The
// result is the block to free, and out must not be used after that.
void *QJL_G2DIOReadBGVCGR(ARCID arc, u32 fileIndex, BOOL compressed, G2dCharacterData **out, HeapID heap);
void *QJL_G2DIOReadBGVCGRArc(QJL_ArcTool *handle, u32 fileIndex, BOOL compressed, G2dCharacterData **out,
                             HeapID heap);
// Gives the same data type as the BG reader, so the compiler can't tell which of the two a file
// was read with.
void *QJL_G2DIOReadOBJVCGR(ARCID arc, u32 fileIndex, BOOL compressed, G2dCharacterData **out, HeapID heap);
void *QJL_G2DIOReadOBJVCGRArc(QJL_ArcTool *handle, u32 fileIndex, BOOL compressed, G2dCharacterData **out,
                              HeapID heap);
// The screen data: its header, then the entries (G2DIO_SCREEN_*).
void *QJL_G2DIOReadVSCR(ARCID arc, u32 fileIndex, BOOL compressed, void **out, HeapID heap);
// The data is untyped: the size is read at byte 8 and the entries begin at byte 12, as the
// G2DIO_SCREEN_ constants give.
void *QJL_G2DIOReadVSCRArc(QJL_ArcTool *handle, u32 fileIndex, BOOL compressed, void **out, HeapID heap);
// Unlike the other readers, the palette readers have no compressed flag, so a caller can't tell
// them that a file is packed.
void *QJL_G2DIOReadVCLR(ARCID arc, u32 fileIndex, G2dPaletteData **out, HeapID heap);
void *QJL_G2DIOReadVCLRArc(QJL_ArcTool *handle, u32 fileIndex, G2dPaletteData **out, HeapID heap);
// A palette file with its palette numbers (the cell actors' partial palettes).
void *QJL_G2DIOReadVCLRExArc(QJL_ArcTool *handle, u32 fileIndex, G2dPaletteData **out, G2dPaletteCompressInfo **info,
                             HeapID heap);
void *QJL_G2DIOReadVCER(ARCID arc, u32 fileIndex, BOOL compressed, G2dCellDataBank **out, HeapID heap);
void *QJL_G2DIOReadVCERArc(QJL_ArcTool *handle, u32 fileIndex, BOOL compressed, G2dCellDataBank **out, HeapID heap);
void *QJL_G2DIOReadVANR(ARCID arc, u32 fileIndex, BOOL compressed, G2dAnimBank **out, HeapID heap);
void *QJL_G2DIOReadVANRArc(QJL_ArcTool *handle, u32 fileIndex, BOOL compressed, G2dAnimBank **out, HeapID heap);
void *QJL_G2DIOReadVMCR(ARCID arc, u32 fileIndex, BOOL compressed, G2dMultiCellDataBank **out, HeapID heap);
void *QJL_G2DIOReadVMCRArc(QJL_ArcTool *handle, u32 fileIndex, BOOL compressed, G2dMultiCellDataBank **out,
                           HeapID heap);
// Yields the same G2dAnimBank type as the VANR readers, so keep the two kinds of animation apart
// by hand.
void *QJL_G2DIOReadVMAR(ARCID arc, u32 fileIndex, BOOL compressed, G2dAnimBank **out, HeapID heap);
void *QJL_G2DIOReadVMARArc(QJL_ArcTool *handle, u32 fileIndex, BOOL compressed, G2dAnimBank **out, HeapID heap);

} // namespace QZ_NS
