// Fuzz entry of the rail zones' loading: the input is an archive file that
// stands for the rail header archive and the rail archive, so a header's
// member names a compressed rail file and, past half the members, its tile
// attributes; the mapper loads them by header, is asked for tiles along
// the lines it got and loads again over them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "m2_fuzz.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_rail.h"
#include "m2/field_rail_tilemap.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x20000) return 0;
  if (!m2fuzz::InputAsEveryArchive(data, size, ARC_RAIL_HEADER + 1)) std::abort();
  const bool done = m2fuzz::UntilStopped([] {
    FieldNoGridMapper *m = FieldNoGridMapper_Create(0, nullptr, nullptr, nullptr);
    for (u32 header : {0u, 1u, 0u}) {
      FieldNoGridMapper_LoadByHeader(m, header, 0);
      for (u16 line = 0; line < 4; line++)
        for (s16 front = -1; front < 40; front += 3)
          for (s16 side = -3; side <= 3; side++) {
            const RailLocation at = {line, RAIL_LOC_LINE, (u8)RAIL_DIR_RIGHT, side, front};
            FieldNoGridMapper_GetTileAtPos(m, &at);
          }
    }
    FieldNoGridMapper_Free(m);
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "rail_loader_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
