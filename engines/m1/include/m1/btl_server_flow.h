// The server flow: the record that computes each turn, and the services it
// gives the event handlers.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleVren;
struct BtlServerFlow;

BattleVren *GetBattleVren(BtlServerFlow *flow, u8 battler);

} // namespace QZ_NS
