// The battle frontier block: statistics by id with their friend flag words
// and per-friend rows, the challenge area shared by the five facility
// records, the streak flag words, the hall's type ranks and its per-species
// win records in extra area 1.
#include "f/battle_frontier.h"

#include <cstring>

#include "f/heap.h"
#include "f/online_tower.h"
#include "f/save_blocks.h"
#include "f/save_data.h"
#include "f/save_extra.h"
#include "f/services.h"

namespace QZ_NS {

namespace {
// FRIEND_STAT_LAST is inclusive, so StatOk rejects ids above it, not from it on.
// HALL_RECORDS_OFFSET skips the key word that BattleHallWinRecords_Init puts at the front of the
// image.
constexpr u32 BLOCK_FRONTIER = 23, FRIEND_STAT_LAST = FRONTIER_FRIEND_STAT_FIRST + FRONTIER_FRIEND_STATS - 1,
              FLAG_STATS = 6, HALL_KEY_FRESH = 0xFFFFFFFF, HALL_RECORDS_OFFSET = 4;
// Each length is where the furthest member of that facility's table ends: the factory's last one
// starts at 72 and holds 4 values of 4 bytes, which gives 88. A member added past the end needs
// the length raised too, or Init would leave it uncleared.
constexpr u32 TOWER_BYTES = 60, FACTORY_BYTES = 88, HALL_BYTES = 84, CASTLE_BYTES = 116, ARCADE_BYTES = 72;

// One member of a challenge record: a bit field of byte 0 (width > 0), or
// `count` little-endian values of `size` bytes at `offset`.
struct RecordMember {
  // A nonzero width selects the bit field, and offset and size then go unread. A count of 0 marks
  // an entry that MemberGet and MemberSet refuse.
  u8 offset, size, count, shift, width;
};
// Holds a place in a table so that the members after it keep their numbers.
constexpr RecordMember kNone = {0, 0, 0, 0, 0};
// The count is 1 because a count of 0 would make the entry look like kNone.
constexpr RecordMember Bits(u8 shift, u8 width) { return {0, 0, 1, shift, width}; }
// The width stays 0, so the member is read as whole bytes. At(4, 2, 14) covers bytes 4 to 31.
constexpr RecordMember At(u8 offset, u8 size, u8 count = 1) { return {offset, size, count, 0, 0}; }

// The position in the table is the member number callers pass, so entries cannot be reordered. The
// two bit fields take bits 0 to 3 of byte 0 and leave bit 4 to the saved flag.
constexpr RecordMember kFactoryMembers[] = {Bits(0, 1),      Bits(1, 3),     At(1, 1),     At(4, 2, 14),
                                            At(32, 2, 4),    At(40, 1, 4),   At(44, 4, 4), At(60, 2, 4),
                                            At(68, 1, 4),    At(72, 4, 4)};
// Entries follow member numbers, not offsets: member 3 lies at byte 2, ahead of member 2 at byte
// 4.
constexpr RecordMember kHallMembers[] = {Bits(0, 3), At(1, 1), At(4, 2, 20), At(2, 1, 2), At(44, 2, 20)};
// Member 3 (the 4x4 table) is handled apart.
constexpr RecordMember kCastleMembers[] = {Bits(0, 3),   At(1, 1),     At(34, 2, 4), kNone,       At(60, 4, 4),
                                           At(76, 2, 4), At(6, 2, 14), At(3, 1, 3),  At(84, 2, 16)};
// The bit fields step over bit 3, which holds the saved flag.
constexpr RecordMember kArcadeMembers[] = {Bits(0, 3),   Bits(4, 1),    At(1, 1),     At(2, 1),
                                           At(6, 2, 4),  At(14, 2, 14), At(3, 1, 3),  At(42, 2, 15)};
// The table takes 16 one-byte cells, bytes 42 to 57, between the end of member 2 at 41 and the
// start of member 4 at 60.
constexpr u8 CASTLE_TABLE_OFFSET = 42, CASTLE_TABLE_SIDE = 4;
} // namespace

// Hands the condition back after reporting it, so a caller can report and choose its own way out
// in one expression.
static BOOL Bad(BOOL bad) {
  if (bad) ErrorHandling_AssertFail();
  return bad;
}

// Works byte by byte, so the record offset needs no alignment and the host's byte order does not
// matter. Bytes 34 12 (hex) read as 0x1234.
static u32 ReadLE(const u8 *p, u32 size) {
  u32 v = 0;
  for (u32 i = 0; i < size; i++) v |= (u32)p[i] << (8 * i);
  return v;
}
// Bytes of the value above `size` are dropped: 0x12345 written with size 2 stores 45 23 (hex).
static void WriteLE(u8 *p, u32 size, u32 v) {
  for (u32 i = 0; i < size; i++) p[i] = (u8)(v >> (8 * i));
}

// A known member with an index inside it; unknown members and indexes are
// the caller's (the tower and factory read 0, the others report).
static BOOL MemberGet(const u8 *record, const RecordMember *members, u32 memberCount, u32 member, u32 index, u32 *out) {
  // The count test catches kNone. On FALSE, *out is left as it was, so callers set it to 0 first.
  if (member >= memberCount || members[member].count == 0) return FALSE;
  const RecordMember &m = members[member];
  // The index is ignored for a bit field. With shift 1 and width 3, a byte of 0x0B gives 0x0B >> 1
  // = 5, and masking with 7 keeps 5.
  if (m.width) {
    *out = (u32)(record[0] >> m.shift) & ((1u << m.width) - 1);
    return TRUE;
  }
  // Only arrays check the index. A member with a single value accepts any index and treats it as
  // 0, because callers pass one whether or not the member uses it.
  if (m.count > 1 && index >= m.count) return FALSE;
  if (m.count == 1) index = 0;
  *out = ReadLE(record + m.offset + index * m.size, m.size);
  return TRUE;
}
// Accepts and refuses the same members and indexes as MemberGet. On FALSE nothing has been
// written.
static BOOL MemberSet(u8 *record, const RecordMember *members, u32 memberCount, u32 member, u32 index, u32 value) {
  if (member >= memberCount || members[member].count == 0) return FALSE;
  const RecordMember &m = members[member];
  if (m.width) {
    // The mask keeps a value that is too wide from spilling into the neighbouring fields or the
    // saved flag. With shift 1 and width 3 the mask is 0x0E, so a value of 9 becomes 0x12 & 0x0E =
    // 2, which reads back as 1.
    const u8 mask = (u8)(((1u << m.width) - 1) << m.shift);
    record[0] = (u8)((record[0] & ~mask) | ((value << m.shift) & mask));
    return TRUE;
  }
  if (m.count > 1 && index >= m.count) return FALSE;
  if (m.count == 1) index = 0;
  WriteLE(record + m.offset + index * m.size, m.size, value);
  return TRUE;
}

// Changes one bit and keeps the other seven, since the saved flags share their byte with bit field
// members.
static void SetBit(u8 *byte, u32 bit, BOOL on) {
  if (on) *byte = (u8)(*byte | 1u << bit);
  else *byte = (u8)(*byte & ~(1u << bit));
}

// ---------------------------------------------------------------- the block

u32 BattleFrontierSave_Size(void) { return sizeof(BattleFrontier); }

// The whole block is cleared first. The calls after that set up parts of the same memory, and a
// later clear would wipe what they wrote.
void BattleFrontier_Init(void *block) {
  BattleFrontier *frontier = (BattleFrontier *)block;
  std::memset(frontier, 0, sizeof *frontier);
  u8 *bytes = (u8 *)block;
  WifiBattleTowerRecord_Init((WifiBattleTowerRecord *)(bytes + TOWER_RECORD_OFFSET));
  FrontierEasyChatMessages_Init((EasyChatSentence *)(bytes + FRONTIER_SENTENCES_OFFSET));
  WifiBattleTowerDownloadData_Init((WifiBattleTowerDownloadData *)(bytes + TOWER_DOWNLOAD_OFFSET));
  BattleFactoryStreakFlags_Init(&frontier->factoryFlags);
  BattleHallStreakFlags_Init(&frontier->hallFlags);
  BattleCastlePersistentSave_Init(&frontier->castleFlags);
  BattleArcadeStreakFlags_Init(&frontier->arcadeFlags);
}

// Callers write through this pointer to change the save and do not free it.
BattleFrontier *SaveData_GetBattleFrontier(SaveData *save) {
  return (BattleFrontier *)SaveData_SaveTable(save, BLOCK_FRONTIER);
}

// ---------------------------------------------------------------- statistics

static BOOL IsFlagStat(u32 id) { return id >= FRONTIER_FLAG_STAT_FIRST && id < FRONTIER_FRIEND_STAT_FIRST; }

// Whether the id and friend index go together; reports when not.
static BOOL StatOk(u32 id, u32 friendIndex) {
  // Ids below the flag range belong to the player alone, and FRONTIER_PLAYER is the only friend
  // index accepted with them.
  if (id < FRONTIER_FLAG_STAT_FIRST) return !Bad(friendIndex != FRONTIER_PLAYER);
  if (id > FRIEND_STAT_LAST) return !Bad(TRUE);
  // A flag statistic takes two words, one id each, so only the even id names it. An odd id would
  // make FlagWord reach into the next statistic's pair.
  if (IsFlagStat(id) && Bad((id & 1) != 0)) return FALSE;
  return !Bad(friendIndex >= FRONTIER_FRIENDS);
}

// One bit per friend, 16 to a word: friends 0 to 15 are in the word at id, later ones in the word
// at id + 1. Friend 20 is bit 4 of the second word.
static u16 *FlagWord(BattleFrontier *frontier, u32 id, u32 friendIndex) {
  return &frontier->stats[id + (friendIndex >= 16 ? 1 : 0)];
}

// Reads from one of three places by id: the player's words, a friend's bit in the flag words, or a
// friend's own row. A refused pair reads as 0, which looks the same as a real 0.
u16 BattleFrontierSave_GetStat(BattleFrontier *frontier, u32 id, u32 friendIndex) {
  if (!StatOk(id, friendIndex)) return 0;
  if (id < FRONTIER_FLAG_STAT_FIRST) return frontier->stats[id];
  if (IsFlagStat(id)) return (u16)(*FlagWord(frontier, id, friendIndex) >> (friendIndex % 16) & 1);
  return frontier->friendStats[friendIndex][id - FRONTIER_FRIEND_STAT_FIRST];
}

// Returns what was really stored, after the cap, so callers can use the result without reading
// again. For a flag, any nonzero value stores 1.
u16 BattleFrontierSave_SetStat(BattleFrontier *frontier, u32 id, u32 friendIndex, u32 value) {
  if (!StatOk(id, friendIndex)) return 0;
  if (IsFlagStat(id)) {
    u16 *word = FlagWord(frontier, id, friendIndex);
    const u16 bit = (u16)(1u << (friendIndex % 16));
    if (value) *word = (u16)(*word | bit);
    else *word = (u16)(*word & ~bit);
    return value ? 1 : 0;
  }
  // The value is cut to 16 bits before the cap, so 65541 would store 5 and not the maximum.
  // Callers with larger numbers must cap them first, as BattleFrontierSave_AddToStat does.
  u16 stored = (u16)value;
  if (stored > FRONTIER_STAT_MAX) stored = FRONTIER_STAT_MAX;
  if (id < FRONTIER_FLAG_STAT_FIRST) frontier->stats[id] = stored;
  else frontier->friendStats[friendIndex][id - FRONTIER_FRIEND_STAT_FIRST] = stored;
  return stored;
}

// Sums and differences are capped before they are stored, so a large n
// cannot wrap through the 16-bit store.
u16 BattleFrontierSave_AddToStat(BattleFrontier *frontier, u32 id, u32 friendIndex, u32 n) {
  // Checking here reports a bad pair once. Without it the read and the write would each report it.
  if (!StatOk(id, friendIndex)) return 0;
  // Summed in 64 bits because n may be near the top of its 32-bit range, where a 32-bit sum would
  // wrap round to a small number.
  const u64 sum = (u64)BattleFrontierSave_GetStat(frontier, id, friendIndex) + n;
  return BattleFrontierSave_SetStat(frontier, id, friendIndex, sum > FRONTIER_STAT_MAX ? FRONTIER_STAT_MAX : (u32)sum);
}

// Stops at 0: taking 8 from 5 stores 0. On a flag statistic, taking 1 or more clears the flag.
u16 BattleFrontierSave_SubtractFromStat(BattleFrontier *frontier, u32 id, u32 friendIndex, u32 n) {
  if (!StatOk(id, friendIndex)) return 0;
  const u32 current = BattleFrontierSave_GetStat(frontier, id, friendIndex);
  return BattleFrontierSave_SetStat(frontier, id, friendIndex, current > n ? current - n : 0);
}

// Keeps the higher of the stored and the new value and returns the one that stands.
u16 BattleFrontierSave_SetIfBetter(BattleFrontier *frontier, u32 id, u32 friendIndex, u32 value) {
  if (!StatOk(id, friendIndex)) return 0;
  const u32 current = BattleFrontierSave_GetStat(frontier, id, friendIndex);
  // Compares the same low 16 bits that SetStat would store. A tie writes nothing, unless the
  // stored number is over the maximum, which is then brought down to it.
  if (current >= (u16)value) {
    if (current > FRONTIER_STAT_MAX) return BattleFrontierSave_SetStat(frontier, id, friendIndex, FRONTIER_STAT_MAX);
    return (u16)current;
  }
  return BattleFrontierSave_SetStat(frontier, id, friendIndex, value);
}

// Clears what belongs to friends, both rows and flag words. The player's own statistics, below
// FRONTIER_FLAG_STAT_FIRST, stay.
void BattleFrontierSave_ClearAllYTCStats(BattleFrontier *frontier) {
  std::memset(frontier->friendStats, 0, sizeof frontier->friendStats);
  // Six flag statistics of two words each make 12 words, or 24 bytes.
  std::memset(&frontier->stats[FRONTIER_FLAG_STAT_FIRST], 0, FLAG_STATS * 2 * sizeof(u16));
}

// Empties one friend's row in place; the other friends keep their indexes.
void BattleFrontierSave_ClearFriendStats(BattleFrontier *frontier, u32 friendIndex) {
  if (Bad(friendIndex >= FRONTIER_FRIENDS)) return;
  std::memset(frontier->friendStats[friendIndex], 0, sizeof frontier->friendStats[friendIndex]);
}

// Takes a friend out and closes the gap. Removing friend 2 moves 3 into 2, then 4 into 3, and so
// on. Going upwards matters, since each row must be read before it is overwritten.
void BattleFrontierSave_ClearFriendStatsAndShift(BattleFrontier *frontier, u32 friendIndex) {
  if (Bad(friendIndex >= FRONTIER_FRIENDS)) return;
  for (u32 f = friendIndex; f + 1 < FRONTIER_FRIENDS; f++) {
    std::memcpy(frontier->friendStats[f], frontier->friendStats[f + 1], sizeof frontier->friendStats[f]);
    // Flags are packed by statistic and not by friend, so they cannot move with the row and are
    // carried over one bit at a time. This also takes friend 16's bit across from the second word
    // to the first. The step of 2 keeps to the even ids StatOk accepts.
    for (u32 id = FRONTIER_FLAG_STAT_FIRST; id < FRONTIER_FRIEND_STAT_FIRST; id += 2) {
      BattleFrontierSave_SetStat(frontier, id, f, BattleFrontierSave_GetStat(frontier, id, f + 1));
    }
  }
  // After the shift the last row is still a copy of the one before it. When the last friend is the
  // one removed, the loop does not run and this clear does all the work on the rows.
  std::memset(frontier->friendStats[FRONTIER_FRIENDS - 1], 0, sizeof frontier->friendStats[0]);
}

// ---------------------------------------------------------------- the challenge area

static u8 *Challenge(SaveData *save) { return SaveData_GetBattleFrontier(save)->challenge; }

// These five getters return the same address under different types. Only one facility's record can
// be held at a time, and writing one overwrites the others.
BattleTowerSave *SaveData_GetBattleTowerSave(SaveData *save) { return (BattleTowerSave *)Challenge(save); }
BattleFactorySave *BattleFactorySave_Get(SaveData *save) { return (BattleFactorySave *)Challenge(save); }
BattleHallSave *BattleHallSave_Get(SaveData *save) { return (BattleHallSave *)Challenge(save); }
BattleCastleSave *BattleCastleSave_Get(SaveData *save) { return (BattleCastleSave *)Challenge(save); }
BattleArcadeSave *BattleArcadeSave_Get(SaveData *save) { return (BattleArcadeSave *)Challenge(save); }

// Each of these clears only its own record's length. After a castle record, a tower Init clears
// bytes 0 to 59 and leaves 60 to 115 as they were.
void BattleTowerSave_Init(BattleTowerSave *record) { std::memset(record, 0, TOWER_BYTES); }
void BattleFactorySave_Init(BattleFactorySave *record) { std::memset(record, 0, FACTORY_BYTES); }
void BattleHallSave_Init(BattleHallSave *record) { std::memset(record, 0, HALL_BYTES); }
void BattleCastleSave_Init(BattleCastleSave *record) { std::memset(record, 0, CASTLE_BYTES); }
void BattleArcadeSave_Init(BattleArcadeSave *record) { std::memset(record, 0, ARCADE_BYTES); }

// The saved flag sits in byte 0 at a bit that depends on the facility: 1 for the tower, 4 for the
// factory, 3 for the others. The member tables leave that bit out.
BOOL BattleTowerSave_HasSaved(const BattleTowerSave *record) { return *(const u8 *)record >> 1 & 1; }
BOOL BattleFactorySave_HasSaved(const BattleFactorySave *record) { return *(const u8 *)record >> 4 & 1; }
BOOL BattleHallSave_HasSaved(const BattleHallSave *record) { return *(const u8 *)record >> 3 & 1; }
BOOL BattleCastleSave_HasSaved(const BattleCastleSave *record) { return *(const u8 *)record >> 3 & 1; }
BOOL BattleArcadeSave_HasSaved(const BattleArcadeSave *record) { return *(const u8 *)record >> 3 & 1; }

// These setters must use the same bits as the HasSaved functions. Member writes do not disturb the
// flag, and it does not disturb them.
void BattleTowerSave_RecordSave(BattleTowerSave *record, BOOL saved) { SetBit((u8 *)record, 1, saved); }
void BattleFactorySave_RecordSave(BattleFactorySave *record, BOOL saved) { SetBit((u8 *)record, 4, saved); }
void BattleHallSave_RecordSave(BattleHallSave *record, BOOL saved) { SetBit((u8 *)record, 3, saved); }
void BattleCastleSave_RecordSave(BattleCastleSave *record, BOOL saved) { SetBit((u8 *)record, 3, saved); }
void BattleArcadeSave_RecordSave(BattleArcadeSave *record, BOOL saved) { SetBit((u8 *)record, 3, saved); }

// ---------------------------------------------------------------- the tower record

namespace {
// The three bit fields and the saved flag at bit 1 fill byte 0 completely, so there is no spare
// bit there.
constexpr RecordMember kTowerMembers[] = {Bits(2, 3), At(2, 1), At(3, 1), At(4, 2), At(6, 2), At(8, 1, 4),
                                          At(44, 1, 16), Bits(0, 1), At(12, 1, 28), Bits(5, 3), At(40, 4)};
constexpr u32 TOWER_MEMBERS = sizeof kTowerMembers / sizeof kTowerMembers[0];
} // namespace

// Names the fields that are copied as blocks of bytes. Their count is used as the length, which
// holds only while their values are one byte each.
static BOOL TowerBytes(u32 member) {
  return member == TOWER_FIELD_PARTY_SLOTS || member == TOWER_FIELD_PARTNER || member == TOWER_FIELD_TRAINERS_MET;
}

// A block field is copied to `out`, which must have room for all its bytes, and 0 is returned. Any
// other field comes back as the return value and `out` is not touched.
u32 BattleTowerSave_GetField(BattleTowerSave *record, u32 member, void *out) {
  const u8 *r = (const u8 *)record;
  if (member >= TOWER_MEMBERS) return 0;
  const RecordMember &m = kTowerMembers[member];
  if (TowerBytes(member)) {
    if (out) std::memcpy(out, r + m.offset, m.count);
    return 0;
  }
  u32 v = 0;
  MemberGet(r, kTowerMembers, TOWER_MEMBERS, member, 0, &v);
  return v;
}

// A null value is ignored without a report, as is an unknown field.
void BattleTowerSave_SetField(BattleTowerSave *record, u32 member, const void *value) {
  u8 *r = (u8 *)record;
  if (member >= TOWER_MEMBERS || !value) return;
  const RecordMember &m = kTowerMembers[member];
  if (TowerBytes(member)) {
    std::memcpy(r + m.offset, value, m.count);
    return;
  }
  // Four bytes are read from `value` even when the field is a byte or a few bits, so the caller
  // must point at a full u32. The copy lets that pointer be unaligned.
  u32 v;
  std::memcpy(&v, value, sizeof v);
  MemberSet(r, kTowerMembers, TOWER_MEMBERS, member, 0, v);
}

// Adds to members 2, 3 and 4 at bytes 3, 4 and 6, each on its own. A sum that reaches the top of
// the range is dropped and the counter keeps its old value: 250 + 4 stores 254, but 250 + 5 leaves
// 250.
void BattleTowerSave_AddCounters(BattleTowerSave *record, u32 a, u32 b, u32 c) {
  u8 *r = (u8 *)record;
  const u64 first = (u64)r[3] + a, second = (u64)ReadLE(r + 4, 2) + b, third = (u64)ReadLE(r + 6, 2) + c;
  if (first < 255) r[3] = (u8)first;
  if (second < 65535) WriteLE(r + 4, 2, (u32)second);
  if (third < 65535) WriteLE(r + 6, 2, (u32)third);
}

// ---------------------------------------------------------------- the other records

#define QZ_MEMBERS(table) table, (u32)(sizeof table / sizeof table[0])

// The result of MemberGet is ignored, so an unknown member gives the 0 that v starts with.
u32 BattleFactorySave_GetMember(BattleFactorySave *record, u32 member, u32 index) {
  u32 v = 0;
  MemberGet((const u8 *)record, QZ_MEMBERS(kFactoryMembers), member, index, &v);
  return v;
}
void BattleFactorySave_SetMember(BattleFactorySave *record, u32 member, u32 index, u32 value) {
  MemberSet((u8 *)record, QZ_MEMBERS(kFactoryMembers), member, index, value);
}

// The unnamed last argument lines up with the castle's second table index and has no use here.
u32 BattleHallSave_GetMember(BattleHallSave *record, u32 member, u32 index, u32) {
  u32 v = 0;
  if (Bad(!MemberGet((const u8 *)record, QZ_MEMBERS(kHallMembers), member, index, &v))) return 0;
  return v;
}
// The result of Bad is not needed: a refused member has written nothing, so reporting is all that
// is left to do.
void BattleHallSave_SetMember(BattleHallSave *record, u32 member, u32 index, u32, u32 value) {
  Bad(!MemberSet((u8 *)record, QZ_MEMBERS(kHallMembers), member, index, value));
}

// Rows of four, `index` first: index 2 and extra 3 give byte 42 + 8 + 3 = 53. Both are checked,
// since a large `extra` alone would land in another row.
static u8 *CastleCell(BattleCastleSave *record, u32 index, u32 extra) {
  if (Bad(index >= CASTLE_TABLE_SIDE || extra >= CASTLE_TABLE_SIDE)) return nullptr;
  return (u8 *)record + CASTLE_TABLE_OFFSET + index * CASTLE_TABLE_SIDE + extra;
}
u32 BattleCastleSave_GetMember(BattleCastleSave *record, u32 member, u32 index, u32 extra) {
  // This test must come before MemberGet, which refuses member 3 because its table entry is kNone.
  if (member == 3) {
    const u8 *cell = CastleCell(record, index, extra);
    return cell ? *cell : 0;
  }
  u32 v = 0;
  if (Bad(!MemberGet((const u8 *)record, QZ_MEMBERS(kCastleMembers), member, index, &v))) return 0;
  return v;
}
void BattleCastleSave_SetMember(BattleCastleSave *record, u32 member, u32 index, u32 extra, u32 value) {
  if (member == 3) {
    // The cell is one byte, so only the low 8 bits of the value are kept.
    if (u8 *cell = CastleCell(record, index, extra)) *cell = (u8)value;
    return;
  }
  Bad(!MemberSet((u8 *)record, QZ_MEMBERS(kCastleMembers), member, index, value));
}

u32 BattleArcadeSave_GetMember(BattleArcadeSave *record, u32 member, u32 index, u32) {
  u32 v = 0;
  if (Bad(!MemberGet((const u8 *)record, QZ_MEMBERS(kArcadeMembers), member, index, &v))) return 0;
  return v;
}
void BattleArcadeSave_SetMember(BattleArcadeSave *record, u32 member, u32 index, u32, u32 value) {
  Bad(!MemberSet((u8 *)record, QZ_MEMBERS(kArcadeMembers), member, index, value));
}

#undef QZ_MEMBERS

// ---------------------------------------------------------------- streak flags

static BOOL FlagBitOk(u32 bit) { return !Bad(bit >= 8); }
// The flags are the first byte in memory of the word, not the low bits of a u32 on every host.
// Bits from 8 on are reported and read as FALSE.
static BOOL GetByte0Bit(const u32 *flags, u32 bit) { return FlagBitOk(bit) ? (*(const u8 *)flags >> bit & 1) : FALSE; }
static void SetByte0Bit(u32 *flags, u32 bit, BOOL value) {
  if (FlagBitOk(bit)) SetBit((u8 *)flags, bit, value);
}

// Points into the frontier block, so a change made through it lands in the save data.
u32 *BattleFactoryStreakFlags_Get(SaveData *save) { return &SaveData_GetBattleFrontier(save)->factoryFlags; }
u32 *BattleHallStreakFlags_Get(SaveData *save) { return &SaveData_GetBattleFrontier(save)->hallFlags; }
u32 *BattleCastlePersistentSave_Get(SaveData *save) { return &SaveData_GetBattleFrontier(save)->castleFlags; }
u32 *BattleArcadeStreakFlags_Get(SaveData *save) { return &SaveData_GetBattleFrontier(save)->arcadeFlags; }
void BattleFactoryStreakFlags_Init(u32 *flags) { *flags = 0; }
void BattleHallStreakFlags_Init(u32 *flags) { *flags = 0; }
void BattleCastlePersistentSave_Init(u32 *flags) { *flags = 0; }
void BattleArcadeStreakFlags_Init(u32 *flags) { *flags = 0; }

// The factory does not check its facility argument.
BOOL BattleFactoryStreakFlags_GetFlag(const u32 *flags, u32, u32 bit) { return GetByte0Bit(flags, bit); }
void BattleFactoryStreakFlags_SetFlag(u32 *flags, u32, u32 bit, BOOL value) { SetByte0Bit(flags, bit, value); }

// The facility is checked before the bit, so a wrong facility gives one report and no access to
// the word.
BOOL BattleHallStreakFlags_GetFlag(const u32 *flags, u32 facility, u32 bit) {
  return Bad(facility != FRONTIER_FACILITY_HALL) ? FALSE : GetByte0Bit(flags, bit);
}
void BattleHallStreakFlags_SetFlag(u32 *flags, u32 facility, u32 bit, BOOL value) {
  if (!Bad(facility != FRONTIER_FACILITY_HALL)) SetByte0Bit(flags, bit, value);
}
BOOL BattleArcadeStreakFlags_GetFlag(const u32 *flags, u32 facility, u32 bit) {
  return Bad(facility != FRONTIER_FACILITY_ARCADE) ? FALSE : GetByte0Bit(flags, bit);
}
void BattleArcadeStreakFlags_SetFlag(u32 *flags, u32 facility, u32 bit, BOOL value) {
  if (!Bad(facility != FRONTIER_FACILITY_ARCADE)) SetByte0Bit(flags, bit, value);
}

u32 BattleCastlePersistentSave_GetFlag(const u32 *flags, u32 facility, u32 bit) {
  // This second facility value selects byte 1 as a whole, so `bit` is ignored and the raw byte is
  // returned.
  if (facility == FRONTIER_FACILITY_CASTLE_ONCE) return ((const u8 *)flags)[1];
  return Bad(facility != FRONTIER_FACILITY_CASTLE) ? 0 : GetByte0Bit(flags, bit);
}
void BattleCastlePersistentSave_SetFlag(u32 *flags, u32 facility, u32 bit, BOOL value) {
  // Both `bit` and `value` are ignored here: passing FALSE still stores 1, and this setter cannot
  // clear the byte.
  if (facility == FRONTIER_FACILITY_CASTLE_ONCE) {
    ((u8 *)flags)[1] = 1;
    return;
  }
  if (!Bad(facility != FRONTIER_FACILITY_CASTLE)) SetByte0Bit(flags, bit, value);
}

// ---------------------------------------------------------------- the hall's type ranks

u32 BattleHall_GetRankOfType(u32 type, const u8 *ranks) {
  if (Bad(type >= HALL_TYPES)) return 0;
  // Two ranks share a byte, even types in the low half and odd ones in the high half. Type 5 is
  // the high half of byte 2.
  return (type & 1) ? ranks[type / 2] >> 4 : ranks[type / 2] & 0xF;
}
void BattleHall_SetRankOfType(u32 type, u8 *ranks, u32 rank) {
  // A rank above 15 does not fit in half a byte and would run into the other type's rank.
  if (Bad(type >= HALL_TYPES || rank > 15)) return;
  u8 &b = ranks[type / 2];
  // Only this type's half is replaced: rank 9 for type 5 turns 0x34 into 0x94.
  b = (type & 1) ? (u8)((b & 0x0F) | rank << 4) : (u8)((b & 0xF0) | rank);
}
void BattleHall_ResetRankOfAllTypes(u8 *ranks) { std::memset(ranks, 0, HALL_RANK_BYTES); }

// ---------------------------------------------------------------- the hall's win records

u32 BattleHallWinRecords_SaveSize(void) { return HALL_WIN_RECORDS_BYTES; }

// The first word is set after the clear, which covers it too.
void BattleHallWinRecords_Init(void *image) {
  std::memset(image, 0, HALL_WIN_RECORDS_BYTES);
  const u32 fresh = HALL_KEY_FRESH;
  std::memcpy(image, &fresh, sizeof fresh);
}

// The image comes from the heap given here, and the caller releases it with Heap_Free, as
// BattleHallWinRecords_UpdateRecord does.
void *BattleHallWinRecords_Get(SaveData *save, u32 heapId, u32 *result) {
  return SaveData_BattleHallWinRecords(save, heapId, result);
}

// The extra area is written before the main save, and the main save runs whatever the first
// returned. The two codes are joined with OR, so nonzero bits from either appear in the result.
s32 BattleHallWinRecords_Save(SaveData *save, void *image) {
  const s32 area = SaveData_SaveBattleHallWinRecords(save, image);
  return area | SaveData_Save(save);
}

// Records are two bytes each, with all species of one battle type in a row. Type 0, species 25 is
// at 4 + 25 * 2 = 54.
static u8 *WinRecord(void *image, u32 battleType, u32 species) {
  if (Bad(battleType >= HALL_WIN_BATTLE_TYPES || species >= HALL_WIN_SPECIES)) return nullptr;
  return (u8 *)image + HALL_RECORDS_OFFSET + (battleType * HALL_WIN_SPECIES + species) * 2;
}

// The caller must have loaded the image already. The const is cast away only to share WinRecord
// with the writer; nothing is written here.
u16 BattleHallWinRecords_GetRecordForSpecies(SaveData *save, const void *image, u32 battleType, u32 species) {
  if (!SaveData_MiscSaveBlock_InitFlag(save)) return 0;
  const u8 *p = WinRecord((void *)image, battleType, species);
  return p ? (u16)ReadLE(p, 2) : 0;
}

BOOL BattleHallWinRecords_UpdateRecord(SaveData *save, u32 streakStatId, u32 speciesStatId, u32 friendIndex,
                                       u32 battleType, u32 heapId, u32 *result, s32 *saveResult) {
  *result = 1;
  *saveResult = SAVE_DONE;
  // The two statistic ids are checked before any reading, so a bad call neither allocates nor
  // saves.
  if (Bad(streakStatId < 34 || streakStatId > 60 ||
          (speciesStatId != 36 && speciesStatId != 48 && speciesStatId != 60) || battleType >= HALL_WIN_BATTLE_TYPES))
    return FALSE;
  // Only the player's own streaks reach the win records. A friend index returns here with the
  // results still at their starting values.
  if (friendIndex != FRONTIER_PLAYER || !SaveData_MiscSaveBlock_InitFlag(save)) return FALSE;
  BattleFrontier *frontier = SaveData_GetBattleFrontier(save);
  const u32 n = BattleFrontierSave_GetStat(frontier, streakStatId, FRONTIER_PLAYER);
  const u32 species = BattleFrontierSave_GetStat(frontier, speciesStatId, FRONTIER_PLAYER);
  // From here on this function owns the image, and each later way out has to free it.
  u8 *image = (u8 *)BattleHallWinRecords_Get(save, heapId, result);
  if (!image) return FALSE;
  // A broken area holds nothing worth keeping: it is written back fresh, not
  // as the bytes the failed read left.
  if (*result != EXTRA_STATUS_GOOD) BattleHallWinRecords_Init(image);
  u8 *slot = WinRecord(image, battleType, species);
  // The species comes from a stored statistic and not from the caller, so it can still be out of
  // range here.
  if (!slot) {
    Heap_Free(image);
    return FALSE;
  }
  const u32 r = ReadLE(slot, 2);
  BOOL saved = FALSE;
  // The higher number stays in the slot. An old record above the maximum is brought down to it,
  // and a new one is capped as it is written.
  if (r >= n) {
    if (r > FRONTIER_STAT_MAX) WriteLE(slot, 2, FRONTIER_STAT_MAX);
  } else {
    WriteLE(slot, 2, n > FRONTIER_STAT_MAX ? FRONTIER_STAT_MAX : n);
  }
  // When the streak equals the record, the slow write to the save is skipped.
  if (n != r) {
    *saveResult = BattleHallWinRecords_Save(save, image);
    // TRUE says that a save was made, not that it worked; *saveResult tells that.
    saved = TRUE;
  }
  Heap_Free(image);
  return saved;
}

} // namespace QZ_NS
