// The 3D demo call over a running game system: the clock and season the
// demo is given, the link pause put back as found, and the demos that end
// with the music faded and the weather cleared.
#include "game_system_fixture.h"
#include "m2/demo3d_event.h"
#include "m2/ev_time.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/services.h"

using namespace QZ_NS;

namespace {

class Demo3D : public m2test::GameSystemTest {
 protected:
  // Steps the event until it ends or asks for another; its last sequence.
  static int RunTo(GameEvent *e, int seq) {
    for (int n = 0; n < 20 && e->seq != seq; n++)
      if (e->callback(e, &e->seq, e->work)) break;
    return e->seq;
  }
};

TEST_F(Demo3D, TheGamesClockSeasonAndGenderReachTheDemo) {
  GameData *gd = GSYS_GetGameData(&sys_);
  GameData_SetSeason(gd, 2);
  SeqLoadParam p;
  SetupPlaySequenceEventGameTime(&p, &sys_, 7, 9);
  EXPECT_EQ(p.system, &sys_);
  EXPECT_EQ(p.demo, 7);
  EXPECT_EQ(p.zero, 0);
  EXPECT_EQ(p.argument, 9);
  EXPECT_EQ(p.hour, getCurrentHour(gd));
  EXPECT_EQ(p.minute, getCurrentMinute(gd));
  EXPECT_EQ(p.seasonGender & 0x7F, 2);
  EXPECT_EQ(p.seasonGender >> 7, getTrainerGender(GetGameDataPlayerInfo(gd)) ? 1 : 0);
  CreateSeqLoadParam(&p, &sys_, 1, 2, 0, 23, 59, 0xFF);  // the season keeps to its bits
  EXPECT_EQ(p.hour, 23);
  EXPECT_EQ(p.minute, 59);
  EXPECT_EQ(p.seasonGender & 0x7F, 0x7F);
}

TEST_F(Demo3D, TheLinkPauseComesBackAsFoundAndDemo25ClearsTheWeather) {
  GameData *gd = GSYS_GetGameData(&sys_);
  for (BOOL paused : {TRUE, FALSE}) {
    GSYS_SetGameCommPaused(&sys_, paused);
    SetNowWeather(gd, 5);
    GameEvent *e = Event3DDemo_Create(&sys_, nullptr, 25, 0, FALSE);
    GSYS_SetNowEvent(&sys_, e);
    EXPECT_EQ(RunTo(e, 3), 3);
    EXPECT_TRUE(GSYS_IsGameCommPaused(&sys_)) << "paused while the demo runs";
    EXPECT_EQ(RunTo(e, 4), 4);
    EXPECT_EQ(GSYS_IsGameCommPaused(&sys_), paused);
    EXPECT_EQ(GetNowWeather(gd), 0u);
    // The music's fade-out runs first, as a sub-event.
    GameEvent *fade = GSYS_GetNowEvent(&sys_);
    ASSERT_NE(fade, e);
    EXPECT_EQ(GameEvent_GetReturnEvent(fade), e);
    GSYS_SetNowEvent(&sys_, e);
    GameEvent_Free(fade);
    EXPECT_TRUE(e->callback(e, &e->seq, e->work));
    GSYS_SetNowEvent(&sys_, nullptr);
    GameEvent_Free(e);
  }
  // Another demo leaves the weather and the music alone.
  SetNowWeather(gd, 5);
  GameEvent *e = Event3DDemo_Create(&sys_, nullptr, 4, 0, TRUE);
  GSYS_SetNowEvent(&sys_, e);
  EXPECT_EQ(RunTo(e, 4), 4);
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), e);
  EXPECT_EQ(GetNowWeather(gd), 5u);
  GSYS_SetNowEvent(&sys_, nullptr);
  GameEvent_Free(e);
}

} // namespace
