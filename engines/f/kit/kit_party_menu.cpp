// Engine F's kit: the party menu's graphics archive (20). Member 22 holds
// the three member panel frames on a 32 x 18 tile screen, rows 0-5, 6-11
// and 12-17; each entry is kPartyPanelEntry(frame, row, column). Its
// tables: the panels in two columns (even slots left) and three rows, the
// back button under the right column with the confirm button above it in
// the selection modes, the party balls' buttons in the same grid on the
// touch screen.
#include "fkit.h"

#include "romfix/fgfxfix.h"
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
  // The sprites: one sheet for the menu's own, another for the held-item
  // icon, each with the 16 three-frame sequences; the menu's palette has
  // the cursor's grey row after its own.
  menu[kPartyMenuSpriteChars] = SpriteChars(0x12);
  menu[kPartyMenuSpriteCells] = SpriteCells();
  menu[kPartyMenuSpriteAnims] = SpriteAnims();
  // The held-item sheet's three: an item, mail, a capsule.
  menu[kPartyHeldItemCells] = SpriteSheetCells(3);
  menu[kPartyHeldItemAnims] = SpriteSheetAnims(3);
  menu[kPartyHeldItemChars] = SpriteChars(2, 6, 0x34);
  for (uint32_t m : {kPartyMenuSpritePalette, kPartyHeldItemPalette}) {
    std::vector<uint16_t> colours(m == kPartyMenuSpritePalette ? 32 : 16);
    for (uint32_t c = 0; c < colours.size(); c++) colours[c] = (uint16_t)(kPartyMenuColourBase(m) + c);
    menu[m] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  }
  // The link partner preview's panel frame sprite, in two palettes.
  menu[0] = SpriteAnims();
  menu[1] = SpriteCells();
  menu[2] = SpriteChars(kLinkPanelFrameByte);
  std::vector<uint16_t> frame(32);
  for (uint32_t c = 0; c < frame.size(); c++) frame[c] = (uint16_t)(kPartyMenuColourBase(8) + c);
  menu[8] = romfix::G2dFile({romfix::G2dPltt(3, frame)});
  f->push_back({ArchivePath(kPartyMenuArchive), romfix::Varc(menu)});
  // The resource lists {archive, member, compressed, id, screen, palette
  // rows}. Characters: 0 the ball, 1 the menu's on the main screen, 2 the
  // held item's, 3 the press effect's on the touch screen, 4-9 the species
  // icons' (any icon until a member's replaces it). Palettes: 0 the menu's
  // (rows 0-1), 1 the held item's (row 2), 2 the icons' (rows 3-5), 3 the
  // touch screen's. Cells and animations: 0 the menu's, 1 the held item's,
  // 2 the icons'.
  const uint32_t a = kPartyMenuArchive;
  std::vector<std::array<uint32_t, 6>> chars = {{a, kPartyMenuSpriteChars, 0, 0, 1, 0},
                                                 {a, kPartyMenuSpriteChars, 0, 1, 1, 0},
                                                 {a, kPartyHeldItemChars, 0, 2, 1, 0},
                                                 {a, kPartyMenuSpriteChars, 0, 3, 2, 0}};
  for (uint32_t slot = 0; slot < 6; slot++) chars.push_back({19, 7, 0, 4 + slot, 1, 0});
  f->push_back({kPartyMenuResourceLists[0], romfix::FSpriteResourceTable(0, chars)});
  f->push_back({kPartyMenuResourceLists[1], romfix::FSpriteResourceTable(1, {{a, kPartyMenuSpritePalette, 0, 0, 1, 2},
                                                                             {a, kPartyHeldItemPalette, 0, 1, 1, 1},
                                                                             {19, 0, 0, 2, 1, 3},
                                                                             {a, kPartyMenuSpritePalette, 0, 3, 2, 1}})});
  f->push_back({kPartyMenuResourceLists[2], romfix::FSpriteResourceTable(2, {{a, kPartyMenuSpriteCells, 0, 0, 0, 0},
                                                                             {a, kPartyHeldItemCells, 0, 1, 0, 0},
                                                                             {19, 2, 0, 2, 0, 0}})});
  f->push_back({kPartyMenuResourceLists[3], romfix::FSpriteResourceTable(3, {{a, kPartyMenuSpriteAnims, 0, 0, 0, 0},
                                                                             {a, kPartyHeldItemAnims, 0, 1, 0, 0},
                                                                             {19, 1, 0, 2, 0, 0}})});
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
  // The 23 sprite templates: the cursor and switch cursor at the first
  // panel, the confirm and back buttons where their cursor places are,
  // the status, held-item and seal icons on the menu's and the held
  // item's resources, the press effect on the touch screen's.
  Bytes sprites;
  auto sprite = [&](int16_t x, int16_t y, uint32_t priority, int32_t ch, int32_t pl, int32_t cell, uint32_t vram) {
    Add16(sprites, (uint16_t)x), Add16(sprites, (uint16_t)y), Add16(sprites, 0), Add16(sprites, 0);
    for (int32_t v : {(int32_t)priority, 0, (int32_t)vram, ch, pl, cell, cell, -1, -1, 1, 0}) Add32(sprites, (uint32_t)v);
  };
  sprite(64, 24, 2, 1, 0, 0, 1);
  sprite(64, 24, 3, 1, 0, 0, 1);
  sprite(224, 160, 4, 1, 0, 0, 1);
  sprite(224, 176, 4, 1, 0, 0, 1);
  for (uint32_t slot = 0; slot < 6; slot++) sprite(kPartyStatusX(slot), kPartyStatusY(slot), 1, 1, 0, 0, 1);
  for (uint32_t slot = 0; slot < 6; slot++) sprite(0, 0, 0, 2, 1, 1, 1);
  for (uint32_t slot = 0; slot < 6; slot++) sprite(0, 0, 0, 1, 0, 0, 1);
  sprite(0, 0, 0, 3, 3, 0, 2);
  t->push_back({"party_menu_sprites_sSpriteTemplates", "s16*3,u16,s32*11", sprites});
  Bytes paths;
  for (uint32_t i = 0; i < 7; i++) {
    std::string p = i < 4 ? kPartyMenuResourceLists[i] : "";
    p.resize(32, '\0');
    paths.insert(paths.end(), p.begin(), p.end());
  }
  t->push_back({"party_menu_sprites_sSpriteResourceList", "u8", paths});
}

}  // namespace fkit
