// Engine F's kit: the treat case's tables and its graphics archive (83):
// six layers, thirteen windows, one sprite resource for the cursor,
// arrows, flavour icons and filter buttons, the buttons' touch rectangles
// and the two lists' looks; the feeding scene's layers, window, camera and
// graphics archive (87).
#include <bit>

#include "fkit.h"

#include "romfix/romfix.h"

namespace fkit {

void AddTreatCaseTables(std::vector<Table> *t) {
  Bytes layers;
  for (uint8_t i = 0; i < 6; i++) {
    const Bytes l = LayerTemplate((uint8_t)(i % 4 * 2), (uint8_t)(1 + i % 4 / 2), (uint8_t)(i % 4));
    layers.insert(layers.end(), l.begin(), l.end());
  }
  t->push_back({"treat_case_sLayers", "s32*2,u32*2,u8*8,u32", layers});
  Bytes windows;
  uint16_t tile = 64;
  for (const auto &w : kTreatCaseWindows) {
    windows.insert(windows.end(), {w[0], w[1], w[2], w[3], w[4], 13});
    Add16(windows, tile);
    tile = (uint16_t)(tile + w[3] * w[4]);
  }
  t->push_back({"treat_case_sWindowTemplates", "u8*6,u16", windows});
  Bytes yesNo = {1, 23, 13, 6, 4, 13};
  Add16(yesNo, tile);
  t->push_back({"treat_case_sYesNoWindowTemplate", "u8*6,u16", yesNo});
  // Cursor, up and down arrows, a flavour icon and a filter button, all of
  // resource 0 on the main screen.
  Bytes sprites;
  const int16_t places[5][2] = {{105, 40}, {160, 28}, {160, 140}, {0, 0}, {0, 0}};
  for (const auto &p : places) {
    for (int16_t v : {p[0], p[1], (int16_t)0, (int16_t)0}) Add16(sprites, (uint16_t)v);
    for (int32_t v : {0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0}) Add32(sprites, (uint32_t)v);
  }
  t->push_back({"treat_case_sSpriteTemplates", "s16*4,s32*11", sprites});
  Bytes resources;
  for (uint32_t m : kTreatCaseSpriteMembers) Add32(resources, m);
  t->push_back({"treat_case_sSpriteResources", "s32*4", resources});
  Bytes oam, chars, caps;
  for (uint32_t v : {0u, 128u, 0u, 32u, 0u, 128u, 0u, 32u}) Add32(oam, v);
  for (uint32_t v : {16u, 0x8000u, 0x4000u, 0x200010u, 0x200010u}) Add32(chars, v);
  for (uint32_t v : {1u, 1u, 1u, 1u, 0u, 0u}) Add32(caps, v);
  t->push_back({"treat_case_sOamTemplate", "s32*8", oam});
  t->push_back({"treat_case_sCharTemplate", "s32,u32*4", chars});
  t->push_back({"treat_case_sSpriteCapacities", "s32*6", caps});
  Bytes icons, buttons, rects;
  for (int16_t i = 0; i < 5; i++) Add16(icons, (uint16_t)(24 + 16 * i)), Add16(icons, 150);
  t->push_back({"treat_case_sFlavourIconPositions", "s16*2", icons});
  for (int16_t b = 0; b < 6; b++) {
    Add16(buttons, (uint16_t)(40 + 88 * (b % 3))), Add16(buttons, (uint16_t)(64 + 64 * (b / 3)));
    const uint8_t *r = kTreatCaseButtonRects[b];
    rects.insert(rects.end(), {r[0], r[1], r[2], r[3]});
  }
  rects.insert(rects.end(), {0xFF, 0, 0, 0});
  t->push_back({"treat_case_sButtonPositions", "s16*2", buttons});
  t->push_back({"treat_case_sButtonRects", "u8*4", rects});
  t->push_back({"treat_case_sLabelOffsets", "u8", Bytes{4, 4, 4, 4, 4, 4}});
  // The list: six rows of 16 pixels, colours 1/0/2, font 0, no arrow of its
  // own; the actions the same.
  Bytes lists;
  for (int i = 0; i < 2; i++) {
    Add16(lists, 6);
    lists.insert(lists.end(), {0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 1, 0});
  }
  t->push_back({"treat_case_sListValues", "u16,u8*12", lists});
  // The feeding scene: layers 1, 2 and 4, the message box and the camera.
  Bytes feedLayers, ids, window = {1, 2, 19, 27, 4, 13}, camera;
  for (const auto &l : {LayerTemplate(1, 2, 0), LayerTemplate(2, 3, 1), LayerTemplate(3, 0, 1)})
    feedLayers.insert(feedLayers.end(), l.begin(), l.end());
  for (uint32_t id : {1u, 2u, 4u}) Add32(ids, id);
  Add16(window, 40);
  for (uint32_t v : {0u, 0u, 0x10000u}) Add32(camera, v);
  t->push_back({"feeding_sLayers", "s32*2,u32*2,u8*8,u32", feedLayers});
  t->push_back({"feeding_sLayerIds", "u32", ids});
  t->push_back({"feeding_sWindowTemplate", "u8*6,u16", window});
  t->push_back({"feeding_sCameraPosition", "s32*3", camera});
  // The driver: nature n prefers flavour n / 5 to n % 5 (none when they are
  // the same), scaled by 1.1 and 0.9; the creature is chosen on the
  // condition page alone.
  Bytes prefs, factors;
  for (uint8_t n = 0; n < 25; n++) {
    const bool none = n / 5 == n % 5;
    prefs.push_back(none ? 5 : (uint8_t)(n / 5));
    prefs.push_back(none ? 5 : (uint8_t)(n % 5));
  }
  for (float f : {1.1f, 0.9f}) Add32(factors, std::bit_cast<uint32_t>(f));
  t->push_back({"treat_case_app_sFlavorPreferences", "u8", prefs});
  t->push_back({"treat_case_app_sFlavorFactors", "u32", factors});
  t->push_back({"treat_case_app_sChoosePages", "u8", Bytes{4, 8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}});
}

// The treat sprites (88): shared tiles, cells and one animation, the
// palette every slot starts with, and one palette a kind in member 3 + kind
// whose colours name the kind.
Bytes TreatSpriteArchive() {
  std::vector<Bytes> members(3 + kKitTreatSpriteKinds);
  members[0] = SpriteChars(0x5A);
  members[1] = SpriteCells();
  romfix::G2dSequence s;
  s.frames = {{0, 4}};
  members[2] = romfix::G2dFile({romfix::G2dAbnk({s})});
  for (uint32_t kind = 0; kind < kKitTreatSpriteKinds; kind++)
    members[3 + kind] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, KitTreatSpriteColour(kind)))});
  return romfix::Varc(members);
}

void AddTreatCaseFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> members(12);
  std::vector<uint16_t> screen(32 * 32, 1);
  members[0] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16 * 12, 0x2222))});
  members[2] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, Bytes(64, 0x33))});
  members[3] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, Bytes(64, 0x44))});
  members[10] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, screen)});
  members[11] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, screen)});
  members[kTreatCaseSpriteMembers[0]] = SpriteChars(0x55);
  members[kTreatCaseSpriteMembers[1]] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16 * 8, 0x1234))});
  members[kTreatCaseSpriteMembers[2]] = SpriteCells();
  // Eighteen sequences: each button's three looks.
  romfix::G2dSequence s;
  s.mode = 2;
  s.frames = {{0, 1}, {0, 1}};
  members[kTreatCaseSpriteMembers[3]] = romfix::G2dFile({romfix::G2dAbnk(std::vector<romfix::G2dSequence>(18, s))});
  f->push_back({ArchivePath(83), romfix::Varc(members)});
  std::vector<Bytes> feeding(6);
  feeding[0] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0x3333))});
  feeding[1] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16 * 5, 0x4444))});
  feeding[2] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, Bytes(64, 0x66))});
  feeding[3] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, Bytes(64, 0x77))});
  feeding[4] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, screen)});
  feeding[5] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, screen)});
  f->push_back({ArchivePath(87), romfix::Varc(feeding)});
  f->push_back({ArchivePath(88), TreatSpriteArchive()});
}

}  // namespace fkit
