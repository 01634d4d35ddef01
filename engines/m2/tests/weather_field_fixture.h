// The kit field opened at (4, 4) with the weather lights: its weather
// system, task 0 and the field's fog and light, for the weathers' cases.
#pragma once
#include "m2/field_fog.h"
#include "m2/field_light.h"
#include "m2/field_weather.h"
#include "m2/fieldmap.h"
#include "m2/weather_task.h"

#include "kit_field_fixture.h"

namespace m2test {

class WeatherFieldTest : public KitFieldTest {
 protected:
  // A case's own set-up checks HasFatalFailure() first: no weather system
  // leaves the rest unset.
  void SetUp() override {
    using namespace QZ_NS;
    KitFieldTest::SetUp();
    UseKitArchive("a/0/6/1");  // the weather lights
    Open(0, 4, 4);
    weather_ = Field_GetWeatherSystem(field_);
    ASSERT_NE(weather_, nullptr);
    task_ = weather_->tasks[0];
    fog_ = field_->fog;
    light_ = field_->light;
  }
  // The weather's own descriptor, started on task 0 alone.
  void StartOnTask0(u16 id, BOOL fadeIn, u32 mode, BOOL sync) {
    using namespace QZ_NS;
    SetWeatherInit(weather_, FIELD_WEATHER_NONE, FIELD_WEATHER_HEAP);
    SetWeatherInit(weather_, id, FIELD_WEATHER_HEAP);
    const WeatherDesc *d = task_->desc;
    WeatherTask_ForceEnd(task_);
    WeatherTask_Start(task_, d, 0, fadeIn, mode, sync, FIELD_WEATHER_HEAP);
  }
  // Frames of the task with the field's fog stepped as its frame does.
  void Step(u32 n = 1) {
    for (u32 i = 0; i < n; i++) {
      QZ_NS::WeatherTask_Update(task_, QZ_NS::FIELD_WEATHER_HEAP);
      QZ_NS::FieldFog_Update(fog_);
    }
  }
  void Clear() {
    while (task_->head) QZ_NS::WeatherTask_RemoveParticle(task_, task_->head);
  }
  u16 LightColour() const { return light_->sets[light_->current].colors[0]; }
  QZ_NS::FieldWeather *weather_ = nullptr;
  QZ_NS::WeatherTask *task_ = nullptr;
  QZ_NS::FieldFog *fog_ = nullptr;
  QZ_NS::FieldLight *light_ = nullptr;
};

}  // namespace m2test
