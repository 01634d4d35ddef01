// The heap manager: numbered heaps over the middleware's expanded heaps,
// each block behind a 32-byte header, and the fast data-memory heap.
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_allocator.h"
#include "fnd/fnd_expheap.h"
#include "m1/main.h"

namespace QZ_NS {

enum : u16 {
  HEAPID_TAIL = 0x8000,  // on an allocation: from the high end
  HEAPID_MASK = 0x7FFF,
  HEAP_MARK_USED = 0x194E,
  HEAP_MARK_FREED = 0x194D,
  HEAP_EXTRA_RECORDS = 24,
  HEAP_DTCM_MAX = 12160,
};

struct QJL_HeapRecord {
  FndHeapHandle heap;
  FndHeapHandle parent;  // none for roots
  void *raw;             // the block inside the parent
  u16 blocks;            // live blocks
  u8 root;               // made by QJL_HeapCreateRoot
};

struct QJL_HeapBlockHeader {
  u16 heapId;
  u16 mark;
  char file[18];  // not terminated when 18 long
  u16 line;
  u8 unused[8];
};
static_assert(sizeof(QJL_HeapBlockHeader) == 32, "heap block header");

// The last dumped block of a failure dump.
struct QJL_HeapDumpRecord {
  u32 line;
  const void *address;
  u32 size;
  char name[19];
};

// The tracked heap (negative: off) and this unit's source name, from the ROM.
extern s32 heap_sTrackedHeap;
extern char heap_sFileName[32];
extern QJL_HeapDumpRecord sHeapDumpRecord;

BOOL QJL_HeapMgrInit(const HEAP_SETUP *rows, u16 rowCount, u16 idCount, u32 reserve);
BOOL QJL_MemInit(const HEAP_SETUP *rows, u16 rowCount, u16 idCount, u32 reserve);
BOOL QJL_HeapAddChild(HeapID parent, HeapID child, u32 size);
BOOL QJL_HeapAdd(FndHeapHandle parent, u16 number, void *memory, u32 size);
BOOL QJL_HeapAddRoot(void *memory, u32 size, HeapID id);
BOOL QJL_HeapCreateChild(HeapID parent, HeapID child, u32 size);
BOOL QJL_HeapCreateRoot(void *memory, u32 size, HeapID id);
BOOL QJL_HeapDeleteCore(HeapID id);
void QJL_HeapDelete(HeapID id);

void *QJL_HeapAllocateCore(HeapID id, u32 size);
void *QJL_HeapAllocate(HeapID id, u32 size, BOOL clear, const char *file, u16 line);
BOOL QJL_HeapFreeCore(void *block);
BOOL QJL_HeapFree(void *block);
BOOL QJL_HeapResizeCore(void *block, u32 size);
void QJL_HeapResize(void *block, u32 size);
BOOL QJL_HeapCreateAllocatorCore(FndAllocator *allocator, HeapID id, int alignment);
void QJL_HeapCreateAllocator(FndAllocator *allocator, HeapID id, int alignment);

FndHeapHandle QJL_HeapGetBase(HeapID id);
FndHeapHandle QJL_HeapGetParentBase(HeapID id);
void *QJL_HeapGetRawPtr(HeapID id);
u16 QJL_HeapGetAllocationCountCore(HeapID id);
u16 QJL_HeapGetAllocationCount(HeapID id);
u32 QJL_HeapGetFreeSizeCore(HeapID id);
u32 QJL_HeapGetFreeSize(HeapID id);
u32 QJL_HeapGetHighestAllocatableSize(HeapID id);
u32 QJL_HeapGetSize(HeapID id);
FndHeapHandle QJL_HeapGetValidHeapBase(HeapID id);
u16 QJL_HeapGetBlockHeapID(const void *block);
const char *QJL_HeapGetBlockDebugInfoPtr(const void *block);
BOOL QJL_HeapStatusCheck(HeapID id);
BOOL QJL_HeapStatusValidate(HeapID id);
u16 QJL_HeapGetLastResult(void);
void QJL_HeapDumpOnFailure(HeapID id);
BOOL QJL_HeapDebugCopyFileName(char *destination, const char *name);

BOOL QJL_HeapDTCMInitCore(u32 size);
void QJL_HeapDTCMInit(u32 size);
void *QJL_HeapDTCMAllocate(u32 size);
int freeBlkFromDTCM(void *block);
int _freeBlkFromDTCM(void *block);

} // namespace QZ_NS
