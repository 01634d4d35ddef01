/*
 * Builds the binary files and records of a synthetic kit's maps: matrices, height layers, map
 * blocks, props, patches, terrain patterns, cameras, actor models, rails, zone events and
 * encounters. Fields are appended in file order, low byte first, through Put16 and Put32. Offsets
 * not yet known are reserved as zeros and filled in once the data's place is reached, while
 * RailFile works them out from fixed row sizes. The builders share no state; some make single
 * records that the caller joins, as CameraAreaFile does, and the two camera list files pass
 * through LzLiterals last.
 */
#include "romfix/mapfix.h"

#include <algorithm>

namespace romfix {

namespace {
void Put16(Bytes &b, uint32_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}
void Put32(Bytes &b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
}  // namespace

// The lists' lengths are neither written nor compared with width x height, so the caller must pass
// one chunk, and one zone if there are any, for each cell.
Bytes MapMatrixFile(uint16_t layout, uint16_t width, uint16_t height, const std::vector<uint32_t> &chunks,
                    const std::vector<uint32_t> &zones) {
  Bytes b;
  Put16(b, layout);
  Put16(b, 0);
  Put16(b, width);
  Put16(b, height);
  for (uint32_t c : chunks) Put32(b, c);
  for (uint32_t z : zones) Put32(b, z);
  return b;
}

// An entry is 16 bytes whatever is passed, which keeps the table indexable. Two values leave n at
// 2 and four zeros follow; with eight, the last two are dropped and n ends at 8, so no zeros are
// added.
void AddMapReplaceEntry(Bytes &table, uint16_t matrixId, uint8_t kind, uint8_t cond,
                        std::initializer_list<uint32_t> values) {
  Put16(table, matrixId);
  table.push_back(kind);
  table.push_back(cond);
  uint32_t n = 0;
  for (uint32_t v : values)
    if (n++ < 6) Put16(table, v);
  for (; n < 6; n++) Put16(table, 0);
}

// Tiles and splits take 8 bytes each, so the splits start at 4 + 8 x the number of tiles. No split
// count is stored.
Bytes MapHeightLayer(uint16_t width, uint16_t height, const std::vector<MapHeightTile> &tiles,
                     const std::vector<MapHeightSplit> &splits) {
  Bytes b;
  Put16(b, width);
  Put16(b, height);
  for (const MapHeightTile &t : tiles) {
    Put16(b, t.shape);
    Put16(b, t.index);
    Put32(b, t.attr);
  }
  for (const MapHeightSplit &s : splits) {
    Put16(b, s.slopeA);
    Put16(b, s.slopeB);
    Put16(b, s.offsetA);
    Put16(b, s.offsetB);
  }
  return b;
}

// The header has the model's offset at 4, the section offsets from 8, then the start and end of
// the prop list. With one section of 10 bytes and 16 bytes of props, the section lies at 20, the
// props at 30 to 46 and the model at 48.
Bytes MapBlockFile(uint16_t kind, const std::vector<Bytes> &sections, const Bytes &props, const Bytes &model) {
  const auto set32 = [](Bytes &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
  };
  Bytes f;
  Put16(f, kind);
  Put16(f, 0);
  f.resize(8 + 4 * sections.size() + 8, 0);
  for (size_t i = 0; i < sections.size(); i++) {
    set32(f, 8 + 4 * i, (uint32_t)f.size());
    f.insert(f.end(), sections[i].begin(), sections[i].end());
  }
  const size_t listAt = 8 + 4 * sections.size();
  set32(f, listAt, (uint32_t)f.size());
  f.insert(f.end(), props.begin(), props.end());
  // The end is recorded before the padding, so end minus start is the exact length of the props.
  // The model's offset is taken after it and is a multiple of 4.
  set32(f, listAt + 4, (uint32_t)f.size());
  while (f.size() & 3) f.push_back(0);
  set32(f, 4, (uint32_t)f.size());
  f.insert(f.end(), model.begin(), model.end());
  return f;
}

// The offset table has two halves: n offsets of prop records, then n of models in the same order.
// Byte 2 holds 2n, so at most 127 props can be counted.
Bytes PropBundle(const std::vector<PropResource> &resources) {
  const auto patch = [](Bytes &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
  };
  const auto align = [](Bytes &b) {
    while (b.size() & 3) b.push_back(0);
  };
  const size_t n = resources.size();
  Bytes b = {0, 0, (uint8_t)(2 * n), 0};
  b.resize(4 + 8 * n, 0);
  for (size_t i = 0; i < n; i++) {
    const PropResource &r = resources[i];
    const size_t at = b.size();
    patch(b, 4 + 4 * i, (uint32_t)at);
    for (uint16_t v : {r.id, r.type, r.door, (uint16_t)r.doorX, (uint16_t)r.doorY, (uint16_t)r.doorZ}) Put16(b, v);
    Put32(b, 0);
    b.insert(b.end(), {r.kind, 0, r.perSet, 0});
    // Unused animation slots keep 0xFFFFFFFF. Up to four are overwritten below; further animations
    // are left out.
    for (int k = 0; k < 4; k++) Put32(b, 0xFFFFFFFF);
    for (size_t k = 0; k < r.anims.size() && k < 4; k++) {
      align(b);
      // Animation offsets count from byte 16 of the record, not from its start: the first
      // animation follows the 36-byte record and so gets 20.
      patch(b, at + 20 + 4 * k, (uint32_t)(b.size() - at - 16));
      b.insert(b.end(), r.anims[k].begin(), r.anims[k].end());
    }
    align(b);
  }
  for (size_t i = 0; i < n; i++) {
    patch(b, 4 + 4 * (n + i), (uint32_t)b.size());
    b.insert(b.end(), resources[i].model.begin(), resources[i].model.end());
    align(b);
  }
  return b;
}

// The id is the one field stored high byte first: 0x0102 becomes 01 02. A placement takes 16
// bytes.
Bytes PropPlacement(int32_t x, int32_t y, int32_t z, uint16_t turn, uint16_t id) {
  Bytes b;
  for (int32_t v : {x, y, z}) Put32(b, (uint32_t)v);
  Put16(b, turn);
  b.push_back((uint8_t)(id >> 8));
  b.push_back((uint8_t)id);
  return b;
}

// The first halfword, 4, is where the width stands, and the second is filled in with the building
// list's offset. Two cells of 8 bytes put the list at 24. That offset has 16 bits, so the cells
// must end below 65536.
Bytes LandDataPatchFile(uint16_t width, const std::vector<Bytes> &cells, const std::vector<Bytes> &buildings) {
  Bytes b(4, 0);
  b[0] = 4;
  Put16(b, width);
  Put16(b, 0);
  for (const Bytes &c : cells) b.insert(b.end(), c.begin(), c.end());
  const uint32_t list = (uint32_t)b.size();
  b[2] = (uint8_t)list;
  b[3] = (uint8_t)(list >> 8);
  Put32(b, (uint32_t)buildings.size());
  for (const Bytes &r : buildings) b.insert(b.end(), r.begin(), r.end());
  return b;
}

// Aligns to the start of the buffer, so it suits only data built from offset 0 of its own file.
static void PadWord(Bytes &b) {
  while (b.size() % 4) b.push_back(0);
}

// Frames, textures and palettes are parallel arrays, padded one by one. With three keys the frames
// start at 4, the textures at 12, the palettes at 16, and the count of first keys stands at 20.
Bytes TerrainPatternController(const std::vector<TerrainPatternKey> &keys, const std::vector<uint8_t> &firstKeys,
                               uint32_t frames) {
  Bytes b;
  Put32(b, (uint32_t)keys.size());
  for (const TerrainPatternKey &k : keys) Put16(b, k.frame);
  PadWord(b);
  for (const TerrainPatternKey &k : keys) b.push_back(k.texture);
  PadWord(b);
  for (const TerrainPatternKey &k : keys) b.push_back(k.palette);
  PadWord(b);
  Put32(b, (uint32_t)firstKeys.size());
  b.insert(b.end(), firstKeys.begin(), firstKeys.end());
  PadWord(b);
  Put32(b, frames);
  return b;
}

// An entry owns two neighbouring offsets, first file then second. An empty file still gets one,
// equal to that of the file after it.
Bytes TerrainPatternPack(const std::vector<std::pair<Bytes, Bytes>> &entries) {
  Bytes b;
  Put32(b, (uint32_t)entries.size());
  b.resize(4 + 8 * entries.size(), 0);
  for (size_t i = 0; i < entries.size(); i++)
    for (int which = 0; which < 2; which++) {
      const Bytes &file = which ? entries[i].second : entries[i].first;
      const uint32_t at = (uint32_t)b.size();
      for (int k = 0; k < 4; k++) b[4 + 8 * i + 4 * which + k] = (uint8_t)(at >> (8 * k));
      b.insert(b.end(), file.begin(), file.end());
      PadWord(b);
    }
  return b;
}

Bytes CameraDefaultsRecord(const CameraDefaults &d) {
  Bytes b;
  Put32(b, d.distance);
  Put16(b, d.pitch);
  Put16(b, 0);
  Put16(b, d.yaw);
  // Growing to 17 zeroes bytes 10 to 16 and puts the depth mode at byte 17. The view angle then
  // falls on 18 and the words on 20, for 44 bytes in all.
  b.resize(17, 0);
  b.push_back(d.depthMode);
  Put16(b, d.fov);
  for (uint32_t v : {(uint32_t)d.zNear, (uint32_t)d.zFar, d.bind, (uint32_t)d.x, (uint32_t)d.y, (uint32_t)d.z})
    Put32(b, v);
  return b;
}

Bytes CameraBoundaryFile(const std::vector<CameraBoundary> &records) {
  Bytes b;
  Put32(b, (uint32_t)records.size());
  for (const CameraBoundary &r : records)
    for (uint32_t v : {r.kind, r.appliesTo, (uint32_t)r.a, (uint32_t)r.b, (uint32_t)r.c, (uint32_t)r.d}) Put32(b, v);
  return LzLiterals(b);
}

// The parameters are cut or zero-filled to 64 bytes, so a record is 72 bytes long. CameraAreaFile
// writes no count, and only this fixed size tells how many records there are.
Bytes CameraAreaRecord(const Bytes &params, uint16_t kind, uint16_t stay, uint16_t enter, uint16_t leave) {
  Bytes b = params;
  b.resize(64, 0);
  for (uint32_t v : {kind, stay, enter, leave}) Put16(b, v);
  return b;
}

Bytes CameraAreaFile(const std::vector<Bytes> &records) {
  Bytes b;
  for (const Bytes &r : records) b.insert(b.end(), r.begin(), r.end());
  return LzLiterals(b);
}

namespace {
constexpr uint32_t kModelRecord = 28;
// Bytes past 28 are dropped, as they would run into the next record; a shorter record keeps the
// zeros already there.
void PutModel(Bytes &b, size_t at, const Bytes &record) {
  for (size_t i = 0; i < record.size() && i < kModelRecord; i++) b[at + i] = record[i];
}
}  // namespace

// Records sit at their model's index after a zero word. Indexes not given stay zero, those from
// count up are ignored, and a repeated index overwrites the earlier record.
Bytes ActorModelTable(uint32_t count, const std::vector<ActorModel> &models) {
  Bytes b(4 + (size_t)count * kModelRecord, 0);
  for (const ActorModel &m : models)
    if (m.index < count) PutModel(b, 4 + (size_t)m.index * kModelRecord, m.record);
  return b;
}

// The count is written as given and places the records, so a cache may
// claim more records than it holds; the codes are the models' indexes.
Bytes ActorModelCache(uint16_t count, const std::vector<ActorModel> &models) {
  // The codes are rounded up to an even number: a count of 3 reserves 4 and puts the records at
  // 12. If more models are passed than counted, the code area grows so that their codes don't run
  // into the records.
  const size_t codes = std::max(((size_t)count + 1) & ~(size_t)1, models.size());
  Bytes b(4 + 2 * codes + models.size() * kModelRecord, 0);
  b[0] = (uint8_t)count, b[1] = (uint8_t)(count >> 8);
  for (size_t i = 0; i < models.size(); i++) {
    b[2 + 2 * i] = (uint8_t)models[i].index, b[3 + 2 * i] = (uint8_t)(models[i].index >> 8);
    PutModel(b, 4 + 2 * codes + i * kModelRecord, models[i].record);
  }
  return b;
}

// Rows must come out at the sizes the offsets below assume: 112 bytes a point, 72 a line, 36 a
// camera and 36 a curve. A camera's function word therefore needs exactly eight parameter words
// after it.
Bytes RailFile(const std::vector<RailPointRow> &points, const std::vector<RailLineRow> &lines,
               const std::vector<RailCameraRow> &cameras, const std::vector<RailCurveRow> &curves,
               uint32_t unitWidth) {
  Bytes body;
  Put32(body, unitWidth);
  for (const RailPointRow &p : points) {
    // A point has four slots, stored as three arrays. Those not used get 0xFFFF, then 0 in the
    // other two.
    for (uint32_t i = 0; i < 4; i++) Put32(body, i < p.slots.size() ? p.slots[i].first : 0xFFFF);
    for (uint32_t i = 0; i < 4; i++) Put32(body, i < p.slots.size() ? p.slots[i].second : 0);
    for (uint32_t i = 0; i < 4; i++) Put32(body, i < p.slots.size() ? p.width : 0);
    for (int32_t v : {p.x, p.y, p.z}) Put32(body, (uint32_t)v);
    Put32(body, p.camera);
    body.resize(body.size() + 48, 0);
  }
  for (const RailLineRow &l : lines) {
    for (uint32_t v : {l.a, l.b, l.key, l.curve, l.camera, l.steps}) Put32(body, v);
    body.resize(body.size() + 48, 0);
  }
  for (const RailCameraRow &c : cameras) {
    Put32(body, c.func);
    for (uint32_t v : c.params) Put32(body, v);
  }
  for (const RailCurveRow &c : curves) {
    for (uint32_t v : {c.kind, (uint32_t)c.x, (uint32_t)c.y, (uint32_t)c.z}) Put32(body, v);
    body.resize(body.size() + 20, 0);
  }
  // The 28-byte header comes first, then the unit width, so the points start at 32. One point, one
  // line and one camera put the lines at 144, the cameras at 216 and the curves at 252.
  const uint32_t pointsAt = 28 + 4, linesAt = pointsAt + (uint32_t)points.size() * 112;
  const uint32_t camerasAt = linesAt + (uint32_t)lines.size() * 72;
  const uint32_t curvesAt = camerasAt + (uint32_t)cameras.size() * 36;
  const uint32_t end = curvesAt + (uint32_t)curves.size() * 36;
  Bytes f;
  for (uint32_t v : {0u, 28u, pointsAt, linesAt, camerasAt, curvesAt, end}) Put32(f, v);
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

Bytes RailTileFile(const std::vector<RailTileGrid> &grids) {
  Bytes b;
  Put32(b, (uint32_t)grids.size());
  for (const RailTileGrid &g : grids) {
    Put16(b, g.width);
    Put16(b, g.length);
    // Tiles not given are 0 and surplus ones are left out, so the next grid starts where width x
    // length says. The cast keeps the product of two large sizes from overflowing int.
    for (uint32_t i = 0; i < (uint32_t)g.width * g.length; i++) Put32(b, i < g.tiles.size() ? g.tiles[i] : 0);
  }
  return b;
}

Bytes ZoneEventFile(const std::vector<ZoneEventBg> &bgs, const std::vector<Bytes> &persons,
                    const std::vector<ZoneEventWarp> &warps, const std::vector<ZoneEventTrigger> &triggers,
                    const Bytes &initScripts) {
  Bytes b;
  // The factors are the row sizes written below and must change with them. The first word leaves
  // itself out: one background and one warp give 48 bytes and the word 44, which leads from byte 4
  // to the init scripts.
  const size_t tables = 8 + 20 * bgs.size() + 36 * persons.size() + 20 * warps.size() + 22 * triggers.size();
  Put32(b, (uint32_t)(tables - 4));
  // The four counts are single bytes, so no table may pass 255 rows.
  for (size_t n : {bgs.size(), persons.size(), warps.size(), triggers.size()}) b.push_back((uint8_t)n);
  for (const ZoneEventBg &e : bgs) {
    for (uint32_t v : {e.script, e.kind, e.facing, e.placement}) Put16(b, v);
    for (int32_t v : {e.x, e.z, e.height}) Put32(b, (uint32_t)v);
  }
  for (const Bytes &p : persons) {
    Bytes r = p;
    // Persons arrive as raw records and are cut or zero-filled to 36 bytes, or the tables after
    // them would shift.
    r.resize(36, 0);
    b.insert(b.end(), r.begin(), r.end());
  }
  for (const ZoneEventWarp &w : warps) {
    Put16(b, w.destZone);
    Put16(b, w.destWarp);
    b.push_back(w.direction);
    b.push_back(w.transition);
    for (uint32_t v : {(uint32_t)w.placement, (uint32_t)(uint16_t)w.x, (uint32_t)(uint16_t)w.height, (uint32_t)(uint16_t)w.z,
                       (uint32_t)w.width, (uint32_t)w.depth, (uint32_t)w.mirror})
      Put16(b, v);
  }
  for (const ZoneEventTrigger &t : triggers) {
    for (uint32_t v : {(uint32_t)t.script, (uint32_t)t.value, (uint32_t)t.work, (uint32_t)t.direction, (uint32_t)(uint16_t)t.placement,
                       (uint32_t)t.x, (uint32_t)t.z, (uint32_t)t.width, (uint32_t)t.depth, (uint32_t)(uint16_t)t.height, 0u})
      Put16(b, v);
  }
  b.insert(b.end(), initScripts.begin(), initScripts.end());
  return b;
}

Bytes EntranceCameraFile(const std::vector<int32_t> &words) {
  Bytes b;
  for (size_t i = 0; i < 16; i++) Put32(b, (uint32_t)(i < words.size() ? words[i] : 0));
  return b;
}

// Eight bytes of rates and setting are followed by 3 x 12 + 4 x 5 = 56 slots of 4 bytes, 232 in
// all. Missing slots are written as zeros so that later groups keep their places, and surplus ones
// are ignored.
Bytes EncountRecord(const std::array<uint8_t, 7> &rates, uint8_t setting,
                    const std::array<std::vector<EncountSlotFix>, 7> &slots) {
  Bytes b(rates.begin(), rates.end());
  b.push_back(setting);
  const size_t counts[7] = {12, 12, 12, 5, 5, 5, 5};
  for (size_t g = 0; g < 7; g++)
    for (size_t i = 0; i < counts[g]; i++) {
      const EncountSlotFix s = i < slots[g].size() ? slots[g][i] : EncountSlotFix{0, 0, 0};
      b.insert(b.end(), {(uint8_t)s.speciesForm, (uint8_t)(s.speciesForm >> 8), s.minLevel, s.maxLevel});
    }
  return b;
}

}  // namespace romfix
