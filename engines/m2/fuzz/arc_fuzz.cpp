// Fuzz entry of the archive reader: the input is an archive file read
// through a memory handle, every member whole and as an LZ member.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "m2_fuzz.h"
#include "m2/arc.h"

using namespace QZ_NS;

using m2fuzz::Heaps;
using m2fuzz::Terminated;
using m2fuzz::ThrowTerminated;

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
