// The phone's calls while the player walks: a scheduled call whose trigger
// the story set, else now and then a random call from a registered contact;
// and the radio's tunes that change the wild encounters.
#include "e/phone_call.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_map.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_header.h"
#include "e/math_util.h"
#include "e/msg_data.h"
#include "e/rom_table.h"
#include "e/save_misc.h"
#include "e/script.h"
#include "e/sound_radio.h"
#include "e/string_util.h"
#include "e/sys_info.h"
#include "e/system.h"
#include "e/vars_flags.h"
#include "e/voskgear_save.h"

namespace QZ_NS {

namespace {

enum : u32 {
  CALL_CATEGORIES = 3,
  NAME_LENGTH = 8,
  PHONE_MESSAGE_ARCHIVE = 27,
  FAMILY_CONTACT = 6,
  PICKY_CONTACT = 8,
  CONTEST_MAP = 96,
};

// Phone book entry bytes.
enum : u32 { ENTRY_ID = 0, ENTRY_TYPE = 1, ENTRY_HOME_MAP = 6, ENTRY_CATEGORY = 15 };

struct ScheduledCall {
  u8 caller;
  u8 unused1;
  u16 parameter;
  u8 kind;  // 0 the phone rings, 1 the call runs as the map's scene script
  u8 unused5;
};
// The table is registered as plain bytes, so the struct must match its rows exactly: caller in
// byte 0, parameter in bytes 2 and 3, kind in byte 4.
static_assert(sizeof(ScheduledCall) == 6);

QZ_MACHDATA ScheduledCall sScheduledCalls[PHONE_SCHEDULED_CALLS];
VAZ_ROM_TABLE("phone_call_sScheduledCalls", sScheduledCalls, "u8")

enum { NO_CALL = 0, CALL_RINGS = 1, CALL_SCENE = 2 };

// The map id is stored low byte first and put together from single bytes, so the entry needs no
// alignment. Bytes 0x60 and 0x00 give 96, which is CONTEST_MAP.
u16 HomeMap(const u8 *entry) { return (u16)(entry[ENTRY_HOME_MAP] | entry[ENTRY_HOME_MAP + 1] << 8); }

u32 CurrentMap(const GearPhoneRingManager *m) {
  // No 16-bit home map can equal 0xFFFFFFFF, so without a location every contact counts as away
  // from the current map.
  return m->fieldSystem && m->fieldSystem->location ? (u32)m->fieldSystem->location->mapId : 0xFFFFFFFFu;
}

// The rows whose trigger is set and whose caller may ring now are gathered first, then one is
// drawn at random. The trigger flag isn't cleared here; the row is kept in triggerIndex for
// whoever handles the call.
int TryScheduledCall(GearPhoneRingManager *m, const PhoneBook *book) {
  if (!m->callState) return NO_CALL;
  u8 eligible[PHONE_SCHEDULED_CALLS];
  u32 count = 0;
  for (u32 j = 0; j < PHONE_SCHEDULED_CALLS; j++) {
    if (!PhoneCallPersistentState_CheckCallTriggerFlag(m->callState, j)) continue;
    const u8 *entry = PhoneBook_GetEntry(book, sScheduledCalls[j].caller);
    if (!entry) continue;  // a caller past the book never calls
    if (entry[ENTRY_ID] == FAMILY_CONTACT) {
      // This contact must be registered but may call from any map; the others need no registration
      // here but don't call while the player is on their home map.
      if (m->gear && SaveVoskgear_IsNumberRegistered(m->gear, FAMILY_CONTACT) != PHONE_NO_CALLER) eligible[count++] = (u8)j;
    } else if (HomeMap(entry) != CurrentMap(m)) {
      eligible[count++] = (u8)j;
    }
  }
  if (!count) return NO_CALL;
  // The array holds table rows, not callers, and the return above keeps the divisor from being
  // zero.
  const u8 row = eligible[LCRandom() % count];
  const ScheduledCall &call = sScheduledCalls[row];
  GearPhoneRingManager_SetCallerParams(m, call.caller, 0xFF, 0, PHONE_CALL_SCHEDULED, (u8)call.parameter);
  GearPhoneRingManager_StartRinging(m);
  m->triggerIndex = row;
  return call.kind == 1 ? CALL_SCENE : CALL_RINGS;
}

BOOL ContactMayCall(const GearPhoneRingManager *m, const u8 *entry, u32 contact, u32 category, const SaveMisc *misc) {
  if (HomeMap(entry) == CurrentMap(m)) return FALSE;
  // This refuses a contact already marked as having called in this category. Without the save's
  // misc data the test is passed over.
  if (misc && sub_0202AA44(misc, category, contact)) return FALSE;
  VarsFlags *flags = m->saveData ? Save_VarsFlags_Get(m->saveData) : nullptr;
  if (contact == PICKY_CONTACT) {
    const SysInfo_RTC *clock = m->saveData ? Save_SysInfo_RTC_Get(m->saveData) : nullptr;
    u32 words[6] = {};
    // The clock is copied into plain words to read its sixth one. Without a clock the words stay 0
    // and the contact isn't refused on that ground; values such as 2, 5 and 8 are.
    if (clock) std::memcpy(words, clock, sizeof words);
    if (words[5] % 3 == 2) return FALSE;
    if (flags && Save_VarsFlags_IsInKrafiamTakeover(flags)) return FALSE;
  }
  if (HomeMap(entry) == CONTEST_MAP && flags && Save_VarsFlags_CheckBugContestFlag(flags)) return FALSE;
  return TRUE;
}

// True when a caller was found.
BOOL TryRandomCall(GearPhoneRingManager *m, const PhoneBook *book) {
  if (!m->gear) return FALSE;
  // The first empty slot's index serves as the number of contacts, as the registered ones fill the
  // slots before it.
  const u32 registered = SaveVoskgear_FindEmptyPhonebookSlot(m->gear);
  u8 *contacts = SaveVoskgear_AllocAndCopyPhonebook(m->gear, HEAP_FIELD_MAP);
  if (!contacts) return FALSE;
  const u32 draw = LCRandom() % 1000;
  // Draws 0 to 499 give category 0, 500 to 799 give 1, and 800 to 999 give 2: chances of 50, 30
  // and 20 in 100.
  const u32 category = draw < 500 ? 0 : draw < 800 ? 1 : 2;
  u8 candidates[PHONE_CALLERS];
  u32 count = 0;
  for (u32 i = 0; i < registered && i < PHONE_CALLERS; i++) {
    const u8 *entry = PhoneBook_GetEntry(book, contacts[i]);
    if (!entry || entry[ENTRY_CATEGORY] != category) continue;
    const u8 type = entry[ENTRY_TYPE];
    if (type == 0 || type == 10 || type == 11 || type == 12 || type == 14) candidates[count++] = contacts[i];
  }
  // The phonebook copy belongs to this function. The candidates are contact numbers held by value,
  // so it can go before they are used.
  Heap_Free(contacts);
  if (!count) return FALSE;
  SaveMisc *misc = m->saveData ? Save_Misc_Get(m->saveData) : nullptr;
  // Everyone of the category called already: they all may call again.
  if (misc && count == sub_0202AAD4(misc, category)) sub_0202AA9C(misc, category);
  u8 kept[PHONE_CALLERS];
  u32 keptCount = 0;
  // This filter comes after the marks may have been cleared; run before, it would refuse everyone
  // in a category where all had called.
  for (u32 i = 0; i < count; i++)
    if (ContactMayCall(m, PhoneBook_GetEntry(book, candidates[i]), candidates[i], category, misc)) kept[keptCount++] = candidates[i];
  if (!keptCount) return FALSE;
  // Dividing a draw over a hundred times the range gives an index from 0 to keptCount - 1: with 3
  // kept, a draw of 250 out of 0 to 299 picks 2.
  const u32 index = (MTRandom() % (keptCount * 100)) / 100;
  // The number passed on counts the category's candidates before the filter, not those kept after
  // it.
  GearPhoneRingManager_SetCallerParams(m, kept[index], (u8)category, (u8)count, PHONE_CALL_RANDOM, 0);
  GearPhoneRingManager_StartRinging(m);
  GearPhone_ToggleRinging(m, TRUE);
  return TRUE;
}

} // namespace

// TRUE means only that a map scene script was started. A phone that merely begins to ring gives
// FALSE, just like no call, so callers must ask the manager whether it rings.
BOOL GearPhoneRingManager_TryStartCall(GearPhoneRingManager *manager) {
  if (!manager || !manager->fieldSystem) return FALSE;
  if (!MapHeader_CanReceivePhoneCalls(CurrentMap(manager))) return FALSE;
  // A ringing phone isn't disturbed, and no call is tried until the minute counter reaches the
  // threshold.
  if (GearPhoneRingManager_IsRinging(manager) || manager->minuteCounter < manager->callThreshold) return FALSE;
  PhoneBook *book = AllocAndReadPhoneBook(HEAP_FIELD_MAP);
  if (!book) return FALSE;
  const int scheduled = TryScheduledCall(manager, book);
  if (scheduled != NO_CALL) {
    FreePhoneBook(book);
    if (scheduled == CALL_SCENE) {
      // The status flag is raised before the scene script starts, so it is already set when the
      // script runs.
      manager->fieldSystem->statusFlags |= FIELD_STATUS_PHONE_CALL;
      StartMapSceneScript(manager->fieldSystem, PHONE_CALL_SCENE_SCRIPT, nullptr);
      return TRUE;
    }
    GearPhone_ToggleRinging(manager, TRUE);
    return FALSE;
  }
  const u32 r = MTRandom() % 100;
  // The draw runs from 0 to 99 and passes when it equals the chance: a chance of 30 lets through 0
  // to 30, which is 31 draws in 100.
  if (r > manager->randomCallChance) {
    FreePhoneBook(book);
    manager->minuteCounter = 0;
    return FALSE;
  }
  const BOOL called = TryRandomCall(manager, book);
  FreePhoneBook(book);
  // With no caller found the wait for the threshold starts over; when a call rings, the counter is
  // left alone here.
  if (!called) manager->minuteCounter = 0;
  return FALSE;
}

void GearPhoneRingManager_SetCallerParams(GearPhoneRingManager *manager, u8 caller, u8 category, u8 candidates, u8 type,
                                          u8 parameter) {
  if (!manager) return;
  if (caller < PHONE_CALLERS) {
    manager->caller = caller;
    manager->category = category;
    manager->candidates = candidates;
  } else {
    // A caller past the book is stored as no caller, which GetCallInfo and GetPhoneBookEntryName
    // both test for. The type and parameter are still stored below.
    manager->caller = PHONE_NO_CALLER;
    manager->category = 0xFF;
    manager->candidates = 0;
    QJX_AssertFail();
  }
  manager->callType = type;
  manager->callParameter = parameter;
}

u8 GearPhoneRingManager_GetCallInfo(const GearPhoneRingManager *manager, u8 *out) {
  if (!manager || manager->caller >= PHONE_CALLERS) {
    QJX_AssertFail();
    // On this path only the first byte is written, so callers must check the returned caller
    // before reading the rest. Otherwise out needs room for five bytes.
    out[0] = 0xFF;
    return PHONE_NO_CALLER;
  }
  out[0] = manager->category;
  out[1] = manager->candidates;
  out[2] = manager->triggerIndex;
  out[3] = manager->callType;
  out[4] = manager->callParameter;
  return manager->caller;
}

String *GetPhoneBookEntryName(GearPhoneRingManager *manager, u32 heapId) {
  // Each failure gives a new string of NAME_LENGTH instead of null, so callers need no special
  // case for a silent phone or an unreadable bank.
  if (!GearPhoneRingManager_IsRinging(manager) || manager->caller >= PHONE_CALLERS) return String_New(NAME_LENGTH, heapId);
  MsgData *bank = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, PHONE_MESSAGE_ARCHIVE, GetPhoneMessageGmm(manager->caller), heapId);
  if (!bank) return String_New(NAME_LENGTH, heapId);
  String *name = NewString_ReadMsgData(bank, 0);
  DestroyMsgData(bank);
  return name ? name : String_New(NAME_LENGTH, heapId);
}

u32 GetRadioMusicPlayingSeq(void) {
  // Several sequences share one effect, such as 1099 and 1311, so callers compare with the RADIO_
  // values and needn't know the numbers. Any other tune gives RADIO_NONE.
  switch (SndRadio_GetSeqNo()) {
  case 1100:
  case 1312: return RADIO_ENCOUNTERS_UP;
  case 1099:
  case 1311: return RADIO_ENCOUNTERS_DOWN;
  case 1169: return RADIO_SLOTS_A;
  case 1170: return RADIO_SLOTS_B;
  case 1102:
  case 1314: return RADIO_MUFIRK_A;
  case 1101: return RADIO_MUFIRK_B;
  default: return RADIO_NONE;
  }
}

} // namespace QZ_NS
