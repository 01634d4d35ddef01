// The mystery gift store: gift cards and the received-id bits, kept
// scrambled at rest, either in main block 34 (12 cards) or in the outside
// save's gift area (3 cards, for when no save data is present).
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct SaveControl;
struct SaveOutside;
struct GameData;

enum : u32 {
  SAVE_BLOCK_MYSTERY_GIFT = 34,
  MYSTERY_GIFT_CARD_SIZE = 204,
  MYSTERY_GIFT_IDS = 2048,
  MYSTERY_GIFT_MAIN_CARDS = 12,
  MYSTERY_GIFT_OUTSIDE_CARDS = 3,
  MYSTERY_GIFT_MAIN_SIZE = 2708,
  MYSTERY_GIFT_OUTSIDE_SIZE = 872,
  MYSTERY_GIFT_RECV_SIZE = 720,
  MYSTERY_GIFT_KIND_OUTSIDE = 0,
  MYSTERY_GIFT_KIND_MAIN = 1,
};

struct MysteryGiftSave {
  u8 *store;
  u32 kind;
  SaveOutside *outside;
};
static_assert(sizeof(void *) != 8 || sizeof(MysteryGiftSave) == 24, "the gift store's accessor");

MysteryGiftSave *mysteryGiftBlock(SaveControl *control, u32 mode, HeapID heap);
void MysteryGiftSave_Load(MysteryGiftSave *accessor, SaveControl *control, u32 mode, HeapID heap);
void MysteryGiftSave_Unload(MysteryGiftSave *accessor);
void MysteryGiftSave_Free(MysteryGiftSave *accessor);
u32 MysteryGiftSave_GetKind(const MysteryGiftSave *accessor);
u32 MysteryGiftSave_GetCardMax(const MysteryGiftSave *accessor);
BOOL MysteryGift_IsValidKind(u32 kind);
BOOL MysteryGiftSave_AddCard(MysteryGiftSave *accessor, const void *card);
BOOL MysteryGiftSave_GetCard(MysteryGiftSave *accessor, u32 i, void *out);
void MysteryGiftSave_RemoveCard(MysteryGiftSave *accessor, u32 i);
void MysteryGiftSave_SwapCards(MysteryGiftSave *accessor, u32 i, u32 j);
BOOL MysteryGiftSave_HasFreeSlot(MysteryGiftSave *accessor);
BOOL MysteryGiftSave_IsSlotUsed(MysteryGiftSave *accessor, u32 i);
BOOL MysteryGiftSave_HasAnyCard(MysteryGiftSave *accessor);
BOOL MysteryGiftSave_IsCardDelivered(MysteryGiftSave *accessor, u32 i);
void MysteryGiftSave_SetCardDelivered(MysteryGiftSave *accessor, u32 i);
BOOL MysteryGiftSave_IsIdReceived(MysteryGiftSave *accessor, u32 id);
void MysteryGiftSave_SetIdReceived(MysteryGiftSave *accessor, u32 id);
BOOL MysteryGiftRecvData_CheckCRC(const void *data);
void MysteryGiftSave_StartSave(MysteryGiftSave *accessor, GameData *gameData);
u32 MysteryGiftSave_SaveStep(MysteryGiftSave *accessor, GameData *gameData);
void mgEncryptData(void *store, u32 kind);
// A store of n bytes whose last four hold the plain bytes' sum and the key
// (0 while plain); the save layer's stream scrambles everything before them.
void ScrambleWithSumKey(void *store, u32 n);
void UnscrambleWithSumKey(void *store, u32 n);
void mgDecryptData(void *store, u32 kind);

// The outside save's gift area and its writing (their own unit).
void *SaveOutside_GetGifts(SaveOutside *outside);
void SaveOutside_StartSave(SaveOutside *outside);
u32 SaveOutside_Save(SaveOutside *outside);

} // namespace QZ_NS
