// Palette fades: each area's source colours blended into its faded copy by
// a task of the caller's manager, the faded copies uploaded by the owner's
// V-blank handler. Loads and blends keep inside the area's buffers.
#include "m1/palette_fade.h"

#include <cstring>

#include "g2d/g2d_data.h"
#include "gx/gx_hw.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "os/os_init.h"
#include "base/machine_mem.h"

#include "m1/g2d_io.h"

namespace QZ_NS {

// Keeps two buffers per palette area, one with the source colours and one with the result of
// blending them toward a target colour. Starting a fade performs the first blend at once and adds
// a task, which steps the active areas on its later runs and removes itself when none is left. The
// transfer call then copies the marked areas' blended buffers to palette memory. Both sides share
// one control word, holding the state, the active and transfer bits of the areas, and the flags
// for a running task and for transferring everything. Buffers must be set before colours are
// loaded, since a load into an area without them does nothing.
QZ_MACHDATA char palette_fade_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "palette_fade_sFileName", palette_fade_sFileName, "u8")

namespace {

u32 AreaBits(u32 control, u32 shift) { return (control >> shift) & PFCTRL_AREA_BITS; }
// Bits beyond the field are masked off, so a wide mask cannot spill into the neighbouring fields
// of the control word.
void SetAreaBits(u32 *control, u32 shift, u32 bits) {
  *control = (*control & ~(PFCTRL_AREA_BITS << shift)) | ((bits & PFCTRL_AREA_BITS) << shift);
}
u32 ActiveOf(const PaletteFade *w) { return AreaBits(w->control, PFCTRL_ACTIVE_SHIFT); }
void SetActiveOf(PaletteFade *w, u32 bits) { SetAreaBits(&w->control, PFCTRL_ACTIVE_SHIFT, bits); }
void SetTransferOf(PaletteFade *w, u32 bits) { SetAreaBits(&w->control, PFCTRL_TRANSFER_SHIFT, bits); }
u32 TransferOf(const PaletteFade *w) { return AreaBits(w->control, PFCTRL_TRANSFER_SHIFT); }
u32 StateOf(const PaletteFade *w) { return w->control & PFCTRL_STATE; }
void SetStateOf(PaletteFade *w, u32 state) { w->control = (w->control & ~PFCTRL_STATE) | (state & PFCTRL_STATE); }

bool Extended(u32 area) { return area >= PALETTE_FADE_STD_AREAS; }
u32 PaletteColours(u32 area) { return Extended(area) ? 256 : 16; }
u32 ColoursIn(const PaletteFadeArea &a) { return a.size / 2; }

// Colours from `first` on that the area's buffers hold, at most `count`.
u32 Fit(const PaletteFadeArea &a, u32 first, u32 count) {
  // Testing `first` before subtracting keeps held - first from wrapping, and no sum of first and
  // count is formed that could overflow. With 512 bytes the area holds 256 colours, so first 250
  // and count 16 give 6.
  const u32 held = ColoursIn(a);
  if (!a.source || !a.faded || first >= held) return 0;
  return count < held - first ? count : held - first;
}

// Each 5-bit channel moves (target - source) x level / 16 toward the
// target, the shift rounding toward minus infinity.
u16 BlendOne(u16 source, u16 target, u32 level) {
  u16 out = 0;
  // Level 0 gives the source and 16 the target. Going from 31 to 0 at level 8 gives -248 >> 4 =
  // -16, hence 15. Levels should stay within 0 to 16: from 0 to 31, level 17 reaches 32, which the
  // mask turns into 0. Bit 15 of the source is dropped.
  for (u32 shift = 0; shift <= 10; shift += 5) {
    const s32 from = (source >> shift) & 0x1F;
    const s32 to = (target >> shift) & 0x1F;
    out = (u16)(out | (((from + (((to - from) * (s32)level) >> 4)) & 0x1F) << shift));
  }
  return out;
}

// The blend of the area's selected palettes at its level, then the level's
// step; the end level's blend is the one that retires the area.
void ApplyArea(PaletteFade *w, u32 area) {
  PaletteFadeArea &a = w->areas[area];
  FadeControl &c = a.fade;
  const u32 colours = PaletteColours(area);
  for (u32 n = 0; n < 16; n++) {
    if (!(c.paletteMask & (1u << n))) continue;
    const u32 count = Fit(a, n * colours, colours);
    // Blending starts from the untouched source colours, not from the previous result, so rounding
    // does not build up over a fade.
    BlendColors(a.source + n * colours, a.faded + n * colours, count, (u8)c.level, (u16)c.colour);
  }
  // Tested before stepping, so the end level is blended before the area's active bit goes.
  if (c.level == c.endLevel) {
    SetActiveOf(w, ActiveOf(w) & ~(1u << area));
    return;
  }
  // Signed copies let a downward step pass below zero and still be clamped: level 1 with step 2
  // gives -1, which becomes an end level of 0. Upward, 14 with step 2 and end 15 gives 15, so the
  // equality test above is sure to be met.
  const s32 level = c.level, end = c.endLevel, step = c.step;
  c.level = (u32)(c.decreasing ? (level - step > end ? level - step : end) : (level + step < end ? level + step : end));
}

void FadeTask(QJL_TCB *task, void *data) {
  PaletteFade *w = (PaletteFade *)data;
  // Checked before the state, so a stop also ends a task whose state is not 1. The faded buffers
  // keep their last blend, and the cleared transfer bits keep it from being uploaded as part of
  // the fade.
  if (w->stopRequest) {
    w->stopRequest = 0;
    SetActiveOf(w, 0);
    SetTransferOf(w, 0);
  } else {
    if (StateOf(w) != 1) return;
    // Copied before the blends, because ApplyArea may clear an active bit. The transfer bit
    // survives that, so the final blend still reaches palette memory.
    SetTransferOf(w, ActiveOf(w));
    // Standard areas before the extended ones: the area order is that.
    for (u32 area = 0; area < PALETTE_FADE_AREAS; area++) {
      if (!(ActiveOf(w) & (1u << area))) continue;
      FadeControl &c = w->areas[area].fade;
      // A wait of 2 lets two runs pass between blends, so the area changes on every third run.
      if (c.waitCounter < c.wait) {
        c.waitCounter = c.waitCounter + 1;
        continue;
      }
      c.waitCounter = 0;
      ApplyArea(w, area);
    }
    if (ActiveOf(w)) return;
  }
  // The state stays 1 here, so that PaletteFade_Transfer can still upload the last blend. It sets
  // the state to 0 itself afterwards.
  w->control &= ~PFCTRL_TASK;
  QJL_TCBRemove(task);
}

u16 PalettesHeld(const PaletteFadeArea &a, u32 area, u16 mask) {
  // Palettes not wholly inside the buffer are dropped from the mask. A standard area of 128 bytes
  // holds 128 / 32 = 4, leaving mask bits 0 to 3. The test for 16 or more also keeps the shift in
  // range.
  const u32 palettes = a.size / (Extended(area) ? 512 : 32);
  return palettes >= 16 ? mask : (u16)(mask & ((1u << palettes) - 1));
}

void InitControl(FadeControl *c, u16 mask, s8 wait, u8 startLevel, u8 endLevel, u16 colour) {
  c->paletteMask = mask;
  // A negative wait means bigger steps without pauses: -1 gives step 3, -14 gives 16, and anything
  // lower stays at 16. Other values keep step 2 and pause for the low six bits' worth of runs.
  if (wait < 0) {
    const s32 step = 2 - wait;
    c->step = (u16)(step > 16 ? 16 : step);
    c->wait = 0;
  } else {
    c->step = 2;
    c->wait = (u32)wait & 0x3F;
  }
  c->level = startLevel & 0x1F;
  c->endLevel = endLevel & 0x1F;
  c->colour = colour & 0x7FFF;
  c->decreasing = startLevel >= endLevel;
  // Starting with the wait already served makes the task's first run blend instead of pausing.
  c->waitCounter = (u16)c->wait;
}

BOOL Start(PaletteFade *w, u32 areaMask, u16 paletteMask, s8 wait, u8 startLevel, u8 endLevel, u16 colour,
           QJL_TCBMgr *tasks, bool restart) {
  bool started = false;
  for (u32 area = 0; area < PALETTE_FADE_AREAS; area++) {
    const u32 bit = 1u << area;
    // Without restart, an area already fading keeps its running fade and its settings. If that
    // leaves no area to start, the result is FALSE.
    if (!(areaMask & bit) || (!restart && (ActiveOf(w) & bit))) continue;
    PaletteFadeArea &a = w->areas[area];
    InitControl(&a.fade, PalettesHeld(a, area, paletteMask), wait, startLevel, endLevel, colour);
    SetTransferOf(w, TransferOf(w) | bit);
    // Active while its start blend runs, so that a fade already at its end
    // level retires in that blend.
    SetActiveOf(w, ActiveOf(w) | bit);
    ApplyArea(w, area);
    started = true;
  }
  if (!started) return FALSE;
  // A restart replaces the whole active set, so fades in areas outside areaMask stop advancing,
  // while a plain start adds to it. An area that its start blend just retired is marked again, and
  // the task's next run blends it at the end level and clears it.
  SetActiveOf(w, restart ? areaMask : ActiveOf(w) | areaMask);
  // One task serves all areas, so a start during a running fade just adds areas for it to pick up.
  // Clearing the stop request keeps an earlier one from ending the new fade on its first run.
  if (!(w->control & PFCTRL_TASK)) {
    w->control |= PFCTRL_TASK;
    SetStateOf(w, 1);
    w->stopRequest = 0;
    QJL_TCBMgrAddTask(tasks, FadeTask, w, PALETTE_FADE_TASK_PRIORITY);
  }
  return TRUE;
}

void LoadPaletteFile(PaletteFade *w, void *file, const G2dPaletteData *palette, u32 area, u32 byteLength,
                     u32 colourIndex, u32 sourceColour) {
  // Takes over the file and frees it after the copy, so the palette must not be used once this
  // returns. The null test comes first because the callers' palette pointer may still be null
  // then.
  if (!file) return;
  // Computed in 64 bits so that a large colour index cannot wrap. A byteLength of 0 asks for the
  // whole palette: with 512 bytes held and sourceColour 240, 480 are skipped and the remaining 32
  // loaded.
  const u64 from = (u64)sourceColour * 2;
  const u64 held = palette->szByte > from ? palette->szByte - from : 0;
  const u64 want = byteLength ? byteLength : palette->szByte;
  if (held) PaletteFade_LoadData(w, (const u8 *)palette->pRawData + from, area, colourIndex,
                                 (u32)(want < held ? want : held));
  QJL_HeapFree(file);
}

void Upload(u32 area, const u16 *colours, u32 size) {
  static constexpr u32 kSlotOffsets[4] = {0x0000, 0x2000, 0x4000, 0x6000};
  // Writes the blended colours out of the data cache first, as the load could otherwise copy stale
  // main memory.
  DC_FlushRange(colours, size);
  // Extended palette memory is loaded between its Begin and End calls. The areas below 8 map to
  // the first engine's background slots and 8 to 11 to the second's, so area 6 goes to slot 2 at
  // 0x4000.
  if (area < 8 && Extended(area)) {
    GX_BeginLoadBGExtPltt();
    GX_LoadBGExtPltt(colours, kSlotOffsets[area - 4], size);
    GX_EndLoadBGExtPltt();
  } else if (area >= 8 && area < 12) {
    GXS_BeginLoadBGExtPltt();
    GXS_LoadBGExtPltt(colours, kSlotOffsets[area - 8], size);
    GXS_EndLoadBGExtPltt();
  } else if (area == 12) {
    GX_BeginLoadOBJExtPltt();
    GX_LoadOBJExtPltt(colours, 0, size);
    GX_EndLoadOBJExtPltt();
  } else if (area == 13) {
    GXS_BeginLoadOBJExtPltt();
    GXS_LoadOBJExtPltt(colours, 0, size);
    GXS_EndLoadOBJExtPltt();
  } else if (area == 0) {
    GX_LoadBGPltt(colours, 0, size);
  } else if (area == 1) {
    GXS_LoadBGPltt(colours, 0, size);
  } else if (area == 2) {
    GX_LoadOBJPltt(colours, 0, size);
  } else {
    GXS_LoadOBJPltt(colours, 0, size);
  }
}

}  // namespace

PaletteFade *PaletteFade_Create(HeapID heap) {
  return (PaletteFade *)QJL_HeapAllocate(heap, sizeof(PaletteFade), TRUE, palette_fade_sFileName, __LINE__);
}

// Frees the work alone. Release area buffers with PaletteFade_FreeBuffer before this, as their
// pointers are kept in the work.
void PaletteFade_Free(PaletteFade *work) { QJL_HeapFree(work); }

void PaletteFade_SetBuffer(PaletteFade *work, u32 area, u16 *source, u16 *faded, u32 byteLength) {
  if (area >= PALETTE_FADE_AREAS) return;
  PaletteFadeArea &a = work->areas[area];
  // Earlier pointers are overwritten, not freed. Buffers handed in here must come from the heap if
  // PaletteFade_FreeBuffer is to be used on the area.
  a.source = source;
  a.faded = faded;
  a.size = byteLength;
}

void PaletteFade_AllocBuffer(PaletteFade *work, u32 area, u32 byteLength, HeapID heap) {
  if (area >= PALETTE_FADE_AREAS) return;
  u16 *source = (u16 *)QJL_HeapAllocate(heap, byteLength, FALSE, palette_fade_sFileName, __LINE__);
  u16 *faded = (u16 *)QJL_HeapAllocate(heap, byteLength, FALSE, palette_fade_sFileName, __LINE__);
  PaletteFade_SetBuffer(work, area, source, faded, byteLength);
}

void PaletteFade_FreeBuffer(PaletteFade *work, u32 area) {
  if (area >= PALETTE_FADE_AREAS) return;
  PaletteFadeArea &a = work->areas[area];
  if (a.source) QJL_HeapFree(a.source);
  if (a.faded) QJL_HeapFree(a.faded);
  // With the pointers and size cleared, a second free does nothing, and later loads and blends
  // find no room and return.
  PaletteFade_SetBuffer(work, area, nullptr, nullptr, 0);
}

u16 *PaletteFade_GetUnfadedBuffer(PaletteFade *work, u32 area) {
  return area < PALETTE_FADE_AREAS ? work->areas[area].source : nullptr;
}

u16 *PaletteFade_GetFadedBuffer(PaletteFade *work, u32 area) {
  return area < PALETTE_FADE_AREAS ? work->areas[area].faded : nullptr;
}

void PaletteFade_LoadData(PaletteFade *work, const void *source, u32 area, u32 colourIndex, u32 byteLength) {
  if (area >= PALETTE_FADE_AREAS || !source) return;
  PaletteFadeArea &a = work->areas[area];
  const u32 count = Fit(a, colourIndex, byteLength / 2);
  if (!count) return;
  // Both copies get the plain colours, so colours loaded during a fade sit unblended in the faded
  // buffer until the next blend covers them. An odd last byte is ignored.
  std::memcpy(a.source + colourIndex, source, count * 2);
  std::memcpy(a.faded + colourIndex, source, count * 2);
}

void PaletteFade_LoadVCLREx(PaletteFade *work, ARCID archiveId, u32 dataId, HeapID heap, u32 area, u32 byteLength,
                            u32 colourIndex, u32 sourceColour) {
  G2dPaletteData *palette = nullptr;
  void *file = QJL_G2DIOReadVCLR(archiveId, dataId, &palette, (HeapID)(heap | HEAPID_TAIL));
  LoadPaletteFile(work, file, palette, area, byteLength, colourIndex, sourceColour);
}

void PaletteFade_LoadVCLR(PaletteFade *work, ARCID archiveId, u32 dataId, HeapID heap, u32 area, u32 byteLength,
                          u32 colourIndex) {
  PaletteFade_LoadVCLREx(work, archiveId, dataId, heap, area, byteLength, colourIndex, 0);
}

void PaletteFade_LoadArcVCLREx(PaletteFade *work, QJL_ArcTool *archive, u32 dataId, HeapID heap, u32 area,
                               u32 byteLength, u32 colourIndex, u32 sourceColour) {
  if (!archive) return;
  G2dPaletteData *palette = nullptr;
  void *file = QJL_G2DIOReadVCLRArc(archive, dataId, &palette, (HeapID)(heap | HEAPID_TAIL));
  LoadPaletteFile(work, file, palette, area, byteLength, colourIndex, sourceColour);
}

void PaletteFade_LoadArcVCLR(PaletteFade *work, QJL_ArcTool *archive, u32 dataId, HeapID heap, u32 area,
                             u32 byteLength, u32 colourIndex) {
  PaletteFade_LoadArcVCLREx(work, archive, dataId, heap, area, byteLength, colourIndex, 0);
}

void PaletteFade_LoadFromVRAM(PaletteFade *work, u32 area, u32 colourIndex, u32 byteLength) {
  if (area >= PALETTE_FADE_STD_AREAS) return;
  const u8 *memory[PALETTE_FADE_STD_AREAS] = {s_HW_BG_PLTT, s_HW_DB_BG_PLTT, s_HW_OBJ_PLTT, s_HW_DB_OBJ_PLTT};
  // Standard palette memory holds 256 colours an area.
  if (colourIndex >= 256) return;
  // The index test above keeps 256 - colourIndex from wrapping. Starting at colour 240, at most 32
  // bytes are read.
  const u32 bytes = byteLength < (256 - colourIndex) * 2 ? byteLength : (256 - colourIndex) * 2;
  PaletteFade_LoadData(work, memory[area] + colourIndex * 2, area, colourIndex, bytes);
}

BOOL PaletteFade_StartFade(PaletteFade *work, u32 areaMask, u16 paletteMask, s8 wait, u8 startLevel, u8 endLevel,
                           u16 colour, QJL_TCBMgr *taskManager) {
  return Start(work, areaMask, paletteMask, wait, startLevel, endLevel, colour, taskManager, false);
}

BOOL PaletteFade_RestartFade(PaletteFade *work, u32 areaMask, u16 paletteMask, s8 wait, u8 startLevel, u8 endLevel,
                             u16 colour, QJL_TCBMgr *taskManager) {
  return Start(work, areaMask, paletteMask, wait, startLevel, endLevel, colour, taskManager, true);
}

void PaletteFade_RequestStop(PaletteFade *work) {
  // Just a request: the areas stay active until the task next runs and acts on it.
  if (ActiveOf(work)) work->stopRequest = 1;
}

u32 PaletteFade_GetActiveMask(const PaletteFade *work) { return ActiveOf(work); }

void PaletteFade_SetTransferAll(PaletteFade *work, BOOL on) {
  if (on) work->control |= PFCTRL_TRANSFER_ALL;
  else work->control &= ~PFCTRL_TRANSFER_ALL;
}

void PaletteFade_SetAllActive(PaletteFade *work, u32 on) {
  SetStateOf(work, on ? 1 : 0);
  // The area bits are set whichever way `on` goes. With `on` zero the state holds everything
  // still: FadeTask returns early, and PaletteFade_Transfer uploads only if transfer-all is set.
  SetActiveOf(work, PFCTRL_AREA_BITS);
}

void PaletteFade_Transfer(PaletteFade *work) {
  const bool all = (work->control & PFCTRL_TRANSFER_ALL) != 0;
  if (!all && StateOf(work) != 1) return;
  for (u32 area = 0; area < PALETTE_FADE_AREAS; area++) {
    const PaletteFadeArea &a = work->areas[area];
    // Transfer-all ignores both the state and the area bits, but an area without a buffer or size
    // is still skipped.
    if (a.faded && a.size && (all || (TransferOf(work) & (1u << area)))) Upload(area, a.faded, a.size);
  }
  // Done after the uploads, so areas still fading stay marked and finished ones are dropped. The
  // state falls to 0 only once the last blend has been sent.
  SetTransferOf(work, ActiveOf(work));
  if (!ActiveOf(work)) SetStateOf(work, 0);
}

void BlendColors(const u16 *source, u16 *destination, u32 count, u8 level, u16 colour) {
  for (u32 i = 0; i < count; i++) destination[i] = BlendOne(source[i], colour, level);
}

void PaletteFade_BlendBuffer(PaletteFade *work, u32 area, u32 firstColour, u32 count, u8 level, u16 colour) {
  if (area >= PALETTE_FADE_AREAS) return;
  PaletteFadeArea &a = work->areas[area];
  const u32 n = Fit(a, firstColour, count);
  if (n) BlendColors(a.source + firstColour, a.faded + firstColour, n, level, colour);
}

void PaletteFade_BlendPalettes(PaletteFade *work, u32 area, u16 paletteMask, u8 level, u16 colour) {
  // A mask bit stands for 16 colours in any area, extended ones included, whereas the fade task
  // counts 256 per palette there.
  for (u32 n = 0; n < 16; n++)
    if (paletteMask & (1u << n)) PaletteFade_BlendBuffer(work, area, n * 16, 16, level, colour);
}

u16 PaletteFade_GetColor(const PaletteFade *work, u32 area, u32 which, u32 colourIndex) {
  if (area >= PALETTE_FADE_AREAS || (which != 0 && which != 1)) return 0;
  const PaletteFadeArea &a = work->areas[area];
  // `which` is 1 for the source colours and 0 for the faded ones. A result of 0 can mean black as
  // well as a bad area, selector or index.
  const u16 *buffer = which == 1 ? a.source : a.faded;
  return buffer && colourIndex < ColoursIn(a) ? buffer[colourIndex] : 0;
}

u32 ColorFilter_ApplyLUT(u16 *colours, u32 count, const u8 *table) {
  for (u32 i = 0; i < count; i++) {
    const u32 r = colours[i] & 0x1F, g = (colours[i] >> 5) & 0x1F, b = (colours[i] >> 10) & 0x1F;
    // The weights add up to 256, so the index stays within 0 to 31 and the table needs 32 entries.
    // White gives 31, and pure red gives 31 * 76 >> 8 = 9.
    const u32 grey = table[(r * 76 + g * 151 + b * 29) >> 8] & 0x1F;
    colours[i] = (u16)(grey | grey << 5 | grey << 10);
  }
  return count;
}

} // namespace QZ_NS
