// Touch-screen list menus. The button graphics go to VRAM from a task of
// the vertical-wait queue; a menu reads only its own items and windows.
#include "e/touch_list_menu.h"

#include <cstring>

#include "e/font.h"
#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/sound_effects.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/text_printer.h"

namespace QZ_NS {

namespace {

// Builds a framed column of text buttons on a background layer and turns touches and key presses
// into the chosen item's value. A spawner holds the loaded graphics, and creating a menu queues a
// task that uploads them to the template's tile and palette slots. The caller polls
// TouchscreenListMenu_HandleInput until it returns something other than LIST_NOTHING_CHOSEN; by
// then the buttons are gone, but the record must still go to TouchscreenListMenu_Destroy. The
// spawner has to outlive any pending upload. Lit frame tiles mark the cursor, while highlighted
// text belongs to the blink after a choice.
enum : u32 {
  ARCHIVE = 165,
  PALETTE_MEMBER = 0,
  CHARS_MEMBER = 1,
  FONT = 4,
  VWAIT_PRIORITY = 128,
  SE_MENU = 1500,
  BLINK = 8,
  FILL_NORMAL = 3,
  FILL_HIGHLIGHT = 6,
  // The low byte is the same number as the matching fill, 3 here and 6 for the highlight, so
  // change a colour set and its fill together.
  COLOURS_NORMAL = 1 << 16 | 2 << 8 | 3,
  COLOURS_HIGHLIGHT = 4 << 16 | 5 << 8 | 6,
};
// Offsets from frameBaseTile, in groups of three tiles: left, middle, right. The right end of a
// separator is 6 + 2 = 8. The middle tile of the two SIDES groups is never placed, because the
// button's window lies there.
enum : u8 {
  TOP = 0, SIDES = 3, SEPARATOR = 6, BOTTOM = 9, TOP_LIT = 12, SIDES_LIT = 15, BELOW_LIT = 18, BOTTOM_LIT = 21,
  ABOVE_LIT = 24,
};
enum : u8 { CHOOSING = 0, CHOSEN = 1, FLAG_SILENT = 1, TOUCH_BITS = 0xFE };

// Heap record owned by the queued task. Either TransferTask frees it after the upload or
// CancelTransfer does, and both clear menu->transfer so that it is freed once.
struct Transfer {
  TouchscreenListMenu *menu;
  TouchscreenListMenuSpawner *spawner;
  BgConfig *bgConfig;
  u8 layer;
  u8 palette;
  u16 tile;
};

void TransferTask(SysTask *task, void *data) {
  auto *t = static_cast<Transfer *>(data);
  const TouchscreenListMenuSpawner *s = t->spawner;
  if (s->chars && s->chars->pRawData && s->chars->szByte)
    BG_LoadCharTilesData(t->bgConfig, t->layer, s->chars->pRawData, s->chars->szByte, t->tile);
  // 32 bytes are one palette of 16 two-byte colours; a shorter member is skipped rather than read
  // past its end.
  if (s->palette && s->palette->pRawData && s->palette->szByte >= 32) {
    BG_LoadPlttData(t->layer, s->palette->pRawData, 32, (u16)(t->palette * 32));
    // The palette buffer is addressed in colours and the layer's palette in bytes: slot 3 is byte
    // 96 above but colour 48 here.
    if (s->paletteData)
      PaletteData_LoadPalette(s->paletteData, s->palette->pRawData, t->layer < 4 ? PLTTBUF_MAIN_BG : PLTTBUF_SUB_BG,
                              (u16)(t->palette * 16), 32);
  }
  // The menu has to forget the task before it goes, or a later CancelTransfer would destroy it and
  // free the record a second time.
  t->menu->transfer = nullptr;
  SysTask_Destroy(task);
  Heap_Free(t);
}

// A menu gone before its upload ran takes the upload with it: the task
// would read the spawner's files after they were freed.
void CancelTransfer(TouchscreenListMenu *m) {
  if (!m->transfer) return;
  // The record is reachable only through the task, so fetch it before the task is destroyed.
  void *t = SysTask_GetData(m->transfer);
  SysTask_Destroy(m->transfer);
  Heap_Free(t);
  m->transfer = nullptr;
}

void Put(TouchscreenListMenu *m, u32 group, u32 col, u32 row, u32 width, u32 height, u32 piece) {
  const TouchscreenListMenuTemplate &t = m->tmpl;
  FillBgTilemapRect(t.bgConfig, t.bgLayer, (u16)(t.frameBaseTile + group + piece), (u8)col, (u8)row, (u8)width,
                    (u8)height, t.palette);
}

// An edge or separator row: its left, middle and right tiles.
void PutRow(TouchscreenListMenu *m, u32 group, u32 row) {
  Put(m, group, m->x, row, 1, 1, 0);
  Put(m, group, m->x + 1u, row, m->width, 1, 1);
  Put(m, group, m->x + m->width + 1u, row, 1, 1, 2);
}

// A button takes three rows, an edge or separator and two rows of sides, and a last edge closes
// the frame: 3n + 1 rows. With y = 4 and n = 3 the edges are rows 4 and 13, the separators 7 and
// 10. With the cursor on button 1, row 7 is ABOVE_LIT and row 10 BELOW_LIT. The count must not be
// 0, which CreateMenu ensures.
void DrawTiles(TouchscreenListMenu *m) {
  const u32 n = m->tmpl.count;
  PutRow(m, m->cursor == 0 ? TOP_LIT : TOP, m->y);
  PutRow(m, m->cursor == n - 1 ? BOTTOM_LIT : BOTTOM, m->y + 3 * n);
  for (u32 i = 0; i + 1 < n; i++)
    PutRow(m, i == m->cursor ? BELOW_LIT : i + 1 == m->cursor ? ABOVE_LIT : SEPARATOR, m->y + 3 * (i + 1));
  for (u32 i = 0; i < n; i++) {
    const u32 group = i == m->cursor ? SIDES_LIT : SIDES;
    Put(m, group, m->x, m->y + 3 * i + 1, 1, 2, 0);
    Put(m, group, m->x + m->width + 1u, m->y + 3 * i + 1, 1, 2, 2);
  }
}

void Redraw(TouchscreenListMenu *m) {
  DrawTiles(m);
  ScheduleBgTilemapBufferTransfer(m->tmpl.bgConfig, m->tmpl.bgLayer);
}

// A null text leaves a plain filled button. The window is refilled first so that a reprint in
// other colours leaves nothing of the old one.
void PrintButton(TouchscreenListMenu *m, u32 i, bool highlighted) {
  Window *w = &m->windows[i];
  const String *text = m->tmpl.items[i].text;
  FillWindowPixelBuffer(w, highlighted ? FILL_HIGHLIGHT : FILL_NORMAL);
  if (text) {
    const u32 width = FontID_String_GetWidth(FONT, text, 0), room = m->width * 8u;
    // Any flag above bit 0 centres the text: 50 pixels in a 10-tile button start at (80 - 50) / 2
    // = 15. Text wider than the button starts at 0, since the unsigned subtraction would wrap.
    const u32 x = (m->tmpl.flags & ~1u) ? (width < room ? (room - width) / 2 : 0) : m->tmpl.textMargin;
    AddTextPrinterParameterizedWithColor(w, FONT, text, x, 0, TEXT_SPEED_NO_COPY,
                                         highlighted ? COLOURS_HIGHLIGHT : COLOURS_NORMAL, nullptr);
  }
  ScheduleWindowCopyToVram(w);
}

void Sound(const TouchscreenListMenu *m) {
  if (!(m->inputFlags & FLAG_SILENT)) PlaySE(SE_MENU);
}

// Passes the current cursor, so callers must move it before they notify.
void Notify(TouchscreenListMenu *m, u32 event) {
  if (m->callback) m->callback(m, m->cursor, m->userData, event);
}

// Starts the blink but leaves the frame tiles alone; a caller that moves the cursor to another
// button must also call Redraw.
void Choose(TouchscreenListMenu *m, u8 button) {
  m->cursor = m->chosen = button;
  PrintButton(m, button, true);
  m->state = CHOSEN;
  m->blinkCounter = BLINK;
  Sound(m);
  Notify(m, TOUCH_MENU_CHOSEN);
}

// Width in whole tiles, rounded up: a widest text of 50 pixels with a margin of 4 gives 58 pixels,
// so (58 + 7) / 8 = 8 tiles.
u8 AutoWidth(const TouchscreenListMenuTemplate *t) {
  u32 widest = 0;
  for (u32 i = 0; i < t->count; i++) {
    if (!t->items[i].text) {
      QJX_AssertFail();
      continue;
    }
    const u32 w = FontID_String_GetWidth(FONT, t->items[i].text, 0);
    if (w > widest) widest = w;
  }
  return (u8)((((widest + 2u * t->textMargin) & 0xFF) + 7) / 8);
}

} // namespace

u32 MenuInputStateMgr_GetState(const MenuInputStateMgr *record) {
  if (*record > 1) QJX_AssertFail();
  return *record;
}

void MenuInputStateMgr_SetState(MenuInputStateMgr *record, u32 state) {
  if (state > 1) QJX_AssertFail();
  *record = state;
}

// A file that fails to load or unpack leaves its pointer null and the spawner is still returned;
// TransferTask then skips that part. A null paletteData skips just the palette buffer.
TouchscreenListMenuSpawner *TouchscreenListMenuSpawner_Create(u32 heapId, PaletteData *paletteData) {
  auto *s = static_cast<TouchscreenListMenuSpawner *>(Heap_Alloc(heapId, sizeof(TouchscreenListMenuSpawner)));
  if (!s) return nullptr;
  *s = {};
  s->heapId = heapId;
  s->paletteData = paletteData;
  s->charsFile = QjxGfxLoader_LoadFromVarc(ARCHIVE, CHARS_MEMBER, FALSE, heapId, FALSE);
  if (s->charsFile && !QVS_G2dGetUnpackedBGCharacterData(s->charsFile, &s->chars)) s->chars = nullptr;
  s->paletteFile = QjxGfxLoader_LoadFromVarc(ARCHIVE, PALETTE_MEMBER, FALSE, heapId, FALSE);
  if (s->paletteFile && !QVS_G2dGetUnpackedPaletteData(s->paletteFile, &s->palette)) s->palette = nullptr;
  return s;
}

// The unpacked chars and palette are not freed on their own, as they belong to the loaded files.
// Destroy menus with a pending upload first, because TransferTask reads this record.
void TouchscreenListMenuSpawner_Destroy(TouchscreenListMenuSpawner *spawner) {
  if (spawner->charsFile) Heap_Free(spawner->charsFile);
  if (spawner->paletteFile) Heap_Free(spawner->paletteFile);
  Heap_Free(spawner);
}

static TouchscreenListMenu *CreateMenu(TouchscreenListMenuSpawner *spawner, const TouchscreenListMenuTemplate *tmpl,
                                       u8 lastInputWasTouch, u8 x, u8 y, u8 width, u8 initialCursor, u32 alignment,
                                       TouchscreenListMenuCallback callback, void *userData, BOOL silent) {
  const u32 heapId = spawner->heapId, n = tmpl->count;
  if (n == 0) {
    QJX_AssertFail();
    return nullptr;
  }
  auto *m = static_cast<TouchscreenListMenu *>(Heap_Alloc(heapId, sizeof(TouchscreenListMenu)));
  if (!m) return nullptr;
  *m = {};
  m->spawner = spawner, m->tmpl = *tmpl, m->heapId = heapId;
  // An initial cursor past the last item falls back to the first.
  m->cursor = initialCursor < n ? initialCursor : 0;
  // Bit 0 silences the menu and bit 1 remembers that the last input was a touch.
  m->inputFlags = (u8)((lastInputWasTouch ? 1u : 0u) << 1 | (silent ? FLAG_SILENT : 0));
  m->y = y, m->callback = callback, m->userData = userData;
  m->width = width ? width : AutoWidth(tmpl);
  s32 left = x;
  switch (alignment) {
  case 0: break;
  case 1:
    // An even width makes the frame, two tiles wider, halve exactly: x = 16 and width 7 become
    // width 8 and left 16 - 5 = 11, covering columns 11 to 20.
    m->width = (u8)((m->width + 1) & ~1);
    left = x - (m->width + 2) / 2;
    break;
  // Here x is the column just past the right edge: x = 32 with width 8 gives left 22, covering
  // columns 22 to 31.
  case 2: left = x - (m->width + 2); break;
  default: QJX_AssertFail(); break;
  }
  m->x = (u8)(left < 0 ? 0 : left);
  m->windows = AllocWindows(heapId, (s32)n);
  // One entry more than there are buttons, for the end marker that stops the search.
  m->hitboxes = static_cast<TouchscreenHitbox *>(Heap_Alloc(heapId, (n + 1) * sizeof(TouchscreenHitbox)));
  if (!m->windows || !m->hitboxes) {
    if (m->windows) Heap_Free(m->windows);
    if (m->hitboxes) Heap_Free(m->hitboxes);
    Heap_Free(m);
    return nullptr;
  }
  for (u32 i = 0; i < n; i++) {
    // The window sits inside the frame, one column in and one row below its edge. Each takes 2 *
    // width tiles, so at width 8 button 2 starts 32 tiles after windowBaseTile.
    AddWindowParameterized(tmpl->bgConfig, &m->windows[i], tmpl->bgLayer, (u8)(m->x + 1), (u8)(m->y + 3 * i + 1),
                           m->width, 2, tmpl->palette, (u16)(tmpl->windowBaseTile + 2 * m->width * i));
    FillWindowPixelBuffer(&m->windows[i], FILL_NORMAL);
    // The same rectangle in pixels: y = 4 and i = 1 give 32 + 24 + 8 = 64, the top of tile row 8
    // where that window starts.
    const u32 top = 8u * m->y + 24 * i + 8, left8 = 8u * (m->x + 1);
    m->hitboxes[i].rect = {(u8)top, (u8)(top + 16), (u8)left8, (u8)(left8 + 8u * m->width)};
  }
  m->hitboxes[n].rect = {TOUCH_HITBOX_END, 0, 0, 0};
  // Failing to allocate the record or queue the task does not fail the menu; it is built without
  // its upload.
  if (auto *t = static_cast<Transfer *>(Heap_AllocAtEnd(heapId, sizeof(Transfer)))) {
    *t = {m, spawner, tmpl->bgConfig, tmpl->bgLayer, tmpl->palette, tmpl->frameBaseTile};
    m->transfer = SysTask_CreateOnVWaitQueue(TransferTask, t, VWAIT_PRIORITY);
    if (!m->transfer) Heap_Free(t);
  }
  DrawTiles(m);
  for (u32 i = 0; i < n; i++) PrintButton(m, i, false);
  Redraw(m);
  Sound(m);
  // The callback receives the menu before the creating call has returned it to the caller.
  Notify(m, TOUCH_MENU_CREATED);
  return m;
}

TouchscreenListMenu *TouchscreenListMenu_Create(TouchscreenListMenuSpawner *spawner,
                                                const TouchscreenListMenuTemplate *tmpl, u8 lastInputWasTouch, u8 x,
                                                u8 y, u8 width, u8 initialCursor) {
  return CreateMenu(spawner, tmpl, lastInputWasTouch, x, y, width, initialCursor, 0, nullptr, nullptr, FALSE);
}

TouchscreenListMenu *TouchscreenListMenu_CreateWithAlignment(TouchscreenListMenuSpawner *spawner,
                                                             const TouchscreenListMenuTemplate *tmpl,
                                                             u8 lastInputWasTouch, u8 x, u8 y, u8 width,
                                                             u8 initialCursor, u32 alignment) {
  return CreateMenu(spawner, tmpl, lastInputWasTouch, x, y, width, initialCursor, alignment, nullptr, nullptr, FALSE);
}

TouchscreenListMenu *TouchscreenListMenu_CreateWithCallback(TouchscreenListMenuSpawner *spawner,
                                                            const TouchscreenListMenuTemplate *tmpl,
                                                            u8 lastInputWasTouch, u8 x, u8 y, u8 width,
                                                            u8 initialCursor, TouchscreenListMenuCallback callback,
                                                            void *userData, BOOL silent) {
  return CreateMenu(spawner, tmpl, lastInputWasTouch, x, y, width, initialCursor, 0, callback, userData, silent);
}

// Call once per frame. A choice is reported after the blink, a cancel at once. Stop calling after
// LIST_CANCEL, because the hitboxes are freed by then.
s32 TouchscreenListMenu_HandleInput(TouchscreenListMenu *menu) {
  TouchscreenListMenu *m = menu;
  const u32 n = m->tmpl.count;
  if (m->state == CHOSEN) {
    if (m->blinkCounter == 0) {
      TouchscreenListMenu_DestroyButtons(m);
      return m->tmpl.items[m->chosen].value;
    }
    // From 8 the counter prints highlighted at 8 and 4 and normal at 6 and 2, so the value comes
    // on the ninth call after the choice.
    if (m->blinkCounter % 2 == 0) PrintButton(m, m->chosen, (m->blinkCounter / 2) % 2 == 0);
    m->blinkCounter--;
    return LIST_NOTHING_CHOSEN;
  }
  // Touch is tested first, so a touch that hits a button wins over keys pressed in the same frame.
  const s32 touched = TouchscreenHitbox_FindRectAtTouchNew(m->hitboxes);
  if (touched >= 0) {
    m->inputFlags = (u8)((m->inputFlags & FLAG_SILENT) | 1 << 1);
    Choose(m, (u8)touched);
    Redraw(m);
    return LIST_NOTHING_CHOSEN;
  }
  const u32 keys = gSystem.newKeys;
  // Any of these keys makes the keys the last input, even left and right, which move nothing.
  if (keys & (PAD_BUTTON_A | PAD_BUTTON_B | PAD_BUTTON_X | PAD_BUTTON_Y | PAD_KEY_UP | PAD_KEY_DOWN | PAD_KEY_LEFT |
              PAD_KEY_RIGHT))
    m->inputFlags &= FLAG_SILENT;
  if (keys & PAD_BUTTON_B) {
    Sound(m);
    // The callback runs while the windows still exist.
    Notify(m, TOUCH_MENU_CANCELLED);
    TouchscreenListMenu_DestroyButtons(m);
    return LIST_CANCEL;
  }
  if (keys & PAD_BUTTON_A) {
    // The cursor stays where it was, so the lit tiles are already right and no Redraw is needed.
    Choose(m, m->cursor);
    return LIST_NOTHING_CHOSEN;
  }
  const u8 before = m->cursor;
  const bool wrap = m->tmpl.flags & 1;
  // Adding n - 1 moves up without going below zero: with n = 4, cursor 0 goes to 3. Without
  // wrapping the cursor stops at the ends, and an unmoved cursor makes no sound and no event.
  if (keys & PAD_KEY_UP) m->cursor = wrap ? (u8)((m->cursor + n - 1) % n) : (u8)(m->cursor ? m->cursor - 1 : 0);
  else if (keys & PAD_KEY_DOWN) m->cursor = wrap ? (u8)((m->cursor + 1) % n) : (u8)((u32)m->cursor + 1 < n ? m->cursor + 1 : m->cursor);
  if (m->cursor != before) {
    Sound(m);
    Notify(m, TOUCH_MENU_MOVED);
    Redraw(m);
  }
  return LIST_NOTHING_CHOSEN;
}

u32 TouchscreenListMenu_WasLastInputTouch(TouchscreenListMenu *menu) { return menu->inputFlags >> 1; }

// Frees the windows and hitboxes but keeps the record, so the chosen value and the last input can
// still be read. Null windows mark it as done, which makes a second call harmless.
void TouchscreenListMenu_DestroyButtons(TouchscreenListMenu *menu) {
  TouchscreenListMenu *m = menu;
  if (!m->windows) return;
  for (u32 i = 0; i < m->tmpl.count; i++) ClearWindowTilemapAndScheduleTransfer(&m->windows[i]);
  // The area DrawTiles covers, frame columns included: three buttons of width 8 clear 10 columns
  // by 10 rows.
  FillBgTilemapRect(m->tmpl.bgConfig, m->tmpl.bgLayer, 0, m->x, m->y, (u8)(m->width + 2), (u8)(3 * m->tmpl.count + 1),
                    m->tmpl.palette);
  ScheduleBgTilemapBufferTransfer(m->tmpl.bgConfig, m->tmpl.bgLayer);
  Heap_Free(m->hitboxes);
  m->hitboxes = nullptr;
  WindowArray_Delete(m->windows, m->tmpl.count);
  m->windows = nullptr;
}

// Does not free windows or hitboxes, so TouchscreenListMenu_DestroyButtons must have run, through
// a result or directly. The pending upload is cancelled before the wipe, which would lose the task
// pointer.
void TouchscreenListMenu_Destroy(TouchscreenListMenu *menu) {
  CancelTransfer(menu);
  std::memset(menu, 0, sizeof *menu);
  Heap_Free(menu);
}

} // namespace QZ_NS
