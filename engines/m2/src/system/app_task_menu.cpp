// Task menu buttons: frames painted into each button's own pixels, the
// active palette's colour 6 pulsing, keys and touch, and the blink after a
// choice.
#include "m2/app_menu_common.h"
#include "m2/app_task_menu.h"

#include <cstdio>
#include <cstring>

#include "fx/fx_trig.h"
#include "base/machine_mem.h"
#include "gx/gx_queue.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/services.h"

namespace QZ_NS {

// Draws buttons as bitmap windows on a background layer and runs them, either as a column with a
// cursor or one at a time. A button's look changes through its palette alone: the active one uses
// the palette of the shared AppTaskMenuRes, the rest use the one after it, and the pixels stay as
// they are. Labels go through a print queue, so a button is sent once with its bare frame and
// again when its text is ready. The caller runs the update each frame, waits for the choice and
// its blink, then frees the menu, and the AppTaskMenuRes after it.
enum : u32 {
  UI_MEMBER_PALETTE = 31,
  UI_MEMBER_FRAME = 32,
  CHAR_BYTES = 32,
  LABEL_X = 10,
  LABEL_Y = 6,
  DEFAULT_WIDTH = 13,
  DEFAULT_HEIGHT = 3,
  PULSE_STEP = 1024,
  FX_ONE = 4096,
  // The next step lands on a quarter turn: the middle of the pulse.
  PULSE_RESTART = 0x4000 - PULSE_STEP,
  PULSE_COLOUR = 6,
  FLASH_FRAMES = 16,
  SE_MOVE = 1352,
  SE_DECIDE = 1356,
  SE_CANCEL = 1361,
  UP_DOWN = KEY_UP | KEY_DOWN,
};

// Colour 6 of the active palette at the start (A) and the far end (B) of its pulse.
static const u8 kPulseA[3] = {5, 10, 13};
static const u8 kPulseB[3] = {12, 25, 30};
// The same two colours as above, already packed: 5 | 10 << 5 | 13 << 10 is 0x3545. Single buttons
// start with them and may be given others.
enum : u16 { WIN_COLOUR_A = 0x3545, WIN_COLOUR_B = 0x7B2C };

// Layers 0 to 3 belong to the main screen, 4 and up to the sub screen, which have separate palette
// memory.
static bool IsSub(u8 bgFrame) { return bgFrame >= 4; }

AppTaskMenuRes *AppTaskMenuRes_Create(u8 bgFrame, u8 palette, QJL_Font *font, PrintQueue *printQueue,
                                      HeapID heapId) {
  AppTaskMenuRes *res = (AppTaskMenuRes *)QJL_HeapAlloc(heapId, sizeof(AppTaskMenuRes), TRUE);
  res->bgFrame = bgFrame;
  res->palette = palette;
  res->font = font;
  res->printQueue = printQueue;
  G2dCharacterData *chars = nullptr;
  // chars points to data that belongs to frameFile, so the file is kept as long as the
  // AppTaskMenuRes. If the read fails, frameChars stays unset and the frames come out clear.
  res->frameFile = QJL_G2DIOReadBGVCGR(getUIVarcIdx(), UI_MEMBER_FRAME, FALSE, &chars, heapId);
  if (res->frameFile && chars) {
    res->frameChars = (const u8 *)chars->pRawData;
    res->frameBytes = chars->szByte;
  }
  // 64 bytes are two palettes of 16 colours: the active one at palette and the inactive one at
  // palette + 1. Both slots must be free for the menu, so palette can be 14 at most.
  QJL_G2DIOLoadVCLR(getUIVarcIdx(), UI_MEMBER_PALETTE, IsSub(bgFrame) ? G2DIO_PLTT_SUB_BG : G2DIO_PLTT_MAIN_BG, 0,
                    palette * 32u, 64, heapId);
  return res;
}

// Menus and buttons keep a pointer to res and read it while being updated and freed, so they have
// to go first.
void AppTaskMenuRes_Free(AppTaskMenuRes *res) {
  if (res->frameFile) QJL_HeapFree(res->frameFile);
  QJL_HeapFree(res);
}

// Frame character `c` into character `at` of the bitmap; a character the
// file does not hold leaves the pixels clear.
static void PutFrameChar(const AppTaskMenuRes *res, u8 *pixels, u32 at, u32 c) {
  // A character is 8 x 8 pixels at 4 bits each, 32 bytes.
  u8 *dst = pixels + at * CHAR_BYTES;
  if (res->frameChars && (c + 1) * CHAR_BYTES <= res->frameBytes)
    std::memcpy(dst, res->frameChars + c * CHAR_BYTES, CHAR_BYTES);
  else
    std::memset(dst, 0, CHAR_BYTES);
}

void AppTaskMenu_DrawFrame(AppTaskMenuRes *res, BmpWin *window, s32 type) {
  const u32 w = window->sizeX, h = window->sizeY;
  u8 *pixels = window->bitmap->pixels;
  for (u32 y = 0; y < h; y++)
    for (u32 x = 0; x < w; x++) {
      // The frame is a 3 x 3 set of characters: corners are used once, edges and middle repeat.
      // The bottom right corner is 2 * 3 + 2 = 8.
      const u32 row = y == 0 ? 0 : y == h - 1 ? 2 : 1;
      const u32 col = x == 0 ? 0 : x == w - 1 ? 2 : 1;
      u32 c = row * 3 + col;
      // Types from 1 up put a mark of two characters near the right edge of the middle rows. In a
      // button 13 wide it fills columns 10 and 11, with characters 9 and 10 for type 1, and 12 and
      // 13 for type 2. The width test keeps w - 3, which is unsigned, from wrapping.
      if (row == 1 && type >= 1 && w >= 3) {
        if (x == w - 3) c = 3 * (u32)type + 6;
        if (x == w - 2) c = 3 * (u32)type + 7;
      }
      PutFrameChar(res, pixels, y * w + x, c);
    }
}

// The text is printed over the frame, so the frame has to be drawn before this is called.
static void QueueLabel(AppTaskMenuRes *res, BmpWin *window, const AppTaskMenuItem *item, bool centre) {
  s32 x = LABEL_X;
  // sizeX * 4 is half the width in pixels. With 13 columns and a label of 41 pixels, x is 52 - 42
  // / 2 = 31.
  if (centre) x = window->sizeX * 4 - ((s32)QJL_FontGetBlockWidth(item->label, res->font, 0) + 1) / 2;
  PrintQueue_PrintColor(res->printQueue, window->bitmap, x, LABEL_Y, item->label, res->font, item->colour);
}

// Changes the map entries alone. No pixels are sent, which makes it cheap enough for moving the
// cursor and blinking.
static void DrawState(const AppTaskMenuRes *res, BmpWin *window, bool active) {
  BmpWin_SetPalette(window, active ? res->palette : (u8)(res->palette + 1));
  BmpWin_FlushMap(window);
  QJL_BGSysQueueScrLoad(window->bgFrame);
}

// Sends pixels as well as map, for when the bitmap itself has changed.
static void Transfer(BmpWin *window) {
  BmpWin_FlushChar(window);
  BmpWin_FlushMap(window);
  QJL_BGSysQueueScrLoad(window->bgFrame);
}

// The colours the vertical blank's transfers read. A menu or button is often
// freed in the frame it pulsed, before its transfer runs, so the transfer
// reads a copy kept here; the copies are used in turn, and a frame never
// queues this many pulses.
enum : u32 { PULSES_SENT = 16 };
QZ_MACHBSS static u16 sPulseSent[PULSES_SENT];
QZ_MACHBSS static u32 sPulseNext;

// One step of the pulse of colour 6 into *colour, queued for the vertical
// blank's transfer.
static void Pulse(u16 *angle, u16 *colour, u16 a, u16 b, const AppTaskMenuRes *res) {
  *angle = (u16)(*angle + PULSE_STEP);
  // Brings the cosine from -4096..4096 to a weight of 0..4096, where 0 gives colour a and 4096
  // gives b. The angle wraps at 65536, so a full pulse takes 64 steps.
  const s32 f = (FX_CosIdx(*angle) + FX_ONE) / 2;
  u16 c = 0;
  // Each 5-bit channel is blended by itself, so none spills into its neighbour. Halfway, at f =
  // 2048, red from 5 to 12 gives 5 + (7 * 2048 >> 12) = 8.
  for (u32 i = 0; i < 3; i++) {
    const s32 ca = (a >> (5 * i)) & 31, cb = (b >> (5 * i)) & 31;
    c = (u16)(c | (ca + ((cb - ca) * f >> 12)) << (5 * i));
  }
  *colour = c;
  u16 *sent = &sPulseSent[sPulseNext];
  // The index is shared by the menus and buttons alike, and the seventeenth pulse reuses the first
  // copy.
  sPulseNext = (sPulseNext + 1) % PULSES_SENT;
  *sent = c;
  // For palette 3 the target is 3 * 32 + 6 * 2 = byte 108. The inactive palette is never written
  // here, so inactive buttons hold still.
  const u32 type = IsSub(res->bgFrame) ? QVS_GFD_DST_2D_BG_PLTT_SUB : QVS_GFD_DST_2D_BG_PLTT_MAIN;
  QVS_GfdRegisterNewVramTransferTask(type, res->palette * 32u + PULSE_COLOUR * 2, sent, 2);
}

static u16 Packed(const u8 *c) { return (u16)(c[0] | c[1] << 5 | c[2] << 10); }

// ---- the column

static AppTaskMenu *Create(const AppTaskMenuInit *init, AppTaskMenuRes *res, s32 flashSpeed) {
  // Works on its own copies of init and the entries, with a width or height of 0 replaced by the
  // default. On success the menu owns its windows, entries and touch table; on failure it has
  // undone its work and returns null, which the caller must check.
  const HeapID heap = (HeapID)init->heapId;
  AppTaskMenu *m = (AppTaskMenu *)QJL_HeapAlloc(heap, sizeof(AppTaskMenu), TRUE);
  m->init = *init;
  if (!m->init.width) m->init.width = DEFAULT_WIDTH;
  if (!m->init.height) m->init.height = DEFAULT_HEIGHT;
  m->res = res;
  m->flashSpeed = flashSpeed;
  const u32 n = init->itemCount;
  // Asks for at least one element, so that an empty menu still has blocks to free.
  m->items = (AppTaskMenuItem *)QJL_HeapAlloc(heap, sizeof(AppTaskMenuItem) * (n ? n : 1), TRUE);
  if (n) std::memcpy(m->items, init->items, sizeof(AppTaskMenuItem) * n);
  m->windows = (BmpWin **)QJL_HeapAlloc(heap, sizeof(BmpWin *) * (n ? n : 1), TRUE);
  const u8 w = m->init.width, h = m->init.height;
  // With the anchor at the bottom right, x and y are the edges just past the menu: x 32, y 21 and
  // four entries of 13 x 3 give left 19 and top 9.
  m->left = init->anchorBottomRight ? (u8)(init->x - w) : init->x;
  m->top = init->anchorBottomRight ? (u8)(init->y - h * n) : init->y;
  m->touchTable = (u8 *)QJL_HeapAlloc(heap, 4 * n + 4, TRUE);
  for (u32 i = 0; i < n; i++) {
    BmpWin *win = BmpWin_CreateDynamic(res->bgFrame, m->left, (u8)(m->top + i * h), w, h, (u8)(res->palette + 1),
                                       TRUE);
    if (!win) {
      // The layer's character space is full: no menu rather than half a one.
      std::fprintf(stderr, "qzport: task menu of %u entries of %u x %u doesn't fit layer %u's characters; not made\n",
                   (unsigned)n, (unsigned)w, (unsigned)h, (unsigned)res->bgFrame);
      // Window i was not made, so just those before it are undone.
      for (u32 k = 0; k < i; k++) {
        // The labels queued for it are printed before its pixels go.
        while (PrintQueue_IsBitmapPending(res->printQueue, m->windows[k]->bitmap)) PrintQueue_Main(res->printQueue);
        BmpWin_ClearScreen(m->windows[k]);
        BmpWin_Free(m->windows[k]);
      }
      QJL_BGSysQueueScrLoad(res->bgFrame);
      QJL_HeapFree(m->touchTable);
      QJL_HeapFree(m->windows);
      QJL_HeapFree(m->items);
      QJL_HeapFree(m);
      return nullptr;
    }
    m->windows[i] = win;
    // The order matters: frame, then label, then a first transfer that shows the frame at once.
    // The label follows through AppTaskMenu_UpdateText.
    AppTaskMenu_DrawFrame(res, win, m->items[i].type);
    QueueLabel(res, win, &m->items[i], false);
    Transfer(win);
    // An entry is top, bottom, left, right in pixels. Left 19 and width 13 end at 256, which a
    // byte can't hold, hence the - 1 that makes it 255.
    u8 *e = m->touchTable + 4 * i;
    e[0] = (u8)((m->top + i * h) * 8);
    e[1] = (u8)((m->top + (i + 1) * h) * 8);
    e[2] = (u8)(m->left * 8);
    e[3] = (u8)((m->left + w) * 8 - 1);
  }
  // Closes the table; the four spare bytes allocated for it leave room here.
  m->touchTable[4 * n] = 255;
  // While touch is in use no button is lit; the first key press lights one, in Keys.
  if (!GCTX_HIDIsUsingTouch() && n) DrawState(res, m->windows[0], true);
  m->textPending = 1;
  return m;
}

AppTaskMenu *AppTaskMenu_Create(const AppTaskMenuInit *init, AppTaskMenuRes *res) { return Create(init, res, 1); }

// Speed 2 halves both the length of each blink phase and the whole blink.
AppTaskMenu *AppTaskMenu_CreateFastFlash(const AppTaskMenuInit *init, AppTaskMenuRes *res) {
  return Create(init, res, 2);
}

static bool AnyPending(const AppTaskMenu *m) {
  for (u32 i = 0; i < m->init.itemCount; i++)
    if (PrintQueue_IsBitmapPending(m->res->printQueue, m->windows[i]->bitmap)) return true;
  return false;
}

// Waits for the last label and then sends the buttons together, once; after that textPending keeps
// it from running again.
void AppTaskMenu_UpdateText(AppTaskMenu *m) {
  if (!m->textPending || AnyPending(m)) return;
  for (u32 i = 0; i < m->init.itemCount; i++) Transfer(m->windows[i]);
  m->textPending = 0;
}

static void Decide(AppTaskMenu *m) {
  m->decided = 1;
  QJL_SndSEPlay(m->items[m->cursor].type == APPTASKMENU_BACK ? SE_CANCEL : SE_DECIDE);
}

static void Keys(AppTaskMenu *m) {
  // The lock holds back the keys alone; Touch does not look at it.
  if (m->locked) return;
  const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  const u32 n = m->init.itemCount;
  if (!n) return;
  // In touch mode B still works at once, while the other keys first bring the cursor back, further
  // down.
  if (!GCTX_HIDIsUsingTouch() || (pressed & KEY_B)) {
    const u8 old = m->cursor;
    if (typed & KEY_UP) {
      // The cursor wraps: with four entries, up from 0 goes to 3 and down from 3 to 0. With a
      // single entry it stays put and makes no sound.
      m->cursor = (u8)(m->cursor == 0 ? n - 1 : m->cursor - 1);
      m->pulseAngle = PULSE_RESTART;
      if (n > 1) QJL_SndSEPlay(SE_MOVE);
    } else if (typed & KEY_DOWN) {
      m->cursor = (u8)(m->cursor + 1u >= n ? 0 : m->cursor + 1);
      m->pulseAngle = PULSE_RESTART;
      if (n > 1) QJL_SndSEPlay(SE_MOVE);
    } else if (pressed & KEY_A) {
      Decide(m);
    } else if (pressed & KEY_B) {
      // B chooses the last entry whatever its type, so a menu with a way back should have it at
      // the end.
      m->cursor = (u8)(n - 1);
      m->decided = 1;
      QJL_SndSEPlay(SE_CANCEL);
      GCTX_HIDSetUsingTouch(FALSE);
    }
    if (m->cursor != old) {
      DrawState(m->res, m->windows[old], false);
      DrawState(m->res, m->windows[m->cursor], true);
    }
    return;
  }
  // The press that leaves touch mode just lights the cursor; even A decides nothing until it is
  // pressed again.
  if ((pressed & KEY_A) || (typed & UP_DOWN)) {
    DrawState(m->res, m->windows[m->cursor], true);
    GCTX_HIDSetUsingTouch(FALSE);
    QJL_SndSEPlay(SE_MOVE);
  }
}

static void Touch(AppTaskMenu *m) {
  const int hit = QJL_HIDGetTouchPressedRect(m->touchTable);
  // A negative hit means that no entry was touched.
  if (hit < 0 || hit >= (int)m->init.itemCount) return;
  GCTX_HIDSetUsingTouch(TRUE);
  // The old button is put out before the cursor moves, as its index is lost afterwards. Unlike a
  // key, a touch moves and decides in one go.
  DrawState(m->res, m->windows[m->cursor], false);
  m->cursor = (u8)hit;
  m->decided = 1;
  DrawState(m->res, m->windows[m->cursor], true);
  QJL_SndSEPlay(m->items[m->cursor].type == APPTASKMENU_BACK ? SE_CANCEL : SE_DECIDE);
}

void AppTaskMenu_Update(AppTaskMenu *m) {
  AppTaskMenu_UpdateText(m);
  // Once decided, input is no longer read and the blink runs instead. Touch is skipped if the keys
  // have just decided, so one frame makes one choice.
  if (m->decided) {
    if (m->init.itemCount) {
      // At speed 1 the button is lit for counts 0 to 3 and dark for 4 to 7; at speed 2 the phases
      // last two counts. A speed above 4 would make the inner division 0 and then divide by it.
      const bool on = (m->flashCount / (4 / m->flashSpeed)) % 2 == 0;
      DrawState(m->res, m->windows[m->cursor], on);
    }
    m->flashCount++;
  } else {
    Keys(m);
    if (!m->decided) Touch(m);
  }
  Pulse(&m->pulseAngle, &m->pulseColour, Packed(kPulseA), Packed(kPulseB), m->res);
}

BOOL AppTaskMenu_IsDecided(const AppTaskMenu *m) { return m->decided; }
u8 AppTaskMenu_GetCursorPos(const AppTaskMenu *m) { return m->cursor; }
// Turns true after 16 updates at speed 1 or 8 at speed 2, and stays so because the count keeps
// rising.
BOOL AppTaskMenu_IsFlashFinished(const AppTaskMenu *m) { return m->flashCount >= (s32)FLASH_FRAMES / m->flashSpeed; }

// A position past the end is ignored. In touch mode the cursor moves unseen and shows when a key
// is next pressed.
void AppTaskMenu_SetCursorPos(AppTaskMenu *m, u8 pos) {
  if (pos >= m->init.itemCount) return;
  m->cursor = pos;
  if (GCTX_HIDIsUsingTouch()) return;
  for (u32 i = 0; i < m->init.itemCount; i++) DrawState(m->res, m->windows[i], i == pos);
}

void AppTaskMenu_SetCursorActive(AppTaskMenu *m, BOOL active) {
  if (m->init.itemCount) DrawState(m->res, m->windows[m->cursor], active);
}

// Unlocking neither leaves touch mode nor lights the cursor again; the next key press does both.
void AppTaskMenu_SetLocked(AppTaskMenu *m, BOOL locked) {
  m->locked = locked;
  if (locked) {
    GCTX_HIDSetUsingTouch(TRUE);
    AppTaskMenu_SetCursorActive(m, FALSE);
  }
}

// Labels still in the queue are printed first, since the queue would otherwise write to bitmaps
// already freed. The AppTaskMenuRes is left for its owner to free.
void AppTaskMenu_Free(AppTaskMenu *m) {
  while (AnyPending(m)) PrintQueue_Main(m->res->printQueue);
  for (u32 i = 0; i < m->init.itemCount; i++) {
    BmpWin_ClearScreen(m->windows[i]);
    BmpWin_Free(m->windows[i]);
  }
  QJL_BGSysQueueScrLoad(m->res->bgFrame);
  QJL_HeapFree(m->touchTable);
  QJL_HeapFree(m->windows);
  QJL_HeapFree(m->items);
  QJL_HeapFree(m);
}

// ---- the single button

static AppTaskMenuWin *CreateWin(AppTaskMenuRes *res, const AppTaskMenuItem *item, u8 x, u8 y, u8 width, u8 height,
                                 BOOL fast, BOOL centre, HeapID heapId, bool chars) {
  AppTaskMenuWin *w = (AppTaskMenuWin *)QJL_HeapAlloc(heapId, sizeof(AppTaskMenuWin), TRUE);
  w->res = res;
  w->flashSpeed = fast ? 2 : 1;
  w->colourA = WIN_COLOUR_A;
  w->colourB = WIN_COLOUR_B;
  w->window = BmpWin_CreateDynamic(res->bgFrame, x, y, width, height, (u8)(res->palette + 1), TRUE);
  if (!w->window) {
    // The layer's character space is full: a button that shows nothing and
    // takes no touch, but still counts its blink, so its caller goes on.
    std::fprintf(stderr, "qzport: task menu button of %u x %u doesn't fit layer %u's characters; not drawn\n",
                 (unsigned)width, (unsigned)height, (unsigned)res->bgFrame);
    // textPending is set further down, so it is not set for this button, and AppTaskMenuWin_Update
    // never reaches for the bitmap of the absent window.
    return w;
  }
  AppTaskMenu_DrawFrame(res, w->window, item->type);
  QueueLabel(res, w->window, item, centre);
  // Without this the map shows what the layer's characters already hold until the label is
  // printed, when the update sends frame and text together.
  if (chars) BmpWin_FlushChar(w->window);
  BmpWin_FlushMap(w->window);
  QJL_BGSysQueueScrLoad(res->bgFrame);
  w->textPending = 1;
  return w;
}

AppTaskMenuWin *AppTaskMenuWin_Create(AppTaskMenuRes *res, const AppTaskMenuItem *item, u8 x, u8 y, u8 width,
                                      HeapID heapId) {
  return AppTaskMenuWin_CreateEx(res, item, x, y, width, DEFAULT_HEIGHT, FALSE, FALSE, heapId);
}

AppTaskMenuWin *AppTaskMenuWin_CreateEx(AppTaskMenuRes *res, const AppTaskMenuItem *item, u8 x, u8 y, u8 width,
                                        u8 height, BOOL fast, BOOL centre, HeapID heapId) {
  return CreateWin(res, item, x, y, width, height, fast, centre, heapId, true);
}

AppTaskMenuWin *AppTaskMenuWin_CreateExNoChar(AppTaskMenuRes *res, const AppTaskMenuItem *item, u8 x, u8 y,
                                              u8 width, u8 height, BOOL fast, BOOL centre, HeapID heapId) {
  return CreateWin(res, item, x, y, width, height, fast, centre, heapId, false);
}

void AppTaskMenuWin_Update(AppTaskMenuWin *w) {
  if (w->textPending && !PrintQueue_IsBitmapPending(w->res->printQueue, w->window->bitmap)) {
    Transfer(w->window);
    w->textPending = 0;
  }
  // A single button doesn't decide by itself: the caller tests the touch and starts the blink with
  // AppTaskMenuWin_SetFlashing.
  if (w->flashing) {
    if (w->window) DrawState(w->res, w->window, (w->flashCount / (4 / w->flashSpeed)) % 2 == 0);
    w->flashCount++;
  }
  // The angle is the button's own, but the colour written belongs to the palette of the shared
  // AppTaskMenuRes, whether this button is active or not.
  if (w->window) Pulse(&w->pulseAngle, &w->pulseColour, w->colourA, w->colourB, w->res);
}

// Restarting the angle makes the next update begin at the middle of the pulse.
void AppTaskMenuWin_SetActive(AppTaskMenuWin *w, BOOL active) {
  w->pulseAngle = PULSE_RESTART;
  if (w->window) DrawState(w->res, w->window, active);
}

// Stopping keeps both the count and the last look; AppTaskMenuWin_ResetFlash is needed before a
// new blink, or it would count as finished too early.
void AppTaskMenuWin_SetFlashing(AppTaskMenuWin *w, BOOL flag) { w->flashing = flag; }
BOOL AppTaskMenuWin_IsFlashing(const AppTaskMenuWin *w) { return w->flashing; }
BOOL AppTaskMenuWin_IsFlashFinished(const AppTaskMenuWin *w) { return w->flashCount >= FLASH_FRAMES / w->flashSpeed; }

void AppTaskMenuWin_ResetFlash(AppTaskMenuWin *w) {
  w->flashing = 0;
  w->flashCount = 0;
}

BOOL AppTaskMenuWin_IsUpdatingText(const AppTaskMenuWin *w) { return w->textPending; }

// Changes the shared AppTaskMenuRes, so other menus and buttons using it follow at their next
// redraw. It loads no colours: both palettes, the given one and the next, must already be in
// place. The button is left inactive.
void AppTaskMenuWin_SetPalette(AppTaskMenuWin *w, AppTaskMenuRes *res, u8 palette, u16 colourA, u16 colourB) {
  res->palette = palette;
  w->colourA = colourA;
  w->colourB = colourB;
  if (w->window) DrawState(res, w->window, false);
}

BOOL AppTaskMenuWin_IsTouched(const AppTaskMenuWin *w) {
  u32 x, y;
  if (!w->window || !QJL_HIDGetTouchPressedPoint(&x, &y)) return FALSE;
  const u32 left = w->window->posX * 8u, top = w->window->posY * 8u;
  // Both ends count: posX 2 with sizeX 8 accepts x from 16 to 80.
  return x >= left && x <= left + w->window->sizeX * 8u && y >= top && y <= top + w->window->sizeY * 8u;
}

void AppTaskMenuWin_ClearScreen(AppTaskMenuWin *w) {
  if (!w->window) return;
  BmpWin_ClearScreen(w->window);
  QJL_BGSysQueueScrLoad(w->window->bgFrame);
}

// Brings a button back after AppTaskMenuWin_ClearScreen, which leaves its window and pixels alone.
void AppTaskMenuWin_FlushMap(AppTaskMenuWin *w) {
  if (!w->window) return;
  BmpWin_FlushMap(w->window);
  QJL_BGSysQueueScrLoad(w->window->bgFrame);
}

// The screen is cleared first, while the window still exists to tell which part to clear.
void AppTaskMenuWin_Free(AppTaskMenuWin *w) {
  AppTaskMenuWin_ClearScreen(w);
  AppTaskMenuWin_FreeKeepScreen(w);
}

// Leaves the map entries on the layer, for a caller that replaces the screen itself.
void AppTaskMenuWin_FreeKeepScreen(AppTaskMenuWin *w) {
  BmpWin_Free(w->window);
  QJL_HeapFree(w);
}

} // namespace QZ_NS
