// The character transfer manager: head-area placements that only grow, a
// block area kept in a bitmap, and the streamed resources' private ranges.
#include "f/char_transfer.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_vram.h"

#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sprite_transfer.h"

namespace QZ_NS {

namespace {

enum : u8 {
  TASK_FREE = 0,
  TASK_PLACED = 1,
  TASK_STREAMED = 2,
  TASK_STREAMED_RANGE = 3,
  TASK_COPY = 4,
};

enum : u32 {
  BLOCK_BYTES = 32,
  VRAM_TRANSFER_OBJ_CHAR_MAIN = 19,
  VRAM_TRANSFER_OBJ_CHAR_SUB = 35,
};

// One engine's half of the manager.
struct Engine {
  u32 *offset;
  u32 start;
  u32 numBlocks;
  u32 factor;
  u8 *blocks;
};

} // namespace

QZ_MACHBSS static CharTransferTaskManager *sTaskManager;

static Engine EngineOf(bool main) {
  CharTransferTaskManager *m = sTaskManager;
  if (main) return {&m->offsetMain, m->blockOffsetMain, m->numBlocksMain, m->blockSizeMain, m->blocksMain};
  return {&m->offsetSub, m->blockOffsetSub, m->numBlocksSub, m->blockSizeSub, m->blocksSub};
}

static u32 Unit(const Engine &e) { return BLOCK_BYTES * e.factor; }
static u32 AlignToBlockSize(u32 size, const Engine &e) { return (size + Unit(e) - 1) / Unit(e) * Unit(e); }
static u32 ToBlocks(u32 bytes, const Engine &e) { return bytes / BLOCK_BYTES / e.factor; }
static bool Taken(const Engine &e, u32 block) { return (e.blocks[block / 8] >> (block % 8)) & 1; }

u32 CharTransfer_GetBlockSize(u32 mode) {
  switch (mode) {
  case 0x100010: return 2;
  case 0x200010: return 4;
  case 0x300010: return 8;
  default: return 1;
  }
}

static void ClearTask(CharTransferTask *task) {
  std::memset(task, 0, sizeof *task);
  task->resourceID = -1;
  QVS_G2dInitImageProxy(&task->imageProxy);
}

void CharTransfer_InitWithVramModes(const CharTransferTemplate *tmpl, u32 modeMain, u32 modeSub) {
  if (sTaskManager) return;
  const s32 maxTasks = tmpl->maxTasks > 0 ? tmpl->maxTasks : 0;
  CharTransferTaskManager *m = (CharTransferTaskManager *)Heap_Alloc(tmpl->heapID, sizeof *m);
  CharTransferTask *tasks = (CharTransferTask *)Heap_Alloc(tmpl->heapID, sizeof(CharTransferTask) * maxTasks);
  if (!m || !tasks) {
    ErrorHandling_AssertFail();
    if (m) Heap_Free(m);
    if (tasks) Heap_Free(tasks);
    return;
  }
  std::memset(m, 0, sizeof *m);
  m->tasks = tasks;
  m->maxTasks = maxTasks;
  for (s32 i = 0; i < maxTasks; i++) ClearTask(&tasks[i]);
  m->blockSizeMain = CharTransfer_GetBlockSize(modeMain);
  m->blockSizeSub = CharTransfer_GetBlockSize(modeSub);
  GX_SetOBJVRamModeChar(modeMain);
  GXS_SetOBJVRamModeChar(modeSub);
  m->numBlocksMain = tmpl->sizeMain / BLOCK_BYTES / m->blockSizeMain;
  m->numBlocksSub = tmpl->sizeSub / BLOCK_BYTES / m->blockSizeSub;
  // Rounded up, so a count that is no multiple of 8 still has its bits.
  for (bool main : {true, false}) {
    const u32 n = main ? m->numBlocksMain : m->numBlocksSub;
    u8 *bits = nullptr;
    if (n) {
      bits = (u8 *)Heap_Alloc(tmpl->heapID, (n + 7) / 8);
      if (bits) std::memset(bits, 0, (n + 7) / 8);
      else {
        ErrorHandling_AssertFail();
        (main ? m->numBlocksMain : m->numBlocksSub) = 0;
      }
    }
    (main ? m->blocksMain : m->blocksSub) = bits;
  }
  sTaskManager = m;
}

void CharTransfer_Init(const CharTransferTemplate *tmpl) {
  CharTransfer_InitWithVramModes(tmpl, GX_GetOBJVRamModeChar(), GXS_GetOBJVRamModeChar());
}

static s32 MainCapacity(u32 banks) {
  switch (banks) {
  case GX_VRAM_A: case GX_VRAM_B: return 0x20000;
  case GX_VRAM_A | GX_VRAM_B: return 0x40000;
  case GX_VRAM_E: return 0x10000;
  case GX_VRAM_F: case GX_VRAM_G: return 0x4000;
  case GX_VRAM_E | GX_VRAM_F: case GX_VRAM_E | GX_VRAM_G: return 0x14000;
  case GX_VRAM_F | GX_VRAM_G: return 0x8000;
  case GX_VRAM_E | GX_VRAM_F | GX_VRAM_G: return 0x18000;
  default: return 0;
  }
}

static s32 SubCapacity(u32 banks) {
  switch (banks) {
  case GX_VRAM_D: return 0x20000;
  case GX_VRAM_I: return 0x4000;
  default: return 0;
  }
}

static void UpdateVramCapacities(void) {
  CharTransferTaskManager *m = sTaskManager;
  m->vramCapacityMain = MainCapacity(GX_GetBankForOBJ());
  m->vramCapacitySub = SubCapacity(GX_GetBankForSubOBJ());
  const s32 main = m->vramCapacityMain - (s32)(m->numBlocksMain * BLOCK_BYTES * m->blockSizeMain);
  const s32 sub = m->vramCapacitySub - (s32)(m->numBlocksSub * BLOCK_BYTES * m->blockSizeSub);
  if (main < 0 || sub < 0) ErrorHandling_AssertFail();
  m->blockOffsetMain = (u32)main;
  m->blockOffsetSub = (u32)sub;
}

void CharTransfer_ClearBuffers(void) {
  CharTransferTaskManager *m = sTaskManager;
  if (!m) return;
  m->offsetMain = m->offsetSub = 0;
  if (m->blocksMain) std::memset(m->blocksMain, 0, (m->numBlocksMain + 7) / 8);
  if (m->blocksSub) std::memset(m->blocksSub, 0, (m->numBlocksSub + 7) / 8);
  UpdateVramCapacities();
}

// A range never ends on the area's last block; a taken block skips the
// candidate two past it.
static s32 FindAvailableTransferRange(u32 count, const Engine &e) {
  if (!e.blocks) return -1;
  for (u32 s = 0; s < e.numBlocks;) {
    u32 k = 0;
    for (;;) {
      if (s + k >= e.numBlocks) return -1;
      if (k == count) return (s32)s;
      if (Taken(e, s + k)) break;
      k++;
    }
    s = k == 0 ? s + 1 : s + k + 2;
  }
  return -1;
}

static void ReserveTransferRange(u32 start, u32 count, const Engine &e) {
  for (u32 b = start; b < start + count && b < e.numBlocks; b++) {
    if (Taken(e, b)) ErrorHandling_AssertFail();
    e.blocks[b / 8] |= (u8)(1u << (b % 8));
  }
}

static void ClearBlocks(u32 start, u32 count, const Engine &e) {
  if (!e.blocks) return;
  for (u32 b = start; b < start + count && b < e.numBlocks; b++) {
    if (!Taken(e, b)) ErrorHandling_AssertFail();
    e.blocks[b / 8] &= (u8)~(1u << (b % 8));
  }
}

// The block ranges of one request: found in every engine of the type
// before any block is marked.
struct BlockRange {
  u32 addr[2];
  u32 size[2];
  u32 first[2];
  u32 count[2];
};

static bool TryGetFreeTransferSpace(u32 vramType, u32 size, BlockRange *out) {
  std::memset(out, 0, sizeof *out);
  for (int i = 0; i < 2; i++) {
    if (!(vramType & (i == 0 ? CHAR_TRANSFER_MAIN : CHAR_TRANSFER_SUB))) continue;
    const Engine e = EngineOf(i == 0);
    out->size[i] = AlignToBlockSize(size, e);
    out->count[i] = ToBlocks(out->size[i], e);
    const s32 found = FindAvailableTransferRange(out->count[i], e);
    if (found < 0) {
      ErrorHandling_AssertFail();
      return false;
    }
    out->first[i] = (u32)found;
    out->addr[i] = e.start + (u32)found * Unit(e);
  }
  return true;
}

static void MarkRange(u32 vramType, const BlockRange &r) {
  for (int i = 0; i < 2; i++)
    if (vramType & (i == 0 ? CHAR_TRANSFER_MAIN : CHAR_TRANSFER_SUB))
      ReserveTransferRange(r.first[i], r.count[i], EngineOf(i == 0));
}

static bool TryGetDestOffsets(u32 vramType, u32 size, u32 *main, u32 *sub) {
  bool ok = true;
  for (int i = 0; i < 2; i++) {
    if (!(vramType & (i == 0 ? CHAR_TRANSFER_MAIN : CHAR_TRANSFER_SUB))) continue;
    const Engine e = EngineOf(i == 0);
    if (*e.offset + size > e.start) ok = false;
    else *(i == 0 ? main : sub) = *e.offset;
  }
  if (!ok) ErrorHandling_AssertFail();
  return ok;
}

static void ReserveVramSpace(u32 vramType, u32 size) {
  for (int i = 0; i < 2; i++) {
    if (!(vramType & (i == 0 ? CHAR_TRANSFER_MAIN : CHAR_TRANSFER_SUB))) continue;
    const Engine e = EngineOf(i == 0);
    *e.offset = AlignToBlockSize(*e.offset + size, e);
  }
}

static CharTransferTask *FindTask(s32 resourceID) {
  for (s32 i = 0; i < sTaskManager->maxTasks; i++)
    if (sTaskManager->tasks[i].state != TASK_FREE && sTaskManager->tasks[i].resourceID == resourceID)
      return &sTaskManager->tasks[i];
  return nullptr;
}

static CharTransferTask *FindFreeTask(void) {
  for (s32 i = 0; i < sTaskManager->maxTasks; i++)
    if (sTaskManager->tasks[i].state == TASK_FREE) return &sTaskManager->tasks[i];
  return nullptr;
}

static CharTransferTask *FindTaskByProxy(const G2dImageProxy *proxy) {
  for (s32 i = 0; i < sTaskManager->maxTasks; i++)
    if (sTaskManager->tasks[i].state != TASK_FREE && &sTaskManager->tasks[i].imageProxy == proxy)
      return &sTaskManager->tasks[i];
  return nullptr;
}

// With the hardware's mapping the data takes the engine's current mode;
// otherwise it is always loaded one-dimensionally.
static void LoadImageMappingForScreen(CharTransferTask *task, bool main, u32 addr, bool streamed) {
  const u32 kind = main ? G2D_VRAM_TYPE_2DMAIN : G2D_VRAM_TYPE_2DSUB;
  bool twoD = false;
  if (task->useHardwareMappingType) {
    const u32 mode = main ? GX_GetOBJVRamModeChar() : GXS_GetOBJVRamModeChar();
    task->data->mappingType = mode;
    twoD = mode == 0;
  }
  if (streamed)
    QVS_G2dLoadImageVramTransfer(task->data, addr, kind, &task->imageProxy);
  else if (twoD)
    QVS_G2dLoadImage2DMapping(task->data, addr, kind, &task->imageProxy);
  else
    QVS_G2dLoadImage1DMapping(task->data, addr, kind, &task->imageProxy);
}

static void LoadAll(CharTransferTask *task, bool streamed) {
  QVS_G2dInitImageProxy(&task->imageProxy);
  if (task->vramType & CHAR_TRANSFER_MAIN) LoadImageMappingForScreen(task, true, task->baseAddrMain, streamed);
  if (task->vramType & CHAR_TRANSFER_SUB) LoadImageMappingForScreen(task, false, task->baseAddrSub, streamed);
}

static void ClearTransferTaskRange(CharTransferTask *task) {
  for (int i = 0; i < 2; i++) {
    if (!(task->vramType & (i == 0 ? CHAR_TRANSFER_MAIN : CHAR_TRANSFER_SUB))) continue;
    const Engine e = EngineOf(i == 0);
    const u32 addr = QVS_G2dGetImageLocation(&task->imageProxy, i == 0 ? G2D_VRAM_TYPE_2DMAIN : G2D_VRAM_TYPE_2DSUB);
    ClearBlocks((addr - e.start) / Unit(e), (i == 0 ? task->sizeMain : task->sizeSub) / Unit(e), e);
  }
  task->rangeReserved = 0;
}

static void ReleaseTask(CharTransferTask *task) {
  if (task->rangeReserved) ClearTransferTaskRange(task);
  ClearTask(task);
}

static BOOL RequestTask(const CharTransferTaskTemplate *tmpl, BOOL useHardwareMappingType) {
  if (!sTaskManager) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  if (FindTask(tmpl->resourceID)) ErrorHandling_AssertFail();
  CharTransferTask *task = FindFreeTask();
  if (!task) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  task->data = tmpl->data;
  task->vramType = tmpl->vramType;
  task->resourceID = tmpl->resourceID;
  task->atEnd = tmpl->atEnd;
  task->useHardwareMappingType = useHardwareMappingType;
  task->isVramTransfer = (u8)(tmpl->data->characterFmt >> 8);
  if (task->isVramTransfer) {
    task->state = TASK_STREAMED;
    return TRUE;
  }
  task->state = TASK_PLACED;
  const u32 size = tmpl->data->szByte;
  if (task->atEnd) {
    BlockRange r;
    if (!TryGetFreeTransferSpace(task->vramType, size, &r)) {
      ReleaseTask(task);
      return FALSE;
    }
    MarkRange(task->vramType, r);
    task->baseAddrMain = r.addr[0], task->baseAddrSub = r.addr[1];
    task->sizeMain = r.size[0], task->sizeSub = r.size[1];
    task->rangeReserved = 1;
  } else {
    if (!TryGetDestOffsets(task->vramType, size, &task->baseAddrMain, &task->baseAddrSub)) {
      ReleaseTask(task);
      return FALSE;
    }
    ReserveVramSpace(task->vramType, size);
  }
  LoadAll(task, false);
  return TRUE;
}

BOOL CharTransfer_Request(const CharTransferTaskTemplate *tmpl) { return RequestTask(tmpl, FALSE); }
BOOL CharTransfer_RequestWithHardwareMappingType(const CharTransferTaskTemplate *tmpl) {
  return RequestTask(tmpl, TRUE);
}

BOOL CharTransfer_HasTask(s32 resourceID) { return sTaskManager && FindTask(resourceID) != nullptr; }

void CharTransfer_DeleteTask(const G2dImageProxy *proxy) {
  if (!sTaskManager) return;
  CharTransferTask *task = FindTaskByProxy(proxy);
  if (!task || (task->state != TASK_STREAMED_RANGE && task->state != TASK_COPY)) return;
  ClearTransferTaskRange(task);
  if (task->state == TASK_STREAMED_RANGE) {
    task->state = TASK_STREAMED;
  } else {
    ClearTask(task);
  }
}

void CharTransfer_ResetTask(s32 resourceID) {
  if (!sTaskManager) return;
  CharTransferTask *task = FindTask(resourceID);
  if (!task) {
    ErrorHandling_AssertFail();
    return;
  }
  // The copies found before the resource itself go first.
  while (task && task->state == TASK_COPY) {
    CharTransfer_DeleteTask(&task->imageProxy);
    task = FindTask(resourceID);
  }
  if (task) ReleaseTask(task);
}

void CharTransfer_ResetAllTasks(void) {
  if (!sTaskManager) return;
  for (s32 i = 0; i < sTaskManager->maxTasks; i++)
    if (sTaskManager->tasks[i].state != TASK_FREE) ReleaseTask(&sTaskManager->tasks[i]);
}

void CharTransfer_Free(void) {
  CharTransferTaskManager *m = sTaskManager;
  if (!m) return;
  CharTransfer_ResetAllTasks();
  if (m->blocksMain) Heap_Free(m->blocksMain);
  if (m->blocksSub) Heap_Free(m->blocksSub);
  Heap_Free(m->tasks);
  Heap_Free(m);
  sTaskManager = nullptr;
}

void CharTransfer_ReplaceCharData(s32 resourceID, G2dCharacterData *data) {
  if (!sTaskManager) return;
  CharTransferTask *task = data ? FindTask(resourceID) : nullptr;
  if (!task) {
    ErrorHandling_AssertFail();
    return;
  }
  task->data = data;
  if (task->vramType & CHAR_TRANSFER_MAIN)
    VramTransfer_Request(VRAM_TRANSFER_OBJ_CHAR_MAIN, task->baseAddrMain, data->pRawData, data->szByte);
  if (task->vramType & CHAR_TRANSFER_SUB)
    VramTransfer_Request(VRAM_TRANSFER_OBJ_CHAR_SUB, task->baseAddrSub, data->pRawData, data->szByte);
}

G2dImageProxy *CharTransfer_GetImageProxy(s32 resourceID) {
  if (!sTaskManager) return nullptr;
  CharTransferTask *task = FindTask(resourceID);
  if (!task) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return &task->imageProxy;
}

// Gives a streamed task the range and sets its proxy up for per-frame
// transfers; a failed search leaves nothing half set up.
static bool GiveStreamedRange(CharTransferTask *task, u32 size) {
  BlockRange r;
  if (!TryGetFreeTransferSpace(task->vramType, size, &r)) return false;
  task->baseAddrMain = r.addr[0], task->baseAddrSub = r.addr[1];
  task->sizeMain = r.size[0], task->sizeSub = r.size[1];
  task->rangeReserved = 1;
  LoadAll(task, true);
  MarkRange(task->vramType, r);
  return true;
}

G2dImageProxy *CharTransfer_ResizeTaskRange(s32 resourceID, u32 size) {
  if (!sTaskManager) return nullptr;
  CharTransferTask *task = FindTask(resourceID);
  if (!task) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  if (task->state == TASK_STREAMED_RANGE) return nullptr;
  if (!GiveStreamedRange(task, size)) {
    ReleaseTask(task);
    return nullptr;
  }
  task->state = TASK_STREAMED_RANGE;
  return &task->imageProxy;
}

G2dImageProxy *CharTransfer_CopyTask(const G2dImageProxy *proxy) {
  if (!sTaskManager) return nullptr;
  CharTransferTask *source = FindTaskByProxy(proxy);
  CharTransferTask *copy = FindFreeTask();
  if (!source || !copy) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  if (source->state != TASK_STREAMED_RANGE) return nullptr;
  *copy = *source;
  copy->state = TASK_COPY;
  copy->rangeReserved = 0;
  const u32 size = (source->vramType & CHAR_TRANSFER_MAIN) ? source->sizeMain : source->sizeSub;
  if (!GiveStreamedRange(copy, size)) {
    ClearTask(copy);
    return nullptr;
  }
  return &copy->imageProxy;
}

BOOL CharTransfer_AllocRange(u32 size, u32 atEnd, u32 vramType, CharTransferAllocation *out) {
  if (!sTaskManager) return FALSE;
  if (!atEnd) {
    u32 main = 0, sub = 0;
    if (!TryGetDestOffsets(vramType, size, &main, &sub)) return FALSE;
    ReserveVramSpace(vramType, size);
    out->vramType = (u16)vramType;
    out->size = size;
    out->offset = vramType == CHAR_TRANSFER_MAIN ? main : sub;
    out->atEnd = 0;
    return TRUE;
  }
  BlockRange r;
  if (!TryGetFreeTransferSpace(vramType, size, &r)) return FALSE;
  MarkRange(vramType, r);
  const int i = vramType == CHAR_TRANSFER_MAIN ? 0 : 1;
  out->vramType = (u16)vramType;
  out->size = r.size[i];
  out->offset = r.addr[i];
  out->atEnd = 1;
  return TRUE;
}

// An allocation of both engines records the sub engine's range; its block
// number is cleared in both, where the two searches found the same blocks.
void CharTransfer_ClearRange(const CharTransferAllocation *allocation) {
  if (!sTaskManager || !allocation->atEnd) return;
  const Engine recorded = EngineOf(allocation->vramType == CHAR_TRANSFER_MAIN);
  const u32 first = (allocation->offset - recorded.start) / Unit(recorded);
  for (int i = 0; i < 2; i++) {
    if (!(allocation->vramType & (i == 0 ? CHAR_TRANSFER_MAIN : CHAR_TRANSFER_SUB))) continue;
    const Engine e = EngineOf(i == 0);
    ClearBlocks(first, allocation->size / Unit(e), e);
  }
}

void CharTransfer_ReserveVramRange(u32 offset, u32 size, u32 vramType) {
  if (!sTaskManager) return;
  const Engine e = EngineOf(vramType == CHAR_TRANSFER_MAIN);
  if (!e.blocks) return;
  s64 relative = (s64)offset - e.start;
  s64 length = size;
  if (relative < 0) {
    length += relative;
    relative = 0;
  }
  if (length <= 0) return;
  ReserveTransferRange((u32)(relative / Unit(e)), (u32)(length / Unit(e)), e);
}

CharTransferTaskManager *CharTransfer_PopTaskManager(void) {
  CharTransferTaskManager *m = sTaskManager;
  if (!m) ErrorHandling_AssertFail();
  sTaskManager = nullptr;
  return m;
}

void CharTransfer_PushTaskManager(CharTransferTaskManager *manager) {
  if (sTaskManager) ErrorHandling_AssertFail();
  sTaskManager = manager;
}

} // namespace QZ_NS
