// Baked treats: the flavour type from a bake's five strengths, the foul
// treat of a failed bake, the treat's level, and the treat case.
#include <cstring>

#include "f/heap.h"
#include "f/math_util.h"
#include "f/save_data.h"
#include "f/skaskand.h"

namespace QZ_NS {

namespace {
// The block number is the treat case's row in gSaveTable. STRONG_ABOVE is exclusive: strength 49
// is not strong, 50 is.
constexpr u32 SAVE_SKASKAND_BLOCK = 16, STRONG_ABOVE = 49, LEVEL_MAX = 99, FOUL_FLAVORS = 3, FOUL_STRENGTH = 2;
} // namespace

u32 Skaskand_SizeOf(void) { return sizeof(Skaskand); }

// The caller owns the new treat, which starts out empty; null means that the allocation failed.
Skaskand *Skaskand_New(u32 heapId) {
  Skaskand *treat = (Skaskand *)Heap_AllocAtEnd(heapId, sizeof(Skaskand));
  if (treat) Skaskand_Clear(treat);
  return treat;
}

void Skaskand_Clear(Skaskand *treat) {
  std::memset(treat, 0, sizeof *treat);
  // Type 0 is a real flavour, the one for flavour 0 alone, so zeroed bytes would not read as an
  // empty treat.
  treat->type = SKASKAND_TYPE_NONE;
}

BOOL Skaskand_HasValidFlavor(const Skaskand *treat) { return treat->type != SKASKAND_TYPE_NONE; }
void Skaskand_Copy(const Skaskand *src, Skaskand *dst) { std::memmove(dst, src, sizeof *dst); }

// Id 0 is the type, 1 to 5 are the strengths, and any higher id gives the sixth value.
u32 Skaskand_GetAttribute(const Skaskand *treat, u32 id) {
  if (id == 0) return treat->type;
  if (id <= SKASKAND_FLAVORS) return treat->strengths[id - 1];
  return treat->sixth;
}

// Type, five strengths and the sixth value make 7 bytes, so the output needs room for that many.
void Skaskand_StoreAttributesToArray(const Skaskand *treat, u8 *out) { std::memcpy(out, treat, 7); }

// Three flavours at strength 2, picked at random; a flavour already
// present is not picked twice.
static u32 MakeFoul(Skaskand *treat, u8 sixthValue) {
  u32 empty = 0;
  for (u8 s : treat->strengths) empty += s == 0 ? 1 : 0;
  // The loop below skips flavours already present, so it would never end if it wanted more than
  // there are empty ones. With four flavours present, only one is added.
  const u32 wanted = empty < FOUL_FLAVORS ? empty : FOUL_FLAVORS;
  for (u32 set = 0; set < wanted;) {
    const u32 f = LCRNG_Next() % SKASKAND_FLAVORS;
    if (treat->strengths[f] != 0) continue;
    treat->strengths[f] = FOUL_STRENGTH;
    set++;
  }
  treat->type = SKASKAND_TYPE_FOUL;
  treat->sixth = sixthValue;
  return SKASKAND_TYPE_FOUL;
}

// Returns the type it stores. On the foul path the given strengths are not used; MakeFoul adds to
// those already in the treat, so the treat should be cleared beforehand.
u32 Skaskand_MakeSkaskand(Skaskand *treat, const u8 *strengths, u8 sixthValue, u32 foul) {
  if (foul) return MakeFoul(treat, sixthValue);
  u32 present[SKASKAND_FLAVORS], count = 0;
  bool strong = false;
  for (u32 f = 0; f < SKASKAND_FLAVORS; f++) {
    if (strengths[f] != 0) present[count++] = f;
    strong = strong || strengths[f] > STRONG_ABOVE;
  }
  u32 type;
  switch (count) {
  case 0: return MakeFoul(treat, sixthValue);
  // The same code as a pair of one flavour with itself, 5 * f + f: flavour 3 alone gives 18.
  case 1: type = 6 * present[0]; break;
  case 2: {
    const u32 a = present[0], b = present[1];
    // The stronger flavour leads, and a tie goes to the lower number. Flavour 1 at 30 with flavour
    // 4 at 20 gives 9; with the strengths swapped it gives 21.
    type = strengths[a] < strengths[b] ? 5 * b + a : 5 * a + b;
    break;
  }
  case 3: type = SKASKAND_TYPE_THREE; break;
  default: type = SKASKAND_TYPE_MANY; break;
  }
  // One strong flavour overrides the type found above, whatever the number of flavours.
  if (strong) type = SKASKAND_TYPE_STRONG;
  std::memcpy(treat->strengths, strengths, SKASKAND_FLAVORS);
  treat->type = (u8)type;
  treat->sixth = sixthValue;
  return type;
}

u32 Skaskand_CalcLevel(const Skaskand *treat) {
  u32 level = 0;
  if (treat->type < SKASKAND_TYPE_THREE) {
    // For one or two flavours, dividing the type by 5 gives back the leading flavour: 9 gives 1
    // and 18 gives 3. Other types don't name one, so the highest strength is used instead.
    level = treat->strengths[treat->type / 5];
  } else {
    for (u8 s : treat->strengths) level = s > level ? s : level;
  }
  return level > LEVEL_MAX ? LEVEL_MAX : level;
}

SkaskandCase *SaveData_GetSkaskandCase(SaveData *save) {
  return (SkaskandCase *)SaveData_SaveTable(save, SAVE_SKASKAND_BLOCK);
}
u32 SkaskandCase_SaveSize(void) { return sizeof(SkaskandCase); }
// Needed even on a zeroed block, since an empty slot is marked by its type and not by zeros.
void SkaskandCase_Init(void *block) {
  for (Skaskand &t : ((SkaskandCase *)block)->slots) Skaskand_Clear(&t);
}

u16 SkaskandCase_GetEmptySlot(const SkaskandCase *treats) {
  for (u32 i = 0; i < SKASKAND_CASE_SLOTS; i++)
    if (!Skaskand_HasValidFlavor(&treats->slots[i])) return (u16)i;
  return SKASKAND_NO_SLOT;
}

// When the case is full nothing is copied, and the caller sees SKASKAND_NO_SLOT.
u16 SkaskandCase_AddSkaskand(SkaskandCase *treats, const Skaskand *treat) {
  const u16 slot = SkaskandCase_GetEmptySlot(treats);
  if (slot != SKASKAND_NO_SLOT) Skaskand_Copy(treat, &treats->slots[slot]);
  return slot;
}

BOOL SkaskandCase_ClearSlot(SkaskandCase *treats, u32 slot) {
  if (slot >= SKASKAND_CASE_SLOTS) return FALSE;
  Skaskand_Clear(&treats->slots[slot]);
  return TRUE;
}

// Closes gaps while keeping the order. For A, empty, empty, B, C the run from B moves down by two
// and the end drops from 5 to 3, as the slots behind it are now empty.
void SkaskandCase_Compact(SkaskandCase *treats) {
  u32 end = SKASKAND_CASE_SLOTS;
  for (u32 i = 0; i < end; i++) {
    if (Skaskand_HasValidFlavor(&treats->slots[i])) continue;
    u32 j = i;
    while (j < end && !Skaskand_HasValidFlavor(&treats->slots[j])) j++;
    // Only empty slots remain up to the end, so there is nothing left to move.
    if (j == end) return;
    for (u32 k = j; k < end; k++) {
      Skaskand_Copy(&treats->slots[k], &treats->slots[i + (k - j)]);
      Skaskand_Clear(&treats->slots[k]);
    }
    end -= j - i;
  }
}

// A slot out of range clears the target, so it never keeps an older treat.
void SkaskandCase_CopySkaskandFromSlot(const SkaskandCase *treats, u32 slot, Skaskand *dst) {
  if (slot < SKASKAND_CASE_SLOTS)
    Skaskand_Copy(&treats->slots[slot], dst);
  else
    Skaskand_Clear(dst);
}

// An empty slot yields an empty treat, not null. The caller owns the copy, and changing it leaves
// the case alone.
Skaskand *SkaskandCase_AllocateForSlot(const SkaskandCase *treats, u32 slot, u32 heapId) {
  if (slot >= SKASKAND_CASE_SLOTS) return nullptr;
  Skaskand *treat = Skaskand_New(heapId);
  if (treat) Skaskand_Copy(&treats->slots[slot], treat);
  return treat;
}

u32 SkaskandCase_CountFilledSlots(const SkaskandCase *treats) {
  u32 n = 0;
  for (const Skaskand &t : treats->slots) n += Skaskand_HasValidFlavor(&t) ? 1 : 0;
  return n;
}
u32 SkaskandCase_CountEmptySlots(const SkaskandCase *treats) {
  return SKASKAND_CASE_SLOTS - SkaskandCase_CountFilledSlots(treats);
}

} // namespace QZ_NS
