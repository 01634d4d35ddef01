// The heap manager: numbered expanded heaps with a header per block, the
// failure dump and the fast data-memory heap.
#include "m1/heap.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "os/os_thread.h"
#include "os/os_reset.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// Manages heaps by number: the id map turns a number into a record, which holds the heap handle,
// its parent and the count of live blocks. QJL_HeapMgrInit must run first; it carves the tables
// and base heaps from the main arena, and heaps added later use the spare records. Each block from
// QJL_HeapAllocateCore has a header in front that names its heap, so freeing needs only the
// pointer. Refusals leave a code in lastResult, and wrappers such as QJL_HeapAllocate end the
// program on them. The fast data-memory heap at the end stands apart from these records.
enum : u32 {
  HEADER = sizeof(QJL_HeapBlockHeader),
  UNMAPPED = 255,
  DTCM_ARENA_BYTES = 0x3000,
  NAME_BYTES = 18,
};

namespace {
struct QJL_HeapMgr {
  QJL_HeapRecord *records;
  u8 *ids;  // heap number -> record index, 255 unused
  u16 idCount;
  // Records below this index belong to the heaps made at setup; QJL_HeapAdd searches from here up.
  u16 baseCount;
  u16 recordCount;
  // A code has meaning only together with the function that set it: 1 is a taken number from
  // QJL_HeapAddChild but an unmarked block from QJL_HeapFreeCore. Queries overwrite it too, so
  // read it straight after the call.
  u16 lastResult;
};

// What the tracking notices gather; nothing prints it.
struct TrackedNote {
  char name[NAME_BYTES + 1];
  u32 size;
  u16 blocks;
  u32 freeBytes;
};
} // namespace

// A negative value tracks no heap; otherwise it is the number of the heap whose allocations and
// frees are noted.
QZ_MACHDATA s32 heap_sTrackedHeap;
QZ_MACHDATA char heap_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "heap_sTrackedHeap", heap_sTrackedHeap, "s32")
QZ_ASSET(QZ_GAME_CODE, "heap_sFileName", heap_sFileName, "u8")

QZ_MACHBSS QJL_HeapDumpRecord sHeapDumpRecord;
QZ_MACHBSS static QJL_HeapMgr sHeapMgr;
QZ_MACHBSS static OSHeapHandle sDtcmHeap;
QZ_MACHBSS static TrackedNote sTrackedNote;

// Undoes the step past the header made in QJL_HeapAllocateCore, so it is valid only for pointers
// that came from there.
static QJL_HeapBlockHeader *Header(const void *block) { return (QJL_HeapBlockHeader *)((u8 *)block - HEADER); }

// The record of heap `number`, or null (out of range or unmapped).
static QJL_HeapRecord *Record(u32 number) {
  if (!sHeapMgr.ids || number >= sHeapMgr.idCount) return nullptr;
  u8 index = sHeapMgr.ids[number];
  if (index == UNMAPPED || index >= sHeapMgr.recordCount) return nullptr;
  QJL_HeapRecord *r = &sHeapMgr.records[index];
  return r->heap ? r : nullptr;
}

static bool InRange(u32 number) { return number < sHeapMgr.idCount; }

static void Stop(const char *what, u32 number) {
  std::fprintf(stderr, "qzport: heap %u: %s (result %u)\n", number, what, sHeapMgr.lastResult);
  OS_Terminate();
}

// ---------------------------------------------------------------- the manager

BOOL QJL_HeapMgrInit(const HEAP_SETUP *rows, u16 rowCount, u16 idCount, u32 reserve) {
  u32 records = (u32)rowCount + HEAP_EXTRA_RECORDS;
  // Keeps the id map at least as long as the record table, so there are enough numbers for every
  // record to be in use.
  if (idCount < records) idCount = (u16)records;
  // Rounds up to a multiple of 4, so 5 becomes 8. The bytes are taken ahead of the tables and
  // their address is not kept.
  if (reserve) OS_AllocFromArenaLo(OS_ARENA_MAIN, (reserve + 3) & ~3u, 4);
  sHeapMgr.records = (QJL_HeapRecord *)OS_AllocFromArenaLo(OS_ARENA_MAIN, records * sizeof(QJL_HeapRecord), 4);
  sHeapMgr.ids = (u8 *)OS_AllocFromArenaLo(OS_ARENA_MAIN, idCount, 4);
  if (!sHeapMgr.records || !sHeapMgr.ids) {
    std::fprintf(stderr, "qzport: heap: the manager's records do not fit the main arena\n");
    return FALSE;
  }
  std::memset(sHeapMgr.records, 0, records * sizeof(QJL_HeapRecord));
  std::memset(sHeapMgr.ids, UNMAPPED, idCount);
  sHeapMgr.idCount = idCount;
  sHeapMgr.baseCount = rowCount;
  sHeapMgr.recordCount = (u16)records;
  sHeapMgr.lastResult = 0;
  for (u16 i = 0; i < rowCount; i++) {
    // Row sizes are doubled, as child sizes are in QJL_HeapAddChild: a row of 1000 takes 2000
    // bytes. QJL_HeapAddRoot uses its size as given.
    u32 size = rows[i].size * 2;
    u32 room = (u32)((u8 *)OS_GetArenaHi(OS_ARENA_MAIN) - (u8 *)OS_GetArenaLo(OS_ARENA_MAIN));
    void *block = size <= room ? OS_AllocFromArenaLo(OS_ARENA_MAIN, size, 4) : nullptr;
    FndHeapHandle h = block ? QVS_FndCreateExpHeapEx(block, size, 0) : nullptr;
    if (!h) {
      std::fprintf(stderr, "qzport: heap %u: needs %u bytes, the main arena has %u\n", i, size, room);
      // Here lastResult holds the index of the row that failed, not a result code.
      sHeapMgr.lastResult = i;
      return FALSE;
    }
    sHeapMgr.records[i].heap = h;
    // A base heap's number is its row index, so the order of the rows fixes the ids.
    sHeapMgr.ids[i] = (u8)i;
  }
  return TRUE;
}

BOOL QJL_MemInit(const HEAP_SETUP *rows, u16 rowCount, u16 idCount, u32 reserve) {
  if (!QJL_HeapMgrInit(rows, rowCount, idCount, reserve)) OS_Terminate();
  return TRUE;
}

// Takes the first free record past the base heaps. The caller must have checked the number with
// NumberTaken, because it indexes the id map directly here. Code 4 means that no spare record
// could be given a heap.
BOOL QJL_HeapAdd(FndHeapHandle parent, u16 number, void *memory, u32 size) {
  for (u32 i = sHeapMgr.baseCount; i < sHeapMgr.recordCount; i++) {
    QJL_HeapRecord *r = &sHeapMgr.records[i];
    if (r->heap) continue;
    FndHeapHandle h = QVS_FndCreateExpHeapEx(memory, size, 0);
    if (!h) continue;
    r->heap = h;
    r->parent = parent;
    r->raw = memory;
    r->blocks = 0;
    r->root = 0;
    sHeapMgr.ids[number] = (u8)i;
    sHeapMgr.lastResult = 0;
    return TRUE;
  }
  sHeapMgr.lastResult = 4;
  return FALSE;
}

// A number past the id map counts as taken: the map has no entry for it.
static bool NumberTaken(u32 number) { return !InRange(number) || sHeapMgr.ids[number] != UNMAPPED; }

// The codes tell the refusals apart: 1 for a number that is taken or past the map, 2 for a missing
// parent, 3 for a parent without room, and 4 from QJL_HeapAdd.
BOOL QJL_HeapAddChild(HeapID parent, HeapID child, u32 size) {
  u32 number = child & HEAPID_MASK;
  if (NumberTaken(number)) {
    sHeapMgr.lastResult = 1;
    return FALSE;
  }
  QJL_HeapRecord *p = Record(parent & HEAPID_MASK);
  if (!p) {
    sHeapMgr.lastResult = 2;
    return FALSE;
  }
  // A negative alignment takes the block from the end of the parent heap, a positive one from the
  // front.
  void *block = QVS_FndAllocFromExpHeapEx(p->heap, size * 2, (child & HEAPID_TAIL) ? -8 : 8);
  if (!block) {
    sHeapMgr.lastResult = 3;
    return FALSE;
  }
  return QJL_HeapAdd(p->heap, (u16)number, block, size * 2);
}

BOOL QJL_HeapAddRoot(void *memory, u32 size, HeapID id) {
  u32 number = id & HEAPID_MASK;
  if (NumberTaken(number)) {
    sHeapMgr.lastResult = 1;
    return FALSE;
  }
  if (!QJL_HeapAdd(nullptr, (u16)number, memory, size)) return FALSE;
  QJL_HeapRecord *r = &sHeapMgr.records[sHeapMgr.ids[number]];
  // The memory stays the caller's. A null raw keeps QJL_HeapDeleteCore from returning it to a
  // parent, and root is what lets the delete go ahead.
  r->raw = nullptr;
  r->root = 1;
  return TRUE;
}

BOOL QJL_HeapCreateChild(HeapID parent, HeapID child, u32 size) {
  if (!QJL_HeapAddChild(parent, child, size)) Stop("the child heap cannot be made", child & HEAPID_MASK);
  return TRUE;
}

BOOL QJL_HeapCreateRoot(void *memory, u32 size, HeapID id) {
  if (!QJL_HeapAddRoot(memory, size, id)) Stop("the root heap cannot be made", id & HEAPID_MASK);
  return TRUE;
}

// Blocks still live when their heap goes are marked freed, so that a later
// free of one is refused instead of freeing into the heap that takes the
// number next.
static void MarkFreed(void *memBlock, FndHeapHandle, u32) {
  QJL_HeapBlockHeader *h = (QJL_HeapBlockHeader *)memBlock;
  if (h->mark == HEAP_MARK_USED) h->mark = HEAP_MARK_FREED;
}

BOOL QJL_HeapDeleteCore(HeapID id) {
  u32 number = id & HEAPID_MASK;
  QJL_HeapRecord *r = Record(number);
  if (!r) {
    sHeapMgr.lastResult = 1;
    return FALSE;
  }
  // Base heaps have neither a parent nor the root mark, so they are refused below with code 2.
  bool child = r->parent && r->raw;
  // Checked before anything is destroyed: a refused delete keeps its heap.
  if (!child && !r->root) {
    sHeapMgr.lastResult = 2;
    return FALSE;
  }
  // The blocks are marked while the heap can still be walked. The heap is then destroyed before
  // its memory returns to the parent, and the record is cleared last because parent and raw are
  // read from it.
  QVS_FndVisitAllocatedForExpHeap(r->heap, MarkFreed, 0);
  QVS_FndDestroyExpHeap(r->heap);
  if (child) QVS_FndFreeToExpHeap(r->parent, r->raw);
  std::memset(r, 0, sizeof *r);
  sHeapMgr.ids[number] = UNMAPPED;
  sHeapMgr.lastResult = 0;
  return TRUE;
}

void QJL_HeapDelete(HeapID id) {
  u32 number = id & HEAPID_MASK;
  QJL_HeapRecord *r = Record(number);
  // Live blocks cause a dump but do not stop the delete.
  if (r && r->blocks) QJL_HeapDumpOnFailure(id);
  if (!QJL_HeapDeleteCore(id)) Stop("cannot be deleted", number);
}

// ---------------------------------------------------------------- blocks

static bool Tracked(u32 number) { return heap_sTrackedHeap >= 0 && (u32)heap_sTrackedHeap == number; }

// Holds only the latest notice. A free is noted before it happens, so its count still includes the
// block, and its size includes the header, while an allocation's size is what the caller asked
// for.
static void NoteTracked(const QJL_HeapBlockHeader *h, u32 size) {
  QJL_HeapDebugCopyFileName(sTrackedNote.name, h->file);
  sTrackedNote.size = size;
  sTrackedNote.blocks = QJL_HeapGetAllocationCountCore(h->heapId);
  sTrackedNote.freeBytes = QJL_HeapGetFreeSizeCore(h->heapId);
}

static void QJL_HeapDebugNotifyTrackedAlloc(const QJL_HeapBlockHeader *h, u32 size) { NoteTracked(h, size); }
static void QJL_HeapDebugNotifyTrackedFree(const QJL_HeapBlockHeader *h) {
  NoteTracked(h, QVS_FndGetSizeForMBlockExpHeap(h));
}

void *QJL_HeapAllocateCore(HeapID id, u32 size) {
  u32 number = id & HEAPID_MASK;
  if (!InRange(number)) {
    sHeapMgr.lastResult = 1;
    return nullptr;
  }
  QJL_HeapRecord *r = Record(number);
  if (!r) {
    sHeapMgr.lastResult = 2;
    return nullptr;
  }
  // A size whose header would wrap the request around gets no block.
  if (size > 0xFFFFFFFFu - HEADER) {
    sHeapMgr.lastResult = 3;
    return nullptr;
  }
  // Interrupts stay off so that the heap's block lists and the count in the record change
  // together.
  OSIntrMode e = OS_DisableInterrupts();
  u8 *p = (u8 *)QVS_FndAllocFromExpHeapEx(r->heap, size + HEADER, (id & HEAPID_TAIL) ? -8 : 8);
  if (p) {
    QJL_HeapBlockHeader *h = (QJL_HeapBlockHeader *)p;
    h->heapId = (u16)number;
    h->mark = HEAP_MARK_USED;
    r->blocks++;
  }
  OS_RestoreInterrupts(e);
  sHeapMgr.lastResult = p ? 0 : 3;
  return p ? p + HEADER : nullptr;
}

// Does not hand a failure back: it reports, dumps the heap if the id names one, and terminates.
void *QJL_HeapAllocate(HeapID id, u32 size, BOOL clear, const char *file, u16 line) {
  u8 *block = (u8 *)QJL_HeapAllocateCore(id, size);
  u32 number = id & HEAPID_MASK;
  if (!block) {
    std::fprintf(stderr, "qzport: heap %u: no block of %u bytes for %.18s:%u (result %u)\n", number, size,
                 file ? file : "", line, sHeapMgr.lastResult);
    if (Record(number)) QJL_HeapDumpOnFailure(id);
    OS_Terminate();
  }
  QJL_HeapBlockHeader *h = Header(block);
  // A name of 18 characters or more fills the field with no terminator, so readers must stop at
  // NAME_BYTES. With a null file the field is not written.
  for (u32 i = 0; file && i < NAME_BYTES; i++) {
    h->file[i] = file[i];
    if (!file[i]) break;
  }
  h->line = line;
  // Comes after the name is stored, since NoteTracked copies it from the header.
  if (Tracked(number)) QJL_HeapDebugNotifyTrackedAlloc(h, size);
  if (clear) std::memset(block, 0, size);
  return block;
}

BOOL QJL_HeapFreeCore(void *block) {
  QJL_HeapBlockHeader *h = Header(block);
  // A second free of the same block is refused here as long as its header still carries the freed
  // mark.
  if (h->mark != HEAP_MARK_USED) {
    sHeapMgr.lastResult = 1;
    return FALSE;
  }
  u32 number = h->heapId;
  if (!InRange(number)) {
    sHeapMgr.lastResult = 2;
    return FALSE;
  }
  QJL_HeapRecord *r = Record(number);
  if (!r || !r->blocks) {
    // Code 3 means that the heap is gone, code 4 that it exists but counts no live blocks.
    sHeapMgr.lastResult = r ? 4 : 3;
    return FALSE;
  }
  OSIntrMode e = OS_DisableInterrupts();
  r->blocks--;
  // Set before the free, because afterwards the memory belongs to the heap library.
  h->mark = HEAP_MARK_FREED;
  QVS_FndFreeToExpHeap(r->heap, h);
  OS_RestoreInterrupts(e);
  sHeapMgr.lastResult = 0;
  return TRUE;
}

BOOL QJL_HeapFree(void *block) {
  if (!block) return FALSE;
  QJL_HeapBlockHeader *h = Header(block);
  if (h->mark == HEAP_MARK_USED && Tracked(h->heapId)) QJL_HeapDebugNotifyTrackedFree(h);
  return QJL_HeapFreeCore(block);
}

BOOL QJL_HeapResizeCore(void *block, u32 size) {
  QJL_HeapBlockHeader *h = Header(block);
  u32 number = h->heapId;
  if (!InRange(number)) {
    sHeapMgr.lastResult = 2;
    return FALSE;
  }
  QJL_HeapRecord *r = Record(number);
  if (!r) {
    sHeapMgr.lastResult = 3;
    return FALSE;
  }
  u32 had = QVS_FndGetSizeForMBlockExpHeap(h);
  u32 want = size + HEADER;
  u32 got = QVS_FndResizeForMBlockExpHeap(r->heap, h, want);
  sHeapMgr.lastResult = 0;
  // Success depends on the direction. With 64 bytes held and 48 wanted, a result of 48 succeeds,
  // while 64 means nothing shrank and gives code 5. With 96 wanted, any non-zero result succeeds
  // and 0 gives code 4. An equal size takes the first branch.
  if (had >= want) {
    if (got != had) return TRUE;
    sHeapMgr.lastResult = 5;
    return FALSE;
  }
  if (got) return TRUE;
  sHeapMgr.lastResult = 4;
  return FALSE;
}

void QJL_HeapResize(void *block, u32 size) {
  // Only a header that names no heap stops the program. A failed growth returns normally, so a
  // caller that needs the space must check QJL_HeapGetLastResult for 4.
  if (!QJL_HeapResizeCore(block, size) && (sHeapMgr.lastResult == 2 || sHeapMgr.lastResult == 3))
    Stop("the block's header names no heap", Header(block)->heapId);
}

BOOL QJL_HeapCreateAllocatorCore(FndAllocator *allocator, HeapID id, int alignment) {
  // The caller's sign is dropped and the tail bit of the id decides the direction: -16 without the
  // bit becomes 16, and 4 with it becomes -4, then -8. Sizes under 8 are raised to 8.
  int a = alignment < 0 ? -alignment : alignment;
  if (id & HEAPID_TAIL) a = -a;
  if (a > -8 && a < 0) a = -8;
  if (a >= 0 && a < 8) a = 8;
  QJL_HeapRecord *r = Record(id & HEAPID_MASK);
  // An id in range that names no heap is refused as well: there is no heap
  // to set the allocator over.
  if (!r) {
    sHeapMgr.lastResult = 1;
    return FALSE;
  }
  // Blocks taken through the allocator come straight from the heap library, without this manager's
  // header or count, so they must not be passed to QJL_HeapFree.
  QVS_FndInitAllocatorForExpHeap(allocator, r->heap, a);
  sHeapMgr.lastResult = 0;
  return TRUE;
}

void QJL_HeapCreateAllocator(FndAllocator *allocator, HeapID id, int alignment) {
  if (!QJL_HeapCreateAllocatorCore(allocator, id, alignment)) Stop("no allocator over it", id & HEAPID_MASK);
}

// ---------------------------------------------------------------- queries

// The record of a query's id, setting code 1 for an id past the map.
static QJL_HeapRecord *QueryRecord(HeapID id) {
  u32 number = id & HEAPID_MASK;
  if (!InRange(number)) {
    sHeapMgr.lastResult = 1;
    return nullptr;
  }
  // An id in range that names no heap gives a null record yet leaves code 0, so callers have to
  // test the pointer as well.
  sHeapMgr.lastResult = 0;
  return Record(number);
}

FndHeapHandle QJL_HeapGetBase(HeapID id) {
  QJL_HeapRecord *r = QueryRecord(id);
  return r ? r->heap : nullptr;
}

FndHeapHandle QJL_HeapGetParentBase(HeapID id) {
  QJL_HeapRecord *r = QueryRecord(id);
  return r ? r->parent : nullptr;
}

void *QJL_HeapGetRawPtr(HeapID id) {
  QJL_HeapRecord *r = QueryRecord(id);
  return r ? r->raw : nullptr;
}

u16 QJL_HeapGetAllocationCountCore(HeapID id) {
  QJL_HeapRecord *r = QueryRecord(id);
  return r ? r->blocks : 0;
}

// 0xFFFF marks an id past the map; an id in range without a heap gives 0, the same as an empty
// heap.
u16 QJL_HeapGetAllocationCount(HeapID id) {
  if (!InRange(id & HEAPID_MASK)) {
    sHeapMgr.lastResult = 1;
    return 0xFFFF;
  }
  return QJL_HeapGetAllocationCountCore(id);
}

u32 QJL_HeapGetFreeSizeCore(HeapID id) {
  QJL_HeapRecord *r = QueryRecord(id);
  return r ? QVS_FndGetTotalFreeSizeForExpHeap(r->heap) : 0;
}

u32 QJL_HeapGetFreeSize(HeapID id) {
  u32 n = QJL_HeapGetFreeSizeCore(id);
  // Zero is fatal whether the heap is full or the id names none. Use QJL_HeapGetFreeSizeCore where
  // a full heap is acceptable.
  if (!n) Stop("has no free bytes", id & HEAPID_MASK);
  return n;
}

// The figure includes room for the block header, so the largest size QJL_HeapAllocate can serve is
// smaller by HEADER.
u32 QJL_HeapGetHighestAllocatableSize(HeapID id) {
  QJL_HeapRecord *r = QueryRecord(id);
  return r ? QVS_FndGetAllocatableSizeForExpHeapEx(r->heap, 8) : 0;
}

u32 QJL_HeapGetSize(HeapID id) {
  QJL_HeapRecord *r = QueryRecord(id);
  // Measured from the heap's own handle, so the library's bookkeeping is part of the size.
  return r ? (u32)((u8 *)r->heap->heapEnd - (u8 *)r->heap) : 0;
}

FndHeapHandle QJL_HeapGetValidHeapBase(HeapID id) {
  QJL_HeapRecord *r = QueryRecord(id);
  // Unlike QJL_HeapGetBase, this sets code 1 for an unmapped id too.
  if (!r) sHeapMgr.lastResult = 1;
  return r ? r->heap : nullptr;
}

u16 QJL_HeapGetBlockHeapID(const void *block) { return Header(block)->heapId; }

const char *QJL_HeapGetBlockDebugInfoPtr(const void *block) { return Header(block)->file; }

BOOL QJL_HeapStatusCheck(HeapID id) {
  u32 number = id & HEAPID_MASK;
  if (!InRange(number)) {
    sHeapMgr.lastResult = 1;
    return FALSE;
  }
  if (!Record(number)) {
    sHeapMgr.lastResult = 2;
    return FALSE;
  }
  sHeapMgr.lastResult = 0;
  return TRUE;
}

BOOL QJL_HeapStatusValidate(HeapID id) { return QJL_HeapStatusCheck(id); }

u16 QJL_HeapGetLastResult(void) { return sHeapMgr.lastResult; }

// ---------------------------------------------------------------- failure dump

BOOL QJL_HeapDebugCopyFileName(char *destination, const char *name) {
  // The destination needs NAME_BYTES + 1 bytes, 19 in all, for a full name and its terminator.
  u32 n = 0;
  while (n < NAME_BYTES && name[n]) {
    destination[n] = name[n];
    n++;
  }
  destination[n] = 0;
  if (n == 0) return FALSE;
  bool dot = false;
  for (u32 i = 0; i < n; i++) {
    u8 c = (u8)destination[i];
    if (c < 32 || c > 126) return FALSE;
    dot = dot || c == '.';
  }
  // A shorter name needs a dot: "heap.c" passes and "heap" does not. A name that fills all 18
  // characters passes without one, as its extension may have been cut off.
  return n == NAME_BYTES || dot;
}

// Every visit overwrites the same record, so after a walk it describes the last block visited. A
// name that fails the check becomes 18 spaces.
static void QJL_HeapDumpProc(void *memBlock, FndHeapHandle, u32) {
  const QJL_HeapBlockHeader *h = (const QJL_HeapBlockHeader *)memBlock;
  char name[NAME_BYTES + 1];
  if (!QJL_HeapDebugCopyFileName(name, h->file)) name[0] = 0;
  sHeapDumpRecord.line = h->line;
  sHeapDumpRecord.address = memBlock;
  sHeapDumpRecord.size = QVS_FndGetSizeForMBlockExpHeap(memBlock);
  std::snprintf(sHeapDumpRecord.name, sizeof sHeapDumpRecord.name, "%-18s", name);
}

void QJL_HeapDumpOnFailure(HeapID id) {
  PORT_MslExit(1);
  QJL_HeapRecord *r = Record(id & HEAPID_MASK);
  if (r) QVS_FndVisitAllocatedForExpHeap(r->heap, QJL_HeapDumpProc, 0);
  PORT_MslExit(0);
}

// ---------------------------------------------------------------- fast data memory

BOOL QJL_HeapDTCMInitCore(u32 size) {
  if (size > HEAP_DTCM_MAX) return FALSE;
  // The heap lies in the host block that stands for the fast data memory,
  // never at the console's addresses.
  u8 *start = (u8 *)PortArena_Dtcm();
  u8 *lo = (u8 *)OS_GetArenaLo(OS_ARENA_DTCM);
  // The heap must end within the block: with lo 0x200 bytes in, a size of 0x2E00 just fits and
  // 0x2E01 is refused.
  if (!start || !lo || lo < start || lo + size > start + DTCM_ARENA_BYTES) return FALSE;
  OS_SetArenaHi(OS_ARENA_DTCM, start + DTCM_ARENA_BYTES);
  // OS_InitAlloc puts its heap table at lo and returns the address after it, so the heap starts
  // there and has fewer than size bytes to give.
  void *heapLo = OS_InitAlloc(OS_ARENA_DTCM, lo, lo + size, 1);
  OS_SetArenaLo(OS_ARENA_DTCM, heapLo);
  sDtcmHeap = OS_CreateHeap(OS_ARENA_DTCM, heapLo, lo + size);
  return sDtcmHeap != -1;
}

void QJL_HeapDTCMInit(u32 size) {
  if (!QJL_HeapDTCMInitCore(size)) {
    std::fprintf(stderr, "qzport: heap: no fast data-memory heap of %u bytes\n", size);
    OS_Terminate();
  }
}

// These blocks have no header and belong to no numbered heap, so they go back through
// freeBlkFromDTCM and not QJL_HeapFree.
void *QJL_HeapDTCMAllocate(u32 size) { return OS_AllocFromHeap(OS_ARENA_DTCM, sDtcmHeap, size); }

int freeBlkFromDTCM(void *block) {
  OS_FreeToHeap(OS_ARENA_DTCM, sDtcmHeap, block);
  return 1;
}

int _freeBlkFromDTCM(void *block) { return freeBlkFromDTCM(block); }

} // namespace QZ_NS
