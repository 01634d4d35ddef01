// Engine M2's kit: the union room's visitor figures, marks and spots, and
// the group entry menu. The ten beacon spots stand on row 8 (x 4-24 by 5)
// and row 18; members stand on the four diagonal squares around the sender.
// The exit spot is square (16, 28); the battles' standing spots are
// (10, 10) and (12, 10), with (10, 12) and (12, 12) for four; the colosseum
// exits (world units) lie on row 248. Archive 88 holds the focus model (20)
// with its three-frame loop (21) and the two marks (22 friend, 23 met).
// The group entry menu's file (33) says "E<n>" at every number, its word
// slots shown after the text: 7 a member row (name, id), 2 and 3 the open
// places, 26 and 27 the leader list's free and taken rows, 10, 31-33 and 36
// the name of the player they are about. Kind k's messages are 40 + 10k to
// 45 + 10k; nobody's address is six bytes of 0xFF.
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
  Bytes messages;
  for (uint16_t k = 0; k < 3; k++)
    for (uint16_t c = 0; c < 6; c++) Add16(messages, (uint16_t)(40 + 10 * k + c));
  t.push_back({"sCommEntryMessages", "u16*6", messages});
  // Sixteen rows, six shown, at tile (4, 6), 24 tiles wide.
  Bytes list = U16s({16, 6});
  for (uint8_t b : {(uint8_t)12, (uint8_t)12, (uint8_t)0}) list.push_back(b);
  Add16(list, 0x2F10);
  list.push_back(0);
  for (uint16_t v : {(uint16_t)0, (uint16_t)8, (uint16_t)16, (uint16_t)4, (uint16_t)6, (uint16_t)24, (uint16_t)12}) Add16(list, v);
  Add32(list, 0);
  t.push_back({"sLeaderListRequest", "u16*2,u8*6,u16*7,ptr", list});
  t.push_back({"sNoMac", "u8", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0})});
}

Bytes CommEntryMessageFile() {
  auto word = [](uint16_t slot) { return std::vector<uint16_t>{0xF000, 0x0100, 1, slot}; };
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < 70; n++) {
    const std::string head = "E" + std::to_string(n) + " ";
    std::vector<uint16_t> t(head.begin(), head.end());
    std::vector<uint16_t> slots;
    if (n == 7) slots = {0, 1};
    else if (n == 2 || n == 3 || n == 26 || n == 10 || n == 31 || n == 32 || n == 33 || n == 36) slots = {0};
    else if (n == 27) slots = {0, 1, 2};
    for (uint16_t s : slots) {
      const std::vector<uint16_t> w = word(s);
      t.insert(t.end(), w.begin(), w.end());
      t.push_back(' ');
    }
    texts.push_back(t);
  }
  return romfix::MessageFile({texts});
}

romfix::File UnionEffectArchive() {
  std::vector<Bytes> m(24);
  // The union room panel: icon cells (12), sequences (13: the five icons
  // and the knob), icon tiles (14), the back layer's tiles (15), colours
  // (16: five palettes), the back screen (17), the line background (18:
  // tile 1 over each row's seven tile rows) and the icons' palettes (19).
  m[12] = OneCell(1, 0);
  m[13] = Sequences(6, {});
  m[14] = ObjTiles(4, 1);
  m[15] = Tiles({0, 1, 2});
  std::vector<uint16_t> panel(16 * 5, 0);
  for (uint32_t p = 0; p < 5; p++) panel[16 * p + 1] = (uint16_t)(0x1000 * (p + 1));
  m[16] = Palettes(panel);
  m[17] = Screen(2);
  std::vector<uint16_t> line(32 * 24, 0);
  for (uint32_t i = 0; i < 32 * 7; i++) line[i] = 1;
  m[18] = Screen(line);
  std::vector<uint16_t> icons(16 * 3, 0);
  icons[1] = 0x7FFF, icons[17] = 0x03FF, icons[33] = 0x7C00;
  m[19] = Palettes(icons);
  m[20] = EffectModel("focus", 0x7C00);
  m[21] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"focus", 'M', 0, 3}});
  m[22] = EffectModel("friend", 0x03E0);
  m[23] = EffectModel("met", 0x001F);
  return {ArchivePath(88), romfix::Varc(m)};
}

}  // namespace m2kit
