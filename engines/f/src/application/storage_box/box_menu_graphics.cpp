// The storage box's message box and menu on main layer 1: the framed
// message line, and the framed list of up to eight choices that grows up
// from the bottom right with its cursor and the markings' symbols.
#include <cstring>

#include "base/machine_mem.h"

#include "f/bg_config.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/storage_box.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/window.h"
#include "f/window_frame.h"
#include "g2d/g2d_data.h"

#include "host/asset.h"

namespace QZ_NS {

// Entry 0 shapes the message window and entry 1 the menu window, the same order MessageWindow and
// MenuWindow index by.
QZ_MACHDATA static WindowTemplate windowTemplate[2];
QZ_ASSET(QZ_GAME_CODE, "storage_box_BoxMenuGraphics_LoadGraphics.windowTemplate", windowTemplate, "u8*6,u16")

namespace {

enum : u32 {
  LAYER = 1,
  MESSAGE_ARCHIVE = 26,
  LABEL_BANK = 18,
  LABEL_OFFSET = 24,
  MEMBER_MARKING_GLYPHS = 25,
  STRING_LENGTH = 64,
  MENU_FRAME_TILE = 512,
  MENU_FRAME_PALETTE = 7,
  // The menu frame uses tiles 512 to 520, so the message frame's eighteen begin right behind it,
  // 521 to 538.
  MESSAGE_FRAME_TILE = 521,
  MESSAGE_FRAME_PALETTE = 8,
  MENU_LEFT = 19,
  MENU_WIDTH = 12,
  MENU_BOTTOM = 19,  // the row below the last item row
  MENU_PALETTE = 4,
  // One past the last tile of the menu: its final cell uses tile 784.
  MENU_LAST_TILE = 785,
  FILL = 15,
  ROW = 16,
  // Six glyphs in two states, each an 8 by 8 tile of 32 bytes at four bits a pixel: 384 bytes.
  GLYPH_SHEET_BYTES = 6 * 2 * 32,
  COLOUR_LABEL = 0x0B0C0F,
  MARKING_FIRST = BOX_MENU_MARKING_1,
  MARKING_LAST = BOX_MENU_MARKING_6,
};

u16 *Map(BoxMenuGraphics *m) { return (u16 *)Bg_GetTilemapBuffer(m->bgConfig, LAYER); }

// Packs one map cell, with the palette in the top four bits: palette 4 and tile 593 give 0x4251.
// Cells off the 32 by 32 map are dropped, so a frame at the edge can't wrap onto another row.
void Put(u16 *map, s32 column, s32 row, u32 palette, u32 tile) {
  if (column < 0 || column >= 32 || row < 0 || row >= 32) return;
  map[row * 32 + column] = (u16)(palette << 12 | tile);
}

// Changes just the buffer. The screen follows when the caller copies the tilemap to VRAM.
void Clear(u16 *map, s32 left, s32 top, s32 width, s32 height) {
  for (s32 r = top; r < top + height; r++)
    for (s32 c = left; c < left + width; c++)
      if (c >= 0 && c < 32 && r >= 0 && r < 32) map[r * 32 + c] = 0;
}

// Null before BoxMenuGraphics_LoadGraphics and after BoxMenuGraphics_Free, so the drawing calls
// return early then.
Window *MessageWindow(BoxMenuGraphics *m) { return m->windows ? &m->windows[0] : nullptr; }
Window *MenuWindow(BoxMenuGraphics *m) { return m->windows ? &m->windows[1] : nullptr; }

void DrawMessageBoxFrame(BoxMenuGraphics *m, const Window *w) {
  u16 *map = Map(m);
  if (!map) return;
  const s32 l = w->xPos, t = w->yPos, width = w->width, h = w->height;
  const u32 p = MESSAGE_FRAME_PALETTE, base = MESSAGE_FRAME_TILE;
  // Top, middle and bottom rows: two tiles left, the inside, three right.
  const auto row = [&](s32 y, u32 first, bool inside) {
    Put(map, l - 2, y, p, base + first);
    Put(map, l - 1, y, p, base + first + 1);
    if (inside)
      for (s32 c = 0; c < width; c++) Put(map, l + c, y, p, base + first + 2);
    // Two tiles on the left and three on the right make the frame five cells wider than the
    // window, the width ClearMessageBoxFromTilemap wipes.
    for (u32 k = 0; k < 3; k++) Put(map, l + width + (s32)k, y, p, base + first + 3 + k);
  };
  row(t - 1, 0, true);
  // Each frame row owns six tiles, hence the starts 0, 6 and 12. The middle rows skip their inside
  // tile, because the window's own text tiles already lie there.
  for (s32 y = t; y < t + h; y++) row(y, 6, false);
  row(t + h, 12, true);
}

void ClearMessageBoxFromTilemap(BoxMenuGraphics *m) {
  const Window *w = MessageWindow(m);
  u16 *map = Map(m);
  if (!w || !map) return;
  Clear(map, w->xPos - 2, w->yPos - 1, w->width + 5, w->height + 2);
}

void ClearMenuFromTilemap(BoxMenuGraphics *m) {
  const Window *w = MenuWindow(m);
  u16 *map = Map(m);
  if (!w || !map) return;
  // Wipes by the window's rectangle and a one-cell border, not by the number of entries, so it
  // needs no record of how long the last menu was.
  Clear(map, w->xPos - 1, w->yPos - 1, w->width + 2, w->height + 2);
}

// Nine tiles in reading order make the frame, and the fifth, base + 4, is left out because the
// entries cover the centre. The right edge lands in column 31, the last one of the map.
void DrawMenuFrame(BoxMenuGraphics *m, s32 top, s32 height) {
  u16 *map = Map(m);
  if (!map) return;
  const s32 l = MENU_LEFT, r = MENU_LEFT + MENU_WIDTH, bottom = top + height;
  const u32 p = MENU_FRAME_PALETTE, base = MENU_FRAME_TILE;
  Put(map, l - 1, top - 1, p, base + 0);
  for (s32 c = l; c < r; c++) Put(map, c, top - 1, p, base + 1);
  Put(map, r, top - 1, p, base + 2);
  for (s32 y = top; y < bottom; y++) {
    Put(map, l - 1, y, p, base + 3);
    Put(map, r, y, p, base + 5);
  }
  Put(map, l - 1, bottom, p, base + 6);
  for (s32 c = l; c < r; c++) Put(map, c, bottom, p, base + 7);
  Put(map, r, bottom, p, base + 8);
}

// The menu's entries are written here rather than by the window: its
// last 2c tile rows, from row 19 - 2c.
void PutMenuToTilemap(BoxMenuGraphics *m, u32 count) {
  u16 *map = Map(m);
  if (!map) return;
  const s32 rows = 2 * (s32)count, top = (s32)MENU_BOTTOM - rows;
  // An entry is two rows of twelve tiles, so 24. Three entries fill rows 13 to 18 with tiles 713
  // to 784, the bottom of the window's bitmap, where BoxMenuGraphics_ShowMenu draws them. A change
  // to the menu's width, base tile or item limit has to be matched here.
  u32 tile = MENU_LAST_TILE - 24 * count;
  for (s32 y = top; y < top + rows; y++)
    for (s32 c = 0; c < (s32)MENU_WIDTH; c++) Put(map, MENU_LEFT + c, y, MENU_PALETTE, tile++);
  DrawMenuFrame(m, top, rows);
}

// Copies glyph k from a sheet 48 pixels wide: the upper row when its bit is set, the lower when
// not. The target row counts from the top of the bitmap, which fits the markings menu because its
// eight entries fill the window and mark k is entry k.
void DrawMarking(BoxMenuGraphics *m, Window *w, u32 k, u8 markings) {
  const G2dCharacterData *sheet = (const G2dCharacterData *)m->markingGlyphs;
  // A missing or short sheet leaves the symbol undrawn instead of reading beyond its data.
  if (!sheet || sheet->szByte < GLYPH_SHEET_BYTES || k >= 6) return;
  Window_BlitBitmapRectWithTransparency(w, (const u8 *)sheet->pRawData, (u16)(8 * k), (markings >> k) & 1 ? 0 : 8, 48,
                                        16, 44, (u16)(ROW * k + 4), 8, 8, 255);
}

u32 MenuCount(const BoxMenu *menu) { return menu->count < BOX_MENU_ITEMS_MAX ? (u32)menu->count : (u32)BOX_MENU_ITEMS_MAX; }

// Repaints the ten-pixel strip left of the labels, which start at x 10, so the old cursor goes
// while the text stays. A cursor beyond the count is shown on the first row.
void DrawCursor(BoxMenuGraphics *m, Window *w, const BoxMenu *menu) {
  const u32 c = MenuCount(menu);
  const u32 y = ROW * (BOX_MENU_ITEMS_MAX - c);
  Window_FillRectWithColor(w, FILL, 0, (u16)y, 10, (u16)(ROW * c));
  if (c) Window_DrawMenuCursor(w, 0, y + ROW * (menu->cursor < c ? menu->cursor : 0));
}

}  // namespace

BOOL BoxMenuGraphics_Init(BoxMenuGraphics *menu, BoxGraphics *graphics, BoxAppMan *app, BgConfig *bgConfig,
                          SpriteList *, MessageLoader *boxMessages, StringTemplate *stringTemplate, u32 frameStyle,
                          VARC *archive) {
  BoxMenuGraphics *m = menu;
  // Zeroing first leaves windows null and both shown flags clear until
  // BoxMenuGraphics_LoadGraphics has run.
  std::memset(m, 0, sizeof *m);
  m->bgConfig = bgConfig;
  m->boxAppMan = app;
  // The pointers handed in are borrowed: BoxMenuGraphics_Free releases the label loader, the two
  // strings, the glyph block and the windows, but none of these.
  m->boxGraphics = graphics;
  m->boxMessages = boxMessages;
  m->stringTemplate = stringTemplate;
  m->frameStyle = frameStyle;
  m->menuLabels = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, MESSAGE_ARCHIVE, LABEL_BANK, HEAP_BOX_GRAPHICS);
  m->rawMessage = String_Init(STRING_LENGTH, HEAP_BOX_GRAPHICS);
  m->message = String_Init(STRING_LENGTH, HEAP_BOX_GRAPHICS);
  G2dCharacterData *sheet = nullptr;
  m->markingGlyphsBlock =
      Graphics_GetCharDataFromOpenVARC(archive, MEMBER_MARKING_GLYPHS, TRUE, &sheet, HEAP_BOX_GRAPHICS);
  m->markingGlyphs = sheet;
  return m->markingGlyphsBlock && m->rawMessage && m->message;
}

void BoxMenuGraphics_LoadGraphics(BoxMenuGraphics *menu) {
  BoxMenuGraphics *m = menu;
  m->windows = Window_New(HEAP_BOX_GRAPHICS, 2);
  if (m->windows)
    for (u32 i = 0; i < 2; i++) Window_AddFromTemplate(m->bgConfig, &m->windows[i], &windowTemplate[i]);
  // The tile and palette numbers must be the same ones the frame drawing puts in the map, or the
  // borders would show other tiles.
  LoadStandardWindowGraphics(m->bgConfig, LAYER, MENU_FRAME_TILE, MENU_FRAME_PALETTE, 0, HEAP_BOX_GRAPHICS);
  LoadMessageBoxGraphics(m->bgConfig, LAYER, MESSAGE_FRAME_TILE, MESSAGE_FRAME_PALETTE, (u8)m->frameStyle,
                         HEAP_BOX_GRAPHICS);
}

void BoxMenuGraphics_Free(BoxMenuGraphics *menu) {
  BoxMenuGraphics *m = menu;
  if (!m->windows) return;
  // Both windows are taken down while the array that holds them still exists; the array itself is
  // freed further on.
  Window_Remove(&m->windows[0]);
  Window_Remove(&m->windows[1]);
  if (m->markingGlyphsBlock) Heap_Free(m->markingGlyphsBlock);
  if (m->menuLabels) MessageLoader_Free(m->menuLabels);
  if (m->rawMessage) String_Free(m->rawMessage);
  if (m->message) String_Free(m->message);
  Heap_Free(m->windows);
  // The null pointer makes a second call return at once.
  m->windows = nullptr;
  m->markingGlyphsBlock = m->markingGlyphs = nullptr;
  m->menuLabels = nullptr;
  m->rawMessage = m->message = nullptr;
}

void BoxMenuGraphics_ShowMessage(BoxMenuGraphics *menu, u32 entry) {
  BoxMenuGraphics *m = menu;
  Window *w = MessageWindow(m);
  if (!w || !w->pixels) return;
  Window_PutToTilemap(w);
  DrawMessageBoxFrame(m, w);
  Window_FillTilemap(w, FILL);
  // rawMessage is scratch that the menu labels use as well, so its text lasts only until the next
  // message or menu is drawn.
  MessageLoader_GetString(m->boxMessages, entry, m->rawMessage);
  StringTemplate_Format(m->stringTemplate, m->message, m->rawMessage);
  Text_AddPrinterWithParams(w, 1, m->message, 0, 0, TEXT_SPEED_NO_TRANSFER, nullptr);
  // The printer ran without a transfer, so the finished pixels are sent here in one go, and the
  // map with the frame follows.
  Window_LoadTiles(w);
  Bg_CopyTilemapBufferToVRAM(m->bgConfig, LAYER);
  m->messageShown = 1;
}

void BoxMenuGraphics_ShowMenu(BoxMenuGraphics *menu, const BoxMenu *boxMenu) {
  BoxMenuGraphics *m = menu;
  Window *w = MenuWindow(m);
  if (!w || !w->pixels) return;
  // A shorter menu covers fewer rows. Going from seven entries to three would otherwise leave rows
  // 4 to 11 of the old one standing.
  if (m->menuShown) ClearMenuFromTilemap(m);
  Window_FillTilemap(w, FILL);
  const u32 c = MenuCount(boxMenu);
  // Entries sit at the bottom of a bitmap eight rows high: three entries start at y 80 and five at
  // y 48.
  u32 y = ROW * (BOX_MENU_ITEMS_MAX - c);
  for (u32 i = 0; i < c; i++, y += ROW) {
    const u32 id = boxMenu->items[i];
    // Marks are symbols, not text, so they take no label. Confirm and Cancel in the same menu
    // still go through the label bank.
    if (id >= MARKING_FIRST && id <= MARKING_LAST) {
      DrawMarking(m, w, id - MARKING_FIRST, boxMenu->markings);
      continue;
    }
    MessageLoader_GetString(m->menuLabels, id + LABEL_OFFSET, m->rawMessage);
    Text_AddPrinterWithParamsAndColor(w, 0, m->rawMessage, 10, y, TEXT_SPEED_NO_TRANSFER, COLOUR_LABEL, nullptr);
  }
  DrawCursor(m, w, boxMenu);
  PutMenuToTilemap(m, c);
  Window_LoadTiles(w);
  Bg_CopyTilemapBufferToVRAM(m->bgConfig, LAYER);
  m->menuShown = 1;
}

void BoxMenuGraphics_DrawMenuCursor(BoxMenuGraphics *menu, const BoxMenu *boxMenu) {
  Window *w = MenuWindow(menu);
  if (!w || !w->pixels) return;
  DrawCursor(menu, w, boxMenu);
  // Moving the cursor changes pixels but no map cell, so the tiles alone are sent.
  Window_LoadTiles(w);
}

// Redraws the six symbols over the old ones without touching labels or cursor. It expects the
// markings menu to be on show, as it draws into rows 0 to 5 whatever they hold.
void BoxMenuGraphics_UpdateMarkings(BoxMenuGraphics *menu, const BoxMenu *boxMenu) {
  Window *w = MenuWindow(menu);
  if (!w || !w->pixels) return;
  for (u32 k = 0; k < 6; k++) DrawMarking(menu, w, k, boxMenu->markings);
  Window_LoadTiles(w);
}

void BoxMenuGraphics_CloseMessageBox(BoxMenuGraphics *menu) {
  if (menu->messageShown) ClearMessageBoxFromTilemap(menu);
  if (menu->menuShown) ClearMenuFromTilemap(menu);
  menu->messageShown = menu->menuShown = 0;
  Bg_CopyTilemapBufferToVRAM(menu->bgConfig, LAYER);
}

// Takes down the menu and leaves the message and its flag as they are, unlike
// BoxMenuGraphics_CloseMessageBox, which clears both.
void BoxMenuGraphics_CloseMenu(BoxMenuGraphics *menu) {
  if (menu->menuShown) ClearMenuFromTilemap(menu);
  menu->menuShown = 0;
  Bg_CopyTilemapBufferToVRAM(menu->bgConfig, LAYER);
}

}  // namespace QZ_NS
