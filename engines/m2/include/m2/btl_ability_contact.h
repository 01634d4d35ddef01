// Abilities that answer a hit, a contact or a condition received by giving
// something back to the attacker: their handler sets for the ability table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

struct BtlServerFlow;

const BattleEventHandlerRow *HandlerStatic(u32 *word);
const BattleEventHandlerRow *HandlerPoisonPoint(u32 *word);
const BattleEventHandlerRow *HandlerFlameBody(u32 *word);
const BattleEventHandlerRow *HandlerEffectSpore(u32 *word);
const BattleEventHandlerRow *HandlerCuteCharm(u32 *word);
const BattleEventHandlerRow *HandlerPoisonTouch(u32 *word);
const BattleEventHandlerRow *HandlerRoughSkin(u32 *word);
const BattleEventHandlerRow *HandlerAftermath(u32 *word);
const BattleEventHandlerRow *HandlerCursedBody(u32 *word);
const BattleEventHandlerRow *HandlerMummy(u32 *word);
const BattleEventHandlerRow *HandlerColorChange(u32 *word);
const BattleEventHandlerRow *HandlerPickpocket(u32 *word);
const BattleEventHandlerRow *HandlerSynchronize(u32 *word);
const BattleEventHandlerRow *HandlerLiquidOoze(u32 *word);

// The owner, as the defender of a contact move that hit it and not its
// substitute, gives the attacker the condition when the roll succeeds.
void CommonContactStatusAbility(BtlServerFlow *flow, u8 owner, u32 condition, u32 value, u32 percent);

} // namespace QZ_NS
