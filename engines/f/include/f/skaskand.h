// Baked treats: the 8-byte record, making one from a bake, its level, and
// the treat case of 100 slots.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Keeps baked treats as 8-byte records without pointers, so a record can be copied whole between
// the save's case and working memory. A bake fills one record, and the case then stores it in one
// of its slots. Slot numbers are plain positions: after the case is compacted, a number fetched
// earlier may name another treat and has to be looked up again.
struct SaveData;

enum : u32 {
  SKASKAND_FLAVORS = 5,
  SKASKAND_TYPE_THREE = 25,
  SKASKAND_TYPE_MANY = 26,
  SKASKAND_TYPE_FOUL = 27,
  SKASKAND_TYPE_STRONG = 28,
  SKASKAND_TYPE_NONE = 30,
  SKASKAND_CASE_SLOTS = 100,
  // Lies outside the valid slots 0 to 99, so compare a returned slot with it before using the slot
  // as an index.
  SKASKAND_NO_SLOT = 0xFFFF,
};

struct Skaskand {
  u8 type;
  u8 strengths[SKASKAND_FLAVORS];
  u8 sixth;
  u8 unused;
};
static_assert(sizeof(Skaskand) == 8, "the treat record's layout");

struct SkaskandCase {
  Skaskand slots[SKASKAND_CASE_SLOTS];
};

u32 Skaskand_SizeOf(void);
Skaskand *Skaskand_New(u32 heapId);
void Skaskand_Clear(Skaskand *treat);
BOOL Skaskand_HasValidFlavor(const Skaskand *treat);
void Skaskand_Copy(const Skaskand *src, Skaskand *dst);
u32 Skaskand_GetAttribute(const Skaskand *treat, u32 id);
void Skaskand_StoreAttributesToArray(const Skaskand *treat, u8 *out);
u32 Skaskand_MakeSkaskand(Skaskand *treat, const u8 *strengths, u8 sixthValue, u32 foul);
u32 Skaskand_CalcLevel(const Skaskand *treat);

SkaskandCase *SaveData_GetSkaskandCase(SaveData *save);
u32 SkaskandCase_SaveSize(void);
void SkaskandCase_Init(void *block);
u16 SkaskandCase_GetEmptySlot(const SkaskandCase *treats);
u16 SkaskandCase_AddSkaskand(SkaskandCase *treats, const Skaskand *treat);
BOOL SkaskandCase_ClearSlot(SkaskandCase *treats, u32 slot);
void SkaskandCase_Compact(SkaskandCase *treats);
void SkaskandCase_CopySkaskandFromSlot(const SkaskandCase *treats, u32 slot, Skaskand *dst);
// Takes its memory from the given heap, unlike the copy into `dst`, so the caller has to free the
// result.
Skaskand *SkaskandCase_AllocateForSlot(const SkaskandCase *treats, u32 slot, u32 heapId);
u32 SkaskandCase_CountFilledSlots(const SkaskandCase *treats);
u32 SkaskandCase_CountEmptySlots(const SkaskandCase *treats);

} // namespace QZ_NS
