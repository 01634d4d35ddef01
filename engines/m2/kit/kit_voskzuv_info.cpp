// Engine M2's kit: the creature entry display. Its archives are 157 (the
// index's graphics), 97 (the form chain in member 0) and 23 (the font's
// palette); bank 478 holds the header (144) and the labels (145-160), banks
// 700-703 the game language's category "C<n>", height "H<n>", weight
// "W<n>" and entry "E<n>" by entry number (message 0 "?"), and banks
// 704-708 the other languages' "c<n>", "h<n>", "w<n>", "e<n>" and names
// "N<n>" (all six languages share them); the detail gives its own 464,
// 451 and 471 in place of 700-702. Footprints are archive 165 (species
// 1-10, 487, 492-494, their tiles of colour species % 15 + 1) and 229.
#include <stdexcept>
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

constexpr uint32_t kBankLabels = 478, kBankGame = 700, kBankOther = 704, kEntries = 700;
constexpr uint32_t kTypeNameFile = 80;  // archive 157's type-name pictures, 80 + language

std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

Bytes Bank(const std::string &prefix) {
  std::vector<std::vector<uint16_t>> m{Chars("?")};
  for (uint32_t n = 1; n < kEntries; n++) m.push_back(Chars(prefix + std::to_string(n)));
  return romfix::MessageFile({m});
}

// 16-colour characters: tile i filled with colour `first` + i % 15.
Bytes CharsOf(uint16_t width, uint16_t height, uint8_t first) {
  Bytes pixels;
  for (uint32_t i = 0; i < (uint32_t)width * height; i++) {
    const uint8_t c = (uint8_t)((first + i % 15) % 16);
    pixels.insert(pixels.end(), 32, (uint8_t)(c * 0x11));
  }
  return romfix::G2dFile({romfix::G2dChar(width, height, 3, pixels)});
}

}  // namespace

void VoskzuvInfoTables(std::vector<Table> &t) {
  t.push_back({"voskzuv_info_sArcIds", "u16", U16s({157, 97, 23})});
  Bytes banks = U16s({kBankLabels, kBankGame, kBankGame + 1, kBankGame + 2, kBankGame + 3});
  for (uint32_t kind = 0; kind < 5; kind++)
    for (uint32_t l = 0; l < 6; l++) Add16(banks, (uint16_t)(kBankOther + kind));
  t.push_back({"voskzuv_info_sMsgBanks", "u16", banks});
  Bytes labels;
  for (uint32_t i = 0; i < 16; i++) Add32(labels, 145 + i);
  t.push_back({"voskzuv_info_sLabelMessages", "u32", labels});
  t.push_back({"voskzuv_info_sHeightX", "u16", U16s({96, 97, 98, 99, 100, 101})});
  t.push_back({"voskzuv_info_sWeightX", "u16", U16s({96, 97, 98, 99, 100, 101})});
  t.push_back({"voskzuv_info_sEntryX", "u16", U16s({2, 3, 4, 5, 6, 7})});
  // Header, name block, height and weight, entry text: {x, y, width, height}.
  t.push_back({"voskzuv_info_sWindowRects", "u8", Bytes{0, 0, 32, 3, 13, 4, 18, 5, 13, 9, 14, 5, 1, 15, 30, 7}});
  // Type t's name: row pair t / 8, column t % 8.
  Bytes tiles;
  for (uint8_t type = 0; type < 18; type++) tiles.push_back((uint8_t)(type / 8)), tiles.push_back((uint8_t)(type % 8));
  t.push_back({"voskzuv_info_icons_sTypeIconTiles", "u8", tiles});
  t.push_back({"voskzuv_info_icons_sTypeIconFiles", "u16", U16Run(6, kTypeNameFile)});
}

void VoskzuvInfoMessageFiles(std::vector<Bytes> &m) {
  if (m.size() < kBankOther + 5) m.resize(kBankOther + 5);
  std::vector<std::vector<uint16_t>> labels;
  for (uint32_t n = 0; n < 144; n++) labels.push_back(Chars("L" + std::to_string(n)));
  // The list screen's count (5) and row number (8), word 0.
  labels[5] = {0xF000, 0x0100, 1, 0};
  labels[8] = {'#', 0xF000, 0x0100, 1, 0};
  labels.push_back(Chars("Entry"));
  labels.push_back({'N', 'o', '.', 0xF000, 0x0100, 1, 0});  // 145: the number line, word 0
  labels.push_back(Chars("---"));
  labels.push_back(Chars("HT"));
  labels.push_back(Chars("WT"));
  for (uint32_t l = 0; l < 6; l++) labels.push_back(Chars("ht" + std::to_string(l)));
  for (uint32_t l = 0; l < 6; l++) labels.push_back(Chars("wt" + std::to_string(l)));
  m[kBankLabels] = romfix::MessageFile({labels});
  const char *game[4] = {"C", "H", "W", "E"}, *other[5] = {"c", "h", "w", "e", "N"};
  for (uint32_t k = 0; k < 4; k++) m[kBankGame + k] = Bank(game[k]);
  for (uint32_t k = 0; k < 5; k++) m[kBankOther + k] = Bank(other[k]);
  // The detail's own category (464, by species), height (451) and weight
  // (471, by entry) texts: "K<n>", "T<n>", "G<n>".
  m[464] = Bank("K");
  m[451] = Bank("T");
  m[471] = Bank("G");
}

// Archive 157's members of the display: the background palettes (9: three
// palettes, palette 1 colours 1-5 0x0001-0x0005 and palette 2's 0x7C00 +),
// the characters (26: 32 x 4 tiles, also the label picture), its screens
// (41, 32), the idle picture (2, 12, 37) and the type-name pictures (80-85:
// 32 x 6 tiles of colour 8 + language).
void VoskzuvInfoMembers(std::vector<Bytes> &m) {
  if (m.size() < kTypeNameFile + 6) m.resize(kTypeNameFile + 6);
  std::vector<uint16_t> colours(48, 0x2108);
  for (uint16_t i = 1; i <= 5; i++) colours[16 + i] = i, colours[32 + i] = (uint16_t)(0x7C00 + i);
  m[9] = Palettes(colours);
  m[26] = CharsOf(32, 4, 1);
  m[41] = m[32] = Screen((uint16_t)1);
  m[2] = Palettes(std::vector<uint16_t>(32, 0x0421));
  m[12] = CharsOf(32, 8, 2);
  m[37] = Screen((uint16_t)2);
  for (uint32_t l = 0; l < 6; l++) {
    Bytes pixels(32 * 6 * 32, (uint8_t)((8 + l) * 0x11));
    m[kTypeNameFile + l] = romfix::G2dFile({romfix::G2dChar(32, 6, 3, pixels)});
  }
}

// Each screen writes its own members; two writing one member differently
// would leave one screen with the other's file, so that is refused.
Bytes VoskzuvGraphicsArchive() {
  struct Writer {
    const char *screen;
    void (*members)(std::vector<Bytes> &);
  };
  const Writer writers[] = {{"entry display", VoskzuvInfoMembers}, {"list", VoskzuvListMembers},
                            {"detail", VoskzuvDetailMembers},      {"registration", VoskzuvRegMembers},
                            {"search", VoskzuvSearchDispMembers},  {"cover", VoskzuvOpenMembers},
                            {"map page", VoskzuvMapMembers},     {"cry page", VoskzuvVoiceMembers},
                            {"form page", VoskzuvFormMembers},   {"habitat screen", VoskzuvHabitatMembers},
                            {"area list", VoskzuvAreaListMembers}};
  std::vector<Bytes> m;
  std::vector<const char *> by;
  for (const Writer &w : writers) {
    std::vector<Bytes> own;
    w.members(own);
    if (m.size() < own.size()) m.resize(own.size()), by.resize(own.size());
    for (size_t i = 0; i < own.size(); i++) {
      if (own[i].empty()) continue;
      if (!m[i].empty() && m[i] != own[i])
        throw std::logic_error("archive 157 member " + std::to_string(i) + " is written by the " + by[i] +
                               " and the " + w.screen);
      m[i] = own[i];
      by[i] = w.screen;
    }
  }
  return romfix::Varc(m);
}

// The form chain (archive 97 member 0): species 3's forms are entries 652
// and 653, 487's and 492's form 1 entries 650 and 651.
Bytes VoskzuvFormChainMember() {
  std::vector<uint16_t> chain(660, 0);
  chain[3] = 652, chain[652] = 653, chain[487] = 650, chain[492] = 651;
  Bytes b;
  for (uint16_t v : chain) Add16(b, v);
  return LzLiterals(b);
}

// Species 487 and 492 have two forms.
void VoskzuvInfoPersonal(std::vector<Bytes> &personal) {
  for (uint32_t s : {487u, 492u}) personal[s][32] = 2;
}

// Species 4's front picture (80) and palette (98).
void VoskzuvInfoPictures(std::vector<Bytes> &m) {
  if (m.size() < 100) m.resize(100);
  m[80] = LzLiterals(romfix::G2dFile({romfix::G2dChar(8, 8, 3, Bytes(64 * 32, 0x44))}));
  std::vector<uint16_t> colours(16);
  for (uint16_t i = 0; i < 16; i++) colours[i] = (uint16_t)(0x0800 + i);
  m[98] = Palettes(colours);
}

std::vector<romfix::File> VoskzuvInfoArchives() {
  std::vector<Bytes> prints(655);
  prints[0] = Palettes(std::vector<uint16_t>(16, 0x56B5));
  prints[1] = prints[3] = Sequences(1, {});
  prints[2] = prints[4] = OneCell(1, 0);
  for (uint32_t s : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 487u, 492u, 493u, 494u})
    prints[s + 5] = LzLiterals(ObjTiles(4, (uint8_t)(s % 15 + 1)));
  std::vector<Bytes> forms;
  for (uint8_t f = 0; f < 8; f++) forms.push_back(LzLiterals(ObjTiles(4, (uint8_t)(f + 1))));
  return {{ArchivePath(157), VoskzuvGraphicsArchive()},
          {ArchivePath(165), romfix::Varc(prints)},
          {ArchivePath(229), romfix::Varc(forms)}};
}

}  // namespace m2kit
