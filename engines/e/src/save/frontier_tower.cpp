// The tower's records in the facilities' block: the challenge in progress,
// the tower data with its rating, the player's four sentences and the
// downloaded rooms with their beaten marks of the day.
#include <cstring>

#include "base/machine_mem.h"
#include "rtc/rtc.h"

#include "e/frontier_save.h"
#include "e/heap.h"
#include "e/msg_data.h"
#include "e/rom_table.h"
#include "e/string_util.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// STREAK_FLAG is a bit number within the tower data's 16-bit flags, not a mask. MODE_NONE and
// MODE_LAST exist because mode 5 has no counter, which leaves mode 6 with the array's index 5.
enum : u32 {
  OPPONENT_ID = 10000,
  NAME_ARCHIVE = 27,
  NAME_BANK = 28,
  NAME_FIRST = 33,
  NAME_HEAP = 11,
  NAME_UNITS = 8,
  RANK_MAX = 10,
  POINTS_MAX = 9999,
  STREAK_FLAG = 4,
  MODE_NONE = 5,
  MODE_LAST = 6,
  TOWER_FLAGS = 16,
};

// Each function acts on only some of these operations and treats the others as a plain read.
// sub_0202D5DC does not follow this list: there 0 reads, 1 sets and 2 clears.
enum : u32 { OP_SET = 1, OP_RESET = 2, OP_RAISE = 3, OP_LOWER = 4, OP_ADD = 5, OP_SUBTRACT = 6 };

// The counter of a mode: modes 0-4 their own, 6 the sixth, 5 none.
u16 *Counter(FrontierData *data, u32 mode) {
  if (mode < MODE_NONE) return &data->counters[mode];
  if (mode == MODE_LAST) return &data->counters[5];
  // Mode 5 and anything above 6 end here; callers must test for null before using the counter.
  return nullptr;
}

// Ranks and rooms count from 1. This test has to pass before BeatenBit is used, since that
// subtracts 1 from both in unsigned arithmetic and a 0 would wrap.
BOOL InRoom(u32 rank, u32 room) { return rank >= 1 && rank <= RANK_MAX && room >= 1 && room <= FRONTIER_ROOMS; }
// Ranks follow one another, FRONTIER_ROOMS bits each: rank 1, room 1 is bit 0 and rank 2, room 1
// is bit FRONTIER_ROOMS.
u32 BeatenBit(u32 rank, u32 room) { return (rank - 1) * FRONTIER_ROOMS + (room - 1); }

u32 Bits(u8 byte, u32 shift, u32 width) { return (byte >> shift) & ((1u << width) - 1); }
void PutBits(u8 *byte, u32 shift, u32 width, u32 value) {
  // The mask also trims the value. Width 3 at shift 2 gives 0x1C, so a value of 9 shifts to 0x24
  // and lands as 0x04, leaving the neighbouring bits alone.
  const u8 mask = (u8)(((1u << width) - 1) << shift);
  *byte = (u8)((*byte & ~mask) | ((value << shift) & mask));
}
void Stored(u8 *stored, u8 *rankAt, u8 *roomAt, u32 rank, u32 room) {
  *rankAt = (u8)rank;
  *roomAt = (u8)room;
  *stored = 1;
}
// `dest` needs room for two bytes, rank first and room second.
void Where(u8 *dest, u8 rank, u8 room) {
  dest[0] = rank;
  dest[1] = room;
}
} // namespace

// Rows of the player's first four tower sentences.
QZ_MACHDATA static MailMsgTemplate sTowerSentencePatterns[FRONTIER_TOWER_SENTENCES];
VAZ_ROM_TABLE("frontier_tower_sTowerSentencePatterns", sTowerSentencePatterns, "u8*4,u16*2")

// ---------------------------------------------------------------- the date code

u32 Date_EncodeParams(const RTC_Date *date) {
  // One byte each, from year at the top to weekday at the bottom: year 9, month 4, day 17, weekday
  // 5 becomes 0x09041105. Only the low eight bits of the year survive.
  return (date->year & 0xFF) << 24 | (date->month & 0xFF) << 16 | (date->day & 0xFF) << 8 | (date->week & 0xFF);
}
u32 Date_DecodeYear(u32 code) { return code >> 24 & 0xFF; }
u32 Date_DecodeMonth(u32 code) { return code >> 16 & 0xFF; }
u32 Date_DecodeDay(u32 code) { return code >> 8 & 0xFF; }
u32 Date_DecodeWeek(u32 code) { return code & 0xFF; }

// ---------------------------------------------------------------- access

FrontierTowerChallenge *sub_0202D908(SaveData *save) {
  // The tower's challenge lies over the same bytes that the factory, hall, castle and arcade
  // records use, so only one of the five can be held at a time.
  return reinterpret_cast<FrontierTowerChallenge *>(Save_Frontier_GetStatic(save)->challenge);
}
FrontierData *Save_FrontierData_Get(SaveData *save) { return &Save_Frontier_GetStatic(save)->tower; }
FrontierRooms *sub_0202D928(SaveData *save) { return &Save_Frontier_GetStatic(save)->rooms; }
MailMsg *sub_0202D660(SaveData *save, u32 k) {
  // An index past the last sentence falls back to the first, so the result always points at a
  // sentence.
  return &Save_Frontier_GetStatic(save)->towerSentences[k < FRONTIER_TOWER_SENTENCES ? k : 0];
}
void sub_0202D640(SaveData *save, u32 k, MailMsg *dest) { *dest = *sub_0202D660(save, k); }

void sub_0202D234(FrontierTowerChallenge *challenge) { std::memset(challenge, 0, sizeof *challenge); }
void sub_0202D240(FrontierData *data) {
  std::memset(data, 0, sizeof *data);
  // Zero is no valid rank: InRoom starts at 1 and lowering stops there.
  data->rank = 1;
}
void sub_0202D254(MailMsg *sentences) {
  for (u32 k = 0; k < FRONTIER_TOWER_SENTENCES; k++) MailMsg_Init_FromTemplate(&sentences[k], &sTowerSentencePatterns[k]);
}
void sub_0202D274(FrontierRooms *rooms) { std::memset(rooms, 0, sizeof *rooms); }
// The size of one opponent in the downloaded set, which sub_0202D7C0 stores as a whole array.
u32 sub_0202D230(void) { return sizeof(FrontierOpponentRecord); }

// ---------------------------------------------------------------- the challenge

u32 sub_0202D284(const FrontierTowerChallenge *c, u32 attribute, void *dest) {
  // Single values come back as the result and leave `dest` alone; attributes 5, 6 and 8 fill
  // `dest` with an array and return 0. The flag byte is fully used: attribute 7 is bit 0,
  // sub_0202D3DC reads bit 1, attribute 0 is bits 2-4 and attribute 9 bits 5-7.
  switch (attribute) {
    case 0: return Bits(c->flags, 2, 3);
    case 1: return c->battleNo;
    case 2: return c->tally1;
    case 3: return c->tally2;
    case 4: return c->tally3;
    case 5: std::memcpy(dest, c->partySlots, sizeof c->partySlots); return 0;
    case 6: std::memcpy(dest, c->partner, sizeof c->partner); return 0;
    case 7: return Bits(c->flags, 0, 1);
    case 8: std::memcpy(dest, c->trainers, sizeof c->trainers); return 0;
    case 9: return Bits(c->flags, 5, 3);
    case 10: return c->seed;
    default: return 0;
  }
}

void sub_0202D308(FrontierTowerChallenge *c, u32 attribute, const void *src) {
  // The first byte is read before the attribute is known, so `src` must be readable even for an
  // attribute that stores nothing.
  const u8 byte = *static_cast<const u8 *>(src);
  switch (attribute) {
    case 0: PutBits(&c->flags, 2, 3, byte); break;
    case 1: c->battleNo = byte; break;
    case 2: c->tally1 = byte; break;
    // Attributes 3 and 4 need two bytes at `src` and attribute 10 needs four; copying them works
    // at any alignment.
    case 3: std::memcpy(&c->tally2, src, 2); break;
    case 4: std::memcpy(&c->tally3, src, 2); break;
    case 5: std::memcpy(c->partySlots, src, sizeof c->partySlots); break;
    case 6: std::memcpy(c->partner, src, sizeof c->partner); break;
    case 7: PutBits(&c->flags, 0, 1, byte); break;
    case 8: std::memcpy(c->trainers, src, sizeof c->trainers); break;
    case 9: PutBits(&c->flags, 5, 3, byte); break;
    case 10: std::memcpy(&c->seed, src, 4); break;
    default: break;
  }
}

void sub_0202D3B0(FrontierTowerChallenge *c, u32 a, u32 b, u32 d) {
  // An addition that would reach the limit is dropped whole, not clamped: 250 + 4 becomes 254,
  // while 250 + 5 leaves 250. The two 16-bit tallies work the same way and stop at 65534.
  if (c->tally1 + a < 255) c->tally1 = (u8)(c->tally1 + a);
  if (c->tally2 + b < 65535) c->tally2 = (u16)(c->tally2 + b);
  if (c->tally3 + d <= 65534) c->tally3 = (u16)(c->tally3 + d);
}

u32 sub_0202D3DC(const FrontierTowerChallenge *c) { return Bits(c->flags, 1, 1); }
void sub_0202D3E4(FrontierTowerChallenge *c, u32 flag) { PutBits(&c->flags, 1, 1, flag); }

// ---------------------------------------------------------------- the tower data

u16 FrontierData_BattlePointAction(FrontierData *data, u32 amount, u32 operation) {
  switch (operation) {
    case OP_SET: data->battlePoints = (u16)(amount > POINTS_MAX ? POINTS_MAX : amount); break;
    case OP_ADD: {
      // The sum is formed in 32 bits and clamped before it is narrowed: 9990 + 20 is 10010 and is
      // stored as 9999.
      const u32 sum = data->battlePoints + amount;
      data->battlePoints = (u16)(sum > POINTS_MAX ? POINTS_MAX : sum);
      break;
    }
    // Comparing first keeps the unsigned subtraction from wrapping; spending more than is held
    // leaves 0.
    case OP_SUBTRACT: data->battlePoints = (u16)(data->battlePoints > amount ? data->battlePoints - amount : 0); break;
    default: break;
  }
  // The balance is returned for every operation, so an unknown one serves as a read.
  return data->battlePoints;
}

u32 sub_0202D450(FrontierData *data, u32 operation) {
  // Reset drops the flag with the number, so the next raise starts a new streak.
  if (operation == OP_RESET) {
    data->streak = 0;
    data->flags &= (u16)~(1 << STREAK_FLAG);
  } else if (operation == OP_RAISE) {
    // The flag says whether a streak is running. While it is clear, a raise stores 1 whatever
    // number was there before.
    if (data->flags & (1 << STREAK_FLAG)) {
      data->streak++;
    } else {
      data->streak = 1;
      data->flags |= 1 << STREAK_FLAG;
    }
  }
  return data->streak;
}

// Keeps the rank within 1-10: raising at 10 or lowering at 1 changes nothing, and the rank is
// returned in each case.
u32 sub_0202D488(FrontierData *data, u32 operation) {
  if (operation == OP_RESET)
    data->rank = 1;
  else if (operation == OP_RAISE && data->rank < RANK_MAX)
    data->rank++;
  else if (operation == OP_LOWER && data->rank > 1)
    data->rank--;
  return data->rank;
}

u32 sub_0202D57C(FrontierData *data, u32 mode, u32 operation) {
  u16 *counter = Counter(data, mode);
  if (!counter) return 0;
  if (operation == OP_RESET)
    *counter = 0;
  else if (operation == OP_RAISE && *counter < 65534)
    (*counter)++;
  return *counter;
}

u32 sub_0202D5C4(FrontierData *data, u32 mode, u32 value) {
  u16 *counter = Counter(data, mode);
  if (!counter) return 0;
  *counter = (u16)value;
  return value;
}

// Flag 4 is the one sub_0202D450 keeps for the streak, so changing it here affects how the next
// raise counts.
u32 sub_0202D5DC(FrontierData *data, u32 flag, u32 operation) {
  if (flag >= TOWER_FLAGS) {
    QJX_AssertFail();
    return 0;
  }
  const u16 bit = (u16)(1 << flag);
  // Only this operation reports the flag; setting and clearing both return 0.
  if (operation == 0) return (data->flags & bit) ? 1 : 0;
  if (operation == 1) data->flags |= bit;
  if (operation == 2) data->flags &= (u16)~bit;
  return 0;
}

void sub_0202D638(FrontierData *data, u32 value) { data->random = value; }
u32 sub_0202D63C(const FrontierData *data) { return data->random; }

// Any nonzero `which` selects the second team, and FRONTIER_TEAM_SIZE bytes must be readable at
// `team`.
void sub_0202D4B8(FrontierData *data, u32 which, const void *team) {
  std::memcpy(which ? data->team1 : data->team0, team, FRONTIER_TEAM_SIZE);
}
void sub_0202D4DC(const FrontierData *data, u32 which, void *dest) {
  std::memcpy(dest, which ? data->team1 : data->team0, FRONTIER_TEAM_SIZE);
}

// In 16-bit arithmetic, as the rating was kept.
u32 sub_0202D4FC(FrontierData *data, const FrontierTowerChallenge *c) {
  // Each battle is worth 1000, and the parts below add at most 950 + 33 = 983. With battleNo 7,
  // tally1 5, tally2 10 and tally3 400 the rating is 6000 + 750 + 20 = 6770.
  const u16 base = (u16)((c->battleNo - 1) * 1000);
  const u16 s = (u16)(c->tally2 * 10 + c->tally1 * 20);
  // Despite its name this is added: it starts at 950 and shrinks as the first two tallies grow,
  // reaching 0 at 950.
  const u16 penalty = (u16)(s <= 950 ? 950 - s : 0);
  // Runs from 33 at a tally of 0 down to 1 at 970, then 0.
  const u16 bonus = (u16)(c->tally3 <= 970 ? (1000 - c->tally3) / 30 : 0);
  data->rating = (u16)(base + penalty + bonus);
  return data->rating;
}
u32 sub_0202D564(const FrontierData *data) { return data->rating; }
// As the lower parts stay under 1000, this gives battleNo - 1 as long as the rating fits 16 bits.
u32 sub_0202D568(const FrontierData *data) { return data->rating / 1000; }

// ---------------------------------------------------------------- the rooms

void sub_0202D678(FrontierRooms *rooms, u32 rank, u32 room, const RTC_Date *today) {
  if (!InRoom(rank, room)) return;
  const u32 n = BeatenBit(rank, room);
  rooms->beaten[n / 8] |= (u8)(1 << (n % 8));
  // One date serves all marks. Old marks are not dropped here but in sub_0202D720, which therefore
  // has to run first on a new day; otherwise they would be carried over under today's date.
  rooms->beatenDate = Date_EncodeParams(today);
}

// Whether marks stored on `stored` are older than today: each of year,
// month and day is compared alone.
BOOL sub_0202D6F8(u32 stored, const RTC_Date *today) {
  // From 31 January to 1 February the day alone would not look older, but the month does, so the
  // marks still expire.
  return Date_DecodeYear(stored) < today->year || Date_DecodeMonth(stored) < today->month ||
         Date_DecodeDay(stored) < today->day;
}

BOOL sub_0202D720(FrontierRooms *rooms, u32 rank, u32 room, const RTC_Date *today) {
  // Only the upper limits are tested before the date. A rank or room of 0 therefore still lets old
  // marks expire, and is turned down afterwards.
  if (rank > RANK_MAX || room > FRONTIER_ROOMS) return FALSE;
  if (sub_0202D6F8(rooms->beatenDate, today)) {
    sub_0202D6DC(rooms);
    return FALSE;
  }
  if (!InRoom(rank, room)) return FALSE;
  const u32 n = BeatenBit(rank, room);
  return (rooms->beaten[n / 8] >> (n % 8)) & 1;
}

void sub_0202D6DC(FrontierRooms *rooms) {
  std::memset(rooms->beaten, 0, sizeof rooms->beaten);
  rooms->beatenDate = 0;
}

// `records` must hold the full opponent array. Rank and room are noted beside it, and the stored
// mark is set last.
void sub_0202D7C0(FrontierRooms *rooms, const void *records, u32 rank, u32 room) {
  std::memcpy(rooms->opponents, records, sizeof rooms->opponents);
  Stored(&rooms->teamsStored, &rooms->teamsRank, &rooms->teamsRoom, rank, room);
}
void sub_0202D7F0(const FrontierRooms *rooms, u8 *dest) { Where(dest, rooms->teamsRank, rooms->teamsRoom); }
u32 sub_0202D7B0(const FrontierRooms *rooms) { return rooms->teamsStored; }

// A downloaded name is ended within its eight units: it came from the
// online service.
void sub_0202D804(const FrontierRooms *rooms, FrontierTrainer *dest, u32 index) {
  // Clearing first means that an index past the opponents leaves an all-zero trainer, without even
  // the id.
  std::memset(dest, 0, sizeof *dest);
  if (index >= FRONTIER_OPPONENTS) return;
  const FrontierOpponentRecord &r = rooms->opponents[index];
  dest->id = OPPONENT_ID;
  dest->trainerClass = r.trainerClass;
  // Bit 0 of the flags takes the name from the message bank instead of the record, and bit 1 picks
  // which: flags 1 reads message 33, flags 3 message 34.
  if (r.flags & 1) {
    String *name = ReadMsgData_NewVarc_NewString(NAME_ARCHIVE, NAME_BANK, NAME_FIRST + ((r.flags >> 1) & 1), NAME_HEAP);
    // If no string could be made, the name stays zeroed from the clear above. The string belongs
    // to this function, which deletes it after copying.
    if (name) {
      CopyStringToU16Array(name, dest->name, NAME_UNITS);
      String_Delete(name);
    }
  } else {
    std::memcpy(dest->name, r.name, sizeof dest->name);
    // The last unit is overwritten whatever was there, so at most seven units of the name remain.
    dest->name[NAME_UNITS - 1] = 0xFFFF;
  }
  std::memcpy(dest->sentences, r.sentences, sizeof dest->sentences);
  std::memcpy(dest->team, r.team, sizeof dest->team);
}

// The match list has its own stored mark, rank and room, apart from those of the teams, so either
// can be present without the other.
void sub_0202D8A4(FrontierRooms *rooms, const void *list, u32 rank, u32 room) {
  std::memcpy(rooms->matchList, list, sizeof rooms->matchList);
  Stored(&rooms->listStored, &rooms->listRank, &rooms->listRoom, rank, room);
}
void sub_0202D8D0(const FrontierRooms *rooms, u8 *dest) { Where(dest, rooms->listRank, rooms->listRoom); }
u32 sub_0202D7B8(const FrontierRooms *rooms) { return rooms->listStored; }

// The caller owns the copy and has to free it; changing it does not touch the save. Null comes
// back when the allocation fails.
u8 *sub_0202D8E4(const FrontierRooms *rooms, u32 heapId) {
  u8 *copy = static_cast<u8 *>(Heap_Alloc(heapId, sizeof rooms->matchList));
  if (copy) std::memcpy(copy, rooms->matchList, sizeof rooms->matchList);
  return copy;
}

} // namespace QZ_NS
