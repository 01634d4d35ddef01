// The battle tower's field side: choosing the challenge party, the online
// tower application, a link partner's tower data, the streak prizes, the
// tower's seeds and the salon test.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct SaveData;

enum : u32 { BATTLE_TOWER_SALON_MAP = 493 };

// The party menu's record stays published in the cell when the selection
// ends (confirmed or cancelled): the tower's next command reads and frees it.
// The summary shows `pages` (the tower's when null); the frontier lobbies
// choose their challengers through it too.
void BattleTower_SelectVoskel(FieldTask *task, void **argumentCell, u8 mode, u8 summaryMode, u8 minimum, u8 maximum,
                              u8 levelLimit, u8 cursor, const u8 *pages = nullptr);
void BattleTower_StartOnlineApplication(FieldTask *task, u16 valueA, u16 variable, u16 valueB);
void BattleTower_StartReceivePartnerData(FieldTask *task, u16 kind, u16 variable);
// 0 nothing, 1-3 the 20, 50 and 100 prizes given, 4 no room for one.
u32 BattleTower_TryGiveStreakGoods(SaveData *save);
// What TryGiveStreakGoods would answer, 4-6 for a prize already refused.
u32 BattleTower_GetStreakGoodsState(SaveData *save);
u32 BattleTower_AdvanceDailySeed(SaveData *save);
u32 BattleTower_SeedForRoom(SaveData *save);
BOOL FieldSystem_IsInBattleTowerSalon(FieldSystem *fieldSystem);
// Whether `required` creatures of the party can enter together: no eggs,
// no banned species, all species different and, with `checkItems`, no two
// equal held items.
BOOL BattleTower_CheckIfPartyIsEligible(u8 required, SaveData *save, BOOL checkItems);

BOOL BattleTowerSelectChallengersTask(FieldTask *task);
BOOL FieldTask_OnlineBattleTower(FieldTask *task);
BOOL FieldTask_ReceivePartnerData(FieldTask *task);

}  // namespace QZ_NS
