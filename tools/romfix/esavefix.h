// Engine E's save.bin for tests: two mirrors of a 0x23000-byte image at
// 0x00000 and 0x40000, each of two slots (blocks 0-40; block 41, the
// storage boxes) ending in a 16-byte footer {save number, slot size, magic,
// u16 slot, u16 CRC}. Erased memory and the extra chunks' footers are F's
// (FSaveErased, FSavePutExtra). CRCs are CRC-16/CCITT-FALSE (CrcCcitt).
// The blocks other than creature data and the six extra chunks are written
// by field, and a whole saved game from them (ESaveGameFile).
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "romfix/romfix.h"

namespace romfix {

constexpr uint32_t kESaveMirror = 0x40000, kESaveImage = 0x23000, kESaveFooter = 16, kESaveMagic = 0x20060623;
constexpr uint32_t kESaveBoxes = 18, kESaveBoxSize = 4096;

// Where the blocks and slots lie: blocks of ((bytes + 3) & ~3) + 4 in id
// order; each slot followed by its footer, the next one from a multiple of
// 256.
struct ESaveLayout {
  std::vector<uint32_t> blockOffset, blockSize;
  uint32_t slotOffset[2] = {}, slotSize[2] = {};  // the size with the footer
  uint32_t FooterAt(uint32_t slot) const { return slotOffset[slot] + slotSize[slot] - kESaveFooter; }
};
ESaveLayout ESaveLayoutOf(const std::vector<uint32_t> &blockBytes, const std::vector<int> &slots);

// The footer of `slot` over the image's bytes (its CRC one off when not
// `valid`).
Bytes ESaveFooter(const ESaveLayout &l, const Bytes &image, uint32_t slot, uint32_t saveNo, bool valid = true);
// Puts slot `slot` of the image with its footer into mirror `mirror` of
// save.bin.
void ESavePutSlot(Bytes *save, const ESaveLayout &l, const Bytes &image, uint32_t mirror, uint32_t slot,
                  uint32_t saveNo, bool valid = true);
// What is wrong with a slot's copy (first fault), empty when it passes;
// its save number into *saveNo.
std::string ESaveCheckSlot(const Bytes &save, const ESaveLayout &l, uint32_t mirror, uint32_t slot,
                           uint32_t *saveNo = nullptr);
// Block 9's fields for the keyed extra chunks, in an image: the flag that
// they exist (bit 8 of the word at 666) and chunk k's key record (1-5:
// current key at 680, previous at 700, mirror byte at 720).
constexpr uint32_t kESaveMiscBlock = 9;
void ESaveSetExtraChunksExist(Bytes *image, const ESaveLayout &l, bool exist);
void ESavePutKeyRecord(Bytes *image, const ESaveLayout &l, uint32_t chunk, uint32_t key, uint32_t prevKey,
                       uint8_t mirror);
// A keyed extra chunk's copy: its payload of `size` zero bytes but the tag
// in its first word, with F's footer (FSavePutExtra).
void ESavePutKeyedChunk(Bytes *save, uint32_t firstSector, uint32_t copy, uint16_t id, uint32_t size, uint32_t tag,
                        bool valid = true);
// The CRC of the 18 boxes at the start of slot 1 of an image.
uint16_t ESaveBoxCrc(const ESaveLayout &l, const uint8_t *image);

// A data-service profile record (128 bytes) as another player sends it:
// the name as given (ended by 0xFFFF when shorter than 8 codes), the
// fields, and the greeting's units (a sentence's 4 or a text's up to 40;
// the rest 0xFFFF), under the CRC of bytes 0-123 at 124.
struct EProfile {
  std::vector<uint16_t> name;
  uint32_t trainerId = 0;
  uint8_t gender = 0, birthMonth = 1, avatar = 0, country = 0, region = 0, version = 10, language = 2;
  uint8_t favoriteFlags = 0;
  uint16_t favoriteSpecies = 0;
  bool greetingIsText = false;
  std::vector<uint16_t> greeting;
};
Bytes EProfileRecord(const EProfile &p);

// A Kiblet entry (136 bytes) as another player's game sends it: the name's
// units (ended by 0xFFFF when shorter than 8 codes and `ended`), the
// trainer's fields, and up to 16 contacts' trainer ids, versions, languages
// and genders (the rest 0). An entry of no trainer has only its name ended.
struct EKibletEntry {
  std::vector<uint16_t> name;
  bool ended = true;
  uint32_t trainerId = 0;
  uint8_t language = 0, version = 0, gender = 0;
  std::vector<uint32_t> contactIds;
  std::vector<uint8_t> contactVersions, contactLanguages, contactGenders;
};
constexpr uint32_t kEKibletEntries = 16, kEKibletEntrySize = 136;
Bytes EKibletEntryBytes(const EKibletEntry &e);
// A merge's input as the records fuzz entry reads it: the stored list (16
// entries, the missing ones of no trainer), the count byte and the received
// entries.
Bytes EKibletMergeInput(const std::vector<EKibletEntry> &stored, uint8_t count,
                        const std::vector<EKibletEntry> &received);


// ---------------------------------------------------------------- blocks by field
// Each writer gives a block's data bytes (its size in the block table);
// names are 16-bit units ended by 0xFFFF inside their field, the rest of
// the field 0xFFFF as well.

// Block 15, the trainer card: badge shininess and the signature's words;
// 1568 bytes.
struct ETrainerCard {
  std::array<uint32_t, 8> badgeShine{140, 140, 140, 140, 140, 140, 140, 140};
  std::vector<uint32_t> signature;  // up to 384 words, the rest 0
};
Bytes ETrainerCardBlock(const ETrainerCard &c);
// Block 20, one byte a special ribbon; 14 bytes.
Bytes ESpecialRibbonsBlock(const std::array<uint8_t, 14> &ribbons);

// Block 21, the roamers and the field's encounter state; 104 bytes.
struct ERoamer {
  uint32_t map = 0, ivs = 0, personality = 0;
  uint16_t species = 0, hp = 0;
  uint8_t level = 0, status = 0, active = 0;
};
struct ERoamers {
  uint32_t random1 = 0, random2 = 0, map = 0, previousMap = 0;
  std::array<ERoamer, 4> roamers{};
  std::array<uint8_t, 4> location{};
  uint8_t outbreak = 0, repelSteps = 0, flute = 0;
};
Bytes ERoamersBlock(const ERoamers &r);

// Block 31, the notice registration (64 bytes: the address as bytes, at
// most 51 of them, then zero), and block 32, the plaza's two values.
struct ENotice {
  std::string address;
  uint32_t optIn = 1;
  uint16_t issued1 = 0, issued2 = 0;
  uint32_t confirmation = 0;
};
Bytes ENoticeBlock(const ENotice &n);
Bytes EPlazaBlock(int32_t value0, uint32_t value1);

// Block 35, the safari zone; 1532 bytes. An area's placements are 4 bytes
// each, at most 30.
struct ESafariArea {
  uint8_t kind = 0;
  std::vector<std::array<uint8_t, 4>> objects;
};
struct ESafariSet {
  std::array<ESafariArea, 6> areas{};
  std::array<uint8_t, 12> levels{};
};
struct ESafariLeader {
  int64_t linkTime = 0, rtcOffset = 0;
  uint8_t isLinked = 0, gender = 0, language = 2, version = 10;
  uint32_t trainerId = 0;
  std::vector<uint16_t> name;
};
struct ESafari {
  std::array<ESafariSet, 2> sets{};
  ESafariLeader leader;
  uint8_t level = 0, unlockLevel = 0, activeSet = 0;
  uint16_t playTimeMark = 0;
};
Bytes ESafariBlock(const ESafari &s);

// Block 38, the fruit box, the ball maker, the blender, the current drink
// and three drink recipes (unused ones as a new game leaves them); 128
// bytes. `blender` holds each slot's colour + 1 (0 empty).
struct EDrink {
  uint16_t shareValue = 0;
  uint8_t mildness = 0;
  std::array<uint8_t, 5> flavours{};
};
struct ERecipe {
  uint32_t trainerId = 0;
  uint8_t gender = 0, language = 2, version = 10;
  std::vector<uint16_t> name;
  EDrink drink;
};
Bytes ERecipeRecord(const ERecipe &r);
struct EFruitBox {
  std::array<uint8_t, 7> fruitCounts{};
  uint8_t ballMakerQuantity = 0, ballMakerColour = 0, servings = 0;
  std::array<uint8_t, 5> blender{};
  bool blending = false;
  EDrink drink;
  uint32_t blendStartSteps = 0, mildnessSteps = 0, blendSteps = 0;
  uint8_t blendNotice = 0;
  std::vector<ERecipe> recipes;  // at most 3
};
Bytes EFruitBoxBlock(const EFruitBox &f);


// Block 14, friend groups: six entries of 44 bytes (0 founded, 1 joined,
// 2-5 learned); an entry not given is empty (names 0xFFFF).
struct EGroup {
  std::vector<uint16_t> name, leader;
  uint8_t gender = 0, founder = 0;
  uint32_t id = 0, random = 0;
};
Bytes EFriendGroupsBlock(const std::vector<EGroup> &groups);
// Block 24, the rankings: 26 boards of six entries {group id, value,
// name} in F's rankings entry layout (FRankingsEntry: a name of eight
// units is kept unended); an entry not given is free. Board b, entry i at
// boards[b][i].
struct ERankingEntry {
  uint32_t groupId = 0, value = 0;
  std::vector<uint16_t> name;
};
Bytes ERankingsBlock(const std::map<uint32_t, std::vector<ERankingEntry>> &boards);

// Block 17, the seal case: 12 capsules of eight placed seals {kind, x, y}
// and the stock of kinds 1-80; 368 bytes.
struct ESeal {
  uint8_t kind = 0, x = 0, y = 0;
};
struct ESealCase {
  std::array<std::vector<ESeal>, 12> capsules{};
  std::array<uint8_t, 80> stock{};
};
Bytes ESealCaseBlock(const ESealCase &c);
// Block 18, the recorded voice: the present flag and 2000 signed samples,
// each kept as (sample / 16 + 8) in four bits; 1004 bytes.
Bytes ERecordedVoiceBlock(bool present, const std::vector<int8_t> &samples);
// Block 33, the walking companion; 8 bytes.
Bytes ECompanionBlock(uint32_t mapId, uint8_t followMode, bool inhibited);
// Block 39, the pedometer accessory; 308 bytes.
struct EPedometer {
  uint16_t linkState = 0, linkStateArg = 0;
  Bytes boxVren;  // 136 bytes, none: zero
  uint16_t lastLinkValue = 0, giftReceived = 0;
  std::array<uint32_t, 10> pairingWords{};
  uint16_t connectionCount = 0;
  uint32_t stepTotal = 0, pointTotal = 0, unlockedCourses = 3;
};
Bytes EPedometerBlock(const EPedometer &p);
// Block 34, the phone gear: its settings, 100 map markings, the callers'
// state and the phone book (75 caller ids, the rest free); 1624 bytes.
struct EMarking {
  uint16_t mapId = 0;
  std::array<uint8_t, 4> icons{15, 15, 15, 15};
  std::array<uint16_t, 4> words{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
};
struct ERematch {
  bool seeksRematch = false, holdsGift = false;
  uint16_t giftItem = 0;
};
struct EPhoneGear {
  uint8_t lastUsedApp = 3, mapViewSetting = 0, radioCursorX = 128, radioCursorY = 128;
  uint16_t unlockedSkins = 0;
  uint8_t skin = 0, registeredCards = 0, mapUnlockLevel = 0;
  std::map<uint32_t, EMarking> markings;  // by index 0-99; the rest zero
  std::map<uint32_t, ERematch> rematches;  // by caller 0-74; the rest as a new game's
  std::vector<std::pair<uint16_t, uint16_t>> momGifts;  // {item, quantity}, at most 5
  uint32_t momSavings = 0;
  uint16_t momOneTimeGifts = 0;
  uint8_t dojoDays = 7;
  bool dojoActive = false;
  std::vector<uint8_t> safariArrangement;  // at most 6
  uint16_t callTriggerFlags = 0;
  std::vector<uint8_t> phoneBook{0};
};
Bytes EPhoneGearBlock(const EPhoneGear &g);


// Block 8, the Kiblet list: 16 entries (EKibletEntryBytes), the ones not
// given empty; 2176 bytes.
Bytes EKibletBlock(const std::vector<EKibletEntry> &entries);
// Block 22, the trade deposit (the creature's 236 bytes, the flag, the
// place, two date codes), and block 23, the mixing records (three areas of
// four 48-byte entries; the rest zero); 248 and 3016 bytes.
Bytes ETradeDepositBlock(const Bytes &creature, bool deposited, uint16_t place, uint32_t date0, uint32_t date1);
Bytes EMixingRecordsBlock(uint8_t mixedByte, const std::array<std::array<Bytes, 4>, 3> &areas);
// Block 26, the trade history's globe: the flag, the player's place and
// each seen place's state {country 1-255, region 0-63} -> 0-3; 4088 bytes.
struct EGlobe {
  uint8_t nonJapanese = 0, country = 0, region = 0;
  std::map<std::pair<uint32_t, uint32_t>, uint8_t> seen;
};
Bytes EGlobeBlock(const EGlobe &g);
// Block 25, the friend roster: the own user data (64 bytes), each slot's
// friend data (12 bytes, as the online library makes it; none: zero) and
// friend record; the slots not given empty; 2240 bytes.
struct EFriend {
  Bytes friendData;
  std::vector<uint16_t> groupName, rosterName;
  uint32_t trainerId = 0;
  uint16_t won = 0, lost = 0, trades = 0, year = 0;
  uint8_t month = 0, day = 0, gender = 2, trainerClass = 0;
  uint16_t further = 0;
  std::array<uint16_t, 3> minigames{};
};
Bytes EFriendRosterBlock(const Bytes &userData, const std::map<uint32_t, EFriend> &slots);
// Block 27, the mystery gifts: received flags, eight gift slots and three
// card slots {tag, card slot bits, data} and the special card; 5760 bytes.
struct EGift {
  uint16_t tag = 0, cardBits = 0;
  Bytes data;  // up to 256 bytes
};
struct ECard {
  EGift gift;
  uint16_t eventId = 0;
  bool carriesGift = false;
};
struct EMysteryGift {
  std::vector<uint32_t> receivedFlags;
  std::array<EGift, 8> gifts{};
  std::array<ECard, 3> cards{};
  ECard special;
};
Bytes EMysteryGiftBlock(const EMysteryGift &m);
// Block 29, the athletics room's three statues {species, byte 2, byte 3};
// 40 bytes.
Bytes EStatuesBlock(const std::array<std::array<uint16_t, 3>, 3> &statues);
// Block 36, the photo album: 36 photos, the ones not given empty; a photo's
// bytes past the names as given (132 bytes in all).
struct EAlbumPhoto {
  uint8_t creatures = 0;
  std::vector<uint16_t> playerName, nickname;
  Bytes rest;  // bytes 48-131
};
Bytes EPhotoAlbumBlock(const std::map<uint32_t, EAlbumPhoto> &photos);
// Block 37, the athletics save: course results, medals by species (1-496:
// bits of courses 0-4), event records' first entries, totals, counters and
// the points and received bits; 2944 bytes.
struct EAthletics {
  std::array<uint16_t, 5> courseResults{};
  std::map<uint32_t, uint8_t> medals;
  std::array<uint16_t, 10> eventTotals{};
  std::array<uint32_t, 28> counters{};
  uint16_t scriptCounter = 0;
  uint32_t athletePoints = 0, receivedDataCards = 0, receivedDailyItems = 0;
};
Bytes EAthleticsBlock(const EAthletics &a);
// Block 40, the trainer house: ten sets of a trainer {id, avatar, language,
// version, gender, name, three 8-byte sentences} and six creatures
// {species, form, nickname}; the sets not given empty; 3840 bytes.
struct ETrainerHouseVren {
  uint16_t species = 0;
  uint8_t form = 0;
  std::vector<uint16_t> nickname;
};
struct ETrainerHouseSet {
  uint32_t trainerId = 0;
  uint8_t avatar = 0, language = 2, version = 10, gender = 0;
  std::vector<uint16_t> name;
  std::array<std::array<uint8_t, 8>, 3> sentences{};
  std::vector<ETrainerHouseVren> party;
};
Bytes ETrainerHouseBlock(const std::vector<ETrainerHouseSet> &sets);


// Block 12, the fashion data: eleven dress-up photos (0 the player's, 1-10
// received), five picture records' markers and the fashion case; 2100
// bytes. A photo not given is initialised and empty (marker 0x1234).
struct EFashionPhoto {
  uint32_t marker = 0x1234;
  uint32_t personality = 0, otId = 0;
  uint16_t species = 0;
  std::vector<uint16_t> nickname, photographer;
  int8_t z = 0;
  uint8_t x = 0, y = 0, form = 0, gender = 0;
  std::vector<std::array<uint8_t, 4>> accessories;  // slot k {id, x, y, depth}; a given slot is placed
  uint16_t titleWord = 0xFFFF;
  uint8_t backdrop = 0, language = 2;
};
struct EFashion {
  std::map<uint32_t, EFashionPhoto> photos;
  std::map<uint32_t, uint8_t> counted;  // accessories 0-60: count 0-9
  std::vector<uint32_t> owned;          // accessories 61-99
  std::array<uint8_t, 18> backdrops{18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18};
};
Bytes EFashionBlock(const EFashion &f);
// Block 19, the battle facilities: statistics 0-99, the friend flags
// {even id 100-110, slot}, per-friend statistics {slot, id 112-143}, the
// challenge area (116 bytes as given), the tower's data, sentences and
// rooms, and the four facilities' streak flags; 5672 bytes.
// The tower's challenge record (60 bytes), the first part of the
// challenge area.
struct ETowerChallenge {
  bool partner = false, saved = false;
  uint8_t mode = 0, partnerIndex = 0, battleNo = 0, tally1 = 0;
  uint16_t tally2 = 0, tally3 = 0;
  std::array<uint8_t, 4> partySlots{};
  Bytes trainers;  // 28 bytes
  uint32_t seed = 0;
  Bytes partnerData;  // 16 bytes
};
Bytes ETowerChallengeRecord(const ETowerChallenge &c);
struct ETowerOpponent {
  Bytes team;  // 168 bytes
  std::vector<uint16_t> name;
  uint8_t flags = 0, trainerClass = 0;
  std::array<std::array<uint8_t, 8>, 3> sentences{};
};
struct EFrontier {
  std::map<uint32_t, uint16_t> stats;
  std::vector<std::pair<uint32_t, uint32_t>> friendFlags;
  std::map<std::pair<uint32_t, uint32_t>, uint16_t> friendStats;
  Bytes challenge;
  uint16_t battlePoints = 0;
  uint8_t streak = 0, rank = 1;
  uint32_t towerRandom = 0;
  uint16_t towerFlags = 0;
  std::array<uint16_t, 6> modeCounters{};
  uint16_t rating = 0;
  Bytes teams;  // 336 bytes: team record 1, then 0
  std::array<std::array<uint8_t, 8>, 4> sentences{};
  uint32_t roomsDate = 0;
  std::vector<std::pair<uint32_t, uint32_t>> beaten;  // {rank 1-10, room 1-200}
  uint8_t teamsStored = 0, matchesStored = 0, teamsRoom = 0, teamsRank = 0, matchesRoom = 0, matchesRank = 0;
  std::vector<ETowerOpponent> opponents;  // at most 7
  Bytes matchList;                        // 1020 bytes
  uint8_t factoryFlags = 0, hallFlags = 0, castleFlags = 0, castleMarker = 0, arcadeFlags = 0;
};
Bytes EFrontierBlock(const EFrontier &f);
// Block 28, the migrated creatures (six 236-byte records as given) and the
// source cartridges' history; 1672 bytes.
struct EMigrated {
  std::array<Bytes, 6> creatures{};
  std::array<uint32_t, 20> sourceIds{};
  std::array<int64_t, 20> times{};
  int64_t rtcOffset = 0;
  std::array<uint8_t, 6> mac{};
};
Bytes EMigratedBlock(const EMigrated &m);

// ---------------------------------------------------------------- the extra chunks by field

// Chunk 0, the hall of fame (10928 bytes): 30 entries in ring order, the
// next ring index and the total. An entry's creatures fill its slots from
// the first (at most six), the date after them.
struct EHallOfFameVren {
  uint16_t species = 0;
  uint8_t level = 0, form = 0;
  uint32_t personality = 0, otId = 0;
  std::vector<uint16_t> nickname, otName;
  std::array<uint16_t, 4> moves{};
};
struct EHallOfFameEntry {
  std::vector<EHallOfFameVren> party;
  uint16_t year = 0;
  uint8_t month = 0, day = 0;
};
constexpr uint32_t kEHallOfFameSize = 10928, kEHallOfFameEntries = 30;
Bytes EHallOfFameRecord(const std::vector<EHallOfFameEntry> &ring, uint32_t next, uint32_t total);
// Chunk 1, the battle hall's best streaks (2976 bytes): three tables of
// 495 species, each entry given as {table, species} -> streak; the key
// word is the chunk layer's.
constexpr uint32_t kEHallRecordsSize = 2976, kEHallSpecies = 495;
Bytes EHallRecords(uint32_t key, const std::map<std::pair<uint32_t, uint32_t>, uint16_t> &streaks);

// A whole saved game: the blocks given by field (the others zero), their
// checksum word for the blocks that carry one, and the six extra chunks at
// their first sectors. Chunk 0 lies in both copies; a keyed chunk given
// (1 the hall records, 2-5 the recordings as FRecordingImage makes them)
// in the first copy under key 0x4B490000 + its id, named by its key record
// in block 9; one not given in both copies as a new game leaves it, with no
// key. The slots' footers carry `saveNo`.
// Block 0 (92 bytes): the console the save was made on (clock offset,
// hardware address); the rest zero.
Bytes ESysInfoBlock(int64_t rtcOffset, const std::array<uint8_t, 6> &mac);
// The clock record the game last saw, at byte 16 of block 0: the date
// (year, month, day, weekday), the time (hour, minute, second), the date's
// day number, the save's start and game-clear seconds, the penalty minutes.
struct ESysClock {
  uint32_t valid = 1;
  uint32_t date[4] = {};
  uint32_t time[3] = {};
  uint32_t dayNumber = 0;
  int64_t startSeconds = 0, clearSeconds = 0;
  uint32_t penalty = 0;
};
Bytes ESysInfoBlock(int64_t rtcOffset, const std::array<uint8_t, 6> &mac, const ESysClock &clock);
// Block 5 (128 bytes): the current position (map, warp, x, z, facing)
// first; the player's record at 108 (running shoes owned, their lock, the
// avatar state); the rest zero.
struct ELocation {
  int32_t map, warp, x, z, facing;
};
struct EPlayerRecord {
  uint16_t runningShoes = 0, runningShoesLock = 0;
  uint32_t state = 0;
};
Bytes ELocalFieldDataBlock(const ELocation &current, const EPlayerRecord &player = {});
// Block 10 (5120 bytes): the saved map objects given, 80 bytes each, in the
// first records (flags bit 0 set for each), the rest zero.
struct ESavedMapObject {
  uint32_t flags = 1, flags2 = 0;
  uint8_t id = 0, movement = 0;
  int8_t xRange = 0, zRange = 0, initialFacing = 0, facing = 0, nextFacing = 0;
  uint16_t mapId = 0, spriteId = 0, type = 0, eventFlag = 0, script = 0;
  int16_t params[3] = {0, 0, 0};
  int16_t initialX = 0, initialY = 0, initialZ = 0, x = 0, y = 0, z = 0;
  int32_t positionY = 0;
  uint8_t behaviorData[16] = {}, typeData[16] = {};
};
Bytes EMapObjectsBlock(const std::vector<ESavedMapObject> &objects);

// Block 2 (1456 bytes), the party: capacity, count, the creature records
// given (236 bytes each, as FPartyVoskel makes them), the other slots
// cleared records, no athletics modifiers.
Bytes EPartyBlock(uint32_t capacity, const std::vector<Bytes> &creatures);
// Block 41 (74492 bytes), the storage boxes: the stored records given
// (136 bytes each, as FBoxVoskel makes them) at their box and slot, every
// other slot a cleared record; the active box, box b's wallpaper b mod 16,
// the names given (at most 19 units, then the end), the boxes' tails zero.
struct EStored {
  uint32_t box, slot;
  Bytes record;
};
Bytes EStorageBlock(uint32_t activeBox, const std::vector<EStored> &stored,
                    const std::vector<std::vector<uint16_t>> &names = {});
constexpr uint32_t kEPartyBlockSize = 1456, kEStorageBlockSize = 74492;

struct ESaveGame {
  std::map<uint32_t, Bytes> blocks;
  std::vector<uint32_t> checksummed;
  Bytes hallOfFame;
  Bytes hallRecords;
  std::array<Bytes, 4> recordings;
  uint32_t saveNo = 1;
};
constexpr uint32_t kEChunkKeyBase = 0x4B490000;
// The image (both slots, no footers written) and the whole save.bin (both
// mirrors).
Bytes ESaveGameImage(const ESaveLayout &l, const ESaveGame &g);
Bytes ESaveGameFile(const ESaveLayout &l, const ESaveGame &g, const uint32_t chunkSectors[6]);

}  // namespace romfix
