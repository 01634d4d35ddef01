// Block 17, the seal case: twelve ball capsules of up to eight placed seals
// each, and the stock of the 80 seal kinds not on a capsule.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

enum : u32 {
  // Twelve capsules of 24 bytes and 80 stock bytes: 288 + 80 = 368. A change to any of these
  // counts must change this too, or the assertion after SealCase fails.
  SEAL_CASE_SIZE = 368,
  SEAL_CASE_CAPSULES = 12,
  CAPSULE_SEALS = 8,
  SEAL_KINDS = 80,
  SEAL_OWNED_MAX = 99,
};

// Three single bytes leave no padding, so eight of these fill the 24 bytes of a capsule.
struct SealOnCapsule {
  u8 kind;
  u8 x;
  u8 y;
};

struct BallCapsule {
  SealOnCapsule seals[CAPSULE_SEALS];
};
static_assert(sizeof(BallCapsule) == 24);

struct SealCase {
  BallCapsule capsules[SEAL_CASE_CAPSULES];
  // One byte for each kind, from offset 288, right after the capsules.
  u8 stock[SEAL_KINDS];
};
static_assert(sizeof(SealCase) == SEAL_CASE_SIZE);

SealCase *Save_SealCase_Get(SaveData *save);
void CopyCapsule(const BallCapsule *source, BallCapsule *dest);
BallCapsule *SealCase_GetCapsuleI(SealCase *block, u32 i);
void SealCase_SetCapsuleI(SealCase *block, const BallCapsule *capsule, u32 i);
SealOnCapsule *CapsuleGetSealI(BallCapsule *capsule, u32 k);
u8 SealOnCapsuleGetID(const SealOnCapsule *seal);
u8 SealOnCapsuleGetX(const SealOnCapsule *seal);
u8 SealOnCapsuleGetY(const SealOnCapsule *seal);
// Takes the kind less one, so kind 5 is passed as 4.
BOOL SealIsOnCapsule(const BallCapsule *capsule, u32 kindMinusOne);
u8 *SealCase_inventory_Get(SealCase *block);
u8 SealCaseInventory_GetSealQuantity(const u8 *stock, u32 kindMinusOne);
void SealCaseInventory_SetSealQuantity(u8 *stock, u32 kindMinusOne, u8 count);
// Takes the kind itself, unlike the stock calls above, and a signed amount.
BOOL GiveOrTakeSeal(SealCase *block, u32 kind, s16 amount);
BOOL GiveOrTakeSeal2(SealCase *block, u32 kind, s16 amount);
BOOL SealCase_CheckSealQuantity(const SealCase *block, u32 kind, s16 amount);
u32 SealCase_CountSealOccurrenceAnywhere(const SealCase *block, u32 kind);
u32 SealCase_CountUniqueSeals(const SealCase *block);

} // namespace QZ_NS
