// Fuzz entry of the archive reader: the input is an archive file, read by
// number, through a file handle and through a memory handle; every member
// whole, by range, raw at its offset and as an LZ member.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "m1_fuzz.h"
#include "m1/arc.h"

using namespace QZ_NS;

namespace {

// A packed member may claim more than the heap holds: the game stops, and
// leaves its blocks behind.
bool Members(QJL_ArcTool *t) {
  const u32 n = QJL_ArcToolGetDataMax(t);
  bool stopped = false;
  for (u32 i = 0; i < n + 1 && i < 64; i++) {
    const u32 length = QJL_ArcToolGetDataLength(t, i);
    QJL_HeapFree(QJL_ArcToolReadHeapNew(t, i, 0));
    u8 head[16];
    QJL_ArcToolReadRange(t, i, 0, length < 16 ? length : 16, head);
    QJL_ArcToolSeek(t, QJL_ArcToolGetDataOfs(t, i));
    QJL_ArcToolReadRaw(t, 16, head);
    stopped |= !m1fuzz::UntilStopped([&] { QJL_HeapFree(QJL_ArcToolReadHeapNewLZ(t, i, TRUE, 0)); });
  }
  return stopped;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  static const char *paths[1] = {m1fuzz::ScratchArchive()};
  std::vector<uint8_t> image(data, data + size);
  if (!romfix::WriteFile(paths[0], image)) return 0;
  QJL_ArcSysInit(paths, 1);
  bool stopped = false;
  const u32 n = QJL_ArcSysGetDataMax(0);
  for (u32 i = 0; i < n + 1 && i < 64; i++) {
    const u32 length = QJL_ArcSysGetDataLength(0, i);
    QJL_HeapFree(QJL_ArcSysReadHeapNew(0, i, 0));
    QJL_HeapFree(QJL_ArcSysReadHeapNewRange(0, i, 0, length / 2, 0));
    stopped |= !m1fuzz::UntilStopped([&] { QJL_HeapFree(QJL_ArcSysReadHeapNewLZ(0, i, TRUE, 0)); });
  }
  QJL_HeapFree(QJL_ArcSysReadHeapNew(1, 0, 0));  // past the path table
  QJL_ArcTool *file = QJL_ArcSysCreateFileHandle(0, 0);
  stopped |= Members(file);
  QJL_ArcToolFree(file);
  QJL_ArcTool *memory = QJL_ArcSysCreateMemoryHandle(image.data(), (u32)image.size(), 0);
  stopped |= Members(memory);
  QJL_ArcToolFree(memory);
  if (!stopped && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "varc_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
