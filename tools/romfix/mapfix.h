// The map matrix and map replacement files of the family's field engines
// (the same bytes in both): a matrix of chunk ids with an optional zone
// layer, and the replacement table's 16-byte entries.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "romfix/romfix.h"

namespace romfix {

// Layout 1 carries the zone layer (one 32-bit word per cell); any other
// layout none, and `zones` is then left out.
Bytes MapMatrixFile(uint16_t layout, uint16_t width, uint16_t height, const std::vector<uint32_t> &chunks,
                    const std::vector<uint32_t> &zones);
// One replacement entry: the matrix it applies to, its kind, its condition
// and up to six values (value 0 the base), padded with zeros.
void AddMapReplaceEntry(Bytes &table, uint16_t matrixId, uint8_t kind, uint8_t cond,
                        std::initializer_list<uint32_t> values);

// A height tile: bits 0-1 of `shape` the shape, bits 2-15 the slope index;
// `index` the offset index or the split entry; `attr` with bit 31 the
// diagonal of a split tile.
struct MapHeightTile {
  uint16_t shape, index;
  uint32_t attr;
};
// A split tile's two triangles: slope A (bits 2-15), slope B, offsets A, B.
struct MapHeightSplit {
  uint16_t slopeA, slopeB, offsetA, offsetB;
};
// A height layer of width x height tiles (row by row) and its split entries.
Bytes MapHeightLayer(uint16_t width, uint16_t height, const std::vector<MapHeightTile> &tiles,
                     const std::vector<MapHeightSplit> &splits = {});
// A map block file: the kind code, the offsets of the model and of each
// height section, the prop list and its end; the sections follow the
// header in order, then the prop list (`props` the whole list, its count
// first, or empty), then the model, 4-byte aligned.
Bytes MapBlockFile(uint16_t kind, const std::vector<Bytes> &sections, const Bytes &props, const Bytes &model);
// One prop resource of a bundle: its id, raw type, door (0xFFFF none) and
// the door's offset in whole units, its animation controller kind and
// animations per set, its model file and up to four animation files.
struct PropResource {
  uint16_t id, type, door;
  int16_t doorX, doorY, doorZ;
  uint8_t kind, perSet;
  Bytes model;
  std::vector<Bytes> anims;
};
// A prop bundle: the offset count (two a resource), the info records'
// offsets, the models' offsets, then the records each with its animation
// files after it (offsets from the record's byte 16, 0xFFFFFFFF for none),
// then the models, every block 4-byte aligned.
Bytes PropBundle(const std::vector<PropResource> &resources);
// A prop placement of a block's prop list: x, y, z, turn and resource id
// (high byte first).
Bytes PropPlacement(int32_t x, int32_t y, int32_t z, uint16_t turn, uint16_t id);
// A visitor-town plot's land data: its header of two offsets, a plane grid
// `width` cells wide (the 24-byte cells row by row) and its buildings as
// prop placements after a count.
Bytes LandDataPatchFile(uint16_t width, const std::vector<Bytes> &cells, const std::vector<Bytes> &buildings);
// A ground pattern controller: each key's frame, texture and palette
// index, each target's first key, the animation's length in frames; every
// table padded to a word.
struct TerrainPatternKey {
  uint16_t frame;
  uint8_t texture, palette;
};
Bytes TerrainPatternController(const std::vector<TerrainPatternKey> &keys, const std::vector<uint8_t> &firstKeys,
                               uint32_t frames);
// A pack of ground patterns: the count, each entry's (controller, texture
// file) offsets from the pack's start, then the files word-aligned.
Bytes TerrainPatternPack(const std::vector<std::pair<Bytes, Bytes>> &entries);
// The kind code of two letters, as a block file starts with it.
constexpr uint16_t MapBlockKind(char a, char b) { return (uint16_t)((uint8_t)a | (uint8_t)b << 8); }

// The field camera's files (the same bytes in both engines). A defaults
// record (44 bytes): distance in whole units, pitch, yaw, depth-buffer mode,
// field of view, near and far planes, the bind flag and the vector (the
// target offset when bound, else the fixed target).
struct CameraDefaults {
  uint32_t distance = 0;
  uint16_t pitch = 0, yaw = 0;
  uint8_t depthMode = 0;
  uint16_t fov = 0;
  int32_t zNear = 4096, zFar = 0x400 * 4096;
  uint32_t bind = 0;
  int32_t x = 0, y = 0, z = 0;
};
Bytes CameraDefaultsRecord(const CameraDefaults &d);
// A boundary (24 bytes): kind, what it applies to (0 target, 1 eye) and its
// four words (rectangle bounds in whole units; circle centre x, z, radius
// and the arc's start and end angles in the low and high halves).
struct CameraBoundary {
  uint32_t kind, appliesTo;
  int32_t a, b, c, d;
};
// A boundary file as the archive holds it: LZ-packed count and records.
Bytes CameraBoundaryFile(const std::vector<CameraBoundary> &records);

// A camera-area record (72 bytes): 64 bytes of parameters (padded), the
// collision kind (0 circle, 1 rectangle) and the stay, enter and leave
// calculations; a camera-area file is its records LZ-packed.
Bytes CameraAreaRecord(const Bytes &params, uint16_t kind, uint16_t stay, uint16_t enter, uint16_t leave);
Bytes CameraAreaFile(const std::vector<Bytes> &records);

// The actors' model information (28-byte records): the table file (4 bytes,
// then one record per model index, `count` records, all zero but those
// given) and a zone's cache file (a 16-bit count, the codes, padded to an
// even count, then their records).
struct ActorModel {
  uint32_t index;
  Bytes record;  // up to 28 bytes; the rest zero
};
Bytes ActorModelTable(uint32_t count, const std::vector<ActorModel> &models);
Bytes ActorModelCache(uint16_t count, const std::vector<ActorModel> &models);

// A rail file as it lies expanded (the archive stores it compressed): a
// 28-byte header (a spare word, then the offsets of the unit width, points,
// lines, cameras, line shapes and their end), the unit width, 112-byte
// points (four {line, direction, half-width} slots, the position, the camera
// record), 72-byte lines (points A and B, the key direction, the shape, the
// camera record, the length in steps), 36-byte cameras (function and eight
// parameters) and 36-byte shapes (kind and centre). Directions 1 up, 2
// right, 3 down, 4 left; 0xFFFF an empty slot or no camera.
struct RailPointRow {
  std::vector<std::pair<uint32_t, uint32_t>> slots;  // line, direction it leaves in
  int32_t x, y, z;
  uint32_t width = 32;  // every slot's half-width, sub-units
  uint32_t camera = 0xFFFF;
};
struct RailLineRow {
  uint32_t a, b, key, steps, curve;
  uint32_t camera = 0xFFFF;
};
struct RailCameraRow {
  uint32_t func;
  std::array<uint32_t, 8> params;
};
struct RailCurveRow {
  uint32_t kind;
  int32_t x, y, z;
};
Bytes RailFile(const std::vector<RailPointRow> &points, const std::vector<RailLineRow> &lines,
               const std::vector<RailCameraRow> &cameras, const std::vector<RailCurveRow> &curves,
               uint32_t unitWidth = 4096);
// A rail tile file: a u32 grid count, then per line a u16 width, a u16
// length and width x length u32 attributes, row by row along the line.
struct RailTileGrid {
  uint16_t width, length;
  std::vector<uint32_t> tiles;  // missing ones are 0
};
Bytes RailTileFile(const std::vector<RailTileGrid> &grids);

// A zone event file's records (all values little-endian). A background
// entity: script, kind (2 a hidden item), facing rule, placement (0 grid),
// tile x, tile z and height in world units (rail: x = index | front << 16,
// z = side).
struct ZoneEventBg {
  uint16_t script, kind, facing, placement;
  int32_t x, z, height;
};
// A warp: destination zone and warp, arrival direction (1 up, 2 down, 3
// left, 4 right), transition, placement, x, height and z in world units
// (rail: index, front, side), width and depth in tiles (rail: front and
// side lengths), the rail mirroring type.
struct ZoneEventWarp {
  uint16_t destZone, destWarp;
  uint8_t direction, transition;
  uint16_t placement;
  int16_t x, height, z;
  uint16_t width, depth, mirror;
};
// A trigger: script, condition value and work (0 none), direction field,
// placement, tile x, tile z, width, depth and height (rail: index, front
// start, side start, front length, side length).
struct ZoneEventTrigger {
  uint16_t script, value, work, direction;
  int16_t placement;
  uint16_t x, z, width, depth;
  int16_t height;
};
// The file: the init-script offset (from byte 4), the four counts, the
// tables (each person a 36-byte record as the actors read it), then the
// init-script table.
Bytes ZoneEventFile(const std::vector<ZoneEventBg> &bgs, const std::vector<Bytes> &persons,
                    const std::vector<ZoneEventWarp> &warps, const std::vector<ZoneEventTrigger> &triggers,
                    const Bytes &initScripts = Bytes{0, 0});

// An entrance camera file: 16 signed 32-bit words (unused, pitch, yaw,
// distance, explicit-target flag, target x y z, target offset x y z,
// frames, departure and arrival active, unbind and boundary flags).
Bytes EntranceCameraFile(const std::vector<int32_t> &words);

// An encounter record: the seven types' rates, the phenomenon setting,
// then the slots (species and form word, minimum and maximum level) of the
// three land groups (12 each) and four water groups (5 each), missing ones
// clear. One record, or four for the seasons, make a member.
struct EncountSlotFix {
  uint16_t speciesForm;
  uint8_t minLevel, maxLevel;
};
Bytes EncountRecord(const std::array<uint8_t, 7> &rates, uint8_t setting,
                    const std::array<std::vector<EncountSlotFix>, 7> &slots);

}  // namespace romfix
