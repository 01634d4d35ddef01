// Engine M2's kit: the compatibility ranking: its texts (message file 59:
// the header "Rank <0>", four headings, then the row's rank "<0>", score
// "<2>" and met count "<3>") and its tables: a two-screen display with all
// eight layers (the text frames with room for a window of 32 x 32
// characters), the labels, the sprites and the fling's forward vector.
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {
std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }
}  // namespace

Bytes IrcRankingMessageFile() {
  auto word = [](std::vector<uint16_t> t, uint16_t slot) {
    t.insert(t.end(), {0xF000, 0x0100, 1, slot});
    return t;
  };
  std::vector<std::vector<uint16_t>> texts = {word(Chars("Rank "), 0), Chars("No."), Chars("Name"), Chars("Score"),
                                              Chars("Met"), word({}, 0), Chars("-"), word({}, 2), word({}, 3)};
  return romfix::MessageFile({texts});
}

void IrcRankingTables(std::vector<Table> &t) {
  Bytes labels;
  for (uint16_t i = 0; i < 4; i++)
    for (uint16_t v : {(uint16_t)(2 + 7 * i), (uint16_t)1, (uint16_t)6, (uint16_t)2}) Add16(labels, v);
  t.push_back({"irc_ranking_sIrcRankingLabelDefs", "u16", labels});
  t.push_back({"irc_ranking_sIrcRankingVRAMConfig", "s32",
               Words({0x01, 0, 0x04, 0, 0x02, 0, 0x08, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"irc_ranking_sIrcRankingLCDConfig", "s32", Words({1, 0, 0, 0})});
  Bytes infos;
  // Screen base, character base, priority and character room.
  const uint32_t layers[4][4] = {{31, 0, 0, 0x4000}, {30, 1, 1, 0x4000}, {29, 2, 2, 0x8000}, {28, 4, 3, 0x4000}};
  for (uint32_t engine = 0; engine < 2; engine++)
    for (uint32_t i = 0; i < 4; i++) {
      Add32(infos, engine * 4 + i);
      Bytes h = Words({0, 0, 0x800, 0});
      for (uint8_t b : {(uint8_t)1, (uint8_t)0, (uint8_t)layers[i][0], (uint8_t)layers[i][1]}) h.push_back(b);
      Add32(h, layers[i][3]);
      for (uint8_t b : {(uint8_t)0, (uint8_t)layers[i][2], (uint8_t)0, (uint8_t)0}) h.push_back(b);
      Add32(h, 0);
      infos.insert(infos.end(), h.begin(), h.end());
      Add32(infos, 0);
    }
  t.push_back({"irc_ranking_sIrcRankingBGInfos", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32", infos});
  t.push_back({"irc_ranking_sIrcRankingClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(192)});
  t.push_back({"irc_ranking_sIrcRankingUpVector", "s32", Words({0, 4096, 0})});
}

// Archive 76, the ranking's backgrounds: sixteen palettes (colour j of
// palette k is k * 16 + j), plain tiles and screens for frames 0, 3 and 7,
// three row tiles (member 2) and the row pattern (member 5): rows 0 and 2
// of tile 1, row 1 of tile 2.
romfix::File IrcRankingArchive() {
  std::vector<Bytes> m(8);
  std::vector<uint16_t> colours;
  for (uint16_t k = 0; k < 16 * 16; k++) colours.push_back(k);
  m[0] = Palettes(colours);
  m[1] = Tiles({3});
  m[2] = Tiles({1, 2, 3});
  m[3] = Tiles({4});
  std::vector<uint16_t> pattern(32 * 24, 0);
  for (uint32_t i = 0; i < 96; i++) pattern[i] = i / 32 == 1 ? 2 : 1;
  m[5] = Screen(pattern);
  for (uint32_t i : {4u, 6u, 7u}) m[i] = Screen(0);
  return {ArchivePath(76), romfix::Varc(m)};
}

}  // namespace m2kit
