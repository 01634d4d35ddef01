// Engine M2's kit: creatures, items and trainers, their tables and
// archives.
#include <utility>

#include "m2_kit.h"
#include "kit_world_trade_record.h"

namespace m2kit {
namespace {

// The creature records' block orders: rows 0-23 are the 24 orders of the
// four blocks, rows 24-31 repeat rows 0-7; each entry is a byte offset.
Bytes BlockShuffle() {
  Bytes b;
  for (uint32_t row = 0; row < 32; row++)
    for (uint32_t k = 0; k < 4; k++) b.push_back((uint8_t)KitVskBlockAt(row, k));
  return b;
}

// Hidden power index i gives type i + 1.
Bytes HiddenPowerTypes() {
  Bytes b;
  for (uint8_t i = 0; i < 16; i++) b.push_back((uint8_t)(i + 1));
  return b;
}

// One 76-byte personal record.
struct KitSpecies {
  uint32_t number;
  uint8_t base[6];
  uint8_t gender, growth, ability1, ability2, hidden;
  uint16_t formRecord;
  uint8_t forms;
  uint32_t machines0;
};

// The kit's species: 1 an ordinary one (ratio 31, growth 0, abilities 65,
// hidden 34), 2 with two abilities and always male, 3 with forms in records
// 700-701 and no sex, 29 always female, 32 always male, 292 with one hit
// point and 20 egg cycles, 90 female when its personality's low byte is
// below 127; 700 and 701 are species 3's forms 1 and 2. Archive 302's records
// (the earlier editions) differ by one point of base hit points.
const KitSpecies kSpecies[] = {
    {1, {45, 49, 49, 45, 65, 65}, 31, 0, 65, 0, 34, 0, 1, 0x5},
    {2, {60, 62, 63, 60, 80, 80}, 0, 1, 10, 11, 0, 0, 1, 0},
    {3, {80, 82, 83, 80, 100, 100}, 255, 0, 20, 0, 0, 700, 3, 0},
    {29, {55, 47, 52, 41, 40, 40}, 254, 0, 38, 0, 0, 0, 1, 0},
    {32, {46, 57, 40, 50, 40, 40}, 0, 0, 38, 0, 0, 0, 1, 0},
    {292, {1, 90, 45, 40, 30, 30}, 255, 0, 25, 0, 0, 0, 1, 0},
    {90, {50, 50, 50, 50, 50, 50}, 127, 0, 65, 0, 0, 0, 1, 0},
    {700, {90, 92, 93, 90, 110, 110}, 255, 0, 21, 0, 0, 0, 3, 0},
    {701, {99, 92, 93, 90, 110, 110}, 255, 0, 22, 0, 0, 0, 3, 0},
};

Bytes PersonalArchive(uint32_t hpDelta) {
  std::vector<Bytes> members(710);
  for (Bytes &m : members) m.assign(76, 0);
  for (const KitSpecies &k : kSpecies) {
    Bytes &r = members[k.number];
    for (int i = 0; i < 6; i++) r[i] = k.base[i];
    r[0] = (uint8_t)(r[0] + hpDelta);
    r[6] = (uint8_t)(k.number % 17);
    r[7] = (uint8_t)(k.number % 13);
    Put16(r, 10, 0x1001);  // one hit-point effort point; the sprite doesn't bob
    r[18] = k.gender;
    r[20] = 70;  // base friendship
    r[21] = k.growth;
    r[24] = k.ability1;
    r[25] = k.ability2;
    r[26] = k.hidden;
    Put16(r, 28, k.formRecord);
    r[32] = k.forms;
    Put16(r, 34, 64);
    for (int i = 0; i < 4; i++) r[40 + i] = (uint8_t)(k.machines0 >> (8 * i));
  }
  BattleVrenSpecies(members);
  // Sprite numbering of forms: species 3's first alternate form is sprite
  // form 5; species 412 has 3 forms that share its pictures (form index 7).
  Put16(members[3], 30, 5);
  members[412][32] = 3;
  Put16(members[412], 30, 7);
  members[292][19] = 20;  // egg cycles
  members[292][8] = 255;  // the grass patch's creature can be caught
  members[412][33] = 0x80;
  DayCarePersonal(members);
  VoskzuvInfoPersonal(members);
  VoskzuvSearchPersonal(members);
  // Move tutors: species 1 learns from tutor entries 3 and 6 and the paid
  // lesson 5 of set 3; species 2 from entries 0 and 4.
  members[1][56] = 0x48;
  members[1][72] = 0x20;
  members[2][56] = 0x11;
  // The regional order: species 1-3, then two unused places.
  members[709].clear();
  for (uint32_t v : {1u, 2u, 3u, 999u, 999u}) {
    members[709].push_back((uint8_t)v);
    members[709].push_back((uint8_t)(v >> 8));
  }
  return romfix::Varc(members);
}

// Growth tables of 104 entries: table 0 is the cube of the level (0 at
// level 1), table 1 four fifths of it; entries past 100 repeat level 100.
Bytes GrowthArchive() {
  std::vector<Bytes> members;
  for (uint32_t t = 0; t < 2; t++) {
    Bytes m;
    for (uint32_t l = 0; l < 104; l++) {
      uint32_t lv = l > 100 ? 100 : l;
      uint32_t cube = lv <= 1 ? 0 : lv * lv * lv;
      Add32(m, t == 0 ? cube : cube * 4 / 5);
    }
    members.push_back(m);
  }
  return romfix::Varc(members);
}

// Level-up lists: species 1 learns moves 1-5 at level 1, 6 at 5 and 7 at
// 10 (and the battle kit's move at 21); species 2 learns 10 at 1 and 11 at
// 7; species 3 learns 2 at 1 and again at 7; species 71 learns 12 at 1 and
// 12 (known by then), 20 and 21 at 16.
Bytes LearnsetArchive() {
  std::vector<Bytes> members(702);
  auto list = [](std::initializer_list<std::pair<uint32_t, uint32_t>> entries) {
    Bytes m;
    for (auto [level, move] : entries) Add32(m, level << 16 | move);
    Add32(m, 0xFFFFFFFFu);
    return m;
  };
  members[1] = list({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {5, 6}, {10, 7}});
  members[2] = list({{1, 10}, {7, 11}});
  members[3] = list({{1, 2}, {7, 2}});
  members[71] = list({{1, 12}, {16, 12}, {16, 20}, {16, 21}});
  BattleKitLearnsets(members);
  return romfix::Varc(members);
}

} // namespace

// Move m: type m % 17, power 5m % 150, accuracy 100, power points
// 5 (m % 8 + 1), flag bit m % 32. Move 1 has 35 power points, 10 never
// misses, 11 is always critical, 7 lowers by 33 in byte 18 and changes two
// stats.
std::vector<Bytes> KitMoveRecords() {
  std::vector<Bytes> members;
  for (uint32_t m = 0; m < 300; m++) {
    Bytes r(36, 0);
    r[0] = (uint8_t)(m % 17);
    r[3] = (uint8_t)(m * 5 % 150);
    r[4] = m == 10 ? 101 : 100;
    r[5] = (uint8_t)(m == 1 ? 35 : 5 * (m % 8 + 1));
    r[14] = m == 11 ? 6 : 1;
    if (m == 7) {
      r[18] = (uint8_t)-33;
      r[21] = 1;
      r[22] = 3;
      r[24] = (uint8_t)-1;
      r[25] = 2;
    }
    uint32_t flags = 1u << (m % 32);
    for (int i = 0; i < 4; i++) r[32 + i] = (uint8_t)(flags >> (8 * i));
    members.push_back(m == 0 ? Bytes(36, 0) : r);
  }
  BattleKitMoves(members);
  BattleKitTrAIMoves(members);
  BattleKitHandlerMoves(members);
  BattleKitMoveStatusMoves(members);
  BattleKitMoveStatMoves(members);
  BattleKitMoveCombos(members);
  BattleKitMoveEffectMoves(members);
  PartyListKitMoves(members);
  return members;
}

Bytes MoveArchive() { return romfix::Varc(KitMoveRecords()); }

namespace {

// A 640-bit item set.
Bytes ItemBits(std::initializer_list<uint32_t> items) {
  Bytes b(80, 0);
  for (uint32_t i : items) b[i / 8] |= (uint8_t)(1u << (i % 8));
  return b;
}

// The item sets: machine i teaches move 100 + i (the hidden machines
// 192-197), mail items 137-148, berries 149-212, items 450 and 638 can't
// be held, 113-115 are dummies, items 1-25 are catching balls 1-25; species
// 479's form moves are 40-44 for forms 1-5; species 3, 100, 101 and 102
// share their base form's sprite.
std::vector<Table> ItemTables() {
  Bytes balls;
  for (uint32_t i = 1; i <= 25; i++) {
    Bytes pair = U16s({i, i});
    balls.insert(balls.end(), pair.begin(), pair.end());
  }
  return {{"qvl_item_TM_MOVE_LIST", "u16", U16Run(101, 100)},
          {"qvl_item_MAIL_ITEM_IDS", "u16", U16Run(12, 137)},
          {"qvl_item_BERRY_ITEM_IDS", "u16", U16Run(64, 149)},
          {"qvl_item_UNHOLDABLE_ITEMS", "u32", ItemBits({450, 638})},
          {"qvl_item_DUMMY_ITEMS", "u32", ItemBits({113, 114, 115})},
          {"qvl_item_VRENS_BALL_ITEMS", "u16*2", balls},
          {"vsk_moves_sFomaendFormMoves", "u16", U16s({0, 40, 41, 42, 43, 44})},
          {"vsk_moves_sSharedSpriteFormSpecies", "u16", U16s({3, 100, 101, 102})}};
}

// Item records: price item x 10, kind item % 3 (0 a byte, 1 an effect
// record, 2 neither), tail byte 16 = item x 7, for the effect records all
// single flags of the word at 20 set and -5 at 23. Item 0's tail byte is
// 0x5A.
Bytes ItemArchive() {
  std::vector<Bytes> members;
  for (uint32_t item = 0; item < 639; item++) {
    Bytes r(34, 0);
    r[0] = (uint8_t)item;
    r[1] = (uint8_t)(item >> 8);
    r[12] = (uint8_t)(item % 3);
    r[16] = item == 0 ? 0x5A : (uint8_t)(item * 7);
    if (item == 600) r[2] = 64;  // the hold effect that blocks evolution
    if (item % 3 == 1) {
      r[20] = 0xFF;
      r[21] = 0xFF;
      r[23] = (uint8_t)-5;
    }
    members.push_back(r);
  }
  BattleKitHandlerItems(members);
  BattleKitItemFamilies(members);
  BattleKitItemReactions(members);
  BattleKitExpItems(members);
  BattleKitBagItems(members);
  BattleKitAIItems(members);
  BattleKitMoveStatItems(members);
  BagKitItems(members);
  PartyListKitItems(members);
  BattleBagDispItems(members);
  return romfix::Varc(members);
}

// The battle calls' tables. Results by row (0 none, 1 won, 2 lost, 3 ran,
// 4 fled, 5 caught, 6 drawn) and battle type by column: 0 marks a defeat;
// a drawn trainer battle is one, and every result of type 4 would be.
std::vector<Table> BattleCallTables() {
  Bytes lut = {1, 1, 1, 1, 0,  1, 1, 1, 1, 0,  0, 0, 0, 0, 0,  1, 1, 1, 1, 0,
               1, 1, 1, 1, 0,  1, 1, 1, 1, 0,  1, 0, 1, 1, 0};
  Bytes wild = {0, 1, 2, 3, 4, 5, 255, 6, 7, 8, 9, 10, 255};
  Bytes enceff;
  for (uint8_t i = 0; i < 32; i++) enceff.push_back((uint8_t)(10 + i));
  Bytes bgm = U16s({1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112, 1113, 1114, 1115});
  // Terrain keys 0-34; keys 3 and 4 give forms 1 and 2, the others 0.
  Bytes fozo;
  for (uint32_t k = 0; k < 35; k++) {
    Bytes row = U16s({k, k == 3 ? 1u : k == 4 ? 2u : 0u});
    fozo.insert(fozo.end(), row.begin(), row.end());
  }
  return {{"event_battle_BTL_RESULT_LUT", "u8", lut},
          {"event_battle_WILD_BATTLE_RESULT", "u8", wild},
          {"event_battle_sSpecialBeaconTrainerClasses", "u16", U16s({30, 31, 32, 33, 34, 35, 36, 0})},
          {"event_battle_SPECIAL_TRAINER_BGM", "u16", bgm},
          {"event_battle_SPECIAL_TRAINER_ENCEFF", "u8", enceff},
          {"fozo_form_FOZO_FORMS", "u16*2", fozo}};
}

// The battle's numbering: clients 0 and 2 own creature ids 0-11, clients 1
// and 3 ids 12-23; the view tables are the inverse of the view-to-battle
// formula (row 0 the other side, row 1 the player's); the triple adjacency
// matches the triple ranges (a centre reaches all three foes, a side the
// foe centre and the foe in its mirrored slot).
std::vector<Table> BattlePositionTables() {
  Bytes adjacency;
  for (uint32_t p = 0; p < 6; p++) {
    const uint32_t slot = p / 2, side = p & 1, foe = 1 - side;
    const bool centre = slot == 1;
    Bytes row = U16s({centre ? 3u : 2u, centre ? 3u : 2u});
    if (centre) {
      for (uint32_t s = 0; s < 3; s++) row.push_back((uint8_t)(s * 2 + foe));
      for (uint32_t s = 0; s < 3; s++) row.push_back((uint8_t)(s * 2 + side));
    } else {
      row.push_back((uint8_t)(2 + foe));
      row.push_back((uint8_t)((2 - slot) * 2 + foe));
      row.push_back(6);
      row.push_back((uint8_t)p);
      row.push_back((uint8_t)(2 + side));
      row.push_back(6);
    }
    adjacency.insert(adjacency.end(), row.begin(), row.end());
  }
  return {{"btl_pos_sClientFirstZuzIds", "u8", Bytes{0, 12, 6, 18}},
          {"btl_pos_sDoubleViewPositions", "u8", Bytes{3, 5, 255, 2, 4, 255}},
          {"btl_pos_sTripleViewPositions", "u8", Bytes{3, 5, 7, 2, 4, 6}},
          {"btl_pos_sAdjacentOpponentData", "u16*2,u8*6", adjacency}};
}

// Trainer classes: class c has front sprite c % 200, is female when odd,
// and meets the player with music 1000 + c; classes 0, 2, ..., 62 have back
// sprite 0x300 + c / 2; classes 10-38 are special, with music group
// (c - 10) % 16 and pedestal c - 10; class 145 fights on background 77.
std::vector<Table> TrainerClassTables() {
  Bytes res, back, special;
  for (uint32_t c = 0; c < 236; c++) {
    res.push_back((uint8_t)(c % 200));
    res.push_back((uint8_t)(c % 2));
    res.push_back((uint8_t)(1000 + c));
    res.push_back((uint8_t)((1000 + c) >> 8));
  }
  for (uint32_t i = 0; i < 32; i++) {
    Bytes pair = U16s({2 * i, 0x300 + i});
    back.insert(back.end(), pair.begin(), pair.end());
  }
  for (uint32_t i = 0; i < 29; i++)
    for (uint32_t v : {10 + i, i % 16, i}) special.push_back((uint8_t)v);
  return {{"trainer_data_TRAINER_CLASS_RESOURCES", "u8*2,u16", res},
          {"trainer_data_TRAINER_CLASS_BACK_SPRITES", "u16*2", back},
          {"trainer_data_SPECIAL_TRAINER_CLASSES", "u8*3", special},
          {"trainer_data_TR_CLASS_BATTLE_BG_OVERRIDES", "u16*2", U16s({145, 77})}};
}

// A trainer data record.
Bytes TrainerRecord(uint8_t format, uint8_t cls, uint8_t count, uint8_t ai) {
  Bytes r(20, 0);
  r[0] = format;
  r[1] = cls;
  r[2] = format % 2;
  r[3] = count;
  for (int i = 0; i < 4; i++) r[4 + 2 * i] = (uint8_t)(i + 1);
  r[12] = ai;
  r[16] = 1;
  r[17] = 8;
  r[18] = 50;
  return r;
}

// A party entry: the head, then the format's item and moves.
Bytes TrainerEntry(uint8_t format, uint8_t difficulty, uint8_t genderAbility, uint32_t level, uint32_t species,
                   uint32_t item = 0, std::initializer_list<uint32_t> moves = {0, 0, 0, 0}) {
  Bytes e = {difficulty, genderAbility};
  Bytes head = U16s({level, species, 0});
  e.insert(e.end(), head.begin(), head.end());
  if (format >= 2) {
    Bytes i = U16s({item});
    e.insert(e.end(), i.begin(), i.end());
  }
  if (format % 2) {
    Bytes m = U16s(moves);
    e.insert(e.end(), m.begin(), m.end());
  }
  return e;
}

// The difficulty adjustment changes the two opponents' parties.
Bytes BattleAdjustParties() {
  Bytes b;
  Add32(b, 1);
  Add32(b, 3);
  return b;
}

// The link records' tables. Sentences: seven types in files 510-516 of
// sixteen sentences each, sentence n of a type using n % 3 word slots;
// words: twelve categories of 130 and one of 200 (1760 words) in files
// 490-502; groups g of four words from 100 + 10 g; twelve excluded words
// from 1700; language codes 1-5, 7, 8 on flag bits 0-6.

std::vector<Table> LinkRecordTables() {
  std::vector<Table> t;
  t.push_back({"vsk_regulation_sNationalLegendaries", "u16",
               U16s({144, 145, 146, 150, 243, 244, 245, 249, 250, 377, 378, 379})});
  t.push_back({"vsk_regulation_sExtraRuleMoves", "u16", U16s({90, 329, 12})});
  Bytes modes;  // mode id 3 i + 1 at index i
  for (uint32_t i = 0; i < 41; i++) Add16(modes, 3 * i + 1);
  t.push_back({"battle_rec_sBattleRecModes", "u16", modes});
  Bytes recSelModes;  // name message 20 + i; four parties for the modes the header counts so
  for (uint32_t i = 0; i < 41; i++) {
    recSelModes.push_back((uint8_t)(20 + i));
    recSelModes.push_back((i >= 16 && i <= 19) || i == 22 ? 1 : 0);
  }
  t.push_back({"btl_rec_sel_sModes", "u8*2", recSelModes});
  Bytes files, counts, wordCounts, wordFiles, groups, excluded, languages;
  for (uint32_t i = 0; i < kSentenceTypes; i++) {
    Add16(files, kSentenceFile + i);
    Add16(counts, kSentences);
  }
  for (uint32_t c = 0; c < kWordCategories; c++) {
    Add16(wordCounts, WordCategorySize(c));
    Add16(wordFiles, kWordFile + c);
  }
  for (uint32_t g = 0; g < 13; g++) {
    Bytes words;
    for (uint32_t k = 0; k < 4; k++) Add16(words, 100 + 10 * g + k);
    t.push_back({"qms_data_sWordGroup" + std::to_string(g), "u16", words});
    Add32(groups, 0);  // the list's address is the program's
    Add32(groups, 4);
  }
  for (uint32_t w = 0; w < 12; w++) Add16(excluded, 1700 + w);
  for (uint8_t code : {1, 2, 3, 4, 5, 7, 8}) languages.insert(languages.end(), {code, uint8_t(languages.size() / 2)});
  t.push_back({"qms_data_sSentenceMsgFiles", "u16", files});
  t.push_back({"qms_data_sSentenceCounts", "u16", counts});
  t.push_back({"qms_data_sCategoryWordCounts", "u16", wordCounts});
  t.push_back({"qms_data_sCategoryMsgFiles", "u16", wordFiles});
  t.push_back({"qms_data_sWordGroups", "ptr,u32", groups});
  t.push_back({"qms_data_sExcludedWords", "u16", excluded});
  t.push_back({"qms_data_sLanguageFlags", "u8*2", languages});
  return t;
}

// The spotted species' spot shapes, each ended by an x of 255: shape 1
// holds (0, 0) and (5, 3), shape 2 (10, 10), shape 3 (20, 0), shape 4
// (1, 1).
std::vector<Table> SpotTables() {
  auto shape = [](std::initializer_list<uint8_t> pairs, size_t size) {
    Bytes b(pairs);
    b.push_back(255);
    b.resize(size, 0);
    return b;
  };
  return {{"voskgra_sTorofeSpot1", "u8", shape({0, 0, 5, 3}, 106)},
          {"voskgra_sTorofeSpot2", "u8", shape({10, 10}, 106)},
          {"voskgra_sTorofeSpot3", "u8", shape({20, 0}, 104)},
          {"voskgra_sTorofeSpot4", "u8", shape({1, 1}, 150)}};
}

// Icon palettes: entry i has palette i % 16 for sex 0 and (i / 16) % 16
// for the others.
Bytes IconPalettes() {
  Bytes b;
  for (uint32_t i = 0; i < 756; i++) b.push_back((uint8_t)((i & 15) | ((i >> 4) & 15) << 4));
  return b;
}

// The creature index's tables. Forms: species 3 with 3 forms, 351 with 4,
// 421, 555 and 648 with 2 (first bits 0, 3, 7, 9, 11). Completion leaves
// out 13 species from 637 on (national) and 4 from 646 on (regional).
// Evaluation tables: row i has threshold step x (i + 1) and value base + i;
// the last row ends the table (threshold 0).
Bytes ZuvFormList() {
  Bytes b = U16s({3, 3, 351, 4, 421, 2, 555, 2, 648, 2});
  b.resize(88, 0);
  return b;
}

Bytes ZuvEvaluation(uint32_t rows, uint32_t step, uint32_t base) {
  Bytes b;
  for (uint32_t i = 0; i < rows; i++) {
    Bytes row = U16s({i + 1 < rows ? step * (i + 1) : 0, base + i});
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

std::vector<Table> ZuvTables() {
  return {{"voskzuv_savedata_voskelFormList", "u16*2", ZuvFormList()},
          {"voskzuv_savedata_NATIONAL_ZUV_COMPLETION_EXCLUSIONS", "u16", U16Run(13, 637)},
          {"voskzuv_savedata_VELMORA_ZUV_COMPLETION_EXCLUSIONS", "u16", U16Run(4, 646)},
          {"voskzuv_savedata_nationalCaughtMessages", "u16*2", ZuvEvaluation(17, 40, 100)},
          {"voskzuv_savedata_nationalUnks", "u16*2", ZuvEvaluation(6, 100, 1300)},
          {"voskzuv_savedata_velmoraSeenMessages", "u16*2", ZuvEvaluation(15, 20, 200)},
          {"voskzuv_savedata_velmoraCaughtMessages", "u16*2", ZuvEvaluation(15, 20, 300)},
          {"voskzuv_savedata_velmoraUnks", "u16*2", ZuvEvaluation(6, 50, 1320)}};
}

// The roaming creatures' zones, one per zone clock: 400 up.
Bytes RoamingZones() { return U16Run(17, 400); }

// The respawn locations: entry i (location i + 1) has discover flag 100 + i,
// arrives at (i, 90 - i); entries 2k and 2k + 1 share zone 200 + k and town
// 300 + k, and only the odd one is a location found by its town.
Bytes RespawnZoneInfo() {
  Bytes b;
  for (uint32_t i = 0; i < 82; i++) {
    Add16(b, (uint16_t)(100 + i));
    Add16(b, i % 2 ? 3 : 0);
    Add16(b, (uint16_t)(200 + i / 2));
    b.push_back((uint8_t)i);
    b.push_back((uint8_t)(90 - i));
    Add16(b, (uint16_t)(300 + i / 2));
    for (int k = 0; k < 10; k++) b.push_back(0x77);
  }
  return b;
}

// The hidden items: item i's flag index is 2 i + 1, and every third item
// (0, 3, ...) may grow back.
Bytes HiddenItems() {
  Bytes b;
  for (uint32_t i = 0; i < 213; i++) {
    Add16(b, (uint16_t)(2 * i + 1));
    b.push_back((uint8_t)i);
    b.push_back(i % 3 == 0 ? 1 : 0);
    for (int k = 0; k < 6; k++) b.push_back(0x5A);
  }
  return b;
}

// Evolution files, 7 entries of {method, parameter, target} per species:
// 1 evolves into 2 at level 20 (method 14) after a no-target method 15;
// 2 into 3 at level 10 or by item 80 (method 8); 64 into 65 at level 10;
// 70 into 71 at level 16; 90 into 91 by item 80, by item 81 into 92 when
// male and 93 when female, and into 94 at level 16 (method 14);
// 3 into 4 in zone 196 (method 25) or when attack beats defence at 5;
// 29 into 30 with species 32 in the party, into 31 knowing move 33;
// 588 into 589 traded for 616; 32 into 33 traded, or holding item 7;
// 133 holding item 7 into 135 by day and 136 by night, else when friendly
// into 196 by day and 197 by night.
Bytes EvolutionArchive() {
  std::vector<Bytes> members(650, Bytes(42, 0));
  auto set = [&](uint32_t species, std::initializer_list<uint32_t> entries) {
    Bytes b = U16s(entries);
    b.resize(42, 0);
    members[species] = b;
  };
  set(1, {15, 0, 3, 14, 20, 2});
  set(2, {4, 10, 3, 8, 80, 29});
  set(64, {4, 10, 65});
  set(70, {4, 16, 71});
  set(90, {8, 80, 91, 17, 81, 92, 18, 81, 93, 14, 16, 94});
  set(3, {25, 0, 4, 9, 5, 5});
  set(29, {22, 32, 30, 21, 33, 31});
  set(588, {7, 0, 589});
  set(32, {6, 7, 34, 5, 0, 33});
  set(133, {19, 7, 135, 20, 7, 136, 2, 0, 196, 3, 0, 197});
  return romfix::Varc(members);
}

// The creature pictures (archive 4): one byte per member, the female
// variants empty but for species 29's (pictures 581 and 583, backs 590 and
// 592); species 1's and 29's battle pictures are whole (kit_battle_mcss.cpp).
Bytes PictureArchive() {
  std::vector<Bytes> members(700, Bytes{1});
  for (uint32_t base = 0; base + 20 <= members.size(); base += 20)
    for (uint32_t f : {1u, 3u, 10u, 12u})
      if (base != 580) members[base + f].clear();
  BattleMcssPictures(members);
  HallOfFamePCPictures(members);
  VoskzuvInfoPictures(members);
  VoskzuvVoicePictures(members);
  MysteryAlbumPictures(members);
  return romfix::Varc(members);
}

} // namespace

// In-game trades: trade 0 offers species 1 at level 20 (form 0) with
// fixed individual values 31, 0, 31, 0, 31, 0, the hidden ability, nature
// 7, item 1, owner id 4321 (a woman), nickname 0 and owner name 1 of the
// trade texts, and wants species 2 of any sex; trade 1 leaves every
// optional value as generated and wants species 3 of sex 1.
Bytes TradeArchive() {
  auto record = [](std::initializer_list<int32_t> values) {
    Bytes m;
    for (int32_t v : values) Add32(m, (uint32_t)v);
    return m;
  };
  return romfix::Varc({record({0, 1, 0, 20, 31, 0, 31, 0, 31, 0, 2, 7, 255, 4321, 1, 2, 3, 4, 5, 1, 1, 0, 2, 2, 2, 0, 1}),
                       record({0, 2, 0, 9, 255, 255, 255, 255, 255, 255, 0, 255, 255, 99, 0, 0, 0, 0, 0, 0, 0, 0, 2,
                               3, 1, 2, 3})});
}

// Trainers: 1 (class 0) a female species-1 creature of difficulty 0, then
// one that asks for nothing, of 255; 2 (a female class) one of format 1
// with the second ability asked and moves {33, 0, 0, 0}; 3 (format 3) one
// knowing move 218, holding item 7, of difficulty 9; 4 and 5 the same
// entry; 6 of the rival's class; 7 claims 9 entries; 8 has format 5; the
// facility records 660 and 661 have classes 7 and 9. Their lines: trainer
// 1 types 0 and 2, trainer 2 type 1, trainer 4 type 0, in an index of
// trainers 0-8. Trainer 9's class 24 has music group 14; trainer 10 is the
// battle kit's (kit_battle_damage.cpp).
std::vector<romfix::File> TrainerArchives() {
  std::vector<Bytes> data(662, TrainerRecord(0, 0, 0, 0)), parties(662);
  data[1] = TrainerRecord(0, 0, 2, 7);
  parties[1] = TrainerEntry(0, 0, 0x02, 5, 1);
  Bytes second = TrainerEntry(0, 255, 0, 7, 1);
  parties[1].insert(parties[1].end(), second.begin(), second.end());
  data[2] = TrainerRecord(1, 3, 1, 0);
  parties[2] = TrainerEntry(1, 8, 0x20, 10, 1, 0, {33, 0, 0, 0});
  data[3] = TrainerRecord(3, 5, 1, 0);
  parties[3] = TrainerEntry(3, 9, 0, 10, 1, 7, {218, 1, 0, 0});
  data[4] = data[5] = TrainerRecord(0, 2, 1, 0);
  parties[4] = parties[5] = TrainerEntry(0, 50, 0, 10, 2);
  data[6] = TrainerRecord(0, 145, 0, 0);
  data[7] = TrainerRecord(0, 4, 9, 0);
  for (int i = 0; i < 6; i++) {
    Bytes e = TrainerEntry(0, 1, 0, 3, 2);
    parties[7].insert(parties[7].end(), e.begin(), e.end());
  }
  data[8] = TrainerRecord(5, 4, 1, 0);
  parties[8] = TrainerEntry(0, 1, 0, 3, 2);
  data[9] = TrainerRecord(0, 24, 1, 0);  // a special class of music group 14
  parties[9] = TrainerEntry(0, 1, 0, 3, 2);
  data[660] = TrainerRecord(0, 7, 0, 0);
  data[661] = TrainerRecord(0, 9, 0, 0);
  BattleKitTrainers(data, parties, TrainerRecord, TrainerEntry);
  BattleKitTrAITrainers(data, parties, TrainerRecord, TrainerEntry);
  BattleKitAITrainers(data);
  BattleKitWholeBattle(parties);
  // Trainer 5 has the four hint lines the battle shows as the fight turns (17-20).
  Bytes lines = U16s({1, 0, 1, 2, 2, 1, 4, 0, 5, 17, 5, 18, 5, 19, 5, 20});
  Bytes index = U16s({0, 0, 8, 12, 12, 16, 32, 32, 32});
  return {{ArchivePath(89), romfix::Varc({lines})},
          {ArchivePath(90), romfix::Varc({index})},
          {ArchivePath(91), romfix::Varc(data)},
          {ArchivePath(92), romfix::Varc(parties)}};
}

// The creature data's archives: personal data (16 and 302), growth tables,
// level-up lists, evolutions and moves.
std::vector<romfix::File> CreatureArchives() {
  return {{ArchivePath(16), PersonalArchive(0)}, {ArchivePath(302), PersonalArchive(1)},
          {ArchivePath(17), GrowthArchive()},    {ArchivePath(18), LearnsetArchive()},
          {ArchivePath(19), EvolutionArchive()},
          {ArchivePath(7), IconArchive()},
          {ArchivePath(13), AreaDataFile()},
          {ArchivePath(4), PictureArchive()},
          {ArchivePath(21), MoveArchive()},      {ArchivePath(24), ItemArchive()}};
}

// The creatures' and trainers' tables: block orders, hidden powers, items,
// trainer classes, the link records, the creature index and spot shapes,
// battle calls and icon palettes, with the interactive sound's parts and the
// field's roaming, hidden-item, respawn and zone-transition tables between
// them.
void CreatureTables(std::vector<Table> &t) {
  t.push_back({"vsk_blockShufLUT", "u8", BlockShuffle()});
  t.push_back({"personal_hpTypes", "u8", HiddenPowerTypes()});
  for (Table &i : ItemTables()) t.push_back(i);
  for (Table &c : TrainerClassTables()) t.push_back(c);
  for (Table &r : LinkRecordTables()) t.push_back(r);
  t.push_back({"btl_setup_DIFFICULTY_ADJUST_PARTIES", "u32", BattleAdjustParties()});
  t.push_back({"iss_ISS_SUBSYSTEM_FUNCS", "u8,ptr*2", IssSubsystemRows()});
  for (Table &z : ZuvTables()) t.push_back(z);
  for (Table &z : SpotTables()) t.push_back(z);
  t.push_back({"encount_ROAMING_VOSKEL_ZONES", "u16", RoamingZones()});
  t.push_back({"zone_change_HIDDEN_ITEMS", "u16,u8*8", HiddenItems()});
  t.push_back({"respawn_RESPAWN_ZONE_INFO", "u16*3,u8*2,u16,u8*10", RespawnZoneInfo()});
  // The zone-pair transitions: row = the source zone's type, column = the
  // destination's; every effect 0-10 appears, the entrances one further on.
  Bytes exits, entrances;
  for (uint32_t i = 0; i < 36; i++) {
    Add32(exits, i % 11);
    Add32(entrances, (i + 1) % 11);
  }
  t.push_back({"field_transition_table", "u32", exits});
  t.push_back({"field_transition_table_2", "u32", entrances});
  // The player shows 250.0 above the ground when arriving by quicksand.
  t.push_back({"field_warp_effect_sQuicksandArriveOffset", "fx32*3", Vec(0, 250 << 12, 0)});
  // The ruins' rock areas: about (10, 20) by 3 x 2 and (40, 50) by 5 x 5.
  t.push_back({"field_move_ZAREDIV_RUINS_FLASH_ROCK_RADIUS", "u16*4", U16s({10, 20, 3, 2})});
  t.push_back({"field_move_ZAREDIV_RUINS_STRENGTH_ROCK_RADIUS", "u16*4", U16s({40, 50, 5, 5})});
  t.push_back({"respawn_sRebattleTrainers", "u16", U16s({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120})});
  for (Table &b : BattleCallTables()) t.push_back(b);
  for (Table &b : BattlePositionTables()) t.push_back(b);
  t.push_back({"vosk_icon_palette", "u8", IconPalettes()});
}

} // namespace m2kit
