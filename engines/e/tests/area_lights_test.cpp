// The area lights: light files of the cases' own (read to the file's end,
// lights off whatever their line holds, colours and directions inside
// their ranges, a file of no template), the template for the time, the
// one-a-frame walk after the clock jumps; and on the continued game the
// clock passing a template's end steps the field's lights.
#include <filesystem>
#include <string>

#include "continued_field.h"
#include "e/area_lights.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/model_attributes.h"
#include "e/qjx_rtc.h"
#include "kit_area.h"
#include "romfix/ffieldmapfix.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

namespace e_area_lights_test {

using romfix::Bytes;

class AreaLightFiles : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x10000));
    QJX_InitRTCWork();
    etest::gAsserts = 0;
  }
  void TearDown() override {
    QJX_RTC_UnfreezeTime();
    HeapTest::TearDown();
  }
  static void Write(const std::string &path, const Bytes &b) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    ASSERT_TRUE(romfix::WriteFile(path, b));
  }
};

TEST_F(AreaLightFiles, TemplatesAreReadToTheFilesEndInsideTheirRanges) {
  romfix::FLightTemplate a = ekit::KitLight(21600, 0), b = ekit::KitLight(43200, 3);
  a.lights[1] = {0, 31, 31, 31, 4096, 4096, 4096};  // off: the rest is not read
  a.lights[2] = {1, 33, 64 + 5, -1, 5000, -5000, 7};
  Bytes text = romfix::FLightText({a, b}, false);  // no "EOF" line
  // The first line runs past 255 characters; its first field still counts.
  text.insert(text.begin() + 6, 300, ' ');
  Write("light.txt", text);
  AreaLightTemplate *t = nullptr;
  ASSERT_EQ(ov01_021EA3E0("light.txt", &t), 2u);
  EXPECT_EQ(t[0].endTime, 21600u);
  EXPECT_EQ(t[1].endTime, 43200u);
  EXPECT_EQ(t[0].lightMask, 0b0101u);
  EXPECT_EQ(t[0].lightColors[1], 0u);
  EXPECT_EQ(t[0].lightDirections[1][0], 0);
  EXPECT_EQ(t[0].lightColors[2], (u16)(1 | 5 << 5 | 31 << 10)) << "components keep their low 5 bits";
  EXPECT_EQ(t[0].lightDirections[2][0], 4096);
  EXPECT_EQ(t[0].lightDirections[2][1], -4096);
  EXPECT_EQ(t[0].lightDirections[2][2], 7);
  EXPECT_EQ(t[1].diffuse, (u16)(17 | 17 << 5 | 20 << 10));
  EXPECT_EQ(t[1].emission, 3u);
  Heap_Free(t);
  for (const char *path : {"empty.txt", "missing.txt"}) {
    SCOPED_TRACE(path);
    if (std::string(path) == "empty.txt") Write(path, romfix::FLightText({}, true));
    ASSERT_EQ(ov01_021EA3E0(path, &t), 1u) << "one template, every light off";
    EXPECT_EQ(t[0].lightMask, 0u);
    EXPECT_EQ(t[0].endTime, 0u);
    Heap_Free(t);
  }
}

TEST_F(AreaLightFiles, TheTemplateForTheTimeAndOneStepAFrameAfterTheClockJumps) {
  const AreaLightTemplate two[2] = {{21600, 0, {}, {}, 0, 0, 0, 0}, {43200, 0, {}, {}, 0, 0, 0, 0}};
  for (auto [t, index] : {std::pair{43199u, 1u}, {21599u, 0u}, {21600u, 1u}, {43200u, 0u}, {0u, 0u}})
    EXPECT_EQ(AreaLights_TemplateFor(two, 2, t), index) << t;
  Write(ekit::kLightPaths[2], romfix::FLightText({ekit::KitLight(10000, 0), ekit::KitLight(20000, 4),
                                                  ekit::KitLight(43200, 8)}));
  ModelAttributes *attributes = ModelAttributes_Init();
  QJX_RTC_SetAndFreezeTime(1, 0);  // t = 1800
  AreaLightManager *m = AreaLightManager_New(attributes, 2);
  ASSERT_EQ(m->count, 3u);
  EXPECT_EQ(m->active, 0u);
  const u16 morning = attributes->lightColors[0];
  QJX_RTC_SetAndFreezeTime(23, 0);  // t = 41400: the last template
  std::vector<u32> seen;
  for (int frame = 0; frame < 3; frame++) {
    AreaLightManager_UpdateActiveTemplate(m);
    seen.push_back(m->active);
  }
  EXPECT_EQ(seen, (std::vector<u32>{1, 2, 2}));
  EXPECT_EQ(attributes->lightColors[0], m->templates[2].lightColors[0]);
  EXPECT_NE(attributes->lightColors[0], morning);
  AreaLightManager_Free(&m);
  EXPECT_EQ(m, nullptr);
  ModelAttributes_Free(&attributes);
  AreaLightManager_UpdateActiveTemplate(nullptr);
  EXPECT_EQ(etest::gAsserts, 1u);
}

class LightsOnMapA : public etest::ContinuedOnMapA {
 protected:
  void TearDown() override {
    QJX_RTC_UnfreezeTime();
    ContinuedOnMapA::TearDown();
  }
};

TEST_F(LightsOnMapA, TheClockPassingATemplatesEndStepsTheFieldsLights) {
  AreaLightManager *lights = fs_->areaLights;
  ASSERT_NE(lights, nullptr);
  ASSERT_EQ(lights->count, 2u) << "the outdoor light file";
  QJX_RTC_SetAndFreezeTime(11, 0);
  MainLoopPass();
  EXPECT_EQ(lights->active, 0u);
  EXPECT_EQ(fs_->modelAttributes->lightColors[0], lights->templates[0].lightColors[0]);
  QJX_RTC_SetAndFreezeTime(12, 0);  // t = 21600: the first template's end
  MainLoopPass();
  EXPECT_EQ(lights->active, 1u);
  EXPECT_EQ(fs_->modelAttributes->lightColors[0], lights->templates[1].lightColors[0]);
  EXPECT_EQ(fs_->modelAttributes->ambientColor, lights->templates[1].ambient);
}

} // namespace e_area_lights_test
