// Two placements share the slot bitmaps: linear from a head that only grows
// until the next reset, and by the first run of free slots.
#include "e/obj_pltt_transfer.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_vram.h"

#include "e/heap.h"
#include "e/system.h"
#include "e/vram_transfer.h"

namespace QZ_NS {

namespace {

// Loads OBJ palettes into VRAM and remembers, per id, where each one went. Both create functions
// go through Register, choose an offset per screen and hand over to Load, which marks the slot
// bitmaps. The linear one takes its offset from the heads, the other searches the bitmap. Freeing
// a task gives back its bitmap bits but never moves a head back. Init must come first, and Reset
// must run once the VRAM banks are assigned, because until then the extended areas have size 0.
enum : u32 {
  PLTT_BYTES = 32,
  AREA_BYTES = 512,
  EXT_AREA_BYTES = 0x2000,
  SLOTS = 16,
  FMT_256 = 4,
};

// An id of -1 marks a task as free, and Register finds one by searching for it. The zeroed id has
// to be overwritten because 0 is a valid id.
void ClearTask(ObjPlttTransferTask *t) {
  std::memset(t, 0, sizeof *t);
  t->resId = -1;
  QVS_G2dInitImagePaletteProxy(&t->paletteProxy);
}

u16 *Bitmap(ObjPlttTransferTasksManager *m, u32 screen) {
  return screen == VRAM_MAIN ? &m->slotBitmapMain : &m->slotBitmapSub;
}

// Offset 64 with count 3 covers slots 2 to 4 and gives 0x1C. Slots from 16 on are dropped, so an
// offset of 512 or more gives no bits.
u16 SlotBits(u32 offset, u32 count) {
  u32 bits = 0;
  for (u32 s = offset / PLTT_BYTES; s < offset / PLTT_BYTES + count && s < SLOTS; s++) bits |= 1u << s;
  return (u16)bits;
}

} // namespace

QZ_MACHBSS static ObjPlttTransferTasksManager *sObjPlttTransfer;

namespace {

// Reads the manager unchecked, so callers test it first. Searching for -1 returns a free task.
ObjPlttTransferTask *FindById(s32 id) {
  for (s32 i = 0; i < sObjPlttTransfer->count; i++)
    if (sObjPlttTransfer->tasks[i].resId == id) return &sObjPlttTransfer->tasks[i];
  return nullptr;
}

// The bits are worked out again from the offsets and plttNum, so neither may change after Load,
// and this must run before ClearTask wipes them.
void ReturnSlots(ObjPlttTransferTask *t) {
  if (t->vramType & VRAM_MAIN) sObjPlttTransfer->slotBitmapMain &= (u16)~SlotBits(t->vramOffsetMain, t->plttNum);
  if (t->vramType & VRAM_SUB) sObjPlttTransfer->slotBitmapSub &= (u16)~SlotBits(t->vramOffsetSub, t->plttNum);
}

// The first free task filled from the template; null (after the check)
// when none is free or the id is taken.
ObjPlttTransferTask *Register(const ObjPlttTransferTemplate *tmpl) {
  if (!sObjPlttTransfer || !tmpl || !tmpl->plttData) {
    QJX_AssertFail();
    return nullptr;
  }
  // An id of -1 is refused here too, since it matches any free task.
  if (FindById(tmpl->resId)) {
    QJX_AssertFail();
    return nullptr;
  }
  ObjPlttTransferTask *t = FindById(-1);
  if (!t) {
    QJX_AssertFail();
    return nullptr;
  }
  // The offsets are still 0 and no slot is marked at this point. The caller sets the offsets
  // before Load, or calls ClearTask if it finds no room.
  t->plttData = tmpl->plttData;
  t->vramType = tmpl->vramType;
  t->plttNum = tmpl->plttNum;
  t->resId = tmpl->resId;
  t->inUse = 1;
  return t;
}

// The palettes are loaded to the task's offsets (main first) and their
// slots marked. The resource's size is cut to the palettes asked for, never
// past what it holds.
void Load(ObjPlttTransferTask *t) {
  const u32 bytes = t->plttNum * PLTT_BYTES;
  // This changes the resource itself: two palettes out of a 512-byte resource leave szByte at 64
  // for whoever uses it next.
  if (bytes < t->plttData->szByte) t->plttData->szByte = bytes;
  // One proxy serves both screens, so it is set up once, ahead of both loads.
  QVS_G2dInitImagePaletteProxy(&t->paletteProxy);
  if (t->vramType & VRAM_MAIN) {
    QVS_G2dLoadPalette(t->plttData, t->vramOffsetMain, G2D_VRAM_TYPE_2DMAIN, &t->paletteProxy);
    sObjPlttTransfer->slotBitmapMain |= SlotBits(t->vramOffsetMain, t->plttNum);
  }
  if (t->vramType & VRAM_SUB) {
    QVS_G2dLoadPalette(t->plttData, t->vramOffsetSub, G2D_VRAM_TYPE_2DSUB, &t->paletteProxy);
    sObjPlttTransfer->slotBitmapSub |= SlotBits(t->vramOffsetSub, t->plttNum);
  }
}

// The first run of `count` free slots, or -1.
s32 FindRun(u16 bitmap, u32 count) {
  // With bitmap 0x12 and count 3, the search from 0 stops at slot 1, the one from 2 stops at slot
  // 4, and 5 is returned.
  for (u32 s = 0; s < SLOTS;) {
    u32 i = 0;
    while (i < count && s + i < SLOTS && !(bitmap & (1u << (s + i)))) i++;
    if (i == count) return (s32)s;
    // The free run touches the end and is still too short, so no later start can do better.
    if (s + i >= SLOTS) return -1;
    s = s + i + 1;
  }
  return count == 0 ? 0 : -1;
}

} // namespace

// A second call changes nothing, whatever its count. The manager is published only when both
// allocations have succeeded; a count of 0 or less fails like a lack of memory.
void ObjPlttTransfer_Init(s32 count, u32 heapId) {
  if (sObjPlttTransfer) return;
  ObjPlttTransferTasksManager *m =
      static_cast<ObjPlttTransferTasksManager *>(Heap_Alloc(heapId, sizeof(ObjPlttTransferTasksManager)));
  ObjPlttTransferTask *tasks =
      m && count > 0 ? static_cast<ObjPlttTransferTask *>(Heap_Alloc(heapId, (u32)count * sizeof(ObjPlttTransferTask)))
                     : nullptr;
  if (!tasks) {
    QJX_AssertFail();
    if (m) Heap_Free(m);
    return;
  }
  std::memset(m, 0, sizeof *m);
  m->tasks = tasks;
  m->count = count;
  for (s32 i = 0; i < count; i++) ClearTask(&tasks[i]);
  sObjPlttTransfer = m;
}

// Reserved slots are forgotten as well, so ObjPlttTransfer_SetReservedRegion has to be called
// again afterwards. Registered tasks keep their ids.
void ObjPlttTransfer_Reset(void) {
  ObjPlttTransferTasksManager *m = sObjPlttTransfer;
  if (!m) return;
  m->headMain = m->headSub = m->extHeadMain = m->extHeadSub = 0;
  const u32 mainExt = GX_GetBankForOBJExtPltt();
  // With any other bank the size is 0, and every extended request for at least one palette is then
  // refused.
  m->extSizeMain = mainExt == GX_VRAM_F || mainExt == GX_VRAM_G ? (u32)EXT_AREA_BYTES : 0u;
  m->extSizeSub = GX_GetBankForSubOBJExtPltt() == GX_VRAM_I ? (u32)EXT_AREA_BYTES : 0u;
  m->slotBitmapMain = m->slotBitmapSub = 0;
}

void ObjPlttTransfer_Destroy(void) {
  ObjPlttTransferTasksManager *m = sObjPlttTransfer;
  if (!m) return;
  for (s32 i = 0; i < m->count; i++)
    if (m->tasks[i].inUse) {
      ReturnSlots(&m->tasks[i]);
      ClearTask(&m->tasks[i]);
    }
  Heap_Free(m->tasks);
  Heap_Free(m);
  sObjPlttTransfer = nullptr;
}

// The argument is a mask, not a count: 0x0007 keeps slots 0 to 2 away from FindRun. The linear
// heads do not consult it.
void ObjPlttTransfer_SetReservedRegion(u16 slots, u32 screen) {
  if (!sObjPlttTransfer) return;
  if (screen == VRAM_MAIN)
    sObjPlttTransfer->slotBitmapMain |= slots;
  else if (screen == VRAM_SUB)
    sObjPlttTransfer->slotBitmapSub |= slots;
}

BOOL ObjPlttTransfer_CreateTaskAndDoTransferFromTemplate_HandleExtPltt(const ObjPlttTransferTemplate *tmpl) {
  ObjPlttTransferTask *t = Register(tmpl);
  if (!t) return FALSE;
  ObjPlttTransferTasksManager *m = sObjPlttTransfer;
  const bool ext = t->plttData->bExtendedPlt != 0;
  u32 *heads[2] = {ext ? &m->extHeadMain : &m->headMain, ext ? &m->extHeadSub : &m->headSub};
  const u32 limits[2] = {ext ? m->extSizeMain : (u32)AREA_BYTES, ext ? m->extSizeSub : (u32)AREA_BYTES};
  const u32 bytes = t->plttNum * PLTT_BYTES;
  // A request past its area is refused whole: nothing is loaded over the
  // start of the area.
  for (u32 s = 0; s < 2; s++) {
    if (!(t->vramType & (1u << s))) continue;
    // Filling the area exactly is allowed: head 480 plus 32 bytes gives 512 and passes, plus 64
    // gives 544 and fails. Both screens are tested before either is loaded.
    if (limits[s] < *heads[s] + bytes) {
      QJX_AssertFail();
      ClearTask(t);
      return FALSE;
    }
  }
  t->vramOffsetMain = (t->vramType & VRAM_MAIN) ? *heads[0] : 0;
  t->vramOffsetSub = (t->vramType & VRAM_SUB) ? *heads[1] : 0;
  Load(t);
  if (t->vramType & VRAM_MAIN) *heads[0] += bytes;
  if (t->vramType & VRAM_SUB) *heads[1] += bytes;
  return TRUE;
}

BOOL ObjPlttTransfer_CreateTaskAndDoTransferFromTemplate_ExtPlttBanned(const ObjPlttTransferTemplate *tmpl) {
  // Tested before Register so that a refusal takes up no task. A null template falls through to
  // Register, which asserts.
  if (tmpl && tmpl->plttData && tmpl->plttData->bExtendedPlt) {
    QJX_AssertFail();
    return FALSE;
  }
  ObjPlttTransferTask *t = Register(tmpl);
  if (!t) return FALSE;
  s32 slots[2] = {0, 0};
  for (u32 s = 0; s < 2; s++) {
    if (!(t->vramType & (1u << s))) continue;
    slots[s] = FindRun(*Bitmap(sObjPlttTransfer, 1u << s), t->plttNum);
    if (slots[s] < 0) {
      // Full VRAM is reported without an assertion. The task has no marked slots yet, so clearing
      // it is enough.
      ClearTask(t);
      return FALSE;
    }
  }
  t->vramOffsetMain = (u32)slots[0] * PLTT_BYTES;
  t->vramOffsetSub = (u32)slots[1] * PLTT_BYTES;
  Load(t);
  return TRUE;
}

// Sends new colours to the place an existing task already holds; offsets, plttNum and slot bits
// stay as they are.
BOOL ObjPlttTransfer_CreateTransferTask(s32 id, G2dPaletteData *plttData) {
  ObjPlttTransferTask *t = sObjPlttTransfer ? FindById(id) : nullptr;
  if (!plttData || !t || id < 0) {
    QJX_AssertFail();
    return FALSE;
  }
  t->plttData = plttData;
  u32 bytes = t->plttNum * PLTT_BYTES;
  // Only the local count is cut here; unlike in Load, the resource keeps its size.
  if (bytes > plttData->szByte) bytes = plttData->szByte;
  BOOL result = FALSE;
  if (t->vramType & VRAM_MAIN)
    result = QJX_CreateNewVramTransferTask(VRAM_TRANSFER_OBJ_PLTT_MAIN, t->vramOffsetMain, plttData->pRawData, bytes);
  if (t->vramType & VRAM_SUB)
    result = QJX_CreateNewVramTransferTask(VRAM_TRANSFER_OBJ_PLTT_SUB, t->vramOffsetSub, plttData->pRawData, bytes);
  return result;
}

void ObjPlttTransfer_FreeTaskByID(s32 id) {
  ObjPlttTransferTask *t = sObjPlttTransfer && id >= 0 ? FindById(id) : nullptr;
  if (!t) {
    QJX_AssertFail();
    return;
  }
  if (t->inUse) {
    ReturnSlots(t);
    ClearTask(t);
  }
}

// The pointer leads into the task itself, so it must not be used after the task is freed or the
// manager destroyed.
G2dPaletteProxy *ObjPlttTransfer_GetPlttProxyByID(s32 id) {
  ObjPlttTransferTask *t = sObjPlttTransfer && id >= 0 ? FindById(id) : nullptr;
  if (!t) {
    QJX_AssertFail();
    return nullptr;
  }
  return t->inUse ? &t->paletteProxy : nullptr;
}

G2dPaletteProxy *ObjPlttTransfer_GetPlttProxyByID_UpdateRefProxyExtFlag(s32 id, G2dImageProxy *imageProxy) {
  G2dPaletteProxy *proxy = ObjPlttTransfer_GetPlttProxyByID(id);
  if (!proxy) return nullptr;
  ObjPlttTransferTask *t = FindById(id);
  if (imageProxy && t->plttData && t->plttData->bExtendedPlt) QVS_G2dSetImageExtPaletteFlag(imageProxy, TRUE);
  return proxy;
}

u32 ObjPlttTransfer_GetPaletteVramOffset(const G2dPaletteProxy *proxy, u32 vramType) {
  // Turns a byte location into a palette number: 160 is palette 5 in 32-byte units, and 1024 is
  // palette 2 when extended. A 256-colour standard palette fills the whole area, so its number is
  // 0.
  const u32 bytes = proxy->bExtendedPlt ? 512u : proxy->fmt == FMT_256 ? 0u : PLTT_BYTES;
  if (bytes == 0) return 0;
  return QVS_G2dGetImagePaletteLocation(proxy, vramType) / bytes;
}

} // namespace QZ_NS
