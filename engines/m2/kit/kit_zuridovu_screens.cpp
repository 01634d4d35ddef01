// Engine M2's kit: the film studio's screens. The film leader's tables and
// its archive 271: the scene's palette, tiles and screen (0-2), the title
// cards' (20-25, two cards), the count-down's sprite set (10-13, its one
// sequence plays once), the line-up's (14-17, six looping sequences) and
// the position table (34).
#include <string>
#include <vector>

#include "m2_kit.h"

namespace m2kit {

namespace {

// The main screen's four layers and the sub screen's four, each 16-colour
// text layers with their own screen block and character base.
Bytes StudioLayers() {
  Bytes layers;
  const uint8_t screens[8] = {31, 30, 29, 28, 31, 30, 29, 28}, chars[8] = {0, 1, 2, 3, 0, 1, 2, 3};
  for (uint32_t f = 0; f < 8; f++) {
    Add32(layers, f);
    const Bytes h = LayerSetup(screens[f], chars[f], (uint8_t)(f % 4));
    layers.insert(layers.end(), h.begin(), h.end());
    Add32(layers, 0);
    Add32(layers, 1);
  }
  return layers;
}

const char *kLayerFormat = "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2";

Bytes Loads(std::initializer_list<std::initializer_list<uint8_t>> rows, size_t entries) {
  Bytes b;
  for (const auto &r : rows) b.insert(b.end(), r.begin(), r.end());
  b.resize(entries * 4, 0xFF);
  return b;
}

}  // namespace

void VskwCountTables(std::vector<Table> &t) {
  t.push_back({"vskw_count_sVskwCountVRAMConfig", "s32*12",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"vskw_count_sVskwCountLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  t.push_back({"vskw_count_sVskwCountBGSetups", kLayerFormat, StudioLayers()});
  t.push_back({"vskw_count_sVskwCountClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  // {target, member, first, count}: the scene's two palettes; {layer,
  // member, offset}: its tiles on layers 1-3; its screen on 2 and on 3
  // with palette 1 added.
  t.push_back({"vskw_count_sVskwCountPaletteLoads", "u8*4", Loads({{0, 0, 0, 2}}, 3)});
  t.push_back({"vskw_count_sVskwCountCharLoads", "u8*4", Loads({{1, 1, 0, 0}, {2, 1, 0, 0}, {3, 1, 0, 0}}, 4)});
  t.push_back({"vskw_count_sVskwCountScreenLoads", "u8*4", Loads({{2, 2, 0, 0}, {3, 2, 0, 1}}, 4)});
  // The title line and the tagline on layer 1.
  Bytes windows = {1, 2, 8, 26, 2, 10, 1, 2, 12, 26, 2, 10};
  windows.resize(18, 0xFF);
  t.push_back({"vskw_count_sVskwCountWindowSetups", "u8*6", windows});
  t.push_back({"vskw_count_sVskwCountActorRes0", "u16*16", U16s({10, 0, 0, 1, 11, 1, 0, 0, 12, 2, 0, 0, 13, 0, 0, 0})});
  t.push_back({"vskw_count_sVskwCountActorRes1", "u16*16", U16s({14, 3, 1, 1, 15, 4, 0, 0, 16, 5, 0, 0, 17, 0, 0, 0})});
  // {sequence, priority, BG priority, shown, -, flags, position, -}: the
  // count-down at position 0; the line-up hidden, positions 1, 1, 2, 2 and
  // 3 and 4 (past the table: at 0, 0).
  Bytes main = {0, 0, 0, 1, 0, 1, 0, 0};
  main.resize(16, 0xFF);
  t.push_back({"vskw_count_sVskwCountMainActors", "u8*8", main});
  Bytes sub;
  const uint8_t positions[6] = {1, 1, 2, 2, 3, 4};
  for (uint8_t i = 0; i < 6; i++)
    for (uint8_t v : {i, uint8_t(1), uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(1), positions[i], uint8_t(0)})
      sub.push_back(v);
  sub.resize(56, 0xFF);
  t.push_back({"vskw_count_sVskwCountSubActors", "u8*8", sub});
  t.push_back({"vskw_count_sVskwCountMainActorGroup", "u16*5", U16s({0, 1, 2, 1, 0})});
  t.push_back({"vskw_count_sVskwCountSubActorGroup", "u16*5", U16s({3, 4, 5, 6, 1})});
  // Title cards by movie: odd movies card 1, even card 0; movie 40 none.
  Bytes titles;
  for (uint8_t m = 0; m < 40; m++) titles.push_back(m & 1);
  titles.push_back(14);
  t.push_back({"vskw_count_sVskwCountTitleGraphics", "u8", titles});
  Bytes palettes, chars, screens;
  for (uint8_t g = 0; g < 14; g++) {
    const uint8_t at = g == 0 ? 20 : 23;
    for (uint8_t v : {uint8_t(0), at, uint8_t(2), uint8_t(1)}) palettes.push_back(v);
    for (uint8_t v : {uint8_t(1), uint8_t(at + 1), uint8_t(0), uint8_t(0)}) chars.push_back(v);
    for (uint8_t v : {uint8_t(1), uint8_t(at + 2), uint8_t(0), uint8_t(2)}) screens.push_back(v);
  }
  t.push_back({"vskw_count_sVskwCountTitlePalettes", "u8*4", palettes});
  t.push_back({"vskw_count_sVskwCountTitleChars", "u8*4", chars});
  t.push_back({"vskw_count_sVskwCountTitleScreens", "u8*4", screens});
  t.push_back({"vskw_count_sVskwCountSceneScrolls", "s16*2", U16s({0, 0, 0, 64, 16, 128})});
  // Titles are messages 0-40 of file 354; taglines 50 + movie % 10 for a
  // male player, line 84 (with the lead's name) for a female one.
  t.push_back({"vskw_count_sVskwCountTitleMessageBase", "s32", Words({0, 0, 0, 0})});
  Bytes taglines;
  for (uint32_t m = 0; m < 41; m++) {
    Add16(taglines, (uint16_t)(50 + m % 10));
    Add16(taglines, 84);
  }
  t.push_back({"vskw_count_sVskwCountTaglines", "s16", taglines});
}

romfix::File VskwCountArchive() {
  std::vector<Bytes> m(35);
  m[0] = Palettes({0, 0x7FFF, 0x001F, 0x03E0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7C00});
  m[1] = Tiles({0, 1});
  m[2] = Screen(1);
  for (uint32_t card = 0; card < 2; card++) {
    const uint32_t at = card == 0 ? 20 : 23;
    m[at] = Palettes({0, (uint16_t)(0x0421 * (card + 3))});
    m[at + 1] = Tiles({0, (uint8_t)(2 + card)});
    m[at + 2] = Screen(1);
  }
  m[10] = Palettes({0, 0x7FFF});
  m[11] = ObjTiles(4, 1);
  m[12] = OneCell(1, 0);
  m[13] = Sequences(1, {0});
  m[14] = Palettes({0, 0x7FFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x001F});
  m[15] = ObjTiles(4, 2);
  m[16] = OneCell(1, 0);
  m[17] = Sequences(6, {});
  m[34] = U16s({128, 96, 40, 60, 200, 150});
  return {ArchivePath(271), romfix::Varc(m)};
}

}  // namespace m2kit
