// The pass powers in effect. Their rows come from the game's files; what
// is on lives in memory only and runs down a frame at a time.
#include "m1/pass_power.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/arc.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Holds, for each kind of effect, the row that switched it on, its value and the frames it has
// left, and applies those values to rates, prices, experience and party members.
// PassPower_Activate copies what it needs from the table into g_PassPowerState, and
// PassPower_Update then counts the frames down. Running out switches nothing off: the count stops
// at 1, PassPower_GetDepletedID reports the row, and the effect goes on working until one of the
// deactivating functions is called. The two restoring effects switch themselves off once applied.
enum : u32 {
  FRAMES_A_MINUTE = 3600,
  RUN_OUT = 1,  // a count held at 1 marks an effect that has run out
  VSK_MOVE = 54,
  VSK_HP = 160,
  VSK_MAX_HP = 161,
  ENCOUNTER_MAX = 100,
};

QZ_MACHDATA char pass_power_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "pass_power_sFileName", pass_power_sFileName, "u8")
QZ_MACHBSS PassPowerState g_PassPowerState;

// A file shorter than the 48 rows leaves the rest cleared: no effect, no time.
PassPowerRow *PassPowerData_Create(HeapID heap) {
  const u32 size = PASS_POWER_ROWS * PASS_POWER_ROW_SIZE;
  auto *table = (PassPowerRow *)QJL_HeapAllocate(heap, size, TRUE, pass_power_sFileName, __LINE__);
  const u32 length = QJL_ArcSysGetDataLength(PASS_POWER_ARC, 0);
  // A file longer than the table is cut at the table's size.
  QJL_ArcSysReadRange(table, PASS_POWER_ARC, 0, 0, length < size ? length : size);
  return table;
}
void PassPowerData_Free(PassPowerRow *table) { QJL_HeapFree(table); }
// The 0 for a bad row is also a valid kind, so the result alone doesn't tell the two apart.
u32 PassPowerData_GetEffect(const PassPowerRow *table, u32 row) { return row < PASS_POWER_ROWS ? table[row].kind : 0; }
u32 PassPowerData_GetPrice(const PassPowerRow *table, u32 row) { return row < PASS_POWER_ROWS ? table[row].price : 0; }

static PassPowerState &State() { return g_PassPowerState; }
// Doesn't check kind, so callers must keep it below PASS_POWER_KINDS. The time left plays no part
// here.
static BOOL IsOn(u32 kind) { return State().row[kind] != PASS_POWER_NONE; }

void PassPower_DeactivateEffect(u32 kind) {
  // Also lets PassPower_Activate pass PASS_POWER_KINDS when there is nothing to exclude. The value
  // stays behind, but it is read only while the row is set.
  if (kind >= PASS_POWER_KINDS) return;
  State().row[kind] = PASS_POWER_NONE;
  State().remaining[kind] = 0;
  if (State().shown == kind) State().shown = PASS_POWER_KIND_NONE;
}

// Of the two variants of encounters and of experience only one is on.
static u32 ExcludedBy(u32 kind) {
  switch (kind) {
    case PASS_POWER_ENCOUNTER: return PASS_POWER_ENCOUNTER_2;
    case PASS_POWER_ENCOUNTER_2: return PASS_POWER_ENCOUNTER;
    case PASS_POWER_EXP: return PASS_POWER_EXP_2;
    case PASS_POWER_EXP_2: return PASS_POWER_EXP;
    default: return PASS_POWER_KINDS;
  }
}

// A row whose kind is none of the 13 (a damaged file) changes nothing.
void PassPower_Activate(u32 row, const PassPowerRow *table, BOOL show) {
  if (row >= PASS_POWER_ROWS) return;
  const PassPowerRow &r = table[row];
  const u32 kind = r.kind;
  if (kind >= PASS_POWER_KINDS) return;
  State().row[kind] = (u8)row;
  // Three minutes make 10800 frames. Zero minutes give a count of 0, which is never lowered and
  // never reported as run out, so such an effect lasts until it is switched off.
  State().remaining[kind] = r.minutes * (u32)FRAMES_A_MINUTE;
  State().value[kind] = r.value;
  // Switching a shown kind on again without show takes it off display.
  if (State().shown == kind) State().shown = PASS_POWER_KIND_NONE;
  if (show == TRUE) State().shown = (u8)kind;
  PassPower_DeactivateEffect(ExcludedBy(kind));
}

void PassPower_Deactivate(u32 row, const PassPowerRow *table) {
  if (row < PASS_POWER_ROWS) PassPower_DeactivateEffect(table[row].kind);
}

void PassPower_DeactivateAllEffects(void) {
  for (u32 kind = 0; kind < PASS_POWER_KINDS; kind++) PassPower_DeactivateEffect(kind);
  State().shown = PASS_POWER_KIND_NONE;
}

void PassPower_Dummy(void) {}

void PassPower_Update(void) {
  // A count goes 3, 2, 1 and stays at 1; 0 is left alone.
  for (u32 &left : State().remaining)
    if (left > RUN_OUT) left--;
  PassPower_Dummy();
}

// Gives one row a call, that of the lowest kind, and the same one again until that effect is
// deactivated.
u32 PassPower_GetDepletedID(void) {
  for (u32 kind = 0; kind < PASS_POWER_KINDS; kind++)
    if (State().remaining[kind] == RUN_OUT) return State().row[kind];
  return PASS_POWER_NONE;
}

u32 PassPower_GetRemainingSeconds(u32 kind) {
  if (kind >= PASS_POWER_KINDS || !IsOn(kind)) return 0;
  const u32 seconds = State().remaining[kind] / 60;
  // Whole seconds, rounded down but at least 1 while the effect is on: 150 frames give 2, and 59
  // give 1.
  return seconds ? seconds : 1;
}
u32 PassPower_GetShownRemainingSeconds(void) { return PassPower_GetRemainingSeconds(State().shown); }
u32 PassPower_GetUsedIDByEffect(u32 kind) { return kind < PASS_POWER_KINDS ? (u32)State().row[kind] : (u32)PASS_POWER_NONE; }
u32 PassPower_GetUsedIDByPassPower(u32 row, const PassPowerRow *table) {
  return row < PASS_POWER_ROWS ? PassPower_GetUsedIDByEffect(table[row].kind) : (u32)PASS_POWER_NONE;
}

// ---------------------------------------------------------------- what the effects change

// The value in percent of the kind, or of the second kind when the first is off.
static BOOL Percent(u32 kind, u32 second, u32 *value) {
  // The first kind wins if both are on. The value is written only when the result is TRUE.
  if (kind < PASS_POWER_KINDS && IsOn(kind)) return *value = State().value[kind], TRUE;
  if (second < PASS_POWER_KINDS && IsOn(second)) return *value = State().value[second], TRUE;
  return FALSE;
}
// Rounds down: 15 at 50 percent gives 7. With no effect on, the input comes back unchanged.
static u32 Scaled(u32 in, u32 kind, u32 second = PASS_POWER_KINDS) {
  u32 value;
  return Percent(kind, second, &value) ? in * value / 100 : in;
}

u32 PassPower_ApplyEncounter(u32 rate) {
  u32 value;
  if (!Percent(PASS_POWER_ENCOUNTER, PASS_POWER_ENCOUNTER_2, &value)) return rate;
  const u32 scaled = rate * value / 100;
  // 40 at 300 percent would be 120 and is held at 100. A rate that no effect touches isn't capped.
  return scaled > ENCOUNTER_MAX ? (u32)ENCOUNTER_MAX : scaled;
}
u32 PassPower_ApplyHatch(u32 progress) { return Scaled(progress, PASS_POWER_HATCH); }
s32 PassPower_ApplyBefriend(s32 gain) {
  // An amount added to the gain, not a percentage.
  return IsOn(PASS_POWER_BEFRIEND) ? gain + State().value[PASS_POWER_BEFRIEND] : gain;
}
u32 PassPower_ApplyBargain(u32 price) { return Scaled(price, PASS_POWER_BARGAIN); }
u32 PassPower_ApplyEXP(u32 experience) { return Scaled(experience, PASS_POWER_EXP, PASS_POWER_EXP_2); }
u32 PassPower_ApplyPrizeMoney(u32 money) { return Scaled(money, PASS_POWER_PRIZE_MONEY); }
u32 PassPower_ApplyCapture(u32 rate) {
  // The product is formed in 64 bits, so a large rate can't overflow before the division.
  return IsOn(PASS_POWER_CAPTURE) ? (u32)((u64)State().value[PASS_POWER_CAPTURE] * rate / 100) : rate;
}

// Returns the slot restored, 0 for a full restore of the party, or PASS_POWER_NO_SLOT. An effect
// that is on is used up even when no member was ready for it.
u32 PassPower_ApplyHPRestore(VoskParty *party) {
  if (!IsOn(PASS_POWER_HP_RESTORE)) return PASS_POWER_NO_SLOT;
  const u32 value = State().value[PASS_POWER_HP_RESTORE];
  u32 slot = PASS_POWER_NO_SLOT;
  if (value == PASS_POWER_FULL_RESTORE) {
    VoskParty_RecoverAll(party);
    slot = 0;
  } else if (const s32 first = VoskParty_GetFirstBattleReady(party); first < VoskParty_GetVskCount(party)) {
    PartyVsk *r = VoskParty_GetVsk(party, first);
    const u32 hp = VoskParty_GetParam(r, VSK_HP, nullptr) + value, max = VoskParty_GetParam(r, VSK_MAX_HP, nullptr);
    // With 30 HP of 50 and a value of 40, the sum of 70 is held at 50.
    VoskParty_SetParam(r, VSK_HP, hp < max ? hp : max);
    slot = (u32)first;
  }
  PassPower_DeactivateEffect(PASS_POWER_HP_RESTORE);
  return slot;
}

u32 PassPower_ApplyPPRestore(VoskParty *party) {
  if (!IsOn(PASS_POWER_PP_RESTORE)) return PASS_POWER_NO_SLOT;
  const u32 value = State().value[PASS_POWER_PP_RESTORE];
  u32 slot = PASS_POWER_NO_SLOT;
  if (const s32 first = VoskParty_GetFirstBattleReady(party); first < VoskParty_GetVskCount(party)) {
    PartyVsk *r = VoskParty_GetVsk(party, first);
    // Move slots that read 0 are empty and get nothing.
    for (u32 m = 0; m < MOVE_SLOTS; m++)
      if (VoskParty_GetParam(r, VSK_MOVE + m, nullptr) != 0) VoskParty_AddPP(r, m, value);
    slot = (u32)first;
  }
  PassPower_DeactivateEffect(PASS_POWER_PP_RESTORE);
  return slot;
}

}  // namespace QZ_NS
