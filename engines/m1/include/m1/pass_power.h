// Pass powers: timed bonuses, at most one of each of the 13 effect kinds
// on at a time, counted down once a frame and not saved.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

// Runs timed bonuses from a table of rows: a row gives an effect kind, a value and a length in
// minutes, and activating it fills that kind's slot in one shared state. The state keeps no
// pointer to the table, so calls that start from a row number need the table passed in, while
// calls that start from a kind do not. Most Apply functions take a game number and return the one
// to use instead; the two restores take the party.
struct VoskParty;

enum : u32 {
  PASS_POWER_ROWS = 48,
  PASS_POWER_ROW_SIZE = 12,
  // One past the last row: rows run 0 to 47, so 48 can mean no row and still fits a u8.
  PASS_POWER_NONE = 48,
  PASS_POWER_KINDS = 13,
  PASS_POWER_KIND_NONE = 13,
  PASS_POWER_ARC = 38,
  PASS_POWER_NO_SLOT = 255,
  PASS_POWER_FULL_RESTORE = 999,
};

enum PassPowerKind : u32 {
  PASS_POWER_ENCOUNTER = 0,
  PASS_POWER_ENCOUNTER_2 = 1,
  PASS_POWER_HATCH = 2,
  PASS_POWER_BEFRIEND = 3,
  PASS_POWER_BARGAIN = 4,
  PASS_POWER_HP_RESTORE = 5,
  PASS_POWER_PP_RESTORE = 6,
  PASS_POWER_EXP = 7,
  PASS_POWER_EXP_2 = 8,
  PASS_POWER_PRIZE_MONEY = 9,
  PASS_POWER_CAPTURE = 10,
};

struct PassPowerRow {
  u16 unused0;
  u16 price;
  u8 unused4[4];
  u16 value;
  u8 kind;
  u8 minutes;
};
static_assert(sizeof(PassPowerRow) == PASS_POWER_ROW_SIZE, "a pass-power row");

struct PassPowerState {
  // Indexed by kind, like row and value below, so slot 7 of all three arrays belongs to
  // PASS_POWER_EXP.
  u32 remaining[PASS_POWER_KINDS];
  u8 row[PASS_POWER_KINDS];
  u16 value[PASS_POWER_KINDS];
  u8 shown;
};

extern char pass_power_sFileName[32];
extern PassPowerState g_PassPowerState;

PassPowerRow *PassPowerData_Create(HeapID heap);
void PassPowerData_Free(PassPowerRow *table);
u32 PassPowerData_GetEffect(const PassPowerRow *table, u32 row);
u32 PassPowerData_GetPrice(const PassPowerRow *table, u32 row);

void PassPower_Activate(u32 row, const PassPowerRow *table, BOOL show);
void PassPower_DeactivateEffect(u32 kind);
void PassPower_Deactivate(u32 row, const PassPowerRow *table);
void PassPower_DeactivateAllEffects(void);
void PassPower_Update(void);
void PassPower_Dummy(void);
u32 PassPower_GetDepletedID(void);
u32 PassPower_GetRemainingSeconds(u32 kind);
u32 PassPower_GetShownRemainingSeconds(void);
u32 PassPower_GetUsedIDByEffect(u32 kind);
u32 PassPower_GetUsedIDByPassPower(u32 row, const PassPowerRow *table);

u32 PassPower_ApplyEncounter(u32 rate);
u32 PassPower_ApplyHatch(u32 progress);
s32 PassPower_ApplyBefriend(s32 gain);
u32 PassPower_ApplyBargain(u32 price);
u32 PassPower_ApplyEXP(u32 experience);
u32 PassPower_ApplyPrizeMoney(u32 money);
u32 PassPower_ApplyCapture(u32 rate);
u32 PassPower_ApplyHPRestore(VoskParty *party);
u32 PassPower_ApplyPPRestore(VoskParty *party);

}  // namespace QZ_NS
