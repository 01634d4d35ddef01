// The link application's widgets: text windows with their print modes,
// window groups, the small menu, the pulsing selection list, the scrolling
// list, text on sprites, the two motion records, the palette blends and the
// particle holder. Each is owned and updated by whoever created it.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/key_system.h"
#include "m2/main.h"
#include "m2/particle.h"
#include "m2/shortcut_menu.h"
#include "m2/snd.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// ROM templates: the list menu's header and the scroll list's frame-list
// header with its touch table. The pointer fields are set here.
QZ_MACHDATA static ShortcutListHeaderRom sMenuListHeader = {};
// The string gives the field layout of the template and has to change together with the struct.
QZ_ASSET(QZ_GAME_CODE, "key_system_ui_sMenuListHeader", sMenuListHeader, "u32*3,u16*2,u8*6,u16,u32,u16*2,u32*3,s32,u32*12")
QZ_MACHDATA static FrameListSetup sScrollListSetup = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_ui_sScrollListSetup", sScrollListSetup, "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr")
QZ_MACHDATA static FrameListTouch sScrollListTouch[8] = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_ui_sScrollListTouch", sScrollListTouch, "u8*4,s32")

namespace {

// PULSE_STEP is added to a 16-bit angle, so one full pulse takes 65536 / 1024 = 64 updates.
enum : u32 {
  SE_CURSOR = 1352,
  SE_DECIDE = 1356,
  SE_CANCEL = 1361,
  SE_REFUSED = 1367,
  MSG_CHARS = 768,
  SHORT_CHARS = 128,
  FRAME_TRANSFER = 2,
  PULSE_STEP = 0x400,
  BLINK_UPDATES = 17,
  XFER_MAIN_BG_PLTT = 15,
  ITEM_ACTOR_X = 224,
  ITEM_ACTOR_DY = 16,
  FRAMELIST_IDLE_FLOOR = 0xFFFFFFF0u,
  SCROLL_SET_Y = 3,
};

constexpr s32 FX_ONE_PX = 4096;

// The low five bits of a print colour are its background index, used to fill the bitmap behind the
// text.
u8 BackColour(u16 colour) { return (u8)(colour & 0x1F); }

void FreeStream(KeySystemMsgWin *w) {
  if (w->stream) PrintStream_Delete(w->stream);
  w->stream = nullptr;
}

void FreeCursor(KeySystemMsgWin *w) {
  if (w->cursor) KeyCursor_Free(w->cursor);
  w->cursor = nullptr;
}

// Waits until the queue has finished with the bitmap, so half-printed text is not sent, and clears
// pending so that the characters go out once.
void FlushPrintWindow(PrintWindow *p, PrintQueue *q) {
  if (p->pending && p->window && !PrintQueue_IsBitmapPending(q, BmpWin_GetBitmap(p->window))) {
    BmpWin_FlushChar(p->window);
    p->pending = FALSE;
  }
}

} // namespace

// ---------------------------------------------------------------- text positions and colours

void KeySystem_CalcTextPos(u32 alignment, s32 x, s32 y, const QJL_Bitmap *bitmap, const QJL_StrBuf *str,
                           const QJL_Font *font, s32 *outX, s32 *outY) {
  // A missing bitmap, string or font counts as size 0, so the function can be called without them.
  const s32 W = bitmap ? QJL_BitmapGetWidth(bitmap) : 0, H = bitmap ? QJL_BitmapGetHeight(bitmap) : 0;
  const s32 tw = (str && font) ? (s32)QJL_FontGetBlockWidth(str, font, 0) : 0;
  const s32 th = (str && font) ? (s32)QJL_FontGetBlockHeight(str, font) : 0;
  switch (alignment) {
  // Centres and then adds the offset: a 50-pixel text in an 80-pixel bitmap with x = 0 starts at
  // 40 - 25 = 15. Text wider than the bitmap gets a negative start.
  case KEYSYS_ALIGN_CENTRE: x = W / 2 - tw / 2 + x, y = H / 2 - th / 2 + y; break;
  case KEYSYS_ALIGN_VCENTRE: y = H / 2 - th / 2 + y; break;
  // The same text with x = -4 starts at 80 - 50 - 4 = 26. Text too wide for the bitmap starts at
  // the offset itself, so its beginning stays visible.
  case KEYSYS_ALIGN_RIGHT: x = (W > tw ? W - tw : 0) + x; break;
  default: break;
  }
  *outX = x;
  *outY = y;
}

u16 KeySystem_BlendRGB(u16 a, u16 b, u16 angle) {
  // Maps the cosine from -4096..4096 to a weight of 0..4096. Angle 0 gives b, half a turn (0x8000)
  // gives a, and a quarter turn gives the middle.
  const s32 g = (FX_CosIdx(angle) + 4096) / 2;
  u16 out = 0;
  for (u32 shift = 0; shift < 15; shift += 5) {
    // Each five-bit channel is blended on its own: from 0 to 31 at weight 2048 gives 31 * 2048 >>
    // 12 = 15. Bit 15 of the inputs is dropped.
    const s32 ca = (a >> shift) & 31, cb = (b >> shift) & 31;
    out |= (u16)(((ca + ((cb - ca) * g >> 12)) & 31) << shift);
  }
  return out;
}

void KeySystem_BlendPalette(u32 kind, u16 *out, u16 angle, u32 palette, const u16 *a, const u16 *b) {
  for (u32 i = 0; i < 16; i++) out[i] = KeySystem_BlendRGB(a[i], b[i], angle);
  // A palette is 16 colours of two bytes, so palette 3 starts at byte 96.
  QVS_GfdRegisterNewVramTransferTask(kind, palette * 32, out, 32);
}

void KeySystem_BlendColor(u32 kind, u16 *out, u16 angle, u32 palette, u32 index, u16 a, u16 b) {
  *out = KeySystem_BlendRGB(a, b, angle);
  // The destination is a byte offset: palette 2, index 5 gives 64 + 10 = 74.
  QVS_GfdRegisterNewVramTransferTask(kind, palette * 32 + index * 2, out, 2);
}

QJL_StrBuf *KeySystem_LoadFormattedStr(QJL_WordSet *words, QJL_MsgData *msg, u32 index, HeapID heap) {
  QJL_StrBuf *tmpl = QJL_MsgDataLoadStrbufNew(msg, index);
  // Room for twice the template's characters plus one, so 10 characters give 21; the words put in
  // must fit within that. The caller frees the returned string, while the template is freed here.
  QJL_StrBuf *out = QJL_StrBufCreate(2 * QJL_StrBufGetCharCount(tmpl) + 1, heap);
  QJL_WordSetFormatStrbuf(words, out, tmpl);
  QJL_StrBufFree(tmpl);
  return out;
}

// ---------------------------------------------------------------- text windows

KeySystemMsgWin *KeySystemMsgWin_Create(u32 layer, u8 x, u8 y, u8 width, u8 height, u8 palette, QJL_Font *font,
                                        HeapID heap) {
  auto *w = (KeySystemMsgWin *)QJL_HeapAlloc(heap, sizeof(KeySystemMsgWin), TRUE);
  std::memset(w, 0, sizeof(*w));
  w->font = font;
  w->heap = (u16)heap;
  w->queue = PrintQueue_CreateDefault(heap);
  w->text = QJL_StrBufCreate(MSG_CHARS, heap);
  // Window creation can fail, so it comes before the print window and task manager are made; the
  // failure path then has three things to release. Callers may keep the null, since the public
  // functions here except KeySystemMsgWin_Print accept it.
  w->window = BmpWin_CreateDynamic(layer, x, y, width, height, palette, 1);
  if (!w->window) {
    // No room for its characters: no window, and nothing for its owner to wait for.
    std::fprintf(stderr, "key_system_ui: no characters for a %ux%u window on layer %u\n", (unsigned)width,
                 (unsigned)height, (unsigned)layer);
    QJL_StrBufFree(w->text);
    PrintQueue_Free(w->queue);
    QJL_HeapFree(w);
    return nullptr;
  }
  // The characters are cleared and sent before the map refers to them, so old character data does
  // not show.
  QJL_BitmapFill(BmpWin_GetBitmap(w->window), 0);
  BmpWin_FlushChar(w->window);
  BmpWin_FlushMap(w->window);
  PrintWindow_Init(&w->printWindow, w->window);
  w->tasks = QJL_TCBExMgrCreate(heap, heap, 1, 0);
  w->mode = KEYSYS_PRINT_IDLE;
  return w;
}

void KeySystemMsgWin_Free(KeySystemMsgWin *w) {
  if (!w) return;
  // The stream was created on this window's task manager, so it goes before the manager; the frame
  // is cleared while the window still exists.
  FreeStream(w);
  if (w->waitIcon) WaitIcon_Free(w->waitIcon);
  w->waitIcon = nullptr;
  FreeCursor(w);
  if (w->tasks) QJL_TCBExMgrFree(w->tasks);
  KeySystemMsgWin_ClearFrame(w);
  BmpWin_Free(w->window);
  QJL_StrBufFree(w->text);
  PrintQueue_Free(w->queue);
  QJL_HeapFree(w);
}

void KeySystemMsgWin_ClearFrame(KeySystemMsgWin *w) {
  if (!w) return;
  // A drawn frame covers tiles outside the window, which clearing the window's own area would
  // leave behind.
  if (w->frameDrawn) {
    BmpWin_ClearFrame(w->window, FRAME_TRANSFER);
    w->frameDrawn = 0;
  } else {
    BmpWin_ClearScreen(w->window);
  }
}

void KeySystemMsgWin_DrawFrame(KeySystemMsgWin *w, u16 charBase, u8 palette) {
  if (!w) return;
  BmpWin_DrawFrame(w->window, FRAME_TRANSFER, charBase, palette);
  w->frameDrawn = 1;
}

void KeySystemMsgWin_Clear(KeySystemMsgWin *w) {
  // Changes the bitmap alone; nothing is sent to the screen here.
  if (w) QJL_BitmapFill(BmpWin_GetBitmap(w->window), BackColour(w->colour));
}
void KeySystemMsgWin_SetColor(KeySystemMsgWin *w, u16 colour) {
  if (w) w->colour = colour;
}

void KeySystemMsgWin_SetPos(KeySystemMsgWin *w, s32 x, s32 y, u32 alignment) {
  if (!w) return;
  w->x = x;
  w->y = y;
  w->alignment = alignment;
}

void KeySystemMsgWin_PrintMsg(KeySystemMsgWin *w, QJL_MsgData *msg, u32 index, u32 mode) {
  if (!w) return;
  QJL_MsgDataLoadStrbuf(msg, index, w->text);
  KeySystemMsgWin_Print(w, mode);
}

void KeySystemMsgWin_PrintStr(KeySystemMsgWin *w, const QJL_StrBuf *str, u32 mode) {
  if (!w) return;
  QJL_StrBufCopy(w->text, str);
  KeySystemMsgWin_Print(w, mode);
}

// Prints whatever w->text holds, so the text must be loaded first. The window must not be null,
// unlike in the two wrappers above.
void KeySystemMsgWin_Print(KeySystemMsgWin *w, u32 mode) {
  // Drops unfinished jobs first: they would otherwise draw old text into the freshly filled
  // bitmap.
  PrintQueue_Clear(w->queue);
  QJL_Bitmap *bitmap = BmpWin_GetBitmap(w->window);
  const u8 back = BackColour(w->colour);
  QJL_BitmapFill(bitmap, back);
  FreeStream(w);
  FreeCursor(w);
  // This sets done as a side effect, which is why done is cleared at the end of the function.
  KeySystemMsgWin_StopWaitIcon(w);
  s32 x = 0, y = 0;
  KeySystem_CalcTextPos(w->alignment, w->x, w->y, bitmap, w->text, w->font, &x, &y);
  const HeapID heap = (HeapID)w->heap;
  // Both streaming modes use this, so the key handling is initialised afresh with every new
  // stream.
  auto stream = [&](s32 wait, s32 flags) {
    AppPrintsysCommon_Init(&w->advance, flags);
    w->stream = PrintStream_Create(w->window, x, y, w->text, w->font, wait, w->tasks, 0, heap, back);
  };
  switch (mode) {
  case KEYSYS_PRINT_NOW:
  case KEYSYS_PRINT_NOW_WAIT_ICON:
    PrintWindow_Print(&w->printWindow, w->queue, x, y, w->text, w->font, w->colour);
    if (mode == KEYSYS_PRINT_NOW_WAIT_ICON) w->waitIcon = WaitIcon_Create(QJL_VBlankGetTCBMgr(), w->window, back, 16, heap);
    // The icon variant is stored as the plain mode, because KeySystemMsgWin_Update treats the two
    // alike.
    w->mode = KEYSYS_PRINT_NOW;
    break;
  case KEYSYS_PRINT_STREAM:
  case KEYSYS_PRINT_STREAM_FIXED:
    // The fixed variant uses speed setting 1 and forbids speeding up, so neither the player's text
    // speed nor the keys change its pace.
    stream(mode == KEYSYS_PRINT_STREAM ? TextSpeed_GetCurrentWait() : TextSpeed_GetWait(1),
           mode == KEYSYS_PRINT_STREAM ? PRINTSYS_KEYS : PRINTSYS_KEYS | PRINTSYS_NO_SPEED_UP);
    w->cursor = KeyCursor_Create(back, TRUE, FALSE, heap);
    w->mode = KEYSYS_PRINT_STREAM;
    break;
  case KEYSYS_PRINT_STREAM_NO_CURSOR:
    // No cursor is made: the text waits until the owner calls KeySystemMsgWin_CreateCursor.
    stream(TextSpeed_GetCurrentWait(), PRINTSYS_KEYS);
    w->mode = KEYSYS_PRINT_STREAM_NO_CURSOR;
    break;
  default: break;
  }
  w->done = 0;
}

void KeySystemMsgWin_Update(KeySystemMsgWin *w) {
  if (!w) return;
  // Runs before the flush test, so text finished in this frame is also sent in this frame.
  PrintQueue_Main(w->queue);
  switch (w->mode) {
  case KEYSYS_PRINT_NOW:
    FlushPrintWindow(&w->printWindow, w->queue);
    w->done = w->printWindow.pending ? 0 : 1;
    break;
  case KEYSYS_PRINT_STREAM:
  case KEYSYS_PRINT_STREAM_NO_CURSOR:
    if (w->stream) {
      if (w->cursor) KeyCursor_Update(w->cursor, w->stream, w->window);
      // Without its cursor a mode-4 window waits: the owner lets it go on.
      if ((w->mode == KEYSYS_PRINT_STREAM || w->cursor) && AppPrintsysCommon_Update(&w->advance, w->stream))
        w->done = 1;
    }
    break;
  default: break;
  }
  // Drives the task manager on which the text stream was created, so a window that is not updated
  // stops printing.
  QJL_TCBExMgrUpdate(w->tasks);
}

BOOL KeySystemMsgWin_IsDone(const KeySystemMsgWin *w) { return !w || w->done ? TRUE : FALSE; }

void KeySystemMsgWin_StopWaitIcon(KeySystemMsgWin *w) {
  if (!w) return;
  // Set even when there is no icon, so the call also ends the wait on a window without one.
  w->done = 1;
  if (!w->waitIcon) return;
  WaitIcon_Free(w->waitIcon);
  w->waitIcon = nullptr;
  // Writes the window's own map and loads the layer again, so nothing of the freed icon stays on
  // screen.
  BmpWin_FlushMap(w->window);
  QJL_BGSysLoadScr(BmpWin_GetBGIndex(w->window));
}

void KeySystemMsgWin_CreateCursor(KeySystemMsgWin *w) {
  if (w && !w->cursor) w->cursor = KeyCursor_Create(BackColour(w->colour), TRUE, FALSE, (HeapID)w->heap);
}

void KeySystemMsgWin_SetPaletteNo(KeySystemMsgWin *w, u8 palette) {
  if (!w) return;
  s32 x = BmpWin_GetPosX(w->window), y = BmpWin_GetPosY(w->window);
  s32 width = BmpWin_GetSizeX(w->window), height = BmpWin_GetSizeY(w->window);
  // The frame is one tile wide on each side, so the area grows by two in both directions.
  if (w->frameDrawn) x -= 1, y -= 1, width += 2, height += 2;
  // At the left edge a framed window 10 tiles wide becomes x = -1, width 12, and is cut to x = 0,
  // width 11. Without the cut, the cast to u8 would turn -1 into 255. This function does not load
  // the screen; that is up to the caller.
  if (x < 0) width += x, x = 0;
  if (y < 0) height += y, y = 0;
  QJL_BGSysSetScrPaletteNo(BmpWin_GetBGIndex(w->window), (u8)x, (u8)y, (u8)width, (u8)height, palette);
}

// ---------------------------------------------------------------- window groups

KeySystemMsgWinGroup *KeySystemMsgWinGroup_Create(const KeySystemMsgWinTemplate *t, u32 count, u32 layer, u8 palette,
                                                  QJL_Font *font, QJL_MsgData *msg, HeapID heap) {
  auto *g = (KeySystemMsgWinGroup *)QJL_HeapAlloc(heap, sizeof(KeySystemMsgWinGroup), TRUE);
  g->count = count;
  g->windows = count ? (KeySystemMsgWin **)QJL_HeapAlloc(heap, sizeof(KeySystemMsgWin *) * count, TRUE) : nullptr;
  for (u32 i = 0; i < count; i++) {
    KeySystemMsgWin *w =
        KeySystemMsgWin_Create(layer, (u8)t[i].x, (u8)t[i].y, (u8)t[i].width, (u8)t[i].height, palette, font, heap);
    KeySystemMsgWin_SetColor(w, KEYSYS_COLOUR_TITLE);
    KeySystemMsgWin_PrintMsg(w, msg, t[i].msg, KEYSYS_PRINT_NOW);
    // A window that could not be created is stored as null and keeps its place, so indexes still
    // match the templates; update, done test and free accept it.
    g->windows[i] = w;
  }
  return g;
}

void KeySystemMsgWinGroup_Free(KeySystemMsgWinGroup *g) {
  if (!g) return;
  for (u32 i = 0; i < g->count; i++) KeySystemMsgWin_Free(g->windows[i]);
  if (g->windows) QJL_HeapFree(g->windows);
  QJL_HeapFree(g);
}

void KeySystemMsgWinGroup_Update(KeySystemMsgWinGroup *g) {
  for (u32 i = 0; i < g->count; i++) KeySystemMsgWin_Update(g->windows[i]);
}

// An empty group counts as done, and so does a null window in it.
BOOL KeySystemMsgWinGroup_IsDone(const KeySystemMsgWinGroup *g) {
  for (u32 i = 0; i < g->count; i++)
    if (!KeySystemMsgWin_IsDone(g->windows[i])) return FALSE;
  return TRUE;
}

// ---------------------------------------------------------------- the small menu

KeySystemMenu *KeySystemMenu_Create(const KeySystemMenuSetup *s, HeapID heap) {
  const u32 count = s->count < 4 ? s->count : 4;
  // Two tiles per row, growing upwards from a fixed bottom: three entries give y = 11 and height
  // 6, four give y = 9 and height 8.
  return KeySystemMenu_CreateAt(s, 21, (u8)(17 - 2 * count), 10, (u8)(2 * count), heap);
}

KeySystemMenu *KeySystemMenu_CreateAt(const KeySystemMenuSetup *s, u8 x, u8 y, u8 width, u8 height, HeapID heap) {
  auto *m = (KeySystemMenu *)QJL_HeapAlloc(heap, sizeof(KeySystemMenu), TRUE);
  std::memset(m, 0, sizeof(*m));
  // The queue is borrowed: its owner has to run it and free it, while the menu just checks whether
  // its bitmap is still pending.
  m->queue = s->queue;
  m->cancelValue = s->cancelValue;
  m->window = BmpWin_CreateDynamic(s->layer, x, y, width, height, (u8)s->textPalette, 1);
  BmpWin_DrawFrame(m->window, FRAME_TRANSFER, s->frameChar, (u8)s->framePalette);
  BmpWin_FlushChar(m->window);
  BmpWin_FlushMap(m->window);
  PrintWindow_Init(&m->printWindow, m->window);
  const u32 count = s->count < 4 ? s->count : 4;
  m->options = ListMenuCore_CreateOptionList(count, heap);
  // The option's value is its index, so that is what an update returns for a chosen row.
  for (u32 i = 0; i < count; i++) ListMenuCore_AppendMsgOption(m->options, s->msg, s->labels[i], (s32)i, heap);
  const ShortcutListHeaderRom &r = sMenuListHeader;
  BmpMenuListHeader header{};
  ShortcutListHeaderRom_Unpack(r, &header);
  // The fields from here on override the unpacked template, which would otherwise know nothing of
  // this menu's objects and sizes.
  header.options = m->options;
  header.count = (u16)count;
  // As many rows are shown as there are entries, so the menu has nothing to scroll.
  header.shownRows = (u16)count;
  header.printWindow = &m->printWindow;
  header.printQueue = s->queue;
  header.font = s->font;
  header.work = s->msg;
  m->list = BmpMenuList_Create(&header, 0, s->cursor, heap);
  BmpMenuList_LoadCursor(m->list, heap);
  if (!s->cancelAllowed) BmpMenuList_SetCancelDisabled(m->list, 1);
  return m;
}

s32 KeySystemMenu_Update(KeySystemMenu *m) {
  // Flushed before the list is updated, because this function is also what brings the printed
  // labels to the screen.
  FlushPrintWindow(&m->printWindow, m->queue);
  const s32 r = BmpMenuList_Update(m->list);
  // Cancel is turned into the value chosen at setup, so the caller can treat it like a chosen row.
  return r == LISTMENU_CANCEL ? (s32)m->cancelValue : r;
}

BOOL KeySystemMenu_UpdatePrint(KeySystemMenu *m) {
  FlushPrintWindow(&m->printWindow, m->queue);
  return m->printWindow.pending ? FALSE : TRUE;
}

void KeySystemMenu_Free(KeySystemMenu *m) {
  if (!m) return;
  // The list refers to the options and the window, so it goes first; the frame and map are cleared
  // before the window is freed.
  BmpMenuList_Free(m->list, nullptr, nullptr);
  ListMenuCore_FreeOptionList(m->options);
  BmpWin_ClearFrame(m->window, 0);
  BmpWin_ClearScreen(m->window);
  BmpWin_Free(m->window);
  QJL_HeapFree(m);
}

// ---------------------------------------------------------------- the selection list

static u32 ListCount(const KeySystemList *l) { return l->setup.count < 1 ? 1 : l->setup.count > 4 ? 4 : l->setup.count; }

static void ListPaletteAll(KeySystemList *l) {
  for (u32 i = 0; i < ListCount(l); i++) KeySystemMsgWin_SetPaletteNo(l->windows[i], (u8)l->setup.palette);
}

KeySystemList *KeySystemList_Create(const KeySystemListSetup *s, HeapID heap) {
  auto *l = (KeySystemList *)QJL_HeapAlloc(heap, sizeof(KeySystemList), TRUE);
  std::memset(l, 0, sizeof(*l));
  l->setup = *s;
  const u32 count = ListCount(l);
  // A start position outside the list falls back to the first row.
  l->cursor = (s32)(s->cursor < count ? s->cursor : 0);
  // Rows 1 and 2 of the application's second palette member.
  G2dPaletteData *pal = nullptr;
  if (void *file = QJL_G2DIOReadVCLR(KEYSYS_ARC, 1, &pal, heap)) {
    const u16 *colours = pal ? (const u16 *)pal->pRawData : nullptr;
    const u32 have = pal ? pal->szByte / 2 : 0;
    for (u32 j = 0; j < 16; j++) {
      // Colours 16 to 31 become the steady set and 32 to 47 the dim one. Colours beyond the end of
      // a short file become 0.
      l->steady[j] = 16 + j < have ? colours[16 + j] : 0;
      l->dim[j] = 32 + j < have ? colours[32 + j] : 0;
    }
    // Freed after copying, because the colours were read from inside the file.
    QJL_HeapFree(file);
  }
  for (u32 i = 0; i < count; i++) {
    const KeySystemListItem &it = s->items[i];
    KeySystemMsgWin *w =
        KeySystemMsgWin_Create(s->layer, it.x, it.y, it.width, it.height, (u8)s->palette, s->font, heap);
    // Set before clearing and printing, since both take the background from this colour.
    KeySystemMsgWin_SetColor(w, KEYSYS_COLOUR_ITEM);
    KeySystemMsgWin_Clear(w);
    KeySystemMsgWin_DrawFrame(w, (u16)s->frameChar, (u8)s->palette);
    KeySystemMsgWin_PrintMsg(w, s->msg, it.msg, KEYSYS_PRINT_NOW);
    l->windows[i] = w;
  }
  // The chosen row alone uses the next palette, which is the one KeySystemList_Draw pulses, so the
  // other rows keep steady colours.
  KeySystemMsgWin_SetPaletteNo(l->windows[l->cursor], (u8)(s->palette + 1));
  return l;
}

void KeySystemList_Free(KeySystemList *l) {
  if (!l) return;
  // Walks the whole array and not just the used count; unused entries are null from the memset.
  for (KeySystemMsgWin *w : l->windows)
    if (w) KeySystemMsgWin_Free(w);
  QJL_HeapFree(l);
}

void KeySystemList_Update(KeySystemList *l) {
  // Reset at the start, so a change can be seen until the next update and no longer.
  l->changed = 0;
  const u32 count = ListCount(l);
  if (l->state == KEYSYS_LIST_CHOOSING) {
    const u32 typed = GCTX_HIDGetTypedKeys(), pressed = GCTX_HIDGetPressedKeys();
    BOOL moved = FALSE, decided = FALSE;
    // One key is handled per update, in the order up, down, A, B; with up held, an A press in the
    // same frame is ignored.
    if (typed & KEY_UP) {
      QJL_SndSEPlay(SE_CURSOR);
      // Wraps around: with four rows, up from row 0 goes to row 3, and down from row 3 goes back
      // to row 0.
      l->cursor = l->cursor == 0 ? (s32)count - 1 : l->cursor - 1;
      moved = TRUE;
    } else if (typed & KEY_DOWN) {
      QJL_SndSEPlay(SE_CURSOR);
      l->cursor = l->cursor + 1 >= (s32)count ? 0 : l->cursor + 1;
      moved = TRUE;
    } else if (pressed & KEY_A) {
      // Without a callback every row is accepted. A refusal plays its sound and leaves the list in
      // the choosing state.
      decided = !l->setup.decide || l->setup.decide((u32)l->cursor, l->setup.decideData);
      QJL_SndSEPlay(decided ? SE_DECIDE : SE_REFUSED);
    } else if (pressed & KEY_B) {
      // B takes the leaving entry without asking.
      l->cursor = (s32)count - 1;
      l->changed = 1;
      QJL_SndSEPlay(SE_CANCEL);
      decided = TRUE;
    }
    l->phase = (u16)(l->phase + PULSE_STEP);
    if (moved) {
      ListPaletteAll(l);
      KeySystemMsgWin_SetPaletteNo(l->windows[l->cursor], (u8)(l->setup.palette + 1));
      l->changed = 1;
      // Angle 0 is the steady colour, so a newly reached row starts at full strength.
      l->phase = 0;
      QJL_BGSysQueueScrLoad(l->setup.layer);
    }
    if (decided) {
      ListPaletteAll(l);
      // Puts the steady colours in place at once, because the pulse may have stopped halfway; the
      // blink then switches between two fixed palettes.
      QJL_BGSysUploadStdPalette(l->setup.layer, l->steady, 32, (l->setup.palette + 1) * 32);
      l->state = KEYSYS_LIST_CONFIRMING;
      l->phase = 0;
      l->blink = 0;
    }
  } else if (l->state == KEYSYS_LIST_CONFIRMING) {
    // Changes every four updates: 0 to 3 plain, 4 to 7 highlighted, and so on, with 16 and 17
    // plain again.
    const u8 pal = (u8)((l->blink / 4) & 1 ? l->setup.palette + 1 : l->setup.palette);
    KeySystemMsgWin_SetPaletteNo(l->windows[l->cursor], pal);
    QJL_BGSysQueueScrLoad(l->setup.layer);
    l->phase = 0;
    // The count is compared before it is raised, so this state lasts 18 updates. The decided flag
    // follows on the next one.
    if (l->blink++ == BLINK_UPDATES) l->state = KEYSYS_LIST_DECIDED;
  } else {
    l->decided = 1;
  }
}

void KeySystemList_Draw(KeySystemList *l) {
  // The row windows are updated here and not in KeySystemList_Update, so without drawing the
  // labels are not printed.
  for (u32 i = 0; i < ListCount(l); i++) KeySystemMsgWin_Update(l->windows[i]);
  for (u32 j = 0; j < 16; j++)
    KeySystem_BlendColor(XFER_MAIN_BG_PLTT, &l->blended[j], l->phase, l->setup.palette + 1, j, l->dim[j],
                         l->steady[j]);
}

BOOL KeySystemList_IsPrinted(const KeySystemList *l) {
  for (u32 i = 0; i < ListCount(l); i++)
    if (!KeySystemMsgWin_IsDone(l->windows[i])) return FALSE;
  return TRUE;
}

BOOL KeySystemList_IsDecided(const KeySystemList *l) { return l->decided ? TRUE : FALSE; }
s32 KeySystemList_GetCursor(const KeySystemList *l) { return l->cursor; }
BOOL KeySystemList_IsChanged(const KeySystemList *l) { return l->changed ? TRUE : FALSE; }
KeySystemListSetup *KeySystemList_GetSetup(KeySystemList *l) { return &l->setup; }

// Returns to choosing with the cursor where it was. The phase needs no reset, as it has been 0
// since the decision.
void KeySystemList_Reset(KeySystemList *l) {
  l->state = KEYSYS_LIST_CHOOSING;
  l->decided = 0;
  ListPaletteAll(l);
  KeySystemMsgWin_SetPaletteNo(l->windows[l->cursor], (u8)(l->setup.palette + 1));
  QJL_BGSysQueueScrLoad(l->setup.layer);
}

// ---------------------------------------------------------------- the scroll list

static void KeySystemScrollList_PrintItem(void *work, u32 item, PrintWindow *window, s32 y, u32) {
  auto *l = (KeySystemScrollList *)work;
  const KeySystemScrollListSetup &s = l->setup;
  // Twelve is the limit of the label and actor entries, whatever count the setup gives.
  if (item < s.count && item < 12) {
    QJL_MsgDataLoadStrbuf(s.msg, s.labels[item], l->text);
    PrintWindow_Print(window, FrameList_GetPrintQueue(l->list), 0, 0, l->text, s.font, KEYSYS_COLOUR_ITEM);
    if (ClActor *a = s.actors[item]) {
      // The icon follows its row: the row's y plus 16, at a fixed x.
      ClActor_SetPos(a, ITEM_ACTOR_X, (s16)(y + ITEM_ACTOR_DY));
      ClActor_SetVisible(a, TRUE);
    }
  }
  // The arrows are refreshed with each printed row, from the list's scroll position at that time.
  if (s.arrowUp) ClActor_SetVisible(s.arrowUp, FrameList_GetScroll(l->list) != 0);
  if (s.arrowDown) ClActor_SetVisible(s.arrowDown, FrameList_CanScrollDown(l->list));
}

// Does nothing: the choice is taken from the return value of FrameList_Main in
// KeySystemScrollList_Update.
static void KeySystemScrollList_Select(void *, u32, u32) {}

static void KeySystemScrollList_Scroll(void *work, s8 delta) {
  auto *l = (KeySystemScrollList *)work;
  const KeySystemScrollListSetup &s = l->setup;
  for (u32 i = 0; i < s.count && i < 12; i++) {
    ClActor *a = s.actors[i];
    // A hidden icon is not moved; KeySystemScrollList_PrintItem gives it a fresh position when its
    // row is printed again.
    if (!a || !ClActor_IsVisible(a)) continue;
    s16 x = 0, y = 0;
    ClActor_GetPos(a, &x, &y);
    y = (s16)(y - delta);
    ClActor_SetPos(a, x, y);
    // Hidden once fully past the edge, so an icon does not travel on with a row that is no longer
    // shown.
    if (y < -11 || y > 267) ClActor_SetVisible(a, FALSE);
  }
  const u32 scroll = FrameList_GetScroll(l->list);
  // Blanks a strip 32 tiles wide and 4 high at five rows per scroll step, so scroll 2 gives row
  // 10. A negative delta does it on each call, a positive one just when a single scroll frame is
  // reported.
  if (delta < 0 || (delta > 0 && scroll != 0 && FrameList_GetScrollFrames(l->list) == 1))
    QJL_BGSysFillScrArea(s.layer, 0, 0, (u8)(5 * scroll), 32, 4, 16);
}

QZ_MACHDATA static FrameListCallbacks sScrollListCallbacks = {KeySystemScrollList_PrintItem, KeySystemScrollList_Select,
                                                              KeySystemScrollList_Scroll};

KeySystemScrollList *KeySystemScrollList_Create(const KeySystemScrollListSetup *s, HeapID heap) {
  auto *l = (KeySystemScrollList *)QJL_HeapAlloc(heap, sizeof(KeySystemScrollList), TRUE);
  std::memset(l, 0, sizeof(*l));
  l->text = QJL_StrBufCreate(SHORT_CHARS, heap);
  l->setup = *s;
  if (l->setup.count > 12) l->setup.count = 12;
  // Works on a copy, so the shared template stays unchanged for the next list.
  FrameListSetup f = sScrollListSetup;
  f.bgFrame = (u8)s->layer;
  f.textPalette = (u8)s->palette;
  f.cursorPalette = (u8)(s->palette + 1);
  f.maxItems = (u16)l->setup.count;
  f.cursorStart = (u8)s->cursor;
  f.pageRows = 4;
  f.scrollStart = 0;
  f.touchTable = sScrollListTouch;
  f.callbacks = &sScrollListCallbacks;
  f.work = l;
  l->list = FrameList_Create(&f, heap);
  // B is left out of the mask because KeySystemScrollList_Update handles it itself.
  FrameList_SetKeyMask(l->list, KEY_A | KEY_UP | KEY_DOWN);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(KEYSYS_ARC, heap);
  FrameList_LoadScreenPalette(l->list, arc, 12, FALSE, 0, s->screenValue, s->palette);
  FrameList_LoadCursorPalette(l->list, arc, 1, 1, 2);
  QJL_ArcToolFree(arc);
  // Each item's value is its index, which comes back as the result and is looked up in the setup's
  // values.
  for (u32 i = 0; i < l->setup.count; i++) FrameList_AddItem(l->list, 0, (s32)i);
  return l;
}

void KeySystemScrollList_Free(KeySystemScrollList *l) {
  if (!l) return;
  const u32 layer = l->setup.layer;
  FrameList_Free(l->list);
  QJL_StrBufFree(l->text);
  // Puts the layer's vertical scroll back to 0, or its next user would start shifted.
  QJL_BGSysMoveBGReq(layer, SCROLL_SET_Y, 0);
  QJL_HeapFree(l);
}

BOOL KeySystemScrollList_Start(KeySystemScrollList *l) {
  if (l->started) return TRUE;
  // Call repeatedly until it returns TRUE: drawing may take several calls, and the cursor and
  // scroll are restored only after it has finished.
  if (!FrameList_Draw(l->list)) return FALSE;
  FrameList_SetCursor(l->list, (u8)l->setup.cursor);
  // The saved scroll is skipped when the list cannot scroll down.
  if (FrameList_CanScrollDown(l->list) && l->setup.scroll) FrameList_ScrollBlocking(l->list, l->setup.scroll);
  l->started = 1;
  return TRUE;
}

s32 KeySystemScrollList_Update(KeySystemScrollList *l) {
  // Runs before the B test, so the list also advances in the frame in which B is pressed.
  const u32 r = (u32)FrameList_Main(l->list);
  const u32 last = l->setup.count ? l->setup.count - 1 : 0;
  if (GCTX_HIDGetPressedKeys() & KEY_B) {
    QJL_SndSEPlay(SE_CANCEL);
    // B answers like the last entry, which therefore has to be the leaving one.
    return (s32)l->setup.values[last];
  }
  // Compared unsigned, so the list's answers from -16 to -1 all mean that nothing was chosen.
  if (r >= FRAMELIST_IDLE_FLOOR) return -1;
  QJL_SndSEPlay(SE_DECIDE);
  // An index outside the list also gives the last entry's value, so the values are not read past
  // the count.
  return r < l->setup.count ? (s32)l->setup.values[r] : (s32)l->setup.values[last];
}

void KeySystemScrollList_GetPos(const KeySystemScrollList *l, u32 *cursor, u32 *scroll) {
  if (cursor) *cursor = FrameList_GetCursor(l->list);
  if (scroll) *scroll = FrameList_GetScroll(l->list);
}

// ---------------------------------------------------------------- text on sprites

KeySystemOamText *KeySystemOamText_Create(const KeySystemOamTextSetup *s, u8 width, u8 height, u32 paletteRes,
                                          u32 paletteOffset, u32 surface, BmpOam *system, HeapID heap) {
  auto *t = (KeySystemOamText *)QJL_HeapAlloc(heap, sizeof(KeySystemOamText), TRUE);
  std::memset(t, 0, sizeof(*t));
  t->queue = PrintQueue_CreateDefault(heap);
  t->text = QJL_StrBufCreate(SHORT_CHARS, heap);
  t->bitmap = QJL_BitmapCreate(width, height, 0x20, heap);
  BmpOamActorDesc d = {};
  d.bitmap = t->bitmap;
  d.x = s->x;
  d.y = s->y;
  d.paletteRes = paletteRes;
  d.paletteOffset = paletteOffset;
  d.softPriority = s->softPriority;
  d.bgPriority = s->bgPriority;
  d.surface = (u16)surface;
  // The actor may be missing: updating and freeing both test for it, and printing then still works
  // on the bitmap.
  t->actor = BmpOam_ActorAdd(system, &d);
  return t;
}

void KeySystemOamText_Free(KeySystemOamText *t) {
  if (!t) return;
  // The actor was made from the bitmap, so it is deleted first.
  if (t->actor) BmpOam_ActorDel(t->actor);
  QJL_BitmapFree(t->bitmap);
  QJL_StrBufFree(t->text);
  PrintQueue_Free(t->queue);
  QJL_HeapFree(t);
}

void KeySystemOamText_SetColor(KeySystemOamText *t, u16 colour) { t->colour = colour; }

// Prints into the bitmap only; the sprite shows the new text after KeySystemOamText_Update has
// transferred it.
void KeySystemOamText_Print(KeySystemOamText *t, QJL_MsgData *msg, u32 index, QJL_Font *font) {
  QJL_BitmapFill(t->bitmap, BackColour(t->colour));
  QJL_MsgDataLoadStrbuf(msg, index, t->text);
  s32 x = 0, y = 0;
  KeySystem_CalcTextPos(t->alignment, t->x, t->y, t->bitmap, t->text, font, &x, &y);
  PrintQueue_PrintColor(t->queue, t->bitmap, x, y, t->text, font, t->colour);
  t->pending = 1;
}

void KeySystemOamText_Update(KeySystemOamText *t) {
  PrintQueue_Main(t->queue);
  // The transfer waits until the queue has finished with the bitmap and happens once per print.
  if (t->pending && !PrintQueue_IsBitmapPending(t->queue, t->bitmap)) {
    if (t->actor) BmpOam_ActorBmpTrans(t->actor);
    t->pending = 0;
  }
}

BOOL KeySystemOamText_IsDone(const KeySystemOamText *t) { return t->pending ? FALSE : TRUE; }
BmpOamActor *KeySystemOamText_GetActor(const KeySystemOamText *t) { return t->actor; }

// ---------------------------------------------------------------- motion

void KeySystemTween_Init(KeySystemTween *t, s32 sx, s32 sy, s32 ex, s32 ey, s32 frames) {
  // Keeps the divisions below from dividing by zero; zero or negative frames end on the first
  // update.
  if (frames < 1) frames = 1;
  t->x = sx, t->y = sy;
  t->startX = sx, t->startY = sy;
  t->endX = ex, t->endY = ey;
  // The step has 12 fraction bits: 0 to 100 in 8 frames gives 51200, or 12.5 pixels. Multiplying
  // first keeps the fraction, but limits the distance to what fits in 32 bits after times 4096.
  t->stepX = (ex - sx) * 4096 / frames;
  t->stepY = (ey - sy) * 4096 / frames;
  t->counter = 0;
  t->frames = frames;
}

BOOL KeySystemTween_Update(KeySystemTween *t) {
  if (t->counter < t->frames - 1) {
    t->counter++;
    // Worked out from the start each time, so rounding does not add up: the example gives 12, then
    // 25, then 37.
    t->x = t->startX + (t->stepX * t->counter >> 12);
    t->y = t->startY + (t->stepY * t->counter >> 12);
    return FALSE;
  }
  // The last step takes the end point itself, so the target is met exactly. With 8 frames, seven
  // calls return FALSE and the eighth TRUE.
  t->x = t->endX;
  t->y = t->endY;
  return TRUE;
}

void KeySystemTween_GetPos(const KeySystemTween *t, s16 *x, s16 *y) {
  *x = (s16)t->x;
  *y = (s16)t->y;
}

void KeySystemAccelMove_Init(KeySystemAccelMove *m, s32 sx, s32 sy, s32 ex, s32 ey, FX_fx32 speed, s32 frames) {
  if (frames < 1) frames = 1;
  m->start = {sx * FX_ONE_PX, sy * FX_ONE_PX, 0};
  m->end = {ex * FX_ONE_PX, ey * FX_ONE_PX, 0};
  m->pos = m->start;
  const FX_fx32 d = VEC_Distance(&m->start, &m->end);
  VEC_Vec diff;
  VEC_Subtract(&m->end, &m->start, &diff);
  VEC_Normalize(&diff, &m->dir);
  m->speed = speed;
  // Solves distance = speed * t + accel * t * t / 2 for the acceleration. For 100 pixels at 4 per
  // frame over 10 frames it is 2 * (100 - 40) / 100 = 1.2. The squared frame count times 4096 must
  // fit in 32 bits, which holds up to 724 frames.
  m->accel = FX_Div(2 * (d - speed * frames), frames * frames * FX_ONE_PX);
  m->counter = 0;
  m->frames = frames;
}

BOOL KeySystemAccelMove_Update(KeySystemAccelMove *m) {
  if (m->counter < m->frames - 1) {
    // 64-bit, because the products below go beyond 32 bits before they are shifted back.
    const s64 k = ++m->counter;
    // Adding 2048, half of 4096, rounds to the nearest unit. In the example, frame 5 gives 20
    // pixels here and 15 from the second term, so 35 along the direction.
    const s64 first = ((s64)m->speed * (k * FX_ONE_PX) + 2048) >> 12;
    const s64 second = (((s64)m->accel * (k * k * FX_ONE_PX) + 2048) >> 12) / 2;
    VEC_MultAdd((FX_fx32)(first + second), &m->dir, &m->start, &m->pos);
    return FALSE;
  }
  // Ends on the exact target, whatever rounding the direction and acceleration carried.
  m->pos = m->end;
  return TRUE;
}

// The shift drops the fraction downwards, so -0.5 becomes -1.
void KeySystemAccelMove_GetPos(const KeySystemAccelMove *m, s16 *x, s16 *y) {
  *x = (s16)(m->pos.x >> 12);
  *y = (s16)(m->pos.y >> 12);
}

// ---------------------------------------------------------------- particles

KeySystemParticle *KeySystemParticle_Create(HeapID heap) {
  auto *p = (KeySystemParticle *)QJL_HeapAlloc(heap, sizeof(KeySystemParticle), TRUE);
  p->system = nullptr;
  // The work memory is kept for the holder's whole life and used again by each load.
  p->work = QJL_HeapAlloc(heap, KEYSYS_PARTICLE_WORK, TRUE);
  return p;
}

void KeySystemParticle_Free(KeySystemParticle *p) {
  if (!p) return;
  // The system's manager and pools live in the work memory: the system goes
  // before it.
  if (p->system) Particle_DeleteSystem(p->system);
  QJL_HeapFree(p->work);
  QJL_HeapFree(p);
}

void KeySystemParticle_Load(KeySystemParticle *p, ARCID arc, u32 member, HeapID heap) {
  // The new system is built in the same work memory, so the old one must be deleted before it is
  // overwritten.
  if (p->system) Particle_DeleteSystem(p->system);
  p->system = Particle_CreateSystem(p->work, KEYSYS_PARTICLE_WORK, TRUE, heap);
  void *resource = QJL_ArcSysReadHeapNew(arc, member, heap);
  // If the resource cannot be read, the system stays without one.
  if (p->system && resource) Particle_SetResource(p->system, resource, 1, nullptr);
}

void KeySystemParticle_Emit(KeySystemParticle *p, u32 emitter) {
  // Does nothing before a successful load. The emitter number is an index into the loaded
  // resource.
  if (p->system) Particle_CreateEmitterWithCallback(p->system, emitter, nullptr, nullptr);
}

} // namespace QZ_NS
