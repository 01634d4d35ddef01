// Engine M2's kit: the plaza 2D map's tables (the cell read outside the
// grid, the characters' pattern lengths, the pattern of each object state
// and the patterns that keep their frame) and its characters' members.
#include "m2_kit.h"

namespace m2kit {

// The 13 sequences every plaza character has (facing 0-3, spinning 4,
// walking 5-8, running 9-12), each 8 looping frames of 2 ticks, so that a
// step at speed 2.0 moves one frame.
Bytes PlazaCharAnims() {
  std::vector<romfix::G2dSequence> seqs;
  for (uint32_t i = 0; i < 13; i++) seqs.push_back(romfix::G2dSequence{2, 0, std::vector<romfix::G2dAnimFrame>(8, {0, 2})});
  return romfix::G2dFile({romfix::G2dAbnk(seqs)});
}

// Archive 30's shadow: animations, cells, one palette, characters.
void PlazaShadowMembers(std::vector<Bytes> &m) {
  if (m.size() < 12) m.resize(12);
  m[8] = PlazaCharAnims();
  m[9] = OneCell(1, 0);
  m[10] = Palettes(std::vector<uint16_t>(16, 0x0421));
  m[11] = ObjTiles(4, 3);
}

// Archive 31's union appearances: characters of kind n at 1 + n, cells and
// animations at 17 + 2n and 18 + 2n (the shared palettes at 0 are the
// trainer icons').
void PlazaUnionMembers(std::vector<Bytes> &m) {
  if (m.size() < 49) m.resize(49);
  for (uint32_t n = 0; n < 16; n++) {
    m[1 + n] = ObjTiles(4, (uint8_t)(n % 14 + 1));
    m[17 + 2 * n] = OneCell(1, 0);
    m[18 + 2 * n] = PlazaCharAnims();
  }
}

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
