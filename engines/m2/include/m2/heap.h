// Numbered heaps in a tree of expanded heaps, a small heap in the data
// tightly-coupled memory, and the port's heap diagnostics.
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_allocator.h"
#include "fnd/fnd_expheap.h"

namespace QZ_NS {

typedef u16 HeapID;

enum : u16 {
  HEAPID_TAIL = 0x8000,  // on an allocation: from the high end
  HEAPID_MASK = 0x7FFF,
  HEAP_MARK_USED = 0x194E,
  HEAP_MARK_FREED = 0x194D,
  HEAP_SETUP_EXTRA_RECORDS = 24,
  HEAP_DTCM_MAX = 12160,
};

// One row of a setup table: the root heap gets twice the size.
struct HEAP_SETUP {
  u32 size;
  u32 unused;
};

struct QJL_HeapRecord {
  FndHeapHandle heap;
  FndHeapHandle parent;  // none for roots
  void *raw;             // the block inside the parent
  u16 blocks;            // live blocks
  u8 root;               // made by QJL_HeapCreateRoot
};

struct QJL_HeapMgr {
  QJL_HeapRecord *records;
  u8 *ids;  // heap number -> record index, 255 unused
  u16 idCount;
  u16 firstOpen;
  u16 recordCount;
  u16 lastResult;
};

// In front of every block handed out.
struct QJL_HeapBlockHeader {
  u16 heapId;
  u16 mark;
  char file[18];  // not terminated when 18 long
  u16 line;
  u8 unused[8];
};
static_assert(sizeof(QJL_HeapBlockHeader) == 32, "heap block header");

BOOL QJL_HeapMgrInit(const HEAP_SETUP *rows, u16 rowCount, u16 idCount, u32 reserve);
void QJL_MemInit(const HEAP_SETUP *rows, u16 rowCount, u16 idCount, u32 reserve);
BOOL QJL_HeapAddChild(HeapID parent, HeapID child, u32 size);
BOOL QJL_HeapAdd(FndHeapHandle parent, u16 number, void *block, u32 size);
void QJL_HeapCreateChild(HeapID parent, HeapID child, u32 size);
void QJL_HeapCreateRoot(void *memory, u32 size, HeapID id);
void QJL_HeapDelete(HeapID id);

void *QJL_HeapAllocate(HeapID id, u32 size, BOOL clear, const char *file, u32 line);
BOOL QJL_HeapFree(void *block);
void QJL_HeapResize(void *block, u32 newSize);
void QJL_HeapCreateAllocator(FndAllocator *allocator, HeapID id, int alignment);

u32 QJL_HeapGetFreeSize(HeapID id);
u32 QJL_HeapGetHighestAllocatableSize(HeapID id);
u32 QJL_HeapGetSize(HeapID id);
u16 QJL_HeapGetAllocationCount(HeapID id);
FndHeapHandle QJL_HeapGetValidHeapBase(HeapID id);
FndHeapHandle QJL_HeapGetBase(HeapID id);
FndHeapHandle QJL_HeapGetParentBase(HeapID id);
void *QJL_HeapGetRawPtr(HeapID id);
u16 QJL_HeapGetBlockHeapID(const void *block);
const char *QJL_HeapGetBlockDebugInfoPtr(const void *block);
BOOL QJL_HeapStatusCheck(HeapID id);
BOOL QJL_HeapStatusValidate(HeapID id);
u16 QJL_HeapGetLastResult(void);
void QJL_HeapDumpOnFailure(HeapID id);

void QJL_HeapDTCMInit(u32 size);
void *QJL_HeapDTCMAllocate(u32 size);
int freeBlkFromDTCM(void *block);

BOOL PortHeap_LogOn(void);
void PortHeap_NotePeak(HeapID id);
void PortHeap_ReportDelete(HeapID id);
void PortHeap_ReportFailure(HeapID id, u32 size, const char *file, u32 line);
void PortHeap_Check(HeapID id, const char *what, const char *file, u32 line, u32 size);
u32 PortHeap_CheckSpans(FndHeapHandle heap, BOOL verbose);

} // namespace QZ_NS

// Allocations carry the unit's file name and the line.
#define QJL_HeapAlloc(id, size, clear) QJL_HeapAllocate((id), (size), (clear), __FILE_NAME__, __LINE__)
