// Variable-power moves: their list functions for the move table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

// Gives the move table one function per move, which returns a read-only array of event handler
// rows and takes a pointer for the row count, since the bare row pointer carries no length. The
// signatures are identical, so a single function pointer type fits them all; changing one would
// break that match.
const BattleEventHandlerRow *MoveAddFlail(u32 *count);
const BattleEventHandlerRow *MoveAddEruption(u32 *count);
const BattleEventHandlerRow *MoveAddCrushGrip(u32 *count);
const BattleEventHandlerRow *MoveAddBrine(u32 *count);
const BattleEventHandlerRow *MoveAddWakeUpSlap(u32 *count);
const BattleEventHandlerRow *MoveAddSmellingSalts(u32 *count);
const BattleEventHandlerRow *MoveAddTrumpCard(u32 *count);
const BattleEventHandlerRow *MoveAddPunishment(u32 *count);
const BattleEventHandlerRow *MoveAddFacade(u32 *count);
const BattleEventHandlerRow *MoveAddPayback(u32 *count);
const BattleEventHandlerRow *MoveAddReturn(u32 *count);
const BattleEventHandlerRow *MoveAddFrustration(u32 *count);
const BattleEventHandlerRow *MoveAddFuryCutter(u32 *count);
const BattleEventHandlerRow *MoveAddAssurance(u32 *count);
const BattleEventHandlerRow *MoveAddPresent(u32 *count);
const BattleEventHandlerRow *MoveAddMagnitude(u32 *count);

} // namespace QZ_NS
