// Move power and damage items: type boosters, incenses and plates, the
// physical and special power items, the super-effective booster, the power
// item with recoil, the repeat-use booster, the species orbs and the drain
// booster. None is ever eaten.
#include "m2/btl_item_power.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_item_event.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// Constants for the power items. The type and species numbers are compared directly with event
// variables and creature data, so they must agree with the numbering used there.
enum : u32 {
  MSG_SET = 2,
  MSG_LIFE_ORB = 1013,
  // The fixed-point form of 1.0. A factor in per cent is multiplied by this and divided by 100.
  RATIO_ONE = 4096,
  // About 1.2 in 4096ths: 120 x 4096 / 100 = 4915 with the fraction dropped.
  ZEVETHA_RATIO = 4915,
  // A lower bound, not an exact match: HandlerExpertBelt accepts this value and anything above it.
  EFFECTIVE_SUPER = 4,
  CATEGORY_PHYSICAL = 1,
  CATEGORY_SPECIAL = 2,
  // In per cent, so the repeat bonus stops at double power.
  REPEAT_CAP = 200,
  LIFE_ORB_DIVISOR = 10,
  SPECIES_LUSTROUS = 484, SPECIES_ADAMANT = 483, SPECIES_ZEVETHA = 487,
  TYPE_NORMAL = 0, TYPE_FIGHTING = 1, TYPE_FLYING = 2, TYPE_POISON = 3, TYPE_GROUND = 4, TYPE_ROCK = 5,
  TYPE_BUG = 6, TYPE_GHOST = 7, TYPE_STEEL = 8, TYPE_FIRE = 9, TYPE_WATER = 10, TYPE_GRASS = 11,
  TYPE_ELECTRIC = 12, TYPE_PSYCHIC = 13, TYPE_ICE = 14, TYPE_DRAGON = 15, TYPE_DARK = 16,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// The guard shared by the boosts in this file: an item helps the moves its holder makes, not the
// moves that strike it.
bool Attacks(u8 holder) { return Var(VAR_ATTACKER_ID) == holder; }

// (parameter + 100) x 4096 / 100.
s32 ItemAttackValueToRatio(BattleEventItem *item) {
  // A parameter of 20 gives 120 x 4096 / 100 = 4915, and one of 10 gives 4505. A parameter of 0
  // gives exactly 4096, which changes nothing. The product is formed before the division so the
  // fraction is lost just once.
  return (s32)(((u32)CommonGetItemParam(item, ITEM_PARAM_HELD_VALUE) + 100) * RATIO_ONE / 100);
}

// Common body of the type boosters, incenses and plates.
void CommonTypeBoostingItem(BattleEventItem *item, u8 holder, u32 type) {
  // The type comes from the event, not from the move's data, so a type changed for this use is the
  // one that counts. The factor goes into VAR_POWER_RATIO and multiplies with those of other
  // handlers.
  if (Attacks(holder) && Var(VAR_MOVE_TYPE) == (s32)type) BattleEventVar_MulValue(VAR_POWER_RATIO, ItemAttackValueToRatio(item));
}
// Binds the type at compile time, so each instance fits an event row, which stores a function
// pointer and no type.
template <u32 Type> void TypeBoost(BattleEventItem *item, BtlServerFlow *, u8 holder, s32 *) {
  CommonTypeBoostingItem(item, holder, Type);
}

// Thrown at a creature: poisons it on behalf of the thrower.
void HandlerPoisonBarbUseTemp(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  // Here the holder is the creature struck, so it is matched with VAR_VREN_ID and not with Attacks
  // as in the boosts.
  if (Var(VAR_VREN_ID) != holder) return;
  // The attacker is given as the source of the command and the holder as its target below.
  // Swapping them would poison the thrower.
  auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, (u32)Var(VAR_ATTACKER_ID));
  if (!r) return;
  r->condition = COND_POISON;
  // The condition's value is built by the shared helper for poison, so this handler sets no
  // duration of its own.
  r->value = BtlCalc_MakeStatusCondition(COND_POISON);
  r->target = holder;
  BattleHandler_PopWork(flow, &r->header);
}

// One body for two items: the physical and the special instance differ only in the category they
// accept. Moves of another category pass unchanged.
template <u32 Category> void CategoryBoost(BattleEventItem *item, BtlServerFlow *, u8 holder, s32 *) {
  // The category is looked up from the move's ID, unlike the type, which the boosters read from
  // the event. The attacker test comes first and spares that lookup for other creatures' moves.
  if (Attacks(holder) && QVL_MoveGetCategory((u32)Var(VAR_MOVE_ID)) == Category)
    BattleEventVar_MulValue(VAR_POWER_RATIO, ItemAttackValueToRatio(item));
}

void HandlerExpertBelt(BattleEventItem *item, BtlServerFlow *, u8 holder, s32 *) {
  // Needs VAR_TYPE_EFFECTIVENESS to be set when the event is sent, and multiplies VAR_RATIO where
  // the type boosters use VAR_POWER_RATIO.
  if (Attacks(holder) && Var(VAR_TYPE_EFFECTIVENESS) >= (s32)EFFECTIVE_SUPER)
    BattleEventVar_MulValue(VAR_RATIO, ItemAttackValueToRatio(item));
}

void HandlerLifeOrbPower(BattleEventItem *item, BtlServerFlow *, u8 holder, s32 *) {
  // Applies to each attack of the holder, with no condition on type, category or effectiveness;
  // the price is taken in HandlerLifeOrbReaction.
  if (Attacks(holder)) BattleEventVar_MulValue(VAR_RATIO, ItemAttackValueToRatio(item));
}
// Plain damage: the command refuses it for a holder gone or one that takes
// no indirect damage.
void HandlerLifeOrbReaction(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  const BattleVren *v = GetBattleVren(flow, holder);
  // Only the holder's own attack costs it HP. The creature must also be found, since its maximum
  // HP is read next.
  if (!Attacks(holder) || !v) return;
  // Based on maximum HP, not on current HP or the damage dealt, and rounded down: 157 gives 15.
  const u32 tenth = (u32)GetBattleVrenStat(v, BVAL_MAX_HP) / LIFE_ORB_DIVISOR;
  auto *r = BattleHandler_Push<BtlEffDamage>(flow, EFFCMD_DAMAGE, holder);
  if (!r) return;
  r->target = holder;
  // At least 1 HP is lost. A maximum of 9 divides to 0 and is raised to 1, so small creatures pay
  // too.
  r->amount = (u16)(tenth ? tenth : 1);
  BattleHandler_StrSetup(&r->message, MSG_SET, MSG_LIFE_ORB);
  // The message takes the holder alone; the item's sub-ID is not added.
  BattleHandler_AddArg(&r->message, holder);
  BattleHandler_PopWork(flow, &r->header);
}

// Each use of the same move in a row adds the parameter in per cent, up to double.
void HandlerMetronomeItem(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  const BattleVren *v = GetBattleVren(flow, holder);
  // Narrowed to 16 bits once, so the delayed-attack test and the comparison with the previous move
  // use the same value.
  const u16 move = (u16)Var(VAR_MOVE_ID);
  // Delayed attacks are left out entirely: they get no bonus even when repeated.
  if (!Attacks(holder) || !v || IsDelayedAttackMove(move)) return;
  const u32 count = GetConsecutiveMoveCount(v);
  // A count of 0 would give a factor of 1.0, so leaving early changes nothing. The move must also
  // equal the previous one; otherwise the count belongs to a different move.
  if (count == 0 || GetPreviousMoveID(v) != move) return;
  // With a parameter of 20, a count of 1 gives 120 per cent and a count of 3 gives 160.
  u16 percent = (u16)(count * (u32)CommonGetItemParam(item, ITEM_PARAM_HELD_VALUE) + 100);
  // Still with 20, a count of 5 reaches 200 exactly, and 6 would give 220 and is cut back to 200.
  if (percent > REPEAT_CAP) percent = REPEAT_CAP;
  // 160 per cent becomes 160 x 4096 / 100 = 6553, and the cap becomes 8192, twice RATIO_ONE.
  BattleEventVar_MulValue(VAR_RATIO, (s32)(percent * RATIO_ONE / 100));
}

// One body for the three species orbs. Species and Type choose whom and what the orb helps; Fixed
// chooses where the factor comes from.
template <u32 Species, u32 Type, bool Fixed>
void SpeciesOrb(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  const BattleVren *v = GetBattleVren(flow, holder);
  // In the hands of another species the orb does nothing, whatever the move's type.
  if (!Attacks(holder) || !v || GetBattleVrenSpecies(v) != Species) return;
  const s32 type = Var(VAR_MOVE_TYPE);
  // Dragon is accepted for each orb and Type is the second one, for example Water for the Lustrous
  // Orb. A move has one type here, so the boost is applied once at most.
  if (type != (s32)TYPE_DRAGON && type != (s32)Type) return;
  // With Fixed set, the constant 4915 is used and the item's parameter is not read. A change to
  // that parameter in the data would then have no effect.
  BattleEventVar_MulValue(VAR_POWER_RATIO, Fixed ? (s32)ZEVETHA_RATIO : ItemAttackValueToRatio(item));
}

void HandlerBigRoot(BattleEventItem *item, BtlServerFlow *, u8 holder, s32 *) {
  // The same arithmetic as HandlerLifeOrbPower. What the ratio stands for depends on the event the
  // row is bound to, so the two are told apart by binding and not by code.
  if (Attacks(holder)) BattleEventVar_MulValue(VAR_RATIO, ItemAttackValueToRatio(item));
}

// Lets every table here, with one row or two, go through the same accessor: the count is taken
// from the array's type and cannot drift from the table.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  // The rows remain owned by this file; the caller just reads them through the pointer.
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
// A plate's list holds the booster of its type, so it boosts alike with its
// own parameter.
QZ_MACHDATA static BattleEventHandlerRow sHandlersSilverPowder[1] = {{0, TypeBoost<TYPE_BUG>}};
// The one-row lists from here to the Iron Plate are all instances of TypeBoost. To change how a
// type item boosts, change CommonTypeBoostingItem, which affects every one of them.
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersSilverPowder", sHandlersSilverPowder, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSoftSand[1] = {{0, TypeBoost<TYPE_GROUND>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersSoftSand", sHandlersSoftSand, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersHardStone[1] = {{0, TypeBoost<TYPE_ROCK>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersHardStone", sHandlersHardStone, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMiracleSeed[1] = {{0, TypeBoost<TYPE_GRASS>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersMiracleSeed", sHandlersMiracleSeed, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersBlackGlasses[1] = {{0, TypeBoost<TYPE_DARK>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersBlackGlasses", sHandlersBlackGlasses, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersBlackBelt[1] = {{0, TypeBoost<TYPE_FIGHTING>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersBlackBelt", sHandlersBlackBelt, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMagnet[1] = {{0, TypeBoost<TYPE_ELECTRIC>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersMagnet", sHandlersMagnet, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMetalCoat[1] = {{0, TypeBoost<TYPE_STEEL>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersMetalCoat", sHandlersMetalCoat, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMysticWater[1] = {{0, TypeBoost<TYPE_WATER>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersMysticWater", sHandlersMysticWater, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSharpBeak[1] = {{0, TypeBoost<TYPE_FLYING>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersSharpBeak", sHandlersSharpBeak, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersNeverMeltIce[1] = {{0, TypeBoost<TYPE_ICE>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersNeverMeltIce", sHandlersNeverMeltIce, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSpellTag[1] = {{0, TypeBoost<TYPE_GHOST>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersSpellTag", sHandlersSpellTag, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersTwistedSpoon[1] = {{0, TypeBoost<TYPE_PSYCHIC>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersTwistedSpoon", sHandlersTwistedSpoon, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersCharcoal[1] = {{0, TypeBoost<TYPE_FIRE>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersCharcoal", sHandlersCharcoal, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDragonFang[1] = {{0, TypeBoost<TYPE_DRAGON>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersDragonFang", sHandlersDragonFang, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSilkScarf[1] = {{0, TypeBoost<TYPE_NORMAL>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersSilkScarf", sHandlersSilkScarf, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersOddIncense[1] = {{0, TypeBoost<TYPE_PSYCHIC>}};
// The same instance as in the Twisted Spoon's list. The items may still differ in strength,
// because the parameter is read from the item held.
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersOddIncense", sHandlersOddIncense, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRockIncense[1] = {{0, TypeBoost<TYPE_ROCK>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersRockIncense", sHandlersRockIncense, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersWaveIncense[1] = {{0, TypeBoost<TYPE_WATER>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersWaveIncense", sHandlersWaveIncense, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSeaIncense[1] = {{0, TypeBoost<TYPE_WATER>}};
// Water has four such lists: Mystic Water, two incenses and the Splash Plate. They share one
// handler but keep separate tables, so each can be bound on its own.
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersSeaIncense", sHandlersSeaIncense, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRoseIncense[1] = {{0, TypeBoost<TYPE_GRASS>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersRoseIncense", sHandlersRoseIncense, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFlamePlate[1] = {{0, TypeBoost<TYPE_FIRE>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersFlamePlate", sHandlersFlamePlate, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSplashPlate[1] = {{0, TypeBoost<TYPE_WATER>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersSplashPlate", sHandlersSplashPlate, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersZapPlate[1] = {{0, TypeBoost<TYPE_ELECTRIC>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersZapPlate", sHandlersZapPlate, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMeadowPlate[1] = {{0, TypeBoost<TYPE_GRASS>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersMeadowPlate", sHandlersMeadowPlate, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersIciclePlate[1] = {{0, TypeBoost<TYPE_ICE>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersIciclePlate", sHandlersIciclePlate, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFistPlate[1] = {{0, TypeBoost<TYPE_FIGHTING>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersFistPlate", sHandlersFistPlate, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersToxicPlate[1] = {{0, TypeBoost<TYPE_POISON>}};
// The boost half of the Poison Barb without its second row, so this plate has no poisoning
// handler.
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersToxicPlate", sHandlersToxicPlate, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersEarthPlate[1] = {{0, TypeBoost<TYPE_GROUND>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersEarthPlate", sHandlersEarthPlate, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSkyPlate[1] = {{0, TypeBoost<TYPE_FLYING>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersSkyPlate", sHandlersSkyPlate, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMindPlate[1] = {{0, TypeBoost<TYPE_PSYCHIC>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersMindPlate", sHandlersMindPlate, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersInsectPlate[1] = {{0, TypeBoost<TYPE_BUG>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersInsectPlate", sHandlersInsectPlate, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersStonePlate[1] = {{0, TypeBoost<TYPE_ROCK>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersStonePlate", sHandlersStonePlate, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSpookyPlate[1] = {{0, TypeBoost<TYPE_GHOST>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersSpookyPlate", sHandlersSpookyPlate, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDracoPlate[1] = {{0, TypeBoost<TYPE_DRAGON>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersDracoPlate", sHandlersDracoPlate, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDreadPlate[1] = {{0, TypeBoost<TYPE_DARK>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersDreadPlate", sHandlersDreadPlate, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersIronPlate[1] = {{0, TypeBoost<TYPE_STEEL>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersIronPlate", sHandlersIronPlate, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPoisonBarb[2] = {{0, TypeBoost<TYPE_POISON>}, {0, HandlerPoisonBarbUseTemp}};
// The second row is independent of the boost: the first works while the holder attacks, the second
// when the holder is the creature struck by the item.
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersPoisonBarb", sHandlersPoisonBarb, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersLifeOrb[2] = {{0, HandlerLifeOrbReaction}, {0, HandlerLifeOrbPower}};
// The recoil row stands first and the power row second. Neither passes anything to the other
// through the work array, so the recoil does not know how much was added.
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersLifeOrb", sHandlersLifeOrb, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMuscleBand[1] = {{0, CategoryBoost<CATEGORY_PHYSICAL>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersMuscleBand", sHandlersMuscleBand, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersWiseGlasses[1] = {{0, CategoryBoost<CATEGORY_SPECIAL>}};
// The counterpart of the Muscle Band: the same template with the special category.
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersWiseGlasses", sHandlersWiseGlasses, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersExpertBelt[1] = {{0, HandlerExpertBelt}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersExpertBelt", sHandlersExpertBelt, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMetronomeItem[1] = {{0, HandlerMetronomeItem}};
// A single row suffices because the repeat count is kept with the creature and read there, not
// stored in the item's work.
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersMetronomeItem", sHandlersMetronomeItem, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersLustrousOrb[1] = {{0, SpeciesOrb<SPECIES_LUSTROUS, TYPE_WATER, false>}};
// Water is the second type beside Dragon, and the factor comes from the item's parameter.
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersLustrousOrb", sHandlersLustrousOrb, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersAdamantOrb[1] = {{0, SpeciesOrb<SPECIES_ADAMANT, TYPE_STEEL, false>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersAdamantOrb", sHandlersAdamantOrb, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersZevethaOrb[1] = {{0, SpeciesOrb<SPECIES_ZEVETHA, TYPE_GHOST, true>}};
// The one orb with Fixed set, so it takes ZEVETHA_RATIO; its second type is Ghost.
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersZevethaOrb", sHandlersZevethaOrb, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersBigRoot[1] = {{0, HandlerBigRoot}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_power_sHandlersBigRoot", sHandlersBigRoot, "u32,ptr")

const BattleEventHandlerRow *EventAddSilverPowder(u32 *count) { return List(sHandlersSilverPowder, count); }
// These accessors share one pattern: return the item's table and store its row count through the
// pointer, which must therefore be valid.
const BattleEventHandlerRow *EventAddSoftSand(u32 *count) { return List(sHandlersSoftSand, count); }
const BattleEventHandlerRow *EventAddHardStone(u32 *count) { return List(sHandlersHardStone, count); }
const BattleEventHandlerRow *EventAddMiracleSeed(u32 *count) { return List(sHandlersMiracleSeed, count); }
const BattleEventHandlerRow *EventAddBlackGlasses(u32 *count) { return List(sHandlersBlackGlasses, count); }
const BattleEventHandlerRow *EventAddBlackBelt(u32 *count) { return List(sHandlersBlackBelt, count); }
const BattleEventHandlerRow *EventAddMagnet(u32 *count) { return List(sHandlersMagnet, count); }
const BattleEventHandlerRow *EventAddMetalCoat(u32 *count) { return List(sHandlersMetalCoat, count); }
const BattleEventHandlerRow *EventAddMysticWater(u32 *count) { return List(sHandlersMysticWater, count); }
const BattleEventHandlerRow *EventAddSharpBeak(u32 *count) { return List(sHandlersSharpBeak, count); }
const BattleEventHandlerRow *EventAddNeverMeltIce(u32 *count) { return List(sHandlersNeverMeltIce, count); }
const BattleEventHandlerRow *EventAddSpellTag(u32 *count) { return List(sHandlersSpellTag, count); }
const BattleEventHandlerRow *EventAddTwistedSpoon(u32 *count) { return List(sHandlersTwistedSpoon, count); }
const BattleEventHandlerRow *EventAddCharcoal(u32 *count) { return List(sHandlersCharcoal, count); }
const BattleEventHandlerRow *EventAddDragonFang(u32 *count) { return List(sHandlersDragonFang, count); }
const BattleEventHandlerRow *EventAddSilkScarf(u32 *count) { return List(sHandlersSilkScarf, count); }
const BattleEventHandlerRow *EventAddOddIncense(u32 *count) { return List(sHandlersOddIncense, count); }
const BattleEventHandlerRow *EventAddRockIncense(u32 *count) { return List(sHandlersRockIncense, count); }
const BattleEventHandlerRow *EventAddWaveIncense(u32 *count) { return List(sHandlersWaveIncense, count); }
const BattleEventHandlerRow *EventAddSeaIncense(u32 *count) { return List(sHandlersSeaIncense, count); }
const BattleEventHandlerRow *EventAddRoseIncense(u32 *count) { return List(sHandlersRoseIncense, count); }
// The plates have accessors of their own although their rows match those of other type items, so a
// plate can be looked up without knowing its type.
const BattleEventHandlerRow *EventAddFlamePlate(u32 *count) { return List(sHandlersFlamePlate, count); }
const BattleEventHandlerRow *EventAddSplashPlate(u32 *count) { return List(sHandlersSplashPlate, count); }
const BattleEventHandlerRow *EventAddZapPlate(u32 *count) { return List(sHandlersZapPlate, count); }
const BattleEventHandlerRow *EventAddMeadowPlate(u32 *count) { return List(sHandlersMeadowPlate, count); }
const BattleEventHandlerRow *EventAddIciclePlate(u32 *count) { return List(sHandlersIciclePlate, count); }
const BattleEventHandlerRow *EventAddFistPlate(u32 *count) { return List(sHandlersFistPlate, count); }
const BattleEventHandlerRow *EventAddToxicPlate(u32 *count) { return List(sHandlersToxicPlate, count); }
const BattleEventHandlerRow *EventAddEarthPlate(u32 *count) { return List(sHandlersEarthPlate, count); }
const BattleEventHandlerRow *EventAddSkyPlate(u32 *count) { return List(sHandlersSkyPlate, count); }
const BattleEventHandlerRow *EventAddMindPlate(u32 *count) { return List(sHandlersMindPlate, count); }
const BattleEventHandlerRow *EventAddInsectPlate(u32 *count) { return List(sHandlersInsectPlate, count); }
const BattleEventHandlerRow *EventAddStonePlate(u32 *count) { return List(sHandlersStonePlate, count); }
const BattleEventHandlerRow *EventAddSpookyPlate(u32 *count) { return List(sHandlersSpookyPlate, count); }
const BattleEventHandlerRow *EventAddDracoPlate(u32 *count) { return List(sHandlersDracoPlate, count); }
const BattleEventHandlerRow *EventAddDreadPlate(u32 *count) { return List(sHandlersDreadPlate, count); }
const BattleEventHandlerRow *EventAddIronPlate(u32 *count) { return List(sHandlersIronPlate, count); }
// Reports two rows, unlike the other type boosters, because of the poisoning handler.
const BattleEventHandlerRow *EventAddPoisonBarb(u32 *count) { return List(sHandlersPoisonBarb, count); }
// Both rows are needed together: binding only the power row would give the boost without its cost.
const BattleEventHandlerRow *EventAddLifeOrb(u32 *count) { return List(sHandlersLifeOrb, count); }
const BattleEventHandlerRow *EventAddMuscleBand(u32 *count) { return List(sHandlersMuscleBand, count); }
const BattleEventHandlerRow *EventAddWiseGlasses(u32 *count) { return List(sHandlersWiseGlasses, count); }
const BattleEventHandlerRow *EventAddExpertBelt(u32 *count) { return List(sHandlersExpertBelt, count); }
const BattleEventHandlerRow *EventAddMetronomeItem(u32 *count) { return List(sHandlersMetronomeItem, count); }
const BattleEventHandlerRow *EventAddLustrousOrb(u32 *count) { return List(sHandlersLustrousOrb, count); }
const BattleEventHandlerRow *EventAddAdamantOrb(u32 *count) { return List(sHandlersAdamantOrb, count); }
// The list looks like those of the other two orbs; the fixed factor is hidden in the template
// argument.
const BattleEventHandlerRow *EventAddZevethaOrb(u32 *count) { return List(sHandlersZevethaOrb, count); }
const BattleEventHandlerRow *EventAddBigRoot(u32 *count) { return List(sHandlersBigRoot, count); }

} // namespace QZ_NS
