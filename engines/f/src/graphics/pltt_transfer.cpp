// The palette transfer manager: whole-range placements that only grow, and
// free-space placements first-fit in a mask of sixteen 16-colour slots.
#include "f/pltt_transfer.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_vram.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/sprite_transfer.h"

namespace QZ_NS {

namespace {

// Places OBJ palettes in main and sub palette memory and remembers each placement as a task under
// a resource id. Both request calls take a free task, choose a byte address per engine, load the
// palette and mark its slots in the masks of the one shared manager. Whole-range requests advance
// an offset and don't consult the masks, so they belong before free-space requests, whose slots
// they could otherwise overwrite. PlttTransfer_Init comes first, and PlttTransfer_Clear must run
// before extended palettes are placed, as it sets their capacity.
enum : u32 {
  PALETTE_BYTES = 32,
  NORMAL_CAPACITY = 512,
  EXT_CAPACITY = 8192,
  VRAM_TRANSFER_OBJ_PLTT_MAIN = 14,
  VRAM_TRANSFER_OBJ_PLTT_SUB = 30,
};

enum : u8 { TASK_FREE = 0, TASK_PLACED = 1 };

} // namespace

QZ_MACHBSS static PlttTransferTaskManager *sPlttManager;

// The zeroed state is TASK_FREE. The id becomes -1 because 0 can be a real id.
static void ClearPlttTask(PlttTransferTask *task) {
  std::memset(task, 0, sizeof *task);
  task->resourceID = -1;
  QVS_G2dInitImagePaletteProxy(&task->paletteProxy);
}

// vramType is a pair of bits: 1 is main, 2 is sub, 3 is both.
static bool OnMain(u32 vramType) { return (vramType & 1) != 0; }
static bool OnSub(u32 vramType) { return (vramType & 2) != 0; }

void PlttTransfer_Init(s32 capacity, u32 heapID) {
  // A second call changes nothing, not even the capacity, until PlttTransfer_Free has run.
  if (sPlttManager) return;
  if (capacity < 0) capacity = 0;
  PlttTransferTaskManager *m = (PlttTransferTaskManager *)Heap_Alloc(heapID, sizeof *m);
  PlttTransferTask *tasks =
      (PlttTransferTask *)Heap_Alloc(heapID, (u32)(sizeof(PlttTransferTask) * (capacity > 0 ? capacity : 1)));
  if (!m || !tasks) {
    ErrorHandling_AssertFail();
    if (m) Heap_Free(m);
    if (tasks) Heap_Free(tasks);
    return;
  }
  std::memset(m, 0, sizeof *m);
  m->tasks = tasks;
  m->maxTasks = capacity;
  for (s32 i = 0; i < capacity; i++) ClearPlttTask(&tasks[i]);
  // Set last, so a failed allocation leaves no half-built manager behind.
  sPlttManager = m;
}

// Rewinds the offsets, empties the masks and reads the extended capacity from the current VRAM
// banks, so the banks must be set up before. Tasks are kept: those still placed hold addresses
// that new requests may take again.
void PlttTransfer_Clear(void) {
  PlttTransferTaskManager *m = sPlttManager;
  if (!m) return;
  m->offsetMain = m->offsetSub = 0;
  m->extOffsetMain = m->extOffsetSub = 0;
  const u32 mainBank = GX_GetBankForOBJExtPltt();
  m->extCapacityMain = (mainBank == GX_VRAM_F || mainBank == GX_VRAM_G) ? (u32)EXT_CAPACITY : 0u;
  m->extCapacitySub = GX_GetBankForSubOBJExtPltt() == GX_VRAM_I ? (u32)EXT_CAPACITY : 0u;
  m->usedSlotsMain = m->usedSlotsSub = 0;
}

// Bit k keeps slot k away from free-space requests until the next PlttTransfer_Clear. Only the
// exact types 1 and 2 count, so 3 marks neither engine.
void PlttTransfer_MarkReservedSlots(u16 mask, u32 vramType) {
  if (!sPlttManager) return;
  if (vramType == 1) sPlttManager->usedSlotsMain |= mask;
  else if (vramType == 2) sPlttManager->usedSlotsSub |= mask;
}

// Slot numbers count modulo 32 in a 16-bit mask: 16-31 mark nothing.
static void MarkSlots(u16 *mask, u32 base, u32 count, bool set) {
  for (u32 i = 0; i < count; i++) {
    // Address 64 with 2 palettes covers bits 2 and 3.
    const u32 bit = (base / PALETTE_BYTES + i) % 32;
    if (bit >= 16) continue;
    if (set) *mask = (u16)(*mask | (1u << bit));
    else *mask = (u16)(*mask & ~(1u << bit));
  }
}

static void ReleaseTask(PlttTransferTask *task) {
  PlttTransferTaskManager *m = sPlttManager;
  // The bits are given back first, as clearing the task wipes its address and count. Whole-range
  // offsets don't go back, but the freed slots are open to free-space requests.
  if (task->state == TASK_PLACED) {
    if (OnMain(task->vramType)) MarkSlots(&m->usedSlotsMain, task->baseAddrMain, task->numPalettes, false);
    if (OnSub(task->vramType)) MarkSlots(&m->usedSlotsSub, task->baseAddrSub, task->numPalettes, false);
  }
  ClearPlttTask(task);
}

void PlttTransfer_Free(void) {
  if (!sPlttManager) return;
  PlttTransfer_ResetAllTasks();
  Heap_Free(sPlttManager->tasks);
  Heap_Free(sPlttManager);
  // Allows PlttTransfer_Init to build a new manager.
  sPlttManager = nullptr;
}

// The state is tested too, because free tasks all carry id -1.
static PlttTransferTask *FindTask(s32 resourceID) {
  if (!sPlttManager) return nullptr;
  for (s32 i = 0; i < sPlttManager->maxTasks; i++)
    if (sPlttManager->tasks[i].resourceID == resourceID && sPlttManager->tasks[i].state != TASK_FREE)
      return &sPlttManager->tasks[i];
  return nullptr;
}

// Step 1 of both policies: a free slot for an id no slot carries.
static PlttTransferTask *TakeTask(const PlttTransferTaskTemplate *tmpl) {
  if (!sPlttManager || !tmpl || !tmpl->data) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  PlttTransferTask *task = nullptr;
  for (s32 i = 0; i < sPlttManager->maxTasks && !task; i++)
    if (sPlttManager->tasks[i].state == TASK_FREE) task = &sPlttManager->tasks[i];
  if (!task || FindTask(tmpl->resourceID)) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Only the pointer is kept, and PlttTransfer_ToggleExtPalette reads through it later, so the
  // palette data must outlive the task.
  task->data = tmpl->data;
  task->vramType = tmpl->vramType;
  task->numPalettes = tmpl->numPalettes;
  task->resourceID = tmpl->resourceID;
  // Marked as placed while both addresses are still 0; the caller must now either place the task
  // or clear it.
  task->state = TASK_PLACED;
  return task;
}

static void LoadTask(PlttTransferTask *task) {
  // Overwrites the size in the caller's palette data, so the data must really hold 32 bytes for
  // each requested palette.
  task->data->szByte = PALETTE_BYTES * task->numPalettes;
  QVS_G2dInitImagePaletteProxy(&task->paletteProxy);
  if (OnMain(task->vramType))
    QVS_G2dLoadPalette(task->data, task->baseAddrMain, G2D_VRAM_TYPE_2DMAIN, &task->paletteProxy);
  if (OnSub(task->vramType))
    QVS_G2dLoadPalette(task->data, task->baseAddrSub, G2D_VRAM_TYPE_2DSUB, &task->paletteProxy);
  if (OnMain(task->vramType)) MarkSlots(&sPlttManager->usedSlotsMain, task->baseAddrMain, task->numPalettes, true);
  if (OnSub(task->vramType)) MarkSlots(&sPlttManager->usedSlotsSub, task->baseAddrSub, task->numPalettes, true);
}

BOOL PlttTransfer_RequestWholeRange(const PlttTransferTaskTemplate *tmpl) {
  PlttTransferTask *task = TakeTask(tmpl);
  if (!task) return FALSE;
  PlttTransferTaskManager *m = sPlttManager;
  const bool ext = task->data->bExtendedPlt != 0;
  u32 *offMain = ext ? &m->extOffsetMain : &m->offsetMain;
  u32 *offSub = ext ? &m->extOffsetSub : &m->offsetSub;
  const u32 capMain = ext ? m->extCapacityMain : NORMAL_CAPACITY;
  const u32 capSub = ext ? m->extCapacitySub : NORMAL_CAPACITY;
  // The end may touch the capacity: at offset 448, 2 palettes reach 512 and fit, while 3 would
  // reach 544 and are refused. A shortage on one engine refuses both.
  const u32 size = PALETTE_BYTES * task->numPalettes;
  // A shortage is refused: nothing is loaded past the palette memory.
  if ((OnMain(task->vramType) && *offMain + size > capMain) || (OnSub(task->vramType) && *offSub + size > capSub)) {
    ErrorHandling_AssertFail();
    // Cleared, not released: ReleaseTask would unmark slots from address 0 on, which belong to
    // other placements.
    ClearPlttTask(task);
    return FALSE;
  }
  if (OnMain(task->vramType)) task->baseAddrMain = *offMain;
  if (OnSub(task->vramType)) task->baseAddrSub = *offSub;
  LoadTask(task);
  // Advanced only once the load is done, so a refused request uses up no space.
  if (OnMain(task->vramType)) *offMain += size;
  if (OnSub(task->vramType)) *offSub += size;
  return TRUE;
}

// First run of `count` clear bits, as a byte address, or -1. With bits 0, 1 and 4 used, 2 palettes
// go to slot 2 (address 64) and 3 go to slot 5 (address 160).
static s32 FindAvailableTransferSlot(u16 mask, u32 count) {
  u32 b = 0;
  while (b < 16) {
    u32 i = 0;
    while (i < count && b + i <= 15 && !((mask >> (b + i)) & 1)) i++;
    if (i == count) return (s32)(b * PALETTE_BYTES);
    // Jumps past the used slot that ended the run, since a run starting before it would hit it
    // too.
    b = b + i + 1;
  }
  return -1;
}

BOOL PlttTransfer_RequestFreeSpace(const PlttTransferTaskTemplate *tmpl) {
  PlttTransferTask *task = TakeTask(tmpl);
  if (!task) return FALSE;
  if (task->data->bExtendedPlt) ErrorHandling_AssertFail();
  // An engine that wasn't asked for keeps 0, so a negative value always means a failed search.
  s32 main = 0, sub = 0;
  if (OnMain(task->vramType)) main = FindAvailableTransferSlot(sPlttManager->usedSlotsMain, task->numPalettes);
  if (OnSub(task->vramType)) sub = FindAvailableTransferSlot(sPlttManager->usedSlotsSub, task->numPalettes);
  if (main < 0 || sub < 0) {
    // A full mask is answered with FALSE alone, without a report. Clearing rather than releasing
    // leaves the marks of others in place.
    ClearPlttTask(task);
    return FALSE;
  }
  task->baseAddrMain = (u32)main;
  task->baseAddrSub = (u32)sub;
  LoadTask(task);
  return TRUE;
}

// Swaps the colours under an existing id and queues their upload; address, slot count and proxy
// stay as they are. The new data must stay alive as long as the task.
void PlttTransfer_ReplacePlttData(s32 resourceID, G2dPaletteData *data) {
  PlttTransferTask *task = FindTask(resourceID);
  if (!data || !task) {
    ErrorHandling_AssertFail();
    return;
  }
  task->data = data;
  // A member with fewer colours than the task's slots fills only the first
  // of them; the copy never reads past its colours.
  const u32 slots = PALETTE_BYTES * task->numPalettes, size = data->szByte < slots ? data->szByte : slots;
  if (OnMain(task->vramType)) VramTransfer_Request(VRAM_TRANSFER_OBJ_PLTT_MAIN, task->baseAddrMain, data->pRawData, size);
  if (OnSub(task->vramType)) VramTransfer_Request(VRAM_TRANSFER_OBJ_PLTT_SUB, task->baseAddrSub, data->pRawData, size);
}

BOOL PlttTransfer_HasTask(s32 resourceID) { return FindTask(resourceID) != nullptr; }

void PlttTransfer_ResetTask(s32 resourceID) {
  PlttTransferTask *task = FindTask(resourceID);
  if (!task) {
    ErrorHandling_AssertFail();
    return;
  }
  ReleaseTask(task);
}

void PlttTransfer_ResetAllTasks(void) {
  if (!sPlttManager) return;
  for (s32 i = 0; i < sPlttManager->maxTasks; i++)
    if (sPlttManager->tasks[i].state != TASK_FREE) ReleaseTask(&sPlttManager->tasks[i]);
}

// Points into the task itself, so it holds only until the task is reset or the manager freed.
G2dPaletteProxy *PlttTransfer_GetPaletteProxy(s32 resourceID) {
  PlttTransferTask *task = FindTask(resourceID);
  if (!task) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return &task->paletteProxy;
}

G2dPaletteProxy *PlttTransfer_ToggleExtPalette(s32 resourceID, G2dImageProxy *imageProxy) {
  PlttTransferTask *task = FindTask(resourceID);
  if (!task) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Only ever turns the flag on; for a normal palette or a null image proxy it does nothing.
  if (task->data->bExtendedPlt && imageProxy) QVS_G2dSetImageExtPaletteFlag(imageProxy, TRUE);
  return &task->paletteProxy;
}

// Turns a byte address into a palette number: 512 bytes per extended palette, 32 per normal one,
// so address 96 is palette 3. With fmt 4 the answer is 0 whatever the address.
u32 PlttTransfer_GetPlttOffset(const G2dPaletteProxy *proxy, u32 vramType) {
  const u32 address = QVS_G2dGetImagePaletteLocation(proxy, vramType);
  if (proxy->bExtendedPlt) return address / 512;
  if (proxy->fmt == 4) return 0;
  return address / PALETTE_BYTES;
}

} // namespace QZ_NS
