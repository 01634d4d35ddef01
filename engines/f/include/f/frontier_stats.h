// Where each facility's statistics sit in the frontier block's one
// numbered list, by facility, kind and battle mode; and the two link
// tests the tower and the frontier ask before a link battle.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

u32 BattleFrontierStats_GetTowerRecordStreakIndex(u8 mode);
u32 BattleFrontierStats_GetTowerLatestStreakIndex(u8 mode);
u32 BattleFrontierStats_GetFactoryRecordStreakIdx(u8 level, u8 mode);
u32 BattleFrontierStats_GetFactoryLatestStreakIdx(u8 level, u8 mode);
u32 BattleFrontierStats_GetFactoryRecordTradeCountIndex(u8 level, u8 mode);
u32 BattleFrontierStats_GetFactoryLatestTradeCountIndex(u8 level, u8 mode);
u32 BattleFrontierStats_GetHallCurrentStreakIndex(u8 mode);
u32 BattleFrontierStats_GetHallLatestStreakIndex(u8 mode);
u32 BattleFrontierStats_GetHallLatestSpeciesIndex(u8 mode);
u32 BattleFrontierStats_GetHallCurrentTypeRanksIndex(u8 mode, u8 type);
// The hall's own record list: 0, 1 or 2.
u32 BattleFrontierStats_GetHallRecordStreakIndex(u8 mode);
u32 BattleFrontierStats_GetCastleRecordStreakIndex(u8 mode);
u32 BattleFrontierStats_GetCastleLatestStreakIndex(u8 mode);
u32 BattleFrontierStats_GetCastleLatestCPIndex(u8 mode);
u32 BattleFrontierStats_GetCastleSpentCPIndex(u8 mode);
u32 BattleFrontierStats_GetCastleRecordCPIndex(u8 mode);
u32 BattleFrontierStats_GetCastleRankIndex(u8 mode, u8 rankKind);
u32 BattleFrontierStats_GetArcadeCurrentStreakIndex(u8 mode);
u32 BattleFrontierStats_GetArcadeLatestStreakIndex(u8 mode);
// 255 (the player's own) below 100, else the online host's friend.
u8 BattleFrontierStats_GetHostFriendIdx(u32 statId);

u32 GetPartnerGameCode(void);
BOOL FrontierLink_IsPartnerCompatible(SaveData *save);

}  // namespace QZ_NS
