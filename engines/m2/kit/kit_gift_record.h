// Engine M2's kit: the 720-byte gift record (a creature card with its
// text, sealed by its CRC-16 of bytes 0-717), as the distribution beacons
// carry it (84 data bytes a beacon, scrambled by its seed) and as one
// infrared block; and the download service's 176-byte file record.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "base/qz_formats.h"
#include "math/math_crc.h"

namespace m2kit {

using GiftBytes = std::vector<uint8_t>;

constexpr uint32_t kGiftRecordSize = 720;
constexpr uint16_t kGiftEom = 0xFFFF;
constexpr uint32_t kGiftSpecies = 1;
constexpr uint32_t kGiftLevel = 30;
constexpr uint32_t kGiftId = 77;
constexpr uint32_t kGiftMaskMorvane2 = 0x800000;
constexpr uint32_t kGiftMaskLunvane2 = 0x400000;
constexpr uint32_t kGiftBeaconData = 84;
constexpr uint32_t kGiftBeaconSize = 100;
constexpr uint32_t kGiftDeliveryKind = 9;
constexpr uint32_t kGiftLanguage = 2;
constexpr uint32_t kGiftFileSize = 176;
constexpr uint32_t kGiftFileTextAt = 147;
// The distribution's wireless group and the receivers' network heap.
constexpr uint16_t kGiftGgid = 0x0A31;
constexpr uint16_t kGiftNetHeap = 15;
constexpr uint16_t kGiftIrcHeap = 91;

inline void GiftPut16(GiftBytes &b, uint32_t at, uint32_t v) {
  b[at] = (uint8_t)v;
  b[at + 1] = (uint8_t)(v >> 8);
}
inline void GiftPut32(GiftBytes &b, uint32_t at, uint32_t v) {
  GiftPut16(b, at, v);
  GiftPut16(b, at + 2, v >> 16);
}
// A text of `room` characters: the letters, then terminators.
inline void GiftText(GiftBytes &b, uint32_t at, std::initializer_list<uint16_t> text, uint32_t room) {
  uint32_t i = 0;
  for (uint16_t ch : text) GiftPut16(b, at + 2 * i++, ch);
  for (; i < room; i++) GiftPut16(b, at + 2 * i, kGiftEom);
}

inline uint16_t GiftCrc16(const uint8_t *data, uint32_t size) {
  MATH_CRC16Table table;
  MATHi_CRC16InitTable(&table, 0x1021);
  return MATH_CalcCRC16CCITT(&table, data, size);
}

// Writes the record's checksum over bytes 0-717.
inline void GiftSeal(GiftBytes &b) { GiftPut16(b, 718, GiftCrc16(b.data(), 718)); }

// A creature gift for every edition: species 1 at level 30 from trainer
// 0x0BADF00D, named, with a title and a text.
inline GiftBytes GiftRecord() {
  GiftBytes b(kGiftRecordSize, 0);
  GiftPut32(b, 0, 0x0BADF00D);
  GiftPut32(b, 8, 0xCAFE1234);
  GiftPut16(b, 14, 4);
  GiftPut16(b, 26, kGiftSpecies);
  b[52] = 3;
  for (uint32_t i = 0; i < 6; i++) b[67 + i] = (uint8_t)(10 + i);
  GiftText(b, 30, {'G', 'i', 'f', 't'}, 11);
  GiftText(b, 74, {'D', 'e', 'e'}, 8);
  b[90] = 0;
  b[91] = kGiftLevel;
  GiftPut16(b, 58, 3002);
  GiftPut16(b, 56, 3003);
  GiftText(b, 96, {'A', ' ', 'g', 'i', 'f', 't'}, 37);
  GiftPut16(b, 176, kGiftId);
  b[179] = 1;
  GiftText(b, 208, {'F', 'o', 'r', ' ', 'y', 'o', 'u'}, 253);
  GiftSeal(b);
  return b;
}

// The distributor's beacons: chunk k (from 1) of the record, its 84 bytes
// scrambled by its seed, the CRC over the scrambled bytes.
inline std::vector<GiftBytes> GiftBeaconChunks(const GiftBytes &record, uint8_t group = 4,
                                               uint32_t mask = kGiftMaskMorvane2 | kGiftMaskLunvane2) {
  const uint32_t count = ((uint32_t)record.size() + kGiftBeaconData - 1) / kGiftBeaconData;
  std::vector<GiftBytes> out;
  for (uint32_t k = 1; k <= count; k++) {
    GiftBytes c(kGiftBeaconSize, 0);
    const uint32_t seed = 0x1000 + k;
    GiftPut32(c, 4, seed);
    for (uint32_t i = 0; i < kGiftBeaconData; i++) {
      const uint32_t from = (k - 1) * kGiftBeaconData + i;
      c[8 + i] = from < record.size() ? record[from] : 0;
    }
    uint32_t state = seed;
    for (uint32_t i = 0; i < kGiftBeaconData / 2; i++) {
      state = QZ_M2_SCRAMBLE_MUL * state + QZ_M2_SCRAMBLE_ADD;
      const uint16_t key = (uint16_t)(state >> 16);
      c[8 + 2 * i] ^= (uint8_t)key;
      c[9 + 2 * i] ^= (uint8_t)(key >> 8);
    }
    GiftPut16(c, 0, GiftCrc16(c.data() + 8, kGiftBeaconData));
    c[92] = (uint8_t)k;
    c[93] = (uint8_t)count;
    c[94] = group;
    c[95] = (uint8_t)kGiftLanguage;
    GiftPut32(c, 96, mask);
    out.push_back(c);
  }
  return out;
}

// A download file record: nonzero bytes and the edition bits as hexadecimal
// text at 147.
inline GiftBytes GiftFileRecord(const char *hex) {
  GiftBytes f(kGiftFileSize, 0);
  f[0] = 'g';
  for (uint32_t i = 0; hex[i] && kGiftFileTextAt + i < kGiftFileSize; i++) f[kGiftFileTextAt + i] = (uint8_t)hex[i];
  return f;
}

} // namespace m2kit
