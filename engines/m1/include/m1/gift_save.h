// Block 34 (or, before a game is saved, the gift storage kept outside the
// save): the mystery gift cards and the ids already received, kept
// scrambled and opened only inside each operation.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct SaveControl;
struct GameData;
struct OutsideGiftSave;

enum : u32 {
  MYSTERY_GIFT_KIND_OUTSIDE = 0,
  MYSTERY_GIFT_KIND_MAIN = 1,
  MYSTERY_GIFT_MAIN_SIZE = 2708,
  MYSTERY_GIFT_OUTSIDE_SIZE = 872,
  MYSTERY_GIFT_MAIN_CARDS = 12,
  MYSTERY_GIFT_OUTSIDE_CARDS = 3,
  MYSTERY_GIFT_CARD_SIZE = 204,
  MYSTERY_GIFT_IDS = 2048,
  MYSTERY_GIFT_IDS_SIZE = MYSTERY_GIFT_IDS / 8,
  MYSTERY_GIFT_CARD_KIND_AT = 179,
  MYSTERY_GIFT_CARD_FLAGS_AT = 180,
  MYSTERY_GIFT_RECV_SIZE = 720,
  MYSTERY_GIFT_LOAD_MAIN = 0,
  MYSTERY_GIFT_LOAD_ANY = 1,  // the outside storage when no game is saved
  MYSTERY_GIFT_SAVE_DONE = 2,
};

struct MysteryGiftSave {
  u8 *data;
  u32 kind;
  OutsideGiftSave *outside;
};
static_assert(sizeof(MysteryGiftSave) == 24, "the gift view");

extern char gift_save_sFileName[32];

// The scheme the scrambled blocks share: `body` bytes XORed with the
// engine's stream, a 16-bit checksum and key behind them. Unscrambling
// clears the key.
void ScrambleTrailed(void *data, u32 body);
void UnscrambleTrailed(void *data, u32 body);
void mgEncryptData(void *data, u32 kind);
void mgDecryptData(void *data, u32 kind);
u32 MysteryGiftSaveData_GetSize(void);
void MysteryGiftSaveData_Init(void *block);
MysteryGiftSave *mysteryGiftBlock(SaveControl *save, u32 mode, HeapID heap);
void MysteryGiftSave_Load(MysteryGiftSave *view, SaveControl *save, u32 mode, HeapID heap);
void MysteryGiftSave_Unload(MysteryGiftSave *view);
void MysteryGiftSave_Free(MysteryGiftSave *view);
u32 MysteryGiftSave_GetKind(const MysteryGiftSave *view);
u32 MysteryGiftSave_GetKindRaw(const MysteryGiftSave *view);
u32 MysteryGiftSave_GetCardMax(const MysteryGiftSave *view);
u32 MysteryGiftSave_GetCardMaxOf(u32 kind);
u8 *MysteryGiftSave_GetData(MysteryGiftSave *view);

BOOL MysteryGiftSave_GetCard(MysteryGiftSave *view, u32 i, void *out);
BOOL MysteryGiftSave_AddCard(MysteryGiftSave *view, const void *card);
void MysteryGiftSave_RemoveCard(MysteryGiftSave *view, u32 i);
BOOL MysteryGiftSave_HasFreeSlot(MysteryGiftSave *view);
BOOL MysteryGiftSave_IsSlotUsed(MysteryGiftSave *view, u32 i);
BOOL MysteryGiftSave_HasAnyCard(MysteryGiftSave *view);
BOOL MysteryGiftSave_IsCardDelivered(MysteryGiftSave *view, u32 i);
void MysteryGiftSave_SetCardDelivered(MysteryGiftSave *view, u32 i);
BOOL MysteryGiftSave_IsIdReceived(MysteryGiftSave *view, u32 id);
void MysteryGiftSave_SetIdReceived(MysteryGiftSave *view, u32 id);
void MysteryGiftSave_GetReceivedFlags(MysteryGiftSave *view, u8 *out);
void MysteryGiftSave_SwapCards(MysteryGiftSave *view, u32 a, u32 b);

// On opened data.
u8 *MysteryGiftSave_GetCardSlot(MysteryGiftSave *view, u32 i);
u8 *MysteryGiftSave_GetUsedCard(MysteryGiftSave *view, u32 i);
BOOL MysteryGiftSave_IsSlotUsedRaw(MysteryGiftSave *view, u32 i);
BOOL MysteryGiftSave_HasFreeSlotRaw(MysteryGiftSave *view);
void MysteryGiftSave_CompactCards(MysteryGiftSave *view);
BOOL MysteryGift_IsValidKind(u32 kind);

BOOL MysteryGiftRecvData_CheckCRC(const void *data);
void MysteryGiftSave_StartSave(MysteryGiftSave *view, GameData *gd);
u32 MysteryGiftSave_SaveStep(MysteryGiftSave *view, GameData *gd);
void MysteryGiftSave_Encrypt(MysteryGiftSave *view);
void MysteryGiftSave_Decrypt(MysteryGiftSave *view);

// The outside gift storage (the online features' overlay).
OutsideGiftSave *OutsideGiftSave_Open(HeapID heap);
void OutsideGiftSave_Close(OutsideGiftSave *handle);
u8 *OutsideGiftSave_GetData(OutsideGiftSave *handle);
BOOL OutsideGiftSave_IsLoaded(OutsideGiftSave *handle);
void OutsideGiftSave_StartWrite(OutsideGiftSave *handle);
BOOL OutsideGiftSave_WriteStep(OutsideGiftSave *handle);

}  // namespace QZ_NS
