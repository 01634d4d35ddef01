// The field map's light and material state and its fog: what each setter
// pushes to the global 3D state (and what it only stores), the misc bits'
// toggle, and the fog re-sent from the stored values.
#include "f/model_attributes.h"

#include "g3d/g3d_glb.h"
#include "gx/g3x.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "system_fixture.h"

using namespace QZ_NS;

namespace f_model_attributes_test {

// Checks how the field map's model attributes and fog pass stored values on to the 3D state. Where
// a setter takes an apply argument, 1 makes it update the global words, while the other values
// tried just store. The tests therefore look both at the object's fields and at QVS_G3dGlb or the
// fog registers. The fixture makes one attributes object in a fresh field map heap, then resets
// the global state; TearDown frees the object and requires the heap's free size to be back where
// it was.
class ModelAttributesTest : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    ASSERT_TRUE(Heap_Create(0, HEAP_FIELD_MAP, 0x2000));
    // Taken once the heap exists but before the object is made, so TearDown can compare against an
    // empty heap.
    free_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
    attributes_ = ModelAttributes_New();
    ASSERT_NE(attributes_, nullptr);
    QVS_G3dGlbInit();
  }
  void TearDown() override {
    // SetUp may have stopped at a failed assertion before the object was made, and TearDown still
    // runs then.
    if (attributes_) ModelAttributes_Free(&attributes_);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), free_);
    SystemTest::TearDown();
  }
  ModelAttributes *attributes_ = nullptr;
  u32 free_ = 0;
};

TEST_F(ModelAttributesTest, DiffuseAndSpecularWaitForTheirPartners) {
  const u32 before = QVS_G3dGlb.prmMatColor0;
  ModelAttributes_SetDiffuseReflection(attributes_, 0x1234, FALSE, 0);
  EXPECT_EQ(QVS_G3dGlb.prmMatColor0, before);
  // Diffuse and ambient share one word, so this push carries the diffuse stored above as well:
  // 0x1234 below and 0x0421 above give 0x04211234.
  ModelAttributes_SetAmbientReflection(attributes_, 0x0421, 1);
  EXPECT_EQ(QVS_G3dGlb.prmMatColor0, 0x1234u | 0x0421u << 16);
  // TRUE sets bit 15 beside the colour, so with the emission pushed next the word is 0x7FFF8101.
  ModelAttributes_SetSpecularReflection(attributes_, 0x0101, TRUE, 0);
  ModelAttributes_SetEmissionColor(attributes_, 0x7FFF, 1);
  EXPECT_EQ(QVS_G3dGlb.prmMatColor1, 0x0101u | 0x8000u | 0x7FFFu << 16);
  // Apply other than 1 only stores.
  ModelAttributes_SetAmbientReflection(attributes_, 0x1111, 2);
  EXPECT_EQ(QVS_G3dGlb.prmMatColor0 >> 16, 0x0421u);
  EXPECT_EQ(attributes_->ambient, 0x1111);
}

TEST_F(ModelAttributesTest, EachMaskPushesItsGroupOnly) {
  // The fields are set directly, without setters, so nothing reaches the global state until
  // ApplyGlobal runs.
  attributes_->lightMask = 5, attributes_->polygonMode = 1, attributes_->cullMode = 2, attributes_->alpha = 31;
  attributes_->polygonID = 3, attributes_->miscFlags = MODEL_ATTR_MISC_FOG;
  attributes_->diffuse = 0x22, attributes_->ambient = 0x33;
  const u32 colours = QVS_G3dGlb.prmMatColor0;
  ModelAttributes_ApplyGlobal(attributes_, 0x1000);
  // The parts add up to 0x031F8095, with the fog flag as the 0x8000 bit.
  EXPECT_EQ(QVS_G3dGlb.prmPolygonAttr, 5u | 1u << 4 | 2u << 6 | 0x8000u | 31u << 16 | 3u << 24);
  EXPECT_EQ(QVS_G3dGlb.prmMatColor0, colours);
  // These two mask bits cover diffuse and ambient together, giving 0x00330022.
  ModelAttributes_ApplyGlobal(attributes_, 0x300);
  EXPECT_EQ(QVS_G3dGlb.prmMatColor0, 0x22u | 0x33u << 16);
  ModelAttributes_SetLightColor(attributes_, 2, 0x03E0);
  // The colour takes the low 15 bits; the rest of the word is masked off and not checked.
  EXPECT_EQ(QVS_G3dGlb.lightColor[2] & 0x7FFF, 0x03E0u);
  EXPECT_EQ(attributes_->lightColors[2], 0x03E0);
}

TEST_F(ModelAttributesTest, MiscBitsToggleOnlyFromTheOtherState) {
  ModelAttributes_SetMiscAttrEnabled(attributes_, MODEL_ATTR_MISC_FOG, 1, 1);
  EXPECT_EQ(attributes_->miscFlags, (s32)MODEL_ATTR_MISC_FOG);
  const u32 pushed = QVS_G3dGlb.prmPolygonAttr;
  EXPECT_EQ(pushed & MODEL_ATTR_MISC_FOG, (u32)MODEL_ATTR_MISC_FOG);
  // Enabling a set bit again (with another one clear) does nothing, pushes nothing.
  QVS_G3dGlb.prmPolygonAttr = 0;
  // One of the two bits is already set, so the whole request is dropped and the far clip bit is
  // not added either.
  ModelAttributes_SetMiscAttrEnabled(attributes_, MODEL_ATTR_MISC_FOG | MODEL_ATTR_MISC_FAR_CLIP, 1, 1);
  EXPECT_EQ(attributes_->miscFlags, (s32)MODEL_ATTR_MISC_FOG);
  // The word was zeroed just before, so a push of the unchanged flags would show here as well.
  EXPECT_EQ(QVS_G3dGlb.prmPolygonAttr, 0u);
  ModelAttributes_SetMiscAttrEnabled(attributes_, MODEL_ATTR_MISC_FAR_CLIP, 0, 1);  // none set: nothing
  EXPECT_EQ(attributes_->miscFlags, (s32)MODEL_ATTR_MISC_FOG);
  ModelAttributes_SetMiscAttrEnabled(attributes_, MODEL_ATTR_MISC_FOG, 0, 0);
  EXPECT_EQ(attributes_->miscFlags, 0);
}

TEST_F(ModelAttributesTest, FogKeepsWhatItWasGivenAndResendsIt) {
  FogManager *fog = FogManager_New();
  ASSERT_NE(fog, nullptr);
  // The mode, 9, is passed without its flag, so the stored mode has to stay 0.
  FogManager_ApplyParameters(fog, FOG_PARAM_ENABLED | FOG_PARAM_SLOPE | FOG_PARAM_OFFSET, TRUE, 9, 5, 0x7000);
  EXPECT_TRUE(FogManager_IsEnabled(fog));
  EXPECT_EQ(fog->mode, 0);  // not flagged
  EXPECT_EQ(FogManager_GetSlope(fog), 5);
  // Cleared so that the value found after the next call must have been sent by that call.
  GXi_Reg16(G3X_REG_FOG_OFFSET) = 0;
  // With no flags the arguments are ignored, but the stored values still go out again, so the
  // offset returns as 0x7000.
  FogManager_ApplyParameters(fog, 0, FALSE, 1, 1, 1);
  EXPECT_EQ(GXi_Reg16(G3X_REG_FOG_OFFSET), 0x7000u);
  EXPECT_EQ(FogManager_GetOffset(fog), 0x7000);
  FogManager_ApplyColor(fog, FOG_PARAM_COLOR, 0x7C1F, 20);
  EXPECT_EQ(GXi_Reg32(G3X_REG_FOG_COLOR), 0x7C1Fu);  // alpha not flagged: stays 0
  FogManager_ApplyColor(fog, FOG_PARAM_ALPHA, 0, 20);
  // The colour argument was 0 but not flagged, so the stored colour stays and the word is
  // 0x00147C1F.
  EXPECT_EQ(GXi_Reg32(G3X_REG_FOG_COLOR), 20u << 16 | 0x7C1Fu);
  EXPECT_EQ(FogManager_GetColor(fog), 0x7C1F);
  u8 table[32];
  // Rising steps of 4 make the last entry 31 * 4 = 124, which shows that the table was taken to
  // its end.
  for (u32 i = 0; i < 32; i++) table[i] = (u8)(i * 4);
  FogManager_ApplyDensityTable(fog, table);
  EXPECT_EQ(fog->densities[31], 124);
  // Takes the pointer's address so that it can set the caller's pointer to null.
  FogManager_Free(&fog);
  EXPECT_EQ(fog, nullptr);
}

} // namespace f_model_attributes_test
