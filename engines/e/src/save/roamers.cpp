// Block 21, the field's wild-encounter state across saves: the roamers,
// the map history, the random values, outbreak, repel and flute.
#include "e/roamers.h"

#include <cstring>

#include "e/math_util.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Gives typed access to one save block that holds wild-encounter state. Callers fetch the block
// once from the save object and hand it to the small accessors, which read and write it in place.
// Roamer records are reached by slot, then read or changed field by field through an attribute
// number. Bad slots and attributes assert and fall back to a harmless result instead of indexing
// with them.
enum : u32 { BLOCK_ROAMERS = 21, FLUTE_MAX = 2 };

// Slot numbers past the four: asserted, and slot 3 used so nothing outside
// the block is touched.
u32 Slot(u32 slot) {
  if (slot < ROAMER_SLOTS) return slot;
  QJX_AssertFail();
  return ROAMER_SLOTS - 1;
}
} // namespace

u32 Save_Roamers_sizeof(void) { return ROAMERS_SIZE; }

void Save_Roamers_Init(void *block) {
  RoamerSave *r = static_cast<RoamerSave *>(block);
  std::memset(r, 0, sizeof *r);
  // The random values are drawn after the clear, which would otherwise wipe them; each takes its
  // own step of the shared generator.
  r->rand1 = MTRandom();
  r->rand2 = MTRandom();
}

RoamerSave *Save_Roamers_Get(SaveData *save) { return static_cast<RoamerSave *>(SaveArray_Get(save, BLOCK_ROAMERS)); }

void Roamers_SetRand(RoamerSave *block, u32 value) { block->rand1 = block->rand2 = value; }

// The values are numbered from 1, so 0 is as invalid as 3: both assert and return 0.
u32 Roamers_GetRand(const RoamerSave *block, u32 which) {
  if (which == 1) return block->rand1;
  if (which == 2) return block->rand2;
  QJX_AssertFail();
  return 0;
}

void RoamerSave_SetOutbreakActive(SaveData *save) { Save_Roamers_Get(save)->outbreakActive = 1; }
u8 RoamerSave_OutbreakActive(const RoamerSave *block) { return block->outbreakActive; }

void PlayerLocationHistoryPush(RoamerSave *block, u32 mapId) {
  // Staying on the same map must not push, or the previous map would be lost. Entering 5, 5, then
  // 7 leaves 7 as current and 5 as previous.
  if (mapId == block->currentMap) return;
  block->previousMap = block->currentMap;
  block->currentMap = mapId;
}

u32 PlayerLocationHistoryGetBack(const RoamerSave *block) { return block->previousMap; }

u8 Roamer_GetLocation(const RoamerSave *block, u32 slot) { return block->locations[Slot(slot)]; }
void Roamer_SetLocation(RoamerSave *block, u32 slot, u8 index) { block->locations[Slot(slot)] = index; }
RoamerVren *Roamers_GetRoamVrenStats(RoamerSave *block, u32 slot) { return &block->roamers[Slot(slot)]; }
u8 GetRoamerIsActiveByIndex(const RoamerSave *block, u32 slot) { return block->roamers[Slot(slot)].active; }

u32 GetRoamerData(const RoamerVren *record, u32 attribute) {
  switch (attribute) {
  case ROAMER_MAP: return record->mapId;
  case ROAMER_IVS: return record->ivs;
  case ROAMER_PERSONALITY: return record->personality;
  case ROAMER_SPECIES: return record->species;
  case ROAMER_HP: return record->hp;
  case ROAMER_LEVEL: return record->level;
  case ROAMER_STATUS: return record->status;
  case ROAMER_ACTIVE: return record->active;
  default: QJX_AssertFail(); return 0;
  }
}

// Values arrive as 32 bits and are cut to the field's width, so a level of 256 would be stored as
// 0. An unknown attribute asserts and changes nothing.
void SetRoamerData(RoamerVren *record, u32 attribute, u32 value) {
  switch (attribute) {
  case ROAMER_MAP: record->mapId = value; break;
  case ROAMER_IVS: record->ivs = value; break;
  case ROAMER_PERSONALITY: record->personality = value; break;
  case ROAMER_SPECIES: record->species = (u16)value; break;
  case ROAMER_HP: record->hp = (u16)value; break;
  case ROAMER_LEVEL: record->level = (u8)value; break;
  case ROAMER_STATUS: record->status = (u8)value; break;
  case ROAMER_ACTIVE: record->active = (u8)value; break;
  default: QJX_AssertFail(); break;
  }
}

void RoamerVren_Init(RoamerVren **record) { std::memset(*record, 0, sizeof **record); }

// Hands out the counter's own address, so a write through it changes the save block directly and
// is what RepelNotInUse then tests.
u8 *RoamerSave_GetRepelAddr(RoamerSave *block) { return &block->repelSteps; }
BOOL RoamerSave_RepelNotInUse(const RoamerSave *block) { return block->repelSteps == 0; }

void RoamerSave_SetFlute(RoamerSave *block, u8 effect) {
  if (effect > FLUTE_MAX) QJX_AssertFail();
  block->flute = effect;
}

u8 RoamerSave_GetFlute(const RoamerSave *block) { return block->flute; }

} // namespace QZ_NS
