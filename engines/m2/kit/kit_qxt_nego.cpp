// Engine M2's kit: the trade-station negotiation's touch areas, key names,
// filter, greeting, cursor places, figure sequences, darkened lines and
// criteria message ids.
#include <array>
#include <cstring>

#include "kit_qxt_nego.h"
#include "m2_kit.h"

namespace m2kit {

// Rectangles of (top, bottom, left, right), the 0xFF end mark, padded to `size`.
static Bytes NegoRects(std::initializer_list<std::array<uint8_t, 4>> rects, size_t size) {
  Bytes b;
  for (const auto &r : rects) b.insert(b.end(), r.begin(), r.end());
  b.push_back(0xFF);
  b.resize(size, 0);
  return b;
}

void QxtNegoTables(std::vector<Table> &t) {
  t.push_back({"qxt_nego_proc_sQxtNegoSearchRect", "u8", NegoRects({{168, 191, 64, 192}}, 8)});
  // The three visible rows, the anybody button; the scroll bar reaches the top edge.
  t.push_back({"qxt_nego_friend_sQxtNegoFriendRects", "u8",
               NegoRects({{kQxtNegoRowTop, 63, 0, 231}, {64, 111, 0, 231}, {112, 159, 0, 231}, {168, 191, 64, 192}},
                         20)});
  t.push_back({"qxt_nego_friend_sQxtNegoScrollBarRect", "u8", NegoRects({{0, 165, 240, 255}}, 8)});
  Bytes names;
  for (const char *n : {"id", "mo", "lv", "mk", "wk", "vr", "on", "fr"}) names.push_back((uint8_t)n[0]), names.push_back((uint8_t)n[1]);
  t.push_back({"qxt_nego_match_sQxtNegoKeyNames", "u8", names});
  Bytes filter(64, 0);
  const char *f = "mo=%d and on=%d";
  std::memcpy(filter.data(), f, std::strlen(f));
  t.push_back({"qxt_nego_match_sQxtNegoMatchFilterFormat", "u8", filter});
  t.push_back({"qxt_nego_match_sQxtNegoOfflineGreeting", "u16", U16s({1, 7, 3, 4})});
  t.push_back({"qxt_nego_match_sQxtNegoFlaggedNameMessages", "u16", U16s({kQxtNegoFlaggedMorvane, kQxtNegoFlaggedLunvane})});
  // By cursor id: idle sequence, x, y, press sequence (above 28).
  Bytes cursors;
  const uint8_t at[10][2] = {{128, 64}, {128, 112}, {16, 56}, {16, 96}, {16, 136}, {128, 180},
                             {16, 24}, {16, 72}, {16, 120}, {0, 0}};
  for (const auto &a : at) cursors.insert(cursors.end(), {5, a[0], a[1], 29});
  t.push_back({"qxt_nego_disp_sQxtNegoDispCursors", "u8", cursors});
  Bytes looks;
  for (uint32_t l = 0; l < 16; l++) Add32(looks, l);
  t.push_back({"qxt_nego_disp_qzasset_local_sequences_41378", "u32", looks});
  // By dim mode: sprite (start, lines), then two background ranges.
  t.push_back({"qxt_nego_disp_sQxtNegoDispDimRanges", "u8",
               Bytes{8, 2, 0, 4, 10, 2, /**/ 8, 4, 0, 4, 10, 2, /**/ 0, 2, 0, 4, 10, 2, /**/ 8, 2, 0, 6, 12, 2}});
  // The return icon: id 1 at (232, 168).
  Bytes icon;
  Add32(icon, 1);
  Add16(icon, 232), Add16(icon, 168);
  for (int i = 0; i < 8; i++) Add16(icon, 0);
  Add32(icon, 0), Add32(icon, 1361);
  t.push_back({"qxt_nego_disp_sQxtNegoDispTouchBarItem", "u8", icon});
  t.push_back({"qxt_nego_msg_sQxtNegoMessageMainRects", "u8", NegoRects({{48, 88, 64, 192}, {96, 136, 64, 192}}, 12)});
  t.push_back({"qxt_nego_msg_sQxtNegoMessageSearchRects", "u8",
               NegoRects({{48, 64, 88, 104}, {48, 64, 232, 248}, {88, 104, 112, 128}, {88, 104, 232, 248},
                          {128, 144, 112, 128}, {128, 144, 232, 248}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                         36)});
  t.push_back({"qxt_nego_msg_sQxtNegoMessageCancelRect", "u8", NegoRects({{168, 191, 80, 176}}, 8)});
  // Top layers 0, 2 and 3 share layer 0's characters; the touch screen's
  // list (4) and its labels (6) have blocks of their own.
  Bytes layers;
  const uint8_t l[8][3] = {{31, 0, 1}, {30, 1, 0}, {29, 0, 2}, {28, 0, 3},
                           {31, 0, 1}, {30, 1, 0}, {29, 4, 2}, {28, 2, 3}};
  for (const auto &r : l) {
    Bytes h = LayerSetup(r[0], r[1], r[2]);
    // The labels' layer holds six friend rows of 96 characters and the labels.
    if (&r == &l[6]) h[19] = 4, h[20] = 0, h[21] = 0x80, h[22] = 0, h[23] = 0;
    layers.insert(layers.end(), h.begin(), h.end());
  }
  t.push_back({"qxt_nego_disp_sQxtNegoDispLayers", "s32*2,u32*2,u8*4,u32,u8*4,s32", layers});
  t.push_back({"qxt_nego_disp_sQxtNegoDispVRAMConfig", "s32*12",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"qxt_nego_disp_sQxtNegoDispLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  Bytes setup;
  for (uint16_t v : {(uint16_t)0, (uint16_t)0, (uint16_t)0, (uint16_t)192}) Add16(setup, v);
  for (uint8_t v : {(uint8_t)0, (uint8_t)128, (uint8_t)0, (uint8_t)128}) setup.push_back(v);
  Add32(setup, 32);
  for (uint16_t v : {(uint16_t)32, (uint16_t)32, (uint16_t)32, (uint16_t)32, (uint16_t)0, (uint16_t)0}) Add16(setup, v);
  t.push_back({"qxt_nego_disp_sQxtNegoDispClActSetup", "s16*4,u8*4,u32,u16*6", setup});
  // Blink A: the touch screen's layer line 14 between colours 0-15 and 16-31
  // of palette file 1; blink B: the top screen's line 15 between 32-47 and 48-63.
  Bytes blinks;
  for (const auto &b : {std::array<uint16_t, 4>{kQxtNegoBlinkTouchFirst, 4, 0, 16},
                        std::array<uint16_t, 4>{kQxtNegoBlinkTopFirst, 0, 32, 48}})
    for (uint16_t v : b) Add16(blinks, v);
  t.push_back({"qxt_nego_disp_sQxtNegoDispBlinks", "u16,s16,u16*2", blinks});
  t.push_back({"qxt_nego_disp_sQxtNegoDispListPattern", "u16",
               U16s({kQxtNegoListPatternFile, kQxtNegoRowFrameLine, kQxtNegoBlankRowLine})});
  t.push_back({"qxt_nego_msg_sQxtNegoMessageLevels", "u16", U16s({4, 5, 6, 7})});
  t.push_back({"qxt_nego_msg_sQxtNegoMessageKinds", "u16", U16s({8, 9, 10, 11, 12})});
}

// Message file 45: "N<id>" for every text but the search button's "S" (18)
// and the anybody button's long text (44); the ones with words carrying
// them: 28 the friend row (name, id, country), 34 the location (country,
// province), 36 the trade count and 37 the partner's name.
void QxtNegoMessageFile(std::vector<Bytes> &members) {
  auto word = [](std::vector<uint16_t> &t, uint16_t n) {
    for (uint16_t c : {(uint16_t)0xF000, (uint16_t)0x0100, (uint16_t)1, n}) t.push_back(c);
  };
  std::vector<std::vector<uint16_t>> texts(46);
  for (uint32_t i = 0; i < texts.size(); i++) {
    const std::string n = "N" + std::to_string(i);
    texts[i].assign(n.begin(), n.end());
  }
  texts[18] = {'S'};  // the search button: one narrow letter
  const char *anybody = "Anybody at all";
  texts[44].assign(anybody, anybody + std::strlen(anybody));
  word(texts[28], 0), texts[28].push_back(' '), word(texts[28], 1), texts[28].push_back(' '), word(texts[28], 2);
  word(texts[34], 0), texts[34].push_back('/'), word(texts[34], 1);
  word(texts[36], 0);
  word(texts[37], 0);
  members[45] = romfix::MessageFile({texts});
}

// Archive 144: palettes 0 (the footer's), 1 (top layers, and four lines
// of distinct colours for the blinks), 2 (the cursor set's, 8 lines) and 3
// (touch layers); characters 5 (footer), 6 (layers 0 and 7), 7 (cursor and
// searching sets), 8 (layer 4); cells 10, 11 and their animations 22, 23
// (the cursor set's 30 sequences: the arrows' presses 1 and 3 and the
// cursor's press 29 play once); screens 12-20, each filled with its own
// member number; the friend list's row patterns 21 (32 x 12 tiles: the row
// frame's six lines, tiles kQxtNegoRowFrameTile + line, then the blank
// row's, tile kQxtNegoBlankRowTile).
Bytes QxtNegoArchive() {
  std::vector<Bytes> m(24);
  std::vector<uint16_t> lines(8 * 16, 0);
  for (uint32_t i = 0; i < lines.size(); i++) lines[i] = (uint16_t)(0x0400 + i);
  m[0] = Palettes({0, 0x7FFF});
  std::vector<uint16_t> top(4 * 16);
  for (uint32_t i = 0; i < top.size(); i++) top[i] = (uint16_t)((i / 16) * 0x1000 + 0x0100 + i);
  top[0] = 0, top[1] = 0x001F, top[2] = 0x03E0;
  m[1] = Palettes(top);
  m[2] = Palettes(lines);
  m[3] = Palettes({0, 0x7C00, 0x4210});
  m[5] = ObjTiles(4, 2);
  m[6] = Tiles({0, 1, 2});
  m[7] = ObjTiles(4, 3);
  m[8] = Tiles({0, 4});
  m[10] = m[11] = OneCell(1, 0);
  m[22] = Sequences(1, {});
  m[23] = Sequences(30, {1, 3, 29});
  for (uint16_t n = 12; n <= 20; n++) m[n] = Screen(n);
  std::vector<uint16_t> rows(32 * 12, kQxtNegoBlankRowTile);
  for (uint32_t line = 0; line < 6; line++)
    for (uint32_t x = 0; x < 32; x++)
      rows[(kQxtNegoRowFrameLine + line) * 32 + x] = (uint16_t)(kQxtNegoRowFrameTile + line);
  m[kQxtNegoListPatternFile] = romfix::G2dFile({romfix::G2dScrn(256, 96, 0, rows)});
  return romfix::Varc(m);
}

} // namespace m2kit
