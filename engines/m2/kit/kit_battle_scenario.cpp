// Engine M2's kit: the film battle's scenario and choice screens. All four
// lower-screen frames are 16-colour 256 x 256 text layers; the text windows
// sit on frame 4. Message file 354 (the studio's "M<n>") holds the common
// texts; the kit's film 1 has its script in file 315: line i's first text
// "L<i>a" (message i), its second "L<i>b" (message 20 + i), five lines, and
// message 41 "-" equal to the sixth line's second text. Point n of both
// position tables is (4n, 2n).
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

constexpr uint32_t kFilmScriptFile = 315, kFilmLines = 5;

Bytes FrameHeaders() {
  Bytes h;
  // Frames 7, 6, 5, 4.
  for (const auto &l : {LayerSetup(25, 3, 3), LayerSetup(26, 2, 2), LayerSetup(30, 1, 1), LayerSetup(31, 0, 0)})
    h.insert(h.end(), l.begin(), l.end());
  return h;
}

const char *kHeaderLayout = "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
                            "s32*2,u32*2,u8*4,u32,u8*4,s32";

void Win(Bytes &b, uint8_t x, uint8_t y, uint8_t w, uint8_t h) {
  for (uint8_t v : {(uint8_t)4, x, y, w, h, (uint8_t)0}) b.push_back(v);
}

void Pad(Bytes &b, size_t size, uint8_t fill = 255) { b.resize(size, fill); }

// An actor set-up row: sequence, priorities, shown, flags, point, characters.
void Setup(Bytes &b, uint8_t seq, uint8_t shown, uint8_t flags, uint8_t point, uint8_t chars) {
  for (uint8_t v : {seq, (uint8_t)0, (uint8_t)0, shown, (uint8_t)0, flags, point, chars}) b.push_back(v);
}

Bytes Positions(uint32_t points) {
  Bytes p;
  for (uint32_t n = 0; n < points; n++) {
    Add16(p, (uint16_t)(4 * n));
    Add16(p, (uint16_t)(2 * n));
  }
  return p;
}

std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

} // namespace

void BattleScenarioTables(std::vector<Table> &t) {
  t.push_back({"b_scenario_main_sBScenarioSummaryMessages", "s16", U16s({10, 20, 30, 0})});
  Bytes labels;
  for (uint32_t i = 0; i < 16; i++) Add16(labels, (uint16_t)(60 + i));
  t.push_back({"b_scenario_main_sBScenarioLabelMessages", "s16", labels});
  // Summary: label 0 (centred) in window 0, 1 and 2 in windows 1 and 2;
  // script: label 3 in window 5; cast: labels 4-6 in windows 0, 3, 9.
  t.push_back({"b_scenario_main_sBScenarioSummaryLabels", "u16",
               U16s({0, 0, 1, 0, 1, 1, 0, 0, 2, 2, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0})});
  t.push_back({"b_scenario_main_sBScenarioScriptLabels", "u16", U16s({3, 5, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0,
                                                                      0xFFFF, 0, 0, 0})});
  t.push_back({"b_scenario_main_sBScenarioCastLabels", "u16",
               U16s({4, 0, 0, 0, 5, 3, 0, 0, 6, 9, 0, 1, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0})});
  t.push_back({"b_scenario_main_sBScenarioScriptMessages", "s16", U16s({0, 20})});
  t.push_back({"b_scenario_main_sBScenarioScriptWindowIndices", "s16", U16s({0, 3, 0, 0, 0})});
  t.push_back({"b_scenario_main_sBScenarioCastMessages", "s16", U16s({40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50})});

  Bytes series, graphic;
  for (uint32_t m = 0; m < 41; m++) graphic.push_back((uint8_t)(m | 0x40));  // the high bits are not read
  for (uint32_t m = 0; m < 42; m++) series.push_back((uint8_t)((m + 1) & 3));
  t.push_back({"b_scenario_graphic_sBScenarioGraphicSeries", "u8", graphic});
  t.push_back({"b_scenario_graphic_sBScenarioSeries", "u8", series});
  t.push_back({"b_scenario_graphic_sBScenarioSeriesPalettes", "s16", U16s({11, 12, 13, 14})});
  Bytes palettes;
  for (uint8_t s = 0; s < 5; s++)
    for (uint8_t v : {(uint8_t)4, (uint8_t)(s < 4 ? 1 + s : 1), (uint8_t)0, (uint8_t)0}) palettes.push_back(v);
  t.push_back({"b_scenario_graphic_sBScenarioPaletteLoads", "u8", palettes});
  t.push_back({"b_scenario_graphic_sBScenarioCharLoads", "u8", Bytes{7, 5, 0, 0, 6, 6, 0, 0}});
  t.push_back({"b_scenario_graphic_sBScenarioScreenLoads", "u8", Bytes{7, 7, 0, 0, 6, 8, 0, 0}});
  t.push_back({"b_scenario_graphic_sBScenarioDisplay", "s32", Words({1, 0, 0, 0})});
  t.push_back({"b_scenario_graphic_sBScenarioFrameHeaders", kHeaderLayout, FrameHeaders()});

  // Summary: 0-2 labels, 3 the title, 4 and 5 the other texts.
  Bytes summary;
  Win(summary, 1, 1, 14, 2);
  Win(summary, 17, 1, 14, 2);
  Win(summary, 1, 21, 10, 2);
  Win(summary, 2, 4, 28, 2);
  Win(summary, 2, 8, 28, 4);
  Win(summary, 2, 13, 28, 4);
  Pad(summary, 9 * 6);
  // Script: 0 the title, 1 and 2 the lines' first texts, 3 and 4 their
  // second, 5 a label, 6 and 7 the page numbers.
  Bytes script;
  Win(script, 1, 1, 14, 2);
  Win(script, 2, 5, 28, 2);
  Win(script, 2, 11, 28, 2);
  Win(script, 2, 7, 28, 2);
  Win(script, 2, 13, 28, 2);
  Win(script, 1, 21, 8, 2);
  Win(script, 20, 21, 2, 2);
  Win(script, 24, 21, 2, 2);
  Pad(script, 10 * 6);
  // Cast: 1 the name, 2 the level, 4 the item, 5-8 the moves, 10 the ability.
  Bytes cast;
  Win(cast, 1, 1, 8, 2);
  Win(cast, 2, 4, 14, 2);
  Win(cast, 18, 4, 8, 2);
  Win(cast, 2, 6, 8, 2);
  Win(cast, 2, 8, 20, 2);
  for (uint8_t m = 0; m < 4; m++) Win(cast, 2, (uint8_t)(10 + 2 * m), 14, 2);
  Win(cast, 18, 10, 8, 2);
  Win(cast, 2, 18, 20, 2);
  Pad(cast, 13 * 6);
  t.push_back({"b_scenario_graphic_sBScenarioSummaryWindows", "u8", summary});
  t.push_back({"b_scenario_graphic_sBScenarioScriptWindows", "u8", script});
  t.push_back({"b_scenario_graphic_sBScenarioCastWindows", "u8", cast});
  // Summary: the script tab, the cast tab, back; the others: the tab,
  // previous, next, back.
  Bytes summaryRects, pageRects;
  AddRect(summaryRects, 0, 23, 0, 127);
  AddRect(summaryRects, 0, 23, 128, 255);
  AddRect(summaryRects, 168, 191, 216, 255);
  AddRect(summaryRects, 255, 0, 0, 0);
  AddRect(pageRects, 0, 23, 128, 255);
  AddRect(pageRects, 168, 191, 0, 39);
  AddRect(pageRects, 168, 191, 40, 79);
  AddRect(pageRects, 168, 191, 216, 255);
  AddRect(pageRects, 255, 0, 0, 0);
  t.push_back({"b_scenario_graphic_sBScenarioSummaryTouchRects", "u8", summaryRects});
  t.push_back({"b_scenario_graphic_sBScenarioScriptTouchRects", "u8", pageRects});
  t.push_back({"b_scenario_graphic_sBScenarioCastTouchRects", "u8", pageRects});

  // Actors: type icons at points 0-5, creature icons 6-11, the cursor's
  // corners 12-15 (shown), the buttons 16-20: left, right and back shown.
  Bytes types, icons, corners, buttons;
  for (uint8_t i = 0; i < 6; i++) Setup(types, 0, 0, 0, i, i);
  for (uint8_t i = 0; i < 6; i++) Setup(icons, 0, 0, 1, (uint8_t)(6 + i), (uint8_t)(6 + i));
  for (uint8_t i = 0; i < 4; i++) Setup(corners, 0, 1, 0, (uint8_t)(12 + i), 12);
  const uint8_t seqs[5] = {3, 6, 0, 0, 10};
  for (uint8_t i = 0; i < 5; i++) Setup(buttons, seqs[i], i < 3 ? 1 : 0, 0, (uint8_t)(16 + i), 13);
  Pad(types, 7 * 8);
  Pad(icons, 7 * 8);
  Pad(corners, 5 * 8);
  Pad(buttons, 6 * 8);
  t.push_back({"b_scenario_graphic_sBScenarioTypeSetups", "u8", types});
  t.push_back({"b_scenario_graphic_sBScenarioIconSetups", "u8", icons});
  t.push_back({"b_scenario_graphic_sBScenarioCursorSetups", "u8", corners});
  t.push_back({"b_scenario_graphic_sBScenarioButtonSetups", "u8", buttons});
  t.push_back({"b_scenario_graphic_sBScenarioTypeResources", "s16", U16s({0, 0, 0, 6, 0})});
  t.push_back({"b_scenario_graphic_sBScenarioIconResources", "s16", U16s({1, 0, 1, 6, 1})});
  t.push_back({"b_scenario_graphic_sBScenarioCursorResources", "s16", U16s({2, 0, 2, 4, 2})});
  t.push_back({"b_scenario_graphic_sBScenarioButtonResources", "s16", U16s({3, 0, 3, 5, 3})});
  // Places: summary 0-2, script and cast 1, 3, 4, 2; place p's corner i is
  // point 22 + 3p + i.
  t.push_back({"b_scenario_graphic_sBScenarioCursorPlaces", "s16",
               U16s({0, 1, 2, 0xFFFF, 1, 3, 4, 2, 1, 3, 4, 2})});
  Bytes places;
  for (uint32_t p = 0; p < 5; p++)
    for (uint32_t i = 0; i < 4; i++) Add16(places, (uint16_t)(22 + 3 * p + i));
  t.push_back({"b_scenario_graphic_sBScenarioCursorPositions", "s16", places});
  t.push_back({"b_scenario_graphic_sBScenarioButtonsVisible", "s16",
               U16s({0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
  t.push_back({"b_scenario_graphic_sBScenarioScrolls", "s16", U16s({0, 0, 256, 0, 0, 256})});
  t.push_back({"b_scenario_graphic_sBScenarioFlashRects", "s16",
               U16s({0, 0, 16, 3, 16, 0, 16, 3, 16, 0, 16, 3, 0, 0, 16, 3})});
  t.push_back({"b_scenario_graphic_sBScenarioFlashPalettes", "u16", U16s({1, 2, 1, 2, 1, 2, 1, 2})});
  // Frame 2 the lit palette, frame 4 the plain one, frame 6 no change, end.
  t.push_back({"b_scenario_graphic_sBScenarioFlashSteps", "s16", U16s({2, 1, 4, 0, 6, 0xFFFF, 0xFFFF, 0})});
  t.push_back({"b_scenario_graphic_sBScenarioMarkerPositions", "s16", U16s({38, 39})});

  // The choice screen: boxes on frame 6 ({0, 5y, 32, 4}), their windows on
  // frame 4, touch rectangles 40 pixels apart.
  t.push_back({"b_choice_main_sBChoicePaletteLoads", "u8", Bytes{4, 1, 0, 2, 255, 0, 0, 0}});
  t.push_back({"b_choice_main_sBChoiceCharLoads", "u8", Bytes{6, 2, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0}});
  for (uint32_t n = 2; n <= 4; n++) {
    const std::string k = std::to_string(n);
    t.push_back({"b_choice_main_sBChoiceScreenLoads" + k, "u8", Bytes{6, (uint8_t)(1 + n), 0, 0, 255, 0, 0, 0, 255, 0, 0, 0}});
    Bytes windows, rects, cursor, boxes;
    // Every layout's touch table has all four rows: a touch on a row past
    // the count is the screen's to ignore.
    for (uint32_t i = 0; i < 4; i++) AddRect(rects, (uint8_t)(40 * i), (uint8_t)(40 * i + 31), 0, 255);
    for (uint32_t i = 0; i < n; i++) {
      Win(windows, 2, (uint8_t)(1 + 5 * i), 28, 2);
      for (uint32_t c = 0; c < 4; c++) Add16(cursor, (uint16_t)(4 * i + c));
      for (uint32_t v : {0u, 5 * i, 32u, 4u}) Add16(boxes, (uint16_t)v);
    }
    Pad(windows, 5 * 6);
    AddRect(rects, 255, 0, 0, 0);
    Pad(rects, 5 * 4, 0);
    t.push_back({"b_choice_main_sBChoiceWindowSetups" + k, "u8", windows});
    t.push_back({"b_choice_main_sBChoiceTouchRects" + k, "u8", rects});
    t.push_back({"b_choice_main_sBChoiceCursorPositions" + k, "s16", cursor});
    t.push_back({"b_choice_main_sBChoiceChoiceRects" + k, "s16", boxes});
  }
  t.push_back({"b_choice_main_sBChoiceChoicePalettes", "u16", U16s({1, 1, 1, 1, 0, 0, 0, 0})});
  // Frame 2 palette 3, frame 4 the box's own, frame 6 no change, end.
  t.push_back({"b_choice_main_sBChoiceFlashSteps", "s16", U16s({2, 3, 4, 0xFFFF, 6, 0xFFFE, 0xFFFF, 0})});
  Bytes choiceCorners;
  for (uint8_t i = 0; i < 4; i++) Setup(choiceCorners, 0, 1, 0, (uint8_t)(32 + i), 0);
  Pad(choiceCorners, 5 * 8);
  t.push_back({"b_choice_main_sBChoiceActorSetups", "u8", choiceCorners});
  t.push_back({"b_choice_main_sBChoiceActorResources", "s16", U16s({0, 0, 0, 4, 0})});
  t.push_back({"b_choice_main_sBChoiceDisplay", "s32", Words({1, 0, 0, 0})});
  t.push_back({"b_choice_main_sBChoiceFrameHeaders", kHeaderLayout, FrameHeaders()});
}

// Archive 100 (member 0 is the field's empty camera rails): palettes 1-4
// (one per series), 10 (the buttons', five), 11-15; characters 5 and 6,
// screens 7 and 8; the buttons' characters 26, cells 28 and 11 sequences 40
// (1, 4 and 7, the presses, play once); the points 41.
std::vector<Bytes> BattleScenarioMembers() {
  std::vector<Bytes> a(42);
  for (uint32_t s = 0; s < 4; s++) a[1 + s] = Palettes(std::vector<uint16_t>(16, (uint16_t)(0x1000 + s)));
  a[5] = Tiles({0, 1, 2});
  a[6] = Tiles({0, 3});
  a[7] = Screen(1);
  a[8] = Screen(2);
  a[10] = Palettes(std::vector<uint16_t>(80, 0x7FFF));
  for (uint32_t s = 11; s <= 15; s++) a[s] = Palettes(std::vector<uint16_t>(48, (uint16_t)(0x2000 + s)));
  a[26] = ObjTiles(4, 1);
  a[28] = OneCell(0, 0);
  a[40] = Sequences(11, {1, 4, 7});
  a[41] = Positions(40);
  return a;
}

// Archive 101 after the field's camera zones (member 0): palettes 1, box
// characters 2, the layouts' screens 3-5, the points 7.
std::vector<Bytes> BattleChoiceMembers(const Bytes &cameraZones) {
  std::vector<Bytes> b(8);
  b[0] = cameraZones;
  b[1] = Palettes(std::vector<uint16_t>(32, 0x3333));
  b[2] = Tiles({0, 1});
  for (uint32_t n = 2; n <= 4; n++) b[1 + n] = Screen((uint16_t)1);
  b[7] = Positions(36);
  return b;
}

// Film 1's script file (message archive 2, file 315).
void BattleScenarioMessageFiles(std::vector<Bytes> &members) {
  std::vector<std::vector<uint16_t>> lines(42, Chars("-"));
  for (uint32_t i = 0; i < 20; i++) {
    lines[i] = Chars("L" + std::to_string(i) + "a");
    lines[20 + i] = i < kFilmLines ? Chars("L" + std::to_string(i) + "b") : Chars("-");
  }
  if (members.size() <= kFilmScriptFile) members.resize(kFilmScriptFile + 1);
  members[kFilmScriptFile] = romfix::MessageFile({lines});
}

} // namespace m2kit
