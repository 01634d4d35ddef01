// The field map's tables and files: light sets, areas, props.
#include "kit_fieldmap.h"

#include <cstring>
#include <iterator>

#include "g3d_resfix.h"

namespace fkit {

namespace {

// Builds one texture file in which each texture is 64 bytes of a single value and all share the
// palette "p". The value rises by one per texture: "land0" and "land1" from 0x40 are filled with
// 0x40 and 0x41.
romfix::Bytes Textures(const std::vector<std::string> &names, uint8_t fill) {
  std::vector<g3dfix::Texture> textures;
  g3dfix::TexData data;
  for (const std::string &n : names) {
    // The low bits are the image's start in units of 8 bytes, taken from the size of the data so
    // far. The entry must therefore be pushed before its image is appended: the first texture
    // starts at 0, the second at 64 / 8 = 8.
    textures.push_back({n, (3u << 26) | (1u << 20) | (1u << 23) | (uint32_t)data.images.size() / 8, 64});
    data.images.insert(data.images.end(), 64, fill++);
  }
  data.palettes.assign(32, 0x11);
  data.paletteNames = {{"p", 0, 0}};
  return g3dfix::Btx0(textures, data);
}

}  // namespace

// Gives every set the same two templates, in rising order of end time, noon and then midnight.
// Only the last number of the fourth material colour differs, and it carries the set, so a test
// can tell from the colours which set was loaded.
std::vector<romfix::FLightTemplate> KitLightTemplates(uint32_t set) {
  romfix::FLightTemplate morning, afternoon;
  morning.endTime = kLightNoon;
  morning.lights[0] = {1, 31, 31, 31, 0, -4096, 0};
  morning.materials = {{{20, 20, 20}, {8, 8, 8}, {4, 4, 4}, {0, 0, (int32_t)set}}};
  afternoon.endTime = kLightMidnight;
  // Directions are in 4096ths and about one unit long: 2896 / 4096 is 0.707, so (0, -2896, -2896)
  // points down at 45 degrees. A replacement should keep that length.
  afternoon.lights[0] = {1, 0, 0, 31, 0, -2896, -2896};
  afternoon.lights[1] = {1, 31, 0, 0, 2896, -2896, 0};
  afternoon.materials = {{{10, 10, 16}, {4, 4, 8}, {2, 2, 2}, {1, 0, (int32_t)set}}};
  return {morning, afternoon};
}

// Builds the prop model archive, where a model's position in the vector is its id. Most gaps are
// filled with the fallback at index 0, which therefore has to stay first.
std::vector<romfix::Bytes> KitPropModels() {
  std::vector<romfix::Bytes> models = {KitPropModel("fallback", true), KitPropModel("sign", false), KitPropModel("mill", false)};
  // Makes room up to the first villa model, so the door's id, written next, has to lie below or at
  // it.
  models.resize(KitVillaModel(0) + 1, models[0]);
  models[kDoorModel] = KitPropModel("door", false);
  models[KitVillaModel(0)] = KitPropModel("table", false);
  // No filler is given here, so slots this adds below the tram's hold empty Bytes instead of the
  // fallback. The writes from here to the clock hands need ids no higher than kTramModel.
  models.resize(kTramModel + 1);
  models[kTramModel] = KitPropModel("tram", false);
  for (uint32_t m : kWaterGymButtonModels) models[m] = KitPropModel("button", false);
  models[kWaterGymWaterModel] = KitPropModel("water", false);
  for (uint32_t m : kGearModels) models[m] = KitPropModel("gear", false);
  for (uint32_t m : kPlatformFloorModels) models[m] = KitPropModel("floor", false);
  for (uint32_t m : {kPlatformEastWestModel, kPlatformNorthSouthModel, kPlatformLiftModel})
    models[m] = KitPropModel("platform", false);
  for (uint32_t m : kClockHandModels) models[m] = KitPropModel("hand", false);
  // The heal ball has to be the highest id of the group below. AddFieldMapFiles sizes its
  // animation lists by the same kHealBallModel + 1, so a model with a higher id needs both places
  // extended.
  models.resize(kHealBallModel + 1, models[0]);
  for (uint32_t m : {kHealMachineModel, kHealMonitorModel, kHealBallModel, kElevatorModel, kContainmentUnitsModel})
    models[m] = KitPropModel("heal", false);
  return models;
}

// Lists the props one land member places. The sign and the mill stand on both maps, with the mill
// at x 0x10000 on map A and 0x20000 otherwise, and the rest are added for map A alone.
std::vector<romfix::FProp> KitMapProps(uint32_t member) {
  std::vector<romfix::FProp> props(2);
  props[0].modelID = kSignModel;
  props[1].modelID = kMillModel;
  props[1].position = {(int32_t)(member == kLandMapA ? 1 : 2) * 0x10000, 0, 0};
  if (member == kLandMapA) {
    for (uint32_t i = 0; i < 3; i++) {
      romfix::FProp button;
      button.modelID = kWaterGymButtonModels[i];
      // Tile to position: a tile is 0x10000, the origin lies between tiles 15 and 16, and 0x8000
      // moves to the tile's middle. Tile 16 gives 0x8000 and tile 0 gives -0xF8000. The cast comes
      // before the subtraction so that tiles below 16 turn negative. The props below use the same
      // formula.
      button.position = {((int32_t)(kMapAWaterGymButtonX + i) - 16) * 0x10000 + 0x8000, 0,
                         ((int32_t)kMapAWaterGymButtonZ - 16) * 0x10000 + 0x8000};
      props.push_back(button);
    }
    romfix::FProp door;
    door.modelID = kDoorModel;
    door.position = {((int32_t)kMapADoorX - 16) * 0x10000 + 0x8000, 0, ((int32_t)kMapADoorZ - 16) * 0x10000 + 0x8000};
    props.push_back(door);
    romfix::FProp tree;
    tree.modelID = kHoneyTreeModel;
    tree.position = {((int32_t)kMapAHoneyTreeX - 16) * 0x10000 + 0x8000, 0,
                     ((int32_t)kMapAHoneyTreeZ - 16) * 0x10000 + 0x8000};
    props.push_back(tree);
    romfix::FProp slope;
    slope.modelID = kSlopeModels[0];
    slope.position = {((int32_t)kMapASlopeX - 16) * 0x10000 + 0x8000, 0,
                      ((int32_t)kMapASlopeBottomZ - 16) * 0x10000 + 0x8000};
    props.push_back(slope);
    // The machine stands at kMapAHealX and the monitor one tile further along x, both in the same
    // row.
    for (uint32_t k = 0; k < 2; k++) {
      romfix::FProp heal;
      heal.modelID = k ? kHealMonitorModel : kHealMachineModel;
      heal.position = {((int32_t)(kMapAHealX + k) - 16) * 0x10000 + 0x8000, 0, ((int32_t)kMapAHealZ - 16) * 0x10000 + 0x8000};
      props.push_back(heal);
    }
    romfix::FProp car;
    car.modelID = kElevatorModel;
    car.position = {((int32_t)kMapAElevatorX - 16) * 0x10000 + 0x8000, 0, ((int32_t)kMapAElevatorZ - 16) * 0x10000 + 0x8000};
    props.push_back(car);
    romfix::FProp units;
    units.modelID = kContainmentUnitsModel;
    units.position = {((int32_t)kMapAUnitsX - 16) * 0x10000 + 0x8000, 0, ((int32_t)kMapAUnitsZ - 16) * 0x10000 + 0x8000};
    props.push_back(units);
  }
  return props;
}

namespace {

// The ground of maps A and East, drawn: one grass-green shape, untextured
// and unlit (its vertex colour), over the whole map, flat on the west half and following the
// slope on the east half. Its vertices are in units of 128 (the model's
// position scale), so the map's 512 units run from -2 to 2 on x and z.
romfix::Bytes KitGroundModel() {
  // 0x2000 is 2.0 in model units, or 256 after the scale of 128. The rise is 0x200, 0.125 in model
  // units or 16 after the scale, so the east half climbs 16 over 256. It must agree with the
  // heights KitSlopeHeights gives the same maps, or objects would float or sink.
  constexpr int32_t half = 0x2000, rise = half / 16;  // the slope's sixteenth of a unit a unit
  g3dfix::Model m("land", {"root"});
  g3dfix::Material mat("ground");
  mat.polyAttr = 0x001F00C0;  // opaque, both faces, no lights
  m.materials = {mat};
  // The colour is the list's own: the area's lights set the materials'.
  g3dfix::DisplayList d;
  d.Add(0x40, {1});  // quads
  d.Add(0x20, {kKitGroundColour});
  // The shape has no texture, so all texture coordinates are zero.
  const int32_t none[4][2] = {};
  // Both quads share the edge at x 0 and height 0, which keeps the flat half and the slope joined
  // without a gap.
  d.Quad({{-half, 0, -half}, {-half, 0, half}, {0, 0, half}, {0, 0, -half}}, none);
  d.Quad({{0, 0, -half}, {0, 0, half}, {half, rise, half}, {half, rise, -half}}, none);
  d.Add(0x41);
  m.shapes = {{"ground", d.Words()}};
  m.sbc = {2, 0, 1, 0x0B, 4, 0, 5, 0, 1};  // node 0 shown, position scale, the material and its shape
  // The two scales must be reciprocals: 128 << 12 is 128.0 and 4096 / 128 = 32 is exactly 1/128 in
  // the same fixed point. A scale that isn't a power of two would lose precision in the second.
  m.posScale = 128 << 12;
  m.invPosScale = (1 << 12) / 128;
  // Counted from the list after both quads are in it: 2 quads, 2 polygons and 8 vertices. Every
  // polygon is a quad, so the first two counts are equal.
  m.numQuad = m.numPolygon = (uint16_t)d.quads;
  m.numVertex = (uint16_t)(4 * d.quads);
  // The box is a corner and three sizes, not two corners: x and z start at -half and span 2 *
  // half, and the height spans the rise. It has to enclose the quads above, so change them
  // together.
  m.box[0] = m.box[2] = -half;
  m.box[3] = m.box[5] = 2 * half;
  m.box[4] = rise;
  m.boxPosScale = 128 << 12;
  m.boxInvPosScale = (1 << 12) / 128;
  return g3dfix::Bmd0({m});
}

} // namespace

// Replaces the land of map A and map East with members that have the kit's ground, props and
// slope, and returns the list with its other members untouched. Tiles come from what the caller
// passed in, so this must run after those members are made.
std::vector<romfix::Bytes> KitWithMapLand(std::vector<romfix::Bytes> land) {
  // Members missing between the given ones and map East become copies of member 0, or empty ones
  // if the list was empty. The resize covers both maps only while kLandMapA is no higher than
  // kLandMapEast.
  const Bytes filler = land.empty() ? Bytes{} : land[0];
  if (land.size() <= kLandMapEast) land.resize(kLandMapEast + 1, filler);
  for (uint32_t member : {kLandMapA, kLandMapEast}) {
    // The member's tiles stay (walls, ledge, water); its header is 16 bytes.
    std::vector<uint16_t> tiles;
    const Bytes &had = land[member];
    // Reads up to 1024 tiles of two bytes, low byte first, which is the 32 by 32 map. The first
    // test stops at the last whole pair, so a short or empty member gives fewer tiles or none
    // instead of reading past its end.
    for (size_t at = 16; at + 1 < had.size() && at < 16 + 2048; at += 2)
      tiles.push_back((uint16_t)(had[at] | had[at + 1] << 8));
    romfix::FLand d = KitLandOver(tiles, KitSlopeHeights());
    d.props = romfix::FPropRecords(KitMapProps(member));
    d.model = KitGroundModel();
    // `had` refers to this very element, so the tiles must be copied out before the assignment.
    land[member] = romfix::FLandData(d);
  }
  return land;
}

namespace {

// Builds the 65 weather members: a sprite in 0 to 3, two background layers in 4 to 9, a third in
// 55 to 57 and the four sprite resource tables in 61 to 64. The numbers left out stay empty.
std::vector<Bytes> KitWeatherMembers() {
  std::vector<Bytes> m(65);
  // One tile of 8 by 8 pixels at 4 bits each, 32 bytes, with every pixel on colour 1. The palette
  // after it repeats one colour, so the sprite is a flat square.
  m[0] = romfix::G2dFile({romfix::G2dChar(1, 1, 3, Bytes(32, 0x11))});
  m[1] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, kWeatherColourBase))});
  romfix::G2dCell cell;
  // The sprite attributes hold y in 8 bits and x in 9, so -4 is stored as 0xFC and 0x1FC. That
  // centres the tile on the sprite's position, as the rectangle from -4 to 4 says.
  cell.objects = {{(uint16_t)(-4 & 0xFF), (uint16_t)(-4 & 0x1FF), 0}};
  cell.rect = {4, 4, -4, -4};
  m[2] = romfix::G2dFile({romfix::G2dCebk({cell}, true)});
  romfix::G2dSequence still;
  still.mode = 2;
  still.frames = {{0, 1}};
  m[3] = romfix::G2dFile({romfix::G2dAbnk({still})});
  // Each layer takes three members in a row: palette, tiles and screen, at 4, 5, 6 and 7, 8, 9.
  for (uint32_t member : {4u, 7u}) {
    std::vector<uint16_t> colours(16);
    // Colours depend on the member, so the layers can be told apart on screen. Layer 4's tiles are
    // all pixel 4 (0x44) and show base + 4 + 4 = base + 8; layer 7's are pixel 7 and show base +
    // 14.
    for (uint32_t i = 0; i < 16; i++) colours[i] = (uint16_t)(kWeatherColourBase + member + i);
    m[member] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
    m[member + 1] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, Bytes(64, (uint8_t)(member * 0x11)))});
    // Every one of the 1024 screen entries names tile 1, so the tile data needs at least two
    // tiles, the 64 bytes above.
    m[member + 2] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, std::vector<uint16_t>(32 * 32, 1))});
  }
  // One table per resource type with one row per sprite set. The member in a row equals the type,
  // so all sets share members 0 to 3 and differ only in the set number they are stored under.
  std::array<std::vector<std::array<uint32_t, 6>>, 4> tables;
  for (uint32_t set = 0; set < kWeatherSpriteSets; set++)
    for (uint32_t type = 0; type < 4; type++)
      tables[type].push_back({kWeatherArchive, type == 0 ? 0u : type == 1 ? 1u : type, 0, set, 1, type == 1 ? 1u : 0u});
  // Where each type's table goes: types 0 and 1 to members 63 and 64, types 2 and 3 to 61 and 62.
  // The order is not the order of the types, so keep the list and the loop together.
  const uint32_t members[4] = {63, 64, 61, 62};
  for (uint32_t type = 0; type < 4; type++) m[members[type]] = romfix::FSpriteResourceTable(type, tables[type]);
  // The opening's middle scene takes its first layer from here.
  m[55] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, (uint16_t)(kWeatherColourBase + 55)))});
  // Four tiles of 32 bytes, of which the screen below uses tile 2. The pixels are 5 and 6, but the
  // palette is one repeated colour, so the layer is flat.
  m[56] = romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(128, 0x56))});
  m[57] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, std::vector<uint16_t>(32 * 32, 2))});
  return m;
}

} // namespace

// Builds each table in a local buffer and appends it with its name and row layout. The buffers
// `scale`, `set` and `shadowFuncs` serve several tables each, so a change to one of them reaches
// every table that uses it.
void AddFieldMapTables(std::vector<Table> *t) {
  Bytes kinds, bgSets;
  for (const auto &row : kWeatherRomRows) Add16(kinds, (uint16_t)row[0]), Add16(kinds, (uint16_t)row[1]), Add32(kinds, row[2]);
  Bytes chars;
  for (uint32_t v : {32u, 0x8000u, 0x4000u, 4u}) Add32(chars, v);
  t->push_back({"field_map_sCharTransferTemplate", "s32,u32*3", chars});
  Bytes obstacles;
  for (uint32_t kind = 1; kind <= 2; kind++) {
    Add32(obstacles, kObstaclePriority);
    // The zero after the work size is padding that brings the pointers to offset 8, so a row takes
    // 24 bytes. Both rows come out identical, since `kind` only counts them.
    Add16(obstacles, (uint16_t)kObstacleWork), Add16(obstacles, 0);
    obstacles.resize(obstacles.size() + 16, 0);  // the four functions
  }
  t->push_back({"obstacle_effects_sObstacleTemplates", "u32,u16,ptr*4", obstacles});
  // The healing balls: the centre's two rows of three a quarter tile apart
  // above the machine, the hall's in one row; four PC models none of the
  // kit's maps place.
  Bytes centre, hall, pcs;
  for (int32_t i = 0; i < 6; i++) {
    // Ball 4, for example, is i % 3 - 1 = 0 across and i / 3 = 1 back, which gives (0, 0x8000,
    // 0x4000). The hall's row runs from -0xC000 for ball 0 to 0x8000 for ball 5, so it isn't
    // centred.
    for (int32_t v : {(i % 3 - 1) * 0x4000, 0x8000, (i / 3) * 0x4000}) Add32(centre, (uint32_t)v);
    for (int32_t v : {(i - 3) * 0x4000, 0x8000, 0}) Add32(hall, (uint32_t)v);
  }
  for (uint32_t m : {200u, 201u, 202u, 203u}) Add32(pcs, m);
  t->push_back({"machine_animations_VoskcenterHealingAnimation_VoskballOffsets", "s32*3", centre});
  t->push_back({"machine_animations_HallOfFameHealingAnimation_VoskballOffsets", "s32*3", hall});
  t->push_back({"machine_animations_sPCModelIDs", "u32", pcs});
  t->push_back({"weather_sRomKindColumns", "u16*2,u32", kinds});
  for (uint32_t set = 0; set < kWeatherBgSets; set++)
    for (uint32_t part = 0; part < 3; part++) Add32(bgSets, KitWeatherBgMember(set, part));
  t->push_back({"weather_sBgSets", "u32*3", bgSets});
  const std::pair<const char *, std::vector<int32_t>> weatherWords[] = {
      {"weather_rain_sHeavyRainSpeeds", KitHeavyRainSpeeds()},  {"weather_snow_sDriftPeriods", KitDriftPeriods()},
      {"weather_snow_sDriftFallSpeeds", KitDriftFallSpeeds()},  {"weather_snow_sGustX", KitSnowGustX()},
      {"weather_snow_sGustY", KitSnowGustY()},                  {"weather_drift_sDiagonalX", KitDiagonalX()},
      {"weather_drift_sDiagonalY", KitDiagonalY()},             {"weather_drift_sGusts", KitDiagonalGusts()}};
  for (const auto &[name, words] : weatherWords) {
    Bytes b;
    for (int32_t v : words) Add32(b, (uint32_t)v);
    t->push_back({name, "s32", b});
  }
  Bytes waves, haze;
  for (uint32_t i = 0; i < 64; i++) waves.push_back(KitWaveOffset(i));
  for (uint32_t i = 0; i < 32; i++) haze.push_back(KitHazeDensity(i));
  t->push_back({"weather_layer_sWaveOffsets", "u8", waves});
  t->push_back({"weather_layer_sHazeDensities", "u8", haze});
  t->push_back({"field_map_sGraphicsModes", "u32*4", KitFieldGraphicsModes()});
  t->push_back({"field_map_sFieldLayers", "s32*2,u32*2,u8*8,u32", KitFieldLayers()});
  Bytes cameras;
  for (uint32_t type = 0; type < kCameraTypes; type++) {
    const KitCamera c = KitCameraType(type);
    Add32(cameras, (uint32_t)c.distance);
    // The fourth angle word and the byte after the projection are zero fillers the row layout
    // counts as fields. A camera takes 4 + 8 + 2 + 2 + 8 = 24 bytes.
    for (uint16_t v : {c.x, c.y, c.z, (uint16_t)0}) Add16(cameras, v);
    cameras.insert(cameras.end(), {c.projection, 0});
    Add16(cameras, c.fieldOfView);
    Add32(cameras, (uint32_t)c.nearClip), Add32(cameras, (uint32_t)c.farClip);
  }
  // The three searches get the same ids, so a door found by one is found by the others too.
  for (const char *search : {"sEnterDoorModelIDs", "sExitDoorModelIDs", "sScriptDoorModelIDs"}) {
    Bytes ids;
    for (uint32_t id : KitDoorModelIDs()) Add32(ids, id);
    t->push_back({std::string("door_animation_") + search, "u32", ids});
  }
  Bytes sideways;
  for (uint32_t id : KitSidewaysModelIDs()) Add32(sideways, id);
  t->push_back({"door_animation_sSidewaysModelIDs", "u32", sideways});
  Bytes villa, villaModels, villaScripts;
  for (const KitVillaEntry &e : KitVillaFurnitures()) {
    // A row is 4 + 12 + 8 = 24 bytes: id and solid flag, the position, then the four 16-bit
    // bounds. The casts keep the bits of negative positions and bounds.
    Add16(villa, e.id), Add16(villa, e.solid);
    for (int32_t v : {e.x, e.y, e.z}) Add32(villa, (uint32_t)v);
    for (int16_t v : {e.x0, e.z0, e.x1, e.z1}) Add16(villa, (uint16_t)v);
  }
  // Both lists are indexed by the same item number, so they must stay equally long and in the same
  // order.
  for (uint32_t item = 0; item < kVillaItems; item++)
    Add32(villaModels, KitVillaModel(item)), Add32(villaScripts, KitVillaScript(item));
  t->push_back({"villa_props_sVillaFurnitures", "u16*2,s32*3,s16*4", villa});
  t->push_back({"villa_props_sVillaFurnitureModelIDs", "u32", villaModels});
  t->push_back({"villa_props_sVillaFurnitureScriptIDs", "u32", villaScripts});
  t->push_back({"field_camera_sCameraTypes", "s32,u16*4,u8*2,u16,s32*2", cameras});
  Bytes outdoors, indoors, path(64, 0), scale;
  for (uint16_t i = 0; i < 8; i++) Add16(outdoors, (uint16_t)(kOutdoorEdgeBase + i)), Add16(indoors, (uint16_t)(kIndoorEdgeBase + i));
  // The buffer has 64 zeroed bytes and the copy leaves the terminator to them, so the path can
  // have at most 63 characters. AddFieldMapFiles stores the file under this same constant, which
  // keeps table and file in agreement.
  for (size_t i = 0; kMaterialShapePath[i]; i++) path[i] = (uint8_t)kMaterialShapePath[i];
  // 4096 is 1.0 in fixed point, so this is no scaling on all three axes. It also serves the effect
  // and object billboards further down.
  for (int i = 0; i < 3; i++) Add32(scale, 4096);
  t->push_back({"area_data_sOutdoorsEdgeMarkings", "u16", outdoors});
  t->push_back({"area_data_sIndoorsEdgeMarkings", "u16", indoors});
  t->push_back({"area_data_sMapPropMaterialShapePath", "u8", path});
  t->push_back({"map_prop_sMapPropDefaultScale", "u32", scale});
  t->push_back({"land_data_manager_sMapScale", "u32", scale});
  t->push_back({"land_data_umbral_sInactiveMapScale", "u32", scale});
  Bytes slopes;
  for (uint32_t id : kSlopeModels) Add32(slopes, id);
  t->push_back({"map_prop_animation_sBicycleSlopeModelIDs", "u32", slopes});
  // The renderer kinds in kind order (the functions are the program's),
  // ended by 34; each kind list padded with 34 to its 36 words.
  Bytes handlers;
  // Runs to 34 inclusive, because the row with 34 is the end mark: 35 rows of 12 bytes, with both
  // function pointers left zero.
  for (uint32_t kind = 0; kind <= 34; kind++) Add32(handlers, kind), Add32(handlers, 0), Add32(handlers, 0);
  t->push_back({"field_effect_manager_sFieldEffectRendererHandlers", "u32,ptr*2", handlers});
  const std::pair<const char *, std::vector<uint32_t>> lists[] = {
      {"field_effect_manager_sDefaultFieldEffectRenderers", KitDefaultEffectKinds()},
      {"field_effect_manager_sUmbWorldFieldEffectRenderers", KitUmbWorldEffectKinds()},
      {"field_effect_manager_sUndergroundFieldEffectRenderers", KitUndergroundEffectKinds()}};
  for (const auto &[name, kinds] : lists) {
    Bytes words;
    // A list of n kinds is followed by 36 - n end marks. It may have at most 35 kinds, or no end
    // mark is left, and anything past 36 is dropped.
    for (size_t i = 0; i < 36; i++) Add32(words, i < kinds.size() ? kinds[i] : 34);
    t->push_back({name, "u32", words});
  }
  t->push_back({"field_effect_manager_sBillboardScale", "s32*3", scale});
  // Each billboard kind's animations: the sequence over its first row's
  // frames (the ground effects' as long as they play; the tall grass's, which
  // the radar's patches share, stopping at its end, the others looping),
  // then the first frame held, the last held, and one frame looping.
  struct GroundRow {
    const char *kind;
    uint32_t last, stop;
  };
  const GroundRow groundKinds[] = {{"sTallGrassAnimations", kKitGrassSwayFrames, 1},
                                   {"sShallowWaterRippleAnimations", kKitGrassSwayFrames, 0},
                                   {"sLandingDustAnimations", kKitDustFrames, 0},
                                   {"sVeryTallGrassAnimations", kKitGrassSwayFrames, 0},
                                   {"sMudGrassAnimations", kKitMudGrassSwayFrames, 0},
                                   {"sTrainerRevealAnimations", 8, 0}};
  for (const auto &[kind, last, stop] : groundKinds) {
    Bytes ranges;
    // Four rows of first frame, last frame and stop. The trainer reveal gets {0, 8, 0}, {0, 0, 1},
    // {0, 8, 1} and {4, 4, 0}; `last` and `stop` change the first row alone.
    for (uint32_t v : {0u, last, stop, 0u, 0u, 1u, 0u, 8u, 1u, 4u, 4u, 0u}) Add32(ranges, v);
    t->push_back({std::string("field_effect_objects_") + kind, "u32*3", ranges});
  }
  // The ground effects' templates, and the special world's landing dust
  // (set by variant, raised by variant + 1).
  for (const char *name : {"Unk_ov5_022004EC", "Unk_ov5_02200620", "Unk_ov5_0220064C", "Unk_ov5_02200588",
                           "Unk_ov5_022005C4", "Unk_ov5_02200514"}) {
    Bytes funcs;
    Add32(funcs, 512);
    for (int i = 0; i < 4; i++) Add32(funcs, 0);
    t->push_back({std::string("ground_step_effects_") + name, "s32,ptr*4", funcs});
  }
  Bytes dustOffsets, dustSets;
  for (uint32_t v = 0; v < 4; v++) {
    for (int32_t c : {0, KitUmbWorldDustLift(v), 0}) Add32(dustOffsets, (uint32_t)c);
    // Variant 0 uses set 8 and variants 1 to 3 use sets 14, 15 and 16, so the plain dust stays
    // apart from the special ones.
    Add32(dustSets, v == 0 ? 8u : 13u + v);
  }
  t->push_back({"ground_step_effects_sUmbWorldDustOffsets", "s32*3", dustOffsets});
  t->push_back({"ground_step_effects_sLandingDustSets", "u32", dustSets});
  // The gyms' props: the tire stacks' and bag's models, the bag's eight
  // swings and the topple's four, on the one-model effects' members.
  Bytes gymModels, gymAnims, toppleIndices;
  for (uint32_t v : kKitGymModelMembers) Add32(gymModels, v);
  // The first eight are members 160 to 167. The remainder then wraps, so the last four entries are
  // 160 to 163 again and the topple shares the first four swings.
  for (uint32_t i = 0; i < 12; i++) Add32(gymAnims, 160 + i % 8);
  for (uint32_t v : kKitToppleAnimIndices) Add32(toppleIndices, v);
  t->push_back({"gym_props_sKofeslegleGymObjectModelIDs", "u32", gymModels});
  t->push_back({"gym_props_sKofeslegleGymObjectAnimationsIDs", "u32", gymAnims});
  t->push_back({"gym_props_sTireStackAnimIndices", "u32", toppleIndices});
  // The beam gym: the beam and eight props on one-model members, the
  // beam's animation, and its tables by direction and step.
  Bytes beamModels, beamAnim, beamOffsets, beamScales, beamAngles;
  for (uint32_t v : {15u, 16u, 17u, 21u, 22u, 23u, 24u, 58u, 78u}) Add32(beamModels, v);
  // The same animation member that the bag's first swing uses.
  Add32(beamAnim, 160);
  // Direction d and step s land in row 6d + s of the offsets and of the scales, 24 rows each. The
  // angles don't depend on the step and get one row per direction.
  for (uint32_t d = 0; d < 4; d++) {
    for (uint32_t s = 0; s < 6; s++) {
      for (int32_t v : KitBeamOffset(d, s)) Add32(beamOffsets, (uint32_t)v);
      for (int32_t v : KitBeamScale(d, s)) Add32(beamScales, (uint32_t)v);
    }
    for (uint16_t v : KitBeamAngles(d)) Add16(beamAngles, v);
  }
  t->push_back({"gym_beams_Unk_ov5_0220079C", "u32", beamModels});
  t->push_back({"gym_beams_Unk_ov5_02200750", "u32", beamAnim});
  t->push_back({"gym_beams_Unk_ov5_022008E0", "s32*3", beamOffsets});
  t->push_back({"gym_beams_Unk_ov5_022007C0", "s32*3", beamScales});
  t->push_back({"gym_beams_Unk_ov5_0220077C", "u16*4", beamAngles});
  // The underground's floor textures (scale 1.0 on (1.0, 1.0, 2.0), growing
  // by a quarter a tick) and the camera-facing kinds' scales.
  Bytes floorScale, growth, facingScales;
  for (int32_t v : {4096, 4096, 8192}) Add32(floorScale, (uint32_t)v);
  uint64_t bits;
  const double quarter = kKitFloorTextureGrowth;
  // Copying the bytes gives the floating point number's exact bits without breaking the aliasing
  // rules. The low word goes first: 0.25, for instance, is stored as 0 and then 0x3FD00000.
  std::memcpy(&bits, &quarter, 8);
  Add32(growth, (uint32_t)bits), Add32(growth, (uint32_t)(bits >> 32));
  // Only the x scale varies, 4096, 4352, 4608 and 4864, which is 1.0 to 1.1875, so each kind can
  // be recognised by its width.
  for (uint32_t k = 0; k < 4; k++)
    for (int32_t v : {4096 + 0x100 * (int32_t)k, 4096, 4096}) Add32(facingScales, (uint32_t)v);
  t->push_back({"underground_effects_sFloorTextureScale", "s32*3", floorScale});
  t->push_back({"underground_effects_sFloorTextureGrowth", "u32*2", growth});
  t->push_back({"underground_effects_sCameraFacingScales", "s32*3", facingScales});
  Bytes moisture, sparkle;
  for (uint32_t v : kKitMoistureMembers) Add32(moisture, v);
  // One single row: twelve words that form four animation triples, followed by the speeds. The
  // layout allows exactly five speeds.
  for (uint32_t v : {0u, 2u, 1u, 0u, 0u, 1u, 0u, 2u, 1u, 0u, 2u, 1u}) Add32(sparkle, v);
  for (int32_t v : kKitSparkleSpeeds) Add32(sparkle, (uint32_t)v);
  t->push_back({"berry_patch_effects_sBerryPatchMoistureResourceIDs", "u32", moisture});
  t->push_back({"berry_patch_effects_sBerryPatchSparkleEffectData", "u32*12,s32*5", sparkle});
  for (const char *name : {"gym_props_Unk_ov5_022006C8", "gym_props_sTireStackAnimFuncs", "gym_props_sPunchingBagAnimFuncs",
                           "gym_beams_Unk_ov5_02200754", "gym_beams_Unk_ov5_02200768", "underground_effects_Unk_ov5_02200A0C",
                           "underground_effects_Unk_ov5_02200A50", "underground_effects_Unk_ov5_02200A94",
                           "underground_effects_Unk_ov5_02200AD8", "underground_effects_Unk_ov5_02200B1C",
                           "berry_patch_effects_sBerryMoistureFuncs", "berry_patch_effects_sBerrySparkleFuncs"}) {
    Bytes funcs;
    Add32(funcs, 512);
    for (int i = 0; i < 4; i++) Add32(funcs, 0);
    t->push_back({name, "s32,ptr*4", funcs});
  }
  // The map objects' graphics.
  const std::vector<uint32_t> gfx = KitObjectGfx();
  Bytes textures, models, seqs, anims, details, renderers, preModels, preSeqs, fog, objScale;
  // The texture number follows from the position in KitObjectGfx. AddFieldMapFiles writes the
  // frames in that same order, so reordering the list stays consistent while skipping an entry in
  // one place would shift every later texture.
  for (size_t i = 0; i < gfx.size(); i++) Add32(textures, gfx[i]), Add32(textures, kObjGfxTextureFirst + (uint32_t)i);
  // Every berry stage's id shares one texture.
  for (uint32_t row = 0; row < 193; row++)
    Add32(textures, KitBerryGfx(row)), Add32(textures, kObjGfxTextureFirst + (uint32_t)gfx.size());
  // Fills the table up to 441 rows with the id 0xFFFF. With 193 berry rows in front, KitObjectGfx
  // may return at most 248 ids, or this table outgrows its size and the animation table below
  // drops the rest.
  for (size_t i = gfx.size() + 193; i < 441; i++) Add32(textures, 0xFFFF), Add32(textures, 0);
  // Model and sequence are members 0 and 1 of the object graphics archive, the first two that
  // AddFieldMapFiles puts there. All the kit's billboards share them.
  Add32(models, kObjGfxModelID), Add32(models, 0), Add32(seqs, kObjGfxFrameSeqID), Add32(seqs, 1);
  for (int i = 1; i < 65; i++) Add32(models, 0xFFFF), Add32(models, 0), Add32(seqs, 0xFFFF), Add32(seqs, 0);
  // Rows 0-192 are the berry set's, 193 on the walking set's.
  for (uint32_t row = 0; row < 441; row++) {
    // The subtraction is unsigned and would wrap for rows below 193, so the berry test has to come
    // first. Row 193 takes gfx[0], and rows past the list get 0xFFFF as their id.
    const uint32_t id = row < 193 ? KitBerryGfx(row) : row - 193 < gfx.size() ? gfx[row - 193] : 0xFFFF;
    Add32(anims, id), Add32(anims, kObjGfxModelID), Add32(anims, kObjGfxFrameSeqID), Add32(anims, 0);
  }
  for (uint32_t id : gfx) Add32(details, id), Add32(details, id == kObjGfxReflected ? kObjGfxReflectedDetails : kObjGfxDetails);
  // Two extra ids, 100 and 0x2000, follow the listed graphics, which is why the filling below
  // starts at gfx.size() + 2.
  Add32(details, 100), Add32(details, 1), Add32(details, 0x2000), Add32(details, 0);
  for (size_t i = gfx.size() + 2; i < 441; i++) Add32(details, 0xFFFF), Add32(details, 0);
  // Renderer rows 0-173 walk: the player, people, walkers and poses first.
  const std::vector<uint32_t> walking = KitWalkingGfx();
  // Each row starts with a made-up id of 1000 + row, so unclaimed rows don't clash with one
  // another. The tests then overwrite it in order and the last match wins, with row 258 as the
  // 0xFFFF row at the end.
  for (uint32_t row = 0; row < 259; row++) {
    uint32_t id = 1000 + row;
    if (row < walking.size()) id = walking[row];
    // These nine rows give the object models the same ids, kObjectModelGfx0 onwards, that
    // AddFieldWindowTables puts in the model and offset tables.
    if (row >= kObjectModelRendererRow0 && row < kObjectModelRendererRow0 + 9) id = kObjectModelGfx0 + row - kObjectModelRendererRow0;
    if (row == 257) id = 100;
    if (row == 258) id = 0xFFFF;
    Add32(renderers, id), Add32(renderers, 0);
  }
  // The shared billboard model is the one real entry. The other preload slots and the whole fog
  // list are filled with 0xFFFF, so the lists keep their lengths but name nothing.
  for (uint32_t v : {kObjGfxModelID, 0xFFFFu, 0xFFFFu, 0xFFFFu, 0xFFFFu}) Add32(preModels, v);
  for (int i = 0; i < 5; i++) Add32(preSeqs, 0xFFFF);
  for (int i = 0; i < 9; i++) Add32(fog, 0xFFFF);
  t->push_back({"map_object_gfx_resources_gObjectEventGfxTexturesTable", "u32*2", textures});
  t->push_back({"map_object_gfx_resources_gObjectEventGfxModelsTable", "u32*2", models});
  t->push_back({"map_object_gfx_resources_gObjectEventGfxFrameSeqsTable", "u32*2", seqs});
  t->push_back({"map_object_gfx_resources_gObjectEventGfxModelAnimsTable", "u32*3,ptr", anims});
  t->push_back({"map_object_gfx_resources_gPreloadedBillboardModels", "u32", preModels});
  t->push_back({"map_object_gfx_resources_gPreloadedBillboardFrameSeqs", "u32", preSeqs});
  t->push_back({"map_object_gfx_resources_gFogIgnoredModels", "u32", fog});
  t->push_back({"map_object_gfx_resources_sBillboardScale", "s32*3", scale});
  t->push_back({"map_object_draw_gObjectEventGfxRenderDetailsTable", "u32*2", details});
  t->push_back({"map_object_renderer_gObjectEventGfxRenderersTable", "u32,ptr", renderers});
  Bytes set;
  // Animation n covers frames 16n to 16n + 15, so animation 1 is frames 16 to 31. Every set below
  // gets these same sixteen rows.
  for (uint32_t n = 0; n < 16; n++) Add32(set, 16 * n), Add32(set, 16 * n + 15), Add32(set, 0);
  for (const char *name :
       {"sBerryTreeBillboardAnims", "sWalkBillboardAnims", "sWalkRunBillboardAnims", "sLakeGuardiansBillboardAnims",
        "sVosktchBillboardAnims", "sSaveBillboardAnims", "sSlowAlternatingBillboardAnims",
        "sHoldingVoskballBillboardAnims", "sSurfBillboardAnims", "sPlayerBikeBillboardAnims",
        "sRurivreTruzeBillboardAnims", "sSprayDuckBillboardAnims", "sFishingBillboardAnims",
        "sVoskcenterHealBillboardAnims", "sRivalBellBillboardAnims", "sVoskcenterNurseBillboardAnims",
        "sMaetoxBillboardAnims", "sKlogrukuBillboardAnims", "sRikrukouthOriginBillboardAnims"})
    t->push_back({std::string("map_object_gfx_resources_") + name, "u32*3", set});
  const char *maps[] = {"sWalkAnims", "sAltAnims", "sRunAnims", "sStandAnims", "sSwingAnims"};
  for (uint32_t m = 0; m < 5; m++) {
    Bytes words;
    // The maps pick groups of four animations: walk adds 0, alternate 4, run 8 and stand 12, while
    // swing adds 0 again and so shares the walk's. The highest result must stay below the sixteen
    // rows above.
    for (uint32_t f = 0; f < 4; f++) Add32(words, (m == 4 ? 0 : 4 * m) + kObjWalkAnims[f]);
    t->push_back({std::string("map_object_walk_anims_") + maps[m], "u32", words});
  }
  for (const char *prefix : {"sWalkSteps", "sTurnSteps"}) {
    Bytes six, seven, eight;
    // Each list of steps ends with a zero. The digit in the table's name isn't the number of
    // steps: 6 has six steps of 1.0 and 7 has three of 2.0, both 6.0 in total, while 8 has seven
    // of 0.5, or 3.5 in total.
    for (int i = 0; i < 6; i++) Add32(six, 4096);
    Add32(six, 0);
    for (int i = 0; i < 3; i++) Add32(seven, 8192);
    Add32(seven, 0);
    for (int i = 0; i < 7; i++) Add32(eight, 2048);
    Add32(eight, 0);
    t->push_back({std::string("map_object_walk_anims_") + prefix + "6", "s32", six});
    t->push_back({std::string("map_object_walk_anims_") + prefix + "7", "s32", seven});
    t->push_back({std::string("map_object_walk_anims_") + prefix + "8", "s32", eight});
  }
  Bytes shadowMembers, shadowAlphas, shadowScales, shadowFuncs;
  for (uint32_t m : kShadowMembers) Add32(shadowMembers, m);
  for (uint32_t p = 0; p < 5; p++) {
    // Alphas are turned into fixed point with 4096 as 1.0. The scale is repeated for x, y and z,
    // so a shadow keeps its proportions.
    Add32(shadowAlphas, (uint32_t)(kShadowAlphas[p] * 4096));
    for (int i = 0; i < 3; i++) Add32(shadowScales, (uint32_t)KitShadowScale(p));
  }
  Add32(shadowFuncs, 512);
  for (int i = 0; i < 4; i++) Add32(shadowFuncs, 0);
  t->push_back({"map_object_shadow_sShadowModelMembers", "u32", shadowMembers});
  t->push_back({"map_object_shadow_sShadowAlphas", "s32", shadowAlphas});
  t->push_back({"map_object_shadow_sShadowScales", "s32*3", shadowScales});
  t->push_back({"map_object_shadow_sOrdinaryShadowFuncs", "s32,ptr*4", shadowFuncs});
  t->push_back({"map_object_shadow_sKindShadowFuncs", "s32,ptr*4", shadowFuncs});
  // The attire change's halves: face south then west, then east; ended.
  Bytes attireFirst, attireSecond;
  // Pairs of two numbers, ended by the pair with 254 and padded with zeros to eight pairs. New
  // steps go before the 254 and take the place of padding, so the length stays at sixteen values.
  for (uint16_t v : {1, 1, 2, 1, 254, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) Add16(attireFirst, v);
  for (uint16_t v : {3, 1, 254, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) Add16(attireSecond, v);
  t->push_back({"player_avatar_requests_Unk_ov5_021F9B9C", "u16*2", attireFirst});
  t->push_back({"player_avatar_requests_Unk_ov5_021F9C00", "u16*2", attireSecond});
  // The surf jumps on and off the mount: the one-tile hop in every state.
  Bytes surfJumps;
  // Boarding and leaving use one shared list of six, so a change here affects both.
  for (uint32_t n = 0; n < 6; n++) Add32(surfJumps, kKitSurfJumpAction);
  t->push_back({"surf_task_sSurfJumpOnActions", "u32", surfJumps});
  t->push_back({"surf_task_sSurfJumpOffActions", "u32", surfJumps});
  // The rods' hook windows: the old rod's the longest, the super rod's 1 frame.
  Bytes hook;
  for (uint32_t frames : kKitHookWindows) Add32(hook, frames);
  t->push_back({"fishing_sRodTypeHookTimingWindow", "u32", hook});
  // The day care's shorter egg cycles: one date a month.
  Bytes eggDates;
  for (uint16_t date : kKitEggCycleSpecialDates) Add16(eggDates, date);
  t->push_back({"daycare_sEggCycleSpecialDates", "u16", eggDates});
  Bytes incense, eggMoves;
  for (const auto &row : kKitIncense)
    for (uint16_t v : row) Add16(incense, v);
  t->push_back({"egg_sIncenseBabyTable", "u16*3", incense});
  // The table has a fixed length of 1912 values. The kit's moves come first and 0xFFFF fills the
  // rest; a longer list would be cut off, and one of full length would leave no 0xFFFF at the end.
  for (uint32_t i = 0; i < 1912; i++) Add16(eggMoves, i < std::size(kKitEggMoves) ? kKitEggMoves[i] : 0xFFFF);
  t->push_back({"egg_sEggMoves", "u16", eggMoves});
  // The size contest's intervals: row i from factor 4096 i, multiplier
  // 50 + 10 i tenths, one more each 410; the footprints by species.
  Bytes intervals, footprints;
  for (uint32_t i = 0; i < 16; i++)
    for (uint16_t v : KitSizeInterval(i)) Add16(intervals, v);
  // The row number is the species number, so row 0 has to be written although the list of real
  // species starts later.
  for (uint32_t species = 0; species < 496; species++)
    Add16(footprints, KitFootprintType(species)), Add16(footprints, KitFootprintHasPrint(species));
  t->push_back({"size_contest_sUniformToNormalIntervals", "u16*4", intervals});
  t->push_back({"size_contest_sFootprintTypes", "u16*2", footprints});
  // The warp spin's rise bases (64-bit floating point, low word first).
  for (const auto &[name, base] : {std::pair{"spin_tiles_sWarpRiseBaseOut", kKitWarpRiseOut},
                                   std::pair{"spin_tiles_sWarpRiseBaseIn", kKitWarpRiseIn}}) {
    uint64_t bits;
    // Copies 8 bytes, so both bases must be 64-bit floating point constants; a 32-bit one would be
    // read past its end.
    std::memcpy(&bits, &base, sizeof bits);
    Bytes b;
    Add32(b, (uint32_t)bits), Add32(b, (uint32_t)(bits >> 32));
    t->push_back({name, "u32", b});
  }
  // The special world's mount: state n's fixes and offsets 0x1000 n on
  // each axis, rotation (10 n + d, 20 n + d, 30 n + d) for direction d,
  // orbit angle 90 for state 1, else 0.
  Bytes umbInitial, umbSprite, umbAngles, umbOrbit, umbFix;
  for (uint32_t n = 0; n < 6; n++) {
    for (int i = 0; i < 3; i++)
      Add32(umbInitial, 0x1000 * n), Add32(umbSprite, 0x1000 * n), Add32(umbFix, 0x1000 * n);
    // State 2 facing direction 3 gives (23, 43, 63) in row 4 * 2 + 3 = 11. Every combination
    // differs, so a wrong state or direction shows in the angles. The fourth value is a filler for
    // the row of four.
    for (uint16_t d = 0; d < 4; d++)
      Add16(umbAngles, (uint16_t)(10 * n + d)), Add16(umbAngles, (uint16_t)(20 * n + d)),
          Add16(umbAngles, (uint16_t)(30 * n + d)), Add16(umbAngles, 0);
    Add32(umbOrbit, n == 1 ? 90 : 0);
  }
  t->push_back({"umb_world_surf_mount_sInitialMountPosFixes", "s32*3", umbInitial});
  t->push_back({"umb_world_surf_mount_sSpriteBasePosOffsets", "s32*3", umbSprite});
  t->push_back({"umb_world_surf_mount_sFixedRotAngles", "u16*4", umbAngles});
  t->push_back({"umb_world_surf_mount_sOrbitAngles", "s32", umbOrbit});
  t->push_back({"umb_world_surf_mount_sMountPosFixes", "s32*3", umbFix});
  Bytes rider;
  // In fixed point the rider sits 7.0 up and 4.0 along z from the mount.
  for (uint32_t v : {0u, 0x7000u, 0x4000u}) Add32(rider, v);
  t->push_back({"surf_mount_sAttachedRiderOffset", "s32*3", rider});
  Bytes bob;
  // The offsets rise evenly from 0 to 15 steps, so the value read back tells which entry was used.
  for (int32_t i = 0; i < 16; i++) Add32(bob, (uint32_t)(kObjBobStep * i));
  t->push_back({"map_object_renderer_sBobOffsets", "s32", bob});
}

// Writes the archives that the tables and map data refer to by number. A member's number is its
// position in the vector, so inserting or removing one in the middle shifts the meaning of every
// later number.
void AddFieldMapFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> lights;
  for (uint32_t set = 0; set < kLightSets; set++) lights.push_back(romfix::FLightText(KitLightTemplates(set)));
  f->push_back({ArchivePath(kLightArchive), romfix::Varc(lights)});
  std::vector<Bytes> areas;
  // The record's first number alternates between 0 and 1. The prop list and prop texture archives
  // below both have two members, and the second of each has nothing to place: an empty list and a
  // texture called "none".
  for (uint32_t a = 0; a < kAreaRecords; a++) areas.push_back(romfix::FAreaRecord((uint16_t)(a % 2), 0, KitAreaLightSet(a)));
  f->push_back({ArchivePath(kAreaArchive), romfix::Varc(areas)});
  // The first list contains every model that KitMapProps can place, along with further ones. A new
  // prop on the maps should be added here too.
  f->push_back({ArchivePath(kPropListArchive),
                romfix::Varc({romfix::FPropModelList({(uint16_t)kSignModel, (uint16_t)kMillModel, (uint16_t)kDoorModel,
                                                      (uint16_t)KitVillaModel(0), (uint16_t)kHoneyTreeModel,
                                                      (uint16_t)kSlopeModels[0], (uint16_t)kTramModel,
                                                      (uint16_t)kHealMachineModel, (uint16_t)kHealMonitorModel,
                                                      (uint16_t)kHealBallModel, (uint16_t)kElevatorModel,
                                                      (uint16_t)kContainmentUnitsModel,
                                                      (uint16_t)kWaterGymButtonModels[0], (uint16_t)kWaterGymButtonModels[1],
                                                      (uint16_t)kWaterGymButtonModels[2], (uint16_t)kWaterGymWaterModel,
                                                      (uint16_t)kGearModels[0], (uint16_t)kGearModels[1],
                                                      (uint16_t)kPlatformFloorModels[0], (uint16_t)kPlatformFloorModels[1],
                                                      (uint16_t)kPlatformFloorModels[2], (uint16_t)kPlatformEastWestModel,
                                                      (uint16_t)kPlatformNorthSouthModel, (uint16_t)kPlatformLiftModel,
                                                      (uint16_t)kClockHandModels[0], (uint16_t)kClockHandModels[1]}),
                              romfix::FPropModelList({})})});
  f->push_back({ArchivePath(kMapTextureArchive), romfix::Varc({Textures({"land0", "land1"}, 0x40)})});
  f->push_back({ArchivePath(kPropTextureArchive), romfix::Varc({Textures({"prop"}, 0x60), Textures({"none"}, 0x70)})});
  f->push_back({ArchivePath(kPropModelArchive), romfix::Varc(KitPropModels())});
  // The animation lists below refer to these by position: 0 the mill, 1 and 2 the door, 3 to 5 the
  // honey tree, 6 and 7 the slope, 8 and 9 the healing, 10 and 11 the elevator, 12 and 13 the
  // units, 14 to 16 the buttons. New animations belong at the end.
  f->push_back({ArchivePath(kPropAnimArchive),
                romfix::Varc({g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kMillFrames}}),
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kDoorFrames}}),
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kDoorFrames}}),
                              // The honey tree's three shakes: members of its own, as every model's are.
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kMillFrames}}),
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kMillFrames}}),
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kMillFrames}}),
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kSlopeFrames}}),
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kSlopeFrames}}),
                              // The healing ball's glow and the monitor's.
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kHealFrames}}),
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kHealFrames}}),
                              // The elevator's two runs.
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kHealFrames}}),
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kHealFrames}}),
                              // The containment units' running and switching off.
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kUnitsRunFrames}}),
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kUnitsOffFrames}}),
                              // The water gym's three buttons.
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kWaterGymButtonFrames}}),
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kWaterGymButtonFrames}}),
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kWaterGymButtonFrames}})})});
  std::vector<Bytes> effectObjects;
  // Each member is either a model or an animation, as KitEffectObjectIsModel decides. Models carry
  // their member number in their name, so a wrongly chosen one can be identified.
  for (uint32_t m = 0; m < kEffectObjectMembers; m++)
    effectObjects.push_back(KitEffectObjectIsModel(m)
                                ? KitPropModel("effect" + std::to_string(m), false)
                                : g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, KitEffectObjectFrames(m)}}));
  f->push_back({ArchivePath(kEffectObjectArchive), romfix::Varc(effectObjects)});
  // The door's two animations load only when it is walked through.
  std::vector<Bytes> animationLists(kHealBallModel + 1, romfix::FPropAnimationList(false, 0, false, {}));
  // The tram has no animation member of its own and borrows the mill's, number 0. Models not
  // assigned here keep the empty list they were created with.
  animationLists[kTramModel] = romfix::FPropAnimationList(true, 1, false, {0});
  animationLists[kHealBallModel] = romfix::FPropAnimationList(true, 1, false, {8});
  animationLists[kHealMonitorModel] = romfix::FPropAnimationList(true, 1, false, {9});
  animationLists[kElevatorModel] = romfix::FPropAnimationList(true, 1, false, {10, 11});
  animationLists[kContainmentUnitsModel] = romfix::FPropAnimationList(true, 0, false, {12, 13});
  animationLists[kMillModel] = romfix::FPropAnimationList(true, 0, false, {0});
  // Button i gets animation 14 + i, the last three members of the animation archive.
  for (uint32_t i = 0; i < 3; i++)
    animationLists[kWaterGymButtonModels[i]] = romfix::FPropAnimationList(true, 0, false, {(int32_t)(14 + i)});
  animationLists[kDoorModel] = romfix::FPropAnimationList(true, 1, false, {1, 2});
  animationLists[kHoneyTreeModel] = romfix::FPropAnimationList(true, 2, false, {3, 4, 5});
  animationLists[kSlopeModels[0]] = romfix::FPropAnimationList(true, 2, true, {6, 7});
  // List 3 plays the mill's animation once, for props that are told to.
  animationLists[3] = romfix::FPropAnimationList(true, 1, false, {0});
  f->push_back({ArchivePath(kPropAnimListArchive), romfix::Varc(animationLists)});
  // The table is member 0 and the two sets of frames are members 1 and 2, filled from different
  // values so that they can be told apart.
  f->push_back({ArchivePath(kTexAnimArchive), romfix::Varc({romfix::FTextureAnimationTable(KitTextureAnimations()),
                                                             KitTextureAnimationFrames(0xA0), KitTextureAnimationFrames(0xB0)})});
  f->push_back({ArchivePath(kFieldEffectArchive), romfix::Varc(KitFieldEffectMembers())});
  f->push_back({ArchivePath(kWeatherArchive), romfix::Varc(KitWeatherMembers())});
  std::vector<Bytes> frames;
  for (uint32_t t = 0; t < kMapNameFrameTypes; t++) {
    // Every frame type takes two members, tiles at 2t and palette at 2t + 1. The 85 tiles are the
    // 5 by 17 of the header. The seed and the palette base change with the type, and the step of
    // 16 keeps the palettes' starting values a full palette apart.
    frames.push_back(romfix::G2dFile({romfix::G2dChar(5, 17, 3, romfix::PatternTiles(85, kMapNameFrameSeed + t))}));
    frames.push_back(romfix::Palette16((uint16_t)(kMapNamePaletteBase + 16 * t)));
  }
  f->push_back({ArchivePath(kMapNameFrameArchive), romfix::Varc(frames)});
  f->push_back({kMaterialShapePath, romfix::FMaterialShapeTable({{0, 0}, {1, 0}, {0, 0}}, {{0, 0}})});
  std::vector<Bytes> objGfx = {KitEffectBillboardModel(), romfix::FBillboardSequence({{0, 0, 0}, {4, 1, 0}, {8, 2, 0}})};
  // Runs one past the list on purpose: the extra member is the texture all berry stages share. The
  // fill value starts at 0x20 and rises by one per texture, so each graphic is distinct until the
  // byte wraps at 224 textures.
  for (size_t i = 0; i <= KitObjectGfx().size(); i++) objGfx.push_back(KitEffectFrames((uint8_t)(0x20 + i)));
  f->push_back({ArchivePath(kObjGfxArchive), romfix::Varc(objGfx)});
  // The lists are 16-bit numbers, low byte first, ended by 0xFFFF, so these seven are empty. The
  // one at kMapA % 7 names 3 and 4, and any other map with the same remainder would share it.
  std::vector<Bytes> preload(7, Bytes{0xFF, 0xFF});
  preload[kMapA % 7] = {3, 0, 4, 0, 0xFF, 0xFF};
  f->push_back({ArchivePath(kPreloadArchive), romfix::Varc(preload)});
}

} // namespace fkit
