// Engine M2's kit: the system's tables and the saved new game.
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "m2_kit.h"
#include "romfix/kitfix.h"
#include "romfix/fontfix.h"
#include "kit_battle_rec.h"
#include "kit_world_trade_record.h"
#include "base/qz_formats.h"

namespace m2kit {
namespace {

constexpr uint32_t kArchives = 308;

// The common year's days before each month.
const uint16_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The save descriptors: the main image where the host's check expects it,
// and the extra images packed after its second copy, clear of the outside
// stores at 0x7E000. There is no room for every extra image twice: only the
// battle examination and image 20 keep a second copy.
Bytes SaveDescriptor(uint32_t count, uint32_t copy1, uint32_t copy2, uint32_t area, uint32_t magic) {
  Bytes b;
  for (uint32_t v : {0u, count, copy1, copy2, area, magic}) Add32(b, v);  // the table pointer is the program's
  return b;
}

Bytes MainSaveDescriptor() { return SaveDescriptor(73, 0, 0x26000, 0x26000, 0x31053527); }

const uint32_t kExtraUsed[21] = {0x1914, 0x1914, 0x1914, 0x1914, 0x2714, 0x614, 0x17D14,
                                 0x6314, 0x1614, 0x514,  0x514,  0x514,  0x514, 0x514,
                                 0x514,  0x514,  0x514,  0x1314, 0x1314, 0x1314, 0x114};

// Extra image `id`'s first copy in the file.
uint32_t ExtraImageAt(uint32_t id) {
  uint32_t at = 0x4C000;
  for (uint32_t i = 0; i < id; i++) {
    const uint32_t area = (kExtraUsed[i] + 0xFF) & ~0xFFu;
    at += i == 5 || i == 20 ? 2 * area : area;
  }
  return at;
}

Bytes ExtraSaveDescriptors() {
  Bytes b;
  for (uint32_t id = 0; id < 21; id++) {
    const uint32_t at = ExtraImageAt(id), area = (kExtraUsed[id] + 0xFF) & ~0xFFu;
    bool two = id == 5 || id == 20;
    Bytes d = SaveDescriptor(1, at, two ? at + area : at, area, 0x31053527);
    b.insert(b.end(), d.begin(), d.end());
  }
  return b;
}

// The area manager's byte tables follow from their definitions: free units
// at a byte's top (from bit 7 down), at its bottom, and its longest free run.
std::vector<Table> AreaTables() {
  Bytes top, bottom, longest;
  for (uint32_t v = 0; v < 256; v++) {
    uint8_t t = 0, b = 0, run = 0, best = 0;
    while (t < 8 && !(v & (0x80u >> t))) t++;
    while (b < 8 && !(v & (1u << b))) b++;
    for (int i = 0; i < 8; i++) {
      run = (v & (1u << i)) ? 0 : uint8_t(run + 1);
      if (run > best) best = run;
    }
    top.push_back(t);
    bottom.push_back(b);
    longest.push_back(best);
  }
  return {{"area_man_sEightMinusLastOneBit", "u8", top},
          {"area_man_sFirstOneBit", "u8", bottom},
          {"area_man_sMaxContinuousZeroBits", "u8", longest}};
}

// VRAM banks A-I: {bank bit, KB}.
Bytes VramBankSizes() {
  static const uint32_t kKb[9] = {128, 128, 128, 128, 64, 16, 16, 32, 16};
  Bytes b;
  for (uint32_t i = 0; i < 9; i++) {
    Add32(b, 1u << i);
    Add32(b, kKb[i]);
  }
  return b;
}

// OBJ character mapping modes and their unit: one-dimensional 32, 64, 128
// and 256 KB, then two-dimensional.
Bytes ObjMappingBoundaries() {
  static const uint32_t kRows[5][2] = {{0x10, 32}, {0x100010, 64}, {0x200010, 128}, {0x300010, 256}, {0, 32}};
  Bytes b;
  for (const auto &r : kRows) {
    Add32(b, r[0]);
    Add32(b, r[1]);
  }
  return b;
}

// Nature n raises stat n / 5 and lowers stat n % 5; equal ones change none.
Bytes NatureTable() {
  Bytes b;
  for (int n = 0; n < 25; n++)
    for (int c = 0; c < 5; c++) b.push_back(n / 5 == n % 5 ? 0 : c == n / 5 ? 1 : c == n % 5 ? 0xFF : 0);
  return b;
}

// The records' maximum kinds and the maxima by kind: the 32-bit records take
// kinds 0-3, the 16-bit ones 4 and 5; records 70 and 166 have kinds past the
// maxima, so they stay 0.
Bytes RecordMaxKinds() {
  Bytes b;
  for (uint32_t r = 0; r < 167; r++) b.push_back(r == 70 ? 6 : r == 166 ? 7 : r < 71 ? r % 4 : 4 + r % 2);
  return b;
}

// The main image's 73 block sizes, in block order.
const std::vector<uint32_t> kMainBlocks = {
    992,  4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080,
    4080, 4080, 4080, 4080, 4080, 4080, 2540, 1332, 176,  168,  4920, 1988, 3412, 146,  1624, 2708, 428,  1004, 92,
    480,  168,  1120, 5120, 676,  224,  844,  1246, 248,  764,  148,  860,  468,  480,  240,  436,  1244, 52,   60,
    428,  2960, 172,  2128, 644,  16,   168,  364,  128,  252,  5800, 1174, 96,   252,  996,  240};

} // namespace

// Zone 0's people as the field's actor block (41) keeps them: 80-byte
// records of a person standing on its tile, its collision one cell; a
// continued game takes its people from here, a trainer's sight with them.
static Bytes SavedPeople() {
  Bytes block(kMainBlocks[41], 0);
  uint32_t at = 0;
  for (const KitPerson &p : kZone0People) {
    uint8_t *r = block.data() + at;
    r[0] = 1;  // in use
    r[4] = r[5] = r[12] = (uint8_t)p.dir;
    r[8] = (uint8_t)p.id;
    r[10] = r[11] = 0xFF;  // no walking area
    r[13] = r[14] = 1;
    Bytes fields = U16s({0, p.code, p.type, 0, p.script, p.sight, 0, 0, p.x, 0, p.z, p.x, 0, p.z});
    std::copy(fields.begin(), fields.end(), block.begin() + at + 16);
    at += 80;
  }
  return block;
}

// The party block (26) of a game before its first creature: room for six,
// none yet, each slot the cleared record (zeros scrambled from seed 0).
static Bytes SavedParty() {
  Bytes block(kMainBlocks[26], 0);
  block[0] = 6;
  m2kit::TradeBytes empty(m2kit::kKitVskSize, 0);
  m2kit::KitVskCrypt(empty, 8, 128, 0);
  m2kit::KitVskCrypt(empty, 136, 84, 0);
  for (uint32_t slot = 0; slot < 6; slot++) std::copy(empty.begin(), empty.end(), block.begin() + 8 + slot * m2kit::kKitVskSize);
  return block;
}

// A new game saved once in zone 0: both copies whole in an otherwise erased
// file, the trainer record's region and edition set, the zone's people
// kept, every other block zero.
static Bytes SavedGame(uint8_t edition, const std::vector<uint32_t> &markedImages, bool recordings = false,
                       bool deposit = false) {
  std::vector<Bytes> blocks(kMainBlocks.size());
  blocks[27] = Bytes(176, 0);
  // The player's name, "Ada", which the field menu's trainer card and the
  // start menu's panel show.
  uint32_t at = 4;
  for (uint16_t c : {(uint16_t)'A', (uint16_t)'d', (uint16_t)'a', (uint16_t)0xFFFF}) Put16(blocks[27], at, c), at += 2;
  blocks[27][4 + 26] = 2;
  blocks[27][4 + 27] = edition;
  for (uint32_t id : markedImages) {  // the extra image's marker
    blocks[27][48 + 2 * id] = 0x1E;
    blocks[27][49 + 2 * id] = 0xC2;
  }
  blocks[41] = SavedPeople();
  blocks[26] = SavedParty();
  blocks[25] = SavedBag();
  blocks[58] = SavedSubwayLeaders();
  blocks[68] = SavedMedalBox();
  blocks[52] = SavedTrainerInfo();
  blocks[33] = SavedTimeSig();
  blocks[32] = SavedHaloxPhrases();
  blocks[39] = SavedSentences();
  if (deposit) {
    const KitVsk kept = KitDepositedVsk();
    blocks[46] = KitWorldTradeBlock(&kept);
  }
  // The hall of fame's extra image, marked saved once in the trainer data.
  constexpr uint32_t kHallOfFame = 8;
  Put16(blocks[27], 48 + 2 * kHallOfFame, 0xC21E);
  blocks[27][92 + 4 * kHallOfFame] = 1;
  Bytes file(0x80000, 0xFF);
  if (recordings) {
    const std::vector<Recording> saved = KitSavedRecordings();
    for (uint32_t slot = 0; slot < saved.size(); slot++) {
      Put16(blocks[27], 48 + 2 * slot, 0xC21E);
      blocks[27][92 + 4 * slot] = 1;
      const Bytes image = romfix::SaveCopy({kRecSize}, {RecordingImage(saved[slot])}, kRecSaveMagic, 1);
      std::copy(image.begin(), image.end(), file.begin() + ExtraImageAt(slot));
    }
  }
  const Bytes hallOfFame = SavedHallOfFame();
  std::copy(hallOfFame.begin(), hallOfFame.end(), file.begin() + ExtraImageAt(kHallOfFame));
  const Bytes copy = romfix::SaveCopy(kMainBlocks, blocks, 0x31053527, 1);
  if (copy.size() != 0x25FA4) throw std::runtime_error("the main image's used size changed");
  for (uint32_t at : {0u, 0x26000u}) std::copy(copy.begin(), copy.end(), file.begin() + at);
  return file;
}

Bytes SavedNewGame(uint8_t edition) { return SavedGame(edition, {}, true); }

Bytes SavedGameWithDeposit(uint8_t edition) { return SavedGame(edition, {}, true, true); }

// The same game with extra images 0 and 2 marked as saved but never
// written: it loads with error bits 2 and 4.
Bytes SavedGameWithErrors(uint8_t edition) { return SavedGame(edition, {0, 2}); }

Bytes OutsideSaveArea(const Bytes &data, uint32_t counter, bool crcOk) {
  Bytes area;
  Add32(area, kOutsideMagic);
  Add32(area, counter);
  const uint16_t crc = romfix::CrcCcitt(data.data(), data.size());
  area.push_back(0);
  area.push_back(0);
  Put16(area, 8, crcOk ? crc : (uint16_t)(crc + 1));
  area.push_back(0);
  area.push_back(0);
  Put16(area, 10, (uint32_t)data.size());
  area.insert(area.end(), data.begin(), data.end());
  return area;
}

Bytes OutsideGiftStore(const std::vector<Bytes> &cards, uint16_t key) {
  Bytes s(kOutsideGiftData, 0);
  s[0] = 0x01;  // gift id 0 received
  for (size_t i = 0; i < cards.size() && i < 3; i++)
    std::copy(cards[i].begin(), cards[i].begin() + std::min<size_t>(cards[i].size(), 204), s.begin() + 256 + 204 * i);
  uint32_t sum = 0;
  for (uint32_t i = 0; i < kOutsideGiftData - 4; i++) sum += s[i];
  Put16(s, kOutsideGiftData - 4, (uint16_t)sum);
  Put16(s, kOutsideGiftData - 2, key);
  uint32_t state = (uint32_t)key << 16 | (uint16_t)sum;
  for (uint32_t i = 0; i < (kOutsideGiftData - 4) / 2; i++) {
    state = QZ_M2_SCRAMBLE_MUL * state + QZ_M2_SCRAMBLE_ADD;
    s[2 * i] ^= (uint8_t)(state >> 16);
    s[2 * i + 1] ^= (uint8_t)(state >> 24);
  }
  return s;
}

Bytes OutsideKeyData() {
  Bytes k(kOutsideKeyData, 0);
  romfix::Put32(k, 0, kOutsideKeyUnlocked0 ^ kOutsideKeyMask);  // key 0 unlocked
  romfix::Put32(k, 13 * 4, kOutsideKeyMask);
  for (uint32_t i = 56; i < kOutsideKeyData; i++) k[i] = (uint8_t)(i * 7);
  return k;
}

Bytes SavedOutside() {
  Bytes file(0x80000, 0xFF);
  const Bytes all = GiftCards();
  const std::vector<Bytes> cards = {Bytes(all.begin(), all.begin() + 204), Bytes(all.begin() + 204, all.begin() + 408)};
  const Bytes a = OutsideSaveArea(OutsideGiftStore(cards, 0x1357), 6);
  const Bytes b = OutsideSaveArea(OutsideGiftStore({cards[0]}, 0x2468), 5);
  const Bytes keys = OutsideSaveArea(OutsideKeyData(), 3);
  std::copy(a.begin(), a.end(), file.begin() + kOutsideGiftA);
  std::copy(b.begin(), b.end(), file.begin() + kOutsideGiftB);
  std::copy(keys.begin(), keys.end(), file.begin() + kOutsideKeys);
  return file;
}

// The system's tables: the heaps, the archives' paths, the clock, key
// remaps, the battle overlays, the save descriptors, the area manager, the
// strings' and fonts' tables, VRAM banks, natures, records and the key data.
void SystemTables(const Edition &e, std::vector<Table> &t) {
  Bytes qvt = romfix::HeapSetupRows(e.heapQvt), qvw = romfix::HeapSetupRows(e.heapQvw);
  Bytes paths = romfix::ArchivePathSlots(kArchives), days, remaps, battle;
  for (uint16_t d : kDaysBeforeMonth) {
    days.push_back((uint8_t)d);
    days.push_back((uint8_t)(d >> 8));
  }
  // Starts with kind 0: nothing is remapped. The entries behind it (never
  // walked) carry values, so a fill is seen.
  for (uint32_t i = 0; i < 5; i++) {
    Add32(remaps, i ? 0x0200u >> (i - 1) : 0x0200u);  // keys A
    Add32(remaps, 0x0001u << i);                       // keys B
    for (uint8_t b : {uint8_t(i ? 1 + (i - 1) % 3 : 0), uint8_t(0), uint8_t(0), uint8_t(0)}) remaps.push_back(b);
  }
  for (uint32_t v : e.battleOvls) Add32(battle, v);
  t.push_back({"main_HEAP_SETUP_QVT", "u32", qvt});
  t.push_back({"main_HEAP_SETUP_QVW", "u32", qvw});
  t.push_back({"main_VARC_PATH_LIST", "u8", paths});
  t.push_back({"rtc_cache_sDaysBeforeMonth", "u16", days});
  t.push_back({"config_sKeyRemaps", "u32*2,u8*4", remaps});
  t.push_back({"qzgame_battleOvls", "u32", battle});
  t.push_back({"save_blocks_save_block_data", "ptr,u32*5", MainSaveDescriptor()});
  t.push_back({"save_blocks_sv_extra_blk_data", "ptr,u32*5", ExtraSaveDescriptors()});
  for (Table &a : AreaTables()) t.push_back(a);
  t.push_back({"strbuf_Aaaaaa", "u8", AccentTable()});
  t.push_back({"strbuf_SPECIAL_COMPRESSED_CHAR_TABLE", "u16", PackedCharTable()});
  t.push_back({"text_print_sDefaultFont", "u8", romfix::SystemFont()});
  t.push_back({"text_print_sSpecialChars", "u8,u16", romfix::SystemFontPunctuation()});
  t.push_back({"font_TEXT_COLOR_SHUFFLE_LUT", "u16", ColourShuffle()});
  t.push_back({"font_BIT_COUNT_TO_BIT_MASK", "u8", romfix::TopBitMasks()});
  for (Table &w : WordSetTables()) t.push_back(w);
  t.push_back({"vram_man_sVRAMBankSizes", "u32*2", VramBankSizes()});
  t.push_back({"vram_man_sObjTileMappingBoundaries", "u32*2", ObjMappingBoundaries()});
  t.push_back({"vsk_util_natureStat", "s8", NatureTable()});
  t.push_back({"vsk_util_stat_nature_adjust", "s8", NatureTable()});
  t.push_back({"record_sRecordMaxKind", "u8", RecordMaxKinds()});
  Bytes unlockKeys;  // any 21 distinct constants serve
  for (uint32_t i = 0; i < 21; i++) Add32(unlockKeys, 0x4B390000u + i * 0x01010101u);
  t.push_back({"key_data_save_sUnlockKeys", "u32", unlockKeys});
  t.push_back({"key_data_save_sAreaFloorCounts", "u8", Bytes(10, 5)});
}

} // namespace m2kit
