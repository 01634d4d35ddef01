// Engine M2's kit: the spin trade's tables and texts. Seats and eggs are
// spread evenly round the disc from 270 degrees (the near side), each egg
// dropped in front of its owner; one bonus area of 21 degrees per disc; the
// touch button covers the lower screen's middle.
#include <utility>

#include "g3d_resfix.h"
#include "m2_kit.h"

namespace m2kit {

namespace {

// Rows by player count 0-5 of five angles; rows 0 and 1 are never read.
Bytes SeatAngles() {
  Bytes b;
  for (uint32_t n = 0; n < 6; n++)
    for (uint32_t k = 0; k < 5; k++) Add16(b, (uint16_t)(n >= 2 && k < n ? (270 + k * 360 / n) % 360 : 0));
  return b;
}

Bytes Texts(const char *prefix, int count) {
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < count; n++) {
    const std::string head = std::string(prefix) + std::to_string(n);
    texts.push_back(std::vector<uint16_t>(head.begin(), head.end()));
  }
  return romfix::MessageFile({texts});
}

}  // namespace

void SpinTradeTables(std::vector<Table> &t) {
  t.push_back({"spin_trade_receipt_sVRAMConfig", "s32", Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  Bytes layers;
  // Sub layers 4, 5, 6 and main layers 0, 1.
  for (const Bytes &l : {LayerSetup(31, 0, 0), LayerSetup(30, 1, 1), LayerSetup(29, 2, 2), LayerSetup(31, 0, 0),
                         LayerSetup(30, 1, 1)})
    layers.insert(layers.end(), l.begin(), l.end());
  t.push_back({"spin_trade_receipt_sLayerSetups", "s32*2,u32*2,u8*4,u32,u8*4,s32", layers});
  t.push_back({"spin_trade_receipt_sYesNoSetup", "u8*4", Bytes{0, 23, 13, 13}});
  // The figures of archive 30 by sex: characters, palette, cells, sequences.
  t.push_back({"spin_trade_receipt_sActorFiles", "u32", Words({5, 4, 0, 1, 7, 6, 2, 3})});
  // Entry 0 unused; the members' figures in a column right of the list.
  Bytes places;
  for (uint32_t i = 0; i < 6; i++) {
    Add16(places, (uint16_t)(i ? 200 : 0));
    Add16(places, (uint16_t)(i ? 40 + 24 * (i - 1) : 0));
  }
  t.push_back({"spin_trade_receipt_sActorPositions", "s16", places});
  // Look n wears the trainer palette's row n modulo 4.
  Bytes looks;
  for (uint32_t n = 0; n < 16; n++) looks.push_back((uint8_t)(n % 4));
  t.push_back({"spin_trade_receipt_sLookPalettes", "u8", looks});
  t.push_back({"spin_trade_main_sSpinTradeVRAMConfig", "s32",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  Bytes gameLayers;
  // Main layers 1, 2, 3 (2 and 3 share their characters) and sub layers 6, 7.
  for (const Bytes &l : {LayerSetup(31, 0, 0), LayerSetup(30, 1, 1), LayerSetup(29, 1, 2), LayerSetup(31, 0, 0),
                         LayerSetup(30, 1, 1)})
    gameLayers.insert(gameLayers.end(), l.begin(), l.end());
  t.push_back({"spin_trade_main_sLayerSetups", "s32*2,u32*2,u8*4,u32,u8*4,s32", gameLayers});
  t.push_back({"spin_trade_main_sPositionAngles", "s16", SeatAngles()});
  t.push_back({"spin_trade_main_sEggAngles", "s16", SeatAngles()});
  // {minimum, maximum} item numbers by player count: the wider the more players.
  Bytes items;
  for (uint32_t n = 0; n < 6; n++) {
    Add32(items, n < 2 ? 0 : 17);
    Add32(items, n < 2 ? 0 : 17 + n);
  }
  t.push_back({"spin_trade_main_sBonusItems", "s32", items});
  t.push_back({"spin_trade_disc_sDiscAngleOffsets", "s32", Words({0, 0, 0, 0, 0, 0})});
  Bytes counts;
  for (uint16_t n : {0, 0, 1, 1, 1, 1}) Add16(counts, n);
  t.push_back({"spin_trade_disc_sBonusAreaCounts", "u16", counts});
  for (const char *name : {"spin_trade_disc_sBonusAreas2", "spin_trade_disc_sBonusAreas3", "spin_trade_disc_sBonusAreas4",
                           "spin_trade_disc_sBonusAreas5"}) {
    Bytes areas;
    for (uint32_t i = 0; i < 8; i++) {
      Add16(areas, (uint16_t)(i == 0 ? 80 : 0));
      Add16(areas, (uint16_t)(i == 0 ? 100 : 0));
    }
    t.push_back({name, "u16", areas});
  }
  t.push_back({"spin_trade_disc_sBonusHopHeights", "s32",
               Words({0, 3, 6, 8, 10, 11, 12, 12, 12, 12, 11, 10, 8, 6, 3, 0})});
  Bytes rects;
  AddRect(rects, 120, 191, 64, 191);
  AddRect(rects, 255, 0, 0, 0);
  t.push_back({"spin_trade_disc_sSpinTradeButtonRects", "u8", rects});
  // Name windows in a row along the upper screen's top, one per member.
  for (uint32_t n = 2; n <= 5; n++) {
    Bytes wins;
    for (uint32_t i = 0; i < n; i++) {
      Add32(wins, 1);
      for (uint8_t v : {(uint8_t)(1 + 6 * i), (uint8_t)1, (uint8_t)6, (uint8_t)2, (uint8_t)15, (uint8_t)0, (uint8_t)0,
                        (uint8_t)0})
        wins.push_back(v);
    }
    t.push_back({"spin_trade_main_sNameWindows" + std::to_string(n), "u32,u8*8", wins});
  }
  // Dark blue edges; the camera above the near side, looking at the disc's middle.
  t.push_back({"spin_trade_main_sEdgeColors", "u16", U16s({0x2000, 0x2000, 0x2000, 0x2000, 0x2000, 0x2000, 0x2000, 0x2000})});
  t.push_back({"spin_trade_main_sSpinTradeCameraPosition", "s32", Vec(0, 60 * 4096, 90 * 4096)});
  t.push_back({"spin_trade_main_sSpinTradeCameraTarget", "s32", Vec(0, -20 * 4096, 0)});
  t.push_back({"spin_trade_main_sSpinTradeCameraUp", "s32", Vec(0, 4096, 0)});
  t.push_back({"spin_trade_main_sCountdownSounds", "s32", Words({1833, 1833, 1833, 1834})});
  // The touch screen dims from 0 and brightens from 8.
  t.push_back({"spin_trade_main_sSubFadeStartLevels", "s32", Words({0, 8})});
  SpinTradeSceneTables(t);
}

// Archive 180's models: the disc for 2-5 players (members 0-3), the egg
// (4), its shadow (5), the background (6), the cursors of positions 0-4
// (7-11) with their animations (27-31, 4 frames each); its 2D members
// 16-26; the rest stay empty.
namespace {
constexpr uint16_t kDiscModel = 0, kEggModel = 4, kShadowModel = 5, kBgModel = 6, kCursorModel = 7,
                   kCursorAnim = 27, kCursorAnimFrames = 4, kSpinTradeMembers = 32;
constexpr uint16_t kMainChars = 16, kMainPalette = 17, kBackScreen = 18, kFrontScreen = 19, kSubPalette = 20,
                   kSubChars = 21, kButtonChars = 22, kSubScreen = 23, kButtonScreen = 24, kButtonPressed = 25,
                   kButtonHalf = 26;
}  // namespace

void SpinTradeSceneTables(std::vector<Table> &t) {
  const std::string p = "spin_trade_main_s";
  const std::pair<const char *, uint16_t> scenes[] = {{"Disc2", kDiscModel},     {"Disc3", kDiscModel + 1},
                                                      {"Disc4", kDiscModel + 2}, {"Disc5", kDiscModel + 3},
                                                      {"Egg", kEggModel},        {"Shadow", kShadowModel},
                                                      {"BG", kBgModel}};
  auto Resource = [](Bytes &res, uint16_t member) {
    Add32(res, 180);
    Add16(res, member);
    Add16(res, 0);
    Add32(res, 2);  // read onto the manager's heap
  };
  for (uint16_t i = 0; i < 5; i++) {
    Bytes res;
    Resource(res, (uint16_t)(kCursorModel + i));
    Resource(res, (uint16_t)(kCursorAnim + i));
    t.push_back({p + "Cursor" + std::to_string(i) + "Resources", "w32,u16*2,u32", res});
  }
  Bytes cursorActor;
  for (uint16_t v : {0, 0, 0, 0}) Add16(cursorActor, v);
  Add32(cursorActor, 0);
  Add16(cursorActor, 1);
  Add16(cursorActor, 0);
  t.push_back({p + "CursorActors", "u16*3,ptr,u16", cursorActor});
  Bytes cursorAnims;
  Add16(cursorAnims, 1);
  Add16(cursorAnims, 0);
  t.push_back({p + "CursorAnimations", "u16*2", cursorAnims});
  for (const auto &[name, member] : scenes) {
    Bytes res;
    Resource(res, member);
    t.push_back({p + name + "Resources", "w32,u16*2,u32", res});
    Bytes actor;
    for (uint16_t v : {0, 0, 0, 0}) Add16(actor, v);
    Add32(actor, 0);
    Add16(actor, 0);
    Add16(actor, 0);
    t.push_back({p + name + "Actors", "u16*3,ptr,u16", actor});
  }
  for (const auto &[name, count] : {std::pair<const char *, int>{"DiscScenes", 4}, {"EggScenes", 2}, {"BGScene", 1},
                                     {"CursorScenes", 5}}) {
    Bytes rows;
    for (int s = 0; s < count; s++) {
      Add32(rows, 0);
      Add16(rows, (uint16_t)(std::string(name) == "CursorScenes" ? 2 : 1));
      Add16(rows, 0);
      Add32(rows, 0);
      Add16(rows, 1);
      Add16(rows, 0);
    }
    t.push_back({p + name, "ptr,u16,ptr,u16", rows});
  }
}

romfix::File SpinTradeArchive() {
  std::vector<Bytes> m(kSpinTradeMembers);
  for (uint16_t i = 0; i < 4; i++) m[kDiscModel + i] = g3dfix::Bmd0({g3dfix::Model("disc", {"root"})});
  m[kEggModel] = g3dfix::Bmd0({g3dfix::Model("egg", {"root"})});
  m[kShadowModel] = g3dfix::Bmd0({g3dfix::Model("shadow", {"root"})});
  m[kBgModel] = g3dfix::Bmd0({g3dfix::Model("back", {"root"})});
  for (uint16_t i = 0; i < 5; i++) {
    m[kCursorModel + i] = g3dfix::Bmd0({g3dfix::Model("cursor", {"root"})});
    m[kCursorAnim + i] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"cursor", 'M', 0, kCursorAnimFrames}});
  }
  // The 2D members: the upper and touch screens' palettes (colours 0x7FFF
  // and 0x1F), one tile of characters each, and screens whose every entry
  // names its member, so a layer shows which member it holds.
  m[kMainPalette] = Palettes(std::vector<uint16_t>(13 * 16, 0x7FFF));
  m[kSubPalette] = Palettes(std::vector<uint16_t>(16 * 16, 0x001F));
  for (uint16_t c : {kMainChars, kButtonChars, kSubChars}) m[c] = Tiles({1});
  for (uint16_t s : {kBackScreen, kFrontScreen, kSubScreen, kButtonScreen, kButtonPressed, kButtonHalf})
    m[s] = Screen(s);
  return {ArchivePath(180), romfix::Varc(m)};
}

// Archive 181: the countdown figure's palette (0), characters (6), one cell
// (10) and one sequence that plays once (14); the gathering's upper screen:
// palette (1), one tile (2) and a screen naming its member (3).
romfix::File SpinTradeCountdownArchive() {
  std::vector<Bytes> m(15);
  m[0] = Palettes(std::vector<uint16_t>(16, 0x03E0));
  m[1] = Palettes(std::vector<uint16_t>(16, 0x0181));
  m[2] = Tiles({1});
  m[3] = Screen(3);
  m[6] = ObjTiles(4, 1);
  m[10] = OneCell(1, 0);
  m[14] = Sequences(1, {0});
  return {ArchivePath(181), romfix::Varc(m)};
}

// File 46: the game's texts "T<n>"; file 47: the gathering's "G<n>".
Bytes SpinTradeGameMessageFile() { return Texts("T", 13); }
Bytes SpinTradeReceiptMessageFile() { return Texts("G", 18); }

}  // namespace m2kit
