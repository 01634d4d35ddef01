// The player save over a new save of the game's start-up, and the location
// records a map change builds.
#include <cstring>

#include "creature_test.h"
#include "m1/event_work.h"
#include "m1/game_data.h"
#include "m1/player_save.h"
#include "m1/save_control.h"

using namespace QZ_NS;

namespace m1_player_save_test {

// The first test starts the game with GameInit() for a save to work on; the second only fills
// records on its own stack.
class PlayerSave : public m1test::CreatureTest {};

TEST_F(PlayerSave, ANewSaveShowsNoPlaceNameAndCountsNothing) {
  GameInit();
  u8 *block = SaveControl_GetPlayerSave(SaveControl_GetInstance());
  EXPECT_EQ(PlayerSave_GetPlaceNameZoneID(block), 427);
  EXPECT_EQ(PlayerSave_GetEggCycleSubsteps(block), 0u);
  EXPECT_EQ(PlayerSave_GetHappinesStepCounter(block), 0);
  EXPECT_EQ(PlayerSave_GetOskvarRuinsStepCounter(block), 0);
  PlayerSave_SetEggCycleSubsteps(block, 0x12345678);
  PlayerSave_SetOskvarRuinsStepCounter(block, 300);
  // The substeps are stored from byte 120, low byte first, so 0x12345678 puts 0x78 there.
  EXPECT_EQ(block[120], 0x78);
  EXPECT_EQ(PlayerSave_GetOskvarRuinsStepCounter(block), 300);
  // The getter hands out a pointer into the block at offset 56, not a copy, so writing through it
  // changes the save.
  EXPECT_EQ(PlayerSave_GetNextSpawnZone(block), (ZoneSpawnInfo *)(block + 56));
  // The mirrored fields of the player state, at 128-155.
  PlayerState state;
  u8 *raw = (u8 *)&state;
  // Byte i holds i + 1, so any value found later tells which state byte it came from: a 17 can
  // only be byte 16.
  for (u32 i = 0; i < sizeof state; i++) raw[i] = (u8)(i + 1);
  SaveControl_SavePlayerState(SaveControl_GetInstance(), &state);
  u8 location[28];
  SaveControl_GetPlayerLocation(SaveControl_GetInstance(), location);
  EXPECT_EQ(location[0], 1);
  EXPECT_EQ(location[4], 5);
  EXPECT_EQ(location[16], 17);
  EXPECT_EQ(location[26], 28);  // state byte 27
  EXPECT_EQ(location[27], 65);  // state byte 64
  PlayerState back;
  // Zeroed first, so a byte that the load does not restore stays 0 and can be told from a mirrored
  // one.
  std::memset(&back, 0, sizeof back);
  SaveControl_LoadPlayerState(SaveControl_GetInstance(), &back);
  EXPECT_EQ(((u8 *)&back)[64], 65);
  EXPECT_EQ(((u8 *)&back)[2], 0);  // not mirrored
}

TEST_F(PlayerSave, LocationRecordsOnTheGridAndOnRails) {
  ZoneSpawnInfo info;
  SetupZoneWarpArrivalGrid(&info, 12, 3, 4, 7, 0x10000, -0x20000, 0x30000);
  EXPECT_EQ(info.kind, 0u);
  EXPECT_EQ(info.warp, 3);
  EXPECT_FALSE(GetZoneSpawnInfoIsRail(&info));
  VEC_Vec p;
  GetPlayerZoneStateWPos(&info, &p);
  EXPECT_EQ(p.y, -0x20000);
  SetupZoneWarpArrivalRail(&info, 12, 3, 4, 7, 10, 20, 30);
  EXPECT_TRUE(GetZoneSpawnInfoIsRail(&info));
  u16 x, z, y;
  // The rail position is packed as x in bytes 0-1, then z in 4-5 and y in 6-7, so the last two lie
  // in the opposite order to the arguments 20 and 30.
  std::memcpy(&x, info.position, 2);
  std::memcpy(&z, info.position + 4, 2);
  std::memcpy(&y, info.position + 6, 2);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(z, 30);
  EXPECT_EQ(info.position[2], 1);
  EXPECT_EQ(info.position[3], ConvDirToRailDir(3));  // warp right is facing right
  CreateZoneChangeData(&info, 40, 1, 0, 0, 0);
  EXPECT_EQ(info.kind, 1u);
  // A zone change made without a warp stores -1 here.
  EXPECT_EQ(info.warp, -1);
  EXPECT_EQ(info.parameter, 0);
  VEC_Vec q = {5, 6, 7};
  // Set by hand so that the next call is seen to clear it: a world position puts the record back
  // on the grid.
  info.onRail = 1;
  SetPlayerZoneStateWPos(&info, &q);
  EXPECT_FALSE(GetZoneSpawnInfoIsRail(&info));
  LoadRoglifeCitySpawnInfo(&info);
  EXPECT_EQ(info.zone, 391);
  EXPECT_EQ(info.direction, 2);
  struct Case {
    u32 in, out;
  } warpToDir[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {0, 1}, {9, 1}}, dirToWarp[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {7, 2}};
  // Warp directions are the plain ones plus one. Values out of range fall back to direction 1 here
  // and to warp direction 2 in the reverse table, which name the same direction.
  for (const Case &c : warpToDir) EXPECT_EQ(ConvWarpDirToDir(c.in), c.out) << c.in;
  for (const Case &c : dirToWarp) EXPECT_EQ(ConvDirToWarpDir(c.in), c.out) << c.in;
}

} // namespace m1_player_save_test
