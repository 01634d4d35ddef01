// Palette fades: the unfaded copy blended into the faded copy by a task,
// the faded copies uploaded at the vertical blank.
#include "m2/palette_fade.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "g2d/g2d_data.h"

#include "gx/gx_hw.h"
#include "gx/gx_load.h"
#include "os/os_init.h"
#include "base/machine_mem.h"

#include "m2/g2d_io.h"

namespace QZ_NS {

// The weights are in 256ths of the luminance, which tops out at 31: white becomes red 31 x 155 >>
// 8 = 18, green 16, blue 10. ColorFilter_ApplyVintage doesn't mask its results, so a weight above
// 264 would let a bright colour spill into the next channel.
QZ_MACHDATA static u32 g_FieldColorPostFXWeightR = 155;
QZ_MACHDATA static u32 g_FieldColorPostFXWeightG = 135;
QZ_MACHDATA static u32 g_FieldColorPostFXWeightB = 85;

// The slots whose fade still has blends to come. It shares the control word with the transfer
// mask, the state and the flags, so each setter clears and writes its own bits alone.
static u32 Active(const PaletteFade *f) { return (f->control >> PFADE_ACTIVE_SHIFT) & PFADE_SLOT_BITS; }
static void SetActive(PaletteFade *f, u32 bits) {
  f->control = (f->control & ~(PFADE_SLOT_BITS << PFADE_ACTIVE_SHIFT)) | (bits & PFADE_SLOT_BITS) << PFADE_ACTIVE_SHIFT;
}
// The slots whose faded copy goes up at the next PaletteFade_Transfer. It is kept apart from the
// active mask because a slot's last blend still has to be uploaded after its fade has retired.
static u32 Transfers(const PaletteFade *f) { return (f->control >> PFADE_TRANSFER_SHIFT) & PFADE_SLOT_BITS; }
static void SetTransfers(PaletteFade *f, u32 bits) {
  f->control =
      (f->control & ~(PFADE_SLOT_BITS << PFADE_TRANSFER_SHIFT)) | (bits & PFADE_SLOT_BITS) << PFADE_TRANSFER_SHIFT;
}
static void SetState(PaletteFade *f, u32 s) { f->control = (f->control & ~PFADE_STATE) | (s & PFADE_STATE); }
// Slots 0-3 are the standard palettes of 16 colours, the slots from 4 on extended palettes of 256.
static u32 ColoursPerPalette(u32 slot) { return slot < 4 ? 16 : 256; }

PaletteFade *PaletteFade_Create(HeapID heap) { return (PaletteFade *)QJL_HeapAlloc(heap, sizeof(PaletteFade), TRUE); }
// Frees the record alone. Slot buffers have to go through PaletteFade_FreeBuffer first, and the
// fade's task must have ended, since it works on this pointer.
void PaletteFade_Free(PaletteFade *f) { QJL_HeapFree(f); }

// The size is in bytes. With 0 the slot still gets two small blocks, but its recorded size stays
// 0, so loads copy nothing into it and fades find no palettes in it.
void PaletteFade_AllocBuffer(PaletteFade *f, u32 slot, u32 size, HeapID heap) {
  PaletteFadeSlot &s = f->slots[slot];
  s.unfaded = (u16 *)QJL_HeapAlloc(heap, size ? size : 4, FALSE);
  s.faded = (u16 *)QJL_HeapAlloc(heap, size ? size : 4, FALSE);
  s.size = size;
}

void PaletteFade_FreeBuffer(PaletteFade *f, u32 slot) {
  PaletteFadeSlot &s = f->slots[slot];
  QJL_HeapFree(s.unfaded);
  QJL_HeapFree(s.faded);
  // The null pointers make PaletteFade_LoadData and PaletteFade_Transfer pass the slot over, and
  // the zero size empties the mask of a fade started on it.
  s.unfaded = s.faded = nullptr;
  s.size = 0;
}

void PaletteFade_LoadData(PaletteFade *f, const void *source, u32 slot, u32 firstColour, u32 size) {
  if (slot >= PFADE_SLOTS) return;
  PaletteFadeSlot &s = f->slots[slot];
  // Colours past the slot's buffer are left out: the buffers are smaller
  // than palette memory on some slots.
  const u64 at = (u64)firstColour * 2;
  // An odd last byte is dropped, so whole colours are copied. With a 512-byte buffer, firstColour
  // 240 and size 64, the copy starts at byte 480 and is cut to 32 bytes. The 64-bit offset keeps a
  // large firstColour from wrapping back into range.
  const u32 n = (u32)std::min<u64>(size & ~1u, s.size > at ? s.size - at : 0);
  if (!n || !s.unfaded) return;
  // Both copies get the colours, so they show unfaded until the next blend rebuilds the faded one.
  std::memcpy(s.unfaded + firstColour, source, n);
  std::memcpy(s.faded + firstColour, source, n);
}

void PaletteFade_LoadFromVRAM(PaletteFade *f, u32 slot, u32 firstColour, u32 size) {
  static constexpr u32 kStd = 4;
  if (slot >= kStd) return;
  // The order matches the first four cases of Upload, so a slot is read from the same palette
  // memory it is later written to. The caller keeps firstColour and size within that memory.
  const u8 *mem[kStd] = {s_HW_BG_PLTT, s_HW_DB_BG_PLTT, s_HW_OBJ_PLTT, s_HW_DB_OBJ_PLTT};
  PaletteFade_LoadData(f, mem[slot] + firstColour * 2, slot, firstColour, size);
}

// A palette file's colours from sourceColour on into both buffers of the
// slot at firstColour: size bytes, or with 0 the file's palette size. Only
// colours the file holds are taken (a size past them gets a line), and only
// as many as the buffers hold.
static void LoadFile(PaletteFade *f, ARCID arc, QJL_ArcTool *handle, u32 fileIndex, HeapID heap, u32 slot, u32 size,
                     u32 firstColour, u32 sourceColour) {
  if (slot >= PFADE_SLOTS) return;
  G2dPaletteData *p = nullptr;
  // The file is a temporary: it is read under the tail flag of the heap id and freed at the end of
  // this call, after its colours have been copied out.
  const HeapID tail = (HeapID)(heap | HEAPID_TAIL);
  void *file = handle ? QJL_G2DIOReadVCLRArc(handle, fileIndex, &p, tail) : QJL_G2DIOReadVCLR(arc, fileIndex, &p, tail);
  if (!file) return;
  const u64 want = size ? size : (u16)p->szByte;
  const u64 from = (u64)sourceColour * 2;
  // Cut to what the file holds past sourceColour. A 32-byte file read from colour 8 on has 32 - 16
  // = 16 bytes left, so a request for 64 copies 16 and prints the line below.
  u64 n = std::min<u64>(want, p->szByte > from ? p->szByte - from : 0);
  if (size && n < want) {
    if (handle)
      std::fprintf(stderr, "qzport: palette file (open archive, member %u): fewer colours than the fade loads\n",
                   fileIndex);
    else
      std::fprintf(stderr, "qzport: palette file (archive %u, member %u): fewer colours than the fade loads\n", arc,
                   fileIndex);
  }
  const PaletteFadeSlot &s = f->slots[slot];
  const u64 at = (u64)firstColour * 2;
  // This second cut, to the slot's buffer, comes after the message, so a small buffer shortens the
  // load silently and just a short file is reported.
  n = std::min<u64>(n, s.size > at ? s.size - at : 0);
  if (n) PaletteFade_LoadData(f, (const u8 *)p->pRawData + from, slot, firstColour, (u32)n);
  QJL_HeapFree(file);
}

void PaletteFade_LoadVCLREx(PaletteFade *f, ARCID arc, u32 fileIndex, HeapID heap, u32 slot, u32 size, u32 firstColour,
                            u32 sourceColour) {
  LoadFile(f, arc, nullptr, fileIndex, heap, slot, size, firstColour, sourceColour);
}

void PaletteFade_LoadVCLR(PaletteFade *f, ARCID arc, u32 fileIndex, HeapID heap, u32 slot, u32 size, u32 firstColour) {
  LoadFile(f, arc, nullptr, fileIndex, heap, slot, size, firstColour, 0);
}

void PaletteFade_LoadArcVCLREx(PaletteFade *f, QJL_ArcTool *handle, u32 fileIndex, HeapID heap, u32 slot, u32 size,
                               u32 firstColour, u32 sourceColour) {
  // A null handle has to stop here: LoadFile takes one to mean "read by archive id" and would open
  // archive 0.
  if (handle) LoadFile(f, 0, handle, fileIndex, heap, slot, size, firstColour, sourceColour);
}

void PaletteFade_LoadArcVCLR(PaletteFade *f, QJL_ArcTool *handle, u32 fileIndex, HeapID heap, u32 slot, u32 size,
                             u32 firstColour) {
  if (handle) LoadFile(f, 0, handle, fileIndex, heap, slot, size, firstColour, 0);
}

u16 *PaletteFade_GetUnfadedBuffer(PaletteFade *f, u32 slot) { return f->slots[slot].unfaded; }
u16 *PaletteFade_GetFadedBuffer(PaletteFade *f, u32 slot) { return f->slots[slot].faded; }

// which picks the copy: 1 the unfaded, 0 the faded, anything else gives colour 0. The index isn't
// checked against the slot's size.
u16 PaletteFade_GetColor(const PaletteFade *f, u32 slot, u32 which, u32 index) {
  if (which == 1) return f->slots[slot].unfaded[index];
  if (which == 0) return f->slots[slot].faded[index];
  return 0;
}

// Each channel c + ((t - c) x y >> 4), the shift rounding down.
static u16 Blend(u16 c, u16 t, u32 y) {
  u32 out = 0;
  for (u32 shift = 0; shift <= 10; shift += 5) {
    s32 a = (c >> shift) & 31, b = (t >> shift) & 31;
    // Coefficient 0 keeps c and 16 gives exactly t. Rounding down makes the two directions differ:
    // from 31 towards 0 at 1 the change is -31 >> 4 = -2, giving 29, while from 0 towards 31 it is
    // +1. Past 16 the value overshoots t and is cut to 5 bits.
    s32 v = (a + (((b - a) * (s32)y) >> 4)) & 0xFF;
    out |= (u32)(v & 31) << shift;
  }
  return (u16)out;
}

void BlendColors(const u16 *source, u16 *dest, u32 count, u8 coefficient, u16 colour) {
  for (u32 i = 0; i < count; i++) dest[i] = Blend(source[i], colour, coefficient);
}

// The source is the unfaded copy each time, so repeated blends don't pile up rounding errors. The
// caller keeps the range within the slot's buffers.
void PaletteFade_BlendBuffer(PaletteFade *f, u32 slot, u32 firstColour, u32 count, u8 coefficient, u16 colour) {
  PaletteFadeSlot &s = f->slots[slot];
  BlendColors(s.unfaded + firstColour, s.faded + firstColour, count, coefficient, colour);
}

// Bit k of the mask stands for colours k x 16 to k x 16 + 15, in extended slots too.
void PaletteFade_BlendPalettes(PaletteFade *f, u32 slot, u16 mask, u8 coefficient, u16 colour) {
  for (u32 k = 0; k < 16; k++)
    if (mask & (1u << k)) PaletteFade_BlendBuffer(f, slot, k * 16, 16, coefficient, colour);
}

// Brings one palette in line with the slot's fade, for instance after new colours were loaded.
// While a fade runs, current has already been stepped to the next blend's coefficient; once it has
// ended, current is the end value.
void PaletteFade_ApplyPalette(PaletteFade *f, u32 palette, u32 slot) {
  const PaletteFadeControl &c = f->slots[slot].fade;
  PaletteFade_BlendBuffer(f, slot, palette * 16, 16, (u8)c.current, (u16)c.colour);
}

static void FadeControl_Init(PaletteFadeControl *c, u16 mask, s8 wait, u8 start, u8 end, u16 colour) {
  c->paletteMask = mask;
  // A wait of 0 or more sets the pace by ticks: step 2, one blend every wait + 1 ticks. A negative
  // wait blends on each tick with a larger step: -1 gives 3, -14 and below give the cap of 16.
  if (wait >= 0) {
    c->step = 2;
    c->delay = (u32)wait & 63;
  } else {
    s32 s = -wait + 2;
    c->step = (u32)(s < 16 ? s : 16);
    c->delay = 0;
  }
  c->current = start & 31;
  c->end = end & 31;
  c->colour = colour & 0x7FFF;
  // The counter starts full, so the task's first tick blends at once instead of waiting out the
  // delay.
  c->counter = c->delay;
  c->decreasing = start >= end;
}

// Blends the slot's palettes with the current coefficient, then steps it;
// the final coefficient is blended once, in the call that retires it.
static void ApplyBuffer(PaletteFade *f, u32 slot) {
  PaletteFadeSlot &s = f->slots[slot];
  PaletteFadeControl &c = s.fade;
  u32 n = ColoursPerPalette(slot);
  for (u32 i = 0; i < 16; i++)
    if (c.paletteMask & (1u << i)) BlendColors(s.unfaded + i * n, s.faded + i * n, n, (u8)c.current, (u16)c.colour);
  if (c.current == c.end) {
    SetActive(f, Active(f) & ~(1u << slot));
  } else if (c.decreasing) {
    // The step is tested before it is taken, so it can't run past the end: with end 0 and step 2,
    // a current of 3 goes to 1 and then to 0. The rising branch stops at the end in the same way.
    c.current = c.current > c.end + c.step ? c.current - c.step : c.end;
  } else {
    c.current = c.current + c.step < c.end ? c.current + c.step : c.end;
  }
}

static u16 MaskPalettes(const PaletteFade *f, u32 slot, u16 mask) {
  // A palette takes 32 bytes in slots 0-3 and 512 in the others. A 96-byte buffer in slot 0 holds
  // 3, so a mask of 0xFFFF becomes 7, which keeps ApplyBuffer inside the buffers.
  u32 palettes = f->slots[slot].size / (slot < 4 ? 32 : 512);
  return palettes >= 16 ? mask : (u16)(mask & ((1u << palettes) - 1));
}

static void Task(QJL_TCB *task, void *work) {
  PaletteFade *f = (PaletteFade *)work;
  // A stop leaves the faded colours as they stand and drops the upload still due. The state stays
  // 1 until the next PaletteFade_Transfer finds no active slot and clears it.
  if (f->stopRequest) {
    f->stopRequest = 0;
    SetActive(f, 0);
    SetTransfers(f, 0);
    f->control &= ~PFADE_TASK_RUNNING;
    f->task = nullptr;
    QJL_TCBRemove(task);
    return;
  }
  if ((f->control & PFADE_STATE) != 1) return;
  // Taken before the blends below: a slot that retires in this tick is still in the transfer mask,
  // so its final colours reach the screen.
  SetTransfers(f, Active(f));
  for (u32 slot = 0; slot < PFADE_SLOTS; slot++) {
    if (!(Active(f) & (1u << slot))) continue;
    PaletteFadeControl &c = f->slots[slot].fade;
    if (c.counter >= c.delay) {
      c.counter = 0;
      ApplyBuffer(f, slot);
    } else {
      c.counter = c.counter + 1;
    }
  }
  if (Active(f) == 0) {
    f->control &= ~PFADE_TASK_RUNNING;
    f->task = nullptr;
    QJL_TCBRemove(task);
  }
}

static BOOL Start(PaletteFade *f, u32 slots, u16 mask, s8 wait, u8 start, u8 end, u16 colour, QJL_TCBMgr *tasks,
                  bool restart) {
  u32 started = 0;
  for (u32 slot = 0; slot < PFADE_SLOTS; slot++) {
    // A plain start leaves a slot that is already fading on its old course; a restart sets it up
    // anew.
    if (!(slots & (1u << slot)) || (!restart && (Active(f) & (1u << slot)))) continue;
    FadeControl_Init(&f->slots[slot].fade, MaskPalettes(f, slot, mask), wait, start, end, colour);
    SetTransfers(f, Transfers(f) | 1u << slot);
    SetActive(f, Active(f) | 1u << slot);  // so that the blend can retire it
    ApplyBuffer(f, slot);
    started |= 1u << slot;
  }
  if (!started) return FALSE;
  // Slots that the first blend retired, as when start equals end, are made active again, so the
  // task blends them once more and retires them itself. A restart also drops the fades of slots it
  // wasn't given.
  SetActive(f, restart ? slots : Active(f) | slots);
  // A running task picks up the new slots from the active mask, so a second one is never added.
  if (f->control & PFADE_TASK_RUNNING) return TRUE;
  f->control |= PFADE_TASK_RUNNING;
  SetState(f, 1);
  f->stopRequest = 0;
  f->task = QJL_TCBMgrAddTask(tasks, Task, f, PFADE_TASK_PRIORITY);
  return TRUE;
}

BOOL PaletteFade_StartFade(PaletteFade *f, u32 slots, u16 mask, s8 wait, u8 start, u8 end, u16 colour,
                           QJL_TCBMgr *tasks) {
  return Start(f, slots, mask, wait, start, end, colour, tasks, false);
}

BOOL PaletteFade_RestartFade(PaletteFade *f, u32 slots, u16 mask, s8 wait, u8 start, u8 end, u16 colour,
                             QJL_TCBMgr *tasks) {
  return Start(f, slots, mask, wait, start, end, colour, tasks, true);
}

// Takes effect at the task's next tick. With no slot active the request is ignored.
void PaletteFade_RequestStop(PaletteFade *f) {
  if (Active(f)) f->stopRequest = 1;
}

static void Upload(u32 slot, const void *data, u32 size) {
  // An extended slot holds 16 palettes of 256 two-byte colours, 0x2000 bytes, so slot 5 loads at
  // 0x2000 and slot 11 at 0x6000.
  static constexpr u32 kExt[4] = {0, 0x2000, 0x4000, 0x6000};
  // The blends were written through the data cache; they must be in main memory before a load by
  // DMA reads them.
  DC_FlushRange(data, size);
  switch (slot) {
  case 0: GX_LoadBGPltt(data, 0, size); break;
  case 1: GXS_LoadBGPltt(data, 0, size); break;
  case 2: GX_LoadOBJPltt(data, 0, size); break;
  case 3: GXS_LoadOBJPltt(data, 0, size); break;
  case 12:
    GX_BeginLoadOBJExtPltt();
    GX_LoadOBJExtPltt(data, 0, size);
    GX_EndLoadOBJExtPltt();
    break;
  case 13:
    GXS_BeginLoadOBJExtPltt();
    GXS_LoadOBJExtPltt(data, 0, size);
    GXS_EndLoadOBJExtPltt();
    break;
  default:
    if (slot < 8) {
      GX_BeginLoadBGExtPltt();
      GX_LoadBGExtPltt(data, kExt[slot - 4], size);
      GX_EndLoadBGExtPltt();
    } else if (slot < 12) {
      GXS_BeginLoadBGExtPltt();
      GXS_LoadBGExtPltt(data, kExt[slot - 8], size);
      GXS_EndLoadBGExtPltt();
    }
    break;
  }
}

void PaletteFade_Transfer(PaletteFade *f) {
  // The transfer-all flag overrides both the state and the mask: every slot with a buffer goes up
  // on each call.
  bool all = f->control & PFADE_TRANSFER_ALL;
  if (!all && (f->control & PFADE_STATE) != 1) return;
  for (u32 slot = 0; slot < PFADE_SLOTS; slot++) {
    const PaletteFadeSlot &s = f->slots[slot];
    if ((all || (Transfers(f) & (1u << slot))) && s.faded) Upload(slot, s.faded, s.size);
  }
  // Slots still fading stay in the mask for the next blank, retired ones leave it. With none left
  // the state drops to 0, and later calls return early until a new start.
  SetTransfers(f, Active(f));
  if (Active(f) == 0) SetState(f, 0);
}

u32 PaletteFade_GetActiveMask(const PaletteFade *f) { return Active(f); }

void PaletteFade_SetTransferAll(PaletteFade *f, BOOL on) {
  f->control = on ? f->control | PFADE_TRANSFER_ALL : f->control & ~PFADE_TRANSFER_ALL;
}

// With running set and no task to retire the slots, each later PaletteFade_Transfer uploads every
// slot that has a buffer. With running 0, transfers and a running task both stand still.
void PaletteFade_SetAllActive(PaletteFade *f, u32 running) {
  SetState(f, running & 1);
  SetActive(f, PFADE_SLOT_BITS);
}

// The weights add up to 256, so the result stays in 0-31: white gives 31, full red 31 x 76 >> 8 =
// 9.
static u32 Luminance(u16 c) { return ((c & 31) * 76 + ((c >> 5) & 31) * 151 + ((c >> 10) & 31) * 29) >> 8; }

// The table is indexed by luminance and needs 32 entries. The same value goes into all three
// channels, so the result is grey.
void ColorFilter_ApplyLUT(u16 *colours, u32 count, const u8 *table) {
  for (u32 i = 0; i < count; i++) {
    u32 v = table[Luminance(colours[i])] & 31;
    colours[i] = (u16)(v | v << 5 | v << 10);
  }
}

void ColorFilter_ApplyVintage(u16 *colours, u32 count) {
  for (u32 i = 0; i < count; i++) {
    u32 l = Luminance(colours[i]);
    u32 r = (l * g_FieldColorPostFXWeightR) >> 8, g = (l * g_FieldColorPostFXWeightG) >> 8,
        b = (l * g_FieldColorPostFXWeightB) >> 8;
    colours[i] = (u16)(r | g << 5 | b << 10);
  }
}

} // namespace QZ_NS
