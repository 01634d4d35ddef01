// Engine M2's kit: the plaza 2D map's tables (the cell read outside the
// grid, the characters' pattern lengths, the pattern of each object state
// and the patterns that keep their frame).
#include "m2_kit.h"

namespace m2kit {

void Wf2dMapTables(std::vector<Table> &t) {
  // Outside the grid is a wall.
  t.push_back({"wf2dmap_sys_sWF2DMAP_MAPDefaultCell", "u32", Words({0xFFFFFFFF})});
  // Steps of each pattern kind: the turn holds its first frame for one step
  // and restarts once; the others run on.
  t.push_back({"wf_2dchar_sWF_2DC_AnmFrames", "u8", Bytes{255, 255, 255, 2, 255, 255, 255, 255, 255, 255}});
  // The pattern of each object state: facing, turn, walk, run, facing
  // (busy), wall walk, slow walk, fast walk, then walks in place.
  t.push_back({"wf2dmap_draw_sWF2DMAP_OBJStAnm", "u8", Bytes{0, 3, 2, 4, 0, 5, 6, 8, 7, 8, 2, 6}});
  // The walk keeps its frame across a stop, so the next step takes the other foot.
  t.push_back({"wf2dmap_draw_sWF2DMAP_OBJDrawAnmKeepFrame", "u8", Bytes{0, 0, 1, 0, 0, 0, 0, 0, 0, 0}});
}

}  // namespace m2kit
