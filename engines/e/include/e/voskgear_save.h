// Block 34, the phone gear: the last application, the skin and cards, the
// map's unlock level, the radio's cursor, the map markings, the phone book
// and the phone calls' lasting state.
#pragma once
#include "base/qz_types.h"
#include "e/map_markings.h"

namespace QZ_NS {

// Lays out the phone gear's part of the save and reaches it through small getters and setters.
// Code fetches the block from the save data first and passes it to the gear functions, while those
// for calls take the PhoneCallPersistentState embedded in it. A caller number from 0 to 74 ties
// the phone book to the rematch table. Field order and sizes here are the save format, so they
// can't change freely.
struct SaveData;

enum : u32 {
  VOSKGEAR_SIZE = 1624,
  PHONE_CALLERS = 75,
  // Lies outside the caller numbers 0 to 74 yet fits in a byte, so a u8 can hold it without being
  // taken for a caller.
  PHONE_NO_CALLER = 0xFF,
  PHONE_CALL_FLAGS = 13,
  MOM_GIFT_QUEUE = 5,
  MOM_SAVINGS_MAX = 999999,
  MOM_ONE_TIME_GIFTS = 9,
  SAFARI_ARRANGEMENT = 6,
  DOJO_CALLER = 16,
};

struct PhoneRematch {
  u8 flags;  // bit 0 seeking a rematch, bit 1 holding a gift
  u8 zero;
  u16 giftItem;
};

struct MomGift {
  u16 item;
  u16 quantity;
};

struct PhoneCallPersistentState {
  PhoneRematch rematches[PHONE_CALLERS];
  MomGift momGiftQueue[MOM_GIFT_QUEUE];
  u32 momSavings;
  u16 momOneTimeGifts;
  // The day count and the active bit share one byte, so changing one must keep the other: 5
  // waiting days while active is 0x85. The count can't exceed 127.
  u8 dojoCaller;  // bits 0-6 waiting days, 7 active
  u8 safariArrangementLength;
  u8 safariArrangement[SAFARI_ARRANGEMENT];
  u8 callTriggerFlags[2];
  u8 pad[4];
};
static_assert(sizeof(PhoneCallPersistentState) == 340);

struct SaveVoskgear {
  u8 lastUsedApp;
  u8 mapViewSetting;
  u8 radioCursorX;
  u8 radioCursorY;
  // Several fields share this word: skin 2 is 2 << 18, or 0x80000, and map level 2 is 2 << 27, or
  // 0x10000000. Writing one means clearing its own bits first and leaving the others as they are.
  u32 settings;  // 0-8 unlocked skins, 18-24 skin, 25-26 cards, 27-28 map level
  MapMarkingsSave markings[MAP_MARKINGS];
  PhoneCallPersistentState phoneCalls;
  u8 phoneBook[PHONE_CALLERS];
  u8 pad;
};
// With 8 bytes before them, 340 for the calls, 75 for the phone book and 1 of padding, the
// markings must take 1200 bytes. The check catches a changed size but not two swapped fields of
// equal size.
static_assert(sizeof(SaveVoskgear) == VOSKGEAR_SIZE);

SaveVoskgear *SaveData_Voskgear_Get(SaveData *save);
PhoneCallPersistentState *SaveData_GetPhoneCallPersistentState(SaveData *save);
MapMarkingsSave *SaveVoskgear_GetMapMarkingsArray(SaveVoskgear *gear);
u8 SaveVoskgear_GetLastUsedApp(const SaveVoskgear *gear);
void SaveVoskgear_SetLastUsedApp(SaveVoskgear *gear, u8 app);
u8 sub_0202EEA4(const SaveVoskgear *gear);
void sub_0202EEA8(SaveVoskgear *gear, u8 value);
void Voskgear_SetRadioCursorCoords(SaveVoskgear *gear, u8 x, u8 y);
void Voskgear_GetRadioCursorCoords(const SaveVoskgear *gear, u16 *x, u16 *y);
u32 Voskgear_GetSkin(const SaveVoskgear *gear);
void Voskgear_SetSkin(SaveVoskgear *gear, u32 skin);
u32 Voskgear_GetUnlockedSkins(const SaveVoskgear *gear);
void SaveVoskgear_RegisterCard(SaveVoskgear *gear, u32 card);
u32 Voskgear_GetRegisteredCardsArray(const SaveVoskgear *gear);
void Voskgear_SetMapUnlockLevel(SaveVoskgear *gear, u32 level);
u32 Voskgear_GetMapUnlockLevel(const SaveVoskgear *gear);

u8 SaveVoskgear_FindEmptyPhonebookSlot(const SaveVoskgear *gear);
u8 SaveVoskgear_IsNumberRegistered(const SaveVoskgear *gear, u32 caller);
void SaveVoskgear_RegisterPhoneNumber(SaveVoskgear *gear, u32 caller);
u8 *SaveVoskgear_AllocAndCopyPhonebook(const SaveVoskgear *gear, u32 heapId);
void SaveVoskgear_SetPhonebookFromBuffer(SaveVoskgear *gear, const u8 *source, u32 count);

void PhoneCallPersistentState_SetCallTriggerFlag(PhoneCallPersistentState *state, u32 flag);
int PhoneCallPersistentState_ClearCallTriggerFlag(PhoneCallPersistentState *state, u32 flag);
BOOL PhoneCallPersistentState_CheckCallTriggerFlag(const PhoneCallPersistentState *state, u32 flag);
void PhoneCallPersistentState_PhoneRematches_SetSeeking(PhoneCallPersistentState *state, u32 caller, u32 value);
BOOL PhoneCallPersistentState_PhoneRematches_IsSeeking(const PhoneCallPersistentState *state, u32 caller);
void PhoneCallPersistentState_PhoneRematches_GiftItemIdSet(PhoneCallPersistentState *state, u32 caller, u16 item);
u16 PhoneCallPersistentState_PhoneRematches_GiftItemIdGet(const PhoneCallPersistentState *state, u32 caller);
u32 PhoneCallPersistentState_MomSavings_BalanceAction(PhoneCallPersistentState *state, u32 action, u32 amount);
void sub_0202F198(PhoneCallPersistentState *state, u32 gift);
BOOL sub_0202F1B4(const PhoneCallPersistentState *state, u32 gift);
// Gives no result, so a caller that must know whether the gift fits asks
// PhoneCallPersistentState_MomGiftQueue_IsFull beforehand; the queue has five places.
void PhoneCallPersistentState_MomGiftQueue_Put(PhoneCallPersistentState *state, u16 item, u16 quantity);
// Hands nothing back, so the entry has to be read with PhoneCallPersistentState_MomGiftQueue_Peek
// before this call.
void PhoneCallPersistentState_MomGiftQueue_Get(PhoneCallPersistentState *state);
u16 PhoneCallPersistentState_MomGiftQueue_Peek(const PhoneCallPersistentState *state, u32 index, u16 *item);
BOOL PhoneCallPersistentState_MomGiftQueue_IsFull(const PhoneCallPersistentState *state);
void PhoneCallPersistentState_BlackBeltZore_SetActiveFlag(PhoneCallPersistentState *state, u32 flag);
BOOL PhoneCallPersistentState_BlackBeltZore_GetActiveFlag(const PhoneCallPersistentState *state);
u32 PhoneCallPersistentState_BlackBeltZore_GetWaitDays(const PhoneCallPersistentState *state);
void sub_0202F294(PhoneCallPersistentState *state, s32 days);
void PhoneCallPersistentState_SafariZoneArrangement_Set(PhoneCallPersistentState *state, const u8 *source, u32 length);
u8 *PhoneCallPersistentState_SafariZoneArrangement_AllocAndGet(const PhoneCallPersistentState *state, u8 *length,
                                                               u32 heapId);

} // namespace QZ_NS
