// Friend groups and the rankings: the groups' names, ids and daily random
// values, and leader boards merged from other players' mixing records,
// the received entry of a player replacing the stored one and the six best
// values kept.
#include "e/friend_groups.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/frontier_save.h"
#include "e/game_stats.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/string_util.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Keeps the friend groups in one save block and the leader boards in another. The player's own
// values are gathered into a mixing record for others; records received from them are checked,
// joined with the stored board, sorted and cut to the board's length. There are two sets of
// boards, one for everybody and, RANKING_RECORDS further on, one for the joined group. Whoever
// changes a board must refresh the block's checksum afterwards, because fetching the block checks
// it. The view pages are separate heap copies that own their strings.
enum : u32 { BLOCK_GROUPS = 14, BLOCK_RANKINGS = 24, NAME_COMPARE = 9, GROUP_JOINED = 1, CANDIDATES_MAX = 11 };
enum : u16 { NAME_END = 0xFFFF };

BOOL NameEnds(const u16 *name) {
  for (u32 i = 0; i < FRIEND_GROUP_NAME_LENGTH; i++)
    if (name[i] == NAME_END) return TRUE;
  return FALSE;
}

// The names compared over their first nine units or up to a common end.
BOOL SameName(const u16 *a, const u16 *b) {
  for (u32 i = 0; i < NAME_COMPARE && i < FRIEND_GROUP_NAME_LENGTH; i++) {
    if (a[i] != b[i]) return FALSE;
    // Units after a common end are ignored, so leftovers behind a short name do not make two names
    // differ.
    if (a[i] == NAME_END) return TRUE;
  }
  return TRUE;
}

// The value is left out on purpose of the match, since a player's new value has to find the old
// entry. Two players with the same name and group id count as one.
BOOL SameEntry(const SaveRankingsEntry &a, const SaveRankingsEntry &b) {
  return a.groupId == b.groupId && SameName(a.name, b.name);
}

// Gives null for an index past the table, which makes it the range check for the functions below.
FriendGroupEntry *Group(FriendGroup *block, u32 i) { return i < FRIEND_GROUPS ? &block->entries[i] : nullptr; }

BOOL MixingIsSound(const RankingsMixing *m) {
  for (const SaveRankingsEntry &e : m->entries)
    if (!NameEnds(e.name)) return FALSE;
  return TRUE;
}

// Builds one board from received and stored entries. With group set, just entries of group g take
// part; otherwise g is not used.
void SortBoard(SaveRankingsEntry *board, const RankingsMixing *const *mixed, u32 nMixed, u32 record, BOOL group, u32 g) {
  // Must have room for all the mixed records plus a full board, as n is not checked against it.
  // Raise CANDIDATES_MAX together with RANKING_MIXED_MAX or RANKING_ENTRIES.
  SaveRankingsEntry list[CANDIDATES_MAX];
  u32 n = 0;
  for (u32 i = 0; i < nMixed; i++) {
    const SaveRankingsEntry &e = mixed[i]->entries[record];
    if (group && (e.groupId == 0 || e.groupId != g)) continue;
    list[n++] = e;
  }
  // Marks where the received entries end. Stored entries are compared with these alone, not with
  // each other.
  const u32 nA = n;
  for (u32 k = 0; k < RANKING_ENTRIES; k++) {
    const SaveRankingsEntry &e = board[k];
    // On a group board this also drops stored entries of another group, so entries from a former
    // group disappear at the next merge.
    if (!SaveRankingsEntry_IsInit(&e) || (group && e.groupId != g)) continue;
    BOOL replaced = FALSE;
    // A received entry wins even when its value is lower than the stored one, so the board follows
    // a player's latest value.
    for (u32 a = 0; a < nA && !replaced; a++) replaced = SameEntry(e, list[a]);
    if (!replaced) list[n++] = e;
  }
  // Exchange sort, largest value first: 5, 9, 7 becomes 7, 9, 5 and then 9, 7, 5. Equal values can
  // change places, so their order must not be relied on. Writing j + 1 < n keeps an empty list
  // from wrapping n - 1.
  for (u32 j = 0; j + 1 < n; j++)
    for (u32 i = n - 1; i > j; i--)
      if (list[j].value < list[i].value) {
        const SaveRankingsEntry t = list[j];
        list[j] = list[i];
        list[i] = t;
      }
  // The whole board is cleared first so that places past the last candidate end up empty; the
  // stored entries were already copied to the list.
  for (u32 k = 0; k < RANKING_ENTRIES; k++) SaveRankingsEntry_Init(&board[k]);
  for (u32 k = 0; k < n && k < RANKING_ENTRIES; k++) board[k] = list[k];
}

ViewRankingsPage *NewPage(u32 heapId) {
  ViewRankingsPage *page = static_cast<ViewRankingsPage *>(Heap_Alloc(heapId, sizeof(ViewRankingsPage)));
  // Zeroing sets the count to 0 and the names to null, which ViewRankingsPage_Delete depends on.
  if (page) std::memset(page, 0, sizeof *page);
  return page;
}

// Does not check for a full page; both callers add at most RANKING_ENTRIES. If the string cannot
// be allocated, the entry still counts and its name stays null.
void PageEntry(ViewRankingsPage *page, const u16 *name, u32 groupId, u32 value, u32 heapId) {
  auto &e = page->entries[page->count++];
  e.name = String_New(FRIEND_GROUP_NAME_LENGTH, heapId);
  if (e.name) CopyU16ArrayToStringN(e.name, name, FRIEND_GROUP_NAME_LENGTH);
  e.groupId = groupId;
  e.value = value;
}
} // namespace

// The ids of the facility records (0-4) and game statistics (6-9, 12)
// ranked, and per viewer page its number of records and first record.
QZ_MACHDATA static u32 sStatIDs[RANKING_RECORDS];
VAZ_ROM_TABLE("friend_groups_sStatIDs", sStatIDs, "u32")
QZ_MACHDATA static u8 sPageOffsets[RANKING_PAGES][2];
VAZ_ROM_TABLE("friend_groups_sPageOffsets", sPageOffsets, "u8")

// ---------------------------------------------------------------- groups

u32 Save_FriendGroup_sizeof(void) { return sizeof(FriendGroup); }

void Save_FriendGroup_Init(void *block) {
  FriendGroup *groups = static_cast<FriendGroup *>(block);
  std::memset(groups, 0, sizeof *groups);
  // Zero would be an ordinary unit, so each name needs an end mark in front to read as empty.
  for (FriendGroupEntry &e : groups->entries) e.names[0][0] = e.names[1][0] = NAME_END;
}

FriendGroup *Save_FriendGroup_Get(SaveData *save) { return static_cast<FriendGroup *>(SaveArray_Get(save, BLOCK_GROUPS)); }

void sub_0202C738(FriendGroup *block, u32 from, u32 to) {
  if (Group(block, from) && Group(block, to)) block->entries[to] = block->entries[from];
}

void sub_0202C7C0(FriendGroup *block, u32 i, u32 id) {
  if (FriendGroupEntry *e = Group(block, i)) {
    e->groupId = id;
    // The random value starts out derived from the group id, and sub_0202C78C advances it from
    // there.
    e->random = PRandom(id);
  }
}

u32 Save_FriendGroup_GetGroupId(FriendGroup *block, u32 i) { return Group(block, i) ? block->entries[i].groupId : 0; }
u32 sub_0202C7DC(FriendGroup *block) { return block->entries[GROUP_JOINED].random; }

// Feeds each group's last value back in n times, so one call with 3 equals three calls with 1, and
// 0 changes nothing.
void sub_0202C78C(FriendGroup *block, u32 n) {
  for (FriendGroupEntry &e : block->entries)
    for (u32 k = 0; k < n; k++) e.random = PRandom(e.random);
}

// Any nonzero which selects the second name. The pointer leads into the block, so whoever writes
// through it must keep the end mark.
u16 *sub_0202C7E0(FriendGroup *block, u32 group, u32 which) {
  FriendGroupEntry *e = Group(block, group);
  return e ? e->names[which ? 1 : 0] : nullptr;
}

void sub_0202C7F8(FriendGroup *block, u32 i, u32 which, const String *name) {
  u16 *dest = sub_0202C7E0(block, i, which);
  if (!dest) return;
  CopyStringToU16Array(name, dest, FRIEND_GROUP_NAME_LENGTH);
  // Cuts a name that fills the field by one unit, so a stored name has an end within its length.
  dest[FRIEND_GROUP_NAME_LENGTH - 1] = NAME_END;
}

void sub_0202C824(FriendGroup *block, u32 i, u32 gender) {
  if (FriendGroupEntry *e = Group(block, i)) e->gender = (u8)gender;
}
u32 sub_0202C830(FriendGroup *block, u32 i) { return Group(block, i) ? block->entries[i].gender : 0; }
void sub_0202C848(FriendGroup *block, u32 i, u32 value) {
  if (FriendGroupEntry *e = Group(block, i)) e->founder = (u8)value;
}
u32 sub_0202C83C(FriendGroup *block, u32 i) { return Group(block, i) ? block->entries[i].founder : 0; }

// A group counts as unset when either of its two names is empty.
BOOL sub_0202C8C4(const FriendGroupEntry *e) { return e->names[0][0] == NAME_END || e->names[1][0] == NAME_END; }
BOOL sub_0202C860(FriendGroup *block, u32 i) { return Group(block, i) && !sub_0202C8C4(&block->entries[i]); }

// The random value is not compared, so the same group at a different point of its sequence still
// matches.
BOOL sub_0202C8E4(const FriendGroupEntry *a, const FriendGroupEntry *b) {
  return SameName(a->names[0], b->names[0]) && SameName(a->names[1], b->names[1]) && a->gender == b->gender &&
         a->founder == b->founder && a->groupId == b->groupId;
}

BOOL sub_0202C878(FriendGroup *block, u32 i) {
  return Group(block, i) && sub_0202C8E4(&block->entries[GROUP_JOINED], &block->entries[i]);
}

BOOL sub_0202C88C(FriendGroup *block, const String *name) {
  u16 units[FRIEND_GROUP_NAME_LENGTH + 1];
  CopyStringToU16Array(name, units, FRIEND_GROUP_NAME_LENGTH + 1);
  // An empty name has to be turned away here, because it would match each unset entry, whose first
  // unit is also the end mark.
  if (units[0] == NAME_END) return FALSE;
  for (const FriendGroupEntry &e : block->entries)
    if (SameName(e.names[0], units)) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- rankings

u32 Save_Rankings_sizeof(void) { return sizeof(SaveRankings); }

void Save_Rankings_Init(void *block) {
  SaveRankings *r = static_cast<SaveRankings *>(block);
  for (auto &board : r->boards)
    for (SaveRankingsEntry &e : board) SaveRankingsEntry_Init(&e);
  // The block's checksum follows it.
  const u16 crc = QJX_CalcCRC16(r, sizeof *r);
  // The memory handed in must therefore reach two bytes past the size that Save_Rankings_sizeof
  // returns.
  std::memcpy(reinterpret_cast<u8 *>(r) + sizeof *r, &crc, sizeof crc);
}

SaveRankings *Save_Rankings_Get(SaveData *save) {
  // The checksum is checked on each fetch, which is why both functions that edit boards end by
  // updating it.
  SaveSubstruct_AssertCRC(BLOCK_RANKINGS);
  return static_cast<SaveRankings *>(SaveArray_Get(save, BLOCK_RANKINGS));
}

void SaveRankingsEntry_Init(SaveRankingsEntry *e) {
  e->groupId = 0;
  e->value = 0;
  for (u16 &c : e->name) c = NAME_END;
}

// TRUE means the entry is in use. Right after SaveRankingsEntry_Init it answers FALSE.
BOOL SaveRankingsEntry_IsInit(const SaveRankingsEntry *e) { return e->name[0] != NAME_END; }

void Save_Rankings_DeleteEntryByIndex(SaveRankings *block, u32 board, u32 index) {
  if (board >= RANKING_BOARDS || index >= RANKING_ENTRIES) {
    QJX_AssertFail();
    return;
  }
  SaveRankingsEntry *b = block->boards[board];
  // Closes the gap and keeps the order: with six entries, deleting index 2 moves 3, 4 and 5 to 2,
  // 3 and 4, and the last place is emptied.
  for (u32 k = index; k + 1 < RANKING_ENTRIES; k++) b[k] = b[k + 1];
  SaveRankingsEntry_Init(&b[RANKING_ENTRIES - 1]);
  SaveSubstruct_UpdateCRC(BLOCK_RANKINGS);
}

u32 Save_Rankings_GetMixingSize(void) { return sizeof(RankingsMixing); }

// The caller's array needs room for RANKING_RECORDS values. Records 5, 10 and 11 are computed
// here, so their places in sStatIDs are not read.
void Save_RankingSys_GetPlayerStats(SaveData *save, u32 *values) {
  FrontierSave *f = Save_Frontier_GetStatic(save);
  GameStats *stats = Save_GameStats_Get(save);
  for (u32 r = 0; r < 5; r++) values[r] = (u16)FrontierSave_GetStat(f, sStatIDs[r], FRONTIER_NO_FRIEND);
  const u32 s16 = GameStats_GetCapped(stats, 16);
  // A whole-number average, with the remainder dropped: 50 over 7 gives 7. A zero divisor gives 0.
  values[5] = s16 ? GameStats_GetCapped(stats, 30) / s16 : 0;
  const u32 counted[] = {6, 7, 8, 9, 12};
  for (u32 r : counted) values[r] = GameStats_GetCapped(stats, sStatIDs[r]);
  values[10] = GameStats_GetCapped(stats, 93) + GameStats_GetCapped(stats, 94);
  const u32 played = GameStats_GetCapped(stats, 91) + GameStats_GetCapped(stats, 92);
  // Record 10 as a percentage of the total: 30 out of 40 gives 75. Record 10 must be set before
  // this.
  values[11] = played ? values[10] * 100 / played : 0;
}

// Fills one entry per record with the player's own name and group id. The caller owns the result
// and must handle null.
RankingsMixing *Save_GetPlayerMixingRankingEntry(SaveData *save, u32 heapId) {
  RankingsMixing *m = static_cast<RankingsMixing *>(Heap_AllocAtEnd(heapId, sizeof(RankingsMixing)));
  if (!m) return nullptr;
  u32 values[RANKING_RECORDS];
  Save_RankingSys_GetPlayerStats(save, values);
  const u32 g = Save_FriendGroup_GetGroupId(Save_FriendGroup_Get(save), GROUP_JOINED);
  const u16 *name = PlayerProfile_GetNamePtr(Save_PlayerData_GetProfile(save));
  for (u32 r = 0; r < RANKING_RECORDS; r++) {
    SaveRankingsEntry &e = m->entries[r];
    e.groupId = g;
    e.value = values[r];
    CopyU16StringArrayN(e.name, name, FRIEND_GROUP_NAME_LENGTH);
  }
  return m;
}

BOOL Save_UpdateRankingsFromMixing(SaveData *save, u32 ownIndex, u32 count, RankingsMixing **records, u32) {
  const RankingsMixing *mixed[RANKING_MIXED_MAX];
  u32 n = 0;
  // Skips the player's own record, missing ones and those with an unended name. Once
  // RANKING_MIXED_MAX are gathered, the rest are ignored.
  for (u32 i = 0; i < count && n < RANKING_MIXED_MAX; i++)
    if (i != ownIndex && records[i] && MixingIsSound(records[i])) mixed[n++] = records[i];
  if (n == 0) return FALSE;
  SaveRankings *block = Save_Rankings_Get(save);
  const u32 g = Save_FriendGroup_GetGroupId(Save_FriendGroup_Get(save), GROUP_JOINED);
  for (u32 r = 0; r < RANKING_RECORDS; r++) {
    SortBoard(block->boards[r], mixed, n, r, FALSE, g);
    // Without a group id the group boards keep what they hold. Record 2 has its group board at
    // RANKING_RECORDS + 2.
    if (g != 0) SortBoard(block->boards[RANKING_RECORDS + r], mixed, n, r, TRUE, g);
  }
  SaveSubstruct_UpdateCRC(BLOCK_RANKINGS);
  return TRUE;
}

// A page row past the table, or one reaching past the records, has none.
u32 RankingsViewSys_GetNumRecordsPerPage(u32 page) {
  if (page >= RANKING_PAGES || sPageOffsets[page][0] + sPageOffsets[page][1] > RANKING_RECORDS) return 0;
  // A page shows at most as many rows as a board has entries, so a larger count in the table is
  // taken as no records.
  return sPageOffsets[page][0] > RANKING_ENTRIES ? 0 : sPageOffsets[page][0];
}
u32 RankingsViewSys_GetFirstRecordIndexOnPage(u32 page) {
  return RankingsViewSys_GetNumRecordsPerPage(page) ? sPageOffsets[page][1] : 0;
}

// A page without records gives an allocated page with a count of 0; null means that the allocation
// failed.
ViewRankingsPage *Save_GetPlayerViewRankingPage(SaveData *save, u32 page, u32 heapId) {
  ViewRankingsPage *p = NewPage(heapId);
  if (!p) return nullptr;
  u32 values[RANKING_RECORDS];
  Save_RankingSys_GetPlayerStats(save, values);
  const u32 g = Save_FriendGroup_GetGroupId(Save_FriendGroup_Get(save), GROUP_JOINED);
  const u16 *name = PlayerProfile_GetNamePtr(Save_PlayerData_GetProfile(save));
  const u32 first = RankingsViewSys_GetFirstRecordIndexOnPage(page), n = RankingsViewSys_GetNumRecordsPerPage(page);
  for (u32 k = 0; k < n; k++) PageEntry(p, name, g, values[first + k], heapId);
  return p;
}

ViewRankingsPage *Save_GetReceivedViewRankingPage(SaveRankings *block, u32 board, u32 heapId) {
  ViewRankingsPage *p = NewPage(heapId);
  if (!p || board >= RANKING_BOARDS) return p;
  // Filled entries are added in board order, so the page shows the largest value first.
  for (const SaveRankingsEntry &e : block->boards[board])
    if (SaveRankingsEntry_IsInit(&e)) PageEntry(p, e.name, e.groupId, e.value, heapId);
  return p;
}

void ViewRankingsPage_Delete(ViewRankingsPage *page) {
  // Goes through all entries, used or not, and frees the strings before the page that holds their
  // pointers.
  for (auto &e : page->entries)
    if (e.name) String_Delete(e.name);
  Heap_Free(page);
}

} // namespace QZ_NS
