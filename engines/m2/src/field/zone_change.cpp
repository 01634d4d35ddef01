// Zone change hooks: per-zone state of the game data put back when the
// player moves on, and the hidden items that may grow back.
#include "m2/zone_change.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/encount.h"
#include "m2/event_work.h"
#include "m2/field_status.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/player_save.h"
#include "m2/services.h"
#include "m2/zone_data.h"

namespace QZ_NS {

enum : u32 { SAVE_BLOCK_PLAYER = 28, SAVE_BLOCK_STRENGTH_ROCKS = 51, ZONE_FLASH_MASK = 3 };

QZ_MACHDATA static HiddenItem HIDDEN_ITEMS[HIDDEN_ITEM_COUNT];
QZ_ASSET(QZ_GAME_CODE, "zone_change_HIDDEN_ITEMS", HIDDEN_ITEMS, "u16,u8*8")

static void *SaveBlock(GameData *gd, u32 block) {
  return SaveControl_GetBlockPtr(GameData_GetSaveControl(gd), block);
}

void ZoneChange_OnSeamless(GameData *gd, Field *field) {
  Encount_OnZoneChange(gd);
  EventWork_FlagReset(GameData_GetEventWork(gd), ZONE_CHANGE_FLAG);
  GameData_LoadEncountZone(gd, field);
}

void ZoneChange_OnMapChange(GameData *gd, u32 zone) {
  if (!(GetZoneFlashFlags(zone) & ZONE_FLASH_MASK)) FieldStatus_SetFlashUsed(GameData_GetFieldStatus(gd), 0);
  EventWork *work = GameData_GetEventWork(gd);
  EventWork_FlagReset(work, ZONE_CHANGE_FLAG);
  TryClearRepeatableHiddenItemFlags(work);
  if (!IsZoneZaredivRuinsInside(zone)) PlayerSave_SetZaredivRuinsStepCounter(SaveBlock(gd, SAVE_BLOCK_PLAYER), 0);
}

// A warp that leaves the zone's ground behind: fly, teleport, escape and
// the black-out.
static void OnWarpAway(GameData *gd) {
  GameData_ResetPhenomenonSteps(gd);
  ZoneChange_ResetStrengthRocks(SaveBlock(gd, SAVE_BLOCK_STRENGTH_ROCKS));
  PlayerSave_EndStepCounter(SaveBlock(gd, SAVE_BLOCK_PLAYER));
}

void ZoneChange_OnFly(GameData *gd) { OnWarpAway(gd); }
void ZoneChange_OnTeleport(GameData *gd) { OnWarpAway(gd); }
void ZoneChange_OnEscape(GameData *gd) { OnWarpAway(gd); }
void ZoneChange_OnBlackout(GameData *gd) { OnWarpAway(gd); }

void ZoneChange_ResetStrengthRocks(void *actorSave) {
  for (u32 slot = 0; slot < STRENGTH_ROCK_SLOTS; slot++)
    ResetStrengthRockSaveDataPosition(actorSave, STRENGTH_ROCK_ZONE, slot);
}

void ZoneChange_OnGameStart(GameData *) {}
void ZoneChange_OnFieldLoad(GameData *) {}

u32 GetHiddenItemNoBySCRID(u32 script) {
  return script >= HIDDEN_ITEM_SCRIPT_FIRST && script < HIDDEN_ITEM_SCRIPT_END ? script - HIDDEN_ITEM_SCRIPT_FIRST : 0;
}

// Script numbers reach 799 items but the table holds 213: an item past it
// has no flag (flag 0, which never sets).
u32 GetHiddenItemEventFlagNoBySCRID(u32 script) {
  const u32 item = GetHiddenItemNoBySCRID(script);
  return item < HIDDEN_ITEM_COUNT ? HIDDEN_ITEM_FLAG_BASE + HIDDEN_ITEMS[item].flag : 0;
}

HiddenItem *GetHiddenItems(u32 *count) {
  *count = HIDDEN_ITEM_COUNT;
  return HIDDEN_ITEMS;
}

BOOL TryClearRepeatableHiddenItemFlags(EventWork *work) {
  if (!EventWork_GetHiddenItemRespawnFlag(work)) return FALSE;
  for (const HiddenItem &item : HIDDEN_ITEMS)
    if (item.respawn && QJL_RandomLC(100) < HIDDEN_ITEM_RESPAWN_CHANCE)
      EventWork_FlagReset(work, HIDDEN_ITEM_FLAG_BASE + item.flag);
  return TRUE;
}

} // namespace QZ_NS
