// Block 17: the ball capsules and the seal stock. A kind's owned count is
// its placed seals over all capsules plus its stock; giving never raises it
// above 99 (the capsule editor's give counts only the placed ones).
#include "e/seal_case.h"

#include <cstring>

#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Edits the seal case inside the save block, where capsules hold placed seals and a byte per kind
// holds the loose stock. The give and take calls count the placed seals afresh each time, so no
// running total has to be kept in step. Kinds run from 1 in the seals and in these calls, while
// the plain stock accessors and SealIsOnCapsule take the kind minus one.
enum : u32 { BLOCK_SEAL_CASE = 17 };

// Indexes past their tables are asserted; the last entry stands in, so
// nothing outside the block is reached.
u32 Index(u32 i, u32 count) {
  // With a count of 80, index 79 passes and 80 asserts and becomes 79.
  if (i < count) return i;
  QJX_AssertFail();
  return count - 1;
}

// Kinds are 1-80; any other has no stock (and none placed counts).
BOOL KindValid(u32 kind) { return kind >= 1 && kind <= SEAL_KINDS; }

u32 Placed(const SealCase *block, u32 kind) {
  u32 n = 0;
  for (const BallCapsule &c : block->capsules)
    for (const SealOnCapsule &s : c.seals) n += s.kind == kind;
  return n;
}
} // namespace

u32 Save_SealCase_sizeof(void) { return SEAL_CASE_SIZE; }
void Save_SealCase_Init(void *block) { std::memset(block, 0, SEAL_CASE_SIZE); }
SealCase *Save_SealCase_Get(SaveData *save) { return static_cast<SealCase *>(SaveArray_Get(save, BLOCK_SEAL_CASE)); }

void CopyCapsule(const BallCapsule *source, BallCapsule *dest) { std::memcpy(dest, source, sizeof *dest); }
// The pointer leads into the block itself, so edits through it change the save image and the
// placed counts.
BallCapsule *SealCase_GetCapsuleI(SealCase *block, u32 i) { return &block->capsules[Index(i, SEAL_CASE_CAPSULES)]; }
void SealCase_SetCapsuleI(SealCase *block, const BallCapsule *capsule, u32 i) {
  CopyCapsule(capsule, &block->capsules[Index(i, SEAL_CASE_CAPSULES)]);
}
SealOnCapsule *CapsuleGetSealI(BallCapsule *capsule, u32 k) { return &capsule->seals[Index(k, CAPSULE_SEALS)]; }
u8 SealOnCapsuleGetID(const SealOnCapsule *seal) { return seal->kind; }
u8 SealOnCapsuleGetX(const SealOnCapsule *seal) { return seal->x; }
u8 SealOnCapsuleGetY(const SealOnCapsule *seal) { return seal->y; }

BOOL SealIsOnCapsule(const BallCapsule *capsule, u32 kindMinusOne) {
  for (const SealOnCapsule &s : capsule->seals)
    if (s.kind == kindMinusOne + 1) return TRUE;
  return FALSE;
}

u8 *SealCase_inventory_Get(SealCase *block) { return block->stock; }
u8 SealCaseInventory_GetSealQuantity(const u8 *stock, u32 kindMinusOne) { return stock[Index(kindMinusOne, SEAL_KINDS)]; }
// Stores the count as given; the limit of 99 is not applied here.
void SealCaseInventory_SetSealQuantity(u8 *stock, u32 kindMinusOne, u8 count) { stock[Index(kindMinusOne, SEAL_KINDS)] = count; }

// With 40 placed and 50 in stock, giving 9 reaches 99 and passes, while giving 10 is refused and
// changes nothing. Taking draws on the stock alone: with 3 in stock, taking 4 fails however many
// are placed.
BOOL GiveOrTakeSeal(SealCase *block, u32 kind, s16 amount) {
  if (!KindValid(kind)) return FALSE;
  const s32 u = (s32)Placed(block, kind), q = block->stock[kind - 1];
  if (amount < 0) {
    if (q + amount < 0) return FALSE;
  } else if (u + q + amount > (s32)SEAL_OWNED_MAX) {
    return FALSE;
  }
  block->stock[kind - 1] = (u8)(q + amount);
  return TRUE;
}

BOOL GiveOrTakeSeal2(SealCase *block, u32 kind, s16 amount) {
  if (!KindValid(kind)) return FALSE;
  const s32 u = (s32)Placed(block, kind), q = block->stock[kind - 1];
  if (amount < 0) {
    if (q + amount < 0) return FALSE;
    block->stock[kind - 1] = (u8)(q + amount);
    return TRUE;
  }
  // Stock is left out of this test. With 40 placed and 50 in stock, giving 30 passes (70) and
  // makes the stock 80, while giving 60 is refused (100).
  if (u + amount > (s32)SEAL_OWNED_MAX) return FALSE;
  const s32 stock = q + amount;
  // The stock itself stops at 99: 95 plus 10 is stored as 99, and the call still returns TRUE.
  block->stock[kind - 1] = (u8)(stock > 98 ? (s32)SEAL_OWNED_MAX : stock);
  return TRUE;
}

// Makes the same tests as GiveOrTakeSeal without changing the stock, so the two must be kept
// alike.
BOOL SealCase_CheckSealQuantity(const SealCase *block, u32 kind, s16 amount) {
  if (!KindValid(kind)) return FALSE;
  const s32 q = block->stock[kind - 1];
  if (amount < 0) return q + amount >= 0;
  return (s32)Placed(block, kind) + q + amount <= (s32)SEAL_OWNED_MAX;
}

u32 SealCase_CountSealOccurrenceAnywhere(const SealCase *block, u32 kind) {
  if (!KindValid(kind)) return 0;
  return Placed(block, kind) + block->stock[kind - 1];
}

u32 SealCase_CountUniqueSeals(const SealCase *block) {
  u32 n = 0;
  // A kind counts once, whether it is placed, in stock or both.
  for (u32 kind = 1; kind <= SEAL_KINDS; kind++) n += SealCase_CountSealOccurrenceAnywhere(block, kind) > 0;
  return n;
}

} // namespace QZ_NS
