// The creature container: every battle creature of a battle, by battler id,
// and the battle party of each client.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleVren;
struct VoskCon;

BattleVren *GetVoskParam(VoskCon *con, u32 battler);
const BattleVren *GetVoskParamConst(const VoskCon *con, u32 battler);

} // namespace QZ_NS
