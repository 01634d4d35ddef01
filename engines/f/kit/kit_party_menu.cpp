// Engine F's kit: the party menu's graphics archive (20). Member 22 holds
// the three member panel frames on a 32 x 18 tile screen, rows 0-5, 6-11
// and 12-17; each entry is kPartyPanelEntry(frame, row, column). Its
// tables: the panels in two columns (even slots left) and three rows, the
// back button under the right column with the confirm button above it in
// the selection modes, the party balls' buttons in the same grid on the
// touch screen.
#include "fkit.h"

#include "romfix/romfix.h"

namespace fkit {

void AddPartyMenuFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> menu(kPartyMenuMembers);
  std::vector<uint16_t> panels(32 * 18);
  for (uint32_t row = 0; row < 18; row++)
    for (uint32_t column = 0; column < 32; column++)
      panels[row * 32 + column] = kPartyPanelEntry(row / 6, row % 6, column);
  menu[kPartyPanelMember] = romfix::G2dFile({romfix::G2dScrn(256, 144, 0, panels)});
  // The backgrounds of both screens and the touch buttons' tiles: a few
  // tiles each, a screen of the first four, palettes counting up (the main
  // one holds the panels' variants in palettes 3-10).
  std::vector<uint16_t> screen(32 * 32);
  for (uint32_t i = 0; i < screen.size(); i++) screen[i] = (uint16_t)(i % 4);
  for (uint32_t m : {kPartyMenuTouchTiles, kPartyMenuSubTiles, kPartyMenuMainTiles})
    menu[m] = romfix::G2dFile({romfix::G2dChar(1, 32, 3, Bytes(32 * 32, (uint8_t)(0x11 * (m % 15 + 1))))});
  for (uint32_t m : {kPartyMenuSubTilemap, kPartyMenuMainTilemap})
    menu[m] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, screen)});
  for (uint32_t m : {kPartyMenuTouchPalette, kPartyMenuSubPalette, kPartyMenuMainPalette}) {
    std::vector<uint16_t> colours(m == kPartyMenuMainPalette ? 256 : 16);
    for (uint32_t c = 0; c < colours.size(); c++) colours[c] = (uint16_t)(kPartyMenuColourBase(m) + c);
    menu[m] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  }
  f->push_back({ArchivePath(kPartyMenuArchive), romfix::Varc(menu)});
}

namespace {

// The cursor grid: down the columns, across the rows, the last row down to
// the buttons (confirm, then back, in the selection modes).
Bytes CursorTable(bool confirm) {
  constexpr uint8_t kNone = 0xFF;
  Bytes t;
  for (uint32_t p = 0; p < 8; p++) {
    uint8_t x = 0, y = 0, up = kNone, down = kNone, left = kNone, right = kNone;
    if (p < 6) {
      x = (uint8_t)((p % 2) * 128 + 64), y = (uint8_t)((p / 2) * 48 + 24);
      up = p >= 2 ? (uint8_t)(p - 2) : kNone;
      down = p < 4 ? (uint8_t)(p + 2) : confirm ? 6 : 7;
      left = p % 2 ? (uint8_t)(p - 1) : kNone;
      right = p % 2 ? kNone : (uint8_t)(p + 1);
    } else if (p == 6 && confirm) {
      x = 224, y = 160, down = 7;
    } else if (p == 7) {
      x = 224, y = 176, up = confirm ? 6 : 5;
    }
    t.insert(t.end(), {x, y, 0, 0, up, down, left, right});
  }
  return t;
}

}  // namespace

void AddPartyMenuTables(std::vector<Table> *t) {
  // The menu runs without an overlay of its own in the kit.
  Bytes app;
  for (uint32_t v : {0u, 0u, 0u, 0xFFFFFFFFu}) Add32(app, v);
  t->push_back({"party_menu_app_gVoskelPartyAppTemplate", "ptr*3,u32", app});
  t->push_back({"party_menu_input_sCursorPosTable_Basic", "u8*8", CursorTable(false)});
  t->push_back({"party_menu_input_sCursorPosTable_SelectEgg", "u8*8", CursorTable(false)});
  t->push_back({"party_menu_input_sCursorPosTable_MultiBattle", "u8*8", CursorTable(false)});
  t->push_back({"party_menu_input_sCursorPosTable_SelectOrder", "u8*8", CursorTable(true)});
  // Down from back to the top row, up from a button to the bottom row, the
  // last member's column first.
  t->push_back({"party_menu_input_sButtonExitCandidateRows", "u8",
                Bytes{0, 1, 2, 3, 4, 5, 1, 0, 3, 2, 5, 4, 4, 2, 0, 5, 3, 1, 5, 3, 1, 4, 2, 0}});
  Bytes at, rects;
  for (uint32_t slot = 0; slot < 6; slot++) {
    const uint8_t x = kPartyBallButtonX(slot), y = kPartyBallButtonY(slot);
    at.insert(at.end(), {x, y});
    rects.insert(rects.end(), {(uint8_t)(y * 8), (uint8_t)(y * 8 + 40), (uint8_t)(x * 8), (uint8_t)(x * 8 + 40)});
  }
  rects.insert(rects.end(), {0xFF, 0, 0, 0});
  t->push_back({"party_menu_input_sTouchScreenButtonCoords", "u8*2", at});
  // Panels in two columns, the right one a tile lower in the normal layout;
  // the icon and the ball inside the panel's top left.
  Bytes panels;
  for (uint32_t layout = 0; layout < 2; layout++)
    for (uint32_t slot = 0; slot < 6; slot++) {
      const uint16_t x = kPartyPanelX(slot), y = kPartyPanelY(layout, slot);
      for (uint16_t v : {x, y, (uint16_t)(x * 8 + 16), (uint16_t)(y * 8 + 16), (uint16_t)(x * 8 + 8), (uint16_t)(y * 8 + 8)})
        Add16(panels, v);
    }
  t->push_back({"party_menu_panels_sMemberPanelTemplates", "u16*6", panels});
  // Five windows a slot on the texts' layer (1) inside its panel: name,
  // level, HP, HP bar, comment; sets 6-8 are the multi-battle layout's
  // odd slots; the last, the selection modes' back button.
  Bytes memberWindows;
  for (uint32_t set = 0; set < 9; set++) {
    const uint32_t slot = set < 6 ? set : 1 + 2 * (set - 6), layout = set < 6 ? 0 : 1;
    const uint8_t x = (uint8_t)kPartyPanelX(slot), y = (uint8_t)kPartyPanelY(layout, slot);
    uint16_t tile = (uint16_t)(1 + slot * kPartyMemberWindowTiles);
    const uint8_t rects[5][4] = {{4, 1, 9, 2}, {1, 4, 4, 2}, {9, 4, 7, 2}, {6, 3, 9, 1}, {5, 3, 10, 2}};
    for (const auto &r : rects) {
      memberWindows.insert(memberWindows.end(), {1, (uint8_t)(x + r[0]), (uint8_t)(y + r[1]), r[2], r[3], (uint8_t)(3 + slot)});
      Add16(memberWindows, tile);
      tile = (uint16_t)(tile + r[2] * r[3]);
    }
  }
  memberWindows.insert(memberWindows.end(), {0, 26, 0, 6, 2, 15});
  Add16(memberWindows, 400);
  t->push_back({"party_menu_panels_sMemberWindowTemplates", "u8*6,u16", memberWindows});
  // On the messages' layer (0): back, confirm, the short, medium and long
  // messages, the item or mail submenu and the move list, past the frames'
  // tiles and before the context window's (576).
  Bytes textWindows;
  const uint8_t texts[7][5] = {{26, 22, 6, 2, 15}, {26, 20, 6, 2, 15}, {1, 21, 20, 2, 15}, {1, 21, 18, 2, 15},
                               {2, 19, 27, 4, 15}, {19, 13, 12, 6, 14}, {19, 9, 12, 8, 14}};
  const uint16_t textTiles[7] = {400, 412, 40, 80, 116, 224, 300};
  for (uint32_t w = 0; w < 7; w++) {
    textWindows.insert(textWindows.end(), {0, texts[w][0], texts[w][1], texts[w][2], texts[w][3], texts[w][4]});
    Add16(textWindows, textTiles[w]);
  }
  t->push_back({"party_menu_panels_sTextWindows", "u8*6,u16", textWindows});
  // Main 0-3 and sub 0-1 (layers 4 and 5) as 32 x 32 text layers; the
  // panel frames share the background's tiles.
  Bytes layers;
  const uint8_t bases[6][3] = {{31, 0, 0}, {30, 2, 1}, {29, 3, 2}, {28, 3, 3}, {31, 0, 0}, {30, 1, 1}};
  for (const auto &b : bases) {
    Add32(layers, 0), Add32(layers, 0), Add32(layers, 0x800), Add32(layers, 0);
    layers.insert(layers.end(), {1, 0, b[0], b[1], 0, b[2], 0, 0});
    Add32(layers, 0);
  }
  t->push_back({"party_menu_app_sPartyMenuLayers", "s32*2,u32*2,u8*8,u32", layers});
  Bytes modes;
  for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(modes, v);
  t->push_back({"party_menu_app_sPartyMenuModes", "u32*4", modes});
  Bytes yesNo = {0, 23, 13, 6, 4, 3};
  Add16(yesNo, 700);
  t->push_back({"party_menu_panels_sYesNoChoiceTemplate", "u8*6,u16", yesNo});
  Bytes names;
  for (uint32_t slot = 0; slot < 6; slot++) Add16(names, (uint16_t)(kPartySlotNameMessage + slot));
  t->push_back({"party_menu_panels_sPartySlotNicknameTemplates", "u16", names});
  t->push_back({"party_menu_input_TouchScreenPartyBalls", "u8*4", rects});
  Bytes fieldMoves;
  for (uint16_t move : kPartyFieldMoves) Add16(fieldMoves, move);
  t->push_back({"party_menu_actions_sFieldMoves", "u16", fieldMoves});
}

}  // namespace fkit
