// The field's map files for tests and kits: map header records, map
// matrices (archive 41), map events (archive 32) and the raw wild
// encounter and init-script members, all little-endian.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "romfix/romfix.h"

namespace romfix {

// A map header record (24 bytes).
struct FMapHeader {
  uint8_t areaData = 0, preloadedObjects = 0;
  uint16_t matrix = 0, scripts = 0, initScripts = 0, messages = 0, dayMusic = 0, nightMusic = 0;
  uint16_t wildEncounters = 0xFFFF, events = 0;
  uint8_t labelText = 0, labelWindow = 0, weather = 0, camera = 0;
  uint8_t mapType = 0, battleBg = 0;
  bool bike = false, escapeRope = false, fly = false;
};
Bytes FMapHeaderRecord(const FMapHeader &h);

// A matrix file: sizes, the optional header ids and altitudes, the name
// prefix and the land data ids, each w * h cells row by row.
struct FMatrix {
  uint8_t width = 0, height = 0;
  std::string prefix;
  std::vector<uint16_t> headerIds;  // empty: none in the file
  std::vector<uint8_t> altitudes;   // empty: none in the file
  std::vector<uint16_t> landDataIds;
};
Bytes FMatrixMember(const FMatrix &m);

struct FBgEvent {
  uint16_t script = 0, type = 0;
  int32_t x = 0, z = 0, height = 0;
  uint16_t facing = 4;
};
struct FObjectEvent {
  uint16_t localId = 0, graphics = 0, movementType = 0, trainerType = 0, hiddenFlag = 0, script = 0xFFFF;
  int16_t direction = 0;
  uint16_t data[3] = {};
  int16_t rangeX = 0, rangeZ = 0;
  uint16_t x = 0, z = 0;
  int32_t y = 0;
};
struct FWarpEvent {
  uint16_t x = 0, z = 0, destMap = 0, destWarp = 0;
};
struct FCoordEvent {
  uint16_t script = 0, x = 0, z = 0, width = 1, length = 1, value = 0, var = 0;
};
struct FEvents {
  std::vector<FBgEvent> bg;
  std::vector<FObjectEvent> objects;
  std::vector<FWarpEvent> warps;
  std::vector<FCoordEvent> coords;
};
Bytes FEventsMember(const FEvents &e);

// A wild encounter record (424 bytes, archive 161): the grass rate and
// slots {level, species}, the species that replace grass slots, the form
// and letter-set selectors, the older cartridges' pairs, and the water and
// the three rods, each a rate and five slots {level A, level B, species}.
struct FWildSlot {
  uint8_t levelA = 0, levelB = 0;
  uint32_t species = 0;
};
struct FWildEncounters {
  uint32_t grassRate = 0;
  uint32_t grassLevel[12] = {}, grassSpecies[12] = {};
  uint32_t swarm[2] = {}, day[2] = {}, night[2] = {}, radar[4] = {};
  uint32_t form422 = 0, form423 = 0, letterSet = 0;
  uint32_t dualSlots[5][2] = {};
  uint32_t waterRate = 0;
  FWildSlot water[5] = {};
  uint32_t rodRate[3] = {};
  FWildSlot rods[3][5] = {};
};
Bytes FWildEncountersMember(const FWildEncounters &w);
// The special fishing spot's tile list: the section count, each section's
// tile count, then all the tile codes.
Bytes FFishingTilesMember(const std::vector<std::vector<uint16_t>> &sections);
// One 32-byte object event record.
Bytes FObjectEventRecord(const FObjectEvent &o);

// A land data member with attributes only (romfix/ffieldmapfix.h writes
// the other sections): the 1024 attribute words of its 32 x 32 tiles, row
// by row.
Bytes FLandDataMember(const std::vector<uint16_t> &attributes);

// The town map's block file: a u32 count, then one 24-byte record a
// place. `count` states the count the header gives (-1: the records').
struct FTownMapBlock {
  uint16_t x = 0, z = 0, signpostKind = 0, signpostGraphic = 0;
  uint16_t landmarkText = 0xFFFF, infoText = 0xFFFF;
  uint16_t landmarkX = 0, landmarkY = 0, infoX = 0, infoY = 0;
  uint16_t requiredHidden = 0, index = 0;
};
Bytes FTownMapBlockFile(const std::vector<FTownMapBlock> &blocks, int64_t count = -1);

// The town map's description file: a u32 count, then per description two
// conditions of a kind (1 first arrival, 2 event flag) and an id, a byte
// each. `count` states the count the header gives (-1: the entries').
struct FTownMapDescription {
  uint8_t kind1 = 0, id1 = 0, kind2 = 0, id2 = 0;
};
Bytes FTownMapDescriptionFile(const std::vector<FTownMapDescription> &entries, int64_t count = -1);

// The television's schedule archive: member 0 the 96 quarter hours from
// 05:00, seven weekday bytes each (a program id), member 1 one 12-byte
// record a program (its type, then up to 11 segment ids ended by 0).
struct FTVProgram {
  uint8_t type = 0;
  std::vector<uint8_t> segments;
};
Bytes FTVScheduleMember(const std::vector<std::array<uint8_t, 7>> &rows);
Bytes FTVProgramsMember(const std::vector<FTVProgram> &programs);

// An in-game trade record (archive 115, 80 bytes of 32-bit fields).
struct FNPCTrade {
  uint32_t species = 0, ivs[6] = {}, otId = 0, conditions[5] = {}, personality = 0, heldItem = 0, otGender = 0,
           language = 0, requestedSpecies = 0;
};
Bytes FNPCTradeRecord(const FNPCTrade &t);

// The rididirozo riruv's archive: the map info file (a u32 count, then
// per map its header id, map file number and floor offset), and a map
// file: a word, four section sizes, then the floating platforms (u32
// count, 20 bytes each), jump points (u32 count, 40 bytes each), camera
// regions (u32 count, 24 bytes each) and ghost props (template and
// trigger counts, the groups shown first, 12-byte templates, 20-byte
// triggers). `sizes` other than -1 state the size the header gives.
struct FVizuRididMapInfo {
  uint32_t mapId = 0;
  uint16_t file = 0;
  int16_t x = 0, y = 0, z = 0;
};
Bytes FVizuRididMapInfoFile(const std::vector<FVizuRididMapInfo> &entries, int64_t count = -1);
struct FVizuRididBounds {
  int16_t x = 0, y = 0, z = 0, width = 0, height = 0, depth = 0;
};
struct FVizuRididPlatform {
  int16_t kind = 0;
  uint16_t attributes = 0;
  FVizuRididBounds bounds;
  uint16_t gridWidth = 0, gridHeight = 0;
};
struct FVizuRididJump {
  uint16_t handler = 0;
  int16_t direction = 0;
  FVizuRididBounds bounds;
  int16_t distance[3] = {}, rotation = 0, frames = 0;
  uint16_t axis = 0, inverted = 0, facing = 0, landedKind = 0, landedIndex = 0;
};
struct FVizuRididCameraRegion {
  FVizuRididBounds bounds;
  uint16_t angle[3] = {};
  int16_t direction = 0;
  int32_t frames = 0;
};
struct FVizuRididGhostProp {
  uint32_t group = 0;
  uint16_t kind = 0;
  int16_t x = 0, y = 0, z = 0;
};
struct FVizuRididGhostTrigger {
  uint32_t group = 0;
  int16_t direction = 0, show = 0;
  FVizuRididBounds bounds;
};
struct FVizuRididMapFile {
  std::vector<FVizuRididPlatform> platforms;
  std::vector<FVizuRididJump> jumps;
  std::vector<FVizuRididCameraRegion> cameras;
  std::vector<FVizuRididGhostProp> ghosts;
  std::vector<FVizuRididGhostTrigger> triggers;
  uint32_t ghostsShown = 0;
  bool hasGhosts = false;  // an empty ghost section still has its 12-byte head
  int64_t sizes[4] = {-1, -1, -1, -1};
};
Bytes FVizuRididMapFileMember(const FVizuRididMapFile &m);

// Engine F's contest archive: member 0 the opponents (48 bytes each),
// member 1 the judges (8 bytes), member 2 the dress records (84 bytes).
// Flags are written as given; FContestOpponentFlags builds them.
struct FContestOpponent {
  uint16_t gfx = 0;
  uint16_t moves[4] = {};
  uint16_t species = 0;
  uint16_t nickname = 0, trainerName = 0;  // entries of the names' message bank
  uint8_t conditions[6] = {};
  uint16_t flags = 0;
  uint8_t dress[12] = {};  // a dress record per theme
  uint8_t fame = 1;
};
// Rank, one category's bit, availability (0-3), gender and flash pattern;
// practice and fixed set bits 9 and 8.
uint16_t FContestOpponentFlags(uint32_t rank, uint32_t category, uint32_t availability, bool practice = false,
                               bool fixed = false, uint32_t gender = 0, uint32_t flash = 0);
struct FContestJudge {
  uint16_t name = 0;
  uint16_t flags = 0;  // bits 10-11 the rank; 2c a regular judge of category c, 2c + 1 a main judge
};
struct FContestDress {
  std::vector<std::array<uint8_t, 4>> placements;  // accessory, x, y, layer; at most 20
  uint8_t layer = 0, setting = 0;
};
Bytes FContestArchive(const std::vector<FContestOpponent> &opponents, const std::vector<FContestJudge> &judges,
                      const std::vector<FContestDress> &dresses);

} // namespace romfix
