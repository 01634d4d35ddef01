// Engine M2's kit: the memory link's conversion tables and an engine M1
// save image (71 blocks through the shared block save writer), as the Wi-Fi
// service answers it.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "romfix/romfix.h"

namespace m2kit {

using romfix::Bytes;

constexpr uint32_t kM1Blocks = 71;
// {engine M1 flag, memory bit, expected value}, {bit of block 52's set, memory bit}, {work, slot}.
constexpr uint32_t kM1FlagBits[8][3] = {{100, 0, 1}, {101, 1, 1}, {102, 2, 1}, {103, 3, 0},
                                        {2400, 4, 1}, {200, 5, 1}, {201, 8, 1}, {202, 9, 1}};
constexpr uint32_t kM1SetBits[8][2] = {{0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}, {6, 6}, {7, 7}};
constexpr uint32_t kM1Works[3][2] = {{0x4010, 0}, {0x4011, 1}, {0x4020, 2}};
constexpr const char kM1IdChars[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr uint32_t kMemoryLinkSaveFailedMsg = 178;
struct M1Save {
  uint32_t trainerId = 0;
  std::string name;  // up to 8 characters
  uint8_t gender = 0, extra = 0;
  std::vector<uint32_t> flags;                            // engine M1 event flags set
  std::vector<std::pair<uint32_t, uint16_t>> works;       // work number (from 0x4000), value
  uint32_t bits = 0;                                      // block 52's bit set
  Bytes musical;                                          // 32 bytes
  uint16_t musicalA = 0, musicalB = 0;
  Bytes record;                                           // block 66's 360 bytes
};

// Each block's data size as the writer takes it; the reader's table holds
// it rounded up to 4 with the 4-byte trailer.
inline std::vector<uint32_t> M1DataSizes() {
  std::vector<uint32_t> s(kM1Blocks, 60);
  s[42] = 636;
  s[45] = 1020;
  s[52] = 12;
  s[66] = 364;
  s[69] = 252;
  return s;
}

constexpr uint32_t kM1Magic = 0x20060623;

// Each block's size as the reader's table holds it.
inline std::vector<uint32_t> M1BlockSizes() {
  std::vector<uint32_t> out;
  for (uint32_t s : M1DataSizes()) out.push_back(((s + 3) & ~3u) + 4);
  return out;
}

// The save image: block 45 is a multiple of 256 (not padded) and block 69
// 256 bytes, so the writer's slots and the reader's offsets meet.
inline Bytes M1SaveImage(const M1Save &m) {
  auto Put16 = [](Bytes &b, uint32_t at, uint32_t v) {
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
  };
  std::vector<Bytes> blocks;
  for (uint32_t s : M1DataSizes()) blocks.push_back(Bytes(s, 0));
  Bytes &player = blocks[27];
  for (uint32_t i = 0; i < 8; i++) Put16(player, 4 + 2 * i, i < m.name.size() ? (uint16_t)m.name[i] : 0xFFFF);
  for (uint32_t i = 0; i < 4; i++) player[4 + 16 + i] = (uint8_t)(m.trainerId >> (8 * i));
  player[4 + 27] = m.extra;
  player[4 + 29] = m.gender;
  Bytes &musical = blocks[42];
  Put16(musical, 594, m.musicalB);
  Put16(musical, 598, m.musicalA);
  for (uint32_t i = 0; i < 32 && i < m.musical.size(); i++) musical[600 + i] = m.musical[i];
  Bytes &events = blocks[45];
  for (const auto &w : m.works) Put16(events, 2 * (w.first - 0x4000), w.second);
  for (uint32_t f : m.flags) events[636 + f / 8] |= (uint8_t)(1u << (f % 8));
  for (uint32_t i = 0; i < 4; i++) blocks[52][4 + i] = (uint8_t)(m.bits >> (8 * i));
  for (uint32_t i = 0; i < 360 && i < m.record.size(); i++) blocks[66][i] = m.record[i];
  return romfix::SaveCopy(M1DataSizes(), blocks, kM1Magic, 1);
}

// Flags 100, 200 and 2400, bits 1 and 6 of block 52's set, three works.
inline M1Save KitM1Save() {
  M1Save m;
  m.trainerId = 0x00BC614E;
  m.name = "RIVAL";
  m.gender = 1;
  m.extra = 0x5A;
  // Flags 100 and 2400 set; 103 left clear (its memory bit wants it clear).
  m.flags = {100, 2400, 200};
  m.works = {{0x4010, 7}, {0x4011, 300}, {0x4020, 0xBEEF}};
  m.bits = 1u << 1 | 1u << 6;
  m.musical = Bytes(32, 0);
  for (uint32_t i = 0; i < 32; i++) m.musical[i] = (uint8_t)(0x80 + i);
  m.musicalA = 1234;
  m.musicalB = 2;
  m.record = Bytes(360, 0);
  for (uint32_t i = 0; i < 360; i++) m.record[i] = (uint8_t)(i * 7);
  return m;
}

}  // namespace m2kit
