// The weathers in the running field, opened by the game system's field
// process: a game saved in the rain, a zone whose header names its
// weather, a zone change fading the rain out, and ids past the table.
#include <cstring>
#include <set>
#include <vector>

#include "kit_field_process.h"
#include "scrcmd_fix.h"

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "m2/cl_act.h"
#include "m2/field_fog.h"
#include "m2/field_seamless.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/vm.h"
#include "m2/field_weather.h"
#include "m2/ovl.h"
#include "m2/weather.h"
#include "m2/weather_rain.h"
#include "m2/weather_task.h"

namespace field_weather_field_test {

using namespace QZ_NS;

constexpr s32 kRainOverlay = 312;  // the kit's overlay of weather 2

bool OverlayLoaded(s32 id) {
  const u32 region = QJL_OvlGetMemoryRegion(id);
  QJL_OvlSlot *list = QJL_OvlGetList(region);
  for (u32 i = 0; i < QJL_OvlGetListCount(region); i++)
    if (list[i].loaded && list[i].id == id) return true;
  return false;
}

// The main screen's object entries in use, as (x, y) of their cells.
std::set<std::pair<s32, s32>> OamObjects() {
  std::set<std::pair<s32, s32>> out;
  for (u32 i = 0; i < 128; i++) {
    GXOamAttr o;
    std::memcpy(&o, s_HW_OAM + i * 8, sizeof o);
    if (o.attr0 == 192) continue;  // a cleared entry
    out.insert({(s32)((u32)o.attr1 << 23) >> 23, (s32)((u32)o.attr0 << 24) >> 24});
  }
  return out;
}

class WeatherInTheField : public m2test::KitFieldProcess {
 protected:
  // Zone `zone` entered as a map change does; `saved` (unless none) is the
  // weather the save holds when the field opens, as on a continue.
  Field *EnterWith(u16 zone, u32 saved) {
    FieldMapControl_LoadZone(&sys_, zone);
    ZoneSpawnInfo request{};
    request.kind = 1;
    request.zone = zone;
    request.direction = 1;
    request.pos = {(4 << 16) + (8 << 12), 0, (4 << 16) + (8 << 12)};
    FieldMapControl_InitSpawn(&sys_, &request);
    if (saved != FIELD_WEATHER_NONE) SetNowWeather(GSYS_GetGameData(&sys_), saved);
    LoadFieldGlueOverlay();
    EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
    Field *field = GSYS_GetField(&sys_);
    EXPECT_NE(field, nullptr);
    return field;
  }
  void Frames(u32 n) {
    for (u32 i = 0; i < n; i++) {
      GSYS_Update(&sys_);
      ClActSys_VBlank();
    }
  }
};

TEST_F(WeatherInTheField, ASavedRainLoadsItsOverlayAndItsDropsMoveInTheObjects) {
  Field *field = EnterWith(0, FIELD_WEATHER_RAIN);
  ASSERT_NE(field, nullptr);
  FieldWeather *w = Field_GetWeatherSystem(field);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FieldWeather_GetWeatherId(w), (u32)FIELD_WEATHER_RAIN);
  EXPECT_TRUE(OverlayLoaded(kRainOverlay));
  Frames(2);
  WeatherTask *t = w->tasks[0];
  ASSERT_EQ(t->state, WEATHER_STATE_MAIN);  // started at once, no fade-in
  EXPECT_EQ(field->fog->offset, 0x7F5Fu);
  // Frame by frame the drops move, and the objects drawn are theirs.
  std::set<std::pair<s32, s32>> last;
  u32 changed = 0, shown = 0;
  for (u32 f = 0; f < 10; f++) {
    Frames(1);
    EXPECT_GT(WeatherTask_GetParticleCount(t), 0u) << f;
    const std::set<std::pair<s32, s32>> now = OamObjects();
    std::set<std::pair<s32, s32>> drops;
    for (WeatherParticle &p : t->particles) {
      if (!p.prev) continue;
      s16 x, y;
      WeatherTask_GetParticlePos(&p, &x, &y);
      drops.insert({x - 4, y - 4});  // the drop's cell is centred
    }
    for (const auto &o : now) EXPECT_TRUE(drops.count(o)) << f << ": an object at " << o.first << ", " << o.second;
    changed += drops != last;
    last = drops;
    shown += now.size();
  }
  EXPECT_GE(changed, 4u);  // the field's frame, so the weather's, runs every other frame
  EXPECT_GT(shown, 0u);
  // Every falling drop moves in each weather frame (two game frames).
  for (u32 f = 0; f < 4; f++) {
    std::vector<std::pair<WeatherParticle *, std::pair<s16, s16>>> falling;
    for (WeatherParticle &p : t->particles) {
      if (!p.prev || ((const RainDropWork *)p.work)->state != 0) continue;
      s16 x, y;
      WeatherTask_GetParticlePos(&p, &x, &y);
      falling.push_back({&p, {x, y}});
    }
    Frames(2);
    for (auto &[p, at] : falling) {
      if (!p->prev) continue;
      s16 x, y;
      WeatherTask_GetParticlePos(p, &x, &y);
      EXPECT_NE(std::make_pair(x, y), at) << f << ": a falling drop stood still";
    }
  }
  Leave(field);
  EXPECT_FALSE(OverlayLoaded(kRainOverlay));
}

// The kit's zone 2 names rain in its header; the map change saves it
// and the field starts it.
TEST_F(WeatherInTheField, AZoneWhoseHeaderNamesRainStartsItOnEntry) {
  Field *field = EnterWith(2, FIELD_WEATHER_NONE);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(GetNowWeather(GSYS_GetGameData(&sys_)), (u32)FIELD_WEATHER_RAIN);
  FieldWeather *w = Field_GetWeatherSystem(field);
  EXPECT_EQ(FieldWeather_GetWeatherId(w), (u32)FIELD_WEATHER_RAIN);
  Frames(3);
  EXPECT_EQ(w->tasks[0]->state, WEATHER_STATE_MAIN);
  EXPECT_GT(WeatherTask_GetParticleCount(w->tasks[0]), 0u);
  Leave(field);
}

TEST_F(WeatherInTheField, AZoneChangeFadesTheRainOutIntoTheNextZonesWeather) {
  Field *field = EnterWith(0, FIELD_WEATHER_RAIN);
  ASSERT_NE(field, nullptr);
  FieldWeather *w = Field_GetWeatherSystem(field);
  Frames(4);
  WeatherTask *t = w->tasks[0];
  const u32 drops = WeatherTask_GetParticleCount(t);
  ASSERT_GT(drops, 0u);
  Field_SwapWeather(field, 0);  // into zone 0's clear weather
  Frames(2);
  EXPECT_EQ(t->state, WEATHER_STATE_FADE_OUT);
  EXPECT_EQ(t->soundState, WEATHER_SOUND_NONE);
  // The drops thin out under the fog's fade, then clear weather comes in.
  u32 n = 0;
  for (; n < 200 && w->transitionStep; n++) Frames(1);
  EXPECT_GE(n, 50u);
  EXPECT_EQ(FieldWeather_GetWeatherId(w), (u32)FIELD_WEATHER_CLEAR);
  EXPECT_FALSE(OverlayLoaded(kRainOverlay));
  EXPECT_EQ(field->fog->offset, (u32)WEATHER_FOG_CLEAR);
  Frames(2);
  EXPECT_EQ(WeatherTask_GetParticleCount(w->tasks[0]), 0u);
  EXPECT_TRUE(OamObjects().empty());
  Leave(field);
}

// Ids past the table, saved or asked for, are clear (one line each); the
// same weather again is refused, clear again always runs.
TEST_F(WeatherInTheField, AnIdPastTheTableIsClearAndTheSameWeatherAgainIsRefused) {
  Field *field = EnterWith(0, 40);
  ASSERT_NE(field, nullptr);
  FieldWeather *w = Field_GetWeatherSystem(field);
  EXPECT_EQ(FieldWeather_GetWeatherId(w), (u32)FIELD_WEATHER_CLEAR);
  Frames(3);
  EXPECT_TRUE(FieldWeather_RequestChange(w, FIELD_WEATHER_CLEAR));
  for (u32 n = 0; n < 400 && w->transitionStep; n++) Frames(1);
  EXPECT_TRUE(FieldWeather_RequestChange(w, 15));  // past the table: clear, and clear always runs
  EXPECT_EQ(w->next, FIELD_WEATHER_CLEAR);
  for (u32 n = 0; n < 400 && w->transitionStep; n++) Frames(1);
  ASSERT_TRUE(FieldWeather_RequestChange(w, FIELD_WEATHER_SPECK));
  for (u32 n = 0; n < 400 && w->transitionStep; n++) Frames(1);
  EXPECT_EQ(FieldWeather_GetWeatherId(w), (u32)FIELD_WEATHER_SPECK);
  EXPECT_FALSE(FieldWeather_RequestChange(w, FIELD_WEATHER_SPECK));
  EXPECT_EQ(w->transitionStep, 0);
  Leave(field);
}

// A script asking for weather 40: the running field turns to clear, and
// the id it saved reads as clear when the next field opens.
TEST_F(WeatherInTheField, AScriptsWeatherPastTheTableIsClear) {
  Field *field = EnterWith(0, FIELD_WEATHER_RAIN);
  ASSERT_NE(field, nullptr);
  Frames(2);
  ScriptWork *work = ScriptWork_Create(0, &sys_, nullptr, 5, 0);
  FieldScriptEnvInit init{1, 5, 0, 0, work};
  FieldScriptEnv *env = CreateFieldScriptEnv(&init, 0);
  VMInitParam vp{256, 64, nullptr, 0, nullptr, 0, 1000};
  VM *vm = VM_Create(0, &vp);
  std::vector<u8> code;
  m2test::RunCommand(vm, env, code, Scrcmd_Weather_FieldSetWeather, {40, 0});
  VM_Free(vm);
  FreeFieldScriptEnv(env);
  ScriptWork_Free(work);
  FieldWeather *w = Field_GetWeatherSystem(field);
  EXPECT_EQ(w->next, FIELD_WEATHER_CLEAR);
  for (u32 n = 0; n < 200 && w->transitionStep; n++) Frames(1);
  EXPECT_EQ(FieldWeather_GetWeatherId(w), (u32)FIELD_WEATHER_CLEAR);
  const u32 saved = GetNowWeather(GSYS_GetGameData(&sys_));
  Leave(field);
  field = EnterWith(0, saved);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(FieldWeather_GetWeatherId(Field_GetWeatherSystem(field)), (u32)FIELD_WEATHER_CLEAR);
  Leave(field);
}

} // namespace field_weather_field_test
