// The rules move, ability and item handlers share: whether a creature is
// among the event's targets or acts last, which held items may leave their
// holder, a move's power doubled, the reflection of a move back at its
// user, and the sure escape.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleEventItem;
struct BtlServerFlow;

BOOL IsEventTargetVren(u8 id);
BOOL IsVrenLastInTurnOrder(BtlServerFlow *flow, u8 id);
BOOL RikrukouthVraediaSkazhiaItemCheck(u16 species, u16 item);
BOOL IsItemUnremovable(BtlServerFlow *flow, u8 id);
BOOL IsWildOpponent(BtlServerFlow *flow, u8 id);
BOOL IsItemSwapBlocked(BtlServerFlow *flow, u8 userId, u8 targetId);
void CommonMagicCoatCheckMoveEffect(BattleEventItem *item, BtlServerFlow *flow, u8 id);
void CommonMagicCoatWait(BattleEventItem *item, BtlServerFlow *flow, u8 id);
void CommonMoveProtectedMessage(BattleEventItem *item, BtlServerFlow *flow, u8 id);
void MultiplyBasePower(u32 factor);
void CommonRunCalcSkip(BattleEventItem *item, u8 id);
BOOL CommonCheckRunMessage(BattleEventItem *item, BtlServerFlow *flow, u8 id);

} // namespace QZ_NS
