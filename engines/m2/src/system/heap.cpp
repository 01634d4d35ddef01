// The heap tree: numbered expanded heaps, the DTCM heap, and the port's
// diagnostics (failure report by allocation site, peaks, span walks).
#include "m2/heap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/machine.h"
#include "os/os_arena.h"
#include "os/os_reset.h"
#include "os/os_thread.h"
#include "base/machine_mem.h"
#include "host/options.h"

namespace QZ_NS {

// Creates and deletes numbered heaps and hands out blocks from them. A number goes through
// sHeapMgr.ids to a record, which holds the heap's handle, its parent, the parent's block it lives
// in and a count of live blocks. QJL_HeapMgrInit must run first: it makes the setup roots, and
// later heaps take the records after them. Blocks from QJL_HeapAllocate carry a header naming
// their heap, so freeing and resizing need only the pointer. A code in lastResult has meaning only
// for the function that set it. Peaks and span checks run only with the log option on.
enum : u32 {
  HEADER = sizeof(QJL_HeapBlockHeader),
  UNMAPPED = 255,
  PEAK_IDS = 256,
  SPANS_MAX = 4096,
  SITES_MAX = 256,
  SITE_NAME = 20,
  CHECKED_HEAP_DEFAULT = 21,
};

namespace {
// One heap block as an address range, from its alignment padding to the end of its data, so that
// neighbours in an intact heap meet exactly.
struct Span {
  uintptr_t start, end;
  u16 signature;
  const FndMemBlock *block;
};
// Running totals for the blocks allocated from one file and line.
struct Site {
  char file[SITE_NAME];
  u16 line;
  u32 blocks;
  u32 bytes;
};
} // namespace

QZ_MACHBSS static QJL_HeapMgr sHeapMgr;
QZ_MACHBSS static OSHeapHandle sDtcmHeap;
QZ_MACHDATA static s32 sLogSwitch = -1;      // unknown until first read
QZ_MACHDATA static s32 sCheckedHeap = -1;    // unknown until first read
// Set at the first broken heap and not cleared again, so PortHeap_Check reports once and
// afterwards returns at once.
QZ_MACHBSS static s32 sBrokenReported;
// Highest use in bytes by heap number, put back to 0 by PortHeap_ReportDelete so that a later heap
// with the same number starts afresh.
QZ_MACHBSS static u32 sPeak[PEAK_IDS];
QZ_MACHBSS static Span sSpans[SPANS_MAX];
QZ_MACHBSS static Site sSites[SITES_MAX];
QZ_MACHBSS static u32 sSiteCount;

static const char kPlaceholderSite[] = "(no name)";

// Callers hold the address just past the header, so this holds only for pointers that came from
// QJL_HeapAllocate.
static QJL_HeapBlockHeader *Header(const void *block) { return (QJL_HeapBlockHeader *)((u8 *)block - HEADER); }

// Gives null before the manager is set up, for a number past the table, for an unmapped number and
// for an empty record, so callers have a single test to make.
static QJL_HeapRecord *Record(u32 number) {
  if (!sHeapMgr.ids || number >= sHeapMgr.idCount) return nullptr;
  u8 index = sHeapMgr.ids[number];
  if (index == UNMAPPED || index >= sHeapMgr.recordCount) return nullptr;
  QJL_HeapRecord *r = &sHeapMgr.records[index];
  return r->heap ? r : nullptr;
}

static FndHeapHandle HeapOf(u32 number) {
  QJL_HeapRecord *r = Record(number);
  return r ? r->heap : nullptr;
}

// Measured from the handle itself, so the heap's own management data counts towards its size.
static u32 HeapBytes(FndHeapHandle h) { return (u32)((u8 *)h->heapEnd - (u8 *)h); }

// The header's file name as a terminated string.
static void FileOf(const QJL_HeapBlockHeader *h, char out[19]) {
  std::memcpy(out, h->file, sizeof h->file);
  out[18] = 0;
}

// ---------------------------------------------------------------- the manager

BOOL QJL_HeapMgrInit(const HEAP_SETUP *rows, u16 rowCount, u16 idCount, u32 reserve) {
  u32 records = (u32)rowCount + HEAP_SETUP_EXTRA_RECORDS;
  // The id table must have at least one entry per record. If the extra records were 5, a setup of
  // 10 rows asking for 8 ids would get 15.
  if (idCount < records) idCount = (u16)records;
  if (reserve) {
    // Rounded up to a multiple of four, so 5 becomes 8. The block is taken ahead of the tables and
    // its address isn't kept.
    reserve = (reserve + 3) & ~3u;
    OS_AllocFromArenaLo(OS_ARENA_MAIN, reserve, 4);
  }
  sHeapMgr.records = (QJL_HeapRecord *)OS_AllocFromArenaLo(OS_ARENA_MAIN, records * sizeof(QJL_HeapRecord), 4);
  sHeapMgr.ids = (u8 *)OS_AllocFromArenaLo(OS_ARENA_MAIN, idCount, 4);
  if (!sHeapMgr.records || !sHeapMgr.ids) return FALSE;
  std::memset(sHeapMgr.records, 0, records * sizeof(QJL_HeapRecord));
  // 255 marks a free number, so the index of a usable record has to stay below it.
  std::memset(sHeapMgr.ids, UNMAPPED, idCount);
  sHeapMgr.idCount = idCount;
  // Records below this index belong to the setup roots; QJL_HeapAdd searches from here on.
  sHeapMgr.firstOpen = rowCount;
  sHeapMgr.recordCount = (u16)records;
  sHeapMgr.lastResult = 0;
  for (u16 i = 0; i < rowCount; i++) {
    // A row's size is doubled, as QJL_HeapAddChild does for child heaps: a row of 0x1000 takes
    // 0x2000 bytes of the arena.
    u32 size = rows[i].size * 2;
    void *block = OS_AllocFromArenaLo(OS_ARENA_MAIN, size, 4);
    FndHeapHandle h = block ? QVS_FndCreateExpHeapEx(block, size, 0) : nullptr;
    if (!h) {
      // Leaves the index of the row that failed, not a code.
      sHeapMgr.lastResult = i;
      return FALSE;
    }
    sHeapMgr.records[i].heap = h;
    sHeapMgr.ids[i] = (u8)i;
  }
  return TRUE;
}

void QJL_MemInit(const HEAP_SETUP *rows, u16 rowCount, u16 idCount, u32 reserve) {
  if (!QJL_HeapMgrInit(rows, rowCount, idCount, reserve)) {
    std::fprintf(stderr, "qzport: heap: the setup table's roots do not fit the main arena\n");
    OS_Terminate();
  }
}

// Builds a heap in block, using the first empty record after the setup roots, and maps number to
// it. The number must be unused and inside the id table, which both callers here test with
// NumberTaken beforehand. The size is in bytes and isn't doubled at this point.
BOOL QJL_HeapAdd(FndHeapHandle parent, u16 number, void *block, u32 size) {
  for (u32 i = sHeapMgr.firstOpen; i < sHeapMgr.recordCount; i++) {
    QJL_HeapRecord *r = &sHeapMgr.records[i];
    if (r->heap) continue;
    FndHeapHandle h = QVS_FndCreateExpHeapEx(block, size, 0);
    if (!h) continue;
    r->heap = h;
    r->parent = parent;
    // Kept only for a child, because QJL_HeapDelete must return that block to the parent; the
    // memory of a root remains its creator's.
    r->raw = parent ? block : nullptr;
    r->blocks = 0;
    r->root = 0;
    sHeapMgr.ids[number] = (u8)i;
    sHeapMgr.lastResult = 0;
    return TRUE;
  }
  sHeapMgr.lastResult = 4;
  return FALSE;
}

// A number past the id table counts as one in use: the table has no entry for it.
static bool NumberTaken(u32 number) {
  return !sHeapMgr.ids || number >= sHeapMgr.idCount || sHeapMgr.ids[number] != UNMAPPED;
}

// The result tells the refusals apart: 1 for a number in use, 2 for a missing parent, 3 for a
// parent without room, and 4 from QJL_HeapAdd when no record could be used.
BOOL QJL_HeapAddChild(HeapID parent, HeapID child, u32 size) {
  u32 number = child & HEAPID_MASK;
  if (NumberTaken(number)) {
    sHeapMgr.lastResult = 1;
    return FALSE;
  }
  FndHeapHandle p = HeapOf(parent & HEAPID_MASK);
  if (!p) {
    sHeapMgr.lastResult = 2;
    return FALSE;
  }
  // The tail flag on the child's id, not on the parent's, picks the end of the parent to allocate
  // from; a negative alignment takes the block from the top.
  void *block = QVS_FndAllocFromExpHeapEx(p, size * 2, (child & HEAPID_TAIL) ? -8 : 8);
  if (!block) {
    sHeapMgr.lastResult = 3;
    return FALSE;
  }
  return QJL_HeapAdd(p, (u16)number, block, size * 2);
}

static void StopOnResult(const char *what, u32 id) {
  std::fprintf(stderr, "qzport: heap %u: %s failed (result %u)\n", id, what, sHeapMgr.lastResult);
  OS_Terminate();
}

void QJL_HeapCreateChild(HeapID parent, HeapID child, u32 size) {
  if (!QJL_HeapAddChild(parent, child, size)) StopOnResult("creating the child heap", child & HEAPID_MASK);
}

void QJL_HeapCreateRoot(void *memory, u32 size, HeapID id) {
  u32 number = id & HEAPID_MASK;
  if (NumberTaken(number)) {
    sHeapMgr.lastResult = 1;
    StopOnResult("creating the root heap", number);
  }
  if (!QJL_HeapAdd(nullptr, (u16)number, memory, size)) StopOnResult("creating the root heap", number);
  // This mark lets QJL_HeapDelete accept a heap that has no parent. Setup roots don't carry it, so
  // deleting one of them ends the program.
  sHeapMgr.records[sHeapMgr.ids[number]].root = 1;
}

void QJL_HeapDelete(HeapID id) {
  u32 number = id & HEAPID_MASK;
  // Has to run before the record is cleared, since it reads the heap's size and block count from
  // there.
  PortHeap_ReportDelete(id);
  QJL_HeapRecord *r = Record(number);
  if (r && r->blocks) QJL_HeapDumpOnFailure(id);
  if (!r) {
    sHeapMgr.lastResult = 1;
    StopOnResult("deleting", number);
  }
  // The heap's management data lies inside the block borrowed from the parent, so the heap is
  // destroyed before that block is given back.
  QVS_FndDestroyExpHeap(r->heap);
  if (r->parent && r->raw) {
    QVS_FndFreeToExpHeap(r->parent, r->raw);
  } else if (!r->root) {
    sHeapMgr.lastResult = 2;
    StopOnResult("deleting a setup root", number);
  }
  // A null heap makes the record open to QJL_HeapAdd again, and unmapping the number lets a new
  // heap take it.
  std::memset(r, 0, sizeof *r);
  sHeapMgr.ids[number] = UNMAPPED;
  sHeapMgr.lastResult = 0;
}

// ---------------------------------------------------------------- blocks

static void *AllocateCore(HeapID id, u32 size) {
  // Asks the heap for size plus the header and returns the address after the header. Results 1 and
  // 2 mean there is no such heap; 3 means that it had no room.
  u32 number = id & HEAPID_MASK;
  if (number >= sHeapMgr.idCount) {
    sHeapMgr.lastResult = 1;
    return nullptr;
  }
  QJL_HeapRecord *r = Record(number);
  if (!r) {
    sHeapMgr.lastResult = 2;
    return nullptr;
  }
  // The heap's lists and the block count change together with interrupts off, so an interrupt
  // handler can't find one updated without the other. QJL_HeapFree does the same.
  OSIntrMode e = OS_DisableInterrupts();
  u8 *p = (u8 *)QVS_FndAllocFromExpHeapEx(r->heap, size + HEADER, (id & HEAPID_TAIL) ? -8 : 8);
  if (p) {
    QJL_HeapBlockHeader *h = (QJL_HeapBlockHeader *)p;
    h->heapId = (u16)number;
    h->mark = HEAP_MARK_USED;
    r->blocks++;
  }
  OS_RestoreInterrupts(e);
  if (!p) {
    sHeapMgr.lastResult = 3;
    return nullptr;
  }
  sHeapMgr.lastResult = 0;
  return p + HEADER;
}

// A failed allocation is reported and then ends the program, so callers are given no null to test
// for. clear covers the caller's size bytes and not the header.
void *QJL_HeapAllocate(HeapID id, u32 size, BOOL clear, const char *file, u32 line) {
  u8 *block = (u8 *)AllocateCore(id, size);
  if (!block) {
    PortHeap_ReportFailure(id, size, file, line);
    FndHeapHandle h = QJL_HeapGetValidHeapBase(id);
    if (h) {
      QVS_FndGetTotalFreeSizeForExpHeap(h);
      QVS_FndGetAllocatableSizeForExpHeapEx(h, 8);
    }
    QJL_HeapDumpOnFailure(id);
    OS_Terminate();
  }
  QJL_HeapBlockHeader *h = Header(block);
  // Zeroed and then filled up to the field's size. A name as long as the field leaves no
  // terminator in it, which is why FileOf adds one.
  std::memset(h->file, 0, sizeof h->file);
  if (file) {
    for (u32 i = 0; i < sizeof h->file; i++) {
      h->file[i] = file[i];
      if (!file[i]) break;
    }
  }
  h->line = (u16)line;
  PortHeap_NotePeak(id);
  // Comes after the header is filled in, because a broken heap's listing prints the file and line
  // of its used blocks, this one included.
  PortHeap_Check(id, "alloc", file ? file : "", line, size);
  if (clear) std::memset(block, 0, size);
  return block;
}

// Null gives FALSE and leaves lastResult alone. The other refusals also return instead of
// stopping: 1 for a header without the used mark, 2 for a number past the table, 3 for a heap that
// is gone, and 4 for a heap that counts no live blocks.
BOOL QJL_HeapFree(void *block) {
  if (!block) return FALSE;
  QJL_HeapBlockHeader *h = Header(block);
  u32 number = h->heapId;
  char file[19];
  FileOf(h, file);
  // Checked before the heap's lists are touched, so damage found here was done before this free.
  PortHeap_Check((HeapID)number, "before free", file, h->line, 0);
  if (h->mark != HEAP_MARK_USED) {
    sHeapMgr.lastResult = 1;
    return FALSE;
  }
  if (number >= sHeapMgr.idCount) {
    sHeapMgr.lastResult = 2;
    return FALSE;
  }
  QJL_HeapRecord *r = Record(number);
  if (!r) {
    sHeapMgr.lastResult = 3;
    return FALSE;
  }
  if (!r->blocks) {
    sHeapMgr.lastResult = 4;
    return FALSE;
  }
  OSIntrMode e = OS_DisableInterrupts();
  r->blocks--;
  // Written while the header still belongs to this block; it is what the mark test above looks at.
  h->mark = HEAP_MARK_FREED;
  QVS_FndFreeToExpHeap(r->heap, h);
  OS_RestoreInterrupts(e);
  sHeapMgr.lastResult = 0;
  return TRUE;
}

void QJL_HeapResize(void *block, u32 newSize) {
  QJL_HeapBlockHeader *h = Header(block);
  u32 number = h->heapId;
  if (h->mark != HEAP_MARK_USED) sHeapMgr.lastResult = 1;
  else if (number >= sHeapMgr.idCount) sHeapMgr.lastResult = 2;
  else if (!Record(number)) sHeapMgr.lastResult = 3;
  else {
    FndHeapHandle heap = Record(number)->heap;
    // Both sizes include the header, so they can be compared directly.
    u32 want = newSize + HEADER, had = QVS_FndGetSizeForMBlockExpHeap(h);
    u32 got = QVS_FndResizeForMBlockExpHeap(heap, h, want);
    // Shrinking to an unchanged size leaves 5 and growing without success leaves 4. With 64 held
    // and 48 wanted, a result still at 64 gives 5. Neither stops the program, so a caller has to
    // read lastResult to notice, whereas codes 1 to 3 end in StopOnResult.
    if (had >= want) sHeapMgr.lastResult = got == had ? 5 : 0;
    else sHeapMgr.lastResult = got == 0 ? 4 : 0;
    return;
  }
  StopOnResult("resizing a block", number);
}

void QJL_HeapCreateAllocator(FndAllocator *allocator, HeapID id, int alignment) {
  FndHeapHandle h = HeapOf(id & HEAPID_MASK);
  if (!h) {
    sHeapMgr.lastResult = 1;
    StopOnResult("making an allocator", id & HEAPID_MASK);
  }
  // Only the magnitude of the alignment is used, raised to at least 8, and the sign then comes
  // from the tail flag: -16 without the flag becomes 16, and 4 with it becomes -8.
  int magnitude = alignment < 0 ? -alignment : alignment;
  if (magnitude < 8) magnitude = 8;
  QVS_FndInitAllocatorForExpHeap(allocator, h, (id & HEAPID_TAIL) ? -magnitude : magnitude);
}

// ---------------------------------------------------------------- queries

u32 QJL_HeapGetFreeSize(HeapID id) {
  FndHeapHandle h = HeapOf(id & HEAPID_MASK);
  // A missing heap counts as one with nothing free, and both end the program, so callers don't
  // receive 0.
  u32 n = h ? QVS_FndGetTotalFreeSizeForExpHeap(h) : 0;
  if (!n) {
    std::fprintf(stderr, "qzport: heap %u has no free bytes\n", id & HEAPID_MASK);
    OS_Terminate();
  }
  return n;
}

u32 QJL_HeapGetHighestAllocatableSize(HeapID id) {
  FndHeapHandle h = HeapOf(id & HEAPID_MASK);
  return h ? QVS_FndGetAllocatableSizeForExpHeapEx(h, 8) : 0;
}

u32 QJL_HeapGetSize(HeapID id) {
  FndHeapHandle h = HeapOf(id & HEAPID_MASK);
  return h ? HeapBytes(h) : 0;
}

u16 QJL_HeapGetAllocationCount(HeapID id) {
  u32 number = id & HEAPID_MASK;
  if (number >= sHeapMgr.idCount) {
    sHeapMgr.lastResult = 1;
    // 0xFFFF stands for no such heap, and lastResult tells a number past the table, 1, from one
    // without a heap, 2.
    return 0xFFFF;
  }
  QJL_HeapRecord *r = Record(number);
  if (!r) {
    sHeapMgr.lastResult = 2;
    return 0xFFFF;
  }
  return r->blocks;
}

FndHeapHandle QJL_HeapGetValidHeapBase(HeapID id) { return HeapOf(id & HEAPID_MASK); }
FndHeapHandle QJL_HeapGetBase(HeapID id) { return HeapOf(id & HEAPID_MASK); }

FndHeapHandle QJL_HeapGetParentBase(HeapID id) {
  QJL_HeapRecord *r = Record(id & HEAPID_MASK);
  return r ? r->parent : nullptr;
}

void *QJL_HeapGetRawPtr(HeapID id) {
  QJL_HeapRecord *r = Record(id & HEAPID_MASK);
  return r ? r->raw : nullptr;
}

u16 QJL_HeapGetBlockHeapID(const void *block) { return Header(block)->heapId; }
const char *QJL_HeapGetBlockDebugInfoPtr(const void *block) { return Header(block)->file; }
BOOL QJL_HeapStatusCheck(HeapID id) { return HeapOf(id & HEAPID_MASK) != nullptr; }
BOOL QJL_HeapStatusValidate(HeapID id) { return QJL_HeapStatusCheck(id); }
u16 QJL_HeapGetLastResult(void) { return sHeapMgr.lastResult; }

// ---------------------------------------------------------------- sites

// The header's file name, or the placeholder (line 0) when it isn't one.
static void SiteName(const QJL_HeapBlockHeader *h, char out[19], u32 *line) {
  // Blocks that QJL_HeapAddChild takes for child heaps have no header of this kind, so the bytes
  // read here may be anything. They pass as a name if all are printable ASCII and they either
  // contain a dot or fill the field, where the cut may have removed the dot: "main.c" passes and
  // "main" doesn't.
  bool printable = h->file[0] != 0, dot = false;
  u32 n = 0;
  while (n < sizeof h->file && h->file[n]) {
    char c = h->file[n];
    printable = printable && c >= 32 && c <= 126;
    dot = dot || c == '.';
    n++;
  }
  if (printable && (n == sizeof h->file || dot)) {
    std::memcpy(out, h->file, n);
    out[n] = 0;
    *line = h->line;
  } else {
    std::snprintf(out, 19, "%s", kPlaceholderSite);
    *line = 0;
  }
}

// Visitor for the heap walk: adds the block to the row with the same name and line, or starts a
// new row. The bytes are those of the whole heap block, header included.
static void CountSite(void *memBlock, FndHeapHandle, u32) {
  const QJL_HeapBlockHeader *h = (const QJL_HeapBlockHeader *)memBlock;
  char name[19];
  u32 line = 0;
  SiteName(h, name, &line);
  u32 bytes = QVS_FndGetSizeForMBlockExpHeap(memBlock);
  for (u32 i = 0; i < sSiteCount; i++) {
    if (sSites[i].line == line && std::strcmp(sSites[i].file, name) == 0) {
      sSites[i].blocks++;
      sSites[i].bytes += bytes;
      return;
    }
  }
  // With the table full, blocks from new sites are left out while known sites go on counting.
  if (sSiteCount >= SITES_MAX) return;
  Site &s = sSites[sSiteCount++];
  std::snprintf(s.file, sizeof s.file, "%s", name);
  s.line = (u16)line;
  s.blocks = 1;
  s.bytes = bytes;
}

// The signs are the reverse of the usual order, so qsort puts the largest total first.
static int BySize(const void *a, const void *b) {
  u32 x = ((const Site *)a)->bytes, y = ((const Site *)b)->bytes;
  return x < y ? 1 : x > y ? -1 : 0;
}

static void PadSite(void *memBlock, FndHeapHandle, u32) {
  char name[19], padded[19];
  u32 line = 0;
  SiteName((const QJL_HeapBlockHeader *)memBlock, name, &line);
  std::snprintf(padded, sizeof padded, "%-18s", name);
}

void QJL_HeapDumpOnFailure(HeapID id) {
  FndHeapHandle h = HeapOf(id & HEAPID_MASK);
  if (h) {
    HeapBytes(h);
    QVS_FndGetTotalFreeSizeForExpHeap(h);
    QVS_FndGetAllocatableSizeForExpHeapEx(h, 8);
  }
  PORT_MslExit(1);
  if (h) QVS_FndVisitAllocatedForExpHeap(h, PadSite, 0);
  PORT_MslExit(0);
}

// ---------------------------------------------------------------- DTCM heap

void QJL_HeapDTCMInit(u32 size) {
  u8 *start = (u8 *)OS_GetArenaLo(OS_ARENA_DTCM);
  if (size > HEAP_DTCM_MAX || !start) {
    std::fprintf(stderr, "qzport: heap: no DTCM heap of %u bytes\n", size);
    OS_Terminate();
  }
  // The arena's start is the host block that stands for the memory.
  OS_SetArenaHi(OS_ARENA_DTCM, start + 0x3000);
  // OS_InitAlloc puts its heap table at the front of the range and returns the address after it,
  // so the arena and the heap both begin at lo and not at start.
  void *lo = OS_InitAlloc(OS_ARENA_DTCM, start, start + size, 1);
  OS_SetArenaLo(OS_ARENA_DTCM, lo);
  sDtcmHeap = OS_CreateHeap(OS_ARENA_DTCM, lo, start + size);
  if (sDtcmHeap == -1) {
    std::fprintf(stderr, "qzport: heap: no DTCM heap of %u bytes\n", size);
    OS_Terminate();
  }
}

void *QJL_HeapDTCMAllocate(u32 size) { return OS_AllocFromHeap(OS_ARENA_DTCM, sDtcmHeap, size); }

int freeBlkFromDTCM(void *block) {
  OS_FreeToHeap(OS_ARENA_DTCM, sDtcmHeap, block);
  return 1;
}

// ---------------------------------------------------------------- diagnostics

BOOL PortHeap_LogOn(void) {
  // The option is read once and the answer kept. Unset, empty or beginning with 0 means off, and
  // other text means on.
  if (sLogSwitch < 0) {
    const char *v = QzOptionText("QZPORT_HEAPLOG");
    sLogSwitch = v && *v && *v != '0';
  }
  return sLogSwitch;
}

void PortHeap_NotePeak(HeapID id) {
  u32 number = id & HEAPID_MASK;
  if (number >= PEAK_IDS || !PortHeap_LogOn()) return;
  FndHeapHandle h = HeapOf(number);
  if (!h) return;
  // Size less free bytes, so management data and block heads count as use along with the callers'
  // data.
  u32 used = HeapBytes(h) - QVS_FndGetTotalFreeSizeForExpHeap(h);
  if (used > sPeak[number]) sPeak[number] = used;
}

void PortHeap_ReportDelete(HeapID id) {
  u32 number = id & HEAPID_MASK;
  if (number >= PEAK_IDS || !PortHeap_LogOn()) return;
  QJL_HeapRecord *r = Record(number);
  if (!r) return;
  u32 size = HeapBytes(r->heap), peak = sPeak[number];
  // The percentage is worked out in 64 bits because a peak of about 43 MB times 100 already passes
  // 32 bits; a size of 0 prints 0.
  std::fprintf(stderr, "qzport: heap %u deleted: size 0x%x, peak use 0x%x (%u%%), %u blocks left\n", number, size,
               peak, size ? (u32)((u64)peak * 100 / size) : 0, r->blocks);
  sPeak[number] = 0;
}

void PortHeap_Check(HeapID id, const char *what, const char *file, u32 line, u32 size) {
  if (sBrokenReported || !PortHeap_LogOn()) return;
  const char *v = QzOptionText("QZPORT_HEAPLOG");
  // The log being on isn't enough: walking the whole heap at each allocation and free needs an
  // option that begins with 2.
  if (!v || *v != '2') return;
  if (sCheckedHeap < 0) {
    const char *c = QzOptionText("QZPORT_HEAPCHECK");
    // A decimal heap number, 21 when the option is unset. Text that doesn't start with a number
    // gives heap 0.
    sCheckedHeap = c ? (s32)std::strtol(c, nullptr, 10) : (s32)CHECKED_HEAP_DEFAULT;
  }
  u32 number = id & HEAPID_MASK;
  if ((s32)number != sCheckedHeap) return;
  FndHeapHandle h = HeapOf(number);
  // The first walk is silent and only measures; the one below prints the details.
  if (!h || PortHeap_CheckSpans(h, FALSE) == 0) return;
  sBrokenReported = 1;
  std::fprintf(stderr, "qzport: heap %u broken after %s of 0x%x for %s:%u\n", number, what, size, file, line);
  PortHeap_CheckSpans(h, TRUE);
}

static int ByStart(const void *a, const void *b) {
  uintptr_t x = ((const Span *)a)->start, y = ((const Span *)b)->start;
  return x < y ? -1 : x > y ? 1 : 0;
}

// Sorts the free and used blocks by address and adds up the bytes they fail to cover. In an intact
// heap each span starts where the one before it ended, from heapStart to heapEnd, and the result
// is 0. Spans of 0 to 0x40 and 0x50 to 0x100 in a heap of 0x100 bytes give 0x10. An overlap adds
// 1, which is enough to make the result non-zero.
u32 PortHeap_CheckSpans(FndHeapHandle heap, BOOL verbose) {
  FndExpHeap *x = (FndExpHeap *)heap;
  u32 n = 0, freeBytes = 0;
  for (int list = 0; list < 2; list++) {
    // The limit on n also ends the walk when a damaged list loops back on itself.
    for (FndMemBlock *b = list ? x->exp.usedList.head : x->exp.freeList.head; b && n < SPANS_MAX; b = b->next) {
      // Bits 8 to 14 of the attribute give the padding in front of the block's head. It belongs to
      // the span, as it would otherwise show up as a gap.
      uintptr_t pad = (b->attribute >> 8) & 0x7F;
      sSpans[n++] = {(uintptr_t)b - pad, (uintptr_t)(b + 1) + b->size, b->signature, b};
      if (!list) freeBytes += b->size;
    }
  }
  std::qsort(sSpans, n, sizeof(Span), ByStart);
  uintptr_t base = (uintptr_t)heap->heapStart, expected = base, end = (uintptr_t)heap->heapEnd;
  u32 lost = 0;
  s32 firstBad = -1;
  for (u32 i = 0; i < n; i++) {
    if (sSpans[i].start != expected) {
      lost += sSpans[i].start > expected ? (u32)(sSpans[i].start - expected) : 1;
      if (firstBad < 0) firstBad = (s32)i;
      if (verbose)
        std::fprintf(stderr, "qzport:   heap gap at +0x%lx: 0x%lx bytes before a %c%c block\n",
                     (unsigned long)(expected - base),
                     (unsigned long)(sSpans[i].start > expected ? sSpans[i].start - expected : 1),
                     (char)(sSpans[i].signature >> 8), (char)sSpans[i].signature);
    }
    // Taken from the span itself even after a gap, so one fault isn't counted again at the spans
    // that follow.
    expected = sSpans[i].end;
  }
  if (expected != end) {
    lost += expected < end ? (u32)(end - expected) : 1;
    // n, one past the last span, stands for a fault at the heap's end.
    if (firstBad < 0) firstBad = (s32)n;
    if (verbose)
      std::fprintf(stderr, "qzport:   heap gap at the end, +0x%lx: 0x%lx bytes\n", (unsigned long)(expected - base),
                   (unsigned long)(expected < end ? end - expected : 1));
  }
  if (verbose) {
    std::fprintf(stderr, "qzport:   heap spans: %d blocks, free 0x%x, lost 0x%x of 0x%lx\n", (int)n, freeBytes, lost,
                 (unsigned long)(end - base));
    // Lists up to seven spans: four before the first fault, the one at it and two after. With
    // firstBad 2, from is -2 and is raised to 0, so spans 0 to 4 are printed. Without a fault, to
    // is -1 and the loop doesn't run.
    s32 from = firstBad < 0 ? 0 : firstBad - 4, to = firstBad < 0 ? -1 : firstBad + 2;
    for (s32 i = from < 0 ? 0 : from; i <= to && i < (s32)n; i++) {
      const Span &s = sSpans[i];
      if (s.signature == FND_MBLOCK_USED_SIGNATURE) {
        const QJL_HeapBlockHeader *h = (const QJL_HeapBlockHeader *)(s.block + 1);
        char file[19];
        FileOf(h, file);
        std::fprintf(stderr, "qzport:     +0x%lx..+0x%lx UD size 0x%x %s:%u\n", (unsigned long)(s.start - base),
                     (unsigned long)(s.end - base), s.block->size, file, h->line);
      } else {
        std::fprintf(stderr, "qzport:     +0x%lx..+0x%lx %c%c size 0x%x\n", (unsigned long)(s.start - base),
                     (unsigned long)(s.end - base), (char)(s.signature >> 8), (char)s.signature,
                     s.block->size);
      }
    }
  }
  return lost;
}

void PortHeap_ReportFailure(HeapID id, u32 size, const char *file, u32 line) {
  u32 number = id & HEAPID_MASK;
  QJL_HeapRecord *r = Record(number);
  FndHeapHandle h = r ? r->heap : nullptr;
  // Free and largest free are printed together because a request can fail with enough bytes in
  // total: 0x1000 free in pieces of at most 0x400 can't hold 0x800. Without a heap the sizes print
  // as 0 and the report ends here.
  std::fprintf(stderr,
               "qzport: heap %u out of memory: 0x%x bytes for %s:%u; size 0x%x, free 0x%x, largest free 0x%x, %u "
               "blocks\n",
               number, size, file ? file : "?", line, h ? HeapBytes(h) : 0,
               h ? QVS_FndGetTotalFreeSizeForExpHeap(h) : 0, h ? QVS_FndGetAllocatableSizeForExpHeapEx(h, 8) : 0,
               r ? r->blocks : 0);
  if (!h) return;
  PortHeap_CheckSpans(h, TRUE);
  // The site table is shared between reports, so the count starts again before each walk.
  sSiteCount = 0;
  QVS_FndVisitAllocatedForExpHeap(h, CountSite, 0);
  std::qsort(sSites, sSiteCount, sizeof(Site), BySize);
  for (u32 i = 0; i < sSiteCount; i++)
    std::fprintf(stderr, "qzport:   heap %u: 0x%06x bytes in %4u blocks; from: %s:%u\n", number, sSites[i].bytes,
                 sSites[i].blocks, sSites[i].file, sSites[i].line);
}

} // namespace QZ_NS
