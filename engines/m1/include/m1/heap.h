// The heap manager: numbered heaps over the middleware's expanded heaps.
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_allocator.h"
#include "m1/main.h"

namespace QZ_NS {

BOOL QJL_MemInit(const HEAP_SETUP *rows, u16 rowCount, u16 idCount, u32 reserve);
BOOL QJL_HeapCreateChild(HeapID parent, HeapID child, u32 size);
BOOL QJL_HeapCreateRoot(void *memory, u32 size, HeapID id);
void QJL_HeapDelete(HeapID id);
void *QJL_HeapAllocate(HeapID id, u32 size, BOOL clear, const char *file, u16 line);
BOOL QJL_HeapFree(void *block);
void QJL_HeapDTCMInit(u32 size);
void *QJL_HeapDTCMAllocate(u32 size);

} // namespace QZ_NS
