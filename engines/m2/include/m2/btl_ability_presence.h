// Entry announcement and field-presence abilities: what they announce or
// reveal when their owner arrives, and the factors they silence, the escapes
// they stop or allow and the PP they cost while the owner stands.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

struct BtlServerFlow;

enum : u32 { BTL_KLUTZ_WORKING_ITEMS = 13 };

const BattleEventHandlerRow *HandlerPressure(u32 *word);
const BattleEventHandlerRow *HandlerMoldBreaker(u32 *word);
const BattleEventHandlerRow *HandlerUnnerve(u32 *word);
const BattleEventHandlerRow *HandlerInfiltrator(u32 *word);
const BattleEventHandlerRow *HandlerDamp(u32 *word);
const BattleEventHandlerRow *HandlerKlutz(u32 *word);
const BattleEventHandlerRow *HandlerForewarn(u32 *word);
const BattleEventHandlerRow *HandlerAnticipation(u32 *word);
const BattleEventHandlerRow *HandlerFrisk(u32 *word);
const BattleEventHandlerRow *HandlerShadowTag(u32 *word);
const BattleEventHandlerRow *HandlerArenaTrap(u32 *word);
const BattleEventHandlerRow *HandlerMagnetPull(u32 *word);
const BattleEventHandlerRow *HandlerRunAway(u32 *word);

// Whether any move of the other creature threatens the owner.
BOOL CheckAnticipationVren(BtlServerFlow *flow, u8 owner, u8 other);

BOOL HandlerMoldBreakerSkipCheck(BattleEventItem *self, BtlServerFlow *flow, u32 factor, u32 event, u16 subId, u8 ownerId);
BOOL HandlerUnnerveSkipCheck(BattleEventItem *self, BtlServerFlow *flow, u32 factor, u32 event, u16 subId, u8 ownerId);
BOOL HandlerInfiltratorSkipCheck(BattleEventItem *self, BtlServerFlow *flow, u32 factor, u32 event, u16 subId, u8 ownerId);
BOOL HandlerDampSkipCheck(BattleEventItem *self, BtlServerFlow *flow, u32 factor, u32 event, u16 subId, u8 ownerId);
BOOL HandlerKlutzSkipCheck(BattleEventItem *self, BtlServerFlow *flow, u32 factor, u32 event, u16 subId, u8 ownerId);

} // namespace QZ_NS
