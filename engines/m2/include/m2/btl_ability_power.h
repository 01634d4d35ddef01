// The handler sets of the abilities that change an attacker's power and
// damage, its move's type and hits, recoil and added effects.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

struct BtlServerFlow;

const BattleEventHandlerRow *AbilityEventAdd_HugePower(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Hustle(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Guts(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_PlusMinus(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Blaze(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Torrent(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Overgrow(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Swarm(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Defeatist(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Technician(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_IronFist(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Reckless(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Rivalry(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Analytic(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_SandForce(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_ToxicBoost(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_FlareBoost(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_SheerForce(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Adaptability(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_TintedLens(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Sniper(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Normalize(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Scrappy(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_SkillLink(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_RockHead(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_SereneGrace(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Stench(u32 *word);

// Whether Sheer Force trades the move's added effect for power.
BOOL IsAffectedBySheerForce(u32 move);
// Whether a living creature beside the owner on its side has the ability in
// effect; `scratch` holds the side's creatures (BTL_POSITIONS ids).
BOOL CheckAllyHasAbility(BtlServerFlow *flow, u8 owner, u8 *scratch, u32 ability);

} // namespace QZ_NS
