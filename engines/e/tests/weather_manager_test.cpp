// The weather in the running game, on the kit's continued map A: a saved
// rain set at once with its drops falling and wrapping frame by frame, a
// walk into a snowy neighbour changing the weather over frames (fade out,
// unload, load, fade in) and out of it again, requests during a change, the flash
// after the darkness, and weather ids and graphics the ROM gets wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "hw/sim_hw.h"

#include "e/bg_config.h"
#include "e/field_map.h"
#include "e/system.h"
#include "e/field_system.h"
#include "e/fog.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/save_data.h"
#include "e/system.h"
#include "e/player_avatar.h"
#include "e/weather.h"
#include "continued_field.h"
#include "e_test.h"

using namespace QZ_NS;
using e_field_system_test::sSoundsHeard;

namespace e_weather_manager_test {

constexpr FX_fx32 PX = 4096;
constexpr u32 RAIN = 1, SNOW = 4, MIST = 9, DARK = 11, FLASHED = 12;

class Weather : public etest::ContinuedField {
 protected:
  // Map A at (30, 9) facing east, the saved weather `weather`.
  void Continue(u16 weather) {
    const Location at = {ekit::kMapA, -1, 30, 9, DIR_EAST};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}, [weather](romfix::ESaveGame &g) {
      g.blocks[5][102] = (uint8_t)weather, g.blocks[5][103] = (uint8_t)(weather >> 8);
    }));
    fs_ = sFieldSysPtr;
    m_ = fs_->mapData->weatherManager;
    ASSERT_NE(m_, nullptr);
    etest::gAsserts = 0;
    sSoundsHeard.clear();
  }
  WeatherDescriptor &Slot(u32 weather) const { return m_->system->slots[weather]; }
  static void Passes(u32 n) {
    for (u32 i = 0; i < n; i++) MainLoopPass();
  }
  // Holds Right until the player's tile is `x`; false past the cap.
  bool WalkTo(s32 x) {
    etest::Press(PAD_KEY_RIGHT);
    for (u32 i = 0; i < 64; i++) {
      MainLoopPass();
      if (PlayerAvatar_GetXCoord(fs_->playerAvatar) == x) {
        etest::Press(0);
        return true;
      }
    }
    etest::Press(0);
    ADD_FAILURE() << "stopped at x " << PlayerAvatar_GetXCoord(fs_->playerAvatar);
    return false;
  }
  FieldSystem *fs_ = nullptr;
  WeatherManager *m_ = nullptr;
};

TEST_F(Weather, SavedRainStartsAtFullStrengthItsDropsFallAndWrapFrameByFrame) {
  ASSERT_NO_FATAL_FAILURE(Continue(RAIN));
  EXPECT_EQ(WeatherManager_GetWeather(m_), RAIN);
  WeatherWork *work = Slot(RAIN).work;
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(Slot(RAIN).status, WEATHER_SLOT_RUNNING);
  EXPECT_EQ(work->state, WEATHER_STATE_RUNNING);
  EXPECT_TRUE(fs_->fog->enabled);
  for (const WeatherObject &o : work->objects) ASSERT_NE(o.sprite, nullptr);
  u32 live = 0;
  for (const WeatherObject *o = work->list.next; o != &work->list; o = o->next) {
    live++;
    EXPECT_TRUE(o->sprite->drawFlag);
  }
  EXPECT_GT(live, 0u);
  // The drops are drawn: objects in the main OAM at the blank.
  MainLoopPass();
  u32 drawn = 0;
  for (u32 e = 0; e < 128; e++) drawn += s_HW_OAM[8 * e] != 192 && s_HW_OAM[8 * e + 1] != 0x02;
  EXPECT_GT(drawn, 0u);
  EXPECT_LE(drawn, 64u);
  // Two frames by hand: each frame a falling drop takes two steps of its
  // speeds and comes round the screen's edges.
  for (u32 frame = 0; frame < 2; frame++) {
    struct Drop {
      const WeatherObject *o;
      VEC_Vec at;
      s32 side, fall;
    };
    std::vector<Drop> drops;
    for (const WeatherObject *o = work->list.next; o != &work->list; o = o->next)
      if (o->data[3] == 0 && o->data[0] + 2 <= o->data[1]) drops.push_back({o, o->sprite->matrix, o->data[4], o->data[2]});
    MainLoopPass();
    for (const Drop &d : drops) {
      ASSERT_EQ(d.o->owner, m_->system);
      FX_fx32 x = d.at.x + 2 * d.side * PX, y = d.at.y + 2 * d.fall * PX;
      if (x < -64 * PX) x += 319 * PX;
      if (y > 256 * PX) y %= 256 * PX;
      EXPECT_EQ(d.o->sprite->matrix.x, x) << frame;
      EXPECT_EQ(d.o->sprite->matrix.y, y) << frame;
    }
  }
  EXPECT_EQ(etest::gAsserts, 0u);
  // The rain's sound came 30 frames after it started.
  Passes(30);
  EXPECT_EQ(std::count(sSoundsHeard.begin(), sSoundsHeard.end(), WEATHER_SOUND_RAIN), 1);
}

TEST_F(Weather, WalkingIntoTheSnowyNeighbourChangesOverFramesAndOutAgain) {
  sMapHeaders[ekit::kMapNeighbour].weatherType = SNOW;
  ASSERT_NO_FATAL_FAILURE(Continue(0));
  EXPECT_EQ(Slot(0).work, nullptr) << "weather 0 saved: nothing loaded";
  ASSERT_TRUE(WalkTo(32));
  etest::gAsserts = 0;  // the footsteps' sounds the case's folder lacks
  // The sequence the change task takes, a state a frame at the most.
  std::vector<u32> states;
  u32 loadingFrames = 0;
  for (u32 i = 0; i < 40 && (states.empty() || states.back() != WEATHER_CHANGE_IDLE); i++) {
    MainLoopPass();
    if (states.empty() || states.back() != m_->changeState) states.push_back(m_->changeState);
    if (Slot(SNOW).status == WEATHER_SLOT_LOADING) loadingFrames++;
  }
  EXPECT_EQ(states, (std::vector<u32>{1, 2, 3, 4, 5, WEATHER_CHANGE_IDLE}));
  EXPECT_EQ(loadingFrames, 9u) << "nine load steps, one a frame";
  EXPECT_EQ(WeatherManager_GetWeather(m_), SNOW);
  WeatherWork *snow = Slot(SNOW).work;
  ASSERT_NE(snow, nullptr);
  EXPECT_EQ(Slot(SNOW).status, WEATHER_SLOT_RUNNING);
  EXPECT_EQ(snow->state, WEATHER_STATE_FADING_IN);
  for (const WeatherObject &o : snow->objects) ASSERT_NE(o.sprite, nullptr);
  // Snow's fog fades in over 254 frames (period 2) after its wait of 8.
  u32 frames = 0;
  while (snow->state != WEATHER_STATE_RUNNING && frames < 400) MainLoopPass(), frames++;
  EXPECT_GE(frames, 254u);
  EXPECT_LT(frames, 270u);
  EXPECT_EQ(fs_->fog->color, 25368);
  // Asked for weather 0, the snow fades out and finishes before 0 loads.
  WeatherManager_ChangeWeather(m_, 0);
  bool stoppedFirst = false;
  for (u32 i = 0; i < 600 && m_->changeState != WEATHER_CHANGE_IDLE; i++) {
    MainLoopPass();
    if (m_->changeState == 1 && Slot(SNOW).status == WEATHER_SLOT_RUNNING) stoppedFirst = true;
  }
  EXPECT_TRUE(stoppedFirst) << "the change waited for the snow's fade-out";
  EXPECT_EQ(WeatherManager_GetWeather(m_), 0u);
  EXPECT_EQ(Slot(SNOW).work, nullptr);
  EXPECT_EQ(Slot(SNOW).resources, nullptr);
  EXPECT_EQ(Slot(0).status, WEATHER_SLOT_RUNNING);
  EXPECT_FALSE(fs_->fog->enabled);
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(Weather, RequestsDuringAChangeLeaveOnlyTheLastAndTheWeatherInForceDoesNothing) {
  ASSERT_NO_FATAL_FAILURE(Continue(RAIN));
  WeatherWork *rain = Slot(RAIN).work;
  // The weather in force again, at once or over frames: nothing.
  WeatherManager_SetWeather(m_, RAIN);
  EXPECT_EQ(WeatherManager_ChangeWeather(m_, RAIN), 1u);
  EXPECT_EQ(m_->changeTask, nullptr);
  EXPECT_EQ(Slot(RAIN).work, rain);
  // Mist, then snow and sparkles asked for while it changes: the sparkles
  // follow the mist, the snow never comes.
  EXPECT_EQ(WeatherManager_ChangeWeather(m_, MIST), 1u);
  MainLoopPass();
  EXPECT_EQ(WeatherManager_ChangeWeather(m_, SNOW), 1u);
  EXPECT_EQ(WeatherManager_ChangeWeather(m_, 8), 1u);
  EXPECT_EQ(m_->pending, 8u);
  bool snowLoaded = false, mistRan = false;
  for (u32 i = 0; i < 2000 && !(WeatherManager_GetWeather(m_) == 8 && m_->changeState == WEATHER_CHANGE_IDLE); i++) {
    MainLoopPass();
    snowLoaded |= Slot(SNOW).work != nullptr;
    mistRan |= Slot(MIST).status == WEATHER_SLOT_RUNNING;
  }
  EXPECT_TRUE(mistRan);
  EXPECT_FALSE(snowLoaded);
  EXPECT_EQ(WeatherManager_GetWeather(m_), 8u);
  EXPECT_EQ(m_->pending, WEATHER_NONE_PENDING);
  EXPECT_EQ(Slot(RAIN).work, nullptr);
}

TEST_F(Weather, TheFlashAfterTheDarknessWaitsForItsFadeOut) {
  ASSERT_NO_FATAL_FAILURE(Continue(DARK));
  EXPECT_EQ(Slot(DARK).status, WEATHER_SLOT_RUNNING);
  EXPECT_TRUE(fs_->fog->enabled);
  EXPECT_EQ(fs_->fog->shift, 10);
  WeatherManager_ChangeWeather(m_, FLASHED);
  u32 darkFrames = 0;
  bool flashedEarly = false;
  for (u32 i = 0; i < 300 && WeatherManager_GetWeather(m_) != FLASHED; i++) {
    MainLoopPass();
    if (Slot(DARK).status == WEATHER_SLOT_RUNNING) darkFrames++;
    flashedEarly |= Slot(DARK).work != nullptr && Slot(FLASHED).work != nullptr;
  }
  EXPECT_FALSE(flashedEarly) << "12 loads only after 11 is gone";
  // Two fades of six steps and the circle's growth to 4.0 (29 frames).
  EXPECT_GT(darkFrames, 29u + 12u);
  EXPECT_EQ(WeatherManager_GetWeather(m_), FLASHED);
  Passes(3);
  EXPECT_EQ(Slot(FLASHED).work->state, WEATHER_STATE_RUNNING);
  EXPECT_TRUE(fs_->fog->enabled) << "the black fog again";
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(Weather, MistBlendsItsLayerOverTheSceneAndTakesItAwayAgain) {
  ASSERT_NO_FATAL_FAILURE(Continue(0));
  WeatherManager_ChangeWeather(m_, MIST);
  for (u32 i = 0; i < 400 && !(Slot(MIST).work && Slot(MIST).work->state == WEATHER_STATE_RUNNING); i++) MainLoopPass();
  ASSERT_NE(Slot(MIST).work, nullptr);
  ASSERT_EQ(Slot(MIST).work->state, WEATHER_STATE_RUNNING);
  // Layer 2 over layer 0 and the backdrop at 9 to 7, shown, in front.
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDCNT) & 0x3F3F, 0x2104);
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDALPHA), 9 | 7 << 8);
  EXPECT_NE(GX_GetDispCnt() & (1u << 10), 0u);
  EXPECT_EQ(GetBgPriority(fs_->bgConfig, 2), 1);
  EXPECT_EQ(GetBgPriority(fs_->bgConfig, 0), 2);
  // Its 16 colours at palette 6, its screen's entries on palette 6.
  for (u32 c = 0; c < 16; c++)
    EXPECT_EQ(s_HW_BG_PLTT[192 + 2 * c] | s_HW_BG_PLTT[193 + 2 * c] << 8, ekit::KitColour(c)) << c;
  const u16 *screen = static_cast<const u16 *>(GetBgTilemapBuffer(fs_->bgConfig, 2));
  ASSERT_NE(screen, nullptr);
  for (u32 n : {0u, 1u, 2u, 33u, 1023u}) EXPECT_EQ(screen[n], (ekit::KitScreenEntry(n) & 0x0FFF) | 6 << 12) << n;
  EXPECT_TRUE(fs_->fog->enabled);
  EXPECT_EQ(fs_->fog->color, 0x7FFF);
  // Gone again: the layer off and behind, no blending, no fog.
  WeatherManager_ChangeWeather(m_, 0);
  for (u32 i = 0; i < 400 && m_->changeState != WEATHER_CHANGE_IDLE; i++) MainLoopPass();
  EXPECT_EQ(WeatherManager_GetWeather(m_), 0u);
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDCNT), 0);
  EXPECT_EQ(GX_GetDispCnt() & (1u << 10), 0u);
  EXPECT_EQ(GetBgPriority(fs_->bgConfig, 2), 3);
  EXPECT_EQ(GetBgPriority(fs_->bgConfig, 0), 1);
  EXPECT_FALSE(fs_->fog->enabled);
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(Weather, RainStoppedBeforeItsSoundStartsHearsItLateAndTheFinishStopsIt) {
  ASSERT_NO_FATAL_FAILURE(Continue(RAIN));
  WeatherWork *rain = Slot(RAIN).work;
  ASSERT_NE(rain->soundDelayTask, nullptr) << "fewer than 30 frames in";
  WeatherManager_ChangeWeather(m_, 0);
  bool heardWhileFading = false;
  for (u32 i = 0; i < 400 && Slot(RAIN).status == WEATHER_SLOT_RUNNING; i++) {
    MainLoopPass();
    heardWhileFading |= Slot(RAIN).status == WEATHER_SLOT_RUNNING && rain->soundPlaying;
  }
  EXPECT_TRUE(heardWhileFading);
  EXPECT_EQ(std::count(sSoundsHeard.begin(), sSoundsHeard.end(), WEATHER_SOUND_RAIN), 1);
  EXPECT_EQ(Slot(RAIN).status, WEATHER_SLOT_READY) << "finished";
  EXPECT_FALSE(rain->soundPlaying) << "the finish stopped the sound";
}

// A weather left running when the field map ends does not hold up the
// next field map's first change.
TEST_F(Weather, ANewFieldMapStartsWithEverySlotUnloaded) {
  ASSERT_NO_FATAL_FAILURE(Continue(RAIN));
  WeatherManager_ChangeWeather(m_, 0);
  for (u32 i = 0; i < 400 && m_->changeState != WEATHER_CHANGE_IDLE; i++) MainLoopPass();
  ASSERT_EQ(Slot(0).status, WEATHER_SLOT_RUNNING);
  LocalFieldData_SetWeatherType(Save_LocalFieldData_Get(fs_->saveData), 0);
  FieldSystem_ClearFieldMapRunning(fs_);
  for (u32 i = 0; i < 10 && FieldSystem_FieldMapAppExists(fs_); i++) MainLoopPass();
  FieldSystem_LoadFieldOverlayInternal(fs_);
  for (u32 i = 0; i < 10 && !fs_->fieldMapReady; i++) MainLoopPass();
  m_ = fs_->mapData->weatherManager;
  EXPECT_EQ(Slot(0).status, WEATHER_SLOT_NEVER);
  WeatherManager_ChangeWeather(m_, RAIN);
  for (u32 i = 0; i < 400 && m_->changeState != WEATHER_CHANGE_IDLE; i++) MainLoopPass();
  EXPECT_EQ(m_->changeState, WEATHER_CHANGE_IDLE);
  EXPECT_EQ(WeatherManager_GetWeather(m_), RAIN);
  EXPECT_EQ(Slot(RAIN).status, WEATHER_SLOT_RUNNING);
}

TEST_F(Weather, AnIdPastTheTableReadsAsWeatherZeroWithALine) {
  testing::internal::CaptureStderr();
  ASSERT_NO_FATAL_FAILURE(Continue(14));
  WeatherManager_ChangeWeather(m_, 200);
  Passes(3);
  const std::vector<std::string> lines = etest::CheckLines(testing::internal::GetCapturedStderr());
  const std::string line = "qzport: vaz: weather 14 is none of the 14, weather 0 taken";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1);
  EXPECT_EQ(WeatherManager_GetWeather(m_), 0u);
  EXPECT_EQ(m_->changeTask, nullptr);
  // The system refuses the id the table's 14 rows end before.
  EXPECT_FALSE(WeatherSystem_Process(m_->system, WEATHER_OP_LOAD, 14));
  EXPECT_TRUE(WeatherSystem_Process(m_->system, WEATHER_OP_UNLOAD, 13));
}

TEST_F(Weather, GraphicsTheRomNamesBadlyLoadNothingAndTheWeatherStillRuns) {
  // Weather 7's ROM cells: a sprite set past the lists' five, a background
  // row past the table's nine.
  u32 size = 0;
  auto *cells = static_cast<u8 *>(PORT_AssetTestFind("KXFE", "weather_manager_sWeatherRomCells", &size));
  ASSERT_EQ(size, 5 * 8u);
  cells[4 * 8] = 40, cells[4 * 8 + 1] = 0, cells[4 * 8 + 2] = 9, cells[4 * 8 + 3] = 0;
  testing::internal::CaptureStderr();
  ASSERT_NO_FATAL_FAILURE(Continue(0));
  EXPECT_EQ(Slot(7).bgSet, -1);
  WeatherManager_ChangeWeather(m_, 7);
  Passes(20);
  ASSERT_NE(Slot(7).work, nullptr);
  EXPECT_EQ(Slot(7).status, WEATHER_SLOT_RUNNING);
  for (const WeatherObject &o : Slot(7).work->objects) EXPECT_EQ(o.sprite, nullptr);
  // Mist's screen past the archive's members: its palette and characters
  // load, the screen doesn't, the mist still fades in.
  auto *bg = static_cast<WeatherGfxVarcData *>(PORT_AssetTestFind("KXFE", "weather_manager_sWeatherGfxVarcData", &size));
  ASSERT_NE(bg, nullptr);
  bg[6].screen = 200;
  WeatherManager_ChangeWeather(m_, MIST);
  for (u32 i = 0; i < 400 && !(Slot(MIST).work && Slot(MIST).work->state == WEATHER_STATE_RUNNING); i++) MainLoopPass();
  const std::vector<std::string> lines = etest::CheckLines(testing::internal::GetCapturedStderr());
  ASSERT_NE(Slot(MIST).work, nullptr);
  EXPECT_EQ(Slot(MIST).work->state, WEATHER_STATE_RUNNING);
  for (const char *line : {"qzport: vaz: weather 7 names background row 9 of 9",
                           "qzport: vaz: weather background member 200 missing"})
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
}

} // namespace e_weather_manager_test
