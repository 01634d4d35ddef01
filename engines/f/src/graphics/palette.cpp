// Palette buffers and fades. A failed check reports and returns, so every
// load, fill and blend is also skipped when it would pass a slot's buffers.
#include "f/palette.h"

#include <cstring>

#include "gx/gx_hw.h"
#include "gx/gx_load.h"
#include "os/os_init.h"

#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

// Keeps two copies of each slot's colours, an unfaded source and a faded result, and sends the
// faded one to palette memory. Loads write both copies; slot blends and fades read the unfaded one
// and write the faded one. PaletteData_StartFade sets up a fade per slot and starts one shared
// task that steps the selected slots, and PaletteData_CommitFadedBuffers uploads what changed.
// They share the status word: state in bits 0-1, selected slots from bit 2, changed slots from bit
// 16, flags in bits 30 and 31. A commit belongs between two task runs, since a run overwrites the
// changed bits.
enum : u32 {
  STATE_MASK = 3,
  SELECTED_SHIFT = 2,
  CHANGED_SHIFT = 16,
  TASK_RUNNING = 1u << 30,
  AUTO_TRANSPARENT = 1u << 31,
  FADE_TASK_PRIORITY = (u32)-2,
  EXT_PALETTE_STRIDE = 0x2000,
};

// The selected mask lies right below the changed mask at bit 16, so PLTTBUF_ALL_MASK has room for
// 14 bits at most. Slots 0 and 3 make mask 9, stored as 36.
u32 Selected(const PaletteData *d) { return (d->status >> SELECTED_SHIFT) & PLTTBUF_ALL_MASK; }
void SetSelected(PaletteData *d, u32 mask) {
  d->status = (d->status & ~(PLTTBUF_ALL_MASK << SELECTED_SHIFT)) | ((mask & PLTTBUF_ALL_MASK) << SELECTED_SHIFT);
}
u32 Changed(const PaletteData *d) { return (d->status >> CHANGED_SHIFT) & PLTTBUF_ALL_MASK; }
void SetChanged(PaletteData *d, u32 mask) {
  d->status = (d->status & ~(PLTTBUF_ALL_MASK << CHANGED_SHIFT)) | ((mask & PLTTBUF_ALL_MASK) << CHANGED_SHIFT);
}
void SetState(PaletteData *d, u32 state) { d->status = (d->status & ~STATE_MASK) | (state & STATE_MASK); }
u32 State(const PaletteData *d) { return d->status & STATE_MASK; }

// Palettes take 32 bytes in the slots below PLTTBUF_MAIN_BG_EX0 and 512 bytes in the extended
// slots from there on.
u32 ColorsPerPalette(u32 slot) { return slot < PLTTBUF_MAIN_BG_EX0 ? 16u : 256u; }

// Colours [start, start + bytes / 2) lie inside the slot's buffers.
bool Fits(const PaletteBuffer *b, u32 start, u32 bytes) { return (u64)start * 2 + bytes <= b->size; }

bool Check(bool ok) {
  if (!ok) ErrorHandling_AssertFail();
  return ok;
}

// `start` counts colours but `size` counts bytes: start 16 with size 32 fills colours 16 to 31.
// The caller tests the range with Fits first; a slot lacking either buffer is left alone.
void LoadBoth(PaletteBuffer *b, const void *src, u32 start, u32 size) {
  if (!b->unfaded || !b->faded) return;
  std::memcpy(b->unfaded + start, src, size);
  std::memcpy(b->faded + start, src, size);
}

// Moves each 5-bit channel of `c` towards `t` by f sixteenths: 0 keeps `c`, 16 gives `t`. Bit 15
// is dropped.
u16 BlendColor(u16 c, u16 t, s32 f) {
  u16 out = 0;
  for (u32 shift = 0; shift < 15; shift += 5) {
    const s32 from = (c >> shift) & 31, to = (t >> shift) & 31;
    // The shift rounds down: 31 towards 0 at f = 8 gives 31 + (-248 >> 4) = 15. The mask keeps a
    // fraction above 16 from spilling into the next channel.
    out |= (u16)(((from + (((to - from) * f) >> 4)) & 31) << shift);
  }
  return out;
}

void ApplyBlendStepToPaletteBuffer(PaletteData *d, u32 slot) {
  PaletteBuffer *b = &d->buffers[slot];
  PaletteFade *f = &b->fade;
  const u32 n = ColorsPerPalette(slot);
  if (b->unfaded && b->faded) {
    for (u32 k = 0; k < 16; k++) {
      if (!((f->palettes >> k) & 1) || !Fits(b, k * n, n * 2)) continue;
      // Each step starts again from the unfaded colours, so rounding errors don't add up over a
      // fade.
      BlendPalette(b->unfaded + k * n, b->faded + k * n, (u16)n, f->cur, f->color);
    }
  }
  // Tested before advancing, so the end fraction is blended before the slot is deselected. From 0
  // to 16 by 3 the blends use 0, 3, 6, 9, 12, 15 and 16, the last one clamped from 18.
  if (f->cur == f->end) {
    SetSelected(d, Selected(d) & ~(1u << slot));
  } else if (f->direction) {
    f->cur = f->cur - f->step < f->end ? f->end : f->cur - f->step;
  } else {
    f->cur = f->cur + f->step > f->end ? f->end : f->cur + f->step;
  }
}

void SysTask_FadePalette(SysTask *task, void *param) {
  PaletteData *d = (PaletteData *)param;
  if (State(d) != 1) return;
  // Taken before the steps, because a slot's last step deselects it while its final colours still
  // need an upload.
  SetChanged(d, Selected(d));
  for (u32 slot = 0; slot < PLTTBUF_MAX; slot++) {
    if (!((Selected(d) >> slot) & 1)) continue;
    PaletteFade *f = &d->buffers[slot].fade;
    // A step falls on every (wait + 1)th run: with wait 2 the counter goes 0, 1, 2 and the next
    // run steps.
    if (f->waitCounter >= f->wait) {
      f->waitCounter = 0;
      ApplyBlendStepToPaletteBuffer(d, slot);
    } else {
      f->waitCounter = f->waitCounter + 1;
    }
  }
  // State stays 1 so that the next commit still uploads the final colours; that commit sets it to
  // 0. Clearing fadeTask keeps PaletteData_Free from ending the task again.
  if (Selected(d) == 0) {
    d->status &= ~TASK_RUNNING;
    d->fadeTask = nullptr;
    SysTask_Done(task);
  }
}

// The range tests rely on the slot order: the four standard slots are picked by equality first,
// then main BG extended, sub BG extended, main OBJ extended and sub OBJ extended follow.
void CommitSlot(u32 slot, const u16 *src, u32 size) {
  // Writes cached colours back to main memory, which is where a DMA copy reads from.
  DC_FlushRange(src, size);
  if (slot == PLTTBUF_MAIN_BG) {
    GX_LoadBGPltt(src, 0, size);
  } else if (slot == PLTTBUF_SUB_BG) {
    GXS_LoadBGPltt(src, 0, size);
  } else if (slot == PLTTBUF_MAIN_OBJ) {
    GX_LoadOBJPltt(src, 0, size);
  } else if (slot == PLTTBUF_SUB_OBJ) {
    GXS_LoadOBJPltt(src, 0, size);
  } else if (slot < PLTTBUF_SUB_BG_EX0) {
    GX_BeginLoadBGExtPltt();
    // Each extended slot has its own 0x2000 bytes, so the third one loads at 0x4000.
    GX_LoadBGExtPltt(src, (slot - PLTTBUF_MAIN_BG_EX0) * EXT_PALETTE_STRIDE, size);
    GX_EndLoadBGExtPltt();
  } else if (slot < PLTTBUF_MAIN_OBJ_EX) {
    GXS_BeginLoadBGExtPltt();
    GXS_LoadBGExtPltt(src, (slot - PLTTBUF_SUB_BG_EX0) * EXT_PALETTE_STRIDE, size);
    GXS_EndLoadBGExtPltt();
  } else if (slot == PLTTBUF_MAIN_OBJ_EX) {
    GX_BeginLoadOBJExtPltt();
    GX_LoadOBJExtPltt(src, 0, size);
    GX_EndLoadOBJExtPltt();
  } else {
    GXS_BeginLoadOBJExtPltt();
    GXS_LoadOBJExtPltt(src, 0, size);
    GXS_EndLoadOBJExtPltt();
  }
}

// The file's palette from colour `srcStart` on, `size` bytes (0: the rest);
// null when the member is missing or the range passes its end.
void *FilePalette(u32 archiveId, u32 memberIdx, u32 heapID, u32 *size, u16 srcStart, G2dPaletteData **pltt) {
  void *block = Graphics_GetPlttData(archiveId, memberIdx, pltt, heapID);
  if (!Check(block != nullptr)) return nullptr;
  const u32 total = (*pltt)->szByte, from = (u32)srcStart * 2;
  // Must come before total - from, which is unsigned and would wrap.
  if (from > total) {
    Heap_Free(block);
    return nullptr;
  }
  // The caller's size is rewritten here and has to be used from now on: a 512-byte palette read
  // from colour 16 gives 512 - 32 = 480.
  if (*size == 0) *size = total - from;
  if (*size > total - from) {
    Heap_Free(block);
    return nullptr;
  }
  // The block goes to the caller, who frees it once done with `pltt`, whose data is read only
  // until then.
  return block;
}

} // namespace

PaletteData *PaletteData_New(u32 heapID) {
  PaletteData *d = (PaletteData *)Heap_Alloc(heapID, sizeof(PaletteData));
  // All zero means no buffers, no slot selected, state 0 and no task.
  if (d) std::memset(d, 0, sizeof(PaletteData));
  return d;
}

// A fade still running would go on stepping freed memory: it ends here.
void PaletteData_Free(PaletteData *data) {
  if (data && data->fadeTask) SysTask_Done(data->fadeTask);
  // The slots' buffers are not freed here; those from PaletteData_AllocBuffer need
  // PaletteData_FreeBuffer before this.
  Heap_Free(data);
}

// `size` is the byte size of each buffer, not of both together, and bounds all later access.
// Buffers set earlier are replaced without being freed.
void PaletteData_InitBuffer(PaletteData *data, u32 slot, void *unfaded, void *faded, u32 size) {
  if (slot >= PLTTBUF_MAX) return;
  data->buffers[slot].unfaded = (u16 *)unfaded;
  data->buffers[slot].faded = (u16 *)faded;
  data->buffers[slot].size = size;
}

void PaletteData_AllocBuffer(PaletteData *data, u32 slot, u32 size, u32 heapID) {
  void *unfaded = Heap_Alloc(heapID, size);
  void *faded = Heap_Alloc(heapID, size);
  // A slot gets both buffers or neither, so one failed allocation gives the other back.
  if (!unfaded || !faded) {
    if (unfaded) Heap_Free(unfaded);
    if (faded) Heap_Free(faded);
    return;
  }
  PaletteData_InitBuffer(data, slot, unfaded, faded, size);
}

void PaletteData_FreeBuffer(PaletteData *data, u32 slot) {
  if (slot >= PLTTBUF_MAX) return;
  if (data->buffers[slot].unfaded) Heap_Free(data->buffers[slot].unfaded);
  if (data->buffers[slot].faded) Heap_Free(data->buffers[slot].faded);
}

void PaletteData_LoadBuffer(PaletteData *data, const void *src, u32 slot, u32 start, u32 size) {
  if (slot >= PLTTBUF_MAX || !src) return;
  PaletteBuffer *b = &data->buffers[slot];
  if (!Check(Fits(b, start, size))) return;
  LoadBoth(b, src, start, size);
}

void PaletteData_LoadBufferFromFile(PaletteData *data, u32 archiveId, u32 memberIdx, u32 heapID, u32 slot, u32 size,
                                    u16 start, u16 srcStart) {
  if (slot >= PLTTBUF_MAX) return;
  G2dPaletteData *pltt;
  void *block = FilePalette(archiveId, memberIdx, heapID, &size, srcStart, &pltt);
  if (!block) return;
  // `size` is tested after FilePalette has resolved a 0 to the real length.
  if (Check(Fits(&data->buffers[slot], start, size)))
    LoadBoth(&data->buffers[slot], (const u8 *)pltt->pRawData + 2 * srcStart, start, size);
  Heap_Free(block);
}

void PaletteData_LoadBufferFromFileStart(PaletteData *data, u32 archiveId, u32 memberIdx, u32 heapID, u32 slot,
                                         u32 size, u16 start) {
  PaletteData_LoadBufferFromFile(data, archiveId, memberIdx, heapID, slot, size, start, 0);
}

void PaletteData_LoadBufferFromFileStartWithTint(PaletteData *data, u32 archiveId, u32 memberIdx, u32 heapID,
                                                 u32 slot, u32 size, u16 start, int r, int g, int b) {
  if (slot >= PLTTBUF_MAX) return;
  G2dPaletteData *pltt;
  void *block = FilePalette(archiveId, memberIdx, heapID, &size, 0, &pltt);
  if (!block) return;
  // Tints the loaded file in place before the copy, so both buffers start from tinted colours.
  // Only the first 16 colours are tinted, or fewer in a shorter file.
  TintPalette((u16 *)pltt->pRawData, pltt->szByte / 2 < 16 ? (int)(pltt->szByte / 2) : 16, r, g, b);
  if (Check(Fits(&data->buffers[slot], start, size))) LoadBoth(&data->buffers[slot], pltt->pRawData, start, size);
  Heap_Free(block);
}

// Reads back standard palette memory only. `start` is the offset in both the hardware and the
// buffer, so each side has its own bounds test.
void PaletteData_LoadBufferFromHardware(PaletteData *data, u32 slot, u32 start, u32 size) {
  if (!Check(slot <= PLTTBUF_SUB_OBJ)) return;
  if (!Check(Fits(&data->buffers[slot], start, size))) return;
  if ((u64)start * 2 + size > GX_PLTT_SIZE) return;
  const u8 *hw = slot == PLTTBUF_MAIN_BG  ? s_HW_BG_PLTT
                 : slot == PLTTBUF_SUB_BG ? s_HW_DB_BG_PLTT
                 : slot == PLTTBUF_MAIN_OBJ ? s_HW_OBJ_PLTT
                                            : s_HW_DB_OBJ_PLTT;
  LoadBoth(&data->buffers[slot], hw + 2 * start, start, size);
}

void LoadPaletteFromFile(u32 archiveId, u32 memberIdx, u32 heapID, u32 size, u16 srcStart, void *dest) {
  if (!dest) return;
  G2dPaletteData *pltt;
  void *block = FilePalette(archiveId, memberIdx, heapID, &size, srcStart, &pltt);
  if (!block) return;
  // `dest` carries no size of its own: it must hold `size` bytes, or the whole rest of the palette
  // when 0 was passed.
  std::memcpy(dest, (const u8 *)pltt->pRawData + 2 * srcStart, size);
  Heap_Free(block);
}

void PaletteData_CopyBuffer(PaletteData *data, u32 srcSlot, u16 srcStart, u32 destSlot, u16 destStart, u16 size) {
  if (srcSlot >= PLTTBUF_MAX || destSlot >= PLTTBUF_MAX) return;
  const PaletteBuffer *s = &data->buffers[srcSlot];
  PaletteBuffer *d = &data->buffers[destSlot];
  if (!s->unfaded || !Fits(s, srcStart, size) || !Fits(d, destStart, size)) return;
  // The source is the unfaded copy, so a fade under way in the source slot isn't carried over.
  LoadBoth(d, s->unfaded + srcStart, destStart, size);
}

// Hands out the live buffer, null for a bad slot. Writing through it doesn't mark the slot as
// changed.
u16 *PaletteData_GetUnfadedBuffer(PaletteData *data, u32 slot) {
  return slot < PLTTBUF_MAX ? data->buffers[slot].unfaded : nullptr;
}

u16 *PaletteData_GetFadedBuffer(PaletteData *data, u32 slot) {
  return slot < PLTTBUF_MAX ? data->buffers[slot].faded : nullptr;
}

// Answers 0 on any failure, which can't be told from a stored colour of 0. PLTTBUF_BOTH is
// refused, as one colour is returned.
u16 PaletteData_GetBufferIndexColor(PaletteData *data, u32 slot, u32 kind, u16 index) {
  if (!Check(kind == PLTTBUF_FADED || kind == PLTTBUF_UNFADED) || slot >= PLTTBUF_MAX) return 0;
  const PaletteBuffer *b = &data->buffers[slot];
  const u16 *buf = kind == PLTTBUF_UNFADED ? b->unfaded : b->faded;
  return buf && Fits(b, index, 2) ? buf[index] : 0;
}

// `end` is exclusive, and start >= end fills nothing. Unlike a load, this also works on a slot
// with just one buffer.
void PaletteData_FillBufferRange(PaletteData *data, u32 slot, u32 kind, u16 color, u16 start, u16 end) {
  if (slot >= PLTTBUF_MAX) return;
  PaletteBuffer *b = &data->buffers[slot];
  if (!Check((u32)end * 2 <= b->size)) return;
  for (u32 i = start; i < end; i++) {
    if ((kind == PLTTBUF_UNFADED || kind == PLTTBUF_BOTH) && b->unfaded) b->unfaded[i] = color;
    if ((kind == PLTTBUF_FADED || kind == PLTTBUF_BOTH) && b->faded) b->faded[i] = color;
  }
}

// Starts a fade on the slots of `slotMask` that aren't already fading, and returns FALSE when
// there is none. The first blend happens inside this call, the rest in the task.
BOOL PaletteData_StartFade(PaletteData *data, u16 slotMask, u16 paletteMask, s8 delay, u8 start, u8 end, u16 color) {
  BOOL started = FALSE;
  for (u32 slot = 0; slot < PLTTBUF_MAX; slot++) {
    if (!((slotMask >> slot) & 1) || ((Selected(data) >> slot) & 1)) continue;
    PaletteBuffer *b = &data->buffers[slot];
    // Palettes the slot really holds: 64 bytes of 16-colour palettes make 2, so the mask is cut to
    // its low 2 bits. From 16 on the mask is used whole, which also keeps the shift in range.
    const u32 count = b->size / (ColorsPerPalette(slot) * 2);
    const u16 mask = count >= 16 ? paletteMask : (u16)(paletteMask & ((1u << count) - 1));
    PaletteFade *f = &b->fade;
    // A negative delay means bigger steps on every run: -1 gives step 3. Otherwise the step is 2
    // and the delay is the wait: 3 steps on every fourth run.
    if (delay < 0) {
      f->step = (u16)(((-(s32)delay) + 2) % 16);
      f->wait = 0;
    } else {
      f->step = 2;
      f->wait = (u16)(delay % 64);
    }
    f->palettes = mask;
    f->cur = start;
    f->end = end;
    f->color = color;
    // A full counter makes the task step on its first run instead of waiting again.
    f->waitCounter = f->wait;
    f->direction = start >= end;
    SetChanged(data, Changed(data) | (1u << slot));
    ApplyBlendStepToPaletteBuffer(data, slot);
    started = TRUE;
  }
  if (!started) return FALSE;
  // Has to follow the loop, where a step that finds start equal to end clears the slot's bit. Such
  // a fade thus ends on the task's next step.
  SetSelected(data, Selected(data) | slotMask);
  // A running task picks up the new slots through the selected mask; a second one would step them
  // twice.
  if (data->status & TASK_RUNNING) return TRUE;
  data->status |= TASK_RUNNING;
  SetState(data, 1);
  data->fadeTask = SysTask_Start(SysTask_FadePalette, data, FADE_TASK_PRIORITY);
  return TRUE;
}

// Uploads changed slots while state is 1, or every filled slot on each call when AUTO_TRANSPARENT
// is set.
void PaletteData_CommitFadedBuffers(PaletteData *data) {
  const bool autoAll = (data->status & AUTO_TRANSPARENT) != 0;
  if (!autoAll && State(data) != 1) return;
  for (u32 slot = 0; slot < PLTTBUF_MAX; slot++) {
    const PaletteBuffer *b = &data->buffers[slot];
    if (!b->faded || b->size == 0) continue;
    if (!autoAll && !((Changed(data) >> slot) & 1)) continue;
    CommitSlot(slot, b->faded, b->size);
  }
  // Slots still fading stay marked; finished ones have just been uploaded. State drops to 0 only
  // here, after that last upload.
  SetChanged(data, Selected(data));
  if (Selected(data) == 0) SetState(data, 0);
}

u16 PaletteData_GetSelectedBuffersMask(PaletteData *data) { return (u16)Selected(data); }

void PaletteData_SetAutoTransparent(PaletteData *data, BOOL on) {
  data->status = on ? data->status | AUTO_TRANSPARENT : data->status & ~AUTO_TRANSPARENT;
}

// Only state bit 0 is kept, since the task and the commit test for 1. While these bits stand,
// PaletteData_StartFade takes the slots as fading and skips them.
void PaletteData_SelectAll(PaletteData *data, u8 state) {
  SetState(data, state & 1);
  SetSelected(data, PLTTBUF_ALL_MASK);
}

// `src` and `dest` may be the same, as each colour is read before it is written.
void BlendPalette(const u16 *src, u16 *dest, u16 count, u8 fraction, u16 color) {
  for (u32 i = 0; i < count; i++) dest[i] = BlendColor(src[i], color, fraction);
}

// No bounds are tested: both arrays must reach the highest palette in the mask, and bit 15 needs
// 256 colours.
void BlendPalettes(const u16 *src, u16 *dest, u16 paletteMask, u8 fraction, u16 color) {
  for (u32 k = 0; k < 16; k++)
    if ((paletteMask >> k) & 1) BlendPalette(src + 16 * k, dest + 16 * k, 16, fraction, color);
}

// Changes only the faded copy and doesn't mark the slot, so an upload depends on the slot being
// marked already or on AUTO_TRANSPARENT.
void PaletteData_Blend(PaletteData *data, u32 slot, u16 start, u16 count, u8 fraction, u16 color) {
  if (slot >= PLTTBUF_MAX) return;
  PaletteBuffer *b = &data->buffers[slot];
  if (!Check(b->unfaded && b->faded)) return;
  if (!Fits(b, start, (u32)count * 2)) return;
  BlendPalette(b->unfaded + start, b->faded + start, count, fraction, color);
}

// A mask bit stands for 16 colours here even in extended slots, where a fade's mask bit covers
// 256.
void PaletteData_BlendMulti(PaletteData *data, u32 slot, u16 paletteMask, u8 fraction, u16 color) {
  if (slot >= PLTTBUF_MAX) return;
  PaletteBuffer *b = &data->buffers[slot];
  if (!Check(b->unfaded && b->faded)) return;
  for (u32 k = 0; k < 16; k++)
    if ((paletteMask >> k) & 1 && Fits(b, 16 * k, 32))
      BlendPalette(b->unfaded + 16 * k, b->faded + 16 * k, 16, fraction, color);
}

void TintPalette(u16 *colors, int count, int r, int g, int b) {
  for (int i = 0; i < count; i++) {
    const u32 c = colors[i];
    // The weights add up to 256, so white stays at 31 and grey never leaves 0 to 31.
    const u32 grey = (76 * (c & 31) + 151 * ((c >> 5) & 31) + 29 * ((c >> 10) & 31)) >> 8;
    auto channel = [grey](int weight) {
      // A weight of 256 keeps the grey and 128 halves it, 31 becoming 15. The product is cut to 16
      // bits before the shift, and the result is capped at 31.
      const u32 v = (((u32)weight * grey) & 0xFFFF) >> 8;
      return v > 31 ? 31u : v;
    };
    colors[i] = (u16)(channel(r) | (channel(g) << 5) | (channel(b) << 10));
  }
}

} // namespace QZ_NS
