// The field map's kit (kit_fieldmap.cpp): light sets, areas, props and
// their models, textures and animations, the material/shape table.
#pragma once
#include <vector>

#include "fkit.h"
#include "romfix/ffieldmapfix.h"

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
// 4 frames. The material/shape table draws the sign by one pair.
constexpr uint32_t kAreaRecords = 256, kAreaPropModels = 2, kSignModel = 1, kMillModel = 2, kMillFrames = 4;
constexpr uint32_t kPropModelArchive = 40, kAreaArchive = 42, kPropListArchive = 43, kMapTextureArchive = 44,
                   kPropTextureArchive = 71, kPropAnimArchive = 110, kPropAnimListArchive = 111;
constexpr const char *kMaterialShapePath = "data/fieldmap/mat_shp.bin";
inline uint16_t KitAreaLightSet(uint32_t area) { return area == kMapB ? 1 : 0; }
// The edge colours: outdoors 0x1000 + i, indoors 0x2000 + i; a placed
// prop's scale is 1.0.
// The bicycle slope props' models (none of the kit's areas lists them).
constexpr uint32_t kSlopeModels[2] = {5, 6};
constexpr uint16_t kOutdoorEdgeBase = 0x1000, kIndoorEdgeBase = 0x2000;
std::vector<romfix::Bytes> KitPropModels();

// Height plates in a map's own frame (x and z from -256 to 256 units):
// the west half flat at 0, the east half a slope rising a quarter unit a
// unit eastwards (its normal (-0.25, 1, 0), constant 0), one strip.
inline romfix::FHeights KitSlopeHeights() {
  romfix::FHeights h;
  const int32_t half = 256 * 4096;
  h.points = {{-half, -half}, {0, half}, {half, -half}};
  h.normals = {{0, 4096, 0}, {-1024, 4096, 0}};
  h.constants = {0};
  h.plates = {{0, 1, 0, 0}, {1, 2, 1, 0}};
  h.strips = {{half, 2, 0}};
  h.access = {0, 1};
  return h;
}
// The height of the slope at x (raw units): x / 4 east of the middle, 0 west.
inline int32_t KitSlopeHeightAt(int32_t x) { return x > 0 ? x / 4 : 0; }

// Land data of map A (cell (3, 3) of the main matrix, member kLandA) and
// its east neighbour (kLandEast), over their tiles: a one-model map model, the slope and two
// props each (the sign at the map's centre, the mill a tile east of it on
// map A, two tiles on the neighbour). The members between stay as they are.
constexpr uint32_t kLandMapA = kLandA, kLandMapEast = kLandEast;
std::vector<romfix::FProp> KitMapProps(uint32_t member);
// The archive's members with those two put in (and as many added before
// them as the archive lacks, each as the first).
std::vector<romfix::Bytes> KitWithMapLand(std::vector<romfix::Bytes> land);

void AddFieldMapTables(std::vector<Table> *tables);
void AddFieldMapFiles(std::vector<romfix::File> *files);

} // namespace fkit
