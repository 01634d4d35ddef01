// The memory link record: story memories merged in from a saved game of
// the first engine's editions, with who supplied each kind of them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/qz_types.h"

namespace QZ_NS {

// Lays out story memories in two forms, as kept in the save and as received. Both hold the same
// MemoryLinkBody; the received form puts one sender in front of it, the kept form three suppliers,
// one for each kind. The merge functions take both forms and the SaveControl, while the accessors
// work on the kept record alone.
struct SaveControl;

enum : u32 {
  MEMORY_KINDS = 3,
  MEMORY_FLAGS = 16,
  MEMORY_VALUES = 3,
  MEMORY_PROP_BYTES = 32,
  MEMORY_CREATURE_PARTS = 6,
  MEMORY_CREATURE_PART = 60,
  MEMORY_CONDITIONS = 8,
  MEMORY_INCOMING_SIZE = 428,
};

struct MemorySupplier {
  u32 trainerId;
  u16 name[8];
  u8 sex;
  u8 identity;
  u8 linked;
  u8 extra;
};
static_assert(sizeof(MemorySupplier) == 24, "a memory supplier");

// The memories as kept, and as they arrive behind the sender's record.
struct MemoryLinkBody {
  // One bit for each of the 16 flags: 2 bytes of 8 bits.
  u8 flags[2];
  u16 values[MEMORY_VALUES];
  u8 props[MEMORY_PROP_BYTES];
  u16 musical[2];
  u8 creatures[MEMORY_CREATURE_PARTS][MEMORY_CREATURE_PART];
};
static_assert(sizeof(MemoryLinkBody) == 404, "the memories");

struct MemoryLinkRecord {
  MemorySupplier suppliers[MEMORY_KINDS];
  MemoryLinkBody body;
};
// Three suppliers of 24 bytes put the body at 72, and 2 + 6 + 32 + 4 bytes precede creatures in
// it, hence 116. Resizing an earlier field moves all those after it.
static_assert(sizeof(MemoryLinkRecord) == 476 && offsetof(MemoryLinkRecord, body.creatures) == 116,
              "the memory link record");

struct MemoryLinkIncoming {
  MemorySupplier sender;
  MemoryLinkBody body;
};
static_assert(sizeof(MemoryLinkIncoming) == MEMORY_INCOMING_SIZE, "a received memory record");

void zero476Bytes(MemoryLinkRecord *record);
BOOL MemoryLinkSave_CanMerge(const MemoryLinkRecord *record, const MemoryLinkIncoming *incoming, SaveControl *control);
BOOL MemoryLinkSave_Merge(MemoryLinkRecord *record, const MemoryLinkIncoming *incoming, SaveControl *control);
u32 mergeData(MemoryLinkRecord *record, const MemoryLinkIncoming *incoming, SaveControl *control, BOOL apply);
BOOL MemoryLinkSave_CheckMemoryCondition(const MemoryLinkRecord *record, u32 n);
u32 getUnlockedMemories(const MemoryLinkRecord *record);
u32 MemoryLink_GetMemoryEventWork(u32 n);
BOOL MemoryLinkSave_IsMemoryFlagSet(const MemoryLinkRecord *record, u32 n);
u32 MemoryLinkSave_GetVar(const MemoryLinkRecord *record, u32 n);
void setFlag(MemoryLinkRecord *record, u32 n, BOOL on);
// The values are kept as u16, so a value above 65535 does not fit.
void setVar(MemoryLinkRecord *record, u32 n, u32 value);
BOOL MemoryLinkSave_IsPlayerLinked(const MemoryLinkRecord *record, u32 n);
u32 MemoryLinkSave_GetPlayerGender(const MemoryLinkRecord *record, u32 n);
const u16 *MemoryLinkSave_GetPlayerName(const MemoryLinkRecord *record, u32 n);
uintptr_t MemoryLinkSave_GetValue(MemoryLinkRecord *record, u32 kind, void *out);

} // namespace QZ_NS
