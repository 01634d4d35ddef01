// The field's maps: the matrices and the replacement table.
#include "kit_clact.h"
#include "m1kit.h"
#include "romfix/kitfix.h"
#include "romfix/mapfix.h"

#include <array>
#include <cstring>
#include <string>

namespace m1kit {

const romfix::CameraDefaults kCameraFollow = {128, 0x2000, 0, 0, 3640, 4096, 0x400000, 1, 0, 8 * 4096, 0};
const romfix::CameraDefaults kCameraFixed = {50, 0x800, 0x4000, 2, 3640, 4096, 0x400000, 0, 64 * 4096, 0, 64 * 4096};

Bytes KitCameraAreaRect(uint16_t x, uint16_t z, uint16_t marker, uint16_t across, uint16_t length, uint16_t pitch0,
                        uint16_t pitch1, int32_t dist0, int32_t dist1, uint32_t delay) {
  Bytes p;
  const auto put16 = [&p](uint32_t v) { p.push_back((uint8_t)v), p.push_back((uint8_t)(v >> 8)); };
  const auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
  for (uint32_t v : {(uint32_t)x, (uint32_t)z, (uint32_t)marker, (uint32_t)across, (uint32_t)length, 0u, (uint32_t)pitch0, 0u})
    put16(v);
  put32((uint32_t)dist0);
  put16(pitch1), put16(0);
  put32((uint32_t)dist1);
  put32(delay);
  for (int end = 0; end < 2; end++) put32(0), put32(8 * 4096), put32(0);
  put16(3640), put16(3640);
  return p;
}

Bytes KitMatrixFile(uint32_t matrix) {
  using romfix::MapMatrixFile;
  switch (matrix) {
    case 0: return MapMatrixFile(1, 2, 2, {0, 1, 2, 3}, {kZoneA, kZoneA2, kZoneA, kZoneA2});
    case 1: return MapMatrixFile(0, 3, 1, {10, 11, 10}, {});
    case 2: return MapMatrixFile(0, 1, 1, {20}, {});
    default: return MapMatrixFile(0, 1, 1, {30 + matrix}, {});
  }
}

namespace {

using romfix::MapHeightSplit;
using romfix::MapHeightTile;

void Put32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}
void Put16(Bytes &b, uint16_t v) { b.insert(b.end(), {(uint8_t)v, (uint8_t)(v >> 8)}); }

std::vector<MapHeightTile> Level(uint32_t attr) { return std::vector<MapHeightTile>(32 * 32, {1, 0, attr}); }

// Block 0's props, from the block's centre: the building north of the
// saved tile (its door comes with it) and the turning sign beside it.
Bytes KitPropList() {
  Bytes list;
  Put32(list, 2);
  for (const Bytes &p : {romfix::PropPlacement(kPropBuildingX, 0, kPropBuildingZ, 0, kPropBuilding),
                         romfix::PropPlacement(kPropBuildingX + 32 * 4096, 0, kPropBuildingZ, 0x4000, kPropSign)})
    list.insert(list.end(), p.begin(), p.end());
  return list;
}

Bytes Block(uint32_t id) {
  const Bytes model = KitG3dMember(kG3dModel);
  switch (id) {
    case 1:
      return romfix::MapBlockFile(romfix::MapBlockKind('G', 'C'),
                                  {romfix::MapHeightLayer(32, 32, Level(1)),
                                   romfix::MapHeightLayer(32, 32, std::vector<MapHeightTile>(32 * 32, {0, 1, 2}))},
                                  {}, model);
    case 2: return romfix::MapBlockFile(romfix::MapBlockKind('N', 'G'), {}, {}, model);
    case 3: {
      Bytes grid = {32, 0, 32, 0};
      for (uint32_t row = 0; row < 32; row++)
        for (uint32_t col = 0; col < 32; col++) {
          for (uint32_t v : {0u, 4096u, 0u, 0u, 4096u, 0u}) grid.push_back((uint8_t)v), grid.push_back((uint8_t)(v >> 8));
          Put32(grid, 4 * 4096 * col);
          Put32(grid, 4 * 4096 * col);
          Put32(grid, 3);
        }
      return romfix::MapBlockFile(romfix::MapBlockKind('R', 'D'), {grid}, {}, model);
    }
    default: {
      std::vector<MapHeightTile> tiles = Level(0);
      tiles[1] = {1 << 2, 1, 0};
      tiles[2] = {2, 0, kSplitAttr};
      tiles[3] = {400 << 2, 0, 0};
      // Around the saved tile (8, 8): a wall two tiles east, a ledge south
      // and a ledge facing west south-east, water west, ice north up to a
      // wall.
      const auto at = [&tiles](uint32_t x, uint32_t z, uint32_t attr) { tiles[z * 32 + x].attr = attr; };
      at(11, 8, kTileWall);
      at(8, 9, kTileLedgeDown);
      at(9, 9, kTileLedgeLeft);
      at(7, 8, kTileWater);
      for (uint32_t z : {5u, 6u, 7u}) at(8, z, kTileIce);
      at(8, 4, kTileWall);
      // Further east: a rise, a no-running floor, really tall grass and two
      // catwalks.
      tiles[20 * 32 + 21] = {0, 1, 0};
      at(20, 18, kTileNoRunning);
      at(21, 22, kTileTallGrass);
      at(24, 20, kTileCatwalk);
      at(25, 20, kTileCatwalk);
      // A catwalk with no free side.
      for (uint32_t x : {27u, 28u, 29u}) at(x, 20, kTileCatwalk);
      at(28, 19, kTileWall);
      at(28, 21, kTileWall);
      if (id == 0) {
        for (uint32_t z = 13; z <= 15; z++)
          for (uint32_t x = 9; x <= 18; x++)
            if (tiles[z * 32 + x].attr == 0) at(x, z, kKitShadowTile);
        at(kZoneAWatcher.gx, kZoneAWatcher.gz, kKitShadowTile);
        at(kZoneAPacer.gx, kZoneAPacer.gz, kKitFootprintTile);
        at(kZoneAPacer.gx + 1, kZoneAPacer.gz, kKitFootprintTile);
        at(kZoneAPacer.gx + 2, kZoneAPacer.gz, kKitGrassTile);
        at(kKitRockHoleX, kKitRockZ, kKitRockHoleTile);
        at(kZoneAPCX, kZoneAPCZ, kTilePC);
        // The pilot's climbs: floors of the two heights either side of (2, 30).
        tiles[kPilotClimbZ * 32 + kPilotClimbX - 1] = {0, 8, 0};
        tiles[kPilotClimbZ * 32 + kPilotClimbX + 1] = {0, 9, 0};
        // The roller coaster's spots, a wall north of each.
        for (uint32_t i = 0; i < 9; i++) at(kKitCoasterSpotX + i, kKitCoasterSpotZ - 1, kTileWall);
        // The cannon gym's cannon 0 and the walls west, north and south of it.
        at(kKitCannonX0, kKitCannonZ, kTileWall);
        at(kKitCannonX0 - 1, kKitCannonZ, kTileWall);
        at(kKitCannonX0, kKitCannonZ - 1, kTileWall);
        at(kKitCannonX0, kKitCannonZ + 1, kTileWall);
        at(kKitFishingWaterX, kKitFishingZ, kKitFishingWaterTile);
        for (uint32_t z = kZoneAGrassZ; z < kZoneAGrassZ + 2; z++)
          for (uint32_t x = kZoneAGrassX; x < kZoneAGrassX + kZoneAGrassW; x++) at(x, z, kZoneAGrassTile);
        for (uint32_t z = kZoneAShadowZ; z < kZoneAShadowZ + kZoneAShadowLength; z++) at(kZoneAShadowX, z, kTileShadowGround);
        // The wall warp's wall east of it, then the camera door's wall.
        at(kZoneAWallWarpX + 1, kZoneAWallWarpZ, kTileWall);
        for (uint32_t x = kZoneACameraDoorX; x < kZoneACameraDoorX + kZoneACameraDoorW; x++)
          at(x, kZoneACameraDoorZ, kTileWall);
        at(kZoneAInstantDoorX, kZoneAInstantDoorZ, kTileWall);
        for (uint32_t x = kZoneAQuicksandX; x < kZoneAQuicksandX + kZoneAQuicksandW; x++)
          at(x, kZoneAQuicksandZ, kTileQuicksand);
        // More shadow ground than a search holds: rows 1-4 but the column of
        // the saved tile.
        for (uint32_t z = 1; z < 5; z++)
          for (uint32_t x = 0; x < 32; x++)
            if (x != 8) at(x, z, kTileShadowGround);
      }
      if (id == 30 + kZoneLobby % 7) {
        // The special-town zone's grass, where zone A has its own.
        for (uint32_t z = kZoneAGrassZ; z < kZoneAGrassZ + 2; z++)
          for (uint32_t x = kZoneAGrassX; x < kZoneAGrassX + kZoneAGrassW; x++) at(x, z, kZoneAGrassTile);
        for (uint32_t z = kZoneAGrassZ; z < kZoneAGrassZ + 2; z++) at(kZoneLobbyDoubleX, z, kZoneLobbyDoubleTile);
      }
      if (id % 100 == 10) {
        // Zone B's camera door.
        for (uint32_t x = kZoneBCameraDoorX; x < kZoneBCameraDoorX + kZoneBCameraDoorW; x++)
          at(x, kZoneBCameraDoorZ, kTileWall);
        at(kZoneBInstantDoorX, kZoneBInstantDoorZ, kTileWall);
      }
      if (id == 36) {
        // Zone H's switch onto its rail, a wall east of it.
        at(kHybridSwitch[0], kHybridSwitch[1], 163);
        at(kHybridSwitch[0] + 1, kHybridSwitch[1], kTileWall);
      }
      return romfix::MapBlockFile(romfix::MapBlockKind('W', 'B'),
                                  {romfix::MapHeightLayer(32, 32, tiles, {MapHeightSplit{0x0009, 9, 2, 3}})},
                                  id == 0 ? KitPropList() : Bytes{}, model);
    }
  }
}

}  // namespace

// The movement codes' direction sets 0-38, each up to its end mark 9, then
// the end entry 39: looking around in all four, two or one direction; the
// wanderers' sets (13 only east); the patrols' legs east, south, west,
// north; set 38 all four.
Bytes KitMoveCodeDirSets() {
  Bytes b;
  const auto set = [&b](uint32_t id, std::vector<uint32_t> dirs) {
    Put32(b, id);
    dirs.resize(8, 9);
    for (uint32_t d : dirs) Put32(b, d);
  };
  const std::vector<std::vector<uint32_t>> looks = {{0, 1, 2, 3}, {0, 1}, {2, 3}, {0}, {1}, {2}, {3}, {0, 2}, {1, 3},
                                                    {0, 3}, {1, 2}, {0, 1, 2, 3}, {0, 1}, {3}};
  for (uint32_t id = 0; id < 14; id++) set(id, looks[id]);
  for (uint32_t id = 14; id < 38; id++) set(id, {3, 1, 2, 0});
  set(38, {0, 1, 2, 3});
  set(39, {});
  return b;
}

static void EffectTables(std::vector<Table> &t);
static void GimmickTables(std::vector<Table> &t);

// The snow and rain overlays' tables: a flake's sway of one pixel either
// way, the blizzard's wind turning from east to a westerly gale, its
// billboard's drift, the flashes' lengths by shade, the gusts' billboard
// swell and wind, and the storm's drops speeding up and slowing down.
static void WeatherOverlayTables(std::vector<Table> &t) {
  Bytes sway;
  for (uint32_t i = 0; i < kFlakeSwayCount; i++) sway.push_back(uint8_t(i % 16 < 4 ? 1 : i % 16 < 8 || i % 16 >= 12 ? 0 : -1));
  t.push_back({"weather_snow_FLAKE_SWAY_TABLE", "s8", sway});
  Bytes windX, windY;
  for (int32_t v : kBlizzardWindX) Put32(windX, uint32_t(v));
  for (int32_t v : {4, 5, 6, 5}) Put32(windY, uint32_t(v));
  t.push_back({"weather_snow_BLIZZARD_WIND_X", "s32", windX});
  t.push_back({"weather_snow_BLIZZARD_WIND_Y", "s32", windY});
  t.push_back({"weather_snow_BLIZZARD_SCROLL_X", "s8", Bytes{2, 3, 4, 3, 2, 1, 2, 3, 4}});
  t.push_back({"weather_snow_BLIZZARD_SCROLL_Y", "s8", Bytes{1, 1, 2, 2, 1, 1, 2, 2, 1}});
  Bytes lengths;
  for (uint32_t shade = 0; shade < 32; shade++) lengths.push_back(KitFlashLength(shade));
  t.push_back({"weather_rain_LIGHTNING_FLASH_LENGTH", "u8", lengths});
  Bytes scale;
  for (uint32_t i = 0; i < 14; i++) Put32(scale, 2048 + 4096 * (i < 7 ? i : 13 - i) / 6);
  t.push_back({"weather_rain_GUST_SCALE", "s32", scale});
  Bytes wind;
  for (const auto &row : kGustWind)
    for (int16_t v : row) wind.push_back(uint8_t(v)), wind.push_back(uint8_t(uint16_t(v) >> 8));
  t.push_back({"weather_rain_GUST_WIND", "s16*3", wind});
  Bytes speed;
  for (int32_t v : kThunderDropSpeed) Put32(speed, uint32_t(v));
  t.push_back({"weather_rain_THUNDER_DROP_SPEED", "s32", speed});
}

// The weathers: overlays by family, rain's particle sprites from the 2D
// archive's cells, the two billboards over the upper screen.
static void WeatherSystemTables(std::vector<Table> &t) {
  Bytes overlays, descs;
  for (uint32_t id = 0; id < kWeatherCount; id++) {
    Put32(overlays, 0);  // the descriptor: the program's
    Put32(overlays, kWeatherOverlayOf[id]);
    // The snow and rain weathers fall as sprites; the blizzard and the
    // thunderstorm scroll one billboard, the gusty rain two.
    const bool sprites = id == kWeatherRain || (id >= 1 && id <= 8 && id != 3);
    const uint32_t boards = id == kWeatherGusty ? 2u : id == kWeatherBillboard || id == 4 || id == 6 ? 1u : 0u;
    // A billboard weather's sprites sit in its textures' archive.
    const std::array<uint32_t, 4> files = boards ? std::array<uint32_t, 4>{kG3dSpriteChars, kG3dSpritePltt,
                                                                           kG3dSpriteCells, kG3dSpriteAnims}
                                                 : std::array<uint32_t, 4>{kG2dChars, kG2dTwoPalettes, kSpriteCells,
                                                                           kSpriteAnims};
    for (uint32_t v : {boards ? kG3dArchive : kBgArchive, sprites ? 1u : 0u, boards, files[0], files[1], files[2], files[3]})
      descs.push_back(uint8_t(v)), descs.push_back(uint8_t(v >> 8));
    // Billboards: the 3D archive's texture, as the billboard tests load it.
    const Bytes tex = {uint8_t(kG3dTexture), 0, 5, 5, 1, 0, 3, 0, 20, 0, 0, 0};
    descs.insert(descs.end(), tex.begin(), tex.end());
    if (boards == 2)
      descs.insert(descs.end(), tex.begin(), tex.end());
    else
      descs.insert(descs.end(), 12, 0);
    descs.insert(descs.end(), 2, 0);  // to the work size's word
    Put32(descs, kWeatherWorkSize);
    Put32(descs, 0);
    for (int f = 0; f < 8; f++) Put32(descs, 0);  // the stage functions: the program's
  }
  t.push_back({"field_weather_WEATHER_OVERLAYS", "ptr,u32", overlays});
  t.push_back({"field_weather_WEATHER_DESCRIPTORS", "u16*7,u16,u8*10,u16,u8*10,u32*2,ptr*8", descs});
  Bytes boards;
  for (int i = 0; i < 2; i++) {
    for (uint32_t v : {256u, 192u}) boards.push_back(uint8_t(v)), boards.push_back(uint8_t(v >> 8));
    Put32(boards, 0x1000);
    boards.push_back(32);
    boards.insert(boards.end(), 3, 0);
  }
  t.push_back({"field_weather_sBillboardSetups", "s16*2,s32,u8*4", boards});
  WeatherOverlayTables(t);
  t.push_back({"weather_task_sStagePhases", "u8", Bytes(std::begin(kWeatherStagePhases), std::end(kWeatherStagePhases))});
  t.push_back({"weather_task_sParticleSetup", "s16*2,u16,u8*2", Bytes{0, 0, 0, 0, 0, 0, 0, 1}});
}

Bytes RailZoneFile() {
  using romfix::RailCameraRow;
  enum : uint32_t { UP = 1, RIGHT = 2, DOWN = 3, LEFT = 4 };
  const auto at = [](const int32_t (&p)[3]) { return std::array<int32_t, 3>{p[0], p[1], p[2]}; };
  const auto p0 = at(kRailP0), p1 = at(kRailP1), p2 = at(kRailP2), p3 = at(kRailP3);
  return romfix::RailFile({{{{0, RIGHT}}, p0[0], p0[1], p0[2]},
                           {{{0, LEFT}, {1, UP}, {2, RIGHT}}, p1[0], p1[1], p1[2]},
                           {{{1, DOWN}}, p2[0], p2[1], p2[2]},
                           {{{2, LEFT}}, p3[0], p3[1], p3[2]}},
                          {{0, 1, RIGHT, 8, 0, 0}, {1, 2, UP, 8, 0, 1}, {1, 3, RIGHT, 6, 1}},
                          {RailCameraRow{1, {kRailPitch, 0, (uint32_t)kRailDistance, 0, 0, 0, 0, 0}},
                           RailCameraRow{9, {0, kRailPitch, (uint32_t)kRailDistance, 0, 0, 0, 0, 0}}},
                          {{0, 0, 0, 0}, {1, 384 << 12, 0, 320 << 12}});
}

Bytes RailZoneTiles() {
  romfix::RailTileGrid line0{5, 8, {}};
  line0.tiles.assign(5 * 8, 0);
  line0.tiles[kRailBlockedStep * 5 + 2] = 0x10000;  // the collision flag
  line0.tiles[kRailSignBoardStep * 5 + 4] = 160;  // the slide-down's sign board
  romfix::RailTileGrid line1{5, 8, {}};
  line1.tiles.assign(5 * 8, 0);
  for (uint32_t step = kRailSpinFirst; step <= kRailSpinLast; step++) line1.tiles[step * 5 + 2] = 165;
  for (uint32_t step = kRailWalkOnFirst; step < 8; step++) line1.tiles[step * 5 + 2] = 176;
  romfix::RailTileGrid line2{5, 6, {}};
  line2.tiles.assign(5 * 6, 0);
  for (uint32_t step = 1; step < kRailIceWall; step++) line2.tiles[step * 5 + 2] = 16;
  line2.tiles[kRailIceWall * 5 + 2] = 0x10000;
  return romfix::RailTileFile({line0, line1, line2});
}

Bytes HybridRailFile() {
  const int32_t *a = kHybridRailA;
  return romfix::RailFile({{{{0, 2}}, a[0], a[1], a[2]}, {{{0, 4}}, a[0] + 8 * kRailStep, a[1], a[2]}},
                          {{0, 1, 2, 8, 0}}, {}, {{0, 0, 0, 0}});
}

Bytes HybridRailTiles() {
  romfix::RailTileGrid line{5, 8, {}};
  line.tiles.assign(5 * 8, 0);
  line.tiles[7 * 5 + 2] = 163;
  return romfix::RailTileFile({line});
}

// The pilot's gimmick tables: cannon i at (12 + 4 i, 20), the shots of
// kPilotShots from their launch tiles two steps behind the cannon, every
// other slot empty; the Veiska gym's hand-offs want switch i % 3 on; the
// coaster's nine spots down a column, each car's two paths serving its own
// spots.
static void PilotTables(std::vector<Table> &t) {
  Bytes spots, shots, pre, coaster;
  for (uint32_t i = 0; i < 10; i++)
    for (uint16_t v : {(uint16_t)(12 + 4 * i), (uint16_t)0, (uint16_t)20}) Put16(spots, v);
  for (uint32_t i = 0; i < 10; i++)
    for (uint32_t j = 0; j < 4; j++) {
      const KitPilotShot *live = nullptr;
      for (const KitPilotShot &shot : kPilotShots)
        if (shot.cannon == i && shot.slot == j) live = &shot;
      for (uint32_t v : {live ? 0u : 0xFFFFFFFFu, live ? live->x : 0u, 0u, live ? live->z : 0u, 0u}) Put32(shots, v);
    }
  for (uint32_t i = 0; i < 8; i++) Put16(pre, (uint16_t)(i % 3)), Put16(pre, 1);
  for (uint32_t i = 0; i < 9; i++) Put16(coaster, 2), Put16(coaster, (uint16_t)(4 + i));
  t.push_back({"special_places_kCannonSpots", "u8", spots});
  t.push_back({"special_places_kCannonShots", "u8", shots});
  t.push_back({"special_places_kVeiskaPre", "u8", pre});
  t.push_back({"special_places_kCoasterSpots", "u8", coaster});
  t.push_back({"special_places_kCoasterStations", "u8", Bytes{0, 1, 8, 1, 2, 3, 3, 2, 4, 5, 5, 4, 6, 7, 7, 6}});
  // Spots 0, 1 and 8 are car 0's, then two a car; the slots shoot up, down,
  // left, right.
  t.push_back({"special_places_kCoasterCar", "u8", Bytes{0, 0, 1, 1, 2, 2, 3, 3, 0}});
  t.push_back({"special_places_kShotDir", "u8", Bytes{0, 1, 2, 3}});
}

static void RailTables(std::vector<Table> &t) {
  PilotTables(t);
  t.push_back({"fieldmap_sResolvedCtrlTypes", "u8", Bytes{0, 1, 2}});
  // Sub-units a frame by speed: 16, 8, 4 and 2 frames a step, then a whole step.
  t.push_back({"field_rail_sPendingSteps", "u8", Bytes{1, 2, 4, 8, 16, 16, 16, 16, 16, 16, 16, 16}});
  Bytes camera;
  Put32(camera, 0xFFFF);
  camera.resize(36, 0);
  t.push_back({"field_rail_DEFAULT_RAIL_CAMERA", "u32*9", camera});
  t.push_back({"field_rail_DEFAULT_RAIL_CURVE", "u32,fx32*3,u8*20", Bytes(36, 0)});
  Bytes up;
  for (uint32_t v : {0u, 4096u, 0u}) Put32(up, v);
  for (const char *name : {"field_rail_math_sAcrossStraight", "field_rail_math_sAcrossArc", "field_rail_math_sAcrossFloor"})
    t.push_back({name, "fx32*3", up});
  // A facing's quarter turns clockwise from the line's key (rail directions
  // 1 up, 2 right, 3 down, 4 left; facings up, down, left, right), and each
  // turn's angle about the vertical.
  Bytes turns(32, 0);
  for (uint32_t key = 1; key <= 4; key++)
    for (uint32_t face = 0; face < 4; face++) turns[key * 4 + face] = (uint8_t)((kRailDirs[face] + 4 - key) % 4);
  t.push_back({"field_rail_actor_TURN_DIRS", "u8", turns});
  Bytes angles;
  for (uint16_t a : {0, 0xC000, 0x8000, 0x4000, 0, 0, 0, 0}) angles.push_back((uint8_t)a), angles.push_back((uint8_t)(a >> 8));
  t.push_back({"field_rail_actor_DIR_ANGLES", "u16", angles});
  Bytes waits;
  for (int32_t v : kRailWaitTimes) Put32(waits, (uint32_t)v);
  t.push_back({"field_rail_actor_WAIT_TIMES", "s32", waits});
  // Up 0, down 1, left 2, right 3; every list padded with the end mark 9.
  const std::vector<std::vector<int32_t>> railDirs = {{0, 1, 2, 3}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {0, 1, 2},
                                                      {0, 1, 3},    {0, 2, 3}, {1, 2, 3}, {0, 1}, {2, 3}};
  Bytes railLists;
  for (std::vector<int32_t> l : railDirs) {
    l.resize(5, 9);
    for (int32_t v : l) Put32(railLists, (uint32_t)v);
  }
  t.push_back({"field_rail_actor_DIR_LISTS", "u32", railLists});
  // The rail player's header: the player's id, the rail stand code, on a rail.
  Bytes header(36, 0);
  header[0] = 255, header[4] = 69;
  for (int i = 20; i < 24; i++) header[i] = 0xFF;
  header[24] = 1;
  t.push_back({"field_player_rail_sRailPlayerHeader", "u16*10,u16*2,u32,u16*2,fx32", header});
  // The field menu's layer on the lower screen.
  t.push_back({"field_subscreen_sFieldMenuBGSetup", "s32*2,u32*2,u8*4,u32,u8*4,s32", KitLayerHeader(1)});
  Bytes spins;
  for (uint32_t v : {0u, 2u, 1u, 3u, 0u, 3u, 1u, 2u}) Put32(spins, v);
  t.push_back({"field_player_rail_RAIL_SPIN_DIR_SEQ", "u32", spins});
}

// The battle calls' tables. Outcomes by row (0 lost, 1 won, 2 draw, 3
// escaped, 4 fled, 5 and 6), competitor kind by column; 0 marks a defeat:
// only a lost battle and a drawn trainer battle. The encounter effects load
// no overlay but row 10's (76); row 1 asks more of heap 21 than it has.
// Trainer music 1100 + group, trainer effects 10 + special class.
static void BattleCallTables(std::vector<Table> &t) {
  Bytes lut(5, 0);
  for (uint32_t row = 1; row < 7; row++)
    for (uint32_t kind = 0; kind < 5; kind++) lut.push_back(row == 2 && kind == 1 ? 0 : 1);
  t.push_back({"event_battle_BTL_RESULT_LUT", "u8", lut});
  Bytes effects;
  for (uint32_t row = 0; row < 37; row++) {
    effects.resize(effects.size() + 8, 0);  // the functions, the program's
    Put32(effects, row == 10 ? kKitEncEffOverlay : 0xFFFFFFFFu);
    Put32(effects, row);
    Put32(effects, row == 1 ? 0x7FFFFFFFu : 0);
  }
  t.push_back({"enc_eff_ENC_EFF_TABLE", "ptr*2,s32,u32*2", effects});
  Bytes bgm, trainerEffects;
  for (uint32_t g = 0; g < 11; g++) bgm.insert(bgm.end(), {(uint8_t)(1100 + g), (uint8_t)((1100 + g) >> 8)});
  for (uint32_t i = 0; i < 28; i++) trainerEffects.push_back((uint8_t)(10 + i));
  t.push_back({"enc_eff_TRAINER_BGM", "u16", bgm});
  t.push_back({"enc_eff_TRAINER_ENC_EFF", "u8", trainerEffects});
}

void FieldTables(std::vector<Table> &t) {
  BattleCallTables(t);
  SubwayTables(t);
  RailTables(t);
  WeatherSystemTables(t);
  {
    Bytes heal, fame;
    for (uint32_t i = 0; i < 6; i++)
      for (uint32_t c = 0; c < 3; c++) {
        Put32(heal, (uint32_t)KitMachineBallOffset(false, i, c));
        Put32(fame, (uint32_t)KitMachineBallOffset(true, i, c));
      }
    t.push_back({"voskcen_heal_VOSKCEN_HEAL_VRENSBALL_POSITIONS", "fx32*3", heal});
    t.push_back({"voskcen_heal_sBallPositions", "fx32*3", fame});
  }
  {
    Bytes k(4);
    std::memcpy(k.data(), &kPlaceNameLetterK, 4);
    t.push_back({"place_name_letter_K", "u32", k});
  }
  // No swarm rows the kit's cases name; the held-item chances by row: single
  // and double land, without and with the boosting ability.
  t.push_back({"field_wild_encount_SWARMS", "u16*2,u8*4", Bytes(17 * 8, 0)});
  t.push_back({"field_wild_encount_HELD_ITEM_CHANCES", "u8", Bytes{50, 5, 1, 60, 20, 5, 50, 5, 1, 60, 20, 5}});
  // The roamers' zones: index 0 zone A, 1 zone B, then 300 + index; every
  // day period's route the first four.
  Bytes roamZones, routes;
  for (uint32_t i = 0; i < 17; i++) {
    const uint32_t zone = i == 0 ? kZoneA : i == 1 ? kZoneB : 300 + i;
    roamZones.insert(roamZones.end(), {(uint8_t)zone, (uint8_t)(zone >> 8)});
  }
  for (uint32_t p = 0; p < 5; p++) routes.insert(routes.end(), {kKitRoamingRouteZones, 0, 0, 1, 2, 3});
  t.push_back({"encount_ROAMING_VOSKEL_ZONES", "u16", roamZones});
  t.push_back({"encount_ROAMING_ROUTES", "u16,u8*4", routes});
  Bytes respawn;
  for (uint32_t i = 0; i < 17; i++) {
    uint16_t bits = 0, zone = (uint16_t)(400 + i), town = (uint16_t)(600 + i);
    uint8_t x = 0, z = 0;
    if (i == 0) bits = 3, zone = kZoneA, x = kZoneADoorX, z = kZoneADoorZ - 2, town = kZoneA;
    if (i == 1) bits = 3, zone = kZoneB, x = kZoneBDoorX, z = kZoneBDoorZ - 2, town = kZoneB;
    if (i == 2) bits = 1, zone = kZoneB, town = kKitRespawnTown;
    if (i == 3) bits = 2, town = kKitRespawnTown;
    if (i == 16) bits = 1, x = 1, z = 2;
    const uint16_t flag = (uint16_t)(kKitRespawnFlag + i);
    for (uint16_t v : {flag, bits, zone}) respawn.insert(respawn.end(), {(uint8_t)v, (uint8_t)(v >> 8)});
    respawn.insert(respawn.end(), {x, z, (uint8_t)town, (uint8_t)(town >> 8)});
    respawn.resize(respawn.size() + 10, 0);
  }
  t.push_back({"respawn_RESPAWN_ZONE_INFO", "u16*3,u8*2,u16,u8*10", respawn});
  // The town map's aliases: both rows name zone kKitAliasedZone, the first wins.
  Bytes aliases;
  for (uint32_t v : {kKitAliasZones[0], kKitAliasedZone, kKitAliasZones[1], kKitAliasedZone})
    for (int b = 0; b < 4; b++) aliases.push_back(uint8_t(v >> (8 * b)));
  t.push_back({"trainer_flags_TOWN_MAP_ALIASES", "u32*2", aliases});
  // Phenomena: settings (interval, chance) 0-2, search windows (entry 0 a
  // block-wide one, the others the tile south of the player) and the
  // dust-cloud items.
  t.push_back({"field_phenomena_SETTINGS", "u8*2", Bytes{kKitPhenomenonInterval, kKitPhenomenonChance, 1, 100, 50, 50}});
  t.push_back({"field_phenomena_WINDOWS", "u8*4",
               Bytes{(uint8_t)-40, 40, (uint8_t)-40, 40, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1}});
  Bytes dust;
  for (uint32_t i = 0; i < 10; i++) dust.insert(dust.end(), {(uint8_t)(80 + i), 0});
  t.push_back({"field_phenomena_DUST_ITEMS", "u16", dust});
  Bytes slopes;
  for (uint32_t r = 0; r < 329; r++) {
    const int16_t rows[4][3] = {{0, 4096, 0}, {0, 2896, 2896}, {2896, 2896, 0}, {0, 4096, 0}};
    const int16_t *n = r == 1 ? rows[1] : r == 2 ? rows[2] : rows[0];
    for (int i = 0; i < 3; i++) slopes.push_back((uint8_t)n[i]), slopes.push_back((uint8_t)((uint16_t)n[i] >> 8));
  }
  t.push_back({"field_map_chunk_height_map_height_slope_table", "s16", slopes});
  Bytes offsets;
  for (uint32_t i = 0; i < 1314; i++) {
    const int32_t height = i < 8 ? (int32_t)(i * 8 * 4096) : i == 8 ? kPilotClimbHeights[0] : i == 9 ? kPilotClimbHeights[1] : 0;
    Put32(offsets, (uint32_t)-height);
  }
  t.push_back({"field_map_chunk_height_map_height_offset_table", "s32", offsets});
  Bytes rows_;
  // The loader rows' kind codes; the functions are the program's.
  for (uint32_t code : {romfix::MapBlockKind('W', 'B'), romfix::MapBlockKind('G', 'C'), romfix::MapBlockKind('N', 'G'),
                        romfix::MapBlockKind('R', 'D')}) {
    Put32(rows_, code);
    rows_.resize(rows_.size() + 12, 0);
  }
  Put32(rows_, 0xFFFFFFFF);
  rows_.resize(rows_.size() + 12, 0);
  t.push_back({"field_chunk_accessor_FIELD_CHUNK_VTABLES", "u32,ptr*3", rows_});
  // The field's screens and 3D: a grey ramp, 3D on BG0, fog ramp, edge
  // colours 1-8, the wild billboards at half scale, the camera 128 units
  // behind and above the origin, one white light straight down.
  Bytes palette;
  for (uint32_t i = 0; i < 16; i++) palette.push_back((uint8_t)(i * 0x421)), palette.push_back((uint8_t)((i * 0x421) >> 8));
  t.push_back({"FIELD_STD_PALETTE", "u16", palette});
  // The field's banks: main backgrounds in D (the entrance capture's bank),
  // sub backgrounds C, sprites E and I with 1D mappings of 64 and 32 KB,
  // textures A and B, texture palettes F and G.
  Bytes banks;
  for (uint32_t v : {0x8u, 0u, 0x4u, 0u, 0x10u, 0u, 0x100u, 0u, 0x3u, 0x60u, 0x100010u, 0x10u}) Put32(banks, v);
  t.push_back({"fieldmap_FIELD_VRAM_BANKS", "u32", banks});
  Bytes lcd;
  for (uint32_t v : {1u, 0u, 0u, 1u}) Put32(lcd, v);
  t.push_back({"field_g3d_FIELD_LCD_CONFIG", "s32", lcd});
  Bytes fog;
  for (uint32_t i = 0; i < 8; i++) Put32(fog, 0x03020100u + 0x04040404u * i);
  t.push_back({"field_g3d_FIELD_DEFAULT_FOG_TABLE", "u32", fog});
  Bytes edges;
  for (uint16_t i = 1; i <= 8; i++) edges.push_back((uint8_t)i), edges.push_back(0);
  t.push_back({"field_g3d_FIELD_DEFAULT_EDGE_COLOR_TABLE", "u16", edges});
  const auto vec = [](int32_t x, int32_t y, int32_t z) {
    Bytes b;
    for (int32_t v : {x, y, z}) Put32(b, (uint32_t)v);
    return b;
  };
  // The actors' billboard size classes: 16-texel frames at a tile, at two
  // tiles wide, and at half a tile.
  Bytes sizes;
  for (const auto &[sx, sy] : {std::pair{4096, 4096}, {8192, 4096}, {2048, 2048}}) {
    for (int v : {sx, sy}) sizes.push_back((uint8_t)v), sizes.push_back((uint8_t)(v >> 8));
    for (uint8_t v : {0x22, 16, 16, 0}) sizes.push_back(v);
  }
  t.push_back({"field_billboard_actor_BILLBOARD_SIZE_CLASSES", "fx16*2,u8*4", sizes});
  // Animation set 1, frames 3d to 3d + 2 for facing d: standing shows the
  // middle frame; walking (status 1) strides 4 frames a picture and loops.
  Bytes anims;
  const auto step = [&anims](uint16_t code, uint16_t param) {
    for (uint16_t v : {code, param}) anims.push_back((uint8_t)v), anims.push_back((uint8_t)(v >> 8));
  };
  for (uint32_t set = 0; set < 8; set++)
    for (uint32_t a = 0; a < 16; a++) {
      const uint16_t d = (uint16_t)(a & 3), f = (uint16_t)(3 * d);
      uint32_t n = 0;
      if (set == 1 && a < 4) step(f, 1), n = 1;
      if (set == 1 && a >= 4 && a < 8) step(f + 1, 4), step(f, 4), step(f + 2, 4), step(f, 4), step(0x3FFC, 0), n = 5;
      for (; n < 8; n++) step(set == 1 && a < 8 ? 0x3FFF : 0, 0);
    }
  t.push_back({"field_billboard_actor_BILLBOARD_ANIMS", "u16*2", anims});
  t.push_back({"field_billboard_actor_WALK_RESUME_STEPS", "u8", Bytes{2, 2, 0, 0}});
  t.push_back({"field_g3d_FIELD_WILD_BB_SCALE", "s32", vec(2048, 2048, 2048)});
  t.push_back({"field_g3d_DEFAULT_FIELDCAMERA_POS", "s32", vec(0, 128 * 4096, 128 * 4096)});
  t.push_back({"field_g3d_DEFAULT_FIELDCAMERA_TGT", "s32", vec(0, 0, 0)});
  t.push_back({"field_g3d_DEFAULT_FIELDCAMERA_UP", "s32", vec(0, 4096, 0)});
  Bytes light(41, 0);
  light[0] = 0;                            // light 0
  light[2] = 0, light[3] = 0;              // direction x
  light[4] = 0x01, light[5] = 0xF0;        // y -4095
  light[8] = 0xFF, light[9] = 0x7F;        // white
  light[40] = 1;                           // one row
  t.push_back({"field_g3d_FIELD_LIGHT_SETUP", "u8", light});
  Bytes anime;
  for (uint32_t v : {0u, 0u, kTerrainSrtArchive, 0u, kTerrainPatternArchive, 0u}) Put32(anime, v);
  t.push_back({"field_g3d_mapper_GND_ANIME_WK", "u32", anime});
  Bytes dims;
  for (uint32_t code = 0; code < 8; code++) dims.push_back(uint8_t((8u << code) & 0xFF)), dims.push_back(uint8_t((8u << code) >> 8));
  t.push_back({"field_terrain_anim_TEXIMAGE_DIM_TO_PIXELS", "u16", dims});
  // Formats none and direct colour have no whole pixels a byte: 0.
  t.push_back({"field_terrain_anim_TEX_FMT_PIXELS_PER_BYTE", "u8", Bytes{0, 1, 4, 2, 1, 4, 1, 0}});
  // The camera areas' archives (rails, grids) and their function counts.
  Bytes arcs;
  for (uint32_t v : {kCameraAreaRailArchive, kCameraAreaGridArchive}) Put32(arcs, v);
  t.push_back({"field_scene_area_FIELD_CAMERA_ARCIDS", "u32", arcs});
  Bytes funcs(8, 0);
  funcs.insert(funcs.end(), {2, 0, 8, 0});
  t.push_back({"field_scene_area_FIELD_CAMERA_AREA_FUNCS", "ptr*2,u16*2", funcs});
  Bytes rows;
  const auto row = [&rows](uint8_t cond, uint8_t uid, uint16_t work, uint16_t value) {
    rows.insert(rows.end(), {cond, uid, (uint8_t)work, (uint8_t)(work >> 8), (uint8_t)value, (uint8_t)(value >> 8)});
  };
  row(10, 1, kReplaceEventWork, kReplaceEventValue);
  row(11, 2, kReplaceEventZeroWork, 0);
  for (uint8_t i = 2; i < 10; i++) row((uint8_t)(200 + i), (uint8_t)(100 + i), (uint16_t)(0x4010 + i), 1);
  t.push_back({"map_matrix_EVENT_MAP_REPLACE_TABLE", "u8,u8,u16,u16", rows});
  Bytes terrains;
  for (uint32_t i = 0; i < 37; i++) terrains.push_back((uint8_t)(4 + i)), terrains.push_back((uint8_t)(1 + i % 5));
  terrains.push_back(0xEE), terrains.push_back(0xEE);
  t.push_back({"map_tile_TILE_BATTLE_TERRAIN_TABLE", "u8", terrains});
  const auto words = [](std::initializer_list<int32_t> values) {
    Bytes b;
    for (int32_t v : values) Put32(b, (uint32_t)v);
    return b;
  };
  Bytes heights;
  for (int32_t k = 0; k < 3; k++)
    for (int32_t i = 0; i < 16; i++) Put32(heights, (uint32_t)((k + 1) * i * 4096));
  t.push_back({"field_acmd_tcb_ACMD_HEIGHT_TABLES", "u32", heights});
  for (uint32_t n : {3u, 6u, 7u, 12u}) {
    Bytes steps;
    for (uint32_t i = 0; i < n; i++) Put32(steps, i + 1 < n ? 0x10000 / n : 0x10000 - (n - 1) * (0x10000 / n));
    t.push_back({"field_acmd_tcb_ACMD_WALK_TABLE_" + std::to_string(n), "u32", steps});
  }
  Bytes rocks(216, 0xFF);
  for (uint32_t i = 0; i < 3; i++) rocks[2 * i] = (uint8_t)std::array<uint16_t, 3>{7, 20, 4}[i], rocks[2 * i + 1] = 0;
  for (uint32_t i = 0; i < 3; i++) rocks[6 + 2 * i] = (uint8_t)std::array<uint16_t, 3>{7, 21, 31}[i], rocks[7 + 2 * i] = 0;
  t.push_back({"field_actor_RELOADABLE_STRENGTH_ROCKS", "u16", rocks});
  Bytes exits, entrances;
  for (uint32_t from = 0; from < 6; from++)
    for (uint32_t to = 0; to < 6; to++) Put32(exits, KitExitTransition(from, to)), Put32(entrances, KitEntranceTransition(from, to));
  t.push_back({"field_transition_TRANSITION_TABLE", "u32", exits});
  t.push_back({"field_transition_TRANSITION_TABLE_2", "u32", entrances});
  Bytes ramps;
  for (int32_t v : {16, -16, 16, -16}) Put32(ramps, (uint32_t)v);
  t.push_back({"season_banner_BANNER_RAMPS", "s32", ramps});
  // The lone banner: banks A and B for the main backgrounds, mode 1 with
  // the 2D main screen, background 3 a 256 x 256 text layer.
  Bytes alone;
  for (uint32_t v : {3u, 0u, 4u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u}) Put32(alone, v);
  for (uint32_t v : {1u, 0u, 0u, 0u}) Put32(alone, v);
  for (uint32_t v : {0u, 0u, 0x800u, 0u}) Put32(alone, v);
  for (uint8_t v : {1, 0, 31, 2}) alone.push_back(v);
  Put32(alone, 0x8000);
  for (uint8_t v : {0, 0, 0, 0}) alone.push_back(v);
  Put32(alone, 0);
  t.push_back({"season_banner_STANDALONE_SETUP", "u32", alone});
  Bytes uphill3, uphill2;
  for (uint32_t v : {0x6000u, 0x5000u, 0x5000u}) Put32(uphill3, v);
  for (uint32_t v : {0x9000u, 0x7000u}) Put32(uphill2, v);
  t.push_back({"field_acmd_tcb_sPortUphill3F", "u32", uphill3});
  t.push_back({"field_acmd_tcb_sPortUphill2F", "u32", uphill2});
  // Each command's four directions: the groups of four from 0, the last
  // three rows the deep-sand cycle and the uphill dash and walk.
  Bytes dirs;
  for (uint32_t row = 0; row < 37; row++) {
    const uint32_t first = row < 34 ? row * 4 : std::array<uint32_t, 3>{155, 163, 167}[row - 34];
    for (uint32_t d = 0; d < 4; d++) Put32(dirs, first + d);
  }
  t.push_back({"field_acmd_tcb_ACMD_DIR_LUT", "u32", dirs});
  // The spins' face commands: the even one turns left, the two easing ones
  // right (up 0, down 1, left 2, right 3).
  Bytes spins;
  for (uint32_t c : {0u, 2u, 1u, 3u, 0u, 3u, 1u, 2u, 0u, 3u, 1u, 2u}) spins.push_back((uint8_t)c), spins.push_back(0);
  t.push_back({"field_actor_task_sSpinAcmdTables", "u16", spins});
  // Two shared-forest zones whose filter lifts with a flag; the rest unused.
  Bytes forest;
  for (uint32_t i = 0; i < 25; i++) {
    const bool used = i < kTessariListed.size();
    for (uint16_t v : {used ? kTessariListed[i] : (uint16_t)0xFFFF, used ? kTessariFlags[i] : (uint16_t)0})
      forest.push_back((uint8_t)v), forest.push_back((uint8_t)(v >> 8));
  }
  t.push_back({"field_palace_sys_TESSARI_WORLD_ZONES", "u16", forest});
  t.push_back({"actor_terrain_effect_DEEP_SAND_OFFSET", "u32*3", words({0, -4 * 4096, 0})});
  t.push_back({"field_actor_grid_DIRECTION_VEC_X", "u32", words({0, 0, -1, 1})});
  t.push_back({"field_actor_grid_DIRECTION_VEC_Z", "u32", words({-1, 1, 0, 0})});
  t.push_back({"field_actor_grid_INV_DIR_TABLE", "u32", words({1, 0, 3, 2})});
  Bytes angles;
  for (uint16_t a : kDirectionAngles) angles.push_back((uint8_t)a), angles.push_back((uint8_t)(a >> 8));
  t.push_back({"field_actor_grid_DIRECTION_ANGLE_TABLE", "u16", angles});
  t.push_back({"field_actor_grid_ANGLE_SECTOR_TABLE", "u8", Bytes{0, 0, 2, 2, 2, 2, 1, 1, 1, 1, 3, 3, 3, 3, 0, 0}});
  t.push_back({"field_actor_grid_DIRECTION_ENTRY_TABLE", "u8", Bytes{9, 0, 0, 0, 9, 1, 0, 0, 9, 2, 0, 0, 9, 3, 0, 0}});
  // The movement codes: each entry's code is its slot.
  Bytes codes;
  for (uint32_t code = 0; code < 85; code++) Put32(codes, code), codes.resize(codes.size() + 16, 0);
  t.push_back({"field_actor_movecode_MOVE_CODE_TABLE", "u32,ptr*4", codes});
  t.push_back({"field_actor_movecode_MOVECODE_DIR_SETS", "u32*9", KitMoveCodeDirSets()});
  t.push_back({"field_actor_movecode_MOVECODE_TURN_WAIT_TABLE", "u32", words({16, 32, 48, 64, 80, 96, 112, -1})});
  Bytes rotation;
  const auto put16 = [](Bytes &b, uint16_t v) { b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8)); };
  for (const auto &row : std::vector<std::array<uint16_t, 6>>{{2, 0, 3, 1, 2, 9}, {18, 0, 2, 1, 3, 9}, {19, 0, 3, 1, 2, 9}})
    for (uint16_t v : row) put16(rotation, v);
  for (uint32_t i = 3; i < 12; i++)
    for (uint16_t v : {255, 9, 9, 9, 9, 9}) put16(rotation, v);
  t.push_back({"field_actor_movecode_MOVECODE_ROTATION_TABLE", "u16", rotation});
  t.push_back({"field_actor_movecode_SPIN_DIR_SEQUENCES", "u32", words({0, 2, 1, 3, 9, 0, 3, 1, 2, 9})});
  t.push_back({"field_actor_movecode_SWING_DIR_SEQUENCES", "u32", words({0, 2, 1, 3, 9, 0, 3, 1, 2, 9})});
  t.push_back({"field_actor_movecode_MOVECODE_MIRROR_DIRS", "u32", words({0, 3, 1, 2, 0, 2, 1, 3})});
  Bytes swaps;
  for (uint16_t v : {37, 38, 39, 40, 41, 42, 43, 44, 255, 255, 255, 255, 255, 255, 255, 255}) put16(swaps, v);
  t.push_back({"field_actor_movecode_MOVECODE_SWAP_PAIRS", "u16", swaps});
  t.push_back({"field_actor_movecode_MOVECODE_SIGHT_CODES", "u32", words({2, 6, 7, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255})});
  // The player's forms by sex and slot, {object code, ex-state}: on foot 1
  // and 4, then cycling, surfing, diving and the poses.
  Bytes sprites;
  for (const auto &codes : {kPlayerFormCodes[0], kPlayerFormCodes[1]})
    for (uint16_t slot = 0; slot < 10; slot++)
      for (uint16_t v : {codes[slot], slot}) sprites.push_back((uint8_t)v), sprites.push_back((uint8_t)(v >> 8));
  t.push_back({"field_player_PLAYER_SPRITE_MAP", "u16*2", sprites});
  // Footsteps: grass under the player; footprint floors ahead; then the
  // tile classes ahead in the program's order, each its own sound.
  const auto flagRow = [](Bytes &b, uint32_t mask, uint32_t sound, int16_t run, int16_t cycle) {
    Put32(b, mask), Put32(b, sound);
    for (int16_t v : {run, cycle}) b.push_back((uint8_t)v), b.push_back((uint8_t)((uint16_t)v >> 8));
  };
  Bytes lay0, lay1;
  flagRow(lay0, 0x20, kFootstepGrass, 2, 1);
  flagRow(lay1, 0x08, kFootstepFloor, 2, 2);
  flagRow(lay1, 0, 0, 0, 0);
  t.push_back({"field_player_grid_TILE_FLAG_SFX_LAY0", "u32*2,s16*2", lay0});
  t.push_back({"field_player_grid_TILE_FLAG_SFX_LAY1", "u32*2,s16*2", lay1});
  Bytes class0(12, 0), class1;
  for (uint32_t row = 0; row < 11; row++) {
    Put32(class1, 0);
    const uint16_t sound = row < 10 ? (uint16_t)(kFootstepClassFirst + row) : 0;
    class1.insert(class1.end(), {(uint8_t)sound, (uint8_t)(sound >> 8), 2, 2, 4, 0, 0, 0});
  }
  t.push_back({"field_player_grid_TILE_CLASS_SFX_LAY0", "ptr,u16,s8*2,u8*4", class0});
  t.push_back({"field_player_grid_TILE_CLASS_SFX_LAY1", "ptr,u16,s8*2,u8*4", class1});
  t.push_back({"field_player_grid_CATWALK_FALL_DIR_NEXT", "u16", Bytes{2, 0, 3, 0, 1, 0, 0, 0}});
  // Props: time-of-day props play slot 0 by day and 1 at night; raw types
  // convert to themselves; the door's type sounds its four sets.
  t.push_back({"field_prop_FIELD_PROP_ANM_IDX_FOR_DAY_PART", "u8", Bytes{0, 0, 0, 1, 1}});
  Bytes conv;
  for (uint8_t type = 0; type < 16; type++) conv.push_back(type);
  t.push_back({"field_prop_FIELD_PROP_TYPE_CONV", "u8", conv});
  Bytes sounds;
  for (uint32_t row = 0; row < 6; row++)
    for (uint32_t k = 0; k < 5; k++)
      put16(sounds, row ? (uint16_t)0xFFFF : k ? (uint16_t)(kPropDoorSound + k - 1) : (uint16_t)kPropTypeDoor);
  t.push_back({"field_prop_DOOR_SOUND_ID_LUT", "u16*5", sounds});
  EffectTables(t);
  GimmickTables(t);
  // Hidden items: row i's found flag 900 + i, on zone A at (i % 32, i / 32);
  // the rows kKitHiddenItemRepeatable may lie there again.
  Bytes hidden;
  for (uint32_t i = 0; i < 177; i++) {
    const bool again = i == kKitHiddenItemRepeatable[0] || i == kKitHiddenItemRepeatable[1];
    put16(hidden, (uint16_t)i);
    hidden.insert(hidden.end(), {(uint8_t)(i % 2), (uint8_t)(again ? 1 : 0)});
    for (uint16_t v : {(uint16_t)kZoneA, (uint16_t)(i % 32), (uint16_t)(i / 32)}) put16(hidden, v);
  }
  t.push_back({"field_ui_events_HIDDEN_ITEMS", "u16,u8*2,u16*3", hidden});
  // The one-tile walks: one 8-frame step of the facing, then the end; the
  // rest of each list unused. The jump's arc: KitJumpHeight(frame).
  const char *walks[4] = {"N", "S", "W", "E"};
  for (uint32_t d = 0; d < 4; d++) {
    Bytes list;
    for (uint16_t v : {(uint16_t)(12 + d), (uint16_t)1, (uint16_t)254, (uint16_t)0}) put16(list, v);
    list.resize(256 * 4, 0);
    t.push_back({std::string("demo3d_event_ACMD_QUEUE_WALK_") + walks[d] + "_8F", "u16*2", list});
  }
  Bytes arc;
  for (uint32_t f = 0; f < 16; f++) Put32(arc, (uint32_t)KitJumpHeight(f));
  t.push_back({"demo3d_event_JUMP_ANY_HEIGHT_TABLE", "fx32", arc});
  // The ruins' rock areas: {centre x, centre z, half width x, half width z}.
  for (const auto &[name, area] :
       {std::pair{"FLASH", kKitRuinsFlashRock}, std::pair{"STRENGTH", kKitRuinsStrengthRock}}) {
    Bytes b;
    for (uint16_t v : area) put16(b, v);
    t.push_back({std::string("field_move_SUNKVAULT_RUINS_") + name + "_ROCK_RADIUS", "u16", b});
  }
}

// The prop bundles (archive 229 out of doors, 230 inside): the area kind's
// default, the building with its door one tile south, the door (dynamic,
// one animation a set), the sign (ambient) and the clock (time of day, a
// slot for day and one for night).
Bytes KitPropBundle(uint16_t defaultId) {
  const Bytes model = KitG3dMember(kG3dModel), anim = KitG3dMember(kG3dAnim);
  return romfix::PropBundle({{defaultId, kPropTypePlain, 0xFFFF, 0, 0, 0, 0, 0, model, {}},
                             {kPropBuilding, kPropTypeBuilding, kPropDoor, 0, 0, 16, 0, 0, model, {}},
                             {kPropDoor, kPropTypeDoor, 0xFFFF, 0, 0, 0, 2, 1, model, {anim, anim}},
                             {kPropSign, kPropTypeSign, 0xFFFF, 0, 0, 0, 1, 1, model, {anim}},
                             {kPropClock, kPropTypeSign, 0xFFFF, 0, 0, 0, 3, 0, model, {anim, anim}}});
}

Bytes KitActorModel(uint8_t drawType, uint8_t width, uint8_t height, int8_t x, int8_t y, int8_t z) {
  Bytes r(28, 0);
  r[3] = drawType;
  r[11] = width, r[12] = height;
  r[13] = (uint8_t)x, r[14] = (uint8_t)y, r[15] = (uint8_t)z;
  return r;
}

// An actor drawn as a 3D object: its code as the key, one model, one
// animation.
static Bytes G3dActorModel() {
  Bytes r = KitActorModel(12, 1, 1, 0, 0, 0);
  r[0] = uint8_t(kG3dActorCode), r[1] = uint8_t(kG3dActorCode >> 8);
  const int16_t res[5] = {int16_t(kG3dActorModel), -1, int16_t(kG3dActorAnim), -1, -1};
  for (int i = 0; i < 5; i++) r[16 + 2 * i] = uint8_t(res[i]), r[17 + 2 * i] = uint8_t(uint16_t(res[i]) >> 8);
  return r;
}

// A creature's model drawn as a huge billboard.
static Bytes HugeBillboard(Bytes r) {
  r[7] = 2;
  return r;
}

// A person who walks with animation set 1.
static Bytes Animated(Bytes r) {
  r[9] = 1;
  return r;
}

// A person who casts a shadow.
static Bytes Shadowed(Bytes r) {
  r[4] = 1;
  return r;
}

// The field effects: the kind table's ids are the rows, the start list
// the kit's, every object header asks for 40 bytes of work.
uint32_t KitGimmickOverlay(uint32_t id) {
  constexpr uint8_t kSingle[] = {0, 53, 39, 37, 42, 41, 38, 43, 44, 45, 46, 54};
  if (id < std::size(kSingle)) return kSingle[id];
  if ((id >= 12 && id <= 24) || id == 30 || (id >= 41 && id <= 44)) return 48;
  if (id >= 25 && id <= 27) return 51;
  if ((id >= 32 && id <= 40) || id == 51) return 52;
  switch (id) {
    case 28: return 49;
    case 29: return 50;
    case 31: return 47;
    case 45: return 58;
    case 46: case 47: case 48: return 59;
    case 49: return 60;
    case 50: return 61;
    case 52: return 62;
    case 53: return 64;
    case 54: return 65;
    default: return 0;
  }
}

// The cannons' paths: a count, then frames of x, y, z from the cannon's
// tile centre, east (path 0) or south (path 1) under an arc two tiles high.
static Bytes KitCannonPaths() {
  std::vector<Bytes> paths;
  for (uint32_t p = 0; p < 2; p++) {
    Bytes b;
    const int64_t n = kKitCannonPathFrames[p], far = (p == 0 ? 3 : 4) * 0x10000, high = 2 * 0x10000;
    Put32(b, kKitCannonPathClaimed[p]);
    for (int64_t i = 0; i < n; i++) {
      const int32_t along = (int32_t)(far * i / (n - 1)), y = (int32_t)(4 * high * i * (n - 1 - i) / ((n - 1) * (n - 1)));
      Put32(b, (uint32_t)(p == 0 ? along : 0)), Put32(b, (uint32_t)y), Put32(b, (uint32_t)(p == 1 ? along : 0));
    }
    paths.push_back(b);
  }
  return romfix::Varc(paths);
}

// A gimmick's scene rows: `actors` actors of the kit's model, each with
// anims(actor) animations, over two resources.
static void SceneRows(std::vector<Table> &t, const std::string &prefix, uint32_t actors,
                      uint32_t (*anims)(uint32_t)) {
  const auto put16 = [](Bytes &b, uint32_t v) { b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8)); };
  Bytes rows;
  for (uint32_t a = 0; a < actors; a++) {
    for (int i = 0; i < 4; i++) put16(rows, 0);
    Put32(rows, 0);
    put16(rows, anims(a));
    for (int i = 0; i < 3; i++) put16(rows, 0);
  }
  t.push_back({prefix + "sActors", "u16*4,ptr,u16*4", rows});
  Bytes setup;
  Put32(setup, 0), put16(setup, 2), put16(setup, 0), put16(setup, 0), put16(setup, 0);
  Put32(setup, 0), put16(setup, actors), put16(setup, 0), put16(setup, 0), put16(setup, 0);
  t.push_back({prefix + "sSceneSetup", "ptr,u16*4,ptr,u16*4", setup});
}

// The zone gimmicks' overlays: each module's own number.
static void GimmickTables(std::vector<Table> &t) {
  Bytes overlays;
  for (uint32_t id = 0; id < kGimmickCount; id++) Put32(overlays, KitGimmickOverlay(id));
  t.push_back({"field_gimmick_GIMMICK_OVERLAY_INFO", "u32", overlays});
  // The insect gym: tile centres of the layout, its scene the 3D archive's
  // box and 10-frame animation, its action lists empty.
  const auto centres = [](const auto &tiles) {
    Bytes b;
    for (const KitTile &tile : tiles) Put32(b, (tile.x << 16) + 0x8000), Put32(b, 0), Put32(b, (tile.z << 16) + 0x8000);
    return b;
  };
  t.push_back({"gym_insect_GYM_INSECT_GATE_POS", "s32*3", centres(kKitInsectGates)});
  t.push_back({"gym_insect_GYM_INSECT_SWITCH_POS", "s32*3", centres(kKitInsectSwitches)});
  t.push_back({"gym_insect_GYM_INSECT_TARGET_POS", "s32*3", centres(kKitInsectTargets)});
  t.push_back({"gym_insect_GYM_INSECT_SCENE_POS", "s32*3", centres(kKitInsectScenePos)});
  Bytes partners, gates;
  for (uint32_t i = 0; i < std::size(kKitInsectTargetPartner); i++)
    partners.push_back((uint8_t)kKitInsectTargetPartner[i]), gates.push_back(kKitInsectTargetGate[i]);
  t.push_back({"gym_insect_GYM_INSECT_TARGET_PARTNER", "s8", partners});
  t.push_back({"gym_insect_GYM_INSECT_TARGET_GATE", "u8", gates});
  const auto put16 = [](Bytes &b, uint32_t v) { b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8)); };
  Bytes res;
  for (uint32_t member : {kG3dModelTex, kG3dAnim}) Put32(res, kG3dArchive), Put32(res, 0), put16(res, member), put16(res, 0), Put32(res, 0);
  t.push_back({"gym_insect_sResources", "u32*2,u16*2,u32", res});
  Bytes anims;
  for (int i = 0; i < 2 + 8 + 4; i++) put16(anims, 1), put16(anims, 0);
  t.push_back({"gym_insect_sAnims", "u16*2", anims});
  SceneRows(t, "gym_insect_", 35, [](uint32_t a) -> uint32_t { return a < 18 || a == 32 ? 2 : a == 33 ? 8 : a == 34 ? 4 : 0; });
  for (const char *list : {"ACT_PUSH_UP", "ACT_PUSH_DOWN", "ACT_THROUGH_UP", "ACT_THROUGH_DOWN"}) {
    Bytes l;
    put16(l, 254), put16(l, 0);
    l.resize(15 * 4, 0);
    t.push_back({std::string("gym_insect_") + list, "u16*2", l});
  }
  // The cannon gym: two live sides of cannon 0, the scene the 3D archive's
  // box and 10-frame animation, eight a cannon.
  Bytes cannonPos, cannonRot, cannonTile, cannonShots, cannonCamera, cannonLead;
  for (uint32_t c = 0; c < 10; c++) {
    const uint32_t x = kKitCannonX0 + kKitCannonStep * c;
    Put32(cannonPos, (x << 16) + 0x8000), Put32(cannonPos, 0), Put32(cannonPos, (kKitCannonZ << 16) + 0x8000);
    cannonRot.push_back(c == 0 ? 1 : 0);
    put16(cannonTile, x), put16(cannonTile, 0), put16(cannonTile, kKitCannonZ);
    for (uint32_t slot = 0; slot < 4; slot++) {
      const int live = c != 0 ? -1 : slot == 2 ? 0 : slot == 1 ? 1 : -1;
      const KitTile to = live < 0 ? KitTile{0, 0} : kKitCannonLandings[live];
      for (uint32_t v : {live < 0 ? 0xFFFFFFFFu : (uint32_t)live, to.x, 0u, to.z, live < 0 ? 0u : (uint32_t)live}) Put32(cannonShots, v);
    }
  }
  for (uint32_t r = 0; r < 14; r++) {
    put16(cannonCamera, kKitCannonPitch), put16(cannonCamera, kKitCannonYaw);
    cannonCamera.insert(cannonCamera.end(), {kKitCannonCameraFrames, kKitCannonReturnStarts[r == 1], kKitCannonReturnFrames, 0});
    put16(cannonLead, kKitCannonLead);
  }
  t.push_back({"gym_cannon_CANNON_POS", "s32*3", cannonPos});
  t.push_back({"gym_cannon_CANNON_ROT", "u8", cannonRot});
  t.push_back({"gym_cannon_CANNON_TILE", "u16*3", cannonTile});
  t.push_back({"gym_cannon_CANNON_SHOTS", "s32*5", cannonShots});
  t.push_back({"gym_cannon_CANNON_CAMERA", "u16*2,u8*4", cannonCamera});
  t.push_back({"gym_cannon_CANNON_LANDING_LEAD", "u16", cannonLead});
  const std::pair<const char *, uint16_t> frames[] = {{"FIRE_SE", kKitCannonFireFrame}, {"LAUNCH", kKitCannonLaunchFrame},
                                                      {"FLY", kKitCannonFlyFrame}, {"SHOW", kKitCannonShowFrame}};
  for (const auto &[name, frame] : frames) {
    Bytes b;
    for (int k = 0; k < 4; k++) put16(b, frame);
    t.push_back({std::string("gym_cannon_CANNON_") + name + "_FRAME", "u16", b});
  }
  t.push_back({"gym_cannon_sResources", "u32*2,u16*2,u32", res});
  Bytes cannonAnims;
  for (int i = 0; i < 8; i++) put16(cannonAnims, 1), put16(cannonAnims, 0);
  t.push_back({"gym_cannon_sAnims", "u16*2", cannonAnims});
  SceneRows(t, "gym_cannon_", 10, [](uint32_t) -> uint32_t { return 8; });
  // The roller coaster.
  {
    Bytes coasterRes, anims, spots, stations, stationSpots, offsets, switches, curves;
    for (uint32_t member : {1u, 0u}) {
      Put32(coasterRes, kCoasterAnimArchive), Put32(coasterRes, 0);
      put16(coasterRes, member), put16(coasterRes, 0), Put32(coasterRes, 0);
    }
    for (uint32_t i = 0; i < 9; i++) put16(anims, 1), put16(anims, i);
    for (uint32_t i = 0; i < 9; i++) put16(spots, kKitCoasterSpotX + i), put16(spots, kKitCoasterSpotZ);
    for (uint32_t p = 0; p < 8; p++) {
      for (uint32_t f : kKitCoasterStations) Put32(stations, f << 12);
      stationSpots.insert(stationSpots.end(), {kKitCoasterStationSpots[p][0], kKitCoasterStationSpots[p][1]});
      Put32(curves, kKitCoasterCurveFirst + p);
    }
    for (uint32_t c = 0; c < 4; c++) {
      Put32(offsets, (kKitCoasterSpotX + 2 * c) << 16), Put32(offsets, 0), Put32(offsets, kKitCoasterSpotZ << 16);
      put16(switches, kKitCoasterSwitchFrame);
    }
    t.push_back({"gimmick_roller_coaster_sResources", "u32*2,u16*2,u32", coasterRes});
    t.push_back({"gimmick_roller_coaster_sAnims", "u16*2", anims});
    SceneRows(t, "gimmick_roller_coaster_", 12, [](uint32_t a) -> uint32_t { return a < 4 ? 9 : 2; });
    t.push_back({"gimmick_roller_coaster_sSpots", "u16*2", spots});
    t.push_back({"gimmick_roller_coaster_sSpotCars", "u8", Bytes(std::begin(kKitCoasterSpotCars), std::end(kKitCoasterSpotCars))});
    t.push_back({"gimmick_roller_coaster_sStationFrames", "s32*2", stations});
    t.push_back({"gimmick_roller_coaster_sStationSpots", "u8*2", stationSpots});
    t.push_back({"gimmick_roller_coaster_sCarOffsets", "s32*3", offsets});
    t.push_back({"gimmick_roller_coaster_sSwitchFrames", "u16", switches});
    t.push_back({"gimmick_roller_coaster_sRideCurves", "u32", curves});
  }
  // The room challenge.
  Bytes flags, weekday, fixed, filler, first, second, alt;
  for (uint32_t s = 0; s < 15; s++) Put32(flags, (uint32_t)kKitRoomFlag0(s)), Put32(flags, (uint32_t)kKitRoomFlag1(s));
  for (uint32_t r = 0; r < 10; r++)
    for (uint32_t v : {100 + r, 200 + r, 300 + r, 400 + r}) Put32(weekday, v);
  for (uint32_t r = 0; r < 5; r++)
    for (uint32_t v : {500 + r, 600 + r, 700 + r}) Put32(fixed, v);
  for (uint32_t r = 0; r < 15; r++)
    for (uint32_t v : {800 + r, 900 + r, 1000 + r}) Put32(filler, v);
  for (int32_t v : kKitRoomFirstSlots) Put32(first, (uint32_t)v);
  for (int32_t v : kKitRoomSecondSlots) Put32(second, (uint32_t)v);
  for (int32_t v : kKitRoomAltSecondSlots) Put32(alt, (uint32_t)v);
  t.push_back({"room_picker_ROOM_SLOT_FLAGS", "s32*2", flags});
  t.push_back({"room_picker_ROOM_GROUP_A", "s32*4", weekday});
  t.push_back({"room_picker_ROOM_GROUP_B", "s32*3", fixed});
  t.push_back({"room_picker_ROOM_GROUP_C", "s32*3", filler});
  t.push_back({"room_picker_ROOM_FIRST_SLOTS", "s32", first});
  t.push_back({"room_picker_ROOM_SECOND_SLOTS", "s32", second});
  t.push_back({"room_picker_ROOM_ALT_SECOND_SLOTS", "s32", alt});
  Bytes forest;
  for (uint32_t k = 0; k < 14; k++) {
    Bytes grid(kKitForestGrid, kKitForestGrid + 30);
    grid[29] = (uint8_t)(kKitForestMarker + k);
    grid.resize(32, 0);
    forest.insert(forest.end(), grid.begin(), grid.end());
  }
  t.push_back({"totusky_forest_sLayouts", "u8*32", forest});
  // Offline answers: kind 0 answers 0, kind 1 has none, kind 2 answers 3.
  Bytes kindValues;
  for (uint32_t v : kKitCityKindValues) Put32(kindValues, v);
  t.push_back({"city_mailbox_sKindValues", "u32", kindValues});
  // The zones another player may be joined in: zone A, then 200 onwards.
  Bytes joinable;
  put16(joinable, kZoneA);
  for (uint32_t i = 1; i < 61; i++) put16(joinable, 200 + i);
  t.push_back({"intrude_access_sJoinableZones", "u16", joinable});
  {
    Bytes name(32, 0);
    const std::string n = KitUnitFileName("season_form");
    std::copy(n.begin(), n.end(), name.begin());
    t.push_back({"season_form_sFileName", "u8", name});
  }
  // The object switch scene: nine set objects in a row at z 10, twelve
  // objects of the same box and animation.
  Bytes switchPos;
  for (uint32_t n = 0; n < 9; n++) Put32(switchPos, ((4 + n) << 16) + 0x8000), Put32(switchPos, 0), Put32(switchPos, (10u << 16) + 0x8000);
  t.push_back({"object_switch_scene_OBJECT_SWITCH_POS", "s32*3", switchPos});
  t.push_back({"object_switch_scene_sResources", "u32*2,u16*2,u32", res});
  Bytes switchAnim;
  put16(switchAnim, 1), put16(switchAnim, 0);
  t.push_back({"object_switch_scene_sAnims", "u16*2", switchAnim});
  SceneRows(t, "object_switch_scene_", 12, [](uint32_t) -> uint32_t { return 1; });
}

static void EffectTables(std::vector<Table> &t) {
  Bytes rows;
  for (uint32_t id = 0; id < 24; id++) Put32(rows, id), rows.resize(rows.size() + 8, 0);
  t.push_back({"field_effects_FIELD_EFFECT_VTABLES", "u32,ptr*2", rows});
  Bytes env;
  for (uint32_t i = 0; i < std::size(kKitEnvTileDirs); i++)
    env.resize(env.size() + 4, 0), Put32(env, kKitEnvTileDirs[i]), Put32(env, kKitEnvTileScript0 + i);
  t.push_back({"field_event_check_FIELD_ENV_TILES", "ptr,u32*2", env});
  Bytes apps;  // the field's twelve applications: no overlay each
  for (int row = 0; row < 12; row++) Put32(apps, 0xFFFFFFFFu), apps.resize(apps.size() + 5 * 4, 0);
  t.push_back({"field_proc_link_FIELD_PROC_LINK_LIST", "u32,ptr*5", apps});
  Bytes buttons;  // the menu's buttons: party, index, bag, card, save, options, then the bag
  for (uint32_t b = 0; b < 16; b++) Put32(buttons, b < 6 ? b : 2);
  t.push_back({"field_menu_FIELD_MENU_APP_IDS", "s32", buttons});
  Bytes start;
  Put32(start, (uint32_t)std::size(kKitEffectStartList));
  for (uint32_t i = 0; i < 20; i++) Put32(start, i < std::size(kKitEffectStartList) ? kKitEffectStartList[i] : 0);
  t.push_back({"field_effects_FIELD_EFFECT_START_LIST", "u32", start});
  Bytes scale;
  for (int i = 0; i < 3; i++) Put32(scale, 4096);
  t.push_back({"field_effects_FIELD_EFFECT_BB_SCALE", "s32*3", scale});
  for (const char *header : {"SHADOW", "GRASS", "FOOTMARK", "RIPPLE", "SWAMP"}) {
    Bytes h;
    Put32(h, 40);
    h.resize(20, 0);
    t.push_back({std::string("fldeff_actor_") + header + "_TASK_VTABLE", "u32,ptr*4", h});
  }
  const auto put16 = [](Bytes &b, uint16_t v) { b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8)); };
  Bytes grass, steps, anims;
  for (uint32_t k = 0; k < 32; k++) put16(grass, (uint16_t)(kKitGrassTextureFirst + k));
  t.push_back({"fldeff_actor_GRASS_TEXTURES", "u16", grass});
  t.push_back({"fldeff_actor_GRASS_END_ON_LEAVE", "u8", Bytes{0, 1, 0, 0, 0, 0, 0, 0}});
  for (uint32_t k = 0; k < 8; k++) put16(steps, 4);
  t.push_back({"fldeff_actor_GRASS_STEP_ANIMS", "u16", steps});
  // Each frame two updates; the grass's step frame after its end.
  const auto steps8 = [&](std::vector<std::pair<uint16_t, uint16_t>> list) {
    list.resize(8, {0x3FFF, 0});
    Bytes b;
    for (const auto &[code, param] : list) put16(b, code), put16(b, param);
    return b;
  };
  for (uint32_t k = 0; k < 8; k++) {
    const Bytes a = steps8({{0, 2}, {1, 2}, {2, 2}, {0x3FFF, 0}, {3, 0}, {0x3FFF, 0}});
    anims.insert(anims.end(), a.begin(), a.end());
  }
  t.push_back({"fldeff_actor_GRASS_ANIMS", "u16*2", anims});
  t.push_back({"fldeff_actor_RIPPLE_ANIM", "u16*2", steps8({{0, 2}, {1, 2}, {2, 2}, {3, 2}})});
  t.push_back({"fldeff_actor_SWAMP_ANIM", "u16*2", steps8({{0, 2}, {1, 2}, {2, 2}, {3, 2}})});
  Bytes prints;
  for (uint32_t i = 0; i < 26; i++) put16(prints, (uint16_t)(kKitFootmarkFirst + i));
  t.push_back({"fldeff_actor_FOOTMARK_TEXTURES", "u16", prints});
  Bytes turns;
  for (uint8_t p = 0; p < 4; p++)
    for (uint8_t d = 0; d < 4; d++) turns.push_back(p == d ? d : (uint8_t)(4 + d));
  t.push_back({"fldeff_actor_FOOTMARK_TURN_TEXTURES", "u8", turns});
  for (const char *header : {"DUST", "ROCK_SMASH", "FISHING", "SPLASH"}) {
    Bytes h;
    Put32(h, 40);
    h.resize(20, 0);
    t.push_back({std::string("fldeff_oneshot_") + header + "_TASK_VTABLE", "u32,ptr*4", h});
  }
  const auto list16 = [&](std::initializer_list<uint16_t> v) {
    Bytes b;
    for (uint16_t x : v) put16(b, x);
    return b;
  };
  // The charged-stone and cut objects take the whole work area.
  for (const char *header : {"fldeff_electric_SPARK", "fldeff_electric_STONE", "fldeff_electric_MARK", "fldeff_cut_CUT"}) {
    Bytes h;
    Put32(h, 164);
    h.resize(20, 0);
    t.push_back({std::string(header) + "_TASK_VTABLE", "u32,ptr*4", h});
  }
  for (const char *header : {"SURF_GRID", "SURF_RAIL", "SURF_SPLASH"}) {
    Bytes h;
    Put32(h, 80);
    h.resize(20, 0);
    t.push_back({std::string("fldeff_surf_") + header + "_TASK_VTABLE", "u32,ptr*4", h});
  }
  // The creature and the wake turn a quarter a direction; the wake trails
  // 8 units behind.
  Bytes angles, offsets;
  for (uint16_t d : {0x8000, 0, 0x4000, 0xC000})
    for (uint16_t a : {(uint16_t)0, d, (uint16_t)0}) put16(angles, a);
  t.push_back({"fldeff_surf_SURF_CREATURE_ANGLES", "u16", angles});
  t.push_back({"fldeff_surf_SURF_WAKE_ANGLES", "u16", angles});
  for (const auto &o : {std::array<int32_t, 3>{0, 0, 8 * 4096}, {0, 0, -8 * 4096}, {8 * 4096, 0, 0}, {-8 * 4096, 0, 0}})
    for (int32_t v : o) Put32(offsets, (uint32_t)v);
  t.push_back({"fldeff_surf_SURF_WAKE_OFFSETS", "s32*3", offsets});
  for (const char *header : {"EMOTION_HELD", "EMOTION"}) {
    Bytes h;
    Put32(h, 60);
    h.resize(20, 0);
    t.push_back({std::string("fldeff_emotion_") + header + "_TASK_VTABLE", "u32,ptr*4", h});
  }
  t.push_back({"fldeff_emotion_EMOTION_BUBBLE_MEMBERS", "u16", list16({64, 65, 66, 67})});
  for (const char *header : {"BTRAIN", "HIDE", "BUBBLE"}) {
    Bytes h;
    Put32(h, 140);
    h.resize(20, 0);
    t.push_back({std::string("fldeff_btrain_") + header + "_TASK_VTABLE", "u32,ptr*4", h});
  }
  {
    Bytes h;
    Put32(h, 60);
    h.resize(20, 0);
    t.push_back({"encount_effect_ENCOUNT_TASK_VTABLE", "u32,ptr*4", h});
  }
  // The grass marker: three sets a model apart, one animation each, by
  // season (models 60-66, animations 110-116 for the four seasons); the
  // others one set of model 83 and animation 138.
  Bytes specs;
  for (uint32_t k = 0; k < 6; k++) {
    specs.insert(specs.end(), {1, (uint8_t)(k == 0 ? (1 << 3 | 3) : 1)});
    put16(specs, (uint16_t)(1800 + k));
    put16(specs, k == 0 ? 60 : 83);
    for (uint16_t a : {(uint16_t)(k == 0 ? 110 : 138), (uint16_t)0, (uint16_t)0, (uint16_t)0}) put16(specs, a);
  }
  t.push_back({"encount_effect_ENCOUNT_MODEL_SPECS", "u8*2,u16*6", specs});
  t.push_back({"encount_effect_ENCOUNT_EFFECT_MODEL_KINDS", "u8", Bytes{0, 0, 0, 1, 2, 3, 4, 5}});
  t.push_back({"encount_effect_ENCOUNT_VOLUMES", "u8", Bytes{127, 100, 70, 40}});
  t.push_back({"fldeff_btrain_BATTLE_SUBWAY_TRAIN_EFFECT_DATIDS", "u16", list16({68, 69, 70, 71, 72, 73, 74, 75})});
  t.push_back({"fldeff_btrain_BTRAIN_ANIM_MEMBERS", "u16", list16({126, 127, 129, 130})});
  t.push_back({"fldeff_btrain_HIDE_MEMBERS", "u16", list16({76, 131, 78, 132})});
  t.push_back({"fldeff_btrain_HIDE_END_SOUNDS", "u16", list16({1700, 1701})});
  t.push_back({"fldeff_btrain_BUBBLE_MEMBERS", "u16", list16({79, 134, 135})});
  t.push_back({"fldeff_btrain_BUBBLE_ANIM_RESOURCES", "u8", Bytes{1, 2}});
  Bytes status;
  for (int32_t v : {0, 0, 0, 4096, 4096, 4096, 4096, 0, 0, 0, 4096, 0, 0, 0, 4096}) Put32(status, (uint32_t)v);
  t.push_back({"fldeff_btrain_BTRAIN_DRAW_STATUS", "s32", status});
  t.push_back({"fldeff_btrain_BUBBLE_DRAW_STATUS", "s32", status});
  t.push_back({"fldeff_oneshot_ROCK_SMASH_ANIM_MEMBERS", "u16", list16({113, 114, 115, 116})});
  t.push_back({"fldeff_oneshot_ELECTRIC_MODEL_MEMBERS", "u16", list16({60, 61, 62, 63})});
  t.push_back({"fldeff_oneshot_ELECTRIC_ANIM_MEMBERS", "u16", list16({121, 122, 123, 124, 125})});
  t.push_back({"fldeff_oneshot_CUT_ANIM_MEMBERS", "u16", list16({117, 118, 119})});
  // The charged-stone objects' poses: at the origin, unit scale, unturned.
  Bytes pose;
  for (uint32_t v : {0u, 0u, 0u, 4096u, 4096u, 4096u, 4096u, 0u, 0u, 0u, 4096u, 0u, 0u, 0u, 4096u}) Put32(pose, v);
  for (const char *kind : {"SPARK", "STONE", "MARK"})
    t.push_back({std::string("fldeff_electric_") + kind + "_TASK_TRANSFORM", "s32", pose});
  t.push_back({"fldeff_oneshot_FISHING_ANIM_MEMBER", "u8", Bytes{120}});
  t.push_back({"fldeff_oneshot_FISHING_OFFSETS", "s8", Bytes{1, 2, 3, 4, 0xFF, 0xFE, 0xFD, 0xFC}});
}

Bytes KitEntranceCameraFile() {
  return romfix::EntranceCameraFile({0, 0x1800, 0x4000, 90, 0, 0, 0, 0, 0, 4, 0, kEntranceCameraFrames, 1, 1, 1, 0});
}

Bytes KitInstantEntranceCameraFile() {
  return romfix::EntranceCameraFile(
      {0, kInstantCameraPitch, kInstantCameraYaw, kInstantCameraDistance, 0, 0, 0, 0, 0, 4, 0, 0, 1, 1, 1, 0});
}

void FieldFiles(std::vector<romfix::File> &f) {
  SubwayFiles(f);
  std::vector<Bytes> trades;
  for (const KitTrade &k : kKitTrades) {
    Bytes r;
    Put32(r, 0), Put32(r, k.species), Put32(r, 0), Put32(r, k.level);
    for (uint32_t i = 0; i < 6; i++) Put32(r, 1 + i);
    Put32(r, k.ability), Put32(r, k.nature), Put32(r, 0), Put32(r, k.trainerId);
    for (uint32_t i = 0; i < 5; i++) Put32(r, 10 + i);
    Put32(r, k.item), Put32(r, k.gender), Put32(r, 0), Put32(r, 2);
    Put32(r, k.wantedSpecies), Put32(r, k.wantedSex), Put32(r, k.nickname), Put32(r, k.trainerName);
    trades.push_back(r);
  }
  trades.push_back(Bytes(trades[0].begin(), trades[0].begin() + kKitTradeShortBytes));
  f.push_back({romfix::ArchivePath(kTradeArchive), romfix::Varc(trades)});
  // The season banners: palette, characters and screen of each season.
  std::vector<Bytes> banners;
  for (uint16_t season = 0; season < 4; season++) {
    banners.push_back(romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, (uint16_t)(0x1000 + season)))}));
    banners.push_back(romfix::G2dFile({romfix::G2dChar(1, 2, 3, romfix::PatternTiles(2, season))}));
    banners.push_back(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 1))}));
  }
  f.push_back({romfix::ArchivePath(kSeasonBannerArchive), romfix::Varc(banners)});
  std::vector<Bytes> matrices;
  for (uint32_t m = 0; m < 7; m++) matrices.push_back(KitMatrixFile(m));
  Bytes table;
  romfix::AddMapReplaceEntry(table, 1, 0, 0, {10, 110, 210, 310});
  romfix::AddMapReplaceEntry(table, 2, 1, 10, {2, 3});
  romfix::AddMapReplaceEntry(table, 3, 0, 11, {33, 133});
  f.push_back({romfix::ArchivePath(9), romfix::Varc(matrices)});
  // The zones' event files: member 0, which every zone but A, B and R
  // names, holds no entities; A's and B's doors lead to each other.
  const auto door = [](uint32_t zone, uint16_t warp, uint8_t direction, uint8_t kind, int16_t x, int16_t z,
                       uint16_t width = 1) {
    return romfix::ZoneEventWarp{(uint16_t)zone, warp, direction, kind, 0, (int16_t)(x * 16 + 8), 0,
                                 (int16_t)(z * 16 + 8), width, 1, 0};
  };
  const Bytes zoneA = romfix::ZoneEventFile(
      {{kZoneASignScript, 0, 0, 0, kZoneASignX, kZoneASignZ, 0}},
      {KitZonePerson(kZoneATalker), KitZonePerson(kZoneATrainer), KitZonePerson(kZoneAPairFirst),
       KitZonePerson(kZoneAPairSecond)},
      {door(kZoneB, 0, 2, 0, kZoneADoorX, kZoneADoorZ), door(kZoneB, 0, 3, 1, kZoneAWallWarpX, kZoneAWallWarpZ),
       door(kZoneB, 1, 2, kKitCameraDoorKind, kZoneACameraDoorX, kZoneACameraDoorZ, kZoneACameraDoorW),
       door(kZoneB, 2, 2, kKitInstantDoorKind, kZoneAInstantDoorX, kZoneAInstantDoorZ)},
      {{kZoneAQuicksandScript, 0, 0, 0, 0, kZoneAQuicksandX, kZoneAQuicksandZ, kZoneAQuicksandW, 1, 0},
       {kZoneAQuicksandEdgeScript, 0, 0, 4, 0, kZoneAQuicksandX, kZoneAQuicksandZ, 1, 1, 0}});
  const Bytes zoneB = romfix::ZoneEventFile(
      {}, {},
      {door(kZoneA, 0, 2, 0, kZoneBDoorX, kZoneBDoorZ),
       door(kZoneA, 2, 2, kKitCameraDoorKind, kZoneBCameraDoorX, kZoneBCameraDoorZ, kZoneBCameraDoorW),
       door(kZoneA, 3, 2, kKitInstantDoorKind, kZoneBInstantDoorX, kZoneBInstantDoorZ)},
      {});
  // Zone R's rail warps to B's door: a step-on one beside line 0, a wall
  // warp at its dead end and one past its edge; its triggers: one across line 0, one on the
  // step-on warp.
  const auto railWarp = [](uint8_t direction, uint8_t kind, int16_t front, int16_t side, uint16_t length,
                           uint16_t across) {
    return romfix::ZoneEventWarp{(uint16_t)kZoneB, 0, direction, kind, 1, 0, front, side, length, across, 0};
  };
  const Bytes zoneR = romfix::ZoneEventFile(
      {}, {}, {railWarp(2, 0, kRailStepOnWarpStep, kRailStepOnWarpSide, 1, 2), railWarp(4, 1, 0, -2, 1, 5),
       railWarp(2, 0, (int16_t)kRailFrontWarpStep, -3, 1, 1)},
      {{kRailTriggerScript, 1, kRailTriggerWork, 0, 1, 0, kRailTriggerStep, (uint16_t)-2, 1, 5},
       {kRailWarpTriggerScript, 1, kRailWarpTriggerWork, 0, 1, 0, (uint16_t)kRailStepOnWarpStep,
        (uint16_t)kRailStepOnWarpSide, 1, 2}});
  f.push_back({romfix::ArchivePath(125), romfix::Varc({romfix::ZoneEventFile({}, {}, {}, {}), zoneA, zoneB, zoneR})});
  // Zone A's encounter table and archive 57, which the zone events open with their own.
  std::vector<romfix::EncountSlotFix> grass, phenomenon;
  for (uint32_t i = 0; i < 12; i++) grass.push_back({(uint16_t)(kZoneAGrassSpecies + i), (uint8_t)(3 + i), (uint8_t)(5 + i)});
  for (uint32_t i = 0; i < 12; i++) phenomenon.push_back({(uint16_t)(kZoneAPhenomenonSpecies + i), 10, 10});
  std::vector<romfix::EncountSlotFix> fish;
  for (uint32_t i = 0; i < 5; i++) fish.push_back({(uint16_t)(kKitFishSpecies + i), kKitFishLevel, kKitFishLevel});
  f.push_back({romfix::ArchivePath(126),
               romfix::Varc({romfix::EncountRecord(
                   {(uint8_t)kZoneAGrassRate, 0, kZoneAPhenomenonRate, 0, 0, kKitFishRate, 0}, 0,
                   {grass, {}, phenomenon, {}, {}, fish})})});
  f.push_back({romfix::ArchivePath(57), romfix::Varc({})});
  f.push_back({romfix::ArchivePath(179), romfix::Varc({KitEntranceCameraFile(), KitInstantEntranceCameraFile()})});
  // The luminance files: each entry an area key, a season and 32 levels
  // all of the entry's value.
  std::vector<Bytes> luminance;
  for (const auto &file : KitLuminanceFiles()) {
    Bytes b;
    for (const KitLuminanceEntry &e : file) {
      b.insert(b.end(), {e.area, e.season, 0, 0});
      b.insert(b.end(), 32, e.level);
    }
    luminance.push_back(romfix::LzLiterals(b));
  }
  f.push_back({romfix::ArchivePath(224), romfix::Varc(luminance)});
  f.push_back({romfix::ArchivePath(10), romfix::Varc({table})});
  Bytes gimmicks;
  for (uint32_t row : {3u, 7u}) {
    Put32(gimmicks, row);
    Put32(gimmicks, row == 7 ? kKitZoneGimmick : 9);
  }
  for (const KitZoneGimmick &row : kKitZoneGimmicksAfter) Put32(gimmicks, row.zone), Put32(gimmicks, row.gimmick);
  Put32(gimmicks, kKitGimmickTailZone);  // a record cut short
  f.push_back({romfix::ArchivePath(kZoneGimmickArchive), romfix::Varc({gimmicks})});
  f.push_back({romfix::ArchivePath(kCannonPathArchive), KitCannonPaths()});
  std::vector<Bytes> blocks;
  // Blocks 110, 210 and 310 are block 10 in the other seasons.
  for (uint32_t id = 0; id <= 310; id++)
    blocks.push_back(id < 4 || id % 100 == 10 || id == 11 || id == 20 || (id >= 30 && id < 37) ? Block(id) : Bytes{});
  McssShadowMember(blocks);
  f.push_back({romfix::ArchivePath(kMapBlockArchive), romfix::Varc(blocks)});
  std::vector<Bytes> effects(kEffectMembers, KitG3dMember(kG3dTexture));
  for (uint32_t m : kKitEffectModels) effects[m] = KitG3dMember(kG3dModelTex);
  for (uint32_t m : kKitEffectAnims) effects[m] = KitG3dMember(kG3dAnim);
  f.push_back({romfix::ArchivePath(kEffectArchive), romfix::Varc(effects)});
  std::vector<Bytes> plot;
  for (uint32_t c = 0; c < kLandPatchSide * kLandPatchSide; c++) plot.push_back(Bytes(24, (uint8_t)(c + 1)));
  const Bytes building =
      romfix::PropPlacement(kLandPatchBuildingX, 0, kLandPatchBuildingZ, 0, kLandPatchBuildingId);
  f.push_back({romfix::ArchivePath(kLandPatchArchive),
               romfix::Varc({romfix::LzLiterals(romfix::LandDataPatchFile(kLandPatchSide, plot, {building})),
                             romfix::LzLiterals(romfix::LandDataPatchFile(kLandPatchSide, plot, {}))})});
  f.push_back({romfix::ArchivePath(kPropBundleOutside), romfix::Varc({KitPropBundle(21)})});
  f.push_back({romfix::ArchivePath(kPropBundleInside), romfix::Varc({KitPropBundle(20)})});
  for (uint32_t arc : {kPropTextureOutside, kPropTextureInside})
    f.push_back({romfix::ArchivePath(arc), romfix::Varc({KitG3dMember(kG3dTexture)})});
  f.push_back({romfix::ArchivePath(kMapTextureArchive), romfix::Varc({KitG3dMember(kG3dTexture), KitG3dMember(kG3dTexture)})});
  Bytes defaults = romfix::CameraDefaultsRecord(kCameraFollow), fixed = romfix::CameraDefaultsRecord(kCameraFixed);
  defaults.insert(defaults.end(), fixed.begin(), fixed.end());
  f.push_back({romfix::ArchivePath(kCameraDefaultsArchive), romfix::Varc({defaults})});
  using romfix::CameraBoundary;
  const CameraBoundary keep = {1, 0, 8, 512, -512, 512};
  const CameraBoundary circle = {2, 1, 0, 0, 9 * 4096 + 2048, 0};
  Bytes plain;
  for (uint32_t v : {2u, 1u, 0u, 8u, 512u, (uint32_t)-512, 512u}) Put32(plain, v);
  // Edge colour tables: n's colours are 0x421 x (n + 1) + i; table 1 is short.
  std::vector<Bytes> edges;
  for (uint32_t n = 0; n < 5; n++) {
    Bytes table;
    for (uint32_t i = 0; i < 8; i++) table.push_back((uint8_t)(0x421 * (n + 1) + i)), table.push_back((uint8_t)((0x421 * (n + 1) + i) >> 8));
    if (n == 1) table.resize(6);
    edges.push_back(table);
  }
  f.push_back({romfix::ArchivePath(kEdgeColorArchive), romfix::Varc(edges)});
  f.push_back({romfix::ArchivePath(kCameraAreaRailArchive), romfix::Varc({romfix::CameraAreaFile({})})});
  f.push_back({romfix::ArchivePath(kRailArchive),
               romfix::Varc({romfix::LzLiterals(RailZoneFile()), romfix::LzLiterals(HybridRailFile()), RailZoneTiles(),
                             HybridRailTiles()})});
  std::vector<Bytes> railHeaders(kHybridRailId + 1, Bytes{0xFF, 0xFF, 0xFF, 0xFF});
  railHeaders[kRailId] = Bytes{0, 0, 0xFF, 0xFF};
  railHeaders[kHybridRailId] = Bytes{1, 0, 0xFF, 0xFF};
  f.push_back({romfix::ArchivePath(kRailHeaderArchive), romfix::Varc(railHeaders)});
  f.push_back({romfix::ArchivePath(kCameraAreaGridArchive),
               [] {
                 std::vector<Bytes> m = {romfix::CameraAreaFile({}),
                                         romfix::CameraAreaFile({romfix::CameraAreaRecord(
                                             KitCameraAreaRect(0, 0, 1, 2, 4, 0x1000, 0x3000, 100 * 4096, 200 * 4096, 0),
                                             1, 2, 5, 0xFFFF)})};
                 // The roller coaster's ride curves follow.
                 for (uint32_t p = 0; p < 8; p++) m.push_back(KitCoasterCurve(p));
                 return romfix::Varc(m);
               }()});
  using romfix::ActorModel;
  f.push_back({romfix::ArchivePath(kActorModelArchive),
               romfix::Varc({romfix::ActorModelTable(kActorModelRecords, {{kPlayerFormCodes[0][0], Animated(KitActorModel(1, 1, 1, 0, 0, 0))},
                                                                        {kSavedPersonCode, Shadowed(Animated(KitActorModel(1, 1, 1, 0, 0, 0)))},
                                                                        {11, Animated(KitActorModel(1, 1, 1, 0, 2, -1))},
                                                                        {33, KitActorModel(16, 2, 1, 0, 0, 0)},
                                                                        {223, KitActorModel(2, 1, 1, 0, 0, 0)},
                                                                        {kG3dActorCode, G3dActorModel()},
                                                                        {kHugeCreatureCode, HugeBillboard(KitActorModel(1, 1, 1, 0, 0, 0))}})})});
  Bytes creatureRows;
  for (const auto &row : kFieldCreatureRows)
    for (uint16_t v : row) creatureRows.insert(creatureRows.end(), {uint8_t(v), uint8_t(v >> 8)});
  f.push_back({romfix::ArchivePath(kFieldCreatureRowArchive), romfix::Varc({romfix::LzLiterals(creatureRows)})});
  // The actors' appearances: every resource group names a billboard texture.
  f.push_back({romfix::ArchivePath(kActorDataArchive),
               romfix::Varc({KitG3dMember(kG3dBillboard), KitG3dMember(kG3dModelTex), KitG3dMember(kG3dAnim)})});
  // Actor colour presets: member 0 lights from straight above, member 1 is short.
  Bytes preset;
  for (uint32_t v : {0u, 4096u, 0u}) Put32(preset, v);
  for (uint16_t v : {31, 31, 31, 10, 10, 12, 0, 0, 0, 1, 2, 3}) preset.push_back((uint8_t)v), preset.push_back(0);
  f.push_back({romfix::ArchivePath(kActorMatColorArchive), romfix::Varc({preset, Bytes(20, 1)})});
  std::vector<ActorModel> many;
  for (uint32_t code = 100; code < 125; code++) many.push_back({code, KitActorModel(1, 1, 1, 0, 0, 0)});
  Bytes longCache = romfix::ActorModelCache(1, {{11, KitActorModel(1, 3, 3, 0, 0, 0)}});
  longCache.resize(900, 0x77);
  f.push_back({romfix::ArchivePath(kActorModelCacheArchive),
               romfix::Varc({Bytes{},
                             romfix::ActorModelCache(2, {{11, Animated(KitActorModel(1, 3, 3, 0, 0, 0))},
                                                         {40, KitActorModel(1, 1, 2, 0, 0, 0)}}),
                             romfix::ActorModelCache(30, many), longCache})});
  f.push_back({romfix::ArchivePath(kCameraBoundaryArchive),
               romfix::Varc({romfix::CameraBoundaryFile({keep}),
                             romfix::CameraBoundaryFile({circle, {3, 0, -4, 4, -4, 4}}),
                             romfix::CameraBoundaryFile(std::vector<CameraBoundary>(6, keep)),
                             romfix::LzLiterals(plain)})});
}

// ---------------------------------------------------------------- the battle facilities

namespace {

Bytes KitSet(uint32_t s) {
  const uint16_t species = uint16_t(s < 40 ? 1 + s % 20 : s < 44 ? 21 + (s - 40) : 25);
  const uint16_t item = uint16_t(s < 40 ? (s % 4 == 0 ? 0 : 100 + s % 10) : s < 44 ? 150 : 0);
  Bytes b;
  Put16(b, species);
  for (uint16_t m : {uint16_t(s == 5 ? 218 : 1 + s % 50), uint16_t(33), uint16_t(0), uint16_t(0)}) Put16(b, m);
  b.push_back(s < 40 ? KitSetEffort(s) : 0x07);
  b.push_back(uint8_t(s % 25));
  Put16(b, item);
  Put16(b, 0);
  return b;
}

Bytes KitFacilityTrainer(uint32_t n) {
  std::vector<uint16_t> sets;
  if (n == kSameItemTrainer) sets = {40, 41, 42, 43};
  else if (n == kOneSpeciesTrainer) sets = {44, 44};
  else
    for (uint32_t j = 0; j < 6; j++) sets.push_back(uint16_t((3 * n + 7 * j) % 40));
  Bytes b;
  Put16(b, uint16_t(1 + n % 7));
  Put16(b, uint16_t(sets.size()));
  for (uint16_t v : sets) Put16(b, v);
  return b;
}

}  // namespace

void SubwayTables(std::vector<Table> &t) {
  Bytes items, classes, points, losses, flags;
  for (uint16_t i : kFixedItems) Put16(items, i);
  for (uint16_t c = 1; c <= 53; c++) Put16(classes, c), Put16(classes, uint16_t(100 + c));
  for (uint32_t r = 0; r < 7; r++)
    for (uint32_t c = 0; c < 10; c++) points.push_back(uint8_t(r * 10 + c));
  for (uint32_t r = 1; r <= 10; r++) losses.push_back(uint8_t(r + 1));
  for (uint16_t f = 0; f < 16; f++) Put16(flags, f < 11 ? f : 11);
  const auto ranges = [](const auto &table) {
    Bytes b;
    for (const auto &row : table) Put16(b, row[0]), Put16(b, row[1]);
    return b;
  };
  t.push_back({"btl_inst_sFixedItems", "u16", items});
  t.push_back({"btl_inst_sClassObjCodes", "u16*2", classes});
  t.push_back({"bsubway_scr_sBattlePoints", "u8", points});
  t.push_back({"bsubway_scr_sRankLossLimits", "u8", losses});
  t.push_back({"bsubway_trainer_sNormalRanges", "u16*2", ranges(kNormalRanges)});
  t.push_back({"bsubway_trainer_sNormalLastRanges", "u16*2", ranges(kNormalLastRanges)});
  t.push_back({"bsubway_trainer_sSuperRanges", "u16*2", ranges(kSuperRanges)});
  t.push_back({"bsubway_trainer_sSuperLastRanges", "u16*2", ranges(kSuperLastRanges)});
  t.push_back({"scrcmd_bsubway_sFlagMap", "u16", flags});
  Bytes passengers, stages;
  for (const auto &p : kKitPassengers)
    for (uint16_t v : p) Put16(passengers, v);
  Put16(passengers, 0xFFFF);
  passengers.resize(81 * 16, 0);
  for (uint32_t i = 0; i < 22; i++) Put32(stages, i == 0 ? 0 : i <= 2 ? 1 : i - 1);
  t.push_back({"scrcmd_bsubway_sPassengers", "u16*8", passengers});
  t.push_back({"scrcmd_bsubway_sPassengerStages", "u32", stages});
  Bytes zones, places;
  for (uint32_t m = 0; m < 9; m++) {
    Put32(zones, kBoardingZoneBase + m);
    for (uint32_t v : {m * 32 + 8, 0u, m * 32 + 16}) Put32(places, v);
  }
  t.push_back({"scrcmd_bsubway_sBoardingZones", "u32", zones});
  Bytes rows, gifts;
  for (uint16_t r = 0; r < 9; r++)
    for (uint16_t i = 0; i < 7; i++) Put16(rows, i == 0 ? uint16_t(10 + r) : i == 1 ? uint16_t(20 + r) : i == 2 && r == 8 ? 30 : 0);
  for (uint32_t i = 0; i < 8; i++) Put32(gifts, 0x1111u * (i + 1));
  t.push_back({"trainer_card_sys_sRecordRows", "u16*7", rows});
  t.push_back({"trainer_card_sys_sOneShotValues", "u32", gifts});
  t.push_back({"scrcmd_bsubway_sBoardingPositions", "u32*3", places});
}

void SubwayFiles(std::vector<romfix::File> &f) {
  std::vector<Bytes> sets, trainers = {Bytes{}};
  for (uint32_t s = 0; s < kKitSets; s++) sets.push_back(KitSet(s));
  for (uint32_t n = 0; n < kKitFacilityTrainers; n++) trainers.push_back(KitFacilityTrainer(n));
  f.push_back({romfix::ArchivePath(kSetArchive), romfix::Varc(sets)});
  f.push_back({romfix::ArchivePath(kFacilityTrainerArchive), romfix::Varc(trainers)});
}

Bytes KitMusicalProgram() {
  Bytes b(12 + 6 * 44, 0);
  auto Set16 = [](Bytes &to, uint32_t at, uint16_t v) {
    to[at] = (uint8_t)v;
    to[at + 1] = (uint8_t)(v >> 8);
  };
  b[0] = kKitMusicalBaseId;
  for (int k = 0; k < 4; k++) b[1 + k] = kKitMusicalKindPoints[k];
  b[5] = 7;
  b[6] = 3;
  for (uint32_t e = 0; e < 6; e++) {
    const uint32_t at = 12 + e * 44;
    Set16(b, at, (uint16_t)(500 + e));
    b[at + 2] = (uint8_t)(10 + e);
    b[at + 3] = (uint8_t)(20 + e);
    b[at + 4] = (uint8_t)e;
    b[at + 5] = (uint8_t)(e & 1);
    Set16(b, at + 6, (uint16_t)(100 + e));
    Set16(b, at + 8, kKitMusicalMinPoints[e]);
    for (uint32_t k = 0; k < 8; k++) {
      Set16(b, at + 12 + k * 4, k < 2 ? (uint16_t)(30 + 2 * e + k) : (uint16_t)(k & 1 ? 511 : 510));
      b[at + 12 + k * 4 + 2] = (uint8_t)(k + 1);
    }
  }
  return b;
}

void MusicalTables(std::vector<Table> &t) {
  Bytes thresholds, props;
  for (uint16_t v : kKitMusicalGiftThresholds) Put16(thresholds, v);
  for (uint32_t l = 0; l < 7; l++)
    for (uint32_t i = 0; i < 40; i++) props.push_back(KitMusicalGiftProp(l, i));
  t.push_back({"musical_event_sGiftThresholds", "u16", thresholds});
  t.push_back({"musical_event_sGiftProps", "u8*40", props});
}

}  // namespace m1kit
