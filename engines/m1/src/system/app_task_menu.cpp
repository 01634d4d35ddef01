// Touch-screen buttons. Frames are painted straight into each button's
// bitmap from the shared frame tiles; the active look is the resources'
// palette p, the inactive one p + 1, and colour 6 of p pulses.
#include "m1/app_task_menu.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/gx_queue.h"
#include "host/asset.h"
#include "m1/app_menu_common.h"
#include "m1/bg_sys.h"
#include "m1/font.h"
#include "m1/g2d_io.h"
#include "m1/key.h"
#include "m1/print_queue.h"
#include "m1/snd.h"
#include "m1/touch.h"
#include "m1/ui.h"

namespace QZ_NS {

QZ_MACHDATA char app_task_menu_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "app_task_menu_sFileName", app_task_menu_sFileName, "u8")

namespace {

// The phase is 16 bits wide, so a step of 1024 makes one pulse last 64 updates. The pulse colours
// hold five bits per channel, red lowest: 5 | 10 << 5 | 13 << 10 = 0x3545.
enum : u32 {
  SE_MOVE = 1352,
  SE_DECIDE = 1356,
  SE_BACK = 1361,
  TILE_BYTES = 32,
  MAIN_LAYERS = 4,
  PULSE_COLOUR = 6,
  TEXT_X = 10,
  TEXT_Y = 6,
  DEFAULT_WIDTH = 13,
  DEFAULT_HEIGHT = 3,
  FLASH_FRAMES = 16,
  PHASE_STEP = 1024,
  PULSE_FROM = 0x3545,  // (5, 10, 13)
  PULSE_TO = 0x7B2C,    // (12, 25, 30)
  TOUCH_BUTTONS = 24,
};

u32 PaletteKind(u8 layer) { return layer < MAIN_LAYERS ? G2DIO_PLTT_MAIN_BG : G2DIO_PLTT_SUB_BG; }
u32 PaletteDestination(u8 layer) {
  return layer < MAIN_LAYERS ? QVS_GFD_DST_2D_BG_PLTT_MAIN : QVS_GFD_DST_2D_BG_PLTT_SUB;
}

// Frames of a flash phase: 4 at speed 1, 2 at speed 2; never 0.
u32 FlashPeriod(u32 speed) { return speed && speed <= 4 ? 4 / speed : 1; }
// 16 updates at speed 1 and 8 at speed 2. With FlashPeriod that makes four phases at either speed:
// active, inactive, active, inactive.
u32 FlashLength(u32 speed) { return FLASH_FRAMES / (speed ? speed : 1); }

void Transfer(BmpWin *w) {
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
  QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(w));
}

// The pulse's weight: 4096 at phase 0, 0 half way round.
s32 PulseWeight(u16 phase) { return (FX_CosIdx(phase) + 4096) / 2; }

// Mixes each 5-bit channel on its own, so no carry crosses between them. Weight 0 gives from and
// 4096 gives to; at 2048, (5, 10, 13) and (12, 25, 30) give (8, 17, 21), as the division drops the
// fraction.
u16 Blend(u16 from, u16 to, s32 d) {
  u16 out = 0;
  for (u32 shift = 0; shift <= 10; shift += 5) {
    const s32 a = (from >> shift) & 0x1F, b = (to >> shift) & 0x1F;
    out = (u16)(out | ((a + (b - a) * d / 4096) & 0x1F) << shift);
  }
  return out;
}

// The colour the V-blank copies, by screen and palette: a menu freed in the
// frame it queued its pulse leaves the copy reading this, not its record.
QZ_MACHBSS u16 sQueuedPulse[2][16];

void QueuePulse(const AppTaskMenuRes *res, const u16 *colour) {
  // The slot is chosen by screen and palette, so buttons sharing both also share the pulse, and
  // the last one queued in a frame sets the colour.
  u16 *slot = &sQueuedPulse[res->layer < MAIN_LAYERS ? 0 : 1][res->palette & 15];
  *slot = *colour;
  // A palette takes 16 * 2 = 32 bytes, so colour 6 of palette 3 lies at 96 + 12 = 108. Only that
  // one colour is copied.
  QVS_GfdRegisterNewVramTransferTask(PaletteDestination(res->layer), res->palette * 32u + PULSE_COLOUR * 2u, slot, 2);
}

BOOL TextPending(PrintQueue *queue, const BmpWin *w) { return PrintQueue_IsBitmapPending(queue, BmpWin_GetBitmap(w)); }

void PrintItem(const AppTaskMenuRes *res, BmpWin *w, const AppTaskMenuItem *item, s32 x) {
  if (item->text) PrintQueue_PrintColor(res->queue, BmpWin_GetBitmap(w), x, TEXT_Y, item->text, res->font, item->colour);
}

// Shared by both menu constructors. The items, resources, anchor and sizes have to be set before
// AppTaskMenu_CreateWindows, which reads them to place and paint the buttons.
AppTaskMenu *CreateMenu(const AppTaskMenuSetup *setup, AppTaskMenuRes *res, u32 speed) {
  const HeapID heap = setup->heap;
  auto *m = (AppTaskMenu *)QJL_HeapAllocate(heap, sizeof(AppTaskMenu), TRUE, app_task_menu_sFileName, __LINE__);
  if (!m) return nullptr;
  m->count = setup->count;
  // Room for at least one item is asked for, so a menu with no buttons still gets an array to
  // free.
  m->items = (AppTaskMenuItem *)QJL_HeapAllocate(heap, (m->count ? m->count : 1) * sizeof(AppTaskMenuItem), TRUE,
                                                 app_task_menu_sFileName, __LINE__);
  // The caller's array may go once this returns, but only the text pointers are copied, not the
  // texts.
  if (m->count) std::memcpy(m->items, setup->items, m->count * sizeof(AppTaskMenuItem));
  m->heap = (u16)heap;
  m->anchor = setup->anchor;
  m->x = setup->x;
  m->y = setup->y;
  m->width = setup->width ? setup->width : (u8)DEFAULT_WIDTH;
  m->height = setup->height ? setup->height : (u8)DEFAULT_HEIGHT;
  m->res = res;
  AppTaskMenu_CreateWindows(m);
  // Buttons are created in the inactive palette. The cursor's button lights up only under key
  // control; after a touch none is marked.
  if (m->count && !GCTX_HIDIsUsingTouch()) AppTaskMenu_SetWindowActive(m->windows[m->cursor], res, 1);
  m->textPending = 1;
  m->speed = speed;
  return m;
}

// The column's top-left tile.
void Origin(const AppTaskMenu *m, u32 *left, u32 *top) {
  *left = m->x;
  *top = m->y;
  // With anchor 0, x and y are the top-left tile. Otherwise they lie just past the bottom-right
  // one: x 32, y 24, width 13 and four buttons of height 3 start at column 19, row 12. A column
  // too large for its corner starts at 0.
  if (m->anchor == 0) return;
  *left = m->x >= m->width ? m->x - m->width : 0;
  const u32 tall = (u32)m->height * m->count;
  *top = m->y >= tall ? m->y - tall : 0;
}

// Positions past the last button are ignored, which also covers an empty menu.
void Activate(AppTaskMenu *m, u8 position, u8 active) {
  if (position < m->count) AppTaskMenu_SetWindowActive(m->windows[position], m->res, active);
}

} // namespace

// The frame data points into frameFile, so the file stays allocated as long as the resources do.
// Menus and buttons keep a pointer to these resources and read them on every update, so the
// resources have to outlive them.
AppTaskMenuRes *AppTaskMenuRes_Create(u8 layer, u8 palette, QJL_Font *font, PrintQueue *queue, HeapID heap) {
  auto *res = (AppTaskMenuRes *)QJL_HeapAllocate(heap, sizeof(AppTaskMenuRes), TRUE, app_task_menu_sFileName,
                                                 __LINE__);
  if (!res) return nullptr;
  res->layer = layer;
  res->palette = palette;
  res->font = font;
  res->queue = queue;
  res->frameFile = QJL_G2DIOReadBGVCGR(getUIVarcIdx(), APP_TASK_MENU_FRAME_CHARS, FALSE, &res->frame, heap);
  // 64 bytes are two palettes: the active p and the inactive p + 1. Both have to be free on that
  // screen.
  QJL_BGSysLoadVCLRDefault(getUIVarcIdx(), APP_TASK_MENU_PALETTES, PaletteKind(layer), palette * 32u, 64, heap);
  return res;
}

// The font and the print queue are only borrowed and stay with the caller.
void AppTaskMenuRes_Free(AppTaskMenuRes *res) {
  if (!res) return;
  if (res->frameFile) QJL_HeapFree(res->frameFile);
  QJL_HeapFree(res);
}

void AppTaskMenu_DrawFrame(BmpWin *window, const AppTaskMenuRes *res, u32 type) {
  QJL_Bitmap *b = BmpWin_GetBitmap(window);
  const u32 W = BmpWin_GetSizeX(window), H = BmpWin_GetSizeY(window);
  const G2dCharacterData *f = res->frame;
  if (!b || !f || !f->pRawData) return;
  // Here i is the row and j the column. Tiles 0 to 8 are a 3 x 3 frame of corners, edges and
  // middle. Between the top and bottom rows, a type other than plain puts its own two tiles, 3 *
  // type + 6 and + 7, in columns W - 3 and W - 2; type 2 in a 13-wide button puts tiles 12 and 13
  // in columns 10 and 11.
  const auto tile = [&](u32 i, u32 j) -> u32 {
    if (i == 0) return j == 0 ? 0 : j == W - 1 ? 2 : 1;
    if (i == H - 1) return j == 0 ? 6 : j == W - 1 ? 8 : 7;
    if (type != APP_TASK_MENU_PLAIN && W >= 3 && j == W - 3) return 3 * type + 6;
    if (type != APP_TASK_MENU_PLAIN && W >= 3 && j == W - 2) return 3 * type + 7;
    return j == 0 ? 3 : j == W - 1 ? 5 : 4;
  };
  for (u32 i = 0; i < H; i++)
    for (u32 j = 0; j < W; j++) {
      // The product is 64 bits wide so that a large type cannot wrap round to an offset that
      // passes the size test.
      const u64 from = (u64)tile(i, j) * TILE_BYTES;
      u8 *to = b->pixels + (i * W + j) * TILE_BYTES;
      // A tile past the frame file is left blank.
      if (from + TILE_BYTES <= f->szByte) std::memcpy(to, (const u8 *)f->pRawData + from, TILE_BYTES);
      else std::memset(to, 0, TILE_BYTES);
    }
}

// 1 selects the active palette and 0 the inactive one; another value keeps the present palette and
// just sends the map again.
void AppTaskMenu_SetWindowActive(BmpWin *window, const AppTaskMenuRes *res, u8 active) {
  if (active == 1) BmpWin_SetPalette(window, res->palette);
  else if (active == 0) BmpWin_SetPalette(window, (u8)(res->palette + 1));
  BmpWin_FlushMap(window);
  QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(window));
}

void AppTaskMenu_CreateWindows(AppTaskMenu *m) {
  u32 left, top;
  Origin(m, &left, &top);
  m->windows = (BmpWin **)QJL_HeapAllocate((HeapID)m->heap, (m->count ? m->count : 1) * sizeof(BmpWin *), TRUE,
                                           app_task_menu_sFileName, __LINE__);
  for (u32 i = 0; i < m->count; i++) {
    BmpWin *w = BmpWin_CreateDynamic(m->res->layer, (u8)left, (u8)(top + i * m->height), m->width, m->height,
                                     (u8)(m->res->palette + 1), TRUE);
    m->windows[i] = w;
    AppTaskMenu_DrawFrame(w, m->res, m->items[i].type);
    PrintItem(m->res, w, &m->items[i], TEXT_X);
    // This shows the frame at once. The text is drawn later by the print queue, so
    // AppTaskMenu_Update transfers the window again when it is done.
    Transfer(w);
  }
}

AppTaskMenu *AppTaskMenu_Create(const AppTaskMenuSetup *setup, AppTaskMenuRes *res) {
  return CreateMenu(setup, res, 1);
}
AppTaskMenu *AppTaskMenu_CreateFastFlash(const AppTaskMenuSetup *setup, AppTaskMenuRes *res) {
  return CreateMenu(setup, res, 2);
}

void AppTaskMenu_UpdateKeys(AppTaskMenu *m) {
  if (m->locked || m->count == 0) return;
  const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  // After a touch, the first A, up or down press only brings the cursor back and does nothing
  // else. B is let through and decides at once.
  if (GCTX_HIDIsUsingTouch() && !(pressed & KEY_B)) {
    if (pressed & (KEY_A | KEY_B | KEY_UP | KEY_DOWN)) {
      Activate(m, m->cursor, 1);
      GCTX_HIDSetUsingTouch(FALSE);
      QJL_SndSEPlay(SE_MOVE);
    }
    return;
  }
  const u8 old = m->cursor;
  // Up wins if both are held, and the cursor wraps: with four buttons, up from 0 goes to 3 and
  // down from 3 goes to 0. Resetting the phase restarts the pulse at its brightest.
  if (typed & (KEY_UP | KEY_DOWN)) {
    m->cursor = (typed & KEY_UP) ? (u8)(m->cursor ? m->cursor - 1 : m->count - 1) : (u8)((m->cursor + 1u) % m->count);
    m->phase = 0;
    QJL_SndSEPlay(SE_MOVE);
  } else if (pressed & KEY_A) {
    m->decided = 1;
    QJL_SndSEPlay(m->items[m->cursor].type == APP_TASK_MENU_BACK ? SE_BACK : SE_DECIDE);
  } else if (pressed & KEY_B) {
    // B stands for the last button, whatever its type, so menus have to put their way out last.
    m->cursor = (u8)(m->count - 1);
    m->decided = 1;
    QJL_SndSEPlay(SE_BACK);
    GCTX_HIDSetUsingTouch(FALSE);
  }
  if (m->cursor != old) {
    Activate(m, old, 0);
    Activate(m, m->cursor, 1);
  }
}

// The lock is not looked at here: it holds back the keys alone.
void AppTaskMenu_UpdateTouch(AppTaskMenu *m) {
  if (m->count == 0) return;
  u32 left, top;
  Origin(m, &left, &top);
  // The screen holds at most 24 rows of buttons.
  u8 rects[4 * TOUCH_BUTTONS + 1];
  const u32 n = m->count < TOUCH_BUTTONS ? m->count : (u32)TOUCH_BUTTONS;
  // Edges have to fit a byte. The right edge of a button ending at column 32 is 255 and becomes
  // 254; without the cap, 256 would wrap to 0.
  const auto px = [](u32 v) { return (u8)(v > 254 ? 254 : v); };
  for (u32 i = 0; i < n; i++) {
    // Each rectangle is top, bottom, left, right in pixels. From row 12 with height 3, the first
    // button spans 96 to 120 and the next starts at 120.
    rects[4 * i] = px(8 * top + 8 * i * m->height);
    rects[4 * i + 1] = px(8 * top + 8 * (i + 1) * m->height);
    rects[4 * i + 2] = px(8 * left);
    rects[4 * i + 3] = px(8 * (left + m->width) - 1);
  }
  rects[4 * n] = TOUCH_HIT_END;
  const u32 hit = QJL_HIDGetTouchPressedRect(rects);
  // A result that is not a button's index ends the update with the cursor and touch mode
  // unchanged.
  if (hit >= m->count) return;
  GCTX_HIDSetUsingTouch(TRUE);
  // The old button is dimmed before the cursor moves and the new one lit after, so touching the
  // current button leaves it lit.
  Activate(m, m->cursor, 0);
  m->cursor = (u8)hit;
  m->decided = 1;
  Activate(m, m->cursor, 1);
  QJL_SndSEPlay(m->cursor != 0 && m->items[m->cursor].type == APP_TASK_MENU_BACK ? SE_BACK : SE_DECIDE);
}

// Call once per frame: it finishes pending text, then either flashes the decided button or reads
// input, and last advances the pulse. Once decided, input is no longer read.
void AppTaskMenu_Update(AppTaskMenu *m) {
  if (m->textPending) {
    bool pending = false;
    for (u32 i = 0; i < m->count; i++) pending = pending || TextPending(m->res->queue, m->windows[i]);
    if (!pending) {
      // The windows are transferred together, once no button has text waiting.
      for (u32 i = 0; i < m->count; i++) Transfer(m->windows[i]);
      m->textPending = 0;
    }
  }
  if (m->decided) {
    Activate(m, m->cursor, (m->flash / FlashPeriod(m->speed)) % 2 == 0 ? 1 : 0);
    // The count stops at 255 instead of wrapping, so a finished flash stays finished.
    if (m->flash < 255) m->flash++;
  } else {
    AppTaskMenu_UpdateKeys(m);
    // Touch is skipped when a key has just decided, so one update cannot decide twice.
    if (!m->decided) AppTaskMenu_UpdateTouch(m);
  }
  m->phase = (u16)(m->phase + PHASE_STEP);
  const s32 d = PulseWeight(m->phase);
  // The same blend as PULSE_FROM to PULSE_TO, written out: weight 0 gives (5, 10, 13) and 4096
  // gives (12, 25, 30).
  m->pulse = (u16)((5 + d * 7 / 4096) | (10 + d * 15 / 4096) << 5 | (13 + d * 17 / 4096) << 10);
  QueuePulse(m->res, &m->pulse);
}

BOOL AppTaskMenu_IsDecided(const AppTaskMenu *m) { return m->decided ? TRUE : FALSE; }
BOOL AppTaskMenu_IsFlashFinished(const AppTaskMenu *m) { return m->flash >= FlashLength(m->speed) ? TRUE : FALSE; }
u8 AppTaskMenu_GetCursorPos(const AppTaskMenu *m) { return m->cursor; }

// In touch mode the position is stored without lighting a button. It has to be below the count,
// because the key handling indexes the items with it.
void AppTaskMenu_SetCursorPos(AppTaskMenu *m, u8 position) {
  m->cursor = position;
  if (GCTX_HIDIsUsingTouch()) return;
  for (u32 i = 0; i < m->count; i++) Activate(m, (u8)i, i == position ? 1 : 0);
}

void AppTaskMenu_SetCursorActive(AppTaskMenu *m, u8 active) { Activate(m, m->cursor, active); }

// Locking also enters touch mode and dims the cursor. Unlocking only clears the flag, so the
// cursor stays dim until a key wakes it through AppTaskMenu_UpdateKeys.
void AppTaskMenu_SetLocked(AppTaskMenu *m, u32 locked) {
  m->locked = locked;
  if (!locked) return;
  GCTX_HIDSetUsingTouch(TRUE);
  Activate(m, m->cursor, 0);
}

void AppTaskMenu_Free(AppTaskMenu *m) {
  if (!m) return;
  // The queue draws in slices; a bitmap it still holds must not go first.
  for (u32 i = 0; i < m->count; i++)
    for (u32 slices = 0; slices < 100000 && TextPending(m->res->queue, m->windows[i]); slices++)
      PrintQueue_Main(m->res->queue);
  for (u32 i = 0; i < m->count; i++) {
    // The map cells are cleared while the window still exists; the layer is then queued once for
    // all the buttons.
    BmpWin_ClearScreen(m->windows[i]);
    BmpWin_Free(m->windows[i]);
  }
  QJL_BGSysQueueScrLoad(m->res->layer);
  QJL_HeapFree(m->windows);
  QJL_HeapFree(m->items);
  QJL_HeapFree(m);
}

// ---- single buttons

AppTaskMenuWin *AppTaskMenuWin_CreateCore(AppTaskMenuRes *res, const AppTaskMenuItem *item, u8 x, u8 y, u8 width,
                                          u8 height, u8 speed, BOOL centred, HeapID heap) {
  auto *b = (AppTaskMenuWin *)QJL_HeapAllocate(heap, sizeof(AppTaskMenuWin), TRUE, app_task_menu_sFileName,
                                               __LINE__);
  if (!b) return nullptr;
  b->window = BmpWin_CreateDynamic(res->layer, x, y, width, height, (u8)(res->palette + 1), TRUE);
  b->res = res;
  // The argument counts from 0 while the flash speed counts from 1, so 0 gives the 16-update
  // flash.
  b->speed = (u8)(1 + speed);
  b->from = PULSE_FROM;
  b->to = PULSE_TO;
  AppTaskMenu_DrawFrame(b->window, res, item->type);
  s32 textX = TEXT_X;
  // This comes to half the window's width less half the text's: 13 tiles and a 40-pixel text start
  // at 52 - 20 = 32. The signed casts let a text wider than its button start left of it.
  if (centred && item->text) textX = 8 + ((s32)width * 4 - (s32)QJL_FontGetBlockWidth(item->text, res->font, 0) / 2 - 8);
  PrintItem(res, b->window, item, textX);
  b->textPending = 1;
  return b;
}

AppTaskMenuWin *AppTaskMenuWin_CreateEx(AppTaskMenuRes *res, const AppTaskMenuItem *item, u8 x, u8 y, u8 width,
                                        u8 height, u8 speed, BOOL centred, HeapID heap) {
  AppTaskMenuWin *b = AppTaskMenuWin_CreateCore(res, item, x, y, width, height, speed, centred, heap);
  if (b) {
    BmpWin_FlushChar(b->window);
    BmpWin_FlushMap(b->window);
  }
  return b;
}

// The characters are not sent here. They follow with the first AppTaskMenuWin_Update that finds
// the text drawn.
AppTaskMenuWin *AppTaskMenuWin_CreateExNoChar(AppTaskMenuRes *res, const AppTaskMenuItem *item, u8 x, u8 y,
                                              u8 width, u8 height, u8 speed, BOOL centred, HeapID heap) {
  AppTaskMenuWin *b = AppTaskMenuWin_CreateCore(res, item, x, y, width, height, speed, centred, heap);
  if (b) BmpWin_FlushMap(b->window);
  return b;
}

AppTaskMenuWin *AppTaskMenuWin_Create(AppTaskMenuRes *res, const AppTaskMenuItem *item, u8 x, u8 y, u8 width,
                                      HeapID heap) {
  return AppTaskMenuWin_CreateEx(res, item, x, y, width, DEFAULT_HEIGHT, 0, FALSE, heap);
}

void AppTaskMenuWin_Update(AppTaskMenuWin *b) {
  if (b->textPending && !TextPending(b->res->queue, b->window)) {
    Transfer(b->window);
    b->textPending = 0;
  }
  // Flashing does not end by itself: the owner polls AppTaskMenuWin_IsFlashFinished and calls
  // AppTaskMenuWin_ResetFlash to use the button again.
  if (b->flashing) {
    AppTaskMenu_SetWindowActive(b->window, b->res, (b->flash / FlashPeriod(b->speed)) % 2 == 0 ? 1 : 0);
    if (b->flash < 255) b->flash++;
  }
  b->phase = (u16)(b->phase + PHASE_STEP);
  b->pulse = Blend(b->from, b->to, PulseWeight(b->phase));
  QueuePulse(b->res, &b->pulse);
}

void AppTaskMenuWin_SetActive(AppTaskMenuWin *b, u8 active) {
  b->phase = 0;
  AppTaskMenu_SetWindowActive(b->window, b->res, active);
}
void AppTaskMenuWin_SetFlashing(AppTaskMenuWin *b) { b->flashing = 1; }
BOOL AppTaskMenuWin_IsFlashing(const AppTaskMenuWin *b) { return b->flashing ? TRUE : FALSE; }
void AppTaskMenuWin_ResetFlash(AppTaskMenuWin *b) {
  b->flashing = 0;
  b->flash = 0;
}
BOOL AppTaskMenuWin_IsFlashFinished(const AppTaskMenuWin *b) { return b->flash >= FlashLength(b->speed) ? TRUE : FALSE; }
BOOL AppTaskMenuWin_IsUpdatingText(const AppTaskMenuWin *b) { return b->textPending ? TRUE : FALSE; }

// Tests the press in pixels with both edges included: a 13-wide button at column 2 takes x from 16
// to 120.
BOOL AppTaskMenuWin_IsTouched(const AppTaskMenuWin *b) {
  u32 tx, ty;
  if (!QJL_HIDGetTouchPressedPoint(&tx, &ty)) return FALSE;
  const u32 left = 8u * BmpWin_GetPosX(b->window), top = 8u * BmpWin_GetPosY(b->window);
  return tx >= left && tx <= left + 8u * BmpWin_GetSizeX(b->window) && ty >= top &&
                 ty <= top + 8u * BmpWin_GetSizeY(b->window)
             ? TRUE
             : FALSE;
}

// The palette is changed in the shared resources, so other buttons using them follow at their next
// change of look. Nothing is sent to the screen here, and no colours are loaded.
void AppTaskMenuWin_SetPalette(AppTaskMenuWin *b, AppTaskMenuRes *res, u8 palette, u16 from, u16 to) {
  res->palette = palette;
  BmpWin_SetPalette(b->window, (u8)(palette + 1));
  b->from = from;
  b->to = to;
}

void AppTaskMenuWin_ClearScreen(AppTaskMenuWin *b) {
  BmpWin_ClearScreen(b->window);
  QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(b->window));
}
void AppTaskMenuWin_FlushMap(AppTaskMenuWin *b) {
  BmpWin_FlushMap(b->window);
  QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(b->window));
}
// The window's cells stay in the layer's map, which is what AppTaskMenuWin_FreeKeepScreen relies
// on.
void AppTaskMenuWin_FreeCore(AppTaskMenuWin *b) {
  if (!b) return;
  BmpWin_Free(b->window);
  QJL_HeapFree(b);
}
void AppTaskMenuWin_FreeKeepScreen(AppTaskMenuWin *b) { AppTaskMenuWin_FreeCore(b); }
void AppTaskMenuWin_Free(AppTaskMenuWin *b) {
  if (!b) return;
  // Clearing needs the window, so it comes before the free.
  AppTaskMenuWin_ClearScreen(b);
  AppTaskMenuWin_FreeCore(b);
}

} // namespace QZ_NS
