// The battle screen's display pieces: the health boxes' templates, parts
// sheet and runs, and their members of archive 27.
#include "fkit.h"

#include "romfix/fgfxfix.h"
#include "romfix/romfix.h"

namespace fkit {

namespace {

// A sprite template: position, animation 0, the resources by id (no
// multi-cells), main-screen VRAM unless `vram` says the lower screen's (2).
Bytes Template(int16_t x, int16_t y, uint32_t chars, uint32_t palette, uint32_t cells, uint32_t anims,
               uint32_t priority, uint32_t vram = 1) {
  Bytes b;
  Add16(b, (uint16_t)x), Add16(b, (uint16_t)y), Add16(b, 0), Add16(b, 0);
  for (uint32_t v : {priority, 0u, vram, chars, palette, cells, anims, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0u}) Add32(b, v);
  return b;
}

Bytes Runs(std::initializer_list<uint16_t> values, uint32_t rows) {
  Bytes b;
  for (uint32_t r = 0; r < rows; r++)
    for (uint16_t v : values) Add16(b, v);
  return b;
}

}  // namespace

void AddLinkScreenFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> picture(9);
  picture[0] = romfix::G2dFile({romfix::G2dChar(1, 32, 3, Bytes(32 * 32, kLinkPictureTileByte))});
  std::vector<uint16_t> colours(256);
  for (uint32_t c = 0; c < colours.size(); c++) colours[c] = kLinkPictureColour(c);
  picture[1] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  for (uint32_t m : {2u, 3u, 4u}) {
    std::vector<uint16_t> screen(32 * 32);
    for (uint32_t i = 0; i < screen.size(); i++) screen[i] = (uint16_t)(m * 4 + i % 4);
    picture[m] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, screen)});
  }
  // The balls' two palettes and the marks' sprite.
  std::vector<uint16_t> balls(32);
  for (uint32_t c = 0; c < balls.size(); c++) balls[c] = (uint16_t)(0x2400 + c);
  picture[8] = romfix::G2dFile({romfix::G2dPltt(3, balls)});
  picture[5] = SpriteChars(kLinkMarkByte);
  picture[6] = SpriteCells();
  picture[7] = SpriteAnims();
  f->push_back({ArchivePath(kLinkPictureArchive), romfix::Varc(picture)});
}

void AddBattleDisplayTables(std::vector<Table> *t) {
  // The link result's shift: the backgrounds' steps and the sprites'
  // offsets that follow them; its yes/no window beside the message.
  Bytes shift;
  for (uint8_t i = 0; i < kLinkShiftSteps; i++) shift.push_back(kLinkShiftStep[i]), shift.push_back(kLinkShiftOffset[i]);
  t->push_back({"link_battle_vs_screen_sShiftSteps", "u8", shift});
  t->push_back({"link_battle_vs_screen_sYesNoTemplate", "u8*6,u16", Bytes{0, 25, 13, 6, 4, 13, 148, 0}});
  // The link screens' main layers 0-3, each on its own screen and
  // character base, 256 x 256 pixels, for the preview and for the VS picture; text modes.
  Bytes linkLayers, linkModes;
  for (uint32_t screen = 0; screen < 2; screen++)
    for (uint8_t layer = 0; layer < 4; layer++) {
      // The VS picture's three layers share the tiles loaded for layer 1.
      const uint8_t chars = screen == 1 && layer > 0 ? 2 : (uint8_t)(layer + 1);
      Bytes l = LayerTemplate(layer, chars, layer);
      l[16] = 1;  // 32 x 32 cells
      linkLayers.insert(linkLayers.end(), l.begin(), l.end());
    }
  for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(linkModes, v);
  t->push_back({"link_battle_screen_sLayerTemplates", "s32*2,u32*2,u8*8,u32", linkLayers});
  t->push_back({"link_battle_screen_sGraphicsModes", "u32*4", linkModes});
  Bytes panelWindows, panelPlaces;
  uint16_t tile = 1;
  for (uint32_t p = 0; p < 6; p++) {
    panelPlaces.insert(panelPlaces.end(), {kLinkPanelX(p), kLinkPanelY(p)});
    for (uint32_t i = 0; i < 4; i++) {
      const KitLinkPanelWindow &w = kLinkPanelWindows[i];
      const uint8_t palette = i == 3 ? (uint8_t)(kLinkPanelBarPalette + p) : kLinkPanelTextPalette;
      panelWindows.insert(panelWindows.end(), {kLinkPanelWindowLayer, (uint8_t)(kLinkPanelX(p) + w.x),
                                               (uint8_t)(kLinkPanelY(p) + w.y), w.width, w.height, palette});
      Add16(panelWindows, tile);
      tile = (uint16_t)(tile + w.width * w.height);
    }
  }
  t->push_back({"link_battle_screen_sPanelWindowTemplates", "u8*6,u16", panelWindows});
  t->push_back({"link_battle_screen_sPanelPositions", "u8", panelPlaces});
  // The screens' sprites: 128 OAM entries, characters below the names'
  // tiles at 0x7600-0x7FFF; each panel's five sprites by resource id (the
  // capsule takes the held item's sheet) and their places; the balls' and
  // marks' sprites and each group's first ball.
  Bytes oam, chars, room;
  for (uint32_t v : {0, 128, 0, 32, 0, 128, 0, 32}) Add32(oam, v);
  for (uint32_t v : {32, 0x6000, 0x4000, 0x200010, 0x200010}) Add32(chars, v);
  for (uint32_t v : {16, 8, 8, 8, 0, 0}) Add32(room, v);
  t->push_back({"link_battle_screen_sOamTemplate", "s32*8", oam});
  t->push_back({"link_battle_screen_sCharTemplate", "s32,u32*4", chars});
  t->push_back({"link_battle_screen_sSpriteCapacities", "s32*6", room});
  Bytes panelSprites, panelSpritePlaces;
  for (uint32_t p = 0; p < 6; p++)
    for (uint32_t i = 0; i < 5; i++) {
      const uint32_t ids[5][4] = {{47113 + p, 47112, 47113, 47113},
                                  {47119, 47113, 47114, 47114},
                                  {47119, 47113, 47114, 47114},
                                  {47120, 47114, 47115, 47115},
                                  {47121, 47115, 47116, 47116}};
      for (uint32_t v : {ids[i][0], ids[i][1], ids[i][2], ids[i][3], 1u, i == 4 ? 1u : 0u, 0u}) Add32(panelSprites, v);
      panelSpritePlaces.insert(panelSpritePlaces.end(), {kLinkPanelSpriteX(p, i), kLinkPanelSpriteY(p, i)});
    }
  t->push_back({"link_battle_screen_sPanelSprites", "s32*7", panelSprites});
  t->push_back({"link_battle_screen_sPanelSpritePositions", "u8", panelSpritePlaces});
  Bytes vsSprites;
  for (uint32_t i = 0; i < 14; i++) {
    const uint32_t id = i < 12 ? 47111 : 47112;
    for (uint32_t v : {id, 47111u, id, id, 1u, 0u, i < 12 ? 0u : 1u}) Add32(vsSprites, v);
  }
  vsSprites.insert(vsSprites.end(), {0, 3, 6, 9});
  t->push_back({"link_battle_vs_screen_sVsSprites", "s32*98,u8*4", vsSprites});
  const char *names[] = {"SoloPlayer", "SoloEnemy", "PlayerSlot1", "EnemySlot1", "PlayerSlot2", "EnemySlot2",
                         "NoPlayerVren", "Arrow"};
  for (uint32_t i = 0; i < kHealthBoxTemplates; i++) {
    const uint32_t m = kHealthBoxFirstMember + 3 * i;
    t->push_back({std::string("healthbox_sHealthBoxTemplate_") + names[i], "s16*3,u16,s32*11",
                  Template(kHealthBoxX[i], kHealthBoxY[i], m, kHealthBoxPaletteId, m + 1, m + 2, 0)});
  }
  // Tile t of the parts sheet is all t + 1, so a box's bytes name the
  // tiles copied into it.
  Bytes sheet;
  for (uint32_t tile = 0; tile < kHealthBoxPartsTiles; tile++) sheet.insert(sheet.end(), 32, (uint8_t)(tile + 1));
  t->push_back({"healthbox_sHealthBoxPartsBitmap", "u8", sheet});
  const auto &r = kHealthBoxRuns;
  t->push_back({"healthbox_sHPGaugeVRAMTransfer", "u16*4", Runs({r.gauge1, r.gaugeLength1, r.gauge2, 128}, 6)});
  t->push_back({"healthbox_sCurrentHPNumberVRAMTransfer", "u16*4", Runs({r.hp1, 64, r.hp2, 32}, 6)});
  t->push_back({"healthbox_sLevelIconVRAMTransfer", "u16*4", Runs({r.mark1, 32, r.mark2, 32}, 6)});
  t->push_back({"healthbox_sLevelNumberVRAMTransfer", "u16*4", Runs({r.level1, 96, r.level2, 96}, 6)});
  t->push_back({"healthbox_sBattlerNameVRAMTransfer", "u16*8",
                 Runs({r.name[0], 192, r.name[1], 192, r.name[2], 64, r.name[3], 64}, 6)});
  t->push_back({"healthbox_sMaxHPNumberVRAMTransfer", "u16*2", Runs({r.maxHP, 96}, 8)});
  t->push_back({"healthbox_sCaughtIconVRAMTransfer", "u16*2", Runs({r.caught, 32}, 8)});
  t->push_back({"healthbox_sStatusIconVRAMTransfer", "u16*2", Runs({r.status, 96}, 8)});
  t->push_back({"healthbox_sHPDisplayLeftVRAMTransfer", "u16*2", Runs({r.left, 32}, 8)});
  t->push_back({"healthbox_sHPDisplayRightVRAMTransfer", "u16*2", Runs({r.right, 32}, 8)});
  t->push_back({"healthbox_sHPDisplaySlashVRAMTransfer", "u16*2", Runs({r.slash, 32}, 6)});
  Bytes player, enemy, palettes, terrains;
  for (uint32_t terrain = 0; terrain < 24; terrain++) {
    Add16(player, (uint16_t)(kTerrainPlayerChars + terrain % 2));
    Add16(enemy, (uint16_t)(kTerrainEnemyChars + terrain % 2));
    for (uint32_t time = 0; time < 3; time++) Add16(palettes, (uint16_t)TerrainPaletteMember(terrain, time));
  }
  t->push_back({"battle_terrain_sTerrainSpriteSource_PlayerSide", "u16", player});
  t->push_back({"battle_terrain_sTerrainSpriteSource_EnemySide", "u16", enemy});
  t->push_back({"battle_terrain_sTerrainPaletteSource", "u16*3", palettes});
  for (uint32_t side = 0; side < 2; side++) {
    const uint32_t chars = side ? 20014 : 20013, cells = side ? 20006 : 20005;
    const Bytes one = Template(kTerrainX[side], kTerrainY[side], chars, 20009, cells, cells, 10);
    terrains.insert(terrains.end(), one.begin(), one.end());
  }
  t->push_back({"battle_terrain_sTerrainSpriteTemplates", "s16*3,u16,s32*11", terrains});
  // The lower screen's party balls, each side's on its own resources.
  t->push_back({"battle_subscreen_sPlayerPartyBallTemplate", "s16*3,u16,s32*11",
                Template(0, 0, 20023, 20023, 20015, 20015, 1, 2)});
  t->push_back({"battle_subscreen_sOpponentPartyBallTemplate", "s16*3,u16,s32*11",
                Template(0, 0, 20024, 20023, 20016, 20016, 1, 2)});
  // The level-up panel's star and creature icon on the upper screen.
  t->push_back({"battle_exp_task_sSpriteTemplate_LevelUpStar", "s16*3,u16,s32*11",
                Template(kLevelUpStarX, kLevelUpStarY, 20021, 20016, 20013, 20013, 0)});
  t->push_back({"battle_exp_task_sSpriteTemplate_LevelUpVoskIcon", "s16*3,u16,s32*11",
                Template(kLevelUpIconX, kLevelUpIconY, 20022, 20017, 20014, 20014, 0)});
  t->push_back({"party_gauge_sArrowTemplate", "s16*3,u16,s32*11", Template(0, 0, 20413, 20037, 20407, 20396, 1)});
  t->push_back({"party_gauge_sVoskballTemplate", "s16*3,u16,s32*11", Template(0, 0, 20413, 20037, 20407, 20396, 0)});
  const std::pair<const char *, const int16_t *> rows[] = {{"party_gauge_sArrowYPosOurs", kGaugeArrowYOurs},
                                                           {"party_gauge_sArrowYPosTheirs", kGaugeArrowYTheirs},
                                                           {"party_gauge_sVoskballYPosOurs", kGaugeBallYOurs},
                                                           {"party_gauge_sVoskballYPosTheirs", kGaugeBallYTheirs}};
  for (const auto &[name, ys] : rows) {
    Bytes b;
    for (uint32_t i = 0; i < 4; i++) Add16(b, (uint16_t)ys[i]);
    t->push_back({name, "s16", b});
  }
}

void AddBattleDisplayMembers(std::vector<Bytes> *archive) {
  if (archive->size() < kBattleDisplayMembers) archive->resize(kBattleDisplayMembers);
  auto &a = *archive;
  // Each box's characters: 128 tiles of colour 0; its cells and
  // animations.
  for (uint32_t i = 0; i < kHealthBoxTemplates; i++) {
    const uint32_t m = kHealthBoxFirstMember + 3 * i;
    a[m] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(8, 16, 3, Bytes(kHealthBoxCharBytes, 0))}));
    a[m + 1] = romfix::LzLiterals(SpriteCells());
    a[m + 2] = romfix::LzLiterals(SpriteAnims());
  }
  std::vector<uint16_t> box(16), park(16);
  for (uint32_t i = 0; i < 16; i++) box[i] = (uint16_t)(0x0400 + i), park[i] = (uint16_t)(0x0800 + i);
  a[kHealthBoxPaletteMember] = romfix::G2dFile({romfix::G2dPltt(3, box)});
  // The sub-menus' key cursor: its palette, characters, cells and
  // animations.
  a[kSubMenuCursorPaletteMember] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0x1C00))});
  a[kSubMenuCursorMember] = romfix::LzLiterals(SpriteChars(0x44));
  a[kSubMenuCursorMember + 1] = romfix::LzLiterals(SpriteCells());
  a[kSubMenuCursorMember + 2] = romfix::LzLiterals(SpriteAnims());
  a[kHealthBoxParkPaletteMember] = romfix::G2dFile({romfix::G2dPltt(3, park)});
  // The terrain patches: 128 x 64 pixels each telling where it lies; their
  // cells and animations; palettes named by their first colour.
  for (uint32_t m : {kTerrainPlayerChars, kTerrainPlayerChars + 1, kTerrainEnemyChars, kTerrainEnemyChars + 1}) {
    Bytes image(kTerrainImageBytes);
    for (uint32_t i = 0; i < kTerrainImageBytes; i++) image[i] = TerrainImageByte(m, i);
    a[m] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(8, 16, 3, image)}));
  }
  for (uint32_t m : {128u, 131u}) a[m] = romfix::LzLiterals(SpriteCells());
  for (uint32_t m : {129u, 132u}) a[m] = romfix::LzLiterals(SpriteAnims());
  // The lower screen's seven sprite palettes (balls, icons, cursor).
  std::vector<uint16_t> lower(7 * 16);
  for (uint32_t i = 0; i < lower.size(); i++) lower[i] = (uint16_t)(0x1800 + i);
  a[72] = romfix::G2dFile({romfix::G2dPltt(3, lower)});
  // The player's party balls (the link VS intro's too) and the opponent's:
  // a cell an animation (none, healthy, with a condition, fainted).
  a[207] = romfix::LzLiterals(SpriteSheetCells(kBallCells));
  a[208] = romfix::LzLiterals(SpriteChars(2, 2 * kBallCells, kLinkBallByte));
  a[209] = romfix::LzLiterals(SpriteSheetAnims(kBallCells));
  a[204] = romfix::LzLiterals(SpriteSheetCells(kBallCells));
  a[205] = romfix::LzLiterals(SpriteChars(2, 2 * kBallCells, kOpponentBallByte));
  a[206] = romfix::LzLiterals(SpriteSheetAnims(kBallCells));
  // The level-up panel's star: its two palettes, characters, cells and
  // animations.
  a[82] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(32, 0x2A2A))});
  a[256] = romfix::LzLiterals(SpriteChars(kLevelUpStarByte));
  a[257] = romfix::LzLiterals(SpriteCells());
  a[258] = romfix::LzLiterals(SpriteAnims());
  // The party gauge: its palette, characters, cells and animations.
  a[110] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0x3333))});
  a[340] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(4, 4, 3, Bytes(512, 0x55))}));
  a[341] = romfix::LzLiterals(SpriteCells());
  a[342] = romfix::LzLiterals(SpriteAnims());
  for (uint32_t m = kTerrainPalettes; m < kTerrainPalettes + 6; m++) {
    std::vector<uint16_t> colours(16, (uint16_t)(0x2000 + m));
    colours[0] = TerrainPaletteColour(m);
    a[m] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  }
}

}  // namespace fkit

namespace fkit {

namespace {

// The nearest rectangle from `from` in a direction (0 up, 1 down, 2 left,
// 3 right) by their centres; itself when none lies that way.
uint8_t Nearest(const std::vector<KitRect> &rects, uint32_t from, uint32_t direction) {
  auto cx = [](const KitRect &r) { return (r.left + r.right) / 2; };
  auto cy = [](const KitRect &r) { return (r.top + r.bottom) / 2; };
  const KitRect &a = rects[from];
  uint32_t best = from, bestDistance = ~0u;
  for (uint32_t i = 0; i < rects.size(); i++) {
    const int dx = cx(rects[i]) - cx(a), dy = cy(rects[i]) - cy(a);
    const bool ahead = direction == 0 ? dy < 0 : direction == 1 ? dy > 0 : direction == 2 ? dx < 0 : dx > 0;
    if (i == from || !ahead) continue;
    const int along = direction < 2 ? dy : dx, across = direction < 2 ? dx : dy;
    const uint32_t d = (uint32_t)(along * along + 4 * across * across);
    if (d < bestDistance) best = i, bestDistance = d;
  }
  return (uint8_t)best;
}

// A screen's touch rectangles (closed by a top of 0xFF) and its cursor
// positions with their nearest neighbours.
void AddScreenInput(std::vector<Table> *t, const std::vector<KitRect> &rects, const std::string &touch,
                    const std::string &cursor) {
  Bytes hits, positions;
  for (uint32_t i = 0; i < rects.size(); i++) {
    const KitRect &r = rects[i];
    for (uint8_t v : {r.top, r.bottom, r.left, r.right}) hits.push_back(v);
    for (uint8_t v : {r.left, r.top, r.right, r.bottom}) positions.push_back(v);
    for (uint32_t d = 0; d < 4; d++) positions.push_back(Nearest(rects, i, d));
  }
  for (uint8_t v : {0xFF, 0, 0, 0}) hits.push_back(v);
  t->push_back({touch, "u8", hits});
  t->push_back({cursor, "u8", positions});
}

}  // namespace

void AddBattleBagTables(std::vector<Table> *t) {
  const char *touch[3] = {"sMenuTouchRects", "sPocketMenuTouchRects", "sUseItemMenuTouchRects"};
  const char *cursor[3] = {"menuScreenCursorPositions", "pocketMenuScreenCursorPositions",
                           "useItemScreenCursorPositions"};
  for (uint32_t screen = 0; screen < 3; screen++)
    AddScreenInput(t, KitBagScreenRects(screen), std::string("battle_bag_") + touch[screen],
                   std::string("battle_bag_") + cursor[screen]);
  Bytes dims, layers;
  for (const auto &d : kKitBagButtonDims) dims.insert(dims.end(), d, d + 4);
  t->push_back({"battle_bag_sButtonDimensions", "u8", dims});
  // Layers 6, 5 and 4: the buttons' 512 x 512 background, then two 256 x
  // 256 window layers in front of it.
  for (uint8_t i = 0; i < 3; i++) {
    Add32(layers, 0), Add32(layers, 0), Add32(layers, i ? 0x800 : 0x2000), Add32(layers, 0);
    layers.insert(layers.end(), {(uint8_t)(i ? 1 : 4), 0, (uint8_t)(i ? 3 + i : 0), 1, 0, (uint8_t)(3 - i), 0, 0});
    Add32(layers, 0);
  }
  t->push_back({"battle_bag_sBgTemplates", "s32*2,u32*2,u8*8,u32", layers});
  t->push_back({"battle_bag_sBattlePocketIndexes", "u8", Bytes(kKitBattlePocketIndexes, kKitBattlePocketIndexes + 5)});
  Bytes modes;
  for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(modes, v);
  t->push_back({"battle_bag_sGraphicsModes", "u32*4", modes});
  // Windows: the message box on layer 4 after the frame's tiles' first; each
  // screen's on layer 5 from tile 109 (both layers share their tiles).
  auto window = [](Bytes &b, uint8_t layer, uint8_t x, uint8_t y, uint8_t w, uint8_t h, uint16_t &tile) {
    b.insert(b.end(), {layer, x, y, w, h, 15, (uint8_t)tile, (uint8_t)(tile >> 8)});
    tile = (uint16_t)(tile + w * h);
  };
  uint16_t tile = 1;
  Bytes box, menu, pocket, use;
  window(box, 4, 2, 19, 27, 4, tile);
  t->push_back({"battle_bag_sMessageBoxWindowTemplate", "u8*6,u16", box});
  const uint16_t screenTiles = tile;
  for (uint8_t i = 0; i < 4; i++) window(menu, 5, (uint8_t)(i % 2 * 16 + 1), (uint8_t)(i / 2 * 9 + 2), 14, 5, tile);
  window(menu, 5, 5, 20, 18, 3, tile);
  t->push_back({"battle_bag_sMenuScreenWindowTemplates", "u8*6,u16", menu});
  // A pocket page: two sets of six name and count windows on the same
  // places, then the pocket's name and the page numbers.
  tile = screenTiles;
  for (uint32_t set = 0; set < 2; set++)
    for (uint8_t s = 0; s < 6; s++) {
      const uint8_t x = (uint8_t)(s % 2 * 16), y = (uint8_t)(s / 2 * 5);
      window(pocket, 5, (uint8_t)(x + 1), y, 14, 3, tile);
      window(pocket, 5, (uint8_t)(x + 10), (uint8_t)(y + 3), 5, 2, tile);
    }
  window(pocket, 5, 10, 19, 10, 4, tile);
  window(pocket, 5, 20, 20, 7, 2, tile);
  t->push_back({"battle_bag_sPocketMenuScreenWindowTemplates", "u8*6,u16", pocket});
  tile = screenTiles;
  window(use, 5, 2, 1, 20, 2, tile);
  window(use, 5, 22, 1, 8, 2, tile);
  window(use, 5, 2, 4, 28, 6, tile);
  window(use, 5, 2, 20, 22, 3, tile);
  t->push_back({"battle_bag_useItemScreenWindowTemplates", "u8*6,u16", use});
  Bytes slotTexts;
  for (uint32_t s = 0; s < 6; s++) Add32(slotTexts, kKitBagSlotNameText(s)), Add32(slotTexts, kKitBagSlotNameText(s) + 1);
  t->push_back({"battle_bag_sPocketSlotTextIDs", "u32", slotTexts});
  // Sprites: room for the six icons, the cursor's and the hand's
  // resources; each icon its own characters and palette over shared cells
  // and animations; the icons' and the hand's places.
  Bytes capacities, icons, iconPlaces, handPlaces;
  for (uint32_t v : {8u, 8u, 3u, 3u, 0u, 0u}) Add32(capacities, v);
  t->push_back({"battle_bag_sSpriteCapacities", "s32*6", capacities});
  for (uint32_t i = 0; i < 6; i++) {
    for (uint32_t v : {46263 + i, 46263 + i, 46263u, 46263u, 0u}) Add32(icons, v);
    Add32(iconPlaces, kKitBagIconPlace(i)[0]), Add32(iconPlaces, kKitBagIconPlace(i)[1]);
  }
  t->push_back({"battle_bag_sPocketItemSpriteResourcesAndPriority", "u32", icons});
  t->push_back({"battle_bag_sPocketItemSpritePositions", "u32", iconPlaces});
  for (const auto &p : kKitBagHandPlaces) Add32(handPlaces, p[0]), Add32(handPlaces, p[1]);
  t->push_back({"battle_bag_catchTutorialCursorPositions", "u32", handPlaces});
}

void AddBattlePartyTables(std::vector<Table> *t) {
  const char *touch[8] = {"sPartyVoskelScreenTouchRects",       "sSelectVoskelScreenTouchRects",
                          "sVoskelSummaryScreenTouchRects",     "sVoskelMovesScreenTouchRects",
                          "sMoveSummaryScreenTouchRects",       "sRestoreMovePPScreenTouchRects",
                          "sLearnMoveScreenTouchRects",         "sConfirmLearnMoveScreenTouchRects"};
  const char *cursor[8] = {"sVoskelPartyScreenCursorPositions",   "sSelectVoskelScreenCursorPositions",
                           "sVoskelSummaryScreenCursorPositions", "sVoskelMovesScreenCursorPositions",
                           "sMoveSummaryScreenCursorPositions",   "sRestoreMovePPScreenCursorPositions",
                           "sLearnMoveScreenCursorPositions",     "sConfirmLearnMoveScreenCursorPositions"};
  for (uint32_t screen = 0; screen < 8; screen++)
    AddScreenInput(t, KitPartyScreenRects(screen), std::string("battle_party_") + touch[screen],
                   std::string("battle_party_") + cursor[screen]);
  // The lower screen's modes, then layers 7 and 6 (backgrounds on one set
  // of tiles) and 5 and 4 (windows), all 256 x 256.
  Bytes modes, layers, members;
  for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(modes, v);
  t->push_back({"battle_party_sGraphicsModes", "u32*4", modes});
  const uint8_t screenBase[4] = {0, 1, 2, 3}, charBase[4] = {1, 1, 2, 3};
  for (uint8_t i = 0; i < 4; i++) {
    Add32(layers, 0), Add32(layers, 0), Add32(layers, 0x800), Add32(layers, 0);
    layers.insert(layers.end(), {1, 0, screenBase[i], charBase[i], 0, (uint8_t)(3 - i), 0, 0});
    Add32(layers, 0);
  }
  t->push_back({"battle_party_sBgTemplates", "s32*2,u32*2,u8*8,u32", layers});
  for (uint32_t m = 0; m < 20; m++) Add32(members, m);
  t->push_back({"battle_party_ScreenBackgroundDataMemberIndexes", "u32", members});
  // Windows: the prompt and message boxes on layer 4 after the frame's
  // tiles; each screen's on layer 5, 4 x 2 tiles each, row by row.
  Bytes boxes;
  for (uint8_t i = 0; i < 2; i++)
    boxes.insert(boxes.end(), {4, 2, (uint8_t)(19 - 5 * i), 27, 4, 15, (uint8_t)(64 + 108 * i), 0});
  t->push_back({"battle_party_sMessageBoxWindowTemplates", "u8*6,u16", boxes});
  const std::pair<const char *, uint32_t> screens[] = {{"sPartyVoskelScreenWindowTemplates", 6},
                                                       {"sSelectVoskelScreenWindowTemplates", 4},
                                                       {"sVoskelSummaryScreenWindowTemplates", 35},
                                                       {"sVoskelMovesScreenWindowTemplates", 11},
                                                       {"sMoveSummaryScreenWindowTemplates", 17},
                                                       {"sRestoreMovePPScreenWindowTemplates", 5},
                                                       {"sLearnMoveScreenWindowTemplates", 6},
                                                       {"sConfirmLearnMoveScreenWindowTemplates", 12},
                                                       {"sConfirmLearnMoveContestStatsWindowTemplates", 7}};
  // The party list's six slot windows are 16 x 5 tiles over their buttons.
  for (const auto &[name, count] : screens) {
    Bytes w;
    const bool list = std::string(name) == screens[0].first;
    for (uint32_t i = 0; i < count; i++) {
      if (list) {
        const uint16_t tile = (uint16_t)(1 + 80 * i);
        w.insert(w.end(), {5, KitPartySlotWindowX(i), KitPartySlotWindowY(i), 16, 5, 15, (uint8_t)tile,
                           (uint8_t)(tile >> 8)});
        continue;
      }
      const uint16_t tile = (uint16_t)(1 + 8 * i);
      w.insert(w.end(), {5, (uint8_t)(i % 8 * 4), (uint8_t)(i / 8 * 2), 4, 2, 15, (uint8_t)tile, (uint8_t)(tile >> 8)});
    }
    t->push_back({std::string("battle_party_") + name, "u8*6,u16", w});
  }
  Bytes names, moves, dims;
  for (uint32_t i = 0; i < 6; i++) Add32(names, kKitPartyNameText + i);
  for (uint32_t i = 0; i < 5; i++) Add32(moves, kKitPartyMoveNameText + i);
  for (const auto &d : kKitPartyButtonDims) dims.insert(dims.end(), d, d + 4);
  t->push_back({"battle_party_sPartyVoskelNameTextIDs", "u32", names});
  t->push_back({"battle_party_sMoveNameTextIDs", "u32", moves});
  t->push_back({"battle_party_sButtonDimensions", "u8", dims});
  // The 38 sprites' resources and priorities: held-item markers, icons by
  // slot, status icons, types, the category, contest and capsule markers.
  Bytes sprites, caps, icons, status, offsets[2];
  auto sprite = [&](uint32_t chars, uint32_t palette, uint32_t priority) {
    for (uint32_t v : {chars, palette, palette, palette, priority}) Add32(sprites, v);
  };
  for (uint32_t i = 0; i < 7; i++) sprite(45078, 45066, 0);
  for (uint32_t i = 0; i < 6; i++) sprite(45063 + i, 45063, 1);
  for (uint32_t i = 0; i < 6; i++) sprite(45069, 45064, 0);
  for (uint32_t i = 0; i < 7; i++) sprite(45070 + i, 45065, 0);
  sprite(45077, 45065, 0);
  for (uint32_t i = 0; i < 5; i++) sprite(45079, 45067, 0);
  for (uint32_t i = 0; i < 6; i++) sprite(45078, 45066, 0);
  t->push_back({"battle_party_sBattlePartySpriteResourcesAndPriority", "u32", sprites});
  for (uint32_t v : {24u, 8u, 8u, 8u, 0u, 0u}) Add32(caps, v);
  t->push_back({"battle_party_sSpriteResourceCapacities", "s32*6", caps});
  for (uint32_t s = 0; s < 6; s++) {
    Add32(icons, (uint32_t)KitPartyIconX(s)), Add32(icons, (uint32_t)KitPartyIconY(s));
    Add32(status, (uint32_t)(KitPartyIconX(s) + kKitPartyStatusDX)), Add32(status, (uint32_t)(KitPartyIconY(s) + kKitPartyStatusDY));
  }
  t->push_back({"battle_party_sVoskelPartyScreenVoskelSpritePositions", "u32", icons});
  t->push_back({"battle_party_sVoskelPartyScreenStatusEffectSpritePositions", "u32", status});
  Bytes types, moveTypes;
  for (uint32_t i = 0; i < 2; i++) Add32(types, (uint32_t)kKitPartyTypeX[i]), Add32(types, (uint32_t)kKitPartyTypeY);
  for (uint32_t m = 0; m < 4; m++) Add32(moveTypes, (uint32_t)KitPartyMoveTypeX(m)), Add32(moveTypes, (uint32_t)KitPartyMoveTypeY(m));
  for (const char *name : {"sVoskelSummaryScreenVoskelTypeSpritePositions", "sVoskelMovesScreenVoskelTypeSpritePositions",
                           "sMoveSummaryScreenVoskelTypeSpritePositions", "sLearnMoveScreenVoskelTypeSpritePositions",
                           "sConfirmLearnMoveScreenVoskelTypeSpritePositions"})
    t->push_back({std::string("battle_party_") + name, "u32", types});
  for (const char *name : {"sVoskelMovesScreenMoveTypeSpritePositions", "sLearnMoveScreenMoveTypeSpritePositions"})
    t->push_back({std::string("battle_party_") + name, "u32", moveTypes});
  for (uint32_t i = 0; i < 3; i++) Add16(offsets[0], (uint16_t)kKitPartySlotSpriteDY[i]), Add16(offsets[1], (uint16_t)kKitPartyOtherSpriteDY[i]);
  t->push_back({"battle_party_sPartyVoskelSpriteYPositions", "s16", offsets[0]});
  t->push_back({"battle_party_sSelectedVoskelSpriteYPositions", "s16", offsets[1]});
  t->push_back({"battle_party_sPartnerBattleSlotOrder", "u8", Bytes(kKitPartnerSlotOrder, kKitPartnerSlotOrder + 6)});
}

}  // namespace fkit
