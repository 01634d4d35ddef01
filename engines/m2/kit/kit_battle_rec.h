// Engine M2's kit: battle recordings as the save keeps them. A recording is
// 6308 bytes: a 128-byte profile of its owner, the 68-byte header that
// summarises it (its own checksum over 56 bytes), and the 6112-byte body
// (setup, recorded input, four parties, four clients, marker, checksum),
// scrambled with a seed made from the body's checksum. Recorded creatures are
// plain 112-byte records. The kit's recorded battle is the battle cases'
// trainer battle (the kit party against trainer 10), three turns and the
// trainer's switch, with the seed it was fought with.
#pragma once
#include <cstdint>
#include <vector>

#include "kit_gift_record.h"
#include "kit_rec_chunks.h"

namespace m2kit {

using RecordingBytes = std::vector<uint8_t>;

constexpr uint32_t kRecSize = 6308, kRecHeaderAt = 128, kRecBodyAt = 196, kRecBodySize = 6108;
constexpr uint32_t kRecMarker = 0xE281, kRecVersion = 100, kRecSaveMagic = 0x31053527;
constexpr uint32_t kRecInputAt = 56, kRecPartiesAt = 3128, kRecClientsAt = 5832;

// One recorded creature, by its fields.
struct RecVsk {
  uint32_t personality = 0;
  uint16_t flags = 0;  // bit 2 invalid egg, bits 3-10 nature, bit 11 special origin
  uint16_t species = 0, item = 0;
  uint32_t trainerId = 0, exp = 0;
  uint8_t friendship = 0, ability = 0;
  uint8_t effort[6] = {};
  uint16_t moves[4] = {};
  uint8_t pp[4] = {}, ppUps[4] = {};
  uint32_t ivWord = 0;
  uint8_t formSexBits = 0;  // bit 0 special encounter, bits 1-2 sex, 3-7 form
  std::vector<uint16_t> nickname, trainerName;  // unwritten units stay 0xFFFF / 0
  uint8_t ball = 4, language = 2;
  uint32_t condition = 0;
  uint8_t level = 1, fame = 0;
  uint16_t stats[7] = {};  // HP, max HP, then the five others in the battle part's order
};

struct RecClient {
  uint16_t kind = 0;  // 0 absent, 1 player identity, 2 trainer
  uint16_t chatter = 0;
  RecordingBytes payload;  // up to 64 bytes
};

struct Recording {
  uint8_t seed[24] = {};
  uint8_t fieldStatus[16] = {};
  uint8_t options[4] = {};
  uint16_t battleMusic = 0, winMusic = 0, sync = 0, packed = 0;
  RecBytes input;
  std::vector<RecVsk> parties[4];
  uint16_t capacity[4] = {};
  RecClient clients[4];
  // The header.
  uint32_t modeIndex = 0;  // the kit's mode table holds id 3 i + 1 at index i
  uint16_t value = 0;
  uint8_t secure = 0;
  uint64_t number = 0;
  // The profile.
  std::vector<uint16_t> ownerName;
  uint32_t ownerId = 0;
  uint8_t ownerSex = 0;
};

inline void RecPut16(RecordingBytes &b, uint32_t at, uint32_t v) {
  b[at] = (uint8_t)v;
  b[at + 1] = (uint8_t)(v >> 8);
}
inline void RecPut32(RecordingBytes &b, uint32_t at, uint32_t v) {
  RecPut16(b, at, v);
  RecPut16(b, at + 2, v >> 16);
}
inline uint16_t RecGet16(const RecordingBytes &b, uint32_t at) { return (uint16_t)(b[at] | b[at + 1] << 8); }

inline void RecPutVsk(RecordingBytes &b, uint32_t at, const RecVsk &v) {
  RecPut32(b, at, v.personality);
  RecPut16(b, at + 4, v.flags & 0x0FFCu);
  RecPut16(b, at + 6, v.species);
  RecPut16(b, at + 8, v.item);
  RecPut32(b, at + 12, v.trainerId);
  RecPut32(b, at + 16, v.exp);
  b[at + 20] = v.friendship;
  b[at + 21] = v.ability;
  for (uint32_t i = 0; i < 6; i++) b[at + 22 + i] = v.effort[i];
  for (uint32_t i = 0; i < 4; i++) {
    RecPut16(b, at + 28 + 2 * i, v.moves[i]);
    b[at + 36 + i] = v.pp[i];
    b[at + 40 + i] = v.ppUps[i];
  }
  RecPut32(b, at + 44, v.ivWord);
  b[at + 48] = v.formSexBits;
  for (uint32_t i = 0; i < 11; i++) RecPut16(b, at + 50 + 2 * i, i < v.nickname.size() ? v.nickname[i] : 0xFFFF);
  for (uint32_t i = 0; i < 8; i++) RecPut16(b, at + 72 + 2 * i, i < v.trainerName.size() ? v.trainerName[i] : 0);
  b[at + 88] = v.ball;
  b[at + 89] = v.language;
  RecPut32(b, at + 92, v.condition);
  b[at + 96] = v.level;
  b[at + 97] = v.fame;
  for (uint32_t i = 0; i < 7; i++) RecPut16(b, at + 98 + 2 * i, v.stats[i]);
}

// The header's species and form-and-sex bits from the recorded parties, as
// the game's saver builds them: two sides of six, or four parties of three
// in the four-party modes (16-19 and 22); eggs are left out.
inline void RecPutHeader(RecordingBytes &out, const Recording &r) {
  const bool four = (r.modeIndex >= 16 && r.modeIndex <= 19) || r.modeIndex == 22;
  const uint32_t clients = four ? 4 : 2, creatures = four ? 3 : 6;
  uint32_t i = 0;
  for (uint32_t j = 0; j < clients; j++)
    for (uint32_t k = 0; k < creatures; k++, i++) {
      if (k >= r.parties[j].size()) continue;
      const RecVsk &v = r.parties[j][k];
      if ((v.ivWord & (1u << 30)) || (v.flags & 4)) continue;
      RecPut16(out, kRecHeaderAt + 2 * i, v.species);
      out[kRecHeaderAt + 24 + i] = (uint8_t)(((v.formSexBits >> 3) & 0x1F) | ((v.formSexBits & 2) << 6));
    }
  RecPut16(out, kRecHeaderAt + 36, r.value);
  RecPut16(out, kRecHeaderAt + 38, 3 * r.modeIndex + 1);
  RecPut16(out, kRecHeaderAt + 40, kRecMarker);
  out[kRecHeaderAt + 42] = r.secure;
  out[kRecHeaderAt + 43] = (uint8_t)kRecVersion;
  for (uint32_t k = 0; k < 8; k++) out[kRecHeaderAt + 56 + k] = (uint8_t)(r.number >> (8 * k));
  RecPut16(out, kRecHeaderAt + 64, GiftCrc16(out.data() + kRecHeaderAt, 56));
}

// The whole recording: profile, header and the body, checksummed and
// scrambled as the save holds it. `scramble` false leaves the body plain
// (as the game holds its current recording).
inline RecordingBytes RecordingImage(const Recording &r, bool scramble = true) {
  RecordingBytes out(kRecSize, 0);
  // The profile: name, trainer id, sex, its checksum over 124 bytes.
  for (uint32_t i = 0; i < 8; i++) RecPut16(out, 2 * i, i < r.ownerName.size() ? r.ownerName[i] : 0xFFFF);
  RecPut32(out, 16, r.ownerId);
  out[20] = r.ownerSex;
  RecPut16(out, 124, GiftCrc16(out.data(), 124));
  RecPutHeader(out, r);
  const uint32_t body = kRecBodyAt;
  for (uint32_t i = 0; i < 24; i++) out[body + i] = r.seed[i];
  for (uint32_t i = 0; i < 16; i++) out[body + 24 + i] = r.fieldStatus[i];
  for (uint32_t i = 0; i < 4; i++) out[body + 40 + i] = r.options[i];
  RecPut16(out, body + 44, r.battleMusic);
  RecPut16(out, body + 46, r.winMusic);
  RecPut16(out, body + 48, r.sync);
  RecPut16(out, body + 50, r.packed);
  RecPut32(out, body + 52, (uint32_t)r.input.size());
  for (uint32_t i = 0; i < r.input.size() && i < 3072; i++) out[body + kRecInputAt + i] = r.input[i];
  for (uint32_t p = 0; p < 4; p++) {
    if (r.parties[p].empty()) continue;
    const uint32_t at = body + kRecPartiesAt + 676 * p;
    RecPut16(out, at, r.capacity[p]);
    RecPut16(out, at + 2, (uint32_t)r.parties[p].size());
    for (uint32_t k = 0; k < r.parties[p].size() && k < 6; k++) RecPutVsk(out, at + 4 + 112 * k, r.parties[p][k]);
  }
  for (uint32_t c = 0; c < 4; c++) {
    const uint32_t at = body + kRecClientsAt + 68 * c;
    RecPut16(out, at, r.clients[c].kind);
    RecPut16(out, at + 2, r.clients[c].chatter);
    for (uint32_t i = 0; i < r.clients[c].payload.size() && i < 64; i++) out[at + 4 + i] = r.clients[c].payload[i];
  }
  RecPut16(out, body + 6104, kRecMarker);
  const uint16_t crc = GiftCrc16(out.data() + body, kRecBodySize);
  RecPut16(out, body + 6108, crc);
  if (scramble) {
    uint32_t state = crc | (uint32_t)(uint16_t)~crc << 16;
    for (uint32_t i = 0; i < kRecBodySize / 2; i++) {
      state = QZ_M2_SCRAMBLE_MUL * state + QZ_M2_SCRAMBLE_ADD;
      out[body + 2 * i] ^= (uint8_t)(state >> 16);
      out[body + 2 * i + 1] ^= (uint8_t)(state >> 24);
    }
  }
  return out;
}

// ---------------------------------------------------------------- the kit's recorded battle

inline uint32_t RecFight(uint32_t move, uint32_t target) { return 1 | target << 4 | move << 7; }
inline uint32_t RecSwitch(uint32_t slot, uint32_t member) { return 3 | slot << 4 | member << 7; }

// The player's name in the battle cases (two letters), and trainer 10.
constexpr uint16_t kRecPlayerName[3] = {0x101, 0x102, 0xFFFF};
constexpr uint32_t kRecTrainer = 10, kRecTrainerItem = 621;
constexpr uint32_t kRecMoveOwn = 280, kRecMoveSpecial = 281, kRecMoveStatus = 282;

// The kit party as the battle starts: a level-20 species 1 and a level-15
// species 3, first trained by the player, IVs 0, the first personality.
inline std::vector<RecVsk> RecKitParty() {
  RecVsk lead;
  lead.flags = 20 << 3;
  lead.species = 1;
  lead.exp = 8000;
  lead.friendship = 70;
  lead.ability = 65;
  lead.moves[0] = kRecMoveOwn;
  lead.moves[1] = kRecMoveSpecial;
  lead.moves[2] = kRecMoveStatus;
  lead.pp[0] = 35;
  lead.pp[1] = 25;
  lead.pp[2] = 40;
  lead.formSexBits = 2;
  lead.trainerName = {0x101, 0x102, 0xFFFF, 0, 0, 0, 0, 0xFFFF};
  lead.level = 20;
  const uint16_t leadStats[7] = {48, 48, 21, 24, 25, 31, 31};
  for (uint32_t i = 0; i < 7; i++) lead.stats[i] = leadStats[i];
  RecVsk second = lead;
  second.flags = 17 << 3;
  second.species = 3;
  second.exp = 3375;
  second.ability = 20;
  second.moves[1] = second.moves[2] = 0;
  second.pp[0] = 35;
  second.pp[1] = second.pp[2] = 0;
  second.formSexBits = 4;
  second.level = 15;
  const uint16_t secondStats[7] = {49, 49, 29, 29, 29, 31, 38};
  for (uint32_t i = 0; i < 7; i++) second.stats[i] = secondStats[i];
  return {lead, second};
}

// Trainer 10's party: a level-10 species 29 and a level-3 species 3, both
// knowing move 281.
inline std::vector<RecVsk> RecTrainerParty() {
  RecVsk a;
  a.personality = 12680;
  a.flags = 24 << 3;
  a.species = 29;
  a.trainerId = 0x3190;
  a.exp = 1000;
  a.friendship = 255;
  a.ability = 38;
  a.moves[0] = kRecMoveSpecial;
  a.pp[0] = 25;
  a.formSexBits = 2;
  a.trainerName.assign(8, 0);
  a.level = 10;
  const uint16_t aStats[7] = {31, 31, 14, 15, 13, 13, 13};
  for (uint32_t i = 0; i < 7; i++) a.stats[i] = aStats[i];
  RecVsk b = a;
  b.personality = 4232;
  b.flags = 16 << 3;
  b.species = 3;
  b.trainerId = 0x1090;
  b.exp = 27;
  b.ability = 20;
  b.formSexBits = 4;
  b.level = 3;
  const uint16_t bStats[7] = {17, 17, 9, 8, 9, 11, 12};
  for (uint32_t i = 0; i < 7; i++) b.stats[i] = bStats[i];
  return {a, b};
}

// The kit's recorded battle: the player fights with move 280 each turn, the
// trainer with 281; its lead falls on turn 2 and it sends its second, which
// falls on turn 3. The seed is the one the battle was fought from.
inline Recording KitRecordedBattle() {
  Recording r;
  const uint8_t seed[24] = {0x44, 0x48, 0x39, 0xf6, 0x09, 0x65, 0x2f, 0x53, 0x65, 0x89, 0x07, 0x6c,
                            0x65, 0x8b, 0x58, 0x5d, 0xc3, 0x9e, 0x26, 0x00, 0x00, 0x00, 0x00, 0x00};
  for (uint32_t i = 0; i < 24; i++) r.seed[i] = seed[i];
  r.options[0] = 1;
  r.options[1] = 2;
  r.battleMusic = 1128;
  r.winMusic = 1149;
  r.packed = 0x8001;  // a trainer battle, single, the shooter on
  const RecBytes turn = RecActionsChunk(
      {{0, {RecFight(kRecMoveOwn, 1)}}, {1, {RecFight(kRecMoveSpecial, 0)}}}, true);
  r.input = RecStream({RecTurnChunk(), turn, turn, RecActionsChunk({{0, {0}}, {1, {RecSwitch(0, 1)}}}), turn});
  r.parties[0] = RecKitParty();
  r.parties[1] = RecTrainerParty();
  r.capacity[0] = r.capacity[1] = 6;
  // The player's identity: its name (two letters and the end), the end of
  // its unused second half, its language and edition.
  r.clients[0].kind = 1;
  r.clients[0].payload = {0x01, 0x01, 0x02, 0x01, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff,
                          0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0x02, 0x17};
  // Trainer 10: flag word 0, class 0, its one potion, no name, two empty
  // sentences.
  RecordingBytes trainer(64, 0);
  RecPut16(trainer, 4, kRecTrainer);
  RecPut16(trainer, 8, kRecTrainerItem);
  RecPut16(trainer, 16, 0xFFFF);
  for (uint32_t at : {48u, 56u}) {
    RecPut16(trainer, at, 0xFFFF);
    RecPut32(trainer, at + 4, 0xFFFFFFFFu);
  }
  r.clients[1].kind = 2;
  r.clients[1].payload = trainer;
  r.ownerName = {0x101, 0x102, 0xFFFF};
  return r;
}

// The recordings of the kit's saved game: the kit's battle as the player's
// own (slot 0) and as two saved videos of other owners, the second marked
// secure (slots 1 and 2); slot 3 stays empty.
inline std::vector<Recording> KitSavedRecordings() {
  std::vector<Recording> r(3, KitRecordedBattle());
  r[1].ownerName = {0x141, 0x142, 0x143, 0xFFFF};
  r[1].ownerId = 0x1234;
  r[1].number = 123456789012ull;
  r[1].value = 5;
  r[2].ownerName = {0x151, 0x152, 0xFFFF};
  r[2].ownerSex = 1;
  r[2].number = 4321;
  r[2].secure = 1;
  return r;
}

} // namespace m2kit
