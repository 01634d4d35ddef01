// Moves that put a condition on their target, copy or take something from
// it, set a field condition, or choose their added condition at use: their
// list functions for the move table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

enum : u32 { TRI_ATTACK_STATUSES = 3 };

const BattleEventHandlerRow *MoveEventAddSpiderWeb(u32 *count);
const BattleEventHandlerRow *MoveEventAddTaunt(u32 *count);
const BattleEventHandlerRow *MoveEventAddTorment(u32 *count);
const BattleEventHandlerRow *MoveEventAddEncore(u32 *count);
const BattleEventHandlerRow *MoveEventAddNightmare(u32 *count);
const BattleEventHandlerRow *MoveEventAddCaptivate(u32 *count);
const BattleEventHandlerRow *MoveEventAddCurse(u32 *count);
const BattleEventHandlerRow *MoveEventAddLockOn(u32 *count);
const BattleEventHandlerRow *MoveEventAddGastroAcid(u32 *count);
const BattleEventHandlerRow *MoveEventAddRolePlay(u32 *count);
const BattleEventHandlerRow *MoveEventAddSpite(u32 *count);
const BattleEventHandlerRow *MoveEventAddImprison(u32 *count);
const BattleEventHandlerRow *MoveEventAddGravity(u32 *count);
const BattleEventHandlerRow *MoveEventAddPsychoShift(u32 *count);
const BattleEventHandlerRow *MoveEventAddTriAttack(u32 *count);
const BattleEventHandlerRow *MoveEventAddChatter(u32 *count);

} // namespace QZ_NS
