// Engine M1's kit: the item data (archive 24), the item tables, the saved
// game's bag and the battle regulations (archive 105).
#include "m1kit.h"
#include "romfix/kitfix.h"
#include "base/qz_formats.h"

namespace m1kit {
namespace {

// Fills item, bag, record and mail data as raw little-endian bytes for three uses. The table
// builders append named tables to a list, ItemFiles appends two archives, and the KitSaved
// functions each return one block that KitSavedGame puts at a fixed place, so its size must match
// the size listed there. KitItemPocket feeds the item records and KitMachineMove the move list.
void ItemPut16(Bytes &b, uint32_t at, uint32_t v) {
  b[at] = (uint8_t)v;
  b[at + 1] = (uint8_t)(v >> 8);
}
void ItemAdd16(Bytes &b, uint32_t v) { b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8)); }

// 328 to 425 are 98 items and 618 to 620 three more: 101 in all, as many as the rows of the move
// list in ItemTables.
bool IsMachineItem(uint32_t item) { return (item >= 328 && item <= 425) || (item >= 618 && item <= 620); }

} // namespace

// The first test that matches decides, so the order of the ranges counts; an item that matches
// none lands in pocket 0.
uint32_t KitItemPocket(uint32_t item) {
  if (item == kItemNoPocket) return 7;
  if (IsMachineItem(item)) return 2;
  if (item >= kBerryFirst && item < kBerryFirst + 64) return 3;
  if (item >= kKeyItemFirst && item <= kKeyItemLast) return 4;
  if (item >= kMedicineFirst && item <= kMedicineLast) return 1;
  return 0;
}

// Rows 0 to 91 give moves 100 to 191, rows 92 to 97 six moves from kHiddenMoveFirst on, and rows
// 98 to 100 moves 298 to 300.
uint32_t KitMachineMove(uint32_t row) { return row < 92 ? 100 + row : row < 98 ? kHiddenMoveFirst + row - 92 : 200 + row; }

Bytes KitItemRecord(uint32_t item) {
  Bytes r(kItemRecordBytes, 0);
  ItemPut16(r, 0, item);  // price item x 10
  // The pocket lies from bit 7 up, the item's low five bits at the bottom: pocket 2 with low bits
  // 8 gives 256 | 8 = 264.
  ItemPut16(r, 8, KitItemPocket(item) << 7 | (item & 0x1F));
  if (item == kItemStopsEvolution) r[2] = 64;
  r[16] = item == 0 ? kItemZeroByte : (uint8_t)item;
  if (item == kItemBattlePart) {
    r[12] = 1;
    const uint8_t part[18] = {0x05, 0x30, 0x00, 0xA0, 0x47, 0x00, 0x12, 0xFE, 3, 0, 0, 0, 0, 9, 8, 0x80, 1, 2};
    // Must follow the general byte 16 above, which it replaces while filling bytes 16 to 33.
    for (uint32_t i = 0; i < 18; i++) r[16 + i] = part[i];
  }
  if (item == kItemUnknownPart) r[12] = 2;
  return r;
}

void ItemTables(std::vector<Table> &t) {
  Bytes moves, mail, berries, balls, icons, extra, extraItems, shortcuts;
  for (uint32_t r = 0; r < 101; r++) ItemAdd16(moves, KitMachineMove(r));
  for (uint32_t i = 0; i < 12; i++) ItemAdd16(mail, kMailFirst + i);
  for (uint32_t i = 0; i < 64; i++) ItemAdd16(berries, kBerryFirst + i);
  for (uint32_t i = 0; i < 25; i++) ItemAdd16(balls, 1 + i), ItemAdd16(balls, 25 - i);
  for (uint32_t i = 0; i < 627; i++) ItemAdd16(icons, 2 + 2 * i), ItemAdd16(icons, 3 + 2 * i);
  for (uint32_t i = 0; i < 46; i++) {
    ItemAdd16(extra, 1500 + i), ItemAdd16(extra, 1600 + i);
    ItemAdd16(extraItems, kExtraIconFirst + i), ItemAdd16(extraItems, 0);
  }
  // The id keeps the low ten bits and so must stay below 1024; the place, counted from 1, lies
  // above it.
  for (uint32_t i = 0; i < 7; i++) ItemAdd16(shortcuts, (kKeyItemFirst + i) | (i + 1) << 10);
  t.push_back({"qvl_item_TM_MOVE_LIST", "u16", moves});
  t.push_back({"qvl_item_MAIL_ITEM_IDS", "u16", mail});
  t.push_back({"qvl_item_BERRY_ITEM_IDS", "u16", berries});
  t.push_back({"qvl_item_sBallItems", "u16*2", balls});
  t.push_back({"qvl_item_sItemIcons", "u16*2", icons});
  t.push_back({"qvl_item_sExtraIcons", "u16*2", extra});
  t.push_back({"qvl_item_sExtraIconItems", "u16*2", extraItems});
  t.push_back({"bag_save_sShortcutItems", "u16", shortcuts});
}

void ItemFiles(std::vector<romfix::File> &f) {
  std::vector<Bytes> records;
  // An item's id is its member number, so no item may be skipped here.
  for (uint32_t item = 0; item < kItemMembers; item++) records.push_back(KitItemRecord(item));
  f.push_back({romfix::ArchivePath(24), romfix::Varc(records)});
  Bytes rule(188, 0), cut(10, 0);
  rule[2] = 3, rule[3] = 3, rule[4] = 50, rule[5] = 1;  // three of three, level 50 at least
  rule[171] = 2;                                        // the shooter as the caller says
  cut[0] = 4, cut[2] = 1;
  f.push_back({romfix::ArchivePath(105), romfix::Varc({rule, cut})});
}

Bytes KitSavedBag() {
  Bytes b(2496, 0);
  // Four bytes a slot, item then count: 2496 bytes hold 624 slots, and those not listed stay 0.
  for (const KitBagSlot &s : kSavedBag) {
    ItemPut16(b, s.slot * 4, s.item);
    ItemPut16(b, s.slot * 4 + 2, s.count);
  }
  return b;
}

void BlockTables(std::vector<Table> &t) {
  Bytes classes(167, 0), nines, pairs;
  // The whole range gets class 2 first, so that the single ids set afterwards keep their own
  // classes.
  for (uint32_t id = 71; id < 167; id++) classes[id] = 2;
  classes[kRecordCapless] = 6;
  classes[kRecordSmall] = 5;
  classes[123] = classes[124] = 4;
  for (uint32_t cap : {999999999u, 999999u, 65535u, 9999u, 9999u, 999u}) {
    for (uint32_t i = 0; i < 4; i++) nines.push_back((uint8_t)(cap >> 8 * i));
  }
  for (const auto &p : kRecordDailyPairs) ItemAdd16(pairs, p[0]), ItemAdd16(pairs, p[1]);
  // Pass-power chances: for each slot one entry from level 10 (first) and
  // one from level 0; entry 12 is not offered here.
  Bytes chances(224 * 4, 0);
  // Slot 3, for example, fills entry 3 with 3, 10, 100, 2 and entry 9 with 3, 0, 100, 2.
  for (uint32_t s = 0; s < 6; s++) {
    uint8_t *high = &chances[4 * s], *low = &chances[4 * (6 + s)];
    high[0] = low[0] = (uint8_t)s, high[1] = 10, high[2] = low[2] = 100, high[3] = low[3] = 2;
  }
  chances[4 * 12 + 2] = 100;
  t.push_back({"hall_of_fame_sPassPowerChances", "u8*4", chances});
  Bytes modes;
  for (uint32_t row = 0; row < 41; row++) ItemAdd16(modes, KitRecordingMode(row));
  t.push_back({"battle_rec_sModes", "u16", modes});
  t.push_back({"record_sCapClasses", "u8", classes});
  t.push_back({"record_nines", "u32", nines});
  t.push_back({"record_sDailyPairs", "u16*2", pairs});
}

Bytes KitSavedMailbox() {
  Bytes b(20 * 56, 0);
  for (uint32_t m = 0; m < 20; m++) {
    Bytes::iterator mail = b.begin() + m * 56;
    mail[7] = m == 0 ? 2 : 255;
    std::fill(mail + 8, mail + 24, 0xFF);
    std::fill(mail + 30, mail + 32, 0xFF);
    for (uint32_t s = 0; s < 3; s++) std::fill(mail + 32 + 8 * s, mail + 40 + 8 * s, 0xFF);
  }
  b[0] = 77;
  return b;
}

// Records 0 to 70 take four bytes and later ones two, so record 71 starts at 284 and record 101 at
// 344. The last one ends at 476, where the sum and the key follow.
Bytes KitSavedRecords() {
  Bytes b(480, 0);
  b[0] = 9;                            // record 0, never scrambled
  ItemPut16(b, 4 * 1, kSavedRecord1);  // record 1
  ItemPut16(b, 284 + 2 * (101 - 71), 40);  // a today record
  uint32_t sum = 0;
  // Summed over the plain bytes, so it has to come before the XOR; the sum also seeds the stream.
  for (uint32_t i = 4; i < 476; i++) sum += b[i];
  ItemPut16(b, 476, sum & 0xFFFF);
  ItemPut16(b, 478, 0x1357);
  uint32_t state = 0x1357u << 16 | (sum & 0xFFFF);
  // The upper 16 bits of each state mask two bytes. Sum and key stay plain, so the same stream can
  // be built again from them.
  for (uint32_t i = 4; i < 476; i += 2) {
    state = state * QZ_M1_STREAM_MUL + QZ_M1_STREAM_ADD;
    b[i] ^= (uint8_t)(state >> 16), b[i + 1] ^= (uint8_t)(state >> 24);
  }
  return b;
}

Bytes KitSavedHallOfFameTeam() {
  Bytes b(364, 0);
  // Two of the six 60-byte places are filled. The name at 12 is one letter and its 0xFFFF end, the
  // one at 34 is empty.
  for (uint32_t i = 0; i < 2; i++) {
    ItemPut16(b, 60 * i, kSavedFameSpecies[i]);
    b[60 * i + 2] = (uint8_t)(30 + i);
    ItemPut16(b, 60 * i + 12, 0x41 + i), ItemPut16(b, 60 * i + 14, 0xFFFF);
    ItemPut16(b, 60 * i + 34, 0xFFFF);
  }
  ItemPut16(b, 360, 26);
  b[362] = 12, b[363] = 31;
  return b;
}

Bytes KitSavedShortcuts() {
  // Count first, then value: 26 bytes that each hold 25, before the first becomes 5.
  Bytes b(26, 25);
  b[0] = 5;
  return b;
}

} // namespace m1kit
