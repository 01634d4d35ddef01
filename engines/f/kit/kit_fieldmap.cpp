// The field map's tables and files: light sets, areas, props.
#include "kit_fieldmap.h"

#include "g3d_resfix.h"

namespace fkit {

namespace {

romfix::Bytes Textures(const std::vector<std::string> &names, uint8_t fill) {
  std::vector<g3dfix::Texture> textures;
  g3dfix::TexData data;
  for (const std::string &n : names) {
    textures.push_back({n, (3u << 26) | (1u << 20) | (1u << 23) | (uint32_t)data.images.size() / 8, 64});
    data.images.insert(data.images.end(), 64, fill++);
  }
  data.palettes.assign(32, 0x11);
  data.paletteNames = {{"p", 0, 0}};
  return g3dfix::Btx0(textures, data);
}

romfix::Bytes PropModel(const std::string &name, bool ownTexture) {
  g3dfix::Model m(name, {"root"}, {g3dfix::Material("mat")});
  m.box[3] = m.box[4] = m.box[5] = 0x1000;
  m.boxPosScale = 4096, m.boxInvPosScale = 4096;
  if (!ownTexture) return g3dfix::Bmd0({m});
  m.texBinds = {{"own", {0}}};
  g3dfix::TexData data;
  data.images.assign(64, 0x33);
  return g3dfix::Bmd0({m}, {{"own", (3u << 26) | (1u << 20) | (1u << 23), 64}}, data);
}

}  // namespace

std::vector<romfix::FLightTemplate> KitLightTemplates(uint32_t set) {
  romfix::FLightTemplate morning, afternoon;
  morning.endTime = kLightNoon;
  morning.lights[0] = {1, 31, 31, 31, 0, -4096, 0};
  morning.materials = {{{20, 20, 20}, {8, 8, 8}, {4, 4, 4}, {0, 0, (int32_t)set}}};
  afternoon.endTime = kLightMidnight;
  afternoon.lights[0] = {1, 0, 0, 31, 0, -2896, -2896};
  afternoon.lights[1] = {1, 31, 0, 0, 2896, -2896, 0};
  afternoon.materials = {{{10, 10, 16}, {4, 4, 8}, {2, 2, 2}, {1, 0, (int32_t)set}}};
  return {morning, afternoon};
}

std::vector<romfix::Bytes> KitPropModels() {
  std::vector<romfix::Bytes> models = {PropModel("fallback", true), PropModel("sign", false), PropModel("mill", false)};
  models.resize(KitVillaModel(0) + 1, models[0]);
  models[kDoorModel] = PropModel("door", false);
  models[KitVillaModel(0)] = PropModel("table", false);
  return models;
}

std::vector<romfix::FProp> KitMapProps(uint32_t member) {
  std::vector<romfix::FProp> props(2);
  props[0].modelID = kSignModel;
  props[1].modelID = kMillModel;
  props[1].position = {(int32_t)(member == kLandMapA ? 1 : 2) * 0x10000, 0, 0};
  if (member == kLandMapA) {
    romfix::FProp door;
    door.modelID = kDoorModel;
    door.position = {((int32_t)kMapADoorX - 16) * 0x10000 + 0x8000, 0, ((int32_t)kMapADoorZ - 16) * 0x10000 + 0x8000};
    props.push_back(door);
  }
  return props;
}

std::vector<romfix::Bytes> KitWithMapLand(std::vector<romfix::Bytes> land) {
  const Bytes filler = land.empty() ? Bytes{} : land[0];
  if (land.size() <= kLandMapEast) land.resize(kLandMapEast + 1, filler);
  for (uint32_t member : {kLandMapA, kLandMapEast}) {
    // The member's tiles stay (walls, ledge, water); its header is 16 bytes.
    std::vector<uint16_t> tiles;
    const Bytes &had = land[member];
    for (size_t at = 16; at + 1 < had.size() && at < 16 + 2048; at += 2)
      tiles.push_back((uint16_t)(had[at] | had[at + 1] << 8));
    romfix::FLand d = KitLandOver(tiles, KitSlopeHeights());
    d.props = romfix::FPropRecords(KitMapProps(member));
    land[member] = romfix::FLandData(d);
  }
  return land;
}

namespace {

std::vector<Bytes> KitWeatherMembers() {
  std::vector<Bytes> m(65);
  m[0] = romfix::G2dFile({romfix::G2dChar(1, 1, 3, Bytes(32, 0x11))});
  m[1] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, kWeatherColourBase))});
  romfix::G2dCell cell;
  cell.objects = {{(uint16_t)(-4 & 0xFF), (uint16_t)(-4 & 0x1FF), 0}};
  cell.rect = {4, 4, -4, -4};
  m[2] = romfix::G2dFile({romfix::G2dCebk({cell}, true)});
  romfix::G2dSequence still;
  still.mode = 2;
  still.frames = {{0, 1}};
  m[3] = romfix::G2dFile({romfix::G2dAbnk({still})});
  for (uint32_t member : {4u, 7u}) {
    std::vector<uint16_t> colours(16);
    for (uint32_t i = 0; i < 16; i++) colours[i] = (uint16_t)(kWeatherColourBase + member + i);
    m[member] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
    m[member + 1] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, Bytes(64, (uint8_t)(member * 0x11)))});
    m[member + 2] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, std::vector<uint16_t>(32 * 32, 1))});
  }
  std::array<std::vector<std::array<uint32_t, 6>>, 4> tables;
  for (uint32_t set = 0; set < kWeatherSpriteSets; set++)
    for (uint32_t type = 0; type < 4; type++)
      tables[type].push_back({kWeatherArchive, type == 0 ? 0u : type == 1 ? 1u : type, 0, set, 1, type == 1 ? 1u : 0u});
  const uint32_t members[4] = {63, 64, 61, 62};
  for (uint32_t type = 0; type < 4; type++) m[members[type]] = romfix::FSpriteResourceTable(type, tables[type]);
  return m;
}

} // namespace

void AddFieldMapTables(std::vector<Table> *t) {
  Bytes kinds, bgSets;
  for (const auto &row : kWeatherRomRows) Add16(kinds, (uint16_t)row[0]), Add16(kinds, (uint16_t)row[1]), Add32(kinds, row[2]);
  Bytes chars;
  for (uint32_t v : {32u, 0x8000u, 0x4000u, 4u}) Add32(chars, v);
  t->push_back({"field_map_sCharTransferTemplate", "s32,u32*3", chars});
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
  // The field's background setup: 3D on main layer 0; text layers 1-3
  // (32 x 32), the start menu and message boxes drawing on layer 3.
  Bytes modes;
  for (uint32_t v : {1u, 0u, 0u, 1u}) Add32(modes, v);
  t->push_back({"field_map_sGraphicsModes", "u32*4", modes});
  Bytes layers;
  for (uint8_t i = 0; i < 3; i++) {
    Add32(layers, 0), Add32(layers, 0), Add32(layers, 0x800), Add32(layers, 0);
    const uint8_t priority = i == 2 ? 0 : (uint8_t)(i + 1);
    layers.insert(layers.end(), {1, 0, (uint8_t)(5 + i), i, 0, priority, 0, 0});
    Add32(layers, 0);
  }
  t->push_back({"field_map_sFieldLayers", "s32*2,u32*2,u8*8,u32", layers});
  Bytes cameras;
  for (uint32_t type = 0; type < kCameraTypes; type++) {
    const KitCamera c = KitCameraType(type);
    Add32(cameras, (uint32_t)c.distance);
    for (uint16_t v : {c.x, c.y, c.z, (uint16_t)0}) Add16(cameras, v);
    cameras.insert(cameras.end(), {c.projection, 0});
    Add16(cameras, c.fieldOfView);
    Add32(cameras, (uint32_t)c.nearClip), Add32(cameras, (uint32_t)c.farClip);
  }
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
    Add16(villa, e.id), Add16(villa, e.solid);
    for (int32_t v : {e.x, e.y, e.z}) Add32(villa, (uint32_t)v);
    for (int16_t v : {e.x0, e.z0, e.x1, e.z1}) Add16(villa, (uint16_t)v);
  }
  for (uint32_t item = 0; item < kVillaItems; item++)
    Add32(villaModels, KitVillaModel(item)), Add32(villaScripts, KitVillaScript(item));
  t->push_back({"villa_props_sVillaFurnitures", "u16*2,s32*3,s16*4", villa});
  t->push_back({"villa_props_sVillaFurnitureModelIDs", "u32", villaModels});
  t->push_back({"villa_props_sVillaFurnitureScriptIDs", "u32", villaScripts});
  t->push_back({"field_camera_sCameraTypes", "s32,u16*4,u8*2,u16,s32*2", cameras});
  Bytes outdoors, indoors, path(64, 0), scale;
  for (uint16_t i = 0; i < 8; i++) Add16(outdoors, (uint16_t)(kOutdoorEdgeBase + i)), Add16(indoors, (uint16_t)(kIndoorEdgeBase + i));
  for (size_t i = 0; kMaterialShapePath[i]; i++) path[i] = (uint8_t)kMaterialShapePath[i];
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
  for (uint32_t kind = 0; kind <= 34; kind++) Add32(handlers, kind), Add32(handlers, 0), Add32(handlers, 0);
  t->push_back({"field_effect_manager_sFieldEffectRendererHandlers", "u32,ptr*2", handlers});
  const std::pair<const char *, std::vector<uint32_t>> lists[] = {
      {"field_effect_manager_sDefaultFieldEffectRenderers", KitDefaultEffectKinds()},
      {"field_effect_manager_sUmbWorldFieldEffectRenderers", KitUmbWorldEffectKinds()},
      {"field_effect_manager_sUndergroundFieldEffectRenderers", KitUndergroundEffectKinds()}};
  for (const auto &[name, kinds] : lists) {
    Bytes words;
    for (size_t i = 0; i < 36; i++) Add32(words, i < kinds.size() ? kinds[i] : 34);
    t->push_back({name, "u32", words});
  }
  t->push_back({"field_effect_manager_sBillboardScale", "s32*3", scale});
  // Each billboard kind's animations: the sequence's three frames looping,
  // then the first frame held, the last held, and one frame looping.
  Bytes ranges;
  for (uint32_t v : {0u, 8u, 0u, 0u, 0u, 1u, 0u, 8u, 1u, 4u, 4u, 0u}) Add32(ranges, v);
  for (const char *kind : {"sTallGrassAnimations", "sShallowWaterRippleAnimations", "sLandingDustAnimations",
                           "sVeryTallGrassAnimations", "sMudGrassAnimations", "sTrainerRevealAnimations"})
    t->push_back({std::string("field_effect_objects_") + kind, "u32*3", ranges});
}

void AddFieldMapFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> lights;
  for (uint32_t set = 0; set < kLightSets; set++) lights.push_back(romfix::FLightText(KitLightTemplates(set)));
  f->push_back({ArchivePath(kLightArchive), romfix::Varc(lights)});
  std::vector<Bytes> areas;
  for (uint32_t a = 0; a < kAreaRecords; a++) areas.push_back(romfix::FAreaRecord((uint16_t)(a % 2), 0, KitAreaLightSet(a)));
  f->push_back({ArchivePath(kAreaArchive), romfix::Varc(areas)});
  f->push_back({ArchivePath(kPropListArchive),
                romfix::Varc({romfix::FPropModelList({(uint16_t)kSignModel, (uint16_t)kMillModel, (uint16_t)kDoorModel,
                                                      (uint16_t)KitVillaModel(0)}),
                              romfix::FPropModelList({})})});
  f->push_back({ArchivePath(kMapTextureArchive), romfix::Varc({Textures({"land0", "land1"}, 0x40)})});
  f->push_back({ArchivePath(kPropTextureArchive), romfix::Varc({Textures({"prop"}, 0x60), Textures({"none"}, 0x70)})});
  f->push_back({ArchivePath(kPropModelArchive), romfix::Varc(KitPropModels())});
  f->push_back({ArchivePath(kPropAnimArchive),
                romfix::Varc({g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kMillFrames}}),
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kDoorFrames}}),
                              g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kDoorFrames}})})});
  // The door's two animations load only when it is walked through.
  std::vector<Bytes> animationLists(kDoorModel + 1, romfix::FPropAnimationList(false, 0, false, {}));
  animationLists[kMillModel] = romfix::FPropAnimationList(true, 0, false, {0});
  animationLists[kDoorModel] = romfix::FPropAnimationList(true, 1, false, {1, 2});
  f->push_back({ArchivePath(kPropAnimListArchive), romfix::Varc(animationLists)});
  f->push_back({ArchivePath(kTexAnimArchive), romfix::Varc({romfix::FTextureAnimationTable(KitTextureAnimations()),
                                                             KitTextureAnimationFrames(0xA0), KitTextureAnimationFrames(0xB0)})});
  f->push_back({ArchivePath(kFieldEffectArchive), romfix::Varc(KitFieldEffectMembers())});
  f->push_back({ArchivePath(kWeatherArchive), romfix::Varc(KitWeatherMembers())});
  f->push_back({kMaterialShapePath, romfix::FMaterialShapeTable({{0, 0}, {1, 0}, {0, 0}}, {{0, 0}})});
}

} // namespace fkit
