// The field's overworld state and save blocks, and the spawn locations that
// flying and blacking out lead to.
#include <cstring>

#include "f/field_system.h"
#include "f/map_header.h"
#include "f/overworld_state.h"
#include "f/system_data.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/save_data.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_journal_test {
// The date the journal's wrap of the clock answers while set.
extern bool gJournalDateSet;
extern RTC_Date gJournalDate;
} // namespace f_journal_test

namespace f_overworld_state_test {

class OverworldBlocks : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    state_ = SaveData_GetFieldOverworldState(save_);
    gAsserts = 0;
  }
  SaveData *save_ = nullptr;
  FieldOverworldState *state_ = nullptr;
};

TEST_F(OverworldBlocks, FreshBlocksHoldTheDefaultWarpAndNothingElse) {
  EXPECT_EQ(FieldOverworldState_Size(), 160u);
  EXPECT_EQ(FieldOverworldSave_Size(), 5120u);
  EXPECT_EQ(FieldOverworldState_GetBlackOutWarpId(state_), 1);
  const u8 *bytes = (const u8 *)state_;
  for (u32 i = 0; i < sizeof *state_; i++) {
    if (i == 104) continue;  // the black-out warp id
    ASSERT_EQ(bytes[i], 0) << i;
  }
  const u8 *objects = (const u8 *)SaveData_GetFieldOverworldSave(save_);
  for (u32 i = 0; i < sizeof(FieldOverworldSave); i++) ASSERT_EQ(objects[i], 0) << i;
  // Init wipes what an old block held.
  std::memset(state_, 0x5A, sizeof *state_);
  FieldOverworldState_Init(state_);
  EXPECT_EQ(FieldOverworldState_GetPlayerLocation(state_)->x, 0);
  EXPECT_EQ(FieldOverworldState_GetMapHistory(state_)->entries[5].valid, 0);
  EXPECT_EQ(FieldOverworldState_GetPlayerData(state_)->avatarState, 0u);
  EXPECT_EQ(FieldOverworldState_GetBlackOutWarpId(state_), 1);
}

TEST_F(OverworldBlocks, TheAccessorsReachTheirFieldsInTheBlock) {
  const Location where = {411, -1, 17, 29, 3};
  FieldOverworldState_SetSpecialLocation(state_, &where);
  FieldOverworldState_SetWeather(state_, 14);
  FieldOverworldState_SetBlackOutWarpId(state_, 7);
  FieldOverworldState_SetCameraType(state_, 2);
  *FieldOverworldState_GetSpecialBGM(state_) = 1150;
  *FieldOverworldState_GetPoisonStepCount(state_) = 3;
  *FieldOverworldState_GetSafariStepCount(state_) = 501;
  *FieldOverworldState_GetSafariBallCount(state_) = 30;
  FieldOverworldState_GetExitLocation(state_)->mapId = 9;
  const u8 *b = (const u8 *)state_;
  auto u16at = [&](u32 off) { return (u32)(b[off] | b[off + 1] << 8); };
  EXPECT_EQ(u16at(60), 411u);  // the special location's map
  EXPECT_EQ(u16at(80), 9u);    // the exit location's map
  EXPECT_EQ(u16at(100), 1150u);
  EXPECT_EQ(u16at(102), 14u);
  EXPECT_EQ(u16at(104), 7u);
  EXPECT_EQ(b[106], 2);
  EXPECT_EQ(u16at(148), 3u);
  EXPECT_EQ(u16at(150), 501u);
  EXPECT_EQ(u16at(152), 30u);
  EXPECT_EQ(std::memcmp(FieldOverworldState_GetSpecialLocation(state_), &where, sizeof where), 0);
  EXPECT_EQ(FieldOverworldState_GetEntranceLocation(state_)->mapId, 0);
  EXPECT_EQ(FieldOverworldState_GetPrevLocation(state_)->mapId, 0);
}

TEST_F(OverworldBlocks, FlyAndBlackOutLocationsComeFromTheSpawnRecord) {
  Location l;
  Location_InitFly(3, &l);
  const fkit::KitSpawn s3 = fkit::KitSpawnLocation(3);
  EXPECT_EQ(l.mapId, s3.flyMap);
  EXPECT_EQ(l.warpId, -1);
  EXPECT_EQ(l.x, s3.flyX);
  EXPECT_EQ(l.z, s3.flyZ);
  EXPECT_EQ(l.faceDirection, 1);
  Location_InitBlackOut(20, &l);
  const fkit::KitSpawn s20 = fkit::KitSpawnLocation(20);
  EXPECT_EQ(l.mapId, s20.blackOutMap);
  EXPECT_EQ(l.x, s20.blackOutX);
  EXPECT_EQ(l.z, s20.blackOutZ);
  EXPECT_EQ(l.faceDirection, 0);
  EXPECT_EQ(gAsserts, 0u);
  // Ids outside 1-20 are reported and read the first record.
  const fkit::KitSpawn s1 = fkit::KitSpawnLocation(1);
  for (u32 bad : {0u, 21u, 0xFFFFu}) {
    Location_InitFly(bad, &l);
    EXPECT_EQ(l.mapId, s1.flyMap) << bad;
  }
  EXPECT_EQ(gAsserts, 3u);
}

TEST_F(OverworldBlocks, WarpLookupsTakeTheFirstValidRecordOfTheMap) {
  const struct {
    u32 map;
    u32 fly, blackOut;
  } cases[] = {
      {203, 3, 0},
      {103, 0, 3},
      {205, 12, 0},  // record 5 has the map first but is no warp target
      {105, 0, 12},
      {208, 8, 0},
      {999, 0, 0},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(GetMapFlyWarpId(c.map), c.fly) << c.map;
    EXPECT_EQ(GetMapBlackOutWarpId(c.map), c.blackOut) << c.map;
  }
}

TEST_F(OverworldBlocks, TheSpawnOnAMapIsTheOneWhoseCellHoldsThePlace) {
  const struct {
    u32 map;
    s32 x, z;
    u32 spawn;
  } cases[] = {
      {208, 256, 33, 8},  // record 8's cell
      {208, 319, 63, 9},  // record 9's cell
      {208, 0, 0, 9},     // neither: the later record
      {208, 256, 70, 9},  // record 8's column but another row
      {203, 0, 0, 3},
      {999, 101, 51, 0},
  };
  for (const auto &c : cases) EXPECT_EQ(GetSpawnIdByMapAndCoords(c.map, c.x, c.z), c.spawn) << c.map << " " << c.x;
}

// What the field system's own operations read: the save and the player's
// location.
class FieldPlaces : public OverworldBlocks {
 protected:
  void SetUp() override {
    OverworldBlocks::SetUp();
    std::memset(&fieldSystem_, 0, sizeof fieldSystem_);
    fieldSystem_.saveData = save_;
    fieldSystem_.location = FieldOverworldState_GetPlayerLocation(state_);
  }
  void TearDown() override {
    f_journal_test::gJournalDateSet = false;
    OverworldBlocks::TearDown();
  }
  static void SetWeatherType(u32 mapId, u8 type) {
    u32 size = 0;
    auto *headers = (MapHeader *)PORT_AssetTestFind("KXEE", "map_header_sMapHeaders", &size);
    ASSERT_EQ(size, MAP_HEADER_COUNT * sizeof(MapHeader));
    headers[mapId].weatherType = type;
  }
  FieldSystem fieldSystem_;
};

TEST_F(FieldPlaces, ArrivingOnAFlyMapUnlocksTheFirstRecordThatUnlocks) {
  VarsFlags *vars = SaveData_GetVarsFlags(save_);
  // Map 205: record 5 unlocks (flag 45), record 12 does not.
  TryUnlockFlyLocationByMap(&fieldSystem_, 205);
  EXPECT_TRUE(SystemFlag_HandleFirstArrivalToZone(vars, 2, 45));
  EXPECT_TRUE(CheckFlyLocationUnlocked(&fieldSystem_, 5));
  EXPECT_FALSE(CheckFlyLocationUnlocked(&fieldSystem_, 12));
  // Map 202: record 2 does not unlock on arrival.
  TryUnlockFlyLocationByMap(&fieldSystem_, 202);
  EXPECT_FALSE(CheckFlyLocationUnlocked(&fieldSystem_, 2));
  TryUnlockFlyLocationByMap(&fieldSystem_, 999);
  for (u32 n = 1; n <= 20; n++) EXPECT_EQ(CheckFlyLocationUnlocked(&fieldSystem_, n), n == 5) << n;
  EXPECT_EQ(gAsserts, 0u);
  // An id past the records checks record 1's flag.
  EXPECT_FALSE(CheckFlyLocationUnlocked(&fieldSystem_, 21));
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(FieldPlaces, CalendarWeatherReadsTheDaysRowSkippingTheLeapDayInCommonYears) {
  const u32 map = fkit::kMapA;
  SetWeatherType(map, 14);
  EXPECT_EQ(FieldSystem_GetWeather(&fieldSystem_, map), 14u);
  SetWeatherType(map, 31);
  EXPECT_EQ(FieldSystem_GetWeather(&fieldSystem_, map), 31u);
  const struct {
    u32 year, month, day, type, row;
  } cases[] = {
      {9, 1, 1, 32, 0},     {9, 2, 28, 33, 58}, {9, 3, 1, 34, 60}, {8, 2, 29, 32, 59},
      {8, 3, 1, 36, 60},    {0, 3, 1, 32, 60},  // 2000 is a leap year
      {9, 12, 31, 35, 365}, {8, 12, 31, 35, 365},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    f_journal_test::gJournalDate = {c.year, c.month, c.day, 0};
    f_journal_test::gJournalDateSet = true;
    SetWeatherType(map, (u8)c.type);
    EXPECT_EQ(FieldSystem_GetWeather(&fieldSystem_, map), fkit::KitYearlyWeather(c.row, c.type - 32));
  }
  EXPECT_EQ(gAsserts, 0u);
  // With a time-change penalty every calendar type reads row 1.
  GameTime_StartPenalty((GameTime *)SaveData_GetGameTime(save_));
  gAsserts = 0;  // the start reads the clock
  for (u32 type : {32u, 36u}) {
    SetWeatherType(map, (u8)type);
    EXPECT_EQ(FieldSystem_GetWeather(&fieldSystem_, map), fkit::KitYearlyWeather(1, type - 32)) << type;
  }
  // A type past the five columns never reads past the row.
  SetWeatherType(map, 40);
  EXPECT_EQ(FieldSystem_GetWeather(&fieldSystem_, map), fkit::KitYearlyWeather(1, 0));
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(FieldPlaces, AValidLocationIsAMapWithAPlaceName) {
  fieldSystem_.location->mapId = (s32)fkit::kMapA;
  EXPECT_TRUE(FieldSystem_IsInValidLocation(&fieldSystem_));
  fieldSystem_.location->mapId = 0;  // label 0
  EXPECT_FALSE(FieldSystem_IsInValidLocation(&fieldSystem_));
  fieldSystem_.location->mapId = 600;  // past the table: header 3's
  EXPECT_TRUE(FieldSystem_IsInValidLocation(&fieldSystem_));
  EXPECT_EQ(gAsserts, 1u);
}

} // namespace f_overworld_state_test
