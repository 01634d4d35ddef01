// The field's phone and radio: the ring manager the field system keeps, the
// calls that start while the player walks, the phone book file and the kind
// of music the radio plays.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct PhoneCallPersistentState;
struct SaveData;
struct SaveVoskgear;
struct String;
struct SysTask;

enum : u32 {
  RADIO_NONE = 0,
  RADIO_ENCOUNTERS_UP = 1,
  RADIO_ENCOUNTERS_DOWN = 2,
  RADIO_SLOTS_A = 3,
  RADIO_SLOTS_B = 4,
  RADIO_MUFIRK_A = 5,
  RADIO_MUFIRK_B = 6,
};

enum : u32 {
  PHONE_BOOK_ENTRY = 20,
  PHONE_SCHEDULED_CALLS = 13,
  PHONE_CALL_SCHEDULED = 3,
  PHONE_CALL_RANDOM = 0,
  PHONE_CALL_SCENE_SCRIPT = 2047,
  PHONE_RING_SE = 2169,
};

enum : u8 {
  PHONE_RINGING = 1 << 0,
  PHONE_RING_BIT1 = 1 << 1,
  PHONE_FIRST_ADVANCE_SEEN = 1 << 2,
  PHONE_RING_TASK = 1 << 3,
};

struct GearPhoneRingManager {
  u8 flags;
  u8 caller;         // phone book index 0-74, 255 none
  u8 callType;       // 3 scheduled, 0 random
  u8 callParameter;
  u8 category;       // the random call's 0-2, 255 scheduled
  u8 candidates;
  u8 triggerIndex;
  s32 minuteCounter;  // the time since the last call
  s32 callThreshold;
  u16 ringLimitSeconds;
  u16 randomCallChance;
  u64 ringStart;
  u8 callerEntry[PHONE_BOOK_ENTRY];
  SaveVoskgear *gear;
  PhoneCallPersistentState *callState;
  SaveData *saveData;
  FieldSystem *fieldSystem;
  SysTask *ringTask;
  u8 ringFrames;
};

struct PhoneBook {
  u32 count;
  u8 *entries;  // count x 20 bytes
};

GearPhoneRingManager *GearPhoneRingManager_New(u32 heapId, FieldSystem *fs);
void GearPhoneRingManager_Delete(GearPhoneRingManager *manager);
void GearPhoneRingManager_StartRinging(GearPhoneRingManager *manager);
BOOL GearPhoneRingManager_IsRinging(const GearPhoneRingManager *manager);
void GearPhoneRingManager_ResetIfActive(GearPhoneRingManager *manager);
void GearPhone_ToggleRinging(GearPhoneRingManager *manager, BOOL on);
void GearPhoneRingManager_HandleTimeAdvance(GearPhoneRingManager *manager, s64 seconds);
// Whole minutes passed on the field's clock.
void sub_02092E34(GearPhoneRingManager *manager, s32 minutes);
// Sets a call trigger; `ringSoon` makes the next minute the call's.
void sub_02092E14(GearPhoneRingManager *manager, u32 trigger, BOOL ringSoon);
GearPhoneRingManager *FieldSystem_GetGearPhoneRingManager(FieldSystem *fs);

// True when a call started as the map's scene script.
BOOL GearPhoneRingManager_TryStartCall(GearPhoneRingManager *manager);
void GearPhoneRingManager_SetCallerParams(GearPhoneRingManager *manager, u8 caller, u8 category, u8 candidates, u8 type,
                                          u8 parameter);
// out = {category, candidates, trigger index, call type, call parameter};
// the result is the caller.
u8 GearPhoneRingManager_GetCallInfo(const GearPhoneRingManager *manager, u8 *out);
String *GetPhoneBookEntryName(GearPhoneRingManager *manager, u32 heapId);

// Null when the file does not open.
PhoneBook *AllocAndReadPhoneBook(u32 heapId);
void FreePhoneBook(PhoneBook *book);
// Entry `index`, null past the book.
const u8 *PhoneBook_GetEntry(const PhoneBook *book, u32 index);
u16 GetPhoneMessageGmm(u32 caller);

u32 GetRadioMusicPlayingSeq(void);

} // namespace QZ_NS
