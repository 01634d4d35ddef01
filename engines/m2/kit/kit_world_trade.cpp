// Engine M2's kit: the trade station's tables: its VRAM banks, its actor
// system, the message ids of the sub screen's explanation lines, and the
// wish tables (level ranges, headwords, countries, sex marks).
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
  for (uint32_t i = 0; i < 11; i++) {
    Add16(wins, (uint16_t)(2 + 14 * (i % 2)));
    Add16(wins, (uint16_t)(4 + 2 * i));
  }
  t.push_back({"world_trade_search_sSearchInfoWinPos", "u16", Bytes(wins.begin(), wins.begin() + 24)});
  t.push_back({"world_trade_search_sSearchCountryWinPos", "u16", Bytes(wins.begin() + 24, wins.begin() + 32)});
  t.push_back({"world_trade_search_sSearchButtonWinPos", "u16", Bytes(wins.begin() + 32, wins.begin() + 44)});
  // The own deposit's fourteen information windows: two columns of rows.
  Bytes info;
  for (uint32_t i = 0; i < 14; i++)
    for (uint32_t v : {2 + 15 * (i / 7), 3 + 2 * (i % 7), 12u, 2u}) Add32(info, v);
  t.push_back({"world_trade_myvosk_sMyVoskInfoWinPos", "u32", info});
  // The partner screen: sixteen windows, results in a ring (left i - 1,
  // right i + 1), and the offer and back buttons along the bottom.
  Bytes partnerWins, ring;
  for (uint32_t i = 0; i < 16; i++)
    for (uint32_t v : {2 + 15 * (i / 8), 3 + 2 * (i % 8), 12u, 2u, i < 8 ? 2u : 3u}) Add32(partnerWins, v);
  for (uint32_t i = 0; i < 7; i++) {
    ring.push_back((uint8_t)((i + 6) % 7));
    ring.push_back((uint8_t)((i + 1) % 7));
  }
  t.push_back({"world_trade_partner_sPartnerInfoWinPos", "u32", partnerWins});
  t.push_back({"world_trade_partner_sPartnerKeyTbl", "u8", ring});
  t.push_back({"world_trade_partner_sPartnerTouchRects", "u8", Bytes({168, 183, 8, 111, 168, 183, 136, 239, 255, 255, 255, 255})});
}

}  // namespace m2kit
