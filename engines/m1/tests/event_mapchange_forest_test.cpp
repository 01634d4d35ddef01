// The shared forest's way in from the field's menu and the way out, on the
// continued game: the hub reached through the forest warp, the place left
// remembered and returned to, the season coupling on while inside; and a
// way out to a visitor-town lobby lands on the lobby's fly position.
#include <algorithm>
#include <cstring>
#include <vector>

#include "m1/event_mapchange_forest.h"
#include "m1/field_player.h"
#include "m1/field_ui_events.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/hall_of_fame.h"
#include "m1/vandrell_save.h"
#include "m1/player_save.h"
#include "m1/zone_data.h"

#include "m1_field_run.h"
#include "m1_saved_game.h"

namespace m1_print_stream_test {
extern std::vector<u32> g_sounds;  // every sound effect played
}

namespace m1_event_mapchange_forest_test {

using namespace QZ_NS;

constexpr u32 kLobby = 200;

class ForestRun : public m1test::FieldRunTest {
 protected:
  struct Stop {
    u16 zone = 0;
    u8 seasonSync = 0;
    VEC_Vec pos{};
    ZoneSpawnInfo parent{};
    u64 forestSeconds = 0;
  };
  // Continues the kit's game, starts the way in as the field menu does,
  // then (in the hub) the way out, with the parent place changed by
  // `retarget` first; the stops after each.
  static std::vector<Stop> InAndOut(const std::function<void(GameData *)> &retarget) {
    std::vector<Stop> stops;
    GSYS *system = nullptr;
    int frames = 0;
    bool running = false;
    ContinueIntoTheField([&](GSYS *gsys) { system = gsys; }, 0, [&] {
      if (!system) return false;
      if (++frames > 1100) return true;
      if (GSYS_GetNowEvent(system)) return false;
      auto *field = (Field *)GSYS_GetField(system);
      if (!field || !Field_CheckMapLoadFinished(field)) return false;
      GameData *gd = GSYS_GetGameData(system);
      if (running) {
        Stop s;
        s.zone = PlayerState_GetZoneID(GameData_GetPlayerState(gd));
        s.seasonSync = GameData_IsForceSeasonSync(gd);
        FieldPlayer_GetWPos(Field_GetPlayer(field), &s.pos);
        std::memcpy(&s.parent, GameData_GetTessariParentSpawnInfo(gd), sizeof s.parent);
        s.forestSeconds = VandrellSave_GetTotalTime(getVandrellBlockAddress(GameData_GetSaveControl(gd)));
        stops.push_back(s);
        running = false;
      }
      if (stops.size() == 2) return true;
      if (stops.empty()) {
        GSYS_SetNowEvent(system, CallFieldCommonEventFunc(1, system, field));
      } else {
        if (retarget) retarget(gd);
        GSYS_SetNowEvent(system, EventTessariWarp_CreateOut(system));
      }
      running = true;
      return false;
    });
    return stops;
  }
};

TEST_F(ForestRun, TheWayInRemembersTheCellLeftAndTheWayOutReturnsToIt) {
  m1_print_stream_test::g_sounds.clear();
  const std::vector<Stop> stops = InAndOut(nullptr);
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0].zone, FOREST_HUB_ZONE);
  EXPECT_EQ(stops[0].seasonSync, 1) << "the season follows the link inside";
  const ZoneSpawnInfo &parent = stops[0].parent;
  EXPECT_EQ(parent.kind, 1u);
  EXPECT_EQ(parent.zone, m1kit::kZoneA);
  EXPECT_EQ(parent.direction, 1) << "a grid place, warp direction up";
  EXPECT_EQ(GetZoneSpawnInfoIsRail(&parent), FALSE);
  EXPECT_EQ(stops[0].pos.x >> 16, 0x20) << "no link: the cell given, not a copy east of it";
  const auto &s = m1_print_stream_test::g_sounds;
  EXPECT_GE(std::count(s.begin(), s.end(), 1907u), 1) << "the forest warp's sound";
  EXPECT_EQ(stops[1].zone, m1kit::kZoneA);
  EXPECT_EQ(stops[1].seasonSync, 0);
  EXPECT_EQ(stops[1].pos.x, (8 << 16) + 0x8000) << "the saved tile";
  EXPECT_EQ(stops[1].pos.z, (8 << 16) + 0x8000);
  EXPECT_EQ(stops[0].forestSeconds, 0u) << "the way in only stamps the time";
  RestoreMachine();
}

TEST_F(ForestRun, AWayOutToAVisitorTownLobbyLandsOnItsFlyPosition) {
  const std::vector<Stop> stops = InAndOut([](GameData *gd) {
    ZoneSpawnInfo lobby;
    CreateZoneChangeData(&lobby, kLobby, 1, 3 << 16, 0, 3 << 16);
    GameData_SetTessariParentSpawnInfo(gd, &lobby);
  });
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[1].zone, kLobby);
  VEC_Vec fly;
  LoadZoneFlyPosToVecFx32(kLobby, &fly);
  EXPECT_EQ(stops[1].pos.x, fly.x);
  EXPECT_EQ(stops[1].pos.z, fly.z);
  EXPECT_NE(stops[1].pos.x, 3 << 16) << "not the remembered cell";
  RestoreMachine();
}

}  // namespace m1_event_mapchange_forest_test
