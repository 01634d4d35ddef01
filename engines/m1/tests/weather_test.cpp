// The weather a zone gets, asked from an event of the running game system
// (a new game in the kit's folder): the event weather of zone 337, the
// calendar while the season is the real one, else the zone's own weather,
// and a storm that stays once no roamer is active.
#include <filesystem>
#include <vector>

#include "creature_test.h"
#include "m1/event_work.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/proc.h"
#include "m1/weather.h"

using namespace QZ_NS;

namespace m1_weather_test {

struct Seen {
  std::vector<u32> weathers;
  u32 afterReset = 0, stormKept = 0;
  BOOL seasonCurrent = FALSE;
};
Seen gSeen;

int AskWeather(GameEvent *event, int *, void *) {
  GSYS *gsys = GameEvent_GetGameSystem(event);
  GameData *gd = GSYS_GetGameData(gsys);
  gSeen.seasonCurrent = IsSeasonCurrent(gd);
  gSeen.weathers.push_back(GetWeatherAll(gsys, 337));  // the calendar's clear weather
  EventWork_FlagSet(GameData_GetEventWork(gd), 2415);
  gSeen.weathers.push_back(GetWeatherAll(gsys, 337));
  gSeen.weathers.push_back(GetWeatherAll(gsys, 290));  // a forest zone, its flag unset: 14 (Morvane)
  GameData_SetSeason(gd, (u8)((GameData_GetSeason(gd) + 1) % 4));
  gSeen.weathers.push_back(GetWeatherAll(gsys, 7));  // the zone's own weather, 2
  ResetWeather(gsys, 337);
  gSeen.afterReset = GetNowWeather(gd);
  UpdateWeatherToDefault(gd, 7);
  gSeen.stormKept = GetNowWeather(gd);
  return GAME_EVENT_FINISHED;
}
GameEvent *MakeAsk(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, AskWeather, 0); }

class Weather : public m1test::M1Test {};

TEST_F(Weather, TheFirstRuleThatGivesAWeatherWins) {
  std::filesystem::copy(m1test::Kit("/game/KXAO"), ".",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  m1test::ResetCaught reset;
  gSeen = Seen{};
  StartUp();
  PortTest_EntryEvent = MakeAsk;
  static const u8 location[12] = {};
  GCTX_ProcMgrQueueProc(-1, &GAMESYSTEM_PROC_FUNCTIONS, GameSystem_CreateProcData(GAMESYS_ENTRY_NEW_GAME, 0, location, 0));
  for (int frame = 0; frame < 300 && gSeen.weathers.empty(); frame++) {
    try {
      QJLAppMainLoopPass();
    } catch (const m1test::Terminated &) {
      break;
    }
  }
  EXPECT_TRUE(gSeen.seasonCurrent);
  EXPECT_EQ(gSeen.weathers, (std::vector<u32>{0, 7, 14, 2}));
  EXPECT_EQ(gSeen.afterReset, 7u);
  EXPECT_EQ(gSeen.stormKept, 7u);  // no roamer is active
}

} // namespace m1_weather_test
