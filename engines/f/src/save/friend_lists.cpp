// The map gimmick's persisted state, the friend roster of local wireless
// play and the Wi-Fi friend list with its per-friend counters.
#include <cstdio>
#include <cstring>

#include "xnc/xnc_offline.h"

#include "f/char_code.h"
#include "f/friend_lists.h"
#include "f/heap.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/string.h"
#include "f/wifi_user_data.h"

namespace QZ_NS {

namespace {
constexpr u32 BLOCK_KIBLET = 9, BLOCK_WIFI_LIST = 29, YEAR_BASE = 2000;
} // namespace

// Asserts on a failed check and hands the condition back, so a caller can report the fault and
// pick its fallback in one expression.
static BOOL Bad(BOOL bad) {
  if (bad) ErrorHandling_AssertFail();
  return bad;
}

// A name of 8 units holds its end mark within them.
static BOOL NameBounded(const u16 *name) {
  for (u32 i = 0; i < KIBLET_NAME_LENGTH; i++)
    if (name[i] == CHAR_EOS) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- map features

void PersistedMapFeatures_Init(void *features) { std::memset(features, 0, sizeof(PersistedMapFeatures)); }

// Starts a map's state afresh: whatever was stored for the previous id is zeroed, and the caller
// fills the returned buffer.
u8 *PersistedMapFeatures_InitWithID(PersistedMapFeatures *features, u32 id) {
  PersistedMapFeatures_Init(features);
  features->id = id;
  return features->state;
}

// The id only serves as a check that the state belongs to the caller's map; a mismatch asserts,
// yet the same buffer is returned.
u8 *PersistedMapFeatures_GetBuffer(PersistedMapFeatures *features, u32 id) {
  Bad(features->id != id);
  return features->state;
}

u32 PersistedMapFeatures_GetID(const PersistedMapFeatures *features) { return features->id; }

// ---------------------------------------------------------------- friend roster

static void EmptyEntry(KibletEntry *e) {
  std::memset(e, 0, sizeof *e);
  // An end mark in the first unit is what marks an entry as unused; Kiblet_PushEntries tests for
  // it when it carries old entries over.
  e->name[0] = CHAR_EOS;
}

Kiblet *SaveData_GetKiblet(SaveData *save) { return (Kiblet *)SaveData_SaveTable(save, BLOCK_KIBLET); }
u32 Kiblet_SaveSize(void) { return sizeof(Kiblet); }

void Kiblet_Init(void *roster) {
  for (KibletEntry &e : ((Kiblet *)roster)->entries) EmptyEntry(&e);
}

u16 *Kiblet_GetTrainerNamePointer(Kiblet *roster, u32 i) {
  // A bad index falls back to entry 0, so the result can be dereferenced.
  return roster->entries[Bad(i >= KIBLET_ENTRIES) ? 0 : i].name;
}

u32 Kiblet_GetTrainerLanguage(const Kiblet *roster, u32 i) {
  return Bad(i >= KIBLET_ENTRIES) ? 0 : roster->entries[i].language;
}

// Names compare within their 8 units: a saved name need not hold its end mark.
BOOL Kiblet_AreTrainersEqual(const KibletEntry *a, const KibletEntry *b) {
  return CharCode_CompareNumChars(a->name, b->name, KIBLET_NAME_LENGTH - 1) == 0 && a->trainerId == b->trainerId;
}

// Tells how an id is known: 1 if the trainer is in the roster, i + 2 if entry i lists it among its
// friends, 0 if neither. A friend of entry 3 gives 5. The whole roster is searched first, so a
// direct match wins over a listed one. Unused entries hold id 0, so the id asked for should not be
// 0.
u32 Kiblet_TrainerIsFriend(const Kiblet *roster, u32 id) {
  for (const KibletEntry &e : roster->entries)
    if (e.trainerId == id) return 1;
  for (u32 i = 0; i < KIBLET_ENTRIES; i++)
    for (u32 f : roster->entries[i].friendIds)
      if (f == id) return i + 2;
  return 0;
}

// Puts the incoming records at the front and fills the remaining room with the old entries in
// their order; when the roster is full, those at the back drop out. An old entry for the same
// trainer is replaced by the new record. Too many records or a failed allocation leaves the roster
// unchanged.
void Kiblet_PushEntries(Kiblet *roster, const KibletEntry *incoming, u32 count, u32 heapId) {
  if (Bad(count > KIBLET_PUSH_MAX)) return;
  // The new order is built in a separate roster because writing in place would overwrite old
  // entries before they are carried over.
  Kiblet *fresh = (Kiblet *)Heap_AllocAtEnd(heapId, sizeof(Kiblet));
  if (Bad(!fresh)) return;
  Kiblet_Init(fresh);
  u32 n = 0;
  for (u32 k = 0; k < count; k++) {
    // Peers' records: one whose name runs past its field is dropped.
    if (!NameBounded(incoming[k].name)) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": a received roster record (%u) has no end to its name; dropped\n", k);
      continue;
    }
    s32 match = -1;
    for (u32 j = 0; j < KIBLET_ENTRIES; j++)
      if (Kiblet_AreTrainersEqual(&roster->entries[j], &incoming[k])) match = (s32)j;
    fresh->entries[n++] = incoming[k];
    // Marks the old entry as unused so that the loop below skips it; otherwise the trainer would
    // be listed twice.
    if (match >= 0) roster->entries[match].name[0] = CHAR_EOS;
  }
  for (u32 j = 0; j < KIBLET_ENTRIES && n < KIBLET_ENTRIES; j++)
    if (roster->entries[j].name[0] != CHAR_EOS) fresh->entries[n++] = roster->entries[j];
  std::memcpy(roster, fresh, sizeof *roster);
  Heap_Free(fresh);
}

// ---------------------------------------------------------------- Wi-Fi friend list

static void EmptyFriend(WiFiFriend *f) {
  // The fill comes first, as it would wipe the end marks and the gender set after it.
  std::memset(f, 0, sizeof *f);
  f->groupName[0] = f->name[0] = CHAR_EOS;
  f->gender = WIFI_FRIEND_GENDER_UNKNOWN;
}

static WiFiFriend *Friend(WiFiList *list, u32 i) { return Bad(i >= WIFI_LIST_FRIENDS) ? nullptr : &list->friends[i]; }
static const WiFiFriend *Friend(const WiFiList *list, u32 i) {
  return Bad(i >= WIFI_LIST_FRIENDS) ? nullptr : &list->friends[i];
}

static u16 AddCapped(u16 counter, u32 n) {
  const u32 sum = counter + n;
  // The second test catches a sum that wraps past 32 bits: counter 5 plus 4294967295 gives 4,
  // which is below n, so the result is the maximum.
  return (u16)(sum > WIFI_FRIEND_COUNTER_MAX || sum < n ? WIFI_FRIEND_COUNTER_MAX : sum);
}

WiFiList *SaveData_GetWiFiList(SaveData *save) { return (WiFiList *)SaveData_SaveTable(save, BLOCK_WIFI_LIST); }
u32 WiFiList_SaveSize(void) { return sizeof(WiFiList); }

void WiFiList_Init(void *block) {
  WiFiList *list = (WiFiList *)block;
  std::memset(list, 0, sizeof *list);
  for (WiFiFriend &f : list->friends) EmptyFriend(&f);
  // Called last, since the memset above would erase anything it writes into the list.
  sub_02039034(list);
}

void *WiFiList_GetUserData(WiFiList *list) { return list->userData; }

// A bad index asserts and gives the data of friend 0, not null.
void *sub_0202AED8(WiFiList *list, u32 i) { return list->friendData[Bad(i >= WIFI_LIST_FRIENDS) ? 0 : i]; }

BOOL WiFiList_IsValidFriendData(const WiFiList *list, u32 i) {
  if (Bad(i >= WIFI_LIST_FRIENDS)) return FALSE;
  // Reducing the answer to 0 or 1 matters to WiFiList_GetValidFriendsCount, which adds these
  // results up.
  return XNC_IsValidFriendData(list->friendData[i]) != 0;
}

u32 WiFiList_GetValidFriendsCount(const WiFiList *list) {
  u32 n = 0;
  for (u32 i = 0; i < WIFI_LIST_FRIENDS; i++) n += WiFiList_IsValidFriendData(list, i);
  return n;
}

// Gives the position just after the last valid friend, gaps included: with only slots 0 and 4
// valid the result is 5, while WiFiList_GetValidFriendsCount gives 2. With no valid friend it is
// 0.
u32 sub_0202AFB4(const WiFiList *list) {
  for (u32 i = WIFI_LIST_FRIENDS; i > 0; i--)
    if (WiFiList_IsValidFriendData(list, i - 1)) return i;
  return 0;
}

u32 sub_0202AD2C(const WiFiList *list, u32 i, u32 fieldId) {
  const WiFiFriend *f = Friend(list, i);
  if (!f) return 0;
  switch (fieldId) {
  case WIFI_FRIEND_TRAINER_ID: return f->trainerId;
  case WIFI_FRIEND_WINS: return f->wins;
  case WIFI_FRIEND_LOSSES: return f->losses;
  case WIFI_FRIEND_TRADES: return f->trades;
  case WIFI_FRIEND_YEAR: return f->year;
  case WIFI_FRIEND_MONTH: return f->month;
  case WIFI_FRIEND_DAY: return f->day;
  case WIFI_FRIEND_APPEARANCE: return f->appearance;
  case WIFI_FRIEND_GENDER: return f->gender;
  case WIFI_FRIEND_TREATS: return f->treats;
  case WIFI_FRIEND_MINIGAME_0:
  case WIFI_FRIEND_MINIGAME_1:
  // The three minigame ids must stay consecutive, as the array index is the distance from the
  // first.
  case WIFI_FRIEND_MINIGAME_2: return f->minigames[fieldId - WIFI_FRIEND_MINIGAME_0];
  default: return 0;
  }
}

// Values are cut to the width of their field. The minigame ids fall to the default case and change
// nothing, without an assert.
void sub_0202AE2C(WiFiList *list, u32 i, u32 fieldId, u32 value) {
  WiFiFriend *f = Friend(list, i);
  if (!f) return;
  switch (fieldId) {
  case WIFI_FRIEND_TRAINER_ID: f->trainerId = value; break;
  case WIFI_FRIEND_YEAR: f->year = (u16)value; break;
  case WIFI_FRIEND_MONTH: f->month = (u8)value; break;
  case WIFI_FRIEND_DAY: f->day = (u8)value; break;
  case WIFI_FRIEND_APPEARANCE: f->appearance = (u8)value; break;
  case WIFI_FRIEND_GENDER: f->gender = (u8)value; break;
  // The counters change only by their adding operations.
  case WIFI_FRIEND_WINS:
  case WIFI_FRIEND_LOSSES:
  case WIFI_FRIEND_TRADES:
  case WIFI_FRIEND_TREATS: ErrorHandling_AssertFail(); break;
  default: break;
  }
}

static void StoreName(u16 *field, const String *string) {
  // The length must stay below the field size to leave room for the end mark. A longer string
  // asserts and the old name stays.
  if (Bad(String_Length(string) >= WIFI_FRIEND_NAME_LENGTH)) return;
  String_ToChars(string, field, WIFI_FRIEND_NAME_LENGTH);
}

u16 *sub_0202AF34(WiFiList *list, u32 i) { return list->friends[Bad(i >= WIFI_LIST_FRIENDS) ? 0 : i].groupName; }
void sub_0202AF50(WiFiList *list, u32 i, const String *string) {
  if (WiFiFriend *f = Friend(list, i)) StoreName(f->groupName, string);
}
u16 *sub_0202AEF0(WiFiList *list, u32 i) { return list->friends[Bad(i >= WIFI_LIST_FRIENDS) ? 0 : i].name; }
void sub_0202AF0C(WiFiList *list, u32 i, const String *string) {
  if (WiFiFriend *f = Friend(list, i)) StoreName(f->name, string);
}

static void StampDate(WiFiFriend *f) {
  RTC_Date date;
  GetCurrentDate(&date);
  // The clock's year counts from 2000, so 9 is stored as 2009.
  f->year = (u16)(date.year + YEAR_BASE);
  f->month = (u8)date.month;
  f->day = (u8)date.day;
}

void WiFiList_SetHostFriendCurrentDate(WiFiList *list, u32 i) {
  if (WiFiFriend *f = Friend(list, i)) StampDate(f);
}

// Adds the results of a session to the friend's totals, each held at the maximum, and stamps
// today's date even when all three amounts are 0.
void sub_0202B174(WiFiList *list, u32 i, u32 wins, u32 losses, u32 trades) {
  WiFiFriend *f = Friend(list, i);
  if (!f) return;
  f->wins = AddCapped(f->wins, wins);
  f->losses = AddCapped(f->losses, losses);
  f->trades = AddCapped(f->trades, trades);
  StampDate(f);
}

void sub_0202B1D0(WiFiList *list, u32 i, u32 n) {
  if (WiFiFriend *f = Friend(list, i)) {
    f->treats = AddCapped(f->treats, n);
    StampDate(f);
  }
}

// Only the friend index is checked; kind must be 0 to 2, which the three callers below pass as
// constants.
static void AddMinigame(WiFiList *list, u32 i, u32 kind, u32 n) {
  if (WiFiFriend *f = Friend(list, i)) {
    f->minigames[kind] = AddCapped(f->minigames[kind], n);
    StampDate(f);
  }
}
void sub_0202B1F8(WiFiList *list, u32 i, u32 n) { AddMinigame(list, i, 0, n); }
void sub_0202B220(WiFiList *list, u32 i, u32 n) { AddMinigame(list, i, 1, n); }
void sub_0202B248(WiFiList *list, u32 i, u32 n) { AddMinigame(list, i, 2, n); }

// Removes friend i by moving each later one down a slot, then blanks the last. The friends and
// friendData arrays run in parallel, so both must move together or records would pair with the
// wrong friend. For the last slot the loop does not run and only the blanking happens.
void sub_0202AFD4(WiFiList *list, u32 i) {
  if (Bad(i >= WIFI_LIST_FRIENDS)) return;
  for (u32 s = i; s + 1 < WIFI_LIST_FRIENDS; s++) {
    list->friends[s] = list->friends[s + 1];
    std::memcpy(list->friendData[s], list->friendData[s + 1], WIFI_LIST_FRIEND_DATA_BYTES);
  }
  EmptyFriend(&list->friends[WIFI_LIST_FRIENDS - 1]);
  std::memset(list->friendData[WIFI_LIST_FRIENDS - 1], 0, WIFI_LIST_FRIEND_DATA_BYTES);
}

// Closes the gaps between valid friends while keeping their order. With slots 0, 2 and 3 valid, 2
// moves to 1, then 3 moves to 2. Slots without valid friend data count as holes, and their records
// are overwritten when a friend moves in.
void sub_0202B0F8(WiFiList *list) {
  u32 s = 0;
  s32 hole = -1;
  while (s < WIFI_LIST_FRIENDS) {
    const BOOL valid = WiFiList_IsValidFriendData(list, s);
    if (!valid) {
      if (hole < 0) hole = (s32)s;
      s++;
      continue;
    }
    if (hole < 0) {
      s++;
      continue;
    }
    list->friends[hole] = list->friends[s];
    std::memcpy(list->friendData[hole], list->friendData[s], WIFI_LIST_FRIEND_DATA_BYTES);
    // The source must be blanked, or it would still count as valid and the friend would exist
    // twice.
    EmptyFriend(&list->friends[s]);
    std::memset(list->friendData[s], 0, WIFI_LIST_FRIEND_DATA_BYTES);
    // The scan starts over to find the next hole; it ends once no valid friend follows a hole, as
    // each move brings one closer to the front.
    s = 0;
    hole = -1;
  }
}

// Merges the record of one slot into another: the counters are added up to the maximum and the
// group name of the source replaces that of the target, which keeps its own name, trainer id and
// date. The friendData of both slots is left alone. The two indices must differ, because the
// source is emptied at the end and would take the merged result with it.
void sub_0202B270(WiFiList *list, u32 from, u32 to) {
  WiFiFriend *a = Friend(list, from), *b = Friend(list, to);
  if (!a || !b) return;
  b->wins = AddCapped(b->wins, a->wins);
  b->losses = AddCapped(b->losses, a->losses);
  b->trades = AddCapped(b->trades, a->trades);
  b->treats = AddCapped(b->treats, a->treats);
  for (u32 k = 0; k < 3; k++) b->minigames[k] = AddCapped(b->minigames[k], a->minigames[k]);
  std::memcpy(b->groupName, a->groupName, sizeof b->groupName);
  EmptyFriend(a);
}

} // namespace QZ_NS
