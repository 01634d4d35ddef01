// Sentence drawing: the pattern text measured for where each word goes,
// the expanded text queued for printing, icons placed on the layer's
// screen and moved with its scroll.
#include "m2/qms_draw.h"

#include <cstring>

#include "gx/gx_disp.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/key.h"
#include "m2/services.h"
#include "m2/strbuf.h"

namespace QZ_NS {

// WORDS bounds the per-slot icon arrays and the loops over them. BLANK_WIDTH and LINE_HEIGHT are
// in pixels, while window positions are in tiles of 8 pixels.
enum : u32 {
  ARC_ICONS = 42,
  ICON_PALETTE_FILE = 1,
  ICON_PALETTES = 5,
  SENTENCE_BYTES = 8,
  WORDS = 2,
  BLANK_WIDTH = 84,
  LINE_HEIGHT = 16,
  MAPPING_MASK = 0x300010,
};
enum : s32 { AUTO_ANIM_30 = 8192 };

// The icon files by the display engine's sprite character mapping.
static void IconFiles(u32 mapping, u32 *chars, u32 *cells, u32 *anims) {
  // The mask keeps bits 4, 20 and 21, so other bits in the mode value cannot spoil the match:
  // 0x100011 masks to 0x100010 and picks character file 46.
  switch (mapping & MAPPING_MASK) {
    case 0x10: *chars = 45, *cells = 33, *anims = 39; break;
    case 0x100010: *chars = 46, *cells = 34, *anims = 40; break;
    case 0x200010: *chars = 44, *cells = 32, *anims = 38; break;
    default: *chars = 38, *cells = 32, *anims = 38; break;
  }
}

// Gives null for a slot number at or past slotCount; callers test for that and turn a bad slot
// into a no-op.
static QMSDrawSlot *Slot(const QMSDraw *d, u32 slot) { return slot < d->slotCount ? &d->slots[slot] : nullptr; }

// Layers 0 to 3 belong to the main engine (0), higher ones to the sub engine (1).
static u32 SurfaceOf(const BmpWin *w) { return w->bgFrame < 4 ? 0 : 1; }

// Loads one set of icon resources that the actors of all slots share. The actor unit, queue and
// font are borrowed: QMSDraw_Delete leaves them alone, so they must outlive this object.
QMSDraw *QMSDraw_Create(ClActUnit *actorUnit, u32 surface, PrintQueue *queue, QJL_Font *font, u32 paletteSlot,
                        u8 slotCount, HeapID heapId) {
  QMSDraw *d = (QMSDraw *)QJL_HeapAlloc(heapId, sizeof(QMSDraw), TRUE);
  d->heapId = heapId;
  d->font = font;
  d->queue = queue;
  d->slotCount = slotCount;
  d->colour = 0x440;
  d->backColour = 15;
  QMSDrawRes &r = d->resources;
  r.unit = actorUnit;
  r.surface = surface;
  const u32 vram = surface ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN;
  u32 chars, cells, anims;
  IconFiles(surface ? GXS_GetOBJVRamModeChar() : GX_GetOBJVRamModeChar(), &chars, &cells, &anims);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_ICONS, heapId);
  // The palette offset is in bytes, 32 for a row of 16 colours, so paletteSlot 2 loads at byte 64.
  r.paletteRes = ClActSys_LoadPlttRange(arc, ICON_PALETTE_FILE, vram, paletteSlot * 32u, 0, ICON_PALETTES, heapId);
  r.charRes = ClActSys_LoadChars(arc, chars, FALSE, vram, heapId);
  r.cellRes = ClActSys_LoadCellAnims(arc, cells, anims, heapId);
  QJL_ArcToolFree(arc);

  // At least one entry is allocated, so a count of zero does not ask the heap for an empty block.
  d->slots = (QMSDrawSlot *)QJL_HeapAlloc(heapId, sizeof(QMSDrawSlot) * (slotCount ? slotCount : 1), TRUE);
  for (u32 s = 0; s < slotCount; s++) {
    d->slots[s].flags = QMSDRAW_ICONS;
    for (ClActor *&icon : d->slots[s].icons) {
      const ClActorSetup a = {0, 0, 0, 0, 0};
      icon = ClActor_Create(actorUnit, (u16)r.charRes, (u16)r.paletteRes, (u16)r.cellRes, &a, (u16)surface, heapId);
      // A failed actor leaves a null entry, which is why the later loops test each icon before
      // touching it.
      if (!icon) continue;
      // Icons stay hidden until QMSDraw_Main finds their text printed.
      ClActor_SetVisible(icon, FALSE);
      ClActor_SetAutoAnim(icon, TRUE);
      if (GCTX_HIDGetUpdateRate() == 30) ClActor_SetAutoAnimSpeed(icon, AUTO_ANIM_30);
    }
  }
  return d;
}

void QMSDraw_Delete(QMSDraw *d) {
  // Actors go first because they still refer to the palette, character and cell resources released
  // below.
  for (u32 s = 0; s < d->slotCount; s++)
    for (ClActor *icon : d->slots[s].icons)
      if (icon) ClActor_Delete(icon);
  QJL_HeapFree(d->slots);
  const QMSDrawRes &r = d->resources;
  // A negative index marks a resource that did not load and has nothing to free.
  if (r.paletteRes >= 0) ClActSys_FreePltt((u32)r.paletteRes);
  if (r.charRes >= 0) ClActSys_FreeChars((u32)r.charRes);
  if (r.cellRes >= 0) ClActSys_FreeCellAnims((u32)r.cellRes);
  QJL_HeapFree(d);
}

void QMSDraw_Print(QMSDraw *d, BmpWin *window, const QMSData *sentence, u32 slot) {
  const QMSDrawOffset zero = {0, 0};
  QMSDraw_PrintEx(d, window, sentence, slot, &zero);
}

static bool IsEmptyWord(s32 index) { return index < 0 || index == 0xFFFF; }

// Starts a print that QMSDraw_Main finishes, so QMSDraw_Main has to keep running until
// QMSDraw_IsPrintEnd is true. The sentence and offset must not be null; a bad slot or null window
// does nothing.
void QMSDraw_PrintEx(QMSDraw *d, BmpWin *w, const QMSData *sentence, u32 slot, const QMSDrawOffset *offset) {
  QMSDrawSlot *s = Slot(d, slot);
  if (!s || !w) return;
  // Cleared here as well as in QMSDraw_Main, so a caller asking before the next update does not
  // see the previous print's TRUE.
  d->printEnd = FALSE;
  // Validation works on this copy, leaving the caller's const sentence untouched. It is aligned
  // because the bytes are then used as a QMSData.
  alignas(4) u8 copy[SENTENCE_BYTES];
  std::memcpy(copy, sentence, SENTENCE_BYTES);
  QMSData *q = (QMSData *)copy;
  QMSData_Validate(q, TRUE, d->heapId);
  s->window = w;
  s->pending = FALSE;

  // The pattern still holds its word tags and serves for measuring; the expanded string made below
  // is what gets printed.
  QJL_StrBuf *pattern = QMSData_GetSentenceString(q, d->heapId);
  u32 n = pattern ? QJL_StrCmdGetWordSetCommandCount(pattern) : 0;
  if (n > WORDS) n = WORDS;
  bool blank[WORDS] = {};
  for (u32 i = 0; i < WORDS; i++) s->iconUsed[i] = 0;
  // Sorts each word: a number word gets an icon, any other word with no index is marked blank.
  for (u32 i = 0; i < n; i++) {
    if (QMSData_IsWordNumber(q, i)) s->iconUsed[i] = 1;
    else if (IsEmptyWord(QMSData_GetWordIndex(q, i))) blank[i] = true;
  }
  QJL_StrBuf *full = QMSData_ToStringWithWords(q, d->heapId, n);
  QJL_BitmapFill(w->bitmap, d->backColour);
  if (full) {
    PrintQueue_PrintColor(d->queue, w->bitmap, offset->x, offset->y, full, d->font, d->colour);
    // Set only when there is text, so a failed string does not keep QMSDraw_Main waiting.
    s->pending = TRUE;
  }

  for (u32 i = 0; i < n; i++) {
    const s32 p = QJL_StrCmdGetStrWidthUntilWordSetIndex(pattern, i, d->font, 0);
    const s32 l = QJL_StrCmdCountLinesUntilWordSetIndex(pattern, i);
    if (s->iconUsed[i] && s->icons[i]) {
      ClActor *icon = s->icons[i];
      ClActor_SetSurfacePos(icon, (s16)(offset->x + p + w->posX * 8), (s16)(offset->y + LINE_HEIGHT * l + w->posY * 8),
                            (u16)SurfaceOf(w));
      // The icon takes its layer's priority so that it sorts with the text it belongs to.
      ClActor_SetBgPriority(icon, QJL_BGSysGetBGPriority(w->bgFrame));
      const s32 word = QMSData_GetWordIndex(q, i);
      // Sequences count from 0 and words from 1: word 5 plays sequence 4, and 0 or a negative
      // index falls back to sequence 0.
      ClActor_SetSequence(icon, (u16)(word > 0 ? word - 1 : 0));
    } else if (blank[i]) {
      QJL_BitmapFillArea(w->bitmap, (s16)p, (s16)(LINE_HEIGHT * l), BLANK_WIDTH, LINE_HEIGHT, d->backColour);
    }
  }
  if (pattern) QJL_StrBufFree(pattern);
  if (full) QJL_StrBufFree(full);
  // Only the tile map goes out now. The character data waits in QMSDraw_Main until the queue is
  // done with the bitmap.
  BmpWin_FlushMap(w);
  QJL_BGSysQueueScrLoad(w->bgFrame);
  // A new print also shows a slot hidden earlier, but keeps its QMSDRAW_ICONS choice.
  s->flags |= QMSDRAW_DRAWN | QMSDRAW_VISIBLE;
}

// Moves relative to the current position, so each scroll change must be applied exactly once. The
// slot needs a window, which names the engine.
static void MoveIcons(QMSDrawSlot *s, s32 dx, s32 dy) {
  const u16 surface = (u16)SurfaceOf(s->window);
  for (ClActor *icon : s->icons) {
    if (!icon) continue;
    s16 x, y;
    ClActor_GetSurfacePos(icon, &x, &y, surface);
    ClActor_SetSurfacePos(icon, (s16)(x + dx), (s16)(y + dy), surface);
  }
}

// Per-frame update: printEnd starts TRUE and any drawn slot still printing pulls it back to FALSE.
void QMSDraw_Main(QMSDraw *d) {
  d->printEnd = TRUE;
  for (u32 i = 0; i < d->slotCount; i++) {
    QMSDrawSlot *s = &d->slots[i];
    if (!(s->flags & QMSDRAW_DRAWN) || !s->window) continue;
    if (s->pending && !PrintQueue_IsBitmapPending(d->queue, s->window->bitmap)) {
      BmpWin_FlushChar(s->window);
      s->pending = FALSE;
    }
    // Icon visibility is reapplied on each pass, which is how a change from QMSDraw_SetIconVisible
    // reaches the screen. Hidden slots are left alone.
    if (!s->pending && (s->flags & QMSDRAW_VISIBLE))
      for (u32 k = 0; k < WORDS; k++)
        if (s->icons[k]) ClActor_SetVisible(s->icons[k], s->iconUsed[k] && (s->flags & QMSDRAW_ICONS));
    if (d->followScroll) {
      const s32 x = QJL_BGSysGetBGOffsetX(s->window->bgFrame), y = QJL_BGSysGetBGOffsetY(s->window->bgFrame);
      if (x != s->lastScrollX || y != s->lastScrollY) {
        // Icons move against the scroll: going from 0 to 8 gives a dx of -8.
        MoveIcons(s, s->lastScrollX - x, s->lastScrollY - y);
        s->lastScrollX = x;
        s->lastScrollY = y;
      }
    }
    if (s->pending) d->printEnd = FALSE;
  }
}

BOOL QMSDraw_IsPrintEnd(const QMSDraw *d) { return d->printEnd; }

// With now set, the cleared characters and map are sent at once; otherwise only the bitmap in
// memory is wiped. The slot keeps its window.
void QMSDraw_Clear(QMSDraw *d, u32 slot, BOOL now) {
  QMSDrawSlot *s = Slot(d, slot);
  if (!s) return;
  if (s->window) {
    QJL_BitmapFill(s->window->bitmap, 0);
    if (now) {
      BmpWin_FlushChar(s->window);
      BmpWin_ClearScreen(s->window);
      QJL_BGSysLoadScr(s->window->bgFrame);
    }
  }
  for (ClActor *icon : s->icons)
    if (icon) ClActor_SetVisible(icon, FALSE);
  s->iconUsed[0] = s->iconUsed[1] = 0;
  // Without the drawn flag QMSDraw_Main skips the slot, so it no longer holds back printEnd.
  s->flags &= (u8) ~(QMSDRAW_DRAWN | QMSDRAW_VISIBLE);
  s->lastScrollX = s->lastScrollY = 0;
}

void QMSDraw_SetVisible(QMSDraw *d, u32 slot, BOOL visible) {
  QMSDrawSlot *s = Slot(d, slot);
  if (!s || !s->window) return;
  s->flags = visible ? (u8)(s->flags | QMSDRAW_VISIBLE) : (u8)(s->flags & ~QMSDRAW_VISIBLE);
  // Hiding clears only the map and leaves the bitmap intact, so showing the slot again needs no
  // new print.
  if (visible)
    BmpWin_FlushMap(s->window);
  else
    BmpWin_ClearScreen(s->window);
  QJL_BGSysQueueScrLoad(s->window->bgFrame);
  for (u32 k = 0; k < WORDS; k++)
    if (s->iconUsed[k] && s->icons[k]) ClActor_SetVisible(s->icons[k], visible);
}

BOOL QMSDraw_IsDrawn(const QMSDraw *d, u32 slot) {
  const QMSDrawSlot *s = Slot(d, slot);
  return s && (s->flags & QMSDRAW_DRAWN);
}

// Records the choice only; QMSDraw_Main applies it on its next pass over a visible slot. A slot
// that is not drawn ignores the call.
void QMSDraw_SetIconVisible(QMSDraw *d, u32 slot, BOOL on) {
  QMSDrawSlot *s = Slot(d, slot);
  if (!s || !(s->flags & QMSDRAW_DRAWN)) return;
  s->flags = on ? (u8)(s->flags | QMSDRAW_ICONS) : (u8)(s->flags & ~QMSDRAW_ICONS);
}

void QMSDraw_SetObjMode(QMSDraw *d, u32 slot, u32 mode) {
  if (QMSDrawSlot *s = Slot(d, slot))
    for (ClActor *icon : s->icons)
      if (icon) ClActor_SetObjMode(icon, mode);
}

// Reuses a finished drawing in another slot without printing again. The target must already have a
// window from an earlier print, or nothing happens.
void QMSDraw_Copy(QMSDraw *d, u32 from, u32 to) {
  QMSDrawSlot *a = Slot(d, from), *b = Slot(d, to);
  if (!a || !b || !a->window || !b->window) return;
  const QJL_Bitmap *src = a->window->bitmap;
  QJL_Bitmap *dst = b->window->bitmap;
  const u32 bytes = (u32)a->window->sizeX * a->window->sizeY * src->bytesPerTile;
  const u32 room = (u32)b->window->sizeX * b->window->sizeY * dst->bytesPerTile;
  // The smaller of the two sizes limits the copy, so a larger source window cannot write past the
  // target's pixels.
  std::memcpy(dst->pixels, src->pixels, bytes < room ? bytes : room);
  BmpWin_FlushChar(b->window);
  BmpWin_FlushMap(b->window);
  QJL_BGSysQueueScrLoad(b->window->bgFrame);
  // Window distance in pixels: from posX 2 to posX 12 shifts the icons by 80.
  const s32 dx = ((s32)b->window->posX - a->window->posX) * 8, dy = ((s32)b->window->posY - a->window->posY) * 8;
  for (u32 k = 0; k < WORDS; k++) {
    if (!a->icons[k] || !b->icons[k]) continue;
    s16 x, y;
    ClActor_GetSurfacePos(a->icons[k], &x, &y, (u16)SurfaceOf(a->window));
    ClActor_SetSurfacePos(b->icons[k], (s16)(x + dx), (s16)(y + dy), (u16)SurfaceOf(b->window));
    ClActor_SetSequence(b->icons[k], ClActor_GetSequence(a->icons[k]));
    ClActor_SetVisible(b->icons[k], a->iconUsed[k]);
    b->iconUsed[k] = a->iconUsed[k];
  }
  b->pending = a->pending;
  // Drawn and visible come from the source; the target keeps its other flags, including its own
  // QMSDRAW_ICONS.
  b->flags = (u8)((b->flags & ~(QMSDRAW_DRAWN | QMSDRAW_VISIBLE)) | (a->flags & (QMSDRAW_DRAWN | QMSDRAW_VISIBLE)));
}

// Takes effect at the next print; text already in a bitmap keeps its colours.
void QMSDraw_SetBackColor(QMSDraw *d, u8 colour) { d->backColour = colour; }
void QMSDraw_SetColor(QMSDraw *d, u16 colour) { d->colour = colour; }
void QMSDraw_SetFollowScroll(QMSDraw *d, BOOL on) { d->followScroll = on; }

} // namespace QZ_NS
