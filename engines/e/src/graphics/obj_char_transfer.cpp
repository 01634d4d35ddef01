// The character manager. Blocks are marked only once every requested
// screen has its run, so a failed request leaves every bitmap as it was.
#include "e/obj_char_transfer.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_vram.h"

#include "e/heap.h"
#include "e/system.h"
#include "e/vram_transfer.h"

namespace QZ_NS {

namespace {

// Hands out object VRAM for sprite characters on both screens and starts their loading. Each
// screen's VRAM is split in two: a head area that only grows, and a block area at the end tracked
// by a bitmap, whose blocks can be returned. A task records one resource's data, its place in VRAM
// and the image proxy that callers hold. Ordinary data is placed and loaded when its task is
// created, while streamed data waits until a resize call gives it blocks, after which it can be
// copied. One current manager holds all of this; after creating it, call
// ObjCharTransfer_ClearBuffers once the VRAM banks are set, as that works out the capacities and
// area starts.
enum : u32 { CHAR_BYTES = 32, SCREEN_MAIN = 1, SCREEN_SUB = 2, KB = 1024 };

enum Loader { LOAD_PLACED, LOAD_STREAMED };

// One screen's view of the manager.
struct Side {
  // Points into the manager, so moving the head through a Side updates the manager itself, while
  // the numbers beside it are copies taken when the Side was made.
  u32 *head;
  u32 capacity;
  u32 areaStart;
  u32 blockCount;
  u32 blockBytes;
  u8 *bitmap;
};

// With a unit of 64, a v of 100 becomes 163 / 64 * 64 = 128. A unit of 0 leaves v alone instead of
// dividing by it.
u32 RoundUp(u32 v, u32 unit) { return unit ? (v + unit - 1) / unit * unit : v; }

} // namespace

// SideOf and the find helpers read through this without a check, so the entry points test it
// first.
QZ_MACHBSS static ObjCharTransferTasksManager *sObjCharTransfer;

namespace {

// Anything but SCREEN_MAIN yields the sub screen, so a mask with both bits has to be split before
// the call.
Side SideOf(u32 screen) {
  ObjCharTransferTasksManager *m = sObjCharTransfer;
  if (screen == SCREEN_MAIN)
    return {&m->headMain, m->capacityMain, m->blockAreaStartMain, m->blockCountMain, m->blockUnitMain * CHAR_BYTES,
            m->blockBitmapMain};
  return {&m->headSub, m->capacitySub, m->blockAreaStartSub, m->blockCountSub, m->blockUnitSub * CHAR_BYTES,
          m->blockBitmapSub};
}

// One bit a block, lowest bit first: block 10 is bit 2 of byte 1.
bool BlockUsed(const Side &s, u32 b) { return (s.bitmap[b / 8] >> (b % 8)) & 1; }

// A block that already has the wanted state asserts, which catches a double claim or a double
// return. Blocks past the end of the bitmap are left out.
void SetBlocks(const Side &s, u32 first, u32 count, bool used) {
  for (u32 b = first; b < first + count && b < s.blockCount; b++) {
    if (BlockUsed(s, b) == used) QJX_AssertFail();
    if (used)
      s.bitmap[b / 8] |= (u8)(1u << (b % 8));
    else
      s.bitmap[b / 8] &= (u8)~(1u << (b % 8));
  }
}

// The first run of n free blocks that ends before the area's last block,
// or -1. A candidate that fails on a later block skips one past it.
s32 FindRun(const Side &s, u32 n) {
  if (!s.bitmap) return -1;
  // A request for no blocks yields the first free one, and the caller then marks nothing.
  if (n == 0) {
    for (u32 b = 0; b < s.blockCount; b++)
      if (!BlockUsed(s, b)) return (s32)b;
    return -1;
  }
  for (u32 c = 0; c + n < s.blockCount;) {
    u32 k = 0;
    while (k < n && !BlockUsed(s, c + k)) k++;
    if (k == n) return (s32)c;
    c = k == 0 ? c + 1 : c + k + 2;
  }
  return -1;
}

// The id is set after the zeroing because FindFree takes only slots whose id is -1, and a zero
// there would match a lookup for id 0.
void ClearTask(ObjCharTransferTask *t) {
  std::memset(t, 0, sizeof *t);
  t->resId = -1;
  QVS_G2dInitImageProxy(&t->imageProxy);
}

// Returns the first match in table order. Unused slots carry -1, so the public lookups refuse
// negative ids before they come here.
ObjCharTransferTask *FindById(s32 id) {
  for (s32 i = 0; i < sObjCharTransfer->count; i++)
    if (sObjCharTransfer->tasks[i].resId == id) return &sObjCharTransfer->tasks[i];
  return nullptr;
}

ObjCharTransferTask *FindFree(void) {
  for (s32 i = 0; i < sObjCharTransfer->count; i++)
    if (sObjCharTransfer->tasks[i].state == CHAR_TASK_FREE && sObjCharTransfer->tasks[i].resId == -1)
      return &sObjCharTransfer->tasks[i];
  return nullptr;
}

// Matches by address, so the proxy must be the very one a task handed out; a caller's copy of its
// contents is not found. streamedOnly narrows the search to streamed tasks that hold blocks and to
// copies.
ObjCharTransferTask *FindByProxy(const G2dImageProxy *proxy, bool streamedOnly) {
  for (s32 i = 0; i < sObjCharTransfer->count; i++) {
    ObjCharTransferTask &t = sObjCharTransfer->tasks[i];
    if (&t.imageProxy != proxy || t.state == CHAR_TASK_FREE) continue;
    if (streamedOnly && t.state != CHAR_TASK_STREAMED_BLOCKS && t.state != CHAR_TASK_COPY) continue;
    return &t;
  }
  return nullptr;
}

u32 Offset(const ObjCharTransferTask *t, u32 screen) {
  return screen == SCREEN_MAIN ? t->vramOffsetMain : t->vramOffsetSub;
}

// Starts with a fresh proxy and then fills it for each screen in the task's mask. The offsets must
// be set beforehand, as they say where the data goes.
void Load(ObjCharTransferTask *t, Loader loader) {
  QVS_G2dInitImageProxy(&t->imageProxy);
  for (u32 screen : {SCREEN_MAIN, SCREEN_SUB}) {
    if (!(t->vramType & screen)) continue;
    const u32 kind = screen == SCREEN_MAIN ? G2D_VRAM_TYPE_2DMAIN : G2D_VRAM_TYPE_2DSUB;
    if (loader == LOAD_STREAMED) {
      QVS_G2dLoadImageVramTransfer(t->charData, Offset(t, screen), kind, &t->imageProxy);
      continue;
    }
    bool twoD = false;
    if (t->updateMappingFromHW) {
      // Writes the screen's current mapping mode into the caller's character data. A mode of 0
      // selects the 2D load; without updateMappingFromHW the load is 1D.
      t->charData->mappingType = screen == SCREEN_MAIN ? GX_GetOBJVRamModeChar() : GXS_GetOBJVRamModeChar();
      twoD = t->charData->mappingType == 0;
    }
    if (twoD)
      QVS_G2dLoadImage2DMapping(t->charData, Offset(t, screen), kind, &t->imageProxy);
    else
      QVS_G2dLoadImage1DMapping(t->charData, Offset(t, screen), kind, &t->imageProxy);
  }
}

// All requested screens are checked before any head moves, so a failure on the sub screen does not
// use up main screen space.
bool HeadPlace(u32 vramType, u32 size, u32 *offsetMain, u32 *offsetSub) {
  for (u32 screen : {SCREEN_MAIN, SCREEN_SUB}) {
    if (!(vramType & screen)) continue;
    const Side s = SideOf(screen);
    // Summed in 64 bits so that a huge size cannot wrap round and seem to fit.
    if ((u64)*s.head + size > s.areaStart) {
      QJX_AssertFail();
      return false;
    }
  }
  // The next head starts on a block boundary: from 0, a size of 100 with 64-byte blocks gives
  // offset 0 and moves the head to 128. Space taken here is not returned by task; the heads go
  // back to 0 in ObjCharTransfer_ClearBuffers.
  for (u32 screen : {SCREEN_MAIN, SCREEN_SUB}) {
    if (!(vramType & screen)) continue;
    const Side s = SideOf(screen);
    *(screen == SCREEN_MAIN ? offsetMain : offsetSub) = *s.head;
    *s.head = RoundUp(*s.head + size, s.blockBytes);
  }
  return true;
}

// Runs for every requested screen, marked only when all were found.
bool EndPlace(u32 vramType, u32 size, u32 *offsetMain, u32 *offsetSub, u32 *bytesMain, u32 *bytesSub) {
  s32 runs[2] = {-1, -1};
  u32 bytes[2] = {0, 0};
  for (u32 i = 0; i < 2; i++) {
    const u32 screen = i == 0 ? SCREEN_MAIN : SCREEN_SUB;
    if (!(vramType & screen)) continue;
    const Side s = SideOf(screen);
    // With 64-byte blocks, 100 bytes become 128 and need two blocks. If the run starts at block 3
    // of an area at 0x1C000, the offset is 0x1C000 + 3 * 64 = 0x1C0C0.
    bytes[i] = RoundUp(size, s.blockBytes);
    runs[i] = s.blockBytes ? FindRun(s, bytes[i] / s.blockBytes) : -1;
    if (runs[i] < 0) {
      QJX_AssertFail();
      return false;
    }
  }
  for (u32 i = 0; i < 2; i++) {
    // A negative run here means that the screen was not requested, as a failed search has already
    // returned.
    if (runs[i] < 0) continue;
    const Side s = SideOf(i == 0 ? SCREEN_MAIN : SCREEN_SUB);
    *(i == 0 ? offsetMain : offsetSub) = (u32)runs[i] * s.blockBytes + s.areaStart;
    *(i == 0 ? bytesMain : bytesSub) = bytes[i];
    SetBlocks(s, (u32)runs[i], bytes[i] / s.blockBytes, true);
  }
  return true;
}

// Finds the blocks from the location in the image proxy and their number from the bytes the task
// recorded, so both must still be intact. A screen whose location is unset or lies below the block
// area is passed over.
void ReturnBlocks(ObjCharTransferTask *t) {
  for (u32 screen : {SCREEN_MAIN, SCREEN_SUB}) {
    if (!(t->vramType & screen)) continue;
    const Side s = SideOf(screen);
    const u32 held = screen == SCREEN_MAIN ? t->blockBytesMain : t->blockBytesSub;
    const u32 location = QVS_G2dGetImageLocation(&t->imageProxy, screen == SCREEN_MAIN ? G2D_VRAM_TYPE_2DMAIN
                                                                                         : G2D_VRAM_TYPE_2DSUB);
    if (!s.blockBytes || location == G2D_VRAM_ADDR_NONE || location < s.areaStart) continue;
    SetBlocks(s, (location - s.areaStart) / s.blockBytes, held / s.blockBytes, false);
  }
  t->hasBlocks = 0;
}

// The blocks go back first, since ClearTask wipes the proxy and byte counts that ReturnBlocks
// reads.
void ResetTask(ObjCharTransferTask *t) {
  if (t->hasBlocks) ReturnBlocks(t);
  ClearTask(t);
}

// The object VRAM each screen's banks give.
u32 MainCapacity(u32 banks) {
  switch (banks) {
  case GX_VRAM_A: case GX_VRAM_B: return 128 * KB;
  case GX_VRAM_A | GX_VRAM_B: return 256 * KB;
  case GX_VRAM_E: return 64 * KB;
  case GX_VRAM_F: case GX_VRAM_G: return 16 * KB;
  case GX_VRAM_E | GX_VRAM_F: case GX_VRAM_E | GX_VRAM_G: return 80 * KB;
  case GX_VRAM_F | GX_VRAM_G: return 32 * KB;
  case GX_VRAM_E | GX_VRAM_F | GX_VRAM_G: return 96 * KB;
  default: return 0;
  }
}

u32 SubCapacity(u32 banks) { return banks == GX_VRAM_D ? 128 * KB : banks == GX_VRAM_I ? 16 * KB : 0; }

// The block area ends the VRAM; one larger than the VRAM keeps only the
// blocks that fit.
void SetArea(u32 capacity, u32 *count, u32 unit, u32 *start) {
  const u32 blockBytes = unit * CHAR_BYTES;
  if ((u64)*count * blockBytes > capacity) {
    QJX_AssertFail();
    *count = capacity / blockBytes;
  }
  *start = capacity - *count * blockBytes;
}

// The task keeps the charData pointer, and a streamed task reads through it again when it is
// resized or copied, so the data must live that long.
BOOL CreateTask(const ObjCharTransferTemplate *tmpl, u32 fromHW) {
  if (!sObjCharTransfer || !tmpl || !tmpl->charData) {
    QJX_AssertFail();
    return FALSE;
  }
  // A duplicate id asserts but is not refused; lookups then find whichever task comes first in the
  // table.
  if (FindById(tmpl->resId)) QJX_AssertFail();
  ObjCharTransferTask *t = FindFree();
  if (!t) {
    QJX_AssertFail();
    return FALSE;
  }
  t->charData = tmpl->charData;
  t->vramType = tmpl->vramType;
  t->resId = tmpl->resId;
  t->atEnd = tmpl->atEnd;
  t->updateMappingFromHW = fromHW;
  // The second byte of the format marks data to be streamed: 0x0100 gives 1, 0x0001 gives 0.
  t->isVramTransferData = (u8)(tmpl->charData->characterFmt >> 8);
  t->hasBlocks = 0;
  t->blockBytesMain = t->blockBytesSub = 0;
  // No VRAM is taken yet; ObjCharTransfer_ResizeTaskByResID_GetProxyPtr does that once the size is
  // known.
  if (t->isVramTransferData) {
    t->state = CHAR_TASK_STREAMED;
    return TRUE;
  }
  t->state = CHAR_TASK_PLACED;
  bool placed;
  if (!t->atEnd) {
    placed = HeadPlace(t->vramType, t->charData->szByte, &t->vramOffsetMain, &t->vramOffsetSub);
  } else {
    placed = EndPlace(t->vramType, t->charData->szByte, &t->vramOffsetMain, &t->vramOffsetSub, &t->blockBytesMain,
                      &t->blockBytesSub);
    // Only tasks in the block area set this, so ResetTask does not try to return space taken from
    // the head.
    t->hasBlocks = placed ? 1 : 0;
  }
  if (!placed) {
    // A failed placement has taken nothing, so clearing the slot is enough.
    ClearTask(t);
    return FALSE;
  }
  Load(t, LOAD_PLACED);
  return TRUE;
}

} // namespace

void ObjCharTransfer_Init(const ObjCharTransferInitTemplate *tmpl) {
  ObjCharTransfer_InitEx(tmpl, GX_GetOBJVRamModeChar(), GXS_GetOBJVRamModeChar());
}

void ObjCharTransfer_InitEx(const ObjCharTransferInitTemplate *tmpl, u32 mainMode, u32 subMode) {
  // An existing manager stays as it is, and the mapping modes asked for are not applied either.
  if (sObjCharTransfer) return;
  ObjCharTransferTasksManager *m =
      static_cast<ObjCharTransferTasksManager *>(Heap_Alloc(tmpl->heapId, sizeof(ObjCharTransferTasksManager)));
  if (!m) {
    QJX_AssertFail();
    return;
  }
  std::memset(m, 0, sizeof *m);
  const u32 count = tmpl->count > 0 ? (u32)tmpl->count : 0;
  m->tasks = count ? static_cast<ObjCharTransferTask *>(Heap_Alloc(tmpl->heapId, count * sizeof(ObjCharTransferTask)))
                   : nullptr;
  // If the table could not be allocated the count becomes 0, so the loops over tasks find nothing
  // and each new task is refused.
  m->count = m->tasks ? (s32)count : 0;
  for (s32 i = 0; i < m->count; i++) ClearTask(&m->tasks[i]);
  // The block size follows from the mapping mode, so it has to be known before the byte sizes are
  // turned into counts. With a unit of 4, 0x4000 bytes are 512 characters, or 128 blocks, and the
  // bitmap takes 16 bytes.
  m->blockUnitMain = ObjCharTransfer_GetBlockSizeFromMode(mainMode);
  m->blockUnitSub = ObjCharTransfer_GetBlockSizeFromMode(subMode);
  GX_SetOBJVRamModeChar(mainMode);
  GXS_SetOBJVRamModeChar(subMode);
  m->blockCountMain = tmpl->sizeMain > 0 ? (u32)tmpl->sizeMain / CHAR_BYTES / m->blockUnitMain : 0;
  m->blockCountSub = tmpl->sizeSub > 0 ? (u32)tmpl->sizeSub / CHAR_BYTES / m->blockUnitSub : 0;
  // A bit for every block, also when the count is no multiple of 8.
  if (m->blockCountMain) m->blockBitmapMain = static_cast<u8 *>(Heap_Alloc(tmpl->heapId, (m->blockCountMain + 7) / 8));
  if (m->blockCountSub) m->blockBitmapSub = static_cast<u8 *>(Heap_Alloc(tmpl->heapId, (m->blockCountSub + 7) / 8));
  // Without a bitmap no block can be tracked, so the area shrinks to nothing and the head may use
  // the whole VRAM.
  if (!m->blockBitmapMain) m->blockCountMain = 0;
  if (!m->blockBitmapSub) m->blockCountSub = 0;
  if (m->blockBitmapMain) std::memset(m->blockBitmapMain, 0, (m->blockCountMain + 7) / 8);
  if (m->blockBitmapSub) std::memset(m->blockBitmapSub, 0, (m->blockCountSub + 7) / 8);
  sObjCharTransfer = m;
}

// Empties both areas and measures the VRAM again from the banks now assigned. The task table is
// not touched, so tasks that still hold blocks should be reset before this: returning their blocks
// later would meet cleared bits and assert.
void ObjCharTransfer_ClearBuffers(void) {
  ObjCharTransferTasksManager *m = sObjCharTransfer;
  if (!m) return;
  m->headMain = m->headSub = 0;
  if (m->blockBitmapMain) std::memset(m->blockBitmapMain, 0, (m->blockCountMain + 7) / 8);
  if (m->blockBitmapSub) std::memset(m->blockBitmapSub, 0, (m->blockCountSub + 7) / 8);
  m->capacityMain = MainCapacity(GX_GetBankForOBJ());
  m->capacitySub = SubCapacity(GX_GetBankForSubOBJ());
  SetArea(m->capacityMain, &m->blockCountMain, m->blockUnitMain, &m->blockAreaStartMain);
  SetArea(m->capacitySub, &m->blockCountSub, m->blockUnitSub, &m->blockAreaStartSub);
}

void ObjCharTransfer_Destroy(void) {
  ObjCharTransferTasksManager *m = sObjCharTransfer;
  if (!m) return;
  // Resetting a task clears bits in the bitmaps, so this comes before they are freed.
  for (s32 i = 0; i < m->count; i++)
    if (m->tasks[i].state != CHAR_TASK_FREE) ResetTask(&m->tasks[i]);
  if (m->blockBitmapMain) Heap_Free(m->blockBitmapMain);
  if (m->blockBitmapSub) Heap_Free(m->blockBitmapSub);
  if (m->tasks) Heap_Free(m->tasks);
  Heap_Free(m);
  sObjCharTransfer = nullptr;
}

// Marks blocks as used without a task. It writes the bits directly instead of through SetBlocks,
// so a region that overlaps used blocks does not assert.
void ObjCharTransfer_SetReservedRegion(u32 offset, u32 size, u32 screen) {
  if (!sObjCharTransfer) return;
  const Side s = SideOf(screen == SCREEN_MAIN ? SCREEN_MAIN : SCREEN_SUB);
  if (!s.blockBytes || !s.bitmap) return;
  // Signed 64-bit values let a region begin before the block area and be clipped. With the area at
  // 0x1C000, offset 0x1BF80 and size 0x100 give -0x80, leaving 0x80 bytes from block 0.
  s64 relative = (s64)offset - s.areaStart, bytes = size;
  if (relative < 0) {
    bytes += relative;
    relative = 0;
  }
  if (bytes <= 0) return;
  const u32 first = (u32)(relative / s.blockBytes);
  for (u32 b = first; b < first + (u32)(bytes / s.blockBytes) && b < s.blockCount; b++)
    s.bitmap[b / 8] |= (u8)(1u << (b % 8));
}

BOOL ObjCharTransfer_CreateTaskAndDoTransferFromTemplate(const ObjCharTransferTemplate *tmpl) {
  return CreateTask(tmpl, 0);
}

BOOL ObjCharTransfer_CreateTaskAndDoTransferFromTemplate_UpdateMappingTypeFromHW(const ObjCharTransferTemplate *tmpl) {
  return CreateTask(tmpl, 1);
}

BOOL ObjCharTransfer_ReplaceGraphicsFromChardataByResID(s32 id, G2dCharacterData *charData) {
  ObjCharTransferTask *t = sObjCharTransfer && id >= 0 ? FindById(id) : nullptr;
  if (!charData || !t) {
    QJX_AssertFail();
    return FALSE;
  }
  // The task keeps its place in VRAM and nothing checks the new size against the old, so the new
  // data should be no larger than what was placed.
  t->charData = charData;
  BOOL result = FALSE;
  if (t->vramType & SCREEN_MAIN)
    result = QJX_CreateNewVramTransferTask(VRAM_TRANSFER_OBJ_CHAR_MAIN, t->vramOffsetMain, charData->pRawData,
                                           charData->szByte);
  if (t->vramType & SCREEN_SUB)
    result = QJX_CreateNewVramTransferTask(VRAM_TRANSFER_OBJ_CHAR_SUB, t->vramOffsetSub, charData->pRawData,
                                           charData->szByte);
  return result;
}

void ObjCharTransfer_ResetTransferTasksByResID(s32 id) {
  if (!sObjCharTransfer || id < 0) {
    QJX_AssertFail();
    return;
  }
  for (;;) {
    ObjCharTransferTask *t = FindById(id);
    if (!t) {
      QJX_AssertFail();
      return;
    }
    // A copy carries its source's id, so after removing one the search goes on until a task that
    // is no copy has been reset.
    if (t->state == CHAR_TASK_COPY) {
      ResetTask(t);
      continue;
    }
    ResetTask(t);
    return;
  }
}

G2dImageProxy *ObjCharTransfer_GetProxyPtrByResID(s32 id) {
  ObjCharTransferTask *t = sObjCharTransfer && id >= 0 ? FindById(id) : nullptr;
  if (!t) {
    QJX_AssertFail();
    return nullptr;
  }
  return t->state == CHAR_TASK_FREE ? nullptr : &t->imageProxy;
}

// Gives a task blocks for size bytes and queues its load. A task that already has streamed blocks
// is refused with null until ObjCharTransfer_DeleteTaskCopyByProxyPtr has returned them.
G2dImageProxy *ObjCharTransfer_ResizeTaskByResID_GetProxyPtr(s32 id, u32 size) {
  ObjCharTransferTask *t = sObjCharTransfer && id >= 0 ? FindById(id) : nullptr;
  if (!t) {
    QJX_AssertFail();
    return nullptr;
  }
  if (t->state == CHAR_TASK_FREE || t->state == CHAR_TASK_STREAMED_BLOCKS) return nullptr;
  if (!EndPlace(t->vramType, size, &t->vramOffsetMain, &t->vramOffsetSub, &t->blockBytesMain, &t->blockBytesSub))
    return nullptr;
  t->state = CHAR_TASK_STREAMED_BLOCKS;
  t->hasBlocks = 1;
  Load(t, LOAD_STREAMED);
  return &t->imageProxy;
}

G2dImageProxy *ObjCharTransfer_CopyTransferTaskByProxyPtr(const G2dImageProxy *proxy) {
  ObjCharTransferTask *source = sObjCharTransfer ? FindByProxy(proxy, false) : nullptr;
  ObjCharTransferTask *copy = source ? FindFree() : nullptr;
  if (!source || !copy) {
    QJX_AssertFail();
    return nullptr;
  }
  // Only a streamed task that holds blocks can be copied; a copy cannot serve as a source.
  if (source->state != CHAR_TASK_STREAMED_BLOCKS) return nullptr;
  *copy = *source;
  copy->state = CHAR_TASK_COPY;
  // The size comes from the source's recorded bytes, taking the main screen's when it uses both.
  const u32 bytes = (source->vramType & SCREEN_MAIN) ? source->blockBytesMain : source->blockBytesSub;
  if (!EndPlace(copy->vramType, bytes, &copy->vramOffsetMain, &copy->vramOffsetSub, &copy->blockBytesMain,
                &copy->blockBytesSub)) {
    // At this point the copy still holds the source's proxy and block flag. ResetTask would
    // therefore return the source's blocks, so the slot is only cleared.
    ClearTask(copy);
    return nullptr;
  }
  copy->hasBlocks = 1;
  Load(copy, LOAD_STREAMED);
  return &copy->imageProxy;
}

// Serves both kinds of streamed task. The original goes back to waiting and can be resized again
// under the same id, while a copy gives up its slot.
void ObjCharTransfer_DeleteTaskCopyByProxyPtr(const G2dImageProxy *proxy) {
  ObjCharTransferTask *t = sObjCharTransfer ? FindByProxy(proxy, true) : nullptr;
  if (!t) return;
  ReturnBlocks(t);
  if (t->state == CHAR_TASK_STREAMED_BLOCKS)
    t->state = CHAR_TASK_STREAMED;
  else
    ClearTask(t);
}

// Reserves VRAM without a task and fills in the record that sub_02021B5C later takes. Block
// reservations store the rounded size, so that the same number of blocks is returned.
BOOL sub_02021AC8(u32 size, BOOL fromBlocks, u32 screen, ObjCharTransferReservation *reservation) {
  if (!sObjCharTransfer || !reservation) {
    QJX_AssertFail();
    return FALSE;
  }
  u32 offsetMain = 0, offsetSub = 0, bytesMain = 0, bytesSub = 0;
  if (!fromBlocks) {
    if (!HeadPlace(screen, size, &offsetMain, &offsetSub)) return FALSE;
    reservation->size = size;
  } else {
    if (!EndPlace(screen, size, &offsetMain, &offsetSub, &bytesMain, &bytesSub)) return FALSE;
    reservation->size = screen == SCREEN_MAIN ? bytesMain : bytesSub;
  }
  reservation->vramOffset = screen == SCREEN_MAIN ? offsetMain : offsetSub;
  reservation->screen = (u16)screen;
  reservation->fromBlocks = fromBlocks ? 1 : 0;
  return TRUE;
}

void sub_02021B5C(const ObjCharTransferReservation *reservation) {
  // Reservations from the head have no blocks to give back, so they end here.
  if (!sObjCharTransfer || !reservation || !reservation->fromBlocks) return;
  for (u32 screen : {SCREEN_MAIN, SCREEN_SUB}) {
    if (!(reservation->screen & screen)) continue;
    const Side s = SideOf(screen);
    if (!s.blockBytes || reservation->vramOffset < s.areaStart) continue;
    SetBlocks(s, (reservation->vramOffset - s.areaStart) / s.blockBytes, reservation->size / s.blockBytes, false);
  }
}

// The result is in characters of 32 bytes: mode 0x200010 gives 4, hence blocks of 128 bytes.
u32 ObjCharTransfer_GetBlockSizeFromMode(u32 mode) {
  switch (mode) {
  case 0x100010: return 2;
  case 0x200010: return 4;
  case 0x300010: return 8;
  default: return 1;
  }
}

// Detaches the manager with its tasks, heads and bitmaps, and the caller must keep the pointer to
// restore or release it. Until one is pushed or created, the entry points see no manager.
ObjCharTransferTasksManager *ObjCharTransfer_PopTaskManager(void) {
  if (!sObjCharTransfer) QJX_AssertFail();
  ObjCharTransferTasksManager *m = sObjCharTransfer;
  sObjCharTransfer = nullptr;
  return m;
}

void ObjCharTransfer_PushTaskManager(ObjCharTransferTasksManager *manager) {
  // A manager already in place is not replaced, so the one passed in stays with the caller.
  if (sObjCharTransfer) {
    QJX_AssertFail();
    return;
  }
  sObjCharTransfer = manager;
}

} // namespace QZ_NS
