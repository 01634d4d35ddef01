// Fuzz entry of the shared forest's luminance files: the input, LZ-packed as
// the game keeps it, is member 0 of archive 224, read for every season;
// each read keeps at most one 32-level table and nothing else stays.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "m1_fuzz.h"
#include "m1/field_palace_sys.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x10000) size = 0x10000;
  m1fuzz::Heaps();
  static const char *paths[PALACE_LUMINANCE_ARCHIVE + 1];
  for (const char *&p : paths) p = m1fuzz::ScratchArchive();
  if (!romfix::WriteFile(paths[0], romfix::Varc({romfix::Bytes(data, data + size)}))) return 0;
  QJL_ArcSysInit(paths, PALACE_LUMINANCE_ARCHIVE + 1);
  const bool done = m1fuzz::UntilStopped([] {
    for (u8 season = 0; season < 4; season++) {
      FieldPalaceSys sys{};
      FieldPalaceSys_LoadLuminanceTable(&sys, 0, 290, season, 0);
      if (sys.luminanceTable) QJL_HeapFree(sys.luminanceTable);
    }
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "luminance_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
