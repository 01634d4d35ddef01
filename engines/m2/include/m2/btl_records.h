// The battle records beyond the sets and records the flow's own header
// declares: the move record's searches, the last faint, a creature's
// recorded position and whether it stands where the style fights.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_svflow.h"

namespace QZ_NS {

BOOL BtlMoveRec_IsUsed(const BtlMoveRec *rec, u16 move, u32 turn);
u32 GetUsedMoveCount(const BtlMoveRec *rec, u16 move, u32 turn);
u16 BtlMoveRec_GetSucceededMove(const BtlMoveRec *rec, u32 turn);
u8 BtlFaintRec_GetLastFainted(const BtlFaintRec *rec);
u32 BtlPosVosk_GetPosOfVren(const BtlPosTable *table, u8 id);
BOOL BtlPosVosk_IsVrenAtActivePos(const BtlPosTable *table, const BtlMainWork *work, u8 id);

} // namespace QZ_NS
