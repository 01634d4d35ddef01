// Engine M2's kit: the win record screen. Its frame (8 layers as the
// tournament download's), windows, sprites, list and touch bar, archive 265
// (palettes 0 and 1, background characters 2, the list's characters 3,
// sprite palette 4, characters 5, cells 6 and animations 7, screens 8 and 9,
// the touch rectangles in member 14, the positions in 15) and message file
// 411: 1 the title, 2 "<0>" (a count), 3-31 the tournaments' names,
// 32 "<0>" (the player's name), 33 and 34 labels. Tournament table entry j
// holds record 28 - j, so table order and record numbers differ.
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

constexpr uint32_t kArchive = 265;

std::vector<uint16_t> WinRecordChars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }
std::vector<uint16_t> WinRecordWord0() { return {0xF000, 0x0100, 1, 0}; }

void WinRecordS16s(Bytes &b, std::initializer_list<int> values) {
  for (int v : values) Add16(b, (uint16_t)(int16_t)v);
}

void WinRecordRect(Bytes &b, uint8_t top, uint8_t bottom, uint8_t left, uint8_t right, uint32_t kind) {
  for (uint8_t v : {top, bottom, left, right}) b.push_back(v);
  Add32(b, kind);
}

// A sprite row: sequence, priorities, visible, flags, point.
void WinRecordSprite(Bytes &b, uint8_t seq, uint8_t visible, uint8_t point) {
  for (uint8_t v : {seq, uint8_t(0), uint8_t(0), visible, uint8_t(0), uint8_t(1), point, uint8_t(0)}) b.push_back(v);
}

}  // namespace

void WinRecordTables(std::vector<Table> &t) {
  t.push_back({"win_record_sWinRecordVRAMConfig", "s32*12",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"win_record_sWinRecordLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  Bytes layers;
  const uint8_t screens[8] = {31, 30, 29, 28, 31, 30, 29, 28};
  for (uint32_t l = 0; l < 8; l++) {
    Add32(layers, l);
    const Bytes h = LayerSetup(screens[l], (uint8_t)(l % 4), (uint8_t)(l % 4));
    layers.insert(layers.end(), h.begin(), h.end());
    Add32(layers, 0);
    Add32(layers, 1);
  }
  t.push_back({"win_record_sWinRecordBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", layers});
  t.push_back({"win_record_sWinRecordClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});

  Bytes records, names;
  for (int j = 0; j < 29; j++) {
    WinRecordS16s(records, {28 - j});
    WinRecordS16s(names, {3 + j});
  }
  t.push_back({"win_record_sWinRecordTournaments", "s16", records});
  t.push_back({"win_record_sWinRecordTournamentNames", "s16", names});
  // Buttons: release, press (sequences the touch bar's kind-2 animations
  // play once).
  Bytes anims;
  WinRecordS16s(anims, {4, 1, 0, 0, 5, 2, 0, 0, 7, 9, 0, 0, 3, 8, 0, 0});
  t.push_back({"win_record_sWinRecordButtonAnims", "s16", anims});
  Bytes pltts{0, 0, 0, 6, 4, 1, 0, 6, 255, 0, 0, 0};
  pltts.resize(20, 0);
  t.push_back({"win_record_sWinRecordBGPltts", "u8", pltts});
  Bytes chars{3, 2, 0, 0, 7, 2, 0, 0, 255, 0, 0, 0};
  chars.resize(32, 0);
  t.push_back({"win_record_sWinRecordBGChars", "u8", chars});
  Bytes screenLoads{3, 8, 0, 0, 7, 8, 0, 0, 255, 0, 0, 0};
  screenLoads.resize(32, 0);
  t.push_back({"win_record_sWinRecordBGScreens", "u8", screenLoads});
  // 0 the title (sub), 1 heading, 2 name, 3 total label, 4 total (main BG1).
  Bytes wins;
  for (uint8_t v : {4, 1, 0, 30, 3, 8, 1, 1, 1, 12, 2, 7, 1, 14, 1, 16, 2, 7, 1, 1, 21, 10, 2, 7, 1, 20, 21, 8, 2, 7, 255})
    wins.push_back(v);
  wins.resize(36, 0);
  t.push_back({"win_record_sWinRecordWindows", "u8", wins});
  // Palette 4 into slot 3 at 0, 4 palettes; characters 5 into slot 4;
  // cells 6 into slot 5 with animations 7.
  Bytes res;
  WinRecordS16s(res, {4, 3, 0, 4, 5, 4, 0, 0, 6, 5, 0, 0, 7, 0, 0, 0});
  t.push_back({"win_record_sWinRecordObjRes", "s16", res});
  Bytes scroll;
  WinRecordSprite(scroll, 0, 1, 10);  // the knob
  WinRecordSprite(scroll, 1, 1, 11);
  WinRecordSprite(scroll, 1, 0, 11);
  t.push_back({"win_record_sWinRecordScrollActors", "u8", scroll});
  Bytes buttons;
  for (uint8_t b = 0; b < 4; b++) WinRecordSprite(buttons, (uint8_t)(b < 2 ? 4 + b : 5 + 2 * b - 4), 1, b);
  WinRecordSprite(buttons, 0, 0, 0);
  t.push_back({"win_record_sWinRecordButtonActors", "u8", buttons});
  Bytes trainer;
  WinRecordSprite(trainer, 0, 1, 12);
  WinRecordSprite(trainer, 0, 0, 12);
  t.push_back({"win_record_sWinRecordTrainerActors", "u8", trainer});
  Bytes sr, br, tr;
  for (uint16_t v : {3, 4, 5, 2, 0}) Add16(sr, v);
  for (uint16_t v : {0, 1, 2, 4, 1}) Add16(br, v);
  for (uint16_t v : {6, 7, 8, 1, 2}) Add16(tr, v);
  t.push_back({"win_record_sWinRecordScrollActorRes", "u16", sr});
  t.push_back({"win_record_sWinRecordButtonActorRes", "u16", br});
  t.push_back({"win_record_sWinRecordTrainerActorRes", "u16", tr});
  Bytes touch;
  WinRecordRect(touch, 24, 167, 16, 223, 0);
  WinRecordRect(touch, 24, 167, 232, 255, 1);
  WinRecordRect(touch, 255, 0, 0, 0, 0);
  touch.resize(20 * 8, 0);
  t.push_back({"win_record_sWinRecordListTouchRects", "u8*4,s32", touch});
  Bytes noScroll;
  WinRecordRect(noScroll, 24, 167, 16, 223, 0);
  WinRecordRect(noScroll, 255, 0, 0, 0, 0);
  noScroll.resize(18 * 8, 0);
  t.push_back({"win_record_sWinRecordListTouchRectsNoScroll", "u8*4,s32", noScroll});
  // Main BG2 rows 24 px apart from y 24, text at 1,0 of 26 x 2 characters.
  Bytes setup;
  for (uint8_t v : {2, 255, 2, 3, 28, 3, 1, 0, 26, 2, 7, 8, 8, 6, 4, 3, 2, 2, 0, 0}) setup.push_back(v);
  Add16(setup, 12);
  Add16(setup, 2);
  setup.push_back(0);
  setup.push_back(6);
  setup.resize(44, 0);
  t.push_back({"win_record_sWinRecordListSetup", "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr", setup});
  Bytes columns;
  WinRecordS16s(columns, {0, 160});
  t.push_back({"win_record_sWinRecordPrintColumns", "s16", columns});
  Bytes bgScroll;
  for (uint16_t v : {0x80, 0x2000}) Add16(bgScroll, v);
  t.push_back({"win_record_sWinRecordBGScroll", "u16", bgScroll});
}

Bytes WinRecordMessageFile() {
  std::vector<std::vector<uint16_t>> texts(35, WinRecordChars("-"));
  texts[1] = WinRecordChars("Win record");
  texts[2] = WinRecordWord0();
  for (int j = 0; j < 29; j++) texts[3 + j] = WinRecordChars("Cup " + std::to_string(j));
  texts[32] = WinRecordWord0();
  texts[33] = WinRecordChars("Total");
  texts[34] = WinRecordChars("Tournaments");
  return romfix::MessageFile({texts});
}

romfix::File WinRecordArchive() {
  std::vector<Bytes> m(16);
  std::vector<uint16_t> bg(96, 0);
  for (uint32_t i = 0; i < bg.size(); i++) bg[i] = (uint16_t)(i * 0x0421 & 0x7FFF);
  m[0] = Palettes(bg);
  m[1] = Palettes(bg);
  m[2] = Tiles({0, 1});
  m[3] = Tiles({0, 2});
  m[4] = Palettes(std::vector<uint16_t>(64, 0x7FFF));
  m[5] = ObjTiles(4, 1);
  m[6] = OneCell(0, 0);
  // The pressed buttons (3b + 1) play once.
  m[7] = Sequences(16, {1, 4, 7, 10});
  m[8] = Screen(1);
  m[9] = Screen(0);
  // Rectangles (x, y, width, height): up, down, exit, return, unused.
  Bytes rects;
  for (int v : {160, 168, 23, 23, 128, 168, 23, 23, 224, 168, 31, 23, 192, 168, 31, 23, 0, 0, 0, 0})
    Add16(rects, (uint16_t)v);
  m[14] = rects;
  // 30 points: the buttons 0-3 along the bar, the knob 10, the trainer 12.
  Bytes pos;
  for (int p = 0; p < 30; p++) {
    int x = 8, y = 0;
    if (p < 4) x = 168 + 32 * (p % 4) - (p < 2 ? 0 : 0), y = 180;
    if (p == 10) x = 248, y = 40;
    if (p == 11) x = 248, y = 24;
    if (p == 12) x = 128, y = 96;
    Add16(pos, (uint16_t)x);
    Add16(pos, (uint16_t)y);
  }
  m[15] = pos;
  return {ArchivePath(kArchive), romfix::Varc(m)};
}

}  // namespace m2kit
