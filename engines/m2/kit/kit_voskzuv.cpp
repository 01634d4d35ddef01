// Engine M2's kit: the creature index. The habitat table's 57 rows know
// their area by event flag 2300 + row and name zone 100 + row (row 6 zone
// 30, the town map's place 10); rows take
// the area files 0, 1 and 2 in turn, the last row the oversized file 3.
// File 0 holds species 1-3 in habitat type 0; file 1 species 4 and 5 in
// type 0 (5 in season 1 only, in form 1) and 11 in type 1; file 2 only
// species 6 in type 2. The regional order lists species 1 and 2 (the
// regional number table's own) past species no table numbers. The saved
// index has species 1-10 seen, 1-4 caught, the national index shown and
// species 3 last.
#include "m2_kit.h"
#include "kit_voskzuv_search.h"

namespace m2kit {

namespace {

constexpr uint32_t kRows = 57, kFlagFirst = 2300, kZoneFirst = 100;
// Row 6 names zone 30, town-map place 10, so the map page's place leads there.
constexpr uint32_t kMapRow = 6, kMapZone = 30;
// Row 9 takes file 4: species 1-7 in type 0, seven icons on two rows.
constexpr uint32_t kSevenRow = 9;
constexpr uint32_t kAreaRecord = 28;

struct Species {
  uint16_t species;
  uint8_t season, type, form;
  bool everySeason;
};

// An area file: seasonal and present flags per type, its class, records.
Bytes AreaFile(std::initializer_list<uint8_t> seasonal, std::initializer_list<uint8_t> present, uint16_t habitatClass,
               std::initializer_list<Species> species) {
  Bytes f(seasonal);
  f.insert(f.end(), present.begin(), present.end());
  Add16(f, habitatClass);
  Add16(f, (uint16_t)species.size());
  for (const Species &s : species) {
    Bytes r(kAreaRecord, 0);
    Put16(r, 0, s.species);
    for (uint32_t season = 0; season < 4; season++) {
      if (!s.everySeason && season != s.season) continue;
      r[2 + season * 3 + s.type] = 1;
      r[14 + season * 3 + s.type] = s.form;
    }
    f.insert(f.end(), r.begin(), r.end());
  }
  return f;
}

// 1,200 bytes that claim 40 records of species 1, 2, ...: more than the
// reader's buffer and its 30 entries.
Bytes OversizedAreaFile() {
  Bytes f = {0, 0, 0, 1, 0, 0};
  Add16(f, 9);
  Add16(f, 40);
  for (uint16_t i = 0; f.size() + kAreaRecord <= 1200; i++) {
    Bytes r(kAreaRecord, 0);
    Put16(r, 0, (uint16_t)(i % 10 + 1));
    r[2] = 1;
    f.insert(f.end(), r.begin(), r.end());
  }
  f.resize(1200, 0x5A);
  return f;
}

}  // namespace

Bytes VoskzuvHabitatRows() {
  Bytes rows;
  for (uint32_t r = 0; r < kRows; r++) {
    Add16(rows, (uint16_t)(kFlagFirst + r));
    Add16(rows, (uint16_t)(r == kMapRow ? kMapZone : kZoneFirst + r));
    rows.push_back(r == kRows - 1 ? 3 : r == kSevenRow ? 4 : (uint8_t)(r % 3));
    rows.push_back(0);
  }
  return rows;
}

void VoskzuvTables(std::vector<Table> &t) {
  t.push_back({"voskzuv_common_sVoskzuvHabitats", "u16*2,u8*2", VoskzuvHabitatRows()});
  t.push_back({"voskzuv_search_engine_sVoskzuvSearchOrderFiles", "u32", Words({4, 5, 6, 7, 8, 9})});
}

// Archive 296: the three area files, the oversized one, the seven-species
// one and empty members up to 24 (the file of a zone no row names).
Bytes HabitatArchive() {
  std::vector<Bytes> m(25);
  m[0] = AreaFile({0, 0, 0}, {1, 0, 0}, 1, {{1, 0, 0, 0, true}, {2, 0, 0, 0, true}, {3, 0, 0, 0, true}});
  m[1] = AreaFile({1, 0, 0}, {1, 1, 0}, 2, {{4, 0, 0, 0, true}, {5, 1, 0, 1, false}, {11, 0, 1, 0, true}});
  m[2] = AreaFile({0, 0, 0}, {0, 0, 1}, 3, {{6, 0, 2, 0, true}});
  m[3] = OversizedAreaFile();
  m[4] = AreaFile({0, 0, 0}, {1, 0, 0}, 4,
                  {{1, 0, 0, 0, true}, {2, 0, 0, 0, true}, {3, 0, 0, 0, true}, {4, 0, 0, 0, true},
                   {5, 0, 0, 0, true}, {6, 0, 0, 0, true}, {7, 0, 0, 0, true}});
  return romfix::Varc(m);
}

// Archive 97's search members: the form chain (member 0), initials by
// species (1), shapes by entry (2, forms' entries 652 and 653 included),
// the regional order (4) and the orders 2-5 (6-9) beside the alphabetical
// order 1 (5). Order 2 names species 3's form 1 before its form 0, and a
// species 0 and a 700 that name no species.
void VoskzuvSearchMembers(std::vector<Bytes> &m) {
  if (m.size() < 10) m.resize(10);
  Bytes initials, shapes;
  for (uint32_t s = 0; s < 660; s++) {
    if (s <= 649) initials.push_back((uint8_t)(s % 26));
    shapes.push_back((uint8_t)(s % 14));
  }
  shapes[652] = 13, shapes[653] = 12;
  m[0] = VoskzuvFormChainMember();
  m[1] = LzLiterals(initials);
  m[2] = LzLiterals(shapes);
  m[4] = LzLiterals(U16s({1, 2, 494, 700, 0}));
  m[6] = VoskzuvSearchOrder({{4}, {3, 1}, {3}, {2}, {1}, {10}, {9}, {8}, {7}, {6}, {5}, {0}, {700}});
  m[7] = VoskzuvSearchOrder({{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}});
  m[8] = VoskzuvSearchOrder({{2}, {4}, {1}, {3}, {6}, {8}, {10}, {5}, {7}, {9}});
  m[9] = VoskzuvSearchOrder({{10}, {9}, {8}, {7}, {6}, {5}, {4}, {3}, {2}, {1}});
}

// Colours of species 1-10: species s has colour s - 1 (species 1 keeps 0); species 20 has the
// types 3 and 7, one type in common with species 3.
void VoskzuvSearchPersonal(std::vector<Bytes> &personal) {
  for (uint32_t s = 1; s <= 10; s++) personal[s][33] = (uint8_t)((personal[s][33] & 0xC0) | (s - 1));
  personal[20][6] = 3;
  personal[20][7] = 7;
}

// The saved index block (1,244 bytes).
Bytes SavedVoskzuv() {
  Bytes b(1244, 0);
  const uint32_t flags = 1u << 2 | 1u << 10 | 3u << 12;  // given, national, last species 3
  Bytes head = Words({0xBEEFCAFEu, flags});
  std::copy(head.begin(), head.end(), b.begin());
  auto set = [&b](uint32_t at, uint32_t species) { b[at + (species - 1) / 8] |= (uint8_t)(1u << ((species - 1) % 8)); };
  for (uint32_t s = 1; s <= 4; s++) set(8, s);
  for (uint32_t s = 1; s <= 10; s++) set(8 + 84, s);
  // Species 4's entry was read in languages 1 and 3 (bits 7 per species,
  // language 1-5 in slots 0-4, 7 and 8 in 5 and 6).
  for (uint32_t slot : {0u, 2u}) b[808 + (7 * 3 + slot) / 8] |= (uint8_t)(1u << ((7 * 3 + slot) % 8));
  return b;
}

}  // namespace m2kit
