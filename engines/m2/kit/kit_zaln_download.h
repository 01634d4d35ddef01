// Engine M2's kit: a downloaded tournament as the save's extra blocks 17-19
// keep it, 4628 bytes: the style (623), a flag byte (624), four trainer
// records of 992 bytes from 628 (six 52-byte creatures, name, class name,
// four texts of 74 characters, class index, line choices, behaviour), the
// creature count of its regulation (457), the slot list of seven 4-byte
// entries from 4596 and the CRC-16/CCITT-FALSE of bytes 0-4623 at 4624.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "romfix/romfix.h"

namespace m2kit {

struct ZalnDownloadVoskel {
  uint16_t species = 0;
  std::u16string nickname;
  uint16_t item = 0;
  uint8_t rare = 0, ability = 0;
  std::array<uint8_t, 6> effort{};
  std::array<uint16_t, 4> moves{};
  uint8_t ppUps = 0, nature = 0;
  uint32_t ivs = 0;  // 5 bits each from bit 0, the gender code in bits 30-31
  uint8_t form = 0, ball = 0, level = 0, happiness = 0;
};

struct ZalnDownloadTrainer {
  std::array<ZalnDownloadVoskel, 6> creatures{};
  std::u16string name, className;
  std::array<std::u16string, 4> texts;
  uint8_t classIndex = 0;
  std::array<uint8_t, 6> choices{};  // lines 0-2, 5, 6, 3, 4, 7
  uint16_t behaviour = 0;
};

struct ZalnDownloadSlot {
  uint8_t kind = 0, rank = 0;
  uint16_t value = 0;
};

struct ZalnDownload {
  // The header the download applications read: edition kind (0 Lunvane 2,
  // 1 Morvane 2, 2 both), record state (usable at 2), id, three texts,
  // species and item sets, the move; `crcHigh` goes into the checksum
  // word's upper half and `crcOk` false stores the CRC one off.
  uint32_t editionKind = 0;
  uint8_t state = 0;
  uint16_t id = 0;
  std::u16string title, shortText, longText;
  std::vector<uint16_t> species, items;
  int16_t move = 0;
  uint16_t crcHigh = 0;
  bool crcOk = true;
  uint8_t style = 0, special = 0, partySize = 0;
  std::array<ZalnDownloadTrainer, 4> trainers{};
  std::array<ZalnDownloadSlot, 7> slots{};
};

inline std::vector<uint8_t> ZalnDownloadRecord(const ZalnDownload &d) {
  std::vector<uint8_t> b(4628, 0);
  auto put16 = [&](size_t at, uint16_t v) {
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
  };
  // Characters up to `chars`, ended by 0xFFFF when there is room.
  auto text = [&](size_t at, const std::u16string &s, size_t chars) {
    size_t i = 0;
    for (; i < s.size() && i < chars; i++) put16(at + 2 * i, s[i]);
    if (i < chars) put16(at + 2 * i, 0xFFFF);
  };
  for (int i = 0; i < 4; i++) b[i] = (uint8_t)(d.editionKind >> (8 * i));
  b[7] = d.state;
  put16(8, d.id);
  text(10, d.title, 37);
  text(84, d.shortText, 75);
  text(234, d.longText, 111);
  for (uint16_t v : d.species)
    if (v < 656) b[464 + v / 8] |= (uint8_t)(1 << (v % 8));
  for (uint16_t v : d.items)
    if (v < 608) b[546 + v / 8] |= (uint8_t)(1 << (v % 8));
  put16(626, (uint16_t)d.move);
  b[457] = d.partySize;
  b[623] = d.style;
  b[624] = d.special;
  for (size_t t = 0; t < 4; t++) {
    const ZalnDownloadTrainer &r = d.trainers[t];
    const size_t at = 628 + 992 * t;
    for (size_t c = 0; c < 6; c++) {
      const ZalnDownloadVoskel &v = r.creatures[c];
      const size_t v0 = at + 52 * c;
      put16(v0, v.species);
      text(v0 + 2, v.nickname, 11);
      put16(v0 + 24, v.item);
      b[v0 + 26] = v.rare;
      b[v0 + 27] = v.ability;
      for (size_t e = 0; e < 6; e++) b[v0 + 28 + e] = v.effort[e];
      for (size_t m = 0; m < 4; m++) put16(v0 + 34 + 2 * m, v.moves[m]);
      b[v0 + 42] = v.ppUps;
      b[v0 + 43] = v.nature;
      put16(v0 + 44, (uint16_t)v.ivs);
      put16(v0 + 46, (uint16_t)(v.ivs >> 16));
      b[v0 + 48] = v.form;
      b[v0 + 49] = v.ball;
      b[v0 + 50] = v.level;
      b[v0 + 51] = v.happiness;
    }
    text(at + 312, r.name, 16);
    text(at + 344, r.className, 22);
    for (size_t n = 0; n < 4; n++) text(at + 388 + 148 * n, r.texts[n], 74);
    b[at + 980] = r.classIndex;
    for (size_t n = 0; n < 6; n++) b[at + 981 + n] = r.choices[n];
    put16(at + 988, r.behaviour);
  }
  for (size_t s = 0; s < 7; s++) {
    b[4596 + 4 * s] = d.slots[s].kind;
    b[4597 + 4 * s] = d.slots[s].rank;
    put16(4598 + 4 * s, d.slots[s].value);
  }
  const uint16_t crc = romfix::CrcCcitt(b.data(), 4624);
  put16(4624, d.crcOk ? crc : (uint16_t)(crc ^ 1));
  put16(4626, d.crcHigh);
  return b;
}

// The download service's tournament file: 12 records back to back in
// 0xE000 bytes, missing records zero, then at 55536 the CRC-16/CCITT-FALSE
// of bytes 0-55535 in a 32-bit word (upper half 0); `crcOk` false stores
// it one off.
inline std::vector<uint8_t> ZalnDownloadFile(const std::vector<std::vector<uint8_t>> &records, bool crcOk = true) {
  std::vector<uint8_t> f(0xE000, 0);
  for (size_t i = 0; i < records.size() && i < 12; i++)
    std::copy(records[i].begin(), records[i].end(), f.begin() + 4628 * i);
  const uint16_t crc = (uint16_t)(romfix::CrcCcitt(f.data(), 55536) ^ (crcOk ? 0 : 1));
  f[55536] = (uint8_t)crc;
  f[55537] = (uint8_t)(crc >> 8);
  return f;
}

}  // namespace m2kit
