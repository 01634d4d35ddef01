// The battlers' types, sides and partners as the animations name them,
// where their pictures stand by default, which way an effect mirrors, and
// the plane geometry the per-move code shares.
#include "f/battle_anim_util.h"

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "host/asset.h"

#include "f/battle_anim_system.h"
#include "f/services.h"

namespace QZ_NS {

// Default picture positions (x, y), two rows of six.
QZ_MACHDATA static s16 sBattleAnimBattlerPositions[2][6][2];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_util_sBattleAnimBattlerPositions", sBattleAnimBattlerPositions, "s16")

u8 BattleAnimUtil_GetBattlerType(BattleAnimSystem *system, u32 battler) {
  return BattleAnimSystem_GetBattlerType(system, battler);
}

u32 BattleAnimUtil_GetBattlerSide(BattleAnimSystem *system, u32 battler) {
  const u8 type = BattleAnimUtil_GetBattlerType(system, battler);
  if (type > 5) return 0;
  return (type & 1) ? 4 : 3;
}

u32 BattleAnimUtil_GetBattlerOfType(BattleAnimSystem *system, u32 type) {
  for (u32 b = 0; b < 4; b++)
    if (BattleAnimUtil_GetBattlerType(system, b) == type) return b;
  return 0;
}

u32 BattleAnimUtil_GetAlliedBattler(BattleAnimSystem *system, u32 battler) {
  static constexpr u8 kPartner[6] = {0, 1, 4, 5, 2, 3};
  const u8 type = BattleAnimUtil_GetBattlerType(system, battler);
  if (type < 2) return type;
  if (type <= 5)
    for (u32 b = 0; b < 4; b++)
      if (BattleAnimUtil_GetBattlerType(system, b) == kPartner[type]) return b;
  // No partner: the battler stands for itself, so no caller reads past
  // the four.
  ErrorHandling_AssertFail();
  return battler & 3;
}

u32 BattleAnimUtil_GetOpposingBattlerType(u32 type) {
  if (type > 5) return ErrorHandling_AssertFail(), 0;
  return type ^ 1;
}

void BattleAnimUtil_GetBattlerTypeDefaultPos2(u32 row, u32 column, s16 *x, s16 *y) {
  if (row > 1 || column > 5) row = column = 0;
  if (x) *x = sBattleAnimBattlerPositions[row][column][0];
  if (y) *y = sBattleAnimBattlerPositions[row][column][1];
}

void BattleAnimUtil_GetBattlerDefaultPos2(BattleAnimSystem *system, u32 battler, s16 *x, s16 *y) {
  battler &= 3;
  if (BattleAnimSystem_IsContest(system)) BattleAnimUtil_GetBattlerTypeDefaultPos2(0, battler + 2, x, y);
  else if (BattleAnimSystem_IsDoubleBattle(system))
    BattleAnimUtil_GetBattlerTypeDefaultPos2(battler < 2 ? 0 : 1, battler < 2 ? battler + 4 : battler - 2, x, y);
  else BattleAnimUtil_GetBattlerTypeDefaultPos2(0, battler, x, y);
}

s16 BattleAnimUtil_GetBattlerPos(BattleAnimSystem *system, u32 battler, u32 coordinate) {
  const u32 row = BattleAnimSystem_IsDoubleBattle(system) ? 1 : 0;
  u32 column = BattleAnimUtil_GetBattlerType(system, battler) + (BattleAnimSystem_IsContest(system) ? 2 : 0);
  if (column > 5) column = 0;  // a slot without a creature reads the first
  s16 x = 0, y = 0;
  BattleAnimUtil_GetBattlerTypeDefaultPos2(row, column, &x, &y);
  switch (coordinate) {
  case 0:
  case 2: return x;
  case 1:
  case 3: return y;
  default: return ErrorHandling_AssertFail(), 0;
  }
}

s32 BattleAnimUtil_GetTransformDirectionX(BattleAnimSystem *system, u32 battler) {
  const u32 side = BattleAnimUtil_GetBattlerSide(system, battler);
  if (BattleAnimSystem_IsContest(system)) return side == 3 ? -1 : 1;
  return side == 4 ? -1 : 1;
}

s32 BattleAnimUtil_GetTransformDirectionY(BattleAnimSystem *system, u32 battler) {
  return BattleAnimUtil_GetBattlerSide(system, battler) == 4 ? -1 : 1;
}

void BattleAnimUtil_GetXYMean(s16 x1, s16 y1, s16 x2, s16 y2, s16 *meanX, s16 *meanY) {
  *meanX = (s16)(((s32)x1 + x2) / 2);
  *meanY = (s16)(((s32)y1 + y2) / 2);
}

void BattleAnimUtil_DistanceBetween(s16 x1, s16 y1, s16 x2, s16 y2, s32 *distance) {
  const s32 dx = (s16)(x1 - x2), dy = (s16)(y2 - y1);
  *distance = FX_Sqrt((dy * dy + dx * dx) * 4096);
}

void BattleAnimUtil_CalcAngleFromPoints(s16 x1, s16 y1, s16 x2, s16 y2, u16 *angle) {
  const s32 dx = (s16)(x1 - x2), dy = (s16)(y2 - y1);
  u16 a = FX_Atan2Idx(dy * 4096, dx * 4096);
  if (a != 0 && dy < 0) a = (u16)(0x7FFF - a);
  *angle = a;
}

void UnusedSpriteFunc(void) {}

}  // namespace QZ_NS
