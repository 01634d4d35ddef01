// Engine M2's kit: the hub's help pages: their texts (message file 24),
// their backgrounds (archive 29), the poses and the buttons' rectangles.
#include <string>

#include "kit_halox.h"
#include "m2_kit.h"

namespace m2kit {

namespace {
// Each byte becomes one 16-bit unit and no terminator is added, so this suits only plain ASCII
// text such as the labels here.
std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }
}  // namespace

// Titles "Title<n>", bodies "Body<n>", then the three button labels.
Bytes HelpMessageFile() {
  std::vector<std::vector<uint16_t>> texts;
  // The order of these loops fixes the message ids: titles take 0-14, bodies 15-29 and the labels
  // 30-32. Page 4 therefore has title 4 and body 19, and adding a page shifts every later id.
  for (int n = 0; n < 15; n++) texts.push_back(Chars("Title" + std::to_string(n)));
  for (int n = 0; n < 15; n++) texts.push_back(Chars("Body" + std::to_string(n)));
  for (const char *label : {"Next", "Close", "Back"}) texts.push_back(Chars(label));
  return romfix::MessageFile({texts});
}

// The hub's applications' graphics (archive 29): members 0 and 1 the upper
// and lower background palettes, 3 the sprite palettes, 4 one tile, 5 the
// sprite characters, 7 one cell, 9, 10 and 15 screens and 16 the sprites'
// animations, which play once except the device screen's looping 15, 16,
// 18, 19, 20 and 25.
romfix::File HelpArchive() {
  // Members start out empty; the assignments below and the filler loop near the end together cover
  // all 17.
  std::vector<Bytes> m(17);
  std::vector<uint16_t> colours(16 * 16, 0);
  // Every entry gets a distinct value, 0x0400 to 0x04FF, so a colour tells where it came from:
  // 0x0423 is row 2, entry 3.
  for (size_t i = 0; i < colours.size(); i++) colours[i] = (uint16_t)(0x400 + i);
  m[0] = m[1] = m[3] = Palettes(colours);
  m[4] = Tiles({2});
  m[5] = ObjTiles(4, 1);
  m[7] = OneCell(1, 0);
  m[9] = m[10] = m[15] = Screen((uint16_t)1);
  std::vector<romfix::G2dSequence> seqs;
  for (uint32_t i = 0; i < 30; i++) {
    const bool loops = i == 15 || i == 16 || i == 18 || i == 19 || i == 20 || i == 25;
    seqs.push_back(loops ? romfix::G2dSequence{2, 0, {{0, 4}}} : romfix::G2dSequence{1, 0, {{0, 2}, {0, 2}}});
  }
  m[16] = romfix::G2dFile({romfix::G2dAbnk(seqs)});
  // The members that the list above leaves out are filled with a copy of member 1, so this has to
  // come after m[1] is set.
  for (uint32_t i : {2u, 6u, 8u, 11u, 12u, 13u, 14u}) m[i] = m[1];
  return {ArchivePath(29), romfix::Varc(m)};
}

// The device screen's texts (file 26): "V<n>", message 3 "Calls <word 0>"
// and 16 "Peers <word 0>".
Bytes CommVrdMessageFile() {
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < 20; n++) texts.push_back(Chars("V" + std::to_string(n)));
  // These two replace the "V3" and "V16" already stored, which keeps all other ids in place. The
  // four units appended to each form the <word 0> placeholder.
  for (int n : {3, 16}) {
    texts[n] = Chars(n == 3 ? "Calls " : "Peers ");
    texts[n].insert(texts[n].end(), {0xF000, 0x0100, 1, 0});
  }
  return romfix::MessageFile({texts});
}

void CommVrdTables(std::vector<Table> &t) {
  const char *header = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  Bytes rects;
  for (const HaloxKitRect &r : kCommVrdButtons) AddRect(rects, r.top, r.bottom, r.left, r.right);
  // The 0xFF mark ends the list: five rectangles of 4 bytes and the mark make 21 bytes, padded
  // with zeros to 24.
  rects.push_back(0xFF);
  rects.resize(24, 0);
  t.push_back({"comm_vrd_field_sCommVrdFieldTouchRects", "u8", rects});
  t.push_back({"comm_vrd_field_sButtonWindows", "u32", Words({2, 2, 12, 2, 18, 2, 12, 2})});
  // Centres are relative to the window: 12 tiles of 8 pixels are 96 wide, so the middle is 48, and
  // two tiles of height give 8 below.
  t.push_back({"comm_vrd_field_sButtonCenterX", "s32", Words({48, 48})});
  t.push_back({"comm_vrd_field_sButtonCenterY_raw", "s32", Words({8, 8})});
  t.push_back({"comm_vrd_field_sButtonMessages", "s32", Words({18, 19})});
  t.push_back({"comm_vrd_field_sMessageWindow", "u32", Words({2, 2, 12, 2})});
  t.push_back({"comm_vrd_field_sCallWindow", "u32", Words({2, 2, 28, 2})});
  t.push_back({"comm_vrd_field_sNoticeWindow", "u32", Words({2, 20, 28, 2})});
  t.push_back({"comm_vrd_field_sTitleCenterX", "s32", Words({48})});
  t.push_back({"comm_vrd_field_sTitleCenterY", "s32", Words({8})});
  Bytes status;
  // Ten windows in two columns, even i at x 2 and odd i at x 16, with a new row every second
  // window. Window 5 is {16, 10, 12, 2}; rows step by the height of 2, so none overlap.
  for (uint32_t i = 0; i < 10; i++)
    for (uint32_t v : {i % 2 ? 16u : 2u, 6 + 2 * (i / 2), 12u, 2u}) Add32(status, v);
  t.push_back({"comm_vrd_field_sStatusWindows", "u32", status});
  t.push_back({"comm_vrd_field_sSpritePlacement", "u8", Bytes{40, 128, 216, 150, 150, 150, 12, 11, 13}});
  t.push_back({"comm_vrd_field_sCommVrdFieldVRAMConfig", "s32",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"comm_vrd_field_sCommVrdFieldLCDConfig", "s32", Words({1, 0, 0, 0})});
  Bytes layers;
  // The records are joined into a single table, so their order here is their index in it.
  for (const Bytes &b : {LayerSetup(31, 0, 0), LayerSetup(12, 0, 3), LayerSetup(13, 1, 1), LayerSetup(14, 0, 2),
                         LayerSetup(15, 2, 0)})
    layers.insert(layers.end(), b.begin(), b.end());
  t.push_back({"comm_vrd_field_sCommVrdFieldBGSetups", header, layers});
  t.push_back({"comm_vrd_field_sCommVrdFieldClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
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
  // Pages share poses through this index: page 10 has index 2, pose 0x100, which is sequence 0
  // with figure B. The 15 pages must match the titles and bodies of HelpMessageFile.
  for (uint32_t page = 0; page < 15; page++) Add32(index, kHelpPageIndex[page]);
  t.push_back({"qy_help_sPageAnimationIndex", "u32", index});
  Bytes rects;
  // A button's number is its position here, which differs from the label order Next, Close, Back
  // in the message file. Neighbours meet without sharing a column, as in 87 and 88.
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
