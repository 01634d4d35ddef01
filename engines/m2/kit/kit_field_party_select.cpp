// Engine M2's kit: the party select list. Its three rows are messages 0-2
// of file 104 (values 0, 1 and 2), its menu stands at (24, 12), 7 x 6, and
// its icons stand at y 48 (creatures) and 56 (held items). The creature
// icons (archive 7) and the item icons of the menus' archive (82) are real
// 2D members.
#include <cstring>

#include "m2_kit.h"

namespace m2kit {

void PartySelectTables(std::vector<Table> &t) {
  t.push_back({"party_select_list_sPartySelectRows", "u32*2", Words({0, 0, 1, 1, 2, 2})});
  // Three rows shown, labels and cursor 12 pixels apart, text 1 on 15 with
  // shadow 2; 8 x 16 letters; the window in tiles.
  Bytes request = U16s({3, 3});
  for (uint8_t b : {(uint8_t)12, (uint8_t)12, (uint8_t)0}) request.push_back(b);
  Add16(request, 0x2F10);
  request.push_back(0);  // spacing
  for (uint32_t v : {0u, 8u, 16u, 24u, 12u, 7u, 6u}) Add16(request, (uint16_t)v);
  t.push_back({"party_select_list_sPartySelectRequest", "u16*2,u8*6,u16*7", request});
  auto setup = [](int16_t y) {
    Bytes b;
    Add16(b, 0);
    Add16(b, (uint16_t)y);
    Add16(b, 0);
    b.push_back(0);
    b.push_back(1);
    return b;
  };
  t.push_back({"party_select_list_sVoskIconSetup", "s16*2,u16,u8*2", setup(48)});
  t.push_back({"party_select_list_sItemIconSetup", "s16*2,u16,u8*2", setup(56)});
}

// The list's texts (file 104): the rows, the question, the level with its
// number and the two gender marks.
Bytes PartySelectMessageFile() {
  auto text = [](const char *s) { return std::vector<uint16_t>(s, s + std::strlen(s)); };
  std::vector<uint16_t> level = text("Lv");
  for (uint16_t c : {0xF000, 0x0100, 1, 0}) level.push_back(c);
  return romfix::MessageFile({{text("Party"), text("Box"), text("Cancel"), text("Which team?"), level, text("M"),
                               text("F")}});
}

// The item icons of archive 82: characters 65, palette 66, cells of
// variants 1 and 2 at 68 and 69 and their sequences (0 goods, 1 mail) at 71
// and 72.
void ItemIconMembers(std::vector<Bytes> &m) {
  if (m.size() < 73) m.resize(73);
  m[65] = ObjTiles(4, 3);
  m[66] = Palettes({0, 0x7C00, 0x03E0, 0x001F});
  m[67] = m[68] = m[69] = OneCell(1, 0);
  m[70] = m[71] = m[72] = Sequences(2, {});
}

// The creature icons (archive 7): the palettes (0, 1), the cells and
// two sequences of the three tile mappings (2-7), then one icon's characters
// per non-empty member (the female variants stay empty but species 29's);
// the egg's is a whole 32 x 32 icon, what the trade's band slots start from.
Bytes IconArchive() {
  std::vector<Bytes> members(1500);
  // Both sets carry their palette numbers, for whole-set loads.
  members[0] = members[1] =
      romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(48, 0x4210)), romfix::G2dPcmp({0, 1, 2})});
  for (uint32_t k = 0; k < 3; k++) {
    members[2 + 2 * k] = Sequences(2, {});  // the name entry's icon shows sequence 1
    members[3 + 2 * k] = OneCell(1, 0);
  }
  members[8] = ObjTiles(4, 1);
  for (uint32_t i = 9; i < members.size(); i++)
    if (i % 2 == 0 || i == 67) members[i] = ObjTiles(i == 1374 ? 16 : 4, (uint8_t)(i % 14 + 1));
  return romfix::Varc(members);
}

} // namespace m2kit
