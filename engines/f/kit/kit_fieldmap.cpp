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
  return {PropModel("fallback", true), PropModel("sign", false), PropModel("mill", false)};
}

std::vector<romfix::FProp> KitMapProps(uint32_t member) {
  std::vector<romfix::FProp> props(2);
  props[0].modelID = kSignModel;
  props[1].modelID = kMillModel;
  props[1].position = {(int32_t)(member == kLandMapA ? 1 : 2) * 0x10000, 0, 0};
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

void AddFieldMapTables(std::vector<Table> *t) {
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
  Bytes outdoors, indoors, path(64, 0), scale;
  for (uint16_t i = 0; i < 8; i++) Add16(outdoors, (uint16_t)(kOutdoorEdgeBase + i)), Add16(indoors, (uint16_t)(kIndoorEdgeBase + i));
  for (size_t i = 0; kMaterialShapePath[i]; i++) path[i] = (uint8_t)kMaterialShapePath[i];
  for (int i = 0; i < 3; i++) Add32(scale, 4096);
  t->push_back({"area_data_sOutdoorsEdgeMarkings", "u16", outdoors});
  t->push_back({"area_data_sIndoorsEdgeMarkings", "u16", indoors});
  t->push_back({"area_data_sMapPropMaterialShapePath", "u8", path});
  t->push_back({"map_prop_sMapPropDefaultScale", "u32", scale});
  t->push_back({"land_data_manager_sMapScale", "u32", scale});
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
                romfix::Varc({romfix::FPropModelList({(uint16_t)kSignModel, (uint16_t)kMillModel}), romfix::FPropModelList({})})});
  f->push_back({ArchivePath(kMapTextureArchive), romfix::Varc({Textures({"land0", "land1"}, 0x40)})});
  f->push_back({ArchivePath(kPropTextureArchive), romfix::Varc({Textures({"prop"}, 0x60), Textures({"none"}, 0x70)})});
  f->push_back({ArchivePath(kPropModelArchive), romfix::Varc(KitPropModels())});
  f->push_back({ArchivePath(kPropAnimArchive), romfix::Varc({g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kMillFrames}})})});
  f->push_back({ArchivePath(kPropAnimListArchive),
                romfix::Varc({romfix::FPropAnimationList(false, 0, false, {}), romfix::FPropAnimationList(false, 0, false, {}),
                              romfix::FPropAnimationList(true, 0, false, {0})})});
  f->push_back({ArchivePath(kTexAnimArchive), romfix::Varc({romfix::FTextureAnimationTable(KitTextureAnimations()),
                                                             KitTextureAnimationFrames(0xA0), KitTextureAnimationFrames(0xB0)})});
  f->push_back({ArchivePath(kFieldEffectArchive), romfix::Varc(KitFieldEffectMembers())});
  f->push_back({kMaterialShapePath, romfix::FMaterialShapeTable({{0, 0}, {1, 0}, {0, 0}}, {{0, 0}})});
}

} // namespace fkit
