// The effect actors of move animations: three slots of sprites that scripts
// add, move, scale, animate and palette-fade; and, in film-studio battles,
// the turn gauge across the top of the screen and its message popup.
#include "m2/btlv_clact.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/divzero.h"

#include "m2/arc.h"
#include "m2/bitmap.h"
#include "m2/btl_string.h"
#include "m2/btlv_effect.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/palette_fade.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"

namespace QZ_NS {

namespace {

enum : u32 {
  ARC_BATTLE = 11,
  FILE_GAUGE_PLTT = 554,
  FILE_GAUGE_CHARS = 555,
  FILE_GAUGE_CELLS = 556,
  FILE_GAUGE_ANIMS = 557,
  GAUGE_PALETTE = 13,
  // Slots 0-2 take palettes 10-12, one each, which leaves 13 to the gauge and popup.
  SLOT_PALETTE = 10,
  FADE_MAIN_OBJ = 2,
  STUDIO_RECORD = 1,
  STUDIO_PLAYBACK = 2,
  GAUGE_COUNT = 10,
  POPUP_X = 128,
  POPUP_Y = 96,
  POPUP_SEQ = 20,
  POPUP_SEQ_2 = 21,
  // Gauge sequences for turns after, before and at the current one, then the left cap without and
  // with a current turn, and the right cap.
  SEQ_AFTER = 0,
  SEQ_BEFORE = 1,
  SEQ_AT = 2,
  SEQ_START = 3,
  SEQ_START_ON = 4,
  SEQ_END = 5,
  SEQ_UNUSED = 17,
  POPUP_MSG_BASE = 201,
  POPUP_CHARS = 10,
  POPUP_TILES_W = 8,
  POPUP_TILES_H = 2,
  POPUP_CHAR_OFFSET = 1664,
  // The whole popup text: 8 by 2 tiles of 32 bytes each.
  POPUP_BYTES = 512,
  CELL_BYTES = 32,
  TASK_PRIORITY = 0,
  MOVE_WORK_HEAP = HEAPID_TAIL,
  FX_SHIFT = 12,
};

enum : s32 { FX_ONE = 4096 };  // 1.0 in 12 fraction bits

// The common gate of the slot functions: a null record, a slot out of range or an empty slot all
// give null, and the callers then do nothing.
BtlvClactSlot *Slot(BtlvClact *c, s32 slot) {
  if (!c || slot < 0 || slot >= (s32)BTLV_CLACT_SLOTS || !c->slots[slot].actor) return nullptr;
  return &c->slots[slot];
}

// Handle 0 is valid, so -1 marks a resource that is not loaded. The handles are taken by reference
// and reset, which makes a second call do nothing.
void FreeRes(s32 &chars, s32 &pltt, s32 &cells) {
  if (chars >= 0) ClActSys_FreeChars((u32)chars);
  if (pltt >= 0) ClActSys_FreePltt((u32)pltt);
  if (cells >= 0) ClActSys_FreeCellAnims((u32)cells);
  chars = pltt = cells = -1;
}

// The palette as loaded, into the effect system's main-screen sprite buffer.
void CopyToFade(s32 pltt, u32 palette) {
  PaletteFade *fade = BtlvEffect_GetPaletteFade();
  // The offset counts colours, 16 to a palette, while the size is in bytes: 16 colours of 2 bytes
  // make 32.
  if (fade && pltt >= 0 && fade->slots[FADE_MAIN_OBJ].unfaded) PaletteFade_LoadFromVRAM(fade, FADE_MAIN_OBJ, palette * 16, 32);
}

// Builds the gauge and the hidden popup. If a load fails, no actor is created; BtlvClact_SetGauge
// and BtlvClact_ShowPopup then return early, and BtlvClact_Delete frees the handles that did load.
void CreateStudioActors(BtlvClact *c) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_BATTLE, c->heap | HEAPID_TAIL);
  if (!arc) return;
  c->gaugeChars = ClActSys_LoadChars(arc, FILE_GAUGE_CHARS, FALSE, CLACT_VRAM_MAIN, c->heap);
  c->gaugePltt = ClActSys_LoadPltt(arc, FILE_GAUGE_PLTT, CLACT_VRAM_MAIN, GAUGE_PALETTE * 32, c->heap);
  c->gaugeCells = ClActSys_LoadCellAnims(arc, FILE_GAUGE_CELLS, FILE_GAUGE_ANIMS, c->heap);
  QJL_ArcToolFree(arc);
  if (c->gaugeChars < 0 || c->gaugePltt < 0 || c->gaugeCells < 0) return;
  CopyToFade(c->gaugePltt, GAUGE_PALETTE);
  for (u32 i = 0; i < BTLV_CLACT_GAUGE_ACTORS; i++) {
    // One actor per 8-pixel column, from the left edge of the screen.
    const ClActorSetup s = {(s16)(8 * i), 0, 0, 0, 0};
    c->gauge[i] = ClActor_Create(c->unit, (u16)c->gaugeChars, (u16)c->gaugePltt, (u16)c->gaugeCells, &s,
                                 CLACT_VRAM_MAIN, c->heap);
    if (c->gauge[i]) ClActor_SetAutoAnim(c->gauge[i], TRUE);
  }
  BtlvClact_SetGauge(c, GAUGE_COUNT, 0);
  const ClActorSetup p = {POPUP_X, POPUP_Y, POPUP_SEQ, 1, 0};
  c->popup[0] = ClActor_Create(c->unit, (u16)c->gaugeChars, (u16)c->gaugePltt, (u16)c->gaugeCells, &p,
                               CLACT_VRAM_MAIN, c->heap);
  const ClActorSetup q = {POPUP_X, POPUP_Y, POPUP_SEQ_2, 0, 0};
  c->popup[1] = ClActor_Create(c->unit, (u16)c->gaugeChars, (u16)c->gaugePltt, (u16)c->gaugeCells, &q,
                               CLACT_VRAM_MAIN, c->heap);
  if (c->popup[0]) ClActor_SetAffineMode(c->popup[0], 1);
  for (ClActor *a : c->popup)
    if (a) {
      ClActor_SetAutoAnim(a, TRUE);
      ClActor_SetVisible(a, FALSE);
    }
}

// Looks the actor up by slot on every tick, so a motion whose actor was deleted keeps counting
// down and ends normally without touching a freed actor.
void MoveTask(QJL_TCB *task, void *work) {
  BtlvClactMove *m = (BtlvClactMove *)work;
  const BOOL done = BtlvEffTool_Move(&m->move, &m->value);
  if (ClActor *a = BtlvClact_GetActor(m->clact, (s32)m->slot))
    ClActor_SetPos(a, (s16)(m->value.x >> FX_SHIFT), (s16)(m->value.y >> FX_SHIFT));
  if (done) BtlvEffect_EndTask(task);
}

// The value is a scale in 12-bit fixed point and goes to the actor unshifted, unlike the pixel
// positions in MoveTask.
void ScaleTask(QJL_TCB *task, void *work) {
  BtlvClactMove *m = (BtlvClactMove *)work;
  const BOOL done = BtlvEffTool_Move(&m->move, &m->value);
  if (ClActor *a = BtlvClact_GetActor(m->clact, (s32)m->slot)) {
    ClActor_SetAffineMode(a, 1);
    ClActor_SetScale(a, m->value.x, m->value.y);
  }
  if (done) BtlvEffect_EndTask(task);
}

// Also when a script's end stops the motion early.
void MotionEnd(QJL_TCB *task) {
  // The busy pointer tells a move from a scale: it leads to moveBusy or scaleBusy inside the
  // BtlvClact. That record must therefore still exist when a motion ends.
  BtlvClactMove *m = (BtlvClactMove *)QJL_TCBGetData(task);
  *m->busy &= ~(1u << m->slot);
}

// The move record of a move or scale from `start`: linear to start + offset,
// otherwise swinging by offset as the amplitude.
void StartMotion(BtlvClact *c, s32 slot, s32 type, const VEC_Vec &start, const VEC_Vec &offset, s32 ticks, s32 wait,
                 s32 repetitions, QJL_TCBFunc func, u32 *busy) {
  // The task owns this record from here on; its busy pointer lets moves and scales share the same
  // setup and the same end function.
  BtlvClactMove *m = (BtlvClactMove *)QJL_HeapAlloc(c->heap | MOVE_WORK_HEAP, sizeof(BtlvClactMove), TRUE);
  m->clact = c;
  m->slot = (u32)slot;
  m->value = start;
  m->busy = busy;
  BtlvEffToolMove &mv = m->move;
  mv.type = type;
  mv.rest = start;
  // A linear motion stores the absolute end point, the other types the amplitude around rest.
  mv.goal = type == EFFTOOL_LINEAR ? VEC_Vec{start.x + offset.x, start.y + offset.y, start.z + offset.z} : offset;
  mv.count = mv.countReload = ticks;
  mv.wait = 0;
  mv.waitReload = wait;
  // A repetition counts as two passes here; a swing replaces this with four further down.
  mv.repetitions = 2 * repetitions;
  if (type == EFFTOOL_LINEAR) {
    BtlvEffTool_CalcStepVec(&start, &mv.goal, &mv.step, ticks * FX_ONE);
  } else if (type == EFFTOOL_BOUNCE || type == EFFTOOL_SWING) {
    // The divider's rule: no ticks steps the whole amplitude.
    mv.step = {(s32)_s32_div_f(offset.x, ticks), (s32)_s32_div_f(offset.y, ticks), (s32)_s32_div_f(offset.z, ticks)};
    if (type == EFFTOOL_SWING) mv.repetitions = 4 * repetitions;
  }
  QJL_TCB *task = QJL_TCBMgrAddTask(c->tasks, func, m, TASK_PRIORITY);
  // The busy bit is set only once the task exists. Setting it earlier would leave
  // BtlvClact_IsMoving true for good after a failure, since MotionEnd would never run to clear it.
  if (!task) {
    QJL_HeapFree(m);
    return;
  }
  BtlvEffect_AddTask(task, MotionEnd, 0);
  *busy |= 1u << slot;
}

struct PopupWork {
  BtlvClact *clact;
};

// Waits for the animation of the first popup actor only, then hides both. This task is not
// registered with the effect system, so it frees its own work and removes itself; clearing
// popupTask keeps BtlvClact_Delete from doing so again.
void PopupTask(QJL_TCB *task, void *work) {
  BtlvClact *c = ((PopupWork *)work)->clact;
  if (c->popup[0] && ClActor_IsAnimActive(c->popup[0])) return;
  for (ClActor *a : c->popup)
    if (a) ClActor_SetVisible(a, FALSE);
  c->moveBusy &= ~BTLV_CLACT_POPUP_BIT;
  c->popupTask = nullptr;
  QJL_HeapFree(work);
  QJL_TCBRemove(task);
}

} // namespace

BtlvClact *BtlvClact_Create(QJL_TCBMgr *tasks, HeapID heap, u32 studioMode) {
  BtlvClact *c = (BtlvClact *)QJL_HeapAlloc(heap, sizeof(BtlvClact), TRUE);
  c->tasks = tasks;
  c->heap = heap;
  c->studioMode = studioMode;
  // A cleared record would hold handle 0, which counts as loaded, so every handle is set to -1
  // before anything can fail.
  c->gaugeChars = c->gaugePltt = c->gaugeCells = -1;
  for (BtlvClactSlot &s : c->slots) s.chars = s.pltt = s.cells = -1;
  c->unit = ClActUnit_Create(BTLV_CLACT_ACTORS, 0, heap);
  if (studioMode == STUDIO_RECORD) CreateStudioActors(c);
  return c;
}

void BtlvClact_Delete(BtlvClact *c) {
  if (!c) return;
  // A popup still showing has a task that reads this record, so the task and its work go before
  // anything else.
  if (c->popupTask) {
    QJL_HeapFree(QJL_TCBGetData(c->popupTask));
    QJL_TCBRemove(c->popupTask);
  }
  for (ClActor *&a : c->gauge) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  for (ClActor *&a : c->popup) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  FreeRes(c->gaugeChars, c->gaugePltt, c->gaugeCells);
  // Empty slots are skipped by the check inside BtlvClact_DeleteActor. The unit goes only after
  // the last actor.
  for (s32 i = 0; i < (s32)BTLV_CLACT_SLOTS; i++) BtlvClact_DeleteActor(c, i);
  if (c->unit) ClActUnit_Delete(c->unit);
  QJL_HeapFree(c);
}

void BtlvClact_Draw(void) { ClActSys_Draw(); }

// Expects the four files in a row in the archive: for a first of 20, characters 20, palette 21,
// cells 22 and animations 23.
s32 BtlvClact_AddActor(BtlvClact *c, u32 archive, u32 first, s16 x, s16 y, FX_fx32 scaleX, FX_fx32 scaleY) {
  return BtlvClact_AddActorEx(c, archive, first, first + 1, first + 2, first + 3, x, y, scaleX, scaleY);
}

// Takes the lowest free slot and returns its number. A return of 0 also stands for nothing added:
// in playback mode, with all slots taken, or when a load fails.
s32 BtlvClact_AddActorEx(BtlvClact *c, u32 archive, u32 chars, u32 pltt, u32 cells, u32 anims, s16 x, s16 y,
                         FX_fx32 scaleX, FX_fx32 scaleY) {
  if (!c || c->studioMode == STUDIO_PLAYBACK) return 0;
  s32 slot = -1;
  for (s32 i = 0; i < (s32)BTLV_CLACT_SLOTS && slot < 0; i++)
    if (!c->slots[i].actor) slot = i;
  if (slot < 0) return 0;  // the scripts hold at most three; a fourth adds nothing
  BtlvClactSlot &s = c->slots[slot];
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(archive, c->heap | HEAPID_TAIL);
  if (!arc) return 0;
  s.chars = ClActSys_LoadChars(arc, chars, FALSE, CLACT_VRAM_MAIN, c->heap);
  // The palette follows the slot, so fading one actor leaves the others' colours alone. The offset
  // is in bytes: slot 2 uses palette 12, at 384.
  s.pltt = ClActSys_LoadPltt(arc, pltt, CLACT_VRAM_MAIN, (SLOT_PALETTE + (u32)slot) * 32, c->heap);
  s.cells = ClActSys_LoadCellAnims(arc, cells, anims, c->heap);
  QJL_ArcToolFree(arc);
  // A partial load is undone at once, because the slot has no actor and BtlvClact_DeleteActor
  // would pass over it.
  if (s.chars < 0 || s.pltt < 0 || s.cells < 0) {
    FreeRes(s.chars, s.pltt, s.cells);
    return 0;
  }
  CopyToFade(s.pltt, SLOT_PALETTE + (u32)slot);
  // Both scales at 0 ask for a plain actor without affine mode. If only one is 0, both are still
  // passed on as they are.
  if (scaleX != 0 || scaleY != 0) {
    ClActorSetupEx e = {};
    e.x = x;
    e.y = y;
    e.scaleX = scaleX;
    e.scaleY = scaleY;
    e.affineMode = 1;
    s.actor = ClActor_CreateEx(c->unit, (u16)s.chars, (u16)s.pltt, (u16)s.cells, &e, CLACT_VRAM_MAIN, c->heap);
  } else {
    const ClActorSetup e = {x, y, 0, 0, 0};
    s.actor = ClActor_Create(c->unit, (u16)s.chars, (u16)s.pltt, (u16)s.cells, &e, CLACT_VRAM_MAIN, c->heap);
  }
  if (!s.actor) {
    FreeRes(s.chars, s.pltt, s.cells);
    return 0;
  }
  ClActor_SetAutoAnim(s.actor, TRUE);
  return slot;
}

void BtlvClact_DeleteActor(BtlvClact *c, s32 slot) {
  BtlvClactSlot *s = Slot(c, slot);
  if (!s) return;
  // The actor goes before the characters, palette and cells it draws from; the null pointer then
  // marks the slot as free.
  ClActor_Delete(s->actor);
  s->actor = nullptr;
  FreeRes(s->chars, s->pltt, s->cells);
}

ClActor *BtlvClact_GetActor(BtlvClact *c, s32 slot) {
  BtlvClactSlot *s = Slot(c, slot);
  return s ? s->actor : nullptr;
}

// The offset is in whole pixels and relative to where the actor stands now. Both are turned into
// fixed point, so that slow moves can advance by fractions of a pixel.
void BtlvClact_StartMove(BtlvClact *c, s32 slot, s32 type, const VEC_Vec *offset, s32 ticks, s32 wait,
                         s32 repetitions) {
  BtlvClactSlot *s = Slot(c, slot);
  if (!s) return;
  s16 x, y;
  ClActor_GetPos(s->actor, &x, &y);
  const VEC_Vec start = {(FX_fx32)x * FX_ONE, (FX_fx32)y * FX_ONE, 0};
  const VEC_Vec off = {offset->x * FX_ONE, offset->y * FX_ONE, 0};
  StartMotion(c, slot, type, start, off, ticks, wait, repetitions, MoveTask, &c->moveBusy);
}

// Begins at 1.0 whatever the actor's present scale is. The scale is already fixed point. For a
// linear motion it is the final value, so 1.0 is taken off here and added back in StartMotion:
// 6144 becomes 2048 and ends at 6144 again. For other types it is the amplitude.
void BtlvClact_StartScale(BtlvClact *c, s32 slot, s32 type, const VEC_Vec *scale, s32 ticks, s32 wait,
                          s32 repetitions) {
  if (!Slot(c, slot)) return;
  const VEC_Vec start = {FX_ONE, FX_ONE, FX_ONE};
  VEC_Vec to = *scale;
  if (type == EFFTOOL_LINEAR) to = {scale->x - start.x, scale->y - start.y, scale->z - start.z};
  StartMotion(c, slot, type, start, to, ticks, wait, repetitions, ScaleTask, &c->scaleBusy);
}

BOOL BtlvClact_IsMoving(BtlvClact *c) {
  // The mask keeps the three slot bits, because moveBusy also carries the popup's bit, which
  // BtlvClact_IsPopupShowing reports.
  return c && ((c->moveBusy & 7u) != 0 || c->scaleBusy != 0);
}

void BtlvClact_SetAnimSeq(BtlvClact *c, s32 slot, u32 sequence) {
  if (BtlvClactSlot *s = Slot(c, slot)) ClActor_SetSequence(s->actor, (u16)sequence);
}

void BtlvClact_StartPalFade(BtlvClact *c, s32 slot, u8 start, u8 end, s8 wait, u16 colour) {
  BtlvClactSlot *s = Slot(c, slot);
  PaletteFade *fade = BtlvEffect_GetPaletteFade();
  if (!s || !fade) return;
  // Works out the palette from where it really lies in video memory: byte offset 352 is palette
  // 11, which selects bit 11 of the mask.
  const u32 palette = ClActSys_GetPlttVramAddr((u32)s->pltt, FALSE) / 32;
  PaletteFade_StartFade(fade, 1u << FADE_MAIN_OBJ, (u16)(1u << (palette & 15)), wait, start, end, colour, c->tasks);
}

// Actor 0 is the left cap and actor i stands for turn i. With a count of 5 and a current turn of
// 2, actor 1 shows before, 2 at, 3-5 after, 6 the right cap and the rest unused. A current of 0
// shows every turn as still to come.
void BtlvClact_SetGauge(void *clact, u32 count, u32 current) {
  BtlvClact *c = (BtlvClact *)clact;
  if (!c || !c->gauge[0]) return;
  ClActor_SetSequence(c->gauge[0], current != 0 ? SEQ_START_ON : SEQ_START);
  for (u32 i = 1; i < BTLV_CLACT_GAUGE_ACTORS; i++) {
    u32 seq = SEQ_UNUSED;
    if (i <= count) seq = i < current ? SEQ_BEFORE : i == current ? SEQ_AT : SEQ_AFTER;
    else if (i == count + 1) seq = SEQ_END;
    if (c->gauge[i]) ClActor_SetSequence(c->gauge[i], (u16)seq);
  }
}

void BtlvClact_ShowPopup(void *clact, u32 message, QJL_Font *font) {
  BtlvClact *c = (BtlvClact *)clact;
  if (!c || !c->popup[0] || !c->popup[1]) return;
  for (ClActor *a : c->popup) {
    ClActor_SetVisible(a, TRUE);
    ClActor_RestartAnim(a);
  }
  // Without a font the popup still appears, with whatever text its characters already hold.
  if (font) {
    QJL_StrBuf *s = QJL_StrBufCreate(POPUP_CHARS, c->heap);
    BtlString_FormatStdMsg(s, POPUP_MSG_BASE + message, 0);
    QJL_Bitmap *bmp = QJL_BitmapCreate(POPUP_TILES_W, POPUP_TILES_H, CELL_BYTES, c->heap);
    QJL_BitmapFill(bmp, 15);
    u8 letter, shadow, background;
    // The text colours are global to the renderer, so they are saved here and put back after
    // drawing; otherwise later text elsewhere would come out in the popup's colours.
    QJL_TextRndGetGlobalColors(&letter, &shadow, &background);
    QJL_TextRndUpdateColorIndexLUT(7, 8, 15);
    // Centres the text in the bitmap, which is 64 pixels wide: a width of 40 starts at x 12.
    const s32 width = (s32)QJL_FontGetBlockWidth(s, font, 0);
    QJL_TextRendererDrawToBitmap(bmp, 32 - width / 2, 0, s, font);
    QJL_TextRndUpdateColorIndexLUT(letter, shadow, background);
    // Overwrites part of the loaded gauge characters in place, so the popup sprite shows the new
    // text without being created again.
    ClActSys_WriteCharData((u32)c->gaugeChars, QJL_BitmapGetPixelData(bmp), POPUP_BYTES, POPUP_CHAR_OFFSET,
                           CLACT_VRAM_MAIN);
    QJL_BitmapFree(bmp);
    QJL_StrBufFree(s);
  }
  if (c->popupTask) {  // shown again: the running wait goes on
    c->moveBusy |= BTLV_CLACT_POPUP_BIT;
    return;
  }
  PopupWork *w = (PopupWork *)QJL_HeapAlloc(c->heap, sizeof(PopupWork), TRUE);
  w->clact = c;
  c->popupTask = QJL_TCBMgrAddTask(c->tasks, PopupTask, w, TASK_PRIORITY);
  if (!c->popupTask) {
    QJL_HeapFree(w);
    // With no task to wait for the animation, nothing would ever hide the popup again, so it is
    // hidden here and its busy bit stays clear.
    for (ClActor *a : c->popup) ClActor_SetVisible(a, FALSE);
    return;
  }
  c->moveBusy |= BTLV_CLACT_POPUP_BIT;
}

BOOL BtlvClact_IsPopupShowing(void *clact) {
  const BtlvClact *c = (const BtlvClact *)clact;
  return c && (c->moveBusy & BTLV_CLACT_POPUP_BIT) != 0;
}

} // namespace QZ_NS
