// The field's fog and model attributes: groups rewritten whole from the
// record, the polygon word for any mask from its bit up, switches that
// change only from the other state; and the draw table read no further
// than its file, its runs inside its pairs.
#include <string>

#include "g3d/g3d_glb.h"
#include "gx/g3x.h"

#include "e_test.h"
#include "e/field_map.h"
#include "e/fog.h"
#include "e/heap.h"
#include "e/model_attributes.h"
#include "romfix/romfix.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

namespace e_model_attributes_test {

using romfix::Bytes;

class FieldAttributes : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x8000));
    QVS_G3dGlbInit();
  }
};

TEST_F(FieldAttributes, FogRewritesItsWholeGroupFromTheRecord) {
  Fog *fog = Fog_New();
  ASSERT_NE(fog, nullptr);
  EXPECT_FALSE(Fog_CheckActive(fog));
  EXPECT_EQ(Fog_GetSlope(fog), 0);
  EXPECT_EQ(Fog_GetOffset(fog), 0);
  EXPECT_EQ(Fog_GetColorRGB(fog), 0);
  Fog_Set(fog, 0xFF, TRUE, 0, 3, 0x7000);
  // The 3D engine changed behind the record's back: a shift alone puts
  // the stored offset back.
  GXi_Reg16(G3X_REG_FOG_OFFSET) = 0x1234;
  Fog_Set(fog, FOG_SHIFT, FALSE, 1, 5, 0);
  EXPECT_TRUE(Fog_CheckActive(fog));
  EXPECT_EQ(Fog_GetSlope(fog), 5);
  EXPECT_EQ(GXi_Reg16(G3X_REG_FOG_OFFSET), 0x7000u);
  EXPECT_EQ(GXi_Reg16(GX_REG_DISP3DCNT) & 0xF40u, 5u << 8);  // mode 1 not stored
  Fog_SetColor(fog, FOG_COLOR, 0x7C1F, 20);
  EXPECT_EQ(GXi_Reg32(G3X_REG_FOG_COLOR), 0x7C1Fu);
  GXi_Reg32(G3X_REG_FOG_COLOR) = 0;
  Fog_SetColor(fog, 0, 0, 31);  // stores nothing, still writes
  EXPECT_EQ(GXi_Reg32(G3X_REG_FOG_COLOR), 0x7C1Fu);
  Fog_Set(fog, FOG_ENABLED, FALSE, 0, 0, 0);
  EXPECT_EQ(GXi_Reg16(GX_REG_DISP3DCNT) & 0x80u, 0u);
  Fog_Free(&fog);
  EXPECT_EQ(fog, nullptr);
}

TEST_F(FieldAttributes, MasksSendTheirGroups) {
  ModelAttributes *a = ModelAttributes_Init();
  ASSERT_NE(a, nullptr);
  a->lightMask = 0xF, a->cullMode = 2, a->alpha = 31, a->polygonId = 5;
  a->diffuseColor = 0x1F, a->ambientColor = 0x3E0;
  const u32 cleared = QVS_G3dGlb.prmPolygonAttr;
  ModelAttributes_ApplyGlobal(a, 0xFFF);  // lights and colours only
  EXPECT_EQ(QVS_G3dGlb.prmPolygonAttr, cleared);
  EXPECT_EQ(QVS_G3dGlb.prmMatColor0 & 0x7FFF, 0x1Fu);
  ModelAttributes_ApplyGlobal(a, 0x400000);  // no bit of its own: the whole word
  const u32 word = QVS_G3dGlb.prmPolygonAttr;
  EXPECT_EQ(word & 0xF, 0xFu);
  EXPECT_EQ(word >> 6 & 3, 2u);
  EXPECT_EQ(word >> 16 & 31, 31u);
  EXPECT_EQ(word >> 24 & 63, 5u);
  ModelAttributes_Free(&a);
  EXPECT_EQ(a, nullptr);
}

TEST_F(FieldAttributes, SwitchesChangeOnlyFromTheOtherState) {
  ModelAttributes *a = ModelAttributes_Init();
  ModelAttributes_SetMiscAttrEnabled(a, MODEL_ATTR_FOG, TRUE, FALSE);
  EXPECT_EQ(a->switches, (s32)MODEL_ATTR_FOG);
  QVS_G3dGlb.prmPolygonAttr = 0;
  // Already on: nothing changes and nothing is sent, even asked to.
  ModelAttributes_SetMiscAttrEnabled(a, MODEL_ATTR_FOG, TRUE, TRUE);
  EXPECT_EQ(QVS_G3dGlb.prmPolygonAttr, 0u);
  // Off with one of two set toggles both.
  ModelAttributes_SetMiscAttrEnabled(a, MODEL_ATTR_FOG | MODEL_ATTR_FAR_CLIP, FALSE, TRUE);
  EXPECT_EQ(a->switches, (s32)MODEL_ATTR_FAR_CLIP);
  EXPECT_EQ(QVS_G3dGlb.prmPolygonAttr & 0xFFFF, MODEL_ATTR_FAR_CLIP);
  ModelAttributes_Free(&a);
}

// {pair count, first pair} per model, then {material, shape} pairs.
Bytes DrawTable(std::initializer_list<std::array<u16, 2>> models, std::initializer_list<std::array<u16, 2>> pairs,
                int declaredModels = -1, int declaredPairs = -1) {
  Bytes b;
  auto add = [&](u16 v) { b.push_back((u8)v), b.push_back((u8)(v >> 8)); };
  add((u16)(declaredModels < 0 ? models.size() : (size_t)declaredModels));
  add((u16)(declaredPairs < 0 ? pairs.size() : (size_t)declaredPairs));
  for (const auto &m : models) add(m[0]), add(m[1]);
  for (const auto &p : pairs) add(p[0]), add(p[1]);
  return b;
}

TEST_F(FieldAttributes, DrawTablesAreReadInsideTheirFiles) {
  const struct {
    const char *what;
    Bytes file;
    u16 models, pairs;
    u32 asserts;
  } cases[] = {
      {"whole", DrawTable({{0, 0}, {2, 1}, {2, 2}}, {{0, 0}, {1, 1}, {1, 2}}), 3, 3, 0},
      {"models past the file", DrawTable({{1, 0}}, {{4, 4}}, 5, 9), 2, 0, 1},
      {"pairs past the file", DrawTable({{1, 0}}, {{4, 4}}, 1, 9), 1, 1, 1},
      {"no counts", Bytes{1}, 0, 0, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(romfix::WriteFile("table.bin", c.file));
    etest::gAsserts = 0;
    MapPropMaterialShape *table = ov01_021EA724();
    ov01_021EA73C("table.bin", table);
    EXPECT_EQ(table->modelCount, c.models);
    EXPECT_EQ(table->pairCount, c.pairs);
    EXPECT_EQ(etest::gAsserts, c.asserts);
    ov01_021EA7E0(table);
  }
  ASSERT_TRUE(romfix::WriteFile("table.bin", DrawTable({{0, 0}, {2, 1}, {2, 2}, {300, 0}}, {{0, 0}, {1, 1}, {1, 2}})));
  MapPropMaterialShape *table = ov01_021EA724();
  ov01_021EA73C("table.bin", table);
  u16 count = 9, first = 9;
  ov01_021EA804(1, table, &count, &first);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(ov01_021EA81C(2, table)[1], 2);
  EXPECT_EQ(ov01_021EA81C(3, table), nullptr);
  // Drawn whole: 0 pairs, a run leaving the pairs, a model past the table,
  // a run longer than 255.
  for (u32 model : {0u, 2u, 4u, 600u, 3u}) {
    s16 n = -1;
    ov01_021EA7F8(model, table, &n);
    EXPECT_EQ(n, 0) << model;
  }
  ov01_021EA7E0(table);
}

} // namespace e_model_attributes_test
