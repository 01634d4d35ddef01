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
// A prop model's 24-byte attribute record; byte 3 set: no render object.
inline Bytes EPropAttributes(bool noRenderObject = false) {
  Bytes b(24, 0);
  b[3] = noRenderObject ? 1 : 0;
  return b;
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
inline std::vector<romfix::File> AreaFiles() {
  std::vector<romfix::File> f;
  f.push_back({ArchivePath(kAreaArchive), romfix::Varc({EAreaRecord(0, 0, 0xFFFF, 1, 0), EAreaRecord(1, 0, 0xFFFF, 1, 1)})});
  f.push_back({ArchivePath(kPropListArchive),
               romfix::Varc({romfix::FPropModelList({kSignModel, kDoorModel}), romfix::FPropModelList({})})});
  f.push_back({ArchivePath(kTextureSetArchive), romfix::Varc({KitTextures({"ground", "water"}, 0x60)})});
  f.push_back({ArchivePath(kPropTextureArchive), romfix::Varc({KitTextures({"t"}, 0x70), KitTextures({"t"}, 0x78)})});
  f.push_back({ArchivePath(kPropModelArchive),
               romfix::Varc({KitPropModel("fallback", true), KitPropModel("sign"), KitPropModel("door")})});
  f.push_back({ArchivePath(kPropAttributeArchive), romfix::Varc({EPropAttributes(), EPropAttributes(), EPropAttributes()})});
  f.push_back({kDrawTablePaths[0], romfix::FMaterialShapeTable({{0, 0}, {0, 0}, {2, 0}}, {{0, 0}, {0, 1}})});
  return f;
}

} // namespace ekit
