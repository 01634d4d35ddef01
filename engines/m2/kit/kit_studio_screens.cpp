// Engine M2's kit: the film studio's select screen, briefing and credits.
// The select screen's panels are 32-pixel bands from y 8 (panel i at
// 8 + 40i, x 16-240); its texts are file 354's "M<i>" with the tagline
// (177/178 "T0 <w0>"/"T1 <w0>"), the date "<w0>/<w1>/<w2>" (179), the time
// "<w0>:<w1>" (180) and the watched score "S<w3>.<w4> <w2>" (170); its
// menus are three items (watch 151-153, remove 154-156) and yes/no (171,
// 172). Movie m's frame colour is m % 4 and its poster m % 14. The NEW and
// rank marks are archive 100's one-cell sprites (members 21, 2, 27, 39).
// The briefing's lines are files 267-268 (movies 0 and 1); the credits are
// file 313's "C<i>" with 619 the blank marker "-", credit 5 of movie 0 blank
// and 2/3 "Star <w0>"; layout 0 lists codes 0-3 and 20 with a gap of 4,
// layouts 1 and 2 the same at x 16; the sources give code c string c
// except codes 20-23 (30-33) and 24 (34). The audience's 22 seats stand
// at (8 + 11i, 100), palette i % 4, drawn with archive 11's members 567-570.
#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> StudioText(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

std::vector<uint16_t> StudioWords(const std::string &before, std::initializer_list<std::pair<uint16_t, std::string>> parts) {
  std::vector<uint16_t> t = StudioText(before);
  for (const auto &[slot, after] : parts) {
    for (uint16_t c : {(uint16_t)0xF000, (uint16_t)0x0100, (uint16_t)1, slot}) t.push_back(c);
    for (char c : after) t.push_back((uint16_t)c);
  }
  return t;
}

Bytes StudioChars(uint16_t tiles, uint8_t fill) {
  return romfix::G2dFile({romfix::G2dChar(1, tiles, 3, Bytes(32u * tiles, fill))});
}

Bytes StudioCell() {
  romfix::G2dCell cell;
  cell.objects.push_back({0, 0, 0});
  return romfix::G2dFile({romfix::G2dCebk({cell})});
}

Bytes StudioPalette(uint32_t colours) {
  std::vector<uint16_t> c(colours);
  for (uint32_t i = 0; i < colours; i++) c[i] = (uint16_t)(i * 3);
  return romfix::G2dFile({romfix::G2dPltt(3, c)});
}

Bytes StudioSequences(uint32_t n) {
  const romfix::G2dSequence loop{2, 0, {{0, 4}, {0, 4}}};
  return romfix::G2dFile({romfix::G2dAbnk(std::vector<romfix::G2dSequence>(n, loop))});
}

Bytes StudioBanks() { return Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x03, 0x40, 0x10, 0x10}); }

Bytes StudioLayers(const uint8_t (&screens)[8], const uint8_t (&chars)[8]) {
  Bytes layers;
  for (uint32_t f = 0; f < 8; f++) {
    Add32(layers, f);
    const Bytes h = LayerSetup(screens[f], chars[f], (uint8_t)(f % 4));
    layers.insert(layers.end(), h.begin(), h.end());
    Add32(layers, 0);
    Add32(layers, 1);
  }
  return layers;
}

}  // namespace

void StudioScreenMessageFiles(std::vector<Bytes> &members) {
  if (members.size() < 354 + 1) members.resize(355);
  std::vector<std::vector<uint16_t>> select;
  for (int i = 0; i < 190; i++) select.push_back(StudioText("M" + std::to_string(i)));
  // Line 84: the count-down's tagline naming the film's lead (word 0).
  select[84] = StudioText("Lead ");
  select[84].insert(select[84].end(), {0xF000, 0x0100, 1, 0});
  select[170] = StudioWords("S", {{3, "."}, {4, " "}, {2, ""}});
  select[177] = StudioWords("T0 ", {{0, ""}});
  select[178] = StudioWords("T1 ", {{0, ""}});
  select[179] = StudioWords("", {{0, "/"}, {1, "/"}, {2, ""}});
  select[180] = StudioWords("", {{0, ":"}, {1, ""}});
  members[354] = romfix::MessageFile({select});
  // Movie 0: "Line zero", a four-line line, then the end; the female lines
  // "F0", "F1", then the end. Movie 1: ten lines and no end marker.
  std::vector<std::vector<uint16_t>> film0(21), film1(21);
  for (int i = 0; i < 21; i++) film0[i] = StudioText("END");
  film0[0] = StudioText("Line zero");
  film0[1] = {'A', 0xFFFE, 'B', 0xFFFE, 'C', 0xFFFE, 'D'};
  film0[10] = StudioText("F0");
  film0[11] = StudioText("F1");
  for (int i = 0; i < 20; i++) film1[i] = StudioText("L" + std::to_string(i));
  film1[20] = StudioText("END");
  members[267] = romfix::MessageFile({film0});
  members[268] = romfix::MessageFile({film1});
  std::vector<std::vector<uint16_t>> credits;
  for (int i = 0; i < 630; i++) credits.push_back(StudioText("C" + std::to_string(i)));
  credits[619] = StudioText("-");
  credits[5] = StudioText("-");
  credits[2] = StudioWords("Star ", {{0, ""}});
  credits[3] = StudioWords("Star ", {{0, ""}});
  members[313] = romfix::MessageFile({credits});
}

void StudioScreenTables(std::vector<Table> &t) {
  const std::string s = "vskw_selectscreen_sVskwSelectScreen";
  Bytes rects;
  for (uint8_t i = 0; i < 4; i++) rects.insert(rects.end(), {(uint8_t)(8 + 40 * i), (uint8_t)(8 + 40 * i + 32), 16, 240});
  rects.insert(rects.end(), {255, 0, 0, 0});
  t.push_back({s + "TouchRects", "u8", rects});
  Bytes colours, posters;
  for (uint8_t m = 0; m < 41; m++) colours.push_back(m % 4), posters.push_back(m % 14);
  t.push_back({s + "FrameColors", "u8", colours});
  t.push_back({s + "PosterGraphics", "u8", posters});
  Bytes cast;
  for (uint32_t i = 0; i < 6; i++) Add32(cast, 8 + 64 * (i % 3)), Add32(cast, 112 + 16 * (i / 3));
  t.push_back({s + "CastPos", "s32*2", cast});
  Bytes chars, palettes, screens;
  // Even posters take archive 271's members 64, 50 and 80, odd ones 65,
  // 51 and 81 (AddStudioScreenMembers).
  for (uint8_t g = 0; g < 14; g++) {
    chars.insert(chars.end(), {0, (uint8_t)(64 + (g & 1)), 0, 0});
    palettes.insert(palettes.end(), {0, (uint8_t)(50 + (g & 1)), 0, 0});
    screens.insert(screens.end(), {0, (uint8_t)(80 + (g & 1)), 0, 0});
  }
  t.push_back({s + "PosterChars", "u8", chars});
  t.push_back({s + "PosterPalettes", "u8", palettes});
  t.push_back({s + "PosterScreens", "u8", screens});
  // Panels 0-3 on main BG2; the film's title, tagline and release line on
  // sub BG0; the message and details windows on main BG0.
  Bytes windows;
  auto win = [&](uint16_t layer, uint16_t palette, uint8_t x, uint8_t y, uint8_t w, uint8_t h) {
    Add16(windows, layer), Add16(windows, palette);
    windows.insert(windows.end(), {x, y, w, h});
  };
  for (uint8_t i = 0; i < 4; i++) win(2, 15, 2, (uint8_t)(1 + 5 * i), 26, 4);
  win(4, 15, 2, 1, 28, 2);
  win(4, 15, 2, 18, 28, 2);
  win(4, 15, 1, 21, 30, 2);
  win(0, 15, 1, 19, 30, 4);
  win(0, 15, 1, 1, 30, 16);
  t.push_back({s + "Windows", "u16*2,u8*4", windows});
  Bytes menus;
  const uint32_t counts[3] = {3, 3, 2};
  for (uint32_t m = 0; m < 3; m++) {
    Add32(menus, 0);  // the program's pointer
    Add32(menus, counts[m]);
    Add32(menus, 10);
    for (uint32_t f = 0; f < 4; f++) Add32(menus, f < counts[m] ? 1 : 0);
    Add32(menus, 0);
  }
  t.push_back({s + "Menus", "ptr,s32*7", menus});
  t.push_back({s + "WatchMessages", "u32", Words({151, 152, 153})});
  t.push_back({s + "RemoveMessages", "u32", Words({154, 155, 156})});
  t.push_back({s + "YesNoMessages", "u32", Words({171, 172})});
  Bytes marks;
  for (uint8_t i = 0; i < 4; i++) marks.insert(marks.end(), {220, (uint8_t)(24 + 40 * i)});
  t.push_back({s + "NewMarkPos", "u8*2", marks});
  t.push_back({s + "MarkPos", "u8*2", Bytes{200, 40}});
  Bytes taglines;
  for (uint32_t m = 0; m < 41; m++) Add16(taglines, 177), Add16(taglines, 178);
  t.push_back({s + "Taglines", "s16*2", taglines});
  t.push_back({s + "ReleaseMessages", "u16", U16s({179, 180, 181})});
  t.push_back({s + "RankSequences", "s16", U16s({2, 3, 4})});
  t.push_back({s + "VRAMConfig", "s32*12", StudioBanks()});
  t.push_back({s + "LCDConfig", "s32*4", Words({1, 0, 0, 0})});
  const uint8_t selScreens[8] = {31, 30, 29, 28, 31, 30, 29, 28}, selChars[8] = {0, 1, 2, 3, 0, 1, 2, 3};
  t.push_back({s + "BGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", StudioLayers(selScreens, selChars)});
  t.push_back({s + "ClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  // The return icon (the bar's own kind 1) and the two page icons (4, 5).
  Bytes icons;
  const uint32_t ids[3][2] = {{1, 232}, {4, 200}, {5, 168}};
  for (const auto &i : ids) {
    Add32(icons, i[0]);
    for (uint16_t v : {(uint16_t)i[1], (uint16_t)168, (uint16_t)0, (uint16_t)0, (uint16_t)0, (uint16_t)0, (uint16_t)0,
                       (uint16_t)0, (uint16_t)0, (uint16_t)0})
      Add16(icons, v);
    Add32(icons, 0);
    Add32(icons, 0);
  }
  t.push_back({s + "TouchBarIcons", "s32,s16*2,u16*8,s32*2", icons});

  const std::string b = "vskw_briefing_sVskwBriefing";
  Bytes seats;
  for (uint8_t i = 0; i < 22; i++) seats.insert(seats.end(), {(uint8_t)(8 + 11 * i), 100, (uint8_t)(i % 4), 0});
  t.push_back({b + "Seats", "u8*4", seats});
  t.push_back({b + "VRAMConfig", "s32*12", StudioBanks()});
  t.push_back({b + "LCDConfig", "s32*4", Words({1, 0, 0, 0})});
  const uint8_t layerScreens[5] = {31, 30, 29, 31, 30}, layerChars[5] = {0, 1, 2, 0, 1};
  const char *layers[5] = {"TextBGSetup", "Text2BGSetup", "FrameBGSetup", "SeatsBGSetup", "InfoBGSetup"};
  for (uint32_t i = 0; i < 5; i++)
    t.push_back({b + layers[i], "s32*2,u32*2,u8*4,u32,u8*4,s32", LayerSetup(layerScreens[i], layerChars[i], (uint8_t)(i % 4))});
  t.push_back({b + "CameraPos", "fx32*3", Vec(0, 0x8000, 0x40000)});
  t.push_back({b + "CameraUp", "fx32*3", Vec(0, 0x1000, 0)});
  t.push_back({b + "CameraTarget", "fx32*3", Vec(0, 0, 0)});
  // No set has a model in the kit: every resource row is empty.
  for (uint32_t n = 0; n < 29; n++) {
    char id[3] = {(char)('0' + n / 10), (char)('0' + n % 10), 0};
    t.push_back({b + "Set" + id + "Resources", "u32*2,u16*2,u32", Bytes(2 * 16, 0)});
    t.push_back({b + "Set" + id + "Anims", "u16*2", Bytes(8, 0)});
    t.push_back({b + "Set" + id + "Actor", "u16*4,ptr,u16*4", Bytes(20, 0)});
  }
  Bytes scenes;
  for (uint32_t m = 0; m < 41; m++) scenes.insert(scenes.end(), 24, 0);
  t.push_back({b + "Scenes", "ptr,u16*4,ptr,u16*4", scenes});
  t.push_back({b + "Lights", "u8", Bytes(40, 0)});
  t.push_back({b + "LightList", "ptr,u8*8", Bytes(12, 0)});
  Bytes transform = Vec(0, 0, 0);
  for (uint32_t v : {0x1000u, 0x1000u, 0x1000u, 0x1000u, 0u, 0u, 0u, 0x1000u, 0u, 0u, 0u, 0x1000u}) Add32(transform, v);
  t.push_back({b + "SetMatrix", "fx32*15", transform});
  // Pattern 0 four frames repeated up to twice, 1 four frames once, 2 two.
  t.push_back({b + "Patterns", "s16*2", U16s({4, 2, 4, 1, 2, 1})});
  t.push_back({b + "PatternFrames0", "s16", U16s({0, 1, 2, 1})});
  t.push_back({b + "PatternFrames1", "s16", U16s({2, 2, 0, 0})});
  t.push_back({b + "PatternFrames2", "s16", U16s({1, 0})});
  // Sequences 5, 7 and 8 sound: 1500 + sequence for a small audience, 1600 +
  // sequence for a large one; the others are silent.
  Bytes se;
  for (uint32_t q = 0; q < 9; q++) {
    const bool loud = q == 5 || q == 7 || q == 8;
    Add32(se, loud ? 1500 + q : 0);
    Add32(se, loud ? 1600 + q : 0);
  }
  t.push_back({b + "AudienceSE", "u32*2", se});
  // The credits: code c is string c for 0-19, codes 20-23 the cast's names
  // (sources 30-33), 24 the player's name or the co-star's (34), 25-34 the
  // first and second parties' nicknames (35-46 from 36).
  Bytes sources;
  for (uint32_t c = 0; c < 35; c++) {
    uint32_t v = c;
    if (c >= 20 && c <= 23) v = 30 + (c - 20);
    else if (c == 24) v = 34;
    else if (c >= 25) v = 36 + (c - 25);
    Add32(sources, v);
  }
  t.push_back({b + "CreditSources", "s32", sources});
  auto layout = [](uint8_t x) {
    Bytes l;
    for (uint8_t code : {0, 1, 2, 3}) l.insert(l.end(), {code, x, 3, 0});
    l.insert(l.end(), {35, 0, 4, 0});
    l.insert(l.end(), {5, x, 3, 0});  // movie 0's blank credit: no window, no rows
    l.insert(l.end(), {20, x, 3, 1});
    l.insert(l.end(), {24, x, 3, 0});
    l.insert(l.end(), {36, 0, 0, 0});
    l.resize(152, 0);
    return l;
  };
  t.push_back({b + "CreditsBoth", "u8*4", layout(1)});
  t.push_back({b + "CreditsRight", "u8*4", layout(16)});
  t.push_back({b + "CreditsLeft", "u8*4", layout(16)});
  t.push_back({b + "CreditsScreens", "u32", Words({40, 41, 42})});
  t.push_back({b + "CreditsSideScreens", "u32", Words({43, 44, 45})});
}

// Member 0 stays empty, as the map's read of it expects.
void AddStudioMarkMembers(std::vector<Bytes> &m) {
  if (m.size() < 40) m.resize(40);
  m[21] = StudioChars(1, 0x11);
  m[2] = StudioPalette(48);
  m[27] = StudioCell();
  m[39] = StudioSequences(12);
}

}  // namespace m2kit
