// 2D resource files from archives: characters, screens and palettes put
// where they belong, or the unpacked file handed to the caller.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"
#include "m1/arc.h"
#include "m1/heap.h"

namespace QZ_NS {

// The screen block's data: a header, then the cells.
enum : u32 { G2DIO_SCREEN_SIZE_AT = 8, G2DIO_SCREEN_CELLS_AT = 12 };

// Palette destinations.
enum : u32 {
  G2DIO_PLTT_MAIN_BG = 0,
  G2DIO_PLTT_MAIN_OBJ = 1,
  G2DIO_PLTT_MAIN_BG_EXT = 2,
  G2DIO_PLTT_MAIN_OBJ_EXT = 3,
  G2DIO_PLTT_SUB_BG = 4,
  G2DIO_PLTT_SUB_OBJ = 5,
  G2DIO_PLTT_SUB_BG_EXT = 6,
  G2DIO_PLTT_SUB_OBJ_EXT = 7,
};

// Read and unpacked for the caller, who frees the returned block (none
// when the file lacks the block).
void *QJL_G2DIOReadBGVCGR(ARCID arc, u32 file, BOOL compressed, G2dCharacterData **out, HeapID heap);
void *QJL_G2DIOReadOBJVCGR(ARCID arc, u32 file, BOOL compressed, G2dCharacterData **out, HeapID heap);
void *QJL_G2DIOReadVSCR(ARCID arc, u32 file, BOOL compressed, void **out, HeapID heap);
void *QJL_G2DIOReadVCER(ARCID arc, u32 file, BOOL compressed, G2dCellDataBank **out, HeapID heap);
void *QJL_G2DIOReadVANR(ARCID arc, u32 file, BOOL compressed, G2dAnimBank **out, HeapID heap);
void *QJL_G2DIOReadVMCR(ARCID arc, u32 file, BOOL compressed, G2dMultiCellDataBank **out, HeapID heap);
void *QJL_G2DIOReadVMAR(ARCID arc, u32 file, BOOL compressed, G2dAnimBank **out, HeapID heap);
void *QJL_G2DIOReadVCLR(ARCID arc, u32 file, G2dPaletteData **out, HeapID heap);
void *QJL_G2DIOReadBGVCGRArc(QJL_ArcTool *arc, u32 file, BOOL compressed, G2dCharacterData **out, HeapID heap);
void *QJL_G2DIOReadOBJVCGRArc(QJL_ArcTool *arc, u32 file, BOOL compressed, G2dCharacterData **out, HeapID heap);
void *QJL_G2DIOReadVSCRArc(QJL_ArcTool *arc, u32 file, BOOL compressed, void **out, HeapID heap);
void *QJL_G2DIOReadVCERArc(QJL_ArcTool *arc, u32 file, BOOL compressed, G2dCellDataBank **out, HeapID heap);
void *QJL_G2DIOReadVANRArc(QJL_ArcTool *arc, u32 file, BOOL compressed, G2dAnimBank **out, HeapID heap);
void *QJL_G2DIOReadVMCRArc(QJL_ArcTool *arc, u32 file, BOOL compressed, G2dMultiCellDataBank **out, HeapID heap);
void *QJL_G2DIOReadVMARArc(QJL_ArcTool *arc, u32 file, BOOL compressed, G2dAnimBank **out, HeapID heap);
void *QJL_G2DIOReadVCLRArc(QJL_ArcTool *arc, u32 file, G2dPaletteData **out, HeapID heap);

// Background characters: the byte count used; the dynamic form gives
// bytes << 16 | first character, 0 when nothing was loaded.
u32 QJL_BGSysLoadVCGRStatic(ARCID arc, u32 file, u8 layer, u32 firstChar, u32 bytes, BOOL compressed, HeapID heap);
u32 QJL_BGSysLoadArcVCGRStatic(QJL_ArcTool *arc, u32 file, u8 layer, u32 firstChar, u32 bytes, BOOL compressed,
                               HeapID heap);
u32 QJL_BGSysLoadVCGRStaticCore(void *block, u8 layer, u32 firstChar, u32 bytes);
u32 QJL_BGSysLoadVCGRDynamic(ARCID arc, u32 file, u8 layer, u32 bytes, BOOL compressed, HeapID heap);
u32 QJL_BGSysLoadArcVCGRDynamic(QJL_ArcTool *arc, u32 file, u8 layer, u32 bytes, BOOL compressed, HeapID heap);
u32 QJL_BGSysLoadVCGRDynamicCore(void *block, u8 layer, u32 bytes);

// Sprite characters (target 0 main, 1 sub) at a byte offset.
u32 loadOBJCharToVram(QJL_ArcTool *arc, u32 file, u32 target, u32 offset, u32 bytes, BOOL compressed, HeapID heap);
u32 unpackAndLoadOBJChar(void *block, u32 target, u32 offset, u32 bytes);

// Screens; the block is always freed.
void QJL_BGSysLoadVSCR(void *block, u8 layer, u32 cellOffset, u32 charOffset, u32 bytes, BOOL queued);
void loadBGScrToVramByVarcNoReserveNegAlign(ARCID arc, u32 file, u8 layer, u32 cellOffset, u32 bytes,
                                            BOOL compressed, HeapID heap);
void loadBGScrToVramByFileNoReserveNegAlign(QJL_ArcTool *arc, u32 file, u8 layer, u32 cellOffset, u32 bytes,
                                            BOOL compressed, HeapID heap);
void loadBGScrToVramByVarcNoReserve(ARCID arc, u32 file, u8 layer, u32 cellOffset, u32 charOffset, u32 bytes,
                                    BOOL compressed, HeapID heap);
void QJL_G2DIOLoadVSCRSync(QJL_ArcTool *arc, u32 file, u8 layer, u32 cellOffset, u32 charOffset, u32 bytes,
                           BOOL compressed, HeapID heap);
void QJL_G2DIOLoadVSCRAsync(QJL_ArcTool *arc, u32 file, u8 layer, u32 cellOffset, u32 charOffset, u32 bytes,
                            BOOL compressed, HeapID heap);

// Palettes; the block is always freed.
void QJL_BGSysLoadVCLR(void *block, u32 type, u32 sourceOffset, u32 destOffset, u32 bytes);
void QJL_G2DIOLoadVCLR(ARCID arc, u32 file, u32 type, u32 sourceOffset, u32 destOffset, u32 bytes, HeapID heap);
void QJL_G2DIOLoadArcVCLR(QJL_ArcTool *arc, u32 file, u32 type, u32 sourceOffset, u32 destOffset, u32 bytes,
                          HeapID heap);
void QJL_BGSysLoadVCLRDefault(ARCID arc, u32 file, u32 type, u32 destOffset, u32 bytes, HeapID heap);
void QJL_G2DIOLoadArcVCLRDefault(QJL_ArcTool *arc, u32 file, u32 type, u32 destOffset, u32 bytes, HeapID heap);

} // namespace QZ_NS
