// Engine M2's kit: a parent description as a scan hears it, its user part
// a wireless pipe beacon, and the game beacon record a game puts in it; and an
// infrared frame as the other machine sends it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "romfix/romfix.h"

namespace m2kit {

using romfix::WirelessBeacon;
using romfix::WirelessParentDesc;

inline void PutDesc16(std::vector<uint8_t> &b, size_t at, uint32_t v) {
  b[at] = (uint8_t)v;
  b[at + 1] = (uint8_t)(v >> 8);
}

// The beacon search's network settings in the kit: its group, its own net
// heap and the command base its beacon carries.
constexpr uint16_t kBeaconSearchGgid = 0x0A2F;
constexpr uint16_t kBeaconSearchNetHeap = 15;
constexpr uint8_t kBeaconSearchBase = 3;

// The game beacon's life on air for every type of the kit's table, and each
// type's priority (low byte) with that life (kit_net.cpp).
constexpr uint32_t kBeaconLife = 3600;
uint32_t BeaconTypeInfo(uint32_t type);

// A game beacon record, 96 bytes little-endian, as a sender writes it.
struct GameBeaconRecord {
  uint8_t receiverMask = 255;
  uint8_t country = 0, region = 0;
  uint8_t passPower = 48, gender = 0;
  uint32_t passerby = 0, zone = 1, language = 2, thanked = 0, serial = 0, mapZone = 1;
  uint32_t version = 23, trainerView = 0, surveyRank = 0, favoriteColor = 0, hours = 0, minutes = 0;
  uint16_t trainerId = 0;
  std::vector<uint16_t> name;  // up to 7 units, terminator-padded
  uint16_t type = 0, subject = 0;
  std::vector<uint8_t> payload;  // the 20 bytes at 52
  uint8_t recentKind = 5;
  uint8_t haloxCode3 = 0, haloxCode5 = 0;  // the touch-hub sentence's two codes
  uint16_t haloxWords[2] = {0, 0};
  uint16_t recentValue = 0;
  uint8_t surveyAnswers[10] = {};
  uint8_t medalCount = 0, lastMedal = 0;
  uint32_t missionValue = 0;
};

constexpr uint16_t kBeaconTerminator = 0xFFFF;

inline std::vector<uint8_t> GameBeaconBytes(const GameBeaconRecord &r) {
  std::vector<uint8_t> b(96, 0);
  b[0] = r.receiverMask;
  b[1] = r.country;
  b[2] = r.region;
  b[3] = (uint8_t)((r.passPower & 0x7F) | (r.gender & 1) << 7);
  const uint64_t w4 = (uint64_t)(r.passerby & 0x1FFFF) | (uint64_t)(r.zone & 0x3FF) << 17 |
                      (uint64_t)(r.language & 0x1F) << 27 | (uint64_t)(r.thanked & 0x1FFFF) << 32 |
                      (uint64_t)(r.serial & 0x1F) << 49 | (uint64_t)(r.mapZone & 0x3FF) << 54;
  for (int i = 0; i < 8; i++) b[4 + i] = (uint8_t)(w4 >> (8 * i));
  const uint32_t w12 = (r.version & 0x3F) | (r.trainerView & 7) << 6 | (r.surveyRank & 7) << 9 |
                       (r.favoriteColor & 0xF) << 12 | (r.hours & 0x3FF) << 16 | (r.minutes & 0x3F) << 26;
  for (int i = 0; i < 4; i++) b[12 + i] = (uint8_t)(w12 >> (8 * i));
  PutDesc16(b, 16, r.trainerId);
  for (size_t i = 0; i < 7; i++) PutDesc16(b, 18 + 2 * i, i < r.name.size() ? r.name[i] : kBeaconTerminator);
  for (size_t i = 0; i < 8; i++) PutDesc16(b, 32 + 2 * i, kBeaconTerminator);
  PutDesc16(b, 48, r.type);
  PutDesc16(b, 50, r.subject);
  for (size_t i = 0; i < r.payload.size() && i < 20; i++) b[52 + i] = r.payload[i];
  b[72] = r.recentKind;
  b[73] = (uint8_t)((r.haloxCode3 & 7) | (r.haloxCode5 & 0x1F) << 3);
  PutDesc16(b, 74, r.haloxWords[0]);
  PutDesc16(b, 76, r.haloxWords[1]);
  PutDesc16(b, 78, r.recentValue);
  std::memcpy(&b[80], r.surveyAnswers, 10);
  b[90] = r.medalCount;
  b[91] = r.lastMedal;
  for (int i = 0; i < 4; i++) b[92 + i] = (uint8_t)(r.missionValue >> (8 * i));
  return b;
}

// The beacon search's 104-byte beacon as another game sends it: command
// base, members and capacity, the error-checked bit, its kind, its flags
// byte, the trainer ID and the game beacon record at 8.
struct SearchBeacon {
  uint8_t base = kBeaconSearchBase;
  uint8_t members = 1, capacity = 3;
  bool errorChecked = false;
  uint8_t kind = 2;
  uint8_t flags = 0x6;  // always 1, lid open
  uint32_t trainerId = 0;
  std::vector<uint8_t> record;  // 96 bytes, or none
};

inline std::vector<uint8_t> SearchBeaconBytes(const SearchBeacon &s) {
  std::vector<uint8_t> b(104, 0);
  b[0] = s.base;
  PutDesc16(b, 1, (uint32_t)(s.members & 0xF) | (s.capacity & 0xF) << 4 | (s.errorChecked ? 1u : 0u) << 8 |
                      (uint32_t)(s.kind & 0x1F) << 9);
  b[3] = s.flags;
  for (int i = 0; i < 4; i++) b[4 + i] = (uint8_t)(s.trainerId >> (8 * i));
  for (size_t i = 0; i < s.record.size() && i < 96; i++) b[8 + i] = s.record[i];
  return b;
}

// A parent description carrying a search beacon on the search's group.
inline std::vector<uint8_t> SearchParentDesc(const SearchBeacon &s, uint8_t macLast, size_t userSize = 112) {
  WirelessBeacon w;
  w.mac[5] = macLast;
  w.ggid = kBeaconSearchGgid;
  w.service = s.base;
  w.machines = 0;
  w.userSize = userSize;
  w.payload = SearchBeaconBytes(s);
  return WirelessParentDesc(w);
}

// The union room's network settings in the kit: its group, its net heap, the
// room's command base and its machines (one parent, four children).
constexpr uint16_t kUnionGgid = 0x0A31;
constexpr uint8_t kUnionBase = 20;
constexpr uint8_t kUnionMachines = 5;

// The musical link's network settings in the kit: its group, four machines
// and the command base 0x11 of its table at 0x1100.
constexpr uint16_t kMusCommGgid = 0x0A33;
constexpr uint8_t kMusCommBase = 0x11;
constexpr uint8_t kMusCommMachines = 4;

// A union room beacon, 100 bytes little-endian, as another machine sends
// it: link address, flags (negotiated count, entry closed, look, chat state,
// gender, valid, wanted kind), edition, language, step, activity, name,
// sentence, change counter, country, province, five members (address, look,
// flags), friend token, trainer ID.
struct UnionMember {
  uint8_t mac[6] = {};
  uint8_t view = 0;
  uint8_t flags = 0;  // bit 0 gender, bit 1 valid
};

struct UnionBeaconSpec {
  uint8_t linkMac[6] = {};
  uint8_t negotiated = 0;  // any value: the flags keep 3 bits
  bool entryClosed = false;
  uint8_t view = 0, chatState = 1, wantedKind = 0;
  bool female = false, valid = true;
  uint8_t edition = 23, language = 2, step = 0, activity = 0;
  std::vector<uint16_t> name = {0x131, 0x132, 0xFFFF};
  uint16_t sentence[4] = {0, 0, 0, 0};
  uint16_t counter = 0;
  uint8_t country = 0, province = 0;
  UnionMember members[5];
  uint32_t trainerId = 0;
};

inline std::vector<uint8_t> UnionBeaconBytes(const UnionBeaconSpec &u) {
  std::vector<uint8_t> b(100, 0);
  std::memcpy(&b[0], u.linkMac, 6);
  const uint32_t flags = (u.negotiated & 7u) | (u.entryClosed ? 8u : 0u) | (u.view & 0xFu) << 4 |
                         (u.chatState & 7u) << 8 | (u.female ? 0x800u : 0u) | (u.valid ? 0x1000u : 0u) |
                         (u.wantedKind & 7u) << 13;
  PutDesc16(b, 6, flags);
  b[8] = u.edition;
  b[9] = u.language;
  b[10] = u.step;
  b[11] = u.activity;
  for (size_t i = 0; i < 8; i++) PutDesc16(b, 12 + 2 * i, i < u.name.size() ? u.name[i] : 0xFFFF);
  for (size_t i = 0; i < 4; i++) PutDesc16(b, 28 + 2 * i, u.sentence[i]);
  PutDesc16(b, 36, u.counter);
  b[38] = u.country;
  b[39] = u.province;
  for (size_t i = 0; i < 5; i++) {
    std::memcpy(&b[40 + 8 * i], u.members[i].mac, 6);
    b[46 + 8 * i] = u.members[i].view;
    b[47 + 8 * i] = u.members[i].flags;
  }
  for (int i = 0; i < 4; i++) b[92 + i] = (uint8_t)(u.trainerId >> (8 * i));
  return b;
}

// A parent description carrying a union beacon on the room's group.
inline std::vector<uint8_t> UnionParentDesc(const UnionBeaconSpec &u, uint8_t macLast) {
  WirelessBeacon w;
  w.mac[5] = macLast;
  w.ggid = kUnionGgid;
  w.service = kUnionBase;
  w.machines = 0;
  w.payload = UnionBeaconBytes(u);
  return WirelessParentDesc(w);
}

// A command a crafted peer sends: its number (base x 256 + row), the
// sender's machine id and the payload as it arrives.
struct PeerCommand {
  uint16_t command = 0;
  uint8_t sender = 1;
  std::vector<uint8_t> payload;
};

inline PeerCommand UnionCommand(uint8_t row, std::vector<uint8_t> payload, uint8_t sender = 1) {
  return {(uint16_t)(kUnionBase * 256 + row), sender, std::move(payload)};
}
inline PeerCommand ColosseumCommand(uint8_t row, std::vector<uint8_t> payload, uint8_t sender = 1) {
  return {(uint16_t)(21 * 256 + row), sender, std::move(payload)};
}

// The drawing board's commands (base 41): a touch record (start x, end x,
// start y, end y, flags: colour bits 0-2, point count bits 3-5, brush size
// bits 6-7, then the entry-state byte) and a 1008-byte picture chunk
// (1000 picture bytes, their XOR word, the chunk number, three zeros).
constexpr uint8_t kDrawingBase = 41;
inline PeerCommand DrawingCommand(uint8_t row, std::vector<uint8_t> payload, uint8_t sender = 1) {
  return {(uint16_t)(kDrawingBase * 256 + row), sender, std::move(payload)};
}
struct DrawingTouchSpec {
  uint8_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  uint8_t colour = 0, points = 0, size = 0, extra = 0;
};
inline std::vector<uint8_t> DrawingTouchBytes(const DrawingTouchSpec &t) {
  return {t.x0, t.x1, t.y0, t.y1, (uint8_t)((t.colour & 7) | (t.points & 7) << 3 | (t.size & 3) << 6), t.extra};
}
inline std::vector<uint8_t> DrawingChunkBytes(uint8_t number, const uint8_t *picture, size_t bytes) {
  std::vector<uint8_t> c(1008, 0);
  std::memcpy(c.data(), picture, bytes < 1000 ? bytes : 1000);
  uint32_t sum = 0;
  for (size_t i = 0; i < 1000; i += 4) sum ^= (uint32_t)c[i] | c[i + 1] << 8 | c[i + 2] << 16 | (uint32_t)c[i + 3] << 24;
  for (int i = 0; i < 4; i++) c[1000 + i] = (uint8_t)(sum >> (8 * i));
  c[1004] = number;
  return c;
}

// Commands as one byte string: command (2), sender (1), length (2), payload.
inline std::vector<uint8_t> PeerCommandBytes(const std::vector<PeerCommand> &cmds) {
  std::vector<uint8_t> out;
  for (const PeerCommand &c : cmds) {
    const size_t at = out.size();
    out.resize(at + 5);
    PutDesc16(out, at, c.command);
    out[at + 2] = c.sender;
    PutDesc16(out, at + 3, (uint32_t)c.payload.size());
    out.insert(out.end(), c.payload.begin(), c.payload.end());
  }
  return out;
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
