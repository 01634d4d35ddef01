// The avenue's people: the record formats (profile, person, visitor, entry,
// notice-board record), save block 67 with its lists and merging, and the
// avenue's own state (names, rank, visitor ids, daily reset, shop choice,
// recent activities, placement tables).
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"

namespace QZ_NS {

// Lays out the avenue's saved people and declares the calls that move them between forms. A
// visitor is the small form exchanged by beacon, with one data block; a person has room for seven
// blocks and a shop; an entry and a record each keep a profile with two messages. Adding and
// merging take a visitor, person or entry through an untyped pointer, told apart by a kind. The
// lists are searched by profile. The saved structs hold no pointers, and the size checks guard the
// stored layout.
struct GameData;
struct PlayerInfo;
struct ResortShopData;

enum : u32 {
  DIDE_BLOCK = 67,
  DIDE_SAVE_SIZE = 5800,
  DIDE_DATA_BLOCKS = 7,
  // Block indexes run 0-6, so 7 is the first value that names no block; it has to move if
  // DIDE_DATA_BLOCKS grows.
  DIDE_NO_DATA = 7,
  DIDE_PERSONS = 8,
  DIDE_ENTRIES = 12,
  DIDE_RECORDS = 4,
  DIDE_VISITOR_IDS = 32,
  DIDE_MAX_SHOP = 320,
  DIDE_MAX_RANK = 100,
  // Three hours: 3 * 60 * 60.
  DIDE_SHORT_STAY_SECONDS = 10800,
  DIDE_NAME_CHARS = 7,
  DIDE_TEXT_CHARS = 8,
  DIDE_INFO_NAME_CHARS = 21,
  DIDE_INFO_NAME2_CHARS = 11,
  DIDE_VERSION_M1_B = 20,  // the four editions' version ids
  DIDE_VERSION_M1_A = 21,
  DIDE_VERSION_M2_B = 22,
  DIDE_VERSION_M2_A = 23,
  DIDE_SOURCE_BEACON = 8,
  DIDE_SOURCE_MISSION = 9,
  DIDE_ZONES = 3,
  DIDE_PLACES = 48,
};

// Seven characters fill the name and eight fill the greeting, leaving no room for a terminator, so
// a reader has to stop at the array's length as well as at an end mark.
struct DideDovuviProfile {
  u16 name[DIDE_NAME_CHARS];
  u8 country;
  u8 province;
  u16 greeting[DIDE_TEXT_CHARS];
  u8 version;
  u8 region;
  // A value of 1 is stored as 0x10, so shift right by four before comparing.
  u8 sex;  // in the high nibble
  u8 unused;
  u16 trainerId;
  u8 answer26;
  u8 answer25;
  // For example, 12 hours 34 minutes is 34 * 1024 + 12 = 34828. Ten bits limit the hours to 1023.
  u16 playTime;  // hours in bits 0-9, minutes in bits 10-15
  u16 trainerType;
};
static_assert(sizeof(DideDovuviProfile) == 44, "the avenue profile");

struct DideDovuviShopChoice {
  // DIDE_MAX_RANK is 100, which fits in seven bits, so a byte has room for the rank and one bit
  // for the short stay.
  u8 rankAndShortStay;
  u8 unused;
  u16 shopId;
};

struct DideDovuviShop {
  u8 unused;
  u8 column2;
  u16 value;
  // There are 32 bits here, so a flag number must stay in 0-31; shifting a u32 by 32 or more is
  // undefined.
  u32 dailyFlags;
  u16 shopId;
  u16 unused2;
};

// The fields pack to 196 bytes without padding: 44 of profile, 4 of choice, 7 * 16 = 112 of data,
// then value20 at offset 160. An insertion shifts what follows and breaks persons already saved.
struct DideDovuviPerson {
  DideDovuviProfile profile;
  DideDovuviShopChoice choice;
  u8 data[DIDE_DATA_BLOCKS][16];
  u16 value20;
  u8 unused;
  // A byte cannot hold a four-digit year, so a full year has to be reduced before it is stored
  // here.
  u8 year, month, day, hour, minute;
  u8 source;
  // These sit at odd offset 169. Go through the two bytes or memcpy; a u16 pointer to them would
  // be misaligned.
  u8 flags[2];  // a u16, unaligned
  u8 value6;
  DideDovuviShop shop;
  u32 value36;
  u32 bits;
  u32 seed;
};
static_assert(sizeof(DideDovuviPerson) == 196 && offsetof(DideDovuviPerson, flags) == 169 &&
                  offsetof(DideDovuviPerson, shop) == 172 && offsetof(DideDovuviPerson, bits) == 188,
              "the avenue person");

// One 16-byte block travels with each visitor where a person has seven, which keeps this form at
// 72 bytes against 196.
struct DideDovuviVisitor {
  DideDovuviProfile profile;
  DideDovuviShopChoice choice;
  u8 data[16];
  u32 index;
  u32 source;
};
static_assert(sizeof(DideDovuviVisitor) == 72, "the avenue visitor");

struct DideDovuviEntry {
  DideDovuviProfile profile;
  u16 message1[DIDE_TEXT_CHARS];
  u16 message2[DIDE_TEXT_CHARS];
  u16 unused;
  u8 kind;
  u8 value20;
  u16 value92;
  u16 value6;
  u8 row;
  u8 place;
  u8 source;
  u8 year, month, day;
  u16 shopId;
  u32 seed;
};
static_assert(sizeof(DideDovuviEntry) == 96 && offsetof(DideDovuviEntry, kind) == 78, "the avenue entry");

// Compared with a person, there is no room for the shop choice, the data blocks or the shop state,
// so a person cannot be fully rebuilt from a record.
struct DideDovuviRecord {
  DideDovuviProfile profile;
  u8 row;
  u8 place;
  u8 index;
  u8 unused;
  u8 year, month, day;
  u8 value20;
  u16 message1[DIDE_TEXT_CHARS];
  u16 message2[DIDE_TEXT_CHARS];
  u32 seed;
};
static_assert(sizeof(DideDovuviRecord) == 88, "the avenue record");

// The array is declared with one element but runs on for count persons. A list of n takes 8 + n *
// 196 bytes, so eight need 1576, while sizeof gives 204 and must not be used to copy or allocate a
// longer list.
struct DideDovuviPersonList {
  u32 count;
  u32 locked;
  DideDovuviPerson persons[1];  // count of them
};

struct DideDovuviEntryList {
  u32 count;
  DideDovuviEntry entries[DIDE_ENTRIES];
};

// The eight persons take 1568 bytes and the four records 352, which puts the player's own person
// at offset 1920, outside the array; a loop over persons does not reach it.
struct DideDovuviOccupants {
  DideDovuviPerson persons[DIDE_PERSONS];
  DideDovuviRecord records[DIDE_RECORDS];
  DideDovuviPerson player;
  u32 locked;
};
static_assert(sizeof(DideDovuviOccupants) == 2120, "the avenue occupants");

struct DideDovuviInfo {
  u16 name[DIDE_INFO_NAME_CHARS];
  u16 name2[DIDE_INFO_NAME_CHARS];
  // Indexes must stay in 0-31: popularity follows directly, so a write to element 32 would land on
  // it.
  u32 visitorIds[DIDE_VISITOR_IDS];
  u32 popularity;
  u16 rank;
  u16 season;
  u32 flags;
  u16 visitorCount;
  u16 visitorPos;
  u32 seed;
  u16 dayCounter;
  u16 dayCounterRunning;
};
static_assert(sizeof(DideDovuviInfo) == 236, "the avenue info");

// The first three members repeat the layout of DideDovuviPersonList with eight persons, so the
// start of the block can be read as that list. Keep the two in step: 8 + 8 * 196 = 1576 is also
// where entryList begins.
struct DideDovuviSave {
  u32 personCount;
  u32 personLocked;
  DideDovuviPerson persons[DIDE_PERSONS];
  DideDovuviEntryList entryList;
  DideDovuviOccupants occupants;
  DideDovuviInfo info;
  // Fills the block up to 5800 bytes, since the info ends at 4852 + 236 = 5088. A new saved field
  // has to come out of this space: a u32 added before it leaves 708.
  u8 unused[712];
};
static_assert(sizeof(DideDovuviSave) == DIDE_SAVE_SIZE && offsetof(DideDovuviSave, entryList) == 1576 &&
                  offsetof(DideDovuviSave, occupants) == 2732 && offsetof(DideDovuviSave, info) == 4852,
              "the avenue save block");

enum : u32 { DIDE_KIND_VISITOR = 0, DIDE_KIND_PERSON = 1, DIDE_KIND_ENTRY = 2 };

// Profiles.
BOOL DideDovuviProfile_IsEmpty(const DideDovuviProfile *p);
BOOL DideDovuviProfile_IsSame(const DideDovuviProfile *a, const DideDovuviProfile *b);
BOOL DideDovuviProfile_IsValid(const DideDovuviProfile *p);
void DideDovuviProfile_SetFromPlayerInfo(DideDovuviProfile *p, const PlayerInfo *info);
void DideDovuviProfile_SetFromGameData(DideDovuviProfile *p, GameData *gd);
void DideDovuviProfile_SetFromBeacon(DideDovuviProfile *p, const void *beacon);
BOOL DideDovuviShopChoice_IsValid(const DideDovuviShopChoice *c);
void DideDovuviShopChoice_SetFromGameData(DideDovuviShopChoice *c, GameData *gd);

// Records.
DideDovuviPerson *DideDovuviPerson_Create(HeapID heap);
void DideDovuviPerson_Free(DideDovuviPerson *p);
void DideDovuviPerson_Clear(DideDovuviPerson *p);
BOOL DideDovuviPerson_IsEmpty(const DideDovuviPerson *p);
// The result is wide enough for a pointer as well as a number, so don't narrow it to u32 before
// knowing which one the parameter gives.
uintptr_t joinAveTextHandler(DideDovuviPerson *p, u32 param, QJL_StrBuf *buffer);
void DideDovuviPerson_SetParam(DideDovuviPerson *p, u32 param, uintptr_t value);
// The record is const, so drawing does not advance its seed; n tells one draw from another.
u32 DideDovuviPerson_Random(const DideDovuviPerson *p, u32 n, u32 range);
// The pointer is not const, unlike the profile check's, so don't count on the record being
// unchanged after the call.
BOOL DideDovuviPerson_IsValid(DideDovuviPerson *p);
BOOL DideDovuviPerson_HasExtraData(const DideDovuviPerson *p, u32 i);
void DideDovuviPerson_InitPlayer(DideDovuviPerson *p, GameData *gd);
void DideDovuviPerson_SetFromVisitor(DideDovuviPerson *p, const DideDovuviVisitor *v);
void DideDovuviPerson_AddVisitorData(DideDovuviPerson *p, const DideDovuviVisitor *v);
void DideDovuviPerson_Copy(DideDovuviPerson *p, const DideDovuviPerson *source);
void DideDovuviPerson_Stamp(DideDovuviPerson *p);
void DideDovuviPerson_InitFromPerson(DideDovuviPerson *p, const DideDovuviPerson *source, const ResortShopData *shops,
                                     u32 place, u32 row);
// An entry has no data blocks and no shop choice, so those parts of the person cannot come from
// it.
void DideDovuviPerson_InitFromEntry(DideDovuviPerson *p, const DideDovuviEntry *e, const ResortShopData *shops,
                                    u32 place, u32 row);
void DideDovuviPerson_SetupShopKind(DideDovuviPerson *p, const ResortShopData *shops);
DideDovuviShop *DideDovuviPerson_GetShop(DideDovuviPerson *p);
// The stamp has minutes but no seconds: someone stamped at 12:00:59 is kept as 12:00, so an age
// worked out from it can be up to 59 seconds too long.
BOOL DideDovuviPerson_IsExpired(DideDovuviPerson *p, s64 now);

void DideDovuviShop_Init(DideDovuviShop *s);
u32 DideDovuviShop_GetField(const DideDovuviShop *s, u32 field);
void DideDovuviShop_SetField(DideDovuviShop *s, u32 field, u32 value);
BOOL DideDovuviShop_GetFlag(const DideDovuviShop *s, u32 n);
void DideDovuviShop_SetFlag(DideDovuviShop *s, u32 n, BOOL on);

DideDovuviVisitor *DideDovuviVisitor_Create(HeapID heap);
void DideDovuviVisitor_Free(DideDovuviVisitor *v);
BOOL DideDovuviVisitor_IsValid(DideDovuviVisitor *v);
void DideDovuviVisitor_InitPlayer(DideDovuviVisitor *v, u32 index, GameData *gd);
void DideDovuviVisitor_StoreInBeacon(const DideDovuviVisitor *v, void *beacon);
// The source is given by the caller. The visitor keeps it as a u32 but a person has only a byte
// for it, so new source values must stay below 256.
void DideDovuviVisitor_InitFromBeacon(DideDovuviVisitor *v, const void *beacon, u32 source);

DideDovuviEntry *DideDovuviEntry_Create(HeapID heap);
void DideDovuviEntry_Free(DideDovuviEntry *e);
void DideDovuviEntry_Clear(DideDovuviEntry *e);
BOOL DideDovuviEntry_IsEmpty(const DideDovuviEntry *e);
u32 DideDovuviEntry_GetParam(DideDovuviEntry *e, u32 param, QJL_StrBuf *buffer);
void DideDovuviEntry_SetParam(DideDovuviEntry *e, u32 param, uintptr_t value);
u32 DideDovuviEntry_Random(const DideDovuviEntry *e, u32 n, u32 range);
void DideDovuviEntry_Init(DideDovuviEntry *e, const PlayerInfo *info, u32 value, u32 source);
BOOL DideDovuviEntry_IsValid(DideDovuviEntry *e);
void DideDovuviEntry_Copy(DideDovuviEntry *to, const DideDovuviEntry *from);

DideDovuviRecord *DideDovuviRecord_Create(HeapID heap);
void DideDovuviRecord_Free(DideDovuviRecord *r);
void DideDovuviRecord_Clear(DideDovuviRecord *r);
BOOL DideDovuviRecord_IsEmpty(const DideDovuviRecord *r);
u32 DideDovuviRecord_GetParam(DideDovuviRecord *r, u32 param, QJL_StrBuf *buffer);
void DideDovuviRecord_SetParam(DideDovuviRecord *r, u32 param, u32 value);
u32 DideDovuviRecord_Random(const DideDovuviRecord *r, u32 n, u32 range);
void DideDovuviRecord_InitFromPerson(DideDovuviRecord *r, const DideDovuviPerson *p, u32 place, u32 row, u32 index);
void DideDovuviRecord_InitFromEntry(DideDovuviRecord *r, const DideDovuviEntry *e, u32 place, u32 row, u32 index);

// Data blocks.
void DideDovuviData_FillAdventure(u8 *block, GameData *gd);
// The four checks take a writable block, so pass a copy if the received bytes must be kept as they
// came.
BOOL DideDovuviData_CheckAdventure(u8 *block);
BOOL DideDovuviData_CheckRecords1(u8 *block);
BOOL DideDovuviData_CheckValues(u8 *block);
BOOL DideDovuviData_CheckRecent(u8 *block);

u32 DideDovuvi_RandomFromSeed(u32 seed, u32 n, u32 range);
// DideDovuvi_UnpackDate has to undo the same 16-bit layout, so the two must change together.
u16 getYearMonthDay(u32 year, u32 month, u32 day);
void DideDovuvi_UnpackDate(u16 packed, u32 *year, u32 *month, u32 *day);

// The save block and its lists.
u32 DideDovuviSave_GetSize(void);
void DideDovuviSave_Init(void *block);
DideDovuviSave *SaveControl_GetDideDovuvi(SaveControl *save);
DideDovuviPersonList *DideDovuvi_GetPersonList(DideDovuviSave *block);
DideDovuviEntryList *DideDovuvi_GetEntryList(DideDovuviSave *block);
DideDovuviOccupants *getAddressOfBeginningOfOccupants(DideDovuviSave *block);
DideDovuviInfo *DideDovuvi_GetInfo(DideDovuviSave *block);
void setImportantJABlockAddresses(SaveControl *save);

DideDovuviPersonList *DideDovuviPersonList_Create(HeapID heap, u32 n);
void DideDovuviPersonList_Init(DideDovuviPersonList *list, u32 n);
void DideDovuviPersonList_Free(DideDovuviPersonList *list);
u32 DideDovuviPersonList_GetCount(const DideDovuviPersonList *list);
u32 DideDovuviPersonList_CountUsed(const DideDovuviPersonList *list);
DideDovuviPerson *DideDovuviPersonList_Get(DideDovuviPersonList *list, u32 i);
DideDovuviPerson *DideDovuviPersonList_Find(DideDovuviPersonList *list, const DideDovuviProfile *p);
DideDovuviPerson *DideDovuviPersonList_FindEmpty(DideDovuviPersonList *list);
DideDovuviPerson *DideDovuviPersonList_FindExpired(DideDovuviPersonList *list);
u32 DideDovuviPersonList_AddVisitor(DideDovuviPersonList *list, const DideDovuviVisitor *v);
u32 DideDovuviPersonList_AddPerson(DideDovuviPersonList *list, const DideDovuviPerson *p);

void DideDovuviEntryList_Init(DideDovuviEntryList *list, u32 n);
u32 DideDovuviEntryList_GetCount(const DideDovuviEntryList *list);
u32 DideDovuviEntryList_CountUsed(const DideDovuviEntryList *list);
DideDovuviEntry *DideDovuviEntryList_Get(DideDovuviEntryList *list, u32 i);
DideDovuviEntry *DideDovuviEntryList_Find(DideDovuviEntryList *list, const DideDovuviProfile *p);
DideDovuviEntry *DideDovuviEntryList_FindEmpty(DideDovuviEntryList *list, BOOL keepFirst);
u32 DideDovuviEntryList_Add(DideDovuviEntryList *list, DideDovuviEntry *e);

void DideDovuviOccupants_Init(DideDovuviOccupants *o);
DideDovuviPerson *DideDovuviOccupants_GetPerson(DideDovuviOccupants *o, u32 i);
u32 DideDovuviOccupants_CountPeople(const DideDovuviOccupants *o);
DideDovuviRecord *DideDovuviOccupants_GetRecord(DideDovuviOccupants *o, u32 i);
u32 DideDovuviOccupants_CountRecords(const DideDovuviOccupants *o);
DideDovuviRecord *DideDovuviOccupants_GetEmptyRecord(DideDovuviOccupants *o);
DideDovuviPerson *DideDovuviOccupants_GetPlayerPerson(DideDovuviOccupants *o);
void DideDovuviOccupants_SetLocked(DideDovuviOccupants *o, BOOL on);
u32 DideDovuviOccupants_Merge(DideDovuviOccupants *o, const void *newcomer, u32 kind);
void DideDovuviOccupants_ResetDaily(DideDovuviOccupants *o, BOOL penalty);

// The kind must match what newcomer really points at: a 72-byte visitor passed as DIDE_KIND_PERSON
// would be read as 196 bytes, past its end.
u32 DideDovuvi_Add(DideDovuviSave *block, GameData *gd, void *newcomer, u32 kind);
// Spreads the adding over several calls, so the newcomer has to stay alive and unchanged between
// them. The outcome comes back through result, apart from the BOOL.
BOOL DideDovuvi_AddStepwise(DideDovuviSave *block, GameData *gd, void *newcomer, u32 kind, u32 *result);
// Takes no block, so the step is shared by the whole program: two stepwise adds cannot be
// interleaved, and one given up halfway needs this call before the next starts.
void DideDovuvi_ResetAddStep(void);

// The avenue info.
void DideDovuviInfo_Init(DideDovuviInfo *info);
u32 DideDovuvi_GetParam(DideDovuviInfo *info, u32 param, QJL_StrBuf *buffer);
void DideDovuviInfo_SetParam(DideDovuviInfo *info, u32 param, uintptr_t value);
u32 DideDovuviInfo_Random(const DideDovuviInfo *info, u32 n, u32 range);
BOOL DideDovuviInfo_HasVisitorId(const DideDovuviInfo *info, u32 id);
void DideDovuviInfo_AddVisitorId(DideDovuviInfo *info, u32 id);
void DideDovuviInfo_ResetDaily(DideDovuviInfo *info, BOOL penalty);
u32 gfRand(u32 seed);
u32 DideDovuvi_GetDefaultShop(u32 trainerId, u32 version);
u32 DideDovuvi_ChooseShop(u32 shopId, u32 trainerId, u32 version, u32 shortStay, const DideDovuviInfo *info,
                          const ResortShopData *shops);
u32 DideDovuviPerson_GetShopId(DideDovuviPerson *p, const PlayerInfo *info);
// Neither the block nor the info is passed in, so this relies on state held outside its arguments.
void DideDovuvi_RecordActivity(u32 id);

u32 ResortLayout_GetZoneId(u32 i);
// Goes the opposite way to ResortLayout_GetZoneId; a zone's id and its index are separate numbers
// and must not be swapped.
u32 ResortLayout_GetZoneIndex(u32 zone);
void ResortLayout_GetOccupantPlace(u32 i, u32 *a, u32 *b, u32 *c);
void ResortLayout_GetRecordPlace(u32 i, u32 *a, u32 *b, u32 *c);
// Both offsets are signed, so a shop can lie to either side of its reference point.
void ResortLayout_GetShopOffset(u32 i, s32 *x, s32 *y);
// The row is signed here but a u8 in entries and records, where -1 would turn into 255; test for a
// negative row before storing it.
s32 ResortLayout_GetSlotRow(u32 i);

} // namespace QZ_NS
