// Engine M2's kit: the name entry's graphics (archive 119), input data
// (archive 120), its word lists (archive 216) and the characters a
// game-sync ID may hold.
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

// Archive 119, the screen's graphics: the BG palettes (0 main, 1 sub, 2
// the key highlight's), characters (3, 11) and screens (4, 12), the alpha
// and kana key screens (5, 10), and the sprites' palettes (9, two rows),
// characters (8), one cell (7) and nine looping sequences (6).
Bytes NameEntryGraphics() {
  std::vector<Bytes> m(13);
  std::vector<uint16_t> row(16, 0);
  row[1] = 0x7FFF;
  m[0] = m[1] = m[2] = Palettes(row);
  m[3] = m[11] = Tiles({0, 1});
  m[4] = m[5] = m[10] = m[12] = Screen(1);
  m[6] = Sequences(9, {});
  m[7] = OneCell(1, 0);
  m[8] = ObjTiles(4, 1);
  std::vector<uint16_t> rows(32, 0x1234);
  m[9] = Palettes(rows);
  return romfix::Varc(m);
}

}  // namespace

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
  return {{ArchivePath(119), NameEntryGraphics()},
          {ArchivePath(120), romfix::Varc(input)},
          {ArchivePath(216), romfix::Varc(lists)}};
}

} // namespace m2kit
