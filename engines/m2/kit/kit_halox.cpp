// Engine M2's kit: the lower screen's graphics set (archive 287) and the
// tables of the communication hub, its lamps and its power panel.
#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> Colours(size_t n, uint16_t (*f)(size_t)) {
  std::vector<uint16_t> c(n);
  for (size_t i = 0; i < n; i++) c[i] = f(i);
  return c;
}

}  // namespace


// Members 0-3 the small screens' backgrounds (a palette by player sex, two
// tiles of colours 1 and 2 and a screen of them); 4-30 the hub's: background palettes
// by sex, the panel and skin colour sets, characters and screens, the lamp
// and dot colours (13), the sprite palettes by sex with the lamps' rest
// colours, and two sprite sets whose animations 7, 9, 13 and 28-30 play
// once and end.
romfix::File LowerScreenGraphics() {
  std::vector<Bytes> m(31);
  for (uint32_t sex = 0; sex < 2; sex++) {
    std::vector<uint16_t> palette(16, 0);
    palette[1] = sex ? 0x001F : 0x7C00;
    palette[2] = sex ? 0x294A | 0x001F : 0x294A | 0x7C00;
    m[sex] = romfix::G2dFile({romfix::G2dPltt(3, palette)});
  }
  // Tiles: 0 clear, 1 of colour 1, 2 of colour 2; the screen is tile 1
  // with a band of tile 2 across its top and bottom three rows.
  Bytes tiles(32, 0);
  tiles.insert(tiles.end(), 32, 0x11);
  tiles.insert(tiles.end(), 32, 0x22);
  m[2] = romfix::G2dFile({romfix::G2dChar(1, 3, 3, tiles)});
  std::vector<uint16_t> screen(32 * 24, 1);
  for (uint32_t row : {0u, 1u, 2u, 21u, 22u, 23u})
    for (uint32_t x = 0; x < 32; x++) screen[32 * row + x] = 2;
  m[3] = romfix::G2dFile({romfix::G2dScrn(256, 192, 0, screen)});
  m[4] = Palettes(Colours(96, [](size_t i) { return (uint16_t)(0x100 + i); }));
  m[5] = Palettes(Colours(96, [](size_t i) { return (uint16_t)(0x200 + i); }));
  std::vector<uint16_t> panels(192, 0), skins(192, 0);
  for (uint32_t g = 0; g < 2; g++)
    for (uint32_t k = 0; k < 6; k++)
      for (uint32_t i = 0; i < 16; i++) {
        if (i < 9) panels[16 * (6 * g + k) + i] = HaloxPanelColour(g, k, i);
        skins[16 * (6 * g + k) + i] = HaloxSkinColour(g, k, i);
      }
  m[6] = Palettes(panels);
  m[7] = Palettes(skins);
  m[8] = Tiles({1});
  for (uint32_t s = 9; s <= 12; s++) m[s] = Screen((uint16_t)0);
  std::vector<uint16_t> lamps(176, 0);
  for (uint32_t c = 0; c < 9; c++) lamps[16 * c] = kHaloxLampColours[c];
  for (uint32_t d = 0; d < 17; d++) lamps[144 + d] = HaloxDotColour(d);
  m[13] = Palettes(lamps);
  for (uint32_t g = 0; g < 2; g++) {
    std::vector<uint16_t> sprites(224, 0);
    for (uint32_t l = 0; l < 3; l++) sprites[45 + 16 * l] = kHaloxLampRest[g];
    m[14 + g] = Palettes(sprites);
  }
  m[16] = ObjTiles(4, 1);
  m[17] = m[29] = OneCell(1, 0);
  // Animation 0 (the clock's digits) has ten frames, 1 and 2 (the colon,
  // by half day) and 3 the battery's two; 7, 9, 13 and 28-30 play once.
  std::vector<romfix::G2dSequence> seqs;
  for (uint32_t i = 0; i < 31; i++) {
    romfix::G2dSequence q{2, 0, {{0, 4}}};
    if (i == 0) q = {1, 0, std::vector<romfix::G2dAnimFrame>(10, romfix::G2dAnimFrame{0, 4})};
    if (i >= 1 && i <= 3) q = {1, 0, std::vector<romfix::G2dAnimFrame>(2, romfix::G2dAnimFrame{0, 4})};
    if (i == 7 || i == 9 || i == 13 || (i >= 28 && i <= 30)) q = {1, 0, {{0, 3}}};
    seqs.push_back(q);
  }
  m[18] = m[30] = romfix::G2dFile({romfix::G2dAbnk(seqs)});
  for (uint32_t s = 19; s <= 28; s++) m[s] = ObjTiles(4, 2);
  return {ArchivePath(287), romfix::Varc(m)};
}

void HaloxTables(std::vector<Table> &t) {
  const char *header = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  t.push_back({"halox_sw_sDarkColors", "u16", U16s({kHaloxDark[0], kHaloxDark[1]})});
  Bytes layers;
  for (const Bytes &b : {LayerSetup(12, 0, 0), LayerSetup(13, 2, 1), LayerSetup(14, 0, 2), LayerSetup(15, 0, 3)})
    layers.insert(layers.end(), b.begin(), b.end());
  t.push_back({"halox_sw_sBGSetups", header, layers});
  t.push_back({"halox_lamp_sPatternLengths", "u16", U16s({20, 120, 90, 40, 15})});
  Bytes blink, twice, light;
  for (int i = 0; i < 29; i++) blink.push_back((uint8_t)((i <= 14 ? i : 28 - i) * 31 / 14));
  for (int i = 0; i < 33; i++) twice.push_back((uint8_t)(((i % 16) <= 8 ? i % 16 : 16 - i % 16) * 31 / 8));
  for (int i = 0; i < 13; i++) light.push_back((uint8_t)(i * 31 / 12));
  t.push_back({"halox_lamp_sBlinkFractions", "u8", blink});
  t.push_back({"halox_lamp_sDoubleBlinkFractions", "u8", twice});
  t.push_back({"halox_lamp_sLightFractions", "u8", light});
  t.push_back({"halox_lamp_sWirelessBits", "u32", Words({0x4, 0x10, 0x20})});
  t.push_back({"halox_lamp_sWirelessPalettes", "u32", Words({4, 1, 0})});
  // Slots 4-19: colon, battery, panel 2, power, help, edit, radar, panel 0,
  // beacon indicator, three markers (body, frame) and the touch effect.
  Bytes actors;
  struct Row {
    uint8_t anim, x, y, set;
  };
  const Row rows[16] = {{1, 56, 18, 0},   {3, 224, 18, 0},  {5, 128, 60, 0},  {6, 16, 176, 1},
                        {8, 48, 176, 1},  {10, 80, 176, 1}, {12, 208, 176, 1}, {4, 40, 100, 0},
                        {16, 128, 100, 0}, {0, 0, 0, 0},     {22, 0, 0, 0},    {1, 0, 0, 0},
                        {23, 0, 0, 0},    {2, 0, 0, 0},     {24, 0, 0, 0},    {28, 0, 0, 0}};
  for (const Row &r : rows)
    for (uint8_t b : {r.anim, r.x, r.y, (uint8_t)3, (uint8_t)(1 | r.set << 4)}) actors.push_back(b);
  t.push_back({"halox_sw_input_sActorData", "u8*5", actors});
  t.push_back({"halox_sw_input_sClockDigitSteps", "u8", Bytes{0, 8, 16, 8}});
  t.push_back({"halox_sw_input_sBatteryFrames", "u8", Bytes{0, 0, 1, 1, 1, 1}});
  Bytes surface = U16s({0, 0, 256, 192});
  Add32(surface, 1);  // the lower screen
  Add32(surface, 0);
  t.push_back({"halox_sw_input_sSurfaceSetup", "s16*4,u32*2", surface});
  Bytes spots;
  for (uint32_t s = 0; s < 42; s++) {
    const HaloxKitSpot p = HaloxSpot(s);
    for (uint8_t b : {p.x, p.y, p.panel}) spots.push_back(b);
  }
  t.push_back({"halox_sw_input_sMarkerPositions", "u8*3", spots});
  Bytes buttons;
  for (const HaloxKitRect &r : kHaloxButtons) AddRect(buttons, r.top, r.bottom, r.left, r.right);
  t.push_back({"halox_sw_input_sHaloxSwButtonRects", "u8", buttons});
  // Editing's colour buttons: a skipped row before each of the six.
  Bytes colours;
  for (uint32_t k = 0; k < 6; k++) {
    AddRect(colours, 253, 0, 0, 0);
    const HaloxKitRect &r = kHaloxColourButtons[k];
    AddRect(colours, r.top, r.bottom, r.left, r.right);
  }
  colours.push_back(255);
  colours.resize(52, 0);
  t.push_back({"halox_sw_input_sColorButtonRects", "u8", colours});
  YesNoPanelTables(t, {"halox_power_sBG6Setup", "halox_power_sBG5Setup", "halox_power_sBG4Setup",
                       "halox_power_sPaletteFileIds", "halox_power_sMenuItems", "halox_power_sMenuInit"});
  // The union room panel: layers 5-7, the icons' y 176 and priorities,
  // the row text at (0, 20); icons 1-4 ask for kinds 1, 2, 4 and 5. The
  // text layer's 32 KB of characters from 32 KB hold the three rows'
  // windows and the frame; the line and back layers share theirs at 64 KB.
  Bytes union_;
  Bytes text = LayerSetup(13, 2, 1);
  text[21] = 0x80;  // 32 KB of characters
  for (const Bytes &b : {text, LayerSetup(14, 4, 2), LayerSetup(15, 4, 3)})
    union_.insert(union_.end(), b.begin(), b.end());
  for (uint8_t b : {176, 0, 1, 0, 0, 0, 20, 0}) union_.push_back(b);
  t.push_back({"union_subdisp_sBGSetups", std::string(header) + "," + header + "," + header + ",u16,u8*2,s16*2",
               union_});
  t.push_back({"union_subdisp_sIconStates", "u8", Bytes{0, 1, 2, 4, 5}});
}

void YesNoPanelTables(std::vector<Table> &t, const char *const (&names)[6]) {
  const char *header = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  t.push_back({names[0], header, LayerSetup(12, 2, 3)});
  t.push_back({names[1], header, LayerSetup(13, 1, 1)});
  t.push_back({names[2], header, LayerSetup(14, 0, 0)});
  t.push_back({names[3], "u32", Words({0, 1})});
  Bytes items;
  for (uint32_t type : {0u, 1u}) {
    Add32(items, 0);  // the program's string
    Add16(items, 0x0401);
    Add16(items, 0);
    Add32(items, type);
  }
  t.push_back({names[4], "ptr,u16,s32", items});
  Bytes init = Words({0});
  for (uint8_t b : {2, 0, 0, 0}) init.push_back(b);
  Add32(init, 0);  // the program's items
  Add32(init, 1);
  for (uint8_t b : {32, 20, 8, 3}) init.push_back(b);
  t.push_back({names[5], "u32,u8,ptr,u32,u8*4", init});
}

}  // namespace m2kit
