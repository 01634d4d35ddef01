// Engine M2's kit: the box search. Its letters: A holds species 1-8 (a list
// that scrolls), B species 9-15 (one screen), C species 16 and 17; the other
// letters hold none. Abilities: A holds 1-3, B none, C 4-13. The lower
// screen's layers 0-3, the upper screen's 4-6; the buttons stand in a column
// on the left, clear, on and off on the right. Its texts are file 13's
// 112-204 (the storage box's file); archive 117's members 79-94 hold its
// screens and sprites, archive 97's member 5 the alphabetical species order.
#include <string>

#include "kit_lz.h"
#include "m2_kit.h"

namespace m2kit {

namespace {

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

constexpr uint32_t kLetters = 26;
constexpr uint32_t kSpeciesInOrder = 17;

}  // namespace

void BoxSearchTables(std::vector<Table> &t) {
  // The list kinds' titles: the six button labels.
  t.push_back({"box_search_sListTitleStrings", "u8", Bytes{0, 1, 2, 3, 4, 5, 0, 0, 0, 0, 2, 0}});
  t.push_back({"box_search_sSpeciesGroupCounts", "u8", Bytes(kLetters, 1)});
  Bytes anims;
  for (int p = 0; p < 9; p++)
    for (uint8_t v : {(uint8_t)0, (uint8_t)1, (uint8_t)0}) anims.push_back(v);
  t.push_back({"box_search_sMainMenuButtonAnims", "u8", anims});
  Bytes starts, ends, abilities, firsts;
  for (uint32_t l = 0; l < kLetters; l++) {
    const uint32_t s = l == 0 ? 0 : l == 1 ? 8 : l == 2 ? 15 : kSpeciesInOrder;
    const uint32_t e = l == 0 ? 8 : l == 1 ? 15 : kSpeciesInOrder;
    Add16(starts, (uint16_t)s);
    Add16(ends, (uint16_t)e);
    const uint8_t af = l == 0 ? 1 : l == 2 ? 4 : 0, ae = l == 0 ? 4 : l == 2 ? 14 : 0;
    abilities.push_back(af);
    abilities.push_back(ae);
    Add32(firsts, l);
  }
  t.push_back({"box_search_sSpeciesGroupStarts", "u16", starts});
  t.push_back({"box_search_sSpeciesGroupEnds", "u16", ends});
  t.push_back({"box_search_sAbilityGroups", "u8", abilities});
  t.push_back({"box_search_sLetterFirstGroups", "u32", firsts});
  // The cursor: buttons 0-5 down the left (24 pixels apart from y 8), clear,
  // on and off down the right; an end entry.
  Bytes cursor;
  for (uint8_t p = 0; p < 9; p++) {
    const bool left = p < 6;
    const uint8_t row = left ? p : (uint8_t)(p - 6);
    const uint8_t y = (uint8_t)(8 + 24 * row), x = left ? 8 : 136;
    for (uint8_t v : {x, y, (uint8_t)0, (uint8_t)0}) cursor.push_back(v);
    const uint8_t up = left ? (uint8_t)(p ? p - 1 : 0) : (uint8_t)(p == 6 ? 6 : p - 1);
    const uint8_t down = left ? (uint8_t)(p < 5 ? p + 1 : 5) : (uint8_t)(p < 8 ? p + 1 : 8);
    const uint8_t side = left ? (uint8_t)(6 + (row < 3 ? row : 2)) : (uint8_t)row;
    for (uint8_t v : {up, down, side, side}) cursor.push_back(v);
    for (uint8_t v : {y, (uint8_t)(y + 20), x, (uint8_t)(x + 112)}) cursor.push_back(v);
  }
  for (uint8_t v : {0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0}) cursor.push_back(v);
  t.push_back({"box_search_sMainMenuCursorData", "u8", cursor});
  Bytes order;
  for (uint32_t a = 1; a <= 164; a++) order.push_back((uint8_t)a);
  t.push_back({"box_search_sAbilityOrder", "u8", order});
  // Actors: x, y, sequence, layer priority, shown, resource set.
  Bytes actors;
  auto actor = [&actors](uint8_t x, uint8_t y, uint8_t seq, uint8_t set) {
    for (uint8_t v : {x, y, seq, (uint8_t)1, (uint8_t)0, set, (uint8_t)0}) actors.push_back(v);
  };
  for (uint8_t i = 0; i < 6; i++) actor(64, (uint8_t)(18 + 24 * i), 0, 0);
  for (uint8_t i = 0; i < 3; i++) actor(192, (uint8_t)(18 + 24 * i), 0, 0);
  actor(168, 120, 6, 0);
  actor(184, 120, 7, 0);
  for (int i = 11; i < 21; i++) actor(127, 12, 2, 0);
  actor(248, 12, 3, 0);
  for (uint8_t i = 0; i < 12; i++) actor((uint8_t)(136 + 16 * (i % 6)), i < 6 ? 128 : (uint8_t)(12 + 24 * (i - 6)), (uint8_t)(2 * (i % 6)), 1);
  actor(232, 8, 4, 0);
  actor(232, 176, 5, 0);
  t.push_back({"box_search_sSearchActorData", "u8", actors});
  // Windows: layer, x, y, width, height (characters), palette, colour.
  Bytes win;
  auto window = [&win](uint32_t layer, uint8_t x, uint8_t y, uint8_t w, uint8_t h) {
    Add32(win, layer);
    for (uint8_t v : {x, y, w, h}) win.push_back(v);
    Add16(win, 14);
    Add16(win, (uint16_t)(1 << 10 | 2 << 5));
  };
  window(5, 1, 0, 16, 2);                                                      // 0 title
  for (uint8_t i = 0; i < 6; i++) window(1, 1, (uint8_t)(1 + 3 * i), 12, 3);   // 1-6 button labels
  for (uint8_t i = 0; i < 5; i++) window(1, 14, (uint8_t)(1 + 3 * i), 10, 3);  // 7-11 criterion values
  window(1, 14, 16, 10, 3);                                                    // 12 marks
  window(1, 24, 13, 8, 2);                                                     // 13 filter
  window(5, 1, 3, 30, 12);                                                     // 14 info
  window(5, 1, 16, 30, 2);                                                     // 15 list title
  window(5, 1, 19, 30, 2);                                                     // 16 choice
  t.push_back({"box_search_sWindowData", "u32,u8*4,u16*2", win});
  t.push_back({"box_search_sStringMsgs", "u16", U16Run(8, 150)});
  Bytes icon;
  Add32(icon, 1);
  for (uint16_t v : {224, 168, 0, 0, 0, 0, 0, 0, 0, 0}) Add16(icon, v);
  Add32(icon, 0);
  Add32(icon, 0);
  t.push_back({"box_search_sReturnIconSetup", "s32,s16*2,u16*8,s32*2", icon});
  Bytes res = Words({0, 0, 117, 90, 91, 92, 93});
  for (uint8_t v : {0, 0, 2, 0}) res.push_back(v);
  t.push_back({"box_search_sSearchObjResSetup", "u32*7,u8*4", res});
  t.push_back({"box_search_sBg3Screens", "u16", U16s({79, 80, 81})});
  t.push_back({"box_search_sSexCriterionMsgs", "u16", U16s({199})});
  t.push_back({"box_search_sSwitchAnims", "u32", Words({6, 7, 7, 6})});
  t.push_back({"box_search_sMainMenuSeqs", "u32", Words({3, 12, 15, 24, 27, 30})});
  t.push_back({"box_search_sBoxSearchVRAMConfig", "s32*12",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"box_search_sBoxSearchLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  Bytes bgs;
  const struct {
    uint32_t frame;
    uint8_t screen, chars, priority;
  } layers[7] = {{0, 31, 0, 0}, {1, 30, 1, 1}, {2, 29, 2, 2}, {3, 28, 3, 3}, {4, 31, 0, 0}, {5, 30, 1, 1}, {6, 29, 2, 2}};
  for (const auto &l : layers) {
    Add32(bgs, l.frame);
    const Bytes h = LayerSetup(l.screen, l.chars, l.priority);
    bgs.insert(bgs.end(), h.begin(), h.end());
    Add32(bgs, 0);
    Add32(bgs, 1);
  }
  t.push_back({"box_search_sBoxSearchBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", bgs});
  Bytes clact = U16s({0, 0, 0, 192});
  for (uint8_t b : {(uint8_t)0, (uint8_t)128, (uint8_t)0, (uint8_t)128}) clact.push_back(b);
  Add32(clact, 32);
  for (uint16_t v : {32, 16, 16, 0, 0, 0}) Add16(clact, v);
  t.push_back({"box_search_sBoxSearchClActSetup", "s16*4,u8*4,u32,u16*6", clact});

  // The frame list: rows of 3 characters on layer 2 from column 4, 24 wide,
  // text of 14 x 2 from column 1; seven rows a page, two row screens.
  Bytes setup;
  for (uint8_t v : {2, 255, 4, 0, 24, 3, 1, 0, 14, 2, 14, 8, 8, 6, 4, 3, 2, 3, 0, 0}) setup.push_back(v);
  Add16(setup, 0);  // items: the list's own
  Add16(setup, 2);  // row screens
  setup.push_back(0);
  setup.push_back(7);
  setup.resize(44, 0);  // the three pointers are 4 bytes each in the ROM
  t.push_back({"box_search_list_sListSetupBase", "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr", setup});
  // A short list has no touch rows of the frame list's own (the search
  // reads its row rectangles); a long one adds the scroll bar at the right.
  Bytes shortTouch;
  for (uint8_t v : {255, 0, 0, 0}) shortTouch.push_back(v);
  Add32(shortTouch, 0);
  shortTouch.resize(64, 0);
  t.push_back({"box_search_list_sShortListTouch", "u8*4,s32", shortTouch});
  Bytes longTouch;
  for (uint8_t v : {8, 176, 240, 255}) longTouch.push_back(v);
  Add32(longTouch, 1);
  for (uint8_t v : {255, 0, 0, 0}) longTouch.push_back(v);
  Add32(longTouch, 0);
  longTouch.resize(88, 0);
  t.push_back({"box_search_list_sLongListTouch", "u8*4,s32", longTouch});
  Bytes rows;
  for (uint8_t r = 0; r < 7; r++)
    for (uint8_t v : {(uint8_t)(24 * r), (uint8_t)(24 * r + 23), (uint8_t)32, (uint8_t)224}) rows.push_back(v);
  for (uint8_t v : {255, 0, 0, 0}) rows.push_back(v);
  t.push_back({"box_search_list_sListRowRects", "u8", rows});
  t.push_back({"box_search_list_sLetterMsgs", "u16", U16Run(27, 159)});
  t.push_back({"box_search_list_sScrollBarStartPos", "s16", U16s({248, 12})});
}

// File 13's texts from 112: titles, help, information with word slots, the
// nature descriptions, labels, letters, the values.
void BoxSearchTexts(std::vector<std::vector<uint16_t>> *box) {
  box->resize(205);
  auto &m = *box;
  m[112] = Chars("Box Search");
  m[113] = Chars("Search");
  m[115] = Chars("Pick what to look for");
  m[116] = Chars("Pick a letter");
  m[117] = WithWords("{0}: {1}/{2}");
  m[118] = WithWords("{0}: {1}");
  for (int n = 0; n < 25; n++) m[119 + n] = Chars("Nature text " + std::to_string(n));
  m[144] = Chars("Pick a letter of abilities");
  m[145] = WithWords("Ability {0}");
  m[146] = Chars("Pick a sex");
  m[147] = Chars("Pick a held item rule");
  m[148] = Chars("Pick markings");
  const char *labels[8] = {"Name", "Nature", "Ability", "Sex", "Item", "Marks", "----", "Filter"};
  for (int i = 0; i < 8; i++) m[150 + i] = Chars(labels[i]);
  for (int l = 0; l < 26; l++) m[160 + l] = Chars(std::string(1, (char)('A' + l)));
  m[199] = Chars("----");
  m[200] = Chars("Male");
  m[201] = Chars("Female");
  m[202] = Chars("Unknown");
  m[203] = Chars("Has item");
  m[204] = Chars("No item");
}

// The nature names (file 27), ability names (374) and descriptions (375).
void BoxSearchMessageFiles(std::vector<Bytes> *members) {
  if (members->size() < 376) members->resize(376);
  std::vector<std::vector<uint16_t>> natures, names, texts;
  for (int n = 0; n < 25; n++) natures.push_back(Chars("Nat" + std::to_string(n)));
  for (int a = 0; a < 165; a++) {
    names.push_back(Chars("Ab" + std::to_string(a)));
    texts.push_back(Chars("About ab" + std::to_string(a)));
  }
  if ((*members)[27].empty()) (*members)[27] = romfix::MessageFile({natures});
  if ((*members)[374].empty()) (*members)[374] = romfix::MessageFile({names});
  if ((*members)[375].empty()) (*members)[375] = romfix::MessageFile({texts});
}

// Archive 117's members 79-94: the three layer-3 screens, the layer
// graphics, the two row frames, and sprite set 0 (palette 90, one tile 91,
// cells 92, 20 sequences 93; the presses 8, 11, 12, 13, 14, 17 play once).
void BoxSearchMembers(std::vector<Bytes> *m) {
  if (m->size() < 95) m->resize(95);
  auto &a = *m;
  for (uint32_t f : {79u, 80u, 81u, 82u, 89u}) a[f] = Screen((uint16_t)1);
  a[83] = Tiles({0, 1});
  a[85] = Tiles({0, 2});
  a[84] = Palettes(std::vector<uint16_t>(64, 0x4A52));
  a[86] = Palettes(std::vector<uint16_t>(16, 0x2108));
  std::vector<uint16_t> frame(32 * 24, 0);
  for (uint32_t i = 0; i < 24 * 3; i++) frame[(i / 24) * 24 + i % 24] = 1;
  a[87] = Screen(frame);
  a[88] = Screen(frame);
  a[90] = Palettes(std::vector<uint16_t>(32, 0x7FFF));
  a[91] = ObjTiles(4, 1);
  a[92] = OneCell(1, 0);
  a[93] = Sequences(20, {8, 11, 12, 13, 14, 17});
  a[94] = Palettes(std::vector<uint16_t>(16, 0x03E0));
}

// Archive 97: the alphabetical species order in member 5 (species 1-17),
// the creature index's search members beside it and the form chain in
// member 0.
std::vector<romfix::File> BoxSearchArchives() {
  std::vector<Bytes> m(6);
  m[5] = LzLiterals(U16Run(kSpeciesInOrder, 1));
  VoskzuvSearchMembers(m);
  m[0] = VoskzuvFormChainMember();
  return {{ArchivePath(97), romfix::Varc(m)}};
}

}  // namespace m2kit
