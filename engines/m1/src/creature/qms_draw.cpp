// Sentence drawing: the sentence expanded (number and missing words leave
// a marked gap), queued for printing, the digit icons and blank fields put
// where the marks measure, the icons moved with the layer's scroll.
#include "m1/qms_draw.h"

#include <cstring>

#include "gx/gx_disp.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/arc.h"
#include "m1/bg_sys.h"
#include "m1/ui.h"
#include "m1/wordset.h"

namespace QZ_NS {

// The palette count, BLANK_WIDTH and LINE_HEIGHT go straight into the loading and drawing calls
// below; the last two are in pixels. MAPPING_MASK keeps just the bits of the mode register that
// the three file choosers switch on.
enum : u32 { ICON_PALETTE_FILE = 1, ICON_PALETTES = 5, BLANK_WIDTH = 84, LINE_HEIGHT = 16, MAPPING_MASK = 0x300010 };
// Double speed for an application that updates 30 times a second, so the icons animate at the same
// real pace as at 60.
enum : s32 { AUTO_ANIM_30 = 2 * CLACT_ONE };

QZ_MACHDATA static char sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "qms_draw_sFileName", sFileName, "u8")

static u32 Mapping(u32 screen) { return (screen ? GXS_GetOBJVRamModeChar() : GX_GetOBJVRamModeChar()) & MAPPING_MASK; }

// By the screen's sprite character mapping: 1D 32 KB, 64 KB, 128 KB, other.
u32 QMSDraw_GetIconCharFile(u32 screen) {
  switch (Mapping(screen)) {
  case 0x10: return 45;
  case 0x100010: return 46;
  case 0x200010: return 44;
  default: return 38;
  }
}
// Unlike the character file, the 128 KB mapping has no case of its own here or in the animation
// choice below: it shares the default file with the remaining modes.
u32 QMSDraw_GetIconCellFile(u32 screen) {
  switch (Mapping(screen)) {
  case 0x10: return 33;
  case 0x100010: return 34;
  default: return 32;
  }
}
u32 QMSDraw_GetIconAnimFile(u32 screen) {
  switch (Mapping(screen)) {
  case 0x10: return 39;
  case 0x100010: return 40;
  default: return 38;
  }
}

// Layers 0 to 3 give surface 0 and higher ones surface 1. An icon's position must be read and
// written with the surface of its window's layer, or the coordinates refer to the other screen.
u32 QMSDraw_GetSurface(u32 layer) { return layer > 3 ? 1 : 0; }

void BmpWin_Transfer(BmpWin *window) {
  BmpWin_FlushChar(window);
  BmpWin_FlushMap(window);
  QJL_BGSysQueueScrLoad(window->layer);
}

// Null for a slot past the count, so callers test the result before use. The index is unsigned, so
// a negative number passed in is refused as well.
static QMSDrawSlot *Slot(const QMSDraw *d, u32 slot) { return slot < d->slotCount ? &d->slots[slot] : nullptr; }

static void QMSDrawRes_Load(QMSDraw *d, u32 paletteLine) {
  QMSDrawRes &r = d->res;
  const u32 target = r.screen ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(QMSDRAW_ICON_ARCHIVE, d->heapId);
  r.palette = ClActSys_LoadPlttRange(arc, ICON_PALETTE_FILE, target, paletteLine * 32u, 0, ICON_PALETTES, d->heapId);
  r.chars = ClActSys_LoadChars(arc, QMSDraw_GetIconCharFile(r.screen), FALSE, target, d->heapId);
  r.cellAnims =
      ClActSys_LoadCellAnims(arc, QMSDraw_GetIconCellFile(r.screen), QMSDraw_GetIconAnimFile(r.screen), d->heapId);
  QJL_ArcToolFree(arc);
}

// A negative handle marks a load that failed and holds nothing to release.
static void QMSDrawRes_Free(QMSDraw *d) {
  const QMSDrawRes &r = d->res;
  if (r.palette >= 0) ClActSys_FreePltt((u32)r.palette);
  if (r.chars >= 0) ClActSys_FreeChars((u32)r.chars);
  if (r.cellAnims >= 0) ClActSys_FreeCellAnims((u32)r.cellAnims);
}

// None when a resource is missing: its words then show no icon.
static ClActor *QMSDrawRes_CreateIcon(QMSDraw *d) {
  const QMSDrawRes &r = d->res;
  if (r.palette < 0 || r.chars < 0 || r.cellAnims < 0) return nullptr;
  const ClActorSetup a = {0, 0, 0, 0, 0};
  ClActor *icon = ClActor_Create(r.unit, (u16)r.chars, (u16)r.palette, (u16)r.cellAnims, &a, (u16)r.screen, d->heapId);
  if (!icon) return nullptr;
  // Icons start hidden: QMSDrawSlot_Main shows them once the sentence's text has been printed, so
  // digits don't appear ahead of their words.
  ClActor_SetVisible(icon, FALSE);
  ClActor_SetAutoAnim(icon, TRUE);
  if (GCTX_HIDGetUpdateRate() == 30) ClActor_SetAutoAnimSpeed(icon, AUTO_ANIM_30);
  return icon;
}

// One icon is made for each possible word up front, and printing merely places it. The slot starts
// with icons allowed but not yet drawn or visible.
static void QMSDrawSlot_Init(QMSDraw *d, QMSDrawSlot *s) {
  for (ClActor *&icon : s->icons) icon = QMSDrawRes_CreateIcon(d);
  s->flags = QMSDRAW_ICONS;
}

QMSDraw *QMSDraw_Create(ClActUnit *unit, u32 screen, PrintQueue *queue, QJL_Font *font, u32 paletteLine,
                        u32 slotCount, HeapID heap) {
  QMSDraw *d = (QMSDraw *)QJL_HeapAllocate(heap, sizeof(QMSDraw), TRUE, sFileName, __LINE__);
  d->heapId = (u16)heap;
  d->queue = queue;
  d->font = font;
  // The count is kept in one byte. Without the limit a request for 300 slots would wrap to 44.
  d->slotCount = (u8)(slotCount < 255 ? slotCount : 255);
  d->colour = 0x440;
  d->backColour = 15;
  d->res.unit = unit;
  d->res.screen = screen ? 1 : 0;
  // With no slots asked for, one is still allocated so the size isn't zero; Slot refuses its index
  // all the same.
  d->slots = (QMSDrawSlot *)QJL_HeapAllocate(heap, sizeof(QMSDrawSlot) * (d->slotCount ? d->slotCount : 1u), TRUE,
                                             sFileName, __LINE__);
  // The resources must come first, since QMSDrawRes_CreateIcon builds each icon from their
  // handles.
  QMSDrawRes_Load(d, paletteLine);
  for (u32 i = 0; i < d->slotCount; i++) QMSDrawSlot_Init(d, &d->slots[i]);
  return d;
}

static void QMSDrawSlot_Delete(QMSDrawSlot *s) {
  for (ClActor *&icon : s->icons)
    if (icon) {
      ClActor_Delete(icon);
      icon = nullptr;
    }
}

// The icons go before the characters, palette and cells they are drawn from, and the owner goes
// last because the earlier steps still read it.
void QMSDraw_Delete(QMSDraw *d) {
  for (u32 i = 0; i < d->slotCount; i++) QMSDrawSlot_Delete(&d->slots[i]);
  QJL_HeapFree(d->slots);
  QMSDrawRes_Free(d);
  QJL_HeapFree(d);
}

void QMSDraw_GetIconPos(const BmpWin *w, s32 x, u32 line, const QMSDrawOffset *offset, s16 *out) {
  out[0] = (s16)(offset->x + x + w->x * 8);
  out[1] = (s16)(offset->y + LINE_HEIGHT * line + w->y * 8);
}

// Number 1 shows sequence 0, number 2 sequence 1 and so on; 0 also falls to sequence 0 rather than
// wrapping below it. The icon takes the priority of the window's layer so that it is layered with
// its text.
static void QMSDraw_SetIcon(ClActor *icon, const BmpWin *w, s32 x, u32 line, u32 number,
                            const QMSDrawOffset *offset) {
  s16 pos[2];
  QMSDraw_GetIconPos(w, x, line, offset, pos);
  ClActor_SetSurfacePos(icon, pos[0], pos[1], (u16)QMSDraw_GetSurface(w->layer));
  ClActor_SetBgPriority(icon, QJL_BGSysGetBGPriority(w->layer));
  ClActor_SetSequence(icon, (u16)(number ? number - 1 : 0));
}

static void QMSDrawSlot_Print(QMSDraw *d, QMSDrawSlot *s, BmpWin *w, const QMSData *sentence,
                              const QMSDrawOffset *offset) {
  QMSData copy;
  // Validation works on a copy, so the caller's sentence stays as it was.
  QMSData_Copy(&copy, sentence);
  QMSData_Validate(&copy, TRUE, d->heapId);
  s->window = w;
  s->printing = 0;
  QJL_StrBuf *pattern = QMSData_GetSentenceString(&copy, d->heapId);
  u32 n = QJL_StrCmdGetWordSetCommandCount(pattern);
  // The flag and icon arrays have QMSDRAW_WORDS places, so further marks in the pattern are
  // ignored.
  if (n > QMSDRAW_WORDS) n = QMSDRAW_WORDS;
  bool blank[QMSDRAW_WORDS] = {};
  for (u32 i = 0; i < QMSDRAW_WORDS; i++) s->iconUsed[i] = 0;
  for (u32 i = 0; i < n; i++) {
    // A number word is replaced by an icon and a missing one by a blank field; other words are
    // simply part of the text and need nothing more here.
    if (QMSData_IsWordNumber(&copy, i)) s->iconUsed[i] = 1;
    else if (QMSData_GetWord(&copy, i) == QMS_NONE) blank[i] = true;
  }
  QJL_StrBuf *full = QMSData_ToStringWithWords(&copy, d->heapId, n);
  QJL_Bitmap *b = BmpWin_GetBitmap(w);
  QJL_BitmapFill(b, d->backColour);
  // This only queues the text. The printing flag set next makes QMSDraw_Main watch the queue and
  // send the characters when it is done.
  PrintQueue_PrintColor(d->queue, b, offset->x, offset->y, full, d->font, d->colour);
  s->printing = 1;
  for (u32 i = 0; i < n; i++) {
    // The pixel width and the line of the word's mark in the expanded text place the icon or blank
    // field, so both follow the lengths of the words before it.
    const s32 x = QJL_StrCmdGetStrWidthUntilWordSetIndex(full, i, d->font, 0);
    const u32 line = QJL_StrCmdCountLinesUntilWordSetIndex(full, i);
    if (s->iconUsed[i] && s->icons[i]) {
      QMSDraw_SetIcon(s->icons[i], w, x, line, QMSWord_GetNumber(QMSData_GetWord(&copy, i)), offset);
    } else if (blank[i]) {
      QJL_BitmapFillArea(b, (s16)(offset->x + x), (s16)(offset->y + LINE_HEIGHT * line), BLANK_WIDTH, LINE_HEIGHT,
                         d->backColour);
    }
  }
  QJL_StrBufFree(full);
  QJL_StrBufFree(pattern);
  // The map can go out at once, but the characters wait for QMSDrawSlot_Main, which flushes them
  // when the bitmap has left the queue.
  BmpWin_FlushMap(w);
  QJL_BGSysQueueScrLoad(w->layer);
  s->flags |= QMSDRAW_DRAWN | QMSDRAW_VISIBLE;
}

// A slot out of range or a null window is ignored and leaves the end flag alone. Otherwise the
// flag drops at once, so QMSDraw_IsPrintEnd doesn't report an earlier result before the next
// QMSDraw_Main.
void QMSDraw_PrintEx(QMSDraw *d, BmpWin *w, const QMSData *sentence, u32 slot, const QMSDrawOffset *offset) {
  QMSDrawSlot *s = Slot(d, slot);
  if (!s || !w) return;
  QMSDrawSlot_Print(d, s, w, sentence, offset);
  d->printEnd = FALSE;
}

void QMSDraw_Print(QMSDraw *d, BmpWin *w, const QMSData *sentence, u32 slot) {
  const QMSDrawOffset zero = {0, 0};
  QMSDraw_PrintEx(d, w, sentence, slot, &zero);
}

// Hidden icons move too, so they are in the right place if shown later.
static void MoveIcons(QMSDrawSlot *s, s32 dx, s32 dy) {
  const u16 surface = (u16)QMSDraw_GetSurface(s->window->layer);
  for (ClActor *icon : s->icons) {
    if (!icon) continue;
    s16 x, y;
    ClActor_GetSurfacePos(icon, &x, &y, surface);
    ClActor_SetSurfacePos(icon, (s16)(x + dx), (s16)(y + dy), surface);
  }
}

static void QMSDrawSlot_Main(QMSDraw *d, QMSDrawSlot *s) {
  // The characters are flushed once per print, on the first call that finds the bitmap no longer
  // pending.
  if (s->printing && !PrintQueue_IsBitmapPending(d->queue, BmpWin_GetBitmap(s->window))) {
    BmpWin_FlushChar(s->window);
    s->printing = 0;
  }
  // Visibility is applied again on each call while the slot is visible; this is how a change made
  // by QMSDraw_SetIconVisible reaches the icons.
  if (!s->printing && (s->flags & QMSDRAW_VISIBLE))
    for (u32 k = 0; k < QMSDRAW_WORDS; k++)
      if (s->iconUsed[k] && s->icons[k]) ClActor_SetVisible(s->icons[k], (s->flags & QMSDRAW_ICONS) != 0);
  if (d->followScroll) {
    const s32 x = QJL_BGSysGetBGOffsetX(s->window->layer), y = QJL_BGSysGetBGOffsetY(s->window->layer);
    if (x != s->lastScrollX || y != s->lastScrollY) {
      // Icons move against the scroll: from 10 to 14 the shift is 10 - 14 = -4. The first call
      // after a clear measures from 0 and so takes in the layer's whole scroll.
      MoveIcons(s, s->lastScrollX - x, s->lastScrollY - y);
      s->lastScrollX = x;
      s->lastScrollY = y;
    }
  }
}

// Must run regularly while sentences print. The end flag starts true and any slot still printing
// lowers it, so it means that no drawn slot is waiting.
void QMSDraw_Main(QMSDraw *d) {
  d->printEnd = TRUE;
  for (u32 i = 0; i < d->slotCount; i++) {
    QMSDrawSlot *s = &d->slots[i];
    if (!(s->flags & QMSDRAW_DRAWN) || !s->window) continue;
    QMSDrawSlot_Main(d, s);
    if (s->printing) d->printEnd = FALSE;
  }
}

BOOL QMSDraw_IsPrintEnd(const QMSDraw *d) { return d->printEnd != 0; }

// True from the print call on, even while the text is still queued.
BOOL QMSDraw_IsDrawn(const QMSDraw *d, u32 slot) {
  const QMSDrawSlot *s = Slot(d, slot);
  return s && (s->flags & QMSDRAW_DRAWN);
}

static void QMSDrawSlot_Clear(QMSDrawSlot *s, BOOL flush) {
  if (s->window) {
    QJL_BitmapFill(BmpWin_GetBitmap(s->window), 0);
    // Without flush only the bitmap in memory is emptied, and the caller has to transfer the
    // window. The icons below are hidden in both cases.
    if (flush) {
      BmpWin_FlushChar(s->window);
      BmpWin_ClearScreen(s->window);
      QJL_BGSysLoadScr(s->window->layer);
    }
  }
  for (ClActor *icon : s->icons)
    if (icon) ClActor_SetVisible(icon, FALSE);
  s->iconUsed[0] = s->iconUsed[1] = 0;
  // The icon permission survives a clear, so a choice made by QMSDraw_SetIconVisible holds for the
  // next sentence.
  s->flags &= (u8)~(QMSDRAW_DRAWN | QMSDRAW_VISIBLE);
  s->lastScrollX = s->lastScrollY = 0;
}

void QMSDraw_Clear(QMSDraw *d, u32 slot, BOOL flush) {
  if (QMSDrawSlot *s = Slot(d, slot)) QMSDrawSlot_Clear(s, flush);
}

// Hiding removes the window from the screen map but keeps its bitmap, so showing it again needs
// only the map and no new print.
static void QMSDrawSlot_SetVisible(QMSDrawSlot *s, BOOL on) {
  s->flags = on ? (u8)(s->flags | QMSDRAW_VISIBLE) : (u8)(s->flags & ~QMSDRAW_VISIBLE);
  if (on) BmpWin_FlushMap(s->window);
  else BmpWin_ClearScreen(s->window);
  QJL_BGSysQueueScrLoad(s->window->layer);
  for (u32 k = 0; k < QMSDRAW_WORDS; k++)
    if (s->iconUsed[k] && s->icons[k]) ClActor_SetVisible(s->icons[k], on);
}

// The window is set by the first print; before that there is nothing to show or hide.
void QMSDraw_SetVisible(QMSDraw *d, u32 slot, BOOL on) {
  QMSDrawSlot *s = Slot(d, slot);
  if (s && s->window) QMSDrawSlot_SetVisible(s, on);
}

// Only the flag changes here; the icons follow at the next QMSDraw_Main if the slot is visible. A
// slot that isn't drawn ignores the call.
void QMSDraw_SetIconVisible(QMSDraw *d, u32 slot, BOOL on) {
  QMSDrawSlot *s = Slot(d, slot);
  if (!s || !(s->flags & QMSDRAW_DRAWN)) return;
  s->flags = on ? (u8)(s->flags | QMSDRAW_ICONS) : (u8)(s->flags & ~QMSDRAW_ICONS);
}

// Unused icons get the mode too, so it holds for later sentences in the slot.
void QMSDraw_SetObjMode(QMSDraw *d, u32 slot, u32 mode) {
  if (QMSDrawSlot *s = Slot(d, slot))
    for (ClActor *icon : s->icons)
      if (icon) ClActor_SetObjMode(icon, mode);
}

// The bitmap copied no further than the smaller window holds.
void QMSDraw_Copy(QMSDraw *d, u32 from, u32 to) {
  // Both slots need a window from an earlier print. The pixels are taken as they stand, so the
  // source should have finished printing.
  QMSDrawSlot *a = Slot(d, from), *b = Slot(d, to);
  if (!a || !b || !a->window || !b->window) return;
  const QJL_Bitmap *src = BmpWin_GetBitmap(a->window);
  QJL_Bitmap *dst = BmpWin_GetBitmap(b->window);
  const u32 bytes = QJL_BitmapCalcPixelDataSize(src), room = QJL_BitmapCalcPixelDataSize(dst);
  std::memcpy(dst->pixels, src->pixels, bytes < room ? bytes : room);
  BmpWin_Transfer(b->window);
  // The distance between the windows in pixels keeps each icon at the same place within its
  // window: from tile 2 to tile 10 is 64.
  const s32 dx = ((s32)b->window->x - a->window->x) * 8, dy = ((s32)b->window->y - a->window->y) * 8;
  for (u32 k = 0; k < QMSDRAW_WORDS; k++) {
    b->iconUsed[k] = a->iconUsed[k];
    if (!a->icons[k] || !b->icons[k]) continue;
    s16 x, y;
    ClActor_GetSurfacePos(a->icons[k], &x, &y, (u16)QMSDraw_GetSurface(a->window->layer));
    ClActor_SetSurfacePos(b->icons[k], (s16)(x + dx), (s16)(y + dy), (u16)QMSDraw_GetSurface(b->window->layer));
    ClActor_SetSequence(b->icons[k], (u16)ClActor_GetSequence(a->icons[k]));
    ClActor_SetVisible(b->icons[k], ClActor_IsVisible(a->icons[k]));
  }
  // Drawn and visible come from the source, while the target keeps its own icon permission.
  b->flags = (u8)((b->flags & ~(QMSDRAW_DRAWN | QMSDRAW_VISIBLE)) | (a->flags & (QMSDRAW_DRAWN | QMSDRAW_VISIBLE)));
}

// Both colours are read when a sentence is printed, so a change shows from the next print on.
void QMSDraw_SetBackColor(QMSDraw *d, u8 colour) { d->backColour = colour; }
void QMSDraw_SetColor(QMSDraw *d, u16 colour) { d->colour = colour; }
// Icons catch up at the next QMSDraw_Main with any scroll since the last recorded position.
void QMSDraw_SetFollowScroll(QMSDraw *d, BOOL on) { d->followScroll = on ? 1 : 0; }

} // namespace QZ_NS
