/*
 * Builds the game data members and creature records that tests feed to engine F's readers. The
 * member functions append fields in stored order through P8, P16 and P32, so the order of the
 * calls is the format. Creature records go through shared helpers: OrderOf places the four blocks,
 * Sum gives the checksum and Scramble hides the bytes. FPartyVoskel extends a record from
 * FBoxVoskel, and FBoxVoskelBlocks undoes the latter.
 */
#include "romfix/fvoskfix.h"

#include <cstring>

#include "base/qz_formats.h"

namespace romfix {
namespace {

void P8(Bytes &b, uint8_t v) { b.push_back(v); }
void P16(Bytes &b, uint16_t v) { b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8)); }
void P32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}

// The state is stepped before each word and its high half is XORed in, so a second call with the
// same seed restores the bytes. An odd last byte is left as it is.
void Scramble(uint8_t *p, size_t n, uint32_t seed) {
  uint32_t state = seed;
  for (size_t i = 0; i + 1 < n; i += 2) {
    state = state * QZ_F_SCRAMBLE_MUL + QZ_F_SCRAMBLE_ADD;
    p[i] ^= (uint8_t)(state >> 16);
    p[i + 1] ^= (uint8_t)(state >> 24);
  }
}

uint16_t Sum(const uint8_t *p, size_t n) {
  uint16_t s = 0;
  for (size_t i = 0; i + 1 < n; i += 2) s = (uint16_t)(s + (p[i] | p[i + 1] << 8));
  return s;
}

// Five personality bits give 0-31, and the remainder folds 24-31 back onto orders 0-7. The row
// returned gives, for each block letter, the slot it is stored in.
const uint8_t *OrderOf(uint32_t personality) { return QZ_F_VSK_BLOCK_AT[((personality >> 13) & 31) % 24]; }

}  // namespace

Bytes FSpeciesMember(const FSpecies &s) {
  Bytes b;
  for (uint8_t v : s.base) P8(b, v);
  P8(b, s.types[0]), P8(b, s.types[1]), P8(b, s.catchRate), P8(b, s.baseExp);
  P16(b, s.evYields), P16(b, s.heldItems[0]), P16(b, s.heldItems[1]);
  P8(b, s.genderRatio), P8(b, s.hatchCycles), P8(b, s.friendship), P8(b, s.expRate);
  P8(b, s.eggGroups[0]), P8(b, s.eggGroups[1]), P8(b, s.abilities[0]), P8(b, s.abilities[1]);
  P8(b, s.field26), P8(b, s.field27), P16(b, 0);
  for (uint32_t m : s.machines) P32(b, m);
  return b;
}

Bytes FExpMember(const std::vector<uint32_t> &entries) {
  Bytes b;
  for (uint32_t e : entries) P32(b, e);
  return b;
}

Bytes FLearnsetMember(const std::vector<std::pair<uint8_t, uint16_t>> &entries) {
  Bytes b;
  // The level sits above a 9-bit move number: level 5 with move 33 gives 0x0A21. Levels above 127
  // lose their top bit.
  for (const auto &[level, move] : entries) P16(b, (uint16_t)(level << 9 | (move & 0x1FF)));
  P16(b, 0xFFFF);
  return b;
}

Bytes FMoveMember(const FMove &m) {
  Bytes b;
  P16(b, m.effect);
  P8(b, m.moveClass), P8(b, m.power), P8(b, m.type), P8(b, m.accuracy), P8(b, m.pp), P8(b, m.effectChance);
  P16(b, m.range);
  P8(b, (uint8_t)m.priority), P8(b, m.flags), P8(b, m.contestEffect), P8(b, m.contestType);
  P16(b, 0);
  return b;
}

Bytes FItemMember(const FItem &i) {
  Bytes b;
  P16(b, i.price);
  P8(b, i.holdEffect), P8(b, i.holdEffectParam), P8(b, i.pluckEffect), P8(b, i.flingEffect), P8(b, i.flingPower),
      P8(b, i.naturalGiftPower);
  P16(b, i.packed);
  P8(b, i.fieldUse), P8(b, i.battleUse), P8(b, i.partyUse), P8(b, 0);
  b.insert(b.end(), i.partyParams, i.partyParams + 18);
  P32(b, 0);
  return b;
}

// Parameters 15-58 map to bit fields and bytes of the 18 parameter bytes; other numbers change
// nothing. Values are cut to the width of their field.
void FItemSetParam(FItem *i, uint32_t param, int32_t value) {
  uint8_t *b = i->partyParams;
  const uint32_t v = (uint32_t)value;
  // Rewrites one field inside a little-endian 32-bit word and keeps its neighbours, so parameters
  // can be set in any order.
  auto field = [&](uint32_t byte, uint32_t shift, uint32_t mask) {
    uint32_t w = 0;
    for (uint32_t n = 0; n < 4; n++) w |= (uint32_t)b[byte + n] << (8 * n);
    w = (w & ~(mask << shift)) | (v & mask) << shift;
    for (uint32_t n = 0; n < 4; n++) b[byte + n] = (uint8_t)(w >> (8 * n));
  };
  if (param >= 15 && param <= 26) field(0, param - 15, 1);
  else if (param >= 27 && param <= 31) field(0, 12 + 4 * (param - 27), 0xF);
  else if (param == 32) b[4] = (uint8_t)((b[4] & ~0xF) | (v & 0xF));
  else if (param == 33) b[4] = (uint8_t)((b[4] & ~0x30) | (v & 3) << 4);
  else if (param >= 34 && param <= 43) {
    // Ten single bits that run across a byte border: parameter 35 is bit 7 of b[4] and 36 is bit 0
    // of b[5].
    const uint32_t bit = 6 + param - 34;
    uint32_t half = (uint32_t)b[4] | (uint32_t)b[5] << 8;
    half = (half & ~(1u << bit)) | (v & 1) << bit;
    b[4] = (uint8_t)half, b[5] = (uint8_t)(half >> 8);
  } else if (param >= 44 && param <= 47) b[6] = (uint8_t)((b[6] & ~(1u << (param - 44))) | (v & 1) << (param - 44));
  else if (param >= 48 && param <= 53) b[7 + param - 48] = (uint8_t)v;
  else if (param == 54) b[13] = (uint8_t)v;
  else if (param == 55) b[14] = (uint8_t)v;
  else if (param >= 56 && param <= 58) b[15 + param - 56] = (uint8_t)v;
}

Bytes FEvolutionMember(const std::vector<FEvolution> &entries) {
  Bytes b;
  for (const FEvolution &e : entries) P16(b, e.method), P16(b, e.param), P16(b, e.target);
  // Room for seven entries of 6 bytes; missing ones are zero and extra ones are cut off.
  b.resize(42, 0);
  return b;
}

Bytes FTrainerMember(const FTrainer &t) {
  Bytes b = {t.partyType, t.trainerClass, t.param2, t.partySize};
  for (uint16_t item : t.items) P16(b, item);
  P32(b, t.param8), P32(b, t.battleType);
  b.resize(52, 0);
  return b;
}

// The party type decides the record's length: 1 adds the moves, 2 the item and 3 both, with the
// item first. Other values add neither.
Bytes FTrainerPartyMember(uint32_t partyType, const std::vector<FTrainerMon> &mons) {
  Bytes b;
  for (const FTrainerMon &m : mons) {
    P16(b, m.difficulty), P16(b, m.level), P16(b, m.speciesWord);
    if (partyType == 2 || partyType == 3) P16(b, m.item);
    if (partyType == 1 || partyType == 3)
      for (uint16_t move : m.moves) P16(b, move);
    P16(b, m.ball);
  }
  return b;
}

// An offset is a byte position in the table, where each message takes 4 bytes. Trainers with 2, 0
// and 1 messages get offsets 0, 8 and 8, so one without messages shares the next one's offset.
void FTrainerMessages(const std::vector<std::vector<uint16_t>> &typesByTrainer, Bytes *table, Bytes *offsets) {
  table->clear(), offsets->clear();
  for (size_t id = 0; id < typesByTrainer.size(); id++) {
    P16(*offsets, (uint16_t)table->size());
    for (uint16_t type : typesByTrainer[id]) P16(*table, (uint16_t)id), P16(*table, type);
  }
}

// Layout: personality at 0, flags at 4, checksum at 6, then the four 32-byte blocks. The input
// must hold at least 128 bytes in the order A to D.
Bytes FBoxVoskel(uint32_t personality, uint16_t flags, const Bytes &blocksABCD) {
  Bytes r;
  P32(r, personality);
  P16(r, flags);
  P16(r, 0);
  r.resize(136, 0);
  const uint8_t *at = OrderOf(personality);
  for (int letter = 0; letter < 4; letter++)
    std::memcpy(&r[8 + 32 * at[letter]], &blocksABCD[32 * letter], 32);
  // Must be taken before scrambling: the sum covers the clear words and is itself the seed.
  const uint16_t sum = Sum(&r[8], 128);
  r[6] = (uint8_t)sum, r[7] = (uint8_t)(sum >> 8);
  Scramble(&r[8], 128, sum);
  return r;
}

Bytes FPartyVoskel(uint32_t personality, uint16_t flags, const Bytes &blocksABCD, const Bytes &partyPart) {
  Bytes r = FBoxVoskel(personality, flags, blocksABCD);
  Bytes party = partyPart;
  party.resize(100, 0);
  // The party part has its own scramble, seeded with the personality instead of the checksum.
  Scramble(party.data(), party.size(), personality);
  r.insert(r.end(), party.begin(), party.end());
  return r;
}

// Descrambles with the stored checksum, then puts the blocks back in the order A to D. The
// checksum is not verified, and bytes past 136 are ignored, so party records work too.
Bytes FBoxVoskelBlocks(const Bytes &record) {
  Bytes clear(record.begin(), record.begin() + 136);
  const uint32_t personality = clear[0] | clear[1] << 8 | clear[2] << 16 | (uint32_t)clear[3] << 24;
  Scramble(&clear[8], 128, (uint32_t)(clear[6] | clear[7] << 8));
  Bytes blocks(128);
  const uint8_t *at = OrderOf(personality);
  for (int letter = 0; letter < 4; letter++) std::memcpy(&blocks[32 * letter], &clear[8 + 32 * at[letter]], 32);
  return blocks;
}

// Scrambles 3200 words from the first or, when backward, from the last. The word handled first is
// replaced by the seed, so its plain pixels are lost; the next one is XORed with the low half of
// seed * mul + add.
Bytes FVoskPicture(const Bytes &plain, uint16_t seed, bool backward, uint32_t mul, uint32_t add) {
  Bytes pixels(plain);
  pixels.resize(6400, 0);
  uint32_t state = seed;
  for (int n = 0; n < 3200; n++) {
    const int w = backward ? 3199 - n : n;
    uint16_t v = (uint16_t)(pixels[2 * w] | pixels[2 * w + 1] << 8);
    // The reader's state starts at the first word's stored value.
    v = n == 0 ? seed : (uint16_t)(v ^ (state & 0xFFFF));
    pixels[2 * w] = (uint8_t)v;
    pixels[2 * w + 1] = (uint8_t)(v >> 8);
    state = state * mul + add;
  }
  return G2dFile({G2dChar(10, 20, 3, pixels)});
}

Bytes FVoskAnimScript::Build() const {
  Bytes b;
  for (uint32_t w : words_)
    for (int i = 0; i < 4; i++) b.push_back((uint8_t)(w >> (8 * i)));
  return b;
}

}  // namespace romfix
