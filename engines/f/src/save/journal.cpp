// The journal block: a page a day, the entries merged into the current page,
// the change of day, and the pages read back for the journal screen.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/journal.h"
#include "f/map_header.h"
#include "f/player.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/services.h"

namespace QZ_NS {

namespace {
// Turns game events into compact journal pages and unpacks them again for reading. The creator
// functions return a zeroed heap entry holding one event; JournalEntry_SaveData merges it into a
// page and frees it, so an entry must not be used after that call. Location events are packed into
// 32-bit words and online events into small slots, oldest first, and the oldest gives way when the
// slots are full. Journal_GetSavedPage supplies the page to write to, pages[0], after shifting the
// pages down if the day has changed. JournalEntry_GetData reverses the packing, so the saving and
// reading halves must agree on bit positions.
constexpr u32 BLOCK_JOURNAL = 18, CHAR_END = 0xFFFF, MAP_HOME = 414, MAP_RESEARCH_LAB = 422;

// These values go into the save as the low 6 bits of a location word, so renumbering them changes
// the meaning of stored pages. The 15 field moves take 19 to 33; 31 lies inside that range but is
// neither stored nor read back.
enum : u8 {
  LOC_RESTED_AT_HOME = 1, LOC_LEFT_RESEARCH_LAB, LOC_USED_PC_BOX, LOC_SHOPPED_AT_MART, LOC_LOTS_OF_SHOPPING,
  LOC_SOLD_A_LITTLE, LOC_SOLD_A_LOT, LOC_BUSINESS_AT_MART, LOC_GYM_TOO_TOUGH, LOC_GYM_LEADER, LOC_ELITE_FOUR,
  LOC_CHAMPION, LOC_ARRIVED, LOC_LEFT_CAVE, LOC_LEFT_BUILDING, LOC_GAME_CORNER, LOC_SAFARI_GAME,
  LOC_OBTAINED_ITEM, LOC_FIRST_MOVE, LOC_SKIPPED_MOVE = 31, LOC_DUG_UNDERGROUND = 34, LOC_BUILT_SECRET_BASE,
  LOC_FIRST_FACILITY, LOC_LAST = 40,
};
// Field moves 13 and 14, kinds 32 and 33, are created without a target.
constexpr u32 FIELD_MOVES = 15, FIELD_MOVE_FIRST_TRANSFER = 13;

// Stored as the kind byte of an online slot. FormOf also accepts numbers that have no name here,
// such as 5, 9, 22 and 23, because some creators take the kind from their caller.
enum : u8 {
  ONLINE_SINGLE = 1, ONLINE_DOUBLE, ONLINE_MULTI, ONLINE_MIX_SINGLE, ONLINE_UNION_GREETING = 6, ONLINE_TRADE,
  ONLINE_DREW_PICTURES, ONLINE_UNION_BATTLE = 11, ONLINE_MIXED_RECORDS, ONLINE_CONTEST, ONLINE_SKASKANDS,
  ONLINE_QXT, ONLINE_BATTLE_ROOM, ONLINE_PLAZA_MINIGAME = 24, ONLINE_LAST = 29,
};
// The form decides which fields of an online entry are kept and how its flags are packed;
// SaveOnline and ReadOnline both switch on it.
enum OnlineForm { FORM_NONE, FORM_BATTLE, FORM_INTERACTION, FORM_TRADE, FORM_MINIGAME, FORM_PLAIN };

// Rows are looked up by label text id. Apart from home and the research lab, a building whose
// label has no row here leaves no event when the player walks out.
struct JournalBuilding {
  u32 labelTextId;
  u32 usesExitedMessage;
};
// The row's index is the gym number that gym events store as their parameter, so reordering rows
// changes what saved pages refer to.
struct JournalGym {
  u32 trainerId;
  u16 mapId;
  u16 badge;
};
} // namespace

QZ_MACHDATA static JournalBuilding sBuildings[JOURNAL_BUILDINGS];
// The layout string follows the struct's fields, two u32 per row, so the two have to change
// together.
QZ_ASSET(QZ_GAME_CODE, "journal_sBuildings", sBuildings, "u32*2")
QZ_MACHDATA static JournalGym sGyms[JOURNAL_GYMS];
QZ_ASSET(QZ_GAME_CODE, "journal_sGyms", sGyms, "u32,u16*2")

// ---------------------------------------------------------------- the block

u32 Journal_SaveSize(void) { return sizeof(Journal); }
// Zero is the empty state throughout: a title with month 0 marks an unused page, and kind 0 marks
// a free location or online slot.
void Journal_Init10(void *block) { std::memset(block, 0, sizeof(Journal)); }
Journal *SaveData_GetJournal(SaveData *save) { return (Journal *)SaveData_SaveTable(save, BLOCK_JOURNAL); }

// A title packs the year in bits 0 to 6, month in 7 to 10, weekday in 11 to 13, day in 14 to 18
// and map id in the top 13 bits.
static u32 TitleYear(u32 t) { return t & 0x7F; }
static u32 TitleMonth(u32 t) { return (t >> 7) & 0xF; }
static u32 TitleWeek(u32 t) { return (t >> 11) & 0x7; }
static u32 TitleDay(u32 t) { return (t >> 14) & 0x1F; }
// Year 9, month 3, week 2, day 14 and map 0 give 9 + 384 + 4096 + 229376 = 233865. Map ids up to
// 8191 fit; higher bits are shifted out.
static u32 TitleOf(const RTC_Date &d, u32 mapId) {
  return (d.year & 0x7F) | (d.month & 0xF) << 7 | (d.week & 0x7) << 11 | (d.day & 0x1F) << 14 | mapId << 19;
}
// The mask covers the 19 date bits and leaves out the map id, so two titles from different maps on
// one day compare equal.
static BOOL SameDay(u32 a, u32 b) { return (a & 0x7FFFF) == (b & 0x7FFFF); }

// Returns the current page, or null when the journal is not enabled; JournalEntry_SaveData accepts
// that null and just frees the entry. The returned page may still lack a title, which has to be
// saved as an entry of its own.
JournalEntry *Journal_GetSavedPage(Journal *journal, BOOL enabled) {
  if (enabled != TRUE) return nullptr;
  RTC_Date today;
  GetCurrentDate(&today);
  const u32 now = TitleOf(today, 0);
  JournalEntry *pages = journal->pages;
  // Month 0 means the page has no title yet, so it stays in place instead of pushing an empty page
  // into the history. The test is for a different day, not a later one, so a clock set back also
  // starts a new page.
  if (TitleMonth(pages[0].title) != 0 && !SameDay(pages[0].title, now)) {
    // The ranges overlap, hence memmove. Moving one page fewer than the total drops the oldest.
    std::memmove(&pages[1], &pages[0], sizeof(JournalEntry) * (JOURNAL_PAGES - 1));
    std::memset(&pages[0], 0, sizeof(JournalEntry));
  }
  return &pages[0];
}

// Tells whether the newest page is more than a day away from today, in either direction. A page
// from today, yesterday or tomorrow gives FALSE.
BOOL Journal_CheckOpenOnContinue(const JournalEntry *page0, BOOL enabled) {
  if (enabled != TRUE) return FALSE;
  const u32 t = page0->title;
  // An empty title has no day of the year; it counts as far away.
  if (TitleMonth(t) < 1 || TitleMonth(t) > 12 || TitleDay(t) == 0) return TRUE;
  RTC_Date today;
  GetCurrentDate(&today);
  // The initialiser follows the field order year, month, day, week, which differs from the bit
  // order in the title.
  RTC_Date then = {TitleYear(t), TitleMonth(t), TitleDay(t), TitleWeek(t)};
  // Both day numbers are cast to int before subtracting so that a page dated after today gives a
  // negative difference.
  const int d = (int)DayNumberForDate(&today) - (int)DayNumberForDate(&then);
  const int y = (int)today.year - (int)then.year;
  const bool todayNewYear = today.month == 1 && today.day == 1, todayLast = today.month == 12 && today.day == 31;
  const bool thenNewYear = then.month == 1 && then.day == 1, thenLast = then.month == 12 && then.day == 31;
  // Across the turn of the year the two dates are a day apart only when the
  // years are too, in the same order; 1 January and 31 December of one year
  // are a year apart.
  if (todayNewYear && thenLast) return y != 1;
  if (todayLast && thenNewYear) return y != -1;
  // The day difference counts only within one year: 12 and 13 March of the same year give FALSE,
  // 12 and 14 March give TRUE, and the same date in two years gives TRUE through y.
  return d < -1 || d > 1 || y != 0;
}

u32 Journal_DoesBuildingUseExitedMessage(u32 labelTextId) {
  for (const JournalBuilding &b : sBuildings)
    if (b.labelTextId == labelTextId) return b.usesExitedMessage;
  // An unlisted label gives the same answer as a row whose flag is 0.
  return 0;
}

// ---------------------------------------------------------------- creating entries

static void CopyName(u16 *dst, const u16 *src, u32 length) {
  // Filling first pads short names: a 3-character name copied with length 8 is followed by five
  // CHAR_END codes. A name that uses the full length gets no terminator, so readers must bound it
  // by length.
  for (u32 i = 0; i < length; i++) dst[i] = CHAR_END;
  if (!src) return;
  for (u32 i = 0; i < length && src[i] != CHAR_END; i++) dst[i] = src[i];
}

// Passes an allocation failure on as null; the creators do likewise, and JournalEntry_SaveData
// ignores a null entry.
static void *AllocZeroed(u32 heapId, u32 size) {
  void *p = Heap_Alloc(heapId, size);
  if (p) std::memset(p, 0, size);
  return p;
}

u32 *JournalEntry_CreateTitle(u32 mapId, u32 heapId) {
  u32 *title = (u32 *)AllocZeroed(heapId, sizeof(u32));
  if (!title) return nullptr;
  RTC_Date today;
  GetCurrentDate(&today);
  *title = TitleOf(today, mapId);
  return title;
}

// Fields a creator leaves out stay 0. The values are narrowed to the field widths here, and
// SaveLocation later cuts the trainer id down to 10 bits.
static JournalEntryLocation *NewLocation(u32 heapId, u32 kind, u32 param = 0, u32 trainerId = 0, u32 item = 0) {
  auto *e = (JournalEntryLocation *)AllocZeroed(heapId, sizeof(JournalEntryLocation));
  if (!e) return nullptr;
  e->kind = (u8)kind, e->param = (u16)param, e->trainerId = (u16)trainerId, e->itemId = (u16)item;
  return e;
}

JournalEntryLocation *JournalEntry_CreateEventRestedAtHome(u32 h) { return NewLocation(h, LOC_RESTED_AT_HOME); }
JournalEntryLocation *JournalEntry_CreateEventLeftResearchLab(u32 h) { return NewLocation(h, LOC_LEFT_RESEARCH_LAB); }
JournalEntryLocation *JournalEntry_CreateEventUsedPCBox(u32 h) { return NewLocation(h, LOC_USED_PC_BOX); }
JournalEntryLocation *JournalEntry_CreateEventShoppedAtMart(u32 h) { return NewLocation(h, LOC_SHOPPED_AT_MART); }
JournalEntryLocation *JournalEntry_CreateEventLotsOfShopping(u32 h) { return NewLocation(h, LOC_LOTS_OF_SHOPPING); }
JournalEntryLocation *JournalEntry_CreateEventSoldALittle(u32 h) { return NewLocation(h, LOC_SOLD_A_LITTLE); }
JournalEntryLocation *JournalEntry_CreateEventSoldALot(u32 h) { return NewLocation(h, LOC_SOLD_A_LOT); }
JournalEntryLocation *JournalEntry_CreateEventBusinessAtMart(u32 h) { return NewLocation(h, LOC_BUSINESS_AT_MART); }
// Here gym is an index into sGyms, not a map or trainer id. SaveLocation compares it to find the
// earlier event that a new one replaces.
JournalEntryLocation *JournalEntry_CreateEventGymTooTough(u32 gym, u32 h) {
  return NewLocation(h, LOC_GYM_TOO_TOUGH, gym);
}
JournalEntryLocation *JournalEntry_CreateEventGymLeader(u32 gym, u32 trainerId, u32 h) {
  return NewLocation(h, LOC_GYM_LEADER, gym, trainerId);
}
JournalEntryLocation *JournalEntry_CreateEventEliteFour(u32 trainerId, u32 h) {
  return NewLocation(h, LOC_ELITE_FOUR, 0, trainerId);
}
JournalEntryLocation *JournalEntry_CreateEventChampion(u32 trainerId, u32 h) {
  return NewLocation(h, LOC_CHAMPION, 0, trainerId);
}
JournalEntryLocation *JournalEntry_CreateEventArrivedInLocation(u32 mapId, u32 h) {
  return NewLocation(h, LOC_ARRIVED, mapId);
}
// The parameter is the map's label text id, unlike the arrival event, which stores the map id
// itself.
JournalEntryLocation *JournalEntry_CreateEventLeftCave(u32 label, u32 h) { return NewLocation(h, LOC_LEFT_CAVE, label); }
JournalEntryLocation *JournalEntry_CreateEventLeftBuilding(u32 label, u32 h) {
  return NewLocation(h, LOC_LEFT_BUILDING, label);
}
JournalEntryLocation *JournalEntry_CreateEventGameCorner(u32 h) { return NewLocation(h, LOC_GAME_CORNER); }
JournalEntryLocation *JournalEntry_CreateEventSafariGame(u32 h) { return NewLocation(h, LOC_SAFARI_GAME); }
// The item travels in itemId, but SaveLocation stores it in the upper 16 bits that other kinds use
// for their parameter.
JournalEntryLocation *JournalEntry_CreateEventObtainedItem(u32 itemId, u32 h) {
  return NewLocation(h, LOC_OBTAINED_ITEM, 0, 0, itemId);
}
// Field move 2 becomes kind 21 with its target, and move 13 becomes kind 32 with target 0. An
// index of 15 or more asserts and yields a kind 0 entry, which saving ignores but still frees.
JournalEntryLocation *JournalEntry_CreateEventUsedMove(u32 fieldMove, u32 target, u32 h) {
  if (fieldMove >= FIELD_MOVES) {
    ErrorHandling_AssertFail();
    return NewLocation(h, 0);
  }
  return NewLocation(h, LOC_FIRST_MOVE + fieldMove, fieldMove >= FIELD_MOVE_FIRST_TRANSFER ? 0 : target);
}
JournalEntryLocation *JournalEntry_CreateEventDugUnderground(u32 h) { return NewLocation(h, LOC_DUG_UNDERGROUND); }
JournalEntryLocation *JournalEntry_CreateEventBuiltSecretBase(u32 h) { return NewLocation(h, LOC_BUILT_SECRET_BASE); }
// The kind is taken from the caller unchecked; a value above LOC_LAST is dropped when the entry is
// saved.
JournalEntryLocation *JournalEntry_CreateEventBattleFacility(u32 h, u32 kind) { return NewLocation(h, kind); }

static u32 *NewWord(u32 heapId, u32 value) {
  u32 *w = (u32 *)AllocZeroed(heapId, sizeof(u32));
  if (w) *w = value;
  return w;
}
// Kind sits in the low byte, variant from bit 8, time of day in bits 10 to 13, gender in 14 and
// 15, species in the upper half. Kind 1, variant 2, species 25, gender 1, time 3 give 1 + 512 +
// 3072 + 16384 + 1638400 = 1658369. Kind and variant are not masked, so variant must stay below 4.
static u32 VoskelWord(u32 kind, u32 variant, u32 species, u32 gender, u32 timeOfDay) {
  return kind | variant << 8 | (timeOfDay & 0xF) << 10 | (gender & 3) << 14 | (species & 0xFFFF) << 16;
}

u32 *JournalEntry_CreateEventVrenCaught(const PlayTime *playTime, u32 species, u32 gender, u32 timeOfDay,
                                        u32 heapId) {
  const u32 t = PlayTime_GetMinutes(playTime) / 10;
  // The variant follows from the minutes of play time: 10 to 19 and 30 to 39 give 1, 50 to 59 give
  // 2, the rest 0. So 35 minutes gives t = 3 and variant 1.
  const u32 variant = (t == 1 || t == 3) ? 1 : t == 5 ? 2 : 0;
  return NewWord(heapId, VoskelWord(1, variant, species, gender, timeOfDay));
}
u32 *JournalEntry_CreateEventVrenDefeated(const PlayTime *playTime, u32 species, u32 gender, u32 timeOfDay,
                                          u32 heapId) {
  const u32 t = PlayTime_GetMinutes(playTime) / 10;
  // The mapping differs from that of a catch: minutes 0 to 9 give 2, 20 to 29 and 40 to 49 give 1,
  // the rest 0.
  const u32 variant = t == 0 ? 2 : (t == 2 || t == 4) ? 1 : 0;
  return NewWord(heapId, VoskelWord(2, variant, species, gender, timeOfDay));
}
u32 *JournalEntry_CreateEventStandardTrainer(u32 mapId, u32 trainerId, u32 heapId) {
  // Bit 0 is set regardless of the arguments, so the word is nonzero even for trainer 0 on map 0.
  // Trainer 5 on map 3 gives 1 + 10 + 196608 = 196619.
  return NewWord(heapId, 1 | (trainerId & 0x7FFF) << 1 | (mapId & 0xFFFF) << 16);
}

// A name that is not passed stays all zero, whereas a passed name is padded with CHAR_END.
static JournalEntryOnline *NewOnline(u32 heapId, u32 kind, u32 flags, const u16 *name1 = nullptr,
                                     const u16 *name2 = nullptr, const u16 *nickname = nullptr) {
  auto *e = (JournalEntryOnline *)AllocZeroed(heapId, sizeof(JournalEntryOnline));
  if (!e) return nullptr;
  e->kind = (u8)kind, e->flags = (u8)flags;
  if (name1) CopyName(e->name1, name1, JOURNAL_NAME_LENGTH);
  if (name2) CopyName(e->name2, name2, JOURNAL_NAME_LENGTH);
  if (nickname) CopyName(e->nickname, nickname, JOURNAL_NICKNAME_LENGTH);
  return e;
}
// Entry layout of the flags byte: value in bits 0 to 3, the two player genders in bits 4 and 5,
// the creature's gender in bits 6 and 7. Outcome 2 with first gender 1 gives 18. The saved slot
// uses a different layout for each form.
static u32 OnlineFlags(u32 value, u32 gender1, u32 gender2 = 0, u32 voskelGender = 0) {
  return (value & 0xF) | (gender1 & 1) << 4 | (gender2 & 1) << 5 | (voskelGender & 3) << 6;
}

JournalEntryOnline *JournalEntry_CreateEventSingleBattle(const u16 *name, u32 gender, u32 outcome, u32 h) {
  return NewOnline(h, ONLINE_SINGLE, OnlineFlags(outcome, gender), name);
}
JournalEntryOnline *JournalEntry_CreateEventDoubleBattle(const u16 *name, u32 gender, u32 outcome, u32 h) {
  return NewOnline(h, ONLINE_DOUBLE, OnlineFlags(outcome, gender), name);
}
JournalEntryOnline *JournalEntry_CreateEventMultiBattle(const u16 *name1, const u16 *name2, u32 gender1,
                                                        u32 gender2, u32 outcome, u32 h) {
  return NewOnline(h, ONLINE_MULTI, OnlineFlags(outcome, gender1, gender2), name1, name2);
}
JournalEntryOnline *JournalEntry_CreateEventMixSingleBattle(const u16 *name, u32 gender, u32 outcome, u32 h) {
  return NewOnline(h, ONLINE_MIX_SINGLE, OnlineFlags(outcome, gender), name);
}
JournalEntryOnline *JournalEntry_CreateEventUnionBattle(const u16 *name, u32 gender, u32 outcome, u32 h) {
  return NewOnline(h, ONLINE_UNION_BATTLE, OnlineFlags(outcome, gender), name);
}
JournalEntryOnline *JournalEntry_CreateEventGreetedInUnionRoom(const u16 *name, u32 gender, u32 h) {
  return NewOnline(h, ONLINE_UNION_GREETING, OnlineFlags(0, gender), name);
}
JournalEntryOnline *JournalEntry_CreateEventGotVoskelFromTrade(const u16 *name, u32 gender, const u16 *nickname,
                                                               u32 voskelGender, u32 h) {
  return NewOnline(h, ONLINE_TRADE, OnlineFlags(0, gender, 0, voskelGender), name, nullptr, nickname);
}
JournalEntryOnline *JournalEntry_CreateEventGotVoskelQXT(const u16 *name, u32 gender, const u16 *nickname,
                                                         u32 voskelGender, u32 h) {
  return NewOnline(h, ONLINE_QXT, OnlineFlags(0, gender, 0, voskelGender), name, nullptr, nickname);
}
JournalEntryOnline *JournalEntry_CreateEventDrewPictures(u32 h) { return NewOnline(h, ONLINE_DREW_PICTURES, 0); }
JournalEntryOnline *JournalEntry_CreateEventMixedRecords(u32 h) { return NewOnline(h, ONLINE_MIXED_RECORDS, 0); }
// The placing shares the 4-bit value field with battle outcomes, so it must stay below 16.
JournalEntryOnline *JournalEntry_CreateEventPlacedInContest(u32 placing, u32 h) {
  return NewOnline(h, ONLINE_CONTEST, OnlineFlags(placing, 0));
}
JournalEntryOnline *JournalEntry_CreateEventMadeSkaskands(u32 h) { return NewOnline(h, ONLINE_SKASKANDS, 0); }
JournalEntryOnline *JournalEntry_CreateEventBattleRoom(u32 h) { return NewOnline(h, ONLINE_BATTLE_ROOM, 0); }
// The name survives saving if FormOf maps the kind to a form with a name; a plain kind keeps
// nothing but its number.
JournalEntryOnline *JournalEntry_CreateEventInteraction(const u16 *name, u32 gender, u32 h, u32 kind) {
  return NewOnline(h, kind, OnlineFlags(0, gender), name);
}
// FormOf keeps a value for kinds 13 and 24 as a minigame; passing a plain kind here loses the
// value on saving.
JournalEntryOnline *JournalEntry_CreateEventPlazaMinigame(u32 value, u32 h, u32 kind) {
  return NewOnline(h, kind, OnlineFlags(value, 0));
}
JournalEntryOnline *JournalEntry_CreateEventMisc(u32 h, u32 kind) { return NewOnline(h, kind, 0); }

// ---------------------------------------------------------------- storing

static u32 LocKind(u32 w) { return w & 0x3F; }
// A location word holds the kind in bits 0 to 5, the trainer id in 6 to 15 and the parameter or
// item id in 16 to 31.
static u32 LocParam(u32 w) { return w >> 16; }
static u32 LocTrainer(u32 w) { return (w >> 6) & 0x3FF; }

// Applied both when saving and when reading, so a stored word with such a kind comes back as an
// empty entry.
static bool IsIgnoredLocation(u32 kind) { return kind == 0 || kind == LOC_SKIPPED_MOVE || kind > LOC_LAST; }
// True for kinds 13 to 15, 18, and 19 to 33 except 31. Gym, Elite Four and champion kinds are
// handled before this test.
static bool HasLocationParam(u32 kind) {
  return (kind >= LOC_ARRIVED && kind <= LOC_LEFT_BUILDING) || kind == LOC_OBTAINED_ITEM ||
         (kind >= LOC_FIRST_MOVE && kind <= LOC_FIRST_MOVE + FIELD_MOVES - 1 && kind != LOC_SKIPPED_MOVE);
}

// Closes the gap so that used slots stay contiguous from index 0, which LastUsedLocation relies on
// when it stops at the first zero word.
static void RemoveLocationSlot(u32 *slots, u32 index) {
  for (u32 i = index; i + 1 < JOURNAL_LOCATION_SLOTS; i++) slots[i] = slots[i + 1];
  slots[JOURNAL_LOCATION_SLOTS - 1] = 0;
}
// Has a side effect when the slots are full: the oldest event is shifted out. Call it when a word
// is about to be written, and after reading whatever the last slot is needed for.
static u32 *FreeLocationSlot(u32 *slots) {
  for (u32 i = 0; i < JOURNAL_LOCATION_SLOTS; i++)
    if (LocKind(slots[i]) == 0) return &slots[i];
  RemoveLocationSlot(slots, 0);
  return &slots[JOURNAL_LOCATION_SLOTS - 1];
}
static const u32 *LastUsedLocation(const u32 *slots) {
  u32 used = 0;
  while (used < JOURNAL_LOCATION_SLOTS && slots[used] != 0) used++;
  return used ? &slots[used - 1] : nullptr;
}

static void SaveLocation(JournalEntry *page, const JournalEntryLocation *e) {
  u32 *slots = page->location;
  const u32 kind = e->kind;
  if (IsIgnoredLocation(kind)) return;
  // A gym event replaces an earlier "too tough" event of the same gym, and an Elite Four event
  // replaces the previous Elite Four one. Entering gym 2 stores kind 9 with parameter 2; beating
  // its leader removes that word and appends kind 10 with parameter 2.
  if (kind == LOC_GYM_TOO_TOUGH || kind == LOC_GYM_LEADER || kind == LOC_ELITE_FOUR) {
    for (u32 i = 0; i < JOURNAL_LOCATION_SLOTS; i++) {
      const bool same = kind == LOC_ELITE_FOUR ? LocKind(slots[i]) == LOC_ELITE_FOUR
                                               : LocKind(slots[i]) == LOC_GYM_TOO_TOUGH && LocParam(slots[i]) == e->param;
      if (same) {
        // Removing before asking for a free slot means that, with full slots, the replacement
        // takes the gap and no unrelated event is pushed out.
        RemoveLocationSlot(slots, i);
        break;
      }
    }
    *FreeLocationSlot(slots) = kind | (e->trainerId & 0x3FFu) << 6 | (u32)e->param << 16;
    return;
  }
  // Champion events are appended without a check for repeats, and the parameter bits stay 0.
  if (kind == LOC_CHAMPION) {
    *FreeLocationSlot(slots) = kind | (e->trainerId & 0x3FFu) << 6;
    return;
  }
  // From here on a repeat is dropped only when it directly follows its twin: A, A is stored once,
  // but A, B, A is stored in full.
  const u32 *last = LastUsedLocation(slots);
  if (HasLocationParam(kind)) {
    // The item id stands in for the parameter both in the comparison and in the stored word.
    const u32 param = kind == LOC_OBTAINED_ITEM ? e->itemId : e->param;
    if (last && LocKind(*last) == kind && LocParam(*last) == param) return;
    *FreeLocationSlot(slots) = kind | param << 16;
    return;
  }
  if (last && LocKind(*last) == kind) return;
  *FreeLocationSlot(slots) = kind;
}

// Sorts kinds by stored layout. Unlisted kinds up to 29 are plain; 0 and values above 29 give
// FORM_NONE, which saving and reading skip.
static OnlineForm FormOf(u32 kind) {
  switch (kind) {
  case 1: case 2: case 3: case 4: case 5: case 11: return FORM_BATTLE;
  case 6: case 22: case 23: return FORM_INTERACTION;
  case 7: case 9: case 15: return FORM_TRADE;
  case 13: case 24: return FORM_MINIGAME;
  default: return kind >= 1 && kind <= ONLINE_LAST ? FORM_PLAIN : FORM_NONE;
  }
}

static JournalOnlineSlot *FreeOnlineSlot(JournalOnlineSlot *slots) {
  for (u32 i = 0; i < JOURNAL_ONLINE_SLOTS; i++)
    if (slots[i].kind == 0) return &slots[i];
  // The shift names slots 0 and 1 directly, so changing the number of online slots means rewriting
  // it.
  slots[0] = slots[1];
  std::memset(&slots[1], 0, sizeof slots[1]);
  return &slots[1];
}

static void SaveOnline(JournalEntry *page, const JournalEntryOnline *e) {
  JournalOnlineSlot *slots = page->online;
  const OnlineForm form = FormOf(e->kind);
  if (form == FORM_NONE) return;
  if (form == FORM_PLAIN) {
    // Slot 0 fills first, so a used slot 1 is the newer. Repeats are dropped for plain kinds
    // alone; two battles against the same player are both stored.
    const JournalOnlineSlot *newest = slots[1].kind ? &slots[1] : slots[0].kind ? &slots[0] : nullptr;
    if (newest && newest->kind == e->kind) return;
  }
  JournalOnlineSlot *s = FreeOnlineSlot(slots);
  // Clearing the slot gives a plain entry, which returns just below, zero flags and names.
  std::memset(s, 0, sizeof *s);
  s->kind = e->kind;
  if (form == FORM_PLAIN) return;
  const u32 f = e->flags, value = f & 0xF, g1 = (f >> 4) & 1, g2 = (f >> 5) & 1, vg = (f >> 6) & 3;
  switch (form) {
  case FORM_BATTLE:
    // Outcome 2 and first gender 1 arrive as 18 and are stored as 0 + 2 + 8 = 10: second gender in
    // bit 0, first in bit 1, outcome from bit 2.
    s->flags = (u8)(g2 | g1 << 1 | value << 2);
    CopyName(s->name, e->name1, JOURNAL_NAME_LENGTH);
    // The second name takes the first 8 of the 12 codes; the rest stay zero.
    CopyName(s->extra, e->name2, JOURNAL_NAME_LENGTH);
    break;
  case FORM_INTERACTION:
    s->flags = (u8)g1;
    CopyName(s->name, e->name1, JOURNAL_NAME_LENGTH);
    break;
  case FORM_TRADE:
    // Creature gender 2 and player gender 1 arrive as 144 and are stored as 2 + 4 = 6.
    s->flags = (u8)(vg | g1 << 2);
    CopyName(s->name, e->name1, JOURNAL_NAME_LENGTH);
    CopyName(s->extra, e->nickname, JOURNAL_NICKNAME_LENGTH);
    break;
  default: s->flags = (u8)value; break;
  }
}

// Takes ownership of the entry: whatever the page or type, a non-null entry is freed before
// returning. The type must match the creator that built the entry, since it alone decides the
// cast.
void JournalEntry_SaveData(JournalEntry *page, void *entry, u32 entryType) {
  if (!entry) return;
  if (page) {
    switch (entryType) {
    case JOURNAL_ENTRY_TITLE: {
      const u32 title = *(const u32 *)entry;
      // The first title of a day wins, so the page keeps the map where that day's title was
      // created.
      if (!SameDay(page->title, title)) page->title = title;
      break;
    }
    case JOURNAL_ENTRY_LOCATION: SaveLocation(page, (const JournalEntryLocation *)entry); break;
    // A page has a single word each for creature and trainer events, so a later event overwrites
    // the earlier one.
    case JOURNAL_ENTRY_VOSKEL: page->voskel = *(const u32 *)entry; break;
    case JOURNAL_ENTRY_TRAINER: page->trainer = *(const u32 *)entry; break;
    case JOURNAL_ENTRY_ONLINE: SaveOnline(page, (const JournalEntryOnline *)entry); break;
    default: ErrorHandling_AssertFail(); break;
    }
  }
  Heap_Free(entry);
}

// Records leaving a cave or building for the outdoors, and entering a gym building from the
// outdoors without its badge. Other transitions store nothing.
void JournalEntry_CreateAndSaveEventMapTransition(const TrainerInfo *trainerInfo, JournalEntry *page,
                                                  u32 newMapId, u32 previousMapId, u32 heapId) {
  JournalEntryLocation *e = nullptr;
  if (MapHeader_IsCave(previousMapId) && MapHeader_IsOutdoors(newMapId)) {
    e = JournalEntry_CreateEventLeftCave(MapHeader_GetMapLabelTextID(previousMapId), heapId);
  } else if (MapHeader_IsBuilding(previousMapId) && MapHeader_IsOutdoors(newMapId)) {
    const u32 label = MapHeader_GetMapLabelTextID(previousMapId);
    // Home and the lab are picked out by map id before the label table is searched, so a row with
    // their label has no effect here.
    if (previousMapId == MAP_HOME) e = JournalEntry_CreateEventRestedAtHome(heapId);
    else if (previousMapId == MAP_RESEARCH_LAB) e = JournalEntry_CreateEventLeftResearchLab(heapId);
    else
      for (const JournalBuilding &b : sBuildings)
        if (b.labelTextId == label) {
          e = JournalEntry_CreateEventLeftBuilding(label, heapId);
          break;
        }
  } else if (MapHeader_IsOutdoors(previousMapId) && MapHeader_IsBuilding(newMapId)) {
    for (u32 gym = 0; gym < JOURNAL_GYMS; gym++) {
      if (sGyms[gym].mapId != newMapId) continue;
      // With the badge already held there is no event; the search ends at the first row with this
      // map either way.
      if (!TrainerInfo_HasBadge(trainerInfo, sGyms[gym].badge)) e = JournalEntry_CreateEventGymTooTough(gym, heapId);
      break;
    }
  }
  if (e) JournalEntry_SaveData(page, e, JOURNAL_ENTRY_LOCATION);
}

void JournalEntry_CreateAndSaveEventArrivedInLocation(JournalEntry *page, u32 mapId, u32 heapId) {
  JournalEntry_SaveData(page, JournalEntry_CreateEventArrivedInLocation(mapId, heapId), JOURNAL_ENTRY_LOCATION);
}

// Gym leaders are found by table first, then the fixed ids are tested: 262 gives an Elite Four
// event and 870 a champion event. These go to the location slots and leave the page's trainer word
// alone; the map id matters to an ordinary trainer alone.
void JournalEntry_CreateAndSaveEventTrainer(JournalEntry *page, u32 mapId, u32 trainerId, u32 heapId) {
  for (u32 gym = 0; gym < JOURNAL_GYMS; gym++)
    if (sGyms[gym].trainerId == trainerId) {
      JournalEntry_SaveData(page, JournalEntry_CreateEventGymLeader(gym, trainerId, heapId), JOURNAL_ENTRY_LOCATION);
      return;
    }
  if ((trainerId >= 261 && trainerId <= 264) || (trainerId >= 866 && trainerId <= 869)) {
    JournalEntry_SaveData(page, JournalEntry_CreateEventEliteFour(trainerId, heapId), JOURNAL_ENTRY_LOCATION);
  } else if (trainerId == 267 || trainerId == 870) {
    JournalEntry_SaveData(page, JournalEntry_CreateEventChampion(trainerId, heapId), JOURNAL_ENTRY_LOCATION);
  } else {
    JournalEntry_SaveData(page, JournalEntry_CreateEventStandardTrainer(mapId, trainerId, heapId),
                          JOURNAL_ENTRY_TRAINER);
  }
}

// ---------------------------------------------------------------- reading

static void ReadLocations(const JournalEntry *page, JournalEntryLocation *out) {
  // The output must have room for JOURNAL_LOCATION_SLOTS entries. Positions match the slots, and a
  // free slot gives an entry of kind 0.
  for (u32 i = 0; i < JOURNAL_LOCATION_SLOTS; i++) {
    JournalEntryLocation &o = out[i];
    std::memset(&o, 0, sizeof o);
    const u32 w = page->location[i], kind = LocKind(w);
    if (IsIgnoredLocation(kind)) continue;
    o.kind = (u8)kind;
    // Kinds 9 to 12 carry a trainer id; a "too tough" event reads back trainer 0 and a champion
    // event parameter 0, since neither was set on saving.
    if (kind >= LOC_GYM_TOO_TOUGH && kind <= LOC_CHAMPION) {
      o.param = (u16)LocParam(w), o.trainerId = (u16)LocTrainer(w);
    } else if (kind == LOC_OBTAINED_ITEM) {
      o.itemId = (u16)LocParam(w);
    } else if (HasLocationParam(kind)) {
      o.param = (u16)LocParam(w);
    }
  }
}

static void ReadOnline(const JournalEntry *page, JournalEntryOnline *out) {
  // The output must have room for JOURNAL_ONLINE_SLOTS entries; unused ones come back zeroed.
  for (u32 i = 0; i < JOURNAL_ONLINE_SLOTS; i++) {
    JournalEntryOnline &o = out[i];
    std::memset(&o, 0, sizeof o);
    const JournalOnlineSlot &s = page->online[i];
    const OnlineForm form = FormOf(s.kind);
    if (form == FORM_NONE) continue;
    o.kind = s.kind;
    const u32 f = s.flags;
    switch (form) {
    case FORM_BATTLE:
      // Undoes the battle packing: a stored 10 yields outcome 2 and first gender 1, which is 18
      // again.
      o.flags = (u8)(((f >> 2) & 0xF) | ((f >> 1) & 1) << 4 | (f & 1) << 5);
      CopyName(o.name1, s.name, JOURNAL_NAME_LENGTH);
      CopyName(o.name2, s.extra, JOURNAL_NAME_LENGTH);
      break;
    case FORM_INTERACTION:
      o.flags = (u8)((f & 1) << 4);
      CopyName(o.name1, s.name, JOURNAL_NAME_LENGTH);
      break;
    case FORM_TRADE:
      // Undoes the trade packing: a stored 6 becomes 16 + 128 = 144.
      o.flags = (u8)(((f >> 2) & 1) << 4 | (f & 3) << 6);
      CopyName(o.name1, s.name, JOURNAL_NAME_LENGTH);
      CopyName(o.nickname, s.extra, JOURNAL_NICKNAME_LENGTH);
      break;
    case FORM_MINIGAME: o.flags = (u8)(f & 0xF); break;
    default: break;
    }
  }
}

// The type decides what the output must point to: one u32 for title, creature and trainer, an
// array for location and online. Page 0 is the current page. A bad page index or type asserts and
// leaves the output untouched.
void JournalEntry_GetData(const Journal *journal, void *out, u32 entryType, u32 pageIndex) {
  if (pageIndex >= JOURNAL_PAGES) {
    ErrorHandling_AssertFail();
    return;
  }
  const JournalEntry *page = &journal->pages[pageIndex];
  switch (entryType) {
  case JOURNAL_ENTRY_TITLE: *(u32 *)out = page->title; break;
  case JOURNAL_ENTRY_LOCATION: ReadLocations(page, (JournalEntryLocation *)out); break;
  case JOURNAL_ENTRY_VOSKEL: *(u32 *)out = page->voskel; break;
  case JOURNAL_ENTRY_TRAINER: *(u32 *)out = page->trainer; break;
  case JOURNAL_ENTRY_ONLINE: ReadOnline(page, (JournalEntryOnline *)out); break;
  default: ErrorHandling_AssertFail(); break;
  }
}

} // namespace QZ_NS
