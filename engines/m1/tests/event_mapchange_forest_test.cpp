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
#include "m1/resort.h"
#include "m1/field_actor.h"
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
    // The saved town's three residents: their actors' cells (-1 none) and levels.
    s32 gx[3] = {-1, -1, -1}, gz[3] = {-1, -1, -1};
    u8 level[3] = {};
  };
  // Continues the kit's game, starts the way in as the field menu does,
  // then (in the hub) the way out, with the parent place changed by
  // `retarget` first; the stops after each.
  static std::vector<Stop> InAndOut(const std::function<void(GameData *)> &retarget,
                                    const std::vector<romfix::Bytes> &save = m1test::SavedGame()) {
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
        for (u32 i = 0; i < 3; i++) {
          const u32 id = m1kit::kTownSavedResidents[i];
          if (FldActor *a = FindFieldActor(Field_GetActorSystem(field), (u16)(CITY_UID_RESIDENT + id)))
            s.gx[i] = GetGPosX(a), s.gz[i] = GetGPosZ(a);
          s.level[i] = ((CityState *)GameData_GetMyCityState(gd))->residents[i].level;
        }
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
    }, save);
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

// The kit's town goes along: its residents stand on their places in the
// lobby, and the day's visit bonus is given on the way in.
TEST_F(ForestRun, AWayOutToAVisitorTownLobbyLandsOnItsFlyPosition) {
  std::vector<romfix::Bytes> save = m1test::SavedGame();
  save[43] = m1kit::KitSavedTown();
  const std::vector<Stop> stops = InAndOut(
      [](GameData *gd) {
        ZoneSpawnInfo lobby;
        CreateZoneChangeData(&lobby, kLobby, 1, 3 << 16, 0, 3 << 16);
        GameData_SetTessariParentSpawnInfo(gd, &lobby);
      },
      save);
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[1].zone, kLobby);
  VEC_Vec fly;
  LoadZoneFlyPosToVecFx32(kLobby, &fly);
  EXPECT_EQ(stops[1].pos.x, fly.x);
  EXPECT_EQ(stops[1].pos.z, fly.z);
  EXPECT_NE(stops[1].pos.x, 3 << 16) << "not the remembered cell";
  for (u32 i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stops[0].gx[i], -1) << "nobody in the hub";
    EXPECT_EQ(stops[1].gx[i], (s32)(m1kit::kTownResidentX + 2 * i));
    EXPECT_EQ(stops[1].gz[i], (s32)m1kit::kTownResidentZ);
    EXPECT_EQ(stops[1].level[i], stops[0].level[i] + 3) << "the visit bonus";
  }
  RestoreMachine();
}

}  // namespace m1_event_mapchange_forest_test
