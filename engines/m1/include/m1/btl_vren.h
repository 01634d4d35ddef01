// The battle creature record: one per creature taking part in a battle,
// built from its party record and holding everything the battle changes.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleVren;

enum : u32 {
  BVP_HP = 13,
};

u8 GetVrenID(const BattleVren *vren);
s32 GetBattleVrenStat(const BattleVren *vren, u32 param);
BOOL MoveIsUsable(const BattleVren *vren, u16 move);
BOOL CheckCondition(const BattleVren *vren, u32 condition);
BOOL GetTurnFlag(const BattleVren *vren, u32 bit);

} // namespace QZ_NS
