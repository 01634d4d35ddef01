// Engine F's save.bin for tests: two copies of a 128 KB image of footed
// regions at 0x00000 and 0x40000, and extra areas with their own footers at
// sector S of the first half and S + 64 of the second. CRCs are
// CRC-16/CCITT-FALSE (CrcCcitt).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "romfix/romfix.h"

namespace romfix {

constexpr uint32_t kFSaveSize = 0x80000, kFSaveHalf = 0x40000, kFSaveImage = 0x20000;
constexpr uint32_t kFSaveMagic = 0x20060623, kFSaveFooter = 20, kFSaveExtraFooter = 16, kFSaveSector = 0x1000;

// Where the blocks and regions lie: pages of bytes + (4 - bytes % 4) + 4 in
// id order, each region followed by its 20-byte footer.
struct FSaveLayout {
  std::vector<uint32_t> pageOffset, pageSize;
  uint32_t regionOffset[2] = {}, regionSize[2] = {};  // the size with the footer
  uint32_t FooterAt(uint32_t region) const { return regionOffset[region] + regionSize[region] - kFSaveFooter; }
};
FSaveLayout FSaveLayoutOf(const std::vector<uint32_t> &blockBytes, const std::vector<int> &regions);

// 512 KB of erased memory.
Bytes FSaveErased();

// The footer of `region` over the image's bytes: counters, size, magic,
// region number, CRC (one off when not `valid`).
Bytes FSaveFooter(const FSaveLayout &l, const Bytes &image, uint32_t region, uint32_t globalCounter,
                  uint32_t regionCounter, bool valid = true);
// Puts region `region` of the image (the copy's 128 KB layout) with its
// footer into copy `copy` of save.bin.
void FSavePutRegion(Bytes *save, const FSaveLayout &l, const Bytes &image, uint32_t copy, uint32_t region,
                    uint32_t globalCounter, uint32_t regionCounter, bool valid = true);
// What is wrong with a region's copy (first fault), empty when it passes.
std::string FSaveCheckRegion(const Bytes &save, const FSaveLayout &l, uint32_t copy, uint32_t region);

// An extra area's data (its first four bytes the key of a keyed area) and
// footer {magic, counter, size, id, CRC of data and the footer's first 14
// bytes} at sector `firstSector` of half `copy`.
void FSavePutExtra(Bytes *save, uint32_t firstSector, uint32_t copy, uint16_t id, const Bytes &data, uint32_t counter,
                   bool valid = true);
// Whether an extra area's copy passes, with its counter.
bool FSaveExtraValid(const Bytes &save, uint32_t firstSector, uint32_t copy, uint16_t id, uint32_t dataSize,
                     uint32_t *counter = nullptr);

// A battle regulation record (32 bytes), as the save, the game data and
// link peers hold it: the name ended by 0xFFFF (at most 12 codes), the
// level total, count, level cap, signed height and weight bounds, flags.
struct FRegulation {
  std::vector<uint16_t> name;
  uint16_t maxTotalLevel = 0;
  uint8_t count = 0, maxLevel = 0;
  int8_t height = 0, weight = 0;
  uint8_t flags = 0, unused = 0;
};
Bytes FRegulationRecord(const FRegulation &r);

// A battle recording image (7504 bytes) as the save and the online data
// service hold it: key, 128-byte profile, the 100-byte header with the
// CRC of its bytes 0-87 at 96, the 7268-byte body (marker included)
// scrambled from a seed of its CRC (low half) and the CRC's complement,
// the CRC after it. `headerCrcOk` / `bodyCrcOk` false store one off.
Bytes FRecordingImage(uint32_t key, const Bytes &profile, const Bytes &header, const Bytes &body,
                      bool headerCrcOk = true, bool bodyCrcOk = true);
// The body of an image, descrambled with the seed of its stored CRC.
Bytes FRecordingBody(const Bytes &image);
// A TV segment received by record mixing (72 bytes): the sender's trainer
// id, gender, game version, language and name (ended by 0xFFFF when
// shorter than 8 codes; `name` is written as given past that), then the
// segment record: id, times shown, date word (year 24-31, month 16-23, day
// 8-15, day of the week 0-7), 40 content bytes.
struct FTVReceived {
  uint32_t trainerId = 0;
  uint8_t gender = 0, version = 12, language = 2;
  std::vector<uint16_t> name;
  uint8_t segmentId = 0, timesShown = 0;
  uint32_t date = 0;
  Bytes content;
};
Bytes FTVReceivedRecord(const FTVReceived &r);
// A record-mixing rankings exchange record (312 bytes): 13 entries of u32
// group seed, u32 value and the sender's name (8 codes, ended by 0xFFFF when
// shorter; written as given past that), one per statistic.
Bytes FRankingsRecord(uint32_t groupSeed, const std::vector<uint16_t> &name, const std::vector<uint32_t> &values);
// One of its entries (24 bytes), as engine E's rankings block holds them
// too.
Bytes FRankingsEntry(uint32_t groupSeed, const std::vector<uint16_t> &name, uint32_t value);

// Save block 4 by field: event variables (0x4000 and up, 288 of them) and
// flags (one bit each, flag f in byte f / 8); 940 bytes.
// Block 0: the console the save was made on and the game's clock.
struct FGameClock {
  uint32_t running = 1;
  uint32_t year = 0, month = 1, day = 1, week = 6, hour = 0, minute = 0, second = 0;
  uint32_t dayNumber = 0;
  int64_t startTimestamp = 0, firstCompletionTimestamp = 0;
  uint32_t penaltyMinutes = 0;
};
struct FSystemData {
  int64_t rtcOffset = 0;
  uint8_t mac[6] = {};
  uint8_t birthMonth = 0, birthDay = 0;
  FGameClock clock;
};
Bytes FSystemDataBlock(const FSystemData &s);

struct FVarsFlags {
  std::vector<std::pair<uint16_t, uint16_t>> vars;  // variable number, value
  std::vector<uint16_t> flags;                      // set
};
Bytes FVarsFlagsBlock(const FVarsFlags &v);
// Save block 6 by field: five locations {map, warp, x, z, facing}, music
// override, weather, black-out spawn, camera, the map history, the player
// data and the step counters; 160 bytes.
struct FLocation {
  int32_t map = 0, warp = -1, x = 0, z = 0, facing = 0;
};
struct FMapHistoryEntry {
  uint8_t x = 0, z = 0, facing = 255, valid = 0;
};
struct FOverworldState {
  FLocation player, entrance, prev, special, exit;
  uint16_t specialBgm = 0, weather = 0, blackOutWarp = 1;
  uint8_t camera = 0;
  uint32_t historyIndex = 0;
  uint8_t historyLastX = 0, historyLastZ = 0;
  FMapHistoryEntry history[6];
  uint16_t cyclingGear = 0, runningShoes = 0;
  uint32_t avatarState = 0;
  uint16_t poisonSteps = 0, safariSteps = 0, safariBalls = 0;
};
Bytes FOverworldStateBlock(const FOverworldState &s);
// The honey trees' part of the special encounters block (block 25, at
// byte 16) by field: the last slathered tree id, three bytes, then 21
// records {minutes left, slot, table, group, shakes}; 172 bytes.
struct FHoneyTree {
  int32_t minutes = 0;
  uint8_t slot = 0, table = 0, group = 0, shakes = 0;
};
constexpr uint32_t kFHoneyTreesBlock = 25, kFHoneyTreesAt = 16, kFHoneyTrees = 21;
Bytes FHoneyTreeRecords(uint8_t lastSlathered, const std::vector<FHoneyTree> &trees);
// Save block 8 by field, the day care (480 bytes): two slots of a stored
// creature record (136 bytes; none given: the empty record, zero blocks
// scrambled), a mail entry (96 bytes, zero) and the steps, then the
// waiting egg's personality (0: none) and the step counter.
struct FDaycareSlot {
  Bytes creature;
  uint32_t steps = 0;
};
constexpr uint32_t kFDaycareBlock = 8, kFDaycareBytes = 480;
Bytes FDaycareBlock(const FDaycareSlot &first, const FDaycareSlot &second, uint32_t eggPersonality,
                    uint8_t stepCounter);
// Save block 11 by field: up to 64 saved map objects of 80 bytes each
// (status words, ids, directions, tiles, height, both work areas), the
// rest zero; 5,120 bytes.
struct FSavedMapObject {
  uint32_t status = 1, status2 = 0;
  uint8_t localId = 0, movementType = 0;
  int8_t rangeX = -1, rangeZ = -1, initialDir = 0, facing = 0, moving = 0;
  uint16_t map = 0, graphics = 0, trainerType = 0, flag = 0, script = 0xFFFF;
  int16_t data[3] = {};
  int16_t initialX = 0, initialY = 0, initialZ = 0, x = 0, y = 0, z = 0;
  int32_t height = 0;
  uint8_t movementWork[16] = {}, trainerWork[16] = {};
};
Bytes FOverworldSaveBlock(const std::vector<FSavedMapObject> &objects);

// A trainer case record as it arrives from a linked partner (1648 bytes,
// this program's layout): the fields the card shows; the play-time
// pointer's 8 bytes are the partner's (`pointer`).
struct FTrainerCase {
  uint8_t version = 12, language = 2, hiddenFaces = 0, level = 0, flags = 0, appearance = 255;
  std::vector<uint16_t> name;
  uint64_t pointer = 0;
  uint32_t money = 0, seen = 0, score = 0;
  uint16_t idLow = 0, playHours = 0, hallHour = 0;
  uint8_t playMinutes = 0, startYear = 0, startMonth = 0, startDay = 0;
  uint8_t hallYear = 0, hallMonth = 0, hallDay = 0, hallMinute = 0;
  uint32_t links[4] = {};
  uint32_t badges[8] = {};
  std::vector<uint8_t> signature;  // up to 1536 bytes
  uint16_t received = 1;
};
Bytes FTrainerCaseRecord(const FTrainerCase &r);

// The cooking game's link records (little-endian): the 20-byte state
// block, the 28-byte state record (a stroke, then the block), the 36-byte
// start record (four berries, then the block) and the 20-byte results.
struct FCookingBlock {
  uint8_t touchX[4] = {128, 128, 128, 128}, touchY[4] = {96, 96, 96, 96};
  uint16_t angle = 0, speed = 0;
  uint8_t speedSign = 0, phase = 0, decided = 0, together = 0, gauge = 31, direction = 0, burn = 0, spill = 0;
};
Bytes FCookingBlockRecord(const FCookingBlock &b);
Bytes FCookingStateRecord(uint8_t x, uint8_t y, uint16_t magnitude, uint8_t direction, const FCookingBlock &b);
Bytes FCookingStartRecord(const uint32_t berries[4], const FCookingBlock &b);
Bytes FCookingResultsRecord(uint32_t spills, uint32_t burns, uint32_t bonus, uint8_t kind, uint8_t level,
                            uint8_t minutes, uint8_t seconds, uint8_t hundredths);

}  // namespace romfix
