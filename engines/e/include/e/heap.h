// The engine's heaps, by id.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// A block of `size` bytes from the start of the heap; null on failure.
void *Heap_Alloc(u32 heapId, u32 size);
// Frees a block into the heap named in its header.
void Heap_Free(void *block);

} // namespace QZ_NS
