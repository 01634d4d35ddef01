// Frame slots with their own tile maps, put onto and hidden from a layer
// inside a clip area, and the system message box's frames.
#include "m2/win_frame.h"

#include <cstring>

#include "m2/bg_sys.h"
#include "m2/g2d_io.h"

namespace QZ_NS {

// One palette is 16 colours of two bytes.
enum : u32 { FILL_KEEP_PALETTE = 16, PALETTE_BYTES = 32 };

// ---- frame slots

static void Transfer(const BGWinFrame *set, u32 layer) {
  // With another mode nothing is sent, and the caller has to transfer the layer's map itself.
  if (set->transferMode == BGWINFRAME_TRANSFER_LOAD) QJL_BGSysLoadScr(layer);
  else if (set->transferMode == BGWINFRAME_TRANSFER_QUEUE) QJL_BGSysQueueScrLoad(layer);
}

// The slots must start out zeroed, since InitFrame and Delete test a slot's screen pointer before
// anything has been stored in it.
BGWinFrame *BGWinFrame_Create(u32 transferMode, u16 count, HeapID heap) {
  BGWinFrame *set = (BGWinFrame *)QJL_HeapAlloc(heap, sizeof(BGWinFrame), TRUE);
  // A count of 0 still allocates room for one slot, so the request is never empty; the stored
  // count stays 0.
  set->slots = (BGWinFrameSlot *)QJL_HeapAlloc(heap, (u32)sizeof(BGWinFrameSlot) * (count ? count : 1u), TRUE);
  set->count = count;
  // The top bit of the low half is dropped, so 0x8001 is kept as mode 1.
  set->transferMode = transferMode & 0x7FFF;
  set->heapId = heap;
  return set;
}

// The maps go first, because their pointers are held in the slot array.
void BGWinFrame_Delete(BGWinFrame *set) {
  for (u16 i = 0; i < set->count; i++)
    if (set->slots[i].screen) QJL_HeapFree(set->slots[i].screen);
  QJL_HeapFree(set->slots);
  QJL_HeapFree(set);
}

// Sets up a slot with a blank state and its own map. The slot stays hidden, and nothing is drawn
// until Put or Show.
BGWinFrameSlot *BGWinFrame_InitFrame(BGWinFrame *set, u32 index, u8 bgFrame, u8 width, u8 height) {
  BGWinFrameSlot &s = set->slots[index];
  if (s.screen) QJL_HeapFree(s.screen);  // a slot set up again keeps no map of before
  s = BGWinFrameSlot{};
  // Sizes keep six bits: 63 is the largest, and 64 becomes 0.
  s.width = width & 63;
  s.height = height & 63;
  // Two bytes per entry and one entry to spare: 10 by 4 tiles takes 82 bytes, and a size of 0
  // still gives a valid request.
  s.screen = (u16 *)QJL_HeapAlloc(set->heapId, 2u * s.width * s.height + 2, TRUE);
  s.bgFrame = bgFrame;
  s.hidden = 1;
  // Together with the zeroed left and top, this makes the clip area one full screen of 32 by 24
  // tiles.
  s.clipRight = 32;
  s.clipBottom = 24;
  return &s;
}

// The source must hold width times height entries, row after row without gaps. Just the slot's map
// changes; the layer follows at the next Put or Show.
void BGWinFrame_SetScreen(BGWinFrame *set, u32 index, const u16 *source) {
  BGWinFrameSlot &s = set->slots[index];
  std::memcpy(s.screen, source, 2u * s.width * s.height);
}

// The screen file's entries, when it holds the slot's whole map.
static void SetFromFile(BGWinFrame *set, u32 index, void *file, void *data) {
  // The loaders do not initialise data themselves, so it must not be touched when no file came
  // back.
  if (!file) return;
  const u8 *d = (const u8 *)data;
  u32 bytes;
  std::memcpy(&bytes, d + G2DIO_SCREEN_SIZE_AT, 4);
  const BGWinFrameSlot &s = set->slots[index];
  // A file that is too short leaves the slot's map as it was, but is still freed below.
  if (bytes >= 2u * s.width * s.height) BGWinFrame_SetScreen(set, index, (const u16 *)(d + G2DIO_SCREEN_ENTRIES_AT));
  QJL_HeapFree(file);
}

void BGWinFrame_LoadScreen(BGWinFrame *set, u32 index, ARCID archive, u32 member, BOOL compressed) {
  void *data;
  void *file = QJL_G2DIOReadVSCR(archive, member, compressed, &data, set->heapId);
  SetFromFile(set, index, file, data);
}

void BGWinFrame_LoadScreenArc(BGWinFrame *set, u32 index, QJL_ArcTool *archive, u32 member, BOOL compressed) {
  void *data;
  void *file = QJL_G2DIOReadVSCRArc(archive, member, compressed, &data, set->heapId);
  SetFromFile(set, index, file, data);
}

// Source offsets count tiles inside the slot's map, destinations count tiles on the layer.
struct Visible {
  s32 srcX, srcY, dstX, dstY, width, height;
};

// The part of the slot inside its clip area; false when none of it is.
static bool Clip(const BGWinFrameSlot &s, Visible *v) {
  const s32 x = s.x, y = s.y, w = s.width, h = s.height;
  // Right and bottom are exclusive. A slot that ends exactly on the left or top edge still passes,
  // with a length of 0: x = -4, width 4, left 0.
  if (x >= s.clipRight || y >= s.clipBottom || x + w < s.clipLeft || y + h < s.clipTop) return false;
  auto axis = [](s32 at, s32 size, s32 low, s32 high, s32 *src, s32 *dst, s32 *len) {
    // Cuts the low side: at -3 with size 10 and low 0, the source starts at 3, the destination is
    // 0 and 7 tiles remain.
    if (at < low) {
      *src = low - at;
      *len = at + size - low;
      *dst = low;
    } else {
      *src = 0;
      *len = size;
      *dst = at;
    }
    // Cuts the high side from what is left: at 28 with size 10 and high 32, 6 tiles go and 4
    // remain. A slot wider than the area loses tiles on both sides.
    if (at + size >= high) *len -= at + size - high;
  };
  axis(x, w, s.clipLeft, s.clipRight, &v->srcX, &v->dstX, &v->width);
  axis(y, h, s.clipTop, s.clipBottom, &v->srcY, &v->dstY, &v->height);
  return true;
}

void BGWinFrame_Put(BGWinFrame *set, u32 index, s8 x, s8 y) {
  BGWinFrameSlot &s = set->slots[index];
  // The position is stored before the clip test, so a slot put outside its area remembers where it
  // is, and a later Show uses it.
  s.x = x;
  s.y = y;
  Visible v;
  if (!Clip(s, &v)) return;
  // The map's full width and height go along with the visible part, since rows in the source are a
  // whole slot width apart.
  QJL_BGSysLoadScrArea(s.bgFrame, (u8)v.dstX, (u8)v.dstY, (u8)v.width, (u8)v.height, s.screen, (u8)v.srcX,
                       (u8)v.srcY, (u8)s.width, (u8)s.height);
  Transfer(set, s.bgFrame);
  // Reached just when something was drawn; a slot that is clipped away keeps its earlier hidden
  // state.
  s.hidden = 0;
}

void BGWinFrame_Show(BGWinFrame *set, u32 index) {
  BGWinFrameSlot &s = set->slots[index];
  BGWinFrame_Put(set, index, s.x, s.y);
}

void BGWinFrame_Hide(BGWinFrame *set, u32 index) {
  BGWinFrameSlot &s = set->slots[index];
  // Set before the clip test, so a slot lying outside its area also counts as hidden.
  s.hidden = 1;
  Visible v;
  if (!Clip(s, &v)) return;
  // Clears the rectangle worked out from the present position and clip area. Hide must therefore
  // run before either changes, or the old tiles stay on the layer.
  QJL_BGSysFillScrArea(s.bgFrame, 0, (u8)v.dstX, (u8)v.dstY, (u8)v.width, (u8)v.height, FILL_KEEP_PALETTE);
  Transfer(set, s.bgFrame);
}

// Nothing moves yet: UpdateMoves or MoveStep takes the steps, one per call. A count of 0 still
// gives one step, as the count is tested after moving.
void BGWinFrame_StartMove(BGWinFrame *set, u32 index, s8 stepX, s8 stepY, u8 steps) {
  BGWinFrameSlot &s = set->slots[index];
  s.stepX = stepX;
  s.stepY = stepY;
  s.stepsLeft = steps;
  s.moving = 1;
  set->anyMoving = 1;
}

void BGWinFrame_UpdateMoves(BGWinFrame *set) {
  if (!set->anyMoving) return;
  // The flag is cleared and set again if a slot has steps left, so a set at rest costs one test
  // per call.
  set->anyMoving = 0;
  bool more = false;
  for (u16 i = 0; i < set->count; i++)
    if (BGWinFrame_MoveStep(set, i)) more = true;
  if (more) set->anyMoving = 1;
}

BOOL BGWinFrame_MoveStep(BGWinFrame *set, u32 index) {
  BGWinFrameSlot &s = set->slots[index];
  if (!s.moving) return FALSE;
  // The order matters: erase at the old position, move, then draw at the new one.
  BGWinFrame_Hide(set, index);
  s.x = (s8)(s.x + s.stepX);
  s.y = (s8)(s.y + s.stepY);
  BGWinFrame_Show(set, index);
  // The test keeps a count of 0 from wrapping to 255. With 3 steps the calls return TRUE, TRUE,
  // FALSE, and the last one still moves and draws.
  if (s.stepsLeft) s.stepsLeft--;
  if (s.stepsLeft) return TRUE;
  s.moving = 0;
  return FALSE;
}

BOOL BGWinFrame_IsMoving(const BGWinFrame *set, u32 index) { return set->slots[index].moving != 0; }

// Changes the slot's map and not the layer, so a Put or Show must follow. The rectangle has to lie
// inside the slot, because the loops do not clip it.
void BGWinFrame_SetPalette(BGWinFrame *set, u32 index, u8 x, u8 y, u8 width, u8 height, u8 palette) {
  BGWinFrameSlot &s = set->slots[index];
  for (u32 row = y; row < (u32)y + height; row++)
    for (u32 col = x; col < (u32)x + width; col++) {
      u16 &e = s.screen[row * s.width + col];
      // The top four bits are the palette; tile number and flips stay. Entry 0x1234 with palette 5
      // becomes 0x5234.
      e = (u16)((e & 0x0FFF) | (palette & 15) << 12);
    }
}

// The window's position is taken relative to the slot, and parts outside the slot are left out.
void BGWinFrame_WriteBmpWin(BGWinFrame *set, u32 index, const BmpWin *w) {
  BGWinFrameSlot &s = set->slots[index];
  for (u32 row = 0; row < w->sizeY; row++) {
    const u32 y = w->posY + row;
    // Later rows lie lower still, so the loop can end here, while a column too far right is just
    // skipped.
    if (y >= s.height) return;
    for (u32 col = 0; col < w->sizeX; col++) {
      const u32 x = w->posX + col;
      if (x >= s.width) continue;
      // Characters are numbered by the window's full width, so clipped columns still use up their
      // numbers. Palette 2, charPos 10, sizeX 8, row 1, column 3 gives 8192 + 10 + 8 + 3 = 8213.
      s.screen[y * s.width + x] = (u16)(w->palette * 4096 + w->charPos + row * w->sizeX + col);
    }
  }
}

u16 *BGWinFrame_GetScreen(const BGWinFrame *set, u32 index) { return set->slots[index].screen; }
u8 BGWinFrame_GetBG(const BGWinFrame *set, u32 index) { return set->slots[index].bgFrame; }

// Either pointer may be null when the caller wants one value.
void BGWinFrame_GetPos(const BGWinFrame *set, u32 index, s8 *x, s8 *y) {
  if (x) *x = set->slots[index].x;
  if (y) *y = set->slots[index].y;
}

void BGWinFrame_GetSize(const BGWinFrame *set, u32 index, u8 *width, u8 *height) {
  if (width) *width = set->slots[index].width;
  if (height) *height = set->slots[index].height;
}

// The order is left, right, top, bottom. Nothing is redrawn, so a visible slot should be hidden
// before its area changes.
void BGWinFrame_SetArea(BGWinFrame *set, u32 index, s8 clipLeft, s8 clipRight, s8 clipTop, s8 clipBottom) {
  BGWinFrameSlot &s = set->slots[index];
  s.clipLeft = clipLeft;
  s.clipRight = clipRight;
  s.clipTop = clipTop;
  s.clipBottom = clipBottom;
}

// ---- the system message box

static constexpr u8 sSysMsgBoxChars[2] = {8, 10};
// Indexed by the low bit of the style, as the characters are, so style 2 acts as style 0.
static constexpr u8 sSysMsgBoxPalettes[2] = {3, 0};

u32 GetSysMsgBoxPaletteDatID(u32 style) { return sSysMsgBoxPalettes[style & 1]; }

void LoadSysMsgBoxBGChar(u32 bgFrame, u32 charOffset, u32 style, HeapID heap) {
  QJL_BGSysLoadVCGRStatic(SYSMSGBOX_ARCHIVE, sSysMsgBoxChars[style & 1], bgFrame, charOffset, 0, FALSE, heap);
}

void LoadSysMsgBoxPalette(u32 bgFrame, u32 paletteNo, u32 style, HeapID heap) {
  // Layers 0 to 3 belong to the main engine, higher ones to the sub engine. The palette number
  // becomes a byte offset: palette 3 goes to 96.
  QJL_BGSysLoadVCLRDefault(SYSMSGBOX_ARCHIVE, GetSysMsgBoxPaletteDatID(style),
                           bgFrame < 4 ? G2DIO_PLTT_MAIN_BG : G2DIO_PLTT_SUB_BG, paletteNo * PALETTE_BYTES,
                           PALETTE_BYTES, heap);
}

void LoadSysMsgBox(u32 bgFrame, u32 charOffset, u32 paletteNo, u32 style, HeapID heap) {
  LoadSysMsgBoxBGChar(bgFrame, charOffset, style, heap);
  LoadSysMsgBoxPalette(bgFrame, paletteNo, style, heap);
}

// The character position is chosen by the loader, not the caller. Keep the handle: its low half is
// the first character for drawing, and FreeCursorImageEndOfHeap needs both halves.
u32 LoadCursorImageEndOfHeap(u32 bgFrame, u32 paletteNo, u32 style, HeapID heap) {
  const u32 handle = QJL_BGSysLoadVCGRDynamic(SYSMSGBOX_ARCHIVE, sSysMsgBoxChars[style & 1], bgFrame, 0, FALSE, heap);
  LoadSysMsgBoxPalette(bgFrame, paletteNo, style, heap);
  return handle;
}

void FreeCursorImageEndOfHeap(u32 bgFrame, u32 handle) {
  QJL_BGSysFreeCharMemory(bgFrame, handle & 0xFFFF, handle >> 16);
}

static void FrameTransfer(u32 layer, u32 transfer) {
  if (transfer == BMPWIN_FRAME_LOAD) QJL_BGSysLoadScr(layer);
  else if (transfer == BMPWIN_FRAME_QUEUE) QJL_BGSysQueueScrLoad(layer);
}

// The frame lies one tile outside the window. A window at (2, 3) sized 10 by 4 gets its corners at
// (1, 2), (12, 2), (1, 7) and (12, 7). At position 0 the subtraction wraps to 255, so a free tile
// is needed on each side.
void BmpWin_DrawFrame(const BmpWin *window, u32 transfer, u16 charBase, u8 paletteNo) {
  const u32 bg = window->bgFrame;
  const u8 x = window->posX, y = window->posY, w = window->sizeX, h = window->sizeY;
  // The centre piece (charBase + 4) is never placed: the window fills it.
  const struct {
    u8 piece, x, y, w, h;
  } pieces[8] = {{0, (u8)(x - 1), (u8)(y - 1), 1, 1}, {1, x, (u8)(y - 1), w, 1}, {2, (u8)(x + w), (u8)(y - 1), 1, 1},
                 {3, (u8)(x - 1), y, 1, h},           {5, (u8)(x + w), y, 1, h}, {6, (u8)(x - 1), (u8)(y + h), 1, 1},
                 {7, x, (u8)(y + h), w, 1},           {8, (u8)(x + w), (u8)(y + h), 1, 1}};
  for (const auto &p : pieces) QJL_BGSysFillScrArea(bg, (u16)(charBase + p.piece), p.x, p.y, p.w, p.h, paletteNo);
  FrameTransfer(bg, transfer);
}

void BmpWin_DrawFrameEndOfHeap(const BmpWin *window, u32 transfer, u32 handle, u8 paletteNo) {
  BmpWin_DrawFrame(window, transfer, (u16)(handle & 0xFFFF), paletteNo);
}

// The cleared rectangle is the frame and the window's own area within it: 12 by 6 tiles for a 10
// by 4 window.
void BmpWin_ClearFrame(const BmpWin *window, u32 transfer) {
  QJL_BGSysFillScrArea(window->bgFrame, 0, (u8)(window->posX - 1), (u8)(window->posY - 1), (u8)(window->sizeX + 2),
                       (u8)(window->sizeY + 2), 0);
  FrameTransfer(window->bgFrame, transfer);
}

} // namespace QZ_NS
