// The factory, hall, castle and arcade challenge records, which share the
// challenge area of the facilities' block: packed fields reached by a
// selector and an entry index, and the hall's nibble values.
#include <cstring>

#include "e/frontier_save.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// The two sizes bound what the factory and arcade clears touch. The flag bits differ because the
// factory's selectors 0 and 1 fill bits 0-3 of the first byte, while selector 0 of the other three
// records takes bits 0-2. The 18 nibbles fill nine bytes.
enum : u32 { FACTORY_SIZE = 88, ARCADE_SIZE = 72, FLAG_BIT_FACTORY = 4, FLAG_BIT_OTHERS = 3, HALL_NIBBLES = 18 };

// A field's place: `bits` wide bit fields (1 or 3) at `shift` of byte
// `offset`, or `bytes` wide values from `offset` by `stride` per entry i
// (and 1 per sub-entry j), `count` entries of `sub` sub-entries.
struct Field {
  // A real field has just one of `bits` and `bytes` nonzero, and Get and Set choose between the
  // two kinds by testing `bits`.
  u8 bits, shift, bytes;
  u8 offset, stride, count, sub;
};

// The tables return this for a selector they lack: Known sees `bits` and `bytes` both 0 and
// answers false.
constexpr Field NONE = {0, 0, 0, 0, 0, 0, 0};
constexpr Field Bits(u8 bits, u8 shift) { return {bits, shift, 0, 0, 0, 1, 1}; }
// The stride spans all sub-entries of one entry. Castle selector 3 has a stride of 1 * 4, so its
// entry 2, sub-entry 3 lies at 42 + 4 * 2 + 3 = 53.
constexpr Field Array(u8 bytes, u8 offset, u8 count, u8 sub = 1) { return {0, 0, bytes, offset, (u8)(bytes * sub), count, sub}; }

// From byte 4 on, each field starts where the one before ends, and the last ends at 72 + 4 * 4 =
// 88, which is FACTORY_SIZE. Widening a field means moving those after it and the size too.
Field FactoryField(u32 selector) {
  switch (selector) {
    case 0: return Bits(1, 0);
    case 1: return Bits(3, 1);
    case 2: return Array(1, 1, 1);
    case 3: return Array(2, 4, 14);
    case 4: return Array(2, 32, 4);
    case 5: return Array(1, 40, 4);
    case 6: return Array(4, 44, 4);
    case 7: return Array(2, 60, 4);
    case 8: return Array(1, 68, 4);
    case 9: return Array(4, 72, 4);
    default: return NONE;
  }
}

Field HallField(u32 selector) {
  switch (selector) {
    case 0: return Bits(3, 0);
    case 1: return Array(1, 1, 1);
    case 2: return Array(2, 4, 20);
    case 3: return Array(1, 2, 2);
    case 4: return Array(2, 44, 20);
    default: return NONE;
  }
}

// The selectors do not follow the byte order: selector 6 covers bytes 6-33, ahead of selector 2 at
// 34. Compare offsets, not neighbouring cases, when changing a field's length.
Field CastleField(u32 selector) {
  switch (selector) {
    case 0: return Bits(3, 0);
    case 1: return Array(1, 1, 1);
    case 2: return Array(2, 34, 4);
    case 3: return Array(1, 42, 4, 4);
    case 4: return Array(4, 60, 4);
    case 5: return Array(2, 76, 4);
    case 6: return Array(2, 6, 14);
    case 7: return Array(1, 3, 3);
    // The count is whatever two-byte entries fit between byte 84 and the end of the challenge
    // area, so it follows the area's size.
    case 8: return Array(2, 84, (FRONTIER_CHALLENGE_SIZE - 84) / 2);
    default: return NONE;
  }
}

Field ArcadeField(u32 selector) {
  switch (selector) {
    case 0: return Bits(3, 0);
    case 1: return Bits(1, 4);
    case 2: return Array(1, 1, 1);
    case 3: return Array(1, 2, 1);
    case 4: return Array(2, 6, 4);
    case 5: return Array(2, 14, 14);
    case 6: return Array(1, 3, 3);
    // (72 - 42) / 2 gives 15 entries, which end exactly where the arcade's clear stops.
    case 7: return Array(2, 42, (ARCADE_SIZE - 42) / 2);
    default: return NONE;
  }
}

BOOL Known(const Field &f) { return f.bits || f.bytes; }

// The byte a field's entry starts at, or -1 for an entry past its count.
s32 EntryAt(const Field &f, u32 i, u32 j) {
  // Indices are cut to their low byte before the test, so 256 counts as entry 0.
  if ((u8)i >= f.count || (u8)j >= f.sub) return -1;
  return f.offset + f.stride * (u8)i + f.bytes * (u8)j;
}

u32 Get(const u8 *record, const Field &f, u32 i, u32 j) {
  // Bit fields have no entries, so `i` and `j` are ignored. With 3 bits at shift 1, a byte of 0x0C
  // reads as 6.
  if (f.bits) return (record[0] >> f.shift) & ((1u << f.bits) - 1);
  const s32 at = EntryAt(f, i, j);
  if (at < 0) return 0;
  u32 v = 0;
  // `v` starts at 0 so that a one or two byte value leaves the higher bytes clear; copying also
  // spares the record any alignment needs.
  std::memcpy(&v, record + at, f.bytes);
  return v;
}

// `value` must point to at least `f.bytes` bytes, or to one byte for a bit field.
void Set(u8 *record, const Field &f, u32 i, u32 j, const void *value) {
  if (f.bits) {
    // For 3 bits at shift 1 the mask is 0x0E. A value of 9 shifts to 0x12 and is stored as 0x02,
    // so the excess bit cannot spill into a neighbouring field.
    const u8 mask = (u8)(((1u << f.bits) - 1) << f.shift);
    record[0] = (u8)((record[0] & ~mask) | ((*static_cast<const u8 *>(value) << f.shift) & mask));
    return;
  }
  const s32 at = EntryAt(f, i, j);
  // An entry out of range is dropped without an assertion, even for the records that assert on
  // their selector.
  if (at >= 0) std::memcpy(record + at, value, f.bytes);
}

// Hall, castle and arcade assert on a selector outside their record.
u32 GetAsserted(Field (*table)(u32), const u8 *record, u32 selector, u32 i, u32 j) {
  const Field f = table(selector);
  if (Known(f)) return Get(record, f, i, j);
  QJX_AssertFail();
  return 0;
}
void SetAsserted(Field (*table)(u32), u8 *record, u32 selector, u32 i, u32 j, const void *value) {
  const Field f = table(selector);
  if (Known(f))
    Set(record, f, i, j, value);
  else
    QJX_AssertFail();
}

u32 GetFlag(const u8 *record, u32 bit) { return (record[0] >> bit) & 1; }
// Only the lowest bit of `flag` counts, so 2 clears the flag.
void SetFlag(u8 *record, u32 bit, u32 flag) { record[0] = (u8)((record[0] & ~(1u << bit)) | ((flag & 1) << bit)); }

// Every facility gets the same bytes, so starting one facility's record overwrites another's. The
// pointer leads into the resident copy, and changes reach the save block only through
// Save_Frontier_Commit.
u8 *Area(SaveData *save) { return Save_Frontier_GetStatic(save)->challenge; }
} // namespace

// ---------------------------------------------------------------- factory

u8 *sub_0203094C(SaveData *save) { return Area(save); }
// Only the first 88 bytes are cleared; the rest of the shared area keeps its content.
void sub_02030940(u8 *record) { std::memset(record, 0, FACTORY_SIZE); }
// Unlike the other three records, an unknown selector quietly reads 0 here. The last argument is
// not used.
u32 sub_02030A24(const u8 *record, u32 selector, u32 i, u32) {
  const Field f = FactoryField(selector);
  return Known(f) ? Get(record, f, i, 0) : 0;
}
void sub_02030978(u8 *record, u32 selector, u32 i, const void *value) {
  const Field f = FactoryField(selector);
  if (Known(f)) Set(record, f, i, 0, value);
}
u32 sub_0203095C(const u8 *record) { return GetFlag(record, FLAG_BIT_FACTORY); }
void sub_02030964(u8 *record, u32 flag) { SetFlag(record, FLAG_BIT_FACTORY, flag); }

// ---------------------------------------------------------------- hall

u8 *sub_02030B04(SaveData *save) { return Area(save); }
void sub_02030AF8(u8 *record) { std::memset(record, 0, FRONTIER_CHALLENGE_SIZE); }
u32 sub_02030B88(const u8 *record, u32 selector, u32 i) { return GetAsserted(HallField, record, selector, i, 0); }
// The fourth argument is ignored, as no hall field has sub-entries.
void sub_02030B30(u8 *record, u32 selector, u32 i, u32, const void *value) {
  SetAsserted(HallField, record, selector, i, 0, value);
}
u32 sub_02030B14(const u8 *record) { return GetFlag(record, FLAG_BIT_OTHERS); }
void sub_02030B1C(u8 *record, u32 flag) { SetFlag(record, FLAG_BIT_OTHERS, flag); }

// ---------------------------------------------------------------- castle

u8 *sub_02030CC8(SaveData *save) { return Area(save); }
void sub_02030CBC(u8 *record) { std::memset(record, 0, FRONTIER_CHALLENGE_SIZE); }
// Castle passes `j` through because selector 3 has four sub-entries per entry.
u32 sub_02030D84(const u8 *record, u32 selector, u32 i, u32 j) { return GetAsserted(CastleField, record, selector, i, j); }
void sub_02030CF4(u8 *record, u32 selector, u32 i, u32 j, const void *value) {
  SetAsserted(CastleField, record, selector, i, j, value);
}
u32 sub_02030CD8(const u8 *record) { return GetFlag(record, FLAG_BIT_OTHERS); }
void sub_02030CE0(u8 *record, u32 flag) { SetFlag(record, FLAG_BIT_OTHERS, flag); }

// ---------------------------------------------------------------- arcade

u8 *sub_02030E88(SaveData *save) { return Area(save); }
void sub_02030E7C(u8 *record) { std::memset(record, 0, ARCADE_SIZE); }
u32 sub_02030F34(const u8 *record, u32 selector, u32 i) { return GetAsserted(ArcadeField, record, selector, i, 0); }
void sub_02030EB4(u8 *record, u32 selector, u32 i, u32, const void *value) {
  SetAsserted(ArcadeField, record, selector, i, 0, value);
}
u32 sub_02030E98(const u8 *record) { return GetFlag(record, FLAG_BIT_OTHERS); }
void sub_02030EA0(u8 *record, u32 flag) { SetFlag(record, FLAG_BIT_OTHERS, flag); }

// ---------------------------------------------------------------- the hall's nibbles

u32 sub_02030BD0(u32 k, const u8 *bytes) {
  const u8 n = (u8)k;
  if (n >= HALL_NIBBLES) return 0;
  // Even numbers use the low half of a byte and odd ones the high half: nibble 5 is the upper half
  // of byte 2.
  return (bytes[n / 2] >> (n % 2 ? 4 : 0)) & 0xF;
}

// The value goes in unmasked, as its callers pass 0-15.
void sub_02030BF4(u32 k, u8 *bytes, u32 value) {
  const u8 n = (u8)k;
  if (n >= HALL_NIBBLES) return;
  const u32 shift = n % 2 ? 4 : 0;
  // The other half is kept. Storing 7 as nibble 5 over 0x3C gives 0x0C | 0x70 = 0x7C.
  bytes[n / 2] = (u8)((bytes[n / 2] & ~(0xFu << shift)) | (value << shift));
}

void sub_02030C34(u8 *bytes) {
  for (u32 k = 0; k < HALL_NIBBLES; k++) sub_02030BF4(k, bytes, 0);
}

} // namespace QZ_NS
