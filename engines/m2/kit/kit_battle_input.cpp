// Engine M2's kit: the battle's lower-screen input, its layers, sprite and
// text positions, the tiles' palette files and the target maps.
#include "m2_kit.h"

namespace m2kit {
namespace {

void Add16(Bytes &b, uint32_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}

Bytes S16s(std::initializer_list<int32_t> values) {
  Bytes b;
  for (int32_t v : values) Add16(b, (uint32_t)v);
  return b;
}

Bytes S32s(std::initializer_list<int32_t> values) {
  Bytes b;
  for (int32_t v : values) Add32(b, (uint32_t)v);
  return b;
}

// One layer: scroll (0, 0), its screen buffer, size code, colours, screen
// and character blocks, character area, priority; then its mode.
void Layer(Bytes &b, uint32_t bufferSize, uint8_t size, uint8_t colours, uint8_t screenBase, uint8_t charBase,
           uint32_t charArea, uint8_t priority, uint32_t mode) {
  for (uint32_t v : {0u, 0u, bufferSize, 0u}) Add32(b, v);
  for (uint8_t v : {size, colours, screenBase, charBase}) b.push_back(v);
  Add32(b, charArea);
  for (uint8_t v : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) b.push_back(v);
  Add32(b, 0);
  Add32(b, mode);
}

// A key row: the corner sprites' rectangles, up, down, left, right, A, B.
void KeyRow(Bytes &b, int8_t rect, std::initializer_list<int32_t> moves) {
  for (int i = 0; i < 6; i++) b.push_back((uint8_t)(i < 4 ? rect : -1));
  for (int32_t v : moves) b.push_back((uint8_t)(int8_t)v);
}

// The rotation page: the four move tiles in two rows, cancel below them
// between the two rotate buttons. Row 4 (cancel) goes back up to the tile
// it came from, and left or right to the rotate button it came from.
void BattleInputKeyTables(std::vector<Table> &t) {
  constexpr int32_t N = -128;
  const Bytes rects = {8,   63,  0, 127, 8,   63,  128, 255, 64, 119, 0, 127, 64, 119, 128, 255,
                       160, 191, 64, 191, 160, 191, 0,   63,  160, 191, 192, 255, 255, 0, 0, 0};
  const Bytes noMoveRects = {64,  111, 64, 191, 253, 0,   0,   0,   253, 0,   0, 0,   253, 0,   0,   0,
                             160, 191, 64, 191, 160, 191, 0,   63,  160, 191, 192, 255, 255, 0, 0, 0};
  t.push_back({"btlv_input_keys_MOVE_TOUCH_RECTS", "u8", rects});
  t.push_back({"btlv_input_keys_NO_MOVE_TOUCH_RECTS", "u8", noMoveRects});
  t.push_back({"btlv_input_keys_MOVE_BUTTON_FLAGS", "u32", Words({0, 0, 0, 0, 1, 0, 0})});
  t.push_back({"btlv_input_keys_NO_MOVE_BUTTON_FLAGS", "u32", Words({0, 0, 0, 0, 1, 0, 0})});
  t.push_back({"btlv_input_keys_MOVE_FLASH_ROWS", "s32",
               S32s({1 << 9, 1 << 10, 1 << 11, 1 << 12, 1 << 13, 1 << 14, 1 << 15})});
  t.push_back({"btlv_input_keys_NO_MOVE_FLASH_ROWS", "s32", S32s({0, -1, -1, -1, 1 << 13, 1 << 14, 1 << 15})});
  Bytes stops;
  KeyRow(stops, 0, {N, 2, N, 1, 0, 4});
  KeyRow(stops, 1, {N, 3, 0, N, 1, 4});
  KeyRow(stops, 2, {0, 4, N, 3, 2, 4});
  KeyRow(stops, 3, {1, 4, 2, N, 3, 4});
  KeyRow(stops, 4, {-2, N, 0x45, 0x46, 4, 4});
  KeyRow(stops, 5, {-2, N, N, 4, 5, 4});
  KeyRow(stops, 6, {-3, N, 4, N, 6, 4});
  Bytes noMove;
  KeyRow(noMove, 0, {N, 4, N, N, 0, 4});
  for (int i = 1; i < 4; i++) KeyRow(noMove, -1, {N, N, N, N, 0, 4});
  KeyRow(noMove, 4, {0, N, 0x45, 0x46, 4, 4});
  KeyRow(noMove, 5, {0, N, N, 4, 5, 4});
  KeyRow(noMove, 6, {0, N, 4, N, 6, 4});
  for (const char *n : {"btlv_input_keys_MOVE_KEY_STOPS_0", "btlv_input_keys_MOVE_KEY_STOPS_1",
                        "btlv_input_keys_MOVE_KEY_STOPS_2"})
    t.push_back({n, "s8", stops});
  for (const char *n : {"btlv_input_keys_NO_MOVE_KEY_STOPS_0", "btlv_input_keys_NO_MOVE_KEY_STOPS_1",
                        "btlv_input_keys_NO_MOVE_KEY_STOPS_2"})
    t.push_back({n, "s8", noMove});
  t.push_back({"btlv_input_keys_MOVE_KEY_RETURN_STOPS", "u8", Bytes{5, 6, 255}});
  // The rotation code of each front slot: the first reads 0 (taken as 1),
  // the others the codes that bring slots 1 and 2 forward.
  t.push_back({"btlv_input_keys_MOVE_SCREEN_SLOTS", "u8", Bytes{0, 2, 3}});
  t.push_back({"btlv_input_keys_ROTATION_SWITCH_SLOTS", "u8", Bytes{1, 2, 2, 0, 0, 1}});
  t.push_back({"btlv_input_keys_ROTATION_SWITCH_EFFECTS", "u16", S16s({600, 601, 602, 603, 604, 605})});
  t.push_back({"btlv_input_keys_FINGER_POSITIONS", "s32", S32s({128, 48, 64, 160, 192, 160})});
}

} // namespace

void BattleInputTables(std::vector<Table> &t) {
  // Backgrounds 4 and 5: 512 x 512 text layers sharing one character block
  // (the button and field screens); 6 the text windows; 7 the big ball, an
  // extended affine layer that the transitions scale.
  Bytes bg;
  Layer(bg, 0x2000, 4, 0, 0, 2, 0x8000, 1, 0);
  Layer(bg, 0x2000, 4, 0, 4, 2, 0x8000, 2, 0);
  Layer(bg, 0x800, 1, 0, 8, 4, 0x8000, 0, 0);
  Layer(bg, 0x800, 1, 1, 9, 6, 0x8000, 3, 2);
  t.push_back({"btlv_input_BG_SETUPS", "s32*2,u32*2,u8*4,u32,u8*4,s32,u32", bg});
  t.push_back({"btlv_input_LCD_CONFIG", "s32", Words({1, 0, 5, 0})});
  t.push_back({"btlv_input_ACTOR_SETUP", "s16*2,u16,u8*2", Bytes{0, 0, 0, 0, 0, 0, 0, 1}});
  // Party icons by style (single, double, triple, rotation).
  t.push_back({"btlv_input_PARTY_ICON_POS", "s16",
               S16s({0, 0, 0, 0, 0, 0, 40, 176, 216, 176, 0, 0, 40, 176, 128, 176, 216, 176, 0, 0, 0, 0, 0, 0})});
  Bytes types;
  for (uint32_t i = 0; i < 22; i++)
    for (uint32_t v : {16 + 32 * (i % 7), 24 + 40 * (i / 7), 1 + i % 3, 0u}) types.push_back((uint8_t)v);
  t.push_back({"btlv_input_TYPE_ICON_POS", "u8", types});
  // Tile palettes: type n's file is 464 + n (the gauges hold 427-458).
  Bytes tiles;
  for (uint32_t i = 0; i < 17; i++) Add32(tiles, 464 + i);
  t.push_back({"btlv_input_MOVE_TYPE_TILE_PALETTES", "u32", tiles});
  t.push_back({"btlv_input_MOVE_TYPE_ICON_POS", "s16", S16s({40, 40, 168, 40, 40, 96, 168, 96})});
  t.push_back({"btlv_input_MOVE_NAME_POS", "s16", S16s({64, 8, 192, 8, 64, 56, 192, 56})});
  t.push_back({"btlv_input_PP_LABEL_POS", "s16", S16s({40, 28, 168, 28, 40, 76, 168, 76})});
  t.push_back({"btlv_input_PP_VALUE_POS", "s16", S16s({72, 28, 200, 28, 72, 76, 200, 76})});
  t.push_back({"btlv_input_TARGET_NAME_POS", "s32",
               S32s({64, 16, 192, 16, 64, 64, 192, 64, 0, 0, 0, 0,            // single and double
                     40, 16, 128, 16, 216, 16, 40, 64, 128, 64, 216, 64})});  // triple
  // Target maps: 600 + 100 * triple + 15 * creature + variant.
  Bytes maps;
  for (uint32_t triple = 0; triple < 2; triple++)
    for (uint32_t who = 0; who < 3; who++)
      for (uint32_t v = 0; v < 15; v++) Add32(maps, 600 + 100 * triple + 15 * who + v);
  t.push_back({"btlv_input_TARGET_MAPS", "u32", maps});
  Bytes sets;
  for (uint32_t s = 0; s < 3; s++)
    for (uint32_t i = 0; i < 8; i++) {
      // Six places (set 2 leaves its last one out), then sequences 30 and 31.
      const bool none = s == 2 && i == 5;
      Add16(sets, i < 6 ? (none ? 0xFFFF : 16 + 40 * i) : 30 + (i - 6));
      Add16(sets, i < 6 ? 32 + 8 * s : 0);
    }
  t.push_back({"btlv_input_TILE_SETS", "s16", sets});
  // Background 5 in two steps per mode; the ball rows' places up and down.
  t.push_back({"btlv_input_FIELD_FRAME_SCROLLS", "s32", S32s({0, 96, 0, 192, 0, 96, 0, 0})});
  t.push_back({"btlv_input_PARTY_ICON_SLIDE_Y", "s32", S32s({136, 152, 48, 32})});
  t.push_back({"btlv_input_CURSOR_CORNER_SEQUENCES", "u32", Words({32, 33, 34, 35, 34, 35})});
  // Three palette animations: frames and repeat range; their banks.
  t.push_back({"btlv_input_TYPE_ANIMS", "s16", S16s({4, 2, 2, 3, 3, 1})});
  t.push_back({"btlv_input_TYPE_ANIM_PALETTES_0", "s16", S16s({0, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
  t.push_back({"btlv_input_TYPE_ANIM_PALETTES_1", "s16", S16s({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
  t.push_back({"btlv_input_TYPE_ANIM_PALETTES_2", "s16", S16s({1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
  // The rotation page's rotate buttons: both for the first creature, one
  // for each of the others.
  t.push_back({"btlv_input_ROTATE_BUTTONS_ENABLED", "u8", Bytes{1, 1, 1, 0, 0, 1}});
  t.push_back({"btlv_input_BUTTON_RISE_SCROLLS", "s32", S32s({256, 0, 256, 256, 0, 256})});
  t.push_back({"btlv_input_WEATHER_ICON_OFFSETS_X", "s16", S16s({8, 8, 8, 8, 8})});
  t.push_back({"btlv_input_WEATHER_ICON_OFFSETS_Y", "s16", S16s({0, 0, 0, 4, 4})});
  t.push_back({"btlv_input_WEATHER_ICON_PALETTES", "u8", Bytes{1, 2, 3, 4, 5}});
  BattleInputKeyTables(t);
}

} // namespace m2kit

namespace m2kit {

// The lower screen's texts: 0 a move's name, 1 the PP label, 2 PP as
// "current/maximum", 3-6 a target's name by its kind, 6 also a chapter
// number, 7 the chapter separator, 8 a 2-digit number, 9-11 the recorder's
// messages.
Bytes BattleInputTexts() {
  auto T = [](const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); };
  auto Tag = [](uint32_t category, uint32_t command, uint32_t slot) {
    return std::vector<uint16_t>{0xF000, (uint16_t)(category << 8 | command), 1, (uint16_t)slot};
  };
  auto Cat = [](std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> s;
    for (const auto &p : parts) s.insert(s.end(), p.begin(), p.end());
    return s;
  };
  std::vector<std::vector<uint16_t>> texts = {
      Tag(1, 0, 0),
      T("PP"),
      Cat({Tag(2, 1, 0), T("/"), Tag(2, 1, 1)}),
      Tag(1, 2, 0),
      Cat({T("Ally "), Tag(1, 2, 0)}),
      Cat({T("Foe "), Tag(1, 2, 0)}),
      Tag(2, 2, 0),
      T("/"),
      Tag(2, 1, 0),
      T("Playing back"),
      T("Paused"),
      T("Stopped"),
  };
  return romfix::MessageFile({texts});
}

} // namespace m2kit

namespace m2kit {

// The lower screen's members of archive 11: the sprites' characters
// (278 cells, room for the struggle label's rows up to byte 8896),
// palettes, cells and 40 one-frame sequences (420-423), the key cursor's
// (424-426), the command page's button screen (361) with its characters
// (358) and palettes (360), the move tiles' palettes (464-480, one colour per type)
// and the empty tile's (463); the type icons' characters, cells, sequences
// and twelve palette rows (567-570, the rows three banks of four) and the
// type screen's three banks of five rows (560). The archive's other
// members stay empty.
void BattleInputArchiveMembers(std::vector<Bytes> *members) {
  using namespace romfix;
  if (members->size() < 571) members->resize(571);
  std::vector<G2dSequence> seqs(40, G2dSequence{1, 0, {{0, 1}}});
  (*members)[420] = G2dFile({G2dChar(1, 278, 3, Bytes(278 * 32, 0x11))});
  (*members)[567] = G2dFile({G2dChar(1, 2, 3, Bytes(64, 0x33))});
  (*members)[568] = G2dFile({G2dCebk({{0, {{{0x00, 0x0000, 0x0000}}}}})});
  (*members)[569] = G2dFile({G2dAbnk({G2dSequence{1, 0, {{0, 1}}}})});
  std::vector<uint16_t> typeRows(12 * 16);
  for (uint32_t i = 0; i < typeRows.size(); i++) typeRows[i] = (uint16_t)(0x0100 + i / 16);
  (*members)[570] = G2dFile({G2dPltt(3, typeRows)});
  (*members)[560] = G2dFile({G2dPltt(3, std::vector<uint16_t>(15 * 16, 0x0200))});
  (*members)[421] = G2dFile({G2dPltt(3, std::vector<uint16_t>(16 * 16, 0x7FFF))});
  (*members)[422] = G2dFile({G2dCebk({{0, {{{0x00, 0x0000, 0x0000}}}}})});
  (*members)[423] = G2dFile({G2dAbnk(seqs)});
  // The key cursor's corners: their own characters and cells.
  (*members)[424] = G2dFile({G2dChar(1, 4, 3, Bytes(128, 0x22))});
  (*members)[425] = G2dFile({G2dCebk({{0, {{{0x00, 0x0000, 0x0000}}}}})});
  (*members)[426] = G2dFile({G2dAbnk(seqs)});
  // The command page's buttons over the touch areas (tiles: fight rows
  // 3-14 over columns 2-29; bag, party and run on rows 18-23), each with its
  // label (358 the characters, 360 row 0 dark letters on a light face); the
  // rest of the 512 x 512 screen stays clear.
  struct Button {
    uint32_t top, bottom, left, right;
    TextLine label;
  };
  const Button buttons[4] = {{3, 14, 2, 29, {8, "FIGHT", 13}},
                             {18, 23, 0, 9, {20, "BAG", 4}},
                             {19, 23, 11, 20, {20, "TEAM", 14}},
                             {18, 23, 22, 31, {20, "RUN", 25}}};
  const TextPicture page =
      TextPictureOf({buttons[0].label, buttons[1].label, buttons[2].label, buttons[3].label});
  std::vector<uint16_t> screen(64 * 64, 0);
  for (const Button &b : buttons)
    for (uint32_t r = b.top; r <= b.bottom; r++)
      for (uint32_t c = b.left; c <= b.right; c++) screen[r * 32 + c] = page.entries[r * 32 + c];
  (*members)[358] = page.tiles;
  (*members)[361] = G2dFile({G2dScrn(512, 512, 0, screen)});
  std::vector<uint16_t> face(15 * 16, 0);
  face[1] = 0x0842;
  face[2] = 0x4A52;
  face[3] = 0x6F7B;
  (*members)[360] = G2dFile({G2dPltt(3, face)});
  for (uint32_t type = 0; type < 17; type++)
    (*members)[464 + type] = G2dFile({G2dPltt(3, std::vector<uint16_t>(16, (uint16_t)(0x0400 + type)))});
  (*members)[463] = G2dFile({G2dPltt(3, std::vector<uint16_t>(16, 0x001F))});
}

} // namespace m2kit

