// Block 19 and its resident copy, the statistics (alone, per friend and as
// friend flag bits) and the four facilities' streak flags.
#include "e/frontier_save.h"

#include <cstring>

#include "base/machine_mem.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Statistic ids fall into three ranges: below 100 the player's own, 100-111 flag bits per friend,
// and from 112 numbers per friend. The SEL values are the selectors the streak accessors accept;
// 10 means the flags for the factory but the marker byte for the castle.
enum : u32 {
  BLOCK_FRONTIER = 19,
  STAT_FLAGS = 100,
  STAT_FRIEND = 112,
  STAT_END = STAT_FRIEND + FRONTIER_FRIEND_STATS,
  FLAG_IDS = 6,
  SEL_FACTORY = 10,
  SEL_HALL = 5,
  SEL_CASTLE = 9,
  SEL_CASTLE_MARKER = 10,
  SEL_ARCADE = 8,
  FLAG_BITS = 8,
};

BOOL IsSlot(u32 friendIndex) { return friendIndex < FRONTIER_FRIENDS; }

// The flag word and bit of a flag id for a slot; FALSE past the words.
BOOL FlagAt(u32 id, u32 slot, u32 *word, u32 *bit) {
  *word = id - STAT_FLAGS + (slot < 16 ? 0 : 1);
  *bit = slot < 16 ? slot : slot - 16;
  // An even id owns two neighbouring words, the first for slots 0-15 and the second for the rest.
  // Id 102 with slot 20 gives word 2 + 1 = 3 and bit 4.
  return *word < FRONTIER_FLAG_WORDS;
}

u32 GetBit(const u8 *record, u32 bit) { return bit < FLAG_BITS ? (record[0] >> bit) & 1 : 0; }
// Any nonzero byte sets the bit, not just an odd one, and a bit past the first byte is ignored.
void SetBit(u8 *record, u32 bit, const u8 *value) {
  if (bit >= FLAG_BITS) return;
  if (*value)
    record[0] |= (u8)(1 << bit);
  else
    record[0] &= (u8)~(1 << bit);
}

// Whether a streak accessor's selector names its record's field; a wrong
// one raises the assertion.
BOOL Named(u32 selector, u32 want) {
  if (selector == want) return TRUE;
  QJX_AssertFail();
  return FALSE;
}
} // namespace

// The working copy that the accessors hand out pointers into. Load and Commit are what move it
// from and to the save block, so a change not committed is lost at the next Load.
QZ_MACHBSS static FrontierSave sResident;

u32 Save_Frontier_sizeof(void) { return FRONTIER_SAVE_SIZE; }

void Save_Frontier_Init(void *block) {
  FrontierSave *f = static_cast<FrontierSave *>(block);
  // Must come first: the calls below put in defaults that are not zero, such as the tower's rank
  // of 1 and the template sentences.
  std::memset(f, 0, sizeof *f);
  sub_0202D240(&f->tower);
  sub_0202D254(f->towerSentences);
  sub_0202D274(&f->rooms);
  sub_02030A98(f->factoryFlags);
  sub_02030C50(f->hallFlags);
  sub_02030DFC(f->castleFlags);
  sub_02030F94(f->arcadeFlags);
  // The resident copy is brought level with the new block, so readers see the defaults without a
  // Load.
  std::memcpy(&sResident, f, sizeof sResident);
}

// The save argument is ignored, as there is one resident copy whichever save is passed.
FrontierSave *Save_Frontier_GetStatic(SaveData *) { return &sResident; }

void Save_Frontier_Load(SaveData *save) { std::memcpy(&sResident, SaveArray_Get(save, BLOCK_FRONTIER), sizeof sResident); }
void Save_Frontier_Commit(SaveData *save) { std::memcpy(SaveArray_Get(save, BLOCK_FRONTIER), &sResident, sizeof sResident); }

// ---------------------------------------------------------------- statistics

// A friend index that is neither a roster slot nor "no friend" (or an id
// past the tables) reads 0 and stores nothing: it would reach the records
// that follow.
u16 FrontierSave_GetStat(FrontierSave *f, u32 id, u32 friendIndex) {
  // The player's own statistics have no friend. A friend index given with them raises the
  // assertion, but the value is still read.
  if (id < STAT_FLAGS) {
    if (friendIndex != FRONTIER_NO_FRIEND) QJX_AssertFail();
    return f->stats[id];
  }
  if (id >= STAT_END || !IsSlot(friendIndex)) {
    QJX_AssertFail();
    return 0;
  }
  // Each friend has a row of numbers, in which id 112 is column 0.
  if (id >= STAT_FRIEND) return f->friendStats[friendIndex][id - STAT_FRIEND];
  u32 word, bit;
  if (!FlagAt(id, friendIndex, &word, &bit)) return 0;
  return (u16)((f->friendFlags[word] >> bit) & 1);
}

u16 sub_02031108(FrontierSave *f, u32 id, u32 friendIndex, u16 value) {
  // Clamping comes before the id is looked at, and the clamped value is returned even where
  // nothing could be stored.
  const u16 c = value > FRONTIER_STAT_MAX ? (u16)FRONTIER_STAT_MAX : value;
  if (id < STAT_FLAGS) {
    if (friendIndex != FRONTIER_NO_FRIEND) QJX_AssertFail();
    f->stats[id] = c;
    return c;
  }
  if (id >= STAT_END || !IsSlot(friendIndex)) {
    QJX_AssertFail();
    return c;
  }
  if (id >= STAT_FRIEND) {
    f->friendStats[friendIndex][id - STAT_FRIEND] = c;
    return c;
  }
  u32 word, bit;
  if (FlagAt(id, friendIndex, &word, &bit)) {
    // A flag keeps only whether the value was nonzero: storing 5 reads back as 1.
    if (c)
      f->friendFlags[word] |= (u16)(1 << bit);
    else
      f->friendFlags[word] &= (u16)~(1 << bit);
  }
  return c;
}

// Reading and storing go through the same checks, so a bad id or friend index asserts in both.
void sub_02031228(FrontierSave *f, u32 id, u32 friendIndex, s32 delta) {
  sub_02031108(f, id, friendIndex, (u16)(FrontierSave_GetStat(f, id, friendIndex) + delta));
}

void sub_02031248(FrontierSave *f, u32 id, u32 friendIndex, s32 delta) {
  // Signed arithmetic lets a result below zero be seen before it is cut to 16 bits: 3 - 5 gives -2
  // and stores 0.
  const s32 v = (s32)FrontierSave_GetStat(f, id, friendIndex) - delta;
  sub_02031108(f, id, friendIndex, (u16)(v < 0 ? 0 : v));
}

// Keeps the larger of the stored and the given value, so a record can rise but not fall.
u16 sub_0203126C(FrontierSave *f, u32 id, u32 friendIndex, u16 value) {
  const u16 now = FrontierSave_GetStat(f, id, friendIndex);
  if (now < value) return sub_02031108(f, id, friendIndex, value);
  // A stored value that already exceeds the maximum, as loaded data may hold, is brought down to
  // it.
  if (now > FRONTIER_STAT_MAX) return sub_02031108(f, id, friendIndex, (u16)FRONTIER_STAT_MAX);
  return now;
}

// Wipes what belongs to friends and leaves the player's own statistics.
void sub_02031188(FrontierSave *f) {
  std::memset(f->friendStats, 0, sizeof f->friendStats);
  std::memset(f->friendFlags, 0, sizeof f->friendFlags);
}

void sub_020311AC(FrontierSave *f, u32 slot) {
  if (slot == FRONTIER_NO_FRIEND) QJX_AssertFail();
  // Closes the gap of a removed friend by moving each later slot down one. Going upwards matters:
  // a slot is read before it is overwritten by its successor.
  for (u32 a = slot; a < FRONTIER_FRIENDS - 1; a++) {
    std::memcpy(f->friendStats[a], f->friendStats[a + 1], sizeof f->friendStats[a]);
    for (u32 k = 0; k < FLAG_IDS; k++) {
      // Flags are bits, so they move one at a time through the accessors, which deal with the word
      // boundary: slot 16 to slot 15 goes from bit 0 of the second word to bit 15 of the first.
      // The step of 2 matches the two words per id.
      const u32 id = STAT_FLAGS + 2 * k;
      sub_02031108(f, id, a, FrontierSave_GetStat(f, id, a + 1));
    }
  }
  // The last slot has no successor to copy from, so its row is emptied here.
  std::memset(f->friendStats[FRONTIER_FRIENDS - 1], 0, sizeof f->friendStats[0]);
}

// Clears the slot's row of numbers; an index outside the roster changes nothing, and the third
// argument is unused.
void sub_02031214(FrontierSave *f, u32 slot, u32) {
  if (IsSlot(slot)) std::memset(f->friendStats[slot], 0, sizeof f->friendStats[slot]);
}

// ---------------------------------------------------------------- streak flags

u8 *sub_02030AE8(SaveData *save) { return Save_Frontier_GetStatic(save)->factoryFlags; }
u8 *sub_02030C5C(SaveData *save) { return Save_Frontier_GetStatic(save)->hallFlags; }
u8 *sub_02030E08(SaveData *save) { return Save_Frontier_GetStatic(save)->castleFlags; }
u8 *sub_02030FA0(SaveData *save) { return Save_Frontier_GetStatic(save)->arcadeFlags; }

// The factory's wrong selector reads 0 and writes nothing, unasserted.
u32 sub_02030AD4(const u8 *record, u32 selector, u32 bit, u32) { return selector == SEL_FACTORY ? GetBit(record, bit) : 0; }
// `value` points to a byte, which is read only when the selector matches and the bit is below 8.
void sub_02030AA4(u8 *record, u32 selector, u32 bit, u32, const u8 *value) {
  if (selector == SEL_FACTORY) SetBit(record, bit, value);
}

u32 sub_02030CA0(const u8 *record, u32 selector, u32 bit, u32) { return Named(selector, SEL_HALL) ? GetBit(record, bit) : 0; }
// A selector other than 5 raises the assertion and then leaves the record as it was.
void sub_02030C6C(u8 *record, u32 selector, u32 bit, u32, const u8 *value) {
  if (Named(selector, SEL_HALL)) SetBit(record, bit, value);
}

u32 sub_02030E58(const u8 *record, u32 selector, u32 bit, u32) {
  // The marker is tested before Named, which would assert on its selector. It is a whole byte of
  // its own, so `bit` plays no part.
  if (selector == SEL_CASTLE_MARKER) return record[1];
  return Named(selector, SEL_CASTLE) ? GetBit(record, bit) : 0;
}
// The marker stores 1 whatever the value.
void sub_02030E18(u8 *record, u32 selector, u32 bit, u32, const u8 *value) {
  if (selector == SEL_CASTLE_MARKER)
    record[1] = 1;
  else if (Named(selector, SEL_CASTLE))
    SetBit(record, bit, value);
}

u32 sub_02030FE4(const u8 *record, u32 selector, u32 bit, u32) { return Named(selector, SEL_ARCADE) ? GetBit(record, bit) : 0; }
void sub_02030FB0(u8 *record, u32 selector, u32 bit, u32, const u8 *value) {
  if (Named(selector, SEL_ARCADE)) SetBit(record, bit, value);
}

// Four bytes are cleared although the accessors use only the first, plus the second for the
// castle's marker.
void sub_02030A98(u8 *record) { std::memset(record, 0, 4); }
void sub_02030C50(u8 *record) { std::memset(record, 0, 4); }
void sub_02030DFC(u8 *record) { std::memset(record, 0, 4); }
void sub_02030F94(u8 *record) { std::memset(record, 0, 4); }

} // namespace QZ_NS
