// Engine M2's kit: the battle recorder's shared pieces: its list and profile
// places, the side bars' rows, the creature search's letter groups over the
// kit's name order (species 1-17), and the recorder's message file.
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> RecorderText(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

}  // namespace

void BattleRecorderTables(std::vector<Table> &t) {
  // The cursor's ball effect sits left of each row of 16 pixels.
  Bytes cursor;
  for (uint32_t i = 0; i < 10; i++) {
    Add32(cursor, 16);
    Add32(cursor, 24 + 16 * i);
  }
  t.push_back({"br_util_sc_cursor_pos", "s32*2", cursor});
  // Slides count anywhere between y 16 and 176.
  t.push_back({"br_util_sc_slide_rect", "u8", Bytes{16, 176, 0, 255, 255, 255, 255, 255, 0, 0, 0, 0}});
  Bytes profile;
  for (uint32_t i = 0; i < 7; i++) {
    for (uint8_t b : {(uint8_t)2, (uint8_t)(2 + 3 * i), (uint8_t)20, (uint8_t)2}) profile.push_back(b);
    Add32(profile, 100 + i);
  }
  t.push_back({"br_util_sc_profile_msgwin", "u8*4,u32", profile});
  Bytes looks;
  for (uint32_t i = 0; i < 16; i++) looks.push_back((uint8_t)(i % 8));
  t.push_back({"br_util_sc_union_plt", "u8", looks});

  // Six bars a screen, from x -32 to 8 in 4 steps, swaying by 30 degrees.
  Bytes bars;
  for (uint32_t i = 0; i < 12; i++) {
    for (int16_t v : {(int16_t)-32, (int16_t)(16 * (i % 6) + 8), (int16_t)4096, (int16_t)4, (int16_t)8, (int16_t)0,
                      (int16_t)(10 * i), (int16_t)30})
      Add16(bars, (uint16_t)v);
    Add32(bars, i / 6);
    Add32(bars, i % 2);
  }
  t.push_back({"br_sidebar_sc_sidebar_data", "s16*8,u32*2", bars});

  // Letter groups 0-5 hold species 1-3, 4-6, 7-9, 10-12, 13-14, 15-17; 6-8
  // are empty.
  Bytes bounds;
  for (uint16_t v : {0, 3, 6, 9, 12, 14, 17, 17, 17, 17}) Add16(bounds, v);
  t.push_back({"br_vosksearch_sc_vosksearch_letter_index", "u16", bounds});
  // The letter rectangles over the letter windows (4 by 2 characters).
  Bytes rects;
  for (uint32_t g = 0; g < 9; g++) {
    const uint32_t x = (g % 5) * 6 + 2, y = g < 5 ? 4 : 10;
    for (uint32_t v : {y * 8, (y + 2) * 8, x * 8, (x + 4) * 8}) rects.push_back((uint8_t)v);
  }
  for (int i = 0; i < 4; i++) rects.push_back(255);
  t.push_back({"br_vosksearch_sc_vosksearch_touch_rects", "u8", rects});
  // The creature list: a touch list of rows of 2 characters, 5 rows on the
  // sub screen's frame 5.
  Bytes list = Words({0, 0});
  for (uint8_t b : {(uint8_t)4, (uint8_t)2, (uint8_t)24, (uint8_t)10, (uint8_t)14, (uint8_t)5, (uint8_t)2, (uint8_t)0})
    list.push_back(b);
  for (uint32_t v : {0u, 0u, 0u, 0u, 0u, 0u}) Add32(list, v);
  t.push_back({"br_vosksearch_sc_vosksearch_list_param", "ptr,u32,u8*8,u32,ptr*5", list});

  // The record view: the answer windows of the question, the information
  // rows (name, mode, number, counter, its label) and the icons' places.
  Bytes confirm;
  for (auto r : {std::vector<uint32_t>{4, 6, 9, 2, 336}, {18, 6, 9, 2, 337}, {0, 0, 1, 1, 0}, {0, 0, 1, 1, 0}}) {
    for (int i = 0; i < 4; i++) confirm.push_back((uint8_t)r[i]);
    Add32(confirm, r[4]);
  }
  t.push_back({"br_record_sBrRecordConfirmWins", "u8*4,u32", confirm});
  // The save and delete screens ask with the same two answers.
  const Bytes answers(confirm.begin(), confirm.begin() + 16);
  t.push_back({"br_bvsave_sBrBvSaveConfirmWins", "u8*4,u32", answers});
  t.push_back({"br_bvsend_sBrBvDeleteConfirmWins", "u8*4,u32", answers});
  Bytes info;
  for (auto r : {std::vector<uint32_t>{2, 1, 28, 2, 120}, {2, 4, 28, 2, 140}, {2, 7, 28, 2, 121}, {2, 10, 12, 2, 122},
                 {16, 10, 12, 2, 123}}) {
    for (int i = 0; i < 4; i++) info.push_back((uint8_t)r[i]);
    Add32(info, r[4]);
  }
  t.push_back({"br_record_sBrRecordInfoWins", "u8*4,u32", info});
  Bytes icons;
  for (uint32_t p = 0; p < 12; p++) {
    Add16(icons, (uint16_t)(24 + (p % 6) * 36));
    Add16(icons, (uint16_t)(120 + (p / 6) * 32));
  }
  for (uint32_t p = 0; p < 12; p++) {
    Add16(icons, (uint16_t)(24 + (p % 3) * 32 + (p / 3 % 2) * 128));
    Add16(icons, (uint16_t)(120 + (p / 6) * 32));
  }
  t.push_back({"br_record_sBrRecordIconPos", "s16*2", icons});
  // The random match records: three menu rows above three tabs (row 0 lies
  // off the touch screen) and two columns of page rows, messages 200-250.
  auto winRows = [](std::initializer_list<std::vector<uint32_t>> rows) {
    Bytes b;
    for (const auto &r : rows) {
      for (int i = 0; i < 4; i++) b.push_back((uint8_t)r[i]);
      Add32(b, r[4]);
    }
    return b;
  };
  t.push_back({"br_rndmatch_sBrRndMatchMenuWins", "u8*4,u32",
               winRows({{2, 1, 28, 2, 200}, {2, 4, 28, 2, 201}, {2, 7, 28, 2, 202}})});
  Bytes tabs;
  for (uint32_t v : {300u, 300u, 300u, 300u, 8u, 96u, 80u, 128u, 88u, 96u, 168u, 128u, 176u, 96u, 248u, 128u})
    Add32(tabs, v);
  t.push_back({"br_rndmatch_sBrRndMatchMenuRects", "u32*4", tabs});
  Bytes rating;
  for (uint32_t r = 0; r < 12; r++) {
    const uint32_t left = r < 7 ? 1 : 16, y = r < 7 ? 1 + 3 * r : 4 + 3 * (r - 7);
    for (uint32_t v : {left, y, 14u, 2u}) rating.push_back((uint8_t)v);
    Add32(rating, 203 + r);
  }
  t.push_back({"br_rndmatch_sBrRndMatchRatingWins", "u8*4,u32", rating});
  for (uint32_t page = 0; page < 2; page++) {
    Bytes rows;
    for (uint32_t r = 0; r < 18; r++) {
      const uint32_t left = r < 8 ? 1 : r < 13 ? 12 : 22, y = r < 8 ? 1 + 2 * r : 3 + 3 * ((r - 8) % 5);
      for (uint32_t v : {left, y, r < 8 ? 10u : 9u, 2u}) rows.push_back((uint8_t)v);
      Add32(rows, 215 + 18 * page + r);
    }
    t.push_back({page ? "br_rndmatch_sBrRndMatchFreeWins" : "br_rndmatch_sBrRndMatchRateWins", "u8*4,u32", rows});
  }
  // The battle subway records: four tabs in a row (row 0 off the touch
  // screen), the top page's row and the pages' rows, messages 251-288.
  t.push_back({"br_btlsubway_sBrBtlSubwayMenuWins", "u8*4,u32",
               winRows({{1, 13, 7, 2, 0}, {9, 13, 7, 2, 0}, {17, 13, 7, 2, 0}, {25, 13, 6, 2, 0}})});
  Bytes subwayTabs;
  for (uint32_t v : {300u, 300u, 300u, 300u, 8u, 96u, 64u, 128u, 72u, 96u, 128u, 128u, 136u, 96u, 192u, 128u, 200u,
                     96u, 248u, 128u})
    Add32(subwayTabs, v);
  t.push_back({"br_btlsubway_sBrBtlSubwayMenuRects", "u32*4", subwayTabs});
  t.push_back({"br_btlsubway_sBrBtlSubwayTopWins", "u8*4,u32", winRows({{2, 2, 28, 2, 251}})});
  auto pageRows = [](uint32_t count, uint32_t firstMsg) {
    Bytes b;
    for (uint32_t r = 0; r < count; r++) {
      for (uint32_t v : {1 + 15 * (r / 8), 1 + 2 * (r % 8), 14u, 2u}) b.push_back((uint8_t)v);
      Add32(b, firstMsg + r);
    }
    return b;
  };
  t.push_back({"br_btlsubway_sBrBtlSubwaySingleWins", "u8*4,u32", pageRows(8, 252)});
  t.push_back({"br_btlsubway_sBrBtlSubwayDoubleWins", "u8*4,u32", pageRows(8, 260)});
  t.push_back({"br_btlsubway_sBrBtlSubwayMultiWins", "u8*4,u32", pageRows(16, 268)});
  t.push_back({"br_btlsubway_sBrBtlSubwayWifiWins", "u8*4,u32", pageRows(5, 284)});
  Bytes places;
  for (uint32_t v : {1u, 10u, 100u, 1000u, 10000u}) Add32(places, v);
  t.push_back({"br_btlsubway_sBrBtlSubwayBpDigits", "u32", places});

  // A list parameter: items and count are filled at run time.
  auto listParam = [](std::initializer_list<uint8_t> place, uint32_t kind) {
    Bytes b = Words({0, 0});  // the handheld's pointers are 4 bytes
    for (uint8_t v : place) b.push_back(v);
    Add32(b, kind);
    b.resize(40, 0);
    return b;
  };
  // The ranking: a cursor list of five rows of 3 characters on the upper
  // screen's frame 2, beside the icons.
  t.push_back({"br_bvrank_sBrBvRankListParam", "ptr,u32,u8*8,u32,ptr*5", listParam({1, 7, 12, 15, 14, 2, 3, 0}, 1)});
  // The search: the summary's label and value rows, the menu's three rows
  // above their touch areas, its back and search buttons, and the battle
  // modes as a touch list of five rows.
  Bytes summary;
  for (uint32_t k = 0; k < 3; k++) {
    for (uint32_t v : {2u, 4 + 4 * k, 12u, 2u}) summary.push_back((uint8_t)v);
    Add32(summary, 110 + k);
    for (uint32_t v : {16u, 4 + 4 * k, 14u, 2u}) summary.push_back((uint8_t)v);
    Add32(summary, 117);
  }
  t.push_back({"br_bvsearch_sBrBvSearchMsgWins", "u8*4,u32", summary});
  t.push_back({"br_bvsearch_sBrBvSearchMenuWins", "u8*4,u32",
               winRows({{4, 3, 24, 2, 101}, {4, 7, 24, 2, 102}, {4, 11, 24, 2, 103}})});
  Bytes areas;
  for (uint32_t k = 0; k < 3; k++)
    for (uint32_t v : {32u, 24 + 32 * k, 224u, 40 + 32 * k}) Add32(areas, v);
  t.push_back({"br_bvsearch_sBrBvSearchMenuRects", "u32*4", areas});
  auto btnRow = [](Bytes &b, uint8_t x, uint8_t y, uint8_t anm, uint16_t msg) {
    for (uint8_t v : {x, y, anm, (uint8_t)0}) b.push_back(v);
    Add16(b, msg);
  };
  Bytes menuBtns, modeBtns;
  btnRow(menuBtns, 24, 168, 0, 4);
  btnRow(menuBtns, 136, 168, 3, 109);
  btnRow(modeBtns, 80, 168, 0, 4);
  t.push_back({"br_bvsearch_sBrBvSearchMenuBtns", "u8*4,u16", menuBtns});
  t.push_back({"br_bvsearch_sBrBvSearchModeBtns", "u8*4,u16", modeBtns});
  t.push_back(
      {"br_bvsearch_sBrBvSearchModeListParam", "ptr,u32,u8*8,u32,ptr*5", listParam({4, 2, 24, 10, 14, 5, 2, 0}, 0)});
  // The number input: keys 0-4 and 5-9 in two rows, backspace and confirm
  // below; where the digit row starts for each focus; the scale steps.
  Bytes keys;
  for (int d = 0; d < 10; d++)
    for (int v : {40 + 32 * (d % 5), 80 + 32 * (d / 5), 12, 12}) Add16(keys, (uint16_t)(int16_t)v);
  for (int v : {72, 160, 24, 12, 184, 160, 24, 12}) Add16(keys, (uint16_t)(int16_t)v);
  t.push_back({"br_codein_BrCodeInKeyTable", "s16", keys});
  Bytes startX;
  for (int row = 0; row < 2; row++)
    for (int v : {40, 40, -8}) Add32(startX, (uint32_t)v);
  t.push_back({"br_codein_BrCodeInStartX", "s32", startX});
  Bytes large, small;
  for (uint32_t i = 0; i < 8; i++) {
    const uint32_t k = i < 5 ? i : 5;
    Add32(large, 2048 + 2048 * k / 5);
    Add32(small, 4096 - 2048 * k / 5);
  }
  t.push_back({"br_codein_sBrCodeInScalesLarge", "s32", large});
  t.push_back({"br_codein_sBrCodeInScalesSmall", "s32", small});
  t.push_back({"br_codein_sBrCodeInButtonMessages", "u32", Words({300, 301})});
}

// Message file 8: "R<n>" for every message the recorder reads (0-344), the back
// button "Back" (4) and the letter groups "L0"-"L8" (58-66).
Bytes RecorderMessageFile() {
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < 345; n++) texts.push_back(RecorderText("R" + std::to_string(n)));
  texts[4] = RecorderText("Back");
  // The profile's name row carries word 0.
  texts[100] = RecorderText("Name ");
  for (uint16_t w : {0xF000, 0x0100, 1, 0}) texts[100].push_back(w);
  for (int g = 0; g < 9; g++) texts[58 + g] = RecorderText("L" + std::to_string(g));
  // The record view's rows: the recorder's name (120), the video number in
  // three parts (121; 13 when the owner wrote a free text) and the counter
  // (122).
  const std::vector<uint16_t> w[3] = {{0xF000, 0x0100, 1, 0}, {0xF000, 0x0100, 1, 1}, {0xF000, 0x0100, 1, 2}};
  auto with = [&](std::string before, std::initializer_list<int> slots, const char *sep) {
    std::vector<uint16_t> t = RecorderText(before);
    bool first = true;
    for (int slot : slots) {
      if (!first)
        for (const char *c = sep; *c; c++) t.push_back((uint16_t)*c);
      first = false;
      t.insert(t.end(), w[slot].begin(), w[slot].end());
    }
    return t;
  };
  texts[120] = with("Rec ", {0}, "");
  texts[121] = with("No ", {0, 1, 2}, "-");
  texts[13] = with("Text ", {0, 1, 2}, "-");
  texts[122] = with("Count ", {0}, "");
  // The random match records: the player's name (200, 203), the ratings
  // (210-214) and the wins and losses of the rated (223-232) and free
  // (241-250) rules.
  texts[200] = with("Me ", {0}, "");
  texts[203] = with("Rating of ", {0}, "");
  for (int i = 0; i < 5; i++) {
    texts[210 + i] = with("Rt" + std::to_string(i) + " ", {0}, "");
    for (int page = 0; page < 2; page++) {
      texts[223 + 18 * page + i] = with("W" + std::to_string(i) + " ", {0}, "");
      texts[228 + 18 * page + i] = with("L" + std::to_string(i) + " ", {0}, "");
    }
  }
  // The battle subway records: the streaks of the single (255, 258), double
  // (263, 266) and multi (272, 275; 279, 282) pages and the rank (288).
  for (int m : {255, 263, 272, 279}) {
    texts[m] = with("Now ", {0}, "");
    texts[m + 3] = with("Best ", {0}, "");
  }
  texts[288] = with("Rank ", {0}, "");
  // The video screens: a saved slot's owner (26), the uploader (92), the
  // question naming a slot's owner (321) and the registered number (334).
  texts[26] = with("Slot of ", {0}, "");
  texts[92] = with("From ", {0}, "");
  texts[321] = with("Replace ", {0}, "");
  texts[334] = with("Sent ", {0, 1, 2}, "-");
  return romfix::MessageFile({texts});
}

}  // namespace m2kit
