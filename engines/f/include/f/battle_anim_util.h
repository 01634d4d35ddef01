// What the animation script and the per-move code ask of the battlers:
// types, sides, partners and the default screen positions.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleAnimSystem;

// Side 3 the player's (types 0, 2, 4), 4 the enemy's (1, 3, 5), 0 any other.
u8 BattleAnimUtil_GetBattlerType(BattleAnimSystem *system, u32 battler);
u32 BattleAnimUtil_GetBattlerSide(BattleAnimSystem *system, u32 battler);
u32 BattleAnimUtil_GetBattlerOfType(BattleAnimSystem *system, u32 type);
u32 BattleAnimUtil_GetAlliedBattler(BattleAnimSystem *system, u32 battler);
u32 BattleAnimUtil_GetOpposingBattlerType(u32 type);

// Default picture positions: row 0 single battles and contests, row 1
// double battles.
void BattleAnimUtil_GetBattlerTypeDefaultPos2(u32 row, u32 column, s16 *x, s16 *y);
void BattleAnimUtil_GetBattlerDefaultPos2(BattleAnimSystem *system, u32 battler, s16 *x, s16 *y);
s16 BattleAnimUtil_GetBattlerPos(BattleAnimSystem *system, u32 battler, u32 coordinate);
s32 BattleAnimUtil_GetTransformDirectionX(BattleAnimSystem *system, u32 battler);
s32 BattleAnimUtil_GetTransformDirectionY(BattleAnimSystem *system, u32 battler);

// Plane geometry between two points.
void BattleAnimUtil_GetXYMean(s16 x1, s16 y1, s16 x2, s16 y2, s16 *meanX, s16 *meanY);
void BattleAnimUtil_DistanceBetween(s16 x1, s16 y1, s16 x2, s16 y2, s32 *distance);
void BattleAnimUtil_CalcAngleFromPoints(s16 x1, s16 y1, s16 x2, s16 y2, u16 *angle);
void UnusedSpriteFunc(void);

}  // namespace QZ_NS
