/*
 * Computes 8-, 16- and 32-bit CRCs a byte at a time through lookup tables. Two pairs of templates
 * do the work, one shifting left and one shifting right, and the named variants choose a pair, a
 * start value and a final XOR. A caller builds the table, initialises the context, updates it as
 * often as the data comes in pieces, then reads the hash. The table must be built for the same
 * direction as the update that uses it; both kinds share one type, so the compiler cannot catch a
 * mix-up.
 */
#include "math/math_crc.h"

// Entry i is what the register becomes after byte i is shifted through it. With poly 0x1021, i = 1
// starts as 0x0100, reaches 0x8000 after seven shifts, and the eighth pushes that bit out and
// leaves 0x1021.
template <class T> static void InitTable(T *table, T poly) {
  const int top = sizeof(T) * 8 - 8;
  const T msb = (T)((T)1 << (sizeof(T) * 8 - 1));
  for (u32 i = 0; i < 256; ++i) {
    T r = (T)(i << top);
    for (int k = 0; k < 8; ++k) r = (r & msb) ? (T)((T)(r << 1) ^ poly) : (T)(r << 1);
    table[i] = r;
  }
}

// The mirror image, where bits leave at the low end. With poly 0xA001, i = 128 becomes 1 after
// seven shifts and 0xA001 after the eighth.
template <class T> static void InitTableRev(T *table, T poly) {
  for (u32 i = 0; i < 256; ++i) {
    T r = (T)i;
    for (int k = 0; k < 8; ++k) r = (r & 1) ? (T)((r >> 1) ^ poly) : (T)(r >> 1);
    table[i] = r;
  }
}

// Most significant bit first (for 8 bits this is crc = table[crc ^ byte]).
template <class T> static T Update(const T *table, T crc, const void *data, u32 size) {
  const int top = sizeof(T) * 8 - 8;
  const u8 *p = (const u8 *)data;
  // The register's top byte and the data byte together pick the entry, and the u8 cast keeps the
  // index within 0 to 255. Size 0 returns crc unchanged.
  for (u32 i = 0; i < size; ++i) crc = (T)((T)(crc << 8) ^ table[(u8)((crc >> top) ^ p[i])]);
  return crc;
}

// Here the low byte picks the entry. From crc 0 the result for a single byte is simply that byte's
// table entry.
template <class T> static T UpdateRev(const T *table, T crc, const void *data, u32 size) {
  const u8 *p = (const u8 *)data;
  for (u32 i = 0; i < size; ++i) crc = (T)((crc >> 8) ^ table[(u8)(crc ^ p[i])]);
  return crc;
}

void MATHi_CRC8InitTable(MATH_CRC8Table *t, u8 poly) { InitTable(t->table, poly); }
void MATHi_CRC16InitTable(MATH_CRC16Table *t, u16 poly) { InitTable(t->table, poly); }
void MATHi_CRC32InitTable(MATH_CRC32Table *t, u32 poly) { InitTable(t->table, poly); }
void MATHi_CRC8InitTableRev(MATH_CRC8Table *t, u8 poly) { InitTableRev(t->table, poly); }
void MATHi_CRC16InitTableRev(MATH_CRC16Table *t, u16 poly) { InitTableRev(t->table, poly); }
void MATHi_CRC32InitTableRev(MATH_CRC32Table *t, u32 poly) { InitTableRev(t->table, poly); }

void MATHi_CRC8Update(const MATH_CRC8Table *t, MATH_CRC8Context *c, const void *d, u32 n) { *c = Update(t->table, *c, d, n); }
void MATHi_CRC16Update(const MATH_CRC16Table *t, MATH_CRC16Context *c, const void *d, u32 n) {
  *c = Update(t->table, *c, d, n);
}
void MATHi_CRC16UpdateRev(const MATH_CRC16Table *t, MATH_CRC16Context *c, const void *d, u32 n) {
  *c = UpdateRev(t->table, *c, d, n);
}
void MATHi_CRC32Update(const MATH_CRC32Table *t, MATH_CRC32Context *c, const void *d, u32 n) {
  *c = Update(t->table, *c, d, n);
}
void MATHi_CRC32UpdateRev(const MATH_CRC32Table *t, MATH_CRC32Context *c, const void *d, u32 n) {
  *c = UpdateRev(t->table, *c, d, n);
}

void MATHi_CRC8Init(MATH_CRC8Context *c, u8 start) { *c = start; }
void MATHi_CRC16Init(MATH_CRC16Context *c, u16 start) { *c = start; }
void MATHi_CRC32Init(MATH_CRC32Context *c, u32 start) { *c = start; }
u8 MATHi_CRC8GetHash(MATH_CRC8Context *c) { return *c; }
u16 MATHi_CRC16GetHash(MATH_CRC16Context *c) { return *c; }
u32 MATHi_CRC32GetHash(MATH_CRC32Context *c) { return *c; }

void MATH_CRC8Init(MATH_CRC8Context *c) { MATHi_CRC8Init(c, 0); }
void MATH_CRC8Update(const MATH_CRC8Table *t, MATH_CRC8Context *c, const void *d, u32 n) { MATHi_CRC8Update(t, c, d, n); }
u8 MATH_CRC8GetHash(MATH_CRC8Context *c) { return MATHi_CRC8GetHash(c); }
u8 MATH_CalcCRC8(const MATH_CRC8Table *t, const void *d, u32 n) {
  MATH_CRC8Context c;
  MATH_CRC8Init(&c);
  MATH_CRC8Update(t, &c, d, n);
  return MATH_CRC8GetHash(&c);
}

namespace {
// The constexpr constructor lets the table be built at compile time, so it is ready before any
// code runs. It repeats the loop of InitTableRev, which is not constexpr.
struct Crc16Table {
  u16 t[256];
  constexpr Crc16Table() : t{} {
    for (u32 i = 0; i < 256; ++i) {
      u16 r = (u16)i;
      for (int k = 0; k < 8; ++k) r = (r & 1) ? (u16)((r >> 1) ^ 0xA001) : (u16)(r >> 1);
      t[i] = r;
    }
  }
};
constexpr Crc16Table kCrc16Arc;
}  // namespace

// With no final XOR, a result can be passed back as start to continue over the next piece of data.
u16 MATHi_CRC16CalcFrom(u16 start, const void *data, u32 size) { return UpdateRev(kCrc16Arc.t, start, data, size); }

void MATH_CRC16Init(MATH_CRC16Context *c) { MATHi_CRC16Init(c, 0); }
// Uses the right-shifting loop, so the table must come from MATH_CRC16InitTable or
// MATHi_CRC16InitTableRev.
void MATH_CRC16Update(const MATH_CRC16Table *t, MATH_CRC16Context *c, const void *d, u32 n) {
  MATHi_CRC16UpdateRev(t, c, d, n);
}
u16 MATH_CRC16GetHash(MATH_CRC16Context *c) { return MATHi_CRC16GetHash(c); }
u16 MATH_CalcCRC16(const MATH_CRC16Table *t, const void *d, u32 n) {
  MATH_CRC16Context c;
  MATH_CRC16Init(&c);
  MATH_CRC16Update(t, &c, d, n);
  return MATH_CRC16GetHash(&c);
}

void MATH_CRC16CCITTInit(MATH_CRC16Context *c) { MATHi_CRC16Init(c, 0xFFFF); }
// Takes the same table type as MATH_CRC16Update but shifts left, so it needs a table from
// MATHi_CRC16InitTable. Empty data hashes to 0xFFFF.
void MATH_CRC16CCITTUpdate(const MATH_CRC16Table *t, MATH_CRC16Context *c, const void *d, u32 n) {
  MATHi_CRC16Update(t, c, d, n);
}
u16 MATH_CRC16CCITTGetHash(MATH_CRC16Context *c) { return MATHi_CRC16GetHash(c); }
u16 MATH_CalcCRC16CCITT(const MATH_CRC16Table *t, const void *d, u32 n) {
  MATH_CRC16Context c;
  MATH_CRC16CCITTInit(&c);
  MATH_CRC16CCITTUpdate(t, &c, d, n);
  return MATH_CRC16CCITTGetHash(&c);
}

void MATH_CRC32Init(MATH_CRC32Context *c) { MATHi_CRC32Init(c, 0xFFFFFFFFu); }
void MATH_CRC32Update(const MATH_CRC32Table *t, MATH_CRC32Context *c, const void *d, u32 n) {
  MATHi_CRC32UpdateRev(t, c, d, n);
}
// The XOR applies to the returned value only, so the context can still be updated after a read.
// Empty data gives 0.
u32 MATH_CRC32GetHash(MATH_CRC32Context *c) { return MATHi_CRC32GetHash(c) ^ 0xFFFFFFFFu; }
u32 MATH_CalcCRC32(const MATH_CRC32Table *t, const void *d, u32 n) {
  MATH_CRC32Context c;
  MATH_CRC32Init(&c);
  MATH_CRC32Update(t, &c, d, n);
  return MATH_CRC32GetHash(&c);
}

// From 0, leading zero bytes leave the register at 0, since entry 0 is 0, so they do not affect
// the hash.
void MATH_CRC32POSIXInit(MATH_CRC32Context *c) { MATHi_CRC32Init(c, 0); }
void MATH_CRC32POSIXUpdate(const MATH_CRC32Table *t, MATH_CRC32Context *c, const void *d, u32 n) {
  MATHi_CRC32Update(t, c, d, n);
}
// Empty data gives 0xFFFFFFFF here, because only the final XOR acts on the zero start.
u32 MATH_CRC32POSIXGetHash(MATH_CRC32Context *c) { return MATHi_CRC32GetHash(c) ^ 0xFFFFFFFFu; }
u32 MATH_CalcCRC32POSIX(const MATH_CRC32Table *t, const void *d, u32 n) {
  MATH_CRC32Context c;
  MATH_CRC32POSIXInit(&c);
  MATH_CRC32POSIXUpdate(t, &c, d, n);
  return MATH_CRC32POSIXGetHash(&c);
}
