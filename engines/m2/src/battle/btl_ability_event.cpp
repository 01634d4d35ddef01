// Ability handler registration: each ability's row and its handler set, and
// the factor that carries a creature's set while it is on the field, asleep
// at the back of a rotation, until it leaves or its ability changes.
#include "m2/btl_ability_event.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/btl_ability_contact.h"
#include "m2/btl_ability_form.h"
#include "m2/btl_ability_presence.h"
#include "m2/btl_ability_turnend.h"
#include "m2/btl_ability_weather.h"
#include "m2/btl_calc.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

// The one set of every row whose family has no handlers here yet.
const BattleEventHandlerRow *EmptyList(u32 *word) {
  *word = 0;
  return nullptr;
}

} // namespace

// The ability ids are the ROM's; the set functions the program's, one per
// ability family, named in the comment.
QZ_MACHDATA static AbilityEventAddRow sAbilityEventAddTable[BTL_ABILITY_EVENT_ROWS] = {
    {0, EmptyList},  // 0 Intimidate
    {0, EmptyList},  // 1 Clear Body
    {0, EmptyList},  // 2 Clear Body
    {0, EmptyList},  // 3 Inner Focus
    {0, EmptyList},  // 4 Steadfast
    {0, EmptyList},  // 5 Thick Fat
    {0, EmptyList},  // 6 Hyper Cutter
    {0, EmptyList},  // 7 Huge Power
    {0, EmptyList},  // 8 Huge Power
    {0, EmptyList},  // 9 Tinted Lens
    {0, EmptyList},  // 10 Speed Boost
    {0, EmptyList},  // 11 Blaze
    {0, EmptyList},  // 12 Torrent
    {0, EmptyList},  // 13 Overgrow
    {0, EmptyList},  // 14 Swarm
    {0, EmptyList},  // 15 Guts
    {0, EmptyList},  // 16 Skill Link
    {0, EmptyList},  // 17 Keen Eye
    {0, EmptyList},  // 18 Simple
    {0, EmptyList},  // 19 Solid Rock
    {0, EmptyList},  // 20 Solid Rock
    {0, EmptyList},  // 21 Marvel Scale
    {0, EmptyList},  // 22 Rivalry
    {0, EmptyList},  // 23 Leaf Guard
    {0, HandlerDrizzle},  // 24 Drizzle
    {0, HandlerDrought},  // 25 Drought
    {0, HandlerSandStream},  // 26 Sand Stream
    {0, HandlerSnowWarning},  // 27 Snow Warning
    {0, HandlerAirLock},  // 28 Air Lock
    {0, HandlerAirLock},  // 29 Air Lock
    {0, EmptyList},  // 30 Technician
    {0, EmptyList},  // 31 Oblivious
    {0, HandlerHydration},  // 32 Hydration
    {0, HandlerPoisonHeal},  // 33 Poison Heal
    {0, HandlerIceBody},  // 34 Ice Body
    {0, HandlerRainDish},  // 35 Rain Dish
    {0, EmptyList},  // 36 Shield Dust
    {0, EmptyList},  // 37 Adaptability
    {0, EmptyList},  // 38 Serene Grace
    {0, HandlerSolarPower},  // 39 Solar Power
    {0, EmptyList},  // 40 Swift Swim
    {0, EmptyList},  // 41 Chlorophyll
    {0, HandlerShedSkin},  // 42 Shed Skin
    {0, EmptyList},  // 43 Tangled Feet
    {0, EmptyList},  // 44 Quick Feet
    {0, EmptyList},  // 45 Hustle
    {0, EmptyList},  // 46 Battle Armor
    {0, EmptyList},  // 47 Battle Armor
    {0, EmptyList},  // 48 Super Luck
    {0, EmptyList},  // 49 Anger Point
    {0, EmptyList},  // 50 Sniper
    {0, EmptyList},  // 51 Iron Fist
    {0, EmptyList},  // 52 Compound Eyes
    {0, EmptyList},  // 53 Rock Head
    {0, EmptyList},  // 54 Reckless
    {0, HandlerStatic},  // 55 Static
    {0, HandlerPoisonPoint},  // 56 Poison Point
    {0, HandlerFlameBody},  // 57 Flame Body
    {0, HandlerEffectSpore},  // 58 Effect Spore
    {0, EmptyList},  // 59 Plus and Minus
    {0, EmptyList},  // 60 Plus and Minus
    {0, HandlerCuteCharm},  // 61 Cute Charm
    {0, EmptyList},  // 62 Sand Veil
    {0, EmptyList},  // 63 Snow Cloak
    {0, HandlerTrace},  // 64 Trace
    {0, EmptyList},  // 65 Normalize
    {0, HandlerRoughSkin},  // 66 Rough Skin
    {0, HandlerNaturalCure},  // 67 Natural Cure
    {0, HandlerSynchronize},  // 68 Synchronize
    {0, EmptyList},  // 69 Download
    {0, EmptyList},  // 70 Sturdy
    {0, EmptyList},  // 71 Heatproof
    {0, EmptyList},  // 72 Unaware
    {0, EmptyList},  // 73 Dry Skin
    {0, EmptyList},  // 74 Volt Absorb
    {0, EmptyList},  // 75 Water Absorb
    {0, EmptyList},  // 76 Motor Drive
    {0, EmptyList},  // 77 Limber
    {0, EmptyList},  // 78 Insomnia
    {0, EmptyList},  // 79 Insomnia
    {0, EmptyList},  // 80 Own Tempo
    {0, EmptyList},  // 81 Magma Armor
    {0, EmptyList},  // 82 Water Veil
    {0, EmptyList},  // 83 Immunity
    {0, EmptyList},  // 84 Scrappy
    {0, EmptyList},  // 85 Soundproof
    {0, EmptyList},  // 86 Levitate
    {0, HandlerFlowerGift},  // 87 Flower Gift
    {0, EmptyList},  // 88 Flash Fire
    {0, HandlerForewarn},  // 89 Forewarn
    {0, HandlerAnticipation},  // 90 Anticipation
    {0, HandlerFrisk},  // 91 Frisk
    {0, HandlerAftermath},  // 92 Aftermath
    {0, HandlerRunAway},  // 93 Run Away
    {0, HandlerColorChange},  // 94 Color Change
    {0, HandlerMoldBreaker},  // 95 Mold Breaker
    {0, HandlerTruant},  // 96 Truant
    {0, EmptyList},  // 97 Lightning Rod
    {0, EmptyList},  // 98 Storm Drain
    {0, EmptyList},  // 99 Slow Start
    {0, HandlerDamp},  // 100 Damp
    {0, EmptyList},  // 101 Wonder Guard
    {0, EmptyList},  // 102 Stall
    {0, HandlerForecast},  // 103 Forecast
    {0, EmptyList},  // 104 Suction Cups
    {0, HandlerLiquidOoze},  // 105 Liquid Ooze
    {0, HandlerKlutz},  // 106 Klutz
    {0, HandlerStickyHold},  // 107 Sticky Hold
    {0, HandlerPressure},  // 108 Pressure
    {0, EmptyList},  // 109 Magic Guard
    {0, HandlerBadDreams},  // 110 Bad Dreams
    {0, HandlerPickup},  // 111 Pickup
    {0, EmptyList},  // 112 Unburden
    {0, EmptyList},  // 113 Stench
    {0, HandlerShadowTag},  // 114 Shadow Tag
    {0, HandlerArenaTrap},  // 115 Arena Trap
    {0, HandlerMagnetPull},  // 116 Magnet Pull
    {0, HandlerPickpocket},  // 117 Pickpocket
    {0, EmptyList},  // 118 Sheer Force
    {0, EmptyList},  // 119 Defiant
    {0, EmptyList},  // 120 Defeatist
    {0, EmptyList},  // 121 Multiscale
    {0, EmptyList},  // 122 Heavy Metal
    {0, EmptyList},  // 123 Light Metal
    {0, EmptyList},  // 124 Contrary
    {0, HandlerUnnerve},  // 125 Unnerve
    {0, HandlerCursedBody},  // 126 Cursed Body
    {0, HandlerHealer},  // 127 Healer
    {0, EmptyList},  // 128 Friend Guard
    {0, EmptyList},  // 129 Weak Armor
    {0, EmptyList},  // 130 Toxic Boost
    {0, EmptyList},  // 131 Flare Boost
    {0, HandlerHarvest},  // 132 Harvest
    {0, EmptyList},  // 133 Telepathy
    {0, EmptyList},  // 134 Moody
    {0, HandlerOvercoat},  // 135 Overcoat
    {0, HandlerPoisonTouch},  // 136 Poison Touch
    {0, HandlerRegenerator},  // 137 Regenerator
    {0, EmptyList},  // 138 Big Pecks
    {0, EmptyList},  // 139 Sand Rush
    {0, EmptyList},  // 140 Wonder Skin
    {0, EmptyList},  // 141 Analytic
    {0, HandlerIllusion},  // 142 Illusion
    {0, HandlerImposter},  // 143 Imposter
    {0, HandlerInfiltrator},  // 144 Infiltrator
    {0, HandlerMummy},  // 145 Mummy
    {0, EmptyList},  // 146 Moxie
    {0, EmptyList},  // 147 Justified
    {0, EmptyList},  // 148 Rattled
    {0, EmptyList},  // 149 Magic Bounce
    {0, EmptyList},  // 150 Sap Sipper
    {0, EmptyList},  // 151 Prankster
    {0, EmptyList},  // 152 Sand Force
    {0, HandlerRoughSkin},  // 153 Rough Skin
    {0, HandlerZenMode},  // 154 Zen Mode
    {0, EmptyList},  // 155 Victory Star
    {0, HandlerMoldBreaker},  // 156 Mold Breaker
    {0, HandlerMoldBreaker},  // 157 Mold Breaker
};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_event_sAbilityEventAddTable", sAbilityEventAddTable, "u32,ptr")

namespace {

enum : u32 { DEBUG_FLAG_ALWAYS_HIT = 1 };

const AbilityEventAddRow *FindRow(u32 ability) {
  for (const AbilityEventAddRow &row : sAbilityEventAddTable)
    if (row.ability == ability) return &row;
  return nullptr;
}

} // namespace

u32 numHandlersWithHandlerPri(u32 priority, u32 count) { return count | priority << 16; }

u32 devideNumHandersAndPri(u32 *word) {
  if (*word <= 0xFFFF) return ABILITY_HANDLER_PRI_DEFAULT;
  const u32 priority = *word >> 16;
  *word &= 0xFFFF;
  return priority;
}

u32 calcAbilHandlerSubPriority(const BattleVren *creature) { return RawBattleVrenStat(creature, BVAL_SPEED); }

BattleEventItem *AbilityEvent_AddItem(BattleVren *creature) {
  if (!creature) return nullptr;
  // The held ability: a suppressed one still answers events raised without
  // skip checks.
  const u32 ability = (u32)GetBattleVrenStat(creature, BVAL_ABILITY_RAW);
  const AbilityEventAddRow *row = FindRow(ability);
  if (!row || !row->add) return nullptr;
  const u32 subPriority = calcAbilHandlerSubPriority(creature);
  const u8 id = GetVrenID(creature);
  u32 word = 0;
  const BattleEventHandlerRow *list = row->add(&word);
  const u32 priority = devideNumHandersAndPri(&word);
  // A set whose family has no handlers yet has nothing to answer with.
  if (!list || word == 0) return nullptr;
  return BattleEvent_AddItem(EVENT_FACTOR_ABILITY, (u16)ability, priority, subPriority, id, list, word);
}

void AbilityEvent_RemoveItem(BattleVren *creature) {
  if (!creature) return;
  for (BattleEventItem *item = BattleEvent_SeekItem(EVENT_FACTOR_ABILITY, GetVrenID(creature)); item;) {
    BattleEventItem *next = BattleEvent_GetNextItem(item);
    BattleEventItem_Remove(item);
    item = next;
  }
}

void AbilityEvent_ItemRotationSleep(BattleVren *creature) {
  if (creature) BattleEvent_ItemRotationSleep(GetVrenID(creature), EVENT_FACTOR_ABILITY);
}

BOOL AbilityEvent_ItemRotationWake(BattleVren *creature) {
  if (!creature) return FALSE;
  if (BattleEvent_ItemRotationWake(GetVrenID(creature), EVENT_FACTOR_ABILITY)) return TRUE;
  // It got its ability while at the back.
  return AbilityEvent_AddItem(creature) != nullptr;
}

BattleEventItem *AbilityEvent_Swap(BattleVren *a, BattleVren *b) {
  if (!a || !b) return nullptr;
  if (BattleEventItem *item = BattleEvent_SeekItem(EVENT_FACTOR_ABILITY, GetVrenID(a))) BattleEventItem_Remove(item);
  if (BattleEventItem *item = BattleEvent_SeekItem(EVENT_FACTOR_ABILITY, GetVrenID(b))) BattleEventItem_Remove(item);
  AbilityEvent_AddItem(a);
  return AbilityEvent_AddItem(b);
}

BOOL AbilityEvent_RollEffectChance(BtlServerFlow *flow, u32 percent) {
  const BOOL hit = BattleRandom(100) < percent;
  return hit || BtlServerFlow_CheckDebugFlag(flow, DEBUG_FLAG_ALWAYS_HIT);
}

} // namespace QZ_NS
