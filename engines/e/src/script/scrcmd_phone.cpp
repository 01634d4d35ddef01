// The phone gear's commands: a call started and run, the caller's phone
// book entry looked up, the call's texts, the rematch wish cleared, the
// caller's gifts, and the map's unlock level.
#include <cstring>

#include "e/field_app_launchers.h"
#include "e/field_system.h"
#include "e/math_util.h"
#include "e/phone_call.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/voskgear_save.h"

namespace QZ_NS {

namespace {
// Byte 0 of callerEntry holds this when no phone book entry is loaded, and commands that find no
// ring manager use it as the contact too.
constexpr u8 NO_CONTACT = 255;
constexpr u16 BERRY_CALLER_GIFT = 149, BERRIES = 10;
constexpr u8 LAST_VARIANT = 4, MAP_UNLOCK_LEVELS = 3;
constexpr u32 BOOK_HEAP = 4;

GearPhoneRingManager *Ring(ScriptContext *context) { return FieldSystem_GetGearPhoneRingManager(context->fieldSystem); }
// Joins two bytes, low byte first, so the field needs no alignment: bytes 44 and 1 give 44 + 256 =
// 300.
u16 EntryU16(const u8 *entry, u32 at) { return (u16)(entry[at] | entry[at + 1] << 8); }
} // namespace

BOOL ScrCmd_SetPhoneCall(ScriptContext *context) {
  const u16 contact = ScrVarOperand(context), first = ScrVarOperand(context), second = ScrVarOperand(context);
  GearPhoneRingManager *ring = Ring(context);
  // All three operands are read before this test, so the script stands past the command even when
  // no call is started.
  if (!ring) return FALSE;
  GearPhoneRingManager_StartRinging(ring);
  context->fieldSystem->statusFlags |= FIELD_STATUS_PHONE_CALL;
  GearPhoneRingManager_SetCallerParams(ring, (u8)contact, NO_CONTACT, 0, (u8)first, (u8)second);
  return TRUE;
}

BOOL ScrCmd_RunPhoneCall(ScriptContext *context) {
  return ScrKeepAppAndWait(context, VoskgearPhone_LaunchApp(context->fieldSystem), ScrNative_WaitApplication_DestroyTaskData);
}

// Finds the entry whose two bytes at offset 4 equal the id and leaves a copy in the ring manager,
// where the message, berry and gift commands read it later.
BOOL ScrCmd_LoadPhoneDat(ScriptContext *context) {
  const u16 id = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  GearPhoneRingManager *ring = Ring(context);
  if (!ring) return FALSE;
  // Wiping the old caller first means an id that matches nothing leaves contact 255 and a gift
  // item of 0, not the last caller's values.
  std::memset(ring->callerEntry, 0, sizeof ring->callerEntry);
  ring->callerEntry[0] = NO_CONTACT;
  if (PhoneBook *book = AllocAndReadPhoneBook(BOOK_HEAP)) {
    for (u32 i = 0; i < book->count; i++) {
      const u8 *entry = PhoneBook_GetEntry(book, i);
      if (entry && EntryU16(entry, 4) == id) {
        // The first match wins. It is copied out here because the book is freed before the command
        // ends.
        std::memcpy(ring->callerEntry, entry, sizeof ring->callerEntry);
        break;
      }
    }
    FreePhoneBook(book);
  }
  ScrPut(result, ring->callerEntry[0]);
  return FALSE;
}

BOOL ScrCmd_GetPhoneContactMsgIds(ScriptContext *context) {
  const u8 variant = ScriptReadByte(context);
  u16 *bank = ScrResultOperand(context), *message = ScrResultOperand(context);
  GearPhoneRingManager *ring = Ring(context);
  const u8 contact = ring ? ring->callerEntry[0] : NO_CONTACT;
  ScrPut(bank, GetPhoneMessageGmm(contact));
  if (contact == NO_CONTACT) {
    ScrPut(message, 0);
    return TRUE;
  }
  // Variants 0 to 4 choose messages 1 to 5, so 3 gives 4. A larger variant such as 9 falls back to
  // message 1.
  ScrPut(message, variant <= LAST_VARIANT ? variant + 1 : 1);
  return FALSE;
}

BOOL ScrCmd_462(ScriptContext *context) {
  PhoneCallPersistentState_PhoneRematches_SetSeeking(SaveData_GetPhoneCallPersistentState(context->fieldSystem->saveData),
                                                     ScrVarOperand(context), 0);
  return FALSE;
}

BOOL ScrCmd_GetPhoneContactRandomGiftBerry(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  GearPhoneRingManager *ring = Ring(context);
  u16 item = ring ? EntryU16(ring->callerEntry, 8) : 0;
  // Only item 149 is replaced, by one of ten neighbours from 149 to 158: a random 23 leaves 3 and
  // gives 152. Other items are answered unchanged.
  if (item == BERRY_CALLER_GIFT) item = (u16)(BERRY_CALLER_GIFT + LCRandom() % BERRIES);
  ScrPut(result, item);
  return FALSE;
}

BOOL ScrCmd_GetPhoneContactGiftItem(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  GearPhoneRingManager *ring = Ring(context);
  PhoneCallPersistentState *state = SaveData_GetPhoneCallPersistentState(context->fieldSystem->saveData);
  const u8 contact = ring ? ring->callerEntry[0] : NO_CONTACT;
  ScrPut(result, PhoneCallPersistentState_PhoneRematches_GiftItemIdGet(state, contact));
  // The gift is cleared only after it has been read into the result, so the order matters: the
  // same gift is not handed out on the next call.
  PhoneCallPersistentState_PhoneRematches_GiftItemIdSet(state, contact, 0);
  return FALSE;
}

BOOL ScrCmd_804(ScriptContext *context) {
  const u8 level = ScriptReadByte(context);
  // Levels 0, 1 and 2 are stored. A higher one is ignored and the saved level stays as it was.
  if (level < MAP_UNLOCK_LEVELS) Voskgear_SetMapUnlockLevel(SaveData_Voskgear_Get(context->fieldSystem->saveData), level);
  return FALSE;
}

} // namespace QZ_NS
