// Area lights: the kit's light sets parsed and the template of the time
// chosen and written to the 3D state; the step across noon and midnight;
// the text's edges (a light off whatever its line holds, directions
// clamped, colours masked, a long line cut, no EOF line, no template).
#include "f/area_light.h"

#include "g3d/g3d_glb.h"

#include "f/model_attributes.h"
#include "f/rtc.h"
#include "fieldmap_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace ftest {
u32 gFieldMapSeconds = 86400;
} // namespace ftest

extern "C" u32 __real__ZN3kov23GetSecondsSinceMidnightEv(void);
extern "C" u32 __wrap__ZN3kov23GetSecondsSinceMidnightEv(void) {
  return ftest::gFieldMapSeconds < 86400 ? ftest::gFieldMapSeconds : __real__ZN3kov23GetSecondsSinceMidnightEv();
}

namespace f_area_light_test {

using romfix::Bytes;
using romfix::FLightTemplate;

class AreaLights : public ftest::FieldMapModuleTest {
 protected:
  void SetUp() override {
    FieldMapModuleTest::SetUp();
    UseKitArchive(fkit::kLightArchive);
    QVS_G3dGlbInit();
    attributes_ = ModelAttributes_New();
    ASSERT_NE(attributes_, nullptr);
  }
  void TearDown() override {
    ModelAttributes_Free(&attributes_);
    EXPECT_TRUE(HeapBack());
    FieldMapModuleTest::TearDown();
  }
  // The templates parsed from a text (freed before returning).
  static std::vector<AreaLightTemplate> Parse(const Bytes &text) {
    u32 count = 0;
    AreaLightTemplate *t = AreaLightTemplate_New(text.data(), (u32)text.size(), &count);
    std::vector<AreaLightTemplate> out(t, t + count);
    Heap_FreeExplicit(HEAP_FIELD_MAP, t);
    return out;
  }
  ModelAttributes *attributes_ = nullptr;
};

TEST_F(AreaLights, TheTemplateOfTheTimeReachesTheGlobalState) {
  ftest::gFieldMapSeconds = 2 * (fkit::kLightNoon + 10);  // afternoon
  AreaLightManager *manager = AreaLightManager_New(attributes_, 2);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->templateCount, 2u);
  EXPECT_EQ(manager->activeIndex, 1);
  const AreaLightTemplate &t = manager->templates[1];
  EXPECT_EQ(t.lightMask, 3u);
  EXPECT_EQ(t.lightColors[0], 31u << 10);
  EXPECT_EQ(t.lightVectors[1][0], 2896);
  EXPECT_EQ(t.emission, 1u | 2u << 10);  // the set's number in blue
  // Lights at once; diffuse with ambient and specular with emission.
  EXPECT_EQ(attributes_->lightColors[1], 31u);
  EXPECT_EQ(QVS_G3dGlb.lightColor[1] & 0x7FFF, 31u);
  EXPECT_EQ(QVS_G3dGlb.prmMatColor0, (10u | 10u << 5 | 16u << 10) | (4u | 4u << 5 | 8u << 10) << 16);
  EXPECT_EQ(QVS_G3dGlb.prmMatColor1 >> 16, 1u | 2u << 10);
  EXPECT_EQ(attributes_->lightColors[2], 0u);
  AreaLightManager_Free(&manager);
  EXPECT_EQ(manager, nullptr);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(AreaLights, TheStepMovesOneTemplateAFrameAndWrapsAtMidnight) {
  ftest::gFieldMapSeconds = 2 * 43199;  // 23:59:58, before the last end time
  AreaLightManager *manager = AreaLightManager_New(attributes_, 0);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->activeIndex, 1);
  AreaLightManager_UpdateActiveTemplate(manager);
  EXPECT_EQ(manager->activeIndex, 1);
  ftest::gFieldMapSeconds = 0;  // midnight: back to the morning in one frame
  AreaLightManager_UpdateActiveTemplate(manager);
  EXPECT_EQ(manager->activeIndex, 0);
  EXPECT_EQ(attributes_->lightColors[0], 0x7FFFu);
  EXPECT_EQ(attributes_->lightColors[1], 0u);
  // A jump to the evening takes one template a frame.
  ftest::gFieldMapSeconds = 2 * 30000;
  AreaLightManager_UpdateActiveTemplate(manager);
  EXPECT_EQ(manager->activeIndex, 1);
  AreaLightManager_UpdateActiveTemplate(manager);
  EXPECT_EQ(manager->activeIndex, 1);
  AreaLightManager_UpdateActiveTemplate(nullptr);
  EXPECT_EQ(gAsserts, 1u);
  AreaLightManager_Free(&manager);
}

TEST_F(AreaLights, ASetPastThreeIsRefusedAndTimesPastEveryTemplateTakeTheFirst) {
  EXPECT_EQ(AreaLightManager_New(attributes_, 4), nullptr);
  EXPECT_EQ(gAsserts, 1u);
  FLightTemplate only;
  only.endTime = 100;
  only.lights[0] = {1, 1, 2, 3, 0, 0, 4096};
  WriteArchive(fkit::kLightArchive, {romfix::FLightText({only})});
  ftest::gFieldMapSeconds = 2 * 5000;
  AreaLightManager *manager = AreaLightManager_New(attributes_, 0);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->activeIndex, 0);
  AreaLightManager_UpdateActiveTemplate(manager);  // one template: never changes
  EXPECT_EQ(manager->activeIndex, 0);
  EXPECT_EQ(attributes_->lightColors[0], 1u | 2u << 5 | 3u << 10);
  AreaLightManager_Free(&manager);
}

TEST_F(AreaLights, TheTextsEdges) {
  FLightTemplate t;
  t.endTime = 43200;
  t.lights[0] = {1, 40, 33, 2, 5000, -5000, 70000};  // components masked, directions clamped
  t.lights[1] = {0, 31, 31, 31, 100, 100, 100};       // off
  t.lights[2] = {2, 31, 31, 31, 100, 100, 100};       // off: only 1 turns a light on
  t.lights[3] = {1, 0, 0, 0, 0, 0, 0};
  Bytes text = romfix::FLightText({t});
  // Lights 1 and 2 written out whole, and light 3's red not a number.
  const std::string from = "0\r\n2\r\n1,0,0,0,0,0,0\r\n";
  const std::string to = "0,31,31,31,100,100,100\r\n2,31,31,31,100,100,100\r\n1,1x,0,0,0,0,0\r\n";
  std::string s(text.begin(), text.end());
  s.replace(s.find(from), from.size(), to);
  std::vector<AreaLightTemplate> got = Parse(Bytes(s.begin(), s.end()));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].lightMask, 1u);
  EXPECT_EQ(got[0].lightColors[0], 8u | 1u << 5 | 2u << 10);
  EXPECT_EQ(got[0].lightVectors[0][0], 4096);
  EXPECT_EQ(got[0].lightVectors[0][1], -4096);
  EXPECT_EQ(got[0].lightVectors[0][2], 4096);  // 70,000 in 16 bits is 4,464
  for (u32 i = 1; i < 4; i++) {
    EXPECT_EQ(got[0].lightColors[i], 0u) << i;
    EXPECT_EQ(got[0].lightVectors[i][0], 0) << i;
  }
  // No EOF line: two templates all the same; a line of 300 characters is
  // cut to 255 (its end time still read).
  FLightTemplate a, b;
  a.endTime = 7, b.endTime = 9;
  a.lights[0] = {1, 3, 0, 0, 0, 0, 0};
  Bytes noEnd = romfix::FLightText({a, b}, false);
  EXPECT_EQ(Parse(noEnd).size(), 2u);
  Bytes longLine = romfix::FLightText({a});
  longLine.insert(longLine.begin() + 2, 300, 'x');
  std::vector<AreaLightTemplate> cut = Parse(longLine);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].endTime, 7u);
  EXPECT_EQ(cut[0].lightColors[0], 3u);  // the next line read as the next line
  // Nothing at all, or only the EOF line: one template with every light off.
  for (const Bytes &none : {Bytes{}, romfix::FLightText({})}) {
    std::vector<AreaLightTemplate> one = Parse(none);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].lightMask, 0u);
    EXPECT_EQ(one[0].endTime, 0u);
  }
}

} // namespace f_area_light_test
