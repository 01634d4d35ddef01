// Engine E's kit: both editions, the table record and the values of every
// ROM table the engine registers, by the table's name (kit_tables.cpp);
// ekit.cpp lays them out in each edition's main program and builds the
// images and folders.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "romfix/esavefix.h"
#include "romfix/romfix.h"
#include "romfix/splfix.h"

namespace ekit {

using romfix::Bytes;

struct Table {
  std::string name;
  std::string layout;
  Bytes bytes;
};

struct Edition {
  const char *code;
  const char *title;
  const char *folder;  // the launcher's folder name
  uint32_t seed;
  uint32_t version;    // the entry's edition value
};

constexpr Edition kEditions[2] = {
    {"KXFE", "SYNTH E VAZ", "Voskel Emberoak", 0x56415A00, 7},
    {"KXGE", "SYNTH E KYV", "Voskel Frostvane", 0x4B595600, 8},
};

// Overlays: 125 ids; the intro's (60) and the continue application's (36).
constexpr uint32_t kOverlays = 125;
constexpr uint32_t kIntroOverlay = 60, kContinueOverlay = 36;
// Overlays in the instruction memory (region 1) and the data memory
// (region 2), and the first of the last page of the address space.
constexpr uint32_t kItcmOverlays[2] = {7, 8}, kDtcmOverlays[2] = {9, 10};
constexpr uint32_t kTopOverlay = 122, kInsideTopOverlay = 123;
// Each row's five battle overlay ids, never loaded by the boot: the one
// table whose values differ between the editions.
constexpr uint32_t kBattleOvls[2][5] = {{100, 101, 102, 103, 104}, {105, 106, 107, 108, 109}};

// The four primary heaps {size, arena}: doubled, they fit the main arena
// (arena 0) together.
constexpr uint32_t kHeaps[4][2] = {{0x40000, 0}, {0x20000, 0}, {0x10000, 0}, {0x100000, 0}};

// The period code of each hour (0 morning ... 3, 4 night) and the days
// before each month's first in a common year.
constexpr uint8_t kTimeOfDayByHour[24] = {4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4};
// Frostvane's hour table differs at hour 23: a table both editions fill
// shows which filled it last.
constexpr uint8_t kFrostvaneHour23 = 3;
constexpr uint16_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The archives: 267 paths in a text of 4096 bytes, archive n at
// ArchivePath(n); archive 0 exists.
constexpr uint32_t kArchives = 267, kArchivePathText = 4096;

// The sound archive, at its 32-byte path: eight players, group 0 with
// bank 0, sequence 2 and the page effect, bank 701 for the field music.
constexpr const char *kSoundArchivePath = "data/sound/vaz_sound.sdat";
// The text printer's page effect, resident with sequence 2, on player 3.
constexpr uint16_t kPageEffect = 1500;
constexpr uint8_t kEffectPlayer = 3;
// The older console's versions (normal, older) of the sound cases' music
// (4, player 7), field music (2) and effect (5); the other rows are 0.
constexpr uint16_t kRetroSeqRows[3][2] = {{4, 1218}, {2, 1219}, {5, 1220}};
constexpr uint32_t kRetroRows = 136;
// The step sounds' (track pitch, volume) per ground variant.
constexpr uint8_t kStepSoundRows[8][2] = {{0, 127}, {10, 100}, {20, 90}, {30, 80},
                                          {40, 70}, {50, 60}, {60, 50}, {255, 40}};

// The story flags that change a map's music: (map, flag, music) rows, the
// other rows 0; the goal values of the two goal variable groups.
constexpr uint16_t kMusicOverrideRows[2][3] = {{3, 0x9A0, 1100}, {3, 0x9A1, 1101}};
constexpr uint32_t kMusicOverrideTableRows = 13;
constexpr uint16_t kGoalValuesA[2] = {7, 300};
constexpr uint16_t kGoalValuesB[4] = {1, 2, 50, 999};

// The overworld: map A and its neighbour on the 2 x 2 main matrix (0),
// building B on its own 1 x 1 matrix (1) without header ids or altitudes;
// the main matrix's cells row by row.
constexpr uint32_t kMatrixArchive = 41, kMainMatrix = 0, kBuildingMatrix = 1;
constexpr uint16_t kMapA = 3, kMapNeighbour = 4, kMapB = 5;
// The neighbour's header names area icon 2 (stored plus one): entering it
// by a warp shows the map name banner.
constexpr uint8_t kNeighbourAreaIcon = 3;
constexpr uint16_t kMainMatrixHeaders[4] = {kMapA, kMapNeighbour, kMapA, kMapA};
constexpr uint8_t kMainMatrixAltitudes[4] = {0, 1, 2, 3};
constexpr uint16_t kMainMatrixModels[4] = {10, 11, 12, 13};
constexpr uint16_t kBuildingModel = 20;
// The welcome mail's two message templates {bank, number, categories,
// entries}; its author's names are bank 445's entries.
constexpr int kWelcomeMailTemplates[2][6] = {{1, 3, 2, -1, 5, 0}, {2, 4, 0, 0, 0, 0}};
// The map load modes' rows (first words; the second words, the field map's
// heap, are kFieldMapHeapSize): the
// bottom-screen application (bits 0-3), the loader (4-7), the map access
// (8-11: 1 the whole-map store, every row's until the streamed blocks are
// drawn), the 3D screen (12-15), terrain attributes (16-19) in a number of
// slots (24-31).
constexpr uint32_t kMapLoadModeRows[6] = {0x10011001, 0x04010112, 0x00001123, 0x09010104, 0x02010105, 0x00000106};
constexpr uint32_t kFieldMapHeapSize = 0x50000;
// The sound plates' kinds: kind 0 a sound effect, kind 1 a sequence, each
// kind's sound 2200 + kind; a kind's volumes by level 100 + 10 * kind +
// level.
constexpr uint16_t kSoundplateSoundBase = 2200;
// The battles' opening: row p of the transition-and-music table is
// transition 10 + p (row 40: the field's own choice) and music 1100 + p, but
// the wild rows 42 and 38 play 1116 and 1117; trainer class 3 opens with
// parameter 30 and class 4 with 12; species 2 with 40; unused entries name
// class or species 0x3FF.
// Transitions name intro kinds, of which there are 47.
inline uint16_t KitBattleTransition(uint32_t p) { return p == 40 ? 0xFFFF : (uint16_t)((10 + p) % 47); }
inline uint16_t KitBattleMusic(uint32_t p) { return p == 42 ? 1116 : p == 38 ? 1117 : (uint16_t)(1100 + p); }
constexpr uint16_t kTrainerClassIntro[2][2] = {{3, 30}, {4, 12}}, kWildSpeciesIntro[2] = {2, 40};
// The trainers' eyes-meet music (class, region 0, region 1): class 5 has
// two rows, the first holds; the others name class 0xFFFF.
constexpr uint16_t kTrainerEyesMeet[3][3] = {{5, 1120, 1121}, {7, 1122, 1123}, {5, 1124, 1125}};
// The map models of animation exceptions: four candidates, three listed
// exceptions (one of them, 90, not a candidate).
constexpr uint16_t kAnimationCandidates[4] = {30, 31, 32, 33}, kAnimationExceptions[3] = {31, 33, 90};
// Archive 65's land data (the members of the matrices' model numbers): map
// A's first block has, along the saved row east of the player, tall grass,
// an east ledge, a wall north of the landing and water past it; its other
// tiles plain ground.
constexpr uint32_t kLandDataArchive = 65;
// The map object models a map preloads (archive 92, member by the header's
// model bank, every kit map's 0): the person's and two more, then the end.
constexpr uint32_t kPreloadArchive = 92;
constexpr uint16_t kPreloadIds[4] = {3, 101, 102, 0xFFFF};
// Which of a prop's time-of-day animations shows at times of day 0-4:
// morning and day share the first.
constexpr uint8_t kTimeOfDayAnimIndex[5] = {0, 0, 1, 2, 3};
// The areas (the map headers' area bank: 0 outdoors, B's 1 inside with no
// props): their records, prop lists, texture set, prop textures, models
// (set A: model 0 the fallback with its own texture, a sign and a door)
// and attribute records; the edge colours outdoors and inside, and the
// draw tables' paths (set A's: the door drawn by two material-shape pairs).
constexpr uint32_t kAreaArchive = 42, kPropListArchive = 43, kTextureSetArchive = 44, kPropTextureArchive = 70,
                   kPropModelArchive = 40, kPropAttributeArchive = 107;
constexpr uint16_t kSignModel = 1, kDoorModel = 2;
// The lower-screen applications' overlays: the two of overlay 27, the
// manager's own, load none.
constexpr int32_t kBottomScreenAppOverlays[9] = {-1, 30, 31, -1, 28, 29, 32, 33, 34};
// The sprites the lower screen's touch applications won't talk to: 43
// read, the 44th past what the filter reads.
constexpr uint16_t kTouchFilterSprites[44] = {
    101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122,
    123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 250};
// The rods' bite windows in frames, and what the companion's mood class
// (0: the neutral moods) adds to each.
constexpr int32_t kBiteWindowBase[3] = {20, 16, 12};
constexpr int32_t kBiteWindowBonus[5][3] = {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
// The weathers that spoil the sweet scent.
constexpr uint32_t kSweetScentBlockingWeathers[3] = {9, 10, 11};
// The battle intro's falling blocks: their columns in order.
constexpr uint8_t kFallingBlockColumns[8] = {3, 5, 1, 7, 0, 6, 2, 4};
// Building B's escalator stands on its arrival tile; its model is listed
// first among both the escalators arrived on and those left by.
constexpr uint16_t kEscalatorModel = 3;
constexpr uint32_t kEscalatorArrivalModels[4] = {kEscalatorModel, 300, 301, 302};
constexpr uint32_t kEscalatorDepartureModels[4] = {kEscalatorModel, 303, 304, 305};
// Building B's machines for the scripts' prop animations, on row 3 from
// x 6: the healing machine, its panel, the hall-of-fame machine and the
// elevator (each with two one-shot animations); the balls the trays fill.
constexpr uint16_t kHealingModel = 36, kHealingPanelModel = 37, kHallOfFameModel = 38, kBallModel = 107;
constexpr uint16_t kElevatorModel = 208, kMachinesRow = 3, kMachinesX = 6;
// The elevator gym's lift, loaded with the area's other props.
constexpr uint16_t kLiftModel = 111;
// The spider-ride gym's creatures.
constexpr uint16_t kSpiderModel = 118;
// The candle gym's candles.
constexpr uint16_t kCandleModel = 128;
// The rotating-platform gym's three platforms share one model.
constexpr uint16_t kPlatformModel = 130;
constexpr uint8_t kMapBArea = 1;
constexpr uint16_t kEdgeColors[2][8] = {{0x1000, 0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007},
                                         {0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007}};
constexpr const char *kDrawTablePaths[2] = {"data/field/prop_draw.bin", "data/field/prop_draw_b.bin"};
constexpr uint32_t kParam16x16x4Prop = (3u << 26) | (1u << 20) | (1u << 23);
constexpr int32_t kGrassX = 20, kLedgeX = 22, kWaterX = 26, kWallX = 25, kWallZ = 8, kFeatureRowZ = 9;
constexpr uint16_t kWallWord = 0x8000, kGrassWord = 2 | 3 << 8, kLedgeWord = 56, kWaterWord = 21;
// Past the water a whirlpool (behaviour 17), then water again.
constexpr int32_t kWhirlpoolX = kWaterX + 1;
constexpr uint16_t kWhirlpoolWord = 17;
// Two sand tiles on the feature row east of the player's start.
constexpr int32_t kSandX = 10, kSandTiles = 2;
constexpr uint16_t kSandWord = 33;
// Map A's first warp stands on a door (behaviour 105, a wall); B's warp
// tile is a warp entrance southward (101).
constexpr int32_t kDoorX = 7, kDoorZ = 10;
constexpr uint16_t kDoorWord = 0x8000 | 105, kExitSouthWord = 101;
// E's land data: the four section sizes, the sound-plate word (its high
// half the records' length), the records, the 1024 attribute words, then
// the props (48-byte records), the block's model file and its height
// plates.
inline Bytes ELandData(const std::vector<uint16_t> &attributes, const Bytes &soundPlates, const Bytes &props = {},
                       const Bytes &model = {}, const Bytes &heights = {}) {
  Bytes b;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; i++) b.push_back((uint8_t)(v >> 8 * i));
  };
  for (size_t n : {(size_t)2048, props.size(), model.size(), heights.size()}) put((uint32_t)n, 4);
  put((uint32_t)soundPlates.size() << 16, 4);
  b.insert(b.end(), soundPlates.begin(), soundPlates.end());
  for (uint32_t i = 0; i < 1024; i++) put(i < attributes.size() ? attributes[i] : 0, 2);
  for (const Bytes *part : {&props, &model, &heights}) b.insert(b.end(), part->begin(), part->end());
  return b;
}
// The boulder holes of map 237 (map, tile x, tile z, object id, event
// flag); the kit has no such map, so no push on its maps meets them.
constexpr uint16_t kBoulderHoles[4][5] = {{237, 4, 6, 1, 700}, {237, 8, 6, 2, 701}, {237, 4, 10, 3, 702}, {237, 8, 10, 4, 703}};
// Map A's rock face: three east-west climbable tiles in a row, plain
// ground on both sides.
constexpr int32_t kRockZ = 12, kRockX = 14, kRockTiles = 3;
constexpr uint16_t kRockEastWestWord = 76;
// Map A's slide row: from the tile west of it a slide east, a plain
// tile, a slide south and below it a tile that stops the slide; a slide
// west into a wall further along.
constexpr int32_t kSlideZ = 16, kSlideX = 11, kSlideWallX = 17;
constexpr uint16_t kSlideEastWord = 64, kSlideWestWord = 65, kSlideSouthWord = 67, kStopSlideWord = 77;
inline std::vector<uint16_t> KitMapABlockAttributes() {
  std::vector<uint16_t> a(1024, 0);
  a[kSlideZ * 32 + kSlideX] = kSlideEastWord;
  a[kSlideZ * 32 + kSlideX + 2] = kSlideSouthWord;
  a[(kSlideZ + 1) * 32 + kSlideX + 2] = kStopSlideWord;
  a[kSlideZ * 32 + kSlideWallX + 1] = kSlideWestWord;
  a[kSlideZ * 32 + kSlideWallX - 1] = kWallWord;
  a[kFeatureRowZ * 32 + kGrassX] = kGrassWord;
  for (int32_t i = 0; i < kSandTiles; i++) a[kFeatureRowZ * 32 + kSandX + i] = kSandWord;
  a[kFeatureRowZ * 32 + kLedgeX] = kLedgeWord;
  a[kFeatureRowZ * 32 + kWaterX] = kWaterWord;
  a[kWallZ * 32 + kWallX] = kWallWord;
  a[kDoorZ * 32 + kDoorX] = kDoorWord;
  for (int32_t i = 0; i < kRockTiles; i++) a[kRockZ * 32 + kRockX + i] = kRockEastWestWord;
  a[kFeatureRowZ * 32 + kWhirlpoolX] = kWhirlpoolWord;
  a[kFeatureRowZ * 32 + kWhirlpoolX + 1] = kWaterWord;
  return a;
}
// The field camera's presets (type 16 orthographic), each its own distance,
// pitch and field of view, their clipping past the distance; the one
// alternate angle swings to its pitch and moves the eye over 8 frames.
struct KitCameraPreset {
  int32_t distance;
  uint16_t pitch, fieldOfView;
  int32_t nearClip, farClip;
};
inline KitCameraPreset KitCameraPresetOf(uint32_t type) {
  return {0x29AEC1 + (int32_t)type * 0x8000, (uint16_t)(0xD602 + type * 0x100), (uint16_t)(0x05C1 + type * 8),
          0x96000, 0x5C2000};
}
constexpr uint16_t kAlternatePitch = 0xE200;
constexpr int32_t kAlternateOffset[2] = {0x21000, -0x13000};
constexpr uint32_t kAlternateFrames = 8;
// Map A's header: its map section and music; map B is a building.
constexpr uint16_t kMapASection = 5, kMapADayMusic = 1100, kMapANightMusic = 1101;
constexpr uint16_t kVoskelCenterMap = 7;
// Map A's events (every map's events, script header and wild table are
// member 0): two signs, one person, two warps on one tile and a third to
// the dynamic warp, one coordinate event; each edition reads its own wild
// archive (Emberoak 37, Frostvane 136).
constexpr uint32_t kEventsArchive = 32, kScriptHeaderArchive = 12, kWildArchives[2] = {37, 136};
constexpr uint16_t kMapAPersonId = 1, kMapAPersonX = 6, kMapAPersonZ = 4, kMapAPersonScript = 2;
constexpr uint16_t kMapAWarpX = 7, kMapAWarpZ = 10, kMapAWarpMaps[3] = {kMapB, kMapNeighbour, 4095};
constexpr uint16_t kMapACoordScript = 40, kMapACoordVar = 0x4010;
constexpr uint8_t kScriptHeaderByte = 0x5A, kWildTableBytes[2] = {0x37, 0x88};
// The field scripts (archive 12 beside the map script headers; member 0 is
// every map's header): map A's own bank and messages, and the mapped ranges,
// highest first: 10000 the field moves' scripts, 8000 the hidden items, 3000
// the trainers, 2000 the standard scripts (bank 140, the bank script 0 runs
// too); the other rows name 0xFFFF, which no script reaches.
constexpr uint32_t kFieldScriptArchive = 12, kScriptMappingRows = 30;
constexpr uint16_t kMapAScriptBank = 1, kMapAMsgBank = 400;
constexpr uint16_t kStdScriptBank = 140, kStdMsgBank = 184, kTrainerScriptBank = 141, kTrainerMsgBank = 185;
constexpr uint16_t kHiddenItemScriptBank = 142, kHiddenItemMsgBank = 186;
// The game corner's 19 prizes: item kGameCornerPrizeItem0 + i for
// kGameCornerPrice0 + 100 i coins.
constexpr uint16_t kGameCornerPrizes = 19, kGameCornerPrizeItem0 = 328, kGameCornerPrice0 = 1000;
// The field moves' scripts (10000 on) have their own bank: 10010 climbs
// the rock face ahead, 10011 surfs onto the water ahead, 10017 crosses the
// whirlpool ahead, each with the party slot the move use leaves in 0x8000;
// 10008 smashes a rock, 10018 headbutts; the others end at once.
constexpr uint16_t kFieldMoveScriptBank = 143, kFieldMoveMsgBank = 187, kFieldMoveScripts = 19;
constexpr uint16_t kRockClimbScript = 10, kSurfScript = 11, kWhirlpoolScript = 17;
// 9700 (bank 144) is the walking companion's talk.
constexpr uint32_t kScriptMappingUsed = 5;
constexpr uint16_t kScriptMapping[kScriptMappingUsed][3] = {{10000, kFieldMoveScriptBank, kFieldMoveMsgBank},
                                                           {9700, 144, kStdMsgBank},
                                                           {8000, kHiddenItemScriptBank, kHiddenItemMsgBank},
                                                           {3000, kTrainerScriptBank, kTrainerMsgBank},
                                                           {2000, kStdScriptBank, kStdMsgBank}};
// Rock smash (10008) answers in the first two, headbutt (10018) in the third.
constexpr uint16_t kRockSmashFoundVar = 0x4090, kRockSmashItemVar = 0x4091, kHeadbuttResultVar = 0x4092;
// The conditions of the conditional commands, by comparison result (less,
// equal, greater): less, equal, greater, at most, at least, not equal.
constexpr uint8_t kScriptConditions[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
constexpr uint32_t kScriptCommandCount = 853;
// The hidden item table: row i is hidden item i (script 8000 + i), item
// kHiddenItemFirst + i, i % 3 + 1 of them, list byte i % 7; no row names
// hidden items 231 and up.
constexpr uint32_t kHiddenItemRows = 231;
constexpr uint16_t kHiddenItemFirst = 20;
// The direction a talked-to person turns to, by the player's facing.
constexpr uint32_t kFacePlayerDirections[4] = {1, 0, 3, 2};
// Archive 12's members as the kit writes them: the header, map A's bank,
// then empty members up to the mapped banks.
std::vector<Bytes> FieldScriptMembers();
// Building B's events (member 1) and music: a person and two warps back to
// map A's first warp: the one the player arrives on and, a tile below it,
// its way out.
constexpr uint16_t kMapBEvents = 1, kMapBDayMusic = 1102, kMapBNightMusic = 1103;
constexpr uint16_t kMapBPersonId = 2, kMapBPersonX = 2, kMapBPersonZ = 3, kMapBWarpX = 4, kMapBWarpZ = 11;
constexpr uint16_t kMapBExitZ = kMapBWarpZ + 1;
// Building B's block: the tile below its arrival a way out southward, taken
// against the wall beyond it, so an arrival facing south walks onto it.
inline std::vector<uint16_t> KitMapBBlockAttributes() {
  std::vector<uint16_t> a(1024, 0);
  a[kMapBExitZ * 32 + kMapBWarpX] = kExitSouthWord;
  a[(kMapBExitZ + 1) * 32 + kMapBWarpX] = kWallWord;
  return a;
}
// The spawn places: spawn 1 the player's home on map A (blackout and fly,
// flag 3), spawn 2 map B's fly point without its fly bit, the rest empty;
// the player's room and the place outside the home.
constexpr uint16_t kSpawnHomeFlag = 3;
// The tile behaviours' flags: 21 and 115 surfable water, 2 and 3 walking
// encounters.
constexpr uint8_t kSurfableBehaviors[2] = {21, 115}, kEncounterBehaviors[2] = {2, 3};
constexpr int32_t kPlayerRoom[5] = {kMapB, -1, 3, 6, 0}, kOutsideHome[5] = {kMapA, -1, 7, 9, 1};

// The footstep sound of each footstep-sound index (3: the every-step one).
constexpr uint16_t kFootstepBase = 2100, kFootstepEveryStep = 2166;
constexpr uint16_t KitFootstepSound(uint16_t index) { return index == 3 ? kFootstepEveryStep : (uint16_t)(kFootstepBase + index); }

// The movement behaviours: the random waits (frames); direction set n's
// directions: 0, 11 and 38 all four, 1-4 one each, 5-8 and 12-13 two, 9 and
// 10 three, the routes 14-37 a rectangle's legs (even ids north first
// clockwise, odd ones south first).
constexpr int32_t kWanderWaits[4] = {16, 24, 32, 48};
struct KitDirectionSet {
  uint32_t count;
  int32_t d[4];
};
inline KitDirectionSet KitDirectionSetOf(uint32_t id) {
  switch (id) {
  case 1: case 2: case 3: case 4: return {1, {(int32_t)id - 1}};
  case 5: case 12: return {2, {0, 1}};
  case 6: case 13: return {2, {2, 3}};
  case 7: return {2, {0, 2}};
  case 8: return {2, {1, 3}};
  case 9: return {3, {0, 1, 2}};
  case 10: return {3, {1, 2, 3}};
  default: break;
  }
  if (id >= 14 && id <= 37) return id % 2 ? KitDirectionSet{4, {1, 2, 0, 3}} : KitDirectionSet{4, {0, 3, 1, 2}};
  return {4, {0, 1, 2, 3}};
}

// Sprites whose resources bring no animation bank animate from this file's
// (32-byte path): sequence 0 of cells 0, 1 for 4 frames each, sequence 1 of
// cells 1, 0, 1 for 2 frames each and looping.
constexpr const char *kSpriteDefaultAnimPath = "data/sprite/default_anim.bin";

// The fonts (archive 16): per font member {max width, height, cell width and
// height in tiles, fixed width, glyphs}; members 0, 1 and 3 hold 430 glyphs,
// member 2 only 10 (no substitute glyph 427). Font id n uses member n.
struct KitFont {
  uint8_t maxWidth, height, cellWidth, cellHeight;
  bool fixedWidth;
  uint32_t glyphs;
};
constexpr KitFont kFonts[4] = {{8, 16, 1, 2, false, 430}, {12, 16, 2, 2, true, 430}, {8, 8, 1, 1, false, 10},
                               {16, 16, 2, 2, false, 430}};
constexpr uint32_t kFontArchive = 16;
// Glyph g of font f: width and pixel values (0-3) by rule, 0 (transparent)
// right of its width as in a real font.
inline uint8_t KitGlyphWidth(uint32_t font, uint32_t glyph) {
  return (uint8_t)(1 + (glyph + font) % kFonts[font].maxWidth);
}
inline uint8_t KitGlyphPixel(uint32_t font, uint32_t glyph, uint32_t x, uint32_t y) {
  return x < KitGlyphWidth(font, glyph) ? (uint8_t)((font + glyph + x + 2 * y) % 4) : 0;
}
// Each font id's eight attributes.
constexpr uint8_t kFontInfos[6][8] = {{8, 16, 0, 0, 0, 1, 15, 2}, {12, 16, 0, 0, 0, 1, 15, 2}, {8, 8, 1, 0, 0, 1, 15, 2},
                                      {16, 16, 0, 0, 0, 1, 15, 2}, {8, 16, 0, 0, 0, 1, 15, 2}, {8, 16, 0, 0, 0, 1, 15, 2}};

// The message printer's sheet (archive 16, member 5, compressed): 18 tiles,
// 0-9 the digits, pixel values 0-2 by rule but for tile 9's first byte
// (0x31, kept by the recolouring); its seven symbols {byte offset, width};
// the text palettes (members 7 and 8) of 16 colours by rule.
constexpr uint32_t kPrinterSheet = 5, kPrinterTiles = 18;
inline uint8_t KitSheetPixel(uint32_t tile, uint32_t x, uint32_t y) { return (uint8_t)((tile + x + 2 * y) % 3); }
constexpr uint16_t kPrinterSymbols[7][2] = {{320, 16}, {384, 8}, {416, 8}, {448, 8}, {480, 8}, {512, 8}, {544, 8}};
inline uint16_t KitTextColour(uint32_t palette, uint32_t n) { return (uint16_t)(0x1000 * palette + 0x111 * n + 1); }

// The text printer: the continue arrow's four steps show its stored
// pictures 0, 1, 2, 1; the focus pictures (archive 16, member 6): four 24 x
// 32 pictures of pattern tiles (seed 3); the list menu cursor's character.
constexpr uint8_t kDownArrowTileOffsets[4] = {0, 1, 2, 1};
constexpr uint32_t kFocusMember = 6, kFocusSeed = 3;
constexpr uint16_t kCursorChar = 0x014F;  // 7 pixels wide, as the erase

// The window frames (archive 38): standard tiles of 9 (members 0, 1:
// seeds 0, 1), message boxes of 18 tiles (2 + s, seed 2 + s) and their
// palettes (26 + s, colours from 0x300 + 0x20 s) for styles 0-1, the
// standard palettes 25 (0x400) and 46 (0x500), the arrow's three 16 x 16
// pictures (22: 6 x 2 tiles, seed 5), the waiting icon (23: 16 x 2 tiles,
// seed 6). Signposts (archive 36): frame 30 tiles (member 0, seed 7), the
// palettes of three sign types (member 1, colours 0x600 + n), pictures 0-4
// of 24 tiles for type 1 (2 + p, seed 8 + p) and type 0 (33 + p, seed 13 + p).
constexpr uint32_t kFrameArchive = 38, kSignpostArchive = 36;
// The creature picture window's sprite: its animation (47: sequence 1 of
// seven frames), cells (48: two of one object), characters (49: the two
// 80 x 80 frames, 200 tiles, seed 20) and palette (50: colours 0x700 + n).
constexpr uint32_t kPicWindowAnimMember = 47, kPicWindowCellMember = 48, kPicWindowCharMember = 49;
constexpr uint32_t kPicWindowPlttMember = 50, kPicWindowCharSeed = 20;
constexpr uint32_t kFrameMembers = 51, kFrameArrowMember = 22, kFrameArrowSeed = 5;
constexpr uint32_t kFrameTileSeed(uint32_t member) { return member; }
constexpr uint16_t kFramePaletteBase(uint32_t member) {
  return member == 25 ? 0x400 : member == 46 ? 0x500 : (uint16_t)(0x300 + 0x20 * (member - 26));
}
constexpr uint32_t kSignpostMembers = 38;

// The character codes of the digits 0 of the two digit sets, and of A.
constexpr uint16_t kDigit0Set0 = 0x00A2, kDigit0Set1 = 0x0121, kLetterA = 0x012B;

// The message banks (archive 27, 751 members): bank 0 the texts below,
// bank 1 none, the banks of names by rule (the species names 237, the move
// names 750 ...); the other members are empty.
constexpr uint32_t kMessageArchive = 27, kMessageBanks = 751, kSpeciesBank = 237, kMoveBank = 750;
constexpr uint32_t kSpeciesNames = 12, kMoveNames = 8;
// Every bank of names, {bank, count}: entry n is KitName(bank, n).
constexpr uint32_t kNameBanks[][2] = {{kSpeciesBank, kSpeciesNames}, {kMoveBank, kMoveNames}, {239, 12}, {40, 99},
                                      {279, 5}, {280, 3}, {281, 13}, {284, 5}, {313, 30}, {21, 14},
                                      {238, kSpeciesNames}, {445, 2}, {729, 6}, {728, 6},
                                      {222, 537}, {10, 120}, {221, 40}, {265, 6}};
// The banks of the three location categories.
constexpr uint16_t kLocationBanks[3] = {284, 285, 286};
// Bank 0: a word, the empty text, a placeholder (slot 2), a text whose
// control the end cuts off, and a line break.
inline std::vector<std::vector<uint16_t>> KitBank0() {
  return {{0x12B, 0x12C, 0x12D}, {}, {0x12B, 0xFFFE, 0x0100, 2, 2, 0, 0x12C}, {0x12B, 0x12C, 0xFFFE, 0x0200, 3, 7},
          {0x12B, 0xE000, 0x12C}};
}
// Bank 3, the message milestone's: A, the player's name (slot 0), B, a
// number (slot 1), a wait that scrolls, then C and D.
constexpr uint32_t kMilestoneBank = 3;
inline std::vector<std::vector<uint16_t>> KitMilestoneBank() {
  return {{0x12B, 0xFFFE, 0x0100, 1, 0, 0x12C, 0xFFFE, 0x0100, 1, 1, 0x25BD, 0x12D, 0x12E}};
}
// The sentence words: category c's words are bank kWordBanks[c], entry n
// the name KitName(bank, n); category 4 holds the new game's greeting word
// (bank 287, entry 99), category 9 the 32 trendy sayings.
constexpr uint16_t kWordBanks[11] = {600, 601, 602, 603, 287, 605, 606, 607, 608, 609, 610};
constexpr uint16_t kWordCounts[11] = {10, 20, 5, 5, 100, 5, 5, 5, 5, 32, 5};
// Rows of (language, greeting): the first of language 2 names greeting 3.
constexpr uint8_t kLanguageToGreeting[6][2] = {{1, 0}, {2, 3}, {3, 1}, {2, 5}, {4, 2}, {5, 4}};
// The five sentence banks, 20 sentences each: sentence n of bank b is the
// letter A + b, then (n + 1) % 3 blanks (string placeholders of slots 0 and 1),
// a colour control between them, and the letter B.
constexpr uint16_t kSentenceBanks[5] = {620, 621, 622, 623, 624};
// The fixed drinks (share value, mildness, five flavours) and each fruit
// colour's flavour changes.
constexpr uint8_t kFixedDrinks[5][8] = {{0, 0, 0, 10, 0, 0, 0, 0}, {0, 0, 0, 0, 10, 0, 0, 0}, {0, 0, 0, 0, 0, 10, 0, 0},
                                        {0, 0, 0, 0, 0, 0, 10, 0}, {0, 0, 0, 0, 0, 0, 0, 10}};
constexpr int8_t kFlavourChanges[7][5] = {{10, 0, 0, 0, -2}, {0, 10, 0, -2, 0}, {0, 0, 10, 0, 0}, {-2, 0, 0, 10, 0},
                                          {0, -2, 0, 0, 10}, {5, 5, 0, 0, 0},  {0, 0, 5, 5, 5}};
// The safari zone's ten default arrangements of six area kinds.
constexpr uint8_t kSafariDefaultSets[10][6] = {{0, 1, 2, 3, 4, 5},  {6, 7, 8, 9, 10, 11}, {1, 3, 5, 7, 9, 11},
                                               {0, 2, 4, 6, 8, 10}, {11, 10, 9, 8, 7, 6}, {5, 4, 3, 2, 1, 0},
                                               {2, 2, 2, 2, 2, 2},  {3, 1, 4, 1, 5, 9},   {2, 6, 5, 3, 5, 8},
                                               {9, 7, 9, 3, 2, 3}};
// The ranked records' facility statistics (0-4) and game statistics (6-9,
// 12), and per rankings page its number of records and first record.
constexpr uint32_t kRankingStatIds[13] = {20, 22, 24, 26, 28, 0, 11, 12, 13, 14, 0, 0, 15};
constexpr uint8_t kRankingPages[8][2] = {{3, 0}, {2, 3}, {3, 5}, {2, 8}, {3, 10}, {0, 0}, {0, 0}, {0, 0}};
// The link slots whose parties fill a recording's header in a multi
// battle, one row by the own slot's bit 0.
constexpr uint8_t kHeaderLinkSlots[2][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}};
// The player's first four tower sentences: bank, number, two word
// categories (none) and entries.
constexpr uint8_t kTowerSentencePatterns[4][8] = {
    {0, 3, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, {2, 7, 0, 0, 0, 0, 0, 0}, {4, 19, 0, 0, 0, 0, 0, 0}};
inline std::vector<uint16_t> KitSentence(uint32_t bank, uint32_t n) {
  std::vector<uint16_t> s = {(uint16_t)(kLetterA + bank)};
  for (uint32_t i = 0; i < (n + 1) % 3; i++) {
    if (i) s.insert(s.end(), {0xFFFE, 0x0200, 1, 3});
    s.insert(s.end(), {0xFFFE, 0x0100, 1, (uint16_t)i});
  }
  s.push_back((uint16_t)(kLetterA + 1));
  return s;
}
// The wallpaper password's words (archive 214, member 0), one repeated,
// then kWallpaperMoreWords words from kWallpaperMoreFirst on, so that every
// byte a password holds has a place.
constexpr uint32_t kWallpaperArchive = 214;
constexpr uint32_t kWallpaperWords[6] = {3, 40, 7, 40, 0x1FFFF, 12};
constexpr uint32_t kWallpaperMoreWords = 250, kWallpaperMoreFirst = 2000;
// The bank as the game reads it: each word's low 16 bits.
inline std::vector<uint16_t> KitWallpaperBank() {
  std::vector<uint16_t> bank;
  for (uint32_t w : kWallpaperWords) bank.push_back((uint16_t)w);
  for (uint32_t i = 0; i < kWallpaperMoreWords; i++) bank.push_back((uint16_t)(kWallpaperMoreFirst + i));
  return bank;
}
// Bank 191, the common texts: entry n is the letter A + n % 26; 42 is
// "yes" and 43 "no" to the yes/no menu.
constexpr uint32_t kCommonBank = 191, kCommonEntries = 123, kYesEntry = 42, kNoEntry = 43;
// Bank kMoneyBank, the money box's: entry kMoneyLabel is the letter A,
// entry kMoneyValue the amount (slot 0); the others are empty.
constexpr uint32_t kMoneyBank = 435, kMoneyLabel = 30, kMoneyValue = 31;
inline std::vector<uint16_t> KitCommonText(uint32_t n) { return {(uint16_t)(kLetterA + n % 26)}; }
// Bank kMapAMsgBank, map A's script texts: entry n is 4 + 8 n letters from
// A.
constexpr uint32_t kMapATexts = 3;
inline std::vector<uint16_t> KitMapAText(uint32_t n) {
  std::vector<uint16_t> text;
  for (uint32_t i = 0; i < 4 + 8 * n; i++) text.push_back((uint16_t)(kLetterA + i % 26));
  return text;
}
// Bank 423, the save window: 0 the area (slot 0), 1-4 the labels (3 the
// index's), 5-8 the values (the name, badges, index count, hours and
// minutes), 9 and 10 spare, 11 the lower screen's index label. The tables
// name them: labels, values, the lower screen's items (message,
// alignment, row, colour) and two colours.
constexpr uint32_t kSaveStatsBank = 423;
inline std::vector<std::vector<uint16_t>> KitSaveStatsBank() {
  auto slot = [](uint16_t n) { return std::vector<uint16_t>{0xFFFE, 0x0100, 1, n}; };
  std::vector<std::vector<uint16_t>> m = {slot(0)};
  for (uint16_t n = 1; n <= 4; n++) m.push_back({(uint16_t)(kLetterA + n)});
  for (uint16_t n = 1; n <= 3; n++) m.push_back(slot(n));
  std::vector<uint16_t> time = slot(4);
  time.push_back((uint16_t)(kLetterA + 25));
  for (uint16_t c : slot(5)) time.push_back(c);
  m.push_back(time);
  m.push_back({(uint16_t)(kLetterA + 9)});
  m.push_back({(uint16_t)(kLetterA + 10)});
  m.push_back({(uint16_t)(kLetterA + 11)});
  return m;
}
constexpr uint32_t kSaveStatsLabels[5] = {0, 1, 2, 3, 4};
constexpr uint32_t kSaveStatsValues[4] = {5, 6, 7, 8};
constexpr uint32_t kSaveStatsBottomItems[9][4] = {{0, 2, 0, 0}, {1, 0, 1, 0}, {5, 1, 1, 1}, {2, 0, 2, 0}, {6, 1, 2, 1},
                                                  {11, 0, 3, 0}, {7, 1, 3, 1}, {4, 0, 4, 0}, {8, 1, 4, 1}};
constexpr uint32_t kSaveStatsColours[2] = {0x010200, 0x030400};
// Name n of the species or move bank: letters from A, n + 1 of them (at
// most 10).
inline std::vector<uint16_t> KitName(uint32_t bank, uint32_t n) {
  std::vector<uint16_t> name;
  for (uint32_t i = 0; i <= n % 10; i++) name.push_back((uint16_t)(kLetterA + (bank + n + i) % 26));
  return name;
}

// The graphics archive (archive 14) for a test screen: 16-colour
// characters of kGfxTiles tiles (member 0, and member 1 the same
// compressed), a 32 x 32 screen whose entry n is KitScreenEntry(n) (member
// 2), a palette of 256 colours KitColour(n) (member 3), a cell bank of two
// cells (member 4), an animation bank of one sequence (member 5),
// 256-colour characters of two tiles (member 6); and the resource lists
// naming them for sprites (members 7-10: characters 100 on the main screen,
// palettes 200 of one and 201 of two palettes, cells 300, animation 400)
// and a table of three sprite headers over them (member 11).
constexpr uint32_t kGfxArchive = 14, kGfxTiles = 6;
enum : uint32_t {
  kGfxChars = 0,
  kGfxCharsLz = 1,
  kGfxScreen = 2,
  kGfxPalette = 3,
  kGfxCells = 4,
  kGfxAnims = 5,
  kGfxChars256 = 6,
  kGfxCharList = 7,
  kGfxPlttList = 8,
  kGfxCellList = 9,
  kGfxAnimList = 10,
  kGfxSpriteHeaders = 11,
  kGfxMembers = 12,
};
// Archive 175 holds the graphics archive's lists and header table again,
// as members 0-4 (characters, palettes, cells, animations, headers).
constexpr uint32_t kSpriteListArchive = 175;
constexpr int32_t kSpriteChars = 100, kSpritePltt = 200, kSpritePltt2 = 201, kSpriteCells = 300, kSpriteAnims = 400;
constexpr int32_t kSpriteHeaders[3][8] = {{kSpriteChars, kSpritePltt, kSpriteCells, kSpriteAnims, -1, -1, 0, 1},
                                          {kSpriteChars, kSpritePltt2, kSpriteCells, -1, -1, -1, 0, 2},
                                          {kSpriteChars, kSpritePltt, kSpriteCells, kSpriteAnims, -1, -1, 0, 3}};
inline uint8_t KitTileByte(uint32_t tile, uint32_t i) { return (uint8_t)(((tile + i) % 15 + 1) | (((tile * 3 + i) % 16) << 4)); }
inline uint16_t KitScreenEntry(uint32_t n) { return (uint16_t)((n % kGfxTiles) | ((n % 3) << 12)); }
// The battle intros' archive 109: the graphics archive's palette,
// characters, cells and animations, a 256 x 192 screen whose entry n is
// KitIntroEntry(n), and its particle file.
// The fly landing's sprites.
constexpr uint32_t kFlyArchive = 93;
constexpr uint32_t kIntroArchive = 109, kIntroPalette = 0, kIntroChars = 1, kIntroScreen = 2, kIntroCells = 3,
                   kIntroAnims = 4, kIntroParticles = 5;
constexpr uint32_t kCaptureBanks[10] = {0x002 | 0x004, 0, 0x080, 0, 0x020 | 0x040, 0, 0x100, 0, 0x001, 0x010};
constexpr uint32_t kCaptureModes[4] = {1, 5, 0, 1};
inline uint16_t KitIntroEntry(uint32_t n) { return (uint16_t)((n % kGfxTiles) | (n % 2) << 10 | (n % 5) << 12); }
inline uint16_t KitColour(uint32_t n) { return (uint16_t)((n * 0x0421 + 7) & 0x7FFF); }
// The affine layers' row length by screen size code.
constexpr uint8_t kTilemapWidthBySize[6] = {16, 32, 32, 64, 64, 128};

// The test screen: its VRAM banks (the ten bank sets in the SDK's
// encoding: main backgrounds A, sub backgrounds C, main objects B), its
// layer (the ROM's 28-byte layout: a 32 x 32 text layer with a 2 KiB
// buffer, screen base 31, priority 1) and its window (8 bytes: layer 0 at
// column 2, row 20, 4 x 2 tiles, palette 15, first tile 16).
constexpr uint32_t kScreenBanks[10] = {0x001, 0, 0x004, 0, 0x002, 0, 0, 0, 0, 0};
constexpr uint8_t kScreenLayer[28] = {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x08, 0, 0, 0, 0, 0, 0,
                                      1, 0, 31, 0, 0, 1, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kScreenWindow[8] = {0, 2, 20, 4, 2, 15, 16, 0};

// The touch yes/no prompt (archive 152): two palettes of 16 colours from
// 0x700 (member 0), 24 pattern tiles compressed (member 1, seed 9), and
// each button's normal and pressed screens compressed, members 2-5 of 6 x
// 4 entries and 6-9 of 16 x 6; entry j of member m is KitPromptEntry(m, j).
constexpr uint32_t kPromptArchive = 152, kPromptMembers = 10;
constexpr uint16_t KitPromptEntry(uint32_t member, uint32_t j) { return (uint16_t)((member * 16 + j) % 24); }

// The touch list menus' buttons (archive 165): a palette of 16 colours
// from 0x800 (member 0) and 27 pattern tiles (member 1, seed 11).
// Archive 114: the pictures' shadow image (member 259, a scrambled 160 x 80
// image whose clear bytes are KitPictureByte) and palette (260), and a
// picture palette (member 0). The frame coordinates place slot s, frame f at
// (80 f, 80 s); the shadow shapes at (160 + 16 n, 160).
constexpr uint32_t kPictureArchive = 114, kShadowImage = 259, kShadowPalette = 260, kPicturePalette = 0;
constexpr uint16_t kShadowScrambleKey = 0x1234, kPicturePaletteBase = 0x100, kShadowPaletteBase = 0x300;
constexpr uint8_t KitPictureByte(uint32_t i) { return i < 2 ? 0 : (uint8_t)(i * 13 + 5); }
// Spot s of the spotted pictures: pixels (10 + 20 s, 10) and (11 + 20 s, 10),
// then the end marker.
constexpr uint8_t kSpotX(uint32_t s) { return (uint8_t)(10 + 20 * s); }
constexpr uint8_t kSpotY = 10;
constexpr uint32_t kTouchListArchive = 165;

// The picture motion scripts (archive 90, member = animation id): the
// sub-task kinds' {parameter words, word holding the target}; script 0
// ends at once; script 1 moves the picture 10 right, then 10 down, one step a
// frame, and ends; scripts 2-6 run one sub-task of kind 0-4 on x offset B,
// waited for, then end: a sine wave of amplitude 16 over 4 frames, a sweep of
// half a turn over 4, speed 2 plus 1 a frame for 3, a ramp of 30 over 3 (from
// the start value), and speed 4 to the limit 10; script 7 adds 5 to register
// 0 in a loop of 3 and moves by it; script 8 never yields.
constexpr uint32_t kScriptArchive = 90, kScripts = 9;
constexpr uint32_t kSubtaskKinds[5][2] = {{7, 1}, {7, 1}, {5, 0}, {4, 0}, {5, 0}};
Bytes KitScript(uint32_t id);

// The sprite tiles of creature pictures: the six regions of a plain and of
// a creature picture's sprite (in tiles of the cut rectangle), the default
// rectangles (frame 0 and frame 1 of a 160 x 80 picture) and the spotted
// species, ended by 495.
constexpr uint32_t kPlainRegions[6][4] = {{0, 0, 8, 8}, {8, 0, 2, 8}, {0, 8, 8, 2}, {8, 8, 2, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}};
constexpr uint32_t kCreatureRegions[6][4] = {{0, 0, 8, 4}, {0, 4, 8, 4}, {8, 0, 2, 8}, {0, 8, 10, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}};
constexpr uint32_t kPlainRect[4] = {0, 0, 10, 10}, kCreatureRect[4] = {10, 0, 10, 10};
constexpr uint32_t kTorofeSpecies = 327;

// The species pictures (archive 4, six files a species): species 1's
// front picture as a male (member 9, the picture of archive 114's member
// 259) and its palette (member 10). The picture window's sprite takes the
// resources of tag 89301 on the sub screen and the picture's two frames.
constexpr uint32_t kSpeciesPictureArchive = 4, kSpeciesPicture = 9, kSpeciesPicturePalette = 10;
constexpr uint16_t kSpeciesPaletteBase = 0x140;
constexpr int32_t kPicWindowTag = 89301;

// The text sprites' cell sizes {width, height, shape, size code} in
// tiles, tried in this order (1 x 1 last); archive 35's member n is a cell
// bank of one cell of size n.
constexpr uint32_t kCellBankArchive = 35;
constexpr uint8_t kCellSizes[12][4] = {{8, 8, 0, 3}, {8, 4, 1, 3}, {4, 8, 2, 3}, {4, 4, 0, 2}, {4, 2, 1, 2}, {2, 4, 2, 2},
                                       {4, 1, 1, 1}, {1, 4, 2, 1}, {2, 2, 0, 1}, {2, 1, 1, 0}, {1, 2, 2, 0}, {1, 1, 0, 0}};

// The save image's block table: 42 rows {id, slot}, block 41 (the
// storage boxes) alone in slot 1; each block's data size.
constexpr uint32_t kSaveBlocks = 42, kSaveBoxesBlock = 41;
// The ball maker's ball item per fruit colour.
constexpr uint16_t kPreklyBallItems[7] = {20, 21, 22, 23, 24, 25, 26};

// The location id ranges' bases: map places, then the two special ranges.
constexpr uint16_t kLocationRangeBases[3] = {0, 2000, 3000};

constexpr uint32_t kSaveBlockBytes[kSaveBlocks] = {92, 44, 1456, 1948, 1100, 128, 832, 480, 2176, 736, 5120, 32, 2100, 1120, 264, 1568, 448, 368, 1004, 5672, 14, 104, 248, 3016, 3744, 2240, 4088, 5760, 1672, 40, 8, 64, 8, 8, 1624, 1532, 4756, 2944, 128, 308, 3840, 74492};

// The billboard archive: member 0 a one-material model bound to its own
// 64-byte image "t" and 32-byte palette "p"; member 1 the animation
// texture, three 16 x 16 frame images of 64 bytes (filled 0xA0, 0xA1,
// 0xA2) and two palettes of 32 bytes (0xB0, 0xB1); member 2 the frame
// sequence: images 0, 1, 2 and palettes 0, 0, 1 from frames 0, 4 and 8
// (kit_billboard.h builds them).
constexpr uint32_t kBillboardArchive = 64, kBillboardModel = 0, kBillboardFrames = 1, kBillboardSequence = 2;

// The map objects' model archive: member 0 the billboard model, member 1
// the sprites' texture file (the billboard archive's frames), member 2 the
// billboard animation, members 3 and 4 the creatures' sequence sets 21 and
// 22 (resident; 22 is made to pick palette 1). Every sprite the kit shows
// has a graphics info row naming member 1, renderer kind 0 and billboard
// kind 0 (model id 0, its animation id 0, sequence table 0).
constexpr uint32_t kObjectModelArchive = 81, kObjectBillboardModel = 0, kObjectTextures = 1, kObjectBillboardAnim = 2;
constexpr uint32_t kCreatureSequenceMembers[2] = {3, 4};
// The field effect graphics: member 0 a billboard model, member 1 its
// frames' texture file, member 2 their animation (the billboard archive's).
// Members 35 and 105 the reflections' models (the same billboard model);
// member 106 the darkness's light circle, a textured model; members 129 and
// 104 the companion's closed and open ball, 164 the open ball's animation;
// 132 the form-change flash, 168 and 166 its two animations; the bubble's
// billboard 130, 140 and 28 (the effect billboard's), its sequence 169.
constexpr uint32_t kFieldEffectArchive = 103, kFieldEffectModel = 0, kFieldEffectTexture = 1, kFieldEffectAnim = 2,
                   kFieldEffectReflectionModel = 35, kFieldEffectLargeReflectionModel = 105, kFieldEffectLightCircle = 106,
                   kFieldEffectBallOpen = 104, kFieldEffectBallClosed = 129, kFieldEffectBallOpening = 164,
                   kFieldEffectFormFlash = 132, kFieldEffectFormFlashAnimations[2] = {168, 166},
                   kFieldEffectBubbleModel = 130, kFieldEffectBubbleAnimation = 140, kFieldEffectBubbleTexture = 28,
                   kFieldEffectBubbleSequence = 169, kFieldEffectMembers = 170;
// Every bubble shows the effect frames' pictures 0, 1 and 2 for 3, 2 and 4
// frames.
constexpr uint16_t kBubbleDurations[3] = {3, 2, 4};
// The ball's opening runs 10 frames; the form-change flash's animations 6
// and 9.
constexpr uint32_t kBallOpeningFrames = 10, kFormFlashFrames[2] = {6, 9};
// Members 40-59 the footprints (set B's ten, then set A's), 86 the surf
// mount: prop-style models with a shape and no texture. The fruit tree's
// puff: model 128, animation 149, frames' texture 26 (the billboard's).
constexpr uint32_t kFootprintMembers = 40, kSurfMountMember = 86, kPuffModelMember = 128, kPuffAnimMember = 149,
                   kPuffTextureMember = 26;
// The print of a step by previous facing and facing: straight steps the
// facing's, turns 4-9.
constexpr uint32_t KitTurnPrint(uint32_t previous, uint32_t facing) {
  return previous == facing ? facing : 4 + (previous * 3 + facing) % 6;
}
constexpr int32_t kSurfSpriteOffset[3] = {0, 0x5000, 0x4000};
// The puff plays frames 0-8 and holds; its five passes' speeds.
constexpr int32_t kPuffFrames[2][3] = {{0, 8, 1}, {0, 8, 1}};
constexpr int32_t kPuffSpeeds[5] = {0x1000, 0x2000, 0x1000, 0x2000, 0x4000};
// The ground-contact effects: splash models 29 and 30 with their 6-frame
// animations 134 and 135, the rock-climb mount 87 (prop-style models); the
// billboard kinds' models, animations and textures (the billboard's own),
// every frame sequence 0-12 held.
constexpr uint32_t kSplashModelMembers[2] = {29, 30}, kSplashAnimMembers[2] = {134, 135}, kRockClimbMember = 87;
constexpr int32_t kSplashFrames = 6;
constexpr uint32_t kGroundBillboardModels[] = {126, 127, 119, 121, 122, 123, 124, 118, 120, 125};
constexpr uint32_t kGroundBillboardAnims[] = {140, 141, 142, 143, 144, 145, 146, 147, 148};
constexpr uint32_t kGroundBillboardTextures[] = {25, 16, 18, 20, 21, 22, 23, 17, 19, 24};
constexpr const char *kGroundFrameTables[] = {"ov01_02209178", "ov01_02209190", "ov01_02209160",
                                              "ov01_022091A8", "ov01_022091D4", "ov01_02209200",
                                              "ov01_0220922C", "ov01_02209258", "ov01_022092A8"};
constexpr int32_t kGroundFrames[3] = {0, 12, 1};
// The marks: the warp-exit arrow 85 and the attached models 88-91
// (prop-style), the emote variants' sets 1 and 12, the arrow raised 2.0 in
// its second phase.
constexpr uint32_t kArrowMember = 85, kAttachedModelMembers[4] = {88, 89, 90, 91}, kEmoteVariantSets[2] = {1, 12};
constexpr const char *kMarkFrameTables[] = {"ov01_022092F0", "ov01_0220931C"};
constexpr int32_t kArrowPhaseLift = 0x2000;
// The shadows: models 92-95 (prop-style), by time of day an alpha of 31
// down to 15 and a scale 1.0 up to 1.25; the keyed model of sprite 1004
// (member 96) raised 1.0 over its object.
constexpr uint32_t kShadowMembers[4] = {92, 93, 94, 95}, kKeyedModelMember = 96;
constexpr int32_t kShadowAlphas[5] = {31 << 12, 27 << 12, 23 << 12, 19 << 12, 15 << 12};
constexpr int32_t KitShadowScale(uint32_t timeOfDay) { return 0x1000 + (int32_t)timeOfDay * 0x100; }
constexpr uint16_t kObjectKeyedModelSprite = 1004;
constexpr int32_t kKeyedModelOffset[3] = {0, 0x1000, 0};
// How far a billboard's reflection lies below the ground, by surface kind.
constexpr uint32_t kReflectionDepths[6] = {0x800, 0x1000, 0, 0x800, 0x1000, 0};
// The player's sprites of every state, the person's (3) and the lead's
// walking companion (429, renderer kind 16); sprite 1000 is of attribute
// class 1, not a billboard class (class 0 is); sprites 1001, 1002 and 1003 are
// of renderer kinds 4, 8 and 13.
constexpr uint16_t kObjectSprites[] = {0,   97,  21,  98,  178, 179, 258, 259, 176, 177, 180, 181, 407, 408,
                                       188, 189, 196, 197, 198, 199, 200, 201, 248, 249, 260, 261, 423, 424,
                                       297, 298, 3,   429, 1000, 1001, 1002, 1003, 1004, 415,
                                       262, 263, 264, 265, 266, 267, 268, 269, 270, 271, 272, 273, 274, 275,
                                       276, 277, 278, 279, 280, 281, 282, 283, 284, 285, 286, 287, 288, 289, 974};
// The fruit trees (262 bare, 263-269 bearing; renderer kind 18) and the
// fruits that drop from them (269 + the kit's fruit kinds 1-20).
constexpr uint16_t kObjectBareTreeSprite = 262, kObjectFruitSprite = 269;
constexpr bool KitIsTreeSprite(uint16_t sprite) { return sprite >= 262 && sprite <= 269; }
// The rock-smash records (archive 255) and headbutt trees (archive 254) by
// map: on map A a find one time in four from the default table; two
// regular trees and a special one, each of six tiles.
constexpr uint32_t kRockSmashArchive = 255, kHeadbuttArchive = 254;
constexpr uint16_t kMapARockChance = 25;
constexpr int16_t kMapATrees[3][6][2] = {
    {{7, 10}, {8, 10}, {7, 11}, {8, 11}, {6, 10}, {6, 11}},
    {{10, 10}, {11, 10}, {10, 11}, {11, 11}, {12, 10}, {12, 11}},
    {{5, 8}, {5, 9}, {4, 8}, {4, 9}, {3, 8}, {3, 9}},
};
// The fruit's bounce: up, then down to the ground it was raised 12 above.
constexpr int8_t kSkabrubelJumpDy[16] = {1, 1, 1, 0, -1, -1, -2, -2, -2, -2, -2, -1, -1, -1, 0, 0};
// The rock finds: each table its own items, row r of table t is 100 + 10t + r.
constexpr uint16_t KitRockItem(uint32_t table, uint32_t row) { return (uint16_t)(100 + 10 * table + row); }
// A regular tree is rare when its digit and its index are of one parity.
constexpr uint8_t KitRareTree(uint32_t digit, uint32_t tree) { return (uint8_t)((digit + tree + 1) % 2); }
// A statue sprite, drawn as the companion is (renderer kind 16).
constexpr uint16_t kObjectStatueSprite = 415;
constexpr uint16_t kObjectPlainSprite = 1000;
constexpr uint16_t kObjectKind4Sprite = 1001, kObjectKind8Sprite = 1002, kObjectKind13Sprite = 1003;
constexpr uint16_t kObjectCompanionSprite = 429;
// The companion of the creature with two looks redrawn in its first form.
constexpr uint16_t kObjectFormSprite = 974;
// Sequence table 0: the walking sequences 0-3 (3 the longest), 4, and 5-12
// of 21 frames each.
constexpr int32_t kObjectSequences[13][3] = {{0, 3, 0},  {4, 7, 0},  {8, 11, 0}, {0, 11, 0}, {12, 15, 0},
                                             {0, 20, 0}, {0, 20, 0}, {0, 20, 0}, {0, 20, 0}, {0, 20, 0},
                                             {0, 20, 0}, {0, 20, 0}, {0, 20, 0}};
// The companion's fixed offsets (x, z in whole units) by direction; no
// sprite has a model effect row.
constexpr int8_t kCompanionFixedOffsets[4][2] = {{0, 2}, {0, -2}, {6, 0}, {-6, 0}};
// The renderers' per-direction sequences (S, E, kinds 9 and 19) and
// frame-advance lists (statuses 6-8 of both layouts), each ending at a 0.
struct ObjectStepList {
  const char *name;
  std::vector<uint32_t> values;
};
inline const ObjectStepList kObjectStepLists[] = {
    {"ov01_02208A38", {0, 1, 2, 3}},
    {"ov01_022089F8", {5, 9, 6, 10, 7, 11, 8, 12}},
    {"ov01_02208A18", {3, 2, 1, 0}},
    {"ov01_02208A28", {1, 1, 1, 1}},
    {"ov01_02208A64", {4096, 8192, 2048, 0, 0, 0, 0}},
    {"ov01_02208A80", {2048, 2048, 4096, 0, 0, 0, 0, 0}},
    {"ov01_02208A48", {1024, 2048, 3072, 0, 0, 0, 0}},
    {"ov01_022089D8", {4096, 0, 0, 0}},
    {"ov01_02208AA0", {8192, 4096, 0, 0, 0, 0, 0, 0}},
};

// The particle archive: member 0 holds the particle file.
constexpr uint32_t kParticleArchive = 62;
// Its file: two resources (curves, behaviours, a child) and a texture that shares
// the first one's image.
inline Bytes ParticleFile() {
  romfix::SplEmitterDef a;
  a.flags = 1;
  a.radius = 8192;
  a.emissionCount = 0x1800;
  a.particleLife = 20;
  a.scaleAnm = {0, 0x10, 0, 0x10, 0, 0x08, 64, 192, 0, 0, 0, 0};
  a.alphaAnm = {0xFF, 0x7F, 0, 0, 0, 200, 0, 0};
  a.gravity = {0, 0, 0xC0, 0xFF, 0, 0, 0, 0};
  a.random = {0x40, 0, 0x40, 0, 0x40, 0, 4, 0};
  romfix::SplEmitterDef b;
  b.flags = 1u << 16 | 2;
  b.radius = 4096;
  b.texture = 1;
  b.colorAnm = {0x1F, 0, 0x00, 0x7C, 5, 10, 15, 0, 4, 0, 0, 0};
  b.child = {0x01, 0, 0, 0, 0x00, 0x08, 8, 0, 64, 31, 0, 0, 2, 0, 1, 0, 0, 0, 0, 0};
  b.convergence = {0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0x08, 0, 0};
  romfix::SplTextureDef t0{2 | 1u << 4 | 1u << 8, Bytes(64, 0x1B), Bytes{0x00, 0x00, 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C}};
  romfix::SplTextureDef t1{2 | 1u << 4 | 1u << 8 | 1u << 17, {}, Bytes{0xFF, 0x7F, 0x00, 0x00, 0x1F, 0x00, 0x1F, 0x7C}};
  return romfix::SplResource({a, b}, {t0, t1});
}

// The battle intros' particles: two short-lived emitters (8 and 12 frames
// of emission, particles of 6) that delete themselves, one texture.
inline Bytes IntroParticleFile() {
  romfix::SplEmitterDef a;
  a.flags = 1 | 1u << 14;
  a.radius = 4096;
  a.emissionCount = 0x1000;
  a.emitterLife = 8;
  a.particleLife = 6;
  romfix::SplEmitterDef b = a;
  b.emitterLife = 12;
  romfix::SplTextureDef t0{2 | 1u << 4 | 1u << 8, Bytes(64, 0x1B), Bytes{0x00, 0x00, 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C}};
  return romfix::SplResource({a, b}, {t0});
}

// A particle system's default look-at: position, up, target.
constexpr int32_t kParticleCamera[3][3] = {{0, 0, 0x10000}, {0, 0x1000, 0}, {0, 0, 0}};

// The screen fades' parameter records: 43 of 64 bytes, each type's layout
// at its start. Even types cover, odd types uncover; the sector sweeps a
// turn in 28 steps.
constexpr uint32_t kFadeTypes = 43, kFadeRecord = 64, kSectorSweep = 65535 / 28;
Bytes FadeParams();

// The extra chunks' first sectors (hall of fame 3 sectors, the battle hall
// 1, each recording 2).
constexpr uint32_t kExtraChunkSectors[6] = {35, 38, 39, 41, 43, 45};
// The recent-caller lists' {start, length} in their 8 bytes.
constexpr uint8_t kCallerListPlaces[3][2] = {{0, 3}, {3, 3}, {6, 2}};
// The roamers' 41 locations: location i on map 100 + i but location 3 on
// map A (a roamer met there); each location's neighbours the ones beside it
// in its range (0-15, 16-40), so location 15's only neighbour is 14.
constexpr uint16_t kRoamerLocationOnMapA = 3;
constexpr uint32_t KitRoamerMap(uint32_t location) { return location == kRoamerLocationOnMapA ? kMapA : 100u + location; }
// Tree i bears kind i % 20 (the table holds kind + 1); tree 127 none.
constexpr uint8_t KitTreeKind(uint32_t tree) { return tree == 127 ? 0 : (uint8_t)(tree % 20 + 1); }
// The species left out of the two completeness counts.
constexpr uint16_t kNationalMythicals[9] = {151, 251, 385, 386, 489, 490, 491, 492, 493};
constexpr uint16_t kOlvarMythicals[2] = {490, 491};
// The wide counters; score event n adds 10 (n + 1) points.
constexpr uint8_t kWideStats[] = {0, 2, 36, 72, 74};
constexpr uint16_t KitScoreMod(uint32_t event) { return (uint16_t)(10 * (event + 1)); }
// Seven rows {base icon, form icon, species, form}.
constexpr uint16_t kFormOverrides[7][4] = {{10, 520, 386, 1}, {10, 521, 386, 2}, {11, 530, 413, 1}, {11, 531, 413, 2},
                                           {12, 540, 492, 1}, {13, 545, 487, 1}, {14, 546, 479, 3}};
// The ten built-in rule sets by rule (set i: name "A"+i, value 0x100 + i,
// counts 3 + i and i, limits 5i - 20 and 20 - 5i, flags i); selection ->
// set (set 9 has no selection; 5 is the stored one's).
constexpr uint8_t kRulesetIndexes[12] = {0, 1, 2, 3, 4, 0, 5, 6, 7, 8, 1, 2};

void Add16(Bytes &b, uint16_t v);
void Add32(Bytes &b, uint32_t v);
// Built-in rule set `set` (32 bytes).
inline Bytes KitRuleset(uint32_t set) {
  Bytes r;
  auto add16 = [&](uint16_t v) { r.push_back((uint8_t)v), r.push_back((uint8_t)(v >> 8)); };
  add16((uint16_t)(kLetterA + set));
  for (int i = 1; i < 12; i++) add16(0xFFFF);
  add16((uint16_t)(0x100 + set));
  r.push_back((uint8_t)(3 + set));
  r.push_back((uint8_t)set);
  r.push_back((uint8_t)(int8_t)(5 * (int)set - 20));
  r.push_back((uint8_t)(int8_t)(20 - 5 * (int)set));
  r.push_back((uint8_t)set);
  r.push_back(0);
  return r;
}
// The edition's tables (index into kEditions).
std::vector<Table> Tables(uint32_t edition);
// Archive n's path in the ROM's file tree.
inline std::string ArchivePath(uint32_t n) {
  return "a/" + std::to_string(n / 100) + "/" + std::to_string(n / 10 % 10) + "/" + std::to_string(n % 10);
}
// The edition's files.
std::vector<romfix::File> Files(uint32_t edition);

// The records fuzz entry's seeds that the kit's writers make, by file name
// (checked against the ones under engines/e/fuzz/e_records).
struct Seed {
  std::string name;
  Bytes bytes;
};
std::vector<Seed> RecordsSeeds();
// Map A's events file; the map events fuzz entry's seeds (each an events
// archive, checked against the ones under engines/e/fuzz/e_mapevents).
Bytes MapAEventsMember();
Bytes MapBEventsMember();
std::vector<Seed> MapEventsSeeds();
// The land data archive of the kit, and the terrain fuzz entry's seeds
// (checked against the ones under engines/e/fuzz/e_terrain).
Bytes LandDataArchive();
std::vector<Seed> TerrainSeeds();
// The script fuzz entry's seeds: archives 12 of the kit's banks, of the
// core commands, and of offsets and code past their member.
std::vector<Seed> ScriptSeeds();
// The encounter fuzz entry's seeds: tables with the lead's and repel's
// bytes after them.
std::vector<Seed> EncountersSeeds();

// The friendship changes: rows by event, columns below 100, to 199, from 200.
constexpr int8_t kFriendshipMods[][3] = {{5, 3, 2}, {5, 3, 2}, {1, 1, 0}, {3, 2, 1}, {1, 1, 0},
                                         {1, 1, 1}, {-1, -1, -1}, {-5, -5, -10}, {-5, -5, -10}};

// The creature data: species records (archive 2, one a species and form,
// empty past the kit's), growth tables (archive 3), learnsets (archive 33)
// and move records (archive 11). Species A is of growth rate 0 and either
// gender; B genderless, of rate 1, learning seven moves by level 40; C
// female only, with a learnset longer than its 21 entries; D of a growth
// rate past the eight; 292 of one HP.
constexpr uint32_t kSpeciesArchive = 2, kGrowthArchive = 3, kLearnsetArchive = 33, kMoveArchive = 11;
constexpr uint32_t kSpeciesMembers = 508, kMoveMembers = 468;
constexpr uint16_t kSpeciesA = 1, kSpeciesB = 2, kSpeciesC = 3, kSpeciesD = 4, kSpeciesOneHp = 292;
// The legendary set a script asks the party for, and the form list the
// count of forms of species 412 starts from (one entry a party slot).
// The gift accessories (39): 61-99, the single ones.
inline std::vector<uint8_t> KitGiftAccessories() {
  std::vector<uint8_t> ids;
  for (uint8_t id = 61; id < 100; id++) ids.push_back(id);
  return ids;
}
// The three props whose animation the safari's flags pick.
constexpr uint16_t kFlagAnimatedPropModels[4] = {90, 91, 92, 0};
constexpr uint16_t kZhofovSpecies[3] = {10, 11, 9};
// The athletics record boards: rows a board, and the data card (plus one)
// that shows a record; board 0's row 3 waits for card 1. Bank 277: message
// 2 the time with minutes in slot 0 and seconds in slot 1, 3 and 1 the
// hidden row's halves, 4 on the records' names.
constexpr uint8_t kRecordBoardRows[3] = {10, 10, 9};
constexpr uint32_t kRecordBoardBank = 277, kRecordBoardGatedRecord = 3, kRecordBoardGateCard = 1;
constexpr uint16_t kInitialFormList[6] = {1, 0xFFFE, 0xFFFD, 0xFFFC, 0xFFFB, 0xFFFA};
constexpr uint8_t kSpeciesABase[6] = {45, 49, 49, 45, 65, 65}, kSpeciesBBase[6] = {60, 62, 63, 60, 80, 80};
constexpr uint8_t kSpeciesAFriendship = 70, kSpeciesAAbilities[2] = {10, 20}, kSpeciesATypes[2] = {12, 3};
// Experience for level n: n cubed (rate 0, and 2-7), five quarters of it
// (rate 1).
constexpr uint32_t KitExp(uint32_t rate, uint32_t level) {
  return rate == 1 ? level * level * level * 5 / 4 : level * level * level;
}
// Species A's learnset {level, move}, and B's seven.
constexpr uint16_t kLearnsetA[][2] = {{1, 1}, {1, 2}, {7, 3}, {10, 4}, {10, 5}, {12, 6}};
constexpr uint16_t kLearnsetB[][2] = {{5, 11}, {10, 12}, {15, 13}, {20, 14}, {25, 15}, {30, 16}, {40, 17}};
constexpr uint16_t kLearnsetCFirst = 20, kLearnsetCEntries = 25;
// The regional index numbers (archive 138 member 0): species 1-300 their
// own number, the others none.
constexpr uint32_t kRegionalArchive = 138, kRegionalSpecies = 300;
// Move m's base points: 35 for move 1, else 5 to 40 by m.
constexpr uint8_t KitMovePP(uint32_t move) { return move == 1 ? 35 : (uint8_t)((move % 8 + 1) * 5); }

// The walking companion's overworld models (archive 141, 4 bytes a
// record: byte 1 the size class, bytes 1-2 the object's parameter 1): the
// first model of each species, species B's female model next to its own,
// species C's three forms; species 492's first model lies past the
// sprites, 493's just inside. Species B is large (size class 1). Map A
// lets every companion walk, its neighbour only small ones, B none.
constexpr uint32_t kCompanionModelArchive = 141, kCompanionModels = 567, kCompanionFormsOfC = 2;
constexpr uint16_t KitCompanionModel(uint32_t species) {
  return species == 492 ? 566 : species == 493 ? 560 : (uint16_t)(species + (species > 2) + (species > 3 ? 2 : 0));
}
constexpr uint8_t KitCompanionSizeClass(uint32_t model) { return model == 2 || model == 3 ? 1 : 0; }
constexpr uint8_t kMapAFollowMode = 2, kNeighbourFollowMode = 1;
constexpr uint16_t kCompanionRefusingMaps[2] = {111, 335};
// The first of the four commands of each turning category (1-3).
constexpr uint32_t kFollowTurnCommands[3] = {24, 28, 32};
// The companion's hop into its ball: the height and depth steps of its
// eight frames and its two movements; the movement cycle's rows (row r's
// column c is kCompanionCycleRows[r] + c); the step bob of each follow mode.
constexpr int8_t kCompanionHopHeights[8] = {2, 3, 3, 2, 1, 0, -1, -2};
constexpr int8_t kCompanionHopDepths[8] = {1, 1, 2, 2, 1, 1, 0, 0};
constexpr uint32_t kCompanionHopMovements[2] = {0, 1};
constexpr uint32_t kCompanionCycleRows[4] = {60, 64, 68, 72};
constexpr int32_t KitCompanionBob(uint32_t mode, uint32_t step) { return (int32_t)((mode + 1) * 0x100 * (step % 8)); }

// The snow's drift period and fall speed of each quarter of its 800
// spawns; the darkness's light circle: its start scale and growth divisor.
constexpr int32_t kSnowDriftPeriods[4] = {12, 10, 8, 6};
constexpr int32_t kSnowFallSpeeds[4] = {1, 2, 3, 4};
constexpr float kCircleStartScale = 0.5f;
constexpr double kCircleGrowthDivisor = 24.5;
// The weather graphics (archive 63): the graphics archive's characters,
// palette, cells and animation for every sprite set (members 0-3), its
// palette, characters and screen for the background sets (4-6), and the
// four resource lists (cells 55, animations 56, characters 57, palettes
// 58) of five sets, set n's resources numbered kWeatherResIds + n. The ROM's
// cells of the weather table: sprite set, background set and work size of
// weathers 0, 1, 2, 3 and 7; background row 6 (mist) names members 4-6.
constexpr uint32_t kWeatherArchive = 63, kWeatherSets = 5, kWeatherBgMist = 6;
constexpr int32_t kWeatherResIds = 6300;
constexpr int32_t kWeatherRomCells[5][3] = {{0xFFFF, -1, 0}, {0, -1, 40}, {0, -1, 40}, {0, -1, 40}, {0xFFFF, -1, 0}};

// The evolution tables (archive 34, member = species, F's format): A
// (never, then level 16 to B); B by friendship (any time, day, night);
// C by trade (always; holding item 9); D by used items 80 (any), 81 (male
// to 9, female to 10); 5 by personality at level 5; 6 at place 24; 7
// after an empty entry by a party member B; 64 by trade; 172 by
// friendship. Item 500's hold effect keeps evolutions off.
constexpr uint32_t kEvolutionArchive = 34;
struct KitEvolution {
  uint16_t species;
  uint16_t entries[7][3];
};
constexpr KitEvolution kKitEvolutions[] = {
    {1, {{14, 0, 0}, {4, 16, 2}}},
    {2, {{1, 0, 3}, {2, 0, 4}, {3, 0, 5}}},
    {3, {{6, 9, 7}, {5, 0, 6}}},
    {4, {{7, 80, 8}, {16, 81, 9}, {17, 81, 10}}},
    {5, {{11, 5, 14}, {12, 5, 15}}},
    {6, {{24, 0, 16}}},
    {7, {{0, 0, 99}, {21, 2, 17}}},
    {64, {{5, 0, 65}}},
    {172, {{1, 0, 25}}},
};

// The athletics performance records (archive 169, member = species +
// form, 20 bytes): species A three base stars each, between 1 and 5;
// species B one base star, between 4 and 5. Nature 0 moves its five
// scores by 0, 30, -30, 100, -100; the others by nothing.
constexpr uint32_t kPerformanceArchive = 169, kPerformanceRecords = 8;
constexpr int8_t kNature0PerformanceMods[5] = {0, 30, -30, 100, -100};

// Breeding: species A of egg groups 5 and 6 hatching after 3 cycles, C
// of 6 and 7; 132 breeds with anyone (group 13), 5 with nobody (15). The
// egg-move list (archive 231): A's moves 4, 20000 and 6; B's eighteen
// (more than the sixteen kept); D's last, unended at the member's end. An
// egg of C is D unless a parent holds item 255.
constexpr uint8_t kSpeciesAEggGroups[2] = {5, 6}, kSpeciesCEggGroups[2] = {6, 7}, kSpeciesAHatchCycles = 3;
constexpr uint16_t kBreedingDitto = 132, kBreedingNever = 5;
constexpr uint32_t kEggMoveArchive = 231;
// The migration park's member: per species its land quarter (0 none, every
// fifth species), water quarter, catching points and encounter weight.
constexpr uint32_t kParkArchive = 125;
constexpr uint8_t KitParkLand(uint32_t species) { return (uint8_t)(species % 5); }
constexpr uint8_t KitParkWater(uint32_t species) { return (uint8_t)(species % 4 + 1); }
constexpr uint8_t KitParkPoints(uint32_t species) { return (uint8_t)(species % 50 + 10); }
constexpr uint8_t KitParkWeight(uint32_t species) { return (uint8_t)(species % 7 + 5); }
constexpr uint16_t kEggMoveList[] = {20001, 4,  20000, 6,  20002, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
                                     40,    41, 42,    43, 44,    45, 46, 47, 20004, 9, 8};
constexpr uint16_t kIncenseRow[3] = {3, 255, 4};

// The forms: the appliance forms' moves (form 0 none); the wild held
// items' odds by row; the species kept out of the facilities (the first
// two the kit's 150 and 151) and the mythical ones; two ball capsules of
// seals (archive 185, member 0).
constexpr uint16_t kFormMoves[6] = {0, 315, 56, 59, 403, 437};
constexpr uint16_t kItemOdds[4][2] = {{50, 95}, {45, 95}, {30, 90}, {0, 100}};
constexpr uint16_t kFrontierBanned[18] = {150, 151, 249, 250, 251, 382, 383, 384, 385,
                                          386, 483, 484, 487, 489, 490, 491, 492, 493};
constexpr uint16_t kMythical[9] = {151, 251, 385, 386, 489, 490, 491, 492, 493};
constexpr uint32_t kCapsuleArchive = 185, kCapsules = 2;
// Wild held items: species 8 may hold 17 or 18, species 9 always 17.
constexpr uint16_t kWildHolder = 8, kWildAlwaysHolder = 9, kWildHeldItems[2] = {17, 18};

// The items (archive 17, member = item, F's 36-byte record; archive 18 the
// icons: member 0 the animation, 1 the cells, 2 every item's characters,
// 3 its palette). Pockets: balls 1-16 and 492-499 pocket 2, 17-79 pocket 1,
// mails 137-148 pocket 5, berries 149-212 pocket 4, machines 328-427 pocket
// 3, key items 428-491 pocket 7 (registrable, neither given nor thrown),
// item 536 pocket 9 (none), the rest pocket 0. Item n's older number is
// n + 2 for items 1-100; machine n teaches move n + 1; the price is
// KitItemPrice. Item 17 restores 20 hit points (a party-use record), item
// 18's party-use byte is 0x5A with kind 0; item 500's hold effect is 64,
// 501's 130.
constexpr uint32_t kItemDataArchive = 17, kItemGfxArchive = 18, kItemIds = 537;
constexpr uint16_t kBicycle = 450, kBadPocketItem = 536, kFreeItem = 535, kCoinCase = 444, kDowsingMachine = 471,
                   kCheckOnlyItem = 452, kOldRod = 445, kHoney = 94, kEscapeRope = 78, kHealingItem = 17,
                   kBerry = 149, kMachine = 328, kWaterStone = 84, kBerryPots = 447, kMufirkReport = 448;
// Field uses: the bicycle 4, the dowsing machine 26, item 452 only a check
// that refuses (2), the old rod 16, honey 14, the escape rope 21, item 17
// 1 (on a creature), berry 149 8, machine 328 6, the water stone 20, the
// berry pots 24, the report 25, every other item 0 (the key items'
// message).
inline uint8_t KitItemFieldUse(uint32_t item) {
  switch (item) {
  case kBicycle: return 4;
  case kDowsingMachine: return 26;
  case kCheckOnlyItem: return 2;
  case kOldRod: return 16;
  case kHoney: return 14;
  case kEscapeRope: return 21;
  case kHealingItem: return 1;
  case kBerry: return 8;
  case kMachine: return 6;
  case kWaterStone: return 20;
  case kBerryPots: return 24;
  case kMufirkReport: return 25;
  default: return 0;
  }
}
// The registered items' dialog window (layer 3) and its frame's tiles and
// palette.
constexpr uint8_t kItemMessageWindow[6] = {3, 2, 19, 27, 4, 12};
constexpr uint16_t kItemMessageBaseTile = 1, kItemMessageFrame[2] = {0x3E0, 11};
// The general mart's stock: {item, least badge level}; the ball (4) from
// level 1, item 17 from level 2, the item given away (535) from level 1,
// the rest from levels past 6 (never).
constexpr uint16_t kMartBadgeStock[19][2] = {{4, 1}, {17, 2}, {kFreeItem, 1}, {20, 3}, {21, 4}, {22, 5}, {23, 6},
                                             {24, 7}, {25, 7}, {26, 7}, {27, 7}, {28, 7}, {29, 7}, {30, 7},
                                             {31, 7}, {32, 7}, {33, 7}, {34, 7}, {35, 7}};
constexpr uint16_t kPocketCounts[8] = {165, 40, 24, 101, 64, 12, 30, 50};
inline uint32_t KitItemPocket(uint32_t item) {
  if ((item >= 1 && item <= 16) || (item >= 492 && item <= 499)) return 2;
  if (item >= 17 && item <= 79) return 1;
  if (item >= 137 && item <= 148) return 5;
  if (item >= 149 && item <= 212) return 4;
  if (item >= 328 && item <= 427) return 3;
  if (item >= 428 && item <= 491) return 7;
  return item == kBadPocketItem ? 9 : 0;
}
// Item 535 is given away (price 0).
inline uint16_t KitItemPrice(uint32_t item) { return item == 0 || item == kFreeItem ? 0 : (uint16_t)(100 + 10 * item); }
// Item n's record as archive 17 holds it.
Bytes KitItemRecord(uint32_t item);

// The opponent trainers (records archive 55, parties 56, message entries
// 57 with their start offsets in 131): trainer 1 of class 5, two creatures
// of format 0 (the second's override 0x11); trainer 2 of class 7 (a female
// class) of format 3, one creature holding item 9 and knowing move 218;
// trainer 3 naming nine creatures where its member holds three; trainer 4
// of format 5; trainer 5 the only one that fights alone (the others' battle
// type is kTrainerBattleType). Messages: trainer 1 kinds 0 and 1, trainer 2
// kind 0.
constexpr uint32_t kTrainerArchive = 55, kTrainerPartyArchive = 56, kTrainerMessageArchive = 57,
                   kTrainerOffsetsArchive = 131, kTrainers = 6, kSingleTrainer = 5;
// The trainer who watches the column two tiles east of the player's spot on
// map A: object 2 at (9, 12) facing north, seeing 3 tiles; its script names
// trainer 5. Scripts from 3000 name trainers from 1.
constexpr uint16_t kMapATrainerId = 2, kMapATrainerX = 9, kMapATrainerZ = 12, kMapATrainerRange = 3,
                   kMapATrainerScript = 2999 + kSingleTrainer;
constexpr uint8_t kFemaleClass = 7, kTrainerBattleType = 0x40;

// The terrain of battle background bg.
constexpr uint32_t KitTerrain(uint32_t bg) { return (bg * 3 + 1) % 13; }

// A creature as the game makes it, in its stored form: the species' base
// friendship and first ability, the growth table's experience for the
// level, all six strengths `ivs`, the moves given with their base points,
// the species' name, ball 4, language 2, edition 7, first owner kKitOtId
// named "PLAYER"; the party part at full HP with the stats of the level
// and the kit's natures.
struct KitCreatureSpec {
  uint16_t species;
  uint8_t level, ivs;
  uint32_t personality;
  std::vector<uint16_t> moves;
};
constexpr uint32_t kKitOtId = 0x0001E240;
romfix::Bytes KitPartyCreature(const KitCreatureSpec &c);
romfix::Bytes KitStoredCreature(const KitCreatureSpec &c);
// The kit's stat of a creature: index 0 the maximum HP, 1-5 the others.
uint32_t KitStat(const KitCreatureSpec &c, uint32_t index);
// The saved game's party (species A at level 10, B at level 7) and its
// stored creature (C at level 5, box 3 slot 0).
constexpr uint32_t kKitStoredBox = 3;
std::vector<KitCreatureSpec> KitParty();
KitCreatureSpec KitStored();

// The creature fuzz entry's seeds: a party block then the first bytes of a
// storage block; the trainer fuzz entry's: four 20-byte trainer records
// then the party archive (members 1-4 theirs).
std::vector<Seed> VoskelSeeds();
// The saved map objects fuzz entry's seeds (block 10).
std::vector<Seed> MapObjectsSeeds();
std::vector<Seed> AreaSeeds();
// The land data fuzz entry's: the kit's blocks, and sections past their
// bounds.
std::vector<Seed> LandDataSeeds();
// The light fuzz entry's: the outdoor file, and one past its ranges.
std::vector<Seed> LightsSeeds();
// The texture animation entry's: the kit's archive 139, and lists past
// their member, frames and ends.
std::vector<Seed> TexAnimSeeds();
// The photo spot entry's: one spot, and members short, empty and long.
std::vector<Seed> PhotoSeeds();
// A partner's trainer card as another machine sends it (1648 bytes): the
// name given (8 codes at most), money and a signature row, its check value
// over the bytes with both trailing fields 0, the sender's play-time
// reference; arrived.
constexpr size_t kPartnerCardBytes = 1648, kPartnerCardNameCodes = 8;
inline void PutPartnerCardField(Bytes &b, size_t at, uint32_t value, size_t width) {
  for (size_t i = 0; i < width; i++) b[at + i] = (uint8_t)(value >> (8 * i));
}
inline Bytes PartnerCardNamed(const std::vector<uint16_t> &name) {
  constexpr size_t check = 1644, arrival = 1646, nameAt = 8;
  Bytes card(kPartnerCardBytes, 0);
  card[0] = 7, card[1] = 2, card[3] = 1;
  card[4] = 1 << 1 | 1 << 2;  // the play-time reference and a female trainer
  PutPartnerCardField(card, 6, 0x00FF, 2);
  for (size_t i = 0; i < name.size() && i < kPartnerCardNameCodes; i++)
    PutPartnerCardField(card, nameAt + 2 * i, name[i], 2);
  for (size_t i = 0; i < 8; i++) card[24 + i] = (uint8_t)(0x10 + i);  // the sender's own pointer
  PutPartnerCardField(card, 32, 5000, 4);
  PutPartnerCardField(card, 44, 12345, 2);
  for (size_t i = 108; i < 108 + 64; i++) card[i] = 0x5A;
  uint16_t sum = 0;
  for (size_t i = 0; i < kPartnerCardBytes; i += 2) sum ^= (uint16_t)(card[i] | card[i + 1] << 8);
  PutPartnerCardField(card, check, sum, 2);
  PutPartnerCardField(card, arrival, 1, 2);
  return card;
}
inline Bytes PartnerCard() { return PartnerCardNamed({0x121, 0x122, 0x123, 0x124, 0xFFFF}); }
std::vector<Seed> FieldLinkSeeds();
std::vector<Seed> ScriptLinkSeeds();
std::vector<Seed> PhoneBookSeeds();
// The companion rules fuzz entry's seeds: a rules member's length, it, then a reaction.
std::vector<Seed> CompanionRulesSeeds();
std::vector<Seed> TrainerSeeds();
// The day care fuzz entry's seeds: block 7, then the egg-move member.
std::vector<Seed> DaycareSeeds();
// The bag fuzz entry's seeds: block 3, the item records, operations.
std::vector<Seed> BagSeeds();
Bytes KitTrainerParties();
std::vector<Bytes> KitTrainerRecords();

// The save image's layout, and the saved game that fills the blocks and
// extra chunks the kit writes by field (kit_save.cpp), whole and as save.bin.
romfix::ESaveLayout SaveLayout();
romfix::ESaveGame FilledSaveGame();
Bytes FilledSaveFile();
// The filled game's first mirror and the chunks' first copies: the save
// fuzz entry's seed.
constexpr uint32_t kFilledSeedBytes = 0x2F000;

// The arrival pictures: 25 rows on maps 900-924 but row 7 on map 903 too
// (row 3 is the one found); archive 150 holds palette 0, the variants'
// character data 1-4 and screens 5-8.
constexpr uint32_t kPreviewArchive = 150, kPreviewMapBase = 900;
constexpr uint32_t KitPreviewMap(uint32_t row) { return row == 7 ? kPreviewMapBase + 3 : kPreviewMapBase + row; }

// The photo spots (archive 256): spot 0 poses the party on map B, spot 1 a
// special subject with the lead and hides the kit's prop model; archive
// 263 holds the camera frame's palette, tiles and screen.
constexpr uint32_t kPhotoSpotArchive = 256, kPhotoCameraArchive = 263;
constexpr uint16_t kPhotoSpotX = 3, kPhotoSpotZ = 6, kPhotoSpotTitle = 5, kPhotoSpotByte9 = 2;
constexpr uint16_t kPhotoSubjectSprite = kObjectPlainSprite, kPhotoHiddenModel = 1;

// The tutors: entry j teaches move 20 + j (entry 0 move 2, which species A
// knows) for j + 1 coins, tutor j % 4. The tutor file gives species A
// every entry, species B entries 1 and 5 and species 479 in form 3 entry 2.
constexpr const char *kTutorLearnsetPath = "data/fielddata/tutor_learnset.bin";
constexpr uint32_t kTutorMoves = 52, kTutorRecords = 505, kTutorRecordB = 1, kTutorRecordFomaend3 = 502;
constexpr uint16_t KitTutorMove(uint32_t j) { return (uint16_t)(j == 0 ? 2 : 20 + j); }
constexpr uint8_t KitTutorPrice(uint32_t j) { return (uint8_t)(j + 1); }
constexpr uint8_t KitTutorNumber(uint32_t j) { return (uint8_t)(j % 4); }
// The stat judge's messages by stat, the gift creature's moves, the
// standard texts' archive members.
constexpr uint16_t kStatJudgeMessages[6] = {60, 61, 62, 63, 64, 65};
constexpr uint16_t kSpikyEarMoves[4] = {7, 8, 9, 10};
constexpr uint16_t kStdMsgVaix[4] = {400, 191, 237, 750};
// The card-flip rooms' lucky machines: luck 1 and luck 2 in room 0 (21
// machines) and in the other rooms (14).
constexpr uint32_t kSlotLuck[2][2] = {{5, 3}, {2, 2}};
// The battle hall's creature lists (archive 74): list n is member 2n,
// list 1 the kit's species 1 and 2, 25 and 494.
constexpr uint32_t kHallListArchive = 74, kHallLists = 16;
constexpr uint16_t kHallList1[] = {1, 25, 2, 494};
// The friendship room's three statue places (tiles x, z).
constexpr uint8_t kStatuePlaces[3][2] = {{2, 3}, {4, 3}, {6, 3}};

// The overlay commands' fuzz entry's seeds: two party creatures, then the
// commands' operands as one repeated pattern.
std::vector<Seed> FieldCmdsSeeds();


// The walking companion's reactions. Archive 222: member 0 the general
// rules (the first twelve slots empty, so map rules come first), member
// kMapASection + 1 map A's section (one rule, chance kCompanionMapChance);
// archive 223 the reactions, archive 224 their movements, archive 233
// the species bytes (species n: byte n - 1 = n); bank 265 the companion's
// texts, script 9700 (bank 144) the talk.
constexpr uint32_t kCompanionRuleArchive = 222, kCompanionReactionArchive = 223, kCompanionMovementArchive = 224;
constexpr uint32_t kCompanionSpeciesByteArchive = 233, kCompanionMessageBank = 265, kCompanionTexts = 6;
constexpr uint16_t kCompanionScript = 9700, kCompanionScriptBank = 144;
constexpr uint8_t kCompanionMapChance = 50;
// Reactions: 1 the map's (a hop with sound 1500, icon 2, text 1, mood +10,
// friendship +3), 2 the general one (text 2, mood +1, friendship +1), 3 a
// question (text 3, follow-ups 4 and 5), 4 an accessory gift (accessory
// 7), 5 a mark gift (mark 2).
constexpr uint16_t kCompanionMapReaction = 1, kCompanionGeneralReaction = 2, kCompanionQuestion = 3;
constexpr uint16_t kCompanionAccessoryReaction = 4, kCompanionMarkReaction = 5, kCompanionReactions = 5;
constexpr uint16_t kCompanionSound = 1500;
constexpr uint8_t kCompanionAccessory = 7, kCompanionMark = 2;
// The nature class of nature n is n % 5 + 1; the marks are data 181-185
// with masks 1, 2, 4, 8 and 0.
constexpr uint8_t kCompanionMarkMasks[5] = {1, 2, 4, 8, 0};

struct CompanionRule {
  uint8_t hp = 0;
  uint32_t word1 = 0;  // mood, friendship, nature, gender, status, pocket, type, athletics
  uint8_t tileClass = 0, species = 0, mark = 0;
  uint32_t word2 = 0;  // weather, facing, people, time; the reaction in bits 22-31
  uint16_t map = 0, tile = 0;
  uint8_t extra = 0, chance = 100;
  uint16_t flag = 0;
};
inline Bytes CompanionRuleBytes(const CompanionRule &r) {
  Bytes b;
  auto add = [&](uint32_t v, int n) {
    for (int i = 0; i < n; i++) b.push_back((uint8_t)(v >> 8 * i));
  };
  add(r.hp, 1), add(r.word1, 4), add(r.tileClass, 1), add(r.species, 1), add(r.mark, 1), add(r.word2, 4);
  add(r.map, 2), add(r.tile, 2), add(r.extra, 1), add(r.chance, 1), add(r.flag, 2);
  return b;
}
constexpr uint32_t CompanionReactionBits(uint32_t reaction) { return reaction << 22; }

struct CompanionStep {
  uint16_t movement = 0xFFFF, message = 0, sound = 0;
  uint8_t icon = 0, wait = 0;
};
struct CompanionReaction {
  CompanionStep steps[5];
  uint32_t choice = 0;
  uint16_t first = 0, second = 0;
  int8_t friendship = 0, mood = 0;
  uint8_t accessory = 0, mark = 0;
};
inline Bytes CompanionReactionBytes(const CompanionReaction &r) {
  Bytes b;
  auto add = [&](uint32_t v, int n) {
    for (int i = 0; i < n; i++) b.push_back((uint8_t)(v >> 8 * i));
  };
  for (const CompanionStep &s : r.steps) add(s.movement, 2), add(s.message, 2), add(s.sound, 2), add(s.icon, 1), add(s.wait, 1);
  add(r.choice, 4), add(r.first, 2), add(r.second, 2), add((uint8_t)r.friendship, 1), add((uint8_t)r.mood, 1);
  add(r.accessory, 1), add(r.mark, 1);
  return b;
}
// A movement record: facing + 1 (0 keep, 255 end), frames, x, height and z
// offsets, whether the step's sound plays.
struct CompanionMove {
  uint8_t facing = 0, frames = 1;
  int8_t dx = 0, dy = 0, dz = 0;
  uint8_t sound = 0;
};
inline Bytes CompanionMovementBytes(const std::vector<CompanionMove> &moves) {
  Bytes b;
  for (const CompanionMove &m : moves)
    b.insert(b.end(), {m.facing, m.frames, (uint8_t)m.dx, (uint8_t)m.dy, (uint8_t)m.dz, m.sound, 0, 0});
  return b;
}
// The kit's members of archives 222, 223 and 224.
std::vector<Bytes> KitCompanionRules();
std::vector<Bytes> KitCompanionReactions();
std::vector<Bytes> KitCompanionMovements();

} // namespace ekit
