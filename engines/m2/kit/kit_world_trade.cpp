// Engine M2's kit: the trade station's tables: its VRAM banks, its actor
// system, the message ids of the sub screen's explanation lines, and the
// wish tables (level ranges, headwords, countries, sex marks).
#include <algorithm>
#include "m2_kit.h"

namespace m2kit {

void WorldTradeTables(std::vector<Table> &t) {
  t.push_back({"world_trade_sWorldTradeVRAMConfig", "s32*12",
               Words({0x10, 0, 0x04, 0, 0x02, 0, 0x08, 0, 0x01, 0x40, 0x10, 0x10})});
  t.push_back({"world_trade_sClActSysSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  Bytes explain;
  for (uint32_t n = 0; n < 16; n++) Add16(explain, (uint16_t)(200 + n));
  t.push_back({"world_trade_enter_sExplainMsgTable", "u16", explain});

  // Level ranges: row 0 any level, then tens (the deposit's last row to 100).
  auto levels = [](uint32_t rows, uint32_t message) {
    Bytes b;
    for (uint32_t r = 0; r < rows; r++) {
      Add32(b, message + r);
      Add16(b, (uint16_t)(r == 0 ? 0 : (r - 1) * 10 + 1));
      Add16(b, (uint16_t)(r == 0 ? 0 : r * 10));
    }
    return b;
  };
  t.push_back({"world_trade_deposit_sLevelMinMaxTable", "u32,u16*2", levels(12, 120)});
  t.push_back({"world_trade_deposit_sSearchLevelMinMaxTable", "u32,u16*2", levels(11, 140)});
  // Headword h starts at 4h of the species order; the last entry ends the list.
  Bytes initials;
  for (uint32_t h = 0; h < 27; h++) Add32(initials, 4 * h);
  t.push_back({"world_trade_deposit_VoskzuvSortInitialTable", "u32", initials});
  Bytes countries;
  for (uint16_t c = 1; c <= 130; c++) Add16(countries, c);
  t.push_back({"world_trade_deposit_sCountryListTbl", "u16", countries});
  // Headword r's countries start at 4r; the last row ends the list.
  Bytes heads;
  for (uint32_t r = 0; r < 28; r++) {
    heads.push_back((uint8_t)(r == 27 ? 130 : 4 * r));
    heads.push_back((uint8_t)r);
  }
  t.push_back({"world_trade_deposit_sNationHeadTable", "u8", heads});
  t.push_back({"world_trade_deposit_WorldTrade_SexStringTable", "u32", Words({182, 180, 181, 182})});

  // The sub screen: seven figures in a row of 32 pixels, then the partner
  // cursor's rows; touch squares of 24 pixels around each figure.
  Bytes pos;
  for (uint32_t i = 0; i < 12; i++) Add16(pos, (uint16_t)(32 + 32 * (i % 7))), Add16(pos, 64);
  t.push_back({"world_trade_sublcd_sSubLcdObjPos", "u16", pos});
  Bytes figures;
  for (uint32_t i = 0; i < 7; i++)
    for (uint8_t v : {(uint8_t)44, (uint8_t)68, (uint8_t)(20 + 32 * i), (uint8_t)(44 + 32 * i)}) figures.push_back(v);
  for (uint8_t v : {255, 0, 0, 0}) figures.push_back(v);
  t.push_back({"world_trade_sublcd_sSubLcdObjTouchRects", "u8", figures});
  t.push_back({"world_trade_sublcd_sFieldObjCharOffsets", "u16", U16s({0, 512, 1024, 1536, 2048, 2560, 3072, 3584})});
  Bytes looks;
  for (uint8_t l = 0; l < 16; l++) looks.push_back((uint8_t)(l % 8));
  t.push_back({"world_trade_sublcd_sFieldObjPalettes", "u8", looks});

  // The title menu: items 40 pixels apart; texts 46-48, or 49-51 with a deposit.
  t.push_back({"world_trade_title_sTitleCursorPos", "u16", U16s({128, 56, 128, 96, 128, 136})});
  t.push_back({"world_trade_title_sTitleTouchRects", "u8",
               Bytes({40, 72, 72, 192, 80, 112, 72, 192, 120, 152, 72, 192, 255, 0, 0, 0})});
  t.push_back({"world_trade_title_sTitleMenuMsgTable", "u32", Words({46, 47, 48, 49, 47, 48})});

  // The box page: 6 x 5 slots 24 pixels apart, the back button (30) and the
  // title bar (31); its touch squares, then next and previous box; up from
  // the top row reaches the title bar, whose left and right change the box.
  Bytes cursor, touch, moves;
  for (uint32_t i = 0; i < 30; i++) {
    const uint32_t x = 40 + 24 * (i % 6), y = 48 + 24 * (i / 6);
    Add16(cursor, (uint16_t)x), Add16(cursor, (uint16_t)y);
    for (uint32_t v : {y - 12, y + 11, x - 12, x + 11}) touch.push_back((uint8_t)v);
    const uint32_t r = i / 6, c = i % 6;
    for (uint32_t v : {r > 0 ? i - 6 : 31, r < 4 ? i + 6 : 30, c > 0 ? i - 1 : i, c < 5 ? i + 1 : i})
      moves.push_back((uint8_t)v);
  }
  Add16(cursor, 208), Add16(cursor, 168), Add16(cursor, 104), Add16(cursor, 16);
  for (uint8_t v : {128, 143, 192, 239, 8, 24, 160, 176, 8, 24, 32, 48, 255, 0, 0, 0}) touch.push_back(v);
  for (uint8_t v : {29, 31, 30, 30, 30, 0, 99, 101}) moves.push_back(v);
  t.push_back({"world_trade_box_sCursorPos", "u16", cursor});
  t.push_back({"world_trade_box_sBoxTouchRects", "u8", touch});
  t.push_back({"world_trade_box_sCursorMoveTable", "u8", moves});
  Bytes ribbons;
  for (uint32_t r = 0; r < 15; r++) Add32(ribbons, 120 + r);
  t.push_back({"world_trade_box_sRibbonCheckTable", "u32", ribbons});
  t.push_back({"world_trade_box_sBoxArrowPos", "u16", U16s({176, 16, 32, 16})});

  // The deposit screen's six info windows, two columns of three.
  t.push_back({"world_trade_deposit_sInfoBmpTable", "u16", U16s({2, 4, 2, 7, 2, 10, 17, 4, 17, 7, 17, 10})});

  // The input component. Group 0 holds headword 0 alone; groups 1-8 three
  // headwords each from headword 1.
  Bytes ranges, offsets, headMsgs;
  for (uint32_t g = 0; g < 9; g++) {
    const uint32_t first = g == 0 ? 0 : 1 + 3 * (g - 1);
    Add32(ranges, first), Add32(ranges, g == 0 ? 1 : 3), Add32(offsets, first);
  }
  for (uint32_t h = 0; h < 27; h++) Add32(headMsgs, 160 + h);
  t.push_back({"world_trade_input_sHeadwordRange", "s32", ranges});
  t.push_back({"world_trade_input_sHeadOffset", "s32", offsets});
  t.push_back({"world_trade_input_sHeadwordMsg", "u32", headMsgs});
  // A 3 x 3 grid of groups over the back button (9) and the any button (10).
  auto grid = [](bool any) {
    Bytes b;
    for (uint32_t i = 0; i < 9; i++) {
      const uint32_t r = i / 3, c = i % 3;
      for (uint32_t v : {r > 0 ? i - 3 : i, r < 2 ? i + 3 : 9u, c > 0 ? i - 1 : i, c < 2 ? i + 1 : i})
        b.push_back((uint8_t)v);
    }
    for (uint8_t v : {(uint8_t)6, (uint8_t)9, (uint8_t)9, (uint8_t)(any ? 10 : 9)}) b.push_back(v);
    if (any)
      for (uint8_t v : {8, 10, 9, 10}) b.push_back(v);
    return b;
  };
  t.push_back({"world_trade_input_sHead1KeyTable", "u8", grid(false)});
  t.push_back({"world_trade_input_sNationHead1KeyTable", "u8", grid(true)});
  t.push_back({"world_trade_input_sHead2KeyTable", "u8", Bytes({0, 1, 0, 0, 0, 2, 1, 1, 1, 3, 2, 2, 2, 3, 3, 3})});
  auto tiles = [](uint32_t n) {
    Bytes b;
    for (uint32_t i = 0; i < n; i++) b.push_back((uint8_t)(1 + 4 * (i % 3))), b.push_back((uint8_t)(4 + 4 * (i / 3)));
    return b;
  };
  t.push_back({"world_trade_input_sHead1CursorPos", "u8", tiles(10)});
  t.push_back({"world_trade_input_sNationHead1CursorPos", "u8", tiles(11)});
  auto rows = [](uint32_t n) {
    Bytes b;
    for (uint32_t i = 0; i < n; i++) b.push_back(144), b.push_back((uint8_t)(32 + 24 * i));
    return b;
  };
  t.push_back({"world_trade_input_sNameCursorPos", "u8", rows(5)});
  t.push_back({"world_trade_input_sNationCursorPos", "u8", rows(6)});
  t.push_back({"world_trade_input_sSexCursorPos", "u8", rows(4)});
  t.push_back({"world_trade_input_sLevelCursorPos", "u8", rows(5)});
  Bytes head1Wins;
  for (uint32_t i = 0; i < 16; i++) {
    const uint8_t x = (uint8_t)(i < 9 ? 18 + 4 * (i % 3) : 18), y = (uint8_t)(i < 9 ? 4 + 4 * (i / 3) : i == 14 ? 1 : 17);
    for (uint8_t v : {x, y, (uint8_t)(i < 9 ? 4 : 12), (uint8_t)2}) head1Wins.push_back(v);
  }
  t.push_back({"world_trade_input_sHead1WinPos", "u8", head1Wins});
  auto listWins = [](uint32_t n) {
    Bytes b;
    for (uint32_t i = 0; i < n; i++)
      for (uint8_t v : {(uint8_t)19, (uint8_t)(3 + 3 * i), (uint8_t)10, (uint8_t)2}) b.push_back(v);
    return b;
  };
  t.push_back({"world_trade_input_sNameWinPos", "u8", listWins(6)});
  t.push_back({"world_trade_input_sNationWinPos", "u8", listWins(6)});
  t.push_back({"world_trade_input_sSexWinPos", "u8", listWins(3)});
  t.push_back({"world_trade_input_sLevelWinPos", "u8", listWins(5)});
  // Touch areas in position order, then the end marker.
  auto touchRows = [](uint32_t n) {
    Bytes b;
    for (uint32_t i = 0; i < n; i++)
      for (uint8_t v : {(uint8_t)(8 + 16 * i), (uint8_t)(8 + 16 * i + 15), (uint8_t)136, (uint8_t)250}) b.push_back(v);
    for (uint8_t v : {255, 0, 0, 0}) b.push_back(v);
    return b;
  };
  t.push_back({"world_trade_input_sHead1TouchTbl", "u8", touchRows(10)});
  t.push_back({"world_trade_input_sNationHead1TouchTbl", "u8", touchRows(11)});
  t.push_back({"world_trade_input_sHead2TouchTbl", "u8", touchRows(4)});
  t.push_back({"world_trade_input_sNameTouchTbl", "u8", touchRows(7)});
  t.push_back({"world_trade_input_sNationTouchTbl", "u8", touchRows(8)});
  t.push_back({"world_trade_input_sSexTouchTbl", "u8", touchRows(4)});
  Bytes sexes;
  for (int32_t v : {0, 1, 2, -2}) Add32(sexes, (uint32_t)v);
  t.push_back({"world_trade_input_sSexSelectTable", "s32", sexes});
  {
    // The search screen: item i's cursor at (16 + 120 column, 24 + 32 row),
    // its touch rectangle 24 pixels high and 112 wide there.
    Bytes cursor, rects, cells;
    for (uint32_t i = 0; i < 7; i++) {
      const uint32_t column = i < 4 ? 0 : 1, row = i < 4 ? i : i - 4;
      const uint32_t x = 16 + 120 * column, y = 24 + 32 * row;
      for (uint32_t v : {x, y, 1u, 2u}) Add16(cursor, (uint16_t)v);
      for (uint32_t v : {y, y + 23, x, x + 111}) rects.push_back((uint8_t)v);
      cells.push_back((uint8_t)column);
      cells.push_back((uint8_t)row);
    }
    for (int k = 0; k < 4; k++) rects.push_back(255);
    t.push_back({"world_trade_search_sSearchCursorPos", "u16", cursor});
    t.push_back({"world_trade_search_sSearchTouchRects", "u8", rects});
    t.push_back({"world_trade_search_sSearchCursorTable", "u8", cells});
    Bytes wins;
    // Conditions and buttons in two columns; the 28-tile country windows
    // at the left edge.
    for (uint32_t i = 0; i < 11; i++) {
      Add16(wins, (uint16_t)(i == 6 || i == 7 ? 2 : 2 + 14 * (i % 2)));
      Add16(wins, (uint16_t)(4 + 2 * i));
    }
    t.push_back({"world_trade_search_sSearchInfoWinPos", "u16", Bytes(wins.begin(), wins.begin() + 24)});
    t.push_back({"world_trade_search_sSearchCountryWinPos", "u16", Bytes(wins.begin() + 24, wins.begin() + 32)});
    t.push_back({"world_trade_search_sSearchButtonWinPos", "u16", Bytes(wins.begin() + 32, wins.begin() + 44)});
    // The own deposit's fourteen information windows: two columns of rows.
    Bytes info;
    for (uint32_t i = 0; i < 14; i++)
      for (uint32_t v : {2 + 15 * (i / 7), 3 + 2 * (i % 7), 11u, 2u}) Add32(info, v);
    t.push_back({"world_trade_myvosk_sMyVoskInfoWinPos", "u32", info});
    // The partner screen: sixteen windows on main layer 2 (the right column
    // wide enough for the wish's level at x 104), results in a ring (left i - 1,
    // right i + 1), and the offer and back buttons along the bottom.
    Bytes partnerWins, ring;
    for (uint32_t i = 0; i < 16; i++)
      for (uint32_t v : {2 + 15 * (i / 8), 3 + 2 * (i % 8), 15u - 2 * (1 - i / 8), 2u, 2u}) Add32(partnerWins, v);
    for (uint32_t i = 0; i < 7; i++) {
      ring.push_back((uint8_t)((i + 6) % 7));
      ring.push_back((uint8_t)((i + 1) % 7));
    }
    t.push_back({"world_trade_partner_sPartnerInfoWinPos", "u32", partnerWins});
    t.push_back({"world_trade_partner_sPartnerKeyTbl", "u8", ring});
    t.push_back({"world_trade_partner_sPartnerTouchRects", "u8", Bytes({168, 183, 8, 111, 168, 183, 136, 239, 255, 255, 255, 255})});
  }
}

}  // namespace m2kit

namespace m2kit {

// Archive 95, the trade station's graphics at their smallest: a palette in
// each palette member, a tile in each character member, blank screens, and
// for the three actor sets one cell with enough looping sequences (the
// cursor's decide and the back button's press play once and end).
std::vector<romfix::File> WorldTradeArchives() {
  std::vector<Bytes> m(42);
  for (uint32_t p : {0u, 1u, 3u, 4u, 5u, 7u, 8u}) m[p] = Palettes(std::vector<uint16_t>(48, 0x7FFF));
  for (uint32_t c : {9u, 10u, 13u, 14u, 15u}) m[c] = ObjTiles(1, 1);
  for (uint32_t sc : {20u, 21u, 31u, 32u, 33u, 34u}) m[sc] = Screen(0);
  // The input component's layer: tile 0 clear, tile 1 solid colour 1; its
  // selection screens a panel of tile 1 in the frame's 16 left columns and
  // 20 rows, so a frame drawn where it should not be shows.
  Bytes layerTiles(64, 0);
  std::fill(layerTiles.begin() + 32, layerTiles.end(), (uint8_t)0x11);
  m[12] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, layerTiles)});
  std::vector<uint16_t> panel(32 * 24, 0);
  for (uint32_t y = 0; y < 20; y++)
    for (uint32_t x = 0; x < 16; x++) panel[y * 32 + x] = 1;
  for (uint32_t sc : {26u, 27u, 28u}) m[sc] = Screen(panel);
  m[17] = ObjTiles(4, 2), m[18] = OneCell(0, 0), m[19] = Sequences(42, {1});
  m[36] = ObjTiles(4, 3), m[37] = OneCell(0, 0), m[38] = Sequences(44, {});
  m[39] = ObjTiles(4, 4), m[40] = OneCell(0, 0), m[41] = Sequences(44, {12});
  return {{ArchivePath(95), romfix::Varc(m)}};
}

}  // namespace m2kit
