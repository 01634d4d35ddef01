// Engine M2's kit: the trainer card record (1,744 bytes, the form two
// machines exchange) written from its fields, for the own card and for
// cards crafted as another machine might send them.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

namespace m2kit {

struct CardFields {
  uint8_t edition = 23;
  uint8_t stars = 0;
  uint8_t flags = 0;  // bit 0 live time, 1 female, 2 index, 3 signed, 4 blinks, 5 received, 6 editable, 7 other
  uint8_t appearance = 0;
  uint16_t badges = 0;
  std::vector<uint16_t> name;  // written as given, up to 8 characters: no terminator is added
  uint64_t playTime = 0;       // the pointer field as the sender left it
  uint32_t money = 0, seen = 0;
  uint16_t trainerId = 0, hours = 0;
  uint8_t minutes = 0;
  uint8_t start[3] = {0, 1, 1};
  uint8_t clear[3] = {0, 0, 0};
  uint32_t personality = 0;
  uint32_t rowFlags = 0, extraRowFlags = 0;
  uint16_t greeting[4] = {0, 0, 0xFFFF, 0xFFFF};
  std::vector<uint8_t> signature;  // packed, up to 1536 bytes
  uint8_t lastMedal = 255;
  uint16_t medalCount = 0;
  uint8_t medalRank = 0;
  std::vector<uint16_t> avenue;  // up to 21 characters, as given
};

inline std::vector<uint8_t> TrainerCardRecord(const CardFields &f) {
  std::vector<uint8_t> b(1744, 0);
  auto put16 = [&](size_t at, uint16_t v) { b[at] = (uint8_t)v, b[at + 1] = (uint8_t)(v >> 8); };
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
  };
  b[0] = f.edition;
  b[3] = f.stars;
  b[4] = f.flags;
  b[6] = f.appearance;
  put16(8, f.badges);
  for (size_t i = 0; i < f.name.size() && i < 8; i++) put16(10 + 2 * i, f.name[i]);
  for (int i = 0; i < 8; i++) b[32 + i] = (uint8_t)(f.playTime >> (8 * i));
  put32(40, f.money);
  put32(44, f.seen);
  put16(48, f.trainerId);
  put16(50, f.hours);
  b[54] = f.minutes;
  for (int i = 0; i < 3; i++) b[55 + i] = f.start[i], b[58 + i] = f.clear[i];
  put32(80, f.personality);
  put32(112, f.rowFlags);
  for (int i = 0; i < 4; i++) put16(116 + 2 * i, f.greeting[i]);
  for (size_t i = 0; i < f.signature.size() && i < 1536; i++) b[124 + i] = f.signature[i];
  b[1664] = f.lastMedal;
  put16(1668, f.medalCount);
  b[1670] = f.medalRank;
  put32(1688, f.extraRowFlags);
  for (size_t i = 0; i < f.avenue.size() && i < 21; i++) put16(1694 + 2 * i, f.avenue[i]);
  return b;
}

}  // namespace m2kit
