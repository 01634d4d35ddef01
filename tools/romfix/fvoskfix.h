// Engine F's creature data for tests: the species, experience, learnset,
// move and item members of the ROM's archives, and stored creature records
// scrambled as the save keeps them (the constants of base/qz_formats.h).
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "romfix/romfix.h"

namespace romfix {

// The 44-byte species record.
struct FSpecies {
  uint8_t base[6] = {};  // HP, attack, defense, speed, special attack, special defense
  uint8_t types[2] = {};
  uint8_t catchRate = 0, baseExp = 0;
  uint16_t evYields = 0;
  uint16_t heldItems[2] = {};
  uint8_t genderRatio = 0, hatchCycles = 0, friendship = 0, expRate = 0;
  uint8_t eggGroups[2] = {};
  uint8_t abilities[2] = {};
  uint8_t field26 = 0, field27 = 0;
  uint32_t machines[4] = {};
};
Bytes FSpeciesMember(const FSpecies &s);

// An experience table: entries 0-100, 101 u32 values.
Bytes FExpMember(const std::vector<uint32_t> &entries);

// A learnset: {level, move} entries, then the end mark 0xFFFF.
Bytes FLearnsetMember(const std::vector<std::pair<uint8_t, uint16_t>> &entries);

// The 16-byte move record.
struct FMove {
  uint16_t effect = 0;
  uint8_t moveClass = 0, power = 0, type = 0, accuracy = 0, pp = 0, effectChance = 0;
  uint16_t range = 0;
  int8_t priority = 0;
  uint8_t flags = 0, contestEffect = 0, contestType = 0;
};
Bytes FMoveMember(const FMove &m);

// The 36-byte item record; the 18 party-parameter bytes as they are stored.
struct FItem {
  uint16_t price = 0;
  uint8_t holdEffect = 0, holdEffectParam = 0, pluckEffect = 0, flingEffect = 0, flingPower = 0,
          naturalGiftPower = 0;
  uint16_t packed = 0;
  uint8_t fieldUse = 0, battleUse = 0, partyUse = 0;
  uint8_t partyParams[18] = {};
};
Bytes FItemMember(const FItem &i);

// A stored creature record (136 bytes) from its personality value, flags
// and the four 32-byte blocks A-D in the clear: the blocks placed in their
// order, the checksum stored, the blocks scrambled with it.
Bytes FBoxVoskel(uint32_t personality, uint16_t flags, const Bytes &blocksABCD);
// The blocks A-D in the clear of a stored record (the inverse).
Bytes FBoxVoskelBlocks(const Bytes &record);

// A creature picture member: 160 x 80 pixels at 4 bits, linear rows of 80
// bytes (6400 bytes), scrambled with the picture constants of
// base/qz_formats.h from `seed`, forwards or (archives 165 and 166)
// backwards, in a character file of 10 x 20 tiles. The first word visited
// reads back as 0 whatever `plain` holds there.
Bytes FVoskPicture(const Bytes &plain, uint16_t seed, bool backward = false);

}  // namespace romfix
