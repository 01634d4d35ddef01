// The kit's areas (ekit.h names them): the area records, prop lists, the
// map blocks' texture set, the props' textures and models, their attribute
// records and the draw table.
#pragma once
#include "g3d_resfix.h"
#include "romfix/ffieldmapfix.h"

#include "ekit.h"

namespace ekit {

// E's area record: prop list, texture set, map-texture animation (0xFFFF
// none), the model-set byte and the light kind.
inline Bytes EAreaRecord(uint16_t propList, uint16_t textureSet, uint16_t animation, uint8_t modelSet,
                         uint8_t lightKind) {
  Bytes b;
  for (uint16_t v : {propList, textureSet, animation}) b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8));
  b.push_back(modelSet), b.push_back(lightKind);
  return b;
}
// A prop model's 24-byte attribute record: has animations, their flags
// (bit 0 loaded on demand, bit 1 loaded but not attached, 8 by the time of
// day), play once, no render object, the door kind (0 none, 1-4 its
// sounds), then four animation ids (archive 106, -1 ends them).
inline Bytes EPropAttributes(bool noRenderObject = false, uint8_t flags = 0, bool playOnce = false,
                             const std::vector<int32_t> &animations = {}, uint8_t doorKind = 0) {
  Bytes b(24, 0);
  b[0] = animations.empty() ? 0 : 1, b[1] = flags, b[2] = playOnce ? 1 : 0;
  b[3] = noRenderObject ? 1 : 0, b[4] = doorKind;
  for (size_t i = 0; i < 4; i++) {
    const uint32_t id = (uint32_t)(i < animations.size() ? animations[i] : -1);
    for (int k = 0; k < 4; k++) b[8 + 4 * i + k] = (uint8_t)(id >> 8 * k);
  }
  return b;
}
// The props' animations (archive 106), one material animation each: the
// door's opening and closing and the escalator's ride (loaded on demand,
// as one-shots), the sign's two (loaded with the area, attached when
// asked).
constexpr uint32_t kPropAnimationArchive = 106;
inline Bytes KitPropAnimation() {
  return g3dfix::RawAnimFile(0x30415442, {"srt"}, {Bytes{'M', 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 0}});
}
// A prop model bound to texture "t" and palette "p", with its own texture
// block when `textured` (the fallback model 0).
inline Bytes KitPropModel(const std::string &name, bool textured = false) {
  g3dfix::Model m(name, {"root"}, {g3dfix::Material("mat")});
  m.sbc = {4, 0, 1};
  m.texBinds = {{"t", {0}}};
  m.plttBinds = {{"p", {0}}};
  if (!textured) return g3dfix::Bmd0({m});
  g3dfix::TexData data;
  data.images.assign(64, 0x33);
  data.palettes.assign(32, 0x44);
  data.paletteNames = {{"p", 0, 0}};
  return g3dfix::Bmd0({m}, {{"t", kParam16x16x4Prop, 64}}, data);
}
// A texture file of `names` 16x16 four-colour textures and palette "p".
inline Bytes KitTextures(const std::vector<std::string> &names, uint8_t fill) {
  g3dfix::TexData data;
  std::vector<g3dfix::Texture> textures;
  for (size_t i = 0; i < names.size(); i++) {
    data.images.insert(data.images.end(), 64, (uint8_t)(fill + i));
    textures.push_back({names[i], kParam16x16x4Prop | (uint32_t)(8 * i), 64});
  }
  data.palettes.assign(32, fill);
  data.paletteNames = {{"p", 0, 0}};
  return g3dfix::Btx0(textures, data);
}
// The blocks' ground. Map A's first block is flat down to tile row
// kSlopeRow and from there rises southward a quarter tile a tile; the
// other blocks are flat, each in its own colour (unlit, the list's vertex
// colour). Model vertices are in units of 128, so a block's 32 tiles run
// from -0x2000 to 0x2000.
constexpr int32_t kSlopeRow = 26, kSlopeFrom = (kSlopeRow - 16) * 0x10000;
constexpr uint16_t kBlockColours[4] = {7 | 21 << 5 | 6 << 10, 9 | 18 << 5 | 4 << 10, 12 | 20 << 5 | 8 << 10,
                                       5 | 16 << 5 | 10 << 10};
// The ground's height at a block-relative z (x does not matter).
inline int32_t KitGroundHeight(bool slope, int32_t relZ) { return slope && relZ > kSlopeFrom ? (relZ - kSlopeFrom) / 4 : 0; }
inline Bytes KitBlockModel(uint16_t colour, bool slope) {
  constexpr int32_t edge = 0x2000, tile = edge / 16, bend = (kSlopeRow - 16) * tile;
  const int32_t foot = slope ? bend : edge, top = slope ? (edge - bend) / 4 : 0;
  g3dfix::DisplayList list;
  list.Add(0x40, {1});
  list.Add(0x20, {colour});
  const int32_t st[4][2] = {};
  list.Quad({{-edge, 0, -edge}, {-edge, 0, foot}, {edge, 0, foot}, {edge, 0, -edge}}, st);
  if (slope) list.Quad({{-edge, 0, foot}, {-edge, top, edge}, {edge, top, edge}, {edge, 0, foot}}, st);
  list.Add(0x41);
  g3dfix::Material ground("ground");
  ground.polyAttr = 0x001F00C0;
  g3dfix::Model m("block", {"root"}, {ground});
  m.shapes = {{"ground", list.Words()}};
  m.sbc = {2, 0, 1, 0x0B, 4, 0, 5, 0, 1};
  m.posScale = m.boxPosScale = 128 << 12;
  m.invPosScale = m.boxInvPosScale = (1 << 12) / 128;
  m.numQuad = m.numPolygon = (uint16_t)list.quads;
  m.numVertex = (uint16_t)(4 * list.quads);
  m.box[0] = m.box[2] = (int16_t)-edge;
  m.box[3] = m.box[5] = (int16_t)(2 * edge);
  m.box[4] = (int16_t)top;
  return g3dfix::Bmd0({m});
}
// Map A's first block's props: the door on its tile and a sign west of it
// (tile centres from the block's centre).
constexpr int32_t kSignPropX = 4, kSignPropZ = 10;
inline Bytes KitMapAProps() {
  auto at = [](int32_t x, int32_t z) {
    return std::array<int32_t, 3>{(x - 16) * 0x10000 + 0x8000, 0, (z - 16) * 0x10000 + 0x8000};
  };
  romfix::FProp door, sign;
  door.modelID = kDoorModel, door.position = at(kDoorX, kDoorZ);
  sign.modelID = kSignModel, sign.position = at(kSignPropX, kSignPropZ);
  return romfix::FPropRecords({door, sign});
}
// Building B's props: the escalator on its arrival tile.
inline Bytes KitMapBProps() {
  romfix::FProp escalator;
  escalator.modelID = kEscalatorModel;
  escalator.position = {(kMapBWarpX - 16) * 0x10000 + 0x8000, 0, (kMapBWarpZ - 16) * 0x10000 + 0x8000};
  std::vector<romfix::FProp> props = {escalator};
  int32_t x = kMachinesX;
  for (uint16_t model : {kHealingModel, kHealingPanelModel, kHallOfFameModel, kElevatorModel}) {
    romfix::FProp machine;
    machine.modelID = model;
    machine.position = {(x++ - 16) * 0x10000 + 0x8000, 0, (kMachinesRow - 16) * 0x10000 + 0x8000};
    props.push_back(machine);
  }
  return romfix::FPropRecords(props);
}
// Map A's first block's plates: the flat ground north of the bend (strip
// 0) and the slope south of it (strip 1), whose plane is y = (z - bend) / 4.
inline Bytes KitMapAHeights() {
  constexpr int32_t edge = 0x100000;
  romfix::FHeights h;
  h.points = {{-edge, -edge}, {edge, kSlopeFrom}, {-edge, kSlopeFrom}, {edge, edge}};
  h.normals = {{0, 0x1000, 0}, {0, 0x1000, -0x400}};
  h.constants = {0, kSlopeFrom / 4};
  h.plates = {{0, 1, 0, 0}, {2, 3, 1, 1}};
  h.strips = {{kSlopeFrom, 1, 0}, {edge, 1, 1}};
  h.access = {0, 1};
  return romfix::FHeightSection(h);
}
// The area light files by light archive id: outdoors (1) two templates,
// morning light until 21600 (12:00) and evening light to the day's end;
// the others one each.
constexpr const char *kLightPaths[5] = {"data/field/light0.txt", "data/field/light1.txt", "data/field/light2.txt",
                                        "data/field/light3.txt", "data/field/light4.txt"};
constexpr uint32_t kLightEnds[2] = {21600, 43200};
inline romfix::FLightTemplate KitLight(uint32_t end, int32_t shade) {
  romfix::FLightTemplate t;
  t.endTime = end;
  t.lights[0] = {1, 31, 31 - shade, 24 - shade, 0, -4096, -2048};
  t.lights[1] = {1, 8, 8, 12 + shade, 2048, -2048, 0};
  t.materials = {{{20 - shade, 20 - shade, 20}, {8, 8, 10}, {4, 4, 4}, {shade, 0, 0}}};
  return t;
}
inline Bytes KitLightFile(uint32_t id) {
  if (id == 1) return romfix::FLightText({KitLight(kLightEnds[0], 0), KitLight(kLightEnds[1], 8)});
  return romfix::FLightText({KitLight(kLightEnds[1], (int32_t)id)});
}
// Texture animations (archive 139): the list animates set 0's "water"
// through frame file textures 2 and 3, four frames each, and a "lake" no
// set has. The frame file holds four images of the water's 128 bytes,
// image i filled with 0xC0 + i.
constexpr uint32_t kTexAnimArchive = 139, kTexAnimFrameImages = 4;
constexpr uint8_t kTexAnimFill = 0xC0;
inline std::vector<romfix::FTextureAnimation> KitTextureAnimations() {
  return {{"water", {{2, 4}, {3, 4}}}, {"lake", {{0, 2}, {1, 2}}}};
}
inline Bytes KitTextureAnimationFrames() {
  constexpr uint32_t image = 128;  // a 16 by 16 texture of 16 colours
  g3dfix::TexData data;
  std::vector<g3dfix::Texture> textures;
  for (uint32_t i = 0; i < kTexAnimFrameImages; i++) {
    textures.push_back({"frame" + std::to_string(i), kParam16x16x4Prop | (uint32_t)(data.images.size() / 8), image});
    data.images.insert(data.images.end(), image, (uint8_t)(kTexAnimFill + i));
  }
  data.palettes.assign(32, kTexAnimFill);
  data.paletteNames = {{"p", 0, 0}};
  return g3dfix::Btx0(textures, data);
}
inline std::vector<romfix::File> AreaFiles() {
  std::vector<romfix::File> f;
  f.push_back({ArchivePath(kAreaArchive), romfix::Varc({EAreaRecord(0, 0, 0xFFFF, 1, 0), EAreaRecord(1, 0, 0xFFFF, 1, 1)})});
  f.push_back({ArchivePath(kPropListArchive),
               romfix::Varc({romfix::FPropModelList({kSignModel, kDoorModel, kLiftModel, kSpiderModel, kCandleModel, kPlatformModel}),
                             romfix::FPropModelList({kEscalatorModel, kHealingModel, kHealingPanelModel, kHallOfFameModel,
                                                     kBallModel, kElevatorModel})})});
  f.push_back({ArchivePath(kTextureSetArchive), romfix::Varc({KitTextures({"ground", "water"}, 0x60)})});
  f.push_back({ArchivePath(kPropTextureArchive), romfix::Varc({KitTextures({"t"}, 0x70), KitTextures({"t"}, 0x78)})});
  std::vector<Bytes> propModels = {KitPropModel("fallback", true), KitPropModel("sign"), KitPropModel("door"),
                                    KitPropModel("escalator")};
  propModels.resize(kElevatorModel + 1);
  propModels[kPlatformModel] = KitPropModel("platform");
  propModels[kCandleModel] = KitPropModel("candle");
  propModels[kLiftModel] = KitPropModel("lift");
  propModels[kSpiderModel] = KitPropModel("spider");
  for (uint16_t model : {kHealingModel, kHealingPanelModel, kHallOfFameModel, kBallModel, kElevatorModel})
    propModels[model] = KitPropModel("machine" + std::to_string(model));
  f.push_back({ArchivePath(kPropModelArchive), romfix::Varc(propModels)});
  std::vector<Bytes> attributes = {EPropAttributes(), EPropAttributes(false, 2, false, {0, 1}),
                                    EPropAttributes(false, 1, false, {0, 1}, 1), EPropAttributes(false, 1, false, {0})};
  // The machines' two one-shots each, loaded when a script asks.
  attributes.resize(kElevatorModel + 1, EPropAttributes());
  for (uint16_t model : {kHealingModel, kHealingPanelModel, kHallOfFameModel, kBallModel, kElevatorModel})
    attributes[model] = EPropAttributes(false, 1, false, {0, 1});
  f.push_back({ArchivePath(kPropAttributeArchive), romfix::Varc(attributes)});
  f.push_back({ArchivePath(kPropAnimationArchive), romfix::Varc({KitPropAnimation(), KitPropAnimation()})});
  f.push_back({kDrawTablePaths[0], romfix::FMaterialShapeTable({{0, 0}, {0, 0}, {2, 0}}, {{0, 0}, {0, 1}})});
  for (uint32_t id = 0; id < 5; id++) f.push_back({kLightPaths[id], KitLightFile(id)});
  f.push_back({ArchivePath(kTexAnimArchive),
               romfix::Varc({romfix::FTextureAnimationTable(KitTextureAnimations()), KitTextureAnimationFrames(),
                             KitTextureAnimationFrames()})});
  return f;
}

} // namespace ekit
