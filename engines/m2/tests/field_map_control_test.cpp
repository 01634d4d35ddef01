// A zone made the game data's place (lower-screen mode, linked world, map
// matrix, edition areas) and the player spawned in it, over the kit's zones.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2/event_data.h"
#include "m2/event_work.h"
#include "m2/field_map_control.h"
#include "m2/field_status.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/iss.h"
#include "m2/map_matrix.h"
#include "m2/ovl.h"
#include "m2/player_save.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/zone_data.h"

using namespace QZ_NS;
using m2test::M2Test;

// Whether the season follows a linked game: the field action cases' wrap
// answers this while a case here runs.
extern "C" int gForceSeasonSync;

namespace {

// Builds the game system by hand with little more than its game data set. The cases call
// FieldMapControl_LoadZone and read the results back from the game data and the zone data system.
class FieldMapControl : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    for (const char *a : {"a/0/1/2", "a/0/8/0", "a/0/8/1", "a/1/4/9", "a/1/2/6", "a/1/2/7", "a/0/5/6", "a/0/0/9",
                          "a/0/1/0", "a/0/9/6"})
      UseKitArchive(a);
    for (u32 arc : {ARC_ISS_BGM_INFO, ARC_ISS_CITY, ARC_ISS_ZONE, ARC_ISS_DUNGEON, ARC_ISS_SWITCH, ARC_ISS_3D})
      UseKitArchive(VARC_PATH_LIST[arc]);
    gForceSeasonSync = 0;
    InitZoneDataSystem(0);
    QJL_OvlManagerInit(0, 20, 4, 4);
    initTableArea(0);
    mainBackupSystemInit(0, nullptr, nullptr);
    SaveControl_Create(0);
    gd_ = GameData_Create(0);
    // Clearing comes first, or it would wipe the gameData pointer. It also leaves `iss` null, by
    // which TearDown knows whether a case created one.
    std::memset(&sys_, 0, sizeof sys_);
    sys_.gameData = gd_;
  }
  void TearDown() override {
    // Freed before the game data it was created with.
    if (sys_.iss) ISS_Free(sys_.iss);
    GameData_Free(gd_);
    SaveControl_Free();
    FreeZoneDataSystem();
    // The cases use 0 and 1; -1 is neither, so no forced answer outlives the case.
    gForceSeasonSync = -1;
    M2Test::TearDown();
  }
  // The mode goes in as the last one used, because LoadZone reads it there and writes its own
  // choice over it.
  u32 ModeAfter(u32 zone, u32 mode) {
    GameData_SetLastSubscreen(gd_, mode);
    FieldMapControl_LoadZone(&sys_, zone);
    return GameData_GetLastSubscreen(gd_);
  }
  GameData *gd_ = nullptr;
  GameSystem sys_;
};

// The first six rows show zones with a mode of their own, which wins even over a forced season:
// 150 gives 5, not 3. Zone 100 has none: forced, it gives 3 and is linked; otherwise it keeps 4, 6
// and 10 and turns 2, 3 and 7 into 0.
TEST_F(FieldMapControl, LowerScreenModeAndLinkedWorld) {
  struct {
    u32 zone, mode;
    bool forced;
    u32 want;
    s32 linked;
  } cases[] = {
      {422, 6, false, 2, 0},  {150, 3, true, 5, 1},  {151, 0, false, 5, 0}, {78, 0, false, 5, 0},
      {52, 0, false, 5, 0},   {193, 4, false, 11, 0}, {100, 0, true, 3, 1},  {100, 4, true, 3, 1},
      {100, 3, false, 0, 0},  {100, 4, false, 4, 0},  {100, 6, false, 6, 0}, {100, 10, false, 10, 0},
      {100, 7, false, 0, 0},  {100, 2, false, 0, 0},  {279, 0, true, 3, 0},  // the forest's hub stays unlinked
  };
  for (auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "zone " << c.zone << " mode " << c.mode << " forced " << c.forced);
    // Set before ModeAfter, since the answer is used during the load.
    gForceSeasonSync = c.forced ? 1 : 0;
    EXPECT_EQ(ModeAfter(c.zone, c.mode), c.want);
    EXPECT_EQ(FieldStatus_GetInLinkedWorld(GameData_GetFieldStatus(gd_)), c.linked);
  }
}

// The kit's zone 4 uses matrix 0, the 2 x 2 grid; zone 5 uses matrix 1,
// whose chunks its replacements change in summer.
TEST_F(FieldMapControl, LoadsTheZonesPatchedMatrix) {
  FieldMapControl_LoadZone(&sys_, 4);
  // Fetched once and used for both loads: the second load refills the same matrix in place.
  MapMatrix *m = GameData_GetMMSys(gd_);
  EXPECT_EQ(m->matrixId, 0u);
  EXPECT_EQ(GetMapMatrixChunkIDCount(m), 4u);
  // The grid names a zone for each cell, so the corner answers 6 although zone 4 was loaded.
  EXPECT_EQ(GetZoneIDAtMatrixXZ(m, 1, 1), 6);
  // The season must be set before the load, which is when the replacements are applied.
  GameData_SetSeason(gd_, 1);
  FieldMapControl_LoadZone(&sys_, 5);
  EXPECT_EQ(m->defaultZone, 5);
  EXPECT_EQ(std::vector<u32>(m->chunkIds, m->chunkIds + 3), (std::vector<u32>{110, 111, 110}));
  // Here the cell answers 5, the matrix's default zone, which is the zone just loaded.
  EXPECT_EQ(GetZoneIDAtMatrixXZ(m, 2, 0), 5);
}

TEST_F(FieldMapControl, EditionAreasFollowMapReplaceEventZero) {
  auto areas = [] { return std::vector<u8>(g_ZoneDataSystem->areaSwitches, g_ZoneDataSystem->areaSwitches + 3); };
  // All three start switched on, so the zeros after the load show that LoadZone clears them and
  // does not merely leave them unset.
  for (u32 a = 0; a < 3; a++) SetAllowVersionSpecificArea(a, TRUE);
  FieldMapControl_LoadZone(&sys_, 4);
  EXPECT_EQ(areas(), (std::vector<u8>{0, 0, 0}));
  // The kit's event 0: work 0x4020 holding 1. This edition's slot and the shared one.
  *EventWork_GetWkPtr(GameData_GetEventWork(gd_), 0x4020) = 1;
  FieldMapControl_LoadZone(&sys_, 4);
  // The middle slot stays 0: it belongs to neither this edition nor both.
  EXPECT_EQ(areas(), (std::vector<u8>{1, 0, 1}));
}

TEST_F(FieldMapControl, SpawnPlacesThePlayer) {
  // Only this case needs it; TearDown frees it.
  sys_.iss = ISS_Create(gd_, 0);
  FieldMapControl_LoadZone(&sys_, 4);
  ZoneSpawnInfo request{};
  request.kind = 1;
  request.zone = 4;
  request.direction = 2;
  request.pos = {3 << 16, 0, 5 << 16};
  FieldMapControl_InitSpawn(&sys_, &request);
  PlayerState *p = GameData_GetPlayerState(gd_);
  EXPECT_EQ(PlayerState_GetZoneID(p), 4);
  // Direction 2 is half a turn: 2 * 0x4000 = 0x8000 on a circle of 0x10000.
  EXPECT_EQ(PlayerState_GetRotation(p), 0x8000);
  EXPECT_EQ(PlayerState_GetWPos(p)->x, 3 << 16);
  EXPECT_EQ(PlayerState_GetWPos(p)->z, 5 << 16);
  EXPECT_FALSE(PlayerState_IsRail(p));
  EXPECT_EQ(FieldStatus_GetNewLoadFlag(GameData_GetFieldStatus(gd_)), 1);
}

}  // namespace
