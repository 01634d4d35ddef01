// Engine M1's kit: the creature library's archives (personal records,
// growth tables, learnsets, moves), its species names and its tables.
#include <array>
#include <string>

#include "m1kit.h"
#include "romfix/kitfix.h"
#include "romfix/vskfix.h"

namespace m1kit {
namespace {

// Builds small, predictable creature, trainer, zone and weather data in the byte layouts of
// archives and tables. Small functions work out one value from a number, such as a level's
// experience or a species' name; the functions ending in Files pack such values as numbered
// members and append the archives to the caller's list. Those ending in Tables append named tables
// with a layout string and little-endian bytes. Tables and files refer to one another by index, so
// a count or position changed on one side must be changed on the other. CreatureTables and
// CreatureFiles end by calling the day care functions, so calling those as well would append their
// entries twice.
struct KitSpecies {
  // The member index in archive 16; it is a species number or, from kFormRecord on, a form's own
  // record.
  uint32_t number;
  romfix::M1Personal p;
};

// Fills a record from the values that differ between rows and gives the rest fixed defaults. The
// base list is copied without a bound check, so it must not be longer than p.base; the rows here
// pass six values.
romfix::M1Personal Personal(std::initializer_list<uint8_t> base, uint8_t ratio, uint8_t growth, uint8_t a1, uint8_t a2,
                            uint8_t hidden, uint16_t formRecord = 0, uint8_t forms = 1) {
  romfix::M1Personal p;
  uint32_t i = 0;
  for (uint8_t b : base) p.base[i++] = b;
  p.types[0] = 12, p.types[1] = 4;
  p.sexRatio = ratio, p.friendship = 70, p.growth = growth;
  p.abilities[0] = a1, p.abilities[1] = a2, p.abilities[2] = hidden;
  p.formRecord = formRecord, p.forms = forms;
  p.baseExp = 64;
  return p;
}

// Lists the records that differ from the default one. The lines after the list patch rows by their
// position in it, not by species number, so a row inserted in the middle shifts groups, s[2] and
// s[8] onto the wrong species.
std::vector<KitSpecies> Species() {
  std::vector<KitSpecies> s = {
      {kSpeciesPlain, Personal({45, 49, 49, 45, 65, 65}, 31, 0, 65, 0, 34)},
      {kSpeciesTwoAbilities, Personal({60, 62, 63, 60, 80, 80}, 0, 1, 10, 11, 0)},
      {kSpeciesForms, Personal({80, 82, 83, 80, 100, 100}, 255, 0, 20, 0, 0, kFormRecord, 3)},
      {kFormRecord, Personal({90, 92, 93, 90, 110, 110}, 127, 0, 21, 0, 23)},
      {kFormRecord + 1, Personal({99, 92, 93, 90, 110, 110}, 255, 0, 22, 0, 0)},
      {29, Personal({55, 47, 52, 41, 40, 40}, 254, 0, 38, 0, 0)},
      {32, Personal({46, 57, 40, 50, 40, 40}, 0, 0, 38, 0, 0)},
      {292, Personal({1, 90, 45, 40, 30, 30}, 255, 0, 25, 0, 0)},
      {479, Personal({50, 50, 77, 91, 95, 77}, 255, 0, 26, 0, 0, 0, 6)},
      {kSpeciesStikrei, Personal({48, 48, 48, 48, 48, 48}, 255, 0, 7, 0, 0)},
  };
  // The day care's groups: 1 and 2 share group 5, 1 shares group 1 with
  // 29 and 32, 292 never breeds, the partner of every group is in 13.
  const struct {
    // A position in s: 5 is species 29, 6 is 32, 7 is 292 and 9 is kSpeciesStikrei.
    uint32_t at;
    uint8_t first, second, cycles;
  } groups[] = {{0, 1, 5, 20}, {1, 5, 5, 25}, {5, 1, 1, 20}, {6, 1, 1, 20}, {7, 15, 15, 40}, {9, 13, 13, 20}};
  for (const auto &g : groups) s[g.at].p.eggGroups[0] = g.first, s[g.at].p.eggGroups[1] = g.second, s[g.at].p.eggCycles = g.cycles;
  // Sets bits 0 and 2 of the first machine word and the top bit of the fourth, so a reader has to
  // handle both a low bit and bit 31 of a later word.
  s[0].p.machines[0] = 0x5, s[0].p.machines[3] = 0x80000000u, s[0].p.tutors = 0x2;
  s[0].p.types[0] = 12, s[0].p.types[1] = 3;
  s[2].p.graphicsIndex = 5;                      // species 3's forms: entries 657 and 658
  s[8].p.graphicsIndex = 10, s[8].p.paletteForms = true;  // species 479's: palettes only
  return s;
}

} // namespace

// Gives the total experience at a level: the cube for group 0, four fifths of it rounded down for
// other groups. Levels 0 and 1 need none; without the early return level 1 of group 0 would give
// 1. Level 3 in group 1 is 27 * 4 / 5 = 21.
uint32_t KitGrowth(uint32_t group, uint32_t level) {
  if (level < 2) return 0;
  const uint32_t cube = level * level * level;
  // Multiplying first keeps the precision, and cube * 4 still fits 32 bits up to level 1023, far
  // above the 100 used here.
  return group == 0 ? cube : cube * 4 / 5;
}

// Pairs of level and move in rising level order, looked up by personal record, so form records
// fall to the default of move 1 at level 1. The relearn record lists move 3 twice, at levels 5 and
// 9, and the two-ability one has two moves at level 10.
std::vector<std::pair<uint16_t, uint16_t>> KitLearnset(uint32_t record) {
  switch (record) {
  case kSpeciesPlain: return {{1, 1}, {1, 2}, {5, 3}, {10, 4}, {15, 5}, {20, 6}, {30, 7}, {40, 8}, {50, 9}};
  case kSpeciesTwoAbilities: return {{1, 1}, {10, 11}, {10, 12}, {12, 2}};
  case kSpeciesRelearn: return {{1, 1}, {5, 3}, {9, 3}, {12, 4}, {30, 7}};
  default: return {{1, 1}};
  }
}

// Derives a move from its number, then lets the switch override the special ones. Move 150 gets
// type 150 % 17 = 14, power 10 + 150 % 140 = 20 and 10 + 150 % 30 = 10 PP.
romfix::M1Move KitMove(uint32_t move) {
  romfix::M1Move m;
  m.type = (uint8_t)(move % 17);
  // Multiples of 7, move 0 included, have no power; the others range up to 149, which fits the
  // byte.
  m.power = (uint8_t)(move % 7 ? 10 + move % 140 : 0);
  m.accuracy = 100;
  m.pp = (uint8_t)(10 + move % 30);
  switch (move) {
  case kMoveFivePP: m.pp = 5; break;
  // The one move that fills the less common fields. The negative priority, drain and first stage
  // show whether a reader keeps the sign: -3 read as an unsigned byte would be 253.
  case kMoveSurely:
    m.accuracy = 101, m.critClass = 6, m.priority = -3, m.drain = -25, m.recoil = 40, m.hits = 0x25;
    m.statStats[0] = 1, m.statStats[1] = 4, m.statStages[0] = -2, m.statStages[1] = 1, m.statChances[1] = 30;
    m.condition[1] = 0x13, m.condition[2] = 0x45, m.condition[3] = 0x07, m.flags = 0x80000001u, m.value28 = 0x1234;
    break;
  case kMoveTenPP: m.pp = 10; break;
  default: break;
  }
  return m;
}

// Species 0 has an empty name, 650 and 651 are the two egg entries and the rest are SP and the
// number, so 25 is SP25. The characters are ASCII, so each widens to one 16-bit unit.
std::vector<uint16_t> KitSpeciesName(uint32_t species) {
  std::string n = species == 650 ? "EGG" : species == 651 ? "BAD EGG" : species ? "SP" + std::to_string(species) : "";
  return std::vector<uint16_t>(n.begin(), n.end());
}

// One block of 30 entries. The six empty ones in front put box b, counted from 0, at entry 6 + b,
// so BOX 1 is entry 6 and BOX 24 is entry 29.
std::vector<std::vector<std::vector<uint16_t>>> KitBoxNames() {
  std::vector<std::vector<uint16_t>> names(6);
  for (uint32_t b = 0; b < 24; b++) {
    const std::string n = "BOX " + std::to_string(b + 1);
    names.push_back(std::vector<uint16_t>(n.begin(), n.end()));
  }
  return {names};
}

// Appends the creature library's tables. The edition matters just for the game version; the other
// rows are the same for every edition.
void CreatureTables(const Edition &e, std::vector<Table> &t) {
  t.push_back({"vsk_blockShufLUT", "u8", romfix::VskBlockOrderTable()});
  Bytes ribbons;
  // Widens each parameter to a 32-bit word by adding three zero bytes, so a parameter has to stay
  // below 256.
  for (uint32_t i = 0; i < 15; i++) ribbons.insert(ribbons.end(), {(uint8_t)KitGiftRibbonParam(i), 0, 0, 0});
  t.push_back({"mystery_vsk_sRibbonParams", "u32", ribbons});
  Bytes legends;
  // Low byte first: 386 is 0x182 and is stored as 0x82, 0x01.
  for (uint16_t s : {144, 145, 146, 150, 151, 243, 244, 245, 249, 250, 251, 386}) legends.push_back((uint8_t)s), legends.push_back((uint8_t)(s >> 8));
  t.push_back({"personal_sLegendSpecies", "u16", legends});
  t.push_back({"vsk_create_sGameLanguage", "u8", {2}});
  t.push_back({"vsk_create_sGameVersion", "u8", {(uint8_t)(e.code[2] == 'A' ? 21 : 20)}});
  Bytes sprite, formMoves;
  // The casts give the braced list a single element type, which the range loop needs to deduce it.
  for (uint16_t s : {(uint16_t)kSpeciesForms, (uint16_t)201, (uint16_t)412, (uint16_t)422}) sprite.push_back((uint8_t)s), sprite.push_back((uint8_t)(s >> 8));
  for (uint16_t m : kFomaendMoves) formMoves.push_back((uint8_t)m), formMoves.push_back((uint8_t)(m >> 8));
  t.push_back({"vsk_create_sSpriteSharedSpecies", "u16", sprite});
  t.push_back({"vsk_create_sFomaendFormMoves", "u16", formMoves});
  Bytes natures, adjust;
  for (uint32_t n = 0; n < 25; n++)
    for (uint32_t c = 0; c < 5; c++) {
      // Nature n raises stat n / 5 and lowers stat n % 5; when the two are equal it changes
      // nothing, hence the first test. Nature 1 gives +1, -1, 0, 0, 0, and nature 6 gives five
      // zeros. The -1 is stored as 0xFF and relies on the table being read as signed.
      const int8_t v = n / 5 == n % 5 ? 0 : c == n / 5 ? 1 : c == n % 5 ? -1 : 0;
      natures.push_back((uint8_t)v);
      adjust.push_back((uint8_t)v);
    }
  t.push_back({"vsk_growth_natureStat", "s8", natures});
  t.push_back({"vsk_growth_stat_nature_adjust", "s8", adjust});
  Bytes types;
  for (uint8_t i = 0; i < 16; i++) types.push_back((uint8_t)(i + 1));
  t.push_back({"vsk_growth_hpTypes", "u8", types});
  Bytes events;
  for (const auto &row : kFriendshipEvents)
    for (int8_t v : row) events.push_back((uint8_t)v);
  t.push_back({"friendship_sFriendshipEvents", "s8", events});
  Bytes panels;
  // The value cycles through 0 to 4, with 1 replaced by 0x81, so the row starts 0, 0x81, 2, 3, 4,
  // 0.
  for (uint32_t i = 0; i < 36; i++) panels.push_back((uint8_t)(i % 5 == 1 ? 0x81 : i % 5));
  t.push_back({"halox_save_sDefaultPanels", "u8", panels});
  Bytes sexes(108, 0), special;
  // Class 5 is also the class of trainer 1 and of the three typed trainers in TrainerFiles; the
  // other classes stay 0.
  sexes[5] = 1;
  for (uint32_t i = 0; i < 28; i++) {
    // Packs three fields into 16 bits: seven for the class, four from bit 7 and five from bit 11.
    // Row 0 is 5 + 0x180 + 0x4800 = 0x4985. A class above 0x7F would spill into the next field,
    // and 0x7F itself marks the unused rows.
    const uint16_t row = i == 0   ? (uint16_t)(5 | 3 << 7 | 9 << 11)
                         : i == 1 ? (uint16_t)(kGroup11Class | 11 << 7)
                                  : (uint16_t)0x7F;
    special.push_back((uint8_t)row), special.push_back((uint8_t)(row >> 8));
  }
  t.push_back({"trainer_data_sTrainerClassSex", "u8", sexes});
  // Species with forms and the species no completion counts: 351 has four
  // forms, 421 two; the rest of the rows stay empty.
  Bytes forms(16 * 4, 0), national, regional;
  // Pairs of species and form count. The counts for kSpeciesForms and 479 repeat the ones in
  // Species() and must stay equal to them.
  const uint16_t formRows[][2] = {{kSpeciesForms, 3}, {201, 28}, {351, 4}, {421, 2}, {479, 6}};
  for (uint32_t i = 0; i < 5; i++)
    for (uint32_t j = 0; j < 2; j++) forms[i * 4 + j * 2] = (uint8_t)formRows[i][j], forms[i * 4 + j * 2 + 1] = (uint8_t)(formRows[i][j] >> 8);
  for (uint32_t i = 0; i < 15; i++) national.push_back((uint8_t)(635 + i)), national.push_back((uint8_t)((635 + i) >> 8));
  for (uint16_t s : {1, 2, 4, 5, 7, 8}) regional.push_back((uint8_t)s), regional.push_back((uint8_t)(s >> 8));
  t.push_back({"voskzuv_savedata_voskelFormList", "u16*2", forms});
  // The equivalent-word groups start as 0xFF bytes, so slots left unwritten read as 0xFFFF:
  // thirteen groups of four 16-bit slots.
  Bytes sentenceFiles, categoryFiles, wordCounts, excluded, groups(13 * 4 * 2, 0xFF), languages;
  const auto u16le = [](Bytes &b, uint16_t v) { b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8)); };
  for (uint32_t i = 0; i < 7; i++) u16le(sentenceFiles, (uint16_t)(kSentenceMessages + i));
  // The file and the word count of a category share an index, and KitCategoryWords uses the same
  // kWordCounts, so table and text agree.
  for (uint32_t i = 0; i < 13; i++) u16le(categoryFiles, (uint16_t)(kWordMessages + i)), u16le(wordCounts, kWordCounts[i]);
  for (uint16_t w = 10; w < 22; w++) u16le(excluded, w);
  const uint16_t groupWords[][3] = {{30, 31, 0xFFFF}, {40, 41, 42}};
  // Writes three slots of a four-slot group and leaves the fourth at 0xFFFF, which ends even the
  // full group 40, 41, 42. Word 42 (g = 1, i = 2) goes to bytes 12 and 13.
  for (uint32_t g = 0; g < 2; g++)
    for (uint32_t i = 0; i < 3; i++) groups[(g * 4 + i) * 2] = (uint8_t)groupWords[g][i], groups[(g * 4 + i) * 2 + 1] = (uint8_t)(groupWords[g][i] >> 8);
  // Each pair is a language and that number plus 3, so 1 goes with 4 and 8 with 11; there is no
  // pair for language 6.
  for (uint16_t l : {1, 2, 3, 4, 5, 7, 8}) u16le(languages, l), u16le(languages, (uint16_t)(l + 3));
  t.push_back({"qms_data_sSentenceMsgFiles", "u16", sentenceFiles});
  t.push_back({"qms_data_sSentenceCounts", "u8", Bytes(kSentenceCounts, kSentenceCounts + 7)});
  t.push_back({"qms_data_sCategoryMsgFiles", "u16", categoryFiles});
  t.push_back({"qms_data_sCategoryWordCounts", "u16", wordCounts});
  t.push_back({"qms_data_sExcludedWords", "u16", excluded});
  t.push_back({"qms_data_sEquivalentWords", "u16", groups});
  t.push_back({"qms_data_sLanguages", "u16*2", languages});
  t.push_back({"voskzuv_savedata_NATIONAL_ZUV_COMPLETION_EXCLUSIONS", "u16", national});
  t.push_back({"voskzuv_savedata_VELMORA_ZUV_COMPLETION_EXCLUSIONS", "u16", regional});
  t.push_back({"trainer_data_sSpecialClasses", "u16", special});
  DayCareTables(t);
}

// Each row is a method, its parameter and the target species. CreatureFiles packs them into 42
// bytes without a bound check, so a species can have at most seven rows; 103 uses all seven.
std::vector<std::array<uint16_t, 3>> KitEvolutions(uint32_t species) {
  switch (species) {
  case 1: return {{15, 0, 5}, {14, 20, 2}};
  case 2: return {{1, 0, 3}};
  case 3: return {{2, 0, 4}, {3, 0, 5}};
  case 29: return {{8, kEvolutionStone, 30}, {17, kEvolutionStone + 1, 31}, {18, kEvolutionStone + 1, 32}};
  case 32: return {{6, 50, 33}, {5, 0, 34}};
  case 64: return {{4, 10, 65}};
  // Method 29 is one past the methods 1 to 28 that the other species use. The next three rows
  // share method and parameter, so just the target tells them apart: the egg entry 650, species 0
  // and then 102.
  case 100: return {{29, 0, 101}, {4, 5, 650}, {4, 5, 0}, {4, 5, 102}};
  case 101: return {{9, 10, 110}, {10, 10, 111}, {11, 10, 112}};
  case 102: return {{12, 5, 120}, {13, 5, 121}};
  case 103: return {{16, 30, 130}, {19, 50, 131}, {20, 50, 132}, {21, 7, 133}, {22, 29, 134}, {23, 5, 135}, {24, 5, 136}};
  case 104: return {{25, 0, 140}, {26, 0, 141}, {27, 0, 142}, {28, 0, 143}};
  case 588: return {{7, 0, 589}};
  case 616: return {{7, 0, 617}};
  case kShortEvolution: return {{4, 1, 106}};  // its target cut off
  default: return {};
  }
}

// Builds the archives whose member index is the species, record, growth group or move number. The
// deliberately odd members are written after the loops that fill the regular ones; put earlier,
// they would be overwritten.
void CreatureFiles(std::vector<romfix::File> &f) {
  std::vector<Bytes> evolutions;
  for (uint32_t species = 0; species < kEvolutionMembers; species++) {
    // Room for seven rows of three 16-bit values; rows not filled stay zero.
    Bytes record(42, 0);
    uint32_t at = 0;
    for (const auto &e : KitEvolutions(species))
      for (uint16_t v : e) record[at++] = (uint8_t)v, record[at++] = (uint8_t)(v >> 8);
    evolutions.push_back(record);
  }
  // Keeps the method and parameter of the first row and drops everything after them.
  evolutions[kShortEvolution].resize(4);
  f.push_back({romfix::ArchivePath(19), romfix::Varc(evolutions)});
  // Every member starts as the default record, and the listed species then replace their own.
  // Their numbers must be below kPersonalMembers, as the index is not checked.
  std::vector<Bytes> personal(kPersonalMembers, romfix::M1PersonalMember({}));
  for (const KitSpecies &s : Species()) personal[s.number] = romfix::M1PersonalMember(s.p);
  Bytes regional;
  for (uint32_t i = 0; i < kRegionalEntries; i++) {
    // Every third entry is 999 and the others hold their own index: 999, 1, 2, 999, 4, 5.
    const uint16_t v = i % 3 == 0 ? 999 : (uint16_t)i;
    regional.push_back((uint8_t)v), regional.push_back((uint8_t)(v >> 8));
  }
  // Member 668 is not a personal record but this list of 16-bit numbers, so kPersonalMembers has
  // to be greater than 668.
  personal[668] = regional;
  personal[kShortPersonal] = Bytes(20, 0x77);
  f.push_back({romfix::ArchivePath(16), romfix::Varc(personal)});
  std::vector<Bytes> growth;
  for (uint32_t g = 0; g < 2; g++) {
    std::vector<uint32_t> e;
    // Holds 101 entries so that the index is the level itself; entries 0 and 1 are both zero.
    for (uint32_t l = 0; l <= 100; l++) e.push_back(KitGrowth(g, l));
    growth.push_back(romfix::M1GrowthMember(e));
  }
  f.push_back({romfix::ArchivePath(17), romfix::Varc(growth)});
  std::vector<Bytes> learnsets(kPersonalMembers);
  for (uint32_t r = 0; r < kPersonalMembers; r++) learnsets[r] = romfix::M1LearnsetMember(KitLearnset(r));
  std::vector<std::pair<uint16_t, uint16_t>> endless;
  // Thirty moves, 20 to 49, all at level 1.
  for (uint16_t i = 0; i < 30; i++) endless.push_back({1, (uint16_t)(20 + i)});
  learnsets[kEndlessLearnset] = romfix::M1LearnsetMember(endless, false);
  f.push_back({romfix::ArchivePath(18), romfix::Varc(learnsets)});
  std::vector<Bytes> moves;
  for (uint32_t m = 0; m < kMoves; m++) moves.push_back(romfix::M1MoveMember(KitMove(m)));
  f.push_back({romfix::ArchivePath(21), romfix::Varc(moves)});
  DayCareFiles(f);
}

namespace {
// Writes each word low byte first, whatever the byte order of the host.
Bytes Words32(std::initializer_list<uint32_t> v) {
  Bytes b;
  for (uint32_t w : v)
    for (int i = 0; i < 4; i++) b.push_back((uint8_t)(w >> (8 * i)));
  return b;
}
} // namespace

void DayCareTables(std::vector<Table> &t) {
  t.push_back({"daycare_egg_sIvParams", "u32", Words32({70, 71, 72, 73, 74, 75})});
  Bytes power;
  for (uint32_t item : kEggPowerItems) {
    const Bytes one = Words32({item});
    power.insert(power.end(), one.begin(), one.end());
  }
  t.push_back({"daycare_egg_sPowerItems", "u32", power});
  t.push_back({"daycare_egg_sMoveParams", "u32", Words32({54, 55, 56, 57})});
  // One real row of three words; the resize adds zeros up to twelve rows of 12 bytes. Its species
  // 4 and 5 are the pair that DayCareFiles links in archive 20.
  Bytes incense = Words32({4, kEggIncenseItem, 5});
  incense.resize(12 * 12, 0);
  t.push_back({"daycare_egg_sIncenses", "u32*3", incense});
}

// Archive 20 maps a species to the one hatched from its egg, normally itself. Species 5 leads back
// to 4, while 6 gives 0 and 7 gives 700, neither of which has a numbered name in KitSpeciesName's
// block. Member 8 is emptied after the loop has filled it.
void DayCareFiles(std::vector<romfix::File> &f) {
  std::vector<Bytes> first(kEggMembers), moves(kEggMembers, romfix::EggMoveList({}));
  for (uint32_t s = 0; s < kEggMembers; s++) {
    const uint16_t v = s == 5 ? 4 : s == 6 ? 0 : s == 7 ? 700 : (uint16_t)s;
    first[s] = {(uint8_t)v, (uint8_t)(v >> 8)};
  }
  first[8].clear();
  moves[1] = romfix::EggMoveList({60, 61});
  moves[29] = moves[32] = romfix::EggMoveList({62});
  moves[4] = romfix::EggMoveList({63, 64});
  // Changes the first byte after the list is built, leaving the two moves' data in place, so the
  // member stays short while its first byte says 40.
  moves[4][0] = 40;
  f.push_back({romfix::ArchivePath(20), romfix::Varc(first)});
  f.push_back({romfix::ArchivePath(123), romfix::Varc(moves)});
}

// Builds a stored creature with two moves and 20 in every stat. The experience comes from growth
// group 0, so level and experience agree just for species of that group, such as 29 and 32; level
// 10 gives 1000.
Bytes KitPartyVsk(uint16_t species, uint8_t level, uint32_t trainer, uint32_t personality, uint16_t move1,
                  uint16_t move2) {
  romfix::VskFields v;
  v.personality = personality;
  v.species = species;
  v.trainerId = trainer;
  v.exp = KitGrowth(0, level);
  v.level = level;
  v.moves[0] = move1, v.moves[1] = move2;
  v.pp[0] = v.pp[1] = 10;
  v.friendship = 70;
  v.hp = 20;
  for (uint16_t &st : v.stats) st = 20;
  v.nickname = u"SP";
  v.trainerName = u"KIT";
  return romfix::VskRecord(v, romfix::M1VskStream());
}

Bytes KitSavedDayCare() {
  // A slot is a word set to 1, the record from byte 4 and the step count at byte 224, so a record
  // longer than 220 bytes would have its end overwritten by the steps. Slot 1 has its record at
  // 232 and its steps at 452; the last 4 of the 460 bytes stay zero.
  constexpr uint32_t kSlot = 228, kRecordAt = 4, kStepsAt = 224;
  Bytes b(460, 0);
  const Bytes parents[2] = {KitPartyVsk(29, kDayCareLevel, kDayCareTrainers[0], 0x1111, 62, 33),
                            KitPartyVsk(32, kDayCareLevel, kDayCareTrainers[1], 0x2222, 62, 40)};
  for (uint32_t s = 0; s < 2; s++) {
    romfix::Put32(b, kSlot * s, 1);
    std::copy(parents[s].begin(), parents[s].end(), b.begin() + kSlot * s + kRecordAt);
    romfix::Put32(b, kSlot * s + kStepsAt, kDayCareSteps);
  }
  return b;
}

namespace {
std::vector<uint16_t> Text(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }
// Keeps the low 16 bits of the value and drops the rest.
void Add16(Bytes &b, uint32_t v) { b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8)); }
} // namespace

// Byte 2, the trainer type, is left at 0 here; TrainerFiles sets it on the records that need
// another.
Bytes KitTrainerRecord(uint8_t format, uint8_t trainerClass, uint8_t count) {
  Bytes b(20, 0);
  b[0] = format, b[1] = trainerClass, b[3] = count;
  b[4] = 17;     // an item
  b[12] = 0x07;  // AI flags
  return b;
}
// The eight bytes common to the party entries. TrainerFiles appends five more 16-bit values to the
// entry of its format 3 trainer.
Bytes KitPartyEntry(uint8_t difficulty, uint8_t flags, uint16_t level, uint16_t species, uint16_t form) {
  Bytes b{difficulty, flags};
  Add16(b, level), Add16(b, species), Add16(b, form);
  return b;
}
// Type 0: no word, one word, three marks; the rest one word each.
std::vector<std::vector<std::vector<uint16_t>>> KitSentencePatterns(uint32_t type) {
  const auto mark = [](uint16_t slot) { return std::vector<uint16_t>{0xF000, 0x0100, 1, slot}; };
  std::vector<std::vector<uint16_t>> file;
  for (uint32_t i = 0; i < kSentenceCounts[type]; i++) {
    std::vector<uint16_t> p = Text("S" + std::to_string(type) + "." + std::to_string(i) + " ");
    // In type 0 the first sentence has no mark, the second one and later ones three; the other
    // types have one mark in each sentence.
    const uint32_t marks = type == 0 ? (i == 0 ? 0 : i == 1 ? 1 : 3) : 1;
    for (uint32_t m = 0; m < marks; m++) {
      // The slots alternate, so three marks use 0, 1 and 0 again: one slot appears twice in the
      // same sentence.
      const std::vector<uint16_t> code = mark((uint16_t)(m % 2));
      p.insert(p.end(), code.begin(), code.end());
    }
    file.push_back(p);
  }
  return {file};
}

// The text holds its own position, so category 2's first word is C2W0. The category must be below
// 13, the number of categories CreatureTables writes.
std::vector<std::vector<std::vector<uint16_t>>> KitCategoryWords(uint32_t category) {
  std::vector<std::vector<uint16_t>> file;
  for (uint32_t i = 0; i < kWordCounts[category]; i++) file.push_back(Text("C" + std::to_string(category) + "W" + std::to_string(i)));
  return {file};
}

std::vector<std::vector<std::vector<uint16_t>>> KitTrainerNames() {
  return {{Text("NOBODY"), Text("ALDA"), Text("BRIN"), Text("CARO"), Text("DUNE")}};
}

// The messages stand in the order of the trainer and kind pairs in TrainerFiles; T1 K2 belongs to
// the pair 1, 2. Reorder both together.
std::vector<std::vector<std::vector<uint16_t>>> KitTrainerMessages() {
  return {{Text("T1 K0"), Text("T1 K2"), Text("T2 K1"), Text("T1 K5")}};
}

// Records and parties share the trainer number as index, so both lists must keep eight entries in
// step. Trainer 3 claims eight creatures while its party holds two and a half, and trainer 4's
// class 200 lies beyond the 108 entries of the class sex table.
void TrainerFiles(std::vector<romfix::File> &f) {
  std::vector<Bytes> records = {KitTrainerRecord(0, 0, 0), KitTrainerRecord(0, 5, 2), KitTrainerRecord(3, 0, 1),
                                KitTrainerRecord(9, 0, 8), KitTrainerRecord(0, 200, 1)};
  for (uint8_t type : {kKitSingleTrainerType, kKitPairTrainerType, kKitTripleTrainerType}) {
    records.push_back(KitTrainerRecord(0, 5, 1));
    // These become trainers 5, 6 and 7, each with a party of one creature.
    records.back()[2] = type;
  }
  Bytes one = KitPartyEntry(255, 0x11, 10, 1, 0), two = KitPartyEntry(100, 0, 12, 2, 0);
  one.insert(one.end(), two.begin(), two.end());
  Bytes three = KitPartyEntry(0, 0x30, 20, 3, 1);
  // Makes the format 3 entry 18 bytes: the 8 common ones and five 16-bit values.
  for (uint32_t v : {50u, 218u, 5u, 0u, 0u}) Add16(three, v);
  Bytes bad = KitPartyEntry(10, 0, 5, 1, 0), bad2 = KitPartyEntry(20, 0, 6, 2, 0), bad3 = KitPartyEntry(30, 0, 7, 3, 0);
  bad.insert(bad.end(), bad2.begin(), bad2.end());
  bad.insert(bad.end(), bad3.begin(), bad3.begin() + 4);  // 20 bytes: two whole entries
  std::vector<Bytes> parties = {{}, one, three, bad, KitPartyEntry(50, 0, 30, 1, 0), KitPartyEntry(50, 0, 8, 1, 0),
                                KitPartyEntry(50, 0, 9, 2, 0), KitPartyEntry(50, 0, 10, 3, 0)};
  f.push_back({romfix::ArchivePath(92), romfix::Varc(records)});
  f.push_back({romfix::ArchivePath(93), romfix::Varc(parties)});
  Bytes list, offsets;
  // Four rows of 4 bytes. Trainer 1's last row comes after trainer 2's, so a search that stopped
  // at the first other trainer would miss kind 5.
  for (auto [who, kind] : {std::pair{1u, 0u}, {1u, 2u}, {2u, 1u}, {1u, 5u}}) Add16(list, who), Add16(list, kind);
  // A byte offset into the list for each trainer: trainer 1 starts at 0 and trainer 2 at 8. The 16
  // for trainers 0 and 4 is the very end of the list, and trainer 3's 0xFFF0 is far past it.
  for (uint32_t o : {16u, 0u, 8u, 0xFFF0u, 16u}) Add16(offsets, o);
  f.push_back({romfix::ArchivePath(90), romfix::Varc({list})});
  f.push_back({romfix::ArchivePath(91), romfix::Varc({offsets})});
}

namespace {
Bytes U16s(std::initializer_list<uint32_t> values) {
  Bytes b;
  for (uint32_t v : values) Add16(b, v);
  return b;
}
} // namespace

// The map types' rows: a 32-unit chunk, a 2 x 2 window, the area's
// textures, one early-drawn chunk and the matrix's size and ids; each type's
// field heap 384 KiB plus 4 KiB a type (a 3 x 3 window of blocks with the
// field's effects loaded fits). The controllers' type ids 0, 1, 2.
static void MapConfigTables(std::vector<Table> &t) {
  // Low half first, which together with Add16 gives a little-endian word.
  const auto Add32 = [](Bytes &b, uint32_t v) { Add16(b, v & 0xFFFF), Add16(b, v >> 16); };
  Bytes rows;
  for (uint32_t type = 0; type < 21; type++) {
    Add32(rows, 0x200000), Add32(rows, 0x80000);
    Add16(rows, 2), Add16(rows, 2);
    Add32(rows, 1), Add32(rows, kMapBlockArchive);
    Add16(rows, 2), Add16(rows, 2);
    // The second of these words is the pointer in the layout string and stays null; the other
    // seven are plain numbers.
    for (uint32_t w : {4u, 0u, 1u, 14u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x8000u}) Add32(rows, w);
    // A single byte padded to four, so that the pointer after it is aligned and a row comes to 72
    // bytes.
    rows.insert(rows.end(), {1, 0, 0, 0});
    Add32(rows, 0), Add32(rows, 1), Add32(rows, 0x60000 + type * 0x1000);
  }
  t.push_back({"fieldmap_ctrl_MAP_CONFIGS", "s32,u32,u16*2,u32*2,u16*2,u32,ptr,u32*6,u8,ptr,u32*2", rows});
  t.push_back({"fieldmap_ctrl_FIELDMAP_CTRL_GRID", "u32,ptr*4", Bytes(20, 0)});
  // The controllers' type ids; their functions are the program's.
  Bytes rail(20, 0), hybrid(20, 0);
  rail[0] = 1, hybrid[0] = 2;
  t.push_back({"fieldmap_ctrl_FIELDMAP_CTRL_NOGRID", "u32,ptr*4", rail});
  t.push_back({"fieldmap_ctrl_FIELDMAP_CTRL_HYBRID", "u32,ptr*4", hybrid});
}

void ZoneTables(std::vector<Table> &t) {
  MapConfigTables(t);
  t.push_back({"zone_data_sReplacements", "u16", U16s({10, 11, 12, 13})});
  t.push_back({"zone_data_sRailZones", "u16", U16s({20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30})});
  // The zone takes the low 11 bits and the rail id the five above. 0x7FF, with every zone bit set,
  // fills the unused rows up to 20.
  Bytes rails = U16s({kZoneR | kRailId << 11, kZoneH | kHybridRailId << 11});
  for (int i = 2; i < 20; i++) Add16(rails, 0x7FF);
  t.push_back({"zone_data_sRailIds", "u16", rails});
  // Packed like the rail ids: 30 | 2 << 11 is zone 30 with 2, and the second row is zone 0 with 1.
  t.push_back({"zone_data_sSpecialCameras", "u16", U16s({30 | 2 << 11, 0 | 1 << 11, 0x7FF, 0x7FF, 0x7FF})});
  t.push_back({"zone_data_sLobbyZones", "u16", U16s({200, kZoneLobby, 202, 203})});
  t.push_back({"zone_data_sVisitorTownZones", "u16", U16s({210, 211, 212, 213, 214, 215, 216, 217, 218})});
  t.push_back({"zone_data_sRuinsOutsideZones", "u16", U16s({240, 241, 242, 243, 244, 245, 248, 249})});
  t.push_back({"zone_data_sRuinsInsideZones", "u16", U16s({250, 251, 252, 253})});
  t.push_back({"zone_data_sStadiumZones", "u16", U16s({260, 261, 262, 263, 264})});
}

namespace {
// The subdivided countries: row r is country 10 + 10 r, the home country
// 105 in row 9; regions in message file 285; rows 3, 9, 12 and 15 have
// the four long order lists, the rest 3 + r % 5 regions in the short table,
// row r's list r * 10 + k.
void CountryTables(std::vector<Table> &t) {
  Bytes rows, shortLists;
  for (uint32_t r = 0; r < 19; r++) {
    // The four long lengths must match the lists written below, and the 33 in the next test
    // separates long from short.
    const uint32_t length = r == 3 ? 33 : r == 9 ? 50 : r == 12 ? 35 : r == 15 ? 51 : 3 + r % 5;
    rows.push_back((uint8_t)(r == 9 ? 105 : 10 + 10 * r)), rows.push_back((uint8_t)r);
    Add16(rows, kRegionNames), rows.push_back((uint8_t)length), rows.resize(rows.size() + 3, 0);
    // Row 0 adds no list although its length is 3. The short lists follow one another without
    // gaps: row 1 takes offsets 0 to 3, row 2 takes 4 to 8 and, as row 3 is long, row 4 starts at
    // 9.
    if (r != 0 && length < 33)
      for (uint32_t k = 0; k < length; k++) shortLists.push_back((uint8_t)(r * 10 + k));
  }
  shortLists.resize(480, 0);
  t.push_back({"area_data_sSubdividedCountries", "u8*2,u16,u8*4", rows});
  t.push_back({"area_data_sShortRegionOrders", "u8", shortLists});
  for (uint32_t n : {33u, 35u, 50u, 51u}) {
    Bytes list;
    // Counts down from n to 1, so using the list gives a visibly different order from the plain
    // region numbers.
    for (uint32_t k = 0; k < n; k++) list.push_back((uint8_t)(n - k));
    t.push_back({"area_data_sRegionOrder" + std::to_string(n), "u8", list});
  }
  Bytes weather(60, 0);
  weather[3 * 2] = 4;
  // The snow and rain weathers' lights: files 5-11 of archive 62.
  for (uint32_t i = 0; i < std::size(kSnowRainWeathers); i++) weather[kSnowRainWeathers[i] * 2] = uint8_t(5 + i);
  t.push_back({"area_data_sWeatherLights", "u16", weather});
}
} // namespace

void WeatherTables(std::vector<Table> &t) {
  CountryTables(t);
  Bytes rows;
  for (uint32_t i = 0; i < 25; i++) Add16(rows, 289 + i), Add16(rows, 2000 + i);
  t.push_back({"weather_sForestWeather", "u16", rows});
}

// Packs each row into 52 bytes: the end time, four on flags, four values, four vectors, four more
// values and 4 zero bytes. With first = 10 the values are 10 to 13 and then 14 to 17.
Bytes LightFile(std::initializer_list<LightRow> rows) {
  Bytes b;
  for (const LightRow &r : rows) {
    Add16(b, r.endHour), Add16(b, r.endMinute);
    // Spreads the low four bits of on over four bytes, lowest first: 5 becomes 1, 0, 1, 0.
    for (uint32_t i = 0; i < 4; i++) b.push_back((uint8_t)(r.on >> i & 1));
    for (uint32_t i = 0; i < 4; i++) Add16(b, r.first + i);
    for (uint32_t i = 0; i < 4; i++) Add16(b, 0), Add16(b, 0), Add16(b, 0x800);
    for (uint32_t i = 4; i < 8; i++) Add16(b, r.first + i);
    b.resize(b.size() + 4, 0);
  }
  return b;
}

// Puts 427 headers of 48 bytes in one member, so zone n starts at byte 48 * n. The other archives
// refer to zones by these numbers.
void ZoneFiles(std::vector<romfix::File> &f) {
  Bytes headers;
  for (uint32_t n = 0; n < 427; n++) {
    Bytes h(48, 0);
    // Zones A, A2 and B are grid maps; the last zone's map type is past the rows.
    h[0] = (uint8_t)(n == 426 ? 25 : n == kZoneA || n == kZoneA2 || n == kZoneB ? 0 : n == kZoneH ? 14 : n % 3);
    h[2] = (uint8_t)(n == kZoneA2 ? 1 : 0);  // A2 is out of doors
    // The area is n % 7 except for the chosen zones; 101 takes 175, which still fits the low byte.
    h[4] = (uint8_t)(n == 100 ? 0 : n == 101 ? 175 : n == kZoneH ? 6 : n % 7), h[5] = 0;
    for (uint32_t s = 0; s < 4; s++) {
      // All four slots hold the same number. Zone 40 shares 1033 with zone 33.
      const uint32_t bgm = n == 40 ? 1033 : 1000 + n;
      h[12 + 2 * s] = (uint8_t)bgm, h[13 + 2 * s] = (uint8_t)(bgm >> 8);
    }
    const uint16_t encounters = n == kZoneA ? 0 : 0xFFFF;  // only A has a table
    h[20] = (uint8_t)encounters, h[21] = (uint8_t)(encounters >> 8);
    h[22] = (uint8_t)(n == kZoneA ? kZoneAEvents : n == kZoneB ? kZoneBEvents : n == kZoneR ? kZoneREvents : 0);
    // Zone 60's parent 214 is one of the visitor town zones listed in ZoneTables.
    const uint16_t parent = n == 60 ? 214 : n == kZoneTownMapNext ? 422 : n == kZoneTownMapAliased ? kKitAliasedZone : 0;
    h[24] = (uint8_t)parent, h[25] = (uint8_t)(parent >> 8);
    // The low half is the place and the bits from 16 up are n % 5, so zone 7 gives 0x20007. The
    // word sits at byte 26, which is not 4-byte aligned.
    const uint32_t place = (n == 5 ? 112 : n % 200) | (n % 5) << 16;
    romfix::Put32(h, 26, place);
    h[30] = (uint8_t)(n == kZoneB ? 1 : n == 9 ? 7 : 0), h[31] = (uint8_t)(n == 5 ? (1 << 2 | 1 << 5) : 0);  // cycling, flying away
    const uint16_t bound = n == 0 ? 0 : n == kZoneA || n == kZoneA2 ? 1 : 0xFFFF;
    h[32] = (uint8_t)bound, h[33] = (uint8_t)(bound >> 8);
    // Three words that end exactly at the header's 48 bytes.
    if (n == 5) romfix::Put32(h, 36, 10), romfix::Put32(h, 40, 2), romfix::Put32(h, 44, 20);
    headers.insert(headers.end(), h.begin(), h.end());
  }
  f.push_back({romfix::ArchivePath(12), romfix::Varc({headers})});
  std::vector<Bytes> fog(14);
  // Pairs of zone and fog member. Member 13 is this list, so kZoneAFog must be another index below
  // 14, or the record written later would replace the list.
  fog[13] = romfix::LzLiterals(U16s({5, 7, kZoneA, kZoneAFog, 8, 1}));
  // Zone A's fog record: its two parameters.
  Bytes record;
  for (uint32_t v : {kZoneAFogParams[0], kZoneAFogParams[1]})
    for (int i = 0; i < 4; i++) record.push_back((uint8_t)(v >> (8 * i)));
  fog[kZoneAFog] = romfix::LzLiterals(record);
  f.push_back({romfix::ArchivePath(81), romfix::Varc(fog)});
  // Area records: area n's texture set n (archive 14's members), its
  // animations every other
  // area, its light file n % 3.
  Bytes areas;
  // Rows of 10 bytes. 255 stands for no animation, so odd areas use the first animation byte and
  // even ones the second. Numbers above 255 wrap there: area 257 stores 1.
  for (uint32_t n = 0; n < 282; n++) {
    Add16(areas, 0), Add16(areas, n);
    areas.push_back((uint8_t)(n % 2 ? n : 255)), areas.push_back((uint8_t)(n % 2 ? 255 : n));
    areas.push_back((uint8_t)(n % 2)), areas.push_back((uint8_t)(n % 3));
    areas.push_back((uint8_t)(n % 5)), areas.push_back((uint8_t)(n % 7));
  }
  f.push_back({romfix::ArchivePath(13), romfix::Varc({areas})});
  // Light files: area light 0 changes at the seasons' first day part 30
  // minutes on, at the third and at the fifth (values 10.., 20.., 30..);
  // area light 1 is short of a record.
  f.push_back({romfix::ArchivePath(61),
               romfix::Varc({LightFile({{0, 30, 10}, {2, 0, 20}, {4, 0, 30}}), Bytes(51, 1), LightFile({{4, 0, 60}})})});
  // Member 4 is the light of weather 3 in CountryTables. The loop then appends from member 5 on,
  // in the order in which that table numbers kSnowRainWeathers, so both must walk the array the
  // same way.
  std::vector<Bytes> weatherLights(5);
  weatherLights[4] = LightFile({{4, 0, 40}});
  for (uint32_t w : kSnowRainWeathers) weatherLights.push_back(LightFile({{4, 0, 70 + w}}));
  f.push_back({romfix::ArchivePath(62), romfix::Varc(weatherLights)});
  // Member 1 lists zone 5's static light, member 9.
  std::vector<Bytes> staticLights(10);
  staticLights[1] = romfix::LzLiterals(U16s({5, 9}));
  // Member 9 must exist because the list in member 1 names it; the members not written stay empty.
  staticLights[9] = LightFile({{4, 0, 90}});
  f.push_back({romfix::ArchivePath(82), romfix::Varc(staticLights)});
  f.push_back({romfix::ArchivePath(149), romfix::Varc({romfix::LzLiterals(U16s({6, 3, 7, 1}))})});
}

// Runs to 651 inclusive, so the index is the species number and the two egg entries come last.
std::vector<std::vector<std::vector<uint16_t>>> KitSpeciesNames() {
  std::vector<std::vector<uint16_t>> names;
  for (uint32_t s = 0; s <= 651; s++) names.push_back(KitSpeciesName(s));
  return {names};
}

} // namespace m1kit
