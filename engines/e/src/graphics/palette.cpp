// Palette buffers and their fades. A buffer's two arrays are its loaded
// colours (the source of every fade) and what the commit uploads.
#include "e/palette.h"

#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "gx/gx_load.h"
#include "os/os_init.h"

#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/qjx_3d_vram.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// Keeps palettes in main memory, fades them and uploads the result. Loads write both arrays of a
// buffer; a fade reads the unfaded one and writes the faded one, which
// PaletteData_PushTransparentBuffers sends to VRAM. BeginFade sets up each buffer's fade and
// starts one shared task that steps them all. The selectedBuffers bits tell which fades still run,
// and transparentBits which buffers the next push uploads. Arrays must be allocated before
// anything is loaded, since the range checks refuse an empty buffer.
enum : u32 {
  STANDARD_BUFFERS = 4,
  STANDARD_PALETTE_BYTES = 32,
  EXTENDED_PALETTE_BYTES = 512,
  STANDARD_AREA_BYTES = 512,
  EXTENDED_SLOT_BYTES = 0x2000,
  FADE_TASK_PRIORITY = 0xFFFFFFFE,  // -2: after the tasks of ordinary priority
  WHICH_FADED = 0,
  WHICH_UNFADED = 1,
  WHICH_BOTH = 2,
};

bool IsStandard(u32 bufferId) { return bufferId < STANDARD_BUFFERS; }
u32 ColorsPerPalette(u32 bufferId) { return IsStandard(bufferId) ? 16 : 256; }

// A colour holds five bits per channel at shifts 0, 5 and 10; bit 15 is dropped.
u16 Channel(u16 color, u32 shift) { return (color >> shift) & 0x1F; }

// c + (((t - c) * f) >> 4), the shift arithmetic.
s32 BlendChannel(s32 c, s32 t, s32 f) { return c + (((t - c) * f) >> 4); }

// Fraction 0 gives src and 16 gives target. The shift rounds down: from 31 to 0 at 8 is 31 + (-248
// >> 4) = 31 - 16 = 15. Nothing clamps a fraction above 16, which would overshoot the target.
u16 BlendColor(u16 src, u16 target, s32 fraction) {
  const s32 r = BlendChannel(Channel(src, 0), Channel(target, 0), fraction);
  const s32 g = BlendChannel(Channel(src, 5), Channel(target, 5), fraction);
  const s32 b = BlendChannel(Channel(src, 10), Channel(target, 10), fraction);
  return (u16)(((u32)(u8)r | (u32)(u8)g << 5 | (u32)(u8)b << 10) & 0x7FFF);
}

bool HasArrays(const PaletteBuffer &buf) { return buf.unfaded && buf.faded; }

// Whether bytes [byteOffset, byteOffset + size) lie inside the buffer.
bool Fits(const PaletteBuffer &buf, u32 byteOffset, u32 size) {
  // The sum is made in 64 bits so that a large size cannot wrap round and pass. A buffer without
  // arrays fails even for size 0.
  return HasArrays(buf) && (u64)byteOffset + size <= buf.size;
}

// destIndex counts colours while size counts bytes. Writing both arrays makes the load visible
// without a fade. The caller must have checked the range with Fits.
void CopyIntoBoth(PaletteBuffer &buf, u16 destIndex, const void *src, u32 size) {
  std::memcpy(reinterpret_cast<u8 *>(buf.unfaded) + 2u * destIndex, src, size);
  std::memcpy(reinterpret_cast<u8 *>(buf.faded) + 2u * destIndex, src, size);
}

// Blends with the current fraction first and advances it afterwards, so the end value is drawn
// before the buffer is deselected. From 0 to 16 by 2 that makes nine steps, at 0, 2 and so on up
// to 16.
void StepBuffer(PaletteData *data, u32 bufferId) {
  PaletteBuffer &buf = data->buffers[bufferId];
  SelectedPaletteData &sel = buf.selected;
  const u32 n = ColorsPerPalette(bufferId);
  for (u32 p = 0; p < 16; p++) {
    // There is no bounds check here; BeginFade has already cut the mask to the palettes the buffer
    // holds.
    if (!(sel.paletteMask & (1u << p))) continue;
    // Each step starts again from the unfaded colours, so rounding does not build up from step to
    // step.
    for (u32 k = 0; k < n; k++) buf.faded[p * n + k] = BlendColor(buf.unfaded[p * n + k], sel.targetColor, sel.cur);
  }
  if (sel.cur == sel.end) {
    data->selectedBuffers &= ~(1u << bufferId);
  } else if (sel.decreasing) {
    // Signed arithmetic matters here: 1 - 2 is -1, which is held at an end of 0, where an unsigned
    // difference would wrap to a huge value.
    sel.cur = (s32)sel.cur - (s32)sel.step <= (s32)sel.end ? sel.end : sel.cur - sel.step;
  } else {
    // The last step may be shorter: 15 + 2 passes an end of 16 and becomes 16, so the equality
    // test above is met next time.
    sel.cur = (u32)sel.cur + sel.step >= sel.end ? sel.end : sel.cur + sel.step;
  }
}

void TimedPaletteFade(SysTask *task, void *arg) {
  PaletteData *data = static_cast<PaletteData *>(arg);
  // A requested stop leaves the faded colours at their last step. Clearing fadeTaskActive lets the
  // next BeginFade create a new task.
  if (data->endFadeTaskRequest == 1) {
    data->endFadeTaskRequest = 0;
    data->transparentBits = 0;
    data->selectedBuffers = 0;
    data->fadeTaskActive = 0;
    SysTask_Destroy(task);
    return;
  }
  if (data->state != 1) return;
  // Copied before stepping, because StepBuffer clears the bit of a buffer that finishes now, and
  // its final colours still have to be uploaded.
  data->transparentBits = data->selectedBuffers;
  for (u32 id = 0; id < PLTTBUF_COUNT; id++) {
    if (!(data->selectedBuffers & (1u << id))) continue;
    SelectedPaletteData &sel = data->buffers[id].selected;
    // Delay 0 steps on every run. Delay 2 counts 1, then 2, then steps, so it steps on every third
    // run.
    if (sel.delayCounter >= sel.delay) {
      sel.delayCounter = 0;
      StepBuffer(data, id);
    } else {
      sel.delayCounter = sel.delayCounter + 1;
    }
  }
  if (data->selectedBuffers == 0) {
    data->fadeTaskActive = 0;
    SysTask_Destroy(task);
  }
}

// Returns FALSE if no buffer was started. Without forced, a buffer that is already fading keeps
// its running fade.
BOOL BeginFade(PaletteData *data, u16 bufferMask, u16 paletteMask, s8 delay, u8 start, u8 end, u16 color,
               bool forced) {
  bool started = false;
  for (u32 id = 0; id < PLTTBUF_COUNT; id++) {
    if (!(bufferMask & (1u << id))) continue;
    if (!forced && (data->selectedBuffers & (1u << id))) continue;
    PaletteBuffer &buf = data->buffers[id];
    // Palettes past the buffer's storage are left out.
    const u32 held = buf.size / (IsStandard(id) ? STANDARD_PALETTE_BYTES : EXTENDED_PALETTE_BYTES);
    // A standard buffer of 128 bytes holds 4 palettes, so mask 0xFFFF becomes 0x000F. The test for
    // 16 keeps the shift within range for large buffers. A buffer without storage gets mask 0, so
    // its missing arrays are never touched.
    const u16 mask = held >= 16 ? paletteMask : (u16)(paletteMask & ((1u << held) - 1));
    SelectedPaletteData &sel = buf.selected;
    sel.paletteMask = mask;
    if (delay < 0) {
      // A negative delay means larger steps with no waiting: -1 gives step 3 and -4 gives step 6.
      sel.step = (u32)(-(s32)delay + 2) % 16;
      sel.delay = 0;
    } else {
      sel.step = 2;
      sel.delay = (u32)delay % 64;
    }
    sel.cur = start;
    sel.end = end;
    sel.targetColor = color;
    sel.decreasing = start >= end ? 1 : 0;
    // Starting with a full counter makes the task's first run step at once instead of waiting out
    // the delay.
    sel.delayCounter = sel.delay;
    data->transparentBits |= 1u << id;
    // The start fraction is drawn right away, so the next push already shows it.
    StepBuffer(data, id);
    started = true;
  }
  if (!started) return FALSE;
  // Set after the loop, so a fade whose start equals its end is selected again and ends on the
  // task's next step. Forced, the mask replaces the old selection, and fades outside it stop where
  // they are.
  data->selectedBuffers = forced ? bufferMask : (u16)(data->selectedBuffers | bufferMask);
  if (!data->fadeTaskActive) {
    data->fadeTaskActive = 1;
    data->state = 1;
    data->endFadeTaskRequest = 0;
    SysTask_CreateOnMainQueue(TimedPaletteFade, data, FADE_TASK_PRIORITY);
  }
  return TRUE;
}

void Upload(u32 bufferId, const void *src, u32 size) {
  switch (bufferId) {
  case PLTTBUF_MAIN_BG: GX_LoadBGPltt(src, 0, size); break;
  case PLTTBUF_SUB_BG: GXS_LoadBGPltt(src, 0, size); break;
  case PLTTBUF_MAIN_OBJ: GX_LoadOBJPltt(src, 0, size); break;
  case PLTTBUF_SUB_OBJ: GXS_LoadOBJPltt(src, 0, size); break;
  case PLTTBUF_MAIN_OBJ_EXT:
    // Extended palette memory cannot be written by the CPU while the display engine owns it; the
    // begin and end calls switch the bank over and back.
    GX_BeginLoadOBJExtPltt();
    GX_LoadOBJExtPltt(src, 0, size);
    GX_EndLoadOBJExtPltt();
    break;
  case PLTTBUF_SUB_OBJ_EXT:
    GXS_BeginLoadOBJExtPltt();
    GXS_LoadOBJExtPltt(src, 0, size);
    GXS_EndLoadOBJExtPltt();
    break;
  default:
    if (bufferId < PLTTBUF_SUB_BG_EXT0) {
      GX_BeginLoadBGExtPltt();
      // Each BG slot has its own id and takes 0x2000 bytes, so the third main id loads at 0x4000.
      // The tests rely on the ids running main BG, sub BG, then OBJ.
      GX_LoadBGExtPltt(src, (bufferId - PLTTBUF_MAIN_BG_EXT0) * EXTENDED_SLOT_BYTES, size);
      GX_EndLoadBGExtPltt();
    } else if (bufferId < PLTTBUF_MAIN_OBJ_EXT) {
      GXS_BeginLoadBGExtPltt();
      GXS_LoadBGExtPltt(src, (bufferId - PLTTBUF_SUB_BG_EXT0) * EXTENDED_SLOT_BYTES, size);
      GXS_EndLoadBGExtPltt();
    }
    break;
  }
}

// The palette resource's colours from srcIndex: the whole rest for size 0.
// Nothing is copied when the range lies past the resource or the buffer.
void LoadResource(PaletteData *data, void *block, const G2dPaletteData *pltt, u32 bufferId, u32 size, u16 destIndex,
                  u16 srcIndex) {
  // Ownership of block passes to this function, which frees it on every path, failed ones
  // included.
  if (!block || !pltt || bufferId >= PLTTBUF_COUNT) {
    QJX_AssertFail();
    if (block) Heap_Free(block);
    return;
  }
  const u32 from = 2u * srcIndex;
  // With 512 bytes and srcIndex 16, from is 32 and the size becomes 480. A start past the end
  // gives 0 here and is then caught by the range test.
  if (size == 0) size = pltt->szByte > from ? pltt->szByte - from : 0;
  PaletteBuffer &buf = data->buffers[bufferId];
  if ((u64)from + size > pltt->szByte || !Fits(buf, 2u * destIndex, size)) {
    QJX_AssertFail();
  } else {
    CopyIntoBoth(buf, destIndex, static_cast<const u8 *>(pltt->pRawData) + from, size);
  }
  Heap_Free(block);
}

} // namespace

// The zeroed state gives every buffer null arrays and size 0, which Fits and HasArrays refuse
// until PaletteData_AllocBuffers has run. Returns null when memory is short.
PaletteData *PaletteData_Init(u32 heapId) {
  PaletteData *data = static_cast<PaletteData *>(Heap_Alloc(heapId, sizeof(PaletteData)));
  if (data) std::memset(data, 0, sizeof *data);
  return data;
}

// Frees only the structure. Call PaletteData_FreeBuffers for each allocated buffer first, or the
// pointers to the arrays are lost.
void PaletteData_Free(PaletteData *data) { Heap_Free(data); }

// size is in bytes and applies to each of the two arrays. Old arrays are not released, so free the
// buffer before allocating it again. The contents are not cleared here.
void PaletteData_AllocBuffers(PaletteData *data, u32 bufferId, u32 size, u32 heapId) {
  PaletteBuffer &buf = data->buffers[bufferId];
  u16 *unfaded = static_cast<u16 *>(Heap_Alloc(heapId, size));
  u16 *faded = unfaded ? static_cast<u16 *>(Heap_Alloc(heapId, size)) : nullptr;
  // Both arrays or neither: a buffer with half its storage would be written past.
  if (!faded) {
    if (unfaded) Heap_Free(unfaded);
    buf.unfaded = buf.faded = nullptr;
    buf.size = 0;
    return;
  }
  buf.unfaded = unfaded;
  buf.faded = faded;
  buf.size = size;
}

// Nulling the pointers and the size makes a second call harmless and later range checks fail.
void PaletteData_FreeBuffers(PaletteData *data, u32 bufferId) {
  PaletteBuffer &buf = data->buffers[bufferId];
  if (buf.unfaded) Heap_Free(buf.unfaded);
  if (buf.faded) Heap_Free(buf.faded);
  buf.unfaded = buf.faded = nullptr;
  buf.size = 0;
}

u16 *PaletteData_GetUnfadedBuf(PaletteData *data, u32 bufferId) { return data->buffers[bufferId].unfaded; }
u16 *PaletteData_GetFadedBuf(PaletteData *data, u32 bufferId) { return data->buffers[bufferId].faded; }

u16 PaletteData_GetBufferColorAtIndex(PaletteData *data, u32 bufferId, u32 which, u16 index) {
  const PaletteBuffer &buf = data->buffers[bufferId];
  if (which > WHICH_UNFADED || !Fits(buf, 2u * index, 2)) {
    QJX_AssertFail();
    return 0;
  }
  return which == WHICH_UNFADED ? buf.unfaded[index] : buf.faded[index];
}

// destIndex is in colours and size in bytes: the third 16-colour palette starts at destIndex 32
// and takes 64 bytes for two palettes.
void PaletteData_LoadPalette(PaletteData *data, const void *src, u32 bufferId, u16 destIndex, u16 size) {
  PaletteBuffer &buf = data->buffers[bufferId];
  if (!Fits(buf, 2u * destIndex, size)) {
    QJX_AssertFail();
    return;
  }
  CopyIntoBoth(buf, destIndex, src, size);
}

void PaletteData_LoadFromVarc(PaletteData *data, u32 archiveId, u32 member, u32 heapId, u32 bufferId, u32 size,
                              u16 destIndex, u16 srcIndex) {
  G2dPaletteData *pltt = nullptr;
  void *block = QjxGfxLoader_GetPlttData(archiveId, member, &pltt, heapId);
  LoadResource(data, block, pltt, bufferId, size, destIndex, srcIndex);
}

void PaletteData_LoadVarc(PaletteData *data, u32 archiveId, u32 member, u32 heapId, u32 bufferId, u32 size,
                          u16 destIndex) {
  PaletteData_LoadFromVarc(data, archiveId, member, heapId, bufferId, size, destIndex, 0);
}

void PaletteData_LoadFromOpenVarc(PaletteData *data, VARC *varc, u32 member, u32 heapId, u32 bufferId, u32 size,
                                  u16 destIndex, u16 srcIndex) {
  G2dPaletteData *pltt = nullptr;
  void *block = QjxGfxLoader_GetPlttDataFromOpenVarc(varc, member, &pltt, heapId);
  LoadResource(data, block, pltt, bufferId, size, destIndex, srcIndex);
}

void PaletteData_LoadOpenVarc(PaletteData *data, VARC *varc, u32 member, u32 heapId, u32 bufferId, u32 size,
                              u16 destIndex) {
  PaletteData_LoadFromOpenVarc(data, varc, member, heapId, bufferId, size, destIndex, 0);
}

void PaletteData_LoadVarc_CustomTint(PaletteData *data, u32 archiveId, u32 member, u32 heapId, u32 bufferId, u32 size,
                                     u16 destIndex, int red, int green, int blue) {
  G2dPaletteData *pltt = nullptr;
  void *block = QjxGfxLoader_GetPlttData(archiveId, member, &pltt, heapId);
  if (!block || !pltt) {
    QJX_AssertFail();
    if (block) Heap_Free(block);
    return;
  }
  if (size == 0) size = pltt->szByte;
  // The tint and the copy stay inside the resource and the buffer.
  const u32 tinted = pltt->szByte / 2 < 16 ? pltt->szByte / 2 : 16;
  // The tint is applied to the loaded resource before the copy, so both arrays receive it and
  // fades start from the tinted colours.
  TintPalette_CustomTone(static_cast<u16 *>(pltt->pRawData), tinted, red, green, blue);
  if (size > pltt->szByte || !Fits(data->buffers[bufferId], 2u * destIndex, size))
    QJX_AssertFail();
  else
    CopyIntoBoth(data->buffers[bufferId], destIndex, pltt->pRawData, size);
  Heap_Free(block);
}

// Reads the colours now in palette memory back into both arrays, at the same index in each. Only
// the four standard buffers qualify, each with an area of 512 bytes.
void PaletteData_LoadPaletteSlotFromHardware(PaletteData *data, u32 bufferId, u16 index, u32 size) {
  if (bufferId >= STANDARD_BUFFERS || (u64)2u * index + size > STANDARD_AREA_BYTES ||
      !Fits(data->buffers[bufferId], 2u * index, size)) {
    QJX_AssertFail();
    return;
  }
  const u8 *area = nullptr;
  switch (bufferId) {
  case PLTTBUF_MAIN_BG: area = static_cast<const u8 *>(GetMainBgPlttAddr()); break;
  case PLTTBUF_SUB_BG: area = static_cast<const u8 *>(GetSubBgPlttAddr()); break;
  case PLTTBUF_MAIN_OBJ: area = static_cast<const u8 *>(GetMainObjPlttAddr()); break;
  default: area = static_cast<const u8 *>(GetSubObjPlttAddr()); break;
  }
  CopyIntoBoth(data->buffers[bufferId], index, area + 2u * index, size);
}

void PaletteData_CopyPalette(PaletteData *data, u32 srcBufferId, u16 srcIndex, u32 destBufferId, u16 destIndex,
                             u16 size) {
  const PaletteBuffer &src = data->buffers[srcBufferId];
  PaletteBuffer &dest = data->buffers[destBufferId];
  if (!Fits(src, 2u * srcIndex, size) || !Fits(dest, 2u * destIndex, size)) {
    QJX_AssertFail();
    return;
  }
  // memmove: source and destination may be the same buffer.
  std::memmove(dest.unfaded + destIndex, src.unfaded + srcIndex, size);
  // Taken from the destination's fresh unfaded colours, not the source's faded ones, so a copy
  // made in mid-fade shows the plain colours.
  std::memmove(dest.faded + destIndex, dest.unfaded + destIndex, size);
}

// The range excludes end, so first 16 and end 32 fill the second 16-colour palette, and first
// equal to end writes nothing.
void PaletteData_FillPaletteInBuffer(PaletteData *data, u32 bufferId, u32 which, u16 color, u16 first, u16 end) {
  PaletteBuffer &buf = data->buffers[bufferId];
  if (!HasArrays(buf) || 2u * end > buf.size) {
    QJX_AssertFail();
    return;
  }
  for (u32 i = first; i < end; i++) {
    if (which == WHICH_UNFADED || which == WHICH_BOTH) buf.unfaded[i] = color;
    if (which == WHICH_FADED || which == WHICH_BOTH) buf.faded[i] = color;
  }
}

BOOL PaletteData_BeginPaletteFade(PaletteData *data, u16 bufferMask, u16 paletteMask, s8 delay, u8 start, u8 end,
                                  u16 color) {
  return BeginFade(data, bufferMask, paletteMask, delay, start, end, color, false);
}

BOOL PaletteData_ForceBeginPaletteFade(PaletteData *data, u16 bufferMask, u16 paletteMask, s8 delay, u8 start,
                                       u8 end, u16 color) {
  return BeginFade(data, bufferMask, paletteMask, delay, start, end, color, true);
}

u16 PaletteData_GetSelectedBuffersBitmask(PaletteData *data) { return (u16)data->selectedBuffers; }

// The request is raised only while some buffer is selected; with none left the task ends by
// itself. The stop takes effect on the task's next run, not here.
void PaletteData_ScheduleFadeTaskEndIfNoSelectedBuffers(PaletteData *data) {
  if (data->selectedBuffers != 0) data->endFadeTaskRequest = 1;
}

void PaletteData_SetAutoTransparent(PaletteData *data, u32 flag) { data->autoTransparent = flag & 1; }

// This sets no transparentBits itself; they follow from selectedBuffers when the task runs or a
// push ends. State 0 pauses the fade task.
void PaletteData_SetSelectedBufferAll(PaletteData *data, u32 state) {
  data->state = state & 1;
  data->selectedBuffers = PLTTBUF_ALL_MASK;
}

void PaletteData_PushTransparentBuffers(PaletteData *data) {
  // With autoTransparent set, every buffer that has a faded array is uploaded, whatever its bit
  // says. Otherwise state must be 1 and the buffer's bit set.
  if (!data->autoTransparent && data->state != 1) return;
  for (u32 id = 0; id < PLTTBUF_COUNT; id++) {
    const PaletteBuffer &buf = data->buffers[id];
    if (!buf.faded) continue;
    if (!data->autoTransparent && !(data->transparentBits & (1u << id))) continue;
    // The colours were written through the data cache, and the upload may read main memory
    // directly, so they must be flushed first.
    DC_FlushRange(buf.faded, buf.size);
    Upload(id, buf.faded, buf.size);
  }
  // Buffers still fading stay marked for the next push. Once none is left, state drops to 0, after
  // the final colours have gone out.
  data->transparentBits = data->selectedBuffers;
  if (data->selectedBuffers == 0) data->state = 0;
}

void PaletteData_BlendPalette(PaletteData *data, u32 bufferId, u16 first, u16 count, u8 fraction, u16 color) {
  PaletteBuffer &buf = data->buffers[bufferId];
  if (!Fits(buf, 2u * first, 2u * count)) {
    QJX_AssertFail();
    return;
  }
  BlendPalette(buf.unfaded + first, buf.faded + first, count, fraction, color);
}

void PaletteData_BlendPalettes(PaletteData *data, u32 bufferId, u16 paletteMask, u8 fraction, u16 color) {
  PaletteBuffer &buf = data->buffers[bufferId];
  if (!HasArrays(buf)) {
    QJX_AssertFail();
    return;
  }
  // Palettes are 16 colours here even in an extended buffer, so the mask reaches its first 256
  // colours. Bits for palettes past the storage are skipped.
  for (u32 j = 0; j < 16; j++)
    if ((paletteMask & (1u << j)) && Fits(buf, 32u * j, 32))
      BlendPalette(buf.unfaded + 16 * j, buf.faded + 16 * j, 16, fraction, color);
}

// Each colour is read before its own place is written, so src and dest may be the same array.
void BlendPalette(const u16 *src, u16 *dest, u16 count, u8 fraction, u16 color) {
  for (u32 i = 0; i < count; i++) dest[i] = BlendColor(src[i], color, fraction);
}

void PaletteData_FadePalettesTowardsColorStep(PaletteData *data, u16 bufferMask, u16 paletteMask, int denominator,
                                              int numerator, u16 color) {
  // No task is started: the caller supplies each step. State 1 and the bits are what make the next
  // push upload the result.
  data->state = 1;
  data->transparentBits = bufferMask;
  for (u32 id = 0; id < PLTTBUF_COUNT; id++) {
    PaletteBuffer &buf = data->buffers[id];
    if (!buf.faded || !(bufferMask & (1u << id))) continue;
    buf.selected.paletteMask = paletteMask;
    // Sixteen palettes of sixteen colours, as far as the buffer holds them.
    for (u32 j = 0; j < 16 && Fits(buf, 32u * j, 32); j++) {
      u16 *out = buf.faded + 16 * j;
      const u16 *in = buf.unfaded + 16 * j;
      if (!(paletteMask & (1u << j))) {
        // Palettes outside the mask return to their unfaded colours, which undoes any earlier fade
        // on them.
        std::memcpy(out, in, 32);
        continue;
      }
      for (u32 k = 0; k < 16; k++) {
        s32 ch[3];
        for (u32 c = 0; c < 3; c++) {
          const s32 from = Channel(in[k], 5 * c), to = Channel(color, 5 * c);
          // Division rounds towards zero, unlike the shift in BlendChannel: from 31 to 0 at 1/2
          // gives 31 - 15 = 16. A zero denominator leaves the colour unfaded.
          ch[c] = denominator ? from + (to - from) * numerator / denominator : from;
        }
        out[k] = (u16)(((u32)(ch[0] & 0x1F) | (u32)(ch[1] & 0x1F) << 5 | (u32)(ch[2] & 0x1F) << 10));
      }
    }
  }
}

void TintPalette_GrayScale(u16 *colors, u32 count) {
  for (u32 i = 0; i < count; i++) {
    // The weights add up to 256, so white stays 31 and grey always fits five bits. Pure red gives
    // 76 * 31 >> 8 = 9.
    const u32 grey = (76 * Channel(colors[i], 0) + 151 * Channel(colors[i], 5) + 29 * Channel(colors[i], 10)) >> 8;
    colors[i] = (u16)(grey | grey << 5 | grey << 10);
  }
}

void TintPalette_CustomTone(u16 *colors, u32 count, int red, int green, int blue) {
  for (u32 i = 0; i < count; i++) {
    const u32 grey = (76 * Channel(colors[i], 0) + 151 * Channel(colors[i], 5) + 29 * Channel(colors[i], 10)) >> 8;
    u32 ch[3];
    const int factors[3] = {red, green, blue};
    for (u32 c = 0; c < 3; c++) {
      // A factor of 256 keeps the grey level. With 512, grey 20 becomes 40 and is held at 31, so
      // it cannot spill into the next channel.
      const u32 v = (((u32)factors[c] * grey) & 0xFFFF) >> 8;
      ch[c] = v > 31 ? 31 : v;
    }
    colors[i] = (u16)(ch[0] | ch[1] << 5 | ch[2] << 10);
  }
}

// Writes black straight to VRAM and leaves any PaletteData untouched, so a later push of a buffer
// brings its colours back. Bits 0 to 3 are the standard areas and bits 4 to 13 the extended ones;
// each group shares one zeroed block.
void ZeroPalettesByBitmask(u16 bufferMask, u32 heapId) {
  if (bufferMask & 0xF) {
    void *zeros = Heap_Alloc(heapId, STANDARD_AREA_BYTES);
    if (!zeros) return;
    std::memset(zeros, 0, STANDARD_AREA_BYTES);
    DC_FlushRange(zeros, STANDARD_AREA_BYTES);
    for (u32 id = 0; id < STANDARD_BUFFERS; id++)
      if (bufferMask & (1u << id)) Upload(id, zeros, STANDARD_AREA_BYTES);
    Heap_Free(zeros);
  }
  if (bufferMask & 0x3FF0) {
    void *zeros = Heap_Alloc(heapId, EXTENDED_SLOT_BYTES);
    if (!zeros) return;
    std::memset(zeros, 0, EXTENDED_SLOT_BYTES);
    DC_FlushRange(zeros, EXTENDED_SLOT_BYTES);
    for (u32 id = STANDARD_BUFFERS; id < PLTTBUF_COUNT; id++)
      if (bufferMask & (1u << id)) Upload(id, zeros, EXTENDED_SLOT_BYTES);
    Heap_Free(zeros);
  }
}

} // namespace QZ_NS
