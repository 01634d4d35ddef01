// Engine M2's kit: the field's files: zones and their scripts' places,
// maps, cameras, lights, encounters, groves and the field's creatures.
#include <algorithm>
#include <cstring>
#include <utility>

#include "g3d_resfix.h"
#include "romfix/mapfix.h"
#include "m2_kit.h"

namespace m2kit {

// Archive 100: the film battle's scenario members, the studio screens' marks
// and the book's and record monitor's graphics.
static std::vector<Bytes> StudioArchive100() {
  std::vector<Bytes> a = BattleScenarioMembers();
  AddStudioMarkMembers(a);
  AddStudioBookMembers(a);
  return a;
}
namespace {

// A grove's file: creature slots 0-2 of the edition Lunvane 2, then of
// Morvane 2, then the item and hidden-item lists (entries 500 + i and
// 700 + i). Morvane 2's slot 0: species 25, 29, 3, 590, levels 10-14, 20
// with bound 20, 9 with bound 5 and 25-29, sex thresholds 1, 101, 0, 50,
// forms 0, 0, 1, 0; slot 1: 591, then 29 with threshold 255; slot 2:
// species 7-10 at level 3. Lunvane 2's species are 100 higher.
Bytes GroveFile() {
  Bytes b;
  for (uint32_t lunvane : {100u, 0u}) {
    const uint32_t species[3][4] = {{25, 29, 3, 590}, {591, 29, 25, 25}, {7, 8, 9, 10}};
    const uint8_t bound[3][4] = {{15, 20, 5, 30}, {10, 10, 10, 10}, {4, 4, 4, 4}};
    const uint8_t lowest[3][4] = {{10, 20, 9, 25}, {5, 5, 5, 5}, {3, 3, 3, 3}};
    const uint8_t threshold[3][4] = {{1, 101, 0, 50}, {0, 255, 0, 0}, {0, 0, 0, 0}};
    const uint8_t form[3][4] = {{0, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int slot = 0; slot < 3; slot++) {
      for (int g = 0; g < 4; g++) Add16(b, (uint16_t)(species[slot][g] + lunvane));
      for (const auto *col : {bound, lowest, threshold, form})
        for (int g = 0; g < 4; g++) b.push_back(col[slot][g]);
      Add16(b, 0);
    }
  }
  for (uint32_t i = 0; i < 16; i++) Add16(b, (uint16_t)(500 + i));
  for (uint32_t i = 0; i < 16; i++) Add16(b, (uint16_t)(700 + i));
  return b;
}

// The walking ground of chunk 10's layer 0, tile (column, row) from its
// north-west corner, around the start tile (4, 4): a wall two tiles east,
// a ledge dropping south below (5, 4) with ice under it that slides into a
// wall, grass to the west, water to the north and a catwalk entry and body
// further west; a patch of grass at (8-11, 20-21); a slope slipping west at
// (14, 24) and (13, 24), walled at (10, 24); a water current at (20, 4) that
// bumps east at (20, 5); the stone zones' electric rocks at (26, 26) and
// (28, 23) and a blocked tile at (25, 28). Every other tile is plain
// ground, attribute 0.
uint32_t WalkTileAttr(uint32_t column, uint32_t row) {
  switch (column << 8 | row) {
    case 6 << 8 | 4: return 0x0001u << 16;         // wall
    case 5 << 8 | 5: return 0x0001u << 16 | 117;   // ledge, down
    case 5 << 8 | 7:
    case 5 << 8 | 8: return 16;                     // ice
    case 5 << 8 | 9: return 0x0001u << 16;         // wall ending the slide
    case 3 << 8 | 4: return 0x0024u << 16 | 4;     // grass with encounters
    case 8 << 8 | 20: case 9 << 8 | 20: case 10 << 8 | 20: case 11 << 8 | 20:
    case 8 << 8 | 21: case 9 << 8 | 21: case 10 << 8 | 21: case 11 << 8 | 21:
      return 0x0024u << 16 | 4;                      // a patch of it to walk in
    case 4 << 8 | 3: return 0x0002u << 16 | 61;    // water
    case 2 << 8 | 4: return 191;                    // catwalk entry
    case 1 << 8 | 4: return 190;                    // catwalk body
    case 10 << 8 | 12:                               // boulder holes: a full one and
    case 10 << 8 | 16: return 0x0001u << 16 | 29;    // the left half of a wide one
    case 10 << 8 | 14: return 0x0001u << 16;         // wall beside a boulder
    case 2 << 8 | 1: return 163;                    // jump start onto the hybrid tests' rail
    case 2 << 8 | 0: return 0x0001u << 16;         // wall above it
    case 14 << 8 | 24:
    case 13 << 8 | 24: return 201;                  // slope slipping west
    case 10 << 8 | 24: return 0x0001u << 16 | 250;  // blocked (no wall drawn), ending that slide
    case 20 << 8 | 4: return 210;                   // water current south
    case 20 << 8 | 5: return 211;                   // its bump east
    case 26 << 8 | 26:
    case 28 << 8 | 23: return 0x0001u << 16 | 50;   // electric rocks
    case 25 << 8 | 28: return 0x0001u << 16 | 250;  // blocked, before a stone
    default: return 0;
  }
}

// The map's pictures. A chunk's model is drawn at the chunk's centre in
// units of 128 (its position scale), so a tile of 16 is 0.125 and the
// chunk runs from -2 to 2 on x and z, row 0 to the north (-z).
constexpr uint32_t kWalkArea = 296;  // the walk zone's area, whose textures are set 0
constexpr uint8_t kDaylight = 7;      // its lights

constexpr int32_t kMapScale = 128 << 12, kTile = 512, kHalfChunk = 16 * kTile;
constexpr int32_t kWallHeight = 768;  // 24 units

using g3dfix::DisplayList;

// The ground of a chunk: 8 x 8 quads of 4 x 4 tiles, one texture per tile.
DisplayList GroundList() {
  DisplayList d;
  d.Add(0x40, {1});  // quads
  constexpr int32_t step = 4 * kTile;
  for (int32_t z = -kHalfChunk; z < kHalfChunk; z += step)
    for (int32_t x = -kHalfChunk; x < kHalfChunk; x += step)
      d.Quad({{x, 0, z}, {x, 0, z + step}, {x + step, 0, z + step}, {x + step, 0, z}},
             {{0, 0}, {0, 64}, {64, 64}, {64, 0}});
  d.Add(0x41);
  return d;
}

// A wall block on each tile whose attribute is a plain wall: four sides
// and a top, one tile of texture each.
DisplayList WallList(bool walkingGround) {
  DisplayList d;
  d.Add(0x40, {1});
  for (uint32_t row = 0; walkingGround && row < 32; row++)
    for (uint32_t column = 0; column < 32; column++) {
      if (WalkTileAttr(column, row) != 0x0001u << 16) continue;
      const int32_t x0 = -kHalfChunk + (int32_t)column * kTile, x1 = x0 + kTile;
      const int32_t z0 = -kHalfChunk + (int32_t)row * kTile, z1 = z0 + kTile, h = kWallHeight;
      const int32_t side[4][2] = {{0, 0}, {0, 24}, {16, 24}, {16, 0}};
      d.Quad({{x0, h, z1}, {x0, 0, z1}, {x1, 0, z1}, {x1, h, z1}}, side);  // south
      d.Quad({{x1, h, z0}, {x1, 0, z0}, {x0, 0, z0}, {x0, h, z0}}, side);  // north
      d.Quad({{x1, h, z1}, {x1, 0, z1}, {x1, 0, z0}, {x1, h, z0}}, side);  // east
      d.Quad({{x0, h, z0}, {x0, 0, z0}, {x0, 0, z1}, {x0, h, z1}}, side);  // west
      d.Quad({{x0, h, z0}, {x0, h, z1}, {x1, h, z1}, {x1, h, z0}}, {{0, 0}, {0, 16}, {16, 16}, {16, 0}});
    }
  d.Add(0x41);
  return d;
}

// The map's textures (archive 14, set 0): 16 x 16 texels of 16 colours,
// a grass tile with a darker edge and a brick wall, each with its palette.
uint16_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (uint16_t)(r | g << 5 | b << 10); }
constexpr uint32_t kTexels16 = 3u << 26 | 1u << 20 | 1u << 23;  // 16 colours, 16 x 16
constexpr uint32_t kTexSize16 = 16 | 16 << 11;

Bytes MapTextureSet() {
  Bytes images(256, 0);
  auto put = [&images](uint32_t base, uint32_t x, uint32_t y, uint8_t index) {
    uint8_t &b = images[base + (y * 16 + x) / 2];
    b = (uint8_t)(x & 1 ? (b & 0x0F) | index << 4 : (b & 0xF0) | index);
  };
  for (uint32_t y = 0; y < 16; y++)
    for (uint32_t x = 0; x < 16; x++) {
      const bool edge = x == 0 || y == 0 || x == 15 || y == 15;
      put(0, x, y, edge ? 2 : (x * 7 + y * 3) % 5 == 0 ? 3 : 1);
      const bool mortar = y % 8 == 0 || x == (y < 8 ? 0u : 8u);
      put(128, x, y, mortar ? 2 : 1);
    }
  g3dfix::TexData data;
  data.images = images;
  std::vector<uint16_t> colours(32, 0);
  colours[1] = Rgb(6, 20, 5), colours[2] = Rgb(3, 12, 3), colours[3] = Rgb(12, 25, 8);  // grass
  colours[16 + 1] = Rgb(22, 9, 5), colours[16 + 2] = Rgb(25, 24, 21);                    // brick, mortar
  for (uint16_t c : colours) Add16(data.palettes, c);
  data.paletteNames = {{"ground_pl", 0}, {"wall_pl", 4}};
  return g3dfix::Btx0({{"ground", kTexels16, kTexSize16}, {"wall", kTexels16 | 16, kTexSize16}}, data);
}

// A chunk's model: the textured ground and, on the walking ground, the
// walls; its box the chunk's square up to the walls' height.
Bytes ChunkModel(bool walkingGround) {
  g3dfix::Model m("blk", {"root"});
  for (const char *name : {"ground", "wall"}) {
    g3dfix::Material mat(name);
    mat.diffAmb = 0x7FFF8000u | 0x7FFF;  // white, set as the vertex colour
    mat.specEmi = 0;
    mat.polyAttr = 0x001F00C0;  // opaque, both faces
    mat.texImageParam = 0x00030000;  // repeated on s and t
    mat.origWidth = mat.origHeight = 16;
    m.materials.push_back(mat);
  }
  m.texBinds = {{"ground", {0}}, {"wall", {1}}};
  m.plttBinds = {{"ground_pl", {0}}, {"wall_pl", {1}}};
  const DisplayList ground = GroundList(), walls = WallList(walkingGround);
  m.shapes = {{"ground", ground.Words()}, {"wall", walls.Words()}};
  m.sbc = {2, 0, 1, 0x0B, 4, 0, 5, 0, 4, 1, 5, 1, 1};  // node 0 shown, position scale, two materials and shapes
  m.posScale = kMapScale;
  m.invPosScale = (1 << 12) / 128;
  m.numQuad = m.numPolygon = (uint16_t)(ground.quads + walls.quads);
  m.numVertex = (uint16_t)(4 * m.numQuad);
  // The box in units of 128: x and z from -2 to 2, y from 0 to a quarter.
  m.box[0] = m.box[2] = -8192;
  m.box[3] = m.box[5] = 16384;
  m.box[4] = 1024;
  m.boxPosScale = 128 << 12;
  m.boxInvPosScale = (1 << 12) / 128;
  return g3dfix::Bmd0({m});
}

// A prop's model: a blue pillar one tile square and two high, untextured.
Bytes PropModel() {
  g3dfix::Model m("prop", {"root"});
  g3dfix::Material mat("pillar");
  mat.diffAmb = 0x7FFF8000u | Rgb(8, 12, 28);
  mat.specEmi = 0;
  mat.polyAttr = 0x001F00C0;
  m.materials = {mat};
  DisplayList d;
  d.Add(0x40, {1});
  const int32_t a = -kTile / 2, b = kTile / 2, h = 2 * kTile;
  const int32_t none[4][2] = {};
  d.Quad({{a, h, b}, {a, 0, b}, {b, 0, b}, {b, h, b}}, none);
  d.Quad({{b, h, a}, {b, 0, a}, {a, 0, a}, {a, h, a}}, none);
  d.Quad({{b, h, b}, {b, 0, b}, {b, 0, a}, {b, h, a}}, none);
  d.Quad({{a, h, a}, {a, 0, a}, {a, 0, b}, {a, h, b}}, none);
  d.Quad({{a, h, a}, {a, h, b}, {b, h, b}, {b, h, a}}, none);
  d.Add(0x41);
  m.shapes = {{"pillar", d.Words()}};
  m.sbc = {2, 0, 1, 0x0B, 4, 0, 5, 0, 1};
  m.posScale = kMapScale;
  m.invPosScale = (1 << 12) / 128;
  m.numQuad = m.numPolygon = (uint16_t)d.quads;
  m.numVertex = (uint16_t)(4 * d.quads);
  // Half a tile each way on x and z, two tiles up.
  m.box[0] = m.box[2] = -kTile / 2;
  m.box[3] = m.box[5] = kTile;
  m.box[4] = 2 * kTile;
  m.boxPosScale = kMapScale;
  m.boxInvPosScale = (1 << 12) / 128;
  return g3dfix::Bmd0({m});
}

// Map blocks (archive 304) for matrix 0's chunks 10-12: GC files of 32 x 32
// level tiles, layer 0 plain (attribute 0) but chunk 10's walking ground,
// layer 1 of the invalid class 255, each with its model (the ground, and
// on chunk 10 the walls of its walking ground); chunk 10 places prop 5 (which brings its door, 7) at its centre. Members 0-9
// are empty.
Bytes MapBlockFile(bool prop) {
  std::vector<Bytes> layers;
  for (uint32_t layer = 0; layer < 2; layer++) {
    std::vector<romfix::MapHeightTile> tiles;
    for (uint32_t t = 0; t < 32 * 32; t++) tiles.push_back({1, 0, layer ? 0xFFu : prop ? WalkTileAttr(t % 32, t / 32) : 0u});
    layers.push_back(romfix::MapHeightLayer(32, 32, tiles));
  }
  Bytes props;
  if (prop) {
    props = Words({1, 0, 0, 0});
    Add16(props, 0);
    props.push_back(0);
    props.push_back(5);
  }
  return romfix::MapBlockFile(romfix::MapBlockKind('G', 'C'), layers, props, ChunkModel(prop));
}

// A prop bundle: the area kind's default resource (21 exterior, 20
// interior), resource 5 with door 7 one unit right, and the door; static,
// each a pillar.
Bytes PropBundle(uint16_t defaultId) {
  const Bytes model = PropModel();
  return romfix::PropBundle({{defaultId, 1, 0xFFFF, 0, 0, 0, 0, 0, model, {}},
                             {5, 3, 7, 1, 0, 0, 0, 0, model, {}},
                             {7, 2, 0xFFFF, 0, 0, 0, 0, 0, model, {}}});
}

// Its entity file: no entities, then the set-up list: the scene-change
// record (its table 24 bytes on), init 4, new load 1, reload 2, the end,
// and the table {0x4010 = 1: script 3}.
Bytes SetupZoneEntities() {
  Bytes f = {4, 0, 0, 0, 0, 0, 0, 0};
  Bytes list = U16s({1, 24, 0, 2, 4, 0, 3, 1, 0, 4, 2, 0, 0, 0, 0, 0x4010, 1, 3, 0, 0, 0});
  f.insert(f.end(), list.begin(), list.end());
  return f;
}

// A light table: entries ending at the given minutes after the light
// change at midnight (every change index 4), colour k of entry e being base + 10e + k
// and further colour k base + 10e + 5 + k, each direction (0, -2048, 0).
Bytes LightTable(uint32_t base, std::initializer_list<int32_t> ends) {
  Bytes b;
  uint32_t e = 0;
  for (int32_t minutes : ends) {
    Bytes entry = U16s({4, (uint32_t)(uint16_t)(int16_t)minutes, 0, 0});
    for (uint32_t k = 0; k < 4; k++) Add16(entry, base + 10 * e + k);
    for (uint32_t k = 0; k < 4; k++) {
      Bytes d = U16s({0, (uint32_t)(uint16_t)(int16_t)-2048, 0});
      entry.insert(entry.end(), d.begin(), d.end());
    }
    for (uint32_t k = 0; k < 4; k++) Add16(entry, base + 10 * e + 5 + k);
    entry.resize(52, 0);
    b.insert(b.end(), entry.begin(), entry.end());
    e++;
  }
  return b;
}

// Daylight for the walk zone's area: one entry the whole day, light 0 on,
// white, from above (the field's own light set-up), light grey diffuse and
// mid grey ambient, no specular or emission.
Bytes DaylightTable() {
  Bytes entry = U16s({4, 0, 0x0001, 0, 0x7FFF, 0, 0, 0});
  for (uint32_t k = 0; k < 4; k++) {
    Bytes d = U16s({0, (uint32_t)(uint16_t)(int16_t)-2048, 0});
    entry.insert(entry.end(), d.begin(), d.end());
  }
  Bytes colours = U16s({0x6318, 0x4210, 0, 0});
  entry.insert(entry.end(), colours.begin(), colours.end());
  entry.resize(52, 0);
  return entry;
}

// An actor's billboard: a figure seen from the front, in a cap and shirt of
// the given colour, over transparent colour 0; all four frames alike.
Bytes ActorSprite(uint16_t wear) {
  // One frame, a row a string: . clear, o outline, s skin, w wear, d dark
  // trousers, e eyes; 16 columns drawn twice as wide.
  static const char *const kFigure[16] = {
      "................", ".....oooooo.....", "....owwwwwwo....", "...owwwwwwwwo...",
      "...oooooooooo...", "...osssssssso...", "...osessssesso..", "...ossssssssso..",
      "....osssssso....", "...owwwwwwwwo...", "..owwwwwwwwwwo..", "..osowwwwwwoso..",
      "...oodddddddo...", "....odddoddo....", "....odddoddo....", "....ooo..ooo...."};
  auto index = [](char c) -> uint8_t {
    switch (c) {
    case 'o': case 'e': return 1;
    case 's': return 2;
    case 'w': return 3;
    case 'd': return 4;
    default: return 0;
    }
  };
  Bytes images(64 * 64 / 2, 0);
  for (uint32_t y = 0; y < 64; y++)
    for (uint32_t x = 0; x < 64; x++) {
      const char c = kFigure[(y % 32) / 2][(x % 32) / 2];
      const uint8_t i = index(c);
      uint8_t &b = images[(y * 64 + x) / 2];
      b = (uint8_t)(x & 1 ? (b & 0x0F) | i << 4 : (b & 0xF0) | i);
    }
  g3dfix::TexData tex;
  tex.images = images;
  for (uint16_t c : {uint16_t(0), Rgb(2, 2, 4), Rgb(31, 24, 18), wear, Rgb(6, 6, 12)}) Add16(tex.palettes, c);
  tex.palettes.resize(32, 0);
  tex.paletteNames = {{"p", 0, 0}};
  return g3dfix::Btx0({{"t", 3u << 26 | 3u << 20 | 3u << 23, 64 | 64 << 11}}, tex);
}

} // namespace

// The grove files (archive 273), one per grove; grove 1's is cut after 100
// bytes and grove 2's runs 80 bytes of 0xFF past the file's end.
Bytes GroveArchive() {
  std::vector<Bytes> members(20, GroveFile());
  members[1].resize(100);
  members[2].resize(300, 0xFF);
  return romfix::Varc(members);
}

// The medal data: 255 records of 12 bytes; kind (byte 9) = medal % 27,
// hint (byte 10) 1 for medals 0-9, 2 for 10-14, else none. Medals 250-254
// are of kind 26 only. Hint groups (byte 11): medal / 2 for 0-9, medal - 9
// for 10-14. Checks: medal 0 play record 5 >= 3, 1 signs >= 2, 2 boxed
// creatures >= 1, 3 every grotto, 4 type 0 wholly caught, 5 an infected
// creature, 6 the empty check 10001 with threshold 0, 7 category 0 handed
// over >= 1, 8 link battles >= 5, 9 event works at 1 >= 2, 30 play record 5
// >= 3 again; every other medal check id 20000 (past the table: never).
Bytes MedalArchive() {
  Bytes records(255 * 12, 0);
  const std::pair<uint32_t, int32_t> checks[] = {{5, 3},     {10007, 2}, {10028, 1}, {10033, 0}, {10009, 0},
                                                 {10036, 0}, {10001, 0}, {10046, 1}, {10047, 5}, {10099, 2}};
  for (uint32_t m = 0; m < 255; m++) {
    std::pair<uint32_t, int32_t> c = m < 10 ? checks[m] : m == 30 ? std::pair<uint32_t, int32_t>{5, 3}
                                                                  : std::pair<uint32_t, int32_t>{20000, 1};
    std::memcpy(&records[m * 12], &c.second, 4);
    std::memcpy(&records[m * 12 + 4], &c.first, 4);
    records[m * 12 + 9] = (uint8_t)(m >= 250 ? 26 : m % 27);
    records[m * 12 + 10] = (uint8_t)(m < 10 ? 1 : m < 15 ? 2 : 0);
    records[m * 12 + 11] = (uint8_t)(m < 10 ? m / 2 : m < 15 ? m - 9 : 0);
  }
  return romfix::Varc({records});
}

// The creature-centre's type list (archive 239): 301 rows of species,
// two types and a listed flag; species 1 (type 0), 2 (types 0 and 1) and
// 3 (type 9) are listed, species 4 (type 5) is not.
Bytes MedalTypeArchive() {
  Bytes rows(301 * 8, 0);
  const uint8_t listed[][4] = {{1, 0, 0, 1}, {2, 0, 1, 1}, {3, 9, 9, 1}, {4, 5, 5, 0}};
  for (uint32_t r = 0; r < 4; r++) {
    rows[r * 8] = listed[r][0];
    rows[r * 8 + 2] = listed[r][1];
    rows[r * 8 + 3] = listed[r][2];
    rows[r * 8 + 4] = listed[r][3];
  }
  return romfix::Varc({rows});
}

// The field camera's files. Defaults (archive 59): record 0 follows at
// zoom 100, pitch 0x1000, 8 units over the player; record 1 looks at the
// fixed point (64, 0, 64) from zoom 50. Boundaries (109): file 0 keeps the
// target within x 0-512, z 0-512. Camera areas (100 rails, 101 zones): zone
// file 0 holds one rectangle along x from tile 8, 4 tiles long and 4 across,
// pitch 0x1000 to 0x2000, the other values kept.
std::vector<romfix::File> CameraArchives() {
  auto defaults = [](uint32_t zoom, uint16_t pitch, uint32_t follow, int32_t x, int32_t y, int32_t z) {
    return romfix::CameraDefaultsRecord({zoom, pitch, 0, 0, 0x1000, 4096, 0x400 * 4096, follow, x, y, z});
  };
  Bytes records = defaults(100, 0x1000, 1, 0, 8 * 4096, 0);
  Bytes fixed = defaults(50, 0x800, 0, 64 * 4096, 0, 64 * 4096);
  records.insert(records.end(), fixed.begin(), fixed.end());
  Bytes bounds = Words({1, 1, 0, 0, 512, 0, 512});
  Bytes rect(72, 0);
  Bytes head = U16s({8, 0, 1, 4, 4, 0, 0x1000, 0});
  std::copy(head.begin(), head.end(), rect.begin());
  Bytes zoom = Words({100 * 4096});
  std::copy(zoom.begin(), zoom.end(), rect.begin() + 16);
  Bytes end = U16s({0x2000, 0});
  std::copy(end.begin(), end.end(), rect.begin() + 20);
  std::copy(zoom.begin(), zoom.end(), rect.begin() + 24);
  Bytes fovs = U16s({0x1000, 0x1000, 0, 0, 1, 2, 2, 2});
  std::copy(fovs.begin(), fovs.end(), rect.begin() + 56);
  // Boundary sets 0-7: the zones of matrix 0 (3-6) each find theirs;
  // 10 and 30 are matrix 3's zones.
  std::vector<Bytes> boundSets(31, bounds);
  return {{ArchivePath(59), romfix::Varc({records})},
          {ArchivePath(109), romfix::Varc(boundSets)},
          {ArchivePath(100), romfix::Varc(StudioArchive100())},
          {ArchivePath(101), romfix::Varc(BattleChoiceMembers(rect))}};
}

// Map matrices (archive 9) and the map replacement table (archive 10).
// Matrix 0 is the 2 x 2 grid zone: chunks 10, 11, 12 and none, zones 3-6.
// Matrix 1: 3 x 1 without zones, chunks 100, 101, 100. Matrix 2: 1 x 1,
// chunk 200. Matrix 3: 2 x 1, chunks 300 and 301, zones 10 and 30.
// Matrix 4 is matrix 0's grid without zones, for zones that must stay
// themselves wherever the player walks (the walk zone 0, the set-up zone 8, the roller coaster 300).
// Matrix 5: 1 x 3 without zones, chunks 10, 12, 10: the avenue's long street.
// Replacements: on matrix 1, chunk 100 by season (100 + 10s),
// then matrix 2 when event 0 is set, then chunk 101 by season; on matrix 2,
// chunk 200 by edition (201 where the edition has seasons); on matrix 3,
// chunk 300 by edition and season (310 + s), and an entry of kind 7.
std::vector<romfix::File> MapMatrixArchives() {
  using romfix::MapMatrixFile;
  std::vector<Bytes> matrices = {MapMatrixFile(1, 2, 2, {10, 11, 12, 0xFFFFFFFF}, {3, 4, 5, 6}),
                                 MapMatrixFile(0, 3, 1, {100, 101, 100}, {}), MapMatrixFile(0, 1, 1, {200}, {}),
                                 MapMatrixFile(1, 2, 1, {300, 301}, {10, 30}),
                                 MapMatrixFile(0, 2, 2, {10, 11, 12, 0xFFFFFFFF}, {}),
                                 MapMatrixFile(0, 1, 3, {10, 12, 10}, {})};
  Bytes table;
  romfix::AddMapReplaceEntry(table, 1, 0, 0, {100, 110, 120, 130});
  romfix::AddMapReplaceEntry(table, 1, 1, 3, {1, 2});
  romfix::AddMapReplaceEntry(table, 1, 0, 0, {101, 111, 121, 131});
  romfix::AddMapReplaceEntry(table, 2, 0, 1, {200, 201});
  romfix::AddMapReplaceEntry(table, 3, 0, 2, {300, 310, 311, 312, 313});
  romfix::AddMapReplaceEntry(table, 3, 7, 4, {301, 999});
  return {{ArchivePath(9), romfix::Varc(matrices)}, {ArchivePath(10), romfix::Varc({table})}};
}

Bytes MapTextureArchive() { return romfix::Varc({MapTextureSet()}); }

std::vector<romfix::File> MapBlockArchives() {
  std::vector<Bytes> blocks(10);
  for (uint32_t id = 10; id <= 12; id++) blocks.push_back(MapBlockFile(id == 10));
  // Matrix 3's chunks 300 and 301, and 300's replacements 310-313, plain ground.
  blocks.resize(314);
  for (uint32_t id : {300u, 301u, 310u, 311u, 312u, 313u}) blocks[id] = MapBlockFile(false);
  return {{ArchivePath(304), romfix::Varc(blocks)},
          {ArchivePath(174), romfix::Varc({})},
          {ArchivePath(175), romfix::Varc({})},
          {ArchivePath(225), romfix::Varc({PropBundle(21)})},
          {ArchivePath(226), romfix::Varc({PropBundle(20)})}};
}

// The areas' edge colour tables: table 0 a ramp of eight colours, table 1
// cut short after two, tables 2 and 3 (zones 2 and 3) dark grey.
romfix::Bytes EdgeColorArchive() {
  Bytes ramp = U16s({0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008});
  Bytes cut = U16s({0x7C00, 0x03E0});
  Bytes grey = U16s({0x2108, 0x2108, 0x2108, 0x2108, 0x2108, 0x2108, 0x2108, 0x2108});
  return romfix::Varc({ramp, cut, grey, grey});
}

// The lens flare's zone transits (destination, zone left, then the effect
// set for season s and day part p at s * 3 + p): 0 into the open zone 128
// plays set 0, season 3's evening set 2; 1 into 128 has set 1, whose first
// place is none; 0 into the rainy open zone 129 set 0.
Bytes LensFlareArchive() {
  return romfix::Varc({U16s({128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2,  //
                              128, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
                              129, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
}

// Zone headers for all 615 zones: zone z has map type z % 5, area z (zones
// 0 and 3 area 296, which has the map textures), matrix
// z % 4, script 1000 + z, text 2000 + z, music 3000 + 4z + season,
// encounter table z with z % 8 above it, entity file z % 2, parent z / 2,
// place name z % 1024 shown as type 1, weather z % 64 (clear past the
// table, and for zones 3-6 and the start town), the flags word
// 0x5400 | z % 32, camera bound z, icon z with z % 8 above it, and fly
// position (z, z + 1, z + 2); the start town, zone 427, is a grid zone on
// matrix 0 (area 296) where a new game begins, its fly position on tile (4, 4), with
// no camera bound. The kit's zones 3 and 4 have fog 7 and 8,
// zone 3 light 9 and flash 0x40; entity file 0 lists nothing, file 1 one
// warp and one trigger, file 2 (zone 0's, on matrix 4) its people and a
// warp, file 6 (zone 3's) file 1's and a warp to zone 0. Zone 8 is the set-up zone (entity file 3, on matrix 4); zone 300,
// the roller coaster's, and the gyms' zones 340, 341 and 345 are on matrix 4 too,
// so walking them never swaps zones; zone 301, the plug-in zone of row 1, lies on matrix 0.
const KitPerson kZone0People[3] = {
    {1, 3, 0, 2010, 3, 3, 5}, {2, 3, 1, 3010, 0, 20, 1, 3}, {3, 109, 0, 0xFFFF, 1, 8, 8}};

// The union room (422) and its two colosseums (150, 151): grid zones on matrix 4, whose figures and
// spots stand on its walking ground.
static bool UnionRoomZone(uint32_t z) { return z == 150 || z == 151 || z == 422; }

std::vector<romfix::File> ZoneArchives() {
  Bytes headers;
  for (uint32_t z = 0; z < 615; z++) {
    Bytes h(48, 0);
    const bool startTown = z == 427;
    // The statue gym (310) takes map type 28, whose field heap holds the
    // gym's own heap; the first gyms' zones, the dungeon's, the league rooms and the union room with its
    // colosseums are grid maps.
    h[0] = (uint8_t)(startTown || GymAZoneOnMatrix4(z) || InfinityDungeonZone(z) || LeagueRoomZone(z) || StadiumZone(z) ||
                             CorvixFrigateZone(z) || CityCrowdZone(z) || PosterOrRuinsZone(z) || ZoneGimmickZone(z) || SpGimmickZone(z) || AvenueZone(z) ||
                             UnionRoomZone(z)
                         ? 0
                     : z == 310 ? 28
                                : z % 5);
    h[1] = (uint8_t)(z % 3);
    auto put16 = [&h](uint32_t at, uint32_t v) {
      h[at] = (uint8_t)v;
      h[at + 1] = (uint8_t)(v >> 8);
    };
    auto put32 = [&](uint32_t at, uint32_t v) {
      put16(at, v & 0xFFFF);
      put16(at + 2, v >> 16);
    };
    // The start town and zone 3, which zone 0's warp leads into, take the
    // walk zone's area, whose textures the kit carries.
    put16(2, z && z != 3 && !startTown ? z : kWalkArea);
    put16(4, startTown || z == 301 ? 0
             : AvenueZone(z) ? 5
             : z == 8 || z == 0 || z == 300 || KitGymZone(z) || GymAZoneOnMatrix4(z) || GateBoardZone(z) || InfinityDungeonZone(z) ||
                     LeagueRoomZone(z) || StadiumZone(z) || CorvixFrigateZone(z) || CityCrowdZone(z) || PosterOrRuinsZone(z) ||
                     ZoneGimmickZone(z) || SpGimmickZone(z) || UnionRoomZone(z)
                 ? 4
                 : z % 4);
    put16(6, 1000 + z);
    put16(10, 2000 + z);
    // The dungeon's zones share one music, so room changes keep it playing.
    for (uint32_t s = 0; s < 4; s++) put16(12 + 2 * s, 3000 + 4 * (InfinityDungeonZone(z) ? kDungeonRoomZone : z) + s);
    put16(20, z | (z % 8) << 13);
    put16(22, z == 8 ? 3 : SpVoskPeopleZone(z) ? 5 : InfinityDungeonZone(z) || SpGimmickZone(z) || AvenueZone(z) ? 0 : LeagueRoomZone(z) || CorvixFrigateZone(z) || CityCrowdZone(z) || PosterOrRuinsZone(z) || SceneEffectZone(z) ? 4 : z == 3 ? 6 : z ? z % 2 : 2);
    put16(24, z / 2);
    // The weather: z % 64 where that is in the weather table, else clear;
    // the start town and the grid zones it lies on (3-6) are clear.
    const uint32_t weather = z % 64 < 15 && !startTown && (z < 3 || z > 6) ? z % 64 : 0;
    put32(26, (z % 1024) | 1u << 10 | weather << 16);
    // Zones 128 and 129 are open air (flying allowed): clear and rainy.
    // Zone 4 lets the player warp into the linked hub.
    put16(30, 0x5400 | (z % 32) | (z == 128 || z == 129 ? 0x2000 : 0) | (z == 4 ? 0x8000 : 0));
    put16(32, startTown ? 0xFFFF : z);  // the start town keeps the plain camera
    put16(34, z | (z % 8) << 13);
    for (uint32_t i = 0; i < 3; i++) put32(36 + 4 * i, z + i);
    if (startTown)
      for (uint32_t i = 0; i < 3; i++) put32(36 + 4 * i, i == 1 ? 0 : 4);  // on tile (4, 4)
    headers.insert(headers.end(), h.begin(), h.end());
  }
  Bytes none = {0, 0, 0, 0, 0, 0, 0, 0};
  Bytes one = {0, 0, 0, 0, 0, 0, 1, 1};
  Bytes warp = U16s({5, 0, 0x0101, 0, 24, 0, 40, 1, 1, 0});  // zone 5 warp 0, side 1 stepped on, at (24, 0, 40)
  Bytes trigger = U16s({77, 0, 0, 0, 0, 2, 3, 1, 1, 0, 0});   // script 77 on tile (2, 3), any direction
  one.insert(one.end(), warp.begin(), warp.end());
  one.insert(one.end(), trigger.begin(), trigger.end());
  // Zone 3, the new game's first field, is file 1 with a way out to zone
  // 0: a step-on warp on the same tile (4, 17) as zone 0's way in, so the
  // two zones lead into each other.
  Bytes zone3 = {0, 0, 0, 0, 0, 0, 2, 1};
  Bytes back = U16s({0, 0, 0x0000, 0, 4 * 16 + 8, 0, 17 * 16 + 8, 1, 1, 0});
  for (const Bytes *b : {&warp, &back, &trigger}) zone3.insert(zone3.end(), b->begin(), b->end());
  // Zone 0's people around its start tile (4, 4): a talker at (3, 5)
  // facing east with script 2010, trainer 10 at (20, 1) looking north three
  // tiles (script 3010), a boulder at (8, 8); a sign on the wall at (6, 4), read from any side
  // (script 2013); and a step-on warp to zone 3 at (4, 17).
  Bytes zone0 = {0, 0, 0, 0, 1, 3, 1, 0};
  Bytes sign = U16s({2013, 0, 4, 0});
  for (uint32_t v : {6u, 4u, 0u}) Add32(sign, v);
  zone0.insert(zone0.end(), sign.begin(), sign.end());
  for (const KitPerson &k : kZone0People) {
    Bytes p = U16s({k.id, k.code, 0, k.type, 0, k.script, k.dir, k.sight, 0, 0, 0xFFFF, 0xFFFF, 0, 0, k.x, k.z, 0, 0});
    zone0.insert(zone0.end(), p.begin(), p.end());
  }
  Bytes step = U16s({3, 0, 0x0000, 0, 4 * 16 + 8, 0, 17 * 16 + 8, 1, 1, 0});
  zone0.insert(zone0.end(), step.begin(), step.end());
  // Zones 3 and 4's fog (members 7 and 8): at the far end of the depth range.
  std::vector<Bytes> fog(29);
  for (uint32_t m : {7u, 8u}) {
    Bytes f;
    Add32(f, 0x7FFF - (m - 7));
    Add32(f, 9);
    fog[m] = LzLiterals(f);
  }
  fog.push_back(U16s({3, 7, 4, 8}));
  std::vector<Bytes> scripts(1615);
  scripts[1008] = SetupZoneScripts();
  scripts[1234] = TalkerScripts();
  scripts[1003] = scripts[1427] = FirstStartScripts();
  scripts[1235] = TrainerScripts();
  scripts[1236] = TrainerSightScripts();
  scripts[1300] = CoasterZoneScripts();
  scripts[1301] = PluginZoneScripts();
  scripts[1340] = GymFlapegliskZoneScripts();
  scripts[1341] = GymFlapegliskLiftZoneScripts();
  scripts[1345] = GymNaskiarZoneScripts();
  scripts[1310] = GymKeslaekaZoneScripts();
  scripts[1311] = GymBadgeGateZoneScripts();
  scripts[1312] = GymVeiskaZoneScripts();
  scripts[1000 + kElecZone] = GymElecZoneScripts();
  scripts[1455] = scripts[1502] = GymGafabrouvZoneScripts();
  scripts[1000 + kGateZone] = GateBoardZoneScripts();
  GymAZoneScripts(scripts);
  for (uint32_t z = 0; z < 615; z++)
    if (InfinityDungeonZone(z)) scripts[1000 + z] = InfinityDungeonZoneScripts();
  LeagueRoomZoneScripts(scripts);
  scripts[1000 + kStadiumZone] = StadiumZoneScripts();
  CorvixFrigateZoneScripts(scripts);
  CityCrowdZoneScripts(scripts);
  RuinsZoneScripts(scripts);
  SpVoskZoneScripts(scripts);
  return {{ArchivePath(12), romfix::Varc({headers})},
          {ArchivePath(80), romfix::Varc(fog)},
          {ArchivePath(149), romfix::Varc({U16s({3, 0x40})})},
          {ArchivePath(126), romfix::Varc({none, one, zone0, SetupZoneEntities(), LeagueRoomEntities(), SpVoskPeopleEntities(), zone3})},
          {ArchivePath(56), romfix::Varc(scripts)}};
}

// The rail zone's network (archive 78, rail file 0, stored compressed; the
// tile maps, members 3-5, file 0's empty), a grid step 16 units: line 0 runs right from
// P0 (0, 0, 0) four steps to the crossing P1 (64, 0, 0); there line 1 bends
// right and round to P2 (128, 0, 64), six steps of a quarter circle about
// (64, 0, 64); line 3 comes up from P4 (64, 0, 64) and line 2 goes on up
// to P3 (64, 0, -64), four steps each (the chain running from point A to
// point B through the crossing, as line 0 into line 1); line 3 is the one
// the rail tests disable. Every line is two steps wide on each side.
namespace {

using romfix::RailLineRow;
using romfix::RailPointRow;
enum : uint32_t { RAIL_UP = 1, RAIL_RIGHT = 2, RAIL_DOWN = 3, RAIL_LEFT = 4 };
constexpr int32_t kRailStep = 16 << 12;

// Every line two steps wide on each side, no cameras; curve 0 is straight,
// curve 1 the crossing's bend.
Bytes RailFile(const std::vector<RailPointRow> &points, const std::vector<RailLineRow> &lines) {
  return romfix::RailFile(points, lines, {}, {{0, 0, 0, 0}, {1, 4 * kRailStep, 0, 4 * kRailStep}});
}

}  // namespace

Bytes RailZoneFile() {
  constexpr int32_t S = kRailStep;
  return RailFile({{{{0, RAIL_RIGHT}}, 0, 0, 0},
                   {{{0, RAIL_LEFT}, {1, RAIL_RIGHT}, {2, RAIL_UP}, {3, RAIL_DOWN}}, 4 * S, 0, 0},
                   {{{1, RAIL_LEFT}}, 8 * S, 0, 4 * S},
                   {{{2, RAIL_DOWN}}, 4 * S, 0, -4 * S},
                   {{{3, RAIL_UP}}, 4 * S, 0, 4 * S}},
                  {{0, 1, RAIL_RIGHT, 4, 0}, {1, 2, RAIL_RIGHT, 6, 1}, {1, 3, RAIL_UP, 4, 0}, {4, 1, RAIL_UP, 4, 0}});
}

// A slope (rail files 1 and 2): line 0 runs right four steps from
// (0, height, 0), line 1 four steps from (0, 0, 48) at its foot.
Bytes SlopeRailFile(int32_t height) {
  constexpr int32_t S = kRailStep;
  return RailFile({{{{0, RAIL_RIGHT}}, 0, height, 0},
                   {{{0, RAIL_LEFT}}, 4 * S, height, 0},
                   {{{1, RAIL_RIGHT}}, 0, 0, 3 * S},
                   {{{1, RAIL_LEFT}}, 4 * S, 0, 3 * S}},
                  {{0, 1, RAIL_RIGHT, 4, 0}, {2, 3, RAIL_RIGHT, 4, 0}});
}

// The slopes' tile maps: both lines free across their width (sides -2 to
// 2) and along them.
Bytes SlopeRailTiles() { return romfix::RailTileFile({{5, 5, {}}, {5, 5, {}}}); }

// The item collectors' price lists (archive 205), each an LZ stream of
// literal blocks: group 0 lists items 50-52, one price above 65535; group 1
// lists item 60 twice, the first entry counting.
Bytes ItemCollectorArchive() {
  return romfix::Varc({LzLiterals(Words({50, 1000, 51, 70000, 52, 300})), LzLiterals(Words({60, 500, 60, 900}))});
}

// The encounter tables (archive 127), 232 bytes a record: member 0 one for
// all seasons, member 1 one per season, members 2 and 3 of the wrong
// counts. Byte 0 numbers the record, byte 7 carries a low bit of its own.
Bytes EncounterArchive() {
  std::vector<Bytes> members;
  for (uint32_t records : {1u, 4u, 2u, 3u}) {
    Bytes m;
    for (uint32_t r = 0; r < records; r++) {
      Bytes rec(232, 0);
      rec[0] = (uint8_t)(r + 1);
      rec[7] = 0x05;
      rec[231] = 0xEE;
      m.insert(m.end(), rec.begin(), rec.end());
    }
    members.push_back(m);
  }
  // The fishing challenge's zones 500-505: fishing (rate at 5, slots at
  // 192) and special-spot fishing (rate at 6, slots at 212), the species in
  // a slot's low 11 bits. 500 fishes 10-14 (its spots, rate 0, would give
  // 90); 501's spots give 15, 10, 16, 16, 17 (its fishing, rate 0, 20);
  // 502 fishes 10 and 0x800 | 18; 503 fishes 30 + season, a record a
  // season; 504 has no record and 505 fishes nothing.
  members[0] = KitGrassEncounterTable();
  members.resize(506);
  auto record = [](uint8_t rate, uint8_t spotRate, std::vector<uint16_t> fish, std::vector<uint16_t> spots) {
    Bytes rec(232, 0);
    rec[5] = rate;
    rec[6] = spotRate;
    for (size_t i = 0; i < 5; i++) {
      Put16(rec, 192 + 4 * (uint32_t)i, i < fish.size() ? fish[i] : fish.back());
      Put16(rec, 212 + 4 * (uint32_t)i, i < spots.size() ? spots[i] : spots.back());
    }
    return rec;
  };
  members[500] = record(10, 0, {10, 11, 12, 13, 14}, {90});
  members[501] = record(0, 5, {20}, {15, 10, 16, 16, 17});
  members[502] = record(5, 0, {10, 0x800 | 18}, {90});
  for (uint16_t season = 0; season < 4; season++) {
    Bytes rec = record(7, 0, {(uint16_t)(30 + season)}, {90});
    members[503].insert(members[503].end(), rec.begin(), rec.end());
  }
  members[505] = record(0, 0, {40}, {41});
  return romfix::Varc(members);
}

// The calendar (archive 96): zone 40's weather from byte 0 and zone 41's
// from byte 366 of member 0, a byte a day (1 + day % 7 and 10 + day % 5);
// member 1 lists them after its two leading bytes, the other 22 entries
// naming no zone.
Bytes CalendarArchive() {
  Bytes weather;
  for (uint32_t d = 0; d < 366; d++) weather.push_back((uint8_t)(1 + d % 7));
  for (uint32_t d = 0; d < 366; d++) weather.push_back((uint8_t)(10 + d % 5));
  Bytes zones{0, 0};
  for (uint32_t z : {40u, 0u, 41u, 366u}) Add16(zones, (uint16_t)z);
  for (uint32_t i = 2; i < 24; i++) Add32(zones, 0x0000FFFFu);
  return romfix::Varc({weather, zones});
}

// The area data file (archive 13, a flat array of 409 records): record i
// has props i, textures 1000 + i, animations i % 200 (record 5: 255 and
// 254), outdoors for odd i, lights i % 7, edges i % 5, actor colours i % 3;
// record 296 (the walk zone's) is record 0 with the kit's texture set 0
// and the daylight.
Bytes AreaDataFile() {
  Bytes b;
  for (uint32_t i = 0; i < 409; i++) {
    if (i == kWalkArea) {
      Bytes r = U16s({0, 0});
      r.resize(10, 0);
      r[7] = kDaylight;
      b.insert(b.end(), r.begin(), r.end());
      continue;
    }
    Bytes r = U16s({i, 1000 + i});
    r.push_back(i == 5 ? 255 : (uint8_t)(i % 200));
    r.push_back(i == 5 ? 254 : (uint8_t)(i % 200));
    for (uint32_t v : {i % 2, i % 7, i % 5, i % 3}) r.push_back((uint8_t)v);
    b.insert(b.end(), r.begin(), r.end());
  }
  return b;
}

// Light tables by area (archive 60: lights id m, entries ending at 14:00,
// 19:00 and midnight when the light changes at midnight; m = 1 ends at
// 10:00 and 20:00; 7 is the walk zone's daylight), by weather (61: member 20 + w) and static (81: 3 and
// 9). Member 1 of 81 is the zone data's static light list: zone 3 uses 9.
std::vector<romfix::File> LightArchives() {
  std::vector<Bytes> area, weather(40, Bytes{}), fixed(10, Bytes{});
  for (uint32_t m = 0; m < 7; m++)
    area.push_back(m == 1 ? LightTable(100, {-840, -240}) : LightTable(100 * m, {-600, -300, 0}));
  area.push_back(DaylightTable());
  for (uint32_t w = 0; w < 15; w++) weather[20 + w] = LightTable(6000 + 100 * w, {0});
  fixed[3] = LightTable(8000, {0});
  fixed[9] = fixed[3];
  fixed[1] = U16s({3, 9});
  return {{ArchivePath(60), romfix::Varc(area)}, {ArchivePath(61), romfix::Varc(weather)},
          {ArchivePath(81), romfix::Varc(fixed)}};
}

// The field creature table (archive 208): species 25 either sex, 29 female
// and male apart, 3's form 1; the object-code records (archive 47): code
// 4100's record is a huge billboard, code 300's a small one, code 360's
// collision box one cell, the people and the player drawn as billboards;
// and the billboard resources.
std::vector<romfix::File> FieldCreatureArchives() {
  Bytes table = U16s({25, 2, 0, 4100, 29, 1, 0, 4101, 29, 0, 0, 8195, 3, 2, 1, 300});
  Bytes records(4 + 1008 * 28, 0);
  records[4 + 381 * 28 + 7] = 2;
  records[4 + 300 * 28 + 7] = 1;
  records[4 + 360 * 28 + 11] = 1;  // code 360 takes one cell
  records[4 + 360 * 28 + 12] = 1;
  // The people's code 3, the player's walking codes 231 and 240 and his
  // saving poses 255 and 265 are drawn as billboards that turn with their
  // facing (drawing kind 1), each code its own: the people wear resource 1,
  // the player resource 0 and the player's animations (set 1), whose
  // standing ones end, so the pose holds its frame.
  for (uint32_t code : {3u, 231u, 240u, 255u, 265u}) {
    uint8_t *r = &records[4 + code * 28];
    r[0] = (uint8_t)code, r[1] = (uint8_t)(code >> 8);
    r[3] = 1;
    r[9] = code == 3 ? 0 : 1;
    r[16] = code == 3 ? 1 : 0;
  }
  // The billboard resources (archive 48): member 0 the player, member 1 a
  // person, each four frames of 32 x 32 in a 64 x 64 sixteen-colour texture
  // with its palette; every other record names member 0. The name entry's
  // player-model looks join them.
  std::vector<Bytes> models = {ActorSprite(Rgb(28, 4, 4)), ActorSprite(Rgb(4, 22, 8))};
  NameEntryModelMembers(models);
  return {{ArchivePath(208), romfix::Varc({table})},
          {ArchivePath(47), romfix::Varc({records})},
          {ArchivePath(48), romfix::Varc(models)}};
}

} // namespace m2kit
