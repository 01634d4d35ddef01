// Encounter tables by zone and season, the encounter state of a game, and
// the roaming creatures' zones by their zone clocks.
#include <cstring>
#include <map>

#include "m2_test.h"
#include "m2/encount.h"
#include "m2/fieldmap.h"
#include "m2/encount_save.h"
#include "m2/field_encount.h"
#include "m2/game_data.h"
#include "m2/ovl.h"
#include "m2/save_control.h"
#include "m2/services.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// While a case of this file runs, the zones' encounter table ids and the
// tile under the player are its own.
bool gOn = false;
std::map<u32, u32> gEncIds;  // zone -> encounter table id; others none
u32 gTileUnder = 0;

} // namespace

extern "C" {
u32 __real__ZN3kav12GetZoneEncIDEj(u32 zone);
u32 __real__ZN3kav28FieldPlayer_GetTileTypeUnderEPNS_11FieldPlayerE(FieldPlayer *player);
u32 __wrap__ZN3kav12GetZoneEncIDEj(u32 zone) {
  if (!gOn) return __real__ZN3kav12GetZoneEncIDEj(zone);
  auto it = gEncIds.find(zone);
  return it == gEncIds.end() ? 8191 : it->second;
}
// The stand-in fields of the event tests have no player: plain ground.
u32 __wrap__ZN3kav28FieldPlayer_GetTileTypeUnderEPNS_11FieldPlayerE(FieldPlayer *player) {
  if (gOn) return gTileUnder;
  return player ? __real__ZN3kav28FieldPlayer_GetTileTypeUnderEPNS_11FieldPlayerE(player) : 0;
}
}

namespace {

class Encount : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/1/2/7");
    gEncIds = {{10, 0}, {11, 1}, {12, 2}, {13, 3}, {14, 9}};
    gTileUnder = 0;
    gOn = true;
  }
  void TearDown() override {
    gOn = false;
    M2Test::TearDown();
  }
};

TEST_F(Encount, TablesLoadByMemberShapeAndSeason) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(127, 0);
  ASSERT_NE(arc, nullptr);
  const struct {
    u32 zone, season;
    BOOL loaded;
    u8 record;  // byte 0 of the record read, 0 when none
  } cases[] = {
      {10, 3, TRUE, 1},    // one record serves every season
      {11, 0, TRUE, 1},    {11, 2, TRUE, 3}, {11, 3, TRUE, 4},
      {12, 1, FALSE, 0},   // two records: refused
      {13, 1, FALSE, 0},   // three records: refused
      {14, 0, FALSE, 0},   // a member the archive lacks
      {99, 0, FALSE, 0},   // a zone without encounters
  };
  for (const auto &c : cases) {
    u8 out[232];
    std::memset(out, 0xAB, sizeof out);
    EXPECT_EQ(EncData_Load(out, arc, c.zone, c.season), c.loaded) << c.zone << "/" << c.season;
    EXPECT_EQ(out[0], c.record) << c.zone << "/" << c.season;
    EXPECT_EQ(out[7], c.loaded ? 0x85 : 0) << c.zone;  // the loaded mark beside the record's own bits
    EXPECT_EQ(out[231], c.loaded ? 0xEE : 0) << c.zone;
  }
  QJL_ArcToolFree(arc);
}

TEST_F(Encount, TheStateOfAGameFollowsTheTerrainUnderThePlayer) {
  QJL_OvlManagerInit(0, 20, 4, 4);
  mainBackupSystemInit(0, nullptr, nullptr);
  SaveControl_Create(0);
  GameData *gd = GameData_Create(0);
  EncountState *s = GameData_GetEncountState(gd);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->terrain, 255u);
  EXPECT_EQ(s->rate, 0);
  s->steps = 40;
  s->progress = 3;
  s->started = 4;
  s->phenomenonSteps = 9;
  gTileUnder = 0x10023;
  Field field{};  // a field with no encounter system and no player
  GameData_LoadEncountZone(gd, &field);
  EXPECT_EQ(s->terrain, 0x10023u);
  EXPECT_EQ(s->steps, 0u);
  EXPECT_EQ(s->progress + s->started, 0);
  EXPECT_EQ(s->rate, 1);
  EXPECT_EQ(s->phenomenonSteps, 9u);  // only the zone hooks clear it
  GameData_ResetPhenomenonSteps(gd);
  EXPECT_EQ(s->phenomenonSteps, 0u);
  gTileUnder = 7;
  s->steps = 5;
  GameData_InitEncountTerrain(gd, &field);
  EXPECT_EQ(s->terrain, 7u);
  EXPECT_EQ(s->steps, 0u);
  GameData_Free(gd);
  SaveControl_Free();
}

// A valid table in a zone whose encounter id is none is cleared, and the
// system stays inactive.
TEST_F(Encount, TheSystemIsActiveForAValidTableInAZoneWithAnId) {
  QJL_OvlManagerInit(0, 20, 4, 4);
  mainBackupSystemInit(0, nullptr, nullptr);
  SaveControl_Create(0);
  GameData *gd = GameData_Create(0);
  EncountTable table{};
  table.setting = ENC_TABLE_VALID | 2;
  table.kinds[0] = 3;
  EncSys sys{};
  sys.gameData = gd;
  sys.table = &table;
  PlayerState_SetZoneID(GameData_GetPlayerState(gd), 12);
  EXPECT_TRUE(EncSys_IsActive(&sys, 1));
  EXPECT_EQ(table.kinds[0], 3);
  PlayerState_SetZoneID(GameData_GetPlayerState(gd), 99);  // encounter id none
  EXPECT_FALSE(EncSys_IsActive(&sys, 1));
  EXPECT_EQ(table.kinds[0], 0);
  EXPECT_EQ(table.setting, 0);
  GameData_Free(gd);
  SaveControl_Free();
}

TEST_F(Encount, RoamingZonesByClockAndTheFixedAnswers) {
  EncountSave e;
  EncountSave_Init(&e);
  for (u8 clock : {0, 16, 17, 200}) {
    e.zoneClock[1] = clock;
    EXPECT_EQ(EncountSave_GetRoamingVskZone(&e, 1), clock < 17 ? 400 + clock : 319) << +clock;
  }
  e.roamers[0].active = 1;
  EXPECT_FALSE(EncountSave_HasActiveEntry(&e, 0));
  EXPECT_FALSE(EncountSave_IsAnyEntryActive(&e));
  EncountSave_SpawnPendingEntries(&e);
  EXPECT_EQ(GetDefaultWeatherValue(nullptr, 5), 0xFFFF);
}

} // namespace
