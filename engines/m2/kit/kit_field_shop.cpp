// Engine M2's kit: the shops. Stock data id 7 (fixed mart 1) sells goods
// 4, 17 and 28; 8 (mart 2) two machines; 9 (mart 3) claims 50 goods; 10
// (mart 4) counts 5 goods over a member of 2; 13 (mart 7) nine goods, a
// list longer than its seven lines. The badge mart sells stock 7
// below three badges and 8 from three. The special marts 239 and 247 step
// through stocks 7-12 and 6-11 at progress 5, 10, 20, 30, 40 and 50. Two
// prizes for points (shop 254; the machine prizes of 253 are none), and
// tutor 1's (shop 245) two lessons for item 73's shards.
#include <array>
#include <cstring>
#include <initializer_list>

#include "m2_kit.h"
#include "script_builder.h"

namespace m2kit {

void FieldShopTables(std::vector<Table> &t) {
  t.push_back({"shop_ui_BADGE_SHOP_DAT_IDS", "u8", Bytes{7, 7, 7, 8, 8, 8, 8, 8, 8}});
  t.push_back({"shop_ui_sSpecialMartLevels", "u8", Bytes{5, 10, 20, 30, 40, 50}});
  Bytes headers(64, 0);
  const Bytes rows = {239, 0, 1, 2, 3, 4, 5, 6, 247, 0, 0, 1, 2, 3, 4, 5};
  std::copy(rows.begin(), rows.end(), headers.begin());
  t.push_back({"shop_ui_SPECIAL_VOSK_MART_HEADERS", "u16,u8*6", headers});
  auto sized = [](Bytes b, size_t n) {
    b.resize(n, 0);
    return b;
  };
  t.push_back({"shop_ui_BP_SHOP_ITEMS_NORMAL", "u16*2,u32", sized(Words({4, 10, 17, 30}), 45 * 8)});
  t.push_back({"shop_ui_BP_SHOP_ITEMS_TMS", "u16*2,u32", Bytes(45 * 8, 0)});
  t.push_back({"shop_ui_BP_SHOP_ITEM_COUNTS", "u8", Bytes{2, 0}});
  // Rows {move, price, list position}: lesson 7 stands first.
  t.push_back({"shop_ui_MOVE_TUTOR_ITEMS_KEFLESNE_TOWN", "u16*2,u32,u16*2",
               sized(Words({5, 4, 1, 7, 2, 0}), 45 * 12)});
  for (const char *name : {"shop_ui_MOVE_TUTOR_ITEMS_FLAPEGLISK_CITY", "shop_ui_MOVE_TUTOR_ITEMS_NASKIAR_CITY",
                           "shop_ui_MOVE_TUTOR_ITEMS_VREGLAND_CITY"})
    t.push_back({name, "u16*2,u32,u16*2", Bytes(45 * 12, 0)});
  t.push_back({"shop_ui_MOVE_TUTOR_SHOP_ITEM_COUNTS", "u8", Bytes{0, 2, 0, 0}});
  t.push_back({"shop_ui_MOVE_TUTOR_CURRENCY_ITEMS", "u16", U16s({72, 73, 74, 75})});
  // The quantity line's price: the money and battle-point patterns.
  t.push_back({"shop_ui_SHOP_UI_CURRENCY_MSGIDS", "u32", Words({12, 13})});
  // Seven windows of layer 1 each (title, currency, list, in bag,
  // quantity, description, message) in text palette 14.
  auto windows = [](std::initializer_list<std::array<uint8_t, 4>> rows) {
    Bytes b;
    for (const auto &r : rows) {
      Add32(b, 1);
      b.insert(b.end(), r.begin(), r.end());
      Add16(b, 14);
      Add16(b, 0);
    }
    return b;
  };
  const Bytes mart = windows({{1, 1, 10, 2}, {1, 4, 10, 2}, {14, 1, 17, 12}, {1, 11, 10, 2}, {22, 15, 8, 2},
                              {1, 14, 12, 3}, {2, 19, 27, 4}});
  t.push_back({"shop_ui_sMartWindows", "u32,u8*4,u16*2", mart});
  t.push_back({"shop_ui_sBPShopWindows", "u32,u8*4,u16*2", mart});
  t.push_back({"shop_ui_sMoveTutorWindows", "u32,u8*4,u16*2", mart});
  t.push_back({"shop_ui_sListRects", "u32*4", Words({21, 14, 10, 4, 0, 10, 13, 4})});
  Bytes confirm = {1, 24, 13, 0};
  Add16(confirm, 14);
  t.push_back({"shop_ui_sConfirmDialogSetup", "u8*4,u16", confirm});
  // The list cursor, the two scroll arrows, the quantity arrows and the
  // good's icon: x, y, sequence, priority, layer priority.
  Bytes actors;
  for (const auto &a : std::initializer_list<std::array<int16_t, 3>>{{172, 22, 0}, {192, 4, 1}, {192, 108, 2},
                                                                     {200, 128, 0}, {20, 160, 0}}) {
    for (int16_t v : a) Add16(actors, (uint16_t)v);
    actors.push_back(0);
    actors.push_back(1);
  }
  t.push_back({"shop_ui_sActorSetups", "s16*2,u16,u8*2", actors});
}

// Global ids 2014 (mart 1) and 2020 (mart 7): the mart's clerk, then
// 0x4022 = 1 once the shop was left.
Script FieldShopScript(uint16_t mart) {
  Script s;
  s.Cmd("CallFriendlyShopBuy", {mart, 0x4023});
  s.Cmd("WorkSetConst", {0x4022, 1});
  s.Cmd("VMHalt");
  return s;
}

std::vector<romfix::File> FieldShopArchives() {
  std::vector<std::vector<uint16_t>> marts(14);
  marts[7] = {4, 17, 28};
  marts[8] = {328, 329};
  for (uint16_t i = 0; i < 50; i++) marts[9].push_back((uint16_t)(30 + i));
  marts[10] = {40, 41, 42, 43, 44};
  for (size_t d = 11; d < 13; d++) marts[d] = {(uint16_t)(50 + d)};
  marts[13] = {4, 12, 17, 28, 50, 51, 52, 72, 73};
  const romfix::MartStock counted = romfix::MartStockFiles(marts);
  marts[10] = {40, 41};
  // The shop's graphics (archive 53): the layers' palettes, characters and
  // screens, and the actors' palette, characters, cells and sequences.
  std::vector<Bytes> gfx(12);
  gfx[0] = Tiles({0, 3});
  gfx[1] = Palettes(std::vector<uint16_t>(48, 0x5294));
  gfx[2] = gfx[4] = Screen((uint16_t)101);
  gfx[5] = gfx[8] = ObjTiles(4, 2);
  gfx[6] = gfx[9] = OneCell(1, 0);
  gfx[7] = Sequences(3, {});
  gfx[10] = Sequences(4, {});  // the avenue shop's move arrow plays sequences 1-3
  gfx[11] = Palettes({0, 0x001F, 0x7FFF});
  // The item icons (archive 25): sequences 0 and cells 1, then per item the
  // characters and palette its graphics row names (1021 + 2 x item).
  std::vector<Bytes> icons(1173);
  icons[0] = Sequences(1, {});
  icons[1] = OneCell(1, 0);
  // Items 50-52 are the bag's cases'.
  for (uint32_t item : {0u, 1u, 4u, 12u, 17u, 28u, 50u, 51u, 52u, 72u, 73u, 74u, 75u}) {
    icons[1021 + 2 * item] = ObjTiles(4, (uint8_t)(item % 15 + 1));
    icons[1022 + 2 * item] = Palettes(std::vector<uint16_t>(16, (uint16_t)(item * 0x21)));
  }
  // The item shooter's first three icons, as its graphics rows name them
  // (3000 + 2 x index), for the battle bag's shooter page.
  icons.resize(3006);
  for (uint32_t i = 0; i < 3; i++) {
    icons[3000 + 2 * i] = ObjTiles(4, (uint8_t)(i + 1));
    icons[3001 + 2 * i] = Palettes(std::vector<uint16_t>(16, (uint16_t)(0x421 * (i + 1))));
  }
  return {{ArchivePath(282), romfix::MartStockFiles(marts).items},
          {ArchivePath(283), counted.counts},
          {ArchivePath(53), romfix::Varc(gfx)},
          {ArchivePath(25), romfix::Varc(icons)}};
}

// The shop's messages (file 613 of the script message archive): the
// clerk's lines stop for a key at their end, the questions do not.
Bytes ShopMessageFile() {
  auto text = [](const char *s) { return std::vector<uint16_t>(s, s + std::strlen(s)); };
  const std::vector<uint16_t> w0 = {0xF000, 0x0100, 1, 0}, w1 = {0xF000, 0x0100, 1, 1}, w2 = {0xF000, 0x0100, 1, 2};
  const std::vector<uint16_t> stop = {0xF000, 0xBE01, 0};
  auto join = [](std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> r;
    for (const auto &p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
  };
  std::vector<std::vector<uint16_t>> m(35);
  for (uint32_t i = 0; i < m.size(); i++) m[i] = text(("S" + std::to_string(i)).c_str());
  m[3] = join({text("No money"), stop});
  m[4] = join({w0, text("? How many?"), stop});
  m[5] = join({w0, text(" x"), w1, text(" for $"), w2, text("?")});
  m[6] = join({w0, text(" x"), w1, text(" for "), w2, text(" BP?")});
  m[7] = join({text("No"), w0, text(" "), w1, text(" for $"), w2, text("?")});
  m[8] = join({text("No"), w0, text(" "), w1, text(" for "), w2, text(" BP?")});
  m[9] = join({text("Here: "), w0, text(" in "), w1, stop});
  m[10] = join({text("No room"), stop});
  m[11] = text("Quit");
  m[12] = join({text("$"), w0});
  m[13] = join({w0, text("BP")});
  m[14] = text("In bag");
  m[15] = join({text("Bonus "), w0, stop});
  m[16] = join({text("No BP"), stop});
  m[20] = text("Mart");
  m[21] = join({text("$"), w0});
  m[22] = join({w0, text("BP")});
  m[23] = join({text("In bag "), w0});
  m[24] = join({text("x"), w0});
  m[29] = join({text("No"), w0, text(" "), w1});
  m[30] = join({w0, text(" for "), w2, text(" "), w1, text("?")});
  m[31] = join({w0, text(" x")});
  m[32] = join({text("No "), w0, stop});
  m[33] = join({text("Learned "), w0, stop});
  m[34] = join({text("x"), w0});
  return romfix::MessageFile({m});
}

} // namespace m2kit
