// What a move to another zone resets, and the hidden items that may grow
// back.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct GameData;
struct Field;
struct EventWork;

enum : u32 {
  HIDDEN_ITEM_COUNT = 213,
  HIDDEN_ITEM_SCRIPT_FIRST = 8000,
  HIDDEN_ITEM_SCRIPT_END = 8800,
  HIDDEN_ITEM_FLAG_BASE = 2820,
  HIDDEN_ITEM_RESPAWN_CHANCE = 20,  // in 100, at each map change
  ZONE_CHANGE_FLAG = 2404,
  STRENGTH_ROCK_ZONE = 485,
  STRENGTH_ROCK_SLOTS = 4,
};

struct HiddenItem {
  u16 flag;
  u8 b2;
  u8 respawn;
  u8 rest[6];
};
static_assert(sizeof(HiddenItem) == 10, "a hidden item entry");

void ZoneChange_OnSeamless(GameData *gd, Field *field);
void ZoneChange_OnMapChange(GameData *gd, u32 zone);
void ZoneChange_OnFly(GameData *gd);
void ZoneChange_OnTeleport(GameData *gd);
void ZoneChange_OnEscape(GameData *gd);
void ZoneChange_OnBlackout(GameData *gd);
void ZoneChange_ResetStrengthRocks(void *actorSave);
void ZoneChange_OnGameStart(GameData *gd);
void ZoneChange_OnFieldLoad(GameData *gd);

u32 GetHiddenItemNoBySCRID(u32 script);
u32 GetHiddenItemEventFlagNoBySCRID(u32 script);
HiddenItem *GetHiddenItems(u32 *count);
BOOL TryClearRepeatableHiddenItemFlags(EventWork *work);

// What this asks of the field actors' save.
void ResetStrengthRockSaveDataPosition(void *actorSave, u32 zone, u32 slot);

} // namespace QZ_NS
