// Engine M2's kit: the start flow. The boot screens' pictures are
// one-colour layers, the title's carry its name and "PRESS START"; the
// title's scene is empty and its camera flies a straight curve of 8000
// frames; the start menu's entries are 3 rows high (the continue entry 4),
// its labels "L<n>" and its dialogue texts "M<n>" (message file 371), the
// successor model's notice file 439 (with the online login's texts), the
// rival's default name "Ryvo" (file 54).
#include <string>

#include "kit_lz.h"
#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes Layer(uint8_t screenBase, uint8_t charBase, uint8_t priority, uint32_t charSize = 0x4000) {
  Bytes h = Words({0, 0, 0x800, 0});
  for (uint8_t b : {(uint8_t)1, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, charSize);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}

// Main backgrounds on E, the sub screen's on C (its layers' screens lie at
// 56-64 KB, past bank H), sprites on F and I, textures on A and B.
const uint32_t kBanks[12] = {0x10, 0, 0x04, 0, 0x20, 0, 0x100, 0, 0x03, 0x40, 0x10, 0x10};

Bytes Banks() { return Words({kBanks[0], kBanks[1], kBanks[2], kBanks[3], kBanks[4], kBanks[5], kBanks[6], kBanks[7],
                              kBanks[8], kBanks[9], kBanks[10], kBanks[11]}); }

Bytes Lz(const Bytes &b) { return LzLiterals(b); }

std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

}  // namespace

// The start menu's rows of damaged-save messages: a mask and message 40 + n.
const uint32_t kStartBrokenMasks[11] = {1, 2, 4, 8, 0x10, 0x20, 0x40, 0x80, 0x100, 1u << 23, 1u << 24};

void StartTables(std::vector<Table> &t) {
  t.push_back({"boot_screens_sBootVRAMConfig", "s32*12", Banks()});
  t.push_back({"boot_screens_sBootLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  t.push_back({"boot_screens_sBootBGSetupMain", "s32*2,u32*2,u8*4,u32,u8*4,s32", Layer(31, 0, 0)});
  t.push_back({"boot_screens_sBootBGSetupSub", "s32*2,u32*2,u8*4,u32,u8*4,s32", Layer(31, 0, 0)});
  // The title.
  t.push_back({"title_sVRAMConfig", "s32*12", Banks()});
  t.push_back({"title_sLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  t.push_back({"title_sBGSetupMain3", "s32*2,u32*2,u8*4,u32,u8*4,s32", Layer(31, 0, 3)});
  t.push_back({"title_sBGSetupSub1", "s32*2,u32*2,u8*4,u32,u8*4,s32", Layer(29, 2, 0)});
  t.push_back({"title_sBGSetupSub2", "s32*2,u32*2,u8*4,u32,u8*4,s32", Layer(30, 0, 1)});
  t.push_back({"title_sBGSetupSub3", "s32*2,u32*2,u8*4,u32,u8*4,s32", Layer(31, 0, 2)});
  t.push_back({"title_sResources", "u32*2,u16*2,u32", Bytes(7 * 16, 0)});
  for (const char *n : {"title_sAnimations0", "title_sAnimations1", "title_sAnimations2"})
    t.push_back({n, "u16*2", Bytes(16, 0)});
  t.push_back({"title_sActors", "u16*4,ptr,u16*4", Bytes(3 * 20, 0)});
  t.push_back({"title_sSceneSetup", "ptr,u16*4,ptr,u16*4", Bytes(24, 0)});
  t.push_back({"title_sAnimationCounts", "u32", Words({0, 0, 0})});
  t.push_back({"title_sCameraPosition", "fx32*3", Vec(0, 0x8000, 0x40000)});
  t.push_back({"title_sCameraUpVector", "fx32*3", Vec(0, 0x1000, 0)});
  t.push_back({"title_sCameraTarget", "fx32*3", Vec(0, 0, 0)});
  t.push_back({"title_sLightSetups", "u8", Bytes(40, 0)});
  t.push_back({"title_sLightSetupList", "ptr,u8*8", Bytes(12, 0)});
  Bytes transform = Vec(0, 0, 0);
  for (uint32_t v : {0x1000u, 0x1000u, 0x1000u, 0x1000u, 0u, 0u, 0u, 0x1000u, 0u, 0u, 0u, 0x1000u}) Add32(transform, v);
  t.push_back({"title_sTransform", "fx32*15", transform});
  // The start menu: windows 0-8 the labels on main BG1, 9 the message window
  // on main BG0, 10-19 the panel on sub BG0.
  Bytes windows;
  for (uint8_t i = 0; i < 9; i++) windows.insert(windows.end(), {1, 3, 0, 26, 2, 1});
  windows.insert(windows.end(), {0, 2, 19, 27, 4, 15});
  for (uint8_t i = 0; i < 10; i++) windows.insert(windows.end(), {4, 2, (uint8_t)(2 + 2 * i), 20, 2, 15});
  t.push_back({"startmenu_sWindowLayouts", "u8", windows});
  Bytes items;
  for (uint16_t e = 0; e < 9; e++) {
    Add16(items, (uint16_t)(22 + e));
    Add16(items, e == 0 ? 4 : 3);
  }
  t.push_back({"startmenu_sItemLayouts", "u16", items});
  Bytes keys;
  for (uint16_t i = 0; i < 3; i++) {
    Add16(keys, 16);
    Add16(keys, (uint16_t)(136 + 16 * i));
    Add16(keys, 0);
    keys.insert(keys.end(), {0, 0});
  }
  t.push_back({"startmenu_sKeyActorSetups", "s16*2,u16,u8*2", keys});
  Bytes broken;
  for (uint32_t i = 0; i < 11; i++) {
    Add32(broken, kStartBrokenMasks[i]);
    Add32(broken, 40 + i);
  }
  t.push_back({"startmenu_sBrokenSaveMessages", "u32", broken});
  t.push_back({"startmenu_sVRAMConfig", "s32*12", Banks()});
  t.push_back({"startmenu_sLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  // BG0 of each screen holds its windows and a notice at once: 32 KB of
  // characters.
  Bytes bgs;
  const uint8_t layers[7][3] = {{31, 0, 0}, {30, 2, 1}, {29, 3, 2}, {28, 4, 3}, {31, 0, 0}, {30, 2, 1}, {29, 3, 2}};
  for (uint32_t i = 0; i < 7; i++) {
    const auto &l = layers[i];
    const Bytes h = Layer(l[0], l[1], l[2], i == 0 || i == 4 ? 0x8000 : 0x4000);
    bgs.insert(bgs.end(), h.begin(), h.end());
  }
  t.push_back({"startmenu_sBGSetups", "s32*2,u32*2,u8*4,u32,u8*4,s32", bgs});
  auto actor = [](int16_t x, int16_t y) {
    Bytes b;
    Add16(b, (uint16_t)x);
    Add16(b, (uint16_t)y);
    Add16(b, 0);
    b.insert(b.end(), {0, 0});
    return b;
  };
  t.push_back({"startmenu_sPlayerActorSetup", "s16*2,u16,u8*2", actor(200, 40)});
  t.push_back({"startmenu_sNewActorSetup", "s16*2,u16,u8*2", actor(232, 0)});
  t.push_back({"startmenu_sYTCSettingsActorSetup", "s16*2,u16,u8*2", actor(232, 0)});
  // The save deletion: main BG0 only.
  t.push_back({"delete_save_sDisplayModes", "s32*4", Words({1, 0, 0, 0})});
  t.push_back({"delete_save_sBG0Setup", "s32*2,u32*2,u8*4,u32,u8*4,s32", Layer(31, 0, 0)});
  // The debug start menu: main BG3 and BG1, sub BG1; its answers' touch
  // rectangles {top, bottom, left, right} over the two answer windows.
  t.push_back({"debug_game_start_sDebugVRAMConfig", "s32*12", Banks()});
  t.push_back({"debug_game_start_sDebugLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  t.push_back({"debug_game_start_sDebugBG3Setup", "s32*2,u32*2,u8*4,u32,u8*4,s32", Layer(31, 0, 3)});
  t.push_back({"debug_game_start_sDebugBG1Setup", "s32*2,u32*2,u8*4,u32,u8*4,s32", Layer(30, 1, 1)});
  t.push_back({"debug_game_start_sDebugBG5Setup", "s32*2,u32*2,u8*4,u32,u8*4,s32", Layer(31, 0, 1)});
  t.push_back({"debug_game_start_sDebugTouchRects", "u8", Bytes{96, 111, 48, 207, 128, 143, 48, 207}});
  // The new game's preloaded sounds: two of the name entry's, one of the
  // introduction's, in lists of 30.
  Bytes nameSounds = Words({1351, 1352}), introSounds = Words({1356});
  nameSounds.resize(30 * 4, 0);
  introSounds.resize(30 * 4, 0);
  t.push_back({"NAME_ENTRY_SOUNDS", "u32", nameSounds});
  t.push_back({"NAME_ENTRY_SOUND_COUNT", "u32", Words({2})});
  t.push_back({"INTRO_SOUNDS", "u32", introSounds});
  t.push_back({"INTRO_SOUND_COUNT", "u32", Words({1})});
}

std::vector<romfix::File> StartArchives() {
  // Archive 26: the first boot screen (11-14) and the title (0-10): the
  // upper screen's name over its colour (0-2; the drifting layer 3 clear),
  // the lower screen's "PRESS START" (8-10), white letters with a dark
  // shadow.
  std::vector<Bytes> title(15);
  auto letters = [](uint16_t paper) {
    std::vector<uint16_t> colours(16, paper);
    colours[1] = 0x7FFF;
    colours[2] = 0x0842;
    return Palettes(colours);
  };
  const TextPicture name = TextPictureOf({{4, "VOSKEL"}}), press = TextPictureOf({{11, "PRESS START"}});
  title[0] = Lz(name.tiles);
  title[1] = Lz(name.Screen());
  title[2] = letters(0x1234);
  title[3] = Lz(Screen(0));
  title[4] = Palettes(std::vector<uint16_t>(16, 0x4321));
  title[5] = ObjTiles(4, 3);
  title[6] = OneCell(1, 0);
  title[7] = Sequences(1, {});
  title[8] = letters(0x2222);
  title[9] = Lz(press.tiles);
  title[10] = Lz(press.Screen());
  title[11] = Palettes(std::vector<uint16_t>(16, 0x7FFF));
  title[12] = Lz(Tiles({6, 7}));
  title[13] = Lz(Screen(1));
  title[14] = Lz(Screen(1));
  // Archive 162: the second boot screen, uncompressed.
  // The staff roll's notices are 1-2 and 7-8 over palette 0.
  std::vector<Bytes> second = {Palettes(std::vector<uint16_t>(16, 0x03E0)), Tiles({8, 9}), Screen(1), Tiles({9, 8}),
                               Screen(1), Bytes(), Bytes(), Tiles({10, 11}), Screen(1)};
  // Archive 34: the start menu's pictures, item screens 22-30.
  std::vector<Bytes> menu(31);
  menu[0] = Screen(1);
  menu[1] = Tiles({1, 2});
  menu[2] = Screen(1);
  menu[3] = Tiles({3, 4});
  // Six dark palettes; the labels' (1 normal, 2 selected, 3 flashing)
  // letters are white, yellow and cyan over a grey shadow.
  std::vector<uint16_t> menuColours(16 * 6, 0x0421);
  for (uint32_t p = 1; p <= 3; p++) {
    menuColours[16 * p + 1] = p == 1 ? 0x7FFF : p == 2 ? 0x03FF : 0x7FE0;
    menuColours[16 * p + 2] = 0x294A;
  }
  menu[4] = Palettes(menuColours);
  for (uint32_t s : {8u, 9u}) menu[s] = Screen(2);
  for (uint32_t c : {10u, 14u, 18u}) menu[c] = ObjTiles(4, 2);
  for (uint32_t p : {11u, 15u, 19u}) menu[p] = Palettes(std::vector<uint16_t>(16, 0x0C63));
  for (uint32_t c : {12u, 16u, 20u}) menu[c] = OneCell(1, 0);
  for (uint32_t a : {13u, 17u, 21u}) menu[a] = Sequences(1, {});
  for (uint32_t e = 0; e < 9; e++) menu[22 + e] = Screen((uint16_t)(1 + e));
  // Archive 30: the player's sprite sets, male 4-5 with 0-1, female 6-7 with 2-3.
  // Its sequences and the shadow are the plaza characters'.
  std::vector<Bytes> player = {OneCell(1, 0), PlazaCharAnims(), OneCell(1, 0), PlazaCharAnims(),
                               Palettes(std::vector<uint16_t>(16, 0x0010)), ObjTiles(4, 1),
                               Palettes(std::vector<uint16_t>(16, 0x4000)), ObjTiles(4, 2)};
  PlazaShadowMembers(player);
  // Archive 158: the title's camera curves, one per edition, and the 3D demo's.
  std::vector<Bytes> curves(462);
  std::vector<float> path;
  for (int i = 0; i < 8000; i++)
    for (float v : {0.0f, 8.0f, 64.0f - (float)i / 128.0f}) path.push_back(v);
  curves[453] = curves[461] = romfix::G3dCurve(8000, false, false, true, path);
  // The 3D demo's scenes 1 and 4: a 60-frame flight towards the origin.
  std::vector<float> flight;
  for (int i = 0; i < 60; i++)
    for (float v : {0.0f, 16.0f, 120.0f - (float)i}) flight.push_back(v);
  curves[1] = curves[4] = romfix::G3dCurve(60, false, false, true, flight);
  return {{ArchivePath(26), romfix::Varc(title)},
          {ArchivePath(162), romfix::Varc(second)},
          {ArchivePath(34), romfix::Varc(menu)},
          {ArchivePath(30), romfix::Varc(player)},
          {ArchivePath(158), romfix::Varc(curves)},
          // Archive 159: one caption of the 3D demo (palette, characters, screen).
          {ArchivePath(159), romfix::Varc({Palettes(std::vector<uint16_t>(16, 0x7FFF)), Lz(Tiles({1, 2})), Lz(Screen(1))})}};
}

// The menu's first labels say what they start; the panel's lines carry
// their words: the play time "M10 <h>:<mm>", the seen count, the badges,
// the name and the place after "M<n> ".
Bytes StartMessageFile() {
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < 52; n++) texts.push_back(Chars((n < 10 ? "L" : "M") + std::to_string(n)));
  texts[0] = Chars("CONTINUE");
  texts[1] = Chars("NEW GAME");
  const std::vector<uint16_t> word0 = {0xF000, 0x0100, 1, 0}, word1 = {0xF000, 0x0100, 1, 1};
  for (int n : {10, 11, 12, 13, 17}) {
    texts[n].push_back(' ');
    texts[n].insert(texts[n].end(), word0.begin(), word0.end());
  }
  texts[10].push_back(':');
  texts[10].insert(texts[10].end(), word1.begin(), word1.end());
  return romfix::MessageFile({texts});
}

// The save deletion's texts (file 4): the question, the warning and the
// erasing notice, "D<n>".
Bytes DeleteSaveMessageFile() {
  return romfix::MessageFile({{Chars("D0"), Chars("D1"), Chars("D2")}});
}

// The debug start menu's texts (file 363): the questions "Q<n>" and their
// answers "A<n>" from 5.
Bytes DebugGameStartMessageFile() {
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < 3; n++) texts.push_back(Chars("Q" + std::to_string(n)));
  texts.push_back(Chars("-"));
  texts.push_back(Chars("-"));
  for (int n = 5; n < 11; n++) texts.push_back(Chars("A" + std::to_string(n)));
  return romfix::MessageFile({texts});
}

// The new game's names (file 54): entry 25 is the rival's default name.
Bytes NewGameNameFile() {
  std::vector<std::vector<uint16_t>> texts(26, Chars("-"));
  texts[25] = Chars("Ryvo");
  return romfix::MessageFile({texts});
}

Bytes StartNoticeFile() {
  // The online texts: the login's and logout's "W<n>" from 17 on.
  std::vector<std::vector<uint16_t>> texts(47, Chars("-"));
  for (uint32_t i = 17; i < texts.size(); i++) texts[i] = Chars(("W" + std::to_string(i)).c_str());
  texts[32] = Chars("Notice");
  // The online library's notice to the user, and the successor model's.
  texts[16] = Chars("Online notice");
  texts[42] = Chars("Online notice 2");
  return romfix::MessageFile({texts});
}

}  // namespace m2kit
