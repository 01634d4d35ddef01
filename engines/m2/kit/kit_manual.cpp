// Engine M2's kit: the in-game manual's frame and screen tables, its data
// and screens' archive 218, its pictures (archive 227) and its two message
// files (72 and 73 of archive 2).
#include <cstring>

#include "kit_lz.h"
#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> ManualAscii(const char *s) { return std::vector<uint16_t>(s, s + std::strlen(s)); }

struct KitManualTitle {
  uint16_t name, condition, mark, pages;
  std::vector<std::pair<uint16_t, uint16_t>> page;  // text, picture
};

// Names 10 + t, pages 30 + 10 t + i; picture 7 is short, 85 the default.
std::vector<KitManualTitle> ManualTitles() {
  std::vector<KitManualTitle> t;
  t.push_back({10, 0, 0, 2, {{30, 7}, {31, 0xFFFF}}});
  t.push_back({11, 0, 1, 1, {{40, 85}}});
  t.push_back({12, 1, 2, 1, {{50, 0xFFFF}}});
  t.push_back({13, 2, 3, 1, {{60, 0xFFFF}}});
  t.push_back({14, 3, 4, 1, {{70, 0xFFFF}}});
  t.push_back({15, 4, 5, 1, {{80, 0xFFFF}}});
  t.push_back({16, 9, 6, 1, {{90, 0xFFFF}}});
  // Claims 12 pages and holds their words: 9 are kept.
  KitManualTitle many{17, 0, 7, 12, {}};
  for (uint16_t i = 0; i < 12; i++) many.page.push_back({(uint16_t)(100 + i), 0xFFFF});
  t.push_back(many);
  for (uint16_t n = 0; n < 4; n++) t.push_back({(uint16_t)(18 + n), 0, (uint16_t)(8 + n), 1, {{120, 0xFFFF}}});
  return t;
}

// Category 0 the basics, 1 the hub's (shown only with a condition), 2 the
// rest, 3 a record whose count runs past its member.
std::vector<std::pair<uint16_t, std::vector<uint16_t>>> ManualCategories() {
  return {{0, {0, 1, 7}}, {1, {2, 5}}, {2, {3, 4, 6, 8, 9, 10, 11}}, {3, {99}}};
}

Bytes IndexOf(const std::vector<Bytes> &records, Bytes *joined) {
  Bytes index;
  Add16(index, (uint16_t)records.size());
  for (const Bytes &r : records) {
    Add16(index, (uint16_t)joined->size());
    joined->insert(joined->end(), r.begin(), r.end());
  }
  return index;
}

void FrameTables(std::vector<Table> &t) {
  // Main BG on banks A and B for the picture, sub BG on C, sprites on E and D.
  t.push_back({"app_graphic_sManualVRAMConfig", "s32*12",
               Words({0x03, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"app_graphic_sManualLCDConfig", "s32*4", Words({1, 5, 0, 0})});
  Bytes layers;
  struct Row {
    uint32_t layer;
    uint8_t screen, chars, priority;
  };
  // The list's eight rows of 28 x 3 cells need more than 16 KB of characters.
  for (const Row &r : {Row{4, 31, 0, 3}, Row{5, 30, 4, 2}, Row{6, 29, 2, 1}, Row{7, 28, 1, 0}}) {
    Add32(layers, r.layer);
    Bytes h = LayerSetup(r.screen, r.chars, r.priority);
    if (r.layer == 5) Put16(h, 20, 0x8000);  // a 32 KB character area
    layers.insert(layers.end(), h.begin(), h.end());
    Add32(layers, 0);
    Add32(layers, 1);
  }
  t.push_back({"app_graphic_sManualBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", layers});
  t.push_back({"app_graphic_sManualClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
}

void ScreenTables(std::vector<Table> &t) {
  // An unused window and the text line, both on layer 6 in the font's palette 2.
  t.push_back({"manual_screens_sManualTouchBarWindows", "u8",
               Bytes{6, 0, 21, 1, 1, 2, 0, 0, 0,  //
                     6, 1, 21, 22, 3, 2, 0, 0, 0}});
  // The arrows: left/L and right/R, touched in 24-pixel squares on the bar.
  Bytes arrows;
  // Idle sequences loop; the pressed ones (2 and 6 of the interface
  // archive's touch-bar animations) play once.
  struct Arrow {
    int16_t x;
    uint8_t left, right;
    uint32_t keys, id;
    uint16_t idle, pressed;
  };
  for (const Arrow &a : {Arrow{140, 128, 151, 0x220, 4, 0, 2}, Arrow{172, 160, 183, 0x110, 5, 4, 6}}) {
    Add16(arrows, (uint16_t)a.x);
    Add16(arrows, 180);
    Add16(arrows, a.idle);
    arrows.push_back(0);
    arrows.push_back(0);
    for (uint8_t v : {a.left, a.right, uint8_t(168), uint8_t(191)}) arrows.push_back(v);
    Add32(arrows, a.pressed);
    Add32(arrows, a.keys);
    Add32(arrows, 1352);
    Add32(arrows, a.id);
  }
  t.push_back({"manual_screens_sManualTouchBarArrows", "s16*2,u16,u8*6,u32*4", arrows});
  t.push_back({"manual_screens_sManualTouchBarTextX", "u8", Bytes{0, 4, 4, 80}});
  Bytes rects;
  AddRect(rects, 24, 47, 8, 247);
  AddRect(rects, 48, 71, 8, 247);
  rects.push_back(0xFF);
  rects.resize(12, 0);
  t.push_back({"manual_screens_sManualTopTouchRects", "u8", rects});
  // Blank, the title line and the page's text, on layer 5.
  t.push_back({"manual_screens_sManualExplainWindows", "u8",
               Bytes{5, 0, 0, 1, 1, 2, 0, 0, 0,  //
                     5, 1, 1, 30, 2, 2, 0, 0, 0,  //
                     5, 1, 4, 30, 16, 2, 0, 0, 0}});
  t.push_back({"manual_screens_sManualListKnob", "s16*2,u16,u8*2", U16s({240, 17, 0, 0})});
  t.push_back({"manual_screens_sManualListMark", "s16*2,u16,u8*2", U16s({12, 0, 1, 0})});
}

Bytes ManualDataArchive() {
  std::vector<Bytes> m(13);
  std::vector<uint16_t> bg(64, 0);
  for (uint32_t i = 0; i < 64; i++) bg[i] = (uint16_t)(i * 0x0421 & 0x7FFF);
  m[0] = Palettes(bg);
  m[1] = Palettes({0, 0x7FFF, 0x001F});
  m[2] = Tiles({0, 1, 2});
  m[3] = ObjTiles(2, 1);
  m[4] = Screen(1);
  m[5] = Screen(2);
  m[6] = Screen(1);
  m[7] = OneCell(0, 0);
  m[8] = Sequences(2, {1});
  std::vector<Bytes> titles;
  for (const KitManualTitle &t : ManualTitles()) {
    Bytes r = U16s({0, 0, 0, t.name, t.condition, t.mark, t.pages});
    for (const auto &p : t.page) Add16(r, p.first), Add16(r, p.second);
    titles.push_back(r);
  }
  m[12] = IndexOf(titles, &m[11]);
  std::vector<Bytes> categories;
  for (const auto &c : ManualCategories()) {
    Bytes r = U16s({0, c.first, c.first == 3 ? 50u : (uint32_t)c.second.size()});
    for (uint16_t n : c.second) Add16(r, n);
    categories.push_back(r);
  }
  m[10] = IndexOf(categories, &m[9]);
  return romfix::Varc(m);
}

// Picture 85 whole (each row its own colour), picture 7 short.
Bytes ManualPictureArchive() {
  std::vector<Bytes> m(86);
  Bytes full(0x18000);
  for (uint32_t i = 0; i < full.size(); i += 2) {
    const uint16_t c = (uint16_t)(0x8000 | ((i / 512) & 0x1F));
    full[i] = (uint8_t)c;
    full[i + 1] = (uint8_t)(c >> 8);
  }
  m[85] = LzLiterals(full);
  m[7] = LzLiterals(Bytes(0x200, 0x5A));
  return romfix::Varc(m);
}

}  // namespace

void ManualTables(std::vector<Table> &t) {
  FrameTables(t);
  ScreenTables(t);
}

// File 72: the top menu's two entries, the two prompts, the page counter;
// file 73: category names 0-3, title names 10-21, page texts from 30.
void ManualMessageFiles(std::vector<Bytes> &members) {
  if (members.size() <= 73) members.resize(74);
  std::vector<uint16_t> counter = ManualAscii("Page ");
  for (uint16_t v : {0xF000, 0x0100, 1, 0}) counter.push_back(v);
  counter.push_back('/');
  for (uint16_t v : {0xF000, 0x0100, 1, 1}) counter.push_back(v);
  members[72] = romfix::MessageFile(
      {{ManualAscii("By topic"), ManualAscii("All titles"), ManualAscii("Pick a topic"), ManualAscii("Pick a title"),
        counter}});
  std::vector<std::vector<uint16_t>> texts(130, ManualAscii("-"));
  const char *categories[4] = {"Basics", "Hub", "Others", "Broken"};
  for (int k = 0; k < 4; k++) texts[k] = ManualAscii(categories[k]);
  for (int t = 0; t < 12; t++) texts[10 + t] = ManualAscii(("Title " + std::to_string(t)).c_str());
  for (int p = 30; p < 130; p++) texts[p] = ManualAscii(("Text " + std::to_string(p)).c_str());
  members[73] = romfix::MessageFile({texts});
}

std::vector<romfix::File> ManualArchives() {
  return {{ArchivePath(218), ManualDataArchive()}, {ArchivePath(227), ManualPictureArchive()}};
}

}  // namespace m2kit
