// Engine M2's kit: the monolith: the shell's set-ups, its graphics archive
// (38) and the pass-power table (archive 37 member 0).
#include <algorithm>
#include <string>
#include <vector>

#include "m2_kit.h"

namespace m2kit {
namespace {

// A 16-colour text layer of 256 x 256 pixels with 32 KB of characters:
// screen block (2 KB units),
// character block (16 KB units), priority.
Bytes Layer(uint8_t screenBase, uint8_t charBase, uint8_t priority) {
  Bytes h = Words({0, 0, 0x800, 0});
  for (uint8_t b : {(uint8_t)1, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, 0x8000);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}

// A pass power: the two levels it needs, its price, name and description.
struct KitPower {
  uint8_t lunvane, morvane;
  uint16_t price;
};

} // namespace

void MonolithTables(std::vector<Table> &t) {
  // Main and sub backgrounds and objects in banks of their own, both
  // engines in text mode.
  t.push_back({"monolith_sMonolithVRAMConfig", "s32",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"monolith_sMonolithLCDConfig", "u32", Words({1, 0, 0, 0})});
  t.push_back({"monolith_sMonolithBGSetupMain", "s32*2,u32*2,u8*4,u32,u8*4,s32", Layer(31, 0, 3)});
  Bytes sub = Layer(31, 0, 3);
  sub.resize(40, 0);
  t.push_back({"monolith_sMonolithBGSetupSub", "u8", sub});
  // The text panels' sprite set-ups (palette offset 0, priorities 10 and 1)
  // and the return button: at (232, 176), animation 7, priorities 0 and 1.
  Bytes tool(176, 0);
  for (uint32_t at : {40u, 80u}) tool[at + 16] = 10, tool[at + 17] = 1;
  const uint8_t button[8] = {232, 0, 176, 0, 7, 0, 0, 1};
  std::copy(button, button + 8, tool.begin() + 138);
  t.push_back({"monolith_tool_MonolithTool_UnusedTextSetup", "u8", tool});

  // The top menu: missions (0), pass powers (1) and records (2) in large
  // panels down the screen, then the return button. Before the hub opens
  // the pass powers are shut; while the tutorial asks for a pass power only
  // they (and the return button) can be chosen.
  const std::string header = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  t.push_back({"monolith_top_sMonolithTopBGSetup", header, Layer(29, 1, 2)});
  t.push_back({"monolith_top_sMonolithTopItems", "s16",
               U16s({0, 128, 40, 1, 0, 128, 88, 2, 0, 128, 136, 3, 0xFFFF, 0, 0, 0})});
  t.push_back({"monolith_top_sMonolithTopTextColors", "u16", U16s({14816, 15424})});
  t.push_back({"monolith_top_sMonolithTopEnabled", "s16", U16s({1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 0, 1})});
  t.push_back({"monolith_top_sMonolithTopScreens", "u16", U16s({3, 1, 2, 4})});
  t.push_back({"monolith_top_sMonolithTopTouchRects", "u8",
               Bytes{24, 56, 32, 224, 72, 104, 32, 224, 120, 152, 32, 224, 168, 191, 216, 255, 255, 0, 0, 0}});
  Bytes records = Layer(30, 1, 1);
  for (uint8_t b : Layer(28, 0, 3)) records.push_back(b);
  t.push_back({"monolith_top_sMonolithRecordBGSetups", header, records});
  t.push_back({"monolith_top_sMonolithRecordTouchRects", "u8", Bytes{168, 191, 216, 255, 255, 0, 0, 0}});
  t.push_back({"monolith_top_sMonolithStatusBGSetupText", header, Layer(30, 1, 1)});
  t.push_back({"monolith_top_sMonolithStatusBGSetup", header, Layer(29, 0, 2)});

  // The pass-power list: its message layer (4), frame (5) and rows (6); row
  // text in white, grey for a power that cannot be taken; the return
  // button's rectangle; the info screen's text (0) and backdrop (2).
  Bytes power = Layer(30, 1, 0);
  for (uint8_t b : Layer(29, 0, 2)) power.push_back(b);
  for (uint8_t b : Layer(28, 0, 3)) power.push_back(b);
  t.push_back({"monolith_power_sMonolithPowerBGSetups", header, power});
  t.push_back({"monolith_power_sMonolithPowerListColors", "u16", U16s({15424, 14816})});
  t.push_back({"monolith_power_sMonolithPowerRowColors", "u16", U16s({15424, 14816})});
  t.push_back({"monolith_power_sMonolithPowerTouchRects", "u8", Bytes{168, 191, 216, 255, 255, 0, 0, 0}});
  t.push_back({"monolith_power_sMonolithPowerInfoBGSetupText", header, Layer(30, 1, 1)});
  t.push_back({"monolith_power_sMonolithPowerInfoBGSetup", header, Layer(29, 0, 2)});

  // The mission list: the pass-power list's layers and return button; the
  // level buttons across the top right (one for a mission never cleared,
  // two after level 1, three after level 2 or 3), their touch rectangles;
  // the hidden sequence R L R L X Y X Y R; 17 icons: the buttons' frames
  // (10), the new marks (11) at the left of the rows and the cleared marks
  // (12) at their right.
  t.push_back({"monolith_mission_select_sMonolithMissionBGSetups", header, power});
  t.push_back({"monolith_mission_select_sMonolithMissionTouchRects", "u8", Bytes{168, 191, 216, 255, 255, 0, 0, 0}});
  t.push_back({"monolith_mission_select_sMonolithMissionLevelRanges", "s16", U16s({0, 1, 1, 2, 2, 3, 2, 3})});
  t.push_back({"monolith_mission_select_sMonolithMissionLevelRects", "u8",
               Bytes{2, 18, 120, 159, 2, 18, 160, 199, 2, 18, 200, 239, 255, 0, 0, 0}});
  auto halves = [](const std::vector<uint16_t> &v) {
    Bytes b;
    for (uint16_t x : v) Add16(b, x);
    return b;
  };
  std::vector<uint16_t> code = {0x100, 0x200, 0x100, 0x200, 0x400, 0x800, 0x400, 0x800, 0x100, 0, 0, 0};
  t.push_back({"monolith_mission_select_sMonolithMissionCode", "u16", halves(code)});
  std::vector<uint16_t> buttons = {120, 2, 5, 0, 160, 2, 5, 0, 200, 2, 5, 0, 0, 0, 0, 0};
  t.push_back({"monolith_mission_select_sMonolithMissionLevelButtons", "s16", halves(buttons)});
  std::vector<uint16_t> icons;
  for (uint16_t b = 0; b < 3; b++) icons.insert(icons.end(), {(uint16_t)(140 + 40 * b), 10, 10, 4, 0, 0});
  for (uint16_t r = 0; r < 7; r++) icons.insert(icons.end(), {16, (uint16_t)(16 + 32 * r), 11, 4, 1, 0});
  for (uint16_t r = 0; r < 7; r++) icons.insert(icons.end(), {228, (uint16_t)(16 + 32 * r), 12, 4, 1, 0});
  icons.resize(108, 0);
  t.push_back({"monolith_mission_select_sMonolithMissionIcons", "s16", halves(icons)});

  // The mission info: title (0), result text (1), the time and target
  // labels (2, 3), the records heading (4), the time limit (5), the target
  // (6), the count (7) and the best result (8); texts 56-66 of bank 89.
  Bytes windows;
  const uint8_t rows[9][6] = {{0, 2, 0, 28, 3, 13},  {0, 2, 4, 28, 6, 13},   {0, 2, 11, 12, 2, 13},
                              {0, 2, 13, 12, 2, 13}, {0, 2, 16, 28, 2, 13},  {0, 16, 11, 15, 2, 13},
                              {0, 16, 13, 15, 2, 13}, {0, 2, 18, 29, 2, 13}, {0, 2, 20, 29, 2, 13}};
  for (const auto &r : rows) windows.insert(windows.end(), r, r + 6);
  windows.push_back(255);
  windows.resize(60, 0);
  t.push_back({"monolith_mission_info_sMonolithMissionInfoWindows", "u8", windows});
  Bytes info = Layer(30, 1, 1);
  for (uint8_t b : Layer(29, 0, 2)) info.push_back(b);
  t.push_back({"monolith_mission_info_sMonolithMissionInfoBGSetups", header, info});
  const uint16_t none = 0xFFFF;
  t.push_back({"monolith_mission_info_sMonolithMissionInfoTexts", "s16",
               U16s({55, none, 0, 0, 0, none, 0, 0, 56, 0, 0, 0, 57, 0, 0, 0, 0, none, 0, 0, 58, none, 59, 0, 0,
                     none, 0, 0, 0, none, 0, 0, 0, none, 0, 0})});
  t.push_back({"monolith_mission_info_sMonolithMissionInfoTargetMsgs", "s16", U16s({60, 61, 62, 63, 64, 65, 66})});
}

// Archive 289: the festival missions' headers (member 0) and records (1).
// Mission 0 is the first one, before the hub opens; 1 is for both
// editions, 2 for Lunvane 2 only, 3 for Morvane 2 only, 4 needs event
// flags 300 and 301; the rest have a kind no edition lists. Level L of a
// mission lasts 60 + 30 L seconds for a target of 10 + L.
Bytes MissionArchive() {
  const uint8_t kinds[5] = {0, 0, 1, 2, 0};
  Bytes headers, records;
  for (uint32_t n = 0; n < 55; n++) {
    headers.insert(headers.end(), {0, n < 5 ? kinds[n] : (uint8_t)3, 0, 0});
    Bytes r(40, 0);
    r[5] = (uint8_t)(n % 7);  // target type
    if (n == 4) r[16] = 44, r[17] = 1, r[18] = 45, r[19] = 1;
    for (uint32_t l = 0; l < 4; l++) {
      const uint16_t seconds = (uint16_t)(60 + 30 * l);
      r[24 + 4 * l] = (uint8_t)seconds;
      r[25 + 4 * l] = (uint8_t)(seconds >> 8);
      r[26 + 4 * l] = (uint8_t)(10 + l);
    }
    records.insert(records.end(), r.begin(), r.end());
  }
  return romfix::Varc({headers, records});
}

// Archive 37: 40 of the 64 pass powers, so the rest lie past the member.
// Powers 0-3 need nothing; 4 needs Lunvane 2 (near from 0); 5 needs
// Morvane 5; 6-32 are never offered; 33-38 are the special powers; 39
// costs 900.
Bytes PassPowerArchive() {
  std::vector<KitPower> powers(40, KitPower{255, 255, 0});
  for (uint16_t p = 0; p < 4; p++) powers[p] = {0, 0, (uint16_t)(100 + p)};
  powers[4] = {2, 0, 200};
  powers[5] = {0, 5, 300};
  for (uint16_t p = 33; p <= 38; p++) powers[p] = {254, 0, 0};
  powers[39] = {0, 0, 900};
  Bytes table;
  for (uint16_t p = 0; p < powers.size(); p++) {
    const KitPower &k = powers[p];
    table.push_back(k.lunvane);
    table.push_back(k.morvane);
    Add16(table, k.price);
    Add16(table, p);  // name text
    Add16(table, p);  // description text
    Add16(table, 0);
    table.push_back((uint8_t)(p % 16));  // effect
    table.push_back(0);
  }
  return romfix::Varc({table});
}

// Archive 38: object characters, cells and animations (0-2) and five
// object palettes (3); the screens of the lower screen's frame (4), the
// records (5), the pass-power list's rows (7) and frame (9), the upper
// screen's backdrop (11), the status (12), the pass-power info (14) and the
// mission info (15); the shell's characters (16 sub, 17 main) and background
// palettes (18 main, 19 sub).
Bytes MonolithArchive() {
  std::vector<Bytes> m(20);
  m[0] = ObjTiles(16, 1);
  m[1] = OneCell(1, 0);
  m[2] = Sequences(16, {});
  std::vector<uint16_t> objs(5 * 16, 0);
  for (uint32_t i = 0; i < objs.size(); i++) objs[i] = (uint16_t)(0x0421 * (i % 16) * 2);
  m[3] = Palettes(objs);
  for (uint32_t s : {4u, 5u, 7u, 9u, 11u, 12u, 14u, 15u}) m[s] = Screen((uint16_t)1);
  m[16] = Tiles({0, 1, 2});
  m[17] = Tiles({0, 3, 4});
  std::vector<uint16_t> bg(224, 0);
  for (uint32_t i = 0; i < bg.size(); i++) bg[i] = (uint16_t)(0x1084 + i);
  m[18] = Palettes(bg);
  m[19] = Palettes(bg);
  return romfix::Varc(m);
}

} // namespace m2kit
