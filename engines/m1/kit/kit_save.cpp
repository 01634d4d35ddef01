// Engine M1's kit: the save descriptors and the clock's tables. The main save's two copies lie at
// 0 and 0x24000; the extra blocks, one copy each, follow from 0x48000 and
// stay clear of the outside-save area at 0x7F800.
#include "m1kit.h"

#include <iterator>

#include "base/qz_formats.h"
#include "romfix/kitfix.h"

namespace m1kit {
namespace {

// Lays out a save card image and the tables that describe it. GameSaveBlockSizes fixes the order
// and sizes of the main save's blocks, KitSavedGame fills them, and KitSavedCard packs one such
// list into both copies. SaveTables takes the copies' addresses from the same constants as the
// card, so tables and image agree. The gift and symbol blocks go through KitScrambleGifts as their
// last step, once their plain fields are set. The extra blocks get addresses here but no contents.
void PutSaveWord(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back(uint8_t(v >> (8 * i)));
}

// Six words, 24 bytes, with the pointer left 0; the extra blocks' table strings nine of these
// together.
Bytes SaveDescriptor(uint32_t count, uint32_t copy1, uint32_t copy2, uint32_t area) {
  Bytes b;
  for (uint32_t v : {0u, count, copy1, copy2, area, kGameSaveMagic}) PutSaveWord(b, v);  // the table is the program's
  return b;
}

} // namespace

// A size's position is its block number: 0 is the 992-byte block, 1 to 24 have 4080 bytes, 25 is
// the bag and 68 the last. An entry added in the middle would shift the numbers that KitSavedGame
// uses.
std::vector<uint32_t> GameSaveBlockSizes() {
  std::vector<uint32_t> s{992};
  s.insert(s.end(), 24, 4080);
  for (uint32_t v : {2496, 1332, 104,  156, 4920, 1988, 3412, 44,  1624, 2708, 428, 1004, 92,  480, 168, 1120,
                     5120, 676,  732,  844, 1002, 248,  764,  148, 860,  460,  360, 236,  432, 26,  1236, 52,
                     60,   428,  2960, 156, 2128, 40,   644,  16,  92,   364,  64,  252})
    s.push_back(v);
  return s;
}

// The blocks start as zeroes of their listed sizes, and some are then replaced whole, so a builder
// must return just the listed size. The references taken below stay valid because the outer vector
// no longer grows.
std::vector<Bytes> KitSavedGame(bool introSave) {
  std::vector<Bytes> b;
  for (uint32_t size : GameSaveBlockSizes()) b.emplace_back(size, 0);
  // Writes the low n bytes of v, lowest first; the caller must keep at + n within the block.
  const auto put = [](Bytes &block, uint32_t at, uint32_t v, uint32_t n) {
    for (uint32_t i = 0; i < n; i++) block[at + i] = uint8_t(v >> (8 * i));
  };
  b[25] = KitSavedBag();
  b[34] = KitSavedGift();
  put(b[26], 0, 6, 4);  // an empty party of six places
  Bytes &trainer = b[27];
  // Eight 16-bit letters, A to H, in bytes 4 to 19.
  for (uint32_t i = 0; i < 8; i++) put(trainer, 4 + 2 * i, 0x41 + i, 2);
  put(trainer, 36, 12, 2);
  trainer[38] = 34;
  trainer[39] = 56;
  trainer[44] = introSave ? 1 : 0;
  Bytes &player = b[28];
  // The mirror begins with the zone number, which KitSavedGameOnRail replaces. The two positions
  // after it are 0x88000, eight and a half steps of 0x10000.
  put(player, kKitSavedPlayerMirror, 7, 2);
  put(player, kKitSavedPlayerMirror + 4, (8 << 16) + 0x8000, 4);
  put(player, kKitSavedPlayerMirror + 12, (8 << 16) + 0x8000, 4);
  put(player, kKitSavedPlayerMirror + 24, 0x4000, 2);
  player[115] = 2;
  Bytes &actors = b[41];
  put(actors, 0, kKitActorInUse, 4);
  put(actors, 18, 5, 2);  // object code
  put(actors, 38, 3, 2);
  put(actors, 42, 5, 2);
  put(actors, 44, 0x1000, 4);
  // The flags follow the 16-bit work values, eight to a byte: flag 13 would be bit 5 of the second
  // flag byte.
  b[45][kKitEventWorkValues * 2 + kKitSavedFlag / 8] |= 1 << (kKitSavedFlag % 8);
  b[38] = KitSavedRecords();
  b[40] = KitSavedMailbox();
  b[54] = KitSavedShortcuts();
  b[66] = KitSavedHallOfFameTeam();
  b[30] = KitSavedFriendList();
  b[31] = KitSavedRoster();
  b[57] = KitSavedSubwayPlay();
  b[58] = KitSavedSubwayScore();
  b[59] = KitSavedSubwayOnline();
  b[61] = KitSavedSymbols();
  b[63] = KitSavedSurvey();
  return b;
}

// Starts from the ordinary saved game and changes only the player's mirror: the zone, the eight
// location bytes from 16 on and the rail mark. The plain position at 4 and 12 stays as it was.
std::vector<Bytes> KitSavedGameOnRail(uint32_t zone, uint16_t line, uint16_t progress) {
  std::vector<Bytes> b = KitSavedGame();
  uint8_t *at = &b[28][kKitSavedPlayerMirror];
  at[0] = uint8_t(zone), at[1] = uint8_t(zone >> 8);
  // The rail location: line, on a line (1), key right (2), side 0, step.
  const uint8_t location[8] = {uint8_t(line), uint8_t(line >> 8), 1, 2, 0, 0, uint8_t(progress), uint8_t(progress >> 8)};
  std::copy(std::begin(location), std::end(location), at + 16);
  at[26] = 1;  // on a rail
  return b;
}

// What neither copy covers stays 0xFF, as erased flash reads. Both copies hold the same blocks;
// only the last argument differs, 4 for the first and 3 for the second.
Bytes KitSavedCard(const std::vector<Bytes> &blocks) {
  Bytes card(0x80000, 0xFF);
  const Bytes first = romfix::SaveCopy(GameSaveBlockSizes(), blocks, kGameSaveMagic, 4);
  const Bytes second = romfix::SaveCopy(GameSaveBlockSizes(), blocks, kGameSaveMagic, 3);
  std::copy(first.begin(), first.end(), card.begin() + kGameSaveCopy1);
  std::copy(second.begin(), second.end(), card.begin() + kGameSaveCopy2);
  return card;
}

// Rounds the used size up to a multiple of 256: 0x1201 becomes 0x1300, while 0x1200 stays.
uint32_t ExtraSaveArea(uint32_t extra) { return (romfix::SaveUsed({kExtraSaveSizes[extra]}) + 0xFF) & ~0xFFu; }

// Adds up the areas of the extras before this one, so extra 0 starts right behind the second
// copy's area and a changed size moves the later ones.
uint32_t ExtraSaveAt(uint32_t extra) {
  uint32_t at = kGameSaveCopy2 + kGameSaveArea;
  for (uint32_t i = 0; i < extra; i++) at += ExtraSaveArea(i);
  return at;
}

void SaveTables(std::vector<Table> &t) {
  t.push_back({"save_blocks_save_block_data", "ptr,u32*5",
               SaveDescriptor(kGameSaveBlocks, kGameSaveCopy1, kGameSaveCopy2, kGameSaveArea)});
  Bytes extra;
  for (uint32_t i = 0; i < 9; i++) {
    // An extra has one copy, so both copy addresses are the same.
    Bytes d = SaveDescriptor(1, ExtraSaveAt(i), ExtraSaveAt(i), ExtraSaveArea(i));
    extra.insert(extra.end(), d.begin(), d.end());
  }
  t.push_back({"save_blocks_sv_extra_blk_data", "ptr,u32*5", extra});
  Bytes periods, changes;
  for (uint32_t s = 0; s < 4; s++) {
    // With a day start of 6 and a night start of 20, hours 0 to 5 give 4, 6 to 8 give 0, 9 to 16
    // give 1, 17 and 18 give 2, 19 gives 3 and 20 to 23 give 4.
    for (uint32_t h = 0; h < 24; h++)
      periods.push_back(h < kDayStarts[s] ? 4 : h < kDayStarts[s] + 3u ? 0 : h < 17 ? 1 : h + 1 < kNightStarts[s] ? 2 : h < kNightStarts[s] ? 3 : 4);
    // The hours at which the value above changes, five a row: 6, 9, 17, 19 and 20 in the same
    // example.
    for (uint32_t h : {uint32_t(kDayStarts[s]), kDayStarts[s] + 3u, 17u, kNightStarts[s] - 1u, uint32_t(kNightStarts[s])})
      changes.push_back(uint8_t(h));
  }
  t.push_back({"play_time_day_part", "u8", periods});
  t.push_back({"event_work_DIR_TO_RAIL_DIR", "u8", Bytes{kRailDirs[0], kRailDirs[1], kRailDirs[2], kRailDirs[3]}});
  t.push_back({"play_time_LIGHT_CHANGE_HOURS", "u8", changes});
  Bytes angles;
  for (uint16_t a : kDirectionAngles) {
    angles.push_back(uint8_t(a));
    angles.push_back(uint8_t(a >> 8));
  }
  t.push_back({"game_data_DIRECTION_TO_3D_ANGLE", "u16", angles});
  LinkBlockTables(t);
}

// Works in place and takes the last four bytes for the sum and the key, so the store needs at
// least four bytes and an even length. A second call does not undo the first, since it would sum
// the scrambled bytes and start another stream.
void KitScrambleGifts(Bytes &store, uint16_t key) {
  const size_t body = store.size() - 4;
  uint32_t sum = 0;
  for (size_t i = 0; i < body; i++) sum += store[i];
  store[body] = uint8_t(sum), store[body + 1] = uint8_t(sum >> 8);
  store[body + 2] = uint8_t(key), store[body + 3] = uint8_t(key >> 8);
  uint32_t state = uint32_t(key) << 16 | (sum & 0xFFFF);
  for (size_t w = 0; w < body / 2; w++) {
    state = state * QZ_M1_STREAM_MUL + QZ_M1_STREAM_ADD;
    store[2 * w] ^= uint8_t(state >> 16);
    store[2 * w + 1] ^= uint8_t(state >> 24);
  }
}

Bytes KitSavedGift() {
  Bytes b(kGiftBlockSize, 0);
  // One bit per gift id in the first 256 bytes, which leaves room for ids below 2048 before the
  // card.
  b[kSavedGiftId / 8] |= uint8_t(1u << (kSavedGiftId % 8));
  const uint32_t card = 256;
  b[card] = uint8_t(kSavedGiftId);
  b[card + 179] = 1;  // a card of the first kind, not yet delivered
  KitScrambleGifts(b, kSavedGiftKey);
  return b;
}

static void Put16At(Bytes &b, size_t at, uint32_t v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); }
static void Put32At(Bytes &b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = uint8_t(v >> (8 * i));
}

// The running form of a person; KitZonePerson writes the same KitPerson and code in the zone's
// form, so the two describe one person.
Bytes KitSavedPerson(const KitPerson &p) {
  Bytes b(80, 0);
  b[0] = 1;  // in use
  b[4] = b[5] = 1;
  b[8] = p.uniqueId;
  b[9] = p.moveCode;
  b[10] = p.walkWidth;
  b[11] = p.walkHeight;
  b[12] = b[13] = b[14] = p.dir;
  Put16At(b, 16, kZoneA);
  Put16At(b, 18, kSavedPersonCode);
  Put16At(b, 20, p.eventType);
  Put16At(b, 26, p.sight);
  Put16At(b, 24, p.script);
  // Two grid positions of three units each, x first and z last; the middle unit stays 0.
  for (size_t grid : {32u, 38u}) Put16At(b, grid, p.gx), Put16At(b, grid + 4, p.gz);
  return b;
}

Bytes KitZonePerson(const KitPerson &p) {
  Bytes b(36, 0);
  Put16At(b, 0, p.uniqueId);
  Put16At(b, 2, kSavedPersonCode);
  Put16At(b, 4, p.moveCode);
  Put16At(b, 6, p.eventType);
  Put16At(b, 10, p.script);
  Put16At(b, 12, p.dir);
  Put16At(b, 14, p.sight);
  Put16At(b, 20, p.walkWidth);
  Put16At(b, 22, p.walkHeight);
  Put16At(b, 28, p.gx);
  Put16At(b, 30, p.gz);
  return b;
}

Bytes KitSavedFriendList() {
  Bytes b(1988, 0);
  // The profile number stored next must equal the one in the entry at 448, which ties the two
  // together.
  Put32At(b, 64, 3u << 11);  // friend data 0: a known profile
  Put32At(b, 68, kSavedFriendProfile);
  const size_t f = 448;
  // Units behind the name are filled with 0xFFFF up to 14, which also ends the name.
  for (size_t i = 0; i < 14; i++) Put16At(b, f + 2 * i, i < std::size(kSavedFriendName) ? kSavedFriendName[i] : 0xFFFF);
  Put32At(b, f + 28, kSavedFriendProfile);
  Put32At(b, f + 32, kSavedFriendTrainer);
  Put16At(b, f + 36, kSavedFriendCounter);
  Put16At(b, f + 42, 26);
  b[f + 44] = 5, b[f + 45] = 17;
  return b;
}

Bytes KitSavedRoster() {
  Bytes b(3412, 0);
  for (size_t i = 0; i < 8; i++) Put16At(b, 2 * i, i < 3 ? 'P' + i : 0xFFFF);
  Put32At(b, 16, kSavedRosterId);
  b[27] = 21;  // its edition
  Put32At(b, 3408, kSavedTrades);
  return b;
}

Bytes KitSavedSubwayPlay() {
  Bytes b(60, 0);
  b[2] = uint8_t(kSavedSubwayRound);
  return b;
}

Bytes KitSavedSubwayScore() {
  Bytes b(428, 0);
  Put16At(b, 0, kSavedBattlePoints);
  return b;
}

Bytes KitSavedSubwayOnline() {
  Bytes b(2960, 0);
  Put32At(b, 0, kSavedSubwayDate);
  // Bit 200 + 2 = 202, so byte 4 + 25 = 29 gets its bit 2.
  const uint32_t bit = (2 - 1) * 200 + (3 - 1);  // rank 2, room 3, 200 rooms a rank
  b[4 + bit / 8] |= uint8_t(1u << (bit % 8));
  return b;
}

Bytes KitSavedSurvey() {
  Bytes b(644, 0);
  Put16At(b, 0, kSavedSurveyToday);
  const KitSurveyQuestion q1 = SurveyQuestion(1);
  // The value 2 goes into one byte, so the field must not start at bit 7. Position 13 would set
  // 0x40 in byte 211.
  b[210 + q1.bitPosition / 8] |= uint8_t(2u << (q1.bitPosition % 8));
  b[60 + SurveyQuestion(1).firstAnswer] = 99;  // question 1's answer 1 full for the day
  Put32At(b, 220, kSavedSurveyTotal);
  for (size_t i = 0; i < 3; i++) b[640 + i] = kSavedSurveyCurrent[i];
  return b;
}

Bytes KitSavedSymbols() {
  Bytes b(2128, 0);
  // The species keeps the low 11 bits and must stay below 2048; 5 lies from bit 11 up, and bit 21
  // is set.
  Put32At(b, 0, kSavedSymbolSpecies | 5u << 11 | 1u << 21);
  KitScrambleGifts(b, uint16_t(kSavedSymbolKey));
  return b;
}

Bytes KitMusicalProgram(const std::u16string &name) {
  const std::vector<uint16_t> units(name.begin(), name.end());
  const Bytes names = romfix::MessageFile({{units}}, romfix::M1MessageKey());
  return romfix::Varc({Bytes(8, 0x11), romfix::LzLiterals(names), Bytes(4, 0x22)});
}

void LinkBlockFiles(std::vector<romfix::File> &f) {
  Bytes rows;
  for (uint32_t r = 0; r < 48; r++) {
    // Rows from 12 on are filler: row 20 has 120 in both 16-bit fields, then 9 and 3.
    const KitPassPower p = r < 12 ? kPassPowers[r] : KitPassPower{uint16_t(100 + r), uint16_t(100 + r), uint8_t(r % 11), 3};
    const uint8_t row[12] = {0, 0, uint8_t(p.price), uint8_t(p.price >> 8), 0, 0, 0, 0,
                             uint8_t(p.value), uint8_t(p.value >> 8), p.kind, p.minutes};
    rows.insert(rows.end(), row, row + 12);
  }
  f.push_back({romfix::ArchivePath(38), romfix::Varc({rows})});
}

// The link and online blocks' tables and their units' names.
void LinkBlockTables(std::vector<Table> &t) {
  Bytes views;
  for (uint32_t v = 0; v < 16; v++) {
    const uint32_t name = kUnionViewNameBase + v;
    // View 9 repeats view 2's class; the others each have their own.
    views.insert(views.end(), {uint8_t(name), uint8_t(name >> 8), uint8_t(v % 3), uint8_t(kUnionViewClassBase + (v == 9 ? 2 : v))});
  }
  t.push_back({"trainer_log_sUnionViews", "u16,u8*2", views});
  Bytes questions, answers, groups;
  for (uint32_t q = 0; q < 30; q++) {
    // KitSavedSurvey reads the same rows, so its bit and counter offsets fit this table.
    const KitSurveyQuestion r = SurveyQuestion(q);
    questions.insert(questions.end(), {0, r.bitCount, r.firstAnswer, r.bitPosition});
    answers.push_back(r.answers);
  }
  t.push_back({"trainer_card_sys_sSurveyQuestions", "u8*4", questions});
  t.push_back({"trainer_card_sys_sSurveyAnswerCounts", "u8", answers});
  for (const auto &g : kSymbolGroups)
    for (uint16_t v : g) groups.insert(groups.end(), {uint8_t(v), uint8_t(v >> 8)});
  t.push_back({"survey_save_sSymbolGroups", "u16*2", groups});

  for (const char *unit : {"chatter_save", "gift_save", "musical_save", "pass_power", "qdz_profile", "time_sig_save"}) {
    Bytes name(32, 0);
    const std::string n = KitUnitFileName(unit);
    // Nothing checks the length; a name needs to stay below 32 characters to keep a zero behind
    // it.
    std::copy(n.begin(), n.end(), name.begin());
    t.push_back({std::string(unit) + "_sFileName", "u8", name});
  }
}

} // namespace m1kit
