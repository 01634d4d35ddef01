// Frames keep their map entries apart from the layer so they can come and go
// and slide; the layer's buffer is written only with the part that falls
// inside the frame's area.
#include "m1/bgwin_frame.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fnd/fnd_reslen.h"
#include "host/asset.h"
#include "m1/bg_sys.h"
#include "m1/g2d_io.h"

namespace QZ_NS {

// Draws rectangular tile frames on background layers and takes them off again. Each frame owns a
// block of map entries, filled from memory, a screen file or a bitmap window; Put clips the frame
// to its area, writes the visible part to the layer and starts the transfer the set was created
// with. Hide blanks that part but keeps the entries, so Show can bring them back. A slide is a
// series of Hide and Put pairs, one for each UpdateMoves call. InitFrame must come first for a
// frame, as it sets its size and allocates its entries.
QZ_MACHDATA char bgwin_frame_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "bgwin_frame_sFileName", bgwin_frame_sFileName, "u8")

namespace {

// The first four values pack sizeAndState: width in bits 0-5, height in bits 6-11, then two state
// bits, so 10 by 4 is stored as 10 + 4 * 64 = 266. The next two split modeAndSliding into the
// transfer mode and one flag in the top bit.
enum : u16 {
  WIDTH_MASK = 0x3F,
  HEIGHT_SHIFT = 6,
  HIDDEN = 1u << 12,
  SLIDING = 1u << 13,
  MODE_MASK = 0x7FFF,
  SOME_SLIDING = 0x8000,
  SCREEN_WIDTH = 32,
  SCREEN_HEIGHT = 24,
  BLANK_PALETTE = 16,
};

// The bounds check behind the frame calls: a null set or an index past the count gives null, which
// they treat as nothing to do.
BGWinFrameRecord *At(BGWinFrame *set, u32 index) {
  return set && index < set->count ? &set->frames[index] : nullptr;
}
u32 Width(const BGWinFrameRecord *f) { return f->sizeAndState & WIDTH_MASK; }
u32 Height(const BGWinFrameRecord *f) { return (f->sizeAndState >> HEIGHT_SHIFT) & WIDTH_MASK; }

void Transfer(const BGWinFrame *set, u8 layer) {
  switch (set->modeAndSliding & MODE_MASK) {
  case BGWINFRAME_LOAD_NOW: QJL_BGSysLoadScr(layer); break;
  case BGWINFRAME_QUEUE_LOAD: QJL_BGSysQueueScrLoad(layer); break;
  default: BGWinFrame_NoTransfer(layer); break;
  }
}

// The part of a frame at (x, y) inside its area: where it lands, where it
// starts in the frame and its size. False when none of it is inside.
struct Visible {
  s32 x, y, fromX, fromY, width, height;
};
bool Clip(const BGWinFrameRecord *f, s32 x, s32 y, Visible *v) {
  const s32 w = (s32)Width(f), h = (s32)Height(f);
  if (x >= f->right || y >= f->bottom || x + w < f->left || y + h < f->top) return false;
  *v = {x, y, 0, 0, w, h};
  // With x -3, width 10 and left 0, drawing starts at the frame's column 3, is 7 wide and lands on
  // column 0.
  if (x < f->left) {
    v->fromX = f->left - x;
    v->width = x + w - f->left;
    v->x = f->left;
  }
  // right is exclusive: x 28 with width 10 and right 32 loses 6 columns and keeps 4. Since it
  // subtracts from the width already cut on the left, a frame wider than its area is trimmed on
  // both sides.
  if (x + w >= f->right) v->width -= x + w - f->right;
  if (y < f->top) {
    v->fromY = f->top - y;
    v->height = y + h - f->top;
    v->y = f->top;
  }
  if (y + h >= f->bottom) v->height -= y + h - f->bottom;
  return true;
}

void CopyEntries(BGWinFrameRecord *f, const u8 *entries, u32 bytes) {
  const u32 want = Width(f) * Height(f) * 2;
  if (!f->entries || !entries) return;
  // The smaller size wins, so a short source leaves the remaining entries as they were.
  std::memcpy(f->entries, entries, bytes < want ? bytes : want);
}

// A screen file's entries as far as the file holds them.
void CopyScreenFile(BGWinFrameRecord *f, void *file, void *screen) {
  if (!file) return;
  if (screen) {
    const u8 *d = (const u8 *)screen;
    u32 bytes = 0;
    std::memcpy(&bytes, d + G2DIO_SCREEN_SIZE_AT, 4);
    const qvsres::Extent held = qvsres::Holding(file);
    const u8 *entries = d + G2DIO_SCREEN_CELLS_AT;
    // The size written in the file is not relied on: when the block's extent is known and too
    // small, the copy ends at the block's end.
    if (held && !held.Holds(entries, bytes)) bytes = entries < held.hi ? (u32)(held.hi - entries) : 0;
    CopyEntries(f, entries, bytes);
  }
  // The file is released here whether or not it held a screen, so callers must not use it again;
  // the entries have been copied by now.
  QJL_HeapFree(file);
}

} // namespace

void BGWinFrame_NoTransfer(u8) {}

BGWinFrame *BGWinFrame_Create(u16 transferMode, u32 count, HeapID heap) {
  auto *set = (BGWinFrame *)QJL_HeapAllocate(heap, sizeof(BGWinFrame), TRUE, bgwin_frame_sFileName, __LINE__);
  if (!set) return nullptr;
  set->frames = count ? (BGWinFrameRecord *)QJL_HeapAllocate(heap, count * sizeof(BGWinFrameRecord), TRUE,
                                                              bgwin_frame_sFileName, __LINE__)
                      : nullptr;
  // If the array could not be allocated the count is 0, and each later index is refused.
  set->count = set->frames ? count : 0;
  set->modeAndSliding = (u16)(transferMode & MODE_MASK);
  set->heap = (u16)heap;
  return set;
}

void BGWinFrame_Delete(BGWinFrame *set) {
  if (!set) return;
  for (u32 i = 0; i < set->count; i++)
    if (set->frames[i].entries) QJL_HeapFree(set->frames[i].entries);
  if (set->frames) QJL_HeapFree(set->frames);
  QJL_HeapFree(set);
}

void BGWinFrame_InitFrame(BGWinFrame *set, u32 index, u8 layer, u8 width, u8 height) {
  BGWinFrameRecord *f = At(set, index);
  if (!f) return;
  // A frame may be set up again; its old entries go first, before the record is cleared and the
  // pointer lost.
  if (f->entries) QJL_HeapFree(f->entries);
  // Sizes are cut to six bits before the byte count is made, so the block and the packed size
  // agree; 64 becomes 0.
  width &= WIDTH_MASK;
  height &= WIDTH_MASK;
  const u32 bytes = (u32)width * height * 2;
  *f = {};
  f->entries = bytes ? (u16 *)QJL_HeapAllocate((HeapID)set->heap, bytes, TRUE, bgwin_frame_sFileName, __LINE__)
                     : nullptr;
  f->sizeAndState = (u16)(width | height << HEIGHT_SHIFT | HIDDEN);
  f->layer = layer;
  f->right = SCREEN_WIDTH;
  f->bottom = SCREEN_HEIGHT;
}

void BGWinFrame_SetScreen(BGWinFrame *set, u32 index, const u16 *entries) {
  // The size limit is lifted, so the frame's own size decides: the source must hold width times
  // height entries.
  if (BGWinFrameRecord *f = At(set, index)) CopyEntries(f, (const u8 *)entries, 0xFFFFFFFFu);
}

void BGWinFrame_LoadScreen(BGWinFrame *set, u32 index, ARCID arc, u32 member, BOOL compressed) {
  BGWinFrameRecord *f = At(set, index);
  if (!f) return;
  void *screen = nullptr;
  CopyScreenFile(f, QJL_G2DIOReadVSCR(arc, member, compressed, &screen, (HeapID)set->heap), screen);
}

void BGWinFrame_LoadScreenByHandle(BGWinFrame *set, u32 index, QJL_ArcTool *arc, u32 member, BOOL compressed) {
  BGWinFrameRecord *f = At(set, index);
  if (!f) return;
  void *screen = nullptr;
  CopyScreenFile(f, QJL_G2DIOReadVSCRArc(arc, member, compressed, &screen, (HeapID)set->heap), screen);
}

void BGWinFrame_Put(BGWinFrame *set, u32 index, s8 x, s8 y) {
  BGWinFrameRecord *f = At(set, index);
  if (!f) return;
  // The position is kept even when nothing is visible, so a slide can pass outside the area and
  // come back. The old place is not erased; hide the frame first when moving it.
  f->x = x;
  f->y = y;
  Visible v;
  if (!Clip(f, x, y, &v)) return;
  QJL_BGSysLoadScrArea(f->layer, (u8)v.x, (u8)v.y, (u8)v.width, (u8)v.height, f->entries, (u8)v.fromX,
                       (u8)v.fromY, (u8)Width(f), (u8)Height(f));
  Transfer(set, f->layer);
  f->sizeAndState &= (u16)~HIDDEN;
}

void BGWinFrame_Show(BGWinFrame *set, u32 index) {
  if (BGWinFrameRecord *f = At(set, index)) BGWinFrame_Put(set, index, f->x, f->y);
}

void BGWinFrame_Hide(BGWinFrame *set, u32 index) {
  BGWinFrameRecord *f = At(set, index);
  if (!f) return;
  f->sizeAndState |= HIDDEN;
  Visible v;
  if (!Clip(f, f->x, f->y, &v)) return;
  QJL_BGSysFillScrArea(f->layer, 0, (u8)v.x, (u8)v.y, (u8)v.width, (u8)v.height, BLANK_PALETTE);
  Transfer(set, f->layer);
}

// Replaces any slide in progress. Zero steps are refused because the countdown subtracts before it
// tests for zero.
void BGWinFrame_StartMove(BGWinFrame *set, u32 index, s8 dx, s8 dy, u8 steps) {
  BGWinFrameRecord *f = At(set, index);
  if (!f || steps == 0) return;
  f->dx = dx;
  f->dy = dy;
  f->stepsLeft = steps;
  f->sizeAndState |= SLIDING;
  set->modeAndSliding |= SOME_SLIDING;
}

void BGWinFrame_UpdateMoves(BGWinFrame *set) {
  if (!set || !(set->modeAndSliding & SOME_SLIDING)) return;
  // Cleared first and raised again by each frame with steps left, so the flag drops once the last
  // slide ends.
  set->modeAndSliding &= (u16)~SOME_SLIDING;
  for (u32 i = 0; i < set->count; i++) {
    BGWinFrameRecord *f = &set->frames[i];
    if (!(f->sizeAndState & SLIDING)) continue;
    // The old place must be blanked before Put overwrites the stored position. From x 0 with dx 2
    // and 3 steps the frame is drawn at 2, 4 and 6.
    BGWinFrame_Hide(set, i);
    BGWinFrame_Put(set, i, (s8)(f->x + f->dx), (s8)(f->y + f->dy));
    if (--f->stepsLeft == 0) f->sizeAndState &= (u16)~SLIDING;
    else set->modeAndSliding |= SOME_SLIDING;
  }
}

BOOL BGWinFrame_IsMoving(BGWinFrame *set, u32 index) {
  const BGWinFrameRecord *f = At(set, index);
  return f && (f->sizeAndState & SLIDING) ? TRUE : FALSE;
}

void BGWinFrame_SetPalette(BGWinFrame *set, u32 index, u8 x, u8 y, u8 width, u8 height, u8 palette) {
  BGWinFrameRecord *f = At(set, index);
  if (!f || !f->entries) return;
  for (u32 i = y; i < (u32)y + height && i < Height(f); i++)
    for (u32 j = x; j < (u32)x + width && j < Width(f); j++) {
      u16 &e = f->entries[i * Width(f) + j];
      // Replaces the top four bits and keeps the rest: 0x1025 with palette 3 becomes 0x3025.
      e = (u16)((e & 0x0FFF) | (palette & 0xF) << 12);
    }
}

void BGWinFrame_WriteBmpWin(BGWinFrame *set, u32 index, const BmpWin *window) {
  BGWinFrameRecord *f = At(set, index);
  if (!f || !f->entries || !window) return;
  for (u32 i = 0; i < window->height; i++) {
    const u32 row = window->y + i;
    if (row >= Height(f)) break;
    for (u32 j = 0; j < window->width; j++) {
      const u32 column = window->x + j;
      if (column >= Width(f)) break;
      // Characters are numbered by the window's full width even where the frame cuts columns off.
      // With firstChar 100 and width 8, row 2 column 3 gets 100 + 16 + 3 = 119.
      f->entries[row * Width(f) + column] =
          (u16)((window->palette & 0xF) << 12 | ((window->firstChar + i * window->width + j) & 0x0FFF));
    }
  }
}

// The entries stay the frame's property; the pointer is stale after the frame is set up again or
// the set deleted.
u16 *BGWinFrame_GetScreen(BGWinFrame *set, u32 index) {
  const BGWinFrameRecord *f = At(set, index);
  return f ? f->entries : nullptr;
}
u8 BGWinFrame_GetBG(BGWinFrame *set, u32 index) {
  const BGWinFrameRecord *f = At(set, index);
  return f ? f->layer : 0;
}
void BGWinFrame_GetPos(BGWinFrame *set, u32 index, s8 *x, s8 *y) {
  const BGWinFrameRecord *f = At(set, index);
  if (x) *x = f ? f->x : 0;
  if (y) *y = f ? f->y : 0;
}
void BGWinFrame_GetSize(BGWinFrame *set, u32 index, u8 *width, u8 *height) {
  const BGWinFrameRecord *f = At(set, index);
  if (width) *width = f ? (u8)Width(f) : 0;
  if (height) *height = f ? (u8)Height(f) : 0;
}
// The new area counts from the next Put or Hide, and nothing is redrawn here. To change it for a
// visible frame, hide it first, or the part outside the new area stays on the layer.
void BGWinFrame_SetArea(BGWinFrame *set, u32 index, s8 left, s8 right, s8 top, s8 bottom) {
  BGWinFrameRecord *f = At(set, index);
  if (!f) return;
  f->left = left;
  f->right = right;
  f->top = top;
  f->bottom = bottom;
}

} // namespace QZ_NS
