// Engine M2's kit: the move tutor. The upper screen (main engine) holds
// layers 2 (the texts, screen block 31) and 3 (the background, block 30);
// the lower screen layers 4 (message window, menus and buttons, block 31),
// 5 (the list, block 30), 6 (block 29) and 7 (the background, block 28).
// The list's four rows are 24 pixels apart from y 80; the arrows, the return
// icon and the two buttons sit on the bottom row. Archive 125 holds the
// background's tiles, screens and palette and the sprites' tiles, palette,
// cells and sequences; the texts are message file 401 and the move
// descriptions file 402 ("D<n>").
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

// A text with word slots and printer cues: "<n>" in `s` stands for word
// slot n, "{n}" for the printer's callback with code n.
std::vector<uint16_t> WithWords(const std::string &s) {
  std::vector<uint16_t> out;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '<' && i + 2 < s.size() && s[i + 2] == '>') {
      for (uint16_t v : {(uint16_t)0xF000, (uint16_t)0x0100, (uint16_t)1, (uint16_t)(s[i + 1] - '0')}) out.push_back(v);
      i += 2;
    } else if (s[i] == '{' && i + 2 < s.size() && s[i + 2] == '}') {
      for (uint16_t v : {(uint16_t)0xF000, (uint16_t)0xBE05, (uint16_t)1, (uint16_t)(s[i + 1] - '0')}) out.push_back(v);
      i += 2;
    } else {
      out.push_back((uint16_t)s[i]);
    }
  }
  return out;
}

// One cursor position: cursor x, y, links up, down, left, right, and the
// touch rectangle top, bottom, left, right.
void Position(Bytes &b, uint8_t x, uint8_t y, std::initializer_list<uint8_t> links,
              std::initializer_list<uint8_t> rect) {
  for (uint8_t v : {x, y, (uint8_t)0, (uint8_t)0}) b.push_back(v);
  b.insert(b.end(), links);
  b.insert(b.end(), rect);
}

// One actor row: set-up, surface, resource slots.
void ActorRow(Bytes &b, int16_t x, int16_t y, uint16_t sequence, uint32_t surface, uint32_t chars, uint32_t palette,
              uint32_t cells) {
  Add16(b, (uint16_t)x);
  Add16(b, (uint16_t)y);
  Add16(b, sequence);
  b.push_back(0);  // priority
  b.push_back(0);  // BG priority
  Add16(b, 0);
  Add16(b, 0);
  Add32(b, 0x1000);
  Add32(b, 0x1000);
  Add16(b, 0);
  Add16(b, 0);
  for (uint32_t v : {surface, chars, palette, cells, 0u}) Add32(b, v);
}

}  // namespace

// The tutor's messages in file 401.
enum : uint32_t {
  kTeach = 0,
  kLeave = 1,
  kYes = 2,
  kNo = 3,
  kFirstKind = 40,  // kind k of set 1 is message 40 + k; set 0's are 60 + k
};

void MoveTutorTables(std::vector<Table> &t) {
  // 16 windows {layer, x, y, width, height, palette, unread}.
  const uint32_t windows[16][6] = {
      {2, 0, 22, 2, 2, 15},  {2, 2, 22, 2, 2, 15},  {2, 1, 3, 8, 2, 15},   {2, 1, 5, 8, 2, 15},
      {2, 10, 3, 5, 2, 15},  {2, 10, 5, 5, 2, 15},  {2, 1, 8, 14, 6, 15},  {4, 2, 19, 27, 4, 15},
      {2, 4, 22, 2, 2, 15},  {2, 6, 22, 2, 2, 15},  {2, 8, 22, 2, 2, 15},  {5, 8, 10, 20, 12, 14},
      {2, 10, 22, 2, 2, 15}, {2, 17, 1, 14, 3, 15}, {2, 17, 4, 14, 16, 15}, {2, 1, 16, 14, 4, 15}};
  Bytes w;
  for (const auto &r : windows) {
    for (uint32_t v : r) Add32(w, v);
    Add32(w, 0);
  }
  t.push_back({"move_tutor_screen_sMoveTutorMainWindows", "u32", w});
  // Rows 0-3, the down and up arrows, the return icon, the two buttons;
  // above row 0 and below row 3 the links lead to the return icon.
  Bytes c;
  for (uint8_t row = 0; row < 4; row++) {
    const uint8_t y = (uint8_t)(84 + 24 * row);
    Position(c, 130, y, {(uint8_t)(row == 0 ? 6 : row - 1), (uint8_t)(row == 3 ? 6 : row + 1), row, row},
             {(uint8_t)(y - 8), (uint8_t)(y + 15), 56, 239});
  }
  Position(c, 0, 168, {3, 4, 4, 5}, {160, 191, 0, 31});
  Position(c, 40, 168, {3, 5, 4, 6}, {160, 191, 40, 71});
  Position(c, 192, 160, {3, 6, 5, 6}, {168, 191, 232, 255});
  Position(c, 192, 160, {3, 7, 7, 8}, {168, 191, 104, 175});
  Position(c, 192, 160, {3, 8, 7, 8}, {168, 191, 176, 231});
  Position(c, 0, 0, {0, 0, 0, 0}, {255, 0, 0, 0});
  t.push_back({"move_tutor_screen_sMoveTutorCursorData", "u8", c});
  // Actors on the lower screen (surface 1) but the picture (12, surface 0).
  Bytes a;
  ActorRow(a, 16, 176, 16, 1, 1, 10, 19);   // down arrow
  ActorRow(a, 56, 176, 17, 1, 1, 10, 19);   // up arrow
  ActorRow(a, 130, 84, 0, 1, 2, 10, 21);    // cursor
  ActorRow(a, 24, 40, 0, 1, 3, 10, 22);     // category
  for (int16_t row = 0; row < 4; row++) ActorRow(a, 47, (int16_t)(80 + 24 * row), 0, 1, 3, 11, 22);
  for (int16_t i = 0; i < 4; i++) ActorRow(a, 200, (int16_t)(40 + 32 * i), 0, 1, (uint32_t)(4 + i), 11, 20);
  ActorRow(a, 64, 64, 0, 0, 8, 13, 23);     // the creature
  ActorRow(a, 240, 176, 0, 1, 0, 9, 18);    // return icon
  t.push_back({"move_tutor_screen_sMoveTutorActors", "s16*2,u16,u8*2,s16,u16,s32*2,u16*2,u32*5", a});
  t.push_back({"move_tutor_screen_sMoveTutorVRAMConfig", "s32",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"move_tutor_screen_sMoveTutorBGModes", "s32", Words({1, 0, 0, 0})});
  Bytes layers;
  const uint8_t l[6][3] = {{31, 0, 1}, {30, 1, 3}, {31, 0, 0}, {29, 2, 2}, {30, 1, 1}, {28, 3, 3}};
  for (const auto &r : l) {
    const Bytes h = LayerSetup(r[0], r[1], r[2]);
    layers.insert(layers.end(), h.begin(), h.end());
  }
  t.push_back({"move_tutor_screen_sMoveTutorBGHeaders", "s32*2,u32*2,u8*4,u32,u8*4,s32", layers});
  Bytes sys;
  for (uint16_t v : {0, 0, 0, 192}) Add16(sys, v);
  for (uint8_t v : {(uint8_t)0, (uint8_t)128, (uint8_t)0, (uint8_t)128}) sys.push_back(v);
  Add32(sys, 32);
  for (uint16_t v : {32, 32, 32, 0, 0, 0}) Add16(sys, v);
  t.push_back({"move_tutor_screen_sMoveTutorActorSysSetup", "s16*4,u8*4,u32,u16*6", sys});
  t.push_back({"move_tutor_screen_sMoveTutorButtonItems", "u32", Words({kTeach, 0, kLeave, 1})});
  t.push_back({"move_tutor_screen_sMoveTutorYesNoItems", "u32", Words({kYes, 0, kNo, 1})});
  Bytes messages;
  for (uint32_t set = 0; set < 2; set++)
    for (uint32_t kind = 0; kind < 11; kind++) Add32(messages, (set ? (uint32_t)kFirstKind : 60u) + kind);
  t.push_back({"move_tutor_main_sMoveTutorMessages", "u32", messages});
}

Bytes MoveTutorMessageFile() {
  std::vector<std::vector<uint16_t>> m(71);
  m[kTeach] = Chars("Teach");
  m[kLeave] = Chars("Leave");
  m[kYes] = Chars("Yes");
  m[kNo] = Chars("No");
  // The evolution scene's move lessons.
  m[4] = WithWords("<0> wants <1> but knows four.");
  m[5] = WithWords("{3}<0> forgot <1>.");
  m[6] = WithWords("<0> learned <1>!");
  m[7] = WithWords("Give up <1>?");
  m[8] = WithWords("<0> did not learn <1>.");
  m[23] = Chars("Power");
  m[24] = Chars("Accuracy");
  m[25] = Chars("PP");
  m[29] = WithWords("<0>");
  m[30] = WithWords("<0>");
  m[31] = WithWords("<0>/<1>");
  m[33] = Chars("---");
  m[37] = WithWords("<0>");
  m[38] = WithWords("Lv<0>");
  m[39] = WithWords("<0>");
  // The learned texts start the fanfare and hold until it ends; the
  // forgotten one plays the cue.
  const char *kinds[11] = {"",
                           "Learn <1>?",
                           "Give up on <0>?",
                           "{4}<0> learned <1>!{5}",
                           "<0> wants <1>. Forget one?",
                           "{3}<0> forgot <1>.",
                           "{4}<0> learned <1> instead.{5}",
                           "Stop teaching <1>?",
                           "<0> did not learn <1>.",
                           "",
                           "Forget <0>?"};
  for (uint32_t k = 0; k < 11; k++) {
    m[kFirstKind + k] = WithWords(kinds[k]);
    m[60 + k] = WithWords(std::string("Set0 ") + kinds[k]);
  }
  return romfix::MessageFile({m});
}

Bytes MoveDescriptionFile() {
  std::vector<std::vector<uint16_t>> m;
  for (int n = 0; n < 560; n++) m.push_back(Chars("D" + std::to_string(n)));
  return romfix::MessageFile({m});
}

// Archive 125: background tiles (1), the two screens (2, 4) and the
// palette (0); the sprites' palette (5), tiles (17, 23, 26), and cells
// with sequences: the arrows' 25 (7, 8), the cursor's (24, 25), and the
// category and type icons' 20 (27, 28).
Bytes MoveTutorArchive() {
  std::vector<Bytes> m(29);
  m[0] = Palettes(std::vector<uint16_t>(16, 0x56B5));
  m[1] = LzLiterals(Tiles({0, 1, 2}));
  m[2] = m[4] = LzLiterals(Screen((uint16_t)1));
  m[5] = Palettes({0, 0x7FFF, 0x001F, 0x03E0});
  m[17] = ObjTiles(4, 1);
  m[23] = ObjTiles(4, 2);
  m[26] = ObjTiles(4, 3);
  m[7] = m[24] = m[27] = OneCell(1, 0);
  m[8] = Sequences(25, {});
  m[25] = Sequences(3, {});
  m[28] = Sequences(20, {});
  return romfix::Varc(m);
}

// The shared interface archive's type icons: palette 33, one tile set per
// type (34-51), the category icons (56-58), cells (59-61) and sequences
// (62-64).
void TypeIconMembers(std::vector<Bytes> &m) {
  if (m.size() < 72) m.resize(72);
  // Three palette rows: the storage box loads all three.
  std::vector<uint16_t> colours(48, 0x4631);
  const uint16_t first[] = {0, 0x7FFF, 0x001F, 0x03E0, 0x7C00};
  for (uint32_t i = 0; i < 5; i++) colours[i] = first[i];
  m[33] = Palettes(colours);
  for (uint32_t type = 0; type < 18; type++) m[34 + type] = ObjTiles(4, (uint8_t)(1 + type % 4));
  for (uint32_t c = 0; c < 3; c++) m[56 + c] = ObjTiles(4, (uint8_t)(1 + c));
  for (uint32_t mode = 0; mode < 3; mode++) {
    m[59 + mode] = OneCell(1, 0);
    m[62 + mode] = Sequences(18, {});
  }
}

}  // namespace m2kit
