// Save block 18: the journal, one page a day of what the player did, the
// entries made by the field, the shops, battles and link features, and the
// pages read back for the journal screen.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct PlayTime;
struct SaveData;
struct TrainerInfo;

enum : u32 {
  JOURNAL_PAGES = 10,
  JOURNAL_LOCATION_SLOTS = 4,
  JOURNAL_ONLINE_SLOTS = 2,
  JOURNAL_NAME_LENGTH = 8,
  JOURNAL_NICKNAME_LENGTH = 12,
  JOURNAL_BUILDINGS = 27,
  JOURNAL_GYMS = 8,
};

// The type tells JournalEntry_SaveData and JournalEntry_GetData what their untyped pointer refers
// to. Title, creature and trainer entries are single u32 words, location entries are
// JournalEntryLocation and online entries are JournalEntryOnline. The compiler can't catch a type
// that doesn't fit the pointer.
enum : u32 {
  JOURNAL_ENTRY_TITLE = 0,
  JOURNAL_ENTRY_LOCATION = 1,
  JOURNAL_ENTRY_VOSKEL = 2,
  JOURNAL_ENTRY_TRAINER = 3,
  JOURNAL_ENTRY_ONLINE = 4,
};

// A saved online event: the kind, flags packed by the kind's form, the
// partner's name, then the second partner's name or the received nickname.
struct JournalOnlineSlot {
  u8 kind;
  u8 flags;
  u16 name[JOURNAL_NAME_LENGTH];
  // Has room for the longer of its two uses, a 12-character nickname; a second partner's name
  // takes only 8 of the characters. The kind decides which one it is, so it must be read first.
  u16 extra[JOURNAL_NICKNAME_LENGTH];
};
static_assert(sizeof(JournalOnlineSlot) == 42, "the online slot's layout");

// One page (a day).
struct JournalEntry {
  u32 title;
  u32 location[JOURNAL_LOCATION_SLOTS];
  u32 voskel;
  u32 trainer;
  JournalOnlineSlot online[JOURNAL_ONLINE_SLOTS];
};
static_assert(sizeof(JournalEntry) == 112, "the journal page's layout");

// Ten pages of 112 bytes make 1120 bytes. There is no count or current-page index beside them, so
// a page's place in the array is all that tells its order.
struct Journal {
  JournalEntry pages[JOURNAL_PAGES];
};

// The entries as built and as read back.
struct JournalEntryLocation {
  u8 kind;
  u8 unused;
  u16 param;
  u16 trainerId;
  u16 itemId;
};
// Keeps the second partner's name and the nickname apart, 58 bytes in all, where the saved slot
// has 42 and lets the two share its extra field. An entry therefore can't carry both into the
// save.
struct JournalEntryOnline {
  u8 kind;
  // For example, value 2 with partner's gender 1, second partner's 0 and creature's 2 gives 2 + 16
  // + 128 = 146. The value can't exceed 15 without running into the gender bits.
  u8 flags;  // bits 0-3 value, 4 partner's gender, 5 second partner's, 6-7 creature's
  u16 name1[JOURNAL_NAME_LENGTH];
  u16 name2[JOURNAL_NAME_LENGTH];
  u16 nickname[JOURNAL_NICKNAME_LENGTH];
};

u32 Journal_SaveSize(void);
void Journal_Init10(void *block);
Journal *SaveData_GetJournal(SaveData *save);

// The result is what the entry savers take as their page, and they allow for there being none, so
// a caller should do the same before reading through it.
JournalEntry *Journal_GetSavedPage(Journal *journal, BOOL enabled);
BOOL Journal_CheckOpenOnContinue(const JournalEntry *page0, BOOL enabled);
u32 Journal_DoesBuildingUseExitedMessage(u32 labelTextId);

u32 *JournalEntry_CreateTitle(u32 mapId, u32 heapId);

// The location builders return a new entry from the given heap. It is meant to go to
// JournalEntry_SaveData with JOURNAL_ENTRY_LOCATION, which frees it, so it must not be used or
// freed afterwards.
JournalEntryLocation *JournalEntry_CreateEventRestedAtHome(u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventLeftResearchLab(u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventUsedPCBox(u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventShoppedAtMart(u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventLotsOfShopping(u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventSoldALittle(u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventSoldALot(u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventBusinessAtMart(u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventGymTooTough(u32 gym, u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventGymLeader(u32 gym, u32 trainerId, u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventEliteFour(u32 trainerId, u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventChampion(u32 trainerId, u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventArrivedInLocation(u32 mapId, u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventLeftCave(u32 labelTextId, u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventLeftBuilding(u32 labelTextId, u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventGameCorner(u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventSafariGame(u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventObtainedItem(u32 itemId, u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventUsedMove(u32 fieldMove, u32 target, u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventDugUnderground(u32 heapId);
JournalEntryLocation *JournalEntry_CreateEventBuiltSecretBase(u32 heapId);
// Here the heap comes before the kind, unlike the builders above that end with the heap. Both are
// u32, so swapped arguments compile without complaint.
JournalEntryLocation *JournalEntry_CreateEventBattleFacility(u32 heapId, u32 kind);

// Caught and defeated events both yield one word, and a page has a single voskel word, so the two
// compete for the same place.
u32 *JournalEntry_CreateEventVrenCaught(const PlayTime *playTime, u32 species, u32 gender, u32 timeOfDay,
                                        u32 heapId);
u32 *JournalEntry_CreateEventVrenDefeated(const PlayTime *playTime, u32 species, u32 gender, u32 timeOfDay,
                                          u32 heapId);
u32 *JournalEntry_CreateEventStandardTrainer(u32 mapId, u32 trainerId, u32 heapId);

JournalEntryOnline *JournalEntry_CreateEventSingleBattle(const u16 *name, u32 gender, u32 outcome, u32 heapId);
JournalEntryOnline *JournalEntry_CreateEventDoubleBattle(const u16 *name, u32 gender, u32 outcome, u32 heapId);
// The only online builder with two partners: the second name goes with bit 5 of the flags as the
// first does with bit 4.
JournalEntryOnline *JournalEntry_CreateEventMultiBattle(const u16 *name1, const u16 *name2, u32 gender1,
                                                        u32 gender2, u32 outcome, u32 heapId);
JournalEntryOnline *JournalEntry_CreateEventMixSingleBattle(const u16 *name, u32 gender, u32 outcome,
                                                            u32 heapId);
JournalEntryOnline *JournalEntry_CreateEventUnionBattle(const u16 *name, u32 gender, u32 outcome, u32 heapId);
JournalEntryOnline *JournalEntry_CreateEventGreetedInUnionRoom(const u16 *name, u32 gender, u32 heapId);
JournalEntryOnline *JournalEntry_CreateEventGotVoskelFromTrade(const u16 *name, u32 gender, const u16 *nickname,
                                                               u32 voskelGender, u32 heapId);
JournalEntryOnline *JournalEntry_CreateEventGotVoskelQXT(const u16 *name, u32 gender, const u16 *nickname,
                                                         u32 voskelGender, u32 heapId);
JournalEntryOnline *JournalEntry_CreateEventDrewPictures(u32 heapId);
JournalEntryOnline *JournalEntry_CreateEventMixedRecords(u32 heapId);
JournalEntryOnline *JournalEntry_CreateEventPlacedInContest(u32 placing, u32 heapId);
JournalEntryOnline *JournalEntry_CreateEventMadeSkaskands(u32 heapId);
JournalEntryOnline *JournalEntry_CreateEventBattleRoom(u32 heapId);
// Heap before kind again, as in the two builders that follow.
JournalEntryOnline *JournalEntry_CreateEventInteraction(const u16 *name, u32 gender, u32 heapId, u32 kind);
JournalEntryOnline *JournalEntry_CreateEventPlazaMinigame(u32 value, u32 heapId, u32 kind);
JournalEntryOnline *JournalEntry_CreateEventMisc(u32 heapId, u32 kind);

// Stores the entry into the page (when there is one) and frees it.
void JournalEntry_SaveData(JournalEntry *page, void *entry, u32 entryType);
// The combined calls build and store in one go, so no entry is left with the caller to hand on or
// free.
void JournalEntry_CreateAndSaveEventMapTransition(const TrainerInfo *trainerInfo, JournalEntry *page,
                                                  u32 newMapId, u32 previousMapId, u32 heapId);
void JournalEntry_CreateAndSaveEventArrivedInLocation(JournalEntry *page, u32 mapId, u32 heapId);
void JournalEntry_CreateAndSaveEventTrainer(JournalEntry *page, u32 mapId, u32 trainerId, u32 heapId);

// A page has four location slots and two online slots, but only the entry type and the page are
// chosen here. The caller must give a buffer shaped for that type and a page index below
// JOURNAL_PAGES.
void JournalEntry_GetData(const Journal *journal, void *out, u32 entryType, u32 pageIndex);

} // namespace QZ_NS
