// Engine M2's kit: the union room's visitor figures, marks and spots, and
// the group entry menu. The ten beacon spots stand on row 8 (x 4-24 by 5)
// and row 18; members stand on the four diagonal squares around the sender.
// The exit spot is square (16, 28); the battles' standing spots are
// (10, 10) and (12, 10), with (10, 12) and (12, 12) for four; the colosseum
// exits (world units) lie on row 248. Archive 88 holds the focus model (20)
// with its three-frame loop (21) and the two marks (22 friend, 23 met).
#include "g3d_resfix.h"
#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes Spots(std::initializer_list<int16_t> xz) {
  Bytes b;
  for (int16_t v : xz) Add16(b, (uint16_t)v);
  return b;
}

Bytes EffectModel(const char *name, uint16_t colour) {
  using namespace g3dfix;
  TexData data;
  data.images = Bytes(32, 0x11);
  for (uint16_t i = 0; i < 4; i++) Add16(data.palettes, (uint16_t)(colour + i));
  data.paletteNames = {{std::string(name) + "_pl", 0, 0}};
  return Bmd0({Model(name, {"root"})}, {{name, 3u << 26, 0}}, data);
}

}  // namespace

void UnionFigureTables(std::vector<Table> &t) {
  Bytes entries;
  for (int i = 0; i < 10; i++) {
    Add16(entries, (uint16_t)(4 + (i % 5) * 5));
    Add16(entries, (uint16_t)(i < 5 ? 8 : 18));
  }
  t.push_back({"sUnionEntryPositions", "s16*2", entries});
  t.push_back({"sUnionMemberOffsets", "s16*2", Spots({0, 0, -1, -1, 1, -1, -1, 1, 1, 1})});
  t.push_back({"UnionEff_IsPlayerOnSpot.spots", "s16*2", Spots({16, 28})});
  t.push_back({"UnionEff_GetEntrySpot.spotsTwo", "s16*2", Spots({10, 10, 12, 10})});
  t.push_back({"UnionEff_GetEntrySpot.spotsFour", "s16*2", Spots({10, 10, 12, 10, 10, 12, 12, 12})});
  t.push_back({"UnionEff_IsOnSeatSpot.spotsA", "s16*2", Spots({72, 248, 88, 248, 104, 248, 120, 248, 136, 248})});
  t.push_back({"UnionEff_IsOnSeatSpot.spotsB", "s16*2", Spots({40, 248, 56, 248, 72, 248, 88, 248, 104, 248})});
}

romfix::File UnionEffectArchive() {
  std::vector<Bytes> m(24);
  m[20] = EffectModel("focus", 0x7C00);
  m[21] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"focus", 'M', 0, 3}});
  m[22] = EffectModel("friend", 0x03E0);
  m[23] = EffectModel("met", 0x001F);
  return {ArchivePath(88), romfix::Varc(m)};
}

}  // namespace m2kit
