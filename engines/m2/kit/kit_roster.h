// Engine M2's kit: the friend roster's save blocks (the 1,988-byte online
// friend list and the 3,412-byte list of trainers met), a video-call beacon
// and a station description as a scan hears it.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace m2kit {

// The free hot spot's network name as the kit's tables give it.
inline constexpr uint8_t kKitHotSpot[8] = {'K', 'I', 'T', 'S', 'P', 'O', 'T', '1'};

inline void PutLe(std::vector<uint8_t> &b, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}

// A 12-byte friend record of the offline library: kind 3 holds a profile id,
// kind 2 a friend key, 0 an empty slot.
inline std::array<uint8_t, 12> FriendRecord(uint32_t kind, uint64_t value) {
  std::vector<uint8_t> b(12, 0);
  PutLe(b, 0, kind << 11, 4);
  PutLe(b, 4, (uint32_t)value, 4);
  PutLe(b, 8, (uint32_t)(value >> 32), 4);
  std::array<uint8_t, 12> a{};
  std::memcpy(a.data(), b.data(), 12);
  return a;
}

struct RosterFriend {
  std::array<uint8_t, 12> record = FriendRecord(3, 1);
  std::vector<uint16_t> name;  // written as given, up to 14 codes
  uint32_t profileId = 0, trainerId = 0;
  uint32_t won = 0, lost = 0, trades = 0;  // written as given (a crafted save may pass the limits)
  uint16_t year = 0;
  uint8_t month = 0, day = 0, appearance = 0, flags = 0;
};

// Slot i of the list takes friends[i]; user data is left zero unless given.
inline std::vector<uint8_t> WifiListBlock(const std::vector<RosterFriend> &friends,
                                          const std::vector<uint8_t> &userData = {}) {
  std::vector<uint8_t> b(1988, 0);
  if (!userData.empty()) std::memcpy(b.data(), userData.data(), userData.size() < 64 ? userData.size() : 64);
  for (size_t i = 0; i < friends.size() && i < 32; i++) {
    const RosterFriend &f = friends[i];
    std::memcpy(&b[64 + 12 * i], f.record.data(), 12);
    const size_t d = 448 + 48 * i;
    for (size_t c = 0; c < f.name.size() && c < 14; c++) PutLe(b, d + 2 * c, f.name[c], 2);
    PutLe(b, d + 28, f.profileId, 4);
    PutLe(b, d + 32, f.trainerId, 4);
    PutLe(b, d + 36, f.won, 2);
    PutLe(b, d + 38, f.lost, 2);
    PutLe(b, d + 40, f.trades, 2);
    PutLe(b, d + 42, f.year, 2);
    b[d + 44] = f.month, b[d + 45] = f.day, b[d + 46] = f.appearance, b[d + 47] = f.flags;
  }
  return b;
}

struct MetTrainer {
  std::vector<uint16_t> name;
  uint32_t id = 0, profileId = 0;
  uint8_t version = 23, appearance = 0, sex = 0;
};

// A 32-byte player record.
inline std::vector<uint8_t> PlayerRecord(const MetTrainer &p) {
  std::vector<uint8_t> b(32, 0);
  for (size_t c = 0; c < p.name.size() && c < 8; c++) PutLe(b, 2 * c, p.name[c], 2);
  PutLe(b, 16, p.id, 4);
  PutLe(b, 20, p.profileId, 4);
  b[27] = p.version, b[28] = p.appearance, b[29] = p.sex;
  return b;
}

inline std::vector<uint8_t> KibletListBlock(const std::vector<MetTrainer> &players, uint32_t tradeCount) {
  std::vector<uint8_t> b(3412, 0);
  for (size_t i = 0; i < players.size() && i < 100; i++) {
    const std::vector<uint8_t> r = PlayerRecord(players[i]);
    std::memcpy(&b[32 * i], r.data(), 32);
  }
  PutLe(b, 3408, tradeCount, 4);
  return b;
}

// The negotiation's roster of three: ids 0x1111, 0x2222 and 0x3333, the
// last with a look past the sixteen figures.
inline std::vector<uint8_t> NegoRosterOfThree() {
  return KibletListBlock({{{'A', 'n', 'n'}, 0x1111, 0, 23, 3, 0},
                          {{'B', 'e', 'n'}, 0x2222, 0, 22, 7, 0},
                          {{'C', 'y', 'd'}, 0x3333, 0, 23, 200, 1}},
                         5);
}

// A video-call beacon: the sender's record, then three invited addresses at 34.
inline std::vector<uint8_t> VideoCallBeacon(const MetTrainer &sender, const std::vector<std::array<uint8_t, 6>> &invites) {
  std::vector<uint8_t> b = PlayerRecord(sender);
  b.resize(52, 0);
  for (size_t i = 0; i < invites.size() && i < 3; i++) std::memcpy(&b[34 + 6 * i], invites[i].data(), 6);
  return b;
}

// A station description: its network name (length as given) and the
// privacy bit of its capability field.
inline std::vector<uint8_t> StationDesc(const std::string &ssid, bool locked, uint16_t length = 0xFFFF) {
  std::vector<uint8_t> d(192, 0);
  const size_t n = ssid.size() < 32 ? ssid.size() : 32;
  PutLe(d, 0, 96, 2);
  PutLe(d, 10, length == 0xFFFF ? (uint32_t)n : length, 2);
  std::memcpy(&d[12], ssid.data(), n);
  PutLe(d, 44, locked ? 0x10 : 0, 2);
  return d;
}

} // namespace m2kit
