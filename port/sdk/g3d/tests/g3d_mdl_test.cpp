// Material settings write only their bits, in every material or in one.
#include <gtest/gtest.h>

#include <functional>

#include "g3d/g3d_mdl.h"
#include "g3d_resfix.h"

namespace {

// Builds a one-model file in memory with known material words, runs the setters, switches and
// getters on it and compares the raw words. Fixture fills file first and then takes mdl from
// inside it, and M reaches a material's record in those same bytes. The tests go from one material
// among three to all of eighteen, and to calls with no record or no model.
struct Fixture {
  g3dfix::Bytes file;
  // Points into the bytes of file, so it holds only while those bytes stay where they are.
  G3dModel *mdl;
  explicit Fixture(size_t materials) {
    std::vector<g3dfix::Material> mats;
    for (size_t i = 0; i < materials; i++) {
      g3dfix::Material m{"mat" + std::to_string(i)};
      // The nibbles all differ, so a write that strays outside its field shows. diffAmb starts all
      // ones to show bits wrongly cleared, specEmi all zeros to show bits wrongly set.
      m.polyAttr = 0x12345678;
      m.polyAttrMask = 0x0F0F0F0F;
      m.diffAmb = 0xFFFFFFFF;
      m.specEmi = 0;
      m.flag = 0x0F00;
      mats.push_back(m);
    }
    file = g3dfix::Bmd0({{"m", {"root"}, mats}});
    mdl = QVS_G3dGetMdlByIdx(QVS_G3dGetMdlSet((const G3dRes *)file.data()), 0);
  }
  // The lookup's result is not checked: i must be below the material count.
  G3dMaterialData &M(u32 i) { return *QVS_G3dGetMatDataByIdx(QVS_G3dGetMat(mdl), i); }
};

TEST(G3dMdl, SettersChangeOnlyTheirField) {
  struct Case {
    const char *name;
    std::function<void(G3dModel *, u32)> one;
    u32 G3dMaterialData::*field;
    u32 want;
  };
  // A value wider than its field is cut: fog 7 sets only bit 15, taking 0x5678 to 0xD678, and spec
  // 0x12345 stores 0x2345. Bits outside the field stay, as bit 31 does when amb 1 gives
  // 0x8001FFFF.
  const Case cases[] = {
      {"light", [](G3dModel *m, u32 i) { QVS_G3dMdlSetMdlLightEnableFlag(m, i, 5); }, &G3dMaterialData::polyAttr, 0x12345675},
      {"mode", [](G3dModel *m, u32 i) { QVS_G3dMdlSetMdlPolygonMode(m, i, 4); }, &G3dMaterialData::polyAttr, 0x12345648},
      {"cull", [](G3dModel *m, u32 i) { QVS_G3dMdlSetMdlCullMode(m, i, 1); }, &G3dMaterialData::polyAttr, 0x12345678},
      {"alpha", [](G3dModel *m, u32 i) { QVS_G3dMdlSetMdlAlpha(m, i, 0); }, &G3dMaterialData::polyAttr, 0x12205678},
      {"id", [](G3dModel *m, u32 i) { QVS_G3dMdlSetMdlPolygonID(m, i, 63); }, &G3dMaterialData::polyAttr, 0x3F345678},
      {"fog", [](G3dModel *m, u32 i) { QVS_G3dMdlSetMdlFogEnableFlag(m, i, 0); }, &G3dMaterialData::polyAttr, 0x12345678},
      {"fog on", [](G3dModel *m, u32 i) { QVS_G3dMdlSetMdlFogEnableFlag(m, i, 7); }, &G3dMaterialData::polyAttr, 0x1234D678},
      {"diff", [](G3dModel *m, u32 i) { QVS_G3dMdlSetMdlDiff(m, i, 0x8001); }, &G3dMaterialData::diffAmb, 0xFFFF8001},
      {"amb", [](G3dModel *m, u32 i) { QVS_G3dMdlSetMdlAmb(m, i, 0x0001); }, &G3dMaterialData::diffAmb, 0x8001FFFF},
      {"spec", [](G3dModel *m, u32 i) { QVS_G3dMdlSetMdlSpec(m, i, 0x12345); }, &G3dMaterialData::specEmi, 0x2345},
      {"emi", [](G3dModel *m, u32 i) { QVS_G3dMdlSetMdlEmi(m, i, 0x7FFF); }, &G3dMaterialData::specEmi, 0x7FFF0000},
  };
  for (const Case &c : cases) {
    Fixture f(3);
    c.one(f.mdl, 1);
    EXPECT_EQ(f.M(1).*c.field, c.want) << c.name;
    EXPECT_EQ(f.M(0).polyAttr, 0x12345678u) << c.name;
    EXPECT_EQ(f.M(2).diffAmb, 0xFFFFFFFFu) << c.name;
    // No record: nothing changes, nothing is written anywhere.
    c.one(f.mdl, 3);
    c.one(f.mdl, (u32)-1);
  }
}

TEST(G3dMdl, AllAndTheSwitchesReachEveryMaterial) {
  Fixture f(18);  // more than 15: the material dictionary's tree path
  QVS_G3dMdlSetMdlAlphaAll(f.mdl, 9);
  QVS_G3dMdlSetMdlXLDepthUpdateAll(f.mdl, 1);
  QVS_G3dMdlSetMdlFarClipAll(f.mdl, 1);
  QVS_G3dMdlSetMdl1DotAll(f.mdl, 0);
  QVS_G3dMdlSetMdlDepthTestCondAll(f.mdl, 1);
  QVS_G3dMdlUseGlbAlpha(f.mdl);
  QVS_G3dMdlUseMdlPolygonID(f.mdl);
  QVS_G3dMdlUseGlbDiff(f.mdl);
  QVS_G3dMdlUseMdlDiff(f.mdl);
  QVS_G3dMdlUseGlbSpec(f.mdl);
  QVS_G3dMdlUseMdlEmi(f.mdl);
  for (u32 i = 0; i < 18; i++) {
    // Alpha 9 turns 0x34 into 0x29 and the depth update bit turns 0x56 into 0x5E; the other three
    // settings ask for what the bits already hold.
    EXPECT_EQ(f.M(i).polyAttr, 0x12295E78u) << i;
    EXPECT_EQ(QVS_G3dMdlGetMdlAlpha(f.mdl, i), 9);
    // Global alpha clears mask bits 16 to 20, and the model's polygon ID sets bits 24 to 29.
    EXPECT_EQ(f.M(i).polyAttrMask, 0x3F000F0Fu);
    EXPECT_EQ(f.M(i).flag, 0x0D40);
  }
}

TEST(G3dMdl, GettersReadTheirFieldsAndZeroWithoutARecord) {
  Fixture f(2);
  // Bits 16 to 20 of 0x12345678: 0x34 & 0x1F is 0x14.
  EXPECT_EQ(QVS_G3dMdlGetMdlAlpha(f.mdl, 0), 0x14);
  EXPECT_EQ(QVS_G3dMdlGetMdlLightEnableFlag(f.mdl, 0), 8);
  EXPECT_EQ(QVS_G3dMdlGetMdlFogEnableFlag(f.mdl, 0), 0);
  QVS_G3dMdlSetMdlFogEnableFlagAll(f.mdl, 1);
  EXPECT_EQ(QVS_G3dMdlGetMdlFogEnableFlag(f.mdl, 1), 1);
  EXPECT_EQ(QVS_G3dMdlGetMdlAlpha(f.mdl, 2), 0);
  EXPECT_EQ(QVS_G3dMdlGetMdlLightEnableFlag(f.mdl, 2), 0);
  EXPECT_EQ(QVS_G3dMdlGetMdlFogEnableFlag(f.mdl, 2), 0);
  EXPECT_EQ(QVS_G3dMdlGetMdlAlpha(nullptr, 0), 0);
  QVS_G3dMdlSetMdlAlphaAll(nullptr, 3);
}

}  // namespace
