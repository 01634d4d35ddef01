// A creature record as the party keeps it (220 bytes: personality, flags,
// checksum, four 32-byte blocks in the personality's order scrambled by the
// checksum, the party part scrambled by the personality), the trade
// station's 296-byte deposit record that carries one, and the saved
// station block (248 bytes) with the deposit in it. One builder for the
// kit's saves, the tests and the fuzz seeds.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/qz_formats.h"

namespace m2kit {

using TradeBytes = std::vector<uint8_t>;

constexpr uint32_t kKitVskSize = 220, kKitTradeRecordSize = 296, kKitWorldTradeBlockSize = 248;

// Where block `block` lies for block-order row `row`: rows 0-23 are the 24
// orders of the four blocks, rows 24-31 repeat rows 0-7.
inline uint32_t KitVskBlockAt(uint32_t row, uint32_t block) {
  uint32_t r = row % 24, left[4] = {0, 1, 2, 3}, n = 4, pos[4];
  for (uint32_t k = 0, f = 6; k < 4; k++) {
    uint32_t i = r / f;
    r %= f;
    pos[k] = left[i];
    for (uint32_t j = i; j + 1 < n; j++) left[j] = left[j + 1];
    n--;
    f = n > 1 ? f / n : 1;
  }
  return pos[block & 3] * 32;
}

// One creature, by its fields; names stop at 0xFFFF.
struct KitVsk {
  uint32_t personality = 0;
  uint16_t species = 0, item = 0;
  uint32_t trainerId = 0, exp = 0;
  uint8_t friendship = 0, ability = 0, language = 2;
  uint16_t moves[4] = {};
  uint8_t pp[4] = {};
  uint32_t ivWord = 0;  // five bits a stat, bit 30 egg, bit 31 nicknamed
  uint8_t formBits = 0, nature = 0, version = 23;
  std::u16string nickname, trainerName;
  uint16_t metPlace = 0;
  uint8_t ball = 4, metLevel = 0;
  uint8_t level = 1;
  uint16_t hp = 0, stats[6] = {};  // maximum hit points, then the other five
};

inline void KitTradePut16(TradeBytes &b, uint32_t at, uint32_t v) { b[at] = (uint8_t)v, b[at + 1] = (uint8_t)(v >> 8); }
inline void KitTradePut32(TradeBytes &b, uint32_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}
inline void KitTradeName(TradeBytes &b, uint32_t at, const std::u16string &s, uint32_t chars) {
  for (uint32_t c = 0; c < chars; c++) KitTradePut16(b, at + 2 * c, c < s.size() ? s[c] : 0xFFFF);
}

// Scrambles (or descrambles) `size` bytes from `at` with the record's
// generator seeded by `seed`.
inline void KitVskCrypt(TradeBytes &b, uint32_t at, uint32_t size, uint32_t seed) {
  for (uint32_t i = 0; i + 1 < size; i += 2) {
    seed = seed * QZ_M2_VSK_MUL + QZ_M2_VSK_ADD;
    b[at + i] ^= (uint8_t)(seed >> 16);
    b[at + i + 1] ^= (uint8_t)(seed >> 24);
  }
}

// The data area's checksum: the sum of its 64 little-endian halves.
inline uint16_t KitVskChecksum(const TradeBytes &b) {
  uint16_t sum = 0;
  for (uint32_t i = 8; i < 136; i += 2) sum = (uint16_t)(sum + (b[i] | b[i + 1] << 8));
  return sum;
}

// The creature's 220 bytes; `scramble` false leaves both parts plain (and
// the flags saying so).
inline TradeBytes KitVskImage(const KitVsk &v, bool scramble = true) {
  TradeBytes b(kKitVskSize, 0);
  KitTradePut32(b, 0, v.personality);
  const uint32_t row = (v.personality >> 13) & 31;
  const uint32_t b0 = 8 + KitVskBlockAt(row, 0), b1 = 8 + KitVskBlockAt(row, 1), b2 = 8 + KitVskBlockAt(row, 2),
                 b3 = 8 + KitVskBlockAt(row, 3);
  KitTradePut16(b, b0, v.species);
  KitTradePut16(b, b0 + 2, v.item);
  KitTradePut32(b, b0 + 4, v.trainerId);
  KitTradePut32(b, b0 + 8, v.exp);
  b[b0 + 12] = v.friendship, b[b0 + 13] = v.ability, b[b0 + 15] = v.language;
  for (uint32_t m = 0; m < 4; m++) KitTradePut16(b, b1 + 2 * m, v.moves[m]), b[b1 + 8 + m] = v.pp[m];
  KitTradePut32(b, b1 + 16, v.ivWord);
  b[b1 + 24] = v.formBits, b[b1 + 25] = v.nature;
  KitTradeName(b, b2, v.nickname, 11);
  b[b2 + 23] = v.version;
  KitTradeName(b, b3, v.trainerName, 8);
  KitTradePut16(b, b3 + 24, v.metPlace);
  b[b3 + 27] = v.ball, b[b3 + 28] = v.metLevel;
  b[140] = v.level;
  KitTradePut16(b, 142, v.hp);
  for (uint32_t s = 0; s < 6; s++) KitTradePut16(b, 144 + 2 * s, v.stats[s]);
  const uint16_t sum = KitVskChecksum(b);
  KitTradePut16(b, 6, sum);
  if (!scramble) {
    KitTradePut16(b, 4, 3);  // both parts plain
    return b;
  }
  KitVskCrypt(b, 8, 128, sum);
  KitVskCrypt(b, 136, 84, v.personality);
  return b;
}

// A deposit's wish: the species wanted, its sex (0 either) and levels.
struct KitTradeWish {
  uint16_t species = 0;
  uint8_t sex = 0, levelMin = 0, levelMax = 0;
};

// One deposit record, by its fields.
struct KitTradeRecord {
  KitVsk creature;
  uint16_t postSpecies = 0;  // the shown creature: species, sex, level
  uint8_t postSex = 0, postLevel = 0;
  KitTradeWish wish;
  uint8_t trainerGender = 0, ratingLevel = 0;
  uint32_t profileId = 0, trainerId = 0;
  std::u16string trainerName;
  uint8_t country = 0, province = 0, unionView = 0, traded = 0, version = 23, language = 2;
  uint8_t surveys = 0, countryCount = 0;
};

inline TradeBytes KitTradeRecordImage(const KitTradeRecord &r) {
  TradeBytes b(kKitTradeRecordSize, 0);
  const TradeBytes vsk = KitVskImage(r.creature);
  std::copy(vsk.begin(), vsk.end(), b.begin());
  KitTradePut16(b, 236, r.postSpecies);
  b[238] = r.postSex, b[239] = r.postLevel;
  KitTradePut16(b, 240, r.wish.species);
  b[242] = r.wish.sex, b[243] = r.wish.levelMin, b[244] = r.wish.levelMax;
  b[246] = r.trainerGender, b[247] = r.ratingLevel;
  KitTradePut32(b, 264, r.profileId);
  KitTradePut32(b, 268, r.trainerId);
  KitTradeName(b, 272, r.trainerName, 8);
  const uint8_t tail[8] = {r.country, r.province, r.unionView, r.traded, r.version, r.language, r.surveys, r.countryCount};
  std::copy(tail, tail + 8, b.begin() + 288);
  return b;
}

// The saved station block: the deposited creature, the flag (1 deposited),
// the box a returning creature goes to and the two dates.
inline TradeBytes KitWorldTradeBlock(const KitVsk *deposit, uint16_t returnBox = 0, uint32_t depositDate = 0,
                                     uint32_t exchangeDate = 0) {
  TradeBytes b(kKitWorldTradeBlockSize, 0);
  if (deposit) {
    const TradeBytes vsk = KitVskImage(*deposit);
    std::copy(vsk.begin(), vsk.end(), b.begin());
    KitTradePut16(b, 236, 1);
  }
  KitTradePut16(b, 238, returnBox);
  KitTradePut32(b, 240, depositDate);
  KitTradePut32(b, 244, exchangeDate);
  return b;
}

// The kit's deposit: a level 20 species 1 of trainer 0x1234, holding item
// 1, wishing for species 25 of either sex at levels 11-20.
inline KitVsk KitDepositedVsk() {
  KitVsk v;
  v.personality = 0x00A5C3F1;  // a block order other than the plain one
  v.species = 1, v.item = 1, v.trainerId = 0x1234, v.exp = 8000, v.friendship = 70;
  v.moves[0] = 1, v.pp[0] = 35;
  v.ivWord = 0x1F | 0x1F << 25;
  v.nickname = u"KIT";
  v.trainerName = u"HH";
  v.metPlace = 5, v.metLevel = 5;
  v.level = 20, v.hp = 50, v.stats[0] = 50;
  for (uint32_t s = 1; s < 6; s++) v.stats[s] = (uint16_t)(20 + s);
  return v;
}

inline KitTradeRecord KitDepositRecord() {
  KitTradeRecord r;
  r.creature = KitDepositedVsk();
  r.postSpecies = 1, r.postSex = 0, r.postLevel = 20;
  r.wish = {25, 0, 11, 20};
  r.trainerId = 0x1234, r.profileId = 0x0BADF00D;
  r.trainerName = u"HH";
  r.country = 1, r.province = 2;
  return r;
}

}  // namespace m2kit
