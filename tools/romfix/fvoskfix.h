// Engine F's creature data for tests: the species, experience, learnset,
// move and item members of the ROM's archives, and stored creature records
// scrambled as the save keeps them (the constants of base/qz_formats.h).
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "base/qz_formats.h"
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
// Sets party parameter `param` (15-58) in the stored bytes: flags take 0 or
// 1, fields their width, amounts a signed or unsigned byte.
void FItemSetParam(FItem *i, uint32_t param, int32_t value);

// A species' evolution list: seven entries of method, parameter and target
// (u16 each, 42 bytes); entries past those given are zero.
struct FEvolution {
  uint16_t method = 0, param = 0, target = 0;
};
Bytes FEvolutionMember(const std::vector<FEvolution> &entries);

// A trainer record (52 bytes, archive 57): party type, class, a further
// byte, party size, four battle items, a further word, battle type flags;
// the name and the last 16 bytes are written at an encounter.
struct FTrainer {
  uint8_t partyType = 0, trainerClass = 0, param2 = 0, partySize = 0;
  uint16_t items[4] = {};
  uint32_t param8 = 0, battleType = 0;
};
Bytes FTrainerMember(const FTrainer &t);
// A party list (archive 58) of party type 0-3: per creature the
// difficulty, level, species word (species | form << 10), then the held
// item (types 2, 3), the four moves (types 1, 3) and the ball capsule.
struct FTrainerMon {
  uint16_t difficulty = 0, level = 0, speciesWord = 0, item = 0;
  uint16_t moves[4] = {};
  uint16_t ball = 0;
};
Bytes FTrainerPartyMember(uint32_t partyType, const std::vector<FTrainerMon> &mons);
// The trainer message table (archive 59 member 0: {trainer id, type} per
// entry, grouped by trainer) and its offsets (archive 137 member 0: the
// byte offset of each trainer's first entry) from each trainer's message
// types, in trainer id order.
void FTrainerMessages(const std::vector<std::vector<uint16_t>> &typesByTrainer, Bytes *table, Bytes *offsets);

// A stored creature record (136 bytes) from its personality value, flags
// and the four 32-byte blocks A-D in the clear: the blocks placed in their
// order, the checksum stored, the blocks scrambled with it.
Bytes FBoxVoskel(uint32_t personality, uint16_t flags, const Bytes &blocksABCD);
// A party creature record (236 bytes): the stored record, then the
// 100-byte party part (status, level, stats, ...) scrambled with the
// personality value.
Bytes FPartyVoskel(uint32_t personality, uint16_t flags, const Bytes &blocksABCD, const Bytes &partyPart);
// The blocks A-D in the clear of a stored record (the inverse).
Bytes FBoxVoskelBlocks(const Bytes &record);

// A creature picture member: 160 x 80 pixels at 4 bits, linear rows of 80
// bytes (6400 bytes), scrambled with the picture constants of
// base/qz_formats.h from `seed`, forwards or (archives 165 and 166)
// backwards, in a character file of 10 x 20 tiles. The first word visited
// reads back as 0 whatever `plain` holds there. Engine E's pictures take
// its own step (mul, add).
Bytes FVoskPicture(const Bytes &plain, uint16_t seed, bool backward = false, uint32_t mul = QZ_F_PIC_SCRAMBLE_MUL,
                   uint32_t add = QZ_F_PIC_SCRAMBLE_ADD);

// A creature animation script (archive 94): little-endian words, each
// command's number then its operands. Codes as the interpreter reads them:
// int-or-var operands are 20 + int or 21 + var; arithmetic modes 18 int,
// 19 var; set 22, add 23; combine 24 set, 25 relative, 26 accumulate;
// targets 35-39; selectors 8-14.
class FVoskAnimScript {
 public:
  FVoskAnimScript &End() { return Cmd(0, {}); }
  FVoskAnimScript &WaitFrame() { return Cmd(1, {}); }
  FVoskAnimScript &SetOriginalPosition() { return Cmd(2, {}); }
  FVoskAnimScript &SetVar(uint32_t var, int32_t v) { return Cmd(4, {var, (uint32_t)v}); }
  FVoskAnimScript &CopyVar(uint32_t d, uint32_t s) { return Cmd(5, {d, s}); }
  FVoskAnimScript &AddInt(uint32_t d, uint32_t a, int32_t b) { return Cmd(6, {d, 18, a, (uint32_t)b}); }
  FVoskAnimScript &Divide(uint32_t d, int32_t a, int32_t b) { return Cmd(9, {d, 18, 18, (uint32_t)a, (uint32_t)b}); }
  FVoskAnimScript &Modulo(uint32_t d, int32_t a, int32_t b) { return Cmd(10, {d, 18, 18, (uint32_t)a, (uint32_t)b}); }
  FVoskAnimScript &Loop(int32_t count) { return Cmd(11, {(uint32_t)count}); }
  FVoskAnimScript &LoopEnd() { return Cmd(12, {}); }
  FVoskAnimScript &AddSpriteAttribute(uint32_t id, uint32_t var) { return Cmd(14, {id, var}); }
  FVoskAnimScript &SetTranslation(uint32_t var, uint32_t which) { return Cmd(18, {var, which}); }
  FVoskAnimScript &AddTranslation(uint32_t var, uint32_t which) { return Cmd(19, {var, which}); }
  // Selector 8-14, an int value, set (22) or add (23).
  FVoskAnimScript &UpdateAttribute(uint32_t selector, int32_t v, uint32_t how) {
    return Cmd(20, {selector, 20, (uint32_t)v, how});
  }
  FVoskAnimScript &ApplyTranslation() { return Cmd(21, {}); }
  FVoskAnimScript &ApplyScaleAndRotation() { return Cmd(22, {}); }
  FVoskAnimScript &WaitTransform() { return Cmd(24, {}); }
  FVoskAnimScript &SetYNormalization(uint32_t mode) { return Cmd(25, {mode}); }
  // Types 0-4 (commands 26-30): combine mode, delay, the parameter words.
  FVoskAnimScript &Transform(uint32_t type, uint32_t combine, uint32_t delay, std::vector<int32_t> params) {
    std::vector<uint32_t> w = {combine, delay};
    for (int32_t p : params) w.push_back((uint32_t)p);
    return Cmd(26 + type, w);
  }
  FVoskAnimScript &SetStartDelay(int32_t frames) { return Cmd(31, {(uint32_t)frames}); }
  FVoskAnimScript &Fade(uint32_t start, uint32_t target, uint32_t wait, uint32_t colour) {
    return Cmd(32, {start, target, wait, colour});
  }
  FVoskAnimScript &WaitFade() { return Cmd(33, {}); }
  // Any command, or any words.
  FVoskAnimScript &Cmd(uint32_t number, const std::vector<uint32_t> &operands) {
    words_.push_back(number);
    words_.insert(words_.end(), operands.begin(), operands.end());
    return *this;
  }
  Bytes Build() const;

 private:
  std::vector<uint32_t> words_;
};

}  // namespace romfix
