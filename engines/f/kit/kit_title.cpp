// Engine F's kit: the title's, the opening's and the introduction's tables
// and pictures (archives 48, 128, 125 and 136): one small picture a member,
// each with a colour of its own, and the layers' and windows' templates.
#include "fkit.h"

#include <array>

#include "g3d_resfix.h"
#include "romfix/romfix.h"
#include "romfix/splfix.h"

namespace fkit {

Bytes LayerTemplate(uint8_t screenBase, uint8_t charBase, uint8_t priority) {
  Bytes b;
  Add32(b, 0), Add32(b, 0), Add32(b, 0x800), Add32(b, 0);
  b.insert(b.end(), {0, 0, screenBase, charBase, 0, priority, 0, 0});
  Add32(b, 0);
  return b;
}

namespace {

Bytes Modes(uint32_t mainMode, uint32_t subMode, uint32_t bg0Is3D) {
  Bytes b;
  for (uint32_t v : {1u, mainMode, subMode, bg0Is3D}) Add32(b, v);
  return b;
}

Bytes Picture(uint32_t archive, uint32_t member) {
  return romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(128, (uint8_t)(0x11 * (1 + (archive + member) % 15))))});
}

Bytes Screen(uint32_t member) {
  std::vector<uint16_t> entries(32 * 32);
  for (uint32_t i = 0; i < entries.size(); i++) entries[i] = (uint16_t)(i % 4 | (member % 2) << 12);
  return romfix::G2dFile({romfix::G2dScrn(256, 256, 0, entries)});
}

Bytes Palette(uint32_t member, uint32_t colours) {
  std::vector<uint16_t> c(colours);
  for (uint32_t i = 0; i < colours; i++) c[i] = (uint16_t)(kTitlePaletteBase + member * 37 + i);
  return romfix::G2dFile({romfix::G2dPltt(3, c)});
}

Bytes Window(std::initializer_list<uint8_t> b, uint16_t baseTile) {
  Bytes w(b);
  Add16(w, baseTile);
  return w;
}

Bytes Words(std::initializer_list<uint32_t> words) {
  Bytes b;
  for (uint32_t v : words) Add32(b, v);
  return b;
}

// The opening's sprites: 16 x 16 tiles in the 1D mapping of 32-byte
// names, and cells with and without a transfer table (one cell, its
// 128 bytes from the start of the tiles).
Bytes ObjChars(uint8_t fill) {
  romfix::G2dBlock chars = romfix::G2dChar(2, 2, 3, Bytes(128, fill));
  for (uint32_t i = 0; i < 4; i++) chars.data[8 + i] = (uint8_t)(0x10u >> (8 * i));
  return romfix::G2dFile({chars});
}

Bytes TransferCells() {
  romfix::G2dCell cell;
  cell.objects = {{(uint16_t)(-8 & 0xFF), (uint16_t)(1 << 14 | (-8 & 0x1FF)), 0}};
  cell.rect = {8, 8, -8, -8};
  romfix::G2dBlock bank = romfix::G2dCebk({cell}, true);
  const uint32_t at = (uint32_t)bank.data.size();
  for (uint32_t i = 0; i < 4; i++) bank.data[12 + i] = (uint8_t)(at >> (8 * i));
  for (uint32_t v : {128u, 8u, 0u, 128u}) Add32(bank.data, v);
  return romfix::G2dFile({bank});
}

void AddOpeningSpriteFiles(std::vector<Bytes> *opening) {
  // {tiles, palette, cells, animations, palette rows} of each set and of
  // scene 1's sparkles.
  const uint32_t sets[10][5] = {{46, 49, 48, 47, 1}, {50, 53, 51, 52, 1}, {87, 90, 89, 88, 1}, {22, 20, 24, 26, 1},
                                {23, 21, 25, 27, 1}, {91, 94, 93, 92, 1}, {83, 86, 85, 84, 1}, {54, 57, 55, 56, 3},
                                {4, 3, 5, 6, 1}, {4, 3, 5, 6, 1}};
  for (const auto &set : sets) {
    (*opening)[set[0]] = ObjChars((uint8_t)(0x11 * (1 + set[0] % 15)));
    (*opening)[set[1]] = Palette(set[1], 16 * set[4]);
    (*opening)[set[2]] = set[0] == 46 || set[0] == 50 ? TransferCells() : SpriteCells();
    (*opening)[set[3]] = SpriteAnims();
  }
}

void AddOpeningSpriteTables(std::vector<Table> *t) {
  const std::string c = "opening_sprites_sOpening";
  // Scene 2: eleven of each resource, fourteen transfers (three copies for
  // the cell-transfer slots), 32 KiB of main and 16 KiB of sub sprite
  // tiles at the end; scene 1 one of each, its tiles placed from the start
  // before half of each area.
  t->push_back({c + "SpriteCapacities", "u32", Words({11, 11, 11, 11})});
  t->push_back({c + "SpriteCharTransfer", "u32*4", Words({16, 0x8000, 0x4000, 0})});
  t->push_back({c + "SparkleCapacities", "u32", Words({1, 1, 1, 1})});
  t->push_back({c + "SparkleCharTransfer", "u32*4", Words({2, 0x4000, 0x2000, 0})});
  Bytes xs, ys;
  for (uint32_t i = 0; i < 6; i++) Add32(xs, kOpeningSet4X[i]), Add32(ys, kOpeningSet4Y);
  t->push_back({c + "SpriteSet4X", "s32", xs});
  t->push_back({c + "SpriteSet4Y", "s32", ys});
  t->push_back({c + "SpriteSet4Slots", "u32", Words({4, 5, 6, 7, 8, 9})});
  // Slots 4-6 two pixels a frame, 7-9 one.
  t->push_back({c + "SpriteDriftFirst", "u32,s32", Words({4, 8192, 5, 8192, 6, 8192})});
  t->push_back({c + "SpriteDriftSecond", "u32,s32", Words({7, 4096})});
  t->push_back({c + "SpriteDriftThird", "u32,s32", Words({8, 4096, 9, 4096})});
}

void AddIntroTables(std::vector<Table> *t) {
  t->push_back({"praesk_intro_gPraeskIntroAppTemplate", "ptr*3,u32", Words({0, 0, 0, kIntroOverlay})});
  t->push_back({"praesk_intro_tv_sTvApplicationTemplate", "ptr*3,u32", Words({0, 0, 0, 0xFFFFFFFF})});
  const std::string g = "praesk_intro_graphics_";
  t->push_back({g + "sIntroMainLayer", "s32*2,u32*2,u8*8,u32", LayerTemplate(0, 0, 1)});
  t->push_back({g + "sIntroSubLayer", "s32*2,u32*2,u8*8,u32", LayerTemplate(0, 0, 1)});
  t->push_back({g + "sLayer3Tilemaps", "u32", Words({4, 5, 6, 7, 8})});
  Bytes slots;
  for (uint32_t i = 0; i < 11; i++) Add32(slots, kIntroPictureFirst + i), Add32(slots, 53);
  t->push_back({g + "sPictureSlots", "u32*2", slots});
  t->push_back({g + "sSubLayer3Tilemaps", "u32", Words({9, 10, 11, 12, 13})});
  t->push_back({g + "sVoskballFrames", "u32", Words({33, 34, 0xFFFF})});
  t->push_back({g + "sAvatarRunFrames", "u32*4", Words({54, 55, 56, 57, 58, 59, 60, 61})});
  t->push_back({g + "sAvatarShrinkFrames", "u32*6", Words({0, 62, 63, 64, 255, 255, 0, 65, 66, 67, 255, 255})});
  t->push_back({g + "sAdventureInfoTextWindow", "u8*6,u16", Window({0, 4, 0, 24, 0, 5}, 301)});
  t->push_back({g + "sControlInfoTextWindow", "u8*6,u16", Window({0, 4, 0, 24, 0, 5}, 301)});
  t->push_back({g + "sDisplayMessageTemplate", "u8*6,u16", Window({0, 2, 19, 27, 4, 5}, 1)});
  t->push_back({g + "sYesNoWindowTemplate", "u8*6,u16", Window({0, 24, 13, 6, 4, 5}, 700)});
  t->push_back({g + "sInfoChoiceBoxWindowTemplate", "u8*6,u16", Window({0, 19, 11, 12, 6, 5}, 700)});
  t->push_back({g + "sRivalNamesChoiceBoxTemplate", "u8*6,u16", Window({0, 19, 7, 12, 10, 5}, 700)});
  // {message, value}: yes 1, no 2; controls 1, adventure 2, none 3; a
  // name of one's own 1, the presets 2-5.
  t->push_back({g + "sYesNoChoiceInfos", "u32*2", Words({31, 1, 32, 2})});
  t->push_back({g + "sInfoChoiceInfos", "u32*2", Words({33, 1, 34, 2, 35, 3})});
  t->push_back({g + "sRivalNameChoiceInfos", "u32*2",
                Words({36, 1, kIntroRivalPresetFirst, 2, kIntroRivalPresetFirst + 1, 3, kIntroRivalPresetFirst + 2, 4,
                       kIntroRivalPresetFirst + 3, 5})});
  t->push_back({g + "sChoiceBoxTemplate", "u8*12", Bytes{0, 12, 0, 0, 0, 0, 0, 0, 1, 15, 2, 0}});
  Bytes creature;
  for (uint8_t i = 0; i < 100; i++) creature.push_back(i);
  t->push_back({g + "sKlutodryrLoadTilemapRectRawData", "u8", creature});
  Bytes tv;
  for (uint8_t base : {6, 0, 2, 4}) {
    const Bytes l = LayerTemplate(base, (uint8_t)(base / 2), 1);
    tv.insert(tv.end(), l.begin(), l.end());
  }
  t->push_back({"praesk_intro_tv_sTvLayers", "s32*2,u32*2,u8*8,u32", tv});
  t->push_back({"praesk_intro_tv_sMessageWindowTemplate", "u8*6,u16", Window({2, 0, 0, 32, 24, 1}, 1)});
}

void AddIntroFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> intro(68), tv(10);
  for (uint32_t m = 0; m < intro.size(); m++) intro[m] = Picture(125, m);
  for (uint32_t m : {4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 23u, 40u}) intro[m] = Screen(m);
  for (uint32_t m : {1u, 2u, 3u, 53u}) intro[m] = Palette(m, 48);
  for (uint32_t m : {25u, 26u, 27u, 41u}) intro[m] = Palette(m, 80);
  for (uint32_t m : {1u, 2u, 8u}) tv[m] = Picture(136, m);
  for (uint32_t m : {4u, 5u, 7u}) tv[m] = Screen(m);
  tv[6] = Palette(6, 16);
  tv[9] = Palette(9, 256);
  f->push_back({ArchivePath(125), romfix::Varc(intro)});
  f->push_back({ArchivePath(136), romfix::Varc(tv)});
}

}  // namespace

Bytes Layers(std::initializer_list<std::array<uint8_t, 3>> bases) {
  Bytes b;
  for (const auto &base : bases) {
    const Bytes l = LayerTemplate(base[0], base[1], base[2]);
    b.insert(b.end(), l.begin(), l.end());
  }
  return b;
}

void AddOpeningScene2Tables(std::vector<Table> *t) {
  const std::string s = "opening_scene2_sOpeningScene2";
  const char *layer = "s32*2,u32*2,u8*8,u32";
  t->push_back({s + "Modes", "u32*4", Modes(0, 0, 1)});
  // Layers 1-3 of the main engine, 4-7 of the sub.
  t->push_back({s + "Layers", layer, Layers({{2, 1, 1}, {4, 2, 2}, {6, 3, 3}, {0, 0, 0}, {2, 1, 1}, {4, 2, 2}, {6, 3, 3}})});
  // Layers 3, 1, 2, 5, 6 and 7.
  t->push_back({s + "PanelLayers", layer, Layers({{6, 3, 0}, {2, 1, 1}, {4, 2, 2}, {2, 1, 1}, {4, 2, 2}, {6, 3, 0}})});
  t->push_back({s + "FinalModes", "u32*4", Modes(0, 0, 0)});
  t->push_back({s + "FinalLayers", layer, Layers({{0, 0, 3}, {0, 0, 3}})});
  Bytes directions, colours;
  for (int32_t v : {0, -4096, 0, 4096, 0, 0, 0, 0, -4096, -4096, 0, 0}) Add32(directions, (uint32_t)v);
  for (uint16_t v : {0x7FFF, 0x4210, 0x318C, 0x2108}) Add16(colours, v);
  t->push_back({s + "LightDirections", "s32", directions});
  t->push_back({s + "LightColors", "u16", colours});
}

// The city's three sets: a texture file each (100-102) and their models,
// two in the first set, all six in the second and one in the third.
constexpr uint32_t kCityModels[3][6] = {{103, 104, 0, 0, 0, 0}, {105, 106, 107, 108, 109, 110}, {111, 0, 0, 0, 0, 0}};

void AddOpeningCityTables(std::vector<Table> *t) {
  const std::string c = "opening_city_sOpeningCity";
  Bytes models, targets, moves, scale, edges;
  for (const auto &row : kCityModels)
    for (uint32_t m : row) Add32(models, m);
  for (int32_t v : {0, 0, 0, 0, 8 << 12, 0, 0, 0, -64 << 12}) Add32(targets, (uint32_t)v);
  for (int32_t v : {0, 0, 16 << 12, -32 << 12, 0, 0, 0, 4 << 12, 0}) Add32(moves, (uint32_t)v);
  for (int32_t v : {4096, 4096, 4096}) Add32(scale, (uint32_t)v);
  for (uint32_t i = 0; i < 8; i++) Add16(edges, (uint16_t)(0x0421 * i));
  t->push_back({c + "Textures", "u32", Words({100, 101, 102})});
  t->push_back({c + "Models", "u32", models});
  t->push_back({c + "CameraTargets", "s32*3", targets});
  t->push_back({c + "CameraMoves", "s32*3", moves});
  Bytes turn, angle;
  for (uint16_t v : {0, 0x4000, 0, 0}) Add16(turn, v);
  for (uint16_t v : {0xF000, 0, 0, 0}) Add16(angle, v);
  t->push_back({c + "CameraTurn", "u16*4", turn});
  t->push_back({c + "CameraAngle", "u16*4", angle});
  t->push_back({c + "Scale", "s32*3", scale});
  t->push_back({c + "EdgeColors", "u16", edges});
}

void AddOpeningShowcaseTables(std::vector<Table> *t) {
  const std::string c = "opening_showcase_sOpeningShowcase";
  Bytes positions;
  for (int32_t v : {64, 120, 192, 120, 128, 140}) Add32(positions, (uint32_t)v);
  t->push_back({c + "Species", "u32", Words({kShowcaseSpecies[0], kShowcaseSpecies[1], kShowcaseSpecies[2]})});
  t->push_back({c + "Positions", "s32*2", positions});
  t->push_back({c + "Emitters", "u32", Words({0, 1, 2, 3, 4, 5, 6, 7, 8})});
}

// The one texture of archive 61's particle files.
romfix::SplTextureDef ParticleTexture() {
  romfix::SplTextureDef tex;
  tex.param = (3u << 26) | (1u << 20) | (1u << 23);
  tex.image.assign(64, 0x5A);
  tex.palette.assign(8, 0x11);
  return tex;
}

// The opening's particles: twelve short emitters (the showcase's bursts
// 0-8 and the city's 9-11) over one texture.
Bytes OpeningParticles() {
  std::vector<romfix::SplEmitterDef> emitters(12);
  for (uint32_t i = 0; i < emitters.size(); i++) {
    emitters[i].flags = 1u << 14;  // deleted once its life is over
    emitters[i].emitterLife = (uint16_t)(8 + i);
    emitters[i].particleLife = 6;
  }
  return romfix::SplResource(emitters, {ParticleTexture()});
}

// The link VS intro's burst over the same texture.
Bytes LinkVsParticles() {
  std::vector<romfix::SplEmitterDef> emitters(kLinkVsEmitters);
  for (uint32_t i = 0; i < emitters.size(); i++) {
    emitters[i].flags = 1u << 14;
    emitters[i].emitterLife = kLinkVsEmitterLife(i);
    emitters[i].particleLife = 4;
  }
  return romfix::SplResource(emitters, {ParticleTexture()});
}

// A texture file of one 8 x 8 texture and its palette.
Bytes CityTextures(uint8_t fill) {
  g3dfix::TexData data;
  data.images.assign(64, fill);
  data.palettes.assign(32, 0x11);
  data.paletteNames = {{"p", 0, 0}};
  return g3dfix::Btx0({{"t", (3u << 26) | (1u << 20) | (1u << 23), 64}}, data);
}

// The erase screen's, notice's and fatal screens' main BG0 (text, 32 x 32)
// on banks A and B, sub BG on C; the erase screen's message window as the
// notice's and its yes/no window 6 x 4 tiles at (25, 13); the fatal
// screens' window 26 x 18 tiles at (3, 3) in palette 1; the reset screen's
// one heap.
static void AddErrorScreenTables(std::vector<Table> *t) {
  const Bytes banks = Words({0x003, 0, 0x004, 0, 0, 0, 0, 0, 0, 0});
  // The connection settings start over the main menu with no overlay of their own.
  t->push_back({"ytc_overlays_gRebootIntoYTCSettingsAppTemplate", "ptr*3,u32", Words({0, 0, 0, 0xFFFFFFFFu})});
  t->push_back({"battle_frontier_app_gBattleFrontierAppTemplate", "ptr*3,u32", Words({0, 0, 0, 0xFFFFFFFFu})});
  t->push_back({"error_screens_sAppBanks", "u32*10", banks});
  t->push_back({"error_screens_sAppBgTemplate", "s32*2,u32*2,u8*8,u32", LayerTemplate(0, 1, 0)});
  t->push_back({"error_screens_sEraseMessageWindowTemplate", "u8*6,u16", Window({0, 2, 19, 27, 4, 1}, 365)});
  t->push_back({"error_screens_sEraseYesNoWindowTemplate", "u8*6,u16", Window({0, 25, 13, 6, 4, 1}, 341)});
  t->push_back({"error_screens_sFatalBanks", "u32*10", banks});
  t->push_back({"error_screens_sFatalGraphicsModes", "u32*4", Modes(0, 0, 0)});
  t->push_back({"error_screens_sFatalBgTemplate", "s32*2,u32*2,u8*8,u32", LayerTemplate(0, 1, 0)});
  t->push_back({"error_screens_sFatalWindowTemplate", "u8*6,u16", Window({0, 3, 3, 26, 18, 1}, 35)});
  t->push_back({"error_screens_sResetHeapParams", "u32", Words({0x40000, 0})});
}

void AddTitleTables(std::vector<Table> *t) {
  AddErrorScreenTables(t);
  // Main BG0 is the 3D output on both screens' first engine.
  t->push_back({"title_screen_sTitleScreenModes", "u32*4", Modes(0, 0, 1)});
  Bytes layers;
  // Layers 4, 5, 6, 1, 3 and 7 in that order.
  const uint8_t bases[6][3] = {{0, 0, 0}, {2, 1, 1}, {4, 2, 0}, {2, 1, 2}, {4, 2, 3}, {6, 3, 2}};
  for (const auto &b : bases) {
    const Bytes l = LayerTemplate(b[0], b[1], b[2]);
    layers.insert(layers.end(), l.begin(), l.end());
  }
  t->push_back({"title_screen_sTitleScreenLayers", "s32*2,u32*2,u8*8,u32", layers});
  t->push_back({"title_screen_sTitleBlurLayer", "s32*2,u32*2,u8*8,u32", LayerTemplate(0, 0, 0)});
  t->push_back({"title_screen_sTitleTopScreenLayer", "s32*2,u32*2,u8*8,u32", LayerTemplate(2, 1, 1)});
  // Sub BG0, x 1, y 20, 28 x 2 tiles, palette 2, first tile 1.
  t->push_back({"title_screen_sPressStartWindowTemplate", "u8*6,u16", Bytes{4, 1, 20, 28, 2, 2, 1, 0}});
  Bytes scale, bob, angle, move;
  for (int32_t v : {4096, 4096, 4096}) Add32(scale, (uint32_t)v);
  Add32(bob, (uint32_t)kTitleBobFactor);
  for (uint16_t v : {0xE000, 0, 0, 0}) Add16(angle, v);
  for (int32_t v : {0, 0, 40 * 4096}) Add32(move, (uint32_t)v);
  t->push_back({"title_graphics_sTitleCreatureScale", "s32*3", scale});
  t->push_back({"title_graphics_sTitleBobFactor", "s32", bob});
  t->push_back({"title_graphics_sTitleIntroCameraAngle", "u16*4", angle});
  t->push_back({"title_graphics_sTitleIntroCameraMove", "s32*3", move});
  t->push_back({"opening_cutscene_sOpeningScene1Modes", "u32*4", Modes(0, 0, 0)});
  Bytes scene1;
  // Layers 1, 2, 3, 5, 6 and 7.
  const uint8_t scene1Bases[6][3] = {{2, 1, 1}, {4, 2, 2}, {6, 3, 3}, {2, 1, 1}, {4, 2, 2}, {6, 3, 3}};
  for (const auto &b : scene1Bases) {
    const Bytes l = LayerTemplate(b[0], b[1], b[2]);
    scene1.insert(scene1.end(), l.begin(), l.end());
  }
  t->push_back({"opening_cutscene_sOpeningScene1Layers", "s32*2,u32*2,u8*8,u32", scene1});
  t->push_back({"opening_cutscene_sOpeningScene3Modes", "u32*4", Modes(0, 0, 0)});
  t->push_back({"opening_cutscene_sOpeningScene3Layer", "s32*2,u32*2,u8*8,u32", LayerTemplate(4, 2, 0)});
  AddOpeningScene2Tables(t);
  AddOpeningCityTables(t);
  AddOpeningShowcaseTables(t);
  AddOpeningSpriteTables(t);
  AddIntroTables(t);
  t->push_back({"starter_gChooseStarterAppTemplate", "ptr*3,u32", Words({0, 0, 0, kStarterOverlay})});
  // Main BG1, x 23, y 12, 5 x 4 tiles, palette 3, first tile 167.
  t->push_back({"starter_sYesNoWindowTemplate", "u8*6,u16", Window({1, 23, 12, 5, 4, 3}, 167)});
  Bytes starter;
  const uint8_t starterBases[3][3] = {{2, 1, 0}, {4, 2, 2}, {6, 3, 3}};
  for (const auto &b : starterBases) {
    Bytes l = LayerTemplate(b[0], b[1], b[2]);
    l[16] = 1;  // 256 x 256
    starter.insert(starter.end(), l.begin(), l.end());
  }
  t->push_back({"starter_sStarterLayers", "s32*2,u32*2,u8*8,u32", starter});
}

void AddTitleFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> title(28), opening(116);
  for (uint32_t m : {5u, 12u, 15u, 23u, 26u}) title[m] = Picture(48, m);
  for (uint32_t m : {3u, 13u, 22u, 24u, 25u, 27u}) title[m] = Screen(m);
  for (uint32_t m : {4u, 6u, 7u, 11u, 14u}) title[m] = Palette(m, m == 4 ? 48 : 16);
  for (uint32_t m : {14u, 16u, 98u, 114u}) opening[m] = Picture(128, m);
  for (uint32_t m : {12u, 17u, 18u, 19u, 97u, 113u}) opening[m] = Screen(m);
  for (uint32_t m : {13u, 15u, 99u, 115u}) opening[m] = Palette(m, 16);
  // The opening's middle scene: its layers' pictures and screens, and the
  // two palettes whose last rows it takes.
  for (uint32_t m : {58u, 59u, 60u, 65u, 66u, 67u, 73u, 74u, 75u, 79u, 81u, 95u}) opening[m] = Picture(128, m);
  for (uint32_t m : {62u, 63u, 64u, 69u, 70u, 71u, 76u, 77u, 78u, 80u, 82u}) opening[m] = Screen(m);
  for (uint32_t m : {61u, 68u, 72u}) opening[m] = Palette(m, 16);
  for (uint32_t m : {13u, 96u}) opening[m] = Palette(m, 256);
  AddOpeningSpriteFiles(&opening);
  for (uint32_t set = 0; set < 3; set++) {
    opening[100 + set] = CityTextures((uint8_t)(0x21 * (set + 1)));
    for (uint32_t m : kCityModels[set])
      if (m) opening[m] = g3dfix::Bmd0({g3dfix::Model("city" + std::to_string(m), {"root"}, {g3dfix::Material("mat")})});
  }
  f->push_back({ArchivePath(48), romfix::Varc(title)});
  f->push_back({ArchivePath(128), romfix::Varc(opening)});
  std::vector<Bytes> particles(5);
  particles[kLinkVsParticleMember] = LinkVsParticles();
  particles[4] = OpeningParticles();
  f->push_back({ArchivePath(kOpeningParticleArchive), romfix::Varc(particles)});
  AddIntroFiles(f);
  // The starter choice's archive: the cursor's four sprite members, the
  // preview window's picture (128 x 128) and palette, and two palettes;
  // the models' members stay empty, so the scene draws no model.
  std::vector<Bytes> starter(18);
  for (uint32_t m : {16u, 17u}) starter[m] = Palette(m, 16);
  // One 16 x 16 object centred on the cursor's point, four 32-byte tiles.
  romfix::G2dBlock chars = romfix::G2dChar(2, 2, 3, Bytes(128, 0x55));
  const uint32_t mapping = 0x200010;
  for (uint32_t i = 0; i < 4; i++) chars.data[8 + i] = (uint8_t)(mapping >> (8 * i));
  starter[10] = romfix::G2dFile({chars});
  starter[11] = Palette(11, 16);
  romfix::G2dCell cell;
  cell.objects = {{(uint16_t)(-8 & 0xFF), (uint16_t)(1 << 14 | (-8 & 0x1FF)), 0}};
  cell.rect = {8, 8, -8, -8};
  starter[12] = romfix::G2dFile({romfix::G2dCebk({cell}, true)});
  romfix::G2dSequence still;
  still.mode = 2;
  still.frames = {{0, 1}};
  starter[13] = romfix::G2dFile({romfix::G2dAbnk({still})});
  starter[14] = romfix::G2dFile({romfix::G2dChar(16, 16, 3, Bytes(8192, 0x77))});
  starter[15] = Palette(15, 16);
  f->push_back({ArchivePath(82), romfix::Varc(starter)});
}

}  // namespace fkit
