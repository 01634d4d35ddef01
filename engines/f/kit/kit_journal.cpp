// Engine F's kit: the journal's tables and its page pictures (archive 80):
// two text layers over two page layers, a title and a body window a set,
// a fold table that squeezes the page to the left frame by frame, and a
// picture, screen and ten-row palette a gender.
#include "fkit.h"

#include "romfix/romfix.h"

namespace fkit {

void AddJournalTables(std::vector<Table> *t) {
  Bytes modes;
  for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(modes, v);
  t->push_back({"journal_controller_sJournalGraphicsModes", "u32*4", modes});
  // Set 0 (layers 0 over 2) in front of set 1 (1 over 3); the page layers
  // share their tiles.
  Bytes layers;
  for (const auto &l : {LayerTemplate(0, 1, 0), LayerTemplate(1, 3, 2), LayerTemplate(2, 5, 1), LayerTemplate(3, 5, 3)})
    layers.insert(layers.end(), l.begin(), l.end());
  t->push_back({"journal_controller_sJournalLayers", "s32*2,u32*2,u8*8,u32", layers});
  // Frame k keeps 32 - 4k columns, squeezed; frame 8 none. Its column 0
  // names column 40, which reads as none.
  Bytes fold;
  for (uint32_t k = 0; k < 9; k++) {
    const uint32_t kept = 32 - 4 * k;
    for (uint32_t c = 0; c < 32; c++) fold.push_back(c < kept ? (uint8_t)(c * 32 / kept) : 255);
  }
  fold[8 * 32] = 40;
  t->push_back({"journal_controller_sJournalFoldTable", "u8", fold});
  // Both sets' windows at the same tiles: the title from tile 1, the body
  // after it.
  Bytes windows;
  const uint16_t bodyTile = (uint16_t)(1 + kJournalTitleWindow[2] * kJournalTitleWindow[3]);
  for (uint8_t layer : {0, 1}) {
    const uint8_t *title = kJournalTitleWindow, *body = kJournalBodyWindow;
    windows.insert(windows.end(), {layer, title[0], title[1], title[2], title[3], 15});
    Add16(windows, 1);
    windows.insert(windows.end(), {layer, body[0], body[1], body[2], body[3], 15});
    Add16(windows, bodyTile);
  }
  t->push_back({"journal_printer_sJournalWindowTemplates", "u8*6,u16", windows});
}

void AddJournalFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> members(6);
  for (uint32_t g = 0; g < 2; g++) {
    std::vector<uint16_t> screen(32 * 32);
    for (uint32_t i = 0; i < screen.size(); i++) screen[i] = (uint16_t)(1 + i % 4 + 4 * g);
    members[g] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, screen)});
    members[2 + g] = romfix::G2dFile({romfix::G2dChar(1, 9, 3, Bytes(9 * 32, (uint8_t)(0x33 + g)))});
    std::vector<uint16_t> colours(16 * 10);
    for (uint32_t i = 0; i < colours.size(); i++) colours[i] = (uint16_t)(0x400 * g + i);
    members[4 + g] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  }
  f->push_back({ArchivePath(80), romfix::Varc(members)});
}

}  // namespace fkit
