/*
 * Pops and pushes equal-sized units on a last-in, first-out chain kept inside the free units
 * themselves.
 */
#include "fnd/fnd_unitheap.h"

#include <cstring>

static FndUnitHeap *Unit(FndHeapHandle heap) { return (FndUnitHeap *)heap; }

void *QVS_FndAllocFromUnitHeap(FndHeapHandle heap) {
  FndUnitHeap *h = Unit(heap);
  void *unit = h->unit.freeUnits;
  if (!unit) return nullptr;
  // The next link must be read before the clear below, which wipes it along with the unit.
  std::memcpy(&h->unit.freeUnits, unit, sizeof(void *));
  if (heap->attribute & FND_HEAP_OPT_CLEAR) std::memset(unit, 0, h->unit.unitSize);
  return unit;
}

void QVS_FndFreeToUnitHeap(FndHeapHandle heap, void *memBlock) {
  FndUnitHeap *h = Unit(heap);
  std::memcpy(memBlock, &h->unit.freeUnits, sizeof(void *));
  h->unit.freeUnits = memBlock;
}

u32 QVS_FndGetMemBlockSizeForUnitHeap(FndHeapHandle heap) { return Unit(heap)->unit.unitSize; }
