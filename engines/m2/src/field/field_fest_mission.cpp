// Festival missions in the field. The mission archive and the mission seed
// come from the ROM and from other machines: every count, index and length
// is bounded before use, and a record that does not fit is dropped (the
// configuration stays without a mission).
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/colosseum_battle.h"
#include "m2/edition.h"
#include "m2/event_game_clear.h"
#include "m2/event_mapchange.h"
#include "m2/fest_records.h"
#include "m2/field_actor.h"
#include "m2/field_events.h"
#include "m2/field_fest_mission.h"
#include "m2/field_map_control.h"
#include "m2/field_snd.h"
#include "m2/field_snd_event.h"
#include "m2/field_transition.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/msgdata.h"
#include "m2/services.h"
#include "m2/wordset.h"
#include "m2/zone_data.h"

namespace QZ_NS {

namespace {

// Packs an archive record for one mission and level into the bit fields of a configuration, which
// then drives the mission's texts, places and people. On zone entry the generator is seeded from
// the configuration and the zone, the zone's proxies become candidates, and a count, places and
// parameters are drawn from them. The order and number of draws are part of the result, since the
// same seed must lead to the same places. A short zone history shared with the work keeps what was
// already found or done. Two step-driven events at the end run the mission application and the
// mission start.
enum : u32 {
  MEMBER_HEADERS = 0,
  MEMBER_RECORDS = 1,
  MEMBER_SPECIES_5 = 20,
  PROXY_KIND_SPOT = 4,
  PROXY_KIND_PERSON = 5,
  ZONE_ROWS = 10,
  LEVEL_ROWS = 7,
  SPECIES_ROWS = 17,
  SPECIES_PICKS = 6,
  RANDOM_PARAMS = 30,
  SHOP_WEIGHTS = 16,
  SHOP_ROWS = 5,
  BATTLE_ROWS = 3,
  BATTLE_PARAMS = 6,
  WEIGHTED_ROWS = 2,
  WEIGHTED_PARAMS = 6,
  PEOPLE_TARGETS = 9,
  HOLLOW_ROWS = 27,
  HOLLOW_PLACES = 20,
  TARGET_KINDS = 7,
  ANSWERS = 72,
  PERSON_ACTOR_ID = 236,
  PERSON_SCRIPT = 10786,
  MOVE_GRID = 2,
  MOVE_RAIL = 70,
  PERSON_DIRECTION = 1,
  PERSON_MOVE_FLAG = 0x100000,
  TARGET_KIND_SPECIES = 1,
  TARGET_KIND_ITEM = 2,
  // Slot 0 takes the target's name and slot 1 the goal number, so a mission message can refer to
  // two words.
  WORD_SLOTS = 2,
  WORD_CHARS = 73,
  MISSION_CHARS = 37,
  RESULT_CHARS = 161,
};

// The shift binds tighter than the mask, so the field is moved down first and then cut to width.
// The width must stay below 64, or the shift that builds the mask is undefined.
u64 Bits(u64 word, u32 first, u32 width) { return word >> first & ((1ull << width) - 1); }
// Bits of v beyond the width are cut off instead of running into the next field: 1027 put into a
// 10-bit field is stored as 3.
u64 Put(u64 word, u32 first, u32 width, u64 v) {
  const u64 mask = ((1ull << width) - 1) << first;
  return (word & ~mask) | (v << first & mask);
}
// Copies the bytes out because a value may lie at an offset that is not aligned for its type.
template <typename T>
T Get(const u8 *p, u32 at) {
  T v;
  std::memcpy(&v, p + at, sizeof v);
  return v;
}

u32 Target(const FestMissionConfig *c) { return (u32)Bits(c->mission, 10, 10); }
u32 Value(const FestMissionConfig *c) { return (u32)Bits(c->mission, 20, 10); }
u32 Goal(const FestMissionConfig *c) { return (u32)Bits(c->mission, 49, 14); }
// Six levels of 3 bits each, one per zone class; ChosenCount picks one of them.
u32 PlaceLevels(const FestMissionConfig *c) { return (u32)Bits(c->second, 0, 18); }
u32 Seed(const FestMissionConfig *c) { return c->instance; }

}  // namespace

struct FestPerson {
  u16 objCode;
  u16 saleValue;
};
// The people pointer leads into sTargetPeople and owns nothing.
struct FestPeopleSet {
  u32 count;
  FestPerson *people;
};
// A value with its share of a draw, except in sShopItems, where the second number is handed on as
// a parameter and the shares come from sShopWeights.
struct FestWeighted {
  u16 value;
  u16 weight;
};
struct FestZoneRow {
  u16 zone;
  u16 missionZone;
};
// The pad byte fills the row to 4 bytes, matching the asset's layout of one u16 and two u8.
struct FestHollowRow {
  u16 species;
  u8 form;
  u8 pad;
};

QZ_MACHDATA static FestZoneRow FEST_MISSION_ZONES[ZONE_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_fest_mission_FEST_MISSION_ZONES", FEST_MISSION_ZONES, "u16*2")
QZ_MACHDATA static u8 sSparkleCounts[LEVEL_ROWS][FEST_SPOTS];
QZ_ASSET(QZ_GAME_CODE, "field_fest_mission_sSparkleCounts", sSparkleCounts, "u8")
QZ_MACHDATA static FestWeighted sSpecies[SPECIES_ROWS][SPECIES_PICKS];
QZ_ASSET(QZ_GAME_CODE, "field_fest_mission_sSpecies", sSpecies, "u16*2")
QZ_MACHDATA static u8 sActorCounts[LEVEL_ROWS][FEST_SPOTS];
QZ_ASSET(QZ_GAME_CODE, "field_fest_mission_sActorCounts", sActorCounts, "u8")
QZ_MACHDATA static u16 sRandomParams[RANDOM_PARAMS];
QZ_ASSET(QZ_GAME_CODE, "field_fest_mission_sRandomParams", sRandomParams, "u16")
QZ_MACHDATA static u8 sShopWeights[SHOP_WEIGHTS];
QZ_ASSET(QZ_GAME_CODE, "field_fest_mission_sShopWeights", sShopWeights, "u8")
QZ_MACHDATA static FestWeighted sShopItems[SHOP_ROWS][SHOP_WEIGHTS];
QZ_ASSET(QZ_GAME_CODE, "field_fest_mission_sShopItems", sShopItems, "u16*2")
QZ_MACHDATA static u16 sBattleParams[BATTLE_ROWS][BATTLE_PARAMS];
QZ_ASSET(QZ_GAME_CODE, "field_fest_mission_sBattleParams", sBattleParams, "u16")
QZ_MACHDATA static FestWeighted sWeightedParams[WEIGHTED_ROWS][WEIGHTED_PARAMS];
QZ_ASSET(QZ_GAME_CODE, "field_fest_mission_sWeightedParams", sWeightedParams, "u16*2")
// The people of targets 0-8, back to back.
QZ_MACHDATA static FestPerson sTargetPeople[20];
QZ_ASSET(QZ_GAME_CODE, "field_fest_mission_sTargetPeople", sTargetPeople, "u16*2")
QZ_MACHDATA static FestPeopleSet sPeopleSets[PEOPLE_TARGETS] = {
    {0, sTargetPeople + 0},  {0, sTargetPeople + 1},  {0, sTargetPeople + 2},
    {0, sTargetPeople + 8},  {0, sTargetPeople + 13}, {0, sTargetPeople + 14},
    {0, sTargetPeople + 15}, {0, sTargetPeople + 18}, {0, sTargetPeople + 19}};
// The start offsets split the 20 people into runs of 1, 1, 6, 5, 1, 1, 3, 1 and 1. Moving a start
// or resizing the block means changing both together.
QZ_ASSET(QZ_GAME_CODE, "field_fest_mission_sPeopleSets", sPeopleSets, "u32,ptr")
QZ_MACHDATA static FestHollowRow sFesMissionHollowPeople[HOLLOW_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_fest_mission_sFesMissionHollowPeople", sFesMissionHollowPeople, "u16,u8*2")
QZ_MACHDATA static u8 data_ov027_021711c0[TARGET_KINDS];
QZ_ASSET(QZ_GAME_CODE, "field_fest_mission_data_ov027_021711c0", data_ov027_021711c0, "u8")
QZ_MACHDATA static u16 FesMissionPeople_Answers[ANSWERS];
QZ_ASSET(QZ_GAME_CODE, "field_fest_mission_FesMissionPeople_Answers", FesMissionPeople_Answers, "u16")

// ---------------------------------------------------------------- data and texts

void *FestMissionData_LoadHeaders(QJL_ArcTool *archive, HeapID heap) {
  // A missing archive and an empty member give the same null, so a caller has one failure to test.
  // Otherwise the buffer comes from the given heap and is the caller's to free.
  if (!archive || QJL_ArcToolGetDataLength(archive, MEMBER_HEADERS) == 0) return nullptr;
  return QJL_ArcToolReadHeapNew(archive, MEMBER_HEADERS, heap);
}

// Header and record of one mission, 44 bytes; a mission whose header or
// record lies past its member reads nothing.
BOOL FestMissionData_Load(QJL_ArcTool *archive, u32 mission, u8 *out) {
  // Cleared before the checks, so a failed load leaves zeros and no bytes of an earlier mission.
  // The buffer must hold FEST_DATA_SIZE bytes.
  std::memset(out, 0, FEST_DATA_SIZE);
  if (!archive || mission >= FEST_MISSIONS) return FALSE;
  const u32 header = mission * FEST_HEADER_SIZE, record = mission * FEST_RECORD_SIZE;
  // Both ranges are checked before either is read, so a header is not delivered without its
  // record.
  if (header + FEST_HEADER_SIZE > QJL_ArcToolGetDataLength(archive, MEMBER_HEADERS) ||
      record + FEST_RECORD_SIZE > QJL_ArcToolGetDataLength(archive, MEMBER_RECORDS))
    return FALSE;
  QJL_ArcToolReadRange(archive, MEMBER_HEADERS, header, FEST_HEADER_SIZE, out);
  QJL_ArcToolReadRange(archive, MEMBER_RECORDS, record, FEST_RECORD_SIZE, out + FEST_HEADER_SIZE);
  return TRUE;
}

// Mission n lies at n * FEST_DATA_SIZE. A mission that does not load keeps its zeroed place, so
// the ones after it do not move up.
u8 *FestMissionData_LoadAll(QJL_ArcTool *archive, HeapID heap) {
  u8 *all = (u8 *)QJL_HeapAlloc(heap, FEST_MISSIONS * FEST_DATA_SIZE, TRUE);
  for (u32 n = 0; n < FEST_MISSIONS; n++) FestMissionData_Load(archive, n, all + n * FEST_DATA_SIZE);
  return all;
}

// Packs a raw header and record for one level. The record must be readable up to the end of that
// level's row, as only mission and level are checked here.
BOOL FestMission_FromRecord(const u8 *header, const u8 *r, u32 mission, u32 level, FestMissionConfig *out) {
  std::memset(out, 0, sizeof *out);
  if (mission >= FEST_MISSIONS || level >= FEST_LEVELS) {
    ClearFesMissionCfg(out);
    return FALSE;
  }
  // The levels' 4-byte rows start at byte 24: level 2 has its row at byte 32, with a u16 first,
  // then the goal and one more byte.
  const u8 *row = r + 24 + 4 * level;
  u64 w0 = 0;
  w0 = Put(w0, 0, 7, mission);
  w0 = Put(w0, 7, 3, level);
  // Target and value are u16 in the record but get 10 bits each here, so their upper 6 bits are
  // lost.
  w0 = Put(w0, 10, 10, Get<u16>(r, 10));
  w0 = Put(w0, 20, 10, Get<u16>(r, 12));
  w0 = Put(w0, 31, 1, kIsMorvane2 ? 1 : 0);
  w0 = Put(w0, 32, 10, Get<u16>(r, 14));
  w0 = Put(w0, 42, 7, row[3]);
  w0 = Put(w0, 49, 14, row[2]);
  w0 = Put(w0, 63, 1, r[0]);
  // The second word leaves bits 32 to 41 at zero. The low 18 bits are the place levels that
  // ChosenCount reads.
  u64 w1 = 0;
  w1 = Put(w1, 0, 18, Get<u32>(r, 20));
  w1 = Put(w1, 18, 12, Get<u16>(r, 18));
  w1 = Put(w1, 30, 2, r[3]);
  w1 = Put(w1, 42, 12, Get<u16>(row, 0));
  w1 = Put(w1, 54, 10, Get<u16>(r, 8));
  u16 small = 0;
  small = (u16)Put(small, 0, 6, r[4]);
  small = (u16)Put(small, 6, 3, r[5]);
  small = (u16)Put(small, 9, 2, r[2]);
  out->mission = w0;
  out->second = w1;
  // Record bytes 6 and 7 land in bits 16-23 and 24-31, where the two message functions look for
  // their message numbers.
  out->extra = (u32)small | (u32)r[6] << 16 | (u32)r[7] << 24;
  // The first header byte becomes kind[0], the mission type that zone entry and the texts switch
  // on.
  std::memcpy(out->kind, header, sizeof out->kind);
  out->start = -1;  // its timer not started
  return TRUE;
}

// The level is tested before the archive is touched. On failure the configuration is cleared, so
// callers test the configuration instead of a return value.
void FestMission_Load(void *archive, u32 mission, u32 level, void *out) {
  FestMissionConfig *c = (FestMissionConfig *)out;
  u8 data[FEST_DATA_SIZE];
  if (level >= FEST_LEVELS || !FestMissionData_Load((QJL_ArcTool *)archive, mission, data)) {
    ClearFesMissionCfg(c);
    return;
  }
  FestMission_FromRecord(data, data + FEST_HEADER_SIZE, mission, level, c);
}

// Opens the archive and the message file together. The caller gives the result back through
// FestivalText_Free, which closes both.
FestMissionText *getTextFileForFestMissions(HeapID heap) {
  auto *t = (FestMissionText *)QJL_HeapAlloc(heap, sizeof(FestMissionText), TRUE);
  t->archive = QJL_ArcSysCreateFileHandle(FEST_MISSION_ARCHIVE, heap);
  t->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, FEST_MSG_FILE, heap);
  return t;
}

// Accepts null and a half-opened text. The two handles go before the block that holds them.
void FestivalText_Free(FestMissionText *t) {
  if (!t) return;
  if (t->msg) QJL_MsgDataFree(t->msg);
  if (t->archive) QJL_ArcToolFree(t->archive);
  QJL_HeapFree(t);
}

u8 *FestivalText_LoadAllMissions(FestMissionText *t, HeapID heap) { return FestMissionData_LoadAll(t->archive, heap); }

void FestivalText_LoadMission(FestMissionText *t, u32 mission, u32 level, FestMissionConfig *out) {
  // Without a text the null archive makes the load fail, which leaves a cleared configuration.
  FestMission_Load(t ? t->archive : nullptr, mission, level, out);
}

// Puts the target's name into a slot by kind. The text buffer is scratch space and loses its
// content for kinds that have no name.
void FestMission_SetTargetWord(QJL_WordSet *set, QJL_StrBuf *text, u32 slot, u32 kind, u32 target) {
  if (kind == TARGET_KIND_SPECIES) {
    WordSet_LoadSpeciesName(set, slot, target);
  } else if (kind == TARGET_KIND_ITEM) {
    loadItemNameToStrbuf(set, slot, target);
  } else {
    // Other kinds get an empty word, so the slot does not show what it held before.
    QJL_StrBufClear(text);
    QJL_WordSetSetStrbuf(set, slot, text, 0, TRUE);
  }
}

// Shared by the mission and the result message, which differ in message number, buffer size and
// digits. The target goes into slot 0 and the goal into slot 1 before the message is formatted.
static void FormatMission(FestMissionText *t, QJL_StrBuf *out, const FestMissionConfig *c, HeapID heap, u32 message,
                          u32 chars, u32 digits) {
  // Cleared before the test, so without message data the caller gets an empty text instead of an
  // old one.
  QJL_StrBufClear(out);
  if (!t || !t->msg) return;
  const HeapID tail = (HeapID)(heap | HEAPID_TAIL);
  QJL_WordSet *set = QJL_WordSetSystemCreate(WORD_SLOTS, WORD_CHARS, tail);
  QJL_StrBuf *text = QJL_StrBufCreate(chars, tail);
  const u32 type = c->kind[0];
  // A type past the table counts as kind 0, which gives an empty word.
  FestMission_SetTargetWord(set, text, 0, type < TARGET_KINDS ? data_ov027_021711c0[type] : 0, Target(c));
  WordSetNumber(set, 1, (s32)Goal(c), digits, NUMBER_LEFT, TRUE);
  // Reuses the buffer that may have served for the target word, so this has to come after both
  // slots are set.
  QJL_MsgDataLoadStrbuf(t->msg, message, text);
  QJL_WordSetFormatStrbuf(set, out, text);
  QJL_StrBufFree(text);
  QJL_WordSetSystemFree(set);
}

void FestMission_GetMessage(FestMissionText *t, QJL_StrBuf *out, void *config, HeapID heap) {
  const FestMissionConfig *c = (const FestMissionConfig *)config;
  // The message number is the record's byte 6, and the goal is shown with up to 3 digits.
  FormatMission(t, out, c, heap, c->extra >> 16 & 0xFF, MISSION_CHARS, 3);
}

void FestMission_GetResultMessage(FestMissionText *t, QJL_StrBuf *out, void *config, HeapID heap) {
  const FestMissionConfig *c = (const FestMissionConfig *)config;
  // The result text has its own message number, from the record's byte 7, and room for 5 digits.
  FormatMission(t, out, c, heap, c->extra >> 24, RESULT_CHARS, 5);
}

// A mission's text into a word slot; missions past the records, or whose
// record does not load, empty it.
void WordSet_LoadFestivalMission(QJL_WordSet *set, u32 slot, u32 mission, u32 variant) {
  const HeapID tail = (HeapID)(set->heapId | HEAPID_TAIL);
  QJL_StrBuf *text = QJL_StrBufCreate(MISSION_CHARS, tail);
  if (mission < FEST_MISSIONS) {
    FestMissionText *t = getTextFileForFestMissions(tail);
    FestMissionConfig c;
    // A variant that is no level falls back to level 0, so the mission's name still shows.
    FestivalText_LoadMission(t, mission, variant < FEST_LEVELS ? variant : 0, &c);
    if (isFesMissionAvailable(&c)) FestMission_GetMessage(t, text, &c, tail);
    FestivalText_Free(t);
  }
  QJL_WordSetSetStrbuf(set, slot, text, 0, TRUE);
  QJL_StrBufFree(text);
}

// ---------------------------------------------------------------- the random places

u32 FestMission_GetMissionZone(u32 zone) {
  for (const FestZoneRow &row : FEST_MISSION_ZONES)
    if (row.zone == zone) return row.missionZone;
  return zone;
}

void FestMission_InitRand(u32 seed, u32 skip, MATHRandContext32 *rng) {
  // The seed fills both halves of the 64-bit state: seed 5 starts from 0x0000000500000005.
  MATH_InitRand32(rng, (u64)seed << 32 | seed);
  // Drawing and discarding moves to a later point of the same sequence, so one seed serves many
  // zones without repeating the same numbers from the start.
  for (u32 i = 0; i < skip; i++) MATH_Rand32(rng, 0);
}

// Callers keep count below n, so a free value always exists.
template <typename T>
static u32 DrawExcluding(MATHRandContext32 *rng, u32 n, const T *list, u32 count) {
  // Draws again until the value is not in the list. Each rejected value uses up a draw, so with n
  // = 5 and a list of {2}, the draws 2, 2, 4 return 4 and leave the generator three draws on.
  for (;;) {
    const u32 v = MATH_Rand32(rng, n);
    bool taken = false;
    for (u32 i = 0; i < count; i++) taken = taken || list[i] == v;
    if (!taken) return v;
  }
}

u32 FestMission_RandExcluding(MATHRandContext32 *rng, u32 n, const u8 *list, u32 count) {
  return DrawExcluding(rng, n, list, count);
}

// The first entry whose running sum of weights (times the scale) passes r.
template <typename Weight>
static u32 FirstPast(u32 r, u32 count, u32 scale, Weight weight) {
  u32 sum = 0;
  for (u32 i = 0; i < count; i++) {
    sum += weight(i) * scale;
    if (sum > r) return i;
  }
  // Reached when the weights add up to no more than r, or there are none; entry 0 stands in.
  return 0;
}

static u32 PickSpecies(MATHRandContext32 *rng, u32 target) {
  const FestWeighted *row = sSpecies[target < SPECIES_ROWS ? target : 0];
  // The draw runs from 0 to 99999 and the weights are scaled by 1000, so they act as percentages.
  const u32 r = MATH_Rand32(rng, 100000);
  return row[FirstPast(r, SPECIES_PICKS, 1000, [row](u32 i) { return (u32)row[i].weight; })].value;
}

// The zone's proxy entries of the kinds into the candidates, at most 20.
static u32 Candidates(EventData *ed, BGEntity *out, bool people) {
  u32 count = 0, n = 0;
  const BGEntity *all = ed ? GetZoneProxiesAndCount(ed, &count) : nullptr;
  for (u32 i = 0; all && i < count && n < FEST_CANDIDATES; i++)
    if (all[i].kind == PROXY_KIND_SPOT || (people && all[i].kind == PROXY_KIND_PERSON)) out[n++] = all[i];
  return n;
}

// The count of the zone's class from a level table; rows past 6 hold none.
static u32 ChosenCount(MATHRandContext32 *rng, const FestMissionConfig *c, u32 zone, const u8 (*table)[FEST_SPOTS],
                       u32 max, u32 candidates) {
  // The early returns below use no draw. The six classes match the six 3-bit levels of the
  // configuration.
  const u32 zoneClass = GetZoneEncIDHighest3Bits(zone);
  if (zoneClass >= 6) return 0;
  // Class 2 reads bits 6 to 8. Three bits can hold 7, which has no row, so that level places
  // nothing.
  const u32 level = PlaceLevels(c) >> (3 * zoneClass) & 7;
  if (level >= LEVEL_ROWS) return 0;
  u32 count = table[level][MATH_Rand32(rng, FEST_SPOTS)];
  if (count > max) count = max;
  // Never more than the candidates, because the draw without repeats would otherwise find no free
  // place and not end.
  return count < candidates ? count : candidates;
}

// The history entry a zone's visit goes into: none when there were no
// candidates or the zone has one already; the last entry reused while
// nothing of it was found, else a new one (the oldest dropped past six).
template <typename Entry, u32 N>
static void AddZone(Entry (&history)[FEST_HISTORY], s32 *count, u32 zone, u32 chosen, const u8 (Entry::*flags)[N]) {
  // The stored count may be out of range, so it is forced into 0 to FEST_HISTORY before it serves
  // as an index.
  s32 n = *count < 0 ? 0 : (*count > (s32)FEST_HISTORY ? (s32)FEST_HISTORY : *count);
  // A zone that is already listed keeps its entry and its flags, so coming back does not reset
  // what was found there.
  for (s32 i = 0; i < n; i++)
    if (history[i].zone == zone) return;
  bool anyFound = false;
  // The flags differ by work type, found for spots and done for people, and are reached through
  // the member pointer.
  if (n > 0)
    for (u8 f : history[n - 1].*flags) anyFound = anyFound || f;
  Entry *e;
  if (n == 0 || anyFound) {
    if (n < (s32)FEST_HISTORY) {
      e = &history[n++];
    } else {
      std::memmove(&history[0], &history[1], sizeof(Entry) * (FEST_HISTORY - 1));
      e = &history[FEST_HISTORY - 1];
    }
  } else {
    // With three zones listed and nothing found in the third, a new zone overwrites the third and
    // the count stays 3. Walking through zones therefore does not push out the ones with finds.
    e = &history[n - 1];
  }
  // Clears the flags too, which matters for a reused or shifted entry that still holds another
  // zone's data.
  std::memset(e, 0, sizeof *e);
  e->zone = (u16)zone;
  e->count = (u16)chosen;
  *count = n;
}

// The zone part of a work cleared, the generator seeded with the mission
// zone and the candidates gathered; their count.
template <typename Work>
static u32 BeginZone(Work *w, const FestMissionConfig *c, EventData *ed, u32 zone, bool people, MATHRandContext32 *rng) {
  // Set even when nothing gets placed, so the work names the current zone and no longer the last
  // one.
  w->zone = (u16)zone;
  w->candidateCount = w->chosenCount = 0;
  std::memset(w->candidates, 0, sizeof w->candidates);
  std::memset(w->chosen, 0, sizeof w->chosen);
  // Zones mapped to the same mission zone start from the same point of the sequence. The low byte
  // of that zone is the number of draws skipped, at most 255.
  FestMission_InitRand(Seed(c), FestMission_GetMissionZone(zone) & 0xFF, rng);
  w->candidateCount = (u8)Candidates(ed, w->candidates, people);
  return w->candidateCount;
}

void FestSparkle_PlaceInZone(FestSparkleWork *w, const FestMissionConfig *c, EventData *ed, u32 zone) {
  // Cleared before the early returns, so a zone without places shows no species of the last zone.
  std::memset(w->species, 0, sizeof w->species);
  MATHRandContext32 rng;
  if (BeginZone(w, c, ed, zone, false, &rng) == 0) return;
  w->chosenCount = (u8)ChosenCount(&rng, c, zone, sSparkleCounts, FEST_SPOTS, w->candidateCount);
  if (w->chosenCount == 0) return;
  for (u32 i = 0; i < w->chosenCount; i++) {
    // The first i entries of chosen are the list to avoid, so no candidate is used twice. The
    // place is drawn before its species; swapping the two would change both for the same seed.
    w->chosen[i] = (u8)FestMission_RandExcluding(&rng, w->candidateCount, w->chosen, i);
    w->species[i] = (u16)PickSpecies(&rng, Target(c));
  }
  AddZone(w->history, &w->historyCount, zone, w->chosenCount, &FestSparkleHistory::found);
}

// Only the low byte counts: with 5 rows, 0x103 gives row 3, while 7 is past the end and gives row
// 0.
static u32 RowOf(u32 value, u32 rows) { return (value & 0xFF) < rows ? (value & 0xFF) : 0; }

// The list holds u16 numbers, so the entries are half the bytes, with the length capped at the
// buffer.
static u32 SpeciesEntries(const FestPeopleWork *w) {
  const u32 bytes = w->speciesBytes < FEST_SPECIES_BYTES ? w->speciesBytes : (u32)FEST_SPECIES_BYTES;
  return bytes / 2;
}

// Fills up to three parameters for person i by the mission's target. The drawn list carries the
// indexes of the people before, so that targets 6 and 8 do not repeat one; parameters not set here
// stay at the caller's zero.
static void ChooseParams(FestPeopleWork *w, MATHRandContext32 *rng, const FestMissionConfig *c, u32 i, u16 *drawn) {
  u16 *p = w->params[i];
  const u32 value = Value(c);
  switch (Target(c)) {
  case 1: p[0] = sRandomParams[MATH_Rand32(rng, RANDOM_PARAMS)]; break;
  case 2: {
    p[2] = (u16)RowOf(value, 3);
    // k is 1 to 3 and d is 0 or 1, so the first two parameters get two different numbers out of 0
    // to 2. With k = 2 and d = 0 they become 2 and 0; with k = 3 they become 0 and 1.
    const u32 k = MATH_Rand32(rng, 3) + 1;
    const u32 d = MATH_Rand32(rng, 2);
    p[d] = (u16)(k % 3);
    p[(d + 1) % 2] = (u16)((k + 1) % 3);
    // In 5 of 100 cases one of the two is replaced by 3. The second draw happens just in those
    // cases, which shifts the later draws.
    if (MATH_Rand32(rng, 100) < 5) p[MATH_Rand32(rng, 2)] = 3;
    break;
  }
  case 3: {
    const u32 r = MATH_Rand32(rng, 100);
    // The shares are common to the shop rows; the value picks the row and this draw the column
    // within it.
    const u32 d = FirstPast(r, SHOP_WEIGHTS, 1, [](u32 k) { return (u32)sShopWeights[k]; });
    const FestWeighted &pair = sShopItems[RowOf(value, SHOP_ROWS)][d];
    p[0] = pair.value;
    p[2] = pair.weight;
    break;
  }
  case 6: {
    // Needs i below the six columns, or no free one would be left to draw.
    drawn[i] = (u16)DrawExcluding(rng, BATTLE_PARAMS, drawn, i);
    p[0] = sBattleParams[RowOf(value, BATTLE_ROWS)][drawn[i]];
    break;
  }
  case 7: {
    const FestWeighted *row = sWeightedParams[RowOf(value, WEIGHTED_ROWS)];
    const u32 r = MATH_Rand32(rng, 100);
    p[0] = row[FirstPast(r, WEIGHTED_PARAMS, 1, [row](u32 k) { return (u32)row[k].weight; })].value;
    break;
  }
  case 8: {
    // The indexes differ, but two people can still get the same species if the list names it
    // twice.
    drawn[i] = (u16)DrawExcluding(rng, SpeciesEntries(w), drawn, i);
    p[0] = w->species[drawn[i]];
    break;
  }
  default: break;
  }
}

// For target 8 the species list must be loaded first, as an empty list places nobody. Afterwards
// chosen[i] and params[i] describe the same person.
void FesMissionPeople_ChooseInZone(FestPeopleWork *w, const FestMissionConfig *c, EventData *ed, u32 zone) {
  std::memset(w->params, 0, sizeof w->params);
  MATHRandContext32 rng;
  if (BeginZone(w, c, ed, zone, true, &rng) == 0) return;
  u32 count = ChosenCount(&rng, c, zone, sActorCounts, FEST_PEOPLE, w->candidateCount);
  // A species list shorter than the people places as many as it holds.
  if (Target(c) == 8 && count > SpeciesEntries(w)) count = SpeciesEntries(w);
  w->chosenCount = (u8)count;
  if (count == 0) return;
  u16 drawn[FEST_PEOPLE] = {};
  for (u32 i = 0; i < count; i++) {
    w->chosen[i] = (u8)FestMission_RandExcluding(&rng, w->candidateCount, w->chosen, i);
    ChooseParams(w, &rng, c, i, drawn);
  }
  AddZone(w->history, &w->historyCount, zone, count, &FestPeopleHistory::done);
}

static const FestPerson *Person(const FestMissionConfig *c) {
  const u32 target = Target(c);
  if (target >= PEOPLE_TARGETS || sPeopleSets[target].count == 0) return nullptr;
  const FestPeopleSet &set = sPeopleSets[target];
  // A value past the set falls back to the first person. Target 2 with a count of 6 and value 4
  // reads entry 2 + 4 = 6 of the block.
  const u32 at = set.count == 1 || Value(c) >= set.count ? 0 : Value(c);
  const FestPerson *person = set.people + at;
  // The lists lie in one block; a count past it reads no person.
  return person >= sTargetPeople && person < sTargetPeople + sizeof sTargetPeople / sizeof *sTargetPeople ? person
                                                                                                          : nullptr;
}

// Returns the person's sale value itself, not just 0 or 1, and 0 when the mission has no person.
u32 FesMissionPeople_IsOnSale(const FestMissionConfig *c) {
  const FestPerson *p = Person(c);
  return p ? p->saleValue : 0;
}

u32 FesMissionPeople_GetObjCode(FestPeopleWork *, const FestMissionConfig *c) {
  const FestPerson *p = Person(c);
  return p ? p->objCode : 0;
}

FestPeopleHistory *FesMissionPeople_GetZone(FestPeopleWork *w, u32 zone) {
  const s32 n = w->historyCount < (s32)FEST_HISTORY ? w->historyCount : (s32)FEST_HISTORY;
  for (s32 i = 0; i < n; i++)
    if (w->history[i].zone == zone) return &w->history[i];
  // The result is never null: a zone that is not listed gets the first entry. Just after a choice
  // that placed people, the zone is listed, because AddZone has run.
  return &w->history[0];
}

u16 FesMissionPeople_GetAnswer(u32 index) { return index < ANSWERS ? FesMissionPeople_Answers[index] : 0; }

// Creates the chosen people as actors. The index i ties together the flag, the candidate, the
// parameters, the actor ID and the actor slot, so people who are left out keep their number free.
void FesMissionPeople_PlaceActors(FestPeopleWork *w, const FestMissionConfig *c, FldActSys *actors) {
  const FestPerson *person = Person(c);
  if (!actors || !person) return;
  const FestPeopleHistory *h = FesMissionPeople_GetZone(w, w->zone);
  const u32 count = w->chosenCount < FEST_PEOPLE ? w->chosenCount : (u32)FEST_PEOPLE;
  // Slots of people who are not created stay null instead of pointing to actors of an earlier
  // zone.
  std::memset(w->actors, 0, sizeof w->actors);
  for (u32 i = 0; i < count; i++) {
    // Someone already dealt with is not placed again, and an index past the gathered candidates is
    // passed over.
    if (h->done[i] || w->chosen[i] >= w->candidateCount) continue;
    const BGEntity &proxy = w->candidates[w->chosen[i]];
    ZoneNPC npc;
    std::memset(&npc, 0, sizeof npc);
    npc.id = (u16)(PERSON_ACTOR_ID + i);
    npc.objCode = person->objCode;
    npc.movement = proxy.form == 0 ? MOVE_GRID : MOVE_RAIL;
    // One script per target, in a row: target 3 runs script 10789.
    npc.script = (u16)(PERSON_SCRIPT + Target(c));
    npc.direction = PERSON_DIRECTION;
    for (u32 k = 0; k < 3; k++) npc.param[k] = w->params[i][k];
    if (proxy.form == 0) {
      // Form 0 is a grid place. The height becomes fixed point with 12 fractional bits, so 2 turns
      // into 8192.
      ZoneNPC_SetGridPos(&npc, (u16)proxy.a, (u16)proxy.b, proxy.height * 4096);
    } else {
      u8 raw[sizeof proxy];
      // For a rail place the entry's bytes 8 to 13 are read as three u16, another reading of the
      // same record, hence the copy into raw bytes.
      std::memcpy(raw, &proxy, sizeof raw);
      ZoneNPC_SetRailPos(&npc, Get<u16>(raw, 8), Get<u16>(raw, 10), Get<u16>(raw, 12));
    }
    FieldActor *actor = CreateNewActorByEntity(actors, &npc, w->zone, nullptr);
    if (actor) SetActorMovementFlag(actor, PERSON_MOVE_FLAG);
    w->actors[i] = actor;
  }
}

void FesMissionPeople_LoadSpecies(QJL_ArcTool *archive, const FestMissionConfig *c, FestPeopleWork *w) {
  // Zero first, so other targets and a missing archive leave an empty list.
  w->speciesBytes = 0;
  u32 member;
  if (Target(c) == 5) member = MEMBER_SPECIES_5;
  else if (Target(c) == 8) member = Value(c) + 2;
  else return;
  if (!archive) return;
  u32 length = QJL_ArcToolGetDataLength(archive, member);
  if (length > FEST_SPECIES_BYTES) length = FEST_SPECIES_BYTES;
  // A trailing odd byte is dropped, so 7 bytes give 6, or three species.
  length &= ~1u;
  if (length) QJL_ArcToolReadRange(archive, member, 0, length, w->species);
  w->speciesBytes = length;
}

void FestMission_OnZoneEnter(GameSystem *system, u32 zone) {
  LinkFestival *fest = system ? GSYS_GetLinkFestival(system) : nullptr;
  // Without a festival or a running mission the zone is left alone and the work keeps its content.
  if (!fest || !getStatusOfFesMission(fest)) return;
  const FestMissionConfig *c = GetFestMissionCfg(fest);
  GameData *gd = GSYS_GetGameData(system);
  EventData *ed = GameData_GetEventData(gd);
  // One buffer serves both mission types; the type in the configuration decides which structure it
  // is read as.
  u8 *work = LinkFestival_GetMissionWork(fest);
  if (c->kind[0] == FEST_TYPE_SPOTS) {
    FestSparkle_PlaceInZone((FestSparkleWork *)work, c, ed, zone);
  } else if (c->kind[0] == FEST_TYPE_PEOPLE) {
    FestPeopleWork *w = (FestPeopleWork *)work;
    w->festival = fest;
    FesMissionPeople_ChooseInZone(w, c, ed, zone);
    if (w->chosenCount) FesMissionPeople_PlaceActors(w, c, GameData_GetActorSystem(gd));
  }
}

// ---------------------------------------------------------------- hidden people

BOOL FesMissionHollow_IsActive(const FestMissionConfig *c) { return Target(c) == 5 && Value(c) != 0; }

// Swaps each entry with one drawn from the whole list, not from the part still left. It takes
// exactly n draws, and another method would give a different order for the same seed.
static void Shuffle(MATHRandContext32 *rng, u8 *list, u32 n) {
  for (u32 i = 0; i < n; i++) {
    const u32 j = MATH_Rand32(rng, n);
    const u8 t = list[i];
    list[i] = list[j];
    list[j] = t;
  }
}

// Fills FEST_HOLLOW_PEOPLE records from the seed alone, with no draws skipped, so the result does
// not depend on the zone.
void FesMissionHollow_Setup(FesMissionHollowPerson *records, const FestMissionConfig *c) {
  std::memset(records, 0, sizeof(FesMissionHollowPerson) * FEST_HOLLOW_PEOPLE);
  MATHRandContext32 rng;
  FestMission_InitRand(Seed(c), 0, &rng);
  u8 list[HOLLOW_PLACES];
  for (u32 i = 0; i < HOLLOW_PLACES; i++) list[i] = (u8)i;
  Shuffle(&rng, list, HOLLOW_PLACES);
  const FestHollowRow none{};
  // A value past the table gives species 0 and form 0 instead of reading beyond the rows.
  const FestHollowRow &row = Value(c) < HOLLOW_ROWS ? sFesMissionHollowPeople[Value(c)] : none;
  for (u32 i = 0; i < FEST_HOLLOW_PEOPLE; i++) {
    // The places come from a shuffled list of 0 to 19, so no two people share one.
    records[i].place = list[i];
    records[i].one = 1;
    records[i].species = row.species;
    records[i].form = row.form;
  }
  Shuffle(&rng, list, HOLLOW_PLACES);  // unused, but the draws keep the sequence of the linked machines
  // The list is reused for record numbers. After the shuffle its first two entries differ, so
  // exactly two records get marked.
  for (u32 i = 0; i < FEST_HOLLOW_PEOPLE; i++) list[i] = (u8)i;
  Shuffle(&rng, list, FEST_HOLLOW_PEOPLE);
  records[list[0]].marked = 1;
  records[list[1]].marked = 1;
}

// ---------------------------------------------------------------- the mission application

namespace {

enum : u32 {
  OVL_FMISSION_APP = 309,
  OVL_FEST_MISSION_START = 157,
  LEAVE_FRAMES = 70,
  WARP_FRAMES = 30,
  COMM_KIND_SEARCHING = 1,
  COMM_KIND_TESSARI = 2,
  NET_PLAYERS = 3,
  SUBSCREEN_HUB = 0,
};

enum : BOOL { WAIT = 0, END = 1 };

// Returning WAIT ends this call, so the next step runs on the following one.
BOOL Next(int *seq) {
  ++*seq;
  return WAIT;
}

struct FestivalEventWork {
  GameSystem *system;
  GameData *gameData;
  SaveControl *save;
  // Kept in the event's work because the queued application gets a pointer to it and needs it
  // beyond the step that fills it.
  FestivalAppParam param;
  u32 mode;
  GameCommSys *comm;
  // Remembers that this event paused the search, so that it does not resume a pause made
  // elsewhere.
  BOOL searchPaused;
};

struct RotadaMissionWork {
  s32 frames;
};

}  // namespace

GameEvent *EventFestival_Create(GameSystem *system, void *mode) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventFestival_Callback, sizeof(FestivalEventWork));
  FestivalEventWork *w = (FestivalEventWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->system = system;
  w->gameData = GSYS_GetGameData(system);
  w->save = GameData_GetSaveControl(w->gameData);
  // The mode is read here and the pointer is not kept; null means mode 0.
  w->mode = mode ? *(const u32 *)mode : 0;
  w->comm = GSYS_GetGameCommSystem(system);
  return event;
}

BOOL EventFestival_Callback(GameEvent *event, int *seq, void *work) {
  FestivalEventWork *w = (FestivalEventWork *)work;
  // Fetched on each call, because the field is closed in step 1 and opened again in step 5, and a
  // stored pointer would go stale.
  Field *field = GSYS_GetField(w->system);
  const u32 effect = w->mode != 0 ? 1 : 0;
  switch (*seq) {
  case 0:
    GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(w->system, field, effect, 0));
    // The search is paused just when the network is up, communication is in the searching state
    // and no change of state is under way.
    if (QJL_NetIsInitialized() && w->comm && Field_GetCommKind(w->comm) == COMM_KIND_SEARCHING &&
        !GameCommSys_IsTransitioning(w->comm)) {
      NetWhpipe_SetSearchPaused(TRUE);
      w->searchPaused = TRUE;
    }
    return Next(seq);
  case 1:
    // Ends the mission while the field still exists; the close event follows.
    if (w->mode == 1) FesGimmick_EndMission(Field_GetFesGimmick(field));
    GameEvent_ChainNext(event, CreateFieldCloseEvent(w->system, field));
    return Next(seq);
  case 2: {
    // Lowered for the time of the application; step 5 restores it.
    FieldSnd_DuckVolume(GameData_GetFieldSoundSystem(w->gameData), GameSystem_GetISS(w->system));
    LinkFestival *fest = GSYS_GetLinkFestival(w->system);
    w->param = {w->system, w->gameData, w->mode, fest, fest ? GetFestMissionCfg(fest) : nullptr,
                FestRecords_GetFromSave(w->save)};
    GSYS_QueueProc(w->system, OVL_FMISSION_APP, &FMISSION_APP_PROC_FUNCTIONS, &w->param);
    return Next(seq);
  }
  // Stays here until the process manager reports state 0, so the field is not reopened under the
  // application.
  case 3: return GSYS_GetProcMgrState(w->system) == 0 ? Next(seq) : WAIT;
  case 4:
    if (w->mode == 1) {
      LinkFestival *fest = GSYS_GetLinkFestival(w->system);
      const s32 bgm = fest ? LinkFestival_GetNormalChangeBGMID(fest) : -1;
      // A music number of -1 means there is nothing to change to, so no event is chained.
      if (bgm != -1) GameEvent_ChainNext(event, EventBGMPlay_Create(w->system, bgm));
    }
    return Next(seq);
  case 5:
    FieldSnd_RestoreVolume(GameData_GetFieldSoundSystem(w->gameData), GameSystem_GetISS(w->system));
    GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(w->system));
    return Next(seq);
  case 6:
    // Mode 0 gets no subscreen change and no entrance transition at this point.
    if (w->mode != 0) {
      FieldSubscreen_ChangeImm(Field_GetSubscreen(field), SUBSCREEN_HUB);
      GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(w->system, field, effect, 0, 1, 0, 0));
    }
    return Next(seq);
  default:
    if (w->searchPaused && QJL_NetIsInitialized() && w->comm && Field_GetCommKind(w->comm) != 0) {
      NetWhpipe_SetSearchPaused(FALSE);
      w->searchPaused = FALSE;
    }
    return END;
  }
}

// ---------------------------------------------------------------- the mission start from the hub

GameEvent *EventRotadaMission_Create(GameSystem *system) {
  // The work is cleared because step 3 counts from zero.
  GameEvent *event = GameEvent_Create(system, nullptr, EventRotadaMission_Callback, sizeof(RotadaMissionWork));
  std::memset(GameEvent_GetData(event), 0, sizeof(RotadaMissionWork));
  return event;
}

BOOL EventRotadaMission_Callback(GameEvent *event, int *seq, void *work) {
  RotadaMissionWork *w = (RotadaMissionWork *)work;
  GameSystem *system = GameEvent_GetGameSystem(event);
  GameData *gd = GSYS_GetGameData(system);
  LinkFestival *fest = GSYS_GetLinkFestival(system);
  switch (*seq) {
  case 0: {
    DisableAllActorsMovement(GameData_GetActorSystem(gd));
    // The configuration followed by one u32 that stays zero. Without a festival the whole request
    // is zero.
    u8 request[sizeof(FestMissionConfig) + sizeof(u32)] = {};
    if (fest) std::memcpy(request, GetFestMissionCfg(fest), sizeof(FestMissionConfig));
    GameEvent_ChainNext(event, GameEvent_CreateOverlayDelegate(system, OVL_FEST_MISSION_START, EventFestMissionStart_Create, request));
    return Next(seq);
  }
  case 1: {
    GimmickRotadaLevels_PlayStartEffect(system);
    GameCommSys *comm = GSYS_GetGameCommSystem(system);
    // Unless communication is in kind 2, the stored positions of the three network players go back
    // to the origin; IDs without a player state are skipped.
    if (!comm || GameCommSys_BootCheck(comm) != COMM_KIND_TESSARI) {
      const VEC_Vec origin = {0, 0, 0};
      for (u32 id = 0; id < NET_PLAYERS; id++)
        if (PlayerState *p = GameData_GetPlayerStateByNetID(gd, id)) PlayerState_SetWPos(p, &origin);
    }
    return Next(seq);
  }
  case 2: {
    Field *field = GSYS_GetField(system);
    return field && Field_CheckMapLoadFinished(field) ? Next(seq) : WAIT;
  }
  case 3:
    // Tests before counting, so the counts 0 to 69 wait and the effect plays on the 71st call.
    if (w->frames++ < (s32)LEAVE_FRAMES) return WAIT;
    GimmickRotadaLevels_PlayLeaveEffect(system);
    // Step 4 uses the same counter and needs it at zero.
    w->frames = 0;
    return Next(seq);
  case 4:
    // Counts before testing, so 1 to 30 wait and the warp is chained on the 31st call.
    if (++w->frames <= (s32)WARP_FRAMES) return WAIT;
    GameEvent_ChainNext(event, EventTessariWarp_CreateOut(system));
    return Next(seq);
  default:
    // Starts the timer in the last step, so the waits and effects before it do not use up mission
    // time. Movement, stopped in step 0, comes back here as well.
    if (fest) LinkFestival_StartTimer(fest);
    EnableAllActorsMovement(GameData_GetActorSystem(gd));
    return END;
  }
}

} // namespace QZ_NS
