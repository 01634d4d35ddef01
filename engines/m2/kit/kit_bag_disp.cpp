// Engine M2's kit: the bag's screens. The lower screen's layers 0-3 and the
// upper screen's 4-6 are 16-colour text layers of 256 x 256 on screen blocks
// 31, 30, 29 and 28 (upper: 31, 30, 29); the lower layers' characters from
// 48 KB (the picture, 8 KB), 16 KB, 32 KB and 0 (the message layer), the
// upper ones' from 0, 16 KB and 32 KB. The pocket tabs stand at x 64, 24 pixels
// apart from y 17; tab p shows sequence 2p + 1 when selected and 2p when not.
// Items, medicine and berries show their counts. The bag's archive 87 holds
// one- or two-palette files, small character sets, one-cell banks and
// looping sequences; its messages (file 6) are "B<n>", with the texts the
// screens print named below.
#include <string>

#include "kit_lz.h"
#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes BagLayer(uint8_t screenBase, uint8_t charBase, uint8_t priority, uint32_t charArea) {
  Bytes h = Words({0, 0, 0x800, 0});
  for (uint8_t b : {(uint8_t)1, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, charArea);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}

std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

// A text with word slot k where "{k}" stands.
std::vector<uint16_t> WithWords(const std::string &s) {
  std::vector<uint16_t> out;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '{' && i + 2 < s.size() && s[i + 2] == '}') {
      for (uint16_t v : {(uint16_t)0xF000, (uint16_t)0x0100, (uint16_t)1, (uint16_t)(s[i + 1] - '0')}) out.push_back(v);
      i += 2;
    } else {
      out.push_back((uint16_t)s[i]);
    }
  }
  return out;
}

}  // namespace

void ItemMenuDispTables(std::vector<Table> &t) {
  Bytes headers;
  const struct {
    uint8_t screen, chars, priority;
    uint32_t area;
  } layers[7] = {{31, 3, 3, 0x2000}, {30, 1, 1, 0x4000}, {29, 2, 2, 0x4000}, {28, 0, 0, 0x4000},
                 {31, 0, 3, 0x4000}, {30, 1, 2, 0x4000}, {29, 2, 1, 0x4000}};
  for (const auto &l : layers) {
    const Bytes h = BagLayer(l.screen, l.chars, l.priority, l.area);
    headers.insert(headers.end(), h.begin(), h.end());
  }
  t.push_back({"item_menu_disp_sItemMenuBgHeaders", "s32*2,u32*2,u8*4,u32,u8*4,s32", headers});
  t.push_back({"item_menu_disp_sItemMenuVRAMConfig", "s32*12",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  // Both engines' OAM whole; 48 character sets, 16 palettes and 16 cell banks.
  Bytes setup = U16s({0, 0, 0, 192});
  for (uint8_t b : {(uint8_t)0, (uint8_t)128, (uint8_t)0, (uint8_t)128}) setup.push_back(b);
  Add32(setup, 48);
  for (uint16_t v : {48, 16, 16, 0, 0, 0}) Add16(setup, v);
  t.push_back({"item_menu_disp_sItemMenuClActSetup", "s16*4,u8*4,u32,u16*6", setup});
  Bytes pos, seqs;
  for (uint32_t p = 0; p < 6; p++) {
    Add16(pos, 64);
    Add16(pos, (uint16_t)(17 + 24 * p));
    Add16(seqs, (uint16_t)(2 * p + 1));
    Add16(seqs, (uint16_t)(2 * p));
  }
  t.push_back({"item_menu_disp_sPocketTabPos", "s16", pos});
  t.push_back({"item_menu_disp_sPocketTabSequences", "u16", seqs});
  t.push_back({"item_menu_disp_sPocketShowsCount", "u8", Bytes{1, 1, 0, 1, 0, 0}});
}

Bytes ItemMenuArchive() {
  std::vector<Bytes> m(40);
  const Bytes one = OneCell(1, 0);
  // The bag pictures (gender 1: 0-2, gender 0: 3-5) and the upper screen.
  m[0] = m[3] = m[6] = m[17] = m[33] = Tiles({0, 1, 2});
  m[1] = Palettes({0, 0x7FFF, 0x001F});
  m[4] = Palettes({0, 0x7FFF, 0x7C00});
  m[2] = m[5] = m[7] = Screen((uint16_t)1);
  m[8] = Palettes(std::vector<uint16_t>(32, 0x4210));
  m[23] = Screen((uint16_t)2);
  m[24] = Screen((uint16_t)1);
  m[34] = Palettes({0, 0x7FFF, 0x0000});
  // Pocket tabs: five palettes, 12 sequences.
  for (uint32_t first : {9u, 13u}) {
    m[first] = Sequences(12, {});
    m[first + 1] = one;
    m[first + 2] = ObjTiles(4, 1);
    m[first + 3] = Palettes(std::vector<uint16_t>(80, 0x2108));
  }
  // The rows: 40 characters each (the row cell's layout), three palettes.
  m[18] = Sequences(1, {});
  m[19] = one;
  m[20] = ObjTiles(40, 13);
  m[21] = Palettes(std::vector<uint16_t>(48, 0x6318));
  // The cursor and knob (3 sequences), the marks (8), the sort button (5).
  m[25] = Sequences(3, {});
  m[29] = Sequences(8, {});
  m[36] = Sequences(5, {2});
  for (uint32_t first : {25u, 29u, 36u}) {
    m[first + 1] = one;
    m[first + 2] = ObjTiles(4, 2);
    m[first + 3] = Palettes(std::vector<uint16_t>(32, 0x0210));
  }
  // The quantity frame: 13 x 6 characters of tile 1, compressed.
  m[35] = LzLiterals(romfix::G2dFile({romfix::G2dScrn(104, 48, 0, std::vector<uint16_t>(13 * 6, 1))}));
  return romfix::Varc(m);
}

// The texts: row 130 and name 134 the item's name, the count 131 "x<n>",
// the pocket name 139, the machines 69 "TM<n> <move>" and 71 "HM<n> <move>",
// the machine's values 95 and PP 94, no value 23 "---", the money 81 and
// 82, the price 84, the empty list 135 and 159, yes 132, no 133, all 144,
// cancel 8, the item menu's line 43 "<item>?"; the item actions' and the
// filter's messages show their words.
Bytes BagMessageFile() {
  std::vector<std::vector<uint16_t>> m(213);
  for (uint32_t i = 0; i < m.size(); i++) m[i] = Chars("B" + std::to_string(i));
  m[8] = Chars("Cancel");
  m[23] = Chars("---");
  m[43] = WithWords("{0}?");
  m[69] = WithWords("TM{0} {1}");
  m[71] = WithWords("HM{0} {1}");
  m[81] = Chars("Money");
  m[82] = m[84] = WithWords("${0}");
  m[94] = m[95] = WithWords("{0}");
  m[130] = m[134] = m[139] = WithWords("{0}");
  m[131] = WithWords("x{0}");
  m[132] = Chars("Yes");
  m[133] = Chars("No");
  m[135] = Chars("Empty");
  m[144] = Chars("All");
  m[159] = Chars("Nothing here");
  m[47] = WithWords("{0} can't be held");
  m[53] = WithWords("Toss how many {0}?");
  m[54] = WithWords("Tossed {1} {0}");
  m[55] = WithWords("Toss {1} {0}?");
  m[56] = WithWords("{0} holds up the stone");
  m[57] = WithWords("{0} can't get off here");
  m[58] = WithWords("{0} can't use {1} here");
  m[62] = WithWords("Teach {0}?");
  m[63] = WithWords("{1}");
  m[77] = WithWords("{0} can't be sold");
  m[78] = WithWords("Sell how many {0}?");
  m[79] = WithWords("Sell for ${0}?");
  m[80] = WithWords("Sold {0} for ${1}");
  m[119] = WithWords("{0} can't ride {1} here");
  m[148] = WithWords("{0}: {1}");
  m[149] = WithWords("{1} into {0}");
  m[150] = WithWords("{1} back to {0}");
  m[157] = WithWords("All: {1}");
  return romfix::MessageFile({m});
}

}  // namespace m2kit
