// Creature data writers of engines M1 and M2 (see vskfix.h).
#include "romfix/vskfix.h"

#include "base/qz_formats.h"

namespace romfix {
namespace {

// Stores the low 16 bits, low byte first, and drops the rest; `b` must already reach past `at` +
// 1.
void Put16At(Bytes &b, uint32_t at, uint32_t v) {
  b[at] = (uint8_t)v;
  b[at + 1] = (uint8_t)(v >> 8);
}
void Put32At(Bytes &b, uint32_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}
// Every unit after the name becomes 0xFFFF. A name of `chars` units or more is cut and gets no end
// mark.
void NameAt(Bytes &b, uint32_t at, const std::u16string &s, uint32_t chars) {
  for (uint32_t c = 0; c < chars; c++) Put16At(b, at + 2 * c, c < s.size() ? s[c] : 0xFFFF);
}
// The generator steps before each word, so the seed itself is never XORed in. Running it again
// with the same seed restores the bytes.
void Scramble(Bytes &b, uint32_t at, uint32_t size, uint32_t seed, const VskStream &g) {
  for (uint32_t i = 0; i + 1 < size; i += 2) {
    seed = seed * g.mul + g.add;
    b[at + i] ^= (uint8_t)(seed >> 16);
    b[at + i + 1] ^= (uint8_t)(seed >> 24);
  }
}

} // namespace

// Reads the row as factorial digits, each picking one of the slots still free. Row 8 gives digits
// 1, 1, 0, 0, so blocks 0 to 3 lie at 32, 64, 0 and 96.
uint32_t VskBlockAt(uint32_t row, uint32_t block) {
  uint32_t r = row % 24, left[4] = {0, 1, 2, 3}, n = 4, pos[4];
  for (uint32_t k = 0, f = 6; k < 4; k++) {
    const uint32_t i = r / f;
    r %= f;
    // Indexed by block, so the result is where a block lies, not which block fills a slot.
    pos[k] = left[i];
    for (uint32_t j = i; j + 1 < n; j++) left[j] = left[j + 1];
    n--;
    f = n > 1 ? f / n : 1;
  }
  return pos[block & 3] * 32;
}

Bytes VskBlockOrderTable() {
  Bytes b;
  for (uint32_t row = 0; row < 32; row++)
    for (uint32_t k = 0; k < 4; k++) b.push_back((uint8_t)VskBlockAt(row, k));
  return b;
}

VskStream M1VskStream() { return {QZ_M1_STREAM_MUL, QZ_M1_STREAM_ADD}; }
VskStream M2VskStream() { return {QZ_M2_VSK_MUL, QZ_M2_VSK_ADD}; }

Bytes VskRecord(const VskFields &v, const VskStream &stream, bool scramble) {
  Bytes b(220, 0);
  Put32At(b, 0, v.personality);
  // Bits 13-17 of the personality choose the order; the 8 added below skips the header.
  const uint32_t row = (v.personality >> 13) & 31;
  const uint32_t a = 8 + VskBlockAt(row, 0), bb = 8 + VskBlockAt(row, 1), c = 8 + VskBlockAt(row, 2),
                 d = 8 + VskBlockAt(row, 3);
  Put16At(b, a, v.species);
  Put16At(b, a + 2, v.item);
  Put32At(b, a + 4, v.trainerId);
  Put32At(b, a + 8, v.exp);
  b[a + 12] = v.friendship, b[a + 13] = v.ability, b[a + 15] = v.language;
  for (uint32_t s = 0; s < 6; s++) b[a + 16 + s] = v.effort[s];
  for (uint32_t m = 0; m < 4; m++) {
    Put16At(b, bb + 2 * m, v.moves[m]);
    b[bb + 8 + m] = v.pp[m];
    b[bb + 12 + m] = v.ppUps[m];
  }
  Put32At(b, bb + 16, v.ivWord);
  b[bb + 24] = v.formBits, b[bb + 25] = v.nature;
  NameAt(b, c, v.nickname, 11);
  b[c + 23] = v.version;
  NameAt(b, d, v.trainerName, 8);
  Put16At(b, d + 24, v.metPlace);
  b[d + 26] = v.virus, b[d + 27] = v.ball, b[d + 28] = v.metLevel;
  Put32At(b, 136, v.status);
  b[140] = v.level;
  Put16At(b, 142, v.hp);
  for (uint32_t s = 0; s < 6; s++) Put16At(b, 144 + 2 * s, v.stats[s]);
  // Sums the 64 open data words modulo 65536. This must follow every block write and precede
  // scrambling, because the sum is also the seed.
  uint16_t sum = 0;
  for (uint32_t i = 8; i < 136; i += 2) sum = (uint16_t)(sum + (b[i] | b[i + 1] << 8));
  Put16At(b, 6, sum);
  if (!scramble) {
    Put16At(b, 4, 3);  // both parts open
    return b;
  }
  // The first 8 bytes stay open, since they hold both seeds: the personality and the checksum.
  Scramble(b, 8, 128, sum, stream);
  Scramble(b, 136, 84, v.personality, stream);
  return b;
}

Bytes M1PersonalMember(const M1Personal &p) {
  Bytes b(60, 0);
  for (int i = 0; i < 6; i++) b[i] = p.base[i];
  b[6] = p.types[0], b[7] = p.types[1];
  b[18] = p.sexRatio, b[19] = p.eggCycles, b[20] = p.friendship, b[21] = p.growth;
  b[22] = p.eggGroups[0], b[23] = p.eggGroups[1];
  b[24] = p.abilities[0], b[25] = p.abilities[1], b[26] = p.abilities[2];
  Put16At(b, 28, p.formRecord);
  Put16At(b, 30, p.graphicsIndex);
  b[32] = p.forms;
  // The flag shares byte 33 as its top bit, apart from the form count in byte 32.
  if (p.paletteForms) b[33] |= 0x80;
  Put16At(b, 34, p.baseExp);
  for (uint32_t w = 0; w < 4; w++) Put32At(b, 40 + 4 * w, p.machines[w]);
  Put32At(b, 56, p.tutors);
  return b;
}

// Always 404 bytes: missing levels stay zero and entries past level 100 are ignored.
Bytes M1GrowthMember(const std::vector<uint32_t> &entries) {
  Bytes b(101 * 4, 0);
  for (uint32_t l = 0; l < 101 && l < entries.size(); l++) Put32At(b, 4 * l, entries[l]);
  return b;
}

Bytes M1LearnsetMember(const std::vector<std::pair<uint16_t, uint16_t>> &entries, bool ended) {
  Bytes b;
  auto add = [&b](uint32_t v) {
    for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
  };
  // Entries keep the caller's order. Level 5 with move 33 becomes 0x00050021, stored as 21 00 05
  // 00.
  for (const auto &[level, move] : entries) add((uint32_t)level << 16 | move);
  if (ended) add(0xFFFFFFFFu);
  return b;
}

// Signed fields are stored as two's complement, so a priority of -1 becomes 0xFF.
Bytes M1MoveMember(const M1Move &m) {
  Bytes b(36, 0);
  b[0] = m.type, b[1] = m.quality, b[2] = m.category, b[3] = m.power, b[4] = m.accuracy, b[5] = m.pp;
  b[6] = (uint8_t)m.priority, b[7] = m.hits;
  Put16At(b, 8, m.effect);
  for (int i = 0; i < 4; i++) b[10 + i] = m.condition[i];
  b[14] = m.critClass, b[15] = m.byte15;
  Put16At(b, 16, m.value28);
  b[18] = (uint8_t)m.drain, b[19] = (uint8_t)m.recoil, b[20] = m.byte20;
  // Effect i is split over three parallel arrays, at bytes 21, 24 and 27 plus i; bytes 30 and 31
  // stay zero.
  for (int i = 0; i < 3; i++) {
    b[21 + i] = m.statStats[i];
    b[24 + i] = (uint8_t)m.statStages[i];
    b[27 + i] = m.statChances[i];
  }
  Put32At(b, 32, m.flags);
  return b;
}

} // namespace romfix
