// Engine F's kit: the summary screen's tables and texts. The ribbons keep
// the record's ribbon values in id order (the first word's 29, the
// second's 32, the third's 19); ribbon r is named by message r of bank
// 535 and described by message 80 + r, but for the last 14, which read
// the save's special-ribbon byte r - 66. The memo's characteristics are
// messages 190 + 5 x stat + class of bank 455, its liked flavours 220-225.
#include "fkit.h"

#include <string>

#include "romfix/fgfxfix.h"
#include "romfix/fmsgfix.h"
#include "romfix/romfix.h"
#include "romfix/splfix.h"

namespace fkit {

namespace {

std::vector<uint16_t> Codes(const std::string &s) { return romfix::FCodes(s.c_str()); }

// A text followed by the named placeholders, one space apart.
std::vector<uint16_t> Slotted(const std::string &text, std::initializer_list<uint16_t> slots) {
  std::vector<uint16_t> m = Codes(text);
  for (uint16_t slot : slots) {
    m.push_back(Codes(" ")[0]);
    for (uint16_t c : {0xFFFE, 0x0100, 1}) m.push_back(c);
    m.push_back(slot);
  }
  return m;
}

std::vector<std::vector<uint16_t>> Numbered(const char *prefix, uint32_t n) {
  std::vector<std::vector<uint16_t>> t;
  for (uint32_t i = 0; i < n; i++) t.push_back(Codes(prefix + std::to_string(i)));
  return t;
}

}  // namespace

void AddSummaryTables(std::vector<Table> *t) {
  Bytes ribbons;
  for (uint32_t r = 0; r < kRibbonCount; r++) {
    Add32(ribbons, kRibbonParam(r));
    Add16(ribbons, (uint16_t)(kSummaryRibbonGfx + r)), Add16(ribbons, (uint16_t)(r % 4));
    Add16(ribbons, (uint16_t)r);
    Add16(ribbons, r >= kRibbonFirstSpecial ? (uint16_t)(0x8000 | (r - kRibbonFirstSpecial)) : (uint16_t)(80 + r));
  }
  t->push_back({"trainer_memo_sRibbons", "u32,u16*4", ribbons});
  Bytes characteristics, flavors;
  for (uint32_t i = 0; i < 30; i++) Add16(characteristics, (uint16_t)(kMemoCharacteristic0 + i));
  for (uint32_t i = 0; i < 6; i++) Add16(flavors, (uint16_t)(kMemoLikedFlavor0 + i));
  t->push_back({"trainer_memo_sCharacteristics", "u16", characteristics});
  t->push_back({"trainer_memo_sLikedFlavors", "u16", flavors});
  // The screen runs without an overlay of its own in the kit.
  Bytes app;
  for (uint32_t v : {0u, 0u, 0u, 0xFFFFFFFFu}) Add32(app, v);
  t->push_back({"summary_screen_gVoskelSummaryScreenApp", "ptr*3,u32", app});
  Bytes modes;
  for (uint32_t v : {1u, 0u, 0u, 1u}) Add32(modes, v);
  t->push_back({"summary_screen_sSummaryModes", "u32*4", modes});
  // Main 1 (texts), 2 (the details, 512 x 512) and 3 (pages, sharing the
  // details' tiles); sub 0 (buttons) and 1.
  Bytes layers;
  const uint8_t bases[5][4] = {{0, 31, 0, 1}, {3, 26, 2, 2}, {0, 30, 2, 3}, {0, 31, 0, 1}, {0, 30, 2, 2}};
  for (const auto &b : bases) {
    Add32(layers, 0), Add32(layers, 0), Add32(layers, b[0] == 3 ? 0x2000 : 0x800), Add32(layers, 0);
    layers.insert(layers.end(), {(uint8_t)(b[0] == 3 ? 4 : 1), 0, b[1], b[2], 0, b[3], 0, 0});
    Add32(layers, 0);
  }
  t->push_back({"summary_screen_sSummaryLayers", "s32*2,u32*2,u8*8,u32", layers});
  // The windows on layer 1, one after the other in its tiles: the 36
  // fixed ones, 8 x 2 cells each, down the page's right in three columns;
  // each page's own from tile 600 on, 12 x 2 cells (the memo's 18 x 12).
  Bytes fixed;
  for (uint32_t w = 0; w < 36; w++) {
    fixed.insert(fixed.end(), {1, (uint8_t)(w % 3 * 9), (uint8_t)(w / 3 * 2), 8, 2, 1});
    Add16(fixed, (uint16_t)(1 + w * 16));
  }
  t->push_back({"summary_pages_sFixedWindows", "u8*6,u16", fixed});
  auto extras = [&](const char *name, uint32_t n, uint8_t width, uint8_t height) {
    Bytes b;
    for (uint32_t w = 0; w < n; w++) {
      b.insert(b.end(), {1, 14, (uint8_t)(2 + w * height), width, height, 2});
      Add16(b, (uint16_t)(600 + w * width * height));
    }
    t->push_back({std::string("summary_pages_s") + name, "u8*6,u16", b});
  };
  extras("InfoWindows", 6, 12, 2);
  extras("MemoWindows", 1, 18, 12);
  extras("SkillsWindows", 8, 12, 2);
  extras("BattleMoveWindows", 8, 12, 2);
  extras("ContestMoveWindows", 6, 12, 2);
  extras("RibbonWindows", 4, 12, 2);
  extras("FeedingWindows", 3, 12, 2);
  // The 77 sprites, all on the screen's own sheet but for the ball (8, its
  // characters 0 and palette 6), the icons (their characters 3-11), the
  // ribbons (26-37, the icon palettes 5) and the tap circle on the touch
  // screen (41); the tabs from x 120 at y 8, each with its own sequence.
  Bytes sprites;
  for (uint32_t i = 0; i < kSummarySprites; i++) {
    int32_t chars = 1, palette = 0, vram = 1;
    if (i == 8) chars = 0, palette = 6;
    if (i >= 11 && i <= 19) chars = (int32_t)(i - 8);
    if (i >= 55 && i <= 66) chars = (int32_t)(26 + i - 55), palette = 5;
    if (i == 41) chars = 2, palette = 2, vram = 2;
    const int16_t x = i < 8 ? (int16_t)(120 + 16 * i) : 0, y = i < 8 ? 8 : 0;
    Add16(sprites, (uint16_t)x), Add16(sprites, (uint16_t)y), Add16(sprites, 0), Add16(sprites, (uint16_t)(i < 8 ? i : 0));
    for (int32_t v : {0, 0, vram, chars, palette, 0, 0, -1, -1, 1, 0}) Add32(sprites, (uint32_t)v);
  }
  t->push_back({"summary_sprites_sSummarySprites", "s16*3,u16,s32*11", sprites});
  Bytes paths;
  for (uint32_t i = 0; i < 7; i++) {
    std::string p = i < 4 ? kSummaryResourceLists[i] : "";
    p.resize(32, '\0');
    paths.insert(paths.end(), p.begin(), p.end());
  }
  t->push_back({"summary_sprites_sSummaryResourceList", "u8", paths});
  Bytes ballPalettes;
  for (uint32_t b = 0; b < 64; b++) ballPalettes.push_back((uint8_t)(b % 4));
  t->push_back({"summary_sprites_sBallPalettes", "u8", ballPalettes});
  // The buttons: set 0 every page, four a row; set 1 all but the contest
  // pages, its rectangles 4 pixels left with its scrolled layer; set 2
  // the moves pages.
  Bytes sets, rects;
  const std::vector<uint8_t> pageSets[3] = {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 7}, {3, 5}};
  for (uint32_t set = 0; set < 3; set++) {
    for (uint32_t i = 0; i < 9; i++) {
      if (i >= pageSets[set].size()) {
        sets.insert(sets.end(), {0xFF, 0, 0, 0});
        rects.insert(rects.end(), {0xFF, 0, 0, 0});
        continue;
      }
      const uint8_t x = kSummaryButtonX(i), y = kSummaryButtonY(i), shift = set == 1 ? 4 : 0;
      sets.insert(sets.end(), {pageSets[set][i], 1, x, y});
      rects.insert(rects.end(), {(uint8_t)(y * 8), (uint8_t)(y * 8 + 39), (uint8_t)(x * 8 - shift), (uint8_t)(x * 8 + 39 - shift)});
    }
  }
  t->push_back({"summary_sprites_sButtonSets", "u8*4", sets});
  t->push_back({"summary_sprites_sButtonRects", "u8*4", rects});
  // The evolution scene, which opens the summary's move pages: its modes
  // (main 3D), main 1 (the message box), 2, 3 (the backdrop) and sub 4; the
  // yes/no window at the right above the message box.
  Bytes evoModes;
  for (uint32_t v : {1u, 0u, 0u, 1u}) Add32(evoModes, v);
  t->push_back({"evolution_scene_sGraphicsModes", "u32*4", evoModes});
  Bytes evoLayers;
  for (const auto &l : {LayerTemplate(1, 2, 0), LayerTemplate(2, 3, 1), LayerTemplate(3, 4, 3), LayerTemplate(0, 1, 0)})
    evoLayers.insert(evoLayers.end(), l.begin(), l.end());
  t->push_back({"evolution_scene_sBgTemplates", "s32*2,u32*2,u8*8,u32", evoLayers});
  Bytes evoYesNo = {2, 25, 13, 6, 4, 8};
  Add16(evoYesNo, 150);
  t->push_back({"evolution_scene_sYesNowWindowTemplate", "u8*6,u16", evoYesNo});
  t->push_back({"evolution_scene_summaryPages", "u8", Bytes{3, 5, 8, 8, 8, 8, 8, 8}});
  Bytes bounds, flashes;
  for (uint32_t v = 0; v < 16; v++)
    for (int16_t x : KitConditionBounds(v)) Add16(bounds, (uint16_t)x);
  for (uint32_t f = 0; f < 5; f++)
    for (int16_t x : KitFlashBounds(f)) Add16(flashes, (uint16_t)x);
  t->push_back({"summary_condition_sConditionBounds", "s16*9", bounds});
  t->push_back({"summary_condition_sFlashBounds", "s16*4", flashes});
}

void AddSummaryFiles(std::vector<romfix::File> *f, std::vector<Bytes> *banks) {
  // Archive 39: the pages' tiles, palettes and screens (member m's screen
  // all kSummaryScreenEntry(m)), the button art (640 drawn tiles), the
  // balls' characters and palettes, the sprites' sheet, the status icon,
  // the ribbon palettes and each ribbon's characters.
  std::vector<Bytes> a(kSummaryArchiveMembers);
  for (uint32_t m : {0u, 16u}) a[m] = romfix::G2dFile({romfix::G2dChar(1, 32, 3, Bytes(32 * 32, 0x11))});
  a[2] = romfix::G2dFile({romfix::G2dChar(1, 640, 3, Bytes(640 * 32, 0x22))});
  for (uint32_t m = 3; m <= 15; m++) {
    if (m == 14) continue;
    a[m] = romfix::G2dFile({romfix::G2dScrn(m == 11 ? 512 : 256, m == 11 ? 512 : 256, 0,
                                            std::vector<uint16_t>(m == 11 ? 64 * 64 : 32 * 32, kSummaryScreenEntry(m)))});
  }
  for (uint32_t m : {1u, 14u, 136u, 37u, 38u, 39u, 40u, kSummarySpritePalette, 65u}) {
    std::vector<uint16_t> colours(m == 136 ? 128 : m == 1 ? 256 : 16);
    for (uint32_t c = 0; c < colours.size(); c++) colours[c] = (uint16_t)(m << 4 | (c & 15));
    a[m] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  }
  for (uint32_t b = 20; b <= 36; b++) a[b] = SpriteChars((uint8_t)b);
  a[kSummarySpriteChars] = SpriteChars(0x33);
  a[kSummarySpriteCells] = SpriteCells();
  a[kSummarySpriteAnims] = SpriteAnims();
  // The status marks' sheet: one cell a mark, the fainted one's last.
  a[64] = SpriteChars(2, 14, 0x33);
  a[63] = SpriteSheetCells(7);
  a[62] = SpriteSheetAnims(7);
  for (uint32_t r = 0; r < kRibbonCount; r++) a[kSummaryRibbonGfx + r] = SpriteChars((uint8_t)(r + 1));
  f->push_back({ArchivePath(kSummaryArchive), romfix::Varc(a)});
  // The evolution scene's backdrop (archive 118: tiles 0, screen 1,
  // palette 8) and its light (archive 124).
  std::vector<Bytes> backdrop(9);
  backdrop[0] = romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x44))});
  backdrop[1] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, std::vector<uint16_t>(32 * 32, 1))});
  std::vector<uint16_t> backdropColours(32);
  for (uint32_t c = 0; c < backdropColours.size(); c++) backdropColours[c] = (uint16_t)(0x0800 + c);
  backdrop[8] = romfix::G2dFile({romfix::G2dPltt(3, backdropColours)});
  f->push_back({ArchivePath(118), romfix::Varc(backdrop)});
  std::vector<romfix::SplEmitterDef> light(13);
  for (uint32_t e = 0; e < light.size(); e++) {
    const bool exchange = e == 1 || e == 2 || e == 7 || e == 8 || e == 9 || e == 11;
    light[e].flags = 1u << 14;  // deleted at the end of its life
    light[e].emitterLife = (uint16_t)(exchange ? kKitEvolutionExchangeFrames : 8);
    light[e].particleLife = 6;
  }
  const romfix::SplTextureDef spark{2 | 1u << 4 | 1u << 8, Bytes(64, 0x1B), Bytes{0x00, 0x00, 0xFF, 0x7F, 0xE0, 0x03, 0x00, 0x7C}};
  f->push_back({ArchivePath(124), romfix::Varc({romfix::SplResource(light, {spark})})});
  const uint32_t s = kSummaryArchive;
  std::vector<std::array<uint32_t, 6>> chars = {{s, 21, 0, 0, 1, 0}, {s, kSummarySpriteChars, 0, 1, 1, 0},
                                                 {s, kSummarySpriteChars, 0, 2, 2, 0}};
  for (uint32_t id = 3; id <= 11; id++) chars.push_back({s, kSummarySpriteChars, 0, id, 1, 0});
  for (uint32_t id = 26; id <= 37; id++) chars.push_back({s, kSummarySpriteChars, 0, id, 1, 0});
  f->push_back({kSummaryResourceLists[0], romfix::FSpriteResourceTable(0, chars)});
  f->push_back({kSummaryResourceLists[1], romfix::FSpriteResourceTable(1, {{s, kSummarySpritePalette, 0, 0, 1, 3},
                                                                          {s, kSummarySpritePalette, 0, 2, 2, 1},
                                                                          {s, 136, 0, 5, 1, 8},
                                                                          {s, 37, 0, 6, 1, 1}})});
  f->push_back({kSummaryResourceLists[2], romfix::FSpriteResourceTable(2, {{s, kSummarySpriteCells, 0, 0, 0, 0}})});
  f->push_back({kSummaryResourceLists[3], romfix::FSpriteResourceTable(3, {{s, kSummarySpriteAnims, 0, 0, 0, 0}})});
  // The summary's texts: "S<n>", the met texts with their nine slots, the
  // other-game one with five, the egg texts with the egg's four.
  auto summary = Numbered("S", kMemoLikedFlavor0 + 6);
  for (uint32_t m = 49; m <= 63; m++) summary[m] = Slotted("S" + std::to_string(m), {0, 1, 2, 3, 4, 5, 6, 7, 8});
  summary[64] = Slotted("S64", {0, 1, 2, 3, 4});
  for (uint32_t m = 101; m <= 104; m++) summary[m] = Slotted("S" + std::to_string(m), {5, 6, 7, 8});
  (*banks)[kSummaryBank] = romfix::FMessageBank(summary);
  (*banks)[kRibbonBank] = romfix::FMessageBank(Numbered("RB", 146 + 256));
}

}  // namespace fkit
