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
#include "m2/btl_ability_absorb.h"
#include "m2/btl_ability_cure.h"
#include "m2/btl_ability_guard.h"
#include "m2/btl_ability_power.h"
#include "m2/btl_ability_speed.h"
#include "m2/btl_ability_stat.h"
#include "m2/btl_calc.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

// The ability ids are the ROM's; the set functions the program's, one per
// ability family, named in the comment.
QZ_MACHDATA static AbilityEventAddRow sAbilityEventAddTable[BTL_ABILITY_EVENT_ROWS] = {
    {0, AbilityEventAdd_Intimidate},  // 0 Intimidate
    {0, AbilityEventAdd_ClearBody},  // 1 Clear Body
    {0, AbilityEventAdd_ClearBody},  // 2 Clear Body
    {0, AbilityEventAdd_InnerFocus},  // 3 Inner Focus
    {0, AbilityEventAdd_Steadfast},  // 4 Steadfast
    {0, AbilityEventAdd_ThickFat},  // 5 Thick Fat
    {0, AbilityEventAdd_HyperCutter},  // 6 Hyper Cutter
    {0, AbilityEventAdd_HugePower},  // 7 Huge Power
    {0, AbilityEventAdd_HugePower},  // 8 Huge Power
    {0, AbilityEventAdd_TintedLens},  // 9 Tinted Lens
    {0, AbilityEventAdd_SpeedBoost},  // 10 Speed Boost
    {0, AbilityEventAdd_Blaze},  // 11 Blaze
    {0, AbilityEventAdd_Torrent},  // 12 Torrent
    {0, AbilityEventAdd_Overgrow},  // 13 Overgrow
    {0, AbilityEventAdd_Swarm},  // 14 Swarm
    {0, AbilityEventAdd_Guts},  // 15 Guts
    {0, AbilityEventAdd_SkillLink},  // 16 Skill Link
    {0, AbilityEventAdd_KeenEye},  // 17 Keen Eye
    {0, AbilityEventAdd_Simple},  // 18 Simple
    {0, AbilityEventAdd_SolidRock},  // 19 Solid Rock
    {0, AbilityEventAdd_SolidRock},  // 20 Solid Rock
    {0, AbilityEventAdd_MarvelScale},  // 21 Marvel Scale
    {0, AbilityEventAdd_Rivalry},  // 22 Rivalry
    {0, AbilityEventAdd_LeafGuard},  // 23 Leaf Guard
    {0, HandlerDrizzle},  // 24 Drizzle
    {0, HandlerDrought},  // 25 Drought
    {0, HandlerSandStream},  // 26 Sand Stream
    {0, HandlerSnowWarning},  // 27 Snow Warning
    {0, HandlerAirLock},  // 28 Air Lock
    {0, HandlerAirLock},  // 29 Air Lock
    {0, AbilityEventAdd_Technician},  // 30 Technician
    {0, AbilityEventAdd_Oblivious},  // 31 Oblivious
    {0, HandlerHydration},  // 32 Hydration
    {0, HandlerPoisonHeal},  // 33 Poison Heal
    {0, HandlerIceBody},  // 34 Ice Body
    {0, HandlerRainDish},  // 35 Rain Dish
    {0, AbilityEventAdd_ShieldDust},  // 36 Shield Dust
    {0, AbilityEventAdd_Adaptability},  // 37 Adaptability
    {0, AbilityEventAdd_SereneGrace},  // 38 Serene Grace
    {0, HandlerSolarPower},  // 39 Solar Power
    {0, AbilityEventAdd_SwiftSwim},  // 40 Swift Swim
    {0, AbilityEventAdd_Chlorophyll},  // 41 Chlorophyll
    {0, HandlerShedSkin},  // 42 Shed Skin
    {0, AbilityEventAdd_TangledFeet},  // 43 Tangled Feet
    {0, AbilityEventAdd_QuickFeet},  // 44 Quick Feet
    {0, AbilityEventAdd_Hustle},  // 45 Hustle
    {0, AbilityEventAdd_BattleArmor},  // 46 Battle Armor
    {0, AbilityEventAdd_BattleArmor},  // 47 Battle Armor
    {0, AbilityEventAdd_SuperLuck},  // 48 Super Luck
    {0, AbilityEventAdd_AngerPoint},  // 49 Anger Point
    {0, AbilityEventAdd_Sniper},  // 50 Sniper
    {0, AbilityEventAdd_IronFist},  // 51 Iron Fist
    {0, AbilityEventAdd_CompoundEyes},  // 52 Compound Eyes
    {0, AbilityEventAdd_RockHead},  // 53 Rock Head
    {0, AbilityEventAdd_Reckless},  // 54 Reckless
    {0, HandlerStatic},  // 55 Static
    {0, HandlerPoisonPoint},  // 56 Poison Point
    {0, HandlerFlameBody},  // 57 Flame Body
    {0, HandlerEffectSpore},  // 58 Effect Spore
    {0, AbilityEventAdd_PlusMinus},  // 59 Plus and Minus
    {0, AbilityEventAdd_PlusMinus},  // 60 Plus and Minus
    {0, HandlerCuteCharm},  // 61 Cute Charm
    {0, AbilityEventAdd_SandVeil},  // 62 Sand Veil
    {0, AbilityEventAdd_SnowCloak},  // 63 Snow Cloak
    {0, HandlerTrace},  // 64 Trace
    {0, AbilityEventAdd_Normalize},  // 65 Normalize
    {0, HandlerRoughSkin},  // 66 Rough Skin
    {0, HandlerNaturalCure},  // 67 Natural Cure
    {0, HandlerSynchronize},  // 68 Synchronize
    {0, AbilityEventAdd_Download},  // 69 Download
    {0, AbilityEventAdd_Sturdy},  // 70 Sturdy
    {0, AbilityEventAdd_Heatproof},  // 71 Heatproof
    {0, AbilityEventAdd_Unaware},  // 72 Unaware
    {0, AbilityEventAdd_DrySkin},  // 73 Dry Skin
    {0, AbilityEventAdd_VoltAbsorb},  // 74 Volt Absorb
    {0, AbilityEventAdd_WaterAbsorb},  // 75 Water Absorb
    {0, AbilityEventAdd_MotorDrive},  // 76 Motor Drive
    {0, AbilityEventAdd_Limber},  // 77 Limber
    {0, AbilityEventAdd_Insomnia},  // 78 Insomnia
    {0, AbilityEventAdd_Insomnia},  // 79 Insomnia
    {0, AbilityEventAdd_OwnTempo},  // 80 Own Tempo
    {0, AbilityEventAdd_MagmaArmor},  // 81 Magma Armor
    {0, AbilityEventAdd_WaterVeil},  // 82 Water Veil
    {0, AbilityEventAdd_Immunity},  // 83 Immunity
    {0, AbilityEventAdd_Scrappy},  // 84 Scrappy
    {0, AbilityEventAdd_Soundproof},  // 85 Soundproof
    {0, AbilityEventAdd_Levitate},  // 86 Levitate
    {0, HandlerFlowerGift},  // 87 Flower Gift
    {0, AbilityEventAdd_FlashFire},  // 88 Flash Fire
    {0, HandlerForewarn},  // 89 Forewarn
    {0, HandlerAnticipation},  // 90 Anticipation
    {0, HandlerFrisk},  // 91 Frisk
    {0, HandlerAftermath},  // 92 Aftermath
    {0, HandlerRunAway},  // 93 Run Away
    {0, HandlerColorChange},  // 94 Color Change
    {0, HandlerMoldBreaker},  // 95 Mold Breaker
    {0, HandlerTruant},  // 96 Truant
    {0, AbilityEventAdd_LightningRod},  // 97 Lightning Rod
    {0, AbilityEventAdd_StormDrain},  // 98 Storm Drain
    {0, AbilityEventAdd_SlowStart},  // 99 Slow Start
    {0, HandlerDamp},  // 100 Damp
    {0, AbilityEventAdd_WonderGuard},  // 101 Wonder Guard
    {0, AbilityEventAdd_Stall},  // 102 Stall
    {0, HandlerForecast},  // 103 Forecast
    {0, AbilityEventAdd_SuctionCups},  // 104 Suction Cups
    {0, HandlerLiquidOoze},  // 105 Liquid Ooze
    {0, HandlerKlutz},  // 106 Klutz
    {0, HandlerStickyHold},  // 107 Sticky Hold
    {0, HandlerPressure},  // 108 Pressure
    {0, AbilityEventAdd_MagicGuard},  // 109 Magic Guard
    {0, HandlerBadDreams},  // 110 Bad Dreams
    {0, HandlerPickup},  // 111 Pickup
    {0, AbilityEventAdd_Unburden},  // 112 Unburden
    {0, AbilityEventAdd_Stench},  // 113 Stench
    {0, HandlerShadowTag},  // 114 Shadow Tag
    {0, HandlerArenaTrap},  // 115 Arena Trap
    {0, HandlerMagnetPull},  // 116 Magnet Pull
    {0, HandlerPickpocket},  // 117 Pickpocket
    {0, AbilityEventAdd_SheerForce},  // 118 Sheer Force
    {0, AbilityEventAdd_Defiant},  // 119 Defiant
    {0, AbilityEventAdd_Defeatist},  // 120 Defeatist
    {0, AbilityEventAdd_Multiscale},  // 121 Multiscale
    {0, AbilityEventAdd_HeavyMetal},  // 122 Heavy Metal
    {0, AbilityEventAdd_LightMetal},  // 123 Light Metal
    {0, AbilityEventAdd_Contrary},  // 124 Contrary
    {0, HandlerUnnerve},  // 125 Unnerve
    {0, HandlerCursedBody},  // 126 Cursed Body
    {0, HandlerHealer},  // 127 Healer
    {0, AbilityEventAdd_FriendGuard},  // 128 Friend Guard
    {0, AbilityEventAdd_WeakArmor},  // 129 Weak Armor
    {0, AbilityEventAdd_ToxicBoost},  // 130 Toxic Boost
    {0, AbilityEventAdd_FlareBoost},  // 131 Flare Boost
    {0, HandlerHarvest},  // 132 Harvest
    {0, AbilityEventAdd_Telepathy},  // 133 Telepathy
    {0, AbilityEventAdd_Moody},  // 134 Moody
    {0, HandlerOvercoat},  // 135 Overcoat
    {0, HandlerPoisonTouch},  // 136 Poison Touch
    {0, HandlerRegenerator},  // 137 Regenerator
    {0, AbilityEventAdd_BigPecks},  // 138 Big Pecks
    {0, AbilityEventAdd_SandRush},  // 139 Sand Rush
    {0, AbilityEventAdd_WonderSkin},  // 140 Wonder Skin
    {0, AbilityEventAdd_Analytic},  // 141 Analytic
    {0, HandlerIllusion},  // 142 Illusion
    {0, HandlerImposter},  // 143 Imposter
    {0, HandlerInfiltrator},  // 144 Infiltrator
    {0, HandlerMummy},  // 145 Mummy
    {0, AbilityEventAdd_Moxie},  // 146 Moxie
    {0, AbilityEventAdd_Justified},  // 147 Justified
    {0, AbilityEventAdd_Rattled},  // 148 Rattled
    {0, AbilityEventAdd_MagicBounce},  // 149 Magic Bounce
    {0, AbilityEventAdd_SapSipper},  // 150 Sap Sipper
    {0, AbilityEventAdd_Prankster},  // 151 Prankster
    {0, AbilityEventAdd_SandForce},  // 152 Sand Force
    {0, HandlerRoughSkin},  // 153 Rough Skin
    {0, HandlerZenMode},  // 154 Zen Mode
    {0, AbilityEventAdd_VictoryStar},  // 155 Victory Star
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

// ---------------------------------------------------------------- the families' windows and messages

void AbilityWindow_SetMessage(BtlHandlerString *string, u32 id, u8 owner) {
  enum : u32 { MSG_SET = 2 };
  BattleHandler_StrClear(string);
  BattleHandler_StrSetup(string, MSG_SET, id);
  BattleHandler_AddArg(string, owner);
}

void AbilityWindow_PushMessage(BtlServerFlow *flow, u8 owner, u32 id, bool popup) {
  auto *r = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner);
  if (!r) return;
  if (popup) r->header.bits |= EFFCMD_FLAG_POPUP;
  AbilityWindow_SetMessage(&r->message, id, owner);
  BattleHandler_PopWork(flow, &r->header);
}

void AbilityWindow_Push(BtlServerFlow *flow, u8 owner, u32 type) {
  if (BtlHandlerWorkHeader *r = BattleHandler_PushWork(flow, type, owner)) BattleHandler_PopWork(flow, r);
}

void AbilityWindow_PopupMessage(BtlServerFlow *flow, u8 owner, u32 id) {
  AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_ADD);
  AbilityWindow_PushMessage(flow, owner, id, false);
  AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_REMOVE);
}

} // namespace QZ_NS
