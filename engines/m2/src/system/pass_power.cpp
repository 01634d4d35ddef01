// Pass powers and the ruda rozi block.
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/pass_power.h"

#include <cstring>

#include "m2/arc.h"
#include "m2/save_blocks.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/play_time.h"

namespace QZ_NS {

// Runs timed powers, one for each effect slot, and bends game values by them. PassPower_Activate
// reads a power's record and fills the slot's id, timer and strength in g_PassPowerState;
// PassPower_Update counts the timers down, and the Apply functions change a rate, price or amount
// by the strength, or return it as it came when the slot is idle. Running out does not free a
// slot: PassPower_GetDepletedID reports it, and it stays active until deactivated. The last part
// handles a separate save block with levels, player slots, special flags and a play time counter.
enum : u32 {
  PASSPOWER_ARCHIVE = 37,
  PRICE_AT = 2,
  NAME_AT = 4,
  DESC_AT = 6,
  VALUE_AT = 8,
  SLOT_AT = 10,
  MINUTES_AT = 11,
  FRAMES_PER_MINUTE = 3600,
  SPECIAL_FIRST = 33,
  SPECIAL_LAST = 38,
  QZ1_IDS = 46,
  SLOT_ENC_UP = 0,
  SLOT_ENC_DOWN = 1,
  SLOT_HATCH = 2,
  SLOT_BEFRIEND = 3,
  SLOT_BARGAIN = 4,
  SLOT_HP = 5,
  SLOT_PP = 6,
  SLOT_EXP_UP = 7,
  SLOT_EXP_DOWN = 8,
  SLOT_PRIZE = 9,
  SLOT_CAPTURE = 10,
  SLOT_EXPLORING = 13,
  SLOT_GROTTO = 14,
  SLOT_LUCKY = 15,
  HP_ALL = 999,
  NO_CREATURE = 255,
  P_HP = 160,
  P_MAX_HP = 161,
  MOVE_SLOTS = 4,
};

QZ_MACHBSS PassPowerState g_PassPowerState;
// Play time in seconds at the last mode 0 call of RudaRoziSave_CountPlaySeconds. It lives outside
// the save block, so it has to be set again in each run.
QZ_MACHBSS static s64 sPlaySecondsMark;

QZ_MACHDATA static u32 PASSPOWER_EXPLORING_CHANCES[3];
QZ_MACHDATA static u32 PASSPOWER_HOLLOW_CHANCES[4];
QZ_ASSET(QZ_GAME_CODE, "pass_power_PASSPOWER_EXPLORING_CHANCES", PASSPOWER_EXPLORING_CHANCES, "u32")
QZ_ASSET(QZ_GAME_CODE, "pass_power_PASSPOWER_HOLLOW_CHANCES", PASSPOWER_HOLLOW_CHANCES, "u32")

static PassPowerState &S() { return g_PassPowerState; }
// The slot is not range checked here; callers pass a constant or test it first.
static bool Active(u32 slot) { return S().id[slot] != PASSPOWER_NONE; }
static u32 Value(u32 slot) { return S().value[slot]; }

// ---------------------------------------------------------------- data

PassPowerData *PassPowerData_Create(HeapID heap) {
  auto *d = (PassPowerData *)QJL_HeapAlloc(heap, sizeof(PassPowerData), TRUE);
  // Field uses this length as the limit for records, so both must come from the same archive
  // member.
  d->size = QJL_ArcSysGetDataLength(PASSPOWER_ARCHIVE, 0);
  d->records = (u8 *)QJL_ArcSysReadHeapNew(PASSPOWER_ARCHIVE, 0, heap);
  return d;
}

void PassPowerData_Free(PassPowerData *data) {
  // The records go first, because their pointer is held in the block freed next.
  QJL_HeapFree(data->records);
  QJL_HeapFree(data);
}

// A field of an id's record; an id past the data reads 0.
static u32 Field(const PassPowerData *data, u32 id, u32 at, u32 width) {
  if (!data || !data->records || (u64)(id + 1) * PASSPOWER_RECORD > data->size) return 0;
  const u8 *r = data->records + id * PASSPOWER_RECORD + at;
  // Two-byte fields are put together low byte first, so 0x2C 0x01 reads as 300, with no demand on
  // alignment.
  return width == 2 ? (u32)(r[0] | r[1] << 8) : r[0];
}

u32 PassPowerData_GetEffect(const PassPowerData *data, u32 id) { return Field(data, id, SLOT_AT, 1); }
u32 PassPowerData_GetPrice(const PassPowerData *data, u32 id) { return Field(data, id, PRICE_AT, 2); }
u32 PassPowerData_GetNameText(const PassPowerData *data, u32 id) { return Field(data, id, NAME_AT, 2); }
u32 PassPowerData_GetDescText(const PassPowerData *data, u32 id) { return Field(data, id, DESC_AT, 2); }
// A power past a short table is never offered.
u32 PassPowerData_GetRequirement(const PassPowerData *data, u32 id, u32 which) {
  if (!data || !data->records || (u64)(id + 1) * PASSPOWER_RECORD > data->size) return PASSPOWER_NEVER;
  // A which of 0 reads the record's first byte, any other value its second.
  return Field(data, id, which ? 1 : 0, 1);
}

// ---------------------------------------------------------------- ids

BOOL PassPower_IsIDValid(u32 id) { return id < PASSPOWER_IDS && id != 46 && id != 47 && id != PASSPOWER_NONE; }
// This is not written as the exact opposite of PassPower_IsIDValid: PASSPOWER_NONE is named only
// there.
BOOL PassPower_IsIDInvalid(u32 id) { return id == 46 || id == 47 || id >= PASSPOWER_IDS; }
BOOL PassPower_IsQZ1Compatible(u32 id) { return PassPower_IsIDValid(id) && id < QZ1_IDS; }
// Ids 33 to 38 become 0 to 5, and 255 marks an id outside that range.
u32 PassPower_GetSPowerBaseID(u32 id) { return id >= SPECIAL_FIRST && id <= SPECIAL_LAST ? id - SPECIAL_FIRST : 255; }

// ---------------------------------------------------------------- active powers

void PassPower_DeactivateEffect(u32 slot) {
  if (slot >= PASSPOWER_SLOTS) return;
  S().id[slot] = PASSPOWER_NONE;
  S().time[slot] = 0;
  S().value[slot] = 0;
  // The newest mark must not be left pointing at a slot that no longer runs a power.
  if (S().newest == slot) S().newest = PASSPOWER_NO_SLOT;
}

void PassPower_DeactivateAllEffects(void) {
  for (u32 s = 0; s < PASSPOWER_SLOTS; s++) PassPower_DeactivateEffect(s);
  S().newest = PASSPOWER_NO_SLOT;
}

void PassPower_Init(void) {
  std::memset(&g_PassPowerState, 0, sizeof g_PassPowerState);
  // Active compares against PASSPOWER_NONE, so the idle marks are written by name after the zero
  // fill.
  PassPower_DeactivateAllEffects();
}

void PassPower_Update(void) {
  for (u32 &t : S().time)
    if (t > 1) t--;
}

void PassPower_Activate(u32 id, const PassPowerData *data, u32 show) {
  if (!PassPower_IsIDValid(id)) return;
  const u32 slot = PassPowerData_GetEffect(data, id);
  if (slot >= PASSPOWER_SLOTS) return;
  // Whatever ran in this slot before is replaced, even by a weaker or shorter power.
  S().id[slot] = (u8)id;
  // Three minutes store 10800 frames. A record with 0 minutes gives a timer that is neither
  // counted down nor reported as run out, so that power lasts until it is deactivated or replaced.
  S().time[slot] = Field(data, id, MINUTES_AT, 1) * FRAMES_PER_MINUTE;
  S().value[slot] = (u16)Field(data, id, VALUE_AT, 2);
  if (S().newest == slot) S().newest = PASSPOWER_NO_SLOT;
  if (show == 1) S().newest = (u8)slot;
  // The raising and lowering slots of a pair must not run together: the Apply functions test the
  // raising one first, so one left active would hide a newly started lowering power.
  switch (slot) {
  case SLOT_ENC_UP: PassPower_DeactivateEffect(SLOT_ENC_DOWN); break;
  case SLOT_ENC_DOWN: PassPower_DeactivateEffect(SLOT_ENC_UP); break;
  case SLOT_EXP_UP: PassPower_DeactivateEffect(SLOT_EXP_DOWN); break;
  case SLOT_EXP_DOWN: PassPower_DeactivateEffect(SLOT_EXP_UP); break;
  default: break;
  }
}

// This clears the slot that the id belongs to, even if a different power is running in it.
void PassPower_Deactivate(u32 id, const PassPowerData *data) { PassPower_DeactivateEffect(PassPowerData_GetEffect(data, id)); }

u32 PassPower_GetUsedIDByEffect(u32 slot) { return slot < PASSPOWER_SLOTS ? S().id[slot] : (u32)PASSPOWER_NONE; }
u32 PassPower_GetUsedIDByPassPower(u32 id, const PassPowerData *data) {
  return PassPower_GetUsedIDByEffect(PassPowerData_GetEffect(data, id));
}

u32 PassPower_GetRemainingSeconds(u32 slot) {
  if (slot >= PASSPOWER_SLOTS || !Active(slot)) return 0;
  const u32 s = S().time[slot] / 60;
  // An active slot shows at least one second, also when fewer than 60 frames are left.
  return s ? s : 1;
}

u32 PassPower_GetDepletedID(void) {
  // One id is given per call, lowest slot first, and the same one comes back until its slot is
  // deactivated.
  for (u32 s = 0; s < PASSPOWER_SLOTS; s++)
    if (S().time[s] == 1) return S().id[s];
  return PASSPOWER_NONE;
}

// ---------------------------------------------------------------- effects

u32 PassPower_ApplyEncounter(u32 rate) {
  u32 r;
  if (Active(SLOT_ENC_UP)) r = rate * Value(SLOT_ENC_UP);
  else if (Active(SLOT_ENC_DOWN)) r = rate * Value(SLOT_ENC_DOWN);
  else return rate;
  r /= 100;
  // The strength is a percentage: rate 20 at 150 gives 30, and rate 80 at 150 gives 120, which is
  // cut to 100. With neither slot active the rate is returned without this cap.
  return r < 100 ? r : 100;
}

// Multiplying before dividing keeps the fraction until the end, where it is dropped: 5 steps at 50
// give 2.
u32 PassPower_ApplyHatch(u32 steps) { return Active(SLOT_HATCH) ? steps * Value(SLOT_HATCH) / 100 : steps; }
// The strength is added here, not used as a percentage, and a gain of zero or a loss is left
// alone.
s32 PassPower_ApplyBefriend(s32 gain) { return Active(SLOT_BEFRIEND) && gain > 0 ? gain + (s32)Value(SLOT_BEFRIEND) : gain; }
u32 PassPower_ApplyBargain(u32 price) { return Active(SLOT_BARGAIN) ? price * Value(SLOT_BARGAIN) / 100 : price; }

u32 PassPower_ApplyEXP(u32 exp) {
  if (Active(SLOT_EXP_UP)) return exp * Value(SLOT_EXP_UP) / 100;
  if (Active(SLOT_EXP_DOWN)) return exp * Value(SLOT_EXP_DOWN) / 100;
  return exp;
}

u32 PassPower_ApplyPrizeMoney(u32 money) { return Active(SLOT_PRIZE) ? money * Value(SLOT_PRIZE) / 100 : money; }
u32 PassPower_ApplyCapture(u32 rate) {
  // The product is made in 64 bits so that a large rate cannot overflow before the division.
  return Active(SLOT_CAPTURE) ? (u32)((u64)Value(SLOT_CAPTURE) * rate / 100) : rate;
}

// The first creature that can battle, or none. With none the power is
// kept: nothing was healed.
static PartyVsk *FirstReady(VoskParty *party, u32 *slot) {
  *slot = VoskParty_GetFirstBattleReady(party);
  // With no match the search returns the member count, so only a smaller number is a real slot.
  return *slot < VoskParty_GetVskCount(party) ? VoskParty_GetVsk(party, *slot) : nullptr;
}

u32 PassPower_ApplyHPRestore(VoskParty *party) {
  if (!Active(SLOT_HP)) return NO_CREATURE;
  const u32 value = Value(SLOT_HP);
  u32 slot = 0;
  // A strength of 999 heals the whole party, and the returned slot then stays 0.
  if (value == HP_ALL) {
    VoskParty_RecoverAll(party);
  } else {
    PartyVsk *c = FirstReady(party, &slot);
    if (!c) return NO_CREATURE;
    const u32 max = VoskParty_GetParam(c, P_MAX_HP, nullptr);
    u32 hp = VoskParty_GetParam(c, P_HP, nullptr) + value;
    if (hp > max) hp = max;
    VoskParty_SetParam(c, P_HP, &hp);
  }
  // The power is used up by one healing. The early returns above skip this, so it stays active
  // when there was no creature to heal.
  PassPower_DeactivateEffect(SLOT_HP);
  return slot;
}

u32 PassPower_ApplyPPRestore(VoskParty *party) {
  if (!Active(SLOT_PP)) return NO_CREATURE;
  u32 slot;
  PartyVsk *c = FirstReady(party, &slot);
  if (!c) return NO_CREATURE;
  // VoskParty_AddPP passes over empty and full moves by itself. The power is spent afterwards even
  // if no move gained anything.
  for (u32 m = 0; m < MOVE_SLOTS; m++) VoskParty_AddPP(c, m, Value(SLOT_PP));
  PassPower_DeactivateEffect(SLOT_PP);
  return slot;
}

u32 PassPower_ApplyExploring(u32 steps) { return Active(SLOT_EXPLORING) && Value(SLOT_EXPLORING) == 2 ? steps / 2 : steps; }
u32 PassPower_ApplyExploringChance(u32 chance) {
  // The strength is an index into the three-entry table, so larger values leave the chance
  // unchanged.
  if (!Active(SLOT_EXPLORING) || Value(SLOT_EXPLORING) >= 3) return chance;
  const u32 c = chance + PASSPOWER_EXPLORING_CHANCES[Value(SLOT_EXPLORING)];
  return c < 100 ? c : 100;
}
u32 PassPower_ApplyGrotto(u32 chance) {
  if (!Active(SLOT_GROTTO) || Value(SLOT_GROTTO) >= 4) return chance;
  const u32 c = chance + PASSPOWER_HOLLOW_CHANCES[Value(SLOT_GROTTO)];
  return c < 100 ? c : 100;
}
u32 PassPower_ApplyGrottoVolume(u32 count) { return Active(SLOT_GROTTO) && Value(SLOT_GROTTO) <= 3 ? count + 2 : count; }
// The strength replaces the given value here, while the next function adds one roll at strength 3
// only.
u32 PassPower_ApplyLuckyEncProb(u32 p) { return Active(SLOT_LUCKY) && Value(SLOT_LUCKY) < 4 ? Value(SLOT_LUCKY) : p; }
u32 PassPower_ApplyLuckyShiny(u32 rolls) { return Active(SLOT_LUCKY) && Value(SLOT_LUCKY) == 3 ? rolls + 1 : rolls; }

// ---------------------------------------------------------------- ruda rozi block

u32 getSizeofProbabilityTable(void) { return sizeof(RudaRoziSave); }

void probability(void *block) {
  RudaRoziSave *b = (RudaRoziSave *)block;
  std::memset(b, 0, sizeof *b);
  setupProbabilityTable(b->levels);
  // The player slots are filled after the zero fill so that each holds the empty mark
  // RudaRoziSave_GetPassPower also uses.
  for (u8 &s : b->slots) s = PASSPOWER_NONE;
}

RudaRoziSave *getRudaRoziBlockAddress(SaveControl *control) {
  return (RudaRoziSave *)SaveControl_GetBlockPtr(control, SAVE_BLOCK_RUDA_ROZI);
}

void setupProbabilityTable(u8 *levels) {
  std::memset(levels, 0, PASS_POWER_LEVELS_SIZE);
  probabilityLoop(levels);
}

void RudaRoziSave_GetLevels(void *block, u8 *levels) { std::memcpy(levels, ((RudaRoziSave *)block)->levels, PASS_POWER_LEVELS_SIZE); }
void RudaRoziSave_SetLevels(void *block, const u8 *levels) {
  std::memcpy(((RudaRoziSave *)block)->levels, levels, PASS_POWER_LEVELS_SIZE);
}

static u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
static void Put16(u8 *p, u32 v) {
  p[0] = (u8)v;
  p[1] = (u8)(v >> 8);
}

// The two totals are 16-bit values at bytes 12 and 14 of the level buffer.
u32 PassPowerLevel_GetLunvane(const u8 *levels) { return Get16(levels + 12); }
u32 PassPowerLevel_GetMorvane(const u8 *levels) { return Get16(levels + 14); }

static u32 AddLevel(u8 *at, u32 n) {
  const u32 old = Get16(at);
  // Testing n first keeps a huge amount from wrapping the sum. At 10 below the maximum, adding 25
  // stores the maximum and returns 10, the part that really counted.
  const u32 now = n >= PASSPOWER_LEVEL_MAX || old + n > PASSPOWER_LEVEL_MAX ? PASSPOWER_LEVEL_MAX : old + n;
  Put16(at, now);
  return now > old ? now - old : 0;
}
u32 RudaRoziSave_AddLunvaneLevel(u8 *levels, u32 n) { return AddLevel(levels + 12, n); }
u32 RudaRoziSave_AddMorvaneLevel(u8 *levels, u32 n) { return AddLevel(levels + 14, n); }

void RudaRoziSave_SetPassPower(RudaRoziSave *block, u32 id, u32 slot) {
  if (slot < RUDA_ROZI_PLAYER_SLOTS) block->slots[slot] = (u8)id;
}

u32 RudaRoziSave_GetPassPower(RudaRoziSave *block, u32 slot) {
  if (slot >= RUDA_ROZI_PLAYER_SLOTS) return PASSPOWER_NONE;
  // The id was stored without a check, so it is tested on reading, and a bad one is replaced in
  // the block itself.
  if (PassPower_IsIDInvalid(block->slots[slot])) block->slots[slot] = PASSPOWER_NONE;
  return block->slots[slot];
}

void RudaRoziSave_SetSpecialPowerFlag(RudaRoziSave *block, u32 id) {
  const u32 n = PassPower_GetSPowerBaseID(id);
  // Id 35 becomes 2 and sets bit 2 of the first byte. Other ids set nothing.
  if (n != 255) block->specialFlags[n / 8] |= (u8)(1u << (n % 8));
}

void RudaRoziSave_GetSpecialFlags(const RudaRoziSave *block, u8 *out) { std::memcpy(out, block->specialFlags, 2); }

s64 RudaRoziSave_CountPlaySeconds(RudaRoziSave *block, const void *playTime, u32 mode) {
  const s64 s = (s64)PlayTime_GetHours(playTime) * 3600 + PlayTime_GetMinutes(playTime) * 60 + PlayTime_GetSeconds(playTime);
  s64 counter;
  // The counter is kept as plain bytes, so it is copied out and back, which needs no alignment.
  std::memcpy(&counter, block->playSeconds, 8);
  // Mode 0 starts a span, mode 1 adds the time since then to the saved counter, and mode 2 gives
  // the same sum without saving. With the mark at 100, a counter of 40 and 160 seconds played,
  // both give 100. Mode 1 does not move the mark, so mode 0 must come before the next mode 1 or
  // the same span is added twice.
  switch (mode) {
  case 0: sPlaySecondsMark = s; return counter;
  case 1:
    counter += s - sPlaySecondsMark;
    std::memcpy(block->playSeconds, &counter, 8);
    return counter;
  case 2: return s + counter - sPlaySecondsMark;
  default: return counter;
  }
}

} // namespace QZ_NS
