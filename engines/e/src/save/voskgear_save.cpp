// Block 34, the phone gear and the phone calls' lasting state. The phone
// book's used slots form a prefix: numbers are only appended, and the book
// is only replaced whole.
#include "e/voskgear_save.h"

#include <cstring>

#include "e/heap.h"
#include "e/math_util.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// The settings word is packed: bits 0 to 8 hold the unlocked skins, 18 to 24 the chosen skin, 25
// and 26 the cards, 27 and 28 the map level. A wider field would run into the next one. The dojo
// byte is split too, with the active flag in bit 7 and the days in the low seven bits.
enum : u32 {
  BLOCK_VOSKGEAR = 34,
  FIRST_APP = 3,
  RADIO_CENTRE = 128,
  SKINS_MASK = 0x1FF,
  SKIN_SHIFT = 18,
  SKIN_MASK = 0x7F,
  CARDS_SHIFT = 25,
  CARDS_MASK = 3,
  LEVEL_SHIFT = 27,
  LEVEL_MASK = 3,
  LEVELS = 3,
  REMATCH_SEEKING = 1,
  REMATCH_GIFT = 2,
  REMATCH_FIRST_FLAGS = 1u << 2,
  DOJO_ACTIVE = 0x80,
  DOJO_DAYS = 0x7F,
  DOJO_FIRST_DAYS = 7,
  SAVINGS_SET = 1,
  SAVINGS_ADD = 2,
  SAVINGS_TAKE = 3,
};

u32 Field(u32 word, u32 shift, u32 mask) { return (word >> shift) & mask; }
// The old bits are cleared before the new ones go in, and the value is masked so that it can't
// spill into a neighbour. Skin 5 clears 0x1FC0000 and sets 0x140000; skin 128 would be stored as
// 0.
void SetField(u32 *word, u32 shift, u32 mask, u32 value) { *word = (*word & ~(mask << shift)) | ((value & mask) << shift); }

BOOL CallerValid(u32 caller) {
  if (caller < PHONE_CALLERS) return TRUE;
  QJX_AssertFail();
  return FALSE;
}

BOOL FlagValid(u32 flag) {
  if (flag < PHONE_CALL_FLAGS) return TRUE;
  QJX_AssertFail();
  return FALSE;
}

// Bit 2 of the flags starts set while the seeking and gift bits start clear. The later setters
// change just their own bit, so bit 2 survives them. The dojo byte starts at seven days with its
// active flag off.
void InitPhoneCalls(PhoneCallPersistentState *s) {
  std::memset(s, 0, sizeof *s);
  for (PhoneRematch &r : s->rematches) r.flags = REMATCH_FIRST_FLAGS;
  s->dojoCaller = DOJO_FIRST_DAYS;
}
} // namespace

u32 SaveData_Voskgear_sizeof(void) { return VOSKGEAR_SIZE; }

void SaveData_Voskgear_Init(void *block) {
  SaveVoskgear *g = static_cast<SaveVoskgear *>(block);
  std::memset(g, 0, sizeof *g);
  g->lastUsedApp = FIRST_APP;
  g->radioCursorX = g->radioCursorY = RADIO_CENTRE;
  // Caller 0 is a real entry, so an empty slot needs its own mark and the zeroes from the clear
  // above won't do.
  std::memset(g->phoneBook, PHONE_NO_CALLER, sizeof g->phoneBook);
  // Slot 0 holds caller 0 from the start, so a new book already has one number in its prefix.
  g->phoneBook[0] = 0;
  InitPhoneCalls(&g->phoneCalls);
}

SaveVoskgear *SaveData_Voskgear_Get(SaveData *save) { return static_cast<SaveVoskgear *>(SaveArray_Get(save, BLOCK_VOSKGEAR)); }
PhoneCallPersistentState *SaveData_GetPhoneCallPersistentState(SaveData *save) { return &SaveData_Voskgear_Get(save)->phoneCalls; }
MapMarkingsSave *SaveVoskgear_GetMapMarkingsArray(SaveVoskgear *gear) { return gear->markings; }
u8 SaveVoskgear_GetLastUsedApp(const SaveVoskgear *gear) { return gear->lastUsedApp; }
void SaveVoskgear_SetLastUsedApp(SaveVoskgear *gear, u8 app) { gear->lastUsedApp = app; }
u8 sub_0202EEA4(const SaveVoskgear *gear) { return gear->mapViewSetting; }
void sub_0202EEA8(SaveVoskgear *gear, u8 value) { gear->mapViewSetting = value; }

void Voskgear_SetRadioCursorCoords(SaveVoskgear *gear, u8 x, u8 y) {
  gear->radioCursorX = x;
  gear->radioCursorY = y;
}

void Voskgear_GetRadioCursorCoords(const SaveVoskgear *gear, u16 *x, u16 *y) {
  *x = gear->radioCursorX;
  *y = gear->radioCursorY;
}

u32 Voskgear_GetSkin(const SaveVoskgear *gear) { return Field(gear->settings, SKIN_SHIFT, SKIN_MASK); }
void Voskgear_SetSkin(SaveVoskgear *gear, u32 skin) { SetField(&gear->settings, SKIN_SHIFT, SKIN_MASK, skin); }
u32 Voskgear_GetUnlockedSkins(const SaveVoskgear *gear) { return gear->settings & SKINS_MASK; }

// Card 0 takes both cards away, while 1 and 2 each add their own bit: registering 1 and then 2
// gives 3. Other values leave the word unchanged.
void SaveVoskgear_RegisterCard(SaveVoskgear *gear, u32 card) {
  u32 cards = Field(gear->settings, CARDS_SHIFT, CARDS_MASK);
  if (card == 0) cards = 0;
  else if (card == 1 || card == 2) cards |= card;
  else return;
  SetField(&gear->settings, CARDS_SHIFT, CARDS_MASK, cards);
}

u32 Voskgear_GetRegisteredCardsArray(const SaveVoskgear *gear) { return Field(gear->settings, CARDS_SHIFT, CARDS_MASK); }

// Level 3 would fit the two-bit field but is ignored, as the accepted levels are 0 to 2.
void Voskgear_SetMapUnlockLevel(SaveVoskgear *gear, u32 level) {
  if ((u8)level < LEVELS) SetField(&gear->settings, LEVEL_SHIFT, LEVEL_MASK, (u8)level);
}

u32 Voskgear_GetMapUnlockLevel(const SaveVoskgear *gear) { return Field(gear->settings, LEVEL_SHIFT, LEVEL_MASK); }

// ---------------------------------------------------------------- the phone book

u8 SaveVoskgear_FindEmptyPhonebookSlot(const SaveVoskgear *gear) {
  // The first empty slot is also the count of numbers in use, because the used slots have no gaps.
  // A full book gives PHONE_CALLERS.
  for (u32 i = 0; i < PHONE_CALLERS; i++)
    if (gear->phoneBook[i] == PHONE_NO_CALLER) return (u8)i;
  return PHONE_CALLERS;
}

// Returns the slot, or PHONE_NO_CALLER when the number is absent. Slot 0 is a valid answer, so
// compare the result with PHONE_NO_CALLER instead of testing it for zero. The search stops at the
// first empty slot, which is right only while the book has no gaps.
u8 SaveVoskgear_IsNumberRegistered(const SaveVoskgear *gear, u32 caller) {
  for (u32 i = 0; i < PHONE_CALLERS && gear->phoneBook[i] != PHONE_NO_CALLER; i++)
    if (gear->phoneBook[i] == caller) return (u8)i;
  return PHONE_NO_CALLER;
}

void SaveVoskgear_RegisterPhoneNumber(SaveVoskgear *gear, u32 caller) {
  if (!CallerValid(caller)) return;
  // A number already in the book keeps its slot, so registering it twice adds no duplicate.
  if (SaveVoskgear_IsNumberRegistered(gear, caller) != PHONE_NO_CALLER) return;
  const u8 slot = SaveVoskgear_FindEmptyPhonebookSlot(gear);
  if (slot < PHONE_CALLERS) gear->phoneBook[slot] = (u8)caller;
}

// The caller owns the buffer and must free it. It holds just the used slots with no end mark, and
// the length isn't passed back, so it has to come from SaveVoskgear_FindEmptyPhonebookSlot. The
// result is null when the allocation fails.
u8 *SaveVoskgear_AllocAndCopyPhonebook(const SaveVoskgear *gear, u32 heapId) {
  const u8 n = SaveVoskgear_FindEmptyPhonebookSlot(gear);
  u8 *buffer = static_cast<u8 *>(Heap_Alloc(heapId, n));
  if (buffer && n) std::memcpy(buffer, gear->phoneBook, n);
  return buffer;
}

void SaveVoskgear_SetPhonebookFromBuffer(SaveVoskgear *gear, const u8 *source, u32 count) {
  // Emptying the whole book first leaves the slots after a shorter list marked as unused. The
  // source must not be this same book, or its numbers would be lost here.
  std::memset(gear->phoneBook, PHONE_NO_CALLER, sizeof gear->phoneBook);
  const u32 n = (u8)count < PHONE_CALLERS ? (u32)(u8)count : (u32)PHONE_CALLERS;
  if (n) std::memcpy(gear->phoneBook, source, n);
}

// ---------------------------------------------------------------- the phone calls

void PhoneCallPersistentState_SetCallTriggerFlag(PhoneCallPersistentState *state, u32 flag) {
  if (FlagValid(flag)) state->callTriggerFlags[flag / 8] |= (u8)(1u << (flag % 8));
}

// Returns 1 only when the flag was set and has now been cleared. A bad flag stops at the first
// test, so it is asserted once.
int PhoneCallPersistentState_ClearCallTriggerFlag(PhoneCallPersistentState *state, u32 flag) {
  if (!FlagValid(flag) || !PhoneCallPersistentState_CheckCallTriggerFlag(state, flag)) return 0;
  state->callTriggerFlags[flag / 8] &= (u8)~(1u << (flag % 8));
  return 1;
}

// Flags are packed eight to a byte, lowest bit first: flag 13 is bit 5 of byte 1.
BOOL PhoneCallPersistentState_CheckCallTriggerFlag(const PhoneCallPersistentState *state, u32 flag) {
  return FlagValid(flag) && ((state->callTriggerFlags[flag / 8] >> (flag % 8)) & 1);
}

// The lowest bit of the value decides, so 1 sets the flag and 2 clears it.
void PhoneCallPersistentState_PhoneRematches_SetSeeking(PhoneCallPersistentState *state, u32 caller, u32 value) {
  if (!CallerValid(caller)) return;
  PhoneRematch &r = state->rematches[caller];
  r.flags = (u8)((r.flags & ~REMATCH_SEEKING) | (value & 1));
}

BOOL PhoneCallPersistentState_PhoneRematches_IsSeeking(const PhoneCallPersistentState *state, u32 caller) {
  return CallerValid(caller) && (state->rematches[caller].flags & REMATCH_SEEKING);
}

// Item 0 means no gift and clears the gift bit, so the item and its flag change together.
void PhoneCallPersistentState_PhoneRematches_GiftItemIdSet(PhoneCallPersistentState *state, u32 caller, u16 item) {
  if (!CallerValid(caller)) return;
  PhoneRematch &r = state->rematches[caller];
  r.giftItem = item;
  r.flags = (u8)(item ? (r.flags | REMATCH_GIFT) : (r.flags & ~REMATCH_GIFT));
}

u16 PhoneCallPersistentState_PhoneRematches_GiftItemIdGet(const PhoneCallPersistentState *state, u32 caller) {
  if (!CallerValid(caller)) return 0;
  const PhoneRematch &r = state->rematches[caller];
  // The gift bit decides, so an item number without it reads as 0.
  return (r.flags & REMATCH_GIFT) ? r.giftItem : 0;
}

// Returns the balance after the action, and an unknown action changes nothing, which makes it a
// plain read. Adding is capped at MOM_SAVINGS_MAX.
u32 PhoneCallPersistentState_MomSavings_BalanceAction(PhoneCallPersistentState *state, u32 action, u32 amount) {
  switch (action) {
  case SAVINGS_SET: state->momSavings = amount; break;
  case SAVINGS_ADD: {
    const u32 sum = state->momSavings + amount;
    state->momSavings = sum > MOM_SAVINGS_MAX ? (u32)MOM_SAVINGS_MAX : sum;
    break;
  }
  // Taking more than is there empties the account: 800 from 500 leaves 0. The comparison comes
  // first because the unsigned subtraction would wrap.
  case SAVINGS_TAKE: state->momSavings = amount > state->momSavings ? 0 : state->momSavings - amount; break;
  default: break;
  }
  return state->momSavings;
}

// Each one-time gift has one bit, so gift 3 sets 0x8. A number out of range is ignored without an
// assertion.
void sub_0202F198(PhoneCallPersistentState *state, u32 gift) {
  if (gift < MOM_ONE_TIME_GIFTS) state->momOneTimeGifts |= (u16)(1u << gift);
}

BOOL sub_0202F1B4(const PhoneCallPersistentState *state, u32 gift) {
  return gift < MOM_ONE_TIME_GIFTS && ((state->momOneTimeGifts >> gift) & 1);
}

// The first entry with quantity 0 is free and takes the gift. With no free entry the gift is
// dropped without a sign to the caller, so ask PhoneCallPersistentState_MomGiftQueue_IsFull first.
// A gift put in with quantity 0 would still count as free.
void PhoneCallPersistentState_MomGiftQueue_Put(PhoneCallPersistentState *state, u16 item, u16 quantity) {
  for (MomGift &g : state->momGiftQueue)
    if (g.quantity == 0) {
      g = {item, quantity};
      return;
    }
}

// Removes the front gift without returning it, so read it with
// PhoneCallPersistentState_MomGiftQueue_Peek at index 0 beforehand.
void PhoneCallPersistentState_MomGiftQueue_Get(PhoneCallPersistentState *state) {
  // The two ranges overlap by all but one entry, which memmove allows and memcpy doesn't.
  std::memmove(&state->momGiftQueue[0], &state->momGiftQueue[1], sizeof(MomGift) * (MOM_GIFT_QUEUE - 1));
  // Without this the last gift of a full queue would stay behind as a duplicate, and the queue
  // would still look full.
  state->momGiftQueue[MOM_GIFT_QUEUE - 1] = {0, 0};
}

// Returns the quantity and writes the item; a quantity of 0 means there is no gift at that index.
u16 PhoneCallPersistentState_MomGiftQueue_Peek(const PhoneCallPersistentState *state, u32 index, u16 *item) {
  if (index >= MOM_GIFT_QUEUE) {
    *item = 0;
    return 0;
  }
  *item = state->momGiftQueue[index].item;
  return state->momGiftQueue[index].quantity;
}

BOOL PhoneCallPersistentState_MomGiftQueue_IsFull(const PhoneCallPersistentState *state) {
  // Gifts fill the queue from the front and move up together, so the last entry is in use only
  // when the ones before it are.
  return state->momGiftQueue[MOM_GIFT_QUEUE - 1].quantity != 0;
}

// The days in the low bits are kept: seven days with the flag set make 0x87.
void PhoneCallPersistentState_BlackBeltZore_SetActiveFlag(PhoneCallPersistentState *state, u32 flag) {
  state->dojoCaller = (u8)((state->dojoCaller & DOJO_DAYS) | ((flag & 1) ? (u32)DOJO_ACTIVE : 0u));
}

BOOL PhoneCallPersistentState_BlackBeltZore_GetActiveFlag(const PhoneCallPersistentState *state) {
  return (state->dojoCaller & DOJO_ACTIVE) != 0;
}

u32 PhoneCallPersistentState_BlackBeltZore_GetWaitDays(const PhoneCallPersistentState *state) {
  return state->dojoCaller & DOJO_DAYS;
}

// Ends the dojo caller's current offer by clearing the active flag, the gift and the seeking bit,
// then sets the days still to wait.
void sub_0202F294(PhoneCallPersistentState *state, s32 days) {
  state->dojoCaller &= DOJO_DAYS;
  PhoneCallPersistentState_PhoneRematches_GiftItemIdSet(state, DOJO_CALLER, 0);
  PhoneCallPersistentState_PhoneRematches_SetSeeking(state, DOJO_CALLER, 0);
  const u32 waiting = state->dojoCaller & DOJO_DAYS;
  // With 7 days waiting, 3 passed days leave 4 and 7 leave 0. When more days have passed than were
  // left, or the count is zero or negative, a new wait of 1 to 6 days is drawn.
  if (days > 0 && waiting >= (u32)days) state->dojoCaller = (u8)(waiting - (u32)days);
  else state->dojoCaller = (u8)(LCRandom() % 6 + 1);
}

void PhoneCallPersistentState_SafariZoneArrangement_Set(PhoneCallPersistentState *state, const u8 *source, u32 length) {
  // Clearing first leaves zeroes after a shorter arrangement, and it is also what empties the
  // bytes when there is no source.
  std::memset(state->safariArrangement, 0, sizeof state->safariArrangement);
  if (!source) {
    state->safariArrangementLength = 0;
    return;
  }
  if (length > SAFARI_ARRANGEMENT) length = SAFARI_ARRANGEMENT;
  std::memcpy(state->safariArrangement, source, length);
  state->safariArrangementLength = (u8)length;
}

// A stored length past the six bytes (a damaged save) gives the six.
u8 *PhoneCallPersistentState_SafariZoneArrangement_AllocAndGet(const PhoneCallPersistentState *state, u8 *length,
                                                               u32 heapId) {
  u32 n = state->safariArrangementLength;
  if (n > SAFARI_ARRANGEMENT) n = SAFARI_ARRANGEMENT;
  u8 *buffer = static_cast<u8 *>(Heap_Alloc(heapId, n));
  // The length is written even when the allocation failed, so the caller must test the pointer
  // before using it. The buffer is the caller's to free.
  if (buffer && n) std::memcpy(buffer, state->safariArrangement, n);
  *length = (u8)n;
  return buffer;
}

} // namespace QZ_NS
