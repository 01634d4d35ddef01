// Engine M2's kit: the medal information viewer and the sentence select.
// The viewer's touch rectangles, layers and VRAM, its page graphics
// (archive 237) and texts (message file 82); the select's plate pulse, menu
// texts, return icon, layers and sprites and its graphics (archive 42, with
// the sentence input's); its texts are the sentence input's bank 159.
#include "m2_kit.h"

namespace m2kit {

namespace {

// A 16-colour text layer: its number, header and mode (and, for the
// select, whether it starts shown).
Bytes LayerRow(uint32_t layer, uint8_t screenBase, uint8_t charBase, uint32_t charBytes, uint8_t priority,
               bool withVisible) {
  Bytes h = Words({layer, 0, 0, 0x800, 0});
  for (uint8_t b : {(uint8_t)1, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, charBytes);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);  // mosaic
  Add32(h, 0);  // mode
  if (withVisible) Add32(h, 1);
  return h;
}

Bytes KitBanks() { return Words({0x02, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0, 0, 0x10, 0x10}); }

std::vector<uint16_t> Ascii(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }
std::vector<uint16_t> WithWords(const std::string &s, std::initializer_list<uint16_t> slots) {
  std::vector<uint16_t> t = Ascii(s);
  for (uint16_t n : slots) {
    for (uint16_t c : {(uint16_t)0xF000, (uint16_t)0x0100, (uint16_t)1, n}) t.push_back(c);
    t.push_back(' ');
  }
  return t;
}

std::vector<uint16_t> Ramp() {
  std::vector<uint16_t> colours(16 * 16, 0);
  for (uint32_t i = 0; i < colours.size(); i++) colours[i] = (uint16_t)(i * 0x21);
  return colours;
}

}  // namespace

void MedalInfoTables(std::vector<Table> &t) {
  // Back (x 224-247), exit or next (192-215), previous (160-183), y 160-183.
  Bytes rects;
  for (uint8_t x : {(uint8_t)224, (uint8_t)192, (uint8_t)160})
    for (uint8_t v : {(uint8_t)160, (uint8_t)183, x, (uint8_t)(x + 23)}) rects.push_back(v);
  t.push_back({"medal_info_sMedalInfoTouchRects", "u8", rects});
  t.push_back({"medal_info_sMedalInfoVRAMConfig", "s32", KitBanks()});
  t.push_back({"medal_info_sMedalInfoLCDConfig", "s32", Words({1, 0, 0, 0})});
  Bytes bgs;
  const struct {
    uint32_t layer;
    uint8_t screen, chars;
    uint32_t bytes;
    uint8_t priority;
  } layers[5] = {{0, 31, 0, 0x4000, 3}, {1, 30, 1, 0x4000, 2}, {2, 29, 2, 0x4000, 1}, {3, 28, 3, 0x2000, 0},
                 {4, 31, 0, 0x4000, 3}};
  for (const auto &l : layers) {
    const Bytes r = LayerRow(l.layer, l.screen, l.chars, l.bytes, l.priority, false);
    bgs.insert(bgs.end(), r.begin(), r.end());
  }
  t.push_back({"medal_info_sMedalInfoBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32", bgs});

  t.push_back({"qms_select_sQMSSelectPlateFades", "u16", U16s({7, 1, 0x001F, 0x7C00, 7, 2, 0x03E0, 0x0000, 7, 3, 0, 0x7FFF})});
  t.push_back({"qms_select_sQMSSelectMenuMessages", "u8", Bytes{18, 19, 20}});
  // The return icon at the bar's right end.
  Bytes icon = Words({1});
  for (uint16_t v : {232, 168, 0, 0, 0, 0, 0, 0, 0, 0}) Add16(icon, v);
  Add32(icon, 0);
  Add32(icon, 0);
  t.push_back({"qms_select_sQMSSelectTouchBarItems", "s32,s16*2,u16*8,s32*2", icon});
  t.push_back({"qms_select_sQMSSelectVRAMConfig", "s32", KitBanks()});
  t.push_back({"qms_select_sQMSSelectLCDConfig", "s32", Words({1, 0, 0, 0})});
  Bytes sel;
  const struct {
    uint32_t layer;
    uint8_t screen, chars;
    uint32_t bytes;
    uint8_t priority;
  } rows[6] = {{0, 31, 0, 0x4000, 0}, {1, 30, 1, 0x4000, 1}, {2, 29, 2, 0x4000, 2}, {3, 28, 3, 0x2000, 3},
               {4, 31, 0, 0x4000, 1}, {5, 30, 1, 0x4000, 0}};
  for (const auto &l : rows) {
    const Bytes r = LayerRow(l.layer, l.screen, l.chars, l.bytes, l.priority, true);
    sel.insert(sel.end(), r.begin(), r.end());
  }
  t.push_back({"qms_select_sQMSSelectBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", sel});
  Bytes clact;
  for (uint16_t v : {(uint16_t)0, (uint16_t)0, (uint16_t)0, (uint16_t)256}) Add16(clact, v);
  for (uint8_t v : {(uint8_t)0, (uint8_t)128, (uint8_t)0, (uint8_t)128}) clact.push_back(v);
  Add32(clact, 32);
  for (uint16_t v : {(uint16_t)32, (uint16_t)32, (uint16_t)32, (uint16_t)0, (uint16_t)0, (uint16_t)0}) Add16(clact, v);
  t.push_back({"qms_select_sQMSSelectClActSetup", "s16*4,u8*4,u32,u16*6", clact});
}

// Archive 237: the rank palettes (file 0, one per rank and the browse
// colour 7), characters and the pages' screens.
std::vector<romfix::File> MedalInfoArchives() {
  std::vector<Bytes> page(7);
  page[0] = Palettes(Ramp());
  page[1] = Tiles({0, 1, 2});
  for (uint32_t s = 2; s <= 6; s++) page[s] = Screen(0);
  return {{ArchivePath(237), romfix::Varc(page)}};
}

// The select's members of archive 42: palettes, characters, screens, knob
// sprites and a 32 x 6 plate template, beside the sentence input's: where
// both read a member (palettes 4 and 7, characters 18, screen 24) the
// input's stays.
void QmsSelectMembers(std::vector<Bytes> &sel) {
  if (sel.size() < 42) sel.resize(42);
  auto put = [&sel](uint32_t at, const Bytes &b) {
    if (sel[at].empty()) sel[at] = b;
  };
  for (uint32_t p : {0u, 4u, 7u}) put(p, Palettes(Ramp()));
  for (uint32_t c : {10u, 11u, 18u}) put(c, Tiles({0, 1, 2}));
  for (uint32_t c : {21u, 22u, 24u}) put(c, Screen(0));
  std::vector<uint16_t> plate(32 * 6);
  for (uint32_t i = 0; i < plate.size(); i++) plate[i] = (uint16_t)(1 + i % 2);
  put(23, romfix::G2dFile({romfix::G2dScrn(256, 48, 0, plate)}));
  put(13, ObjTiles(4, 1));
  put(35, OneCell(1, 0));
  put(41, Sequences(17, {}));
}

// The viewer's texts (82): the name, the labels, the medal's name, the date
// and the count with their word slots, and the no-medal text. The select's
// texts are the sentence input's bank 159.
void MedalInfoMessageFiles(std::vector<Bytes> &members) {
  std::vector<std::vector<uint16_t>> info(8);
  for (uint32_t i = 0; i < info.size(); i++) info[i] = Ascii("I" + std::to_string(i));
  info[0] = WithWords("Name ", {0});
  info[3] = WithWords("Medal ", {0});
  info[5] = WithWords("Date ", {0, 1, 2});
  info[6] = WithWords("Count ", {0});
  members[82] = romfix::MessageFile({info});
}

// The sentence save block (39): sentence 0 (type 1, sentence 1 with one
// word) and 1 (type 0, sentence 0, no words); the rest wait for a word.
Bytes SavedSentences() {
  Bytes b(168, 0);
  const uint16_t stored[2][4] = {{1, 1, 5, 0xFFFF}, {0, 0, 0xFFFF, 0xFFFF}};
  for (uint32_t s = 0; s < 20; s++) {
    const uint16_t empty[4] = {0, 1, 0xFFFF, 0xFFFF};
    const uint16_t *v = s < 2 ? stored[s] : empty;
    for (uint32_t i = 0; i < 4; i++) b[8 + 8 * s + 2 * i] = (uint8_t)v[i], b[8 + 8 * s + 2 * i + 1] = (uint8_t)(v[i] >> 8);
  }
  return b;
}

}  // namespace m2kit
