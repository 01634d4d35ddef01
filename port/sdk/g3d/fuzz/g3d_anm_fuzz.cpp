// Fuzz entry point for the animation decoders whose reads the formats bound
// by field widths: material colour, texture pattern and visibility
// animations, with their initialisers and the pattern key search. Byte 0
// picks the kind, byte 1 the frame; the rest is the animation, at the start
// of a zeroed area that covers every u16 offset and count they follow.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../tests/g3d_resfix.h"
#include "fnd/fnd_reslen.h"
#include "g3d/g3d_draw.h"

namespace {

// u16 offsets plus u16 counts of 4-byte keys or 2-byte samples; the
// visibility bits of 255 frames of 65,535 nodes.
constexpr size_t kArea = 65536 + 4 * 65536 + 16 * 256 + 16;
constexpr size_t kVisArea = 12 + (size_t)255 * 65535 / 8 + 8;

struct Fixture {
  g3dfix::Bytes model, tex;
  G3dModel *mdl;
  G3dTextureBlock *block;
  Fixture() {
    g3dfix::Model m("m", {"a", "b", "c"});
    m.materials = {g3dfix::Material("skin"), g3dfix::Material("hair")};
    model = g3dfix::Bmd0({m});
    mdl = QVS_G3dGetMdlByIdx(QVS_G3dGetMdlSet((const G3dRes *)model.data()), 0);
    g3dfix::TexData d;
    d.paletteNames = {{"p0", 1, 0}, {"p1", 2, 1}};
    tex = g3dfix::Btx0({{"t0", 0x1C000010, 8 | 8 << 11}, {"t1", 0x14000000, 16 | 16 << 11}}, d);
    block = QVS_G3dGetTex((const G3dRes *)tex.data());
    block->texKey = 0x100;
    block->tex4x4Key = 0x8000;
    block->plttKey = 0x40;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static Fixture fix;
  if (size < 2 || size - 2 > kArea) return 0;
  const u8 kind = data[0] % 3;
  const u32 frame = data[1];
  std::vector<u8> area(kind == 2 ? std::max(kArea, kVisArea) : kArea, 0);
  std::memcpy(area.data(), data + 2, size - 2);
  // The area is the file the decoders read: its length bounds them.
  QVS_ResSetLength(area.data(), (u32)area.size(), "the fuzz input");
  alignas(8) u8 store[48 + 2 * 256] = {};
  QVS_G3dAnmObj *anm = (QVS_G3dAnmObj *)store;
  QVS_G3dAnmObjInit(anm, area.data(), fix.mdl, fix.block);
  anm->frame = (FX_fx32)(frame << 12);
  G3dMaterialResult r{};
  u32 vis = 0;
  switch (kind) {
  case 0:
    QVSi_G3dAnmObjInitVsBma(anm, area.data(), fix.mdl);
    for (u32 m = 0; m < anm->numMapData; m++)
      if (anm->mapData[m] & 0x100) QVSi_G3dAnmCalcVsBma(&r, anm, anm->mapData[m] & 0xFF);
    break;
  case 1:
    QVSi_G3dAnmObjInitVsBtp(anm, area.data(), fix.mdl);
    for (u32 m = 0; m < anm->numMapData; m++)
      if (anm->mapData[m] & 0x100) QVSi_G3dAnmCalcVsBtp(&r, anm, anm->mapData[m] & 0xFF);
    for (u32 e = 0; e < 4; e++) (void)QVSi_G3dGetTexPatAnmFV(area.data(), e, (u16)frame);
    break;
  default:
    QVSi_G3dAnmObjInitVsBva(anm, area.data(), fix.mdl);
    (void)QVSi_G3dAnmBlendVis(&vis, anm, 0);
    (void)QVSi_G3dAnmBlendVis(&vis, anm, 2);
    break;
  }
  QVS_ResForgetRange(area.data(), area.data() + area.size());
  return 0;
}
