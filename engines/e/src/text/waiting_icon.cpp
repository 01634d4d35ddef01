// The waiting icon. Its frames are the border with the icon image over it
// (read only inside the image's tiles); an end takes effect at the next
// vertical blank and the record is freed after it.
#include "e/waiting_icon.h"

#include <cstring>

#include "g2d/g2d_data.h"

#include "e/bg_config.h"
#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/window_frame.h"

namespace QZ_NS {

namespace {

// Animates a 16 by 16 pixel icon over the right border of a message window by rewriting the same
// four tiles in place. WaitingIcon_New composes eight frames from the border tiles in video memory
// and the icon image, places the cells and starts a vertical-blank task that steps the frames. The
// two ending functions just set endMode, which that task acts on, and queue the release of the
// record, so the caller must drop its pointer then. The window's frame tiles must be loaded before
// the icon is made.
enum : u32 { TILE = 32, BLOCK = 128, FRAMES = 8, STEP_VBLANKS = 16, END_RESTORE = 1, END_LEAVE = 2 };
enum : u32 { DRAW_TILES = 0, DRAW_PLACED = 1, DRAW_RESTORE = 2 };

// Covers the second and third columns past the window, two rows below its top: x = 2, y = 19 and
// width 27 give columns 30 and 31, rows 21 and 22.
void Place(WaitingIcon *icon, u16 upperLeft, u16 upperRight, u16 lowerLeft, u16 lowerRight) {
  Window *w = icon->window;
  const u8 x = (u8)(w->x + w->width + 1), y = (u8)(w->y + 2);
  FillBgTilemapRect(w->bgConfig, w->bgId, upperLeft, x, y, 1, 1, TILEMAP_FILL_KEEP_PALETTE);
  FillBgTilemapRect(w->bgConfig, w->bgId, upperRight, (u8)(x + 1), y, 1, 1, TILEMAP_FILL_KEEP_PALETTE);
  FillBgTilemapRect(w->bgConfig, w->bgId, lowerLeft, x, (u8)(y + 1), 1, 1, TILEMAP_FILL_KEEP_PALETTE);
  FillBgTilemapRect(w->bgConfig, w->bgId, lowerRight, (u8)(x + 1), (u8)(y + 1), 1, 1, TILEMAP_FILL_KEEP_PALETTE);
  BgCommitTilemapBufferToVram(w->bgConfig, w->bgId);
}

void WaitingIcon_Draw(WaitingIcon *icon, u32 mode) {
  Window *w = icon->window;
  const u16 b = icon->tileBase, first = (u16)(b + FRAME_ARROW_FIRST_TILE);
  if (mode == DRAW_RESTORE) {
    BG_LoadCharTilesData(w->bgConfig, w->bgId, icon->savedTiles, BLOCK, first);
    // Tiles 10 and 11 are the side pieces DrawMessageBoxRight puts in these two columns, so the
    // plain border returns.
    Place(icon, (u16)(b + 10), (u16)(b + 11), (u16)(b + 10), (u16)(b + 11));
    return;
  }
  BG_LoadCharTilesData(w->bgConfig, w->bgId, icon->frames[icon->frame], BLOCK, first);
  if (mode == DRAW_PLACED) Place(icon, first, (u16)(first + 1), (u16)(first + 2), (u16)(first + 3));
}

void WaitingIcon_AnimateTask(SysTask *task, void *data) {
  auto *icon = static_cast<WaitingIcon *>(data);
  // Tested before the counter so that no new frame is drawn once an end is asked for. END_LEAVE
  // keeps the last frame on screen.
  if (icon->endMode) {
    if (icon->endMode == END_RESTORE) WaitingIcon_Draw(icon, DRAW_RESTORE);
    SysTask_Destroy(task);
    return;
  }
  // A frame lasts 16 blanks, so the eight frames repeat every 128.
  if (++icon->counter < STEP_VBLANKS) return;
  icon->counter = 0;
  icon->frame = (icon->frame + 1) % FRAMES;
  WaitingIcon_Draw(icon, DRAW_TILES);
}

void FreeTask(SysTask *task, void *data) {
  Heap_Free(data);
  SysTask_Destroy(task);
}

void End(WaitingIcon *icon, u32 mode) {
  icon->endMode = mode & 3;
  if (!SysTask_CreateOnVWaitQueue(FreeTask, icon, 0)) QJX_AssertFail();
}

} // namespace

WaitingIcon *WaitingIcon_New(Window *window, u16 tileBase) {
  const u32 heapId = BgConfig_GetHeapId(window->bgConfig);
  auto *icon = static_cast<WaitingIcon *>(Heap_Alloc(heapId, sizeof(WaitingIcon)));
  if (!icon) return nullptr;
  // Zero also means frame 0 and no end requested, which the task relies on.
  std::memset(icon, 0, sizeof *icon);
  const u8 *chars = static_cast<const u8 *>(BgGetCharPtr(window->bgId));
  u8 border[2 * TILE] = {};
  if (chars) {
    std::memcpy(icon->savedTiles, chars + (tileBase + FRAME_ARROW_FIRST_TILE) * TILE, BLOCK);
    std::memcpy(border, chars + (tileBase + 10u) * TILE, sizeof border);
  }
  // A frame is two tiles over two. The side border repeats downwards, so one pair of tiles backs
  // both halves.
  for (auto &frame : icon->frames) {
    std::memcpy(frame, border, sizeof border);
    std::memcpy(frame + sizeof border, border, sizeof border);
  }
  G2dCharacterData *image = nullptr;
  void *file = QjxGfxLoader_GetCharData(FRAME_ARCHIVE, FRAME_WAIT_ICON_MEMBER, FALSE, &image, heapId);
  // The frames lie back to back, so they take the image as one strip 16 pixels wide and 128 tall.
  // Without a usable image the frames show plain border.
  if (file && image && image->pRawData && (u32)image->W * image->H * TILE <= image->szByte)
    BlitTileBuffer(static_cast<const u8 *>(image->pRawData), 0, 0, (u16)(image->W * 8), (u16)(image->H * 8),
                   &icon->frames[0][0], 16, 16 * FRAMES, 0, 0, 16, 16 * FRAMES);
  if (file) Heap_Free(file);
  icon->window = window;
  icon->tileBase = tileBase;
  // The window and tile base must be set by now, since the task draws through them.
  if (!SysTask_CreateOnVBlankQueue(WaitingIcon_AnimateTask, icon, 0)) QJX_AssertFail();
  WaitingIcon_Draw(icon, DRAW_PLACED);
  return icon;
}

void sub_0200F450(WaitingIcon *icon) { End(icon, END_RESTORE); }
void sub_0200F478(WaitingIcon *icon) { End(icon, END_LEAVE); }

} // namespace QZ_NS
