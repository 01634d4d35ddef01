// Engine M2's kit: the shops. Stock data id 7 (fixed mart 1) sells goods
// 4, 17 and 28; 8 (mart 2) two machines; 9 (mart 3) claims 50 goods; 10
// (mart 4) counts 5 goods over a member of 2. The badge mart sells stock 7
// below three badges and 8 from three. The special marts 239 and 247 step
// through stocks 7-12 and 6-11 at progress 5, 10, 20, 30, 40 and 50. Two
// prizes for points (shop 254; the machine prizes of 253 are none), and
// tutor 1's (shop 245) two lessons for item 73's shards.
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
}

// Global id 2014: mart 1's clerk, then 0x4022 = 1 once the shop was left.
Script FieldShopScript() {
  Script s;
  s.Cmd("CallFriendlyShopBuy", {1, 0x4023});
  s.Cmd("WorkSetConst", {0x4022, 1});
  s.Cmd("VMHalt");
  return s;
}

std::vector<romfix::File> FieldShopArchives() {
  std::vector<std::vector<uint16_t>> marts(13);
  marts[7] = {4, 17, 28};
  marts[8] = {328, 329};
  for (uint16_t i = 0; i < 50; i++) marts[9].push_back((uint16_t)(30 + i));
  marts[10] = {40, 41, 42, 43, 44};
  for (size_t d = 11; d < marts.size(); d++) marts[d] = {(uint16_t)(50 + d)};
  const romfix::MartStock counted = romfix::MartStockFiles(marts);
  marts[10] = {40, 41};
  return {{ArchivePath(282), romfix::MartStockFiles(marts).items}, {ArchivePath(283), counted.counts}};
}

} // namespace m2kit
