// Fuzz entry of the archive reader: the input is an archive file read
// through a memory handle, every member whole and as an LZ member.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/machine.h"
#include "os/os_arena.h"
#include "os/os_reset.h"

#include "m2/arc.h"
#include "m2/heap.h"

using namespace QZ_NS;

namespace {

struct Terminated {};
void ThrowTerminated(void *) { throw Terminated{}; }

// The heaps afresh: the main arena's low end put back first.
void Heaps() {
  static void *lo = nullptr;
  if (!lo) {
    OS_InitArena();
    PortArena_Init();
    lo = OS_GetArenaLo(OS_ARENA_MAIN);
  }
  OS_SetArenaLo(OS_ARENA_MAIN, lo);
  static HEAP_SETUP rows[2] = {{0x100000, 0}, {0x1000, 0}};
  QJL_MemInit(rows, 2, 193, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Heaps();
  std::vector<uint8_t> image(data, data + size);
  QJL_ArcTool *t = QJL_ArcSysCreateMemoryHandle(image.data(), (u32)image.size(), 0);
  u32 n = QJL_ArcToolGetDataMax(t);
  bool stopped = false;
  for (u32 i = 0; i < n && i < 64; i++) {
    QJL_ArcToolGetDataLength(t, i);
    QJL_HeapFree(QJL_ArcToolReadHeapNew(t, i, 0));
    // A packed member may claim more than the heap holds: the game stops.
    OSi_SetTerminateCallback(ThrowTerminated, nullptr);
    try {
      QJL_HeapFree(QJL_ArcToolReadHeapNewLZ(t, i, TRUE, 0));
    } catch (const Terminated &) {
      stopped = true;  // the stop leaves the packed copy behind, as the game would
    }
    OSi_SetTerminateCallback(nullptr, nullptr);
  }
  QJL_ArcToolFree(t);
  if (!stopped && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "arc_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
