// Engine M2's kit: the avenue's system tables and archive 244. Shops are
// one per kind (0-6) and level (0-9), variation 0, at row 1 + 10 x kind +
// level; a shop needs 10 x (level + 1) experience and changes its look at
// level 5; row 71 (kind 0, variation 1) sells the shop screen's goods 4 and
// 5. Ranks run 1-20 in four rows, each with its own unlock.
#include <array>
#include "kit_gym_scenes.h"
#include "kit_lz.h"
#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes Rows(const std::vector<std::vector<uint32_t>> &rows, size_t columns) {
  Bytes b;
  for (const auto &r : rows)
    for (size_t c = 0; c < columns; c++) Add16(b, c < r.size() ? r[c] : 0);
  return b;
}

Bytes Shops() {
  std::vector<std::vector<uint32_t>> rows{{}};
  for (uint32_t kind = 0; kind < 7; kind++)
    for (uint32_t level = 0; level < 10; level++) {
      std::vector<uint32_t> r(25, 0);
      r[0] = kind;
      r[1] = 0;
      r[2] = level;
      r[3] = 10 * (level + 1);
      r[6] = r[7] = level < 5 ? 1 : 2;
      r[9] = 1 + kind % 3;
      r[10] = 2 + kind % 3;
      for (int g = 11; g < 25; g++) r[g] = 0xFFFF;
      rows.push_back(r);
    }
  // Row 71, kind 0 variation 1: the shop screen's goods 4 and 5.
  std::vector<uint32_t> screen(25, 0xFFFF);
  for (int c = 0; c < 9; c++) screen[c] = 0;
  screen[1] = 1;
  screen[3] = 10;
  screen[9] = 4;
  screen[10] = 5;
  rows.push_back(screen);
  return Rows(rows, 25);
}

Bytes PersonTypes() {
  // Row 0 is never chosen; rows 1-4 are tiers 0, 0, 1 and 2.
  std::vector<std::vector<uint32_t>> rows{{}};
  for (uint32_t t = 1; t <= 4; t++) {
    std::vector<uint32_t> r(42, 0);
    r[0] = 300 + t;
    r[1] = 310 + t;
    r[3] = t <= 2 ? 0 : t - 2;
    r[4] = 100 * t;
    for (uint32_t g = 0; g < 6; g++) {
      r[6 + 6 * g] = 18;  // never, unless set below
      r[6 + 6 * g + 3] = 400 + 10 * t + g;
      r[6 + 6 * g + 4] = 500 + 10 * t + g;
    }
    r[6] = 0;  // group 0: an occupant of shop kind t - 1
    r[7] = t - 1;
    r[8] = 1;
    rows.push_back(r);
  }
  return Rows(rows, 42);
}

Bytes Ranks() {
  // lowest, highest, weights (the fourth also the popularity to leave),
  // title, raffle row, chance, unlock.
  return Rows({{1, 4, 40, 30, 20, 10, 1760, 0, 50, 1},
               {5, 9, 30, 30, 20, 20, 1761, 1, 60, 2},
               {10, 12, 20, 30, 30, 20, 1761, 1, 70, 3},
               {13, 20, 10, 30, 30, 30, 1762, 0, 80, 4}},
              13);
}

Bytes Raffles() {
  std::vector<uint32_t> a{100, 0}, b{50, 0};  // row 1 weighs 40 of its 50
  for (uint32_t e = 0; e < 10; e++) {
    a.push_back(10), a.push_back(50 + e);
    b.push_back(e < 2 ? 20 : 0), b.push_back(70 + e);
  }
  return Rows({a, b}, 22);
}

Bytes Texts() {
  // Keys 0-2 are the entry and record keys, 7 the made-up visitors' group.
  std::vector<std::vector<uint32_t>> rows;
  for (uint32_t key : {0u, 1u, 2u, 7u, 7u, 7u}) {
    std::vector<uint32_t> r(23, 0);
    r[0] = key;
    r[1] = 600 + (uint32_t)rows.size();
    r[2] = 3 + key;
    r[3] = key & 1;
    r[4] = 1000 + key;
    r[5] = 1 + key;
    r[6] = 1;
    r[7] = 620 + key;
    r[8] = 640 + key;
    r[9] = 660 + key;
    for (int c = 11; c < 23; c++) r[c] = 700 + c;
    rows.push_back(r);
  }
  return Rows(rows, 23);
}

Bytes Members(uint32_t n) {
  switch (n) {
    case 0: return Rows({{0, 0, 0, 100}, {0, 1, 1, 101}, {2, 0, 0, 102}}, 4);
    case 1: return Shops();
    // Goods 4 and 5 (shop 71): two of item 17 at 1000 and one of item 4 at 20000.
    case 2:
      return Rows({{}, {1, 100, 0, 10}, {2, 200, 0, 20}, {3, 300, 0, 30}, {0, 0, 0, 0, 100, 0, 17, 2},
                   {0, 0, 0, 0, 2000, 0, 4, 1}},
                  10);
    case 3: {
      std::vector<std::vector<uint32_t>> rows;
      for (uint32_t i = 0; i < 8; i++) rows.push_back({i, 2 * i, i % 2, 0});
      return Rows(rows, 4);
    }
    case 4: return PersonTypes();
    case 5: return Rows({{0, 0, 0, 0, 3}, {1, 0, 0, 0, 8}}, 11);
    case 6: return Rows({{0, 800, 801}, {1, 810, 811}}, 20);
    case 7: return Ranks();
    case 8: return Raffles();
    case 9: return Texts();
    case 10: {
      std::vector<std::vector<uint32_t>> rows;
      for (uint32_t c = 0; c < 8; c++) rows.push_back({c, c + 1, c + 2, c + 3, c + 4, c + 5, c + 6});
      return Rows(rows, 7);
    }
    case 11: {
      std::vector<std::vector<uint32_t>> rows;
      for (uint32_t r = 0; r < 28; r++) rows.push_back({r, r, r, r, r, r, r});
      return Rows(rows, 7);
    }
    case 12: return Rows({{50, 0, 5, 10, 0xFFF6}, {30, 90, 0, 0}, {20, 0xFFCE, 0, 0}}, 8);
    default: return {};
  }
}

// The street: the 28 lane places of the person lists (kinds 2 and 3) and
// the entries (kind 4), place r in lane r % 6 at member r / 6; lanes at x
// 12-14 and 16-18, walking up in the even lanes; bubble slots on a 4 x 4
// grid, 10 (event mode 12) apart across and 4 down; the scene's two actors
// play two 120-frame paths each; seeding counts by stars, badges and rank.
void StreetTables(std::vector<Table> &t) {
  Bytes places;
  for (uint32_t r = 0; r < 28; r++) {
    const uint32_t kind = r < 8 ? 2 : r < 16 ? 3 : 4, index = r < 8 ? r : r < 16 ? r - 8 : r - 16;
    Add32(places, kind);
    Add16(places, (uint16_t)index);
    Add16(places, (uint16_t)(r % 6));
    Add32(places, r / 6);
  }
  t.push_back({"resort_field_sWalkerPlaces", "u32,u16*2,u32", places});
  t.push_back({"resort_walkers_sGroupXs", "u16", U16s({12, 13, 14, 16, 17, 18})});
  t.push_back({"resort_walkers_sGroupDirs", "u16", U16s({0, 1, 0, 1, 0, 1})});
  Bytes moveCode;
  Add32(moveCode, 0x40);
  for (int f = 0; f < 4; f++) Add32(moveCode, 0);
  t.push_back({"resort_walkers_sWalkerMoveCode", "u32,ptr*4", moveCode});
  Bytes ys, xs0, xs1;
  for (uint8_t i = 0; i < 16; i++) {
    ys.push_back((uint8_t)(2 + 4 * (i / 4)));
    xs0.push_back((uint8_t)(1 + 10 * (i % 4)));
    xs1.push_back((uint8_t)(1 + 12 * (i % 4)));
  }
  t.push_back({"resort_field_sBubbleYs", "u8", ys});
  t.push_back({"resort_field_sBubbleXs0", "u8", xs0});
  t.push_back({"resort_field_sBubbleXs1", "u8", xs1});
  t.push_back({"resort_bubbles_sBubbleIntervalKinds", "u32", Words({2, 3, 4, 5})});
  t.push_back({"resort_bubbles_sBubbleKinds", "u32", Words({0, 2, 4, 5})});
  t.push_back({"resort_field_sSceneResources", "u32*2,u16*2,u32", GymSceneResources(6)});
  t.push_back({"resort_bubbles_sSceneActors", "u16*4,ptr,u16*4", GymSceneActors(2, 2)});
  for (const char *name : {"resort_bubbles_sSceneAnimations0", "resort_bubbles_sSceneAnimations1"})
    t.push_back({name, "u16*2", U16s({1, 1, 1, 2})});
  t.push_back({"resort_bubbles_sScene", "ptr,u16*4,ptr,u16*4", GymScene(3, 2)});
  t.push_back({"resort_field_sCountByUnk", "u8", Bytes{1, 1, 2, 2, 3, 3}});
  t.push_back({"resort_field_sCountByBadges", "u8", Bytes{0, 1, 1, 1, 2, 2, 2, 3, 3}});
  t.push_back({"resort_field_sCountByRank", "u8", Bytes{1, 2, 3, 4, 5}});
  t.push_back({"resort_field_sWalkerOccupantKinds", "u32", Words({0, 5, 5, 5})});
}

// The shop screen: seven windows of layer 1 in text palette 14 (money label,
// money, list, bag count, a spare, description, message), the list's two
// rectangles, the yes/no dialog and the seven sprites (cursor, three spare,
// item icon, person picture, move arrow): x, y, sequence, priorities.
void ShopScreenTables(std::vector<Table> &t) {
  const std::array<std::array<uint8_t, 4>, 7> windows{{{1, 1, 10, 2}, {1, 4, 10, 2}, {14, 1, 17, 15}, {1, 8, 10, 2},
                                                      {1, 11, 4, 2}, {1, 14, 12, 3}, {2, 19, 27, 4}}};
  for (size_t i = 0; i < windows.size(); i++) {
    Bytes b;
    Add32(b, 1);
    b.insert(b.end(), windows[i].begin(), windows[i].end());
    Add16(b, 14);
    Add16(b, 0);
    t.push_back({"resort_shop_screen_sWindow" + std::to_string(i), "u32,u8*4,u16*2", b});
  }
  t.push_back({"resort_shop_screen_sListRects", "u32*4", Words({1, 8, 31, 10, 1, 14, 12, 3})});
  t.push_back({"resort_shop_screen_sConfirmDialogSetup", "u8*4", Bytes{1, 24, 13, 14}});
  Bytes actors;
  for (const auto &a : std::initializer_list<std::array<int16_t, 3>>{
           {172, 22, 0}, {192, 4, 1}, {192, 108, 2}, {200, 128, 0}, {20, 160, 0}, {20, 150, 0}, {172, 22, 1}}) {
    for (int16_t v : a) Add16(actors, (uint16_t)v);
    actors.push_back(0);
    actors.push_back(1);
  }
  t.push_back({"resort_shop_screen_sActorSetups", "s16*2,u16,u8*2", actors});
}

}  // namespace

// The shop's messages (file 610 of the script message archive): the
// clerk's lines stop for a key at their end, the questions do not; g + n
// pairs say the same for both sexes.
Bytes ResortShopMessageFile() {
  auto text = [](const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); };
  const std::vector<uint16_t> w0 = {0xF000, 0x0100, 1, 0}, w1 = {0xF000, 0x0100, 1, 1}, w2 = {0xF000, 0x0100, 1, 2};
  const std::vector<uint16_t> stop = {0xF000, 0xBE01, 0};
  auto join = [](std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> r;
    for (const auto &p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
  };
  std::vector<std::vector<uint16_t>> m(70);
  for (uint32_t i = 0; i < m.size(); i++) m[i] = join({text("R" + std::to_string(i)), stop});
  m[12] = text("Back");
  m[13] = join({text("$"), w1});
  m[14] = text("Sold");
  m[26] = text("Money");
  m[27] = join({text("$"), w0});
  m[29] = join({text("In bag "), w0});
  for (uint32_t g : {0u, 1u}) {
    m[g + 4] = join({w0, text(" x"), w1, text(" for $"), w2, text("?")});
    m[g + 6] = join({w0, text(" for $"), w2, text("?")});
    m[g + 8] = join({text("Here: "), w0, text(" in "), w1, stop});
  }
  for (uint32_t i : {35u, 36u}) m[i] = join({w1, text(". "), w0});
  return romfix::MessageFile({m});
}

bool AvenueZone(uint32_t z) { return z == kAvenueStreetZone || z == kAvenueInnerZone; }

void AvenueGimmickRows(Bytes &rows) {
  for (auto [zone, gimmick] : {std::pair{kAvenueStreetZone, 33u}, {kAvenueInnerZone, 34u}}) {
    Add32(rows, zone);
    Add16(rows, gimmick);
    Add16(rows, 0);
  }
}

void AvenueTables(std::vector<Table> &t) {
  t.push_back({"resort_data_sTypes", "u32", Words({0, 3, 2, 2, 1, 0, 0, 0})});
  Bytes ranges;
  for (auto [first, end] : {std::pair{0, 8}, {8, 12}, {12, 20}, {20, 28}, {28, 40}, {40, 40}}) {
    Add16(ranges, first);
    Add16(ranges, end);
    Add32(ranges, 0);
  }
  t.push_back({"resort_data_sRanges", "u16*2,u32", ranges});
  t.push_back({"resort_data_sKinds", "u32", Words({0, 1, 2, 3, 4, 5, 5, 5})});
  t.push_back({"resort_data_sKindsOfScript", "u32", Words({0, 1, 2, 4})});
  t.push_back({"resort_data_sMakeKindOfType", "u32", Words({0, 5, 5, 1})});
  // The street's people from the data views: list persons and entries.
  t.push_back({"resort_people_sKinds", "u32", Words({2, 4, 5, 5})});
  // Scenes hide the walkers (row 0), or every type but the record holders (row 1).
  t.push_back({"resort_people_sHiddenTypes", "u32", Words({1, 2, 4, 4, 0, 1, 2, 4})});
  Bytes unlocks;
  for (uint32_t id = 1; id <= 8; id++)
    for (uint32_t v : {id + 15, id + 7, id, 0u, id == 8 ? 1u : 0u}) Add32(unlocks, v);
  t.push_back({"resort_sys_sUnlocks", "u32*3,ptr,u32", unlocks});
  // The shop's camera: three areas in front of the counters, four presets.
  Bytes areas, cameras;
  for (auto [x0, x1, z0, z1, preset] : {std::array<int, 5>{0, 16, 0, 8, 1}, {16, 32, 0, 8, 2}, {0, 32, 8, 16, 3}}) {
    for (int v : {x0, x1, z0, z1}) Add16(areas, (uint16_t)v);
    Add32(areas, (uint32_t)preset);
  }
  t.push_back({"resort_shop_screen_sAreas", "s16*4,u32", areas});
  for (auto [yaw, x, z] : {std::array<int32_t, 3>{0, 0, 0}, {0x1000, 0x8000, 0}, {0x2000, -0x8000, 0x4000}, {0x3000, 0x8000, 0x4000}}) {
    Add16(cameras, (uint16_t)yaw);
    Add16(cameras, 0);
    Add32(cameras, (uint32_t)x);
    Add32(cameras, (uint32_t)z);
  }
  t.push_back({"resort_shop_screen_sCameras", "u16*2,s32*2", cameras});
  Bytes grid;
  for (uint32_t row = 0; row < 7; row++)
    for (uint32_t col = 0; col < 7; col++) grid.push_back((uint8_t)((row + col) % 7));
  t.push_back({"resort_sys_sUnk021f56fc", "u8", grid});
  t.push_back({"resort_sys_sUnk021f56bc", "u8", Bytes{0, 1, 1, 2, 2, 3, 3, 4, 4, 6, 6, 6, 6}});
  t.push_back({"resort_sys_sOccupantKinds", "u32", Words({0, 1, 5})});
  t.push_back({"resort_visit_sNewShopChances", "s32", Words({10, 20, 30, 40, 50})});
  t.push_back({"resort_visit_sShopKindMultipliers", "s32", Words({4096, 6144, 8192})});
  // Local visitors (entry kind 4) speak from text group 7, entry kind 5
  // from group 1; entry key 1 is listed twice and the last one counts.
  Bytes shopKindTexts, entryTypes, recordTypes;
  for (auto [k, v] : {std::pair{4, 7}, {5, 1}}) Add16(shopKindTexts, k), Add16(shopKindTexts, v);
  for (auto [k, v] : {std::pair{0, 4}, {1, 5}, {1, 6}}) Add16(entryTypes, k), Add16(entryTypes, v);
  for (auto [k, v] : {std::pair{0, 0}, {1, 1}, {2, 2}, {2, 3}}) Add16(recordTypes, k), Add16(recordTypes, v);
  t.push_back({"resort_entry_sShopKindTexts", "u16*2", shopKindTexts});
  t.push_back({"resort_entry_sEntryTypes", "u16*2", entryTypes});
  t.push_back({"resort_entry_sRecordTypes", "u16*2", recordTypes});
  // Conversions by target type (rows) and source type (columns).
  t.push_back({"resort_sys_sMakeKinds", "s32", Words({1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4, 3, 0})});
  // Each occupant prefers its two neighbours, then the far side; occupant
  // 7's first list fills its eight bytes (0-6, 6 twice) and its second is 7.
  Bytes people;
  for (uint32_t i = 0; i < 8; i++) {
    Bytes row(16, 255);
    if (i == 7) {
      for (uint32_t k = 0; k < 8; k++) row[k] = (uint8_t)(k < 7 ? k : 6);
      row[8] = 7;
    } else {
      row[0] = (uint8_t)((i + 1) % 8);
      row[1] = (uint8_t)((i + 7) % 8);
      row[8] = (uint8_t)((i + 4) % 8);
    }
    people.insert(people.end(), row.begin(), row.end());
  }
  t.push_back({"resort_visit_sPeopleRows", "u8", people});
  StreetTables(t);
  ShopScreenTables(t);
}

std::vector<romfix::File> AvenueArchives() {
  std::vector<Bytes> m;
  for (uint32_t n = 0; n <= 12; n++) m.push_back(LzLiterals(Members(n)));
  return {{ArchivePath(244), romfix::Varc(m)}};
}

}  // namespace m2kit
