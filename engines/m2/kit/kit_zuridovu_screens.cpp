// Engine M2's kit: the film studio's screens. The film leader's tables and
// its archive 271: the scene's palette, tiles and screen (0-2), the title
// cards' (20-25, two cards), the count-down's sprite set (52-55, its one
// sequence plays once), the line-up's (56-59, six looping sequences) and
// the position table (34); the other screens' members follow.
#include <array>
#include <string>
#include <vector>

#include "m2_kit.h"

namespace m2kit {

namespace {

// The main screen's four layers and the sub screen's four, each 16-colour
// text layers with their own screen block and character base.
Bytes StudioLayers() {
  Bytes layers;
  const uint8_t screens[8] = {31, 30, 29, 28, 31, 30, 29, 28}, chars[8] = {0, 1, 2, 3, 0, 1, 2, 3};
  for (uint32_t f = 0; f < 8; f++) {
    Add32(layers, f);
    const Bytes h = LayerSetup(screens[f], chars[f], (uint8_t)(f % 4));
    layers.insert(layers.end(), h.begin(), h.end());
    Add32(layers, 0);
    Add32(layers, 1);
  }
  return layers;
}

const char *kLayerFormat = "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2";

Bytes Loads(std::initializer_list<std::initializer_list<uint8_t>> rows, size_t entries) {
  Bytes b;
  for (const auto &r : rows) b.insert(b.end(), r.begin(), r.end());
  b.resize(entries * 4, 0xFF);
  return b;
}

}  // namespace

void VskwCountTables(std::vector<Table> &t) {
  t.push_back({"vskw_count_sVskwCountVRAMConfig", "s32*12",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"vskw_count_sVskwCountLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  t.push_back({"vskw_count_sVskwCountBGSetups", kLayerFormat, StudioLayers()});
  t.push_back({"vskw_count_sVskwCountClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  // {target, member, first, count}: the scene's two palettes; {layer,
  // member, offset}: its tiles on layers 1-3; its screen on 2 and on 3
  // with palette 1 added.
  t.push_back({"vskw_count_sVskwCountPaletteLoads", "u8*4", Loads({{0, 0, 0, 2}}, 3)});
  t.push_back({"vskw_count_sVskwCountCharLoads", "u8*4", Loads({{1, 1, 0, 0}, {2, 1, 0, 0}, {3, 1, 0, 0}}, 4)});
  t.push_back({"vskw_count_sVskwCountScreenLoads", "u8*4", Loads({{2, 2, 0, 0}, {3, 2, 0, 1}}, 4)});
  // The title line and the tagline on layer 1.
  Bytes windows = {1, 2, 8, 26, 2, 10, 1, 2, 12, 26, 2, 10};
  windows.resize(18, 0xFF);
  t.push_back({"vskw_count_sVskwCountWindowSetups", "u8*6", windows});
  t.push_back({"vskw_count_sVskwCountActorRes0", "u16*16", U16s({52, 0, 0, 1, 53, 1, 0, 0, 54, 2, 0, 0, 55, 0, 0, 0})});
  t.push_back({"vskw_count_sVskwCountActorRes1", "u16*16", U16s({56, 3, 1, 1, 57, 4, 0, 0, 58, 5, 0, 0, 59, 0, 0, 0})});
  // {sequence, priority, BG priority, shown, -, flags, position, -}: the
  // count-down at position 0; the line-up hidden, positions 1, 1, 2, 2 and
  // 3 and 4 (past the table: at 0, 0).
  Bytes main = {0, 0, 0, 1, 0, 1, 0, 0};
  main.resize(16, 0xFF);
  t.push_back({"vskw_count_sVskwCountMainActors", "u8*8", main});
  Bytes sub;
  const uint8_t positions[6] = {1, 1, 2, 2, 3, 4};
  for (uint8_t i = 0; i < 6; i++)
    for (uint8_t v : {i, uint8_t(1), uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(1), positions[i], uint8_t(0)})
      sub.push_back(v);
  sub.resize(56, 0xFF);
  t.push_back({"vskw_count_sVskwCountSubActors", "u8*8", sub});
  t.push_back({"vskw_count_sVskwCountMainActorGroup", "u16*5", U16s({0, 1, 2, 1, 0})});
  t.push_back({"vskw_count_sVskwCountSubActorGroup", "u16*5", U16s({3, 4, 5, 6, 1})});
  // Title cards by movie: odd movies card 1, even card 0; movie 40 none.
  Bytes titles;
  for (uint8_t m = 0; m < 40; m++) titles.push_back(m & 1);
  titles.push_back(14);
  t.push_back({"vskw_count_sVskwCountTitleGraphics", "u8", titles});
  Bytes palettes, chars, screens;
  for (uint8_t g = 0; g < 14; g++) {
    const uint8_t at = g == 0 ? 20 : 23;
    for (uint8_t v : {uint8_t(0), at, uint8_t(2), uint8_t(1)}) palettes.push_back(v);
    for (uint8_t v : {uint8_t(1), uint8_t(at + 1), uint8_t(0), uint8_t(0)}) chars.push_back(v);
    for (uint8_t v : {uint8_t(1), uint8_t(at + 2), uint8_t(0), uint8_t(2)}) screens.push_back(v);
  }
  t.push_back({"vskw_count_sVskwCountTitlePalettes", "u8*4", palettes});
  t.push_back({"vskw_count_sVskwCountTitleChars", "u8*4", chars});
  t.push_back({"vskw_count_sVskwCountTitleScreens", "u8*4", screens});
  t.push_back({"vskw_count_sVskwCountSceneScrolls", "s16*2", U16s({0, 0, 0, 64, 16, 128})});
  // Titles are messages 0-40 of file 354; taglines 50 + movie % 10 for a
  // male player, line 84 (with the lead's name) for a female one.
  t.push_back({"vskw_count_sVskwCountTitleMessageBase", "s32", Words({0, 0, 0, 0})});
  Bytes taglines;
  for (uint32_t m = 0; m < 41; m++) {
    Add16(taglines, (uint16_t)(50 + m % 10));
    Add16(taglines, 84);
  }
  t.push_back({"vskw_count_sVskwCountTaglines", "s16", taglines});
}

// The movie book's tables. Its graphics are archive 100's studio screen
// members (AddStudioBookMembers).
void VskwBookTables(std::vector<Table> &t) {
  t.push_back({"vskw_book_sVskwBookVRAMConfig", "s32*12",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"vskw_book_sVskwBookLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  t.push_back({"vskw_book_sVskwBookBGSetups", kLayerFormat, StudioLayers()});
  t.push_back({"vskw_book_sVskwBookClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  // The page background on sub layer 7: its palette into sub row 6.
  t.push_back({"vskw_book_sVskwBookPaletteLoads", "u8*4", Loads({{4, 24, 6, 1}}, 4)});
  t.push_back({"vskw_book_sVskwBookCharLoads", "u8*4", Loads({{7, 22, 0, 0}}, 3)});
  t.push_back({"vskw_book_sVskwBookScreenLoads", "u8*4", Loads({{7, 23, 0, 0}}, 3)});
  // Windows {layer, x, y, width, height, palette}: the top screen's six
  // lines on layer 1; below on layer 4 the question (window 0) and the
  // pages' lines.
  auto windows = [](uint32_t count, uint8_t layer, uint8_t firstY, size_t bytes) {
    Bytes b;
    for (uint8_t i = 0; i < count; i++)
      for (uint8_t v : {layer, uint8_t(1), uint8_t(firstY + 2 * i), uint8_t(28), uint8_t(2), uint8_t(10)})
        b.push_back(v);
    b.resize(bytes, 0xFF);
    return b;
  };
  t.push_back({"vskw_book_sVskwBookMainWindows", "u8", windows(6, 1, 0, 42)});
  t.push_back({"vskw_book_sVskwBookListWindows", "u8", windows(2, 4, 0, 16)});
  t.push_back({"vskw_book_sVskwBookCastWindows", "u8", windows(4, 4, 0, 30)});
  t.push_back({"vskw_book_sVskwBookVoskelWindows", "u8", windows(11, 4, 0, 72)});
  // Labels {label, window, colour kind, message slot}, 0xFFFF ends.
  auto labels = [](std::initializer_list<uint32_t> v, size_t entries) {
    Bytes b = U16s(v);
    b.resize(entries * 8, 0xFF);
    return b;
  };
  t.push_back({"vskw_book_sVskwBookMovieLabels", "u16*4", labels({0, 0, 1, 0, 1, 1, 1, 0}, 4)});
  t.push_back({"vskw_book_sVskwBookListLabels", "u16*4", labels({2, 1, 1, 0}, 2)});
  t.push_back({"vskw_book_sVskwBookCastLabels", "u16*4", labels({3, 0, 1, 0, 4, 1, 2, 0}, 4)});
  t.push_back({"vskw_book_sVskwBookVoskelLabels", "u16*4", labels({5, 0, 1, 0, 6, 3, 1, 0}, 8)});
  t.push_back({"vskw_book_sVskwBookLabelMessages", "s16", U16s({0, 1, 2, 3, 4, 5, 6, 7})});
  // Movie texts: the title (message movie), lines movie + 42 and movie + 1.
  t.push_back({"vskw_book_sVskwBookMovieMessages", "s16", U16s({0, 42, 1})});
  t.push_back({"vskw_book_sVskwBookMenuMessages", "s16", U16s({82, 83, 1, 2, 0, 0, 0, 0, 0, 0})});
  t.push_back({"vskw_book_sVskwBookVoskelMessages", "s16", U16s({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0, 0, 0, 0, 0})});
  Bytes banks, series, posters;
  for (uint32_t m = 0; m < 41; m++) {
    Add16(banks, 354);
    Add16(banks, 354);
    series.push_back((uint8_t)(m % 4));
    posters.push_back((uint8_t)(m % 14));
  }
  t.push_back({"vskw_book_sVskwBookScriptBanks", "u16", banks});
  t.push_back({"vskw_book_sVskwBookRoleNameMessage", "s32", Words({3})});
  t.push_back({"vskw_book_sVskwBookSeries", "u8", series});
  t.push_back({"vskw_book_sVskwBookPosterGraphics", "u8", posters});
  // Even posters are members 44 (characters) and 45 (screen), odd ones 46
  // and 47; series group g's palettes A and B are members 48 + 2g, 49 + 2g.
  Bytes posterChars, posterScreens;
  for (uint8_t p = 0; p < 14; p++) {
    for (uint8_t v : {uint8_t(2), uint8_t(44 + 2 * (p & 1)), uint8_t(0), uint8_t(0)}) posterChars.push_back(v);
    for (uint8_t v : {uint8_t(2), uint8_t(45 + 2 * (p & 1)), uint8_t(0), uint8_t(0)}) posterScreens.push_back(v);
  }
  t.push_back({"vskw_book_sVskwBookPosterChars", "u8*4", posterChars});
  t.push_back({"vskw_book_sVskwBookPosterScreens", "u8*4", posterScreens});
  t.push_back({"vskw_book_sVskwBookSeriesPalettes", "u16", U16s({48, 49, 50, 51, 52, 53, 54, 55})});
  t.push_back({"vskw_book_sVskwBookPageScrolls", "s16*2", U16s({0, 0, 256, 0, 0, 256})});
  t.push_back({"vskw_book_sVskwBookArrowPositions", "s16", U16s({0, 1, 2, 3})});
  // The return button bottom right; the arrows bottom left.
  Bytes listRects, pageRects;
  AddRect(listRects, 168, 191, 224, 255);
  listRects.push_back(0xFF);
  listRects.resize(8, 0);
  AddRect(pageRects, 168, 191, 0, 31);
  AddRect(pageRects, 168, 191, 32, 63);
  AddRect(pageRects, 168, 191, 224, 255);
  pageRects.push_back(0xFF);
  pageRects.resize(16, 0);
  t.push_back({"vskw_book_sVskwBookListTouchRects", "u8", listRects});
  t.push_back({"vskw_book_sVskwBookCastTouchRects", "u8", pageRects});
  t.push_back({"vskw_book_sVskwBookVoskelTouchRects", "u8", pageRects});
  auto touch = [](bool bar, size_t bytes) {
    Bytes b;
    AddRect(b, 8, 167, 16, 223);
    Add32(b, 0);
    if (bar) {
      AddRect(b, 8, 167, 232, 255);
      Add32(b, 1);
    }
    AddRect(b, 255, 0, 0, 0);
    Add32(b, 0);
    b.resize(bytes, 0);
    return b;
  };
  t.push_back({"vskw_book_sVskwBookListTouch", "u8*4,s32", touch(true, 88)});
  t.push_back({"vskw_book_sVskwBookShortListTouch", "u8*4,s32", touch(false, 80)});
  // Actors {sequence, priority, BG priority, shown, -, flags, position,
  // character slot}, at the positions of member 42 (AddStudioBookMembers):
  // the return button at 4 and both arrows (placed at 0 and 1 on the list,
  // 2 and 3 on the cast pages); six team icons at 5-10, the creature's at
  // 11, hidden; type icons at 12-17, the trainer at 18; the page-number
  // backing at 19, the scroll bar's knob at 20 and the nine new marks.
  auto actors = [](std::initializer_list<std::array<uint8_t, 8>> rows, size_t bytes) {
    Bytes b;
    for (const auto &r : rows) b.insert(b.end(), r.begin(), r.end());
    b.resize(bytes, 0xFF);
    return b;
  };
  t.push_back({"vskw_book_sVskwBookBarActors", "u8*8",
               actors({{0, 0, 0, 1, 0, 1, 4, 1}, {18, 0, 0, 1, 0, 1, 0, 1}, {19, 0, 0, 1, 0, 1, 1, 1}}, 32)});
  Bytes icons, types;
  for (uint8_t i = 0; i < 7; i++)
    for (uint8_t v : {uint8_t(0), uint8_t(1), uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(1), uint8_t(5 + i), uint8_t(4 + i)})
      icons.push_back(v);
  icons.resize(64, 0xFF);
  for (uint8_t i = 0; i < 6; i++)
    for (uint8_t v : {uint8_t(0), uint8_t(1), uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(12 + i), uint8_t(13 + i)})
      types.push_back(v);
  types.resize(56, 0xFF);
  t.push_back({"vskw_book_sVskwBookVoskIconActors", "u8*8", icons});
  t.push_back({"vskw_book_sVskwBookTypeIconActors", "u8*8", types});
  t.push_back({"vskw_book_sVskwBookTrainerActors", "u8*8", actors({{0, 1, 0, 0, 0, 1, 18, 21}}, 16)});
  Bytes marks = actors({{0, 2, 0, 0, 0, 0, 19, 24}, {1, 0, 0, 0, 0, 0, 20, 24}}, 16);
  for (uint8_t i = 0; i < 9; i++)
    for (uint8_t v : {uint8_t(2), uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(1), uint8_t(25 + i), uint8_t(24)})
      marks.push_back(v);
  marks.resize(96, 0xFF);
  t.push_back({"vskw_book_sVskwBookMarkActors", "u8*8", marks});
  // {palette slot, -, cell slot, count, list}.
  t.push_back({"vskw_book_sVskwBookBarGroup", "u16*5", U16s({0, 0, 2, 3, 0})});
  t.push_back({"vskw_book_sVskwBookVoskIconGroup", "u16*5", U16s({3, 0, 11, 7, 1})});
  t.push_back({"vskw_book_sVskwBookTypeIconGroup", "u16*5", U16s({12, 0, 19, 6, 2})});
  t.push_back({"vskw_book_sVskwBookTrainerGroup", "u16*5", U16s({20, 0, 22, 1, 3})});
  t.push_back({"vskw_book_sVskwBookMarkGroup", "u16*5", U16s({23, 0, 25, 11, 4})});
  t.push_back({"vskw_book_sVskwBookMarkRes", "u16*16", U16s({16, 23, 0, 1, 17, 24, 0, 0, 18, 25, 0, 0, 19, 0, 0, 0})});
  Bytes text;
  for (int i = 0; i < 3; i++)
    for (uint8_t v : {uint8_t(3), uint8_t(2), uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(60 + i), uint8_t(0)})
      text.push_back(v);
  text.resize(32, 0xFF);
  t.push_back({"vskw_book_sVskwBookTextActors", "u8*8", text});
  // The frame list on sub layer 6: rows 24 px apart from y 8, text at 1, 0
  // of 26 x 2 characters, seven rows a page.
  Bytes setup;
  for (uint8_t v : {6, 255, 2, 1, 28, 3, 1, 0, 26, 2, 7, 8, 8, 6, 4, 3, 2, 2, 0, 0}) setup.push_back(v);
  Add16(setup, 40);
  Add16(setup, 4);
  setup.push_back(0);
  setup.push_back(7);
  setup.resize(44, 0);
  t.push_back({"vskw_book_sVskwBookListSetup", "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr", setup});
}

// The record monitor's tables; its graphics are archive 100's studio
// screen members too.
void VskwRecordMonitorTables(std::vector<Table> &t) {
  const std::string u = "vskw_record_monitor_sVskwRecordMonitor";
  t.push_back({u + "VRAMConfig", "s32*12", Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({u + "LCDConfig", "s32*4", Words({1, 0, 0, 0})});
  t.push_back({u + "BGSetups", kLayerFormat, StudioLayers()});
  t.push_back({u + "ClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  t.push_back({u + "Chars", "u8*4", Loads({{7, 22, 0, 0}}, 3)});
  t.push_back({u + "Palettes", "u8*4", Loads({{4, 24, 6, 1}}, 3)});
  t.push_back({u + "Screens", "u8*4", Loads({{7, 23, 0, 0}}, 5)});
  Bytes sub = {4, 1, 0, 28, 2, 10};
  sub.resize(12, 0xFF);
  t.push_back({u + "SubWindows", "u8", sub});
  // Set 0 on the top screen's layer 1: labels 0-2, title 3, cast 4, score
  // 5, header 6.
  Bytes main;
  for (uint8_t i = 0; i < 7; i++)
    for (uint8_t v : {uint8_t(1), uint8_t(1), uint8_t(2 * i), uint8_t(28), uint8_t(2), uint8_t(10)}) main.push_back(v);
  main.resize(48, 0xFF);
  t.push_back({u + "Windows", "u8", main});
  // Actors at the positions of member 43: the return button at 0, the
  // arrows at 1 and 2; the cast icons at 3-8; the scroll bar at 9 and the
  // list marks (placed from values 34 on); the record's marks at 10-23.
  auto actors = [](uint8_t count, uint8_t sequence, uint8_t shown, uint8_t position, uint8_t chars, size_t bytes,
                   Bytes first = {}) {
    Bytes b = first;
    for (uint8_t i = 0; i < count; i++)
      for (uint8_t v : {sequence, uint8_t(0), uint8_t(0), shown, uint8_t(0), uint8_t(1), uint8_t(position + i), chars})
        b.push_back(v);
    b.resize(bytes, 0xFF);
    return b;
  };
  t.push_back({u + "ButtonActors", "u8*8",
               actors(2, 18, 1, 1, 1, 32, {0, 0, 0, 1, 0, 1, 0, 1})});
  Bytes icons;
  for (uint8_t i = 0; i < 6; i++)
    for (uint8_t v : {uint8_t(0), uint8_t(1), uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(1), uint8_t(3 + i), uint8_t(4 + i)})
      icons.push_back(v);
  icons.resize(56, 0xFF);
  t.push_back({u + "IconActors", "u8*8", icons});
  t.push_back({u + "ListActors", "u8*8", actors(9, 1, 0, 10, 12, 88, {0, 0, 0, 0, 0, 0, 9, 12})});
  t.push_back({u + "MarkActors", "u8*8", actors(14, 0, 0, 10, 12, 120)});
  // {palette member, id, byte offset, count, characters, id, -, -, cells,
  // id, -, -, animations}: the marks of members 16-19 under ids 11-13.
  t.push_back({u + "MarkRes", "u16*16", U16s({16, 11, 0, 1, 17, 12, 0, 0, 18, 13, 0, 0, 19, 0, 0, 0})});
  Bytes series;
  for (uint32_t m = 0; m < 41; m++) series.push_back((uint8_t)(m % 4));
  t.push_back({u + "Series", "u8", series});
  auto touch = [](bool bar, size_t bytes) {
    Bytes b;
    AddRect(b, 8, 167, 16, 223);
    Add32(b, 0);
    if (bar) {
      AddRect(b, 8, 167, 232, 255);
      Add32(b, 1);
    }
    AddRect(b, 255, 0, 0, 0);
    Add32(b, 0);
    b.resize(bytes, 0);
    return b;
  };
  t.push_back({u + "ListTouchShort", "u8*4,s32", touch(false, 80)});
  t.push_back({u + "ListTouch", "u8*4,s32", touch(true, 88)});
  t.push_back({u + "ButtonGroup", "u16*5", U16s({0, 0, 2, 3, 0})});
  t.push_back({u + "IconGroup", "u16*5", U16s({3, 0, 10, 6, 1})});
  t.push_back({u + "ListGroup", "u16*5", U16s({11, 0, 13, 10, 2})});
  t.push_back({u + "MarkGroup", "u16*5", U16s({11, 0, 13, 14, 3})});
  t.push_back({u + "LabelMessages", "s16", U16s({0, 1, 2, 0, 0, 0, 0, 0})});
  Bytes labels = U16s({0, 0, 1, 1, 2, 2});
  labels.resize(56, 0xFF);
  t.push_back({u + "Labels", "u16*2", labels});
  // Titles from message 0, cast lines 42 + movie (male) and 1 + movie
  // (female), the score line 83 and the header 82.
  t.push_back({u + "MovieMessages", "u16", U16s({0, 42, 1, 83, 82})});
  Bytes setup;
  for (uint8_t v : {6, 255, 2, 1, 28, 3, 1, 0, 26, 2, 7, 8, 8, 6, 4, 3, 2, 2, 0, 0}) setup.push_back(v);
  Add16(setup, 40);
  Add16(setup, 4);
  setup.push_back(0);
  setup.push_back(7);
  setup.resize(44, 0);
  t.push_back({u + "ListHeader", "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr", setup});
  t.push_back({u + "BGPos", "s16*2", U16s({0, 0})});
  Bytes rects;
  AddRect(rects, 168, 191, 224, 255);
  rects.push_back(0xFF);
  rects.resize(8, 0);
  t.push_back({u + "TouchRects", "u8", rects});
}

// Archive 100's studio screen members, after the scenario screen's and the
// select screen's marks: the marks' palette (16), tiles (17), cells (18)
// and 16 sequences (19; the monitor's opening, 7-9, plays once); the frame
// list's tiles (20) and frames (29-32); the page background's tiles (22),
// screen (23) and palette (24);
// the book's positions (42: position p at 16 + 6p, 8 + 5p; the marks'
// column from 25 at 8, 20 + 24i) and the monitor's (43: the same rule);
// the posters (44-47, even posters colour 5, odd ones colour 6) and the
// series palettes (48-55, group g's colours 0x100 * (g + 1) + k).
void AddStudioBookMembers(std::vector<Bytes> &m) {
  if (m.size() < 56) m.resize(56);
  m[16] = Palettes({0, 0x7FFF, 0x001F, 0x03E0});
  m[17] = ObjTiles(4, 1);
  m[18] = OneCell(1, 0);
  m[19] = Sequences(16, {7, 8, 9});
  m[20] = Tiles({0, 1});
  for (uint32_t f = 0; f < 4; f++) m[29 + f] = Screen((uint16_t)1);
  m[22] = Tiles({0, 4});
  m[23] = Screen((uint16_t)1);
  m[24] = Palettes({0, 0x1234});
  auto positions = [](uint32_t values, bool marks) {
    Bytes b;
    for (uint32_t p = 0; 2 * p < values; p++) {
      const bool mark = marks && p >= 25 && p < 34;
      Add16(b, (uint16_t)(mark ? 8 : 16 + 6 * p));
      Add16(b, (uint16_t)(mark ? 20 + 24 * (p - 25) : 8 + 5 * p));
    }
    return b;
  };
  m[42] = positions(68, true);
  m[43] = positions(66, false);
  for (uint32_t p = 0; p < 2; p++) {
    m[44 + 2 * p] = Tiles({(uint8_t)(5 + p), (uint8_t)(5 + p)});
    m[45 + 2 * p] = Screen((uint16_t)1);
  }
  for (uint32_t g = 0; g < 4; g++) {
    std::vector<uint16_t> a(80), b(48);
    for (uint32_t k = 0; k < 80; k++) a[k] = (uint16_t)(0x100 * (g + 1) + k);
    for (uint32_t k = 0; k < 48; k++) b[k] = (uint16_t)(0x100 * (g + 1) + 0x80 + k);
    m[48 + 2 * g] = Palettes(a);
    m[49 + 2 * g] = Palettes(b);
  }
}

romfix::File VskwCountArchive() {
  std::vector<Bytes> m(82);
  m[0] = Palettes({0, 0x7FFF, 0x001F, 0x03E0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7C00});
  m[1] = Tiles({0, 1});
  m[2] = Screen(1);
  for (uint32_t card = 0; card < 2; card++) {
    const uint32_t at = card == 0 ? 20 : 23;
    m[at] = Palettes({0, (uint16_t)(0x0421 * (card + 3))});
    m[at + 1] = Tiles({0, (uint8_t)(2 + card)});
    m[at + 2] = Screen(1);
  }
  m[52] = Palettes({0, 0x7FFF});
  m[53] = ObjTiles(4, 1);
  m[54] = OneCell(1, 0);
  m[55] = Sequences(1, {0});
  m[56] = Palettes({0, 0x7FFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x001F});
  m[57] = ObjTiles(4, 2);
  m[58] = OneCell(1, 0);
  m[59] = Sequences(6, {});
  m[34] = U16s({128, 96, 40, 60, 200, 150});
  AddStudioScreenMembers(m);
  return {ArchivePath(271), romfix::Varc(m)};
}

// Archive 271's members for the select screen, briefing and credits: the
// select screen's palettes (6: main rows 0-10, colour k of row r being
// 0x400 r + k; 7: sub rows 0-14, 0x4000 + 0x100 r + k), its layers' tiles
// (15, 16) and screens (29, 31); the briefing's text tiles (8) and screen
// (19) and its camera path (35: 40 frames, the camera at (f, 1, 2) in
// frame f); the credits' palette (3), tiles (12) and screens (40-45); the
// default poster (palette 49, tiles 63 colour 7, screen 78) and the films'
// posters, even ones palette 50, tiles 64 colour 8, screen 80 and odd ones
// 51, 65 colour 9, 81 (colour 1 of the default's palette 0x0111, of the
// even ones' 0x0222, of the odd ones' 0x0333).
void AddStudioScreenMembers(std::vector<Bytes> &m) {
  if (m.size() < 82) m.resize(82);
  auto rows = [](uint32_t count, uint16_t base, uint16_t step) {
    std::vector<uint16_t> c(16 * count);
    for (uint32_t r = 0; r < count; r++)
      for (uint32_t k = 0; k < 16; k++) c[16 * r + k] = (uint16_t)(base + step * r + k);
    return Palettes(c);
  };
  m[6] = rows(11, 0, 0x400);
  m[7] = rows(15, 0x4000, 0x100);
  m[15] = Tiles({0, 10});
  m[16] = Tiles({0, 11});
  m[29] = Screen((uint16_t)1);
  m[31] = Screen((uint16_t)1);
  m[8] = Tiles({0, 12});
  m[19] = Screen((uint16_t)1);
  std::vector<float> path;
  for (uint32_t f = 0; f < 40; f++) path.insert(path.end(), {(float)f, 1.0f, 2.0f});
  m[35] = romfix::G3dCurve(40, false, false, true, path);
  m[3] = Palettes({0, 0x2222});
  m[12] = Tiles({0, 13});
  for (uint32_t i = 40; i <= 45; i++) m[i] = Screen((uint16_t)1);
  m[49] = Palettes({0, 0x0111});
  m[63] = Tiles({7, 7});
  m[78] = Screen((uint16_t)1);
  for (uint32_t n = 0; n < 2; n++) {
    m[50 + n] = Palettes({0, (uint16_t)(0x0222 + 0x0111 * n)});
    m[64 + n] = Tiles({(uint8_t)(8 + n), (uint8_t)(8 + n)});
    m[80 + n] = Screen((uint16_t)1);
  }
}

}  // namespace m2kit
