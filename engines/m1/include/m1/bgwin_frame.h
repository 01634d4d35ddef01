// Frames: rectangles of background map entries an application keeps in its
// own buffers and puts on, takes off and slides across a layer, clipped to
// an area and uploaded in the set's transfer mode.
#pragma once
#include "base/qz_types.h"
#include "m1/arc.h"
#include "m1/bmpwin.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u16 {
  BGWINFRAME_NO_TRANSFER = 0,
  BGWINFRAME_LOAD_NOW = 1,
  BGWINFRAME_QUEUE_LOAD = 2,
};

struct BGWinFrameRecord {
  u16 *entries;     // width x height map entries, row by row
  u16 sizeAndState; // width bits 0-5, height 6-11, hidden 12, sliding 13
  s8 x, y;
  s8 dx, dy;
  u8 layer;
  u8 stepsLeft;
  s8 left, right, top, bottom;
};

struct BGWinFrame {
  BGWinFrameRecord *frames;
  u32 count;
  u16 modeAndSliding;  // transfer mode bits 0-14; bit 15: some frame slides
  u16 heap;
};

extern char bgwin_frame_sFileName[32];

void BGWinFrame_NoTransfer(u8 layer);
BGWinFrame *BGWinFrame_Create(u16 transferMode, u32 count, HeapID heap);
void BGWinFrame_Delete(BGWinFrame *set);
void BGWinFrame_InitFrame(BGWinFrame *set, u32 index, u8 layer, u8 width, u8 height);
void BGWinFrame_SetScreen(BGWinFrame *set, u32 index, const u16 *entries);
void BGWinFrame_LoadScreen(BGWinFrame *set, u32 index, ARCID arc, u32 member, BOOL compressed);
void BGWinFrame_LoadScreenByHandle(BGWinFrame *set, u32 index, QJL_ArcTool *arc, u32 member, BOOL compressed);
void BGWinFrame_Put(BGWinFrame *set, u32 index, s8 x, s8 y);
void BGWinFrame_Show(BGWinFrame *set, u32 index);
void BGWinFrame_Hide(BGWinFrame *set, u32 index);
void BGWinFrame_StartMove(BGWinFrame *set, u32 index, s8 dx, s8 dy, u8 steps);
void BGWinFrame_UpdateMoves(BGWinFrame *set);
BOOL BGWinFrame_IsMoving(BGWinFrame *set, u32 index);
void BGWinFrame_SetPalette(BGWinFrame *set, u32 index, u8 x, u8 y, u8 width, u8 height, u8 palette);
void BGWinFrame_WriteBmpWin(BGWinFrame *set, u32 index, const BmpWin *window);
u16 *BGWinFrame_GetScreen(BGWinFrame *set, u32 index);
u8 BGWinFrame_GetBG(BGWinFrame *set, u32 index);
void BGWinFrame_GetPos(BGWinFrame *set, u32 index, s8 *x, s8 *y);
void BGWinFrame_GetSize(BGWinFrame *set, u32 index, u8 *width, u8 *height);
void BGWinFrame_SetArea(BGWinFrame *set, u32 index, s8 left, s8 right, s8 top, s8 bottom);

} // namespace QZ_NS
