// Engine M2's kit: the options application. Row 0 (text speed) has three
// choices, rows 1-4 two; row i's choices are touched at y 24 + 24 i, 12
// pixels tall, and its markers stand 4 lower. The option texts (message
// file 32): the title 0, the buttons 8 and 9, the choices "C<item>" 10-20,
// the rows' titles 21-25, their explanations "E<row>" 26-30, the
// save-before-link notice 32, the question 33, yes 34 and no 35.
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes OptionsLayer(uint8_t screenBase, uint8_t charBase, uint8_t priority, int32_t scrollY) {
  Bytes h = Words({0, (uint32_t)scrollY, 0x800, 0});
  for (uint8_t b : {(uint8_t)1, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, 0x4000);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}

std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

}  // namespace

void OptionsTables(std::vector<Table> &t) {
  Bytes items;
  const uint32_t rows[11] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4};
  const uint32_t values[11] = {0, 1, 2, 0, 1, 0, 1, 0, 1, 0, 1};
  const int32_t xs[11] = {96, 136, 176, 112, 168, 112, 168, 112, 168, 112, 168};
  for (int i = 0; i < 11; i++) {
    Add32(items, rows[i]);
    Add32(items, values[i]);
    Add32(items, (uint32_t)xs[i]);
    Add32(items, 24 * rows[i] + 4);
    for (uint32_t v : {(uint32_t)xs[i], 24 * rows[i], i < 3 ? 32u : 48u, 12u}) Add16(items, (uint16_t)v);
  }
  t.push_back({"config_panel_sConfigPanelItems", "u32*2,s32*2,s16*4", items});
  Bytes options;
  const uint8_t choices[5][4] = {{0, 1, 2, 0}, {3, 4, 0, 0}, {5, 6, 0, 0}, {7, 8, 0, 0}, {9, 10, 0, 0}};
  for (uint32_t r = 0; r < 5; r++) {
    Add16(options, (uint16_t)(26 + r));
    Add16(options, r == 0 ? 3 : 2);
    options.insert(options.end(), choices[r], choices[r] + 4);
  }
  t.push_back({"config_panel_sConfigPanelOptions", "u16*2,u8*4", options});
  Bytes labels;
  for (uint32_t i = 0; i < 16; i++) {
    const bool choice = i < 11;
    Add32(labels, choice ? 10 + i : 21 + (i - 11));
    labels.push_back((uint8_t)(choice ? xs[i] / 8 : 1));
    labels.push_back((uint8_t)(3 * (choice ? rows[i] : i - 11) + 1));
    labels.push_back(0);  // the width is measured
    labels.push_back(2);
  }
  t.push_back({"config_panel_sConfigPanelLabels", "u32,u8*4", labels});
  t.push_back({"config_panel_sConfigPanelRowPalettes", "u8", Bytes{1, 2, 1, 2, 1}});
  // The buttons of 9 tiles at tile row 21: confirm from column 14, quit from 23.
  t.push_back({"config_panel_sConfigPanelConfirmRect", "u32*4", Words({112, 168, 183, 191})});
  t.push_back({"config_panel_sConfigPanelQuitRect", "u32*4", Words({184, 168, 255, 191})});
  t.push_back({"config_panel_sConfigPanelVRAMConfig", "s32*12",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"config_panel_sConfigPanelLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  // Frames 0-3 of the main engine (the rows' frame 2 starts 8 pixels down,
  // so that the list's one move puts it at 0), 4 and 5 of the sub engine.
  Bytes bgs;
  const struct {
    uint32_t frame;
    uint8_t screen, chars, priority;
    int32_t scrollY;
  } layers[6] = {{0, 31, 0, 0, 0}, {1, 30, 1, 1, 0}, {2, 29, 2, 2, -8}, {3, 28, 3, 0, 0}, {4, 31, 0, 0, 0},
                 {5, 30, 1, 1, 0}};
  for (const auto &l : layers) {
    Add32(bgs, l.frame);
    const Bytes h = OptionsLayer(l.screen, l.chars, l.priority, l.scrollY);
    bgs.insert(bgs.end(), h.begin(), h.end());
    Add32(bgs, 0);
  }
  t.push_back({"config_panel_sConfigPanelBgSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32", bgs});
}

Bytes OptionsMessageFile() {
  std::vector<std::vector<uint16_t>> m(36);
  for (uint32_t i = 0; i < m.size(); i++) m[i] = Chars("O" + std::to_string(i));
  m[0] = Chars("Options");
  m[8] = Chars("Confirm");
  m[9] = Chars("Quit");
  for (uint32_t i = 0; i < 11; i++) m[10 + i] = Chars("C" + std::to_string(i));
  for (uint32_t r = 0; r < 5; r++) m[26 + r] = Chars("E" + std::to_string(r));
  m[32] = Chars("Save first");
  m[33] = Chars("Keep changes?");
  m[34] = Chars("Yes");
  m[35] = Chars("No");
  return romfix::MessageFile({m});
}

// The options' graphics (archive 27): palettes 1, 6 and 8; characters 0,
// 5, 7, 12, 13 and 16; screens 2, 9 and 14; the markers' cells 4 with
// animations 3, the extra cells 11 with animations 10; 15 is not read.
romfix::File OptionsArchive() {
  std::vector<Bytes> m(17);
  for (uint32_t i : {0u, 5u, 7u, 12u, 13u, 16u}) m[i] = Tiles({0, 1, 2, 3});
  for (uint32_t i : {1u, 6u, 8u}) m[i] = Palettes({0, 0x7FFF, 0x294A, 0x001F});
  for (uint32_t i : {2u, 9u, 14u}) m[i] = Screen(1);
  m[3] = m[10] = Sequences(2, {});
  m[4] = m[11] = OneCell(1, 0);
  return {ArchivePath(27), romfix::Varc(m)};
}

}  // namespace m2kit
