// Creature data of engines M1 and M2 for kits and tests: the 136/220-byte
// creature record (four 32-byte blocks placed by a block-order row and
// scrambled by the data area's checksum, the party part by the
// personality value) and engine M1's personal, growth, learnset and move
// members.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "romfix/romfix.h"

namespace romfix {

// Where block `block` lies (a byte offset in the data area) for order row
// `row`: rows 0-23 are the 24 orders of the four blocks, rows 24-31 repeat
// rows 0-7.
uint32_t VskBlockAt(uint32_t row, uint32_t block);
// The 32 rows of four byte offsets, as the engines' block order table.
Bytes VskBlockOrderTable();

// A creature record's generator: state = mul * state + add, the upper
// halves XORed into the 16-bit words.
struct VskStream {
  uint32_t mul, add;
};
VskStream M1VskStream();  // the constants of base/qz_formats.h
VskStream M2VskStream();

// One creature by its fields; names stop at 0xFFFF.
struct VskFields {
  uint32_t personality = 0;
  uint16_t species = 0, item = 0;
  uint32_t trainerId = 0, exp = 0;
  uint8_t friendship = 0, ability = 0, language = 2;
  uint8_t effort[6] = {};
  uint16_t moves[4] = {};
  uint8_t pp[4] = {}, ppUps[4] = {};
  uint32_t ivWord = 0;  // five bits a stat, bit 30 egg, bit 31 nicknamed
  uint8_t formBits = 0, nature = 0, version = 0;
  std::u16string nickname, trainerName;
  uint16_t metPlace = 0;
  uint8_t virus = 0, ball = 4, metLevel = 0;
  uint32_t status = 0;
  uint8_t level = 0;
  uint16_t hp = 0, stats[6] = {};  // maximum HP, then the other five
};
// The record's 220 bytes (the first 136 are the stored record); `scramble`
// false leaves both parts open (and the flags saying so).
Bytes VskRecord(const VskFields &v, const VskStream &stream, bool scramble = true);

// Engine M1's 60-byte personal record.
struct M1Personal {
  uint8_t base[6] = {};  // HP, Attack, Defence, Speed, Sp. Attack, Sp. Defence
  uint8_t types[2] = {};
  uint8_t sexRatio = 0, friendship = 0, growth = 0;
  uint8_t abilities[3] = {};  // first, second, hidden
  uint16_t formRecord = 0;
  uint8_t forms = 0;
  uint16_t graphicsIndex = 0;  // the first graphics entry of its forms
  bool paletteForms = false;   // forms that differ by palette alone
  uint16_t baseExp = 0;
  uint32_t machines[4] = {}, tutors = 0;
  uint8_t eggCycles = 0, eggGroups[2] = {};
};
Bytes M1PersonalMember(const M1Personal &p);
// A growth table: 101 u32 entries, entry L the experience of level L.
Bytes M1GrowthMember(const std::vector<uint32_t> &entries);
// A learnset: (level << 16 | move) entries, then the end entry unless
// `ended` is false.
Bytes M1LearnsetMember(const std::vector<std::pair<uint16_t, uint16_t>> &entries, bool ended = true);

// Engine M1's 36-byte move record.
struct M1Move {
  uint8_t type = 0, quality = 0, category = 0, power = 0, accuracy = 0, pp = 0;
  int8_t priority = 0;
  uint8_t hits = 0;  // upper nibble property 8, lower property 9
  uint16_t effect = 0;
  uint8_t condition[4] = {};  // bytes 10-13
  uint8_t critClass = 0, byte15 = 0;
  uint16_t value28 = 0;
  int8_t drain = 0, recoil = 0;
  uint8_t byte20 = 0;
  uint8_t statStats[3] = {};
  int8_t statStages[3] = {};
  uint8_t statChances[3] = {};
  uint32_t flags = 0;
};
Bytes M1MoveMember(const M1Move &m);

} // namespace romfix
