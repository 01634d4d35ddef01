// Engine M2's kit: the battle trial facility's certificate: its frame and
// screen tables, its graphics (archive 198) and texts (file 661 of
// archive 3).
#include <cstring>
#include <initializer_list>
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> QrhAscii(const char *s) { return std::vector<uint16_t>(s, s + std::strlen(s)); }

}  // namespace

// Rank i: title message 50 + i, i + 1 rank icons, level i, fanfare 1100 + i.
void QrhAwardTables(std::vector<Table> &t) {
  t.push_back({"app_graphic_sQrhAwardVRAMConfig", "s32*12",
               Words({0x01, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"app_graphic_sQrhAwardLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  Bytes layers;
  for (uint32_t id : {1u, 2u, 3u}) {
    Add32(layers, id);
    Bytes h = LayerSetup((uint8_t)(31 - id), (uint8_t)id, (uint8_t)(3 - id));
    layers.insert(layers.end(), h.begin(), h.end());
    Add32(layers, 0);
    Add32(layers, 1);
  }
  t.push_back({"app_graphic_sQrhAwardBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", layers});
  t.push_back({"app_graphic_sQrhAwardClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(192)});
  Bytes ranks;
  for (uint32_t i = 0; i < 7; i++) {
    Add32(ranks, 50 + i);
    ranks.push_back((uint8_t)(i + 1));
    ranks.push_back(0);
    Add16(ranks, (uint16_t)i);
    Add32(ranks, 1100 + i);
  }
  t.push_back({"qrh_award_sQrhAwardRankInfos", "u32,u8*2,u16,u32", ranks});
  t.push_back({"qrh_award_sQrhAwardIconPositionsSingle", "u16*2", U16s({64, 120, 128, 120, 192, 120, 0, 0})});
  t.push_back({"qrh_award_sQrhAwardIconPositionsDouble", "u16*2", U16s({48, 120, 104, 120, 160, 120, 216, 120})});
  t.push_back({"qrh_award_sQrhAwardRankIconPositions", "u16*2",
               U16s({32, 160, 64, 160, 96, 160, 128, 160, 160, 160, 192, 160, 224, 160})});
  // Window 0 stays blank; 1 the heading, 2 the score, 3 the rank, on main BG3.
  t.push_back({"qrh_award_sQrhAwardWindowSetups", "u8*7",
               Bytes{3, 1, 1, 4, 2, 2, 0, 3, 2, 3, 28, 2, 2, 0, 3, 2, 6, 28, 2, 2, 0, 3, 2, 9, 28, 2, 2, 0}});
  t.push_back({"qrh_award_sQrhAwardTextY", "u8", Bytes{0, 0, 0, 0}});
  Bytes sub;
  Add32(sub, 4);
  Bytes h = LayerSetup(31, 0, 3);
  sub.insert(sub.end(), h.begin(), h.end());
  Add32(sub, 0);
  Add32(sub, 1);
  t.push_back({"qrh_award_sQrhAwardSubBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", sub});
}

// Archive 198: the certificate's palette (0), the rank icons' (1), tiles
// (2, 3), screens (4, 5), the rank icons' cells and animations (6, 7).
romfix::File QrhAwardArchive() {
  std::vector<Bytes> m(8);
  m[0] = Palettes({0, 0x0155});
  m[1] = Palettes({0, 0x7FFF});
  m[2] = Tiles({0, 1});
  m[3] = ObjTiles(4, 1);
  m[4] = m[5] = Screen(1);
  m[6] = OneCell(1, 0);
  m[7] = Sequences(1, {});
  return {ArchivePath(198), romfix::Varc(m)};
}

// File 661: the headings (38, 39), the words after them (40, 41), the
// score's format (42, word 0) and the rank titles "Rank<i>" (50-56).
Bytes QrhAwardMessageFile() {
  std::vector<std::vector<uint16_t>> texts(57, QrhAscii("-"));
  texts[38] = QrhAscii("Triple");
  texts[39] = QrhAscii("Quad");
  texts[40] = QrhAscii("trial");
  texts[41] = QrhAscii("points");
  texts[42] = {0xF000, 0x0100, 1, 0};
  for (int i = 0; i < 7; i++) texts[50 + i] = QrhAscii(("Rank" + std::to_string(i)).c_str());
  return romfix::MessageFile({texts});
}

}  // namespace m2kit
