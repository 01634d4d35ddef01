// The field map's kit (kit_fieldmap.cpp): light sets, areas, props and
// their models, textures and animations, the material/shape table.
#pragma once
#include <array>
#include <vector>

#include "fkit.h"
#include "g3d_resfix.h"
#include "romfix/ffieldmapfix.h"
#include "romfix/fgfxfix.h"

namespace fkit {

// Light sets (archive 176, members 0-3): each has two templates, morning
// until noon (21,600) with light 0 white from above, then afternoon until
// midnight with light 0 blue and light 1 red.
constexpr uint32_t kLightArchive = 176, kLightSets = 4, kLightNoon = 21600, kLightMidnight = 43200;
std::vector<romfix::FLightTemplate> KitLightTemplates(uint32_t set);

// Areas (archive 42, one per map header id): area n has prop set n % 2,
// map texture set 0, and light set 1 (indoors) for building B, else 0.
// Prop set 0 lists models 1 and 2 (with their textures in archive 71),
// set 1 none. Archive 44's set 0 has two textures; archive 40 holds the
// fallback model 0 (with a texture of its own), a sign (1) and a mill (2).
// The mill turns: its list (archive 111) names animation 0 of archive 110,
// 4 frames; list 3 names it for one-shot use, loaded when asked. The
// material/shape table draws the sign by one pair.
constexpr uint32_t kAreaRecords = 256, kAreaPropModels = 26, kSignModel = 1, kMillModel = 2, kMillFrames = 4;
constexpr uint32_t kPropModelArchive = 40, kAreaArchive = 42, kPropListArchive = 43, kMapTextureArchive = 44,
                   kPropTextureArchive = 71, kPropAnimArchive = 110, kPropAnimListArchive = 111;
constexpr const char *kMaterialShapePath = "data/fieldmap/mat_shp.bin";
inline uint16_t KitAreaLightSet(uint32_t area) { return area == kMapB ? 1 : 0; }
// The edge colours: outdoors 0x1000 + i, indoors 0x2000 + i; a placed
// prop's scale is 1.0.
// The bicycle slope props' models; prop set 0 lists the first, which map A
// places at (14, 20) over its slope's top tile (14, 19) and bottom tile
// (14, 20). Its two ripples (bottom, top) are animations 6 and 7.
constexpr uint32_t kSlopeModels[2] = {5, 6};
// The marsh tram (prop set 0's last model): no map places it; its one-shot
// list names the mill's animation.
constexpr uint32_t kTramModel = 475;
// The water-level gym: its blue, green and orange buttons (models 239-241,
// animations 12-14 of archive 110, two frames each) stand on map A's
// tiles (6-8, 3); its water (242) is loaded by the gym itself. Map A's
// tiles (26-28, 2) are the gym's high, middle and low ground.
constexpr uint32_t kWaterGymButtonModels[3] = {239, 240, 241}, kWaterGymWaterModel = 242, kWaterGymButtonFrames = 2;
// The gear gym: a flat gear (243) and an upright one (244); room r has
// 3, 6 and 13 gears, gear i at (2 + i, 0, 4) with flags KitGearFlags, the
// upright ones every third; the rooms' rectangles are 1 x 1 tiles at
// (i, 10 + room) and rotation k of a room lists its rectangles k, k + 1, ...
constexpr uint32_t kGearModels[2] = {243, 244}, kGearRoomGears[3] = {3, 6, 13}, kGearRoomRegions[3] = {12, 16, 20},
                   kGearRoomListed[3] = {6, 11, 14};
inline uint8_t KitGearFlags(uint32_t i) { return (uint8_t)((i % 3 == 2 ? 0x08 : 0) | (i % 2 ? 0x04 : 0) | (i % 4)); }
// Room 0's lists as its rotation table gives them.
constexpr uint8_t kGearRoom0Lists[4][6] = {{0, 2, 4, 5, 10, 11}, {0, 1, 5, 6, 9, 10}, {0, 3, 6, 7, 8, 9}, {2, 3, 4, 7, 8, 11}};
// The moving-platform gym, laid out on building B's floor: floor props
// 300-302; platform 0 slides east-west (295) over (5-9, 10), platform 1
// north-south (294) over (12, 12-16), platform 2 is a lift (296) at
// (15, 10) from the ground to floor 1; platform i of 3-23 a lift parked on
// floor i % 4 at (i, 26) or (i, 27). Each floor's collision map blocks its
// border, the ground also (20, 10).
constexpr uint32_t kPlatformFloorModels[3] = {300, 301, 302}, kPlatformEastWestModel = 295,
                   kPlatformNorthSouthModel = 294, kPlatformLiftModel = 296, kPlatformGymWallX = 20,
                   kPlatformGymWallZ = 10;
struct KitPlatformPath {
  uint32_t model;
  uint8_t a[3], b[3], floorA, floorB;
};
inline KitPlatformPath KitPlatform(uint32_t i) {
  if (i == 0) return {kPlatformEastWestModel, {5, 0, 10}, {9, 0, 10}, 0, 0};
  if (i == 1) return {kPlatformNorthSouthModel, {12, 0, 12}, {12, 0, 16}, 0, 0};
  if (i == 2) return {kPlatformLiftModel, {15, 0, 10}, {15, 10, 10}, 0, 1};
  const uint8_t f = (uint8_t)(i % 4);
  return {kPlatformLiftModel, {(uint8_t)i, (uint8_t)(10 * f), 26}, {(uint8_t)i, (uint8_t)(10 * f), 27}, f, f};
}
// The dark maze gym's rooms: room 0 is map A with doors 0-2 on its warps'
// tiles (5, 1) and (9, 9) and a tile without a warp (3, 8), its clue
// area 4 x 2 tiles at (20, 20) whose only allowed tiles are its second
// row's last two; room 1 is the east neighbour with doors 3 and 4 and an
// open 2 x 2 area at (36, 5). Tiles are map A's local ones.
constexpr int32_t kMazeRoomMaps[2] = {100, 101}, kMazeFirstDoor[2] = {0, 3}, kMazeDoors[2] = {3, 2};
constexpr int32_t kMazeClueX[2] = {20, 36}, kMazeClueZ[2] = {20, 5}, kMazeClueWidth[2] = {4, 2}, kMazeClueDepth[2] = {2, 2};
constexpr int16_t kMazeDoorTiles[2][3][2] = {{{5, 1}, {9, 9}, {3, 8}}, {{40, 2}, {41, 2}, {0, 0}}};
constexpr uint8_t kMazeRoom0Grid[8] = {1, 1, 1, 1, 1, 1, 0, 0};
// The flower clock: hands 303 (hour) and 304 (minute) on (11, 13); its
// states show 12:00, 3:20, 6:30, 12:10 and 12:40; hour mark i at
// i * 5461 + 7; both flower banks planted in states 0-2. State s's face
// blocks (5 + s, 7) and the centre (11, 13), its fountain row (1 + s, 19);
// its jump tile is (11, 22 - s) across (axis 0) for even states, along z
// for odd ones.
constexpr uint32_t kClockHandModels[2] = {303, 304};
constexpr int16_t kClockTimes[5][2] = {{0, 0}, {3, 20}, {6, 30}, {0, 10}, {0, 40}};
inline uint16_t KitClockHourMark(uint32_t i) { return (uint16_t)(i * 5461 + 7); }
// The punching-bag gym on building B's floor (object tiles; the tables
// hold them two tiles south): bag 0 at (12, 10) slides east to the wall
// at (20, 10), bag 1 at (12, 14) into stack 0 at (16, 14), bag 2 at
// (14, 18) west onto the west-stopping rail at (10, 18), bag 3 at (8, 20)
// east over such a rail at (10, 20) to the wall at (14, 20), bag 4 at
// (12, 26) north onto the stop tile (12, 22), bag 5 at (19, 12) against
// the wall at (20, 12); the rest stand out of the way, stacks 1-10 on
// (2-11, 4). Walls line the border. A slide takes the camera along past
// 3 tiles north or south, 5 west or east.
constexpr int32_t kBagTiles[9][2] = {{12, 10}, {12, 14}, {14, 18}, {8, 20}, {12, 26}, {19, 12}, {24, 24}, {26, 24}, {28, 24}};
inline std::array<int32_t, 2> KitTireStackTile(uint32_t i) {
  return i == 0 ? std::array<int32_t, 2>{16, 14} : std::array<int32_t, 2>{(int32_t)(i + 1), 4};
}
constexpr int32_t kBagCameraDistance[4] = {3, 3, 5, 5};
inline uint8_t KitBagRail(uint32_t x, uint32_t z) {
  if (x == 0 || z == 0 || x == 31 || z == 31) return 1;
  if ((x == 20 && (z == 10 || z == 12)) || (x == 14 && z == 20)) return 1;
  if (x == 10 && (z == 18 || z == 20)) return 5;
  if (x == 12 && z == 22) return 4;
  return 0;
}
constexpr uint32_t kMapAWaterGymButtonX = 6, kMapAWaterGymButtonZ = 3, kMapAWaterGymGroundX = 26,
                   kMapAWaterGymGroundZ = 2;
constexpr uint32_t kMapASlopeX = 14, kMapASlopeTopZ = 19, kMapASlopeBottomZ = 20, kSlopeFrames = 3;
constexpr uint16_t kOutdoorEdgeBase = 0x1000, kIndoorEdgeBase = 0x2000;
std::vector<romfix::Bytes> KitPropModels();
// One prop model: a root node and one material, with a texture of its own
// or the area's.
inline romfix::Bytes KitPropModel(const std::string &name, bool ownTexture) {
  g3dfix::Model m(name, {"root"}, {g3dfix::Material("mat")});
  m.box[3] = m.box[4] = m.box[5] = 0x1000;
  m.boxPosScale = 4096, m.boxInvPosScale = 4096;
  if (!ownTexture) return g3dfix::Bmd0({m});
  m.texBinds = {{"own", {0}}};
  g3dfix::TexData data;
  data.images.assign(64, 0x33);
  return g3dfix::Bmd0({m}, {{"own", (3u << 26) | (1u << 20) | (1u << 23), 64}}, data);
}

// The area name sign's frames (archive 160): for window types 0-2, the
// 85 pattern tiles of seed 40 + type and the palette 0x3000 + 16 x type.
constexpr uint32_t kMapNameFrameArchive = 160, kMapNameFrameTypes = 3, kMapNameFrameSeed = 40;
constexpr uint16_t kMapNamePaletteBase = 0x3000;

// The field camera types: each its own distance, tilt, turn, field of
// view and clipping; type 16 is orthographic, the rest perspective.
struct KitCamera {
  int32_t distance;
  uint16_t x, y, z;
  uint8_t projection;
  uint16_t fieldOfView;
  int32_t nearClip, farClip;
};
constexpr uint32_t kCameraTypes = 17, kOrthographicCamera = 16;
inline KitCamera KitCameraType(uint32_t type) {
  return {0x29AEC1 + (int32_t)type * 0x8000, (uint16_t)(0xD602 + type * 0x100), (uint16_t)(type * 0x400), 0,
          (uint8_t)(type == kOrthographicCamera ? 1 : 0), (uint16_t)(0x05C1 + type * 8), 0x96000 + (int32_t)type * 0x1000,
          0x5C2000 + (int32_t)type * 0x10000};  // past the camera's distance: the player's surroundings are in view
}

// The door searches' model lists (20 ids, unused ones all ones) and the
// sideways transitions' (4). The kit's door is model 70 of prop set 0, on
// map A's door tile (5, 1); its open and close animations (1 and 2 of
// archive 110, 3 frames each) load only when it is walked through.
// Map A's honey tree (model 26) stands north of (20, 8); its three
// shaking animations are loaded with the area and attached when asked.
constexpr uint32_t kHoneyTreeModel = 26, kMapAHoneyTreeX = 20, kMapAHoneyTreeZ = 7;
// Map A's healing machine (model 123) at (28, 2) with its monitor (124)
// east of it; prop set 0 lists them and the ball (517), whose glow and the
// monitor's are one-shot animations 8 and 9 (kHealFrames frames each).
constexpr uint32_t kHealMachineModel = 123, kHealMonitorModel = 124, kHealBallModel = 517, kMapAHealX = 28,
                   kMapAHealZ = 2, kHealFrames = 5;
// The elevator car (model 498) at (28, 4): its down and up runs are
// one-shot animations 10 and 11.
constexpr uint32_t kElevatorModel = 498, kMapAElevatorX = 28, kMapAElevatorZ = 4;
// The containment units (model 496) at (30, 4): their running and
// switching-off animations, 12 and 13, load with the area.
constexpr uint32_t kContainmentUnitsModel = 496, kMapAUnitsX = 30, kMapAUnitsZ = 4, kUnitsRunFrames = 4,
                   kUnitsOffFrames = 6;
constexpr uint32_t kDoorModel = 70, kSidewaysModel = 9, kMapADoorX = 5, kMapADoorZ = 1, kDoorFrames = 3;
inline std::vector<uint32_t> KitDoorModelIDs() {
  std::vector<uint32_t> ids = {kDoorModel, 75, 298, 427, 442, 456, 484};
  ids.resize(20, 0xFFFFFFFFu);
  return ids;
}
inline std::vector<uint32_t> KitSidewaysModelIDs() { return {kSidewaysModel, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}; }

// The villa's furniture: item 0 solid over tiles (2-3, 4) with a second,
// open entry; item 1 solid at (6, 6) with the script passed over unless
// facing up; item 2 solid over (8-9, 2); the rest open rows of item 19.
// Item n's model is 100 + n, its script 5000 + n (item 1's 10100); prop
// set 0 lists item 0's model.
struct KitVillaEntry {
  uint16_t id, solid;
  int32_t x, y, z;
  int16_t x0, z0, x1, z1;
};
constexpr uint32_t kVillaEntries = 23, kVillaItems = 20, kVillaPassedOverScript = 10100;
inline std::vector<KitVillaEntry> KitVillaFurnitures() {
  std::vector<KitVillaEntry> e = {{0, 1, 0x28000, 0, 0x48000, 2, 4, 3, 4},
                                  {0, 0, 0x38000, 0, 0x58000, 2, 5, 3, 5},
                                  {1, 1, 0x68000, 0, 0x68000, 6, 6, 6, 6},
                                  {2, 1, 0x90000, 0, 0x28000, 8, 2, 9, 2}};
  e.resize(kVillaEntries, {19, 0, 0, 0, 0, 30, 30, 30, 30});
  return e;
}
inline uint32_t KitVillaModel(uint32_t item) { return 100 + item; }
inline uint32_t KitVillaScript(uint32_t item) { return item == 1 ? kVillaPassedOverScript : 5000 + item; }

// Texture animations (archive 155): the table animates "land0" of map
// texture set 0 through frames 0, 1 and 2 (durations 0, 1 and 0), and a
// "lake" no area has. Each animation file holds three frame images of the
// texture's 128 bytes, frame i of animation a filled with 0xA0 + 16a + i.
constexpr uint32_t kTexAnimArchive = 155, kTexAnimFrameSize = 128;
inline std::vector<romfix::FTextureAnimation> KitTextureAnimations() {
  return {{"land0", {{0, 0}, {1, 1}, {2, 0}}}, {"lake", {{0, 3}, {1, 3}}}};
}

inline romfix::Bytes KitTextureAnimationFrames(uint8_t fill, uint32_t frames = 3) {
  std::vector<g3dfix::Texture> textures;
  g3dfix::TexData data;
  for (uint32_t i = 0; i < frames; i++) {
    textures.push_back({"frame" + std::to_string(i),
                        (3u << 26) | (1u << 20) | (1u << 23) | (uint32_t)data.images.size() / 8, kTexAnimFrameSize});
    data.images.insert(data.images.end(), kTexAnimFrameSize, (uint8_t)(fill + i));
  }
  data.palettes.assign(32, 0x11);
  data.paletteNames = {{"p", 0, 0}};
  return g3dfix::Btx0(textures, data);
}


// Height plates in a map's own frame (x and z from -256 to 256 units):
// the west half flat at 0, the east half a slope rising a sixteenth of a
// unit a unit eastwards (its normal (-1/16, 1, 0), constant 0), one strip.
// Its top, 16 units up at the east edge, is less than a step's 20 above
// the next map's flat west half: the border is walked both ways.
inline romfix::FHeights KitSlopeHeights() {
  romfix::FHeights h;
  const int32_t half = 256 * 4096;
  h.points = {{-half, -half}, {0, half}, {half, -half}};
  h.normals = {{0, 4096, 0}, {-256, 4096, 0}};
  h.constants = {0};
  h.plates = {{0, 1, 0, 0}, {1, 2, 1, 0}};
  h.strips = {{half, 2, 0}};
  h.access = {0, 1};
  return h;
}
// The height of the slope at x (raw units): x / 16 east of the middle, 0 west.
inline int32_t KitSlopeHeightAt(int32_t x) { return x > 0 ? x / 16 : 0; }

// Land data of map A (cell (3, 3) of the main matrix, member kLandA) and
// its east neighbour (kLandEast), over their tiles: a one-model map model, the slope and two
// props each (the sign at the map's centre, the mill a tile east of it on
// map A, two tiles on the neighbour). The members between stay as they are.
// Their map model draws the ground in kKitGroundColour (the other maps'
// draws nothing).
constexpr uint32_t kLandMapA = kLandA, kLandMapEast = kLandEast;
constexpr uint16_t kKitGroundColour = 6 | 20 << 5 | 5 << 10;
std::vector<romfix::FProp> KitMapProps(uint32_t member);
// The archive's members with those two put in (and as many added before
// them as the archive lacks, each as the first).
std::vector<romfix::Bytes> KitWithMapLand(std::vector<romfix::Bytes> land);
// Heights of one flat plate at 0 over the whole map.
inline romfix::FHeights KitFlatHeights() {
  romfix::FHeights h;
  const int32_t half = 256 * 4096;
  h.points = {{-half, -half}, {half, half}};
  h.normals = {{0, 4096, 0}};
  h.constants = {0};
  h.plates = {{0, 1, 0, 0}};
  h.strips = {{half, 1, 0}};
  h.access = {0};
  return h;
}
// The falls' heights: north of the map's middle row (z < 0 in its own
// frame, rows 0-15) a plate kFallsHeight up, south of it one at 0; two
// strips split at the middle.
inline romfix::FHeights KitFallsHeights() {
  romfix::FHeights h;
  const int32_t half = 256 * 4096;
  h.points = {{-half, -half}, {half, 0}, {-half, 0}, {half, half}};
  h.normals = {{0, 4096, 0}};
  h.constants = {-kFallsHeight, 0};
  h.plates = {{0, 1, 0, 0}, {2, 3, 0, 1}};
  h.strips = {{0, 1, 0}, {half, 1, 1}};
  h.access = {0, 1};
  return h;
}
// Land data over `attributes` with the one-model map model and the given
// heights (flat ones for the maps without props, building B's among them).
inline romfix::FLand KitLandOver(const std::vector<uint16_t> &attributes, const romfix::FHeights &heights) {
  romfix::FLand d;
  d.attributes = attributes;
  d.model = g3dfix::Bmd0({g3dfix::Model("land", {"root"}, {g3dfix::Material("ground")})});
  d.heights = romfix::FHeightSection(heights);
  return d;
}
inline romfix::Bytes KitLandMember(const std::vector<uint16_t> &attributes) {
  return romfix::FLandData(KitLandOver(attributes, KitFlatHeights()));
}

// The weather archive (65): the sprite resource tables (members 63, 64, 61,
// 62 for characters, palettes, cells, animations) give sprite set n
// resource id n over one 8 x 8 particle (members 0-3); background set n
// shows palette 4, tiles 5 and screen 6, but set 6 (the fog layers')
// palette 7, tiles 8 and screen 9. The ROM rows: clear and id 1 neither,
// rain set 2 with work 248, flashes, the flicker layer and the drifting
// snow layer (sprites 1, set 5) their own.
constexpr uint32_t kWeatherArchive = 65, kWeatherSpriteSets = 10, kWeatherBgSets = 12, kWeatherFogBgSet = 6;
constexpr uint32_t kWeatherRomRows[6][3] = {{0xFFFF, 0xFFFF, 0}, {0xFFFF, 4, 192}, {0, 2, 248},
                                            {0xFFFF, 0xFFFF, 24},  {0xFFFF, 11, 192}, {1, 5, 248}};
inline uint32_t KitWeatherBgMember(uint32_t set, uint32_t part) { return (set == kWeatherFogBgSet ? 7 : 4) + part; }
// The weathers' speed tables: heavy rain's multipliers by cycle phase
// (one a zero, which acts as 1), the drifting snow's periods (one a zero)
// and fall speeds, the blizzard's gusts (phase 1 a strong one that doubles
// its bursts), the diagonal drift's speeds and the layer kind's gusts
// (phases 2 and 5 below -5).
inline std::vector<int32_t> KitHeavyRainSpeeds() { return {1, 2, 0, 1, 3}; }
inline std::vector<int32_t> KitDriftPeriods() { return {4, 0, 3, 5}; }
inline std::vector<int32_t> KitDriftFallSpeeds() { return {1, 2, 1, 3}; }
inline std::vector<int32_t> KitSnowGustX() { return {-4, -9, -6, -3}; }
inline std::vector<int32_t> KitSnowGustY() { return {2, 3, 1, 2}; }
inline std::vector<int32_t> KitDiagonalX() { return {-3, -4, -5, -6, -4, -3, -2, -3}; }
inline std::vector<int32_t> KitDiagonalY() { return {1, 2, 2, 3, 2, 1, 1, 2}; }
inline std::vector<int32_t> KitDiagonalGusts() { return {-2, -4, -8, -3, -1, -7, -2, 0}; }
inline uint8_t KitWaveOffset(uint32_t i) { return (uint8_t)(i % 8); }
inline uint8_t KitHazeDensity(uint32_t i) { return (uint8_t)(i * 3); }
// A background member's fill: palette colours 0x500 + member, tiles of
// colour index member.
constexpr uint16_t kWeatherColourBase = 0x500;

// The field effect renderer kinds each kind of map loads: the ground's
// effects and the two model-only kinds outside, the emotes and the
// digger's effects underground.
// The ground effects' first animation rows end at these frames: grass and
// ripples play 12, muddy grass 2, the landing dust 9.
constexpr uint32_t kKitGrassSwayFrames = 12, kKitMudGrassSwayFrames = 2, kKitDustFrames = 9;
// The tire stacks' (toppling, standing) and the bag's models; the topple
// plays animations 8-11 (members 160-163 again).
constexpr uint32_t kKitGymModelMembers[3] = {21, 22, 23}, kKitToppleAnimIndices[4] = {8, 9, 10, 11};
// The beam's tables: step s of direction d moves it (0x1000 d + 0x10000 s,
// 0, 0x100 s) and scales it (4096, 4096, 0x4000 s + 0x100 d); direction d
// turns it (90 d, 370 + d, 0xFFF0 - d) degrees.
inline std::array<int32_t, 3> KitBeamOffset(uint32_t d, uint32_t s) {
  return {(int32_t)(0x1000 * d + 0x10000 * s), 0, (int32_t)(0x100 * s)};
}
inline std::array<int32_t, 3> KitBeamScale(uint32_t d, uint32_t s) {
  return {4096, 4096, (int32_t)(0x4000 * s + 0x100 * d)};
}
inline std::array<uint16_t, 4> KitBeamAngles(uint32_t d) {
  return {(uint16_t)(90 * d), (uint16_t)(370 + d), (uint16_t)(0xFFF0 - d), 0};
}
// The underground's floor textures grow by this a tick; their models are
// members 25-57.
constexpr double kKitFloorTextureGrowth = 0.25;
// The berry patches' moisture models (members 18, 19, 93) and the sparkle
// (model 109, sequence 181, texture 14), which plays frames 0-2 and holds,
// five times at these speeds.
constexpr uint32_t kKitMoistureMembers[3] = {18, 19, 93};
constexpr int32_t kKitSparkleSpeeds[5] = {4096, 8192, 4096, 0x800, 4096};
inline int32_t KitUmbWorldDustLift(uint32_t variant) { return (int32_t)(variant + 1) * 0x1000; }
inline std::vector<uint32_t> KitDefaultEffectKinds() { return {0, 1, 2, 4, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 34}; }
inline std::vector<uint32_t> KitUmbWorldEffectKinds() { return {2, 4, 23, 34}; }
inline std::vector<uint32_t> KitUndergroundEffectKinds() { return {5, 6, 7, 8, 9, 10, 34}; }

// The field effect archive (107, members 0-180): the ground effects'
// billboard models (83-86, 88-90, 107, 108, 157-159; 85 and 108 the emote
// bubbles'), their sequences (170-177, 180: frames 0, 1 and 2 from frames 0,
// 4 and 8) and textures (0-5, 7-9, 12, 13: three 64-byte frames filled 0xC0 + member + frame), the
// one-model effects' models (15-17, 21-24, 58, 78, 81, 82, 91, 92, 111) and
// animations (160-167, 3 frames); the members between are empty.
// The footprints' twenty pieces are members 112-131 (sand, then snow).
// The field moves' effect objects (archive 141): the rock's model 3 with
// animations 0-2, the broken obstacle's (and the climb's dust) model 8
// with 4-7, the waterfall's spray 11 with 9-10 and splash 14 with 12-13;
// each animation's frame count is KitEffectObjectFrames. The obstacle
// kinds 1 and 2 run at priority 1024 on 384 bytes of work.
constexpr uint32_t kEffectObjectArchive = 141, kEffectObjectMembers = 15, kObstaclePriority = 1024, kObstacleWork = 384;
inline bool KitEffectObjectIsModel(uint32_t member) { return member == 3 || member == 8 || member == 11 || member == 14; }
inline uint16_t KitEffectObjectFrames(uint32_t member) {
  switch (member) {
  case 0: return 4;
  case 1: return 6;
  case 2: return 5;
  case 12: return 5;
  case 13: return 8;
  case 9: case 10: return 4;
  default: return 3;
  }
}
constexpr uint32_t kFieldEffectArchive = 107, kFieldEffectMembers = 228, kFieldEffectAnimFrames = 3;
// The rididirozo riruv's rotation: a joint animation of a frame a degree.
constexpr uint32_t kRiruvRotationMember = 197, kRiruvRotationFrames = 360;
// Its props: kind k draws model k (members 198-222); the obstacles (22,
// 23) run animation set 0 (member 223, 12 frames), the others none; kind
// 5 is shared; kind 4 sits 2.0 higher; a ghost platform bobs by
// KitRiruvBob(n).
constexpr uint32_t kRiruvPropModel0 = 198, kRiruvPropSet0 = 223, kRiruvPropKinds = 25, kRiruvObstacleFrames = 12;
inline uint16_t KitRiruvPropSet(uint32_t kind) { return kind == 22 || kind == 23 ? 0 : 5; }
inline int32_t KitRiruvPropOffsetY(uint32_t kind) { return kind == 4 ? 0x2000 : 0; }
inline int32_t KitRiruvBob(uint32_t n) { return (int32_t)(n < 4 ? n : 8 - n) * 0x400; }
constexpr uint32_t kFootprintMember0 = 112;
// The nine graphics ids drawn as models, 2000-2008, on members 112-120,
// the model renderer's rows 211-219, id n moved by (0.125 n, 1.0 n,
// -0.25 n) from its object.
constexpr uint32_t kObjectModelGfx0 = 2000, kObjectModelRendererRow0 = 211;
inline std::array<int32_t, 3> KitObjectModelOffset(uint32_t n) {
  return {(int32_t)(0x200 * n), (int32_t)(0x1000 * n), -(int32_t)(0x400 * n)};
}
// The hidden trainer's four covers are members 121-124.
constexpr uint32_t kTrainerCoverMember0 = 121;
// Reflections sit 1.0, 2.0 and 3.0 under the ground by kind (objects), 4.0
// more for billboards; member 20 is the mirrored quad.
inline int32_t KitReflectionDepth(uint32_t kind, bool billboard) { return 0x1000 * (int32_t)(kind + 1 + (billboard ? 4 : 0)); }
// The warp arrow's offsets: (direction, blink) raised by 1.0 + 0.5 blink,
// 0.25 direction along x; the marker (member 87, texture 6) and the arrow
// (80) in the archive.
inline int32_t KitArrowOffsetX(uint32_t direction) { return 0x400 * (int32_t)direction; }
inline int32_t KitArrowOffsetY(uint32_t blink) { return 0x1000 + 0x800 * (int32_t)blink; }
// A track's piece by previous facing and facing: the facing going
// straight, 4 + (previous + facing) % 6 on a turn.
inline uint32_t KitTrackTurn(uint32_t previous, uint32_t facing) { return previous == facing ? facing : 4 + (previous + facing) % 6; }
inline romfix::Bytes KitEffectBillboardModel() {
  g3dfix::Model m("bb", {"root"}, {g3dfix::Material("mat")});
  m.sbc = {4, 0, 1};
  m.texBinds = {{"t", {0}}};
  m.plttBinds = {{"p", {0}}};
  g3dfix::TexData data;
  data.images.assign(64, 0);
  data.palettes.assign(32, 0);
  data.paletteNames = {{"p", 0, 0}};
  return g3dfix::Bmd0({m}, {{"t", (3u << 26) | (1u << 20) | (1u << 23), 64}}, data);
}
inline romfix::Bytes KitEffectFrames(uint8_t fill) {
  const uint32_t param = (3u << 26) | (1u << 20) | (1u << 23);
  g3dfix::TexData data;
  for (uint8_t i = 0; i < 3; i++) data.images.insert(data.images.end(), 64, (uint8_t)(fill + i));
  data.palettes.assign(32, 0x11);
  data.paletteNames = {{"p", 0, 0}};
  return g3dfix::Btx0({{"f0", param, 64}, {"f1", param | 8, 64}, {"f2", param | 16, 64}}, data);
}
inline std::vector<romfix::Bytes> KitFieldEffectMembers() {
  std::vector<romfix::Bytes> m(kFieldEffectMembers);
  for (uint32_t i : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 12u, 13u}) m[i] = KitEffectFrames((uint8_t)(0xC0 + i));
  for (uint32_t i : {20u, 83u, 84u, 85u, 86u, 87u, 88u, 89u, 90u, 107u, 108u, 157u, 158u, 159u}) m[i] = KitEffectBillboardModel();
  for (uint32_t i : {170u, 171u, 172u, 173u, 174u, 175u, 176u, 177u, 180u})
    m[i] = romfix::FBillboardSequence({{0, 0, 0}, {4, 1, 0}, {8, 2, 0}});
  for (uint32_t i : {15u, 16u, 17u, 21u, 22u, 23u, 24u, 58u, 78u, 80u, 81u, 82u, 91u, 92u, 111u})
    m[i] = g3dfix::Bmd0({g3dfix::Model("effect", {"root"}, {g3dfix::Material("mat")})});
  for (uint32_t i : kKitMoistureMembers) m[i] = g3dfix::Bmd0({g3dfix::Model("soil", {"root"}, {g3dfix::Material("mat")})});
  m[14] = KitEffectFrames(0xC0 + 14);
  m[109] = KitEffectBillboardModel();
  m[181] = romfix::FBillboardSequence({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}});
  for (uint32_t i = 25; i <= 57; i++) m[i] = g3dfix::Bmd0({g3dfix::Model("floor", {"root"}, {g3dfix::Material("mat")})});
  for (uint32_t i = kFootprintMember0; i < kFootprintMember0 + 20; i++)
    m[i] = g3dfix::Bmd0({g3dfix::Model("mark", {"root"}, {g3dfix::Material("mat")})});
  // The berry patch: a tile-wide box round its foot, for the view test.
  g3dfix::Model patch("effect", {"root"}, {g3dfix::Material("mat")});
  const int16_t patchBox[6] = {-0x800, 0, -0x800, 0x1000, 0x800, 0x1000};
  std::copy(patchBox, patchBox + 6, patch.box);
  patch.boxPosScale = patch.boxInvPosScale = 0x10000;
  m[17] = g3dfix::Bmd0({patch});
  for (uint32_t i = 160; i <= 167; i++)
    m[i] = g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kFieldEffectAnimFrames}});
  for (uint32_t k = 0; k < kRiruvPropKinds; k++)
    m[kRiruvPropModel0 + k] = g3dfix::Bmd0({g3dfix::Model("prop", {"root"}, {g3dfix::Material("mat")})});
  m[kRiruvPropSet0] = g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kRiruvObstacleFrames}});
  for (uint32_t s = 1; s < 5; s++) m[kRiruvPropSet0 + s] = m[kRiruvPropSet0];
  m[kRiruvRotationMember] = g3dfix::AnimFile(0x30414342, {{"turn", 'J', 0, (uint16_t)kRiruvRotationFrames}});  // "BCA0"
  return m;
}


// Map object graphics (archive 81): member 0 the billboard model (model
// id 1), member 1 its frame sequence (id 1: frames 0, 4 and 8 show images
// 0, 1 and 2), then one texture a graphics id of kKitObjectGfx, filled
// 0x20 + its index. The player (0, 97), the person (3), the trainer (4),
// twenty walkers (300-319) and one id of each renderer kind the cases
// draw: their renderer rows give them the kind, their model rows the
// walking set, whose 16 animations run frames 16n to 16n + 15 looping.
// Ids 1000 + row are the renderer rows' other ids; 100 is the berry
// patch's. Every id here casts a shadow and draws as a billboard; the last
// walker (kObjGfxReflected) is mirrored on reflecting ground too.
constexpr uint32_t kObjGfxArchive = 81, kObjGfxModelID = 1, kObjGfxFrameSeqID = 1, kObjGfxTextureFirst = 2;
constexpr uint32_t kObjGfxWalkers = 300, kObjGfxWalkerCount = 20, kObjGfxReflected = kObjGfxWalkers + 19;
constexpr uint32_t kObjGfxDetails = 0x11, kObjGfxReflectedDetails = kObjGfxDetails | 1u << 10;
constexpr uint32_t kObjGfxStill = 1174, kObjGfxLoop = 1220, kObjGfxBob = 1236, kObjGfxTwoSided = 1253,
                   kObjGfxIdlePause = 1254, kObjGfxFadeIn = 1255;
// The player's poses walk too (his other forms' ids after the walkers).
constexpr uint32_t kPlayerPoseGfx[] = {21,  98,  178, 179, 176, 177, 180, 181, 186, 187, 188, 189,
                                       196, 197, 198, 199, 200, 201, 256, 257, 212, 263, 258, 259,
                                       268, 269, 270, 271, 210, 211, 272, 273, 274, 275};
inline std::vector<uint32_t> KitWalkingGfx() {
  std::vector<uint32_t> ids = {0, 97, 3, 4};
  for (uint32_t i = 0; i < kObjGfxWalkerCount; i++) ids.push_back(kObjGfxWalkers + i);
  ids.insert(ids.end(), std::begin(kPlayerPoseGfx), std::end(kPlayerPoseGfx));
  return ids;
}
inline std::vector<uint32_t> KitObjectGfx() {
  std::vector<uint32_t> ids = KitWalkingGfx();
  for (uint32_t id : {kObjGfxStill, kObjGfxLoop, kObjGfxBob, kObjGfxTwoSided, kObjGfxIdlePause, kObjGfxFadeIn})
    ids.push_back(id);
  return ids;
}
// The berry set's rows: the sprout (4096), then stages 3-5 of the 64
// berries (5000 on), one texture after the others for all of them.
inline uint32_t KitBerryGfx(uint32_t row) { return row == 0 ? 4096 : 5000 + row - 1; }
// The walk map's animations by facing, the alternative, run and standing
// maps' (4-7, 8-11, 12-15); the bob table's offsets (256 n); the step
// lists of codes 6, 7 and 8 (both sets): 1.0 six times, 2.0 three times,
// 0.5 seven times.
constexpr uint32_t kObjWalkAnims[4] = {0, 1, 2, 3};
constexpr int32_t kObjBobStep = 256;
// The shadows (renderer kind 0): models of effect members 15, 16 and 21;
// the ordinary one's alpha 31, 24, 16, 8, 20 and scale 1.0 + 1/16 n by
// time-of-day period n.
constexpr uint32_t kShadowMembers[3] = {15, 16, 21};
constexpr int32_t kShadowAlphas[5] = {31, 24, 16, 8, 20};
inline int32_t KitShadowScale(uint32_t period) { return 4096 + 256 * (int32_t)period; }
// Archive 96: map A's list preloads the person's and trainer's textures.
constexpr uint32_t kPreloadArchive = 96;

void AddFieldMapTables(std::vector<Table> *tables);
void AddFieldMapFiles(std::vector<romfix::File> *files);

// The field-move tasks' actions: the surf jumps are the one-tile hop.
constexpr uint32_t kKitSurfJumpAction = 52;
// The rods' hook windows, old, good and super rod.
constexpr uint32_t kKitHookWindows[3] = {20, 10, 1};
// The dates (month x 100 + day) of the day care's shorter egg cycles.
constexpr uint16_t kKitEggCycleSpecialDates[12] = {101, 214, 317, 401, 505, 621, 704, 815, 922, 1031, 1124, 1225};
// The incense rows (species, item, alternative): species 487's egg is the
// mixed species' unless a parent holds item 60; the other rows name
// species the kit has no data for.
constexpr uint16_t kKitIncense[9][3] = {{487, 60, 1},      {300, 250, 298}, {301, 251, 299}, {302, 252, 300}, {303, 253, 301},
                                        {304, 254, 302}, {305, 255, 303}, {306, 256, 304}, {307, 257, 305}};
// The egg moves: the mixed species' 75 and 22, the male one's 52; the rest
// of the table past every list.
constexpr uint16_t kKitEggMoves[] = {20001, 75, 22, 20004, 52};
// The size contest's interval rows (base, divisor, start, unused), row 15
// starting where row 14 does, and the footprints: type species % 5, a print
// on odd species.
inline std::array<uint16_t, 4> KitSizeInterval(uint32_t row) {
  return {(uint16_t)(50 + 10 * row), 410, (uint16_t)(4096 * (row < 15 ? row : 14)), 0};
}
inline uint16_t KitFootprintType(uint32_t species) { return (uint16_t)(species % 5); }
inline uint16_t KitFootprintHasPrint(uint32_t species) { return (uint16_t)(species % 2); }
// The warp spin's rise bases out of view and back in.
constexpr double kKitWarpRiseOut = 1024.0, kKitWarpRiseIn = 512.0;
// The emote bubbles' two animation rows (frames 0-2 held, 0-1 looping) and
// their sets by kind (1, 12) are in kit_field_windows.cpp too.
// The field's windows (kit_field_windows.cpp). The save information window
// (bank 534): labels 0-4 are messages 0-4 (0 the place in slot 0, 3 the
// creature index's row), values messages 5-8 (the name, badges, seen count,
// hours and minutes). The touch projection's ground normal is straight up,
// its base ray straight ahead (0, 0, -1).
constexpr uint32_t kSaveInfoBank = 534;
// Bank 361: the field menus' entries "F<n>" (278 of them) with the floor,
// coin, battle point and move tutor windows' texts; bank 543 the money
// window's label "MONEY" (18) and amount "$" and the number (19).
// Bank 675: the friend roster task's questions and its list's cancel entry.
constexpr uint32_t kFriendRosterBank = 675;
constexpr uint32_t kFieldMenuBank = 361, kFieldMenuBankMessages = 278, kMoneyWindowBank = 543;
void AddFieldWindowTables(std::vector<Table> *tables);
void AddFieldWindowTexts(std::vector<Bytes> *messageBanks);

} // namespace fkit
