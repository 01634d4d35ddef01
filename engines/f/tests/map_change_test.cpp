// Map changes through the field task stack and the field map's stand-in:
// the saved map loaded, a warp of map A's events into building B (the
// special location, the previous location, the music after the fade), the
// travelling tasks' load types, weather and black-out point, the core
// refused while the field map runs, the union room roads, and the load
// mode's faults.
#include "f/map_change.h"

#include <functional>
#include <string>

#include "qvssnd/qvssnd_testing.h"

#include "host/asset.h"

#include "f/field_music.h"
#include "f/field_transition.h"
#include "f/map_header.h"
#include "f/journal.h"
#include "f/rtc.h"
#include "f/map_header_data.h"
#include "f/port_speed.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_system.h"
#include "f/system.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"

#include "field_fixture.h"

using namespace QZ_NS;

namespace f_map_change_test {

using ftest::gAsserts;

// A task of the case's that starts what it is given from its first step
// and ends once that has returned to it.
std::function<void(FieldTask *)> gStart;
BOOL CallerTask(FieldTask *task) {
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    *state = 1;
    gStart(task);
    return FALSE;
  }
  return TRUE;
}

class MapChanges : public ftest::FieldMapTest {
 protected:
  void TearDown() override {
    gStart = nullptr;
    FieldMapTest::TearDown();
  }
  void Travel(std::function<void(FieldTask *)> start) {
    gStart = std::move(start);
    ASSERT_NE(FieldSystem_CreateTask(fieldSystem_, CallerTask, nullptr), nullptr);
    ASSERT_GT(RunTasks(), 0u);
  }
  static void ExpectAt(const Location *l, const Location &want, const std::string &what) {
    EXPECT_EQ(l->mapId, want.mapId) << what;
    EXPECT_EQ(l->warpId, want.warpId) << what;
    EXPECT_EQ(l->x, want.x) << what;
    EXPECT_EQ(l->z, want.z) << what;
    EXPECT_EQ(l->faceDirection, want.faceDirection) << what;
  }
};

// The saved map loads with its music; stepping on the first warp of map A
// takes the player, facing as he faced, to building B's warp 0, whose way
// back (256) makes the entrance the special location; B's music plays once
// the fade has ended, and the field map runs again with every task record
// given back.
TEST_F(MapChanges, AWarpOfMapAsEventsLeadsIntoBuildingB) {
  const Location saved = {(s32)fkit::kMapA, -1, 105, 106, 3};
  LoadSaved(saved);
  ExpectAt(fieldSystem_->location, saved, "the saved place");
  EXPECT_EQ(Sound_Impl_GetCurrentBGM(), FieldBGM_GetForMapHeader(fieldSystem_, fkit::kMapA));
  EXPECT_NE(fieldSystem_->terrainCollisionMan, nullptr);
  EXPECT_EQ(fieldSystem_->mapLoadMode, PORT_AssetTestFind(QZ_GAME_CODE, "map_change_sMapLoadMode", nullptr));

  const Location entrance = {(s32)fkit::kMapA, -1, 101, 98, 1};
  *FieldOverworldState_GetEntranceLocation(State()) = entrance;
  const WarpEvent *warp = MapHeaderData_GetWarpEventByIndex(fieldSystem_, 0);
  ASSERT_NE(warp, nullptr);
  const u32 tasksFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS);
  FieldTask *task = FieldSystem_StartMapChangeWarpTask(fieldSystem_, warp->destHeaderID, warp->destWarpID);
  ASSERT_NE(task, nullptr);
  EXPECT_TRUE(PortSpeed4_IsMapChangeTask(fieldSystem_->task->func));
  bool musicBeforeFade = false;
  for (u32 n = 0; n < 300 && fieldSystem_->task; n++) {
    Frame();
    if (Sound_IsFadeActive() && Sound_Impl_GetCurrentBGM() == fkit::kMapBMusic) musicBeforeFade = true;
  }
  ASSERT_EQ(fieldSystem_->task, nullptr);
  EXPECT_FALSE(musicBeforeFade);
  ExpectAt(fieldSystem_->location, {(s32)fkit::kMapB, 0, 4, 7, saved.faceDirection}, "building B's warp 0");
  // The previous location keeps the facing the warp's spin left him with.
  Location spun = saved;
  spun.faceDirection = 0;
  ExpectAt(FieldOverworldState_GetPrevLocation(State()), spun, "the previous location");
  ExpectAt(FieldOverworldState_GetSpecialLocation(State()), entrance, "the way back");
  EXPECT_EQ(Sound_Impl_GetCurrentBGM(), fkit::kMapBMusic);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS), tasksFree);
  EXPECT_EQ(gAsserts, 0u);

  // Map A's second warp on the same tile leads to B's warp 1, which B lacks:
  // the player keeps the coordinates given, and the special location stays;
  // a change within one map gives its heap back whole.
  *FieldOverworldState_GetSpecialLocation(State()) = saved;
  const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  Travel([](FieldTask *t) { FieldTask_StartMapChangeFull(t, (s32)fkit::kMapB, 1, 9, 9, 2); });
  ExpectAt(fieldSystem_->location, {(s32)fkit::kMapB, 1, 9, 9, 2}, "no warp 1");
  ExpectAt(FieldOverworldState_GetSpecialLocation(State()), saved, "kept");
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree);
}

// The travelling tasks: map 328 takes the battle tower's load type and the
// next ordinary map the field's again; weather 14 stays unless defog is
// active (a warp onto a map that is no cave ends it, a connection keeps
// it); a map without a black-out spawn keeps the saved point, one with it
// stores it; the fly and field warp tasks end on the destination too.
TEST_F(MapChanges, LoadTypesWeatherAndTheBlackOutPointFollowTheDestination) {
  LoadSaved({(s32)fkit::kMapA, -1, 105, 106, 3});
  FieldOverworldState_SetBlackOutWarpId(State(), 7);
  ASSERT_EQ(GetMapBlackOutWarpId(328), 0u);
  const Location tower = {328, -1, 3, 4, 1};
  Travel([&](FieldTask *t) { FieldSystem_StartChangeMapTask(t, &tower); });
  EXPECT_EQ(fieldSystem_->location->mapId, 328);
  EXPECT_EQ(fieldSystem_->mapLoadType, (u32)MAP_LOAD_TYPE_BATTLE_TOWER);
  EXPECT_EQ(FieldOverworldState_GetBlackOutWarpId(State()), 7) << "no spawn of its own";
  EXPECT_EQ(FieldOverworldState_GetCameraType(State()), MapHeader_GetCameraType(328));

  ASSERT_EQ(FieldSystem_GetWeather(fieldSystem_, 14), 14u);
  Travel([](FieldTask *t) { FieldTask_StartMapChangeFull(t, 14, -1, 2, 2, 0); });
  EXPECT_EQ(fieldSystem_->mapLoadType, (u32)MAP_LOAD_TYPE_FIELD);
  EXPECT_EQ(FieldOverworldState_GetWeather(State()), 14);
  SystemFlag_SetDefogActive(Vars());
  Travel([](FieldTask *t) { FieldTask_ChangeMapChangeFly(t, 14, -1, 3, 3, 1); });
  EXPECT_EQ(FieldOverworldState_GetWeather(State()), 14) << "map 14 is no cave: the warp ends defog";
  EXPECT_FALSE(SystemFlag_CheckDefogActive(Vars()));
  ExpectAt(fieldSystem_->location, {14, -1, 3, 3, 1}, "flown");
  SystemFlag_SetDefogActive(Vars());  // across a connection it lasts
  FieldMapChange_UpdateGameData(fieldSystem_, TRUE);
  EXPECT_EQ(FieldOverworldState_GetWeather(State()), 0) << "defogged";

  ASSERT_EQ(GetMapBlackOutWarpId(fkit::kMapEast), 1u);
  const Location east = {(s32)fkit::kMapEast, -1, 130, 100, 2};
  Travel([&](FieldTask *t) { FieldTask_ChangeMapByFieldWarp(t, &east, FIELD_WARP_TELEPORT); });
  ExpectAt(fieldSystem_->location, east, "teleported");
  EXPECT_EQ(FieldOverworldState_GetBlackOutWarpId(State()), 1);
  // The local flags and variables are cleared on arrival, the override too.
  VarsFlags_SetFlag(Vars(), 5);
  *VarsFlags_GetVarAddress(Vars(), 0x4003) = 9;
  FieldBGM_SetOverride(fieldSystem_, 1234);
  const Location home = {(s32)fkit::kMapA, -1, 100, 100, 0};
  const u32 asserts = gAsserts;  // the kit lacks the other maps' music
  Travel([&](FieldTask *t) { FieldTask_ChangeMapByFieldWarp(t, &home, 7); });
  EXPECT_EQ(gAsserts, asserts + 1) << "warp kind 7";
  EXPECT_FALSE(VarsFlags_CheckFlag(Vars(), 5));
  EXPECT_EQ(*VarsFlags_GetVarAddress(Vars(), 0x4003), 0);
  EXPECT_EQ(FieldBGM_GetOverride(fieldSystem_), 0);
}

// While the field map runs the core is refused: nothing is started and no
// record taken.
TEST_F(MapChanges, TheCoreIsRefusedWhileTheFieldMapRuns) {
  LoadSaved({(s32)fkit::kMapA, -1, 105, 106, 3});
  const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  FieldTask *started = reinterpret_cast<FieldTask *>(1);
  Travel([&](FieldTask *t) { started = FieldTask_ChangeMapToLocation(t, (s32)fkit::kMapB, -1, 3, 3, 0); });
  EXPECT_EQ(started, nullptr);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(fieldSystem_->location->mapId, (s32)fkit::kMapA);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree);
}

// An error restart saved at the union room spot (x 7, z 6 of a centre's
// second floor) enters the union room with its exit kept; a continue saved
// there with the club flag set arrives at the exit facing down.
TEST_F(MapChanges, TheUnionRoomRoads) {
  const s32 centre = (s32)fkit::kCentre2FFirst;
  *fieldSystem_->location = {centre, -1, 7, 6, 0};
  EXPECT_TRUE(FieldSystem_IsSaveInUnionRoom(fieldSystem_));
  FieldSystem_StartLoadMapFromErrorTask(fieldSystem_);
  EXPECT_EQ(fieldSystem_->mapLoadType, (u32)MAP_LOAD_TYPE_UNION_ROOM);
  ASSERT_GT(RunTasks(), 0u);
  ExpectAt(fieldSystem_->location, {(s32)MAP_UNION_ROOM, -1, 8, 14, 0}, "the union room");
  ExpectAt(FieldOverworldState_GetSpecialLocation(State()), {centre, -1, 8, 2, 1}, "its exit");
  EXPECT_TRUE(SystemFlag_CheckCommunicationClubAccessible(Vars()));
  EXPECT_TRUE(fieldSystem_->runningFieldMap);

  // Saved on the spot with the flag up: the continue leads to the exit.
  FieldSystem_FlagNotRunningFieldMap(fieldSystem_);
  for (u32 n = 0; n < 5; n++) Frame();  // the map's last frame and its end over three
  ASSERT_FALSE(FieldSystem_HasParentProcess(fieldSystem_));
  FieldMapChange_DeleteObjects(fieldSystem_);
  FieldMapChange_RemoveTerrainCollisionManager(fieldSystem_);
  LoadSaved({centre, -1, 7, 6, 0});
  ExpectAt(fieldSystem_->location, {centre, -1, 8, 2, 1}, "the union room exit");
  EXPECT_FALSE(SystemFlag_CheckCommunicationClubAccessible(Vars()));

  *fieldSystem_->location = {centre, -1, 7, 7, 0};
  EXPECT_FALSE(FieldSystem_IsSaveInUnionRoom(fieldSystem_));
  *fieldSystem_->location = {(s32)fkit::kMapA, -1, 7, 6, 0};
  EXPECT_FALSE(FieldSystem_IsSaveInUnionRoom(fieldSystem_));
}

// A collision type other than 0 and 1 takes the full manager with one
// line; a load type past the table reads the field's row, reported.
TEST_F(MapChanges, TheLoadModesFaultsTakeTheFieldsRowAndTheFullManager) {
  MapLoadMode *modes = (MapLoadMode *)PORT_AssetTestFind(QZ_GAME_CODE, "map_change_sMapLoadMode", nullptr);
  ASSERT_NE(modes, nullptr);
  const void *full = nullptr;
  TerrainCollisionManager_Init(&full, TERRAIN_COLLISION_FULL);
  *fieldSystem_->location = {(s32)fkit::kMapB, -1, 3, 3, 0};
  modes[0].flags = 3u << 8 | 2u << 4 | 1u;
  testing::internal::CaptureStderr();
  FieldMapChange_InitTerrainCollisionManager(fieldSystem_);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("collision manager 3; the full one is taken"), std::string::npos) << err;
  EXPECT_EQ(fieldSystem_->terrainCollisionMan, full);
  EXPECT_EQ(fieldSystem_->landDataMode, 2u);
  EXPECT_EQ(fieldSystem_->bottomScreen, 1u);
  FieldMapChange_RemoveTerrainCollisionManager(fieldSystem_);
  EXPECT_EQ(fieldSystem_->bottomScreen, 5u);
  EXPECT_EQ(fieldSystem_->mapLoadMode, nullptr);
  EXPECT_EQ(gAsserts, 0u);

  fieldSystem_->mapLoadType = 7;
  FieldMapChange_InitTerrainCollisionManager(fieldSystem_);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(fieldSystem_->mapLoadMode, &modes[0]);
  FieldMapChange_InitTerrainCollisionManager(fieldSystem_);
  EXPECT_EQ(gAsserts, 3u) << "a manager already there, the load type again";
  FieldMapChange_RemoveTerrainCollisionManager(fieldSystem_);
  FieldMapChange_RemoveTerrainCollisionManager(fieldSystem_);
  EXPECT_EQ(gAsserts, 4u) << "none to remove";
  // The battle tower maps force their type; elsewhere it falls back.
  for (s32 map : {326, 331, 493}) {
    fieldSystem_->mapLoadType = 0;
    fieldSystem_->location->mapId = map;
    FieldMapChange_InitTerrainCollisionManager(fieldSystem_);
    EXPECT_EQ(fieldSystem_->mapLoadType, (u32)MAP_LOAD_TYPE_BATTLE_TOWER) << map;
    FieldMapChange_RemoveTerrainCollisionManager(fieldSystem_);
  }
}

// The rididirozo riruv's floors clear what a map change clears but keep
// weather and camera; the 3D screen follows the mode's nibble; the journal
// page open gets the map's title.
TEST_F(MapChanges, TheFloorsGameDataThe3DScreenAndTheJournalTitle) {
  *fieldSystem_->location = {(s32)fkit::kMapEast, -1, 130, 100, 0};
  FieldOverworldState_SetWeather(State(), 9);
  FieldOverworldState_SetCameraType(State(), 2);
  FieldOverworldState_SetBlackOutWarpId(State(), 7);
  VarsFlags_SetFlag(Vars(), 3);
  FieldBGM_SetOverride(fieldSystem_, 55);
  fieldSystem_->encounterGraceSteps = fieldSystem_->journalBattleCount = 4;
  FieldMapChange_UpdateGameDataRididirozoRiruv(fieldSystem_, FALSE);
  EXPECT_EQ(FieldOverworldState_GetWeather(State()), 9);
  EXPECT_EQ(FieldOverworldState_GetCameraType(State()), 2);
  EXPECT_EQ(FieldOverworldState_GetBlackOutWarpId(State()), 1) << "the east map's spawn";
  EXPECT_FALSE(VarsFlags_CheckFlag(Vars(), 3));
  EXPECT_EQ(FieldBGM_GetOverride(fieldSystem_), 0);
  EXPECT_EQ(fieldSystem_->encounterGraceSteps, 0);
  EXPECT_EQ(fieldSystem_->journalBattleCount, 0);

  MapLoadMode *modes = (MapLoadMode *)PORT_AssetTestFind(QZ_GAME_CODE, "map_change_sMapLoadMode", nullptr);
  modes[1].flags = 1u << 12;
  fieldSystem_->mapLoadType = MAP_LOAD_TYPE_UNDERGROUND;
  FieldMapChange_InitTerrainCollisionManager(fieldSystem_);
  gSystem.mainScreenOnBottom = 0;
  FieldMapChange_Set3DDisplay(fieldSystem_);
  EXPECT_EQ(gSystem.mainScreenOnBottom, 1);
  FieldMapChange_RemoveTerrainCollisionManager(fieldSystem_);
  gAsserts = 0;
  FieldMapChange_Set3DDisplay(fieldSystem_);
  EXPECT_EQ(gAsserts, 1u) << "no mode loaded";

  InitRTC();  // the title carries today's date
  JournalEntry page = {};
  FieldMapChange_SaveJournalTitle(fieldSystem_);  // no page open: nothing
  fieldSystem_->journalEntry = &page;
  FieldMapChange_SaveJournalTitle(fieldSystem_);
  EXPECT_NE(page.title, 0u);
  fieldSystem_->journalEntry = nullptr;
}

}  // namespace f_map_change_test
