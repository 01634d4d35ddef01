// Engine F's kit: the edition, the table record and the values of every ROM
// table the engine registers, by the table's name (kit_tables.cpp); fkit.cpp
// lays them out in the main program and builds the image and folders.
#pragma once
#include <cmath>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "romfix/ai_script_writer.h"
#include "romfix/ffieldfix.h"
#include "romfix/fmsgfix.h"
#include "romfix/fsavefix.h"
#include "romfix/fvoskfix.h"
#include "romfix/romfix.h"

namespace fkit {

using romfix::Bytes;

struct Table {
  std::string name;
  std::string layout;
  Bytes bytes;
};

constexpr const char *kCode = "KXEE";
constexpr const char *kTitle = "SYNTH F KOV";
constexpr const char *kFolder = "Voskel Ferrion";  // the launcher's folder name
constexpr uint32_t kSeed = 0x4B4F5600;

// Overlays: 225 ids; the opening (77) and the continue (57) applications'.
constexpr uint32_t kOverlays = 225;
constexpr uint32_t kOpeningOverlay = 77, kContinueOverlay = 57;
// The row's five battle overlay ids: none of them is loaded by the boot.
constexpr uint32_t kBattleOvls[5] = {200, 201, 202, 203, 204};

// The four primary heaps {size, arena}: doubled, they fit the main arena
// (arena 0) together.
constexpr uint32_t kHeaps[4][2] = {{0x40000, 0}, {0x20000, 0}, {0x10000, 0}, {0x100000, 0}};
// The gathering abilities' finds: the common finds' thresholds, their
// first item (band + position on from it), the rare finds' first item, and
// the honey's chance by level band.
constexpr uint8_t kKitPickupRate[9] = {30, 40, 50, 60, 70, 80, 90, 94, 98};
constexpr uint16_t kKitPickupCommonFirst = 300, kKitPickupRareFirst = 330;
constexpr uint8_t kKitHoneyGatherRate[10] = {5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
// The battle screen's start colour of background b at time offset t,
// indexed b x 3 + t.
constexpr uint32_t kKitBattleBackgrounds = 23;
inline uint16_t KitBattleBackgroundColour(uint32_t index) { return (uint16_t)((index * 0x0421 + 0x1234) & 0x7FFF); }
// The battle graphics archive: each background's tiles and the colour c of
// palette b x 3 + t.
constexpr uint32_t kKitBattleTilesFirst = 3, kKitBattlePaletteFirst = 172, kKitBattleBackgroundTiles = 16;
inline uint16_t KitBattlePaletteColour(uint32_t palette, uint32_t c) { return (uint16_t)((palette * 256 + c) & 0x7FFF); }
// The archives: 195 paths, archive n at ArchivePath(n); archive 0 exists.
constexpr uint32_t kArchives = 195;
constexpr uint32_t kArchivePathText = 8192;
// The sound archive, at its 32-byte path.
constexpr const char *kSoundArchivePath = "data/sound/sound_data.sdat";
// The sprite lists' default animation: two looping sequences over cells
// 0-3, at its 32-byte path.
constexpr const char *kSpriteAnimPath = "data/sprite/default_anim.bin";
// The particle file: two emitter resources (curves and behaviours; the
// second with children) and two textures, the second sharing the first's
// texels with a palette of its own.
constexpr const char *kParticlePath = "data/particle/effects.spl";

// The screen fade's kinds, each with a record of 64 bytes.
constexpr uint32_t kWipeKinds = 42, kWipeRecord = 64;

// The save table: the blocks' sizes in id order (the size functions'
// values), all in region 0 but the boxes (37); the extra areas' data sizes
// and first sectors (sectors 32-43 of each half).
constexpr uint32_t kSaveBlocks = 38, kSaveBoxesBlock = 37;
constexpr uint32_t kSaveBlockBytes[kSaveBlocks] = {
    92,   44,   1424, 1908, 940,  280,  160,  804,  480,  2176, 1932, 5120, 2484, 32,   2100, 1120, 800,  264,  1120,
    1568, 444,  368,  1004, 5672, 14,   340,  248,  3016, 3744, 2240, 4088, 4904, 1672, 40,   8,    64,   8,    74184};
constexpr uint32_t kExtraAreas = 6;
constexpr uint32_t kExtraBytes[kExtraAreas] = {10928, 2976, 7504, 7504, 7504, 7504};
constexpr uint32_t kExtraFirstSector[kExtraAreas] = {32, 35, 36, 38, 40, 42};

// The creatures' data (kit_voskel.cpp): three species, 1 (mixed, one in
// eight female below ratio 31), 4 (male only) and 487 with its second form
// in member 501; experience tables by rate; the moves' base PP; the item
// archive table's rows.
constexpr uint32_t kSpeciesMixed = 1, kSpeciesMale = 4, kSpeciesForms = 487, kSpeciesFormMember = 501;
// Egg groups: the mixed one 1 and 7, the male one 5 and 1, 487 none (15);
// 132 is genderless and breeds with every group (13).
constexpr uint32_t kSpeciesAnyPartner = 132;
constexpr uint32_t kSpeciesMembers = 508, kMoves = 468, kItems = 468, kGameVersion = 12, kGameLanguage = 2;
constexpr const char *kBaseSpeciesPath = "d/vbase.bin";
// The creature index: the 11 species national completion leaves out
// (483-493), and the language table's six codes (no 6).
constexpr uint32_t kVoskzuvExcludedFirst = 483, kVoskzuvExcluded = 11;
constexpr uint8_t kLanguageCodes[6] = {1, 2, 3, 4, 5, 7};
// The index data archives (75 with the shadow dragon's second form, 194
// without): members 0 heights and 1 weights (i32), 3-6 the trainer's and
// the creature's scales and 7-10 their positions (i16), species 0-493 each;
// member 2 empty. The archives' values differ, so a case tells them apart.
constexpr uint32_t kIndexDataArchive = 75, kIndexDataArchivePlain = 194, kIndexDataSpecies = 494,
                   kIndexDataMembers = 11;
inline int32_t KitHeight(uint32_t archive, uint32_t species) {
  return (int32_t)(species % 40 + 1 + (archive == kIndexDataArchivePlain ? 1000 : 0));
}
inline int32_t KitWeight(uint32_t archive, uint32_t species) {
  return (int32_t)(species * 13 % 9000 + 10 + (archive == kIndexDataArchivePlain ? 100000 : 0));
}
inline int16_t KitIndexComparison(uint32_t archive, uint32_t member, uint32_t species) {
  return (int16_t)(member * 1000 + species % 500 - (archive == kIndexDataArchivePlain ? 20000 : 0));
}
// The index data archives' species lists, members 11 + list id (0-46):
// the national order, a regional order of 210, five sort orders over every
// species, nine name groups, seventeen types and fourteen body forms.
constexpr uint32_t kIndexListMember = 11, kIndexLists = 47, kIndexRegional = 210;
inline std::vector<uint16_t> KitIndexList(uint32_t id) {
  std::vector<uint16_t> v;
  const uint32_t orderSteps[6] = {1, 101, 3, 5, 7, 11};
  if (id == 1) {
    for (uint32_t i = 0; i < kIndexRegional; i++) v.push_back((uint16_t)(i * 37 % 493 + 1));
  } else if (id == 0 || (id >= 2 && id <= 6)) {
    const uint32_t step = id == 0 ? 1 : orderSteps[id - 1];
    for (uint32_t i = 0; i < 493; i++) v.push_back((uint16_t)(i * step % 493 + 1));
  } else {
    for (uint32_t s = 1; s <= 493; s++) {
      const bool in = id <= 15   ? s % 9 == id - 7
                      : id <= 32 ? s % 17 == id - 16 || s / 17 % 17 == id - 16
                                 : s % 14 == id - 33;
      if (in) v.push_back((uint16_t)s);
    }
  }
  return v;
}
// The encounter archive (188): member 0 the dungeon table (x, y,
// alternative flag, a spare byte), member 2 the field table (x, y, width,
// height, 32 shape bytes), and one place list per species and kind at
// base + species (location ids ended by a closing 0). Species 1, 4 and 7
// have places for every kind; the rest only the closing entry.
constexpr uint32_t kEncounterArchive = 188, kEncounterDungeons = 20, kEncounterFields = 12;
constexpr uint32_t kEncounterBases[10] = {4, 499, 994, 1489, 1984, 2479, 2974, 3469, 3964, 4459};
struct KitDungeonPos {
  uint8_t x, y, alternative;
};
inline KitDungeonPos KitDungeon(uint32_t id) {
  return {(uint8_t)(id * 3 % 28), (uint8_t)(id * 5 % 27), (uint8_t)(id % 2)};
}
struct KitFieldShape {
  uint8_t x, y, width, height;
};
inline KitFieldShape KitField(uint32_t id) {
  return {(uint8_t)(id * 4 % 24), (uint8_t)(id * 7 % 24), (uint8_t)(1 + id % 4), (uint8_t)(1 + id % 3)};
}
inline std::vector<uint32_t> KitEncounterPlaces(uint32_t kind, uint32_t species) {
  if (species != 1 && species != 4 && species != 7) return {0};
  const bool dungeons = kind < 5;
  const uint32_t n = dungeons ? kEncounterDungeons : kEncounterFields;
  std::vector<uint32_t> v;
  for (uint32_t i = 0; i < 3; i++) v.push_back(1 + (species * 3 + kind * 2 + i * 5) % (n - 1));
  v.push_back(0);
  return v;
}
// The index's text banks of the met languages by list position (names,
// categories, entries; position 1 reads the game's own), the list order
// of met language slots (entry i + 1 for slot i) and the index's messages.
constexpr uint32_t kIndexNameBank0 = 660, kIndexCategoryBank0 = 690, kIndexEntryBank0 = 680;
constexpr uint8_t kIndexLanguageOrder[6] = {1, 0, 2, 3, 4, 5};
// The saved creature index block (804 bytes): obtained, species 1, 4, 7
// and 487 seen, 1 and 7 caught, 487 seen in its second form first.
constexpr uint16_t kIndexSeen[4] = {1, 4, 7, 487}, kIndexCaught[2] = {1, 7};
inline std::vector<uint8_t> KitVoskzuvBlock() {
  std::vector<uint8_t> b(804, 0);
  const uint32_t magic = 0xBEEFCAFEu, caught = 4, seen = 68, forms = 264, mufirk = 268, fomaend = 796;
  for (int i = 0; i < 4; i++) b[i] = (uint8_t)(magic >> (8 * i));
  for (uint16_t s : kIndexSeen) b[seen + (s - 1) / 8] |= (uint8_t)(1 << ((s - 1) % 8));
  for (uint16_t s : kIndexCaught) b[caught + (s - 1) / 8] |= (uint8_t)(1 << ((s - 1) % 8));
  b[caught + 63] = b[seen + 63] = 0xFF;
  for (uint32_t i = 0; i < 4; i++) b[forms + i] = 0xFF;
  for (uint32_t i = 0; i < 28; i++) b[mufirk + i] = 0xFF;
  for (uint32_t i = 0; i < 4; i++) b[fomaend + i] = 0xFF;
  b[794] = 1;     // obtained
  b[800] = 0xFF;  // the second dragon's forms: none
  b[801] = 0xFD;  // 487: form 1, then form 0
  return b;
}
// The icon palette table's entries: a number that tells entries apart.
constexpr uint32_t kIconPaletteEntries = 540;
inline uint8_t KitIconPalette(uint32_t entry) { return (uint8_t)(entry * 7 % 251); }
// The forms mail stores under their base form's icon: base-form member,
// form member, species, form.
// Berry n's growth (archive 68): stage hours, drain per hour, yield
// factor. Berry number 1 grows in 3 hours draining 15; number 2 has a stage
// time and a yield factor of 0.
inline std::array<uint8_t, 3> KitBerryGrowth(uint32_t n) {
  if (n == 0) return {3, 15, 4};
  if (n == 1) return {0, 10, 0};
  return {(uint8_t)(2 + n % 5), (uint8_t)(10 + n % 10), (uint8_t)(1 + n % 3)};
}
// Berry n's five flavours and smoothness (archive 68): number 0 is
// spicy only, 1 dry and a little sweet, 2 rises one a flavour (every
// difference but one negative); the others a mix.
inline std::array<uint8_t, 6> KitBerryFlavours(uint32_t n) {
  if (n == 0) return {40, 0, 0, 0, 0, 25};
  if (n == 1) return {0, 30, 10, 0, 0, 30};
  if (n == 2) return {1, 2, 3, 4, 5, 20};
  return {(uint8_t)(n % 7 * 5), (uint8_t)(n % 5 * 5), (uint8_t)(n % 3 * 5), 0, (uint8_t)(n % 4 * 5), (uint8_t)(20 + n % 10)};
}
// A berry's size and firmness: berry 5 is 254 (the tag's 10.0), berry 3
// has firmness 0, berry 4 one past the five words and berry 6 the last.
inline uint16_t KitBerrySize(uint32_t n) { return (uint16_t)(n == 5 ? 254 : 20 + n); }
inline uint8_t KitBerryFirmness(uint32_t n) { return n == 3 ? 0 : n == 4 ? 6 : n == 6 ? 5 : 1; }
// The berry tag's overlay, its windows {x, y, width, height} (all on layer
// 1 in palette 15, tiles from 65 on) and each graph corner's bounds {full,
// base, step}: corner i's base (-i, 2i, 0), step (3, -2, 1) and full
// (1000 + i, 0, 0).
constexpr uint32_t kBerryTagOverlay = 85;
// The opening's creature showcase: its three species by order value (each
// with its pictures), and the particles' archive (member 4).
constexpr uint32_t kShowcaseSpecies[3] = {kSpeciesMixed, kSpeciesMale, kSpeciesAnyPartner};
constexpr uint32_t kOpeningParticleArchive = 61;
// Where the opening's six drifting sprites of set 4 start (main screen).
constexpr uint32_t kOpeningSet4X[6] = {40, 72, 104, 136, 168, 200}, kOpeningSet4Y = 150;
// The treat cooking: its sync points, sounds by phase, frames of a falling
// berry and of a sprite's animation, and its four windows (left, top,
// width, height, palette).
constexpr uint32_t kCookingSyncIds[3] = {61, 62, 63};
constexpr uint32_t kCookingTickSound = 1732, kCookingSpillSound = 1735, kCookingBurnSound = 1738;
constexpr uint8_t kCookingDropFrames = 12;
constexpr uint32_t kCookingAnimFrames = 12;
constexpr uint16_t kCookingWindows[4][5] = {{2, 19, 27, 4, 1}, {2, 1, 28, 11, 2}, {2, 14, 28, 6, 2}, {8, 2, 16, 2, 2}};
void AddCookingTables(std::vector<Table> *tables);
void AddCookingFiles(std::vector<romfix::File> *files);
constexpr uint8_t kBerryTagWindows[12][4] = {{0, 0, 16, 2}, {12, 3, 18, 2}, {2, 15, 6, 2}, {9, 15, 6, 2},
                                             {16, 15, 6, 2}, {23, 15, 6, 2}, {2, 17, 6, 2}, {12, 6, 5, 2},
                                             {18, 6, 6, 2},  {12, 9, 5, 2},  {18, 9, 8, 2},  {2, 20, 28, 4}};
inline std::array<int16_t, 9> KitBerryTagBounds(uint32_t i) {
  return {(int16_t)(1000 + i), 0, 0, (int16_t)-(int32_t)i, (int16_t)(2 * i), 0, 3, -2, 1};
}
void AddBerryTagTables(std::vector<Table> *tables);
// The treat case: message bank 463; windows {layer, left, top, width,
// height}: the list (176 x 96), smoothness, message box, actions, a spare,
// header, filter name and the six button labels on the sub screen; the
// sprite resource's members (chars, palette, cells, animations) in archive
// 83; each filter button's touch rectangle {top, bottom, left, right}.
constexpr uint32_t kTreatCaseBank = 463, kFeedingBank = 462;
constexpr uint8_t kTreatCaseWindows[13][5] = {
    {1, 9, 4, 22, 12}, {1, 1, 12, 10, 2}, {1, 2, 19, 27, 4}, {1, 20, 9, 11, 6}, {1, 0, 0, 1, 1},
    {1, 1, 0, 16, 2},  {4, 6, 1, 20, 3},  {4, 1, 7, 8, 2},   {4, 12, 7, 8, 2},  {4, 23, 7, 8, 2},
    {4, 1, 15, 8, 2},  {4, 12, 15, 8, 2}, {4, 23, 15, 8, 2}};
constexpr uint32_t kTreatCaseSpriteMembers[4] = {4, 5, 6, 7};
constexpr uint8_t kTreatCaseButtonRects[6][4] = {{48, 80, 8, 72},   {48, 80, 96, 160},  {48, 80, 184, 248},
                                                 {112, 144, 8, 72}, {112, 144, 96, 160}, {112, 144, 184, 248}};
void AddTreatCaseTables(std::vector<Table> *tables);
// The journal: its layers, windows and fold table, and archive 80's page
// pictures (a picture and screen a gender, ten palette rows each).
void AddJournalTables(std::vector<Table> *tables);
constexpr uint32_t kJournalBank = 366, kJournalMessages = 102;
// Where the journal's two windows of a set start, in tiles.
constexpr uint8_t kJournalTitleWindow[4] = {2, 1, 28, 2}, kJournalBodyWindow[4] = {2, 4, 28, 18};
void AddJournalFiles(std::vector<romfix::File> *files);
void AddTreatCaseFiles(std::vector<romfix::File> *files);
// The contest archive (90), for category 0 at normal rank: opponent 0 of
// great rank, 1-5 always there, 6 a rare one and 7 one only before both
// game flags, 8-11 practice opponents and 12-15 the fixed line-up; opponent
// n's graphics are kKitContestGfx + n, its nickname entry n and trainer
// name entry 16 + n of bank 205 ("CN<n>", "CT<n>"). Judges 0, 2 and 4 are
// regular, 1 and 3 main, 5 of great rank; two dress records.
constexpr uint32_t kKitContestArchive = 90, kKitContestNameBank = 205, kKitContestCategory = 0, kKitContestRank = 0;
constexpr uint32_t kKitContestOpponents = 16, kKitContestOtherRank = 0, kKitContestRare = 6, kKitContestBeforeOnly = 7;
constexpr uint32_t kKitContestPractice = 8, kKitContestFixed = 12, kKitContestGfx = 300, kKitContestDresses = 2;
constexpr uint32_t kKitContestJudgeName = 40;
// The contest graphics archive (46): category c's icon characters are
// member kKitContestIconChars + c with palette index c % 3; the stage
// sprites' set is characters 73, colours 7 (one palette of 0x6300 + i),
// cells 74 and animations 75; icons share cells 49 and animations 50.
// Bank 207 names judge n "JD<n>". The six spinners sit at (40 + 32 n,
// 60 + 8 n), turn 256 n + 128 a frame and play animation n % 2.
constexpr uint32_t kKitContestGraphicsArchive = 46, kKitContestGraphicsMembers = 76, kKitContestIconChars = 51;
constexpr uint32_t kKitContestJudgeBank = 207, kKitContestJudgeNames = 48;
// The dress-up archive (25): the panel buttons' animations, cells and
// characters 105-119 in threes (button i's characters filled 0x11 x (i + 1)),
// their palettes 104 (three rows of 0x5000 + i) and 120 (the label's two).
// Bank 385 message 0 is the done button's label "DONE".
constexpr uint32_t kKitDressUpArchive = 25, kKitDressUpMembers = 236, kKitDressUpTextBank = 385;
// The dress-up screen's software sprites: at most this many at once.
constexpr uint32_t kKitDressUpSoftwareSprites = 24;
constexpr int16_t KitContestSpinnerX(uint32_t n) { return (int16_t)(40 + 32 * n); }
constexpr int16_t KitContestSpinnerY(uint32_t n) { return (int16_t)(60 + 8 * n); }
constexpr uint16_t KitContestSpinnerStep(uint32_t n) { return (uint16_t)(256 * n + 128); }
// The acting stage: move kKitActingMoves + e has contest effect e and
// category e % 5; effect e's timing and no-preview byte; the reaction of
// a judge of contest category c to a move of category m; the claims'
// order keys by rank (the first claims below, the last above every
// score); points by voltage / 10 and by position; the message rows by
// category.
constexpr uint32_t kKitActingMoves = 400;
constexpr uint8_t KitActingTiming(uint32_t e) {
  return e == 21 ? 2 : e == 7 || e == 11 ? 4 : e == 19 ? 5 : e == 23 ? 6 : e == 0 || e == 5 ? 0 : 3;
}
constexpr uint8_t KitActingNoPreview(uint32_t e) { return e == 11 ? 1 : 0; }
constexpr int8_t KitActingReaction(uint32_t c, uint32_t m) { return m == c ? 20 : (m + 1) % 5 == c ? -10 : 0; }
constexpr int16_t kKitActingKeysFirst[4] = {-400, -399, -398, -397}, kKitActingKeysLast[4] = {997, 998, 999, 1000},
                  kKitActingKeysRandom[4] = {-200, -199, -198, -197};
constexpr uint8_t kKitActingVoltageBonus[6] = {0, 10, 20, 30, 40, 60}, kKitActingPositionBonus[4] = {5, 10, 15, 20};
constexpr uint16_t KitActingIntroRow(uint32_t c) { return (uint16_t)(11 + c); }
constexpr uint16_t KitActingGoodRow(uint32_t m) { return (uint16_t)(16 + m); }
constexpr uint16_t KitActingBadRow(uint32_t m) { return (uint16_t)(36 + m); }
// The computer contestants' rules (the others apply nowhere): first place,
// a move of the contest category scores 10 + the level's 1, 2 or 3;
// second, a judge at 40 marks it and a move of 20+ appeal scores 5 there;
// fourth, the lowest total scores 4 for moves of the contest category on
// every judge (the marks inverted). The chance of avoiding the player's
// judge by rank.
struct KitActingCpuRule {
  uint8_t position, condition, target, markMode;
  int16_t base, add[3];
};
constexpr KitActingCpuRule kKitActingCpuRules[3] = {
    {1, 15, 240, 1, 10, {1, 2, 3}}, {2, 20, 241, 1, 5, {0, 0, 0}}, {4, 12, 240, 3, 4, {0, 0, 0}}};
constexpr uint8_t kKitActingCpuAvoidChance[4] = {255, 0, 128, 64};
void AddContestFiles(std::vector<romfix::File> *files, std::vector<Bytes> *messageBanks);
// The acting stage's lower screen (archive 45): tile maps 10-14 (map n
// all n + 1), palettes 20 and 21, characters 31. Pages: 0 title (map 0), 1
// blank (map 1), 2 moves (maps 2 and 4), 3 judges (maps 3 and 4, palette
// 21). Member 38 holds category c's colours 0x4000 + 16 c + i. Move slot s's button is the pixel rectangle KitActingMoveRect(s)
// (2 x 2 grid), judge j's KitActingJudgeRect(j) and the back button spans
// the judge grid's lower row; the move buttons flash rows 4-7, the judges
// 8-10, back none.
constexpr uint32_t kKitActingSubArchive = 45, kKitActingSubMaps = 10, kKitActingSubPalettes = 20;
constexpr uint32_t kKitActingSubChars = 31, kKitActingSubCategoryColours = 38, kKitActingSubMembers = 40;
// The upper screen (archive 45): the lit stage 0, the stage's tiles 1 and
// map 2 (every entry 0x0022), the panel's tiles 3 and map 4, the plates' map
// 5 (every entry 0x0005), the background colours 30 (colour i of row r is
// 0x0400 r + i). Plate palette rows by contestant, cheer volumes by band.
constexpr uint32_t kKitActingStageLit = 0, kKitActingStageMap = 2, kKitActingStageColours = 30;
constexpr uint16_t kKitActingStageEntry = 0x0022, kKitActingPlateEntry = 0x0005;
constexpr uint8_t kKitActingPlateRows[4] = {8, 9, 10, 11};
constexpr int32_t kKitActingCheerVolumes[4] = {0, 40, 80, 127};
// The stage's message rows: row n is entry n of bank 204 ("AM<n>:" and five
// slots; the bank goes on to 53), of template kind KitActingMessageKind(n), printed at once for
// every fifth row. Contest effect e's variant v message (entry 200 + 10 e +
// v of bank 211) is "EF<e>.<v>:" and three slots.
constexpr uint32_t kKitActingMessageBank = 204, kKitActingEffectBank = 211;
constexpr uint8_t KitActingMessageKind(uint32_t row) {
  return row == 10 ? 28 : row == 31 || row == 45 ? 2 : (uint8_t)(row % 28);
}
constexpr bool KitActingMessageAtOnce(uint32_t row) { return row % 5 == 0; }
// The upper screen's element positions: judge seat s's row (reaction icon
// and star start), the hearts' row of position p, the voltage row of seat s.
constexpr int16_t KitActingJudgeX(uint32_t s) { return (int16_t)(100 + 32 * s); }
constexpr int16_t kKitActingJudgeY = 20;
constexpr int16_t KitActingHeartX(uint32_t p) { return (int16_t)(80 + p); }
constexpr int16_t KitActingHeartY(uint32_t p) { return (int16_t)(48 * p + 30); }
constexpr int16_t KitActingVoltageX(uint32_t s) { return (int16_t)(90 + 32 * s); }
constexpr int16_t kKitActingVoltageY = 8;
// The lower screen: label n's place (move names 0-3, the effects' first
// lines 4-7 and second lines 8-11, judge names 12-14), slot s's appeal
// hearts, the categories' button colours.
constexpr int32_t KitActingLabelX(uint32_t n) { return n < 12 ? 8 + 128 * (int32_t)(n % 2) : 40 + 88 * (int32_t)(n - 12); }
constexpr int32_t KitActingLabelY(uint32_t n) {
  return n < 12 ? 24 + 56 * (int32_t)(n % 4 / 2) + 12 * (int32_t)(n / 4) : 64;
}
constexpr int32_t KitActingSubHeartX(uint32_t s) { return 64 + 128 * (int32_t)(s % 2); }
constexpr int32_t KitActingSubHeartY(uint32_t s) { return 60 + 56 * (int32_t)(s / 2); }
constexpr uint16_t KitActingCategoryColour(uint32_t c, uint32_t i) { return (uint16_t)(0x5000 + 0x100 * c + i); }
// A touch rectangle (top, bottom, left, right).
struct KitRect {
  uint8_t top, bottom, left, right;
};
constexpr KitRect KitActingMoveRect(uint32_t s) {
  return {(uint8_t)(16 + 56 * (s / 2)), (uint8_t)(71 + 56 * (s / 2)), (uint8_t)(128 * (s % 2)),
          (uint8_t)(127 + 128 * (s % 2))};
}
constexpr KitRect KitActingJudgeRect(uint32_t j) {
  return j < 3 ? KitRect{24, 103, (uint8_t)(88 * j), (uint8_t)(88 * j + 79)} : KitRect{144, 183, 32, 223};
}
// The visual stage's thresholds: row r (a rank, 4 for links) of the score's
// eight and the dress score's three.
constexpr int32_t KitContestVisualThreshold(uint32_t row, uint32_t k) { return (int32_t)(10 * (k + 1) + 5 * row); }
constexpr int32_t KitContestDressThreshold(uint32_t row, uint32_t k) { return (int32_t)(2 * (k + 1) + row); }
// The camera flashes' rows: rank r waits KitContestFlashDelay(row, k)
// frames before each of its r + 2 flashes.
constexpr uint32_t KitContestFlashDelay(uint32_t row, uint32_t k) { return 3 + 2 * k + row; }
void AddContestTables(std::vector<Table> *tables);
// The link's comm types (kit_comm.cpp): the most other machines of a link,
// 7 in the underground (10) and 8 past the limit in the last type, one in
// the two-player battles (1-3), three in the four-player ones (4, 5, 8),
// else one to four; at least one other machine but in type 0.
constexpr uint32_t kKitCommTypes = 37;
constexpr uint8_t KitCommMaxMachines(uint32_t type) {
  if (type == 10) return 7;
  if (type == 36) return 8;
  if (type >= 1 && type <= 3) return 1;
  if (type == 4 || type == 5 || type == 8) return 3;
  return (uint8_t)(type % 4 + 1);
}
constexpr uint8_t KitCommMinMachines(uint32_t type) { return (uint8_t)(type == 0 ? 0 : 1); }
void AddCommTables(std::vector<Table> *tables);
// The treat sprites' palettes: one a kind, all sixteen colours alike.
constexpr uint32_t kKitTreatSpriteKinds = 30;
inline uint16_t KitTreatSpriteColour(uint32_t kind) { return (uint16_t)(0x0840 + kind); }
void AddBerryTagFiles(std::vector<romfix::File> *files);
// The new game's plantings: pair i plants item 149 + i % 64 with yield
// 1 + i % 5.
constexpr uint32_t kBerryInitPairs = 118;
constexpr uint16_t kExclusiveForms[7][4] = {{494, 540, 487, 1}, {499, 541, 492, 1}, {486, 542, 479, 1},
                                            {486, 543, 479, 2}, {486, 544, 479, 3}, {486, 545, 479, 4},
                                            {486, 546, 479, 5}};
romfix::FSpecies KitSpecies(uint32_t member);
// Experience at a level by rate (rate 1: 4/5 of the cube, 5: 5/4, others
// the cube; levels 0 and 1 at 0), and a move's base PP; the tests read them.
inline uint32_t KitExp(uint32_t rate, uint32_t level) {
  const uint32_t cube = level * level * level;
  return level <= 1 ? 0 : rate == 1 ? cube * 4 / 5 : rate == 5 ? cube * 5 / 4 : cube;
}
inline uint8_t KitMovePP(uint32_t move) { return move == 0 ? 0 : (uint8_t)(5 + 5 * (move % 8)); }
std::vector<std::pair<uint8_t, uint16_t>> KitLearnset(uint32_t member);
romfix::FItem KitItem(uint32_t item);
// The bicycle (a key item of use kind 4 in the field).
constexpr uint32_t kItemBicycle = 450, kItemUseBicycle = 4;
// A held item that locks its holder into the move it used (hold effect 55).
constexpr uint32_t kItemChoiceLock = 217, kHoldEffectChoiceLock = 55;
// The directions the platform world's west wall, east wall and ceiling
// show for the buttons' 0-3.
constexpr int32_t kKitRiruvShown[3][4] = {{3, 2, 0, 1}, {2, 3, 1, 0}, {1, 0, 3, 2}};
// The creature radar (a registrable key item of use kind 11).
constexpr uint32_t kItemRadar = 431, kItemUseRadar = 11;
// Registrable key items that run a script (use kind 15, script 8950 of
// archive 10's member 498) and open the friend roster (use kind 10).
constexpr uint32_t kItemZoDevuve = 452, kItemUseZoDevuve = 15, kItemKiblet = 453, kItemUseKiblet = 10;
// The treat case (a registrable key item of use kind 9).
constexpr uint32_t kItemTreatCase = 454, kItemUseTreatCase = 9;
// Evolutions (archive 34): species 1 becomes 2 from level 16 and 3 by
// item 80; every other list is empty. Item 229 holds evolution back.
constexpr uint32_t kEvolveLevel = 16, kEvolveItem = 80, kSpeciesEvolvedByLevel = 2, kSpeciesEvolvedByItem = 3,
                   kItemNoEvolve = 229;
// Species 3 learns move 98 at level 25, the level at which species 1
// knows four moves (22, 73, 75, 77); item 80 is used from the bag's menu
// on a party member (use kind 20) with the evolution parameter.
constexpr uint32_t kEvolvedMoveLevel = 25, kEvolvedMove = 98, kItemUseEvolution = 20;
// An item's field pocket: mail 137-148 in 5, berries 149-212 in 4,
// machines 328-427 in 3, 460-465 in 1, 466 in none (9), the rest in 0.
inline uint32_t KitItemPocket(uint32_t item) {
  return item >= 137 && item <= 148   ? 5
         : item >= 149 && item <= 212 ? 4
         : item >= 328 && item <= 427 ? 3
         : item >= 460 && item <= 465 ? 1
         : item == 466                ? 9
                                      : 0;
}
// Trainers (archives 57, 58, 59 and 137; names in bank 618 of archive 26,
// messages in bank 617): trainer 1 of class 5 brings three creatures with
// items and moves, battle type 1, and has messages of types 0 and 2;
// trainer 2 is the rival (class 63) with one; trainer 3 of class 0 (type 0)
// two; trainer 7 of class 72 (whose battles open with the lower-level
// grass entry, effect 6) one. Classes c with c % 4 == 1 are female.
// The trainer AI: the plain trainer's AI flags (the kit's scripts 0-2),
// its potion (item 17 restores 20 HP) and its lead's Fire move, super
// effective on the player's Grass lead.
constexpr uint32_t kKitAIFlags = 0x7, kKitPotion = 17, kKitPotionHP = 20, kKitFireMove = 7, kKitFireMoveType = 10;
// The score flag 0 adds to a super-effective move, flag 1 takes off a move
// that does nothing, flag 2 adds to a move with power (through a call),
// and the effects flag 1 also marks down (a table).
constexpr int32_t kKitAISuperEffectiveBonus = 10, kKitAINoEffectMalus = -10, kKitAIPowerBonus = 1,
                  kKitAIWeakEffectMalus = -2;
constexpr uint32_t kKitAIWeakEffects[2] = {9, 28};
// The AI's effect lists and weight table: effects it estimates whatever
// their power, effects it never estimates, and the weight bounds.
constexpr uint16_t kKitAltPowerEffects[3] = {121, 189, 0xFFFF};
constexpr uint16_t kKitNoDamageCalcEffects[4] = {8, 39, 148, 0xFFFF};
constexpr uint16_t kKitWeightToPower[6][2] = {{100, 20}, {250, 40}, {500, 60}, {1000, 80}, {2000, 100}, {0xFFFF, 0}};
// The kit's AI scripts for flags 0-2.
inline romfix::AIScriptWriter KitAIScripts() {
  romfix::AIScriptWriter w;
  w.Flag(0)
      .Op("IfMoveEffectivenessEquals", {80, "se"})
      .Op("IfMoveEffectivenessEquals", {160, "se"})
      .Op("PopOrEnd")
      .Label("se")
      .Op("AddToMoveScore", {kKitAISuperEffectiveBonus})
      .Op("PopOrEnd");
  w.Flag(1)
      .Op("IfMoveEffectivenessEquals", {0, "none"})
      .Op("LoadCurrentMoveEffect")
      .Op("IfLoadedInTable", {"weak", "weak effect"})
      .Op("PopOrEnd")
      .Label("none")
      .Op("AddToMoveScore", {kKitAINoEffectMalus})
      .Op("PopOrEnd")
      .Label("weak effect")
      .Op("AddToMoveScore", {kKitAIWeakEffectMalus})
      .Op("PopOrEnd")
      .Label("weak")
      .List({kKitAIWeakEffects[0], kKitAIWeakEffects[1]});
  w.Flag(2).Op("PushAndGoTo", {"power"}).Op("PopOrEnd");
  w.Label("power")
      .Op("LoadMovePower")
      .Op("IfLoadedEqualTo", {0, "back"})
      .Op("AddToMoveScore", {kKitAIPowerBonus})
      .Label("back")
      .Op("PopOrEnd");
  return w;
}
constexpr uint32_t kKitTrainer = 1, kKitRivalTrainer = 2, kKitPlainTrainer = 3, kKitCutInTrainer = 7, kKitTrainers = 8;
inline romfix::FTrainer KitTrainer(uint32_t id) {
  romfix::FTrainer t;
  switch (id) {
  case kKitTrainer:
    t.partyType = 3, t.trainerClass = 5, t.partySize = 3, t.battleType = 1;
    t.items[0] = 26, t.items[1] = 27, t.param8 = 0x11223344, t.param2 = 9;
    break;
  case kKitRivalTrainer: t.partyType = 0, t.trainerClass = 63, t.partySize = 1, t.battleType = 2; break;
  case kKitPlainTrainer:
    t.partyType = 1, t.trainerClass = 0, t.partySize = 2, t.items[0] = kKitPotion, t.param8 = kKitAIFlags;
    break;
  case kKitCutInTrainer: t.partyType = 0, t.trainerClass = 72, t.partySize = 1; break;
  default: break;
  }
  return t;
}

inline std::vector<romfix::FTrainerMon> KitTrainerParty(uint32_t id) {
  switch (id) {
  case kKitTrainer:
    return {{255, 12, (uint16_t)kSpeciesMixed, 50, {1, 2, 3, 4}, 0},
            {128, 14, (uint16_t)kSpeciesMale, 0, {5, 0, 0, 0}, 0},
            {0, 16, (uint16_t)(kSpeciesForms | 1 << 10), 51, {6, 7, 0, 0}, 0}};
  case kKitRivalTrainer: return {{100, 9, (uint16_t)kSpeciesMixed}};
  case kKitPlainTrainer:
    return {{10, 5, (uint16_t)kSpeciesMixed, 0, {10, kKitFireMove}}, {20, 6, (uint16_t)kSpeciesMale, 0, {10}}};
  case kKitCutInTrainer: return {{10, 5, (uint16_t)kSpeciesMixed}};
  default: return {};
  }
}

inline std::vector<std::vector<uint16_t>> KitTrainerMessageTypes() {
  std::vector<std::vector<uint16_t>> types(kKitTrainers);
  types[kKitTrainer] = {0, 2};
  types[kKitRivalTrainer] = {0};
  types[kKitPlainTrainer] = {1};
  // The battle's words: first hit, half HP, last creature, last at half HP.
  types[kKitCutInTrainer] = {13, 14, 15, 16};
  return types;
}
inline bool KitTrainerClassFemale(uint32_t trainerClass) { return trainerClass % 4 == 1; }
// The prize multiplier of each of the 112 trainer classes.
inline uint8_t KitTrainerClassPrize(uint32_t trainerClass) { return (uint8_t)(12 + trainerClass % 5); }
void AddVoskelTables(std::vector<Table> *tables);
void AddVoskelFiles(std::vector<romfix::File> *files);

// The sprite layer: the text sprites' twelve shape rows (width, height in
// tiles) and their cell banks in archive 35.
// Largest first: the cut takes the first row that fits. Each row: width,
// height, and the object's shape and size codes.
constexpr uint32_t kFontOAMShapes = 12, kFontOAMCellArchive = 35;
constexpr std::array<std::array<uint8_t, 4>, kFontOAMShapes> kFontOAMShapeRows = {{
    {8, 8, 0, 3}, {8, 4, 1, 3}, {4, 8, 2, 3}, {4, 4, 0, 2}, {4, 2, 1, 2}, {2, 4, 2, 2},
    {4, 1, 1, 1}, {1, 4, 2, 1}, {2, 2, 0, 1}, {2, 1, 1, 0}, {1, 2, 2, 0}, {1, 1, 0, 0},
}};
// One creature's pictures: archive 4, member 0 its front picture
// (scrambled forwards from kVoskelPicSeed), member 1 its palette; archive
// 117 the shadow picture (member 251) and palettes (member 252). The plain
// pictures' bytes: every nybble 0-3 (so spots show), word 0 zero.
constexpr uint32_t kVoskelPicArchive = 4, kVoskelPicMember = 0, kVoskelPlttMember = 1;
// The decoy: archive 117 members 248 (back) and 249 (front), every byte
// the one given; archive 121 members 134 and 135 its heights.
constexpr uint8_t kKitDecoyBackByte = 0x22, kKitDecoyFrontByte = 0x33;
constexpr uint8_t kKitDecoyYOffset[2] = {6, 11};
constexpr uint16_t kVoskelPicSeed = 0x1234;
inline uint8_t KitVoskelPictureByte(uint32_t i) {
  return i < 2 ? 0 : (uint8_t)((i % 4) | ((i / 80 % 4) << 4));
}
inline uint16_t KitVoskelColour(uint32_t i) { return (uint16_t)(0x0100 + i); }
inline uint16_t KitShadowColour(uint32_t i) { return (uint16_t)(0x7C00 + i); }
// The transform types' parameter counts and target parameters, and the
// kit creature's script (archive 94, member 0): offset x +16 over 8 frames.
constexpr uint32_t kTransformParams[5][2] = {{7, 1}, {7, 1}, {5, 0}, {4, 0}, {5, 0}};
constexpr int32_t kKitAnimShift = 16, kKitAnimFrames = 8;
// The character sprites: the spotted species (the list ends at 495), the
// default rectangles (frame 0: 10 x 10 tiles) and the pieces, in tiles of
// the cut block: 8 x 8, 2 x 8, 8 x 2, 2 x 2, then two empty ones.
constexpr uint16_t kKitTorofeSpecies = 327;
constexpr int32_t kKitSpritePieces[6][4] = {{0, 0, 8, 8}, {8, 0, 2, 8}, {0, 8, 8, 2}, {8, 8, 2, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}};
// The four spots: a 3 x 3 block with its top left at (10 + 20 i, 20).
constexpr uint32_t kSpotPoints = 64;
// The creature preview: archive 38's members 46-49 (animation 1 eight
// frames of one tick, alternating cells 0 and 1; cells of one 64 x 64
// object at (-40, -40), cell 1 a frame's 100 tiles on; 200 tiles; a
// palette); species kSpeciesMixed's front pictures (archive 4, members 8
// and 9) with frames 0 and 1 told apart, and its palette (member 10).
constexpr uint32_t kPreviewArchive = 38, kPreviewFirstMember = 46, kPreviewAnimFrames = 8;
constexpr uint32_t kPreviewPictureMember = 6 * kSpeciesMixed + 2, kPreviewPaletteMember = 6 * kSpeciesMixed + 4;
inline uint8_t KitPreviewPictureByte(uint32_t i) {
  return i < 2 ? 0 : (uint8_t)((i * 5 + i / 80 * 3) ^ (i % 80 < 40 ? 0x00 : 0xA5));
}
inline uint16_t KitPreviewColour(uint32_t i) { return (uint16_t)(0x2100 + 3 * i); }
void AddVoskelPreviewMembers(std::vector<Bytes> *window);
// The area page touch screen's palette of time `time` (0 morning - 2
// night), line `line` (0 normal, 1 and 2 shades), colour `i`.
inline uint16_t KitAreaTimeColour(uint32_t time, uint32_t line, uint32_t i) {
  return (uint16_t)(0x0400 * (time + 1) + 0x40 * line + i);
}
// The catch registration screen's cycle lines in archive 69 (members 23
// and 26; the national 24 holds 0x4000 + i).
inline uint16_t KitCatchCycleColour(uint32_t member, uint32_t i) { return (uint16_t)(member * 0x100 + i); }
void AddSpriteTables(std::vector<Table> *tables);
void AddSpriteFiles(std::vector<romfix::File> *files);

// The text units (kit_text.cpp): the message archive's 736 banks (the
// creatures' names in 412, "VSK<species>"), the digit codes from
// kDigitCode0, the met-location banks, and the fixed phrases' eleven word
// banks kWordBanks (441 the greetings, 444 the 32 tough words) and five
// pattern banks from kPatternBank0 (pattern n with n % 3 blanks).
// Bank kMessageBank: entry 0 "HELLO ", slot 0, the wait code 0x25BC, "BYE"; entries 1 and 2 "YES", "NO".
constexpr uint32_t kMessageBank = 0;
constexpr uint32_t kMessageBanks = 736, kDigitCode0 = 289, kPatternBank0 = 731;
constexpr uint16_t kWordBanks[11] = {439, 440, 442, 443, 445, 446, 447, 441, 448, 444, 449};
// The battle messages (bank 368): entry n "M<n>:" then slots 0-5, a space apart.
constexpr uint32_t kBattleMessageBank = 368, kBattleMessages = 40, kNamingBoxMessageFirst = 1174;
// The evolution scene's entries of the same bank, "M<n>:" with two slots.
constexpr uint32_t kEvolutionMessages[15] = {915, 916, 917, 918, 919, 1193, 1194, 1195,
                                             1196, 1197, 1198, 1199, 1200, 1201, 1202};
constexpr uint32_t kEvolutionMessageLast = 1202;
constexpr uint16_t kMetLocationBanks[3] = {433, 434, 435};
// The television's five program types' banks (600-604); the catch show's
// entries 0 and 1 name the trainer, the species and the balls.
constexpr uint32_t kTVBank0 = 600;
// The television's schedule (archive 126): the quarter hour r after 05:00
// of column d (the clock's weekday + 6, mod 7) shows program
// 1 + (r + d) % 9. Programs: 1 catch shows (type 2, segments 1 and 3),
// 2 interviews (2, 4), 3 records (1, 3), 4 and 5 without stored data
// (1, 2, 3; 1, 2), 6 the catch show listed twice, 7 the catch show, 8
// records (1), 9 interviews (2). Program p's framing message k is
// 100 p + k; commercial c unlocks by condition c % 12.
// The in-game trades (archive 115): trade n offers species 10 + n with
// individual values n + 1 ... n + 6, conditions 5 n + 1 ..., item 20 + n,
// trainer id 1000 + n, personality 0x100 + n and the trainer's gender
// n % 2, for the kit's male species; bank 370 names it "TRADEn" and its
// trainer "OTn".
inline romfix::FNPCTrade KitNPCTrade(uint32_t n) {
  romfix::FNPCTrade t;
  t.species = 10 + n;
  for (uint32_t i = 0; i < 6; i++) t.ivs[i] = n + 1 + i;
  for (uint32_t i = 0; i < 5; i++) t.conditions[i] = 5 * n + 1 + i;
  t.otId = 1000 + n, t.personality = 0x100 + n, t.heldItem = 20 + n, t.otGender = n % 2, t.language = 2;
  t.requestedSpecies = kSpeciesMale;
  return t;
}
constexpr uint32_t kTVScheduleArchive = 126;
inline uint8_t KitTVProgramAt(uint32_t row, uint32_t column) { return (uint8_t)(1 + (row + column) % 9); }
inline std::vector<romfix::FTVProgram> KitTVPrograms() {
  return {{2, {1, 3}}, {1, {2, 4}}, {3, {1, 3}}, {4, {1, 2, 3}}, {5, {1, 2}},
          {2, {1, 1}}, {2, {1}},    {3, {1}},    {1, {2}}};
}
inline uint16_t KitTVFramingMessage(uint32_t program, uint32_t kind) { return (uint16_t)(100 * program + kind); }
inline uint8_t KitTVCommercialCondition(uint32_t commercial) { return (uint8_t)(commercial % 12); }
// Bank 441 holds 100 greetings: its entry 99 is the default introduction's word.
constexpr uint32_t kWordCounts[11] = {6, 5, 4, 4, 4, 4, 4, 100, 4, 32, 32};
// The word id of entry `entry` of word bank `bank` (0-10).
inline uint16_t KitWordId(uint32_t bank, uint32_t entry) {
  uint32_t id = entry;
  for (uint32_t b = 0; b < bank; b++) id += kWordCounts[b];
  return (uint16_t)id;
}
// The sentence word list's groups: group g lists word bank g's words
// (creatures 0-1, moves 2-3, greetings 7 from bank 441), but group 4 holds
// its words 1 and 2 as one set of alternatives, groups 8 and 11 split bank
// 8, group 9 lists bank 10 and the tough words' group 10 bank 9. Every
// word is under letter W, bank 4's words 2 and 1 as a set.
constexpr uint32_t kWordSetGroup = 4, kWordLetter = 22;
inline std::vector<uint16_t> KitSpeciesName(uint32_t species) {
  return romfix::FCodes(("VSK" + std::to_string(species)).c_str());
}
void AddTextTables(std::vector<Table> *tables);
void AddTextFiles(std::vector<romfix::File> *files);

// The fonts (kit_font.cpp): archive 14's fonts 0-3 in members 0-3, each of
// kKitGlyphs glyphs; the digits (4, compressed), the screen indicators (5)
// and the text palettes (6, 7); the window graphics (38), signposts (36)
// and the touch yes/no buttons (84).
struct KitFontShape {
  uint8_t maxWidth, height, widthTiles, heightTiles, letterSpacing, lineSpacing;
  bool fixedWidth;
};
constexpr uint32_t kKitGlyphs = 430;
constexpr KitFontShape kKitFonts[4] = {
    {12, 16, 2, 2, 0, 0, false}, {8, 16, 1, 2, 1, 0, false}, {8, 16, 1, 2, 0, 0, false}, {8, 8, 1, 1, 0, 0, true}};
constexpr uint8_t kKitFg = 1, kKitBg = 15, kKitShadow = 2;
// The menus' arrow: one glyph of font 0.
constexpr uint16_t kKitArrowCode = 400;
// Glyph g of a font: its 2-bit pixel (x, y), blank past its width, and its
// width (a fixed-width font's table is absent).
inline uint8_t KitGlyphWidth(uint32_t font, uint32_t glyph) {
  return (uint8_t)(kKitFonts[font].fixedWidth ? kKitFonts[font].maxWidth
                                              : 3 + (glyph * 5 + font) % (kKitFonts[font].maxWidth - 2));
}
inline uint8_t KitGlyphPixel(uint32_t font, uint32_t glyph, uint32_t x, uint32_t y) {
  if (x >= KitGlyphWidth(font, glyph)) return 0;
  return (uint8_t)((glyph * 7 + x * 3 + y * 5 + font + (x * y) / 3) % 4);
}
void AddFontTables(std::vector<Table> *tables);
void AddFontFiles(std::vector<romfix::File> *files);

// The save blocks' tables (kit_save.cpp): the distribution events' and
// hidden locations' markers; the villa visitor's chance (percent) and
// number of visitors by tier; the game records with the high cap (every
// third id from 1, the trainer score among them) and the trainer score's increments by event.
constexpr uint16_t kDistributionMarkers[4] = {0x1209, 0x2C41, 0x5A07, 0x7E33};
constexpr uint16_t kHiddenLocationMarkers[4] = {0x0B5D, 0x3A10, 0x6C2F, 0x1F84};
constexpr uint8_t kVillaChances[3] = {30, 50, 80};
constexpr uint8_t kVillaVisitors[3] = {2, 4, 7};
inline bool KitRecordHighCap(uint32_t id) { return id % 3 == 1; }
inline uint16_t KitScoreIncrement(uint32_t event) { return (uint16_t)(event * 10 + 1); }
// The five predefined regulations (0-4) and the default one (5): regulation
// i brings 3 creatures up to level 50 + 10 i, with a total of 150 for 0.
inline romfix::FRegulation KitRegulation(uint32_t i) {
  romfix::FRegulation r;
  r.name = {(uint16_t)(0x100 + i), 0x120, 0x121};
  r.count = (uint8_t)(i == 5 ? 1 : 3);
  r.maxLevel = (uint8_t)(50 + 10 * (i % 6));
  r.maxTotalLevel = (uint16_t)(i == 0 ? 150 : 0);
  r.flags = (uint8_t)(i == 5 ? 0x0F : 0x01 + (i & 1) * 0x10);
  return r;
}
// The recordings' header order for multi battles with a partner each: the
// network id whose party fills each position, by bit 0 of the key's id.
constexpr uint8_t kMultiPartnerOrder[2][4] = {{0, 2, 1, 3}, {1, 3, 0, 2}};
// The Wi-Fi club's recruiting screens: the most members of each activity's
// group (treat making, then the three minigames).
constexpr uint8_t kGroupRoomMaxMembers[4] = {4, 4, 3, 2};
// The journal's buildings (the exited wording on odd rows) and gyms (gym g:
// leader 300 + g on map 60 + 2 g, badge g).
constexpr uint32_t kJournalBuildings = 27, kJournalGyms = 8;
inline uint32_t KitJournalBuildingLabel(uint32_t row) { return 100 + 3 * row; }
inline uint32_t KitJournalBuildingExited(uint32_t row) { return row % 2; }
inline uint32_t KitJournalGymLeader(uint32_t gym) { return 300 + gym; }
inline uint16_t KitJournalGymMap(uint32_t gym) { return (uint16_t)(60 + 2 * gym); }
// The rankings' statistics: 0-4 frontier statistics, 6-9 and 12 game
// records (entries 5, 10 and 11 are not read); the three categories'
// (count, first statistic) pairs.
constexpr uint32_t kRankingStatIds[13] = {1, 11, 35, 71, 95, 0, 22, 23, 24, 25, 0, 0, 70};
constexpr uint8_t kRankingCategories[3][2] = {{6, 0}, {4, 6}, {3, 10}};
// The underground's bag items for treasures 11-59 (treasure t gives item
// 200 + t) and the spheres' growth per type: a random range and a fixed part.
constexpr uint32_t kMiningItems = 49;
inline uint16_t KitMiningItem(uint32_t treasure) { return (uint16_t)(200 + treasure); }
constexpr uint8_t kSphereGrowthRange[6] = {0, 4, 3, 3, 2, 2};
constexpr uint8_t kSphereGrowthPerDay[6] = {0, 1, 2, 2, 3, 5};
// The watch's six default map markers (x, y).
constexpr uint8_t kWatchMapMarkers[6][2] = {{12, 40}, {57, 21}, {90, 66}, {133, 8}, {170, 95}, {201, 150}};
// The 20 spawn locations, by spawn id n (1-20): black-out on map 100 + n at
// (n, 30 + n), fly to map 200 + n at (32 n + 5, 50 + n); record 5 is no warp
// target and shares its maps with record 12; record 9 flies to record 8's
// map, one matrix cell further east; record 2 blacks out into building B
// at (4, 6); odd records unlock on arrival, with first-arrival flag 40 + n;
// record 14 is map A's fly point, at (3 * 32 + 7, 3 * 32 + 9) in its cell
// (3, 3), and no warp target, so arriving there records nothing new.
struct KitSpawn {
  uint16_t blackOutMap, blackOutX, blackOutZ, flyMap, flyX, flyZ;
  uint8_t isWarpTarget, unlocks;
  uint16_t flag;
};
inline KitSpawn KitSpawnLocation(uint32_t n) {
  KitSpawn s{};
  s.blackOutMap = (uint16_t)(n == 12 ? 105 : n == 2 ? 200 : 100 + n);
  s.blackOutX = (uint16_t)(n == 2 ? 4 : n);
  s.blackOutZ = (uint16_t)(n == 2 ? 6 : 30 + n);
  s.flyMap = (uint16_t)(n == 14 ? 100 : n == 12 ? 205 : n == 9 ? 208 : 200 + n);
  s.flyX = (uint16_t)(n == 14 ? 3 * 32 + 7 : 32 * n + 5);
  s.flyZ = (uint16_t)(n == 14 ? 3 * 32 + 9 : n == 9 ? 58 : 50 + n);
  s.isWarpTarget = n == 5 || n == 14 ? 0 : 1;
  s.unlocks = n % 2;
  s.flag = (uint16_t)(40 + n);
  return s;
}
void AddSaveTables(std::vector<Table> *tables);

// The field (kit_field.cpp): map A (outdoors, on the main matrix at cell
// (3, 3)), its east neighbour at (4, 3) and building B, a creature centre
// with a 1 x 1 matrix of its own; every other header follows a formula.
// The main matrix is 30 x 7 with header ids and altitudes: rows of 30 as
// the main matrix's, few enough for the simple collision store (226
// cells, 16 land data); map A's cell
// has land data kLandA, the east neighbour's kLandEast, every other cell
// kLandPlain; archive 32
// holds the events (member 0 none), 161 map A's wild encounters, 10 the
// init scripts (member 0 the empty table).
constexpr uint32_t kMapA = 100, kMapEast = 101, kMapB = 200;
// The cell south of map A is a snowing zone of its own (weather 5).
constexpr uint32_t kMapSnowZone = 102, kMapSnowZoneWeather = 5;
constexpr uint32_t kMatrixB = 1, kMainMatrixWidth = 30, kMainMatrixHeight = 7;
// The falls (map 103, on a 1 x 1 matrix of its own, land data kLandFalls):
// water down column 10, over rows 12-15 kFallsHeight up, a waterfall at
// (10, 16), and rows 17-21 at 0 below it; land on both shores, walls on
// the border.
constexpr uint32_t kMapFalls = 103, kMatrixFalls = 241, kFallsX = 10, kFallsZ = 16;
constexpr int32_t kFallsHeight = 32 * 4096;
inline uint16_t KitLandFallsTile(uint32_t x, uint32_t z) {
  if (x == 0 || z == 0 || x == 31 || z == 31) return 0x8000;
  if (x == kFallsX && z == kFallsZ) return 0x13;
  if (x == kFallsX && z >= kFallsZ - 4 && z <= kFallsZ + 5) return 0x15;
  return 0;
}
constexpr uint32_t kMapAEvents = 1, kMapEastEvents = 2, kMapBEvents = 3, kClockGymEvents = 4, kMapAInitScripts = 1;
// The flower clock gym (map 67): a sign at (11, 24) reads map A's sign
// script; its messages are CLOCK0-CLOCK12.
constexpr uint32_t kMapClockGym = 67, kClockGymSignX = 11, kClockGymSignZ = 24, kClockGymMessages = 13;
constexpr uint16_t kClockGymSignScript = 10;  // map A's sign's
// Two floors of the rididirozo riruv, with map A's scripts and messages:
// the lookout floor on the main matrix, the legendary's room on building
// B's.
constexpr uint32_t kMapRiruvLookout = 581, kMapRiruvLegendaryRoom = 582;
// The boulders' floor (above 580), its boulders' first tile and their
// height, well above where one dropped to 580 comes to rest.
constexpr uint32_t kMapRiruvBoulders = 579;
// A platform of the floor above B4F (map 577), always there, rides down
// to B4F's second platform on path 3 (and back on 4; the first is moved
// by events only), where the legendary
// (local id 134) stands
// in its middle column until the first such ride; it then walks off by
// its column's list (a turn each: west, east, north).
constexpr uint32_t kMapRiruvAboveB4F = 576, kMapRiruvB4F = 577;
constexpr int16_t kRiruvB4FElevatorX = 30, kRiruvB4FElevatorY = 40, kRiruvB4FElevatorZ = 30, kRiruvB4FDrop = 10;
constexpr int16_t kRiruvVrikoftX = 89, kRiruvVrikoftY = 30, kRiruvVrikoftZ = 30;
constexpr uint16_t kRiruvVrikoftFacings[3] = {2, 3, 0};
constexpr int16_t kRiruvBoulderX = 10, kRiruvBoulderY = 234, kRiruvBoulderBelowY = 230, kRiruvBoulderZ = 20;
// The boulder tutorials on the boulders' floor (height 117): commands 12,
// 13 and 14 on row z 22 from x 20 two apart (the floor's land does not
// reach z 67, where the top lists play); the creatures 131-133 there and
// on the floor below, added only by their ids; the hover heights (0x800 i)
// and the movement lists (a creature faces north then south; the player
// faces east on the top list, west on the bottom one).
constexpr int32_t kKitRiruvTutoY = 117, kKitRiruvTutoX = 20, kKitRiruvTutoZ = 22;
inline int32_t KitRiruvHover(uint32_t i) { return (int32_t)(0x800 * i); }
constexpr uint16_t kKitFaceNorth = 0, kKitFaceSouth = 1, kKitFaceWest = 2, kKitFaceEast = 3;
// The riruv's ten maps from 573 down, each over the next; the map info
// file places 581's own file (member 1) and the empty one (member 2) for
// 582, 573, 579 and 580, 573's floor off the origin.
constexpr uint32_t kRiruvFirstMap = 573, kRiruvMaps = 10, kRiruvArchive = 181;
constexpr int16_t kRiruvFloorOffset573[3] = {3, -2, 7};
inline std::vector<romfix::FVizuRididMapInfo> KitRiruvMapInfo() {
  return {{kMapRiruvLookout, 0, 0, 0, 0},
          {kMapRiruvLegendaryRoom, 1, 0, 0, 0},
          {kRiruvFirstMap, 1, kRiruvFloorOffset573[0], kRiruvFloorOffset573[1], kRiruvFloorOffset573[2]},
          {kMapRiruvBoulders, 1, 0, 0, 0},
          {kMapRiruvBoulders + 1, 1, 0, 0, 0}};
}
// The riruv's simple props: 1F (573, list 0) one of kind 24; the
// legendary's room (list 2) one of kind 21 always, one of kind 24 from
// story progress 5 on and one of kind 21 never shown; B5F and the cave
// room list none.
struct KitRiruvSimpleProp {
  uint16_t kind;
  int16_t x, y, z;
  uint16_t conditionType, conditionValue;
};
constexpr uint16_t kRiruvSimplePropProgress = 5;
inline std::vector<KitRiruvSimpleProp> KitRiruvSimpleProps(uint32_t list) {
  if (list == 0) return {{24, 4, 0, 4, 0, 0}};
  if (list == 2) return {{21, 12, 1, 22, 0, 0}, {24, 18, 1, 22, 5, kRiruvSimplePropProgress}, {21, 14, 1, 24, 6, 0}};
  return {};
}
// The legendary's shadow: from (10, 3, 12) with angle set 4 (half a tile
// east), the cry, moving 0x2000 east and 0x1000 down a frame for 6 frames.
struct KitRiruvShadow {
  int16_t x, y, z;
  int8_t rotation;
  uint8_t sound;
  int32_t scale, movement[3], duration;
};
constexpr KitRiruvShadow kKitRiruvShadow = {10, 3, 12, 4, 1, 0x1000, {0x2000, -0x1000, 0}, 6};
// The legendary room's story event tile (x, y, z) and a command of the
// kit's event lists with its one parameter.
constexpr int32_t kKitRiruvEventTile[3] = {16, 1, 24};
// The angles the camera turns to, over 4 frames, for the room's platforms.
constexpr int16_t kKitRiruvRoomPlatformsAngles[3] = {0x18, 0x28, 0x08};
struct KitRiruvEventCmd {
  uint32_t command;
  int32_t param;
};
// The waterfalls: up on B5F (map 579), down on B4F (map 577), each a
// list of one cascade. A cascade's parameters: the check axis, the next
// floor or not, the tile displacement at the end, the end travel (in
// sixteenths of a tile), the floor change travel (tiles) and the travel a
// frame.
struct KitRiruvCascade {
  int32_t axis;
  uint16_t next;
  int16_t displacement[3], end[3], change[3];
  int32_t travel[3];
};
constexpr KitRiruvCascade kKitRiruvCascadeUp = {1, 0, {0, 30, 0}, {0, 30 * 16, 0}, {0, 15, 0}, {0, 0x4000, 0}};
constexpr KitRiruvCascade kKitRiruvCascadeDown = {1, 1, {0, -40, 0}, {0, -40 * 16, 0}, {0, -25, 0}, {0, -0x4000, 0}};
// The camera angles the cascades turn to: up, down's first, down's second.
constexpr int16_t kKitRiruvCascadeAngles[3][3] = {{0x10, 0, 0}, {0x20, 0x04, 0}, {0x30, 0x08, 0}};
// The facings the player takes away from the water at the end.
constexpr uint32_t kKitRiruvCascadeUpMoveAway[3] = {1, 0, 2}, kKitRiruvCascadeDownMoveAway[2] = {0, 3};
// The managed objects' events: on the legendary's room one always there,
// one only added by local id, one behind a hidden flag, one at story
// progress 5 and one a rotator turns from progress 5 on; one on the
// lookout above it.
struct KitRiruvObjectEvent {
  uint16_t conditionType, conditionValue, bindRotator;
  int16_t angle;
  uint16_t localId, graphics, hiddenFlag;
  int16_t x, y, z;  // y in tiles
};
constexpr uint16_t kRiruvHiddenObjectFlag = 2400, kRiruvObjectGraphics = 300, kRiruvBoulderGraphics = 84;
inline std::vector<KitRiruvObjectEvent> KitRiruvObjectEvents(uint32_t map) {
  if (map == kMapRiruvLegendaryRoom)
    return {{0, 0, 0, 0, 128, kRiruvObjectGraphics, 0, 14, 2, 22},
            {6, 0, 0, 0, 129, kRiruvObjectGraphics, 0, 13, 2, 22},
            {0, 0, 0, 0, 130, kRiruvObjectGraphics, kRiruvHiddenObjectFlag, 12, 2, 22},
            {3, kRiruvSimplePropProgress, 0, 0, 131, kRiruvObjectGraphics, 0, 11, 2, 22},
            {5, kRiruvSimplePropProgress, 1, 90, 132, kRiruvObjectGraphics, 0, 10, 2, 22}};
  if (map == kMapRiruvLookout) return {{0, 0, 0, 0, 133, kRiruvObjectGraphics, 0, 88, 130, 60}};
  if (map == kMapRiruvB4F)
    return {{0, 0, 0, 0, 134, kRiruvObjectGraphics, 0, kRiruvVrikoftX, kRiruvVrikoftY, kRiruvVrikoftZ}};
  // The three boulders side by side on their floor (while puzzle flags
  // 0-2 say so) and on the floor below (flags 3-5).
  if (map == kMapRiruvBoulders || map == kMapRiruvBoulders + 1) {
    const bool below = map != kMapRiruvBoulders;
    std::vector<KitRiruvObjectEvent> boulders;
    for (uint16_t i = 0; i < 3; i++)
      boulders.push_back({2, (uint16_t)(below ? 3 + i : i), 0, 0, (uint16_t)(128 + i), kRiruvBoulderGraphics, 0,
                          (int16_t)(kRiruvBoulderX + 2 * i), below ? kRiruvBoulderBelowY : kRiruvBoulderY,
                          kRiruvBoulderZ});
    for (uint16_t i = 0; i < 3; i++)
      boulders.push_back({6, 0, 0, 0, (uint16_t)(131 + i), kRiruvObjectGraphics, 0, (int16_t)(kKitRiruvTutoX + 2 * i),
                          below ? kRiruvBoulderBelowY : kRiruvBoulderY, (int16_t)(kKitRiruvTutoZ - 3)});
    return boulders;
  }
  return {};
}
// The moving platforms: on the lookout while moving platform flag 9 is
// set an elevator down to the room (path 0), in the room while flag 8 is
// the same one riding back up (path 1); in the room
// a platform that only story events move, there while moving platform
// flag 7 is set (as a first entry sets it), and one while flag 5 is.
struct KitRiruvMovingPlatform {
  uint32_t map;
  uint16_t number;
  int16_t x, y, z;
  uint16_t path, direction;
  int32_t destNumber, kind, flag;
};
constexpr int16_t kRiruvElevatorX = 15, kRiruvElevatorZ = 20, kRiruvLookoutY = 65;
// The lookout's event tile of the legendary's arrival (the room's object
// 128 descending), and its sprite's own colours.
constexpr int32_t kKitRiruvArrivalTile[3] = {15, kRiruvLookoutY, 22};
inline uint16_t KitRikrukouthColour(uint32_t i) { return (uint16_t)(0x7FFF - 0x0421 * i); }
constexpr int16_t kRiruvEventPlatformX = 21, kRiruvEventPlatformZ = 24;
inline std::vector<KitRiruvMovingPlatform> KitRiruvMovingPlatforms() {
  return {{kMapRiruvLookout, 0, kRiruvElevatorX, kRiruvLookoutY, kRiruvElevatorZ, 0, 1, 0, 2, 9},
          {kMapRiruvLegendaryRoom, 0, kRiruvElevatorX, 0, kRiruvElevatorZ, 1, 0, 0, 2, 8},
          {kMapRiruvLegendaryRoom, 1, kRiruvEventPlatformX, 1, kRiruvEventPlatformZ, 2, 2, 0, 2, 7},
          {kMapRiruvLegendaryRoom, 2, kRiruvEventPlatformX + 2, 1, kRiruvEventPlatformZ, 2, 2, 0, 2, 5},
          {kMapRiruvAboveB4F, 0, kRiruvB4FElevatorX, kRiruvB4FElevatorY, kRiruvB4FElevatorZ, 3, 1, 1, 2, 11},
          {kMapRiruvB4F, 0, kRiruvB4FElevatorX + 8, kRiruvB4FElevatorY - kRiruvB4FDrop, kRiruvB4FElevatorZ, 2, 2, 0, 2, 11},
          {kMapRiruvB4F, 1, kRiruvB4FElevatorX, kRiruvB4FElevatorY - kRiruvB4FDrop, kRiruvB4FElevatorZ, 4, 0, 0, 2, 11}};
}
// Path 0 sinks from the lookout's height to the room's ground 5 tiles a
// frame, the floors changing half-way, and
// on arrival sets moving platform flag 8 and clears 9; path 1 rises back
// and swaps them again.
struct KitRiruvElevatorPath {
  uint16_t id, followUp;
  int16_t travel[3], change[3];
  int32_t perFrame[3];
  uint16_t setFlag, clearFlag;
};
inline std::vector<KitRiruvElevatorPath> KitRiruvElevatorPaths() {
  return {{0, 22, {0, -kRiruvLookoutY, 0}, {0, -32, 0}, {0, -0x50000, 0}, 8, 9},
          {1, 22, {0, kRiruvLookoutY, 0}, {0, 32, 0}, {0, 0x50000, 0}, 9, 8},
          {3, 22, {0, -kRiruvB4FDrop, 0}, {0, -kRiruvB4FDrop / 2, 0}, {0, -0x20000, 0}, 11, 11},
          {4, 22, {0, kRiruvB4FDrop, 0}, {0, kRiruvB4FDrop / 2, 0}, {0, 0x20000, 0}, 11, 11}};
}
// The edges north of the boulders: on their floor the first's tile drops
// to the floor below and the third's is a place they fall away from; on
// the floor below the second's is pit 6, the first's neither a pit nor a
// drop.
struct KitRiruvFallLocation {
  uint32_t map;
  int16_t x, z;
  uint32_t value;
};
inline std::vector<KitRiruvFallLocation> KitRiruvFallLocations() {
  return {{kMapRiruvBoulders, kRiruvBoulderX, kRiruvBoulderZ - 1, 17},
          {kMapRiruvBoulders, kRiruvBoulderX + 4, kRiruvBoulderZ - 1, 5},
          {kMapRiruvBoulders + 1, kRiruvBoulderX + 2, kRiruvBoulderZ - 1, 6},
          {kMapRiruvBoulders + 1, kRiruvBoulderX, kRiruvBoulderZ - 1, 9}};
}
inline uint16_t KitRiruvShadowAngle(uint32_t set, uint32_t axis) { return (uint16_t)(0x400 * set + 0x100 * axis); }
// The lookout floor: two floor platforms side by side, a jump east from
// the first onto the second, a camera region over the first, and a
// ghost prop of group 2 with a trigger that shows it.
inline romfix::FVizuRididMapFile KitRiruvLookoutFile() {
  romfix::FVizuRididMapFile m;
  romfix::FVizuRididPlatform a, b;
  a.kind = 0, a.attributes = 0, a.bounds = {80, 65, 50, 9, 0, 10}, a.gridWidth = 10, a.gridHeight = 11;
  b.kind = 0, b.attributes = 1, b.bounds = {92, 65, 50, 6, 0, 10}, b.gridWidth = 7, b.gridHeight = 11;
  m.platforms = {a, b};
  romfix::FVizuRididJump j;
  j.handler = 0, j.direction = 3, j.bounds = {89, 65, 52, 0, 0, 2}, j.distance[0] = 3, j.frames = 16;
  j.facing = 3, j.landedKind = 0, j.landedIndex = 1;
  m.jumps = {j};
  romfix::FVizuRididCameraRegion c;
  c.bounds = {80, 65, 50, 9, 0, 10}, c.angle[0] = 0x10, c.angle[1] = 0x20, c.angle[2] = 0, c.direction = 0, c.frames = 8;
  m.cameras = {c};
  m.ghosts = {{2, 4, 85, 66, 55}};
  m.triggers = {{2, 0, 1, {84, 65, 56, 2, 0, 0}}};
  m.ghostsShown = 1u << 2;
  return m;
}
// The riruv's sky (archive 183): tiles, a background palette whose
// colour i is KitRiruvSkyColour(i) (white at 1), a screen; then per cloud
// set its tiles (3-9), the five cloud palettes (10, colour i
// KitRiruvCloudColour(i)), cells (11-17) and still animations (18-24).
// Cloud i circles from 40 i degrees at radius 32 + 8 i round (128, 96)
// by half a degree a frame plus its mode's and class's extra speed.
// The lookout's story ledge, a wall on the first platform.
constexpr uint32_t kRiruvLedgeX = 89, kRiruvLedgeZ = 56;
// A jump's rise at sixteenth i of its arc (1.0 a step up to the middle);
// on a west wall, east wall or ceiling a jump pressed in direction d
// turns to (d + kind) % 4.
inline int32_t KitRiruvJumpRise(uint32_t i) { return (int32_t)(i < 8 ? i : 16 - i) * 0x1000; }
// The player's sprite turn on entering, by distortion state: none on the
// ground and floors, a quarter each way on the walls, half on ceilings.
constexpr int32_t kKitRiruvStartAngles[6] = {0, 0, 0, 90, 270, 180};
// The riruv's camera at start: 16.0 away, no turn, field of view 0x800
// (0x8C0 on the floors, 192 wider).
constexpr int32_t kRiruvCameraDistance = 0x10000;
constexpr uint16_t kRiruvCameraFov = 0x800;
constexpr uint32_t kRiruvAttributeArchive = 182, kRiruvSkyArchive = 183, kRiruvCloudSets = 7, kRiruvClouds = 9;
constexpr uint32_t kRiruvCloudChar0 = 3, kRiruvCloudPalette = 10, kRiruvCloudCell0 = 11, kRiruvCloudAnim0 = 18;
inline uint16_t KitRiruvSkyColour(uint32_t i) { return i == 1 ? 0x7FFF : (uint16_t)(0x0421 * (i % 32)); }
inline uint16_t KitRiruvCloudColour(uint32_t i) { return (uint16_t)(0x1000 + 0x21 * i); }
struct KitRiruvCloud {
  int32_t resourceSet, speedClass, startAngle, extraRotation, radius, baseSpeed, centre[3], scale[3];
};
inline KitRiruvCloud KitRiruvCloudTemplate(uint32_t i) {
  return {(int32_t)(i % kRiruvCloudSets), (int32_t)(i % 4), (int32_t)(40 * i) << 12, 0, (int32_t)(32 + 8 * i), 0x800,
          {128 << 12, (96 << 12) + 0x200000, 0}, {0x1000, 0x1000, 0x1000}};
}
inline int32_t KitRiruvCloudExtraSpeed(uint32_t mode, uint32_t speedClass) { return (int32_t)(mode * 4 + speedClass) * 0x100; }
constexpr uint32_t kMatrixArchive = 41, kEventsArchive = 32, kWildArchive = 161, kInitScriptArchive = 10;
constexpr uint32_t kMapACellX = 3, kMapACellZ = 3;
// The platform lifts: configuration i rises from 20.0 (above map A's
// ground) by 8.0 + i, its plate
// of 3 x 2 tiles at map A's (3 * 32 + 19, 3 * 32 + 7); configuration 1 is
// one-way; 2 to 8 are loaded on their own; a map's own lift is map A's
// mill (the second model never appears).
constexpr uint32_t kLiftConfigurations = 9;
struct KitLift {
  int32_t low, high, plateX, plateZ, oneWay, separateModel;
};
inline KitLift KitLiftConfiguration(uint32_t i) {
  return {20 * 4096, (int32_t)((28 + i) * 4096), (int32_t)(kMapACellX * 32 + 19), (int32_t)(kMapACellZ * 32 + 7),
          i == 1 ? 1 : 0, i >= 2 ? 1 : 0};
}
constexpr int32_t kLiftDefaultPosition[3] = {3 * 32 * 16 * 4096, 0, 3 * 32 * 16 * 4096};
// Land data (archive 67): member kLandB is building B's floor: walls on
// its border, a ledge jumping south at (4, 2), water at (6, 6). Map A's
// (kLandA, local tiles): walls along its west column and north row and at
// (20, 4-8), a door at (5, 1) on the tile of its warps into building B,
// a ledge jumping south at (10, 12), water at (12, 14-15), tall
// grass over (10-19, 10-11) east of the saved game's place, ice over
// (1-3, 5) up to the west wall, a waterfall at (12, 16) south of the water,
// north-south climbable rock over (6, 26-28), deep mud at (8, 26) and
// deep mud with grass at (9, 26), an eastward slide tile at (10, 28), a
// southward one at (12, 28), a wall at (12, 30), a puddle at (22, 13) and
// a bicycle slope's top and bottom at (14, 19-20), the water gym's high,
// middle and low ground at (26-28, 2); the east neighbour's and
// the plain cells' floors are open.
constexpr uint32_t kLandArchive = 67, kLandPlain = 0, kLandA = 1, kLandEast = 2, kLandB = 3, kLandFalls = 4,
                   kLandMembers = 5;
constexpr uint32_t kMapAPuddleX = 22, kMapAPuddleZ = 13;
inline uint16_t KitLandBTile(uint32_t x, uint32_t z) {
  if (x == 0 || z == 0 || x == 31 || z == 31) return 0x8000;
  if (x == 4 && z == 2) return 0x3B;
  if (x == 6 && z == 6) return 0x15;
  return 0;
}
inline uint16_t KitLandATile(uint32_t x, uint32_t z) {
  if (x == 5 && z == 1) return 0x8069;
  if (x == 0 || z == 0 || (x == 20 && z >= 4 && z <= 8)) return 0x8000;
  if (x >= 10 && x <= 19 && (z == 10 || z == 11)) return 0x02;
  if (x == 10 && z == 12) return 0x3B;
  if (x == 12 && (z == 14 || z == 15)) return 0x15;
  if (x >= 1 && x <= 3 && z == 5) return 0x20;
  if (x == 12 && z == 16) return 0x13;
  if (x == 6 && z >= 26 && z <= 28) return 0x4B;
  if (x == 8 && z == 26) return 0xA5;
  if (x == 9 && z == 26) return 0xA7;
  if (x == 10 && z == 28) return 0x40;
  if (x == 12 && z == 28) return 0x43;
  if (x == 12 && z == 30) return 0x8000;
  if (x == kMapAPuddleX && z == kMapAPuddleZ) return 0x16;
  if (x == 14 && z == 19) return 0xD9;
  if (x == 14 && z == 20) return 0xDA;
  if (x >= 26 && x <= 28 && z == 2) return (uint16_t)(0x56 + x - 26);  // the water gym's three grounds
  return 0;
}
constexpr uint32_t kCentre2FFirst = 400, kMapEvolutionFirst = 300;
// The three titans the party test looks for.
constexpr uint16_t kTitanSpecies[3] = {483, 484, 487};
// Map A plays field music 5 by day and 8 by night, building B 8 always.
constexpr uint16_t kMapADayMusic = 5, kMapANightMusic = 8, kMapBMusic = 8;
// The trainer classes with music of their own: class 10 + i plays 3000 + i.
constexpr uint32_t kTrainerEncounterBGMs = 79;
// The encounter effect pairs: row i is effect (12 + i) mod 31 with music
// 4000 + i; the ordinary wild row (34) leaves its effect to the battle
// (0xFFFF).
constexpr uint32_t kEncEffectPairs = 35;
constexpr uint32_t kEncEffectArchive = 112;
// Archive 112: palettes 0 and 1 (colour i of palette p is KitCutInColour),
// and three sprite sets of tiles, animations and cells at 2-4, 5-7, 8-10.
constexpr uint32_t kEncEffectMembers = 160;
inline uint16_t KitCutInColour(uint32_t palette, uint32_t i) { return (uint16_t)(0x2400 + 0x40 * palette + i); }
// The falling squares' column order and the fan's eight sectors in
// degrees, {start, end}: four to the right of the vertical, four to its
// left (past a turn).
constexpr uint8_t kKitColumnOrder[8] = {3, 5, 1, 7, 0, 6, 2, 4};
constexpr uint16_t kKitFanAngles[8][2] = {{0, 22},    {22, 45},   {45, 67},   {67, 89},
                                          {360, 338}, {338, 315}, {315, 293}, {293, 271}};
// The villain grunts' paths: x and y start, end and start velocity (fixed
// point), the delay before the sprite starts (row 2's is 0) and its turn.
inline std::array<int32_t, 8> KitGruntPath(uint32_t n) {
  const int32_t one = 4096, side = n % 2 ? 1 : -1;
  return {side * -40 * one + 128 * one, side * 200 * one + 128 * one, side * 8 * one,
          (int32_t)(20 + 30 * n) * one,  (int32_t)(150 - 20 * n) * one,   -6 * one,
          n == 2 ? 0 : (int32_t)n + 1,   side * 70000};
}
// The mythical creature's entry cuts the camera through 16 rows; row 3
// follows row 2 one frame later (delay 0).
struct KitCameraCut {
  int32_t distance;
  uint16_t angleX, angleY, fieldOfView, delay;
};
inline KitCameraCut KitMythicalCameraCut(uint32_t n) {
  return {(int32_t)(200 + 10 * n) * 4096, (uint16_t)(0xD000 + 0x100 * n), (uint16_t)(0x1000 * n),
          (uint16_t)(0x05C1 + 16 * n), (uint16_t)(n == 3 ? 0 : 2)};
}
// The gym leaders' rows: leader i stops at x 180 - 12 i, leader 6 at 150
// (its name scrolled to 92 - 150, below 0), leader 7 at the right edge
// (272); each is trainer 3 of class 1, drawn from the set at 8-10 with
// palette 1; the banner from members 12 (palette), 13 (tiles) and 14
// (screen), the name window's palette member 11, the stamps' set 51-54.
inline int32_t KitLeaderFinalX(uint32_t i) { return (i == 7 ? 272 : i == 6 ? 150 : (int32_t)(180 - 12 * i)) * 4096; }
constexpr uint32_t kKitLeaderTrainer = 3, kKitLeaderClass = 1;
constexpr uint32_t kKitNamePaletteMember = 11, kKitBannerMember = 12, kKitStampMember = 51;
inline uint16_t KitBannerColour(uint32_t i) { return (uint16_t)(0x1800 + i); }
// The elite four's rows: opponent set 60-63, accents' palettes 43, the
// leaders' class and trainer; row i trembles over 6 steps (row 4: 1).
constexpr uint32_t kKitEliteOpponentMember = 60, kKitEliteAccentMember = 43;
inline uint32_t KitEliteShakeSteps(uint32_t i) { return i == 4 ? 1 : 6; }
std::vector<Bytes> KitEncounterEffectMembers();
void AddEncounterTables(std::vector<Table> *tables);
inline uint16_t KitEncEffect(uint32_t i) { return i == 34 ? 0xFFFF : (uint16_t)((12 + i) % 31); }
inline uint16_t KitEncMusic(uint32_t i) { return (uint16_t)(4000 + i); }
// The map load modes: the field (type 0) takes the full collision
// manager (the land data's tiles, heights and props), terrain attributes
// of three blocks (the main matrix's distinct land data), bottom
// screen 1 (the watch) and the extension overlays (bit 20); the others the
// full manager, bottom screen = type, 3D on screen type % 2;
// every field map heap 0x70000 bytes, room for the riruv's second floor.
constexpr uint32_t kMapLoadHeapSize = 0x70000;
inline uint32_t KitMapLoadModeFlags(uint32_t type) {
  if (type == 0) return 1u << 16 | 3u << 24 | 1u << 20 | 1u;
  return type | (type % 2) << 12;
}
// A new game starts on map A's tile (101, 102) facing down; clearing the
// game respawns in building B.
constexpr int32_t kStartLocation[5] = {(int32_t)kMapA, -1, 101, 102, 1};
constexpr int32_t kFirstRespawnLocation[5] = {(int32_t)kMapB, -1, 4, 6, 0};
// Building B snows (a weather with sprites), whatever the save says.
constexpr uint8_t kMapBWeather = 5;
inline romfix::FMapHeader KitMapHeader(uint32_t id) {
  romfix::FMapHeader h;
  h.areaData = (uint8_t)id;
  h.preloadedObjects = (uint8_t)(id % 7);
  h.scripts = (uint16_t)id;
  h.messages = (uint16_t)id;
  h.dayMusic = (uint16_t)(1000 + id);
  h.nightMusic = (uint16_t)(2000 + id);
  h.labelText = (uint8_t)(id % 200);
  h.labelWindow = (uint8_t)(id % 4);
  h.weather = (uint8_t)(id % 30);
  h.camera = (uint8_t)(id % 3);
  h.mapType = (uint8_t)(id % 6);
  h.battleBg = (uint8_t)(id % 32);
  h.bike = id % 2 == 1;
  h.escapeRope = id % 3 == 0;
  h.fly = id % 4 == 0;
  switch (id) {
  case kMapA:
    h.mapType = 2, h.fly = true, h.bike = true, h.events = kMapAEvents, h.wildEncounters = 0;
    h.initScripts = kMapAInitScripts, h.labelText = 12, h.weather = 0;
    h.dayMusic = kMapADayMusic, h.nightMusic = kMapANightMusic;
    break;
  // Map A's neighbour on the matrix: a walk over the border keeps the camera.
  case kMapEast:
    h.mapType = 2, h.events = kMapEastEvents, h.labelText = 13, h.weather = 0, h.camera = (uint8_t)(kMapA % 3);
    break;
  case kMapSnowZone:
    h.mapType = 2, h.events = 0, h.scripts = h.messages = (uint16_t)kMapEast, h.labelText = 14;
    h.weather = (uint8_t)kMapSnowZoneWeather, h.camera = (uint8_t)(kMapA % 3);
    break;
  case kMapFalls:
    h.mapType = 2, h.matrix = kMatrixFalls, h.events = 0, h.scripts = h.messages = (uint16_t)kMapEast;
    h.labelText = 15, h.weather = 0, h.camera = (uint8_t)(kMapA % 3);
    break;
  case kMapB:
    h.mapType = 5, h.matrix = kMatrixB, h.events = kMapBEvents, h.labelText = 20, h.weather = kMapBWeather;
    h.dayMusic = h.nightMusic = kMapBMusic;
    break;
  // The flower clock gym: building B's floor and area, map A's scripts
  // (the sign's), messages of its own.
  case kMapClockGym:
    h.mapType = 5, h.matrix = kMatrixB, h.events = kClockGymEvents, h.scripts = (uint16_t)kMapA, h.labelText = 21;
    h.weather = 0, h.areaData = (uint8_t)kMapB, h.dayMusic = h.nightMusic = kMapBMusic;
    break;
  case kMapRiruvLookout:
    h.mapType = 2, h.events = 0, h.scripts = h.messages = (uint16_t)kMapA, h.weather = 0, h.camera = (uint8_t)(kMapA % 3);
    break;
  // The boulders' floors speak map A's scripts too.
  case kMapRiruvBoulders:
  case kMapRiruvBoulders + 1: h.scripts = h.messages = (uint16_t)kMapA; break;
  case kMapRiruvLegendaryRoom:
    h.mapType = 5, h.matrix = kMatrixB, h.events = 0, h.scripts = h.messages = (uint16_t)kMapA, h.weather = 0;
    h.areaData = (uint8_t)kMapB, h.dayMusic = h.nightMusic = kMapBMusic;
    break;
  default: break;
  }
  return h;
}

inline romfix::FMatrix KitMainMatrix() {
  romfix::FMatrix m;
  m.width = kMainMatrixWidth;
  m.height = kMainMatrixHeight;
  m.prefix = "w0";
  const uint32_t cells = kMainMatrixWidth * kMainMatrixHeight;
  m.headerIds.assign(cells, 0);
  m.altitudes.assign(cells, 0);
  for (uint32_t i = 0; i < cells; i++) {
    m.altitudes[i] = (uint8_t)(i % 5);
    m.landDataIds.push_back((uint16_t)kLandPlain);
  }
  m.headerIds[kMapACellX + kMapACellZ * kMainMatrixWidth] = kMapA;
  m.headerIds[kMapACellX + 1 + kMapACellZ * kMainMatrixWidth] = kMapEast;
  m.headerIds[kMapACellX + (kMapACellZ + 1) * kMainMatrixWidth] = kMapSnowZone;
  m.landDataIds[kMapACellX + kMapACellZ * kMainMatrixWidth] = (uint16_t)kLandA;
  m.landDataIds[kMapACellX + 1 + kMapACellZ * kMainMatrixWidth] = (uint16_t)kLandEast;
  return m;
}

inline romfix::FEvents KitMapEvents(uint32_t member) {
  romfix::FEvents e;
  const uint16_t x0 = kMapACellX * 32, z0 = kMapACellZ * 32;
  switch (member) {
  case kMapAEvents:
    e.bg = {{10, 1, x0 + 4, z0 + 2, 0, 0}, {11, 2, x0 + 6, z0 + 3, 0, 4}};
    {
      romfix::FObjectEvent person, trainer;
      person.localId = 1, person.graphics = 3, person.script = 20, person.x = x0 + 8, person.z = z0 + 4;
      trainer.localId = 2, trainer.graphics = 4, trainer.trainerType = 1, trainer.script = 21;
      trainer.data[0] = 3, trainer.direction = 1, trainer.x = x0 + 12, trainer.z = z0 + 2;
      e.objects = {person, trainer};
    }
    // Two warps on one tile: the lower index is the one taken.
    e.warps = {{(uint16_t)(x0 + 5), (uint16_t)(z0 + 1), (uint16_t)kMapB, 0},
               {(uint16_t)(x0 + 5), (uint16_t)(z0 + 1), (uint16_t)kMapB, 1},
               {(uint16_t)(x0 + 9), (uint16_t)(z0 + 9), (uint16_t)kMapEast, 0}};
    e.coords = {{30, (uint16_t)(x0 + 14), (uint16_t)(z0 + 6), 2, 1, 0, 0x4000}};
    break;
  case kMapEastEvents: e.bg = {{12, 0, x0 + 40, z0 + 5, 0, 4}}; break;
  case kMapBEvents: e.warps = {{4, 7, 4095, 256}}; break;
  case kClockGymEvents: e.bg = {{kClockGymSignScript, 1, (int32_t)kClockGymSignX, (int32_t)kClockGymSignZ, 0, 0}}; break;
  default: break;
  }
  return e;
}

// Map A's wild encounter record: grass at rate 25 over twelve slots of the
// two kit species (day and night keep slots 2 and 3, the swarm brings
// the male one), water at 10, the rods at 25, 50 and 75; and its
// init-script table.
constexpr uint32_t kKitGrassRate = 25, kKitWaterRate = 10;
constexpr uint32_t kKitGrassLevels[12] = {3, 12, 5, 14, 8, 16, 9, 10, 11, 18, 20, 25};
inline uint32_t KitGrassSpecies(uint32_t slot) { return slot % 2 ? kSpeciesMale : kSpeciesMixed; }
inline romfix::FWildEncounters KitMapAWild() {
  romfix::FWildEncounters w;
  w.grassRate = kKitGrassRate;
  for (uint32_t i = 0; i < 12; i++) w.grassLevel[i] = kKitGrassLevels[i], w.grassSpecies[i] = KitGrassSpecies(i);
  w.day[0] = w.night[0] = KitGrassSpecies(2), w.day[1] = w.night[1] = KitGrassSpecies(3);
  w.swarm[0] = w.swarm[1] = kSpeciesMale;
  w.waterRate = kKitWaterRate;
  for (uint32_t i = 0; i < 5; i++) w.water[i] = {(uint8_t)(20 + i), (uint8_t)(25 + i), KitGrassSpecies(i)};
  for (uint32_t r = 0; r < 3; r++) {
    w.rodRate[r] = 25 * (r + 1);
    for (uint32_t i = 0; i < 5; i++) w.rods[r][i] = {(uint8_t)(5 + 10 * r), (uint8_t)(10 + 10 * r), KitGrassSpecies(i + r)};
  }
  return w;
}
// Archive 106: the special fishing species and its tiles (four sections of
// two), the garden's 16 species and the marsh's lists of 32.
constexpr uint32_t kEncounterDataArchive = 106, kKitFishingSpecies = kSpeciesMale;
inline std::vector<std::vector<uint16_t>> KitFishingTiles() {
  return {{100, 101}, {200, 201}, {300, 301}, {400, 401}};
}
// The rematch seeker's rows: trainer 3 (level 2 skipped) and trainer 4
// (five levels); the exclamation emotes (movement actions 75 and 103).
constexpr uint16_t kRematchRows[2][6] = {{3, 30, 65535, 32, 0, 0}, {4, 40, 41, 42, 43, 44}};
constexpr uint16_t kExclamationAction = 75, kDoubleExclamationAction = 103;
// The honey trees: tree 0 stands on map A, the others on maps the kit
// lacks; encounter tables 0-2 are members 5-7 of archive 106, six species.
constexpr uint32_t kHoneyTreeMapA = 0, kHoneyTreeTableMembers[3] = {5, 6, 7};
// The sweet scent: weathers 1-19 but map A's 14 block it; 21 blends layer 2's
// palette, 26 needs its layers fixed.
constexpr uint32_t kKitScentOpenWeather = 14, kKitScentPaletteWeather = 21, kKitScentLayerFixWeather = 26;
inline uint32_t KitHoneyTreeMap(uint32_t tree) { return tree == kHoneyTreeMapA ? kMapA : 1000 + tree; }
inline uint32_t KitHoneyTreeSpecies(uint32_t table, uint32_t slot) {
  return table == 2 && slot == 5 ? kSpeciesForms : slot % 2 ? kSpeciesMale : kSpeciesMixed;
}
inline uint32_t KitGardenSpecies(uint32_t i) { return i % 2 ? kSpeciesMale : kSpeciesMixed; }
// The marsh lookout's 36 spots (member 11 of archive 106), all in map A's
// cell, none on the player's start tile; the lookout's own matrix (member
// 240 of the matrix archive) is the main matrix again.
constexpr uint32_t kLookoutSpotMember = 11, kLookoutSpots = 36, kLookoutMatrix = 240;
inline void KitLookoutSpot(uint32_t i, uint16_t *x, uint16_t *z) {
  *x = (uint16_t)(kMapACellX * 32 + 2 + (i % 6) * 4);
  *z = (uint16_t)(kMapACellZ * 32 + 5 + (i / 6) * 4);
}
// The lookout's sprite archive: tiles, palette, cell and animation of its
// one creature sprite; room for one resource of each kind.
constexpr uint32_t kLookoutSpriteArchive = 97;
// The marsh tram: the called tram's step by speed level (2 tiles a frame
// down to a sixteenth), two frames a level past the threshold, and the
// riding player's walk north and south by level, each level its own
// walk, slowest (32 frames a tile) to fastest (2).
constexpr int32_t kTramSpeeds[7] = {0x20000, 0x10000, 0x8000, 0x4000, 0x2000, 0x1000, 0x1000};
constexpr uint8_t kTramFramesPerLevel[6] = {2, 2, 2, 2, 2, 2};
constexpr uint32_t kTramWalkNorth[7] = {4, 8, 12, 76, 16, 80, 20};
inline uint32_t KitTramWalkSouth(uint32_t level) { return kTramWalkNorth[level] + 1; }
// The field cut-scenes' figures. Archive 98: the camera views' model
// (member 0, its animations 1-3) and the ring (6); archive 172: the
// flickering overlay's figure (6, its animations 4 and 5) and picture
// (tiles 74, palette 75, map 76), the visitors' figures and animations
// (7-12). Every animation runs kCutsceneFrames frames; the visitors appear
// at x 500, 510 and 520, the third leaving for (470, 300).
constexpr uint32_t kCutsceneFrames = 20;
constexpr int32_t kVisitorStartX[3] = {500, 510, 520}, kVisitorEndX = 470, kVisitorEndZ = 300;
constexpr uint16_t kOverlayPictureColour = 0x4210;
// The link contest record window: bank 208's title (the player's name in
// slot 0), subtitle, five kind labels (2-6), four placing labels (7-10)
// and the count (11, slot 0); kinds down from y 40 at x 8, placings across
// y 24 from x 128, 32 apart.
constexpr uint32_t kContestRecordBank = 208, kContestKindLabel = 2, kContestPlaceLabel = 7, kContestCount = 11;
inline int16_t KitContestPlaceX(uint32_t placing) { return (int16_t)(128 + 32 * placing); }
inline int16_t KitContestKindY(uint32_t kind) { return (int16_t)(40 + 16 * kind); }
// The cut-in's graphics in the same archive: the band (members 0-2), the
// female palette (4), the bird (7, 8), the wind streak's resources (9-12)
// and the portraits (13-15 male, 16-18 female), whose animations have seven
// still sequences. The portrait starts at (64, 96), the creature at
// (300, 96); streak i at (40 i, 50 + 7 i) blowing left at 8 + i pixels a
// frame.
constexpr uint32_t kCutInParticleMembers[4] = {9, 10, 11, 12};
constexpr int32_t kCutInPortraitStart[2] = {64, 96}, kCutInVrenStart[2] = {300, 96};
// The portrait's push-ups in whole pixels. The bird rises and comes down
// about (128, 96) from a quarter and 1.25 of its size (the carried portrait
// from 1.125); it lands at
// (128, 110) from twice its size and goes into the ball at (100, 90).
constexpr int32_t kKitStrongPush[12] = {-2, -4, -6, -8, -10, -12, -12, -10, -8, -6, -4, -2};
constexpr int32_t kKitSlightPush[4] = {-1, -2, -2, -1};
inline int32_t KitWindX(uint32_t i) { return (int32_t)(40 * i); }
inline int32_t KitWindY(uint32_t i) { return (int32_t)(50 + 7 * i); }
inline int32_t KitWindSpeed(uint32_t i) { return -(int32_t)(8 + i); }
inline uint32_t KitMarshSpecies(uint32_t list) { return list == 9 ? kSpeciesMale : kSpeciesMixed; }
// Letter set 0 of species 201, the swarm maps (map A on even days), the
// special dates (the 1st of each month: modifier index = month - 1) and
// their five modifiers.
inline uint8_t KitCommonLetter(uint32_t i) { return (uint8_t)(i < 20 ? i + (i >= 3) : 0); }
inline uint32_t KitSwarmMap(uint32_t i) { return i % 2 ? 300 + i : kMapA; }
constexpr int32_t kKitRateModifiers[5] = {10, -50, 20, 0, -5};
inline Bytes KitMapAInitScripts() { return {1, 0, 0x2A, 0, 0, 0, 0, 0}; }
// The tile behaviours' flags: water (0x10, 0x15) surfable, grass (0x02,
// 0x03), cave floor (0x08) and water with wild encounters.
inline uint8_t KitTileBehaviorFlags(uint32_t b) {
  const bool water = b == 0x10 || b == 0x15;
  return (uint8_t)((water ? 1 : 0) | (water || b == 0x02 || b == 0x03 || b == 0x08 ? 2 : 0));
}
// The day's weather of calendar column c on row r of the year.
// Terrains 11-22 for the battle backgrounds, none of the ones tiles choose.
inline uint32_t KitTerrainForBackground(uint32_t background) { return 11 + background % 12; }
inline uint8_t KitYearlyWeather(uint32_t row, uint32_t column) { return (uint8_t)(row * 7 + column); }
// The title's and the opening's (kit_title.cpp): the pictures' colours
// start at the base, the creature bobs by the factor.
constexpr uint16_t kTitlePaletteBase = 0x0100;
constexpr int32_t kTitleBobFactor = 2048;
// The introduction (overlay 73): picture slot n's tiles are member
// kIntroPictureFirst + n - 1; the preset rival names are messages from
// kIntroRivalPresetFirst of bank 389; bank 427 holds the default names.
constexpr uint32_t kIntroOverlay = 73, kIntroPictureFirst = 42, kIntroRivalPresetFirst = 37;
// The starter choice's overlay.
constexpr uint32_t kStarterOverlay = 78;
// The bag list's pocket size table gives the mail pocket more than its slots.
constexpr uint8_t kBagMailTableSize = 20;
// The bag's overlay, its action menu's cancel value and the pocket
// buttons' tile columns.
constexpr uint32_t kBagOverlay = 84, kBagCancelValue = 0xFFFFFFFE;
constexpr uint32_t kBagButtonX[4] = {1, 9, 17, 25};
// The bag's items: one priced 75, one kept, one used from the field, one
// for the quick-use button, the repel (item 76) with its steps, and a
// machine that teaches from the bag.
constexpr uint32_t kBagItemOddPrice = 23, kBagItemKept = 24, kBagItemUsable = 25, kBagItemRegistrable = 26,
                   kBagItemRepel = 76, kBagItemMachine = 329;
constexpr uint8_t kBagRepelSteps = 100;
// The machine's move (the kit's machines teach 200 + their number), its
// type and its damage category.
constexpr uint32_t kBagMachineMove = 201, kBagMachineMoveType = 11, kBagMachineMoveCategory = 2;
// A weak physical Water move, super effective on the Fire creature.
constexpr uint32_t kKitWaterMove = 6, kKitWaterMoveType = 11;
// The battle's scripts: the moves the kit's battles fight with (the Water
// move, the creatures' first move and two more: one striking twice a use,
// one lowering the target's Attack a stage) and how many move members the
// archive holds; the subscripts the controller calls and how many
// there are; the battler selectors they use (the side's first battler,
// the battler the controller names).
constexpr uint32_t kKitBattleMoves[4] = {kKitWaterMove, 10, 22, 33};
constexpr uint32_t kKitBattleMoveMembers = 34, kKitTwiceStrikingMove = 22, kKitTwiceStrikingHits = 2,
                   kKitAttackLoweringMove = 33;
// The script words the Attack-lowering move sets: the operation that sets
// a variable, the variables (the defender, the effect's target, its kind,
// its id) and the effect that lowers Attack one stage.
constexpr uint32_t kKitScriptSet = 7, kKitVarDefender = 16, kKitVarEffectTarget = 17, kKitVarEffectKind = 5,
                   kKitVarEffectId = 34, kKitEffectLowerAttack = 22;
constexpr uint32_t kKitSubscriptThrowBall = 11, kKitSubscriptParkBall = 275;
// The trainer's HP item: used on the attacker, its gain read back from the
// battler (parameter 95) into the HP change (variable 32) and shown.
constexpr uint32_t kKitSubscriptTrainerHPItem = 267, kKitScriptGet = 17, kKitBattlerAttacker = 1,
                   kKitParamItemHPRecovery = 95, kKitVarHPChange = 32;
// The turn end's weather: each battler in speed order (the walk's position
// in variable 39, the battler in 20) takes the weather's HP change; a
// sandstorm over the map (field weather 10) blows from the battle's start
// (subscript 273 sets the lasting sandstorm's field bit). An HP berry's
// gain is shown and the berry is gone (battler value 55, its item).
constexpr uint32_t kKitSubscriptWeather = 104, kKitSubscriptFieldSandstorm = 273, kKitSubscriptBerryHP = 198;
constexpr uint32_t kKitScriptAdd = 8, kKitScriptSetBits = 10, kKitCompareEqual = 0, kKitVarFieldFlags = 7,
                   kKitVarScriptBattler = 20, kKitVarSpeedOrderIndex = 39, kKitParamHeldItem = 55;
constexpr uint32_t kKitFieldSandstorm = 0x8, kKitMapWeatherSandstorm = 10;
constexpr uint32_t kKitHPBerry = 155, kKitHPBerryHoldEffect = 1, kKitHPBerryHP = 10;
// Its Natural Gift: power 60, Grass.
constexpr uint8_t kKitHPBerryGiftPower = 60, kKitHPBerryGiftType = 12;
// The catch modifiers (tenths) of balls 2-5 and the Safari Ball's rate
// ratios by stage.
constexpr uint8_t kKitBallMods[4] = {20, 15, 10, 15};
constexpr uint8_t kKitSafariCatchRates[13][2] = {{10, 40}, {10, 35}, {10, 30}, {10, 25}, {10, 20}, {10, 15}, {10, 10},
                                                 {15, 10}, {20, 10}, {25, 10}, {30, 10}, {35, 10}, {40, 10}};
constexpr uint32_t kKitSubscriptEncounter = 0, kKitSubscriptHit = 2, kKitSubscriptSwitch = 9, kKitSubscriptFaint = 83,
                   kKitSubscriptExperience = 276, kKitBattleSubscripts = 294;
// A fainted battler's replacement, with and without the player's offer
// to switch too (the kit's makes none): each side's next creature asked
// for, then each sent out.
constexpr uint32_t kKitSubscriptReplace = 10, kKitSubscriptReplaceMaySwitch = 231;
constexpr uint32_t kKitBattlerPlayerSide = 3, kKitBattlerEnemySide = 4, kKitBattlerScripted = 255;
constexpr uint32_t kKitBattlerSwitching = 6;  // the battler a switch takes out
// The script test of any of a value's bits, and the battle's type as a
// script variable.
constexpr uint32_t kKitCompareAnyBits = 4, kKitVarBattleType = 0;
// The battle won: a trainer's (not a link partner's) prize is paid.
constexpr uint32_t kKitSubscriptWin = 4;
// The escape (subscript 3): out of a wild battle its line, then the
// battle's result (variable 33) escaped; out of a link battle the line of
// who ran (the battle type's bit 0x4). A substitute move takes a quarter of its user's HP for a
// doll shown at once (the volatile bit of battler value 53); a hit that
// breaks it (subscript 90) shows the creature again. A move that turns
// its user to form 1 (battler value 98) and redraws it.
constexpr uint32_t kKitSubscriptEscaped = 3, kKitVarBattleResult = 33, kKitResultEscaped = 5,
                   kKitEscapedMessage = 782, kKitBattleTypeLink = 0x4;
constexpr uint32_t kKitSubstituteMove = 24, kKitSubscriptSubstitute = 90, kKitParamVolatile = 53,
                   kKitVolatileSubstitute = 1u << 24;
constexpr uint32_t kKitFormChangingMove = 25, kKitParamForm = 98;
// The battle's lower screen: the archive-7 members of its seven menu
// screens, and each menu's screens then priorities on layers 4-7 (0xFFFF
// hides the layer): the panel on 4, labels on 5, the frame on 6.
constexpr uint16_t kKitSubscreenScreens[7] = {60, 61, 62, 63, 64, 65, 66};
constexpr uint16_t kKitBattleMenuLayers[19][8] = {
    {0xFFFF, 0xFFFF, 0, 0xFFFF, 1, 2, 3, 3},  // no menu: the frame only
    {1, 0xFFFF, 0, 0xFFFF, 1, 2, 3, 3},       {1, 0xFFFF, 0, 0xFFFF, 1, 2, 3, 3},
    {1, 0xFFFF, 0, 0xFFFF, 1, 2, 3, 3},       {1, 0xFFFF, 0, 0xFFFF, 1, 2, 3, 3},
    {1, 0xFFFF, 0, 0xFFFF, 1, 2, 3, 3},       {1, 0xFFFF, 0, 0xFFFF, 1, 2, 3, 3},
    {1, 0xFFFF, 0, 0xFFFF, 1, 2, 3, 3},       {1, 0xFFFF, 0, 0xFFFF, 1, 2, 3, 3},
    {1, 0xFFFF, 0, 0xFFFF, 1, 2, 3, 3},       {1, 0xFFFF, 0, 0xFFFF, 1, 2, 3, 3},
    {3, 2, 0, 0xFFFF, 1, 0, 3, 3},            // moves
    {4, 5, 0, 0xFFFF, 1, 0, 3, 3},            // targets
    {6, 0xFFFF, 0, 0xFFFF, 1, 2, 3, 3},       {6, 0xFFFF, 0, 0xFFFF, 1, 2, 3, 3},
    {6, 0xFFFF, 0, 0xFFFF, 1, 2, 3, 3},       {6, 0xFFFF, 0, 0xFFFF, 1, 2, 3, 3},
    {6, 0xFFFF, 0, 0xFFFF, 1, 2, 3, 3},       {6, 4, 0, 0xFFFF, 1, 0, 3, 3},  // stop
};
// The lower screen's buttons {top, bottom, left, right}: the action menu
// (Fight wide on top, then the bag left, the party right, Run between
// them), the move menu (back, then the four moves), the target menu (the
// four slots, then back), the yes/no menu and the stop button.
constexpr std::array<uint8_t, 4> kKitActionMenuRects[4] = {
    {16, 144, 8, 248}, {152, 192, 0, 80}, {152, 192, 176, 255}, {160, 192, 88, 168}};
constexpr std::array<uint8_t, 4> kKitMoveMenuRects[5] = {
    {152, 192, 16, 240}, {16, 80, 0, 128}, {16, 80, 128, 255}, {80, 144, 0, 128}, {80, 144, 128, 255}};
constexpr std::array<uint8_t, 4> kKitTargetMenuRects[5] = {
    {80, 144, 0, 128}, {16, 80, 128, 255}, {80, 144, 128, 255}, {16, 80, 0, 128}, {152, 192, 16, 240}};
constexpr std::array<uint8_t, 4> kKitYesNoMenuRects[2] = {{24, 112, 16, 240}, {120, 176, 16, 240}};
constexpr std::array<uint8_t, 4> kKitStopMenuRect = {152, 192, 16, 240};
// The target slots (player's 0 and 2, the foes' 1 and 3) each layout
// offers.
constexpr uint8_t kKitTargetSlotFlags[12][4] = {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 1, 1}, {1, 1, 1, 1},
                                                {1, 0, 0, 0}, {1, 0, 1, 0}, {0, 0, 1, 0}, {1, 1, 0, 1},
                                                {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 0}, {1, 0, 1, 0}};
// The battle's graphics archive: the upper screen's backgrounds, and the
// tiles, menu screens and palettes of the lower screen.
constexpr uint32_t kKitBattleGraphicsArchive = 7, kKitBattleGraphicsMembers = 343;
void AddBattleScreenFiles(std::vector<romfix::File> *files);
void AddBattleScriptFiles(std::vector<romfix::File> *files);
void AddBagTables(std::vector<Table> *tables);
void AddBagFiles(std::vector<romfix::File> *files, std::vector<Bytes> *messageBanks);
// A layer template: a 32 x 32 text screen of 16 colours, its screen and
// character bases one a layer, so no two layers of a screen share memory.
Bytes LayerTemplate(uint8_t screenBase, uint8_t charBase, uint8_t priority);
// A sprite's members: 16 x 16 tiles in the 1D mapping the cells count in,
// one cell of a 16 x 16 object centred on the sprite, 16 looping
// sequences of three frames.
Bytes SpriteChars(uint8_t fill);
// Sprite tiles of w x h tiles in one colour, in the same mapping.
Bytes SpriteChars(uint16_t w, uint16_t h, uint8_t fill);
Bytes SpriteCells();
Bytes SpriteAnims();
// Compressed with the console's LZ; bytes that don't shrink are written as
// literals only.
Bytes Lz(const Bytes &plain);
// A sheet of n such cells, cell k on the sheet's k-th 16 x 16 object (n x
// 128 bytes of tiles, SpriteChars(2, 2 * n, fill)); sequence k shows cell
// k, past n cell 0.
Bytes SpriteSheetCells(uint32_t n);
Bytes SpriteSheetAnims(uint32_t n);
// The icon archive's members: palettes, banks, then one picture an icon.
constexpr uint32_t kBoxIconMembers = 7 + 560;
// The first wallpaper member of the box graphics archive.
constexpr uint32_t kBoxWallpaperFirst = 30;
// The dials' members end here; the panel layer's offsets (pixels * 4096)
// for the box and markings dials.
constexpr uint32_t kBoxDialLastMember = 144;
constexpr int32_t kDialPanelX[3] = {0, 100 * 4096 + 5, -(100 * 4096 + 5)};
// The dials' arc: a quarter circle of radius 160 about the sub screen's
// bottom-left corner, from its top to its right end; the ring positions'
// arc points, the last past the arc's end.
constexpr uint32_t kDialArcPoints = 144;
constexpr uint16_t kDialRing[8] = {0, 24, 44, 64, 84, 104, 124, 150};
inline uint16_t DialArcX(uint32_t i) { return (uint16_t)std::lround(160 * std::sin(i * 1.5707963267948966 / 143)); }
inline uint16_t DialArcY(uint32_t i) {
  return (uint16_t)(576 - std::lround(160 * std::cos(i * 1.5707963267948966 / 143)));
}
// Compare mode's contest axes: from (128, 480) by these pixels.
constexpr int32_t kCompareAxisDx[5] = {0, 64, 40, -40, -64}, kCompareAxisDy[5] = {-64, -20, 52, 52, -20};
// The storage box runs without an overlay of its own in the kit.
constexpr uint32_t kBoxOverlay = 0xFFFFFFFF;
// The health boxes: seven box templates and the arrow's, their homes; the
// character data of a box (128 tiles); the palettes' members and ids; the
// parts sheet's tiles and where each part lies in a box (every kind the
// same).
constexpr uint32_t kHealthBoxTemplates = 8, kHealthBoxFirstMember = 260, kHealthBoxCharBytes = 4096,
                   kHealthBoxPaletteMember = 71, kHealthBoxParkPaletteMember = 81, kHealthBoxPaletteId = 20006,
                   kHealthBoxPartsTiles = 78, kBattleDisplayMembers = 343;
// The battle sub-menus' key cursor in archive 27: its palette, then its
// characters, cells and animations from kSubMenuCursorMember.
constexpr uint32_t kSubMenuCursorPaletteMember = 80, kSubMenuCursorMember = 250;
constexpr int16_t kHealthBoxX[kHealthBoxTemplates] = {192, 64, 192, 64, 200, 56, 192, 0};
constexpr int16_t kHealthBoxY[kHealthBoxTemplates] = {116, 40, 100, 24, 124, 48, 116, 0};
struct HealthBoxRuns {
  uint16_t gauge1, gaugeLength1, gauge2, hp1, hp2, mark1, mark2, level1, level2, name[4], maxHP, caught, status, left,
      right, slash;
};
constexpr HealthBoxRuns kHealthBoxRuns = {320, 64, 1024, 1536, 2048, 128, 640, 160, 672, {384, 768, 1152, 1216},
                                          2304, 2432, 2464, 2720, 2784, 2880};
// The terrain patches: each side's characters by terrain parity, the
// palettes by terrain parity and time offset, the two templates' homes.
constexpr uint32_t kTerrainPlayerChars = 224, kTerrainEnemyChars = 226, kTerrainPalettes = 228;
constexpr int16_t kTerrainX[2] = {64, 192}, kTerrainY[2] = {152, 88};
constexpr uint32_t TerrainPaletteMember(uint32_t terrain, uint32_t time) { return kTerrainPalettes + 3 * (terrain % 2) + time; }
// A patch's image, 128 x 64 pixels of 4 bits: byte i of a member, some
// of its pixels 0 (nothing drawn), the rest naming where they came from.
constexpr uint32_t kTerrainImageBytes = 4096;
constexpr uint8_t TerrainImageByte(uint32_t member, uint32_t i) { return (uint8_t)(i * 7 + member); }
// A palette member's first colour, so a case sees which one was loaded.
constexpr uint16_t TerrainPaletteColour(uint32_t member) { return (uint16_t)(0x1000 + member); }
// The party gauge's rows: the arrow's and the balls' y on each side.
constexpr int16_t kGaugeArrowYOurs[4] = {120, 128, 136, 0}, kGaugeArrowYTheirs[4] = {40, 48, 56, 0},
                  kGaugeBallYOurs[4] = {116, 124, 132, 0}, kGaugeBallYTheirs[4] = {36, 44, 52, 0};
// The screens' sizes table.
constexpr uint16_t kAppSizes[12] = {0x800, 0x1000, 0x400, 0x600, 0x2000, 0x200, 0x1800, 0x100, 0x80, 0xC00, 0x300, 0x40};
// The type icons of archive 27: 18 types and 5 contest categories.
constexpr uint32_t kTypeIconCount = 23;
// The rows of the contest effect table.
constexpr uint32_t kContestEffectCount = 24;
// The party menu graphics: archive 20, the member panel frames at 22.
constexpr uint32_t kPartyMenuArchive = 20, kPartyMenuMembers = 27, kPartyPanelMember = 22;
// Its sprites: the menu's characters (the ball, cursors, buttons, status
// and seal icons), palette (its own row, the cursor's grey one), cells and
// animations; the held-item icon's members; the resource lists (no
// headers).
constexpr uint32_t kPartyMenuSpriteChars = 23, kPartyMenuSpritePalette = 24, kPartyMenuSpriteCells = 25,
                   kPartyMenuSpriteAnims = 26, kPartyHeldItemAnims = 18, kPartyHeldItemCells = 19,
                   kPartyHeldItemChars = 20, kPartyHeldItemPalette = 21;
constexpr const char *kPartyMenuResourceLists[4] = {"d/pmenu_chars.bin", "d/pmenu_pltt.bin", "d/pmenu_cell.bin",
                                                    "d/pmenu_anim.bin"};
// Its backgrounds: the touch buttons' tiles and palette, the sub screen's
// and the main screen's tiles, palette and screen; each palette's colour c
// is kPartyMenuColourBase(member) + c.
constexpr uint32_t kPartyMenuTouchTiles = 3, kPartyMenuTouchPalette = 4, kPartyMenuSubTiles = 12,
                   kPartyMenuSubPalette = 13, kPartyMenuSubTilemap = 14, kPartyMenuMainTiles = 15,
                   kPartyMenuMainPalette = 16, kPartyMenuMainTilemap = 17;
constexpr uint16_t kPartyMenuColourBase(uint32_t member) { return (uint16_t)(member << 8); }
// The tiles a slot's five windows take on the texts' layer.
constexpr uint32_t kPartyMemberWindowTiles = 69;
// A panel frame's screen entry: the frame (0 the first member's, 1 normal,
// 2 empty) in the palette bits, its row and column in the tile number.
constexpr uint16_t kPartyPanelEntry(uint32_t frame, uint32_t row, uint32_t column) {
  return (uint16_t)(frame << 12 | row << 5 | column);
}
void AddPartyMenuFiles(std::vector<romfix::File> *files);
// The options menu: its message bank (title 0, labels from 1, descriptions
// from 8, the choices from 15 in entry order, the question 49), its
// graphics archive and each entry's choice count.
constexpr uint32_t kOptionsBank = 220, kOptionsArchive = 73, kOptionsFirstLabel = 1, kOptionsFirstDescription = 8,
                   kOptionsFirstChoice = 15, kOptionsQuestion = 49;
constexpr uint32_t kOptionsChoiceCounts[7] = {3, 2, 2, 2, 3, 20, 1};
void AddOptionsMenuTables(std::vector<Table> *tables);
void AddOptionsMenuFiles(std::vector<romfix::File> *files, std::vector<Bytes> *messageBanks);
// The mail viewer: its message bank, its stationery archive with the
// buttons' screen, each design's 64 colours (colour c of design t is
// 0x1000 * (c / 16) + 0x20 * t + c % 16) and the entry its screen repeats.
constexpr uint32_t kMailViewerBank = 409, kMailArchive = 79, kMailButtonsMember = 36;
inline std::vector<uint16_t> KitMailPalette(uint32_t type) {
  std::vector<uint16_t> c(64);
  for (uint32_t i = 0; i < 64; i++) c[i] = (uint16_t)(0x1000 * (i / 16) + 0x20 * type + i % 16);
  return c;
}
constexpr uint16_t KitMailScreenEntry(uint32_t type) { return (uint16_t)(0x100 + type); }
void AddMailTables(std::vector<Table> *tables);
void AddMailFiles(std::vector<romfix::File> *files, std::vector<Bytes> *messageBanks);
void AddPartyMenuTables(std::vector<Table> *tables);
// The party menu's message bank, its count and the first slot's name
// (past the messages the menu prints).
constexpr uint32_t kPartyMenuBank = 453, kPartyMenuMessages = 212, kPartySlotNameMessage = 206;
// The party menu's field moves, in their entries' order (Fly is move 19).
constexpr uint16_t kPartyFieldMoves[15] = {15, 19, 57, 70, 432, 249, 127, 431, 148, 100, 91, 230, 448, 208, 135};
// A member panel's place in tiles, in the normal (0) or multi-battle (1)
// layout.
constexpr uint16_t kPartyPanelX(uint32_t slot) { return (uint16_t)((slot % 2) * 16); }
constexpr uint16_t kPartyPanelY(uint32_t layout, uint32_t slot) {
  return (uint16_t)((slot / 2) * 6 + (layout == 0 ? slot % 2 : 0));
}
// A party ball's 5 x 5 tile button on the touch screen, in tiles.
constexpr uint8_t kPartyBallButtonX(uint32_t slot) { return (uint8_t)(4 + (slot % 2) * 18); }
constexpr uint8_t kPartyBallButtonY(uint32_t slot) { return (uint8_t)(2 + (slot / 2) * 7); }
// The sprite templates' places: the status icon beside a slot's name.
constexpr int16_t kPartyStatusX(uint32_t slot) { return (int16_t)(kPartyPanelX(slot) * 8 + 40); }
constexpr int16_t kPartyStatusY(uint32_t slot) { return (int16_t)(kPartyPanelY(0, slot) * 8 + 28); }
// The summary screen (kit_summary.cpp): its bank (455) and the ribbons'
// (535); ribbon r's record value, sprite member of archive 39, and the
// first ribbon whose description is the save's special-ribbon byte.
constexpr uint32_t kSummaryBank = 455, kRibbonBank = 535, kRibbonCount = 80, kRibbonFirstSpecial = 66,
                   kSummaryRibbonGfx = 140, kMemoCharacteristic0 = 190, kMemoLikedFlavor0 = 220;
constexpr uint32_t kRibbonParam(uint32_t r) { return r < 29 ? 25 + r : r < 61 ? 78 + r - 29 : 123 + r - 61; }
// Its graphics (archive 39): page p's screen is member 3 + p, every entry
// kSummaryScreenEntry(member); the sprites' sheet, palette, cells and
// animations; the resource lists.
constexpr uint32_t kSummaryArchive = 39, kSummaryArchiveMembers = 220, kSummarySprites = 77,
                   kSummarySpriteChars = 66, kSummarySpritePalette = 67, kSummarySpriteCells = 68,
                   kSummarySpriteAnims = 69;
constexpr uint16_t kSummaryScreenEntry(uint32_t member) { return (uint16_t)(0x100 + member); }
constexpr const char *kSummaryResourceLists[4] = {"d/summary_chars.bin", "d/summary_pltt.bin", "d/summary_cell.bin",
                                                  "d/summary_anim.bin"};
// Page button i's cells on the touch screen (four a row).
constexpr uint8_t kSummaryButtonX(uint32_t i) { return (uint8_t)(2 + (i % 4) * 7); }
constexpr uint8_t kSummaryButtonY(uint32_t i) { return (uint8_t)(4 + (i / 4) * 8); }
void AddSummaryTables(std::vector<Table> *tables);
// The condition chart's bounds per drawn vertex: at stat 255 (x, y, z),
// at stat 0 and the step per point; stat 255 lies one step past the
// formula's. The corner flashes' end and centre (x, y) per contest stat.
inline std::array<int16_t, 9> KitConditionBounds(uint32_t vertex) {
  const int16_t zx = (int16_t)(100 * (vertex + 1)), zy = (int16_t)(-50 * (int32_t)(vertex + 1));
  const int16_t sx = (int16_t)(vertex + 2), sy = (int16_t)(-(int32_t)(vertex + 1));
  return {(int16_t)(zx + 256 * sx), (int16_t)(zy + 256 * sy), 0, zx, zy, 0, sx, sy, 0};
}
inline std::array<int16_t, 4> KitFlashBounds(uint32_t stat) {
  return {(int16_t)(60 + 20 * stat), (int16_t)(40 + 8 * stat), 128, 100};
}
void AddSummaryFiles(std::vector<romfix::File> *files, std::vector<Bytes> *messageBanks);
// The evolution scene's light (archive 124, member 0): emitters 1, 2, 7,
// 8, 9 and 11, started as the sprites begin to exchange sizes, live this
// many frames; the other seven end after 8.
constexpr uint32_t kKitEvolutionExchangeFrames = 90;
// The battle screen's display pieces (archive 27's members from
// kHealthBoxFirstMember, three a template: characters, cells, animations).
// The link result screen's shift, frame by frame: the backgrounds' step
// and the sprites' offset, which follows their sum.
constexpr uint8_t kLinkShiftSteps = 6;
constexpr uint8_t kLinkShiftStep[kLinkShiftSteps] = {8, 8, 4, 4, 2, 2};
constexpr uint8_t kLinkShiftOffset[kLinkShiftSteps] = {8, 16, 20, 24, 26, 28};
// The partner preview's panels on layer 2, in cells: the player's column
// and the partner's, three rows. Each panel's windows on layer 1: name,
// level, HP and the HP bar, the bar's in palette kLinkPanelBarPalette + p,
// the texts' in kLinkPanelTextPalette.
constexpr uint8_t kLinkPanelX(uint32_t p) { return (uint8_t)(p / 3 * 16); }
constexpr uint8_t kLinkPanelY(uint32_t p) { return (uint8_t)(1 + p % 3 * 8); }
constexpr uint8_t kLinkPanelBarPalette = 9, kLinkPanelTextPalette = 15, kLinkPanelWindowLayer = 1;
struct KitLinkPanelWindow {
  uint8_t x, y, width, height;
};
constexpr KitLinkPanelWindow kLinkPanelWindows[4] = {{1, 0, 10, 2}, {1, 3, 6, 2}, {8, 3, 8, 2}, {8, 2, 6, 1}};
// The preview's sprites: panel p's icon, held item, capsule, status mark
// and frame (i 0-4), in pixels from the panel's corner.
constexpr uint8_t kLinkPanelSpriteDX[5] = {16, 24, 32, 48, 112}, kLinkPanelSpriteDY[5] = {16, 24, 24, 40, 24};
constexpr uint8_t kLinkPanelSpriteX(uint32_t p, uint32_t i) { return (uint8_t)(kLinkPanelX(p) * 8 + kLinkPanelSpriteDX[i]); }
constexpr uint8_t kLinkPanelSpriteY(uint32_t p, uint32_t i) { return (uint8_t)(kLinkPanelY(p) * 8 + kLinkPanelSpriteDY[i]); }
// The preview's frame sprite (archive 20: animations 0, cells 1, tiles 2 of
// kLinkPanelFrameByte, palette 8) and the VS balls' tiles (archive 27,
// member 208) and the result's marks (archive 108, member 5).
constexpr uint8_t kLinkPanelFrameByte = 0x56, kLinkBallByte = 0x67, kLinkMarkByte = 0x78;
// The battle's lower screen: the opponent's party balls' tiles (archive 27,
// member 205); the player's are member 208's.
constexpr uint8_t kOpponentBallByte = 0x6A;
constexpr uint32_t kBallCells = 4;
// The level-up panel's star (archive 27, member 256, every byte
// kLevelUpStarByte) and creature icon, by their cells' centres.
constexpr uint8_t kLevelUpStarByte = 0x5C;
constexpr int16_t kLevelUpStarX = 152, kLevelUpStarY = 16, kLevelUpIconX = 216, kLevelUpIconY = 40;
void AddBattleDisplayTables(std::vector<Table> *tables);
// The link VS picture (archive 108): tiles 0 (every byte kLinkPictureTileByte),
// palette 1 (colour c is kLinkPictureColour(c)), and tilemaps 2, 3 and 4
// for layers 2, 3 and 1, whose entry i is the tile member * 4 + i % 4.
constexpr uint32_t kLinkPictureArchive = 108;
constexpr uint8_t kLinkPictureTileByte = 0x35;
constexpr uint16_t kLinkPictureColour(uint32_t c) { return (uint16_t)(0x2000 + c); }
// The VS intro's burst: the opening's particle archive, member 2, five
// emitters ending one after another, the last after
// kLinkVsEmitterLife(kLinkVsEmitters - 1) frames.
constexpr uint32_t kLinkVsParticleMember = 2, kLinkVsEmitters = 5;
constexpr uint16_t kLinkVsEmitterLife(uint32_t e) { return (uint16_t)(32 + 4 * e); }
void AddLinkScreenFiles(std::vector<romfix::File> *files);
// The battle party screen's layout on the lower screen: each screen's
// buttons (top, bottom, left, right), in the order of its input; the key
// cursor walks the same rectangles by their nearest neighbours.
constexpr KitRect kKitPartySlot(uint32_t s) {
  return KitRect{(uint8_t)(s / 2 * 48 + s % 2 * 8), (uint8_t)(s / 2 * 48 + s % 2 * 8 + 47), (uint8_t)(s % 2 * 128),
                 (uint8_t)(s % 2 * 128 + 127)};
}
constexpr KitRect kKitPartyCancel{152, 191, 216, 255};
constexpr KitRect kKitPartyPrevious{152, 191, 0, 39}, kKitPartyNext{152, 191, 40, 79};
constexpr KitRect kKitPartyWide{152, 191, 104, 207};  // summary or check moves
constexpr KitRect kKitPartyToggle{104, 135, 144, 215};
constexpr KitRect kKitPartyMove(uint32_t m) {
  return KitRect{(uint8_t)(m / 2 * 48), (uint8_t)(m / 2 * 48 + 47), (uint8_t)(m % 2 * 128), (uint8_t)(m % 2 * 128 + 127)};
}
constexpr KitRect kKitPartyTab(uint32_t m) {
  return KitRect{0, 15, (uint8_t)(m * 40), (uint8_t)(m * 40 + 39)};
}
constexpr KitRect kKitPartyShift{8, 143, 8, 247}, kKitPartyConfirm{152, 191, 0, 207};
// Screens 0-7's rectangles (8 and 9 share 6's and 7's).
inline std::vector<KitRect> KitPartyScreenRects(uint32_t screen) {
  switch (screen) {
    case 0: return {kKitPartySlot(0), kKitPartySlot(1), kKitPartySlot(2), kKitPartySlot(3),
                    kKitPartySlot(4), kKitPartySlot(5), kKitPartyCancel};
    case 1: return {kKitPartyShift, KitRect{152, 191, 0, 103}, kKitPartyWide, kKitPartyCancel};
    case 2: return {kKitPartyPrevious, kKitPartyNext, kKitPartyWide, kKitPartyCancel};
    case 3: return {kKitPartyMove(0), kKitPartyMove(1), kKitPartyMove(2), kKitPartyMove(3),
                    kKitPartyPrevious, kKitPartyNext, kKitPartyWide, kKitPartyCancel};
    case 4: return {kKitPartyTab(0), kKitPartyTab(1), kKitPartyTab(2), kKitPartyTab(3), kKitPartyCancel};
    case 5: return {kKitPartyMove(0), kKitPartyMove(1), kKitPartyMove(2), kKitPartyMove(3), kKitPartyCancel};
    case 6: return {kKitPartyMove(0), kKitPartyMove(1), kKitPartyMove(2), kKitPartyMove(3),
                    KitRect{96, 143, 0, 127}, kKitPartyToggle, kKitPartyCancel};
    default: return {kKitPartyConfirm, kKitPartyToggle, kKitPartyCancel};
  }
}
// The previous/next walk's slot order when two trainers share the list.
constexpr uint8_t kKitPartnerSlotOrder[6] = {0, 2, 4, 1, 3, 5};
void AddBattlePartyTables(std::vector<Table> *tables);
// The cells of the party screen's background member m (archive 72).
inline uint16_t KitPartyBackgroundCell(uint32_t member) { return (uint16_t)(0x40 + member); }
// The party screen's button sheets (archive 72 members 20 and 21, 32
// cells wide, 64 rows): each cell names its sheet and place (tile and
// flip bits), in palette 0.
inline uint16_t KitPartyButtonCell(uint32_t sheet, uint32_t column, uint32_t row) {
  return (uint16_t)((sheet * 2048 + row * 32 + column) & 0xFFF);
}
// Each button's place on layer 6 (cell x, y, width, height): the slots,
// moves and the other buttons over their touch rectangles.
constexpr uint8_t kKitPartyButtonDims[34][4] = {
    {0, 0, 16, 6},   {16, 1, 16, 6},  {0, 6, 16, 6},   {16, 7, 16, 6},  {0, 12, 16, 6},  {16, 13, 16, 6},
    {27, 19, 5, 5},  {1, 1, 30, 17},  {0, 19, 13, 5},  {13, 19, 13, 5}, {13, 19, 13, 5}, {13, 19, 13, 5},
    {0, 19, 5, 5},   {5, 19, 5, 5},   {0, 0, 16, 6},   {16, 0, 16, 6},  {0, 6, 16, 6},   {16, 6, 16, 6},
    {18, 13, 9, 4},  {0, 0, 16, 6},   {16, 0, 16, 6},  {0, 6, 16, 6},   {16, 6, 16, 6},  {0, 0, 16, 6},
    {16, 0, 16, 6},  {0, 6, 16, 6},   {16, 6, 16, 6},  {0, 12, 16, 6},  {0, 19, 26, 5},  {0, 19, 26, 5},
    {0, 0, 5, 2},    {5, 0, 5, 2},    {10, 0, 5, 2},   {15, 0, 5, 2}};
// The messages naming each slot's creature and each move slot's move (the
// fifth the move to learn), of the party screen's bank.
constexpr uint32_t kKitPartyNameText = 61, kKitPartyMoveNameText = 67;
// The party screen's sprites: where the list shows slot s's icon and
// status, where the detail screens show the creature's two types and its
// moves' types, and the press's Y offsets by state (slot buttons, then the
// others).
inline int32_t KitPartyIconX(uint32_t slot) { return (int32_t)(slot % 2 * 128 + 16); }
inline int32_t KitPartyIconY(uint32_t slot) { return (int32_t)(slot / 2 * 48 + slot % 2 * 8 + 16); }
constexpr int32_t kKitPartyStatusDX = 24, kKitPartyStatusDY = 24;
constexpr int32_t kKitPartyTypeX[2] = {200, 232}, kKitPartyTypeY = 40;
inline int32_t KitPartyMoveTypeX(uint32_t move) { return (int32_t)(move % 2 * 128 + 20); }
inline int32_t KitPartyMoveTypeY(uint32_t move) { return (int32_t)(move / 2 * 48 + 36); }
constexpr int16_t kKitPartySlotSpriteDY[3] = {2, -3, 1}, kKitPartyOtherSpriteDY[3] = {2, -4, 2};
// The party list's slot windows (layer 5, tile column, row, 16 x 5 tiles).
constexpr uint8_t KitPartySlotWindowX(uint32_t slot) { return (uint8_t)(slot % 2 * 16); }
constexpr uint8_t KitPartySlotWindowY(uint32_t slot) { return (uint8_t)(slot / 2 * 6 + slot % 2); }

// The battle bag screen's layout: the menu's four pockets, the last used
// item and cancel; a pocket's six slots, previous, next and back; use and
// back.
inline std::vector<KitRect> KitBagScreenRects(uint32_t screen) {
  switch (screen) {
    case 0: return {KitRect{0, 71, 0, 127}, KitRect{0, 71, 128, 255}, KitRect{72, 143, 0, 127},
                    KitRect{72, 143, 128, 255}, KitRect{152, 191, 0, 191}, kKitPartyCancel};
    case 1: {
      std::vector<KitRect> r;
      for (uint32_t s = 0; s < 6; s++)
        r.push_back(KitRect{(uint8_t)(s / 2 * 40), (uint8_t)(s / 2 * 40 + 39), (uint8_t)(s % 2 * 128),
                            (uint8_t)(s % 2 * 128 + 127)});
      for (const KitRect &k : {kKitPartyPrevious, kKitPartyNext, kKitPartyCancel}) r.push_back(k);
      return r;
    }
    default: return {kKitPartyConfirm, kKitPartyCancel};
  }
}
// The bag screen's button sheet (archive 77 member 1, 32 cells wide, 64
// rows): each cell names its place; the pocket icons (columns 20-31 of
// rows 47-62) carry palette 7 of their own.
inline uint16_t KitBagButtonCell(uint32_t column, uint32_t row) {
  const uint16_t icon = column >= 20 && row >= 47 ? 0x7000 : 0;
  return (uint16_t)(icon | ((row * 32 + column) & 0x3FF));
}
// Each button's place on layer 6 (cell x, y, width, height): the menu at
// the top left, the pocket screen to its right, the use screen below.
constexpr uint8_t kKitBagButtonDims[17][4] = {
    {0, 0, 16, 9},   {16, 0, 16, 9},  {0, 9, 16, 9},   {16, 9, 16, 9},  {0, 19, 26, 5},   {27, 19, 5, 5},
    {32, 0, 16, 6},  {48, 0, 16, 6},  {32, 6, 16, 6},  {48, 6, 16, 6},  {32, 12, 16, 6},  {48, 12, 16, 6},
    {32, 19, 5, 5},  {38, 19, 5, 5},  {59, 19, 5, 5},  {0, 51, 26, 5},  {27, 51, 5, 5}};
// Items with a battle pocket (their mask's bits: 0 HP, 1 status, 2 balls,
// 3 battle items, 4 HP again): the potion, one for HP and status, one by
// the fifth bit, two balls, a battle item the battle applies and one with no
// target (kind 3); the 64 berries are status items, more than a pocket
// lists.
constexpr uint32_t kKitFirstBerry = 149, kKitLastBerry = 212;
// Two status items: one cures poison, one poison and burn.
constexpr uint32_t kKitAntidote = 30, kKitTwoCures = 31;
constexpr uint32_t kKitHPAndStatusItem = 18, kKitFifthBitItem = 19, kKitBall = 4,
                   kKitBattleItem = 56, kKitNoTargetBattleItem = 57;
// The ball that always catches, in the balls' pocket too.
constexpr uint32_t kKitSureBall = 1;
constexpr uint8_t kKitBattlePocketIndexes[5] = {0, 1, 2, 3, 0};
void AddBattleBagTables(std::vector<Table> *tables);
// The battle bag screen's message bank (archive 26's bank 2); each pocket
// slot's item name message, its count message the next.
constexpr uint32_t kKitBattleBagMessages = 64;
constexpr uint32_t kKitBagSlotNameText(uint32_t slot) { return 10 + 2 * slot; }
// Where the bag screen shows each slot's item icon on the pocket screen,
// and the catching tutorial's hand on each screen (the balls, the first
// slot, use).
constexpr std::array<uint32_t, 2> kKitBagIconPlace(uint32_t slot) { return {slot % 2 * 128 + 16, slot / 2 * 40 + 20}; }
constexpr uint32_t kKitBagHandPlaces[3][2] = {{64, 108}, {64, 20}, {104, 172}};
// The battle party screen's message bank (archive 26's bank 3).
constexpr uint32_t kKitBattlePartyMessages = 96;

// The battle animations: scripts of moves (archive 8) and effects (63),
// 468 members each, every one a plain End but the two kit moves' (members
// 1 and 2); member 1 makes particle system 0 of archive 29's member,
// starts a Shake and a panned sound, member 2 switches and restores a
// background around a copy and a called block looped three times. The
// copies' priorities while all are drawn run from kKitAnimCopyPriorityFirst.
// The burn's status animation: archive 63's member kKitBurnAnimation
// loads the effect sprites (archives 21-24) and runs the burn's sprite
// routine on one; the turn end's burn subscript plays it on its battler.
constexpr uint32_t kKitBurnAnimation = 3, kKitBurnSpriteFunc = 30, kKitSubscriptBurn = 26;
constexpr uint32_t kKitAnimMoveArchive = 8, kKitAnimEffectArchive = 63, kKitAnimMembers = 468,
                   kKitAnimParticleMember = 1, kKitAnimShakeFunc = 36, kKitAnimSound = 1500, kKitAnimSwitchBg = 4,
                   kKitAnimLoops = 3, kKitAnimVariedFirst = 400, kKitAnimCopyPriorityFirst = 40,
                   kKitStringShotLateStart = 46;
// The effect sprites' resource archives: pictures, palettes, cells and
// sequences.
constexpr uint32_t kKitAnimSpriteChars = 21;
// The item swap's three bounces (x from, to, y from, to in percent, steps)
// and the five exchanges' arc factors of item 0 and item 1.
constexpr uint8_t kKitTrickCupScales[3][5] = {{100, 120, 100, 80, 4}, {120, 80, 80, 120, 4}, {80, 100, 120, 100, 4}};
constexpr int8_t kKitTrickArcFactors[5][2] = {{1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {2, 0}};
// The six hands' places, the four meetings (first hand's x, y, second's)
// and their steps; the paws' start areas (y, x, y range, x range) and the
// six places they run off to.
constexpr int16_t kKitHandPositions[6][2] = {{40, 40}, {216, 40}, {40, 120}, {216, 120}, {128, 8}, {128, 152}};
constexpr int16_t kKitHandMeetings[4][4] = {
    {112, 80, 144, 80}, {112, 96, 144, 96}, {128, 64, 128, 96}, {128, 72, 128, 88}};
constexpr uint8_t kKitHandMoveSteps[4] = {8, 8, 8, 4};
constexpr int16_t kKitPawAreas[6][4] = {{40, 20, 16, 24}, {40, 120, 16, 24}, {40, 200, 16, 24},
                                        {100, 20, 16, 24}, {100, 120, 16, 24}, {100, 200, 0, 0}};
// Per battler type, whether Memento's partner copy shows.
constexpr uint16_t kKitMementoPartners[6] = {0, 0, 1, 1, 0, 1};
constexpr int16_t kKitPawEnds[6][2] = {{-16, 40}, {272, 40}, {-16, 120}, {272, 120}, {128, -16}, {128, 208}};
// Default picture positions: row 0 single battle (types 0, 1), contest
// (2, 3), double battlers 0 and 1; row 1 double battlers 2 and 3, then
// double battle by type 2-5.
constexpr int16_t kKitAnimBattlerPositions[12][2] = {{64, 112}, {192, 64}, {80, 120}, {180, 60}, {40, 120},
                                                     {210, 56},  {88, 128}, {160, 72}, {40, 120}, {210, 56},
                                                     {88, 128}, {160, 72}};
// Default anchors by battler type (battles, contests) and particle-world
// positions by row (battler type, 6 and 7 a contest's 0 and 1), column
// (2 a kind + projection) and axis, each its own value.
inline int16_t KitAnimDefaultX(uint32_t type, bool contest) { return (int16_t)(40 + 30 * type + (contest ? 5 : 0)); }
inline int16_t KitAnimDefaultY(uint32_t type, bool contest) { return (int16_t)(60 + 10 * type + (contest ? 7 : 0)); }
inline int32_t KitAnimWorldPos(uint32_t row, uint32_t column, uint32_t axis) {
  return (int32_t)((row * 24 + column) * 16 + axis) - 1000;
}
// The animation backgrounds in the battle graphics archive: background b's
// row names members kKitAnimBgFirst + 5 (b % kKitAnimBgs) + column (tiles,
// palette, tilemap, mirrored, contest); each tilemap's entries are tile
// i % 16 in palette 9, the mirrored one flipped across, the contest's
// flipped down. Its palette's colour c is KitAnimBgColour(b % 4, c), its
// tiles' every pixel b % 4 + 1. The switch's flag values: a scroll (high
// half 0x2), a scroll mark (0x4), a cancel (0x8), a wave (0x20).
constexpr uint32_t kKitAnimBgFirst = 300, kKitAnimBgs = 4;
constexpr uint32_t kKitAnimBgFlagValues[4] = {0x20000, 0x40000, 0x80000, 0x200000};
inline uint16_t KitAnimBgColour(uint32_t b, uint32_t c) { return (uint16_t)(0x1000 + b * 32 + c); }
inline int16_t KitAnimWaveSpeed(uint32_t band) { return (int16_t)((band % 2 ? -1 : 1) * (int16_t)(band + 1)); }
// The battler copies' manager capacities; the layer-2 picture's tilemaps
// (members 264, 265: tile y * 10 + x of its 10 x 10 in palette 8).
constexpr uint32_t kKitAnimCopyCapacities[6] = {5, 5, 5, 5, 0, 0};
constexpr uint32_t kKitAnimPictureMap = 264;
// The flattening copy's start scales and the y scale it hides at.
constexpr float kKitRolePlayStartScale[2] = {1.0f, 1.0f};
constexpr double kKitRolePlayHideScale = 0.25;
// The pendulum's five swings: angle, frames.
constexpr int32_t kKitFlailAngles[5][2] = {{3000, 4}, {2400, 3}, {1800, 3}, {1200, 2}, {600, 2}};
// The move types' button palettes (18 types, then no move's): colour c of
// palette t.
inline uint16_t KitMovePaletteColour(uint32_t type, uint32_t c) { return (uint16_t)(0x2000 + type * 16 + c); }
// The emitter placement's coefficients (axis 0 X, 1 Y) by attacker and
// defender type; the particle members' convergence and magnet target.
inline int16_t KitEmitterCoefficient(uint32_t axis, uint32_t a, uint32_t d) {
  return (int16_t)((axis ? -1 : 1) * (int16_t)(a * 6 + d + 1));
}
constexpr int32_t kKitParticleTarget[3] = {1000, 2000, 3000};
constexpr uint32_t kKitAnimParticleKeptMember = 2;
// The balls' and the seals' particles, archive 99: member
// kKitSealParticleMember every seal's (one emitter), member
// kKitBallOpeningFirst + r the opening of ball index r, of which the ball
// opens KitBallOpeningEmitters(r) of its four emitters; every emitter ends
// after kKitBallParticleLife frames. The seals' start delays by distance
// class.
constexpr uint32_t kKitBallParticleArchive = 99, kKitBallOpeningFirst = 2, kKitBallOpenings = 20,
                   kKitBallParticleLife = 8;
inline uint32_t KitBallOpeningEmitters(uint32_t row) { return row % 4 + 1; }
constexpr uint8_t kKitSealDelays[4] = {2, 5, 9, 14};
// The battle particle archive's stand-alone effects, members 5-26: member
// m has KitParticleEffectEmitters(m) emitters, each ending after
// kKitBallParticleLife frames (member 26 none); the opening transition's
// first flash by terrain.
constexpr uint32_t kKitParticleEffectFirst = 5, kKitParticleEffectLast = 26;
inline uint32_t KitParticleEffectEmitters(uint32_t member) { return member == kKitParticleEffectLast ? 0 : member % 3 + 1; }
inline uint32_t KitTerrainFlashMember(uint32_t terrain) { return kKitParticleEffectFirst + 2 * (terrain % 11); }
// The thrown ball: every ball's graphics are archive 27's members
// kKitBallGraphicsFirst to + 3 (characters, palette, cells, animations);
// the burst of ball index r is archive 99's opening member of row r, all
// four emitters but kKitBallBurstSkipped. The spinning, flashing and
// still throw types; the bounce's y steps and frames (then the end); its
// sounds by frame; the three wobbles' x steps (each row ends where it
// began). No step is -1: a byte of 255 ends its row.
constexpr uint32_t kKitBallGraphicsFirst = 300, kKitBallBurstSkipped = 3;
constexpr int32_t kKitSpinningThrowTypes[11] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17};
constexpr int32_t kKitFlashingThrowTypes[6] = {6, 7, 8, 9, 10, 11};
constexpr int32_t kKitStillThrowTypes[3] = {0, 1, 2};
constexpr int8_t kKitBallBounceSteps[15] = {-4, -3, -2, 0, 2, 3, 4, -3, -2, 0, 2, 3, -2, 0, 2};
constexpr uint16_t kKitBallBounceSounds[5][2] = {{9, 1543}, {14, 1544}, {17, 1545}, {0xFFFF, 0}, {0xFFFF, 0}};
inline int8_t KitBallWobbleStep(uint32_t row, uint32_t n) {
  const int8_t pattern[8] = {1, 1, -1, -1, -1, -1, 1, 1};
  return (int8_t)(pattern[n] * 2 * (int8_t)(row + 1));
}
// The generic emitter placement's tables: axis set s's entry for source
// type a, target type t; the axis records (x, y, z, flag; the eighth the
// contest's); the mode-24 pairs; the position pairs of modes 30, 31, 32;
// the camera angles; behaviour flag i is bit i, then the end mark.
inline int32_t KitEmitterAxis(uint32_t set, uint32_t a, uint32_t t, uint32_t axis) {
  return (int32_t)(set * 2000 + a * 200 + t * 20 + axis * 4 + 1);
}
inline int32_t KitEmitterRecord(uint32_t r, uint32_t field) {
  const int32_t v[4] = {(int32_t)(r + 1) * 100, -(int32_t)(r + 1) * 10, (int32_t)(r + 1), (int32_t)(r % 2)};
  return v[field];
}
inline int32_t KitEmitterPair(uint32_t mode, uint32_t i, uint32_t axis) {
  return (int32_t)(axis ? mode * 10 + i : mode * 100 + i);
}
inline uint16_t KitEmitterCameraAngle(uint32_t i, uint32_t axis) { return (uint16_t)((0x1000 >> (4 * axis)) * (i + 1)); }
// A sprite-memory copy's priority by battler type.
inline int32_t KitAnimVrenPriority(uint32_t type) { return (int32_t)(10 + type); }
void AddBattleAnimTables(std::vector<Table> *tables);
void AddBattleAnimFiles(std::vector<romfix::File> *files);
// Adds the animation backgrounds' members to the battle graphics archive.
void AddBattleAnimBackgrounds(std::vector<Bytes> *graphics);
void AddBattleDisplayMembers(std::vector<Bytes> *archive27);
void AddBoxTables(std::vector<Table> *tables);
void AddBoxFiles(std::vector<romfix::File> *files, std::vector<Bytes> *messageBanks);
// The sentence editor runs without an overlay of its own in the kit; its
// touch rectangles {top, bottom, left, right}: the group and letter mode
// buttons, the word list's up and down arrows, a strip along the foot.
constexpr uint32_t kEasyChatOverlay = 0xFFFFFFFF;
constexpr uint8_t kEasyChatTouchRects[5][4] = {
    {24, 79, 24, 111}, {112, 167, 24, 111}, {40, 71, 176, 207}, {120, 151, 176, 207}, {176, 191, 0, 255}};
void AddEasyChatTables(std::vector<Table> *tables);
// The category panel's message bank, the editor's messages and, after
// them, its buttons' texts.
constexpr uint32_t kEasyChatCategoryBank = 436, kEasyChatMessageBank = 437;
// The first of the mode buttons' eight frames in the editor's archive.
constexpr uint32_t kEasyChatFrameMember0 = 26;
void AddEasyChatFiles(std::vector<romfix::File> *files, std::vector<Bytes> *messageBanks);
// The globe's locations: row 0 (bank 700) offers countries 8, 12, 40 and
// 233; row r of 1-18 is country 100 + r with r % 3 + 1 regions r * 10 + 1
// on, bank 710 + r, member r.
constexpr uint32_t kGlobeCountryBank = 700;
constexpr uint8_t kGlobeCountries[4] = {8, 12, 40, 233};
inline uint32_t KitGlobeRegions(uint32_t row) { return row == 0 ? 4 : row % 3 + 1; }
void AddTitleTables(std::vector<Table> *tables);
void AddTitleFiles(std::vector<romfix::File> *files);
// The field's screens (kit_apps.cpp). The town map's block file: map A's
// block (3, 3) with a signpost of kind 0 and both texts, its east
// neighbour's block with kind 2 listed twice (the second never counts), a
// block that needs hidden place 1, and the default start block (3, 27).
// Fly row 0 is map A's (kind 0), rows 1-3 map 102's of kinds 1-3, row 4 of
// kind 5 (never found); the others map 110 + row's.
constexpr const char *kTownMapBlockPath = "d/tmap_blocks.bin";
// The field's town map context: building B's neighbour map 202 is shifted
// (8, 4) by its first record and (16, 2) by its last, which wins; fly
// destination i has first-arrival flag 41 + i; the description file's
// five entries: none for map A's block 0, then spawn 1's arrival and
// event flag 100, event flag 101 alone, a kind 3 (no condition), and flag
// 100 with spawn 2's arrival.
constexpr const char *kTownMapDescriptionsPath = "d/tmap_desc.bin";
constexpr int32_t kTownMapShiftedMap = 202;
inline std::vector<romfix::FTownMapDescription> KitTownMapDescriptions() {
  return {{0, 0, 0, 0}, {1, 41, 2, 100}, {0, 0, 2, 101}, {3, 5, 0, 0}, {2, 100, 1, 42}};
}
constexpr uint32_t kTownMapHiddenX = 6, kTownMapHiddenZ = 3, kTownMapKindMap = 102;
romfix::FTownMapBlock KitTownMapBlock(uint32_t i);
constexpr uint32_t kTownMapBlocks = 5;
// The shop's background colours (archive 62 members 1 and 11), its sprite
// resource lists (characters, palettes, cells, animations; no multi-cells,
// no headers) and its sprites: the scroll arrows at (177, 8) and
// (177, 132), the cursor at (12, 24) and the item icon at (20, 160).
constexpr uint16_t kShopPaletteBase = 0x0A00, kShopFrontierPaletteBase = 0x0B00;
constexpr const char *kShopResourceLists[7] = {"d/shop_chars.bin", "d/shop_pltt.bin", "d/shop_cell.bin",
                                               "d/shop_anim.bin",  "",                "",
                                               ""};
constexpr int16_t kShopSpritePositions[4][2] = {{177, 8}, {177, 132}, {12, 24}, {20, 160}};
// The town map's sprite resource lists (characters, palettes, cells,
// animations, two unused, the headers).
constexpr const char *kTownMapResourceLists[7] = {"d/tmap_chars.bin", "d/tmap_pltt.bin", "d/tmap_cell.bin",
                                                  "d/tmap_anim.bin", "",                 "",
                                                  "d/tmap_heads.bin"};
// The trainer card (archive 51, bank 616): the labels are messages 30-40;
// the union-room pictures' tiles members 45 (even appearances) and 47.
constexpr uint32_t kTrainerCardLabelFirst = 30, kTrainerCardUnionPicture = 45, kTrainerCardUnionPictureOdd = 47;
constexpr uint16_t kTrainerCardPaletteBase = 0x0200;
constexpr uint32_t kTrainerCardOverlay = 79, kTownMapOverlay = 80;
// The hall of fame (archive 105, bank 351; frame animations in archive
// 147, two frames of kHallOfFameAnimFrames each, for every species).
constexpr uint32_t kHallOfFameArchive = 105, kHallOfFameBank = 351, kHallOfFameAnimArchive = 147;
constexpr uint32_t kHallOfFameAnimFrames = 3;
// The hall of fame viewer on the computer: its archive and texts.
constexpr uint32_t kPCHallOfFameArchive = 101, kPCHallOfFameBank = 352;
// The induction's sprites: archive 27's members 75-78 (palette, shared
// characters, cells, animations); the trainer front pictures (archive 60).
constexpr uint32_t kHallOfFameSpriteArchive = 27, kTrainerFrontArchive = 60, kTrainerBackArchive = 6,
                   kTrainerPictureMembers = 5;
// Front pictures for classes 0 to 5: the player's two and the kit trainer's.
constexpr uint32_t kTrainerFrontClasses = 6;
inline uint8_t KitTrainerPictureByte(uint32_t trainerClass, uint32_t i) {
  return i < 2 ? 0 : (uint8_t)(0x11 * (trainerClass + 1) + i % 3);
}
inline uint16_t KitTrainerColour(uint32_t trainerClass, uint32_t i) { return (uint16_t)(0x3000 + 0x100 * trainerClass + i); }
// The capsule editor: archive 91 (a seal kind's graphic is member n, the
// placed and listed seals' shared members 1, 88, 93, 180 and 293), the
// touch boxes {top, bottom, left, right} of the eight list slots (two
// columns, four rows), the arrows and the three buttons, and the list's
// seal positions (each slot's centre).
constexpr uint32_t kCapsuleArchive = 91, kCapsuleArchiveMembers = 295;
constexpr uint8_t kCapsuleUIRects[13][4] = {
    {8, 32, 8, 56},     {8, 32, 64, 112},   {32, 56, 8, 56},    {32, 56, 64, 112},  {56, 80, 8, 56},
    {56, 80, 64, 112},  {80, 104, 8, 56},   {80, 104, 64, 112}, {112, 136, 8, 40},  {112, 136, 72, 104},
    {140, 160, 136, 176}, {152, 184, 72, 136}, {152, 184, 160, 224}};
inline int16_t KitCapsuleSlotX(uint32_t slot) { return (int16_t)((kCapsuleUIRects[slot][2] + kCapsuleUIRects[slot][3]) / 2); }
inline int16_t KitCapsuleSlotY(uint32_t slot) { return (int16_t)((kCapsuleUIRects[slot][0] + kCapsuleUIRects[slot][1]) / 2); }
// The seal kinds' table: kind n's graphic and name are n, its particles
// member kKitSealParticleMember of archive 99; kinds from
// kKitFirstLetterSeal are letters; the kinds below kKitFirstPricedSeal
// have no price, the others cost 10 a kind.
constexpr uint32_t kKitFirstLetterSeal = 55, kKitFirstPricedSeal = 10, kKitSealParticleMember = 1;
inline uint16_t KitSealPrice(uint32_t kind) { return kind < kKitFirstPricedSeal ? 0 : (uint16_t)(10 * kind); }
void AddCapsuleTables(std::vector<Table> *tables);
void AddCapsuleFiles(std::vector<romfix::File> *files);
// The badge case: its sprites in archive 51 (tiles 33, palette 14 of nine
// rows, cells 44, animations 46), badge b's dirt palette member
// kBadgeDirtMembers + b (four rows: colour i of row r is
// KitBadgeDirtColour(b, r, i)), rubs needed a point by level, the chimes'
// base pitches and the two polishing sounds.
constexpr uint32_t kBadgeDirtMembers = 15;
constexpr uint8_t kBadgePolishThresholds[5] = {2, 3, 4, 5, 6};
constexpr uint16_t kBadgeChimePitches[8] = {0, 10, 20, 30, 40, 50, 60, 70};
constexpr uint32_t kBadgePolishingSounds[2] = {1683, 1685};
inline uint16_t KitBadgeDirtColour(uint32_t badge, uint32_t row, uint32_t i) {
  return (uint16_t)(0x100 * (badge + 1) + 0x10 * row + i);
}
void AddAppTables(std::vector<Table> *tables);
void AddAppFiles(std::vector<romfix::File> *files);
// The watch: archive 12 (colour i of the screen colours' palettes is
// KitWatchColour(i); the frame's two palettes are colours 1000-1031), the
// system's graphics task ids in their table's order, the counter's sprite
// position, the frame's first tile, and the watch map's tables.
constexpr uint32_t kKitWatchArchive = 12;
constexpr uint32_t kKitWatchGraphicsTaskIDs[14] = {0, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17};
// The watch's apps: app n in overlay kKitWatchAppOverlayFirst + n (pages of
// their own, holding no app). The main buttons {top, bottom, left, right}:
// the upper and lower side buttons and the app screen.
constexpr uint32_t kKitWatchAppOverlayFirst = 100;
constexpr uint8_t kKitWatchMainButtons[3][4] = {{32, 95, 224, 255}, {96, 159, 224, 255}, {16, 174, 16, 206}};
// The memo pad: its window {layer, x, y, width, height, palette, first tile
// (16-bit)}, the eraser's and the pen's buttons, and the indicators' places.
constexpr uint8_t kKitMemoPadWindow[8] = {7, 2, 2, 20, 19, 0, 12, 0};
constexpr uint8_t kKitMemoPadButtons[2][4] = {{16, 63, 176, 206}, {64, 111, 176, 206}};
constexpr uint32_t kKitMemoPadIndicators[2][2] = {{191, 40}, {191, 88}};
// The stopwatch: its button {top, bottom, left, right} over the look's
// tiles (rows 9-19, columns 9-18) and the three blinking looks.
constexpr uint8_t kKitStopwatchButton[4] = {72, 159, 72, 151};
constexpr uint32_t kKitStopwatchBlinkLooks[3] = {2, 3, 4};
// The counter's and the pedometer's button {top, bottom, left, right}.
constexpr uint8_t kKitTallyButton[4] = {100, 150, 96, 150};
// The backlight toggle's on (0) and off (1) buttons.
constexpr uint8_t kKitBacklightButtons[2][4] = {{40, 90, 40, 120}, {100, 150, 40, 120}};
// The unavailable screen's picture: every tile of layer 4 this one, under
// colours KitWatchColour(2000 + i).
constexpr uint16_t kKitUnavailableTile = 3;
constexpr uint32_t kKitWatchCounterX = 104, kKitWatchCounterY = 88, kKitWatchFrameTile = 64;
constexpr uint16_t KitWatchColour(uint32_t i) { return (uint16_t)((0x0421 + i * 37) & 0x7FFF); }
constexpr uint16_t KitWatchMapX(uint32_t column) { return (uint16_t)(20 + 7 * column); }
constexpr uint16_t KitWatchMapY(uint32_t row) { return (uint16_t)(30 + 4 * row); }
constexpr uint32_t kKitWatchHiddenLocations[4][2] = {{40, 60}, {80, 100}, {120, 140}, {160, 170}};
// Map 3 is listed twice: the first row wins.
constexpr uint16_t kKitWatchMapIDPositions[29][3] = {
    {1, 10, 11}, {3, 20, 21},  {3, 90, 91},  {5, 30, 31},  {6, 32, 33},  {7, 34, 35},  {8, 36, 37},  {9, 38, 39},
    {10, 40, 41}, {11, 42, 43}, {12, 44, 45}, {13, 46, 47}, {14, 48, 49}, {15, 50, 51}, {16, 52, 53}, {17, 54, 55},
    {18, 56, 57}, {19, 58, 59}, {20, 60, 61}, {21, 62, 63}, {22, 64, 65}, {23, 66, 67}, {24, 68, 69}, {25, 70, 71},
    {26, 72, 73}, {27, 74, 75}, {28, 76, 77}, {29, 78, 79}, {30, 80, 81}};
constexpr uint8_t kKitWatchLuminanceEntries[4] = {15, 10, 5, 1};
constexpr uint16_t kKitWatchIconSizes[2] = {0x200, 0x400}, kKitWatchIconReadSizes[2] = {0x240, 0x440};
// The digital watch (app 0): its clock's touch area {top, bottom, left,
// right}, layer 6's screen at 0x2800 over tiles from 0x4000, and entry
// (digit, row, column) of its 4 x 9 digit glyphs in archive 12's member 25.
constexpr uint8_t kKitDigitalWatchButton[4] = {56, 127, 24, 191};
constexpr uint16_t KitDigitalWatchGlyph(uint32_t digit, uint32_t row, uint32_t column) {
  return (uint16_t)(0x200 + digit * 36 + row * 4 + column);
}
// The calculator (app 1): each key's place {tile x, tile y, width, height}
// on layer 6 (0-9, point, minus, plus, times, divide, equals, clear; 0,
// equals and clear twice as wide), touched over the same pixels, and entry
// i of key k's pressed look.
constexpr uint8_t kKitCalculatorKeys[17][4] = {
    {2, 18, 8, 4},  {2, 6, 4, 4},   {7, 6, 4, 4},   {12, 6, 4, 4},  {17, 6, 4, 4},  {22, 6, 4, 4},
    {2, 10, 4, 4},  {7, 10, 4, 4},  {12, 10, 4, 4}, {17, 10, 4, 4}, {22, 10, 4, 4}, {2, 14, 4, 4},
    {7, 14, 4, 4},  {12, 14, 4, 4}, {17, 14, 4, 4}, {11, 18, 8, 4}, {20, 18, 8, 4}};
constexpr uint16_t KitCalculatorPressedTile(uint32_t key, uint32_t i) { return (uint16_t)(0x140 + key * 32 + i); }
void AddVosktchTables(std::vector<Table> *tables);
void AddVosktchFiles(std::vector<romfix::File> *files);
void AddFieldTables(std::vector<Table> *tables);
// The field's background setup: 3D on main layer 0; text layers 1-3
// (32 x 32), the start menu and message boxes drawing on layer 3.
// (Header-only: the fuzz entries have them without the kit's sources.)
inline Bytes KitFieldGraphicsModes() {
  return Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
}
inline Bytes KitFieldLayers() {
  Bytes layers;
  for (uint8_t i = 0; i < 3; i++) {
    layers.insert(layers.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x08, 0, 0, 0, 0, 0, 0});  // 0, 0, 0x800, 0
    const uint8_t priority = i == 2 ? 0 : (uint8_t)(i + 1);
    layers.insert(layers.end(), {1, 0, (uint8_t)(5 + i), i, 0, priority, 0, 0, 0, 0, 0, 0});
  }
  return layers;
}
void AddFieldFiles(std::vector<romfix::File> *files);
// The field scripts (kit_script.cpp): the command count, 257 hidden items
// (record i is hidden item 10 + i: item 1 + i, quantity 1 + i % 3, range
// i % 4), and the script files of archive 10, each script ending at once: the maps' own (ids 1-20), the common file (2000-2031), id 0's,
// the new game's (9600), the safari's (8800-8829) and the trainers' (3000-3928).
constexpr uint32_t kScriptCommandCount = 840, kHiddenItems = 257, kScriptMembers = 1117;
struct KitHiddenItem {
  uint16_t item;
  uint8_t quantity, range;
  uint16_t index;
};
inline KitHiddenItem KitHiddenItemRecord(uint32_t i) {
  return {(uint16_t)(1 + i), (uint8_t)(1 + i % 3), (uint8_t)(i % 4), (uint16_t)(10 + i)};
}
// The square walk: the accessory a creature of species group g finds in
// chance bucket b, and the man's sixteen gifts (0-8 berries, 9-15 accessories).
inline uint16_t KitSquareFind(uint32_t group, uint32_t bucket) { return (uint16_t)(1 + group * 10 + bucket); }
inline uint16_t KitSquareManGift(uint32_t option) { return (uint16_t)(option <= 8 ? 149 + option : 70 + option); }
struct KitScriptFile {
  uint32_t member, scripts;
};
constexpr KitScriptFile kKitScriptFiles[] = {{kMapA, 20}, {kMapEast, 20}, {kMapB, 20}, {211, 32},
                                             {402, 1},    {412, 1},       {497, 30},  {1114, 929}};
// Map A's person (local id 1, script 20) faces the player, turns north
// (movement action 0) and waits for it, sets flag 300, adds 1 to variable
// 0x4040, gives two of item 4 (the answer in 0x4042) and a level 7 creature
// of species 1 holding item 4 (the answer in 0x4046), and calls common
// script 2002, which sets 0x4041 to 1 and returns.
constexpr uint16_t kKitPersonScript = 20, kKitPersonLocalId = 1, kKitPersonTurn = 0, kKitTalkFlag = 300,
                   kKitTalkVar = 0x4040, kKitCommonVar = 0x4041, kKitTalkItem = 4, kKitTalkItemResult = 0x4042,
                   kKitTalkCommon = 2002, kKitTalkSpecies = 1, kKitTalkLevel = 7, kKitTalkGiftResult = 0x4046;
// Map A's sign (script 10) prints message 0 of map A's bank, the sign's
// text, waits for A or B, asks yes or no (the answer in 0x4044) and sets
// 0x4045 to 1 on yes, 2 on no before it closes the box.
// The shop's item (its bonus is item 12 for ten of it).
constexpr uint16_t kKitShopItem = 4;
constexpr uint16_t kKitSignScript = 10, kKitSignAnswerVar = 0x4044, kKitSignBranchVar = 0x4045;
static_assert(kClockGymSignScript == kKitSignScript);
constexpr const char *kKitSignText = "WELCOME TO MAP A";
// Common script 2005, the save script the start menu and the way into the
// underground start: it answers with variable 0x4043 (1 saved, 0 not).
constexpr uint16_t kKitSaveScript = 2005, kKitSaveAnswerVar = 0x4043;
// Common script 2006 battles trainer 3 alone and keeps the raw result in
// 0x4047 and the won check in 0x4048; 2007 battles a level 6 creature of
// species 1 and keeps its result in 0x4049.
constexpr uint16_t kKitTrainerBattleScript = 2006, kKitTrainerResultVar = 0x4047, kKitTrainerWonVar = 0x4048,
                   kKitWildBattleScript = 2007, kKitWildResultVar = 0x4049, kKitWildSpecies = 1, kKitWildLevel = 6;
// Common script 2008 saves the exit location (map 200 at 3, 4), reads the
// current map, the player's direction and tile position into 0x404A-0x404E
// and warps to building B (map 200) at 4, 6 facing right.
constexpr uint16_t kKitWarpScript = 2008, kKitWarpVars = 0x404A, kKitWarpX = 4, kKitWarpZ = 6, kKitWarpDir = 3,
                   kKitExitX = 3, kKitExitZ = 4;
// Common script 2009 gets on the bicycle and off again, reading whether he
// rides into 0x404F and 0x4050.
constexpr uint16_t kKitBikeScript = 2009, kKitBikeOnVar = 0x404F, kKitBikeOffVar = 0x4050;
// Common script 2031, run when a party egg's cycles have ended on a step,
// hatches it.
constexpr uint16_t kKitEggHatchScript = 2031;
// The field moves' scripts (file 409 from id 10000): 10006, A facing a
// waterfall, rides it with party slot 0.
constexpr uint16_t kKitFieldMovesFile = 409, kKitFieldMovesFirst = 10000, kKitWaterfallScript = 10006;
// The branch conditions by comparison result (less, equal, greater): 0 less,
// 1 equal, 2 greater, 3 less or equal, 4 greater or equal, 5 not equal.
enum : uint8_t { kCondLess, kCondEqual, kCondGreater, kCondLessOrEqual, kCondGreaterOrEqual, kCondNotEqual };
// The battleground's trainer ids (gym leaders, then stat trainers).
constexpr uint16_t kKitBattlegroundGymLeaders[8] = {301, 302, 303, 304, 305, 306, 307, 308};
constexpr uint16_t kKitBattlegroundStatTrainers[5] = {401, 402, 403, 404, 405};
constexpr uint8_t kKitConditions[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
// The hall record keeper's 47 milestones: milestone j at a singles total
// of 20 (j + 1), worth j + 1 points.
constexpr uint32_t KitHallMilestoneTotal(uint32_t j) { return 20 * (j + 1); }
constexpr uint32_t KitHallMilestonePoints(uint32_t j) { return j + 1; }
// The hall record list's group that holds every species (the national
// order); group g otherwise holds the species s with s % 9 == g % 9.
constexpr uint32_t kKitHallWholeGroup = 9;
// The tower's trainer pools by set index, {lowest, highest}: set 4 has only
// three trainers and set 5's boss pool one, smaller than their sets.
constexpr uint16_t kKitTowerPools[8][2] = {{1, 20}, {21, 40}, {41, 60}, {61, 80}, {200, 202}, {101, 120}, {121, 140}, {141, 180}};
constexpr uint16_t kKitTowerBossPools[8][2] = {{181, 185}, {186, 190}, {191, 195}, {196, 199}, {210, 214}, {250, 250}, {215, 219}, {220, 224}};
// The tower's creature sets (archive 179): set k is species 1 + k % 12;
// sets 12 and up all hold item 10; set 5 knows move 218. Trainers (archive
// 178): most draw from six sets of distinct species and items; trainer 310
// only from sets sharing one item, 311 has no sets, 312's member is cut.
constexpr uint32_t kKitTowerSets = 25, kKitTowerTrainers = 320;
// Set 24 holds nature 30, which no personality has.
constexpr uint32_t kKitTowerBadNatureSet = 24;
constexpr uint16_t kKitTowerSharedItemTrainer = 310, kKitTowerNoSetTrainer = 311, kKitTowerCutTrainer = 312;
constexpr uint16_t kKitTowerReservedItems[4] = {100, 101, 102, 103};
constexpr uint16_t KitTowerSetItem(uint32_t k) { return (uint16_t)(k < 12 ? 10 + k : 10); }
constexpr uint8_t KitTowerSetEvFlags(uint32_t k) { return k % 3 == 0 ? 0x03 : k % 3 == 1 ? 0x07 : 0x21; }
// Trainer class t % 70; classes below 63 map to figure 100 + class, and
// class 69 stands in the table's last, unsearched entry.
constexpr uint16_t KitTowerTrainerClass(uint32_t t) { return (uint16_t)(t % 70); }
// A won set's points by online rank and by room (solo, link multi); the
// losses that lower a rank, by rank - 1.
// The five tower partners' figures, from this one.
constexpr uint16_t kKitTowerPartnerFigureFirst = 40;
constexpr uint8_t kKitTowerRankPoints[11] = {0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
constexpr uint8_t kKitTowerSoloPoints[7] = {3, 3, 4, 4, 5, 5, 6};
constexpr uint8_t kKitTowerLinkPoints[7] = {8, 9, 10, 11, 12, 13, 14};
constexpr uint8_t kKitTowerDemotionLosses[10] = {0, 5, 5, 4, 4, 3, 3, 2, 2, 1};
void AddScriptTables(std::vector<Table> *tables);
void AddScriptFiles(std::vector<romfix::File> *files);
// The frontier's scene rows, command count and conditions, and its scripts.
void AddFrontierTables(std::vector<Table> *t);
void AddFrontierFiles(std::vector<romfix::File> *files);
void AddFrontierBanks(std::vector<Bytes> *banks);

// The kit's saved game (save.bin, both regions in copy 0): on map A at
// kSavedGameAt; the player kSavedGamePlayer, id kSavedGameId (past 16
// bits), 12 h 5 min played; a party of three: species kSpeciesMixed at
// level 10 (caught here by the player, female), an egg, and species
// kSpeciesMale at level 20 from origin game 15 under another owner's name;
// the first wears capsule 1. In the bag: two items in the first pocket and
// a berry in the berries' (its slots kSavedGameBerriesAt bytes in); the
// trainer case's signature of KitSignatureByte; capsules 0 and 1 decorated
// with the seals below (id, x, y), 3 of seal 1 and 1 of seal 80 in stock.
struct KitBagItem {
  uint16_t item, quantity;
};
constexpr KitBagItem kSavedGameItems[3] = {{17, 3}, {4, 1}, {149, 5}};
constexpr uint32_t kSavedGameBerriesAt = (165 + 50 + 100 + 12 + 40) * 4;
constexpr uint8_t kSavedGameSeals[2][3][3] = {{{1, 10, 20}, {2, 30, 40}, {0, 0, 0}}, {{80, 50, 60}, {0, 0, 0}, {0, 0, 0}}};
constexpr uint8_t KitSignatureByte(uint32_t i) { return i % 7 == 0 ? 0xFF : (uint8_t)(i % 3); }
constexpr const char *kSavedGamePlayer = "KITT";
constexpr uint32_t kSavedGameId = 0x12345, kSavedGameHours = 12, kSavedGameMinutes = 5, kSavedGameParty = 3;
// The mail item the kit's box 0 holder carries (the first of the mail items).
constexpr uint16_t kSavedGameBoxMail = 137;
constexpr int32_t kSavedGameAt[5] = {(int32_t)kMapA, -1, 105, 106, 3};
// The saved weather: layered drift, with sprites and a background layer.
constexpr uint16_t kSavedGameWeather = 9;
// With watch set, the watch is given: apps kKitWatchSavedApps registered,
// the first current, kKitWatchSavedSteps steps counted.
constexpr uint8_t kKitWatchSavedApps[3] = {0, 1, 3};
constexpr uint32_t kKitWatchSavedSteps = 99999;
// And the party gains a poisoned creature holding an item and a healthy
// one holding mail (slots 3 and 4).
constexpr uint32_t kKitWatchSavedParty = 5;
// Its day care's waiting egg (the offspring's personality).
constexpr uint32_t kKitWatchDaycareEgg = 0x00C0FFEE;
constexpr uint16_t kKitWatchPoisonedHeld = 17;
// The party status app: each slot's rest place {x, y} and health bar's
// tile corner {x, y}.
constexpr uint16_t kKitPartyStatusPlaces[6][2] = {{48, 40}, {112, 40}, {176, 40}, {48, 104}, {112, 104}, {176, 104}};
// The friendship checker: the tiers' thresholds, the gather and run-away
// speed factors by intensity, and each slot's start place.
constexpr uint8_t kKitFriendshipTiers[6] = {30, 70, 100, 150, 200, 255};
constexpr uint8_t kKitFriendshipGather[4] = {100, 50, 75, 100}, kKitFriendshipRunAway[4] = {100, 40, 60, 80};
constexpr uint16_t kKitFriendshipStarts[6][2] = {{40, 40}, {112, 40}, {184, 40}, {40, 130}, {112, 130}, {184, 130}};
// The dowsing machine: the distance in pixels each range reaches, and the
// length in frames of each of its sprites' sequences (played once).
constexpr uint8_t kKitDowsingRanges[4] = {8, 16, 40, 56};
constexpr uint32_t kKitDowsingSequenceFrames = 8;
// The berry searcher: patch j's block; patch 1 shares patch 0's and
// patch 3 it again (not next to it).
constexpr uint8_t KitBerryColumn(uint32_t j) { return j == 1 || j == 3 ? 0 : (uint8_t)(j % 30); }
constexpr uint8_t KitBerryRow(uint32_t j) { return j == 1 || j == 3 ? 0 : (uint8_t)(j / 30); }
// The analog watch's touch area {top, bottom, left, right}.
constexpr uint8_t kKitAnalogWatchScreen[4] = {16, 174, 16, 206};
// The dot artist: each shade's tile, and the default picture's dots.
constexpr uint8_t kKitDotArtistTiles[4] = {1, 5, 9, 14};
constexpr uint8_t KitDotArtDefault(uint32_t i) { return (uint8_t)(1 + (i / 24 + i % 24) % 4); }
// The move tester: the chart's step of a defending type (0 but for a few:
// type 0 strong on 1 and 2 and weak on 3, type 1 no effect on 2, type 2
// twice as strong on 4), the arrows' order (every type but 9) and the six
// arrows {top, bottom, left, right}: back and forward beside each window.
constexpr int8_t KitMoveTesterStep(uint32_t attacking, uint32_t defending) {
  return attacking == 0 && (defending == 1 || defending == 2) ? 1
         : attacking == 0 && defending == 3                   ? -1
         : attacking == 1 && defending == 2                   ? -10
         : attacking == 2 && defending == 4                   ? 2
         : attacking == 2 && defending == 5                   ? 1
                                                              : 0;
}
constexpr uint8_t kKitMoveTesterOrder[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17};
constexpr uint8_t kKitMoveTesterArrows[6][4] = {{120, 135, 24, 40},  {120, 135, 104, 120}, {32, 47, 104, 120},
                                                {32, 47, 184, 200},  {64, 79, 104, 120},   {64, 79, 184, 200}};
constexpr uint32_t kKitMoveTesterTexts = 7;  // bank 456: a grade a count, then "none"
constexpr const char *kKitMoveTesterNone = "NO SECOND TYPE";
// The matchup checker: the check button and the left and right arrows
// {top, bottom, left, right}, and its four command lists, best level first
// (the last with a move of 0 frames, a word it ignores and a sprite past
// its six), each padded with ends to its table's 64 words.
// The roulette: its start, stop and clear buttons {top, bottom, left,
// right} right of the canvas, and its window {layer, x, y, width, height,
// palette, first tile (16-bit)}: 20 x 19 tiles from (2, 2).
constexpr uint8_t kKitRouletteButtons[3][4] = {{20, 50, 176, 206}, {60, 90, 176, 206}, {120, 150, 176, 206}};
constexpr uint8_t kKitRouletteWindow[8] = {7, 2, 2, 20, 19, 0, 0, 0};
// The alarm clock's on, off, hour up and down and minute up and down
// buttons {top, bottom, left, right}.
constexpr uint8_t kKitAlarmButtons[6][4] = {{20, 40, 24, 72},   {20, 40, 80, 128},  {60, 75, 40, 70},
                                            {120, 135, 40, 70}, {60, 75, 130, 160}, {120, 135, 130, 160}};
// The kitchen timer's start, stop and reset buttons, then its arrows:
// minutes tens and units up, the same down, seconds tens and units up, the
// same down {top, bottom, left, right}.
constexpr uint8_t kKitKitchenTimerButtons[11][4] = {
    {20, 40, 24, 72},    {20, 40, 80, 128},   {20, 40, 136, 184},  {60, 75, 30, 50},
    {60, 75, 55, 75},    {120, 135, 30, 50},  {120, 135, 55, 75},  {60, 75, 120, 140},
    {60, 75, 145, 165},  {120, 135, 120, 140}, {120, 135, 145, 165}};
// The calendar: the month lengths (February 28), the first tile of each
// month's number, and the digit tiles of columns 1-6 and of column 0; its
// 37 places {top, bottom, left, right} are 16 x 16 squares from (32, 40)
// every 24 pixels, seven to a row.
constexpr uint8_t kKitCalendarDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr uint16_t KitCalendarMonthTile(uint32_t month) { return (uint16_t)(150 + 4 * (month - 1)); }
constexpr uint16_t KitCalendarDigitTile(uint32_t digit, bool firstColumn) {
  return (uint16_t)((firstColumn ? 220 : 200) + digit);
}
// The link searcher: each category's link types (the fourth's the kit's
// own), the message entries of its labels, and its bank's entries.
constexpr uint8_t kKitLinkTypes[4][8] = {{9, 13, 7, 18, 26}, {10}, {1, 2, 3, 4, 5}, {11, 12}};
constexpr uint32_t kKitLinkTypeCounts[4] = {5, 1, 5, 2};
constexpr uint32_t kKitLinkSearcherBank = 461, kKitLinkSearcherLabels[4] = {6, 7, 8, 9};
// The trainer counter's record icons {top, bottom, left, right}, beside
// the running chain's at x 48 (icon k at x 48 + 40k, y 80), and its overlay,
// beside those of the table's apps.
constexpr uint8_t kKitTrainerCounterRecords[3][4] = {{64, 96, 72, 104}, {64, 96, 112, 144}, {64, 96, 152, 184}};
constexpr uint32_t kKitTrainerCounterOverlay = 125;
// The creature history's overlay, and its places {top, bottom, left,
// right}: 32 x 32 squares four to a row from (24, 48), 40 apart; place p
// holds entry 11 - p.
constexpr uint32_t kKitVoskelHistoryOverlay = 126;
// The placeholder apps' overlays: app n in overlay 126 + n.
constexpr uint32_t kKitUnusedAppOverlayFirst = 126;
// The second one's six buttons {top, bottom, left, right}, 48 x 48 on whole
// tiles, two rows of three.
constexpr uint8_t kKitUnusedAppButtons[6][4] = {{32, 79, 24, 71},   {32, 79, 88, 135},   {32, 79, 152, 199},
                                                {104, 151, 24, 71}, {104, 151, 88, 135}, {104, 151, 152, 199}};
inline void KitVoskelHistoryPlace(uint32_t p, uint16_t *x, uint16_t *y) {
  *x = (uint16_t)(40 + 40 * (p % 4)), *y = (uint16_t)(64 + 40 * (p / 4));
}
constexpr uint8_t kKitMatchupButtons[3][4] = {{80, 111, 104, 151}, {130, 150, 24, 72}, {130, 150, 152, 200}};
constexpr int32_t kKitMatchupCommands[4][9] = {{-7, 1, 7, -4, 3, -1, -1, -1, -1},
                                               {-2, 2, 20, -3, 2, 20, -1, -1, -1},
                                               {-2, 4, 40, -6, -4, 2, -5, 1651, -1},
                                               {-3, 0, 16, 77, -7, 9, 1, -1, -1}};
constexpr int16_t kKitPartyStatusBars[6][2] = {{1, 10}, {11, 10}, {21, 10}, {1, 18}, {11, 18}, {21, 18}};
Bytes KitSavedGame(uint16_t weather = kSavedGameWeather, bool watch = false, bool journal = false);
// The saved game with two wins in the hall of fame (extra area 0, both
// copies). The older win (ring slot 0) holds a creature of a species past
// the table and one move; the newer (slot 1) two creatures, the second
// with all four moves.
constexpr const char *kHallOfFameSavedGamePath = "kit_save_hall_of_fame.bin";
struct KitHallOfFameWin {
  uint16_t year;
  uint8_t month, day;
};
constexpr KitHallOfFameWin kKitHallOfFameWins[2] = {{25, 7, 4}, {26, 12, 25}};
constexpr uint16_t kKitHallOfFamePastSpecies = 494;
Bytes KitHallOfFameBlock();
Bytes KitHallOfFameSavedGame();
// Where the kit program writes it, beside the edition; and the same game
// under clear weather (id 0), whose field shows no weather over the map.
constexpr const char *kSavedGamePath = "kit_save.bin";
constexpr const char *kClearSavedGamePath = "kit_save_clear.bin";
constexpr const char *kWatchSavedGamePath = "kit_save_watch.bin";  // and the watch given
// The saved game with the journal given and four dated pages (block 18):
// kKitJournalTitles[p] is page p's title; page 2 has none.
constexpr const char *kJournalSavedGamePath = "kit_save_journal.bin";
constexpr uint16_t kKitJournalFlag = 2403;
constexpr uint32_t KitJournalTitle(uint32_t month, uint32_t week, uint32_t day) {
  return 26 | month << 7 | week << 11 | day << 14 | kMapA << 19;
}
constexpr uint32_t kKitJournalTitles[4] = {KitJournalTitle(12, 1, 28), KitJournalTitle(12, 0, 27), 0,
                                           KitJournalTitle(12, 5, 25)};
constexpr const char *kKitJournalPartners[2] = {"ALICE", "BOBBYJOE"};

// The main program's tables in layout order, and the file tree.
std::vector<Table> Tables();
std::vector<romfix::File> Files();
Bytes SpriteDefaultAnim();
Bytes ParticleFile();

// Archive n's path: a/<n/100>/<(n/10)%10>/<n%10>.
std::string ArchivePath(uint32_t n);

// The battle rules' tables: the type chart (its separator, then the
// immunities Foresight and Scrappy see through, then the end), the item
// type boosts' hold effects, the punching moves, the stat stage ratios and
// the accuracy ratios by stage 0..12. Type 5 meets two weaknesses and two
// resistances, so its shares run from a quarter to four times.
constexpr uint8_t kKitTypeChart[][3] = {
    {10, 12, 20}, {10, 10, 5},  {11, 10, 20}, {12, 10, 5},  {12, 3, 5},  {3, 12, 20},  {4, 10, 20},
    {4, 12, 5},   {4, 5, 20},   {4, 2, 0},    {13, 4, 0},   {13, 2, 20}, {14, 3, 20},  {14, 17, 0},
    {1, 5, 20},   {0, 5, 5},    {11, 12, 15}, {5, 15, 20},  {5, 16, 20}, {5, 6, 5},    {5, 8, 5},
    {254, 254, 0}, {0, 7, 0},  {1, 7, 0},    {255, 255, 0}};
constexpr uint8_t kKitTypeBoostHoldEffect = 140, kKitLateBoostHoldEffect = 141;
constexpr uint16_t kKitPunchingMoves[15] = {4, 5, 7, 8, 9, 146, 183, 223, 264, 309, 325, 327, 359, 409, 418};
constexpr uint8_t kKitStatStageRatios[13][2] = {{10, 40}, {10, 35}, {10, 30}, {10, 25}, {10, 20}, {10, 15}, {10, 10},
                                                {15, 10}, {20, 10}, {25, 10}, {30, 10}, {35, 10}, {40, 10}};
constexpr uint8_t kKitHitRateRatios[13][2] = {{3, 9}, {3, 8}, {3, 7}, {3, 6}, {3, 5}, {3, 4}, {3, 3},
                                             {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}};
// The moves neither Mimic nor Metronome may pick, the marker, those only
// Metronome may not, the end; the moves whose effects Encore and Me First
// refuse; the status effects shown on a hidden battler; the sound moves;
// the move effects Anticipation ignores; each side effect's subscript.
constexpr uint16_t kKitCannotMetronomeMoves[27] = {102, 118, 165, 166, 0xFFFE, 68,  182, 194, 197,
                                                   203, 214, 243, 264, 266, 270, 271, 274, 289,
                                                   343, 364, 382, 415, 448, 0xFFFF, 0, 0, 0};
constexpr uint16_t kKitCannotEncoreMoves[6] = {102, 118, 119, 144, 165, 166};
constexpr uint16_t kKitCannotMeFirstMoves[6] = {68, 118, 165, 243, 264, 382};
constexpr int32_t kKitEffectsAlwaysShown[10] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
// The moves that fail while gravity lasts, and under Heal Block.
constexpr uint16_t kKitGravityMoves[6] = {421, 422, 423, 424, 425, 426};
constexpr uint16_t kKitHealBlockMoves[14] = {431, 432, 433, 434, 435, 436, 437, 438, 439, 440, 441, 442, 443, 444};
constexpr uint16_t kKitSoundMoves[12] = {45, 46, 47, 48, 103, 173, 195, 215, 253, 304, 319, 320};
// Held items of the experience rules: the sharing item, the boosting one,
// the one that doubles effort, and one that adds 4 to Attack's effort.
constexpr uint32_t kItemExpShare = 230, kItemExpBoost = 231, kItemEffortDouble = 232, kItemAttackEffort = 233;
constexpr uint32_t kItemAttackEffortBonus = 4;
// The level-up panel's stats in its row order, as creature fields.
constexpr uint16_t kKitLevelUpPanelStats[6] = {164, 165, 166, 168, 169, 167};
constexpr uint16_t kKitMovesCannotTriggerAnticipation[6] = {87, 89, 120, 144, 148, 227};
constexpr uint32_t kKitSideEffectSubscripts = 145;
constexpr uint32_t KitSideEffectSubscript(uint32_t effect) { return 300 + effect; }

// The naming screen (archive 31, prompts in bank 422): every page's home
// row (the page buttons, delete, OK); pages 0 and 1 hold capitals or small
// letters in row 1 (an empty cell at its end), the next letters in row 2,
// the digits in row 3 and the marks' and the blank's keys in row 4; page 2
// signs, page 3 the codes the conversion table turns (300-309 with three
// variants, 380-391 and 410-419 by the marks' pairs), the digits page its
// digits. Row 5 is empty but on page 3.
constexpr uint16_t kNamingEmpty = 0xD004;
constexpr uint16_t kNamingHomeRow[13] = {0xE002, 0xE002, 0xE003, 0xE003, 0xE004, 0xE004, 0xE005,
                                         0xE005, 0xE007, 0xE007, 0xE007, 0xE008, 0xE008};
constexpr uint16_t KitNamingKey(uint32_t page, uint32_t row, uint32_t c) {
  if (page == 4) return row == 1 && c < 10 ? (uint16_t)('0' + c) : row == 2 && c < 13 ? (uint16_t)(170 + c) : kNamingEmpty;
  if (page == 2) return row <= 3 ? (uint16_t)(33 + 13 * (row - 1) + c) : kNamingEmpty;
  if (page == 3) {
    if (row == 1) return (uint16_t)(200 + c);
    if (row == 2) return c < 10 ? (uint16_t)(300 + c) : (uint16_t)(0xD001 + (c - 10));
    if (row == 3) return c < 12 ? (uint16_t)(380 + c) : kNamingEmpty;
    if (row == 4) return c < 10 ? (uint16_t)(410 + c) : kNamingEmpty;
    return (uint16_t)(213 + c);
  }
  const uint16_t a = page == 0 ? 'A' : 'a';
  if (row == 1) return c < 12 ? (uint16_t)(a + c) : kNamingEmpty;
  if (row == 2) return (uint16_t)(a + 12 + c);
  if (row == 3) return c < 10 ? (uint16_t)('0' + c) : kNamingEmpty;
  if (row == 4) {
    constexpr uint16_t marks[9] = {0xD001, 0xD002, 0xD003, '.', ',', '!', '?', '-', '+'};
    return c < 9 ? marks[c] : kNamingEmpty;
  }
  return kNamingEmpty;
}
// The conversion table: capitals and small letters (rows 0-25), none
// (26-41), 200-229 with their voiced forms 240-269 (42-71), 300-309 with
// 340-349 and 360-369 (72-81); the marks' pairs 380 -> 392 and 410 -> 420.
constexpr uint16_t KitNamingConversion(uint32_t row, uint32_t column) {
  if (row < 26) return column == 0 ? (uint16_t)('A' + row) : column == 1 ? (uint16_t)('a' + row) : 1;
  if (row < 42) return 1;
  if (row < 72) return column == 0 ? (uint16_t)(200 + row - 42) : column == 1 ? (uint16_t)(240 + row - 42) : 1;
  constexpr uint16_t bases[3] = {300, 340, 360};
  return (uint16_t)(bases[column] + row - 72);
}
// Where the cursor sits on each button (0xE002-0xE008), the button
// sprites' places on the bar and the kinds' prompts.
constexpr int32_t kNamingButtonX[7] = {40, 72, 104, 136, 0, 172, 212};
constexpr uint32_t kNamingPrompts[8] = {0, 1, 2, 3, 4, 5, 6, 8};
void AddNamingScreenTables(std::vector<Table> *tables);
void AddNamingScreenFiles(std::vector<romfix::File> *files);
// The signature pad's brushes: 0 a 2 x 2 block of ink (colour 1), 1 a
// 4 x 4 one, 2 one pixel of colour 3; the others draw nothing. Byte b of
// a row holds pixels 2b (low nibble) and 2b + 1.
constexpr uint8_t KitSignatureBrushByte(uint32_t brush, uint32_t row, uint32_t b) {
  if (brush == 0) return row < 2 && b == 0 ? 0x11 : 0;
  if (brush == 1) return 0x11;
  if (brush == 2) return row == 0 && b == 0 ? 0x03 : 0;
  return 0;
}
void AddSignatureTables(std::vector<Table> *tables);
void AddSignatureFiles(std::vector<romfix::File> *files);

// Little-endian values.
void Add32(Bytes &b, uint32_t v);
void Add16(Bytes &b, uint16_t v);

} // namespace fkit
