// Form change, copy and disguise abilities: forms by the weather or the HP,
// an opponent's ability or whole appearance copied, a disguise kept until
// hit; their handler sets for the ability table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

struct BtlServerFlow;

const BattleEventHandlerRow *HandlerForecast(u32 *word);
const BattleEventHandlerRow *HandlerFlowerGift(u32 *word);
const BattleEventHandlerRow *HandlerZenMode(u32 *word);
const BattleEventHandlerRow *HandlerTrace(u32 *word);
const BattleEventHandlerRow *HandlerImposter(u32 *word);
const BattleEventHandlerRow *HandlerIllusion(u32 *word);

void CommonForecastFormChange(BtlServerFlow *flow, u8 owner, u32 weather);
void CommonForecastOff(BattleEventItem *item, BtlServerFlow *flow, u8 owner);
BOOL CheckFlowerGiftEnableVoskel(BtlServerFlow *flow, u8 owner);
void CommonFlowerGiftFormChange(BattleEventItem *item, BtlServerFlow *flow, u8 owner, u32 form, BOOL popup);
void CommonIllusionBreak(BattleEventItem *item, BtlServerFlow *flow, u8 owner);

} // namespace QZ_NS
