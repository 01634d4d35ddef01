// The billboard archive's members (ekit.h names them), from the 3D and
// graphics fixture builders.
#pragma once
#include "g3d_resfix.h"
#include "romfix/fgfxfix.h"

#include "ekit.h"

namespace ekit {

// Width and height fields of 1 each mean 8 << 1 = 16 texels; the low bits stay clear for an image
// offset.
constexpr uint32_t kParam16x16x4 = (3u << 26) | (1u << 20) | (1u << 23);
inline Bytes KitBillboardModel(uint32_t imageBytes = 64) {
  g3dfix::Model m("bb", {"root"}, {g3dfix::Material("mat")});
  m.sbc = {4, 0, 1};
  // These binds find texture and palette by name, so "t" and "p" must match the names given below.
  m.texBinds = {{"t", {0}}};
  m.plttBinds = {{"p", {0}}};
  g3dfix::TexData data;
  data.images.assign(imageBytes, 0);
  data.palettes.assign(32, 0);
  data.paletteNames = {{"p", 0, 0}};
  return g3dfix::Bmd0({m}, {{"t", kParam16x16x4, imageBytes}}, data);
}
inline Bytes KitBillboardFrames() {
  g3dfix::TexData data;
  for (uint8_t i = 0; i < 3; i++) data.images.insert(data.images.end(), 64, (uint8_t)(0xA0 + i));
  for (uint8_t i = 0; i < 2; i++) data.palettes.insert(data.palettes.end(), 32, (uint8_t)(0xB0 + i));
  data.paletteNames = {{"q0", 0, 0}, {"q1", 4, 0}};
  // Offsets count 8-byte units: 64-byte images start at 0, 8 and 16, and the second 32-byte
  // palette at 4.
  return g3dfix::Btx0({{"f0", kParam16x16x4 | 0, 64}, {"f1", kParam16x16x4 | 8, 64}, {"f2", kParam16x16x4 | 16, 64}},
                      data);
}
// The last two columns stay within KitBillboardFrames' three textures and two palettes.
inline Bytes KitBillboardSequence() { return romfix::FBillboardSequence({{0, 0, 0}, {4, 1, 0}, {8, 2, 1}}); }

} // namespace ekit
