// The field's weather on the kit's continued game: zone A's weather shows
// from the map's load with its overlay and billboard, changes in sequence
// when the player runs into zone A2, crossfades between the weathers of one
// overlay, and keeps only the last request made during a change.
#include <vector>

#include "host/ovl.h"
#include "m1_field_run.h"
#include "m1/field_actor.h"
#include "m1/field_camera.h"
#include "m1/g3d_camera.h"
#include "m1/field_player.h"
#include "m1/field_weather.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_field_weather_test {

constexpr u32 kSavedWeatherAt = 116;  // in the player block
constexpr FX_fx32 kOne = 4096;

class FieldWeatherRun : public m1test::FieldRunTest {
 protected:
  struct Frame {
    u16 current, next;
    u8 state0, state1;
    bool in25, in26;
    u16 zone;
    bool board0;  // billboard 0's texture loaded
  };
  static Frame Seen(Field *field) {
    const FieldWeather *w = field->weather;
    return {w->current, w->next, w->tasks[0]->state, w->tasks[1]->state, PortOvl_IsLoaded(25), PortOvl_IsLoaded(26),
            (u16)Field_GetPlayerStateZoneID(field), Field3DBG_IsTextureLoaded(&w->billboards[0]->texture) != 0};
  }
};

// Down over the ledge, then running east across the cell border into A2.
TEST_F(FieldWeatherRun, ZoneAsWeatherShowsFromTheLoadAndChangesInSequenceIntoZoneA2s) {
  std::vector<Frame> seen;
  u16 saved = 0xFFFF;
  Field3DBG *board = nullptr;
  BOOL loaded = FALSE;
  u8 pending = 1, polygon = 0;
  std::vector<romfix::Bytes> save = m1test::SavedGame();
  m1test::SavedGameSetFlag(save, PLAYER_RUNNING_SHOES_FLAG);
  save[28][kSavedWeatherAt] = m1kit::kWeatherBillboard;  // what zone A's header gives
  RunMainFrames(
      save,
      [&](Field *field) {
        saved = GetNowWeather(field->gameData);
        board = field->weather->billboards[0];
        loaded = Field3DBG_IsTextureLoaded(&board->texture);
        pending = board->texture.uploadPending;
        polygon = board->polygonId;
      },
      nullptr, [&](Field *field, int) { seen.push_back(Seen(field)); }, 200,
      [&](int) {
        GSYS *gsys = PortTest_EntryGameSystem;
        Field *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr;
        FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
        if (!player) return 0u;
        return GetGPosZ(FieldPlayer_GetActor(player)) < 10 ? (u32)PAD_KEY_DOWN : (u32)(PAD_KEY_RIGHT | PAD_KEY_B);
      });
  ASSERT_EQ(seen.size(), 200u);
  EXPECT_EQ(saved, m1kit::kWeatherBillboard);
  EXPECT_EQ(seen.front().current, m1kit::kWeatherBillboard) << "shown from the map's load";
  EXPECT_GE(seen.front().state0, WTS_INIT) << "loaded in the load's frame";
  EXPECT_TRUE(seen.front().in26);
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(loaded) << "its billboard's texture";
  EXPECT_EQ(pending, 0) << "uploaded at the V-blank";
  EXPECT_EQ(polygon, WEATHER_BILLBOARD_POLY_ID);

  size_t swap = 0, stopped = 0, out26 = 0, in25 = 0, shown4 = 0;
  while (swap < seen.size() && seen[swap].zone != m1kit::kZoneA2) swap++;
  ASSERT_LT(swap, seen.size()) << "the player reached zone A2";
  for (size_t i = swap; i < seen.size(); i++) {
    if (!stopped && seen[i].state0 == WTS_NONE) stopped = i;
    if (!out26 && !seen[i].in26) out26 = i;
    if (!in25 && seen[i].in25) in25 = i;
    if (!shown4 && seen[i].current == 4) shown4 = i;
    EXPECT_FALSE(seen[i].in25 && seen[i].in26) << "never both overlays, frame " << i;
    EXPECT_EQ(seen[i].state1, WTS_NONE) << "no second task in a sequential change";
  }
  ASSERT_GT(stopped, 0u) << "the old weather ended";
  EXPECT_FALSE(seen[stopped].board0) << "its billboard freed with it";
  EXPECT_LE(stopped, out26) << "before its overlay went";
  EXPECT_LT(out26, in25);
  EXPECT_LE(in25, shown4);
  EXPECT_EQ(seen.back().current, 4) << "zone A2's weather";
  EXPECT_GE(seen.back().state0, WTS_FADE_IN) << "fading in or running";
}

// The game's requests on the running field: 0 to rain in sequence, rain to
// 4 by a crossfade, and three requests during that change of which only
// the last runs; past the table is weather 0.
TEST_F(FieldWeatherRun, RainCrossfadesToFourAndOnlyTheLastRequestOfAChangeRuns) {
  FieldWeather *w = nullptr;
  std::vector<Frame> seen;
  int phase = 0;
  BOOL again = TRUE, started = FALSE;
  u8 rainViaAmbience = 1;
  RunMainFrames(
      m1test::SavedGame(), [&](Field *field) { w = field->weather; },
      [&](Field *, int) {
        if (phase == 0) {
          // As the script command asks: rain's loop a plain sound effect.
          FieldWeather_RequestChangeNoAmbience(w, m1kit::kWeatherRain);
          started = w->changeState == 1 && w->ambience == 0;
          phase = 1;
        }
        if (phase == 1 && w->changeState == 0 && w->current == m1kit::kWeatherRain &&
            w->tasks[0]->state == WTS_MAIN) {
          rainViaAmbience = w->tasks[0]->seViaAmbience;
          again = FieldWeather_RequestChange(w, m1kit::kWeatherRain);
          FieldWeather_RequestChange(w, 4);
          phase = 2;
        } else if (phase == 2 && w->changeState == 2) {
          for (u32 id : {5u, 20u, 8u}) EXPECT_FALSE(FieldWeather_RequestChange(w, id)) << id;
          phase = 3;
        }
      },
      [&](Field *field, int) {
        if (phase >= 2) seen.push_back(Seen(field));
      },
      1200);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(started);
  EXPECT_EQ(rainViaAmbience, 0) << "the script's request";
  EXPECT_FALSE(again) << "the weather shown is not asked again";
  ASSERT_GE(phase, 3);
  size_t both = 0;
  bool sawFour = false;
  for (const Frame &f : seen) {
    both += f.state0 != WTS_NONE && f.state1 != WTS_NONE;
    sawFour |= f.current == 4;
    if (f.next == 4) {
      EXPECT_TRUE(f.in25) << "the crossfade keeps the one overlay";
    }
  }
  EXPECT_GT(both, 1u) << "both weathers run while one fades";
  EXPECT_TRUE(sawFour);
  EXPECT_EQ(w->current, 8) << "the last of the three";
  EXPECT_EQ(w->pending, WEATHER_ID_NONE);
}


// Save data may hold any byte: past the 15 weathers is weather 0.
TEST_F(FieldWeatherRun, ASavedWeatherPastTheTableShowsWeatherZero) {
  std::vector<romfix::Bytes> save = m1test::SavedGame();
  save[28][kSavedWeatherAt] = 200;
  Frame first{};
  RunMainFrames(save, [&](Field *field) { first = Seen(field); }, nullptr, nullptr, 1);
  EXPECT_EQ(first.current, 0);
  EXPECT_NE(first.state0, WTS_NONE) << "weather 0 runs";
  EXPECT_TRUE(PortOvl_IsLoaded(24)) << "weather 0's overlay";
}


// Measured on the field's own camera within one frame: a jump of over 1000
// units scrolls nothing and is where the next measure starts; a step of 16
// units to the east moves the particles some pixels west.
TEST_F(FieldWeatherRun, ACameraJumpScrollsNothingAndTheNextMoveIsMeasuredFromTheNewPlace) {
  s32 jump[2] = {-1, -1}, step[2] = {0, 0}, back[2] = {0, 0};
  RunMainFrames(
      m1test::SavedGame(), [](Field *) {}, nullptr,
      [&](Field *field, int n) {
        if (n != 2) return;
        WeatherTask *t = field->weather->tasks[0];
        QJL_G3DCamera *cam = FieldCamera_GetG3DCamera(t->camera);
        VEC_Vec was, to;
        QJL_G3DCameraGetLookatTarget(cam, &was);
        WeatherTask_SaveCameraPos(t);
        to = was;
        to.x += 2000 * kOne;
        QJL_G3DCameraSetLookatTarget(cam, &to);
        WeatherTask_GetCameraScroll(t, &jump[0], &jump[1]);
        to.x += 16 * kOne;
        QJL_G3DCameraSetLookatTarget(cam, &to);
        WeatherTask_GetCameraScroll(t, &step[0], &step[1]);
        WeatherTask_GetCameraScroll(t, &back[0], &back[1]);
        QJL_G3DCameraSetLookatTarget(cam, &was);
      },
      4);
  EXPECT_EQ(jump[0], 0);
  EXPECT_EQ(jump[1], 0);
  EXPECT_GT(step[0], 0) << "measured from the jump's place, not the saved one";
  EXPECT_LT(step[0], 256);
  EXPECT_EQ(step[1], 0);
  EXPECT_EQ(back[0], 0) << "the step was taken: nothing again";
}

}  // namespace m1_field_weather_test
