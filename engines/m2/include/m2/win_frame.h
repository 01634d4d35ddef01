// Framed panels on background layers: sets of frame slots with their own
// tile maps that are put, hidden, slid and clipped, and the system message
// box's frame styles drawn around bitmap windows.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/bmpwin.h"
#include "m2/heap.h"

namespace QZ_NS {

// These numbers differ from the BMPWIN_FRAME ones further down, where load is 0, queue 1 and none
// 2. Passing BGWINFRAME_TRANSFER_LOAD to BmpWin_DrawFrame would ask for a queued transfer.
enum : u16 { BGWINFRAME_TRANSFER_NONE = 0, BGWINFRAME_TRANSFER_LOAD = 1, BGWINFRAME_TRANSFER_QUEUE = 2 };

struct BGWinFrameSlot {
  u16 *screen;
  // Six bits hold at most 63, while BGWinFrame_InitFrame takes a u8: a width of 64 would be stored
  // as 0.
  u16 width : 6;
  u16 height : 6;
  u16 hidden : 1;
  u16 moving : 3;
  // Signed, so a panel can start partly or wholly beyond the left or top edge and slide in.
  s8 x, y;
  // Added per step until stepsLeft runs out: with x at -10, a stepX of 2 and 5 steps, the panel
  // ends at 0.
  s8 stepX, stepY;
  u8 bgFrame;
  u8 stepsLeft;
  s8 clipLeft, clipRight, clipTop, clipBottom;
};

struct BGWinFrame {
  BGWinFrameSlot *slots;
  u16 count;
  u16 transferMode : 15;
  u16 anyMoving : 1;
  HeapID heapId;
};

// Mode and count are both integers, so swapping them compiles. The count fixes the number of
// slots, and later indexes must be below it.
BGWinFrame *BGWinFrame_Create(u32 transferMode, u16 count, HeapID heap);
void BGWinFrame_Delete(BGWinFrame *set);
// Gives a slot its layer and size, so call it before loading, putting or moving that slot. A 20 by
// 4 panel needs 80 map entries of two bytes.
BGWinFrameSlot *BGWinFrame_InitFrame(BGWinFrame *set, u32 index, u8 bgFrame, u8 width, u8 height);
void BGWinFrame_SetScreen(BGWinFrame *set, u32 index, const u16 *source);
void BGWinFrame_LoadScreen(BGWinFrame *set, u32 index, ARCID archive, u32 member, BOOL compressed);
void BGWinFrame_LoadScreenArc(BGWinFrame *set, u32 index, QJL_ArcTool *archive, u32 member, BOOL compressed);
void BGWinFrame_Put(BGWinFrame *set, u32 index, s8 x, s8 y);
void BGWinFrame_Show(BGWinFrame *set, u32 index);
void BGWinFrame_Hide(BGWinFrame *set, u32 index);
void BGWinFrame_StartMove(BGWinFrame *set, u32 index, s8 stepX, s8 stepY, u8 steps);
void BGWinFrame_UpdateMoves(BGWinFrame *set);
BOOL BGWinFrame_MoveStep(BGWinFrame *set, u32 index);
BOOL BGWinFrame_IsMoving(const BGWinFrame *set, u32 index);
void BGWinFrame_SetPalette(BGWinFrame *set, u32 index, u8 x, u8 y, u8 width, u8 height, u8 palette);
void BGWinFrame_WriteBmpWin(BGWinFrame *set, u32 index, const BmpWin *window);
u16 *BGWinFrame_GetScreen(const BGWinFrame *set, u32 index);
u8 BGWinFrame_GetBG(const BGWinFrame *set, u32 index);
void BGWinFrame_GetPos(const BGWinFrame *set, u32 index, s8 *x, s8 *y);
void BGWinFrame_GetSize(const BGWinFrame *set, u32 index, u8 *width, u8 *height);
void BGWinFrame_SetArea(BGWinFrame *set, u32 index, s8 clipLeft, s8 clipRight, s8 clipTop, s8 clipBottom);

enum : u32 { SYSMSGBOX_ARCHIVE = 5, BMPWIN_FRAME_LOAD = 0, BMPWIN_FRAME_QUEUE = 1, BMPWIN_FRAME_NONE = 2 };

u32 GetSysMsgBoxPaletteDatID(u32 style);
void LoadSysMsgBoxBGChar(u32 bgFrame, u32 charOffset, u32 style, HeapID heap);
void LoadSysMsgBoxPalette(u32 bgFrame, u32 paletteNo, u32 style, HeapID heap);
void LoadSysMsgBox(u32 bgFrame, u32 charOffset, u32 paletteNo, u32 style, HeapID heap);
// The returned handle is the only link to the loaded characters. Draw with
// BmpWin_DrawFrameEndOfHeap, not the variant taking a 16-bit character base, and free it on the
// same layer.
u32 LoadCursorImageEndOfHeap(u32 bgFrame, u32 paletteNo, u32 style, HeapID heap);
void FreeCursorImageEndOfHeap(u32 bgFrame, u32 handle);
void BmpWin_DrawFrame(const BmpWin *window, u32 transfer, u16 charBase, u8 paletteNo);
void BmpWin_DrawFrameEndOfHeap(const BmpWin *window, u32 transfer, u32 handle, u8 paletteNo);
void BmpWin_ClearFrame(const BmpWin *window, u32 transfer);

} // namespace QZ_NS
