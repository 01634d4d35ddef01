// The kit's phone: the phone book file, the scheduled calls and each
// contact's message bank (message 0 the contact's name).
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "ekit.h"

namespace ekit {

constexpr const char *kPhoneBookPath = "data/phone/phone_book.dat";
// Contact i has the id i and the message bank kPhoneBanks + i.
constexpr uint32_t kPhoneContacts = 12, kPhoneBanks = 640;
// A contact's {type, home map, random-call category}.
constexpr uint16_t kPhoneContactRows[kPhoneContacts][3] = {
    {0, kMapB, 0},  // 0 lives in the player's house
    {10, 100, 0},   // 1
    {0, kMapA, 0},  // 2 lives on map A
    {11, 101, 0},   // 3
    {2, 102, 0},    // 4 a type that never calls at random
    {0, 96, 0},     // 5 lives on the contest's map
    {1, kMapA, 0},  // 6 the family contact
    {12, 103, 1},   // 7
    {0, 104, 0},    // 8 the contact who skips some days
    {14, 105, 2},   // 9
    {0, 106, 1},    // 10
    {0, 107, 2},    // 11
};
// The scheduled calls {caller, parameter, kind}: row 1 runs as the map's
// scene script, the others ring.
constexpr uint16_t kScheduledCalls[13][3] = {{0, 0x105, 0}, {6, 7, 1}, {2, 2, 0}, {1, 3, 0}, {3, 4, 0},
                                             {7, 5, 0},     {8, 6, 0}, {9, 8, 0}, {10, 9, 0}, {11, 10, 0},
                                             {1, 11, 0},    {3, 12, 0}, {0, 13, 0}};

inline Bytes KitPhoneBook() {
  Bytes b = {(uint8_t)kPhoneContacts, 0, 0, 0};
  for (uint32_t i = 0; i < kPhoneContacts; i++) {
    Bytes e(20, 0);
    e[0] = (uint8_t)i, e[1] = (uint8_t)kPhoneContactRows[i][0];
    e[4] = (uint8_t)(0x40 + i);
    e[6] = (uint8_t)kPhoneContactRows[i][1], e[7] = (uint8_t)(kPhoneContactRows[i][1] >> 8);
    e[15] = (uint8_t)kPhoneContactRows[i][2];
    b.insert(b.end(), e.begin(), e.end());
  }
  return b;
}
inline Bytes KitPhoneBookPath() {
  Bytes path(32, 0);
  std::memcpy(path.data(), kPhoneBookPath, std::strlen(kPhoneBookPath));
  return path;
}
inline Bytes KitScheduledCalls() {
  Bytes b;
  for (const auto &row : kScheduledCalls)
    b.insert(b.end(), {(uint8_t)row[0], 0, (uint8_t)row[1], (uint8_t)(row[1] >> 8), (uint8_t)row[2], 0});
  return b;
}
inline Bytes KitPhoneMessageBanks() {
  Bytes b;
  for (uint32_t i = 0; i < 75; i++) {
    const uint32_t bank = i < kPhoneContacts ? kPhoneBanks + i : kPhoneBanks;
    b.push_back((uint8_t)bank), b.push_back((uint8_t)(bank >> 8));
  }
  return b;
}

} // namespace ekit
