// Item handler registration: each held item's row and its handler list, the
// factor that carries a holder's item while it is on the field, items
// attached for a single use, and the trigger rules the item families share.
#include "m2/btl_item_event.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/btl_calc.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_item_gem.h"
#include "m2/btl_item_hit.h"
#include "m2/btl_item_pinch.h"
#include "m2/btl_item_power.h"
#include "m2/btl_item_recover.h"
#include "m2/btl_item_resist.h"
#include "m2/btl_item_stat.h"
#include "m2/btl_item_status.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

// The one list of every row whose family has no handlers here yet.
const BattleEventHandlerRow *EmptyList(u32 *count) {
  *count = 0;
  // ItemEvent_AddItemCore reads a null list or a zero count as nothing to register, so such an
  // item gets no factor.
  return nullptr;
}

} // namespace

// The item ids are the ROM's; the list functions the program's, one per
// item, named in the comment.
QZ_MACHDATA static ItemEventAddRow sItemEventAddTable[BTL_ITEM_EVENT_ROWS] = {
    {0, EventAddSislaelBerry},  // 0
    {0, EventAddVivasoxBerry},  // 1
    {0, EventAddKesneivBerry},  // 2
    {0, EventAddLoflaesBerry},  // 3
    {0, EventAddGofabaBerry},  // 4
    {0, EventAddZeitouBerry},  // 5
    {0, EventAddVakaBerry},  // 6
    {0, EventAddMukrethBerry},  // 7
    {0, EventAddSkiarkBerry},  // 8
    {0, EventAddBerryJuice},  // 9
    {0, EventAddZhizheBerry},  // 10
    {0, EventAddRomethBerry},  // 11
    {0, EventAddDrelmoBerry},  // 12
    {0, EventAddLaneirBerry},  // 13
    {0, EventAddVryloBerry},  // 14
    {0, EventAddDrorouBerry},  // 15
    {0, EventAddStosiarBerry},  // 16
    {0, EventAddStofeBerry},  // 17
    {0, EventAddThitreiBerry},  // 18
    {0, EventAddRagouBerry},  // 19
    {0, EventAddZopiarkBerry},  // 20
    {0, EventAddPoslirnBerry},  // 21
    {0, EventAddMethouBerry},  // 22
    {0, EventAddVizaviVorir},  // 23
    {0, EventAddFliarkBerry},  // 24
    {0, EventAddKlupivBerry},  // 25
    {0, EventAddPremelBerry},  // 26
    {0, EventAddNaegasBerry},  // 27
    {0, EventAddStytoBerry},  // 28
    {0, EventAddBamodurnBerry},  // 29
    {0, EventAddBovurnBerry},  // 30
    {0, EventAddDavraBerry},  // 31
    {0, EventAddVriathBerry},  // 32
    {0, EventAddSleivovBerry},  // 33
    {0, EventAddZezuBerry},  // 34
    {0, EventAddThakarkBerry},  // 35
    {0, EventAddToklirBerry},  // 36
    {0, EventAddTreilBerry},  // 37
    {0, EventAddDreitheBerry},  // 38
    {0, EventAddThazhouBerry},  // 39
    {0, EventAddKosebeiBerry},  // 40
    {0, EventAddSlopeiBerry},  // 41
    {0, EventAddFleklaBerry},  // 42
    {0, EventAddTratramBerry},  // 43
    {0, EventAddTeikrexBerry},  // 44
    {0, EventAddWhiteHerb},  // 45
    {0, EventAddMentalHerb},  // 46
    {0, EventAddBrightPowder},  // 47
    {0, EventAddMachoBrace},  // 48
    {0, EventAddQuickClaw},  // 49
    {0, EventAddLaggingTail},  // 50
    {0, EventAddLaggingTail},  // 51
    {0, EventAddKingsRock},  // 52
    {0, EventAddScopeLens},  // 53
    {0, EventAddWideLens},  // 54
    {0, EventAddScopeLens},  // 55
    {0, EventAddZoomLens},  // 56
    {0, EventAddLaxIncense},  // 57
    {0, EventAddMuscleBand},  // 58
    {0, EventAddWiseGlasses},  // 59
    {0, EventAddDeepSeaTooth},  // 60
    {0, EventAddDeepSeaScale},  // 61
    {0, EventAddMetalPowder},  // 62
    {0, EventAddQuickPowder},  // 63
    {0, EventAddLightBall},  // 64
    {0, EventAddLuckyPunch},  // 65
    {0, EventAddStick},  // 66
    {0, EventAddSoulDew},  // 67
    {0, EventAddThickClub},  // 68
    {0, EventAddChoiceBand},  // 69
    {0, EmptyList},  // 70 BlackSludge
    {0, EventAddChoiceSpecs},  // 71
    {0, EventAddChoiceScarf},  // 72
    {0, EventAddSilverPowder},  // 73
    {0, EventAddSoftSand},  // 74
    {0, EventAddHardStone},  // 75
    {0, EventAddMiracleSeed},  // 76
    {0, EventAddBlackGlasses},  // 77
    {0, EventAddBlackBelt},  // 78
    {0, EventAddMagnet},  // 79
    {0, EventAddMetalCoat},  // 80
    {0, EventAddMysticWater},  // 81
    {0, EventAddSharpBeak},  // 82
    {0, EventAddRazorFang},  // 83
    {0, EventAddPoisonBarb},  // 84
    {0, EventAddNeverMeltIce},  // 85
    {0, EventAddSpellTag},  // 86
    {0, EventAddTwistedSpoon},  // 87
    {0, EventAddCharcoal},  // 88
    {0, EventAddDragonFang},  // 89
    {0, EventAddSilkScarf},  // 90
    {0, EventAddOddIncense},  // 91
    {0, EventAddRockIncense},  // 92
    {0, EventAddWaveIncense},  // 93
    {0, EventAddSeaIncense},  // 94
    {0, EventAddRoseIncense},  // 95
    {0, EventAddFocusSash},  // 96
    {0, EventAddFocusBand},  // 97
    {0, EventAddExpertBelt},  // 98
    {0, EventAddLifeOrb},  // 99
    {0, EventAddMetronomeItem},  // 100
    {0, EmptyList},  // 101 GripClaw
    {0, EmptyList},  // 102 ShellBell
    {0, EmptyList},  // 103 LightClay
    {0, EmptyList},  // 104 PowerHerb
    {0, EmptyList},  // 105 Leftovers
    {0, EmptyList},  // 106 ToxicOrb
    {0, EmptyList},  // 107 FlameOrb
    {0, EventAddLustrousOrb},  // 108
    {0, EventAddAdamantOrb},  // 109
    {0, EventAddIronBall},  // 110
    {0, EmptyList},  // 111 DestinyKnot
    {0, EmptyList},  // 112 IcyRock
    {0, EmptyList},  // 113 SmoothRock
    {0, EmptyList},  // 114 HeatRock
    {0, EmptyList},  // 115 DampRock
    {0, EmptyList},  // 116 StickyBarb
    {0, EventAddPowerBracer},  // 117
    {0, EventAddPowerBelt},  // 118
    {0, EventAddPowerLens},  // 119
    {0, EventAddPowerBand},  // 120
    {0, EventAddPowerAnklet},  // 121
    {0, EventAddPowerWeight},  // 122
    {0, EventAddFlamePlate},  // 123
    {0, EventAddSplashPlate},  // 124
    {0, EventAddZapPlate},  // 125
    {0, EventAddMeadowPlate},  // 126
    {0, EventAddIciclePlate},  // 127
    {0, EventAddFistPlate},  // 128
    {0, EventAddToxicPlate},  // 129
    {0, EventAddEarthPlate},  // 130
    {0, EventAddSkyPlate},  // 131
    {0, EventAddMindPlate},  // 132
    {0, EventAddInsectPlate},  // 133
    {0, EventAddStonePlate},  // 134
    {0, EventAddSpookyPlate},  // 135
    {0, EventAddDracoPlate},  // 136
    {0, EventAddDreadPlate},  // 137
    {0, EventAddIronPlate},  // 138
    {0, EventAddBigRoot},  // 139
    {0, EmptyList},  // 140 SmokeBall
    {0, EmptyList},  // 141 AmuletCoin
    {0, EmptyList},  // 142 AmuletCoin
    {0, EventAddZevethaOrb},  // 143
    {0, EventAddFloatStone},  // 144
    {0, EventAddBybagrum},  // 145
    {0, EmptyList},  // 146 RockyHelmet
    {0, EmptyList},  // 147 AirBalloon
    {0, EmptyList},  // 148 RedCard
    {0, EmptyList},  // 149 RingTarget
    {0, EmptyList},  // 150 BindingBand
    {0, EmptyList},  // 151 AbsorbBulb
    {0, EmptyList},  // 152 CellBattery
    {0, EmptyList},  // 153 EjectButton
    {0, EventAddFireGem},  // 154
    {0, EventAddWaterGem},  // 155
    {0, EventAddElectricGem},  // 156
    {0, EventAddGrassGem},  // 157
    {0, EventAddIceGem},  // 158
    {0, EventAddFightingGem},  // 159
    {0, EventAddPoisonGem},  // 160
    {0, EventAddGroundGem},  // 161
    {0, EventAddFlyingGem},  // 162
    {0, EventAddPsychicGem},  // 163
    {0, EventAddBugGem},  // 164
    {0, EventAddRockGem},  // 165
    {0, EventAddGhostGem},  // 166
    {0, EventAddDragonGem},  // 167
    {0, EventAddDarkGem},  // 168
    {0, EventAddSteelGem},  // 169
    {0, EventAddNormalGem},  // 170
    {0, nullptr},    // 171: never matches
};
// The ids are zero in the source and are paired with the functions by position. Moving, adding or
// dropping a row would therefore attach an item's id to another item's handlers. Two rows may
// share one function, as rows 50 and 51 do.
QZ_ASSET(QZ_GAME_CODE, "btl_item_event_sItemEventAddTable", sItemEventAddTable, "u32,ptr")

namespace {

enum : u32 {
  ABILITY_EARLY_PINCH = 82,  // its holder's pinch items act at half HP
  // These are the two causes that CommonDamageReactCheckContext accepts; an event with another
  // cause leaves the item alone.
  CAUSE_RECHECK = 0,
  CAUSE_HP_LOSS = 1,
};

// Item 0 never matches: the last row is all zero.
const ItemEventAddRow *FindRow(u16 item) {
  if (item == 0) return nullptr;
  for (const ItemEventAddRow &row : sItemEventAddTable)
    if (row.item == item) return &row;
  // An item without a row is an ordinary case: the callers get no factor and the item answers no
  // events.
  return nullptr;
}

} // namespace

// The item is passed apart from the creature so that ItemEvent_TempAdd can attach one that the
// creature does not hold. Null means that no factor was made, whether for a null creature, item 0,
// an item without a row or an empty list, and callers must allow for it.
BattleEventItem *ItemEvent_AddItemCore(BattleVren *creature, u16 item) {
  const ItemEventAddRow *row = creature ? FindRow(item) : nullptr;
  // The last table row has a null function, so the pointer is tested as well as the row.
  if (!row || !row->add) return nullptr;
  // Read once at registration. Nothing in these functions brings the factor up to date when the
  // creature's speed changes later.
  const u32 speed = RawBattleVrenStat(creature, BVAL_SPEED);
  const u8 id = GetVrenID(creature);
  u32 count = 0;
  const BattleEventHandlerRow *list = row->add(&count);
  // A list whose family has no handlers yet has nothing to answer with.
  if (!list || count == 0) return nullptr;
  return BattleEvent_AddItem(EVENT_FACTOR_ITEM, item, ITEM_HANDLER_PRI, speed, id, list, count);
}

// Does not look for a factor the creature already has. When a held item is replaced, the old
// factor should go through ItemEvent_RemoveItem first, or both items would answer events.
BattleEventItem *ItemEvent_AddItem(BattleVren *creature) {
  return ItemEvent_AddItemCore(creature, GetBattleVrenHeldItem(creature));
}

// Takes away the factors of the held item and leaves those from ItemEvent_TempAdd, whose owner
// still keeps a pointer to them and ends them with ItemEvent_TempRemove.
void ItemEvent_RemoveItem(BattleVren *creature) {
  if (!creature) return;
  for (BattleEventItem *item = BattleEvent_SeekItem(EVENT_FACTOR_ITEM, GetVrenID(creature)); item;) {
    // Fetched before the removal, since the walk cannot go on from a factor that has been removed.
    BattleEventItem *next = BattleEvent_GetNextItem(item);
    if (BattleEventItem_GetWorkValue(item, ITEM_WORK_TEMPORARY) == 0) BattleEventItem_Remove(item);
    item = next;
  }
}

// The caller owns the returned factor and must pass it to ItemEvent_TempRemove once the single use
// is over, because ItemEvent_RemoveItem passes it by.
BattleEventItem *ItemEvent_TempAdd(BattleVren *creature, u32 item) {
  // Tested after narrowing to 16 bits, the width the lookup uses, so 65536 counts as no item just
  // as 0 does.
  if ((u16)item == 0) return nullptr;
  BattleEventItem *factor = ItemEvent_AddItemCore(creature, (u16)item);
  if (!factor) return nullptr;
  BattleEventItem_SetTempItemFlag(factor);
  // This is the mark that ItemEvent_RemoveItem tests. Until it is set, the factor looks like that
  // of a held item and would be removed as one.
  BattleEventItem_SetWorkValue(factor, ITEM_WORK_TEMPORARY, 1);
  return factor;
}

// Accepts null, so the result of a failed ItemEvent_TempAdd can be passed in without a test.
void ItemEvent_TempRemove(BattleEventItem *item) {
  if (item) BattleEventItem_Remove(item);
}

// Counterpart of ItemEvent_ItemRotationWake. The creature's item factors are put to sleep and not
// removed, so waking can find them again without a new registration.
void ItemEvent_ItemRotationSleep(BattleVren *creature) {
  if (creature) BattleEvent_ItemRotationSleep(GetVrenID(creature), EVENT_FACTOR_ITEM);
}

void ItemEvent_ItemRotationWake(BattleVren *creature) {
  if (!creature) return;
  // One that got its item while at the back has no factor yet.
  if (!BattleEvent_ItemRotationWake(GetVrenID(creature), EVENT_FACTOR_ITEM)) ItemEvent_AddItem(creature);
}

// ---------------------------------------------------------------- the families' shared rules

void ItemEvent_PushRun(BattleEventItem *item, BtlServerFlow *flow, u8 holderId) {
  // The use raises the item's own use event, which must reach this factor
  // while its handler still runs.
  BattleEventItem_SetRecallEnable(item);
  BattleHandler_PushRun(flow, EFFCMD_USE_HELD_ITEM, holderId);
}

// The factor's sub id is the item number it was registered with. The parameter therefore belongs
// to the item that is acting, which for a temporary factor need not be the one the creature holds.
s32 CommonGetItemParam(const BattleEventItem *item, u32 param) {
  return ItemGetParam(BattleEventItem_GetSubID(item), param);
}

// The strict comparison means that 0 percent never succeeds. With draws from 0 to 99, a chance of
// 30 succeeds on 0 to 29, and 100 succeeds on every draw.
BOOL ItemEvent_RollEffectChance(BtlServerFlow *, u32 percent) { return BattleRandom(100) < percent; }

// Tells whether the holder's HP has fallen to its maximum divided by the divisor, or lower. It
// looks at the holder's present state and not at the event, so the callers decide whether the
// event concerns the holder. HP of 0 passes too; this is no test of whether the holder can still
// act.
BOOL CommonDamageReactCheckCore(BtlServerFlow *flow, u8 holderId, u32 divisor) {
  const BattleVren *holder = GetBattleVren(flow, holderId);
  if (!holder) return FALSE;
  // Halving the divisor doubles the threshold: 4 becomes 2, so an item due at a quarter of the HP
  // acts at half. A divisor of 2 or less already means half or more and stays as it is.
  if ((u32)GetBattleVrenStat(holder, BVAL_ABILITY) == ABILITY_EARLY_PINCH && divisor > 2) divisor /= 2;
  const u32 maxHp = (u32)GetBattleVrenStat(holder, BVAL_MAX_HP);
  // A holder with a maximum of 1 is at full HP whenever it stands, so no threshold is applied to
  // it.
  if (maxHp <= 1) return FALSE;
  // The division rounds down and equality counts: with a maximum of 101 and a divisor of 4 the
  // limit is 25, so 25 HP triggers and 26 does not. A divisor of 0 is taken as 1, which avoids
  // dividing by zero and holds at full HP.
  return maxHp / (divisor ? divisor : 1) >= (u32)GetBattleVrenStat(holder, BVAL_HP);
}

// Adds two conditions from the current event to the HP test: it must be about the holder, and its
// cause must be a recheck or a loss of HP. It reads event variables, so it has meaning only inside
// a handler.
BOOL CommonDamageReactCheckContext(BattleEventItem *, BtlServerFlow *flow, u8 holderId, u32 divisor) {
  if (BattleEventVar_GetValue(VAR_VREN_ID) != holderId) return FALSE;
  const s32 cause = BattleEventVar_GetValue(VAR_ITEM_REACTION_CAUSE);
  if (cause != (s32)CAUSE_RECHECK && cause != (s32)CAUSE_HP_LOSS) return FALSE;
  return CommonDamageReactCheckCore(flow, holderId, divisor);
}

void CommonDamageReactCheck(BattleEventItem *item, BtlServerFlow *flow, u8 holderId, u32 divisor, BOOL withCause) {
  // Needed for the path without a cause, since CommonDamageReactCheckCore never looks at whom the
  // event is about. Without it, a hit on another creature could set off this holder's item.
  if (BattleEventVar_GetValue(VAR_VREN_ID) != holderId) return;
  const BOOL holds = withCause ? CommonDamageReactCheckContext(item, flow, holderId, divisor)
                               : CommonDamageReactCheckCore(flow, holderId, divisor);
  if (holds) ItemEvent_PushRun(item, flow, holderId);
}

// The divisor is the item's own held value: 4 makes the item act at a quarter of the HP. The
// event's creature is not compared with the holder here, so a handler whose event can concern
// others must check that first.
void CommonDamageReact(BattleEventItem *item, BtlServerFlow *flow, u8 holderId) {
  if (CommonDamageReactCheckCore(flow, holderId, (u32)CommonGetItemParam(item, ITEM_PARAM_HELD_VALUE)))
    ItemEvent_PushRun(item, flow, holderId);
}

} // namespace QZ_NS
