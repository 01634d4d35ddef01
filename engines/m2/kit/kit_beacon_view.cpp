// Engine M2's kit: the beacon view's list tables: the arrows' touch
// rectangles, the button menu's layouts, the medal count's place values, the records' pass powers,
// the buttons' rectangles, the names' colours and the looks' palette rows;
// the mission view's tables.
#include <string>
#include <vector>

#include "m2_kit.h"

namespace m2kit {

void BeaconViewTables(std::vector<Table> &t) {
  // {buttons, first column, texts}: the offer (details, yes, no), the
  // mission view's quit, and two single buttons.
  t.push_back({"beacon_view_sub_sMenuLayouts", "u8*5",
               Bytes{3, 4, 0, 1, 2, 1, 24, 3, 0, 0, 1, 12, 1, 0, 0, 1, 12, 2, 0, 0}});
  // {top, bottom, left, right}: up, then down.
  t.push_back({"beacon_view_sub_sArrowRects", "u8*4", Bytes{16, 40, 224, 255, 144, 168, 224, 255}});
  t.push_back({"beacon_view_sub_sDigitDivisors", "u16", U16s({1, 10, 100, 1000})});
  t.push_back({"beacon_view_sub_sRecordPassPowers", "u32", Words({1, 5, 9, 13, 17, 21})});
  // The lines: the buttons along the bottom {top, bottom, left, right}
  // (pass power, greeting, thanks, back), the names' colours (sets 0 and
  // 1, then old names) and the looks' palette rows.
  t.push_back({"beacon_view_lines_sButtonRects", "u8*4",
               Bytes{170, 191, 0, 31, 170, 191, 32, 63, 170, 191, 64, 95, 170, 191, 224, 255}});
  t.push_back({"beacon_view_lines_sTextColours", "u16", U16s({0x0102, 0x0304, 0x0506, 0x0708})});
  Bytes rows;
  for (uint8_t i = 0; i < 16; i++) rows.push_back((uint8_t)(i % 8));
  t.push_back({"beacon_view_lines_sLookRows", "u8", rows});
  // The screen: layers 4-7 (the menu and total on 4, the message on 6
  // with its own characters, 5 and 7 sharing the picture's), the nine
  // screen actors and the three sprite resource sets.
  const char *header = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  Bytes layers;
  for (const Bytes &b : {LayerSetup(12, 0, 0), LayerSetup(13, 2, 2), LayerSetup(14, 1, 1), LayerSetup(15, 2, 3)})
    layers.insert(layers.end(), b.begin(), b.end());
  t.push_back({"beacon_view_gfx_sBGSetups",
               std::string(header) + "," + header + "," + header + "," + header, layers});
  Bytes actors;
  const uint8_t rows9[9][3] = {{16, 180, 1}, {48, 180, 4}, {80, 180, 7}, {240, 180, 10}, {240, 28, 13},
                               {240, 156, 17}, {240, 44, 21}, {120, 180, 21}, {200, 180, 21}};
  for (const auto &r : rows9)
    for (uint8_t b : {r[0], r[1], (uint8_t)(r[2] | 1 << 5)}) actors.push_back(b);
  t.push_back({"beacon_view_gfx_sActorRows", "u8*3", actors});
  // Set 0: 14 palettes from member 35, characters 36, cells 37 and 38;
  // set 1: characters 39, cells 40 and 41; set 2 (the looks) nothing.
  t.push_back({"beacon_view_gfx_sResourceSets", "u8*6",
               Bytes{14, 35, 1, 36, 1, 37, 0, 0, 1, 39, 1, 40, 0, 0, 0, 0, 0, 0}});
  // The mission view: the four sounds of a special entry.
  t.push_back({"fmission_view_sKind45Sounds", "u16", U16s({2130, 2131, 2132, 2133})});
  // {x, y, scroll condition}: pass power, greeting, quit, festival, up, down.
  t.push_back({"fmission_view_sButtons", "u8*3",
               Bytes{8, 168, 0, 40, 168, 0, 72, 168, 0, 200, 168, 0, 228, 20, 1, 228, 140, 2}});
  // The mission view's screen: layers 4-7 as the beacon view's, the
  // buttons' centres and its resource sets (the festival's from archive
  // 259: 14 palettes, characters 1, cells 2 and 3; no looks of their own).
  Bytes mlayers;
  for (const Bytes &b : {LayerSetup(12, 0, 0), LayerSetup(13, 2, 2), LayerSetup(14, 1, 1), LayerSetup(15, 2, 3)})
    mlayers.insert(mlayers.end(), b.begin(), b.end());
  t.push_back({"fmission_view_gfx_sBGSetups", std::string(header) + "," + header + "," + header + "," + header, mlayers});
  t.push_back({"fmission_view_gfx_sButtonPositions", "u8*2",
               Bytes{20, 180, 52, 180, 84, 180, 212, 180, 240, 32, 240, 152}});
  t.push_back({"fmission_view_gfx_sTextColours", "u16", U16s({0x0440, 0x0C80})});
  t.push_back({"fmission_view_gfx_sResourceSets", "u8*6", Bytes{14, 0, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0}});
  // The mission view's lines: the looks' palette rows (of archive 31's
  // four) and the player's field models in archive 48 (male, female).
  Bytes mrows;
  for (uint8_t i = 0; i < 16; i++) mrows.push_back((uint8_t)((i + 1) % 4));
  t.push_back({"fmission_view_gfx_sLookRows", "u8", mrows});
  t.push_back({"fmission_view_gfx_sModelMembers", "u16", U16s({209, 218})});
}

// The beacon view's members of archive 171, beside the gate board's and
// the beacon detail's: the kinds' icons (7-18), the background's palettes,
// tiles and screens (19-23), the sprites' 14 palettes (35), the screen
// actors' tiles, cells and 21 sequences (36-38) and the panels' tiles,
// cells and 26 sequences (39-41).
std::vector<Bytes> BeaconViewMembers(std::vector<Bytes> m) {
  if (m.size() < 42) m.resize(42);
  for (uint32_t i = 7; i <= 18; i++) m[i] = ObjTiles(4, (uint8_t)(i - 6));
  std::vector<uint16_t> bg(16 * 13, 0);
  bg[1] = 0x7FFF;
  m[19] = Palettes(bg);
  m[20] = Tiles({0, 1, 2});
  m[21] = Screen(1);
  m[22] = Screen(0);
  m[23] = Screen(2);
  std::vector<uint16_t> sprites(16 * 14, 0);
  for (uint32_t p = 0; p < 14; p++) sprites[16 * p + 1] = (uint16_t)(0x0421 * (p + 1));
  m[35] = Palettes(sprites);
  m[36] = ObjTiles(4, 1);
  m[37] = OneCell(1, 0);
  m[38] = Sequences(21, {2, 5, 8, 11, 15, 19});
  m[39] = ObjTiles(4, 2);
  m[40] = OneCell(1, 0);
  m[41] = Sequences(26, {23});
  return m;
}

// Archive 259, the mission view's: 14 sprite palettes (0), tiles, cells
// and 24 sequences (1-3: buttons 3-20 with presses 4, 7, ... once, marks
// from 20), the background's palettes, tiles and screens (4-8).
romfix::File FMissionViewArchive() {
  std::vector<Bytes> m(9);
  std::vector<uint16_t> sprites(16 * 14, 0);
  for (uint32_t p = 0; p < 14; p++) sprites[16 * p + 1] = (uint16_t)(0x0842 * (p + 1));
  m[0] = Palettes(sprites);
  m[1] = ObjTiles(4, 1);
  m[2] = OneCell(1, 0);
  m[3] = Sequences(24, {4, 7, 10, 13, 16, 19});
  std::vector<uint16_t> bg(16 * 13, 0);
  bg[1] = 0x7C1F;
  m[4] = Palettes(bg);
  m[5] = Tiles({0, 1, 2});
  m[6] = Screen(1);
  m[7] = Screen(0);
  m[8] = Screen(2);
  return {ArchivePath(259), romfix::Varc(m)};
}

} // namespace m2kit
