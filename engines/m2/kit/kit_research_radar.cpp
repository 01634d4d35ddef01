// Engine M2's kit: the research radar's setup tables and its graphics
// (archive 189); the return button comes from the interface archive (82's
// members 19-21 and 24).
#include <cstring>
#include <string>
#include <vector>

#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> KitResearchText(const char *s) { return std::vector<uint16_t>(s, s + std::strlen(s)); }

void TopTables(std::vector<Table> &t) {
  t.push_back({"research_top_sTopMsgFiles", "u32", Words({kResearchTopFile, kResearchTextFile})});
  // {left, right, top, bottom}: the list button (cells 3-28 x 5-9), the
  // results button (3-28 x 12-16), the end.
  t.push_back({"research_top_sTopButtonRects", "u8*4", Bytes{24, 231, 40, 79, 24, 231, 96, 135, 0, 0, 0xFF, 0}});
  t.push_back({"research_top_sTopLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  const char *header = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  t.push_back({"research_top_sTopBGSubTitle", header, LayerSetup(29, 0, 1)});
  t.push_back({"research_top_sTopBGSubText", header, LayerSetup(28, 1, 0)});
  t.push_back({"research_top_sTopBGMainButtons", header, LayerSetup(30, 0, 2)});
  t.push_back({"research_top_sTopBGMainText", header, LayerSetup(29, 1, 0)});
  // The title and text above (sub layer 3, frame 7), the two captions on
  // the buttons (main layer 3), letter 1 and shadow 2 on 0 in palette 14.
  Bytes fonts;
  struct Label {
    uint8_t layer, x, y, w, h;
    uint32_t file, message, centred;
  };
  for (const Label &l : {Label{7, 2, 1, 28, 2, 0, 0, 1}, Label{7, 2, 5, 28, 4, 0, 1, 0}, Label{3, 4, 6, 24, 2, 0, 2, 1},
                         Label{3, 4, 13, 24, 2, 0, 3, 1}}) {
    for (uint8_t b : {l.layer, l.x, l.y, l.w, l.h, uint8_t(0), uint8_t(0), uint8_t(14), uint8_t(1), uint8_t(2),
                      uint8_t(0), uint8_t(0)})
      fonts.push_back(b);
    Add32(fonts, l.file);
    Add32(fonts, l.message);
    Add32(fonts, l.centred);
  }
  t.push_back({"research_top_sTopBGFonts", "u8*12,u32*3", fonts});
  t.push_back({"research_top_sTopUnitCounts", "u16", U16s({1, 1})});
  t.push_back({"research_top_sTopUnitPriorities", "u8", Bytes{1, 1}});
  // The new-results icon on the upper screen: unit 1, the upper resources.
  Bytes icon = U16s({200, 40, 0});
  icon.push_back(0);
  icon.push_back(0);
  for (uint32_t v : {1u, 3u, 4u, 5u, 1u}) Add32(icon, v);
  t.push_back({"research_top_sTopActors", "s16*2,u16,u8*2,u32*5", icon});
  // Cursor pulse, move and decide flashes, the disabled button's two holds.
  Bytes animes;
  struct Anime {
    uint8_t count;
    uint32_t type;
    uint16_t blend;
  };
  for (const Anime &a : {Anime{3, 0, 0x7FFF}, Anime{2, 4, 0x7FFF}, Anime{2, 3, 0x7FFF}, Anime{16, 9, 0x4210},
                         Anime{16, 9, 0x4210}}) {
    animes.push_back(a.count);
    animes.insert(animes.end(), 3, 0);
    Add32(animes, a.type);
    Add16(animes, a.blend);
    Add16(animes, 0);
  }
  t.push_back({"research_top_sTopPaletteAnimes", "u8*4,u32,u16*2", animes});
}

Bytes KitResearchFont(uint8_t layer, uint8_t x, uint8_t y, uint8_t w, uint8_t h, uint32_t file, uint32_t message,
                      uint32_t centred) {
  Bytes b{layer, x, y, w, h, 0, 0, 14, 1, 2, 0, 0};
  Add32(b, file);
  Add32(b, message);
  Add32(b, centred);
  return b;
}

Bytes KitResearchActor(int16_t x, int16_t y, uint32_t unit, uint32_t chars, uint32_t palette, uint32_t cells,
                       uint32_t target) {
  Bytes b = U16s({(uint16_t)x, (uint16_t)y, 0});
  b.push_back(0);
  b.push_back(0);
  for (uint32_t v : {unit, chars, palette, cells, target}) Add32(b, v);
  return b;
}

// The list screen: its layers, rectangles (stored left, right, top,
// bottom), units, actors, labels (the printout on the upper screen, the
// rows' names on main layer 3), and the confirmation's four bitmaps.
void ListScreenTables(std::vector<Table> &t) {
  t.push_back({"research_list_sListMsgFiles", "u32", Words({kResearchTopFile, kResearchTextFile})});
  t.push_back({"research_list_sListLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  const char *header = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  t.push_back({"research_list_sListBGSubTitle", header, LayerSetup(29, 0, 1)});
  t.push_back({"research_list_sListBGSubText", header, LayerSetup(28, 1, 0)});
  t.push_back({"research_list_sListBGMainFrame", header, LayerSetup(28, 0, 0)});
  t.push_back({"research_list_sListBGMainList", header, LayerSetup(30, 0, 2)});
  t.push_back({"research_list_sListBGMainText", header, LayerSetup(29, 1, 1)});
  t.push_back({"research_list_sListButtonRects", "u8*4", Bytes{40, 119, 144, 167, 136, 215, 144, 167, 0, 0, 0xFF, 0}});
  Bytes items;
  for (uint8_t i = 0; i < 10; i++)
    for (uint8_t v : {uint8_t(16), uint8_t(232), uint8_t(24 * i), uint8_t(24 * i + 24)}) items.push_back(v);
  for (uint8_t v : {0, 0, 0xFF, 0}) items.push_back(v);
  t.push_back({"research_list_sListItemRects", "u8*4", items});
  t.push_back({"research_list_sListScrollRects", "u8*4", Bytes{240, 255, 24, 167, 0, 0, 0xFF, 0}});
  t.push_back({"research_list_sListUnitCounts", "u16", U16s({3, 1, 32})});
  t.push_back({"research_list_sListUnitPriorities", "u8", Bytes{0, 1, 2}});
  t.push_back({"research_list_sListButtonBmpOams", "u32", Words({1, 2})});
  Bytes tiles;
  for (uint32_t i = 0; i < 30; i++) Add32(tiles, (i / 10) * 3 + (i % 10 == 0 ? 0 : i % 10 == 9 ? 2 : 1));
  t.push_back({"research_list_sListYesTiles", "u32", tiles});
  t.push_back({"research_list_sListNoTiles", "u32", tiles});
  // The question, yes, no and the decision, on the lower screen.
  Bytes oams;
  struct Oam {
    int16_t x, y;
    uint32_t palette;
  };
  for (const Oam &o : {Oam{64, 112, 1}, Oam{40, 144, 3}, Oam{136, 144, 3}, Oam{64, 112, 1}}) {
    Add16(oams, (uint16_t)o.x);
    Add16(oams, (uint16_t)o.y);
    Add32(oams, o.palette);
    Add32(oams, 0);
    oams.push_back(0);
    oams.push_back(0);
    Add16(oams, 0);
    Add32(oams, 0);
  }
  t.push_back({"research_list_sListBmpOams", "s16*2,u32*2,u8*2,u16,u32", oams});
  Bytes actors = KitResearchActor(248, 32, 0, 0, 1, 2, 0), picture = KitResearchActor(128, 96, 1, 0, 1, 2, 0),
        mark = KitResearchActor(0, 0, 0, 0, 1, 2, 0);
  actors.insert(actors.end(), picture.begin(), picture.end());
  actors.insert(actors.end(), mark.begin(), mark.end());
  t.push_back({"research_list_sListActors", "s16*2,u16,u8*2,u32*5", actors});
  Bytes fonts;
  const uint8_t rows[7] = {1, 3, 6, 9, 12, 15, 18};
  for (uint32_t i = 0; i < 7; i++) {
    const Bytes f = KitResearchFont(7, 2, rows[i], 28, 2, i < 2 ? 0 : 1, i < 2 ? i : 0, i < 2 ? 1 : 0);
    fonts.insert(fonts.end(), f.begin(), f.end());
  }
  t.push_back({"research_list_sListBGFonts", "u8*12,u32*3", fonts});
  Bytes itemFonts;
  for (uint8_t i = 0; i < 10; i++) {
    const Bytes f = KitResearchFont(3, 3, (uint8_t)(3 * i + 1), 24, 2, 1, 30u + i, 0);
    itemFonts.insert(itemFonts.end(), f.begin(), f.end());
  }
  t.push_back({"research_list_sListItemFonts", "u8*12,u32*3", itemFonts});
  Bytes bitmaps;
  struct Bitmap {
    uint32_t w, h, message;
  };
  // The buttons' tiles come from archive 189's sheet (member 18).
  for (const Bitmap &b : {Bitmap{16, 2, 4}, Bitmap{10, 3, 5}, Bitmap{10, 3, 6}, Bitmap{16, 2, 7}}) {
    for (uint32_t v : {b.w, b.h, 0u, 0u, b.message, 4u, 2u}) Add32(bitmaps, v);
    for (uint8_t v : {1, 2, 0, 0}) bitmaps.push_back(v);
    const bool button = b.message == 5 || b.message == 6;
    for (uint32_t v : {button ? 189u : 0u, button ? 18u : 0u, 0u}) Add32(bitmaps, v);
  }
  t.push_back({"research_list_sListBitmaps", "u32*7,u8*4,u32*3", bitmaps});
}

// Survey i asks questions 3i to 3i + 2; the texts file holds the
// questions' texts at 0-29, the names at 30-39, the descriptions at 40-49.
void ListTables(std::vector<Table> &t) {
  Bytes q[3], names, descriptions, questionMsgs;
  for (uint8_t i = 0; i < 10; i++) {
    for (uint8_t p = 0; p < 3; p++) q[p].push_back((uint8_t)(3 * i + p));
    names.push_back((uint8_t)(30 + i));
    descriptions.push_back((uint8_t)(40 + i));
  }
  for (uint8_t n = 0; n < 30; n++) questionMsgs.push_back(n);
  t.push_back({"research_list_sListSurveyQuestions1", "u8", q[0]});
  t.push_back({"research_list_sListSurveyQuestions2", "u8", q[1]});
  t.push_back({"research_list_sListSurveyQuestions3", "u8", q[2]});
  t.push_back({"research_list_sListSurveyNames", "u8", names});
  t.push_back({"research_list_sListSurveyDescriptions", "u8", descriptions});
  t.push_back({"research_list_sListQuestionMsgs", "u8", questionMsgs});
  Bytes animes;
  const uint32_t types[6] = {0, 4, 3, 1, 4, 3};
  const uint8_t counts[6] = {3, 16, 16, 2, 16, 16};
  for (int i = 0; i < 6; i++) {
    animes.push_back(counts[i]);
    animes.insert(animes.end(), 3, 0);
    Add32(animes, types[i]);
    Add16(animes, 0x7FFF);
    Add16(animes, 0);
  }
  t.push_back({"research_list_sListPaletteAnimes", "u8*4,u32,u16*2", animes});
  t.push_back({"research_list_view_sListScrollBar", "u32", Floats({128, 32})});
  ListScreenTables(t);
  // The label on the slice's middle line: K1 = 1/100, K2 = pi/2.
  t.push_back({"research_circle_graph_sCircleGraphLabelAngle", "u32", Floats({0.01f, 1.5707964f})});
  // A partial piece appears half a piece's time after the whole one before it.
  t.push_back({"research_graph_widgets_sArrowPartialDelay", "u32", Floats({0.5f, 4.0f})});
}

// The graph screen: the surveys' questions as the list has them, a colour
// per answer id, rectangles (stored left, right, top, bottom: the arrows,
// the question, answer, own-answer and mode rows, the graph and the results
// button, the end), labels, arrows, legend and marker, and the two bitmaps.
void GraphTables(std::vector<Table> &t) {
  Bytes q[3], reds, greens, blues, titles, texts, names;
  for (uint8_t i = 0; i < 10; i++) {
    for (uint8_t p = 0; p < 3; p++) q[p].push_back((uint8_t)(3 * i + p));
    names.push_back((uint8_t)(30 + i));
  }
  for (uint8_t n = 0; n < 30; n++) {
    texts.push_back(n);
    titles.push_back(n);
  }
  for (uint32_t a = 0; a < 148; a++) {
    reds.push_back((uint8_t)(a % 32));
    greens.push_back((uint8_t)((a * 7) % 32));
    blues.push_back((uint8_t)((a * 13) % 32));
  }
  t.push_back({"research_graph_sGraphSurveyQuestions1", "u8", q[0]});
  t.push_back({"research_graph_sGraphSurveyQuestions2", "u8", q[1]});
  t.push_back({"research_graph_sGraphSurveyQuestions3", "u8", q[2]});
  t.push_back({"research_graph_sGraphAnswerReds", "u8", reds});
  t.push_back({"research_graph_sGraphAnswerGreens", "u8", greens});
  t.push_back({"research_graph_sGraphAnswerBlues", "u8", blues});
  t.push_back({"research_graph_sGraphTouchRects", "u8*4",
               Bytes{0, 0, 0, 0, 0, 0, 0, 0, 8, 247, 8, 31, 104, 255, 32, 87, 104, 255, 88, 111, 104, 255, 112, 135,
                     0, 103, 32, 135, 64, 223, 144, 167, 0, 0, 0xFF, 0}});
  t.push_back({"research_graph_sGraphMsgFiles", "u32", Words({kResearchTextFile, kResearchTextFile, kResearchTextFile})});
  t.push_back({"research_graph_gfx_sGraphQuestionTitles", "u8", titles});
  t.push_back({"research_graph_gfx_sGraphQuestionTexts", "u8", texts});
  t.push_back({"research_graph_gfx_sGraphSurveyNames", "u8", names});
  t.push_back({"research_graph_gfx_sGraphLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  const char *header = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  t.push_back({"research_graph_gfx_sGraphBGSubTitle", header, LayerSetup(29, 0, 1)});
  t.push_back({"research_graph_gfx_sGraphBGSubText", header, LayerSetup(28, 1, 0)});
  t.push_back({"research_graph_gfx_sGraphBGMainGraph", header, LayerSetup(30, 0, 2)});
  t.push_back({"research_graph_gfx_sGraphBGMainText", header, LayerSetup(29, 1, 1)});
  t.push_back({"research_graph_gfx_sGraphEdgeColors", "u16", U16s({0, 0, 0, 0, 0, 0, 0, 0})});
  t.push_back({"research_graph_gfx_sGraphUnitCounts", "u16", U16s({4, 40, 2, 1})});
  t.push_back({"research_graph_gfx_sGraphUnitPriorities", "u8", Bytes{0, 1, 2, 3}});
  Bytes fonts;
  const uint8_t rows[9] = {1, 4, 1, 5, 4, 9, 14, 12, 12};
  for (uint32_t i = 0; i < 9; i++) {
    const uint8_t layer = i < 2 ? 7 : 3;
    const Bytes f = KitResearchFont(layer, i < 2 ? 2 : 14, rows[i], 16, 2, 1, i == 1 ? 30 : 0, 0);
    fonts.insert(fonts.end(), f.begin(), f.end());
  }
  t.push_back({"research_graph_gfx_sGraphBGFonts", "u8*12,u32*3", fonts});
  Bytes actors;
  for (const Bytes &a : {KitResearchActor(0, 0, 0, 0, 1, 2, 0), KitResearchActor(0, 0, 0, 0, 1, 2, 0),
                         KitResearchActor(16, 160, 0, 0, 1, 2, 0), KitResearchActor(0, 0, 0, 0, 1, 2, 0)})
    actors.insert(actors.end(), a.begin(), a.end());
  t.push_back({"research_graph_gfx_sGraphActors", "s16*2,u16,u8*2,u32*5", actors});
  // Cursor rows: the question, answer, own answer, mode and the button.
  Bytes cursors;
  const uint8_t areas[5][4] = {{1, 1, 30, 3}, {13, 4, 19, 4}, {13, 11, 19, 3}, {13, 14, 19, 3}, {8, 18, 20, 3}};
  const int32_t bases[5][2] = {{128, 20}, {176, 48}, {176, 100}, {176, 124}, {144, 156}};
  for (uint32_t c = 0; c < 5; c++) {
    for (uint8_t v : areas[c]) cursors.push_back(v);
    Add32(cursors, (uint32_t)bases[c][0]);
    Add32(cursors, (uint32_t)bases[c][1]);
    cursors.insert(cursors.end(), 8, 0);
    for (int32_t v : {-64, 0, 64, 0}) Add32(cursors, (uint32_t)v);
  }
  t.push_back({"research_graph_gfx_sGraphCursors", "u8*4,s32*2,u8*8,s32*4", cursors});
  Bytes oams;
  const int16_t spots[2][2] = {{64, 80}, {64, 144}};
  for (const int16_t *o : spots) {
    Add16(oams, (uint16_t)o[0]);
    Add16(oams, (uint16_t)o[1]);
    Add32(oams, 3);
    Add32(oams, 0);
    oams.push_back(0);
    oams.push_back(0);
    Add16(oams, 0);
    Add32(oams, 0);
  }
  t.push_back({"research_graph_gfx_sGraphBmpOams", "s16*2,u32*2,u8*2,u16,u32", oams});
  Bytes bitmaps;
  for (uint32_t i = 0; i < 2; i++) {
    for (uint32_t v : {i ? 20u : 16u, i ? 3u : 2u, 0u, 0u, i ? 1u : 0u, 4u, 2u}) Add32(bitmaps, v);
    for (uint8_t v : {1, 2, 0, 0}) bitmaps.push_back(v);
    for (uint32_t v : {i ? 189u : 0u, i ? 18u : 0u, 0u}) Add32(bitmaps, v);
  }
  t.push_back({"research_graph_gfx_sGraphBitmaps", "u32*5,s32*2,u8*4,u32*3", bitmaps});
  Bytes tiles;
  for (uint32_t r = 0; r < 3; r++)
    for (uint32_t c = 0; c < 20; c++) Add32(tiles, r * 3 + (c == 0 ? 0 : c == 19 ? 2 : 1));
  t.push_back({"research_graph_gfx_sGraphButtonTiles", "u32", tiles});
  // The disabled button fades to grey and stays; the enabled look fades
  // back from there to its own colours.
  Bytes animes;
  const uint32_t types[8] = {0, 4, 3, 0, 4, 7, 8, 1};
  for (uint32_t i = 0; i < 8; i++) {
    animes.push_back(i == 0 ? 3 : 2);
    animes.insert(animes.end(), 3, 0);
    Add32(animes, types[i]);
    Add16(animes, i == 5 || i == 6 ? 0x4210 : 0x7FFF);
    Add16(animes, 0);
  }
  t.push_back({"research_graph_gfx_sGraphPaletteAnimes", "u8*4,u32,u16*2", animes});
}

}  // namespace

void ResearchRadarTables(std::vector<Table> &t) {
  const Bytes vram = Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10});
  t.push_back({"research_radar_sRadarVRAMConfig", "s32*12", vram});
  t.push_back({"research_radar_sRadarLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  // Sub layers 0 and 1 share the upper screen's characters; main layer 1 the frame.
  const char *header = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  t.push_back({"research_radar_sRadarBGSubBack", header, LayerSetup(31, 0, 3)});
  t.push_back({"research_radar_sRadarBGSubPattern", header, LayerSetup(30, 0, 2)});
  t.push_back({"research_radar_sRadarBGMainFrame", header, LayerSetup(31, 0, 3)});
  t.push_back({"research_common_sCommonClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  t.push_back({"research_common_sCommonVRAMConfig", "s32*12", vram});
  // The return button at the lower right, on the lower screen.
  Bytes actor = U16s({232, 176, 0});
  actor.push_back(0);
  actor.push_back(0);
  for (uint32_t v : {0u, 0u, 0u, 0u, 0u}) Add32(actor, v);
  t.push_back({"research_common_sCommonActors", "s16*2,u16,u8*2,u32*5", actor});
  // {left, right, top, bottom}: the return button; the end entry.
  t.push_back({"research_common_sCommonTouchRects", "u8*4", Bytes{224, 255, 168, 191, 0, 0, 0xFF, 0}});
  // The return flash: 16 colours of sprite palette 0 towards white.
  Bytes flash{16, 0, 0, 0};
  Add32(flash, 3);
  Add16(flash, 0x7FFF);
  Add16(flash, 0);
  t.push_back({"research_common_sCommonPaletteAnimes", "u8*4,u32,u16*2", flash});
  // Sine over 4096 scaled by 16: q runs over 0 to 32.
  t.push_back({"research_palette_anime_sPulseConstants", "u32", Floats({4096, 16, 4096, 16, 4096, 16})});
  TopTables(t);
  ListTables(t);
  GraphTables(t);
}

void ResearchRadarMessageFiles(std::vector<Bytes> &members) {
  if (members.size() <= kResearchTextFile + 1) members.resize(kResearchTextFile + 2);
  std::vector<std::vector<uint16_t>> top;
  for (const char *s : {"Research", "Surveys and results", "Survey list", "Results", "Carry this survey?", "Yes",
                        "No", "Survey chosen"}) top.push_back(KitResearchText(s));
  members[kResearchTopFile] = romfix::MessageFile({top});
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < 30; n++) texts.push_back(KitResearchText(("Q" + std::to_string(n)).c_str()));
  for (int n = 0; n < 10; n++) texts.push_back(KitResearchText(("S" + std::to_string(n)).c_str()));
  for (int n = 0; n < 10; n++) texts.push_back(KitResearchText(("D" + std::to_string(n)).c_str()));
  members[kResearchTextFile] = romfix::MessageFile({texts});
}

// Archive 189: the lower screen's frame (0-2), the upper screen's palettes,
// characters and two screens (9-12: the pattern's six palettes each one
// colour), the top screen's upper layer and button page (13, 4), and the
// top screen's sprites (14 cells, 15 characters, 16 palette, 17 sequences),
// the confirmation buttons' tile sheet (18).
romfix::File ResearchRadarArchive() {
  std::vector<Bytes> m(19);
  m[0] = Palettes({0, 0x7FFF});
  m[1] = Tiles({0, 1});
  m[2] = Screen(1);
  std::vector<uint16_t> pattern(6 * 16, 0);
  for (uint32_t p = 0; p < 6; p++) pattern[p * 16 + 1] = (uint16_t)(0x0421 * (p + 1));
  m[9] = Palettes(pattern);
  m[10] = Tiles({0, 1});
  m[11] = m[12] = m[13] = m[4] = Screen(1);
  m[3] = m[5] = m[6] = m[7] = m[8] = Screen(0);
  m[14] = OneCell(1, 0);
  m[15] = ObjTiles(4, 1);
  m[16] = Palettes({0, 0x001F});
  m[17] = Sequences(14, {});
  // The buttons' sheet: 3 x 3 tiles, tile t in colour t + 1.
  Bytes sheet;
  for (uint32_t ty = 0; ty < 3; ty++)
    for (uint32_t tx = 0; tx < 3; tx++) sheet.insert(sheet.end(), 32, (uint8_t)((ty * 3 + tx + 1) * 0x11));
  m[18] = romfix::G2dFile({romfix::G2dChar(3, 3, 3, sheet)});
  return {ArchivePath(189), romfix::Varc(m)};
}

} // namespace m2kit
