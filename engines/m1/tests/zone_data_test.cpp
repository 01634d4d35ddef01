// Zone data over the kit's zone headers and side tables: headers through
// the cache and the edition's replacements, music, place names, fly
// positions, side tables, rails and cameras, and the zone tests.
#include "creature_test.h"
#include "m1/player_save.h"
#include "m1/zone_data.h"

using namespace QZ_NS;

namespace m1_zone_data_test {

using ZoneData = m1test::ZoneDataTest;

TEST_F(ZoneData, HeadersMusicPlacesAndPositions) {
  EXPECT_EQ(GetZoneMatrixId(9), 2u);
  EXPECT_EQ(DecideZoneHeaderBGMID(9, 3), 1009u);
  EXPECT_EQ(DecideZoneHeaderBGMID(9, 4), 0u);
  EXPECT_EQ(DecideZoneHeaderBGMID(40, 0), 1033u);  // Morvane keeps it
  EXPECT_EQ(ZoneData_GetPlaceNameID(5), 112);
  EXPECT_EQ(ZoneData_GetPlaceNameID(7), 7);
  EXPECT_EQ(GetZoneEnvFlagsWeather(7), 2u);
  EXPECT_TRUE(GetZoneFlagsEnableCycling(5));
  EXPECT_TRUE(GetZoneFlagsEnableFlyFrom(5));
  EXPECT_FALSE(GetZoneFlagsEnableEscapeRope(5));
  EXPECT_FALSE(GetZoneFlagsEnableCycling(6));
  EXPECT_TRUE(IsZoneSameMatrix(100, 101));
  EXPECT_TRUE(IsZoneSameMatrix(7, 14));
  EXPECT_FALSE(IsZoneSameMatrix(7, 8));
  EXPECT_TRUE(IsZoneInHarrowmarch(60));
  // A spawn at a zone without rails stands at its fly position times 65536.
  ZoneSpawnInfo info;
  LoadZoneSpawnInfoCheckRail(&info, 5);
  VEC_Vec p;
  GetPlayerZoneStateWPos(&info, &p);
  EXPECT_EQ(p.x, 10 << 16);
  EXPECT_EQ(p.y, 2 << 16);
  EXPECT_EQ(p.z, 20 << 16);
  EXPECT_FALSE(GetZoneSpawnInfoIsRail(&info));
  LoadZoneSpawnInfoCheckRail(&info, 20);
  EXPECT_TRUE(GetZoneSpawnInfoIsRail(&info));
  // Zones past the header file read a cleared header.
  EXPECT_EQ(GetZoneMatrixId(500), 0u);
}

TEST_F(ZoneData, SideTablesRailsCamerasAndReplacements) {
  EXPECT_EQ(GetZoneFogIndex(5), 7u);
  EXPECT_EQ(GetZoneFogIndex(8), 1u);
  EXPECT_EQ(GetZoneFogIndex(9), 0x0FFFFFFFu);
  EXPECT_EQ(GetZoneStaticLightDataIndex(5), 9u);
  EXPECT_EQ(GetZoneStaticLightDataIndex(6), 0x0FFFFFFFu);
  EXPECT_EQ(GetZoneFlashFlags(6), 3u);
  EXPECT_EQ(GetZoneFlashFlags(5), 0u);
  EXPECT_EQ(GetRailIDForZone(20), 3);
  EXPECT_EQ(GetRailIDForZone(21), -1);
  EXPECT_TRUE(IsZonesWithRailsArrayHasZoneID(21));
  EXPECT_EQ(GetCameraIDForZone(30), 2u);
  EXPECT_EQ(GetCameraIDForZone(31), 0xFFFFu);
  // Morvane starts with both replacements off.
  EXPECT_EQ(GetVersionedMapChangeZoneNum(10), 10u);
  EXPECT_EQ(DecideZoneHeaderBGMID(10, 0), 1010u);
  SetAllowVersionSpecificZone(0, TRUE);
  EXPECT_EQ(GetVersionedMapChangeZoneNum(10), 11u);
  EXPECT_EQ(DecideZoneHeaderBGMID(10, 0), 1011u);
  EXPECT_EQ(GetVersionedMapChangeZoneNum(12), 12u);
  SetAllowVersionSpecificZone(2, TRUE);  // past the two: nothing
  EXPECT_EQ(GetVersionedMapChangeZoneNum(12), 12u);
  struct Case {
    BOOL (*test)(u32);
    u32 zone;
    BOOL holds;
  } tests[] = {{GetZoneIsUnionRoom, 422, TRUE},     {IsZoneGameCommDisabled, 151, TRUE},
               {IsZoneGameCommDisabled, 52, TRUE},   {IsZoneGameCommDisabled, 53, FALSE},
               {IsZoneNormal, 76, FALSE},            {IsZoneNormal, 284, FALSE},
               {IsZoneNormal, 7, TRUE},              {GetZoneIsTessariAny, 316, TRUE},
               {IsZoneTessariEdgeColorTable, 289, TRUE}, {IsZoneVisitorTown, 218, TRUE},
               {IsZoneOskvarRuinsOutside, 246, FALSE}, {IsZoneOskvarRuinsFlashRock, 246, TRUE},
               {IsZoneFerrowickStadium, 264, TRUE},  {GetIsZoneRoute14Or15, 378, TRUE},
               {IsMetLocationTessari, 105, TRUE},    {IsMetLocationTessari, 106, FALSE}};
  for (const Case &c : tests) EXPECT_EQ(c.test(c.zone), c.holds) << c.zone;
}

TEST_F(ZoneData, FriendshipGainsInThePlaceTheCreatureWasMet) {
  const s8 two[3] = {2, 2, 2};
  PartyVsk r = Make(1, 5);
  Set(&r, 152, 11);
  Set(&r, 150, 112);
  happinessIncrement(&r, two, 5, 0);  // zone 5 shows place name 112
  EXPECT_EQ(Get(&r, 9), 70u + 2 + 1 + 1);
  happinessIncrement(&r, two, 6, 0);
  EXPECT_EQ(Get(&r, 9), 74u + 2 + 1);
}

} // namespace m1_zone_data_test
