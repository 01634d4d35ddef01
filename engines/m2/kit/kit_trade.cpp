// Engine M2's kit: the trade screens' tables. VRAM with the textures on A
// and their palettes on G, main 2D on B (layers) and E (sprites), sub 2D on
// C and D; the trade screens in graphics mode with the 3D layer and the
// demo backgrounds beside them; the split-screen cell actor set-up; layers
// 1-3 on the main screen and 4-7 (5 and 7 twice as wide) on the sub screen; four
// lights and a camera looking at the origin from the front.
#include "m2_kit.h"

namespace m2kit {

namespace {
Bytes TradeLayer(uint32_t screenBytes, uint8_t screenSize, uint8_t screenBase, uint8_t charBase, uint8_t priority) {
  Bytes h = Words({0, 0, screenBytes, 0});
  for (uint8_t b : {screenSize, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, 0x8000);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}
// The split-screen set-up with room for the band's 60 icon character slots
// beside the screens' other sprites.
Bytes TradeClActSetup() {
  Bytes b;
  for (uint16_t v : {0, 0, 0, 192}) Add16(b, v);
  for (uint8_t v : {uint8_t(0), uint8_t(128), uint8_t(0), uint8_t(128)}) b.push_back(v);
  Add32(b, 32);
  for (uint16_t v : {128, 48, 48, 0, 0, 0}) Add16(b, v);
  return b;
}
}  // namespace

// Archive 103, the trade screens' graphics. Every screen's entries name its
// member (member x 100 + tile column), so a layer shows which member it
// holds and from which column; palettes hold one colour each that names
// them too.
romfix::File TradeScreenArchive() {
  std::vector<Bytes> m(30);
  auto screen = [](uint16_t member) {
    std::vector<uint16_t> e(32 * 24);
    for (uint32_t i = 0; i < e.size(); i++) e[i] = (uint16_t)(member * 100 + i % 32);
    return Screen(e);
  };
  for (uint16_t s : {4, 5, 6, 7, 8, 11, 12, 14, 15, 16, 25, 26, 27, 28, 29}) m[s] = screen(s);
  m[0] = Palettes(std::vector<uint16_t>(16, 0x0100));
  m[1] = Sequences(2, {});
  m[2] = OneCell(1, 0);
  m[3] = ObjTiles(64, 3);
  m[9] = Palettes(std::vector<uint16_t>(256, 0x0900));
  m[10] = Tiles({1, 2});
  m[13] = Tiles({1, 2, 3});
  m[17] = Palettes(std::vector<uint16_t>(16 * 8, 0x1100));
  std::vector<uint16_t> sprites(16 * 12);
  for (uint32_t i = 0; i < sprites.size(); i++) sprites[i] = (uint16_t)(0x1800 + i / 16);
  m[18] = Palettes(sprites);
  m[19] = Sequences(20, {});
  m[20] = OneCell(1, 0);
  m[21] = ObjTiles(4, 2);
  // The touch bar's own icons' pressed sequences (4, 7, 20) play once, so a
  // press ends and is decided.
  m[22] = Sequences(25, {4, 7, 20, 24});
  m[23] = OneCell(1, 0);
  m[24] = ObjTiles(4, 4);
  return {ArchivePath(103), romfix::Varc(m)};
}

// File 177, the trade's texts: "T<n>" for the labels, letters and cards
// (16, 18, 27-47, 53-78, 106, 129 and 163, an index number outside the
// regional index, long enough to tell from message 27's); the others, the
// round's messages among them, are empty.
Bytes TradeMessageFile() {
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < 180; n++) {
    const bool drawn = n == 16 || n == 18 || (n >= 27 && n <= 47) || (n >= 53 && n <= 78) || n == 106 || n == 129;
    const std::string t = n == 163 ? "Unlisted number" : drawn ? "T" + std::to_string(n) : "";
    texts.push_back(std::vector<uint16_t>(t.begin(), t.end()));
  }
  return romfix::MessageFile({texts});
}

void TradeTables(std::vector<Table> &t) {
  t.push_back({"voskeltrade_2d_sVRAMConfig", "s32", Words({0x02, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0x01, 0x40, 0x10, 0x10})});
  t.push_back({"voskeltrade_2d_sClActSetup", "s16*4,u8*4,u32,u16*6", TradeClActSetup()});
  t.push_back({"voskeltrade_2d_sLCDConfigs", "s32", Words({1, 0, 0, 1, 1, 0, 5, 1})});
  Bytes layers;
  const struct {
    uint32_t bytes;
    uint8_t size, screen, chars, priority;
  } l[7] = {{0x800, 1, 31, 0, 1}, {0x800, 1, 30, 1, 2}, {0x800, 1, 29, 2, 3}, {0x800, 1, 31, 0, 0},
            {0x1000, 3, 24, 1, 1}, {0x800, 1, 29, 2, 2}, {0x1000, 3, 26, 4, 3}};
  for (const auto &x : l) {
    const Bytes h = TradeLayer(x.bytes, x.size, x.screen, x.chars, x.priority);
    layers.insert(layers.end(), h.begin(), h.end());
  }
  t.push_back({"voskeltrade_2d_sBgTemplates", "s32*2,u32*2,u8*4,u32,u8*4,s32", layers});
  Bytes lights;
  for (int i = 0; i < 4; i++) {
    const Bytes one = G3DSysLight();
    lights.insert(lights.end(), one.begin(), one.end());
  }
  t.push_back({"voskeltrade_2d_sLights", "s16*3,u16", lights});
  t.push_back({"voskeltrade_2d_sCameraPos", "s32", Words({0, 0, 0x10000})});
  t.push_back({"voskeltrade_2d_sCameraTarget", "s32", Words({0, 0, 0})});
  t.push_back({"voskeltrade_2d_sCameraUp", "s32", Words({0, 0x1000, 0})});
  // Species names start with the letters in turn.
  Bytes initials;
  for (uint32_t i = 0; i < 652; i++) initials.push_back((uint8_t)(i % 26));
  t.push_back({"voskeltrade_2d_sSpeciesInitials", "u8", initials});
  t.push_back({"voskeltrade_2d_sDemoClActSetup", "s16*4,u8*4,u32,u16*6", TradeClActSetup()});
  // The letter windows in rows of nine, three tiles apart.
  Bytes letters;
  for (uint32_t i = 0; i < 26; i++) {
    Add32(letters, 2 + 3 * (i % 9));
    Add32(letters, 4 + 3 * (i / 9));
  }
  t.push_back({"voskeltrade_2d_sInitialWindowPos", "u32", letters});
  t.push_back({"voskeltrade_2d_sSummaryPageScreens", "u32", Words({27, 28})});
  // Offer icons three in a row per side, on the upper screen and the lower.
  Bytes upper, lower, picked, windows, marks, columns;
  for (uint32_t row = 0; row < 6; row++) {
    const uint32_t x = 40 + 24 * (row % 3) + 128 * (row / 3);
    for (Bytes *b : {&upper, &lower}) Add32(*b, x);
    Add32(upper, 60);
    Add32(lower, 140);
    Add16(picked, (uint16_t)x);
    Add16(picked, 120);
  }
  t.push_back({"voskeltrade_2d_sNegoIconPosMain", "s32", upper});
  t.push_back({"voskeltrade_2d_sNegoIconPosSub", "s32", lower});
  t.push_back({"voskeltrade_2d_sPickedIconPos", "s16", picked});
  // Offer windows in two columns of four.
  for (uint32_t i = 0; i < 8; i++) {
    Add16(windows, (uint16_t)(64 + 128 * (i / 4)));
    Add16(windows, (uint16_t)(24 + 40 * (i % 4)));
  }
  t.push_back({"voskeltrade_2d_offerWindowPos", "s16", windows});
  t.push_back({"voskeltrade_2d_sOfferWindowBlockOrder", "u8", Bytes{0, 1, 2, 3, 6, 7, 8, 9}});
  // Summary marks: animation 2m + 1 when set, 2m when clear; the cured mark
  // (7) hides when clear.
  for (uint32_t m = 0; m < 8; m++) {
    Add32(marks, 2 * m + 1);
    Add32(marks, m == 7 ? 0xFFFFFFFFu : 2 * m);
    Add32(columns, 2 * m + 1);
  }
  t.push_back({"voskeltrade_2d_sSummaryMarkAnims", "s32", marks});
  t.push_back({"voskeltrade_2d_sSummaryMarkColumns", "u32", columns});
  // The cards: side 0 from tile column 1, side 1 from 17; the lower-screen
  // pages from 0 and 16; the fresh-offer cards in colours 3 and 4; type
  // icon set 0 in records 3 and 4, set 1 in 5 and 6; the five stats.
  t.push_back({"vosktrade_save_cards_sCardColumns", "u8", Bytes{1, 17}});
  t.push_back({"vosktrade_save_cards_sPageColumns", "u8", Bytes{0, 16}});
  t.push_back({"vosktrade_save_cards_sOfferCardColours", "u8", Bytes{3, 4}});
  t.push_back({"vosktrade_save_cards_sTypeIconSets", "u8", Bytes{3, 4, 5, 6, 5, 6, 3, 4}});
  t.push_back({"vosktrade_save_cards_sStatParams", "u32", Words({162, 163, 164, 165, 166})});
  // The online cancel button: 16 x 3 tiles from tile (8, 21).
  t.push_back({"vosktrade_save_msg_sButtonRect", "u8", Bytes{168, 192, 64, 192}});
  // The negotiation: barred-creature parameters (fifteen ribbon flags), label and name columns, menu items (yes, no; trade,
  // summary, back) and the six offer rectangles, partner column on the left.
  t.push_back({"voskeltrade_nego_sBlockedFields", "u32",
               Words({120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134})});
  t.push_back({"voskeltrade_nego_sStatusLabelColumns", "u8", Bytes{2, 18}});
  t.push_back({"voskeltrade_nego_sNameColumns", "u8", Bytes{1, 17}});
  t.push_back({"voskeltrade_nego_sTwoItemMenu", "u32", Words({3, 4})});
  t.push_back({"voskeltrade_nego_sThreeItemMenu", "u32", Words({106, 107, 5})});
  Bytes rects;
  for (int side = 0; side < 2; side++)
    for (int i = 0; i < 3; i++)
      for (int v : {40 + 40 * i, 79 + 40 * i, side ? 128 : 0, side ? 255 : 127}) rects.push_back((uint8_t)v);
  t.push_back({"voskeltrade_nego_sNegoVskRects", "u8", rects});
}

} // namespace m2kit
