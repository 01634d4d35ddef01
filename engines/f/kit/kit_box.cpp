// Engine F's kit: the storage box's tables (its touch rectangles, the
// lists it opens other screens with, the wallpaper menu pages, the VRAM
// banks, modes and layers), its graphics archive (18) and its banks (19
// messages, 202 natures, 610 abilities).
#include "fkit.h"

#include <array>

#include "romfix/fmsgfix.h"
#include "romfix/romfix.h"

namespace fkit {

namespace {

void BoxRect(Bytes &b, uint32_t top, uint32_t bottom, uint32_t left, uint32_t right) {
  b.insert(b.end(), {(uint8_t)top, (uint8_t)bottom, (uint8_t)left, (uint8_t)right});
}

Bytes BoxPicture(uint32_t tiles, uint8_t fill, bool compressed) {
  const Bytes plain = romfix::G2dFile({romfix::G2dChar(1, (uint16_t)tiles, 3, Bytes(tiles * 32, fill))});
  return compressed ? romfix::LzLiterals(plain) : plain;
}

// Wallpaper w's first member: from kBoxWallpaperFirst in threes, the last
// past the dials' members.
uint32_t WallpaperMember(uint32_t w) { return w < 31 ? kBoxWallpaperFirst + 3 * w : kBoxDialLastMember + 1; }

}  // namespace

void AddBoxTables(std::vector<Table> *t) {
  Bytes app;
  for (uint32_t v : {0u, 0u, 0u, kBoxOverlay}) Add32(app, v);
  t->push_back({"storage_box_boxAppManTemplate", "ptr*3,u32", app});
  Bytes main, compare, markings;
  // The party and close buttons and the header, along the touch screen's foot.
  BoxRect(main, 160, 191, 0, 79), BoxRect(main, 160, 191, 176, 255), BoxRect(main, 0, 31, 64, 191);
  for (uint32_t i = 0; i < 4; i++) BoxRect(compare, 160, 191, i * 64, i * 64 + 63);
  // The markings filter's seven buttons along the top, clear of the dials.
  for (uint32_t i = 0; i < 7; i++) BoxRect(markings, 40, 71, i * 32, i * 32 + 31);
  t->push_back({"storage_box_sMainPcButtons", "u8*4", main});
  t->push_back({"storage_box_sCompareVoskelButtons", "u8*4", compare});
  t->push_back({"storage_box_sVoskelMarkingsButtons", "u8*4", markings});
  t->push_back({"storage_box_summaryPages", "u8", Bytes{0, 1, 2, 3, 4, 5, 6, 8}});
  t->push_back({"storage_box_bagPockets", "u8", Bytes{0, 1, 2, 3, 4, 5, 6, 7, 255}});
  Bytes wallpapers;
  for (uint32_t i = 0; i < 16; i++) Add16(wallpapers, (uint16_t)(i < 4 ? 40 + i : i));
  t->push_back({"storage_box_sWallpaperPages", "u16", wallpapers});
  Bytes banks;
  // Main BG B, sub BG C, main objects E+F (2 and 3), sub objects I,
  // textures A, texture palettes G.
  for (uint32_t v : {0x2u, 0u, 0x4u, 0u, 0x30u, 0u, 0x100u, 0u, 0x1u, 0x40u}) Add32(banks, v);
  t->push_back({"storage_box_vramBanks", "u32*10", banks});
  Bytes modes;
  for (uint32_t v : {1u, 0u, 0u, 1u}) Add32(modes, v);
  t->push_back({"storage_box_graphicsModes", "u32*4", modes});
  // Main 1-3, sub 0-3, the compare screen's sub 1 and 2.
  const uint8_t layers[9][3] = {{1, 1, 2}, {2, 3, 3}, {4, 5, 3}, {0, 1, 0}, {1, 2, 1},
                                {2, 3, 2}, {3, 4, 3}, {4, 2, 1}, {5, 3, 2}};
  const char *names[9] = {"mainBg1Template", "mainBg2Template", "mainBg3Template",       "subBg0Template",
                          "subBg1Template",  "subBg2Template",  "subBg3Template",        "compareSubBg1Template",
                          "compareSubBg2Template"};
  for (uint32_t i = 0; i < 9; i++) {
    Bytes b = LayerTemplate(layers[i][0], layers[i][1], layers[i][2]);
    // 32 x 32 screens; main 3 holds two boxes' wallpapers side by side, 64 x 32.
    b[16] = i == 2 ? 3 : 1;
    if (i == 2) b[8] = 0x00, b[9] = 0x10;
    t->push_back({std::string("storage_box_") + names[i], "s32*2,u32*2,u8*8,u32", b});
  }
  // Wallpaper w's tilemap, tiles and palette follow one another.
  Bytes wallpaperMembers;
  for (uint32_t w = 0; w < 32; w++)
    for (uint32_t k = 0; k < 3; k++) wallpaperMembers.push_back((uint8_t)(WallpaperMember(w) + k));
  t->push_back({"storage_box_sWallpaperVarcMembers", "u8*3", wallpaperMembers});
  Bytes slots, mirrored;
  Add16(slots, 9), Add16(slots, 10);
  for (uint32_t n = 0; n < 30; n++) Add16(mirrored, (uint16_t)((n / 6) * 6 + 5 - n % 6));
  t->push_back({"storage_box_sPagePlttSlot", "u16", slots});
  t->push_back({"storage_box_sMirroredBoxPos", "u16", mirrored});
  // The party panel's six slots, two columns down the panel.
  Bytes party;
  for (uint32_t i = 0; i < 6; i++) Add16(party, (uint16_t)(i % 2 ? 182 : 142)), Add16(party, (uint16_t)(64 + 16 * i));
  t->push_back({"storage_box_sPartyIconPositions", "u16*2", party});
  // The item icons' three slots: characters past the others' in the 80 KB
  // of main object memory, and three palettes of their own.
  Bytes itemSlots;
  for (uint32_t v : {0x12000u, 9u, 0x12200u, 14u, 0x12400u, 15u}) Add32(itemSlots, v);
  t->push_back({"storage_box_sItemIconVramSlots", "u32*2", itemSlots});
  // Compare mode: the names, labels, stats and moves windows on sub layer
  // 4, each on tiles of its own; the tabs and icons; the labels' entries;
  // five axes from (128, 480) whose lengths divide by 256.
  const auto compareWindows = [&](const char *name, std::initializer_list<std::array<uint16_t, 5>> places) {
    Bytes b;
    for (const auto &w : places) {
      b.insert(b.end(), {4, (uint8_t)w[0], (uint8_t)w[1], (uint8_t)w[2], (uint8_t)w[3], 2});
      Add16(b, w[4]);
    }
    t->push_back({std::string("storage_box_BoxCompareGraphics_") + name + ".windowTemplate", "u8*6,u16", b});
  };
  compareWindows("InitWindows", {{1, 1, 12, 2, 1}, {19, 1, 12, 2, 25}, {12, 4, 8, 16, 49}});
  compareWindows("CreateBattleStatsWindows", {{2, 4, 8, 16, 177}, {22, 4, 8, 16, 305}});
  compareWindows("CreateMovesWindows", {{1, 4, 10, 12, 433}, {21, 4, 10, 12, 553}});
  Bytes tabs, icons, labels, axes;
  for (int16_t v : {40, 392, 216, 392}) Add16(tabs, (uint16_t)v);
  for (int16_t v : {40, 420, 216, 420}) Add16(icons, (uint16_t)v);
  for (uint16_t e = 60; e < 68; e++) Add16(labels, e);
  for (uint32_t i = 0; i < 5; i++)
    for (int32_t v : {128, 480, 128 + kCompareAxisDx[i], 480 + kCompareAxisDy[i]}) Add32(axes, (uint32_t)(v * 4096));
  t->push_back({"storage_box_BoxCompareGraphics_CreateSprites.tabPositions", "s16*2", tabs});
  t->push_back({"storage_box_BoxCompareGraphics_CreateVrenIconSprites.tabPositions", "s16*2", icons});
  t->push_back({"storage_box_BoxCompareGraphics_DrawLabels.compareMessages", "u16", labels});
  t->push_back({"storage_box_BoxCompareGraphics_DrawContestStats.axes", "s32*4", axes});
  // The dials: the panel layer's offsets for none, the box dial and the
  // markings dial (the box dial's not a whole number of slide steps), the
  // content layer's; the names' six fields down the right of the arc.
  Bytes panels, contents, namePlaces, arc, ring;
  for (int32_t v : {0, kDialPanelX[1], kDialPanelX[2]}) Add32(panels, (uint32_t)v);
  for (int32_t v : {0, 8, -8, 0}) Add32(contents, (uint32_t)v);
  for (uint16_t i = 0; i < 6; i++) Add16(namePlaces, 120), Add16(namePlaces, (uint16_t)(8 + 24 * i));
  for (uint32_t i = 0; i < kDialArcPoints; i++) Add16(arc, DialArcX(i)), Add16(arc, DialArcY(i));
  for (uint16_t v : kDialRing) Add16(ring, v);
  t->push_back({"storage_box_sDialPanelXOffsets", "s32", panels});
  t->push_back({"storage_box_sDialContentXOffsets", "s32", contents});
  t->push_back({"storage_box_BoxDialGraphics_DrawBoxNames.boxNamePositions", "u16*2", namePlaces});
  t->push_back({"storage_box_sDialArcPath", "u16*2", arc});
  t->push_back({"storage_box_sDialRingPathPositions", "u16", ring});
  // The message window along the foot, clear of the menu; the menu window
  // where its tilemap entries are written.
  Bytes windows{1, 2, 21, 26, 2, 6};
  Add16(windows, 539);
  windows.insert(windows.end(), {1, 19, 3, 12, 16, 4});
  Add16(windows, 593);
  t->push_back({"storage_box_BoxMenuGraphics_LoadGraphics.windowTemplate", "u8*6,u16", windows});
  // The preview's species, number, nickname and level windows and its
  // rotating line on main layer 2, around the marks' row 19.
  Bytes preview;
  const uint16_t places[4][5] = {{1, 11, 10, 2, 200}, {1, 13, 6, 2, 220}, {1, 15, 12, 4, 232}, {1, 20, 12, 4, 280}};
  for (const auto &w : places) {
    preview.insert(preview.end(), {2, (uint8_t)w[0], (uint8_t)w[1], (uint8_t)w[2], (uint8_t)w[3], 1});
    Add16(preview, w[4]);
  }
  t->push_back({"storage_box_PCVrenPreviewDisplay_LoadGraphics.windowTemplate", "u8*6,u16", preview});
  // The popup's name and counts windows and the item panel's description
  // (below the screen until the panel slides up); the body colours' entries.
  Bytes popup;
  const uint16_t popupPlaces[3][5] = {{10, 6, 12, 2, 800}, {2, 13, 28, 2, 824}, {4, 26, 24, 4, 880}};
  for (const auto &w : popupPlaces) {
    popup.insert(popup.end(), {1, (uint8_t)w[0], (uint8_t)w[1], (uint8_t)w[2], (uint8_t)w[3], 6});
    Add16(popup, w[4]);
  }
  t->push_back({"storage_box_BoxPopupGraphics_LoadGraphics.windowTemplates", "u8*6,u16", popup});
  Bytes bodyColours;
  for (uint32_t c = 0; c < 24; c++) bodyColours.push_back((uint8_t)(c + 1));
  t->push_back({"storage_box_BoxPopupGraphics_LoadBoxThumbnail.bodyColorPlttIndices", "u8", bodyColours});
  // The icons of archive 27 (written below): type t's characters are member
  // t, category c's member 23 + c; the types take the three palettes in turn.
  Bytes typeChars, typePalettes, categoryChars;
  for (uint32_t type = 0; type < kTypeIconCount; type++) Add32(typeChars, type), typePalettes.push_back((uint8_t)(type % 3));
  for (uint32_t category = 0; category < 3; category++) Add32(categoryChars, kTypeIconCount + category);
  t->push_back({"type_icon_sMoveTypeIconIndex", "u32", typeChars});
  t->push_back({"type_icon_sMoveTypeIconPaletteIndex", "u8", typePalettes});
  t->push_back({"type_icon_sMoveCategoryIconIndex", "u32", categoryChars});
  // Contest effect e: messages 100 + 2e and 101 + 2e, appeal 10 + e,
  // application value e; selector s's entry message 200 + 10e + s, value
  // 20 + s.
  Bytes contestEffects;
  for (uint32_t e = 0; e < kContestEffectCount; e++) {
    Add16(contestEffects, (uint16_t)(100 + 2 * e)), Add16(contestEffects, (uint16_t)(101 + 2 * e));
    contestEffects.push_back((uint8_t)(10 + e)), contestEffects.push_back((uint8_t)e);
    for (uint32_t s = 0; s < 5; s++)
      Add16(contestEffects, (uint16_t)(200 + 10 * e + s)), contestEffects.push_back((uint8_t)(20 + s)),
          contestEffects.push_back(0);
  }
  t->push_back({"contest_effect_sContestEffects", "u16*2,u8*2,u16,u8*2,u16,u8*2,u16,u8*2,u16,u8*2,u16,u8*2",
                contestEffects});
}

void AddBoxFiles(std::vector<romfix::File> *f, std::vector<Bytes> *banks) {
  std::vector<Bytes> box(kBoxWallpaperFirst + 3 * 32);
  std::vector<uint16_t> screen(32 * 32);
  for (uint32_t i = 0; i < screen.size(); i++) screen[i] = (uint16_t)(i % 8);
  box[0] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 256, 0, screen)}));
  box[1] = BoxPicture(8, 0x12, true);
  box[4] = BoxPicture(8, 0x34, true);
  std::vector<uint16_t> colours(112);
  for (uint32_t i = 0; i < colours.size(); i++) colours[i] = (uint16_t)(0x100 + i);
  box[5] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  std::vector<uint16_t> objects(64);
  for (uint32_t i = 0; i < objects.size(); i++) objects[i] = (uint16_t)(0x200 + i);
  box[26] = romfix::G2dFile({romfix::G2dPltt(3, objects), romfix::G2dPcmp({0, 1, 2, 3})});
  // The buttons' tiles, cells and animations; the icons' and the item
  // icons' cells and the icons' animations.
  box[9] = romfix::LzLiterals(SpriteChars(0x56));
  for (uint32_t m : {10u, 21u, 23u}) box[m] = romfix::LzLiterals(SpriteCells());
  for (uint32_t m : {11u, 14u}) box[m] = romfix::LzLiterals(SpriteAnims());
  // The item icons' animations: 0 (carried) loops, the six others play once.
  std::vector<romfix::G2dSequence> itemAnims(7);
  for (uint32_t i = 0; i < 7; i++) {
    itemAnims[i].mode = i == 0 ? 2 : 1;
    itemAnims[i].frames = {{0, 2}, {0, 2}, {0, 2}};
  }
  box[24] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dAbnk(itemAnims)}));
  // The hand cursor's tiles and cells; the party panel, 15 x 26 entries
  // that name their own row.
  box[12] = romfix::LzLiterals(SpriteChars(0x78));
  box[13] = romfix::LzLiterals(SpriteCells());
  std::vector<uint16_t> panel(15 * 26);
  for (uint32_t i = 0; i < panel.size(); i++) panel[i] = (uint16_t)(0x40 + i / 15);
  // The popup band (32 x 10) and the item panel (32 x 7), entries naming
  // their own row; the thumbnail picture (32 x 32 at 8 bits, colour 5) and
  // cells; the thumbnails' colours (27: 32, 20: 16).
  std::vector<uint16_t> band(32 * 10), panelRows(32 * 7);
  for (uint32_t i = 0; i < band.size(); i++) band[i] = (uint16_t)(0x10 + i / 32);
  for (uint32_t i = 0; i < panelRows.size(); i++) panelRows[i] = (uint16_t)(0x30 + i / 32);
  box[3] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 80, 0, band)}));
  box[2] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 56, 0, panelRows)}));
  box[17] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(4, 4, 4, Bytes(1024, 5))}));
  box[18] = romfix::LzLiterals(SpriteCells());
  std::vector<uint16_t> thumbLow(32), thumbHigh(16);
  for (uint32_t i = 0; i < 32; i++) thumbLow[i] = (uint16_t)(0x0800 + i);
  for (uint32_t i = 0; i < 16; i++) thumbHigh[i] = (uint16_t)(0x0C00 + i);
  box[27] = romfix::G2dFile({romfix::G2dPltt(3, thumbLow)});
  box[20] = romfix::G2dFile({romfix::G2dPltt(3, thumbHigh)});
  // The preview's decoration: tiles and cells.
  box[15] = romfix::LzLiterals(SpriteChars(0x9A));
  box[16] = romfix::LzLiterals(SpriteCells());
  // The six marking symbols: set (colour 1) above, clear (colour 2) below.
  Bytes marks(12 * 32, 0x11);
  std::fill(marks.begin() + 6 * 32, marks.end(), 0x22);
  box[25] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(6, 2, 3, marks)}));
  box[6] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(120, 208, 0, panel)}));
  // The icons' animations: 0 loops; 1 (the release) and 2 (the return) play once.
  std::vector<romfix::G2dSequence> iconAnims(3);
  for (uint32_t i = 0; i < 3; i++) {
    iconAnims[i].mode = i == 0 ? 2 : 1;
    iconAnims[i].frames = {{0, 2}, {0, 2}, {0, 2}};
  }
  box[22] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dAbnk(iconAnims)}));
  // The wallpapers: a 21 x 20 picture whose entries name tile (w + i) % 100
  // of 100 tiles, and 16 colours of their own.
  box.resize(WallpaperMember(31) + 3);
  for (uint32_t w = 0; w < 32; w++) {
    std::vector<uint16_t> entries(21 * 20);
    for (uint32_t i = 0; i < entries.size(); i++) entries[i] = (uint16_t)((w + i) % 100);
    box[WallpaperMember(w)] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(168, 160, 0, entries)}));
    box[WallpaperMember(w) + 1] = BoxPicture(100, (uint8_t)(0x11 * (w % 15 + 1)), true);
    std::vector<uint16_t> paper(16);
    for (uint32_t i = 0; i < 16; i++) paper[i] = (uint16_t)(0x400 * (w % 8) + i);
    box[WallpaperMember(w) + 2] = romfix::G2dFile({romfix::G2dPltt(3, paper)});
  }
  // Compare mode: the slot highlights (entries 0x1000 or 0x2000 and their
  // column), the pages' maps, tiles and colours, the sprites' tiles, cells,
  // animations and colours.
  for (uint32_t h = 0; h < 2; h++) {
    std::vector<uint16_t> entries(32 * 32);
    for (uint32_t i = 0; i < entries.size(); i++) entries[i] = (uint16_t)(0x1000 * (h + 1) | i % 32);
    box[7 + h] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 256, 0, entries)}));
  }
  for (uint32_t m = 129; m < 132; m++)
    box[m] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 256, 0, std::vector<uint16_t>(32 * 32, (uint16_t)m))}));
  box[132] = BoxPicture(8, 0x21, true);
  box[133] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(64, 0x0421))});
  box[134] = romfix::LzLiterals(SpriteChars(0xAB));
  box[135] = romfix::LzLiterals(SpriteCells());
  box[136] = romfix::LzLiterals(SpriteAnims());
  box[137] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(48, 0x0842))});
  // The dials: the layers' maps (entries naming their member), tiles and
  // colours; the tabs' picture, cells and animations (1, the press, plays
  // once), the buttons', the sprites' colours.
  for (uint32_t m = 124; m < 127; m++)
    box[m] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 256, 0, std::vector<uint16_t>(32 * 32, (uint16_t)m))}));
  box[127] = BoxPicture(8, 0x31, true);
  box[128] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(48, 0x0C63))});
  std::vector<romfix::G2dSequence> tabAnims(2);
  for (uint32_t i = 0; i < 2; i++) tabAnims[i].mode = i == 0 ? 2 : 1, tabAnims[i].frames = {{0, 2}, {0, 2}, {0, 2}};
  box[138] = romfix::LzLiterals(SpriteChars(0xBC));
  box[139] = romfix::LzLiterals(SpriteCells());
  box[140] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dAbnk(tabAnims)}));
  box[141] = romfix::LzLiterals(SpriteChars(0xCD));
  box[142] = romfix::LzLiterals(SpriteCells());
  box[143] = romfix::LzLiterals(SpriteAnims());
  box[144] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(48, 0x1084)), romfix::G2dPcmp({0, 1, 2})});
  f->push_back({ArchivePath(18), romfix::Varc(box)});
  // The creature icons (archive 19): the icon palettes first (three
  // palettes of 16), then a 32 x 32 picture for every icon number.
  std::vector<Bytes> icons(kBoxIconMembers);
  std::vector<uint16_t> iconColours(48);
  for (uint32_t i = 0; i < iconColours.size(); i++) iconColours[i] = (uint16_t)(0x3000 + 0x21 * i);
  icons[0] = romfix::G2dFile({romfix::G2dPltt(3, iconColours), romfix::G2dPcmp({0, 1, 2})});
  // The icons' animations and cells (the index's weight page).
  icons[1] = SpriteAnims();
  icons[2] = SpriteCells();
  // The same for the 32 KB mapping (the battle's lower screen) and the
  // 64 KB one (the capsule editor's icons).
  icons[3] = SpriteAnims();
  icons[4] = SpriteCells();
  icons[5] = SpriteAnims();
  icons[6] = SpriteCells();
  for (uint32_t m = 7; m < icons.size(); m++) {
    romfix::G2dBlock chars = romfix::G2dChar(4, 4, 3, Bytes(512, (uint8_t)(m % 255 + 1)));
    const uint32_t mapping = 0x100010;
    for (uint32_t i = 0; i < 4; i++) chars.data[8 + i] = (uint8_t)(mapping >> (8 * i));
    icons[m] = romfix::G2dFile({chars});
  }
  f->push_back({ArchivePath(19), romfix::Varc(icons)});
  // The type icons (archive 27): one 32 x 16 picture for each of the 23
  // types from member 0, their three palettes (74), cells and animations
  // (242, 243).
  std::vector<Bytes> types(244);
  for (uint32_t type = 0; type < kTypeIconCount; type++)
    types[type] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(4, 2, 3, Bytes(256, (uint8_t)(0x11 * (type % 15 + 1))))}));
  // The three move category icons stand after them.
  for (uint32_t category = 0; category < 3; category++)
    types[kTypeIconCount + category] =
        romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(4, 2, 3, Bytes(256, (uint8_t)(0x11 * (category + 4))))}));
  std::vector<uint16_t> typeColours(48);
  for (uint32_t i = 0; i < typeColours.size(); i++) typeColours[i] = (uint16_t)(0x4000 + i);
  types[74] = romfix::G2dFile({romfix::G2dPltt(3, typeColours)});
  // The hall of fame's sprites: a palette, shared characters the size of
  // a creature's two frames, cells and animations.
  types[75] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0x1111))});
  {
    romfix::G2dBlock chars = romfix::G2dChar(10, 20, 3, Bytes(6400, 0x77));
    for (uint32_t i = 0; i < 4; i++) chars.data[8 + i] = (uint8_t)(0x200010u >> (8 * i));
    types[76] = romfix::G2dFile({chars});
  }
  types[77] = SpriteCells();
  types[78] = SpriteAnims();
  types[242] = romfix::LzLiterals(SpriteCells());
  types[243] = romfix::LzLiterals(SpriteAnims());
  AddBattleDisplayMembers(&types);
  // The thrown ball's picture, palette, cells and animations.
  types[kKitBallGraphicsFirst] = romfix::LzLiterals(SpriteChars(0x22));
  types[kKitBallGraphicsFirst + 1] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0x1234))});
  types[kKitBallGraphicsFirst + 2] = romfix::LzLiterals(SpriteCells());
  types[kKitBallGraphicsFirst + 3] = romfix::LzLiterals(SpriteAnims());
  f->push_back({ArchivePath(27), romfix::Varc(types)});
  const std::pair<uint32_t, const char *> named[] = {{19, "PC"}, {202, "NATURE"}, {610, "ABILITY"}, {18, "MENU"}};
  const uint32_t counts[] = {80, 25, 124, 80};
  for (uint32_t b = 0; b < 4; b++) {
    std::vector<std::vector<uint16_t>> entries(counts[b]);
    for (uint32_t e = 0; e < counts[b]; e++) entries[e] = romfix::FCodes((named[b].second + std::to_string(e)).c_str());
    (*banks)[named[b].first] = romfix::FMessageBank(entries);
  }
}

}  // namespace fkit
