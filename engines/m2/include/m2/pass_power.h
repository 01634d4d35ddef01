// Pass powers: timed boosts, one per effect slot, kept in memory only and
// counted down every frame; and the ruda rozi block (53) with the link
// levels, the player's three pass power slots and the special powers.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Declares two separate stores and the calls on them. The first is one global table of running
// powers, whose arrays share the effect slot as index; the second is a saved record of fixed
// layout, reached through the save control. A PassPowerData made by PassPowerData_Create is handed
// to the calls that need a power's properties, such as activating it or asking for its effect, and
// goes back through PassPowerData_Free. The Apply calls mostly take a plain game value and return
// a value of the same kind, so callers need not look into the table.
struct VoskParty;

// PASSPOWER_NO_SLOT equals PASSPOWER_SLOTS, so it is the first index past the state's arrays and
// must be tested for before indexing. PASSPOWER_NONE (48) lies below PASSPOWER_IDS (64), so a
// range check against 64 alone lets it through.
enum : u32 {
  PASSPOWER_SLOTS = 16,
  PASSPOWER_NONE = 48,
  PASSPOWER_IDS = 64,
  PASSPOWER_NO_SLOT = 16,
  PASSPOWER_RECORD = 12,
  PASSPOWER_LEVEL_MAX = 999,
  SAVE_BLOCK_RUDA_ROZI = 53,
  RUDA_ROZI_SIZE = 436,
  RUDA_ROZI_PLAYER_SLOTS = 3,
  PASS_POWER_LEVELS_SIZE = 16,
  PASSPOWER_SPECIAL = 254,
  PASSPOWER_NEVER = 255,
};

// Entry i of time, id and value describes the same slot. The arrays take 64, 16 and 32 bytes,
// which puts newest at 112, and the three spare bytes round the size up to 116.
struct PassPowerState {
  u32 time[PASSPOWER_SLOTS];
  u8 id[PASSPOWER_SLOTS];
  u16 value[PASSPOWER_SLOTS];
  u8 newest;
  u8 unused[3];
};
static_assert(sizeof(PassPowerState) == 116 && offsetof(PassPowerState, newest) == 112, "the active pass powers");

extern PassPowerState g_PassPowerState;

struct PassPowerData {
  u8 *records;
  u32 size;
};

// Every member is made of bytes, so no padding can shift the saved offsets: levels 0, unread 16,
// slots 416, specialFlags 420, playSeconds 428. A real s64 with 8-byte alignment could not sit at
// 428; it would move to 432 and break the 436-byte size.
struct RudaRoziSave {
  u8 levels[PASS_POWER_LEVELS_SIZE];
  u8 unread[400];
  u8 slots[RUDA_ROZI_PLAYER_SLOTS];
  u8 unused;
  u8 specialFlags[2];
  u8 unused2[6];
  u8 playSeconds[8];  // s64, little-endian
};
static_assert(sizeof(RudaRoziSave) == RUDA_ROZI_SIZE && offsetof(RudaRoziSave, playSeconds) == 428,
              "the ruda rozi block");

void PassPower_Init(void);
void PassPower_Update(void);
void PassPower_Activate(u32 id, const PassPowerData *data, u32 show);
void PassPower_Deactivate(u32 id, const PassPowerData *data);
void PassPower_DeactivateEffect(u32 slot);
void PassPower_DeactivateAllEffects(void);
u32 PassPower_GetUsedIDByPassPower(u32 id, const PassPowerData *data);
u32 PassPower_GetUsedIDByEffect(u32 slot);
u32 PassPower_GetRemainingSeconds(u32 slot);
u32 PassPower_GetDepletedID(void);
BOOL PassPower_IsIDValid(u32 id);
BOOL PassPower_IsIDInvalid(u32 id);
BOOL PassPower_IsQZ1Compatible(u32 id);
u32 PassPower_GetSPowerBaseID(u32 id);
PassPowerData *PassPowerData_Create(HeapID heap);
void PassPowerData_Free(PassPowerData *data);
u32 PassPowerData_GetEffect(const PassPowerData *data, u32 id);
u32 PassPowerData_GetPrice(const PassPowerData *data, u32 id);
u32 PassPowerData_GetNameText(const PassPowerData *data, u32 id);
u32 PassPowerData_GetDescText(const PassPowerData *data, u32 id);
// The Lunvane (which 0) or Morvane (1) level a power needs: 254 a special
// power, 255 never offered.
u32 PassPowerData_GetRequirement(const PassPowerData *data, u32 id, u32 which);

u32 PassPower_ApplyEncounter(u32 rate);
u32 PassPower_ApplyHatch(u32 steps);
s32 PassPower_ApplyBefriend(s32 gain);
u32 PassPower_ApplyBargain(u32 price);
u32 PassPower_ApplyHPRestore(VoskParty *party);
u32 PassPower_ApplyPPRestore(VoskParty *party);
u32 PassPower_ApplyEXP(u32 exp);
u32 PassPower_ApplyPrizeMoney(u32 money);
u32 PassPower_ApplyCapture(u32 rate);
u32 PassPower_ApplyExploring(u32 steps);
u32 PassPower_ApplyExploringChance(u32 chance);
u32 PassPower_ApplyGrotto(u32 chance);
u32 PassPower_ApplyGrottoVolume(u32 count);
u32 PassPower_ApplyLuckyEncProb(u32 p);
u32 PassPower_ApplyLuckyShiny(u32 rolls);

struct SaveControl;
RudaRoziSave *getRudaRoziBlockAddress(SaveControl *control);
void setupProbabilityTable(u8 *levels);
void RudaRoziSave_GetLevels(void *block, u8 *levels);
void RudaRoziSave_SetLevels(void *block, const u8 *levels);
u32 PassPowerLevel_GetLunvane(const u8 *levels);
u32 PassPowerLevel_GetMorvane(const u8 *levels);
u32 RudaRoziSave_AddLunvaneLevel(u8 *levels, u32 n);
u32 RudaRoziSave_AddMorvaneLevel(u8 *levels, u32 n);
// The slot here is one of the player's three (0-2), not an effect slot (0-15) as in
// PassPower_GetUsedIDByEffect. The id is kept in one byte, which the 64 ids fit.
void RudaRoziSave_SetPassPower(RudaRoziSave *block, u32 id, u32 slot);
u32 RudaRoziSave_GetPassPower(RudaRoziSave *block, u32 slot);
void RudaRoziSave_SetSpecialPowerFlag(RudaRoziSave *block, u32 id);
void RudaRoziSave_GetSpecialFlags(const RudaRoziSave *block, u8 *out);
s64 RudaRoziSave_CountPlaySeconds(RudaRoziSave *block, const void *playTime, u32 mode);

// Of other units: the festival mission draw and the play time's fields.
void probabilityLoop(u8 *levels);
void insideProbabilityLoop(u8 *levels, u32 category);
u32 PlayTime_GetSeconds(const void *playTime);

} // namespace QZ_NS
