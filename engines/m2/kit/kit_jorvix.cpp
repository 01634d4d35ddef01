// Engine M2's kit: game sync: its messages (file 44, "Sync<n>"), the
// download service's tag and password, the attribute texts, the screens'
// layouts, the gauge colours, the id alphabet and its pictures (archive 143).
#include <cstring>
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes Text(const char *value, size_t size) {
  Bytes b(size, 0);
  std::memcpy(b.data(), value, std::strlen(value));
  return b;
}

uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

}  // namespace

Bytes JorvixMessageFile() {
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < 50; n++) {
    const std::string s = "Sync" + std::to_string(n);
    texts.push_back(std::vector<uint16_t>(s.begin(), s.end()));
  }
  return romfix::MessageFile({texts});
}

void JorvixTables(std::vector<Table> &t) {
  const char *header = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  t.push_back({"jorvix_download_sGameTag", "u8", Text("KITG", 8)});
  t.push_back({"jorvix_download_sPassword", "u8", Text("kitpassword", 20)});
  Bytes tags;
  for (const char *tag : {"skin", "musical", "zuvskin"}) {
    Bytes b = Text(tag, 16);
    tags.insert(tags.end(), b.begin(), b.end());
  }
  t.push_back({"jorvix_sAttrTags", "u8", tags});
  t.push_back({"jorvix_sAttrFormat", "u8", Text("%d", 8)});
  // Received kinds (bit 0 skin, 1 musical, 2 index skin) to messages.
  t.push_back({"jorvix_receive_sDownloadMessages", "u32", Words({0, 23, 24, 25, 26, 27, 28, 29})});
  Bytes positions;
  for (uint32_t i = 0; i < 14; i++) {
    Add32(positions, 40 + i * 12);
    Add32(positions, 60 + (i % 4) * 20);
    Add32(positions, i % 3);
  }
  t.push_back({"jorvix_disp_sActorPositions", "s32", positions});
  Bytes gauge;
  for (uint16_t i = 0; i < 10; i++) Add16(gauge, (uint16_t)(0x0400 + i));
  t.push_back({"jorvix_disp_sGaugeColors", "u16", gauge});
  // Line 190 at 0 percent, 10 at 100.
  t.push_back({"jorvix_disp_sProgressLine", "u32", Words({FloatBits(190.0f), FloatBits(1.8f)})});
  Bytes alphabet;
  const char *letters = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  for (int i = 0; i < 32; i++) Add16(alphabet, (uint16_t)letters[i]);
  t.push_back({"jorvix_disp_sJorvixIdChars", "u16", alphabet});
  Bytes param;
  Add16(param, 2);
  t.push_back({"jorvix_disp_sJorvixIdParam", "u16", param});
  const Bytes banks = Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10});
  t.push_back({"jorvix_disp_sJorvixDispVRAMConfig", "s32", banks});
  t.push_back({"jorvix_disp_sJorvixDispLCDConfig", "s32", Words({1, 0, 0, 0})});
  Bytes layers;
  const uint8_t bases[7][3] = {{28, 0, 3}, {29, 0, 2}, {30, 0, 1}, {28, 0, 3}, {29, 1, 0}, {30, 1, 0}, {31, 0, 2}};
  for (const auto &b : bases) {
    const Bytes h = LayerSetup(b[0], b[1], b[2]);
    layers.insert(layers.end(), h.begin(), h.end());
  }
  t.push_back({"jorvix_disp_sJorvixDispBGs", header, layers});
  t.push_back({"jorvix_disp_sIconPositions", "s32", Words({128, 120, 133, 100})});
  t.push_back({"jorvix_disp_sFloatStart", "s32", Words({128, 0, 0x1000})});

  // The menu: game sync, Wi-Fi settings, back; the label's window.
  Bytes rects;
  AddRect(rects, 40, 150, 16, 240);
  AddRect(rects, 152, 176, 16, 120);
  AddRect(rects, 160, 191, 200, 255);
  rects.push_back(0xFF);
  rects.resize(16, 0);
  t.push_back({"jorvix_menu_sTouchRects", "u8", rects});
  t.push_back({"jorvix_menu_sButtonWinRects", "u8", Bytes{4, 8, 24, 4}});
  t.push_back({"jorvix_menu_sButtonText", "s32", Words({96, 16})});
  t.push_back({"jorvix_menu_sJorvixMenuVRAMConfig", "s32", banks});
  Bytes menuLayers;
  const uint8_t menuBases[5][3] = {{28, 0, 0}, {28, 0, 3}, {29, 1, 0}, {30, 0, 1}, {31, 2, 2}};
  for (const auto &b : menuBases) {
    const Bytes h = LayerSetup(b[0], b[1], b[2]);
    menuLayers.insert(menuLayers.end(), h.begin(), h.end());
  }
  t.push_back({"jorvix_menu_sJorvixMenuBGs", header, menuLayers});
}

// Archive 143: the background colours (2, a colour a row each), the scene's
// and the sub actor's palettes (3, 4), the background characters (8), the
// actors' characters (9, 10), one cell each (12-14) with 16 sequences
// (25-27), and the screens 21-24, each of one tile number of its own.
romfix::File JorvixArchive() {
  std::vector<Bytes> m(28);
  std::vector<uint16_t> colours(16 * 16);
  for (uint32_t i = 0; i < colours.size(); i++) colours[i] = (uint16_t)(0x400 + i * 3);
  m[2] = m[3] = m[4] = Palettes(colours);
  m[8] = Tiles({0, 1, 2, 3});
  m[9] = ObjTiles(16, 1);
  m[10] = ObjTiles(16, 2);
  m[12] = m[13] = m[14] = OneCell(1, 0);
  m[25] = m[26] = m[27] = Sequences(16, {});
  for (uint32_t f = 21; f <= 24; f++) m[f] = Screen((uint16_t)(f - 20));
  return {ArchivePath(143), romfix::Varc(m)};
}

}  // namespace m2kit
