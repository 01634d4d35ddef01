// Fuzz entry of the rail maps' files: the input is a rail file as it lies
// expanded and, the same bytes, a rail tile map. A network that is taken
// gets a unit walked from every line's start in every direction, its tiles
// read along the way, and a segment search over it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "m1_fuzz.h"
#include "m1/field_rail.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x8000) return 0;
  m1fuzz::Heaps();
  const bool done = m1fuzz::UntilStopped([&] {
    u8 *file = (u8 *)QJL_HeapAllocate(0, (u32)size + 4, TRUE, "rail_fuzz", __LINE__);
    if (size) std::memcpy(file, data, size);
    u8 *tiles = (u8 *)QJL_HeapAllocate(0, (u32)size + 4, TRUE, "rail_fuzz", __LINE__);
    if (size) std::memcpy(tiles, data, size);
    FieldRailTilemap *map = AllocateRailAttrBlock(0);
    FieldRailTilemap_Parse(map, tiles, (u32)size, 0);
    RailDataHandle h;
    if (RailDataHandle_Fill(&h, file, (u32)size)) {
      FieldRailSystem *s = FieldRailSystem_Create(0, 2, nullptr);
      FieldRailSystem_Load(s, &h);
      FieldRailSystem_SetLineEnabled(s, 0, FALSE);
      RailUnit *u = FieldRailSystem_AcquireUnit(s);
      const u32 lines = h.lineCount < 16 ? h.lineCount : 16;
      for (u32 line = 0; line < lines; line++)
        for (u32 dir = 1; dir <= 4; dir++) {
          RailLocation at{(u16)line, RAIL_AT_LINE, (u8)dir, 0, 0};
          RailUnit_SetRailPos(u, &at);
          for (int step = 0; step < 6; step++) {
            RailUnit_RequestMove(u, 4, dir);
            RailUnit_UpdateMove(u);
            RailLocation now;
            RailUnit_GetRailPos(u, &now);
            (void)FieldRailTilemap_GetTileAtPos(map, &now);
            VEC_Fx16 v;
            RailUnit_GetStepVector(u, &v);
          }
        }
      RailLocation point{0, RAIL_AT_POINT, 0, 0, 0}, out;
      RailUnit_SetRailPos(u, &point);
      FieldRailSystem_TryStepLocation(s, &point, 1, &out);
      const VEC_Vec from = {h.points[0].pos.x, h.points[0].pos.y + 0x4000, h.points[0].pos.z};
      const VEC_Vec to = {from.x, from.y - 0x8000, from.z};
      VEC_Vec pos;
      CalculateRailCurves(s, &from, &to, &out, &pos);
      FieldRailSystem_ReleaseUnit(s, u);
      FieldRailSystem_Free(s);
    }
    FieldRailTilemap_Free(map);
    QJL_HeapFree(file);
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "rail_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
