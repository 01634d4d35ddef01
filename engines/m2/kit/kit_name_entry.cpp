// Engine M2's kit: the name entry's graphics (archive 119), input data
// (archive 120), its word lists (archive 216), the characters a game-sync
// ID may hold, and its icons: the friends' trainer icons (archive 31), the
// player-model icon's sprite (archive 82), its three looks (archive 48) and
// the avenue icon (archive 83's members 11-14).
#include "g3d_resfix.h"
#include "kit_name_entry.h"
#include "m2_kit.h"

namespace m2kit {

namespace {

// A 13 x 6 keyboard of consecutive characters from first, its last row spaces.
Bytes Keyboard(uint16_t first) {
  std::vector<uint16_t> chars;
  for (uint16_t i = 0; i < 13 * 5; i++) chars.push_back((uint16_t)(first + i));
  for (uint16_t i = 0; i < 13; i++) chars.push_back(' ');
  return NameKeyboard(13, 6, chars);
}

// Archive 119, the screen's graphics: the BG palettes (0 main: row 1 the
// key screens' slate face, row 15 the keys' letters, white with a grey
// shadow; 1 sub, 2 the key highlight's), characters (3, 11) and screens (4, 12), the alpha and kana
// key screens (5, 10), and the sprites' palettes (9, two rows), characters
// (8), one cell (7) and nine looping sequences (6).
Bytes NameEntryGraphics() {
  std::vector<Bytes> m(13);
  std::vector<uint16_t> row(16, 0);
  row[1] = 0x7FFF;
  m[1] = m[2] = Palettes(row);
  std::vector<uint16_t> main(16 * 16, 0);
  main[1] = 0x7FFF;
  main[16 + 1] = 0x2D08;
  main[15 * 16 + 1] = 0x7FFF;
  main[15 * 16 + 2] = 0x4210;
  m[0] = Palettes(main);
  m[3] = m[11] = Tiles({0, 1});
  m[4] = m[5] = m[10] = m[12] = Screen(1);
  m[6] = Sequences(9, {});
  m[7] = OneCell(1, 0);
  m[8] = ObjTiles(4, 1);
  std::vector<uint16_t> rows(32, 0x1234);
  m[9] = Palettes(rows);
  return romfix::Varc(m);
}

// A 32 x 32 sixteen-colour texture of colour index `index`, that colour
// being `colour`.
Bytes ModelLook(uint8_t index, uint16_t colour) {
  g3dfix::TexData tex;
  tex.images = Bytes(32 * 32 / 2, (uint8_t)(index * 0x11));
  std::vector<uint16_t> colours(16, 0);
  colours[index] = colour;
  for (uint16_t c : colours) Add16(tex.palettes, c);
  tex.paletteNames = {{"p", 0, 0}};
  return g3dfix::Btx0({{"t", 3u << 26 | 2u << 20 | 2u << 23, 32 | 32 << 11}}, tex);
}

// Archive 31: palette file 0 of four rows (row r's colours 0x0100 + r),
// the 16 icons' characters (49-64, icon i filled with colour i % 14 + 1),
// one cell (65) and one sequence (66).
Bytes TrainerIconArchive() {
  std::vector<Bytes> m(67);
  std::vector<uint16_t> rows(64, 0);
  for (uint16_t r = 0; r < 4; r++)
    for (uint16_t c = 1; c < 16; c++) rows[r * 16 + c] = (uint16_t)(0x0100 + r);
  m[0] = Palettes(rows);
  for (uint32_t i = 0; i < 16; i++) m[49 + i] = ObjTiles(4, (uint8_t)(i % 14 + 1));
  m[65] = OneCell(1, 0);
  m[66] = Sequences(1, {});
  PlazaUnionMembers(m);
  return romfix::Varc(m);
}

}  // namespace

void NameEntryUiMembers(std::vector<Bytes> &m) {
  if (m.size() < 81) m.resize(81);
  m[73] = Palettes({0, 0x0073});
  m[74] = ObjTiles(16, 1);
  for (uint32_t k = 0; k < 3; k++) {
    m[75 + k] = OneCell(1, 0);
    m[78 + k] = Sequences(1, {});
  }
}

// Archive 83's avenue icon: one looping sequence (11), one 16 x 16 cell
// (12), four characters of colour 7 (13) and a palette whose colour 7 is
// 0x2D6B (14).
void NameEntryAvenueMembers(std::vector<Bytes> &m) {
  if (m.size() < 15) m.resize(15);
  std::vector<uint16_t> row(16, 0);
  row[7] = 0x2D6B;
  m[11] = Sequences(1, {});
  m[12] = OneCell(1, 0);
  m[13] = ObjTiles(4, 7);
  m[14] = Palettes(row);
}

void NameEntryModelMembers(std::vector<Bytes> &m) {
  if (m.size() < 270) m.resize(270);
  m[209] = ModelLook(1, 0x7C00);
  m[218] = ModelLook(2, 0x001F);
  m[269] = ModelLook(3, 0x03E0);
}

void NameEntryTables(std::vector<Table> &t) {
  // Digits and upper-case letters but those easily taken for others.
  const char *ids = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
  Bytes b;
  for (const char *c = ids; *c; c++) Add16(b, (uint8_t)*c);
  t.push_back({"name_entry_box_sGameSyncIdChars", "u16*32", b});
  // The kana rows stagger one tile to the right, three tiles apart.
  t.push_back({"name_entry_keyboard_sKanaRowLeft", "u32*3", Words({3, 4, 5})});
  t.push_back({"name_entry_keyboard_sKanaRowTop", "u32*3", Words({5, 9, 13})});
  // Columns the cursor returns to: the alpha row's six keys, then the kana
  // rows' places.
  t.push_back({"name_entry_keyboard_sDefaultKeyMemory", "u8*13", Bytes{0, 2, 4, 6, 8, 11, 0, 1, 8, 8, 0, 4, 4}});
  t.push_back({"name_entry_keyboard_sKeyBlinkStep", "u32", Words({1024})});
  // The friends' icons' palettes: icon 0 in row 3, the rest in rows 0-2.
  Bytes icons(16);
  for (uint32_t i = 0; i < 16; i++) icons[i] = (uint8_t)(i == 0 ? 3 : i % 3);
  t.push_back({"name_entry_sIconPalettes", "u8*16", icons});
}

std::vector<romfix::File> NameEntryArchives() {
  std::vector<Bytes> input;
  for (uint16_t first : {0x41, 0x61, 0x30, 0x3041, 0x30A1}) input.push_back(Keyboard(first));
  // Modifier tables: a kana to its voiced and half-voiced forms; a row
  // without a result.
  input.push_back(NameWordTable({{{Form({0x304B}), Form({0x304C}), Form({}), Form({})}},
                                 {{Form({0x3042}), Form({}), Form({}), Form({})}}}));
  input.push_back(NameWordTable({{{Form({0x306F}), Form({0x3071}), Form({}), Form({})}}}));
  // Spelled kana: "KA", "A", a doubled consonant that leaves one pending,
  // and "XA", only for the second page.
  input.push_back(NameWordTable({{{Form({'K', 'A'}), Form({0x304B}), Form({0x30AB}), Form({})}},
                                 {{Form({'A'}), Form({0x3042}), Form({0x30A2}), Form({})}},
                                 {{Form({'K', 'K'}), Form({0x3063}), Form({0x30C3}), Form({'K'})}},
                                 {{Form({'X', 'A'}), Form({}), Form({0x30A1}), Form({})}}}));
  // Groups: small and large, one with its second place empty, one alone.
  input.push_back(NameConvTable({Form({0x3084, 0x3083}), Form({0x3064, kNameEmpty, 0x3063}), Form({'a', 'A'}),
                                 Form({0x3093})}));
  // The lists hold words as the check folds names: upper case and plain kana.
  std::vector<Bytes> lists(7);
  lists[0] = ProfWordList({NameText("BADWORD"), NameText("ROTTEN")});
  lists[1] = ProfWordList({});
  lists[2] = ProfWordList({NameText("GRIME")}, 10);
  for (uint32_t i = 3; i < 6; i++) lists[i] = ProfWordList({NameText("FILLER")});
  lists[6] = ProfWordList({{0x308F, 0x308B}, NameText("NASTY")});
  return {{ArchivePath(31), TrainerIconArchive()},
          {ArchivePath(119), NameEntryGraphics()},
          {ArchivePath(120), romfix::Varc(input)},
          {ArchivePath(216), romfix::Varc(lists)}};
}

} // namespace m2kit
