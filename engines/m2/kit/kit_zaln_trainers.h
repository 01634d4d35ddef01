// Engine M2's kit: the tournament trainer table (archive 247, member 0),
// 16-byte rows: type, sex, object code (u16), class, eligibility bits, home
// tournament, type-expert specialty, rank (bits 0-2) with individual-value
// level (bits 3-7), a spare byte, the two music ids and the special flag
// (u16 each, little-endian).
#pragma once
#include <cstdint>
#include <vector>

namespace m2kit {

struct ZalnTrainer {
  uint8_t type, sex;
  uint16_t objCode;
  uint8_t trainerClass, members, tournament, typeOfTypeTournament, rank, iv;
  uint16_t music, secondMusic, special;
};

inline std::vector<uint8_t> ZalnTrainerTable(const std::vector<ZalnTrainer> &rows) {
  std::vector<uint8_t> b;
  auto add16 = [&](uint16_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
  };
  for (const ZalnTrainer &t : rows) {
    b.push_back(t.type);
    b.push_back(t.sex);
    add16(t.objCode);
    b.push_back(t.trainerClass);
    b.push_back(t.members);
    b.push_back(t.tournament);
    b.push_back(t.typeOfTypeTournament);
    b.push_back((uint8_t)((t.rank & 7) | t.iv << 3));
    b.push_back(0);
    add16(t.music);
    add16(t.secondMusic);
    add16(t.special);
  }
  return b;
}

}  // namespace m2kit
