// Engine M2's kit: the hall-of-fame viewer. The ring closes for every team
// size (the angle step times the size is 360, 90 the front), the creature
// in front keeps its colours while the others darken to level 10, and the
// turns take whole frames. The buttons stand on the bottom row; archive 210
// holds the backgrounds, message file 105 the texts, and the saved game
// three records (the newest of six creatures, one of a single creature).
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

constexpr uint32_t kBackFade = 10;

// An actor set-up row: place, sequence, priorities, resource entries,
// palette number and screen.
Bytes ActorRow(int16_t x, int16_t y, uint16_t seq, uint32_t res, uint16_t palette) {
  Bytes b;
  Add16(b, (uint16_t)x);
  Add16(b, (uint16_t)y);
  Add16(b, seq);
  b.push_back(0);
  b.push_back(1);
  for (int i = 0; i < 3; i++) Add32(b, res);
  Add16(b, palette);
  Add16(b, 0);
  return b;
}

std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

// A kept creature of a record (60 bytes).
struct Member {
  uint16_t species;
  uint8_t level, sex;
  const char *nickname;
};

void PutName(Bytes &b, size_t at, const char *name, uint32_t slots) {
  uint32_t i = 0;
  for (; name[i] && i < slots; i++) Put16(b, (uint32_t)(at + 2 * i), (uint8_t)name[i]);
  if (i < slots) Put16(b, (uint32_t)(at + 2 * i), 0xFFFF);
}

void PutTeam(Bytes &b, uint32_t at, const std::vector<Member> &members, uint32_t year, uint32_t month, uint32_t day) {
  for (size_t k = 0; k < members.size(); k++) {
    const uint32_t m = at + 60 * (uint32_t)k;
    const Member &c = members[k];
    Put16(b, m, c.species);
    b[m + 2] = c.level;
    b[m + 3] = (uint8_t)(c.sex << 6);
    for (uint32_t v : {0x100u + (uint32_t)k, 0x2222u}) {  // personality, trainer id: never rare
      const uint32_t off = v == 0x2222u ? m + 8 : m + 4;
      for (int i = 0; i < 4; i++) b[off + i] = (uint8_t)(v >> (8 * i));
    }
    PutName(b, m + 12, c.nickname, 11);
    PutName(b, m + 34, "Ria", 8);
    for (uint32_t mv = 0; mv < 4; mv++) Put16(b, m + 50 + 2 * mv, 10 + mv);
  }
  Put16(b, at + 360, year);
  b[at + 362] = (uint8_t)month;
  b[at + 363] = (uint8_t)day;
}

}  // namespace

void HallOfFamePCTables(std::vector<Table> &t) {
  const uint32_t speed[6] = {10, 10, 10, 10, 8, 6}, step[6] = {0, 180, 120, 90, 72, 60};
  Bytes speeds, angles;
  for (int n = 0; n < 6; n++) {
    speeds.push_back((uint8_t)speed[n]);
    angles.push_back((uint8_t)step[n]);
  }
  t.push_back({"hall_of_fame_pc_seq_sHallOfFamePCSeqTurnSpeed", "u8", speeds});
  t.push_back({"hall_of_fame_pc_seq_sHallOfFamePCSeqTurnAngle", "u8", angles});
  Bytes places;
  for (uint32_t n = 0; n < 6; n++)
    for (uint32_t j = 0; j < 6; j++) {
      Add16(places, (uint16_t)((90 + j * (n ? 360 / (n + 1) : 0)) % 360));
      Add16(places, (uint16_t)(j == 0 ? 0 : kBackFade));
    }
  // The actor system: surfaces at (0, 0) and (0, 192), all of OAM, 32 slots
  // of each resource.
  for (uint32_t v : {0u, 0u, 0u, 192u}) Add16(places, (uint16_t)v);
  for (uint8_t b : {(uint8_t)0, (uint8_t)128, (uint8_t)0, (uint8_t)128}) places.push_back(b);
  Add32(places, 32);
  for (uint32_t v : {32u, 32u, 32u, 0u, 0u, 0u}) Add16(places, (uint16_t)v);
  t.push_back({"hall_of_fame_pc_obj_sHallOfFamePCObjPlaces", "s16*72,s16*4,u8*4,u32,u16*4,u16*2", places});
  Bytes creatures, buttons;
  for (uint32_t n = 0; n < 6; n++) {
    const Bytes r = ActorRow(0, 0, 0, n, (uint16_t)n);
    creatures.insert(creatures.end(), r.begin(), r.end());
  }
  t.push_back({"hall_of_fame_pc_obj_sHallOfFamePCObjVoskSetups", "s16*2,u16,u8*2,u32*3,u16*2", creatures});
  // Left and right arrows, leave and return, on the bottom row.
  const int16_t x[4] = {16, 96, 220, 244};
  const uint16_t seq[4] = {4, 5, 0, 1};
  for (int i = 0; i < 4; i++) {
    const Bytes r = ActorRow(x[i], 180, seq[i], 12, 0);
    buttons.insert(buttons.end(), r.begin(), r.end());
  }
  t.push_back({"hall_of_fame_pc_obj_sHallOfFamePCObjButtonSetups", "s16*2,u16,u8*2,u32*3,u16*2", buttons});
  // {top, bottom, left, right}: left, right, leave, return, "A", the end.
  t.push_back({"hall_of_fame_pc_ui_sHallOfFamePCUiTouchRects", "u8",
               Bytes{168, 191, 0, 31, 168, 191, 80, 111, 168, 191, 208, 231, 168, 191, 232, 255, 168, 191, 120, 151,
                     255, 0, 0, 0}});
  Bytes vram = Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10, 1, 0, 0, 0});
  const uint8_t layers[6][3] = {{31, 0, 3}, {30, 1, 2}, {29, 2, 1}, {28, 3, 0}, {31, 0, 1}, {30, 1, 0}};
  for (const auto &l : layers) {
    const Bytes h = LayerSetup(l[0], l[1], l[2]);
    vram.insert(vram.end(), h.begin(), h.end());
  }
  t.push_back({"hall_of_fame_pc_main_sHallOfFamePCMainVramBanks",
               "s32*12,s32*4,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
               "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32",
               vram});
}

// Archive 210: the main screen's palette (1), tiles (0) and three screens
// (2-4), the sub screen's palette (6), tiles (5) and screen (7); the bar
// rows 21-23 of screen 2 use tile 2.
Bytes HallOfFamePCArchive() {
  std::vector<Bytes> m(8);
  m[0] = LzLiterals(Tiles({0, 1, 2}));
  m[1] = Palettes({0, 0x4210, 0x7FFF});
  std::vector<uint16_t> main(32 * 24, 1);
  for (uint32_t i = 21 * 32; i < 24 * 32; i++) main[i] = 2;
  m[2] = LzLiterals(Screen(main));
  m[3] = LzLiterals(Screen((uint16_t)0));
  m[4] = LzLiterals(Screen((uint16_t)1));
  m[5] = LzLiterals(Tiles({0, 1}));
  m[6] = Palettes({0, 0x2108});
  m[7] = LzLiterals(Screen((uint16_t)1));
  return romfix::Varc(m);
}

// The creature sprites the viewer shows: species 2's front picture (40) as
// one 64 x 64 image and its palette (58); the interface archive's cells
// and animations of creature sprites for the three mappings (81-86).
void HallOfFamePCPictures(std::vector<Bytes> &m) {
  if (m.size() < 60) m.resize(60);
  m[40] = LzLiterals(romfix::G2dFile({romfix::G2dChar(8, 8, 3, Bytes(64 * 32, 0x33))}));
  std::vector<uint16_t> colours(16);
  for (uint16_t i = 0; i < 16; i++) colours[i] = (uint16_t)(0x0400 + i);
  m[58] = Palettes(colours);
}

void HallOfFamePCUiMembers(std::vector<Bytes> &m) {
  if (m.size() < 87) m.resize(87);
  for (uint32_t k = 0; k < 3; k++) {
    m[81 + k] = OneCell(1, 0);
    m[84 + k] = Sequences(1, {});
  }
}

// Message file 105: the titles, the date, the page number, the creature's
// lines and the move names.
Bytes HallOfFamePCMessageFile() {
  auto word = [](uint16_t n) { return std::vector<uint16_t>{0xF000, 0x0100, 1, n}; };
  auto join = [](std::vector<uint16_t> a, const std::vector<uint16_t> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<uint16_t> slash = Chars("/");
  std::vector<std::vector<uint16_t>> m = {
      Chars("Champions"),
      join(Chars("No."), word(0)),
      join(join(join(join(word(0), slash), word(1)), slash), word(2)),
      slash,
      word(0),
      word(0),
      Chars("M"),
      Chars("F"),
      word(0),
      word(0),
      join(Chars("OT "), word(0)),
      Chars("Lv"),
  };
  for (int k = 0; k < 4; k++) m.push_back(word(0));
  return romfix::MessageFile({m});
}

// The hall-of-fame image (extra image 8): three teams entered, the newest
// (entry 3) of six, entry 2 of one female species 29, entry 1 of two.
Bytes SavedHallOfFame() {
  Bytes b(5468, 0);
  PutTeam(b, 0, {{2, 5, 0, "Ann"}, {3, 7, 2, "Bo"}}, 10, 3, 5);
  PutTeam(b, 364, {{29, 20, 1, "Cy"}}, 11, 7, 20);
  PutTeam(b, 728,
          {{2, 50, 0, "Dee"}, {2, 51, 0, "Eve"}, {2, 52, 0, "Fay"}, {2, 53, 0, "Gil"}, {2, 54, 0, "Hal"},
           {2, 55, 0, "Ike"}},
          12, 12, 31);
  for (int i = 0; i < 4; i++) {
    b[5460 + i] = (uint8_t)(3u >> (8 * i));  // the ring's next slot
    b[5464 + i] = (uint8_t)(3u >> (8 * i));  // entries
  }
  return romfix::SaveCopy({5468}, {b}, 0x31053527, 1);
}

}  // namespace m2kit
