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
