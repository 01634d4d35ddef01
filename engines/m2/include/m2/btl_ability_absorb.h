// The handler sets of the abilities that make a type of move (or a kind of
// move) miss their owner, often healing or raising it instead, that draw a
// type of move onto the owner, keep it off the ground or bounce moves back;
// and the table of the abilities that absorb each type.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

enum : u32 { TYPE_ABSORBING_ROWS = 4, TYPE_ABSORBING_ABILITIES = 4 };

// A move type, then the abilities that absorb it (0 ends the row).
struct TypeAbsorbingAbilities {
  u16 type;
  u16 abilities[TYPE_ABSORBING_ABILITIES];
};
const TypeAbsorbingAbilities *GetTypeAbsorbingAbilities(void);

const BattleEventHandlerRow *AbilityEventAdd_WaterAbsorb(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_VoltAbsorb(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_DrySkin(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_MotorDrive(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_SapSipper(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_StormDrain(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_LightningRod(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_FlashFire(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Levitate(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_WonderGuard(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Soundproof(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Telepathy(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_MagicBounce(u32 *word);

} // namespace QZ_NS
