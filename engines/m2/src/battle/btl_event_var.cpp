// The battle events' variables: one stack of 96 slots, a frame being a
// marker slot and the variables after it up to the first free slot. Only
// the current frame is ever searched, so a nested event hides its outer
// events' variables from its handlers.
#include "m2/btl_event_var.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"

#include "m2/assert.h"

namespace QZ_NS {

namespace {
enum : u16 { ID_FREE = 0, ID_MARKER = 1 };

struct EventVarSlot {
  u16 id;
  s32 value;
  s32 maxValue;
  s32 minValue;
  u8 access;
};
} // namespace

QZ_MACHBSS static EventVarSlot sSlots[BTL_EVENTVAR_SLOTS];
QZ_MACHBSS static u32 sBase;
// Pushes refused for want of room, each owed a pop that must leave the
// outer frame alone.
QZ_MACHBSS static u32 sFailedPushes;

namespace {

// The first free slot of the current frame (the stack's end when the frame
// runs to it).
u32 FrameEnd() {
  u32 i = sBase;
  while (i < BTL_EVENTVAR_SLOTS && sSlots[i].id != ID_FREE) i++;
  return i;
}

EventVarSlot *FindIndex(u32 id) {
  for (u32 i = sBase; i < BTL_EVENTVAR_SLOTS && sSlots[i].id != ID_FREE; i++)
    if (sSlots[i].id == id) return &sSlots[i];
  return nullptr;
}

EventVarSlot *FindSetIndex(u32 id) {
  if (EventVarSlot *slot = FindIndex(id)) return slot;
  const u32 end = FrameEnd();
  return end < BTL_EVENTVAR_SLOTS ? &sSlots[end] : nullptr;
}

void Set(u32 id, s32 value, u8 access, s32 minimum, s32 maximum) {
  // Ids 0 and 1 mark free slots and frames; a variable can't take them.
  if (id <= ID_MARKER || id > 0xFFFF) return;
  EventVarSlot *slot = FindSetIndex(id);
  if (!slot) {
    std::fprintf(stderr, "qzport: battle event variable %u not set: its frame fills the stack\n", (unsigned)id);
    return;
  }
  slot->id = (u16)id;
  slot->value = value;
  slot->access = access;
  slot->minValue = minimum;
  slot->maxValue = maximum;
}

s32 ClampValue(const EventVarSlot *slot, s32 value) {
  if (slot->minValue == 0 && slot->maxValue == 0) return value;
  if (value < slot->minValue) return slot->minValue;
  if (value > slot->maxValue) return slot->maxValue;
  return value;
}

} // namespace

void BattleEventVar_Init(void) {
  std::memset(sSlots, 0, sizeof(sSlots));
  sBase = 0;
  sFailedPushes = 0;
}

void BattleEventVar_CheckReset(void) {
  if (sBase != 0 || sFailedPushes != 0) BattleEventVar_Init();
}

void BattleEventVar_Push(void) {
  const u32 marker = FrameEnd();
  QJL_ASSERT(marker <= BTL_EVENTVAR_MARKER_LAST);
  if (marker > BTL_EVENTVAR_MARKER_LAST) {
    sFailedPushes++;
    return;
  }
  sSlots[marker] = {};
  sSlots[marker].id = ID_MARKER;
  sBase = marker + 1;
}

void BattleEventVar_Pop(void) {
  if (sFailedPushes != 0) {
    sFailedPushes--;
    return;
  }
  if (sBase == 0) return;
  const u32 end = FrameEnd();
  for (u32 i = sBase; i < end; i++) sSlots[i] = {};
  sSlots[sBase - 1] = {};
  u32 base = 0;
  for (u32 i = sBase - 1; i-- > 0;)
    if (sSlots[i].id == ID_MARKER) {
      base = i + 1;
      break;
    }
  sBase = base;
}

void BattleEventVar_SetValue(u32 id, s32 value) { Set(id, value, EVENTVAR_PLAIN, 0, 0); }
void BattleEventVar_SetConstValue(u32 id, s32 value) { Set(id, value, EVENTVAR_CONST, 0, 0); }
void BattleEventVar_SetRewriteOnceValue(u32 id, s32 value) { Set(id, value, EVENTVAR_ONCE, 0, 0); }
void BattleEventVar_SetMulValue(u32 id, s32 value, s32 minimum, s32 maximum) {
  Set(id, value, EVENTVAR_MUL, minimum, maximum);
}

BOOL BattleEventVar_RewriteValue(u32 id, s32 value) {
  EventVarSlot *slot = FindIndex(id);
  if (!slot || (slot->access != EVENTVAR_PLAIN && slot->access != EVENTVAR_ONCE)) return FALSE;
  slot->value = value;
  if (slot->access == EVENTVAR_ONCE) slot->access = EVENTVAR_ONCE_USED;
  return TRUE;
}

void BattleEventVar_MulValue(u32 id, s32 ratio) {
  EventVarSlot *slot = FindIndex(id);
  if (!slot || slot->access != EVENTVAR_MUL) return;
  slot->value = ClampValue(slot, FX_MulFunc(slot->value, ratio));
}

s32 BattleEventVar_GetValue(u32 id) {
  const EventVarSlot *slot = FindIndex(id);
  return slot ? slot->value : 0;
}

BOOL BattleEventVar_GetValueIfExist(u32 id, s32 *out) {
  const EventVarSlot *slot = FindIndex(id);
  if (!slot) return FALSE;
  if (out) *out = slot->value;
  return TRUE;
}

} // namespace QZ_NS
