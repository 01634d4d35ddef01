// The frontier block numbers every statistic once; ids of 100 and above
// repeat per online friend. The facilities ask here for an id by kind and
// battle mode (0 single, 1 double, 2 multi, 3 link multi).
#include "f/frontier_stats.h"

#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

// A statistic's ids for modes 0-3; any other mode gets 0.
u32 ByMode(u8 mode, u32 single, u32 dbl, u32 multi, u32 link) {
  switch (mode) {
    case 0: return single;
    case 1: return dbl;
    case 2: return multi;
    case 3: return link;
    default: return 0;
  }
}

// The tower also has mode 4 (online) and 6 (a second link multi).
u32 TowerByMode(u8 mode, u32 first, u32 online, u32 second) {
  // Record and latest streak sit side by side, so modes are two apart: mode 2 gives 4 for the
  // record (first 0) and 5 for the latest (first 1).
  if (mode <= 3) return first + 2 * mode;
  if (mode == 4) return online;
  if (mode == 6) return second;
  ErrorHandling_AssertFail();
  return 0;
}

// A level's block holds four statistics: record and latest streak, record and latest trade count.
// The single record streak is 10 at level 0 and 14 at level 1, and double starts at 18, so a level
// above 1 would run into the next mode's ids.
u32 Level(u8 level) { return 4u * level; }

}  // namespace

u32 BattleFrontierStats_GetTowerRecordStreakIndex(u8 mode) { return TowerByMode(mode, 0, 8, 112); }
u32 BattleFrontierStats_GetTowerLatestStreakIndex(u8 mode) { return TowerByMode(mode, 1, 9, 113); }

u32 BattleFrontierStats_GetFactoryRecordStreakIdx(u8 level, u8 mode) { return ByMode(mode, 10, 18, 26, 114) + Level(level); }
u32 BattleFrontierStats_GetFactoryLatestStreakIdx(u8 level, u8 mode) { return ByMode(mode, 11, 19, 27, 115) + Level(level); }
u32 BattleFrontierStats_GetFactoryRecordTradeCountIndex(u8 level, u8 mode) {
  return ByMode(mode, 12, 20, 28, 116) + Level(level);
}
u32 BattleFrontierStats_GetFactoryLatestTradeCountIndex(u8 level, u8 mode) {
  return ByMode(mode, 13, 21, 29, 117) + Level(level);
}

u32 BattleFrontierStats_GetHallCurrentStreakIndex(u8 mode) { return ByMode(mode, 34, 46, 58, 122); }
u32 BattleFrontierStats_GetHallLatestStreakIndex(u8 mode) { return ByMode(mode, 35, 47, 59, 123); }
u32 BattleFrontierStats_GetHallLatestSpeciesIndex(u8 mode) { return ByMode(mode, 36, 48, 60, 124); }
// Two type ranks share one statistic.
u32 BattleFrontierStats_GetHallCurrentTypeRanksIndex(u8 mode, u8 type) {
  // Types 0 and 1 share 37 and types 16 and 17 share 45, just below the double block at 46. A type
  // of 18 or more would spill into the next block.
  return ByMode(mode, 37, 49, 61, 125) + type / 2u;
}

u32 BattleFrontierStats_GetHallRecordStreakIndex(u8 mode) {
  // The result is the mode itself for 0 to 2. Link multi asserts and falls back to multi's 2.
  if (mode == 3) {
    ErrorHandling_AssertFail();
    return 2;
  }
  return mode <= 2 ? mode : 0;
}

u32 BattleFrontierStats_GetCastleRecordStreakIndex(u8 mode) { return ByMode(mode, 70, 78, 86, 134); }
u32 BattleFrontierStats_GetCastleLatestStreakIndex(u8 mode) { return ByMode(mode, 71, 79, 87, 135); }
u32 BattleFrontierStats_GetCastleLatestCPIndex(u8 mode) { return ByMode(mode, 72, 80, 88, 136); }
u32 BattleFrontierStats_GetCastleSpentCPIndex(u8 mode) { return ByMode(mode, 73, 81, 89, 137); }
u32 BattleFrontierStats_GetCastleRecordCPIndex(u8 mode) { return ByMode(mode, 74, 82, 90, 138); }
// There is room for rank kinds 0 to 2: single uses 75 to 77, and 78 is already the double record
// streak.
u32 BattleFrontierStats_GetCastleRankIndex(u8 mode, u8 rankKind) { return ByMode(mode, 75, 83, 91, 139) + rankKind; }

u32 BattleFrontierStats_GetArcadeCurrentStreakIndex(u8 mode) { return ByMode(mode, 94, 96, 98, 142); }
u32 BattleFrontierStats_GetArcadeLatestStreakIndex(u8 mode) { return ByMode(mode, 95, 97, 99, 143); }

// Ids below 100 belong to no friend and get 255; the link multi ids, 112 and up, ask for the host
// friend.
u8 BattleFrontierStats_GetHostFriendIdx(u32 statId) { return statId >= 100 ? (u8)QorvantYTC_GetHostFriendIdx() : 255; }

u32 GetPartnerGameCode(void) {
  // The XOR turns net id 0 into 1 and 1 into 0, so this finds the other side only in a session of
  // two.
  const TrainerInfo *partner = CommInfo_TrainerInfo(CommSys_CurNetId() ^ 1);
  if (!partner) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return TrainerInfo_GameCode(partner);
}

BOOL FrontierLink_IsPartnerCompatible(SaveData *save) {
  // The player's own code is tested first; when its low byte is 0 the partner's record is not
  // looked up at all.
  if ((TrainerInfo_GameCode((const TrainerInfo *)SaveData_GetTrainerInfo(save)) & 0xFF) == 0) return TRUE;
  return GetPartnerGameCode() == 0;
}

}  // namespace QZ_NS
