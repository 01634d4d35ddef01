// Engine F's kit: the field's screens' tables and files (the town map's
// block file, fly destinations and named blocks).
#include "fkit.h"

#include "romfix/ffieldfix.h"
#include "romfix/fgfxfix.h"
#include "romfix/romfix.h"

namespace fkit {

namespace {

// A palette of `colours` colours, told apart by member.
Bytes CardPalette(uint32_t member, uint32_t colours) {
  std::vector<uint16_t> c(colours);
  for (uint32_t i = 0; i < colours; i++) c[i] = (uint16_t)(kTrainerCardPaletteBase + member * 97 + i);
  return romfix::G2dFile({romfix::G2dPltt(colours > 16 ? 4 : 3, c)});
}

// `tiles` tiles of one colour index (4 or 8 bits a pixel).
Bytes CardTiles(uint32_t tiles, bool eightBit, uint8_t index) {
  return romfix::G2dFile({romfix::G2dChar(1, (uint16_t)tiles, eightBit ? 4 : 3,
                                          Bytes(tiles * (eightBit ? 64 : 32), eightBit ? index : (uint8_t)(index * 0x11)))});
}

// A 32 x 32 text screen whose entries name tiles 0-3 (offset by `first`).
Bytes CardScreen(uint16_t first) {
  std::vector<uint16_t> entries(32 * 32);
  for (uint32_t i = 0; i < entries.size(); i++) entries[i] = (uint16_t)(first + i % 4);
  return romfix::G2dFile({romfix::G2dScrn(256, 256, 0, entries)});
}

// A screen of w x h tiles whose entries name tiles 0-3 of palette `palette`.
Bytes MapScreen(uint32_t w, uint32_t h, uint16_t palette) {
  std::vector<uint16_t> entries(w * h);
  for (uint32_t i = 0; i < entries.size(); i++) entries[i] = (uint16_t)((1 + i % 3) | palette << 12);
  return romfix::G2dFile({romfix::G2dScrn((uint16_t)(8 * w), (uint16_t)(8 * h), 0, entries)});
}

Bytes Layer(uint8_t screenSize, uint8_t colourMode, uint8_t screenBase, uint8_t charBase, uint32_t bufferSize,
            uint8_t priority) {
  Bytes b;
  Add32(b, 0), Add32(b, 0), Add32(b, bufferSize), Add32(b, 0);
  b.insert(b.end(), {screenSize, colourMode, screenBase, charBase, 0, priority, 0, 0});
  Add32(b, 0);
  return b;
}

}  // namespace

romfix::FTownMapBlock KitTownMapBlock(uint32_t i) {
  romfix::FTownMapBlock b;
  switch (i) {
  case 0:
    b.x = kMapACellX, b.z = kMapACellZ, b.signpostKind = 0, b.signpostGraphic = 1;
    b.landmarkText = 2, b.infoText = 3, b.landmarkX = 4, b.landmarkY = 8, b.infoX = 4, b.infoY = 40;
    break;
  case 1:
  case 2:
    b.x = kMapACellX + 1, b.z = kMapACellZ, b.signpostKind = i == 1 ? 2 : 0, b.landmarkText = 4;
    b.requiredHidden = i == 1 ? 0 : 1;
    break;
  case 3: b.x = kTownMapHiddenX, b.z = kTownMapHiddenZ, b.signpostKind = 1, b.requiredHidden = 2, b.infoText = 5; break;
  default: b.x = 3, b.z = 27, b.signpostKind = 3, b.landmarkText = 6; break;
  }
  b.index = 0xEEEE;  // overwritten on load
  return b;
}

void AddAppTables(std::vector<Table> *t) {
  Bytes fly;
  for (uint32_t i = 0; i < 20; i++) {
    const uint32_t header = i == 0 ? kMapA : i <= 4 ? kTownMapKindMap : 110 + i;
    const uint16_t kind = i >= 1 && i <= 3 ? (uint16_t)i : i == 4 ? 5 : 0;
    Add32(fly, header), Add32(fly, 0);
    fly.push_back((uint8_t)(i % 4)), fly.push_back((uint8_t)(i % 3));
    Add16(fly, kind);
    Add32(fly, 7 * (i % 28)), Add32(fly, 7 * (i % 22 + 6));
  }
  t->push_back({"town_map_places_sFlyLocations", "s32,u32,u8*2,u16,s32*2", fly});
  Bytes offsets;
  for (uint32_t i = 0; i < 10; i++) {
    const bool shifted = i == 3 || i == 9;
    for (uint32_t v : {shifted ? (uint32_t)kTownMapShiftedMap : 9000 + i, i == 9 ? 16u : shifted ? 8u : 1u, 7u,
                       i == 9 ? 2u : shifted ? 4u : 1u})
      Add32(offsets, v);
  }
  t->push_back({"town_map_context_sVizuRididMapOffsets", "s32*4", offsets});
  Bytes unlockFlags;
  for (uint8_t i = 0; i < 20; i++) unlockFlags.push_back((uint8_t)(41 + i));
  t->push_back({"town_map_context_sTownMapFlyLocationUnlockFlags", "u8", unlockFlags});
  Bytes descPath(kTownMapDescriptionsPath, kTownMapDescriptionsPath + std::string(kTownMapDescriptionsPath).size());
  descPath.resize(32, 0);
  t->push_back({"town_map_context_sTownMapDescriptionsPath", "u8", descPath});
  // The capsule editor's action menu: edit, close, give, remove, swap.
  Bytes capsuleMenu;
  for (uint32_t id : {0u, 1u, 2u, 3u, 4u}) Add32(capsuleMenu, id);
  t->push_back({"capsule_gSealListMenuEntries", "u32", capsuleMenu});
  // The underground prompt's yes/no window: layer 3 at (25, 13), 6 x 4
  // tiles, palette 13, tiles from 900.
  Bytes yesNo = {3, 25, 13, 6, 4, 13};
  Add16(yesNo, 900);
  t->push_back({"underground_map_change_sYesNoWindowTemplate", "u8*6,u16", yesNo});
  // The underground's animations: every type's graphics in both screens'
  // VRAM, the tables of archive 177 (characters 2 and 3, palettes 5 and
  // 6, by gender) and a plain scale.
  t->push_back({"underground_map_transition_sVRAMTypes", "u8", Bytes{3, 3, 3, 3}});
  t->push_back({"underground_map_transition_sResdatVarcIndices", "u8", Bytes{2, 3, 5, 6}});
  Bytes scale;
  for (uint32_t i = 0; i < 3; i++) Add32(scale, 4096);
  t->push_back({"underground_map_transition_sSpriteScale", "s32*3", scale});
  Bytes named;
  for (uint32_t i = 0; i < 13; i++) Add16(named, (uint16_t)(10 + i)), Add16(named, 12), Add32(named, 150 + i);
  t->push_back({"town_map_places_sNotOnMainMatrix", "u16*2,u32", named});
  // The icons' and the markers' sprites on the town map's resources 1.
  for (const char *name : {"town_map_places_sFlyIconTemplate", "town_map_places_sHistoryMarkerTemplate"}) {
    Bytes b(8, 0);
    for (int32_t v : {0, 0, 1, 1, 1, 1, 1, -1, -1, 0, 0}) Add32(b, (uint32_t)v);
    t->push_back({name, "s16*3,u16,s32*11", b});
  }
  Bytes directions;
  for (uint16_t d : {0x10, 0x20, 0x30, 0x40}) Add16(directions, d);
  t->push_back({"town_map_places_sDirectionMapping", "s16", directions});

  // The hall of fame: its template, banks and modes (layer 0 the 3D one),
  // layers 1-3, the slides by side (text on the right for even ones), the
  // frames' left edges on the way out, the party's places, then the beams'
  // and the confetti's colours, speeds and offsets.
  {
    Bytes tmpl;
    for (uint32_t v : {0u, 0u, 0u, 0xFFFFFFFFu}) Add32(tmpl, v);
    t->push_back({"field_system_FieldTask_StartHallOfFame_template", "ptr*3,u32", tmpl});
    Bytes banks;
    for (uint32_t v : {0x40u, 0u, 0x4u, 0u, 0x2u, 0u, 0x100u, 0u, 0x1u, 0u}) Add32(banks, v);
    t->push_back({"hall_of_fame_sHallOfFameBanks", "u32*10", banks});
    Bytes modes;
    for (uint32_t v : {1u, 0u, 0u, 1u}) Add32(modes, v);
    t->push_back({"hall_of_fame_sHallOfFameModes", "u32*4", modes});
    Bytes layers;
    for (const Bytes &l : {Layer(1, 0, 31, 0, 0x800, 0), Layer(1, 0, 30, 1, 0x800, 1), Layer(1, 0, 29, 2, 0x800, 3)})
      layers.insert(layers.end(), l.begin(), l.end());
    t->push_back({"hall_of_fame_sHallOfFameLayers", "s32*2,u32*2,u8*8,u32", layers});
    Bytes sprites, frames, lefts, places, ends;
    for (int32_t v : {-64, 64, 320, 192}) Add32(sprites, (uint32_t)v);
    for (int32_t v : {-96, 16, 256, 144}) Add32(frames, (uint32_t)v);
    for (int32_t v : {16, 144}) Add32(lefts, (uint32_t)v);
    for (int32_t i = 0; i < 6; i++) {
      for (int32_t v : {300 + 10 * i, 56 + 24 * (i % 2), 0}) Add32(places, (uint32_t)v);
      Add32(ends, (uint32_t)(28 + 40 * i));
    }
    t->push_back({"hall_of_fame_voskelMovements", "s32*2", sprites});
    t->push_back({"hall_of_fame_frameMovements", "s32*2", frames});
    t->push_back({"hall_of_fame_frameCoordsLeft", "s32", lefts});
    t->push_back({"hall_of_fame_initialPositions", "s32*3", places});
    t->push_back({"hall_of_fame_endPositionsX", "s32", ends});
    Bytes regions;
    for (int32_t v : {0, 0, 10, 10, 10, 0, 10, 10}) Add32(regions, (uint32_t)v);
    t->push_back({"hall_of_fame_tileRegions", "s32*4", regions});
    Bytes beamColors, beamSpeeds, confettiColors, offsets;
    for (uint32_t i = 0; i < 8; i++) {
      Add32(beamColors, 0x7C00u + 0x421u * i);
      Add16(beamSpeeds, (uint16_t)(int16_t)((i % 2 ? -1 : 1) * (0x600 + 0x100 * (int32_t)i)));
      Add32(confettiColors, 0x001Fu + 0x3E0u * (i % 4) + 0x100u * i);
    }
    for (int16_t v : {100, 0, -50, 0, 0, 0, 0, 0, 0, 0, 200, 0}) Add16(offsets, (uint16_t)v);
    t->push_back({"hall_of_fame_sSpotlightColors", "u32", beamColors});
    t->push_back({"hall_of_fame_sSpotlightSpeeds", "s16", beamSpeeds});
    t->push_back({"hall_of_fame_sConfettiColors", "u32", confettiColors});
    t->push_back({"hall_of_fame_sConfettiOffsets", "s16*3", offsets});
  }
  // The hall of fame viewer: banks and modes, layers 1 and 2, the six
  // pictures' places and the picture's region.
  {
    Bytes banks, modes, layers, places, region;
    for (uint32_t v : {0x40u, 0u, 0x4u, 0u, 0x2u, 0u, 0x100u, 0u, 0x1u, 0u}) Add32(banks, v);
    t->push_back({"pc_hall_of_fame_sPCHallOfFameBanks", "u32*10", banks});
    for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(modes, v);
    t->push_back({"pc_hall_of_fame_sPCHallOfFameModes", "u32*4", modes});
    for (const Bytes &l : {Layer(1, 0, 30, 1, 0x800, 0), Layer(1, 0, 29, 2, 0x800, 2)})
      layers.insert(layers.end(), l.begin(), l.end());
    t->push_back({"pc_hall_of_fame_sPCHallOfFameLayers", "s32*2,u32*2,u8*8,u32", layers});
    for (int32_t i = 0; i < 6; i++)
      for (int32_t v : {48 + 80 * (i % 3), 56 + 64 * (i / 3)}) Add32(places, (uint32_t)v);
    t->push_back({"pc_hall_of_fame_spriteCoordinates", "s32*2", places});
    for (int32_t v : {0, 0, 10, 10}) Add32(region, (uint32_t)v);
    t->push_back({"pc_hall_of_fame_tileRegion", "s32*4", region});
  }

  Bytes cardTemplate;
  for (uint32_t v : {0u, 0u, 0u, kTrainerCardOverlay}) Add32(cardTemplate, v);
  t->push_back({"field_system_FieldSystem_OpenTrainerCase_template", "ptr*3,u32", cardTemplate});
  // The town map: its template, the function set's ROM half (the block
  // file's path, modes, eight layers: main 0-3 sharing the top screen's
  // tiles, sub 4 the windows', 5 the button's, 6 and 7 the zoomed map's
  // 64 x 64 screens), the touch zones (the zoomed map's back corner, the
  // button), the button's frames and the hidden places' rectangles.
  {
    Bytes tmpl;
    for (uint32_t v : {0u, 0u, 0u, kTownMapOverlay}) Add32(tmpl, v);
    t->push_back({"town_map_gTownMapAppTemplate", "ptr*3,u32", tmpl});
    Bytes b(27 * 4, 0);
    Bytes path(kTownMapBlockPath, kTownMapBlockPath + std::string(kTownMapBlockPath).size());
    path.resize(20, 0);
    b.insert(b.end(), path.begin(), path.end());
    for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(b, v);
    for (const Bytes &l : {Layer(1, 0, 28, 0, 0x800, 3), Layer(1, 0, 31, 0, 0x800, 0), Layer(1, 0, 30, 0, 0x800, 2),
                           Layer(1, 0, 29, 0, 0x800, 1), Layer(1, 0, 31, 0, 0x800, 0), Layer(1, 0, 30, 4, 0x800, 1),
                           Layer(4, 0, 24, 5, 0x2000, 3), Layer(4, 0, 20, 5, 0x2000, 2)})
      b.insert(b.end(), l.begin(), l.end());
    Add32(b, 0);
    t->push_back({"town_map_sAppFunctionSets", "ptr*27,u8*20,u32*4,s32*2,u32*2,u8*8,u32,s32*2,u32*2,u8*8,u32,s32*2,u32*2,u8*8,u32,s32*2,u32*2,u8*8,u32,s32*2,u32*2,u8*8,u32,s32*2,u32*2,u8*8,u32,s32*2,u32*2,u8*8,u32,s32*2,u32*2,u8*8,u32,u32", b});
    t->push_back({"town_map_sTouchZones", "u8*4", Bytes{0, 31, 200, 255, 80, 136, 104, 152, 255, 0, 0, 0}});
    t->push_back({"town_map_sZoomBtnStateSequence", "u8", Bytes{1, 2, 3, 0}});
    Bytes rects;
    for (uint8_t place = 0; place < 4; place++)
      for (uint8_t r = 0; r < 4; r++) rects.insert(rects.end(), {(uint8_t)(4 * place), r, (uint8_t)(4 * place), (uint8_t)(2 + r), 2, 2});
    t->push_back({"town_map_sHiddenLocationGraphicsRects", "u8*6", rects});
    // The sprites: the zoom effect and the cursor on resources 1, the
    // player marker from header 2; the OAM and character transfers; the
    // resource lists.
    auto spriteTemplate = [](int16_t x, int16_t y) {
      Bytes b;
      Add16(b, (uint16_t)x), Add16(b, (uint16_t)y), Add16(b, 0), Add16(b, 0);
      for (int32_t v : {0, 0, 1, 1, 1, 1, 1, -1, -1, 0, 0}) Add32(b, (uint32_t)v);
      return b;
    };
    Bytes sprites = spriteTemplate(128, 108), cursor = spriteTemplate(0, 0);
    sprites.insert(sprites.end(), cursor.begin(), cursor.end());
    t->push_back({"town_map_sTownMapSpriteTemplates", "s16*3,u16,s32*11", sprites});
    Bytes marker;
    Add32(marker, 2), Add16(marker, 0), Add16(marker, 0), Add16(marker, 0), Add16(marker, 0);
    for (int32_t v : {1, 0, 1, 0, 0, 0, 0}) Add32(marker, (uint32_t)v);
    t->push_back({"town_map_sPlayerMarkerTemplate", "s32,s16*3,u16,s32*7", marker});
    Bytes oam;
    for (uint32_t v : {0u, 128u, 0u, 32u, 0u, 128u, 0u, 32u}) Add32(oam, v);
    t->push_back({"town_map_sTownMapRenderOam", "s32*8", oam});
    Bytes chars;
    for (uint32_t v : {32u, 0x4000u, 0x4000u, 0x200010u, 0x200010u}) Add32(chars, v);
    t->push_back({"town_map_sTownMapCharTransfer", "s32,u32*4", chars});
    Bytes paths;
    for (uint32_t i = 0; i < 7; i++) {
      std::string p = i < 4 || i == 6 ? kTownMapResourceLists[i] : "";
      p.resize(32, '\0');
      paths.insert(paths.end(), p.begin(), p.end());
    }
    t->push_back({"town_map_sTownMapResourcePaths", "u8", paths});
  }
  // The cooking rules: stroke-to-speed coefficients (over 204) and the
  // order countdowns' bases by phase.
  t->push_back({"cooking_rules_sSpeedCoefficients", "u8", Bytes{204, 102, 51}});
  t->push_back({"cooking_rules_sOrderCountdownBase", "u8", Bytes{120, 90, 60}});
  // The trainer card. Windows 0-4 (17 x 2 tiles) and 5-6 (28 x 2) on the
  // face's frame (sub 1), 7 (28 x 4) and 8-10 (28 x 2) likewise.
  Bytes windows;
  uint16_t tile = 1;
  for (uint32_t w = 0; w < 11; w++) {
    const uint8_t width = w <= 4 ? 17 : 28, height = w == 7 ? 4 : 2;
    const uint8_t y = (uint8_t)(w <= 6 ? 2 + 3 * w : 2 + 4 * (w - 7) + (w > 7 ? 1 : 0));
    windows.insert(windows.end(), {5, 2, y, width, height, 2});
    Add16(windows, tile);
    tile = (uint16_t)(tile + width * height);
  }
  t->push_back({"trainer_card_sTrainerCardWindowTemplates", "u8*6,u16", windows});
  Bytes labels;
  for (uint32_t w = 0; w < 11; w++) Add32(labels, kTrainerCardLabelFirst + w);
  t->push_back({"trainer_card_sTrainerCardTextFields", "u32", labels});
  Bytes pictures;
  for (uint32_t a = 0; a < 16; a++) Add32(pictures, a % 2 ? kTrainerCardUnionPictureOdd : kTrainerCardUnionPicture);
  t->push_back({"trainer_card_sTrainerAppearanceVarcIndices", "u32", pictures});
  // Main 2 (text), main 3 (affine, 8-bit entries), sub 1 (text), sub 2
  // (affine), sub 3 (256 colours, 16-bit entries).
  Bytes layers;
  for (const Bytes &l : {Layer(1, 0, 31, 0, 0x800, 2), Layer(1, 0, 30, 1, 0x400, 1), Layer(1, 0, 31, 0, 0x800, 1),
                         Layer(1, 0, 30, 1, 0x400, 2), Layer(1, 1, 28, 2, 0x800, 0)})
    layers.insert(layers.end(), l.begin(), l.end());
  t->push_back({"trainer_card_sTrainerCardLayers", "s32*2,u32*2,u8*8,u32", layers});
  Bytes modes;
  for (uint32_t v : {1u, 1u, 4u, 0u}) Add32(modes, v);
  t->push_back({"trainer_card_sTrainerCardModes", "u32*4", modes});
  // {top, bottom, left, right}: the case button at the bottom, the eight
  // badges in two rows of four; 255 ends a list.
  t->push_back({"trainer_card_sTouchRectangles_BadgesDisabled", "u8*4", Bytes{144, 191, 96, 160, 255, 0, 0, 0}});
  Bytes badges = {144, 191, 96, 160};
  for (uint8_t b = 0; b < 8; b++)
    badges.insert(badges.end(), {(uint8_t)(24 + 56 * (b / 4)), (uint8_t)(72 + 56 * (b / 4)), (uint8_t)(8 + 60 * (b % 4)),
                                 (uint8_t)(56 + 60 * (b % 4))});
  badges.insert(badges.end(), {255, 0, 0, 0});
  t->push_back({"trainer_card_sTouchRectangles_BadgesEnabled", "u8*4", badges});
  // The badge case: the cover's 14 speeds (4096 in all), two button
  // animations of two looks each, the sprites at the badges' rectangles.
  Bytes speeds, push, spring, caps, places, pitches, sounds, chars;
  for (uint32_t i = 0; i < 14; i++) Add32(speeds, i < 13 ? 292 : 4096 - 13 * 292);
  push = {2, 1, 2, 2, 0, 2}, spring = {2, 1, 0, 0};
  push.resize(16, 0), spring.resize(16, 0);
  for (uint32_t v : {1u, 1u, 1u, 1u}) Add32(caps, v);
  for (uint32_t b = 0; b < 8; b++) Add32(caps, kBadgeDirtMembers + b);
  for (uint32_t b = 0; b < 8; b++) Add32(places, 32 + 60 * (b % 4)), Add32(places, 48 + 56 * (b / 4));
  for (uint16_t p : kBadgeChimePitches) Add16(pitches, p);
  for (uint32_t v : kBadgePolishingSounds) Add32(sounds, v);
  for (uint32_t v : {8u, 0x4000u, 0x4000u, 0u}) Add32(chars, v);
  t->push_back({"trainer_card_sPolishThresholds", "u8", Bytes(kBadgePolishThresholds, kBadgePolishThresholds + 5)});
  t->push_back({"trainer_card_sBadgeCaseCoverScalingSpeeds", "s32", speeds});
  t->push_back({"trainer_card_sButtonPushAnimData", "u8*2", push});
  t->push_back({"trainer_card_sButtonSpringBackAnimData", "u8*2", spring});
  t->push_back({"trainer_card_sSpriteResourceCapacities", "u32", caps});
  t->push_back({"trainer_card_sBadgeCoordinates", "s32*2", places});
  t->push_back({"trainer_card_sSparkleCoordinates", "s32*2", places});
  t->push_back({"trainer_card_sBadgeChimeBasePitches", "u16", pitches});
  t->push_back({"trainer_card_sPolishingSounds", "u32", sounds});
  t->push_back({"trainer_card_sBadgeCharTransfer", "u32*4", chars});
}

void AddAppFiles(std::vector<romfix::File> *f) {
  std::vector<romfix::FTownMapBlock> blocks;
  for (uint32_t i = 0; i < kTownMapBlocks; i++) blocks.push_back(KitTownMapBlock(i));
  f->push_back({kTownMapBlockPath, romfix::FTownMapBlockFile(blocks)});
  f->push_back({kTownMapDescriptionsPath, romfix::FTownMapDescriptionFile(KitTownMapDescriptions())});

  // The town map's archive: both palettes, the three layers' tiles, the
  // region's two screens (32 x 24), the zoomed map's (64 x 64), the
  // hidden places' sources, the button frames and the bottom base.
  std::vector<Bytes> townMap(30);
  townMap[0] = CardPalette(100, 256);
  townMap[1] = CardPalette(101, 256);
  // The button's tiles (21) are of colour 2, which a touch may hit.
  for (uint32_t m : {19u, 20u, 21u}) townMap[m] = CardTiles(4, false, (uint8_t)(m - 19));
  for (uint32_t m : {22u, 23u, 24u, 27u, 28u}) townMap[m] = MapScreen(32, 24, (uint16_t)(m % 4));
  for (uint32_t m : {25u, 26u, 29u}) townMap[m] = MapScreen(64, 64, (uint16_t)(m % 4));
  // The sprites' members (30-33): one 16 x 16 object, a palette, its
  // cell and a still animation; and their resource lists.
  townMap.resize(34);
  {
    romfix::G2dBlock chars = romfix::G2dChar(2, 2, 3, Bytes(128, 0x33));
    const uint32_t mapping = 0x200010;
    for (uint32_t i = 0; i < 4; i++) chars.data[8 + i] = (uint8_t)(mapping >> (8 * i));
    townMap[30] = romfix::G2dFile({chars});
    townMap[31] = CardPalette(31, 16);
    romfix::G2dCell cell;
    cell.objects = {{(uint16_t)(-8 & 0xFF), (uint16_t)(1 << 14 | (-8 & 0x1FF)), 0}};
    cell.rect = {8, 8, -8, -8};
    townMap[32] = romfix::G2dFile({romfix::G2dCebk({cell}, true)});
    romfix::G2dSequence still;
    still.mode = 2;
    still.frames = {{0, 1}};
    townMap[33] = romfix::G2dFile({romfix::G2dAbnk({still})});
  }
  f->push_back({ArchivePath(17), romfix::Varc(townMap)});
  // Archive 177, the underground's animations: the resource tables
  // (cells 0, animations 1, characters 2-3, palettes 5-6) over one 16 x 16
  // object (7), its palette (8), cell (9) and two two-frame animations
  // (10); the header table (4) makes the player (header 0) and the hole
  // (header 1) of them.
  {
    std::vector<Bytes> ug(11);
    ug[0] = romfix::FSpriteResourceTable(2, {{177, 9, 0, 0, 0, 0}});
    ug[1] = romfix::FSpriteResourceTable(3, {{177, 10, 0, 0, 0, 0}});
    for (uint32_t m : {2u, 3u}) ug[m] = romfix::FSpriteResourceTable(0, {{177, 7, 0, 0, 1, 0}});
    for (uint32_t m : {5u, 6u}) ug[m] = romfix::FSpriteResourceTable(1, {{177, 8, 0, 0, 1, 1}});
    ug[4] = romfix::FSpriteResourceHeaders({{0, 0, 0, 0, -1, -1, 0, 0}, {0, 0, 0, 0, -1, -1, 0, 1}});
    romfix::G2dBlock chars = romfix::G2dChar(2, 2, 3, Bytes(128, 0x44));
    const uint32_t mapping = 0x200010;
    for (uint32_t i = 0; i < 4; i++) chars.data[8 + i] = (uint8_t)(mapping >> (8 * i));
    ug[7] = romfix::G2dFile({chars});
    ug[8] = CardPalette(8, 16);
    romfix::G2dCell cell;
    cell.objects = {{(uint16_t)(-8 & 0xFF), (uint16_t)(1 << 14 | (-8 & 0x1FF)), 0}};
    cell.rect = {8, 8, -8, -8};
    ug[9] = romfix::G2dFile({romfix::G2dCebk({cell}, true)});
    romfix::G2dSequence jump, spin;
    jump.mode = spin.mode = 2;
    jump.frames = {{0, 2}, {0, 2}};
    spin.frames = {{0, 1}, {0, 1}};
    ug[10] = romfix::G2dFile({romfix::G2dAbnk({jump, spin})});
    f->push_back({ArchivePath(177), romfix::Varc(ug)});
  }
  for (uint32_t kind = 0; kind < 4; kind++)
    f->push_back({kTownMapResourceLists[kind],
                  romfix::FSpriteResourceTable(kind, {{17, 30 + kind, 0, 1, 1, kind == 1 ? 1u : 0u}})});
  f->push_back({kTownMapResourceLists[6], romfix::FSpriteResourceHeaders({{1, 1, 1, 1, -1, -1, 0, 1},
                                                                          {1, 1, 1, 1, -1, -1, 0, 1},
                                                                          {1, 1, 1, 1, -1, -1, 0, 1}})});

  // The trainer card's archive: the palettes (0-13 of 256 colours but the
  // case's 7-12 of 16, 26 of 32, 48 of 256), the layers' tiles and screens
  // (27-30 and 35-39), the pictures' tiles (31, 32 and the union-room
  // ones, 6 x 9 tiles of 256 colours) and screens (40-43, 49).
  std::vector<Bytes> card(50);
  for (uint32_t m = 0; m <= 13; m++) card[m] = CardPalette(m, m >= 7 && m <= 12 ? 16 : 256);
  card[26] = CardPalette(26, 32);
  card[48] = CardPalette(48, 256);
  for (uint32_t m : {27u, 28u, 29u, 30u}) card[m] = CardTiles(4, false, (uint8_t)(m - 26));
  // The case's tiles all of colour 6, the one a badge is touched by.
  card[29] = CardTiles(4, false, 6);
  for (uint32_t m : {31u, 32u, kTrainerCardUnionPicture, kTrainerCardUnionPictureOdd})
    card[m] = CardTiles(54, true, (uint8_t)m);
  for (uint32_t m : {35u, 36u, 37u, 38u, 39u, 40u, 41u, 42u, 43u, 49u}) card[m] = CardScreen((uint16_t)(m == 36 ? 4 : 0));
  // The badge case's sprites and dirt.
  card[33] = SpriteChars(0x21);
  card[14] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16 * 9, 0x0421))});
  card[44] = SpriteCells();
  card[46] = SpriteAnims();
  for (uint32_t b = 0; b < 8; b++) {
    std::vector<uint16_t> dirt;
    for (uint32_t r = 0; r < 4; r++)
      for (uint32_t i = 0; i < 16; i++) dirt.push_back(KitBadgeDirtColour(b, r, i));
    card[kBadgeDirtMembers + b] = romfix::G2dFile({romfix::G2dPltt(3, dirt)});
  }
  f->push_back({ArchivePath(51), romfix::Varc(card)});

  // The hall of fame's archive: the picture's screens (0 the creatures',
  // 1 the party's, 2 the black curtain), its tiles and a 48-colour
  // palette; the frame animations: frames 0 and 1, then the end.
  std::vector<Bytes> fame(5);
  for (uint32_t m : {0u, 1u, 2u}) fame[m] = CardScreen((uint16_t)m);
  fame[3] = CardTiles(4, false, 1);
  fame[4] = CardPalette(105, 48);
  f->push_back({ArchivePath(kHallOfFameArchive), romfix::Varc(fame)});
  // The viewer's: its screen, tiles and a 32-colour palette.
  f->push_back({ArchivePath(kPCHallOfFameArchive),
                romfix::Varc({CardScreen(0), CardTiles(4, false, 1), CardPalette(kPCHallOfFameArchive, 32)})});
  Bytes anims(kSpeciesMembers * 89, 0);
  for (uint32_t species = 0; species < kSpeciesMembers; species++)
    for (uint32_t half : {0u, 43u}) {
      uint8_t *frames = &anims[species * 89 + half + 3];
      const int8_t kFrames[3] = {0, 1, -1};
      for (uint32_t k = 0; k < 3; k++) frames[4 * k] = (uint8_t)kFrames[k], frames[4 * k + 1] = kHallOfFameAnimFrames;
    }
  f->push_back({ArchivePath(kHallOfFameAnimArchive), romfix::Varc({anims})});
  // The trainer pictures, five members a class (picture, palette, cells,
  // animations, the fifth): the picture compressed as the battle's trainer
  // sprite reads it. The front ones (archive 60) also hold the plain
  // picture, scrambled, in the fifth member for the loaders that cut tiles
  // out of it: two 10 x 10-tile frames told apart by class; and they hold
  // a single pose, so a foe trainer comes in without a pose to play out.
  romfix::G2dSequence pose;
  pose.mode = 2;
  pose.frames = {{0, 1}};
  const Bytes onePose = romfix::G2dFile({romfix::G2dAbnk({pose})});
  auto pictures = [&onePose](uint32_t classes, bool front) {
    std::vector<Bytes> members(classes * kTrainerPictureMembers);
    for (uint32_t c = 0; c < classes; c++) {
      std::vector<uint16_t> colours;
      for (uint32_t i = 0; i < 16; i++) colours.push_back(KitTrainerColour(c, i));
      Bytes *m = &members[kTrainerPictureMembers * c];
      m[0] = Lz(romfix::G2dFile({romfix::G2dChar(10, 10, 3, romfix::PatternTiles(100, c))}));
      m[1] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
      m[2] = SpriteCells();
      m[3] = front ? onePose : SpriteAnims();
      if (!front) continue;
      Bytes plain(6400);
      for (uint32_t i = 0; i < plain.size(); i++) plain[i] = KitTrainerPictureByte(c, i);
      m[4] = romfix::FVoskPicture(plain, kVoskelPicSeed);
    }
    return romfix::Varc(members);
  };
  f->push_back({ArchivePath(kTrainerFrontArchive), pictures(kTrainerFrontClasses, true)});
  f->push_back({ArchivePath(kTrainerBackArchive), pictures(2, false)});
}

}  // namespace fkit
