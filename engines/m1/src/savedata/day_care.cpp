// The day care and the encounter block. Slot and roamer numbers past their
// two places read as none and change nothing.
#include "m1/day_care.h"

#include <cstring>

#include "m1/main.h"
#include "m1/save_control.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Reads and writes two save blocks by byte offset: the day care with its two slots and egg flag,
// and the encounter block with recent values, roamers, swarm and repel steps. A slot's first word
// says whether it is occupied, and the other slot calls test it before they add, disable or count
// steps. Roamer fields go through one table of places and widths, while each roamer's location and
// state are single bytes kept outside its record.
enum : u32 {
  BLOCK_DAY_CARE = 50,
  BLOCK_ENCOUNT = 56,
  SLOT_RECORD_AT = 4,
  SLOT_STEPS_AT = 224,
  EGG_FLAG_AT = 456,
  ROAMERS_AT = 4,
  LOCATIONS_AT = 44,
  STATES_AT = 46,
  SWARM_AT = 48,
  REPEL_AT = 49,
};

// Copying the bytes avoids any need for the block to be aligned for a u32.
static u32 Get32(const void *p, u32 at) {
  u32 v;
  std::memcpy(&v, (const u8 *)p + at, 4);
  return v;
}
static void Put32(void *p, u32 at, u32 v) { std::memcpy((u8 *)p + at, &v, 4); }
static u8 *Slot(void *daycare, u32 slot) { return (u8 *)daycare + DAY_CARE_SLOT_SIZE * slot; }

// ---------------------------------------------------------------- day care
u32 getSizeofBreedingBlock(void) { return DAY_CARE_SIZE; }
void setEggArea(void *daycare) { std::memset(daycare, 0, DAY_CARE_SIZE); }
void *getDaycareBlockAddress(SaveControl *save) { return SaveControl_GetBlockPtr(save, BLOCK_DAY_CARE); }

u32 DayCareSave_GetVskStatus(const void *daycare, u32 slot) {
  // An out-of-range slot reads as empty, so callers that test the status need no range check of
  // their own.
  return slot < DAY_CARE_SLOTS ? Get32(daycare, DAY_CARE_SLOT_SIZE * slot) : 0;
}
void DayCareSave_AddVsk(void *daycare, u32 slot, const PartyVsk *record) {
  // An occupied slot is never overwritten; it has to be disabled first.
  if (slot >= DAY_CARE_SLOTS || DayCareSave_GetVskStatus(daycare, slot)) return;
  u8 *s = Slot(daycare, slot);
  std::memcpy(s + SLOT_RECORD_AT, record, PARTYVSK_SIZE);
  Put32(s, 0, 1);
  Put32(s, SLOT_STEPS_AT, 0);
}
// Only the status word is cleared; the record and step count stay until the next AddVsk.
void DayCareSave_DisableVskStatus(void *daycare, u32 slot) {
  if (DayCareSave_GetVskStatus(daycare, slot)) Put32(Slot(daycare, slot), 0, 0);
}
PartyVsk *DayCareSave_GetVsk(void *daycare, u32 slot) {
  // An empty or out-of-range slot falls back to slot 0, occupied or not, so check the status
  // before relying on the record.
  if (!DayCareSave_GetVskStatus(daycare, slot)) slot = 0;
  return (PartyVsk *)(Slot(daycare, slot) + SLOT_RECORD_AT);
}
u32 DayCareSave_GetVskCount(const void *daycare) {
  return (DayCareSave_GetVskStatus(daycare, 0) ? 1 : 0) + (DayCareSave_GetVskStatus(daycare, 1) ? 1 : 0);
}
u32 DayCareSave_GetVskStepCounter(const void *daycare, u32 slot) {
  return slot < DAY_CARE_SLOTS ? Get32(daycare, DAY_CARE_SLOT_SIZE * slot + SLOT_STEPS_AT) : 0;
}
void DayCareSave_SwapSlots(void *daycare, u32 a, u32 b) {
  if (a >= DAY_CARE_SLOTS || b >= DAY_CARE_SLOTS || a == b) return;
  // The whole slot moves: status, record and steps together.
  u8 tmp[DAY_CARE_SLOT_SIZE];
  std::memcpy(tmp, Slot(daycare, a), sizeof tmp);
  std::memcpy(Slot(daycare, a), Slot(daycare, b), sizeof tmp);
  std::memcpy(Slot(daycare, b), tmp, sizeof tmp);
}
void DayCareSave_UpdateStepCount(void *daycare, u32 steps) {
  for (u32 slot = 0; slot < DAY_CARE_SLOTS; slot++) {
    if (!DayCareSave_GetVskStatus(daycare, slot)) continue;
    // The sum is taken in 64 bits so it can stop at the top: 0xFFFFFFF0 + 0x20 becomes 0xFFFFFFFF
    // instead of wrapping to 0x10.
    const u64 sum = (u64)DayCareSave_GetVskStepCounter(daycare, slot) + steps;
    Put32(Slot(daycare, slot), SLOT_STEPS_AT, sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : (u32)sum);
  }
}
void DayCareSave_SetSpawnFlag(void *daycare) { Put32(daycare, EGG_FLAG_AT, 1); }
void DayCareSave_ResetSeed(void *daycare) { Put32(daycare, EGG_FLAG_AT, 0); }
u32 DayCareSave_CheckSpawnFlag(const void *daycare) { return Get32(daycare, EGG_FLAG_AT); }

// ---------------------------------------------------------------- encounters
// Each roaming parameter's place and width in its record.
struct RoamerField {
  u8 at, width;
};
static const RoamerField *Field(u32 id) {
  // Entry 0 is a filler so that ids index directly. Id 10 is out of sequence: it is the byte at 2,
  // just after id 1.
  static const RoamerField kFields[11] = {{0, 0}, {0, 2}, {4, 4}, {8, 4}, {12, 2}, {14, 2},
                                          {16, 1}, {17, 1}, {18, 1}, {19, 1}, {2, 1}};
  return id >= 1 && id <= 10 ? &kFields[id] : nullptr;
}

u32 EncountSave_GetBlockSize(void) { return ENCOUNT_SAVE_SIZE; }
void EncountSave_Init(void *block) { std::memset(block, 0, ENCOUNT_SAVE_SIZE); }
void *SaveControl_GetEncountSave(SaveControl *save) { return SaveControl_GetBlockPtr(save, BLOCK_ENCOUNT); }
void EncountSave_RerollSwarmLocation(SaveControl *save) {
  ((u8 *)SaveControl_GetEncountSave(save))[SWARM_AT] = (u8)QJL_RandomLCAlt(SWARM_LOCATIONS);
}
u32 EncountSave_GetSwarmLocation(const void *block) { return ((const u8 *)block)[SWARM_AT]; }
void EncountSave_RecordValue(void *block, u16 value) {
  u16 newest;
  std::memcpy(&newest, block, 2);
  // The block starts with the newest value and the one before it. A repeat is not pushed, so
  // recording 7, 7, 9 leaves 9 and 7.
  if (newest == value) return;
  std::memcpy((u8 *)block + 2, &newest, 2);
  std::memcpy(block, &value, 2);
}
void *EncountSave_GetRoamingVsk(void *block, u32 roamer) {
  // An unknown roamer gets the first one's record here, while GetRoamingVskStatus returns 0 for
  // it.
  return (u8 *)block + ROAMERS_AT + ROAMER_SIZE * (roamer < ROAMERS ? roamer : 0);
}
void EncountSave_ClearRoamer(void *record) {
  std::memset(record, 0, ROAMER_SIZE);
  // Id 1 reads 0xFFFF in a cleared roamer, unlike the 0 that EncountSave_Init leaves there.
  EncountSave_SetRoamingVskParam(record, 1, 0xFFFF);
}
u32 EncountSave_GetRoamingVskParam(const void *record, u32 id) {
  const RoamerField *f = Field(id);
  u32 v = 0;
  // Copies 1, 2 or 4 bytes into the low end of a zeroed u32, which relies on little-endian order.
  // Writing takes the low bytes likewise, so 0x1234 in a one-byte field keeps 0x34.
  if (f) std::memcpy(&v, (const u8 *)record + f->at, f->width);
  return v;
}
void EncountSave_SetRoamingVskParam(void *record, u32 id, u32 value) {
  if (const RoamerField *f = Field(id)) std::memcpy((u8 *)record + f->at, &value, f->width);
}
// Locations and states are arrays of one byte per roamer; null for an unknown roamer makes reads 0
// and drops writes.
static u8 *RoamerByte(const void *block, u32 at, u32 roamer) {
  return roamer < ROAMERS ? (u8 *)block + at + roamer : nullptr;
}
u32 EncountSave_GetRoamingVskZoneClock(const void *block, u32 roamer) {
  const u8 *b = RoamerByte(block, LOCATIONS_AT, roamer);
  return b ? *b : 0;
}
void EncountSave_SetRoamerLocation(void *block, u32 roamer, u32 index) {
  if (u8 *b = RoamerByte(block, LOCATIONS_AT, roamer)) *b = (u8)index;
}
u32 EncountSave_GetRoamerState(const void *block, u32 roamer) {
  const u8 *b = RoamerByte(block, STATES_AT, roamer);
  return b ? *b : 0;
}
void EncountSave_SetRoamerState(void *block, u32 roamer, u32 state) {
  if (u8 *b = RoamerByte(block, STATES_AT, roamer)) *b = (u8)state;
}
u32 EncountSave_GetRoamingVskStatus(const void *block, u32 roamer) {
  return roamer < ROAMERS ? EncountSave_GetRoamingVskParam((const u8 *)block + ROAMERS_AT + ROAMER_SIZE * roamer, 8) : 0;
}
// The counter is one byte, so steps must be 0-255.
void EncountSave_SetRepelSteps(void *block, u32 steps) { ((u8 *)block)[REPEL_AT] = (u8)steps; }
BOOL EncountSave_DecrementRepelSteps(void *block) {
  u8 &steps = ((u8 *)block)[REPEL_AT];
  if (steps == 0) return FALSE;
  // TRUE comes only from the step that takes the counter from 1 to 0, so the end of a repel is
  // reported once.
  return --steps == 0 ? TRUE : FALSE;
}
BOOL EncountSave_IsRepelDepleted(const void *block) { return ((const u8 *)block)[REPEL_AT] == 0 ? TRUE : FALSE; }

}  // namespace QZ_NS
