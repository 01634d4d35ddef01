// Engine M2's kit: a parent description as a scan hears it, its user part
// a wireless pipe beacon; and an infrared frame as the other machine sends it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "romfix/romfix.h"

namespace m2kit {

struct WirelessBeacon {
  uint8_t mac[6] = {2, 0, 0, 0, 0, 1};
  uint16_t channel = 1;
  uint16_t ggid = 0;
  uint8_t service = 0;
  uint8_t machines = 1;
  size_t userSize = 112;  // the user part's length as the description gives it
  std::vector<uint8_t> payload;
  bool badCrc = false;
};

inline void PutDesc16(std::vector<uint8_t> &b, size_t at, uint32_t v) {
  b[at] = (uint8_t)v;
  b[at + 1] = (uint8_t)(v >> 8);
}

inline std::vector<uint8_t> WirelessParentDesc(const WirelessBeacon &b) {
  std::vector<uint8_t> d(192, 0);
  std::memcpy(&d[4], b.mac, 6);
  PutDesc16(d, 54, b.channel);
  const size_t user = b.userSize;
  PutDesc16(d, 60, (uint32_t)(user + 16));
  PutDesc16(d, 64, 1);                   // magic
  d[64 + 4] = (uint8_t)b.ggid;       // group id
  d[64 + 5] = (uint8_t)(b.ggid >> 8);
  d[64 + 10] = (uint8_t)user;
  d[64 + 11] = 1;                    // entry allowed
  std::vector<uint8_t> beacon(112, 0);
  PutDesc16(beacon, 2, b.ggid);
  beacon[4] = b.service;
  beacon[6] = b.machines;
  for (size_t i = 0; i < b.payload.size() && i < 104; i++) beacon[8 + i] = b.payload[i];
  PutDesc16(beacon, 0, romfix::CrcCcitt(&beacon[2], 110));
  if (b.badCrc) beacon[0] ^= 0xFF;
  for (size_t i = 0; i < user && 80 + i < d.size(); i++) d[80 + i] = i < beacon.size() ? beacon[i] : 0;
  return d;
}

// An infrared frame: CRC, command, acknowledged and own counters, the two
// session ids, the service byte, then the payload.
struct IrcFrame {
  uint8_t command = 0;
  uint8_t acked = 14;   // the last counter the sender delivered
  uint8_t counter = 0;  // the sender's own
  uint32_t from = 0x1234;
  uint32_t to = 0;
  uint8_t service = 0;
  std::vector<uint8_t> payload;
  bool badCrc = false;
};

inline std::vector<uint8_t> IrcFrameBytes(const IrcFrame &f) {
  std::vector<uint8_t> d(14 + f.payload.size(), 0);
  d[2] = f.command;
  d[3] = (uint8_t)((f.acked & 15) << 4 | (f.counter & 15));
  for (int i = 0; i < 4; i++) {
    d[4 + i] = (uint8_t)(f.from >> (8 * i));
    d[8 + i] = (uint8_t)(f.to >> (8 * i));
  }
  d[12] = f.service;
  std::copy(f.payload.begin(), f.payload.end(), d.begin() + 14);
  PutDesc16(d, 0, romfix::CrcCcitt(&d[2], d.size() - 2));
  if (f.badCrc) d[0] ^= 0xFF;
  return d;
}

}  // namespace m2kit
