// Status moves that act on their user, its party or every creature at once:
// their list functions for the move table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

enum : u32 { ACUPRESSURE_STATS = 7 };

const BattleEventHandlerRow *MoveEventAddRest(u32 *count);
const BattleEventHandlerRow *MoveEventAddRefresh(u32 *count);
const BattleEventHandlerRow *MoveEventAddAromatherapy(u32 *count);
const BattleEventHandlerRow *MoveEventAddHealBell(u32 *count);
const BattleEventHandlerRow *MoveEventAddMorningSun(u32 *count);
const BattleEventHandlerRow *MoveEventAddBellyDrum(u32 *count);
const BattleEventHandlerRow *MoveEventAddAcupressure(u32 *count);
const BattleEventHandlerRow *MoveEventAddMemento(u32 *count);
const BattleEventHandlerRow *MoveEventAddHaze(u32 *count);
const BattleEventHandlerRow *MoveEventAddSplash(u32 *count);
const BattleEventHandlerRow *MoveEventAddMagnetRise(u32 *count);
const BattleEventHandlerRow *MoveEventAddRoost(u32 *count);

} // namespace QZ_NS
