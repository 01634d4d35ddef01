// The map gimmick's persisted state (inside the miscellaneous block), the
// friend roster of local wireless play (block 9) and the Wi-Fi friend list
// (block 29).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Lays out three blocks of saved data as plain fixed-size records and declares the calls that work
// on them. The save hands out a pointer to the roster or the Wi-Fi list, and most later calls take
// that pointer with a slot index. The three initialisers take untyped pointers and so share one
// signature. The size asserts matter because these bytes outlive the running program: a field
// added, widened or moved changes how existing data reads back.
struct SaveData;
struct String;

enum : u32 {
  MAP_FEATURES_STATE_BYTES = 32,
  KIBLET_ENTRIES = 16,
  KIBLET_NAME_LENGTH = 8,
  KIBLET_PUSH_MAX = 5,
  WIFI_LIST_FRIENDS = 32,
  WIFI_LIST_USER_DATA_BYTES = 64,
  WIFI_LIST_FRIEND_DATA_BYTES = 12,
  WIFI_FRIEND_NAME_LENGTH = 8,
  WIFI_FRIEND_COUNTER_MAX = 9999,
  // Unknown is 2, not 0, so zero-filling a friend record does not by itself mark the gender as
  // unknown.
  WIFI_FRIEND_GENDER_UNKNOWN = 2,
};

// Friend record fields by id.
enum : u32 {
  // Ids keep their own order, not the record's: appearance is 7 and gender 8, yet the struct
  // stores gender first. An id therefore can't serve as an offset.
  WIFI_FRIEND_TRAINER_ID = 0,
  WIFI_FRIEND_WINS = 1,
  WIFI_FRIEND_LOSSES = 2,
  WIFI_FRIEND_TRADES = 3,
  WIFI_FRIEND_YEAR = 4,
  WIFI_FRIEND_MONTH = 5,
  WIFI_FRIEND_DAY = 6,
  WIFI_FRIEND_APPEARANCE = 7,
  WIFI_FRIEND_GENDER = 8,
  WIFI_FRIEND_TREATS = 9,
  WIFI_FRIEND_MINIGAME_0 = 10,
  WIFI_FRIEND_MINIGAME_1 = 11,
  WIFI_FRIEND_MINIGAME_2 = 12,
};

// One id and one buffer, so this holds the state of a single feature at a time.
struct PersistedMapFeatures {
  u32 id;
  u8 state[MAP_FEATURES_STATE_BYTES];
};
static_assert(sizeof(PersistedMapFeatures) == 36, "the map features' layout");

// One roster entry, also the record sent to peers.
struct KibletEntry {
  u16 name[KIBLET_NAME_LENGTH];
  u32 trainerId;
  u8 language;
  u8 version;
  u8 gender;
  // Names the byte at offset 23 that would otherwise be padding before friendIds at 24.
  u8 unused;
  // Index j here and in the three arrays below describes the same friend, so they must be filled
  // and moved together.
  u32 friendIds[KIBLET_ENTRIES];
  u8 friendVersions[KIBLET_ENTRIES];
  u8 friendLanguages[KIBLET_ENTRIES];
  u8 friendGenders[KIBLET_ENTRIES];
};
static_assert(sizeof(KibletEntry) == 136, "a roster entry's layout");

struct Kiblet {
  KibletEntry entries[KIBLET_ENTRIES];
};

struct WiFiFriend {
  u16 groupName[WIFI_FRIEND_NAME_LENGTH];
  u16 name[WIFI_FRIEND_NAME_LENGTH];
  u32 trainerId;
  u16 wins;
  u16 losses;
  u16 trades;
  u16 year;
  u8 month;
  u8 day;
  u8 gender;
  u8 appearance;
  u16 treats;
  u16 minigames[3];
};
static_assert(sizeof(WiFiFriend) == 56, "a friend record's layout");

// Slot i is split over two arrays: slot 3 has its friendData at byte 64 + 3 x 12 = 100 and its
// record at 448 + 3 x 56 = 616.
struct WiFiList {
  u8 userData[WIFI_LIST_USER_DATA_BYTES];
  u8 friendData[WIFI_LIST_FRIENDS][WIFI_LIST_FRIEND_DATA_BYTES];
  WiFiFriend friends[WIFI_LIST_FRIENDS];
};
static_assert(sizeof(WiFiList) == 2240, "the Wi-Fi friend list's layout");

// ---------------------------------------------------------------- map features

void PersistedMapFeatures_Init(void *features);
u8 *PersistedMapFeatures_InitWithID(PersistedMapFeatures *features, u32 id);
u8 *PersistedMapFeatures_GetBuffer(PersistedMapFeatures *features, u32 id);
u32 PersistedMapFeatures_GetID(const PersistedMapFeatures *features);

// ---------------------------------------------------------------- friend roster

Kiblet *SaveData_GetKiblet(SaveData *save);
u32 Kiblet_SaveSize(void);
void Kiblet_Init(void *roster);
u16 *Kiblet_GetTrainerNamePointer(Kiblet *roster, u32 i);
u32 Kiblet_GetTrainerLanguage(const Kiblet *roster, u32 i);
BOOL Kiblet_AreTrainersEqual(const KibletEntry *a, const KibletEntry *b);
// Takes a bare id, so language, version and gender can't take part in the match.
u32 Kiblet_TrainerIsFriend(const Kiblet *roster, u32 id);
void Kiblet_PushEntries(Kiblet *roster, const KibletEntry *incoming, u32 count, u32 heapId);

// ---------------------------------------------------------------- Wi-Fi friend list

WiFiList *SaveData_GetWiFiList(SaveData *save);
u32 WiFiList_SaveSize(void);
void WiFiList_Init(void *list);
void *WiFiList_GetUserData(WiFiList *list);
void *sub_0202AED8(WiFiList *list, u32 i);
BOOL WiFiList_IsValidFriendData(const WiFiList *list, u32 i);
u32 WiFiList_GetValidFriendsCount(const WiFiList *list);
u32 sub_0202AFB4(const WiFiList *list);
u32 sub_0202AD2C(const WiFiList *list, u32 i, u32 fieldId);
// The value arrives as 32 bits, but the month, day, gender and appearance fields hold one byte, so
// it has to fit its field.
void sub_0202AE2C(WiFiList *list, u32 i, u32 fieldId, u32 value);
u16 *sub_0202AF34(WiFiList *list, u32 i);
void sub_0202AF50(WiFiList *list, u32 i, const String *string);
u16 *sub_0202AEF0(WiFiList *list, u32 i);
void sub_0202AF0C(WiFiList *list, u32 i, const String *string);
void WiFiList_SetHostFriendCurrentDate(WiFiList *list, u32 i);
void sub_0202B174(WiFiList *list, u32 i, u32 wins, u32 losses, u32 trades);
void sub_0202B1D0(WiFiList *list, u32 i, u32 n);
void sub_0202B1F8(WiFiList *list, u32 i, u32 n);
void sub_0202B220(WiFiList *list, u32 i, u32 n);
void sub_0202B248(WiFiList *list, u32 i, u32 n);
void sub_0202AFD4(WiFiList *list, u32 i);
void sub_0202B0F8(WiFiList *list);
void sub_0202B270(WiFiList *list, u32 from, u32 to);

} // namespace QZ_NS
