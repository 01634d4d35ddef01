// The visitor town's residents: their records, the daily fall of their
// levels, moving out, the zone entry's bonus and the people of a lobby
// zone. Archive 154 is ROM input: a record shorter than its 48 bytes reads
// zeros past its end, and the picks of a new town stop when the weights
// left come to nothing.
#include "m1/resort.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/arc.h"
#include "m1/edition.h"
#include "m1/event_work.h"
#include "m1/field_actor.h"
#include "m1/field_status.h"
#include "m1/font.h"
#include "m1/game_data.h"
#include "m1/game_entry.h"
#include "m1/game_system.h"
#include "m1/main.h"
#include "m1/player_info.h"
#include "m1/player_save.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// Keeps a town's two lists, residents and departed, and moves people between them. A new game
// fills both by weighted draws without repeats. The daily update lowers levels and sends away
// those who fall below zero, and zone changes carry out departures that were held back while the
// player stood in town. On entering a lobby zone the lists become temporary person records for the
// actor system, and residents of the player's own town get a visit bonus. Walks over the lists
// skip entries that are empty or invalid, and archive records read by id supply weights, levels,
// scripts and visitor values.
QZ_MACHDATA char resort_residents_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "resort_residents_sFileName", resort_residents_sFileName, "u8")
// The visitors' person record, as a lobby zone's event data would list it.
QZ_MACHDATA ZoneNPC resort_residents_sVisitorTemplate;
QZ_ASSET(QZ_GAME_CODE, "resort_residents_sVisitorTemplate", resort_residents_sVisitorTemplate, "u16*12,u32,u16*2,fx32")

namespace {

constexpr HeapID kNewGameHeap = 1;
// Levels fall by 5 a day and at most 21 days count, so one update takes off between 5 and 105.
constexpr u32 kDailyFall = 5, kDailyFallDays = 21;
// Each bonus has its own daily flag, so it is given at most once between two daily updates.
constexpr u32 kVisitBonus = 3, kTalkBonus = 10;
constexpr u16 kMoveCodeResident = 3;
constexpr u32 kMorvaneVersion = 21;

// The status byte holds two values: the low four bits are nonzero for a taken entry, the high four
// bits are the owner kind.
u32 Occupancy(const CityResident *rec) { return rec->status & 0x0F; }

// Anything but the departed constant gives the residents, so CITY_LIST_BOTH must not be passed
// here; CityState_HasResident loops over the lists instead.
CityResident *ListOf(CityState *city, u32 list) {
  return list == CITY_LIST_DEPARTED ? city->departed : city->residents;
}
const CityResident *ListOf(const CityState *city, u32 list) {
  return list == CITY_LIST_DEPARTED ? city->departed : city->residents;
}

// CityState_CreateResidentNPCs sets just some fields of its person records, so it counts on this
// memory coming back zeroed.
void *Allocate(HeapID heap, u32 size) {
  return QJL_HeapAllocate((HeapID)(heap | HEAPID_TAIL), size, TRUE, resort_residents_sFileName, __LINE__);
}

// Uses the same numbering as a town's kind.
u32 Edition() { return kIsMorvane ? 0 : 1; }

// Whether the id is already in either list.
BOOL IsResidentIDUsed(const CityState *city, u32 id) { return CityState_HasResident(city, id, CITY_LIST_BOTH); }

// Walks the unused ids in order, adding their weights until the sum passes
// r; CITY_RESIDENT_IDS when the weights run out first.
u32 PickWeightedResident(const CityState *city, CityResidentData *data, u32 r) {
  // With free ids 0, 1 and 2 weighing 10, 20 and 5, r from 0 to 9 picks id 0, 10 to 29 id 1, and
  // 30 to 34 id 2. The comparison is strict, so an id of weight 0 is not picked.
  u32 sum = 0;
  for (u32 id = 0; id < CITY_RESIDENT_IDS; id++) {
    if (IsResidentIDUsed(city, id)) continue;
    CityResidentData_Load(data, id);
    sum += CityResidentData_Field16(CityResidentData_Get(data), CITY_DATA_WEIGHT_AT);
    if (sum > r) return id;
  }
  return CITY_RESIDENT_IDS;
}

// One weighted pick into the first free entry of `list`; FALSE when nobody
// is left to pick.
BOOL PickInto(CityState *city, CityResidentData *data, u32 *weightLeft, u32 list, BOOL levelFromData,
              const PlayerInfo *player) {
  // Stops before a draw from an empty range.
  if (*weightLeft == 0) return FALSE;
  const u32 id = PickWeightedResident(city, data, QJL_RandomLC(*weightLeft));
  if (id >= CITY_RESIDENT_IDS) return FALSE;
  CityResidentData_Load(data, id);
  const u8 *rec = CityResidentData_Get(data);
  // Starting levels differ by town kind. Without levelFromData, as for the departed of a new game,
  // the level is 0.
  const u32 level = levelFromData
                        ? CityResidentData_Field16(rec, city->kind == 0 ? CITY_DATA_LEVEL_KIND0_AT : CITY_DATA_LEVEL_KIND1_AT)
                        : 0;
  // A higher level is capped because CityResident_IsValid would reject it and the new entry would
  // count as absent. In a town of kind 0 the player becomes the owner.
  CityResident_Init(CityList_GetFreeSlot(ListOf(city, list)), id, player, level > CITY_LEVEL_MAX ? CITY_LEVEL_MAX : level,
                    city->kind == 0);
  // The range shrinks by the picked weight, so the next draw still matches the sum over the ids
  // left: 35 minus a picked 20 leaves 15. It stops at 0 instead of wrapping.
  const u32 weight = CityResidentData_Field16(rec, CITY_DATA_WEIGHT_AT);
  *weightLeft = weight < *weightLeft ? *weightLeft - weight : 0;
  return TRUE;
}

}  // namespace

// ---------------------------------------------------------------- the resident data

u32 CityResidentData_Field16(const u8 *record, u32 at) {
  // Low byte first. A null record or a field reaching past byte 48 reads as 0.
  return record && at + 2 <= CITY_RESIDENT_DATA_BYTES ? (u32)(record[at] | record[at + 1] << 8) : 0;
}

// The reader owns its archive handle and a buffer for one record; CityResidentData_Close releases
// both. Passing 0 just gives it something to hold until the first real load.
CityResidentData *CityResidentData_Open(u32 member, HeapID heap) {
  auto *d = (CityResidentData *)Allocate(heap, sizeof(CityResidentData));
  d->arc = QJL_ArcSysCreateFileHandle(CITY_RESIDENT_ARCHIVE, (HeapID)(heap | HEAPID_TAIL));
  CityResidentData_Load(d, member);
  return d;
}

// Overwrites the one buffer, so a pointer from CityResidentData_Get shows the new record after
// this call.
void CityResidentData_Load(CityResidentData *d, u32 member) {
  if (!d) return;
  d->member = member;
  // Zeroed before the checks, so an id out of range leaves an all-zero record rather than the
  // previous resident's values.
  std::memset(d->buffer, 0, sizeof d->buffer);
  // The archive also holds layout, people and position tables, so a number past the resident ids
  // must not be read as a resident.
  if (!d->arc || member >= CITY_RESIDENT_IDS) return;
  const u32 size = member < QJL_ArcToolGetDataMax(d->arc) ? QJL_ArcToolGetMemberBytes(d->arc, member) : 0;
  if (size < CITY_RESIDENT_DATA_BYTES)
    std::fprintf(stderr, "qzport: resident data %u: %u bytes, short of %u; the rest reads 0\n", (unsigned)member,
                 (unsigned)size, (unsigned)CITY_RESIDENT_DATA_BYTES);
  QJL_ArcReadMemberHead(d->arc, CITY_RESIDENT_ARCHIVE, member, d->buffer, CITY_RESIDENT_DATA_BYTES);
}

// Points into the reader, so it must not be used after CityResidentData_Close.
const u8 *CityResidentData_Get(const CityResidentData *d) { return d ? d->buffer : nullptr; }

void CityResidentData_Close(CityResidentData *d) {
  if (!d) return;
  if (d->arc) QJL_ArcToolFree(d->arc);
  QJL_HeapFree(d);
}

// ---------------------------------------------------------------- records

void CityResident_Clear(CityResident *rec) { std::memset(rec, 0, sizeof *rec); }

// Keeps the old owner kind, owner id and name unless setOwner is given, so an entry cleared
// beforehand ends up with owner kind 0. All daily flags start set.
void CityResident_Init(CityResident *rec, u32 id, const PlayerInfo *owner, u32 level, BOOL setOwner) {
  rec->status = (u8)((rec->status & 0xF0) | 1);
  rec->id = (u8)id;
  rec->flags = CITY_DAILY_ALL;
  rec->level = (u8)level;
  if (setOwner && owner) CityResident_SetOwner(rec, owner);
}

void CityResident_SetOwner(CityResident *rec, const PlayerInfo *player) {
  // Sets owner kind 1 and keeps the occupancy bits: 0x01 becomes 0x11. From then on
  // CityResident_IsValid requires a terminated name.
  rec->status = (u8)((rec->status & 0x0F) | 0x10);
  rec->ownerId = player->id;
  std::memcpy(rec->name, player->name, sizeof rec->name);
}

u32 CityResident_GetOwnerKind(const CityResident *rec) { return rec->status >> 4; }
u32 CityResident_GetID(const CityResident *rec) { return rec->id; }

// Returns TRUE when the sum falls below zero, not when it lands on it: 5 - 5 gives level 0 and
// FALSE, 4 - 5 gives level 0 and TRUE. The daily update decides on departures by this result.
BOOL CityResident_AddValue(CityResident *rec, s32 delta) {
  const s32 v = (s32)rec->level + delta;
  if (v < 0) {
    rec->level = 0;
    return TRUE;
  }
  rec->level = (u8)(v > (s32)CITY_LEVEL_MAX ? (s32)CITY_LEVEL_MAX : v);
  return FALSE;
}

// No limit is applied, so the caller must stay within CITY_LEVEL_MAX; a higher level makes the
// record invalid and the resident absent.
void CityResident_SetValue(CityResident *rec, u32 value) { rec->level = (u8)value; }
BOOL CityResident_IsLeaving(const CityResident *rec) { return rec->level == 0; }
BOOL CityResident_IsLowValue(const CityResident *rec) { return rec->level <= CITY_LEVEL_LOW; }

// Does nothing once the talk flag is down; the daily update raises it again.
void CityResident_ApplyTalkBonus(CityResident *rec) {
  if (!(rec->flags & CITY_DAILY_TALK)) return;
  CityResident_AddValue(rec, kTalkBonus);
  rec->flags &= (u8)~CITY_DAILY_TALK;
}

BOOL CityResident_HasDailyFlag(const CityResident *rec) { return rec->flags & CITY_DAILY_ACTION ? TRUE : FALSE; }
void CityResident_ClearDailyFlag(CityResident *rec) { rec->flags &= (u8)~CITY_DAILY_ACTION; }

// Checks ranges, not occupancy: a zeroed record passes. The name matters once there is an owner,
// because it must end inside its array before it can be read as text.
BOOL CityResident_IsValid(const CityResident *rec) {
  if (rec->id >= CITY_RESIDENT_IDS || rec->level > CITY_LEVEL_MAX) return FALSE;
  if (CityResident_GetOwnerKind(rec) == 0) return TRUE;
  for (u16 c : rec->name)
    if (c == CHAR_EOM) return TRUE;
  return FALSE;
}

// A taken entry with bad fields counts as absent, so list walks skip it and CityList_GetFreeSlot
// may reuse it.
BOOL CityResident_IsPresent(const CityResident *rec) { return Occupancy(rec) && CityResident_IsValid(rec); }

// A bad record is wiped whole, not repaired field by field.
void CityResident_Sanitize(CityResident *rec) {
  if (!CityResident_IsValid(rec)) CityResident_Clear(rec);
}

// Entries move one place down and the last one drops out, so a caller who needs it must save it
// first.
void CityList_PushFront(CityResident *list, const CityResident *rec) {
  // Copied before the move, because rec may point into the same list and would then show its
  // neighbour's record.
  const CityResident copy = *rec;
  std::memmove(list + 1, list, (CITY_RESIDENTS - 1) * sizeof *list);
  list[0] = copy;
}

BOOL CityList_IsFull(const CityResident *list) {
  for (u32 i = 0; i < CITY_RESIDENTS; i++)
    if (!CityResident_IsPresent(&list[i])) return FALSE;
  return TRUE;
}

// A full list gives entry 0, which the caller then overwrites; test with CityList_IsFull where
// that matters.
CityResident *CityList_GetFreeSlot(CityResident *list) {
  for (u32 i = 0; i < CITY_RESIDENTS; i++)
    if (!CityResident_IsPresent(&list[i])) return &list[i];
  return &list[0];
}

// ---------------------------------------------------------------- the town

u32 CityState_CountResidents(const CityState *city, u32 list) {
  const CityResident *l = ListOf(city, list);
  u32 n = 0;
  for (u32 i = 0; i < CITY_RESIDENTS; i++) n += CityResident_IsPresent(&l[i]) ? 1 : 0;
  return n;
}

void CityState_ClearResidents(CityState *city) {
  for (CityResident &r : city->residents) CityResident_Clear(&r);
}
void CityState_ClearDeparted(CityState *city) {
  for (CityResident &r : city->departed) CityResident_Clear(&r);
}

// Present entries close up in order: those at 0, 2 and 5 end at 0, 1 and 2. The target index never
// passes the source, so no record is overwritten before it is read.
void CityState_CompactList(CityState *city, u32 list) {
  CityResident *l = ListOf(city, list);
  u32 to = 0;
  for (u32 i = 0; i < CITY_RESIDENTS; i++) {
    if (!CityResident_IsPresent(&l[i])) continue;
    // An entry already in place must be left alone, since the clear after the copy would erase it.
    if (i != to) {
      l[to] = l[i];
      CityResident_Clear(&l[i]);
    }
    to++;
  }
  // Also wipes taken but invalid entries, which the loop above skipped.
  for (u32 i = to; i < CITY_RESIDENTS; i++) CityResident_Clear(&l[i]);
}

// Matches present entries, so the id 0 of an empty entry is not mistaken for resident 0.
BOOL CityState_HasResident(const CityState *city, u32 id, u32 lists) {
  for (u32 list = CITY_LIST_RESIDENTS; list <= CITY_LIST_DEPARTED; list++) {
    if (lists != CITY_LIST_BOTH && lists != list) continue;
    const CityResident *l = ListOf(city, list);
    for (u32 i = 0; i < CITY_RESIDENTS; i++)
      if (CityResident_IsPresent(&l[i]) && l[i].id == id) return TRUE;
  }
  return FALSE;
}

// Tests occupancy directly, because CityResident_IsPresent would pass over the very records looked
// for here. The departed list is not checked.
BOOL CityState_IsCityValid(const CityState *city) {
  if (city->set == 1 && city->kind >= CITY_KIND_UNSET) return FALSE;
  for (const CityResident &r : city->residents)
    if (Occupancy(&r) && !CityResident_IsValid(&r)) return FALSE;
  return TRUE;
}

BOOL CityState_IsSet(const CityState *city) { return city->set != 0 && CityState_IsCityValid(city); }

// A kind above 1 belongs to no edition, so the zone settings stay as they are.
u32 CityState_ApplyVersionZones(const CityState *city) {
  if (city->kind <= 1) {
    SetAllowVersionSpecificZone(0, city->kind);
    SetAllowVersionSpecificZone(1, city->kind);
  }
  return city->kind;
}

// In a town of kind 1 the pair comes from the first resident, so the list must be filled before
// this runs.
void CityState_InitDailyPair(CityDaily *daily, const CityState *city, HeapID heap) {
  if (city->kind != 1) {
    daily->a = 0;
    daily->b = 10;
    return;
  }
  CityResidentData *data = CityResidentData_Open(city->residents[0].id, heap);
  daily->a = (u16)CityResidentData_Field16(CityResidentData_Get(data), CITY_DATA_VISITOR_VALUE_AT);
  daily->b = (u16)CityResidentData_Field16(CityResidentData_Get(data), CITY_DATA_DAILY_B_AT);
  CityResidentData_Close(data);
}

void CityState_FillForNewGame(CityState *city, const PlayerInfo *player, HeapID heap) {
  // Kind and owner come first because the picks below read the kind for starting levels and
  // ownership.
  city->set = 1;
  city->kind = (u16)Edition();
  city->owner = player->id;
  CityResidentData *data = CityResidentData_Open(0, heap);
  // The weights of the ids still free (in a new town all 30: the game's
  // records add up to 462), so every draw names somebody.
  u32 weightLeft = 0;
  for (u32 id = 0; id < CITY_RESIDENT_IDS; id++) {
    if (IsResidentIDUsed(city, id)) continue;
    CityResidentData_Load(data, id);
    weightLeft += CityResidentData_Field16(CityResidentData_Get(data), CITY_DATA_WEIGHT_AT);
  }
  // Ten residents are drawn, then three departed. Both lists count as used ids, so the thirteen
  // people are all different.
  for (u32 i = 0; i < CITY_RESIDENTS; i++)
    if (!PickInto(city, data, &weightLeft, CITY_LIST_RESIDENTS, TRUE, player)) break;
  for (u32 i = 0; i < 3; i++)
    if (!PickInto(city, data, &weightLeft, CITY_LIST_DEPARTED, FALSE, player)) break;
  CityResidentData_Close(data);
}

void CityState_DailyUpdate(GameData *gd, int days, HeapID heap) {
  auto *city = (CityState *)GameData_GetMyCityState(gd);
  // Fewer than one day counts as one and more than 21 as 21: 0 days take off 5, 3 days 15, 40 days
  // 105.
  const u32 span = days < 1 ? 1 : (u32)days > kDailyFallDays ? kDailyFallDays : (u32)days;
  const s32 fall = (s32)(kDailyFall * span);
  // Counted once before the loop; the people leaving in this update are added through moved.
  const u32 departed = CityState_CountResidents(city, CITY_LIST_DEPARTED);
  const BOOL inTown = IsZoneVisitorTown(PlayerState_GetZoneID(GameData_GetPlayerState(gd)));
  u32 moved = 0;
  for (CityResident &r : city->residents) {
    if (!CityResident_IsPresent(&r)) continue;
    // Renewed before the level is tested, so those who stay can earn their bonuses again.
    r.flags = CITY_DAILY_ALL;
    if (!CityResident_AddValue(&r, -fall)) continue;
    // With the departed list full, the resident stays at level 1, since one more push would drop
    // somebody from its end. If 8 have departed, two more may leave and a third gets level 1.
    if (departed + moved >= CITY_RESIDENTS) {
      CityResident_SetValue(&r, 1);
      continue;
    }
    // A resident isn't taken away while the player is in town. The level stays 0, by which
    // CityState_ApplyDepartures finds them, and without the visit and talk flags no bonus can
    // raise it before then.
    if (inTown) {
      r.flags = CITY_DAILY_ACTION;  // leaves at the next zone entry
    } else {
      CityList_PushFront(city->departed, &r);
      CityResident_Clear(&r);
    }
    // Counts held-back departures too, so their places in the departed list stay reserved.
    moved++;
  }
  // Closes the gaps, because CityState_GetResidentPagePairs takes the first entries by index.
  CityState_CompactList(city, CITY_LIST_RESIDENTS);
  CityVisitors *visitors = GameData_GetCityVisitors(gd);
  // Yesterday's visitors go in either kind of town; new ones are drawn for kind 1 alone.
  CityVisitors_Reset(visitors);
  if (city->kind == 1) {
    CityResidentData *data = CityResidentData_Open(0, heap);
    u32 present = 0;
    for (const CityResident &r : city->residents) {
      if (!CityResident_IsPresent(&r)) continue;
      present++;
      CityResidentData_Load(data, r.id);
      const u8 *rec = CityResidentData_Get(data);
      // The chance is a percentage rolled once per resident. The slot is random too, and
      // CityVisitors_SetSlot refuses a taken one, so a second visitor drawn to the same slot
      // doesn't come.
      if (QJL_RandomLC(100) < rec[CITY_DATA_VISITOR_CHANCE_AT])
        CityVisitors_SetSlot(visitors, (s16)CityResidentData_Field16(rec, CITY_DATA_VISITOR_VALUE_AT),
                             QJL_RandomLC(CITY_VISITORS));
    }
    if (present) {
      // One draw makes two choices: f / 3 picks the resident and f % 3 one of that resident's
      // three values. With 4 present, f = 7 gives the third present resident and the second value,
      // 2 bytes past the first.
      const u32 f = QJL_RandomLC(3 * present);
      u32 k = 0;
      for (const CityResident &r : city->residents) {
        if (!CityResident_IsPresent(&r)) continue;
        // The counter moves for present entries alone, so it matches the range of the draw.
        if (k++ != f / 3) continue;
        CityResidentData_Load(data, r.id);
        const u8 *rec = CityResidentData_Get(data);
        CityDaily *daily = GameData_GetCityDaily(gd);
        daily->b = (u16)CityResidentData_Field16(rec, CITY_DATA_DAILY_B_AT + 2 * (f % 3));
        daily->a = (u16)CityResidentData_Field16(rec, CITY_DATA_VISITOR_VALUE_AT);
        break;
      }
    }
    CityResidentData_Close(data);
  }
}

// Moves out those at level 0 once the player is outside the town; inside it, the list is just
// compacted.
void CityState_ApplyDepartures(GameData *gd) {
  auto *city = (CityState *)GameData_GetMyCityState(gd);
  const BOOL inTown = IsZoneVisitorTown(PlayerState_GetZoneID(GameData_GetPlayerState(gd)));
  for (CityResident &r : city->residents) {
    if (!CityResident_IsPresent(&r) || !CityResident_IsLeaving(&r) || inTown) continue;
    // Pushed before the clear, which would otherwise leave an empty record to move.
    CityList_PushFront(city->departed, &r);
    CityResident_Clear(&r);
  }
  CityState_CompactList(city, CITY_LIST_RESIDENTS);
}

// Gives 3 levels on the first entry after a daily update; the flag blocks it on later entries.
void CityState_ApplyZoneEntryBonus(CityState *city) {
  for (CityResident &r : city->residents) {
    if (!CityResident_IsPresent(&r) || !(r.flags & CITY_DAILY_VISIT)) continue;
    CityResident_AddValue(&r, kVisitBonus);
    r.flags &= (u8)~CITY_DAILY_VISIT;
  }
}

// Expects a compact list: when there is room, the entry that the push drops from the end is then
// an empty one.
void CityState_AddResidentEx(CityState *city, const PlayerInfo *player, const CityResident *rec, BOOL setOwner) {
  if (CityList_IsFull(city->residents)) {
    // In a full town the last resident makes room by moving to the front of the departed.
    CityList_PushFront(city->departed, &city->residents[CITY_RESIDENTS - 1]);
    CityResident_Clear(&city->residents[CITY_RESIDENTS - 1]);
  }
  CityList_PushFront(city->residents, rec);
  // Set on the list's own copy, so the record passed in keeps its owner.
  if (setOwner && player) CityResident_SetOwner(&city->residents[0], player);
}

// A town of kind 0 makes the player the owner; in other kinds the newcomer keeps the owner it came
// with.
void CityState_AddResident(CityState *city, const PlayerInfo *player, const CityResident *rec) {
  CityState_AddResidentEx(city, player, rec, city->kind == 0);
}

void CityState_Sanitize(CityState *city, const PlayerInfo *owner) {
  // The set flag is settled first because the kind depends on it: a town not set loses its kind,
  // and a set one without a valid kind gets it from the owner's version.
  if (city->set > 1) city->set = 1;
  if (city->set == 0 && city->kind != CITY_KIND_UNSET) city->kind = CITY_KIND_UNSET;
  else if (city->set != 0 && city->kind >= CITY_KIND_UNSET)
    city->kind = IntrudeComm_ResolveVersion(owner->version, owner->id) == kMorvaneVersion ? 0 : 1;
  for (CityResident &r : city->residents) CityResident_Sanitize(&r);
}

// A page covers two residents with two values each, so out needs room for four. With 3 present,
// page 1 has just residents[2] and count becomes 2; a page past the end gives 0.
void CityState_GetResidentPagePairs(const CityState *city, u16 *out, u32 *count, u32 page, HeapID heap) {
  *count = 0;
  const u32 present = CityState_CountResidents(city, CITY_LIST_RESIDENTS);
  CityResidentData *data = CityResidentData_Open(0, heap);
  for (u32 i = 2 * page; i < 2 * page + 2 && i < present; i++) {
    CityResidentData_Load(data, city->residents[i].id);
    for (u32 k = 0; k < 2; k++)
      out[(*count)++] = (u16)CityResidentData_Field16(CityResidentData_Get(data), CITY_DATA_PAGE_VALUES_AT + 2 * k);
  }
  CityResidentData_Close(data);
}

// ---------------------------------------------------------------- the lobby's people

ZoneNPC *CityState_CreateResidentNPCs(const CityState *city, BOOL linked, HeapID heap) {
  // The same choice of list as in ResortMap_SetCityState, so the people spawned match the map's
  // slots.
  const u32 list = linked ? CITY_LIST_DEPARTED : CITY_LIST_RESIDENTS;
  const u32 count = CityState_CountResidents(city, list);
  // No people gives null. Otherwise the caller frees the array and takes its length from
  // CityState_CountResidents on the same list.
  if (count == 0) return nullptr;
  auto *entries = (ZoneNPC *)Allocate(heap, count * sizeof(ZoneNPC));
  const u32 kind = city->kind ? 1 : 0;
  u8 positions[CITY_POSITIONS_BYTES];
  QJL_ArcReadMemberHead(nullptr, CITY_RESIDENT_ARCHIVE, CITY_POSITIONS_MEMBER + kind, positions, sizeof positions);
  CityResidentData *data = CityResidentData_Open(0, heap);
  const CityResident *l = ListOf(city, list);
  u32 k = 0;
  for (u32 i = 0; i < CITY_RESIDENTS && k < count; i++) {
    if (!CityResident_IsPresent(&l[i])) continue;
    CityResidentData_Load(data, l[i].id);
    const u8 *rec = CityResidentData_Get(data);
    ZoneNPC &e = entries[k++];
    // CityActor_GetResidentIndex subtracts the same base to get the id back from an actor.
    e.uniqueId = (u16)(l[i].id + CITY_UID_RESIDENT);
    e.objCode = (u16)CityResidentData_Field16(rec, CITY_DATA_OBJ_CODE_AT);
    e.moveCode = kMoveCodeResident;
    // The script depends on both the town's kind and whether the resident is met in a linked
    // world.
    e.scriptId = (u16)CityResidentData_Field16(rec, linked ? (kind ? CITY_DATA_SCRIPT_VISIT1_AT : CITY_DATA_SCRIPT_VISIT0_AT)
                                                           : (kind ? CITY_DATA_SCRIPT_HOME1_AT : CITY_DATA_SCRIPT_HOME0_AT));
    // The place goes by list index, not by the running count, so a gap in the list doesn't move
    // the people after it.
    const u8 *at = CityPositions_GetResident(positions, i);
    ZoneNPC_SetGridPos(&e, at[0], at[1], 0);
  }
  CityResidentData_Close(data);
  return entries;
}

// Visitors appear in the player's own town of nonzero kind. The caller frees the array, whose
// length is CityVisitors_Count.
ZoneNPC *CityVisitors_CreateNPCs(const CityVisitors *visitors, BOOL linked, u32 kind, HeapID heap) {
  const u32 count = CityVisitors_Count(visitors);
  if (linked || kind == 0 || count == 0) return nullptr;
  auto *entries = (ZoneNPC *)Allocate(heap, count * sizeof(ZoneNPC));
  u8 positions[CITY_POSITIONS_BYTES];
  QJL_ArcReadMemberHead(nullptr, CITY_RESIDENT_ARCHIVE, CITY_POSITIONS_MEMBER + 1, positions, sizeof positions);
  u32 k = 0;
  for (u32 i = 0; i < CITY_VISITORS; i++) {
    if (!CityVisitors_IsSet(visitors, i)) continue;
    ZoneNPC &e = entries[k++];
    // The template is copied first and the visitor's own fields are written over it.
    e = resort_residents_sVisitorTemplate;
    // Unique id, spawn flag and place all follow the slot number, so empty slots before it don't
    // change them.
    e.uniqueId = (u16)(CITY_UID_VISITOR + i);
    e.spawnFlag = (u16)(CITY_VISITOR_FLAG + i);
    e.scriptId = (u16)CityVisitors_Get(visitors, i);
    const u8 *at = CityPositions_GetVisitor(positions, i);
    ZoneNPC_SetGridPos(&e, at[0], at[1], 0);
  }
  return entries;
}

// Adds the town's residents and visitors to the actor system. The two record arrays are temporary
// and are freed after each spawn.
void GameData_DeleteAllActors(GameData *gd, const ZoneSpawnInfo *location) {
  const BOOL linked = FieldStatus_GetInLinkedWorld(GameData_GetFieldStatus(gd)) ? TRUE : FALSE;
  const auto *town = (const CityState *)(linked ? GameData_GetCityState(gd, 0) : GameData_GetMyCityState(gd));
  auto *actors = (FldActSys *)GameData_GetFldActSys(gd);
  EventWork *work = GameData_GetEventWork(gd);
  if (ZoneNPC *people = CityState_CreateResidentNPCs(town, linked, kNewGameHeap)) {
    // The count must come from the same list the array was built from.
    SpawnAllZoneNPCs(actors, people, location->zone,
                     CityState_CountResidents(town, linked ? CITY_LIST_DEPARTED : CITY_LIST_RESIDENTS), work);
    QJL_HeapFree(people);
  }
  const CityVisitors *visitors = GameData_GetCityVisitors(gd);
  if (ZoneNPC *people = CityVisitors_CreateNPCs(visitors, linked, town->kind, kNewGameHeap)) {
    SpawnAllZoneNPCs(actors, people, location->zone, CityVisitors_Count(visitors), work);
    QJL_HeapFree(people);
  }
}

void GameData_UpdateCityForZone(GameData *gd, const ZoneSpawnInfo *location) {
  // Runs for every zone, since departures happen outside the town, and before the spawn, so nobody
  // who has left is placed again.
  CityState_ApplyDepartures(gd);
  if (!IsZoneMorvaneCityOrLunvaneForestLobby(location->zone)) return;
  GameData_DeleteAllActors(gd, location);
  if (!FieldStatus_GetInLinkedWorld(GameData_GetFieldStatus(gd)))
    CityState_ApplyZoneEntryBonus((CityState *)GameData_GetMyCityState(gd));
}

// The order is fixed: the town must be filled before its kind can open zones and its first
// resident can supply the daily pair.
void EventFieldFirst_SetupCity(GSYS *gsys) {
  GameData *gd = GSYS_GetGameData(gsys);
  auto *city = (CityState *)GameData_GetMyCityState(gd);
  CityState_FillForNewGame(city, (const PlayerInfo *)GetGameDataPlayerInfo(gd), kNewGameHeap);
  CityState_ApplyVersionZones(city);
  CityState_InitDailyPair(GameData_GetCityDaily(gd), city, kNewGameHeap);
}

// The saved town is already in the game data: only its edition's zones,
// which no save keeps, are opened or closed again.
void EventFieldContinue_SetupCity(GSYS *gsys) {
  CityState_ApplyVersionZones((const CityState *)GameData_GetMyCityState(GSYS_GetGameData(gsys)));
}

// An actor with a unique id below the base wraps to a huge number, which ResortMap_GetResidentSlot
// rejects as out of range.
u32 CityActor_GetResidentIndex(FldActor *actor) { return (u32)actor->uniqueId - CITY_UID_RESIDENT; }

// ---------------------------------------------------------------- visitors, the daily pair, positions

CityVisitors *GameData_GetCityVisitors(GameData *gd) { return (CityVisitors *)GameData_GetMyCity(gd); }
CityDaily *GameData_GetCityDaily(GameData *gd) { return (CityDaily *)GameData_GetOtherCity(gd); }

// Empty is -1, so 0 is a real value.
void CityVisitors_Reset(CityVisitors *v) {
  for (s16 &s : v->slots) s = -1;
}
// The first value in a slot wins; a taken slot or one out of range gives FALSE and changes
// nothing.
BOOL CityVisitors_SetSlot(CityVisitors *v, s16 value, u32 slot) {
  if (slot >= CITY_VISITORS || v->slots[slot] != -1) return FALSE;
  v->slots[slot] = value;
  return TRUE;
}
u32 CityVisitors_Count(const CityVisitors *v) {
  u32 n = 0;
  for (s16 s : v->slots) n += s != -1 ? 1 : 0;
  return n;
}
// A slot out of range reads as -1, so CityVisitors_IsSet calls it empty.
s16 CityVisitors_Get(const CityVisitors *v, u32 slot) { return slot < CITY_VISITORS ? v->slots[slot] : (s16)-1; }
BOOL CityVisitors_IsSet(const CityVisitors *v, u32 slot) { return CityVisitors_Get(v, slot) != -1; }

u32 CityDaily_GetA(const CityDaily *d) { return d->a; }
void CityDaily_IncA(CityDaily *d) { d->a++; }
void CityDaily_SetA(CityDaily *d, u32 a) { d->a = (u16)a; }
u32 CityDaily_GetB(const CityDaily *d) { return d->b; }
void CityDaily_SetB(CityDaily *d, u32 b) { d->b = (u16)b; }
void CityDaily_AddB(CityDaily *d) {
  // Steps of 10 stop once the value has reached the limit.
  if (d->b < CITY_DAILY_B_MAX) d->b = (u16)(d->b + 10);
}

// The table holds a byte pair per resident and then one per visitor: resident 3 is at bytes 6 and
// 7, visitor 2 at 24 and 25. The remainder keeps a large index inside its own part.
const u8 *CityPositions_GetResident(const u8 *positions, u32 i) { return positions + 2 * (i % CITY_RESIDENTS); }
const u8 *CityPositions_GetVisitor(const u8 *positions, u32 i) {
  return positions + 2 * CITY_RESIDENTS + 2 * (i % CITY_VISITORS);
}

}  // namespace QZ_NS
