// Engine M2's kit: the pass power application's frame and screen tables, its
// archive 285 and its two message files (89 and 263 of archive 2).
#include <cstring>
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> GPowerAscii(const char *s) { return std::vector<uint16_t>(s, s + std::strlen(s)); }

// The text s with word n where '%' stands.
std::vector<uint16_t> GPowerWithWords(const char *s) {
  std::vector<uint16_t> t;
  uint16_t n = 0;
  for (; *s; s++) {
    if (*s != '%') {
      t.push_back((uint16_t)*s);
      continue;
    }
    for (uint16_t v : {0xF000, 0x0100, 1, (int)n++}) t.push_back(v);
  }
  return t;
}

void GPowerFrameTables(std::vector<Table> &t) {
  // Main BG on banks A and B, sub BG on C, sprites on E (main) and D (sub).
  t.push_back({"app_graphic_sGPowerAppVRAMConfig", "s32*12",
               Words({0x03, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"app_graphic_sGPowerAppLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  Bytes layers;
  struct Row {
    uint32_t layer;
    uint8_t screen, chars, priority;
  };
  // 0 the message frame, 1 its text and the yes/no windows, 2 the touch bar,
  // 3 the backdrop and the lists; the sub layers stay empty.
  for (const Row &r : {Row{0, 31, 0, 1}, Row{1, 30, 1, 2}, Row{2, 29, 2, 0}, Row{3, 28, 4, 3}, Row{4, 31, 0, 3},
                       Row{5, 30, 1, 2}, Row{6, 29, 2, 1}, Row{7, 28, 4, 0}}) {
    Add32(layers, r.layer);
    Bytes h = LayerSetup(r.screen, r.chars, r.priority);
    layers.insert(layers.end(), h.begin(), h.end());
    Add32(layers, 0);
    Add32(layers, 1);
  }
  t.push_back({"app_graphic_sGPowerAppBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", layers});
  t.push_back({"app_graphic_sGPowerAppClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
}

void GPowerScreenTables(std::vector<Table> &t) {
  t.push_back({"gpower_app_sGPowerAppChars", "u8*4", Bytes{3, 3, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0}});
  t.push_back({"gpower_app_sGPowerAppScreens", "u8*4", Bytes{3, 4, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0}});
  t.push_back({"gpower_app_sGPowerAppPalettes", "u8", Bytes{0, 2, 0, 1, 255, 0, 0, 0, 0, 0, 0, 0, 0}});
  // Labels 0-2 on the power buttons (positions 5-7), 3 on the forest's (8).
  Bytes labels;
  for (uint8_t i = 0; i < 4; i++)
    for (uint8_t v : {uint8_t(8), uint8_t(2), uint8_t(0), uint8_t(1), uint8_t(0), uint8_t(0), uint8_t(5 + i), uint8_t(0)})
      labels.push_back(v);
  for (uint8_t v : {255, 0, 0, 0, 0, 0, 0, 0}) labels.push_back(v);
  t.push_back({"gpower_app_sGPowerAppLabelSetups", "u8*8", labels});
  // Palette member 5 (two palettes) into slot 3, characters 6 into 4,
  // cells 7 and animations 8 into 5.
  t.push_back({"gpower_app_sGPowerAppObjFiles", "u16", U16s({5, 3, 0, 2, 6, 4, 0, 0, 7, 5, 0, 0, 8, 0, 0, 0})});
  Bytes buttons;
  for (uint8_t i = 0; i < 4; i++)
    for (uint8_t v : {uint8_t(0), uint8_t(1), uint8_t(1), uint8_t(1), uint8_t(0), uint8_t(1), i, uint8_t(0)})
      buttons.push_back(v);
  for (uint8_t v : {255, 0, 0, 0, 0, 0, 0, 0}) buttons.push_back(v);
  t.push_back({"gpower_app_sGPowerAppButtonActorSetups", "u8*8", buttons});
  t.push_back({"gpower_app_sGPowerAppButtonActorGroup", "u16*5", U16s({3, 4, 5, 4, 1})});
  t.push_back({"gpower_app_sGPowerAppReturnActorGroup", "u16*5", U16s({0, 1, 2, 1, 0})});
  t.push_back({"gpower_app_sGPowerAppReturnActorSetups", "u8*8", Bytes{3, 0, 0, 1, 0, 1, 4, 0, 255, 0, 0, 0, 0, 0, 0, 0}});
  // The header, ten names and ten times on layer 3, the message box on 1.
  Bytes windows{3, 1, 0, 30, 2, 8};
  for (uint8_t i = 0; i < 10; i++)
    for (uint8_t v : {uint8_t(3), uint8_t(1), uint8_t(2 + i), uint8_t(10), uint8_t(1), uint8_t(8)}) windows.push_back(v);
  for (uint8_t i = 0; i < 10; i++)
    for (uint8_t v : {uint8_t(3), uint8_t(11), uint8_t(2 + i), uint8_t(5), uint8_t(1), uint8_t(8)}) windows.push_back(v);
  for (uint8_t v : {1, 1, 16, 30, 4, 8}) windows.push_back(v);
  for (uint8_t v : {255, 0, 0, 0, 0, 0}) windows.push_back(v);
  t.push_back({"gpower_app_sGPowerAppWindowSetups", "u8*6", windows});
  // Palettes 1, 2 and 1 again, ending at frame 6.
  t.push_back({"gpower_app_sGPowerAppDecideFrames", "s16*2",
               U16s({1, 1, 3, 2, 5, 1, 6, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0})});
  // Power buttons at rows 24, 56 and 88 on the right half, the forest's two
  // halves at row 120, the return button in the corner.
  Bytes rects;
  AddRect(rects, 24, 47, 128, 247);
  AddRect(rects, 56, 79, 128, 247);
  AddRect(rects, 88, 111, 128, 247);
  AddRect(rects, 120, 143, 128, 247);
  AddRect(rects, 120, 143, 8, 127);
  AddRect(rects, 168, 191, 224, 255);
  rects.push_back(0xFF);
  rects.resize(28, 0);
  t.push_back({"gpower_app_sGPowerAppSelectTouchRects", "u8", rects});
  Bytes yesNo;
  AddRect(yesNo, 168, 183, 128, 191);
  AddRect(yesNo, 168, 183, 192, 255);
  yesNo.push_back(0xFF);
  yesNo.resize(12, 0);
  t.push_back({"gpower_app_sGPowerAppYesNoTouchRects", "u8", yesNo});
  t.push_back({"gpower_app_sGPowerAppMessages", "u16", U16s({0, 1, 2, 3, 4, 5, 6, 7})});
}

}  // namespace

void GPowerAppTables(std::vector<Table> &t) {
  GPowerFrameTables(t);
  GPowerScreenTables(t);
}

// Archive 285: the positions (9), the cursor's two pulse palettes (1), the
// backdrop's palette, tiles and screen (2-4), the buttons' sprites (5-8).
Bytes GPowerAppArchive() {
  std::vector<Bytes> m(10);
  std::vector<uint16_t> pulse(48, 0);
  for (uint32_t i = 0; i < 16; i++) pulse[16 + i] = 0x001F, pulse[32 + i] = 0x7C00;
  m[1] = Palettes(pulse);
  m[2] = Palettes({0, 0x4210});
  m[3] = Tiles({0, 1});
  m[4] = Screen(1);
  m[5] = Palettes({0, 0x7FFF, 0x03E0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x001F});
  m[6] = ObjTiles(4, 1);
  m[7] = OneCell(1, 0);
  m[8] = Sequences(4, {});
  // Buttons 0-3 down the right, the return button, the four labels.
  m[9] = U16s({188, 36, 188, 68, 188, 100, 188, 132, 240, 180, 136, 28, 136, 60, 136, 92, 136, 124});
  return romfix::Varc(m);
}

// File 89: header, none running, forest, time left, the question, too
// dear, yes, no; file 263: the power names "P<id>".
void GPowerAppMessageFiles(std::vector<Bytes> &members) {
  if (members.size() <= 263) members.resize(264);
  members[89] = romfix::MessageFile({{GPowerAscii("Powers"), GPowerAscii("None running"), GPowerAscii("Forest"),
                                      GPowerWithWords("%:%"), GPowerWithWords("Use % for %? Own %"),
                                      GPowerWithWords("Costs % own %"), GPowerAscii("Yes"), GPowerAscii("No")}});
  std::vector<std::vector<uint16_t>> names;
  for (int n = 0; n < 48; n++) names.push_back(GPowerAscii(("P" + std::to_string(n)).c_str()));
  members[263] = romfix::MessageFile({names});
}

}  // namespace m2kit
