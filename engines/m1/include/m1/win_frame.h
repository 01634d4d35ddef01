// The standard frame of text windows: nine characters from archive 5 in
// one of two styles, painted around a window's rectangle on its layer and
// cleared again.
#pragma once
#include "base/qz_types.h"
#include "m1/bmpwin.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 { SYSTEM_MSGBOX_STYLES = 2, SYSTEM_MSGBOX_ARC = 5 };
// After painting: load the layer's screen now, queue it, or neither.
enum : u32 { WINFRAME_LOAD_NOW = 0, WINFRAME_QUEUE_LOAD = 1 };

extern u16 SYSTEM_MSGBOX_DATIDS_CHAR[SYSTEM_MSGBOX_STYLES];
extern u16 SYSTEM_MSGBOX_DATIDS_PALETTE[SYSTEM_MSGBOX_STYLES];

u32 GetSysMsgBoxCharDatID(u32 style);
u32 GetSysMsgBoxPaletteDatID(u32 style);
void LoadSysMsgBoxBGChar(u8 layer, u32 charOffset, u32 style, HeapID heap);
void LoadSysMsgBoxPalette(u8 layer, u32 palette, u32 style, HeapID heap);
void LoadSysMsgBox(u8 layer, u32 charOffset, u32 palette, u32 style, HeapID heap);
// The characters at the end of character memory: first character in the
// low 16 bits, bytes in the high 16 (0: nothing loaded).
u32 LoadCursorImageEndOfHeap(u8 layer, u32 palette, u32 style, HeapID heap);
void FreeCursorImageEndOfHeap(u8 layer, u32 allocation);
void BmpWin_DrawFrame(BmpWin *window, u32 transfer, u32 baseChar, u8 palette);
void BmpWin_DrawFrameEndOfHeap(BmpWin *window, u32 transfer, u32 baseChar, u8 palette);
void BmpWin_DrawFrameCore(u8 layer, u8 x, u8 y, u8 width, u8 height, u8 palette, u32 baseChar);
void BmpWin_ClearFrame(BmpWin *window, u32 transfer);

} // namespace QZ_NS
