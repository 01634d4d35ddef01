// Engine M2's kit: the hub's help pages: their texts (message file 24),
// their backgrounds (archive 29), the poses and the buttons' rectangles.
#include <string>

#include "kit_halox.h"
#include "m2_kit.h"

namespace m2kit {

namespace {
std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }
}  // namespace

// Titles "Title<n>", bodies "Body<n>", then the three button labels.
Bytes HelpMessageFile() {
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < 15; n++) texts.push_back(Chars("Title" + std::to_string(n)));
  for (int n = 0; n < 15; n++) texts.push_back(Chars("Body" + std::to_string(n)));
  for (const char *label : {"Next", "Close", "Back"}) texts.push_back(Chars(label));
  return romfix::MessageFile({texts});
}

// Member 1 the background palettes, 4 one tile, 9 and 10 the two screens.
romfix::File HelpArchive() {
  std::vector<Bytes> m(11);
  std::vector<uint16_t> colours(16 * 16, 0);
  for (size_t i = 0; i < colours.size(); i++) colours[i] = (uint16_t)(0x400 + i);
  m[1] = Palettes(colours);
  m[4] = Tiles({2});
  m[9] = Screen((uint16_t)1);
  m[10] = Screen((uint16_t)1);
  for (uint32_t i : {0u, 2u, 3u, 5u, 6u, 7u, 8u}) m[i] = m[1];
  return {ArchivePath(29), romfix::Varc(m)};
}

Bytes HelpPoses() {
  Bytes b;
  for (uint16_t p : kHelpPoses) Add16(b, p);
  return b;
}

void HelpTables(std::vector<Table> &t) {
  const char *header = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  // Poses: sequence in bits 0-7, figure B in bit 8.
  t.push_back({"qy_help_sPageAnimations", "u16", HelpPoses()});
  Bytes index;
  for (uint32_t page = 0; page < 15; page++) Add32(index, kHelpPageIndex[page]);
  t.push_back({"qy_help_sPageAnimationIndex", "u32", index});
  Bytes rects;
  AddRect(rects, 168, 191, 0, 87);     // previous
  AddRect(rects, 168, 191, 88, 175);   // next
  AddRect(rects, 168, 191, 176, 255);  // close
  rects.push_back(0xFF);
  rects.resize(16, 0);
  t.push_back({"qy_help_rects", "u8", rects});
  t.push_back({"qy_help_sVRAMConfig", "s32", Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"qy_help_sLCDConfig", "s32", Words({1, 0, 0, 0})});
  t.push_back({"qy_help_sBGSetupText", header, LayerSetup(12, 0, 0)});
  t.push_back({"qy_help_sBGSetupMessage", header, LayerSetup(13, 1, 1)});
  t.push_back({"qy_help_sBGSetupFrame", header, LayerSetup(14, 2, 2)});
  t.push_back({"qy_help_sBGSetupScrolling", header, LayerSetup(15, 2, 3)});
}

}  // namespace m2kit
