// Engine F's kit: the options menu's tables, its message bank (220) and its
// graphics archive (73: a palette, tiles and the cursor bar's screen).
#include "fkit.h"

#include <string>

#include "romfix/fmsgfix.h"
#include "romfix/romfix.h"

namespace fkit {

// Builds the menu's parallel tables in one pass over its seven entries, so index e means the same
// entry in each of them. AddOptionsMenuFiles adds the message bank and the graphics.
void AddOptionsMenuTables(std::vector<Table> *t) {
  Bytes counts, first, labels, offsets, descriptions;
  uint32_t next = kOptionsFirstChoice;
  for (uint32_t e = 0; e < 7; e++) {
    Add32(counts, kOptionsChoiceCounts[e]);
    // Stored before next advances, so it is the sum of the earlier counts plus
    // kOptionsFirstChoice. Counts of 3 and 2 would put the third entry 5 past the start. The
    // result must fit a byte.
    first.push_back((uint8_t)next);
    next += kOptionsChoiceCounts[e];
    labels.push_back((uint8_t)(kOptionsFirstLabel + e));
    // Entry 4 has offset 0; the others have -4, stored as the byte 0xFC.
    offsets.push_back((uint8_t)(e == 4 ? 0 : (int8_t)-4));
    descriptions.push_back((uint8_t)(kOptionsFirstDescription + e));
  }
  t->push_back({"options_menu_sNumChoicesPerEntry", "u32", counts});
  t->push_back({"options_menu_sFirstChoicePerEntry", "u8", first});
  t->push_back({"options_menu_sEntryLabels", "u8", labels});
  t->push_back({"options_menu_sEntryXOffsets", "u8", offsets});
  t->push_back({"options_menu_sEntryDescriptions", "u8", descriptions});
  t->push_back({"options_menu_SetupBgs.sBgLayers", "u8", Bytes{0, 1, 2, 3, 4}});
  Bytes layers;
  for (const auto &l : {LayerTemplate(1, 2, 0), LayerTemplate(2, 3, 1), LayerTemplate(3, 4, 2), LayerTemplate(4, 5, 3),
                        LayerTemplate(1, 2, 0)})
    layers.insert(layers.end(), l.begin(), l.end());
  t->push_back({"options_menu_sBgTemplates", "s32*2,u32*2,u8*8,u32", layers});
  Bytes yesNo = {1, 23, 13, 6, 4, 13};
  Add16(yesNo, 700);
  t->push_back({"options_menu_sConfirmationWindowTemplate", "u8*6,u16", yesNo});
}

void AddOptionsMenuFiles(std::vector<romfix::File> *f, std::vector<Bytes> *banks) {
  std::vector<std::vector<uint16_t>> texts(kOptionsQuestion + 1);
  // The question is the last message, and each text carries its own number, so message 5 reads
  // OPT5.
  for (uint32_t i = 0; i < texts.size(); i++) texts[i] = romfix::FCodes(("OPT" + std::to_string(i)).c_str());
  (*banks)[kOptionsBank] = romfix::FMessageBank(texts);
  std::vector<Bytes> members(3);
  members[0] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0x2222))});
  members[1] = romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x12))});
  std::vector<uint16_t> bar(32 * 4);
  // The entries repeat 1, 2, 3 across rows, all within the four tiles of member 1. The second row
  // starts at 1 + 32 % 3 = 3.
  for (uint32_t i = 0; i < bar.size(); i++) bar[i] = (uint16_t)(1 + i % 3);
  members[2] = romfix::G2dFile({romfix::G2dScrn(256, 32, 0, bar)});
  f->push_back({ArchivePath(kOptionsArchive), romfix::Varc(members)});
}

}  // namespace fkit
